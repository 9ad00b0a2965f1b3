#pragma once
// The in-memory table's key index: entries kept ascending by key and addressed by position
// (0..Count-1) in a B+-tree whose inner nodes count the entries below each child. A million
// entries then cost their own bytes and little more: a leaf holds up to LeafCap of them side
// by side, where a binary tree would carry three links and two counts beside each one, and a
// walk down reads a few wide nodes instead of twenty narrow ones.
//
// An entry's place (its leaf and slot) changes when its leaf splits or merges or an entry is
// put before it; the tree tells Placed of every entry already in it that comes to another
// leaf (Insert answers the new entry's place), so that whoever keeps an entry's leaf (a record keeps its own) finds the entry by a
// look through that leaf, and its position by a walk up the counts. That look reads the
// leaf's marks, beside its head, until it meets the entry: a byte of whom each entry stands
// for (Placed.Mark), eight compared at a time, and only an entry whose mark matches is read.
//
// Compare is a three-way comparison: Compare(a, b) answers something that compares with 0 as
// a sorts before, with or after b. Entries compare with entries; the searches compare a key
// with an entry, key first. A comparison may throw (keys that do not compare): the tree is
// then as it was before the call. Separators in inner nodes are copies of entries, so Entry
// is copyable; a copy is only compared, never handed out.

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <memory>
#include <new>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/types.h"

namespace vd {

// For trees whose entries nobody keeps a place of.
struct TNoPlacementVd {
  template <class Entry>
  void operator()(const Entry&, const void*) const noexcept {}
  template <class Entry>
  std::uint8_t Mark(const Entry&) const noexcept {
    return 0;
  }
};

// Whether an entry may move to other bytes by a copy of its bytes, its old bytes then left
// as they are without being destroyed: leaves then shift their entries in one move. An
// entry type says so by specializing this.
template <class Entry>
inline constexpr bool kKeyBTreeRelocatableVd = false;

template <class Entry, class Compare, class Placed = TNoPlacementVd, std::size_t LeafCap = 32, std::size_t Fan = 32>
class TKeyBTreeVd {
  static_assert(LeafCap >= 4 && Fan >= 4, "nodes split in two and keep something on each side");
  static_assert(std::is_nothrow_move_constructible_v<Entry>, "entries move between nodes while nothing may fail");

  struct TInner;
  struct TNodeBase {
    TInner* Parent = nullptr;
    std::uint32_t Count = 0;  // entries in a leaf, children in an inner node
    bool Leaf = false;
    // A leaf of the tree's pool that is not in the tree; free leaves are linked by Next.
    bool Free = false;
  };

 public:
  struct TLeaf : TNodeBase {
    TLeaf() { this->Leaf = true; }
    TLeaf(const TLeaf&) = delete;
    TLeaf& operator=(const TLeaf&) = delete;
    ~TLeaf() {
      for (std::uint32_t i = 0; i < this->Count; ++i) std::destroy_at(At(i));
    }
    Entry* At(std::size_t I) { return std::launder(reinterpret_cast<Entry*>(FRaw) + I); }
    const Entry* At(std::size_t I) const { return std::launder(reinterpret_cast<const Entry*>(FRaw) + I); }
    TLeaf* Prev = nullptr;
    TLeaf* Next = nullptr;
    // Each entry's mark, beside the count at the leaf's head.
    std::uint8_t Marks[LeafCap] = {};

   private:
    alignas(Entry) unsigned char FRaw[LeafCap * sizeof(Entry)];
  };

  // Where an entry lies now; valid until the tree changes.
  struct TPlace {
    TLeaf* Leaf = nullptr;
    std::uint32_t Slot = 0;
    explicit operator bool() const { return Leaf != nullptr; }
    const Entry& Value() const { return *Leaf->At(Slot); }
    bool operator==(const TPlace&) const = default;
  };

  // In-order, ascending by key; valid until the tree changes.
  class TIterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Entry;
    using difference_type = std::ptrdiff_t;
    using pointer = const Entry*;
    using reference = const Entry&;

    TIterator() = default;
    explicit TIterator(TPlace APlace) : FPlace(APlace) {}
    const Entry& operator*() const { return FPlace.Value(); }
    const Entry* operator->() const { return &FPlace.Value(); }
    TIterator& operator++() {
      FPlace = TKeyBTreeVd::Next(FPlace);
      return *this;
    }
    TIterator operator++(int) {
      TIterator was = *this;
      ++*this;
      return was;
    }
    bool operator==(const TIterator&) const = default;
    [[nodiscard]] TPlace Place() const { return FPlace; }

   private:
    TPlace FPlace;
  };

  explicit TKeyBTreeVd(Compare ACompare = Compare(), Placed APlaced = Placed())
      : FCompare(std::move(ACompare)), FPlaced(std::move(APlaced)) {}
  TKeyBTreeVd(const TKeyBTreeVd&) = delete;
  TKeyBTreeVd& operator=(const TKeyBTreeVd&) = delete;
  ~TKeyBTreeVd() { Clear(); }

  [[nodiscard]] rtl::Integer Count() const { return static_cast<rtl::Integer>(FCount); }

