#pragma once
// The framework's pen and brush: persistent objects a canvas owns, that announce every
// change so the canvas selects them anew before it draws.

#include <memory>

#include "platform/gfx/color.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/surface.h"
#include "platform/rtl/event.h"
#include "platform/rtl/persistent.h"

namespace gfx {

enum TPenStyle { psSolid, psDash, psDot, psDashDot, psDashDotDot, psClear, psInsideFrame, psUserStyle, psAlternate };
enum TPenMode {
  pmBlack,
  pmWhite,
  pmNop,
  pmNot,
  pmCopy,
  pmNotCopy,
  pmMergePenNot,
  pmMaskPenNot,
  pmMergeNotPen,
  pmMaskNotPen,
  pmMerge,
  pmNotMerge,
  pmMask,
  pmNotMask,
  pmXor,
  pmNotXor
};
enum TBrushStyle { bsSolid, bsClear, bsHorizontal, bsVertical, bsFDiagonal, bsBDiagonal, bsCross, bsDiagCross };

// The binary raster operation of a pen mode.
int PenModeToROP2(TPenMode Mode);

class TGraphicsObject : public rtl::TPersistent {
  RTL_CLASS(TGraphicsObject, rtl::TPersistent)
 public:
  const rtl::TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(const rtl::TNotifyEvent& Value) { FOnChange = Value; }

 protected:
  virtual void Changed();

 private:
  rtl::TNotifyEvent FOnChange;
};

class TPen : public TGraphicsObject {
  RTL_CLASS(TPen, TGraphicsObject)
 public:
  void Assign(rtl::TPersistent* Source) override;

  TColor Color() const { return FColor; }
  void SetColor(TColor Value);
  rtl::Integer Width() const { return FWidth; }
  void SetWidth(rtl::Integer Value);
  TPenStyle Style() const { return FStyle; }
  void SetStyle(TPenStyle Value);
  TPenMode Mode() const { return FMode; }
  void SetMode(TPenMode Value);

  // What the device context draws with (the colour resolved now).
  TPenData Data() const;

 private:
  TColor FColor = clBlack;
  rtl::Integer FWidth = 1;
  TPenStyle FStyle = psSolid;
  TPenMode FMode = pmCopy;
};

class TBrush : public TGraphicsObject {
  RTL_CLASS(TBrush, TGraphicsObject)
 public:
  void Assign(rtl::TPersistent* Source) override;

  TColor Color() const { return FColor; }
  // A colour makes a clear brush solid, as the framework's brush does.
  void SetColor(TColor Value);
  TBrushStyle Style() const { return FStyle; }
  void SetStyle(TBrushStyle Value);
  // A colour pattern tiled from the brush origin; it takes over from the style while set.
  const std::shared_ptr<const TSurface>& Pattern() const { return FPattern; }
  void SetPattern(std::shared_ptr<const TSurface> Value);

  TBrushData Data() const;

 private:
  TColor FColor = clWhite;
  TBrushStyle FStyle = bsSolid;
  std::shared_ptr<const TSurface> FPattern;
};

}  // namespace gfx
