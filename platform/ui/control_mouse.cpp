// The mouse: button and move messages become MouseDown / MouseMove / MouseUp, Click and
// DblClick; capture (csCaptureMouse), graphic controls hearing the mouse through their
// parent's window, CM_MOUSEENTER / CM_MOUSELEAVE, the wheel pipeline with its
// accumulator, and the context popup.

#include <cstdlib>

#include "platform/ui/control_internal.h"
#include "platform/ui/forms.h"
#include "platform/win/input.h"
#include "platform/win/messages.h"
#include "platform/win/position.h"

namespace ui {

namespace detail {

TControl* CaptureControl = nullptr;
TControl* MouseControl = nullptr;

void ControlDestroying(TControl* Control) {
  if (CaptureControl == Control) CaptureControl = nullptr;
  if (MouseControl == Control) MouseControl = nullptr;
}

void SetMouseControl(TControl* Control) {
  if (MouseControl == Control) return;
  TControl* Old = MouseControl;
  MouseControl = Control;
  if (Old != nullptr) Old->Perform(win::CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(Old));
  // The leave handler may have moved the tracking on already.
  if (Control != nullptr && MouseControl == Control)
    Control->Perform(win::CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(Control));
}

}  // namespace detail

namespace {

// CM_MOUSEWHEEL carries the shift state in the low word of wParam, one bit per item.
WPARAM PackWheel(TShiftState Shift, int Delta) {
  unsigned Bits = 0;
  for (int I = ssShift; I <= ssPen; ++I)
    if (Shift.Contains(static_cast<TShiftStateItem>(I))) Bits |= 1u << I;
  return win::MAKEWPARAM(static_cast<int>(Bits), Delta);
}

TShiftState UnpackShift(WPARAM WParam) {
  TShiftState Shift;
  const unsigned Bits = win::LOWORD(WParam);
  for (int I = ssShift; I <= ssPen; ++I)
    if ((Bits & (1u << I)) != 0) Shift.Include(static_cast<TShiftStateItem>(I));
  return Shift;
}

// The capture is held by a window; a graphic control holds it through its parent's.
void SetCaptureControl(TControl* Control) {
  win::ReleaseCapture();
  detail::CaptureControl = nullptr;
  if (Control == nullptr) return;
  auto* Win = dynamic_cast<TWinControl*>(Control);
  if (Win == nullptr) {
    if (Control->Parent() == nullptr) return;
    detail::CaptureControl = Control;
    Win = Control->Parent();
  }
  win::SetCapture(Win->Handle());
}

TControl* GetCaptureControl() {
  TControl* Result = FindControl(win::GetCapture());
  if (Result != nullptr && detail::CaptureControl != nullptr && detail::CaptureControl->Parent() == Result)
    Result = detail::CaptureControl;
  return Result;
}

}  // namespace

// --- Capture.

bool TControl::MouseCapture() const { return GetCaptureControl() == this; }

void TControl::SetMouseCapture(bool Value) {
  if (MouseCapture() == Value) return;
  if (Value) {
    SendCancelMode(this);
    SetCaptureControl(this);
  } else {
    SetCaptureControl(nullptr);
  }
}

void TControl::SendCancelMode(TControl* Sender) {
  // The form's active control drops what it is in the middle of (a drop-down, a drag).
  TCustomForm* Form = GetParentForm(this);
  if (Form != nullptr && Form->Active() && Form->ActiveControl() != nullptr)
    Form->ActiveControl()->Perform(win::CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(Sender));
}

void TControl::WMCancelMode(TMessage& Message) {
  if (MouseCapture()) SetMouseCapture(false);
  FControlState.Exclude(csClicked);
  DefaultHandler(Message);
}

void TWinControl::WMCancelMode(TMessage& Message) {
  if (FHandle != 0 && win::GetCapture() == FHandle && detail::CaptureControl != nullptr &&
      detail::CaptureControl->Parent() == this)
    detail::CaptureControl->Perform(win::WM_CANCELMODE, 0, 0);
  TControl::WMCancelMode(Message);
}

// --- Buttons and moves.

void TControl::MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (FOnMouseDown) FOnMouseDown(this, Button, Shift, X, Y);
}

void TControl::MouseMove(TShiftState Shift, int X, int Y) {
  if (FOnMouseMove) FOnMouseMove(this, Shift, X, Y);
}

void TControl::MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) {
  if (FOnMouseUp) FOnMouseUp(this, Button, Shift, X, Y);
}

