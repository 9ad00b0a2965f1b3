// The data grid's cell painting: the routing of DrawCell, blank rows and the row an empty
// dataset still shows, row colours, the order of the owner's events and the record they leave
// behind, the content painter a descendant overrides, check boxes, the focus frame, the
// special fills, the in-cell boxes, row panels and the empty-data notice.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "components/tools/buttons/button_painting.h"
#include "components/tools/painting/color_math.h"
#include "grids/axis/bars/axis_bar_buttons.h"
#include "grids/axis/place_boxes.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/parts/row_panel.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/gfx/color.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/recorder.h"
#include "platform/gfx/style.h"
#include "platform/gfx/style_test.h"
#include "platform/gfx/surface.h"
#include "platform/rtl/utf.h"
#include "tests/grids/dbgrid/paint_fixture.h"

namespace vd_test {
namespace {

using namespace vd;
using gfx::TRect;

// A grid that tells which of its painters ran.
class TCellsGridVd : public TCustomDBGridVd {
  RTL_CLASS(TCellsGridVd, TCustomDBGridVd)
 public:
  explicit TCellsGridVd(rtl::TComponent* AOwner) : TCustomDBGridVd(AOwner) {}
  // The overrides note the call and then run the inherited painter, so the grid paints as it would
  // without them. Noting comes first, so a call is recorded even if the painting raises.
  void DrawDataMasterCell(rtl::Integer ACol, rtl::Integer ARow, const TCellAreaTypeVd& AreaType, TGridDrawState AState,
                          const TRect& ARect, rtl::Integer AreaRow, rtl::Integer AreaCol) override {
    MasterRows.push_back(AreaRow);
    TCustomDBGridVd::DrawDataMasterCell(ACol, ARow, AreaType, AState, ARect, AreaRow, AreaCol);
  }
  // Counts the calls for single data cells. With an active row panel the inherited master cell
  // painter comes here once for each visible column's sub-cell.
  void DrawDataCell(rtl::Integer ACol, rtl::Integer ARow, const TCellAreaTypeVd& AreaType, TGridDrawState AState,
                    const TRect& ARect, rtl::Integer DataRow, rtl::Integer DataCol) override {
    ++DataCells;
    TCustomDBGridVd::DrawDataCell(ACol, ARow, AreaType, AState, ARect, DataRow, DataCol);
  }
  void DefaultDrawColumnDataCell(const TGridCoord& Cell, const TGridCoord& AreaCell, TColumnVd* Column,
                                 const TRect& AreaRect, TColCellParamsVd* Params) override {
    // Only the column under test writes to the event list, so the order of its events is not mixed
    // with that of the other columns.
    if (Events != nullptr && Column == EventColumn) Events->push_back("default");
    DefaultCells.push_back(AreaCell);
    // The text is kept as a value, so a test can still read it after Params has moved on to other
    // cells.
    DefaultTexts.push_back(Params->Text());
    TCustomDBGridVd::DefaultDrawColumnDataCell(Cell, AreaCell, Column, AreaRect, Params);
  }
  void DrawDataCellContent(const TGridCoord& Cell, const TGridCoord& AreaCell, TAxisBarVd* Bar, const TRect& AreaRect,
                           TAxisColCellParamsVd* Params, const TRect& ContentRect) override {
    ContentCells.push_back(AreaCell);
    TCustomDBGridVd::DrawDataCellContent(Cell, AreaCell, Bar, AreaRect, Params, ContentRect);
  }
  // Null means that no events are logged. The grid doesn't own the list: a test points this at a
  // local vector, which must live as long as the grid may still paint.
  std::vector<std::string>* Events = nullptr;
  TColumnVd* EventColumn = nullptr;
  // These lists and the DataCells counter grow with each paint and nothing in this class empties
  // them. A test that paints twice and looks only at the second paint has to clear them itself.
  std::vector<TGridCoord> ContentCells;
  std::vector<rtl::Integer> MasterRows;
  std::vector<TGridCoord> DefaultCells;
  std::vector<rtl::String> DefaultTexts;
  int DataCells = 0;
};

class PaintCellsTest : public TPaintGridTest<TCellsGridVd> {
 protected:
  // Index counts the data columns from 0. The matching grid column is Grid->IndicatorOffset() +
  // Index, which is what Cell() is given.
  TColumnVd* Column(int Index) { return Grid->Columns()->Columns(Index); }
  // The grid row of the first data row, so the record with index n is painted in grid row Top() +
  // n.
  rtl::Integer Top() { return Grid->TopDataOffset(); }
  // The grid made as high as Rows data rows need.
  void ShowDataRows(int Rows) {
    // The first data row stands for all of them, and row 0 for all title rows, so the sum holds
    // while the heights within each group are equal.
    const int rowHeight = Grid->RowHeights(Top());
    const int titles = Grid->RowHeights(0) * Top();
    // Height less ClientHeight is what the grid's frame takes, so it is added to what the rows
    // need. With one title row of 20, ten data rows of 18 and a frame of 4, the height is 20 + 180
    // + 4 + 1 = 205.
    Grid->SetHeight(titles + Rows * rowHeight + (Grid->Height() - Grid->ClientHeight()) + 1);
    Grid->RecalcRowLayout();
  }
  // Rows data rows whatever the records: the layout gives a row to each record read, and a
  // grid whose rows outnumber its records (records gone before the layout follows) shows
  // the rest as blank rows.
  void ForceDataRows(int Rows) {
    ShowDataRows(Rows);
    // This has to come after ShowDataRows, whose RecalcRowLayout sets the row count from the
    // records and would undo it.
    Grid->SetGridRowCount(Top() + Rows);
  }
  // Records go from the end, so those left keep their values and their places from the first row
  // on. Last() is repeated because each Delete changes the current record, and First() leaves the
  // grid at the top for the paint. A count of 4 empties the fixture's table.
  void DeleteLastRecords(int Count) {
    for (int i = 0; i < Count; ++i) {
      Table.DataSet->Last();
      Table.DataSet->Delete();
    }
    Table.DataSet->First();
  }
  // The fill that covers exactly R, the last one drawn.
  static const gfx::TDrawRecord* FillOf(const TPaintLog& Log, const TRect& R) {
    // The search doesn't stop at the first match, because a later fill covers an earlier one and
    // its colour is what stays visible. The result points into Log, so the log must outlive it;
    // null means that nothing filled exactly R.
    const gfx::TDrawRecord* found = nullptr;
    for (const gfx::TDrawRecord& r : Log.Records)
      if (r.Kind == gfx::dkFill && r.Rect == R) found = &r;
    return found;
  }
};

// --- Blank rows.

TEST_F(PaintCellsTest, RowsPastTheRecordsAreFilledWithTheColumnColourAndNothingElse) {
  // Three of the four records stay, so of the ten rows forced next, rows 0 to 2 have data and rows
  // 3 to 9 are blank.
  DeleteLastRecords(1);
  ForceDataRows(10);
  ASSERT_EQ(Grid->DataRowCount(), 10);
  // One column gets a colour of its own, so that a blank cell filled with the grid's colour
  // instead of its column's would show.
  Column(1)->SetColor(gfx::clAqua);
  const TPaintLog log = Paint();
  EXPECT_EQ(Grid->DefaultCells.size(), 9u);  // 3 records × 3 columns
  for (const TGridCoord& c : Grid->DefaultCells) {
    EXPECT_LT(c.Y, 3);
  }
  for (rtl::Integer row = Top() + 3; row < Top() + 10; ++row) {
    for (int c = 0; c < 3; ++c) {
      const TRect cell = Cell(Grid->IndicatorOffset() + c, row);
      const gfx::TDrawRecord* fill = FillOf(log, cell);
      ASSERT_NE(fill, nullptr) << "row " << row << " col " << c;
      EXPECT_EQ(fill->Color, Rgb(c == 1 ? gfx::clAqua : gfx::clWindow));
      // Anything but a fill inside the cell, such as text or an edge, would mean that a value was
      // painted for a record that doesn't exist.
      for (const gfx::TDrawRecord& r : log.Inside(cell)) {
        EXPECT_EQ(r.Kind, gfx::dkFill);
      }
    }
  }
}

TEST_F(PaintCellsTest, BlankRowsLeaveTheBackgroundPictureShowing) {
  DeleteLastRecords(1);
  ForceDataRows(10);
  Grid->BackgroundData()->SetVisible(true);
  const TPaintLog log = Paint();
  // Data row 5 lies past the three records left, so it is blank.
  const TRect cell = Cell(Grid->IndicatorOffset(), Top() + 5);
  // Even a plain fill would hide the picture, so the log must have nothing for this cell.
  EXPECT_TRUE(log.Inside(cell).empty());
}

TEST_F(PaintCellsTest, AnOpenDatasetWithoutRecordsPaintsOneRowOfEmptyValues) {
  DeleteLastRecords(4);
  ASSERT_EQ(Table.DataSet->RecordCount(), 0);
  Paint();
  // One row of three columns is painted, as area row 0, with empty texts: the cells go through the
  // normal default drawing even though there is no record behind them.
  ASSERT_EQ(Grid->DefaultCells.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(Grid->DefaultCells[i].Y, 0);
    EXPECT_TRUE(Grid->DefaultTexts[i].empty());
  }
}

// --- Row colours.

TEST_F(PaintCellsTest, OddRowColorTakesOddRecordsOnASequencedDataset) {
  // A fifth record makes the sequence end on an odd one. Appending moves the current record, so
  // First() follows to bring the view back to the top.
  Table.DataSet->AppendRecord({rtl::Variant(4), rtl::Variant(4), rtl::Variant(4)});
  Table.DataSet->First();
  ShowDataRows(6);
  Grid->SetOddRowColor(gfx::clYellow);
  // A column with its own colour must keep it on odd and even records alike.
  Column(2)->SetColor(gfx::clAqua);
  const TPaintLog log = Paint();
  for (int record = 1; record <= 5; ++record) {
    // Record numbers start at 1 and rows at 0, so record 1 is in row Top(). Records 1, 3 and 5 are
    // expected in yellow, 2 and 4 in the window colour.
    const rtl::Integer row = Top() + record - 1;
    const gfx::TDrawRecord* plain = FillOf(log, Cell(Grid->IndicatorOffset(), row));
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->Color, Rgb(record % 2 != 0 ? gfx::clYellow : gfx::clWindow)) << "record " << record;
    const gfx::TDrawRecord* own = FillOf(log, Cell(Grid->IndicatorOffset() + 2, row));
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->Color, Rgb(gfx::clAqua)) << "record " << record;
  }
}

