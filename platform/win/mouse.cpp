// The mouse: routing of moves, buttons and the wheel as the back end delivers them, the
// messages that come before a button message (hit test, activation, cursor), double
// clicks, and leave tracking.

#include <cstdlib>

#include "platform/gfx/metrics.h"
#include "platform/rtl/clock.h"
#include "platform/win/input.h"
#include "platform/win/internal.h"
#include "platform/win/keys.h"
#include "platform/win/position.h"
#include "platform/win/queue.h"

namespace win {
namespace {

// The offset from a client button message to its non-client twin.
constexpr UINT NonClientOffset = WM_LBUTTONDOWN - WM_NCLBUTTONDOWN;

WPARAM MouseKeyFlags(const TInputState& In) {
  WPARAM Flags = 0;
  if (In.Keys[VK_LBUTTON] & 0x80) Flags |= MK_LBUTTON;
  if (In.Keys[VK_RBUTTON] & 0x80) Flags |= MK_RBUTTON;
  if (In.Keys[VK_MBUTTON] & 0x80) Flags |= MK_MBUTTON;
  if (In.Keys[VK_SHIFT] & 0x80) Flags |= MK_SHIFT;
  if (In.Keys[VK_CONTROL] & 0x80) Flags |= MK_CONTROL;
  return Flags;
}

struct TMouseTarget {
  HWND Wnd = 0;
  LRESULT Hit = HTNOWHERE;
  bool Captured = false;

