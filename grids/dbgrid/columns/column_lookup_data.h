#pragma once
// A data grid column's lookup, with its cache of display values.

#include <vector>

#include "grids/axis/bars/lookup_data.h"
#include "platform/rtl/variant.h"

namespace vd {

// The column's lookup with a cache of display values, one entry per record of the grid's
// in-memory table.
class TDBGridColumnLookupDataVd : public TDBLookupDataVd {
  RTL_CLASS(TDBGridColumnLookupDataVd, TDBLookupDataVd)
 public:
  explicit TDBGridColumnLookupDataVd(TAxisBarVd* AColumn) : TDBLookupDataVd(AColumn) {}
  // Unassigned entries are not filled yet.
  [[nodiscard]] std::vector<rtl::Variant>& LookupValues() { return FLookupValues; }
  // Whether the grid reads through an in-memory table, the only case that fills the cache.
  [[nodiscard]] bool LookupValuesCached() const;
  void RefreshLookupData();

 private:
  std::vector<rtl::Variant> FLookupValues;
};

}  // namespace vd
