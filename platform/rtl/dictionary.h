#pragma once
// A hash dictionary with comparer interfaces, and its object form that frees the values it
// owns. The table is open addressing with linear probing over a power-of-two array, so
// enumeration runs in slot order: it follows the hash layout, not the order of addition,
// and is the same for the same sequence of operations.

#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/interfaces.h"
#include "platform/rtl/object.h"
#include "platform/rtl/refptr.h"
#include "platform/rtl/set.h"
#include "platform/rtl/types.h"

namespace rtl {

// Orders two values: <0, 0 or >0.
template <class T>
class IComparer : public virtual IInterface {
 public:
  virtual Integer Compare(const T& Left, const T& Right) = 0;

 protected:
  ~IComparer() = default;
};

// Equality and hashing for keys; equal values must hash alike.
template <class T>
class IEqualityComparer : public virtual IInterface {
 public:
  virtual bool Equals(const T& Left, const T& Right) = 0;
  virtual Integer GetHashCode(const T& Value) = 0;

 protected:
  ~IEqualityComparer() = default;
};

namespace detail {

// FNV-1a: cheap, and the same on every run, which keeps the enumeration order stable.
inline Integer HashBytes(const void* Data, size_t Size) {
  std::uint32_t h = 2166136261u;
  const auto* p = static_cast<const unsigned char*>(Data);
  for (size_t i = 0; i < Size; ++i) h = (h ^ p[i]) * 16777619u;
  return static_cast<Integer>(h);
}

}  // namespace detail

// Equality by operator==; text hashes over its UTF-16 code units (case included),
// integers, enumerations and pointers over their bytes, anything else through std::hash.
template <class T>
class TDefaultEqualityComparer : public TInterfacedObject, public IEqualityComparer<T> {
 public:
  bool Equals(const T& Left, const T& Right) override { return Left == Right; }
  Integer GetHashCode(const T& Value) override {
    if constexpr (std::is_same_v<T, String>) {
      return detail::HashBytes(Value.data(), Value.size() * sizeof(Char));
    } else if constexpr (std::is_integral_v<T> || std::is_enum_v<T> || std::is_pointer_v<T>) {
      return detail::HashBytes(&Value, sizeof(Value));
    } else {
      return static_cast<Integer>(std::hash<T>{}(Value));
    }
  }
};

template <class K, class V>
struct TPair {
  K Key{};
  V Value{};
};

// The dictionary's notifications are not the collection's (collection.h), though both
// keep their classic names; a scope of their own lets one file use both.
namespace generics {
enum TCollectionNotification { cnAdded, cnRemoved, cnExtracted };
}  // namespace generics

// Keys and values must be default-constructible and copyable.
template <class K, class V>
class TDictionary : public TObject {
 public:
  using TPairType = TPair<K, V>;
  using TCollectionNotification = generics::TCollectionNotification;
  using enum generics::TCollectionNotification;

  // Without a comparer, keys compare with operator== (text exactly, case included).
  explicit TDictionary(RefPtr<IEqualityComparer<K>> AComparer = nullptr) : FComparer(std::move(AComparer)) {
    if (!FComparer) FComparer = RefPtr<IEqualityComparer<K>>(Create<TDefaultEqualityComparer<K>>());
  }
  // Empties the dictionary, with the notifications that let owned values be freed.
  void Destroy() override {
    Clear();
    TObject::Destroy();
  }

  // A key already present raises EListError "Duplicate key" and leaves the dictionary as
  // it was; the value passed stays the caller's.
  void Add(const K& Key, const V& Value) {
    if (FCount >= FGrowThreshold) Grow();
    Integer hc = Hash(Key);
    Integer index = GetBucketIndex(Key, hc);
    if (index >= 0) throw EListError(u"Duplicate key");
    DoAdd(hc, ~index, Key, Value);
  }
  // Adds, or replaces the value of an existing key (the old value is removed).
  void AddOrSetValue(const K& Key, const V& Value) {
    Integer index = IndexOf(Key);
    if (index >= 0)
      DoSetValue(index, Value);
    else
      Add(Key, Value);
  }
  // Nothing happens when the key is absent.
  void Remove(const K& Key) { DoRemove(Key, cnRemoved); }
  void Clear() {
    std::vector<TSlot> old;
    old.swap(FSlots);
    FCount = 0;
    FGrowThreshold = 0;
    for (TSlot& slot : old)
      if (slot.HashCode != kEmptyHash) {
        KeyNotify(slot.Pair.Key, cnRemoved);
        ValueNotify(slot.Pair.Value, cnRemoved);
      }
  }

