// Moving a column by dragging its title. In the ordinary layout the base grid runs the drag
// (press, timer, drop, reordering); the grid decides who may drag, and shows a copy of the
// title floating above the titles with a small arrow at the place the column would land.
// In a row panel, where columns share one cell on lines, the grid moves the column itself:
// a box of the column's size follows the mouse, a vertical line marks the landing place and
// line, and the view scrolls sideways near the edges.

#include <algorithm>
#include <climits>

#include "components/tools/windows/grid_drag_form.h"
#include "components/tools/windows/grid_drag_win.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/dbgrid/columns/column_move_steps.h"
#include "grids/dbgrid/columns/multi_title.h"
#include "grids/dbgrid/parts/dbgrid_part_host.h"
#include "grids/dbgrid/parts/group_panel.h"
#include "grids/dbgrid/parts/row_detail.h"
#include "grids/dbgrid/parts/title_header.h"
#include "grids/dbgrid/data/selection.h"
#include "grids/dbgrid/columns/title_drag_win.h"
#include "platform/rtl/scope.h"

namespace vd {

namespace {

gfx::TRect Offset(gfx::TRect R, int DX, int DY) {
  R.Left += DX;
  R.Right += DX;
  R.Top += DY;
  R.Bottom += DY;
  return R;
}

}  // namespace

// --- The ordinary layout.

bool TCustomDBGridVd::BeginColumnDrag(rtl::Integer& Origin, rtl::Integer&, const gfx::TPoint&) {
  TDBGridVdSelectionCols* selected = SelectionVd()->Columns();
  if (selected->Count() == 0) return true;
  const rtl::Integer dataCol = GridColToDataCol(Origin);
  return dataCol >= 0 && dataCol < Columns()->Count() && selected->IndexOf(Columns()->Columns(dataCol)) >= 0;
}

bool TCustomDBGridVd::EndColumnDrag(rtl::Integer& Origin, rtl::Integer& Destination, const gfx::TPoint& MousePt) {
  const bool result = TCustomDBAxisGridVd::EndColumnDrag(Origin, Destination, MousePt);
  TDBGridVdDataGroupsVd* groups = DataGrouping();
  const rtl::Integer moving = FParts->GroupPanel->MovingIndex();
  if (groups != nullptr && moving >= 0 && moving < groups->ActiveGroupLevelsCount()) {
    auto paintLock = rtl::ScopedPaintLock(*this);
    // A box dragged out of the band puts its column back among the titles, and the level goes.
    // The rows regroup under a detail panel that belongs to one of them, so it closes first.
    if (TRowDetailPanelVd* detail = RowDetailPanel(); detail != nullptr && detail->Visible()) detail->SetVisible(false);
    TGridDataGroupLevelVd* level = groups->GetActiveGroupLevels(moving);
    if (auto* column = static_cast<TColumnVd*>(groups->ActiveGroupColumns(moving))) column->SetVisible(true);
    FParts->GroupPanel->SetMovingIndex(-1);
    groups->GroupLevels()->Delete(level->Index());
  }
  Invalidate();
  return result;
}

// --- The title header's questions about the drag.

TDBGridTitleDragVd TCustomDBGridVd::TPartHostVd::TitleDrag() {
  TDBGridTitleDragVd drag;
  drag.From = FGrid->MoveFromIndex();
  drag.To = FGrid->MoveToIndex();
  drag.ColCount = FGrid->FullColCount();
  drag.RightToLeft = FGrid->UseRightToLeftAlignment();
  drag.MouseX = FGrid->FMouse->MoveMousePos.X;
  drag.OriginDistance = static_cast<int>(FGrid->MoveFromCellOriginDistance());
  drag.MoveSize = FGrid->VertAxis()->GridClientLen();
  return drag;
}

gfx::TRect TCustomDBGridVd::TPartHostVd::TitleCellRect(rtl::Integer ACol) {
  // Unclipped: the title of a column scrolled partly away still starts where it would be.
  gfx::TRect r;
  FGrid->CalcBoxRect({ACol, 0, ACol, 0}, r, true, false);
  return FGrid->ExcludeGridLines(ACol, 0, r);
}

rtl::Integer TCustomDBGridVd::TPartHostVd::ColWidth(rtl::Integer ACol) { return FGrid->ColWidths(ACol); }

int TCustomDBGridVd::TPartHostVd::KeepInScrollingArea(int X) {
  TGridAxisDataVd* horz = FGrid->HorzAxis();
  const bool rtl = FGrid->UseRightToLeftAlignment();
  int axisX = rtl ? horz->RightToLeftReflect(X) : X;
  if (axisX > horz->ContraStart()) axisX = std::min(horz->ContraStart(), horz->GridClientStop() - 1);
  axisX = std::max(axisX, static_cast<int>(horz->FixedBoundary()));
  return rtl ? horz->RightToLeftReflect(axisX) : axisX;
}

void TCustomDBGridVd::DrawMove() {
  if (GridState() != gsColMovingVd || RowPanelActive()) {
    TCustomDBAxisGridVd::DrawMove();
    return;
  }
  const TDBGridTitleDragGeometryVd g = FParts->TitleHeader->TitleDragGeometry();
  const rtl::Integer dataCol = GridColToDataCol(MoveFromIndex());
  if (dataCol < 0 || dataCol >= Columns()->Count()) return;
  const gfx::TPoint pos = ClientToScreen(g.Window.TopLeft());
  const int point = ClientToScreen(gfx::TPoint{g.MovePointPos, 0}).X;
  TDBGridTitleDragWin* win = TDBGridTitleDragWin::GetTitleDragWin();
  if (win->Visible()) {
    win->SetBounds(pos.X, pos.Y, g.Window.Width(), g.Window.Height(), point, g.MoveSize);
    return;
  }
  const gfx::TPoint sourceTopLeft = ClientToScreen(g.Source.TopLeft());
  const gfx::TRect source(sourceTopLeft.X, sourceTopLeft.Y, sourceTopLeft.X + g.Source.Width(),
                          sourceTopLeft.Y + g.Source.Height());
  win->StartShowAnimated(Columns()->Columns(dataCol)->Title(), source, pos, g.Window.Width(), g.Window.Height(), point,
                         g.MoveSize);
}

void TCustomDBGridVd::HideMove() {
  TCustomDBAxisGridVd::HideMove();
  if (RowPanelActive()) return;
  TDBGridTitleDragWin* win = TDBGridTitleDragWin::GetTitleDragWin();
  if (!win->Visible()) return;
  const gfx::TRect dest = FParts->TitleHeader->TitleDragDestination();
  const gfx::TPoint topLeft = ClientToScreen(dest.TopLeft());
  win->HideAnimated(gfx::TRect(topLeft.X, topLeft.Y, topLeft.X + dest.Width(), topLeft.Y + dest.Height()));
}

// --- The row panel.

void TCustomDBGridVd::StartRowPanelColumnMoving(ui::TShiftState, int X, int Y, rtl::Integer DataCol) {
  if (DataCol < 0 || DataCol >= Columns()->Count()) return;
  const TColumnVdInRowPanelPlacement& p = Columns()->Columns(DataCol)->RowPlacement();
  // The origin is the first column's title cell, already scrolled.
  const gfx::TPoint origin = RowPanelCellOrigin(0);
  const int pressX = UseRightToLeftAlignment() ? ClientWidth() - FMouse->DownMousePos.X : FMouse->DownMousePos.X;
  const gfx::TPoint offset{static_cast<int>(p.Left) + origin.X - pressX,
                           static_cast<int>(p.Top) + origin.Y - FMouse->DownMousePos.Y};
  TColumnMoveStepsVd(*this).BeginRowPanelColumnMoving(DataCol, offset, X, Y);
}

gfx::TSize TCustomDBGridVd::TColumnMoveStepsVd::RowPanelDragBoxSize(TColumnVd* Column) {
  const TColumnVdInRowPanelPlacement& p = Column->RowPlacement();
  // A hidden column (a group level's, dragged out of the band) takes no room in the panel;
  // its box shows the width it will have.
  const rtl::Integer width = Column->Visible() ? p.Width : Column->Width();
  return {static_cast<int>(width), static_cast<int>(p.Height)};
}

void TCustomDBGridVd::TColumnMoveStepsVd::BeginRowPanelColumnMoving(rtl::Integer DataCol, const gfx::TPoint& Offset,
                                                                    int X, int Y) {
  TColumnVd* column = G.Columns()->Columns(DataCol);
  if (G.Tracking() && G.PressState().PressedCol != -1) {
    G.EndMouseTracking();
    G.Repaint();
    G.SetMouseCapture(true);
  }
  G.PressState().PressedDataCol = DataCol;
  // Kept for a drag that goes on into the group panel.
  G.FParts->GroupPanel->SetMovingColumn(column);
  G.SetGridState(gsColMovingVd);
  G.FColumnMove->ToMoveColumnIndex = DataCol;
  G.FColumnMove->ToMoveInRowLinePos = column->InRowLinePos();
  G.FColumnMove->TopLeftCellOffset = Offset;
  G.ShowRowPanelMoveMarker();
  const int x = G.UseRightToLeftAlignment() ? G.ClientWidth() - X : X;
  const gfx::TSize size = RowPanelDragBoxSize(column);
  G.FColumnMove->DragCellRect = gfx::TRect(x + Offset.X, Y + Offset.Y, x + Offset.X + size.cx, Y + Offset.Y + size.cy);
  const gfx::TRect& r = G.FColumnMove->DragCellRect;
  const int left = G.UseRightToLeftAlignment() ? G.ClientWidth() - r.Left - r.Width() : r.Left;
  GetGridDragBox()->StartShow(G.ClientToScreen(gfx::TPoint{left, r.Top}), r.Width(), r.Height());
}

void TCustomDBGridVd::TColumnMoveStepsVd::MoveRowPanelDragBox() {
  const gfx::TRect& r = G.FColumnMove->DragCellRect;
  const int left = G.UseRightToLeftAlignment() ? G.ClientWidth() - r.Left - r.Width() : r.Left;
  GetGridDragBox()->MoveToFor(G.ClientToScreen(gfx::TPoint{left, r.Top}));
}

void TCustomDBGridVd::RowPanelColumnMoving(ui::TShiftState Shift, int X, int Y) {
  const rtl::Integer pressed = PressState().PressedDataCol;
  TDBGridColumnsVd* columns = Columns();
  if (pressed < 0 || pressed >= columns->Count()) return;
  TColumnVd* column = columns->Columns(pressed);
  const bool rtl = UseRightToLeftAlignment();
  const int x = rtl ? ClientWidth() - X : X;
  const int probeY = std::max(0, Y + FColumnMove->TopLeftCellOffset.Y);

  // Up in the group panel the column becomes a level to be.
  TDBGridVdDataGroupsVd* groups = DataGrouping();
  gfx::TRect top;
  if (groups != nullptr && groups->GroupPanelVisible() && OutBoundaryData()->GetOutBoundaryRect(top, cbtTopVd) &&
      gfx::PtInRect(top, gfx::TPoint{X, Y})) {
    EndRowPanelColumnMoving(false);
    FParts->GroupPanel->SetMovingColumn(column);
    FParts->GroupPanel->SetMovingIndex(-1);
    StartGroupPanelMoving(Shift, X, Y);
    return;
  }

  const gfx::TPoint origin = RowPanelCellOrigin(0);
  const rtl::Integer lineHeight = InRowPanelLineHeight();
  rtl::Integer line = 0;
  if (lineHeight > 0) {
    line = std::min((probeY - origin.Y) / lineHeight, FParts->RowPanel->MasterCellHeight() / lineHeight);
    // Above the panel's first line is its first line: a column has no line before it.
    line = std::max<rtl::Integer>(line, 0);
  }

  // The column after which the dragged one would land: the one ending nearest left of the
  // mouse on the probed line.
  rtl::Integer target = -1;
  int targetRight = INT_MIN;
  for (rtl::Integer i = 0; i < columns->Count(); ++i) {
    TColumnVd* c = columns->Columns(i);
    if (!c->Visible()) continue;
    const TColumnVdInRowPanelPlacement& p = c->RowPlacement();
    const int cellTop = origin.Y + static_cast<int>(p.Top);
    const int right = origin.X + static_cast<int>(p.Left + p.Width);
    if (probeY < cellTop || probeY > cellTop + static_cast<int>(p.Height)) continue;
    if (right > 0 && right < x && right > targetRight) {
      target = i;
      targetRight = right;
    }
  }

  TColumnMoveStepsVd steps(*this);
  const gfx::TSize size = steps.RowPanelDragBoxSize(column);
  const gfx::TPoint offset = FColumnMove->TopLeftCellOffset;
  const gfx::TRect next(x + offset.X, Y + offset.Y, x + offset.X + size.cx, Y + offset.Y + size.cy);
  const int pressX = rtl ? ClientWidth() - FMouse->DownMousePos.X : FMouse->DownMousePos.X;
  if (next.TopLeft() != FColumnMove->DragCellRect.TopLeft()) {
    if ((next.Left < 0 && x < pressX) || (next.Right > ClientWidth() && x > pressX)) {
      steps.RowPanelColumnMoveScroll(next, x);
    } else {
      StopTimer();
      FColumnMove->DragCellRect = next;
      steps.MoveRowPanelDragBox();
    }
  } else if (TimerActive()) {
    steps.RowPanelColumnMoveScroll(next, x);
  }

  if ((target != FColumnMove->ToMoveColumnIndex || line != FColumnMove->ToMoveInRowLinePos) && target != pressed) {
    FColumnMove->ToMoveColumnIndex = target;
    FColumnMove->ToMoveInRowLinePos = line;
    ShowRowPanelMoveMarker();
  }
}

void TCustomDBGridVd::TColumnMoveStepsVd::RowPanelColumnMoveScroll(const gfx::TRect& NewRect, int MouseX) {
  G.FColumnMove->DragCellRect = NewRect;
  const int pressX =
      G.UseRightToLeftAlignment() ? G.ClientWidth() - G.FMouse->DownMousePos.X : G.FMouse->DownMousePos.X;
  // Half the vertical step: sideways the panel scrolls by pixels, and a whole step jumps.
  const rtl::Integer step = G.VertAxis()->GetScrollStep() / 2;
  const rtl::Int64 oldPos = G.HorzRolStartVisPos();
  G.SetLeftPos(MouseX > pressX ? oldPos + step : oldPos - step);
  if (G.HorzRolStartVisPos() != oldPos) {
    G.Repaint();
    G.FColumnMove->DragCellRect = Offset(NewRect, MouseX + G.FColumnMove->TopLeftCellOffset.X - NewRect.Left, 0);
    G.ResetTimer(60);
    G.ShowRowPanelMoveMarker();
  }
  MoveRowPanelDragBox();
}

void TCustomDBGridVd::ShowRowPanelMoveMarker() {
  const rtl::Integer pressed = PressState().PressedDataCol;
  TDBGridColumnsVd* columns = Columns();
  if (pressed < 0 || pressed >= columns->Count()) return;
  const gfx::TPoint origin = RowPanelCellOrigin(0);
  const rtl::Integer target = FColumnMove->ToMoveColumnIndex;
  int x = 0;
  if (target >= 0 && target < columns->Count()) {
    const TColumnVdInRowPanelPlacement& p = columns->Columns(target)->RowPlacement();
    x = origin.X + static_cast<int>(p.Left + p.Width);
  } else {
    // Before every column: at the panel's own left edge, where it is in view.
    x = origin.X + static_cast<int>(HorzRolStartVisPos()) - 1;
  }
  const rtl::Integer step = InRowPanelLineHeight() + (Options().Contains(dgRowLines) ? GridLineWidth() : 0);
  const int y = origin.Y + static_cast<int>(FColumnMove->ToMoveInRowLinePos * step);
  if (UseRightToLeftAlignment()) x = ClientWidth() - x;
  const gfx::TPoint pos = ClientToScreen(gfx::TPoint{x, y});
  TGridMoveLineVd* line = GetGridMoveLine();
  if (line->Visible())
    line->MoveToFor(pos);
  else
    line->StartShow(pos, true, static_cast<int>(columns->Columns(pressed)->RowPlacement().Height), this);
}

void TCustomDBGridVd::EndRowPanelColumnMoving(bool Drop) {
  GetGridMoveLine()->Hide();
  GetGridDragBox()->Hide();
  SetGridState(gsNormalVd);
  StopTimer();
  const rtl::Integer pressed = PressState().PressedDataCol;
  TDBGridColumnsVd* columns = Columns();
  rtl::Integer target = FColumnMove->ToMoveColumnIndex;
  if (!Drop || pressed < 0 || pressed >= columns->Count() || target == pressed) return;
  TColumnVd* column = columns->Columns(pressed);
  auto update = rtl::ScopedUpdate(*columns);
  column->SetInRowLinePos(FColumnMove->ToMoveInRowLinePos);
  if (target >= columns->Count()) target = columns->Count() - 1;
  if (target >= 0) {
    // The last of the columns ending where the target ends, or before: the dragged one goes
    // after all of them.
    const TColumnVdInRowPanelPlacement& t = columns->Columns(target)->RowPlacement();
    const rtl::Integer right = t.Left + t.Width;
    for (rtl::Integer i = 0; i < columns->Count(); ++i) {
      const TColumnVdInRowPanelPlacement& p = columns->Columns(i)->RowPlacement();
      if (p.Left + p.Width <= right) target = i;
    }
  }
  const rtl::Integer index = column->Index();
  column->SetIndex(index >= target && target < columns->Count() - 1 ? target + 1 : target);
  TDBGridVdDataGroupsVd* groups = DataGrouping();
  const rtl::Integer moving = FParts->GroupPanel->MovingIndex();
  if (groups != nullptr && moving >= 0 && moving < groups->ActiveGroupLevelsCount()) {
    TGridDataGroupLevelVd* level = groups->GetActiveGroupLevels(moving);
    column->SetVisible(true);
    FParts->GroupPanel->SetMovingIndex(-1);
    groups->GroupLevels()->Delete(level->Index());
  }
}

const TDBGridColumnMoveVd& TCustomDBGridVd::ColumnMove() const { return *FColumnMove; }

}  // namespace vd
