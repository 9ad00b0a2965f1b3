// The library's start-up and its end, in the order the units and the window system need.

#include "grids/start/library.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "grids/start/grid_units.h"
#include "platform/gfx/gfx_unit.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/units.h"
#include "platform/rtl/utf.h"
#include "platform/sys/process.h"
#include "platform/sys/sys_unit.h"
#include "platform/ui/gtk_loader.h"
#include "platform/ui/ui_unit.h"
#include "platform/win/backend.h"
#include "platform/win/headless/headless.h"
#include "platform/win/monitor.h"
#include "platform/win/win_unit.h"

namespace vd {

namespace {

// The GTK back end whose parts this start-up installed, so that the end removes them.
const ui::TGtkBackEnd* InstalledGtk = nullptr;

std::vector<win::TMonitorDesc> HeadlessMonitors() {
  win::TMonitorDesc primary;
  primary.Bounds = win::TRect{0, 0, 1280, 1024};
  primary.WorkArea = win::TRect{0, 0, 1280, 984};
  primary.Name = u"\\\\.\\DISPLAY1";
  return {primary};
}

}  // namespace

TLibraryDisplay InitializeLibrary(TLibraryDisplay Display) {
  rtl::Units::Initialize({rtl::RtlUnit, sys::SysUnit, gfx::GfxUnit, win::WinUnit, ui::UiUnit});
  InitializeGridUnits();
  if (win::WindowSystemInstalled()) return ldAuto;
  if (Display != ldHeadless) {
    std::string reason;
    if (const ui::TGtkBackEnd* gtk = ui::OpenGtkDisplay(&reason)) {
      win::InstallWindowSystem(gtk->MakeBackend());
      gtk->InstallParts();
      InstalledGtk = gtk;
      return ldGtk;
    }
    if (Display == ldGtk) throw rtl::Exception(rtl::Utf8ToString("the GTK back end cannot start: " + reason));
    // Without a display nobody expects a window; with one, the program should say why none
    // comes.
    if (!sys::GetEnvironmentVariable(u"DISPLAY").empty())
      std::fprintf(stderr, "%s; running on the headless back end (nothing is shown on the screen)\n",
                   reason.c_str());
  }
  // No driver: a wait with a timer due sleeps until it is due, on the real clock.
  win::InstallWindowSystem(std::make_unique<win::headless::THeadlessBackend>(nullptr, HeadlessMonitors()));
  return ldHeadless;
}

void FinalizeLibrary() {
  if (InstalledGtk != nullptr) InstalledGtk->RemoveParts();
  InstalledGtk = nullptr;
  // The application frees its forms with the framework's unit; the window system goes with
  // its own, after them.
  rtl::Units::Finalize();
}

}  // namespace vd
