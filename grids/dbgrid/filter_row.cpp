// TCustomDBGridVd: the title filter row and its editor.

#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/filter_edit.h"

namespace vd {

// The filter row's editing lands in steps; until it does the keyboard never enters the row
// and there is no editor.
bool TCustomDBGridVd::FilterEditMode() { return false; }

void TCustomDBGridVd::SetFilterEditMode(bool) {}

void TCustomDBGridVd::StartFilterEdit(rtl::Integer) {}

void TCustomDBGridVd::StopFilterEdit() {}

void TCustomDBGridVd::UpdateFilterEdit(bool) {}

void TCustomDBGridVd::InternalApplyFilter() { ApplyFilter(); }

void TCustomDBGridVd::FillSTFilterListValues(TColumnVd* Column, rtl::TStrings* Items) {
  DefaultFillSTFilterListValues(Column, Items);
}

void TCustomDBGridVd::FillSTFilterListCommon(TColumnVd* Column, rtl::TStrings* Items, rtl::Integer&) {
  FillSTFilterListValues(Column, Items);
}

TInplaceFilterEditVd* TCustomDBGridVd::FilterEdit() const { return nullptr; }

}  // namespace vd
