#include "grids/memtable/mem_table_index.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <unordered_map>
#include <vector>

#include "components/tools/data/variant_helpers.h"
#include "grids/memtable/mem_table_key_btree.h"
#include "grids/memtable/mem_table_records_list.h"
#include "grids/memtable/mem_table_struct.h"
#include "platform/db/db_errors.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/variant_kinds.h"

namespace vd {

namespace {

constexpr const char16_t* kNotComparable = u"TMTIndexVd.FindKeyValueIndex: values is not comparable.";

[[noreturn]] void NotComparable() { throw rtl::Exception(kNotComparable); }

// A key with its integer read once, when it is one: a search compares it on every level.
struct TKeyProbeVd {
  explicit TKeyProbeVd(const rtl::Variant& AValue)
      : Value(AValue), Whole(rtl::VarTypeFitsInt64(AValue.VarType())), Int(Whole ? AValue.AsInt64() : 0) {}
  const rtl::Variant& Value;
  bool Whole;
  rtl::Int64 Int;
};

// The variant of an integer key of the given kind, as the record held it.
rtl::Variant IntegerKey(rtl::Int64 Value, rtl::TVarType Type) {
  switch (Type) {
    case rtl::varSmallint:
      return rtl::Variant(static_cast<short>(Value));
    case rtl::varInteger:
      return rtl::Variant(static_cast<int>(Value));
    case rtl::varShortInt:
      return rtl::Variant(static_cast<signed char>(Value));
    case rtl::varByte:
      return rtl::Variant(static_cast<unsigned char>(Value));
    case rtl::varWord:
      return rtl::Variant(static_cast<unsigned short>(Value));
    case rtl::varLongWord:
      return rtl::Variant(static_cast<unsigned int>(Value));
    default:
      return rtl::Variant(static_cast<long long>(Value));
  }
}

// The integer kinds an entry keeps as a number, by the tag that names them in the entry.
constexpr rtl::TVarType kIntKinds[] = {rtl::varSmallint, rtl::varInteger, rtl::varShortInt, rtl::varByte,
                                       rtl::varWord,     rtl::varLongWord, rtl::varInt64};

// An entry as the tree keeps it, in fourteen bytes: the key, an integer key as its number and
// any other as a variant of its own, and whom it stands for (its record or, in an index made
// apart, the record's position) in 48 bits, which user-space addresses leave the top ones
// of, with the key's kind in the low bits, which a record's alignment leaves free. The bytes
// have no alignment of their own, so a leaf of 32 entries and its head take eight cache
// lines. A million entries of integer keys then lie side by side in the tree's leaves, and a
// search reads no variant.
class TMTIndexEntryVd {
 public:
  TMTIndexEntryVd(rtl::Variant AValue, TMemoryRecordVd* ARec) {
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(ARec));
    // A platform that hands out addresses this high would need wider entries.
    if ((bits & ~kBitsMask) != 0) throw std::bad_alloc();
    SetBits(bits);
    SetKey(std::move(AValue));
  }
  TMTIndexEntryVd(rtl::Variant AValue, rtl::Integer ARecIndex) {
    SetBits(static_cast<std::uint64_t>(ARecIndex) << kTagBits);
    SetKey(std::move(AValue));
  }
  TMTIndexEntryVd(TMTIndexEntryVd&& Other) noexcept {
    std::memcpy(FKey, Other.FKey, sizeof FKey);
    std::memcpy(FBits, Other.FBits, sizeof FBits);
    Other.SetBits(Other.Bits() & ~kTagMask);
  }
  TMTIndexEntryVd& operator=(TMTIndexEntryVd&& Other) noexcept {
    if (this == &Other) return *this;
    DropOther();
    std::memcpy(FKey, Other.FKey, sizeof FKey);
    std::memcpy(FBits, Other.FBits, sizeof FBits);
    Other.SetBits(Other.Bits() & ~kTagMask);
    return *this;
  }
  // The tree's separators are copies: a key of its own, the same record bits.
  TMTIndexEntryVd(const TMTIndexEntryVd& Other) {
    std::memcpy(FBits, Other.FBits, sizeof FBits);
    SetKeyWord(Other.Whole() ? Other.KeyWord() : reinterpret_cast<std::uintptr_t>(new rtl::Variant(*Other.Other())));
  }
  TMTIndexEntryVd& operator=(const TMTIndexEntryVd&) = delete;
  ~TMTIndexEntryVd() { DropOther(); }

  void SetKey(rtl::Variant AValue) {
    const rtl::TVarType type = AValue.VarType();
    const auto* kind = std::find(std::begin(kIntKinds), std::end(kIntKinds), type);
    // The variant is made before anything changes, so a failure leaves the entry as it was.
    auto* other = kind == std::end(kIntKinds) ? new rtl::Variant(std::move(AValue)) : nullptr;
    DropOther();
    if (other != nullptr) {
      SetKeyWord(reinterpret_cast<std::uintptr_t>(other));
      SetBits((Bits() & ~kTagMask) | kOtherTag);
    } else {
      SetKeyWord(static_cast<std::uint64_t>(AValue.AsInt64()));
      SetBits((Bits() & ~kTagMask) | static_cast<std::uint64_t>(kind - std::begin(kIntKinds)));
    }
  }
  [[nodiscard]] bool Whole() const { return (Bits() & kTagMask) != kOtherTag; }
  [[nodiscard]] rtl::Int64 Int() const { return static_cast<rtl::Int64>(KeyWord()); }
  [[nodiscard]] bool IsNull() const { return !Whole() && rtl::VarIsNull(*Other()); }
  [[nodiscard]] rtl::Variant Key() const {
    return Whole() ? IntegerKey(Int(), kIntKinds[Bits() & kTagMask]) : *Other();
  }
  [[nodiscard]] TMemoryRecordVd* Rec() const {
    return reinterpret_cast<TMemoryRecordVd*>(static_cast<std::uintptr_t>(Bits() & ~kTagMask));
  }
  // Whom the entry stands for, record or position, as one number.
  [[nodiscard]] std::uintptr_t Identity() const { return static_cast<std::uintptr_t>(Bits() & ~kTagMask); }
  [[nodiscard]] rtl::Integer RecIndex() const { return static_cast<rtl::Integer>(Bits() >> kTagBits); }

 private:
  static constexpr unsigned kTagBits = 3;
  static constexpr std::uint64_t kTagMask = (1u << kTagBits) - 1;
  static constexpr std::uint64_t kOtherTag = kTagMask;
  static constexpr std::uint64_t kBitsMask = (std::uint64_t{1} << 48) - 1;
  static_assert(alignof(TMemoryRecordVd) > kTagMask, "a record's address leaves the tag bits free");
  static_assert(std::size(kIntKinds) <= kOtherTag, "every integer kind has a tag of its own");

