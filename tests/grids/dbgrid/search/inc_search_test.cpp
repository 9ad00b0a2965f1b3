// The incremental search: how typed text extends it and what text it keeps, the column it
// reads, its time-out on the virtual clock, what ends it, the next and previous hit, the
// grid's text search under the busy cursor, and the find dialog.

#include <gtest/gtest.h>

#include <functional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "grids/dbgrid/dbgrid_unit.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/parts/row_panel.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/fields.h"
#include "platform/db/memory_dataset.h"
#include "platform/rtl/utf.h"
#include "platform/ui/screen.h"
#include "platform/win/keys.h"
#include "tests/grids/dbgrid/option_switch.h"
#include "tests/grids/dbgrid/text_grid_fixture.h"
#include "tests/platform/ui/std_fixture.h"

namespace {

using namespace vd;
using rtl::String;
using rtl::Variant;

// The text grid with a centre of its own.
class IncSearchTest : public vd_test::TTextGridTest {
 protected:
  // The first row sets the number of columns, so the other rows should be as wide; with no rows at
  // all the grid still gets one column.
  void Build(const std::vector<std::vector<String>>& Rows) {
    BuildTextGrid(Rows.empty() ? 1 : static_cast<int>(Rows[0].size()), Rows, Centre.get());
  }
  // One column of texts.
  void Build(std::initializer_list<const char*> Texts) {
    // Each text becomes a row of one cell. The texts are UTF-8 and are converted here, so a
    // literal may hold characters beyond ASCII.
    std::vector<std::vector<String>> rows;
    for (const char* text : Texts) rows.push_back({rtl::Utf8ToString(text)});
    Build(rows);
  }
  // Centre is a member of this class, so it is destroyed right after this body and before the base
  // fixture's destructor runs. A grid still alive by then would outlive the centre it was built
  // with.
  ~IncSearchTest() override {
    // The grid lets go of its centre before it goes.
    rtl::Free(Grid);
    Grid = nullptr;
    // The procedure is a global that a test may have pointed at its fake dialog; left set, it
    // would carry over into the next test.
    FindDialogProcVd = nullptr;
  }

  // Record counts from 0, as Current() does. Moving the dataset ends a running search, so this has
  // to come before the typing, not between two characters.
  void GoTo(int Record) {
    DataSet->First();
    DataSet->MoveBy(Record);
  }
  // The whole text goes in as one extension, so it is taken or dropped as a unit: "02" is not
  // tried as "0" and then "2". TimeOut is in milliseconds.
  void Type(const char* Text, rtl::Integer TimeOut = 1500) {
    Grid->StartInplaceSearch(rtl::Utf8ToString(Text), TimeOut, ltdAllVd);
  }
  // Unlike Type, this goes through a real key press, which needs the grid to have the keyboard
  // focus first.
  void Backspace() {
    if (!Grid->Focused()) Grid->SetFocus();
    H.Press(win::VK_BACK);
  }
  [[nodiscard]] std::string SearchText() const { return rtl::StringToUtf8(Grid->InplaceSearch().Text); }
  // Counts the centre's searches and hands each to its own search.
  void CountSearches() {
    // The handler takes the place of the centre's search, so it must pass on the result of
    // DefaultLocateText; otherwise counting would change what is found. The count is not reset
    // here.
    Centre->SetOnLocateText([this](rtl::TObject* Sender, const String& FieldName, const String& Text,
                                   TLocateTextOptionsVd Options, TLocateTextDirectionVd Direction,
                                   TLocateTextMatchingVd Matching, TLocateTextTreeFindRangeVd TreeFindRange,
                                   rtl::Cardinal TimeOut, const TCheckColumnValueAcceptEventVd& Check) {
      ++Searches;
      return Centre->DefaultLocateText(static_cast<TCustomDBGridVd*>(Sender), FieldName, Text, Options, Direction,
                                       Matching, TreeFindRange, TimeOut, Check);
    });
  }

