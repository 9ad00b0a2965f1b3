// The grid scrolling the in-memory table's view: one row per view record, the current cell
// following the table's current record, fetches for rows the view leaves empty, the table's
// record events moving single rows, and positions and selections through view numbers.

#include <gtest/gtest.h>

#include <cstdint>

#include <algorithm>
#include <string>
#include <vector>

#include "grids/axis/grouping/group_data_tree.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_footer.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/axis/grouping/group_footers.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/parts/row_detail.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/parts/row_panel.h"
#include "grids/dbgrid/data/selected_rows.h"
#include "grids/dbgrid/data/selection.h"
#include "grids/dbgrid/parts/sum_list.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/win/messages.h"
#include "tests/grids/dbgrid/mem_table_grid_fixture.h"

namespace vd_test {
namespace {

using vd::TCustomDBGridVd;

class DBGridViewScroll : public TMemTableGridTest<> {
 protected:
  explicit DBGridViewScroll(int Records = 20) : TMemTableGridTest<>(Records) {}
  [[nodiscard]] int Top() const { return Grid->TopDataOffset(); }
  [[nodiscard]] int N() const { return Data->FieldByName(u"n")->AsInteger(); }
  [[nodiscard]] bool CurrentRowShows() const {
    return Grid->Row() >= Grid->TopRow() && Grid->Row() <= Grid->LastFullVisibleRow();
  }
  // Every data row's height without its line, from the first.
  [[nodiscard]] std::vector<int> Heights() const {
    std::vector<int> heights;
    for (int r = Top(); r < Grid->RowCount(); ++r) heights.push_back(Grid->RowHeightWithoutLine(r));
    return heights;
  }
  // Rows fitted to the text, each as tall as its record's n says (20 + n), or every one
  // Fixed pixels high; Asked counts the questions.
  void HeightFromRecord(int Fixed = 0) {
    Grid->SetOptionsVd(Grid->OptionsVd() + vd::TDBGridVdOptions{vd::dghAutoFitRowHeight});
    Grid->SetOnGetRowHeight([this, Fixed](rtl::TObject*, rtl::Integer& Height) {
      ++Asked;
      Height = Fixed > 0 ? Fixed : 20 + N();
    });
  }
  int Asked = 0;
};

// --- The layout.

TEST_F(DBGridViewScroll, EveryViewRecordHasARowAndTheCurrentCellFollowsTheTable) {
  ASSERT_TRUE(Grid->ViewScrolling());
  EXPECT_EQ(Grid->DataLink()->BufferCount(), 1);
  EXPECT_EQ(Grid->RowCount(), Top() + 20);
  EXPECT_EQ(Grid->DataRowCount(), Grid->InstantReadRecordCount());
  ASSERT_LT(Grid->LastFullVisibleRow(), Grid->RowCount() - 1) << "the view shows part of the rows";

  Data->SetRecNo(18);
  EXPECT_EQ(Grid->Row(), Top() + 17);
  EXPECT_TRUE(CurrentRowShows());
  Data->First();
  EXPECT_EQ(Grid->Row(), Top());
  EXPECT_EQ(Grid->TopRow(), Top());

  // A collapsed tree leaves its hidden records out of the view, and out of the rows.
  std::vector<int> levels(20, 1);
  levels[1] = levels[2] = levels[3] = 2;
  Table()->SetTree(levels);
  Table()->Expanded[0] = false;
  Table()->RebuildView();
  Grid->RecalcRowLayout();
  EXPECT_EQ(Grid->RowCount(), Top() + 17);
  Data->SetRecNo(6);
  EXPECT_EQ(Grid->Row(), Top() + 2) << "record 6 is the third view record";
}

// Let go of at run time, the table's view no longer gives the rows: the link's buffered
// records do, until the grid takes the table up again.
TEST_F(DBGridViewScroll, TheRowsFollowTheGridLettingGoOfTheTableAndTakingItUpAgain) {
  Data->SetRecNo(3);
  Grid->SetTryUseMemTableInt(false);
  ASSERT_FALSE(Grid->ViewScrolling());
  const int buffered = Grid->DataLink()->RecordCount();
  EXPECT_GT(buffered, 1);
  EXPECT_LT(buffered, 20);
  EXPECT_EQ(Grid->RowCount(), Top() + buffered);
  EXPECT_EQ(Grid->Row(), Top() + Grid->DataLink()->ActiveRecord());

  Grid->SetTryUseMemTableInt(true);
  ASSERT_TRUE(Grid->ViewScrolling());
  EXPECT_EQ(Grid->DataLink()->BufferCount(), 1);
  EXPECT_EQ(Grid->RowCount(), Top() + 20);
  EXPECT_EQ(Grid->Row(), Top() + 2);
}

TEST_F(DBGridViewScroll, WithoutExtendedScrollingTheBarShowsTheDatasetsPlace) {
  int position = 0, min = 0, max = 0, page = 0;
  int basePosition = 0, baseMin = 0, baseMax = 0, basePage = 0;
  Grid->GetVertScrollBarParams(position, min, max, page);
  Grid->vd::TCustomDBAxisGridVd::GetVertScrollBarParams(basePosition, baseMin, baseMax, basePage);
  EXPECT_EQ(std::vector<int>({position, min, max, page}), std::vector<int>({basePosition, baseMin, baseMax, basePage}));

  vd::TDBGridVdCenter* centre = rtl::Create<vd::TDBGridVdCenter>();
  rtl::ScopeExit freeCentre([&] {
    Grid->SetCenter(nullptr);
    rtl::Free(centre);
  });
  centre->SetUseExtendedScrollingForMemTable(false);
  Grid->SetCenter(centre);
  ASSERT_TRUE(Grid->ViewScrolling());
  // The memory dataset numbers its records: the range counts them and the page the rows
  // shown, so the thumb is the visible share, at the travel's start for the first record
  // and at its end for the last.
  const int visible = Grid->VisibleRowCount();
  ASSERT_LT(visible, 20);
  Data->First();
  Grid->GetVertScrollBarParams(position, min, max, page);
  EXPECT_EQ(std::vector<int>({position, min, max, page}), std::vector<int>({1, 1, 20, visible}));
  Data->Last();
  Grid->GetVertScrollBarParams(position, min, max, page);
  EXPECT_EQ(std::vector<int>({position, min, max, page}), std::vector<int>({20 - visible + 1, 1, 20, visible}));
}

// Scrolling by pixels, the wheel scrolls the rows and leaves the record; with Shift it moves
// the record, by a page with Ctrl as well.
TEST_F(DBGridViewScroll, TheWheelScrollsTheViewAndWithShiftMovesTheRecord) {
  ASSERT_TRUE(Grid->IsExtendedScrolling());
  const auto wheel = [this](ui::TShiftState Shift) {
    Grid->Perform(win::CM_MOUSEWHEEL, ui::PackWheel(Shift, -120), win::PointToLParam(gfx::TPoint{20, 40}));
  };
  Data->SetRecNo(2);
  wheel({});
  EXPECT_GT(Grid->TopRow(), Top());
  EXPECT_EQ(N(), 1) << "the record stays";
  // A notch moves the record as many rows as the wheel-lines metric answers.
  const int lines = vd::TCustomGridVd::WheelLines();
  wheel({ui::ssShift});
  EXPECT_EQ(N(), 1 + lines);
  const int page = Grid->VisibleRowCount();
  wheel({ui::ssShift, ui::ssCtrl});
  EXPECT_EQ(N(), 1 + lines + page);
  EXPECT_TRUE(CurrentRowShows());
}

// An empty table shows one empty row, which its first record takes.
class DBGridViewEmpty : public DBGridViewScroll {
 protected:
  DBGridViewEmpty() : DBGridViewScroll(0) {}
};

TEST_F(DBGridViewEmpty, TheFirstRecordTakesTheEmptyRow) {
  EXPECT_EQ(Grid->RowCount(), Top() + 1);
  EXPECT_EQ(Grid->Row(), Top());
  Data->AppendRecord({rtl::Variant(0), rtl::Variant(u"A0"), rtl::Variant(u"B0"), rtl::Variant(0)});
  EXPECT_EQ(Grid->RowCount(), Top() + 1);
  Table()->Notify(0, 0);
  EXPECT_EQ(Grid->RowCount(), Top() + 1);
  Table()->Notify(0, 2);
  EXPECT_EQ(Grid->RowCount(), Top() + 1) << "the last row stays, empty or not";
}

// A table that holds fewer records than the view shows is asked for the rest: as many as the
// free space holds, and one more.
class DBGridViewFetch : public DBGridViewScroll {
 protected:
  DBGridViewFetch() : DBGridViewScroll(3) {}
};

TEST_F(DBGridViewFetch, AViewNotFilledAsksTheTableForTheRecordsTheFreeRowsWouldShow) {
  Table()->Log.clear();
  Grid->RecalcRowLayout();
  vd::TGridAxisDataVd* axis = Grid->VertAxis();
  const int free = axis->ContraStart() - axis->RolInClientBoundary();
  ASSERT_GT(free, Grid->StdDefaultRowHeight() * 3);
  const std::string expected = "fetch " + std::to_string(free / Grid->StdDefaultRowHeight() + 1);
  EXPECT_EQ(std::count(Table()->Log.begin(), Table()->Log.end(), expected), 1);
}

// The table's answer to a fetch tells the grid of its records, and the layout that follows
// does not ask again while the first asking is under way.
TEST_F(DBGridViewFetch, ATableAnsweringAFetchWithItsRecordsIsNotAskedAgainMeanwhile) {
  int answers = 0;
  Table()->OnFetch = [&](rtl::Integer) {
    ++answers;
    Table()->Notify(-1, 4, -1);
  };
  const int before = Table()->Fetches;
  Grid->RecalcRowLayout();
  EXPECT_EQ(Table()->Fetches - before, 1);
  EXPECT_EQ(answers, 1);
  Table()->OnFetch = nullptr;
}

TEST_F(DBGridViewScroll, AFullViewFetchesOnlyOnceScrolledToItsEnd) {
  Table()->Log.clear();
  Grid->RecalcRowLayout();
  EXPECT_EQ(Table()->Fetches, 0);
  Data->Last();
  Grid->ScrollCellInView(Grid->CurCell(), false, true);
  ASSERT_EQ(Grid->LastFullVisibleRow(), Grid->RowCount() - 1);
  EXPECT_GE(Table()->Fetches, 1);
  EXPECT_EQ(Table()->Log.back(), "fetch 1");
}

// --- Row heights and the table's record events.

TEST_F(DBGridViewScroll, AFixedHeightFromTheHandlerGivesEveryFittedRowThatHeight) {
  HeightFromRecord(30);
  Table()->Notify(-1, 4, -1);
  EXPECT_EQ(Heights(), std::vector<int>(20, 30));
}

TEST_F(DBGridViewScroll, RecordEventsMoveSingleRowsAndAWholeTableChangeLaysThemOutAfresh) {
  HeightFromRecord();
  Table()->Notify(-1, 4, -1);
  std::vector<int> expected;
  for (int n = 0; n < 20; ++n) expected.push_back(20 + n);
  ASSERT_EQ(Heights(), expected);

  struct Step {
    const char* Name;
    int RecNum, EventType, Other;
    std::vector<int> Front;  // the first rows' heights after the event
    int Rows;
  };
  const Step steps[] = {
      {"inserted at 2 takes a row there, read from its record", 2, 0, 0, {20, 21, 22, 22, 23}, 21},
      {"deleted at 2 gives its row up", 2, 2, 0, {20, 21, 22, 23, 24}, 20},
      {"moved from 4 to 1", 1, 3, 4, {20, 24, 21, 22, 23}, 20},
      {"changed at 1 is measured again", 1, 1, 0, {20, 21, 21, 22, 23}, 20},
      {"rows the grid has not are ignored", 40, 1, 0, {20, 21, 21, 22, 23}, 20},
      {"nor deleted", 40, 2, 0, {20, 21, 21, 22, 23}, 20},
      {"nor moved", 1, 3, 40, {20, 21, 21, 22, 23}, 20},
      {"the whole table", -1, 4, -1, {20, 21, 22, 23, 24}, 20},
  };
  for (const Step& step : steps) {
    Table()->Notify(step.RecNum, step.EventType, step.Other);
    const std::vector<int> heights = Heights();
    EXPECT_EQ(std::vector<int>(heights.begin(), heights.begin() + 5), step.Front) << step.Name;
    EXPECT_EQ(Grid->DataRowCount(), step.Rows) << step.Name;
  }
  EXPECT_EQ(Heights(), expected);
}

// Held without view scrolling, the table's records are read through the link's buffer, and
// the rows follow the dataset's notices rather than the table's record events.
TEST_F(DBGridViewScroll, WithoutViewScrollingRecordEventsMoveNoRows) {
  vd::TDBGridVdCenter* centre = rtl::Create<vd::TDBGridVdCenter>();
  rtl::ScopeExit freeCentre([&] {
    Grid->SetCenter(nullptr);
    rtl::Free(centre);
  });
  centre->SetTryUseViewScroll(false);
  Grid->SetCenter(centre);
  Grid->RecalcRowLayout();
  ASSERT_FALSE(Grid->ViewScrolling());
  ASSERT_TRUE(Grid->HasIntMemTable());
  const int rows = Grid->RowCount();
  ASSERT_EQ(rows, Top() + Grid->DataLink()->RecordCount());
  for (int type : {0, 2, 3, 4}) {
    Table()->Notify(1, type, 2);
    EXPECT_EQ(Grid->RowCount(), rows) << "event " << type;
  }
}

TEST_F(DBGridViewScroll, ATreeLeavesItsRowsToTheLayoutWhichMeasuresFittedRowsAgain) {
  HeightFromRecord();
  Table()->SetTree(std::vector<int>(20, 1));
  Asked = 0;
  Table()->Notify(3, 0);
  Table()->Notify(-1, 4, -1);
  EXPECT_EQ(Asked, 0);
  EXPECT_EQ(Grid->DataRowCount(), 20);
  Grid->RecalcRowLayout();
  EXPECT_EQ(Asked, 20) << "every row measured once";
  Grid->RecalcRowLayout();
  EXPECT_EQ(Asked, 20) << "and not again";
}

// Grouped, a whole-table change rebuilds the group rows and recalculates the sums, unless the
// grid's own move of the dataset brought it.
TEST_F(DBGridViewScroll, AGroupedWholeTableChangeRebuildsTheGroupsUnlessTheGridMovedTheDataset) {
  Group(1);
  int recalcs = 0;
  Grid->SetOnSumListRecalcAll([&](rtl::TObject*) { ++recalcs; });
  Grid->SumList()->SetActive(true);
  recalcs = 0;
  Tree()->DeleteRecordNodes();
  ASSERT_EQ(Tree()->GetNodeByRecordViewNo(7), nullptr);
  Grid->SetInternalUpdatingDatasetPos(true);
  Table()->Notify(-1, 4, -1);
  EXPECT_NE(Tree()->GetNodeByRecordViewNo(7), nullptr) << "the tree is rebuilt all the same";
  EXPECT_EQ(recalcs, 0);
  Grid->SetInternalUpdatingDatasetPos(false);
  Table()->Notify(-1, 4, -1);
  EXPECT_GE(recalcs, 1);
  EXPECT_FALSE(Grid->InternalUpdatingDatasetPos());
}

TEST_F(DBGridViewScroll, TheOpenDetailPanelMakesOnlyTheCurrentRowTaller) {
  HeightFromRecord(30);
  Table()->Notify(-1, 4, -1);
  Data->SetRecNo(4);
  vd::TRowDetailPanelVd* panel = Grid->RowDetailPanel();
  panel->SetActive(true);
  panel->SetHeight(50);
  panel->SetVisible(true);
  ASSERT_TRUE(Grid->RowDetailControl()->Visible());
  std::vector<int> expected(20, 30);
  expected[3] = 80;
  EXPECT_EQ(Heights(), expected) << "opening sizes the current row";
  Grid->UpdateAllDataRowHeights();
  EXPECT_EQ(Heights(), expected) << "and measuring every row keeps it";
  panel->SetVisible(false);
  EXPECT_EQ(Heights(), std::vector<int>(20, 30)) << "closing gives the height back";

  // The record the panel opened under may be gone after a whole-table change: it closes.
  panel->SetVisible(true);
  ASSERT_EQ(Heights(), expected);
  Table()->Notify(-1, 4, -1);
  EXPECT_FALSE(panel->Visible());
  EXPECT_EQ(Heights(), std::vector<int>(20, 30));
}

TEST_F(DBGridViewScroll, GroupedRowsTakeTheirNodesHeight) {
  Grid->SetOnGetRowHeight([](rtl::TObject*, rtl::Integer& Height) { Height = 30; });
  Group(1);
  Tree()->ExpandLevel(1);
  ASSERT_EQ(Tree()->FlatVisibleItem(0)->NodeType(), vd::dntDataGroupVd);
  ASSERT_EQ(Tree()->FlatVisibleItem(1)->NodeType(), vd::dntDataSetRecordVd);
  Grid->UpdateAllDataRowHeights();
  EXPECT_EQ(Grid->RowHeightWithoutLine(Top()), Grid->StdDefaultRowHeight()) << "a group row";
  EXPECT_EQ(Grid->RowHeightWithoutLine(Top() + 1), 30) << "a record row";
}

// A grouped grid that takes up its table builds the group tree once, with the table's change
// notice; every group row and record row has its node's height all the same.
TEST_F(DBGridViewScroll, AGroupedGridTakingUpItsTableBuildsTheTreeOnce) {
  Grid->SetOnGetRowHeight([](rtl::TObject*, rtl::Integer& Height) { Height = 30; });
  Group(1);
  Grid->SetDataSource(nullptr);
  Tree()->ExpandLevel(1);
  const std::uint64_t builds = Tree()->BuildCount();
  Grid->SetDataSource(Source.get());
  EXPECT_EQ(Tree()->BuildCount(), builds + 1);
  Tree()->ExpandLevel(1);
  ASSERT_EQ(Tree()->FlatVisibleCount(), 4 + 20);
  for (rtl::Integer i = 0; i < Tree()->FlatVisibleCount(); ++i) {
    const bool group = Tree()->FlatVisibleItem(i)->NodeType() == vd::dntDataGroupVd;
    EXPECT_EQ(Grid->RowHeightWithoutLine(Top() + i), group ? Grid->StdDefaultRowHeight() : 30) << "row " << i;
  }
}

// The grid-level group footers are the first footer rows while grouping works, each as
// tall as its items ask.
TEST_F(DBGridViewScroll, GroupFootersTakeFooterRowsAboveTheColumnFootersWhileGrouped) {
  Grid->SetFooterRowCount(1);
  Grid->FooterParams()->SetRowHeight(30);
  Group(1);
  auto* footer = static_cast<vd::TGridDataGroupFooterVd*>(Grid->DataGrouping()->Footers()->Add());
  footer->SetVisible(true);
  Grid->LayoutChanged();
  Grid->UpdateAllDataRowHeights();
  ASSERT_EQ(GridGroupFooterRowCount(Grid->DataGrouping()), 1);
  EXPECT_EQ(Grid->FullFooterRowCount(), 2);
  EXPECT_EQ(Grid->ContraRowCount(), 2);
  const int line = Grid->GridLineWidth();
  EXPECT_EQ(Grid->RowHeights(Grid->RowCount()), 30 + line) << "RowHeight with no lines: 30";
  EXPECT_EQ(Grid->RowHeights(Grid->RowCount() + 1), 30 + line) << "the column footer row, as the footer parameters ask";

  Grid->DataGrouping()->SetActive(false);
  Grid->LayoutChanged();
  EXPECT_EQ(Grid->FullFooterRowCount(), 1);
  EXPECT_EQ(Grid->ContraRowCount(), 1);
}

// --- Positions.

TEST_F(DBGridViewScroll, ABookmarkComesBackToItsRecordAtItsPlaceInTheView) {
  Data->SetRecNo(10);
  Grid->SetTopRow(Top() + 5);
  ASSERT_EQ(Grid->Row(), Top() + 9);
  Grid->SaveBookmark();
  Data->Last();
  ASSERT_NE(Grid->TopRow(), Top() + 5);
  Grid->RestoreBookmark();
  EXPECT_EQ(N(), 9);
  EXPECT_EQ(Grid->Row(), Top() + 9);
  EXPECT_EQ(Grid->TopRow(), Top() + 5);

  Grid->SaveVertPos(u"n");
  Data->First();
  Grid->RestoreVertPos(u"n");
  EXPECT_EQ(N(), 9);
  EXPECT_EQ(Grid->TopRow(), Top() + 5);
  EXPECT_EQ(Grid->DataRowToRecNo(9), 10);
}

TEST_F(DBGridViewScroll, ABookmarkTheViewNoLongerShowsIsNotGoneTo) {
  Data->SetRecNo(10);
  Grid->SaveBookmark();
  Data->SetRecNo(3);
  Table()->CreateFilterObject([this] { return N() != 9; });
  Grid->RestoreBookmark();
  EXPECT_EQ(N(), 2);
  Table()->ReleaseFilterObject(Table()->FilterObject());
}

TEST_F(DBGridViewScroll, ThePreviousRecordIsTheViewsAlsoWhenGrouped) {
  Grid->SetSelectedIndex(3);
  Data->SetRecNo(6);
  Grid->SetValueFromPrevRecord();
  EXPECT_EQ(Data->FieldByName(u"v")->AsInteger(), 40);
  Data->Cancel();

  Group(1);
  Tree()->ExpandLevel(1);
  Data->SetRecNo(7);
  Grid->SetValueFromPrevRecord();
  EXPECT_EQ(Data->FieldByName(u"v")->AsInteger(), 50) << "view record 5, not the group row above";
  Data->Cancel();

  Data->First();
  Grid->SetValueFromPrevRecord();
  EXPECT_EQ(Data->State(), db::dsBrowse) << "nothing before the first record";
}

// --- Selections.

TEST_F(DBGridViewScroll, ARectangleFindsItsRowsThroughTheViewNumbersOfItsBookmarks) {
  vd::TDBGridVdSelection* selection = Grid->SelectionVd();
  Data->SetRecNo(4);
  const db::TBookmark first = Data->Bookmark();
  Data->SetRecNo(13);
  const db::TBookmark last = Data->Bookmark();
  selection->Rect()->Select(0, last, false);
  selection->Rect()->Select(2, first, true);
  ASSERT_EQ(selection->SelectionType(), vd::gstRectangle);
  const int lookups = Table()->BookmarkLookups;
  vd::TGridRect rect = selection->SelectionToGridRect();
  EXPECT_EQ(rect.Top, Top() + 3);
  EXPECT_EQ(rect.Bottom, Top() + 12);
  EXPECT_EQ(rect.Left, Grid->DataColToGridCol(0));
  EXPECT_EQ(rect.Right, Grid->DataColToGridCol(2));
  EXPECT_EQ(Table()->BookmarkLookups - lookups, 2) << "the table maps the two corners, nothing is scanned";

  // Grouped, a record's row is its node's place among the group rows: view records 3 and
  // 12 sit under the groups of their five.
  Group(1);
  Tree()->ExpandLevel(1);
  selection->Rect()->Select(0, last, false);
  selection->Rect()->Select(2, first, true);
  rect = selection->SelectionToGridRect();
  EXPECT_EQ(rect.Top, Top() + 4);
  EXPECT_EQ(rect.Bottom, Top() + 15);
}

// Grouped, selected records show on their record rows; group rows between them are no
// records and never count as selected.
TEST_F(DBGridViewScroll, SelectedRecordsFindTheirRowsAmongTheGroupRows) {
  Group(1);
  Tree()->ExpandLevel(1);
  ASSERT_EQ(Grid->RowCount(), Top() + Tree()->FlatVisibleCount());
  vd::TBookmarkListVd* rows = Grid->SelectedRows();
  rows->SetLinkActive(true);
  for (int recNo : {6, 8}) {
    Data->SetRecNo(recNo);
    rows->SetCurrentRowSelected(true);
  }
  Data->First();
  const vd::TGridRect rect = Grid->SelectionVd()->SelectionToGridRect();
  // Records 5 and 7 (from 0) sit under the group row of the second five, flat row 6, which
  // reads the group's first record and still is no selected row.
  EXPECT_EQ(rect.Top, Top() + 7);
  EXPECT_EQ(rect.Bottom, Top() + 9);
  EXPECT_EQ(N(), 0) << "the reading put the current record back";
}

}  // namespace
}  // namespace vd_test