  [[nodiscard]] std::uint64_t KeyWord() const {
    std::uint64_t word;
    std::memcpy(&word, FKey, sizeof word);
    return word;
  }
  void SetKeyWord(std::uint64_t Word) { std::memcpy(FKey, &Word, sizeof Word); }
  [[nodiscard]] std::uint64_t Bits() const {
    std::uint32_t low;
    std::uint16_t high;
    std::memcpy(&low, FBits, sizeof low);
    std::memcpy(&high, FBits + sizeof low, sizeof high);
    return low | (std::uint64_t{high} << 32);
  }
  void SetBits(std::uint64_t Value) {
    const auto low = static_cast<std::uint32_t>(Value);
    const auto high = static_cast<std::uint16_t>(Value >> 32);
    std::memcpy(FBits, &low, sizeof low);
    std::memcpy(FBits + sizeof low, &high, sizeof high);
  }
  [[nodiscard]] rtl::Variant* Other() const {
    return reinterpret_cast<rtl::Variant*>(static_cast<std::uintptr_t>(KeyWord()));
  }
  void DropOther() {
    if (!Whole()) delete Other();
    SetBits(Bits() & ~kTagMask);
  }

  // What a search reads first.
  unsigned char FKey[8] = {};
  unsigned char FBits[6] = {};
};
static_assert(sizeof(TMTIndexEntryVd) == 14 && alignof(TMTIndexEntryVd) == 1);

}  // namespace

// An entry is its bytes: a variant key it owns is owned through them wherever they go.
template <>
inline constexpr bool kKeyBTreeRelocatableVd<TMTIndexEntryVd> = true;

namespace {

int CompareInts(rtl::Int64 A, rtl::Int64 B) { return A < B ? -1 : (B < A ? 1 : 0); }

// Three-way order of keys; keys that have no order between them raise the index's error.
struct TKeyOrderVd {
  int operator()(const rtl::Variant& A, const rtl::Variant& B) const {
    if (rtl::VarTypeFitsInt64(A.VarType()) && rtl::VarTypeFitsInt64(B.VarType())) return CompareInts(A.AsInt64(), B.AsInt64());
    rtl::TVariantRelationship relation;
    try {
      relation = CompareVariantsVd(A, B);
    } catch (const rtl::Exception&) {
      NotComparable();
    }
    switch (relation) {
      case rtl::vrLessThan:
        return -1;
      case rtl::vrGreaterThan:
        return 1;
      case rtl::vrEqual:
        return 0;
      default:
        NotComparable();
    }
  }
  int operator()(const TMTIndexEntryVd& A, const TMTIndexEntryVd& B) const {
    return A.Whole() && B.Whole() ? CompareInts(A.Int(), B.Int()) : (*this)(A.Key(), B.Key());
  }
  int operator()(const TKeyProbeVd& A, const TMTIndexEntryVd& B) const {
    return A.Whole && B.Whole() ? CompareInts(A.Int, B.Int()) : (*this)(A.Value, B.Key());
  }
};

}  // namespace

