#pragma once
// The window system's own state: one instance, installed over a back end. Internal to
// platform/win; the public calls are in the other headers. Each concern keeps its part
// in its own struct, declared in its own header below.

#include <map>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/win/backend.h"
#include "platform/win/clipboard_state.h"
#include "platform/win/dialogs.h"
#include "platform/win/input_state.h"
#include "platform/win/paint_state.h"
#include "platform/win/queue_state.h"
#include "platform/win/window.h"
#include "platform/win/window_record.h"

namespace win {

class EWindowSystem : public rtl::Exception {
 public:
  using rtl::Exception::Exception;
};

struct TWindowSystem {
  std::unique_ptr<TBackend> Backend;
  std::vector<TMonitorDesc> Monitors;

  std::unordered_map<HWND, std::unique_ptr<TWindowRecord>> Windows;
  // Handles are never reused while the system lives.
  HWND NextHandle = 0x10000;
  HWND Desktop = 0;
  // Top-level windows in z-order, topmost first; the topmost band (WS_EX_TOPMOST) leads.
  std::vector<HWND> TopLevels;
  // Registered classes by lower-case name.
  std::map<rtl::String, std::shared_ptr<TWindowClassRecord>> Classes;
  ATOM NextAtom = 0xC000;
  DWORD LastError = 0;
  rtl::Cardinal ThreadId = 0;

  std::vector<std::pair<HHOOK, HOOKPROC>> CbtHooks;
  HHOOK NextHook = 1;
  TExceptionHandler UtilityExceptionHandler;

  TQueueState Queue;
  TInputState Input;
  TPaintState Paint;
  TClipboardState Clipboard;

  // Procedure calls under way (CallProcedure frames on the stack). Records of destroyed
  // windows wait in Zombies while a call may still reach them, and are freed when none
  // is under way (ReleaseDestroyedWindows).
  int CallDepth = 0;
  std::vector<std::unique_ptr<TWindowRecord>> Zombies;
  // Where the next top-level window made at CW_USEDEFAULT goes.
  int CascadeIndex = 0;

  TMessageObserver MessageObserver;
  TInvalidateObserver InvalidateObserver;
  TScrollObserver ScrollObserver;
  TDialogProvider DialogProvider;
};

// The installed system; raises EWindowSystem when there is none.
TWindowSystem& System();
TWindowSystem* SystemOrNull();

// The record of a live window, or null (also for 0, the desktop and destroyed handles).
TWindowRecord* FindWindowRecord(HWND Wnd);
// As FindWindowRecord, setting ERROR_INVALID_WINDOW_HANDLE when there is none.
TWindowRecord* CheckWindow(HWND Wnd);

// Calls the window's procedure, reporting the message to the observer; 0 for a window
// that is gone. Sent is what the observer is told.
LRESULT CallProcedure(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam, bool Sent);
// Runs the CBT hooks, newest first.
void CallCbtHooks(int Code, WPARAM WParam, LPARAM LParam);

// The top-level window holding Wnd (Wnd itself when it is top-level).
TWindowRecord* TopLevelOf(TWindowRecord* Window);
// The window's client rectangle and window rectangle in screen coordinates.
TRect ScreenClientRect(const TWindowRecord* Window);
TRect ScreenWindowRect(const TWindowRecord* Window);
// Where a window's client origin lies in its top-level window's image (window
// coordinates of the top-level window).
TPoint ClientOriginInTopLevel(const TWindowRecord* Window);
// Visible: the window and every ancestor carry WS_VISIBLE (and the top-level window is
// not minimised, for drawing).
bool IsVisibleChain(const TWindowRecord* Window);
bool IsEnabledChain(const TWindowRecord* Window);

// Notify the back end about a top-level window (no-op for children and hidden-only
// states it does not care about).
void NotifyBackend(TWindowRecord* TopLevel, TWindowChange Change);

// Frees the records of destroyed windows when no procedure call is under way (a no-op
// inside one). Called where no caller can still hold a record: at the start of
// DestroyWindow, by the message loop between messages, and when uninstalling.
void ReleaseDestroyedWindows();

}  // namespace win
