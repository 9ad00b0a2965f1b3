// Focus, activation and capture. The focus window gets the keys, the active window is
// the top-level window holding it, and the capture window gets the mouse. Every change
// is announced with the classic messages; handlers may change focus or activation again
// or destroy windows while they run, so each step looks at the state afresh after every
// message it sends.

#include "platform/win/cursor.h"
#include "platform/win/input.h"
#include "platform/win/internal.h"
#include "platform/win/queue.h"

namespace win {
namespace {

// Whether Wnd is Ancestor or lies inside it, by the parent chain.
bool IsSelfOrDescendant(HWND Wnd, HWND Ancestor) {
  if (Wnd == 0 || Ancestor == 0) return false;
  for (TWindowRecord* R = FindWindowRecord(Wnd); R; R = FindWindowRecord(R->Parent))
    if (R->Handle == Ancestor) return true;
  return false;
}

bool Focusable(const TWindowRecord* R) {
  return R && !R->Destroying && !R->MessageOnly && IsVisibleChain(R) && IsEnabledChain(R);
}

bool Activatable(const TWindowRecord* R) { return R && !R->MessageOnly && !R->Destroying && !(R->Style & WS_DISABLED); }

WPARAM ActivateWParam(HWND Wnd, WORD How) {
  const TWindowRecord* R = FindWindowRecord(Wnd);
  return MAKEWPARAM(How, R && R->Minimized ? 1 : 0);
}

void BroadcastActivateApp(bool Active) {
  TWindowSystem& S = System();
  const std::vector<HWND> TopLevels = S.TopLevels;
  for (HWND H : TopLevels) {
    const TWindowRecord* R = FindWindowRecord(H);
    if (R && !R->MessageOnly && !R->Destroying) SendMessage(H, WM_ACTIVATEAPP, Active ? 1 : 0, S.ThreadId);
  }
}

// Whether Window is owned by Owner, directly or through its owner's owner.
bool IsOwnedBy(const TWindowRecord* Window, HWND Owner) {
  for (const TWindowRecord* R = FindWindowRecord(Window->Owner); R; R = FindWindowRecord(R->Owner))
    if (R->Handle == Owner) return true;
  return false;
}

// Where activation goes when the active window goes away: its owner when that can take
// it, else the first top-level window in z-order that can (shown, not minimised). The
// windows a dying window owns are about to go with it, so they are passed over.
HWND NextToActivate(HWND Leaving, bool Destroying) {
  TWindowSystem& S = System();
  auto Candidate = [&](const TWindowRecord* C) {
    return Activatable(C) && C->Handle != Leaving && IsVisibleChain(C) && !(C->Style & WS_CHILD) &&
           !(C->ExStyle & WS_EX_NOACTIVATE) && !(Destroying && IsOwnedBy(C, Leaving));
  };
  if (const TWindowRecord* L = FindWindowRecord(Leaving))
    if (const TWindowRecord* Owner = FindWindowRecord(L->Owner); Candidate(Owner)) return Owner->Handle;
  for (HWND H : S.TopLevels)
    if (Candidate(FindWindowRecord(H))) return H;
  return 0;
}

// After a window became active: focus goes back to the child it remembered, or to the
// window itself when its handlers left focus elsewhere; focus never stays in an
// inactive window.
void RestoreFocusAfterActivation(HWND Wnd) {
  TInputState& In = Input();
  TWindowRecord* R = FindWindowRecord(Wnd);
  if (!R) return;
  const HWND Last = R->Input.LastFocus;
  R->Input.LastFocus = 0;
  const bool FocusInside = IsSelfOrDescendant(In.Focus, Wnd);
  if (Last != 0 && Last != Wnd && IsSelfOrDescendant(Last, Wnd) && Focusable(FindWindowRecord(Last)) &&
      (!FocusInside || In.Focus == Wnd))
    SetFocus(Last);
  else if (!FocusInside)
    SetFocus(Wnd);
  if (In.Active == Wnd && In.Focus != 0 && !IsSelfOrDescendant(In.Focus, Wnd)) SetFocus(0);
}

}  // namespace

HWND ActivateWindow(HWND Wnd, WORD How, bool RestoreFocus) {
  TInputState& In = Input();
  if (Wnd != 0) {
    TWindowRecord* R = CheckWindow(Wnd);
    if (!R) return 0;
    R = TopLevelOf(R);
    if (!Activatable(R)) return 0;
    Wnd = R->Handle;
  }
  const HWND Old = In.Active;
  if (Wnd == Old) return Old;
  if (Wnd != 0) CallCbtHooks(HCBT_ACTIVATE, Wnd, 0);

  if (TWindowRecord* O = FindWindowRecord(Old)) {
    // Remember where focus was, to give it back when the window is activated again.
    if (IsSelfOrDescendant(In.Focus, Old)) O->Input.LastFocus = In.Focus;
    SendMessage(Old, WM_NCACTIVATE, 0, 0);
    if (In.Active != Old) return Old;
    SendMessage(Old, WM_ACTIVATE, ActivateWParam(Old, WA_INACTIVE), static_cast<LPARAM>(Wnd));
    if (In.Active != Old) return Old;
  }
  if (Wnd != 0 && !Activatable(FindWindowRecord(Wnd))) Wnd = 0;

  In.Active = Wnd;
  const bool WasAppActive = In.AppActive;
  In.AppActive = Wnd != 0;
  if (WasAppActive != In.AppActive) {
    BroadcastActivateApp(In.AppActive);
    if (In.Active != Wnd) return Old;
  }
  if (Wnd == 0) {
    SetFocus(0);
    return Old;
  }

  const HWND OldAlive = FindWindowRecord(Old) ? Old : 0;
  SendMessage(Wnd, WM_NCACTIVATE, 1, 0);
  if (In.Active != Wnd) return Old;
  SendMessage(Wnd, WM_ACTIVATE, ActivateWParam(Wnd, How), static_cast<LPARAM>(OldAlive));
  if (In.Active == Wnd && RestoreFocus) RestoreFocusAfterActivation(Wnd);
  return Old;
}

HWND SetFocus(HWND Wnd) {
  TInputState& In = Input();
  const HWND Before = In.Focus;
  if (Wnd == 0) {
    if (Before == 0) return 0;
    CallCbtHooks(HCBT_SETFOCUS, 0, static_cast<LPARAM>(Before));
    In.Focus = 0;
    if (FindWindowRecord(Before)) SendMessage(Before, WM_KILLFOCUS, 0, 0);
    return Before;
  }
  TWindowRecord* R = CheckWindow(Wnd);
  if (!Focusable(R)) return 0;
  if (Before == Wnd) return Wnd;

  const HWND Top = TopLevelOf(R)->Handle;
  if (In.Active != Top) {
    // The caller gives focus itself: no need to put back what the window remembered.
    ActivateWindow(Top, WA_ACTIVE, false);
    if (In.Active != Top || !Focusable(FindWindowRecord(Wnd))) return 0;
    if (In.Focus == Wnd) return Before;
  }

  CallCbtHooks(HCBT_SETFOCUS, Wnd, static_cast<LPARAM>(In.Focus));
  const HWND Old = In.Focus;
  In.Focus = Wnd;
  if (Old != 0 && FindWindowRecord(Old)) {
    SendMessage(Old, WM_KILLFOCUS, Wnd, 0);
    // A handler took focus elsewhere, or destroyed the window gaining it.
    if (In.Focus != Wnd) return Before;
  }
  if (!FindWindowRecord(Wnd)) {
    In.Focus = 0;
    return Before;
  }
  SendMessage(Wnd, WM_SETFOCUS, FindWindowRecord(Old) ? Old : 0, 0);
  return Before;
}

HWND GetFocus() {
  TWindowSystem* S = SystemOrNull();
  return S ? S->Input.Focus : 0;
}

HWND SetActiveWindow(HWND Wnd) { return ActivateWindow(Wnd, WA_ACTIVE, true); }

HWND GetActiveWindow() {
  TWindowSystem* S = SystemOrNull();
  return S ? S->Input.Active : 0;
}

bool SetForegroundWindow(HWND Wnd) {
  TWindowRecord* R = CheckWindow(Wnd);
  if (!R) return false;
  const HWND Top = TopLevelOf(R)->Handle;
  ActivateWindow(Top, WA_ACTIVE, true);
  return Input().Active == Top;
}

HWND GetForegroundWindow() { return GetActiveWindow(); }

HWND SetCapture(HWND Wnd) {
  TInputState& In = Input();
  if (Wnd != 0 && !CheckWindow(Wnd)) return 0;
  const HWND Old = In.Capture;
  if (Wnd == Old) return Old;
  In.Capture = Wnd;
  if (Old != 0 && FindWindowRecord(Old)) SendMessage(Old, WM_CAPTURECHANGED, 0, static_cast<LPARAM>(Wnd));
  return Old;
}

bool ReleaseCapture() {
  SetCapture(0);
  return true;
}

HWND GetCapture() {
  TWindowSystem* S = SystemOrNull();
  return S ? S->Input.Capture : 0;
}

void ForgetWindowInput(HWND Wnd, bool Destroying) {
  TWindowSystem* S = SystemOrNull();
  if (!S || Wnd == 0) return;
  TInputState& In = S->Input;
  // A handle whose window is already gone counts as inside: nothing may keep it.
  auto Inside = [&](HWND X) { return X != 0 && (X == Wnd || !FindWindowRecord(X) || IsSelfOrDescendant(X, Wnd)); };

  if (Inside(In.Hover)) In.Hover = 0;
  if (Inside(In.LastClickWnd)) In.LastClickWnd = 0;
  if (Inside(In.GestureTarget)) In.GestureTarget = 0;
  if (Inside(In.TrackLeave)) {
    const HWND Tracked = In.TrackLeave;
    In.TrackLeave = 0;
    if (!Destroying && FindWindowRecord(Tracked))
      QueueMessage(Tracked, In.TrackNonClient ? WM_NCMOUSELEAVE : WM_MOUSELEAVE, 0, 0);
  }
  if (Destroying && Inside(In.CaretOwner)) DestroyCaret();

  if (Destroying) {
    if (Inside(In.Focus)) In.Focus = 0;
    if (Inside(In.Capture)) In.Capture = 0;
    if (Inside(In.Active)) {
      In.Active = 0;
      if (const HWND Next = NextToActivate(Wnd, true)) {
        ActivateWindow(Next, WA_ACTIVE, true);
      } else if (In.AppActive) {
        In.AppActive = false;
        BroadcastActivateApp(false);
      }
    }
    return;
  }

  if (Inside(In.Capture)) ReleaseCapture();
  if (Inside(In.Active)) {
    // Only a window that went out of sight gives up activation; a disabled one that
    // still shows stays active until another window takes over.
    const TWindowRecord* R = FindWindowRecord(In.Active);
    if (!R || !IsVisibleChain(R)) ActivateWindow(NextToActivate(In.Active, false), WA_ACTIVE, true);
  }
  if (Inside(In.Focus)) SetFocus(0);
}

void ActivateOnShow(HWND TopLevel, bool NoActivate) {
  if (NoActivate) return;
  const TWindowRecord* R = FindWindowRecord(TopLevel);
  if (!R || R->MessageOnly || (R->Style & WS_CHILD) || (R->ExStyle & WS_EX_NOACTIVATE)) return;
  ActivateWindow(TopLevel, WA_ACTIVE, true);
}

}  // namespace win
