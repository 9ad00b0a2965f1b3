// The search panel's filter on the dataset: which records a text lets through, the dataset's
// own handler in front of it, taking it off again, two grids on one dataset, a column
// restriction, and the wait cursor of a long run.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "grids/dbgrid/column.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/search_panel.h"
#include "platform/db/data_source.h"
#include "platform/db/dataset.h"
#include "platform/db/db_errors.h"
#include "platform/db/fields.h"
#include "platform/rtl/utf.h"
#include "platform/ui/screen.h"
#include "tests/grids/dbgrid/text_grid_fixture.h"

namespace {

using namespace vd;
using rtl::String;

// The fixture's text grid has two searched columns, s0 and s1, over five records, and expected
// results are written as record ids. The same letters sit in different columns and cases, so each
// panel switch picks a different set.
class SearchFilterTest : public vd_test::TTextGridTest {
 protected:
  // Records 0..4: s0 and s1.
  void Build() { BuildTextGrid(2, {{u"abc", u"x"}, {u"cab", u"y"}, {u"zz", u"abz"}, {u"ABd", u"q"}, {u"b", u"b"}}); }
  [[nodiscard]] TDBGridSearchPanelVd* Panel() const { return Grid->SearchPanel(); }
  // The ids of the records the dataset lets through, in order.
  [[nodiscard]] std::vector<int> Shown() const {
    std::vector<int> ids;
    // The walk uses the dataset's own navigation, so rejected records are never visited. It moves
    // the current record and ends on the first one shown, so a test must not rely on the position
    // across a call.
    for (DataSet->First(); !DataSet->Eof(); DataSet->Next()) ids.push_back(Current());
    DataSet->First();
    return ids;
  }
  void Filter(const char16_t* Text) {
    // Setting the text does not filter by itself; the dataset is touched by ApplySearchFilter.
    Panel()->SetSearchingText(Text);
    Panel()->ApplySearchFilter();
  }
};

TEST_F(SearchFilterTest, TheTextLetsThroughTheRecordsWithAMatchingCellUnderThePanelsSwitches) {
  // Record 2 holds "ab" only in s1 (abz). It therefore passes "begins with", where cab fails, but
  // drops out when only the current column, s0, counts. Whole-word "b" fits record 4 alone.
  const struct {
    const char* Situation;
    const char16_t* Text;
    bool BeginsWith;
    bool CaseSensitive;
    bool WholeWords;
    TDBGridSearchPanelScopeVd Scope;
    std::vector<int> Shown;
  } cases[] = {
      {"an empty text shows all", u"", false, false, false, gssEntireGridVd, {0, 1, 2, 3, 4}},
      {"anywhere, either case", u"ab", false, false, false, gssEntireGridVd, {0, 1, 2, 3}},
      {"begins with: abc, not cab", u"ab", true, false, false, gssEntireGridVd, {0, 2, 3}},
      {"case-sensitive", u"AB", false, true, false, gssEntireGridVd, {3}},
      {"whole words", u"b", false, false, true, gssEntireGridVd, {4}},
      {"the current column only", u"ab", false, false, false, gssCurrentColumnVd, {0, 1, 3}},
  };
  Build();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Situation);
    // The panel keeps its switches between passes, so each case sets all four.
    Panel()->SetCellBeginsWithMode(c.BeginsWith);
    Panel()->SetCaseSensitive(c.CaseSensitive);
    Panel()->SetWholeWords(c.WholeWords);
    Panel()->SetSearchScope(c.Scope);
    Filter(c.Text);
    // This holds for the empty text too: it shows every record, yet the grid keeps its hold on the
    // dataset until the filter is cancelled.
    EXPECT_TRUE(DataSet->Filtered());
    EXPECT_EQ(Grid->SearchFilteredDataSet(), DataSet.get());
    EXPECT_EQ(Grid->SearchFilterText(), c.Text);
    EXPECT_EQ(Shown(), c.Shown);
  }
  // One cancel undoes all six applications, because applying again replaces the filter instead of
  // stacking another.
  Panel()->CancelSearchFilter();
  EXPECT_FALSE(DataSet->Filtered());
  EXPECT_EQ(Grid->SearchFilteredDataSet(), nullptr);
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3, 4}));
}