// --- The owner's events.

TEST_F(PaintCellsTest, EventsRunInOrderUntilOneProcessesTheCell) {
  std::vector<std::string> events;
  Grid->Events = &events;
  TColumnVd* column = Column(0);
  Grid->EventColumn = column;
  // The grid's handlers run for all columns, so each of them filters for the one column under
  // test. The column's own handlers below need no such filter.
  Grid->SetOnGetCellParams([&](rtl::TObject*, TColumnVd* C, gfx::TFont*, gfx::TColor&, TGridDrawState) {
    if (C == column) events.push_back("grid params");
  });
  // The read-only test of the cell asks the column in edit mode; the painting's own call is
  // the display one.
  column->SetOnGetCellParams([&](rtl::TObject*, bool EditMode, TColCellParamsVd*) {
    if (!EditMode) events.push_back("column params");
  });
  Grid->SetOnAdvDrawDataCell([&](TCustomDBGridVd*, const TGridCoord&, const TGridCoord&, TColumnVd* C, const TRect&,
                                 TColCellParamsVd*, bool&) {
    if (C == column) events.push_back("grid draw");
  });
  bool processByColumn = false;
  column->SetOnAdvDrawDataCell([&](TCustomDBGridVd*, const TGridCoord&, const TGridCoord&, TColumnVd*, const TRect&,
                                   TColCellParamsVd*, bool& Processed) {
    // The entry is written only if the flag comes in false, so its place in the list also shows
    // that the grid's handler had not taken the cell.
    if (!Processed) events.push_back("column draw");
    // The flag decides what follows: when true, neither the default drawing nor OnDrawColumnCell
    // runs for this cell.
    Processed = processByColumn;
  });
  Grid->SetOnDrawColumnCell([&](rtl::TObject*, const TRect&, rtl::Integer, TColumnVd* C, TGridDrawState) {
    if (C == column) events.push_back("draw column cell");
  });
  Paint();
  // The next line takes the first six entries, so there must be at least that many.
  ASSERT_GE(events.size(), 6u);
  // The six entries belong to the first cell painted in the column; the cells of the further rows
  // repeat them.
  const std::vector<std::string> first(events.begin(), events.begin() + 6);
  EXPECT_EQ(first, (std::vector<std::string>{"grid params", "column params", "grid draw", "column draw", "default",
                                             "draw column cell"}));
  events.clear();
  // The second paint uses the same handlers, now with the column taking each cell, so the last two
  // events of the list above must be missing altogether.
  processByColumn = true;
  Paint();
  EXPECT_EQ(std::count(events.begin(), events.end(), "default"), 0);
  EXPECT_EQ(std::count(events.begin(), events.end(), "draw column cell"), 0);
}

