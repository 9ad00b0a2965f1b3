// TCustomDBGridVd: dragging over the group panel. A box dragged along the band changes the
// order of the levels; a column title dragged into it becomes a new level. The drop position
// shows as the shared move line. A click on a box flips its level's sort order.

#include <vector>

#include "components/base/language_consts.h"
#include "components/tools/grid_drag_form.h"
#include "grids/dbgrid/column.h"
#include "grids/dbgrid/column_title.h"
#include "grids/dbgrid/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_centre.h"
#include "grids/dbgrid/row_detail.h"
#include "platform/rtl/exceptions.h"

namespace vd {

namespace {

// Moves Level to place Index among the active levels, the levels without a column keeping
// their places among the others.
void MoveToActiveIndex(TDBGridVdDataGroupsVd* Groups, TGridDataGroupLevelVd* Level, rtl::Integer Index) {
  std::vector<TGridDataGroupLevelVd*> others;
  for (rtl::Integer i = 0; i < Groups->ActiveGroupLevelsCount(); ++i)
    if (Groups->GetActiveGroupLevels(i) != Level) others.push_back(Groups->GetActiveGroupLevels(i));
  if (others.empty()) return;
  const rtl::Integer from = Level->Index();
  rtl::Integer to = 0;
  if (Index >= static_cast<rtl::Integer>(others.size())) {
    to = others.back()->Index();
    if (from > to) ++to;
  } else {
    to = others[static_cast<size_t>(Index)]->Index();
    if (from < to) --to;
  }
  if (to != from) Level->SetIndex(to);
}

rtl::Integer VisibleColumnCount(TDBGridColumnsVd* Columns) {
  rtl::Integer n = 0;
  for (rtl::Integer i = 0; i < Columns->Count(); ++i)
    if (Columns->Columns(i)->Visible()) ++n;
  return n;
}

}  // namespace

void TCustomDBGridVd::CalcGroupPanelDropPoint(int X, int, gfx::TPoint& Point, rtl::Integer& Height,
                                              rtl::Integer& Index) {
  TDBGridVdDataGroupsVd* groups = DataGrouping();
  const TGroupPanelMeasuresVd m = GroupPanelMeasures();
  const bool rtl = UseRightToLeftAlignment();
  const int x = rtl ? ClientWidth() - X : X;
  const int top = static_cast<int>(groups->Top());
  Point = {static_cast<int>(m.W - m.W / 2), static_cast<int>(m.Gap + top)};
  Height = m.TextHeight + Interlinear() + 3;
  Index = 0;
  const rtl::Integer n = groups->ActiveGroupLevelsCount();
  for (rtl::Integer i = 0; i < n; ++i) {
    const gfx::TRect r = groups->GetActiveGroupLevels(i)->GroupPanelRect();
    if (x < r.Left + r.Width() / 2) break;
    if (i + 1 < n) {
      const gfx::TRect next = groups->GetActiveGroupLevels(i + 1)->GroupPanelRect();
      Point = {static_cast<int>(next.Left - m.W / 2), next.Top + top};
    } else {
      Point = {static_cast<int>(r.Right + m.W / 2), r.Top + top};
    }
    Index = i + 1;
  }
  if (rtl) Point.X = ClientWidth() - Point.X;
}

void TCustomDBGridVd::StartGroupPanelMoving(ui::TShiftState, int X, int Y) {
  // A column move of the titles gives way to the band's own drag, with the mouse kept.
  if (GridState() != gsNormalVd) TCustomDBAxisGridVd::CancelMode();
  gfx::TPoint point;
  rtl::Integer height = 0;
  rtl::Integer index = 0;
  CalcGroupPanelDropPoint(X, Y, point, height, index);
  GetGridMoveLine()->StartShow(ClientToScreen(point), true, static_cast<int>(height), this);
  SetDBGridVdState(dgsGroupPanelTitleMoving);
}

void TCustomDBGridVd::GroupPanelMoving(ui::TShiftState Shift, int X, int Y) {
  if (Y <= OutBoundaryData()->TopIndent()) {
    gfx::TPoint point;
    rtl::Integer height = 0;
    rtl::Integer index = 0;
    CalcGroupPanelDropPoint(X, Y, point, height, index);
    GetGridMoveLine()->MoveToFor(ClientToScreen(point));
    return;
  }
  // Below the band the drag goes on as a column move. A column taken from the titles moves
  // among them again; a box's column, hidden while it groups, is placed back among the
  // titles where it is dropped, and its level goes then.
  const rtl::Integer movingIndex = FMouse.GroupDataMovingIndex;
  TDBGridVdDataGroupsVd* groups = DataGrouping();
  TColumnVd* column = FGroupPanelDrag.MovingColumn;
  if (movingIndex >= 0)
    column = groups != nullptr && movingIndex < groups->ActiveGroupLevelsCount()
                 ? static_cast<TColumnVd*>(groups->ActiveGroupColumns(movingIndex))
                 : nullptr;
  EndGroupPanelMoving(Shift, X, Y, false);
  if (column == nullptr) return;
  // Kept for a return to the band.
  FGroupPanelDrag.MovingColumn = column;
  if (!RowPanelActive()) {
    StartColMoving(DataColToGridCol(column->Index()), X, Y);
    return;
  }
  // In a row panel the drag box of the column's size is centred on the mouse.
  const gfx::TSize size = RowPanelDragBoxSize(column);
  BeginRowPanelColumnMoving(column->Index(), gfx::TPoint{-(size.cx / 2), -(size.cy / 2)}, X, Y);
}

void TCustomDBGridVd::EndGroupPanelMoving(ui::TShiftState, int X, int Y, bool Drop) {
  gfx::TPoint point;
  rtl::Integer height = 0;
  rtl::Integer index = 0;
  if (DataGrouping() != nullptr) CalcGroupPanelDropPoint(X, Y, point, height, index);
  GetGridMoveLine()->Hide();
  SetDBGridVdState(dgsNormal);
  TColumnVd* column = FGroupPanelDrag.MovingColumn;
  FGroupPanelDrag.MovingColumn = nullptr;
  TDBGridVdDataGroupsVd* groups = DataGrouping();
  if (!Drop || groups == nullptr) return;
  const rtl::Integer movingIndex = FMouse.GroupDataMovingIndex;
  // The rows regroup under a detail panel that belongs to one of them, so it closes first.
  TRowDetailPanelVd* detail = RowDetailPanel();
  if (movingIndex >= 0) {
    if (movingIndex >= groups->ActiveGroupLevelsCount()) return;
    if (movingIndex < index) --index;
    if (movingIndex == index) return;
    if (detail != nullptr && detail->Visible()) detail->SetVisible(false);
    MoveToActiveIndex(groups, groups->GetActiveGroupLevels(movingIndex), index);
    return;
  }
  if (column == nullptr) return;
  for (rtl::Integer i = 0; i < groups->ActiveGroupLevelsCount(); ++i) {
    if (groups->ActiveGroupColumns(i) != column) continue;
    if (i < index) --index;
    if (i != index) MoveToActiveIndex(groups, groups->GetActiveGroupLevels(i), index);
    return;
  }
  TDBGridVdCenter* centre = CenterOrDefault();
  if (centre != nullptr && !centre->ColumnValueTypeIsComparable(this, column))
    throw rtl::Exception(VoDidLanguageConsts()->GroupingByThisColumnIsNotPossibleVd());
  if (detail != nullptr && detail->Visible()) detail->SetVisible(false);
  auto* level = static_cast<TDBGridVdDataGroupLevelVd*>(groups->GroupLevels()->Add());
  MoveToActiveIndex(groups, level, index);
  level->SetColumn(column);
  // The only visible column stays: a grid without one would show nothing to drag back.
  if (VisibleColumnCount(Columns()) > 1) column->SetVisible(false);
}

void TCustomDBGridVd::GroupPanelTitleClickRelease() {
  const bool pressed = Pressed();
  const rtl::Integer index = PressedDataGroupLevelIdx();
  EndMouseTracking();
  TDBGridVdDataGroupsVd* groups = DataGrouping();
  if (groups == nullptr || index < 0 || index >= groups->GroupLevels()->Count()) return;
  TDBGridVdDataGroupLevelVd* level = groups->GroupLevel(index);
  InvalidateGroupPanelRect(GroupPanelBoxClientRect(level));
  TColumnVd* column = level->Column();
  if (!pressed || column == nullptr) return;
  TitleButtonClick(column->Index(), column);
  level->SetSortOrder(level->SortOrder() == soAscVd ? soDescVd : soAscVd);
  SelectVisibleDataNode(CurGroupDataNode(), false);
}

}  // namespace vd
