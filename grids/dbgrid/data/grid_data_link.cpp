#include "grids/dbgrid/data/grid_data_link.h"

#include "grids/axis/axis_grid.h"

namespace vd {

// What the link asks of the data grid's rows and footers is in data/data_changed.cpp, which
// knows the grid.
void TGridDataLinkVd::ActiveChanged() {
  TAxisGridDataLinkVd::ActiveChanged();
  Grid()->UpdateScrollBars();
}

}  // namespace vd
