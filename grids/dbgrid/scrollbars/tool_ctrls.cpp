#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/scrollbars/navigator.h"
#include "grids/dbgrid/scrollbars/scroll_bar_panel.h"
#include "grids/dbgrid/search/search_panel.h"

namespace vd {

// The strip shows only when the grid's extra-panel setting asks for it, which a new grid's
// does not.
TGridScrollBarPanelControlVd* TCustomDBGridVd::CreateHorzScrollBarPanel() {
  auto* panel = rtl::Create<TDBGridVdScrollBarPanelControl>(this, ui::sbHorizontal);
  panel->ExtraPanel()->SetVisible(false);
  return panel;
}

TGridScrollBarPanelControlVd* TCustomDBGridVd::CreateVertScrollBarPanel() {
  return rtl::Create<TDBGridVdScrollBarPanelControl>(this, ui::sbVertical);
}

}  // namespace vd
