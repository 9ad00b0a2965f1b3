// The move and the release. The move turns a held press into what it started: a drag of a
// selected cell, column moving from a title drag, record and rectangle selection, column
// selection and traced sizing. The release ends it: the title click with its sort marking,
// the end of tracking, the axis grid's release, then the clicks of in-cell controls, titles
// and cells and the check-box step.

#include <algorithm>
#include <cstdlib>

#include "components/base/language_consts.h"
#include "components/grid/inplace/inplace_edit.h"
#include "grids/axis/bars/bar_kinds.h"
#include "grids/axis/place_boxes.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/data/selected_rows.h"
#include "grids/dbgrid/data/selection.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/dbgrid/grouping/group_nav_steps.h"
#include "grids/dbgrid/input/mouse_steps.h"
#include "grids/dbgrid/paint/paint_steps.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/parts/group_panel.h"
#include "grids/dbgrid/parts/row_detail.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/db/dataset.h"
#include "platform/gfx/color.h"
#include "platform/rtl/scope.h"
#include "platform/ui/screen.h"
#include "platform/win/cursor.h"

namespace vd {

namespace {

bool MoveUpValidCell(const TGridCoord& Cell) { return Cell.X >= 0 && Cell.Y >= 0; }

// More than 3 pixels away in either direction: a drag, no longer a click.
bool BeyondClick(const gfx::TPoint& From, int X, int Y) { return std::abs(X - From.X) > 3 || std::abs(Y - From.Y) > 3; }

// The cursor the window system shows is the one the grid chose for the last hit test.
bool CursorShownIsRowSizing() {
  const win::HCURSOR cursor = ui::Screen()->Cursors(ui::crVSplit);
  return cursor != 0 && win::GetCursor() == cursor;
}

// The point (X, Y) held within the cells' part of the client, which a selection's tracking
// follows when the mouse leaves it; right to left the columns are measured from the right.
gfx::TPoint ClampToGridCells(TCustomDBGridVd* Grid, int X, int Y) {
  const bool rtl = Grid->UseRightToLeftAlignment();
  gfx::TPoint p{X, Y};
  const int horzStart = Grid->HorzAxis()->GridClientStart();
  const int horzStop = std::max(horzStart, static_cast<int>(Grid->HorzAxis()->RolInClientBoundary()) - 1);
  if (rtl) p.X = Grid->ClientWidth() - p.X;
  p.X = std::clamp(p.X, horzStart, horzStop);
  if (rtl) p.X = Grid->ClientWidth() - p.X;
  const int vertStart = Grid->VertAxis()->GridClientStart();
  p.Y = std::clamp(p.Y, vertStart, std::max(vertStart, static_cast<int>(Grid->VertAxis()->RolInClientBoundary()) - 1));
  return p;
}

// Column selection extends to the column under the mouse, or scrolls where the mouse left
// the data columns.
void ColumnSelectingMove(TCustomDBGridVd* Grid, int X, int Y) {
  const gfx::TRect data = Grid->DataRect();
  const TGridCoord cell = Grid->MouseCoord(X, Y);
  const rtl::Integer dataCol = Grid->GridColToDataCol(cell.X);
  if (X >= data.Left && X < data.Right && dataCol >= 0 && dataCol < Grid->Columns()->Count())
    Grid->SelectionVd()->Columns()->SelectShift(Grid->Columns()->Columns(dataCol));
  else
    Grid->SelectionAutoScroll();
}

}  // namespace

void TCustomDBGridVd::MouseMove(ui::TShiftState Shift, int X, int Y) {
  FMouse->MoveMousePos = {X, Y};
  if (FMouse->SelectedCellPressed) {
    FMouse->SelectedCellPressed = false;
    // The system's threshold first; a drag it did not start begins at once.
    BeginDrag(false, -1);
    if (!Dragging()) BeginDrag(true);
    return;
  }
  TMouseStepsVd steps(*this);
  if (RowPanelActive() && steps.RowPanelColumnMoveStep(Shift, X, Y)) return;
  const TDBGridVdState state = PressState().State;
  if (Tracking() && PressState().PressedCol != -1) steps.TitleTrackingMove(state, X, Y);
  if (PressState().IndicatorPressed || PressState().DataTracking || state == dgsRectSelecting)
    steps.SelectionTrackingMove(Shift, X, Y);
  steps.DBGridStateMove(Shift, X, Y);
  if (GridState() == gsColSizingVd && steps.TracedColSizing()) {
    steps.TracedColSizingMove(X);
    return;
  }
  if (GridState() == gsColMovingVd && !RowPanelActive()) steps.ColumnMovingMove(Shift, X, Y);
  TCustomDBAxisGridVd::MouseMove(Shift, X, Y);
}

bool TCustomDBGridVd::TMouseStepsVd::RowPanelColumnMoveStep(ui::TShiftState Shift, int X, int Y) {
  const bool designing = G.Designing();
  const bool captured = designing ? G.FMouse->DSMouseCapture : G.MouseCapture();
  if (G.GridState() == gsColMovingVd && captured) {
    G.RowPanelColumnMoving(Shift, X, Y);
    return true;
  }
  if (G.Options().Contains(dgTitles) && G.PressedCell().Y == 0 && G.PressState().PressedDataCol >= 0 && captured &&
      (designing || G.OptionsVd().Contains(dghColumnMove)) && G.GridState() == gsNormalVd &&
      G.PressState().State == dgsNormal && BeyondClick(G.FMouse->DownMousePos, X, Y)) {
    G.StartRowPanelColumnMoving(Shift, X, Y, G.PressState().PressedDataCol);
    return true;
  }
  return false;
}

void TCustomDBGridVd::TMouseStepsVd::TitleTrackingMove(TDBGridVdState State, int X, int Y) {
  G.TrackTitleButton(X, Y);
  if (State == dgsTitleDown || State == dgsTitleFilterButtonDown || !BeyondClick(G.FMouse->DownMousePos, X, Y) ||
      !G.OptionsVd().Contains(dghColumnMove))
    return;
  // The column moved, should the move reach the group panel.
  const rtl::Integer pressedDataCol = G.PressState().PressedDataCol;
  G.FParts->GroupPanel->SetMovingColumn(
      pressedDataCol >= 0 && pressedDataCol < G.Columns()->Count() ? G.Columns()->Columns(pressedDataCol) : nullptr);
  G.EndMouseTracking();
  if (G.IsControlStyle(ui::csCaptureMouse)) G.SetMouseCapture(true);
  G.Canvas()->Pen()->SetColor(gfx::RGB(192, 192, 192));
  // The press replayed where it was made starts the base grid's column moving.
  ui::TShiftState shift = G.FMouse->StartShiftState;
  shift.Exclude(ui::ssDouble);
  G.TCustomDBAxisGridVd::MouseDown(ui::mbLeft, shift, G.FMouse->DownMousePos.X, G.FMouse->DownMousePos.Y);
}

void TCustomDBGridVd::TMouseStepsVd::SelectionTrackingMove(ui::TShiftState Shift, int X, int Y) {
  const gfx::TPoint p = ClampToGridCells(&G, X, Y);
  const TGridCoord cell = G.MouseCoord(p.X, p.Y);
  const gfx::TRect data = G.DataRect();
  const bool moved = G.FMouse->DownMousePos != gfx::TPoint{X, Y};
  const bool left = Shift.Contains(ui::ssLeft);
  if (p.Y >= data.Top && p.Y < data.Bottom && cell.Y >= G.TopDataOffset() && cell.Y != G.Row())
    G.SelectionMoveBy(left && moved, cell.Y - G.Row(), G.PressState().State != dgsRectSelecting);
  if (G.PressState().DataTracking && p.X >= data.Left && p.X < data.Right && cell.X >= G.IndicatorOffset() &&
      cell.X != G.Col())
    G.SelectDataColumn(G.GridColToDataCol(cell.X), cell.X > G.Col() ? 1 : -1,
                       left && G.IsSelectionAllowed(gstRectangle));
  if (G.PressState().State == dgsRectSelecting && G.DataLink()->Active())
    G.SelectionVd()->Rect()->Select(G.SelectedIndex(), G.DataLink()->DataSet()->Bookmark(), true);
  G.FMouse->DownMousePos = {X, Y};
  G.FMouse->MouseShift = Shift;
  G.SelectionAutoScroll();
}

void TCustomDBGridVd::TMouseStepsVd::DBGridStateMove(ui::TShiftState Shift, int X, int Y) {
  switch (G.PressState().State) {
    case dgsColSelecting:
      ColumnSelectingMove(&G, X, Y);
      break;
    case dgsGroupPanelTitleMoving:
      G.GroupPanelMoving(Shift, X, Y);
      break;
    case dgsGroupPanelTitleDown:
      GroupPanelTitleDownMove(Shift, X, Y);
      break;
    case dgsRowMoving:
      G.RowMoving(Y, G.MouseCoord(X, Y).Y, gfx::TPoint{X, Y}, false, G.VertAxis());
      break;
    default:
      break;
  }
}

void TCustomDBGridVd::TMouseStepsVd::GroupPanelTitleDownMove(ui::TShiftState Shift, int X, int Y) {
  G.TrackTitleButton(X, Y);
  if (!BeyondClick(G.FMouse->DownMousePos, X, Y)) return;
  // The pressed box starts to move instead.
  const rtl::Integer pressedLevel = G.PressState().PressedDataGroupLevelIdx;
  G.EndMouseTracking();
  if (G.IsControlStyle(ui::csCaptureMouse)) G.SetMouseCapture(true);
  G.FParts->GroupPanel->SetMovingIndex(-1);
  if (TDBGridVdDataGroupsVd* groups = G.DataGrouping())
    for (rtl::Integer i = 0; i < groups->ActiveGroupLevelsCount(); ++i)
      if (groups->GetActiveGroupLevels(i)->Index() == pressedLevel) G.FParts->GroupPanel->SetMovingIndex(i);
  if (G.FParts->GroupPanel->MovingIndex() >= 0) G.StartGroupPanelMoving(Shift, X, Y);
}

// A column title dragged into the group panel (or just below it, over the search panel's
// capture strip) becomes a drag over the panel; elsewhere the floating title follows.
void TCustomDBGridVd::TMouseStepsVd::ColumnMovingMove(ui::TShiftState Shift, int X, int Y) {
  bool toBand = false;
  gfx::TRect top;
  if (G.DataGrouping() != nullptr && G.DataGrouping()->GroupPanelVisible() &&
      G.OutBoundaryData()->GetOutBoundaryRect(top, cbtTopVd)) {
    top.Bottom += static_cast<int>(G.SearchPanel()->InGridVertCaptureSize());
    toBand = gfx::PtInRect(top, gfx::TPoint{X, Y});
  }
  if (toBand) {
    G.FParts->GroupPanel->SetMovingIndex(-1);
    G.StartGroupPanelMoving(Shift, X, Y);
  } else {
    G.DrawMove();
  }
}

void TCustomDBGridVd::MouseUp(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  // The framework lets the mouse go only for the left button; a right press took it itself.
  // It goes however the release ends, also where it ends early on the editor or a sizing.
  rtl::ScopeExit releaseCapture([this]() noexcept {
    if (MouseCapture()) SetMouseCapture(false);
  });
  FMouse->DSMouseCapture = false;
  TGridCoord cell = MouseCoord(X, Y);
  ValidateCellCoord(cell);
  const bool valid = MoveUpValidCell(cell);
  TCellAreaTypeVd area;
  if (valid) {
    rtl::Integer areaRow = 0;
    rtl::Integer areaCol = 0;
    area = GetCellAreaType(cell.X, cell.Y, areaRow, areaCol);
  }
  const bool dataArea = valid && area.HorzType == hctDataVd && area.VertType == vctDataVd;
  TMouseStepsVd steps(*this);

  if (RowPanelActive()) {
    if (GridState() == gsRowSizingVd || GridState() == gsColSizingVd) {
      RowPanelMouseUp(Button, Shift, X, Y);
      return;
    }
    if (GridState() == gsColMovingVd) {
      EndRowPanelColumnMoving(true);
      return;
    }
    if (valid && area.HorzType == hctDataVd && area.VertType == vctTitleVd) {
      RowPanelMouseUp(Button, Shift, X, Y);
      return;
    }
  }
  if (TGroupNavStepsVd(*this).GroupRowRelease(X, Y)) return;
  if (PressState().State == dgsRowMoving) EndRowMoving(X, Y, true);
  if (PressState().State == dgsGroupPanelTitleMoving) EndGroupPanelMoving(Shift, X, Y, true);

  if (FMouse->SelectedCellPressed) {
    // The press on a selected cell never became a drag: it was a click on the selection.
    FMouse->SelectedCellPressed = false;
    if (Shift.Contains(ui::ssCtrl) && Options().Contains(dgRowSelect))
      SelectedRows()->SetCurrentRowSelected(!SelectedRows()->CurrentRowSelected());
    else if (OptionsVd().Contains(dghClearSelection))
      SelectionVd()->Clear();
  } else if (GridState() == gsColSizingVd && steps.TracedColSizing()) {
    steps.TracedColSizingEnd();
    return;
  }

  const TDBGridVdState state = PressState().State;
  PressState().State = dgsNormal;
  FMouse->Selecting = false;
  if (CursorShownIsRowSizing()) PressState().DefaultRowChanged = true;

  if (Tracking() && PressState().PressedCol != -1) steps.TitleClickRelease(Shift, X, Y);

  if (state == dgsGroupPanelTitleDown) GroupPanelTitleClickRelease();
  EndMouseTracking();
  if (state != dgsNormal) StopTimer();

  const TGridStateVd gridState = GridState();
  TCustomDBAxisGridVd::MouseUp(Button, Shift, X, Y);

  if (gridState == gsRowSizingVd || gridState == gsColSizingVd) return;
  TInplaceEdit* editor = InplaceEditor();
  if (IsInplaceEditorVisible() && editor != nullptr && gfx::PtInRect(editor->BoundsRect(), gfx::TPoint{X, Y})) return;

  if (MouseDownInCellPlaceBox() != nullptr)
    InCellMouseUp(Button, Shift, X, Y, cell, area);
  else
    steps.CellClickRelease(Button, X, Y, cell, area);

  PressState().DefaultRowChanged = false;
  if (RowPanelActive()) {
    if (dataArea) RowPanelDataMouseUp(Button, Shift, X, Y);
  } else if (dataArea && cell == PressedCell() && !FMouse->CellTreeElementMouseDown) {
    // A release on the detail panel's sign is the sign's, not the value's.
    if (RowDetailPanel()->Active() && IsRowDetailSignAtPos(Button, Shift, X, Y)) return;
    const rtl::Integer dataCol = GridColToDataCol(cell.X);
    TColumnVd* column = dataCol >= 0 && dataCol < Columns()->Count() ? Columns()->Columns(dataCol) : nullptr;
    if (column != nullptr && BarKindOfVd(column).StepsInPlace && Button == ui::mbLeft && !column->DblClickNextVal() &&
        !Shift.Contains(ui::ssDouble) && column->CanModify(false))
      column->SetNextFieldValue(Shift.Contains(ui::ssShift) ? -1 : 1);
  }
}

void TCustomDBGridVd::TMouseStepsVd::TitleClickRelease(ui::TShiftState Shift, int X, int Y) {
  const TGridCoord cell = G.MouseCoord(X, Y);
  const rtl::Integer pressedCol = G.PressState().PressedCol;
  const bool click = gfx::PtInRect(G.ClientRect(), gfx::TPoint{X, Y}) && cell.Y == 0 && cell.X == pressedCol &&
                     PressOnLeafTitle(cell.X, cell.Y, Y);
  G.EndMouseTracking();
  if (!click) return;
  const rtl::Integer dataCol = pressedCol - (G.HasIndicatorColumn() ? 1 : 0);
  if (dataCol < 0 || dataCol >= G.Columns()->Count()) return;
  TColumnVd* column = G.Columns()->Columns(dataCol);
  G.TitleButtonClick(dataCol, column);
  // Checked before the marking is noted: a column that cannot be sorted leaves no sorting
  // pending for Ctrl's release.
  TDBGridVdCenter* centre = G.CenterOrDefault();
  if (centre != nullptr && !centre->ColumnValueTypeIsComparable(&G, column))
    throw rtl::Exception(VoDidLanguageConsts()->SortingByThisColumnIsNotPossibleVd());
  G.FGeometry->Press.SortMarking = Shift.Contains(ui::ssCtrl);
  if (G.OptionsVd().Contains(dghAutoSortMarking))
    column->Title()->SetNextSortMarkerValue(G.FGeometry->Press.SortMarking);
  if (!G.FGeometry->Press.SortMarking) G.SortMarkingChanged();
}

void TCustomDBGridVd::InCellMouseUp(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y,
                                    const TGridCoord& Cell, const TCellAreaTypeVd& Area) {
  TInCellPlaceBoxVd* pressed = MouseDownInCellPlaceBox();
  if (MoveUpValidCell(Cell) && Area.HorzType == hctDataVd && Area.VertType == vctDataVd) {
    // In a row panel the point off every sub-cell is measured in the pressed one's, which
    // puts it outside the pressed control.
    rtl::Integer panelCol = -1;
    if (RowPanelActive()) {
      panelCol = TRowPanelHitVd(*this).RowPanelDataColumnAt(X, Y, Cell.Y);
      if (panelCol < 0) panelCol = PressState().PressedDataCol;
    }
    gfx::TPoint in;
    TInCellPlaceBoxVd* under = TPlaceBoxStepsVd(*this).InCellPlaceBoxAt(Cell, X, Y, panelCol, in);
    if (auto* control = dynamic_cast<IInCellControlVd*>(pressed->Control())) {
      TInCellPlaceBoxVd* place = under != nullptr ? under : pressed;
      const gfx::TRect client = place->CtrlClientRect();
      control->InCellMouseUp(Cell.X, Cell.Y, in.X - client.Left, in.Y - client.Top, Shift, Button, place);
    }
  }
  SetMouseDownInCellPlaceBox(nullptr);
  InvalidateCell(PressedCell().X, PressedCell().Y);
}

void TCustomDBGridVd::TMouseStepsVd::CellClickRelease(ui::TMouseButton Button, int X, int Y, const TGridCoord& Cell,
                                                      const TCellAreaTypeVd& Area) {
  if (Button != ui::mbLeft || !MoveUpValidCell(Cell) || Area.HorzType != hctDataVd) return;
  const rtl::Integer dataCol = G.GridColToDataCol(Cell.X);
  TColumnVd* column = dataCol >= 0 && dataCol < G.Columns()->Count() ? G.Columns()->Columns(dataCol) : nullptr;
  if (Area.VertType == vctTitleVd) {
    if (column != nullptr) G.TitleClick(column);
    return;
  }
  if (Area.VertType != vctDataVd) return;
  if (G.CellTreeElementMouseDown(X, Y, true)) return;
  if (G.RowPanelActive()) {
    const gfx::TRect rect = G.CellRect(Cell.X, Cell.Y);
    column = G.GetColumnInRowPanelAtPos(
        gfx::TPoint{X - rect.Left + static_cast<int>(G.HorzAxis()->RolStartVisPos()), Y - rect.Top}, false);
  }
  G.CellClick(column);
  if (column != nullptr && G.IsMouseOverDataLink()) column->CellDataLinkClick();
}

}  // namespace vd
