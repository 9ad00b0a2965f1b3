#pragma once
// The in-memory table's key index: entries kept ascending by key and addressed by position
// (0..Count-1), where attaching, changing or deleting one record costs O(log n) whatever
// order the keys arrive in. The default auto-increment hands out descending keys, which would
// move every entry of a sorted array on each insert; a balanced tree whose nodes know their
// subtree sizes answers "entry at position" and "position of entry" by one walk instead.
//
// The balance is by weight (subtree sizes, which the positions need anyway), so a node
// carries no colour: three links, the entry counts of its two subtrees and the entry. With
// both counts in the node itself, a walk down or up reads only the nodes on its path, never
// a sibling, which at a million entries is a cache miss saved per level. Nodes come from
// chunks the tree owns and go back to its free list on erase, which keeps a million entries
// near 32 bytes each beyond the entry and makes a node's address, its handle, stable until
// that node is erased. A record keeps its node's handle and reads its position when asked,
// instead of every position after it being renumbered.
//
// Compare is a three-way comparison: Compare(a, b) answers something that compares with 0
// (an int, or a std::*_ordering) as a sorts before, with or after b. Insert and Build
// compare entries with entries; the searches compare a key with an entry, key first, so a
// search may use any key type the comparison accepts. A comparison may throw (keys that do
// not compare): the tree is then as it was before the call.

#include <algorithm>
#include <bit>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <memory>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/passkey.h"
#include "platform/rtl/types.h"

namespace vd {

template <class Entry, class Compare = std::compare_three_way>
class TKeyTreeVd {
 public:
  // A node's address is the handle of its entry. The links and counts live in the tree's
  // own node type, which no one else can name, so a handle shows its entry alone.
  class TNode {
   public:
    TNode(const TNode&) = delete;
    TNode& operator=(const TNode&) = delete;
    const Entry& Value() const { return static_cast<const TLinkedNode*>(this)->FEntry; }

   protected:
    TNode() = default;
    ~TNode() = default;
  };

 private:
  struct TLinkedNode : TNode {
    TLinkedNode() {}
    ~TLinkedNode() {}
    TLinkedNode* FLeft;
    // A node on the free list points its right link at itself.
    TLinkedNode* FRight;
    TLinkedNode* FParent;
    // Entries in the left and the right subtree.
    std::uint32_t FLeftCount;
    std::uint32_t FRightCount;
    // Alive only while the node is in the tree: free nodes hold no entry.
    union {
      Entry FEntry;
    };
  };

 public:
  // In-order, ascending by key; stays valid while its node is in the tree.
  class TIterator {
   public:
    using iterator_category = std::forward_iterator_tag;
    using value_type = Entry;
    using difference_type = std::ptrdiff_t;
    using pointer = const Entry*;
    using reference = const Entry&;

    TIterator() = default;
    TIterator(TLinkedNode* ANode, rtl::Passkey<TKeyTreeVd>) : FNode(ANode) {}
    const Entry& operator*() const { return FNode->FEntry; }
    const Entry* operator->() const { return &FNode->FEntry; }
    TIterator& operator++() {
      FNode = Next(FNode);
      return *this;
    }
    TIterator operator++(int) {
      TIterator was = *this;
      FNode = Next(FNode);
      return was;
    }
    bool operator==(const TIterator&) const = default;
    TNode* Handle() const { return FNode; }

   private:
    TLinkedNode* FNode = nullptr;
  };

  explicit TKeyTreeVd(Compare ACompare = Compare()) : FCompare(std::move(ACompare)) {}
  TKeyTreeVd(const TKeyTreeVd&) = delete;
  TKeyTreeVd& operator=(const TKeyTreeVd&) = delete;
  // Handles move with the nodes: they stay valid in the tree moved to.
  TKeyTreeVd(TKeyTreeVd&& Other) noexcept(kNothrowMove) : FCompare(std::move(Other.FCompare)) { SwapNodes(Other); }
  // This and Swap also exchange the comparisons, which a lambda's closure cannot do;
  // everything else takes any copyable one.
  TKeyTreeVd& operator=(TKeyTreeVd&& Other) noexcept(kNothrowMove) {
    TKeyTreeVd gone(std::move(Other));
    Swap(gone);
    return *this;
  }
  ~TKeyTreeVd() { Clear(); }

