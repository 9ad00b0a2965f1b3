#pragma once
// A small tree held in memory: one invisible root, ordered children per node, attachment by
// mode, moving, extraction, sorting and pre-order walks that can skip hidden and collapsed
// branches. The group data tree of row grouping derives from it.

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/rtl/component.h"
#include "platform/rtl/event.h"
#include "platform/rtl/passkey.h"
#include "platform/rtl/persistent.h"
#include "platform/rtl/types.h"

namespace vd {

class TTreeListVd;

enum TNodeAttachModeVd { naAddVd, naAddFirstVd, naAddChildVd, naAddChildFirstVd, naInsertVd, naAddAfterVd };

class TBaseTreeNodeVd;

// The node class reference: the class's default constructor makes the nodes.
using TTreeNodeClassVd = const rtl::TClass*;
using TTreeNodeNotifyEvent = rtl::Event<void(TBaseTreeNodeVd* Sender)>;
using TTreeNodeNotifyResultEvent = rtl::Event<bool(TBaseTreeNodeVd* Sender)>;
// A caller's comparison of two nodes; ParamSort is whatever the caller passes through.
using TCompareNodesProcVd = std::function<rtl::Integer(TBaseTreeNodeVd*, TBaseTreeNodeVd*, std::intptr_t ParamSort)>;

class TBaseTreeNodeVd : public rtl::TPersistent {
  RTL_CLASS(TBaseTreeNodeVd, rtl::TPersistent)
 public:
  TBaseTreeNodeVd() = default;
  // Frees the children with their subtrees.
  void Destroy() override;

  virtual bool ExpandedChanging();
  virtual bool ReservedQuery() { return true; }
  virtual void VisibleItemsChanged() { FVisibleItemsObsolete = true; }
  virtual void ChildVisibleChanged() { VisibleItemsChanged(); }
  virtual void ClearItems();
  virtual void ExpandedChanged();
  virtual void SortData(const TCompareNodesProcVd& CompareProc, std::intptr_t ParamSort, bool Recurse);
  virtual void VisibleChanged();

  rtl::Integer Count() const { return FItems != nullptr ? static_cast<rtl::Integer>(FItems->size()) : 0; }
  TBaseTreeNodeVd* Items(rtl::Integer Index) const { return Children().at(static_cast<size_t>(Index)); }
  bool Expanded() const { return FExpanded; }
  void SetExpanded(bool Value);
  rtl::Integer Level() const { return FLevel; }
  TBaseTreeNodeVd* Parent() const { return FParent; }
  TTreeListVd* Owner() const { return FOwner; }
  rtl::Integer Index() const { return FIndex; }
  const rtl::String& Text() const;
  void SetText(const rtl::String& Value);
  rtl::TObject* Data() const { return FExtras != nullptr ? FExtras->Data : nullptr; }
  void SetData(rtl::TObject* Value);
  bool Visible() const { return FVisible; }
  void SetVisible(bool Value);
  bool HasChildren() const { return FHasChildren; }
  bool VisibleItemsObsolete() const { return FVisibleItemsObsolete; }

  // Room for Count children, for a caller about to add that many.
  void ReserveChildren(rtl::Integer Count);
  rtl::Integer Add(TBaseTreeNodeVd* Node);
  void Insert(rtl::Integer Index, TBaseTreeNodeVd* Node);
  void Delete(rtl::Integer Index);
  void Exchange(rtl::Integer Index1, rtl::Integer Index2);
  void SetLevel(rtl::Integer Level);
  bool HasInPath(const TBaseTreeNodeVd* Node) const;
  // Raises when Node belongs to another tree.
  void CheckOwner(const TBaseTreeNodeVd* Node) const;
  // The node's actual position among this node's children, -1 when it is not one.
  rtl::Integer PositionOf(const TBaseTreeNodeVd* Node) const;

  // --- The links that only the tree list rewrites, as it makes, attaches, moves and frees
  // nodes.
  void SetOwnerLink(TTreeListVd* Value, rtl::Passkey<TTreeListVd>) { FOwner = Value; }
  void SetParentLink(TBaseTreeNodeVd* Value, rtl::Passkey<TTreeListVd>) { FParent = Value; }
  void SetIndexLink(rtl::Integer Value, rtl::Passkey<TTreeListVd>) { FIndex = Value; }
  void SetHasChildrenLink(bool Value, rtl::Passkey<TTreeListVd>) { FHasChildren = Value; }
  // Hands the children over to the tree, which frees them.
  std::vector<TBaseTreeNodeVd*> TakeChildren(rtl::Passkey<TTreeListVd>);
  // The children the tree took are freed.
  void ChildrenFreed(rtl::Passkey<TTreeListVd>) {
    FHasChildren = false;
    FVisibleCount = 0;
  }

 protected:
  // The children that take part in sorting; derived nodes keep trailing children out.
  virtual rtl::Integer SortableCount() const { return Count(); }

 private:
  void QuickSort(rtl::Integer L, rtl::Integer R, const TCompareNodesProcVd& CompareProc, std::intptr_t ParamSort);

  // What a node rarely holds, apart: a grouped table makes a node per record, and the
  // records are leaves with neither text nor data.
  struct TExtras {
    rtl::String Text;
    rtl::TObject* Data = nullptr;
  };
  const std::vector<TBaseTreeNodeVd*>& Children() const;
  // The list, made on the first child.
  std::vector<TBaseTreeNodeVd*>& ChildList();
  TExtras& Extras();