// A centre that makes every cell it is asked about in edit mode read-only.
class TLockingCenter : public TDBGridVdCenter {
 public:
  // The answer depends on EditMode alone: in a call for display nothing is changed. A cell can
  // thus turn read-only only if its painting also asks in edit mode.
  void GetColCellParams(TCustomDBGridVd*, TColumnVd*, bool EditMode, TColCellParamsVd* Params) override {
    if (EditMode) Params->SetReadOnly(true);
  }
};

// The read-only state a painted cell hands to the owner's drawing is the column's answer to
// CanModify: the rules alone without a handler, and per record where the column's own
// handler or the grid's centre makes cells read-only.
TEST_F(PaintCellsTest, APaintedCellIsReadOnlyWhereTheRulesOrAHandlerSay) {
  TColumnVd* column = Column(0);
  std::vector<std::pair<rtl::String, bool>> cells;
  // Collects, for each painted cell of the column, its text and the read-only state that the
  // owner's drawing is given.
  Grid->SetOnAdvDrawDataCell([&](TCustomDBGridVd*, const TGridCoord&, const TGridCoord&, TColumnVd* C, const TRect&,
                                 TColCellParamsVd* Params, bool&) {
    if (C == column) cells.emplace_back(Params->Text(), Params->ReadOnly());
  });
  // Returns the read-only flags in painting order. The texts stay in cells until the next call,
  // and the checks below read them there.
  const auto readOnlyCells = [&] {
    cells.clear();
    Paint();
    std::vector<bool> readOnly;
    for (const auto& cell : cells) readOnly.push_back(cell.second);
    return readOnly;
  };
  const std::size_t rows = readOnlyCells().size();
  // At least two rows are needed: one that the handler will lock and another that must stay open.
  ASSERT_GE(rows, 2u);
  EXPECT_EQ(readOnlyCells(), std::vector<bool>(rows, false));
  column->SetReadOnly(true);
  EXPECT_EQ(readOnlyCells(), std::vector<bool>(rows, true));
  column->SetReadOnly(false);

  // This has to be a copy, since the next readOnlyCells() clears the list that front() refers to.
  const rtl::String locked = cells.front().first;
  column->SetOnGetCellParams([&](rtl::TObject*, bool EditMode, TColCellParamsVd* Params) {
    // The rule looks at the record's text, so it locks the rows with that value and no others. It
    // applies only in edit mode, which shows that the painted state comes from the edit question.
    if (EditMode && Params->Text() == locked) Params->SetReadOnly(true);
  });
  readOnlyCells();
  for (const auto& [text, readOnly] : cells) EXPECT_EQ(readOnly, text == locked) << rtl::StringToUtf8(text);
  // The column, asked directly outside a paint, must agree with what the cells showed. This comes
  // before the handler is removed.
  EXPECT_FALSE(column->CanModify(false));
  column->SetOnGetCellParams({});

  rtl::Owned<TLockingCenter> centre(rtl::Create<TLockingCenter>());
  // No column handler is set any more, so the centre alone makes the rows read-only.
  Grid->SetCenter(centre.get());
  EXPECT_EQ(readOnlyCells(), std::vector<bool>(rows, true));
  // The grid lets go of the centre before the local owner destroys it, and the rows must then be
  // open again.
  Grid->SetCenter(nullptr);
  EXPECT_EQ(readOnlyCells(), std::vector<bool>(rows, false));
}

TEST_F(PaintCellsTest, AHandlerThatRaisesLeavesTheActiveRecordRestored) {
  // Moves away from the first record, so that the active record to be restored is not simply the
  // one where painting starts.
  Table.DataSet->MoveBy(2);
  const rtl::Integer active = Grid->DataLink()->ActiveRecord();
  Grid->SetOnAdvDrawDataCell([&](TCustomDBGridVd*, const TGridCoord&, const TGridCoord& AreaCell, TColumnVd*,
                                 const TRect&, TColCellParamsVd*, bool&) {
    // Raises in the second data row, when painting has already moved the link from record to
    // record. Without a restore on the way out, the active record would stay on the row being
    // painted.
    if (AreaCell.Y == 1) throw std::runtime_error("handler");
  });
  EXPECT_THROW(Paint(), std::runtime_error);
  EXPECT_EQ(Grid->DataLink()->ActiveRecord(), active);
  // The saved record must be reset as well, so the exception has to pass through the same clean-up
  // as a normal end of painting.
  EXPECT_EQ(Grid->OldActiveRecord(), -1);
}

