#include "grids/dbgrid/search_panel.h"

#include "grids/dbgrid/dbgrid.h"

namespace vd {

// The grid streams the panel's settings as a property of its own, never as a component.
TDBGridSearchPanelVd::TDBGridSearchPanelVd(TCustomDBGridVd* AGrid) : rtl::TComponent(AGrid), FGrid(AGrid) {
  SetSubComponent(true);
}

bool TDBGridSearchPanelVd::Active() const {
  if (FLocation == splExternal || FGrid == nullptr) return FActive;
  return FGrid->SearchEditorMode();
}

void TDBGridSearchPanelVd::SetActive(bool Value) {
  if (FLocation == splExternal || FGrid == nullptr)
    FActive = Value;
  else
    FGrid->SetSearchEditorMode(Value);
}

rtl::Integer TDBGridSearchPanelVd::InGridVertCaptureSize() const { return 0; }

}  // namespace vd
