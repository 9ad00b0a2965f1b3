// The axis grid's one decoding step: the window messages the base grid leaves to it, each
// a call of its own operation; and the note of every mouse press, which the base grid
// decodes and hands on. Focus, font, cancelled modes and the keys it keeps from the dialog
// come through the framework's and the base grid's operations instead.

#include "grids/axis/axis_grid.h"
#include "platform/win/messages.h"

namespace vd {

void TCustomDBAxisGridVd::Dispatch(ui::TMessage& Message) {
  switch (Message.Msg) {
    case WM_DEFERLAYOUTVD: return WMDeferLayout(Message);
    case win::WM_NCCALCSIZE: return WMNCCalcSize(Message);
    case win::WM_NCPAINT: return WMNCPaint(Message);
    case win::CM_SYSCOLORCHANGE: return CMSysColorChange(Message);
    case win::WM_IME_STARTCOMPOSITION: return WMImeStartComposition(Message);
    case win::WM_COMMAND: return WMCommand(Message);
    default: return TCustomGridVd::Dispatch(Message);
  }
}

// Noted once the press is handled: a press the grid sends on to an editor it opened is that
// same press, not the second click of a double click.
void TCustomDBAxisGridVd::MousePressHandled(const gfx::TPoint& Pt, rtl::Integer Time) {
  TCustomGridVd::MousePressHandled(Pt, Time);
  SetDownMouseMessage(Pt, Time);
}

}  // namespace vd