// A unique index's integer keys by value, beside the tree: an exact look-up reads one slot,
// the record and its entry's leaf, where the tree's walk down misses the cache on its lower
// levels at a million entries. Open addressing with linear probing, at most 85 % full,
// eight bytes a slot: the record in the low 48 bits, which user-space addresses leave the
// top ones of, then a tag of the key and the slot's distance from the key's home. The key
// is the record's entry's (Owner tells it), not the record's values, which may change
// before the index hears of it. A probe reads a record only when the tag matches, and the
// distances end a probe for a key that is not there (keys farther from home come first in a
// run) and close up after a removal, so the slots passed on the way cost no cache miss of
// their own and so full a table stays short to search; the record a hit reads is the one
// the look-up needs anyway.
//
// Keys that differ only in their low bits keep their order in one run of neighbouring
// slots, and the runs are spread by the rest of the key: keys that come in order (an
// ascending fill, an auto-increment) then read and write the same few cache lines, instead
// of one line at random for each key, while keys of any other pattern spread as well. The
// number of runs is any number, not a power of two, so the table grows in steps of half
// its size, and a million keys take fewer slots than a doubling table may give them.
template <class TOwner>
class TIntKeyHashVd {
 public:
  using TNode = TMemoryRecordVd;
  explicit TIntKeyHashVd(const TOwner* AOwner) : FOwner(AOwner) {}
  TNode* Find(rtl::Int64 Key) const {
    if (FSlots.empty()) return nullptr;
    const std::uint64_t tag = TagOf(Key);
    std::size_t at = Home(Key);
    for (std::size_t distance = 0;; ++distance, at = Next(at)) {
      const std::uint64_t slot = FSlots[at];
      if (slot == 0 || Nearer(slot, at, distance)) return nullptr;
      if ((slot & kTagMask) == tag && KeyOf(NodeOf(slot)) == Key) return NodeOf(slot);
    }
  }
  // Asks for the line of Key's home slot, so that a look-up to come overlaps its wait
  // with the reads before it.
  void Prefetch(rtl::Int64 Key) const {
    if (!FSlots.empty()) __builtin_prefetch(FSlots.data() + Home(Key));
  }
  // Asks for the lines from the home slot At on, which a change of the key that lives there
  // reads: the search for it, the run closed up behind it, a neighbouring key put back.
  void PrefetchFrom(std::size_t At) const {
    if (At >= FSlots.size()) return;
    __builtin_prefetch(FSlots.data() + At);
    __builtin_prefetch(FSlots.data() + std::min(At + kSlotsPerLine, FSlots.size() - 1));
  }
  // Key's slot points at Node, whether Key was there or not.
  void Put(TNode* Node) {
    if (kFullOf * (FCount + 1) > kFullBy * FSlots.size()) Grow(Node);
    const rtl::Int64 key = KeyOf(Node);
    const std::uint64_t tag = TagOf(key);
    std::size_t at = Home(key);
    FOwner->NoteHome(Node, at);
    std::size_t distance = 0;
    for (; FSlots[at] != 0 && !Nearer(FSlots[at], at, distance); ++distance, at = Next(at)) {
      if ((FSlots[at] & kTagMask) != tag || KeyOf(NodeOf(FSlots[at])) != key) continue;
      if (NodeOf(FSlots[at]) != Node) FHeldTwice = true;
      FSlots[at] = SlotOf(Node, tag, distance);
      return;
    }
    const std::uint64_t slot = SlotOf(Node, tag, distance);
    ++FCount;
    Place(slot, at, distance);
  }
  // Node's key, OldKey in its slot, becomes NewKey near that slot when no node holds NewKey
  // and NewKey's search would pass every slot from its home to this one: in the same slot
  // when every key after it whose search passes it still does, or one to a few slots on,
  // past the keys right after it whose homes come before NewKey's, which move one step back
  // towards their homes. NewKey's home may lie one step past the slot, as it does for a key
  // at its home changed to the next. A key changed to a neighbour (neighbouring keys have
  // neighbouring homes) then moves a few slots at most, where taking it out closes up the
  // run behind it and putting it back shifts the run again, over lines past those the
  // searches read; a fuller hash has the longer runs. False, and nothing changed, when it
  // cannot.
  bool Rekey(TNode* Node, rtl::Int64 OldKey, rtl::Int64 NewKey) {
    if (FSlots.empty() || Find(NewKey) != nullptr) return false;
    std::size_t at = Home(OldKey);
    std::size_t distance = 0;
    for (; NodeOf(FSlots[at]) != Node; ++distance, at = Next(at))
      if (FSlots[at] == 0) return false;
    const std::size_t home = Home(NewKey);
    // The steps from NewKey's home to the slot: -1 when the home is the next slot.
    std::ptrdiff_t away = -1;
    if (home != Next(at)) {
      const std::size_t steps = Distance(home, at);
      // Any other home past the slot is as far as the table is long; one more than a line
      // before the old home is not worth the look.
      if (steps > distance + kSlotsPerLine) return false;
      for (std::size_t on = home, step = 0; on != at; on = Next(on), ++step)
        if (FSlots[on] == 0 || AwayOf(FSlots[on], on) < step) return false;
      away = static_cast<std::ptrdiff_t>(steps);
    }
    // A key Step slots after this one and NextAway from its home has its home before
    // NewKey's when NextAway - Step > Away: NewKey goes past it. Runs keep keys in the order
    // of their homes, so those keys come first.
    std::size_t passed = 0;
    for (std::size_t next = Next(at), step = 1; FSlots[next] != 0; next = Next(next), ++step) {
      const std::size_t nextAway = AwayOf(FSlots[next], next);
      // Its home lies after the slot, as do those of the keys after it.
      if (nextAway < step) break;
      if (static_cast<std::ptrdiff_t>(nextAway - step) <= away) continue;
      if (passed + 1 != step || passed == kSlotsPerLine) return false;
      ++passed;
    }
    const std::ptrdiff_t newAway = away + static_cast<std::ptrdiff_t>(passed);
    if (newAway < 0) return false;
    const std::uint64_t slot = SlotOf(Node, TagOf(NewKey), static_cast<std::size_t>(newAway));
    std::size_t to = at;
    for (std::size_t i = 0; i < passed; ++i) {
      const std::size_t next = Next(to);
      FSlots[to] = WithAway(FSlots[next], AwayOf(FSlots[next], next) - 1);
      to = next;
    }
    FOwner->NoteHome(Node, home);
    FSlots[to] = slot;
    return true;
  }
  // Whether a key was put for a second node since the hash was cleared: a unique index
  // holds a key twice only after a refresh, which is not checked.
  [[nodiscard]] bool HeldTwice() const { return FHeldTwice; }
  // Node's key leaves, when its slot points at Node; the keys after it in its run move one
  // step back towards their homes.
  void Remove(const TNode* Node) {
    if (FSlots.empty()) return;
    std::size_t at = Home(KeyOf(Node));
    for (; NodeOf(FSlots[at]) != Node; at = Next(at))
      if (FSlots[at] == 0) return;
    --FCount;
    for (std::size_t next = Next(at); FSlots[next] != 0; next = Next(next)) {
      const std::size_t away = AwayOf(FSlots[next], next);
      if (away == 0) break;
      FSlots[at] = WithAway(FSlots[next], away - 1);
      at = next;
    }
    FSlots[at] = 0;
  }
  void Clear() {
    FSlots.clear();
    FSlots.shrink_to_fit();
    FCount = 0;
    FRuns = 0;
    FHeldTwice = false;
  }
  void Reserve(std::size_t Count) {
    std::size_t runs = kMinRuns;
    while (kFullOf * Count > kFullBy * (runs << kRunBits)) runs = NextRuns(runs);
    if (runs << kRunBits > FSlots.size()) Rehash(runs);
  }

 private:
  // A run of neighbouring keys: 64 slots, eight cache lines.
  static constexpr unsigned kRunBits = 6;
  static constexpr std::size_t kSlotsPerLine = 64 / sizeof(std::uint64_t);
  static constexpr std::size_t kMinRuns = 2;
  // The most of its slots the hash fills before it grows: kFullBy / kFullOf. A fuller hash
  // has longer runs, which a key's change moves and reads: nine tenths left a million keys
  // in a hash 86 % full, where a post took a tenth longer than at this bound's 57 %, to
  // save under five bytes a record.
  static constexpr std::size_t kFullBy = 17;
  static constexpr std::size_t kFullOf = 20;
  // A slot's bits: the node, the tag, the distance from home (the largest value meaning
  // that far or farther, read from the node's key then).
  static constexpr unsigned kNodeBits = 48;
  static constexpr unsigned kTagBits = 8;
  static constexpr std::uint64_t kNodeMask = (std::uint64_t{1} << kNodeBits) - 1;
  static constexpr std::uint64_t kTagMask = ((std::uint64_t{1} << kTagBits) - 1) << kNodeBits;
  static constexpr unsigned kAwayShift = kNodeBits + kTagBits;
  static constexpr std::size_t kFarAway = (std::size_t{1} << (64 - kAwayShift)) - 1;

