/*
 * Packs the start-up and shutdown functions into one constant unit record.
 */
#pragma once

#include "platform/rtl/units.h"

namespace sys {

void InitializeSys();
void FinalizeSys();
inline constexpr rtl::TUnit SysUnit{"sys", &InitializeSys, &FinalizeSys};

}  // namespace sys
