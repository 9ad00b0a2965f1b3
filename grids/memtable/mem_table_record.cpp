/*
 * Holds one row of an in-memory table: its current values, its edit state, and extras such as
 * saved values, an update error and further index nodes. The current values stay in the record,
 * while the extras live in a separately allocated side, found by the record's address in one
 * process-wide locked table and freed once nothing is left in it. Edit saves a copy of the values,
 * and Post or Cancel then ends the edit by informing the list or by putting the copy back where
 * needed. Access by field goes through VersionBlock, which maps the requested version to the old,
 * saved or current block. A record must be bound to a list before Post or a look-up by field name,
 * since both work through the list.
 */
#include "grids/memtable/mem_table_record.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <new>
#include <vector>

#include "grids/memtable/mem_table_common.h"
#include "grids/memtable/mem_table_record_pool.h"
#include "grids/memtable/mem_table_records_list.h"
#include "grids/memtable/mem_table_struct.h"
#include "platform/db/db_errors.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/scope.h"

namespace vd {

namespace {

// VersionBlock throws these too, so the texts also turn up for reads and writes of a single value.
constexpr const char16_t* kOldValuesNotAccessible = u"TMemoryRecordVd.GetDataValues: Old values is not accessible.";
constexpr const char16_t* kEditValuesNotAccessible = u"TMemoryRecordVd.GetDataValues: Edit values is not accessible.";

// The sanitizer's heap checks every record's lifetime; its build takes records from it.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VD_MT_RECORDS_FROM_HEAP 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
// GCC and MSVC announce the sanitizer with this macro, Clang through the feature test above.
#define VD_MT_RECORDS_FROM_HEAP 1
#endif

#ifndef VD_MT_RECORDS_FROM_HEAP
// Made on first use and never destroyed: a record freed while the program ends still finds
// its pool.
TMTRecordPoolVd& RecordPool() {
  static auto* pool = new TMTRecordPoolVd(sizeof(TMemoryRecordVd));
  return *pool;
}
#endif

}  // namespace

// Must take the same branch as operator delete: a block has to go back to the allocator it came
// from.
void* TMemoryRecordVd::operator new(std::size_t Size) {
#ifdef VD_MT_RECORDS_FROM_HEAP
  return ::operator new(Size);
#else
  return RecordPool().Allocate(Size);
#endif
}

void TMemoryRecordVd::operator delete(void* At, std::size_t Size) noexcept {
#ifdef VD_MT_RECORDS_FROM_HEAP
  static_cast<void>(Size);
  ::operator delete(At);
#else
  RecordPool().Release(At, Size);
#endif
}

// Null and empty pass through unconverted, so a typed field can still hold "no value". A variant
// field takes whatever comes. An array meant for a string field is turned into a string as a
// whole, because it needs its own conversion; the rest goes to VarAsType.
rtl::Variant MTConvertValueForField(const rtl::Variant& Value, const TMTDataFieldVd* Field) {
  if (rtl::VarIsNull(Value) || rtl::VarIsEmpty(Value)) return Value;
  const rtl::TVarType varType = Field->VarDataType();
  if (varType == rtl::varVariant || rtl::VarType(Value) == varType) return Value;
  if (rtl::VarIsArray(Value) && varType == rtl::varString) return rtl::Variant(rtl::VarArrayToAnsiString(Value));
  return rtl::VarAsType(Value, varType);
}

// The sides by record, for records of every list and thread. A record with a side asks for
// it several times an edit, so a look-up is a multiply and a probe or two under an
// uncontended lock: open addressing, linear probing, at most half full, a removal closing
// up the run behind it.
struct TMemoryRecordVd::TSideTableVd {
  // A null Rec marks a free slot, and a free slot is what ends a probe.
  struct TSlot {
    const TMemoryRecordVd* Rec = nullptr;
    TSideVd* Side = nullptr;
  };
  // The methods below do not take the lock themselves; the caller holds it around each call.
  std::mutex Lock;
  // The size is zero or a power of two (64, 128, 256 and so on), which the masking in Home and
  // Next relies on.
  std::vector<TSlot> Slots;
  std::size_t Count = 0;

