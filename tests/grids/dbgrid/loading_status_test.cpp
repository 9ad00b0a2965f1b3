// The loading overlay: nesting, the final state without a fade, the caption, the unmatched
// finish, the frames of both fades on the virtual clock, and a fade that throws mid-way.

#include <gtest/gtest.h>

#include <stdexcept>
#include <vector>

#include "components/base/language_consts.h"
#include "components/tools/painting/color_math.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/style.h"
#include "platform/rtl/exceptions.h"
#include "tests/grids/dbgrid/bound_grid_fixture.h"

namespace {

using namespace vd;

// A grid that notes what each paint showed while loading, and can throw from one of them.
class TLoadingGridVd : public TCustomDBGridVd {
  RTL_CLASS(TLoadingGridVd, TCustomDBGridVd)
 public:
  explicit TLoadingGridVd(rtl::TComponent* AOwner) : TCustomDBGridVd(AOwner) {}

  // The pixel is copied at paint time because a frame's bitmap is gone once its fade ends. From
  // then on the pointer serves only for comparison with the overlay's address and must not be
  // followed.
  struct TShown {
    gfx::TBitmap* Bitmap;
    gfx::TColor Pixel;
  };
  std::vector<TShown> Shown;
  // The sampled point. The tests that read it start loading without the caption, so no caption box
  // can cover it.
  gfx::TPoint Probe{250, 140};
  // The repaint at which to throw while loading, counted from 1; 0 never. A repaint, not a
  // paint: the application reports what a paint throws rather than letting it through.
  int ThrowAt = 0;
  // Counts only repaints made while loading shows, and nothing resets it between fades. A test
  // that arms ThrowAt for a second fade has to set it back to 0 first.
  int Repaints = 0;

  // The note is taken before the inherited paint. Showing can be true with no bitmap set, hence
  // the null test before the pixel is read.
  void Paint() override {
    if (LoadingOverlay().Showing && LoadingOverlay().Shown != nullptr) {
      Shown.push_back({LoadingOverlay().Shown, LoadingOverlay().Shown->Canvas()->Pixels(Probe.X, Probe.Y)});
    }
    TCustomDBGridVd::Paint();
  }
  void Repaint() override {
    // The increment stands behind the Showing test, so ordinary repaints don't use up the count.
    // It comes before the comparison, so from 0 the first repaint is number 1 and a ThrowAt of 0
    // never matches.
    if (LoadingOverlay().Showing && ++Repaints == ThrowAt) throw std::runtime_error("frame");
    TCustomDBGridVd::Repaint();
  }
};

// One pixel blended as the fade blends it: Dest in Colour, Source over it at Alpha.
gfx::TColor BlendPixel(gfx::TColor Dest, gfx::TColor Source, int Alpha) {
  // Two 1×1 bitmaps go through the same AlphaBlend call the drawing relies on, so the expected
  // colours carry its rounding and can be compared exactly. Alpha has to lie in 0..255, as it is
  // cast to a byte: 102 gives the source 102/255 = 40% and leaves the destination 60%.
  rtl::Owned<gfx::TBitmap> d(rtl::Create<gfx::TBitmap>(1, 1));
  rtl::Owned<gfx::TBitmap> s(rtl::Create<gfx::TBitmap>(1, 1));
  d->Canvas()->SetPixels(0, 0, Dest);
  s->Canvas()->SetPixels(0, 0, Source);
  gfx::BLENDFUNCTION blend;
  blend.SourceConstantAlpha = static_cast<rtl::Byte>(Alpha);
  gfx::AlphaBlend(d->Canvas()->Handle(), 0, 0, 1, 1, s->Canvas()->Handle(), 0, 0, 1, 1, blend);
  return d->Canvas()->Pixels(0, 0);
}

class LoadingStatus : public vd_test::TBoundGridTest<TLoadingGridVd> {
 protected:
  // Paints the grid once so that its canvas holds a real picture before a test samples it.
  LoadingStatus() { Grid->Repaint(); }
  // Runs before the base fixture is torn down, so a test that ends early, or leaves the clock
  // advancing by itself, doesn't pass that on to the teardown.
  ~LoadingStatus() override { H.Clock().SetAutoAdvance(0); }

