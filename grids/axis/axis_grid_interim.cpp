// The grid's answers that cell painting and cell buttons ask of concerns built beside
// them (the drop-down forms of cells), in their plainest form until those
// land.

#include "grids/axis/axis_bar.h"
#include "grids/axis/axis_grid.h"

namespace vd {

bool TCustomDBAxisGridVd::OpenCellDropDownForm(TInCellPlaceBoxVd*, TCellButtonVd*, TAxisBarVd*, const gfx::TRect&,
                                               bool& Handled) {
  return Handled;
}

}  // namespace vd
