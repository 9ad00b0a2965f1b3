// The screen after a scroll: which pixels the window system moves, what it is asked to
// repaint, and that the result is what a full repaint would show.

#include <gtest/gtest.h>

#include <vector>

#include "components/grid/grid.h"
#include "platform/win/backend.h"
#include "tests/components/grid/grid_fixture.h"

namespace {

using namespace vd;

class TScreenProbeGrid : public TCustomGridVd {
 public:
  explicit TScreenProbeGrid(rtl::TComponent* AOwner) : TCustomGridVd(AOwner) {}
  int AfterScrolls = 0;
  void AfterScrollPositionChanged() override { ++AfterScrolls; }
};

class GridScrollScreenTest : public TStdTest {
 protected:
  // A fixed column and row, a contra column and row, and scrolling cells of 50 by 20 on
  // both axes: every area moves or stays on a scroll, and each cell's text shows where
  // it landed.
  GridScrollScreenTest() {
    Grid = Make<TScreenProbeGrid>(0, 0, 300, 200);
    Grid->SetBorderStyle(ui::bsNone);
    Grid->SetDefaultColWidth(50);
    Grid->SetDefaultRowHeight(20);
    Grid->SetColCount(22);
    Grid->SetRowCount(42);
    Grid->SetContraColCount(1);
    Grid->SetContraRowCount(1);
    Grid->HandleNeeded();
    H.Pump();
  }

  std::vector<gfx::COLORREF> Screen() {
    const gfx::TSurface* image = win::WindowImage(Form->Handle());
    std::vector<gfx::COLORREF> pixels;
    for (int y = 0; y < image->Height(); ++y)
      for (int x = 0; x < image->Width(); ++x) pixels.push_back(image->Pixel(x, y));
    return pixels;
  }
  // What a repaint of the whole grid shows, the scrolled screen left as it was.
  std::vector<gfx::COLORREF> FullRepaint() {
    Grid->Invalidate();
    H.Pump();
    return Screen();
  }
  std::vector<win::TInvalidateRecord> GridInvalidations() {
    std::vector<win::TInvalidateRecord> own;
    for (const auto& i : H.Invalidations())
      if (i.Wnd == Grid->Handle()) own.push_back(i);
    return own;
  }
  gfx::TRect WholeGrid() { return {0, 0, Grid->ClientWidth(), Grid->ClientHeight()}; }

  TScreenProbeGrid* Grid = nullptr;
};

TEST_F(GridScrollScreenTest, OneAxisMovesItsStripAndRepaintsWhatWasUncovered) {
  struct Case {
    const char* Name;
    bool RightToLeft;
    bool Vertical;
    rtl::Int64 From, To;
    int Delta;
    gfx::TRect Strip;
    gfx::TRect Uncovered;
  };
  // Beside the bars the grid's client is 283 × 183 (the vertical bar on the left when
  // mirrored); the fixed column ends at 50 and the fixed row at 20, the contra column
  // starts at 232 and the contra row at 162, each after its one-pixel boundary line.
  const Case cases[] = {
      {"a row down", false, true, 0, 20, -20, {0, 20, 283, 162}, {0, 142, 283, 162}},
      {"pixels up", false, true, 27, 20, 7, {0, 20, 283, 162}, {0, 20, 283, 27}},
      {"a column right", false, false, 0, 50, -50, {50, 0, 232, 183}, {182, 0, 232, 183}},
      {"pixels left", false, false, 80, 50, 30, {50, 0, 232, 183}, {50, 0, 80, 183}},
      {"a column right, mirrored", true, false, 0, 50, 50, {68, 0, 250, 183}, {68, 0, 118, 183}},
      {"a row down, mirrored", true, true, 0, 20, -20, {17, 20, 300, 162}, {17, 142, 300, 162}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Grid->SetBiDiMode(c.RightToLeft ? ui::bdRightToLeft : ui::bdLeftToRight);
    if (c.Vertical)
      Grid->SetVertRolStartVisPos(c.From);
    else
      Grid->SetHorzRolStartVisPos(c.From);
    Grid->Invalidate();
    H.Pump();
    H.ClearInvalidations();
    Grid->AfterScrolls = 0;

    if (c.Vertical)
      Grid->SetVertRolStartVisPos(c.To);
    else
      Grid->SetHorzRolStartVisPos(c.To);

    ASSERT_EQ(H.Scrolls().size(), 1u);
    const win::TScrollRecord& scroll = H.Scrolls()[0];
    EXPECT_EQ(scroll.Wnd, Grid->Handle());
    EXPECT_EQ(c.Vertical ? scroll.dy : scroll.dx, c.Delta);
    EXPECT_EQ(c.Vertical ? scroll.dx : scroll.dy, 0);
    EXPECT_EQ(scroll.Scroll, c.Strip);
    EXPECT_EQ(scroll.Uncovered, c.Uncovered);
    for (const win::TInvalidateRecord& i : GridInvalidations()) EXPECT_EQ(i.Rect, c.Uncovered);
    EXPECT_EQ(Grid->AfterScrolls, 1);

    H.Pump();
    const std::vector<gfx::COLORREF> scrolled = Screen();
    EXPECT_TRUE(scrolled == FullRepaint());
  }
}

TEST_F(GridScrollScreenTest, BothAxesOrABackgroundPictureRepaintTheWholeGrid) {
  Grid->SetHorzRolStartVisPos(50);
  Grid->SetVertRolStartVisPos(40);
  H.Pump();
  H.ClearInvalidations();
  Grid->AfterScrolls = 0;
  Grid->ScrollPositionChanged(0, 0);
  EXPECT_TRUE(H.Scrolls().empty());
  ASSERT_EQ(GridInvalidations().size(), 1u);
  EXPECT_EQ(GridInvalidations()[0].Rect, WholeGrid());
  EXPECT_EQ(Grid->AfterScrolls, 1);

  // The picture stays where it is under the cells, and the hook is left out.
  Grid->BackgroundData()->SetVisible(true);
  H.Pump();
  H.ClearInvalidations();
  Grid->AfterScrolls = 0;
  Grid->SetVertRolStartVisPos(60);
  EXPECT_TRUE(H.Scrolls().empty());
  ASSERT_EQ(GridInvalidations().size(), 1u);
  EXPECT_EQ(GridInvalidations()[0].Rect, WholeGrid());
  EXPECT_EQ(Grid->AfterScrolls, 0);
  H.Pump();
  const std::vector<gfx::COLORREF> scrolled = Screen();
  EXPECT_TRUE(scrolled == FullRepaint());
}

}  // namespace
