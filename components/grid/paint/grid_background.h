#pragma once
// The picture behind the grid's cells and where it is drawn.

#include "components/tools/images/picture_placement.h"
#include "platform/gfx/graphic.h"
#include "platform/rtl/persistent.h"
#include "platform/rtl/published.h"

namespace vd {

class TCustomGridVd;

// The placements stream by name; the picture tools name them without streaming them.
RTL_ENUM_INFO(TImagePlacementVd, ipTopLeftVd, ipTopCenterVd, ipTopRightVd, ipCenterLeftVd, ipCenterCenterVd,
              ipCenterRightVd, ipBottomLeftVd, ipBottomCenterVd, ipBottomRightVd, ipFillVd, ipReduceFitVd, ipFitVd,
              ipStretchVd, ipTileVd)

class TGridBackgroundDataVd : public rtl::TPersistent {
  RTL_CLASS(TGridBackgroundDataVd, rtl::TPersistent)
  RTL_PUBLISHED(TGridBackgroundDataVd, rtl::TPersistent, RTL_PROP(HorzMargin).Default(0), RTL_PROP(Picture),
                RTL_PROP(Placement).Default(ipCenterCenterVd), RTL_PROP(VertMargin).Default(0),
                RTL_PROP(Visible).Default(false))
 public:
  explicit TGridBackgroundDataVd(TCustomGridVd* AGrid) : FGrid(AGrid) {}
  void Construct() override;

  virtual bool Showing() { return FVisible; }
  // The cell area inside the out-of-boundary indents.
  virtual gfx::TRect BoundRect();
  virtual void PaintBackgroundData();
  // Where the picture lands for the current placement and margins.
  gfx::TRect PictureRect();

  TCustomGridVd* Grid() const { return FGrid; }
  rtl::Integer HorzMargin() const { return FImageHorzMargin; }
  void SetHorzMargin(rtl::Integer Value) { Store(FImageHorzMargin, Value); }
  rtl::Integer VertMargin() const { return FImageVertMargin; }
  void SetVertMargin(rtl::Integer Value) { Store(FImageVertMargin, Value); }
  TImagePlacementVd Placement() const { return FImagePlacement; }
  void SetPlacement(TImagePlacementVd Value) { Store(FImagePlacement, Value); }
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value) { Store(FVisible, Value); }
  gfx::TPicture* Picture() const { return FPicture.get(); }
  void SetPicture(gfx::TPicture* Value) { FPicture->Assign(Value); }

 private:
  template <class T>
  void Store(T& Field, T Value) {
    if (Field == Value) return;
    Field = Value;
    InvalidateGrid();
  }
  void InvalidateGrid();
  void PictureChanged(rtl::TObject* Sender);

  TCustomGridVd* FGrid;
  rtl::Integer FImageHorzMargin = 0;
  TImagePlacementVd FImagePlacement = ipCenterCenterVd;
  rtl::Integer FImageVertMargin = 0;
  rtl::Owned<gfx::TPicture> FPicture;
  bool FVisible = false;
};

// The picture's rectangle in Bound for a picture of natural size Width x Height.
gfx::TRect CalcGridBackgroundRect(const gfx::TRect& Bound, rtl::Integer Width, rtl::Integer Height,
                                  TImagePlacementVd Placement, rtl::Integer HorzMargin, rtl::Integer VertMargin);

}  // namespace vd
