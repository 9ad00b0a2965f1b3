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
        {
          rtl::TemporaryChange<bool> noClicks(FClicksDisabled, true);
          win::SetFocus(Handle());
        }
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
    case win::BM_CLICK: return NotifyClicked();
    case win::WM_CANCELMODE:
    case win::CM_ENABLEDCHANGED:
      EndPress();
      TCustomControl::Dispatch(Message);
      return;
    default: return TCustomControl::Dispatch(Message);
  }
}

void TButtonControl::WindowFocusChanged(bool Focused, win::HWND OtherWindow) {
  // A press held by the mouse or the space bar ends with the focus.
  if (!Focused) EndPress();
  TCustomControl::WindowFocusChanged(Focused, OtherWindow);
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
    const bool clicked = FPressed;
    SetPressed(false);
    if (clicked) NotifyClicked();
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
  const WPARAM command = win::MAKEWPARAM(0, win::BN_CLICKED);
  if (HandleAllocated())
    Perform(win::CN_COMMAND, command, static_cast<LPARAM>(Handle()));
  else
    Perform(win::CN_COMMAND, command, 0);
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
  auto* action = dynamic_cast<TCustomAction*>(Sender);
  if (action == nullptr) return;
  ApplyActionToControl(this, action, CheckDefaults);
  if (!CheckDefaults || !GetChecked()) {
    // The action's state is no click of the user's.
    const bool saved = FClicksDisabled;
    FClicksDisabled = true;
    rtl::ScopeExit restore([&] { FClicksDisabled = saved; });
    SetChecked(action->Checked());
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
    case win::CM_DIALOGKEY: return CMDialogKey(Message);
    case win::CM_DIALOGCHAR: return CMDialogChar(Message);
    case win::CM_FOCUSCHANGED: return CMFocusChanged(Message);
    default: return TButtonControl::Dispatch(Message);
  }
}

void TButton::Click() {
  if (TCustomForm* form = GetParentForm(this); form != nullptr) form->SetModalResult(FModalResult);
  TButtonControl::Click();
}

void TButton::ButtonClicked() { Click(); }

LRESULT TButton::WantedKeys() {
  return win::DLGC_BUTTON | (FActive ? win::DLGC_DEFPUSHBUTTON : win::DLGC_UNDEFPUSHBUTTON);
}

void TButton::SetDefault(bool Value) {
  FDefault = Value;
  // The focused button answers Enter; otherwise the default one does.
  TCustomForm* form = GetParentForm(this);
  auto* focusedButton = form != nullptr ? dynamic_cast<TButton*>(form->ActiveControl()) : nullptr;
  FActive = focusedButton != nullptr ? focusedButton == this : FDefault;
  Invalidate();
}

void TButton::CMDialogKey(TMessage& Message) {
  const bool wanted = (Message.WParam == win::VK_RETURN && FActive) || (Message.WParam == win::VK_ESCAPE && FCancel);
  if (wanted && KeyDataToShiftState(Message.LParam).Empty() && CanFocus()) {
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
  auto* focus = reinterpret_cast<TWinControl*>(Message.LParam);
  auto* focusedButton = dynamic_cast<TButton*>(focus);
  const bool active = focusedButton != nullptr ? focusedButton == this : FDefault;
  if (active != FActive) {
    FActive = active;
    Invalidate();
  }
  TButtonControl::Dispatch(Message);
}

void TButton::Paint() { DrawFace(Pressed(), FActive); }

TRect TButton::DrawFace(bool IsPressed, bool IsDefault) {
  gfx::TCanvas* c = Canvas();
  TRect r = ClientRect();
  if (IsDefault) {
    // The default button wears a dark frame around its face.
    c->Brush()->SetStyle(gfx::bsSolid);
    c->Brush()->SetColor(gfx::clWindowFrame);
    c->FrameRect(r);
    gfx::InflateRect(r, -1, -1);
  }
  unsigned state = gfx::DFCS_BUTTONPUSH | gfx::DFCS_ADJUSTRECT;
  if (IsPressed) state |= gfx::DFCS_PUSHED;
  if (!Enabled()) state |= gfx::DFCS_INACTIVE;
  gfx::DrawFrameControl(c->Handle(), r, gfx::DFC_BUTTON, state);
  DrawContent(r, IsPressed);
  if (Focused()) {
    TRect focus = r;
    gfx::InflateRect(focus, -1, -1);
    c->Brush()->SetStyle(gfx::bsSolid);
    c->Brush()->SetColor(gfx::clBtnFace);
    c->Font()->SetColor(gfx::clBtnText);
    c->DrawFocusRect(focus);
  }
  return r;
}

void TButton::DrawContent(const TRect& Content, bool IsPressed) {
  gfx::TCanvas* c = Canvas();
  c->SetFont(Font());
  c->Brush()->SetStyle(gfx::bsClear);
  TRect r = Content;
  if (IsPressed) gfx::OffsetRect(r, 1, 1);
  unsigned flags = gfx::DT_CENTER;
  if (WordWrap()) {
    // Wrapped lines are centred as a block.
    TRect calc = r;
    detail::CanvasDrawText(c, Caption(), calc, TextFlags(flags | gfx::DT_WORDBREAK | gfx::DT_CALCRECT));
    gfx::OffsetRect(r, 0, (r.Height() - calc.Height()) / 2);
    flags |= gfx::DT_WORDBREAK;
  } else {
    flags |= gfx::DT_VCENTER | gfx::DT_SINGLELINE;
  }
  if (Enabled())
    detail::CanvasDrawText(c, Caption(), r, TextFlags(flags));
  else
    detail::DrawDisabledText(c, Caption(), r, TextFlags(flags));
}

}  // namespace ui
