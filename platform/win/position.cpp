// Where windows are: SetWindowPos and the calls over it (moving, z-order with the topmost
// band, showing and hiding, minimised and maximised placement), coordinates, window
// regions, layered attributes and finding the window under a point.

#include "platform/win/position.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "platform/gfx/metrics.h"
#include "platform/win/internal.h"
#include "platform/win/messages.h"
#include "platform/win/monitor.h"
#include "platform/win/paint.h"
#include "platform/win/queue.h"
#include "platform/win/styles.h"

namespace win {

namespace {

// WINDOWPLACEMENT flags.
constexpr UINT WPF_RESTORETOMAXIMIZED = 0x0002;

bool IsTopLevel(const TWindowRecord* Window) { return Window->Parent == 0 && !Window->MessageOnly; }

// The client rectangle WM_NCCALCSIZE answered, kept inside the window rectangle.
TRect KeepInside(const TRect& Client, const TRect& Window) {
  TRect R;
  R.Left = std::clamp(Client.Left, Window.Left, Window.Right);
  R.Top = std::clamp(Client.Top, Window.Top, Window.Bottom);
  R.Right = std::clamp(Client.Right, R.Left, Window.Right);
  R.Bottom = std::clamp(Client.Bottom, R.Top, Window.Bottom);
  return R;
}

// --- Z-order.

// Moves Window within its siblings as InsertAfter asks; top-level windows keep the
// topmost band ahead of the others. Answers whether the order or the band changed.
bool Reorder(TWindowRecord* Window, HWND InsertAfter) {
  TWindowSystem& S = System();
  std::vector<HWND>* List = nullptr;
  if (Window->Parent != 0) {
    TWindowRecord* Parent = FindWindowRecord(Window->Parent);
    if (!Parent) return false;
    List = &Parent->Children;
  } else {
    List = &S.TopLevels;
  }
  auto Here = std::find(List->begin(), List->end(), Window->Handle);
  if (Here == List->end()) return false;
  std::vector<HWND> Old = *List;
  DWORD OldExStyle = Window->ExStyle;
  const std::size_t OldIndex = static_cast<std::size_t>(Here - List->begin());
  List->erase(Here);

  bool Banded = Window->Parent == 0;
  if (Banded) {
    if (InsertAfter == HWND_TOPMOST) Window->ExStyle |= WS_EX_TOPMOST;
    // A window sent to the bottom leaves the band, as one asked out of it.
    if (InsertAfter == HWND_BOTTOM || (InsertAfter == HWND_NOTOPMOST && (Window->ExStyle & WS_EX_TOPMOST)))
      Window->ExStyle &= ~WS_EX_TOPMOST;
  }
  bool Topmost = Banded && (Window->ExStyle & WS_EX_TOPMOST);
  // Where the band of Window starts and ends in the list without it.
  std::size_t BandStart = 0, BandEnd = List->size();
  if (Banded) {
    std::size_t FirstNormal = 0;
    while (FirstNormal < List->size()) {
      const TWindowRecord* Other = FindWindowRecord((*List)[FirstNormal]);
      if (!Other || !(Other->ExStyle & WS_EX_TOPMOST)) break;
      ++FirstNormal;
    }
    if (Topmost)
      BandEnd = FirstNormal;
    else
      BandStart = FirstNormal;
  }
  std::size_t Index = OldIndex;
  if (InsertAfter == HWND_TOP || InsertAfter == HWND_TOPMOST) {
    Index = BandStart;
  } else if (InsertAfter == HWND_NOTOPMOST) {
    Index = (OldExStyle & WS_EX_TOPMOST) ? BandStart : OldIndex;
  } else if (InsertAfter == HWND_BOTTOM) {
    Index = BandEnd;
  } else {
    auto After = std::find(List->begin(), List->end(), InsertAfter);
    if (After != List->end()) Index = static_cast<std::size_t>(After - List->begin()) + 1;
  }
  Index = std::clamp(Index, BandStart, BandEnd);
  List->insert(List->begin() + static_cast<std::ptrdiff_t>(Index), Window->Handle);
  return *List != Old || Window->ExStyle != OldExStyle;
}

// --- Invalidation of what a change uncovered.

// Invalidates the parts of Old that New no longer covers (parent client coordinates):
// what a child window uncovered by moving, shrinking or hiding. Only its parent and the
// siblings there repaint; other top-level windows have images of their own.
void InvalidateUncovered(const TWindowRecord* Window, const TRect& Old, const TRect* New) {
  const TWindowRecord* Parent = FindWindowRecord(Window->Parent);
  if (!Parent || !IsVisibleChain(Parent)) return;
  TRect Area;
  if (!gfx::IntersectRect(Area, Old, {0, 0, Parent->Client.Width(), Parent->Client.Height()})) return;
  gfx::TRegion Uncovered(Area);
  if (New) Uncovered = gfx::TRegion::Combine(Uncovered, gfx::TRegion(*New), gfx::RGN_DIFF);
  const HWND ParentWnd = Parent->Handle;
  for (const TRect& R : Uncovered.Rects())
    RedrawWindow(ParentWnd, &R, nullptr, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN);
}

// --- The one place windows move.

struct TPlacement {
  HWND InsertAfter = 0;
  int X = 0, Y = 0, Width = 0, Height = 0;
  UINT Flags = 0;
  // The client area changed meaning (minimised, restored, maximised) though maybe not
  // size: WM_SIZE is sent regardless.
  bool StateChanged = false;
};

bool PlaceWindow(HWND Wnd, TPlacement Place) {
  TWindowRecord* Window = CheckWindow(Wnd);
  if (!Window) return false;
  UINT Flags = Place.Flags;
  // Message-only windows are never shown.
  if (Window->MessageOnly) Flags &= ~SWP_SHOWWINDOW;
  bool WasVisible = (Window->Style & WS_VISIBLE) != 0;
  if (Flags & SWP_SHOWWINDOW) Flags &= ~SWP_HIDEWINDOW;
  if (WasVisible) Flags &= ~SWP_SHOWWINDOW;
  if (!WasVisible) Flags &= ~SWP_HIDEWINDOW;

  if (Flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW)) {
    SendMessage(Wnd, WM_SHOWWINDOW, (Flags & SWP_SHOWWINDOW) ? 1 : 0, 0);
    if (!(Window = FindWindowRecord(Wnd))) return false;
  }

