// TApplication: its hidden window and the hooks it installs in the window system, the
// title, the main form, errors and message boxes, activation, minimising and restoring.

#include <exception>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/utf.h"
#include "platform/sys/process.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/ui/hint_window.h"
#include "platform/ui/screen.h"
#include "platform/win/input.h"
#include "platform/win/position.h"
#include "platform/win/queue.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"

namespace ui {

namespace {

constexpr char16_t kApplicationClass[] = u"TApplication";

TApplication* GApplication = nullptr;

}  // namespace

TApplication* Application() { return GApplication; }

TApplication::TApplication(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {
  if (GApplication == nullptr) GApplication = this;
}

void TApplication::Destroy() {
  // The forms go first, while the hidden window and the hooks still serve them.
  try {
    DestroyComponents();
  } catch (const std::exception&) {
  }
  FMainForm = nullptr;
  try {
    ReleaseHints();
  } catch (const std::exception&) {
  }
  try {
    if (win::WindowSystemInstalled() && OwnWindow(FHandle)) {
      RemoveHooks();
      win::DestroyWindow(FHandle);
    }
  } catch (const std::exception&) {
  }
  FHandle = 0;
  if (FObjectInstance != nullptr) win::FreeObjectInstance(FObjectInstance);
  FObjectInstance = nullptr;
  if (GApplication == this) GApplication = nullptr;
  rtl::TComponent::Destroy();
}

// --- The hidden window.

bool TApplication::OwnWindow(HWND Wnd) const {
  // A handle from a window system that is gone may name another window of the one
  // installed now: the window is ours only when it says so.
  return Wnd != 0 && win::IsWindow(Wnd) &&
         win::GetWindowLongPtr(Wnd, win::GWLP_USERDATA) == reinterpret_cast<win::LONG_PTR>(this) &&
         win::GetClassName(Wnd) == kApplicationClass;
}

bool TApplication::HandleAllocated() const { return win::WindowSystemInstalled() && OwnWindow(FHandle); }

HWND TApplication::Handle() {
  if (!win::WindowSystemInstalled()) return 0;
  if (OwnWindow(FHandle)) return FHandle;

  // A window system installed since the last window was made: a new run of the program
  // as far as the loop and activation go.
  FHandle = 0;
  FTerminated = false;
  FRunning = false;
  FActive = false;
  FIdleDone = false;
  FModalLevel = 0;
  FDeferredReleases.clear();
  if (FObjectInstance != nullptr) win::FreeObjectInstance(FObjectInstance);
  FObjectInstance = nullptr;

  win::WNDCLASS cls;
  if (!win::GetClassInfo(0, kApplicationClass, cls)) {
    cls = win::WNDCLASS{};
    cls.lpszClassName = kApplicationClass;
    win::RegisterClass(cls);
  }
  const HWND wnd = win::CreateWindowEx(
      win::WS_EX_TOOLWINDOW, kApplicationClass, Title(),
      win::WS_POPUP | win::WS_CAPTION | win::WS_CLIPSIBLINGS | win::WS_SYSMENU | win::WS_MINIMIZEBOX, 0, 0, 0, 0, 0);
  if (wnd == 0) throw rtl::EOutOfResources(u"Cannot create the application window");
  FObjectInstance = win::MakeObjectInstance([this](TMessage& Message) { WndProc(Message); });
  win::SetWindowLongPtr(wnd, win::GWLP_USERDATA, reinterpret_cast<win::LONG_PTR>(this));
  win::SetWindowLongPtr(wnd, win::GWLP_WNDPROC, reinterpret_cast<win::LONG_PTR>(FObjectInstance));
  FHandle = wnd;
  InstallHooks();
  return FHandle;
}

void TApplication::InstallHooks() {
  // The drivers pump through the framework; what escapes utility windows' methods is
  // shown like any handler's error; boxes the back end cannot show get our own form.
  FSavedPump = win::SetMessagePump([this] { return PumpStep(); });
  FSavedExceptionHandler = win::SetWindowExceptionHandler([this] { HandleException(nullptr); });
  // A provider the program set before its first form keeps answering: ours only stands in
  // where there is none.
  FSavedDialogProvider = win::SetDialogProvider(&ShowDialogForm);
  if (FSavedDialogProvider) win::SetDialogProvider(FSavedDialogProvider);
}

void TApplication::RemoveHooks() {
  win::SetMessagePump(std::move(FSavedPump));
  win::SetWindowExceptionHandler(std::move(FSavedExceptionHandler));
  win::SetDialogProvider(std::move(FSavedDialogProvider));
}

void TApplication::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case win::WM_ACTIVATEAPP:
      // The application's activation reaches its handlers through the loop.
      win::PostMessage(FHandle, win::CM_ACTIVATE, 0, 0);
      Message.Result = 0;
      return;
    case win::CM_ACTIVATE:
      DoActivate(win::GetActiveWindow() != 0);
      return;
    case win::WM_THEMECHANGED:
      NotifyStyleChanged();
      return;
    case win::WM_CLOSE:
      if (FMainForm != nullptr) FMainForm->Close();
      return;
    case win::WM_SYSCOMMAND:
      switch (Message.WParam & 0xFFF0) {
        case win::SC_MINIMIZE:
          Minimize();
          return;
        case win::SC_RESTORE:
          Restore();
          return;
        case win::SC_CLOSE:
          if (FMainForm != nullptr) FMainForm->Close();
          return;
        default:
          break;
      }
      break;
    case win::WM_QUERYENDSESSION:
      Message.Result = 1;
      return;
    case win::WM_ENDSESSION:
      // The session ends: the program closes as it does on exit, without asking, and its
      // exit writes what it keeps.
      if (Message.WParam != 0) Terminate();
      Message.Result = 0;
      return;
    default:
      break;
  }
  Message.Result = win::DefWindowProc(FHandle, Message.Msg, Message.WParam, Message.LParam);
}

