// The search panel's settings: when the panel shows, what it keeps stored, the searches it
// asks the grid for, the found column, and its activation inside and outside the grid.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/parts/row_panel.h"
#include "grids/dbgrid/search/grid_search_panel.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/rtl/published.h"
#include "platform/rtl/utf.h"
#include "tests/grids/dbgrid/option_switch.h"
#include "tests/grids/dbgrid/text_grid_fixture.h"

namespace {

using namespace vd;
using rtl::String;

class SearchPanelTest : public vd_test::TTextGridTest {
 protected:
  // Members are destroyed after this body and before the base fixture, so a grid left for the base
  // to free would outlive Centre, which it was built with. Freeing it here keeps the order grid
  // first, centre second.
  ~SearchPanelTest() override {
    // The grid lets go of its centre before it goes.
    rtl::Free(Grid);
    // The base fixture's destructor still runs after this and must not find a pointer to the freed
    // grid.
    Grid = nullptr;
  }
  // Each test calls this before it touches Panel() or Grid. It hands over the fixture's own
  // centre, which is how RecordSearches gets to see the grid's searches.
  void Build(int Columns, const std::vector<std::vector<String>>& Rows) { BuildTextGrid(Columns, Rows, Centre.get()); }
  [[nodiscard]] TDBGridSearchPanelVd* Panel() const { return Grid->SearchPanel(); }
  // Record counts from 0: GoTo(2) goes to the first record and moves two on, to the third.
  // Starting from First makes the result independent of where the last search stopped.
  void GoTo(int Record) {
    DataSet->First();
    DataSet->MoveBy(Record);
  }

  // What one search asked of the centre.
  struct TSearchCall {
    TCustomDBGridVd* Grid = nullptr;
    String FieldName;
    String Text;
    TLocateTextOptionsVd Options;
    TLocateTextDirectionVd Direction = ltdAllVd;
    TLocateTextMatchingVd Matching = ltmFromBegingVd;
    TLocateTextTreeFindRangeVd TreeFindRange = lttInCurrentNodeVd;
    // The 99 is none of the time-outs the cases expect, which are 0 and 250.
    rtl::Cardinal TimeOut = 99;
    bool HasCheck = false;
  };
  // Calls grows with each search until a test clears it. The handler captures the fixture, which
  // owns both the centre and the list, so neither outlives what the handler writes to.
  void RecordSearches() {
    Centre->SetOnLocateText([this](rtl::TObject* Sender, const String& FieldName, const String& Text,
                                   TLocateTextOptionsVd Options, TLocateTextDirectionVd Direction,
                                   TLocateTextMatchingVd Matching, TLocateTextTreeFindRangeVd TreeFindRange,
                                   rtl::Cardinal TimeOut, const TCheckColumnValueAcceptEventVd& Check) {
      // A sender that is not a grid becomes null here and then fails the comparison with Grid. Of
      // the check event only its presence is kept, since the tests ask whether one was passed, not
      // what it does.
      Calls.push_back({dynamic_cast<TCustomDBGridVd*>(Sender), FieldName, Text, Options, Direction, Matching,
                       TreeFindRange, TimeOut, static_cast<bool>(Check)});
      return false;
    });
  }

  rtl::Owned<TDBGridVdCenter> Centre{rtl::Create<TDBGridVdCenter>()};
  std::vector<TSearchCall> Calls;
};

TEST_F(SearchPanelTest, ThePanelShowsWhenEnabledOrGivenATextAndHidesOnlyWhenItsSettingsSaySo) {
  using TPanelStep = std::function<void(TDBGridSearchPanelVd*)>;
  // The steps take the panel as an argument because the table below is filled before Build has
  // made a grid to take it from.
  const TPanelStep enable = [](TDBGridSearchPanelVd* P) { P->SetEnabled(true); };
  const TPanelStep disable = [](TDBGridSearchPanelVd* P) { P->SetEnabled(false); };
  const TPanelStep notPersistent = [](TDBGridSearchPanelVd* P) { P->SetPersistentShowing(false); };
  const TPanelStep persistent = [](TDBGridSearchPanelVd* P) { P->SetPersistentShowing(true); };
  const TPanelStep text = [](TDBGridSearchPanelVd* P) { P->SetSearchingText(u"ab"); };
  const TPanelStep noText = [](TDBGridSearchPanelVd* P) { P->SetSearchingText(u""); };
  // The order within Steps matters. Take notPersistent, enable, text, noText: enabling alone
  // leaves the panel hidden, the text shows it, and clearing the text leaves it shown, so true is
  // expected. Turning persistent showing off after enabling hides the panel, unless a text is set
  // by then.
  const struct {
    const char* Situation;
    std::vector<TPanelStep> Steps;
    bool Visible;
  } cases[] = {
      {"a new panel", {}, false},
      {"enabled: persistent showing shows it", {enable}, true},
      {"enabled without persistent showing", {notPersistent, enable}, false},
      {"a text shows it", {notPersistent, enable, text}, true},
      {"clearing the text does not hide it", {notPersistent, enable, text, noText}, true},
      {"disabled", {enable, disable}, false},
      {"persistent showing off while inactive hides it", {enable, notPersistent}, false},
      {"persistent showing on while enabled shows it", {notPersistent, enable, persistent}, true},
      {"persistent showing off keeps a panel with a text", {enable, text, notPersistent}, true},
  };
  Build(1, {{u"a"}});
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Situation);
    // The panel as the grid makes it.
    Panel()->SetEnabled(false);
    Panel()->SetSearchingText(u"");
    Panel()->SetPersistentShowing(true);
    Panel()->SetVisible(false);
    for (const TPanelStep& step : c.Steps) step(Panel());
    EXPECT_EQ(Panel()->Visible(), c.Visible);
  }
}

