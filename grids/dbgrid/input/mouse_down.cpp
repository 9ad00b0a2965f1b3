// The press: each area of the grid gives it its own meaning, in a fixed order. Panels and
// sizing spots first, then column selection, the titles, and last the data cells, where the
// record moves, the selection follows and tracking starts for the move and the release.
// OnMouseDown fires where the press reaches the end of its area's steps, and not where a
// gesture of the grid's own takes the press over.

#include <cstdlib>

#include "components/base/language_consts.h"
#include "grids/axis/bars/bar_kinds.h"
#include "grids/axis/grid_centre.h"
#include "grids/axis/place_boxes.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/columns/multi_title.h"
#include "grids/dbgrid/data/selected_rows.h"
#include "grids/dbgrid/data/selection.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/dbgrid/grouping/group_nav_steps.h"
#include "grids/dbgrid/input/mouse_steps.h"
#include "grids/dbgrid/paint/paint_steps.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "grids/dbgrid/parts/group_panel.h"
#include "grids/dbgrid/parts/row_detail.h"
#include "grids/dbgrid/parts/title_header.h"
#include "platform/db/dataset.h"
#include "platform/gfx/color.h"
#include "platform/rtl/scope.h"
#include "platform/ui/screen.h"
#include "platform/win/cursor.h"
#include "platform/win/messages.h"
#include "platform/win/position.h"

namespace vd {

namespace {

// Refuses negative coordinates alone. A cell past the last row or column still passes, and
// DataMouseDown checks those upper ends itself.
bool MouseDownValidCell(const TGridCoord& Cell) { return Cell.X >= 0 && Cell.Y >= 0; }

// The cursor the window system shows is the one the grid chose for the last hit test.
bool CursorShownIs(int Slot) {
  // Slot 0 answers false before the cursor table is read, so a grid without a cursor of its own
  // for column selection cannot match here.
  if (Slot == 0) return false;
  const win::HCURSOR cursor = ui::Screen()->Cursors(Slot);
  return cursor != 0 && win::GetCursor() == cursor;
}

// The panels around the cells take the press: the group panel's boxes answer it.
bool OuterPanelPress(TCustomDBGridVd* Grid, ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  const gfx::TPoint point{X, Y};
  // Whichever side holds the point, the press goes to the group panel in grid coordinates, and the
  // true answer ends the grid's MouseDown.
  for (TGridCellBorderTypeVd side : {cbtTopVd, cbtLeftVd, cbtBottomVd, cbtRightVd}) {
    gfx::TRect outside;
    if (Grid->OutBoundaryData()->GetOutBoundaryRect(outside, side) && gfx::PtInRect(outside, point)) {
      Grid->GroupPanelMouseDown(Button, Shift, X, Y);
      return true;
    }
  }
  return false;
}

// A press under the column-selection cursor selects Cell's column: with Shift up to it, with
// Ctrl in or out of the selection, else alone. False where Cell is on no column.
bool ColumnSelectPress(TCustomDBGridVd* Grid, ui::TShiftState Shift, const TGridCoord& Cell) {
  const rtl::Integer dataCol = Grid->GridColToDataCol(Cell.X);
  // The indicator and other columns without data give an index outside the range. The check comes
  // before the state changes, so a false answer leaves the press untouched for the title and data
  // steps.
  if (dataCol < 0 || dataCol >= Grid->Columns()->Count()) return false;
  TColumnVd* column = Grid->Columns()->Columns(dataCol);
  Grid->InvalidateCol(Cell.X);
  Grid->PressState().State = dgsColSelecting;
  Grid->ResetTimer(60);
  TDBGridVdSelectionCols* columns = Grid->SelectionVd()->Columns();
  if (Shift.Contains(ui::ssShift)) {
    columns->SelectShift(column);
  } else if (Shift.Contains(ui::ssCtrl)) {
    columns->InvertSelect(column);
  } else {
    // A plain press can take the selection off columns anywhere in the grid, so the whole grid is
    // repainted, not just the pressed column invalidated above.
    Grid->Invalidate();
    columns->Select(column, false);
  }
  return true;
}

}  // namespace

void TCustomDBGridVd::TMouseStepsVd::FireMouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  // The qualified call goes straight to the framework control, past the axis grid's MouseDown, so
  // the event fires without the base grid handling the press as well.
  G.ui::TControl::MouseDown(Button, Shift, X, Y);
}

