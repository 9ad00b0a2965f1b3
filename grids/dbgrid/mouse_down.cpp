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
#include "grids/dbgrid/column.h"
#include "grids/dbgrid/column_title.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_centre.h"
#include "platform/db/dataset.h"
#include "platform/gfx/color.h"
#include "platform/rtl/scope.h"
#include "platform/ui/screen.h"
#include "platform/win/cursor.h"
#include "platform/win/messages.h"
#include "platform/win/position.h"

namespace vd {

namespace {

// Only the lower bounds are tested, so a cell past the last row or column still passes;
// DataMouseDown checks the upper bounds itself.
bool MouseDownValidCell(const TGridCoord& Cell) { return Cell.X >= 0 && Cell.Y >= 0; }

// The cursor the window system shows is the one the grid chose for the last hit test.
bool CursorShownIs(int Slot) {
  // Slot 0 and a slot without a cursor handle both answer false. GetCursor returns null when no
  // cursor is set, and without the null test that would match a missing handle.
  if (Slot == 0) return false;
  const win::HCURSOR cursor = ui::Screen()->Cursors(Slot);
  return cursor != 0 && win::GetCursor() == cursor;
}

}  // namespace

// The call names ui::TControl outright and so skips both the grid's override and the axis grid's
// handling. An unqualified call would run the whole press again.
void TCustomDBGridVd::FireMouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  ui::TControl::MouseDown(Button, Shift, X, Y);
}

// Answers whether a press on a title cell counts for the column itself. With multi-level titles
// the cell also holds the group captions, and only the strip at its bottom, as high as the leaf,
// belongs to the column. A column without a leaf entry counts as its own title.
bool TCustomDBGridVd::PressOnLeafTitle(rtl::Integer ACol, rtl::Integer ARow, int Y) {
  if (!Options().Contains(dgTitles) || RowPanelActive() || !IsUseMultiTitle()) return true;
  const rtl::Integer dataCol = GridColToDataCol(ACol);
  const std::vector<TLeafFieldVd>& leaves = LeafFieldArr();
  if (dataCol < 0 || static_cast<size_t>(dataCol) >= leaves.size() ||
      leaves[static_cast<size_t>(dataCol)].Leaf == nullptr)
    return true;
  const gfx::TRect rect = CellRect(ACol, ARow);
  // With a cell bottom of 60 and a leaf height of 20, the strip starts at Y 41; a press at 40
  // falls on the caption above.
  return Y >= rect.Bottom - leaves[static_cast<size_t>(dataCol)].Leaf->Height + 1;
}

