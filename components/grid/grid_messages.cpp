// The base grid's one decoding step: each window message the framework has no operation
// for becomes a call of the grid's own, which lives with its concern (painting, the
// editor, the mouse).

#include "components/grid/grid.h"
#include "platform/win/messages.h"

namespace vd {

// Routes window messages to the grid's own handlers by message number and leaves the rest to the
// base class. Each handler works on the same Message, so whatever result it stores there goes back
// to the sender.
void TCustomGridVd::Dispatch(ui::TMessage& Message) {
  switch (Message.Msg) {
    case win::WM_ERASEBKGND: return WMEraseBkgnd(Message);
    case win::WM_PAINT: return WMPaintGrid(Message);
    case win::CM_STYLECHANGED: return CMStyleChanged(Message);
    case win::WM_CHAR: return WMChar(Message);
    case win::CM_WANTSPECIALKEY: return CMWantSpecialKey(Message);
    case win::CM_CANCELMODE: return CMCancelMode(Message);
    // The nine button messages share one handler: the first flag marks a press and the second a
    // double click, so a release passes false for both.
    case win::WM_LBUTTONDOWN: return CellMouseMessage(Message, ui::mbLeft, true, false);
    case win::WM_RBUTTONDOWN: return CellMouseMessage(Message, ui::mbRight, true, false);
    case win::WM_MBUTTONDOWN: return CellMouseMessage(Message, ui::mbMiddle, true, false);
    case win::WM_LBUTTONUP: return CellMouseMessage(Message, ui::mbLeft, false, false);
    case win::WM_RBUTTONUP: return CellMouseMessage(Message, ui::mbRight, false, false);
    case win::WM_MBUTTONUP: return CellMouseMessage(Message, ui::mbMiddle, false, false);
    // Windows sends the second press of a double click as this message in place of another
    // button-down, so the handler must treat it as a press of its own kind.
    case win::WM_LBUTTONDBLCLK: return CellMouseMessage(Message, ui::mbLeft, false, true);
    case win::WM_RBUTTONDBLCLK: return CellMouseMessage(Message, ui::mbRight, false, true);
    case win::WM_MBUTTONDBLCLK: return CellMouseMessage(Message, ui::mbMiddle, false, true);
    case win::WM_NCHITTEST: return WMNCHitTest(Message);
    case win::WM_SETCURSOR: return WMSetCursor(Message);
    case win::WM_NCMOUSEMOVE: return WMNCMouseMove(Message);
    case win::CM_MOUSEENTER: return CMMouseEnter(Message);
    case win::CM_MOUSELEAVE: return CMMouseLeave(Message);
    case win::CM_DESIGNHITTEST: return CMDesignHitTest(Message);
    // Without this call the messages not listed above would lose their standard handling.
    default: return TCustomControlVd::Dispatch(Message);
  }
}

}  // namespace vd
