/*
 * Keeps an ordered tree of nodes and the links between them. The node methods edit one child list
 * and its bookkeeping, while the tree methods combine these edits with the parent, index and level
 * links and then call the change hooks. Attaching and moving check owner, depth and loops before
 * any link changes. A node's stored index may go stale when a caller declines reindexing, so
 * sibling lookups go through PositionOf. In many tree methods a null node stands for the root.
 */
#include "grids/axis/grouping/mem_tree.h"

#include <algorithm>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace vd {

namespace {

constexpr char16_t kMemTreeDifferentOwners[] = u"TBaseTreeNodeVd.Add: Tree nodes can not has different Owners";
constexpr char16_t kMemTreeMaxLevelExceed[] = u"TBaseTreeNodeVd.SetLevel: Max level exceed - ";
constexpr char16_t kMemTreeReferenceLoop[] = u"Reference-loop found";

// In the child modes the destination becomes the parent; in the others it is a sibling of the
// attached node.
bool MemTreeIsChildMode(TNodeAttachModeVd Mode) { return Mode == naAddChildVd || Mode == naAddChildFirstVd; }

// Levels below the node: 0 for a leaf. Iterative, so a deep chain does not exhaust the stack.
rtl::Integer MemTreeSubtreeHeight(TBaseTreeNodeVd* Node) {
  // Most nodes attached are new leaves: no walk for them.
  if (Node->Count() == 0) return 0;
  rtl::Integer height = 0;
  std::vector<std::pair<TBaseTreeNodeVd*, rtl::Integer>> pending{{Node, 0}};
  while (!pending.empty()) {
    // Each entry carries its depth below the start, so a node with a child and a grandchild yields
    // 0, 1 and 2, and the height is 2.
    auto [node, depth] = pending.back();
    pending.pop_back();
    height = std::max(height, depth);
    for (rtl::Integer i = 0; i < node->Count(); ++i) pending.emplace_back(node->Items(i), depth + 1);
  }
  return height;
}

}  // namespace

// ---- node ----

void TBaseTreeNodeVd::Destroy() {
  // Children go first, newest position last, each freeing its own subtree.
  std::vector<TBaseTreeNodeVd*> children;
  // The list is emptied before the first child is freed, so this node never shows a child that is
  // already gone.
  if (FItems != nullptr) children.swap(*FItems);
  for (TBaseTreeNodeVd* child : children) rtl::Free(child);
  ClearItems();
  rtl::TPersistent::Destroy();
}

const std::vector<TBaseTreeNodeVd*>& TBaseTreeNodeVd::Children() const {
  // One shared empty list lets leaves be walked without a list of their own.
  static const std::vector<TBaseTreeNodeVd*> kNoChildren;
  return FItems != nullptr ? *FItems : kNoChildren;
}

std::vector<TBaseTreeNodeVd*>& TBaseTreeNodeVd::ChildList() {
  if (FItems == nullptr) FItems = std::make_unique<std::vector<TBaseTreeNodeVd*>>();
  return *FItems;
}

TBaseTreeNodeVd::TExtras& TBaseTreeNodeVd::Extras() {
  if (FExtras == nullptr) FExtras = std::make_unique<TExtras>();
  return *FExtras;
}

std::vector<TBaseTreeNodeVd*> TBaseTreeNodeVd::TakeChildren(rtl::Passkey<TTreeListVd>) {
  if (FItems == nullptr) return {};
  std::vector<TBaseTreeNodeVd*> children = std::move(*FItems);
  // The node counts no children from here on, but its children flag and visible count stay until
  // ChildrenFreed resets them.
  FItems.reset();
  return children;
}

const rtl::String& TBaseTreeNodeVd::Text() const {
  static const rtl::String kNoText;
  return FExtras != nullptr ? FExtras->Text : kNoText;
}

void TBaseTreeNodeVd::SetText(const rtl::String& Value) {
  // An empty text makes no extras, yet still clears the text of a node that has them.
  if (FExtras != nullptr || !Value.empty()) Extras().Text = Value;
}

void TBaseTreeNodeVd::SetData(rtl::TObject* Value) {
  if (FExtras != nullptr || Value != nullptr) Extras().Data = Value;
}