  // Slots must not be empty here. The multiply spreads nearby addresses, and the mask keeps the
  // low bits of the shifted product: a shifted product of 0x12345 with 64 slots gives slot 5.
  [[nodiscard]] std::size_t Home(const TMemoryRecordVd* Rec) const {
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(Rec));
    return static_cast<std::size_t>(((bits >> 3) * 0x9E3779B97F4A7C15ULL) >> 32) & (Slots.size() - 1);
  }
  [[nodiscard]] std::size_t Next(std::size_t At) const { return (At + 1) & (Slots.size() - 1); }
  // The loop ends because at least half of the slots are free. The returned pointer stays good
  // after the lock is released, since growing or closing a gap moves slots and not the sides they
  // point to.
  [[nodiscard]] TSideVd* Find(const TMemoryRecordVd* Rec) const {
    if (Slots.empty()) return nullptr;
    for (std::size_t at = Home(Rec); Slots[at].Rec != nullptr; at = Next(at))
      if (Slots[at].Rec == Rec) return Slots[at].Side;
    return nullptr;
  }
  // Rec has no side in the table yet.
  void Put(const TMemoryRecordVd* Rec, TSideVd* Side) {
    // With 64 slots the 33rd record triggers growth, as 2 * 33 exceeds 64. It happens before the
    // probe because Home depends on the table size.
    if (2 * (Count + 1) > Slots.size()) Grow();
    std::size_t at = Home(Rec);
    while (Slots[at].Rec != nullptr) at = Next(at);
    Slots[at] = {Rec, Side};
    ++Count;
  }
  // Hands the side's ownership to the caller, or gives null when the record has none.
  TSideVd* Take(const TMemoryRecordVd* Rec) {
    if (Slots.empty()) return nullptr;
    std::size_t at = Home(Rec);
    for (; Slots[at].Rec != Rec; at = Next(at))
      if (Slots[at].Rec == nullptr) return nullptr;
    TSideVd* side = Slots[at].Side;
    --Count;
    for (std::size_t next = Next(at); Slots[next].Rec != nullptr; next = Next(next)) {
      // A slot may fill the gap when its home does not lie in (at, next].
      const std::size_t home = Home(Slots[next].Rec);
      // Compares the entry's distance from its home with its distance from the gap. With the gap
      // at 5, an entry at 7 whose home is 4 moves (3 >= 2) and leaves the gap at 7; one whose home
      // is 6 stays (1 < 2), since at 5 a search starting from 6 would miss it.
      if (((next - home) & (Slots.size() - 1)) >= ((next - at) & (Slots.size() - 1))) {
        Slots[at] = Slots[next];
        at = next;
      }
    }
    // Only the last gap is cleared; it now ends the run, so later searches stop there.
    Slots[at] = {};
    return side;
  }
  void Grow() {
    // Allocated before the swap, so a failed allocation leaves the table as it was. After the swap
    // Home works with the new size, and each record has to be placed again.
    std::vector<TSlot> old(Slots.empty() ? 64 : 2 * Slots.size());
    old.swap(Slots);
    for (const TSlot& slot : old) {
      if (slot.Rec == nullptr) continue;
      std::size_t at = Home(slot.Rec);
      while (Slots[at].Rec != nullptr) at = Next(at);
      Slots[at] = slot;
    }
  }
};

// Made on first use and never destroyed, as the pool: a record freed while the program
// ends still finds it.
TMemoryRecordVd::TSideTableVd& TMemoryRecordVd::SideTable() {
  static auto* table = new TSideTableVd();
  return *table;
}

// Without this the table would keep an entry for a freed address, and a later record at the same
// address could collide with it.
TMemoryRecordVd::~TMemoryRecordVd() { DropSide(); }

TMemoryRecordVd::TSideVd* TMemoryRecordVd::SideInTable() const {
  TSideTableVd& table = SideTable();
  const std::lock_guard<std::mutex> lock(table.Lock);
  return table.Find(this);
}

// Makes the side on first need. The state bit is set only after Put has succeeded; if Put throws,
// the new side is freed and the record still counts as having none. The reference holds until
// DropSide, which TrimSide may call.
TMemoryRecordVd::TSideVd& TMemoryRecordVd::Side() {
  if (TSideVd* side = FindSide()) return *side;
  auto side = std::make_unique<TSideVd>();
  TSideTableVd& table = SideTable();
  {
    const std::lock_guard<std::mutex> lock(table.Lock);
    table.Put(this, side.get());
  }
  SetStateBits(kHasSideAt, 1, 1);
  return *side.release();
}

