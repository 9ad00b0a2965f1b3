/*
 * Passes the units the settings tests rely on to the unit initialiser in one list.
 */
#include "tests/support/test_units.h"

#include "logging/logging_unit.h"
#include "platform/rtl/units.h"
#include "platform/sys/sys_unit.h"
#include "tests/support/run_folder.h"

void InitializeTestUnits() {
  rtl::Units::Initialize({rtl::RtlUnit, sys::SysUnit, RunFolderUnit, logging::LoggingUnit});
}
