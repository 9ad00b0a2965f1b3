#pragma once
// What the edit tests share: a one-row table with a string field of size 20, an integer
// field and a memo (blob) field behind a data source, and a counter of notify events.

#include <gtest/gtest.h>

#include <utility>

#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/fields.h"
#include "platform/db/memory_dataset.h"
#include "platform/rtl/event.h"
#include "tests/components/streamed_text.h"

namespace vd::testing {

using vd_test::StreamedText;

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