  WINDOWPOS Pos{Wnd, Place.InsertAfter, Place.X, Place.Y, Place.Width, Place.Height, Flags};
  if (Flags & SWP_NOMOVE) {
    Pos.x = Window->Rect.Left;
    Pos.y = Window->Rect.Top;
  }
  if (Flags & SWP_NOSIZE) {
    Pos.cx = Window->Rect.Width();
    Pos.cy = Window->Rect.Height();
  }
  if (!(Flags & SWP_NOSENDCHANGING)) {
    SendMessage(Wnd, WM_WINDOWPOSCHANGING, 0, reinterpret_cast<LPARAM>(&Pos));
    if (!(Window = FindWindowRecord(Wnd))) return false;
    // The handler may change the place, the size and the flags, not the visibility
    // already announced.
    Flags = (Pos.flags & ~(SWP_SHOWWINDOW | SWP_HIDEWINDOW)) | (Flags & (SWP_SHOWWINDOW | SWP_HIDEWINDOW));
  }

  const TRect OldRect = Window->Rect;
  const TRect OldClient = Window->Client;
  const bool WasShowing = IsVisibleChain(Window);
  // A place and size a program may set to anything: the edges stop at the ends of the int
  // range.
  const bool Move = !(Flags & SWP_NOMOVE);
  const bool Size = !(Flags & SWP_NOSIZE);
  const TRect NewRect = gfx::Bounds(Move ? Pos.x : OldRect.Left, Move ? Pos.y : OldRect.Top,
                                    Size ? std::max(0, Pos.cx) : OldRect.Width(),
                                    Size ? std::max(0, Pos.cy) : OldRect.Height());
  const bool Moved = NewRect.TopLeft() != OldRect.TopLeft();
  const bool Sized = NewRect.Size() != OldRect.Size();

