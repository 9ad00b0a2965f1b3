// What cell painting asks of the mouse tracking built beside it, in its plainest form
// until that lands.

#include "grids/axis/axis_bar.h"
#include "grids/axis/axis_grid.h"

namespace vd {

bool TCustomDBAxisGridVd::IsMouseInRect(const gfx::TRect& ARect) {
  return MouseInControl() && gfx::PtInRect(ARect, FMoveMousePos);
}

}  // namespace vd