  // Adds after the entries with an equal key, so equal keys keep the order they came in;
  // answers the new entry's position and, through Place, where it lies.
  rtl::Integer Insert(Entry AEntry, TPlace* Place = nullptr) {
    // Every comparison and allocation first, while nothing has changed.
    if (!FRoot) FRoot = AcquireLeaf();
    TPath path;
    rtl::Integer pos = 0;
    TLeaf* leaf = Descend<false>(AEntry, path, pos);
    std::uint32_t slot = SlotIn<false>(leaf, AEntry);
    pos += slot;
    const bool atEnd = leaf->Next == nullptr && slot == leaf->Count;
    const bool atStart = leaf->Prev == nullptr && slot == 0;
    if (leaf->Count == LeafCap && !atEnd && !atStart && path.Depth > 0) {
      // A full leaf whose neighbour has room gives it some of its entries instead of
      // splitting: leaves filled in random order stay fuller.
      TPlace placed = ShareLeft(path, leaf, slot, AEntry);
      if (!placed) placed = ShareRight(path, leaf, slot, AEntry);
      if (placed) {
        if (Place) *Place = placed;
        return pos;
      }
    }
    TSpare spare;
    std::unique_ptr<Entry> separator;
    std::uint32_t split = 0;
    if (leaf->Count == LeafCap) {
      // Ascending keys fill each leaf whole and start the next; descending ones likewise
      // from the other end.
      split = atEnd ? LeafCap : atStart ? 0 : LeafCap / 2;
      separator = std::make_unique<Entry>(split == LeafCap ? AEntry : *leaf->At(split));
      std::size_t level = path.Depth;
      while (level > 0 && path.Nodes[level - 1]->Count == Fan) {
        spare.Inners.emplace_back(new TInner());
        --level;
      }
      if (level == 0) spare.Inners.emplace_back(new TInner());
    }
    TLeaf* right = separator ? AcquireLeaf() : nullptr;
    // From here nothing fails.
    ++FCount;
    if (!separator) {
      InsertInLeaf(leaf, slot, std::move(AEntry));
      for (std::size_t l = path.Depth; l > 0; --l) ++path.Nodes[l - 1]->Counts[path.Children[l - 1]];
      if (Place) *Place = {leaf, slot};
      return pos;
    }
    right->Next = leaf->Next;
    right->Prev = leaf;
    if (leaf->Next) leaf->Next->Prev = right;
    leaf->Next = right;
    for (std::uint32_t i = split; i < leaf->Count; ++i) {
      MoveSlot(leaf, i, right, i - split);
      FPlaced(*right->At(i - split), right);
    }
    right->Count = leaf->Count - split;
    leaf->Count = split;
    TPlace placed;
    if (slot < split || (slot == split && split < LeafCap))
      placed = {leaf, InsertInLeaf(leaf, slot, std::move(AEntry))};
    else
      placed = {right, InsertInLeaf(right, slot - split, std::move(AEntry))};
    if (Place) *Place = placed;
    CarryUp(path, leaf, right, std::move(*separator), spare, atEnd, atStart);
    return pos;
  }

  // The first position whose entry does not sort before K (Count when none).
  template <class Key>
  rtl::Integer LowerBound(const Key& K, TPlace* Place = nullptr) const {
    return Bound<true>(K, Place);
  }
  // The first position whose entry sorts after K (Count when none).
  template <class Key>
  rtl::Integer UpperBound(const Key& K, TPlace* Place = nullptr) const {
    return Bound<false>(K, Place);
  }
  // True when an entry equals K: Pos and Place then give the first of the equal entries.
  // Otherwise Pos gets the position an entry with K would be inserted at.
  template <class Key>
  bool Find(const Key& K, rtl::Integer* Pos, TPlace* Place = nullptr) const {
    TPlace at;
    const rtl::Integer pos = Bound<true>(K, &at);
    if (Pos) *Pos = pos;
    const bool found = at && FCompare(K, at.Value()) == 0;
    if (Place) *Place = found ? at : TPlace();
    return found;
  }

  // Asks for every line of Leaf, before it is known to be one of the tree's: Leaf is not read.
  // A search of it for one entry reads its marks and then the entry they point at, which
  // arrive together so.
  static void PrefetchLeaf(const void* Leaf) { PrefetchBytes(Leaf, sizeof(TLeaf)); }

  // Whether Leaf is one of this tree's live leaves: Leaf may be any address, that of a leaf
  // freed or of another tree, and is not read unless it is.
  bool Holds(const void* Leaf) const {
    const auto at = reinterpret_cast<std::uintptr_t>(Leaf);
    if (FRanges.empty()) return false;
    // The last chunk that begins at or before At, halving without a branch on the ranges: a
    // record's leaf is any chunk's, which a branch per halving would mispredict half the time.
    const TRange* range = FRanges.data();
    for (std::size_t n = FRanges.size(); n > 1;) {
      const std::size_t half = n / 2;
      range = range[half].Begin <= at ? range + half : range;
      n -= half;
    }
    if (at < range->Begin || at >= range->End || (at - range->Begin) % sizeof(TLeaf) != 0) return false;
    return !static_cast<const TLeaf*>(Leaf)->Free;
  }

