#pragma once
// The steps of a row panel's column move, which the grid runs itself: the drag box that
// follows the mouse and the scrolling at the edges. A drag that leaves the group panel for the
// titles starts here too, so the group panel's host answer shares them. Only the grid's own
// .cpp files include this header; the class is nested in the grid and reaches its private and
// protected members as a member would.

#include "grids/dbgrid/dbgrid_state.h"

namespace vd {

class TCustomDBGridVd::TColumnMoveStepsVd {
 public:
  explicit TColumnMoveStepsVd(TCustomDBGridVd& Grid) : G(Grid) {}

  // Starts a row panel's column move with the drag box at Offset from the mouse.
  void BeginRowPanelColumnMoving(rtl::Integer DataCol, const gfx::TPoint& Offset, int X, int Y);
  // The edge scrolling of a row panel's column move, with the drag box at NewRect.
  void RowPanelColumnMoveScroll(const gfx::TRect& NewRect, int MouseX);
  void MoveRowPanelDragBox();
  [[nodiscard]] gfx::TSize RowPanelDragBoxSize(TColumnVd* Column);

 private:
  TCustomDBGridVd& G;
};

}  // namespace vd