  [[nodiscard]] rtl::Int64 KeyOf(const TNode* Node) const { return FOwner->HashedKey(Node); }
  static TNode* NodeOf(std::uint64_t Slot) {
    return reinterpret_cast<TNode*>(static_cast<std::uintptr_t>(Slot & kNodeMask));
  }
  static std::uint64_t TagOf(rtl::Int64 Key) {
    return ((static_cast<std::uint64_t>(Key) * 0xD6E8FEB86659FD93ULL) >> (64 - kTagBits)) << kNodeBits;
  }
  static std::uint64_t SlotOf(TNode* Node, std::uint64_t Tag, std::size_t Away) {
    const auto bits = static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(Node));
    // A platform that hands out addresses this high would need wider slots.
    if ((bits & ~kNodeMask) != 0) throw std::bad_alloc();
    return WithAway(bits | Tag, Away);
  }
  static std::uint64_t WithAway(std::uint64_t Slot, std::size_t Away) {
    return (Slot & (kNodeMask | kTagMask)) | (std::uint64_t{std::min(Away, kFarAway)} << kAwayShift);
  }
  // The steps Slot, lying at At, is from its home.
  [[nodiscard]] std::size_t AwayOf(std::uint64_t Slot, std::size_t At) const {
    const auto away = static_cast<std::size_t>(Slot >> kAwayShift);
    return away < kFarAway ? away : Distance(Home(KeyOf(NodeOf(Slot))), At);
  }
  // Whether the key in Slot, lying at At, is nearer its home than Distance: a run keeps
  // the keys farther from home before the nearer ones (a key passes a nearer one when it is
  // put), so a key Distance steps from its home lies before such a slot or nowhere. Only a
  // slot that far or farther reads its key.
  [[nodiscard]] bool Nearer(std::uint64_t Slot, std::size_t At, std::size_t Distance) const {
    const auto away = static_cast<std::size_t>(Slot >> kAwayShift);
    if (away < kFarAway || Distance <= kFarAway) return away < Distance;
    return AwayOf(Slot, At) < Distance;
  }
  // Slot, Distance steps from its home, into the run at At: a key nearer its home gives
  // its place up and moves on.
  void Place(std::uint64_t Slot, std::size_t At, std::size_t Distance) {
    for (;; At = Next(At), ++Distance) {
      const std::uint64_t held = FSlots[At];
      if (held == 0) {
        FSlots[At] = WithAway(Slot, Distance);
        return;
      }
      const std::size_t away = AwayOf(held, At);
      if (away < Distance) {
        FSlots[At] = WithAway(Slot, Distance);
        Slot = held;
        Distance = away;
      }
    }
  }
  static std::size_t NextRuns(std::size_t Runs) { return Runs + Runs / 2; }
  const TOwner* FOwner;
  [[nodiscard]] std::size_t Home(rtl::Int64 Key) const {
    const auto key = static_cast<std::uint64_t>(Key);
    // The mixed top 32 bits scaled to the number of runs: any count, no division.
    const std::uint64_t mixed = ((key >> kRunBits) * 0x9E3779B97F4A7C15ULL) >> 32;
    const std::uint64_t run = (mixed * FRuns) >> 32;
    return static_cast<std::size_t>((run << kRunBits) | (key & ((std::uint64_t{1} << kRunBits) - 1)));
  }
  [[nodiscard]] std::size_t Next(std::size_t At) const { return At + 1 == FSlots.size() ? 0 : At + 1; }
  // The steps from From forward to To, around the end.
  [[nodiscard]] std::size_t Distance(std::size_t From, std::size_t To) const {
    return To >= From ? To - From : To + FSlots.size() - From;
  }
  // Grows before Node is put. The keys come from the owner's own list of them where it
  // has one (Owner::ForEachHashed) rather than from the slots: a slot's key is read through
  // its record and the record's entry, two misses of the cache for each key, at every
  // step of a fill's growth, where the owner's list gives them in order from a few blocks.
  void Grow(const TNode* Node) {
    const std::size_t runs = FSlots.empty() ? kMinRuns : NextRuns(FRuns);
    if (FCount == 0 || FHeldTwice)
      Rehash(runs);
    else
      RehashFromOwner(runs, Node);
  }
  // Places every key the owner lists but Excluding's, or, when those are not the keys the
  // slots held (the owner lists more or fewer of them), the slots' own.
  void RehashFromOwner(std::size_t Runs, const TNode* Excluding) {
    std::vector<std::uint64_t> old(Runs << kRunBits, 0);
    old.swap(FSlots);
    const std::size_t oldRuns = FRuns;
    FRuns = Runs;
    std::size_t placed = 0;
    const bool listed = FOwner->ForEachHashed([&](TNode* Node, rtl::Int64 Key) {
      if (Node == Excluding || placed == FCount) return placed != FCount;
      const std::size_t home = Home(Key);
      FOwner->NoteHome(Node, home);
      Place(SlotOf(Node, TagOf(Key), 0), home, 0);
      ++placed;
      return true;
    });
    if (listed && placed == FCount) return;
    FSlots.swap(old);
    FRuns = oldRuns;
    // Every key the slots held is placed again, and its hint noted anew.
    Rehash(Runs);
  }
  void Rehash(std::size_t Runs) {
    std::vector<std::uint64_t> old(Runs << kRunBits, 0);
    old.swap(FSlots);
    FRuns = Runs;
    for (std::uint64_t slot : old) {
      if (slot == 0) continue;
      const std::size_t home = Home(KeyOf(NodeOf(slot)));
      FOwner->NoteHome(NodeOf(slot), home);
      Place(slot, home, 0);
    }
  }

  std::vector<std::uint64_t> FSlots;
  std::size_t FCount = 0;
  std::size_t FRuns = 0;
  bool FHeldTwice = false;
};

// The entries ascending by key (equal keys in the order they came). Each record keeps its
// entry's leaf in its slot for this index; a slot counts only while the tree holds the leaf
// it names and the record's entry is in it, so clearing voids every slot at once without
// touching records that may be gone already, and an index that takes the slot of one freed
// finds none of its records.
class TMTIndexVd::TEntries {
  // Sixty-four entries a leaf: its head and marks are paid once for twice the entries of
  // the tree's usual leaf, and a search asks for all of its lines at once.
  static constexpr std::size_t kLeafEntries = 128;

 public:
  // Tells a record which leaf its entry came to; an index made apart keeps positions.
  struct TPlaceRecord {
    const TEntries* Owner;
    void operator()(const TMTIndexEntryVd& Entry, const void* Leaf) const {
      if (!Owner->Apart) Owner->SetNode(Entry.Rec(), Leaf);
    }
    [[nodiscard]] std::uint8_t Mark(const TMTIndexEntryVd& Entry) const { return MarkOf(Entry.Identity()); }
  };
  using TTree = TKeyBTreeVd<TMTIndexEntryVd, TKeyOrderVd, TPlaceRecord, kLeafEntries>;
  using TPlace = TTree::TPlace;

  TEntries() = default;
  TEntries(const TEntries&) = delete;
  TEntries& operator=(const TEntries&) = delete;

