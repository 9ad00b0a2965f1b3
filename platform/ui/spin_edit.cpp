// TSpinButton and TSpinEdit: the stacked up/down buttons with their repeat while held,
// and the whole-number edit they step.

#include "platform/ui/spin_edit.h"

#include <algorithm>
#include <climits>

#include "platform/gfx/frame_control.h"
#include "platform/rtl/numbers.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/queue.h"

namespace ui {

namespace {

// Steps a whole number held as the text of an edit, by mouse through a pair of stacked buttons or
// by the arrow keys. A press on TSpinButton steps at once and starts a timer; each tick steps
// again while the pointer is over the pressed half, until Stop ends the press. The steps arrive at
// TSpinEdit through the button's two events, which UpClick and DownClick handle. There is no
// separate number field: Value parses the text each time, and SetValue writes it back after
// clamping.
constexpr win::UINT_PTR kRepeatTimer = 1;
constexpr win::UINT kFirstRepeat = 400;
constexpr win::UINT kNextRepeat = 100;
constexpr int kSpinButtonWidth = 15;

}  // namespace

// --- TSpinButton.

TSpinButton::TSpinButton(rtl::TComponent* AOwner) : TCustomControl(AOwner) {}

void TSpinButton::Construct() {
  TCustomControl::Construct();
  // Each press is a step of its own, however quickly it follows the last.
  FControlStyle.Exclude(csClickEvents);
  FControlStyle.Exclude(csDoubleClicks);
  SetBounds(0, 0, kSpinButtonWidth, 20);
}

void TSpinButton::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case win::WM_TIMER:
      if (Message.WParam == kRepeatTimer) {
        // A tick that arrives after the press has ended only removes the timer.
        if (FPressed == sdNone) {
          win::KillTimer(Handle(), kRepeatTimer);
        } else {
          // Setting the same timer again replaces the first, longer delay with the short one. It
          // comes before Step, so a handler that ends the press also ends the timer.
          win::SetTimer(Handle(), kRepeatTimer, kNextRepeat);
          if (FOver) Step();
        }
        return;
      }
      break;
    case win::WM_CANCELMODE:
    case win::WM_CAPTURECHANGED:
      TCustomControl::Dispatch(Message);
      // Capture passing to this same window is not a loss, so the press goes on; any other change
      // of capture ends it.
      if (Message.Msg == win::WM_CANCELMODE || static_cast<HWND>(Message.LParam) != Handle()) Stop();
      return;
    default:
      break;
  }
  TCustomControl::Dispatch(Message);
}

// The lower half takes the odd pixel: at height 21 the split is 10, so rows 0 to 9 are up and 10
// to 20 are down. Paint divides the face at the same row.
TSpinDirection TSpinButton::HalfAt(int X, int Y) {
  const TRect client = ClientRect();
  if (!gfx::PtInRect(client, {X, Y})) return sdNone;
  return Y < client.Height() / 2 ? sdUp : sdDown;
}

void TSpinButton::Step() {
  if (FPressed == sdUp && FOnUpClick) FOnUpClick(this);
  if (FPressed == sdDown && FOnDownClick) FOnDownClick(this);
}

// Ends the press from a release, a cancel or a loss of capture. It may be called again without
// effect, since it returns when nothing is pressed.
void TSpinButton::Stop() {
  if (FPressed == sdNone) return;
  FPressed = sdNone;
  FOver = false;
  if (HandleAllocated()) win::KillTimer(Handle(), kRepeatTimer);
  Invalidate();
}

void TSpinButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft && Enabled()) {
    // The focus moves before the first step, and only if the control lacks it and can take it.
    if (FFocusControl != nullptr && !FFocusControl->Focused() && FFocusControl->CanFocus()) FFocusControl->SetFocus();
    FPressed = HalfAt(X, Y);
    FOver = FPressed != sdNone;
    if (FPressed != sdNone) {
      win::SetTimer(Handle(), kRepeatTimer, kFirstRepeat);
      Invalidate();
      Step();
    }
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TSpinButton::MouseMove(TShiftState Shift, int X, int Y) {
  if (FPressed != sdNone) {
    // Sliding off the pressed half only suspends the repeat. The timer keeps running and FPressed
    // is kept, so coming back resumes the steps, while the other half does nothing.
    const bool over = HalfAt(X, Y) == FPressed;
    if (over != FOver) {
      FOver = over;
      Invalidate();
    }
  }
  TCustomControl::MouseMove(Shift, X, Y);
}

void TSpinButton::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft) Stop();
  TCustomControl::MouseUp(Button, Shift, X, Y);
}

void TSpinButton::Paint() {
  gfx::TCanvas* c = Canvas();
  const TRect client = ClientRect();
  const int middle = client.Height() / 2;
  const unsigned inactive = Enabled() ? 0 : gfx::DFCS_INACTIVE;
  const unsigned upPushed = FPressed == sdUp && FOver ? gfx::DFCS_PUSHED : 0;
  const unsigned downPushed = FPressed == sdDown && FOver ? gfx::DFCS_PUSHED : 0;
  gfx::DrawFrameControl(c->Handle(), gfx::Rect(0, 0, client.Right, middle), gfx::DFC_SCROLL,
                        gfx::DFCS_SCROLLUP | upPushed | inactive);
  gfx::DrawFrameControl(c->Handle(), gfx::Rect(0, middle, client.Right, client.Bottom), gfx::DFC_SCROLL,
                        gfx::DFCS_SCROLLDOWN | downPushed | inactive);
}

