// The sort-marked columns (the list's holes, clearing every marker, the end of multi-column
// marking) and the data area the sort hand-over and auto-scroll measure.

#include <gtest/gtest.h>

#include <vector>

#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "tests/grids/dbgrid/columns/columns_fixture.h"

namespace {

using namespace vd;

// Sort indexes as a restored layout leaves them: set inside one update of the columns, whose
// end rebuilds the list; each indexed column also carries a marker.
void MarkColumns(vd_test::TColumnsGridFixture& F, const std::vector<rtl::Integer>& Indexes) {
  F.Grid->Columns()->BeginUpdate();
  for (size_t i = 0; i < Indexes.size(); ++i) {
    F.Column(static_cast<int>(i))->Title()->SetSortIndex(Indexes[i]);
    if (Indexes[i] > 0) F.Column(static_cast<int>(i))->Title()->SetSortMarker(smDownVd);
  }
  F.Grid->Columns()->EndUpdate();
}

std::vector<int> ListShape(TCustomDBGridVd* Grid) {
  std::vector<int> shape;
  TColumnsVdList* list = Grid->SortMarkedColumns();
  for (rtl::Integer i = 0; i < list->Count(); ++i) shape.push_back(list->Column(i) ? list->Column(i)->Index() : -1);
  return shape;
}

std::vector<TSortMarkerVd> Markers(vd_test::TColumnsGridFixture& F, int Count) {
  std::vector<TSortMarkerVd> markers;
  for (int i = 0; i < Count; ++i) markers.push_back(F.Column(i)->Title()->SortMarker());
  return markers;
}

TEST(DBGridSortMarking, AListHasAHoleWhereNoColumnClaimsAnIndex) {
  vd_test::TColumnsGridFixture f(3);
  MarkColumns(f, {1, 0, 3});
  EXPECT_EQ(ListShape(f.Grid), (std::vector<int>{0, -1, 2}));
}

struct TSortEndCase {
  const char* Name;
  std::vector<rtl::Integer> Indexes;
  std::vector<TSortMarkerVd> Markers;
};

// Turning multi-column marking off keeps the marker of the first column the list holds;
// holes are skipped, wherever they are.
TEST(DBGridSortMarking, EndingMultiColumnMarkingKeepsOnlyTheFirstColumnsMarker) {
  const std::vector<TSortEndCase> cases = {
      {"three columns", {1, 2, 3, 0}, {smDownVd, smNoneVd, smNoneVd, smNoneVd}},
      {"a hole in the middle", {1, 0, 3, 0}, {smDownVd, smNoneVd, smNoneVd, smNoneVd}},
      {"a hole first", {0, 2, 3, 0}, {smNoneVd, smDownVd, smNoneVd, smNoneVd}},
      {"only holes before the last", {0, 0, 0, 4}, {smNoneVd, smNoneVd, smNoneVd, smDownVd}},
  };
  for (const TSortEndCase& c : cases) {
    SCOPED_TRACE(c.Name);
    vd_test::TColumnsGridFixture f(4);
    f.Grid->SetOptionsVd(f.Grid->OptionsVd() + TDBGridVdOptions{dghMultiSortMarking});
    MarkColumns(f, c.Indexes);
    f.Grid->SetOptionsVd(f.Grid->OptionsVd() - TDBGridVdOptions{dghMultiSortMarking});
    EXPECT_EQ(Markers(f, 4), c.Markers);
    for (rtl::Integer i = 0; i < f.Grid->SortMarkedColumns()->Count(); ++i) {
      TColumnVd* column = f.Grid->SortMarkedColumns()->Column(i);
      if (column != nullptr) {
        EXPECT_NE(column->Title()->SortMarker(), smNoneVd) << "only marked columns stay listed";
      }
    }
  }
}

TEST(DBGridSortMarking, ClearingTheMarkersEmptiesTheListInOneUpdate) {
  vd_test::TColumnsGridFixture f(3);
  MarkColumns(f, {2, 0, 1});
  const int layouts = f.Grid->LayoutChanges;
  f.Grid->ClearSortMarkers();
  EXPECT_EQ(Markers(f, 3), (std::vector<TSortMarkerVd>{smNoneVd, smNoneVd, smNoneVd}));
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(f.Column(i)->Title()->SortIndex(), 0);
  }
  EXPECT_EQ(f.Grid->SortMarkedColumns()->Count(), 0);
  EXPECT_EQ(f.Grid->LayoutChanges, layouts + 1);
}

TEST(DBGridDataArea, TheDataAreaTakesTheTrailingColumnsAndLeavesTheFooterRows) {
  vd_test::TColumnsGridFixture f(3, true, 4);  // 1 + 3 columns, 1 + 4 rows
  f.Grid->SetBounds(0, 0, 400, 300);
  f.Grid->SetContraColCount(1);  // the last data column pinned at the right
  f.Grid->SetContraRowCount(1);
  const TGridRect box = f.Grid->DataBox();
  EXPECT_EQ(box, (TGridRect{1, 1, 3, 4}));
  const gfx::TRect first = f.Grid->CellRect(1, 1);
  const gfx::TRect last = f.Grid->CellRect(3, 4);
  const gfx::TRect rect = f.Grid->DataRect();
  EXPECT_EQ(rect.Left, first.Left);
  EXPECT_EQ(rect.Top, first.Top);
  EXPECT_EQ(rect.Right, last.Right);
  EXPECT_EQ(rect.Bottom, last.Bottom);
}

}  // namespace
