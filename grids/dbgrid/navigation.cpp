#include "grids/dbgrid/dbgrid.h"
#include "platform/db/dataset.h"

namespace vd {

// The panel belongs to the record it opened under, so it closes before any move; a handler that
// keeps it open keeps the record too. Moving over grouped rows comes with grouping
// navigation; until then the record moves through the link.
rtl::Integer TCustomDBGridVd::MoveBy(rtl::Integer Distance) {
  TRowDetailPanelVd* panel = RowDetailPanel();
  if (panel != nullptr && panel->Visible()) {
    if (DataLink()->Active()) panel->SetVisible(false);
    if (panel->Visible()) return 0;
  }
  return DataLink()->MoveBy(Distance);
}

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
