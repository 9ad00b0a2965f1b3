#include <utility>

#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_centre.h"

namespace vd {

gfx::TColor TCustomDBGridVd::Color() { return TCustomDBAxisGridVd::Color(); }

gfx::TFont* TCustomDBGridVd::Font() { return TCustomDBAxisGridVd::Font(); }

void TCustomDBGridVd::Invalidate() { TCustomDBAxisGridVd::Invalidate(); }

void TCustomDBGridVd::LayoutChanged() { TCustomDBAxisGridVd::LayoutChanged(); }

// The boxes are measured in the laid-out titles, and the top indent they give moves the
// titles down: the grid is laid out on both sides of them.
void TCustomDBGridVd::RelayoutGroupPanel() {
  TDBGridVdDataGroupsVd* groups = DataGrouping();
  if (groups == nullptr || ComponentState().Contains(rtl::csDestroying)) return;
  LayoutChanged();
  if (groups->GroupPanelVisible()) LayoutGroupPanelBoxes();
  CalcTopIndent();
  LayoutChanged();
}

bool TCustomDBGridVd::IsMemTableSupported() {
  TDBGridVdCenter* centre = CenterOrDefault();
  return TCustomDBAxisGridVd::IsMemTableSupported() && centre != nullptr && centre->TryUseViewScroll();
}

TDBGridColumnsVd* TCustomDBGridVd::Columns() { return std::as_const(*this).Columns(); }

rtl::String TCustomDBGridVd::GridName() { return Name(); }

bool TCustomDBGridVd::IsLoading() { return ComponentState().Contains(rtl::csLoading); }

bool TCustomDBGridVd::HasIntMemTable() { return GetIntMemTable() != nullptr; }

IMemTableVd* TCustomDBGridVd::IntMemTable() { return GetIntMemTable(); }

db::TDataSource* TCustomDBGridVd::DataSource() { return std::as_const(*this).DataSource(); }

// Group rows measure their own fonts with the group display; until then they are as tall as
// a standard row.
rtl::Integer TCustomDBGridVd::CalcGroupNodeRowHeight(TGroupDataTreeNodeVd*) { return StdDefaultRowHeight(); }

rtl::Integer TCustomDBGridVd::DataRowHeight() { return CalcCurrentRowHeight(); }

// The flat list of group rows is shown by the group display; until then it changes nothing
// the grid shows.
void TCustomDBGridVd::FlatListChanged() {}

void TCustomDBGridVd::RefreshFlatRowHeight(rtl::Integer) {}

bool TCustomDBGridVd::CurrentRowSelected() { return SelectedRows() != nullptr && SelectedRows()->CurrentRowSelected(); }

bool TCustomDBGridVd::InternalUpdatingDatasetPos() { return FGroupingState.InternalUpdatingDatasetPos; }

void TCustomDBGridVd::SetInternalUpdatingDatasetPos(bool Value) { FGroupingState.InternalUpdatingDatasetPos = Value; }

}  // namespace vd
