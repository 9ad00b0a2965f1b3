/*
 * Keeps pointers in order in a vector, with a separately tracked capacity, and tells the virtual
 * Notify what comes and goes. New items pass through Insert, while Remove, Extract, Clear and a
 * shrinking SetCount all end in Delete, so an owning list can free its objects in one override.
 * Exchange, Move, Pack and Sort rearrange or drop entries without calling Notify. Bad indexes,
 * counts and capacities end in Error, which throws.
 */
#include "platform/rtl/list.h"

#include <algorithm>
#include <charconv>
#include <utility>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/quick_sort.h"

namespace rtl {

namespace {

const Char kListIndexError[] = u"List index out of bounds (%d)";
const Char kListCapacityError[] = u"List capacity out of bounds (%d)";
const Char kListCountError[] = u"List count out of bounds (%d)";

// Replaces just the first "%d", so index 7 gives "List index out of bounds (7)"; a message without
// it comes back unchanged.
String ListErrorText(const String& Msg, Integer Data) {
  char digits[16];
  auto [end, ec] = std::to_chars(digits, digits + sizeof digits, Data);
  String number(digits, end);
  String text = Msg;
  if (auto at = text.find(u"%d"); at != String::npos) text.replace(at, 2, number);
  return text;
}

}  // namespace

void TList::Error(const String& Msg, Integer Data) { throw EListError(ListErrorText(Msg, Data)); }

// Clear has to run here rather than in a destructor, where Notify would no longer reach a
// descendant's override.
void TList::Destroy() {
  Clear();
  TObject::Destroy();
}

void TList::Grow(Integer MinCapacity) {
  if (MinCapacity <= FCapacity) return;
  // The step is 4 up to a capacity of 8, 16 up to 64 and a quarter beyond, so repeated adding
  // gives 4, 8, 12, 28, 44, 60, 76, 95. The step stops at MaxListSize, but a larger MinCapacity is
  // passed on so that SetCapacity raises the error.
  Integer delta = FCapacity > 64 ? FCapacity / 4 : (FCapacity > 8 ? 16 : 4);
  SetCapacity(std::min(std::max(FCapacity + delta, MinCapacity), std::max(MaxListSize, MinCapacity)));
}

Integer TList::Add(void* Item) {
  Integer result = Count();
  Insert(result, Item);
  return result;
}

void TList::Insert(Integer Index, void* Item) {
  if (Index < 0 || Index > Count()) Error(kListIndexError, Index);
  Grow(Count() + 1);
  FList.insert(FList.begin() + Index, Item);
  if (Item != nullptr) Notify(Item, lnAdded);
}

void TList::Delete(Integer Index) {
  void* item = Get(Index);
  FList.erase(FList.begin() + Index);
  if (item != nullptr) Notify(item, lnDeleted);
}

Integer TList::Remove(void* Item) {
  Integer index = IndexOf(Item);
  if (index >= 0) Delete(index);
  return index;
}

void* TList::Extract(void* Item) {
  Integer index = IndexOf(Item);
  if (index < 0) return nullptr;
  // Emptied first so that Delete reports nothing: the item leaves as extracted only.
  FList[static_cast<size_t>(index)] = nullptr;
  Delete(index);
  Notify(Item, lnExtracted);
  return Item;
}

Integer TList::IndexOf(void* Item) const {
  auto it = std::find(FList.begin(), FList.end(), Item);
  return it == FList.end() ? -1 : static_cast<Integer>(it - FList.begin());
}

void TList::Clear() {
  // The count goes first, since SetCapacity rejects a capacity below Count.
  SetCount(0);
  SetCapacity(0);
}

void TList::SetCount(Integer NewCount) {
  if (NewCount < 0 || NewCount > MaxListSize) Error(kListCountError, NewCount);
  if (NewCount > Count()) {
    Grow(NewCount);
    FList.resize(static_cast<size_t>(NewCount), nullptr);
  } else {
    for (Integer i = Count() - 1; i >= NewCount; --i) Delete(i);
  }
}

void TList::SetCapacity(Integer NewCapacity) {
  if (NewCapacity < Count() || NewCapacity > MaxListSize) Error(kListCapacityError, NewCapacity);
  if (NewCapacity == FCapacity) return;
  if (NewCapacity > static_cast<Integer>(FList.capacity())) {
    FList.reserve(static_cast<size_t>(NewCapacity));
  } else if (NewCapacity < FCapacity) {
    // A vector's reserve never gives memory back, so shrinking copies the entries into a smaller
    // vector and swaps it in.
    std::vector<void*> smaller;
    smaller.reserve(static_cast<size_t>(NewCapacity));
    smaller.assign(FList.begin(), FList.end());
    FList.swap(smaller);
  }
  FCapacity = NewCapacity;
}

void* TList::Get(Integer Index) const {
  if (Index < 0 || Index >= Count()) Error(kListIndexError, Index);
  return FList[static_cast<size_t>(Index)];
}

void TList::Put(Integer Index, void* Item) {
  void* old = Get(Index);
  // Storing the same pointer again must do nothing, or an owning list would free the object it
  // keeps.
  if (Item == old) return;
  FList[static_cast<size_t>(Index)] = Item;
  if (old != nullptr) Notify(old, lnDeleted);
  if (Item != nullptr) Notify(Item, lnAdded);
}

void TList::Exchange(Integer Index1, Integer Index2) {
  if (Index1 < 0 || Index1 >= Count()) Error(kListIndexError, Index1);
  if (Index2 < 0 || Index2 >= Count()) Error(kListIndexError, Index2);
  std::swap(FList[static_cast<size_t>(Index1)], FList[static_cast<size_t>(Index2)]);
}

void TList::Move(Integer CurIndex, Integer NewIndex) {
  if (CurIndex == NewIndex) return;
  if (CurIndex < 0 || CurIndex >= Count()) Error(kListIndexError, CurIndex);
  if (NewIndex < 0 || NewIndex >= Count()) Error(kListIndexError, NewIndex);
  void* item = FList[static_cast<size_t>(CurIndex)];
  FList.erase(FList.begin() + CurIndex);
  // After the erase, NewIndex counts in the shortened list, which puts the item exactly there:
  // Move(0, 2) turns A B C D into B C A D.
  FList.insert(FList.begin() + NewIndex, item);
}

void TList::Pack() { std::erase(FList, nullptr); }

void TList::Sort(const TListSortCompare& Compare) {
  if (Count() <= 1) return;
  QuickSortRange(
      0, Count() - 1,
      [this, &Compare](Integer A, Integer B) {
        return Compare(FList[static_cast<size_t>(A)], FList[static_cast<size_t>(B)]);
      },
      [this](Integer A, Integer B) { std::swap(FList[static_cast<size_t>(A)], FList[static_cast<size_t>(B)]); });
}

void TList::Notify(void*, TListNotification) {}

TObjectList::~TObjectList() {
  if (!FOwnsObjects) return;
  for (void* item : List()) {
    try {
      Free(static_cast<TObject*>(item));
    } catch (...) {
      // Nothing leaves a destructor; an item that refuses to go is left alone.
    }
  }
}

void TObjectList::Notify(void* Ptr, TListNotification Action) {
  // Extracted items are not freed, as they go back to the caller. The cast requires that the entry
  // was stored as a TObject pointer, which the typed methods of this class ensure.
  if (FOwnsObjects && Action == lnDeleted) Free(static_cast<TObject*>(Ptr));
  TList::Notify(Ptr, Action);
}

}  // namespace rtl
