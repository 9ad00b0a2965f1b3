#include "grids/dbgrid/dbgrid.h"
#include "platform/db/dataset.h"

namespace vd {

// Closing a row detail panel open on the current record comes with that display. Grouped
// rows move over the group tree's visible list.
rtl::Integer TCustomDBGridVd::MoveBy(rtl::Integer Distance) {
  if (GroupingWorks()) return GroupMoveBy(Distance, false);
  return DataLink()->MoveBy(Distance);
}

// An insert into a group that must give the record back to its group comes with grouping.
void TCustomDBGridVd::CancelEditing() {
  if (DataLink()->Active() && DataLink()->DataSet() != nullptr) DataLink()->DataSet()->Cancel();
}

// An inactive link has no records, so it stands at both ends; grouped rows end where the
// visible list does.
bool TCustomDBGridVd::GetEof() const {
  if (GroupingWorks()) return GroupListEof();
  return !DataLink()->Active() || DataLink()->DataSet()->Eof();
}

bool TCustomDBGridVd::GetBof() const {
  if (GroupingWorks()) return GroupListBof();
  return !DataLink()->Active() || DataLink()->DataSet()->Bof();
}

void TCustomDBGridVd::ColEnter() {
  if (SelectionActive()) UpdateIme();
  if (FBinding.OnColEnter) FBinding.OnColEnter(this);
}

void TCustomDBGridVd::ColExit() {
  if (FBinding.OnColExit) FBinding.OnColExit(this);
}

}  // namespace vd
