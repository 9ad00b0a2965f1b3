#include <algorithm>
#include <vector>

#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"

namespace vd {

void TCustomDBGridVd::SetSortMarkedColumns() {
  TColumnsVdList* list = SortMarkedColumns();
  if (list == nullptr) return;
  list->Clear();
  TGridAxisBarsVd* bars = AxisBars();
  if (bars == nullptr) return;
  for (rtl::Integer i = 0; i < bars->Count(); ++i) {
    auto* column = dynamic_cast<TColumnVd*>(bars->AxisBar(i));
    if (column == nullptr) continue;
    const rtl::Integer sortIndex = column->Title()->SortIndex();
    if (sortIndex <= 0) continue;
    if (list->Count() < sortIndex) list->SetCount(sortIndex);
    list->SetColumn(sortIndex - 1, column);
  }
}

void TCustomDBGridVd::ClearSortMarkers() {
  TDBGridColumnsVd* columns = Columns();
  if (columns == nullptr) return;
  // One update: inside it the titles only store, and its end rebuilds the list once.
  columns->BeginUpdate();
  rtl::ScopeExit endUpdate([columns] { columns->EndUpdate(); });
  for (rtl::Integer i = 0; i < columns->Count(); ++i) {
    TColumnTitleVd* title = columns->Columns(i)->Title();
    title->SetSortIndex(0);
    title->SetSortMarker(smNoneVd);
  }
}

void TCustomDBGridVd::TColumnPartsVd::ClearSecondarySortMarkers() {
  TColumnsVdList* list = SortMarkedColumns.get();
  if (list == nullptr) return;
  // Walked on a copy: each reset takes its column out of the list. A restored layout may
  // have left holes where it named columns the grid no longer has; they are no columns,
  // and the first column that is one keeps its marker.
  std::vector<TColumnVd*> marked;
  for (rtl::Integer i = 0; i < list->Count(); ++i) marked.push_back(list->Column(i));
  const auto first = std::find_if(marked.begin(), marked.end(), [](TColumnVd* Column) { return Column != nullptr; });
  if (first == marked.end()) return;
  for (auto it = marked.end() - 1; it != first; --it)
    if (*it != nullptr) (*it)->Title()->SetSortMarker(smNoneVd);
}

rtl::Integer SortMarkedColumnCountVd(TCustomDBGridVd* Grid) {
  TColumnsVdList* list = Grid != nullptr ? Grid->SortMarkedColumns() : nullptr;
  if (list == nullptr) return 0;
  rtl::Integer count = 0;
  for (rtl::Integer i = 0; i < list->Count(); ++i)
    if (list->Column(i) != nullptr) ++count;
  return count;
}

TColumnsVdList* TCustomDBGridVd::SortMarkedColumns() const {
  return FColumnParts->SortMarkedColumns.get();
}

}  // namespace vd
