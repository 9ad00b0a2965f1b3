// The window system unit: nothing to set up (a program or test installs a system over
// its back end); at exit a system left installed is taken down.

#include "platform/win/win_unit.h"

#include "platform/win/backend.h"

namespace win {

void InitializeWin() {}

void FinalizeWin() {
  if (WindowSystemInstalled()) UninstallWindowSystem();
}

}  // namespace win
