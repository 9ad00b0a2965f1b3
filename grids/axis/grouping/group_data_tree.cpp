#include "grids/axis/grouping/group_data_tree.h"

#include <algorithm>
#include <cassert>
#include <exception>
#include <limits>
#include <optional>
#include <unordered_map>
#include <utility>

#include "components/tools/data/variant_helpers.h"
#include "grids/axis/bars/axis_bar.h"
#include "grids/axis/grouping/group_footers.h"
#include "grids/axis/grouping/group_node_pool.h"
#include "platform/db/fields.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/variant_kinds.h"

namespace vd {

namespace {

// A read of one table record, ended whatever happens, unless a handler of the program freed
// the table during the read (the grid's step then ends with an exception on its way out).
class TGroupTreeRecordRead {
 public:
  TGroupTreeRecordRead(TGridDataGroupsHostVd* Host, IMemTableVd* Table, rtl::Integer ViewRecNo)
      : FHost(Host), FTable(Table) {
    FTable->BeginRecordReading(ViewRecNo);
  }
  ~TGroupTreeRecordRead() {
    if (std::uncaught_exceptions() > 0 && FHost != nullptr && FHost->DataSetGone()) return;
    FTable->EndRecordReading();
  }
  TGroupTreeRecordRead(const TGroupTreeRecordRead&) = delete;
  TGroupTreeRecordRead& operator=(const TGroupTreeRecordRead&) = delete;

 private:
  TGridDataGroupsHostVd* FHost;
  IMemTableVd* FTable;
};

// The node's key, read without a copy of one it holds: a group's key may be a long text,
// and a build compares keys for every record.
class TGroupTreeKey {
 public:
  explicit TGroupTreeKey(const TGroupDataTreeNodeVd& Node) : FHeld(Node.HeldKey()) {
    if (FHeld == nullptr) FOwn.emplace(Node.DataSetRecordViewNo());
  }
  const rtl::Variant& Get() const { return FHeld != nullptr ? *FHeld : *FOwn; }

