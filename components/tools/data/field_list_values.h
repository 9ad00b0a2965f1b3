#pragma once
// Field-name lists resolved against a dataset, and the values of such a list read or
// written as one variant.

#include <vector>

#include "platform/rtl/variant.h"

namespace rtl {
class TComponent;
}

namespace db {
class TDataSet;
class TField;
}  // namespace db

namespace vd {

using TFieldsArrVd = std::vector<db::TField*>;

// The fields of a ";" list, appended to List in order when a list is given; an unknown
// name raises "Field '<name>' not found", attributed to Component.
void FieldNamesToFieldListVd(db::TDataSet* DataSet, rtl::TComponent* Component, const rtl::String& FieldNames,
                             TFieldsArrVd* List);
void FieldNamesToFieldsArrVd(db::TDataSet* DataSet, rtl::TComponent* Component, const rtl::String& FieldNames,
                             TFieldsArrVd& FieldsArr);
// Null clears every named field; otherwise one value for one name, a variant array for
// several.
void SetDataSetFieldValuesVd(db::TDataSet* DataSet, const rtl::String& FieldNames, const rtl::Variant& Value);
// One field gives its value, several a variant array 0..n-1 of their values, none Null.
rtl::Variant FieldsArrValueVd(const TFieldsArrVd& FieldsArr);
void GetFieldsArrValueVd(const TFieldsArrVd& FieldsArr, rtl::Variant& Value);

}  // namespace vd
