#pragma once
// Calls between the window system's concerns. Internal to platform/win: the files that
// implement each group are named above it.

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/gfx/region.h"
#include "platform/win/system.h"

namespace win {

// The filter of PeekMessage and GetMessage that takes only the thread's own messages
// (those posted with no window).
constexpr HWND ThreadMessagesOnly = static_cast<HWND>(-1);

// The thread's input state (focus, capture, caret, cursor, the drag in progress).
inline TInputState& Input() { return System().Input; }

// --- Geometry helpers shared by the concerns.
inline TRect OffsetBy(TRect R, TPoint By) {
  gfx::OffsetRect(R, By.X, By.Y);
  return R;
}
inline gfx::TRegion Intersect(const gfx::TRegion& A, const gfx::TRegion& B) {
  return gfx::TRegion::Combine(A, B, gfx::RGN_AND);
}
inline gfx::TRegion Subtract(const gfx::TRegion& A, const gfx::TRegion& B) {
  return gfx::TRegion::Combine(A, B, gfx::RGN_DIFF);
}

// --- window.cpp / window_tree.cpp
// Puts a window at the top of its parent's z-order (a top-level window at the top of its
// band: the topmost band leads), and takes it out. Message-only top-level windows have
// no place in the z-order.
void InsertInZOrder(TWindowRecord* Window);
void RemoveFromZOrder(TWindowRecord* Window);

// --- queue.cpp / timers.cpp
// Called by InstallWindowSystem / UninstallWindowSystem: hooks the threads' wake-up
// (sys::SetWakeMainThread) to the back end's Wake, and takes it back.
void StartQueue();
void StopQueue();
// Queues a message at the end of the UI thread's queue with the clock's time and the
// cursor position (input and posts made on the UI thread). A press that waits for its
// activation carries its Mark.
void QueueMessage(HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam, DWORD Mark = 0);
// Drops queued messages and timers of a window being destroyed.
void ForgetWindowQueue(HWND Wnd);
// --- mouse.cpp
// A queued press (its message marked by lPrivate) is being taken: sends its activation
// and cursor messages and answers whether the press is delivered.
bool TakeQueuedPress(DWORD Mark);
void ForgetQueuedPress(DWORD Mark);
// Milliseconds until the next timer is due (0 when one is due now); nullopt without
// timers.
std::optional<std::uint64_t> MillisecondsToNextTimer();
// Timers due at Now (monotonic milliseconds) get their WM_TIMER pending; answers whether
// any timer has one pending.
bool MarkDueTimers(std::uint64_t Now);
// The pending WM_TIMER that comes first (earliest due, then oldest timer) among the
// timers of Wnd (0 = any, HWND(-1) = thread timers). Remove takes it and re-arms the
// timer from Now.
bool TakeTimerMessage(HWND Wnd, bool Remove, std::uint64_t Now, MSG& Msg);
// Runs the callback of the timer a WM_TIMER came from; false when it has none (the
// message goes to the window procedure then).
bool CallTimerProc(const MSG& Msg);
void ForgetWindowTimers(HWND Wnd);
// While it lives, a drain run at the current dispatch depth takes only the timers due by
// now: what falls due while the drain works waits for the next one.
class TTimerHorizonScope {
 public:
  TTimerHorizonScope();
  ~TTimerHorizonScope();
  TTimerHorizonScope(const TTimerHorizonScope&) = delete;
  TTimerHorizonScope& operator=(const TTimerHorizonScope&) = delete;

