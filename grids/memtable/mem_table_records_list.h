#pragma once
// The records of an in-memory table in their order, with the bookkeeping of cached
// updates: the pending changes and the records removed while the change log is merged.
// Every change is announced, as a numbered kind, first to the key indexes and then to
// the table, which relays it to whoever is bound to the data.
//
// Kinds: 0 before and 1 after attaching, 2 before and 3 after changing values, 4 before
// and 5 after leaving the active records, 6 a binding about to change, 7 the whole list
// changed, 9 a record flagged deleted in cached mode that stays in the list.

#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

#include "components/base/object_list.h"
#include "grids/memtable/mem_table_index.h"
#include "grids/memtable/mem_table_record.h"
#include "platform/rtl/component.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/passkey.h"

namespace vd {

// The list's quick sort, step by step: the middle pivot, the two scans and the exchanges.
// Sorting records pair by pair and sorting their prepared keys both run it, so records whose
// keys are equal end in the same places either way. At(i) reads item i, Compare is three-way.
template <class TAt, class TCompare, class TExchange>
void MTQuickSortVd(std::ptrdiff_t L, std::ptrdiff_t R, const TAt& At, const TCompare& Compare,
                   const TExchange& Exchange) {
  do {
    std::ptrdiff_t i = L;
    std::ptrdiff_t j = R;
    const auto pivot = At((L + R) / 2);
    do {
      while (Compare(At(i), pivot) < 0) ++i;
      while (Compare(At(j), pivot) > 0) --j;
      if (i <= j) {
        Exchange(i, j);
        ++i;
        --j;
      }
    } while (i <= j);
    if (L < j) MTQuickSortVd(L, j, At, Compare, Exchange);
    L = i;
  } while (L < R);
}

class TMemTableDataVd;

struct TRecordsRangeVd {
  rtl::Integer LowIndex = 0;
  rtl::Integer HighIndex = 0;
};

// Negative when Rec1 sorts first, positive when Rec2 does.
using TCompareRecords =
    std::function<rtl::Integer(TMemoryRecordVd* Rec1, TMemoryRecordVd* Rec2, rtl::TObject* ParamSort)>;

// One field of an order of records: its position in the structure, whether it runs from
// the greatest value down (Null then comes last) and whether texts ignore letter case.
struct TMTOrderFieldVd {
  rtl::Integer Field = 0;
  bool Descending = false;
  bool CaseInsensitive = false;
};

// A comparison of records by fields, each ordered as CompareVariantsVd orders its values
// (Null first, texts by the collator, or by AnsiCompareText where case is ignored), turned
// round where descending. SortData knows it: instead of calling it for every pair, the
// list makes each record's keys once and sorts by them, to the same order.
class TMTFieldsOrderVd {
 public:
  // --- mem_table_sort.cpp: sorting by fields with keys made once per record
  explicit TMTFieldsOrderVd(std::vector<TMTOrderFieldVd> AFields) : FFields(std::move(AFields)) {}
  // Ascending and case-sensitive by the ";" list of Struct's field names; an unknown name
  // raises.
  TMTFieldsOrderVd(const TMTDataStructVd* Struct, const rtl::String& FieldNames);
  rtl::Integer operator()(TMemoryRecordVd* Rec1, TMemoryRecordVd* Rec2, rtl::TObject* ParamSort) const;
  [[nodiscard]] const std::vector<TMTOrderFieldVd>& Fields() const { return FFields; }

 private:
  std::vector<TMTOrderFieldVd> FFields;
};

inline constexpr rtl::Integer kMTKindBeforeAttach = 0;
inline constexpr rtl::Integer kMTKindAttached = 1;
inline constexpr rtl::Integer kMTKindBeforeChange = 2;
inline constexpr rtl::Integer kMTKindChanged = 3;
inline constexpr rtl::Integer kMTKindBeforeRemove = 4;
inline constexpr rtl::Integer kMTKindRemoved = 5;
inline constexpr rtl::Integer kMTKindBindingChanging = 6;
inline constexpr rtl::Integer kMTKindDataChanged = 7;
inline constexpr rtl::Integer kMTKindMarkedDeleted = 9;

class TRecordsListVd : public rtl::TComponent {
  RTL_CLASS(TRecordsListVd, rtl::TComponent)
 public:
  // --- mem_table_records_list.cpp: attaching, deleting, moving and sorting records
  // AOwner is the table or nobody; the list itself has no component owner, the table
  // frees it. Any other owner is refused with its class name.
  explicit TRecordsListVd(rtl::TComponent* AOwner);
  void Construct() override;
  void Destroy() override;