void TMemoryRecordVd::DropSide() {
  if (StateBits(kHasSideAt, 1) == 0) return;
  // Declared outside the locked block so that freeing the side, with its value blocks, happens
  // after the lock is released.
  std::unique_ptr<TSideVd> side;
  TSideTableVd& table = SideTable();
  {
    const std::lock_guard<std::mutex> lock(table.Lock);
    side.reset(table.Take(this));
  }
  SetStateBits(kHasSideAt, 1, 0);
}

TMTDataStructVd* TMemoryRecordVd::DataStruct() const {
  return RecordsList() != nullptr ? RecordsList()->DataStruct() : nullptr;
}

void TMemoryRecordVd::SetUpdateIndex(rtl::Integer Value) {
  // -1 is the value TrimSide treats as unset, so storing it needs no side.
  if (Value == -1 && !FindSide()) return;
  Side().UpdateIndex = Value;
  TrimSide();
}

// Slot 0 lives in the record itself, so a single index needs no side. Slot 3 is found at
// MoreIndexSlots[2], and a slot that was never reached reads as null.
void* TMemoryRecordVd::IndexNode(std::size_t Slot) const {
  if (Slot == 0) return reinterpret_cast<void*>(static_cast<std::uintptr_t>(FFirstIndexNode & kAddressMask));
  const TSideVd* side = FindSide();
  if (!side || Slot > side->MoreIndexSlots.size()) return nullptr;
  return side->MoreIndexSlots[Slot - 1];
}

void TMemoryRecordVd::SetIndexNode(std::size_t Slot, void* Node) {
  if (Slot == 0) {
    // A node is the index's memory, from the heap the record's list came from: its address
    // fits where the list's does.
    FFirstIndexNode = (FFirstIndexNode & ~kAddressMask) |
                      (static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(Node)) & kAddressMask);
    return;
  }
  const TSideVd* found = FindSide();
  // Clearing a slot that does not exist must not create a side or lengthen the vector.
  if (Node == nullptr && (!found || Slot > found->MoreIndexSlots.size())) return;
  TSideVd& side = Side();
  // Slots skipped over are filled with null: setting slot 3 first gives three entries, of which
  // the first two are null. The vector is not shortened here, so TrimSide keeps this side from now
  // on, even when its nodes are cleared.
  if (Slot > side.MoreIndexSlots.size()) side.MoreIndexSlots.resize(Slot);
  side.MoreIndexSlots[Slot - 1] = Node;
}

// Releases the values and the side before the base class finishes. The destructor's own DropSide
// then finds the bit off and does nothing.
void TMemoryRecordVd::Destroy() {
  FData.reset();
  DropSide();
  rtl::TPersistent::Destroy();
}

// The list's address shares one word with the state bits, so the address is checked against the
// mask and merged in without disturbing them. The values block is made anew for the given
// structure, replacing an earlier one.
void TMemoryRecordVd::BindToList(TRecordsListVd* List, TMTDataStructVd* Struct, rtl::Cardinal HashCode,
                                 std::size_t ValueCount, rtl::Passkey<TRecordsListVd>) {
  FHashCode = HashCode;
  const auto list = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(List));
  // A platform that hands out addresses this high would need a wider word.
  if ((list & ~kListMask) != 0) throw std::bad_alloc();
  FListAndStates = (FListAndStates & ~kListMask) | list;
  FData = TMTValuesVd::Make(MTRecordLayoutFor(Struct, ValueCount).get());
}

// The side keeps ownership of the block behind the view, so the view must not be used after the
// side is dropped or its old values are replaced.
std::optional<TRecValuesViewVd> TMemoryRecordVd::OldData() const {
  if (!HasOldData()) return std::nullopt;
  return TRecValuesViewVd(FindSide()->OldData.get());
}

std::optional<TRecValuesViewVd> TMemoryRecordVd::EditData() const {
  if (!HasEditData()) return std::nullopt;
  return TRecValuesViewVd(FindSide()->EditData.get());
}

// Takes ownership of Value. Null removes a stored error and may free the side with it.
void TMemoryRecordVd::SetUpdateError(TUpdateErrorVd* Value) {
  if (Value == nullptr && !FindSide()) return;
  Side().UpdateError.reset(Value);
  TrimSide();
}