  // A position outside 0..Count-1 raises EListError.
  const Entry& At(rtl::Integer Pos) const { return PlaceAt(Pos).Value(); }
  TPlace PlaceAt(rtl::Integer Pos) const {
    if (Pos < 0 || Pos >= Count()) IndexError(Pos);
    const TNodeBase* n = FRoot;
    auto left = static_cast<std::uint64_t>(Pos);
    while (!n->Leaf) {
      const auto* inner = static_cast<const TInner*>(n);
      std::uint32_t c = 0;
      while (left >= inner->Counts[c]) left -= inner->Counts[c++];
      n = inner->Child[c];
    }
    return {const_cast<TLeaf*>(static_cast<const TLeaf*>(n)), static_cast<std::uint32_t>(left)};
  }
  // The position of the entry at Place, by the counts on the way up.
  rtl::Integer PositionOf(TPlace Place) const {
    auto pos = static_cast<rtl::Integer>(Place.Slot);
    const TNodeBase* n = Place.Leaf;
    for (const TInner* p = n->Parent; p; n = p, p = p->Parent) {
      for (std::uint32_t c = 0; p->Child[c] != n; ++c) pos += static_cast<rtl::Integer>(p->Counts[c]);
    }
    return pos;
  }
  static TPlace Prev(TPlace At) {
    if (At.Slot > 0) return {At.Leaf, At.Slot - 1};
    TLeaf* prev = At.Leaf->Prev;
    return prev ? TPlace{prev, prev->Count - 1} : TPlace();
  }
  static TPlace Next(TPlace At) {
    if (At.Slot + 1 < At.Leaf->Count) return {At.Leaf, At.Slot + 1};
    TLeaf* next = At.Leaf->Next;
    return next ? TPlace{next, 0} : TPlace();
  }
  // The entry at Place can be written in place: the caller keeps it between its neighbours
  // and its leaf's bounds (IsFirst, IsLast tell which bounds are its own).
  static Entry& Mutable(TPlace Place) { return *Place.Leaf->At(Place.Slot); }
  // After Mutable changed whom the entry at Place stands for.
  void Remark(TPlace Place) { Place.Leaf->Marks[Place.Slot] = FPlaced.Mark(Place.Value()); }
  // The first entry of Leaf whose mark is Mark and for which Match holds, or nothing.
  template <class TMatch>
  static TPlace FindInLeaf(TLeaf* Leaf, std::uint8_t Mark, const TMatch& Match) {
    // Eight marks a step: the bytes equal to Mark are those that become zero, found by the
    // borrow they take from the byte above (a borrow may flag a byte above a true match as
    // well, which Match then refuses).
    constexpr std::uint64_t kOnes = 0x0101010101010101ULL;
    constexpr std::uint64_t kHighs = 0x8080808080808080ULL;
    const std::uint32_t count = Leaf->Count;
    std::uint32_t base = 0;
    for (; base + 8 <= count; base += 8) {
      std::uint64_t word;
      std::memcpy(&word, Leaf->Marks + base, sizeof word);
      word ^= kOnes * Mark;
      for (std::uint64_t hits = (word - kOnes) & ~word & kHighs; hits != 0; hits &= hits - 1) {
        const std::uint32_t i = base + static_cast<std::uint32_t>(std::countr_zero(hits)) / 8;
        if (Leaf->Marks[i] == Mark && Match(*Leaf->At(i))) return {Leaf, i};
      }
    }
    for (std::uint32_t i = base; i < count; ++i)
      if (Leaf->Marks[i] == Mark && Match(*Leaf->At(i))) return {Leaf, i};
    return {};
  }
  static bool IsFirstInLeaf(TPlace Place) { return Place.Slot == 0; }
  static bool IsLastInLeaf(TPlace Place) { return Place.Slot + 1 == Place.Leaf->Count; }

  // The entry at Place leaves the tree; nothing fails.
  void Erase(TPlace Place) {
    TLeaf* leaf = Place.Leaf;
    std::destroy_at(leaf->At(Place.Slot));
    Shift(leaf, Place.Slot + 1, Place.Slot, leaf->Count - Place.Slot - 1);
    --leaf->Count;
    --FCount;
    TNodeBase* n = leaf;
    for (TInner* p = n->Parent; p; n = p, p = p->Parent) --p->Counts[IndexInParent(n)];
    if (FCount == 0) {
      Clear();
      return;
    }
    Rebalance(leaf);
  }
  void Erase(rtl::Integer Pos) { Erase(PlaceAt(Pos)); }

  // Frees every node.
  void Clear() {
    if (FRoot) FreeInners(FRoot);
    FRoot = nullptr;
    FCount = 0;
    FChunks.clear();
    FRanges.clear();
    FFreeLeaves = nullptr;
  }

  // Replaces the contents with Entries (an index's rebuild): sorted first unless they come
  // sorted, equal keys keeping their order in the vector, leaves filled whole. A comparison
  // that throws leaves the old contents in place.
  void Build(std::vector<Entry> Entries) {
    auto less = [this](const Entry& A, const Entry& B) { return FCompare(A, B) < 0; };
    if (!std::is_sorted(Entries.begin(), Entries.end(), less)) std::stable_sort(Entries.begin(), Entries.end(), less);
    TKeyBTreeVd fresh(FCompare, FPlaced);
    fresh.BuildSorted(Entries);
    std::swap(FRoot, fresh.FRoot);
    std::swap(FCount, fresh.FCount);
    std::swap(FChunks, fresh.FChunks);
    std::swap(FRanges, fresh.FRanges);
    std::swap(FFreeLeaves, fresh.FFreeLeaves);
    for (TLeaf* leaf = FirstLeaf(); leaf; leaf = leaf->Next)
      for (std::uint32_t i = 0; i < leaf->Count; ++i) FPlaced(*leaf->At(i), leaf);
  }

  TIterator begin() const {
    TLeaf* first = FirstLeaf();
    return TIterator(first && first->Count ? TPlace{first, 0} : TPlace());
  }
  TIterator end() const { return TIterator(); }

  // Whether every link, count, order and separator in the tree holds, in O(n).
  bool CheckStructure() const {
    if (!FRoot) return FCount == 0;
    std::size_t leaves = 0;
    const Entry* last = nullptr;
    int height = -1;
    if (FRoot->Parent || CheckSubtree(FRoot, nullptr, nullptr, 0, height, leaves, last) != FCount) return false;
    // The leaf links visit the same leaves in the same order.
    std::size_t linked = 0;
    for (const TLeaf* l = FirstLeaf(); l; l = l->Next, ++linked)
      if (l->Next && l->Next->Prev != l) return false;
    return linked == leaves;
  }
  [[nodiscard]] int Height() const {
    int h = 0;
    for (const TNodeBase* n = FRoot; n && !n->Leaf; n = static_cast<const TInner*>(n)->Child[0]) ++h;
    return FRoot ? h + 1 : 0;
  }

