// The loading overlay: while the application loads data, the grid shows a frozen, greyed
// picture of itself with a caption, faded in at the outermost start and out at the outermost
// finish. The fades draw into two work bitmaps the paint shows in turn; the overlay is set
// aside meanwhile and referred to again on every way out, so no paint ever meets a freed
// frame.

#include "components/base/language_consts.h"
#include "components/base/platform_helpers.h"
#include "components/tools/painting/color_math.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/dbgrid/centre/dbgrid_style.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/style.h"
#include "platform/gfx/text.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/scope.h"

namespace vd {

namespace {

constexpr rtl::Byte kOverlayGridAlpha = 102;
constexpr rtl::Integer kCaptionBoxGrow = 5;
constexpr rtl::Integer kCaptionMargin = 6;

void FillBitmap(gfx::TBitmap* Bitmap, gfx::TColor Color) {
  gfx::TCanvas* canvas = Bitmap->Canvas();
  canvas->Brush()->SetStyle(gfx::bsSolid);
  canvas->Brush()->SetColor(Color);
  canvas->FillRect(gfx::TRect{0, 0, Bitmap->Width(), Bitmap->Height()});
}

void Blend(gfx::TBitmap* Dest, gfx::HDC Source, rtl::Integer W, rtl::Integer H, rtl::Integer Alpha) {
  gfx::BLENDFUNCTION blend;
  blend.BlendOp = gfx::AC_SRC_OVER;
  blend.SourceConstantAlpha = static_cast<rtl::Byte>(Alpha);
  gfx::AlphaBlend(Dest->Canvas()->Handle(), 0, 0, W, H, Source, 0, 0, W, H, blend);
}

rtl::Owned<gfx::TBitmap> WorkBitmap(rtl::Integer W, rtl::Integer H) {
  return rtl::Owned<gfx::TBitmap>(rtl::Create<gfx::TBitmap>(W, H));
}

}  // namespace

// The steps of a fade: the overlay drawn once, then the frames blended from the picture under
// it to the picture over it.
class TCustomDBGridVd::TLoadingStatusStepsVd {
 public:
  explicit TLoadingStatusStepsVd(TCustomDBGridVd& Grid) : G(Grid) {}
  void RenderLoadingStatusOverlay(rtl::Integer W, rtl::Integer H);
  // The frames at positions 1 .. Duration - 1, spaced by the average time a frame took.
  void AnimateLoadingStatus(gfx::TBitmap* B, gfx::TBitmap* Under, gfx::TBitmap* Over, rtl::Integer Duration);
  // One frame of a fade at position Pos of Duration: B in the window colour, Under blended
  // at 255 - T, Over at T, then a repaint.
  void DrawLoadingStatusFrame(gfx::TBitmap* B, gfx::TBitmap* Under, gfx::TBitmap* Over, rtl::Integer Pos,
                              rtl::Integer Duration);

