// What a column's cell shows of itself: the text area of the first column while rows are
// grouped, and the underline of a link under the mouse in a row panel, where several columns
// share one grid cell.

#include <gtest/gtest.h>

#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/paint/col_cell_params.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "platform/gfx/font.h"
#include "tests/grids/dbgrid/mem_table_grid_fixture.h"
#include "tests/grids/dbgrid/parts/row_panel_fixture.h"

namespace vd_test {
namespace {

using namespace vd;

class DBGridColumnCellsGrouped : public TMemTableGridTest<> {};

TEST_F(DBGridColumnCellsGrouped, TheFirstColumnsTextStartsAfterTheGroupingIndent) {
  const auto textLeft = [](TColumnVd* Column) {
    gfx::TRect r{0, 0, 100, 20};
    Column->SetTextArea(r);
    return r.Left;
  };
  const rtl::Integer tree = Grid->GetCellTreeElmentsAreaWidth();
  Grid->DataGrouping()->SetShiftFolldataGroupRow(false);
  Group(2);
  Grid->LayoutChanged();
  ASSERT_EQ(Grid->ExtraFirstColumnWidth(), 18);
  EXPECT_EQ(textLeft(Column(0)), tree + 18);
  EXPECT_EQ(textLeft(Column(1)), 0) << "only the first visible column holds the indent";
  // Hidden, the first column hands the indent to the next one.
  Column(0)->SetVisible(false);
  Grid->LayoutChanged();
  EXPECT_EQ(textLeft(Column(1)), tree + 18);
  Column(0)->SetVisible(true);
  Grid->DataGrouping()->SetActive(false);
  Grid->LayoutChanged();
  EXPECT_EQ(textLeft(Column(0)), tree);
}

class DBGridColumnCellsPanel : public TRowPanelTest<TRowPanelGridVd> {
 protected:
  // Columns 0 and 1 side by side on the panel's first line, both links.
  void SetUp() override {
    Grid = MakePanel({{0, 1, 60}, {0, 1, 60}});
    TDBGridVdOptions options = Grid->OptionsVd();
    options.Include(dghHotTrack);
    Grid->SetOptionsVd(options);
    for (rtl::Integer i = 0; i < 2; ++i) Grid->Columns()->Columns(i)->SetCellDataIsLink(true);
  }
  // Whether column Index, painted in the master cell of grid row ARow, underlines its text.
  bool Underlined(rtl::Integer Index, rtl::Integer ARow) {
    TColumnVd* column = Grid->Columns()->Columns(Index);
    rtl::Owned<TAxisColCellParamsVd> params(Grid->CreateColCellParams());
    column->FillColCellParams(params.get());
    params->SetFont(Font.get());
    params->SetCol(Grid->IndicatorOffset());
    params->SetRow(ARow);
    Font->SetStyle({});
    column->GetColCellParams(false, params.get());
    return Font->Style().Contains(gfx::fsUnderline);
  }
  TRowPanelGridVd* Grid = nullptr;
  rtl::Owned<gfx::TFont> Font{rtl::Create<gfx::TFont>()};
};

TEST_F(DBGridColumnCellsPanel, OnlyTheLinkUnderTheMouseIsUnderlined) {
  const rtl::Integer row = Grid->TopDataOffset() + 1;
  const TColumnVdInRowPanelPlacement& place = Grid->Columns()->Columns(1)->RowPlacement();
  const gfx::TPoint origin = Grid->RowPanelCellOrigin(row);
  // Along the second column's line until the mouse is over its text.
  bool over = false;
  for (int dx = 1; dx < place.DataCellWidth && !over; ++dx) {
    H.MoveTo(At(Grid, origin.X + place.DataCellLeft + dx, origin.Y + place.Top + kRowPanelLine / 2));
    over = Grid->IsMouseOverLink();
  }
  ASSERT_TRUE(over);
  ASSERT_EQ(Grid->HotTrackCell(), (TGridCoord{Grid->IndicatorOffset() + 1, row}));
  EXPECT_TRUE(Underlined(1, row));
  EXPECT_FALSE(Underlined(0, row)) << "the other column of the same grid cell";
  EXPECT_FALSE(Underlined(1, row + 1)) << "the same column of another record";
}

}  // namespace
}  // namespace vd_test
