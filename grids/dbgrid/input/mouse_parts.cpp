// The mouse around the press, move and release pipelines: the cursor each part of the grid
// shows, what the grid timer does while the mouse is tracked, the cell click the centre
// hears, a row panel's presses and releases, the group rows' reactions and the presses on
// the title filter row.

#include <algorithm>

#include "grids/axis/bars/bar_kinds.h"
#include "grids/axis/grid_centre.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/data/selected_rows.h"
#include "grids/dbgrid/data/selection.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/dbgrid/input/mouse_steps.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "grids/dbgrid/filter/filter_edit.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/parts/row_detail.h"
#include "grids/dbgrid/parts/row_panel_part.h"
#include "grids/dbgrid/parts/title_header.h"
#include "platform/rtl/scope.h"
#include "platform/ui/control_types.h"
#include "platform/win/input.h"
#include "platform/win/queue.h"

namespace vd {

namespace {

bool IsValueStepBar(TAxisBarVd* Bar) { return BarKindOfVd(Bar).StepsInPlace; }

}  // namespace

// --- The cursor, the grid timer and the cell click.

ui::TCursor TCustomDBGridVd::GetMouseCursorAt(const gfx::TPoint& Pt) {
  const bool designing = ComponentState().Contains(rtl::csDesigning);
  db::TDataSet* data = DataLink()->DataSet();
  if (designing) {
    const bool persistentFields = DataLink()->Active() && data != nullptr && !data->DefaultFields();
    if (Columns()->State() != csCustomized && !persistentFields) return ui::crDefault;
  }
  const bool busy = GridState() != gsNormalVd || PressState().State != dgsNormal;
  if (busy && Cursor() != ui::crDefault) return Cursor();
  if (!busy) {
    rtl::Integer ofs = 0;
    rtl::Integer pos = 0;
    rtl::Integer index = -1;
    TDBGridVdState state = dgsNormal;
    CalcTitleColSizingState(Pt.X, Pt.Y, ofs, pos, index, state);
    if (state == dgsColSizing) return ui::crHSplit;
  }
  const TGridCoord cell = MouseCoord(Pt.X, Pt.Y);
  rtl::Integer dataCol = cell.X < 0 ? -1 : GridColToDataCol(cell.X);
  if (RowPanelActive()) {
    const TGridRect box = DataBox();
    if (cell.X >= box.Left && cell.X <= box.Right && cell.Y >= box.Top && cell.Y <= box.Bottom) {
      TColumnVd* column = TRowPanelHitVd(*this).RowPanelColumnAt(Pt.X, Pt.Y, cell.Y, false);
      dataCol = column != nullptr ? column->Index() : -1;
    }
  }
  if (!designing && DataLink()->Active() && !IsSizingSpotAt(Pt.X, Pt.Y) && Options().Contains(dgMultiSelect)) {
    // Where a row move would start, the base grid's cursor.
    if (StartRowMoving(Pt.X, Pt.Y, true)) return TCustomDBAxisGridVd::GetMouseCursorAt(Pt);
    const bool indicatorDataRow =
        cell.X >= 0 && cell.X < IndicatorOffset() && cell.Y >= TopDataOffset() && cell.Y < RowCount();
    if (indicatorDataRow && data != nullptr && !data->IsEmpty() && IsSelectionAllowed(gstRecordBookmarks) &&
        !IndicatorOptions().Contains(gioShowRowselCheckboxesVd))
      return static_cast<ui::TCursor>(UseRightToLeftAlignment() ? AxisGridLeftCursorVd() : AxisGridRightCursorVd());
    if (Options().Contains(dgTitles) && cell.Y == 0 && dataCol >= 0 && dataCol < Columns()->Count() &&
        !Options().Contains(dgRowSelect)) {
      const gfx::TRect r = CellRect(cell.X, cell.Y);
      gfx::TRect button;
      if (IsSelectionAllowed(gstColumns) && Pt.Y >= std::max(r.Top, r.Bottom - 7) && Pt.Y < r.Bottom &&
          TitleFilterButtonHitTest(cell.X, cell.Y, Pt, button, Columns()->Columns(dataCol), r) == 0)
        return static_cast<ui::TCursor>(AxisGridDownCursorVd());
      return TCustomDBAxisGridVd::GetMouseCursorAt(Pt);
    }
  }
  if (cell == HotTrackCell() && IsMouseOverDataLink()) return ui::crHandPoint;
  return TCustomDBAxisGridVd::GetMouseCursorAt(Pt);
}

void TCustomDBGridVd::GridTimerEvent(rtl::TObject* Sender) {
  if (PressState().IndicatorPressed || PressState().DataTracking || PressState().State == dgsColSelecting) {
    SelectionAutoScroll();
    return;
  }
  // Rows moved by the data grid and a row panel's moved column follow the mouse where it
  // rests, scrolling at the edges; the base grid's tick must take neither for its own moving.
  if (PressState().State == dgsRowMoving || (RowPanelActive() && GridState() == gsColMovingVd)) {
    gfx::TPoint screen;
    win::GetCursorPos(screen);
    const gfx::TPoint pt = ScreenToClient(screen);
    if (PressState().State == dgsRowMoving)
      RowMoving(pt.Y, MouseCoord(pt.X, pt.Y).Y, pt, false, VertAxis());
    else
      RowPanelColumnMoving(ui::KeyboardStateToShiftState(), pt.X, pt.Y);
    return;
  }
  TCustomDBAxisGridVd::GridTimerEvent(Sender);
}

void TCustomDBGridVd::DefaultCellMouseClick(const TGridCoord& Cell, ui::TMouseButton Button, ui::TShiftState Shift,
                                            const gfx::TRect&, const gfx::TPoint&, const gfx::TPoint& CellMousePos) {
  CenterOrDefault()->CellMouseClick(this, Cell, Button, Shift, CellMousePos.X, CellMousePos.Y);
}

// --- The row panel.

gfx::TPoint TCustomDBGridVd::TRowPanelHitVd::RowPanelInCellPos(int X, int Y, rtl::Integer ARow) {
  const gfx::TPoint origin = G.RowPanelCellOrigin(ARow);
  return {(G.UseRightToLeftAlignment() ? G.ClientWidth() - X : X) - origin.X, Y - origin.Y};
}

TColumnVd* TCustomDBGridVd::TRowPanelHitVd::RowPanelColumnAt(int X, int Y, rtl::Integer ARow, bool IsTitleTypeCell) {
  gfx::TPoint pos = RowPanelInCellPos(X, Y, ARow);
  // The panel's hit test mirrors the point within the master cell itself.
  if (G.UseRightToLeftAlignment()) pos.X = G.FParts->RowPanel->MasterCellWidth() - pos.X;
  return G.GetColumnInRowPanelAtPos(pos, IsTitleTypeCell);
}

rtl::Integer TCustomDBGridVd::TRowPanelHitVd::RowPanelDataColumnAt(int X, int Y, rtl::Integer ARow) {
  const gfx::TPoint pos = RowPanelInCellPos(X, Y, ARow);
  TDBGridColumnsVd* columns = G.Columns();
  for (rtl::Integer i = 0; i < columns->Count(); ++i) {
    const TColumnVdInRowPanelPlacement& p = columns->Columns(i)->RowPlacement();
    const gfx::TRect r{p.DataCellLeft, p.Top, p.DataCellLeft + p.DataCellWidth, p.Top + p.Height};
    if (gfx::PtInRect(r, pos)) return i;
  }
  return -1;
}

void TCustomDBGridVd::RowPanelTitleMouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  const bool designing = ComponentState().Contains(rtl::csDesigning);
  if (IsSizingSpotAt(X, Y)) {
    if (Shift.Contains(ui::ssDouble)) {
      rtl::Integer ofs = 0;
      rtl::Integer pos = 0;
      rtl::Integer index = -1;
      TGridStateVd state = gsNormalVd;
      CalcRowPanelSizingState(X, Y, ofs, pos, index, state);
      // A bottom edge has no neighbour to grow to.
      if (state == gsColSizingVd) FitRowPanelColumnWidth(index);
    } else {
      TCustomDBAxisGridVd::MouseDown(Button, Shift, X, Y);
    }
    return;
  }
  const TGridCoord cell = MouseCoord(X, Y);
  if (cell.Y < 0 || cell.Y >= TopDataOffset() || cell.X < IndicatorOffset() || Button != ui::mbLeft) return;
  TColumnVd* column = TRowPanelHitVd(*this).RowPanelColumnAt(X, Y, cell.Y, true);
  if (column == nullptr) return;
  PressState().PressedDataCol = column->Index();
  gfx::TRect button;
  if (!designing &&
      TitleFilterButtonHitTest(cell.X, cell.Y, gfx::TPoint{X, Y}, button, column, CellRect(cell.X, cell.Y)) != 0) {
    FMouse->TrackingStateRect = button;
    if (FParts->TitleHeader->FilterForm() == nullptr) DropDownTitleFilter(column);
    InvalidateTitle();
    return;
  }
  bool enabled = column->Title()->TitleButton();
  if (enabled) CheckTitleButton(column->Index(), enabled);
  if (!enabled || designing || !MouseCapture()) return;
  SetTracking(true);
  PressState().PressedCol = cell.X;
  TrackTitleButton(X, Y);
}