  // The record's entry, found through the leaf the record keeps, or nothing.
  TPlace PlaceOf(const TMemoryRecordVd* Rec) const {
    const void* leaf = Rec->IndexNode(Slot);
    return leaf != nullptr && Tree.Holds(leaf) ? FindIn(static_cast<TTree::TLeaf*>(const_cast<void*>(leaf)), Rec)
                                                : TPlace();
  }
  // The key a hashed record's entry holds: the record is in the tree, its leaf known.
  [[nodiscard]] rtl::Int64 HashedKey(const TMemoryRecordVd* Rec) const {
    return FindIn(static_cast<TTree::TLeaf*>(Rec->IndexNode(Slot)), Rec).Value().Int();
  }
  void SetNode(TMemoryRecordVd* Rec, const void* Leaf) const { Rec->SetIndexNode(Slot, const_cast<void*>(Leaf)); }
  // Calls Each(record, key) for every entry with an integer key, in key order, until it
  // answers false; false when it did. The records a few entries ahead are asked for from
  // memory, as Each writes to them.
  template <class F>
  bool ForEachHashed(F&& Each) const {
    constexpr int kAhead = 8;
    TTree::TIterator ahead = Tree.begin();
    for (int i = 0; i < kAhead && ahead != Tree.end(); ++i) ++ahead;
    for (const TMTIndexEntryVd& entry : Tree) {
      if (ahead != Tree.end()) {
        __builtin_prefetch(ahead->Rec(), 1);
        ++ahead;
      }
      if (entry.Whole() && !Each(entry.Rec(), entry.Int())) return false;
    }
    return true;
  }
  // The hash put Rec's key at or after Home: the index of the records' first slot keeps it
  // as the record's hint (TMemoryRecordVd::IndexHint).
  void NoteHome(TMemoryRecordVd* Rec, std::size_t Home) const {
    if (Slot == 0)
      Rec->SetIndexHint(static_cast<std::uint32_t>(std::min<std::size_t>(Home + 1, TMemoryRecordVd::kIndexHintEnd)));
  }
  // Whether Rec's hint names where its key is hashed, as far as the record tells.
  [[nodiscard]] bool Hinted(const TMemoryRecordVd* Rec) const { return Hashing && Slot == 0 && Rec->IndexHint() != 0; }
  // Asks for the hash slots of Rec's key where its hint says they lie: nothing is read but
  // the record.
  void PrefetchHinted(const TMemoryRecordVd* Rec) const {
    if (Hinted(Rec)) Keys.PrefetchFrom(Rec->IndexHint() - 1);
  }
  void Add(rtl::Variant Key, TMemoryRecordVd* Rec) {
    // The record's slot is made before the tree changes, so that placing its entry, or
    // moving it to another leaf later, cannot fail for want of it.
    SetNode(Rec, &kUnplaced);
    const TPlace place = Insert(TMTIndexEntryVd(std::move(Key), Rec));
    static_cast<void>(place);
  }
  TPlace Insert(TMTIndexEntryVd Entry) {
    TMemoryRecordVd* rec = Apart ? nullptr : Entry.Rec();
    TPlace place;
    Tree.Insert(std::move(Entry), &place);
    if (rec == nullptr) return place;
    SetNode(rec, place.Leaf);
    try {
      Hash(rec, place.Value());
    } catch (...) {
      Tree.Erase(PlaceOf(rec));
      SetNode(rec, nullptr);
      throw;
    }
    return place;
  }
  void Remove(TPlace Place) {
    TMemoryRecordVd* rec = Place.Value().Rec();
    Erase(Place);
    SetNode(rec, nullptr);
  }
  void Erase(TPlace Place) {
    const TMTIndexEntryVd& entry = Place.Value();
    Unhash(entry.Rec(), entry);
    Items.erase(entry.Identity());
    Tree.Erase(Place);
  }
  void Clear() {
    Items.clear();
    Tree.Clear();
    StopHashing();
  }
  // Integer keys go into the hash from now on, beginning with those the tree holds.
  void StartHashing() {
    StopHashing();
    if (Apart) return;
    Hashing = true;
    Keys.Reserve(static_cast<std::size_t>(Tree.Count()));
    for (const TMTIndexEntryVd& entry : Tree) Hash(entry.Rec(), entry);
  }
  void StopHashing() {
    Hashing = false;
    Keys.Clear();
    Others = 0;
  }
  // Asks for the slot Hashed will read first for Key, when it will read one.
  void PrefetchHashed(const rtl::Variant& Key) const {
    if (Hashing && rtl::VarTypeFitsInt64(Key.VarType())) Keys.Prefetch(Key.AsInt64());
  }
  // Whether the hash answers for Probe: Found holds the record of the entry equal to it, or
  // nullptr when none is. Only integer probes, and a miss only while every key that is not
  // an integer is Null (a float key may equal an integer probe).
  bool Hashed(const TKeyProbeVd& Probe, TMemoryRecordVd*& Found) const {
    if (!Hashing || !Probe.Whole) return false;
    Found = Keys.Find(Probe.Int);
    return Found != nullptr || Others == 0;
  }
  // The item handed out for an entry, made when first asked for; its position is brought
  // up to date each time.
  TIndexItemVd* ItemOf(TPlace Place, bool FollowsList) {
    const TMTIndexEntryVd& entry = Place.Value();
    const rtl::Integer recIndex = FollowsList ? entry.Rec()->Index() : entry.RecIndex();
    std::unique_ptr<TIndexItemVd>& item = Items[entry.Identity()];
    if (!item) item = std::make_unique<TIndexItemVd>(entry.Key(), recIndex);
    item->RecIndex = recIndex;
    return item.get();
  }
  // Whether an entry with Probe's key would be inserted at Place, its entry left out: after
  // every entry before it that is not greater, before every entry after it that is greater
  // (equal keys keep the order they came in). An entry first or last in its leaf keeps its
  // place only towards the inside of the leaf, whose bounds its neighbours do not show.
  bool KeepsPlace(TPlace Place, const TKeyProbeVd& Probe) const {
    const TKeyOrderVd order;
    const int change = order(Probe, Place.Value());
    if (change < 0 && TTree::IsFirstInLeaf(Place)) return false;
    if (change > 0 && TTree::IsLastInLeaf(Place)) return false;
    if (NearKeysFree(Place, Probe)) return true;
    if (const TPlace prev = TTree::Prev(Place); prev && order(Probe, prev.Value()) < 0) return false;
    const TPlace next = TTree::Next(Place);
    return !next || order(Probe, next.Value()) < 0;
  }
  // An integer key changed to one a few steps away keeps its place when no other entry
  // holds a key from the old one to the new one, which the hash tells from the slots of
  // those keys alone (neighbouring keys share a run of slots). Only while every key is an
  // integer or Null (Null sorts first) and no key is held twice; false when the hash
  // cannot tell.
  bool NearKeysFree(TPlace Place, const TKeyProbeVd& Probe) const {
    constexpr std::uint64_t kNear = 8;
    const TMTIndexEntryVd& entry = Place.Value();
    if (!Hashing || Others != 0 || Keys.HeldTwice() || !Probe.Whole || !entry.Whole()) return false;
    const rtl::Int64 from = std::min(entry.Int(), Probe.Int);
    const rtl::Int64 to = std::max(entry.Int(), Probe.Int);
    if (static_cast<std::uint64_t>(to) - static_cast<std::uint64_t>(from) > kNear) return false;
    for (rtl::Int64 key = from;; ++key) {
      // The entry's own key is held by its record alone, as no key is held twice.
      if (key != entry.Int())
        if (const TMemoryRecordVd* held = Keys.Find(key); held != nullptr && held != entry.Rec()) return false;
      if (key == to) return true;
    }
  }
  // A key that sorts where the stored one does replaces it in place.
  void SetKey(TPlace Place, rtl::Variant Key) {
    TMTIndexEntryVd& entry = TTree::Mutable(Place);
    // An integer key keeps its slot in the hash when it can (TIntKeyHashVd::Rekey); an
    // integer key takes no allocation, so nothing below fails once it has.
    const TKeyProbeVd probe(Key);
    const bool rekeyed = Hashing && entry.Whole() && probe.Whole && Keys.Rekey(entry.Rec(), entry.Int(), probe.Int);
    if (!rekeyed) Unhash(entry.Rec(), entry);
    entry.SetKey(std::move(Key));
    if (!rekeyed) Hash(entry.Rec(), entry);
    if (const auto it = Items.find(entry.Identity()); it != Items.end()) it->second->Value = entry.Key();
  }

