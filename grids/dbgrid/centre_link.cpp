#include "grids/dbgrid/dbgrid.h"

namespace vd {

void TCustomDBGridVd::AttachCenter() {}

void TCustomDBGridVd::DetachCenter() {}

void TCustomDBGridVd::SetCenter(TDBGridVdCenter* Value) { FCenter = Value; }

TDBGridVdCenter* TCustomDBGridVd::CenterOrDefault() const { return FCenter; }

}  // namespace vd
