// A program of the library's user that makes one control, shows it and frees it: after the
// library's start-up, after starting the platform's units but no window system, or with
// nothing started at all.
//
//   library_user started|units|nothing form|grid

#include <cstdio>
#include <string>

#include "grids/dbgrid/dbgrid.h"
#include "grids/start/library.h"
#include "platform/rtl/units.h"
#include "platform/sys/sys_unit.h"
#include "platform/ui/forms.h"
#include "platform/ui/ui_unit.h"
#include "platform/win/win_unit.h"

int main(int argc, char** argv) {
  const std::string start = argc > 1 ? argv[1] : "";
  const std::string control = argc > 2 ? argv[2] : "";
  if (start == "started") vd::InitializeLibrary(vd::ldHeadless);
  if (start == "units") rtl::Units::Initialize({rtl::RtlUnit, sys::SysUnit, win::WinUnit, ui::UiUnit});
  // The grid, when asked for, is made first, before anything else of the framework.
  vd::TCustomDBGridVd* grid = control == "grid" ? rtl::Create<vd::TCustomDBGridVd>(nullptr) : nullptr;
  auto* form = rtl::Create<ui::TForm>(nullptr);
  if (grid != nullptr) grid->SetParent(form);
  form->Show();
  rtl::Free(grid);
  rtl::Free(form);
  if (start == "started") vd::FinalizeLibrary();
  if (start == "units") rtl::Units::Finalize();
  std::puts("the control was made");
  return 0;
}
