// The grouping indent: while rows are grouped, the first visible column grows by one band
// per enclosing level, so that records stand to the right of their groups' glyphs.

#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/dbgrid.h"

namespace vd {

namespace {

// One level's band, and the width of a group row's expand glyph.
constexpr rtl::Integer kGroupLevelIndent = 18;

}  // namespace

// Without the shift the innermost level's records stand under their group's glyph, so that
// level takes no band of its own.
rtl::Integer TCustomDBGridVd::CalcGroupingIndent() {
  TDBGridVdDataGroupsVd* grouping = DataGrouping();
  if (grouping == nullptr || !grouping->IsGroupingWorksWithLevel()) return 0;
  const rtl::Integer levels = grouping->ActiveGroupLevelsCount();
  return kGroupLevelIndent * (grouping->ShiftFolldataGroupRow() ? levels : levels - 1);
}

}  // namespace vd
