/*
 * Hands the grid's filter work to its centre object, which applies the filter and supplies the
 * commands and data values of a column's filter list. Clearing instead goes through the columns
 * directly, and ClearFilter itself asks for a repaint, not for the filter to be applied.
 */
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_filter.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "grids/dbgrid/filter/filter_edit.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "platform/rtl/scope.h"

namespace vd {

void TCustomDBGridVd::ApplyFilter() { InternalApplyFilter(); }

void TCustomDBGridVd::DefaultApplyFilter() {
  BeginUpdate();
  // Closes the update on leaving the scope, also when the centre's ApplyFilter throws.
  rtl::ScopeExit endUpdate([this] { EndUpdate(); });
  // Without a centre nothing is filtered, yet the scroll bars and the painting are still
  // refreshed.
  if (TDBGridVdCenter* centre = CenterOrDefault(); centre != nullptr) centre->ApplyFilter(this);
  UpdateScrollBars();
  Invalidate();
}

void TCustomDBGridVd::ClearFilter() {
  // The typed text is cleared with the rest: one that does not parse must not stop the
  // clearing.
  if (TInplaceFilterEditVd* edit = FilterEdit(); edit != nullptr && STFilter()->UpdateCount() == 0)
    edit->SetText(rtl::String());
  StopFilterEdit();
  TDBGridColumnsVd* columns = Columns();
  for (rtl::Integer i = 0; i < columns->Count(); ++i) columns->Columns(i)->STFilter()->Clear();
  Invalidate();
}

void TCustomDBGridVd::DefaultFillSTFilterListValues(TColumnVd* Column, rtl::TStrings* Items) {
  // Commands are asked for ahead of the data values, and only for a filter row under the title;
  // with stflInTitleFilterVd the list gets data values alone.
  if (STFilter()->Location() == stflUnderTitleFilterVd) DefaultFillSTFilterListCommandValues(Column, Items);
  DefaultFillSTFilterListDataValues(Column, Items);
}

void TCustomDBGridVd::DefaultFillSTFilterListCommandValues(TColumnVd* Column, rtl::TStrings* Items) {
  if (TDBGridVdCenter* centre = CenterOrDefault(); centre != nullptr)
    centre->DefaultFillSTFilterListCommandValues(this, Column, Items);
}

void TCustomDBGridVd::DefaultFillSTFilterListDataValues(TColumnVd* Column, rtl::TStrings* Items) {
  if (TDBGridVdCenter* centre = CenterOrDefault(); centre != nullptr)
    centre->DefaultFillSTFilterListDataValues(this, Column, Items);
}

const rtl::TNotifyEvent& TCustomDBGridVd::OnApplyFilter() const {
  return FFilterApply->OnApplyFilter;
}

void TCustomDBGridVd::SetOnApplyFilter(rtl::TNotifyEvent Value) {
  FFilterApply->OnApplyFilter = std::move(Value);
}

}  // namespace vd
