/*
 * Undoes, merges and hands on the pending changes of a records list. Changed records sit in slots
 * of the delta list and know their slot by update index, so code that removes records or closes
 * slots has to keep both lists in step. A single change is handed on by replaying it in a
 * temporary shadow table, which goes to the notificators' handlers.
 */
#include "grids/memtable/mem_table_data.h"
#include "grids/memtable/mem_table_records_list.h"
#include "platform/rtl/scope.h"

namespace vd {

// An inserted record has no earlier state to return to, so reverting it means deleting it.
void TRecordsListVd::RevertRecord(rtl::Integer Index) {
  TMemoryRecordVd* rec = Rec(Index);
  if (rec->UpdateStatus() == usInserted)
    PersistDeleteRecord(Index);
  else
    rec->RevertRecord();
}

void TRecordsListVd::CancelUpdates() {
  // Walking backwards keeps the positions still to visit valid. With records 0 to 3, of which 1
  // and 3 are inserted, 3 goes first, then 1.
  for (rtl::Integer i = Count() - 1; i >= 0; --i) {
    TMemoryRecordVd* rec = Rec(i);
    switch (rec->UpdateStatus()) {
      case usModified:
      case usDeleted:
        // A deleted record may carry the old values of a modification before it; a
        // modified one without old values (its status set from outside) counts as unmodified.
        rec->RestoreOldData({});
        rec->SetUpdateStatus(usUnmodified);
        rec->SetUpdateIndex(-1);
        break;
      case usInserted:
        EmptyDeltaSlot(rec);
        FRecList.Delete(i);
        // The record is detached and those after it renumbered before it is freed.
        rec->SetIndex(-1, {});
        Renumber(i);
        rtl::Free(rec);
        break;
      default:
        break;
    }
  }
  FDeltaList.Clear();
  // One notice with no record and index -1 covers the whole pass.
  NotifyRecordChange(nullptr, -1, kMTKindDataChanged);
}

void TRecordsListVd::MergeChangeLog() {
  const rtl::Integer slots = FDeltaList.Count();
  if (slots == 0) return;
  {
    // Two or more slots are merged inside one update bracket; a lone slot merges through
    // MergeChanges without it. The scope guard closes the bracket after the lists are tidied, also
    // when a merge throws.
    const bool bracket = slots >= 2;
    if (bracket) BeginUpdate();
    rtl::ScopeExit endUpdate([&] {
      if (bracket) EndUpdate();
    });
    if (!bracket) {
      if (auto* rec = static_cast<TMemoryRecordVd*>(FDeltaList.Items(0))) rec->MergeChanges();
    } else {
      for (rtl::Integer i = 0; i < slots; ++i)
        if (auto* rec = static_cast<TMemoryRecordVd*>(FDeltaList.Items(i))) rec->MergeChangesInPlace();
    }
    FreeDeletedRecords();
    const rtl::Integer before = Count();
    FRecList.Pack();
    // Packing drops null entries, so positions are reassigned only if the count fell.
    if (Count() != before) Renumber(0);
    FDeltaList.Clear();
  }
}

void TRecordsListVd::CleanupChangedRecs() {
  FreeDeletedRecords();
  FDeltaList.Pack();
  // The slots close up, so each pending record learns its new one.
  for (rtl::Integer i = 0; i < FDeltaList.Count(); ++i)
    static_cast<TMemoryRecordVd*>(FDeltaList.Items(i))->SetUpdateIndex(i);
}

void TRecordsListVd::FreeDeletedRecords() { FDeletedList.Clear(); }

bool TRecordsListVd::ShouldHandOn() const { return FMemTableData != nullptr && FMemTableData->HasApplyHandlers(); }

void TRecordsListVd::ApplyModification(TMemoryRecordVd* Rec) {
  if (!ShouldHandOn()) return;
  auto shadow = rtl::MakeOwned<TMemTableDataShadowVd>(FMemTableData);
  TRecordsListVd* list = shadow->RecordsList();
  // Caching is switched on before the replay, so that the edit is kept as a pending change for the
  // handlers to read.
  list->SetCachedUpdates(true);
  TMemoryRecordVd* shadowRec = list->NewRecord();
  shadowRec->SetValues(Rec->VersionArray(dvvOldestValue), {});
  list->FetchRecord(shadowRec);
  shadowRec->Edit();
  shadowRec->SetValues(Rec->Data(), {});
  shadowRec->Post();
  FMemTableData->ApplyDeltaToNotificators(shadow.get());
  // Values the handlers changed in the shadow record come back into the real one.
  Rec->SetValues(shadowRec->Data(), {});
}

void TRecordsListVd::ApplyInsertion(TMemoryRecordVd* Rec) {
  auto shadow = rtl::MakeOwned<TMemTableDataShadowVd>(FMemTableData);
  TRecordsListVd* list = shadow->RecordsList();
  list->SetCachedUpdates(true);
  TMemoryRecordVd* shadowRec = list->NewRecord();
  shadowRec->SetValues(Rec->Data(), {});
  shadowRec->Post();
  FMemTableData->ApplyDeltaToNotificators(shadow.get());
  Rec->SetValues(shadowRec->Data(), {});
}

void TRecordsListVd::ApplyDeletion(TMemoryRecordVd* Rec) {
  auto shadow = rtl::MakeOwned<TMemTableDataShadowVd>(FMemTableData);
  TRecordsListVd* list = shadow->RecordsList();
  list->SetCachedUpdates(true);
  TMemoryRecordVd* shadowRec = list->NewRecord();
  // The record enters as fetched with its oldest values, so the deletion refers to the row as it
  // was before any pending edit.
  shadowRec->SetValues(Rec->VersionArray(dvvOldestValue), {});
  list->FetchRecord(shadowRec);
  list->DeleteRecord(shadowRec->Index());
  FMemTableData->ApplyDeltaToNotificators(shadow.get());
}

}  // namespace vd
