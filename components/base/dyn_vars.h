#pragma once
// Named collections of variant values: free-form parameters carried between an edit
// control, its buttons and the drop-down forms they open. Asking for a name the
// collection lacks answers a stand-by variable of that name (the dummy): reading it gives
// an empty value, writing to it makes it a member on the spot.

#include "platform/rtl/collection.h"
#include "platform/rtl/event.h"
#include "platform/rtl/passkey.h"
#include "platform/rtl/published.h"
#include "platform/rtl/variant.h"

namespace vd {

class TCustomDynVarsVd;

class TCustomDynVarVd : public rtl::TCollectionItem {
  RTL_CLASS(TCustomDynVarVd, rtl::TCollectionItem)
 public:
  explicit TCustomDynVarVd(rtl::TCollection* Collection) : rtl::TCollectionItem(Collection) {}
  // A stand-by item of the collection's item class, in no collection.
  static TCustomDynVarVd* CreateAsDummy(TCustomDynVarsVd* OwnerCollection);

  void Clear() { FData = rtl::Variant(); }
  TCustomDynVarsVd* VarCollection() const;
  bool IsDummy() const { return FIsDummy; }
  [[nodiscard]] const rtl::String& GetName() const { return FName; }
  [[nodiscard]] const rtl::Variant& Data() const { return FData; }

  // The collection's side: a variable made or assigned by name and value, the dummy
  // become a member, and the dummy named for a look-up that found nothing.
  void AssignVar(const rtl::String& Name, const rtl::Variant& Value, rtl::Passkey<TCustomDynVarsVd>) {
    SetVarName(Name);
    SetData(Value);
  }
  void JoinedCollection(rtl::Passkey<TCustomDynVarsVd>) {
    FIsDummy = false;
    FOwnerWhenDummy = nullptr;
  }
  void SetDummyName(const rtl::String& Value, rtl::Passkey<TCustomDynVarsVd>) { FName = Value; }

 protected:
  void AssignTo(rtl::TPersistent* Dest) override;
  rtl::String GetDisplayName() const override;

  // Refuses a name another variable of the collection has; a dummy becomes a member.
  void SetVarName(const rtl::String& Value);
  // Stores the value, a dummy first becoming a member; a change is reported unless told not.
  void SetData(const rtl::Variant& Value, bool ReportChange = true);

 private:
  // The collection this item belongs to, or stands by for.
  TCustomDynVarsVd* HomeCollection() const;

  rtl::Variant FData;
  bool FIsDummy = false;
  TCustomDynVarsVd* FOwnerWhenDummy = nullptr;
  rtl::String FName;
};

class TDynVarVd : public TCustomDynVarVd {
  RTL_CLASS(TDynVarVd, TCustomDynVarVd)
  RTL_PUBLISHED(TDynVarVd, TCustomDynVarVd, RTL_PROP(Name), RTL_PROP(Value))

 public:
  explicit TDynVarVd(rtl::TCollection* Collection) : TCustomDynVarVd(Collection) {}

  const rtl::String& Name() const { return GetName(); }
  void SetName(const rtl::String& Value) { SetVarName(Value); }
  rtl::Variant Value() const { return Data(); }
  void SetValue(const rtl::Variant& Value) { SetData(Value); }

  // For a null value: false, 0, 0.0, the zero date-time, no object, the empty text; else
  // the value converted (an unconvertible one raises the platform's conversion error).
  bool AsBoolean() const;
  void SetAsBoolean(bool Value);
  rtl::Currency AsCurrency() const;
  void SetAsCurrency(rtl::Currency Value);
  rtl::TDateTime AsDateTime() const;
  void SetAsDateTime(rtl::TDateTime Value);
  double AsFloat() const;
  void SetAsFloat(double Value);
  // Raises rather than truncate a value outside 32 bits (an object reference above 2^32).
  rtl::Integer AsInteger() const;
  void SetAsInteger(rtl::Integer Value);
  // Kept whole in the same value AsInteger reads.
  rtl::TObject* AsRefObject() const;
  void SetAsRefObject(rtl::TObject* Value);
  rtl::String AsString() const;
  // Stores the text without reporting a change.
  void SetAsString(const rtl::String& Value);
  // Empty or the null variant.
  bool IsNull() const;
};

class TCustomDynVarsVd : public rtl::TCollection {
  RTL_CLASS(TCustomDynVarsVd, rtl::TCollection)
 public:
  explicit TCustomDynVarsVd(rtl::TPersistent* AOwner) : TCustomDynVarsVd(AOwner, TCustomDynVarVd::StaticClass()) {}
  // Makes the dummy, of the class GetDynVarClass answers.
  void Construct() override;
  void Destroy() override;