  void Hash(TMemoryRecordVd* Rec, const TMTIndexEntryVd& Entry) {
    if (!Hashing) return;
    if (Entry.Whole())
      Keys.Put(Rec);
    else if (!Entry.IsNull())
      ++Others;
  }
  void Unhash(TMemoryRecordVd* Rec, const TMTIndexEntryVd& Entry) {
    if (!Hashing) return;
    if (Entry.Whole())
      Keys.Remove(Rec);
    else if (!Entry.IsNull())
      --Others;
  }

  // Whether entries stand for positions (an index made apart) rather than records.
  bool Apart = false;
  TTree Tree{TKeyOrderVd(), TPlaceRecord{this}};
  // A unique index with complete entries keeps its integer keys hashed; Others counts its
  // keys that are neither integers nor Null.
  bool Hashing = false;
  TIntKeyHashVd<TEntries> Keys{this};
  std::size_t Others = 0;
  // The index's place in its records' slots, unique among the indexes of its collection.
  std::size_t Slot = 0;
  // The entries handed out by Item, by whom they stand for, valid until their entry leaves:
  // most indexes are only searched, so an entry keeps no item of its own.
  std::unordered_map<std::uintptr_t, std::unique_ptr<TIndexItemVd>> Items;

 private:
  // What a record's slot holds between being made and its entry placed: no leaf.
  static constexpr char kUnplaced = 0;
  static std::uint8_t MarkOf(std::uintptr_t Identity) {
    return static_cast<std::uint8_t>((static_cast<std::uint64_t>(Identity >> 3) * 0x9E3779B97F4A7C15ULL) >> 56);
  }
  static TPlace FindIn(TTree::TLeaf* Leaf, const TMemoryRecordVd* Rec) {
    return TTree::FindInLeaf(Leaf, MarkOf(reinterpret_cast<std::uintptr_t>(Rec)),
                             [Rec](const TMTIndexEntryVd& Entry) { return Entry.Rec() == Rec; });
  }
};

TMTIndexVd::TMTIndexVd(rtl::TCollection* Collection)
    : rtl::TCollectionItem(Collection), FEntries(std::make_unique<TEntries>()) {}

TMTIndexVd::~TMTIndexVd() = default;

TMTIndexVd* TMTIndexVd::CreateApart(TRecordsListVd* ARecordsList) {
  TMTIndexVd* index = rtl::Create<TMTIndexVd>(nullptr);
  index->FRecordsList = ARecordsList;
  return index;
}

void TMTIndexVd::Destroy() {
  ClearIndex();
  rtl::TCollectionItem::Destroy();
}

void TMTIndexVd::SetActive(bool Value) {
  if (FActive == Value) return;
  FActive = Value;
  if (FActive)
    RebuildIndex();
  else
    ClearIndex();
}

void TMTIndexVd::SetFields(const rtl::String& Value) {
  if (FFields == Value) return;
  FFields = Value;
  FKeyFieldsKnown = false;
  RebuildIndex();
}

void TMTIndexVd::SetPrimary(bool Value) {
  if (FPrimary == Value) return;
  FPrimary = Value;
  RebuildIndex();
}

void TMTIndexVd::SetUnical(bool Value) {
  if (FUnical == Value) return;
  FUnical = Value;
  RebuildIndex();
}

TRecordsListVd* TMTIndexVd::RecordsList() const {
  if (FRecordsList != nullptr) return FRecordsList;
  auto* indexes = dynamic_cast<TMTIndexesVd*>(Collection());
  return indexes != nullptr ? indexes->RecList() : nullptr;
}

rtl::Integer TMTIndexVd::Count() const { return FEntries->Tree.Count(); }

TIndexItemVd* TMTIndexVd::Item(rtl::Integer Index) const {
  return FEntries->ItemOf(FEntries->Tree.PlaceAt(Index), FollowsList());
}

rtl::Variant TMTIndexVd::KeyValue(rtl::Integer Index) const { return FEntries->Tree.At(Index).Key(); }

void TMTIndexVd::ClearIndex() {
  FComplete = false;
  FEntries->Clear();
}

const std::vector<rtl::Integer>& TMTIndexVd::KeyFields() {
  if (FKeyFieldsKnown) return FKeyFields;
  TMTDataStructVd* structure = RecordsList() != nullptr ? RecordsList()->DataStruct() : nullptr;
  if (structure == nullptr) db::DatabaseErrorFmt(db::SFieldNotFound, {FFields});
  std::vector<rtl::Integer> fields;
  if (FFields.find(u';') != rtl::String::npos) {
    std::vector<TMTDataFieldVd*> list;
    structure->GetFieldList(&list, FFields);
    for (TMTDataFieldVd* field : list) fields.push_back(field->Index());
  } else {
    const rtl::Integer index = structure->FieldIndex(FFields);
    if (index == -1) db::DatabaseErrorFmt(db::SFieldNotFound, {FFields});
    fields.push_back(index);
  }
  FKeyFields = std::move(fields);
  FKeyFieldsKnown = true;
  return FKeyFields;
}

// The record's key as its values give it: the value itself for one field, an array from 0
// for a ";" list.
rtl::Variant TMTIndexVd::KeyOf(const TMemoryRecordVd* Rec, TDataValueVersionVd DataValueVersion) {
  const std::vector<rtl::Integer>& fields = KeyFields();
  if (FFields.find(u';') == rtl::String::npos) return Rec->GetDataValue(fields[0], DataValueVersion);
  const auto count = static_cast<rtl::Integer>(fields.size());
  rtl::Variant key = rtl::VarArrayCreate({0, count - 1}, rtl::varVariant);
  for (rtl::Integer i = 0; i < count; ++i)
    key.SetElement(i, Rec->GetDataValue(fields[static_cast<std::size_t>(i)], DataValueVersion));
  return key;
}

bool TMTIndexVd::CountsAsDuplicate(const rtl::Variant& Key) const {
  return rtl::VarIsArray(Key) || !rtl::VarIsNull(Key);
}

