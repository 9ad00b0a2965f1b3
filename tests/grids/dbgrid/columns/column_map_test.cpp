#include <gtest/gtest.h>

#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/columns/dbgrid_column.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/parts/row_panel.h"
#include "platform/win/messages.h"
#include "tests/grids/dbgrid/columns/columns_fixture.h"

namespace {

using vd_test::TColumnsGridFixture;

TEST(DBGridColumnMap, DataColumnsMapToGridColumnsPastTheIndicator) {
  struct Case {
    int IndicatorOffset;
    bool RowPanel;
    int DataCol;
    int GridCol;
    int DataColBack;  // GridColToDataCol of GridCol
  };
  const Case cases[] = {
      {1, false, 0, 1, 0},
      {1, false, 2, 3, 2},
      {0, false, 0, 0, 0},
      {0, false, 2, 2, 2},
      // A row panel is one grid column, whatever the data column.
      {1, true, 0, 1, 0},
      {1, true, 2, 1, 0},
      {0, true, 2, 0, 0},
  };
  for (const Case& c : cases) {
    TColumnsGridFixture f(3);
    // The layout counts the indicator column from the options.
    vd::TDBGridOptions options = f.Grid->Options();
    if (c.IndicatorOffset == 0) options.Exclude(vd::dgIndicator);
    f.Grid->SetOptions(options);
    ASSERT_EQ(f.Grid->IndicatorOffset(), c.IndicatorOffset);
    f.Grid->RowPanel()->SetActive(c.RowPanel);
    EXPECT_EQ(f.Grid->DataColToGridCol(c.DataCol), c.GridCol) << c.IndicatorOffset << c.RowPanel << c.DataCol;
    EXPECT_EQ(f.Grid->GridColToDataCol(c.GridCol), c.DataColBack) << c.IndicatorOffset << c.RowPanel << c.DataCol;
  }
}

// The axis grid leaves the text bounds under the mouse to its descendant; the data grid
// answers for them, so a mouse over its cells raises nothing.
TEST(DBGridColumnMap, AMouseMovingOverTheCellsRaisesNothing) {
  TColumnsGridFixture f(3, true);
  f.Grid->SetBounds(0, 0, 300, 120);
  for (int x = 5; x < 300; x += 40)
    for (int y = 5; y < 120; y += 15) {
      EXPECT_NO_THROW(f.Grid->Perform(win::WM_MOUSEMOVE, 0, static_cast<win::LPARAM>(y << 16 | x))) << x << "," << y;
    }
}

TEST(DBGridColumnMap, SetSelectedIndexMovesWithoutExtendingASelection) {
  TColumnsGridFixture f(3);
  f.Grid->SetSelectedIndex(2);
  EXPECT_EQ(f.Grid->Col(), 3);
  EXPECT_EQ(f.Grid->SelectedIndex(), 2);
  f.Grid->SetAnchorCell(1, f.Grid->Row(), false);
  ASSERT_EQ(f.Grid->Selection().Left, 1);
  f.Grid->SetSelectedIndex(1);
  const vd::TGridRect selection = f.Grid->Selection();
  EXPECT_EQ(selection.Left, 2);
  EXPECT_EQ(selection.Right, 2);
  // Out of range, it goes to the nearest column.
  f.Grid->SetSelectedIndex(7);
  EXPECT_EQ(f.Grid->SelectedIndex(), 2);
}

TEST(DBGridColumnMap, InARowPanelTheSelectedIndexIsThePanelsCurrentColumn) {
  TColumnsGridFixture f(3);
  f.Grid->RowPanel()->SetActive(true);
  f.Grid->SetSelectedIndex(2);
  EXPECT_EQ(f.Grid->SelectedIndex(), 2);
  EXPECT_EQ(f.Grid->Col(), 1);
}

TEST(DBGridColumnMap, SelectingWithADirectionSkipsHiddenColumns) {
  TColumnsGridFixture f(4);
  f.Column(1)->SetVisible(false);
  f.Grid->SelectDataColumn(1, 1, false);
  EXPECT_EQ(f.Grid->SelectedIndex(), 2);
  f.Grid->SelectDataColumn(1, -1, false);
  EXPECT_EQ(f.Grid->SelectedIndex(), 0);
}

TEST(DBGridColumnMap, TheGridMakesDataGridColumns) {
  TColumnsGridFixture f(1);
  EXPECT_TRUE(f.Grid->Columns()->InheritsFrom(vd::TDBGridColumnsVd::StaticClass()));
  EXPECT_TRUE(f.Grid->Columns()->Add()->InheritsFrom(vd::TDBGridColumnVd::StaticClass()));
}

}  // namespace

namespace {

// The standard row height: "Wg" in the grid font, a margin of 3 (1 when flat), and the row
// line when rows have lines.
TEST(DBGridStdRowHeight, MarginsAndRowLineAddToTheTextHeight) {
  TColumnsGridFixture f(1);
  const rtl::Integer plain = f.Grid->CalcStdDefaultRowHeight();
  f.Grid->SetFlat(true);
  EXPECT_EQ(f.Grid->CalcStdDefaultRowHeight(), plain - 2);
  vd::TDBGridOptions options = f.Grid->Options();
  options.Exclude(vd::dgRowLines);
  f.Grid->SetOptions(options);
  EXPECT_EQ(f.Grid->CalcStdDefaultRowHeight(), plain - 2 - f.Grid->GridLineWidth());
  EXPECT_GT(plain, 5);
}

}  // namespace
