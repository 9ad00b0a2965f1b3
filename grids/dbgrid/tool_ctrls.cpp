#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/navigator.h"
#include "grids/dbgrid/scroll_bar_panel.h"

namespace vd {

// The strip shows only once the grid's extra-panel setting asks for it, and that setting
// is off until the grid's scroll-bar settings carry it.
TGridScrollBarPanelControlVd* TCustomDBGridVd::CreateHorzScrollBarPanel() {
  auto* panel = rtl::Create<TDBGridVdScrollBarPanelControl>(this, ui::sbHorizontal);
  panel->ExtraPanel()->SetVisible(false);
  return panel;
}

TGridScrollBarPanelControlVd* TCustomDBGridVd::CreateVertScrollBarPanel() {
  return rtl::Create<TDBGridVdScrollBarPanelControl>(this, ui::sbVertical);
}

}  // namespace vd