TEST_F(SearchFilterTest, TheDatasetsOwnFilteringStaysInFrontAndCancellingGivesItBack) {
  Build();
  // Record 0 matches "ab", so a lost handler would show up as an extra id. The event is kept in a
  // variable so that the check after cancelling can compare against the same one.
  const db::TFilterRecordEvent own = [](db::TDataSet* D, bool& Accept) {
    Accept = D->FieldByName(u"id")->AsInteger() != 0;
  };
  const struct {
    const char* Situation;
    bool Handler;
    const char16_t* FilterText;
    bool FilteredAfter;
    std::vector<int> ShownAfter;
  } cases[] = {
      {"a handler", true, u"", true, {1, 2, 3, 4}},
      {"a filter text", false, u"id <> 3", true, {0, 1, 2, 4}},
      {"neither", false, u"", false, {0, 1, 2, 3, 4}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Situation);
    DataSet->SetOnFilterRecord(c.Handler ? own : db::TFilterRecordEvent());
    DataSet->SetFilter(c.FilterText);
    // With neither handler nor text, Filtered starts off, and cancelling has to turn off again
    // what applying turned on.
    DataSet->SetFiltered(c.Handler || c.FilterText[0] != 0);
    Filter(u"ab");
    std::vector<int> expected;
    // "ab" alone lets 0 to 3 through. The handler takes away 0, giving {1, 2, 3}, and the filter
    // text takes away 3, giving {0, 1, 2}.
    for (int id : {0, 1, 2, 3})
      if (!(c.Handler && id == 0) && !(c.FilterText[0] != 0 && id == 3)) expected.push_back(id);
    EXPECT_EQ(Shown(), expected) << "what the dataset rejects stays hidden";
    Panel()->CancelSearchFilter();
    EXPECT_TRUE(DataSet->OnFilterRecord() == (c.Handler ? own : db::TFilterRecordEvent()));
    EXPECT_EQ(DataSet->Filtered(), c.FilteredAfter);
    EXPECT_EQ(Shown(), c.ShownAfter);
  }
}

TEST_F(SearchFilterTest, TwoGridsOnOneDatasetBothFilterAndCancellingInTurnGivesTheDatasetItsHandlerBack) {
  Build();
  // Record 1 (cab) holds both an a and a b, so only this handler can keep it out while both grids
  // filter.
  const db::TFilterRecordEvent own = [](db::TDataSet* D, bool& Accept) {
    Accept = D->FieldByName(u"id")->AsInteger() != 1;
  };
  // The test never turns Filtered on itself, yet the final {0, 2, 3, 4} needs it on: after the
  // last cancel the dataset's handler is in force.
  DataSet->SetOnFilterRecord(own);
  auto* second = Make<TCustomDBGridVd>(0, 150, 300, 100);
  for (int c = 0; c < 2; ++c) second->Columns()->Add()->SetFieldName(FieldName(c));
  second->SetDataSource(Source.get());
  second->HandleNeeded();

  Filter(u"a");
  second->SearchPanel()->SetSearchingText(u"b");
  second->SearchPanel()->ApplySearchFilter();
  EXPECT_EQ(second->SearchFilteredDataSet(), DataSet.get()) << "the second grid chains the first";
  // abc, cab (rejected by the dataset), zz|abz, ABd: both texts and the dataset's handler.
  EXPECT_EQ(Shown(), (std::vector<int>{0, 2, 3}));
  // Applying again on the outer grid changes its text and keeps the link to the first. Only ABd
  // holds a d, and it has the a the first grid asks for.
  second->SearchPanel()->SetSearchingText(u"d");
  second->SearchPanel()->ApplySearchFilter();
  EXPECT_EQ(Shown(), (std::vector<int>{3}));

  // The filters come off in the reverse order of their application, and each cancel puts back the
  // handler that grid found: first the other grid's, identified by object and method, then the
  // dataset's.
  second->SearchPanel()->CancelSearchFilter();
  EXPECT_TRUE(DataSet->OnFilterRecord() == db::TFilterRecordEvent(Grid, &TCustomDBGridVd::SearchFilterRecord));
  EXPECT_EQ(Shown(), (std::vector<int>{0, 2, 3}));
  Panel()->CancelSearchFilter();
  EXPECT_TRUE(DataSet->OnFilterRecord() == own);
  EXPECT_EQ(Shown(), (std::vector<int>{0, 2, 3, 4}));
  rtl::Free(second);
}

