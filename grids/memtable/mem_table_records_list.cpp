/*
 * Keeps a table's records in order and tells the indexes and the table when they change. Without
 * cached updates an insertion or deletion can be handed on before the list alters; with them it is
 * marked on the record and entered in the change log, FDeltaList. Each record stores its own
 * position, so operations that shift records must renumber them. Removed records are either freed
 * at once or parked in FDeletedList.
 */
#include "grids/memtable/mem_table_records_list.h"

#include <algorithm>

#include "grids/memtable/mem_table_common.h"
#include "grids/memtable/mem_table_data.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/scope.h"

namespace vd {

namespace {

TMemTableDataVd* TableOwner(rtl::TComponent* AOwner) {
  if (AOwner == nullptr) return nullptr;
  auto* table = dynamic_cast<TMemTableDataVd*>(AOwner);
  if (table == nullptr) throw rtl::Exception(AOwner->ClassName());
  return table;
}

}  // namespace

TRecordsListVd::TRecordsListVd(rtl::TComponent* AOwner) : rtl::TComponent(nullptr), FMemTableData(TableOwner(AOwner)) {}

void TRecordsListVd::Construct() {
  rtl::TComponent::Construct();
  FIndexes.reset(rtl::Create<TMTIndexesVd>(this));
}

void TRecordsListVd::Destroy() {
  for (rtl::Integer i = 0; i < Count(); ++i) Rec(i)->SetUpdateIndex(-1);
  // Clear walks FIndexes without a null check, so the indexes are let go only after it.
  Clear();
  FDeltaList.Clear();
  FRecList.Clear();
  FreeDeletedRecords();
  FIndexes.reset();
  rtl::TComponent::Destroy();
}

TMTDataStructVd* TRecordsListVd::DataStruct() const {
  return FMemTableData != nullptr ? FMemTableData->DataStruct() : nullptr;
}

rtl::Integer TRecordsListVd::RecValCount() const { return DataStruct() != nullptr ? DataStruct()->Count() : 0; }

// While an update is open every notification is dropped, the before kinds included; EndUpdate
// makes up for them with one kMTKindDataChanged. The indexes hear of a change before the table
// does.
void TRecordsListVd::NotifyRecordChange(TMemoryRecordVd* Rec, rtl::Integer Index, rtl::Integer Kind) {
  if (FUpdateCount > 0) return;
  // The indexes see the calculated fields as stored, so the table computes them first.
  if ((Kind == kMTKindAttached || Kind == kMTKindChanged) && Rec != nullptr && FMemTableData != nullptr)
    FMemTableData->CalculateRecordFields(Rec);
  if (FIndexes) FIndexes->NotifyRecordChange(Rec, Index, Kind);
  if (FMemTableData != nullptr) FMemTableData->RecordChanged(Rec, Index, Kind);
}

void TRecordsListVd::NotifyRecordMoved(TMemoryRecordVd* Rec, rtl::Integer CurIndex, rtl::Integer NewIndex) {
  if (FUpdateCount > 0) return;
  if (FIndexes) FIndexes->NotifyRecordMoved(Rec, CurIndex, NewIndex);
  if (FMemTableData != nullptr) FMemTableData->RecordMoved(Rec, CurIndex, NewIndex);
}

void TRecordsListVd::BeginUpdate() {
  if (FUpdateCount++ == 0 && FIndexes) FIndexes->ListUpdateBegins();
}

void TRecordsListVd::EndUpdate() {
  if (FUpdateCount <= 0) return;
  // The count drops first, since NotifyRecordChange stays silent while it is above zero. Of two
  // nested updates only the outer one's end announces.
  if (--FUpdateCount == 0) NotifyRecordChange(nullptr, -1, kMTKindDataChanged);
}

TMemoryRecordVd* TRecordsListVd::NewRecord() {
  auto* rec = dynamic_cast<TMemoryRecordVd*>(FItemClass->Create());
  rec->BindToList(this, DataStruct(), FNewHashCode++, static_cast<std::size_t>(RecValCount()), {});
  return rec;
}

rtl::Integer TRecordsListVd::AddRecord(TMemoryRecordVd* Rec) {
  AttachRecord(Rec, Count(), false, true);
  return Rec->Index();
}

void TRecordsListVd::InsertRecord(rtl::Integer Index, TMemoryRecordVd* Rec) { AttachRecord(Rec, Index, false, false); }

// Adds a record with no pending change: cached updates are off for the call, so it becomes
// usUnmodified and stays out of the change log. The mode comes back even if attaching raises.
rtl::Integer TRecordsListVd::FetchRecord(TMemoryRecordVd* Rec) {
  const bool cached = FCachedUpdates;
  FCachedUpdates = false;
  rtl::ScopeExit restore([&] { FCachedUpdates = cached; });
  AttachRecord(Rec, Count(), true, true);
  return Rec->Index();
}

void TRecordsListVd::SetAutoIncValue(TMemoryRecordVd* Rec) {
  if (FMemTableData != nullptr) FMemTableData->SetAutoIncValues(Rec);
}

void TRecordsListVd::AttachRecord(TMemoryRecordVd* Rec, rtl::Integer Index, bool Fetching, bool Append) {
  if (Rec->RecordsList() != this) throw rtl::Exception(u"Record.RecordsList is not the same.");
  if (Rec->Attached()) throw rtl::Exception(u"The record is already attached to RecordsList.");
  // A record made before a restructure holds the old layout: nothing may read past it.
  if (static_cast<rtl::Integer>(Rec->Data().size()) != RecValCount()) MTListIndexError(RecValCount());
  const rtl::Integer position = Append ? Count() : Index;
  if (position < 0 || position > Count()) MTListIndexError(position);
  // The values are drawn before the check, so an auto-increment key is checked as stored.
  if (!Fetching) SetAutoIncValue(Rec);
  // The steps that may refuse the record come before the insertion, so an exception from them
  // leaves the list's order and numbering as they were.
  NotifyRecordChange(Rec, position, kMTKindBeforeAttach);
  if (!FCachedUpdates && !Fetching && ShouldHandOn()) ApplyInsertion(Rec);
  FRecList.Insert(position, Rec);
  Rec->SetIndex(position, {});
  Rec->FitValues({});
  // Inserting at 2 in a list of five moves the old 2, 3 and 4 up, so 3 to 5 are numbered again.
  Renumber(position + 1);
  if (FCachedUpdates) {
    Rec->SetUpdateStatus(usInserted);
    AddToDelta(Rec);
  } else {
    Rec->SetUpdateStatus(usUnmodified);
  }
  Rec->SetEditState(resBrowseVd, {});
  NotifyRecordChange(Rec, position, kMTKindAttached);
}

void TRecordsListVd::Renumber(rtl::Integer From) {
  for (rtl::Integer i = std::max(From, 0); i < Count(); ++i) Rec(i)->SetIndex(i, {});
}

void TRecordsListVd::AddToDelta(TMemoryRecordVd* Rec) {
  if (Rec->UpdateIndex() == -1) Rec->SetUpdateIndex(FDeltaList.Add(Rec));
}

void TRecordsListVd::EmptyDeltaSlot(TMemoryRecordVd* Rec) {
  const rtl::Integer slot = Rec->UpdateIndex();
  // The slot becomes null rather than closing up, as the other logged records hold their slot
  // numbers. The identity check keeps an outdated number from emptying another record's slot.
  if (slot >= 0 && slot < FDeltaList.Count() && FDeltaList.Items(slot) == Rec) FDeltaList.SetItems(slot, nullptr);
  Rec->SetUpdateIndex(-1);
}

// With cached updates off the record goes at once. With them on, a record still usInserted is
// removed outright, and an unmodified or modified one stays in the list marked usDeleted, so that
// it can be reverted.
void TRecordsListVd::DeleteRecord(rtl::Integer Index) {
  TMemoryRecordVd* rec = Rec(Index);
  if (!FCachedUpdates) {
    PersistDeleteRecord(Index);
    return;
  }
  if (rec->UpdateStatus() == usDeleted) throw rtl::Exception(u"Can't MarkDel the Deleted record");
  if (rec->UpdateStatus() == usInserted) {
    EmptyDeltaSlot(rec);
    PersistDeleteRecord(Index);
    return;
  }
  // The old values of a modification stay: cancelling brings them back, and the deletion
  // handed on names the key the back end knows.
  EmptyDeltaSlot(rec);
  rec->SetUpdateError(nullptr);
  rec->SetUpdateStatus(usDeleted);
  // Its earlier slot was emptied, so the record is logged anew: a modification in slot 0 leaves
  // null there and the deletion is added at the end.
  AddToDelta(rec);
  NotifyRecordChange(rec, Index, kMTKindMarkedDeleted);
}

void TRecordsListVd::DeleteRecords(const std::vector<TRecordsRangeVd>& RecordsRanges) {
  if (FCachedUpdates) throw rtl::Exception(u"Delete a range of record in CachedUpdates mode is not supported");
  PersistDeleteRecords(RecordsRanges);
}

// Handing on comes before the removal, so a refusal by exception keeps the record in the list. It
// is freed last, because the kMTKindRemoved notification still passes it, by then with index -1.
void TRecordsListVd::PersistDeleteRecord(rtl::Integer Index) {
  TMemoryRecordVd* rec = Rec(Index);
  NotifyRecordChange(rec, Index, kMTKindBeforeRemove);
  if (!FCachedUpdates && ShouldHandOn()) ApplyDeletion(rec);
  FRecList.Delete(Index);
  rec->SetIndex(-1, {});
  Renumber(Index);
  NotifyRecordChange(rec, Index, kMTKindRemoved);
  EmptyDeltaSlot(rec);
  rtl::Free(rec);
}

void TRecordsListVd::PersistDeleteRecords(const std::vector<TRecordsRangeVd>& RecordsRanges) {
  // Every range is checked before the first deletion, so a bad one deletes nothing.
  for (const TRecordsRangeVd& range : RecordsRanges) {
    if (range.LowIndex < 0 || range.LowIndex > range.HighIndex) MTListIndexError(range.LowIndex);
    if (range.HighIndex >= Count()) MTListIndexError(range.HighIndex);
  }
  // The records go without a word to the indexes, which the closing kind 7 rebuilds: till
  // then they hold nothing, rather than records already freed.
  FIndexes->ListUpdateBegins();
  {
    // Whatever was deleted before a handler refused stays deleted, and the list is whole.
    rtl::ScopeExit pack([this] {
      FRecList.Pack();
      Renumber(0);
    });
    for (const TRecordsRangeVd& range : RecordsRanges) {
      for (rtl::Integer i = range.LowIndex; i <= range.HighIndex; ++i) {
        TMemoryRecordVd* rec = Rec(i);
        // Ranges may overlap: after 1 to 3, a range 2 to 5 finds 2 and 3 already null. The nulls
        // also keep later positions in place until the pack.
        if (rec == nullptr) continue;
        if (!FCachedUpdates && ShouldHandOn()) ApplyDeletion(rec);
        FRecList.SetItems(i, nullptr);
        rec->SetIndex(-1, {});
        EmptyDeltaSlot(rec);
        rtl::Free(rec);
      }
    }
  }
  NotifyRecordChange(nullptr, -1, kMTKindDataChanged);
}

// Takes the record out without handing a deletion on and without freeing it: FDeletedList holds
// it, as the record's own merge calls this and goes on using itself.
void TRecordsListVd::PersistRemoveRecord(rtl::Integer Index) {
  TMemoryRecordVd* rec = Rec(Index);
  NotifyRecordChange(rec, Index, kMTKindBeforeRemove);
  FDeletedList.Add(rec);
  FRecList.Delete(Index);
  rec->SetIndex(-1, {});
  Renumber(Index);
  NotifyRecordChange(rec, Index, kMTKindRemoved);
}

// Leaves a null at Index and renumbers nothing, so the other records keep their positions; the
// null stays until the list is packed.
void TRecordsListVd::RemoveRecordInPlace(rtl::Integer Index) {
  TMemoryRecordVd* rec = Rec(Index);
  NotifyRecordChange(rec, Index, kMTKindBeforeRemove);
  FDeletedList.Add(rec);
  FRecList.SetItems(Index, nullptr);
  rec->SetIndex(-1, {});
  NotifyRecordChange(rec, Index, kMTKindRemoved);
}

rtl::Variant TRecordsListVd::GetValue(rtl::Integer RecNo, rtl::Integer ValNo) const {
  return Rec(RecNo)->GetDataValue(ValNo, dvvValueVd);
}

void TRecordsListVd::SetValue(rtl::Integer RecNo, rtl::Integer ValNo, const rtl::Variant& Value) {
  Rec(RecNo)->ChangeValue(ValNo, Value);
}

void TRecordsListVd::Clear() {
  FreeDeletedRecords();
  FDeltaList.Clear();
  // The indexes are emptied before the records are freed, so that no entry outlives its record.
  for (rtl::Integer i = 0; i < FIndexes->Count(); ++i) FIndexes->Items(i)->ClearIndex();
  for (rtl::Integer i = 0; i < Count(); ++i) {
    TMemoryRecordVd* rec = Rec(i);
    rec->SetIndex(-1, {});
    rec->SetUpdateIndex(-1);
    rtl::Free(rec);
  }
  FRecList.Clear();
  NotifyRecordChange(nullptr, -1, kMTKindDataChanged);
}

void TRecordsListVd::QuickSort(rtl::Integer L, rtl::Integer R, const TCompareRecords& Compare,
                               rtl::TObject* ParamSort) {
  MTQuickSortVd(
      L, R, [this](std::ptrdiff_t i) { return Rec(static_cast<rtl::Integer>(i)); },
      [&](TMemoryRecordVd* A, TMemoryRecordVd* B) { return Compare(A, B, ParamSort); },
      [this](std::ptrdiff_t i, std::ptrdiff_t j) {
        // Only the list entries change places; the records' own Index values are left as they
        // were.
        FRecList.Exchange(static_cast<rtl::Integer>(i), static_cast<rtl::Integer>(j));
      });
}

void TRecordsListVd::SortData(const TCompareRecords& Compare, rtl::TObject* ParamSort) {
  if (const auto* order = Compare.target<TMTFieldsOrderVd>()) {
    SortByOrder(*order);
    return;
  }
  if (Count() >= 2) QuickSort(0, Count() - 1, Compare, ParamSort);
  AnnounceReordered();
}

void TRecordsListVd::Move(rtl::Integer CurIndex, rtl::Integer NewIndex) {
  if (CurIndex == NewIndex) return;
  FRecList.Move(CurIndex, NewIndex);
  // Moving 5 to 2 shifts 2 to 4 up by one, so numbering restarts at the lower of the two
  // positions.
  Renumber(std::min(CurIndex, NewIndex));
  NotifyRecordMoved(Rec(NewIndex), CurIndex, NewIndex);
}

void TRecordsListVd::RefreshRecord(rtl::Integer Index, TMemoryRecordVd* FromRec) { Rec(Index)->RefreshRecord(FromRec); }

}  // namespace vd
