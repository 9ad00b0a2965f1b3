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

constexpr win::UINT_PTR RepeatTimer = 1;
constexpr win::UINT FirstRepeat = 400;
constexpr win::UINT NextRepeat = 100;
constexpr int ButtonWidth = 15;

}  // namespace

// --- TSpinButton.

TSpinButton::TSpinButton(rtl::TComponent* AOwner) : TCustomControl(AOwner) {}

void TSpinButton::Construct() {
  TCustomControl::Construct();
  // Each press is a step of its own, however quickly it follows the last.
  FControlStyle.Exclude(csClickEvents);
  FControlStyle.Exclude(csDoubleClicks);
  SetBounds(0, 0, ButtonWidth, 20);
}

void TSpinButton::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case win::WM_TIMER:
      if (Message.WParam == RepeatTimer) {
        if (FPressed == sdNone) {
          win::KillTimer(Handle(), RepeatTimer);
        } else {
          win::SetTimer(Handle(), RepeatTimer, NextRepeat);
          if (FOver) Step();
        }
        return;
      }
      break;
    case win::WM_CANCELMODE:
    case win::WM_CAPTURECHANGED:
      TCustomControl::Dispatch(Message);
      if (Message.Msg == win::WM_CANCELMODE || static_cast<HWND>(Message.LParam) != Handle()) Stop();
      return;
    default:
      break;
  }
  TCustomControl::Dispatch(Message);
}

TSpinDirection TSpinButton::HalfAt(int X, int Y) {
  const TRect Client = ClientRect();
  if (!gfx::PtInRect(Client, {X, Y})) return sdNone;
  return Y < Client.Height() / 2 ? sdUp : sdDown;
}

void TSpinButton::Step() {
  if (FPressed == sdUp && FOnUpClick) FOnUpClick(this);
  if (FPressed == sdDown && FOnDownClick) FOnDownClick(this);
}

void TSpinButton::Stop() {
  if (FPressed == sdNone) return;
  FPressed = sdNone;
  FOver = false;
  if (HandleAllocated()) win::KillTimer(Handle(), RepeatTimer);
  Invalidate();
}

void TSpinButton::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (Button == mbLeft && Enabled()) {
    if (FFocusControl != nullptr && !FFocusControl->Focused() && FFocusControl->CanFocus()) FFocusControl->SetFocus();
    FPressed = HalfAt(X, Y);
    FOver = FPressed != sdNone;
    if (FPressed != sdNone) {
      win::SetTimer(Handle(), RepeatTimer, FirstRepeat);
      Invalidate();
      Step();
    }
  }
  TCustomControl::MouseDown(Button, Shift, X, Y);
}

void TSpinButton::MouseMove(TShiftState Shift, int X, int Y) {
  if (FPressed != sdNone) {
    const bool Over = HalfAt(X, Y) == FPressed;
    if (Over != FOver) {
      FOver = Over;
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
  gfx::TCanvas* C = Canvas();
  const TRect Client = ClientRect();
  const int Middle = Client.Height() / 2;
  const unsigned Inactive = Enabled() ? 0 : gfx::DFCS_INACTIVE;
  const unsigned UpPushed = FPressed == sdUp && FOver ? gfx::DFCS_PUSHED : 0;
  const unsigned DownPushed = FPressed == sdDown && FOver ? gfx::DFCS_PUSHED : 0;
  gfx::DrawFrameControl(C->Handle(), gfx::Rect(0, 0, Client.Right, Middle), gfx::DFC_SCROLL,
                        gfx::DFCS_SCROLLUP | UpPushed | Inactive);
  gfx::DrawFrameControl(C->Handle(), gfx::Rect(0, Middle, Client.Right, Client.Bottom), gfx::DFC_SCROLL,
                        gfx::DFCS_SCROLLDOWN | DownPushed | Inactive);
}

// --- TSpinEdit.

TSpinEdit::TSpinEdit(rtl::TComponent* AOwner) : TCustomEdit(AOwner) {}

void TSpinEdit::Construct() {
  TCustomEdit::Construct();
  FButton = rtl::Create<TSpinButton>(this);
  FButton->SetFocusControl(this);
  FButton->SetOnUpClick(TNotifyEvent(this, &TSpinEdit::UpClick));
  FButton->SetOnDownClick(TNotifyEvent(this, &TSpinEdit::DownClick));
  FButton->SetParent(this);
  SetWidth(121);
  SetText(u"0");
}

void TSpinEdit::CreateWnd() {
  TCustomEdit::CreateWnd();
  LayoutButton();
}

void TSpinEdit::Resize() {
  TCustomEdit::Resize();
  LayoutButton();
}

void TSpinEdit::LayoutButton() {
  if (!HandleAllocated() || FButton == nullptr) return;
  const TRect Client = ClientRect();
  FButton->SetBounds(Client.Right - ButtonWidth, 0, ButtonWidth, Client.Height());
  // The text stops short of the buttons.
  Perform(win::EM_SETMARGINS, win::EC_RIGHTMARGIN, win::MAKELPARAM(0, ButtonWidth + 2));
}

void TSpinEdit::Dispatch(TMessage& Message) {
  switch (Message.Msg) {
    case win::WM_PASTE:
    case win::WM_CUT:
      if (!FEditorEnabled || ReadOnly()) return;
      break;
    case win::CM_EXIT: {
      TCustomEdit::Dispatch(Message);
      // A number typed beyond the limits is brought back within them on leaving; text
      // that is no number stays for the user to mend.
      int Typed = 0;
      if (rtl::TryStrToInt(Text(), Typed) && CheckValue(Typed) != Typed) SetValue(Typed);
      return;
    }
    default:
      break;
  }
  TCustomEdit::Dispatch(Message);
}

int TSpinEdit::CheckValue(long long NewValue) const {
  if (FMaxValue != FMinValue) {
    if (NewValue < FMinValue)
      NewValue = FMinValue;
    else if (NewValue > FMaxValue)
      NewValue = FMaxValue;
  }
  return static_cast<int>(std::clamp<long long>(NewValue, INT_MIN, INT_MAX));
}

int TSpinEdit::Value() {
  int Typed = 0;
  if (!rtl::TryStrToInt(Text(), Typed)) return FMinValue;
  return CheckValue(Typed);
}

void TSpinEdit::SetValue(int Value) { SetText(rtl::IntToStr(CheckValue(Value))); }

void TSpinEdit::UpClick(TObject* Sender) {
  (void)Sender;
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
  if (Key == u'\b' && !FEditorEnabled) Key = 0;
  TCustomEdit::KeyPress(Key);
}

bool TSpinEdit::IsValidChar(char16_t Key) {
  if (!FEditorEnabled) return false;
  return (Key >= u'0' && Key <= u'9') || Key == u'-' || Key == u'+';
}

}  // namespace ui