TEST_F(PaintCellsTest, TheColumnsDrawHandlerIsCopiedWithTheColumn) {
  int calls = 0;
  Column(0)->SetOnAdvDrawDataCell([&](TCustomDBGridVd*, const TGridCoord&, const TGridCoord&, TColumnVd*, const TRect&,
                                      TColCellParamsVd*, bool&) { ++calls; });
  // Column 1 never gets a handler directly, so one found there afterwards can only have come with
  // Assign.
  Column(1)->Assign(Column(0));
  ASSERT_TRUE(Column(1)->OnAdvDrawDataCell());
  bool processed = false;
  // The handler is called by hand, without a paint, so the count of 1 comes from the copy alone.
  Column(1)->OnAdvDrawDataCell()(Grid, TGridCoord{}, TGridCoord{}, Column(1), TRect{}, Grid->ColCellParams(),
                                 processed);
  EXPECT_EQ(calls, 1);
}

TEST_F(PaintCellsTest, OwnerDrawingAfterTheDefaultGetsTheColumnsCellsAndCanRepeatTheDefaultText) {
  // The test rests on this state: with columns made by the owner, OnDrawDataCell is not called.
  ASSERT_EQ(Grid->Columns()->State(), csCustomized);
  int dataCells = 0;
  std::vector<TRect> rects;
  Grid->SetOnDrawDataCell([&](rtl::TObject*, const TRect&, db::TField*, TGridDrawState) { ++dataCells; });
  Grid->SetOnDrawColumnCell(
      [&](rtl::TObject*, const TRect& Rect, rtl::Integer DataCol, TColumnVd* C, TGridDrawState State) {
        rects.push_back(Rect);
        // Only the first column repeats the default drawing, from inside the event that follows
        // it, so its value is written twice in the same cell.
        if (DataCol == 0) Grid->DefaultDrawColumnCell(Rect, DataCol, C, State);
      });
  const TPaintLog log = Paint();
  // Columns made by the owner are not the default ones: only the column event runs.
  EXPECT_EQ(dataCells, 0);
  // The event must come once for each of the three columns in each data row, with no calls for
  // titles or the indicator.
  EXPECT_EQ(static_cast<rtl::Integer>(rects.size()), 3 * Grid->DataRowCount());
  const TRect first = Cell(Grid->IndicatorOffset(), Top());
  int values = 0;
  for (const gfx::TDrawRecord& r : log.Inside(first)) {
    if (r.Kind == gfx::dkText && r.Text == u"0") ++values;
  }
  EXPECT_EQ(values, 2);  // the default drawing's and the owner's
}

// --- Content, focus frame and in-cell boxes.

TEST_F(PaintCellsTest, ACheckBoxColumnNarrowerThanTheBoxDrawsItAcrossTheCell) {
  Column(0)->SetCheckboxes(true);
  // Four pixels less than a check box needs, so the box can't keep its normal size. Column 1 has
  // check boxes at its usual width for comparison.
  Column(0)->SetWidth(CheckBoxCellSizeVd().cx - 4);
  Column(1)->SetCheckboxes(true);
  Grid->RecalcRowLayout();
  const TPaintLog log = Paint();
  const TRect narrow = Cell(Grid->IndicatorOffset(), Top());
  // Checks that the layout really left the cell narrower than the box; otherwise the frame test
  // would be about the wide case.
  ASSERT_LT(narrow.Right - narrow.Left, CheckBoxCellSizeVd().cx);
  const auto narrowEdges = log.Inside(narrow);
  const auto frame = std::find_if(narrowEdges.begin(), narrowEdges.end(),
                                  [](const gfx::TDrawRecord& r) { return r.Kind == gfx::dkEdge; });
  ASSERT_NE(frame, narrowEdges.end());
  // Both sides of the box's edge meet the sides of the cell: the box gives way to the cell and
  // doesn't run into the next one.
  EXPECT_EQ(frame->Rect.Left, narrow.Left);
  EXPECT_EQ(frame->Rect.Right, narrow.Right);
  // A wide cell keeps the box at its size, in the middle.
  const TRect wide = Cell(Grid->IndicatorOffset() + 1, Top());
  const auto wideEdges = log.Inside(wide);
  const auto box =
      std::find_if(wideEdges.begin(), wideEdges.end(), [](const gfx::TDrawRecord& r) { return r.Kind == gfx::dkEdge; });
  ASSERT_NE(box, wideEdges.end());
  EXPECT_GT(box->Rect.Left, wide.Left);
  EXPECT_LT(box->Rect.Right, wide.Right);
}

TEST_F(PaintCellsTest, EachCellsContentGoesThroughTheContentPainterADescendantOverrides) {
  Paint();
  ASSERT_FALSE(Grid->DefaultCells.empty());
  // The vectors are compared whole, so the content painter must run exactly once for each cell
  // drawn by default, and in the same order.
  EXPECT_EQ(Grid->ContentCells, Grid->DefaultCells);
}

// The focus frames drawn over the data cells of Row, left to right.
std::vector<TRect> FocusFrames(const TPaintLog& Log, const TRect& RowRect) {
  // Only top and bottom are compared, because the frames of a selected row run past their cells
  // sideways. The result keeps the order of drawing.
  std::vector<TRect> out;
  for (const gfx::TDrawRecord& r : Log.OfKind(gfx::dkFocusRect))
    if (r.Rect.Top == RowRect.Top && r.Rect.Bottom == RowRect.Bottom) out.push_back(r.Rect);
  return out;
}

