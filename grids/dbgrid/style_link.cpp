#include "grids/dbgrid/dbgrid.h"

namespace vd {

void TCustomDBGridVd::SetStyle(TDBGridVdStyle* Value) { FStyle = Value; }

void TCustomDBGridVd::SetCenter(TDBGridVdCenter* Value) { FCenter = Value; }

TDBGridVdCenter* TCustomDBGridVd::CenterOrDefault() const { return FCenter; }

}  // namespace vd
