/*
 * Checks the grid's own scroll-bar objects and the settings of the extra panel inside the
 * horizontal one. Showing that panel brings the bar into view, takes its height from the data area
 * and binds the navigator strip to the grid's source; hiding it undoes this. Most tests use a
 * bound grid that counts its boundary updates, where the panel starts hidden. The last two use the
 * navigator fixture, where it is already shown.
 */
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/scrollbars/scroll_bars.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/scrollbars/navigator.h"
#include "grids/dbgrid/scrollbars/scroll_bar_panel.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/gfx/metrics.h"
#include "platform/rtl/exceptions.h"
#include "tests/grids/dbgrid/bound_grid_fixture.h"
#include "tests/grids/dbgrid/scrollbars/navigator_fixture.h"

namespace {

using namespace vd;

// Counts the grid's boundary recomputations.
class TCountingGrid : public TCustomDBGridVd {
  RTL_CLASS(TCountingGrid, TCustomDBGridVd)
 public:
  explicit TCountingGrid(rtl::TComponent* AOwner) : TCustomDBGridVd(AOwner) {}
  // Counts the call and then does the inherited work, so the layout stays that of a real grid.
  void UpdateBoundaries() override {
    ++BoundaryUpdates;
    TCustomDBGridVd::UpdateBoundaries();
  }
  int BoundaryUpdates = 0;
};

class ScrollBarsTest : public vd_test::TBoundGridTest<TCountingGrid> {
 protected:
  // A test here overrides a system metric, which is global and would otherwise reach the tests
  // that follow.
  ~ScrollBarsTest() override { gfx::ResetSystemMetrics(); }
  [[nodiscard]] TDBGridVdNavigatorPanel* Nav() const { return Grid->HorzScrollBarPanelControl()->ExtraPanel(); }
};

TEST_F(ScrollBarsTest, TheGridsBarsAreItsOwnAndTheExtraPanelStartsHidden) {
  THorzDBGridVdScrollBar* horz = Grid->HorzScrollBar();
  TVertDBGridVdScrollBar* vert = Grid->VertScrollBar();
  // The cast to the base class reaches the base's accessor of the same name, and the dynamic cast
  // shows that the object behind it has the data grid's own type.
  ASSERT_NE(dynamic_cast<THorzDBGridVdScrollBar*>(static_cast<TCustomGridVd*>(Grid)->HorzScrollBar()), nullptr);
  ASSERT_NE(dynamic_cast<TVertDBGridVdScrollBar*>(static_cast<TCustomGridVd*>(Grid)->VertScrollBar()), nullptr);
  EXPECT_TRUE(horz->SmoothStep());
  EXPECT_FALSE(vert->SmoothStep());
  EXPECT_TRUE(vert->SystemScrollBar());
  EXPECT_EQ(horz->ExtraPanel()->Grid(), Grid);
  EXPECT_FALSE(horz->ExtraPanel()->Visible());
  EXPECT_FALSE(horz->ScrollBarPanel());
  EXPECT_FALSE(Nav()->Visible());
  EXPECT_EQ(Nav()->DataSource(), nullptr);
  // What the panel shows is the strip's own: everything at first.
  EXPECT_EQ(horz->ExtraPanel()->NavigatorButtons(), AllNavButtonsVd);
  EXPECT_EQ(horz->ExtraPanel()->VisibleItems(), AllGridSBItemsVd);
  // Height and Width are the bars' sizes.
  horz->SetHeight(12);
  vert->SetWidth(9);
  EXPECT_EQ(horz->Size(), 12);
  EXPECT_EQ(vert->Size(), 9);
}

TEST_F(ScrollBarsTest, TheExtraPanelKeepsTheHorizontalBarEvenWhenItIsNeverShown) {
  THorzDBGridVdScrollBar* horz = Grid->HorzScrollBar();
  horz->SetVisibleMode(sbNeverShowVd);
  EXPECT_FALSE(horz->IsScrollBarShowing());
  EXPECT_EQ(Grid->HorzScrollBarPanelControl()->Height(), 0);

  horz->ExtraPanel()->SetVisible(true);
  // The mode is still sbNeverShowVd, so the extra panel alone brings the bar back. Hiding the
  // panel below lets the mode count again and the height returns to 0.
  EXPECT_TRUE(horz->IsScrollBarShowing());
  EXPECT_TRUE(horz->ScrollBarPanel());
  EXPECT_EQ(Grid->HorzScrollBarPanelControl()->Height(), horz->ActualSize());
  EXPECT_GT(horz->ActualSize(), 0);
  // The data area ends where the bar begins.
  EXPECT_EQ(Grid->VertAxis()->GridClientStop(), Grid->ClientHeight() - horz->ActualSize());

  horz->ExtraPanel()->SetVisible(false);
  EXPECT_FALSE(horz->IsScrollBarShowing());
  EXPECT_EQ(Grid->HorzScrollBarPanelControl()->Height(), 0);
}

TEST_F(ScrollBarsTest, TheBarBoxIsTheThinnerVerticalBarUnlessTheExtraPanelKeepsTheSystemHeight) {
  gfx::SetSystemMetric(gfx::SM_CYHSCROLL, 17);
  struct Case {
    const char* Name;
    bool ExtraPanel;
    int HorzHeight, VertWidth;
    bool KeepMaxSize;
    int Box;
  } const cases[] = {
      {"a thinner vertical bar", false, 10, 8, false, 8},
      {"a wider vertical bar", false, 10, 12, false, 10},
      {"a default vertical bar", false, 30, 0, false, 30},
      {"the extra panel, a default vertical bar", true, 30, 0, true, 17},
      {"the extra panel, a thin bar of its own", true, 10, 0, true, 10},
      {"the extra panel, a thinner vertical bar", true, 30, 8, false, 8},
  };
  THorzDBGridVdScrollBar* horz = Grid->HorzScrollBar();
  // Both bars have to show, because the corner checked below lies where they meet.
  horz->SetVisibleMode(sbAlwaysShowVd);
  Grid->VertScrollBar()->SetVisibleMode(sbAlwaysShowVd);
  // The box takes the smaller height: 10 against a vertical bar of 8 gives 8, and against 12 gives
  // 10. A width of 0 stands for the default and sets no limit by itself, so 30 stays 30. With the
  // extra panel shown the system's 17 is the limit instead: 30 becomes 17 and 10 stays 10. An
  // explicit width of 8 turns that rule off and gives 8.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    horz->ExtraPanel()->SetVisible(c.ExtraPanel);
    horz->SetHeight(c.HorzHeight);
    Grid->VertScrollBar()->SetWidth(c.VertWidth);
    EXPECT_EQ(horz->IsKeepMaxSizeInDefault(), c.KeepMaxSize);
    EXPECT_EQ(horz->ActualScrollBarBoxSize(), c.Box);
    // The corner under the vertical bar takes the box's height.
    EXPECT_EQ(Grid->CornerScrollBarPanelControl()->Height(), c.Box);
  }
}

