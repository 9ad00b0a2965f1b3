// The application's objects: made in their order, the loop, destroyed newest first.

#include "app/startup/startup.h"

#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <utility>

#include "app/data/data_module.h"
#include "app/options/options.h"
#include "app/rpc/busy_state.h"
#include "app/rpc/json_rpc.h"
#include "app/settings/params_manager.h"
#include "app/startup/log_fallback.h"
#include "app/viewer/slides.h"
#include "app/viewer/viewer.h"
#include "platform/rtl/scope.h"
#include "platform/win/messages.h"
#include "platform/win/queue.h"
#include "platform/ui/forms.h"
#include "platform/ui/screen.h"

namespace app {

TDisplayStartup::TDisplayStartup() : FErrorBox(rtl::Create<TErrorBoxHandler>()) {}

TDisplayStartup::~TDisplayStartup() {
  // A road left half-way (an error out of the loop) still takes the program down before
  // the libraries go.
  try {
    Shutdown();
  } catch (const std::exception&) {
  }
}

void TDisplayStartup::InstallHooks() {
  FErrorBox->Install();
  // The data module's creation error is shown once the display stands: a box shown at
  // once would hold start-up, with no viewer and no refresh timer behind it to try again.
  TfrmDM::SetCreateExceptionHandler([this](rtl::TObject* Sender, const rtl::Exception&) {
    if (!FStarting) {
      ui::Application()->HandleException(Sender);
      return;
    }
    FCreateError = std::current_exception();
    FCreateErrorSender = Sender;
  });
  TfrmDM::SetLoadedHandler([this] { FErrorBox->LoadSucceeded(); });
  SetRpcBusyHook([this](bool Busy) { BusyChanged(Busy); });
  // Ctrl+C, SIGTERM and SIGHUP end the session on Linux: the program takes the road of
  // the end of a session, so the settings applied meanwhile are written on the way out.
  const win::HWND application = ui::Application()->Handle();
  // A call to the service blocks the UI thread: the stop cuts it short, or a slow service
  // would hold the end (and the settings written on the way out) for as long as it likes.
  ResumeServiceCalls();
  FSignals = std::make_unique<sys::TSessionEndSignals>([application](int Signal) {
    std::fprintf(stderr, "clinic_display: SIG%s: ending the session\n", sigabbrev_np(Signal));
    CancelServiceCalls();
    win::PostMessage(application, win::WM_ENDSESSION, 1, 0);
  });
}

void TDisplayStartup::RemoveHooks() {
  FSignals.reset();
  SetRpcBusyHook(nullptr);
  TfrmDM::SetLoadedHandler(nullptr);
  TfrmDM::SetCreateExceptionHandler(nullptr);
  FErrorBox->Uninstall();
}

void TDisplayStartup::BusyChanged(bool Busy) {
  // The rpc layer counts nested calls (a login inside a call): this hears only the first
  // start and the last end, so the cursor saved is the one before any call.
  ui::TScreen* screen = ui::Screen();
  if (screen == nullptr) return;
  if (Busy) {
    FSavedCursor = screen->Cursor();
    screen->SetCursor(ui::crHourGlass);
  } else {
    screen->SetCursor(FSavedCursor);
  }
}

void TDisplayStartup::Start() {
  if (FStarted) return;
  FStarted = true;
  InstallHooks();
  FErrorBox->SetPendingNote(FallBackFromUnwritableLogs());
  ui::TApplication* application = ui::Application();
  application->SetMainFormOnTaskBar(true);
  application->SetTitle(u"Расписание");

  // The viewer and the slide list read the timetable from the module, and the viewer may
  // show a slide while it is being made: the module is known to them before they exist.
  TfrmDM* module = nullptr;
  {
    rtl::TemporaryChange starting(FStarting, true);
    module = application->CreateForm<TfrmDM>();
  }
  SetTimetableModule(module);
  if (module != nullptr) FCreated.push_back(module);
  application->CreateForm(frmOptions);
  if (frmOptions != nullptr) FCreated.push_back(frmOptions);
  application->CreateForm(frmViewer);
  if (frmViewer != nullptr) FCreated.push_back(frmViewer);
  application->CreateForm(frmSlids);
  if (frmSlids != nullptr) FCreated.push_back(frmSlids);
  ShowCreateError();
}

void TDisplayStartup::ShowCreateError() {
  if (!FCreateError) return;
  const std::exception_ptr error = std::exchange(FCreateError, nullptr);
  // Behind the box the viewer stands on its monitor and its refresh timer runs: a reload
  // that succeeds shows the timetable and closes the box.
  try {
    std::rethrow_exception(error);
  } catch (const rtl::Exception&) {
    ui::Application()->HandleException(std::exchange(FCreateErrorSender, nullptr));
  }
}

void TDisplayStartup::Run() { ui::Application()->Run(); }

bool TDisplayStartup::StillOwned(rtl::TComponent* Instance) {
  ui::TApplication* application = ui::Application();
  if (application == nullptr) return false;
  for (rtl::Integer i = 0; i < application->ComponentCount(); ++i)
    if (application->Components(i) == Instance) return true;
  return false;
}

void TDisplayStartup::Shutdown() {
  if (FShutDown) return;
  FShutDown = true;
  // Newest first, while the libraries still stand: the viewer and then the options
  // window write the settings file as they go; the data module goes last.
  while (!FCreated.empty()) {
    rtl::TComponent* instance = FCreated.back();
    FCreated.pop_back();
    if (!StillOwned(instance)) continue;
    try {
      rtl::Free(instance);
    } catch (const std::exception&) {
      // Nothing is shown at exit; the next object still goes.
    }
  }
  SetTimetableModule(nullptr);
  // The settings store was made on first use; it goes before the libraries under it.
  rtl::Free(TParamsManager::GetInstance());
  RemoveHooks();
}

int TDisplayStartup::Execute() {
  Start();
  Run();
  Shutdown();
  return 0;
}

}  // namespace app
