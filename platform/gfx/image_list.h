#pragma once
// Image lists: equal-sized images kept side by side with their transparency, drawn
// normal, blended, selected, as a mask or in the disabled (embossed) look. Lists tell
// registered change links when their images change.

#include <memory>
#include <vector>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/color.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/surface.h"
#include "platform/rtl/component.h"
#include "platform/rtl/event.h"

namespace gfx {

enum TDrawingStyle { dsFocus, dsSelected, dsNormal, dsTransparent };
enum TImageType { itImage, itMask };

// ImageList_DrawEx colours and styles.
constexpr COLORREF CLR_NONE = 0xFFFFFFFFu;
constexpr COLORREF CLR_DEFAULT = 0xFF000000u;
constexpr unsigned ILD_NORMAL = 0x0000;
constexpr unsigned ILD_TRANSPARENT = 0x0001;
constexpr unsigned ILD_BLEND25 = 0x0002;
constexpr unsigned ILD_FOCUS = ILD_BLEND25;
constexpr unsigned ILD_BLEND50 = 0x0004;
constexpr unsigned ILD_SELECTED = ILD_BLEND50;
constexpr unsigned ILD_BLEND = ILD_BLEND50;
constexpr unsigned ILD_MASK = 0x0010;
constexpr unsigned ILD_IMAGE = 0x0020;

class TCustomImageList;

// Tells its owner, through OnChange, that the list it watches changed.
class TChangeLink : public rtl::TObject {
  RTL_CLASS(TChangeLink, rtl::TObject)
 public:
  void Destroy() override;
  TCustomImageList* Sender() const { return FSender; }
  void SetSender(TCustomImageList* Value) { FSender = Value; }
  const rtl::TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(const rtl::TNotifyEvent& Value) { FOnChange = Value; }
  virtual void Change();

 private:
  TCustomImageList* FSender = nullptr;
  rtl::TNotifyEvent FOnChange;
};

class TCustomImageList : public rtl::TComponent {
  RTL_CLASS(TCustomImageList, rtl::TComponent)
 public:
  explicit TCustomImageList(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}
  // A list of AWidth x AHeight images.
  TCustomImageList(rtl::TComponent* AOwner, rtl::Integer AWidth, rtl::Integer AHeight);
  void Destroy() override;
  void Assign(rtl::TPersistent* Source) override;

  rtl::Integer Width() const { return FWidth; }
  rtl::Integer Height() const { return FHeight; }
  // A new size empties the list.
  void SetWidth(rtl::Integer Value) { SetSize(Value, FHeight); }
  void SetHeight(rtl::Integer Value) { SetSize(FWidth, Value); }
  void SetSize(rtl::Integer AWidth, rtl::Integer AHeight);
  rtl::Integer Count() const { return static_cast<rtl::Integer>(FImages.size()); }
  bool HandleAllocated() const { return FHandleAllocated; }

  TColor BkColor() const { return FBkColor; }
  void SetBkColor(TColor Value);
  TColor BlendColor() const { return FBlendColor; }
  void SetBlendColor(TColor Value);
  TDrawingStyle DrawingStyle() const { return FDrawingStyle; }
  void SetDrawingStyle(TDrawingStyle Value);
  TImageType ImageType() const { return FImageType; }
  void SetImageType(TImageType Value);
  bool Masked() const { return FMasked; }
  void SetMasked(bool Value);

  // Adds the images Image holds side by side (Width() wide each); white pixels of Mask
  // are transparent. The first image added to a list whose size was never set gives the
  // list its size. Answers the index of the first image added.
  rtl::Integer Add(TBitmap* Image, TBitmap* Mask);
  // As Add, with the pixels of MaskColor transparent (clDefault: the bottom-left pixel's
  // colour).
  rtl::Integer AddMasked(TBitmap* Image, TColor MaskColor);
  // Raises EInvalidOperation "Invalid ImageList Index" for an index out of range.
  void Delete(rtl::Integer Index);
  void Clear();
  // Image becomes a Width() x Height() copy of the image over the background colour
  // (white when the list has none).
  bool GetBitmap(rtl::Integer Index, TBitmap* Image);

  void Draw(TCanvas* Canvas, rtl::Integer X, rtl::Integer Y, rtl::Integer Index, bool Enabled = true);
  void Draw(TCanvas* Canvas, rtl::Integer X, rtl::Integer Y, rtl::Integer Index, TDrawingStyle ADrawingStyle,
            TImageType AImageType, bool Enabled = true);

  void RegisterChanges(TChangeLink* Value);
  void UnRegisterChanges(TChangeLink* Value);
  const rtl::TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(const rtl::TNotifyEvent& Value) { FOnChange = Value; }

  // For ImageList_DrawEx: image Index (premultiplied, transparent pixels zero).
  const TSurface& Image(rtl::Integer Index) const;

 protected:
  virtual void Change();
  virtual void DoDraw(rtl::Integer Index, TCanvas* Canvas, rtl::Integer X, rtl::Integer Y, unsigned Style,
                      bool Enabled);

 private:
  void CheckIndex(rtl::Integer Index) const;
  rtl::Integer AddImages(TBitmap* Image, const std::vector<bool>& Transparent);

  rtl::Integer FWidth = 16;
  rtl::Integer FHeight = 16;
  bool FSizeSet = false;
  bool FHandleAllocated = false;
  TColor FBkColor = clNone;
  TColor FBlendColor = clNone;
  TDrawingStyle FDrawingStyle = dsNormal;
  TImageType FImageType = itImage;
  bool FMasked = true;
  std::vector<std::unique_ptr<TSurface>> FImages;
  std::vector<TChangeLink*> FChangeLinks;
  rtl::TNotifyEvent FOnChange;
};

class TImageList : public TCustomImageList {
  RTL_CLASS(TImageList, TCustomImageList)
 public:
  using TCustomImageList::TCustomImageList;
};

using HIMAGELIST = TCustomImageList*;

// Draws image I at (X, Y), DX x DY of it (0: all). Bk: the colour under transparent
// pixels (CLR_NONE: none, CLR_DEFAULT: the list's BkColor). Fg: the colour blended in by
// ILD_BLEND25/ILD_BLEND50 (CLR_DEFAULT: the highlight colour, CLR_NONE: the destination).
bool ImageList_DrawEx(HIMAGELIST ImageList, int I, HDC DC, int X, int Y, int DX, int DY, COLORREF Bk, COLORREF Fg,
                      unsigned Style);
bool ImageList_Draw(HIMAGELIST ImageList, int I, HDC DC, int X, int Y, unsigned Style);
int ImageList_GetImageCount(HIMAGELIST ImageList);

}  // namespace gfx
