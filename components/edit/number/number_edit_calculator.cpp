// TCustomDBNumberEditVd: the calculator drop-down, the messages that open, feed and close
// it, and the edit buttons that step the value or drop the calculator down.

#include "components/edit/edit_services.h"
#include "components/edit/number/number_edit.h"
#include "components/tools/dropdown/drop_down_placement.h"
#include "components/tools/vd_manager.h"
#include "platform/gfx/text_engine.h"
#include "platform/rtl/interfaces.h"
#include "platform/win/cursor.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/queue.h"
#include "platform/win/window.h"

namespace vd {

// Runs the calculator that drops down from the number editor, together with the edit buttons that
// open it or step the value. The calculator is created on first use and kept for later openings.
// While it is open, the editor's WndProc passes typing on to it, and losing the focus to an
// unrelated window closes it. Each way of closing ends in CloseUp, which takes over the number
// only when accepted. FCalculatorVisible ties the parts together: it is set once the window is
// shown and cleared first on closing.
ui::TWinControl* TCustomDBNumberEditVd::GetDropDownCalculator() {
  if (FDropDownCalculator != nullptr) return FDropDownCalculator;
  const TVoDidManager* manager = VoDidManager();
  const rtl::TClass* calculatorClass = manager != nullptr ? manager->PopupCalculatorClass() : nullptr;
  FDropDownCalculator = CreateOwnedOfClassVd<ui::TWinControl>(calculatorClass, this);
  if (FDropDownCalculator != nullptr) FDropDownCalculator->FreeNotification(this);
  return FDropDownCalculator;
}

// The calculator is held as a plain window and asked for its interface on each call. A window
// without that interface yields nullptr, and DropDown then opens nothing.
IPopupCalculatorVd* TCustomDBNumberEditVd::Calculator() {
  IPopupCalculatorVd* calculator = nullptr;
  if (!rtl::Supports(FDropDownCalculator, calculator)) return nullptr;
  return calculator;
}

void TCustomDBNumberEditVd::DropDown() {
  if (FCalculatorVisible) return;
  GetDropDownCalculator();
  IPopupCalculatorVd* calculator = Calculator();
  if (calculator == nullptr) return;
  // Runs before the value is handed over, so a handler can still change what the calculator starts
  // with.
  if (FOnDropDown) FOnDropDown(this);
  ui::TWinControl* window = FDropDownCalculator;
  window->HandleNeeded();
  // Null has no number to calculate with, so the calculator starts at 0; FValue itself stays Null
  // unless a result is accepted.
  calculator->SetValue(rtl::VarIsNull(FValue) ? rtl::Variant(0) : FValue);
  calculator->SetFlat(Flat());
  const gfx::TTextMetric metrics = gfx::CurrentTextEngine().Metrics(Font()->Description());
  calculator->SetTextHeight(rtl::Variant(metrics.tmHeight + metrics.tmExternalLeading));
  ui::TPoint pos;
  // The position is worked out after the text height is set, because the window's size may depend
  // on it.
  AlignDropDownWindowVd(this, window, UseRightToLeftAlignment() ? kDropDownAlignRight : kDropDownAlignLeft, pos);
  window->SetBounds(pos.X, pos.Y, window->Width(), window->Height());
  calculator->Show(pos, TCloseWinCallbackProcVd(this, &TCustomDBNumberEditVd::CalculatorClosed));
  FCalculatorVisible = true;
  FDroppedDown = true;
  // Hidden carets are counted by Windows, so this call needs exactly one ShowCaret in CloseUp; an
  // extra or missing one would leave the caret in the wrong state.
  if (HandleAllocated()) win::HideCaret(Handle());
  SetSelLength(0);
}

void TCustomDBNumberEditVd::CalculatorClosed(ui::TWinControl*, bool Accept) { CloseUp(Accept); }

void TCustomDBNumberEditVd::CloseUp(bool Accept) {
  if (!FCalculatorVisible) return;
  // Cleared before anything else, because cancelling the capture, moving the focus and hiding the
  // window can each lead back here, and the second call must return at once.
  FCalculatorVisible = false;
  if (const win::HWND capture = win::GetCapture(); capture != 0) win::SendMessage(capture, win::WM_CANCELMODE, 0, 0);
  IPopupCalculatorVd* calculator = Calculator();
  // The focus is taken back before the window is hidden; otherwise Windows would have to choose
  // where it goes.
  if (IsCalculatorWindow(win::GetFocus())) SetFocus();
  if (calculator != nullptr) calculator->Hide();
  if (HandleAllocated()) win::ShowCaret(Handle());
  FDroppedDown = false;
  TCustomDBEditVd::CloseUp(Accept);
  // A read-only editor, or data that refuses to enter edit mode, drops the result even when it was
  // accepted.
  if (Accept && calculator != nullptr && !ReadOnly() && FDataLink->Edit()) {
    const rtl::Variant value = calculator->Value();
    // Only numeric results are taken; with any other type the old value stays.
    switch (value.VarType()) {
      case rtl::varSmallint:
      case rtl::varInteger:
      case rtl::varSingle:
      case rtl::varDouble:
      case rtl::varCurrency:
        // As every other road in: within the range and rounded to the places.
        InternalSetValue(rtl::Variant(static_cast<double>(ConstrainValue(value.AsFloat()))));
        if (Focused()) SelectAll();
        break;
      default:
        break;
    }
  }
  // Runs after a cancel too, with Accept telling the two apart, and after the new value is in
  // place.
  if (FOnCloseUp) FOnCloseUp(this, Accept);
  ResetDroppedDownState();
}

bool TCustomDBNumberEditVd::IsCalculatorWindow(win::HWND Wnd) { return IsDropDownWindowVd(FDropDownCalculator, Wnd); }

// --- Messages.

bool TCustomDBNumberEditVd::CalculatorWantsMessage(const ui::TMessage& Message) const {
  if (Message.Msg != win::WM_KEYDOWN && Message.Msg != win::WM_CHAR && Message.Msg != win::WM_SYSKEYDOWN)
    return false;
  const win::WPARAM key = Message.WParam;
  // For key-down messages the range 32 to 126 holds key codes, so it also covers the arrows (37 to
  // 40) and the numeric keypad; an open calculator gets those and the value does not step. Esc
  // (27) is left out and reaches KeyPress, which cancels.
  return key == win::VK_BACK || key == win::VK_RETURN || (key >= 32 && key <= 126);
}

void TCustomDBNumberEditVd::WndProc(ui::TMessage& Message) {
  if (FCalculatorVisible && FDropDownCalculator != nullptr && FDropDownCalculator->HandleAllocated() &&
      CalculatorWantsMessage(Message)) {
    // The focus stays in the edit while the keys work the calculator. The message ends here, so
    // the edit's text does not change as well.
    Message.Result = win::SendMessage(FDropDownCalculator->Handle(), Message.Msg, Message.WParam, Message.LParam);
    return;
  }
  TCustomDBEditVd::WndProc(Message);
}

void TCustomDBNumberEditVd::Dispatch(ui::TMessage& Message) {
  switch (Message.Msg) {
    case win::WM_KILLFOCUS: return WMKillFocus(Message);
    default: return TCustomDBEditVd::Dispatch(Message);
  }
}

// WParam: the window taking the focus; the calculator taking it keeps itself open.
void TCustomDBNumberEditVd::WMKillFocus(ui::TMessage& Message) {
  // Closing comes before the ancestor handles the loss of focus, so the drop-down state is already
  // reset by then.
  if (FCalculatorVisible && !IsCalculatorWindow(static_cast<win::HWND>(Message.WParam))) CloseUp(false);
  TCustomDBEditVd::Dispatch(Message);
}

// Enter and Esc stay with an open calculator rather than pressing the dialog's buttons.
bool TCustomDBNumberEditVd::DropDownWantsKey(win::WPARAM Key) {
  return FCalculatorVisible && (Key == win::VK_RETURN || Key == win::VK_ESCAPE);
}

// The calculator, the edit or a control in it taking the mouse keep the calculator open.
void TCustomDBNumberEditVd::DropDownCancelMode(ui::TControl* MouseTaker) {
  if (!FCalculatorVisible) return;
  if (MouseTaker != this && MouseTaker != nullptr &&
      (MouseTaker == FDropDownCalculator || ContainsControl(MouseTaker) || MouseTaker->Parent() == FDropDownCalculator))
    return;
  CloseUp(false);
}

win::LRESULT TCustomDBNumberEditVd::DropDownWheel(win::WPARAM WParam, win::LPARAM LParam) {
  if (!FCalculatorVisible || FDropDownCalculator == nullptr) return 0;
  // Hands the wheel to the calculator, so turning it over an open drop-down does not step the
  // number.
  return FDropDownCalculator->Perform(win::CM_MOUSEWHEEL, WParam, LParam);
}

// --- Edit buttons.

void TCustomDBNumberEditVd::EditButtonDropDown(TEditButtonVd* Button, TEditButtonControlVd* Control, bool& Handled) {
  if (Control != nullptr) Control->SetAlwaysDown(true);
  TCustomDBEditVd::EditButtonDropDown(Button, Control, Handled);
  DropDown();
  // DropDown returns nothing, so this flag is how the button learns whether a calculator opened.
  if (FCalculatorVisible)
    SetDroppedDownState(Button, Control);
  else if (Control != nullptr)
    // Nothing opened: the button does not stay down for a calculator that is not there.
    Control->SetAlwaysDown(false);
  Handled = true;
}

// Deliberately empty: the action already happened when the button was pressed, and acting on the
// click would do it twice.
void TCustomDBNumberEditVd::EditButtonDefaultClickAction(TEditButtonVd*, TEditButtonControlVd*, bool&) {}

void TCustomDBNumberEditVd::EditButtonDefaultDownAction(TEditButtonVd* Button, TEditButtonControlVd* Control,
                                                        bool TopButton, bool& AutoRepeat, bool& Handled) {
  (void)AutoRepeat;
  if (Button->Style() == ebsUpDownVd || Button->Style() == ebsAltUpDownVd) {
    // The upper half raises the value and the lower half reduces it. The press counts as handled
    // even when the data cannot be edited, so it never goes on to open the calculator.
    if (!ReadOnly() && FDataLink->Edit()) IncrementValue(TopButton);
    Handled = true;
    return;
  }
  // A press while the calculator is open must not open it again.
  if (FDroppedDown) return;
  EditButtonDropDown(Button, Control, Handled);
  FNoClickCloseUp = true;
}

}  // namespace vd
