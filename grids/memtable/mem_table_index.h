#pragma once
// Key indexes of an in-memory table: entries (key, record position) over one field or a
// ";" list of fields, ascending by key, answering look-ups and refusing duplicate keys
// when unique. They follow every record notification of their records list.
//
// The entries live in a balanced tree that knows positions, and each refers to its record:
// a record's position is read from the record when asked, never stored and renumbered, so
// attaching, changing or removing one record costs O(log n) in each index whatever order
// the keys come in.

#include <memory>
#include <utility>
#include <vector>

#include "grids/memtable/mem_table_record.h"
#include "platform/rtl/collection.h"
#include "platform/rtl/variant.h"

namespace vd {

class TRecordsListVd;

// One entry: a key and the position of its record among the list's active records. An
// index hands out its own entries, valid until the entry leaves it; RecIndex is brought up
// to date when the entry is handed out.
class TIndexItemVd : public rtl::TObject {
  RTL_CLASS(TIndexItemVd, rtl::TObject)
 public:
  TIndexItemVd(rtl::Variant AValue, rtl::Integer ARecIndex) : Value(std::move(AValue)), RecIndex(ARecIndex) {}
  rtl::Variant Value;
  rtl::Integer RecIndex = -1;
};

class TMTIndexVd : public rtl::TCollectionItem {
  RTL_CLASS(TMTIndexVd, rtl::TCollectionItem)
 public:
  // --- mem_table_index.cpp: settings, look-ups and the list's notifications
  explicit TMTIndexVd(rtl::TCollection* Collection);
  ~TMTIndexVd() override;
  // An index outside any collection, over ARecordsList; it hears no notifications, so it
  // shows the list as it was at its last rebuild.
  static TMTIndexVd* CreateApart(TRecordsListVd* ARecordsList);
  void Destroy() override;

  [[nodiscard]] bool Active() const { return FActive; }
  void SetActive(bool Value);
  [[nodiscard]] const rtl::String& Fields() const { return FFields; }
  void SetFields(const rtl::String& Value);
  [[nodiscard]] bool Primary() const { return FPrimary; }
  void SetPrimary(bool Value);
  [[nodiscard]] bool Unical() const { return FUnical; }
  void SetUnical(bool Value);
  [[nodiscard]] TRecordsListVd* RecordsList() const;

  [[nodiscard]] rtl::Integer Count() const;
  [[nodiscard]] TIndexItemVd* Item(rtl::Integer Index) const;
  [[nodiscard]] rtl::Variant KeyValue(rtl::Integer Index) const;

  void ClearIndex();
  void RebuildIndex();
  void CheckUnical();
  bool FindKeyValueIndex(const rtl::Variant& Value, rtl::Integer& Index) const;
  bool FindRecordIndexByKey(const rtl::Variant& Value, rtl::Integer& Index) const;
  void FillMatchedKeyList(const rtl::Variant& Value, std::vector<TIndexItemVd*>& List) const;
  void FillMatchedRecsList(const rtl::Variant& Value, std::vector<TMemoryRecordVd*>& List) const;
  // What the collection asks for when Rec's edit begins: the leaf of Rec's entry, and the
  // slot of its key in the hash, which its Post reads. The slot is found from the record's
  // hint (TMemoryRecordVd::IndexHint), which reads nothing more; without one, from the key
  // in the record's values, which waits for them.
  void PrefetchEntry(const TMemoryRecordVd* Rec) const;
  void PrefetchHashedSlot(const TMemoryRecordVd* Rec) const;
  void PrefetchHashedKey(const TMemoryRecordVd* Rec) const;
  // Whether exact look-ups of integer keys are answered from the unique index's hash
  // instead of a walk down the entries; only a rebuild or a failure while following a
  // change ends it, never a key that was refused.
  [[nodiscard]] bool KeysHashed() const;

  // What the records list tells every index, in the list's kind numbers: before and after
  // attaching (0, 1), changing (2, 3) and removing (4, 5) a record, a binding change (6),
  // the whole list changed (7) and a record flagged deleted in cached mode (9).
  virtual void NotifyRecordChange(TMemoryRecordVd* Rec, rtl::Integer Index, rtl::Integer Kind);
  virtual void NotifyRecordMoved(TMemoryRecordVd* Rec, rtl::Integer CurIndex, rtl::Integer NewIndex);
  // The structure changed: the fields are looked up again and the keys read afresh. A
  // rebuild that fails here leaves the index as far as it got (empty when a field is gone)
  // and is not raised, since the structure has already changed; the next rebuild raises.
  void DataStructChanged();

