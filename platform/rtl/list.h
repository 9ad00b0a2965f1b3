#pragma once
// Lists of pointers and of objects. A list may hold nil entries ("holes"), grows to an
// index through SetCount, and reports every pointer that enters or leaves it to the
// virtual Notify, which is how an owning object list frees what it deletes.

#include <functional>
#include <vector>

#include "platform/rtl/object.h"
#include "platform/rtl/types.h"

namespace rtl {

enum TListNotification { lnAdded, lnExtracted, lnDeleted };

// Negative when Item1 sorts before Item2, 0 when they are equal, positive after. A
// std::function so that a comparison may carry its context (a lambda with captures).
using TListSortCompare = std::function<Integer(void* Item1, void* Item2)>;

// The most entries a list may hold; beyond it counts and capacities are out of bounds.
constexpr Integer MaxListSize = MaxInt / 16;

// A list of pointers that grows as it is added to.
class TList : public TObject {
  RTL_CLASS(TList, TObject)

 public:
  TList() = default;
  // Empties the list through Clear, so an owning descendant frees its items.
  void Destroy() override;

  // Appends Item and returns its index.
  Integer Add(void* Item);
  // Index may be Count (append); anything outside 0..Count raises EListError.
  void Insert(Integer Index, void* Item);
  void Delete(Integer Index);
  // Deletes the first occurrence of Item; returns its former index or -1.
  Integer Remove(void* Item);
  // Takes the first occurrence of Item out without deleting it (lnExtracted); returns
  // Item, or nullptr when it is not in the list.
  void* Extract(void* Item);
  Integer IndexOf(void* Item) const;
  void Clear();

  Integer Count() const { return static_cast<Integer>(FList.size()); }
  // Growing fills the new entries with nil; shrinking deletes entries from the end, with
  // their notifications.
  void SetCount(Integer NewCount);
  Integer Capacity() const { return FCapacity; }
  // A capacity below Count raises EListError "List capacity out of bounds (%d)".
  void SetCapacity(Integer NewCapacity);

  // A bad index raises EListError "List index out of bounds (%d)".
  void* Items(Integer Index) const { return Get(Index); }
  void SetItems(Integer Index, void* Item) { Put(Index, Item); }
  void* Get(Integer Index) const;
  // Replacing reports the old pointer as deleted and the new one as added.
  void Put(Integer Index, void* Item);
  void* First() const { return Get(0); }
  void* Last() const { return Get(Count() - 1); }

  void Exchange(Integer Index1, Integer Index2);
  // Moves the entry at CurIndex so that it ends up at NewIndex; no notifications.
  void Move(Integer CurIndex, Integer NewIndex);
  // Removes every nil entry.
  void Pack();
  // Quick sort as the original list does it: not stable, and callers rely on the exact
  // order it leaves equal items in.
  void Sort(const TListSortCompare& Compare);

  // The raw entries, for callers that walk the list without bounds checks.
  const std::vector<void*>& List() const { return FList; }

  // Raises EListError with Msg, where "%d" stands for Data.
  [[noreturn]] static void Error(const String& Msg, Integer Data);

 protected:
  // Called for every non-nil pointer that is added to, extracted from or deleted from the
  // list, after the list has changed.
  virtual void Notify(void* Ptr, TListNotification Action);

 private:
  void Grow(Integer MinCapacity);

  std::vector<void*> FList;
  Integer FCapacity = 0;
};

// A list of objects. Unlike the original's default, a list created without an argument does
// NOT own its items: an object list owns them only when it is created as owning (or told
// so later through SetOwnsObjects), and then frees each object it deletes, clears or
// replaces. Extract hands an object back without freeing it.
class TObjectList : public TList {
  RTL_CLASS(TObjectList, TList)

 public:
  explicit TObjectList(bool AOwnsObjects = false) : FOwnsObjects(AOwnsObjects) {}
  // Free empties the list first; this only frees what an owning list still holds when it
  // is deleted without Free (a plain member, a std::unique_ptr).
  ~TObjectList() override;

  bool OwnsObjects() const { return FOwnsObjects; }
  void SetOwnsObjects(bool Value) { FOwnsObjects = Value; }

  Integer Add(TObject* AObject) { return TList::Add(AObject); }
  void Insert(Integer Index, TObject* AObject) { TList::Insert(Index, AObject); }
  Integer IndexOf(TObject* AObject) const { return TList::IndexOf(AObject); }
  Integer Remove(TObject* AObject) { return TList::Remove(AObject); }
  TObject* Extract(TObject* Item) { return static_cast<TObject*>(TList::Extract(Item)); }
  TObject* Items(Integer Index) const { return static_cast<TObject*>(Get(Index)); }
  void SetItems(Integer Index, TObject* AObject) { Put(Index, AObject); }
  TObject* First() const { return static_cast<TObject*>(TList::First()); }
  TObject* Last() const { return static_cast<TObject*>(TList::Last()); }

 protected:
  void Notify(void* Ptr, TListNotification Action) override;

 private:
  bool FOwnsObjects;
};

// An object list whose items are all of class T, read back without casts.
template <class T>
class TObjectListOf : public TObjectList {
 public:
  explicit TObjectListOf(bool AOwnsObjects = false) : TObjectList(AOwnsObjects) {}

  Integer Add(T* AObject) { return TObjectList::Add(AObject); }
  void Insert(Integer Index, T* AObject) { TObjectList::Insert(Index, AObject); }
  Integer IndexOf(T* AObject) const { return TObjectList::IndexOf(AObject); }
  Integer Remove(T* AObject) { return TObjectList::Remove(AObject); }
  T* Extract(T* Item) { return static_cast<T*>(TObjectList::Extract(Item)); }
  T* Items(Integer Index) const { return static_cast<T*>(TObjectList::Items(Index)); }
  void SetItems(Integer Index, T* AObject) { TObjectList::SetItems(Index, AObject); }
  T* First() const { return static_cast<T*>(TObjectList::First()); }
  T* Last() const { return static_cast<T*>(TObjectList::Last()); }
  void Sort(const std::function<Integer(T* Item1, T* Item2)>& Compare) {
    TList::Sort([&Compare](void* a, void* b) {
      return Compare(static_cast<T*>(static_cast<TObject*>(a)), static_cast<T*>(static_cast<TObject*>(b)));
    });
  }
};

}  // namespace rtl
