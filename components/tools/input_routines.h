#pragma once
// Input as the library's controls ask for it: a pending press swallowed after a drop-down
// closed, the physical state of mouse buttons and modifiers, double clicks told from two
// clicks, a message posted only once, and a message handed to every control of a class
// under an owner.

#include "platform/rtl/component.h"
#include "platform/ui/controls.h"

namespace vd {

// The next queued left-button press or double click for the window that receives the
// control's mouse messages is removed, and true answered, when it lies in the control's
// client area (for a graphic control: over the control itself among its parent's
// children). Otherwise nothing is removed.
bool ConsumePendingClientClickVd(ui::TControl* Control);
// The same look-up for a graphic control: the control under the point must be the
// control itself; there is no client-area test. A windowed control never consumes.
bool ConsumePendingClickVd(ui::TControl* Control);

// Whether the left, right or middle button is physically down.
bool IsMouseButtonDownVd(ui::TMouseButton Button);
// Shift, Alt and Ctrl as the keyboard state has them now.
ui::TShiftState GetShiftStateVd();
// Whether two clicks ElapsedMs apart are one double click: within the system's
// double-click time and its double-click width and height.
bool IsDoubleClickVd(gfx::TPoint FirstPos, gfx::TPoint SecondPos, rtl::Cardinal ElapsedMs);
// Posts the message to the application's window unless one of that number is already
// waiting in the queue.
void PostMessageOnceVd(win::UINT Msg, win::WPARAM WParam, win::LPARAM LParam);

}  // namespace vd
