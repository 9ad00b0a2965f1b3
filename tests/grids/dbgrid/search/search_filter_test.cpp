// The search panel's filter on the dataset: which records a text lets through, the dataset's
// own handler in front of it, taking it off again, two grids on one dataset, a column
// restriction, and the wait cursor of a long run; and over an in-memory table, its filter
// object, abandoned when a key waits.

#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <string>
#include <vector>

#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/data/selection.h"
#include "grids/dbgrid/db_utils.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/db/data_source.h"
#include "platform/db/dataset.h"
#include "platform/db/db_errors.h"
#include "platform/db/fields.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/utf.h"
#include "platform/ui/screen.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/queue.h"
#include "tests/grids/dbgrid/mem_table_grid_fixture.h"
#include "tests/grids/dbgrid/text_grid_fixture.h"
#include "tests/platform/ui/app_fixture.h"

namespace {

using namespace vd;
using rtl::String;

class SearchFilterTest : public vd_test::TTextGridTest {
 protected:
  // Records 0..4: s0 and s1.
  void Build() { BuildTextGrid(2, {{u"abc", u"x"}, {u"cab", u"y"}, {u"zz", u"abz"}, {u"ABd", u"q"}, {u"b", u"b"}}); }
  [[nodiscard]] TDBGridSearchPanelVd* Panel() const { return Grid->SearchPanel(); }
  // The ids of the records the dataset lets through, in order.
  [[nodiscard]] std::vector<int> Shown() const {
    std::vector<int> ids;
    for (DataSet->First(); !DataSet->Eof(); DataSet->Next()) ids.push_back(Current());
    DataSet->First();
    return ids;
  }
  void Filter(const char16_t* Text) {
    Panel()->SetSearchingText(Text);
    Panel()->ApplySearchFilter();
  }
};

TEST_F(SearchFilterTest, TheTextLetsThroughTheRecordsWithAMatchingCellUnderThePanelsSwitches) {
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
    Panel()->SetCellBeginsWithMode(c.BeginsWith);
    Panel()->SetCaseSensitive(c.CaseSensitive);
    Panel()->SetWholeWords(c.WholeWords);
    Panel()->SetSearchScope(c.Scope);
    Filter(c.Text);
    EXPECT_TRUE(DataSet->Filtered());
    EXPECT_EQ(Grid->SearchFilteredDataSet(), DataSet.get());
    EXPECT_EQ(Grid->SearchFilterText(), c.Text);
    EXPECT_EQ(Shown(), c.Shown);
  }
  Panel()->CancelSearchFilter();
  EXPECT_FALSE(DataSet->Filtered());
  EXPECT_EQ(Grid->SearchFilteredDataSet(), nullptr);
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3, 4}));
}

// Folds "ё" into "е", a normaliser an application may put under the grids' caseless searches.
String FoldYoInCells(const String& S) {
  String result = S;
  std::replace(result.begin(), result.end(), u'ё', u'е');
  std::replace(result.begin(), result.end(), u'Ё', u'Е');
  return result;
}

