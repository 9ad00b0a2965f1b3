#pragma once
// The GTK back end's own parts, shared by its files: the back end class with its GTK
// windows, the key translation and the monitor reading.

#include <gtk/gtk.h>

#include <atomic>
#include <cstdint>
#include <exception>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/backend.h"
#include "platform/win/types.h"

namespace win::gtk {

// A GLib timeout callback that sets the bool it is given and runs once.
inline gboolean SetFlag(gpointer Flag) {
  *static_cast<bool*>(Flag) = true;
  return G_SOURCE_REMOVE;
}

// One top-level window of the window system shown by GTK.
struct TGtkWindow {
  HWND Wnd = 0;
  GtkWidget* Window = nullptr;     // the GtkWindow
  GtkWidget* Container = nullptr;  // a GtkFixed as big as the window
  GtkWidget* Area = nullptr;       // the GtkDrawingArea showing the backing image
  // An override-redirect popup: never takes the keyboard focus.
  bool Popup = false;
  // A window with a caption: the window manager frames it (decorations on), and moves,
  // sizes, minimises and closes it through that frame.
  bool Framed = false;
  bool Shown = false;
  bool Iconified = false;
  TRect Rect{};
  // Where we asked GTK to put a framed window, oldest first, and where GTK last said it
  // is: a configure event that shows one of the requests is our own request done, any
  // other is the window manager's (the user's) doing.
  std::vector<TRect> Requested;
  TRect Reported{};
};

class TGtkBackend : public TBackend {
 public:
  TGtkBackend();
  ~TGtkBackend() override;
  TGtkBackend(const TGtkBackend&) = delete;
  TGtkBackend& operator=(const TGtkBackend&) = delete;

  std::vector<TMonitorDesc> Monitors() override;
  bool FramesCaptionedWindows() const override { return true; }
  bool Wait(std::optional<std::uint64_t> TimeoutMs) override;
  void Wake() override;
  void Poll() override;
  void WindowChanged(HWND TopLevel, TWindowChange Change) override;
  void WindowPainted(HWND TopLevel, const TRect& Dirty) override;
  void CursorChanged(HCURSOR Cursor) override;
  void Beep(UINT Type) override;
  // The X clipboard (system_clipboard.cpp).
  void ClipboardChanged() override;
  void ClipboardReading() override;
  // GTK's own dialogs (common_dialogs.cpp).
  std::optional<TDialogAnswer> AnswerDialog(const TDialogRequest& Request) override;
  // The next SyncActivation presents the active window again (after a dialog of GTK's
  // own held the keyboard).
  void ForgetPresented() { FPresented = 0; }

  TGtkWindow* Find(HWND Wnd);
  TGtkWindow* FindByWidget(GtkWidget* Widget);

  // From the GTK signal handlers: input reached the window system (Wait returns).
  void MarkEvent() { FEventHappened = true; }
  // Runs Step at a GTK callback boundary: an exception is kept and raised again from the
  // next Wait or ProcessEvents, on the window system's own path.
  template <typename F>
  void Guard(F&& Step) noexcept {
    try {
      Step();
    } catch (...) {
      if (!FError) FError = std::current_exception();
      FEventHappened = true;
    }
  }
  void RethrowPending();

  // Follows the window system's active window: presents its GTK window so it gets the
  // X keyboard focus.
  void SyncActivation();
  // Input from GTK (gtk_input.cpp).
  void FocusGained(TGtkWindow& W);
  void FocusLost();
  void SyncCaret();
  // While the window system's capture is in a popup (an open menu or drop-down list),
  // the pointer and keyboard are grabbed for it, so a click anywhere on the screen
  // reaches it (and closes it) as the capture promises.
  void SyncCapture();

  // Puts W's GTK window where the window system has W.
  void Place(TGtkWindow& W);
  // The window whose place the window system is taking from its GTK window (which the
  // window manager moved or sized): nothing is asked of GTK for it meanwhile.
  HWND Following = 0;

  // Smooth wheel deltas gathered until they make a whole notch.
  double WheelRemainder = 0;

  static TGtkBackend* Current();

 private:
  void Create(HWND Wnd);
  void Destroy(HWND Wnd);
  void Show(TGtkWindow& W);
  void Hide(TGtkWindow& W);
  void Restack(TGtkWindow& W);
  void FollowStyle(TGtkWindow& W);
  void Shape(TGtkWindow& W);
  void ApplyCursor(TGtkWindow& W);
  void Ungrab();
  void OnMonitorsChanged();

  static void OnScreenChanged(GdkScreen* Screen, gpointer Self);
  static gboolean OnDeactivateCheck(gpointer Self);

  std::map<HWND, TGtkWindow> FWindows;
  std::atomic<bool> FWoken{false};
  // When GLib's loop last had a turn (monotonic microseconds), and whether it has one now.
  std::int64_t FLastTurn = 0;
  bool FInTurn = false;
  bool FEventHappened = false;
  std::exception_ptr FError;
  GdkCursor* FCursor = nullptr;
  HWND FPresented = 0;
  HWND FGrabbed = 0;
  unsigned FActivationSerial = 0;
  guint FDeactivateSource = 0;
  std::vector<gulong> FScreenHandlers;
  // What another program's clipboard offer was when last brought in: its X window and
  // targets (an offer that is still the same is not read again).
  std::string FOutsideOffer;
  // The caret as last drawn: owner, rectangle in its top-level window, visible.
  HWND FCaretTop = 0;
  TRect FCaretRect{};
};

// Shows a GTK dialog modal to Owner (or the active window) and runs it; on an accepting
// response (accept or OK) Read runs while the dialog still holds its choice. Answers
// whether it was accepted.
bool RunModalAccepting(TGtkBackend& Backend, GtkWidget* Dialog, HWND Owner, const std::function<void()>& Read);

// Connects the input signals of a new GTK window (gtk_input.cpp).
void ConnectInput(TGtkBackend* Backend, TGtkWindow& W);
// Connects what the window manager tells a framed GTK window, and follows its styles with
// the frame's decorations and functions (wm_frame.cpp).
void ConnectFrame(TGtkBackend* Backend, TGtkWindow& W);
void FollowFrameStyle(TGtkWindow& W);
// Asks the window manager to put a framed window at Rect (the window's own rectangle, the
// frame around it), unless it is there.
void PlaceFramed(TGtkWindow& W, const TRect& Rect);
// Makes a new GTK window a drop site for files dragged from other programs (file_drops.cpp).
void ConnectDrops(TGtkBackend* Backend, TGtkWindow& W);
// Paints the backing image (and the caret) of W.
gboolean DrawWindow(GtkWidget* Widget, cairo_t* Cr, gpointer Data);

// The classic virtual key of a GDK key (0 when it has none), following the US layout:
// letters, digits, punctuation, function, editing, navigation, modifier and keypad keys.
WORD VirtualKeyFromKeyval(guint Keyval);

// The monitors of the display: RandR 1.5's list on X11 (primary first, then left to
// right, top to bottom), else GDK's; work areas from GDK.
std::vector<TMonitorDesc> ReadMonitors(GdkDisplay* Display);

}  // namespace win::gtk
