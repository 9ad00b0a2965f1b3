#pragma once
// The group data tree: below the root one level of group nodes per active group level,
// record nodes under the groups of the last level, and footer nodes closing every group's
// children (and the root's). The grid draws its rows from the flat list of visible nodes.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "grids/axis/grouping/grid_grouping.h"
#include "grids/axis/grouping/mem_tree.h"
#include "platform/rtl/passkey.h"
#include "platform/ui/control_types.h"

namespace vd {

class TGroupNodePoolVd;

enum TGroupDataTreeNodeTypeVd { dntDataSetRecordVd, dntDataGroupVd, dntDataGroupFooterVd };

class TGroupDataTreeNodeVd : public TBaseTreeNodeVd {
  RTL_CLASS(TGroupDataTreeNodeVd, TBaseTreeNodeVd)
 public:
  TGroupDataTreeNodeVd() = default;
  // A grouped table makes a node per record: the tree that makes them carves them from
  // blocks of its own (see TGroupNodePoolVd), a node made elsewhere comes from the heap.
  static void* operator new(std::size_t Size);
  static void operator delete(void* Node, std::size_t Size);

  // Data children only: footers close the list and are counted apart.
  rtl::Integer Count() const;
  TGroupDataTreeNodeVd* Items(rtl::Integer Index) const { return GetDataItem(Index); }
  TGroupDataTreeNodeVd* GetDataItem(rtl::Integer Index) const;
  TGroupDataTreeNodeVd* GetFooterItem(rtl::Integer Index) const;
  TGroupDataTreeNodeVd* FooterItems(rtl::Integer Index) const { return GetFooterItem(Index); }
  rtl::Integer FullItemCount() const { return TBaseTreeNodeVd::Count(); }
  rtl::Integer FooterItemCount() const { return FFooterItemCount; }
  void SetFooterItemCount(rtl::Integer Value);
  rtl::Integer FooterValueCount() const { return static_cast<rtl::Integer>(FooterValues().size()); }
  rtl::Variant GetFooterValues(rtl::Integer Index) const { return FooterValues().at(Index); }
  rtl::Variant& FooterValueRef(rtl::Integer Index) { return FooterValues().at(Index); }
  // Count empty values, one per column of the node's footer, before they are summed.
  void ClearFooterValues(rtl::Integer Count) { FooterValues().assign(static_cast<size_t>(Count), rtl::Variant()); }
  // The footer nodes went with the other children, when the tree cleared it.
  void FootersCleared(rtl::Passkey<TGridGroupDataTreeVd>) { FFooterItemCount = 0; }
  // Where the tree's last rebuild of its flat list put the node; only the tree can tell
  // whether it still holds.
  [[nodiscard]] rtl::Integer FlatVisibleIndex(rtl::Passkey<TGridGroupDataTreeVd>) const { return FFlatVisibleIndex; }
  void SetFlatVisibleIndex(rtl::Integer Value, rtl::Passkey<TGridGroupDataTreeVd>) { FFlatVisibleIndex = Value; }
  // One footer node per footer of the node's level (the root: the grid-wide footers).
  void ResetFooters();

  TGroupDataTreeNodeVd* Parent() const { return static_cast<TGroupDataTreeNodeVd*>(TBaseTreeNodeVd::Parent()); }
  TGridGroupDataTreeVd* Owner() const;
  TGroupDataTreeNodeTypeVd NodeType() const { return FGroupDataTreeNodeType; }
  void SetNodeType(TGroupDataTreeNodeTypeVd Value);
  TGridDataGroupLevelVd* DataGroupLevel() const { return FGroupPart != nullptr ? FGroupPart->Level : nullptr; }
  void SetDataGroupLevel(TGridDataGroupLevelVd* Value);
  TGridDataGroupFooterVd* DataGroupFooter() const { return FGroupPart != nullptr ? FGroupPart->Footer : nullptr; }
  rtl::Integer DataSetRecordViewNo() const { return FDataSetRecordViewNo; }
  void SetDataSetRecordViewNo(rtl::Integer Value);
  // A record's view number and its key, which is that number.
  void SetRecordViewNo(rtl::Integer Value) {
    FDataSetRecordViewNo = Value;
    FKeyIsViewNo = true;
  }
  // A group's key; a record's is its view number.
  rtl::Variant KeyValue() const { return FKeyIsViewNo ? rtl::Variant(FDataSetRecordViewNo) : HeldKeyValue(); }
  void SetKeyValue(const rtl::Variant& Value);
  // The key the node holds, read without a copy: nullptr for a record whose key is its view
  // number, which it holds as that number alone.
  [[nodiscard]] const rtl::Variant* HeldKey() const { return FKeyIsViewNo ? nullptr : &HeldKeyValue(); }
  // A record's key: the keys of its groups, then its view number. A record whose key values
  // are its groups' own keeps no copy: the path tells it.
  rtl::Variant FullKey() const;
  void SetFullKey(rtl::Variant Value) {
    Part().FullKey = std::make_unique<rtl::Variant>(std::move(Value));
    FFullKeyFromPath = false;
  }
  [[nodiscard]] bool FullKeyFromPath() const { return FFullKeyFromPath; }
  void TakeFullKeyFromPath(rtl::Passkey<TGridGroupDataTreeVd>) {
    if (FGroupPart != nullptr) FGroupPart->FullKey.reset();
    FFullKeyFromPath = true;
  }
  const rtl::String& DisplayValue() const;
  void SetDisplayValue(const rtl::String& Value);