  void Swap(TKeyTreeVd& Other) noexcept(kNothrowMove) {
    using std::swap;
    swap(FCompare, Other.FCompare);
    SwapNodes(Other);
  }

  rtl::Integer Count() const { return Size(FRoot); }

  // Adds after the entries with an equal key, so equal keys keep the order they came in;
  // answers the new entry's position and, through Node, its handle.
  rtl::Integer Insert(Entry AEntry, TNode** Node = nullptr) {
    TLinkedNode* parent = nullptr;
    bool left = false;
    rtl::Integer pos = 0;
    // The counts are raised on the way down, where the nodes are read anyway. Rotations
    // keep a subtree's total, so whether a node needs one depends on its own new counts
    // alone: the way down also finds the highest such node, and the way back up after the
    // link goes no further than it (most inserts need no way back at all).
    TLinkedNode* highest = nullptr;
    TLinkedNode* node = nullptr;
    try {
      for (TLinkedNode* n = FRoot; n;) {
        Prefetch(n);
        Prefetch(n);
        const bool toLeft = FCompare(std::as_const(AEntry), std::as_const(n->FEntry)) < 0;
        parent = n;
        left = toLeft;
        if (!toLeft) pos += n->FLeftCount + 1;
        n->FLeftCount += toLeft;
        n->FRightCount += !toLeft;
        if (!highest && !Balanced(n)) highest = n;
        n = toLeft ? n->FLeft : n->FRight;
      }
      node = Acquire();
      std::construct_at(&node->FEntry, std::move(AEntry));
    } catch (...) {
      // A comparison that throws (or a failed allocation or copy) takes back the counts
      // raised so far: the tree is as it was.
      if (node) PutBack(node);
      Uncount(parent, left);
      throw;
    }
    node->FLeft = node->FRight = nullptr;
    node->FParent = parent;
    node->FLeftCount = node->FRightCount = 0;
    if (!parent)
      FRoot = node;
    else if (left)
      parent->FLeft = node;
    else
      parent->FRight = node;
    for (TLinkedNode* p = parent; highest;) {
      const bool last = p == highest;
      TLinkedNode* top = Rebalance(p);
      if (last) break;
      p = top->FParent;
    }
    if (Node) *Node = node;
    return pos;
  }

  // The first position whose entry does not sort before Key (Count when none); Node gets
  // that entry's handle, or nullptr at Count.
  template <class Key>
  rtl::Integer LowerBound(const Key& K, TNode** Node = nullptr) const {
    return Bound<true>(K, Node);
  }
  // The first position whose entry sorts after Key (Count when none); Node as above.
  template <class Key>
  rtl::Integer UpperBound(const Key& K, TNode** Node = nullptr) const {
    return Bound<false>(K, Node);
  }
  // True when an entry equals Key: Pos and Node then give one of the equal entries (the
  // first met on the way down, not necessarily the first in order). Otherwise Pos gets the
  // position an entry with Key would be inserted at and Node gets nullptr.
  template <class Key>
  bool Find(const Key& K, rtl::Integer* Pos, TNode** Node = nullptr) const {
    rtl::Integer pos = 0;
    for (TLinkedNode* n = FRoot; n;) {
      Prefetch(n);
      auto c = FCompare(K, std::as_const(n->FEntry));
      if (c < 0) {
        n = n->FLeft;
      } else if (c > 0) {
        pos += n->FLeftCount + 1;
        n = n->FRight;
      } else {
        if (Pos) *Pos = pos + n->FLeftCount;
        if (Node) *Node = n;
        return true;
      }
    }
    if (Pos) *Pos = pos;
    if (Node) *Node = nullptr;
    return false;
  }

  // The handles of the entries just before and just after Node's in order, nullptr past
  // either end; found by a short walk from Node, not from the root.
  TNode* PrevNode(const TNode* Node) const { return Prev(const_cast<TLinkedNode*>(Linked(Node))); }
  TNode* NextNode(const TNode* Node) const { return Next(const_cast<TLinkedNode*>(Linked(Node))); }