  TRect NewClient = OffsetBy(OldClient, {gfx::ClampCoord(rtl::Int64{NewRect.Left} - OldRect.Left),
                                         gfx::ClampCoord(rtl::Int64{NewRect.Top} - OldRect.Top)});
  if (Sized || (Flags & SWP_FRAMECHANGED)) {
    NCCALCSIZE_PARAMS Calc;
    Calc.rgrc[0] = NewRect;
    Calc.rgrc[1] = OldRect;
    Calc.rgrc[2] = OldClient;
    Calc.lppos = &Pos;
    SendMessage(Wnd, WM_NCCALCSIZE, 1, reinterpret_cast<LPARAM>(&Calc));
    if (!(Window = FindWindowRecord(Wnd))) return false;
    NewClient = KeepInside(Calc.rgrc[0], NewRect);
  }

  bool ZChanged = !(Flags & SWP_NOZORDER) && Reorder(Window, Pos.hwndInsertAfter);
  Window->Rect = NewRect;
  Window->Client = NewClient;
  const bool ClientMoved = NewClient.TopLeft() != OldClient.TopLeft();
  const bool ClientSized = NewClient.Size() != OldClient.Size();
  const bool Showing = (Flags & SWP_SHOWWINDOW) != 0;
  const bool Hiding = (Flags & SWP_HIDEWINDOW) != 0;
  if (Showing) Window->Style |= WS_VISIBLE;
  if (Hiding) Window->Style &= ~WS_VISIBLE;
  if (Flags & SWP_FRAMECHANGED) Window->Paint.FrameDirty = true;

  const bool TopLevel = IsTopLevel(Window);
  if (TopLevel && (Sized || Showing)) SizeBackingImage(Window);

  const bool NowShowing = IsVisibleChain(Window);
  if (Hiding || (WasShowing && !NowShowing)) {
    // Top-level windows have images of their own: the windows they uncover need no
    // repainting, the back end composes them again.
    if (WasShowing && !TopLevel) InvalidateUncovered(Window, OldRect, nullptr);
    if (Hiding) {
      ForgetWindowInput(Wnd, false);
      if (!(Window = FindWindowRecord(Wnd))) return false;
    }
  } else if (NowShowing && (Showing || !WasShowing)) {
    // A window that appears is painted whole, even under SWP_NOREDRAW: nothing else would
    // ever draw it.
    InvalidateWholeWindow(Window);
  } else if (NowShowing) {
    if (!TopLevel && (Moved || Sized)) InvalidateUncovered(Window, OldRect, &NewRect);
    bool FrameMoved = (Flags & SWP_FRAMECHANGED) && (ClientSized || ClientMoved);
    if (!(Flags & SWP_NOREDRAW) && (Sized || FrameMoved || (Moved && !TopLevel) || Place.StateChanged))
      InvalidateWholeWindow(Window);
    // Raised or lowered among its siblings: what overlaps there is drawn again.
    if (ZChanged && !TopLevel) InvalidateUncovered(Window, NewRect, nullptr);
  }

  if (TopLevel) {
    if (Showing) NotifyBackend(Window, wcShown);
    if (Hiding) NotifyBackend(Window, wcHidden);
    if (Moved || Sized) NotifyBackend(Window, wcMoved);
    if (ZChanged) NotifyBackend(Window, wcZOrder);
    // Showing activates, and so does any placement of a shown window that does not ask
    // for SWP_NOACTIVATE (a form brought to the front).
    const bool Activates = Showing || (NowShowing && !Window->Minimized && System().Input.Active != Wnd);
    if (Activates) {
      ActivateOnShow(Wnd, (Flags & SWP_NOACTIVATE) != 0);
      if (!(Window = FindWindowRecord(Wnd))) return false;
    }
  }

