// The title-filter editor's close-up, apart from the editor's other operations: it asks the
// column's filter, whose own file reaches back to the editor.

#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_filter.h"
#include "grids/dbgrid/filter/filter_edit.h"

namespace vd {

void TInplaceFilterEditVd::CloseUp(bool Accept) {
  if (FColumn != nullptr && FColumn->STFilter()->ListTracking().InFilterListBox()) return;
  TDBComboBoxVd::CloseUp(Accept);
}

}  // namespace vd