TEST_F(SearchFilterTest, ACaselessSearchOfTheVisibleColumnsGoesThroughTheFilterUnitsTextHooks) {
  BuildTextGrid(2, {{u"ёж", u"x"}, {u"ель", u"еж"}, {u"zz", u"ЁЖ"}});
  vd::TextPrepareHookVd = &FoldYoInCells;
  rtl::ScopeExit plain([] { vd::TextPrepareHookVd = nullptr; });
  const struct {
    const char* Situation;
    bool CaseSensitive;
    bool WholeWords;
    bool SecondColumnVisible;
    std::vector<int> Shown;
  } cases[] = {
      {"caseless: the position hook folds", false, false, true, {0, 1, 2}},
      {"caseless whole words: the word hook folds", false, true, true, {0, 1, 2}},
      {"case-sensitive: the texts as they are", true, false, true, {1}},
      {"a hidden column is not searched", false, false, false, {0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Situation);
    Panel()->SetCaseSensitive(c.CaseSensitive);
    Panel()->SetWholeWords(c.WholeWords);
    Grid->Columns()->Columns(1)->SetVisible(c.SecondColumnVisible);
    Filter(u"еж");
    EXPECT_EQ(Shown(), c.Shown);
  }
  Panel()->CancelSearchFilter();
}

TEST_F(SearchFilterTest, TheDatasetsOwnFilteringStaysInFrontAndCancellingGivesItBack) {
  Build();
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
    DataSet->SetFiltered(c.Handler || c.FilterText[0] != 0);
    Filter(u"ab");
    std::vector<int> expected;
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
  const db::TFilterRecordEvent own = [](db::TDataSet* D, bool& Accept) {
    Accept = D->FieldByName(u"id")->AsInteger() != 1;
  };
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
  second->SearchPanel()->SetSearchingText(u"d");
  second->SearchPanel()->ApplySearchFilter();
  EXPECT_EQ(Shown(), (std::vector<int>{3}));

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
  Filter(u"b");
  EXPECT_EQ(Grid->SearchFilterSelection()->SelectionType(), gstNon);
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3, 4}));
  Panel()->CancelSearchFilter();
}

TEST_F(SearchFilterTest, ALongRunShowsTheWaitCursorAfterASecondAndGivesTheCursorBackAlsoWhenItFails) {
  Build();
  // The panel's window at the grid's top would take the room of a row the filter reads.
  Panel()->SetLocation(splExternal);
  ui::Screen()->SetCursor(ui::crHandPoint);
  std::vector<ui::TCursor> seen;
  bool fail = false;
  Panel()->SetOnCheckCellHitSearch([&](TCustomDBGridVd*, TColumnVd* Column, bool& Accept) {
    if (Column->Index() != 0) return;
    seen.push_back(ui::Screen()->Cursor());
    H.Clock().Advance(400);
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
  ui::Screen()->SetCursor(ui::crDefault);
}

TEST_F(SearchFilterTest, ALookupCellIsSearchedByTheTextItLooksUp) {
  Build();
  rtl::Owned<db::TMemoryDataSet> names(rtl::Create<db::TMemoryDataSet>(nullptr));
  names->FieldDefs()->Add(u"key", db::ftInteger);
  names->FieldDefs()->Add(u"name", db::ftString, 20);
  const char16_t* const colours[] = {u"red", u"green", u"violet", u"blue", u"grey"};
  for (int id = 0; id < 5; ++id) names->AddRecordData({rtl::Variant(id), rtl::Variant(String(colours[id]))});
  names->Open();
  TColumnVd* column = Grid->Columns()->Add();
  column->SetFieldName(u"id");
  column->LookupParams()->SetKeyFieldNames(u"id");
  column->LookupParams()->SetLookupDataSet(names.get());
  column->LookupParams()->SetLookupKeyFieldNames(u"key");
  column->LookupParams()->SetLookupDisplayFieldName(u"name");
  ASSERT_TRUE(column->LookupParams()->LookupActive());
  DataSet->First();
  String text;
  Grid->GetSearchPanelCellText(column, text);
  EXPECT_EQ(text, u"red");

  Filter(u"re");
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 4}));
  Panel()->CancelSearchFilter();
  column->LookupParams()->SetLookupDataSet(nullptr);
}

