#pragma once
// The grid's hooks around its row detail panel.

#include "platform/rtl/event.h"

namespace vd {

class TCustomDBGridVd;

// The grid's question before the panel opens or closes; CanShow and CanHide may be cleared.
using TDBGridVdRowDetailPanelShowEvent = rtl::Event<void(TCustomDBGridVd* Sender, bool& CanShow)>;
using TDBGridVdRowDetailPanelHideEvent = rtl::Event<void(TCustomDBGridVd* Sender, bool& CanHide)>;

}  // namespace vd
