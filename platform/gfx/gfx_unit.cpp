#include "platform/gfx/gfx_unit.h"

#include "platform/gfx/text_engine.h"

namespace gfx {

void InitializeGfx() {}

// pango and fontconfig keep their caches until released here.
void FinalizeGfx() { FinalizeTextEngines(); }

}  // namespace gfx