  // A new variable; a name already there raises the duplicate-name error.
  TCustomDynVarVd* CreateDynVar(const rtl::String& Name, const rtl::Variant& Value);
  TCustomDynVarVd* CreateDynVar(const rtl::String& Name, rtl::TObject* Value);
  // The first variable of the name (ASCII case-insensitive), or nullptr.
  TCustomDynVarVd* FindDynVar(const rtl::String& Name) const;
  bool VarExists(const rtl::String& Name) const { return FindDynVar(Name) != nullptr; }
  // The variable of the name, or the dummy carrying that name.
  TCustomDynVarVd* GetDynVar(const rtl::String& Name);
  void DeleteDynVar(const rtl::String& Name);
  // Moves the item here; a name already there raises.
  void AddDynVar(TCustomDynVarVd* Item);
  // Takes the item out without freeing it, when it is one of ours.
  void RemoveDynVar(TCustomDynVarVd* Item);
  // The values of the source's variables go to the variables of the same names here;
  // names this collection lacks are skipped.
  void AssignValues(TCustomDynVarsVd* Source);
  // Same count and, position by position, the same variant type, the same value (or an
  // empty one here), exactly the same name and the same null state.
  bool IsEqual(TCustomDynVarsVd* Other) const;
  TCustomDynVarVd* GetItem(int Index) const { return static_cast<TCustomDynVarVd*>(Items(Index)); }
  void SetItem(int Index, TCustomDynVarVd* Value) { SetItems(Index, Value); }
  TCustomDynVarVd* DummyVar() const { return FDummyVar; }

  // A variable's side: the class its dummy is made of, the name check before a rename,
  // and the dummy's change into a member when it is written to.
  const rtl::TClass* DynVarClass(rtl::Passkey<TCustomDynVarVd>) const { return GetDynVarClass(); }
  void CheckNameFree(const rtl::String& Name, const TCustomDynVarVd* Except, rtl::Passkey<TCustomDynVarVd>) const {
    CheckNameFree(Name, Except);
  }
  void DummyToMember(TCustomDynVarVd* Item, rtl::Passkey<TCustomDynVarVd>) { DummyToMember(Item); }

  const rtl::TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(rtl::TNotifyEvent Value) { FOnChange = std::move(Value); }

 protected:
  TCustomDynVarsVd(rtl::TPersistent* AOwner, const rtl::TClass* ItemClass)
      : rtl::TCollection(ItemClass), FOwner(AOwner) {}
  void AssignTo(rtl::TPersistent* Dest) override;
  void Update(rtl::TCollectionItem* Item) override;
  rtl::TPersistent* GetOwner() const override { return FOwner; }
  virtual const rtl::TClass* GetDynVarClass() const { return TCustomDynVarVd::StaticClass(); }

 private:
  // The dummy Item becomes a member and a fresh dummy stands by.
  void DummyToMember(TCustomDynVarVd* Item);
  // Raises the duplicate-name error when a variable other than Except has the name.
  void CheckNameFree(const rtl::String& Name, const TCustomDynVarVd* Except) const;

  TCustomDynVarVd* FDummyVar = nullptr;
  rtl::TPersistent* FOwner;
  rtl::TNotifyEvent FOnChange;
};

class TDynVarsVd : public TCustomDynVarsVd {
  RTL_CLASS(TDynVarsVd, TCustomDynVarsVd)
 public:
  explicit TDynVarsVd(rtl::TPersistent* AOwner) : TCustomDynVarsVd(AOwner, TDynVarVd::StaticClass()) {}

  TDynVarVd* GetItem(int Index) const { return static_cast<TDynVarVd*>(TCustomDynVarsVd::GetItem(Index)); }
  void SetItem(int Index, TDynVarVd* Value) { TCustomDynVarsVd::SetItem(Index, Value); }
  TDynVarVd* GetDynVar(const rtl::String& Name) { return static_cast<TDynVarVd*>(TCustomDynVarsVd::GetDynVar(Name)); }
  TDynVarVd* FindDynVar(const rtl::String& Name) const {
    return static_cast<TDynVarVd*>(TCustomDynVarsVd::FindDynVar(Name));
  }
  TDynVarVd* CreateDynVar(const rtl::String& Name, const rtl::Variant& Value) {
    return static_cast<TDynVarVd*>(TCustomDynVarsVd::CreateDynVar(Name, Value));
  }
  TDynVarVd* CreateDynVar(const rtl::String& Name, rtl::TObject* Value) {
    return static_cast<TDynVarVd*>(TCustomDynVarsVd::CreateDynVar(Name, Value));
  }

 protected:
  const rtl::TClass* GetDynVarClass() const override { return TDynVarVd::StaticClass(); }
};

}  // namespace vd