void TCustomDBGridVd::RowPanelDataMouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y,
                                            bool SearchEditorModeAtPress) {
  const TGridCoord cell = MouseCoord(X, Y);
  const rtl::Integer dataCol = TRowPanelHitVd(*this).RowPanelDataColumnAt(X, Y, cell.Y);
  const bool wasCurrent = cell == CurCell() && dataCol == SelectedIndex();
  if (DataLink()->Active()) DataLink()->UpdateRecord();
  HideEditor();
  PressState().PressedDataCol = dataCol;
  if (cell.Y >= TopDataOffset() && cell.Y < RowCount() && cell.Y != Row()) {
    rtl::TemporaryChange<bool> lock(FMouse->LockAutoShowCurCell, true);
    MoveBy(cell.Y - Row());
  }
  if (dataCol >= 0) SelectDataColumn(dataCol, 0, false);
  const TDBGridOptions options = Options();
  if (Button == ui::mbLeft && options.Contains(dgMultiSelect) && options.Contains(dgRowSelect) &&
      DataLink()->Active()) {
    FMouse->Selecting = false;
    TBookmarkListVd* rows = SelectedRows();
    if (Shift.Contains(ui::ssCtrl)) {
      rows->SetCurrentRowSelected(!rows->CurrentRowSelected());
    } else {
      rows->Clear();
      rows->SetCurrentRowSelected(true);
    }
  }
  if (Button != ui::mbLeft) return;
  // The press on the detail panel's sign is the sign's alone.
  if (RowDetailPanel()->Active() && IsRowDetailSignAtPos(Button, Shift, X, Y)) {
    RowDetailPanel()->SetVisible(!RowDetailPanel()->Visible());
    return;
  }
  // A control in the sub-cell takes the press as in a plain cell; elsewhere in it the press
  // opens the editor on a sub-cell that was current already.
  InCellMouseDown(Button, Shift, X, Y, cell, SearchEditorModeAtPress, wasCurrent);
  if (dataCol >= 0 && IsValueStepBar(Columns()->Columns(dataCol))) SetPressedCell(cell);
}

