#include "grids/dbgrid/columns/column_lookup_data.h"

#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/dbgrid.h"

namespace vd {

bool TDBGridColumnLookupDataVd::LookupValuesCached() const {
  auto* column = dynamic_cast<TColumnVd*>(AxisBar());
  return column != nullptr && column->Grid() != nullptr && column->Grid()->HasIntMemTable();
}

void TDBGridColumnLookupDataVd::RefreshLookupData() {
  RefreshLookupListCache();
  if (auto* column = dynamic_cast<TColumnVd*>(AxisBar())) column->RebuildLookupCache();
}

}  // namespace vd
