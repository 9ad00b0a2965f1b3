#include "grids/dbgrid/dbgrid.h"

namespace vd {

void TCustomDBGridVd::Construct() {
  TCustomDBAxisGridVd::Construct();
}

void TCustomDBGridVd::Destroy() {
  TCustomDBAxisGridVd::Destroy();
}

}  // namespace vd