void TCustomDBGridVd::RowPanelMouseUp(ui::TMouseButton, ui::TShiftState Shift, int X, int Y) {
  if (GridState() == gsRowSizingVd || GridState() == gsColSizingVd) {
    TMouseStepsVd(*this).RowPanelSizingMouseUp(Shift, X, Y);
    return;
  }
  if (!Tracking() || PressState().PressedCol == -1) return;
  const TGridCoord cell = MouseCoord(X, Y);
  TColumnVd* column = cell.Y >= 0 && cell.Y < TopDataOffset() && cell.X >= IndicatorOffset()
                          ? TRowPanelHitVd(*this).RowPanelColumnAt(X, Y, cell.Y, true)
                          : nullptr;
  const rtl::Integer pressed = PressState().PressedDataCol;
  // Also off every column: a press left tracked would have the next plain move start a
  // column drag.
  EndMouseTracking();
  if (column == nullptr || cell.Y != 0 || column->Index() != pressed) return;
  TitleButtonClick(column->Index(), column);
  FGeometry->Press.SortMarking = Shift.Contains(ui::ssCtrl);
  if (OptionsVd().Contains(dghAutoSortMarking)) column->Title()->SetNextSortMarkerValue(FGeometry->Press.SortMarking);
  if (!FGeometry->Press.SortMarking) SortMarkingChanged();
}

