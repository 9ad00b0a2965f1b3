// The in-cell boxes of the data cells: the first visible column's boxes lie right of the row
// detail panel's 18-pixel sign strip while its buttons keep their place on the screen, other
// columns and
// other areas are untouched, and in a row panel each column is a child box at its place in
// the master cell, where the controls are found and the column's rectangle lies.

#include "grids/axis/place_boxes.h"

#include <gtest/gtest.h>

#include "grids/axis/bars/axis_bar_buttons.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/parts/row_detail.h"
#include "tests/grids/dbgrid/mem_table_grid_fixture.h"
#include "tests/grids/dbgrid/parts/row_panel_fixture.h"

namespace vd_test {
namespace {

using namespace vd;
using gfx::TRect;

constexpr int kSignStrip = 18;

class PlaceBoxesTest : public TRowPanelTest<TRowPanelGridVd> {
 protected:
  // The column with a pick list and its drop-down button always shown.
  static void WithButton(TColumnVd* Column) {
    Column->PickList()->Add(u"a");
    Column->SetAlwaysShowEditButton(true);
  }
  TInCellPlaceBoxVd* BoxOf(TRowPanelGridVd* Grid, rtl::Integer ACol, rtl::Integer ARow) {
    Grid->UpdatePlaceBoxListForCell(ACol, ARow, Box.get());
    return Box.get();
  }
  // The first child that holds no control: the data area.
  static TInCellPlaceBoxVd* DataChild(TInCellPlaceBoxVd* Box) {
    for (rtl::Integer i = 0; i < Box->ChildCount(); ++i)
      if (Box->GetChildItem(i)->Control() == nullptr) return Box->GetChildItem(i);
    return nullptr;
  }
  static TInCellPlaceBoxVd* ButtonChild(TInCellPlaceBoxVd* Box) {
    for (rtl::Integer i = 0; i < Box->ChildCount(); ++i)
      if (Box->GetChildItem(i)->Control() != nullptr) return Box->GetChildItem(i);
    return nullptr;
  }