  // Reads what was painted last. After a change to the grid, repaint before calling this.
  gfx::TColor GridPixel(gfx::TPoint P) { return Grid->Canvas()->Pixels(P.X, P.Y); }
  // The paints that showed a frame of a fade rather than the overlay.
  std::vector<TLoadingGridVd::TShown> Frames(gfx::TBitmap* Overlay) {
    // Tells frames from the overlay by address alone, so it also works with an overlay pointer
    // kept from before the finish.
    std::vector<TLoadingGridVd::TShown> out;
    for (const auto& s : Grid->Shown)
      if (s.Bitmap != Overlay) out.push_back(s);
    return out;
  }
  static gfx::TColor Window() { return gfx::StyleServices()->GetSystemColor(gfx::clWindow); }
};

TEST_F(LoadingStatus, NestedStartsNeedAsManyFinishes) {
  Grid->StartLoadingStatus(u"One", 0);
  gfx::TBitmap* overlay = Grid->LoadingOverlay().Shown;
  Grid->StartLoadingStatus(u"Two", 0);
  EXPECT_EQ(Grid->LoadingOverlay().CallCount, 2);
  EXPECT_EQ(Grid->LoadingOverlay().Text, u"Two");
  // The nested start renders the same overlay again.
  EXPECT_EQ(Grid->LoadingOverlay().Shown, overlay);

  // The inner finish only lowers the count from 2 to 1; the overlay stays until the count reaches
  // 0.
  Grid->FinishLoadingStatus(0);
  EXPECT_EQ(Grid->LoadingOverlay().CallCount, 1);
  EXPECT_TRUE(Grid->LoadingOverlay().Showing);
  EXPECT_EQ(Grid->LoadingOverlay().Shown, overlay);
  Grid->Shown.clear();
  Grid->Repaint();
  ASSERT_EQ(Grid->Shown.size(), 1u);

  Grid->FinishLoadingStatus(0);
  EXPECT_EQ(Grid->LoadingOverlay().CallCount, 0);
  EXPECT_FALSE(Grid->LoadingOverlay().Showing);
  EXPECT_EQ(Grid->LoadingOverlay().Shown, nullptr);
  Grid->Shown.clear();
  Grid->Repaint();
  EXPECT_TRUE(Grid->Shown.empty());
}

TEST_F(LoadingStatus, ShortDurationsShowTheFinalStateAtOnce) {
  // The clock moves by itself here, so a fade started by mistake would run and leave frames in
  // Shown for the checks to find.
  H.Clock().SetAutoAdvance(30);
  for (int duration : {0, 1}) {
    Grid->Shown.clear();
    Grid->StartLoadingStatus(u"", duration);
    // Taken now because the finish sets Shown to null, and Frames needs the address afterwards.
    gfx::TBitmap* overlay = Grid->LoadingOverlay().Shown;
    ASSERT_NE(overlay, nullptr) << duration;
    EXPECT_TRUE(Grid->LoadingOverlay().Showing) << duration;
    EXPECT_TRUE(Frames(overlay).empty()) << duration;
    EXPECT_FALSE(Grid->Shown.empty()) << duration;

    Grid->Shown.clear();
    Grid->FinishLoadingStatus(duration);
    EXPECT_TRUE(Frames(overlay).empty()) << duration;
    EXPECT_FALSE(Grid->LoadingOverlay().Showing) << duration;
    EXPECT_EQ(Grid->LoadingOverlay().Shown, nullptr) << duration;
  }
}

TEST_F(LoadingStatus, CaptionBoxOrOnlyTheGreyPicture) {
  const gfx::TPoint corner{3, 3};
  // Two strong, different colours keep the box's fill, its frame and the grey picture apart.
  Grid->SetColor(gfx::clYellow);
  Grid->Font()->SetColor(gfx::clBlue);
  Grid->Repaint();
  const gfx::TColor below = GridPixel(corner);
  // The box: the caption's extent (its height + 2) centred, grown by 5 and framed 1 further.
  rtl::Owned<gfx::TBitmap> measure(rtl::Create<gfx::TBitmap>(1, 1));
  measure->Canvas()->SetFont(Grid->Font());
  gfx::TSize extent = measure->Canvas()->TextExtent(u"Loading...");
  extent.cy += 2;
  // With a client width of 400 and a caption 60 wide, left is 200 - 30 - 5 = 165: the fill starts
  // at 165, the frame is at 164, and 163 is already the grey picture.
  const int left = Grid->ClientWidth() / 2 - extent.cx / 2 - 5;
  const int top = Grid->ClientHeight() / 2 - extent.cy / 2 - 5;
  // Both pixels are sampled before the start, since the overlay is what gets painted afterwards.
  const gfx::TColor outside = GridPixel({left - 2, top - 2});
  const gfx::TColor inside = GridPixel({left, top});

  Grid->StartLoadingStatus(u"", 0);
  EXPECT_EQ(Grid->LoadingOverlay().Text, VoDidLanguageConsts()->GridLoadingModeTextVd());
  EXPECT_EQ(Grid->LoadingOverlay().Text, u"Loading...");
  gfx::TBitmap* overlay = Grid->LoadingOverlay().Shown;
  EXPECT_EQ(overlay->Width(), Grid->ClientWidth());
  EXPECT_EQ(overlay->Height(), Grid->ClientHeight());
  EXPECT_EQ(overlay->Canvas()->Pixels(left, top), gfx::clYellow);
  EXPECT_EQ(overlay->Canvas()->Pixels(left - 1, top - 1), MixColorsVd(gfx::clBlue, gfx::clYellow, 128));
  EXPECT_EQ(overlay->Canvas()->Pixels(left - 2, top - 2), BlendPixel(gfx::clGray, outside, 102));
  EXPECT_EQ(overlay->Canvas()->Pixels(corner.X, corner.Y), BlendPixel(gfx::clGray, below, 102));
  Grid->FinishLoadingStatus(0);

  // Without the caption every pixel is the grey picture, the middle too.
  Grid->Repaint();
  const gfx::TPoint middle{Grid->ClientWidth() / 2, Grid->ClientHeight() / 2};
  // Worked out while the grid still shows itself; the middle would lie in the caption box if there
  // were one.
  const gfx::TColor greyMiddle = BlendPixel(gfx::clGray, GridPixel(middle), 102);
  Grid->StartLoadingStatus(u"Wait", 0, false);
  EXPECT_FALSE(Grid->LoadingOverlay().ShowText);
  overlay = Grid->LoadingOverlay().Shown;
  EXPECT_EQ(overlay->Canvas()->Pixels(middle.X, middle.Y), greyMiddle);
  EXPECT_EQ(overlay->Canvas()->Pixels(left, top), BlendPixel(gfx::clGray, inside, 102));
  Grid->FinishLoadingStatus(0);
}

TEST_F(LoadingStatus, UnmatchedFinishRaisesAndChangesNothing) {
  try {
    Grid->FinishLoadingStatus();
    FAIL() << "no exception";
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message(), u"FinishLoadingStatus occurred before StartLoadingStatus");
  }
  EXPECT_EQ(Grid->LoadingOverlay().CallCount, 0);
  EXPECT_FALSE(Grid->LoadingOverlay().Showing);
  EXPECT_EQ(Grid->LoadingOverlay().Shown, nullptr);

