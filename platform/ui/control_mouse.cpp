// The mouse: button and move messages become MouseDown / MouseMove / MouseUp, Click and
// DblClick; capture (csCaptureMouse), graphic controls hearing the mouse through their
// parent's window, CM_MOUSEENTER / CM_MOUSELEAVE, the wheel pipeline with its
// accumulator, the context popup, and touch pans.

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/ui/control_internal.h"
#include "platform/ui/forms.h"
#include "platform/win/input.h"
#include "platform/win/messages.h"
#include "platform/win/position.h"

namespace ui {

namespace detail {

// Turns raw mouse, wheel, context menu and gesture messages into calls of the controls' virtual
// methods and events. A window hands button and move messages to its graphic children through
// IsControlMouseMsg, while wheel, enter and leave messages climb the chain of parents through
// Perform. Two shared pointers last from one message to the next: CaptureControl is the graphic
// control that holds the capture through its parent's window, MouseControl the control the mouse
// was last tracked in. Neither owns its control, so ControlDestroying must run before a control's
// memory goes.
TControl* CaptureControl = nullptr;
TControl* MouseControl = nullptr;

// Clears the pointers directly instead of through SetMouseControl, so a control on its way out is
// sent no CM_MOUSELEAVE.
void ControlDestroying(TControl* Control) {
  if (CaptureControl == Control) CaptureControl = nullptr;
  if (MouseControl == Control) MouseControl = nullptr;
}

namespace {

// Only compared, never followed: a control freed by a handler on the road stays in it
// until its step ends.
std::vector<const TControl*> WheelRoad;

}  // namespace

bool OnWheelRoad(const TControl* Control) {
  return std::find(WheelRoad.begin(), WheelRoad.end(), Control) != WheelRoad.end();
}

TWheelRoadStep::TWheelRoadStep(const TControl* Control) { WheelRoad.push_back(Control); }

// Pops the newest entry whatever it is, so steps must end in the reverse order of their start, as
// scoped locals do.
TWheelRoadStep::~TWheelRoadStep() { WheelRoad.pop_back(); }

void SetMouseControl(TControl* Control) {
  if (MouseControl == Control) return;
  TControl* old = MouseControl;
  // Stored before the leave message goes out: if the leave handler destroys Control,
  // ControlDestroying nulls MouseControl and the test below keeps the enter message from a freed
  // control.
  MouseControl = Control;
  if (old != nullptr) old->Perform(win::CM_MOUSELEAVE, 0, reinterpret_cast<LPARAM>(old));
  // The leave handler may have moved the tracking on already.
  if (Control != nullptr && MouseControl == Control)
    Control->Perform(win::CM_MOUSEENTER, 0, reinterpret_cast<LPARAM>(Control));
}

}  // namespace detail

// Items 0 to 8 fit the low word. ssShift and ssCtrl with a delta of -120 give bits 1 + 4 = 5 and a
// high word of 0xFF88, together 0xFF880005.
WPARAM PackWheel(TShiftState Shift, int Delta) {
  unsigned bits = 0;
  for (int i = ssShift; i <= ssPen; ++i)
    if (Shift.Contains(static_cast<TShiftStateItem>(i))) bits |= 1u << i;
  return win::MAKEWPARAM(static_cast<int>(bits), Delta);
}

TShiftState UnpackShift(WPARAM WParam) {
  TShiftState shift;
  // These bits are positions in TShiftStateItem, not the system's mouse key flags, so
  // KeysToShiftState would misread them: the value 4 is ssCtrl here but MK_SHIFT there.
  const unsigned bits = win::LOWORD(WParam);
  for (int i = ssShift; i <= ssPen; ++i)
    if ((bits & (1u << i)) != 0) shift.Include(static_cast<TShiftStateItem>(i));
  return shift;
}

namespace {

// The capture is held by a window; a graphic control holds it through its parent's.
void SetCaptureControl(TControl* Control) {
  // Starts from no capture at all, so null just releases, and a windowed control leaves
  // CaptureControl null.
  win::ReleaseCapture();
  detail::CaptureControl = nullptr;
  if (Control == nullptr) return;
  auto* windowed = dynamic_cast<TWinControl*>(Control);
  if (windowed == nullptr) {
    // Without a parent there is no window to hold the capture, so the call ends with nothing
    // captured.
    if (Control->Parent() == nullptr) return;
    detail::CaptureControl = Control;
    windowed = Control->Parent();
  }
  win::SetCapture(windowed->Handle());
}

// The graphic control counts only while its parent's window really has the capture, so a pointer
// left from an earlier capture is ignored. While a graphic child holds it, MouseCapture is false
// for the parent.
TControl* GetCaptureControl() {
  TControl* result = FindControl(win::GetCapture());
  if (result != nullptr && detail::CaptureControl != nullptr && detail::CaptureControl->Parent() == result)
    result = detail::CaptureControl;
  return result;
}

}  // namespace

// --- Capture.

bool TControl::MouseCapture() const { return GetCaptureControl() == this; }

void TControl::SetMouseCapture(bool Value) {
  // Also keeps a control that does not hold the capture from releasing another control's.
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
  TCustomForm* form = GetParentForm(this);
  if (form != nullptr && form->Active() && form->ActiveControl() != nullptr)
    form->ActiveControl()->Perform(win::CM_CANCELMODE, 0, reinterpret_cast<LPARAM>(Sender));
}

void TControl::WMCancelMode(TMessage& Message) {
  if (MouseCapture()) SetMouseCapture(false);
  // Forgets the pending press, so a button release that comes after the cancel makes no Click.
  FControlState.Exclude(csClicked);
  DefaultHandler(Message);
  CancelMode();
}

// LParam: the control that takes the mouse. A control taking it itself keeps what it
// starts with it.
void TControl::CMCancelMode(TMessage& Message) {
  DefaultHandler(Message);
  if (Message.LParam != reinterpret_cast<LPARAM>(this)) CancelMode();
}

void TControl::CancelMode() {}

void TWinControl::WMCancelMode(TMessage& Message) {
  // The system sends this message to windows only, so a graphic child holding the capture is told
  // from here, while the capture can still be traced to it.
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
    // LParam passes unchanged because a wheel message carries screen coordinates, unlike button
    // and move messages, which carry client ones.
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
  // The range test above leaves nine consecutive messages. WM_RBUTTONUP is 4 past WM_LBUTTONDOWN,
  // and 4 / 3 = 1 picks mbRight.
  const TMouseButton button = kButtons[(msg - win::WM_LBUTTONDOWN) / 3];
  const bool released = msg == win::WM_LBUTTONUP || msg == win::WM_RBUTTONUP || msg == win::WM_MBUTTONUP;
  const bool doubled = msg == win::WM_LBUTTONDBLCLK || msg == win::WM_RBUTTONDBLCLK || msg == win::WM_MBUTTONDBLCLK;
  const bool left = button == mbLeft;
  if (left && !released) SendCancelMode(this);
  DefaultHandler(Message);
  const TPoint pos = win::LParamToPoint(Message.LParam);
  if (left) {
    // A press takes the capture so that its release arrives here even when the mouse has left the
    // control. The release gives it up before Click runs, so a handler that opens a window does
    // not start with the mouse captured.
    if (FControlStyle.Contains(csCaptureMouse)) SetMouseCapture(!released);
    if (released) {
      // Only a single press sets csClicked, so press, release, double click, release gives one
      // Click and one DblClick: the last release finds the flag clear.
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
  // csNoStdEvents silences only MouseDown and MouseUp; capture, Click and DblClick have already
  // been dealt with.
  if (FControlStyle.Contains(csNoStdEvents)) return;
  TShiftState shift = KeysToShiftState(static_cast<Word>(Message.WParam));
  if (released) {
    MouseUp(button, shift, pos.X, pos.Y);
  } else {
    // The key flags in WParam have no bit for a double click, so it is added from the message
    // itself.
    if (doubled) shift.Include(ssDouble);
    MouseDown(button, shift, pos.X, pos.Y);
  }
}

// --- Graphic children and the mouse tracking of a windowed control.

bool TWinControl::IsControlMouseMsg(TMessage& Message) {
  // Wheel positions are in screen coordinates and cannot be matched against children here; the
  // window takes the wheel itself.
  if (Message.Msg == win::WM_MOUSEWHEEL || Message.Msg == win::WM_MOUSEHWHEEL) return false;
  const TPoint pos = win::LParamToPoint(Message.LParam);
  TControl* control = nullptr;
  // When the window holds the capture for itself, control stays null and even a message over a
  // graphic child remains with the window.
  if (FHandle != 0 && win::GetCapture() == FHandle) {
    if (detail::CaptureControl != nullptr && detail::CaptureControl->Parent() == this) control = detail::CaptureControl;
  } else {
    control = ControlAtPos(pos, false);
  }
  if (Message.Msg == win::WM_MOUSEMOVE && FHandle != 0) {
    TControl* under = nullptr;
    // Tracking follows the real position, not the capture: a captured mouse outside the client
    // area counts as having left.
    if (gfx::PtInRect(ClientRect(), pos)) {
      under = ControlAtPos(pos, false);
      if (under == nullptr) under = this;
    }
    TControl* current = detail::MouseControl;
    // Ours means this window or one of its graphic children. A windowed child gets its own mouse
    // messages and ends its own tracking.
    const bool ours = current == this || (current != nullptr && current->Parent() == this &&
                                          dynamic_cast<TWinControl*>(current) == nullptr);
    if (under != nullptr && under != current) {
      win::TRACKMOUSEEVENT track;
      // A TME_LEAVE request is used up by the WM_MOUSELEAVE it brings, so it is made again
      // whenever the tracked control changes.
      track.dwFlags = win::TME_LEAVE;
      track.hwndTrack = FHandle;
      win::TrackMouseEvent(track);
      detail::SetMouseControl(under);
    } else if (under == nullptr && ours) {
      detail::SetMouseControl(nullptr);
    }
  }
  if (control == nullptr) return false;
  // For a child at (40, 10) the point (50, 25) becomes (10, 15). Under capture the result may be
  // negative or beyond the child's size.
  const TPoint p{pos.X - control->Left(), pos.Y - control->Top()};
  Message.Result = control->Perform(Message.Msg, Message.WParam, win::PointToLParam(p));
  return true;
}

void TWinControl::WMMouseLeave(TMessage& Message) {
  TControl* current = detail::MouseControl;
  // If another window's control has already become the tracked one, this late leave message must
  // not clear it.
  if (current == this ||
      (current != nullptr && current->Parent() == this && dynamic_cast<TWinControl*>(current) == nullptr))
    detail::SetMouseControl(nullptr);
  DefaultHandler(Message);
}

void TControl::CMMouseEnter(TMessage& Message) {
  // Parents receive the child's address in LParam and so fire no event of their own; 0 stands for
  // the control itself.
  if (Message.LParam == 0 || Message.LParam == reinterpret_cast<LPARAM>(this)) {
    if (FOnMouseEnter) FOnMouseEnter(this);
  }
  // Parents hear it too, with the control it concerns.
  if (FParent != nullptr)
    FParent->Perform(win::CM_MOUSEENTER, 0, Message.LParam != 0 ? Message.LParam : reinterpret_cast<LPARAM>(this));
}

void TControl::CMMouseLeave(TMessage& Message) {
  // Only one control is tracked at a time, so moving from a panel onto a button in it fires the
  // panel's OnMouseLeave.
  if (Message.LParam == 0 || Message.LParam == reinterpret_cast<LPARAM>(this)) {
    if (FOnMouseLeave) FOnMouseLeave(this);
  }
  if (FParent != nullptr)
    FParent->Perform(win::CM_MOUSELEAVE, 0, Message.LParam != 0 ? Message.LParam : reinterpret_cast<LPARAM>(this));
}

// --- The wheel.

void TControl::CMMouseWheel(TMessage& Message) {
  const TShiftState shift = UnpackShift(Message.WParam);
  const int delta = win::GET_WHEEL_DELTA_WPARAM(Message.WParam);
  Message.Result = 0;
  // An unhandled turn climbs with its full delta, and each control that gets past its own
  // OnMouseWheel adds it to its own accumulator.
  if (DoMouseWheel(shift, delta, win::LParamToPoint(Message.LParam)))
    Message.Result = 1;
  else if (FParent != nullptr)
    Message.Result = FParent->Perform(win::CM_MOUSEWHEEL, Message.WParam, Message.LParam);
}

bool TControl::DoMouseWheel(TShiftState Shift, int WheelDelta, TPoint MousePos) {
  bool result = false;
  if (FOnMouseWheel) FOnMouseWheel(this, Shift, WheelDelta, MousePos, result);
  if (result) return true;
  // Small deltas (precise wheels) add up until they make a notch.
  FWheelAccumulator += WheelDelta;
  // With a notch of 120, three deltas of 50 reach 150: one DoMouseWheelUp, and 30 stays for the
  // next message. A single -250 calls DoMouseWheelDown twice and leaves -10.
  while (std::abs(FWheelAccumulator) >= win::WHEEL_DELTA) {
    const bool isNeg = FWheelAccumulator < 0;
    FWheelAccumulator = std::abs(FWheelAccumulator) - win::WHEEL_DELTA;
    if (isNeg) {
      // The sign goes back on before the handler is called, so a nested wheel message adds to the
      // correct remainder.
      FWheelAccumulator = -FWheelAccumulator;
      result = DoMouseWheelDown(Shift, MousePos);
    } else {
      result = DoMouseWheelUp(Shift, MousePos);
    }
  }
  // Answers for the last notch only, and false when the total made no notch, so such a small delta
  // still goes to the parent.
  return result;
}

bool TControl::DoMouseWheelDown(TShiftState Shift, TPoint MousePos) {
  bool result = false;
  if (FOnMouseWheelDown) FOnMouseWheelDown(this, Shift, MousePos, result);
  return result;
}

bool TControl::DoMouseWheelUp(TShiftState Shift, TPoint MousePos) {
  bool result = false;
  if (FOnMouseWheelUp) FOnMouseWheelUp(this, Shift, MousePos, result);
  return result;
}

// --- The context popup.

void TControl::DoContextPopup(TPoint MousePos, bool& Handled) {
  if (FOnContextPopup) FOnContextPopup(this, MousePos, Handled);
}

void TControl::WMContextMenu(TMessage& Message) {
  if (Message.Result != 0) return;
  TPoint pt = win::LParamToPoint(Message.LParam);
  // (-1, -1) comes from the keyboard: no point, the menu opens at the control.
  const bool fromKeyboard = pt.X == -1 && pt.Y == -1;
  // The handler gets client coordinates, while pt stays in screen coordinates for the menu. The
  // keyboard's (-1, -1) is not converted, so handlers can still recognise it.
  const TPoint client = fromKeyboard ? TPoint{-1, -1} : ScreenToClient(pt);
  bool handled = false;
  DoContextPopup(client, handled);
  Message.Result = handled ? 1 : 0;
  if (handled) return;
  if (FPopupMenu != nullptr) {
    // A null sender matches no control in CMCancelMode, so the active control cancels even when it
    // is this one.
    SendCancelMode(nullptr);
    if (fromKeyboard) pt = ClientToScreen(TPoint{0, 0});
    PopupMenuPopup(FPopupMenu, pt, this);
    Message.Result = 1;
  }
}

void TWinControl::WMContextMenu(TMessage& Message) {
  if (Message.Result != 0) return;
  const TPoint pt = win::LParamToPoint(Message.LParam);
  if (!(pt.X == -1 && pt.Y == -1)) {
    // A graphic child under the point is asked before this control's own menu. LParam stays in
    // screen coordinates because the child converts it itself.
    if (TControl* control = ControlAtPos(ScreenToClient(pt), false); control != nullptr) {
      Message.Result = control->Perform(win::WM_CONTEXTMENU, Message.WParam, Message.LParam);
      if (Message.Result != 0) return;
    }
  }
  TControl::WMContextMenu(Message);
  // Unanswered, it goes on to the parent window, whose menu may show.
  if (Message.Result == 0) DefaultHandler(Message);
}

// --- Touch pans.

void TWinControl::WMGesture(TMessage& Message) {
  const auto handle = static_cast<win::HGESTUREINFO>(Message.LParam);
  win::GESTUREINFO info;
  if (!win::GetGestureInfo(handle, info)) return DefaultHandler(Message);
  // Only pans reach the controls, and only those that asked for them.
  if (info.dwID != win::GID_PAN || !ControlStyle().Contains(csGestures) || !Touch().Contains(igPan)) {
    win::CloseGestureInfoHandle(handle);
    return DefaultHandler(Message);
  }
  TGestureEventInfo event;
  event.GestureID = igiPan;
  event.Location = ScreenToClient(info.ptsLocation);
  // The flags are tested one by one because a message may carry several; a step in the middle of a
  // pan may have none. Distance and InertiaVector keep their zeros.
  if (info.dwFlags & win::GF_BEGIN) event.Flags.Include(gfBegin);
  if (info.dwFlags & win::GF_INERTIA) event.Flags.Include(gfInertia);
  if (info.dwFlags & win::GF_END) event.Flags.Include(gfEnd);
  // The event lives on this stack frame, so a handler must copy what it wants to keep beyond the
  // call.
  Message.Result = Perform(win::CM_GESTURE, 0, reinterpret_cast<LPARAM>(&event));
  win::CloseGestureInfoHandle(handle);
}

TControl* FindDragTarget(TPoint Pos, bool AllowDisabled) {
  TWinControl* window = FindControl(win::WindowFromPoint(Pos));
  if (window == nullptr) return nullptr;
  // The window is already the one under the point, so only its graphic children are searched, and
  // AllowDisabled applies to them alone.
  TControl* inner = window->ControlAtPos(window->ScreenToClient(Pos), AllowDisabled);
  return inner != nullptr ? inner : window;
}

}  // namespace ui
