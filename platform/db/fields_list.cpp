// TFields: the dataset's ordered list of fields.

#include <algorithm>

#include "platform/db/dataset.h"
#include "platform/db/db_errors.h"
#include "platform/db/field_lists.h"
#include "platform/db/fields.h"
#include "platform/rtl/format.h"
#include "platform/rtl/strings.h"

namespace db {

// Keeps a dataset's fields in order and frees them when the list is cleared or destroyed. The list
// and each field's FDataSet change together: Add takes a field out of its former dataset's list
// before linking it here, and Remove unlinks a field without freeing it. The lookups by name all
// rest on FindField, a linear search that ignores case. A change of membership or order ends in
// Changed, so listeners see the finished list.
void TFields::Destroy() {
  Clear();
  rtl::TObject::Destroy();
}

TField* TFields::Fields(Integer Index) const {
  if (Index < 0 || Index >= Count()) rtl::RaiseFmt<rtl::EListError>(u"List index out of bounds (%d)", {Index});
  return FList[static_cast<std::size_t>(Index)];
}

void TFields::Add(TField* Field) {
  // A field already listed returns before the name check, which would otherwise find the field
  // itself and report a duplicate.
  if (Field->FDataSet == FDataSet && IndexOf(Field) >= 0) return;
  // Checked before the field leaves its former dataset, so a refused name leaves both lists as
  // they were.
  CheckFieldName(Field->FieldName());
  if (Field->FDataSet != nullptr && Field->FDataSet != FDataSet && Field->FDataSet->Fields() != nullptr)
    Field->FDataSet->Fields()->Remove(Field);
  FList.push_back(Field);
  // Must follow the Remove above, which sets FDataSet to null.
  Field->FDataSet = FDataSet;
  Changed();
}

void TFields::Remove(TField* Field) {
  const auto it = std::find(FList.begin(), FList.end(), Field);
  if (it == FList.end()) return;
  FList.erase(it);
  Field->FDataSet = nullptr;
  Changed();
}

void TFields::Clear() {
  // Newest first, each taken out of the list before it is freed, so its own Destroy finds
  // nothing left to remove.
  while (!FList.empty()) {
    TField* field = FList.back();
    FList.pop_back();
    field->FDataSet = nullptr;
    rtl::Free(field);
  }
  Changed();
}

Integer TFields::IndexOf(const TField* Field) const {
  const auto it = std::find(FList.begin(), FList.end(), Field);
  return it == FList.end() ? -1 : static_cast<Integer>(it - FList.begin());
}

TField* TFields::FindField(const String& FieldName) const {
  for (TField* field : FList)
    if (rtl::AnsiSameText(field->FieldName(), FieldName)) return field;
  return nullptr;
}

TField* TFields::FieldByName(const String& FieldName) const {
  TField* field = FindField(FieldName);
  if (field == nullptr) DatabaseErrorFmt(SFieldNotFound, {FieldName}, FDataSet);
  return field;
}

TField* TFields::FieldByNumber(Integer FieldNo) const {
  for (TField* field : FList)
    if (field->FieldNo() == FieldNo) return field;
  return nullptr;
}

void TFields::CheckFieldName(const String& FieldName) const {
  if (FieldName.empty()) DatabaseError(SFieldNameMissing, FDataSet);
  if (FindField(FieldName) != nullptr) DatabaseErrorFmt(SDuplicateFieldName, {FieldName}, FDataSet);
}

void TFields::CheckFieldNames(const String& FieldNames) const {
  Integer pos = 1;
  while (pos <= static_cast<Integer>(FieldNames.size())) FieldByName(ExtractFieldName(FieldNames, pos));
}

void TFields::GetFieldList(std::vector<TField*>& List, const String& FieldNames) const {
  // Positions count from 1, and the loop relies on ExtractFieldName moving pos past each name.
  // List is appended to, not cleared; an unknown name raises with the earlier fields already
  // added.
  Integer pos = 1;
  while (pos <= static_cast<Integer>(FieldNames.size())) List.push_back(FieldByName(ExtractFieldName(FieldNames, pos)));
}

void TFields::GetFieldNames(std::vector<String>& List) const {
  for (const TField* field : FList) List.push_back(field->FieldName());
}

void TFields::SetFieldIndex(TField* Field, Integer Index) {
  const Integer current = IndexOf(Field);
  if (current < 0) return;
  // A listed field means Count() is at least 1, so the bounds are in order.
  Index = std::clamp(Index, 0, Count() - 1);
  if (Index == current) return;
  FList.erase(FList.begin() + current);
  // Index is the place after removal: moving A to 2 in A B C D leaves B C D, then gives B C A D.
  FList.insert(FList.begin() + Index, Field);
  Changed();
}

// The dataset listens through OnChange and passes the news on to its links.
void TFields::Changed() {
  if (FOnChange) FOnChange(this);
}

}  // namespace db
