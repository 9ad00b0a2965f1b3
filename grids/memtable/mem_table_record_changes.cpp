#include "grids/memtable/mem_table_record.h"
#include "grids/memtable/mem_table_records_list.h"

namespace vd {

void TMemoryRecordVd::MergeChanges() { MergeChangesBy(false); }

void TMemoryRecordVd::MergeChangesInPlace() { MergeChangesBy(true); }

void TMemoryRecordVd::MergeChangesBy(bool InPlace) {
  if (FUpdateStatus == usUnmodified) return;
  if (FUpdateStatus == usDeleted) {
    if (InPlace)
      FRecordsList->RemoveRecordInPlace(FIndex, {});
    else
      FRecordsList->PersistRemoveRecord(FIndex);
  }
  FOldData.reset();
  FUpdateStatus = usUnmodified;
  FRecordsList->EmptyDeltaSlot(this, {});
  FUpdateError.reset();
}

void TMemoryRecordVd::RevertRecord() {
  if (FUpdateStatus == usModified || FUpdateStatus == usDeleted) {
    FRecordsList->NotifyRecordChange(this, FIndex, 2);
    RestoreOldData();
    FUpdateStatus = usUnmodified;
    FRecordsList->NotifyRecordChange(this, FIndex, 3);
  }
  FUpdateError.reset();
}

void TMemoryRecordVd::RefreshRecord(TMemoryRecordVd* Rec) {
  if (FUpdateStatus == usModified)
    FOldData = Rec->FData;
  else
    FData = Rec->FData;
}

}  // namespace vd
