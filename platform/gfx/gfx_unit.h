/*
 * Bundles the graphics layer's start-up and shutdown functions into one unit.
 */
#pragma once

#include "platform/rtl/units.h"

namespace gfx {

void InitializeGfx();
void FinalizeGfx();
inline constexpr rtl::TUnit GfxUnit{"gfx", &InitializeGfx, &FinalizeGfx};

}  // namespace gfx