 private:
  struct TInner : TNodeBase {
    TInner() = default;
    TInner(const TInner&) = delete;
    TInner& operator=(const TInner&) = delete;
    ~TInner() {
      for (std::uint32_t i = 1; i < this->Count; ++i) std::destroy_at(Sep(i));
    }
    // Sep(i), for i in 1..Count-1, is no greater than every entry below Child[i] and no
    // less than every entry below Child[i - 1].
    Entry* Sep(std::size_t I) { return std::launder(reinterpret_cast<Entry*>(FRaw) + I); }
    const Entry* Sep(std::size_t I) const { return std::launder(reinterpret_cast<const Entry*>(FRaw) + I); }
    TNodeBase* Child[Fan];
    std::uint32_t Counts[Fan];

   private:
    alignas(Entry) unsigned char FRaw[Fan * sizeof(Entry)];
  };

  // The nodes an insert may need, made before anything changes.
  struct TSpare {
    std::vector<std::unique_ptr<TInner>> Inners;
    std::size_t Taken = 0;
    TInner* Take() { return Inners[Taken++].release(); }
  };

  // The inner nodes on the way down and the child taken in each.
  struct TPath {
    static constexpr std::size_t kMax = 24;
    TInner* Nodes[kMax];
    std::uint32_t Children[kMax];
    std::size_t Depth = 0;
  };

  [[noreturn]] static void IndexError(rtl::Integer Pos) {
    throw rtl::EListError(u"List index out of bounds (" + rtl::IntToStr(Pos) + u")");
  }

  // Leaves come from chunks the tree owns and go back to its free list, so that a leaf's
  // address read from a record is never one the heap has taken back: Holds may look at it.
  static constexpr std::size_t kLeavesPerChunk = 64;
  TLeaf* AcquireLeaf() {
    if (!FFreeLeaves) AddChunk();
    TLeaf* leaf = FFreeLeaves;
    FFreeLeaves = leaf->Next;
    leaf->Free = false;
    leaf->Parent = nullptr;
    leaf->Prev = leaf->Next = nullptr;
    leaf->Count = 0;
    return leaf;
  }
  void ReleaseLeaf(TLeaf* Leaf) {
    Leaf->Free = true;
    Leaf->Prev = nullptr;
    Leaf->Next = FFreeLeaves;
    FFreeLeaves = Leaf;
  }
  void AddChunk() {
    // Room in both lists first, so nothing below fails once the chunk is made.
    if (FChunks.size() == FChunks.capacity()) FChunks.reserve(FChunks.size() + FChunks.size() / 2 + 8);
    if (FRanges.size() == FRanges.capacity()) FRanges.reserve(FRanges.size() + FRanges.size() / 2 + 8);
    auto chunk = std::make_unique<TLeaf[]>(kLeavesPerChunk);
    const auto begin = reinterpret_cast<std::uintptr_t>(chunk.get());
    const TRange range{begin, begin + kLeavesPerChunk * sizeof(TLeaf)};
    FRanges.insert(std::upper_bound(FRanges.begin(), FRanges.end(), range,
                                    [](const TRange& A, const TRange& B) { return A.Begin < B.Begin; }),
                   range);
    for (std::size_t i = kLeavesPerChunk; i > 0; --i) ReleaseLeaf(&chunk[i - 1]);
    FChunks.push_back(std::move(chunk));
  }
  void FreeNode(TNodeBase* N) {
    if (N->Leaf)
      ReleaseLeaf(static_cast<TLeaf*>(N));
    else
      delete static_cast<TInner*>(N);
  }
  // The inner nodes of a subtree; its leaves stay with their chunks.
  static void FreeInners(TNodeBase* N) {
    if (N->Leaf) return;
    auto* inner = static_cast<TInner*>(N);
    for (std::uint32_t c = 0; c < inner->Count; ++c) FreeInners(inner->Child[c]);
    delete inner;
  }

  TLeaf* FirstLeaf() const {
    const TNodeBase* n = FRoot;
    if (!n) return nullptr;
    while (!n->Leaf) n = static_cast<const TInner*>(n)->Child[0];
    return const_cast<TLeaf*>(static_cast<const TLeaf*>(n));
  }

  static std::uint32_t IndexInParent(const TNodeBase* N) {
    const TInner* p = N->Parent;
    std::uint32_t c = 0;
    while (p->Child[c] != N) ++c;
    return c;
  }
  static std::uint64_t Total(const TNodeBase* N) {
    if (N->Leaf) return N->Count;
    const auto* inner = static_cast<const TInner*>(N);
    std::uint64_t total = 0;
    for (std::uint32_t c = 0; c < inner->Count; ++c) total += inner->Counts[c];
    return total;
  }

