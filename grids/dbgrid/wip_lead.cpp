/*
 * Answers that no cell is drawn by themes, whatever its state.
 */
#include "grids/dbgrid/dbgrid.h"

namespace vd {

bool TCustomDBGridVd::IsCellDrawnByThemes(rtl::Integer, rtl::Integer, bool, const TCellAreaTypeVd&, TGridDrawState,
                                          rtl::Integer, rtl::Integer) {
  return false;
}

}  // namespace vd
