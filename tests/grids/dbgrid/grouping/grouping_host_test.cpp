// What the grouping asks of the grid as its host: here, measuring one flat row again when a
// record changed without leaving its group.

#include <gtest/gtest.h>

#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/data/selected_rows.h"
#include "grids/dbgrid/dbgrid_option_sets.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "platform/rtl/scope.h"
#include "tests/grids/dbgrid/mem_table_grid_fixture.h"
#include "tests/grids/dbgrid/paint_fixture.h"

namespace vd_test {
namespace {

using namespace vd;

class DBGridGroupingHostRows : public TMemTableGridTest<> {
 protected:
  // Rows fitted to their text, g2 wrapped in a narrow column, the rows grouped by g1 and open.
  DBGridGroupingHostRows() {
    TDBGridVdOptions options = Grid->OptionsVd();
    options.Include(dghAutoFitRowHeight);
    Grid->SetOptionsVd(options);
    Column(2)->SetWordWrap(true);
    Column(2)->SetWidth(40);
    Group(1);
    Tree()->ExpandLevel(1);
  }
  // The grid row showing view record ViewRecNo.
  rtl::Integer RowOfRecord(rtl::Integer ViewRecNo) const {
    for (rtl::Integer i = 0; i < Tree()->FlatVisibleCount(); ++i) {
      TGroupDataTreeNodeVd* node = Tree()->FlatVisibleItem(i);
      if (node->NodeType() == dntDataSetRecordVd && node->DataSetRecordViewNo() == ViewRecNo)
        return Grid->TopDataOffset() + i;
    }
    return -1;
  }
};

TEST_F(DBGridGroupingHostRows, ARecordWhoseTextGrewInItsGroupGetsItsNewHeight) {
  const rtl::Integer row = RowOfRecord(3);
  ASSERT_GE(row, 0);
  const rtl::Integer before = Grid->RowHeights(row);
  const rtl::Integer neighbour = Grid->RowHeights(row + 1);
  const rtl::Integer rows = Grid->RowCount();
  // The table tells the grid of the change; the dataset's own notices stay away, so that no
  // rebuild of the whole tree measures the row instead.
  Data->DisableControls();
  rtl::ScopeExit enable([this] { Data->EnableControls(); });
  Data->SetRecNo(4);
  Data->Edit();
  Data->FieldByName(u"g2")->SetAsString(u"a text far too long for one line of the column");
  Data->Post();
  const int reads = Table()->Reads;
  Table()->Notify(3, 1);
  ASSERT_LT(Table()->Reads - reads, Table()->GetViewRecordCount()) << "the tree was not rebuilt";
  EXPECT_EQ(RowOfRecord(3), row) << "the key stayed: so did the row";
  EXPECT_GT(Grid->RowHeights(row), before);
  EXPECT_EQ(Grid->RowHeights(row + 1), neighbour);
  EXPECT_EQ(Grid->RowCount(), rows);
}

// The grouping reads the columns through its host, apart from the grid's typed Columns: both
// must be the one collection, or the group footers would follow columns the grid does not show.
TEST_F(DBGridGroupingHostRows, TheHostAnswersWithTheGridsOwnColumns) {
  TGridDataGroupsHostVd* host = Grid;
  EXPECT_EQ(host->Columns(), static_cast<rtl::TCollection*>(Grid->Columns()));
}

// A group row's check box tells whether the records of its group are selected: they are
// read for it only while some record is selected at all, not for every group row painted.
class DBGridGroupingSelectionState : public TMemTableGridTest<> {
 protected:
  DBGridGroupingSelectionState() : TMemTableGridTest<>(200, 100) {
    Group(1);
    Tree()->CollapseLevel(1);
  }
  int ReadsOfPaint() {
    const int before = Table()->Reads;
    RecordPaint(Grid);
    return Table()->Reads - before;
  }
};

TEST_F(DBGridGroupingSelectionState, GroupRowsReadTheirRecordsOnlyWhileSomeAreSelected) {
  ASSERT_EQ(Tree()->FlatVisibleCount(), 2);
  EXPECT_LT(ReadsOfPaint(), 100);
  Grid->SelectedRows()->SetCurrentRowSelected(true);
  ASSERT_EQ(Grid->SelectedRows()->Count(), 1);
  EXPECT_GE(ReadsOfPaint(), 100);
}

// Switching grouping on builds the group tree over the table once: a column's key handler
// hears each record once.
using DBGridGroupingSwitch = TMemTableGridTest<>;

TEST_F(DBGridGroupingSwitch, SwitchingGroupingOnBuildsTheTreeOnce) {
  int calls = 0;
  Column(1)->SetOnGroupGetKeyValue([&calls](TCustomDBGridVd*, TColumnVd*, rtl::Variant&) { ++calls; });
  auto* level = static_cast<TDBGridVdDataGroupLevelVd*>(Grid->DataGrouping()->GroupLevels()->Add());
  level->SetColumn(Column(1));
  EXPECT_EQ(calls, 0);
  Grid->DataGrouping()->SetActive(true);
  EXPECT_EQ(calls, Table()->GetViewRecordCount());
  // Four groups of five, each closed or open as the grouping's default says.
  EXPECT_EQ(Tree()->FlatVisibleCount(), 4 + (Grid->DataGrouping()->DefaultStateExpanded() ? 20 : 0));
}

}  // namespace
}  // namespace vd_test