TEST_F(PaintCellsTest, WithRowSelectTheFocusFrameRunsAlongTheRow) {
  TDBGridOptions options = Grid->Options();
  options.Include(dgRowSelect);
  Grid->SetOptions(options);
  // The frame belongs to a focused grid, so the focus is set and checked before painting.
  Grid->SetFocus();
  ASSERT_TRUE(Grid->Focused());
  const TPaintLog log = Paint();
  const rtl::Integer first = Grid->IndicatorOffset();
  const TRect a = Cell(first, Top());
  const TRect b = Cell(first + 1, Top());
  const TRect c = Cell(first + 2, Top());
  const std::vector<TRect> frames = FocusFrames(log, a);
  ASSERT_EQ(frames.size(), 3u);
  // The middle cell's part runs 2 pixels past the cell on the left, and past its grid line
  // by 2 on the right; the ends of the row stop at the row's ends.
  EXPECT_EQ(frames[0], (TRect{a.Left, a.Top, a.Right + 3, a.Bottom}));
  // With a one-pixel grid line, take cell a from 10 to 60 and b from 61 to 111. Frame 0 then ends
  // at 63 and frame 1 runs from 59 to 114, so neighbouring parts overlap across the line and read
  // as one frame.
  EXPECT_EQ(frames[1], (TRect{b.Left - 2, b.Top, b.Right + 3, b.Bottom}));
  EXPECT_EQ(frames[2], (TRect{c.Left - 2, c.Top, c.Right, c.Bottom}));
  // No other row is framed.
  EXPECT_EQ(log.OfKind(gfx::dkFocusRect).size(), 3u);
}

TEST_F(PaintCellsTest, WithoutRowSelectOnlyTheFocusedCellIsFramed) {
  Grid->SetFocus();
  const TPaintLog log = Paint();
  const std::vector<gfx::TDrawRecord> frames = log.OfKind(gfx::dkFocusRect);
  // Without dgRowSelect there is a single frame, and it has exactly the bounds of the current
  // cell, with no pixels added at the sides.
  ASSERT_EQ(frames.size(), 1u);
  EXPECT_EQ(frames[0].Rect, Cell(Grid->Col(), Grid->Row()));
}

TEST_F(PaintCellsTest, TheFocusRectangleIsClippedToTheGivenRectangleAndTheClipComesBack) {
  gfx::TSurface surface{40, 20};
  gfx::TDeviceContext dc{&surface};
  gfx::HBRUSH white = gfx::CreateSolidBrush(0xFFFFFF);
  gfx::FillRect(&dc, TRect{0, 0, 40, 20}, white);
  gfx::DeleteObject(white);
  rtl::Owned<gfx::TCanvas> canvas{rtl::Create<gfx::TCanvas>()};
  canvas->SetHandle(&dc);
  // The frame runs from x = 2 to 38 with its top edge at y = 2, while the clip lets only x = 10 to
  // 29 through. Reading the pixels of row 2 therefore shows both the frame and the clip.
  Grid->DrawFocusRectangle(canvas.get(), TRect{2, 2, 38, 18}, TRect{10, 0, 30, 20});
  bool inside = false;
  // A focus rectangle is dotted, so one changed pixel in the range is enough.
  for (int x = 10; x < 30; ++x) inside = inside || gfx::GetPixel(&dc, x, 2) != 0xFFFFFF;
  EXPECT_TRUE(inside);
  // The frame would cover x = 2 to 9 too, so these pixels stay white only because of the clip.
  for (int x = 0; x < 10; ++x) {
    EXPECT_EQ(gfx::GetPixel(&dc, x, 2), 0xFFFFFFu) << x;
  }
  for (int x = 30; x < 40; ++x) {
    EXPECT_EQ(gfx::GetPixel(&dc, x, 2), 0xFFFFFFu) << x;
  }
  // Drawing again after the clip went reaches the whole frame.
  canvas->Brush()->SetColor(gfx::clWhite);
  // The surface is made white again, so that the pixels read below come from the second drawing
  // alone.
  canvas->FillRect(TRect{0, 0, 40, 20});
  // An empty clip rectangle means no clipping. If the first call had left its clip behind, x = 2
  // to 9 would still be white.
  Grid->DrawFocusRectangle(canvas.get(), TRect{2, 2, 38, 18}, TRect{});
  bool left = false;
  for (int x = 2; x < 10; ++x) left = left || gfx::GetPixel(&dc, x, 2) != 0xFFFFFF;
  EXPECT_TRUE(left);
  // The device context is a local of this test, so the canvas gives it up before both go out of
  // scope.
  canvas->SetHandle(nullptr);
}

TEST_F(PaintCellsTest, AnEditButtonAlwaysShownIsPaintedThroughTheCellsPlaceBox) {
  TColumnVd* column = Column(1);
  // The pick list gives the column something to drop down, and the always-shown flag brings its
  // button into cells other than the one worked in.
  column->PickList()->Add(u"a");
  column->SetAlwaysShowEditButton(true);
  const TPaintLog log = Paint();
  const TRect cell = Cell(Grid->IndicatorOffset() + 1, Top());
  const auto drawn = log.Inside(cell);
  const auto button = std::find_if(drawn.begin(), drawn.end(), [&](const gfx::TDrawRecord& r) {
    // A button away from the cell worked in is faint: blended in whole rather than drawn.
    return (r.Kind == gfx::dkEdge || r.Kind == gfx::dkAlphaBlend) && r.Rect.Right == cell.Right;
  });
  ASSERT_NE(button, drawn.end());
  EXPECT_GT(button->Rect.Left, cell.Left);
  // The value keeps to the box left of the button.
  const auto text =
      std::find_if(drawn.begin(), drawn.end(), [](const gfx::TDrawRecord& r) { return r.Kind == gfx::dkText; });
  ASSERT_NE(text, drawn.end());
  EXPECT_EQ(text->Text, u"0");
  // If the value were laid out over the whole cell, its rectangle would reach under the button.
  EXPECT_LE(text->Rect.Right, button->Rect.Left);
}

