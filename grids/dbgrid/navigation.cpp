#include "grids/dbgrid/dbgrid.h"
#include "platform/db/dataset.h"

namespace vd {

// Closing a row detail panel open on the current record and moving over grouped rows come
// with those displays; until then the record moves through the link alone.
rtl::Integer TCustomDBGridVd::MoveBy(rtl::Integer Distance) { return DataLink()->MoveBy(Distance); }

// An insert into a group that must give the record back to its group comes with grouping.
void TCustomDBGridVd::CancelEditing() {
  if (DataLink()->Active() && DataLink()->DataSet() != nullptr) DataLink()->DataSet()->Cancel();
}

// An inactive link has no records, so it stands at both ends.
bool TCustomDBGridVd::GetEof() const { return !DataLink()->Active() || DataLink()->DataSet()->Eof(); }

bool TCustomDBGridVd::GetBof() const { return !DataLink()->Active() || DataLink()->DataSet()->Bof(); }

void TCustomDBGridVd::ColEnter() {
  if (SelectionActive()) UpdateIme();
  if (FBinding.OnColEnter) FBinding.OnColEnter(this);
}

void TCustomDBGridVd::ColExit() {
  if (FBinding.OnColExit) FBinding.OnColExit(this);
}

}  // namespace vd
