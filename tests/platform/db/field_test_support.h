#pragma once
// Field tests run against the in-memory dataset: one table named "Table", opened with the
// columns asked for and a record being appended, so every field can be written.

#include <gtest/gtest.h>

#include <functional>
#include <initializer_list>
#include <vector>

#include "platform/db/data_source.h"
#include "platform/db/db_errors.h"
#include "platform/db/field_defs.h"
#include "platform/db/fields.h"
#include "platform/db/memory_dataset.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/object.h"

namespace db::test {

struct TColumn {
  const char16_t* Name;
  TFieldType DataType;
  Integer Size = 0;
};

class FieldTest : public ::testing::Test {
 protected:
  FieldTest() {
    // Known separators and formats, whatever the machine's locale.
    rtl::FormatSettings() = rtl::TFormatSettings();
    FTable->SetName(u"Table");
  }

  // Defines the columns, opens the table and appends a record to write into.
  void OpenEditing(std::initializer_list<TColumn> Columns) {
    for (const TColumn& column : Columns) FTable->FieldDefs()->Add(column.Name, column.DataType, column.Size);
    FTable->Open();
    FTable->Append();
  }

  // A one-column table of that type, in insert mode; its field.
  TField* OpenField(TFieldType DataType, Integer Size = 0) {
    OpenEditing({{u"F", DataType, Size}});
    return FTable->FieldByName(u"F");
  }

  // A persistent field of class T named Name joined to the (closed) table, with a
  // definition behind it.
  template <class T>
  T* AddField(const char16_t* Name, TFieldType DataType, Integer Size = 0) {
    FTable->FieldDefs()->Add(Name, DataType, Size);
    T* field = rtl::Create<T>(FTable.get());
    field->SetFieldName(Name);
    if (Size != 0) field->SetSize(Size);
    field->SetDataSet(FTable.get());
    return field;
  }

  void OpenAndAppend() {
    FTable->Open();
    FTable->Append();
  }

  rtl::TFormatSettingsSaver FSettings;
  rtl::Owned<TMemoryDataSet> FTable{rtl::Create<TMemoryDataSet>(nullptr)};
};

// The message of the EDatabaseError that Action raises; fails when it raises nothing.
inline String DatabaseErrorOf(const std::function<void()>& Action) {
  try {
    Action();
  } catch (const EDatabaseError& e) {
    return e.Message();
  }
  ADD_FAILURE() << "no EDatabaseError raised";
  return String();
}

}  // namespace db::test
