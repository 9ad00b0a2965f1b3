#include "components/edit/db_edit/db_edit.h"
#include "grids/dbgrid/db_utils.h"
#include "grids/dbgrid/dbgrid.h"

namespace vd {

// The tree range only narrows a search a dataset's features object runs over tree nodes;
// the grid's own search walks the rows as they stand.
bool TCustomDBGridVd::LocateTextInGrid(const rtl::String& FieldName, const rtl::String& Text,
                                       TLocateTextOptionsVd Options, TLocateTextDirectionVd Direction,
                                       TLocateTextMatchingVd Matching, TLocateTextTreeFindRangeVd,
                                       rtl::Cardinal TimeOut, const TCheckColumnValueAcceptEventVd& CheckValueEvent) {
  return vd::LocateTextInGrid(this, FieldName, Text, Options, Direction, Matching, TimeOut, CheckValueEvent);
}

}  // namespace vd
