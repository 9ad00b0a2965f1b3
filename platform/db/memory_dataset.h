#pragma once
// TMemoryDataSet: a dataset whose records live in memory, each in one allocation laid out
// by its structure (see record_store.h). Its structure is its FieldDefs (or, when those are
// empty at Open, definitions made from its persistent data fields).
//
// Records keep their identity for as long as they exist: a bookmark names the record, not
// a position, so it survives inserts and deletes elsewhere, and bookmarks compare in
// record order. Moving a step, opening and going to a bookmark cost the same whatever the
// number of records; Locate and Lookup read through the records. Under a filter, each
// record's answer is kept from the first count on, until the record, the filter or its
// handler changes, or Refresh: counts and record numbers then cost no filter run.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/db/accepted_records.h"
#include "platform/db/data_source.h"
#include "platform/db/dataset.h"
#include "platform/db/frozen_records.h"
#include "platform/db/record_filter.h"
#include "platform/db/record_store.h"

namespace db {

// A dataset whose records live in memory: the dataset of tests, examples and small tables.
class TMemoryDataSet : public TDataSet {
  RTL_CLASS(TMemoryDataSet, TDataSet)
  // MasterSource is published as the classic descendants of the dataset publish it, so
  // that code finding a dataset's master through its published properties finds it.
  RTL_PUBLISHED(TMemoryDataSet, TDataSet, RTL_PROP(MasterSource), RTL_PROP(ReadOnly).Default(false))
 public:
  explicit TMemoryDataSet(rtl::TComponent* AOwner) : TDataSet(AOwner) {}
  // Records a frozen copy still names outlive the dataset.
  ~TMemoryDataSet() override;

  // Adds a record at the end with the data-field values in field-definition order (missing
  // trailing values are Null), without events: the way to fill large tables. An open
  // dataset shows it after Refresh or the next move past the end.
  void AddRecordData(std::vector<rtl::Variant> Values);
  // Makes room for Count records in all, so filling does not reallocate.
  void ReserveRecords(std::size_t Count);
  // Removes every record.
  void EmptyTable();
  // The records stored, whatever the filter.
  Integer StoredRecordCount() const { return static_cast<Integer>(FOrder.size()); }
  // The stored records in record order, whatever the filter, as they stand now: another
  // thread may read the copy while this one goes on using and changing the dataset.
  std::unique_ptr<TFrozenRecords> FreezeRecords();
  // The values the data fields Fields of this dataset hold in the stored record at Position
  // (0-based, in record order, whatever the filter), as the fields answer them; only those
  // fields are read, and the cursor, the links' buffers and the events stay as they are.
  // The way to read a few fields of many records.
  void ReadStoredValues(Integer Position, const std::vector<TField*>& Fields, std::vector<rtl::Variant>& Values);

  bool ReadOnly() const { return FReadOnly; }
  void SetReadOnly(bool Value) { FReadOnly = Value; }
  bool CanModify() const override { return !FReadOnly; }

  Integer RecNo() const override;
  void SetRecNo(Integer Value) override;
  Integer RecordCount() const override;
  // RecNo and RecordCount are positions, under a filter among the records it passes: the
  // kept answers give both without a filter run per call, so a grid may show the share and
  // place of what it shows as it does without a filter.
  bool IsSequenced() const override { return true; }
  bool BookmarkValid(const TBookmark& Value) const override;
  // Records that no longer exist order before every existing one.
  Integer CompareBookmarks(const TBookmark& Bookmark1, const TBookmark& Bookmark2) const override;

 protected:
  bool IsCursorOpen() const override { return FCursorOpen; }
  void InternalOpen() override;
  void InternalClose() override;
  TGetResult GetRecord(TRecordBuffer& Buffer, TGetMode GetMode) override;
  void InternalFirst() override { FCursor = -1; }
  void InternalLast() override { FCursor = static_cast<std::ptrdiff_t>(FOrder.size()); }
  void InternalGotoBookmark(const TBookmark& Bookmark) override;
  void InternalPost() override;
  void InternalDelete() override;
  void InternalRefresh() override { FAccepted.Forget(); }
  void FilterChanged() override {
    FRecordFilterFrom = nullptr;
    FAccepted.Forget();
  }

 private:
  using TRecord = TStoredRecord;

  TRecord* FromBookmark(const TBookmark& Bookmark) const;
  // The record's position in record order; positions after an insert or delete are
  // renumbered once, on the first question after it.
  std::size_t PositionOf(const TRecord& Record) const;
  void InsertAt(std::size_t Position, TStoredRecordPtr Record);
  // Puts Record in the place of the one of the same identity.
  void Replace(TStoredRecordPtr Record);
  // The layout of the field definitions as they are now.
  TRecordLayout CurrentLayout() const;
  void FillBuffer(TRecordBuffer& Buffer, const TRecord& Record);
  // Whether the record at Position passes the filter, read through a scratch buffer.
  bool Accepts(std::size_t Position);
  // Whether Record passes the filter (true without one). Buffer holds the record when it
  // does, or always with Always; without, a record the stored filter refuses is not read.
  bool ReadAccepted(TRecordBuffer& Buffer, const TRecord& Record, bool Always);
  // The filter made ready for the stored records, made again once the expression, its
  // options or the layout change; nullptr when the filter is tested over record buffers.
  const TRecordFilter* StoredFilter();
  void AssignAutoInc(std::vector<rtl::Variant>& Values);
  // ReadStoredValues where every field is an integer field: false, Values undefined, where
  // one is not.
  bool ReadStoredIntegers(const TRecord& Record, const std::vector<TField*>& Fields, std::vector<rtl::Variant>& Values);
  // The kept filter answers brought up to date with the records.
  const TAcceptedRecords& Accepted();
  // Frees a record the dataset no longer holds, or keeps it for the frozen copies.
  void Retire(TStoredRecordPtr Record);
  void NoteChange() {
    if (FKeeper) FKeeper->Changed();
  }

  // By identity (Id - 1); a deleted record leaves its place empty.
  std::vector<TStoredRecordPtr> FStore;
  TRecordOrder FOrder;
  mutable std::size_t FStaleFrom = 0;
  // The layout every stored record is written in.
  TRecordLayout FLayout;
  std::ptrdiff_t FCursor = -1;
  bool FCursorOpen = false;
  bool FReadOnly = false;
  rtl::Int64 FAutoIncValue = 0;
  TRecordBuffer FScratch;
  // The few values ReadStoredValues puts where the fields look for them.
  TRecordBuffer FStoredRead;
  std::unique_ptr<TRecordFilter> FRecordFilter;
  // What FRecordFilter was made from; nullptr when it must be made again.
  const TFilterExpression* FRecordFilterFrom = nullptr;
  TFilterOptions FRecordFilterOptions;
  TAcceptedRecords FAccepted;
  // Made with the first frozen copy.
  std::shared_ptr<TRecordsKeeper> FKeeper;
};

}  // namespace db