 private:
  const rtl::Variant* FHeld;
  // Made only for a record's view number: a group's key is read where it is.
  std::optional<rtl::Variant> FOwn;
};

// The key's last element set to Value.
rtl::Variant GroupTreeWithLastElement(rtl::Variant Key, const rtl::Variant& Value) {
  if (rtl::VarIsArray(Key)) Key.SetElement(rtl::VarArrayHighBound(Key, 1), Value);
  return Key;
}

// The same value of the same kind, not merely equal as keys (1 and 1.0, or two texts a
// comparison takes as equal): only then may a record's key be told by its groups' keys.
bool GroupTreeSameValue(const rtl::Variant& A, const rtl::Variant& B) {
  const rtl::TVarType type = A.VarType();
  if (type != B.VarType()) return false;
  if (rtl::VarTypeFitsInt64(type)) return A.AsInt64() == B.AsInt64();
  switch (type) {
    case rtl::varEmpty:
    case rtl::varNull:
      return true;
    case rtl::varBoolean:
      return A.AsBoolean() == B.AsBoolean();
    case rtl::varUString:
      return *A.StringData() == *B.StringData();
    case rtl::varString:
      return *A.AnsiStringData() == *B.AnsiStringData();
    default:
      return false;
  }
}

// The relation of two group keys as CompareVariantsVd tells it. Two integer keys, which most
// grouping fields hold, compare as their Int64 values, as the general comparison compares
// them, without its walk through arrays, Null, custom kinds and conversions: a build asks it
// several times for every record.
rtl::TVariantRelationship GroupTreeKeyRelation(const rtl::Variant& A, const rtl::Variant& B) {
  if (rtl::VarTypeFitsInt64(A.VarType()) && rtl::VarTypeFitsInt64(B.VarType())) {
    const rtl::Int64 a = A.AsInt64();
    const rtl::Int64 b = B.AsInt64();
    return a < b ? rtl::vrLessThan : (b < a ? rtl::vrGreaterThan : rtl::vrEqual);
  }
  return CompareVariantsVd(A, B);
}

// A key whose kind orders with every other such key the one way: an integer or Null.
bool GroupTreeOrderedKey(const rtl::Variant& Key) {
  return rtl::VarTypeFitsInt64(Key.VarType()) || Key.VarType() == rtl::varNull;
}

// The key as an integer, where it is one.
rtl::Int64 GroupTreeIntOf(const rtl::Variant& Key) { return rtl::VarTypeFitsInt64(Key.VarType()) ? Key.AsInt64() : 0; }

// Whether the group's key, an integer (Int) or Null, equals Key, another such key, as the
// comparison tells: the group's integer is read once for all the records that follow it.
bool GroupTreeTrailHolds(const TGroupDataTreeNodeVd& Group, rtl::Int64 Int, const rtl::Variant& Key) {
  const rtl::TVarType own = TGroupTreeKey(Group).Get().VarType();
  if (rtl::VarTypeFitsInt64(Key.VarType())) return rtl::VarTypeFitsInt64(own) && Key.AsInt64() == Int;
  return Key.VarType() == rtl::varNull && own == rtl::varNull;
}

}  // namespace

// ---- node ----

void* TGroupDataTreeNodeVd::operator new(std::size_t Size) { return TGroupNodePoolVd::Allocate(Size); }

void TGroupDataTreeNodeVd::operator delete(void* Node, std::size_t) { TGroupNodePoolVd::Release(Node); }

TGroupDataTreeNodeVd::TGroupPart& TGroupDataTreeNodeVd::Part() {
  if (FGroupPart == nullptr) FGroupPart = std::make_unique<TGroupPart>();
  return *FGroupPart;
}

const rtl::Variant& TGroupDataTreeNodeVd::HeldKeyValue() const {
  static const rtl::Variant kNoKey;
  return FGroupPart != nullptr ? FGroupPart->Key : kNoKey;
}

void TGroupDataTreeNodeVd::SetKeyValue(const rtl::Variant& Value) {
  // A record keyed by its own view number, as every record is, keeps no copy of it.
  if (FGroupDataTreeNodeType == dntDataSetRecordVd && Value.VarType() == rtl::varInteger &&
      Value.AsInteger() == FDataSetRecordViewNo) {
    FKeyIsViewNo = true;
    if (FGroupPart != nullptr) FGroupPart->Key = rtl::Variant();
    return;
  }
  FKeyIsViewNo = false;
  Part().Key = Value;
}

void TGroupDataTreeNodeVd::SetDataSetRecordViewNo(rtl::Integer Value) {
  // The key stays what it was when the number moves alone.
  if (FKeyIsViewNo && Value != FDataSetRecordViewNo) {
    Part().Key = rtl::Variant(FDataSetRecordViewNo);
    FKeyIsViewNo = false;
  }
  FDataSetRecordViewNo = Value;
}

void TGroupDataTreeNodeVd::SetNodeType(TGroupDataTreeNodeTypeVd Value) {
  if (FKeyIsViewNo && Value != dntDataSetRecordVd) {
    Part().Key = rtl::Variant(FDataSetRecordViewNo);
    FKeyIsViewNo = false;
  }
  FGroupDataTreeNodeType = Value;
}

void TGroupDataTreeNodeVd::SetDataGroupLevel(TGridDataGroupLevelVd* Value) {
  if (FGroupPart != nullptr || Value != nullptr) Part().Level = Value;
}

const rtl::String& TGroupDataTreeNodeVd::DisplayValue() const {
  static const rtl::String kNoText;
  return FGroupPart != nullptr ? FGroupPart->DisplayValue : kNoText;
}

void TGroupDataTreeNodeVd::SetDisplayValue(const rtl::String& Value) {
  if (FGroupPart != nullptr || !Value.empty()) Part().DisplayValue = Value;
}

const std::vector<rtl::Variant>& TGroupDataTreeNodeVd::FooterValues() const {
  static const std::vector<rtl::Variant> kNoValues;
  return FGroupPart != nullptr ? FGroupPart->FooterValues : kNoValues;
}

std::vector<rtl::Variant>& TGroupDataTreeNodeVd::FooterValues() { return Part().FooterValues; }

rtl::Variant TGroupDataTreeNodeVd::FullKey() const {
  if (!FFullKeyFromPath)
    return FGroupPart != nullptr && FGroupPart->FullKey != nullptr ? *FGroupPart->FullKey : rtl::Variant();
  std::vector<const TGroupDataTreeNodeVd*> groups;
  for (const TGroupDataTreeNodeVd* p = Parent(); p != nullptr && p->NodeType() == dntDataGroupVd; p = p->Parent())
    groups.push_back(p);
  const auto n = static_cast<rtl::Integer>(groups.size());
  rtl::Variant key = rtl::VarArrayCreate({0, n}, rtl::varVariant);
  for (rtl::Integer i = 0; i < n; ++i) key.SetElement(i, groups[static_cast<size_t>(n - 1 - i)]->KeyValue());
  key.SetElement(n, rtl::Variant(FDataSetRecordViewNo));
  return key;
}

rtl::Integer TGroupDataTreeNodeVd::Count() const {
  const rtl::Integer n = TBaseTreeNodeVd::Count() - FFooterItemCount;
  return n < 0 ? 0 : n;
}

TGroupDataTreeNodeVd* TGroupDataTreeNodeVd::GetDataItem(rtl::Integer Index) const {
  return static_cast<TGroupDataTreeNodeVd*>(TBaseTreeNodeVd::Items(Index));
}

TGroupDataTreeNodeVd* TGroupDataTreeNodeVd::GetFooterItem(rtl::Integer Index) const {
  return static_cast<TGroupDataTreeNodeVd*>(TBaseTreeNodeVd::Items(Count() + Index));
}

TGridGroupDataTreeVd* TGroupDataTreeNodeVd::Owner() const {
  return static_cast<TGridGroupDataTreeVd*>(TBaseTreeNodeVd::Owner());
}

void TGroupDataTreeNodeVd::SetFooterItemCount(rtl::Integer Value) {
  TGridGroupDataTreeVd* tree = Owner();
  while (FFooterItemCount < Value) {
    auto* node = static_cast<TGroupDataTreeNodeVd*>(tree->NewNode(rtl::String(), nullptr));
    node->SetNodeType(dntDataGroupFooterVd);
    tree->AttachNode(node, this, true, naAddChildVd);
    ++FFooterItemCount;
  }
  while (FFooterItemCount > Value) {
    TBaseTreeNodeVd* last = TBaseTreeNodeVd::Items(FullItemCount() - 1);
    --FFooterItemCount;
    tree->DeleteNode(last, true);
  }
}

void TGroupDataTreeNodeVd::ResetFooters() {
  TGridDataGroupsVd* groups = Owner()->GridDataGroups();
  TGridDataGroupFootersVd* footers = nullptr;
  if (this == Owner()->Root())
    footers = groups->Footers();
  else if (DataGroupLevel() != nullptr)
    footers = DataGroupLevel()->UsedFooters();
  const rtl::Integer n = footers != nullptr ? footers->Count() : 0;
  SetFooterItemCount(n);
  for (rtl::Integer i = 0; i < n; ++i) {
    TGroupDataTreeNodeVd* node = GetFooterItem(i);
    node->SetNodeType(dntDataGroupFooterVd);
    node->Part().Footer = footers->Items(i);
    node->ClearFooterValues(footers->Items(i)->ColumnItems()->Count());
  }
}

rtl::Integer TGroupDataTreeNodeVd::RowHeight() {
  if (FRowHeightNeedUpdate) UpdateRowHeight();
  return FRowHeight;
}

void TGroupDataTreeNodeVd::UpdateRowHeight() {
  TGridGroupDataTreeVd* tree = Owner();
  TGridDataGroupsHostVd* grid = tree->Grid();
  if (FGroupDataTreeNodeType == dntDataSetRecordVd) {
    if (tree->GridDataGroups()->RecordRowHeightReadsRecord()) {
      TGroupTreeRecordRead read(grid, tree->Table(), FDataSetRecordViewNo);
      FRowHeight = grid->DataRowHeight();
    } else {
      FRowHeight = grid->DataRowHeight();
    }
  } else {
    FRowHeight = grid->CalcGroupNodeRowHeight(this);
  }
  FRowHeightNeedUpdate = false;
}

ui::TCheckBoxState TGroupDataTreeNodeVd::ChildSelectionState() {
  TGridGroupDataTreeVd* tree = Owner();
  rtl::Integer total = 0;
  rtl::Integer selected = 0;
  std::vector<TGroupDataTreeNodeVd*> pending{this};
  while (!pending.empty()) {
    TGroupDataTreeNodeVd* node = pending.back();
    pending.pop_back();
    for (rtl::Integer i = 0; i < node->Count(); ++i) {
      TGroupDataTreeNodeVd* child = node->GetDataItem(i);
      if (child->NodeType() == dntDataGroupVd) {
        pending.push_back(child);
      } else if (child->NodeType() == dntDataSetRecordVd) {
        ++total;
        TGroupTreeRecordRead read(tree->Grid(), tree->Table(), child->DataSetRecordViewNo());
        if (tree->Grid()->CurrentRowSelected()) ++selected;
      }
    }
  }
  if (selected == 0) return ui::cbUnchecked;
  return selected == total ? ui::cbChecked : ui::cbGrayed;
}

bool TGroupDataTreeNodeVd::RecordNodeLastInGroup() const {
  if (FGroupDataTreeNodeType != dntDataSetRecordVd || Parent() == nullptr) return false;
  return Parent()->Count() > 0 && Parent()->GetDataItem(Parent()->Count() - 1) == this;
}

bool TGroupDataTreeNodeVd::CanAppendDataRec() const {
  const rtl::Integer last = Owner()->GridDataGroups()->ActiveGroupLevelsCount();
  if (FGroupDataTreeNodeType == dntDataGroupVd) return Level() == last;
  if (FGroupDataTreeNodeType == dntDataGroupFooterVd) {
    TGroupDataTreeNodeVd* parent = Parent();
    return parent != nullptr && parent->NodeType() == dntDataGroupVd && parent->Level() == last &&
           parent->FooterItemCount() > 0 && parent->GetFooterItem(0) == this;
  }
  return false;
}

void TGroupDataTreeNodeVd::AppendDataRec(IMemTableVd* AIntMemTable, db::TDataSet* ADataSet) {
  if (Count() == 0 || GetDataItem(0)->NodeType() != dntDataSetRecordVd) return;
  TGroupDataTreeNodeVd* lastRec = GetDataItem(Count() - 1);
  TGridGroupDataTreeVd* tree = Owner();
  tree->GridDataGroups()->SetInsertingKeyValue(
      GroupTreeWithLastElement(lastRec->FullKey(), rtl::Variant(std::numeric_limits<rtl::Integer>::max())));
  TGridDataGroupsHostVd* grid = tree->Grid();
  const bool setHere = !grid->InternalUpdatingDatasetPos();
  if (setHere) grid->SetInternalUpdatingDatasetPos(true);
  auto after = rtl::ScopeExit([&] {
    if (!setHere) return;
    grid->SelectDataNodeByViewRecNo(AIntMemTable->GetCurrentViewRecNo());
    grid->SetInternalUpdatingDatasetPos(false);
  });
  if (lastRec->DataSetRecordViewNo() == AIntMemTable->GetViewRecordCount() - 1) {
    ADataSet->Append();
    return;
  }
  db::TBookmark bookmark;
  {
    TGroupTreeRecordRead read(grid, AIntMemTable, lastRec->DataSetRecordViewNo());
    bookmark = ADataSet->GetBookmark();
  }
  ADataSet->GotoBookmark(bookmark);
  ADataSet->Next();
  ADataSet->Insert();
}

// ---- tree ----

TGridGroupDataTreeVd::TGridGroupDataTreeVd(TGridDataGroupsVd* AGridDataGroups, TTreeNodeClassVd ItemClass)
    : TTreeListVd(ItemClass),
      FGridDataGroups(AGridDataGroups),
      FNodePool(new TGroupNodePoolVd(sizeof(TGroupDataTreeNodeVd))) {}

TGridGroupDataTreeVd::~TGridGroupDataTreeVd() { FNodePool->Abandon(); }

TBaseTreeNodeVd* TGridGroupDataTreeVd::CreateNode() {
  TGroupNodePoolVd::TMaking making(FNodePool);
  return TTreeListVd::CreateNode();
}

void TGridGroupDataTreeVd::FreeNode(TBaseTreeNodeVd* Node) {
  TGridDataGroupsHostVd* host = Grid();
  if (host == nullptr || !host->DataWentInSteps()) return rtl::Free(Node);
  // One free for all the nodes the steps keep: a table closed under a paint takes out a node
  // per record.
  if (FKept == nullptr || FKept->Freed) {
    FKept = std::make_shared<TKeptNodes>();
    host->FreeAfterDataSteps([kept = FKept] {
      kept->Freed = true;
      for (TBaseTreeNodeVd* node : std::exchange(kept->Nodes, {})) rtl::Free(node);
    });
  }
  FKept->Nodes.push_back(Node);
}

void TGridGroupDataTreeVd::ExpandedChanged(TBaseTreeNodeVd* Node) {
  TTreeListVd::ExpandedChanged(Node);
  if (FUpateCount == 0) RebuildFlatVisibleList();
}

TGroupDataTreeNodeVd* TGridGroupDataTreeVd::GetNodeToInsertForKey1(TGroupDataTreeNodeVd* ParentNode,
                                                                   const rtl::Variant& Key1, TSortOrderVd SortOrder,
                                                                   TNodeAttachModeVd& InsertMode) {
  const rtl::Integer n = ParentNode->Count();
  if (n == 0) {
    InsertMode = naAddChildVd;
    return nullptr;
  }
  const rtl::TVariantRelationship afterRel = SortOrder == soAscVd ? rtl::vrGreaterThan : rtl::vrLessThan;
  const rtl::TVariantRelationship beforeRel = SortOrder == soAscVd ? rtl::vrLessThan : rtl::vrGreaterThan;
  auto relation = [&](rtl::Integer i) {
    return GroupTreeKeyRelation(TGroupTreeKey(*ParentNode->GetDataItem(i)).Get(), Key1);
  };
  if (relation(0) == afterRel) {
    InsertMode = naInsertVd;
    return ParentNode->GetDataItem(0);
  }
  const rtl::TVariantRelationship lastRel = relation(n - 1);
  if (lastRel == beforeRel) {
    InsertMode = naAddVd;
    return ParentNode->GetDataItem(n - 1);
  }
  // Records come mostly in their groups' order: the last group is the one asked for again.
  if (lastRel == rtl::vrEqual && GroupTreeSameValue(TGroupTreeKey(*ParentNode->GetDataItem(n - 1)).Get(), Key1)) {
    InsertMode = naAddChildVd;
    return ParentNode->GetDataItem(n - 1);
  }
  rtl::Integer lo = 0;
  rtl::Integer hi = n - 1;
  rtl::Integer mid = (hi - lo) / 2;
  for (;;) {
    const rtl::TVariantRelationship r = relation(mid);
    if (r == afterRel) {
      hi = mid;
    } else if (r == beforeRel) {
      lo = mid;
    } else {
      InsertMode = naAddChildVd;
      return ParentNode->GetDataItem(mid);
    }
    const rtl::Integer next = (hi + lo) / 2;
    if (next == mid) break;
    mid = next;
  }
  // The last child is never before the key here, so the search stops short of it.
  assert(mid + 1 < n);
  TGroupDataTreeNodeVd* child = ParentNode->GetDataItem(mid + 1);
  InsertMode = relation(mid + 1) == rtl::vrEqual ? naAddChildVd : naInsertVd;
  return child;
}

void TGridGroupDataTreeVd::AddDataNode(TGroupDataTreeNodeVd* Node, TGroupDataTreeNodeVd* Destination,
                                       TNodeAttachModeVd Mode, bool ReIndex) {
  if (Mode == naAddChildVd && Destination != nullptr && Destination->FooterItemCount() > 0) {
    Destination = Destination->GetFooterItem(0);
    Mode = naInsertVd;
  } else if (Mode == naAddVd && Destination != nullptr && Destination->Parent() != nullptr &&
             Destination->Parent()->FooterItemCount() > 0) {
    Destination = Destination->Parent()->GetFooterItem(0);
    Mode = naInsertVd;
  }
  AttachNode(Node, Destination, ReIndex, Mode);
}

TGroupDataTreeNodeVd* TGridGroupDataTreeVd::AddChildDataNode(const rtl::String& Text, TGroupDataTreeNodeVd* Parent,
                                                             rtl::TObject* Data) {
  if (Parent == nullptr) Parent = Root();
  if (Parent->FooterItemCount() == 0 || Parent->FullItemCount() == 0) return Cast(AddChild(Text, Parent, Data));
  auto* node = Cast(NewNode(Text, Data));
  AttachNode(node, Parent->GetFooterItem(0), true, naInsertVd);
  return node;
}

TGroupDataTreeNodeVd* TGridGroupDataTreeVd::AddRecordNodeForKey(const rtl::Variant& AKey, rtl::Integer RecViewNo) {
  const rtl::Integer levels = FGridDataGroups->ActiveGroupLevelsCount();
  std::vector<rtl::Variant> keys;
  keys.reserve(static_cast<size_t>(levels));
  for (rtl::Integer i = 0; i < levels; ++i) keys.push_back(AKey.GetElement(i));
  return AddNodeForKeys(keys.data(), AKey.GetElement(levels), RecViewNo);
}

TGroupDataTreeNodeVd* TGridGroupDataTreeVd::AddNodeForKeys(const rtl::Variant* Keys, const rtl::Variant& RecKey,
                                                           rtl::Integer RecViewNo) {
  bool existing = true;
  TGroupDataTreeNodeVd* parent = GroupOfKeys(Keys, RecViewNo, existing);
  TNodeAttachModeVd mode = naAddChildVd;
  // A tree filled from empty in view order takes each record after those already in its
  // group, where the search would put it.
  TGroupDataTreeNodeVd* at =
      existing && FTrail == nullptr ? GetNodeToInsertForKey1(parent, RecKey, soAscVd, mode) : nullptr;
  if (at != nullptr) {
    auto* node = Cast(NewNode(rtl::String(), nullptr));
    AddDataNode(node, at, mode == naAddChildVd ? naInsertVd : mode, true);
    return node;
  }
  return AddChildDataNode(rtl::String(), parent, nullptr);
}

TGroupDataTreeNodeVd* TGridGroupDataTreeVd::GroupOfKeys(const rtl::Variant* Keys, rtl::Integer RecViewNo,
                                                        bool& Existing) {
  TGroupDataTreeNodeVd* parent = Root();
  TNodeAttachModeVd mode = naAddChildVd;
  Existing = true;
  bool& existing = Existing;
  const rtl::Integer levels = FGridDataGroups->ActiveGroupLevelsCount();
  const bool trailing = FTrail != nullptr && static_cast<rtl::Integer>(FTrail->Groups.size()) == levels;
  if (FTrail != nullptr) FTrail->PathSame = trailing;
  for (rtl::Integer i = 0; i < levels; ++i) {
    TGridDataGroupLevelVd* level = FGridDataGroups->GetActiveGroupLevels(i);
    const rtl::Variant& key = Keys[i];
    TGroupDataTreeNodeVd* group = nullptr;
    TGroupDataTreeNodeVd* at = nullptr;
    if (trailing) {
      const size_t l = static_cast<size_t>(i);
      if (!GroupTreeOrderedKey(key)) FTrail->Ordered[l] = false;
      // The group the last record went into, where this key is its key. Among siblings
      // whose keys all order one way, and no two of them equal, the search would find it.
      TGroupDataTreeNodeVd* last = FTrail->Groups[l];
      if (existing && FTrail->Ordered[l] && last != nullptr && last->Parent() == parent &&
          GroupTreeTrailHolds(*last, FTrail->Ints[l], key)) {
        // Integers or Nulls equal and of one kind are the same value.
        FTrail->PathSame = FTrail->PathSame && TGroupTreeKey(*last).Get().VarType() == key.VarType();
        parent = last;
        continue;
      }
      FTrail->PathSame = false;
    }
    if (existing) {
      at = GetNodeToInsertForKey1(parent, key, level->SortOrder(), mode);
      if (at != nullptr && mode == naAddChildVd) {
        if (at->DataSetRecordViewNo() == -1) at->SetDataSetRecordViewNo(RecViewNo);
        parent = at;
        if (trailing) FTrail->Take(static_cast<size_t>(i), at, GroupTreeIntOf(TGroupTreeKey(*at).Get()));
        continue;
      }
      existing = false;
    }
    if (at != nullptr) {
      group = Cast(NewNode(rtl::String(), nullptr));
      AddDataNode(group, at, mode, true);
    } else {
      group = AddChildDataNode(rtl::String(), parent, nullptr);
    }
    group->SetDataGroupLevel(level);
    group->SetNodeType(dntDataGroupVd);
    group->SetDataSetRecordViewNo(RecViewNo);
    group->SetKeyValue(key);
    if (FUnreadTable != nullptr) {
      TGroupTreeRecordRead read(Grid(), FUnreadTable, RecViewNo);
      group->SetDisplayValue(level->GetKeyValueAsText(group));
    } else {
      group->SetDisplayValue(level->GetKeyValueAsText(group));
    }
    group->SetExpanded(FGridDataGroups->DefaultStateExpanded());
    group->RowDataChanged();
    group->ResetFooters();
    parent = group;
    if (trailing) FTrail->Take(static_cast<size_t>(i), group, GroupTreeIntOf(key));
  }
  return parent;
}

TGroupDataTreeNodeVd* TGridGroupDataTreeVd::AddRecordNode(rtl::Variant FullKey, rtl::Integer RecViewNo) {
  TGroupDataTreeNodeVd* node = AddRecordNodeForKey(FullKey, RecViewNo);
  node->SetDataGroupLevel(nullptr);
  node->SetNodeType(dntDataSetRecordVd);
  node->SetRecordViewNo(RecViewNo);
  node->SetFullKey(std::move(FullKey));
  node->RowDataChanged();
  return node;
}

// What the first pass of a build learnt of each view record: the group it goes into, as
// the ordinal the build gave that group, and the key of a record whose groups do not tell
// it. A group's ordinal rides in its flat index, which no group being built has yet; a
// program's handler that has the flat list made meanwhile overwrites it, so an index that
// does not name its group back is looked up among the groups instead.
struct TGridGroupDataTreeVd::TRecordPlacing {
  std::vector<TGroupDataTreeNodeVd*> Groups;
  std::unordered_map<const TGroupDataTreeNodeVd*, std::uint32_t> Ordinals;
  std::vector<std::uint32_t> GroupOf;
  // In view order.
  std::vector<std::pair<rtl::Integer, rtl::Variant>> OwnKeys;