// Tells whether a title press lies on the column's own title rather than on a group title above
// it. Where there are no stacked titles, or no leaf is known for the column, the whole cell counts
// as the column's own.
bool TCustomDBGridVd::TMouseStepsVd::PressOnLeafTitle(rtl::Integer ACol, rtl::Integer ARow, int Y) {
  if (!G.Options().Contains(dgTitles) || G.RowPanelActive() || !G.IsUseMultiTitle()) return true;
  const rtl::Integer dataCol = G.GridColToDataCol(ACol);
  const std::vector<TLeafFieldVd>& leaves = G.LeafFieldArr();
  if (dataCol < 0 || static_cast<size_t>(dataCol) >= leaves.size() ||
      leaves[static_cast<size_t>(dataCol)].Leaf == nullptr)
    return true;
  const gfx::TRect rect = G.CellRect(ACol, ARow);
  // The leaf takes the lowest Height pixels of the cell. With Bottom at 60 and a leaf Height of
  // 20, Y from 41 down is the column's own title and 40 is still the group above.
  return Y >= rect.Bottom - leaves[static_cast<size_t>(dataCol)].Leaf->Height + 1;
}

void TCustomDBGridVd::MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  // A design-time controller that could claim the press is never installed: no form
  // designer runs in this program.
  const bool searchEditorModeAtPress = SearchEditorMode();
  // The mode was read before it is closed here. InCellMouseDown gets the old value, so that a
  // press which ends the search editing does not open the cell editor at once.
  if (searchEditorModeAtPress) SetSearchEditorMode(false);
  // The framework captures the mouse for the left button only.
  if (Button == ui::mbRight) SetMouseCapture(true);
  if (Designing()) FMouse->DSMouseCapture = true;
  TMouseStepsVd steps(*this);
  // Leftovers of the last press go before the focus is asked for. If the focus is refused, the
  // press ends with no pressed cell recorded and no event fired.
  steps.ResetPressState(Shift, X, Y);
  if (!AcquireFocus()) return;

  TGridCoord cell = MouseCoord(X, Y);
  ValidateCellCoord(cell);
  SetPressedCell(cell);
  const bool valid = MouseDownValidCell(cell);
  if (valid && steps.RowPanelTitlePress(Button, Shift, X, Y, cell)) return;
  if (valid && TGroupNavStepsVd(*this).GroupRowPress(Button, Shift, X, Y, cell)) return;
  if (OuterPanelPress(this, Button, Shift, X, Y)) return;
  // A press outside the data area, such as one in the titles, leaves the filter editing open at
  // this point.
  if (FilterEditMode() && gfx::PtInRect(DataRect(), gfx::TPoint{X, Y})) StopFilterEdit();

  // This must come before the sizing test: the second press of a double click on a column edge is
  // on a sizing spot too, and would otherwise start a sizing instead of fitting the width.
  if (Button == ui::mbLeft && Shift.Contains(ui::ssDouble)) {
    steps.DoubleClickPress(Shift, X, Y, cell, valid);
    steps.FireMouseDown(Button, Shift, X, Y);
    return;
  }
  if (IsSizingSpotAt(X, Y)) {
    steps.SizingSpotPress(Button, Shift, X, Y);
    return;
  }
  // The cursor on screen decides, so what the user sees is what the press does. If the cell is on
  // no column, ColumnSelectPress answers false and the press goes on to the titles or the data.
  if (Button == ui::mbLeft && valid && CursorShownIs(AxisGridDownCursorVd()) && ColumnSelectPress(this, Shift, cell))
    return;
  if (valid && cell.Y < TopDataOffset()) {
    steps.TitleMouseDown(Button, Shift, X, Y, cell);
    return;
  }
  // DataMouseDown answers false when a gesture took the press over, and then OnMouseDown stays
  // silent.
  if (steps.DataMouseDown(Button, Shift, X, Y, cell, searchEditorModeAtPress)) steps.FireMouseDown(Button, Shift, X, Y);
}

void TCustomDBGridVd::TMouseStepsVd::ResetPressState(ui::TShiftState Shift, int X, int Y) {
  G.FParts->GroupPanel->SetMovingIndex(-1);
  G.FMouse->CellTreeElementMouseDown = false;
  G.FMouse->StartShiftState = Shift;
  // MouseDown sets the real cell once the focus is granted; until then no cell counts as pressed.
  G.SetPressedCell({-1, -1});
  G.PressState().PressedDataCol = -1;
  G.FMouse->DownMousePos = {X, Y};
}

