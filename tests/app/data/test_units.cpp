#include "tests/support/test_units.h"

#include "app/rpc/rpc_unit.h"
#include "json/json_unit.h"
#include "logging/logging_unit.h"
#include "net/net_unit.h"
#include "platform/rtl/files.h"
#include "platform/rtl/units.h"
#include "platform/sys/process.h"
#include "platform/sys/sys_unit.h"
#include "tests/support/temp_dir.h"

namespace {

// Logging's start-up writes "logging.cfg" beside the executable and opens its log file in
// the current folder: for the test run both live in a folder of their own, removed at exit.
TempDir* g_runFolder = nullptr;

void EnterRunFolder() {
  g_runFolder = new TempDir();
  sys::SetExecutablePathForTest(g_runFolder->File("app_data_tests"));
  rtl::SetCurrentDir(g_runFolder->Path());
}

void LeaveRunFolder() {
  rtl::SetCurrentDir(u"/");
  delete g_runFolder;
  g_runFolder = nullptr;
}

constexpr rtl::TUnit RunFolderUnit{"test-run-folder", &EnterRunFolder, &LeaveRunFolder};

}  // namespace

void InitializeTestUnits() {
  rtl::Units::Initialize(
      {rtl::RtlUnit, sys::SysUnit, RunFolderUnit, json::JsonUnit, logging::LoggingUnit, net::NetUnit, app::RpcUnit});
}
