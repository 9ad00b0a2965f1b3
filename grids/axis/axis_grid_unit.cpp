#include "grids/axis/axis_grid_unit.h"

#include "platform/rtl/class_registry.h"

namespace vd {

void InitDBAxisGridsVd() {}

void FinalizeDBAxisGridsVd() {}

}  // namespace vd