bool TBaseTreeNodeVd::ExpandedChanging() { return FOwner == nullptr ? true : FOwner->ExpandedChanging(this); }

void TBaseTreeNodeVd::ReserveChildren(rtl::Integer Count) {
  if (Count > 0) ChildList().reserve(static_cast<size_t>(Count));
}

void TBaseTreeNodeVd::ClearItems() {
  // Drops the pointers without freeing the children, so Destroy and DeleteChildren take them out
  // beforehand.
  if (FItems != nullptr) FItems->clear();
}

void TBaseTreeNodeVd::ExpandedChanged() {
  if (FOwner != nullptr) FOwner->ExpandedChanged(this);
}

void TBaseTreeNodeVd::VisibleChanged() {
  // The parent keeps the visible items mark, so the change is reported there and not on this node.
  if (FParent != nullptr) FParent->ChildVisibleChanged();
}

void TBaseTreeNodeVd::SetExpanded(bool Value) {
  if (Value == FExpanded) return;
  // The owner may refuse while the old state still stands; ExpandedChanged runs once the new one
  // is set. Setting the same value asks and reports nothing.
  if (!ExpandedChanging()) return;
  FExpanded = Value;
  ExpandedChanged();
}

void TBaseTreeNodeVd::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  VisibleChanged();
}

void TBaseTreeNodeVd::CheckOwner(const TBaseTreeNodeVd* Node) const {
  // Owners are compared by pointer, so two nodes without an owner pass as well.
  if (Node->FOwner != FOwner) throw rtl::Exception(kMemTreeDifferentOwners);
}

// Appends to the list and answers the position; the node's own parent, index and level links are
// left to the tree.
rtl::Integer TBaseTreeNodeVd::Add(TBaseTreeNodeVd* Node) {
  CheckOwner(Node);
  const rtl::Integer index = Count();
  // The visible count advances only while it equals the number of children. With three children
  // and a count of 3, adding a hidden node leaves 3 against 4, and a visible one added next does
  // not advance it either.
  if (Count() == FVisibleCount && Node->FVisible) ++FVisibleCount;
  ChildList().push_back(Node);
  VisibleItemsChanged();
  return index;
}

void TBaseTreeNodeVd::Insert(rtl::Integer Index, TBaseTreeNodeVd* Node) {
  CheckOwner(Node);
  // Compared before the insertion, which changes Count().
  const bool advanced = Count() == FVisibleCount && Node->FVisible;
  if (advanced) ++FVisibleCount;
  std::vector<TBaseTreeNodeVd*>& items = ChildList();
  items.insert(items.begin() + Index, Node);
  if (!advanced) VisibleItemsChanged();
}

// Takes the pointer out without freeing the node, and the siblings behind it keep their old stored
// index until they are reindexed.
void TBaseTreeNodeVd::Delete(rtl::Integer Index) {
  std::vector<TBaseTreeNodeVd*>& items = ChildList();
  items.erase(items.begin() + Index);
  VisibleItemsChanged();
}

void TBaseTreeNodeVd::Exchange(rtl::Integer Index1, rtl::Integer Index2) {
  if (Index1 == Index2) return;
  // The list is used directly, so the node must have children; the sort gets here only with two or
  // more.
  std::vector<TBaseTreeNodeVd*>& items = *FItems;
  std::swap(items[static_cast<size_t>(Index1)], items[static_cast<size_t>(Index2)]);
  // Both nodes learn their new places, so a swap leaves no stale index on either.
  items[static_cast<size_t>(Index1)]->FIndex = Index1;
  items[static_cast<size_t>(Index2)]->FIndex = Index2;
}

void TBaseTreeNodeVd::SetLevel(rtl::Integer Level) {
  // An unchanged level ends the walk, which relies on the subtree below already having matching
  // levels.
  if (Level == FLevel) return;
  if (FOwner != nullptr && Level > FOwner->MaxLevel())
    throw rtl::Exception(kMemTreeMaxLevelExceed + rtl::IntToStr(FOwner->MaxLevel()));
  FLevel = Level;
  // A node going from level 2 to 4 takes its children to 5 and theirs to 6. AttachNode has the
  // whole depth checked first, so the limit is not met halfway through the subtree.
  for (TBaseTreeNodeVd* child : Children()) child->SetLevel(Level + 1);
}