TEST_F(SearchFilterTest, AColumnRestrictionHoldsWhileTheColumnsStaySelectedAndNoLonger) {
  Build();
  // "b" is in s1 of records 2 and 4, and in s0 of 0, 1, 3 and 4.
  Grid->SelectionVd()->Columns()->Select(Grid->Columns()->Columns(1), false);
  ASSERT_EQ(Grid->SelectionVd()->SelectionType(), gstColumns);
  Filter(u"b");
  EXPECT_EQ(Grid->SearchFilterSelection()->SelectionType(), gstColumns);
  EXPECT_EQ(Shown(), (std::vector<int>{2, 4}));

  Grid->SelectionVd()->Clear();
  // The filter is applied anew after the selection is cleared. Without the restriction every
  // record has a b in one of its two cells, so all five return.
  Filter(u"b");
  EXPECT_EQ(Grid->SearchFilterSelection()->SelectionType(), gstNon);
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3, 4}));
  Panel()->CancelSearchFilter();
}

TEST_F(SearchFilterTest, ALongRunShowsTheWaitCursorAfterASecondAndGivesTheCursorBackAlsoWhenItFails) {
  Build();
  // The panel's window at the grid's top would take the room of a row the filter reads.
  Panel()->SetLocation(splExternal);
  // A cursor other than the default, so that giving back the old one can be told from a plain
  // reset.
  ui::Screen()->SetCursor(ui::crHandPoint);
  std::vector<ui::TCursor> seen;
  bool fail = false;
  // The handler doubles as the clock: each s0 cell checked notes the cursor and then costs 400 ms.
  // Successive calls thus see 0, 400, 800, 1200 and 1600 ms. Accepting every one makes the text
  // irrelevant.
  Panel()->SetOnCheckCellHitSearch([&](TCustomDBGridVd*, TColumnVd* Column, bool& Accept) {
    if (Column->Index() != 0) return;
    seen.push_back(ui::Screen()->Cursor());
    H.Clock().Advance(400);
    // The count includes the call just noted, so the failure comes at 1200 ms, when the hourglass
    // is already showing and has to be taken back.
    if (fail && seen.size() == 4) throw std::runtime_error("filter failed");
    Accept = true;
  });
  Filter(u"x");
  ASSERT_GE(seen.size(), 5u);
  // 0, 400, 800 ms in: the old cursor; past 1000 ms: the hourglass.
  EXPECT_EQ(seen[0], ui::crHandPoint);
  EXPECT_EQ(seen[2], ui::crHandPoint);
  EXPECT_EQ(seen[3], ui::crHourGlass);
  EXPECT_EQ(seen[4], ui::crHourGlass);
  EXPECT_EQ(ui::Screen()->Cursor(), ui::crHandPoint);

  seen.clear();
  fail = true;
  Panel()->SetSearchingText(u"y");
  EXPECT_THROW(Panel()->ApplySearchFilter(), std::runtime_error);
  EXPECT_EQ(seen.back(), ui::crHourGlass);
  EXPECT_EQ(ui::Screen()->Cursor(), ui::crHandPoint);
  // Filtering is no longer running: the filter can be taken off.
  Panel()->SetOnCheckCellHitSearch(nullptr);
  Panel()->CancelSearchFilter();
  EXPECT_EQ(Grid->SearchFilteredDataSet(), nullptr);
  // The hand was set on the screen object, not on the grid, so the test puts the default back
  // itself.
  ui::Screen()->SetCursor(ui::crDefault);
}

