// The data grid's rows: titles, the filter row and footers around one row per buffered record,
// the screen following the dataset as it scrolls, the current cell following the active
// record, the columns' widths on the grid axis and the vertical scroll bar.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <ostream>
#include <utility>
#include <vector>

#include "components/grid/scrolling/grid_scroll_bar_panel.h"
#include "grids/axis/grouping/footer_sums.h"
#include "grids/dbgrid/columns/column_filter.h"
#include "grids/dbgrid/columns/column_footer.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/parts/row_panel.h"
#include "grids/dbgrid/parts/row_panel_part.h"
#include "grids/dbgrid/parts/sum_list.h"
#include "grids/dbgrid/scrollbars/scroll_bar_panel.h"
#include "grids/dbgrid/scrollbars/scroll_bars.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/gfx/surface.h"
#include "platform/gfx/text_engine.h"
#include "platform/rtl/numbers.h"
#include "platform/ui/stdctrls.h"
#include "platform/win/keys.h"
#include "tests/grids/dbgrid/columns/columns_fixture.h"
#include "tests/grids/dbgrid/mem_table_grid_fixture.h"
#include "tests/grids/dbgrid/option_switch.h"
#include "tests/platform/ui/std_fixture.h"

namespace vd_test {
namespace {

using namespace vd;

struct TRowsBarParams {
  int Position, Min, Max, Page;
  bool operator==(const TRowsBarParams&) const = default;
};

void PrintTo(const TRowsBarParams& P, std::ostream* Os) {
  *Os << "{pos " << P.Position << ", min " << P.Min << ", max " << P.Max << ", page " << P.Page << "}";
}

// A grid whose scroll bar may show a sum list's record numbers.
class TRowsGridVd : public TCustomDBGridVd {
  RTL_CLASS(TRowsGridVd, TCustomDBGridVd)
 public:
  explicit TRowsGridVd(rtl::TComponent* AOwner) : TCustomDBGridVd(AOwner) {}
  TDBSumListProducer* ScrollBarSumList() override { return Sums; }
  // A bar of the grid's own kind, as a list's top row over its records.
  void GetVertScrollBarParams(int& Position, int& Min, int& Max, int& PageSize) override {
    if (!OwnBar) return TCustomDBGridVd::GetVertScrollBarParams(Position, Min, Max, PageSize);
    Position = 0;
    Min = 0;
    Max = DataLink()->DataSet()->RecordCount() - 1;
    PageSize = VisibleRowCount();
  }
  TDBSumListProducer* Sums = nullptr;
  bool OwnBar = false;
  // The paints the grid ran, counted for the tests of what a key repaints.
  void Paint() override {
    ++Paints;
    TCustomDBGridVd::Paint();
  }
  int Paints = 0;
  // The cells painted, counted for the tests of what a key move paints.
  void DrawCell(rtl::Integer ACol, rtl::Integer ARow, const gfx::TRect& ARect, TGridDrawState State) override {
    ++CellsDrawn;
    TCustomDBGridVd::DrawCell(ACol, ARow, ARect, State);
  }
  int CellsDrawn = 0;
};

class RowLayoutTest : public TStdTest {
 protected:
  // A grid of two integer columns over Records records, GridHeight pixels tall on the form.
  TRowsGridVd* MakeGrid(int Records, int GridHeight = 200) {
    table = std::make_unique<TColumnsTable>(2, Records);
    TRowsGridVd* grid = Make<TRowsGridVd>(0, 0, 300, GridHeight);
    for (int i = 0; i < 2; ++i) grid->Columns()->Add()->SetFieldName(TColumnsTable::FieldName(i));
    grid->SetColCount(grid->IndicatorOffset() + 2);
    grid->SetFixedColCount(1);
    table->DataSet->Open();
    grid->SetDataSource(table->Source.get());
    grid->HandleNeeded();
    grid->RecalcRowLayout();
    return grid;
  }
  // The standard row height of the fixed-metrics font with its row line, as rows are stored.
  static int RowPitch(TCustomDBGridVd* Grid) { return Grid->RowHeights(Grid->TopDataOffset()); }
  static TRowsBarParams Bar(TCustomDBGridVd* Grid) {
    Grid->UpdateScrollBars();
    ui::TScrollBar* bar = Grid->VertScrollBarPanelControl()->ScrollBar();
    return {bar->Position(), bar->Min(), bar->Max(), bar->PageSize()};
  }

