/*
 * Maintains the ownership tree of named components and tells interested components when one
 * arrives or goes. Insert and Remove change the links silently, while InsertComponent and
 * RemoveComponent also send Notification, which travels down through the owned components.
 * Components under different owners, or without one, are linked through their free-notification
 * lists instead. Destruction marks the whole subtree first, then tells the watchers, frees the
 * owned components and finally leaves the owner.
 */
#include "platform/rtl/component.h"

#include <algorithm>
#include <string>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"

namespace rtl {

namespace {

bool IsIdentStart(Char c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_'; }

bool IsValidIdent(const String& s) {
  // The empty test must come first, since the next test reads s[0]. Edit1 passes, 1Edit does not.
  if (s.empty() || !IsIdentStart(s[0])) return false;
  return std::all_of(s.begin() + 1, s.end(), [](Char c) { return IsIdentStart(c) || (c >= u'0' && c <= u'9'); });
}

String IndexText(Integer index) {
  const std::string digits = std::to_string(index);
  return String(digits.begin(), digits.end());
}

}  // namespace

void TComponent::Construct() {
  TPersistent::Construct();
  // FOwner is cleared first because InsertComponent ignores a component that already names it as
  // owner, which would leave this one out of the list.
  if (TComponent* owner = std::exchange(FOwner, nullptr); owner != nullptr) owner->InsertComponent(this);
}

void TComponent::BeforeDestruction() {
  if (!FComponentState.Contains(csDestroying)) Destroying();
}

void TComponent::Destroy() {
  // Does nothing if BeforeDestruction has already marked the tree. The steps below rely on the
  // order: watchers are told while the owned components still exist, and the owner hears last.
  Destroying();
  RemoveFreeNotifications();
  DestroyComponents();
  if (FOwner != nullptr) FOwner->RemoveComponent(this);
  TPersistent::Destroy();
}

void TComponent::Destroying() {
  if (FComponentState.Contains(csDestroying)) return;
  // Set before going down, so a handler that finds this flag on an owner can tell that its whole
  // branch is going away.
  FComponentState.Include(csDestroying);
  for (TComponent* c : FComponents) c->Destroying();
}

void TComponent::DestroyComponents() {
  while (!FComponents.empty()) {
    TComponent* instance = FComponents.back();
    // A component someone watches is announced to its siblings first (they hear of each
    // other through the owner), so none keeps a pointer to it past its freeing.
    if (instance->FComponentState.Contains(csFreeNotification))
      RemoveComponent(instance);
    else
      Remove(instance);
    // The instance is already out of the list with no owner, so its own Destroy skips
    // RemoveComponent and the loop always moves on. The last element is read afresh each time
    // because freeing may remove others.
    Free(instance);
  }
}

void TComponent::SetName(const String& NewName) {
  if (FName == NewName) return;
  if (!NewName.empty() && !IsValidIdent(NewName))
    throw EComponentError(u"'" + NewName + u"' is not a valid component name");
  // The owner judges the name because it knows the siblings. FName is stored only afterwards, so a
  // refusal keeps the old name.
  if (FOwner != nullptr)
    FOwner->ValidateRename(this, FName, NewName);
  else
    ValidateRename(nullptr, FName, NewName);
  FName = NewName;
}

void TComponent::ValidateRename(TComponent* AComponent, const String& CurName, const String& NewName) const {
  // A change of case only, such as Button1 to button1, is let through; otherwise the search would
  // find the component itself. An empty name matches nothing, so several siblings may be unnamed.
  if (AComponent != nullptr && !SameText(CurName, NewName) && AComponent->FOwner == this &&
      FindComponent(NewName) != nullptr)
    throw EComponentError(u"A component named " + NewName + u" already exists");
}

TComponent* TComponent::Components(Integer Index) const {
  if (Index < 0 || Index >= ComponentCount()) throw EListError(u"List index out of bounds (" + IndexText(Index) + u")");
  return FComponents[static_cast<std::size_t>(Index)];
}

Integer TComponent::ComponentIndex() const {
  if (FOwner == nullptr) return -1;
  const auto& list = FOwner->FComponents;
  auto it = std::find(list.begin(), list.end(), this);
  return it == list.end() ? -1 : static_cast<Integer>(it - list.begin());
}

void TComponent::SetComponentIndex(Integer Value) {
  if (FOwner == nullptr) return;
  auto& list = FOwner->FComponents;
  const Integer current = ComponentIndex();
  if (current < 0) return;
  const Integer last = static_cast<Integer>(list.size()) - 1;
  // Out-of-range positions are clamped rather than refused: among three components, 10 becomes 2
  // and -1 becomes 0.
  Value = std::clamp(Value, 0, last);
  if (Value == current) return;
  list.erase(list.begin() + current);
  list.insert(list.begin() + Value, this);
}

TComponent* TComponent::FindComponent(const String& AName) const {
  if (AName.empty()) return nullptr;
  for (TComponent* c : FComponents)
    if (SameText(c->FName, AName)) return c;
  return nullptr;
}

void TComponent::InsertComponent(TComponent* AComponent) {
  if (AComponent == nullptr || AComponent->FOwner == this) return;
  // Tested before the old owner lets go, so after a name clash the component is still where it
  // was.
  if (!AComponent->FName.empty() && FindComponent(AComponent->FName) != nullptr)
    throw EComponentError(u"A component named " + AComponent->FName + u" already exists");
  // A component lives in one owner's list only; two would free it twice.
  if (AComponent->FOwner != nullptr) AComponent->FOwner->RemoveComponent(AComponent);
  Insert(AComponent);
  Notification(AComponent, opInsert);
}

void TComponent::RemoveComponent(TComponent* AComponent) {
  if (AComponent == nullptr || AComponent->FOwner != this) return;
  // Sent while the component is still in the list, so it receives the notice about itself too, and
  // handlers can still reach its owner.
  Notification(AComponent, opRemove);
  Remove(AComponent);
}

void TComponent::Insert(TComponent* AComponent) {
  FComponents.push_back(AComponent);
  AComponent->FOwner = this;
}

void TComponent::Remove(TComponent* AComponent) {
  std::erase(FComponents, AComponent);
  AComponent->FOwner = nullptr;
}

void TComponent::Loaded() { FComponentState.Exclude(csLoading); }

void TComponent::Notification(TComponent* AComponent, TOperation Operation) {
  if (Operation == opRemove && AComponent != nullptr) RemoveFreeNotification(AComponent);
  // Newest first, and re-checked each step: a handler may free or remove components.
  for (std::size_t i = FComponents.size(); i > 0; --i) {
    // If a handler shrinks the list from five to two, the steps for 4 and 3 are skipped and the
    // walk resumes at 2.
    if (i > FComponents.size()) continue;
    FComponents[i - 1]->Notification(AComponent, Operation);
  }
}

void TComponent::FreeNotification(TComponent* AComponent) {
  if (AComponent == nullptr || AComponent == this) return;
  // Siblings hear of each other through their common owner, which passes its news on.
  if (FOwner == nullptr || AComponent->FOwner != FOwner) {
    if (std::find(FFreeNotifies.begin(), FFreeNotifies.end(), AComponent) == FFreeNotifies.end()) {
      FFreeNotifies.push_back(AComponent);
      // Links both ways, so whichever goes first can tell the other and leave its list. The
      // recursion ends when the call comes back here and finds the entry already present.
      AComponent->FreeNotification(this);
    }
  }
  // For siblings this flag is the only record; it makes DestroyComponents announce the component
  // instead of unlinking it silently.
  FComponentState.Include(csFreeNotification);
}

void TComponent::RemoveFreeNotification(TComponent* AComponent) {
  if (AComponent == nullptr) return;
  // Both sides are erased, since FreeNotification enters each component in the other's list.
  RemoveNotification(AComponent);
  AComponent->RemoveNotification(this);
}

void TComponent::RemoveNotification(TComponent* AComponent) { std::erase(FFreeNotifies, AComponent); }

void TComponent::RemoveFreeNotifications() {
  // Each holder leaves both lists before it is told, so a Notification override that does
  // not call the base cannot keep this loop going for ever.
  while (!FFreeNotifies.empty()) {
    TComponent* holder = FFreeNotifies.back();
    FFreeNotifies.pop_back();
    holder->RemoveNotification(this);
    holder->Notification(this, opRemove);
  }
}

void TComponent::SetSubComponent(bool IsSubComponent) {
  if (IsSubComponent)
    FComponentStyle.Include(csSubComponent);
  else
    FComponentStyle.Exclude(csSubComponent);
}

void TComponent::GetChildren(const TGetChildProc&, TComponent*) {}

HRESULT TComponent::QueryInterface(const TGUID& IID, void** Obj) {
  // Only the base interface is answered here. The pointer handed out does not keep the component
  // alive, as _AddRef counts nothing.
  if (IID == IID_IInterface) {
    *Obj = static_cast<IInterface*>(this);
    return S_OK;
  }
  *Obj = nullptr;
  return E_NOINTERFACE;
}

}  // namespace rtl