  // Whether K goes to the right of Separator: after it when Lower is false (an insert or an
  // upper bound goes after equal keys), only when greater when Lower is true.
  template <bool Lower, class Key>
  bool RightOf(const Key& K, const Entry& Separator) const {
    const auto c = FCompare(K, Separator);
    return Lower ? c > 0 : c >= 0;
  }
  // The leaf K belongs in, the path down to it and the entries before that leaf.
  template <bool Lower, class Key>
  TLeaf* Descend(const Key& K, TPath& Path, rtl::Integer& Pos) const {
    TNodeBase* n = FRoot;
    while (!n->Leaf) {
      auto* inner = static_cast<TInner*>(n);
      // The number of separators K goes right of, by halving.
      std::uint32_t lo = 1, hi = inner->Count;
      while (lo < hi) {
        const std::uint32_t mid = lo + (hi - lo) / 2;
        if (RightOf<Lower>(K, *inner->Sep(mid)))
          lo = mid + 1;
        else
          hi = mid;
      }
      const std::uint32_t child = lo - 1;
      for (std::uint32_t c = 0; c < child; ++c) Pos += static_cast<rtl::Integer>(inner->Counts[c]);
      Path.Nodes[Path.Depth] = inner;
      Path.Children[Path.Depth++] = child;
      n = inner->Child[child];
      // A search halves through the whole node, so all of it is asked for at once.
      PrefetchNode(n);
    }
    return static_cast<TLeaf*>(n);
  }
  // Asks for the node's lines before it is read, without reading it to learn its kind: as
  // many as the larger kind takes.
  static void PrefetchNode(const TNodeBase* N) { PrefetchBytes(N, std::max(sizeof(TLeaf), sizeof(TInner))); }
  // Addresses counted as numbers: At is not read, and need not be an object's.
  static void PrefetchBytes(const void* At, std::size_t Bytes) {
    const auto from = reinterpret_cast<std::uintptr_t>(At);
    if (from == 0) return;
    for (std::size_t at = 0; at < Bytes; at += 64) __builtin_prefetch(reinterpret_cast<const void*>(from + at));
  }
  template <bool Lower, class Key>
  std::uint32_t SlotIn(const TLeaf* Leaf, const Key& K) const {
    std::uint32_t lo = 0, hi = Leaf->Count;
    while (lo < hi) {
      const std::uint32_t mid = lo + (hi - lo) / 2;
      if (RightOf<Lower>(K, *Leaf->At(mid)))
        lo = mid + 1;
      else
        hi = mid;
    }
    return lo;
  }
  template <bool Lower, class Key>
  rtl::Integer Bound(const Key& K, TPlace* Place) const {
    if (!FRoot) {
      if (Place) *Place = TPlace();
      return 0;
    }
    TPath path;
    rtl::Integer pos = 0;
    TLeaf* leaf = Descend<Lower>(K, path, pos);
    const std::uint32_t slot = SlotIn<Lower>(leaf, K);
    if (Place) *Place = slot < leaf->Count ? TPlace{leaf, slot} : Next(TPlace{leaf, leaf->Count - 1});
    return pos + slot;
  }

