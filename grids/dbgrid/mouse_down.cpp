#include "grids/dbgrid/dbgrid.h"

namespace vd {}  // namespace vd