TEST_F(PaintCellsTest, APlaceBoxShowsItsCellsColumnOnlyForPlainDataCells) {
  TInCellPlaceBoxVd* data = Grid->GetCellPlaceBox(Grid->IndicatorOffset() + 1, Top());
  ASSERT_NE(data, nullptr);
  // A data cell's place box has children for what its column shows in the cell.
  EXPECT_GT(data->ChildCount(), 0);
  TInCellPlaceBoxVd* title = Grid->GetCellPlaceBox(Grid->IndicatorOffset() + 1, 0);
  ASSERT_NE(title, nullptr);
  // The title cell of the same column, in row 0, still gets a place box, but one without children.
  EXPECT_EQ(title->ChildCount(), 0);
}

TEST_F(PaintCellsTest, ARowPanelsSubCellsPaintTheirOwnButtons) {
  Grid->RowPanel()->SetActive(true);
  TColumnVd* edit = Column(1);
  edit->PickList()->Add(u"a");
  edit->SetAlwaysShowEditButton(true);
  TCellButtonVd* cellButton = Column(2)->CellButtons()->Add();
  // One column has its button at the right and the other at the left, so each check below can tell
  // whose button it found.
  cellButton->SetHorzPlacement(ebhpLeftVd);
  cellButton->SetWidth(12);
  // The layout must be redone before RowPlacement() is read below, since the panel and the buttons
  // have just been added.
  Grid->LayoutChanged();
  // With a row panel the record is one master cell that starts at the first data column, and the
  // sub-cells lie inside it.
  const TRect master = Cell(Grid->IndicatorOffset(), Top());
  auto subCell = [&](int Index) {
    // The placement is relative to the master cell. With master.Left 12, DataCellLeft 100 and
    // DataCellWidth 80, the sub-cell runs from 112 to 192.
    const TColumnVdInRowPanelPlacement& p = Column(Index)->RowPlacement();
    return TRect{master.Left + p.DataCellLeft, master.Top + p.Top, master.Left + p.DataCellLeft + p.DataCellWidth,
                 master.Top + p.Top + p.Height};
  };
  // If the sub-cells overlapped, a button of one could be counted for the other.
  ASSERT_GT(subCell(2).Left, subCell(1).Right) << "the sub-cells side by side";
  const TPaintLog log = Paint();
  // A button away from the cell worked in is faint: blended in whole rather than drawn.
  auto isButton = [](const gfx::TDrawRecord& r) { return r.Kind == gfx::dkEdge || r.Kind == gfx::dkAlphaBlend; };
  auto buttonsIn = [&](const TRect& R) {
    std::vector<gfx::TDrawRecord> found;
    for (const gfx::TDrawRecord& r : log.Inside(R))
      if (isButton(r)) found.push_back(r);
    return found;
  };
  // The edit button at the right of its own sub-cell, the value left of it.
  const TRect editCell = subCell(1);
  const auto editButtons = buttonsIn(editCell);
  ASSERT_FALSE(editButtons.empty());
  // A button placed by the master cell instead of its sub-cell would end at another right edge.
  EXPECT_EQ(editButtons.front().Rect.Right, editCell.Right);
  EXPECT_GT(editButtons.front().Rect.Left, editCell.Left);
  const auto drawn = log.Inside(editCell);
  const auto text =
      std::find_if(drawn.begin(), drawn.end(), [](const gfx::TDrawRecord& r) { return r.Kind == gfx::dkText; });
  ASSERT_NE(text, drawn.end());
  EXPECT_LE(text->Rect.Right, editButtons.front().Rect.Left);
  // The cell button at the left of its own sub-cell, 12 wide.
  const TRect buttonCell = subCell(2);
  const auto cellButtons = buttonsIn(buttonCell);
  ASSERT_FALSE(cellButtons.empty());
  EXPECT_EQ(cellButtons.front().Rect.Left, buttonCell.Left);
  // Left edge plus the width set above: the button keeps its 12 pixels and isn't stretched over
  // the sub-cell.
  EXPECT_EQ(cellButtons.front().Rect.Right, buttonCell.Left + 12);
  // The column without buttons shows none.
  EXPECT_TRUE(buttonsIn(subCell(0)).empty());
}

// --- Routing.

TEST_F(PaintCellsTest, AnActiveRowPanelSendsTheDataRowsToTheMasterCellPainter) {
  // The first paint, without the panel, shows that plain data rows don't use the master cell
  // painter.
  Paint();
  EXPECT_TRUE(Grid->MasterRows.empty());
  Grid->RowPanel()->SetActive(true);
  // Painting adds to the lists, so they are emptied to leave only what the paint with the panel
  // records.
  Grid->MasterRows.clear();
  Grid->DataCells = 0;
  Paint();
  ASSERT_FALSE(Grid->MasterRows.empty());
  EXPECT_EQ(static_cast<rtl::Integer>(Grid->MasterRows.size()), Grid->DataRowCount());
  for (std::size_t i = 0; i < Grid->MasterRows.size(); ++i) {
    // AreaRow counts data rows from 0, so the rows must come from top to bottom without gaps or
    // repeats.
    EXPECT_EQ(Grid->MasterRows[i], static_cast<int>(i));
  }
  // Each master cell paints the visible columns' sub-cells itself.
  EXPECT_EQ(Grid->DataCells, 3 * static_cast<int>(Grid->MasterRows.size()));
}

// --- The link under the mouse.

