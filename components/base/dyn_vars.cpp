/*
 * Implements named variant variables whose collection answers even a missed look-up with a
 * writable item. GetDynVar gives that item, a single dummy kept outside the collection, the
 * requested name; the first write through SetVarName or SetData calls back into DummyToMember,
 * which adds the dummy and creates its successor. Construct has to run before such look-ups
 * because it makes the first dummy. CheckNameFree guards creating, renaming and adding, ignoring
 * case.
 */
#include "components/base/dyn_vars.h"

#include "components/base/language_consts.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"
#include "platform/rtl/strings.h"

namespace vd {

// --- TCustomDynVarVd.

TCustomDynVarVd* TCustomDynVarVd::CreateAsDummy(TCustomDynVarsVd* OwnerCollection) {
  // A null collection keeps the dummy out of Count and the searches; FOwnerWhenDummy is then its
  // only link to the collection it stands by for.
  auto* item = static_cast<TCustomDynVarVd*>(OwnerCollection->DynVarClass({})->CreateCollectionItem(nullptr));
  item->FIsDummy = true;
  item->FOwnerWhenDummy = OwnerCollection;
  return item;
}

TCustomDynVarsVd* TCustomDynVarVd::VarCollection() const { return static_cast<TCustomDynVarsVd*>(Collection()); }

TCustomDynVarsVd* TCustomDynVarVd::HomeCollection() const { return FIsDummy ? FOwnerWhenDummy : VarCollection(); }

void TCustomDynVarVd::SetVarName(const rtl::String& Value) {
  // The check comes before the dummy joins, so a refused name leaves it a dummy.
  if (TCustomDynVarsVd* home = HomeCollection(); home != nullptr) home->CheckNameFree(Value, this, {});
  if (FIsDummy) FOwnerWhenDummy->DummyToMember(this, {});
  FName = Value;
  Changed(false);
}

void TCustomDynVarVd::SetData(const rtl::Variant& Value, bool ReportChange) {
  // Joining comes before the store, so a dummy's own FData stays empty until it is a member.
  if (FIsDummy) FOwnerWhenDummy->DummyToMember(this, {});
  FData = Value;
  if (ReportChange) Changed(false);
}

void TCustomDynVarVd::AssignTo(rtl::TPersistent* Dest) {
  if (auto* target = dynamic_cast<TCustomDynVarVd*>(Dest)) {
    target->SetVarName(FName);
    target->SetData(FData);
    return;
  }
  rtl::TCollectionItem::AssignTo(Dest);
}

rtl::String TCustomDynVarVd::GetDisplayName() const {
  if (FName.empty() && rtl::VarIsEmpty(FData)) return rtl::TCollectionItem::GetDisplayName();
  rtl::String value;
  if (rtl::VarIsEmpty(FData)) {
    value = u"(Empty)";
  } else if (rtl::VarIsNull(FData)) {
    value = u"(Null)";
  } else {
    // A value with no text form must not make the display name fail, so it shows as "?". A
    // variable Id holding 5 gives "Id=5".
    try {
      value = rtl::VarToStr(FData);
    } catch (const std::exception&) {
      value = u"?";
    }
  }
  return (FName.empty() ? rtl::String(u"(EmptyName)") : FName) + u"=" + value;
}

// --- TDynVarVd.

bool TDynVarVd::IsNull() const { return rtl::VarIsEmpty(Data()) || rtl::VarIsNull(Data()); }

// This getter and those below test IsNull first, so an unset variable or the dummy gives the
// type's zero value without attempting a conversion.
bool TDynVarVd::AsBoolean() const { return IsNull() ? false : Data().AsBoolean(); }
void TDynVarVd::SetAsBoolean(bool Value) { SetData(rtl::Variant(Value)); }

rtl::Currency TDynVarVd::AsCurrency() const { return IsNull() ? rtl::Currency() : Data().AsCurrency(); }
void TDynVarVd::SetAsCurrency(rtl::Currency Value) { SetData(rtl::Variant(Value)); }

rtl::TDateTime TDynVarVd::AsDateTime() const { return IsNull() ? 0.0 : Data().AsDateTime(); }
void TDynVarVd::SetAsDateTime(rtl::TDateTime Value) { SetData(rtl::Variant::FromDate(Value)); }

double TDynVarVd::AsFloat() const { return IsNull() ? 0.0 : Data().AsFloat(); }
void TDynVarVd::SetAsFloat(double Value) { SetData(rtl::Variant(Value)); }

rtl::Integer TDynVarVd::AsInteger() const { return IsNull() ? 0 : Data().AsInteger(); }
void TDynVarVd::SetAsInteger(rtl::Integer Value) { SetData(rtl::Variant(Value)); }

rtl::TObject* TDynVarVd::AsRefObject() const { return IsNull() ? nullptr : Data().AsObject(); }
void TDynVarVd::SetAsRefObject(rtl::TObject* Value) { SetData(rtl::Variant::FromObject(Value)); }

rtl::String TDynVarVd::AsString() const { return IsNull() ? rtl::String() : Data().AsString(); }
void TDynVarVd::SetAsString(const rtl::String& Value) { SetData(rtl::Variant(Value), false); }

// --- TCustomDynVarsVd.

void TCustomDynVarsVd::Construct() {
  rtl::TCollection::Construct();
  // Made here and not in the constructor, where the virtual GetDynVarClass would not yet reach a
  // derived class's override.
  FDummyVar = TCustomDynVarVd::CreateAsDummy(this);
}

void TCustomDynVarsVd::Destroy() {
  rtl::TCollection::Destroy();
  // The dummy is not a member, so it is freed separately.
  rtl::FreeAndNil(FDummyVar);
}

void TCustomDynVarsVd::CheckNameFree(const rtl::String& Name, const TCustomDynVarVd* Except) const {
  for (int i = 0; i < Count(); ++i) {
    const TCustomDynVarVd* item = GetItem(i);
    // Skipping Except lets a variable keep its own name or change only its case, such as "id" to
    // "ID".
    if (item != Except && rtl::SameText(item->GetName(), Name))
      throw rtl::Exception(rtl::Format(VoDidLanguageConsts()->DuplicateVarNameVd(), {Name}));
  }
}

void TCustomDynVarsVd::DummyToMember(TCustomDynVarVd* Item) {
  if (Item != FDummyVar) throw rtl::Exception(u"DummyVar must be same as collection DummyVar");
  // AddDynVar may raise on a duplicate name; the dummy state is cleared and the successor made
  // only after it succeeds.
  AddDynVar(Item);
  Item->JoinedCollection({});
  FDummyVar = TCustomDynVarVd::CreateAsDummy(this);
}

TCustomDynVarVd* TCustomDynVarsVd::CreateDynVar(const rtl::String& Name, const rtl::Variant& Value) {
  // Checked before the item exists, so a duplicate name leaves no half-made member behind.
  CheckNameFree(Name, nullptr);
  auto* item = static_cast<TCustomDynVarVd*>(GetDynVarClass()->CreateCollectionItem(this));
  item->AssignVar(Name, Value, {});
  return item;
}

TCustomDynVarVd* TCustomDynVarsVd::CreateDynVar(const rtl::String& Name, rtl::TObject* Value) {
  return CreateDynVar(Name, rtl::Variant::FromObject(Value));
}

TCustomDynVarVd* TCustomDynVarsVd::FindDynVar(const rtl::String& Name) const {
  for (int i = 0; i < Count(); ++i)
    if (rtl::SameText(GetItem(i)->GetName(), Name)) return GetItem(i);
  return nullptr;
}

TCustomDynVarVd* TCustomDynVarsVd::GetDynVar(const rtl::String& Name) {
  if (TCustomDynVarVd* found = FindDynVar(Name)) return found;
  // The same dummy serves each miss: until it is written to, a second missed look-up renames the
  // item the first one returned.
  FDummyVar->SetDummyName(Name, {});
  return FDummyVar;
}

void TCustomDynVarsVd::DeleteDynVar(const rtl::String& Name) {
  if (TCustomDynVarVd* found = FindDynVar(Name)) rtl::Free(found);
}

void TCustomDynVarsVd::AddDynVar(TCustomDynVarVd* Item) {
  CheckNameFree(Item->GetName(), Item);
  Item->SetCollection(this);
}

void TCustomDynVarsVd::RemoveDynVar(TCustomDynVarVd* Item) {
  if (Item->Collection() == this) Item->SetCollection(nullptr);
}

void TCustomDynVarsVd::AssignValues(TCustomDynVarsVd* Source) {
  for (int i = 0; i < Source->Count(); ++i) {
    const TCustomDynVarVd* source = Source->GetItem(i);
    // Matching ignores case and AssignVar also sets the name, so a target "id" matched by a source
    // "ID" takes the source's spelling.
    if (TCustomDynVarVd* target = FindDynVar(source->GetName()))
      target->AssignVar(source->GetName(), source->Data(), {});
  }
}

bool TCustomDynVarsVd::IsEqual(TCustomDynVarsVd* Other) const {
  if (Count() != Other->Count()) return false;
  for (int i = 0; i < Count(); ++i) {
    const TCustomDynVarVd* mine = GetItem(i);
    const TCustomDynVarVd* theirs = Other->GetItem(i);
    if (rtl::VarType(mine->Data()) != rtl::VarType(theirs->Data())) return false;
    // The types already match here, so an empty value on this side means both are empty and the
    // comparison can be skipped.
    if (!rtl::VarIsEmpty(mine->Data()) && mine->Data() != theirs->Data()) return false;
    if (mine->GetName() != theirs->GetName()) return false;
    if (rtl::VarIsNull(mine->Data()) != rtl::VarIsNull(theirs->Data())) return false;
  }
  return true;
}

void TCustomDynVarsVd::AssignTo(rtl::TPersistent* Dest) {
  if (auto* target = dynamic_cast<TCustomDynVarsVd*>(Dest)) {
    target->Assign(this);
    return;
  }
  rtl::TCollection::AssignTo(Dest);
}

void TCustomDynVarsVd::Update(rtl::TCollectionItem* Item) {
  rtl::TCollection::Update(Item);
  if (FOnChange) FOnChange(this);
}

}  // namespace vd