  rtl::Owned<TDBGridVdCenter> Centre{rtl::Create<TDBGridVdCenter>()};
  int Searches = 0;
};

// --- Extending the search.

TEST_F(IncSearchTest, TypedLettersFindTheFirstRecordTheyBeginAndTakeTheCellsOwnLetters) {
  struct Case {
    const char* Name;
    bool CaseInsensitive;
    std::vector<std::pair<const char*, int>> AfterEachChar;  // (text, record)
    std::string Text;
  };
  // With case ignored, "a" stops at Alpha (1) and the text becomes its "A"; "ab" then passes on to
  // ABC clinic (2) and becomes "AB". With case kept, both capitalised records are skipped and
  // abacus (3) matches each time.
  const Case cases[] = {
      {"case ignored", true, {{"A", 1}, {"AB", 2}}, "AB"},
      {"case kept", false, {{"a", 3}, {"ab", 3}}, "ab"},
  };
  Build({"zeta", "Alpha", "ABC clinic", "abacus"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // The previous case leaves its search running, and the next "a" would extend that text instead
    // of starting a new one.
    Grid->StopInplaceSearch();
    GoTo(0);
    Grid->Columns()->Columns(0)->SetCaseInsensitiveTextSearch(c.CaseInsensitive);
    // Entry i of AfterEachChar belongs to typed[i], and the loop runs over the former, so a case
    // may list no more than two steps.
    const char* typed[] = {"a", "b"};
    for (std::size_t i = 0; i < c.AfterEachChar.size(); ++i) {
      Type(typed[i]);
      EXPECT_EQ(SearchText(), c.AfterEachChar[i].first);
      EXPECT_EQ(Current(), c.AfterEachChar[i].second);
    }
    EXPECT_TRUE(Grid->InplaceSearch().Searching);
    EXPECT_EQ(SearchText(), c.Text);
  }
}

TEST_F(IncSearchTest, ACharacterThatMatchesNothingIsDroppedAndTheTimeOutStartsAgain) {
  Build({"zeta", "Alpha", "ABC clinic"});
  Type("a");
  Type("b");
  ASSERT_EQ(Current(), 2);
  H.Advance(1000);
  ASSERT_TRUE(Grid->InplaceSearch().Searching);
  // No cell begins with "ABx", so the text and the record stay as they were, yet the keystroke
  // still counts as activity for the time-out.
  Type("x");
  EXPECT_EQ(SearchText(), "AB");
  EXPECT_EQ(Current(), 2);
  EXPECT_TRUE(Grid->InplaceSearch().Searching);
  // 1500 ms from the first "b" have passed, but only 1000 from the "x".
  H.Advance(1000);
  EXPECT_TRUE(Grid->InplaceSearch().Searching);
  EXPECT_EQ(SearchText(), "AB");
  // This completes 1500 ms from the "x", the last character typed.
  H.Advance(500);
  EXPECT_FALSE(Grid->InplaceSearch().Searching);
  EXPECT_EQ(SearchText(), "");
  EXPECT_FALSE(Grid->InplaceSearch().Timer.get()->Enabled());
}

TEST_F(IncSearchTest, TimeOutZeroEndsAtTheFirstTickOfAOneMillisecondTimerANegativeOneNeverByTime) {
  Build({"zeta", "Alpha"});
  Type("a", 0);
  EXPECT_EQ(Grid->InplaceSearch().Timer.get()->Interval(), 1u);
  // No time passes here: a time-out of zero must not end the search within the call that starts
  // it, only at a tick.
  H.Advance(0);
  EXPECT_TRUE(Grid->InplaceSearch().Searching);
  // The window system runs no timer faster than every 10 ms, so the first tick of the 1 ms
  // timer is the one that ends the search.
  H.Advance(10);
  EXPECT_FALSE(Grid->InplaceSearch().Searching);

  // A search started without text and without time-out, then extended with its time-out.
  Grid->StartInplaceSearch(u"", -1, ltdAllVd);
  EXPECT_TRUE(Grid->InplaceSearch().Searching);
  EXPECT_FALSE(Grid->InplaceSearch().Timer.get()->Enabled());
  // Passing the search's own time-out keeps the -1; the default of Type would put 1500 ms in its
  // place.
  Type("a", Grid->InplaceSearch().TimeOut);
  // A whole day, 86,400,000 ms, far beyond any time-out used in these tests.
  H.Advance(24 * 60 * 60 * 1000);
  EXPECT_TRUE(Grid->InplaceSearch().Searching);
  EXPECT_EQ(SearchText(), "A");
}

TEST_F(IncSearchTest, BackspaceRemovesAPairOfSurrogatesWholeAndStartsTheTimeOutAgain) {
  // The four escaped bytes are one character in UTF-8 but two UTF-16 units in a String. Removing
  // only one unit would leave half a character behind the "a".
  Build({"zeta", "a\xF0\x9F\x98\x80z"});
  Type("a");
  Type("\xF0\x9F\x98\x80");
  ASSERT_EQ(SearchText(), "a\xF0\x9F\x98\x80");
  ASSERT_EQ(Current(), 1);
  H.Advance(1000);
  Backspace();
  EXPECT_EQ(SearchText(), "a");
  // 2000 ms have now passed since the last typed character, more than the 1500 allowed, so only a
  // restart by the Backspace can have kept the search on.
  H.Advance(1000);
  EXPECT_TRUE(Grid->InplaceSearch().Searching) << "the time-out started again";
  Backspace();
  EXPECT_EQ(SearchText(), "");
  // With the text already empty, a further Backspace changes nothing and does not end the search
  // either.
  Backspace();
  EXPECT_EQ(SearchText(), "");
  EXPECT_TRUE(Grid->InplaceSearch().Searching);
  EXPECT_EQ(Current(), 1) << "removing text moves nowhere";
}

TEST_F(IncSearchTest, UnderRowSelectTheSearchRunsOnTheFirstVisibleColumnWithItsOptions) {
  // The data tells the columns apart. "K" finds Kiwi (2) in the second column with case kept; the
  // hidden first column would give Kept (0), and the third, ignoring case, kilo (0).
  Build(std::vector<std::vector<String>>{
      {u"Kept", u"other", u"kilo"}, {u"keep", u"kit", u"x"}, {u"x", u"Kiwi", u"kind"}, {u"x", u"kiosk", u"y"}});
  vd_test::SetOption(Grid, dgRowSelect, true);
  Grid->Columns()->Columns(0)->SetVisible(false);
  // The first visible column matches case; the selected one would not.
  Grid->Columns()->Columns(1)->SetCaseInsensitiveTextSearch(false);
  Grid->Columns()->Columns(2)->SetCaseInsensitiveTextSearch(true);
  GoTo(0);
  Type("K");
  EXPECT_EQ(Current(), 2);
  EXPECT_EQ(SearchText(), "K");
  Type("i");
  EXPECT_EQ(Current(), 2);
  EXPECT_EQ(SearchText(), "Ki");
  Type("o");
  EXPECT_EQ(Current(), 2) << "'kiosk' is not written with a capital";
  EXPECT_EQ(SearchText(), "Ki");
}

TEST_F(IncSearchTest, ANumericColumnMatchesItsEditTextWhenTheCentrePrefersIt) {
  Build({"a", "b", "c"});
  auto* id = static_cast<db::TNumericField*>(DataSet->FieldByName(u"id"));
  // Record 2 now displays as "02.0" but edits as "2", so each typed text can begin only one of the
  // two forms.
  id->SetDisplayFormat(u"#00.0");
  id->SetEditFormat(u"0");
  Grid->Columns()->Add()->SetFieldName(u"id");
  // The text column and the added id column make two data columns after the indicator; the next
  // lines select the second and check that the selection took.
  Grid->SetColCount(Grid->IndicatorOffset() + 2);
  Grid->SetSelectedIndex(1);
  ASSERT_EQ(Grid->SelectedIndex(), 1);
  struct Case {
    bool Prefer;
    const char* Typed;
    int Record;
    std::string Text;
  };
  // A text that begins no cell in the form being searched is dropped whole, which leaves an empty
  // search text and the record at 0.
  const Case cases[] = {
      {false, "02", 2, "02"},
      {false, "2", 0, ""},
      {true, "2", 2, "2"},
      {true, "02", 0, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.Prefer ? "edit text: " : "display text: ") + c.Typed);
    Grid->StopInplaceSearch();
    GoTo(0);
    Centre->SetPreferEditFormatForNumberFields(c.Prefer);
    Type(c.Typed);
    EXPECT_EQ(Current(), c.Record);
    EXPECT_EQ(SearchText(), c.Text);
  }
}

TEST_F(IncSearchTest, CtrlEnterAndCtrlShiftEnterStepToTheNextAndThePreviousHit) {
  Build({"Ann", "Bob", "anna", "Andy", "Carl"});
  Type("a");
  Type("n");
  ASSERT_EQ(Current(), 0);
  const auto step = [this](TLocateTextDirectionVd Direction) {
    // An empty text adds nothing to the search, so only the direction acts. The running time-out
    // is handed back in so that stepping does not alter it.
    Grid->StartInplaceSearch(u"", Grid->InplaceSearch().TimeOut, Direction);
    return Current();
  };
  // The hits for "an" are records 0, 2 and 3. Going down from 0 gives 2, 3 and, wrapping, 0; going
  // up from there wraps to 3 and then reaches 2.
  EXPECT_EQ(step(ltdDownVd), 2);
  EXPECT_EQ(SearchText(), "an") << "the text is the hit's own";
  EXPECT_EQ(step(ltdDownVd), 3);
  EXPECT_EQ(step(ltdDownVd), 0) << "past the last hit the search wraps";
  EXPECT_EQ(step(ltdUpVd), 3);
  EXPECT_EQ(step(ltdUpVd), 2);
  EXPECT_TRUE(Grid->InplaceSearch().Searching);
}

// --- The end of a search.

TEST_F(IncSearchTest, TheSearchEndsOnAnotherColumnOnAFollowedRecordMoveAndOnStop) {
  // All three cells begin with "a", so the record move ends the search even though the record it
  // arrives at would still match.
  Build(std::vector<std::vector<String>>{{u"ab", u"x"}, {u"ac", u"y"}, {u"ad", u"z"}});
  const struct {
    const char* Name;
    std::function<void()> Action;
  } cases[] = {
      {"stop", [this] { Grid->StopInplaceSearch(); }},
      {"another column", [this] { Grid->SetSelectedIndex(1); }},
      {"a record move", [this] { DataSet->Next(); }},
      {"the time-out", [this] { H.Advance(1500); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // The column and the record are put back before typing, since an earlier case changed them and
    // doing so later would itself end the new search.
    Grid->SetSelectedIndex(0);
    GoTo(0);
    Type("a");
    ASSERT_TRUE(Grid->InplaceSearch().Searching);
    c.Action();
    EXPECT_FALSE(Grid->InplaceSearch().Searching);
    EXPECT_EQ(SearchText(), "");
    EXPECT_FALSE(Grid->InplaceSearch().Timer.get()->Enabled());
  }
}

TEST_F(IncSearchTest, TheEditorGivesWayToTheSearchAndComesBackWhereItAlwaysShows) {
  Build({"ab", "ac"});
  vd_test::SetOption(Grid, dgEditing, true);
  // With this option the editor is expected back as soon as the search stops, without another call
  // to ShowEditor.
  vd_test::SetOption(Grid, dgAlwaysShowEditor, true);
  Grid->ShowEditor();
  ASSERT_TRUE(Grid->EditorMode());
  Type("a");
  EXPECT_FALSE(Grid->EditorMode());
  EXPECT_FALSE(Grid->CanEditShow()) << "no editor while the search runs";
  Grid->StopInplaceSearch();
  EXPECT_TRUE(Grid->EditorMode());
}

TEST_F(IncSearchTest, ARecordMoveOfTheLocateStepStopsTheSearchWhichIsOnAgainAfterIt) {
  Build({"ab", "x", "abc"});
  std::vector<std::string> seen;
  Centre->SetOnLocateText([&](rtl::TObject*, const String& FieldName, const String& Text, TLocateTextOptionsVd Options,
                              TLocateTextDirectionVd Direction, TLocateTextMatchingVd Matching,
                              TLocateTextTreeFindRangeVd TreeFindRange, rtl::Cardinal TimeOut,
                              const TCheckColumnValueAcceptEventVd& Check) {
    // An ended search has an empty text, which is why its state reads "off", two spaces and the
    // record.
    const auto state = [&] {
      return std::string(Grid->InplaceSearch().Searching ? "on " : "off ") + SearchText() + " @" +
             std::to_string(Current());
    };
    seen.push_back(state());
    const bool found =
        Centre->DefaultLocateText(Grid, FieldName, Text, Options, Direction, Matching, TreeFindRange, TimeOut, Check);
    seen.push_back(state());
    return found;
  });
  Type("a");
  Type("b");
  Type("c");
  // The states come in pairs, before and after each locate. For "b" the search goes from "on a" to
  // "off" although the record is 0 both times: the moves made while locating end it, not the final
  // position. The grid then turns it on again with the extended text.
  EXPECT_EQ(seen, (std::vector<std::string>{"off  @0", "off  @0", "on a @0", "off  @0", "on ab @0", "off  @2"}));
  EXPECT_TRUE(Grid->InplaceSearch().Searching);
  EXPECT_EQ(SearchText(), "abc");
  EXPECT_TRUE(Grid->InplaceSearch().Timer.get()->Enabled());
  EXPECT_EQ(Current(), 2);
}

// --- No column to search.

TEST_F(IncSearchTest, WithNoColumnToSearchATypedCharacterIsDroppedAndTheSearchStaysOn) {
  const struct {
    const char* Name;
    bool RowSelect;
    bool RemoveColumns;
  } cases[] = {
      {"every column hidden", false, false},
      {"every column hidden, whole rows selected", true, false},
      {"no columns", false, true},
      {"no columns, whole rows selected", true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    // From the second case on, the previous grid is still there; it is freed before the dataset it
    // shows is replaced.
    if (Grid != nullptr) rtl::Free(Grid);
    Grid = nullptr;
    DataSet.reset(rtl::Create<db::TMemoryDataSet>(nullptr));
    Build(std::vector<std::vector<String>>{{u"ab", u"b"}, {u"ac", u"a"}, {u"bd", u"c"}});
    // The fixture lives through all four cases, so the count has to start afresh for each.
    Searches = 0;
    CountSearches();
    if (c.RowSelect) vd_test::SetOption(Grid, dgRowSelect, true);
    Type("a");
    ASSERT_EQ(SearchText(), "a");
    // The relayout a column change brings follows the record, which ends a search: the
    // columns go under the layout lock, so that a character meets a running search.
    Grid->BeginLayout();
    if (c.RemoveColumns) {
      Grid->Columns()->Clear();
      ASSERT_EQ(Grid->Columns()->Count(), 0);
    } else {
      // Two is the number of columns the rows above give the grid, so this hides them all.
      for (int i = 0; i < 2; ++i) Grid->Columns()->Columns(i)->SetVisible(false);
    }
    ASSERT_TRUE(Grid->InplaceSearch().Searching);
    ASSERT_EQ(SearchText(), "a");
    const int record = Current();
    H.Advance(1000);
    Type("c");
    // The one search counted is that of the "a" typed before the columns went.
    EXPECT_EQ(Searches, 1) << "nothing is located";
    EXPECT_EQ(Current(), record);
    EXPECT_TRUE(Grid->InplaceSearch().Searching);
    EXPECT_EQ(SearchText(), "a");
    H.Advance(1000);
    EXPECT_TRUE(Grid->InplaceSearch().Searching) << "the time-out started again";
    // The lock is held until the last check, because the relayout it releases would end the
    // search.
    Grid->EndLayout();
  }
}

// --- The grid's text search.

TEST_F(IncSearchTest, LocateTextShowsTheHourglassNestedAndGivesBackTheCursorAlsoOnFailure) {
  Build({"a", "b", "c"});
  ui::Screen()->SetCursor(ui::crHandPoint);
  std::vector<ui::TCursor> cursors;
  bool fail = false;
  Centre->SetOnLocateText([&](rtl::TObject*, const String&, const String& Text, TLocateTextOptionsVd,
                              TLocateTextDirectionVd, TLocateTextMatchingVd, TLocateTextTreeFindRangeVd, rtl::Cardinal,
                              const TCheckColumnValueAcceptEventVd&) {
    cursors.push_back(ui::Screen()->Cursor());
    if (Text == u"outer") {
      // This re-enters the same handler with another text, so the nesting stops at two levels.
      Grid->LocateText(u"", u"inner", {}, ltdAllVd, ltmAnyPartVd, lttInAllNodesVd, 0, {});
      // The inner call must give back the hourglass it found, not the hand, since the outer search
      // is still running.
      cursors.push_back(ui::Screen()->Cursor());
    }
    // When failing, the inner call throws first, so the exception leaves through both nested
    // LocateText calls and each has to restore its cursor.
    if (fail) throw std::runtime_error("search failed");
    return true;
  });
  EXPECT_TRUE(Grid->LocateText(u"", u"outer", {}, ltdAllVd, ltmAnyPartVd, lttInAllNodesVd, 0, {}));
  EXPECT_EQ(cursors, (std::vector<ui::TCursor>{ui::crHourGlass, ui::crHourGlass, ui::crHourGlass}));
  EXPECT_EQ(ui::Screen()->Cursor(), ui::crHandPoint);

  fail = true;
  EXPECT_THROW(Grid->LocateText(u"", u"outer", {}, ltdAllVd, ltmAnyPartVd, lttInAllNodesVd, 0, {}), std::runtime_error);
  EXPECT_EQ(ui::Screen()->Cursor(), ui::crHandPoint);
  // The screen object is not part of this fixture, so its cursor is put back for whatever runs
  // next.
  ui::Screen()->SetCursor(ui::crDefault);
}

TEST_F(IncSearchTest, LocateTextHandsTheTimeOutAndTheCellTestToTheGridsOwnSearch) {
  Build({"a", "b", "c", "d", "e"});
  GoTo(4);
  std::vector<int> visited;
  // Each tested record costs 10 ms. With a limit of 15 the clock stands at 20 after record 1, so
  // the search gives up and returns to record 4; a limit of 0 means none, and it runs on to record
  // 3. The searched text is empty, so this test alone decides.
  const TCheckColumnValueAcceptEventVd slow = [&](TColumnVd*, bool& Accept) {
    visited.push_back(Current());
    H.Clock().Advance(10);
    Accept = Current() == 3;
  };
  EXPECT_FALSE(Grid->LocateText(u"", u"", {}, ltdAllVd, ltmAnyPartVd, lttInAllNodesVd, 15, slow));
  EXPECT_EQ(visited, (std::vector<int>{0, 1}));
  EXPECT_EQ(Current(), 4);
  visited.clear();
  EXPECT_TRUE(Grid->LocateText(u"", u"", {}, ltdAllVd, ltmAnyPartVd, lttInAllNodesVd, 0, slow));
  EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 3}));
  EXPECT_EQ(Current(), 3);
}

// --- The find dialog and the search panel's state.

struct TFindDialogCall {
  TCustomDBGridVd* Grid = nullptr;
  String Text, FieldName;
  bool Modal = false;
  int Count = 0;
};
// The procedure is a plain function and cannot capture anything, so the call is recorded in a
// global that the test clears before use.
TFindDialogCall g_findCall;

void FakeFindDialog(TCustomDBGridVd* AGrid, const String& Text, const String& FieldName, const TColumnFieldsArrVd&,
                    bool Modal) {
  // The old count is read before the assignment replaces the whole record, so it survives from
  // call to call.
  g_findCall = {AGrid, Text, FieldName, Modal, g_findCall.Count + 1};
}

TEST_F(IncSearchTest, CtrlFDuringASearchEndsItAndOpensTheFindDialogThroughItsProcedure) {
  Build({"ab", "ac"});
  g_findCall = {};
  Grid->ShowFindDialog(u"ab", true);  // none installed: nothing happens
  FindDialogProcVd = &FakeFindDialog;
  Type("a");
  // With dghDialogFind, Ctrl+F during a search ends it and opens the dialog as the grid
  // says it shows.
  Grid->StopInplaceSearch();
  Grid->ShowFindDialog(u"a", Grid->IsFindDialogShowAsModal());
  EXPECT_FALSE(Grid->InplaceSearch().Searching);
  // The count is one, which also shows that the earlier call, made with no procedure installed,
  // reached nothing.
  EXPECT_EQ(g_findCall.Count, 1);
  EXPECT_EQ(g_findCall.Grid, Grid);
  EXPECT_EQ(g_findCall.Text, u"a");
  EXPECT_EQ(g_findCall.FieldName, u"");
  EXPECT_TRUE(g_findCall.Modal);
  Grid->ShowFindDialog(u"", false);
  EXPECT_EQ(g_findCall.Count, 2);
  EXPECT_FALSE(g_findCall.Modal);
}

TEST_F(IncSearchTest, ThePanelIsSearchingWhileItsEditorHasTheKeyboardUnlessItIsExternal) {
  Build({"a"});
  EXPECT_FALSE(Grid->IsSearchingState());
  Grid->SetSearchEditorMode(true);
  EXPECT_TRUE(Grid->IsSearchingState());
  Grid->SetSearchEditorMode(false);
  EXPECT_FALSE(Grid->IsSearchingState());
  // Outside the grid the panel's own activation answers.
  Grid->SearchPanel()->SetLocation(splExternal);
  Grid->SearchPanel()->SetActive(true);
  EXPECT_TRUE(Grid->IsSearchingState());
  // For an external panel the searching state comes from its being active, so it holds although
  // the editor mode is off.
  EXPECT_FALSE(Grid->SearchEditorMode());
  EXPECT_EQ(Grid->GetSearchingText(), Grid->SearchPanel()->SearchingText());
}

TEST_F(IncSearchTest, NothingHappensWhileTheLinkIsInactive) {
  Build({"ab"});
  // Closing the dataset makes the grid's data link inactive; the start of a search then leaves the
  // state and the timer off and never asks the centre.
  DataSet->Close();
  CountSearches();
  Type("a");
  EXPECT_FALSE(Grid->InplaceSearch().Searching);
  EXPECT_FALSE(Grid->InplaceSearch().Timer.get()->Enabled());
  EXPECT_EQ(Searches, 0);
}

}  // namespace