// --- TSpinEdit.

TSpinEdit::TSpinEdit(rtl::TComponent* AOwner) : TCustomEdit(AOwner) {}

void TSpinEdit::Construct() {
  TCustomEdit::Construct();
  // The edit is owner, parent and focus target of the button, so pressing the button puts the
  // focus in the edit.
  FButton = rtl::Create<TSpinButton>(this);
  FButton->SetFocusControl(this);
  FButton->SetOnUpClick(TNotifyEvent(this, &TSpinEdit::UpClick));
  FButton->SetOnDownClick(TNotifyEvent(this, &TSpinEdit::DownClick));
  FButton->SetParent(this);
  SetWidth(121);
  SetText(u"0");
}

// The text margin belongs to the window, so it has to be set again for each window created.
void TSpinEdit::CreateWnd() {
  TCustomEdit::CreateWnd();
  LayoutButton();
}

void TSpinEdit::Resize() {
  TCustomEdit::Resize();
  LayoutButton();
}

void TSpinEdit::LayoutButton() {
  // A resize can come before the window exists; CreateWnd then does the layout.
  if (!HandleAllocated() || FButton == nullptr) return;
  const TRect client = ClientRect();
  FButton->SetBounds(client.Right - kSpinButtonWidth, 0, kSpinButtonWidth, client.Height());
  // The text stops short of the buttons.
  Perform(win::EM_SETMARGINS, win::EC_RIGHTMARGIN, win::MAKELPARAM(0, kSpinButtonWidth + 2));
}

void TSpinEdit::Dispatch(TMessage& Message) {
  // Only an editor the user may type in takes a paste or gives up a cut.
  if ((Message.Msg == win::WM_PASTE || Message.Msg == win::WM_CUT) && (!FEditorEnabled || ReadOnly())) return;
  TCustomEdit::Dispatch(Message);
}

void TSpinEdit::DoExit() {
  TCustomEdit::DoExit();
  // A number typed beyond the limits is brought back within them on leaving; text that
  // is no number stays for the user to mend.
  int typed = 0;
  if (rtl::TryStrToInt(Text(), typed) && CheckValue(typed) != typed) SetValue(typed);
}

// Equal limits, as in the initial 0 and 0, mean no range at all. With limits 0 and 10, 12 becomes
// 10. The last clamp keeps the result within int even without a range.
int TSpinEdit::CheckValue(long long NewValue) const {
  if (FMaxValue != FMinValue) {
    if (NewValue < FMinValue)
      NewValue = FMinValue;
    else if (NewValue > FMaxValue)
      NewValue = FMaxValue;
  }
  return static_cast<int>(std::clamp<long long>(NewValue, INT_MIN, INT_MAX));
}

// Leaves the text as it is: with limits 0 and 10, a typed 50 reads as 10 but stays on screen until
// the value is set or the edit is left.
int TSpinEdit::Value() {
  int typed = 0;
  if (!rtl::TryStrToInt(Text(), typed)) return FMinValue;
  return CheckValue(typed);
}

void TSpinEdit::SetValue(int Value) { SetText(rtl::IntToStr(CheckValue(Value))); }

void TSpinEdit::UpClick(TObject* Sender) {
  (void)Sender;
  // Only ReadOnly blocks a step; with EditorEnabled off the buttons and arrow keys still work.
  if (ReadOnly()) {
    win::MessageBeep(0);
    return;
  }
  // In a wider type, so a step past the largest integer stops there.
  SetValue(CheckValue(static_cast<long long>(Value()) + FIncrement));
}

void TSpinEdit::DownClick(TObject* Sender) {
  (void)Sender;
  if (ReadOnly()) {
    win::MessageBeep(0);
    return;
  }
  SetValue(CheckValue(static_cast<long long>(Value()) - FIncrement));
}

void TSpinEdit::KeyDown(Word& Key, TShiftState Shift) {
  // The inherited call comes first, so if it clears Key there is no step. A key used here is set
  // to 0 to mark it as consumed.
  TCustomEdit::KeyDown(Key, Shift);
  if (Key == win::VK_UP) {
    Key = 0;
    UpClick(this);
  } else if (Key == win::VK_DOWN) {
    Key = 0;
    DownClick(this);
  } else if ((Key == win::VK_DELETE || Key == win::VK_BACK) && !FEditorEnabled) {
    Key = 0;
  }
}

void TSpinEdit::KeyPress(char16_t& Key) {
  // Backspace also arrives as a character, so stopping it in KeyDown alone is not enough.
  if (Key == u'\b' && !FEditorEnabled) Key = 0;
  TCustomEdit::KeyPress(Key);
}

// Judges one character at a time, so a sign is accepted in any position; whether the whole text is
// a number is decided when Value parses it.
bool TSpinEdit::IsValidChar(char16_t Key) {
  if (!FEditorEnabled) return false;
  return (Key >= u'0' && Key <= u'9') || Key == u'-' || Key == u'+';
}

}  // namespace ui