TEST_F(ScrollBarsTest, OnlyANewExtraPanelSwitchRecomputesTheBoundaries) {
  TDBGridVdScrollBarPanel* extra = Grid->HorzScrollBar()->ExtraPanel();
  // Cleared after the set-up, which may have updated the boundaries itself. The panel starts
  // hidden, so the first call sets the value it already has.
  Grid->BoundaryUpdates = 0;
  extra->SetVisible(false);
  EXPECT_EQ(Grid->BoundaryUpdates, 0);
  extra->SetVisible(true);
  EXPECT_GT(Grid->BoundaryUpdates, 0);
  Grid->BoundaryUpdates = 0;
  extra->SetVisible(true);
  EXPECT_EQ(Grid->BoundaryUpdates, 0);
}

TEST_F(ScrollBarsTest, TheExtraPanelsSettingsReachTheNavigatorStrip) {
  TDBGridVdScrollBarPanel* extra = Grid->HorzScrollBar()->ExtraPanel();
  extra->SetVisible(true);
  EXPECT_TRUE(Nav()->Visible());
  EXPECT_EQ(Nav()->DataSource(), Grid->DataSource());
  // The strip follows the grid's source.
  db::TDataSource* source = Grid->DataSource();
  // The grid's source is taken away and given back while the panel is shown, and the strip has to
  // follow both times.
  Grid->SetDataSource(nullptr);
  EXPECT_EQ(Nav()->DataSource(), nullptr);
  Grid->SetDataSource(source);
  EXPECT_EQ(Nav()->DataSource(), source);

  const TNavButtonSetVd buttons{nbFirstVd, nbNextVd};
  extra->SetNavigatorButtons(buttons);
  extra->SetVisibleItems({gsbiNavigator});
  EXPECT_EQ(Nav()->VisibleButtons(), buttons);
  EXPECT_EQ(Nav()->VisibleItems(), TGridSBItemsVd{gsbiNavigator});
  EXPECT_TRUE(Nav()->NavButtons(nbNextVd)->Visible());
  EXPECT_FALSE(Nav()->NavButtons(nbPriorVd)->Visible());
  EXPECT_FALSE(Nav()->RecordsInfoPanel()->Visible());
  // Read back from where they live.
  Nav()->SetVisibleButtons({nbLastVd});
  EXPECT_EQ(extra->NavigatorButtons(), TNavButtonSetVd{nbLastVd});

  // Another grid's extra panel gives all three settings.
  auto* other = Make<TCustomDBGridVd>(0, 160, 200, 100);
  other->HorzScrollBar()->ExtraPanel()->SetNavigatorButtons({nbPostVd, nbCancelVd});
  other->HorzScrollBar()->ExtraPanel()->SetVisibleItems({gsbiRecordsInfoVd});
  // Copies the settings and not the object: extra still points to this grid's own panel. It turns
  // invisible because the other grid's panel was not shown.
  Grid->HorzScrollBar()->SetExtraPanel(other->HorzScrollBar()->ExtraPanel());
  EXPECT_FALSE(extra->Visible());
  EXPECT_EQ(Nav()->VisibleButtons(), (TNavButtonSetVd{nbPostVd, nbCancelVd}));
  EXPECT_EQ(Nav()->VisibleItems(), TGridSBItemsVd{gsbiRecordsInfoVd});
  // A scroll bar is not an extra panel, so the assignment is refused with an exception.
  EXPECT_THROW(extra->Assign(Grid->VertScrollBar()), rtl::EConvertError);

  // A hidden strip follows no dataset.
  EXPECT_FALSE(Nav()->Visible());
  EXPECT_EQ(Nav()->DataSource(), nullptr);
}

