#pragma once
// One record of an in-memory table: its current values, the values saved while it is
// edited, the values it had before a pending cached modification, its edit state and its
// update status. Values are held by field position of the table's structure, converted to
// each field's variant kind when stored, and kept as bytes (mem_table_values.h): a read
// makes the variant.

#include <cstdint>
#include <exception>
#include <memory>
#include <optional>
#include <vector>

#include "grids/memtable/mem_table_values.h"
#include "platform/rtl/passkey.h"
#include "platform/rtl/persistent.h"
#include "platform/rtl/variant.h"

namespace vd {

class TMTDataFieldVd;
class TMTDataStructVd;
class TRecordsListVd;

// Values handed in or out as variants, one per field.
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

  // --- mem_table_record.cpp: where a record lives
  // Records of this class share slabs (mem_table_record_pool.h); a class derived from it,
  // of another size, takes its memory from the heap.
  static void* operator new(std::size_t Size);
  static void operator delete(void* At, std::size_t Size) noexcept;
  // A record freed without Destroy still lets go of its side.
  ~TMemoryRecordVd() override;

  // --- mem_table_record.cpp: states, values and their versions
  void Destroy() override;

  [[nodiscard]] TRecordEditStateVd EditState() const {
    return static_cast<TRecordEditStateVd>(StateBits(kEditStateAt, 2));
  }
  [[nodiscard]] bool EditChanged() const { return StateBits(kEditChangedAt, 1) != 0; }
  // Only from browsing: saves the current values for Cancel.
  void Edit();
  void EditForRefresh();
  void Post();
  // Cancelling an insertion frees the record: nothing may touch it afterwards.
  void Cancel();

  // The values a version reads; raises for versions that have none now.
  TRecValuesViewVd VersionArray(TDataValueVersionVd DataValueVersion) const;
  rtl::Variant GetDataValue(rtl::Integer FieldIndex, TDataValueVersionVd DataValueVersion) const;
  // The same value read in place, without a variant (mem_table_values.h: how long it lives).
  TMTValueViewVd ReadDataValue(rtl::Integer FieldIndex, TDataValueVersionVd DataValueVersion) const;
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

  [[nodiscard]] TMTDataStructVd* DataStruct() const;
  [[nodiscard]] TRecordsListVd* RecordsList() const {
    return reinterpret_cast<TRecordsListVd*>(static_cast<std::uintptr_t>(FListAndStates & kListMask));
  }
  [[nodiscard]] rtl::Cardinal HashCode() const { return FHashCode; }
  [[nodiscard]] rtl::Integer Index() const { return FIndex; }
  [[nodiscard]] bool Attached() const { return FIndex != -1; }
  [[nodiscard]] TRecValuesViewVd Data() const { return TRecValuesViewVd(FData.get()); }
  [[nodiscard]] bool HasOldData() const {
    const TSideVd* side = FindSide();
    return side && side->OldData;
  }
  [[nodiscard]] bool HasEditData() const {
    const TSideVd* side = FindSide();
    return side && side->EditData;
  }
  // The values before a pending cached modification, and those saved while editing.
  [[nodiscard]] std::optional<TRecValuesViewVd> OldData() const;
  [[nodiscard]] std::optional<TRecValuesViewVd> EditData() const;
  [[nodiscard]] TUpdateErrorVd* UpdateError() const {
    const TSideVd* side = FindSide();
    return side ? side->UpdateError.get() : nullptr;
  }
  void SetUpdateError(TUpdateErrorVd* Value);
  // Only records in the list's change log have one, so it lives on the side.
  [[nodiscard]] rtl::Integer UpdateIndex() const {
    const TSideVd* side = FindSide();
    return side ? side->UpdateIndex : -1;
  }
  void SetUpdateIndex(rtl::Integer Value);
  [[nodiscard]] TUpdateStatus UpdateStatus() const { return static_cast<TUpdateStatus>(StateBits(kUpdateStatusAt, 2)); }
  void SetUpdateStatus(TUpdateStatus Value) { SetStateBits(kUpdateStatusAt, 2, static_cast<unsigned>(Value)); }