  Pos.x = NewRect.Left;
  Pos.y = NewRect.Top;
  Pos.cx = NewRect.Width();
  Pos.cy = NewRect.Height();
  Pos.flags = Flags;
  if (!Moved) Pos.flags |= SWP_NOMOVE;
  if (!Sized) Pos.flags |= SWP_NOSIZE;
  if (!ZChanged) Pos.flags |= SWP_NOZORDER;
  if (!ClientMoved) Pos.flags |= SWP_NOCLIENTMOVE;
  if (!ClientSized && !Place.StateChanged) Pos.flags |= SWP_NOCLIENTSIZE;
  SendMessage(Wnd, WM_WINDOWPOSCHANGED, 0, reinterpret_cast<LPARAM>(&Pos));
  return true;
}

// --- Placement states.

UINT ShowFlags(bool Show, bool Activate) {
  UINT Flags = Show ? SWP_SHOWWINDOW : 0;
  if (!Activate) Flags |= SWP_NOACTIVATE | SWP_NOZORDER;
  return Flags;
}

// The rectangle a maximised window fills: its monitor's work area (a child: its parent's
// client area), as WM_GETMINMAXINFO leaves it.
TRect MaximizedRect(HWND Wnd, const TWindowRecord* Window) {
  TRect Area;
  if (Window->Parent != 0) {
    GetClientRect(Window->Parent, Area);
  } else {
    MONITORINFO Info;
    if (GetMonitorInfo(MonitorFromRect(Window->Rect, MONITOR_DEFAULTTONEAREST), Info)) Area = Info.rcWork;
  }
  MINMAXINFO MinMax;
  MinMax.ptMaxSize = {Area.Width(), Area.Height()};
  MinMax.ptMaxPosition = {0, 0};
  MinMax.ptMinTrackSize = {gfx::GetSystemMetrics(gfx::SM_CXMINTRACK), gfx::GetSystemMetrics(gfx::SM_CYMINTRACK)};
  MinMax.ptMaxTrackSize = {gfx::GetSystemMetrics(gfx::SM_CXMAXTRACK), gfx::GetSystemMetrics(gfx::SM_CYMAXTRACK)};
  SendMessage(Wnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&MinMax));
  return gfx::Bounds(Area.Left + MinMax.ptMaxPosition.X, Area.Top + MinMax.ptMaxPosition.Y, MinMax.ptMaxSize.X,
                     MinMax.ptMaxSize.Y);
}

bool Minimize(HWND Wnd, bool Activate) {
  TWindowRecord* Window = FindWindowRecord(Wnd);
  if (!Window) return false;
  bool Changed = !Window->Minimized;
  if (Changed) {
    if (!Window->Maximized) Window->NormalRect = Window->Rect;
    Window->Minimized = true;
    Window->Style = (Window->Style | WS_MINIMIZE) & ~WS_MAXIMIZE;
  }
  bool Show = !(Window->Style & WS_VISIBLE);
  TPlacement Place;
  Place.Flags = SWP_NOMOVE | SWP_NOSIZE | ShowFlags(Show, Activate);
  Place.StateChanged = Changed;
  if (!PlaceWindow(Wnd, Place)) return false;
  if (!(Window = FindWindowRecord(Wnd))) return false;
  if (Changed && IsTopLevel(Window)) {
    // An icon shows nothing of the window: the back end takes it off the screen, and it
    // no longer holds the keyboard unless it was asked to stay active.
    NotifyBackend(Window, wcHidden);
    if (!Activate) ForgetWindowInput(Wnd, false);
  }
  return true;
}

