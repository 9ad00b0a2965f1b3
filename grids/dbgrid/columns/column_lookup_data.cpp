#include "grids/dbgrid/columns/column_lookup_data.h"

#include "grids/axis/bars/axis_bar.h"
#include "grids/dbgrid/dbgrid.h"

namespace vd {

bool TDBGridColumnLookupDataVd::LookupValuesCached() const {
  TCustomDBAxisGridVd* grid = AxisBar() != nullptr ? AxisBar()->Grid() : nullptr;
  return dynamic_cast<TCustomDBGridVd*>(grid) != nullptr && grid->HasIntMemTable();
}

// The grid sizes the cache anew to its in-memory table, as for any change of the lookup; a
// column outside a data grid keeps no values.
void TDBGridColumnLookupDataVd::RefreshLookupData() {
  RefreshLookupListCache();
  FLookupValues.clear();
  if (AxisBar() != nullptr) AxisBar()->LookupParamsChanged();
}

}  // namespace vd
