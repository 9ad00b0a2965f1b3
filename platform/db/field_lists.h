#pragma once
// Field-name lists: "a;b; c" names several fields, blanks around each name ignored.

#include <vector>

#include "platform/rtl/types.h"

namespace rtl {
class TComponent;
}

namespace db {

class TDataSet;
class TField;

// The name that starts at Pos (1-based) in a ";" list, without the blanks around it; Pos
// moves past the ";" that ends it (beyond the text after the last name).
rtl::String ExtractFieldName(const rtl::String& Fields, rtl::Integer& Pos);
// Every name of a ";" list, in order; empty names are kept ("a;;b" has three).
std::vector<rtl::String> SplitFieldNames(const rtl::String& Fields);
// Whether the list names more than one field.
bool IsFieldNameList(const rtl::String& Fields);
// DataSet's field of that name; raises "Field '%s' not found", naming Control.
TField* GetFieldProperty(TDataSet* DataSet, rtl::TComponent* Control, const rtl::String& FieldName);

}  // namespace db
