#pragma once
// A list of data grid columns that never owns them.

#include "grids/axis/bars/axis_bar_def_values.h"

namespace vd {

class TColumnVd;

// A list of the data grid's columns that it does not own, such as the visible or the sort-marked
// ones.
class TColumnsVdList : public TAxisBarsVdList {
  RTL_CLASS(TColumnsVdList, TAxisBarsVdList)
 public:
  [[nodiscard]] TColumnVd* Column(rtl::Integer Index) const;
  void SetColumn(rtl::Integer Index, TColumnVd* Value);
};

}  // namespace vd
