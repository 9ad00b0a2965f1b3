/*
 * Keeps an object's members in an AVL tree and lets a parsed table stay a flat sorted run until
 * the tree is needed. Insert, Search, Delete and the iterator start from FRoot, which is null
 * while a table is packed, so Unpack has to come before them. The typed getters and setters rest
 * on Search and PutO; a value's reference enters an entry through Detach and leaves it through
 * Adopt. The base tree frees only entries, while the table's doDeleteEntry also releases their
 * values.
 */
#include "json/member_table.h"

#include <cstring>
#include <mutex>
#include <vector>

#include "json/value.h"
#include "platform/rtl/strings.h"

namespace json {

// The copy includes the terminator, where name comparison stops. FNameLength and the hash cover
// the full size, so a NUL inside the name stays part of Name() although comparisons end at it.
TJsonAvlEntry::TJsonAvlEntry(const rtl::String& AName, void* Obj)
    : FHash(Hash(AName)), FNameLength(static_cast<std::uint32_t>(AName.size())), FPtr(Obj) {
  auto* name = new rtl::Char[AName.size() + 1];
  std::memcpy(name, AName.c_str(), (AName.size() + 1) * sizeof(rtl::Char));
  FName = name;
}

// The name is not copied and must outlive the entry. AHash must equal Hash of that name, because
// ordering and lookup use it without recomputing.
TJsonAvlEntry::TJsonAvlEntry(const rtl::Char* AName, std::uint32_t ALength, rtl::Cardinal AHash, void* Obj)
    : FPooled(true), FHash(AHash), FName(AName), FNameLength(ALength), FPtr(Obj) {}

TJsonAvlEntry::~TJsonAvlEntry() {
  if (!FPooled && !FBorrowedName) delete[] FName;
}

IJsonObject TJsonAvlEntry::Value() const { return IJsonObject(static_cast<TJsonObject*>(FPtr)); }

void TJsonAvlEntry::SetValue(const IJsonObject& v) {
  // The new reference is taken before the old one is let go, so storing the value already held is
  // harmless: its count goes from 1 to 2 and back to 1. The old value is released at scope exit,
  // when FPtr already holds the new one.
  IJsonObject keep(v);
  IJsonObject old = IJsonObject::Adopt(static_cast<TJsonObject*>(FPtr));
  FPtr = keep.Detach();
}

// ---- tree ----------------------------------------------------------------------------

// Rotations that restore balance at a node whose factor has reached -2 or +2; each
// answers the new root of the subtree. The factor is the height of the later side minus
// that of the earlier.
struct AvlLinks {
  // BuildBalanced is a free function with no access to an entry's private links, so it sets them
  // through this friend.
  static void Set(TJsonAvlEntry* n, TJsonAvlEntry* lt, TJsonAvlEntry* gt, int bf) {
    n->FLt = lt;
    n->FGt = gt;
    n->FBf = static_cast<std::int16_t>(bf);
  }
};

struct AvlOps {
  // Expects a factor of -2 at n. If the earlier child leans the same way or is level, it moves up
  // alone; if it leans later, its later child g must move up instead, since a single rotation
  // would leave the tall part in the middle.
  static TJsonAvlEntry* RotateEarlierHeavy(TJsonAvlEntry* n) {
    TJsonAvlEntry* l = n->FLt;
    if (l->FBf <= 0) {
      n->FLt = l->FGt;
      l->FGt = n;
      if (l->FBf == -1) {
        n->FBf = 0;
        l->FBf = 0;
      } else {
        // A level child occurs only after a deletion. The subtree then keeps its height, which
        // RemoveFrom takes into account.
        l->FBf = 1;
        n->FBf = -1;
      }
      return l;
    }
    TJsonAvlEntry* g = l->FGt;
    l->FGt = g->FLt;
    n->FLt = g->FGt;
    g->FLt = l;
    g->FGt = n;
    // The subtrees of g are split between l and n, so whichever receives the shorter one ends up
    // leaning away from it. With g at 1, l gets the shorter half and becomes -1 while n becomes 0.
    l->FBf = g->FBf == 1 ? -1 : 0;
    n->FBf = g->FBf == -1 ? 1 : 0;
    g->FBf = 0;
    return g;
  }

