// How a bar steps a cell's value, shows and toggles check boxes, maps values to images and
// describes a cell to the painter and to the owner's hooks.

#include "grids/axis/axis_bar.h"
#include "grids/axis/axis_grid.h"

namespace vd {

TAxisColCellParamsVd* SharedColCellParamsVd = nullptr;

void TAxisBarVd::SetNextFieldValue(long double) {}
ui::TCheckBoxState TAxisBarVd::CheckboxState() { return ui::cbUnchecked; }
void TAxisBarVd::SetCheckboxState(ui::TCheckBoxState) {}
rtl::Integer TAxisBarVd::GetImageIndex() { return -1; }
rtl::Integer TAxisBarVd::LocatePickList(const rtl::String&, bool) { return -1; }
void TAxisBarVd::FillColCellParams(TAxisColCellParamsVd*) {}
void TAxisBarVd::GetColCellParams(bool, TAxisColCellParamsVd*) {}
bool TAxisBarVd::GetCellDataIsLink() { return FCellDataIsLink; }
bool TAxisBarVd::GetCellImageIsLink() { return FCellDataIsLink; }
bool TAxisBarVd::CellTextEditing() { return TextEditing(); }
bool TAxisBarVd::CurLineWordWrap(rtl::Integer) { return false; }
rtl::Integer TAxisBarVd::GetCellHeight(rtl::Integer) { return 0; }
rtl::Integer TAxisBarVd::CalcRowHeight() { return 0; }
rtl::Integer TAxisBarVd::GetDataCellHorzOffset() { return 3; }
bool TAxisBarVd::UseRightToLeftReading() { return false; }
bool TAxisBarVd::UseRightToLeftAlignment() { return false; }
bool TAxisBarVd::UseRightToLeftScrollBar() { return false; }
rtl::Integer TAxisBarVd::DrawTextBiDiModeFlagsReadingOnly() { return 0; }

}  // namespace vd
