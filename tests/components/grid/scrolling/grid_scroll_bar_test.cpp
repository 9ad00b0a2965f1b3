// The scroll-bar settings of an axis, the parameters the grid hands its bars, and the
// limits of the scroll positions.

#include "components/grid/scrolling/grid_scroll_bar.h"

#include <gtest/gtest.h>

#include "tests/components/grid/grid_fixture.h"

namespace {

using namespace vd;
using vd_test::TProbeGridVd;

// Checks the settings of an axis's scroll bar and how the grid turns cell lengths, free room and
// scroll position into bar parameters and limits. The tests build a small grid, take a bar or axis
// object from it, change settings and read the outcome back from the bar, the panel or the grid's
// log. The expected numbers rest on default cells of 50 by 20, one fixed column and row, and bars
// of 17 pixels, so changing those defaults shifts them.
class GridScrollBarTest : public TStdTest {
 protected:
  TProbeGridVd* MakeGrid(int Width, int Height) { return Make<TProbeGridVd>(0, 0, Width, Height); }
};

TEST_F(GridScrollBarTest, AnAutoBarShowsWhenTheCellsAreLongerThanTheirRoom) {
  TProbeGridVd* grid = MakeGrid(300, 120);
  // Keeps a horizontal bar from taking 17 pixels of the height that the row sums below rely on.
  grid->HorzScrollBar()->SetVisibleMode(sbNeverShowVd);
  // Five rows of 20 under the fixed one: exactly the 100 pixels of room.
  EXPECT_FALSE(grid->VertScrollBar()->IsScrollBarNeeded());
  EXPECT_TRUE(grid->VertScrollBar()->CheckHideScrollBar());
  // One pixel more makes 101 against 100 and tips the decision.
  grid->SetRowHeights(1, 21);
  EXPECT_TRUE(grid->VertScrollBar()->IsScrollBarNeeded());
  grid->VertScrollBar()->SetVisibleMode(sbNeverShowVd);
  EXPECT_FALSE(grid->VertScrollBar()->IsScrollBarShowing());
  grid->SetRowHeights(1, 20);
  // The rows fit again here, so the bar shows because of the mode alone, just as the never mode
  // hid it above despite the need.
  grid->VertScrollBar()->SetVisibleMode(sbAlwaysShowVd);
  EXPECT_TRUE(grid->VertScrollBar()->IsScrollBarShowing());
}

TEST_F(GridScrollBarTest, VisibleSwitchesBetweenAutoAndNever) {
  TGridScrollBarVd* bar = MakeGrid(300, 120)->VertScrollBar();
  bar->SetVisibleMode(sbAlwaysShowVd);
  EXPECT_TRUE(bar->Visible());
  // Visible reads true in the always mode, yet writing true selects the auto mode, so writing the
  // value back does not preserve the mode.
  bar->SetVisible(true);
  EXPECT_EQ(bar->VisibleMode(), sbAutoShowVd);
  bar->SetVisible(false);
  EXPECT_EQ(bar->VisibleMode(), sbNeverShowVd);
  EXPECT_FALSE(bar->Visible());
}

class TKeepMaxSizeBar : public TGridScrollBarVd {
 public:
  using TGridScrollBarVd::TGridScrollBarVd;
  bool IsKeepMaxSizeInDefault() override { return true; }
};

TEST_F(GridScrollBarTest, SizesFallBackToTheGridsAndAreCutToTheSystemsOnlyWhenKept) {
  TProbeGridVd* grid = MakeGrid(300, 120);
  TGridScrollBarVd* bar = grid->HorzScrollBar();
  EXPECT_EQ(grid->ScrollBarSize(), 17);
  // Zero and negative sizes both mean that the grid's size applies.
  for (rtl::Integer size : {0, -3}) {
    bar->SetSize(size);
    EXPECT_EQ(bar->ActualSize(), 17) << size;
  }
  bar->SetSize(25);
  EXPECT_EQ(bar->ActualSize(), 25);
  EXPECT_EQ(bar->ActualScrollBarBoxSize(), 25);
  rtl::Owned<TKeepMaxSizeBar> kept(rtl::Create<TKeepMaxSizeBar>(grid, ui::sbHorizontal));
  kept->SetSize(25);
  EXPECT_EQ(kept->ActualSize(), 25);
  // The cap applies to the box the bar is drawn in, while the size reported for the axis stays 25.
  EXPECT_EQ(kept->ActualScrollBarBoxSize(), 17);
}

TEST_F(GridScrollBarTest, AssignCopiesOnlyTracking) {
  TProbeGridVd* grid = MakeGrid(300, 120);
  rtl::Owned<TGridScrollBarVd> source(rtl::Create<TGridScrollBarVd>(grid, ui::sbHorizontal));
  // Every setting differs from the target's, so one copied by mistake would show.
  source->SetTracking(false);
  source->SetSize(9);
  source->SetSmoothStep(true);
  source->SetVisibleMode(sbAlwaysShowVd);
  TGridScrollBarVd* bar = grid->VertScrollBar();
  bar->Assign(source.get());
  EXPECT_FALSE(bar->Tracking());
  EXPECT_EQ(bar->Size(), 0);
  EXPECT_FALSE(bar->SmoothStep());
  EXPECT_EQ(bar->VisibleMode(), sbAutoShowVd);
  EXPECT_EQ(bar->Kind(), ui::sbVertical);
  // A source of an unrelated class is refused with an exception.
  EXPECT_THROW(bar->Assign(grid->OutBoundaryData()), rtl::EConvertError);
}

TEST_F(GridScrollBarTest, ChangedSettingsLayTheGridOutAgain) {
  TProbeGridVd* grid = MakeGrid(300, 120);
  TGridScrollBarVd* bar = grid->VertScrollBar();
  grid->Record();
  // The first two calls repeat the present values; the next two do change something, but nothing
  // that affects the layout.
  bar->SetVisibleMode(sbAutoShowVd);
  bar->SetSize(0);
  bar->SetTracking(false);
  bar->SetSmoothStep(true);
  EXPECT_EQ(grid->Log, std::vector<std::string>{});
  bar->SetVisibleMode(sbNeverShowVd);
  bar->SetSize(20);
  EXPECT_EQ(grid->Log, (std::vector<std::string>{"UpdateBoundaries", "UpdateBoundaries"}));
}

TEST_F(GridScrollBarTest, TheBarsGetTheAxesPositionRangeAndPage) {
  TProbeGridVd* grid = MakeGrid(300, 120);
  grid->SetColCount(10);
  grid->SetRowCount(20);
  grid->SetLeftPos(40);
  grid->SetTopPos(60);
  TGridAxisDataVd* h = grid->HorzAxis();
  TGridAxisDataVd* v = grid->VertAxis();
  const auto params = [](TGridScrollBarPanelControlVd* Panel) {
    ui::TScrollBar* bar = Panel->ScrollBar();
    return std::vector<int>{bar->Position(), bar->Min(), bar->Max(), bar->PageSize()};
  };
  // The maximum is the last pixel, not the length: nine scrolling columns of 50 make 450, hence
  // 449, and nineteen rows of 20 make 380, hence 379.
  EXPECT_EQ(params(grid->HorzScrollBarPanelControl()), (std::vector<int>{40, 0, 449, h->RolClientLen()}));
  EXPECT_EQ(params(grid->VertScrollBarPanelControl()), (std::vector<int>{60, 0, 379, v->RolClientLen()}));
  EXPECT_EQ(h->RolClientLen(), 300 - 50 - 17);
  grid->SetBiDiMode(ui::bdRightToLeft);
  grid->UpdateScrollBars();
  // Right to left the page is added to the horizontal position, 40 + 233 = 273. Range and page
  // stay the same, and so does the vertical bar.
  EXPECT_EQ(params(grid->HorzScrollBarPanelControl()), (std::vector<int>{40 + 233, 0, 449, 233}));
  EXPECT_EQ(params(grid->VertScrollBarPanelControl())[0], 60);
}

TEST_F(GridScrollBarTest, SnappingRaisesTheLimitToACellStartWhileAPixelExactEndStays) {
  TProbeGridVd* grid = MakeGrid(300, 130);
  grid->HorzScrollBar()->SetVisibleMode(sbNeverShowVd);
  grid->SetRowCount(11);
  for (rtl::Integer row = 1; row <= 10; ++row) grid->SetRowHeights(row, 30);
  TGridAxisDataVd* v = grid->VertAxis();
  ASSERT_EQ(v->RolClientLen(), 110);
  rtl::Int64 horzMax = grid->HorzAxis()->RolLen();
  rtl::Int64 vertMax = v->RolLen();
  // The lengths go in and the limits come out through the same variables, so vertMax is loaded
  // again before the second call. Ten rows of 30 less the room of 110 give 190, which lies inside
  // the row from 180 to 210; snapping moves the limit up to 210.
  grid->CalcMaxScrollPositions(horzMax, vertMax, false, true);
  EXPECT_EQ(vertMax, 210);
  vertMax = v->RolLen();
  grid->CalcMaxScrollPositions(horzMax, vertMax, false, false);
  EXPECT_EQ(vertMax, 190);

  // Row 10 starts at 270, beyond the end, so the grid stops at the pixel-exact 190. The update
  // that follows must not push it on to 210.
  grid->SafeSetTopRow(10);
  EXPECT_EQ(grid->VertRolStartVisPos(), 190);
  grid->UpdateBoundaries();
  EXPECT_EQ(grid->VertRolStartVisPos(), 190);
  // Past both limits, the position is cut back by UpdateBoundaries: to the snapped 210 when
  // scrolling by cells, to 190 with smooth steps.
  grid->SetVertRolStartVisPos(280);
  grid->UpdateBoundaries();
  EXPECT_EQ(grid->VertRolStartVisPos(), 210);
  grid->VertScrollBar()->SetSmoothStep(true);
  grid->SetVertRolStartVisPos(280);
  grid->UpdateBoundaries();
  EXPECT_EQ(grid->VertRolStartVisPos(), 190);
}

}  // namespace