  rtl::Owned<TInCellPlaceBoxVd> Box{rtl::Create<TInCellPlaceBoxVd>()};
};

TEST_F(PlaceBoxesTest, TheDetailPanelsStripNarrowsOnlyTheFirstVisibleColumnsDataArea) {
  TRowPanelGridVd* grid = MakeGrid(3);
  for (int i = 0; i < 3; ++i) WithButton(grid->Columns()->Columns(i));
  const rtl::Integer row = grid->TopDataOffset() + 1;
  const rtl::Integer first = grid->IndicatorOffset();
  struct TLayout {
    TRect Data;
    TRect Button;
  };
  const auto layout = [&](rtl::Integer ACol) {
    TInCellPlaceBoxVd* box = BoxOf(grid, ACol, row);
    EXPECT_NE(DataChild(box), nullptr);
    EXPECT_NE(ButtonChild(box), nullptr);
    if (DataChild(box) == nullptr || ButtonChild(box) == nullptr) return TLayout{};
    return TLayout{DataChild(box)->CtrlClientRect(), ButtonChild(box)->CtrlClientRect()};
  };
  const TLayout plainFirst = layout(first);
  const TLayout plainSecond = layout(first + 1);

  grid->RowDetailPanel()->SetActive(true);
  // The boxes lie in what the strip leaves, where the painter draws them: the data area
  // narrows, the button stays where it was in the cell.
  const TLayout stripFirst = layout(first);
  EXPECT_EQ(stripFirst.Data.Left, plainFirst.Data.Left);
  EXPECT_EQ(stripFirst.Data.Right, plainFirst.Data.Right - kSignStrip);
  EXPECT_EQ(stripFirst.Button.Left + kSignStrip, plainFirst.Button.Left);
  EXPECT_EQ(stripFirst.Button.Right + kSignStrip, plainFirst.Button.Right);
  const TRect colRect = grid->GetColCellRect(first, row, grid->Columns()->Columns(0));
  EXPECT_EQ(colRect.Left, grid->CellRectAbs(first, row, false).Left + kSignStrip);
  // The mouse finds the button where it shows.
  const int x = stripFirst.Button.Left + kSignStrip + 2;
  grid->Invalidate();
  EXPECT_EQ(grid->GetInCellControlAtPos(first, row, grid->Columns()->Columns(0), x, 3),
            ButtonChild(BoxOf(grid, first, row))->Control());
  EXPECT_EQ(grid->GetInCellControlAtPos(first, row, grid->Columns()->Columns(0), stripFirst.Button.Left + 2, 3),
            nullptr);
  const TLayout stripSecond = layout(first + 1);
  EXPECT_EQ(stripSecond.Data, plainSecond.Data);

  // A hidden first column hands the strip on to the next visible one.
  grid->Columns()->Columns(0)->SetVisible(false);
  grid->RecalcRowLayout();
  EXPECT_EQ(layout(grid->DataColToGridCol(1)).Data.Right, plainSecond.Data.Right - kSignStrip);
}

// A press finds the first column's button where it shows, right of the detail panel's strip.
TEST_F(PlaceBoxesTest, APressReachesTheFirstColumnsButtonRightOfTheDetailStrip) {
  TRowPanelGridVd* grid = MakeGrid(3);
  TCellButtonVd* button = grid->Columns()->Columns(0)->CellButtons()->Add();
  button->SetHorzPlacement(ebhpLeftVd);
  button->SetWidth(12);
  int downs = 0;
  button->SetOnDown([&](rtl::TObject*, bool, bool&, bool& Handled) {
    ++downs;
    Handled = true;
  });
  grid->RowDetailPanel()->SetActive(true);
  grid->LayoutChanged();
  const rtl::Integer row = grid->TopDataOffset() + 1;
  const TRect cell = grid->CellRect(grid->IndicatorOffset(), row);
  H.Click(grid->ClientToScreen(gfx::TPoint{cell.Left + kSignStrip + 14, cell.Top + 5}));
  EXPECT_EQ(downs, 0) << "past the button";
  H.Advance(1000);  // no double click
  H.Click(grid->ClientToScreen(gfx::TPoint{cell.Left + kSignStrip + 4, cell.Top + 5}));
  EXPECT_EQ(downs, 1);
  EXPECT_EQ(grid->MouseDownInCellPlaceBox(), nullptr) << "forgotten on the release";
}

TEST_F(PlaceBoxesTest, OnlyDataCellsGetBoxes) {
  TRowPanelGridVd* grid = MakeGrid(2);
  WithButton(grid->Columns()->Columns(0));
  const rtl::Integer col = grid->IndicatorOffset();
  EXPECT_GT(BoxOf(grid, col, grid->TopDataOffset())->ChildCount(), 0);
  EXPECT_EQ(BoxOf(grid, col, 0)->ChildCount(), 0) << "title";
  EXPECT_EQ(BoxOf(grid, 0, grid->TopDataOffset())->ChildCount(), 0) << "indicator";
}

TEST_F(PlaceBoxesTest, OutsideARowPanelTheColumnsCellRectIsTheCells) {
  TRowPanelGridVd* grid = MakeGrid(2);
  const rtl::Integer col = grid->IndicatorOffset() + 1;
  const rtl::Integer row = grid->TopDataOffset() + 2;
  EXPECT_EQ(grid->GetColCellRect(col, row, grid->Columns()->Columns(1)), grid->CellRectAbs(col, row, false));
  grid->RowDetailPanel()->SetActive(true);
  EXPECT_EQ(grid->GetColCellRect(col, row, grid->Columns()->Columns(1)), grid->CellRectAbs(col, row, false))
      << "the sign strip is the first column's only";
}

// In tree mode the first column's boxes lie right of the row's tree area, 18 pixels a level:
// the data area narrows, the cell's rectangle for its controls moves right, and the mouse
// finds the button where it shows, row by row.
class PlaceBoxesTree : public TMemTableGridTest<> {
 protected:
  PlaceBoxesTree() {
    Column(0)->PickList()->Add(u"a");
    Column(0)->SetAlwaysShowEditButton(true);
  }
  rtl::Owned<TInCellPlaceBoxVd> Box{rtl::Create<TInCellPlaceBoxVd>()};
};

TEST_F(PlaceBoxesTree, TheFirstColumnsBoxesLieRightOfTheRowsTreeArea) {
  const rtl::Integer col = Grid->DataColToGridCol(0);
  const auto button = [&](rtl::Integer Row) {
    Grid->UpdatePlaceBoxListForCell(col, Grid->TopDataOffset() + Row, Box.get());
    for (rtl::Integer i = 0; i < Box->ChildCount(); ++i)
      if (Box->GetChildItem(i)->Control() != nullptr) return Box->GetChildItem(i)->CtrlClientRect();
    return TRect{};
  };
  const TRect flat = button(2);
  ASSERT_GT(flat.Width(), 0);
  Table()->SetTree({1, 2, 3});
  for (int row : {0, 2}) {
    SCOPED_TRACE(row);
    const int tree = 18 * (row + 1);
    const rtl::Integer gridRow = Grid->TopDataOffset() + row;
    const TRect r = button(row);
    EXPECT_EQ(r.Left + tree, flat.Left);
    const TRect cell = Grid->CellRectAbs(col, gridRow, false);
    EXPECT_EQ(Grid->GetColCellRect(col, gridRow, Column(0)).Left, cell.Left + tree);
    Grid->Invalidate();
    EXPECT_NE(Grid->GetInCellControlAtPos(col, gridRow, Column(0), flat.Left + 2, 3), nullptr);
    EXPECT_EQ(Grid->GetInCellControlAtPos(col, gridRow, Column(0), r.Left + 2, 3), nullptr) << "the tree area";
  }
  // Other columns keep their cells.
  const rtl::Integer second = Grid->DataColToGridCol(1);
  EXPECT_EQ(Grid->GetColCellRect(second, Grid->TopDataOffset() + 2, Column(1)),
            Grid->CellRectAbs(second, Grid->TopDataOffset() + 2, false));
}

// Two columns on the first panel line, a third under them.
TEST_F(PlaceBoxesTest, ARowPanelGivesEachColumnAChildBoxAtItsPlace) {
  TRowPanelGridVd* grid = MakePanel({{0, 1, 50}, {0, 1, 60}, {1, 1, 70}});
  WithButton(grid->Columns()->Columns(1));
  const rtl::Integer col = grid->IndicatorOffset();
  const rtl::Integer row = grid->TopDataOffset() + 1;
  grid->RowDetailPanel()->SetActive(true);

  TInCellPlaceBoxVd* box = BoxOf(grid, col, row);
  ASSERT_EQ(box->ChildCount(), 3);
  for (rtl::Integer i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    const TColumnVdInRowPanelPlacement& place = grid->Columns()->Columns(i)->RowPlacement();
    TInCellPlaceBoxVd* columnBox = box->GetChildItem(i);
    TInCellPlaceBoxVd* data = DataChild(columnBox);
    ASSERT_NE(data, nullptr);
    // The whole width of the column's data cell is its boxes', less the first column's strip.
    rtl::Integer width = 0;
    for (rtl::Integer c = 0; c < columnBox->ChildCount(); ++c) width += columnBox->GetChildItem(c)->AreaRect().Width();
    EXPECT_LE(width, place.DataCellWidth - (i == 0 ? kSignStrip : 0));
    EXPECT_GE(width, place.DataCellWidth - (i == 0 ? kSignStrip : 0) - 2);
    EXPECT_EQ(ButtonChild(columnBox) != nullptr, i == 1);
  }

  // The button of the second column, at its place in the master cell, and its data area.
  TColumnVd* second = grid->Columns()->Columns(1);
  const TColumnVdInRowPanelPlacement& place = second->RowPlacement();
  const TRect button = ButtonChild(box->GetChildItem(1))->CtrlClientRect();
  const int x = place.DataCellLeft + button.Left + 2;
  const int y = place.Top + button.Top + 2;
  grid->Invalidate();
  EXPECT_EQ(grid->GetInCellControlAtPos(col, row, second, x, y), ButtonChild(box->GetChildItem(1))->Control());
  EXPECT_EQ(grid->GetInCellControlAtPos(col, row, second, place.DataCellLeft + 2, y), nullptr);
  EXPECT_EQ(grid->GetInCellControlAtPos(col, grid->TopDataOffset() - 1, second, x, y), nullptr) << "title";

  // The column's rectangle is its data cell's, moved to the master cell.
  const TRect cell = grid->CellRectAbs(col, row, false);
  const TRect r = grid->GetColCellRect(col, row, second);
  EXPECT_EQ(r, (TRect{cell.Left + place.DataCellLeft, cell.Top + place.Top,
                      cell.Left + place.DataCellLeft + place.DataCellWidth, cell.Top + place.Top + place.Height}));
}

}  // namespace
}  // namespace vd_test
