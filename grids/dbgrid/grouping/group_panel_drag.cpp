// TCustomDBGridVd: dragging over the group panel. A box dragged along the band changes the
// order of the levels; a column title dragged into it becomes a new level. The drop position
// shows as the shared move line. A click on a box flips its level's sort order. The group
// panel part does the work; the grid answers the part's host for the drag here.

#include "components/tools/windows/grid_drag_form.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/dbgrid/columns/column_move_steps.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "grids/dbgrid/parts/dbgrid_part_host.h"
#include "grids/dbgrid/parts/group_panel.h"
#include "grids/dbgrid/parts/row_detail.h"

namespace vd {

void TCustomDBGridVd::CalcGroupPanelDropPoint(int X, int, gfx::TPoint& Point, rtl::Integer& Height,
                                              rtl::Integer& Index) {
  FParts->GroupPanel->DropPoint(X, Point, Height, Index);
}

void TCustomDBGridVd::StartGroupPanelMoving(ui::TShiftState, int X, int) { FParts->GroupPanel->StartMoving(X); }

void TCustomDBGridVd::GroupPanelMoving(ui::TShiftState Shift, int X, int Y) { FParts->GroupPanel->Moving(Shift, X, Y); }

void TCustomDBGridVd::EndGroupPanelMoving(ui::TShiftState, int X, int, bool Drop) {
  FParts->GroupPanel->EndMoving(X, Drop);
}

void TCustomDBGridVd::GroupPanelTitleClickRelease() { FParts->GroupPanel->TitleClickRelease(); }

// --- The group panel's host: the drag.

void TCustomDBGridVd::TPartHostVd::StartGroupPanelMoving(ui::TShiftState Shift, int X, int Y) {
  FGrid->StartGroupPanelMoving(Shift, X, Y);
}

void TCustomDBGridVd::TPartHostVd::CancelGridMode() {
  if (FGrid->GridState() != gsNormalVd) FGrid->TCustomDBAxisGridVd::CancelMode();
}

void TCustomDBGridVd::TPartHostVd::ShowMoveLine(const gfx::TPoint& Point, rtl::Integer Height) {
  GetGridMoveLine()->StartShow(FGrid->ClientToScreen(Point), true, static_cast<int>(Height), FGrid);
}

void TCustomDBGridVd::TPartHostVd::MoveMoveLine(const gfx::TPoint& Point) {
  GetGridMoveLine()->MoveToFor(FGrid->ClientToScreen(Point));
}

void TCustomDBGridVd::TPartHostVd::HideMoveLine() { GetGridMoveLine()->Hide(); }

void TCustomDBGridVd::TPartHostVd::ContinueAsColumnMove(TColumnVd* Column, int X, int Y) {
  if (!FGrid->RowPanelActive()) {
    FGrid->StartColMoving(FGrid->DataColToGridCol(Column->Index()), X, Y);
    return;
  }
  // In a row panel the drag box of the column's size is centred on the mouse.
  TColumnMoveStepsVd steps(*FGrid);
  const gfx::TSize size = steps.RowPanelDragBoxSize(Column);
  steps.BeginRowPanelColumnMoving(Column->Index(), gfx::TPoint{-(size.cx / 2), -(size.cy / 2)}, X, Y);
}

void TCustomDBGridVd::TPartHostVd::HideRowDetailPanel() {
  TRowDetailPanelVd* detail = FGrid->RowDetailPanel();
  if (detail != nullptr && detail->Visible()) detail->SetVisible(false);
}

bool TCustomDBGridVd::TPartHostVd::ColumnGroupable(TColumnVd* Column) {
  TDBGridVdCenter* centre = FGrid->CenterOrDefault();
  return centre == nullptr || centre->ColumnValueTypeIsComparable(FGrid, Column);
}

rtl::Integer TCustomDBGridVd::TPartHostVd::VisibleColumnCount() {
  TDBGridColumnsVd* columns = FGrid->Columns();
  rtl::Integer n = 0;
  for (rtl::Integer i = 0; i < columns->Count(); ++i)
    if (columns->Columns(i)->Visible()) ++n;
  return n;
}

void TCustomDBGridVd::TPartHostVd::KeepCurrentNodeVisible() {
  FGrid->SelectVisibleDataNode(FGrid->CurGroupDataNode(), false);
}

}  // namespace vd