void TControl::MouseMessage(TMessage& Message) {
  const UINT msg = Message.Msg;
  if (msg == win::WM_MOUSEWHEEL) {
    const TShiftState shift = KeysToShiftState(win::LOWORD(Message.WParam));
    const int delta = win::GET_WHEEL_DELTA_WPARAM(Message.WParam);
    Message.Result = Perform(win::CM_MOUSEWHEEL, PackWheel(shift, delta), Message.LParam);
    return;
  }
  if (msg == win::WM_MOUSEMOVE) {
    DefaultHandler(Message);
    if (FControlStyle.Contains(csNoStdEvents)) return;
    const TPoint pos = win::LParamToPoint(Message.LParam);
    MouseMove(KeysToShiftState(static_cast<Word>(Message.WParam)), pos.X, pos.Y);
    return;
  }
  if (msg < win::WM_LBUTTONDOWN || msg > win::WM_MBUTTONDBLCLK) return DefaultHandler(Message);
  // Each button has its press, release and double click in a row: left, right, middle.
  constexpr TMouseButton kButtons[] = {mbLeft, mbRight, mbMiddle};
  const TMouseButton button = kButtons[(msg - win::WM_LBUTTONDOWN) / 3];
  const bool released = msg == win::WM_LBUTTONUP || msg == win::WM_RBUTTONUP || msg == win::WM_MBUTTONUP;
  const bool doubled = msg == win::WM_LBUTTONDBLCLK || msg == win::WM_RBUTTONDBLCLK || msg == win::WM_MBUTTONDBLCLK;
  const bool left = button == mbLeft;
  if (left && !released) SendCancelMode(this);
  DefaultHandler(Message);
  const TPoint pos = win::LParamToPoint(Message.LParam);
  if (left) {
    if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(!released);
    if (released) {
      if (FControlState.Contains(csClicked)) {
        FControlState.Exclude(csClicked);
        // A press that ends outside the control is no click.
        if (gfx::PtInRect(ClientRect(), pos)) Click();
      }
    } else if (FControlStyle.Contains(csClickEvents)) {
      if (doubled)
        DblClick();
      else
        FControlState.Include(csClicked);
    }
  }
  if (FControlStyle.Contains(csNoStdEvents)) return;
  TShiftState shift = KeysToShiftState(static_cast<Word>(Message.WParam));
  if (released) {
    MouseUp(button, shift, pos.X, pos.Y);
  } else {
    if (doubled) shift.Include(ssDouble);
    MouseDown(button, shift, pos.X, pos.Y);
  }
}

// --- Graphic children and the mouse tracking of a windowed control.

bool TWinControl::IsControlMouseMsg(TMessage& Message) {
  if (Message.Msg == win::WM_MOUSEWHEEL || Message.Msg == win::WM_MOUSEHWHEEL) return false;
  const TPoint Pos = win::LParamToPoint(Message.LParam);
  TControl* Control = nullptr;
  if (FHandle != 0 && win::GetCapture() == FHandle) {
    if (detail::CaptureControl != nullptr && detail::CaptureControl->Parent() == this) Control = detail::CaptureControl;
  } else {
    Control = ControlAtPos(Pos, false);
  }
  if (Message.Msg == win::WM_MOUSEMOVE && FHandle != 0) {
    TControl* Under = nullptr;
    if (gfx::PtInRect(ClientRect(), Pos)) {
      Under = ControlAtPos(Pos, false);
      if (Under == nullptr) Under = this;
    }
    TControl* Current = detail::MouseControl;
    const bool Ours = Current == this || (Current != nullptr && Current->Parent() == this &&
                                          dynamic_cast<TWinControl*>(Current) == nullptr);
    if (Under != nullptr && Under != Current) {
      win::TRACKMOUSEEVENT Track;
      Track.dwFlags = win::TME_LEAVE;
      Track.hwndTrack = FHandle;
      win::TrackMouseEvent(Track);
      detail::SetMouseControl(Under);
    } else if (Under == nullptr && Ours) {
      detail::SetMouseControl(nullptr);
    }
  }
  if (Control == nullptr) return false;
  const TPoint P{Pos.X - Control->Left(), Pos.Y - Control->Top()};
  Message.Result = Control->Perform(Message.Msg, Message.WParam, win::PointToLParam(P));
  return true;
}

void TWinControl::WMMouseLeave(TMessage& Message) {
  TControl* Current = detail::MouseControl;
  if (Current == this ||
      (Current != nullptr && Current->Parent() == this && dynamic_cast<TWinControl*>(Current) == nullptr))
    detail::SetMouseControl(nullptr);
  DefaultHandler(Message);
}