TEST_F(SearchPanelTest, TheFindEditorTakesTheTextAndTheGridKeepsTheWindowsHeightFreeOnlyAtItsTop) {
  Build(1, {{u"a"}});
  TSearchPanelTextEditVd* editor = Grid->SearchPanelControl()->FindEditor();
  ASSERT_NE(editor, nullptr);
  Panel()->SetSearchingText(u"ab");
  EXPECT_EQ(editor->Text(), u"ab");
  EXPECT_FALSE(editor->IsEmptyState());
  Panel()->SetSearchingText(u"");
  EXPECT_TRUE(editor->IsEmptyState());
  // Outside the grid the window is not the panel's editor.
  Panel()->SetLocation(splExternal);
  Panel()->SetSearchingText(u"cd");
  EXPECT_EQ(editor->Text(), u"");
  Panel()->StoreSearchingText(u"ef");
  EXPECT_EQ(Panel()->SearchingText(), u"ef");

  Panel()->SetLocation(splGridTopVd);
  Panel()->SetEnabled(true);
  // Room is kept only for a shown panel, so the sizes below mean something only once this holds.
  ASSERT_TRUE(Panel()->Visible());
  Grid->SearchPanelControl()->SetHeight(24);
  // Compared with the height the window really has after the call, not with the 24 asked for.
  EXPECT_EQ(Panel()->InGridVertCaptureSize(), Grid->SearchPanelControl()->Height());
  EXPECT_GT(Panel()->InGridVertCaptureSize(), 0);
  Panel()->SetLocation(splHorzScrollBarExtraPanelVd);
  EXPECT_EQ(Panel()->InGridVertCaptureSize(), 0);
  // Back at the top first, so that the 0 below comes from disabling the panel and not from its
  // location.
  Panel()->SetLocation(splGridTopVd);
  Panel()->SetEnabled(false);
  EXPECT_EQ(Panel()->InGridVertCaptureSize(), 0);
}

TEST_F(SearchPanelTest, TheShortCutIsStoredOnlyWhenItIsNotCtrlF) {
  Build(1, {{u"a"}});
  // Looked up by its published name, because whether a value is stored is answered by the
  // property's description and not by the panel's own methods.
  const rtl::TPropInfo* shortCut = rtl::GetPropInfo(Panel(), u"ShortCut");
  ASSERT_NE(shortCut, nullptr);
  EXPECT_EQ(Panel()->ShortCut(), ui::scCtrl | 'F');
  EXPECT_FALSE(shortCut->IsStored(Panel()));
  Panel()->SetShortCut(ui::scCtrl | 'G');
  EXPECT_TRUE(shortCut->IsStored(Panel()));
  // Setting the default again makes the property unstored again: the current value decides, not
  // whether it was ever written.
  Panel()->SetShortCut(ui::scCtrl | 'F');
  EXPECT_FALSE(shortCut->IsStored(Panel()));
}