bool TCustomDBGridVd::TMouseStepsVd::RowPanelTitlePress(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y,
                                                        const TGridCoord& Cell) {
  if (!G.RowPanelActive()) return false;
  rtl::Integer areaRow = 0;
  rtl::Integer areaCol = 0;
  const TCellAreaTypeVd area = G.GetCellAreaType(Cell.X, Cell.Y, areaRow, areaCol);
  // Presses on the row panel's data go on through the later steps and are taken up in
  // DataMouseDown.
  if (area.HorzType != hctDataVd || area.VertType != vctTitleVd) return false;
  G.RowPanelTitleMouseDown(Button, Shift, X, Y);
  return true;
}

void TCustomDBGridVd::TMouseStepsVd::DoubleClickPress(ui::TShiftState Shift, int X, int Y, const TGridCoord& Cell,
                                                      bool Valid) {
  TGridStateVd sizing = gsNormalVd;
  rtl::Integer index = -1;
  rtl::Integer pos = 0;
  rtl::Integer ofs = 0;
  G.CalcSizingState(X, Y, sizing, index, pos, ofs);
  bool edge = sizing == gsColSizingVd;
  // The title edges are asked only when the ordinary sizing test found no column edge. Both tests
  // write to index, so it holds the answer of whichever ran last.
  if (!edge) {
    TDBGridVdState titleEdge = dgsNormal;
    G.CalcTitleColSizingState(X, Y, ofs, pos, index, titleEdge);
    edge = titleEdge == dgsColSizing;
  }
  const rtl::Integer edgeDataCol = G.GridColToDataCol(index);
  // With the option on, an edge takes the double click even if it belongs to no data column, and
  // DblClick is not called. With the option off, the edge counts as any other spot.
  if (edge && G.OptionsVd().Contains(dghDblClickOptimizeColWidth)) {
    if (edgeDataCol >= 0 && edgeDataCol < G.Columns()->Count()) {
      TDBGridVdCenter* centre = G.CenterOrDefault();
      G.OptimizeSelectedColsWidth(G.Columns()->Columns(edgeDataCol),
                                centre != nullptr ? centre->ColWidthsOptimizationMaxWaitingTime() : 0);
    }
    return;
  }
  rtl::Integer areaRow = 0;
  rtl::Integer areaCol = 0;
  const rtl::Integer dataCol = Valid ? G.GridColToDataCol(Cell.X) : -1;
  if (Valid && dataCol >= 0 && dataCol < G.Columns()->Count() &&
      G.GetCellAreaType(Cell.X, Cell.Y, areaRow, areaCol).VertType == vctDataVd) {
    TColumnVd* column = G.Columns()->Columns(dataCol);
    // Two conditions must hold: the column's kind changes its value in place, and the column
    // allows stepping by double click. Shift steps backwards. DblClick follows whether or not a
    // value was stepped.
    if (BarKindOfVd(column).StepsInPlace && column->DblClickNextVal())
      column->SetNextFieldValue(Shift.Contains(ui::ssShift) ? -1 : 1);
  }
  G.DblClick();
}

void TCustomDBGridVd::TMouseStepsVd::SizingSpotPress(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  // The record is updated before any sizing begins, whichever of the paths below handles it.
  if (G.DataLink()->Active()) G.DataLink()->UpdateRecord();
  // Without live tracing, and for the right button or at design time, the base grid runs the whole
  // sizing.
  if (!G.OptionsVd().Contains(dghTraceColSizing) || Button == ui::mbRight || G.Designing()) {
    G.TCustomDBAxisGridVd::MouseDown(Button, Shift, X, Y);
    return;
  }
  TGridStateVd sizing = gsNormalVd;
  rtl::Integer index = 0;
  rtl::Integer pos = 0;
  rtl::Integer ofs = 0;
  G.CalcSizingState(X, Y, sizing, index, pos, ofs);
  G.SetGridState(sizing);
  // Only column sizing is traced live. Any other sizing found here, such as that of a row, goes to
  // the base grid, with the grid state already set.
  if (sizing != gsColSizingVd) {
    G.TCustomDBAxisGridVd::MouseDown(Button, Shift, X, Y);
    return;
  }
  // The width follows each move from here on; no sizing line is drawn.
  G.SetSizingIndex(index);
  // In a mirrored grid the position is counted from the other side: with a client width of 500, a
  // pos of 120 is stored as 380.
  G.SetSizingPos(G.UseRightToLeftAlignment() ? G.ClientWidth() - pos : pos);
  G.SetSizingOfs(ofs);
}