void TCustomDBGridVd::RowPanelDataMouseUp(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  if (Button != ui::mbLeft) return;
  // A release on the detail panel's sign is the sign's, not the value's.
  if (RowDetailPanel()->Active() && IsRowDetailSignAtPos(Button, Shift, X, Y)) return;
  const TGridCoord cell = MouseCoord(X, Y);
  if (cell != PressedCell() || cell.Y < TopDataOffset() || cell.Y >= RowCount()) return;
  const rtl::Integer dataCol = TRowPanelHitVd(*this).RowPanelDataColumnAt(X, Y, cell.Y);
  if (dataCol < 0 || dataCol != PressState().PressedDataCol || FMouse->CellTreeElementMouseDown) return;
  TColumnVd* column = Columns()->Columns(dataCol);
  if (!IsValueStepBar(column) || column->DblClickNextVal() || Shift.Contains(ui::ssDouble) || !column->CanModify(false))
    return;
  column->SetNextFieldValue(Shift.Contains(ui::ssShift) ? -1 : 1);
}

// --- Group rows.

gfx::TRect TCustomDBGridVd::GroupRowRect(rtl::Integer ACol, rtl::Integer ARow) {
  // Unclipped and unmirrored: the row starts where the first scrolling column does, scrolled
  // out of view or not.
  gfx::TRect r;
  CalcBoxRect({ACol, ARow, ACol, ARow}, r, false, false);
  for (rtl::Integer i = ACol - 1; i >= FixedColCount(); --i) r.Left -= ColWidths(i);
  const rtl::Integer last = std::min(LastFullVisibleCol(), ColCount() - 1);
  if (last > ACol) {
    gfx::TRect lastRect;
    CalcBoxRect({last, ARow, last, ARow}, lastRect, false, false);
    r.Right = lastRect.Right;
  }
  if (UseRightToLeftAlignment()) HorzAxis()->SwapRightToLeftPoses(r.Left, r.Right);
  return r;
}

// --- The title filter row.

// A press on a filter cell opens the editor there; a left press then goes on to the editor
// itself, so the caret lands where the mouse pressed. Any other press is the grid's own.
bool TCustomDBGridVd::TMouseStepsVd::FilterRowMouseDown(ui::TMessage& Message, bool Left) {
  if (G.Designing() || !G.STFilter()->Visible() || G.STFilter()->Location() != stflUnderTitleFilterVd) return false;
  const gfx::TPoint point = win::LParamToPoint(Message.LParam);
  const TGridCoord cell = G.MouseCoord(point.X, point.Y);
  if (!G.IsFilterRow(cell.Y) || cell.X < G.IndicatorOffset()) return false;
  rtl::Integer dataCol = G.GridColToDataCol(cell.X);
  if (G.RowPanelActive()) {
    // In a row panel the sub-cell under the point is the column; where none lies the press
    // is the grid's.
    if (!Left) return false;
    TColumnVd* column = TRowPanelHitVd(G).RowPanelColumnAt(point.X, point.Y, cell.Y, true);
    if (column == nullptr) return false;
    dataCol = column->Index();
  }
  if (!G.ColumnHasFilterCell(dataCol)) return false;
  if (G.SelectionVd() != nullptr) G.SelectionVd()->Clear();
  G.StartFilterEdit(dataCol);
  TInplaceFilterEditVd* edit = G.FilterEdit();
  if (Left && edit != nullptr && edit->Visible() && edit->HandleAllocated()) {
    gfx::TPoint inEdit{point.X - edit->Left(), point.Y - edit->Top()};
    ui::TControl* target = edit->ControlAtPos(inEdit, false, true);
    auto* targetWin = dynamic_cast<ui::TWinControl*>(target);
    if (targetWin == nullptr)
      targetWin = edit;
    else
      inEdit = gfx::TPoint{inEdit.X - targetWin->Left(), inEdit.Y - targetWin->Top()};
    win::SendMessage(targetWin->Handle(), win::WM_LBUTTONDOWN, Message.WParam, win::PointToLParam(inEdit));
  }
  // The axis grid notes this press too once the editor had it, so that it is this press and
  // not a second click: a click on the editor that follows it in time makes the double click.
  return true;
}

bool TCustomDBGridVd::PressTakenByPart(ui::TMessage& Message, ui::TMouseButton Button) {
  if (Button == ui::mbMiddle) return false;
  return TMouseStepsVd(*this).FilterRowMouseDown(Message, Button == ui::mbLeft);
}

}  // namespace vd
