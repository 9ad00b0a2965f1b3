/*
 * Turns a text of field names into field pointers and moves values between such fields and one
 * variant. Names are resolved one by one through the dataset, and the resulting array is what the
 * reading functions take. Writing works from the names again and leaves the lookup to the dataset.
 */
#include "components/tools/data/field_list_values.h"

#include "components/tools/data/variant_helpers.h"
#include "platform/db/dataset.h"
#include "platform/db/field_lists.h"
#include "platform/db/fields.h"

namespace vd {

void FieldNamesToFieldListVd(db::TDataSet* DataSet, rtl::TComponent* Component, const rtl::String& FieldNames,
                             TFieldsArrVd* List) {
  // Positions count from 1, and only ExtractFieldName moves pos on, so the loop relies on it to
  // reach the end. An empty text resolves nothing.
  rtl::Integer pos = 1;
  while (pos <= static_cast<rtl::Integer>(FieldNames.size())) {
    db::TField* field = db::GetFieldProperty(DataSet, Component, db::ExtractFieldName(FieldNames, pos));
    if (List != nullptr) List->push_back(field);
  }
}

void FieldNamesToFieldsArrVd(db::TDataSet* DataSet, rtl::TComponent* Component, const rtl::String& FieldNames,
                             TFieldsArrVd& FieldsArr) {
  // Filled apart and moved in at the end, so a name that raises leaves FieldsArr as it was, and
  // earlier contents are replaced rather than extended.
  TFieldsArrVd list;
  FieldNamesToFieldListVd(DataSet, Component, FieldNames, &list);
  FieldsArr = std::move(list);
}

void SetDataSetFieldValuesVd(db::TDataSet* DataSet, const rtl::String& FieldNames, const rtl::Variant& Value) {
  if (VarEqualsVd(Value, rtl::Variant::Null())) {
    std::vector<db::TField*> fields;
    DataSet->GetFieldList(fields, FieldNames);
    for (db::TField* field : fields) field->Clear();
  } else {
    DataSet->SetFieldValues(FieldNames, Value);
  }
}

rtl::Variant FieldsArrValueVd(const TFieldsArrVd& FieldsArr) {
  // Nothing to read: the answer a caller can test without an array in hand.
  if (FieldsArr.empty()) return rtl::Variant::Null();
  if (FieldsArr.size() == 1) return FieldsArr.front()->Value();
  std::vector<rtl::Variant> values;
  values.reserve(FieldsArr.size());
  for (db::TField* field : FieldsArr) values.push_back(field->Value());
  return rtl::VarArrayOf(values);
}

void GetFieldsArrValueVd(const TFieldsArrVd& FieldsArr, rtl::Variant& Value) { Value = FieldsArrValueVd(FieldsArr); }

}  // namespace vd