void TCustomDBGridVd::TMouseStepsVd::TitleMouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y,
                                                    const TGridCoord& Cell) {
  const rtl::Integer dataCol = G.GridColToDataCol(Cell.X);
  const bool onColumn = dataCol >= 0 && dataCol < G.Columns()->Count();
  // A press on a group title above the leaf skips the filter and title buttons and ends in the
  // base grid's handling at the bottom.
  if (onColumn && !G.Designing() && PressOnLeafTitle(Cell.X, Cell.Y, Y)) {
    TColumnVd* column = G.Columns()->Columns(dataCol);
    // The filter button opens the column's form; a press while a form is open only
    // repaints, the form's own closing having taken the click.
    gfx::TRect button;
    if (G.TitleFilterButtonHitTest(Cell.X, Cell.Y, gfx::TPoint{X, Y}, button, column, G.CellRect(Cell.X, Cell.Y)) !=
        0) {
      G.FMouse->TrackingStateRect = button;
      if (G.FParts->TitleHeader->FilterForm() == nullptr) G.DropDownTitleFilter(column);
      G.InvalidateTitle();
      return;
    }
    if (Button == ui::mbLeft && column->Title()->TitleButton()) {
      bool enabled = true;
      G.CheckTitleButton(dataCol, enabled);
      // CheckTitleButton may switch the button off; the press then goes on as on a title without a
      // button. An enabled button takes the press even if the capture is gone, but tracking starts
      // only with the capture, since the release might otherwise not reach the grid.
      if (enabled) {
        if (G.MouseCapture()) {
          G.SetTracking(true);
          G.PressState().PressedCol = Cell.X;
          G.PressState().PressedDataCol = dataCol;
          G.TrackTitleButton(X, Y);
        }
        return;
      }
    }
  }
  if (Cell.X < G.IndicatorOffset() && Cell.Y == 0) {
    const gfx::TRect rect = G.CellRect(Cell.X, Cell.Y);
    // The centre gets the point relative to the cell's corner. This does not end the press: the
    // base grid's handling below still runs.
    if (TDBGridVdCenter* centre = G.CenterOrDefault())
      centre->IndicatorTitleMouseDown(&G, Cell, Button, Shift, X - rect.Left, Y - rect.Top);
    G.InvalidateEditor();
  }
  if (G.DataLink()->Active()) G.DataLink()->UpdateRecord();
  G.Canvas()->Pen()->SetColor(gfx::RGB(192, 192, 192));
  // The base grid's own title handling, column moving among it.
  G.TCustomDBAxisGridVd::MouseDown(Button, Shift, X, Y);
}

