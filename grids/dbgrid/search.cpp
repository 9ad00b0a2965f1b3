#include "grids/dbgrid/dbgrid.h"

namespace vd {

bool TCustomDBGridVd::LocateTextInGrid(const rtl::String&, const rtl::String&, TLocateTextOptionsVd,
                                       TLocateTextDirectionVd, TLocateTextMatchingVd, TLocateTextTreeFindRangeVd) {
  // The walk over cells needs the grid's columns, selection and search panel; until they are
  // there nothing is found and the grid stays where it is.
  return false;
}

}  // namespace vd
