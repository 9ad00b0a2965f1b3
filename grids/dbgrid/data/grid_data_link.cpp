#include "grids/dbgrid/data/grid_data_link.h"

#include "grids/axis/axis_grid.h"

namespace vd {

void TGridDataLinkVd::ActiveChanged() {
  TAxisGridDataLinkVd::ActiveChanged();
  Grid()->UpdateScrollBars();
}

}  // namespace vd
