// TDataSet: its fields, their slots in the record buffers, field values, and the
// calculated and lookup fields.

#include <typeinfo>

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

// A closed dataset's default fields went with its close: a name asked of it then is no
// unknown field but a question to a closed dataset, and the error says so.
TField* TDataSet::FieldByName(const String& FieldName) const {
  if (!Active() && FieldCount() == 0) DatabaseError(SDataSetClosed, this);
  return FFields->FieldByName(FieldName);
}

void TDataSet::GetFieldList(std::vector<TField*>& List, const String& FieldNames) const {
  FFields->GetFieldList(List, FieldNames);
}

std::shared_ptr<const TDataSet::TNamedFields> TDataSet::NamedFields(const String& FieldNames, bool AsList) const {
  for (const auto& named : FNamedFields)
    if (named->AsList == AsList && named->Names == FieldNames) return named;
  auto named = std::make_shared<TNamedFields>();
  named->Names = FieldNames;
  named->AsList = AsList;
  named->List = AsList || IsFieldNameList(FieldNames);
  if (named->List)
    GetFieldList(named->Fields, FieldNames);
  else
    named->Fields.push_back(FieldByName(rtl::Trim(FieldNames)));
  // Names are kept only while they cannot come to mean other fields: the fields are bound
  // and renaming one needs the dataset closed. A program asking for ever new texts gets
  // its answers unkept past the first few.
  if (FFieldsBound && FNamedFields.size() < 32) FNamedFields.push_back(named);
  return named;
}

rtl::Variant TDataSet::ValuesOf(const TNamedFields& Named) {
  if (!Named.List) return Named.Fields.front()->Value();
  std::vector<rtl::Variant> values;
  values.reserve(Named.Fields.size());
  for (TField* field : Named.Fields) values.push_back(field->Value());
  return rtl::VarArrayOf(values);
}

rtl::Variant TDataSet::GetFieldValue(const String& FieldName) const { return ValuesOf(*NamedFields(FieldName, false)); }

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

namespace {

std::size_t SlotHintOf(const TField* Field, std::size_t Count) {
  const auto at = reinterpret_cast<std::uintptr_t>(Field);
  return static_cast<std::size_t>((at >> 4) ^ (at >> 10)) & (Count - 1);
}

}  // namespace

Integer TDataSet::FieldSlot(const TField* Field) const {
  if (const TSlotHint& hint = FSlotHints[SlotHintOf(Field, kSlotHints)]; hint.Field == Field && Field != nullptr)
    return hint.Slot;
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
  // Assigned in place: a choice between Null and Value would first copy Value into a
  // temporary of its own (a text twice for every calculated field of every record read).
  rtl::Variant& held = buffer->Values[static_cast<std::size_t>(slot)];
  if (rtl::VarIsEmpty(Value))
    held = rtl::Variant::Null();
  else
    held = Value;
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
  // Names may stand for other fields once the fields are bound again.
  FNamedFields.clear();
  FSlots.clear();
  FSlotHints.fill({});
  FFieldsBound = false;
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
  for (const auto& [field, slot] : FSlots) {
    TSlotHint& hint = FSlotHints[SlotHintOf(field, kSlotHints)];
    if (hint.Field == nullptr) hint = {field, slot};
  }
  FFieldsBound = true;
}

void TDataSet::GetCalcFields(TRecordBuffer& Buffer) {
  if (FCalcFieldCount == 0) return;
  if (Buffer.Values.size() < static_cast<std::size_t>(FSlotCount))
    Buffer.Values.resize(static_cast<std::size_t>(FSlotCount), rtl::Variant::Null());
  for (std::size_t i = static_cast<std::size_t>(FDataSlotCount); i < Buffer.Values.size(); ++i)
    if (Buffer.Values[i].VarType() != rtl::varNull) Buffer.Values[i] = rtl::Variant::Null();
  const TDataSetState savedState = SetTempState(dsCalcFields);
  // Run for every record read; giving the state back cannot fail, so the scope need not
  // count the exceptions on their way out.
  rtl::ScopeExit restore([&]() noexcept { RestoreState(savedState); });
  rtl::TemporaryChange<TRecordBuffer*> buffer(FTempBuffer, &Buffer);
  for (TField* field : *FFields) {
    if (field->FieldKind() != fkLookup) continue;
    TDataSet* source = field->LookupDataSet();
    if (source == nullptr || source->FSearchDepth > 0 || field->KeyFields().empty() ||
        field->LookupKeyFields().empty() || field->LookupResultField().empty() || !source->Active())
      continue;
    const rtl::Variant keys = ValuesOf(*NamedFields(field->KeyFields(), false));
    // The indexed answer is set from where the index keeps it: a text result is copied
    // once, into the record, not first into a value of its own.
    if (const rtl::Variant* held = IndexedLookup(*field, keys)) {
      // A text that a plain string field takes whole goes into its slot as the field's
      // own setter would put it there, without the text copied twice on the way.
      const String* text = held->StringData();
      const Integer slot = text != nullptr && typeid(*field) == typeid(TStringField) &&
                                   (field->Size() <= 0 || static_cast<Integer>(text->size()) <= field->Size())
                               ? FieldSlot(field)
                               : -1;
      if (slot >= 0 && static_cast<std::size_t>(slot) < Buffer.Values.size())
        Buffer.Values[static_cast<std::size_t>(slot)] = *held;
      else
        field->SetValue(*held);
    } else
      field->SetValue(source->Lookup(field->LookupKeyFields(), keys, field->LookupResultField()));
  }
  DoEvent(FOnCalcFields);
}

}  // namespace db