 private:
  std::optional<std::uint64_t> FPrevious;
  int FPreviousDepth;
};

// --- focus.cpp / mouse.cpp / keyboard.cpp / caret.cpp
// Takes focus, activation, capture, hover tracking and the caret from a window that is
// being destroyed, hidden or disabled (and from its descendants). Call it once the
// window's state says so (WS_VISIBLE cleared, WS_DISABLED set, Destroying set): a
// disabled top-level window that is still visible keeps its activation, as the classic
// system keeps the owner of a modal window active until the modal window takes over.
// Destroying sends nothing to the dying windows; hiding and disabling send
// WM_KILLFOCUS(0), WM_CAPTURECHANGED and pass the activation on.
void ForgetWindowInput(HWND Wnd, bool Destroying);
// Activates a top-level window being shown (unless NoActivate).
void ActivateOnShow(HWND TopLevel, bool NoActivate);
// Activates the top-level window holding Wnd (0: none, the application goes inactive)
// with How = WA_ACTIVE or WA_CLICKACTIVE in WM_ACTIVATE; with RestoreFocus, focus goes
// back to the child that had it when the window was last deactivated. Answers the
// previously active window, 0 when the window cannot be activated.
HWND ActivateWindow(HWND Wnd, WORD How, bool RestoreFocus);

// --- paint.cpp / dc.cpp / compose.cpp
// The first visible window that needs WM_PAINT (non-empty update region) or WM_NCPAINT
// (frame dirty), parents before children, top-level windows in z-order; 0 when none.
// With Filter, only that window and its descendants count.
HWND FindWindowToPaint(HWND Filter);
// Sends WM_NCPAINT to a window whose frame is dirty (clears the mark).
void PaintFrameIfDirty(TWindowRecord* Window);
// Keeps a top-level window's backing image the size of its window rectangle (pixels
// kept where they still fit).
void SizeBackingImage(TWindowRecord* TopLevel);
// Invalidates everything visible within a screen rectangle (an area a window uncovered
// by moving or hiding), in every window under it, children included, with erase.
void InvalidateScreenArea(const TRect& Screen, HWND Except);
// Invalidates a whole window, its frame and its children (a window shown or resized).
void InvalidateWholeWindow(TWindowRecord* Window);
// Drops the paint state and backing image of a window being destroyed. DCs of it still
// out keep working on a scrap image of their own until released (ReleaseDC, EndPaint).
void ForgetWindowPaint(HWND Wnd);
// A window's rectangle and client rectangle in its top-level window's image (window
// coordinates of the top-level window).
TRect WindowRectInTopLevel(const TWindowRecord* Window);
TRect ClientRectInTopLevel(const TWindowRecord* Window);
// What can be drawn of a window, in its top-level window's image coordinates: its
// client area (WindowArea: its whole window rectangle) within every ancestor's client
// area and window region and its own region, less the siblings above it where
// WS_CLIPSIBLINGS asks (ClipSiblings forces it for the window itself) and, with
// ClipChildren, less its visible children. Empty for a window that is hidden, inside a
// minimised window, under WM_SETREDRAW(false) or under the paint lock.
gfx::TRegion VisibleAreaInTopLevel(const TWindowRecord* Window, bool WindowArea, bool ClipChildren,
                                   bool ClipSiblings = false);
// Whether invalidation reaches the window: it and its ancestors are visible and none
// has WM_SETREDRAW(false) in force.
bool InvalidationAllowed(const TWindowRecord* Window);
// Sends WM_ERASEBKGND now (a DC clipped to the update region) when the window is
// marked for erasing; a non-zero answer clears the mark.
void EraseNow(TWindowRecord* Window);

// --- clipboard.cpp
void ForgetWindowClipboard(HWND Wnd);
// What another program offers, put in place of the clipboard's contents by a back end
// whose clipboard is shared: each format's bytes become a block the clipboard owns,
// Bitmap (may be null) the picture; nobody of ours owns it. Answers false (nothing
// changed) while the clipboard is open.
bool SetOutsideClipboard(const std::vector<std::pair<UINT, std::string>>& Formats,
                         std::unique_ptr<gfx::TSurface> Bitmap);

// --- position.cpp / frame.cpp / scrollbars.cpp / defproc.cpp / monitor.cpp
// The frame's insets of a window by its styles: border, client edge, thick frame,
// caption, scroll bars shown; what DefWindowProc's WM_NCCALCSIZE takes off.
TRect FrameInsets(const TWindowRecord* Window);
// A window rectangle less the frame's insets; a window smaller than its frame gets an
// empty client area, never one turned inside out.
TRect ClientFromWindowRect(const TWindowRecord* Window, const TRect& R);
// Whether the screen point lies in the window (its rectangle and its region).
bool WindowHitsPoint(const TWindowRecord* Window, TPoint Screen);

// Flags SetWindowPos adds to the WINDOWPOS of WM_WINDOWPOSCHANGED when the client area
// kept its size / its place, so DefWindowProc sends WM_SIZE / WM_MOVE only for a change.
constexpr UINT SWP_NOCLIENTSIZE = 0x0800;
constexpr UINT SWP_NOCLIENTMOVE = 0x1000;

// The parts of a window's frame in window coordinates, by its styles and its window
// size: whether the border sizes the window, the caption bar, the rectangle the client
// edge (EdgeWidth wide) is drawn around, the scroll bars (by SB_HORZ / SB_VERT) and the
// corner between them, and the client area they leave. Empty parts are all zero.
struct TFrameLayout {
  TRect Window{};
  bool Sizing = false;
  TRect Caption{};
  TRect Edge{};
  int EdgeWidth = 0;
  TRect Bar[2]{};
  TRect Corner{};
  TRect Client{};
};
TFrameLayout FrameLayout(const TWindowRecord* Window);
// WM_NCHITTEST's default answer for a screen point.
LRESULT FrameHitTest(const TWindowRecord* Window, TPoint Screen);
// Draws the frame (border, caption, client edge, scroll bars) on a window DC.
void PaintFrame(const TWindowRecord* Window, HDC DC);
// Draws the shown scroll bars of the layout.
void PaintScrollBars(const TWindowRecord* Window, HDC DC, const TFrameLayout& Layout);
// A press on a window scroll bar (SB_HORZ / SB_VERT) at a screen point: WM_HSCROLL /
// WM_VSCROLL with the part's code, then SB_ENDSCROLL.
void ClickScrollBar(HWND Wnd, int Bar, TPoint Screen);
// WindowFromPoint with the WM_NCHITTEST answer it got from the window it found
// (HTERROR for a disabled window, which is found without being asked; HTNOWHERE when
// none), so mouse routing need not ask the window a second time.
HWND WindowFromPointHit(TPoint Screen, LRESULT& Hit);

}  // namespace win
