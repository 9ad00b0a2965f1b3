#pragma once
// How the display comes up and goes down. First the process-wide state of every library
// it runs on, in the system's start-up order; then the window system over the chosen
// back end; then the application: title, the data module, the options window (the main
// window), the viewer and the slide list, in this order, and the message loop. At exit
// the four are destroyed newest first while the libraries still stand (the viewer and the
// options window write the settings file as they go), then the settings store, then the
// libraries in reverse.

#include <exception>
#include <memory>
#include <vector>

#include "app/startup/error_box.h"
#include "platform/rtl/component.h"
#include "platform/rtl/object.h"
#include "platform/sys/session_signals.h"
#include "platform/ui/control_types.h"

namespace app {

// The units of the display, in start-up order: run-time library, system services,
// drawing, window system, framework (application and screen), JSON (time-zone cache and
// its lock), logging (levels, root logger, configuration from "logging.cfg" beside the
// executable), sockets and the TLS plug-in, the JSON-RPC client's token lock and list.
void InitializeDisplayUnits();
// Every unit started, newest first.
void FinalizeDisplayUnits();

// The application's part, run with the units started and a window system installed.
class TDisplayStartup {
 public:
  TDisplayStartup();
  ~TDisplayStartup();
  TDisplayStartup(const TDisplayStartup&) = delete;
  TDisplayStartup& operator=(const TDisplayStartup&) = delete;

  // The hooks (busy cursor, the data module's creation errors, one error box at a time,
  // the signals that end the session, which end the loop as the end of a session does),
  // the main window's own taskbar button, the title "Расписание", then the data module,
  // the options window, the viewer and the slide list. A creation error is shown and
  // start-up goes on with the next object; the data module's is shown after the slide
  // list is made, so the display and its refresh stand behind the box.
  void Start();
  // The message loop, until the main window closes.
  void Run();
  // The top-level objects still there, newest first; the settings store; the hooks.
  // Runs once; later calls do nothing. The destructor runs it when nobody did.
  void Shutdown();
  // Start, Run, Shutdown; the program's exit code.
  int Execute();

  TErrorBoxHandler* ErrorBox() const { return FErrorBox.get(); }
  // The top-level objects made by Start, in creation order (a failed creation leaves no
  // entry).
  const std::vector<rtl::TComponent*>& Created() const { return FCreated; }

 private:
  void InstallHooks();
  void RemoveHooks();
  void BusyChanged(bool Busy);
  // Shows the data module's creation error kept by Start, once the other objects exist.
  void ShowCreateError();
  // Whether Instance is still one of the application's components (a window may have
  // been released meanwhile).
  static bool StillOwned(rtl::TComponent* Instance);

  rtl::Owned<TErrorBoxHandler> FErrorBox;
  std::unique_ptr<sys::TSessionEndSignals> FSignals;
  std::vector<rtl::TComponent*> FCreated;
  ui::TCursor FSavedCursor = ui::crDefault;
  bool FStarted = false;
  // The data module is being created: its error is kept for ShowCreateError.
  bool FStarting = false;
  std::exception_ptr FCreateError;
  rtl::TObject* FCreateErrorSender = nullptr;
  bool FShutDown = false;
};

// The environment variable that asks for the headless back end even with a display.
inline constexpr const char16_t* DisplayBackendVariable = u"CLINIC_DISPLAY_BACKEND";

// The program: units, window system, application, and the way back. No command line.
int RunDisplay(int argc, char** argv);

}  // namespace app
