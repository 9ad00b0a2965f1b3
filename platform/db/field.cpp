// TField: identity, lookup definition, layout and rules, and its place in the dataset.

#include <algorithm>
#include <string_view>

#include "platform/db/dataset.h"
#include "platform/db/db_errors.h"
#include "platform/db/fields.h"
#include "platform/rtl/strings.h"

namespace db {

namespace {

// A dataset that is opening is still making and binding its fields, which the checks
// below must allow; only a dataset that is open refuses changes to its field list.
void CheckDataSetInactive(const TDataSet* DataSet) {
  if (DataSet != nullptr && DataSet->State() != dsInactive && DataSet->State() != dsOpening)
    DatabaseError(SDataSetOpen, DataSet);
}

}  // namespace

TField::TField(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}

void TField::Destroy() {
  // An open dataset has bound its record layout to its fields: losing one closes it, so
  // nothing reads through a field that is gone. A failing close must not stop the free.
  if (FDataSet != nullptr && FDataSet->State() != dsInactive &&
      !FDataSet->ComponentState().Contains(rtl::csDestroying)) {
    try {
      FDataSet->Close();
    } catch (...) {
    }
  }
  if (FDataSet != nullptr && FDataSet->Fields() != nullptr) FDataSet->Fields()->Remove(this);
  FDataSet = nullptr;
  rtl::TComponent::Destroy();
}

void TField::SetDataSet(TDataSet* ADataSet) {
  if (ADataSet == FDataSet) return;
  CheckDataSetInactive(FDataSet);
  if (ADataSet != nullptr) {
    CheckDataSetInactive(ADataSet);
    ADataSet->Fields()->CheckFieldName(FFieldName);
  }
  if (FDataSet != nullptr) FDataSet->Fields()->Remove(this);
  if (ADataSet != nullptr) ADataSet->Fields()->Add(this);
}

void TField::SetFieldName(const String& Value) {
  if (Value == FFieldName) return;
  CheckInactive();
  // A change of letter case only is no clash with the field itself.
  if (FDataSet != nullptr && !rtl::AnsiSameText(Value, FFieldName)) FDataSet->Fields()->CheckFieldName(Value);
  FFieldName = Value;
  if (FDisplayLabel == Value) FDisplayLabel.clear();
  PropertyChanged(true);
}

String TField::DisplayName() const { return FDisplayLabel.empty() ? FFieldName : FDisplayLabel; }

void TField::SetDisplayLabel(const String& Value) {
  const String label = Value == FFieldName ? String() : Value;
  if (label == FDisplayLabel) return;
  FDisplayLabel = label;
  PropertyChanged(true);
}

Integer TField::Index() const {
  if (FDataSet == nullptr || FDataSet->Fields() == nullptr) return -1;
  return FDataSet->Fields()->IndexOf(this);
}

void TField::SetIndex(Integer Value) {
  if (FDataSet != nullptr && FDataSet->Fields() != nullptr) FDataSet->Fields()->SetFieldIndex(this, Value);
}

void TField::SetFieldKind(TFieldKind Value) {
  if (Value == FFieldKind) return;
  CheckInactive();
  FFieldKind = Value;
}

void TField::SetKeyFields(const String& Value) {
  CheckInactive();
  FKeyFields = Value;
}

void TField::SetLookupDataSet(TDataSet* Value) {
  if (Value == FLookupDataSet) return;
  CheckInactive();
  // A field cannot look its values up in its own dataset: the lookup would re-enter the
  // record being calculated.
  if (Value != nullptr && Value == FDataSet) DatabaseError(SCircularDataLink, this);
  if (FLookupDataSet != nullptr) FLookupDataSet->RemoveFreeNotification(this);
  FLookupDataSet = Value;
  if (Value != nullptr) Value->FreeNotification(this);
}

void TField::SetLookupKeyFields(const String& Value) {
  CheckInactive();
  FLookupKeyFields = Value;
}

void TField::SetLookupResultField(const String& Value) {
  CheckInactive();
  FLookupResultField = Value;
}

void TField::SetVisible(bool Value) {
  if (Value == FVisible) return;
  FVisible = Value;
  PropertyChanged(true);
}

void TField::SetDisplayWidth(Integer Value) {
  if (Value == FDisplayWidth) return;
  FDisplayWidth = Value;
  PropertyChanged(true);
}

void TField::SetAlignment(TAlignment Value) {
  if (Value == FAlignment) return;
  FAlignment = Value;
  PropertyChanged(false);
}

void TField::SetReadOnly(bool Value) {
  if (Value == FReadOnly) return;
  FReadOnly = Value;
  PropertyChanged(true);
}

bool TField::CanModify() const {
  if (FReadOnly || FDataSet == nullptr) return false;
  if (FFieldKind != fkData && FFieldKind != fkLookup) return false;
  return FDataSet->CanModify();
}

void TField::SetSize(Integer Value) {
  if (Value == FSize) return;
  CheckInactive();
  CheckTypeSize(Value);
  FSize = Value;
}

void TField::CheckTypeSize(Integer Value) const {
  if (Value != 0 && !IsBlob()) DatabaseError(SInvalidFieldSize);
}

void TField::SetEditMask(const String& Value) {
  if (Value == FEditMask) return;
  FEditMask = Value;
  PropertyChanged(false);
}

void TField::SetOnGetText(const TFieldGetTextEvent& Value) {
  if (Value == FOnGetText) return;
  FOnGetText = Value;
  PropertyChanged(false);
}

void TField::PropertyChanged(bool LayoutAffected) {
  if (FDataSet == nullptr || !FDataSet->Active()) return;
  if (LayoutAffected)
    FDataSet->PropertyChanged(this);
  else
    FDataSet->DataEvent(deDataSetChange, 0);
}

void TField::CheckInactive() const { CheckDataSetInactive(FDataSet); }

void TField::FocusControl() {
  if (FDataSet != nullptr && FDataSet->Active()) FDataSet->FocusField(this);
}

void TField::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
  rtl::TComponent::Notification(AComponent, Operation);
  if (Operation == rtl::opRemove && AComponent == FLookupDataSet) FLookupDataSet = nullptr;
}

void TField::Assign(rtl::TPersistent* Source) {
  if (Source == nullptr) {
    Clear();
    return;
  }
  if (auto* field = dynamic_cast<TField*>(Source)) {
    SetValue(field->Value());
    return;
  }
  rtl::TComponent::Assign(Source);
}

String TField::GetClassDesc() const { return ClassDescOf(!IsNull()); }

String TField::ClassDescOf(bool HasValue) const {
  // A blob column shows this for every record: one string, built in place.
  const String& className = ClassType()->ClassName();
  std::u16string_view name = className;
  if (!name.empty() && name.front() == u'T') name.remove_prefix(1);
  static constexpr std::u16string_view kSuffix = u"Field";
  if (name.size() > kSuffix.size() && name.substr(name.size() - kSuffix.size()) == kSuffix)
    name.remove_suffix(kSuffix.size());
  const bool upper = HasValue;
  String desc;
  desc.reserve(name.size() + 2);
  desc += u'(';
  if (upper && std::any_of(name.begin(), name.end(), [](Char C) { return C >= 0x80; }))
    desc += rtl::AnsiUpperCase(String(name));
  else
    for (const Char c : name) desc += upper && c >= u'a' && c <= u'z' ? static_cast<Char>(c - (u'a' - u'A')) : c;
  desc += u')';
  return desc;
}

}  // namespace db