bool TCustomDBGridVd::TMouseStepsVd::DataMouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y,
                                                   const TGridCoord& Cell, bool SearchEditorModeAtPress) {
  // Answers true where OnMouseDown should still fire, false where a gesture has used the press up.
  // A press on the empty area past the last row or column does nothing else, yet fires the event.
  if (!MouseDownValidCell(Cell) || Cell.Y >= G.RowCount() || Cell.X >= G.ColCount()) return true;
  if (!G.DataLink()->Active()) return true;
  // A row move or the tree element takes the press whole, and so does an indicator press on
  // a row that is not a record's.
  if (Button == ui::mbLeft && G.StartRowMoving(X, Y, false)) return false;
  G.FMouse->CellTreeElementMouseDown = G.CellTreeElementMouseDown(X, Y, false);
  if (G.FMouse->CellTreeElementMouseDown) return false;
  if (TGroupNavStepsVd(G).GroupIndicatorPress(Cell)) return false;

  // Updates wait for the rest of the press; a relayout the press needs lets them go and takes
  // them again.
  bool locked = true;
  G.BeginUpdate();
  // The flag keeps the calls paired. MoveToPressedRecord clears it while the lock is let go, so an
  // exception during its relayout does not end the update a second time.
  rtl::ScopeExit endUpdate([this, &locked] {
    if (locked) G.EndUpdate();
  });
  if (G.RowPanelActive()) {
    G.RowPanelDataMouseDown(Button, Shift, X, Y, SearchEditorModeAtPress);
    return true;
  }

  // The options are copied into the press here, so the selection steps all work with the same set
  // even if a handler changes the grid's options during the move.
  TDataPressVd press = DataPressAt(Button, Shift, X, Y, Cell);
  G.DataLink()->UpdateRecord();
  G.HideEditor();
  // The old cell, column and bookmark must be read before the move. The cell tells later whether
  // the pressed one was already current, and the column and bookmark are the starting corner of a
  // Shift rectangle.
  const TGridCoord oldCell = G.CurCell();
  press.OldDataCol = G.SelectedIndex();
  press.OldBookmark = press.DataSet->Bookmark();
  // Asked before the move, which closes an open panel, so that a press on another row's sign
  // opens the panel there.
  const bool detailSign =
      G.RowDetailPanel() != nullptr && G.RowDetailPanel()->Active() && G.IsRowDetailSignAtPos(Button, Shift, X, Y);
  if (!MoveToPressedRecord(press, locked)) return false;
  if (detailSign) {
    G.RowDetailPanel()->SetVisible(!G.RowDetailPanel()->Visible());
    return false;
  }
  if (press.OnColumn) G.SelectDataColumn(press.DataCol, 0, false);

  // Moving the record and the column can run handlers that take the mouse capture away. The press
  // then ends, as no tracking could follow it.
  if (!G.MouseCapture()) return false;
  // Read after the move, so this is the pressed record, except where Shift kept the old record
  // current for the range selection.
  press.Bookmark = press.DataSet->Bookmark();
  press.CellSelected = press.OnColumn && G.SelectionVd()->DataCellSelected(press.DataCol, press.Bookmark);
  // A press on a selected cell must not clear the selection, as it may be the start of dragging
  // it. Shift is excluded because it extends the selection instead.
  if (G.FGeometry->Press.AutoDrag && !press.Shift && Button != ui::mbRight && press.OnColumn && press.CellSelected) {
    G.FMouse->SelectedCellPressed = true;
    return false;
  }
  // The order matters: the record step may replace the rectangle state the first step has set. A
  // false answer from either ends the press.
  if (!StartRectSelection(press) || !StartRecordSelection(press)) return false;

  if (Button == ui::mbRight || press.IndicatorPress) {
    G.InvalidateEditor();
  } else {
    G.InCellMouseDown(Button, Shift, X, Y, Cell, SearchEditorModeAtPress, oldCell == Cell);
  }
  if (press.OnColumn) {
    if (BarKindOfVd(G.Columns()->Columns(press.DataCol)).StepsInPlace) G.SetPressedCell(Cell);
  }
  return true;
}

TCustomDBGridVd::TMouseStepsVd::TDataPressVd TCustomDBGridVd::TMouseStepsVd::DataPressAt(ui::TMouseButton Button,
                                                                                         ui::TShiftState Shift, int X,
                                                                                         int Y,
                                                                                         const TGridCoord& Cell) {
  // OldDataCol, OldBookmark, Bookmark and CellSelected are not filled here; DataMouseDown sets
  // them before and after the move. DataCol may be out of range, so OnColumn must be tested before
  // it is used as an index.
  TDataPressVd press;
  press.Button = Button;
  press.X = X;
  press.Y = Y;
  press.Cell = Cell;
  press.DataSet = G.DataLink()->DataSet();
  press.DataCol = G.GridColToDataCol(Cell.X);
  press.OnColumn = press.DataCol >= 0 && press.DataCol < G.Columns()->Count();
  press.IndicatorPress = Cell.X < G.IndicatorOffset();
  press.Shift = Shift.Contains(ui::ssShift);
  press.Ctrl = Shift.Contains(ui::ssCtrl);
  press.GridOptions = G.Options();
  press.GridOptionsVd = G.OptionsVd();
  return press;
}

