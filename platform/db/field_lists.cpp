// Field-name lists and the field lookup that names the asking control.

#include "platform/db/field_lists.h"

#include "platform/db/dataset.h"
#include "platform/db/db_errors.h"
#include "platform/db/fields.h"
#include "platform/rtl/strings.h"

namespace db {

rtl::String ExtractFieldName(const rtl::String& Fields, rtl::Integer& Pos) {
  const std::size_t start = Pos < 1 ? 0 : static_cast<std::size_t>(Pos - 1);
  if (start >= Fields.size()) {
    Pos = static_cast<rtl::Integer>(Fields.size()) + 1;
    return rtl::String();
  }
  std::size_t end = Fields.find(u';', start);
  if (end == rtl::String::npos) end = Fields.size();
  // end is the 0-based place of the ";", so + 2 gives the 1-based place after it. For "a;b" Pos
  // goes from 1 to 3 to 5, and 5 is past the size of 3.
  Pos = static_cast<rtl::Integer>(end) + 2;
  return rtl::Trim(Fields.substr(start, end - start));
}

std::vector<rtl::String> SplitFieldNames(const rtl::String& Fields) {
  std::vector<rtl::String> names;
  // An empty list gives no names, and a closing ";" adds none: "a;" leaves pos at 3, beyond its
  // size of 2.
  rtl::Integer pos = 1;
  while (pos <= static_cast<rtl::Integer>(Fields.size())) names.push_back(ExtractFieldName(Fields, pos));
  return names;
}

bool IsFieldNameList(const rtl::String& Fields) { return Fields.find(u';') != rtl::String::npos; }

TField* GetFieldProperty(TDataSet* DataSet, rtl::TComponent* Control, const rtl::String& FieldName) {
  // A null DataSet is reported just like an unknown name, so the caller does not get nullptr back.
  TField* field = DataSet != nullptr ? DataSet->FindField(FieldName) : nullptr;
  if (field == nullptr) DatabaseErrorFmt(SFieldNotFound, {FieldName}, Control);
  return field;
}

}  // namespace db
