#pragma once
// Components: persistent objects with a name that own the components created with them as
// owner. An owner frees what it owns, newest first. A component can ask to hear when
// another component goes away (FreeNotification); Notification(C, opRemove) tells it.

#include <cstdint>
#include <functional>
#include <vector>

#include "platform/rtl/interfaces.h"
#include "platform/rtl/persistent.h"
#include "platform/rtl/set.h"
#include "platform/rtl/types.h"

namespace rtl {

enum TComponentStateItem {
  csLoading,
  csReading,
  csWriting,
  csDestroying,
  csDesigning,
  csAncestor,
  csUpdating,
  csFixups,
  csFreeNotification,
  csInline,
  csDesignInstance
};
using TComponentState = Set<TComponentStateItem>;

enum TComponentStyleItem { csInheritable, csCheckPropAvail, csSubComponent, csTransient };
using TComponentStyle = Set<TComponentStyleItem>;

enum TOperation { opInsert, opRemove };

class TComponent;
using TGetChildProc = std::function<void(TComponent* Child)>;

// Components answer interfaces without counting references: their owner decides their
// lifetime, so _AddRef/_Release answer -1.
class TComponent : public TPersistent, public virtual IInterface {
  RTL_CLASS(TComponent, TPersistent)
 public:
  // The owner is joined in Construct(), so that its Notification(opInsert) and anything it
  // asks of the new component already see the most derived class. Overrides of Construct
  // call TComponent::Construct() first; overrides of Destroy call TComponent::Destroy() last.
  explicit TComponent(TComponent* AOwner) : FOwner(AOwner) {}
  void Construct() override;
  void BeforeDestruction() override;
  void Destroy() override;

  TComponent* Owner() const { return FOwner; }
  const String& Name() const { return FName; }
  // Raises EComponentError for a name that is not an identifier, or one a sibling (a
  // component of the same owner) already has, compared case-insensitively.
  virtual void SetName(const String& NewName);
  std::intptr_t Tag() const { return FTag; }
  void SetTag(std::intptr_t Value) { FTag = Value; }

  Integer ComponentCount() const { return static_cast<Integer>(FComponents.size()); }
  // Raises EListError for an index out of range.
  TComponent* Components(Integer Index) const;
  // The position in the owner's list, -1 without owner.
  Integer ComponentIndex() const;
  void SetComponentIndex(Integer Value);
  // The owned component of that name (case-insensitive), or nullptr; '' finds nothing.
  TComponent* FindComponent(const String& AName) const;
  // Takes AComponent from its current owner, if any, and makes this component its owner.
  void InsertComponent(TComponent* AComponent);
  void RemoveComponent(TComponent* AComponent);
  // Frees every owned component, newest first.
  void DestroyComponents();

  TComponentState ComponentState() const { return FComponentState; }
  TComponentStyle ComponentStyle() const { return FComponentStyle; }
  // For the component reader and tests: marks loading, reading and the like.
  void IncludeState(TComponentStateItem Item) { FComponentState.Include(Item); }
  void ExcludeState(TComponentStateItem Item) { FComponentState.Exclude(Item); }
  void Updating() { FComponentState.Include(csUpdating); }
  void Updated() { FComponentState.Exclude(csUpdating); }
  // Marks this component and everything it owns as being destroyed.
  void Destroying();

  // Asks to be told, through Notification(AComponent, opRemove), when AComponent is freed.
  void FreeNotification(TComponent* AComponent);
  void RemoveFreeNotification(TComponent* AComponent);
  void SetSubComponent(bool IsSubComponent);

  virtual bool HasParent() const { return false; }
  virtual TComponent* GetParentComponent() const { return nullptr; }
  virtual void SetParentComponent(TComponent*) {}
  // Calls Proc for each child that streaming stores with this component.
  virtual void GetChildren(const TGetChildProc& Proc, TComponent* Root);

  // Runs after the component was read from a stream; clears csLoading.
  virtual void Loaded();
  // Tag, published (default 0); the name travels in the component's stream header.
  static const TPublishedInfo* StaticPublished();
  const TPublishedInfo* PublishedInfo() const override;
  // Tells this component that AComponent was inserted or is going away; the base removes
  // a gone component from the free-notification lists and passes the news to every owned
  // component.
  virtual void Notification(TComponent* AComponent, TOperation Operation);

  String GetNamePath() const override { return FName; }

  HRESULT QueryInterface(const TGUID& IID, void** Obj) override;
  Integer _AddRef() override { return -1; }
  Integer _Release() override { return -1; }

 protected:
  // Raises EComponentError when AComponent, owned here, may not be renamed to NewName.
  virtual void ValidateRename(TComponent* AComponent, const String& CurName, const String& NewName) const;
  TPersistent* GetOwner() const override { return FOwner; }
  // Streaming (filer.h): read or write this component's properties and children. Overrides
  // may wrap the inherited call, for instance to hook the reader's events around it.
  virtual void ReadState(TReader* Reader);
  virtual void WriteState(TWriter* Writer);

 private:
  friend class TReader;
  friend class TWriter;
  void Insert(TComponent* AComponent);
  void Remove(TComponent* AComponent);
  void RemoveNotification(TComponent* AComponent);
  void RemoveFreeNotifications();

  TComponent* FOwner = nullptr;
  String FName;
  std::intptr_t FTag = 0;
  std::vector<TComponent*> FComponents;
  std::vector<TComponent*> FFreeNotifies;
  TComponentState FComponentState;
  TComponentStyle FComponentStyle{csInheritable};
};

}  // namespace rtl
