// TCustomDBGridVd: where the search panel's window stands.

#include "grids/dbgrid/dbgrid.h"

namespace vd {

// The window stays hidden where the grid made it until its placement lands.
void TCustomDBGridVd::UpdateSearchPanelPlacement() {}

}  // namespace vd
