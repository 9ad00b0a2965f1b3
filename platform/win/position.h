#pragma once
// Where windows are and how they show: positions and sizes, z-order with the topmost
// band, showing and hiding, minimised and normal placement, coordinates, window regions,
// layered attributes and hit testing by point.
//
// Coordinates: a child's window rectangle is kept in its parent's client coordinates, a
// top-level window's in screen coordinates. The client area lies inside the window
// rectangle by what WM_NCCALCSIZE answers (the frame, the scroll bars).

#include "platform/win/types.h"

namespace win {

// Sends WM_WINDOWPOSCHANGING (which may change the WINDOWPOS), recomputes the client
// area with WM_NCCALCSIZE when the size changes or SWP_FRAMECHANGED is given, moves the
// window, then WM_WINDOWPOSCHANGED, whose default handling sends WM_MOVE and WM_SIZE.
// Showing activates a top-level window unless SWP_NOACTIVATE; hiding a window that holds
// focus or capture takes them away. Unless SWP_NOREDRAW, the uncovered and newly covered
// areas are invalidated; hiding never invalidates other windows' contents beyond what it
// uncovered.
bool SetWindowPos(HWND Wnd, HWND InsertAfter, int X, int Y, int Width, int Height, UINT Flags);
bool MoveWindow(HWND Wnd, int X, int Y, int Width, int Height, bool Repaint);
bool BringWindowToTop(HWND Wnd);

// Answers whether the window was visible before. SW_SHOWMINIMIZED / SW_MINIMIZE iconify a
// top-level window (WM_SIZE with SIZE_MINIMIZED), SW_RESTORE / SW_SHOWNORMAL bring back
// its normal rectangle, SW_SHOWMAXIMIZED fills its monitor's work area.
bool ShowWindow(HWND Wnd, int CmdShow);
// Visible: the window and every ancestor carry WS_VISIBLE.
bool IsWindowVisible(HWND Wnd);
bool IsIconic(HWND Wnd);
bool IsZoomed(HWND Wnd);
bool GetWindowPlacement(HWND Wnd, WINDOWPLACEMENT& Placement);
bool SetWindowPlacement(HWND Wnd, const WINDOWPLACEMENT& Placement);

// The window rectangle in screen coordinates.
bool GetWindowRect(HWND Wnd, TRect& R);
// Grows a client rectangle into the window rectangle a window of Style and ExStyle has
// around it: border, caption, client edge and, with Menu, a menu bar. Scroll bars are
// not counted.
bool AdjustWindowRectEx(TRect& Rect, DWORD Style, bool Menu, DWORD ExStyle);
// The client area at (0, 0).
bool GetClientRect(HWND Wnd, TRect& R);
bool ClientToScreen(HWND Wnd, TPoint& P);
bool ScreenToClient(HWND Wnd, TPoint& P);
// Maps points from From's client coordinates to To's (0 = screen); answers the offset
// (low word x, high word y) as the classic call does.
int MapWindowPoints(HWND From, HWND To, TPoint* Points, UINT Count);

// The window region, in window coordinates, limits what is drawn of the window and where
// it is hit. The window system takes ownership of Region (deleted with delete); null
// removes it. GetWindowRgn copies it into Region and answers its kind (ERROR when none).
int SetWindowRgn(HWND Wnd, HRGN Region, bool Redraw);
int GetWindowRgn(HWND Wnd, HRGN Region);

// Layered windows (WS_EX_LAYERED): the colour key is drawn transparent, the alpha blends
// the whole window. Composited by the snapshot and by the real back end.
bool SetLayeredWindowAttributes(HWND Wnd, COLORREF Key, BYTE Alpha, DWORD Flags);
bool GetLayeredWindowAttributes(HWND Wnd, COLORREF* Key, BYTE* Alpha, DWORD* Flags);

// The deepest visible, enabled-or-not window whose region holds the screen point, by
// z-order with the topmost band first; windows answering HTTRANSPARENT to WM_NCHITTEST
// are passed through. 0 over the bare desktop.
HWND WindowFromPoint(TPoint P);
// The child of Parent (direct, visible) holding the point in Parent's client
// coordinates, Parent itself when none does, 0 when outside Parent.
HWND ChildWindowFromPoint(HWND Parent, TPoint P);

// Window scroll bars (WS_HSCROLL / WS_VSCROLL): kept per window, shown in the frame.
int SetScrollInfo(HWND Wnd, int Bar, const SCROLLINFO& Info, bool Redraw);
bool GetScrollInfo(HWND Wnd, int Bar, SCROLLINFO& Info);
int SetScrollPos(HWND Wnd, int Bar, int Pos, bool Redraw);
int GetScrollPos(HWND Wnd, int Bar);
bool SetScrollRange(HWND Wnd, int Bar, int Min, int Max, bool Redraw);
bool ShowScrollBar(HWND Wnd, int Bar, bool Show);

}  // namespace win