  // After a matched pair the count is back at 0, so one more finish raises again and must not take
  // it to -1.
  Grid->StartLoadingStatus(u"", 0);
  Grid->FinishLoadingStatus(0);
  EXPECT_THROW(Grid->FinishLoadingStatus(0), rtl::Exception);
  EXPECT_EQ(Grid->LoadingOverlay().CallCount, 0);
}

TEST_F(LoadingStatus, FramesOfBothFadesFollowTheClock) {
  // Frames at positions 1, 31, ..., 271 of 300: T = Round(F × 255 / 300).
  const std::vector<int> alphas{1, 26, 52, 77, 103, 128, 154, 179, 205, 230};
  const gfx::TColor picture = GridPixel(Grid->Probe);

  H.Clock().SetAutoAdvance(30);
  Grid->StartLoadingStatus(u"", 300, false);
  // Stopped right after the call, so the clock moves by itself only during the fade.
  H.Clock().SetAutoAdvance(0);
  gfx::TBitmap* overlay = Grid->LoadingOverlay().Shown;
  const gfx::TColor grey = overlay->Canvas()->Pixels(Grid->Probe.X, Grid->Probe.Y);
  EXPECT_EQ(grey, BlendPixel(gfx::clGray, picture, 102));
  std::vector<TLoadingGridVd::TShown> frames = Frames(overlay);
  ASSERT_EQ(frames.size(), alphas.size());
  // Each frame is two blends over the window colour: the old picture at 255 - T, then the new one
  // at T. For i = 1, F = 31 gives 26.35, so T = 26 and the old picture goes in at 229.
  for (size_t i = 0; i < alphas.size(); ++i)
    EXPECT_EQ(frames[i].Pixel, BlendPixel(BlendPixel(Window(), picture, 255 - alphas[i]), grey, alphas[i])) << i;
  // The last paint shows the overlay itself.
  EXPECT_EQ(Grid->Shown.back().Bitmap, overlay);

  Grid->Shown.clear();
  H.Clock().SetAutoAdvance(30);
  // The finish swaps the roles: grey is now the old picture and the grid's own the new one.
  Grid->FinishLoadingStatus(300);
  H.Clock().SetAutoAdvance(0);
  frames = Frames(overlay);
  ASSERT_EQ(frames.size(), alphas.size());
  for (size_t i = 0; i < alphas.size(); ++i)
    EXPECT_EQ(frames[i].Pixel, BlendPixel(BlendPixel(Window(), grey, 255 - alphas[i]), picture, alphas[i])) << i;
  EXPECT_EQ(GridPixel(Grid->Probe), picture);
}

