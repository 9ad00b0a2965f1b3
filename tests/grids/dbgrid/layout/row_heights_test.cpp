// The heights of the grid's rows: here, each visible grouping footer's own height, measured
// from its items' fonts and kept for the row layout.

#include <gtest/gtest.h>

#include "grids/axis/grouping/group_footers.h"
#include "grids/dbgrid/columns/column_footer.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "tests/grids/dbgrid/mem_table_grid_fixture.h"

namespace vd_test {
namespace {

using namespace vd;

class DBGridRowHeights : public TMemTableGridTest<> {
 protected:
  TGridDataGroupFooterVd* AddFooter(bool Visible) {
    TGridDataGroupFooterVd* footer = Grid->DataGrouping()->Footers()->Add();
    footer->SetVisible(Visible);
    return footer;
  }
};

TEST_F(DBGridRowHeights, EachVisibleGroupFooterKeepsItsHeightForTheRowLayout) {
  Group(1);
  TGridDataGroupFooterVd* hidden = AddFooter(false);
  TGridDataGroupFooterVd* plain = AddFooter(true);
  TGridDataGroupFooterVd* large = AddFooter(true);
  gfx::TFont* font = large->ColumnItems()->Items(2)->Font();
  font->SetSize(font->Size() * 2);
  Grid->UpdateGroupFooterRowHeights();
  const rtl::Integer text = Grid->Canvas()->TextHeight(u"Wg");
  EXPECT_EQ(plain->AutoCalcHeight(), text + 3 + Grid->GridLineWidth());
  EXPECT_GT(large->AutoCalcHeight(), plain->AutoCalcHeight()) << "its tallest item decides";
  EXPECT_EQ(hidden->AutoCalcHeight(), 0) << "a hidden footer has no row to measure";

  // The grouping's footer rows, first of the footer rows, take the heights in order.
  Grid->RecalcRowLayout();
  const rtl::Integer first = Grid->RowCount();
  ASSERT_EQ(Grid->ContraRowCount(), 2);
  EXPECT_EQ(Grid->RowHeights(first), plain->AutoCalcHeight());
  EXPECT_EQ(Grid->RowHeights(first + 1), large->AutoCalcHeight());
  plain->SetAutoCalcHeight(50);
  Grid->RecalcRowLayout();
  EXPECT_EQ(Grid->RowHeights(first), 50);
}

}  // namespace
}  // namespace vd_test
