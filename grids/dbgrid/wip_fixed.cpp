// Stand-ins for operations other parts of the grid's painting own; each gives the idle answer.

#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_style.h"

namespace vd {

bool TCustomDBGridVd::IsCellDrawnByThemes(rtl::Integer, rtl::Integer, bool, const TCellAreaTypeVd&, TGridDrawState,
                                          rtl::Integer, rtl::Integer) {
  return false;
}

}  // namespace vd
