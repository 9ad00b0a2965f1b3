#pragma once
// What the data grid's in-title filter list is open for. It stays out of the form's header:
// that header's source includes the grid's header, which includes this one.

namespace vd {

class TColumnVd;
class TGridDataGroupLevelVd;

// The column, and the grouping level of the group panel box that opened the list; none while
// the list is closed.
struct TDBGridTitleFilterListVd {
  TColumnVd* Column = nullptr;
  TGridDataGroupLevelVd* GroupLevel = nullptr;
};

}  // namespace vd
