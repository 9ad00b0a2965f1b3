// TButtonControl and TButton: the press (mouse with capture, or Space) that ends in
// BN_CLICKED, the focus a press takes, Enter and Esc through the form's dialog keys, the
// modal result a click hands to the form, and the classic push-button face.

#include "platform/gfx/frame_control.h"
#include "platform/gfx/text.h"
#include "platform/rtl/scope.h"
#include "platform/ui/actions.h"
#include "platform/ui/forms.h"
#include "platform/ui/std_internal.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"

namespace ui {

// --- TButtonControl.

TButtonControl::TButtonControl(rtl::TComponent* AOwner) : TCustomControl(AOwner) {}

void TButtonControl::Construct() {
  TCustomControl::Construct();
  // Clicks come from the press ending over the button (BN_CLICKED), not from the
  // framework's click events; a second press of a double click is just a press.
  FControlStyle = TControlStyle{csSetCaption, csCaptureMouse, csOpaque};
}

void TButtonControl::WndProc(TMessage& Message) {
  switch (Message.Msg) {
    case win::WM_LBUTTONDOWN:
    case win::WM_LBUTTONDBLCLK:
      // A press takes the focus first; when the control that has it does not let it go
      // (its exit handler refused), the press does nothing.
      if (!Focused() && CanFocus()) {
        FClicksDisabled = true;
        win::SetFocus(Handle());
        FClicksDisabled = false;
        if (!Focused()) return;
      }
      break;
    case win::CN_COMMAND:
      if (FClicksDisabled) return;
      break;
    default:
      break;
  }
  TCustomControl::WndProc(Message);
}

void TButtonControl::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case win::CN_COMMAND:
      if (win::HIWORD(Message.WParam) == win::BN_CLICKED) ButtonClicked();
      return;
    case win::BM_CLICK:
      NotifyClicked();
      return;
    case win::WM_CANCELMODE:
    case win::WM_KILLFOCUS:
      EndPress();
      TCustomControl::Dispatch(Message);
      return;
    case win::CM_ENABLEDCHANGED:
      EndPress();
      TCustomControl::Dispatch(Message);
      return;
    default:
      TCustomControl::Dispatch(Message);
      return;
  }
}

void TButtonControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  TCustomControl::MouseDown(Button, Shift, X, Y);
  if (Button != mbLeft) return;
  FMouseTracking = true;
  SetPressed(true);
}

void TButtonControl::MouseMove(TShiftState Shift, int X, int Y) {
  TCustomControl::MouseMove(Shift, X, Y);
  if (FMouseTracking) SetPressed(gfx::PtInRect(ClientRect(), TPoint{X, Y}));
}

void TButtonControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft && FMouseTracking) {
    FMouseTracking = false;
    const bool clicked = FPressed && gfx::PtInRect(ClientRect(), TPoint{X, Y});
    SetPressed(false);
    // The button lets the mouse go before its click, which may open a modal window.
    SetMouseCapture(false);
    if (clicked) NotifyClicked();
  }
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TButtonControl::KeyDown(Word& Key, TShiftState Shift) {
  TCustomControl::KeyDown(Key, Shift);
  if (Key == win::VK_SPACE && Shift.Empty() && !FSpaceDown) {
    FSpaceDown = true;
    SetPressed(true);
  }
}

void TButtonControl::KeyUp(Word& Key, TShiftState Shift) {
  TCustomControl::KeyUp(Key, Shift);
  if (Key == win::VK_SPACE && FSpaceDown) {
    FSpaceDown = false;
    const bool Clicked = FPressed;
    SetPressed(false);
    if (Clicked) NotifyClicked();
  }
}

void TButtonControl::SetPressed(bool Value) {
  if (FPressed == Value) return;
  FPressed = Value;
  Invalidate();
}

void TButtonControl::EndPress() {
  FMouseTracking = false;
  FSpaceDown = false;
  SetPressed(false);
}

void TButtonControl::NotifyClicked() {
  const WPARAM Command = win::MAKEWPARAM(0, win::BN_CLICKED);
  if (HandleAllocated())
    Perform(win::CN_COMMAND, Command, static_cast<LPARAM>(Handle()));
  else
    Perform(win::CN_COMMAND, Command, 0);
}

void TButtonControl::ButtonClicked() {}

void TButtonControl::CMDialogCharClicks(TMessage& Message) {
  if (detail::IsAccel(Message.WParam, Caption()) && CanFocus()) {
    SetFocus();
    if (Focused()) ButtonClicked();
    Message.Result = 1;
    return;
  }
  TButtonControl::Dispatch(Message);
}

bool TButtonControl::GetChecked() { return false; }

void TButtonControl::SetChecked(bool Value) { (void)Value; }

void TButtonControl::SetWordWrap(bool Value) {
  if (FWordWrap == Value) return;
  FWordWrap = Value;
  Invalidate();
}

unsigned TButtonControl::TextFlags(unsigned Flags) const {
  if (UseRightToLeftReading()) Flags |= gfx::DT_RTLREADING;
  return Flags;
}