bool Maximize(HWND Wnd, bool Activate) {
  TWindowRecord* Window = FindWindowRecord(Wnd);
  if (!Window) return false;
  bool Changed = !Window->Maximized || Window->Minimized;
  bool WasMinimized = Window->Minimized;
  TPlacement Place;
  if (Changed) {
    // The normal rectangle is taken only from the normal state; a minimised window kept
    // it when it was minimised.
    if (!Window->Maximized && !Window->Minimized) Window->NormalRect = Window->Rect;
    TRect Target = MaximizedRect(Wnd, Window);
    if (!(Window = FindWindowRecord(Wnd))) return false;
    Window->Maximized = true;
    Window->Minimized = false;
    Window->Style = (Window->Style | WS_MAXIMIZE) & ~WS_MINIMIZE;
    Place.X = Target.Left;
    Place.Y = Target.Top;
    Place.Width = Target.Width();
    Place.Height = Target.Height();
  } else {
    Place.Flags = SWP_NOMOVE | SWP_NOSIZE;
  }
  Place.Flags |= ShowFlags(!(Window->Style & WS_VISIBLE), Activate);
  Place.StateChanged = Changed;
  if (!PlaceWindow(Wnd, Place)) return false;
  if (WasMinimized && (Window = FindWindowRecord(Wnd)) && IsTopLevel(Window)) NotifyBackend(Window, wcShown);
  return true;
}

// Back from minimised or maximised: to the normal rectangle, or (ToNormal false) from
// minimised to maximised when that is where it came from.
bool Restore(HWND Wnd, bool ToNormal, bool Activate) {
  TWindowRecord* Window = FindWindowRecord(Wnd);
  if (!Window) return false;
  bool WasMinimized = Window->Minimized;
  if (WasMinimized && Window->Maximized && !ToNormal) return Maximize(Wnd, Activate);
  TPlacement Place;
  bool Changed = Window->Minimized || Window->Maximized;
  if (Changed) {
    Window->Minimized = false;
    Window->Maximized = false;
    Window->Style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
    Place.X = Window->NormalRect.Left;
    Place.Y = Window->NormalRect.Top;
    Place.Width = Window->NormalRect.Width();
    Place.Height = Window->NormalRect.Height();
  } else {
    Place.Flags = SWP_NOMOVE | SWP_NOSIZE;
  }
  Place.Flags |= ShowFlags(!(Window->Style & WS_VISIBLE), Activate);
  Place.StateChanged = Changed;
  if (!PlaceWindow(Wnd, Place)) return false;
  if (WasMinimized && (Window = FindWindowRecord(Wnd)) && IsTopLevel(Window)) {
    NotifyBackend(Window, wcShown);
    InvalidateWholeWindow(Window);
  }
  return true;
}

bool Show(HWND Wnd, bool Activate) {
  TWindowRecord* Window = FindWindowRecord(Wnd);
  if (!Window) return false;
  if (Window->Style & WS_VISIBLE) return true;
  TPlacement Place;
  Place.Flags = SWP_NOMOVE | SWP_NOSIZE | ShowFlags(true, Activate);
  return PlaceWindow(Wnd, Place);
}

// --- Hit testing by point.

// The window among Siblings (z-order) under the screen point, descending into children;
// windows answering HTTRANSPARENT let the point through to the ones below. Hit is what
// the window found answered to WM_NCHITTEST; a disabled window is not asked (it cannot
// be transparent) and counts as HTERROR.
HWND SearchPoint(const std::vector<HWND>& Siblings, TPoint P, LRESULT& Hit) {
  for (HWND Wnd : Siblings) {
    TWindowRecord* Window = FindWindowRecord(Wnd);
    if (!Window || Window->MessageOnly || !(Window->Style & WS_VISIBLE)) continue;
    if (Window->Parent == 0 && Window->Minimized) continue;
    if (!WindowHitsPoint(Window, P)) continue;
    if (gfx::PtInRect(ScreenClientRect(Window), P)) {
      std::vector<HWND> Children = Window->Children;
      if (HWND Child = SearchPoint(Children, P, Hit)) return Child;
      if (!(Window = FindWindowRecord(Wnd))) continue;
    }
    if (Window->Style & WS_DISABLED) {
      Hit = HTERROR;
      return Wnd;
    }
    Hit = SendMessage(Wnd, WM_NCHITTEST, 0, PointToLParam(P));
    if (Hit == HTTRANSPARENT) continue;
    return Wnd;
  }
  return 0;
}

}  // namespace

// --- position.h