bool TBaseTreeNodeVd::HasInPath(const TBaseTreeNodeVd* Node) const {
  const TBaseTreeNodeVd* root = FOwner != nullptr ? FOwner->Root() : nullptr;
  // The walk starts at this node, so a node is in its own path; it stops before the root, which is
  // therefore never found.
  for (const TBaseTreeNodeVd* p = this; p != nullptr && p != root; p = p->FParent)
    if (p == Node) return true;
  return false;
}

rtl::Integer TBaseTreeNodeVd::PositionOf(const TBaseTreeNodeVd* Node) const {
  // The stored index is tried first; it is only a hint, since callers may leave it stale.
  const std::vector<TBaseTreeNodeVd*>& items = Children();
  if (Node->FIndex >= 0 && Node->FIndex < Count() && items[static_cast<size_t>(Node->FIndex)] == Node)
    return Node->FIndex;
  auto it = std::find(items.begin(), items.end(), Node);
  return it == items.end() ? -1 : static_cast<rtl::Integer>(it - items.begin());
}

void TBaseTreeNodeVd::SortData(const TCompareNodesProcVd& CompareProc, std::intptr_t ParamSort, bool Recurse) {
  if (Count() == 0) return;
  // Only the leading sortable children are ordered; those behind them keep their places.
  const rtl::Integer n = SortableCount();
  if (n > 1) QuickSort(0, n - 1, CompareProc, ParamSort);
  if (Count() != FVisibleCount) VisibleItemsChanged();
  // The recursion visits all children, including those kept out of the sorting.
  if (Recurse)
    for (rtl::Integer i = 0; i < Count(); ++i) Items(i)->SortData(CompareProc, ParamSort, true);
}

// Sorts the range in place by partitioning around a middle node. Nodes that compare equal may
// change their order. The scans have no bound of their own, so CompareProc must be consistent and
// must not answer that a node differs from itself.
void TBaseTreeNodeVd::QuickSort(rtl::Integer L, rtl::Integer R, const TCompareNodesProcVd& CompareProc,
                                std::intptr_t ParamSort) {
  // Declared outside the loop because the closing condition reads it.
  rtl::Integer i = L;
  do {
    i = L;
    rtl::Integer j = R;
    // The pivot is held as a node, not as a position, so swaps that move it do no harm.
    TBaseTreeNodeVd* pivot = Items((L + R) / 2);
    do {
      while (CompareProc(Items(i), pivot, ParamSort) < 0) ++i;
      while (CompareProc(Items(j), pivot, ParamSort) > 0) --j;
      if (i <= j) {
        Exchange(i, j);
        ++i;
        --j;
      }
    } while (i <= j);
    if (L < j) QuickSort(L, j, CompareProc, ParamSort);
    // The left part was sorted by recursion; the right part is handled by the next pass of this
    // loop.
    L = i;
  } while (i < R);
}

// ---- tree ----

TTreeListVd::TTreeListVd(TTreeNodeClassVd ItemClass) : rtl::TComponent(nullptr), FItemClass(ItemClass) {}

void TTreeListVd::Construct() {
  rtl::TComponent::Construct();
  // The root comes straight from the item class, not through CreateNode, so that class must derive
  // from TBaseTreeNodeVd. It stands at level 0, which puts its children at level 1.
  FRoot.reset(static_cast<TBaseTreeNodeVd*>(FItemClass->Create()));
  FRoot->SetParentLink(nullptr, {});
  FRoot->SetLevel(0);
  FRoot->SetOwnerLink(this, {});
}

// Without a handler the change is allowed.
bool TTreeListVd::ExpandedChanging(TBaseTreeNodeVd* Node) { return OnExpandedChanging ? OnExpandedChanging(Node) : true; }

void TTreeListVd::ExpandedChanged(TBaseTreeNodeVd* Node) {
  if (OnExpandedChanged) OnExpandedChanged(Node);
}