void TCustomDBGridVd::MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  // A design-time controller that could claim the press is never installed: no form
  // designer runs in this program.
  const bool searchEditorModeAtPress = SearchEditorMode();
  // The mode is read before it is switched off, because InCellMouseDown needs the state at the
  // press: a press that ended the search editor does not open the cell editor.
  if (searchEditorModeAtPress) SetSearchEditorMode(false);
  // The framework captures the mouse for the left button only.
  if (Button == ui::mbRight) SetMouseCapture(true);
  if (Designing()) FMouse.DSMouseCapture = true;

  // The traces of the last press are wiped before the focus is asked for, so a press that ends at
  // AcquireFocus leaves no earlier pressed cell or column behind.
  FMouse.GroupDataMovingIndex = -1;
  FMouse.CellTreeElementMouseDown = false;
  FMouse.StartShiftState = Shift;
  SetPressedCell({-1, -1});
  SetPressedDataCol(-1);
  FMouse.DownMousePos = {X, Y};

  if (!AcquireFocus()) return;

  TGridCoord cell = MouseCoord(X, Y);
  ValidateCellCoord(cell);
  SetPressedCell(cell);
  const bool valid = MouseDownValidCell(cell);

  // Only the titles over the data columns leave here. A press on a row panel's data goes on
  // through the steps below and reaches RowPanelDataMouseDown from DataMouseDown.
  if (valid && RowPanelActive()) {
    rtl::Integer areaRow = 0;
    rtl::Integer areaCol = 0;
    const TCellAreaTypeVd area = GetCellAreaType(cell.X, cell.Y, areaRow, areaCol);
    if (area.HorzType == hctDataVd && area.VertType == vctTitleVd) {
      RowPanelTitleMouseDown(Button, Shift, X, Y);
      return;
    }
  }
  if (valid && GroupRowPress(Button, Shift, X, Y, cell)) return;

  // The panels around the cells take the press: the group panel's boxes answer it.
  const gfx::TPoint point{X, Y};
  for (TGridCellBorderTypeVd side : {cbtTopVd, cbtLeftVd, cbtBottomVd, cbtRightVd}) {
    gfx::TRect outside;
    if (OutBoundaryData()->GetOutBoundaryRect(outside, side) && gfx::PtInRect(outside, point)) {
      GroupPanelMouseDown(Button, Shift, X, Y);
      return;
    }
  }

  // InCellMouseDown looks at the filter edit mode before it shows an editor, so the mode has to be
  // settled before the press reaches the cell.
  if (FilterEditMode() && gfx::PtInRect(DataRect(), point)) StopFilterEdit();

  // The double click comes before the sizing test; otherwise the second press on a column edge
  // would start another sizing instead of fitting the width.
  if (Button == ui::mbLeft && Shift.Contains(ui::ssDouble)) {
    TGridStateVd sizing = gsNormalVd;
    rtl::Integer index = -1;
    rtl::Integer pos = 0;
    rtl::Integer ofs = 0;
    CalcSizingState(X, Y, sizing, index, pos, ofs);
    bool edge = sizing == gsColSizingVd;
    // The title's own edges are asked for only when the plain test finds no column edge. This call
    // takes its results in a different order, offset first and index third.
    if (!edge) {
      TDBGridVdState titleEdge = dgsNormal;
      CalcTitleColSizingState(X, Y, ofs, pos, index, titleEdge);
      edge = titleEdge == dgsColSizing;
    }
    const rtl::Integer edgeDataCol = GridColToDataCol(index);
    // Without this option a double click on an edge is treated like one anywhere else and ends in
    // DblClick.
    if (edge && OptionsVd().Contains(dghDblClickOptimizeColWidth)) {
      if (edgeDataCol >= 0 && edgeDataCol < Columns()->Count()) {
        TDBGridVdCenter* centre = CenterOrDefault();
        OptimizeSelectedColsWidth(Columns()->Columns(edgeDataCol),
                                  centre != nullptr ? centre->ColWidthsOptimizationMaxWaitingTime() : 0);
      }
    } else {
      rtl::Integer areaRow = 0;
      rtl::Integer areaCol = 0;
      // A press outside the cells gives -1, and the tests below then stop before GetCellAreaType
      // is asked about a cell that does not exist.
      const rtl::Integer dataCol = valid ? GridColToDataCol(cell.X) : -1;
      if (valid && dataCol >= 0 && dataCol < Columns()->Count() &&
          GetCellAreaType(cell.X, cell.Y, areaRow, areaCol).VertType == vctDataVd) {
        TColumnVd* column = Columns()->Columns(dataCol);
        if (BarKindOfVd(column).StepsInPlace && column->DblClickNextVal())
          column->SetNextFieldValue(Shift.Contains(ui::ssShift) ? -1 : 1);
      }
      DblClick();
    }
    FireMouseDown(Button, Shift, X, Y);
    return;
  }

  if (IsSizingSpotAt(X, Y)) {
    if (DataLink()->Active()) DataLink()->UpdateRecord();
    // The base grid does the sizing unless widths are traced live, and live tracing is for a press
    // other than the right button at run time.
    if (!OptionsVd().Contains(dghTraceColSizing) || Button == ui::mbRight || Designing()) {
      TCustomDBAxisGridVd::MouseDown(Button, Shift, X, Y);
      return;
    }
    TGridStateVd sizing = gsNormalVd;
    rtl::Integer index = 0;
    rtl::Integer pos = 0;
    rtl::Integer ofs = 0;
    CalcSizingState(X, Y, sizing, index, pos, ofs);
    // The state is set before the column test, so a row sizing passed on to the base grid starts
    // with it already in place.
    SetGridState(sizing);
    if (sizing != gsColSizingVd) {
      TCustomDBAxisGridVd::MouseDown(Button, Shift, X, Y);
      return;
    }
    // The width follows each move from here on; no sizing line is drawn.
    SetSizingIndex(index);
    // In a right-to-left layout the position is mirrored: with a client width of 400, 120 becomes
    // 280.
    SetSizingPos(UseRightToLeftAlignment() ? ClientWidth() - pos : pos);
    SetSizingOfs(ofs);
    return;
  }

  // The cursor decides, so the press selects a column just where the user saw the selecting arrow.
  // If the cell has no data column, the press goes on to the title and data steps.
  if (Button == ui::mbLeft && valid && CursorShownIs(AxisGridDownCursorVd())) {
    const rtl::Integer dataCol = GridColToDataCol(cell.X);
    if (dataCol >= 0 && dataCol < Columns()->Count()) {
      TColumnVd* column = Columns()->Columns(dataCol);
      InvalidateCol(cell.X);
      SetDBGridVdState(dgsColSelecting);
      ResetTimer(60);
      TDBGridVdSelectionCols* columns = SelectionVd()->Columns();
      // Shift wins when both keys are down. The plain press replaces the selection and repaints
      // the whole grid, since columns far from the pressed one may lose their highlight;
      // InvalidateCol above covers the pressed one alone.
      if (Shift.Contains(ui::ssShift)) {
        columns->SelectShift(column);
      } else if (Shift.Contains(ui::ssCtrl)) {
        columns->InvertSelect(column);
      } else {
        Invalidate();
        columns->Select(column, false);
      }
      return;
    }
  }

  // The rows above TopDataOffset are the titles and the filter row under them.
  if (valid && cell.Y < TopDataOffset()) {
    TitleMouseDown(Button, Shift, X, Y, cell);
    return;
  }
  if (DataMouseDown(Button, Shift, X, Y, cell, searchEditorModeAtPress)) FireMouseDown(Button, Shift, X, Y);
}

