/*
 * Checks the panel that holds a scroll bar and, at its start, the navigator strip: which ranges
 * enable the bar, how the two share the width, and how changes of the grid travel through the
 * panel to the strip. The tests use the fixture's shown grid and call the panel's methods
 * directly. After a change of direction, visibility or bounds they call Resize before reading
 * positions.
 */
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/scrollbars/scroll_bar_panel.h"

#include <gtest/gtest.h>

#include "grids/dbgrid/dbgrid_res.h"
#include "grids/dbgrid/scrollbars/navigator.h"
#include "grids/dbgrid/data/selected_rows.h"
#include "grids/dbgrid/search/search_panel.h"
#include "tests/grids/dbgrid/scrollbars/navigator_fixture.h"

namespace {

using namespace vd;
using vd_test::TNavigatorTest;

class ScrollBarPanelTest : public TNavigatorTest {};

TEST_F(ScrollBarPanelTest, SetParamsDisablesAnEmptyOrTooSmallRangeAndEnablesTheRest) {
  struct Case {
    int Position, Min, Max, Page;
    bool Enabled;
  } const cases[] = {
      {0, 0, 9, 10, false},  // the page does not fit the range
      {0, 5, 5, 1, false},   // an empty range
      {3, 0, 99, 10, true},
  };
  ui::TScrollBar* bar = Panel->ScrollBar();
  for (const Case& c : cases) {
    // The range includes both ends: 0 to 9 is ten positions, which a page of 10 covers, while 0 to
    // 99 leaves something to scroll. The checks after the loop read the values of the last case,
    // so the enabled one has to stay last.
    Panel->SetParams(c.Position, c.Min, c.Max, c.Page);
    EXPECT_EQ(bar->Enabled(), c.Enabled) << c.Max;
  }
  EXPECT_EQ(bar->PageSize(), 10);
  EXPECT_EQ(bar->Position(), 3);
  EXPECT_EQ(bar->Max(), 99);
}

TEST_F(ScrollBarPanelTest, TheGridsPanelsCarryANavigatorThatOnlyTheHorizontalOneShows) {
  auto* vert = dynamic_cast<TDBGridVdScrollBarPanelControl*>(Grid->VertScrollBarPanelControl());
  ASSERT_NE(vert, nullptr);
  ASSERT_NE(vert->ExtraPanel(), nullptr);
  EXPECT_FALSE(vert->ExtraPanel()->Visible());
  // The images come from the shared resources, the classic lists outside a style.
  EXPECT_EQ(Nav->Images(), DBGridVdRes()->IMList10Bmp());
  EXPECT_EQ(Nav->DisabledImages(), DBGridVdRes()->IMList10DBmp());
  EXPECT_TRUE(Nav->Flat());

  // A new panel shows its navigator only when horizontal.
  for (ui::TScrollBarKind kind : {ui::sbHorizontal, ui::sbVertical}) {
    auto* panel = rtl::Create<TDBGridVdScrollBarPanelControl>(Owner, kind);
    EXPECT_EQ(panel->ExtraPanel()->Visible(), kind == ui::sbHorizontal);
    EXPECT_EQ(panel->ExtraPanel()->Owner(), panel);
    EXPECT_EQ(panel->ExtraPanel()->Parent(), panel);
  }
}

TEST_F(ScrollBarPanelTest, TheNavigatorTakesTheStartOfTheBarEachWayRound) {
  const int navWidth = Nav->Width();
  const int width = Panel->ClientWidth();
  ASSERT_GT(navWidth, 0);
  ASSERT_GT(width, navWidth);
  ui::TScrollBar* bar = Panel->ScrollBar();
  EXPECT_EQ(Nav->BoundsRect(), (gfx::TRect{0, 0, navWidth, Panel->Height()}));
  EXPECT_EQ(bar->Left(), navWidth);
  EXPECT_EQ(bar->Left() + bar->Width(), width);

  Panel->SetBiDiMode(ui::bdRightToLeft);
  Panel->Resize();
  // Right to left, the strip keeps its width and moves to the right edge, and the bar starts at 0.
  EXPECT_EQ(bar->Left(), 0);
  EXPECT_EQ(bar->Width(), width - navWidth);
  EXPECT_EQ(Nav->Left(), width - navWidth);
  EXPECT_EQ(Nav->Width(), navWidth);

  // A hidden navigator leaves the bar the whole width.
  Panel->SetBiDiMode(ui::bdLeftToRight);
  Nav->SetVisible(false);
  Panel->Resize();
  EXPECT_EQ(bar->Left(), 0);
  EXPECT_EQ(bar->Width(), width);
}

TEST_F(ScrollBarPanelTest, TheNavigatorNeverTakesMoreThanTheBarLeavesIt) {
  gfx::SetSystemMetric(gfx::SM_CYHSCROLL, 17);
  Panel->SetBounds(0, 180, 200, 20);
  Panel->Resize();
  // 166 is the panel's 200 less twice the 17 set as the system metric. The strip would like more,
  // so its width is cut to that limit. The fixture's destructor resets the metric.
  EXPECT_EQ(Panel->MaxSizeForExtraPanel(), 166);
  EXPECT_GT(Nav->OptimalWidth(), 166);
  EXPECT_EQ(Nav->Width(), 166);
}

TEST_F(ScrollBarPanelTest, SelectionAndDatasetChangesReachTheNavigator) {
  const int before = Nav->RecordsInfoPanel()->Width();
  for (int recNo : {2, 3, 4}) {
    Data->SetRecNo(recNo);
    Grid->SelectedRows()->SetCurrentRowSelected(true);
  }
  Panel->GridSelectionChanged();
  EXPECT_GT(Nav->RecordsInfoPanel()->Width(), before);
  EXPECT_EQ(Panel->ScrollBar()->Left(), Nav->Width());

  EXPECT_TRUE(Nav->NavButtons(nbInsertVd)->Enabled());
  Grid->SetReadOnly(true);
  // Passes the change on to the strip, which then takes the grid's read-only state into its
  // buttons.
  Panel->DataSetChanged();
  EXPECT_FALSE(Nav->NavButtons(nbInsertVd)->Enabled());
}

}  // namespace
