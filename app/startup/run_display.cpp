// The program's whole road: units, the window system over its back end, the application,
// and back.

#include <condition_variable>
#include <cstdio>
#include <exception>
#include <memory>
#include <mutex>
#include <optional>

#include "app/startup/snapshot.h"
#include "app/startup/startup.h"
#include "app/viewer/viewer.h"
#include "platform/gfx/png_writer.h"
#include "platform/rtl/utf.h"
#include "platform/sys/process.h"
#include "platform/ui/web_browser.h"
#include "platform/win/backend.h"
#include "platform/win/headless/headless.h"
#include "platform/win/monitor.h"

#ifdef VD_HAVE_GTK
#include "platform/ui/gtk_loader.h"
#endif

namespace app {

namespace {

enum TBackendKind { bkInstalled, bkHeadless, bkGtk };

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

void Note(const std::string& Text) { std::fprintf(stderr, "clinic_display: %s\n", Text.c_str()); }

// The back end the environment asks for: the variable forces one; otherwise the real one
// when there is a display it can open and it was built, the headless one else (saying so,
// since nothing then shows on any screen). Raises for a forced choice that cannot be had.
TBackendKind ChooseBackend() {
  const std::string forced = rtl::StringToUtf8(sys::GetEnvironmentVariable(DisplayBackendVariable));
  const std::string variable = rtl::StringToUtf8(DisplayBackendVariable);
  if (forced == "headless") return bkHeadless;
  if (!forced.empty() && forced != "gtk")
    throw rtl::Exception(rtl::Utf8ToString(variable + " must be \"gtk\" or \"headless\", not \"" + forced + "\""));
#ifdef VD_HAVE_GTK
  std::string reason;
  if (ui::OpenGtkDisplay(&reason) != nullptr) return bkGtk;
  if (!forced.empty()) throw rtl::Exception(rtl::Utf8ToString("the GTK back end cannot start: " + reason));
  Note(reason + "; running on the headless back end (nothing is shown on any screen)");
#else
  const std::string install =
      "this build has no GTK back end (install libgtk-3-dev and libwebkit2gtk-4.1-dev, or run scripts/deps.sh, "
      "and build again)";
  if (!forced.empty()) throw rtl::Exception(rtl::Utf8ToString(install));
  if (!sys::GetEnvironmentVariable(u"DISPLAY").empty())
    Note(install + "; running on the headless back end (nothing is shown on the screen)");
#endif
  return bkHeadless;
}

// A test (or whoever drives the program) may have installed a window system already;
// otherwise the program installs its own over the back end chosen.
TBackendKind InstallDisplayBackend() {
  if (win::WindowSystemInstalled()) return bkInstalled;
  const TBackendKind kind = ChooseBackend();
#ifdef VD_HAVE_GTK
  if (kind == bkGtk) {
    const ui::TGtkBackEnd* gtk = ui::OpenGtkDisplay();
    win::InstallWindowSystem(gtk->MakeBackend());
    gtk->InstallParts();
    return kind;
  }
#endif
  win::InstallWindowSystem(std::make_unique<TUnattendedBackend>(UnattendedMonitors()));
  return kind;
}

// The screen as the window system composes it, over every monitor.
bool SaveComposedScreen(const std::string& Path, std::string& Error) {
  std::unique_ptr<gfx::TSurface> image = win::ComposeScreen(win::VirtualScreenRect());
  if (!image) {
    Error = "there is no screen image to save";
    return false;
  }
  std::string why;
  if (gfx::SavePngFile(*image, Path, why)) return true;
  Error = "cannot write " + Path + ": " + why;
  return false;
}

TSnapshotWriters SnapshotWriters(TBackendKind Kind) {
  TSnapshotWriters writers;
  auto engine = [] { return frmViewer != nullptr ? frmViewer->WebBroser()->Engine() : nullptr; };
#ifdef VD_HAVE_GTK
  if (Kind == bkGtk) {
    const ui::TGtkBackEnd* gtk = ui::OpenGtkDisplay();
    writers.Screen = [gtk](const std::string& Path, std::string& Error) { return gtk->SaveScreenPng(Path, &Error); };
    writers.Page = [gtk, engine] { return gtk->PageBytes(engine()); };
    writers.Drawn = [gtk] {
      return frmViewer != nullptr && gtk->ScreenColours(frmViewer->BoundsRect(), TFirstSlideSnapshot::DrawnColours) >=
                                         TFirstSlideSnapshot::DrawnColours;
    };
    return writers;
  }
#endif
  (void)Kind;
  writers.Screen = SaveComposedScreen;
  writers.Page = [engine] {
    auto* headless = dynamic_cast<ui::THeadlessBrowserEngine*>(engine());
    return headless != nullptr ? headless->Bytes() : std::string();
  };
  // The composed screen is painted when it is saved.
  writers.Drawn = [] { return true; };
  return writers;
}

void RemoveDisplayParts(TBackendKind Kind) {
#ifdef VD_HAVE_GTK
  if (Kind == bkGtk) ui::OpenGtkDisplay()->RemoveParts();
#endif
  (void)Kind;
}

}  // namespace

int RunDisplay(int argc, char** argv) {
  (void)argc;
  (void)argv;
  InitializeDisplayUnits();
  int code = 0;
  TBackendKind kind = bkInstalled;
  try {
    kind = InstallDisplayBackend();
    const std::string folder = rtl::StringToUtf8(sys::GetEnvironmentVariable(SnapshotVariable));
    TDisplayStartup startup;
    rtl::Owned<TFirstSlideSnapshot> snapshot;
    if (!folder.empty()) snapshot.reset(new TFirstSlideSnapshot(folder, SnapshotWriters(kind)));
    code = startup.Execute();
    if (snapshot && snapshot->ExitCode() != 0) code = 1;
  } catch (const std::exception& e) {
    std::fprintf(stderr, "clinic_display: %s\n", e.what());
    code = 1;
  }
  RemoveDisplayParts(kind);
  // The window system left installed goes with its unit, after the framework's objects.
  FinalizeDisplayUnits();
  return code;
}

}  // namespace app