// Tries the filter button, then the title button, and leaves the rest to the base grid. Both
// buttons are skipped at design time and on the upper levels of a multi-level title, so such a
// press goes straight on to the base handling.
void TCustomDBGridVd::TitleMouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y,
                                     const TGridCoord& Cell) {
  const rtl::Integer dataCol = GridColToDataCol(Cell.X);
  const bool onColumn = dataCol >= 0 && dataCol < Columns()->Count();
  if (onColumn && !Designing() && PressOnLeafTitle(Cell.X, Cell.Y, Y)) {
    TColumnVd* column = Columns()->Columns(dataCol);
    // The filter button opens the column's form; a press while a form is open only
    // repaints, the form's own closing having taken the click.
    gfx::TRect button;
    if (TitleFilterButtonHitTest(Cell.X, Cell.Y, gfx::TPoint{X, Y}, button, column, CellRect(Cell.X, Cell.Y)) != 0) {
      FMouse.TrackingStateRect = button;
      if (!InTitleFilterListboxVisible()) DropDownTitleFilter(column);
      InvalidateTitle();
      return;
    }
    if (Button == ui::mbLeft && column->Title()->TitleButton()) {
      // CheckTitleButton may turn the button off for this press, which then falls through to the
      // base handling as if the title had no button.
      bool enabled = true;
      CheckTitleButton(dataCol, enabled);
      if (enabled) {
        // The check above can run code that loses the capture. The press is still used up then,
        // but no tracking starts. TrackTitleButton comes last because the pressed column must
        // already be set.
        if (MouseCapture()) {
          SetTracking(true);
          SetPressedCol(Cell.X);
          SetPressedDataCol(dataCol);
          TrackTitleButton(X, Y);
        }
        return;
      }
    }
  }
  if (Cell.X < IndicatorOffset() && Cell.Y == 0) {
    const gfx::TRect rect = CellRect(Cell.X, Cell.Y);
    // The centre gets the position inside the cell: X 15 in a cell starting at 2 arrives as 13.
    // The press still goes on to the base grid afterwards.
    if (TDBGridVdCenter* centre = CenterOrDefault())
      centre->IndicatorTitleMouseDown(this, Cell, Button, Shift, X - rect.Left, Y - rect.Top);
    InvalidateEditor();
  }
  if (DataLink()->Active()) DataLink()->UpdateRecord();
  Canvas()->Pen()->SetColor(gfx::RGB(192, 192, 192));
  // The base grid's own title handling, column moving among it.
  TCustomDBAxisGridVd::MouseDown(Button, Shift, X, Y);
}