  [[nodiscard]] TMemTableDataVd* MemTableData() const { return FMemTableData; }
  [[nodiscard]] TMTDataStructVd* DataStruct() const;
  [[nodiscard]] rtl::Integer RecValCount() const;
  [[nodiscard]] rtl::Integer Count() const { return FRecList.Count(); }
  [[nodiscard]] TMemoryRecordVd* Rec(rtl::Integer Index) const {
    return static_cast<TMemoryRecordVd*>(FRecList.Items(Index));
  }
  // Replaces the slot, without any bookkeeping.
  void SetRec(rtl::Integer Index, TMemoryRecordVd* Value) { FRecList.SetItems(Index, Value); }
  [[nodiscard]] TMTIndexesVd* Indexes() const { return FIndexes.get(); }
  [[nodiscard]] const TObjectListVd& DeltaList() const { return FDeltaList; }
  [[nodiscard]] rtl::Integer DeletedCount() const { return FDeletedList.Count(); }
  [[nodiscard]] bool CachedUpdates() const { return FCachedUpdates; }
  void SetCachedUpdates(bool Value) { FCachedUpdates = Value; }

  virtual void NotifyRecordChange(TMemoryRecordVd* Rec, rtl::Integer Index, rtl::Integer Kind);
  virtual void NotifyRecordMoved(TMemoryRecordVd* Rec, rtl::Integer CurIndex, rtl::Integer NewIndex);
  virtual void BeginUpdate();
  virtual void EndUpdate();
  [[nodiscard]] rtl::Integer UpdateCount() const { return FUpdateCount; }
  // True while a sort announces the whole list changed (kind 7): the records changed
  // places, and no record came, went or changed a value.
  [[nodiscard]] bool Reordered() const { return FReordered; }

  // A detached record with one Null value per field, owned by the caller until attached.
  TMemoryRecordVd* NewRecord();
  rtl::Integer AddRecord(TMemoryRecordVd* Rec);
  void InsertRecord(rtl::Integer Index, TMemoryRecordVd* Rec);
  // Appends a record that comes from elsewhere: no auto-increment, nothing handed on,
  // unmodified.
  rtl::Integer FetchRecord(TMemoryRecordVd* Rec);
  void SetAutoIncValue(TMemoryRecordVd* Rec);

  void DeleteRecord(rtl::Integer Index);
  void DeleteRecords(const std::vector<TRecordsRangeVd>& RecordsRanges);
  void PersistDeleteRecord(rtl::Integer Index);
  // Every range is checked first; a position covered twice is deleted once.
  void PersistDeleteRecords(const std::vector<TRecordsRangeVd>& RecordsRanges);
  void PersistRemoveRecord(rtl::Integer Index);

  rtl::Variant GetValue(rtl::Integer RecNo, rtl::Integer ValNo) const;
  // Stored converted, and checked by the indexes before it is kept.
  void SetValue(rtl::Integer RecNo, rtl::Integer ValNo, const rtl::Variant& Value);
  void Clear();
  virtual void QuickSort(rtl::Integer L, rtl::Integer R, const TCompareRecords& Compare, rtl::TObject* ParamSort);
  // A TMTFieldsOrderVd as Compare sorts by keys made once per record, to the order the
  // quick sort gives by calling it.
  void SortData(const TCompareRecords& Compare, rtl::TObject* ParamSort);
  void Move(rtl::Integer CurIndex, rtl::Integer NewIndex);
  rtl::Integer IndexOf(TMemoryRecordVd* Item) const { return FRecList.IndexOf(Item); }
  void RefreshRecord(rtl::Integer Index, TMemoryRecordVd* FromRec);
  // A record's side of the change log, for its Post and its merge.
  void AddToDelta(TMemoryRecordVd* Rec, rtl::Passkey<TMemoryRecordVd>) { AddToDelta(Rec); }
  void EmptyDeltaSlot(TMemoryRecordVd* Rec, rtl::Passkey<TMemoryRecordVd>) { EmptyDeltaSlot(Rec); }
  void RemoveRecordInPlace(rtl::Integer Index, rtl::Passkey<TMemoryRecordVd>) { RemoveRecordInPlace(Index); }