void TControl::CMMouseEnter(TMessage& Message) {
  if (Message.LParam == 0 || Message.LParam == reinterpret_cast<LPARAM>(this)) {
    if (FOnMouseEnter) FOnMouseEnter(this);
  }
  // Parents hear it too, with the control it concerns.
  if (FParent != nullptr)
    FParent->Perform(win::CM_MOUSEENTER, 0, Message.LParam != 0 ? Message.LParam : reinterpret_cast<LPARAM>(this));
}

void TControl::CMMouseLeave(TMessage& Message) {
  if (Message.LParam == 0 || Message.LParam == reinterpret_cast<LPARAM>(this)) {
    if (FOnMouseLeave) FOnMouseLeave(this);
  }
  if (FParent != nullptr)
    FParent->Perform(win::CM_MOUSELEAVE, 0, Message.LParam != 0 ? Message.LParam : reinterpret_cast<LPARAM>(this));
}

// --- The wheel.

void TControl::CMMouseWheel(TMessage& Message) {
  const TShiftState Shift = UnpackShift(Message.WParam);
  const int Delta = win::GET_WHEEL_DELTA_WPARAM(Message.WParam);
  Message.Result = 0;
  if (DoMouseWheel(Shift, Delta, win::LParamToPoint(Message.LParam)))
    Message.Result = 1;
  else if (FParent != nullptr)
    Message.Result = FParent->Perform(win::CM_MOUSEWHEEL, Message.WParam, Message.LParam);
}

bool TControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  bool Result = false;
  if (FOnMouseWheel) FOnMouseWheel(this, Shift, WheelDelta, MousePos, Result);
  if (Result) return true;
  // Small deltas (precise wheels) add up until they make a notch.
  FWheelAccumulator += WheelDelta;
  while (std::abs(FWheelAccumulator) >= win::WHEEL_DELTA) {
    const bool IsNeg = FWheelAccumulator < 0;
    FWheelAccumulator = std::abs(FWheelAccumulator) - win::WHEEL_DELTA;
    if (IsNeg) {
      FWheelAccumulator = -FWheelAccumulator;
      Result = DoMouseWheelDown(Shift, MousePos);
    } else {
      Result = DoMouseWheelUp(Shift, MousePos);
    }
  }
  return Result;
}

bool TControl::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  bool Result = false;
  if (FOnMouseWheelDown) FOnMouseWheelDown(this, Shift, MousePos, Result);
  return Result;
}

bool TControl::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  bool Result = false;
  if (FOnMouseWheelUp) FOnMouseWheelUp(this, Shift, MousePos, Result);
  return Result;
}

// --- The context popup.

void TControl::DoContextPopup(TPoint MousePos, bool& Handled) {
  if (FOnContextPopup) FOnContextPopup(this, MousePos, Handled);
}

void TControl::WMContextMenu(TMessage& Message) {
  if (Message.Result != 0) return;
  TPoint Pt = win::LParamToPoint(Message.LParam);
  // (-1, -1) comes from the keyboard: no point, the menu opens at the control.
  const bool FromKeyboard = Pt.X == -1 && Pt.Y == -1;
  const TPoint Client = FromKeyboard ? TPoint{-1, -1} : ScreenToClient(Pt);
  bool Handled = false;
  DoContextPopup(Client, Handled);
  Message.Result = Handled ? 1 : 0;
  if (Handled) return;
  if (FPopupMenu != nullptr) {
    SendCancelMode(nullptr);
    if (FromKeyboard) Pt = ClientToScreen(TPoint{0, 0});
    PopupMenuPopup(FPopupMenu, Pt, this);
    Message.Result = 1;
  }
}

void TWinControl::WMContextMenu(TMessage& Message) {
  if (Message.Result != 0) return;
  const TPoint Pt = win::LParamToPoint(Message.LParam);
  if (!(Pt.X == -1 && Pt.Y == -1)) {
    if (TControl* Control = ControlAtPos(ScreenToClient(Pt), false); Control != nullptr) {
      Message.Result = Control->Perform(win::WM_CONTEXTMENU, Message.WParam, Message.LParam);
      if (Message.Result != 0) return;
    }
  }
  TControl::WMContextMenu(Message);
  // Unanswered, it goes on to the parent window, whose menu may show.
  if (Message.Result == 0) DefaultHandler(Message);
}

TControl* FindDragTarget(TPoint Pos, bool AllowDisabled) {
  TWinControl* Window = FindControl(win::WindowFromPoint(Pos));
  if (Window == nullptr) return nullptr;
  TControl* Inner = Window->ControlAtPos(Window->ScreenToClient(Pos), AllowDisabled);
  return Inner != nullptr ? Inner : Window;
}

}  // namespace ui
