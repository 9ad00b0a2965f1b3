/*
 * Checks where the grid puts its search window as the panel's location and visibility change:
 * along the grid top, inside the horizontal scroll bar's extra panel, or nowhere when the panel is
 * hidden or external. The tests go through Place, which writes the settings and then asks for the
 * placement, and afterwards read the window's parent, bounds and visibility. A grid subclass
 * counts layout changes, so a test zeroes the counter just before the step it measures. The
 * expected top rectangle is worked out from the live grid and must therefore be read after the
 * placement.
 */
#include <gtest/gtest.h>

#include "components/base/language_consts.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/scrollbars/navigator.h"
#include "grids/dbgrid/scrollbars/scroll_bar_panel.h"
#include "grids/dbgrid/scrollbars/scroll_bars.h"
#include "grids/dbgrid/search/grid_search_panel.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/rtl/scope.h"
#include "tests/grids/dbgrid/bound_grid_fixture.h"

namespace {

using namespace vd;

// Counts the layout changes the placement asks for.
class TPlacingGrid : public TCustomDBGridVd {
  RTL_CLASS(TPlacingGrid, TCustomDBGridVd)
 public:
  explicit TPlacingGrid(rtl::TComponent* AOwner) : TCustomDBGridVd(AOwner) {}
  // The call is counted and then passed on, so the grid still lays itself out and the bounds the
  // tests read are real ones.
  void LayoutChanged() override {
    ++LayoutChanges;
    TCustomDBGridVd::LayoutChanged();
  }
  int LayoutChanges = 0;
};

class SearchPanelPlaceTest : public vd_test::TBoundGridTest<TPlacingGrid> {
 protected:
  SearchPanelPlaceTest() { Grid->HorzScrollBar()->ExtraPanel()->SetVisible(true); }

