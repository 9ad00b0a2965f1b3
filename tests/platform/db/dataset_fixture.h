#pragma once
// What the dataset, link and in-memory table tests share: a small table of people, a
// link that writes down every notification it hears, and the text of a raised error.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "platform/db/data_source.h"
#include "platform/db/db_errors.h"
#include "platform/db/field_defs.h"
#include "platform/db/fields.h"
#include "platform/db/memory_dataset.h"
#include "platform/rtl/utf.h"

namespace db::testing {

// Notes each notification as a short line: "ActiveChanged", "RecordChanged(Name)",
// "DataSetScrolled(1)", "Disabled(0)"... The base class's chaining (a scroll counting as
// a data change, a data change as a record change) is left out, so the log shows what
// the dataset sent.
class TRecordingLink : public TDataLink {
 public:
  std::vector<std::string> Log;
  // Runs inside RecordChanged, to look at the data the link sees at that moment.
  std::function<void()> OnRecordChanged;

  void DataEvent(TDataEvent Event, std::intptr_t Info) override {
    if (Event == deDisabledStateChange) Log.push_back("Disabled(" + std::to_string(Info) + ")");
    TDataLink::DataEvent(Event, Info);
  }
  std::vector<std::string> Take() {
    std::vector<std::string> result;
    result.swap(Log);
    return result;
  }

 protected:
  void ActiveChanged() override { Log.push_back("ActiveChanged"); }
  void DataSetChanged() override { Log.push_back("DataSetChanged"); }
  void DataSetScrolled(Integer Distance) override {
    Log.push_back("DataSetScrolled(" + std::to_string(Distance) + ")");
  }
  void LayoutChanged() override { Log.push_back("LayoutChanged"); }
  void EditingChanged() override { Log.push_back("EditingChanged"); }
  void RecordChanged(TField* Field) override {
    Log.push_back("RecordChanged(" + (Field != nullptr ? rtl::StringToUtf8(Field->FieldName()) : std::string("nil")) +
                  ")");
    if (OnRecordChanged) OnRecordChanged();
  }
  void UpdateData() override { Log.push_back("UpdateData"); }
  void CheckBrowseMode() override { Log.push_back("CheckBrowseMode"); }
};

// The message of the EDatabaseError that Action raises; fails the test when none is.
inline String DatabaseErrorText(const std::function<void()>& Action) {
  try {
    Action();
  } catch (const EDatabaseError& e) {
    return e.Message();
  }
  ADD_FAILURE() << "no EDatabaseError raised";
  return {};
}

// People: ID (integer), Name and City (strings), in ID order 1..Count.
inline void DefinePeople(TMemoryDataSet& DataSet) {
  DataSet.FieldDefs()->Add(u"ID", ftInteger);
  DataSet.FieldDefs()->Add(u"Name", ftString, 30);
  DataSet.FieldDefs()->Add(u"City", ftString, 30);
}

class DataSetTest : public ::testing::Test {
 protected:
  rtl::Owned<TMemoryDataSet> DataSet{rtl::Create<TMemoryDataSet>(nullptr)};
  rtl::Owned<TDataSource> Source{rtl::Create<TDataSource>(nullptr)};
  rtl::Owned<TRecordingLink> Link{rtl::Create<TRecordingLink>()};

  void SetUp() override {
    DefinePeople(*DataSet);
    Source->SetDataSet(DataSet.get());
  }
  void TearDown() override { Link->SetDataSource(nullptr); }

  // Rows "Name<i>" in "City<i % 3>" with ID i, for i in 1..Count.
  void AddRows(int Count) {
    for (int i = 1; i <= Count; ++i)
      DataSet->AddRecordData(
          {i, u"Name" + rtl::Utf8ToString(std::to_string(i)), u"City" + rtl::Utf8ToString(std::to_string(i % 3))});
  }
  // Adds the given (ID, Name, City) rows.
  void AddPeople(const std::vector<std::tuple<int, String, String>>& Rows) {
    for (const auto& [id, name, city] : Rows) DataSet->AddRecordData({id, name, city});
  }
  void Attach(Integer BufferCount = 1) {
    Link->SetBufferCount(BufferCount);
    Link->SetDataSource(Source.get());
  }
  Integer Id() const { return DataSet->FieldByName(u"ID")->AsInteger(); }
  String Name() const { return DataSet->FieldByName(u"Name")->AsString(); }
  // The IDs of the records in dataset order, from the first; the position moves.
  std::vector<int> Ids() {
    std::vector<int> ids;
    for (DataSet->First(); !DataSet->Eof(); DataSet->Next()) ids.push_back(Id());
    return ids;
  }
};

}  // namespace db::testing
