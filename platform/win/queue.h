#pragma once
// The message queue of the UI thread, and timers.
//
// Order: posted messages and injected input come first, in the order they were queued;
// WM_QUIT when nothing else is posted; then WM_PAINT (for windows with a non-empty update
// region, parents before children), and WM_TIMER only when nothing needs painting, so a
// fast timer never starves the screen. At most one WM_TIMER is pending per timer: a timer
// due several times while nobody reads the queue gives one message.

#include <functional>

#include "platform/win/types.h"

namespace win {

// Queues a message for a window (or the thread, with Wnd 0). Safe from any thread: a
// post from another thread wakes the UI thread's wait. False when Wnd is not a window.
bool PostMessage(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);
bool PostThreadMessage(DWORD ThreadId, UINT Msg, WPARAM WParam, LPARAM LParam);
// Calls the window's procedure now (with the CBT/message log seen by tests) and answers
// its result; 0 when Wnd is not a window.
LRESULT SendMessage(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);
// Sends to Wnd and every descendant, parents first.
void SendMessageToDescendants(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam);
void PostQuitMessage(int ExitCode);

// The first message for Wnd (0 = any, including thread messages; HWND(-1) = thread
// messages only) within [FilterMin, FilterMax] (both 0 = all). PM_REMOVE takes it off
// the queue. A WM_PAINT is answered but stays until the window is validated; a WM_TIMER
// is re-armed when removed. Never waits.
bool PeekMessage(MSG& Msg, HWND Wnd, UINT FilterMin, UINT FilterMax, UINT RemoveFlags);
// Waits for and removes the next message; answers false for WM_QUIT.
bool GetMessage(MSG& Msg, HWND Wnd, UINT FilterMin, UINT FilterMax);
// Waits until something is queued (posted, input, a due timer, a paint) or the back end
// has an event; the headless back end fails the test when nothing can ever come.
bool WaitMessage();
// Posts WM_CHAR / WM_SYSCHAR for a WM_KEYDOWN / WM_SYSKEYDOWN that makes a character
// (keys.h); answers whether it did.
bool TranslateMessage(const MSG& Msg);
// Calls the procedure of Msg.hwnd; WM_TIMER with a callback in lParam calls it instead.
LRESULT DispatchMessage(const MSG& Msg);

// The time (tick count, wrapping) and cursor position of the message last taken from
// the queue.
DWORD GetMessageTime();
DWORD GetMessagePos();
// Input waiting in the queue (keys and mouse buttons).
bool GetInputState();
constexpr UINT QS_KEY = 0x0001;
constexpr UINT QS_MOUSEMOVE = 0x0002;
constexpr UINT QS_MOUSEBUTTON = 0x0004;
constexpr UINT QS_POSTMESSAGE = 0x0008;
constexpr UINT QS_TIMER = 0x0010;
constexpr UINT QS_PAINT = 0x0020;
constexpr UINT QS_MOUSE = QS_MOUSEMOVE | QS_MOUSEBUTTON;
constexpr UINT QS_INPUT = QS_MOUSE | QS_KEY;
constexpr UINT QS_ALLINPUT = 0x04FF;
// High word: kinds queued since the last call; low word: kinds now queued.
DWORD GetQueueStatus(UINT Flags);

// --- Timers, from rtl's clock. A timer of a window sends WM_TIMER(id) to it; with a
// callback, DispatchMessage calls the callback instead. SetTimer on an existing id
// re-arms it. Answers the id (a new one for Wnd 0), 0 on failure.
using TIMERPROC = std::function<void(HWND, UINT, UINT_PTR, DWORD)>;
UINT_PTR SetTimer(HWND Wnd, UINT_PTR Id, UINT Elapse, TIMERPROC Proc = {});
bool KillTimer(HWND Wnd, UINT_PTR Id);

// --- The message pump the drivers use: handles one message if one is there and answers
// whether it did. The framework installs its own (shortcuts, dialog keys, hints around
// DispatchMessage); the default is PeekMessage(PM_REMOVE) + TranslateMessage +
// DispatchMessage. Answers the previous pump.
using TMessagePump = std::function<bool()>;
TMessagePump SetMessagePump(TMessagePump Pump);
bool PumpOne();
// Handles messages until none is left that can be handled now (posted, input, due
// timers, paints); answers how many it handled.
int PumpPending();

}  // namespace win
