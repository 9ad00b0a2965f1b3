#pragma once
// One record of an in-memory table: its current values, the values saved while it is
// edited, the values it had before a pending cached modification, its edit state and its
// update status. Values are held by field position of the table's structure and converted
// to each field's variant kind when stored.

#include <cstdint>
#include <exception>
#include <optional>
#include <vector>

#include "platform/rtl/passkey.h"
#include "platform/rtl/persistent.h"
#include "platform/rtl/variant.h"

namespace vd {

class TMTDataFieldVd;
class TMTDataStructVd;
class TRecordsListVd;

using TRecDataValues = std::vector<rtl::Variant>;

// The data layer keeps no cached updates, so the table names the four states itself.
enum TUpdateStatus { usUnmodified, usModified, usInserted, usDeleted };

enum TRecordEditStateVd { resBrowseVd, resEditVd, resInsertVd, resEditForRefresh };

enum TDataValueVersionVd { dvvOldValueVd, dvvCurValueVd, dvvEditValueVd, dvvValueVd, dvvOldestValue, dvvRefreshValue };

// The error of the last attempt to apply a record's change; it owns the exception.
class TUpdateErrorVd : public rtl::TPersistent {
  RTL_CLASS(TUpdateErrorVd, rtl::TPersistent)
 public:
  explicit TUpdateErrorVd(std::exception_ptr AException) : FExceptionObject(std::move(AException)) {}
  [[nodiscard]] const std::exception_ptr& ExceptionObject() const { return FExceptionObject; }

 private:
  std::exception_ptr FExceptionObject;
};

// Value as it is stored into Field: Null and unassigned stay, a variant column takes it
// as it is, bytes become the 8-bit text of a string column, anything else is cast to the
// column's kind (a failed cast raises the platform's conversion errors).
rtl::Variant MTConvertValueForField(const rtl::Variant& Value, const TMTDataFieldVd* Field);

class TMemoryRecordVd : public rtl::TPersistent {
  RTL_CLASS(TMemoryRecordVd, rtl::TPersistent)
 public:
  TMemoryRecordVd() = default;

  // --- mem_table_record.cpp: states, values and their versions
  void Destroy() override;

  [[nodiscard]] TRecordEditStateVd EditState() const { return FEditState; }
  [[nodiscard]] bool EditChanged() const { return FEditChanged; }
  // Only from browsing: saves the current values for Cancel.
  void Edit();
  void EditForRefresh();
  void Post();
  // Cancelling an insertion frees the record: nothing may touch it afterwards.
  void Cancel();

  // The array a version reads; raises for versions that have none now.
  const TRecDataValues& VersionArray(TDataValueVersionVd DataValueVersion) const;
  rtl::Variant GetDataValue(rtl::Integer FieldIndex, TDataValueVersionVd DataValueVersion) const;
  void SetDataValue(rtl::Integer FieldIndex, TDataValueVersionVd DataValueVersion, const rtl::Variant& Value);
  rtl::Variant GetDataValues(const rtl::String& FieldNames, TDataValueVersionVd DataValueVersion) const;
  void SetDataValues(const rtl::String& FieldNames, TDataValueVersionVd DataValueVersion, const rtl::Variant& VarValue);
  rtl::Variant GetDataIndexValues(const std::vector<rtl::Integer>& FieldIndexes,
                                  TDataValueVersionVd DataValueVersion) const;
  void SetDataIndexValues(const std::vector<rtl::Integer>& FieldIndexes, TDataValueVersionVd DataValueVersion,
                          const rtl::Variant& VarValue);

  // Stores a current value announced to the list: the indexes see the new value before
  // it is kept, and a refusal leaves the old one.
  void ChangeValue(rtl::Integer FieldIndex, const rtl::Variant& Value);

  [[nodiscard]] TMTDataStructVd* DataStruct() const { return FDataStruct; }
  [[nodiscard]] TRecordsListVd* RecordsList() const { return FRecordsList; }
  [[nodiscard]] rtl::Cardinal HashCode() const { return FHashCode; }
  [[nodiscard]] rtl::Integer Index() const { return FIndex; }
  [[nodiscard]] bool Attached() const { return FIndex != -1; }
  [[nodiscard]] const TRecDataValues& Data() const { return FData; }
  [[nodiscard]] bool HasOldData() const { return FOldData.has_value(); }
  [[nodiscard]] bool HasEditData() const { return FTmpOldRecValue.has_value(); }
  // The values before a pending cached modification, and those saved while editing.
  [[nodiscard]] const std::optional<TRecDataValues>& OldData() const { return FOldData; }
  [[nodiscard]] const std::optional<TRecDataValues>& EditData() const { return FTmpOldRecValue; }
  [[nodiscard]] TUpdateErrorVd* UpdateError() const { return FUpdateError.get(); }
  void SetUpdateError(TUpdateErrorVd* Value) { FUpdateError.reset(Value); }
  [[nodiscard]] rtl::Integer UpdateIndex() const { return FUpdateIndex; }
  void SetUpdateIndex(rtl::Integer Value) { FUpdateIndex = Value; }
  [[nodiscard]] TUpdateStatus UpdateStatus() const { return FUpdateStatus; }
  void SetUpdateStatus(TUpdateStatus Value) { FUpdateStatus = Value; }