  // Whether Node is one of this tree's nodes and holds an entry now. Node may be any
  // address, that of a node erased, of another tree or of memory since freed: only the
  // tree's own bookkeeping is read until the address is known to be one of its live nodes.
  // Those who keep handles of entries that may have left (a record keeps its entry's)
  // ask this instead of keeping a mark of their own beside each handle.
  bool Holds(const TNode* Node) const {
    const auto at = reinterpret_cast<std::uintptr_t>(Node);
    // The last range beginning at or before Node.
    auto range = std::upper_bound(FRanges.begin(), FRanges.end(), at,
                                  [](std::uintptr_t A, const TRange& R) { return A < R.Begin; });
    if (range == FRanges.begin()) return false;
    --range;
    if (at >= range->End || (at - range->Begin) % sizeof(TLinkedNode) != 0) return false;
    // The newest chunk's nodes past the fresh mark were never handed out.
    const TLinkedNode* n = Linked(Node);
    const bool newest = range->Begin == reinterpret_cast<std::uintptr_t>(FChunks.back().get());
    if (newest && n >= FFresh) return false;
    return n->FRight != n;
  }

  // A position outside 0..Count-1 raises EListError.
  const Entry& At(rtl::Integer Pos) const { return LinkedAt(Pos)->FEntry; }
  TNode* NodeAt(rtl::Integer Pos) const { return LinkedAt(Pos); }
  // A handle that is nil, erased or another tree's raises EListError.
  rtl::Integer PositionOf(const TNode* Node) const {
    CheckNode(Node);
    const TLinkedNode* n = Linked(Node);
    auto pos = static_cast<rtl::Integer>(n->FLeftCount);
    for (; n->FParent; n = n->FParent)
      pos += (n == n->FParent->FRight) * (static_cast<rtl::Integer>(n->FParent->FLeftCount) + 1);
    if (n != FRoot) NodeError();
    return pos;
  }

  // The handle's entry leaves the tree; every other handle stays valid.
  void Erase(TNode* Node) {
    PositionOf(Node);
    TLinkedNode* node = Linked(Node);
    Unlink(node);
    std::destroy_at(&node->FEntry);
    PutBack(node);
  }
  void Erase(rtl::Integer Pos) {
    TLinkedNode* node = LinkedAt(Pos);
    Unlink(node);
    std::destroy_at(&node->FEntry);
    PutBack(node);
  }

  // Frees every node; all handles become invalid.
  void Clear() {
    if constexpr (!std::is_trivially_destructible_v<Entry>)
      for (TLinkedNode* n = First(); n; n = Next(n)) std::destroy_at(&n->FEntry);
    FRoot = nullptr;
    FChunks.clear();
    FRanges.clear();
    FFree = FFresh = FFreshEnd = nullptr;
  }

  // Replaces the contents with Entries (an index's rebuild): linear when they come sorted,
  // sorted first otherwise, equal keys keeping their order in the vector. The old handles
  // become invalid; the new ones are read by iterating. A comparison that throws leaves
  // the old contents in place.
  void Build(std::vector<Entry> Entries) {
    auto less = [this](const Entry& A, const Entry& B) { return FCompare(A, B) < 0; };
    if (!std::is_sorted(Entries.begin(), Entries.end(), less)) std::stable_sort(Entries.begin(), Entries.end(), less);
    TKeyTreeVd fresh(FCompare);
    const std::size_t n = Entries.size();
    if (n) {
      // Chunks of one size, so the i-th entry's node is found by division.
      const std::size_t per = std::min(std::bit_ceil(n), kMaxChunk);
      auto slot = [&fresh, per](std::size_t I) { return &fresh.FChunks[I / per][I % per]; };
      for (std::size_t i = 0; i < n; i += per) fresh.AddChunk(per);
      std::size_t made = 0;
      try {
        for (; made < n; ++made) std::construct_at(&slot(made)->FEntry, std::move(Entries[made]));
      } catch (...) {
        while (made) std::destroy_at(&slot(--made)->FEntry);
        throw;
      }
      fresh.FRoot = LinkBalanced(slot, 0, n, nullptr);
      fresh.FFresh = slot(n - 1) + 1;
      fresh.FFreshEnd = fresh.FChunks.back().get() + per;
    }
    SwapNodes(fresh);
  }

  TIterator begin() const { return TIterator(First(), {}); }
  TIterator end() const { return TIterator(); }

