#pragma once
// The storage engine of an in-memory table: its structure, its records (with their key
// indexes) and an auto-increment counter. It relays every record and structure event to
// the notificators bound to it, computes calculated fields through an event and hands
// single changes to the notificators' apply handlers through a shadow table.

#include <vector>

#include "components/base/object_list.h"
#include "grids/memtable/mem_table_records_list.h"
#include "grids/memtable/mem_table_struct.h"
#include "platform/rtl/event.h"
#include "platform/rtl/filer.h"

namespace vd {

class TMemTableDataNotificatorVd;

class TAutoIncrementVd : public rtl::TPersistent {
  RTL_CLASS(TAutoIncrementVd, rtl::TPersistent)
  // CurValue travels as the table's own property, after InitValue has been read.
  RTL_PUBLISHED(TAutoIncrementVd, rtl::TPersistent, RTL_PROP(Step).Default(-1), RTL_PROP(InitValue).Default(-1))
 public:
  TAutoIncrementVd() = default;

  // --- mem_table_data.cpp: the table, its relays and its restructure mode
  [[nodiscard]] rtl::Integer Step() const { return FStep; }
  void SetStep(rtl::Integer Value) { FStep = Value; }
  [[nodiscard]] rtl::Integer InitValue() const { return FInitValue; }
  // Moves CurValue along while it still stands at the old first value.
  void SetInitValue(rtl::Integer Value);
  [[nodiscard]] rtl::Integer CurValue() const { return FCurValue; }
  void SetCurValue(rtl::Integer Value) { FCurValue = Value; }
  // The next value; the counter moves on by Step.
  rtl::Integer Promote();
  void Reset() { FCurValue = FInitValue; }
  void Assign(rtl::TPersistent* Source) override;

 private:
  rtl::Integer FStep = -1;
  rtl::Integer FInitValue = -1;
  rtl::Integer FCurValue = -1;
};

using TVariantArrayVd = std::vector<rtl::Variant>;
using TMemoryRecordEventVd = rtl::Event<void(TMemoryRecordVd* MemRec, TVariantArrayVd& FieldValues)>;

class TMemTableDataVd : public rtl::TComponent {
  RTL_CLASS(TMemTableDataVd, rtl::TComponent)
  RTL_PUBLISHED(TMemTableDataVd, rtl::TComponent, RTL_PROP(AutoIncrement), RTL_PROP(StoreStructInStream).Default(false),
                RTL_PROP(StoreRecordsInStream).Default(false))
 public:
  explicit TMemTableDataVd(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}

  // --- mem_table_data.cpp: the table, its relays and its restructure mode
  void Construct() override;
  void Destroy() override;

  virtual TRecordsListVd* CreateRecordsList();
  virtual TAutoIncrementVd* AutoIncrement() const { return FAutoIncrement.get(); }
  virtual TMTDataStructVd* DataStruct() const { return FDataStruct; }
  virtual TRecordsListVd* RecordsList() const { return FRecordsList; }
  virtual void RegisterNotificator(TMemTableDataNotificatorVd* Notificator);
  void UnregisterNotificator(TMemTableDataNotificatorVd* Notificator);
  virtual void ApplyDeltaToNotificators(TMemTableDataVd* Table);
  // Called by a descriptor before its field name changes.
  virtual void FieldNameChanging(TMTDataFieldVd* Field, const rtl::String& NewName);
  virtual void RecordChanged(TMemoryRecordVd* Rec, rtl::Integer Index, rtl::Integer Kind);
  virtual void RecordMoved(TMemoryRecordVd* Rec, rtl::Integer CurIndex, rtl::Integer NewIndex);
  virtual void SetAutoIncrement(TAutoIncrementVd* Value);
  // Hands one value to every auto-increment field of Rec.
  virtual void SetAutoIncValues(TMemoryRecordVd* Rec);
  virtual void DataStructChanged();
  virtual TMTDataStructVd* BeginRestruct();
  virtual rtl::Integer FetchRecords(rtl::Integer Count);
  virtual void CancelRestruct();
  // Takes the edited structure, converting the records; on failure the mode stays on and
  // nothing has changed.
  virtual void CommitRestruct();
  virtual void DestroyTable();
  virtual void ResetRecords();

