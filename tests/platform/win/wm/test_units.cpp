/*
 * Hands the rtl, sys, gfx and ui units to one initialization call, then installs headless failure
 * reporting.
 */
#include "tests/support/test_units.h"

#include "platform/gfx/gfx_unit.h"
#include "platform/rtl/units.h"
#include "platform/sys/sys_unit.h"
#include "platform/ui/ui_unit.h"
#include "tests/support/headless_gtest.h"

void InitializeTestUnits() {
  rtl::Units::Initialize({rtl::RtlUnit, sys::SysUnit, gfx::GfxUnit, ui::UiUnit});
  InstallHeadlessFailureReporting();
}
