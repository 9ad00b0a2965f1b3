/*
 * Rebuilds the grid's list of sort-marked columns from their titles' sort indexes, and counts the
 * columns in it.
 */
#include "grids/dbgrid/column.h"
#include "grids/dbgrid/column_title.h"
#include "grids/dbgrid/dbgrid.h"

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
    // Indexes start at 1 and may come in any order: index 3 met first grows the list to three and
    // takes slot 2. Of two columns sharing an index, the later bar wins.
    if (list->Count() < sortIndex) list->SetCount(sortIndex);
    list->SetColumn(sortIndex - 1, column);
  }
}

rtl::Integer SortMarkedColumnCountVd(TCustomDBGridVd* Grid) {
  TColumnsVdList* list = Grid != nullptr ? Grid->SortMarkedColumns() : nullptr;
  if (list == nullptr) return 0;
  rtl::Integer count = 0;
  for (rtl::Integer i = 0; i < list->Count(); ++i)
    if (list->Column(i) != nullptr) ++count;
  return count;
}

}  // namespace vd
