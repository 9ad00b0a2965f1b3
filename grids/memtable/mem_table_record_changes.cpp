/*
 * Ends or updates a record's pending cached change: merging keeps the current values and forgets
 * the old, reverting brings the old back, and refreshing takes a copy of another record's values.
 */
#include "grids/memtable/mem_table_record.h"
#include "grids/memtable/mem_table_records_list.h"

namespace vd {

void TMemoryRecordVd::MergeChanges() { MergeChangesBy(false); }

void TMemoryRecordVd::MergeChangesInPlace() { MergeChangesBy(true); }

void TMemoryRecordVd::MergeChangesBy(bool InPlace) {
  if (UpdateStatus() == usUnmodified) return;
  if (UpdateStatus() == usDeleted) {
    if (InPlace)
      RecordsList()->RemoveRecordInPlace(FIndex, {});
    else
      RecordsList()->PersistRemoveRecord(FIndex);
  }
  // A deleted record gets here too: both removals park it among the list's deleted records instead
  // of freeing it, so this object is still alive.
  if (TSideVd* side = FindSide()) side->OldData.reset();
  SetUpdateStatus(usUnmodified);
  RecordsList()->EmptyDeltaSlot(this, {});
  SetUpdateError(nullptr);
}

void TMemoryRecordVd::RestoreOldData() {
  if (!HasOldData()) return;
  FData = std::move(Side().OldData);
  SetStoredSinceEdit(true);
  TrimSide();
}

void TMemoryRecordVd::RevertRecord() {
  if (UpdateStatus() == usModified || UpdateStatus() == usDeleted) {
    RecordsList()->NotifyRecordChange(this, FIndex, 2);
    RestoreOldData();
    SetUpdateStatus(usUnmodified);
    RecordsList()->NotifyRecordChange(this, FIndex, 3);
  }
  SetUpdateError(nullptr);
}

void TMemoryRecordVd::RefreshRecord(TMemoryRecordVd* Rec) {
  TMTValuesPtrVd values = Rec->FData->Clone();
  // A modified record keeps its pending values; the fresh ones become those a revert restores.
  if (UpdateStatus() == usModified)
    Side().OldData = std::move(values);
  else
    FData = std::move(values);
  SetStoredSinceEdit(true);
}

}  // namespace vd