TEST_F(SearchFilterTest, TheFilterLeavesADatasetTheGridNoLongerShowsAndDoesNotOutliveTheGrid) {
  Build();
  const db::TFilterRecordEvent own = [](db::TDataSet*, bool& Accept) { Accept = true; };
  DataSet->SetOnFilterRecord(own);
  Filter(u"ab");
  auto other = rtl::Owned<db::TDataSource>(rtl::Create<db::TDataSource>(nullptr));
  Grid->SetDataSource(other.get());
  EXPECT_TRUE(DataSet->OnFilterRecord() == own);
  EXPECT_EQ(Grid->SearchFilteredDataSet(), nullptr);

  Grid->SetDataSource(Source.get());
  Filter(u"abz");
  EXPECT_EQ(Shown(), (std::vector<int>{2}));
  DataSet->Close();
  EXPECT_TRUE(DataSet->OnFilterRecord() == own);
  DataSet->Open();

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
  DataSet->SetBeforePost([](db::TDataSet*) { throw db::EDatabaseError(u"refused"); });
  DataSet->Edit();
  DataSet->FieldByName(FieldName(1))->SetAsString(u"new");

  EXPECT_THROW(Panel()->CancelSearchFilter(), db::EDatabaseError);
  EXPECT_EQ(Grid->SearchFilteredDataSet(), DataSet.get());
  EXPECT_TRUE(DataSet->OnFilterRecord() == db::TFilterRecordEvent(Grid, &TCustomDBGridVd::SearchFilterRecord));
  EXPECT_EQ(DataSet->State(), db::dsEdit);

  EXPECT_NO_THROW(rtl::Free(Grid));
  Grid = nullptr;
  EXPECT_TRUE(DataSet->OnFilterRecord() == own);
  EXPECT_EQ(DataSet->State(), db::dsBrowse);
}

// The dataset's own handler runs again as the grid hands it back; one that raises (here: it
// tries to close its dataset, which the dataset refuses) cannot end the program from the
// grid's destruction, and the handler is back on the dataset all the same.
TEST_F(SearchFilterTest, AHandlerThatRaisesAsTheGridGoesDoesNotEscapeTheGridsDestruction) {
  Build();
  bool raise = false;
  const db::TFilterRecordEvent own = [&raise](db::TDataSet* DataSet, bool& Accept) {
    Accept = true;
    if (raise) DataSet->Close();
  };
  DataSet->SetOnFilterRecord(own);
  Filter(u"ab");
  raise = true;

  EXPECT_NO_THROW(rtl::Free(Grid));
  Grid = nullptr;
  EXPECT_TRUE(DataSet->OnFilterRecord() == own);
  EXPECT_TRUE(DataSet->Active());
  raise = false;
  EXPECT_EQ(Shown(), (std::vector<int>{0, 1, 2, 3, 4}));
}

// --- Over an in-memory table: the table filters through its filter object, the grid's
// record test as its callback.

class SearchFilterTableTest : public vd_test::TMemTableGridTest<> {
 protected:
  [[nodiscard]] TDBGridSearchPanelVd* Panel() const { return Grid->SearchPanel(); }
  [[nodiscard]] int N() const { return Data->FieldByName(u"n")->AsInteger(); }
  // The n of every record in the table's view, in order.
  [[nodiscard]] std::vector<int> View() {
    std::vector<int> ns;
    for (rtl::Integer v = 0; v < Table()->GetViewRecordCount(); ++v) {
      Table()->BeginRecordReading(v);
      ns.push_back(N());
      Table()->EndRecordReading();
    }
    return ns;
  }
  void Filter(const char16_t* Text) {
    Panel()->SetSearchingText(Text);
    Panel()->ApplySearchFilter();
  }
};

TEST_F(SearchFilterTableTest, TheTableFiltersThroughOneFilterObjectAndTheDatasetIsLeftAlone) {
  // g1 is A3 for records 15..19; g2 is B1 for records 2 and 3.
  Filter(u"a3");
  ASSERT_NE(Grid->FilterObj(), nullptr);
  EXPECT_EQ(Grid->FilterObj(), Table()->FilterObject());
  EXPECT_EQ(View(), (std::vector<int>{15, 16, 17, 18, 19}));
  EXPECT_FALSE(Data->Filtered());
  EXPECT_FALSE(static_cast<bool>(Data->OnFilterRecord()));
  EXPECT_EQ(Grid->SearchFilteredDataSet(), nullptr);

  rtl::TObject* first = Grid->FilterObj();
  Filter(u"B1");
  EXPECT_EQ(Grid->FilterObj(), first) << "the object is re-applied, not made again";
  EXPECT_EQ(View(), (std::vector<int>{2, 3}));
  EXPECT_EQ(Table()->Log, (std::vector<std::string>{"register", "filter create", "filter reapply"}));

  Panel()->CancelSearchFilter();
  EXPECT_EQ(Grid->FilterObj(), nullptr);
  EXPECT_EQ(Table()->FilterObject(), nullptr);
  EXPECT_EQ(Table()->Log.back(), "filter release");
  EXPECT_EQ(Table()->GetViewRecordCount(), 20);
  // Cancelling again has nothing to release.
  Panel()->CancelSearchFilter();
  EXPECT_EQ(Table()->Log.back(), "filter release");
}

