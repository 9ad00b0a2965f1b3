// TDataSet: its fields, their slots in the record buffers, field values, and the
// calculated and lookup fields.

#include "platform/db/dataset.h"
#include "platform/db/db_errors.h"
#include "platform/db/field_defs.h"
#include "platform/db/field_lists.h"
#include "platform/db/fields.h"
#include "platform/db/lookup_index.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/strings.h"

namespace db {

Integer TDataSet::FieldCount() const { return FFields != nullptr ? FFields->Count() : 0; }

TField* TDataSet::FindField(const String& FieldName) const { return FFields->FindField(FieldName); }

TField* TDataSet::FieldByName(const String& FieldName) const { return FFields->FieldByName(FieldName); }

void TDataSet::GetFieldList(std::vector<TField*>& List, const String& FieldNames) const {
  FFields->GetFieldList(List, FieldNames);
}

rtl::Variant TDataSet::GetFieldValue(const String& FieldName) const {
  if (!IsFieldNameList(FieldName)) return FieldByName(rtl::Trim(FieldName))->Value();
  std::vector<TField*> list;
  GetFieldList(list, FieldName);
  std::vector<rtl::Variant> values;
  values.reserve(list.size());
  for (TField* field : list) values.push_back(field->Value());
  return rtl::VarArrayOf(values);
}

void TDataSet::SetFieldValues(const String& FieldName, const rtl::Variant& Value) {
  if (!IsFieldNameList(FieldName)) {
    FieldByName(rtl::Trim(FieldName))->SetValue(Value);
    return;
  }
  std::vector<TField*> list;
  GetFieldList(list, FieldName);
  if (!rtl::VarIsArray(Value)) {
    // Null or Unassigned clears every field of the list; any other single value is no
    // list of values.
    if (!rtl::VarIsNull(Value) && !rtl::VarIsEmpty(Value))
      throw rtl::EVariantNotAnArrayError(u"Variant is not an array");
    for (TField* field : list) field->SetValue(Value);
    return;
  }
  const Integer low = rtl::VarArrayLowBound(Value, 1);
  for (std::size_t i = 0; i < list.size(); ++i) list[i]->SetValue(Value.GetElement(low + static_cast<Integer>(i)));
}

// ---- Slots and values ----------------------------------------------------------------

Integer TDataSet::FieldSlot(const TField* Field) const {
  for (const auto& [field, slot] : FSlots)
    if (field == Field) return slot;
  return -1;
}

rtl::Variant TDataSet::GetFieldData(const TField* Field) const {
  const TRecordBuffer* buffer = ActiveBuffer();
  if (buffer == nullptr) return rtl::Variant::Null();
  const Integer slot = FieldSlot(Field);
  if (slot < 0 || static_cast<std::size_t>(slot) >= buffer->Values.size()) return rtl::Variant::Null();
  const rtl::Variant& value = buffer->Values[static_cast<std::size_t>(slot)];
  return rtl::VarIsEmpty(value) ? rtl::Variant::Null() : value;
}

void TDataSet::SetFieldData(TField* Field, const rtl::Variant& Value) {
  const bool calculating = FState == dsCalcFields || FState == dsInternalCalc;
  const bool editing = FState == dsEdit || FState == dsInsert || FState == dsSetKey;
  // While calculating, only the calculated and lookup fields take values: a data field
  // written from a calculation handler would change the stored record behind the user.
  if (!(editing || (calculating && Field->FieldKind() != fkData))) DatabaseError(SNotEditing, this);
  TRecordBuffer* buffer = ActiveBuffer();
  const Integer slot = FieldSlot(Field);
  if (buffer == nullptr || slot < 0) DatabaseError(SNotEditing, this);
  if (buffer->Values.size() <= static_cast<std::size_t>(slot))
    buffer->Values.resize(static_cast<std::size_t>(FSlotCount), rtl::Variant::Null());
  buffer->Values[static_cast<std::size_t>(slot)] = rtl::VarIsEmpty(Value) ? rtl::Variant::Null() : Value;
  if (!calculating) DataEvent(deFieldChange, reinterpret_cast<std::intptr_t>(Field));
}

// ---- Making and binding fields -------------------------------------------------------

void TDataSet::CreateFields() {
  for (Integer i = 0; i < FFieldDefs->Count(); ++i) {
    TFieldDef* def = FFieldDefs->Items(i);
    if (def->DataType() == ftUnknown || def->Attributes().Contains(faHiddenCol)) continue;
    def->CreateField(this);
  }
}

void TDataSet::DestroyFields() {
  if (FFields != nullptr) FFields->Clear();
}

void TDataSet::BindFields(bool Binding) {
  // The fields a lookup's key names may be others once the fields are bound again.
  if (FLookupIndexes != nullptr) FLookupIndexes->KeySources.clear();
  FSlots.clear();
  FDataSlotCount = 0;
  FSlotCount = 0;
  FCalcFieldCount = 0;
  if (!Binding) return;
  FDataSlotCount = FFieldDefs->Count();
  Integer next = FDataSlotCount;
  for (TField* field : *FFields) {
    if (field->FieldKind() == fkData || field->FieldKind() == fkInternalCalc) {
      const Integer def = FFieldDefs->IndexOf(field->FieldName());
      if (def >= 0) {
        field->SetFieldNo(def + 1);
        FSlots.emplace_back(field, def);
        continue;
      }
      if (field->FieldKind() == fkData) DatabaseErrorFmt(SFieldNotFound, {field->DisplayName()}, this);
    }
    FSlots.emplace_back(field, next++);
    ++FCalcFieldCount;
  }
  FSlotCount = next;
}

rtl::Variant TDataSet::LookupKeyValues(const TField& Field) {
  if (FLookupIndexes == nullptr) return GetFieldValue(Field.KeyFields());
  TLookupIndexes::TKeySource& source = FLookupIndexes->KeySources[&Field];
  if (source.Fields.empty()) {
    source.List = IsFieldNameList(Field.KeyFields());
    if (source.List)
      GetFieldList(source.Fields, Field.KeyFields());
    else
      source.Fields.push_back(FieldByName(rtl::Trim(Field.KeyFields())));
  }
  // As GetFieldValue gives them.
  if (!source.List) return source.Fields.front()->Value();
  std::vector<rtl::Variant> values;
  values.reserve(source.Fields.size());
  for (TField* field : source.Fields) values.push_back(field->Value());
  return rtl::VarArrayOf(values);
}

void TDataSet::GetCalcFields(TRecordBuffer& Buffer) {
  if (FCalcFieldCount == 0) return;
  if (Buffer.Values.size() < static_cast<std::size_t>(FSlotCount))
    Buffer.Values.resize(static_cast<std::size_t>(FSlotCount), rtl::Variant::Null());
  for (std::size_t i = static_cast<std::size_t>(FDataSlotCount); i < Buffer.Values.size(); ++i)
    Buffer.Values[i] = rtl::Variant::Null();
  const TDataSetState savedState = SetTempState(dsCalcFields);
  rtl::ScopeExit restore([&] { RestoreState(savedState); });
  rtl::TemporaryChange<TRecordBuffer*> buffer(FTempBuffer, &Buffer);
  for (TField* field : *FFields) {
    if (field->FieldKind() != fkLookup) continue;
    TDataSet* source = field->LookupDataSet();
    if (source == nullptr || source->FSearchDepth > 0 || field->KeyFields().empty() ||
        field->LookupKeyFields().empty() || field->LookupResultField().empty() || !source->Active())
      continue;
    const rtl::Variant keys = LookupKeyValues(*field);
    rtl::Variant value;
    if (!IndexedLookup(*field, keys, value))
      value = source->Lookup(field->LookupKeyFields(), keys, field->LookupResultField());
    field->SetValue(value);
  }
  DoEvent(FOnCalcFields);
}

}  // namespace db
