/*
 * Animates the change from one control's picture to another's. Reset paints both controls into the
 * source bitmaps and the second also into the result bitmap; AnimatedTransform then composes the
 * result bitmap again for each elapsed time and repaints. Paint only copies that bitmap, so a
 * repaint between frames shows the latest one. Reset also fits the bitmaps to the control, so it
 * has to run after a size change and before the animation.
 */
#include "components/calendar/image_transformator.h"

#include "components/base/platform_helpers.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/style.h"
#include "platform/rtl/numbers.h"

namespace vd {

namespace {

// Stretches the whole of Source over R, which may reach beyond Dest. Alpha must be 0 to 255, as it
// is cut to a byte.
void TransformBlend(gfx::TBitmap* Dest, const gfx::TRect& R, gfx::TBitmap* Source, int Alpha) {
  gfx::BLENDFUNCTION blend;
  blend.BlendOp = gfx::AC_SRC_OVER;
  blend.SourceConstantAlpha = static_cast<rtl::Byte>(Alpha);
  gfx::AlphaBlend(Dest->DC(), R.Left, R.Top, R.Right - R.Left, R.Bottom - R.Top, Source->DC(), 0, 0, Source->Width(),
                  Source->Height(), blend);
}

int TransformRound(double Value) { return static_cast<int>(rtl::Round(Value)); }

}  // namespace

void TImageTransformatorVd::Construct() {
  TCustomControlVd::Construct();
  FBitmap1 = rtl::Create<gfx::TBitmap>();
  FBitmap2 = rtl::Create<gfx::TBitmap>();
  FResultBitmap = rtl::Create<gfx::TBitmap>();
  // With no controls this only sizes the bitmaps, which must exist by now.
  Reset(nullptr, nullptr);
  FTransformTime = 1000;
}

void TImageTransformatorVd::Destroy() {
  rtl::FreeAndNil(FResultBitmap);
  rtl::FreeAndNil(FBitmap2);
  rtl::FreeAndNil(FBitmap1);
  TCustomControlVd::Destroy();
}

void TImageTransformatorVd::Reset(ui::TWinControl* Control1, ui::TWinControl* Control2) {
  FBitmap1->SetSize(Width(), Height());
  FResultBitmap->SetSize(Width(), Height());
  if (Control1 != nullptr) Control1->PaintTo(FBitmap1->Canvas(), 0, 0);
  FBitmap2->SetSize(Width(), Height());
  if (Control2 != nullptr) {
    Control2->PaintTo(FBitmap2->Canvas(), 0, 0);
    Control2->PaintTo(FResultBitmap->Canvas(), 0, 0);
  }
}

void TImageTransformatorVd::AnimatedTransform() {
  // The unsigned difference survives a wrap of the tick counter: from 0xFFFFFF00 to 0x100 gives
  // 512.
  const rtl::Cardinal start = GetTickCountVd();
  // Starting at 1, a transform time of 1 or less draws no frame and leaves the picture from Reset.
  rtl::Integer t = 1;
  // No pause between frames: a slow machine shows fewer frames in the same time.
  while (t < FTransformTime) {
    DrawFrame(t, FTransformTime);
    t = static_cast<rtl::Integer>(GetTickCountVd() - start);
  }
}

void TImageTransformatorVd::Paint() { Canvas()->Draw(0, 0, FResultBitmap); }

void TImageTransformatorVd::DrawFrame(rtl::Integer T, rtl::Integer Total) {
  gfx::TCanvas* canvas = FResultBitmap->Canvas();
  // The blends are partly transparent, so without this fill the previous frame would show through.
  canvas->Brush()->SetColor(gfx::StyleServices()->GetSystemColor(gfx::clWindow));
  canvas->FillRect(gfx::TRect{0, 0, FResultBitmap->Width(), FResultBitmap->Height()});
  switch (FTransformStyle) {
    case itsTransparentTransformVd:
      DrawCrossFade(T, Total);
      break;
    case itsLeftToRightTransformVd:
    case itsRightToLeftTransformVd:
      DrawSlide(T, Total);
      break;
    case itsZoomInTransformVd:
    case itsZoomOutTransformVd:
      // An empty rectangle leaves nothing to zoom around: the pictures cross-fade.
      if (FZoomWinRect.Right - FZoomWinRect.Left <= 0 || FZoomWinRect.Bottom - FZoomWinRect.Top <= 0)
        DrawCrossFade(T, Total);
      else
        DrawZoom(T, Total);
      break;
  }
  // The animation loop does not go back to the message loop, so each frame must be painted here.
  Repaint();
}

// The weights add up to 255: at T 200 of 1000, a is 51 and the first picture gets 204.
void TImageTransformatorVd::DrawCrossFade(rtl::Integer T, rtl::Integer Total) {
  const int a = TransformRound(static_cast<double>(T) * 255 / Total);
  const gfx::TRect whole{0, 0, FResultBitmap->Width(), FResultBitmap->Height()};
  TransformBlend(FResultBitmap, whole, FBitmap1, 255 - a);
  TransformBlend(FResultBitmap, whole, FBitmap2, a);
}

// Both pictures move by d, edge to edge. With w 200 at a quarter of the time, d is 50: to the
// right they start at 50 and -150, to the left at -50 and 150.
void TImageTransformatorVd::DrawSlide(rtl::Integer T, rtl::Integer Total) {
  const int w = FResultBitmap->Width();
  const int h = FResultBitmap->Height();
  const int d = TransformRound(static_cast<double>(T) * w / Total);
  const bool toRight = FTransformStyle == itsLeftToRightTransformVd;
  gfx::BitBlt(FResultBitmap->DC(), toRight ? d : -d, 0, w, h, FBitmap1->DC(), 0, 0, gfx::SRCCOPY);
  gfx::BitBlt(FResultBitmap->DC(), toRight ? d - w : w - d, 0, w, h, FBitmap2->DC(), 0, 0, gfx::SRCCOPY);
}

// Relies on DrawFrame to keep out an empty rectangle, which would divide by zero. With w 200 and a
// rectangle from 50 to 100, kx is 4; at p 1 the outer picture spans -200 to 600, so its columns 50
// to 100 fill the frame.
void TImageTransformatorVd::DrawZoom(rtl::Integer T, rtl::Integer Total) {
  const double w = FResultBitmap->Width();
  const double h = FResultBitmap->Height();
  const double l = FZoomWinRect.Left, top = FZoomWinRect.Top, r = FZoomWinRect.Right, b = FZoomWinRect.Bottom;
  const double kx = w / (r - l);
  const double ky = h / (b - top);
  const bool zoomIn = FTransformStyle == itsZoomInTransformVd;
  gfx::TBitmap* outer = zoomIn ? FBitmap1 : FBitmap2;
  gfx::TBitmap* inner = zoomIn ? FBitmap2 : FBitmap1;
  // Zooming out is the same motion run backwards: p falls towards 0 and the inner picture, now the
  // first, fades out.
  const double p = zoomIn ? static_cast<double>(T) / Total : static_cast<double>(Total - T) / Total;
  const int fade = TransformRound(static_cast<double>(T) * 255 / Total);
  const int a = zoomIn ? fade : 255 - fade;
  // The outer picture grows until the zoom rectangle fills the frame; the inner one grows
  // from the rectangle to the whole frame.
  TransformBlend(FResultBitmap,
                 gfx::TRect{TransformRound(-p * l * kx), TransformRound(-p * top * ky),
                            TransformRound(w + p * (w - r) * kx), TransformRound(h + p * (h - b) * ky)},
                 outer, 255 - a);
  TransformBlend(FResultBitmap,
                 gfx::TRect{TransformRound(l - p * l), TransformRound(top - p * top), TransformRound(r + p * (w - r)),
                            TransformRound(b + p * (h - b))},
                 inner, a);
}

}  // namespace vd