void TTreeListVd::SortData(const TCompareNodesProcVd& CompareProc, std::intptr_t ParamSort, bool Recurse) {
  FRoot->SortData(CompareProc, ParamSort, Recurse);
}

TBaseTreeNodeVd* TTreeListVd::NewNode(const rtl::String& Text, rtl::TObject* Data) {
  TBaseTreeNodeVd* node = CreateNode();
  // The owner is set before any attachment, since CheckOwner refuses a node whose owner differs
  // from the parent's. The node hangs nowhere yet and belongs to the caller.
  node->SetOwnerLink(this, {});
  if (!Text.empty()) node->SetText(Text);
  node->SetData(Data);
  return node;
}

TBaseTreeNodeVd* TTreeListVd::AddChild(const rtl::String& Text, TBaseTreeNodeVd* Parent, rtl::TObject* Data) {
  // Holds the node until it is attached, so one refused for its level is freed when the exception
  // leaves.
  rtl::Owned<TBaseTreeNodeVd> node{NewNode(Text, Data)};
  AttachNode(node.get(), Parent, true, naAddChildVd);
  return node.release();
}

TBaseTreeNodeVd* TTreeListVd::ParentForMode(TBaseTreeNodeVd* Destination, TNodeAttachModeVd Mode) const {
  if (MemTreeIsChildMode(Mode)) return Destination;
  return Destination->Parent();
}

void TTreeListVd::CheckAttach(TBaseTreeNodeVd* Node, TBaseTreeNodeVd* NewParent) const {
  // Both checks run before the tree changes, so a refused attach leaves it as it was.
  NewParent->CheckOwner(Node);
  // Under a parent at level 2, a node with two levels below it reaches 2 + 1 + 2 = 5, which passes
  // when the limit is 5 and raises when it is 4.
  if (NewParent->Level() + 1 + MemTreeSubtreeHeight(Node) > FMaxLevel)
    throw rtl::Exception(kMemTreeMaxLevelExceed + rtl::IntToStr(FMaxLevel));
}

void TTreeListVd::AttachNode(TBaseTreeNodeVd* Node, TBaseTreeNodeVd* Destination, bool ReIndex,
                             TNodeAttachModeVd Mode) {
  // The node must already be out of any former parent's list, since nothing here removes it;
  // MoveTo does that first.
  if (Node == nullptr || Node == FRoot.get()) return;
  if (Destination == nullptr) Destination = FRoot.get();
  // The root has no siblings, so the sibling modes do nothing there.
  if (Destination == FRoot.get() && !MemTreeIsChildMode(Mode)) return;
  TBaseTreeNodeVd* parent = ParentForMode(Destination, Mode);
  if (parent == nullptr) return;
  CheckAttach(Node, parent);
  switch (Mode) {
    case naAddVd:
      // Appending shifts no sibling, so no reindexing is asked for.
      AttachNode(Node, parent, false, naAddChildVd);
      break;
    case naAddFirstVd:
      AttachNode(Node, parent, ReIndex, naAddChildFirstVd);
      break;
    case naAddChildVd:
      Node->SetParentLink(parent, {});
      parent->SetHasChildrenLink(true, {});
      // Add answers the position the node took, which becomes its index.
      Node->SetIndexLink(parent->Add(Node), {});
      Node->SetLevel(parent->Level() + 1);
      break;
    case naAddChildFirstVd:
      Node->SetParentLink(parent, {});
      parent->SetHasChildrenLink(true, {});
      parent->Insert(0, Node);
      Node->SetIndexLink(0, {});
      Node->SetLevel(parent->Level() + 1);
      // Every former child moved up by one, so the whole list is renumbered. When the caller
      // declines, PositionOf still finds them by searching.
      if (ReIndex) ReIndexChildren(parent, false, -1, -1);
      break;
    case naInsertVd: {
      // The node takes the destination's place and pushes it one further; a destination not found
      // counts as position 0.
      const rtl::Integer pos = std::max<rtl::Integer>(parent->PositionOf(Destination), 0);
      Node->SetParentLink(parent, {});
      parent->SetHasChildrenLink(true, {});
      parent->Insert(pos, Node);
      Node->SetIndexLink(pos, {});
      Node->SetLevel(parent->Level() + 1);
      // Siblings before the position did not move, so numbering starts there.
      if (ReIndex) ReIndexChildren(parent, false, -1, pos);
      break;
    }
    case naAddAfterVd: {
      // Turned into an append or an insertion before the next sibling: after the second of three
      // children, pos is 1 and the node goes in front of Items(2).
      const rtl::Integer pos = parent->PositionOf(Destination);
      if (pos == parent->Count() - 1)
        AttachNode(Node, Destination, ReIndex, naAddVd);
      else
        AttachNode(Node, parent->Items(pos + 1), ReIndex, naInsertVd);
      break;
    }
  }
  NodeAttachChanged(Node, 0, nullptr, -1);
}

