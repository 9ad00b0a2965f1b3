/*
 * Keeps an ordered, owned list of items and the link from each item back to it. Joining, moving
 * and freeing all pass through the item's SetCollection, which calls RemoveItem and InsertItem;
 * these alone change the membership, and SetIndex only reorders. Changes are reported through
 * Notify at once and through Update only while the update count is zero, so nested BeginUpdate and
 * EndUpdate pairs merge into one Update.
 */
#include "platform/rtl/collection.h"

#include <algorithm>
#include <string>
#include <utility>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope.h"

namespace rtl {

namespace {

String IntText(Integer value) {
  const std::string digits = std::to_string(value);
  return String(digits.begin(), digits.end());
}

[[noreturn]] void IndexError(Integer Index) { throw EListError(u"List index out of bounds (" + IntText(Index) + u")"); }

}  // namespace

void TCollectionItem::Construct() {
  TPersistent::Construct();
  // The constructor only stored the pointer. It is cleared first because SetCollection returns at
  // once when the value is unchanged, and the item would never enter the list.
  if (TCollection* collection = std::exchange(FCollection, nullptr); collection != nullptr) SetCollection(collection);
}

void TCollectionItem::Destroy() {
  SetCollection(nullptr);
  TPersistent::Destroy();
}

void TCollectionItem::SetCollection(TCollection* Value) {
  if (FCollection == Value) return;
  // Checked before the item leaves its old collection, so a refused move changes nothing.
  if (Value != nullptr && !InheritsFrom(Value->ItemClass())) throw EListError(u"Invalid property value");
  if (FCollection != nullptr) FCollection->RemoveItem(this);
  if (Value != nullptr) Value->InsertItem(this);
}

Integer TCollectionItem::Index() const {
  if (FCollection == nullptr) return -1;
  const auto& items = FCollection->FItems;
  auto it = std::find(items.begin(), items.end(), this);
  return it == items.end() ? -1 : static_cast<Integer>(it - items.begin());
}

void TCollectionItem::SetIndex(Integer Value) {
  const Integer current = Index();
  if (current < 0 || current == Value) return;
  auto& items = FCollection->FItems;
  // Checked against the full size, before the erase, so the last valid position is the count minus
  // one.
  if (Value < 0 || Value >= static_cast<Integer>(items.size())) IndexError(Value);
  items.erase(items.begin() + current);
  // Value is the final position: moving A to 2 in A B C D leaves B C D, then gives B C A D.
  items.insert(items.begin() + Value, this);
  Changed(true);
}

String TCollectionItem::GetDisplayName() const { return ClassName(); }

// The base stores no name; it only reports this item as changed.
void TCollectionItem::SetDisplayName(const String&) { Changed(false); }

String TCollectionItem::GetNamePath() const {
  if (FCollection == nullptr) return ClassName();
  return FCollection->GetNamePath() + u"[" + IntText(Index()) + u"]";
}

void TCollectionItem::Changed(bool AllItems) {
  if (FCollection != nullptr && FCollection->FUpdateCount == 0) FCollection->Update(AllItems ? nullptr : this);
}

TPersistent* TCollectionItem::GetOwner() const { return FCollection; }

void TCollection::Destroy() {
  // Items leave quietly: nobody wants Update calls from a collection going away.
  FUpdateCount = 1;
  // Clear raises the count from 1 to 2 and brings it back to 1, so it never reaches zero; Notify
  // still runs for each item.
  Clear();
  TPersistent::Destroy();
}

TCollectionItem* TCollection::Add() { return FItemClass->CreateCollectionItem(this); }

TCollectionItem* TCollection::Insert(Integer Index) {
  // The item joins at the end and then moves, so cnAdded is sent while it is still last.
  TCollectionItem* item = Add();
  item->SetIndex(Index);
  return item;
}

void TCollection::Clear() {
  if (FItems.empty()) return;
  BeginUpdate();
  // Restores the count even when freeing an item throws. The loop below ends because each freed
  // item takes itself out of FItems in its Destroy.
  rtl::ScopeExit restore([&] { EndUpdate(); });
  while (!FItems.empty()) Free(FItems.back());
}

void TCollection::Delete(Integer Index) {
  CheckIndex(Index);
  TCollectionItem* item = FItems[static_cast<std::size_t>(Index)];
  // Freeing the item then sends cnExtracting from RemoveItem as well; items freed by Clear or
  // directly get only that second notice.
  Notify(item, cnDeleting);
  Free(item);
}

TCollectionItem* TCollection::Items(Integer Index) const {
  CheckIndex(Index);
  return FItems[static_cast<std::size_t>(Index)];
}

void TCollection::SetItems(Integer Index, TCollectionItem* Value) { Items(Index)->Assign(Value); }

TCollectionItem* TCollection::FindItemID(Integer ID) const {
  for (TCollectionItem* item : FItems)
    if (item->FID == ID) return item;
  return nullptr;
}

void TCollection::BeginUpdate() { ++FUpdateCount; }

void TCollection::EndUpdate() {
  --FUpdateCount;
  Changed();
}

void TCollection::Assign(TPersistent* Source) {
  auto* source = dynamic_cast<TCollection*>(Source);
  if (source == nullptr) {
    TPersistent::Assign(Source);
    return;
  }
  BeginUpdate();
  rtl::ScopeExit restore([&] { EndUpdate(); });
  // The ID counter is not reset: replacing items 0 to 2 with three copies gives them IDs 3 to 5.
  Clear();
  for (TCollectionItem* item : source->FItems) Add()->Assign(item);
}

String TCollection::GetNamePath() const {
  const String name = ClassName();
  TPersistent* owner = GetOwner();
  if (owner == nullptr) return name;
  const String ownerPath = owner->GetNamePath();
  if (ownerPath.empty() || FPropName.empty()) return name;
  return ownerPath + u"." + FPropName;
}

void TCollection::Update(TCollectionItem*) {}

void TCollection::Notify(TCollectionItem*, TCollectionNotification) {}

void TCollection::Changed() {
  if (FUpdateCount == 0) Update(nullptr);
}

void TCollection::InsertItem(TCollectionItem* Item) {
  FItems.push_back(Item);
  // The link and the ID are set before Notify, so handlers see a complete member.
  Item->FCollection = this;
  Item->FID = FNextID++;
  Notify(Item, cnAdded);
  Changed();
}

void TCollection::RemoveItem(TCollectionItem* Item) {
  // Sent while the item still has its collection and index; Update follows once it is gone.
  Notify(Item, cnExtracting);
  std::erase(FItems, Item);
  Item->FCollection = nullptr;
  Changed();
}

void TCollection::CheckIndex(Integer Index) const {
  if (Index < 0 || Index >= Count()) IndexError(Index);
}

}  // namespace rtl
