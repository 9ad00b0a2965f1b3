/*
 * Stores the grid's style pointer; the attach and detach hooks are empty.
 */
#include "grids/dbgrid/dbgrid.h"

namespace vd {

void TCustomDBGridVd::AttachStyle() {}

void TCustomDBGridVd::DetachStyle() {}

void TCustomDBGridVd::SetStyle(TDBGridVdStyle* Value) { FStyle = Value; }

}  // namespace vd
