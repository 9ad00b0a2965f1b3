// The edit's one decoding step: each window message the framework has no operation for
// becomes a call of the edit's own, which lives with its concern (keys, painting, the
// window). An edit on its way out answers only as the masked edit does.

#include "components/edit/db_edit/db_edit.h"
#include "platform/win/messages.h"

namespace vd {

void TCustomDBEditVd::Dispatch(ui::TMessage& Message) {
  if (FDestroying) return ui::TCustomMaskEdit::Dispatch(Message);
  switch (Message.Msg) {
    case win::WM_CHAR: return CharTyped(Message);
    case win::CM_WANTSPECIALKEY: return CMWantSpecialKey(Message);
    case win::WM_CUT: return WMCutClearUndo(Message);
    case win::WM_CLEAR: return ClearRequested(Message);
    case win::WM_UNDO: return WMCutClearUndo(Message);
    case win::WM_PASTE: return PasteRequested(Message);
    case win::CM_EXIT: return CMExit(Message);
    case win::CN_COMMAND: return CNCommand(Message);
    case win::CM_CANCELMODE: return CMCancelMode(Message);
    case win::CM_MOUSEWHEEL: return CMMouseWheel(Message);
    case win::CM_RECREATEWND: return CMRecreateWnd(Message);
    case win::CM_COLORCHANGED: return CMColorChanged(Message);
    case win::CM_ENABLEDCHANGED: return CMEnabledChanged(Message);
    case win::CM_SYSCOLORCHANGE: return CMSysColorChange(Message);
    case win::CM_PARENTSHOWHINTCHANGED: return CMParentShowHintChanged(Message);
    case CM_EDITIMAGECHANGEDVd: return CMEditImageChanged(Message);
    case win::CM_VISIBLECHANGED: return CMVisibleChanged(Message);
    case win::CM_BIDIMODECHANGED: return CMBiDiModeChanged(Message);
    case win::CM_SHOWINGCHANGED: return CMShowingChanged(Message);
    case win::CM_MOUSEENTER: return CMMouseEnter(Message);
    case win::CM_MOUSELEAVE: return CMMouseLeave(Message);
    case win::CM_GETDATALINK: return CMGetDataLink(Message);
    case win::WM_NCPAINT: return WMNCPaint(Message);
    case win::CM_HINTSHOW: return CMHintShow(Message);
    case win::WM_SETCURSOR: return WMSetCursor(Message);
    default: return ui::TCustomMaskEdit::Dispatch(Message);
  }
}

}  // namespace vd