void TMTIndexVd::KeyViolation(const rtl::Variant& Key) const {
  db::DatabaseError(u"Unique key violation \r\n FieldNames: " + FFields + u"\r\n" + u" Value: \"" +
                    VariantToTextVd(Key) + u"\"");
}

void TMTIndexVd::RebuildIndex() {
  ClearIndex();
  if (!Maintained()) return;
  TRecordsListVd* list = RecordsList();
  if (list == nullptr) return;
  FKeyFieldsKnown = false;
  FEntries->Slot = SlotInCollection();
  FEntries->Apart = !FollowsList();
  // Records flagged deleted in cached mode stay in the list but not in the index, as a
  // flag takes them out of it.
  std::vector<TMTIndexEntryVd> entries;
  entries.reserve(static_cast<std::size_t>(list->Count()));
  for (rtl::Integer i = 0; i < list->Count(); ++i) {
    TMemoryRecordVd* rec = list->Rec(i);
    if (rec == nullptr || rec->UpdateStatus() == usDeleted) continue;
    if (FollowsList())
      entries.emplace_back(KeyOf(rec, dvvValueVd), rec);
    else
      entries.emplace_back(KeyOf(rec, dvvValueVd), i);
  }
  // The tree tells each record its leaf as it builds.
  FEntries->Tree.Build(std::move(entries));
  if (IsUnique()) CheckUnical();
  FComplete = true;
  if (IsUnique()) FEntries->StartHashing();
}

void TMTIndexVd::CheckUnical() {
  auto it = FEntries->Tree.begin();
  if (it == FEntries->Tree.end()) return;
  const TMTIndexEntryVd* previous = &*it;
  const TKeyOrderVd order;
  for (++it; it != FEntries->Tree.end(); ++it) {
    if (previous->IsNull() || order(*previous, *it) != 0)
      previous = &*it;
    else
      KeyViolation(it->Key());
  }
}

bool TMTIndexVd::FindKeyValueIndex(const rtl::Variant& Value, rtl::Integer& Index) const {
  return FEntries->Tree.Find(TKeyProbeVd(Value), &Index);
}

void TMTIndexVd::PrefetchEntry(const TMemoryRecordVd* Rec) const {
  if (Maintained() && FollowsList()) TEntries::TTree::PrefetchLeaf(Rec->IndexNode(FEntries->Slot));
}

void TMTIndexVd::PrefetchHashedSlot(const TMemoryRecordVd* Rec) const { FEntries->PrefetchHinted(Rec); }

void TMTIndexVd::PrefetchHashedKey(const TMemoryRecordVd* Rec) const {
  if (!FEntries->Hashing || FEntries->Hinted(Rec) || !FKeyFieldsKnown || FKeyFields.size() != 1) return;
  const auto field = static_cast<std::size_t>(FKeyFields[0]);
  const TRecValuesViewVd values = Rec->Data();
  if (field >= values.size()) return;
  const TMTValueViewVd value = values.View(field);
  if (value.Place() == TMTValueViewVd::vpFixed && rtl::VarTypeFitsInt64(value.VarType()))
    FEntries->Keys.Prefetch(value.AsInt64());
}

bool TMTIndexVd::KeysHashed() const { return FEntries->Hashing; }

bool TMTIndexVd::HoldsKey(const rtl::Variant& Value) const {
  const TKeyProbeVd probe(Value);
  TMemoryRecordVd* rec = nullptr;
  if (FEntries->Hashed(probe, rec)) return rec != nullptr;
  return FEntries->Tree.Find(probe, nullptr);
}

bool TMTIndexVd::FindRecordIndexByKey(const rtl::Variant& Value, rtl::Integer& Index) const {
  const TKeyProbeVd probe(Value);
  // A hit is the record itself; a miss still walks the tree, which tells where the key
  // would go.
  TMemoryRecordVd* rec = nullptr;
  if (FEntries->Hashed(probe, rec) && rec != nullptr) {
    Index = rec->Index();
    return true;
  }
  TEntries::TPlace place;
  if (!FEntries->Tree.Find(probe, &Index, &place)) return false;
  const TMTIndexEntryVd& entry = place.Value();
  Index = FollowsList() ? entry.Rec()->Index() : entry.RecIndex();
  return true;
}

void TMTIndexVd::FillMatchedKeyList(const rtl::Variant& Value, std::vector<TIndexItemVd*>& List) const {
  rtl::Integer found = 0;
  if (!FindKeyValueIndex(Value, found)) return;
  // The equal entries around the one found: those before it walking down, then it and
  // those after it walking up.
  const rtl::Integer first = FEntries->Tree.LowerBound(TKeyProbeVd(Value));
  const rtl::Integer last = FEntries->Tree.UpperBound(TKeyProbeVd(Value));
  for (rtl::Integer i = found - 1; i >= first; --i) List.push_back(Item(i));
  for (rtl::Integer i = found; i < last; ++i) List.push_back(Item(i));
}

void TMTIndexVd::FillMatchedRecsList(const rtl::Variant& Value, std::vector<TMemoryRecordVd*>& List) const {
  rtl::Integer found = 0;
  if (!FindKeyValueIndex(Value, found)) return;
  // In the order of FillMatchedKeyList.
  const auto recOf = [this](rtl::Integer At) {
    const TMTIndexEntryVd& entry = FEntries->Tree.At(At);
    return FollowsList() ? entry.Rec() : RecordsList()->Rec(entry.RecIndex());
  };
  const rtl::Integer first = FEntries->Tree.LowerBound(TKeyProbeVd(Value));
  const rtl::Integer last = FEntries->Tree.UpperBound(TKeyProbeVd(Value));
  for (rtl::Integer i = found - 1; i >= first; --i) List.push_back(recOf(i));
  for (rtl::Integer i = found; i < last; ++i) List.push_back(recOf(i));
}

// The smallest slot no other index of the collection holds; an index that leaves frees its
// slot, and the stamps keep what it left in the records from counting for the next one.
std::size_t TMTIndexVd::SlotInCollection() const {
  rtl::TCollection* collection = Collection();
  if (collection == nullptr) return 0;
  for (std::size_t slot = 0;; ++slot) {
    bool taken = false;
    for (rtl::Integer i = 0; i < collection->Count() && !taken; ++i) {
      auto* other = static_cast<TMTIndexVd*>(collection->Items(i));
      taken = other != this && other->FEntries->Slot == slot;
    }
    if (!taken) return slot;
  }
}