  // Stores the calculated fields of Rec from OnFieldCalculation, when assigned.
  void CalculateRecordFields(TMemoryRecordVd* Rec);
  [[nodiscard]] bool HasApplyHandlers() const;
  [[nodiscard]] bool IsEmpty() const { return DataStruct()->Count() == 0; }
  [[nodiscard]] bool RestructMode() const { return FRestructMode; }
  [[nodiscard]] const std::vector<rtl::Integer>& IncFieldIndexes() const { return FIncFieldIndexes; }
  [[nodiscard]] rtl::Integer NotificatorCount() const { return FNotificators.Count(); }
  [[nodiscard]] bool StoreStructInStream() const { return FStoreStructInStream; }
  void SetStoreStructInStream(bool Value) { FStoreStructInStream = Value; }
  [[nodiscard]] bool StoreRecordsInStream() const { return FStoreRecordsInStream; }
  void SetStoreRecordsInStream(bool Value) { FStoreRecordsInStream = Value; }
  const TMemoryRecordEventVd& OnFieldCalculation() const { return FOnFieldCalculation; }
  // A different handler recomputes every record and then rebuilds the indexes.
  void SetOnFieldCalculation(const TMemoryRecordEventVd& Value);

  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;

  // --- mem_table_stream.cpp: the table with its structure and records as children
  // The structure when StoreStructInStream, then the records list when
  // StoreRecordsInStream: records are read against the structure read before them.
  void GetChildren(const rtl::TGetChildProc& Proc, rtl::TComponent* Root) override;

 protected:
  // --- mem_table_stream.cpp: the table with its structure and records as children
  // "AutoIncCurValue", written only when the counter has moved off its first value.
  void DefineProperties(rtl::TFiler* Filer) override;
  // Reads the children into the table's own structure and records list (the reader's
  // hooks are put back afterwards, also on failure). A structure read replaces the one
  // there and the records of its layout; it may come once, before the records.
  void ReadState(rtl::TReader* Reader) override;

 private:
  // --- mem_table_stream.cpp: the table with its structure and records as children
  void ReadAutoIncCurValue(rtl::TReader* Reader);
  void WriteAutoIncCurValue(rtl::TWriter* Writer);

  rtl::Owned<TAutoIncrementVd> FAutoIncrement;
  TMTDataStructVd* FDataStruct = nullptr;
  rtl::Owned<TMTDataStructVd> FNewDataStruct;
  TRecordsListVd* FRecordsList = nullptr;
  std::vector<rtl::Integer> FIncFieldIndexes;
  TObjectListVd FNotificators;
  bool FRestructMode = false;
  bool FStoreStructInStream = false;
  bool FStoreRecordsInStream = false;
  TMemoryRecordEventVd FOnFieldCalculation;
};

// A table over its master's structure with records of its own: the records list hands
// one change to the notificators through it.
class TMemTableDataShadowVd : public TMemTableDataVd {
  RTL_CLASS(TMemTableDataShadowVd, TMemTableDataVd)
 public:
  explicit TMemTableDataShadowVd(TMemTableDataVd* AMasterTable)
      : TMemTableDataVd(AMasterTable), FMasterTable(AMasterTable) {}

  // --- mem_table_data.cpp: the table, its relays and its restructure mode
  TMTDataStructVd* DataStruct() const override;
  void SetAutoIncValues(TMemoryRecordVd* Rec) override;
  [[nodiscard]] TMemTableDataVd* MasterTable() const { return FMasterTable; }

 private:
  TMemTableDataVd* FMasterTable;
};

// Whatever wants the table's events binds itself through SetMemTableData.
class TMemTableDataNotificatorVd : public rtl::TComponent {
  RTL_CLASS(TMemTableDataNotificatorVd, rtl::TComponent)
 public:
  explicit TMemTableDataNotificatorVd(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}

  // --- mem_table_data.cpp: the table, its relays and its restructure mode
  void Destroy() override;

  virtual void RecordChanged(TMemoryRecordVd* Rec, rtl::Integer Index, rtl::Integer Kind) = 0;
  virtual void RecordMoved(TMemoryRecordVd* Rec, rtl::Integer CurIndex, rtl::Integer NewIndex) = 0;
  virtual void DataStructChanged(TMemTableDataVd* Table) = 0;
  // How many records it added.
  virtual rtl::Integer FetchRecords(rtl::Integer Count) = 0;

  using TApplyUpdatesEvent = rtl::Event<void(TMemTableDataVd* Table)>;
  const TApplyUpdatesEvent& OnApplyUpdates() const { return FOnApplyUpdates; }
  void SetOnApplyUpdates(const TApplyUpdatesEvent& Value) { FOnApplyUpdates = Value; }

  [[nodiscard]] TMemTableDataVd* MemTableData() const { return FMemTableData; }
  // Announces the change of binding to itself (kind 6), moves from the current table to
  // Value, then announces the whole data as changed (kind 7).
  void SetMemTableData(TMemTableDataVd* Value);

  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;

 private:
  TMemTableDataVd* FMemTableData = nullptr;
  TApplyUpdatesEvent FOnApplyUpdates;
};

}  // namespace vd
