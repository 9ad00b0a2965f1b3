#pragma once
// The tool unit: it makes the painting resources and registries the tool routines share
// at the library's start and frees them at its end.

#include "platform/rtl/units.h"

namespace vd {

void InitToolCtrlsVd();
void FinalizeToolCtrlsVd();
inline constexpr rtl::TUnit ToolCtrlsVdUnit{"ToolCtrlsVd", &InitToolCtrlsVd, &FinalizeToolCtrlsVd};

}  // namespace vd