 private:
  TCustomDBGridVd& G;
};

void TCustomDBGridVd::StartLoadingStatus(const rtl::String& LoadingCaption, rtl::Integer RenderDuration,
                                         bool ShowCaption) {
  FLoadingMode->Text = LoadingCaption.empty() ? VoDidLanguageConsts()->GridLoadingModeTextVd() : LoadingCaption;
  FLoadingMode->ShowText = ShowCaption;
  if (FLoadingMode->CallCount == 0) {
    FLoadingMode->Bitmap.reset(rtl::Create<gfx::TBitmap>());
    FLoadingMode->Shown = FLoadingMode->Bitmap.get();
  }
  ++FLoadingMode->CallCount;
  const rtl::Integer duration =
      RenderDuration == -1 ? (Style() != nullptr ? Style()->StartLoadingStatusRenderDuration() : 300) : RenderDuration;
  // Whatever the rendering does, the grid is loading now: the paint shows the overlay.
  rtl::ScopeExit showing([this]() noexcept {
    FLoadingMode->Showing = true;
    FLoadingMode->Shown = FLoadingMode->Bitmap.get();
  });
  const rtl::Integer w = ClientWidth();
  const rtl::Integer h = ClientHeight();
  rtl::Owned<gfx::TBitmap> a = WorkBitmap(w, h);
  rtl::Owned<gfx::TBitmap> b = WorkBitmap(w, h);
  TLoadingStatusStepsVd steps(*this);
  steps.RenderLoadingStatusOverlay(w, h);
  gfx::HDC gridDC = Canvas()->Handle();
  FillBitmap(a.get(), gfx::clGray);
  Blend(a.get(), gridDC, w, h, 255);
  {
    FLoadingMode->Showing = true;
    // Declared after the work bitmaps, so the overlay is referred to again before they go.
    rtl::ScopeExit back([this]() noexcept { FLoadingMode->Shown = FLoadingMode->Bitmap.get(); });
    FLoadingMode->Shown = b.get();
    steps.AnimateLoadingStatus(b.get(), a.get(), FLoadingMode->Bitmap.get(), duration);
  }
  FLoadingMode->Showing = true;
  Repaint();
}

void TCustomDBGridVd::FinishLoadingStatus(rtl::Integer RenderDuration) {
  if (FLoadingMode->CallCount <= 0) throw rtl::Exception(u"FinishLoadingStatus occurred before StartLoadingStatus");
  --FLoadingMode->CallCount;
  if (FLoadingMode->CallCount > 0) return;
  const rtl::Integer duration =
      RenderDuration == -1 ? (Style() != nullptr ? Style()->FinishLoadingStatusRenderDuration() : 500) : RenderDuration;
  {
    // A finish always ends the state, also when the fade throws: the grid paints itself again.
    rtl::ScopeExit idle([this]() noexcept {
      FLoadingMode->Showing = false;
      FLoadingMode->Shown = nullptr;
      FLoadingMode->Bitmap.reset();
    });
    const rtl::Integer w = ClientWidth();
    const rtl::Integer h = ClientHeight();
    rtl::Owned<gfx::TBitmap> a = WorkBitmap(w, h);
    rtl::Owned<gfx::TBitmap> b = WorkBitmap(w, h);
    {
      rtl::ScopeExit on([this]() noexcept { FLoadingMode->Showing = true; });
      FLoadingMode->Showing = false;
      PaintWindow(a->Canvas()->Handle());
    }
    rtl::ScopeExit back([this]() noexcept { FLoadingMode->Shown = FLoadingMode->Bitmap.get(); });
    FLoadingMode->Shown = b.get();
    TLoadingStatusStepsVd(*this).AnimateLoadingStatus(b.get(), FLoadingMode->Bitmap.get(), a.get(), duration);
  }
  Repaint();
  UpdateScrollBars();
}

void TCustomDBGridVd::TLoadingStatusStepsVd::RenderLoadingStatusOverlay(rtl::Integer W, rtl::Integer H) {
  gfx::TBitmap* overlay = G.FLoadingMode->Bitmap.get();
  overlay->SetSize(W, H);
  FillBitmap(overlay, gfx::clGray);
  Blend(overlay, G.Canvas()->Handle(), W, H, kOverlayGridAlpha);
  gfx::TCanvas* canvas = overlay->Canvas();
  canvas->SetFont(G.Font());
  gfx::TSize extent = canvas->TextExtent(G.FLoadingMode->Text);
  extent.cy += 2;
  if (!G.FLoadingMode->ShowText) return;
  gfx::TRect box{W / 2 - extent.cx / 2, H / 2 - extent.cy / 2, 0, 0};
  box.Right = box.Left + extent.cx;
  box.Bottom = box.Top + extent.cy;
  gfx::InflateRect(box, kCaptionBoxGrow, kCaptionBoxGrow);
  canvas->Brush()->SetStyle(gfx::bsSolid);
  canvas->Brush()->SetColor(G.Color());
  canvas->FillRect(box);
  gfx::TRect textRect = box;
  gfx::InflateRect(textRect, -kCaptionMargin, -kCaptionMargin);
  unsigned format = gfx::DT_CENTER | gfx::DT_VCENTER | gfx::DT_SINGLELINE | gfx::DT_NOCLIP;
  if (G.UseRightToLeftReading()) format |= gfx::DT_RTLREADING;
  canvas->Brush()->SetStyle(gfx::bsClear);
  gfx::DrawText(canvas->Handle(), G.FLoadingMode->Text, textRect, format);
  gfx::InflateRect(box, 1, 1);
  canvas->Brush()->SetStyle(gfx::bsSolid);
  canvas->Brush()->SetColor(MixColorsVd(G.Font()->Color(), G.Color(), static_cast<rtl::Integer>(128)));
  canvas->FrameRect(box);
}

void TCustomDBGridVd::TLoadingStatusStepsVd::AnimateLoadingStatus(gfx::TBitmap* B, gfx::TBitmap* Under,
                                                                  gfx::TBitmap* Over, rtl::Integer Duration) {
  const rtl::Cardinal start = GetTickCountVd();
  rtl::Integer pos = 1;
  rtl::Integer frames = 0;
  // No pause between frames: a slow machine spaces them wider to keep to the duration.
  while (pos < Duration) {
    DrawLoadingStatusFrame(B, Under, Over, pos, Duration);
    ++frames;
    const rtl::Integer elapsed = static_cast<rtl::Integer>(GetTickCountVd() - start);
    const auto average = static_cast<rtl::Integer>(rtl::Round(static_cast<rtl::Extended>(elapsed) / frames));
    pos += average > 0 ? average : 1;
  }
}

void TCustomDBGridVd::TLoadingStatusStepsVd::DrawLoadingStatusFrame(gfx::TBitmap* B, gfx::TBitmap* Under,
                                                                    gfx::TBitmap* Over, rtl::Integer Pos,
                                                                    rtl::Integer Duration) {
  const auto t = static_cast<rtl::Integer>(rtl::Round(static_cast<rtl::Extended>(Pos) * 255 / Duration));
  const rtl::Integer w = B->Width();
  const rtl::Integer h = B->Height();
  FillBitmap(B, gfx::StyleServices()->GetSystemColor(gfx::clWindow));
  Blend(B, Under->Canvas()->Handle(), w, h, 255 - t);
  Blend(B, Over->Canvas()->Handle(), w, h, t);
  G.Repaint();
}

const TDBGridLoadingOverlayVd& TCustomDBGridVd::LoadingOverlay() const { return *FLoadingMode; }

}  // namespace vd