  // Ordered by size.
  std::unique_ptr<std::vector<TBaseTreeNodeVd*>> FItems;
  std::unique_ptr<TExtras> FExtras;
  TTreeListVd* FOwner = nullptr;
  TBaseTreeNodeVd* FParent = nullptr;
  rtl::Integer FIndex = -1;
  rtl::Integer FLevel = 0;
  rtl::Integer FVisibleCount = 0;
  bool FExpanded = false;
  bool FHasChildren = false;
  bool FVisible = true;
  bool FVisibleItemsObsolete = false;
};

class TTreeListVd : public rtl::TComponent {
  RTL_CLASS(TTreeListVd, rtl::TComponent)
 public:
  explicit TTreeListVd(TTreeNodeClassVd ItemClass);
  void Construct() override;

  virtual rtl::Integer CompareNodesDefault(TBaseTreeNodeVd*, TBaseTreeNodeVd*, std::intptr_t) { return 0; }
  virtual bool ExpandedChanging(TBaseTreeNodeVd* Node);
  virtual void ExpandedChanged(TBaseTreeNodeVd* Node);
  virtual void MoveTo(TBaseTreeNodeVd* Node, TBaseTreeNodeVd* Destination, TNodeAttachModeVd Mode, bool ReIndex);
  virtual void SortData(const TCompareNodesProcVd& CompareProc, std::intptr_t ParamSort, bool Recurse);
  // Operation 0 after an attachment, 1 after an extraction.
  virtual void NodeAttachChanged(TBaseTreeNodeVd*, rtl::Integer, TBaseTreeNodeVd*, rtl::Integer) {}
  // After the node's children were freed with their subtrees.
  virtual void ChildrenDeleted(TBaseTreeNodeVd*) {}

  TBaseTreeNodeVd* Root() const { return FRoot.get(); }
  rtl::Integer MaxLevel() const { return FMaxLevel; }
  void SetMaxLevel(rtl::Integer Value) { FMaxLevel = Value; }
  TTreeNodeNotifyEvent OnExpandedChanged;
  TTreeNodeNotifyResultEvent OnExpandedChanging;

  TBaseTreeNodeVd* NewNode(const rtl::String& Text, rtl::TObject* Data);
  TBaseTreeNodeVd* AddChild(const rtl::String& Text, TBaseTreeNodeVd* Parent, rtl::TObject* Data);
  void AttachNode(TBaseTreeNodeVd* Node, TBaseTreeNodeVd* Destination, bool ReIndex, TNodeAttachModeVd Mode);
  void ExtractNode(TBaseTreeNodeVd* Node, bool ReIndex);
  void DeleteChildren(TBaseTreeNodeVd* Node);
  void DeleteNode(TBaseTreeNodeVd* Node, bool ReIndex);
  void Clear() { DeleteChildren(FRoot.get()); }
  void ReIndexChildren(TBaseTreeNodeVd* Node, bool Recurse, rtl::Integer ToIndex, rtl::Integer FromIndex);

  void Expand(TBaseTreeNodeVd* Node, bool Recurse);
  void Collapse(TBaseTreeNodeVd* Node, bool Recurse);

  TBaseTreeNodeVd* GetFirstChild(TBaseTreeNodeVd* Node) const;
  TBaseTreeNodeVd* GetLastChild(TBaseTreeNodeVd* Node) const;
  TBaseTreeNodeVd* GetPrevSibling(TBaseTreeNodeVd* Node) const;
  TBaseTreeNodeVd* GetNextSibling(TBaseTreeNodeVd* Node) const;
  TBaseTreeNodeVd* GetFirst() const { return GetFirstChild(FRoot.get()); }
  TBaseTreeNodeVd* GetNext(TBaseTreeNodeVd* Node) const;
  TBaseTreeNodeVd* GetPrevious(TBaseTreeNodeVd* Node) const;
  TBaseTreeNodeVd* GetLastDescendant(TBaseTreeNodeVd* Node) const;
  bool HasChildren(TBaseTreeNodeVd* Node) const;
  TBaseTreeNodeVd* GetFirstVisible() const;
  bool GetPathVisible(TBaseTreeNodeVd* Node, bool ConsiderCollapsed) const;
  TBaseTreeNodeVd* GetNextVisible(TBaseTreeNodeVd* Node, bool ConsiderCollapsed) const;

 protected:
  // Frees a node taken out of the tree, with its subtree; a tree may keep it for a while.
  virtual void FreeNode(TBaseTreeNodeVd* Node) { rtl::Free(Node); }
  // Makes a bare node of the item class; a tree may take its nodes from memory of its own.
  virtual TBaseTreeNodeVd* CreateNode() { return static_cast<TBaseTreeNodeVd*>(FItemClass->Create()); }

  TTreeNodeClassVd FItemClass;
  rtl::Owned<TBaseTreeNodeVd> FRoot;

 private:
  // Raises before anything changes when the node cannot hang under NewParent.
  void CheckAttach(TBaseTreeNodeVd* Node, TBaseTreeNodeVd* NewParent) const;
  // The parent a node attached in Mode at Destination gets; nullptr when the mode does nothing.
  TBaseTreeNodeVd* ParentForMode(TBaseTreeNodeVd* Destination, TNodeAttachModeVd Mode) const;
  // Takes the node out of its parent's list; answers the former parent and position.
  void Unlink(TBaseTreeNodeVd* Node, bool ReIndex, TBaseTreeNodeVd*& OldParent, rtl::Integer& OldIndex);
  // The next node in pre-order that is not below Node.
  TBaseTreeNodeVd* NextSkippingChildren(TBaseTreeNodeVd* Node) const;

  rtl::Integer FMaxLevel = 1000;
};

}  // namespace vd
