#pragma once
// The window system's basic types in their classic shapes. Handles are pointer-sized
// numbers (0 = none) so they travel in message parameters; a window's handle is never
// reused while the window system lives, so IsWindow on a destroyed one answers false.

#include <cstdint>

#include "platform/gfx/dc.h"
#include "platform/gfx/region.h"
#include "platform/gfx/types.h"
#include "platform/rtl/types.h"

namespace win {

using gfx::HBRUSH;
using gfx::HDC;
using gfx::HRGN;
using gfx::TPoint;
using gfx::TRect;
using gfx::TSize;

using UINT = std::uint32_t;
using DWORD = std::uint32_t;
using WORD = std::uint16_t;
using BYTE = std::uint8_t;
using BOOL = bool;
using WPARAM = std::uintptr_t;
using LPARAM = std::intptr_t;
using LRESULT = std::intptr_t;
using LONG_PTR = std::intptr_t;
using UINT_PTR = std::uintptr_t;
using ATOM = std::uint16_t;
using COLORREF = gfx::COLORREF;

using HWND = std::uintptr_t;
using HMONITOR = std::uintptr_t;
using HCURSOR = std::uintptr_t;
using HICON = std::uintptr_t;
using HGLOBAL = std::uintptr_t;
using HANDLE = std::uintptr_t;
using HHOOK = std::uintptr_t;
using HDROP = std::uintptr_t;
using HGESTUREINFO = std::uintptr_t;
using HINSTANCE = std::uintptr_t;

// A window procedure. Plain functions and object-bound procedures (a closure over the
// object, as the framework's controls use) are both reached through this opaque,
// pointer-sized value, so a procedure can be stored with SetWindowLongPtr and chained
// with CallWindowProc. Made by MakeWndProc / MakeObjectInstance (window.h).
class TWndProcInstance;
using WNDPROC = TWndProcInstance*;

// Word and byte helpers of message parameters.
constexpr WORD LOWORD(std::uintptr_t v) { return static_cast<WORD>(v & 0xFFFF); }
constexpr WORD HIWORD(std::uintptr_t v) { return static_cast<WORD>((v >> 16) & 0xFFFF); }
constexpr std::int16_t GET_X_LPARAM(LPARAM v) { return static_cast<std::int16_t>(v & 0xFFFF); }
constexpr std::int16_t GET_Y_LPARAM(LPARAM v) { return static_cast<std::int16_t>((v >> 16) & 0xFFFF); }
constexpr std::int16_t GET_WHEEL_DELTA_WPARAM(WPARAM v) { return static_cast<std::int16_t>(HIWORD(v)); }
constexpr LPARAM MAKELPARAM(int Low, int High) {
  return static_cast<LPARAM>(static_cast<std::uint32_t>((Low & 0xFFFF) | ((High & 0xFFFF) << 16)));
}
constexpr WPARAM MAKEWPARAM(int Low, int High) {
  return static_cast<WPARAM>(static_cast<std::uint32_t>((Low & 0xFFFF) | ((High & 0xFFFF) << 16)));
}
constexpr LPARAM PointToLParam(TPoint P) { return MAKELPARAM(P.X, P.Y); }
constexpr TPoint LParamToPoint(LPARAM v) { return {GET_X_LPARAM(v), GET_Y_LPARAM(v)}; }

// One queued or dispatched message. time is the clock's tick count when it was queued,
// pt the cursor position then (screen coordinates).
struct MSG {
  HWND hwnd = 0;
  UINT message = 0;
  WPARAM wParam = 0;
  LPARAM lParam = 0;
  DWORD time = 0;
  TPoint pt{};
  // The window system's own mark on a queued message; 0 on every message it hands out.
  DWORD lPrivate = 0;
};

// The framework's view of a message: parameters and the answer, handled by message
// methods and Dispatch.
struct TMessage {
  UINT Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  LRESULT Result = 0;

  WORD WParamLo() const { return LOWORD(WParam); }
  WORD WParamHi() const { return HIWORD(WParam); }
  WORD LParamLo() const { return LOWORD(static_cast<std::uintptr_t>(LParam)); }
  WORD LParamHi() const { return HIWORD(static_cast<std::uintptr_t>(LParam)); }
};

struct PAINTSTRUCT {
  HDC hdc = nullptr;
  BOOL fErase = false;
  TRect rcPaint{};
};

// WM_WINDOWPOSCHANGING / WM_WINDOWPOSCHANGED.
struct WINDOWPOS {
  HWND hwnd = 0;
  HWND hwndInsertAfter = 0;
  int x = 0;
  int y = 0;
  int cx = 0;
  int cy = 0;
  UINT flags = 0;
};

// WM_NCCALCSIZE: rgrc[0] is the new window rectangle on entry and the client rectangle
// on return (parent coordinates).
struct NCCALCSIZE_PARAMS {
  TRect rgrc[3]{};
  WINDOWPOS* lppos = nullptr;
};

struct WINDOWPLACEMENT {
  UINT length = sizeof(WINDOWPLACEMENT);
  UINT flags = 0;
  UINT showCmd = 0;
  TPoint ptMinPosition{};
  TPoint ptMaxPosition{};
  TRect rcNormalPosition{};
};

// WM_GETMINMAXINFO.
struct MINMAXINFO {
  TPoint ptReserved{};
  TPoint ptMaxSize{};
  TPoint ptMaxPosition{};
  TPoint ptMinTrackSize{};
  TPoint ptMaxTrackSize{};
};

struct MONITORINFO {
  DWORD cbSize = sizeof(MONITORINFO);
  TRect rcMonitor{};
  TRect rcWork{};
  DWORD dwFlags = 0;
};

struct TRACKMOUSEEVENT {
  DWORD cbSize = sizeof(TRACKMOUSEEVENT);
  DWORD dwFlags = 0;
  HWND hwndTrack = 0;
  DWORD dwHoverTime = 0;
};

struct SCROLLINFO {
  UINT cbSize = sizeof(SCROLLINFO);
  UINT fMask = 0;
  int nMin = 0;
  int nMax = 0;
  UINT nPage = 0;
  int nPos = 0;
  int nTrackPos = 0;
};

// Gesture information handed out for WM_GESTURE (lParam is its HGESTUREINFO).
struct GESTUREINFO {
  UINT cbSize = sizeof(GESTUREINFO);
  DWORD dwFlags = 0;
  DWORD dwID = 0;
  HWND hwndTarget = 0;
  TPoint ptsLocation{};
  DWORD dwInstanceID = 0;
  DWORD dwSequenceID = 0;
  std::uint64_t ullArguments = 0;
  UINT cbExtraArgs = 0;
};

}  // namespace win
