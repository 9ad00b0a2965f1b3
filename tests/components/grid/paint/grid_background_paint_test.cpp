// The background painted: the grid's colour over the whole control, then the picture
// tiled from the picture rectangle's corner or drawn once into it.

#include <gtest/gtest.h>

#include "components/grid/grid.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/recorder.h"
#include "tests/components/grid/grid_fixture.h"

namespace {

using namespace vd;

class GridBackgroundPaintTest : public TStdTest {
 protected:
  GridBackgroundPaintTest() {
    Grid = Make<TCustomGridVd>(0, 0, 300, 120);
    Grid->HandleNeeded();
    Grid->BackgroundData()->SetVisible(true);
  }
  std::vector<gfx::TDrawRecord> Paint() {
    gfx::TDrawLog log;
    Grid->Canvas()->Handle()->SetRecorder(&log);
    Grid->BackgroundData()->PaintBackgroundData();
    Grid->Canvas()->Handle()->SetRecorder(nullptr);
    const std::vector<gfx::TDrawRecord> fills = log.OfKind(gfx::dkFill);
    EXPECT_FALSE(fills.empty());
    if (!fills.empty()) {
      EXPECT_EQ(fills[0].Rect, (gfx::TRect{0, 0, 300, 120}));
    }
    return log.OfKind(gfx::dkBlit);
  }
  TCustomGridVd* Grid = nullptr;
};

TEST_F(GridBackgroundPaintTest, TilesCoverTheClientFromThePicturesCorner) {
  rtl::Owned<gfx::TBitmap> tile(rtl::Create<gfx::TBitmap>(40, 20));
  Grid->BackgroundData()->Picture()->SetGraphic(tile.get());
  Grid->BackgroundData()->SetPlacement(ipTileVd);
  Grid->BackgroundData()->SetHorzMargin(10);
  const std::vector<gfx::TDrawRecord> blits = Paint();
  // Columns from 10 to 290, rows from 0 to 100.
  ASSERT_EQ(blits.size(), 8u * 6u);
  EXPECT_EQ(blits.front().Rect, (gfx::TRect{10, 0, 50, 20}));
  EXPECT_EQ(blits.back().Rect, (gfx::TRect{290, 100, 330, 120}));
}

TEST_F(GridBackgroundPaintTest, OtherPlacementsAndAnEmptyTileDrawOnceIntoTheRectangle) {
  rtl::Owned<gfx::TBitmap> picture(rtl::Create<gfx::TBitmap>(40, 20));
  Grid->BackgroundData()->Picture()->SetGraphic(picture.get());
  Grid->BackgroundData()->SetPlacement(ipBottomRightVd);
  std::vector<gfx::TDrawRecord> blits = Paint();
  ASSERT_EQ(blits.size(), 1u);
  EXPECT_EQ(blits[0].Rect, (gfx::TRect{260, 100, 300, 120}));
  // Without a picture size there is nothing to tile: the one drawing has nothing to draw.
  Grid->BackgroundData()->Picture()->SetGraphic(nullptr);
  Grid->BackgroundData()->SetPlacement(ipTileVd);
  EXPECT_TRUE(Paint().empty());
}

}  // namespace
