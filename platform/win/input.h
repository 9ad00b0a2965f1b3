#pragma once
// Focus, activation, capture, the keyboard state, mouse tracking and the other input
// services. Input itself comes from the back end (backend.h): it is queued as
// messages and routed here (mouse to the capture window or the window under the point,
// keys and the wheel to the focus window).

#include <vector>

#include "platform/rtl/types.h"
#include "platform/win/types.h"

namespace win {

// --- Focus: WM_KILLFOCUS to the old window (wParam = the new one), then WM_SETFOCUS to
// the new (wParam = the old). Focusing a window in an inactive top-level window
// activates that window first. Answers the previous focus; 0 for a window that is not
// there, hidden or disabled (nothing changes then).
HWND SetFocus(HWND Wnd);
HWND GetFocus();

// --- Activation of top-level windows: WM_NCACTIVATE and WM_ACTIVATE(WA_INACTIVE,
// lParam = the new one) to the loser, then WM_ACTIVATE(WA_ACTIVE or WA_CLICKACTIVE,
// lParam = the old) to the winner, which gets focus back to the child that had it (the
// default handling of WM_ACTIVATE focuses the window). WM_ACTIVATEAPP when the
// application as a whole becomes active or inactive.
HWND SetActiveWindow(HWND Wnd);
HWND GetActiveWindow();
bool SetForegroundWindow(HWND Wnd);
HWND GetForegroundWindow();

// --- Capture: mouse messages go to the capture window wherever the pointer is.
// Changing or releasing capture sends WM_CAPTURECHANGED to the loser (lParam = the new
// holder).
HWND SetCapture(HWND Wnd);
bool ReleaseCapture();
HWND GetCapture();

// --- Keyboard state, kept from the input the back end delivers. GetKeyState answers
// with the high bit set (negative) while the key is down and the low bit toggled by each
// press; GetAsyncKeyState the physical state (high bit) for keys and mouse buttons.
std::int16_t GetKeyState(int VirtualKey);
std::int16_t GetAsyncKeyState(int VirtualKey);
bool GetKeyboardState(BYTE* State256);
bool SetKeyboardState(const BYTE* State256);

// The character a key makes with the shift state in State256 (for TranslateMessage):
// letters, digits and punctuation of the US layout, Ctrl+letter 1..26, Backspace 8,
// Tab 9, Enter 13, Esc 27; 0 when the key makes none.
char16_t CharFromKey(WORD VirtualKey, const BYTE* State256);
// The virtual key and shift state (bit 0 Shift, 1 Ctrl, 2 Alt) typing a character needs
// on the US layout; false for a character no key makes (it is delivered as WM_CHAR
// alone).
bool KeyFromChar(char16_t Ch, WORD& VirtualKey, int& ShiftState);
// MapVirtualKey (VK to scan code and back), kept simple: the scan code is the key.
UINT MapVirtualKey(UINT Code, UINT MapType);
void MessageBeep(UINT Type);
// How many MessageBeep calls there were (tests).
int BeepCount();

// --- Mouse.
bool GetCursorPos(TPoint& P);
bool SetCursorPos(int X, int Y);
// WM_MOUSELEAVE (and WM_MOUSEHOVER) tracking for one window at a time.
bool TrackMouseEvent(TRACKMOUSEEVENT& Event);
unsigned GetDoubleClickTime();
// Answers false: the window system has no drag detection loop of its own; the
// framework measures the drag threshold itself.
bool DragDetect(HWND Wnd, TPoint P);

// --- Files dropped on a window (WS_EX_ACCEPTFILES): WM_DROPFILES with an HDROP that
// DragQueryFile reads and DragFinish frees.
void DragAcceptFiles(HWND Wnd, bool Accept);
// Index 0xFFFFFFFF answers the count; else the file name at Index ("" past the end).
UINT DragQueryFile(HDROP Drop, UINT Index, rtl::String* Name);
bool DragQueryPoint(HDROP Drop, TPoint& P);
void DragFinish(HDROP Drop);

// --- Gestures (pan). WM_GESTURE carries an HGESTUREINFO in lParam, read by
// GetGestureInfo and freed by CloseGestureInfoHandle.
constexpr DWORD GID_BEGIN = 1;
constexpr DWORD GID_END = 2;
constexpr DWORD GID_ZOOM = 3;
constexpr DWORD GID_PAN = 4;
constexpr DWORD GF_BEGIN = 0x00000001;
constexpr DWORD GF_INERTIA = 0x00000002;
constexpr DWORD GF_END = 0x00000004;
bool GetGestureInfo(HGESTUREINFO Info, GESTUREINFO& Out);
bool CloseGestureInfoHandle(HGESTUREINFO Info);

// --- Input method: there is no input method editor in this window system; these keep
// the calls harmless.
bool ImmIsIME();

}  // namespace win
