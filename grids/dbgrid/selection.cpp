/*
 * Tracks which kind of selection the grid holds; SetSelectionType announces a change through
 * SelectionChanged, while Clear and UpdateState write the kind directly, unannounced.
 */
#include "grids/dbgrid/selection.h"

#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/selected_rows.h"

namespace vd {

TBookmarkListVd* TDBGridVdSelection::Rows() const { return FGrid != nullptr ? FGrid->SelectedRows() : nullptr; }

void TDBGridVdSelection::Clear() {
  const TDBGridVdSelectionType kind = FSelectionType;
  FSelectionType = gstNon;
  if (kind == gstRecordBookmarks && Rows() != nullptr) Rows()->Clear();
}

void TDBGridVdSelection::UpdateState() {
  if (FSelectionType != gstRecordBookmarks || Rows() == nullptr || Rows()->Count() > 0) return;
  FSelectionType = gstNon;
  // FGrid cannot be null here: Rows() answers null without a grid, and that case has returned
  // above.
  FGrid->Invalidate();
}

void TDBGridVdSelection::SetSelectionType(TDBGridVdSelectionType Value) {
  if (FSelectionType == Value) return;
  FSelectionType = Value;
  SelectionChanged();
  if (FGrid != nullptr) FGrid->InvalidateEditor();
}

void TDBGridVdSelection::SelectionChanged() { ++FChangeCount; }

}  // namespace vd
