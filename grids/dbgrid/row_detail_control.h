#pragma once
// The window the row detail panel opens under the current row: a child of the grid that the
// application fills with its own controls. Hidden and without size until the panel opens it.

#include "platform/ui/controls.h"

namespace vd {

class TRowDetailPanelControlVd : public ui::TCustomControl {
  RTL_CLASS(TRowDetailPanelControlVd, ui::TCustomControl)
 public:
  explicit TRowDetailPanelControlVd(rtl::TComponent* AOwner) : ui::TCustomControl(AOwner) {}
};

}  // namespace vd
