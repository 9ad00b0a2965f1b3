#include "platform/gfx/gfx_unit.h"

namespace gfx {

void InitializeGfx() {}

void FinalizeGfx() {}

}  // namespace gfx