  // Whether every link, count and balance in the tree holds, in O(n): the shape is not
  // otherwise seen from outside, where a lost rotation would only show as slowness.
  bool CheckStructure() const { return !FRoot || (!FRoot->FParent && CheckSubtree(FRoot) >= 0); }

 private:
  // The balance of Adams' weight-balanced trees with the integer parameters shown sound for
  // both insertion and deletion: a subtree's weight (size + 1) is at most Delta times its
  // sibling's, and a rotation is single when the inner grandchild weighs less than Ratio
  // times the outer one.
  static constexpr std::uint64_t kDelta = 3;
  static constexpr std::uint64_t kRatio = 2;
  void SwapNodes(TKeyTreeVd& Other) noexcept {
    using std::swap;
    swap(FRoot, Other.FRoot);
    swap(FChunks, Other.FChunks);
    swap(FRanges, Other.FRanges);
    swap(FFree, Other.FFree);
    swap(FFresh, Other.FFresh);
    swap(FFreshEnd, Other.FFreshEnd);
  }

  static constexpr bool kNothrowMove =
      std::is_nothrow_move_constructible_v<Compare> && std::is_nothrow_swappable_v<Compare>;
  // Chunks grow with the tree, from a few nodes for a small index to 64 KiB, which the heap
  // still serves from its free memory: a larger block would be mapped afresh from the
  // system, and every page of it faulted in, each time an index is filled again.
  static constexpr std::size_t kMinChunk = 16;
  static constexpr std::size_t kMaxChunk =
      std::max(std::bit_floor(std::size_t{65536} / sizeof(TLinkedNode)), kMinChunk);

  static rtl::Integer Size(const TLinkedNode* N) {
    return N ? static_cast<rtl::Integer>(N->FLeftCount + N->FRightCount + 1) : 0;
  }

  [[noreturn]] static void IndexError(rtl::Integer Pos) {
    throw rtl::EListError(u"List index out of bounds (" + rtl::IntToStr(Pos) + u")");
  }
  [[noreturn]] static void NodeError() { throw rtl::EListError(u"Key tree node is not in this tree"); }
  static void CheckNode(const TNode* Node) {
    const TLinkedNode* n = Linked(Node);
    if (!n || n->FRight == n) NodeError();
  }
  // Every handle is the base of one of the tree's own nodes.
  static TLinkedNode* Linked(TNode* Node) { return static_cast<TLinkedNode*>(Node); }
  static const TLinkedNode* Linked(const TNode* Node) { return static_cast<const TLinkedNode*>(Node); }

  TLinkedNode* LinkedAt(rtl::Integer Pos) const {
    if (Pos < 0 || Pos >= Count()) IndexError(Pos);
    TLinkedNode* n = FRoot;
    for (;;) {
      const auto l = static_cast<rtl::Integer>(n->FLeftCount);
      if (Pos < l) {
        n = n->FLeft;
      } else if (Pos == l) {
        return n;
      } else {
        Pos -= l + 1;
        n = n->FRight;
      }
    }
  }

  TLinkedNode* First() const {
    TLinkedNode* n = FRoot;
    if (n)
      while (n->FLeft) n = n->FLeft;
    return n;
  }
  static TLinkedNode* Prev(TLinkedNode* N) {
    if (N->FLeft) {
      N = N->FLeft;
      while (N->FRight) N = N->FRight;
      return N;
    }
    while (N->FParent && N == N->FParent->FLeft) N = N->FParent;
    return N->FParent;
  }
  static TLinkedNode* Next(TLinkedNode* N) {
    if (N->FRight) {
      N = N->FRight;
      while (N->FLeft) N = N->FLeft;
      return N;
    }
    while (N->FParent && N == N->FParent->FRight) N = N->FParent;
    return N->FParent;
  }

  template <bool Lower, class Key>
  rtl::Integer Bound(const Key& K, TNode** Node) const {
    TLinkedNode* found = nullptr;
    rtl::Integer pos = 0;
    for (TLinkedNode* n = FRoot; n;) {
      Prefetch(n);
      auto c = FCompare(K, std::as_const(n->FEntry));
      if (Lower ? c <= 0 : c < 0) {
        found = n;
        n = n->FLeft;
      } else {
        pos += n->FLeftCount + 1;
        n = n->FRight;
      }
    }
    if (Node) *Node = found;
    return pos;
  }