  rtl::Integer RowHeight();
  bool RowHeightNeedUpdate() const { return FRowHeightNeedUpdate; }
  void RowDataChanged() { FRowHeightNeedUpdate = true; }
  void UpdateRowHeight();
  // The height measured for a record row that looks at no record: the same for every one.
  void TakeRowHeight(rtl::Integer Value, rtl::Passkey<TGridGroupDataTreeVd>) {
    FRowHeight = Value;
    FRowHeightNeedUpdate = false;
  }
  ui::TCheckBoxState ChildSelectionState();
  bool RecordNodeLastInGroup() const;
  bool CanAppendDataRec() const;
  void AppendDataRec(IMemTableVd* AIntMemTable, db::TDataSet* ADataSet);

 protected:
  rtl::Integer SortableCount() const override { return Count(); }

 private:
  // What a group or footer node holds and a record's node leaves empty, held apart: a
  // grouped table makes a node per record, and every byte of it is a megabyte of a million
  // records to take from the system and walk. A record's node holds its view number (which
  // is its key), its height and its row; only a record whose groups do not tell its key
  // holds a part, for that key.
  struct TGroupPart {
    rtl::Variant Key;
    TGridDataGroupLevelVd* Level = nullptr;
    // Only a footer node sums values.
    TGridDataGroupFooterVd* Footer = nullptr;
    std::vector<rtl::Variant> FooterValues;
    rtl::String DisplayValue;
    std::unique_ptr<rtl::Variant> FullKey;
  };
  TGroupPart& Part();
  const rtl::Variant& HeldKeyValue() const;
  const std::vector<rtl::Variant>& FooterValues() const;
  std::vector<rtl::Variant>& FooterValues();

  std::unique_ptr<TGroupPart> FGroupPart;
  TGroupDataTreeNodeTypeVd FGroupDataTreeNodeType = dntDataSetRecordVd;
  rtl::Integer FDataSetRecordViewNo = -1;
  rtl::Integer FFooterItemCount = 0;
  rtl::Integer FRowHeight = 0;
  // Where the last rebuild of the flat list put the node, so that finding its row does not
  // walk the list; stale once the node left it, which the list's own entry tells.
  rtl::Integer FFlatVisibleIndex = -1;
  bool FFullKeyFromPath = false;
  // The key is the view number, held in FDataSetRecordViewNo alone.
  bool FKeyIsViewNo = false;
  // A new node is measured when its height is first asked.
  bool FRowHeightNeedUpdate = true;
};

class TGridGroupDataTreeVd : public TTreeListVd {
  RTL_CLASS(TGridGroupDataTreeVd, TTreeListVd)
 public:
  TGridGroupDataTreeVd(TGridDataGroupsVd* AGridDataGroups, TTreeNodeClassVd ItemClass);
  ~TGridGroupDataTreeVd() override;

  void ExpandedChanged(TBaseTreeNodeVd* Node) override;
  void NodeAttachChanged(TBaseTreeNodeVd*, rtl::Integer, TBaseTreeNodeVd*, rtl::Integer) override { ++FShape; }
  void ChildrenDeleted(TBaseTreeNodeVd*) override { ++FShape; }