TEST_F(SearchPanelTest, FindNextFindPrevAndRestartFindAskTheGridsSearchWithThePanelsOptions) {
  // These options are expected in both scopes; searching the entire grid adds only ltoAllFieldsVd,
  // which is why the second set starts as a copy.
  const TLocateTextOptionsVd common{ltoCaseInsensitiveVd, ltoIgnoteCurrentPosVd, ltoStopOnEscapeVd,
                                    ltoRestartAfterLastHitVd, ltoStopKeyMessageVd};
  TLocateTextOptionsVd everywhere = common;
  everywhere.Include(ltoAllFieldsVd);
  enum TFindCall { fcNext, fcPrev, fcRestart };
  // Only RestartFind is given a time-out, so the other calls expect 0. The matching follows the
  // text: "ab" is looked for in any part of a cell, while an empty text asks for a whole match.
  const struct {
    const char* Situation;
    TFindCall Call;
    TDBGridSearchPanelScopeVd Scope;
    const char16_t* Text;
    TLocateTextOptionsVd Options;
    TLocateTextDirectionVd Direction;
    TLocateTextMatchingVd Matching;
    rtl::Cardinal TimeOut;
  } cases[] = {
      {"next over the grid", fcNext, gssEntireGridVd, u"ab", everywhere, ltdDownVd, ltmAnyPartVd, 0},
      {"previous in the column", fcPrev, gssCurrentColumnVd, u"ab", common, ltdUpVd, ltmAnyPartVd, 0},
      {"restart with a time-out", fcRestart, gssEntireGridVd, u"ab", everywhere, ltdAllVd, ltmAnyPartVd, 250},
      {"next without a text matches whole", fcNext, gssCurrentColumnVd, u"", common, ltdDownVd, ltmWholeVd, 0},
  };
  Build(2, {{u"a", u"b"}});
  RecordSearches();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Situation);
    // Emptied for each case so that the count of one below belongs to this call alone.
    Calls.clear();
    Panel()->SetSearchScope(c.Scope);
    Panel()->SetSearchingText(c.Text);
    if (c.Call == fcNext)
      Panel()->FindNext();
    else if (c.Call == fcPrev)
      Panel()->FindPrev();
    else
      Panel()->RestartFind(c.TimeOut);
    ASSERT_EQ(Calls.size(), 1u);
    const TSearchCall& call = Calls[0];
    EXPECT_EQ(call.Grid, Grid);
    // The field name stays empty even under the current-column scope; there the narrower search
    // shows in the missing ltoAllFieldsVd.
    EXPECT_EQ(call.FieldName, u"");
    EXPECT_EQ(call.Text, c.Text);
    EXPECT_EQ(call.Options, c.Options);
    EXPECT_EQ(call.Direction, c.Direction);
    EXPECT_EQ(call.Matching, c.Matching);
    EXPECT_EQ(call.TreeFindRange, lttInAllNodesVd);
    EXPECT_EQ(call.TimeOut, c.TimeOut);
    EXPECT_TRUE(call.HasCheck) << "the grid's cell test decides";
  }
}

TEST_F(SearchPanelTest, TheGridsCellTestDecidesTheSearchAnEmptyTextAcceptingEveryCell) {
  // Records and columns count from 0. The lower-case "ab" is at record 2, column 1, and "AB"
  // follows it at record 3, column 0; "xa" and "b" hold only one letter of the text each.
  Build(2, {{u"xa", u"b"}, {u"c", u"d"}, {u"e", u"ab"}, {u"AB", u"f"}});
  // Starts as false, so a true afterwards must have been set by the grid's test. No search text
  // has been set yet.
  bool accept = false;
  Grid->DefaultCheckCellHitSearchPanelData(Grid->Columns()->Columns(1), accept);
  EXPECT_TRUE(accept);
  // Every cell is a hit: the next cell in the search order.
  GoTo(1);
  // The record stays at 1 and the column becomes 1: the search goes across a record before it
  // moves down to the next.
  EXPECT_TRUE(Panel()->FindNext());
  EXPECT_EQ(Current(), 1);
  EXPECT_EQ(Grid->SelectedIndex(), 1);

  // The panel's switches match, not the search's options: case-sensitive "ab" skips "AB".
  Panel()->SetCaseSensitive(true);
  Panel()->SetSearchingText(u"ab");
  GoTo(0);
  Grid->SetSelectedIndex(0);
  // From record 0, column 0 the search passes "b", "c", "d" and "e" and stops at "ab" in record 2,
  // column 1.
  EXPECT_TRUE(Panel()->FindNext());
  EXPECT_EQ(Current(), 2);
  EXPECT_EQ(Grid->SelectedIndex(), 1);
  Panel()->SetCaseSensitive(false);
  // The next cell after that hit is "AB" at record 3, column 0, which matches now that case is
  // ignored.
  EXPECT_TRUE(Panel()->FindNext());
  EXPECT_EQ(Current(), 3);
  EXPECT_EQ(Grid->SelectedIndex(), 0);
  // Under the current-column scope a hit in another column is no hit.
  Panel()->SetSearchScope(gssCurrentColumnVd);
  // Column 1 holds "b", "d", "ab" and "f" from the top, so a search from record 0 stops at record
  // 2.
  Grid->SetSelectedIndex(1);
  GoTo(0);
  EXPECT_TRUE(Panel()->FindNext());
  EXPECT_EQ(Current(), 2);
  // An event of the panel replaces the default test.
  int asked = 0;
  Panel()->SetOnCheckCellHitSearch([&](TCustomDBGridVd* G, TColumnVd*, bool& Accept) {
    EXPECT_EQ(G, Grid);
    ++asked;
    // Refusing each cell makes the search fail although "ab" is in the grid, and the counter shows
    // that the event was really asked.
    Accept = false;
  });
  EXPECT_FALSE(Panel()->FindNext());
  EXPECT_GT(asked, 0);
}

