#include "tests/support/test_units.h"

#include "app/startup/startup.h"
#include "platform/rtl/units.h"
#include "platform/sys/sys_unit.h"
#include "tests/support/headless_gtest.h"
#include "tests/support/run_folder.h"

// The run folder comes before the display's own units, so logging writes "logging.cfg"
// beside the executable there; the rest is the program's own start-up.
void InitializeTestUnits() {
  rtl::Units::Initialize({rtl::RtlUnit, sys::SysUnit, RunFolderUnit});
  app::InitializeDisplayUnits();
  InstallHeadlessFailureReporting();
}