// Needs a node that has a parent, and calls no change hook. The node keeps its owner and level, so
// it can be attached again in the same tree.
void TTreeListVd::Unlink(TBaseTreeNodeVd* Node, bool ReIndex, TBaseTreeNodeVd*& OldParent, rtl::Integer& OldIndex) {
  OldParent = Node->Parent();
  OldIndex = OldParent->PositionOf(Node);
  if (OldIndex >= 0) OldParent->Delete(OldIndex);
  OldParent->SetHasChildrenLink(OldParent->Count() > 0, {});
  // Renumbering starts at the gap. When the last child left, OldIndex equals the new count and
  // nobody has moved.
  if (ReIndex && OldIndex >= 0 && OldIndex < OldParent->Count()) ReIndexChildren(OldParent, false, -1, OldIndex);
  Node->SetParentLink(nullptr, {});
  Node->SetIndexLink(-1, {});
}

// The node is not freed: once it is out, the caller must attach or free it.
void TTreeListVd::ExtractNode(TBaseTreeNodeVd* Node, bool ReIndex) {
  if (Node == nullptr || Node->Parent() == nullptr) return;
  TBaseTreeNodeVd* oldParent = nullptr;
  rtl::Integer oldIndex = -1;
  Unlink(Node, ReIndex, oldParent, oldIndex);
  NodeAttachChanged(Node, 1, oldParent, oldIndex);
}

void TTreeListVd::MoveTo(TBaseTreeNodeVd* Node, TBaseTreeNodeVd* Destination, TNodeAttachModeVd Mode, bool ReIndex) {
  if (Node == nullptr || Node == FRoot.get()) return;
  if (Destination == nullptr) Destination = FRoot.get();
  if (Destination == FRoot.get() && !MemTreeIsChildMode(Mode)) return;
  // Checked while the node still hangs in the tree, because moving it below itself would cut the
  // branch off in a ring. A node given as its own destination raises too.
  if (Destination->HasInPath(Node)) throw rtl::Exception(kMemTreeReferenceLoop);
  TBaseTreeNodeVd* parent = ParentForMode(Destination, Mode);
  if (parent == nullptr) return;
  // AttachNode checks again, but by then the node is unlinked; checking here leaves a refused move
  // with the node in its old place.
  CheckAttach(Node, parent);
  // A node that hangs nowhere yet is simply attached.
  if (Node->Parent() != nullptr) {
    TBaseTreeNodeVd* oldParent = nullptr;
    rtl::Integer oldIndex = -1;
    // Unlink is used instead of ExtractNode, so a move does not report an extraction.
    Unlink(Node, ReIndex, oldParent, oldIndex);
  }
  // The destination's position is looked up after the unlinking. Inserting A before C in A, B, C
  // finds C at 1 in the remaining B, C and gives B, A, C.
  AttachNode(Node, Destination, ReIndex, Mode);
}

void TTreeListVd::DeleteChildren(TBaseTreeNodeVd* Node) {
  if (Node == nullptr) Node = FRoot.get();
  // The children are taken off first, so the node shows none while FreeNode, which a derived tree
  // may override, runs.
  const std::vector<TBaseTreeNodeVd*> children = Node->TakeChildren({});
  for (TBaseTreeNodeVd* child : children) FreeNode(child);
  Node->ClearItems();
  Node->ChildrenFreed({});
  ChildrenDeleted(Node);
}

