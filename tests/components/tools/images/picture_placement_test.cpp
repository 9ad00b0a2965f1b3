/*
 * Checks where a picture lands in a rectangle under each placement, and what is then drawn. The
 * first test only calculates: it compares destination rectangles for a wide, a small and an empty
 * picture in one fixed area. The later tests paint to a recorded canvas and read the blits back
 * from its log, so they see the rectangles and their order, not pixels.
 */
#include "components/tools/images/picture_placement.h"

#include <gtest/gtest.h>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/recorder.h"
#include "platform/gfx/surface.h"
#include "tests/components/tools/recorded_canvas.h"

namespace {

using gfx::TRect;
using namespace vd;

// A width of 0 gives a picture with no graphic set at all, which is how the tests ask for an empty
// one.
rtl::Owned<TPictureVd> PictureOf(int Width, int Height) {
  auto picture = rtl::MakeOwned<TPictureVd>();
  if (Width > 0) {
    auto bitmap = rtl::MakeOwned<gfx::TBitmap>(Width, Height);
    picture->SetGraphic(bitmap.get());
  }
  return picture;
}

TEST(PicturePlacement, DestinationOfEveryPlacement) {
  // The area is 100 × 100 but not at the origin, so a forgotten offset shows up. Centring the
  // 200-wide picture gives a left edge of 10 + (100 - 200) / 2 = -40, and right alignment gives
  // 110 - 200 = -90. Fill takes the larger of the scales 0.5 and 1 and so overflows sideways; fit
  // takes 0.5, giving 100 × 50 with its top at 20 + (100 - 50) / 2 = 45. For the 50 × 50 picture,
  // fit doubles the size while reduce-fit leaves it alone.
  const TRect area{10, 20, 110, 120};
  struct {
    int W, H;
    TImagePlacementVd Placement;
    TRect Expected;
  } const cases[] = {
      // 200 × 100 in 100 × 100.
      {200, 100, ipTopLeftVd, {10, 20, 210, 120}},
      {200, 100, ipTopCenterVd, {-40, 20, 160, 120}},
      {200, 100, ipTopRightVd, {-90, 20, 110, 120}},
      {200, 100, ipCenterLeftVd, {10, 20, 210, 120}},
      {200, 100, ipCenterCenterVd, {-40, 20, 160, 120}},
      {200, 100, ipCenterRightVd, {-90, 20, 110, 120}},
      {200, 100, ipBottomLeftVd, {10, 20, 210, 120}},
      {200, 100, ipBottomCenterVd, {-40, 20, 160, 120}},
      {200, 100, ipBottomRightVd, {-90, 20, 110, 120}},
      {200, 100, ipFillVd, {-40, 20, 160, 120}},
      {200, 100, ipReduceFitVd, {10, 45, 110, 95}},
      {200, 100, ipFitVd, {10, 45, 110, 95}},
      {200, 100, ipStretchVd, {10, 20, 110, 120}},
      {200, 100, ipTileVd, {10, 20, 210, 120}},
      // 50 × 50 in 100 × 100.
      {50, 50, ipTopLeftVd, {10, 20, 60, 70}},
      {50, 50, ipTopCenterVd, {35, 20, 85, 70}},
      {50, 50, ipTopRightVd, {60, 20, 110, 70}},
      {50, 50, ipCenterLeftVd, {10, 45, 60, 95}},
      {50, 50, ipCenterCenterVd, {35, 45, 85, 95}},
      {50, 50, ipCenterRightVd, {60, 45, 110, 95}},
      {50, 50, ipBottomLeftVd, {10, 70, 60, 120}},
      {50, 50, ipBottomCenterVd, {35, 70, 85, 120}},
      {50, 50, ipBottomRightVd, {60, 70, 110, 120}},
      {50, 50, ipFillVd, {10, 20, 110, 120}},
      {50, 50, ipReduceFitVd, {35, 45, 85, 95}},
      {50, 50, ipFitVd, {10, 20, 110, 120}},
      {50, 50, ipStretchVd, {10, 20, 110, 120}},
      {50, 50, ipTileVd, {10, 20, 60, 70}},
      // An empty picture: fills and fits take the whole rectangle, the rest nothing.
      {0, 0, ipFitVd, {10, 20, 110, 120}},
      {0, 0, ipFillVd, {10, 20, 110, 120}},
      {0, 0, ipReduceFitVd, {60, 70, 60, 70}},
      {0, 0, ipBottomRightVd, {110, 120, 110, 120}},
      {0, 0, ipStretchVd, {10, 20, 110, 120}},
  };
  for (const auto& c : cases) {
    auto picture = PictureOf(c.W, c.H);
    EXPECT_EQ(picture->GetDestRect(area, c.Placement), c.Expected) << c.W << "x" << c.H << " placement " << c.Placement;
  }
}

class PictureCanvas : public vd_test::RecordedCanvasTest<200, 200> {};

TEST_F(PictureCanvas, TilingDrawsWholeTilesFromTheTopLeft) {
  auto picture = PictureOf(30, 40);
  picture->PaintTo(Canvas.get(), TRect{5, 10, 70, 90}, ipTileVd);
  std::vector<TRect> tiles;
  for (const gfx::TDrawRecord& r : Log.OfKind(gfx::dkBlit)) tiles.push_back(r.Rect);
  // Columns start at 5, 35 and 65; the last is drawn whole to 95 although the rectangle ends at
  // 70. Rows start at 10 and 50, and the next would start at 90, which is already the bottom edge.
  // The vectors are compared in order, so tiles must come row by row.
  const std::vector<TRect> expected{{5, 10, 35, 50},  {35, 10, 65, 50},  {65, 10, 95, 50},
                                    {5, 50, 35, 90},  {35, 50, 65, 90},  {65, 50, 95, 90}};
  EXPECT_EQ(tiles, expected);
}

TEST_F(PictureCanvas, OtherPlacementsStretchIntoTheDestination) {
  auto picture = PictureOf(200, 100);
  picture->PaintTo(Canvas.get(), TRect{10, 20, 110, 120}, ipFitVd);
  const auto blits = Log.OfKind(gfx::dkBlit);
  // Stops the test here if the count is wrong, because the next check indexes the first blit.
  ASSERT_EQ(blits.size(), 1u);
  EXPECT_EQ(blits[0].Rect, (TRect{10, 45, 110, 95}));
  // An empty picture asked to tile is stretched like the rest: nothing to draw.
  Log.Clear();
  PictureOf(0, 0)->PaintTo(Canvas.get(), TRect{0, 0, 50, 50}, ipTileVd);
  EXPECT_TRUE(Log.OfKind(gfx::dkBlit).empty());
}

}  // namespace
