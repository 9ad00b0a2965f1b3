#pragma once
// The window system has no process-wide state outside an installed system: programs
// install one over the back end they choose, tests through win::headless::THeadless.
// The unit only makes sure nothing is left installed at exit.

#include "platform/rtl/units.h"

namespace win {

void InitializeWin();
void FinalizeWin();
inline constexpr rtl::TUnit WinUnit{"win", &InitializeWin, &FinalizeWin};

}  // namespace win