  // Insert's step for a full leaf whose left neighbour under the same parent has room for
  // two or more: half that room goes to the leaf's first entries, AEntry among them when it
  // would come first, and the separator between the two becomes the leaf's new first
  // entry. Nothing when there is too little room.
  TPlace ShareLeft(TPath& Path, TLeaf* Leaf, std::uint32_t Slot, Entry& AEntry) {
    TInner* parent = Path.Nodes[Path.Depth - 1];
    const std::uint32_t at = Path.Children[Path.Depth - 1];
    if (at == 0) return {};
    auto* left = static_cast<TLeaf*>(parent->Child[at - 1]);
    const std::uint32_t room = static_cast<std::uint32_t>(LeafCap) - left->Count;
    if (room < 2) return {};
    const std::uint32_t moved = room / 2;
    Entry separator(*Leaf->At(moved));
    // From here nothing fails.
    for (std::uint32_t i = 0; i < moved; ++i) {
      MoveSlot(Leaf, i, left, left->Count + i);
      FPlaced(*left->At(left->Count + i), left);
    }
    left->Count += moved;
    Shift(Leaf, moved, 0, Leaf->Count - moved);
    Leaf->Count -= moved;
    std::destroy_at(parent->Sep(at));
    std::construct_at(parent->Sep(at), std::move(separator));
    ++FCount;
    // The new entry goes left when it sorts before the separator.
    TPlace placed = Slot <= moved ? TPlace{left, InsertInLeaf(left, left->Count - moved + Slot, std::move(AEntry))}
                                  : TPlace{Leaf, InsertInLeaf(Leaf, Slot - moved, std::move(AEntry))};
    parent->Counts[at - 1] = left->Count;
    parent->Counts[at] = Leaf->Count;
    for (std::size_t l = Path.Depth - 1; l > 0; --l) ++Path.Nodes[l - 1]->Counts[Path.Children[l - 1]];
    return placed;
  }
  // The same with the right neighbour: it takes the leaf's last entries, AEntry among them
  // when it would come after the first of them.
  TPlace ShareRight(TPath& Path, TLeaf* Leaf, std::uint32_t Slot, Entry& AEntry) {
    TInner* parent = Path.Nodes[Path.Depth - 1];
    const std::uint32_t at = Path.Children[Path.Depth - 1];
    if (at + 1 >= parent->Count) return {};
    auto* right = static_cast<TLeaf*>(parent->Child[at + 1]);
    const std::uint32_t room = static_cast<std::uint32_t>(LeafCap) - right->Count;
    if (room < 2) return {};
    const std::uint32_t moved = room / 2;
    const std::uint32_t from = Leaf->Count - moved;
    Entry separator(*Leaf->At(from));
    // From here nothing fails.
    Shift(right, 0, moved, right->Count);
    for (std::uint32_t i = 0; i < moved; ++i) {
      MoveSlot(Leaf, from + i, right, i);
      FPlaced(*right->At(i), right);
    }
    right->Count += moved;
    Leaf->Count = from;
    std::destroy_at(parent->Sep(at + 1));
    std::construct_at(parent->Sep(at + 1), std::move(separator));
    ++FCount;
    TPlace placed = Slot > from ? TPlace{right, InsertInLeaf(right, Slot - from, std::move(AEntry))}
                                : TPlace{Leaf, InsertInLeaf(Leaf, Slot, std::move(AEntry))};
    parent->Counts[at] = Leaf->Count;
    parent->Counts[at + 1] = right->Count;
    for (std::size_t l = Path.Depth - 1; l > 0; --l) ++Path.Nodes[l - 1]->Counts[Path.Children[l - 1]];
    return placed;
  }
  // An entry into an empty slot, with its mark; and one moved from a slot to an empty one.
  void PutIn(TLeaf* Leaf, std::uint32_t Slot, Entry&& AEntry) {
    std::construct_at(Leaf->At(Slot), std::move(AEntry));
    Leaf->Marks[Slot] = FPlaced.Mark(*Leaf->At(Slot));
  }
  // Count entries of Leaf from slot From to slot To, over slots they may share; the slots
  // they leave are empty.
  static void Shift(TLeaf* Leaf, std::uint32_t From, std::uint32_t To, std::uint32_t Count) {
    if (Count == 0 || From == To) return;
    if constexpr (kKeyBTreeRelocatableVd<Entry>) {
      std::memmove(static_cast<void*>(Leaf->At(To)), static_cast<const void*>(Leaf->At(From)), Count * sizeof(Entry));
      std::memmove(Leaf->Marks + To, Leaf->Marks + From, Count);
    } else if (To < From) {
      for (std::uint32_t i = 0; i < Count; ++i) MoveSlot(Leaf, From + i, Leaf, To + i);
    } else {
      for (std::uint32_t i = Count; i-- > 0;) MoveSlot(Leaf, From + i, Leaf, To + i);
    }
  }
  static void MoveSlot(TLeaf* From, std::uint32_t FromSlot, TLeaf* To, std::uint32_t ToSlot) {
    std::construct_at(To->At(ToSlot), std::move(*From->At(FromSlot)));
    std::destroy_at(From->At(FromSlot));
    To->Marks[ToSlot] = From->Marks[FromSlot];
  }
  // Puts AEntry at Slot of a leaf with room; answers Slot.
  std::uint32_t InsertInLeaf(TLeaf* Leaf, std::uint32_t Slot, Entry&& AEntry) {
    Shift(Leaf, Slot, Slot + 1, Leaf->Count - Slot);
    PutIn(Leaf, Slot, std::move(AEntry));
    ++Leaf->Count;
    return Slot;
  }
  // Puts Child after the child at At of an inner node with room, Separator between them.
  static void InsertInInner(TInner* Inner, std::uint32_t At, Entry&& Separator, TNodeBase* Child) {
    for (std::uint32_t i = Inner->Count; i > At + 1; --i) {
      Inner->Child[i] = Inner->Child[i - 1];
      Inner->Counts[i] = Inner->Counts[i - 1];
      std::construct_at(Inner->Sep(i), std::move(*Inner->Sep(i - 1)));
      std::destroy_at(Inner->Sep(i - 1));
    }
    Inner->Child[At + 1] = Child;
    std::construct_at(Inner->Sep(At + 1), std::move(Separator));
    Child->Parent = Inner;
    ++Inner->Count;
  }
  // Left split into Left and Right (Separator between them): the parents on the path take
  // the new node, splitting in turn when full, and every count on the way is brought up.
  void CarryUp(TPath& Path, TNodeBase* Left, TNodeBase* Right, Entry&& Separator, TSpare& Spare, bool AtEnd,
               bool AtStart) noexcept {
    Entry sep = std::move(Separator);
    std::size_t level = Path.Depth;
    for (; level > 0 && Right; --level) {
      TInner* inner = Path.Nodes[level - 1];
      const std::uint32_t at = Path.Children[level - 1];
      if (inner->Count < Fan) {
        InsertInInner(inner, at, std::move(sep), Right);
        inner->Counts[at] = static_cast<std::uint32_t>(Total(Left));
        inner->Counts[at + 1] = static_cast<std::uint32_t>(Total(Right));
        Right = nullptr;
        break;
      }
      TInner* right = Spare.Take();
      // Children [split, Fan) move right; Sep(split) goes up.
      const std::uint32_t split = AtEnd ? Fan : AtStart ? 1 : Fan / 2;
      std::uint32_t moved = 0;
      for (std::uint32_t i = split; i < Fan; ++i, ++moved) {
        right->Child[moved] = inner->Child[i];
        right->Counts[moved] = inner->Counts[i];
        inner->Child[i]->Parent = right;
        if (moved > 0) {
          std::construct_at(right->Sep(moved), std::move(*inner->Sep(i)));
          std::destroy_at(inner->Sep(i));
        }
      }
      right->Count = moved;
      Entry upSep = split < Fan ? std::move(*inner->Sep(split)) : std::move(sep);
      if (split < Fan) std::destroy_at(inner->Sep(split));
      inner->Count = split;
      if (at + 1 <= split && split < Fan) {
        InsertInInner(inner, at, std::move(sep), Right);
        inner->Counts[at] = static_cast<std::uint32_t>(Total(Left));
        inner->Counts[at + 1] = static_cast<std::uint32_t>(Total(Right));
      } else if (split == Fan) {
        // The new child alone in the new node, its separator going up.
        right->Child[0] = Right;
        right->Counts[0] = static_cast<std::uint32_t>(Total(Right));
        Right->Parent = right;
        right->Count = 1;
        inner->Counts[at] = static_cast<std::uint32_t>(Total(Left));
      } else {
        InsertInInner(right, at - split, std::move(sep), Right);
        right->Counts[at - split] = static_cast<std::uint32_t>(Total(Left));
        right->Counts[at - split + 1] = static_cast<std::uint32_t>(Total(Right));
      }
      Left = inner;
      Right = right;
      sep = std::move(upSep);
    }
    if (Right) {
      // The root split: a new root above both halves.
      TInner* root = Spare.Take();
      root->Child[0] = Left;
      root->Counts[0] = static_cast<std::uint32_t>(Total(Left));
      root->Count = 1;
      Left->Parent = root;
      InsertInInner(root, 0, std::move(sep), Right);
      root->Counts[1] = static_cast<std::uint32_t>(Total(Right));
      FRoot = root;
      return;
    }
    // Above the last split each count on the way down gains the one entry.
    for (std::size_t l = level - 1; l > 0; --l) ++Path.Nodes[l - 1]->Counts[Path.Children[l - 1]];
  }

