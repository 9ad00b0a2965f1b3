#pragma once
// The animation surface of the calendar picker: a control that shows the change from one
// picture to another as a cross-fade, a horizontal slide or a zoom. The animation runs
// synchronously, frame after frame as fast as the machine draws, driven by the elapsed
// tick count.

#include "components/base/custom_control.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/types.h"

namespace vd {

enum TImageTransformStyleVd {
  itsTransparentTransformVd,
  itsLeftToRightTransformVd,
  itsRightToLeftTransformVd,
  itsZoomInTransformVd,
  itsZoomOutTransformVd
};

class TImageTransformatorVd : public TCustomControlVd {
  RTL_CLASS(TImageTransformatorVd, TCustomControlVd)
 public:
  explicit TImageTransformatorVd(rtl::TComponent* AOwner) : TCustomControlVd(AOwner) {}
  void Construct() override;
  void Destroy() override;

  gfx::TBitmap* Bitmap1() const { return FBitmap1; }
  gfx::TBitmap* Bitmap2() const { return FBitmap2; }
  TImageTransformStyleVd TransformStyle() const { return FTransformStyle; }
  void SetTransformStyle(TImageTransformStyleVd Value) { FTransformStyle = Value; }
  rtl::Integer TransformTime() const { return FTransformTime; }
  void SetTransformTime(rtl::Integer Value) { FTransformTime = Value; }
  gfx::TRect ZoomWinRect() const { return FZoomWinRect; }
  void SetZoomWinRect(const gfx::TRect& Value) { FZoomWinRect = Value; }

  // Snapshots of the two controls (either may be null), at this control's size; the new
  // picture shows until the animation starts.
  void Reset(ui::TWinControl* Control1, ui::TWinControl* Control2);
  // Blocks until TransformTime has passed.
  void AnimatedTransform();

 protected:
  void Paint() override;

 private:
  void DrawFrame(rtl::Integer T, rtl::Integer Total);
  void DrawCrossFade(rtl::Integer T, rtl::Integer Total);
  void DrawSlide(rtl::Integer T, rtl::Integer Total);
  void DrawZoom(rtl::Integer T, rtl::Integer Total);

  gfx::TBitmap* FBitmap1 = nullptr;
  gfx::TBitmap* FBitmap2 = nullptr;
  gfx::TBitmap* FResultBitmap = nullptr;
  TImageTransformStyleVd FTransformStyle = itsTransparentTransformVd;
  rtl::Integer FTransformTime = 1000;
  gfx::TRect FZoomWinRect{};
};

}  // namespace vd