  // --- mem_table_sort.cpp: sorting by fields with keys made once per record
  // Sorts every record ascending by the ";" list of fields, each ordered as
  // CompareVariantsVd orders its values (Null first, texts by the collator), records that
  // compare equal keeping their order; then renumbers and announces the whole list changed
  // (kind 7), as SortData does.
  void SortByFields(const rtl::String& FieldNames);

  // --- mem_table_cached_updates.cpp: pending changes and handing single changes on
  void RevertRecord(rtl::Integer Index);
  [[nodiscard]] bool HasCachedChanges() const { return FDeltaList.Count() > 0; }
  void CancelUpdates();
  void MergeChangeLog();
  void CleanupChangedRecs();
  // A record's Post outside cached updates hands its change on.
  void ApplyModification(TMemoryRecordVd* Rec, rtl::Passkey<TMemoryRecordVd>) { ApplyModification(Rec); }

  // --- mem_table_stream.cpp: the records as the "Data" property
  // Every active record in list order, each one value per field in its descriptor's form.
  void WriteData(rtl::TWriter* Writer);
  // Clears the list, then fetches each streamed record against the current structure: no
  // auto-increment values, nothing handed on, unmodified. A misplaced tag raises the
  // reader's error and leaves the records read before it.
  void ReadData(rtl::TReader* Reader);

 protected:
  // --- mem_table_stream.cpp: the records as the "Data" property
  void DefineProperties(rtl::TFiler* Filer) override;

 private:
  // --- mem_table_records_list.cpp: attaching, deleting, moving and sorting records
  void AttachRecord(TMemoryRecordVd* Rec, rtl::Integer Index, bool Fetching, bool Append);
  void Renumber(rtl::Integer From);
  // Appends Rec to the pending changes when it has no slot there.
  void AddToDelta(TMemoryRecordVd* Rec);
  void EmptyDeltaSlot(TMemoryRecordVd* Rec);
  // Leaves the slot empty; the list is packed afterwards.
  void RemoveRecordInPlace(rtl::Integer Index);

  // --- mem_table_cached_updates.cpp: pending changes and handing single changes on
  void ApplyModification(TMemoryRecordVd* Rec);
  void ApplyInsertion(TMemoryRecordVd* Rec);
  void ApplyDeletion(TMemoryRecordVd* Rec);
  // Handing on only reaches the apply handlers of the table's notificators.
  [[nodiscard]] bool ShouldHandOn() const;
  void FreeDeletedRecords();

  // --- mem_table_sort.cpp: sorting by fields with keys made once per record
  // SortData's quick sort by Order's keys, or by Order itself when a field's values have
  // none; then renumbers and announces the whole list changed.
  void SortByOrder(const TMTFieldsOrderVd& Order);
  // Renumbers every record and announces the whole list changed, as reordered.
  void AnnounceReordered();

  // --- mem_table_stream.cpp: the records as the "Data" property
  // Whether "Data" is written: any record without an ancestor, else any difference from it.
  [[nodiscard]] bool DataDiffers(rtl::TPersistent* Ancestor);

  bool FCachedUpdates = false;
  TObjectListVd FDeletedList{true};
  TObjectListVd FDeltaList;
  rtl::Owned<TMTIndexesVd> FIndexes;
  const rtl::TClass* FItemClass = TMemoryRecordVd::StaticClass();
  TMemTableDataVd* FMemTableData = nullptr;
  rtl::Cardinal FNewHashCode = 1;
  TObjectListVd FRecList;
  rtl::Integer FUpdateCount = 0;
  bool FReordered = false;
};

}  // namespace vd