// Call after clearing anything in the side. A reference obtained from Side() before this call may
// be dangling afterwards.
void TMemoryRecordVd::TrimSide() {
  const TSideVd* side = FindSide();
  if (side && !side->OldData && !side->EditData && !side->UpdateError && side->UpdateIndex == -1 &&
      side->MoreIndexSlots.empty())
    DropSide();
}

// The layout follows the structure DataStruct gives at the moment of the call.
TMTValuesPtrVd TMemoryRecordVd::Pack(const TRecDataValues& Values) const {
  return TMTValuesVd::Make(MTRecordLayoutFor(DataStruct(), Values.size()).get(), Values.data(), Values.size());
}

void TMemoryRecordVd::SetValues(const TRecDataValues& Values, rtl::Passkey<TRecordsListVd>) {
  FData = Pack(Values);
  // Tells Cancel that the current values no longer match the copy saved by Edit.
  SetStoredSinceEdit(true);
}

void TMemoryRecordVd::SetValues(TRecValuesViewVd Values, rtl::Passkey<TRecordsListVd>) {
  // A view of the record's own block changes nothing, so neither a copy nor the stored mark is
  // needed.
  if (Values.Values() == FData.get()) return;
  FData = Values.Values()->Clone();
  SetStoredSinceEdit(true);
}

// All three blocks are packed before the first one is replaced, so a failure while packing leaves
// the record as it was.
void TMemoryRecordVd::TakeConvertedValues(const TRecDataValues& Data, const std::optional<TRecDataValues>& OldData,
                                          const std::optional<TRecDataValues>& EditData,
                                          rtl::Passkey<TMTDataStructVd>) {
  TMTValuesPtrVd data = Pack(Data);
  TMTValuesPtrVd old = OldData ? Pack(*OldData) : nullptr;
  TMTValuesPtrVd edit = EditData ? Pack(*EditData) : nullptr;
  FData = std::move(data);
  SetStoredSinceEdit(true);
  // An existing side is visited even when no old or edit values are given, because its previous
  // blocks must go. Without a side and without such values, none is created.
  if (old || edit || FindSide()) {
    TSideVd& side = Side();
    side.OldData = std::move(old);
    side.EditData = std::move(edit);
    TrimSide();
  }
}

// Despite its name, EditData receives the values from before the edit; the new ones are written to
// FData. A record already in another state is left alone without an error.
void TMemoryRecordVd::Edit() {
  if (EditState() != resBrowseVd) return;
  // The values are copied below, and the Post reads the key indexes: all of it is asked for
  // at once.
  FData->Prefetch();
  if (const TRecordsListVd* list = RecordsList(); list != nullptr && list->Indexes() != nullptr)
    list->Indexes()->PrefetchForEdit(this);
  // The side is made before the copy, which waits for the values to arrive: making it reads
  // nothing of them, so at a million records it runs during that wait instead of after it.
  TSideVd& side = Side();
  TMTValuesPtrVd saved;
  try {
    saved = FData->Clone();
  } catch (...) {
    // If the copy fails, a side made just for it is empty and is freed again; one that holds other
    // things stays. The edit state has not been touched yet.
    TrimSide();
    throw;
  }
  side.EditData = std::move(saved);
  SetEditState(resEditVd);
  SetEditChanged(false);
  SetStoredSinceEdit(false);
}

// Saves no copy, so Cancel can only leave this state and not undo values written meanwhile.
// Calling it again while already in this state is allowed.
void TMemoryRecordVd::EditForRefresh() {
  if (EditState() == resEditVd || EditState() == resInsertVd)
    throw rtl::Exception(u"procedure TMemoryRecordVd.EditForRefresh: The MemoryRecord is in resEditVd state.");
  SetEditState(resEditForRefresh);
  SetEditChanged(false);
}

