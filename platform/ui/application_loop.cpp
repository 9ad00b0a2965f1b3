// TApplication's message loop: Run, HandleMessage, ProcessMessages, the per-message
// work before dispatch (deferred releases, hints, shortcuts, Alt+F4, dialog keys) and the
// idle work.

#include <algorithm>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope.h"
#include "platform/sys/thread.h"
#include "platform/ui/forms.h"
#include "platform/ui/hint_window.h"
#include "platform/ui/screen.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/position.h"
#include "platform/win/queue.h"
#include "platform/win/window.h"

namespace ui {

namespace {

// The control whose window is Wnd or holds it.
TWinControl* ControlOfWindow(HWND Wnd) {
  const HWND desktop = win::GetDesktopWindow();
  for (HWND h = Wnd; h != 0 && h != desktop; h = win::GetAncestor(h, win::GA_PARENT))
    if (TWinControl* control = FindControl(h)) return control;
  return nullptr;
}

}  // namespace

void TApplication::Run() {
  Handle();
  FRunning = true;
  rtl::ScopeExit restore([&] { FRunning = false; });
  if (FMainForm != nullptr) {
    if (FShowMainForm) {
      FMainForm->SetVisible(true);
      // Activation already there (the main form, or a window shown earlier) reaches
      // OnActivate through the loop, like any later one.
      win::PostMessage(Handle(), win::CM_ACTIVATE, 0, 0);
    }
    while (!FTerminated) {
      try {
        HandleMessage();
      } catch (const std::exception&) {
        HandleException(this);
      }
    }
  }
}

void TApplication::HandleMessage() {
  win::MSG msg;
  FNothingCanCome = false;
  if (ProcessMessage(msg)) {
    FIdleDone = false;
    return;
  }
  const bool done = Idle();
  FIdleDone = true;
  FNothingCanCome = done && !FTerminated && !win::WaitMessage();
}

void TApplication::ProcessMessages() {
  win::MSG msg;
  while (ProcessMessage(msg)) {
  }
}

bool TApplication::PumpStep() {
  // What the window system's drivers turn: one message, and the idle work once each
  // time the queue runs dry, as the loop does before it would wait.
  win::MSG msg;
  if (ProcessMessage(msg)) {
    FIdleDone = false;
    return true;
  }
  if (FIdleDone) return false;
  FIdleDone = true;
  Idle();
  if (!ProcessMessage(msg)) return false;
  FIdleDone = false;
  return true;
}

bool TApplication::ProcessMessage(win::MSG& Msg) {
  FreeDeferred();
  if (!win::PeekMessage(Msg, 0, 0, 0, win::PM_REMOVE)) return false;
  if (Msg.message == win::WM_QUIT) {
    FTerminated = true;
    return true;
  }
  try {
    bool handled = false;
    if (FOnMessage) FOnMessage(Msg, handled);
    // The hint logic sees every message, handled or not: moves start a hint's pause,
    // keys and clicks end it.
    HintMessage(Msg);
    if (handled) return true;
    // A form's release is done here, outside every handler of the form and its controls.
    if (Msg.message == win::CM_RELEASE && ReleaseForm(Msg.hwnd)) return true;
    if (IsShortCut(Msg)) return true;
    if (Msg.message == win::WM_SYSKEYDOWN && Msg.wParam == win::VK_F4) {
      const HWND root = win::GetAncestor(Msg.hwnd, win::GA_ROOT);
      if (dynamic_cast<TCustomForm*>(FindControl(root)) != nullptr) {
        win::SendMessage(root, win::WM_SYSCOMMAND, win::SC_CLOSE, 0);
        return true;
      }
    }
    // The focused control hears the key first: dialog keys it does not want go to its
    // form (Tab, arrows, the default and cancel buttons).
    if (IsKeyMsg(Msg)) return true;
    win::TranslateMessage(Msg);
    win::DispatchMessage(Msg);
  } catch (const std::exception&) {
    HandleException(this);
  }
  return true;
}

bool TApplication::IsShortCut(const win::MSG& Msg) {
  if (Msg.message != win::WM_KEYDOWN && Msg.message != win::WM_SYSKEYDOWN) return false;
  TMessage message{Msg.message, Msg.wParam, Msg.lParam, 0};
  TCustomForm* form = GetParentForm(ControlOfWindow(Msg.hwnd));
  if (form != nullptr && form->IsShortCut(message)) return true;
  bool handled = false;
  if (FOnShortCut) FOnShortCut(message, handled);
  if (handled) return true;
  // The main form's shortcuts work from every window, unless a modal form disabled it.
  return FMainForm != nullptr && FMainForm != form && FMainForm->Enabled() &&
         (!FMainForm->HandleAllocated() || win::IsWindowEnabled(FMainForm->Handle())) && FMainForm->IsShortCut(message);
}

void TApplication::Terminate() { FTerminated = true; }

bool TApplication::Idle() {
  bool done = true;
  try {
    // The mouse may have left for a window that is not ours: its hint goes.
    HintIdle();
    if (FOnIdle) FOnIdle(this, done);
    if (done) {
      // The action updates: every showing form, then whoever asked to hear idle time.
      if (Screen() != nullptr) {
        std::vector<TCustomForm*> forms;
        for (int i = 0; i < Screen()->CustomFormCount(); ++i) forms.push_back(Screen()->CustomForms(i));
        for (TCustomForm* form : forms) {
          // A handler may free forms: only those still listed are updated.
          bool listed = false;
          for (int i = 0; i < Screen()->CustomFormCount() && !listed; ++i) listed = Screen()->CustomForms(i) == form;
          if (listed && form->HandleAllocated() && win::IsWindowVisible(form->Handle()) &&
              win::IsWindowEnabled(form->Handle()))
            form->UpdateActions();
        }
      }
      // A snapshot, and each handler only while it is still registered: a handler may
      // remove others (their objects going away) while it runs.
      const std::vector<TNotifyEvent> handlers = FIdleHandlers;
      for (const TNotifyEvent& handler : handlers)
        if (std::find(FIdleHandlers.begin(), FIdleHandlers.end(), handler) != FIdleHandlers.end()) handler(this);
    }
  } catch (const std::exception&) {
    HandleException(this);
  }
  sys::CheckSynchronize(0);
  return done;
}

void TApplication::AddIdleHandler(const TNotifyEvent& Handler) {
  for (const TNotifyEvent& h : FIdleHandlers)
    if (h == Handler) return;
  FIdleHandlers.push_back(Handler);
}

void TApplication::RemoveIdleHandler(const TNotifyEvent& Handler) { std::erase(FIdleHandlers, Handler); }

}  // namespace ui
