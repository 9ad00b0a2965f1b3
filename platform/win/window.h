#pragma once
// Windows: classes, creation and destruction, window procedures, the parent/child and
// owner tree, the values kept per window (GetWindowLong), and the one hook the system
// installs (window destruction through a CBT hook).
//
// All calls are made on the thread that installed the window system (the UI thread);
// only PostMessage may be called from other threads (queue.h).

#include <functional>

#include "platform/rtl/types.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"
#include "platform/win/types.h"

namespace win {

// --- Window procedures.
using TWndProcFunction = std::function<LRESULT(HWND, UINT, WPARAM, LPARAM)>;
// An object-bound procedure in the framework's form: the message comes as a TMessage
// whose Result is the answer.
using TWndMethod = std::function<void(TMessage&)>;

// A procedure object that lives until FreeWndProc (or FreeObjectInstance); the owner of
// the closure frees it after every window using it is gone.
WNDPROC MakeWndProc(TWndProcFunction Function);
WNDPROC MakeObjectInstance(TWndMethod Method);
void FreeWndProc(WNDPROC Proc);
void FreeObjectInstance(WNDPROC Proc);
LRESULT CallWindowProc(WNDPROC Proc, HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);

// The default handling of every message no procedure handled: NCCALCSIZE by the frame,
// NCHITTEST by the frame, scroll bars and client area, NCPAINT drawing the frame,
// SETCURSOR with the class cursor (asking the parent first), MOUSEACTIVATE asking the
// parent, ERASEBKGND with the class brush, CLOSE destroying the window, SETTEXT and
// GETTEXT on the window's text, CONTEXTMENU passed to the parent, WM_PAINT validating.
LRESULT DefWindowProc(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);

// --- Classes.
struct WNDCLASS {
  UINT style = 0;
  WNDPROC lpfnWndProc = nullptr;
  int cbClsExtra = 0;
  int cbWndExtra = 0;
  HINSTANCE hInstance = 0;
  HICON hIcon = 0;
  HCURSOR hCursor = 0;
  HBRUSH hbrBackground = nullptr;
  rtl::String lpszMenuName;
  rtl::String lpszClassName;
};

// 0 when a class of that name (compared case-insensitively) is already registered.
ATOM RegisterClass(const WNDCLASS& Class);
bool UnregisterClass(const rtl::String& ClassName, HINSTANCE Instance = 0);
bool GetClassInfo(HINSTANCE Instance, const rtl::String& ClassName, WNDCLASS& Class);
rtl::String GetClassName(HWND Wnd);
// GCL_STYLE (-26) reads and writes the class style of the window's class.
constexpr int GCL_STYLE = -26;
constexpr int GCLP_HCURSOR = -12;
constexpr int GCLP_HBRBACKGROUND = -10;
LONG_PTR GetClassLongPtr(HWND Wnd, int Index);
LONG_PTR SetClassLongPtr(HWND Wnd, int Index, LONG_PTR Value);

// --- Creation.
struct CREATESTRUCT {
  LONG_PTR lpCreateParams = 0;
  HINSTANCE hInstance = 0;
  HWND hwndParent = 0;
  int cy = 0;
  int cx = 0;
  int y = 0;
  int x = 0;
  DWORD style = 0;
  rtl::String lpszName;
  rtl::String lpszClass;
  DWORD dwExStyle = 0;
};

// WM_STYLECHANGING / WM_STYLECHANGED: lParam points at it, wParam is GWL_STYLE or
// GWL_EXSTYLE. WM_STYLECHANGING may change styleNew.
struct STYLESTRUCT {
  DWORD styleOld = 0;
  DWORD styleNew = 0;
};

constexpr int CW_USEDEFAULT = static_cast<int>(0x80000000u);

// Creates a window of a registered class: WS_CHILD windows inside Parent (client
// coordinates), others top-level at screen coordinates, owned by Parent when given.
// Sends WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE (answering -1 fails the creation, and the
// window is destroyed), then WM_SIZE and WM_MOVE; WS_VISIBLE shows it. Answers 0 on
// failure with the reason in GetLastError (an unknown class, a parent that is no window).
HWND CreateWindowEx(DWORD ExStyle, const rtl::String& ClassName, const rtl::String& WindowName, DWORD Style, int X,
                    int Y, int Width, int Height, HWND Parent, LONG_PTR Menu = 0, HINSTANCE Instance = 0,
                    LONG_PTR Param = 0);
// Hides the window, sends WM_DESTROY to it and then to its children (parents first),
// WM_NCDESTROY to each (children first); releases focus, capture, timers and the queued
// messages of every destroyed window. Owned top-level windows are destroyed first.
bool DestroyWindow(HWND Wnd);
bool IsWindow(HWND Wnd);

// Classic error codes of GetLastError.
constexpr DWORD ERROR_INVALID_WINDOW_HANDLE = 1400;
constexpr DWORD ERROR_CANNOT_FIND_WND_CLASS = 1407;
constexpr DWORD ERROR_CLASS_ALREADY_EXISTS = 1410;
constexpr DWORD ERROR_TLW_WITH_WSCHILD = 1406;
constexpr DWORD ERROR_CLASS_DOES_NOT_EXIST = 1411;
constexpr DWORD ERROR_CLASS_HAS_WINDOWS = 1412;
constexpr DWORD ERROR_INVALID_INDEX = 1413;
constexpr DWORD ERROR_INVALID_PARAMETER = 87;
DWORD GetLastError();
void SetLastError(DWORD Code);

// --- The tree.
// The parent of a child window, or the owner of a top-level one (as classic GetParent).
HWND GetParent(HWND Wnd);
// Moves a window to a new parent (0 = top level); answers the old parent.
HWND SetParent(HWND Wnd, HWND NewParent);
bool IsChild(HWND Parent, HWND Wnd);
HWND GetAncestor(HWND Wnd, UINT Flags);
HWND GetWindow(HWND Wnd, UINT Cmd);
// The first child in z-order (topmost), or of the desktop when Parent is 0.
HWND GetTopWindow(HWND Parent);
// The desktop window: the parent of top-level windows for the coordinate calls. It has
// no procedure of its own worth calling; messages to it are answered 0.
HWND GetDesktopWindow();
// Children of Parent, depth first in z-order; the callback answers false to stop.
bool EnumChildWindows(HWND Parent, const std::function<bool(HWND)>& Callback);
// Top-level windows in z-order (topmost band first).
bool EnumWindows(const std::function<bool(HWND)>& Callback);
// Id (GWLP_ID) of a child window.
int GetDlgCtrlID(HWND Wnd);

// --- Values kept per window: GWL_STYLE, GWL_EXSTYLE (changing these sends
// WM_STYLECHANGING/WM_STYLECHANGED), GWLP_WNDPROC (a WNDPROC as a number), GWLP_ID,
// GWLP_USERDATA, GWLP_HWNDPARENT (the owner). Offsets from 0 address the class's
// cbWndExtra bytes in pointer-sized slots.
LONG_PTR GetWindowLongPtr(HWND Wnd, int Index);
LONG_PTR SetWindowLongPtr(HWND Wnd, int Index, LONG_PTR Value);
inline LONG_PTR GetWindowLong(HWND Wnd, int Index) { return GetWindowLongPtr(Wnd, Index); }
inline LONG_PTR SetWindowLong(HWND Wnd, int Index, LONG_PTR Value) { return SetWindowLongPtr(Wnd, Index, Value); }

// --- Text.
bool SetWindowText(HWND Wnd, const rtl::String& Text);
rtl::String GetWindowText(HWND Wnd);
int GetWindowTextLength(HWND Wnd);

// --- Enabled state: disabling sends WM_ENABLE and takes focus and capture from the
// window and its children. Answers whether the window was disabled before.
bool EnableWindow(HWND Wnd, bool Enable);
bool IsWindowEnabled(HWND Wnd);

// --- Hooks. Only the CBT hook is kept: it hears window creation and destruction.
constexpr int WH_CBT = 5;
constexpr int HCBT_MOVESIZE = 0;
constexpr int HCBT_MINMAX = 1;
constexpr int HCBT_CREATEWND = 3;
constexpr int HCBT_DESTROYWND = 4;
constexpr int HCBT_ACTIVATE = 5;
constexpr int HCBT_SETFOCUS = 9;
// nCode, wParam (the window for HCBT_DESTROYWND / CREATEWND / SETFOCUS / ACTIVATE),
// lParam. A non-zero answer to HCBT_CREATEWND or HCBT_DESTROYWND is ignored (the window
// system never vetoes).
using HOOKPROC = std::function<LRESULT(int, WPARAM, LPARAM)>;
HHOOK SetWindowsHookEx(int IdHook, HOOKPROC Proc, HINSTANCE Module = 0, DWORD ThreadId = 0);
bool UnhookWindowsHookEx(HHOOK Hook);
LRESULT CallNextHookEx(HHOOK Hook, int Code, WPARAM WParam, LPARAM LParam);

// --- Utility windows: hidden message-only windows with an object-bound procedure, for
// timers and posted notices of objects that are not controls. Exceptions escaping the
// method go to the handler set here (the application's HandleException); without one,
// they propagate. Exceptions from other window procedures propagate to the caller of
// DispatchMessage or SendMessage: the application's loop catches them.
HWND AllocateHWnd(TWndMethod Method);
void DeallocateHWnd(HWND Wnd);
using TExceptionHandler = std::function<void()>;
// Called inside a catch block for an exception that left an AllocateHWnd method;
// answers the previous handler.
TExceptionHandler SetWindowExceptionHandler(TExceptionHandler Handler);

}  // namespace win
