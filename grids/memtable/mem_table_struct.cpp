/*
 * Keeps the ordered field descriptors of an in-memory table, answers look-ups by name, identity
 * text and position, and reports changes of structure. Adding, removing and clearing fields all
 * end in FieldChanged, which stays silent while an update is open; StructChanged then tells the
 * table, or sets a flag when there is none, and fires the event. Restructuring works on a
 * free-standing copy whose identity texts tie its fields to the originals, so that assigning it
 * back can carry the records' values over. Record layouts are derived from the fields' current
 * variant kinds and cached until one differs.
 */
#include "grids/memtable/mem_table_struct.h"

#include "grids/memtable/mem_table_data.h"
#include "platform/db/db_errors.h"
#include "platform/db/field_lists.h"
#include "platform/rtl/strings.h"

namespace vd {

TMTDataStructVd::TMTDataStructVd(rtl::TComponent* AMemTableData)
    : rtl::TComponent(AMemTableData), FMemTableData(dynamic_cast<TMemTableDataVd*>(AMemTableData)) {}

void TMTDataStructVd::Construct() { rtl::TComponent::Construct(); }

void TMTDataStructVd::Destroy() {
  // No table hears of the emptying of a structure that goes away with it.
  FMemTableData = nullptr;
  // Clear still ends in StructChanged, so the event must be emptied first, or its handler would be
  // called with a structure half destroyed.
  FOnStructChanged.Clear();
  Clear();
  rtl::TComponent::Destroy();
}

// The pointer belongs to the cached reference. A change of field count or kind replaces the cached
// layout with a new one instead of altering it, so a pointer kept across such a change needs a
// reference of its own.
TMTRecordLayoutVd* TMTDataStructVd::RecordLayout() const {
  const auto count = static_cast<std::size_t>(Count());
  // The fields' kinds are compared at each use: a comparison per field, and no change of
  // kind is missed, wherever it comes from.
  bool current = FRecordLayout && FRecordLayout.get()->Width() == count;
  for (std::size_t i = 0; current && i < count; ++i)
    current = FRecordLayout.get()->KindOf(i) == DataFields(static_cast<rtl::Integer>(i))->VarDataType();
  if (!current) {
    std::vector<rtl::TVarType> kinds(count);
    for (std::size_t i = 0; i < count; ++i) kinds[i] = DataFields(static_cast<rtl::Integer>(i))->VarDataType();
    FRecordLayout = TMTLayoutRefVd(new TMTRecordLayoutVd(kinds));
  }
  return FRecordLayout.get();
}

TMTLayoutRefVd MTRecordLayoutFor(const TMTDataStructVd* Struct, std::size_t Count) {
  if (Struct != nullptr && static_cast<std::size_t>(Struct->Count()) == Count)
    return TMTLayoutRefVd(Struct->RecordLayout());
  // A layout for one block: it takes no arena.
  return TMTLayoutRefVd(new TMTRecordLayoutVd(std::vector<rtl::TVarType>(Count, rtl::varVariant), false));
}

TMTDataFieldVd* TMTDataStructVd::DataFields(rtl::Integer Index) const {
  return static_cast<TMTDataFieldVd*>(FList.Items(Index));
}

// Going from the end keeps the remaining indexes valid. Each field leaves the list and loses its
// structure before it is freed, and the change is reported once, after the last, even when the
// list was empty.
void TMTDataStructVd::Clear() {
  for (rtl::Integer i = FList.Count() - 1; i >= 0; --i) {
    TMTDataFieldVd* field = DataFields(i);
    FList.Delete(i);
    field->SetDataStructRef(nullptr, {});
    RemoveComponent(field);
    rtl::Free(field);
  }
  FieldChanged();
}

TMTDataFieldVd* TMTDataStructVd::CreateField(const rtl::TClass* FieldClass) {
  rtl::TComponent* component = FieldClass->CreateComponent(this);
  auto* field = dynamic_cast<TMTDataFieldVd*>(component);
  if (field == nullptr) {
    rtl::Free(component);
    throw rtl::Exception(FieldClass->ClassName());
  }
  // Clear does not reset the counter, so a field made after it gets a new id, not one used before.
  field->SetFieldId(FNextFieldId++, {});
  InsertField(field);
  return field;
}

TMTDataFieldVd* TMTDataStructVd::CreateFieldCopy(TMTDataFieldVd* Source) {
  TMTDataFieldVd* field = CreateField(Source->ClassType());
  field->SetGUID(Source->GUID(), {});
  field->Assign(Source);
  return field;
}

void TMTDataStructVd::InsertField(TMTDataFieldVd* Field) {
  FList.Add(Field);
  Field->SetDataStructRef(this, {});
  FieldChanged();
}

// The caller has to free the field afterwards: it is taken from the component's ownership too, so
// this structure's destruction no longer reaches it.
void TMTDataStructVd::RemoveField(TMTDataFieldVd* Field) {
  if (Field->DataStruct() != this) return;
  FList.Remove(Field);
  if (Field->Owner() == this) RemoveComponent(Field);
  Field->SetDataStructRef(nullptr, {});
  FieldChanged();
}

// An unknown name raises before anything is made. With fields A, B, C and B replaced, the new
// field is appended at 3 and moved to 1, giving A, new, B, C; removing B leaves A, new, C. The old
// field is freed only after its properties and identity text have been read.
TMTDataFieldVd* TMTDataStructVd::ChangeFieldType(const rtl::String& FieldName, const rtl::TClass* FieldClass) {
  TMTDataFieldVd* oldField = FieldByName(FieldName);
  TMTDataFieldVd* newField = CreateField(FieldClass);
  newField->SetIndex(oldField->Index());
  RemoveField(oldField);
  newField->Assign(oldField);
  if (oldField->DefaultAlignment() != newField->DefaultAlignment())
    newField->SetAlignment(newField->DefaultAlignment());
  newField->SetGUID(oldField->GUID(), {});
  rtl::Free(oldField);
  newField->SetFieldName(FieldName);
  return newField;
}

void TMTDataStructVd::CheckFieldName(const rtl::String& FieldName) {
  const rtl::TComponent* component = FMemTableData;
  if (FieldName.empty()) db::DatabaseError(db::SFieldNameMissing, component);
  if (FindField(FieldName) != nullptr) db::DatabaseErrorFmt(db::SDuplicateFieldName, {FieldName}, component);
}

TMTDataFieldVd* TMTDataStructVd::FindField(const rtl::String& FieldName) const {
  for (rtl::Integer i = 0; i < Count(); ++i)
    if (rtl::AnsiCompareText(DataFields(i)->FieldName(), FieldName) == 0) return DataFields(i);
  return nullptr;
}

TMTDataFieldVd* TMTDataStructVd::FieldByName(const rtl::String& FieldName) const {
  TMTDataFieldVd* field = FindField(FieldName);
  if (field == nullptr) db::DatabaseErrorFmt(db::SFieldNotFound, {FieldName}, this);
  return field;
}

rtl::Integer TMTDataStructVd::FieldIndex(const rtl::String& FieldName) const {
  for (rtl::Integer i = 0; i < Count(); ++i)
    if (rtl::CompareText(DataFields(i)->FieldName(), FieldName) == 0) return i;
  return -1;
}

TMTDataFieldVd* TMTDataStructVd::FindFieldByGIUD(const rtl::String& GUID) const {
  for (rtl::Integer i = 0; i < Count(); ++i)
    if (DataFields(i)->GUID() == GUID) return DataFields(i);
  return nullptr;
}

// ExtractFieldName moves pos past each name. A null List only checks that the names exist; when a
// name is missing, the fields found before it are already in List.
void TMTDataStructVd::GetFieldList(std::vector<TMTDataFieldVd*>* List, const rtl::String& FieldNames) const {
  rtl::Integer pos = 1;
  while (pos <= static_cast<rtl::Integer>(FieldNames.size())) {
    TMTDataFieldVd* field = FieldByName(db::ExtractFieldName(FieldNames, pos));
    if (List != nullptr) List->push_back(field);
  }
}

std::vector<rtl::Integer> TMTDataStructVd::FieldsIndex(const rtl::String& FieldNames) const {
  std::vector<rtl::Integer> result;
  // The two forms compare differently: a list goes through FindField and raises on an unknown
  // name, a single name through FieldIndex. With Id at 0 and Name at 2, "Name;Id" gives 2, 0, in
  // the order asked.
  if (FieldNames.find(u';') != rtl::String::npos) {
    std::vector<TMTDataFieldVd*> fields;
    GetFieldList(&fields, FieldNames);
    for (TMTDataFieldVd* field : fields) result.push_back(field->Index());
    return result;
  }
  const rtl::Integer index = FieldIndex(FieldNames);
  if (index >= 0) result.push_back(index);
  return result;
}

void TMTDataStructVd::BeginUpdate() { ++FUpdateCount; }

// Updates nest, and only the call that brings the count to zero reports, by its own argument: an
// inner call's true is not remembered.
void TMTDataStructVd::EndUpdate(bool AStructChanged) {
  if (FUpdateCount > 0) --FUpdateCount;
  if (FUpdateCount == 0 && AStructChanged) StructChanged();
}

void TMTDataStructVd::StructChanged() {
  if (FMemTableData != nullptr)
    FMemTableData->DataStructChanged();
  else
    FStructChanged = true;
  if (FOnStructChanged) FOnStructChanged(this);
}

void TMTDataStructVd::FieldChanged() {
  if (FUpdateCount == 0) StructChanged();
}

void TMTDataStructVd::MoveField(TMTDataFieldVd* Field, rtl::Integer NewIndex, rtl::Passkey<TMTDataFieldVd>) {
  FList.Move(IndexOfField(Field), NewIndex);
  StructChanged();
}

TMTDataStructVd* TMTDataStructVd::GetCopy() const {
  auto copy = rtl::MakeOwned<TMTDataStructVd>(nullptr);
  for (rtl::Integer i = 0; i < Count(); ++i) copy->CreateFieldCopy(DataFields(i));
  // Building the copy is no change of it.
  copy->ClearStructChanged();
  return copy.release();
}

// The copy is owned from the first line, so it is freed even when Assign raises on a value that
// does not convert.
void TMTDataStructVd::EndRestructure(TMTDataStructVd* NewStrcuture, bool ApplyNewStrcuture) {
  rtl::Owned<TMTDataStructVd> owned(NewStrcuture);
  if (ApplyNewStrcuture) Assign(NewStrcuture);
}

// List order matters here: records are streamed as bare values in the same order, with no field
// names.
void TMTDataStructVd::GetChildren(const rtl::TGetChildProc& Proc, rtl::TComponent*) {
  for (rtl::Integer i = 0; i < Count(); ++i) Proc(DataFields(i));
}

}  // namespace vd