TEST_F(PaintCellsTest, TheLinkUnderTheMouseIsWrittenUnderlinedInItsOwnCellOnly) {
  Column(0)->SetCellDataIsLink(true);
  const rtl::Integer row = Top() + 1;
  // The cells whose value was written in an underlined font.
  auto underlined = [&] {
    std::vector<TGridCoord> cells;
    Grid->SetOnDrawColumnCell([&](rtl::TObject*, const TRect& R, rtl::Integer, TColumnVd*, TGridDrawState) {
      // This event follows the default drawing, so the canvas still has the font in which the
      // value was written. The cell is found from the middle of the rectangle, clear of its
      // borders.
      if (Grid->Canvas()->Font()->Style().Contains(gfx::fsUnderline))
        cells.push_back(Grid->MouseCoord((R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2));
    });
    Paint();
    // The handler refers to the local list, so it must be removed before this function returns.
    Grid->SetOnDrawColumnCell(nullptr);
    return cells;
  };
  // Moves the mouse DX and DY from the top left of the cell of data column DataCol.
  auto hover = [&](int DataCol, int DX, int DY) {
    // CellRect is in client coordinates and the mouse is moved in screen coordinates, hence the
    // conversion.
    const TRect r = Grid->CellRect(Grid->DataColToGridCol(DataCol), row);
    H.MoveTo(Grid->ClientToScreen(gfx::TPoint{r.Left + DX, r.Top + DY}));
  };
  const rtl::Integer col = Grid->DataColToGridCol(0);
  // The mouse has to be in the cell before MouseCellTextBounds() has the bounds of its value. Two
  // pixels from the corner is inside the cell but beside the value.
  hover(0, 2, 2);
  ASSERT_EQ(Grid->MouseCellTextBounds().size(), 1u);
  const TRect text = Grid->MouseCellTextBounds()[0];
  // The bounds count from the cell's top left. With text.Left at 40, for example, an offset of 41
  // is on the value and an offset of 2 is beside it; the test needs that room.
  ASSERT_GT(text.Left, 3) << "room beside the value";
  EXPECT_TRUE(underlined().empty());
  // Onto the value: its cell is repainted, its value underlined.
  H.ClearInvalidations();
  hover(0, text.Left + 1, text.Top + 1);
  const TRect cell = Grid->CellRect(col, row);
  // An invalidated rectangle counts if it belongs to the grid's window and covers the whole cell,
  // so a larger one will do, but one for only part of the cell will not.
  const auto repainted = [&] {
    for (const win::TInvalidateRecord& i : H.Invalidations())
      if (i.Wnd == Grid->Handle() && i.Rect.Left <= cell.Left && i.Rect.Right >= cell.Right && i.Rect.Top <= cell.Top &&
          i.Rect.Bottom >= cell.Bottom)
        return true;
    return false;
  };
  EXPECT_TRUE(repainted());
  // Exactly one cell may be underlined: the other rows of the link column hold links too, but the
  // mouse is not on them.
  EXPECT_EQ(underlined(), (std::vector<TGridCoord>{{col, row}}));
  // Beside the value, in the same cell: plain again.
  H.ClearInvalidations();
  hover(0, 2, 2);
  EXPECT_TRUE(repainted());
  EXPECT_TRUE(underlined().empty());
  // The value of a column that shows no link stays plain under the mouse.
  hover(1, 2, 2);
  // The move before this one put the mouse in the cell of column 1, so the bounds read here are
  // those of that cell's value.
  hover(1, Grid->MouseCellTextBounds().at(0).Left + 1, Grid->MouseCellTextBounds().at(0).Top + 1);
  EXPECT_TRUE(underlined().empty());
}

TEST_F(PaintCellsTest, TheEmptyDataNoticeIsPaintedOnceAfterTheCells) {
  DeleteLastRecords(4);
  Grid->EmptyDataInfo()->SetActive(true);
  // The notice needs both the empty table and the active flag; if it weren't showing, the count
  // below would say nothing about painting.
  ASSERT_TRUE(Grid->EmptyDataInfo()->Showing());
  const TPaintLog log = Paint();
  const rtl::String notice = Grid->EmptyDataInfo()->DisplayText();
  std::vector<std::size_t> at;
  // Positions in the log are kept, not just a count, because the order of drawing is checked as
  // well.
  for (std::size_t i = 0; i < log.Records.size(); ++i)
    if (log.Records[i].Kind == gfx::dkText && log.Records[i].Text == notice) at.push_back(i);
  ASSERT_EQ(at.size(), 1u);
  // The empty dataset still has one painted row, so its last cell is in column 2 of row Top().
  const TRect lastCell = Cell(Grid->IndicatorOffset() + 2, Top());
  std::size_t lastCellFill = 0;
  for (std::size_t i = 0; i < log.Records.size(); ++i)
    if (log.Records[i].Kind == gfx::dkFill && log.Records[i].Rect == lastCell) lastCellFill = i;
  // A later place in the log means drawn on top. A notice painted before the cells would be
  // covered by their fills.
  EXPECT_GT(at[0], lastCellFill);
}

// --- Special fills.

// One row of CheckFillDataCell's rule table: the grid's look, the cell's state, and the fill
// expected (none, a plain fill, a gradient or a themed element).
enum TFillKind { fkNone, fkPlain, fkGradient, fkElement };
struct TFillCase {
  const char* Name;
  bool Styled;
  bool Flat;
  TDBGridVdOptions OptionsVd;
  TGridDrawState State;
  // Picks the grid row of the cell: the grid's current row, or the one below it.
  bool CurrentRow;
  bool ByThemes;
  TFillKind Expected;
};

TEST_F(PaintCellsTest, CheckFillDataCellFollowsItsRuleTable) {
  const TDBGridVdOptions rowHighlight{dghRowHighlight};
  const TDBGridVdOptions hotTrack{dghHotTrack};
  const TDBGridVdOptions data3D{dghData3D};
  const TDBGridVdOptions flat3D{dghData3D, dghFixed3D};
  // The rows are set against each other. On the current row the highlight gives a gradient, the
  // same with gdFocused a plain fill, and with gdCurrent nothing. A raised cell is plain when flat
  // and styled, turns to a gradient with dghFixed3D, and gets no special fill when selected. Both
  // rows without style services expect none.
  const TFillCase cases[] = {
      {"row highlight on the current row", true, false, rowHighlight, {}, true, false, fkGradient},
      {"row highlight, focused cell", true, false, rowHighlight, {gdFocused}, true, false, fkPlain},
      {"row highlight spares the current cell", true, false, rowHighlight, {gdCurrent}, true, false, fkNone},
      {"row highlight off the current row", true, false, rowHighlight, {}, false, false, fkNone},
      {"row highlight without style services", false, false, rowHighlight, {}, true, false, fkNone},
      {"hot cell with hot tracking", true, false, hotTrack, {gdHotTrack}, false, false, fkGradient},
      {"hot cell without hot tracking", true, false, {}, {gdHotTrack}, false, false, fkNone},
      {"raised, flat and styled", true, true, data3D, {}, false, false, fkPlain},
      {"raised, flat, styled, raised fixed cells", true, true, flat3D, {}, false, false, fkGradient},
      {"raised and drawn by themes", true, false, data3D, {}, false, true, fkElement},
      {"raised but selected", true, true, data3D, {gdSelected}, false, false, fkNone},
      {"raised, not flat, not by themes", true, false, data3D, {}, false, false, fkNone},
      {"raised, flat, no style services", false, true, data3D, {}, false, false, fkNone},
  };
  // The style is kept in a variable so that each case can switch it on or off in place, without
  // making another style active.
  auto style = std::make_shared<gfx::TTestStyleServices>();
  gfx::TStyleManager::SetActiveStyle(style);
  gfx::TSurface surface{300, 150};
  gfx::TDeviceContext dc{&surface};
  gfx::TDrawLog log;
  dc.SetRecorder(&log);
  for (const TFillCase& c : cases) {
    style->SetEnabled(c.Styled);
    Grid->SetFlat(c.Flat);
    Grid->SetOptionsVd(c.OptionsVd);
    const rtl::Integer row = c.CurrentRow ? Grid->Row() : Grid->Row() + 1;
    const TGridCoord cell{Grid->IndicatorOffset(), row};
    const TRect rect = Cell(cell.X, cell.Y);
    // No paint prepares the parameters here, so the state and the theme flag are set by hand for
    // every case, and none is left over from the case before.
    TColCellParamsVd* params = Grid->ColCellParams();
    params->SetState(c.State);
    params->SetDrawCellByThemes(c.ByThemes);
    // The grid paints on its own canvas; the test's device context stands for the window's.
    Grid->Canvas()->SetHandle(&dc);
    Grid->Canvas()->Brush()->SetColor(gfx::clAqua);
    // Cleared after the set-up, so the log has only what this one call draws.
    log.Clear();
    // The area cell counts from the first data column and row, hence 0 and row - Top(). The result
    // tells whether the call has filled the cell itself.
    const bool filled = Grid->CheckFillDataCell(cell, TGridCoord{0, row - Top()}, Column(0), rect, params);
    Grid->Canvas()->SetHandle(nullptr);
    EXPECT_EQ(filled, c.Expected != fkNone) << c.Name;
    // A gradient is drawn line by line.
    const std::vector<gfx::TDrawRecord> lines = log.OfKind(gfx::dkLine);
    // The three kinds are told apart by what was drawn: lines mean a gradient, an element a themed
    // fill, and a fill counts as plain only if neither of the others is there.
    const bool gradient = !lines.empty();
    const bool element = !log.OfKind(gfx::dkElement).empty();
    const bool plain = !log.OfKind(gfx::dkFill).empty() && !gradient && !element;
    EXPECT_EQ(gradient, c.Expected == fkGradient) << c.Name;
    EXPECT_EQ(element, c.Expected == fkElement) << c.Name;
    if (c.Expected == fkPlain) {
      EXPECT_TRUE(plain) << c.Name;
    }
    if (c.Expected == fkNone) {
      // A refused cell must be left untouched, because false leaves the filling to the caller.
      EXPECT_TRUE(log.Records().empty()) << c.Name;
    }
    // The raised gradient of flat3D is left out, since the colours checked here are those of the
    // highlight.
    if (gradient && c.Expected == fkGradient && c.OptionsVd != flat3D) {
      // The highlight runs from the brush mixed toward the button highlight down to the brush.
      EXPECT_EQ(static_cast<int>(lines.size()), rect.Bottom - rect.Top) << c.Name;
      // One line is drawn per pixel row, so a cell 18 pixels high gives 18 lines. The first has
      // the mixed colour and the last is the brush's own aqua, set before the call.
      EXPECT_EQ(lines.front().Color, Rgb(MixColorsVd(gfx::clAqua, gfx::clBtnHighlight, 85))) << c.Name;
      EXPECT_EQ(lines.back().Color, Rgb(gfx::clAqua)) << c.Name;
    }
  }
}

TEST_F(PaintCellsTest, CellFillStyleByFlatnessAndStyleServices) {
  auto style = std::make_shared<gfx::TTestStyleServices>();
  gfx::TStyleManager::SetActiveStyle(style);
  struct {
    bool Flat;
    bool Fixed3D;
    bool Styled;
    rtl::Integer Expected;
  } const cases[] = {{true, true, true, 3}, {true, false, true, 2}, {false, false, true, 1}, {false, true, false, 2}};
  // With style services a flat grid gives 3 if dghFixed3D is on and 2 if not, and a grid that
  // isn't flat gives 1. Without them the last case gives 2, although dghFixed3D is on.
  for (const auto& c : cases) {
    style->SetEnabled(c.Styled);
    Grid->SetFlat(c.Flat);
    // The whole option set is replaced, so dghFixed3D is the only option that can be on in these
    // cases.
    Grid->SetOptionsVd(c.Fixed3D ? TDBGridVdOptions{dghFixed3D} : TDBGridVdOptions{});
    EXPECT_EQ(Grid->CellFillStyle(), c.Expected) << c.Flat << c.Fixed3D << c.Styled;
  }
}

}  // namespace
}  // namespace vd_test