TEST_F(SearchPanelTest, AFoundColumnUnderRowSelectScrollsIntoViewAndLeavesTheSelectedColumn) {
  std::vector<String> row;
  // Twelve columns, t0 to t11, put the last one far enough to the right that the grid has to
  // scroll to show it.
  for (int c = 0; c < 12; ++c) row.push_back(rtl::Utf8ToString("t" + std::to_string(c)));
  Build(12, {row, row});
  for (bool rowSelect : {true, false}) {
    SCOPED_TRACE(rowSelect ? "row select" : "cell select");
    vd_test::SetOption(Grid, dgRowSelect, rowSelect);
    Grid->SetSelectedIndex(0);
    // Scrolls back to the first column that is not fixed, undoing the scroll of the pass before;
    // otherwise column 11 could already be in view and LeftCol would not grow.
    Grid->SetLeftCol(Grid->FixedColCount());
    const rtl::Integer leftCol = Grid->LeftCol();
    // The first pass leaves the found column at 11, so it goes to 0 first and setting 11 is a real
    // change in both passes.
    Panel()->SetFoundColumnIndex(0);
    Panel()->SetFoundColumnIndex(11);
    EXPECT_EQ(Panel()->FoundColumnIndex(), 11);
    EXPECT_GT(Grid->LeftCol(), leftCol) << "the found column comes into view";
    // With row select the selection stays at 0 and only the view moves; with cell select the
    // selected column follows to 11.
    EXPECT_EQ(Grid->SelectedIndex(), rowSelect ? 0 : 11);
  }
}

TEST_F(SearchPanelTest, InsideTheGridActiveIsTheSearchEditorModeOutsideItThePanelsOwnFlag) {
  Build(2, {{u"a", u"b"}});
  // With persistent showing off, the panel's visibility depends on its being active or having a
  // text, which is what the steps below switch.
  Panel()->SetPersistentShowing(false);
  // Column 1 and not 0, so the found column below cannot match merely by being the first.
  Grid->SetSelectedIndex(1);
  Panel()->SetActive(true);
  EXPECT_TRUE(Grid->SearchEditorMode());
  EXPECT_TRUE(Panel()->Active());
  EXPECT_TRUE(Panel()->Visible()) << "activating shows the panel";
  EXPECT_EQ(Panel()->FoundColumnIndex(), 1) << "the search starts at the selected column";
  Panel()->SetActive(false);
  EXPECT_FALSE(Grid->SearchEditorMode());
  EXPECT_FALSE(Panel()->Active());
  EXPECT_FALSE(Panel()->Visible()) << "without a text or persistent showing";
  // A text keeps the panel shown after the editing.
  Grid->SetSearchEditorMode(true);
  EXPECT_TRUE(Panel()->Active());
  // The text has to be there before the editor mode ends, since leaving the mode is when the panel
  // is hidden for want of one.
  Panel()->SetSearchingText(u"x");
  Grid->SetSearchEditorMode(false);
  EXPECT_TRUE(Panel()->Visible());

  // The location changes before the activation, because it decides whether SetActive switches the
  // grid's editor mode or the panel's own flag.
  Panel()->SetLocation(splExternal);
  Panel()->SetSearchingText(u"");
  Panel()->SetActive(true);
  EXPECT_TRUE(Panel()->Active());
  EXPECT_FALSE(Grid->SearchEditorMode());
  Panel()->SetActive(false);
  EXPECT_FALSE(Panel()->Active());
}

TEST_F(SearchPanelTest, TheHighlightColours) {
  // The colours are read from a newly built panel on which none has been set, so these are the
  // defaults.
  Build(1, {{u"a"}});
  EXPECT_EQ(Panel()->GetHighlightColor(), gfx::RGB(255, 255, 150));
  EXPECT_EQ(Panel()->GetCurrentCellHighlightColor(), static_cast<gfx::TColor>(0x005796FD));
}

}  // namespace