  // The group's ordinal, -1 for a group no record went into.
  rtl::Integer OrdinalOf(const TGroupDataTreeNodeVd* Group) const {
    const rtl::Integer ordinal = Group->FlatVisibleIndex({});
    if (ordinal >= 0 && static_cast<size_t>(ordinal) < Groups.size() && Groups[static_cast<size_t>(ordinal)] == Group)
      return ordinal;
    const auto found = Ordinals.find(Group);
    return found != Ordinals.end() ? static_cast<rtl::Integer>(found->second) : -1;
  }
  void Take(TGroupDataTreeNodeVd* Group, rtl::Integer RecViewNo) {
    rtl::Integer ordinal = OrdinalOf(Group);
    if (ordinal < 0) {
      ordinal = static_cast<rtl::Integer>(Groups.size());
      Groups.push_back(Group);
      Ordinals.emplace(Group, static_cast<std::uint32_t>(ordinal));
    }
    Group->SetFlatVisibleIndex(ordinal, {});
    assert(static_cast<size_t>(RecViewNo) == GroupOf.size());
    GroupOf.push_back(static_cast<std::uint32_t>(ordinal));
  }
};

void TGridGroupDataTreeVd::PlaceRecordNodes(const TRecordPlacing& Placing) {
  const size_t groups = Placing.Groups.size();
  if (groups == 0) return;
  // The records of each group together, in view order: a counting sort on the ordinals.
  std::vector<std::uint32_t> start(groups + 1, 0);
  for (const std::uint32_t g : Placing.GroupOf) ++start[g + 1];
  for (size_t g = 0; g < groups; ++g) start[g + 1] += start[g];
  std::vector<std::uint32_t> records(Placing.GroupOf.size());
  {
    std::vector<std::uint32_t> next(start.begin(), start.end() - 1);
    for (size_t v = 0; v < Placing.GroupOf.size(); ++v) records[next[Placing.GroupOf[v]]++] = static_cast<std::uint32_t>(v);
  }
  // The groups in the tree's order, so that the nodes are made, and lie in memory, in the
  // order every later walk of the tree takes them.
  std::vector<std::pair<TGroupDataTreeNodeVd*, std::uint32_t>> ordered;
  ordered.reserve(groups);
  if (Placing.Groups.front() == Root()) {
    ordered.emplace_back(Root(), 0);
  } else {
    const rtl::Integer last = FGridDataGroups->ActiveGroupLevelsCount();
    std::vector<std::pair<TGroupDataTreeNodeVd*, rtl::Integer>> path{{Root(), 0}};
    while (!path.empty()) {
      TGroupDataTreeNodeVd* parent = path.back().first;
      const rtl::Integer index = path.back().second++;
      if (index >= parent->Count()) {
        path.pop_back();
        continue;
      }
      TGroupDataTreeNodeVd* child = parent->GetDataItem(index);
      if (child->NodeType() != dntDataGroupVd) continue;
      if (child->Level() < last) {
        path.emplace_back(child, 0);
      } else if (const rtl::Integer ordinal = Placing.OrdinalOf(child); ordinal >= 0) {
        ordered.emplace_back(child, static_cast<std::uint32_t>(ordinal));
      }
    }
  }
  // A group keeps no ordinal past the build.
  for (TGroupDataTreeNodeVd* group : Placing.Groups) group->SetFlatVisibleIndex(-1, {});
  for (const auto& [group, g] : ordered) {
    group->ReserveChildren(group->FullItemCount() + static_cast<rtl::Integer>(start[g + 1] - start[g]));
    for (std::uint32_t i = start[g]; i < start[g + 1]; ++i) {
      const auto v = static_cast<rtl::Integer>(records[i]);
      TGroupDataTreeNodeVd* node = AddChildDataNode(rtl::String(), group, nullptr);
      node->SetDataGroupLevel(nullptr);
      node->SetNodeType(dntDataSetRecordVd);
      node->SetRecordViewNo(v);
      node->RowDataChanged();
      const auto own = Placing.OwnKeys.empty()
                           ? Placing.OwnKeys.end()
                           : std::lower_bound(Placing.OwnKeys.begin(), Placing.OwnKeys.end(), v,
                                              [](const auto& Own, rtl::Integer View) { return Own.first < View; });
      if (own != Placing.OwnKeys.end() && own->first == v)
        node->SetFullKey(own->second);
      else
        node->TakeFullKeyFromPath({});
    }
  }
}

// Reading a whole record to take two keys from it costs far more than the keys: the stored
// key fields are read alone wherever the levels take their keys straight from them. The
// records are sorted into their groups first and their nodes made after, group by group:
// made in view order, the nodes of a key scattered over the records would lie scattered in
// memory, and every walk of the tree in its order would miss the cache at every record.
bool TGridGroupDataTreeVd::AddViewRecordNodes(IMemTableVd* AIntMemTable) {
  std::vector<db::TField*> fields;
  std::vector<rtl::Variant> values;
  const bool stored = FGridDataGroups->StoredKeyFields(fields);
  const rtl::Integer count = AIntMemTable->GetViewRecordCount();
  const rtl::Integer levels = FGridDataGroups->ActiveGroupLevelsCount();
  // Records mostly come in their groups' order: into an empty tree each record first tries
  // the groups the one before it went into.
  const bool empty = Root()->Count() == 0;
  TBuildTrail trail;
  if (empty) {
    trail.Groups.assign(static_cast<size_t>(levels), nullptr);
    trail.Ints.assign(static_cast<size_t>(levels), 0);
    trail.Ordered.assign(static_cast<size_t>(levels), true);
  }
  rtl::TemporaryChange<TBuildTrail*> trailing(FTrail, empty ? &trail : nullptr);
  // Groups left from before carry the rows of the last flat list, not ordinals.
  for (TGroupDataTreeNodeVd* n = GetFirst(); n != nullptr; n = GetNext(n)) n->SetFlatVisibleIndex(-1, {});
  Root()->SetFlatVisibleIndex(-1, {});
  TRecordPlacing placing;
  placing.GroupOf.reserve(static_cast<size_t>(std::max<rtl::Integer>(count, 0)));
  // The record's groups found or made; its key kept where they do not hold its key values
  // unchanged (a group of an equal key that came first may hold another form of one).
  const auto sort = [&](const std::vector<rtl::Variant>& Values, rtl::Integer RecViewNo) {
    bool existing = true;
    if (static_cast<rtl::Integer>(Values.size()) < levels) {
      rtl::Variant key = FGridDataGroups->KeyOfValues(Values, RecViewNo);
      std::vector<rtl::Variant> keys;
      for (rtl::Integer i = 0; i < levels; ++i) keys.push_back(key.GetElement(i));
      placing.Take(GroupOfKeys(keys.data(), RecViewNo, existing), RecViewNo);
      placing.OwnKeys.emplace_back(RecViewNo, std::move(key));
      return;
    }
    TGroupDataTreeNodeVd* parent = GroupOfKeys(Values.data(), RecViewNo, existing);
    placing.Take(parent, RecViewNo);
    bool fromPath = true;
    const TGroupDataTreeNodeVd* group = parent;
    const bool known = FTrail != nullptr && FTrail->PathSame;
    for (rtl::Integer i = levels - 1; !known && fromPath && i >= 0; --i, group = group->Parent())
      fromPath = group != nullptr && group->NodeType() == dntDataGroupVd &&
                 GroupTreeSameValue(TGroupTreeKey(*group).Get(), Values[static_cast<size_t>(i)]);
    if (!fromPath) placing.OwnKeys.emplace_back(RecViewNo, FGridDataGroups->KeyOfValues(Values, RecViewNo));
  };
  // Whatever stops the build, the records sorted so far get their nodes, as they would have
  // had them one by one.
  try {
    for (rtl::Integer v = 0; v < count; ++v) {
      if (stored && AIntMemTable->ReadViewRecordValues(v, fields, values)) {
        rtl::TemporaryChange<IMemTableVd*> unread(FUnreadTable, AIntMemTable);
        sort(values, v);
        continue;
      }
      TGroupTreeRecordRead read(Grid(), AIntMemTable, v);
      FGridDataGroups->KeyValuesOfRecordRead(values);
      sort(values, v);
    }
  } catch (...) {
    PlaceRecordNodes(placing);
    throw;
  }
  PlaceRecordNodes(placing);
  return empty;
}

void TGridGroupDataTreeVd::RebuildDataTreeEx(IMemTableVd* AIntMemTable) {
  ++FBuildCount;
  {
    auto update = rtl::ScopedUpdate(*this);
    DeleteRecordNodes();
    // A tree filled from empty has a record in every group.
    if (!AddViewRecordNodes(AIntMemTable)) DeleteEmptyNodes();
  }
  RecalculateFootersValues();
  // Measured before the rows are laid out on them.
  UpdateAllDataRowHeights();
  RebuildFlatVisibleList();
}

void TGridGroupDataTreeVd::RebuildDataTree(IMemTableVd* AIntMemTable) {
  ++FBuildCount;
  Clear();
  // The root's footers went with everything else; they come back so that footers stay last.
  Root()->FootersCleared({});
  Root()->ResetFooters();
  {
    auto update = rtl::ScopedUpdate(*this);
    AddViewRecordNodes(AIntMemTable);
  }
  UpdateAllDataRowHeights();
  RebuildFlatVisibleList();
}

void TGridGroupDataTreeVd::DeleteRecordNodes() {
  TBaseTreeNodeVd* node = GetLastDescendant(nullptr);
  while (node != nullptr) {
    TBaseTreeNodeVd* previous = GetPrevious(node);
    if (Cast(node)->NodeType() == dntDataSetRecordVd) DeleteNode(node, true);
    node = previous;
  }
  std::vector<TGroupDataTreeNodeVd*> stale;
  for (TGroupDataTreeNodeVd* n = GetFirst(); n != nullptr; n = GetNext(n)) {
    n->SetDataSetRecordViewNo(-1);
    if (n->NodeType() != dntDataGroupVd || n->Count() > 0) continue;
    const rtl::Integer depth = n->Level();
    TGridDataGroupLevelVd* active =
        depth <= FGridDataGroups->ActiveGroupLevelsCount() ? FGridDataGroups->GetActiveGroupLevels(depth - 1) : nullptr;
    if (n->DataGroupLevel() != active) stale.push_back(n);
  }
  for (TGroupDataTreeNodeVd* n : stale) DeleteNode(n, true);
}

void TGridGroupDataTreeVd::DeleteEmptyNodes() {
  TGroupDataTreeNodeVd* node = GetFirst();
  while (node != nullptr) {
    if (node->NodeType() == dntDataGroupVd && node->Count() == 0) {
      TGroupDataTreeNodeVd* previous = GetPrevious(node);
      DeleteNode(node, true);
      node = previous != nullptr ? previous : GetFirst();
      continue;
    }
    node = GetNext(node);
  }
}

void TGridGroupDataTreeVd::DeleteRecordNode(TGroupDataTreeNodeVd* RecNode) {
  TGroupDataTreeNodeVd* parent = RecNode->Parent();
  DeleteNode(RecNode, true);
  for (rtl::Integer i = 0; i < FGridDataGroups->ActiveGroupLevelsCount(); ++i) {
    if (parent == nullptr || parent == Root() || parent->Count() > 0) break;
    TGroupDataTreeNodeVd* up = parent->Parent();
    DeleteNode(parent, true);
    parent = up;
  }
}

void TGridGroupDataTreeVd::DeleteRecordNodesUpToLevel(rtl::Integer Level) {
  std::vector<TGroupDataTreeNodeVd*> doomed;
  for (TGroupDataTreeNodeVd* n = GetFirst(); n != nullptr; n = GetNext(n))
    if (n->Level() == Level && n->NodeType() == dntDataGroupVd) doomed.push_back(n);
  for (TGroupDataTreeNodeVd* n : doomed) DeleteNode(n, true);
}

void TGridGroupDataTreeVd::ShiftViewNumbers(rtl::Integer From, rtl::Integer Delta) {
  for (TGroupDataTreeNodeVd* n = GetFirst(); n != nullptr; n = GetNext(n)) {
    if (n->DataSetRecordViewNo() < From) continue;
    if (n->NodeType() != dntDataSetRecordVd) {
      n->SetDataSetRecordViewNo(n->DataSetRecordViewNo() + Delta);
    } else {
      n->SetRecordViewNo(n->DataSetRecordViewNo() + Delta);
      // A key the path tells follows the view number by itself.
      if (!n->FullKeyFromPath())
        n->SetFullKey(GroupTreeWithLastElement(n->FullKey(), rtl::Variant(n->DataSetRecordViewNo())));
    }
  }
}

bool TGridGroupDataTreeVd::InsertingCurrentRecord(rtl::Integer RecNum) const {
  db::TDataSource* source = Grid()->DataSource();
  db::TDataSet* data = source != nullptr ? source->DataSet() : nullptr;
  return data != nullptr && data->State() == db::dsInsert && Table()->GetCurrentViewRecNo() == RecNum;
}

void TGridGroupDataTreeVd::SetDataSetkeyValue() {
  const rtl::Variant& key = FGridDataGroups->InsertingKeyValue();
  if (rtl::VarIsEmpty(key)) return;
  for (rtl::Integer i = 0; i < FGridDataGroups->ActiveGroupLevelsCount(); ++i) {
    TAxisBarVd* column = FGridDataGroups->ActiveGroupColumns(i);
    db::TField* field = column != nullptr ? column->Field() : nullptr;
    if (field != nullptr) field->SetValue(key.GetElement(i));
  }
}

void TGridGroupDataTreeVd::RecordInserted(rtl::Integer RecNum) {
  ShiftViewNumbers(RecNum, 1);
  const bool inserting = InsertingCurrentRecord(RecNum);
  TGroupDataTreeNodeVd* node = nullptr;
  {
    TGroupTreeRecordRead read(Grid(), Table(), RecNum);
    rtl::Variant key = FGridDataGroups->KeyOfRecordRead(RecNum);
    if (inserting) {
      SetDataSetkeyValue();
      if (!rtl::VarIsEmpty(FGridDataGroups->InsertingKeyValue())) {
        key = FGridDataGroups->InsertingKeyValue();
        FGridDataGroups->SetInsertingKeyValue(rtl::Variant());
      }
    }
    node = AddRecordNode(key, RecNum);
  }
  if (inserting) ExpandNodePathToView(node);
  RecalculateFootersValues();
  RebuildFlatVisibleList();
}

void TGridGroupDataTreeVd::RecordDeleted(rtl::Integer RecNum) {
  if (TGroupDataTreeNodeVd* node = GetNodeByRecordViewNo(RecNum)) DeleteRecordNode(node);
  ShiftViewNumbers(RecNum + 1, -1);
  RecalculateFootersValues();
  RebuildFlatVisibleList();
}

void TGridGroupDataTreeVd::RecordChanged(rtl::Integer RecNum) {
  // A view number without a node has nothing to move or measure; its footers still follow.
  if (TGroupDataTreeNodeVd* node = GetNodeByRecordViewNo(RecNum)) {
    const rtl::Variant key = FGridDataGroups->GetKeyValueForViewRecNo(RecNum);
    if (CompareVariantsVd(key, node->FullKey()) != rtl::vrEqual) {
      node->SetFullKey(key);
      UpdateRecordNodePosInTree(node);
      RebuildFlatVisibleList();
    } else {
      const rtl::Integer index = FlatIndexOfNode(node);
      if (index >= 0) Grid()->RefreshFlatRowHeight(index);
    }
  }
  RecalculateFootersValues();
}

void TGridGroupDataTreeVd::UpdateRecordNodePosInTree(TGroupDataTreeNodeVd* RecNode) {
  const rtl::Variant key = RecNode->FullKey();
  const rtl::Integer viewNo = RecNode->DataSetRecordViewNo();
  DeleteRecordNode(RecNode);
  TGroupTreeRecordRead read(Grid(), Table(), viewNo);
  AddRecordNode(key, viewNo);
}

void TGridGroupDataTreeVd::RebuildFlatVisibleList() {
  FFlatVisibleList.clear();
  // At most every node the tree holds: room taken once, not doubled up row by row through a
  // million records (room never written costs no memory).
  FFlatVisibleList.reserve(FNodePool->LiveNodes());
  // Each record's row is kept as the walk passes it, not in a second pass over the rows.
  FFlatRowOfView.clear();
  FFlatRowOfView.reserve(FNodePool->LiveNodes());
  // The visible nodes in pre-order, below open nodes only: the walk GetNextVisible takes from
  // node to node, made over the children lists at once, as a grouped table's list holds a
  // row for every record.
  std::vector<std::pair<const TBaseTreeNodeVd*, rtl::Integer>> path{{Root(), 0}};
  rtl::Integer maxView = -1;
  while (!path.empty()) {
    const TBaseTreeNodeVd* parent = path.back().first;
    const rtl::Integer index = path.back().second++;
    if (index >= parent->Count()) {
      path.pop_back();
      continue;
    }
    TBaseTreeNodeVd* b = parent->Items(index);
    if (!b->Visible()) continue;
    if (b->Count() > 0 && b->Expanded()) path.emplace_back(b, 0);
    TGroupDataTreeNodeVd* node = Cast(b);
    if (node->NodeType() == dntDataGroupFooterVd) {
      TGroupDataTreeNodeVd* parent = node->Parent();
      if (parent == Root()) continue;
      if (parent->DataGroupLevel() != nullptr && parent->DataGroupLevel()->FooterInGroupRow() &&
          parent->GetFooterItem(0) == node)
        continue;
      if (node->DataGroupFooter() == nullptr || !node->DataGroupFooter()->Visible()) continue;
    }
    const auto row = static_cast<rtl::Integer>(FFlatVisibleList.size());
    node->SetFlatVisibleIndex(row, {});
    FFlatVisibleList.push_back(node);
    if (node->NodeType() != dntDataSetRecordVd) continue;
    const rtl::Integer view = node->DataSetRecordViewNo();
    maxView = std::max(maxView, view);
    if (view < 0) continue;
    const auto at = static_cast<size_t>(view);
    // Within the room taken, to the view number alone: records come in the tree's order, not
    // in view order, and a doubling past the last view number would take memory never used.
    if (at >= FFlatRowOfView.size())
      FFlatRowOfView.resize(at < FFlatRowOfView.capacity() ? at + 1 : std::max(at + 1, FFlatRowOfView.size() * 2), -1);
    FFlatRowOfView[at] = row;
  }
  FFlatRowOfView.resize(static_cast<size_t>(maxView + 1));
  FFlatShape = FShape;
  Grid()->FlatListChanged();
}

TGroupDataTreeNodeVd* TGridGroupDataTreeVd::VisibleRecordNode(rtl::Integer RecordViewNo) const {
  // The flat list's rows hold while no node came or went since it was made; a record keeps
  // its view number unique, so the one found there is the one the walk would find.
  if (FFlatShape == FShape && RecordViewNo >= 0 && static_cast<size_t>(RecordViewNo) < FFlatRowOfView.size()) {
    const rtl::Integer row = FFlatRowOfView[static_cast<size_t>(RecordViewNo)];
    TGroupDataTreeNodeVd* node = row >= 0 && row < FlatVisibleCount() ? FFlatVisibleList[static_cast<size_t>(row)] : nullptr;
    if (node != nullptr && node->NodeType() == dntDataSetRecordVd && node->DataSetRecordViewNo() == RecordViewNo &&
        node->Visible() && GetPathVisible(node, false))
      return node;
  }
  for (TBaseTreeNodeVd* b = GetFirstVisible(); b != nullptr; b = GetNextVisible(b, false)) {
    auto* node = Cast(b);
    if (node->NodeType() == dntDataSetRecordVd && node->DataSetRecordViewNo() == RecordViewNo) return node;
  }
  return nullptr;
}

rtl::Integer TGridGroupDataTreeVd::IndexOfVisibleNode(TGroupDataTreeNodeVd* Node) const {
  for (size_t i = 0; i < FFlatVisibleList.size(); ++i)
    if (FFlatVisibleList[i] == Node) return static_cast<rtl::Integer>(i);
  return -1;
}

rtl::Integer TGridGroupDataTreeVd::FlatIndexOfNode(TGroupDataTreeNodeVd* Node) const {
  if (Node == nullptr) return -1;
  const rtl::Integer index = Node->FlatVisibleIndex({});
  if (index >= 0 && index < FlatVisibleCount() && FFlatVisibleList[static_cast<size_t>(index)] == Node) return index;
  return -1;
}

rtl::Integer TGridGroupDataTreeVd::IndexOfVisibleRecordViewNo(rtl::Integer RecordViewNo) const {
  for (size_t i = 0; i < FFlatVisibleList.size(); ++i)
    if (FFlatVisibleList[i]->DataSetRecordViewNo() == RecordViewNo) return static_cast<rtl::Integer>(i);
  return -1;
}

TGroupDataTreeNodeVd* TGridGroupDataTreeVd::GetNodeByRecordViewNo(rtl::Integer RecordViewNo) const {
  for (TGroupDataTreeNodeVd* n = GetFirst(); n != nullptr; n = GetNext(n))
    if (n->NodeType() == dntDataSetRecordVd && n->DataSetRecordViewNo() == RecordViewNo) return n;
  return nullptr;
}

// The next node in pre-order that is not below Level: a walk over the nodes of one level
// steps over what hangs under them, the records above all.
TGroupDataTreeNodeVd* TGridGroupDataTreeVd::NextNotBelow(TGroupDataTreeNodeVd* Node, rtl::Integer Level) const {
  if (Node->Level() < Level && Node->FullItemCount() > 0) return Cast(Node->TBaseTreeNodeVd::Items(0));
  for (TBaseTreeNodeVd* n = Node; n != nullptr && n != Root(); n = n->Parent())
    if (TBaseTreeNodeVd* sibling = GetNextSibling(n)) return Cast(sibling);
  return nullptr;
}

TGroupDataTreeNodeVd* TGridGroupDataTreeVd::GetFirstNodeAtLevel(rtl::Integer Level) const {
  for (TGroupDataTreeNodeVd* n = GetFirst(); n != nullptr; n = NextNotBelow(n, Level))
    if (n->Level() == Level) return n;
  return nullptr;
}

TGroupDataTreeNodeVd* TGridGroupDataTreeVd::GetNextNodeAtLevel(TGroupDataTreeNodeVd* Node, rtl::Integer Level) const {
  for (TGroupDataTreeNodeVd* n = NextNotBelow(Node, Level); n != nullptr; n = NextNotBelow(n, Level))
    if (n->Level() == Level) return n;
  return nullptr;
}

void TGridGroupDataTreeVd::ExpandNodePathToView(TGroupDataTreeNodeVd* Node) {
  for (TGroupDataTreeNodeVd* p = Node->Parent(); p != nullptr && p != Root(); p = p->Parent()) p->SetExpanded(true);
}

void TGridGroupDataTreeVd::SetLevelExpanded(rtl::Integer Level, bool Value) {
  // A level already open or closed leaves the rows as they are.
  bool changed = false;
  {
    auto update = rtl::ScopedUpdate(*this);
    for (TGroupDataTreeNodeVd* n = GetFirstNodeAtLevel(Level); n != nullptr; n = GetNextNodeAtLevel(n, Level)) {
      if (n->Expanded() == Value) continue;
      n->SetExpanded(Value);
      changed = changed || n->Expanded() == Value;
    }
  }
  if (changed) RebuildFlatVisibleList();
}

rtl::Integer TGridGroupDataTreeVd::CompareNodes(TBaseTreeNodeVd* Node1, TBaseTreeNodeVd* Node2, std::intptr_t ParamSort) {
  if (Cast(Node1)->NodeType() != dntDataGroupVd) return 0;
  rtl::Integer result = 0;
  switch (CompareVariantsVd(TGroupTreeKey(*Cast(Node1)).Get(), TGroupTreeKey(*Cast(Node2)).Get())) {
    case rtl::vrLessThan:
      result = -1;
      break;
    case rtl::vrGreaterThan:
      result = 1;
      break;
    default:
      break;
  }
  return ParamSort == soDescVd ? -result : result;
}

void TGridGroupDataTreeVd::ResortLevel(rtl::Integer LevelIndex, TSortOrderVd SortOrder) {
  const TCompareNodesProcVd compare = [this](TBaseTreeNodeVd* a, TBaseTreeNodeVd* b, std::intptr_t param) {
    return CompareNodes(a, b, param);
  };
  {
    auto update = rtl::ScopedUpdate(*this);
    if (LevelIndex == 0) {
      Root()->SortData(compare, SortOrder, false);
    } else {
      for (TGroupDataTreeNodeVd* n = GetFirstNodeAtLevel(LevelIndex); n != nullptr;
           n = GetNextNodeAtLevel(n, LevelIndex))
        n->SortData(compare, SortOrder, false);
    }
  }
  RebuildFlatVisibleList();
}

void TGridGroupDataTreeVd::UpdateAllDataRowHeights() {
  // A record row whose height reads no record is as tall as any other: it is measured once.
  const bool perRecord = FGridDataGroups->RecordRowHeightReadsRecord();
  rtl::Integer recordHeight = -1;
  for (TGroupDataTreeNodeVd* n = GetFirst(); n != nullptr; n = GetNext(n)) {
    if (perRecord || n->NodeType() != dntDataSetRecordVd) {
      n->UpdateRowHeight();
      continue;
    }
    if (recordHeight < 0) {
      n->UpdateRowHeight();
      recordHeight = n->RowHeight();
    } else {
      n->TakeRowHeight(recordHeight, {});
    }
  }
}

void TGridGroupDataTreeVd::RebuildFooters() {
  for (TGroupDataTreeNodeVd* n = GetFirst(); n != nullptr; n = GetNext(n))
    if (n->NodeType() == dntDataGroupVd) n->ResetFooters();
  Root()->ResetFooters();
  if (FGridDataGroups->Active()) {
    RecalculateFootersValues();
    UpdateAllDataRowHeights();
    RebuildFlatVisibleList();
  }
}

void TGridGroupDataTreeVd::RecalculateFootersValues() {
  bool any = FGridDataGroups->Footers()->Count() > 0;
  for (rtl::Integer i = 0; !any && i < FGridDataGroups->GroupLevels()->Count(); ++i) {
    TGridDataGroupLevelVd* level = FGridDataGroups->GroupLevels()->Items(i);
    any = !level->ParentFooters() && level->Footers()->Count() > 0;
  }
  if (!any) return;
  std::vector<TGroupDataTreeNodeVd*> footerNodes;
  auto clear = [&](TGroupDataTreeNodeVd* n) {
    if (n->NodeType() != dntDataGroupFooterVd || n->DataGroupFooter() == nullptr) return;
    n->ClearFooterValues(n->DataGroupFooter()->ColumnItems()->Count());
    footerNodes.push_back(n);
  };
  for (TGroupDataTreeNodeVd* n = GetFirst(); n != nullptr; n = GetNext(n)) clear(n);
  for (TGroupDataTreeNodeVd* n = GetFirst(); n != nullptr; n = GetNext(n)) {
    if (n->NodeType() != dntDataSetRecordVd) continue;
    TGroupTreeRecordRead read(Grid(), Table(), n->DataSetRecordViewNo());
    for (TGroupDataTreeNodeVd* p = n->Parent(); p != nullptr; p = p->Parent()) {
      for (rtl::Integer f = 0; f < p->FooterItemCount(); ++f) {
        TGroupDataTreeNodeVd* footerNode = p->GetFooterItem(f);
        if (footerNode->DataGroupFooter() == nullptr) continue;
        TGridDataGroupFooterColumnItemsVd* items = footerNode->DataGroupFooter()->ColumnItems();
        for (rtl::Integer j = 0; j < items->Count() && j < footerNode->FooterValueCount(); ++j)
          items->Items(j)->AggregateValue(footerNode->FooterValueRef(j), n);
      }
    }
  }
  for (TGroupDataTreeNodeVd* footerNode : footerNodes) {
    TGridDataGroupFooterColumnItemsVd* items = footerNode->DataGroupFooter()->ColumnItems();
    for (rtl::Integer j = 0; j < items->Count() && j < footerNode->FooterValueCount(); ++j)
      items->Items(j)->FinalizeValue(footerNode->FooterValueRef(j));
  }
  UpdateAllDataRowHeights();
  RebuildFlatVisibleList();
}

}  // namespace vd