void TTreeListVd::DeleteNode(TBaseTreeNodeVd* Node, bool ReIndex) {
  // Null does nothing here, whereas DeleteChildren would take it for the root and empty the tree.
  if (Node == nullptr) return;
  DeleteChildren(Node);
  // The root is emptied but stays, since the tree needs it for its whole life.
  if (Node == FRoot.get()) return;
  // The extraction is reported while the node is still alive, so the freeing has to come last.
  ExtractNode(Node, ReIndex);
  FreeNode(Node);
}

void TTreeListVd::ReIndexChildren(TBaseTreeNodeVd* Node, bool Recurse, rtl::Integer ToIndex, rtl::Integer FromIndex) {
  if (Node == nullptr) Node = FRoot.get();
  // A bound of -1 stands for the first or the last child. Note the parameter order: ToIndex comes
  // before FromIndex.
  if (FromIndex == -1) FromIndex = 0;
  if (ToIndex == -1) ToIndex = Node->Count() - 1;
  for (rtl::Integer i = FromIndex; i <= ToIndex && i < Node->Count(); ++i) {
    TBaseTreeNodeVd* child = Node->Items(i);
    child->SetIndexLink(i, {});
    if (Recurse) ReIndexChildren(child, true, -1, -1);
  }
  Node->VisibleItemsChanged();
}

void TTreeListVd::Expand(TBaseTreeNodeVd* Node, bool Recurse) {
  if (Node == nullptr) Node = FRoot.get();
  // Leaves are passed over, and the root is never marked expanded; only its children are.
  if (Node->Count() == 0) return;
  if (Node != FRoot.get()) Node->SetExpanded(true);
  // The children are visited even when the node's own expansion was refused.
  if (Recurse)
    for (rtl::Integer i = 0; i < Node->Count(); ++i) Expand(Node->Items(i), true);
}

void TTreeListVd::Collapse(TBaseTreeNodeVd* Node, bool Recurse) {
  if (Node == nullptr) Node = FRoot.get();
  // Unlike Expand, this also clears the flag on leaves and on the root.
  Node->SetExpanded(false);
  if (Recurse)
    for (rtl::Integer i = 0; i < Node->Count(); ++i) Collapse(Node->Items(i), true);
}

// ---- navigation ----

TBaseTreeNodeVd* TTreeListVd::GetFirstChild(TBaseTreeNodeVd* Node) const {
  if (Node == nullptr) Node = FRoot.get();
  return Node->Count() > 0 ? Node->Items(0) : nullptr;
}

TBaseTreeNodeVd* TTreeListVd::GetLastChild(TBaseTreeNodeVd* Node) const {
  if (Node == nullptr) Node = FRoot.get();
  return Node->Count() > 0 ? Node->Items(Node->Count() - 1) : nullptr;
}

TBaseTreeNodeVd* TTreeListVd::GetPrevSibling(TBaseTreeNodeVd* Node) const {
  if (Node == nullptr || Node->Parent() == nullptr) return nullptr;
  // The actual position is asked for, since the stored index may be stale.
  const rtl::Integer pos = Node->Parent()->PositionOf(Node);
  return pos > 0 ? Node->Parent()->Items(pos - 1) : nullptr;
}

TBaseTreeNodeVd* TTreeListVd::GetNextSibling(TBaseTreeNodeVd* Node) const {
  if (Node == nullptr || Node->Parent() == nullptr) return nullptr;
  const rtl::Integer pos = Node->Parent()->PositionOf(Node);
  // Without the test for -1, a node missing from the list would get the first child as its next
  // sibling.
  return pos >= 0 && pos + 1 < Node->Parent()->Count() ? Node->Parent()->Items(pos + 1) : nullptr;
}

TBaseTreeNodeVd* TTreeListVd::NextSkippingChildren(TBaseTreeNodeVd* Node) const {
  // Climbs until some ancestor has a next sibling: with B and C under A and D after A, C leads to
  // D. Reaching the root means the walk is over.
  for (TBaseTreeNodeVd* n = Node; n != nullptr && n != FRoot.get(); n = n->Parent())
    if (TBaseTreeNodeVd* sibling = GetNextSibling(n)) return sibling;
  return nullptr;
}