  // Where each key index of the list keeps this record's entry, by the index's slot; a
  // slot counts only while its stamp is the index's current one. Only the indexes use it.
  // The first slot lives in the record itself, as most tables have one index: a record
  // then costs no block for it.
  struct TIndexSlotVd {
    std::uint64_t Stamp = 0;
    void* Node = nullptr;
  };
  // The slot, or nullptr when the record has none that far and Make is false.
  TIndexSlotVd* IndexSlot(std::size_t Slot, bool Make) {
    if (Slot == 0) return &FFirstIndexSlot;
    if (Slot > FMoreIndexSlots.size()) {
      if (!Make) return nullptr;
      FMoreIndexSlots.resize(Slot);
    }
    return &FMoreIndexSlots[Slot - 1];
  }

  // The list's side: a new record learns its list, structure and hash code and gets one
  // Null value per field; attaching numbers it and ends its editing; the list reads
  // values into it and hands changes on through it; cancelling a pending change brings
  // the values before it back.
  void BindToList(TRecordsListVd* List, TMTDataStructVd* Struct, rtl::Cardinal HashCode, std::size_t ValueCount,
                  rtl::Passkey<TRecordsListVd>) {
    FHashCode = HashCode;
    FData.assign(ValueCount, rtl::Variant::Null());
    FRecordsList = List;
    FDataStruct = Struct;
  }
  void SetIndex(rtl::Integer Value, rtl::Passkey<TRecordsListVd>) { FIndex = Value; }
  void SetEditState(TRecordEditStateVd Value, rtl::Passkey<TRecordsListVd>) { FEditState = Value; }
  TRecDataValues& DataRef(rtl::Passkey<TRecordsListVd>) { return FData; }
  void RestoreOldData(rtl::Passkey<TRecordsListVd>) { RestoreOldData(); }
  // The structure's side: a restructure stores every version's values converted.
  void TakeConvertedValues(TRecDataValues Data, std::optional<TRecDataValues> OldData,
                           std::optional<TRecDataValues> EditData, rtl::Passkey<TMTDataStructVd>) {
    FData = std::move(Data);
    FOldData = std::move(OldData);
    FTmpOldRecValue = std::move(EditData);
  }

  // --- mem_table_record_changes.cpp: merging, reverting and refreshing a pending change
  void MergeChanges();
  // The list's change-log merge: the slot of a deleted record is emptied, not closed.
  void MergeChangesInPlace();
  void RevertRecord();
  void RefreshRecord(TMemoryRecordVd* Rec);

 private:
  // --- mem_table_record.cpp: states, values and their versions
  void CheckFieldIndex(rtl::Integer FieldIndex, const TRecDataValues& Values) const;
  // --- mem_table_record_changes.cpp: merging, reverting and refreshing a pending change
  void MergeChangesBy(bool InPlace);
  // A deleted record may carry the old values of a modification before it.
  void RestoreOldData() {
    if (FOldData) {
      FData = std::move(*FOldData);
      FOldData.reset();
    }
  }

  TRecDataValues FData;
  TMTDataStructVd* FDataStruct = nullptr;
  bool FEditChanged = false;
  TRecordEditStateVd FEditState = resInsertVd;
  rtl::Cardinal FHashCode = 0;
  rtl::Integer FIndex = -1;
  std::optional<TRecDataValues> FOldData;
  TRecordsListVd* FRecordsList = nullptr;
  std::optional<TRecDataValues> FTmpOldRecValue;
  rtl::Owned<TUpdateErrorVd> FUpdateError;
  rtl::Integer FUpdateIndex = -1;
  TUpdateStatus FUpdateStatus = usUnmodified;
  TIndexSlotVd FFirstIndexSlot;
  std::vector<TIndexSlotVd> FMoreIndexSlots;
};

}  // namespace vd
