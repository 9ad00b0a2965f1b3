#include "grids/dbgrid/dbgrid.h"

namespace vd {

void TCustomDBGridVd::Construct() {
  TCustomDBAxisGridVd::Construct();
  AttachStyle();
  AttachCenter();
}

void TCustomDBGridVd::Destroy() {
  DetachCenter();
  DetachStyle();
  TCustomDBAxisGridVd::Destroy();
}

}  // namespace vd