  TGridDataGroupsVd* GridDataGroups() const { return FGridDataGroups; }
  TGroupDataTreeNodeVd* Root() const { return static_cast<TGroupDataTreeNodeVd*>(FRoot.get()); }
  rtl::Integer FlatVisibleCount() const { return static_cast<rtl::Integer>(FFlatVisibleList.size()); }
  TGroupDataTreeNodeVd* FlatVisibleItem(rtl::Integer Index) const { return FFlatVisibleList.at(Index); }
  TGroupDataTreeNodeVd* GetFlatVisibleItem(rtl::Integer Index) const { return FlatVisibleItem(Index); }
  rtl::Integer UpdateCount() const { return FUpateCount; }
  void BeginUpdate() { ++FUpateCount; }
  void EndUpdate() { --FUpateCount; }

  // Building.
  void RebuildDataTreeEx(IMemTableVd* AIntMemTable);
  void RebuildDataTree(IMemTableVd* AIntMemTable);
  TGroupDataTreeNodeVd* AddRecordNodeForKey(const rtl::Variant& AKey, rtl::Integer RecViewNo);
  TGroupDataTreeNodeVd* GetNodeToInsertForKey1(TGroupDataTreeNodeVd* ParentNode, const rtl::Variant& Key1,
                                               TSortOrderVd SortOrder, TNodeAttachModeVd& InsertMode);
  void AddDataNode(TGroupDataTreeNodeVd* Node, TGroupDataTreeNodeVd* Destination, TNodeAttachModeVd Mode,
                   bool ReIndex);
  TGroupDataTreeNodeVd* AddChildDataNode(const rtl::String& Text, TGroupDataTreeNodeVd* Parent, rtl::TObject* Data);

  // Deleting.
  void DeleteRecordNodes();
  void DeleteEmptyNodes();
  void DeleteRecordNode(TGroupDataTreeNodeVd* RecNode);
  void DeleteRecordNodesUpToLevel(rtl::Integer Level);

  // Keeping in step with the table.
  void RecordInserted(rtl::Integer RecNum);
  void RecordDeleted(rtl::Integer RecNum);
  void RecordChanged(rtl::Integer RecNum);
  void UpdateRecordNodePosInTree(TGroupDataTreeNodeVd* RecNode);
  void SetDataSetkeyValue();

  // Views.
  void RebuildFlatVisibleList();
  // The node's row in the flat list, -1 where it has none. IndexOfVisibleNode only compares
  // the pointer, so it may be asked of a node the tree has freed; FlatIndexOfNode answers at
  // once, for a node the tree still holds.
  rtl::Integer IndexOfVisibleNode(TGroupDataTreeNodeVd* Node) const;
  rtl::Integer FlatIndexOfNode(TGroupDataTreeNodeVd* Node) const;
  rtl::Integer IndexOfVisibleRecordViewNo(rtl::Integer RecordViewNo) const;
  TGroupDataTreeNodeVd* GetNodeByRecordViewNo(rtl::Integer RecordViewNo) const;
  // The record node of the view number among the visible nodes, those in closed groups
  // included; nil where there is none.
  TGroupDataTreeNodeVd* VisibleRecordNode(rtl::Integer RecordViewNo) const;
  TGroupDataTreeNodeVd* GetFirst() const { return Cast(TTreeListVd::GetFirst()); }
  TGroupDataTreeNodeVd* GetNext(TBaseTreeNodeVd* Node) const { return Cast(TTreeListVd::GetNext(Node)); }
  TGroupDataTreeNodeVd* GetPrevious(TBaseTreeNodeVd* Node) const { return Cast(TTreeListVd::GetPrevious(Node)); }
  TGroupDataTreeNodeVd* GetFirstNodeAtLevel(rtl::Integer Level) const;
  TGroupDataTreeNodeVd* GetNextNodeAtLevel(TGroupDataTreeNodeVd* Node, rtl::Integer Level) const;

  // Expanding and order.
  void ExpandNodePathToView(TGroupDataTreeNodeVd* Node);
  void CollapseLevel(rtl::Integer Level) { SetLevelExpanded(Level, false); }
  void ExpandLevel(rtl::Integer Level) { SetLevelExpanded(Level, true); }
  void ResortLevel(rtl::Integer LevelIndex, TSortOrderVd SortOrder);
  rtl::Integer CompareNodes(TBaseTreeNodeVd* Node1, TBaseTreeNodeVd* Node2, std::intptr_t ParamSort);