  [[nodiscard]] TDBGridSearchPanelControlVd* Control() const { return Grid->SearchPanelControl(); }
  [[nodiscard]] TDBGridVdNavigatorPanel* Nav() const { return Grid->HorzScrollBarPanelControl()->ExtraPanel(); }
  // The settings as the panel's writers leave them, and the placement they ask for.
  void Place(bool Visible, TSearchPanelLocationVd Location) {
    // Both settings are written before the final call, so that call places the window from the
    // finished pair and not from a new location with the old visibility.
    Grid->SearchPanel()->SetLocation(Location);
    Grid->SearchPanel()->SetVisible(Visible);
    Grid->UpdateSearchPanelPlacement();
  }
  // Left to right, the vertical scroll bar panel comes off the right edge; right to left, the left
  // edge moves in instead. With a client width of 300, an indent of 6 and a bar 16 wide, the first
  // spans 0 to 278; with a GridClientStop of 284 the second spans 16 to 294.
  [[nodiscard]] gfx::TRect TopBounds() const {
    const int right = Grid->ClientWidth() - Grid->OutBoundaryData()->RightIndent();
    if (Grid->UseRightToLeftAlignment())
      return {Grid->ClientWidth() - Grid->HorzAxis()->GridClientStop(), 0, right, Control()->CalcAutoHeight()};
    return {0, 0, right - Grid->VertScrollBarPanelControl()->Width(), Control()->CalcAutoHeight()};
  }
};

TEST_F(SearchPanelPlaceTest, AHiddenPanelLeavesTheWindowHiddenWithoutALayoutChange) {
  Grid->LayoutChanges = 0;
  Grid->UpdateSearchPanelPlacement();
  EXPECT_FALSE(Control()->Visible());
  EXPECT_EQ(Control()->BoundsRect(), gfx::TRect{});
  EXPECT_EQ(Control()->Parent(), Grid);
  EXPECT_EQ(Grid->LayoutChanges, 0);
}

TEST_F(SearchPanelPlaceTest, AtTheGridTopTheWindowSpansTheDataWidthEachWayRound) {
  // The indent is not zero, so a placement that ignored it would miss the expected right edge.
  Grid->OutBoundaryData()->SetRightIndent(6);
  Grid->VertScrollBar()->SetVisibleMode(sbAlwaysShowVd);
  for (ui::TBiDiMode mode : {ui::bdLeftToRight, ui::bdRightToLeft}) {
    SCOPED_TRACE(mode);
    Grid->SetBiDiMode(mode);
    Grid->LayoutChanges = 0;
    Place(true, splGridTopVd);
    EXPECT_EQ(Control()->Parent(), Grid);
    EXPECT_TRUE(Control()->Visible());
    EXPECT_EQ(Control()->Location(), splGridTopVd);
    EXPECT_FALSE(Control()->FindEditor()->MiniHeight());
    EXPECT_EQ(Control()->BoundsRect(), TopBounds());
    EXPECT_EQ(Control()->FindEditor()->Font()->Name(), Grid->Font()->Name());
    EXPECT_GT(Grid->LayoutChanges, 0);
    // Placed once, the window stays: a second placement changes nothing.
    Grid->LayoutChanges = 0;
    Grid->UpdateSearchPanelPlacement();
    EXPECT_EQ(Grid->LayoutChanges, 0);
    // Hiding the panel lets the next reading direction start from a hidden window too, so its
    // layout count again covers showing it.
    Place(false, splGridTopVd);
  }
}

// The top indent is worked out by the group panel's code from the panel's capture size.
TEST_F(SearchPanelPlaceTest, AtTheGridTopTheDataStartsUnderTheWindow) {
  Place(true, splGridTopVd);
  EXPECT_EQ(Grid->OutBoundaryData()->TopIndent(), Control()->Height());
  EXPECT_EQ(Grid->VertAxis()->GridClientStart(), Control()->Height());
  Place(true, splHorzScrollBarExtraPanelVd);
  EXPECT_EQ(Grid->OutBoundaryData()->TopIndent(), 0);
}

TEST_F(SearchPanelPlaceTest, TheExtraPanelHostsTheWindowAndTheGridTopTakesItBack) {
  // Measured before the window moves in; the strip must return to exactly this width both when the
  // window is hidden and when it leaves.
  const int navWidth = Nav()->Width();
  Place(true, splHorzScrollBarExtraPanelVd);
  EXPECT_EQ(Nav()->SearchPanelControl(), Control());
  EXPECT_EQ(Control()->Parent(), Nav());
  EXPECT_TRUE(Control()->Visible());
  EXPECT_TRUE(Control()->FindEditor()->MiniHeight());
  // The strip widens by the window and the bar starts after it.
  const int hosted = Control()->CalcAutoWidthForHeight(Control()->Height());
  EXPECT_GT(Nav()->Width(), navWidth);
  EXPECT_EQ(Grid->HorzScrollBarPanelControl()->ScrollBar()->Left(), Nav()->Width());
  EXPECT_EQ(Control()->Width(), hosted);

  // Hidden there, it gives the strip its room back.
  Place(false, splHorzScrollBarExtraPanelVd);
  EXPECT_FALSE(Control()->Visible());
  EXPECT_EQ(Nav()->Width(), navWidth);

  Place(true, splGridTopVd);
  EXPECT_EQ(Nav()->SearchPanelControl(), nullptr);
  EXPECT_EQ(Control()->Parent(), Grid);
  EXPECT_TRUE(Control()->Visible());
  EXPECT_EQ(Control()->BoundsRect(), TopBounds());
  EXPECT_EQ(Nav()->Width(), navWidth);
}

TEST_F(SearchPanelPlaceTest, AnExternalPanelHidesTheGridsWindow) {
  Place(true, splGridTopVd);
  // Without a window shown first, the checks below would pass on one that had never appeared.
  ASSERT_TRUE(Control()->Visible());
  Grid->LayoutChanges = 0;
  // Visible stays true here, so it is the external location alone that hides the window and
  // empties its bounds.
  Place(true, splExternal);
  EXPECT_FALSE(Control()->Visible());
  EXPECT_EQ(Control()->BoundsRect(), gfx::TRect{});
  EXPECT_EQ(Control()->Location(), splExternal);
  EXPECT_GT(Grid->LayoutChanges, 0);
}

TEST_F(SearchPanelPlaceTest, ALanguageChangeGivesTheWindowItsNewTexts) {
  TVoDidLanguageConsts* texts = VoDidLanguageConsts();
  const rtl::String prompt = texts->SearchPanelEditorPromptText();
  // The saved prompt goes back however the test is left, so later tests do not meet the changed
  // text.
  rtl::ScopeExit restore([&] { texts->SetSearchPanelEditorPromptText(prompt); });
  texts->SetSearchPanelEditorPromptText(u"Suchen...");
  Grid->LanguageChanged();
  EXPECT_EQ(Control()->FindEditor()->EmptyDataInfo()->Text(), u"Suchen...");
}

}  // namespace
