#pragma once
// A field value as the grids show it without asking the field, and small predicates over
// field types.

#include <vector>

#include "components/base/object_list.h"
#include "platform/db/fields.h"

namespace vd {

// True when every field can be modified; an empty list too.
bool FieldListCanModifyVd(const TFieldListVd* FieldList);
bool FieldsArrCanModifyVd(const std::vector<db::TField*>& FieldsArr);
// Value in Format when given, else in the field's own display settings; Null and
// Unassigned give "".
rtl::String FieldValueToDisplayTextVd(const rtl::Variant& Value, const db::TField* Field, const rtl::String& Format);
// Large integers and auto-increments are not among them.
bool IsNumericFieldTypeVd(db::TFieldType FieldType);
bool IsStringFieldTypeVd(db::TFieldType FieldType);

}  // namespace vd
