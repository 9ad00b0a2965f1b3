// The in-place editor's messages that have no operation of the framework: each goes to the
// operation named for it, everything else to the editor it derives from.

#include "grids/axis/editor/axis_inplace_edit.h"
#include "platform/win/messages.h"

namespace vd {

void TDBAxisGridInplaceEdit::Dispatch(ui::TMessage& Message) {
  switch (Message.Msg) {
    case win::CM_CANCELMODE: return CMCancelMode(Message);
    case win::WM_COMMAND: return WMCommand(Message);
    case kCheckListMessage: return CheckListStillOpen();
    default: return TInplaceEdit::Dispatch(Message);
  }
}

}  // namespace vd
