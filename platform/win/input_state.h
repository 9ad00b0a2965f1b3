#pragma once
// Focus, activation, capture, keyboard, mouse, cursor and caret state. Internal to
// platform/win.

#include <cstdint>
#include <map>
#include <memory>
#include <vector>

#include "platform/gfx/surface.h"
#include "platform/rtl/types.h"
#include "platform/win/types.h"

namespace win {

// Per window.
struct TWindowInputState {
  // The child that had focus when this top-level window was last deactivated.
  HWND LastFocus = 0;
  bool AcceptFiles = false;
};

struct TCursorRecord {
  UINT_PTR SystemId = 0;
  std::shared_ptr<const gfx::TSurface> Image;
  TPoint HotSpot{};
};

// Files dropped on a window: the point in the window's client coordinates, and whether
// it fell in the client area.
struct TDropRecord {
  TPoint Point{};
  bool InClient = false;
  std::vector<rtl::String> Files;
};

// A button press queued before its activation: the activation, the cursor message and
// whether the press is eaten are settled when the press is taken from the queue, as a
// press read from the input queue would be, so what the activation posts comes after it.
struct TQueuedPress {
  HWND Wnd = 0;
  LRESULT Hit = 0;
  // The button message as the window hears it (client or non-client).
  UINT Delivered = 0;
};

struct TInputState {
  HWND Focus = 0;
  HWND Active = 0;
  HWND Capture = 0;
  bool AppActive = false;

  // Key state table: bit 0x80 down, bit 0x01 toggled; the physical state for
  // GetAsyncKeyState.
  BYTE Keys[256]{};
  BYTE AsyncKeys[256]{};

  TPoint CursorPos{};
  // The window the pointer is over (for WM_SETCURSOR and enter/leave tracking) and the
  // window tracking WM_MOUSELEAVE.
  HWND Hover = 0;
  // The pointer is over Hover's non-client area.
  bool HoverNonClient = false;
  HWND TrackLeave = 0;
  // The tracking asked for the non-client area (TME_NONCLIENT: WM_NCMOUSELEAVE).
  bool TrackNonClient = false;

  // The last button press, for double clicks.
  HWND LastClickWnd = 0;
  UINT LastClickMsg = 0;
  DWORD LastClickTime = 0;
  TPoint LastClickPos{};
  bool LastClickWasDouble = false;

  // Cursors by handle; system cursors are made once.
  std::map<HCURSOR, TCursorRecord> Cursors;
  std::map<rtl::String, TCursorRecord> NamedCursorImages;
  HCURSOR NextCursor = 1;
  HCURSOR Current = 0;
  int ShowCount = 0;

  // The caret.
  HWND CaretOwner = 0;
  TRect CaretRect{};
  int CaretHideCount = 1;
  // The bitmap argument of CreateCaret: 0 solid, 1 grey, else a bitmap.
  UINT_PTR CaretBitmap = 0;

  int Beeps = 0;

  // Dropped files and gestures handed out to windows, by handle.
  std::map<HDROP, TDropRecord> Drops;
  std::map<HGESTUREINFO, GESTUREINFO> Gestures;
  std::uintptr_t NextInputHandle = 1;
  // The window a gesture under way goes to (from its first message to GF_END), and the
  // numbers that tie its messages together.
  HWND GestureTarget = 0;
  DWORD GestureInstance = 0;
  DWORD GestureSequence = 0;

  // Presses in the queue whose activation waits, by the mark in their message.
  std::map<DWORD, TQueuedPress> QueuedPresses;
  DWORD NextQueuedPress = 1;
};

}  // namespace win