  // The mirror image of RotateEarlierHeavy, for a factor of +2 at n.
  static TJsonAvlEntry* RotateLaterHeavy(TJsonAvlEntry* n) {
    TJsonAvlEntry* r = n->FGt;
    if (r->FBf >= 0) {
      n->FGt = r->FLt;
      r->FLt = n;
      if (r->FBf == 1) {
        n->FBf = 0;
        r->FBf = 0;
      } else {
        r->FBf = -1;
        n->FBf = 1;
      }
      return r;
    }
    TJsonAvlEntry* g = r->FLt;
    r->FLt = g->FGt;
    n->FGt = g->FLt;
    g->FGt = r;
    g->FLt = n;
    r->FBf = g->FBf == -1 ? 1 : 0;
    n->FBf = g->FBf == 1 ? -1 : 0;
    g->FBf = 0;
    return g;
  }

  static TJsonAvlEntry* Rebalance(TJsonAvlEntry* n) { return n->FBf < 0 ? RotateEarlierHeavy(n) : RotateLaterHeavy(n); }
};

void TJsonAvlTree::Destroy() { Clear(false); }

TJsonAvlTree::~TJsonAvlTree() { Clear(false); }

int TJsonAvlTree::StrComp(const rtl::Char* a, const rtl::Char* b) { return rtl::StrComp(a, b); }

int TJsonAvlTree::CompareNodeNode(const TJsonAvlEntry* node1, const TJsonAvlEntry* node2) const {
  return StrComp(node1->FName, node2->FName);
}

int TJsonAvlTree::CompareKeyNode(const rtl::String& k, const TJsonAvlEntry* h) const {
  return StrComp(k.c_str(), h->FName);
}

int TJsonAvlTree::KeyOrder(rtl::Cardinal hk, const rtl::String& k, const TJsonAvlEntry* node) const {
  // The larger hash comes first: a key with hash 9 against a node with hash 5 gives -1, the
  // earlier side. Insert repeats this rule for two nodes, and both must agree or members could not
  // be found again.
  if (hk != node->FHash) return hk > node->FHash ? -1 : 1;
  return CompareKeyNode(k, node);
}

// Takes ownership of h. Callers must go on with the returned entry, because h is freed when the
// name already exists.
TJsonAvlEntry* TJsonAvlTree::Insert(TJsonAvlEntry* h) {
  ++FCount;
  h->FLt = nullptr;
  h->FGt = nullptr;
  h->FBf = 0;
  if (FRoot == nullptr) {
    FRoot = h;
    return h;
  }
  // s is the deepest node on the way whose factor is not 0 (the one that may tip over),
  // t its parent; the steps below s are recorded as bits.
  TJsonAvlEntry* t = nullptr;
  TJsonAvlEntry* s = FRoot;
  TJsonAvlEntry* p = FRoot;
  std::uint64_t dirs = 0;  // bit i: step i below s went to the later side
  int steps = 0;
  for (;;) {
    int c = h->FHash != p->FHash ? (h->FHash > p->FHash ? -1 : 1) : CompareNodeNode(h, p);
    if (c == 0) {
      // After the swap h carries the old value, so deleting h disposes of that value together with
      // the spare entry. No factor has been changed yet, so leaving here keeps the tree intact.
      std::swap(h->FPtr, p->FPtr);
      doDeleteEntry(h, false);
      --FCount;
      return p;
    }
    TJsonAvlEntry* q = c < 0 ? p->FLt : p->FGt;
    if (c > 0)
      dirs |= std::uint64_t{1} << steps;
    else
      dirs &= ~(std::uint64_t{1} << steps);
    ++steps;
    if (q == nullptr) {
      if (c < 0)
        p->FLt = h;
      else
        p->FGt = h;
      break;
    }
    if (q->FBf != 0) {
      t = p;
      s = q;
      dirs = 0;
      steps = 0;
    }
    p = q;
  }
  // Every node strictly between s and h had factor 0 and now leans toward h.
  TJsonAvlEntry* r = (dirs & 1) != 0 ? s->FGt : s->FLt;
  // Bit 0 is the step out of s itself, so the walk below it begins at bit 1. When h hangs directly
  // under s there is nothing to adjust.
  for (int i = 1; r != h; ++i) {
    const bool gt = ((dirs >> i) & 1) != 0;
    r->FBf = gt ? 1 : -1;
    r = gt ? r->FGt : r->FLt;
  }
  const int a = (dirs & 1) != 0 ? 1 : -1;
  // A factor of 0 is possible here only when s is the root, since the descent moves s only to
  // nodes that lean. The whole tree grows by one level.
  if (s->FBf == 0) {
    s->FBf = a;
  } else if (s->FBf == -a) {
    // The new entry filled the shorter side, so the height of s and everything above it is
    // unchanged.
    s->FBf = 0;
  } else {
    // The taller side grew, giving -2 or +2. The rotation brings the subtree back to its height
    // before the insertion, so only the link from t needs updating and no ancestor's factor
    // changes.
    s->FBf += a;
    TJsonAvlEntry* sub = AvlOps::Rebalance(s);
    if (t == nullptr)
      FRoot = sub;
    else if (t->FLt == s)
      t->FLt = sub;
    else
      t->FGt = sub;
  }
  return h;
}

// Less and greater mean earlier and later in member order, not smaller and larger hashes. With
// hashes 9, 5 and 2 and a key hashing to 4, stLess finds 5 and stGreater finds 2. An exact match
// wins if stEQual is in the set, and stLess wins over stGreater.
TJsonAvlEntry* TJsonAvlTree::Search(const rtl::String& k, TJsonAvlSearchTypes st) const {
  const rtl::Cardinal hk = TJsonAvlEntry::Hash(k);
  TJsonAvlEntry* found = nullptr;
  TJsonAvlEntry* p = FRoot;
  const bool less = st.Contains(stLess);
  const bool greater = !less && st.Contains(stGreater);
  while (p != nullptr) {
    int c = KeyOrder(hk, k, p);
    if (c == 0) {
      if (st.Contains(stEQual)) return p;
      c = less ? -1 : 1;  // the nearest neighbour lies on that side
    } else if ((less && c > 0) || (greater && c < 0)) {
      found = p;
    }
    p = c < 0 ? p->FLt : p->FGt;
  }
  return found;
}

// Answers whether the subtree under p became lower, not whether the name was found; found tells
// that. p refers to the parent's own link, so assigning to it relinks the tree. The removed entry
// is only unhooked, and Delete frees it.
bool TJsonAvlTree::RemoveFrom(TJsonAvlEntry*& p, rtl::Cardinal hk, const rtl::String& k, TJsonAvlEntry*& found) {
  if (p == nullptr) return false;
  const int c = KeyOrder(hk, k, p);
  bool shrunk_lt;
  if (c < 0) {
    if (!RemoveFrom(p->FLt, hk, k, found)) return false;
    shrunk_lt = true;
  } else if (c > 0) {
    if (!RemoveFrom(p->FGt, hk, k, found)) return false;
    shrunk_lt = false;
  } else {
    found = p;
    if (p->FLt == nullptr && p->FGt == nullptr) {
      p = nullptr;
      return true;
    }
    // The nearest neighbour from the taller side takes the node's place.
    const bool from_lt = p->FBf < 0;
    TJsonAvlEntry* n = from_lt ? p->FLt : p->FGt;
    while ((from_lt ? n->FGt : n->FLt) != nullptr) n = from_lt ? n->FGt : n->FLt;
    TJsonAvlEntry* dummy = nullptr;
    // The neighbour is first removed from its old place by its own key, which may rotate that
    // side. Its links are therefore copied from p only afterwards, and it inherits the factor p
    // had before the removal.
    bool dec = RemoveFrom(from_lt ? p->FLt : p->FGt, n->FHash, n->Name(), dummy);
    n->FLt = p->FLt;
    n->FGt = p->FGt;
    n->FBf = p->FBf;
    p = n;
    if (!dec) return false;
    shrunk_lt = from_lt;
  }
  // Losing a level on the earlier side tips the factor toward later. A result of 0 means the
  // taller side shrank and so did the subtree; 1 or -1 means it was level before and keeps its
  // height.
  p->FBf += shrunk_lt ? 1 : -1;
  if (p->FBf == 0) return true;
  if (p->FBf == 1 || p->FBf == -1) return false;
  TJsonAvlEntry* child = p->FBf < 0 ? p->FLt : p->FGt;
  // Has to be read before the rotation, which rewrites the child's factor.
  const bool keeps_height = child->FBf == 0;
  p = AvlOps::Rebalance(p);
  return !keeps_height;
}

IJsonObject TJsonAvlTree::Delete(const rtl::String& k) {
  TJsonAvlEntry* found = nullptr;
  RemoveFrom(FRoot, TJsonAvlEntry::Hash(k), k, found);
  if (found == nullptr) return nullptr;
  IJsonObject result = IJsonObject::Adopt(static_cast<TJsonObject*>(found->FPtr));
  // The reference has moved into result, so the entry must not release it again when it is
  // deleted.
  found->FPtr = nullptr;
  doDeleteEntry(found, false);
  --FCount;
  return result;
}

void TJsonAvlTree::FreeSubtree(TJsonAvlEntry* p, bool all) {
  while (p != nullptr) {
    FreeSubtree(p->FLt, all);
    // The later link is read before the entry is freed. Recursing only into the earlier side and
    // looping over the later one keeps the recursion within the tree's height.
    TJsonAvlEntry* next = p->FGt;
    doDeleteEntry(p, all);
    p = next;
  }
}

void TJsonAvlTree::Clear(bool all) {
  TJsonAvlEntry* root = FRoot;
  // The table is already empty when the first entry is freed, so code that runs while a value is
  // released does not meet half-freed nodes.
  FRoot = nullptr;
  FCount = 0;
  FreeSubtree(root, all);
}

void TJsonAvlTree::Pack(bool all) {
  // Names are collected first because a deletion may rotate the tree and free entries that the
  // iterator's path still points to.
  std::vector<rtl::String> empty;
  TJsonAvlIterator it(this);
  while (it.MoveNext()) {
    if (it.GetIter()->FPtr == nullptr) empty.push_back(it.GetIter()->Name());
  }
  for (const rtl::String& name : empty) Delete(name);
  if (!all) return;
  TJsonAvlIterator rest(this);
  while (rest.MoveNext()) {
    if (auto* v = static_cast<TJsonObject*>(rest.GetIter()->FPtr)) v->Pack(true);
  }
}

rtl::Owned<TJsonAvlIterator> TJsonAvlTree::GetEnumerator() const { return rtl::MakeOwned<TJsonAvlIterator>(this); }

// The plain tree does not know what FPtr points to, so it leaves it alone.
void TJsonAvlTree::doDeleteEntry(TJsonAvlEntry* entry, bool) { FreeEntry(entry); }

void TJsonAvlTree::FreeEntry(TJsonAvlEntry* entry) {
  if (!entry->FPooled) {
    rtl::Free(entry);
    return;
  }
  entry->BeforeDestruction();
  entry->Destroy();
  entry->~TJsonAvlEntry();
}

// ---- iterator ------------------------------------------------------------------------

void TJsonAvlIterator::DownTo(TJsonAvlEntry* node, bool gt) {
  while (node != nullptr) {
    // Callers set FDepth to the level above node, which is -1 for the root. The branch bit is
    // written only when another step follows.
    ++FDepth;
    FPath[FDepth] = node;
    TJsonAvlEntry* next = gt ? node->FGt : node->FLt;
    if (next != nullptr) {
      if (gt)
        FBranch |= 1u << FDepth;
      else
        FBranch &= ~(1u << FDepth);
    }
    node = next;
  }
}

void TJsonAvlIterator::First() {
  FDepth = -1;
  DownTo(FTree->FRoot, false);
}

void TJsonAvlIterator::Last() {
  FDepth = -1;
  DownTo(FTree->FRoot, true);
}

void TJsonAvlIterator::Next() {
  if (FDepth < 0) return;
  TJsonAvlEntry* cur = FPath[FDepth];
  // The next entry is the earliest one of the later side, if there is one. Otherwise the climb
  // goes on until it leaves an earlier side, and the node above that step is next; running out at
  // the root ends the iteration.
  if (cur->FGt != nullptr) {
    FBranch |= 1u << FDepth;
    DownTo(cur->FGt, false);
    return;
  }
  for (;;) {
    if (FDepth == 0) {
      FDepth = -1;
      return;
    }
    --FDepth;
    if ((FBranch >> FDepth & 1u) == 0) return;
  }
}

// Next with the sides exchanged; stepping back from the first entry leaves the iterator off the
// table.
void TJsonAvlIterator::Prior() {
  if (FDepth < 0) return;
  TJsonAvlEntry* cur = FPath[FDepth];
  if (cur->FLt != nullptr) {
    FBranch &= ~(1u << FDepth);
    DownTo(cur->FLt, true);
    return;
  }
  for (;;) {
    if (FDepth == 0) {
      FDepth = -1;
      return;
    }
    --FDepth;
    if ((FBranch >> FDepth & 1u) != 0) return;
  }
}

bool TJsonAvlIterator::MoveNext() {
  // Off the table means both not started and finished, so a further call after false starts again
  // at the first entry.
  if (FDepth < 0)
    First();
  else
    Next();
  return FDepth >= 0;
}

// Follows the same choices as the tree's Search but records the path, so that Next and Prior can
// continue from the entry found.
void TJsonAvlIterator::Search(const rtl::String& k, TJsonAvlSearchTypes st) {
  const rtl::Cardinal hk = TJsonAvlEntry::Hash(k);
  const bool less = st.Contains(stLess);
  const bool greater = !less && st.Contains(stGreater);
  int found = -1;
  int depth = -1;
  TJsonAvlEntry* p = FTree->FRoot;
  while (p != nullptr) {
    ++depth;
    FPath[depth] = p;
    int c = FTree->KeyOrder(hk, k, p);
    if (c == 0) {
      if (st.Contains(stEQual)) {
        found = depth;
        break;
      }
      c = less ? -1 : 1;  // the nearest neighbour lies on that side
    } else if ((less && c > 0) || (greater && c < 0)) {
      found = depth;
    }
    if (c < 0)
      FBranch &= ~(1u << depth);
    else
      FBranch |= 1u << depth;
    p = c < 0 ? p->FLt : p->FGt;
  }
  // The descent may have gone deeper than the match; cutting the path back makes the match
  // current. Without one this is -1, off the table.
  FDepth = found;
}

// ---- table of values -----------------------------------------------------------------

TJsonTableString::~TJsonTableString() {
  // Must come before Clear, which zeroes the count this needs. Clear is called here as well
  // because, inside the base destructor, the virtual doDeleteEntry would be the base version and
  // leave the values unreleased.
  ReleasePacked();
  Clear(false);
}

void TJsonTableString::Destroy() {
  ReleasePacked();
  TJsonAvlTree::Destroy();
}

void TJsonTableString::ReleasePacked() {
  // The exchange hands the run to one caller, so a second call, as when the destructor follows
  // Destroy, releases nothing twice.
  const TJsonPackedMember* packed = FPacked.exchange(nullptr, std::memory_order_acquire);
  if (packed == nullptr) return;
  const rtl::Integer count = FCount;
  FCount = 0;
  for (rtl::Integer i = 0; i < count; ++i) IJsonObject::Adopt(static_cast<TJsonObject*>(packed[i].Value));
}

namespace {

// Tables unpacked at the same moment on several threads wait for each other here.
std::mutex g_unpack_lock;

// A balanced subtree of members [lo, hi) in member order; height answers its height.
TJsonAvlEntry* BuildBalanced(const TJsonPackedMember* m, rtl::Integer lo, rtl::Integer hi, int& height,
                             TJsonAvlEntry* (*make)(const TJsonPackedMember&)) {
  if (lo >= hi) {
    height = 0;
    return nullptr;
  }
  // The middle member becomes the root, so the halves differ by at most one member: four members
  // split into two before and one after. The run must already be in member order, as nothing is
  // compared here.
  const rtl::Integer mid = lo + (hi - lo) / 2;
  TJsonAvlEntry* node = make(m[mid]);
  int lt = 0;
  int gt = 0;
  AvlLinks::Set(node, BuildBalanced(m, lo, mid, lt, make), BuildBalanced(m, mid + 1, hi, gt, make), gt - lt);
  height = 1 + (lt > gt ? lt : gt);
  return node;
}

}  // namespace

void TJsonTableString::UnpackNow() {
  const std::lock_guard<std::mutex> lock(g_unpack_lock);
  // Another thread may have built the tree while this one waited for the lock, so the pointer is
  // checked again. The lock already orders this read, so relaxed is enough.
  const TJsonPackedMember* packed = FPacked.load(std::memory_order_relaxed);
  if (packed == nullptr) return;
  // The entries take over the members' references; the run stays as it was for writers
  // that still read it.
  int height = 0;
  FRoot = BuildBalanced(packed, 0, FCount, height, [](const TJsonPackedMember& m) {
    auto* e = new TJsonAvlEntry(m.Name->Text(), m.Name->Length, m.Name->Hash, m.Value);
    // The entry itself is on the heap and has to be freed there, while its name belongs to the
    // pool and must not be deleted with it.
    e->FPooled = false;
    e->FBorrowedName = true;
    return e;
  });
  // Stored last, with release order: a thread that reads null in Unpack is then sure to see the
  // finished tree. FCount needs no change, as it already counted the packed members.
  FPacked.store(nullptr, std::memory_order_release);
}

void TJsonTableString::doDeleteEntry(TJsonAvlEntry* entry, bool all) {
  if (auto* v = static_cast<TJsonObject*>(entry->FPtr)) {
    // The entry gives up its reference before the value is touched, and the local reference keeps
    // the value alive during Clear. With all, the contents are cleared even if others still hold
    // the value.
    entry->FPtr = nullptr;
    IJsonObject value = IJsonObject::Adopt(v);
    if (all) value->Clear(true);
  }
  FreeEntry(entry);
}

// Unlike GetO, this tells an absent name from a member holding nil: the latter answers true with a
// nil value.
bool TJsonTableString::Find(const rtl::String& k, IJsonObject& value) const {
  TJsonAvlEntry* e = Search(k);
  if (e == nullptr) return false;
  value = e->Value();
  return true;
}

IJsonObject TJsonTableString::GetO(const rtl::String& k) const {
  TJsonAvlEntry* e = Search(k);
  return e == nullptr ? nullptr : e->Value();
}

void TJsonTableString::PutO(rtl::String k, IJsonObject value) {
  // Detach passes the caller's reference to the entry without changing the count. For an existing
  // name, Insert puts the value into the old entry and releases the previous one.
  Insert(rtl::Create<TJsonAvlEntry>(std::move(k), static_cast<void*>(value.Detach())));
}

rtl::String TJsonTableString::GetS(const rtl::String& k) const {
  TJsonAvlEntry* e = Search(k);
  return e == nullptr || e->FPtr == nullptr ? rtl::String() : static_cast<TJsonObject*>(e->FPtr)->AsString();
}

void TJsonTableString::PutS(rtl::String k, const rtl::String& value) { PutO(std::move(k), TJsonObject::Create(value)); }

rtl::Int64 TJsonTableString::GetI(const rtl::String& k) const {
  TJsonAvlEntry* e = Search(k);
  // An absent name and a nil value both read as 0; the other typed getters likewise fall back to
  // an empty or false value.
  return e == nullptr || e->FPtr == nullptr ? 0 : static_cast<TJsonObject*>(e->FPtr)->AsInteger();
}

void TJsonTableString::PutI(rtl::String k, rtl::Int64 value) { PutO(std::move(k), TJsonObject::Create(value)); }

double TJsonTableString::GetD(const rtl::String& k) const {
  TJsonAvlEntry* e = Search(k);
  return e == nullptr || e->FPtr == nullptr ? 0 : static_cast<TJsonObject*>(e->FPtr)->AsDouble();
}

void TJsonTableString::PutD(rtl::String k, double value) { PutO(std::move(k), TJsonObject::Create(value)); }

rtl::Currency TJsonTableString::GetC(const rtl::String& k) const {
  TJsonAvlEntry* e = Search(k);
  return e == nullptr || e->FPtr == nullptr ? rtl::Currency() : static_cast<TJsonObject*>(e->FPtr)->AsCurrency();
}

void TJsonTableString::PutC(rtl::String k, rtl::Currency value) {
  PutO(std::move(k), TJsonObject::CreateCurrency(value));
}

bool TJsonTableString::GetB(const rtl::String& k) const {
  TJsonAvlEntry* e = Search(k);
  return e != nullptr && e->FPtr != nullptr && static_cast<TJsonObject*>(e->FPtr)->AsBoolean();
}

void TJsonTableString::PutB(rtl::String k, bool value) { PutO(std::move(k), TJsonObject::Create(value)); }

TJsonMethod TJsonTableString::GetM(const rtl::String& k) const {
  TJsonAvlEntry* e = Search(k);
  return e == nullptr || e->FPtr == nullptr ? TJsonMethod() : static_cast<TJsonObject*>(e->FPtr)->AsMethod();
}

void TJsonTableString::PutM(rtl::String k, const TJsonMethod& value) { PutO(std::move(k), TJsonObject::Create(value)); }

IJsonObject TJsonTableString::GetN(const rtl::String& k) const {
  IJsonObject v = GetO(k);
  // The new null value is not stored in the table, so changing it does not affect the member.
  return v ? v : TJsonObject::Create(stNull);
}

void TJsonTableString::PutN(rtl::String k, const IJsonObject& value) {
  PutO(std::move(k), value ? value : TJsonObject::Create(stNull));
}

IJsonObject TJsonTableString::GetNames() const {
  IJsonObject result = TJsonObject::Create(stArray);
  TJsonArray* list = result->AsArray();
  TJsonAvlIterator it(this);
  while (it.MoveNext()) list->Add(it.GetIter()->Name());
  return result;
}

// Runs in the same order as GetNames, so equal positions in the two arrays belong to the same
// member. The values are shared with the table, not copied.
IJsonObject TJsonTableString::GetValues() const {
  IJsonObject result = TJsonObject::Create(stArray);
  TJsonArray* list = result->AsArray();
  TJsonAvlIterator it(this);
  while (it.MoveNext()) list->Add(it.GetIter()->Value());
  return result;
}

}  // namespace json
