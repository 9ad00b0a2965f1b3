// The search panel's hit count from a frozen copy of the in-memory table: the same count as
// the grid's own cell test under every switch, the grid's test kept wherever a cell needs it,
// and a count whose data changes under it counted again.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/search/grid_search_panel.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/db/fields.h"
#include "platform/sys/thread.h"
#include "tests/grids/dbgrid/mem_table_grid_fixture.h"

namespace {

using namespace vd;

// n, g1, g2 and v of the rows: mixed letter case, words between delimiters, letters beyond
// ASCII, Nulls and negative numbers.
const std::vector<std::vector<rtl::Variant>> kRows = {
    {12, u"Anna Karenina", u"Ann Arbor", 10},
    {120, u"anna", u"annex", rtl::Variant::Null()},
    {-12, u"ANNAbel", u"", -120},
    {2012, u"Hanna-Maria", u"a.n.n", 0},
    {7, u"\u0416\u0430\u043d\u043d\u0430", u"\u00dcnal ann", 12},
    {rtl::Variant::Null(), u"\u0416\u0410\u041d\u041d\u0410 \u0438 \u0410\u043d\u043d\u0430", u"stra\u00dfe", 1212},
    {3, rtl::Variant::Null(), u"x anna", 312},
    {412, u"ann", u"Anna", 7},
};

class SearchHitCountTest : public vd_test::TMemTableGridTest<> {
 protected:
  SearchHitCountTest() : TMemTableGridTest<>(0) {
    for (const std::vector<rtl::Variant>& row : kRows) Data->AddRecordData(row);
    Data->Refresh();
    Grid->SearchPanel()->SetEnabled(true);
    Grid->UpdateSearchPanelPlacement();
  }

 public:
  // Public, for the case tables that reach the test through a reference.
  [[nodiscard]] TDBGridSearchPanelVd* Search() const { return Grid->SearchPanel(); }
  [[nodiscard]] TDBGridSearchPanelControlVd* Panel() const { return Grid->SearchPanelControl(); }

  void SetText(const rtl::String& Text) {
    Panel()->FindEditor()->SetTextInternally(Text);
    Search()->StoreSearchingText(Text);
  }

  // Runs the main thread's share until the count is through; false after 30 s.
  bool RunCountToItsEnd() {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (;;) {
      sys::TThread* thread = Panel()->SearchResultThread();
      if (thread == nullptr || (thread->Finished() && sys::RunningThreadCount() == 0)) return true;
      if (std::chrono::steady_clock::now() > deadline) return false;
      sys::CheckSynchronize(10);
    }
  }

