#include "grids/dbgrid/dbgrid.h"

namespace vd {

void TCustomDBGridVd::ApplyFilter() {}

}  // namespace vd