bool TCustomDBGridVd::TMouseStepsVd::MoveToPressedRecord(const TDataPressVd& Press, bool& Locked) {
  rtl::TemporaryChange lockShow(G.FMouse->LockAutoShowCurCell, true);
  const TDBGridOptions options = Press.GridOptions;
  // With Shift, the record has to stay where it is: StartRecordSelection measures the range from
  // the current row to the pressed one, and after a move here that distance would be 0.
  const bool keepRecord =
      Press.Shift && options.Contains(dgMultiSelect) && (options.Contains(dgRowSelect) || Press.IndicatorPress);
  if (Press.Cell.Y < G.TopDataOffset() || Press.Cell.Y == G.Row() || keepRecord) return true;
  const rtl::Integer records = G.DataLink()->RecordCount();
  G.MoveBy(Press.Cell.Y - G.Row());
  // Leaving a record can change how many the grid shows, for instance when an untouched inserted
  // one is dropped. The layout is then worked out anew, which needs the update lock released for a
  // moment.
  if (G.DataLink()->RecordCount() == records) return true;
  Locked = false;
  G.EndUpdate();
  G.LayoutChanged();
  G.BeginUpdate();
  Locked = true;
  // After the relayout the pressed row may no longer exist; false then ends the press before any
  // selection starts.
  return Press.Cell.Y < G.RowCount();
}

bool TCustomDBGridVd::TMouseStepsVd::StartRectSelection(const TDataPressVd& Press) {
  const bool rowSelect = Press.GridOptions.Contains(dgRowSelect);
  const bool clearSelection = Press.GridOptionsVd.Contains(dghClearSelection);
  // Presses outside the data area and multi-selected whole rows are left to StartRecordSelection;
  // true lets the press go on.
  if (!gfx::PtInRect(G.DataRect(), gfx::TPoint{Press.X, Press.Y}) ||
      (Press.GridOptions.Contains(dgMultiSelect) && rowSelect))
    return true;
  if (!G.MouseCapture()) return false;
  TDBGridVdSelection* selection = G.SelectionVd();
  G.SetTracking(true);
  G.PressState().DataTracking = true;
  // Ctrl and Shift keep the old selection at this point, and so does a right press on a cell that
  // is already selected.
  if (!Press.Ctrl && !Press.Shift && clearSelection && (Press.Button != ui::mbRight || !Press.CellSelected))
    selection->Clear();
  // Bof and Eof together mean an empty dataset, which has no record to set a corner on.
  if (Press.Button == ui::mbLeft && Press.OnColumn && G.IsSelectionAllowed(gstRectangle) && !(G.Bof() && G.Eof())) {
    if (Press.Shift) {
      // Without a rectangle yet, the first corner is the cell that was current before the press:
      // from column 2, a Shift press on column 5 spans 2 to 5. An existing rectangle keeps its
      // first corner and gets a new end.
      if (selection->SelectionType() != gstRectangle)
        selection->Rect()->Select(Press.OldDataCol, Press.OldBookmark, false);
      selection->Rect()->Select(Press.DataCol, Press.Bookmark, true);
    } else if (clearSelection) {
      selection->Clear();
    }
    G.PressState().State = dgsRectSelecting;
  }
  return true;
}

bool TCustomDBGridVd::TMouseStepsVd::StartRecordSelection(const TDataPressVd& Press) {
  const bool rowSelect = Press.GridOptions.Contains(dgRowSelect);
  const bool clearSelection = Press.GridOptionsVd.Contains(dghClearSelection);
  const bool rowCheckboxes = G.IndicatorOptions().Contains(gioShowRowselCheckboxesVd);
  const bool rectAllowed = G.IsSelectionAllowed(gstRectangle);
  // Records are marked by a press on a whole row, on the indicator, or on a cell where rectangles
  // are not allowed. With row check boxes shown, the indicator alone does it, so a press on the
  // cells leaves the marks as they are.
  if (!G.IsSelectionAllowed(gstRecordBookmarks) ||
      !((rowSelect && !rowCheckboxes) || Press.IndicatorPress || (!rectAllowed && !rowCheckboxes)))
    return true;
  TBookmarkListVd* rows = G.SelectedRows();
  G.FMouse->Selecting = false;
  // The rows can differ here because MoveToPressedRecord left the record in place. With row 3
  // current and row 7 pressed, the selection runs 4 records down.
  if (Press.Shift && Press.Cell.Y != G.Row()) {
    G.FMouse->Selecting = true;
    G.FMouse->AntiSelection = true;
    G.SelectionMoveBy(true, Press.Cell.Y - G.Row(), true);
  } else if (Press.Button == ui::mbLeft && (Press.Ctrl || !clearSelection || rowCheckboxes)) {
    rows->SetCurrentRowSelected(!rows->CurrentRowSelected());
  } else if (Press.Button == ui::mbLeft) {
    TDBGridVdSelection* selection = G.SelectionVd();
    // Clearing and marking are wrapped as one change of the selection, and the scope exit closes
    // it even when an exception is thrown.
    selection->BeginUpdate();
    rtl::ScopeExit endSelection([selection] { selection->EndUpdate(); });
    if (clearSelection) selection->Clear();
    rows->SetCurrentRowSelected(true);
  }
  if (!rowSelect && rectAllowed && !Press.IndicatorPress) return true;
  if (!G.MouseCapture()) return false;
  G.PressState().IndicatorPressed = true;
  G.SetTracking(true);
  G.FMouse->Selecting = true;
  G.FMouse->SelectionAnchor = Press.DataSet->Bookmark();
  // Keeps the opposite of the row's mark after the press. For a row just toggled on that is false,
  // its state before the press.
  G.FMouse->SelectionAnchorSelected = !rows->CurrentRowSelected();
  // Replaces the value the Shift branch may have set: the tracking flips rows with Ctrl, without
  // dghClearSelection or with row check boxes, and otherwise does not.
  G.FMouse->AntiSelection = Press.Ctrl || !clearSelection || rowCheckboxes;
  G.PressState().State = dgsRowSelecting;
  return true;
}

