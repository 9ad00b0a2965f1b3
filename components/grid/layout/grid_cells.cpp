// The current cell's share of the layout: clamps after count changes, coordinate checks,
// and the focus questions the scroll-bar panels ask.

#include <algorithm>

#include "components/grid/grid.h"
#include "platform/win/input.h"
#include "platform/win/window.h"

namespace vd {

void TCustomGridVd::CelCountChanged() {
  Invalidate();
  // Whatever the grid remembers of a cell is brought inside the new counts before the next
  // message can use it.
  EditorCellCountChanged();
  HotTrackCellCountChanged();
  MouseCellCountChanged();
  if (FCurCell.X >= ColCount()) FCurCell.X = ColCount() - 1;
  if (FCurCell.X < FixedColCount() - FrozenColCount()) FCurCell.X = FixedColCount() - FrozenColCount();
  if (FCurCell.Y >= RowCount()) FCurCell.Y = RowCount() - 1;
  if (FCurCell.Y < FixedRowCount() - FrozenRowCount()) FCurCell.Y = FixedRowCount() - FrozenRowCount();
  FAnchorCell = FCurCell;
}

void TCustomGridVd::RestrictCellCoord(rtl::Integer& ACol, rtl::Integer& ARow) {
  ACol = std::clamp(ACol, 0, std::max(FullColCount() - 1, 0));
  ARow = std::clamp(ARow, 0, std::max(FullRowCount() - 1, 0));
}

void TCustomGridVd::ValidateCellCoord(TGridCoord& Cell) {
  if (Cell.X < 0 || Cell.X >= FullColCount() || Cell.Y < 0 || Cell.Y >= FullRowCount()) Cell = {-1, -1};
}

bool TCustomGridVd::TrySetFocus() {
  if (CanFocus() && !ComponentState().Contains(rtl::csDesigning)) SetFocus();
  return true;
}

bool TCustomGridVd::IsFocusInside() {
  if (!HandleAllocated()) return false;
  for (win::HWND wnd = win::GetFocus(); wnd != 0 && win::IsWindow(wnd); wnd = win::GetParent(wnd))
    if (wnd == Handle()) return true;
  return false;
}

bool TCustomGridVd::IsMultiCellSelection() { return FAnchorCell != FCurCell; }

}  // namespace vd
