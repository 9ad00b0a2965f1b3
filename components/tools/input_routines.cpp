/*
 * Answers questions about mouse and keyboard input and edits the message queue for controls. The
 * two consuming functions share one path: peek at a pending click without removing it, test
 * whether it belongs to the control, and only then take it out. A click that fails the test
 * therefore stays queued for normal handling.
 */
#include "components/tools/input_routines.h"

#include <cstdlib>

#include "components/base/platform_helpers.h"
#include "platform/gfx/metrics.h"
#include "platform/ui/forms.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/queue.h"
#include "platform/win/styles.h"

namespace vd {

namespace {

// The next left-button press or double click queued for the window that receives the
// control's mouse messages, with that window's control and the point in its client
// coordinates; false when there is none.
bool PeekPendingClick(ui::TControl* Control, ui::TWinControl*& Window, win::MSG& Msg, gfx::TPoint& Point) {
  Window = dynamic_cast<ui::TWinControl*>(Control);
  if (Window == nullptr) Window = Control->Parent();
  // Asking for Handle could create the window, so a window without one is turned away first.
  if (Window == nullptr || !Window->HandleAllocated()) return false;
  if (!win::PeekMessage(Msg, Window->Handle(), win::WM_LBUTTONDOWN, win::WM_LBUTTONDBLCLK, win::PM_NOREMOVE))
    return false;
  // The peeked range also takes in WM_LBUTTONUP, which lies between the two messages; a release
  // found first answers false.
  if (Msg.message != win::WM_LBUTTONDOWN && Msg.message != win::WM_LBUTTONDBLCLK) return false;
  Point = LParamToPointVd(Msg.lParam);
  return true;
}

void RemoveClick(ui::TWinControl* Window, const win::MSG& Msg) {
  win::MSG removed;
  // Filtering on the exact message found keeps a release or another kind of click from being
  // removed in its place.
  win::PeekMessage(removed, Window->Handle(), Msg.message, Msg.message, win::PM_REMOVE);
}

}  // namespace

bool ConsumePendingClientClickVd(ui::TControl* Control) {
  ui::TWinControl* window = nullptr;
  win::MSG msg;
  gfx::TPoint point{};
  if (!PeekPendingClick(Control, window, msg, point)) return false;
  if (Control != window) {
    if (window->ControlAtPos(point, false, true) != Control) return false;
    // From the parent's coordinates to the control's own: a click at (45, 12) on a control at Left
    // 40, Top 10 becomes (5, 2), which can be compared with ClientRect.
    point = gfx::TPoint{point.X - Control->Left(), point.Y - Control->Top()};
  }
  const gfx::TRect client = Control->ClientRect();
  if (point.X < client.Left || point.X >= client.Right || point.Y < client.Top || point.Y >= client.Bottom)
    return false;
  RemoveClick(window, msg);
  return true;
}

bool ConsumePendingClickVd(ui::TControl* Control) {
  ui::TWinControl* window = nullptr;
  win::MSG msg;
  gfx::TPoint point{};
  if (!PeekPendingClick(Control, window, msg, point)) return false;
  // ControlAtPos looks among the window's children, so the window itself is not a possible match.
  if (window->ControlAtPos(point, false, true) != Control) return false;
  RemoveClick(window, msg);
  return true;
}

bool IsMouseButtonDownVd(ui::TMouseButton Button) {
  int key = 0;
  switch (Button) {
    case ui::mbLeft:
      key = win::VK_LBUTTON;
      break;
    case ui::mbRight:
      key = win::VK_RBUTTON;
      break;
    case ui::mbMiddle:
      key = win::VK_MBUTTON;
      break;
    default:
      return false;
  }
  // The high bit of the 16-bit result marks a key that is down, which makes the value negative.
  return win::GetAsyncKeyState(key) < 0;
}

ui::TShiftState GetShiftStateVd() {
  ui::TShiftState shift;
  if (win::GetKeyState(win::VK_SHIFT) < 0) shift.Include(ui::ssShift);
  if (win::GetKeyState(win::VK_MENU) < 0) shift.Include(ui::ssAlt);
  if (win::GetKeyState(win::VK_CONTROL) < 0) shift.Include(ui::ssCtrl);
  return shift;
}

bool IsDoubleClickVd(gfx::TPoint FirstPos, gfx::TPoint SecondPos, rtl::Cardinal ElapsedMs) {
  // All three limits are inclusive: with a system width of 4, a move of 4 pixels still counts and
  // one of 5 does not.
  return ElapsedMs <= win::GetDoubleClickTime() &&
         std::abs(SecondPos.X - FirstPos.X) <= gfx::GetSystemMetrics(gfx::SM_CXDOUBLECLK) &&
         std::abs(SecondPos.Y - FirstPos.Y) <= gfx::GetSystemMetrics(gfx::SM_CYDOUBLECLK);
}

void PostMessageOnceVd(win::UINT Msg, win::WPARAM WParam, win::LPARAM LParam) {
  win::MSG waiting;
  // Window 0 searches all windows of the calling thread, and the parameters are not compared: a
  // waiting message with other parameters also stops the post.
  if (win::PeekMessage(waiting, 0, Msg, Msg, win::PM_NOREMOVE)) return;
  win::PostMessage(ui::Application()->Handle(), Msg, WParam, LParam);
}

}  // namespace vd
