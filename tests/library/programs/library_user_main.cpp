// A program of the library's user that makes one control on a form, shows it and frees
// them, then lists the shared libraries it has mapped: after the library's start-up (on the
// headless back end, or on GTK), after starting the platform's units but no window system,
// or with nothing started at all.
//
//   library_user started|gtk|units|nothing form|grid|browser

#include <cstdio>
#include <fstream>
#include <set>
#include <string>

#include "grids/dbgrid/dbgrid.h"
#include "grids/start/library.h"
#include "platform/rtl/units.h"
#include "platform/sys/sys_unit.h"
#include "platform/ui/forms.h"
#include "platform/ui/ui_unit.h"
#include "platform/ui/web_browser.h"
#include "platform/win/win_unit.h"

namespace {

// "mapped: <file>" for each shared library in the process, once.
void PrintMappedLibraries() {
  std::ifstream maps("/proc/self/maps");
  std::set<std::string> files;
  for (std::string line; std::getline(maps, line);) {
    const auto slash = line.rfind('/');
    if (slash != std::string::npos && line.find(".so", slash) != std::string::npos) files.insert(line.substr(slash + 1));
  }
  for (const std::string& file : files) std::printf("mapped: %s\n", file.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  const std::string start = argc > 1 ? argv[1] : "";
  const std::string control = argc > 2 ? argv[2] : "";
  const bool library = start == "started" || start == "gtk";
  if (library) vd::InitializeLibrary(start == "gtk" ? vd::ldGtk : vd::ldHeadless);
  if (start == "units") rtl::Units::Initialize({rtl::RtlUnit, sys::SysUnit, win::WinUnit, ui::UiUnit});
  // The grid, when asked for, is made first, before anything else of the framework.
  vd::TCustomDBGridVd* grid = control == "grid" ? rtl::Create<vd::TCustomDBGridVd>(nullptr) : nullptr;
  auto* form = rtl::Create<ui::TForm>(nullptr);
  if (grid != nullptr) grid->SetParent(form);
  if (control == "browser") rtl::Create<ui::TWebBrowser>(form)->SetParent(form);
  form->Show();
  ui::Application()->ProcessMessages();
  PrintMappedLibraries();
  rtl::Free(grid);
  rtl::Free(form);
  if (library) vd::FinalizeLibrary();
  if (start == "units") rtl::Units::Finalize();
  std::puts("the control was made");
  return 0;
}
