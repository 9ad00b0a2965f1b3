/*
 * Gives selection auto-scroll and sort-marking changes empty bodies.
 */
#include "grids/dbgrid/dbgrid.h"

namespace vd {

void TCustomDBGridVd::SelectionAutoScroll() {}

void TCustomDBGridVd::SortMarkingChanged() {}

}  // namespace vd
