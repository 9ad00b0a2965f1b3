#include "grids/dbgrid/search_panel.h"

#include "grids/dbgrid/dbgrid.h"

namespace vd {

// The grid streams the panel's settings as a property of its own, never as a component.
TDBGridSearchPanelVd::TDBGridSearchPanelVd(TCustomDBGridVd* AGrid) : rtl::TComponent(AGrid), FGrid(AGrid) {
  SetSubComponent(true);
}

}  // namespace vd