  // Captured input is always client input.
  bool Client() const { return Captured || Hit == HTCLIENT; }
  // HTERROR and HTTRANSPARENT: the window wants no mouse message here.
  bool Refused() const { return !Captured && Hit < HTNOWHERE; }
};

// The window under the point that takes the mouse, with its hit code. A disabled child
// leaves the mouse to its parent (so the parent can see clicks on its disabled controls);
// a disabled top-level window takes none. The hit code the window search already asked
// for is reused, so a window hears one WM_NCHITTEST per event.
TMouseTarget MouseTarget(TPoint Screen) {
  TInputState& In = Input();
  if (In.Capture != 0 && FindWindowRecord(In.Capture)) return {In.Capture, HTCLIENT, true};
  LRESULT Hit = HTNOWHERE;
  TWindowRecord* R = FindWindowRecord(WindowFromPointHit(Screen, Hit));
  if (!R) return {};
  HWND Wnd = R->Handle;
  for (TWindowRecord* C = R; C; C = FindWindowRecord(C->Parent))
    if (C->Style & WS_DISABLED) Wnd = C->Parent;
  if (Wnd == 0) return {};
  if (Wnd != R->Handle || (R->Style & WS_DISABLED)) {
    Hit = SendMessage(Wnd, WM_NCHITTEST, 0, PointToLParam(Screen));
    if (!FindWindowRecord(Wnd)) return {};
  }
  return {Wnd, Hit, false};
}

LPARAM ClientPoint(HWND Wnd, TPoint Screen) {
  const TWindowRecord* R = FindWindowRecord(Wnd);
  if (!R) return 0;
  const TRect Client = ScreenClientRect(R);
  return PointToLParam({Screen.X - Client.Left, Screen.Y - Client.Top});
}

// Sends WM_SETCURSOR (uncaptured input only); answers whether the window is still there.
bool SendSetCursor(const TMouseTarget& T, UINT Msg) {
  if (T.Captured) return true;
  SendMessage(T.Wnd, WM_SETCURSOR, T.Wnd, MAKELPARAM(static_cast<int>(T.Hit), static_cast<int>(Msg)));
  return FindWindowRecord(T.Wnd) != nullptr;
}

void QueueMouseMessage(const TMouseTarget& T, UINT ClientMsg, TPoint Screen, DWORD Mark = 0) {
  TInputState& In = Input();
  if (T.Client())
    QueueMessage(T.Wnd, ClientMsg, MouseKeyFlags(In), ClientPoint(T.Wnd, Screen), Mark);
  else
    QueueMessage(T.Wnd, ClientMsg == WM_MOUSEMOVE ? WM_NCMOUSEMOVE : ClientMsg - NonClientOffset,
                 static_cast<WPARAM>(T.Hit), PointToLParam(Screen), Mark);
}

// Posts the leave a tracking window asked for once the pointer is no longer over the
// part it tracks, and remembers where the pointer is.
void FollowHover(const TMouseTarget& T) {
  TInputState& In = Input();
  const bool NonClient = T.Wnd != 0 && !T.Client();
  if (In.TrackLeave != 0 && (In.TrackLeave != T.Wnd || In.TrackNonClient != NonClient)) {
    const HWND Tracked = In.TrackLeave;
    In.TrackLeave = 0;
    QueueMessage(Tracked, In.TrackNonClient ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
  }
  In.Hover = T.Wnd;
  In.HoverNonClient = NonClient;
}

bool IsDoubleClick(const TMouseTarget& T, UINT DownMsg, TPoint Screen, DWORD Now) {
  TInputState& In = Input();
  const bool Qualifies = In.LastClickWnd == T.Wnd && In.LastClickMsg == DownMsg && !In.LastClickWasDouble &&
                         static_cast<DWORD>(Now - In.LastClickTime) <= GetDoubleClickTime() &&
                         2 * std::abs(Screen.X - In.LastClickPos.X) <= gfx::GetSystemMetrics(gfx::SM_CXDOUBLECLK) &&
                         2 * std::abs(Screen.Y - In.LastClickPos.Y) <= gfx::GetSystemMetrics(gfx::SM_CYDOUBLECLK);
  if (!Qualifies) return false;
  // The frame makes double clicks for every window; the client area only for classes
  // that ask for them.
  if (!T.Client()) return true;
  const TWindowRecord* R = FindWindowRecord(T.Wnd);
  return R && R->Class && (R->Class->Class.style & CS_DBLCLKS);
}

// WM_MOUSEACTIVATE and the activation it asks for; answers whether the button message
// is eaten.
bool MouseActivate(const TMouseTarget& T, UINT Msg) {
  TInputState& In = Input();
  TWindowRecord* R = FindWindowRecord(T.Wnd);
  if (!R) return true;
  const TWindowRecord* Top = TopLevelOf(R);
  const HWND TopHandle = Top->Handle;
  if (TopHandle == In.Active && R == Top) return false;
  const LRESULT Answer =
      SendMessage(T.Wnd, WM_MOUSEACTIVATE, TopHandle, MAKELPARAM(static_cast<int>(T.Hit), static_cast<int>(Msg)));
  const bool Activate = Answer != MA_NOACTIVATE && Answer != MA_NOACTIVATEANDEAT;
  const bool Eat = Answer == MA_ACTIVATEANDEAT || Answer == MA_NOACTIVATEANDEAT;
  if (Activate && In.Active != TopHandle) {
    const TWindowRecord* TopNow = FindWindowRecord(TopHandle);
    if (TopNow && !(TopNow->ExStyle & WS_EX_NOACTIVATE)) ActivateWindow(TopHandle, WA_CLICKACTIVE, true);
  }
  return Eat || !FindWindowRecord(T.Wnd);
}

void SetButtonKey(TInputState& In, WORD Key, bool Down) {
  if (Down) {
    if (!(In.Keys[Key] & 0x80)) In.Keys[Key] ^= 0x01;
    In.Keys[Key] |= 0x80;
    In.AsyncKeys[Key] |= 0x80;
  } else {
    In.Keys[Key] &= 0x7F;
    In.AsyncKeys[Key] &= 0x7F;
  }
}

}  // namespace

void DeliverMouseMove(TPoint Screen) {
  TInputState& In = Input();
  In.CursorPos = Screen;
  const TMouseTarget T = MouseTarget(Screen);
  FollowHover(T);
  if (T.Wnd == 0) return;
  if (!SendSetCursor(T, WM_MOUSEMOVE) || T.Refused()) return;
  QueueMouseMessage(T, WM_MOUSEMOVE, Screen);
}

void DeliverMouseButton(TMouseKey Key, bool Down, TPoint Screen) {
  TInputState& In = Input();
  // A press somewhere else comes with the move there, as the pointer had to travel.
  if (!(Screen == In.CursorPos)) DeliverMouseMove(Screen);
  In.CursorPos = Screen;
  const WORD VirtualKey = Key == mkLeft ? VK_LBUTTON : Key == mkRight ? VK_RBUTTON : VK_MBUTTON;
  SetButtonKey(In, VirtualKey, Down);

  const UINT DownMsg = Key == mkLeft ? WM_LBUTTONDOWN : Key == mkRight ? WM_RBUTTONDOWN : WM_MBUTTONDOWN;
  const TMouseTarget T = MouseTarget(Screen);
  if (T.Wnd == 0) {
    if (Down) In.LastClickWnd = 0;
    return;
  }
  UINT Msg = Down ? DownMsg : DownMsg + 1;
  if (Down && !T.Refused()) {
    const DWORD Now = rtl::GetTickCount();
    const bool Double = IsDoubleClick(T, DownMsg, Screen, Now);
    In.LastClickWnd = T.Wnd;
    In.LastClickMsg = DownMsg;
    In.LastClickTime = Now;
    In.LastClickPos = Screen;
    In.LastClickWasDouble = Double;
    if (Double) Msg = DownMsg + 2;
  }
  const UINT Delivered = T.Client() ? Msg : Msg - NonClientOffset;
  if (Down && !T.Captured && !T.Refused()) {
    const DWORD Mark = In.NextQueuedPress++;
    In.QueuedPresses[Mark] = {T.Wnd, T.Hit, Delivered};
    QueueMouseMessage(T, Msg, Screen, Mark);
    return;
  }
  if (!SendSetCursor(T, Delivered) || T.Refused()) return;
  QueueMouseMessage(T, Msg, Screen);
}

bool TakeQueuedPress(DWORD Mark) {
  TInputState& In = Input();
  const auto It = In.QueuedPresses.find(Mark);
  if (It == In.QueuedPresses.end()) return false;
  const TQueuedPress Press = It->second;
  In.QueuedPresses.erase(It);
  if (!FindWindowRecord(Press.Wnd)) return false;
  const TMouseTarget T{Press.Wnd, Press.Hit, false};
  const bool Eaten = MouseActivate(T, Press.Delivered);
  if (!FindWindowRecord(T.Wnd)) return false;
  return SendSetCursor(T, Press.Delivered) && !Eaten;
}

void ForgetQueuedPress(DWORD Mark) { Input().QueuedPresses.erase(Mark); }

void DeliverMouseWheel(int Delta, TPoint Screen) {
  TInputState& In = Input();
  In.CursorPos = Screen;
  const HWND Target = In.Focus != 0 ? In.Focus : In.Active;
  if (Target == 0) return;
  QueueMessage(Target, WM_MOUSEWHEEL, MAKEWPARAM(static_cast<int>(MouseKeyFlags(In)), Delta), PointToLParam(Screen));
}

bool GetCursorPos(TPoint& P) {
  TWindowSystem* S = SystemOrNull();
  P = S ? S->Input.CursorPos : TPoint{};
  return S != nullptr;
}

bool SetCursorPos(int X, int Y) {
  DeliverMouseMove({X, Y});
  return true;
}

bool TrackMouseEvent(TRACKMOUSEEVENT& Event) {
  TInputState& In = Input();
  const bool NonClient = (Event.dwFlags & TME_NONCLIENT) != 0;
  if (Event.dwFlags & TME_QUERY) {
    Event.dwFlags = In.TrackLeave != 0 ? (TME_LEAVE | (In.TrackNonClient ? TME_NONCLIENT : 0)) : 0;
    Event.hwndTrack = In.TrackLeave;
    Event.dwHoverTime = 0;
    return true;
  }
  // Hover tracking is not emulated: the request is accepted and never fires.
  if (!(Event.dwFlags & TME_LEAVE)) return true;
  if (Event.dwFlags & TME_CANCEL) {
    if (In.TrackLeave == Event.hwndTrack && In.TrackNonClient == NonClient) In.TrackLeave = 0;
    return true;
  }
  if (!CheckWindow(Event.hwndTrack)) return false;
  if (In.Hover != Event.hwndTrack || In.HoverNonClient != NonClient) {
    // The pointer is already elsewhere: the leave comes at once.
    if (In.TrackLeave == Event.hwndTrack) In.TrackLeave = 0;
    QueueMessage(Event.hwndTrack, NonClient ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
    return true;
  }
  In.TrackLeave = Event.hwndTrack;
  In.TrackNonClient = NonClient;
  return true;
}

unsigned GetDoubleClickTime() { return gfx::GetDoubleClickTime(); }

bool DragDetect(HWND Wnd, TPoint P) {
  (void)Wnd, (void)P;
  return false;
}

}  // namespace win