  // Points whatever held Old (its parent's link, or the root) at New.
  void Replace(TLinkedNode* Old, TLinkedNode* New) {
    TLinkedNode* p = Old->FParent;
    if (!p)
      FRoot = New;
    else if (p->FLeft == Old)
      p->FLeft = New;
    else
      p->FRight = New;
  }
  // X's right child takes its place, X becoming that child's left one.
  void RotateLeft(TLinkedNode* X) {
    TLinkedNode* y = X->FRight;
    X->FRight = y->FLeft;
    if (y->FLeft) y->FLeft->FParent = X;
    Replace(X, y);
    y->FParent = X->FParent;
    y->FLeft = X;
    X->FParent = y;
    X->FRightCount = y->FLeftCount;
    y->FLeftCount = X->FLeftCount + X->FRightCount + 1;
  }
  void RotateRight(TLinkedNode* X) {
    TLinkedNode* y = X->FLeft;
    X->FLeft = y->FRight;
    if (y->FRight) y->FRight->FParent = X;
    Replace(X, y);
    y->FParent = X->FParent;
    y->FRight = X;
    X->FParent = y;
    X->FLeftCount = y->FRightCount;
    y->FRightCount = X->FLeftCount + X->FRightCount + 1;
  }
  // A subtree's weight: its entry count + 1.
  static std::uint64_t Weight(std::uint32_t Count) { return std::uint64_t{Count} + 1; }
  // Asks for both children while the comparison waits on its key (often behind a pointer
  // of its own): the next level then comes mostly from the cache, whichever way it goes.
  static void Prefetch(const TLinkedNode* N) {
    __builtin_prefetch(N->FLeft);
    __builtin_prefetch(N->FRight);
  }
  static bool Balanced(const TLinkedNode* X) {
    const std::uint64_t wl = Weight(X->FLeftCount), wr = Weight(X->FRightCount);
    return wr <= kDelta * wl && wl <= kDelta * wr;
  }
  // The subtree's entry count, or -1 when something in it does not hold.
  static std::int64_t CheckSubtree(const TLinkedNode* N) {
    std::int64_t l = 0, r = 0;
    if (N->FLeft && (N->FLeft->FParent != N || (l = CheckSubtree(N->FLeft)) < 0)) return -1;
    if (N->FRight && (N->FRight->FParent != N || (r = CheckSubtree(N->FRight)) < 0)) return -1;
    if (l != N->FLeftCount || r != N->FRightCount || !Balanced(N)) return -1;
    return l + r + 1;
  }
  // Lowers the counts on the way from P, whose Left side it starts with, to the root.
  static void Uncount(TLinkedNode* P, bool Left) {
    while (P) {
      P->FLeftCount -= Left;
      P->FRightCount -= !Left;
      TLinkedNode* up = P->FParent;
      Left = up && up->FLeft == P;
      P = up;
    }
  }
  // Restores the balance at X after one entry came or went below it; answers the node now
  // at X's place, whose counts are already right.
  TLinkedNode* Rebalance(TLinkedNode* X) {
    const std::uint64_t wl = Weight(X->FLeftCount), wr = Weight(X->FRightCount);
    if (wr > kDelta * wl) {
      TLinkedNode* r = X->FRight;
      if (Weight(r->FLeftCount) >= kRatio * Weight(r->FRightCount)) RotateRight(r);
      RotateLeft(X);
      return X->FParent;
    }
    if (wl > kDelta * wr) {
      TLinkedNode* l = X->FLeft;
      if (Weight(l->FRightCount) >= kRatio * Weight(l->FLeftCount)) RotateLeft(l);
      RotateRight(X);
      return X->FParent;
    }
    return X;
  }