TEST_F(SearchFilterTest, ALookupCellIsSearchedByTheTextItLooksUp) {
  Build();
  rtl::Owned<db::TMemoryDataSet> names(rtl::Create<db::TMemoryDataSet>(nullptr));
  names->FieldDefs()->Add(u"key", db::ftInteger);
  names->FieldDefs()->Add(u"name", db::ftString, 20);
  const char16_t* const colours[] = {u"red", u"green", u"violet", u"blue", u"grey"};
  // Neither the ids nor s0 and s1 contain "re", so a match can come only from the names looked up:
  // red, green and grey, ids 0, 1 and 4.
  for (int id = 0; id < 5; ++id) names->AddRecordData({rtl::Variant(id), rtl::Variant(String(colours[id]))});
  names->Open();
  TColumnVd* column = Grid->Columns()->Add();
  column->SetFieldName(u"id");
  column->LookupParams()->SetKeyFieldNames(u"id");
  column->LookupParams()->SetLookupDataSet(names.get());
  column->LookupParams()->SetLookupKeyFieldNames(u"key");
  column->LookupParams()->SetLookupDisplayFieldName(u"name");
  ASSERT_TRUE(column->LookupParams()->LookupActive());
  // The cell text is read for the current record; id 0 finds key 0, whose name is red.
  DataSet->First();
  String text;
  Grid->GetSearchPanelCellText(column, text);
  EXPECT_EQ(text, u"red");

  Filter(u"re");
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 4}));
  Panel()->CancelSearchFilter();
  // The names dataset is destroyed at the end of this test while the fixture's grid lives on, so
  // the column lets go of it first.
  column->LookupParams()->SetLookupDataSet(nullptr);
}

TEST_F(SearchFilterTest, TheFilterLeavesADatasetTheGridNoLongerShowsAndDoesNotOutliveTheGrid) {
  Build();
  const db::TFilterRecordEvent own = [](db::TDataSet*, bool& Accept) { Accept = true; };
  DataSet->SetOnFilterRecord(own);
  Filter(u"ab");
  auto other = rtl::Owned<db::TDataSource>(rtl::Create<db::TDataSource>(nullptr));
  // The new source has no dataset, so the grid must give the old one its handler back without any
  // cancel.
  Grid->SetDataSource(other.get());
  EXPECT_TRUE(DataSet->OnFilterRecord() == own);
  EXPECT_EQ(Grid->SearchFilteredDataSet(), nullptr);

  Grid->SetDataSource(Source.get());
  Filter(u"abz");
  EXPECT_EQ(Shown(), (std::vector<int>{2}));
  // Closing the dataset ends the hold as well, and the handler is already back before it is opened
  // again.
  DataSet->Close();
  EXPECT_TRUE(DataSet->OnFilterRecord() == own);
  DataSet->Open();

  // Applied once more so that the grid is freed while it still holds the dataset.
  Filter(u"abz");
  rtl::Free(Grid);
  Grid = nullptr;
  EXPECT_TRUE(DataSet->OnFilterRecord() == own);
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3, 4}));
}

// Handing the handler back writes a pending edit. One that cannot be written keeps the filter
// and the grid's hold when the user cancels; a grid on its way out drops it instead of
// raising or leaving its handler on the dataset.
TEST_F(SearchFilterTest, AnEditThatCannotBeWrittenKeepsTheFilterOnCancelAndIsDroppedWhenTheGridGoes) {
  Build();
  const db::TFilterRecordEvent own = [](db::TDataSet*, bool& Accept) { Accept = true; };
  DataSet->SetOnFilterRecord(own);
  Filter(u"ab");
  // Every attempt to write the edit now fails. It is set after filtering, so only the giving back
  // runs into it.
  DataSet->SetBeforePost([](db::TDataSet*) { throw db::EDatabaseError(u"refused"); });
  DataSet->Edit();
  DataSet->FieldByName(FieldName(1))->SetAsString(u"new");

  // The failure comes before anything is given back, so the filter, the grid's handler and the
  // user's unsaved value all stay.
  EXPECT_THROW(Panel()->CancelSearchFilter(), db::EDatabaseError);
  EXPECT_EQ(Grid->SearchFilteredDataSet(), DataSet.get());
  EXPECT_TRUE(DataSet->OnFilterRecord() == db::TFilterRecordEvent(Grid, &TCustomDBGridVd::SearchFilterRecord));
  EXPECT_EQ(DataSet->State(), db::dsEdit);

  EXPECT_NO_THROW(rtl::Free(Grid));
  Grid = nullptr;
  EXPECT_TRUE(DataSet->OnFilterRecord() == own);
  // Posting is still refused, so browse state can only mean that the edit was dropped.
  EXPECT_EQ(DataSet->State(), db::dsBrowse);
}

}  // namespace