  // A node left with few entries or children joins a neighbour of the same parent when both
  // fit in one; the parent, one child fewer, may join in turn, and a root left with one child
  // gives its place to it.
  void Rebalance(TNodeBase* N) {
    for (;;) {
      TInner* parent = N->Parent;
      if (!parent) {
        if (!N->Leaf && N->Count == 1) {
          auto* inner = static_cast<TInner*>(N);
          FRoot = inner->Child[0];
          FRoot->Parent = nullptr;
          inner->Count = 0;
          FreeNode(inner);
        }
        return;
      }
      if (N->Count == 0) {
        // A node emptied where it had no neighbour to join (an ascending fill leaves one
        // child alone at the right end) leaves its parent.
        const std::uint32_t at = IndexInParent(N);
        if (N->Leaf) {
          auto* leaf = static_cast<TLeaf*>(N);
          if (leaf->Prev) leaf->Prev->Next = leaf->Next;
          if (leaf->Next) leaf->Next->Prev = leaf->Prev;
        }
        RemoveChildAt(parent, at);
        FreeNode(N);
        N = parent;
        continue;
      }
      const std::size_t cap = N->Leaf ? LeafCap : Fan;
      // An inner node keeps two children at least, so that each leaf has a neighbour to join.
      if (N->Count >= std::max<std::size_t>(cap / 4, N->Leaf ? 1 : 2)) return;
      const std::uint32_t at = IndexInParent(N);
      if (parent->Count < 2) {
        N = parent;
        continue;
      }
      const std::uint32_t left = at > 0 ? at - 1 : at;
      TNodeBase* a = parent->Child[left];
      TNodeBase* b = parent->Child[left + 1];
      if (a->Count + b->Count > cap) {
        // Inner nodes even out instead, so that none is left with one child (and a leaf
        // below it with no neighbour to join); a leaf that cannot join keeps some entries.
        if (!N->Leaf) Borrow(parent, left);
        return;
      }
      if (N->Leaf)
        JoinLeaves(static_cast<TLeaf*>(a), static_cast<TLeaf*>(b));
      else
        JoinInners(static_cast<TInner*>(a), static_cast<TInner*>(b), std::move(*parent->Sep(left + 1)));
      parent->Counts[left] += parent->Counts[left + 1];
      RemoveChildAt(parent, left + 1);
      FreeNode(b);
      N = parent;
    }
  }
  // The child at At leaves Parent with the separator on its left (on its right for the
  // first child, whose neighbour then needs none).
  static void RemoveChildAt(TInner* Parent, std::uint32_t At) {
    const std::uint32_t sep = std::max<std::uint32_t>(At, 1);
    if (sep < Parent->Count) std::destroy_at(Parent->Sep(sep));
    for (std::uint32_t i = At; i + 1 < Parent->Count; ++i) {
      Parent->Child[i] = Parent->Child[i + 1];
      Parent->Counts[i] = Parent->Counts[i + 1];
    }
    for (std::uint32_t i = sep; i + 1 < Parent->Count; ++i) {
      std::construct_at(Parent->Sep(i), std::move(*Parent->Sep(i + 1)));
      std::destroy_at(Parent->Sep(i + 1));
    }
    --Parent->Count;
  }
  // Children of the inner nodes at Left and Left + 1 of Parent move across, through the
  // separator between them, until both hold about as many.
  static void Borrow(TInner* Parent, std::uint32_t Left) {
    auto* a = static_cast<TInner*>(Parent->Child[Left]);
    auto* b = static_cast<TInner*>(Parent->Child[Left + 1]);
    Entry* between = Parent->Sep(Left + 1);
    while (a->Count + 1 < b->Count) {
      // b's first child becomes a's last.
      const std::uint32_t count = b->Counts[0];
      a->Child[a->Count] = b->Child[0];
      a->Counts[a->Count] = count;
      b->Child[0]->Parent = a;
      std::construct_at(a->Sep(a->Count), std::move(*between));
      std::destroy_at(between);
      std::construct_at(between, std::move(*b->Sep(1)));
      std::destroy_at(b->Sep(1));
      ++a->Count;
      for (std::uint32_t i = 0; i + 1 < b->Count; ++i) {
        b->Child[i] = b->Child[i + 1];
        b->Counts[i] = b->Counts[i + 1];
        if (i > 0) {
          std::construct_at(b->Sep(i), std::move(*b->Sep(i + 1)));
          std::destroy_at(b->Sep(i + 1));
        }
      }
      --b->Count;
      Parent->Counts[Left] += count;
      Parent->Counts[Left + 1] -= count;
    }
    while (b->Count + 1 < a->Count) {
      // a's last child becomes b's first.
      const std::uint32_t last = a->Count - 1;
      const std::uint32_t count = a->Counts[last];
      for (std::uint32_t i = b->Count; i > 0; --i) {
        b->Child[i] = b->Child[i - 1];
        b->Counts[i] = b->Counts[i - 1];
        if (i > 1) {
          std::construct_at(b->Sep(i), std::move(*b->Sep(i - 1)));
          std::destroy_at(b->Sep(i - 1));
        }
      }
      b->Child[0] = a->Child[last];
      b->Counts[0] = count;
      a->Child[last]->Parent = b;
      std::construct_at(b->Sep(1), std::move(*between));
      std::destroy_at(between);
      std::construct_at(between, std::move(*a->Sep(last)));
      std::destroy_at(a->Sep(last));
      ++b->Count;
      --a->Count;
      Parent->Counts[Left] -= count;
      Parent->Counts[Left + 1] += count;
    }
  }
  void JoinLeaves(TLeaf* A, TLeaf* B) {
    for (std::uint32_t i = 0; i < B->Count; ++i) {
      MoveSlot(B, i, A, A->Count + i);
      FPlaced(*A->At(A->Count + i), A);
    }
    A->Count += B->Count;
    B->Count = 0;
    A->Next = B->Next;
    if (B->Next) B->Next->Prev = A;
  }
  static void JoinInners(TInner* A, TInner* B, Entry&& Separator) {
    const std::uint32_t base = A->Count;
    for (std::uint32_t i = 0; i < B->Count; ++i) {
      A->Child[base + i] = B->Child[i];
      A->Counts[base + i] = B->Counts[i];
      B->Child[i]->Parent = A;
      if (i == 0)
        std::construct_at(A->Sep(base), std::move(Separator));
      else
        std::construct_at(A->Sep(base + i), std::move(*B->Sep(i)));
    }
    A->Count += B->Count;
    for (std::uint32_t i = 1; i < B->Count; ++i) std::destroy_at(B->Sep(i));
    B->Count = 0;
  }

