#include "grids/dbgrid/parts/row_panel.h"

#include "grids/dbgrid/dbgrid.h"

namespace vd {

void TGridRowPanelVd::Assign(rtl::TPersistent* Source) {
  auto* src = dynamic_cast<TGridRowPanelVd*>(Source);
  if (src == nullptr) {
    rtl::TPersistent::Assign(Source);
    return;
  }
  SetActive(src->Active());
}

void TGridRowPanelVd::SetActive(bool Value) {
  if (FActive == Value) return;
  FActive = Value;
  if (FGrid == nullptr) return;
  // The panel is the one grid column after the indicator: it is where the current cell is.
  const rtl::Integer panelCol = FGrid->IndicatorOffset();
  if (Value && panelCol < FGrid->ColCount() && FGrid->Row() >= 0 && FGrid->Row() < FGrid->RowCount())
    FGrid->SetOriginCol(panelCol);
  FGrid->LayoutChanged();
}

}  // namespace vd
