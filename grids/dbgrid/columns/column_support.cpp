/*
 * Links the grid to the parts its columns and titles depend on. The factories make the data grid's
 * own classes behind axis types, and the accessors reach the parts kept in FColumnParts. The part
 * setters call Assign on the held part, so pointers to it stay valid.
 */
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/paint/col_cell_params.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"

namespace vd {

TAxisBarDefValuesVd* TCustomDBGridVd::CreateAxisBarDefValues() { return rtl::Create<TColumnDefValuesVd>(this); }

TAxisColCellParamsVd* TCustomDBGridVd::CreateColCellParams() { return rtl::Create<TColCellParamsVd>(); }

// The axis grid asks for the title font while it is made, before the title parameters are:
// the grid's own font answers while they are missing.
gfx::TFont* TCustomDBGridVd::GetTitleFont() {
  return TitleParams() != nullptr ? TitleParams()->Font() : Font();
}

void TCustomDBGridVd::SetTitleFont(gfx::TFont* Value) {
  // With no title parameters there is nowhere to keep the font, so the call does nothing.
  if (TitleParams() == nullptr) return;
  TitleParams()->SetFont(Value);
  if (Options().Contains(dgTitles)) LayoutChanged();
}

TDBGridTitleParamsVd* TCustomDBGridVd::TitleParams() const {
  return FColumnParts->TitleParams.get();
}

void TCustomDBGridVd::SetTitleParams(TDBGridTitleParamsVd* Value) {
  FColumnParts->TitleParams->Assign(Value);
}

TSTDBGridVdFilter* TCustomDBGridVd::STFilter() const {
  return FColumnParts->STFilter.get();
}

void TCustomDBGridVd::SetSTFilter(TSTDBGridVdFilter* Value) {
  FColumnParts->STFilter->Assign(Value);
}

bool TCustomDBGridVd::UpdateFields() const {
  return FColumnParts->UpdateFields;
}

// While this is on, SetWidth of an unstored column may write the width back to its field's display
// width.
void TCustomDBGridVd::SetUpdateFields(bool Value) {
  FColumnParts->UpdateFields = Value;
}

TColumnDefValuesVd* TCustomDBGridVd::ColumnDefValues() const {
  // The cast relies on CreateAxisBarDefValues making a TColumnDefValuesVd.
  return static_cast<TColumnDefValuesVd*>(AxisBarDefValues());
}

void TCustomDBGridVd::SetColumnDefValues(TColumnDefValuesVd* Value) {
  SetAxisBarDefValues(Value);
}

}  // namespace vd