  // On a missing key Value becomes the default value and the result is false.
  bool TryGetValue(const K& Key, V& Value) const {
    Integer index = IndexOf(Key);
    Value = index >= 0 ? FSlots[static_cast<size_t>(index)].Pair.Value : V{};
    return index >= 0;
  }
  bool ContainsKey(const K& Key) const { return IndexOf(Key) >= 0; }
  // A missing key raises EListError "Item not found".
  V Items(const K& Key) const {
    Integer index = IndexOf(Key);
    if (index < 0) throw EListError(u"Item not found");
    return FSlots[static_cast<size_t>(index)].Pair.Value;
  }
  void SetItems(const K& Key, const V& Value) {
    Integer index = IndexOf(Key);
    if (index < 0) throw EListError(u"Item not found");
    DoSetValue(index, Value);
  }
  Integer Count() const { return FCount; }
  const RefPtr<IEqualityComparer<K>>& Comparer() const { return FComparer; }

  // Every pair in enumeration (slot) order.
  std::vector<TPairType> ToArray() const {
    std::vector<TPairType> result;
    result.reserve(static_cast<size_t>(FCount));
    for (const TPairType& pair : *this) result.push_back(pair);
    return result;
  }

  class const_iterator {
   public:
    const_iterator(const TDictionary* Owner, size_t Index) : FOwner(Owner), FIndex(Index) { SkipEmpty(); }
    const TPairType& operator*() const { return FOwner->FSlots[FIndex].Pair; }
    const TPairType* operator->() const { return &FOwner->FSlots[FIndex].Pair; }
    const_iterator& operator++() {
      ++FIndex;
      SkipEmpty();
      return *this;
    }
    bool operator==(const const_iterator& Other) const { return FIndex == Other.FIndex; }

   private:
    void SkipEmpty() {
      while (FIndex < FOwner->FSlots.size() && FOwner->FSlots[FIndex].HashCode == kEmptyHash) ++FIndex;
    }
    const TDictionary* FOwner;
    size_t FIndex;
  };
  const_iterator begin() const { return const_iterator(this, 0); }
  const_iterator end() const { return const_iterator(this, FSlots.size()); }

 protected:
  // Called after a key or value enters (cnAdded) or leaves (cnRemoved) the dictionary.
  virtual void KeyNotify(const K&, TCollectionNotification) {}
  virtual void ValueNotify(const V&, TCollectionNotification) {}

 private:
  static constexpr Integer kEmptyHash = -1;

  struct TSlot {
    Integer HashCode = kEmptyHash;
    TPairType Pair;
  };

  Integer Hash(const K& Key) const { return FComparer->GetHashCode(Key) & 0x7FFFFFFF; }
  Integer Mask() const { return static_cast<Integer>(FSlots.size()) - 1; }

  // The slot holding Key, or the complement (~) of the empty slot where it would go.
  Integer GetBucketIndex(const K& Key, Integer HashCode) const {
    if (FSlots.empty()) return ~0;
    Integer index = HashCode & Mask();
    for (;;) {
      const TSlot& slot = FSlots[static_cast<size_t>(index)];
      if (slot.HashCode == kEmptyHash) return ~index;
      if (slot.HashCode == HashCode && FComparer->Equals(slot.Pair.Key, Key)) return index;
      index = (index + 1) & Mask();
    }
  }
  Integer IndexOf(const K& Key) const {
    if (FCount == 0) return -1;
    Integer index = GetBucketIndex(Key, Hash(Key));
    return index >= 0 ? index : -1;
  }

  void Grow() {
    size_t capacity = FSlots.empty() ? 4 : FSlots.size() * 2;
    std::vector<TSlot> old(capacity);
    old.swap(FSlots);
    for (TSlot& slot : old) {
      if (slot.HashCode == kEmptyHash) continue;
      Integer index = ~GetBucketIndex(slot.Pair.Key, slot.HashCode);
      FSlots[static_cast<size_t>(index)] = std::move(slot);
    }
    FGrowThreshold = static_cast<Integer>(capacity / 2 + capacity / 4);
  }