 private:
  // --- mem_table_index.cpp: settings, look-ups and the list's notifications
  class TEntries;
  // The positions of the key's fields in the structure, looked up when first needed.
  const std::vector<rtl::Integer>& KeyFields();
  rtl::Variant KeyOf(const TMemoryRecordVd* Rec, TDataValueVersionVd DataValueVersion);
  [[nodiscard]] bool IsUnique() const { return FUnical || FPrimary; }
  [[nodiscard]] bool Maintained() const { return FActive && !FFields.empty(); }
  // Whether Key may not be held twice: single-field Null keys may repeat.
  [[nodiscard]] bool CountsAsDuplicate(const rtl::Variant& Key) const;
  [[noreturn]] void KeyViolation(const rtl::Variant& Key) const;
  // An index in a collection reads its records' positions; one made apart keeps those of
  // its last rebuild.
  [[nodiscard]] bool FollowsList() const { return FRecordsList == nullptr; }
  [[nodiscard]] std::size_t SlotInCollection() const;
  // The list's records changed places and nothing else: the entries and their keys stay,
  // and only entries with equal keys, which a rebuild puts in list order, are put in it.
  void ListReordered();
  // Whether an entry's key equals Value; keys that have no order between them raise.
  [[nodiscard]] bool HoldsKey(const rtl::Variant& Value) const;
  // One record's notification: the check before it is stored, or its entry following it.
  void FollowRecord(TMemoryRecordVd* Rec, rtl::Integer Kind);

  std::unique_ptr<TEntries> FEntries;
  std::vector<rtl::Integer> FKeyFields;
  bool FKeyFieldsKnown = false;
  // Whether the entries are those of every record the index takes, as since the last
  // complete rebuild every notification has kept them.
  bool FComplete = false;
  bool FActive = false;
  rtl::String FFields;
  rtl::Variant FOldValue;
  bool FPrimary = false;
  TRecordsListVd* FRecordsList = nullptr;
  bool FUnical = false;
};

class TMTIndexesVd : public rtl::TCollection {
  RTL_CLASS(TMTIndexesVd, rtl::TCollection)
 public:
  explicit TMTIndexesVd(TRecordsListVd* ARecList) : rtl::TCollection(TMTIndexVd::StaticClass()), FRecList(ARecList) {}

  // --- mem_table_index.cpp: settings, look-ups and the list's notifications
  TMTIndexVd* Add() { return static_cast<TMTIndexVd*>(rtl::TCollection::Add()); }
  [[nodiscard]] TMTIndexVd* Items(rtl::Integer Index) const {
    return static_cast<TMTIndexVd*>(rtl::TCollection::Items(Index));
  }
  [[nodiscard]] TRecordsListVd* RecList() const { return FRecList; }
  // Every index rebuilds.
  void UpdateIndexes();
  // The first index whose Fields equal Fields (ASCII letter case ignored), or nullptr.
  TMTIndexVd* GetIndexForFields(const rtl::String& Fields) const;
  // An edit's Post finds the record's entry in each index through the leaf the record keeps
  // and takes its key out of a unique index's hash: both are asked for as the edit begins,
  // so that the waits for them overlap each other and the copy of the values, instead of
  // following one another in the Post. The hash slots a record's hint names go first, then
  // the leaves, then the slots found from the record's values, which are all that is read.
  void PrefetchForEdit(const TMemoryRecordVd* Rec) const;
  // Passed to every index in collection order.
  void NotifyRecordChange(TMemoryRecordVd* Rec, rtl::Integer Index, rtl::Integer Kind);
  void NotifyRecordMoved(TMemoryRecordVd* Rec, rtl::Integer CurIndex, rtl::Integer NewIndex);
  // The list's update began: notifications stop until its end rebuilds every index, so
  // the indexes empty at once rather than hold records the update may free.
  void ListUpdateBegins();
  void DataStructChanged();

 private:
  TRecordsListVd* FRecList;
};

}  // namespace vd
