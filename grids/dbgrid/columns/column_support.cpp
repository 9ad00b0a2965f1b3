#include "grids/dbgrid/paint/col_cell_params.h"
#include "grids/dbgrid/dbgrid.h"

namespace vd {

TAxisBarDefValuesVd* TCustomDBGridVd::CreateAxisBarDefValues() { return rtl::Create<TColumnDefValuesVd>(this); }

TAxisColCellParamsVd* TCustomDBGridVd::CreateColCellParams() { return rtl::Create<TColCellParamsVd>(); }

// The axis grid asks for the title font while it is made, before the title parameters are:
// the grid's own font answers while they are missing.
gfx::TFont* TCustomDBGridVd::GetTitleFont() {
  return TitleParams() != nullptr ? TitleParams()->Font() : Font();
}

void TCustomDBGridVd::SetTitleFont(gfx::TFont* Value) {
  if (TitleParams() == nullptr) return;
  TitleParams()->SetFont(Value);
  if (Options().Contains(dgTitles)) LayoutChanged();
}

}  // namespace vd