  // Where each key index of the list keeps this record's entry (the leaf that holds it), by
  // the index's slot. Only the indexes use it, and an index asks itself whether the leaf a
  // slot names is still one of its own holding this record's entry: a slot is not emptied
  // when its index clears or leaves. The first slot lives in the record itself, as most
  // tables have one index: a record then costs no block for it.
  // The node kept in Slot, or nullptr.
  [[nodiscard]] void* IndexNode(std::size_t Slot) const;
  // Node kept in Slot; nullptr empties the slot.
  void SetIndexNode(std::size_t Slot, void* Node);
  // A number the index of the first slot keeps beside its node: a unique index, where its
  // hash of keys last put the record's key, so that an edit asks for that slot with the
  // record's values instead of after them. Only a hint, read ahead and never trusted: 0 names
  // nothing, and one gone stale costs a needless read. It lives in the spare top bits of the
  // record's words, so it holds numbers below kIndexHintEnd.
  static constexpr std::uint32_t kIndexHintEnd = std::uint32_t{1} << 25;
  [[nodiscard]] std::uint32_t IndexHint() const {
    return static_cast<std::uint32_t>(FFirstIndexNode >> kAddressBits) |
           static_cast<std::uint32_t>(FListAndStates >> kIndexHintAt) << (64 - kAddressBits);
  }
  // A Value out of range keeps none.
  void SetIndexHint(std::uint32_t Value) {
    if (Value >= kIndexHintEnd) Value = 0;
    FFirstIndexNode = (FFirstIndexNode & kAddressMask) | std::uint64_t{Value} << kAddressBits;
    FListAndStates = (FListAndStates & ~(~std::uint64_t{0} << kIndexHintAt)) |
                     std::uint64_t{Value >> (64 - kAddressBits)} << kIndexHintAt;
  }

  // The list's side: a new record learns its list, structure and hash code and gets one
  // Null value per field; attaching numbers it and ends its editing; the list reads
  // values into it and hands changes on through it; cancelling a pending change brings
  // the values before it back.
  void BindToList(TRecordsListVd* List, TMTDataStructVd* Struct, rtl::Cardinal HashCode, std::size_t ValueCount,
                  rtl::Passkey<TRecordsListVd>);
  void SetIndex(rtl::Integer Value, rtl::Passkey<TRecordsListVd>) { FIndex = Value; }
  // Attaching settles the current values: the next record's block makes room for as many,
  // and this one gives back what it no longer needs (TMTValuesVd::Fit).
  void FitValues(rtl::Passkey<TRecordsListVd>) { TMTValuesVd::Fit(FData); }
  void SetEditState(TRecordEditStateVd Value, rtl::Passkey<TRecordsListVd>) { SetEditState(Value); }
  // The current values replaced by Values as they are, without conversion or announcement.
  void SetValues(const TRecDataValues& Values, rtl::Passkey<TRecordsListVd>);
  // The current values replaced by a copy of Values, of any record.
  void SetValues(TRecValuesViewVd Values, rtl::Passkey<TRecordsListVd>);
  void RestoreOldData(rtl::Passkey<TRecordsListVd>) { RestoreOldData(); }
  // The structure's side: a restructure stores every version's values converted.
  void TakeConvertedValues(const TRecDataValues& Data, const std::optional<TRecDataValues>& OldData,
                           const std::optional<TRecDataValues>& EditData, rtl::Passkey<TMTDataStructVd>);

  // --- mem_table_record_changes.cpp: merging, reverting and refreshing a pending change
  void MergeChanges();
  // The list's change-log merge: the slot of a deleted record is emptied, not closed.
  void MergeChangesInPlace();
  void RevertRecord();
  void RefreshRecord(TMemoryRecordVd* Rec);

 private:
  // What a record carries only while it has it: the old and edit values, the error of
  // the last attempt to apply its change, its place in the list's change log, index
  // slots past the first. Few records have one at a time, so it lives in a table beside
  // the records (mem_table_record.cpp), found by the record's address when a state bit
  // says there is one: a million records then carry no pointer for it.
  struct TSideVd {
    TMTValuesPtrVd OldData;
    TMTValuesPtrVd EditData;
    rtl::Owned<TUpdateErrorVd> UpdateError;
    rtl::Integer UpdateIndex = -1;
    std::vector<void*> MoreIndexSlots;
  };