// Answers whether OnMouseDown should fire. The record moves first, then the column, then the
// selection, and the editor comes last, so the later steps work on the cell under the mouse.
// Handlers run along the way and may take the capture or change the rows, hence the repeated
// checks.
bool TCustomDBGridVd::DataMouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y,
                                    const TGridCoord& Cell, bool SearchEditorModeAtPress) {
  // A press beyond the rows or columns, or on a grid without active data, has nothing to do here
  // but still reaches OnMouseDown.
  if (!MouseDownValidCell(Cell) || Cell.Y >= RowCount() || Cell.X >= ColCount()) return true;
  if (!DataLink()->Active()) return true;
  // A row move or the tree element takes the press whole, and so does an indicator press on
  // a row that is not a record's.
  if (Button == ui::mbLeft && StartRowMoving(X, Y, false)) return false;
  FMouse.CellTreeElementMouseDown = CellTreeElementMouseDown(X, Y, false);
  if (FMouse.CellTreeElementMouseDown) return false;
  if (GroupIndicatorPress(Cell)) return false;

  // Updates wait for the rest of the press; a relayout the press needs lets them go and takes
  // them again.
  bool locked = true;
  BeginUpdate();
  // The guard reads the flag at exit. While the relayout below has let the updates go the flag is
  // false, so an exception there does not end them a second time.
  rtl::ScopeExit endUpdate([this, &locked] {
    if (locked) EndUpdate();
  });
  if (RowPanelActive()) {
    RowPanelDataMouseDown(Button, Shift, X, Y, SearchEditorModeAtPress);
    return true;
  }

  db::TDataSet* dataSet = DataLink()->DataSet();
  const rtl::Integer dataCol = GridColToDataCol(Cell.X);
  const bool onColumn = dataCol >= 0 && dataCol < Columns()->Count();
  const bool indicatorPress = Cell.X < IndicatorOffset();
  const bool shift = Shift.Contains(ui::ssShift);
  const bool ctrl = Shift.Contains(ui::ssCtrl);
  const TDBGridOptions options = Options();
  const TDBGridVdOptions optionsVd = OptionsVd();

  DataLink()->UpdateRecord();
  HideEditor();
  // The old position is taken before anything moves: the cell tells whether the press hit the
  // current one, and the column and bookmark become the first corner of a Shift rectangle.
  const TGridCoord oldCell = CurCell();
  const rtl::Integer oldDataCol = SelectedIndex();
  const db::TBookmark oldBookmark = dataSet->Bookmark();
  // Asked before the move, which closes an open panel, so that a press on another row's sign
  // opens the panel there.
  const bool detailSign =
      RowDetailPanel() != nullptr && RowDetailPanel()->Active() && IsRowDetailSignAtPos(Button, Shift, X, Y);
  {
    rtl::TemporaryChange lockShow(FMouse.LockAutoShowCurCell, true);
    // A Shift press that extends marked rows must leave the record where it is. SelectionMoveBy
    // below moves it by Cell.Y - Row(), which would be zero if the record had already moved here.
    const bool keepRecord =
        shift && options.Contains(dgMultiSelect) && (options.Contains(dgRowSelect) || indicatorPress);
    if (Cell.Y >= TopDataOffset() && Cell.Y != Row() && !keepRecord) {
      const rtl::Integer records = DataLink()->RecordCount();
      MoveBy(Cell.Y - Row());
      // A changed record count means the move added or dropped a row, so the layout no longer
      // fits. After the relayout the pressed row may be gone, and the press ends there.
      if (DataLink()->RecordCount() != records) {
        locked = false;
        EndUpdate();
        LayoutChanged();
        BeginUpdate();
        locked = true;
        if (Cell.Y >= RowCount()) return false;
      }
    }
  }
  if (detailSign) {
    // MoveBy has closed a panel left open on another row, so the toggle opens it here; on the
    // current row no move took place and an open panel closes.
    RowDetailPanel()->SetVisible(!RowDetailPanel()->Visible());
    return false;
  }
  if (onColumn) SelectDataColumn(dataCol, 0, false);

  // A handler run by the record or column change may have lost the capture, and then the moves and
  // release that tracking waits for may go to another window.
  if (!MouseCapture()) return false;
  const db::TBookmark bookmark = dataSet->Bookmark();
  TDBGridVdSelection* selection = SelectionVd();
  const bool cellSelected = onColumn && selection->DataCellSelected(dataCol, bookmark);
  // The press may be the start of a drag of the selected cells, so it returns before the steps
  // below can clear the selection.
  if (FMouse.AutoDrag && !shift && Button != ui::mbRight && onColumn && cellSelected) {
    FMouse.SelectedCellPressed = true;
    return false;
  }

  const bool rowSelect = options.Contains(dgRowSelect);
  const bool clearSelection = optionsVd.Contains(dghClearSelection);
  // Multi-select with whole rows is left out here, because the row marking further down handles
  // it.
  if (gfx::PtInRect(DataRect(), gfx::TPoint{X, Y}) && !(options.Contains(dgMultiSelect) && rowSelect)) {
    if (!MouseCapture()) return false;
    SetTracking(true);
    SetDataTracking(true);
    // A right press on a selected cell keeps the selection; on any other cell it clears it, as a
    // plain left press does.
    if (!ctrl && !shift && clearSelection && (Button != ui::mbRight || !cellSelected)) selection->Clear();
    // Bof and Eof together mean that there are no records, and so nothing to span.
    if (Button == ui::mbLeft && onColumn && IsSelectionAllowed(gstRectangle) && !(Bof() && Eof())) {
      if (shift) {
        // With column 1 current, a Shift press on column 3 sets the first corner at column 1 and
        // the old record, then stretches to column 3 and the pressed one. An existing rectangle
        // keeps its first corner.
        if (selection->SelectionType() != gstRectangle) selection->Rect()->Select(oldDataCol, oldBookmark, false);
        selection->Rect()->Select(dataCol, bookmark, true);
      } else if (clearSelection) {
        selection->Clear();
      }
      SetDBGridVdState(dgsRectSelecting);
    }
  }

  const bool rowCheckboxes = IndicatorOptions().Contains(gioShowRowselCheckboxesVd);
  const bool rectAllowed = IsSelectionAllowed(gstRectangle);
  // With row checkboxes shown, only an indicator press marks rows. Without them a row-select grid,
  // or one where rectangles are not allowed, does so from its cells too.
  if (IsSelectionAllowed(gstRecordBookmarks) &&
      ((rowSelect && !rowCheckboxes) || indicatorPress || (!rectAllowed && !rowCheckboxes))) {
    TBookmarkListVd* rows = SelectedRows();
    FMouse.Selecting = false;
    if (shift && Cell.Y != Row()) {
      FMouse.Selecting = true;
      FMouse.AntiSelection = true;
      SelectionMoveBy(true, Cell.Y - Row(), true);
    } else if (Button == ui::mbLeft && (ctrl || !clearSelection || rowCheckboxes)) {
      rows->SetCurrentRowSelected(!rows->CurrentRowSelected());
    } else if (Button == ui::mbLeft) {
      // Clearing and marking are grouped into one update, and the guard closes it even if a step
      // throws.
      selection->BeginUpdate();
      rtl::ScopeExit endSelection([selection] { selection->EndUpdate(); });
      if (clearSelection) selection->Clear();
      rows->SetCurrentRowSelected(true);
    }
    if (rowSelect || !rectAllowed || indicatorPress) {
      if (!MouseCapture()) return false;
      SetIndicatorPressed(true);
      SetTracking(true);
      FMouse.Selecting = true;
      FMouse.SelectionAnchor = dataSet->Bookmark();
      // Read after the mark has changed, so for a toggling press this is the mark the row had
      // before it.
      FMouse.SelectionAnchorSelected = !rows->CurrentRowSelected();
      FMouse.AntiSelection = ctrl || !clearSelection || rowCheckboxes;
      SetDBGridVdState(dgsRowSelecting);
    }
  }

  if (Button == ui::mbRight || indicatorPress) {
    InvalidateEditor();
  } else {
    InCellMouseDown(Button, Shift, X, Y, Cell, SearchEditorModeAtPress, oldCell == Cell);
  }
  if (onColumn) {
    if (BarKindOfVd(Columns()->Columns(dataCol)).StepsInPlace) SetPressedCell(Cell);
  }
  return true;
}

