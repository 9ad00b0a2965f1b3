#pragma once
// Invalidation and painting. Each top-level window has a backing image; a child draws
// into its top-level window's image through a device context whose bounds are the
// child's place in it, clipped to what is visible of the child (its ancestors' client
// areas, its window region, and for WS_CLIPCHILDREN parents the children on top).

#include "platform/win/types.h"

namespace win {

// Adds R (client coordinates; null = the whole client area) to the update region;
// Erase marks the window for WM_ERASEBKGND at BeginPaint. Nothing happens for a window
// that is not visible or is under WM_SETREDRAW(false). A parent without WS_CLIPCHILDREN
// draws over its children, so the children the area reaches are invalidated with it.
// Each invalidation is logged for tests (backend.h). Validation touches only the window.
bool InvalidateRect(HWND Wnd, const TRect* R, bool Erase);
bool InvalidateRgn(HWND Wnd, HRGN Region, bool Erase);
bool ValidateRect(HWND Wnd, const TRect* R);
bool ValidateRgn(HWND Wnd, HRGN Region);
// The update region's bounding box in client coordinates; false when it is empty.
bool GetUpdateRect(HWND Wnd, TRect* R, bool Erase);
int GetUpdateRgn(HWND Wnd, HRGN Region, bool Erase);
// Paints now: WM_NCPAINT for a dirty frame and WM_PAINT for a non-empty update region,
// to the window and then to its descendants that need it, parents first.
bool UpdateWindow(HWND Wnd);
// RDW_* flags (styles.h): invalidate or validate the rectangle or region (both null:
// the whole window), the frame with RDW_FRAME, children with RDW_ALLCHILDREN, paint at
// once with RDW_UPDATENOW.
bool RedrawWindow(HWND Wnd, const TRect* Update, HRGN Region, UINT Flags);
// WM_SETREDRAW(false) stops invalidation and painting of a window until
// WM_SETREDRAW(true); handled by DefWindowProc.

// The paint cycle: the DC is clipped to the update region, which is validated; with the
// erase mark WM_ERASEBKGND is sent first (fErase answers whether it was not handled).
// The caret is hidden while painting.
HDC BeginPaint(HWND Wnd, PAINTSTRUCT& Paint);
bool EndPaint(HWND Wnd, const PAINTSTRUCT& Paint);

// A DC over the client area (GetDC) or the whole window (GetWindowDC), clipped to what
// is visible; released with ReleaseDC. GetDC(0) is a DC over a screen-sized image of its
// own: what is drawn there is not shown. GetDCEx's Clip (DCX_INTERSECTRGN /
// DCX_EXCLUDERGN) is in screen coordinates, as WM_NCPAINT hands it out, and stays the
// caller's. A DC of a window destroyed while it is out draws nowhere until released.
HDC GetDC(HWND Wnd);
HDC GetWindowDC(HWND Wnd);
HDC GetDCEx(HWND Wnd, HRGN Clip, DWORD Flags);
int ReleaseDC(HWND Wnd, HDC DC);
// The window a DC from GetDC / BeginPaint belongs to; 0 for other DCs.
HWND WindowFromDC(HDC DC);

// Moves the pixels of the client area (within Clip, null = all) by (dx, dy); the part
// the move uncovered goes into UpdateRegion / UpdateRect and, with SW_INVALIDATE, into
// the update region (with SW_ERASE marked for erasing). SW_SCROLLCHILDREN moves the
// child windows too. Answers the kind of the uncovered region. Logged for tests.
int ScrollWindowEx(HWND Wnd, int dx, int dy, const TRect* Scroll, const TRect* Clip, HRGN UpdateRegion,
                   TRect* UpdateRect, UINT Flags);
bool ScrollWindow(HWND Wnd, int dx, int dy, const TRect* Scroll, const TRect* Clip);

// Paint lock (LockWindowUpdate): one window at a time gets no painting.
bool LockWindowUpdate(HWND Wnd);

}  // namespace win