  // The threaded count, and whether it read the frozen copy; then the count made here and
  // now through the grid's own cell test, which it must equal.
  rtl::Integer ThreadCount(bool& Frozen) {
    Panel()->UpdateFoundInfoInThread();
    Frozen = Panel()->SearchResultFromFrozenView();
    EXPECT_TRUE(RunCountToItsEnd());
    return Panel()->FoundCells();
  }
  rtl::Integer GridCount() {
    Panel()->UpdateFoundInfoNoThread();
    return Panel()->FoundCells();
  }
};

struct TSwitchCase {
  const char16_t* Text;
  bool CaseSensitive;
  bool WholeWords;
  bool BeginsWith;
  bool CurrentColumn;
  rtl::Integer Expected;
};

TEST_F(SearchHitCountTest, TheFrozenCountEqualsTheGridsCellTestUnderEverySwitch) {
  const TSwitchCase kCases[] = {
      {u"ann", false, false, false, false, 10},
      {u"ann", true, false, false, false, 6},
      {u"Ann", true, false, false, false, 3},
      {u"anna", false, true, false, false, 4},
      {u"anna", false, false, true, false, 4},
      {u"anna", false, true, true, false, 3},
      {u"ann", false, true, true, false, 2},
      {u"\u0436\u0430\u043d\u043d\u0430", false, false, false, false, 2},
      {u"\u0416\u0410\u041d\u041d\u0410", true, true, false, false, 1},
      {u"\u0430\u043d\u043d\u0430", false, true, false, false, 1},
      {u"STRA\u00dfE", false, false, false, false, 1},
      {u"12", false, false, false, false, 9},
      {u"12", false, true, false, false, 3},
      {u"-1", false, false, true, false, 2},
      {u"ann", false, false, false, true, 5},
      {u"n", false, true, false, false, 1},
  };
  Grid->SetSelectedIndex(1);
  for (const TSwitchCase& c : kCases) {
    SCOPED_TRACE(rtl::StringToUtf8(c.Text) + (c.CaseSensitive ? " case" : "") + (c.WholeWords ? " words" : "") +
                 (c.BeginsWith ? " begins" : "") + (c.CurrentColumn ? " column" : ""));
    Search()->SetCaseSensitive(c.CaseSensitive);
    Search()->SetWholeWords(c.WholeWords);
    Search()->SetCellBeginsWithMode(c.BeginsWith);
    Search()->SetSearchScope(c.CurrentColumn ? gssCurrentColumnVd : gssEntireGridVd);
    SetText(c.Text);
    bool frozen = false;
    const rtl::Integer found = ThreadCount(frozen);
    EXPECT_TRUE(frozen);
    EXPECT_EQ(found, c.Expected);
    EXPECT_EQ(GridCount(), found);
  }
  // An empty search text matches every cell.
  Search()->SetSearchScope(gssEntireGridVd);
  Panel()->FindEditor()->SetTextInternally(u"a");
  Search()->StoreSearchingText(u"");
  bool frozen = false;
  EXPECT_EQ(ThreadCount(frozen), static_cast<rtl::Integer>(kRows.size() * 4));
  EXPECT_TRUE(frozen);
}

// Wherever the text of a cell is the grid's to make, the count goes through the grid, and
// still comes to the same.
TEST_F(SearchHitCountTest, CellsOnlyTheGridCanReadAreCountedThroughIt) {
  struct TCase {
    const char* What;
    std::function<void(SearchHitCountTest&)> Set;
    bool Frozen;
  };
  const std::vector<TCase> cases = {
      {"a hidden column", [](SearchHitCountTest& T) { T.Column(2)->SetVisible(false); }, true},
      {"a column without a field", [](SearchHitCountTest& T) { T.Grid->Columns()->Add(); }, true},
      {"the panel's cell handler",
       [](SearchHitCountTest& T) {
         T.Search()->SetOnCheckCellHitSearch([](TCustomDBGridVd*, TColumnVd* Column, bool& Accept) {
           Accept = Column->Index() == 0;
         });
       },
       false},
      {"a field's text handler",
       [](SearchHitCountTest& T) {
         T.Data->FieldByName(u"g1")->SetOnGetText(
             [](db::TField*, rtl::String& Text, bool) { Text = u"ann"; });
       },
       false},
      {"a column's display format",
       [](SearchHitCountTest& T) { T.Column(3)->SetDisplayFormat(u"0.0"); }, false},
      {"a field's display format",
       [](SearchHitCountTest& T) {
         dynamic_cast<db::TNumericField*>(T.Data->FieldByName(u"n"))->SetDisplayFormat(u"#,##0");
       },
       false},
  };
  SetText(u"12");
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    c.Set(*this);
    bool frozen = false;
    const rtl::Integer found = ThreadCount(frozen);
    EXPECT_EQ(frozen, c.Frozen);
    EXPECT_EQ(GridCount(), found);
  }
}

// A value given to a text column as a number is kept whole, and only the grid turns it into
// text: the count asks the main thread for that row and waits there, the frozen copy in
// hand, while the data changes. The count starts again on the changed data.
TEST_F(SearchHitCountTest, ACountWhoseDataChangesUnderItCountsAgain) {
  struct TCase {
    const char* What;
    std::function<void(SearchHitCountTest&)> Change;
  };
  const std::vector<TCase> cases = {
      {"edit and delete",
       [](SearchHitCountTest& T) {
         T.Data->First();
         T.Data->Edit();
         T.Data->FieldByName(u"g2")->SetAsString(u"ann ann");
         T.Data->Post();
         T.Data->Next();
         T.Data->Delete();
       }},
      {"insert", [](SearchHitCountTest& T) { T.Data->InsertRecord({1, u"anna", u"anna", 1}); }},
      {"emptied", [](SearchHitCountTest& T) { T.Data->EmptyTable(); }},
      {"the search filter's view",
       [](SearchHitCountTest& T) {
         T.Search()->StoreSearchingText(u"anna");
         T.Grid->ApplySearchFilter(u"anna");
         T.Search()->StoreSearchingText(u"ann");
       }},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.What);
    if (Grid->FilterObj() != nullptr) Grid->CancelSearchFilter();
    Data->EmptyTable();
    for (const std::vector<rtl::Variant>& row : kRows) Data->AddRecordData(row);
    Data->AddRecordData({5, rtl::Variant(55), u"ann", 5});
    Data->Refresh();
    SetText(u"ann");
    const rtl::Integer before = GridCount();
    Panel()->UpdateFoundInfoInThread();
    ASSERT_TRUE(Panel()->SearchResultFromFrozenView());
    c.Change(*this);
    ASSERT_TRUE(RunCountToItsEnd());
    const rtl::Integer found = Panel()->FoundCells();
    EXPECT_TRUE(Panel()->SearchResultFinished());
    const rtl::Integer after = GridCount();
    EXPECT_NE(after, before);
    EXPECT_EQ(found, after);
  }
}

}  // namespace