// A control drawn inside the cell gets the press first; without one the press may open the cell's
// editor.
void TCustomDBGridVd::InCellMouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y,
                                      const TGridCoord& Cell, bool SearchEditorModeAtPress, bool WasCurrent) {
  gfx::TPoint in;
  TInCellPlaceBoxVd* child =
      InCellPlaceBoxAt(Cell, X, Y, RowPanelActive() ? RowPanelDataColumnAt(X, Y, Cell.Y) : -1, in);
  auto* control = child != nullptr ? dynamic_cast<IInCellControlVd*>(child->Control()) : nullptr;
  if (control != nullptr) {
    if (control->InCellMouseDownOpensEditor()) {
      if (!FilterEditMode()) ShowEditor();
      if (IsInplaceEditorVisible()) {
        // The editor's own control under the mouse takes the press, as if it had been its.
        EndMouseTracking();
        const gfx::TPoint screen = ClientToScreen(gfx::TPoint{X, Y});
        const win::HWND target = win::WindowFromPoint(screen);
        // Sending the message to the grid's own window would start this press over again.
        if (target != 0 && target != Handle()) {
          gfx::TPoint client = screen;
          win::ScreenToClient(target, client);
          win::SendMessage(target, win::WM_LBUTTONDOWN, win::MK_LBUTTON, win::PointToLParam(client));
        }
      }
    } else {
      // The control gets the position relative to its client area: 18 in the cell with a left edge
      // of 4 becomes 14.
      const gfx::TRect client = child->CtrlClientRect();
      control->InCellMouseDown(Cell.X, Cell.Y, in.X - client.Left, in.Y - client.Top, Shift, Button, child);
    }
    return;
  }
  // The first press on a cell only makes it current and the next one opens the editor, unless the
  // editor is set to show at all times.
  if (Button == ui::mbLeft && !FilterEditMode() && !SearchEditorModeAtPress &&
      (WasCurrent || Options().Contains(dgAlwaysShowEditor)))
    ShowEditor();
}

void TCustomDBGridVd::TitleClick(TColumnVd* Column) {
  if (FMouse.OnTitleClick) FMouse.OnTitleClick(Column);
}

}  // namespace vd