TEST_F(LoadingStatus, FrameThatThrowsLeavesNoFreedBitmapShown) {
  const gfx::TColor picture = GridPixel(Grid->Probe);
  const gfx::TColor grey = BlendPixel(gfx::clGray, picture, 102);
  H.Clock().SetAutoAdvance(30);
  Grid->ThrowAt = 3;
  EXPECT_THROW(Grid->StartLoadingStatus(u"", 300, false), std::runtime_error);
  // The start took place: the overlay is shown whole, the frame bitmap gone.
  EXPECT_EQ(Grid->LoadingOverlay().CallCount, 1);
  EXPECT_TRUE(Grid->LoadingOverlay().Showing);
  gfx::TBitmap* overlay = Grid->LoadingOverlay().Shown;
  ASSERT_NE(overlay, nullptr);
  EXPECT_EQ(overlay->Width(), Grid->ClientWidth());
  EXPECT_EQ(overlay->Canvas()->Pixels(Grid->Probe.X, Grid->Probe.Y), grey);
  // Disarmed first, so that the next repaint can show which bitmap was left in place.
  Grid->ThrowAt = 0;
  Grid->Shown.clear();
  Grid->Repaint();
  ASSERT_EQ(Grid->Shown.size(), 1u);
  EXPECT_EQ(Grid->Shown[0].Bitmap, overlay);
  EXPECT_EQ(Grid->Shown[0].Pixel, grey);

  // A finish whose fade throws still ends the state.
  Grid->Shown.clear();
  // The start's fade already took the count to 3 or more, so without this reset a ThrowAt of 2
  // would never be met.
  Grid->Repaints = 0;
  Grid->ThrowAt = 2;
  EXPECT_THROW(Grid->FinishLoadingStatus(300), std::runtime_error);
  EXPECT_EQ(Grid->LoadingOverlay().CallCount, 0);
  EXPECT_FALSE(Grid->LoadingOverlay().Showing);
  EXPECT_EQ(Grid->LoadingOverlay().Shown, nullptr);
  Grid->ThrowAt = 0;
  Grid->Shown.clear();
  Grid->Repaint();
  EXPECT_TRUE(Grid->Shown.empty());
  EXPECT_EQ(GridPixel(Grid->Probe), picture);

  // And the grid can load again.
  Grid->StartLoadingStatus(u"", 0);
  // A count of 1, not 2, shows that the failed finish left no start open.
  EXPECT_EQ(Grid->LoadingOverlay().CallCount, 1);
  Grid->FinishLoadingStatus(0);
}

}  // namespace