  // Takes X out of the tree's structure (its entry stays) and rebalances the way up. A node
  // with two children gives its place to its successor node, not its entry to X's node, so
  // the successor's handle keeps pointing at the successor's entry.
  void Unlink(TLinkedNode* X) {
    // The lowest node that lost an entry below it, and on which side.
    TLinkedNode* p;
    bool left;
    if (X->FLeft && X->FRight) {
      TLinkedNode* s = X->FRight;
      while (s->FLeft) s = s->FLeft;
      if (s->FParent != X) {
        p = s->FParent;
        left = true;
        p->FLeft = s->FRight;
        if (s->FRight) s->FRight->FParent = p;
        s->FRight = X->FRight;
        X->FRight->FParent = s;
      } else {
        p = s;
        left = false;
      }
      s->FLeft = X->FLeft;
      X->FLeft->FParent = s;
      Replace(X, s);
      s->FParent = X->FParent;
      s->FLeftCount = X->FLeftCount;
      s->FRightCount = X->FRightCount;
    } else {
      TLinkedNode* c = X->FLeft ? X->FLeft : X->FRight;
      p = X->FParent;
      left = p && p->FLeft == X;
      if (c) c->FParent = p;
      Replace(X, c);
    }
    // Here the way up is needed for the counts anyway, so each node is rebalanced on it.
    while (p) {
      p->FLeftCount -= left;
      p->FRightCount -= !left;
      TLinkedNode* top = Rebalance(p);
      p = top->FParent;
      left = p && p->FLeft == top;
    }
  }

  TLinkedNode* Acquire() {
    if (FFree) {
      TLinkedNode* n = FFree;
      FFree = n->FLeft;
      return n;
    }
    if (FFresh == FFreshEnd) {
      const std::size_t size = std::clamp(static_cast<std::size_t>(Count()), kMinChunk, kMaxChunk);
      AddChunk(size);
      FFresh = FChunks.back().get();
      FFreshEnd = FFresh + size;
    }
    return FFresh++;
  }
  template <class T>
  static void RoomForOneMore(std::vector<T>& List) {
    if (List.size() == List.capacity()) List.reserve(List.size() + List.size() / 2 + 8);
  }
  // A chunk of Size nodes becomes the newest, its range known to Holds.
  void AddChunk(std::size_t Size) {
    // Room in both lists first, so nothing below fails once the chunk is made; in steps of
    // half a list, where a step of one copies a list whole at each new chunk.
    RoomForOneMore(FChunks);
    RoomForOneMore(FRanges);
    auto chunk = std::make_unique<TLinkedNode[]>(Size);
    const auto begin = reinterpret_cast<std::uintptr_t>(chunk.get());
    const TRange range{begin, begin + Size * sizeof(TLinkedNode)};
    FRanges.insert(std::upper_bound(FRanges.begin(), FRanges.end(), range,
                                    [](const TRange& A, const TRange& B) { return A.Begin < B.Begin; }),
                   range);
    FChunks.push_back(std::move(chunk));
  }
  // The node's entry is already gone.
  void PutBack(TLinkedNode* N) {
    N->FRight = N;
    N->FLeft = FFree;
    FFree = N;
  }

  // The sorted nodes Slot(Lo)..Slot(Hi - 1) as a perfectly balanced subtree under Parent.
  template <class TSlot>
  static TLinkedNode* LinkBalanced(const TSlot& Slot, std::size_t Lo, std::size_t Hi, TLinkedNode* Parent) {
    if (Lo >= Hi) return nullptr;
    const std::size_t mid = Lo + (Hi - Lo) / 2;
    TLinkedNode* n = Slot(mid);
    n->FParent = Parent;
    n->FLeftCount = static_cast<std::uint32_t>(mid - Lo);
    n->FRightCount = static_cast<std::uint32_t>(Hi - mid - 1);
    n->FLeft = LinkBalanced(Slot, Lo, mid, n);
    n->FRight = LinkBalanced(Slot, mid + 1, Hi, n);
    return n;
  }

  [[no_unique_address]] Compare FCompare;
  TLinkedNode* FRoot = nullptr;
  std::vector<std::unique_ptr<TLinkedNode[]>> FChunks;
  // Where the chunks lie, by address.
  struct TRange {
    std::uintptr_t Begin;
    std::uintptr_t End;
  };
  std::vector<TRange> FRanges;
  TLinkedNode* FFree = nullptr;
  // The newest chunk's nodes never handed out yet.
  TLinkedNode* FFresh = nullptr;
  TLinkedNode* FFreshEnd = nullptr;
};

}  // namespace vd