  // Rows and footers.
  void UpdateAllDataRowHeights();
  // Whole builds of the tree over the table so far: a caller tells whether one ran.
  [[nodiscard]] std::uint64_t BuildCount() const { return FBuildCount; }
  void RebuildFooters();
  void RecalculateFootersValues();

  TGridDataGroupsHostVd* Grid() const { return FGridDataGroups->Grid(); }
  IMemTableVd* Table() const { return Grid()->IntMemTable(); }

 protected:
  TBaseTreeNodeVd* CreateNode() override;
  // A node the data's going takes out while a step of the grid runs is freed once the steps
  // are over: the walk that called the handler may still hold it (a paint its group row, a
  // build the groups it fills).
  void FreeNode(TBaseTreeNodeVd* Node) override;

 private:
  static TGroupDataTreeNodeVd* Cast(TBaseTreeNodeVd* Node) { return static_cast<TGroupDataTreeNodeVd*>(Node); }
  TGroupDataTreeNodeVd* NextNotBelow(TGroupDataTreeNodeVd* Node, rtl::Integer Level) const;
  void SetLevelExpanded(rtl::Integer Level, bool Value);
  // Adds the record node of the record being read, with its fields filled in.
  TGroupDataTreeNodeVd* AddRecordNode(rtl::Variant FullKey, rtl::Integer RecViewNo);
  // Finds or makes the groups of the key values Keys (one per active level) and adds a bare
  // node under the last of them, placed by RecKey.
  TGroupDataTreeNodeVd* AddNodeForKeys(const rtl::Variant* Keys, const rtl::Variant& RecKey, rtl::Integer RecViewNo);
  // Finds or makes the groups of the key values Keys for the record RecViewNo; answers the
  // group of the last level (the root when no level is active), and whether every group of
  // the path was there before.
  TGroupDataTreeNodeVd* GroupOfKeys(const rtl::Variant* Keys, rtl::Integer RecViewNo, bool& Existing);
  // A record node for every view record, each key read from the stored key fields where the
  // levels and the table allow, else from the record read. True when the tree had no groups
  // before: then none is left empty.
  bool AddViewRecordNodes(IMemTableVd* AIntMemTable);
  // The record nodes of the records a build sorted into its groups, made group after group
  // in the tree's order.
  struct TRecordPlacing;
  void PlaceRecordNodes(const TRecordPlacing& Placing);
  // Moves every view number from From up by Delta, record keys along.
  void ShiftViewNumbers(rtl::Integer From, rtl::Integer Delta);
  bool InsertingCurrentRecord(rtl::Integer RecNum) const;

  TGridDataGroupsVd* FGridDataGroups;
  // The blocks this tree's nodes come from; it lives on while a node the tree let go of
  // does.
  TGroupNodePoolVd* FNodePool;
  std::vector<TGroupDataTreeNodeVd*> FFlatVisibleList;
  // Moves whenever a node is attached, taken out or freed.
  std::uint64_t FShape = 0;
  // The row of each view number's record node in the flat list (-1: none), as of the shape
  // FFlatShape: finding a record's row does not walk the rows above it.
  std::vector<rtl::Integer> FFlatRowOfView;
  std::uint64_t FFlatShape = 0;
  std::uint64_t FBuildCount = 0;
  rtl::Integer FUpateCount = 0;
  // While record nodes are added from stored keys, the table whose record is not being read:
  // a new group reads it for its display text.
  IMemTableVd* FUnreadTable = nullptr;
  // While every view record is added to a tree that was empty: per active level, the group
  // the last record went into, and whether every key of the level so far was an integer or
  // Null; and whether the record being added found every group of its path there, under a
  // key of its own value's kind.
  struct TBuildTrail {
    std::vector<TGroupDataTreeNodeVd*> Groups;
    // Each group's key as an integer, where it is one.
    std::vector<rtl::Int64> Ints;
    std::vector<bool> Ordered;
    bool PathSame = false;
    void Take(size_t Level, TGroupDataTreeNodeVd* Group, rtl::Int64 Int) {
      Groups[Level] = Group;
      Ints[Level] = Int;
    }
  };
  TBuildTrail* FTrail = nullptr;
  // The nodes kept for the end of the steps, shared with the free that waits for it.
  struct TKeptNodes {
    std::vector<TBaseTreeNodeVd*> Nodes;
    bool Freed = false;
  };
  std::shared_ptr<TKeptNodes> FKept;
};

}  // namespace vd