void TMemoryRecordVd::Post() {
  switch (EditState()) {
    case resInsertVd:
      RecordsList()->AddRecord(this);
      return;
    case resEditVd:
      // Sent while EditData still holds the values from before the edit, so a listener can read
      // both versions. The call with 3 comes once they are gone and the record is back in browse
      // state.
      RecordsList()->NotifyRecordChange(this, FIndex, 2);
      if (RecordsList()->CachedUpdates()) {
        // Other statuses are kept, and a record whose update index is already set is not added to
        // the delta again.
        if (UpdateStatus() == usUnmodified) SetUpdateStatus(usModified);
        if (UpdateIndex() == -1) RecordsList()->AddToDelta(this, {});
        // The old values stay those from before the first modification since the last merge.
        TSideVd& side = Side();
        // If 10 is edited to 20 and posted, OldData keeps 10. A second edit to 30 saves 20 in
        // EditData, but since OldData is there, 20 is dropped below and 10 remains.
        if (UpdateStatus() == usModified && !side.OldData) side.OldData = std::move(side.EditData);
      } else {
        // Runs before EditData is reset, so the earlier values can still be read during the call.
        RecordsList()->ApplyModification(this, {});
      }
      Side().EditData.reset();
      TrimSide();
      SetEditState(resBrowseVd);
      RecordsList()->NotifyRecordChange(this, FIndex, 3);
      return;
    case resEditForRefresh:
      SetEditState(resBrowseVd);
      RecordsList()->NotifyRecordChange(this, FIndex, 3);
      return;
    default:
      db::DatabaseError(db::SNotEditing);
  }
}

void TMemoryRecordVd::Cancel() {
  switch (EditState()) {
    case resInsertVd:
      // The record frees itself, so the caller must not touch it after cancelling an insert.
      rtl::Free(this);
      return;
    case resEditVd:
      // If FData was written since Edit, the saved copy takes its place. Otherwise both hold the
      // same values, and dropping the copy is enough.
      if (StoredSinceEdit())
        FData = std::move(Side().EditData);
      else
        Side().EditData.reset();
      TrimSide();
      SetEditState(resBrowseVd);
      return;
    case resEditForRefresh:
      SetEditState(resBrowseVd);
      return;
    default:
      db::DatabaseError(db::SNotEditing);
  }
}

// Take 10 as the old value, 20 posted since, and 30 written in a running edit: OldData is 10,
// EditData 20, FData 30. Old, oldest and refresh then give 10, current gives 20, edit and plain
// value give 30. Without OldData, oldest falls back to 20 but refresh to 30. The result is a
// reference to the owning pointer, so a writer can replace the block and StoreValue can tell
// whether it is FData.
TMTValuesPtrVd& TMemoryRecordVd::VersionBlock(TDataValueVersionVd DataValueVersion) {
  TSideVd* side = FindSide();
  TMTValuesPtrVd* old = side && side->OldData ? &side->OldData : nullptr;
  TMTValuesPtrVd* edit = side && side->EditData ? &side->EditData : nullptr;
  switch (DataValueVersion) {
    case dvvOldValueVd:
      if (old == nullptr) throw rtl::Exception(kOldValuesNotAccessible);
      return *old;
    case dvvCurValueVd:
      return edit != nullptr ? *edit : FData;
    // The edited values are in FData, but they count as edit values only while a saved copy
    // exists.
    case dvvEditValueVd:
      if (edit == nullptr) throw rtl::Exception(kEditValuesNotAccessible);
      return FData;
    case dvvOldestValue:
      if (old != nullptr) return *old;
      return edit != nullptr ? *edit : FData;
    case dvvRefreshValue:
      return old != nullptr ? *old : FData;
    case dvvValueVd:
    default:
      return FData;
  }
}

TRecValuesViewVd TMemoryRecordVd::VersionArray(TDataValueVersionVd DataValueVersion) const {
  // The cast lets readers share VersionBlock; nothing is changed through it here.
  return TRecValuesViewVd(const_cast<TMemoryRecordVd*>(this)->VersionBlock(DataValueVersion).get());
}

// Checks both the structure's field count and the block's own size, as the two can differ. Without
// a structure only the block's size limits the index.
void TMemoryRecordVd::CheckFieldIndex(rtl::Integer FieldIndex, TRecValuesViewVd Values,
                                      const TMTDataStructVd* Struct) {
  const rtl::Integer fieldCount = Struct != nullptr ? Struct->Count() : static_cast<rtl::Integer>(Values.size());
  if (FieldIndex < 0 || FieldIndex >= fieldCount || FieldIndex >= static_cast<rtl::Integer>(Values.size()))
    MTListIndexError(FieldIndex);
}

