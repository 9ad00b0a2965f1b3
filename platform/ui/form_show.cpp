// TCustomForm: showing and hiding (OnShow, OnHide, position and window state applied on
// showing), closing with its close actions, the deferred release and the modal loop.

#include <algorithm>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope.h"
#include "platform/ui/forms.h"
#include "platform/ui/screen.h"
#include "platform/win/input.h"
#include "platform/win/position.h"
#include "platform/win/queue.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"

namespace ui {

namespace {

bool Recreating(const TWinControl* Control, bool Flag) {
  return Flag || Control->ControlState().Contains(csRecreating);
}

}  // namespace

void TCustomForm::VisibleChanged(TMessage& Message) {
  // While the form is built its visibility is only noted; AfterConstruction shows it.
  if (FFormState.Contains(fsCreating)) return;
  TCustomControl::Dispatch(Message);
}

void TCustomForm::ShowingChanged(TMessage& Message) {
  (void)Message;
  if (FFormState.Contains(fsShowing)) throw rtl::EInvalidOperation(u"Cannot change Visible in OnShow or OnHide");
  FFormState.Include(fsShowing);
  rtl::ScopeExit restore([&] { FFormState.Exclude(fsShowing); });
  // A window made again keeps showing as it did: that is no new showing.
  const bool recreating = Recreating(this, FRecreating);
  if (Showing()) {
    if (!recreating) DoShow();
    ApplyPosition();
    int command = win::SW_SHOWNORMAL;
    if (FWindowState == wsMinimized) command = win::SW_SHOWMINIMIZED;
    if (FWindowState == wsMaximized) command = win::SW_SHOWMAXIMIZED;
    win::ShowWindow(Handle(), command);
  } else {
    if (!recreating) DoHide();
    if (HandleAllocated()) win::ShowWindow(FHandle, win::SW_HIDE);
    // What the active control has open (a drop-down of its own form, a drag) would be
    // left over nothing: it is cancelled as a press elsewhere would cancel it.
    if (!recreating && FActiveControl != nullptr) FActiveControl->Perform(win::CM_CANCELMODE, 0, 0);
  }
}

void TCustomForm::DoShow() {
  if (!FOnShow) return;
  // An error in OnShow is shown and the form shows all the same.
  try {
    FOnShow(this);
  } catch (const std::exception&) {
    if (Application() == nullptr) throw;
    Application()->HandleException(this);
  }
}

void TCustomForm::DoHide() {
  if (!FOnHide) return;
  try {
    FOnHide(this);
  } catch (const std::exception&) {
    if (Application() == nullptr) throw;
    Application()->HandleException(this);
  }
}

void TCustomForm::ApplyPosition() {
  if (Screen() == nullptr || FParent != nullptr) return;
  TRect area{};
  switch (FPosition) {
    case poScreenCenter: {
      // The monitor of the form the user works in, else the primary one.
      TCustomForm* active = Screen()->ActiveCustomForm();
      TMonitor* monitor = active != nullptr && active != this && active->HandleAllocated()
                              ? Screen()->MonitorFromWindow(active->FHandle)
                              : Screen()->PrimaryMonitor();
      if (monitor == nullptr) return;
      area = monitor->BoundsRect();
      break;
    }
    case poDesktopCenter:
      area = Screen()->DesktopRect();
      break;
    case poMainFormCenter:
    case poOwnerFormCenter: {
      TCustomForm* center = nullptr;
      if (FPosition == poOwnerFormCenter) center = dynamic_cast<TCustomForm*>(Owner());
      if (center == nullptr && Application() != nullptr) center = Application()->MainForm();
      if (center != nullptr && center != this && center->Visible()) {
        area = center->BoundsRect();
      } else {
        TMonitor* primary = Screen()->PrimaryMonitor();
        if (primary == nullptr) return;
        area = primary->BoundsRect();
      }
      break;
    }
    default:
      return;
  }
  int x = area.Left + (area.Width() - Width()) / 2;
  int y = area.Top + (area.Height() - Height()) / 2;
  // The caption stays reachable: never above or left of the desktop.
  const TRect desktop = Screen()->DesktopRect();
  x = std::max(x, desktop.Left);
  y = std::max(y, desktop.Top);
  SetBounds(x, y, Width(), Height());
}

void TCustomForm::Show() {
  SetVisible(true);
  BringToFront();
  // A form already on screen is brought forward as the window the user works in.
  if (HandleAllocated() && win::IsWindowVisible(FHandle) && win::IsWindowEnabled(FHandle) &&
      win::GetActiveWindow() != FHandle)
    win::SetActiveWindow(FHandle);
}

void TCustomForm::Hide() { SetVisible(false); }

bool TCustomForm::CloseQuery() {
  bool canClose = true;
  if (FOnCloseQuery) FOnCloseQuery(this, canClose);
  return canClose;
}

void TCustomForm::DoClose(TCloseAction& Action) {
  if (FOnClose) FOnClose(this, Action);
}

void TCustomForm::Close() {
  if (FFormState.Contains(fsModal)) {
    FModalResult = mrCancel;
    return;
  }
  // The close handlers may move the focus or the activation, which asks the form to close
  // again: that is the close already running, and its handlers must not run twice.
  if (FCloseRunning) return;
  rtl::TemporaryChange running(FCloseRunning, true);
  if (!CloseQuery()) return;
  TCloseAction action = caHide;
  DoClose(action);
  if (action == caNone) return;
  if (Application() != nullptr && Application()->MainForm() == this) {
    Application()->Terminate();
    return;
  }
  switch (action) {
    case caHide:
      Hide();
      break;
    case caMinimize:
      SetWindowState(wsMinimized);
      break;
    default:
      Release();
      break;
  }
}

void TCustomForm::Release() {
  // Never freed inside a handler: the loop frees it when it takes this message.
  win::PostMessage(Handle(), win::CM_RELEASE, 0, 0);
}

void TCustomForm::CloseModal() {
  try {
    TCloseAction action = caNone;
    if (CloseQuery()) {
      action = caHide;
      DoClose(action);
    }
    if (action == caNone) FModalResult = mrNone;
    if (action == caFree) Release();
  } catch (const std::exception&) {
    FModalResult = mrNone;
    if (Application() == nullptr) throw;
    Application()->HandleException(this);
  }
}

TModalResult TCustomForm::ShowModal() {
  if (Visible() || !Enabled() || FFormState.Contains(fsModal) || FFormStyle == fsMDIChild)
    throw rtl::EInvalidOperation(u"Cannot make a visible window modal");
  TApplication* app = Application();
  if (app == nullptr) throw rtl::EInvalidOperation(u"Cannot show a modal window without an application");
  if (win::GetCapture() != 0) win::SendMessage(win::GetCapture(), win::WM_CANCELMODE, 0, 0);
  win::ReleaseCapture();

  const HWND self = Handle();
  HWND activeWindow = win::GetActiveWindow();
  // Every other window the user could reach is disabled while the form is up.
  std::vector<HWND> disabled;
  win::EnumWindows([&](HWND Wnd) {
    if (Wnd != self && win::IsWindowVisible(Wnd) && win::IsWindowEnabled(Wnd)) disabled.push_back(Wnd);
    return true;
  });
  for (HWND wnd : disabled) win::EnableWindow(wnd, false);

  TCustomForm* savedFocusedForm = Screen() != nullptr ? Screen()->FocusedForm() : nullptr;
  const TCursor savedCursor = Screen() != nullptr ? Screen()->Cursor() : crDefault;
  if (Screen() != nullptr) {
    if (savedCursor != crDefault) Screen()->SetCursor(crDefault);
    // The form announces its own activation below.
    Screen()->SetFocusedFormOnly(this);
  }
  FFormState.Include(fsModal);
  app->ModalStarted();

  auto finish = [&]() {
    for (HWND wnd : disabled)
      if (win::IsWindow(wnd)) win::EnableWindow(wnd, true);
    if (Screen() != nullptr) {
      Screen()->SetFocusedFormOnly(savedFocusedForm);
      if (savedCursor != crDefault) Screen()->SetCursor(savedCursor);
    }
    app->ModalFinished();
    FFormState.Exclude(fsModal);
  };

  TModalResult result = mrNone;
  {
    rtl::ScopeExit finishing([&] { finish(); });
    Show();
    rtl::ScopeExit hiding([&] { Hide(); });
    Perform(win::CM_ACTIVATE, 0, 0);
    FModalResult = mrNone;
    do {
      app->HandleMessage();
      if (app->NothingCanCome() && FModalResult == mrNone)
        throw ENoModalAnswer(u"The modal window \"" + Caption() +
                             u"\" waits for an answer that cannot come: nothing is shown and no input is left");
      if (app->Terminated())
        FModalResult = mrCancel;
      else if (FModalResult != mrNone)
        CloseModal();
      else if (!Visible())
        FModalResult = mrCancel;
    } while (FModalResult == mrNone);
    result = FModalResult;
    Perform(win::CM_DEACTIVATE, 0, 0);
    if (win::GetActiveWindow() != self) activeWindow = 0;
  }
  if (activeWindow != 0 && win::IsWindow(activeWindow)) win::SetActiveWindow(activeWindow);
  return result;
}

}  // namespace ui