  // Sorted entries into whole leaves and the inner levels above them.
  void BuildSorted(std::vector<Entry>& Entries) {
    if (Entries.empty()) return;
    std::vector<TNodeBase*> level;
    TLeaf* prev = nullptr;
    for (std::size_t i = 0; i < Entries.size();) {
      TLeaf* leaf = AcquireLeaf();
      leaf->Prev = prev;
      if (prev) prev->Next = leaf;
      for (; i < Entries.size() && leaf->Count < LeafCap; ++i) {
        PutIn(leaf, leaf->Count, std::move(Entries[i]));
        ++leaf->Count;
        ++FCount;
      }
      level.push_back(leaf);
      prev = leaf;
    }
    // The leaves belong to the chunks whatever happens; inner nodes are freed level by
    // level should one fail.
    try {
      while (level.size() > 1) {
        std::vector<std::unique_ptr<TInner>> up;
        for (std::size_t i = 0; i < level.size();) {
          auto inner = std::make_unique<TInner>();
          std::size_t take = std::min(Fan, level.size() - i);
          // No node is left with a single child at the end of a level.
          if (level.size() - i - take == 1) --take;
          for (std::uint32_t c = 0; c < take; ++c, ++i) {
            if (c > 0) std::construct_at(inner->Sep(c), FirstEntry(level[i]));
            inner->Child[c] = level[i];
            inner->Counts[c] = static_cast<std::uint32_t>(Total(level[i]));
            level[i]->Parent = inner.get();
            ++inner->Count;
          }
          up.push_back(std::move(inner));
        }
        // Each node now owns the level below it.
        level.clear();
        for (auto& inner : up) level.push_back(inner.release());
      }
    } catch (...) {
      FreeLevels(level);
      throw;
    }
    FRoot = level.front();
  }
  static const Entry& FirstEntry(const TNodeBase* N) {
    while (!N->Leaf) N = static_cast<const TInner*>(N)->Child[0];
    return *static_cast<const TLeaf*>(N)->At(0);
  }
  // After a failed build: the inner nodes of the last complete level and below.
  static void FreeLevels(std::vector<TNodeBase*>& Level) {
    for (TNodeBase* n : Level) FreeInners(n);
  }

  // The subtree's entry count, or a count that cannot match when something does not hold:
  // counts, parents, equal depth of leaves, leaf links, order and separator bounds.
  std::uint64_t CheckSubtree(const TNodeBase* N, const Entry* Low, const Entry* High, int Depth, int& LeafDepth,
                             std::size_t& Leaves, const Entry*& Last) const {
    constexpr std::uint64_t kBad = ~std::uint64_t{0} / 2;
    if (N->Leaf) {
      const auto* leaf = static_cast<const TLeaf*>(N);
      if (LeafDepth == -1) LeafDepth = Depth;
      if (LeafDepth != Depth || (N != FRoot && N->Count == 0) || N->Count > LeafCap) return kBad;
      if (!Holds(leaf)) return kBad;
      ++Leaves;
      for (std::uint32_t i = 0; i < leaf->Count; ++i) {
        const Entry& e = *leaf->At(i);
        if ((Last && FCompare(*Last, e) > 0) || (Low && FCompare(*Low, e) > 0) || (High && FCompare(e, *High) > 0))
          return kBad;
        Last = &e;
      }
      return leaf->Count;
    }
    const auto* inner = static_cast<const TInner*>(N);
    if (inner->Count == 0 || inner->Count > Fan) return kBad;
    std::uint64_t total = 0;
    for (std::uint32_t c = 0; c < inner->Count; ++c) {
      if (inner->Child[c]->Parent != inner) return kBad;
      const Entry* low = c > 0 ? inner->Sep(c) : Low;
      const Entry* high = c + 1 < inner->Count ? inner->Sep(c + 1) : High;
      const std::uint64_t sub = CheckSubtree(inner->Child[c], low, high, Depth + 1, LeafDepth, Leaves, Last);
      if (sub != inner->Counts[c]) return kBad;
      total += sub;
    }
    return total;
  }

  [[no_unique_address]] Compare FCompare;
  [[no_unique_address]] Placed FPlaced;
  TNodeBase* FRoot = nullptr;
  std::size_t FCount = 0;
  std::vector<std::unique_ptr<TLeaf[]>> FChunks;
  // Where the chunks lie, by address.
  struct TRange {
    std::uintptr_t Begin;
    std::uintptr_t End;
  };
  std::vector<TRange> FRanges;
  TLeaf* FFreeLeaves = nullptr;
};

}  // namespace vd
