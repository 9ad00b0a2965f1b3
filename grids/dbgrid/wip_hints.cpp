// Stand-in routing of the two hint queries until the grid's message dispatch takes them.

#include "grids/dbgrid/dbgrid.h"
#include "platform/win/messages.h"

namespace vd {

void TCustomDBGridVd::Dispatch(ui::TMessage& Message) {
  switch (Message.Msg) {
    case win::CM_HINTSHOWPAUSE: return HandleCmHintShowPause(Message);
    case win::CM_HINTSHOW: return HandleCmHintShow(Message);
    default: return TCustomDBAxisGridVd::Dispatch(Message);
  }
}

}  // namespace vd
