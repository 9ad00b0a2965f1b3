#pragma once
// What the edit tests share: the text form of a component's stream, a one-row table with a string field of size 20, an integer
// field and a memo (blob) field behind a data source, and a counter of notify events.

#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/fields.h"
#include "platform/db/memory_dataset.h"
#include "platform/rtl/event.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/form_text.h"
#include "platform/rtl/streams.h"

namespace vd::testing {

// The component as the text form of its stream shows it.
inline std::string StreamedText(rtl::TComponent* Component) {
  rtl::TMemoryStream binary;
  rtl::WriteComponent(&binary, Component);
  binary.SetPosition(0);
  rtl::TMemoryStream text;
  rtl::ObjectBinaryToText(&binary, &text);
  return std::string(static_cast<const char*>(text.Memory()), static_cast<std::size_t>(text.Size()));
}

// Counts the calls of the notify event it gives.
struct TEventCounter {
  int Count = 0;
  rtl::TNotifyEvent Event() {
    return rtl::TNotifyEvent([this](rtl::TObject*) { ++Count; });
  }
  int Take() { return std::exchange(Count, 0); }
};

// Name (string, 20), Num (integer) and Notes (memo), one row ("Ann", 7, "long text").
class TTableFixture {
 public:
  TTableFixture() {
    DataSet->FieldDefs()->Add(u"Name", db::ftString, 20);
    DataSet->FieldDefs()->Add(u"Num", db::ftInteger);
    DataSet->FieldDefs()->Add(u"Notes", db::ftMemo);
    DataSet->AddRecordData({rtl::Variant(rtl::String(u"Ann")), rtl::Variant(7), rtl::Variant(rtl::String(u"long text"))});
    Source->SetDataSet(DataSet.get());
    DataSet->Open();
  }
  db::TField* Field(const char16_t* Name) const { return DataSet->FieldByName(Name); }

  rtl::Owned<db::TMemoryDataSet> DataSet{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
};

}  // namespace vd::testing
