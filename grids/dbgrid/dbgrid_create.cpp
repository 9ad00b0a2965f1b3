#include "grids/dbgrid/dbgrid.h"

namespace vd {

void TCustomDBGridVd::Construct() {
  TCustomDBAxisGridVd::Construct();
  CreateColumnParts();
  AttachStyle();
  AttachCenter();
}

void TCustomDBGridVd::Destroy() {
  DetachCenter();
  DetachStyle();
  TCustomDBAxisGridVd::Destroy();
  // The columns went with the axis grid, each leaving the sort-marked list on its way.
  FreeColumnParts();
}

}  // namespace vd