void TMemoryRecordVd::StoreValue(TMTValuesPtrVd& Block, rtl::Integer FieldIndex, const rtl::Variant& Value,
                                 const TMTDataStructVd* Struct) {
  const auto column = static_cast<std::size_t>(FieldIndex);
  // A value already of the field's kind is stored as it is, without a converted copy.
  const TMTDataFieldVd* field = Struct != nullptr ? Struct->DataFields(FieldIndex) : nullptr;
  // Compares the pointer variables and not their contents: writing old or saved values must not
  // set the mark. It is set before the store, so Cancel also restores if the store fails midway.
  if (&Block == &FData) SetStoredSinceEdit(true);
  if (field == nullptr || Value.VarType() == field->VarDataType())
    TMTValuesVd::Set(Block, column, Value);
  else
    TMTValuesVd::Set(Block, column, MTConvertValueForField(Value, field));
}

rtl::Variant TMemoryRecordVd::GetDataValue(rtl::Integer FieldIndex, TDataValueVersionVd DataValueVersion) const {
  const TMTDataStructVd* structure = DataStruct();
  // Checked before the version is chosen, so a bad index is reported as such even when the
  // requested version is missing too.
  if (FieldIndex < 0 || (structure != nullptr && FieldIndex >= structure->Count())) MTListIndexError(FieldIndex);
  const TRecValuesViewVd values = VersionArray(DataValueVersion);
  CheckFieldIndex(FieldIndex, values, structure);
  return values[static_cast<std::size_t>(FieldIndex)];
}

TMTValueViewVd TMemoryRecordVd::ReadDataValue(rtl::Integer FieldIndex, TDataValueVersionVd DataValueVersion) const {
  const TMTDataStructVd* structure = DataStruct();
  if (FieldIndex < 0 || (structure != nullptr && FieldIndex >= structure->Count())) MTListIndexError(FieldIndex);
  const TRecValuesViewVd values = VersionArray(DataValueVersion);
  CheckFieldIndex(FieldIndex, values, structure);
  return values.View(static_cast<std::size_t>(FieldIndex));
}

// Sends no notification to the list; ChangeValue is the way to write with one. During an edit,
// dvvCurValueVd writes to the saved copy and leaves FData alone.
void TMemoryRecordVd::SetDataValue(rtl::Integer FieldIndex, TDataValueVersionVd DataValueVersion,
                                   const rtl::Variant& Value) {
  const TMTDataStructVd* structure = DataStruct();
  if (FieldIndex < 0 || (structure != nullptr && FieldIndex >= structure->Count())) MTListIndexError(FieldIndex);
  TMTValuesPtrVd& values = VersionBlock(DataValueVersion);
  CheckFieldIndex(FieldIndex, TRecValuesViewVd(values.get()), structure);
  StoreValue(values, FieldIndex, Value, structure);
}
rtl::Variant TMemoryRecordVd::GetDataValues(const rtl::String& FieldNames, TDataValueVersionVd DataValueVersion) const {
  if (DataValueVersion == dvvOldValueVd && !HasOldData()) throw rtl::Exception(kOldValuesNotAccessible);
  // Several names give a zero-based array in the order of the field list, so "A;B" yields elements
  // 0 and 1. A single name gives the bare value.
  if (FieldNames.find(u';') != rtl::String::npos) {
    std::vector<TMTDataFieldVd*> fields;
    DataStruct()->GetFieldList(&fields, FieldNames);
    rtl::Variant result = rtl::VarArrayCreate({0, static_cast<rtl::Integer>(fields.size()) - 1}, rtl::varVariant);
    for (std::size_t i = 0; i < fields.size(); ++i)
      result.SetElement(static_cast<rtl::Integer>(i), GetDataValue(fields[i]->Index(), DataValueVersion));
    return result;
  }
  const rtl::Integer index = DataStruct()->FieldIndex(FieldNames);
  if (index == -1) db::DatabaseErrorFmt(db::SFieldNotFound, {FieldNames});
  return GetDataValue(index, DataValueVersion);
}

