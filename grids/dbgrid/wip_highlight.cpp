/*
 * Leaves the font and colour given for a cell unchanged.
 */
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_style.h"

namespace vd {

void TCustomDBGridVd::GetCellParams(TColumnVd*, gfx::TFont*, gfx::TColor&, TGridDrawState) {}

}  // namespace vd