// The whole view comes back with painting locked, the current record stays current and its
// row keeps its distance from the top row.
TEST_F(SearchFilterTableTest, ReleasingKeepsTheCurrentRecordAndItsPlaceOnScreen) {
  Panel()->SetOnCheckCellHitSearch(
      [this](TCustomDBGridVd*, TColumnVd* Column, bool& Accept) { Accept = Column->Index() == 0 && N() % 2 == 1; });
  Filter(u"");
  Table()->Notify(0, 4);
  ASSERT_EQ(Table()->GetViewRecordCount(), 10);
  Data->SetRecNo(14);  // n = 13, the seventh record of the view
  ASSERT_EQ(N(), 13);
  const rtl::Integer offset = Grid->Row() - Grid->TopRow();

  ASSERT_GT(offset, 0);

  // The table tells of its whole view coming back, and the grid's row follows the record to
  // its place in that view, as it does when it scrolls through the view.
  std::vector<bool> lockedOnMove;
  Data->SetAfterScroll([&](db::TDataSet*) {
    lockedOnMove.push_back(Grid->PaintLocked());
    Table()->Notify(0, 4);
    Grid->SetRow(Grid->TopDataOffset() + Table()->GetCurrentViewRecNo());
  });
  Panel()->CancelSearchFilter();
  Data->SetAfterScroll(nullptr);
  EXPECT_EQ(N(), 13);
  EXPECT_EQ(Table()->GetViewRecordCount(), 20);
  EXPECT_EQ(Grid->Row(), Grid->TopDataOffset() + 13);
  EXPECT_FALSE(lockedOnMove.empty());
  for (bool locked : lockedOnMove) EXPECT_TRUE(locked);
  EXPECT_FALSE(Grid->PaintLocked());
  EXPECT_EQ(Grid->Row() - Grid->TopRow(), offset);
}

// Filtering on typing, a key pressed while the table runs the filter makes the table abandon
// the run: the grid tests no further record. Without the switch, every record is tested.
TEST_F(SearchFilterTableTest, AWaitingKeyAbandonsTheRunOnlyWhenFilteringOnTyping) {
  TBox* inside = AddBox(Grid, 300);
  const struct {
    const char* Situation;
    bool OnTyping;
    bool InChild;
    int Tested;
    int Abandons;
  } cases[] = {
      {"on typing, a key for the grid", true, false, 5, 15},
      {"on typing, a key for the editor inside the grid", true, true, 5, 15},
      {"not on typing", false, false, 20, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Situation);
    Panel()->SetFilterOnTyping(c.OnTyping);
    ui::TWinControl* typedInto = c.InChild ? static_cast<ui::TWinControl*>(inside) : Grid;
    typedInto->SetFocus();
    int tested = 0;
    Panel()->SetOnCheckCellHitSearch([&](TCustomDBGridVd*, TColumnVd* Column, bool& Accept) {
      if (Column->Index() != 0) return;
      if (++tested == 5) win::PostMessage(typedInto->Handle(), win::WM_KEYDOWN, win::VK_SPACE, 0);
      Accept = true;
    });
    Table()->Log.clear();
    Filter(u"x");
    EXPECT_EQ(tested, c.Tested);
    EXPECT_EQ(std::count(Table()->Log.begin(), Table()->Log.end(), "filter abandon"), c.Abandons);
    win::MSG msg{};
    while (win::PeekMessage(msg, typedInto->Handle(), win::WM_KEYDOWN, win::WM_KEYDOWN, win::PM_REMOVE)) {
    }
  }
  Panel()->SetOnCheckCellHitSearch(nullptr);
  Panel()->CancelSearchFilter();
}

}  // namespace