void TApplication::NotifyStyleChanged() {
  if (Screen() == nullptr) return;
  // Each form passes the news on to its controls.
  for (int i = 0; i < Screen()->CustomFormCount(); ++i) Screen()->CustomForms(i)->Perform(win::CM_STYLECHANGED, 0, 0);
}

// --- Title.

String TApplication::Title() const {
  if (FTitleSet) return FTitle;
  return rtl::ChangeFileExt(rtl::ExtractFileName(sys::GetExecutablePath()), u"");
}

void TApplication::SetTitle(const String& Value) {
  FTitle = Value;
  FTitleSet = true;
  if (HandleAllocated()) win::SetWindowText(FHandle, Value);
}

// --- Forms.

void TApplication::FormCreated(rtl::TComponent* Instance) {
  if (FMainForm != nullptr) return;
  if (auto* form = dynamic_cast<TCustomForm*>(Instance)) FMainForm = form;
}

void TApplication::FormDestroyed(TCustomForm* Form) {
  if (FMainForm == Form) FMainForm = nullptr;
}

void TApplication::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
  rtl::TComponent::Notification(AComponent, Operation);
  if (Operation == rtl::opRemove && AComponent == FMainForm) FMainForm = nullptr;
}

// --- Errors.

void TApplication::HandleException(TObject* Sender) {
  std::exception_ptr current = std::current_exception();
  if (!current) return;
  auto* form = dynamic_cast<TCustomForm*>(Sender);
  const bool wasHandling = form != nullptr && form->HandlingException();
  if (form != nullptr) form->SetHandlingException(true);
  const rtl::ScopeExit restore([form, wasHandling] {
    if (form != nullptr) form->SetHandlingException(wasHandling);
  });
  try {
    std::rethrow_exception(current);
  } catch (const rtl::EAbort&) {
    return;
  } catch (const rtl::Exception& E) {
    if (FOnException)
      FOnException(Sender, E);
    else
      ShowException(E);
  } catch (const std::exception& E) {
    const rtl::Exception wrapped(rtl::Utf8ToString(E.what()));
    if (FOnException)
      FOnException(Sender, wrapped);
    else
      ShowException(wrapped);
  }
}

void TApplication::ShowException(const rtl::Exception& E) {
  String text = E.Message();
  // A sentence ends with a full stop, as the classic box writes it.
  if (!text.empty() && text.back() > u'.') text += u'.';
  MessageBox(text, Title(), win::MB_OK | win::MB_ICONSTOP);
}

int TApplication::MessageBox(const String& Text, const String& Caption, UINT Flags) {
  const HWND owner = win::WindowSystemInstalled() ? win::GetActiveWindow() : 0;
  if (win::WindowSystemInstalled()) Handle();
  return ShowMessageBox(owner, Text, Caption.empty() ? Title() : Caption, Flags);
}

// --- Activation and the application's windows.

void TApplication::DoActivate(bool Value) {
  if (Value) {
    // Windows shown while the program starts do not activate it: the first activation
    // is the main form's, once Run has shown it.
    if (!FRunning || FActive) return;
    FActive = true;
    if (FOnActivate) FOnActivate(this);
  } else {
    if (!FActive) return;
    FActive = false;
    if (FOnDeactivate) FOnDeactivate(this);
  }
}

void TApplication::BringToFront() {
  if (Screen() == nullptr || !win::WindowSystemInstalled()) return;
  // The form the user worked in last, if it can be reached; else the main form.
  for (int i = 0; i < Screen()->CustomFormCount(); ++i) {
    TCustomForm* form = Screen()->CustomForms(i);
    if (!form->HandleAllocated()) continue;
    const HWND wnd = form->Handle();
    if (win::IsWindowVisible(wnd) && win::IsWindowEnabled(wnd)) {
      win::SetForegroundWindow(wnd);
      return;
    }
  }
  if (FMainForm != nullptr && FMainForm->HandleAllocated() && win::IsWindowVisible(FMainForm->Handle()))
    win::SetForegroundWindow(FMainForm->Handle());
}

void TApplication::Minimize() {
  if (FMainForm != nullptr && FMainForm->HandleAllocated()) {
    const HWND wnd = FMainForm->Handle();
    if (win::IsIconic(wnd)) return;
    if (win::IsWindowVisible(wnd)) win::ShowWindow(wnd, win::SW_MINIMIZE);
  }
  if (FOnMinimize) FOnMinimize(this);
}

void TApplication::Restore() {
  if (FMainForm == nullptr || !FMainForm->HandleAllocated()) return;
  const HWND wnd = FMainForm->Handle();
  if (!win::IsIconic(wnd)) return;
  win::ShowWindow(wnd, win::SW_RESTORE);
  if (FOnRestore) FOnRestore(this);
}

// --- Deferred releases.

void TApplication::DeferRelease(HWND FormHandle) {
  for (HWND wnd : FDeferredReleases)
    if (wnd == FormHandle) return;
  FDeferredReleases.push_back(FormHandle);
}

bool TApplication::ReleaseForm(HWND FormHandle) {
  if (!win::IsWindow(FormHandle)) return false;
  auto* form = dynamic_cast<TCustomForm*>(FindControl(FormHandle));
  if (form == nullptr) return false;
  rtl::Free(form);
  return true;
}

void TApplication::FreeDeferred() {
  if (FDeferredReleases.empty()) return;
  const std::vector<HWND> pending = std::move(FDeferredReleases);
  FDeferredReleases.clear();
  for (HWND wnd : pending) ReleaseForm(wnd);
}

}  // namespace ui
