// TCustomDBGridVd: the group panel above the titles.

#include "grids/dbgrid/dbgrid.h"

namespace vd {

// Neither panel takes room above the titles until the group panel lands.
bool TCustomDBGridVd::CalcTopIndent() { return false; }

}  // namespace vd
