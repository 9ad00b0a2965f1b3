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
  if (FSide) FSide->OldData.reset();
  FUpdateStatus = usUnmodified;
  FRecordsList->EmptyDeltaSlot(this, {});
  SetUpdateError(nullptr);
}

void TMemoryRecordVd::RestoreOldData() {
  if (!HasOldData()) return;
  FData = std::move(FSide->OldData);
  FStoredSinceEdit = true;
  TrimSide();
}

void TMemoryRecordVd::RevertRecord() {
  if (FUpdateStatus == usModified || FUpdateStatus == usDeleted) {
    FRecordsList->NotifyRecordChange(this, FIndex, 2);
    RestoreOldData();
    FUpdateStatus = usUnmodified;
    FRecordsList->NotifyRecordChange(this, FIndex, 3);
  }
  SetUpdateError(nullptr);
}

void TMemoryRecordVd::RefreshRecord(TMemoryRecordVd* Rec) {
  TMTValuesPtrVd values = Rec->FData->Clone();
  if (FUpdateStatus == usModified)
    Side().OldData = std::move(values);
  else
    FData = std::move(values);
  FStoredSinceEdit = true;
}

}  // namespace vd