bool SetWindowPos(HWND Wnd, HWND InsertAfter, int X, int Y, int Width, int Height, UINT Flags) {
  TPlacement Place;
  Place.InsertAfter = InsertAfter;
  Place.X = X;
  Place.Y = Y;
  Place.Width = Width;
  Place.Height = Height;
  Place.Flags = Flags;
  return PlaceWindow(Wnd, Place);
}

bool MoveWindow(HWND Wnd, int X, int Y, int Width, int Height, bool Repaint) {
  return SetWindowPos(Wnd, 0, X, Y, Width, Height, SWP_NOZORDER | SWP_NOACTIVATE | (Repaint ? 0 : SWP_NOREDRAW));
}

bool BringWindowToTop(HWND Wnd) { return SetWindowPos(Wnd, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); }

bool ShowWindow(HWND Wnd, int CmdShow) {
  TWindowRecord* Window = CheckWindow(Wnd);
  if (!Window) return false;
  bool WasVisible = (Window->Style & WS_VISIBLE) != 0;
  if (Window->MessageOnly) return WasVisible;
  switch (CmdShow) {
    case SW_HIDE:
      if (WasVisible)
        SetWindowPos(Wnd, 0, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
      break;
    case SW_SHOWNORMAL:
    case SW_SHOWDEFAULT:
      Restore(Wnd, true, true);
      break;
    case SW_SHOWNOACTIVATE:
      Restore(Wnd, true, false);
      break;
    case SW_RESTORE:
      Restore(Wnd, false, true);
      break;
    case SW_SHOW:
      Show(Wnd, true);
      break;
    case SW_SHOWNA:
      Show(Wnd, false);
      break;
    case SW_SHOWMINIMIZED:
      Minimize(Wnd, true);
      break;
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE:
      Minimize(Wnd, false);
      break;
    case SW_SHOWMAXIMIZED:
      Maximize(Wnd, true);
      break;
    default:
      break;
  }
  return WasVisible;
}

bool IsWindowVisible(HWND Wnd) {
  const TWindowRecord* Window = FindWindowRecord(Wnd);
  if (!Window || Window->MessageOnly) return false;
  while (Window) {
    if (!(Window->Style & WS_VISIBLE)) return false;
    if (Window->Parent == 0) return true;
    Window = FindWindowRecord(Window->Parent);
  }
  return false;
}

bool IsIconic(HWND Wnd) {
  const TWindowRecord* Window = FindWindowRecord(Wnd);
  return Window && Window->Minimized;
}

bool IsZoomed(HWND Wnd) {
  const TWindowRecord* Window = FindWindowRecord(Wnd);
  return Window && Window->Maximized && !Window->Minimized;
}

bool GetWindowPlacement(HWND Wnd, WINDOWPLACEMENT& Placement) {
  const TWindowRecord* Window = CheckWindow(Wnd);
  if (!Window) return false;
  Placement.length = sizeof(WINDOWPLACEMENT);
  Placement.flags = Window->Minimized && Window->Maximized ? WPF_RESTORETOMAXIMIZED : 0;
  Placement.showCmd = Window->Minimized ? SW_SHOWMINIMIZED : Window->Maximized ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL;
  Placement.ptMinPosition = {-1, -1};
  Placement.ptMaxPosition = Window->Maximized ? Window->Rect.TopLeft() : TPoint{-1, -1};
  Placement.rcNormalPosition = (Window->Minimized || Window->Maximized) ? Window->NormalRect : Window->Rect;
  return true;
}

bool SetWindowPlacement(HWND Wnd, const WINDOWPLACEMENT& Placement) {
  TWindowRecord* Window = CheckWindow(Wnd);
  if (!Window) return false;
  const TRect Normal = Placement.rcNormalPosition;
  auto KeepNormal = [&] {
    if (TWindowRecord* W = FindWindowRecord(Wnd)) W->NormalRect = Normal;
  };
  switch (Placement.showCmd) {
    case SW_SHOWMINIMIZED:
    case SW_MINIMIZE:
    case SW_SHOWMINNOACTIVE: {
      Minimize(Wnd, Placement.showCmd == SW_SHOWMINIMIZED);
      KeepNormal();
      if (TWindowRecord* W = FindWindowRecord(Wnd))
        if (Placement.flags & WPF_RESTORETOMAXIMIZED) W->Maximized = true;
      return true;
    }
    case SW_SHOWMAXIMIZED:
      Maximize(Wnd, true);
      KeepNormal();
      return true;
    default:
      break;
  }
  // A normal placement: the window goes to its normal rectangle, shown as asked.
  bool Changed = Window->Minimized || Window->Maximized;
  bool WasMinimized = Window->Minimized;
  Window->Minimized = false;
  Window->Maximized = false;
  Window->Style &= ~(WS_MINIMIZE | WS_MAXIMIZE);
  Window->NormalRect = Normal;
  TPlacement Place;
  Place.X = Normal.Left;
  Place.Y = Normal.Top;
  Place.Width = Normal.Width();
  Place.Height = Normal.Height();
  Place.StateChanged = Changed;
  bool Visible = (Window->Style & WS_VISIBLE) != 0;
  switch (Placement.showCmd) {
    case SW_HIDE:
      Place.Flags = SWP_NOZORDER | SWP_NOACTIVATE | (Visible ? SWP_HIDEWINDOW : 0);
      break;
    case SW_SHOWNA:
    case SW_SHOWNOACTIVATE:
      Place.Flags = ShowFlags(!Visible, false);
      break;
    default:
      Place.Flags = ShowFlags(!Visible, true);
      break;
  }
  if (!PlaceWindow(Wnd, Place)) return false;
  if (WasMinimized && (Window = FindWindowRecord(Wnd)) && IsTopLevel(Window) && (Window->Style & WS_VISIBLE)) {
    NotifyBackend(Window, wcShown);
    InvalidateWholeWindow(Window);
  }
  return true;
}

bool GetWindowRect(HWND Wnd, TRect& R) {
  if (SystemOrNull() && Wnd != 0 && Wnd == System().Desktop) {
    R = VirtualScreenRect();
    return true;
  }
  const TWindowRecord* Window = CheckWindow(Wnd);
  if (!Window) return false;
  R = ScreenWindowRect(Window);
  return true;
}

bool GetClientRect(HWND Wnd, TRect& R) {
  if (SystemOrNull() && Wnd != 0 && Wnd == System().Desktop) {
    TRect Screen = VirtualScreenRect();
    R = {0, 0, Screen.Width(), Screen.Height()};
    return true;
  }
  const TWindowRecord* Window = CheckWindow(Wnd);
  if (!Window) return false;
  R = {0, 0, Window->Client.Width(), Window->Client.Height()};
  return true;
}

namespace {

// The screen position of a window's client origin; the desktop and 0 stand for the
// screen itself.
bool ClientOrigin(HWND Wnd, TPoint& Origin) {
  if (Wnd == 0 || Wnd == System().Desktop) {
    Origin = {0, 0};
    return true;
  }
  const TWindowRecord* Window = CheckWindow(Wnd);
  if (!Window) return false;
  Origin = ScreenClientRect(Window).TopLeft();
  return true;
}

}  // namespace

bool ClientToScreen(HWND Wnd, TPoint& P) {
  TPoint Origin;
  if (Wnd == 0 || !ClientOrigin(Wnd, Origin)) return false;
  P.X += Origin.X;
  P.Y += Origin.Y;
  return true;
}

bool ScreenToClient(HWND Wnd, TPoint& P) {
  TPoint Origin;
  if (Wnd == 0 || !ClientOrigin(Wnd, Origin)) return false;
  P.X -= Origin.X;
  P.Y -= Origin.Y;
  return true;
}

int MapWindowPoints(HWND From, HWND To, TPoint* Points, UINT Count) {
  TPoint FromOrigin, ToOrigin;
  if (!ClientOrigin(From, FromOrigin) || !ClientOrigin(To, ToOrigin)) return 0;
  int dx = FromOrigin.X - ToOrigin.X;
  int dy = FromOrigin.Y - ToOrigin.Y;
  for (UINT I = 0; Points && I < Count; ++I) {
    Points[I].X += dx;
    Points[I].Y += dy;
  }
  return static_cast<int>(static_cast<std::uint32_t>(dx & 0xFFFF) | (static_cast<std::uint32_t>(dy & 0xFFFF) << 16));
}

int SetWindowRgn(HWND Wnd, HRGN Region, bool Redraw) {
  TWindowRecord* Window = CheckWindow(Wnd);
  if (!Window) return 0;
  const bool Showing = IsVisibleChain(Window);
  const TRect Old = Window->Rect;
  if (Region) {
    Window->Region = *Region;
    delete Region;
  } else {
    Window->Region.reset();
  }
  if (IsTopLevel(Window)) NotifyBackend(Window, wcStyle);
  if (Redraw && Showing) {
    if (!IsTopLevel(Window)) InvalidateUncovered(Window, Old, nullptr);
    InvalidateWholeWindow(Window);
  }
  return 1;
}

int GetWindowRgn(HWND Wnd, HRGN Region) {
  const TWindowRecord* Window = CheckWindow(Wnd);
  if (!Window || !Window->Region || !Region) return gfx::ERROR;
  *Region = *Window->Region;
  return Region->Kind();
}

bool SetLayeredWindowAttributes(HWND Wnd, COLORREF Key, BYTE Alpha, DWORD Flags) {
  TWindowRecord* Window = CheckWindow(Wnd);
  if (!Window || !(Window->ExStyle & WS_EX_LAYERED)) return false;
  Window->LayeredKey = Key;
  Window->LayeredAlpha = Alpha;
  Window->LayeredFlags = Flags & (LWA_COLORKEY | LWA_ALPHA);
  if (IsTopLevel(Window)) NotifyBackend(Window, wcStyle);
  return true;
}

bool GetLayeredWindowAttributes(HWND Wnd, COLORREF* Key, BYTE* Alpha, DWORD* Flags) {
  const TWindowRecord* Window = CheckWindow(Wnd);
  if (!Window || !(Window->ExStyle & WS_EX_LAYERED)) return false;
  if (Key) *Key = Window->LayeredKey;
  if (Alpha) *Alpha = Window->LayeredAlpha;
  if (Flags) *Flags = Window->LayeredFlags;
  return true;
}

HWND WindowFromPoint(TPoint P) {
  LRESULT Hit = HTNOWHERE;
  return WindowFromPointHit(P, Hit);
}

HWND WindowFromPointHit(TPoint Screen, LRESULT& Hit) {
  std::vector<HWND> TopLevels = System().TopLevels;
  Hit = HTNOWHERE;
  HWND Found = SearchPoint(TopLevels, Screen, Hit);
  if (!Found) Hit = HTNOWHERE;
  return Found;
}

HWND ChildWindowFromPoint(HWND Parent, TPoint P) {
  TWindowSystem& S = System();
  const std::vector<HWND>* Children = nullptr;
  TPoint Origin{0, 0};
  if (Parent == S.Desktop) {
    Children = &S.TopLevels;
  } else {
    const TWindowRecord* Window = CheckWindow(Parent);
    if (!Window) return 0;
    TRect Client = ScreenClientRect(Window);
    Origin = Client.TopLeft();
    TRect Own = OffsetBy(ScreenWindowRect(Window), {-Origin.X, -Origin.Y});
    if (!gfx::PtInRect(Own, P)) return 0;
    Children = &Window->Children;
  }
  TPoint Screen{P.X + Origin.X, P.Y + Origin.Y};
  for (HWND Child : *Children) {
    const TWindowRecord* Window = FindWindowRecord(Child);
    if (!Window || Window->MessageOnly || !(Window->Style & WS_VISIBLE)) continue;
    if (WindowHitsPoint(Window, Screen)) return Child;
  }
  return Parent;
}

}  // namespace win