  // The list's address in the low 48 bits, which user-space addresses leave the top ones
  // of, and the record's states in the bits above: edit state, update status, whether the
  // edit changed and whether the current values were stored into since Edit; the index
  // hint's high bits in the top ones.
  static constexpr unsigned kAddressBits = 48;
  static constexpr std::uint64_t kAddressMask = (std::uint64_t{1} << kAddressBits) - 1;
  static constexpr unsigned kListBits = kAddressBits;
  static constexpr std::uint64_t kListMask = kAddressMask;
  static constexpr unsigned kEditStateAt = kListBits;
  static constexpr unsigned kUpdateStatusAt = kListBits + 2;
  static constexpr unsigned kEditChangedAt = kListBits + 4;
  static constexpr unsigned kStoredSinceEditAt = kListBits + 5;
  static constexpr unsigned kHasSideAt = kListBits + 6;
  static constexpr unsigned kIndexHintAt = kListBits + 7;
  static_assert(64 - kAddressBits + 64 - kIndexHintAt == 25, "the index hint fills the spare bits");
  [[nodiscard]] unsigned StateBits(unsigned At, unsigned Width) const {
    return static_cast<unsigned>(FListAndStates >> At) & ((1u << Width) - 1);
  }
  void SetStateBits(unsigned At, unsigned Width, unsigned Value) {
    const std::uint64_t mask = ((std::uint64_t{1} << Width) - 1) << At;
    FListAndStates = (FListAndStates & ~mask) | ((std::uint64_t{Value} << At) & mask);
  }
  void SetEditState(TRecordEditStateVd Value) { SetStateBits(kEditStateAt, 2, static_cast<unsigned>(Value)); }
  void SetEditChanged(bool Value) { SetStateBits(kEditChangedAt, 1, Value ? 1 : 0); }
  // Whether the current values were stored into since Edit: Cancel keeps the current block,
  // and the views of it, when they were not.
  [[nodiscard]] bool StoredSinceEdit() const { return StateBits(kStoredSinceEditAt, 1) != 0; }
  void SetStoredSinceEdit(bool Value) { SetStateBits(kStoredSinceEditAt, 1, Value ? 1 : 0); }

  // --- mem_table_record.cpp: states, values and their versions
  // Struct is the record's structure, read once by the caller.
  static void CheckFieldIndex(rtl::Integer FieldIndex, TRecValuesViewVd Values, const TMTDataStructVd* Struct);
  // The block a version reads, to write into; raises as VersionArray does.
  TMTValuesPtrVd& VersionBlock(TDataValueVersionVd DataValueVersion);
  // Stores Value into Field of Block, converted to the field's kind.
  void StoreValue(TMTValuesPtrVd& Block, rtl::Integer FieldIndex, const rtl::Variant& Value,
                  const TMTDataStructVd* Struct);
  // Values packed in the layout of the record's structure.
  TMTValuesPtrVd Pack(const TRecDataValues& Values) const;
  // The record's side, made when first needed; nullptr when it has none.
  TSideVd& Side();
  [[nodiscard]] TSideVd* FindSide() const { return StateBits(kHasSideAt, 1) != 0 ? SideInTable() : nullptr; }
  [[nodiscard]] TSideVd* SideInTable() const;
  struct TSideTableVd;
  static TSideTableVd& SideTable();
  void DropSide();
  // Lets go of the side once it holds nothing.
  void TrimSide();
  // --- mem_table_record_changes.cpp: merging, reverting and refreshing a pending change
  void MergeChangesBy(bool InPlace);
  // A deleted record may carry the old values of a modification before it.
  void RestoreOldData();

  // A million records are kept at once, so the record holds only what each needs, in 40
  // bytes: its structure is its list's, its states share a word with its list, and what
  // few records carry lives on the side.
  TMTValuesPtrVd FData;
  std::uint64_t FListAndStates = std::uint64_t{resInsertVd} << kEditStateAt;
  // The first slot's node in the low 48 bits, the index hint's low bits above it.
  std::uint64_t FFirstIndexNode = 0;
  rtl::Cardinal FHashCode = 0;
  rtl::Integer FIndex = -1;
};

}  // namespace vd
