/*
 * Starts the units the tests rely on in a fixed order: the platform units, then the component
 * units, then the JSON, logging, network and RPC units, and finally switches on headless failure
 * reporting.
 */
#include "tests/support/test_units.h"

#include "app/rpc/rpc_unit.h"
#include "components/component_units.h"
#include "json/json_unit.h"
#include "logging/logging_unit.h"
#include "net/net_unit.h"
#include "platform/gfx/gfx_unit.h"
#include "platform/rtl/units.h"
#include "platform/sys/sys_unit.h"
#include "platform/ui/ui_unit.h"
#include "tests/support/headless_gtest.h"
#include "tests/support/run_folder.h"

void InitializeTestUnits() {
  rtl::Units::Initialize({rtl::RtlUnit, sys::SysUnit, RunFolderUnit, gfx::GfxUnit, ui::UiUnit});
  vd::InitializeComponentUnits();
  rtl::Units::Initialize({json::JsonUnit, logging::LoggingUnit, net::NetUnit, app::RpcUnit});
  InstallHeadlessFailureReporting();
}
