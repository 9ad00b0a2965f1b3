// DefWindowProc: what a window does with a message its procedure leaves alone. The frame
// (size, hit codes, drawing) comes from frame.cpp and the scroll bars' clicks from
// scrollbars.cpp; the rest is the classic default handling.

#include <algorithm>
#include <cstdint>

#include "platform/gfx/color.h"
#include "platform/gfx/dc.h"
#include "platform/win/cursor.h"
#include "platform/win/input.h"
#include "platform/win/internal.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/position.h"
#include "platform/win/queue.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"

namespace win {

namespace {

// Both halves count: a window with a parent but no WS_CHILD handles its messages itself. Callers
// that pass this test can send to Window->Parent without checking it for 0.
bool IsChildWindow(const TWindowRecord* Window) { return Window->Parent != 0 && (Window->Style & WS_CHILD); }

// The class brush; a system colour index plus one stands for that colour's brush, as
// classes register it.
HBRUSH ClassBrush(const TWindowRecord* Window) {
  if (!Window->Class) return nullptr;
  HBRUSH Brush = Window->Class->Class.hbrBackground;
  auto Value = reinterpret_cast<std::uintptr_t>(Brush);
  // Values from 1 to COLOR_ENDCOLORS + 1 are taken as an index plus one, so 6 gives the brush of
  // colour 5. 0 stays null, which makes WM_ERASEBKGND answer 0.
  if (Value != 0 && Value <= static_cast<std::uintptr_t>(gfx::COLOR_ENDCOLORS) + 1)
    return gfx::GetSysColorBrush(static_cast<int>(Value) - 1);
  return Brush;
}

HCURSOR ClassCursor(HWND Wnd) {
  const TWindowRecord* Window = FindWindowRecord(Wnd);
  return Window && Window->Class ? Window->Class->Class.hCursor : 0;
}

// The request climbs by recursion: a parent that leaves it to DefWindowProc asks its own parent in
// turn, so the outermost one decides first and 0 passes the choice back down. Window is not used
// after the send, because a handler may have destroyed it.
LRESULT SetCursorForHit(HWND Wnd, WPARAM Under, LPARAM LParam) {
  const TWindowRecord* Window = FindWindowRecord(Wnd);
  if (!Window) return 0;
  // A child lets its parent decide first; an answer stops it.
  if (IsChildWindow(Window) && SendMessage(Window->Parent, WM_SETCURSOR, Under, LParam) != 0) return 1;
  // The hit code is signed: a low word of 0xFFFE must become -2 to match HTERROR.
  const auto Hit = static_cast<std::int16_t>(LOWORD(static_cast<std::uintptr_t>(LParam)));
  const UINT Mouse = HIWORD(static_cast<std::uintptr_t>(LParam));
  UINT_PTR Shape = IDC_ARROW;
  switch (Hit) {
    case HTCLIENT: {
      // The class cursor of the window under the pointer, which the parents asked on
      // its behalf also set.
      HCURSOR Cursor = ClassCursor(FindWindowRecord(static_cast<HWND>(Under)) ? static_cast<HWND>(Under) : Wnd);
      // With no class cursor the shape stays as it is, and 0 tells a child that asked that nothing
      // was chosen.
      if (!Cursor) return 0;
      SetCursor(Cursor);
      return 1;
    }
    case HTERROR:
      if (Mouse == WM_LBUTTONDOWN || Mouse == WM_RBUTTONDOWN || Mouse == WM_MBUTTONDOWN) MessageBeep(0);
      break;
    case HTLEFT:
    case HTRIGHT:
      Shape = IDC_SIZEWE;
      break;
    case HTTOP:
    case HTBOTTOM:
      Shape = IDC_SIZENS;
      break;
    case HTTOPLEFT:
    case HTBOTTOMRIGHT:
      Shape = IDC_SIZENWSE;
      break;
    case HTTOPRIGHT:
    case HTBOTTOMLEFT:
      Shape = IDC_SIZENESW;
      break;
    default:
      break;
  }
  // Hits without a case of their own, and HTERROR after its beep, get the arrow.
  SetCursor(LoadCursor(0, Shape));
  return 1;
}

void Activated(HWND Wnd, WPARAM WParam) {
  const TWindowRecord* Window = FindWindowRecord(Wnd);
  if (!Window || LOWORD(WParam) == WA_INACTIVE || Window->Minimized) return;
  HWND Focus = GetFocus();
  // Focus already inside is left alone, so a child that took it during activation keeps it.
  if (Focus == Wnd || (Focus != 0 && IsChild(Wnd, Focus))) return;
  // ActivateWindow sets Active before it sends WM_ACTIVATE, so this does not activate the window a
  // second time. RestoreFocusAfterActivation can still move focus on to the remembered child,
  // since it does so when focus sits on the window itself.
  SetFocus(Wnd);
}

LRESULT SetText(HWND Wnd, LPARAM LParam) {
  TWindowRecord* Window = FindWindowRecord(Wnd);
  if (!Window) return 0;
  const auto* Text = reinterpret_cast<const char16_t*>(LParam);
  Window->Text = Text ? rtl::String(Text) : rtl::String();
  // WS_CAPTION is made of two bits, so the whole mask is compared; a plain border would pass a
  // nonzero test.
  if ((Window->Style & WS_CAPTION) == WS_CAPTION) Window->Paint.FrameDirty = true;
  if (Window->Parent == 0) NotifyBackend(Window, wcStyle);
  return 1;
}

LRESULT GetText(HWND Wnd, WPARAM Capacity, LPARAM LParam) {
  const TWindowRecord* Window = FindWindowRecord(Wnd);
  auto* Buffer = reinterpret_cast<char16_t*>(LParam);
  // Capacity is unsigned: 0 must be turned away here, or Capacity - 1 below would wrap to a huge
  // count.
  if (!Window || !Buffer || Capacity == 0) return 0;
  // Capacity includes the terminator: a text of 5 with a capacity of 4 copies 3 characters, ends
  // them with a zero and answers 3.
  std::size_t Count = std::min<std::size_t>(Window->Text.size(), Capacity - 1);
  std::copy_n(Window->Text.data(), Count, Buffer);
  Buffer[Count] = u'\0';
  return static_cast<LRESULT>(Count);
}

void PositionChanged(HWND Wnd, const WINDOWPOS* Pos) {
  if (!Pos) return;
  const TWindowRecord* Window = FindWindowRecord(Wnd);
  if (!Window) return;
  if (!(Pos->flags & SWP_NOCLIENTSIZE)) {
    WPARAM Kind = Window->Minimized ? SIZE_MINIMIZED : Window->Maximized ? SIZE_MAXIMIZED : SIZE_RESTORED;
    SendMessage(Wnd, WM_SIZE, Kind, MAKELPARAM(Window->Client.Width(), Window->Client.Height()));
    // The WM_SIZE handler may have destroyed the window, so the record is looked up again before
    // its client origin is read.
    if (!(Window = FindWindowRecord(Wnd))) return;
  }
  if (!(Pos->flags & SWP_NOCLIENTMOVE))
    SendMessage(Wnd, WM_MOVE, 0, MAKELPARAM(Window->Client.Left, Window->Client.Top));
}

void SysCommand(HWND Wnd, WPARAM Command) {
  // The low four bits are not part of the command: 0xF023 is handled as 0xF020.
  switch (Command & 0xFFF0) {
    case SC_CLOSE:
      SendMessage(Wnd, WM_CLOSE, 0, 0);
      break;
    case SC_MINIMIZE:
      ShowWindow(Wnd, SW_MINIMIZE);
      break;
    case SC_MAXIMIZE:
      ShowWindow(Wnd, SW_SHOWMAXIMIZED);
      break;
    case SC_RESTORE:
      ShowWindow(Wnd, SW_RESTORE);
      break;
    default:
      break;
  }
}

}  // namespace

// Window is looked up once, so it holds only until a message goes out; cases that send one go on
// with Wnd alone.
LRESULT DefWindowProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) {
  TWindowRecord* Window = FindWindowRecord(Wnd);
  if (!Window) return 0;
  switch (Msg) {
    case WM_NCCREATE:
      // Creation goes on.
      return 1;
    case WM_NCCALCSIZE: {
      // A nonzero WParam means LParam points to NCCALCSIZE_PARAMS, of which only the first
      // rectangle is changed; otherwise it points to a single rectangle. Either way the window
      // rectangle is replaced in place by the client one.
      if (WParam) {
        if (auto* Params = reinterpret_cast<NCCALCSIZE_PARAMS*>(LParam))
          Params->rgrc[0] = ClientFromWindowRect(Window, Params->rgrc[0]);
      } else if (auto* R = reinterpret_cast<TRect*>(LParam)) {
        *R = ClientFromWindowRect(Window, *R);
      }
      return 0;
    }
    case WM_NCHITTEST:
      return FrameHitTest(Window, LParamToPoint(LParam));
    case WM_NCPAINT: {
      if (HDC DC = GetWindowDC(Wnd)) {
        PaintFrame(Window, DC);
        ReleaseDC(Wnd, DC);
      }
      return 0;
    }
    case WM_NCACTIVATE:
      // The frame is only marked here; BeginPaint calls PaintFrameIfDirty before it hands out its
      // context.
      if ((Window->Style & WS_CAPTION) == WS_CAPTION) Window->Paint.FrameDirty = true;
      return 1;
    case WM_ERASEBKGND: {
      HBRUSH Brush = ClassBrush(Window);
      auto DC = reinterpret_cast<HDC>(WParam);
      // BeginPaint turns this 0 into fErase = true, and EraseNow keeps the erase pending.
      if (!Brush || !DC) return 0;
      TRect Client;
      GetClientRect(Wnd, Client);
      gfx::FillRect(DC, Client, Brush);
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT Paint;
      // Even with nothing to draw, BeginPaint must run: it empties the update region and sends the
      // pending WM_ERASEBKGND.
      if (BeginPaint(Wnd, Paint)) EndPaint(Wnd, Paint);
      return 0;
    }
    case WM_SETCURSOR:
      return SetCursorForHit(Wnd, WParam, LParam);
    case WM_MOUSEACTIVATE:
      if (IsChildWindow(Window)) {
        if (LRESULT Answer = SendMessage(Window->Parent, WM_MOUSEACTIVATE, WParam, LParam)) return Answer;
      }
      return MA_ACTIVATE;
    case WM_ACTIVATE:
      Activated(Wnd, WParam);
      return 0;
    case WM_CLOSE:
      DestroyWindow(Wnd);
      return 0;
    case WM_SETTEXT:
      return SetText(Wnd, LParam);
    case WM_GETTEXT:
      return GetText(Wnd, WParam, LParam);
    case WM_GETTEXTLENGTH:
      return static_cast<LRESULT>(Window->Text.size());
    case WM_SETREDRAW:
      // InvalidationAllowed tests this flag along the parent chain, so it stops drawing in the
      // descendants too. Turning it back on invalidates nothing here.
      Window->Paint.RedrawOff = WParam == 0;
      return 0;
    case WM_RBUTTONUP: {
      // A right click nobody took becomes the request for a context menu, at the
      // click's screen point.
      TPoint P = LParamToPoint(LParam);
      ClientToScreen(Wnd, P);
      SendMessage(Wnd, WM_CONTEXTMENU, Wnd, PointToLParam(P));
      return 0;
    }
    case WM_CONTEXTMENU:
      // WParam still names the window first clicked, and the point is in screen coordinates, so
      // both stay valid at each parent.
      if (IsChildWindow(Window)) SendMessage(Window->Parent, WM_CONTEXTMENU, WParam, LParam);
      return 0;
    case WM_WINDOWPOSCHANGED:
      // WM_SIZE and WM_MOVE are sent from here, so a procedure that keeps this message to itself
      // does not get them by this path.
      PositionChanged(Wnd, reinterpret_cast<const WINDOWPOS*>(LParam));
      return 0;
    case WM_NCLBUTTONDOWN:
      if (WParam == static_cast<WPARAM>(HTVSCROLL))
        ClickScrollBar(Wnd, SB_VERT, LParamToPoint(LParam));
      else if (WParam == static_cast<WPARAM>(HTHSCROLL))
        ClickScrollBar(Wnd, SB_HORZ, LParamToPoint(LParam));
      return 0;
    case WM_SYSCOMMAND:
      SysCommand(Wnd, WParam);
      return 0;
    case WM_CANCELMODE:
      // Another window's capture is left alone.
      if (GetCapture() == Wnd) ReleaseCapture();
      return 0;
    case WM_QUERYENDSESSION:
      return 1;
    default:
      // WM_GETMINMAXINFO keeps the values it came with; WM_SHOWWINDOW, WM_GETDLGCODE,
      // WM_GETFONT and everything else answer 0.
      return 0;
  }
}

}  // namespace win