void TCustomDBGridVd::InCellMouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y,
                                      const TGridCoord& Cell, bool SearchEditorModeAtPress, bool WasCurrent) {
  gfx::TPoint in;
  TInCellPlaceBoxVd* child = TPlaceBoxStepsVd(*this).InCellPlaceBoxAt(
      Cell, X, Y, RowPanelActive() ? TRowPanelHitVd(*this).RowPanelDataColumnAt(X, Y, Cell.Y) : -1, in);
  // A box without a control, or with one that takes no in-cell presses, leaves control nil, and
  // the press is treated as one on the plain cell.
  auto* control = child != nullptr ? dynamic_cast<IInCellControlVd*>(child->Control()) : nullptr;
  if (control != nullptr) {
    if (control->InCellMouseDownOpensEditor()) {
      if (!FilterEditMode()) ShowEditor();
      // ShowEditor may have opened nothing, and during filter editing it is not even called, so
      // the press is passed on only if an editor is really on screen.
      if (IsInplaceEditorVisible()) {
        // The editor's own control under the mouse takes the press, as if it had been its.
        EndMouseTracking();
        const gfx::TPoint screen = ClientToScreen(gfx::TPoint{X, Y});
        const win::HWND target = win::WindowFromPoint(screen);
        // Without another window under the mouse there is nobody to pass the press to; sending it
        // to the grid itself would start this whole handling again. The message carries
        // coordinates of the receiving window, hence the way through screen coordinates.
        if (target != 0 && target != Handle()) {
          gfx::TPoint client = screen;
          win::ScreenToClient(target, client);
          win::SendMessage(target, win::WM_LBUTTONDOWN, win::MK_LBUTTON, win::PointToLParam(client));
        }
      }
    } else {
      // The control gets the point relative to its own client area: an in.X of 30 with client.Left
      // at 20 arrives as 10.
      const gfx::TRect client = child->CtrlClientRect();
      control->InCellMouseDown(Cell.X, Cell.Y, in.X - client.Left, in.Y - client.Top, Shift, Button, child);
    }
    return;
  }
  // The first press on a cell just makes it current and the next one opens the editor, unless the
  // grid shows its editor all the time. A press that closed the search editing opens none.
  if (Button == ui::mbLeft && !FilterEditMode() && !SearchEditorModeAtPress &&
      (WasCurrent || Options().Contains(dgAlwaysShowEditor)))
    ShowEditor();
}

// The handler is kept in the mouse state, so the getter and setter below reach it there too.
void TCustomDBGridVd::TitleClick(TColumnVd* Column) { CallHandler(FMouse->OnTitleClick, Column); }

const TDBGridVdClickEvent& TCustomDBGridVd::OnTitleClick() const {
  return FMouse->OnTitleClick;
}

void TCustomDBGridVd::SetOnTitleClick(TDBGridVdClickEvent Value) {
  FMouse->OnTitleClick = std::move(Value);
}

}  // namespace vd
