#pragma once
// Collections: ordered lists of items of one item class, made through the class reference
// so a collection of a derived item class makes derived items. An item knows its
// collection; moving it to another collection or freeing it takes it out of the old one.

#include <vector>

#include "platform/rtl/persistent.h"
#include "platform/rtl/types.h"

namespace rtl {

class TCollection;

// Item classes declare RTL_CLASS and a public constructor taking the collection, which
// gives their class reference the factory that TCollection::Add calls.
class TCollectionItem : public TPersistent {
  RTL_CLASS(TCollectionItem, TPersistent)
 public:
  // The item joins its collection in Construct(), so the collection's Notify and Update see
  // the most derived item. Overrides of Construct call TCollectionItem::Construct() first;
  // overrides of Destroy call TCollectionItem::Destroy() last.
  explicit TCollectionItem(TCollection* Collection) : FCollection(Collection) {}
  void Construct() override;
  void Destroy() override;

  TCollection* Collection() const { return FCollection; }
  // Moves the item: out of its current collection (if any), into Value (if not nullptr).
  virtual void SetCollection(TCollection* Value);
  // A number unique within the collection, given in order of insertion and never reused.
  Integer ID() const { return FID; }
  // The position in the collection, -1 without collection.
  Integer Index() const;
  // Moves the item to position Value; raises EListError when Value is out of range.
  virtual void SetIndex(Integer Value);
  String DisplayName() const { return GetDisplayName(); }
  virtual void SetDisplayName(const String& Value);
  // "Collection path[Index]", or the class name without collection.
  String GetNamePath() const override;

 protected:
  // Defaults to the class name.
  virtual String GetDisplayName() const;
  // Tells the collection: Update(nullptr) when AllItems, else Update(this); nothing while
  // the collection is being updated.
  void Changed(bool AllItems);
  TPersistent* GetOwner() const override;

 private:
  friend class TCollection;
  TCollection* FCollection = nullptr;
  Integer FID = 0;
};

enum TCollectionNotification { cnAdded, cnExtracting, cnDeleting };

// A list of items of one class that it owns (columns, footers, group levels): Add makes an item,
// Items and Count reach them.
class TCollection : public TPersistent {
  RTL_CLASS(TCollection, TPersistent)
 public:
  explicit TCollection(const TClass* ItemClass) : FItemClass(ItemClass) {}
  void Destroy() override;

  // A new item of ItemClass at the end.
  TCollectionItem* Add();
  // A new item of ItemClass at Index.
  TCollectionItem* Insert(Integer Index);
  // Frees every item, inside one update.
  void Clear();
  // Notifies cnDeleting, then frees the item at Index.
  void Delete(Integer Index);
  Integer Count() const { return static_cast<Integer>(FItems.size()); }
  // Raises EListError "List index out of bounds (n)" for a bad index.
  TCollectionItem* Items(Integer Index) const;
  // Copies Value into the item at Index.
  void SetItems(Integer Index, TCollectionItem* Value);
  // The item with that ID, or nullptr.
  TCollectionItem* FindItemID(Integer ID) const;
  const TClass* ItemClass() const { return FItemClass; }

  virtual void BeginUpdate();
  // The outermost EndUpdate runs Update(nullptr) once.
  virtual void EndUpdate();
  Integer UpdateCount() const { return FUpdateCount; }

  // Clears, then adds one item per item of Source, each copied with Assign; all within
  // one update.
  void Assign(TPersistent* Source) override;
  TPersistent* Owner() const { return GetOwner(); }
  // The name of the owner's property that holds this collection, for name paths.
  const String& PropName() const { return FPropName; }
  void SetPropName(const String& Value) { FPropName = Value; }
  // "Owner path.PropName" when both are known, else the class name.
  String GetNamePath() const override;

 protected:
  // Runs when items changed: Item is the one that changed, nullptr for "any or all".
  virtual void Update(TCollectionItem* Item);
  virtual void Notify(TCollectionItem* Item, TCollectionNotification Action);
  // Update(nullptr) unless an update is in progress.
  void Changed();

 private:
  friend class TCollectionItem;
  void InsertItem(TCollectionItem* Item);
  void RemoveItem(TCollectionItem* Item);
  void CheckIndex(Integer Index) const;

  const TClass* FItemClass;
  std::vector<TCollectionItem*> FItems;
  Integer FUpdateCount = 0;
  Integer FNextID = 0;
  String FPropName;
};

// A collection whose owner is given, so name paths and GetOwner reach it.
class TOwnedCollection : public TCollection {
  RTL_CLASS(TOwnedCollection, TCollection)
 public:
  TOwnedCollection(TPersistent* AOwner, const TClass* ItemClass) : TCollection(ItemClass), FOwner(AOwner) {}

 protected:
  TPersistent* GetOwner() const override { return FOwner; }

 private:
  TPersistent* FOwner;
};

}  // namespace rtl