// --- The navigator asks the grid first.

class ScrollBarsNavigatorTest : public vd_test::TNavigatorTest {};

TEST_F(ScrollBarsNavigatorTest, AButtonAsksTheGridBeforeTheNavigatorActsAndProcessedStopsIt) {
  std::vector<std::string> calls;
  // The handler holds this by reference, so changing it between the clicks changes the grid's
  // answer.
  bool take = false;
  Grid->SetOnNavigatorPanelButtonClick([&](rtl::TObject* Sender, TNavigateBtnVd Button, bool& Processed) {
    EXPECT_EQ(Sender, Grid);
    calls.push_back("grid " + std::to_string(Button) + " at " + std::to_string(Data->RecNo()));
    Processed = take;
  });
  Nav->SetOnNavClick(
      [&](rtl::TObject*, TNavigateBtnVd) { calls.push_back("clicked at " + std::to_string(Data->RecNo())); });
  Data->First();

  Nav->NavButtons(nbNextVd)->Click();
  // The grid is asked while the record is still 1, and the click event comes after the move to 2.
  EXPECT_EQ(calls, (std::vector<std::string>{"grid 2 at 1", "clicked at 2"}));

  calls.clear();
  take = true;
  Nav->NavButtons(nbNextVd)->Click();
  // The grid took the button over, so the record stays at 2, but the click event still fires.
  EXPECT_EQ(calls, (std::vector<std::string>{"grid 2 at 2", "clicked at 2"}));
  EXPECT_EQ(Data->RecNo(), 2);
}

// Showing the panel takes the bar's height from the data area: fewer of the in-memory
// table's rows show, every record keeps its row, and the last one shown ends above the bar.
TEST_F(ScrollBarsNavigatorTest, TheShownRowsFollowTheExtraPanelInAShownGrid) {
  TDBGridVdScrollBarPanel* extra = Grid->HorzScrollBar()->ExtraPanel();
  // The fixture has already shown the panel, so this is the last full row with the bar in place.
  const int withPanel = Grid->LastFullVisibleRow();
  extra->SetVisible(false);
  // Handles the pending messages, so that the rows are read from the finished layout.
  H.Pump();
  EXPECT_GT(Grid->LastFullVisibleRow(), withPanel);
  // The row count covers the title rows and all 25 records whatever fits the view, so it is the
  // same with and without the bar.
  EXPECT_EQ(Grid->RowCount(), Grid->TopDataOffset() + 25);
  extra->SetVisible(true);
  H.Pump();
  EXPECT_EQ(Grid->LastFullVisibleRow(), withPanel);
  EXPECT_EQ(Grid->RowCount(), Grid->TopDataOffset() + 25);
  EXPECT_LE(Grid->CellRect(0, Grid->LastFullVisibleRow()).Bottom, Grid->HorzScrollBarPanelControl()->Top());
}

}  // namespace