void TMemoryRecordVd::SetDataValues(const rtl::String& FieldNames, TDataValueVersionVd DataValueVersion,
                                    const rtl::Variant& VarValue) {
  if (FieldNames.find(u';') != rtl::String::npos) {
    std::vector<TMTDataFieldVd*> fields;
    DataStruct()->GetFieldList(&fields, FieldNames);
    // Values are stored one by one; if one fails, those before it stay stored.
    for (std::size_t i = 0; i < fields.size(); ++i)
      SetDataValue(fields[i]->Index(), DataValueVersion, VarValue.GetElement(static_cast<rtl::Integer>(i)));
    return;
  }
  // An unknown name arrives as -1 and is reported as an index error, unlike in GetDataValues.
  SetDataValue(DataStruct()->FieldIndex(FieldNames), DataValueVersion, VarValue);
}

// Shapes its result by the number of indexes, like GetDataValues: one gives the bare value, more
// give an array. None gives an empty string, whereas SetDataIndexValues raises an index error for
// that.
rtl::Variant TMemoryRecordVd::GetDataIndexValues(const std::vector<rtl::Integer>& FieldIndexes,
                                                 TDataValueVersionVd DataValueVersion) const {
  if (FieldIndexes.empty()) return rtl::Variant(rtl::String());
  if (FieldIndexes.size() == 1) return GetDataValue(FieldIndexes[0], DataValueVersion);
  rtl::Variant result = rtl::VarArrayCreate({0, static_cast<rtl::Integer>(FieldIndexes.size()) - 1}, rtl::varVariant);
  for (std::size_t i = 0; i < FieldIndexes.size(); ++i)
    result.SetElement(static_cast<rtl::Integer>(i), GetDataValue(FieldIndexes[i], DataValueVersion));
  return result;
}

void TMemoryRecordVd::SetDataIndexValues(const std::vector<rtl::Integer>& FieldIndexes,
                                         TDataValueVersionVd DataValueVersion, const rtl::Variant& VarValue) {
  if (FieldIndexes.empty()) MTListIndexError(0);
  if (FieldIndexes.size() < 2) {
    SetDataValue(FieldIndexes[0], DataValueVersion, VarValue);
    return;
  }
  for (std::size_t i = 0; i < FieldIndexes.size(); ++i)
    SetDataValue(FieldIndexes[i], DataValueVersion, VarValue.GetElement(static_cast<rtl::Integer>(i)));
}

// Writes one current value and tells the list before and after, inside an edit or outside one.
void TMemoryRecordVd::ChangeValue(rtl::Integer FieldIndex, const rtl::Variant& Value) {
  const TMTDataStructVd* structure = DataStruct();
  if (FieldIndex < 0 || (structure != nullptr && FieldIndex >= structure->Count())) MTListIndexError(FieldIndex);
  CheckFieldIndex(FieldIndex, Data(), structure);
  const auto column = static_cast<std::size_t>(FieldIndex);
  // Converted before anything is touched, so a value that cannot be converted leaves the record
  // unchanged.
  const rtl::Variant converted =
      structure != nullptr ? MTConvertValueForField(Value, structure->DataFields(FieldIndex)) : Value;
  // Outside an edit the values from before the change are saved for the length of the
  // announcement, so the indexes read the old key as during an edit.
  const bool ownSave = !HasEditData();
  if (ownSave) {
    // Cloned before Side() is called, so a failed copy leaves no empty side behind.
    TMTValuesPtrVd saved = FData->Clone();
    Side().EditData = std::move(saved);
  }
  const auto dropSave = [&] {
    if (!ownSave) return;
    Side().EditData.reset();
    TrimSide();
  };
  SetStoredSinceEdit(true);
  rtl::Variant old;
  try {
    old = FData->Get(column);
    TMTValuesVd::Set(FData, column, converted);
  } catch (...) {
    dropSave();
    throw;
  }
  {
    // If the first notification throws, the old value is put back and the temporary copy dropped.
    // Once it has succeeded, Release makes the change final.
    rtl::ScopeExit restore([&] {
      TMTValuesVd::Set(FData, column, old);
      dropSave();
    });
    RecordsList()->NotifyRecordChange(this, FIndex, 2);
    restore.Release();
  }
  dropSave();
  // Comes after the temporary copy is gone and outside the rollback, so an exception here leaves
  // the new value in place.
  RecordsList()->NotifyRecordChange(this, FIndex, 3);
}

}  // namespace vd
