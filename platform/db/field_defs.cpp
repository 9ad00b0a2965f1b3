// TFieldDef and TFieldDefs: the column definitions and the fields made from them.

#include "platform/db/field_defs.h"

#include "platform/db/dataset.h"
#include "platform/db/db_errors.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/strings.h"

namespace db {

// ---- TFieldDef ----

TFieldDefs* TFieldDef::FieldDefs() const { return static_cast<TFieldDefs*>(Collection()); }

void TFieldDef::SetName(const String& Value) {
  if (Value == FName) return;
  // This comparison ignores case and the one above does not: changing "Id" to "ID" skips the
  // search but is still stored.
  if (TFieldDefs* defs = FieldDefs(); defs != nullptr && !rtl::AnsiSameText(Value, FName)) {
    if (TFieldDef* other = defs->FindDef(Value); other != nullptr && other != this)
      DatabaseErrorFmt(SDuplicateFieldName, {Value}, defs->DataSet());
  }
  FName = Value;
  Changed(false);
}

// Unlike SetName, this setter has no equality test, so storing the same value again still reports
// a change.
void TFieldDef::SetDataType(TFieldType Value) {
  FDataType = Value;
  Changed(false);
}

void TFieldDef::SetSize(Integer Value) {
  FSize = Value;
  Changed(false);
}

void TFieldDef::SetPrecision(Integer Value) {
  FPrecision = Value;
  Changed(false);
}

// Replaces the whole set, so a faRequired put there by SetRequired is lost unless Value holds it
// too.
void TFieldDef::SetAttributes(TFieldAttributes Value) {
  FAttributes = Value;
  Changed(false);
}

void TFieldDef::SetRequired(bool Value) {
  if (Value)
    FAttributes.Include(faRequired);
  else
    FAttributes.Exclude(faRequired);
  Changed(false);
}

void TFieldDef::SetInternalCalcField(bool Value) {
  FInternalCalcField = Value;
  Changed(false);
}

namespace {

// Whether a field class keeps the definition's size even when it is 0: text (0 is "no
// limit"), decimals (0 is the scale) and binary columns (where 0 is refused).
bool TakesSizeAlways(const TField* Field) {
  // TGuidField derives from TStringField and would pass the first cast, but its text always has 38
  // characters, so a size of 0 must not reach it.
  return (dynamic_cast<const TStringField*>(Field) != nullptr && dynamic_cast<const TGuidField*>(Field) == nullptr) ||
         dynamic_cast<const TBCDField*>(Field) != nullptr || dynamic_cast<const TBinaryField*>(Field) != nullptr ||
         dynamic_cast<const TBlobField*>(Field) != nullptr;
}

}  // namespace

TField* TFieldDef::CreateField(rtl::TComponent* Owner) const {
  const TFieldClass fieldClass = FieldClass();
  if (fieldClass == nullptr) DatabaseError(SInvalidFieldType);
  TField* field = CreateFieldOfClass(fieldClass, Owner);
  try {
    field->SetFieldType(FDataType);
    // A string definition with size 0 sets 0 over the class's starting 20, which lifts the limit;
    // an integer definition with size 0 leaves the field's size alone.
    if (FSize != 0 || TakesSizeAlways(field)) field->SetSize(FSize);
    if (auto* number = dynamic_cast<TFloatField*>(field); number != nullptr && FPrecision > 0)
      number->SetPrecision(FPrecision);
    // Passed on even when 0, which for decimals means as many digits as the value has; a float
    // field keeps its own default instead.
    if (auto* bcd = dynamic_cast<TBCDField*>(field)) bcd->SetPrecision(FPrecision);
    field->SetFieldName(FName);
    field->SetRequired(FAttributes.Contains(faRequired));
    field->SetReadOnly(FAttributes.Contains(faReadonly));
    // An internally calculated field gets no column number here. For the others FieldNo falls back
    // to the position: the third definition, at Index 2, gives column 3.
    if (FInternalCalcField)
      field->SetFieldKind(fkInternalCalc);
    else
      field->SetFieldNo(FieldNo());
    // Joined after the name is set, because SetDataSet checks that name for duplicates in the
    // dataset.
    if (TFieldDefs* defs = FieldDefs(); defs != nullptr && defs->DataSet() != nullptr)
      field->SetDataSet(defs->DataSet());
  } catch (...) {
    rtl::Free(field);
    throw;
  }
  return field;
}

void TFieldDef::Assign(rtl::TPersistent* Source) {
  auto* def = dynamic_cast<TFieldDef*>(Source);
  if (def == nullptr) {
    rtl::TCollectionItem::Assign(Source);
    return;
  }
  TFieldDefs* defs = FieldDefs();
  if (defs != nullptr) defs->BeginUpdate();
  // Runs also when SetName raises, so BeginUpdate is still matched by its EndUpdate.
  rtl::ScopeExit restore([&] {
    if (defs != nullptr) defs->EndUpdate();
  });
  // Goes first and through the setter, so a duplicate name raises before any other member has been
  // copied.
  SetName(def->FName);
  FDataType = def->FDataType;
  FSize = def->FSize;
  FPrecision = def->FPrecision;
  FAttributes = def->FAttributes;
  FInternalCalcField = def->FInternalCalcField;
  Changed(false);
}

// ---- TFieldDefs ----

TFieldDefs::TFieldDefs(TDataSet* ADataSet)
    : rtl::TOwnedCollection(ADataSet, TFieldDef::StaticClass()), FDataSet(ADataSet) {}

TFieldDef* TFieldDefs::AddFieldDef() { return static_cast<TFieldDef*>(rtl::TCollection::Add()); }

TFieldDef* TFieldDefs::Add(const String& Name, TFieldType DataType, Integer Size, bool Required) {
  // Both checks come before AddFieldDef, so a refused name leaves no empty definition in the
  // collection.
  if (Name.empty()) DatabaseError(SFieldNameMissing, FDataSet);
  if (IndexOf(Name) >= 0) DatabaseErrorFmt(SDuplicateFieldName, {Name}, FDataSet);
  // Groups the new item and the four setters into one change, so OnUpdate does not run on a
  // half-filled definition.
  BeginUpdate();
  rtl::ScopeExit restore([&] { EndUpdate(); });
  TFieldDef* def = AddFieldDef();
  def->SetName(Name);
  def->SetDataType(DataType);
  def->SetSize(Size);
  def->SetRequired(Required);
  return def;
}

Integer TFieldDefs::IndexOf(const String& Name) const {
  for (Integer i = 0; i < Count(); ++i)
    if (rtl::AnsiSameText(Items(i)->Name(), Name)) return i;
  return -1;
}

TFieldDef* TFieldDefs::FindDef(const String& Name) const {
  const Integer index = IndexOf(Name);
  return index < 0 ? nullptr : Items(index);
}

TFieldDef* TFieldDefs::Find(const String& Name) const {
  TFieldDef* def = FindDef(Name);
  if (def == nullptr) DatabaseErrorFmt(SFieldNotFound, {Name}, FDataSet);
  return def;
}

void TFieldDefs::Update(rtl::TCollectionItem* Item) {
  rtl::TOwnedCollection::Update(Item);
  // Cleared before the handler runs, so OnUpdate sees Updated() false and a handler that sets it
  // true again is not overruled.
  FUpdated = false;
  if (FOnUpdate) FOnUpdate(this);
}

}  // namespace db