TBaseTreeNodeVd* TTreeListVd::GetNext(TBaseTreeNodeVd* Node) const {
  if (Node == nullptr) return nullptr;
  if (Node->Count() > 0) return Node->Items(0);
  return NextSkippingChildren(Node);
}

TBaseTreeNodeVd* TTreeListVd::GetPrevious(TBaseTreeNodeVd* Node) const {
  if (Node == nullptr || Node == FRoot.get()) return nullptr;
  // The mirror of GetNext: the node before is the deepest last descendant of the previous sibling,
  // or that sibling if it is a leaf, or else the parent. The root is not handed out.
  if (TBaseTreeNodeVd* sibling = GetPrevSibling(Node)) {
    TBaseTreeNodeVd* last = GetLastDescendant(sibling);
    return last != nullptr ? last : sibling;
  }
  return Node->Parent() == FRoot.get() ? nullptr : Node->Parent();
}

TBaseTreeNodeVd* TTreeListVd::GetLastDescendant(TBaseTreeNodeVd* Node) const {
  if (Node == nullptr) Node = FRoot.get();
  // Stays null when the node has no children, which GetPrevious relies on.
  TBaseTreeNodeVd* last = nullptr;
  for (TBaseTreeNodeVd* n = Node; n->Count() > 0; n = n->Items(n->Count() - 1)) last = n->Items(n->Count() - 1);
  return last;
}

bool TTreeListVd::HasChildren(TBaseTreeNodeVd* Node) const {
  if (Node == nullptr) Node = FRoot.get();
  return Node->Count() > 0;
}

TBaseTreeNodeVd* TTreeListVd::GetFirstVisible() const {
  // Starting at the top level and skipping children keeps the search there, so nothing under a
  // hidden node is considered.
  TBaseTreeNodeVd* node = GetFirstChild(FRoot.get());
  while (node != nullptr && !node->Visible()) node = NextSkippingChildren(node);
  return node;
}

bool TTreeListVd::GetPathVisible(TBaseTreeNodeVd* Node, bool ConsiderCollapsed) const {
  if (Node == nullptr || Node == FRoot.get()) return false;
  // Only the ancestors are tested, so the node's own visibility is the caller's to check.
  for (TBaseTreeNodeVd* p = Node->Parent(); p != nullptr && p != FRoot.get(); p = p->Parent())
    if (!p->Visible() || (ConsiderCollapsed && !p->Expanded())) return false;
  return true;
}

TBaseTreeNodeVd* TTreeListVd::GetNextVisible(TBaseTreeNodeVd* Node, bool ConsiderCollapsed) const {
  if (Node == nullptr || Node == FRoot.get()) return nullptr;
  TBaseTreeNodeVd* node = Node;
  while (node != FRoot.get() && node->Parent() != nullptr && (!node->Visible() || !GetPathVisible(node, ConsiderCollapsed))) {
    node = node->Parent();
    while (ConsiderCollapsed && node != FRoot.get() && node->Parent() != nullptr && !node->Expanded()) node = node->Parent();
  }
  TBaseTreeNodeVd* from = node;
  if (node->Count() > 0 && (node->Expanded() || !ConsiderCollapsed)) {
    if (node->Items(0)->Visible()) return node->Items(0);
    // With the first child hidden, the scan below starts from it and so tries its siblings before
    // climbing back to this node's own.
    from = node->Items(0);
  }
  for (TBaseTreeNodeVd* n = from; n != nullptr && n != FRoot.get(); n = n->Parent()) {
    TBaseTreeNodeVd* parent = n->Parent();
    if (parent == nullptr) return nullptr;
    // Hidden siblings are passed over together with their subtrees. When no later sibling is
    // visible, the search goes on one level up.
    for (rtl::Integer i = parent->PositionOf(n) + 1; i < parent->Count(); ++i)
      if (parent->Items(i)->Visible()) return parent->Items(i);
  }
  return nullptr;
}

}  // namespace vd
