#include "tests/support/run_folder.h"

#include "platform/rtl/files.h"
#include "platform/sys/process.h"
#include "tests/support/temp_dir.h"

namespace {

TempDir* g_runFolder = nullptr;

}  // namespace

void EnterTestRunFolder() {
  g_runFolder = new TempDir();
  // The executable keeps its own name, so what it writes beside itself is named as usual.
  sys::SetExecutablePathForTest(g_runFolder->Path() + rtl::ExtractFileName(sys::GetExecutablePath()));
  rtl::SetCurrentDir(g_runFolder->Path());
}

void LeaveTestRunFolder() {
  rtl::SetCurrentDir(u"/");
  delete g_runFolder;
  g_runFolder = nullptr;
}