  void DoAdd(Integer HashCode, Integer Index, const K& Key, const V& Value) {
    TSlot& slot = FSlots[static_cast<size_t>(Index)];
    slot.HashCode = HashCode;
    slot.Pair.Key = Key;
    slot.Pair.Value = Value;
    ++FCount;
    KeyNotify(Key, cnAdded);
    ValueNotify(Value, cnAdded);
  }

  void DoSetValue(Integer Index, const V& Value) {
    V& stored = FSlots[static_cast<size_t>(Index)].Pair.Value;
    // Setting the value a key already holds changes nothing: reporting it as removed
    // would free an owned value that stays in the dictionary.
    if constexpr (std::equality_comparable<V>)
      if (stored == Value) return;
    V old = std::exchange(stored, Value);
    ValueNotify(old, cnRemoved);
    ValueNotify(Value, cnAdded);
  }

  // Empties the slot and moves later entries of the probe run back into the gap, so that
  // every entry stays reachable from its home bucket.
  void DoRemove(const K& Key, TCollectionNotification Action) {
    Integer index = IndexOf(Key);
    if (index < 0) return;
    TPairType removed = std::move(FSlots[static_cast<size_t>(index)].Pair);
    FSlots[static_cast<size_t>(index)] = TSlot{};
    Integer gap = index;
    for (;;) {
      index = (index + 1) & Mask();
      Integer hc = FSlots[static_cast<size_t>(index)].HashCode;
      if (hc == kEmptyHash) break;
      Integer bucket = hc & Mask();
      if (!InCircularRange(gap, bucket, index)) {
        FSlots[static_cast<size_t>(gap)] = std::move(FSlots[static_cast<size_t>(index)]);
        FSlots[static_cast<size_t>(index)] = TSlot{};
        gap = index;
      }
    }
    --FCount;
    KeyNotify(removed.Key, Action);
    ValueNotify(removed.Value, Action);
  }

  // Whether Item lies in (Bottom, TopInc] going round the table.
  static bool InCircularRange(Integer Bottom, Integer Item, Integer TopInc) {
    return (Bottom < Item && Item <= TopInc) || (TopInc < Bottom && Item > Bottom) ||
           (TopInc < Bottom && Item <= TopInc);
  }

  RefPtr<IEqualityComparer<K>> FComparer;
  std::vector<TSlot> FSlots;
  Integer FCount = 0;
  Integer FGrowThreshold = 0;
};

enum TDictionaryOwnership { doOwnsValues };
using TDictionaryOwnerships = Set<TDictionaryOwnership>;

// A dictionary whose values are objects; with doOwnsValues every value that leaves it
// (Remove, replacement, Clear, freeing the dictionary) is freed.
template <class K, class V>
requires std::is_convertible_v<V, TObject*>
class TObjectDictionary : public TDictionary<K, V> {
 public:
  using TCollectionNotification = generics::TCollectionNotification;
  using enum generics::TCollectionNotification;
  explicit TObjectDictionary(TDictionaryOwnerships AOwnerships, RefPtr<IEqualityComparer<K>> AComparer = nullptr)
      : TDictionary<K, V>(std::move(AComparer)), FOwnerships(AOwnerships) {}
  // Free empties the dictionary first; this only frees the values it still owns when it
  // is deleted without Free.
  ~TObjectDictionary() override {
    if (!FOwnerships.Contains(doOwnsValues)) return;
    for (const auto& pair : *this) {
      try {
        Free(pair.Value);
      } catch (...) {
        // Nothing leaves a destructor; a value that refuses to go is left alone.
      }
    }
  }

 protected:
  void ValueNotify(const V& Value, TCollectionNotification Action) override {
    TDictionary<K, V>::ValueNotify(Value, Action);
    if (Action == cnRemoved && FOwnerships.Contains(doOwnsValues)) Free(Value);
  }

 private:
  TDictionaryOwnerships FOwnerships;
};

}  // namespace rtl