void TMTIndexVd::NotifyRecordChange(TMemoryRecordVd* Rec, rtl::Integer, rtl::Integer Kind) {
  if (!Maintained()) return;
  if (Kind == kMTKindDataChanged) {
    TRecordsListVd* list = RecordsList();
    if (FComplete && FollowsList() && list != nullptr && list->Reordered())
      ListReordered();
    else
      RebuildIndex();
    return;
  }
  if (Rec == nullptr) return;
  try {
    FollowRecord(Rec, Kind);
  } catch (...) {
    // A refused key has changed nothing, so the hash keeps answering; whatever a failure
    // while following a change left, the next reorder reads the keys afresh.
    if (Kind != kMTKindBeforeAttach && Kind != kMTKindBeforeChange) {
      FComplete = false;
      FEntries->StopHashing();
    }
    throw;
  }
}

void TMTIndexVd::FollowRecord(TMemoryRecordVd* Rec, rtl::Integer Kind) {
  switch (Kind) {
    case kMTKindBeforeAttach: {
      // Searched in every index, so a key that has no order among the others is refused
      // before anything is stored.
      const rtl::Variant key = KeyOf(Rec, dvvValueVd);
      if (HoldsKey(key) && IsUnique() && CountsAsDuplicate(key)) KeyViolation(key);
      break;
    }
    case kMTKindAttached:
      if (!FEntries->PlaceOf(Rec)) FEntries->Add(KeyOf(Rec, dvvValueVd), Rec);
      break;
    case kMTKindBeforeChange: {
      FOldValue = KeyOf(Rec, dvvCurValueVd);
      const rtl::Variant key = KeyOf(Rec, dvvValueVd);
      // The record's entry and the new key's slot, which are both read below, are waited
      // for together.
      FEntries->PrefetchHashed(key);
      // A record without an entry (flagged deleted, now reverted) comes back with its key,
      // which another record may have taken meanwhile.
      const bool entering = !FEntries->PlaceOf(Rec) && Rec->Attached();
      if (!entering && TKeyOrderVd()(key, FOldValue) == 0) break;
      if (HoldsKey(key) && IsUnique() && CountsAsDuplicate(key)) KeyViolation(key);
      break;
    }
    case kMTKindChanged: {
      // The record's own entry, found by the record: its stored key is the old one, also
      // after a refresh that announced no change before.
      const TEntries::TPlace place = FEntries->PlaceOf(Rec);
      if (!place) {
        if (Rec->Attached() && Rec->UpdateStatus() != usDeleted) FEntries->Add(KeyOf(Rec, dvvValueVd), Rec);
        break;
      }
      rtl::Variant key = KeyOf(Rec, dvvValueVd);
      // A key that still sorts between the entry's neighbours keeps the entry where it is,
      // where the insert and erase below would put it back: a step to each neighbour instead
      // of two walks of the whole height, which at a million entries miss the cache.
      if (FEntries->KeepsPlace(place, TKeyProbeVd(key))) {
        FEntries->SetKey(place, std::move(key));
        break;
      }
      // The key is placed among the others first: one that cannot be leaves the old entry
      // where it was.
      FEntries->Tree.UpperBound(TKeyProbeVd(key));
      FEntries->Erase(place);
      FEntries->Insert(TMTIndexEntryVd(std::move(key), Rec));
      break;
    }
    case kMTKindRemoved:
    case kMTKindMarkedDeleted:
      if (const TEntries::TPlace place = FEntries->PlaceOf(Rec)) FEntries->Remove(place);
      break;
    default:
      break;
  }
}

void TMTIndexVd::ListReordered() {
  const TKeyOrderVd order;
  std::vector<TEntries::TPlace> run;
  std::vector<TMTIndexEntryVd> entries;
  const auto putInListOrder = [this, &run, &entries] {
    if (run.size() < 2) return;
    entries.clear();
    for (const TEntries::TPlace& place : run) {
      TMTIndexEntryVd& entry = TEntries::TTree::Mutable(place);
      FEntries->Unhash(entry.Rec(), entry);
      entries.push_back(std::move(entry));
    }
    std::sort(entries.begin(), entries.end(),
              [](const TMTIndexEntryVd& A, const TMTIndexEntryVd& B) { return A.Rec()->Index() < B.Rec()->Index(); });
    for (std::size_t i = 0; i < run.size(); ++i) {
      TMTIndexEntryVd& entry = TEntries::TTree::Mutable(run[i]);
      entry = std::move(entries[i]);
      FEntries->Tree.Remark(run[i]);
      FEntries->SetNode(entry.Rec(), run[i].Leaf);
      FEntries->Hash(entry.Rec(), entry);
    }
  };
  for (auto it = FEntries->Tree.begin(); it != FEntries->Tree.end(); ++it) {
    if (!run.empty() && order(run.back().Value(), *it) != 0) {
      putInListOrder();
      run.clear();
    }
    run.push_back(it.Place());
  }
  putInListOrder();
}

// Entries read their records' positions, so a move has nothing to renumber.
void TMTIndexVd::NotifyRecordMoved(TMemoryRecordVd*, rtl::Integer, rtl::Integer) {}

void TMTIndexVd::DataStructChanged() {
  FKeyFieldsKnown = false;
  try {
    RebuildIndex();
  } catch (const rtl::Exception&) {
  }
}

void TMTIndexesVd::UpdateIndexes() {
  for (rtl::Integer i = 0; i < Count(); ++i) Items(i)->NotifyRecordChange(nullptr, -1, kMTKindDataChanged);
}

TMTIndexVd* TMTIndexesVd::GetIndexForFields(const rtl::String& Fields) const {
  for (rtl::Integer i = 0; i < Count(); ++i)
    if (rtl::CompareText(Items(i)->Fields(), Fields) == 0) return Items(i);
  return nullptr;
}

void TMTIndexesVd::PrefetchForEdit(const TMemoryRecordVd* Rec) const {
  for (rtl::Integer i = 0; i < Count(); ++i) Items(i)->PrefetchHashedSlot(Rec);
  for (rtl::Integer i = 0; i < Count(); ++i) Items(i)->PrefetchEntry(Rec);
  for (rtl::Integer i = 0; i < Count(); ++i) Items(i)->PrefetchHashedKey(Rec);
}

void TMTIndexesVd::NotifyRecordChange(TMemoryRecordVd* Rec, rtl::Integer Index, rtl::Integer Kind) {
  for (rtl::Integer i = 0; i < Count(); ++i) Items(i)->NotifyRecordChange(Rec, Index, Kind);
}

void TMTIndexesVd::NotifyRecordMoved(TMemoryRecordVd* Rec, rtl::Integer CurIndex, rtl::Integer NewIndex) {
  for (rtl::Integer i = 0; i < Count(); ++i) Items(i)->NotifyRecordMoved(Rec, CurIndex, NewIndex);
}

void TMTIndexesVd::ListUpdateBegins() {
  for (rtl::Integer i = 0; i < Count(); ++i) Items(i)->ClearIndex();
}

void TMTIndexesVd::DataStructChanged() {
  for (rtl::Integer i = 0; i < Count(); ++i) Items(i)->DataStructChanged();
}

}  // namespace vd