void TButtonControl::ActionChange(TObject* Sender, bool CheckDefaults) {
  TCustomControl::ActionChange(Sender, CheckDefaults);
  auto* Action = dynamic_cast<TCustomAction*>(Sender);
  if (Action == nullptr) return;
  ApplyActionToControl(this, Action, CheckDefaults);
  if (!CheckDefaults || !GetChecked()) {
    // The action's state is no click of the user's.
    const bool Saved = FClicksDisabled;
    FClicksDisabled = true;
    rtl::ScopeExit restore([&] { FClicksDisabled = Saved; });
    SetChecked(Action->Checked());
  }
}

// --- TButton.

TButton::TButton(rtl::TComponent* AOwner) : TButtonControl(AOwner) {}

void TButton::Construct() {
  TButtonControl::Construct();
  SetBounds(FLeft, FTop, 75, 25);
  SetTabStop(true);
}

void TButton::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case win::CM_DIALOGKEY:
      CMDialogKey(Message);
      return;
    case win::CM_DIALOGCHAR:
      CMDialogChar(Message);
      return;
    case win::CM_FOCUSCHANGED:
      CMFocusChanged(Message);
      return;
    default:
      TButtonControl::Dispatch(Message);
      return;
  }
}

void TButton::Click() {
  if (TCustomForm* Form = GetParentForm(this); Form != nullptr) Form->SetModalResult(FModalResult);
  TButtonControl::Click();
}

void TButton::ButtonClicked() { Click(); }

LRESULT TButton::WantedKeys() {
  return win::DLGC_BUTTON | (FActive ? win::DLGC_DEFPUSHBUTTON : win::DLGC_UNDEFPUSHBUTTON);
}

void TButton::SetDefault(bool Value) {
  FDefault = Value;
  // The focused button answers Enter; otherwise the default one does.
  TCustomForm* Form = GetParentForm(this);
  auto* FocusedButton = Form != nullptr ? dynamic_cast<TButton*>(Form->ActiveControl()) : nullptr;
  FActive = FocusedButton != nullptr ? FocusedButton == this : FDefault;
  Invalidate();
}

void TButton::CMDialogKey(TMessage& Message) {
  const bool Wanted = (Message.WParam == win::VK_RETURN && FActive) || (Message.WParam == win::VK_ESCAPE && FCancel);
  if (Wanted && KeyDataToShiftState(Message.LParam).Empty() && CanFocus()) {
    Click();
    Message.Result = 1;
    return;
  }
  TButtonControl::Dispatch(Message);
}

void TButton::CMDialogChar(TMessage& Message) {
  if (detail::IsAccel(Message.WParam, Caption()) && CanFocus()) {
    Click();
    Message.Result = 1;
    return;
  }
  TButtonControl::Dispatch(Message);
}

void TButton::CMFocusChanged(TMessage& Message) {
  auto* Focus = reinterpret_cast<TWinControl*>(Message.LParam);
  auto* FocusedButton = dynamic_cast<TButton*>(Focus);
  const bool Active = FocusedButton != nullptr ? FocusedButton == this : FDefault;
  if (Active != FActive) {
    FActive = Active;
    Invalidate();
  }
  TButtonControl::Dispatch(Message);
}

void TButton::Paint() { DrawFace(Pressed(), FActive); }

TRect TButton::DrawFace(bool IsPressed, bool IsDefault) {
  gfx::TCanvas* C = Canvas();
  TRect R = ClientRect();
  if (IsDefault) {
    // The default button wears a dark frame around its face.
    C->Brush()->SetStyle(gfx::bsSolid);
    C->Brush()->SetColor(gfx::clWindowFrame);
    C->FrameRect(R);
    gfx::InflateRect(R, -1, -1);
  }
  unsigned State = gfx::DFCS_BUTTONPUSH | gfx::DFCS_ADJUSTRECT;
  if (IsPressed) State |= gfx::DFCS_PUSHED;
  if (!Enabled()) State |= gfx::DFCS_INACTIVE;
  gfx::DrawFrameControl(C->Handle(), R, gfx::DFC_BUTTON, State);
  DrawContent(R, IsPressed);
  if (Focused()) {
    TRect Focus = R;
    gfx::InflateRect(Focus, -1, -1);
    C->Brush()->SetStyle(gfx::bsSolid);
    C->Brush()->SetColor(gfx::clBtnFace);
    C->Font()->SetColor(gfx::clBtnText);
    C->DrawFocusRect(Focus);
  }
  return R;
}

void TButton::DrawContent(const TRect& Content, bool IsPressed) {
  gfx::TCanvas* C = Canvas();
  C->SetFont(Font());
  C->Brush()->SetStyle(gfx::bsClear);
  TRect R = Content;
  if (IsPressed) gfx::OffsetRect(R, 1, 1);
  unsigned Flags = gfx::DT_CENTER;
  if (WordWrap()) {
    // Wrapped lines are centred as a block.
    TRect Calc = R;
    detail::CanvasDrawText(C, Caption(), Calc, TextFlags(Flags | gfx::DT_WORDBREAK | gfx::DT_CALCRECT));
    gfx::OffsetRect(R, 0, (R.Height() - Calc.Height()) / 2);
    Flags |= gfx::DT_WORDBREAK;
  } else {
    Flags |= gfx::DT_VCENTER | gfx::DT_SINGLELINE;
  }
  if (Enabled())
    detail::CanvasDrawText(C, Caption(), R, TextFlags(Flags));
  else
    detail::DrawDisabledText(C, Caption(), R, TextFlags(Flags));
}

}  // namespace ui