  gfx::TTextEngineSaver engine{gfx::FixedTextEngine()};
  std::unique_ptr<TColumnsTable> table;
};

TEST_F(RowLayoutTest, WithNoRecordsOneEmptyDataRowStandsBelowTheTitles) {
  TRowsGridVd* grid = MakeGrid(0);
  grid->SetFooterRowCount(2);
  grid->RecalcRowLayout();
  EXPECT_EQ(grid->RowCount(), grid->TopDataOffset() + 1);
  EXPECT_EQ(grid->FixedRowCount(), 1);
  EXPECT_EQ(grid->ContraRowCount(), 2);
  EXPECT_EQ(grid->Row(), 1);
}

TEST_F(RowLayoutTest, TheFilterRowUnderTheTitlesIsAFrozenFixedRow) {
  TRowsGridVd* grid = MakeGrid(5);
  grid->STFilter()->SetVisible(true);
  grid->RecalcRowLayout();
  EXPECT_EQ(grid->TopDataOffset(), 2);
  EXPECT_EQ(grid->FixedRowCount(), 2);
  EXPECT_EQ(grid->FrozenRowCount(), 1);
  EXPECT_EQ(grid->RowHeights(1), grid->STFilter()->RowFullRowHeight() + grid->GridLineWidth());
  EXPECT_EQ(grid->Row(), 2);
  // Inside the titles it takes no row of its own.
  grid->STFilter()->SetLocation(stflInTitleFilterVd);
  grid->RecalcRowLayout();
  EXPECT_EQ(grid->TopDataOffset(), 1);
  EXPECT_EQ(grid->FrozenRowCount(), 0);
  SetOption(grid, dgTitles, false);
  EXPECT_EQ(grid->TopDataOffset(), 0);
}

TEST_F(RowLayoutTest, TheDataLinkBuffersTheRowsThatFitNeverFewerThanOne) {
  struct Case {
    bool RowLines;
    int GridHeight;
    int Footers;
  };
  const Case cases[] = {
      {true, 200, 0}, {false, 200, 0}, {true, 200, 2}, {false, 333, 1}, {true, 20, 0}, {false, 5, 3},
  };
  for (const Case& c : cases) {
    TRowsGridVd* grid = MakeGrid(100, c.GridHeight);
    SetOption(grid, dgRowLines, c.RowLines);
    grid->SetFooterRowCount(c.Footers);
    grid->RecalcRowLayout();
    const int line = c.RowLines ? grid->GridLineWidth() : 0;
    const int standard = grid->StdDefaultRowHeight();
    // The title row, the footers, and one more line under the footers.
    const int taken = (standard + line) * (1 + c.Footers) + (c.Footers > 0 ? line : 0);
    const int fit = (grid->GridClientHeight() - taken) / (standard + line);
    const int expected = std::max(fit, 1);
    EXPECT_EQ(grid->DataLink()->BufferCount(), expected) << c.RowLines << " " << c.GridHeight << " " << c.Footers;
    EXPECT_EQ(grid->RowCount(), 1 + expected);
    EXPECT_EQ(grid->ContraRowCount(), c.Footers);
    EXPECT_EQ(grid->RowHeights(1), standard + line);
    rtl::Free(grid);
  }
}

TEST_F(RowLayoutTest, TheBufferCountInFigures) {
  // The fixed-metrics font makes a standard row of 17 pixels, its line included; a 200-pixel
  // grid keeps 196 inside its border. Rows are stored one line taller again.
  TRowsGridVd* grid = MakeGrid(100);
  ASSERT_EQ(grid->StdDefaultRowHeight(), 17);
  ASSERT_EQ(grid->GridClientHeight(), 196);
  EXPECT_EQ(grid->DataLink()->BufferCount(), (196 - 18) / 18);
  EXPECT_EQ(grid->RowHeights(1), 18);
  // Without row lines the standard row loses its line (16), and the title row of "Wg" and the
  // line spacing keeps 17.
  SetOption(grid, dgRowLines, false);
  grid->RecalcRowLayout();
  EXPECT_EQ(grid->StdDefaultRowHeight(), 16);
  EXPECT_EQ(grid->RowHeights(0), 17);
  EXPECT_EQ(grid->DataLink()->BufferCount(), (196 - 17) / 16);
  EXPECT_EQ(grid->RowHeights(1), 16);
}

TEST_F(RowLayoutTest, AShrunkGridKeepsTheCurrentRecordOnAShownRow) {
  TRowsGridVd* grid = MakeGrid(100);
  const int buffered = grid->DataLink()->BufferCount();
  table->DataSet->MoveBy(buffered + 10);
  const rtl::Integer recNo = table->DataSet->RecNo();
  grid->SetBounds(0, 0, 300, 80);
  grid->RecalcRowLayout();
  ASSERT_LT(grid->DataLink()->BufferCount(), buffered);
  EXPECT_EQ(grid->RowCount(), 1 + grid->DataLink()->BufferCount());
  EXPECT_EQ(table->DataSet->RecNo(), recNo);
  EXPECT_EQ(grid->Row(), grid->DataLink()->ActiveRecord() + 1);
  EXPECT_LT(grid->Row(), grid->RowCount());
}

TEST_F(RowLayoutTest, AOneRowScrollMovesTheDataRowsAndRepaintsIndicatorAndFooters) {
  TRowsGridVd* grid = MakeGrid(100);
  grid->SetFooterRowCount(1);
  grid->RecalcRowLayout();
  const int buffered = grid->DataLink()->BufferCount();
  table->DataSet->MoveBy(buffered - 1);
  ASSERT_EQ(grid->Row(), buffered);
  H.ClearInvalidations();

  table->DataSet->Next();

  const int pitch = RowPitch(grid);
  ASSERT_EQ(H.Scrolls().size(), 1u);
  const win::TScrollRecord& scroll = H.Scrolls()[0];
  EXPECT_EQ(scroll.Wnd, grid->Handle());
  EXPECT_EQ(scroll.dx, 0);
  EXPECT_EQ(scroll.dy, -pitch);
  gfx::TRect dataRows;
  grid->BoxRect(TGridRect{0, 1, grid->FullColCount() - 1, grid->RowCount() - 1}, dataRows);
  EXPECT_EQ(scroll.Scroll.Top, dataRows.Top);
  EXPECT_EQ(scroll.Scroll.Bottom, dataRows.Bottom);
  EXPECT_EQ(scroll.Scroll.Left, 0);
  EXPECT_EQ(scroll.Scroll.Right, grid->ClientWidth());
  EXPECT_EQ(grid->Row(), buffered);

  const auto invalidated = [&](int Row) {
    const gfx::TRect cell = grid->CellRect(0, Row);
    return std::any_of(H.Invalidations().begin(), H.Invalidations().end(), [&](const win::TInvalidateRecord& r) {
      return r.Wnd == grid->Handle() && r.Rect.Left <= cell.Left && r.Rect.Top <= cell.Top &&
             r.Rect.Bottom >= cell.Bottom;
    });
  };
  EXPECT_TRUE(invalidated(grid->Row())) << "the indicator of the current row";
  EXPECT_TRUE(invalidated(grid->FullRowCount() - 1)) << "the footer";
  // Not the whole grid.
  const gfx::TRect client = grid->ClientRect();
  EXPECT_TRUE(std::none_of(H.Invalidations().begin(), H.Invalidations().end(), [&](const win::TInvalidateRecord& r) {
    return r.Rect.Top <= client.Top && r.Rect.Bottom >= client.Bottom;
  }));
}

TEST_F(RowLayoutTest, AScrollByMoreRowsThanAreVisibleRepaintsTheWholeGrid) {
  TRowsGridVd* grid = MakeGrid(100);
  const int buffered = grid->DataLink()->BufferCount();
  table->DataSet->MoveBy(buffered - 1);
  H.ClearInvalidations();

  table->DataSet->MoveBy(buffered + 5);

  EXPECT_TRUE(H.Scrolls().empty());
  const gfx::TRect client = grid->ClientRect();
  EXPECT_TRUE(std::any_of(H.Invalidations().begin(), H.Invalidations().end(), [&](const win::TInvalidateRecord& r) {
    return r.Wnd == grid->Handle() && r.Rect.Top <= client.Top && r.Rect.Bottom >= client.Bottom &&
           r.Rect.Left <= client.Left && r.Rect.Right >= client.Right;
  }));
  EXPECT_EQ(grid->Row(), buffered);
}

TEST_F(RowLayoutTest, TheCurrentCellFollowsTheActiveRecordAndKeepsItsColumn) {
  TRowsGridVd* grid = MakeGrid(100);
  grid->SetCol(2);
  table->DataSet->MoveBy(3);
  EXPECT_EQ(grid->Row(), 4);
  EXPECT_EQ(grid->Col(), 2);
  table->DataSet->MoveBy(40);
  EXPECT_EQ(grid->Row(), grid->DataLink()->ActiveRecord() + 1);
  EXPECT_EQ(grid->Col(), 2);
  // A row panel is one grid column: the cell goes to it.
  grid->RowPanel()->SetActive(true);
  table->DataSet->MoveBy(-1);
  EXPECT_EQ(grid->Row(), grid->DataLink()->ActiveRecord() + 1);
  EXPECT_EQ(grid->Col(), grid->IndicatorOffset());
}

TEST_F(RowLayoutTest, ANonSequencedBarShowsTopMiddleOrBottom) {
  TRowsGridVd* grid = MakeGrid(100);
  EXPECT_EQ(Bar(grid), (TRowsBarParams{0, 0, 4, 0}));
  table->DataSet->MoveBy(50);
  EXPECT_EQ(Bar(grid), (TRowsBarParams{2, 0, 4, 0}));
  table->DataSet->Last();
  EXPECT_EQ(Bar(grid), (TRowsBarParams{4, 0, 4, 0}));
}

// The range counts the records and the page the rows shown, so the thumb is as long as the
// visible share of the data (a range that counted the last page once more made the thumb
// shorter, about half the track when every row showed). The thumb's travel holds the records
// in order from its start to its end, and a thumb dropped anywhere on it stays there.
TEST_F(RowLayoutTest, ASequencedBarShowsTheVisibleShareAndKeepsItsPlaceWhileInserting) {
  TRowsGridVd* grid = MakeGrid(100);
  rtl::Owned<TDBSumListProducer> sums{rtl::Create<TDBSumListProducer>(grid)};
  sums->SetDataSet(table->DataSet.get());
  grid->Sums = sums.get();
  const int page = grid->VisibleRowCount();
  ASSERT_GT(page, 1);
  const int travelEnd = 100 - page + 1;
  EXPECT_EQ(Bar(grid), (TRowsBarParams{1, 1, 100, page}));
  table->DataSet->Last();
  EXPECT_EQ(Bar(grid), (TRowsBarParams{travelEnd, 1, 100, page}));

  int previous = 0;
  for (int place = 1; place <= travelEnd; ++place) {
    SCOPED_TRACE(place);
    grid->VertScrollBarScroll(win::SB_THUMBPOSITION, place);
    EXPECT_EQ(Bar(grid).Position, place);
    EXPECT_GT(sums->RecNo(), previous);
    previous = sums->RecNo();
  }
  EXPECT_EQ(previous, 100);

  table->DataSet->First();
  table->DataSet->MoveBy(49);
  const int place = Bar(grid).Position;
  ASSERT_GT(place, 1);
  ASSERT_LT(place, travelEnd);
  table->DataSet->Insert();
  // The new record has a number of its own that the thumb must not jump to.
  ASSERT_NE(sums->RecNo(), 50);
  EXPECT_EQ(Bar(grid).Position, place);
  table->DataSet->Cancel();
  grid->Sums = nullptr;
}

// A filtered memory dataset numbers its records among those the filter passes: the bar
// shows that share and place as without a filter, not the five places of a dataset without
// numbers (a 16-pixel thumb in the middle of the track, whatever the row).
TEST_F(RowLayoutTest, AFilteredBarShowsTheShareAndPlaceOfThePassedRecords) {
  TRowsGridVd* grid = MakeGrid(100);
  rtl::Owned<TDBSumListProducer> sums{rtl::Create<TDBSumListProducer>(grid)};
  sums->SetDataSet(table->DataSet.get());
  grid->Sums = sums.get();
  db::TDataSet* data = table->DataSet.get();
  data->SetOnFilterRecord([](db::TDataSet* DataSet, bool& Accept) {
    Accept = DataSet->FieldByName(TColumnsTable::FieldName(0))->AsInteger() % 5 == 0;
  });
  data->SetFiltered(true);
  ASSERT_EQ(data->RecordCount(), 20);
  data->First();
  const int page = grid->VisibleRowCount();
  ASSERT_GT(page, 1);
  ASSERT_LT(page, 20);
  const int travelEnd = 20 - page + 1;
  EXPECT_EQ(Bar(grid), (TRowsBarParams{1, 1, 20, page}));
  data->Last();
  EXPECT_EQ(Bar(grid), (TRowsBarParams{travelEnd, 1, 20, page}));
  // The thumb dropped at either end and in between goes to the record it stands for.
  const struct {
    int Place;
    int RecNo;
  } drops[] = {{1, 1}, {travelEnd, 20}, {(travelEnd + 1) / 2, 1 + rtl::MulDiv((travelEnd + 1) / 2 - 1, 19, travelEnd - 1)}};
  for (const auto& d : drops) {
    SCOPED_TRACE(d.Place);
    grid->VertScrollBarScroll(win::SB_THUMBPOSITION, d.Place);
    EXPECT_EQ(data->RecNo(), d.RecNo);
    EXPECT_EQ(Bar(grid).Position, d.Place);
  }
  grid->Sums = nullptr;
}

// All the rows shown leave nothing to scroll: the bar stays, disabled, with no thumb, so
// that it does not come and go with what fits; one record or none leaves it hidden.
TEST_F(RowLayoutTest, ASequencedBarOfRowsThatAllShowIsDisabled) {
  TRowsGridVd* grid = MakeGrid(5);
  rtl::Owned<TDBSumListProducer> sums{rtl::Create<TDBSumListProducer>(grid)};
  sums->SetDataSet(table->DataSet.get());
  grid->Sums = sums.get();
  ASSERT_GE(grid->VisibleRowCount(), 5);
  Bar(grid);
  EXPECT_TRUE(grid->VertScrollBar()->IsScrollBarNeeded());
  EXPECT_FALSE(grid->VertScrollBarPanelControl()->ScrollBar()->Enabled());
  // A grid whose bar tells something else keeps its own rule: all rows shown, no bar.
  grid->OwnBar = true;
  EXPECT_FALSE(grid->VertScrollBar()->IsScrollBarNeeded());
  grid->OwnBar = false;
  while (table->DataSet->RecordCount() > 1) table->DataSet->Delete();
  Bar(grid);
  EXPECT_FALSE(grid->VertScrollBar()->IsScrollBarNeeded());
  grid->Sums = nullptr;
}

TEST_F(RowLayoutTest, AnInactiveLinkLeavesTheBarHidden) {
  TRowsGridVd* grid = MakeGrid(100);
  table->DataSet->Close();
  EXPECT_EQ(Bar(grid), (TRowsBarParams{0, 0, 1, 2}));
  EXPECT_FALSE(grid->VertScrollBar()->IsScrollBarNeeded());
}

TEST_F(RowLayoutTest, ColumnWidthsReachTheGridAxis) {
  TRowsGridVd* grid = MakeGrid(10);
  TColumnVd* first = grid->Columns()->Columns(0);
  TColumnVd* second = grid->Columns()->Columns(1);
  first->SetWidth(40);
  second->SetWidth(50);
  grid->UpdateBarsMetrics();
  const int line = grid->GridLineWidth();
  EXPECT_EQ(grid->ColWidths(1), 40 + line);
  EXPECT_EQ(grid->ColWidths(2), 50 + line);
  EXPECT_EQ(grid->LastVisibleCol(), 2);
  EXPECT_EQ(grid->ColWidths(0), grid->CalcIndicatorColWidth() + line);
  EXPECT_EQ(grid->RecNoTextWidth(), grid->CalcIndicatorColWidth());

  second->SetVisible(false);
  grid->UpdateBarsMetrics();
  EXPECT_EQ(grid->ColWidths(2), 0);
  EXPECT_EQ(grid->LastVisibleCol(), 1);

  // A hidden first column leaves the second as the first visible one, at its own width.
  first->SetVisible(false);
  second->SetVisible(true);
  grid->UpdateBarsMetrics();
  EXPECT_EQ(grid->ColWidths(1), 0);
  EXPECT_EQ(grid->ColWidths(2), 50 + line);
  EXPECT_EQ(grid->ExtraFirstColumnWidth(), 0);
  first->SetVisible(true);

  // Without column lines the width is the column's own.
  second->SetVisible(true);
  SetOption(grid, dgColLines, false);
  grid->UpdateBarsMetrics();
  EXPECT_EQ(grid->ColWidths(1), 40);
  EXPECT_EQ(grid->ColWidths(2), 50);
}

TEST_F(RowLayoutTest, ARowPanelShowsOneMasterCell) {
  TRowsGridVd* grid = MakeGrid(10);
  // Switching the panel on lays its cells out, which sizes the master cell.
  grid->RowPanel()->SetActive(true);
  grid->UpdateBarsMetrics();
  const int line = grid->GridLineWidth();
  ASSERT_EQ(line, 1);
  ASSERT_GT(grid->RowPanelPart()->MasterCellWidth(), 0);
  EXPECT_EQ(grid->ColWidths(1), grid->RowPanelPart()->MasterCellWidth() + line);
  // A one-pixel line is absorbed.
  EXPECT_EQ(grid->ColWidths(2), 0);
  EXPECT_EQ(grid->LastVisibleCol(), 1);
}

TEST_F(RowLayoutTest, UpAndDownMoveToTheFirstAndLastBufferedRecord) {
  TRowsGridVd* grid = MakeGrid(100);
  table->DataSet->MoveBy(20);
  const int active = grid->DataLink()->ActiveRecord();
  ASSERT_GT(active, 0);
  const rtl::Integer recNo = table->DataSet->RecNo();
  grid->MoveAnchorByDirections(TGridScrollDirectionsVd{gsdUpVd});
  EXPECT_EQ(table->DataSet->RecNo(), recNo - active - 1);
  EXPECT_EQ(grid->DataLink()->ActiveRecord(), 0);
}

// --- What a key move repaints.

// Whether anything invalidated on the grid reaches into the cell (its lines left out).
bool CellInvalidated(win::headless::THeadless& H, TCustomDBGridVd* Grid, rtl::Integer ACol, rtl::Integer ARow) {
  gfx::TRect cell = Grid->CellRect(ACol, ARow);
  gfx::InflateRect(cell, -2, -2);
  return std::any_of(H.Invalidations().begin(), H.Invalidations().end(), [&](const win::TInvalidateRecord& r) {
    gfx::TRect common;
    return r.Wnd == Grid->Handle() && gfx::IntersectRect(common, r.Rect, cell);
  });
}

testing::AssertionResult SameSurface(const gfx::TSurface& A, const gfx::TSurface& B) {
  for (int y = 0; y < A.Height(); ++y)
    for (int x = 0; x < A.Width(); ++x)
      if (A.Pixel(x, y) != B.Pixel(x, y)) return testing::AssertionFailure() << "pixel " << x << "," << y;
  return testing::AssertionSuccess();
}

// Whether the screen, as the invalidated parts were repainted, shows what a repaint of the
// whole grid shows.
testing::AssertionResult ScreenEqualsWholeRepaint(win::headless::THeadless& H, ui::TForm* Form,
                                                  TCustomDBGridVd* Grid) {
  H.Pump();
  const std::unique_ptr<gfx::TSurface> partly = H.Snapshot(Form->Handle());
  Grid->Invalidate();
  H.Pump();
  return SameSurface(*partly, *H.Snapshot(Form->Handle()));
}

struct TRowLookCase {
  const char* Name;
  void (*Set)(TCustomDBGridVd* Grid);
  bool WholeRows;
};

const TRowLookCase kRowLooks[] = {
    {"plain", [](TCustomDBGridVd*) {}, false},
    {"record numbers in the indicator", [](TCustomDBGridVd* G) { SetOptionVd(G, dghShowRecNo, true); }, false},
    {"row select", [](TCustomDBGridVd* G) { SetOption(G, dgRowSelect, true); }, true},
    {"row highlight", [](TCustomDBGridVd* G) { SetOptionVd(G, dghRowHighlight, true); }, true},
    {"a handler of the cells' look",
     [](TCustomDBGridVd* G) {
       G->SetOnGetCellParams([](rtl::TObject*, TColumnVd*, gfx::TFont*, gfx::TColor&, TGridDrawState) {});
     },
     true},
};

// Down within the page invalidates the cells that look different (the current cell left and
// reached, the two rows' indicator cells), the other cells of both rows only where the look
// spans the row.
TEST_F(RowLayoutTest, ADownInvalidatesTheChangedCellsAndWholeRowsOnlyWhereTheLookSpansThem) {
  for (const TRowLookCase& c : kRowLooks) {
    SCOPED_TRACE(c.Name);
    TRowsGridVd* grid = MakeGrid(100);
    c.Set(grid);
    grid->SetFocus();
    table->DataSet->MoveBy(3);
    H.Pump();
    const rtl::Integer from = grid->Row();
    const rtl::Integer col = grid->Col();
    const rtl::Integer other = col == 1 ? 2 : 1;
    H.ClearInvalidations();

    H.Press(win::VK_DOWN);

    ASSERT_EQ(grid->Row(), from + 1);
    for (rtl::Integer row : {from, from + 1}) {
      EXPECT_TRUE(CellInvalidated(H, grid, col, row)) << "the current column, row " << row;
      EXPECT_TRUE(CellInvalidated(H, grid, 0, row)) << "the indicator, row " << row;
      EXPECT_EQ(CellInvalidated(H, grid, other, row), c.WholeRows) << "another column, row " << row;
    }
    EXPECT_FALSE(CellInvalidated(H, grid, col, from + 2)) << "the row below";
    rtl::Free(grid);
  }
}

// The screen after key moves (within the page, past its last row, a page on and back) shows
// what a repaint of the whole grid shows, in every look of the current row.
TEST_F(RowLayoutTest, TheScreenAfterAKeyMoveEqualsAWholeRepaint) {
  const win::WORD keys[] = {win::VK_DOWN, win::VK_DOWN, win::VK_UP, win::VK_NEXT, win::VK_DOWN, win::VK_PRIOR, win::VK_RIGHT,
                       win::VK_DOWN};
  for (const TRowLookCase& c : kRowLooks) {
    SCOPED_TRACE(c.Name);
    TRowsGridVd* grid = MakeGrid(100);
    c.Set(grid);
    grid->SetFocus();
    H.Pump();
    // From the page's last row, Down scrolls the rows by one.
    table->DataSet->MoveBy(grid->DataLink()->BufferCount() - 2);
    H.Pump();
    for (win::WORD key : keys) {
      SCOPED_TRACE(key);
      H.Press(key);
      EXPECT_TRUE(ScreenEqualsWholeRepaint(H, Form, grid));
    }
    rtl::Free(grid);
  }
}

// --- What a posted edit repaints.

struct TFooterLookCase {
  const char* Name;
  TFooterValueType Type;
  bool Repainted;
};

const TFooterLookCase kFooterLooks[] = {
    {"no footer value", fvtNon, false},
    {"static footer text", fvtStaticText, false},
    {"a sum", fvtSum, true},
    {"the current record's value", fvtFieldValue, true},
};

// Posts a new value of field f1 into the current record.
void PostEdit(db::TDataSet* Data, int Value) {
  Data->Edit();
  Data->FieldByName(TColumnsTable::FieldName(1))->SetAsInteger(Value);
  Data->Post();
}

// A posted edit of a record on the page invalidates that record's row and, where they show
// figures of the data, the footers; no other row.
TEST_F(RowLayoutTest, APostedEditInvalidatesItsRowAndTheFootersOnlyWhereTheyShowTheData) {
  for (const TFooterLookCase& c : kFooterLooks) {
    SCOPED_TRACE(c.Name);
    TRowsGridVd* grid = MakeGrid(100);
    grid->SetFooterRowCount(1);
    TColumnFooterVd* footer = grid->Columns()->Columns(1)->Footer();
    footer->SetValueType(c.Type);
    footer->SetValue(u"Total");
    footer->SetFieldName(TColumnsTable::FieldName(1));
    if (c.Type == fvtSum) grid->SumList()->SetActive(true);
    grid->SetFocus();
    table->DataSet->MoveBy(3);
    H.Pump();
    const rtl::Integer row = grid->Row();
    const rtl::Integer footerRow = grid->FullRowCount() - 1;
    ASSERT_GT(footerRow, row + 1);
    H.ClearInvalidations();

    PostEdit(table->DataSet.get(), 1000);

    for (rtl::Integer col : {1, 2}) EXPECT_TRUE(CellInvalidated(H, grid, col, row)) << "column " << col;
    EXPECT_FALSE(CellInvalidated(H, grid, 1, row - 1)) << "the row above";
    EXPECT_FALSE(CellInvalidated(H, grid, 1, row + 1)) << "the row below";
    EXPECT_EQ(CellInvalidated(H, grid, 2, footerRow), c.Repainted) << "the footer";
    EXPECT_TRUE(ScreenEqualsWholeRepaint(H, Form, grid));
    rtl::Free(grid);
  }
}

// The screen after a posted or cancelled edit, and after edits that move the rows (a record
// inserted, one deleted), shows what a repaint of the whole grid shows.
TEST_F(RowLayoutTest, TheScreenAfterAnEditEqualsAWholeRepaint) {
  struct TEditCase {
    const char* Name;
    void (*Edit)(db::TDataSet* Data);
  };
  const TEditCase edits[] = {
      {"posted", [](db::TDataSet* D) { PostEdit(D, 1000); }},
      {"cancelled",
       [](db::TDataSet* D) {
         D->Edit();
         D->FieldByName(TColumnsTable::FieldName(0))->SetAsInteger(2000);
         D->Cancel();
       }},
      {"a record inserted",
       [](db::TDataSet* D) {
         D->Insert();
         D->FieldByName(TColumnsTable::FieldName(0))->SetAsInteger(3000);
         D->Post();
       }},
      {"a record deleted", [](db::TDataSet* D) { D->Delete(); }},
      {"posted once more", [](db::TDataSet* D) { PostEdit(D, 4000); }},
  };
  for (const TRowLookCase& c : kRowLooks) {
    SCOPED_TRACE(c.Name);
    TRowsGridVd* grid = MakeGrid(100);
    c.Set(grid);
    grid->SetFooterRowCount(1);
    grid->Columns()->Columns(1)->Footer()->SetValueType(fvtFieldValue);
    grid->SetFocus();
    table->DataSet->MoveBy(3);
    H.Pump();
    for (const TEditCase& edit : edits) {
      SCOPED_TRACE(edit.Name);
      edit.Edit(table->DataSet.get());
      EXPECT_TRUE(ScreenEqualsWholeRepaint(H, Form, grid));
    }
    rtl::Free(grid);
  }
}

// A page scroll paints the grid once: the rows it scrolled in and the current cells together.
TEST_F(RowLayoutTest, PageDownPaintsOnce) {
  TRowsGridVd* grid = MakeGrid(100);
  grid->SetFocus();
  table->DataSet->MoveBy(5);
  H.Pump();
  const auto topRecord = [&] { return table->DataSet->RecNo() - grid->DataLink()->ActiveRecord(); };
  const rtl::Integer top = topRecord();
  for (int step = 0; step < 3; ++step) {
    SCOPED_TRACE(step);
    const rtl::Integer recNo = table->DataSet->RecNo();
    grid->Paints = 0;

    H.Press(win::VK_NEXT);

    EXPECT_GT(table->DataSet->RecNo(), recNo);
    EXPECT_EQ(grid->Paints, 1);
  }
  EXPECT_NE(topRecord(), top) << "the rows scrolled";
}

// --- What a key repaints in a grouped grid.

// Forty records in groups of five by g1, every group open: a group row, then its five
// records.
class GroupedRowLayoutTest : public TMemTableGridTest<TRowsGridVd> {
 protected:
  GroupedRowLayoutTest() : TMemTableGridTest<TRowsGridVd>(40, 5, 2) {
    Group(1);
    Tree()->ExpandLevel(1);
    Grid->SetFocus();
    H.Pump();
  }
  // The grid row of the node that shows record ViewNo.
  [[nodiscard]] rtl::Integer RowOf(int ViewNo) const {
    return Tree()->IndexOfVisibleNode(Tree()->GetNodeByRecordViewNo(ViewNo)) + Grid->TopDataOffset();
  }
};

// Down between records invalidates their current cells and indicator cells alone; a group
// row, whose look runs across the row, is invalidated whole as it stops or starts being
// current.
TEST_F(GroupedRowLayoutTest, ADownInvalidatesTheChangedCellsAndGroupRowsWhole) {
  Grid->SetCurrentDataNode(Tree()->GetNodeByRecordViewNo(2), true);
  H.Pump();
  const rtl::Integer col = Grid->Col();
  const rtl::Integer last = Grid->IndicatorOffset() + 3;
  const rtl::Integer other = col == last ? Grid->IndicatorOffset() : last;
  struct TStep {
    const char* Name;
    bool FromGroupRow;
    bool ToGroupRow;
  };
  const TStep steps[] = {{"record to record", false, false},
                         {"record to record, the group's last", false, false},
                         {"record to group row", false, true},
                         {"group row to record", true, false}};
  for (const TStep& step : steps) {
    SCOPED_TRACE(step.Name);
    const rtl::Integer from = Grid->Row();
    H.ClearInvalidations();

    H.Press(win::VK_DOWN);

    ASSERT_EQ(Grid->Row(), from + 1);
    ASSERT_EQ(Grid->Col(), col);
    for (const auto& [row, groupRow] : {std::pair{from, step.FromGroupRow}, std::pair{from + 1, step.ToGroupRow}}) {
      EXPECT_TRUE(CellInvalidated(H, Grid, col, row)) << "the current column, row " << row;
      EXPECT_TRUE(CellInvalidated(H, Grid, 0, row)) << "the indicator, row " << row;
      EXPECT_EQ(CellInvalidated(H, Grid, other, row), groupRow) << "another column, row " << row;
    }
    EXPECT_FALSE(CellInvalidated(H, Grid, col, from + 2)) << "the row below";
    EXPECT_FALSE(CellInvalidated(H, Grid, other, from - 1)) << "the row above";
  }
  EXPECT_EQ(Grid->Row(), RowOf(5));
}

// The screen after key moves over records and group rows, a page on and back, shows what a
// repaint of the whole grid shows.
TEST_F(GroupedRowLayoutTest, TheScreenAfterAKeyMoveEqualsAWholeRepaint) {
  Grid->SetCurrentDataNode(Tree()->GetNodeByRecordViewNo(2), true);
  H.Pump();
  const win::WORD keys[] = {win::VK_DOWN, win::VK_DOWN, win::VK_DOWN, win::VK_DOWN, win::VK_UP,
                            win::VK_NEXT, win::VK_DOWN, win::VK_PRIOR, win::VK_RIGHT, win::VK_DOWN};
  for (win::WORD key : keys) {
    SCOPED_TRACE(key);
    H.Press(key);
    EXPECT_TRUE(ScreenEqualsWholeRepaint(H, Form, Grid));
  }
}

// Forty records, grouped by g1 in fives and within them by g2 in twos as a test asks.
class TwoLevelGroupedRowLayoutTest : public TMemTableGridTest<TRowsGridVd> {
 protected:
  TwoLevelGroupedRowLayoutTest() : TMemTableGridTest<TRowsGridVd>(40, 5, 2) {
    Grid->SetFocus();
    H.Pump();
  }
  // Both levels, every group open.
  void GroupOpen() {
    Group(2);
    Tree()->ExpandLevel(1);
    Tree()->ExpandLevel(2);
    H.Pump();
  }
  struct TDownCost {
    int Cells;
    int Reads;
    int Paints;
  };
  // What a Down pressed now paints and reads; the current row moves one down.
  TDownCost Down() {
    const rtl::Integer from = Grid->Row();
    Grid->CellsDrawn = 0;
    Grid->Paints = 0;
    const int reads = Table()->Reads;
    H.Press(win::VK_DOWN);
    H.Pump();
    EXPECT_EQ(Grid->Row(), from + 1);
    return {Grid->CellsDrawn, Table()->Reads - reads, Grid->Paints};
  }
};

// A Down from record to record under two levels of groups paints the cells an ungrouped Down
// paints, the two current cells and the two indicator cells, and reads no more records: the
// paint looks up the two rows it repaints, not the tree nor every row on the page, on the
// first page as further down.
TEST_F(TwoLevelGroupedRowLayoutTest, ADownPaintsAndReadsWhatAnUngroupedDownDoes) {
  Data->MoveBy(3);
  H.Pump();
  const TDownCost flat = Down();
  EXPECT_EQ(flat.Paints, 1);
  EXPECT_EQ(flat.Cells, 4);
  GroupOpen();
  for (int record : {0, 20}) {
    SCOPED_TRACE(record);
    Grid->SetCurrentDataNode(Tree()->GetNodeByRecordViewNo(record), true);
    // Mid-page, so that the Down scrolls nothing.
    Grid->SetTopRow(std::max(Grid->TopDataOffset(), Grid->Row() - 3));
    H.Pump();
    const TDownCost grouped = Down();
    EXPECT_EQ(Tree()->FlatVisibleItem(Grid->Row() - Grid->TopDataOffset())->DataSetRecordViewNo(), record + 1);
    EXPECT_EQ(grouped.Paints, 1);
    EXPECT_EQ(grouped.Cells, flat.Cells);
    EXPECT_LE(grouped.Reads, flat.Reads);
  }
}

// With the grouping switched off again, the rows read through the table's view give the
// dataset back on its record as they paint, and a Down moves one row from there.
TEST_F(TwoLevelGroupedRowLayoutTest, OnceUngroupedAPaintLeavesTheDatasetOnItsRecord) {
  GroupOpen();
  Grid->SetCurrentDataNode(Tree()->GetNodeByRecordViewNo(2), true);
  H.Pump();
  Grid->DataGrouping()->SetActive(false);
  H.Pump();
  Data->First();
  Data->MoveBy(3);
  ASSERT_EQ(Data->RecNo(), 4);
  Grid->Invalidate();
  H.Pump();
  EXPECT_EQ(Data->RecNo(), 4);
  Down();
  EXPECT_EQ(Data->RecNo(), 5);
}

}  // namespace

}  // namespace vd_test
