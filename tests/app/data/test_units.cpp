/*
 * Gives the runtime the list of units the tests need, from the base library up to networking and
 * RPC.
 */
#include "tests/support/test_units.h"

#include "app/rpc/rpc_unit.h"
#include "json/json_unit.h"
#include "logging/logging_unit.h"
#include "net/net_unit.h"
#include "platform/rtl/units.h"
#include "platform/sys/sys_unit.h"
#include "tests/support/run_folder.h"

void InitializeTestUnits() {
  rtl::Units::Initialize(
      {rtl::RtlUnit, sys::SysUnit, RunFolderUnit, json::JsonUnit, logging::LoggingUnit, net::NetUnit, app::RpcUnit});
}
