#include "components/tools/windows/popup_inactive_form.h"

#include "platform/gfx/dc.h"
#include "platform/sys/process.h"
#include "platform/win/messages.h"
#include "platform/win/position.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"

namespace vd {

void TPopupInactiveFormVd::Construct() {
  ui::TForm::Construct();
  SetBorderStyle(ui::bsNone);
  SetPosition(ui::poDesigned);
  SetFormStyle(ui::fsStayOnTop);
  SetDropShadow(true);
}

ui::TRect TPopupInactiveFormVd::GetClientRect() {
  ui::TRect r = ui::TForm::GetClientRect();
  const int border = BorderWidth();
  gfx::InflateRect(r, -border, -border);
  return r;
}

void TPopupInactiveFormVd::CreateParams(ui::TCreateParams& Params) {
  ui::TForm::CreateParams(Params);
  Params.WindowClass.style |= win::CS_HREDRAW | win::CS_VREDRAW;
  // The form never takes the activation (it refuses the mouse's); saying so in its style lets
  // a desktop show it as a popup beside the window it serves, not as a window of its own.
  Params.ExStyle |= win::WS_EX_NOACTIVATE;
  if (FDropShadow && sys::CheckWin32Version(5, 1)) Params.WindowClass.style |= win::CS_DROPSHADOW;
}

void TPopupInactiveFormVd::Show() {
  win::SetWindowPos(Handle(), 0, Left(), Top(), Width(), Height(),
                    win::SWP_SHOWWINDOW | win::SWP_NOACTIVATE | win::SWP_NOSIZE);
  ui::TForm::SetVisible(true);
}

void TPopupInactiveFormVd::SetVisible(bool Value) {
  if (Value == Visible()) return;
  if (Value)
    Show();
  else
    Hide();
}

void TPopupInactiveFormVd::SetMasterActionsControl(ui::TWinControl* Value) {
  if (FMasterActionsControl == Value) return;
  FMasterActionsControl = Value;
  if (Value != nullptr) Value->FreeNotification(this);
}

void TPopupInactiveFormVd::SetMasterFocusControl(ui::TWinControl* Value) {
  if (FMasterFocusControl == Value) return;
  FMasterFocusControl = Value;
  if (Value != nullptr) Value->FreeNotification(this);
}

void TPopupInactiveFormVd::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
  ui::TForm::Notification(AComponent, Operation);
  if (Operation != rtl::opRemove) return;
  if (AComponent == FMasterActionsControl) FMasterActionsControl = nullptr;
  if (AComponent == FMasterFocusControl) FMasterFocusControl = nullptr;
}

void TPopupInactiveFormVd::WndProc(ui::TMessage& Message) {
  // The keys belong to the control the popup serves: it acts on them first.
  if ((Message.Msg == win::WM_KEYDOWN || Message.Msg == win::WM_SYSKEYDOWN) && FMasterActionsControl != nullptr)
    win::SendMessage(FMasterActionsControl->Handle(), Message.Msg, Message.WParam, Message.LParam);
  ui::TForm::WndProc(Message);
}

void TPopupInactiveFormVd::Dispatch(ui::TMessage& Message) {
  switch (Message.Msg) {
    case win::WM_MOUSEACTIVATE:
      Message.Result = win::MA_NOACTIVATE;
      return;
    case win::CM_SHOWINGCHANGED:
      CMShowingChanged(Message);
      return;
    default:
      ui::TForm::Dispatch(Message);
      return;
  }
}

// Show has put the window up without activation; the form's own showing would activate a
// window that is already visible.
void TPopupInactiveFormVd::CMShowingChanged(ui::TMessage& Message) {
  ShowingChanging();
  if (Showing() && HandleAllocated() && win::IsWindowVisible(Handle())) {
    DoShow();
    return;
  }
  ui::TForm::Dispatch(Message);
}

void TPopupInactiveFormVd::ShowingChanging() {}

void TPopupInactiveFormVd::Paint() {
  ui::TForm::Paint();
  if (BorderWidth() != 2) return;
  ui::TRect r;
  win::GetClientRect(Handle(), r);
  gfx::DrawEdge(Canvas()->Handle(), r, gfx::BDR_RAISEDOUTER, gfx::BF_RECT);
  gfx::InflateRect(r, -1, -1);
  gfx::DrawEdge(Canvas()->Handle(), r, gfx::BDR_RAISEDINNER, gfx::BF_RECT);
}

}  // namespace vd
