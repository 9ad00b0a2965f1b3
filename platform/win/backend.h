#pragma once
// What a back end gives the window system, and what the window system tells it. The
// window system itself (windows, queue, focus, painting into backing images) is the same
// for every back end; a back end supplies monitors, waits for outside events, shows
// top-level windows and the cursor, and answers dialogs when it has its own way to.
// Input enters through the Deliver* calls, which queue it as the real input would.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "platform/rtl/types.h"
#include "platform/win/monitor.h"
#include "platform/win/types.h"

namespace win {

// What changed about a top-level window, for the back end to follow.
enum TWindowChange {
  wcCreated,
  wcShown,
  wcHidden,
  wcMoved,    // position or size
  wcZOrder,   // stacking or the topmost band
  wcStyle,    // styles, region, layered attributes, text
  wcPainted,  // its backing image changed (see TBackend::WindowPainted for where)
  wcDestroyed,
};

// A dialog the framework asks the back end to answer: a message box, a message dialog,
// a file dialog. Kind names it ("MessageBox", "MessageDlg", "OpenDialog", "SaveDialog").
struct TDialogRequest {
  rtl::String Kind;
  rtl::String Caption;
  rtl::String Text;
  // MB_* flags for a message box; the dialog's own codes for others.
  UINT Flags = 0;
  // The window the box is asked for (0: none given).
  HWND Owner = 0;
  // File dialogs: the initial name, the filter text, the initial folder, the filter
  // shown first (1-based; 0: none said).
  rtl::String FileName;
  rtl::String Filter;
  rtl::String InitialDir;
  int FilterIndex = 0;
};

// What a system dialog answered: its result and, for a file dialog, the file.
struct TDialogAnswer {
  // The button's result (IDOK, IDYES, mrOk...) or, for file dialogs, 1 = accepted.
  int Result = 0;
  rtl::String FileName;
  // File dialogs: the filter chosen last (1-based; 0: not told), and whether the
  // back end's own dialog already made the existence and overwrite checks the request's
  // flags ask for on FileName.
  int FilterIndex = 0;
  bool Checked = false;
};

// The window system under the library (GTK or headless): windows, input, painting and the screen.
class TBackend {
 public:
  virtual ~TBackend() = default;

  virtual std::vector<TMonitorDesc> Monitors() = 0;

  // Wait for an outside event (input, a thread's post, a timer of the back end's own)
  // for at most TimeoutMs (nullopt: no time limit; a timer of the window system is due
  // then). Answers false when no event can ever come: the window system then reports a
  // loop that would hang (headless) instead of waiting for ever.
  virtual bool Wait(std::optional<std::uint64_t> TimeoutMs) = 0;
  // From any thread: something was posted; a Wait in progress returns.
  virtual void Wake() = 0;
  // Takes the outside events that are ready, without waiting. The queue asks for it each
  // time it is looked at, so a loop that always finds work (a paint, a timer whose handler
  // outlasts its interval) still lets input in and gets its windows shown; a back end may
  // take its turn less often than asked.
  virtual void Poll() {}

  // Whether a window manager behind the back end frames the top-level windows that have a
  // caption: their border and caption are its own, drawn around the window's rectangle,
  // and the window system gives them neither (no insets, no painting, no hit areas).
  virtual bool FramesCaptionedWindows() const { return false; }

  virtual void WindowChanged(HWND TopLevel, TWindowChange Change) { (void)TopLevel, (void)Change; }
  // The part of a top-level window's backing image (window coordinates) that changed.
  virtual void WindowPainted(HWND TopLevel, const TRect& Dirty) { (void)TopLevel, (void)Dirty; }
  virtual void CursorChanged(HCURSOR Cursor) { (void)Cursor; }
  virtual void ClipboardChanged() {}
  // The clipboard is about to be read (opened, or asked what it holds) while nobody holds
  // it open: a back end whose clipboard is shared with other programs brings in what
  // they offer now (SetOutsideClipboard).
  virtual void ClipboardReading() {}
  virtual void Beep(UINT Type) { (void)Type; }

  // An answer for a dialog, or nullopt when the framework should show its own modal
  // form (the real back end). Headless answers from the test's script.
  virtual std::optional<TDialogAnswer> AnswerDialog(const TDialogRequest& Request) {
    (void)Request;
    return std::nullopt;
  }
};

// The installed window system's back end; null before InstallWindowSystem.
TBackend* Backend();

// --- Installing a window system: a fresh one (no windows, no classes but the system's,
// empty queue) over the back end. Uninstalling destroys every window that is left.
void InstallWindowSystem(std::unique_ptr<TBackend> Backend);
void UninstallWindowSystem();
bool WindowSystemInstalled();
// Re-reads the monitors from the back end (after they changed).
void MonitorsChanged();

// --- Input from the back end, in screen coordinates. Each queues what the real input
// queue would: mouse moves and buttons (made double clicks when they qualify), wheel,
// keys (with the key state table updated at delivery, so GetKeyState answers as the
// messages are handled). Call on the UI thread.
enum TMouseKey { mkLeft, mkRight, mkMiddle };
void DeliverMouseMove(TPoint Screen);
void DeliverMouseButton(TMouseKey Key, bool Down, TPoint Screen);
void DeliverMouseWheel(int Delta, TPoint Screen);
void DeliverKey(WORD VirtualKey, bool Down);
// A character with no key behind it (text typed through an input method).
void DeliverChar(char16_t Ch);
void DeliverGesture(DWORD Id, DWORD Flags, TPoint Screen);
void DeliverDropFiles(TPoint Screen, const std::vector<rtl::String>& Files);
// The window that files dropped at Screen would go to (0: none takes them), for a back
// end that answers another program's drag before the files are known.
HWND FilesDropTarget(TPoint Screen);

// --- What tests observe. Every message a window procedure receives (sent or
// dispatched) is reported to the observer, before the procedure runs.
struct TMessageRecord {
  HWND Wnd = 0;
  UINT Msg = 0;
  WPARAM WParam = 0;
  LPARAM LParam = 0;
  bool Sent = false;  // SendMessage / direct, as opposed to taken from the queue
};
using TMessageObserver = std::function<void(const TMessageRecord&)>;
TMessageObserver SetMessageObserver(TMessageObserver Observer);

// Invalidations and scrolls, reported as they happen (client coordinates).
struct TInvalidateRecord {
  HWND Wnd = 0;
  TRect Rect{};
  bool Erase = false;
};
// A scroll of a window's contents: the window, the distance, and what was moved and uncovered.
struct TScrollRecord {
  HWND Wnd = 0;
  int dx = 0;
  int dy = 0;
  TRect Scroll{};
  TRect Uncovered{};
};
using TInvalidateObserver = std::function<void(const TInvalidateRecord&)>;
using TScrollObserver = std::function<void(const TScrollRecord&)>;
TInvalidateObserver SetInvalidateObserver(TInvalidateObserver Observer);
TScrollObserver SetScrollObserver(TScrollObserver Observer);

// --- Reading what is on screen: the backing image of a top-level window (window
// coordinates; the frame included), and the screen composed from every visible
// top-level window in z-order with its region, colour key and alpha.
const gfx::TSurface* WindowImage(HWND TopLevel);
std::unique_ptr<gfx::TSurface> ComposeScreen(const TRect& Area);
// One top-level window composed on its own over Background (0x00BBGGRR).
std::unique_ptr<gfx::TSurface> ComposeWindow(HWND TopLevel, COLORREF Background);

}  // namespace win
