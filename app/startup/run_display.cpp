// The program's whole road: units, the window system over its back end, the application,
// and back.

#include <condition_variable>
#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>

#include "app/startup/startup.h"
#include "platform/rtl/utf.h"
#include "platform/sys/process.h"
#include "platform/win/backend.h"
#include "platform/win/headless/headless.h"

namespace app {

namespace {

// The headless back end for a program with nobody driving it. With no timer due it
// sleeps until a thread posts, where the plain back end would answer at once that
// nothing can come and leave the loop spinning.
class TUnattendedBackend : public win::headless::THeadlessBackend {
 public:
  explicit TUnattendedBackend(std::vector<win::TMonitorDesc> Monitors)
      : win::headless::THeadlessBackend(nullptr, std::move(Monitors)) {}

  bool Wait(std::optional<std::uint64_t> TimeoutMs) override {
    if (TimeoutMs) return win::headless::THeadlessBackend::Wait(TimeoutMs);
    std::unique_lock<std::mutex> guard(FLock);
    FWoken.wait(guard, [this] { return FWakePending; });
    FWakePending = false;
    return true;
  }

  void Wake() override {
    win::headless::THeadlessBackend::Wake();
    {
      std::lock_guard<std::mutex> guard(FLock);
      FWakePending = true;
    }
    FWoken.notify_all();
  }

 private:
  std::mutex FLock;
  std::condition_variable FWoken;
  bool FWakePending = false;
};

std::vector<win::TMonitorDesc> UnattendedMonitors() {
  win::TMonitorDesc primary;
  primary.Bounds = win::TRect{0, 0, 1280, 1024};
  primary.WorkArea = win::TRect{0, 0, 1280, 984};
  primary.Name = u"\\\\.\\DISPLAY1";
  return {primary};
}

// A test (or whoever drives the program) may have installed a window system already;
// otherwise the program installs its own. Only the headless back end is built so far.
void InstallDisplayBackend() {
  if (win::WindowSystemInstalled()) return;
  const bool forced = sys::GetEnvironmentVariable(DisplayBackendVariable) == u"headless";
  const bool display =
      !sys::GetEnvironmentVariable(u"DISPLAY").empty() || !sys::GetEnvironmentVariable(u"WAYLAND_DISPLAY").empty();
  if (display && !forced)
    std::fputs(
        "clinic_display: the real display back end is not built yet; running on the headless back end "
        "(nothing is shown on the screen)\n",
        stderr);
  win::InstallWindowSystem(std::make_unique<TUnattendedBackend>(UnattendedMonitors()));
}

}  // namespace

int RunDisplay(int argc, char** argv) {
  (void)argc;
  (void)argv;
  InitializeDisplayUnits();
  int code = 0;
  try {
    InstallDisplayBackend();
    TDisplayStartup startup;
    code = startup.Execute();
  } catch (const std::exception& E) {
    std::fprintf(stderr, "clinic_display: %s\n", E.what());
    code = 1;
  }
  // The window system left installed goes with its unit, after the framework's objects.
  FinalizeDisplayUnits();
  return code;
}

}  // namespace app
