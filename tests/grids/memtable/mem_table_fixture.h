#pragma once
// A table to drive the in-memory engine through its own operations, and the recording
// doubles that show what it announces: a notificator bound to the table and an index in
// its records list, both writing into one log so their order shows.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "grids/memtable/mem_table_data.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf.h"

namespace mt_test {

// The message of the exception of type E that Action raises; a failure when it raises none.
template <class E, class F>
std::u16string MessageOf(F&& Action) {
  try {
    Action();
  } catch (const E& e) {
    return e.Message();
  }
  ADD_FAILURE() << "no exception was raised";
  return {};
}

using TLog = std::vector<std::string>;

inline std::string KindEntry(const char* Who, rtl::Integer Kind, rtl::Integer Index) {
  return std::string(Who) + std::to_string(Kind) + "@" + std::to_string(Index);
}

class TRecordingNotificator : public vd::TMemTableDataNotificatorVd {
 public:
  explicit TRecordingNotificator(rtl::TComponent* AOwner) : vd::TMemTableDataNotificatorVd(AOwner) {}
  TLog* Log = nullptr;
  rtl::Integer Fetchable = 0;
  void RecordChanged(vd::TMemoryRecordVd*, rtl::Integer Index, rtl::Integer Kind) override {
    if (Log != nullptr) Log->push_back(KindEntry("N", Kind, Index));
  }
  void RecordMoved(vd::TMemoryRecordVd*, rtl::Integer CurIndex, rtl::Integer NewIndex) override {
    if (Log != nullptr) Log->push_back("Nmove" + std::to_string(CurIndex) + ">" + std::to_string(NewIndex));
  }
  void DataStructChanged(vd::TMemTableDataVd*) override {
    if (Log != nullptr) Log->push_back("Nstruct");
  }
  rtl::Integer FetchRecords(rtl::Integer Count) override { return std::min(Count, Fetchable); }
};

// Logs what the list tells its indexes; Refuse, when set, may raise to stand for a key
// the index does not take.
class TRecordingIndex : public vd::TMTIndexVd {
  RTL_CLASS(TRecordingIndex, vd::TMTIndexVd)
 public:
  explicit TRecordingIndex(rtl::TCollection* Collection) : vd::TMTIndexVd(Collection) {}
  TLog* Log = nullptr;
  std::function<void(vd::TMemoryRecordVd* Rec, rtl::Integer Kind)> Refuse;
  void NotifyRecordChange(vd::TMemoryRecordVd* Rec, rtl::Integer Index, rtl::Integer Kind) override {
    if (Log != nullptr) Log->push_back(KindEntry("I", Kind, Index));
    if (Refuse) Refuse(Rec, Kind);
  }
  void NotifyRecordMoved(vd::TMemoryRecordVd*, rtl::Integer CurIndex, rtl::Integer NewIndex) override {
    if (Log != nullptr) Log->push_back("Imove" + std::to_string(CurIndex) + ">" + std::to_string(NewIndex));
  }
};

class TMemTableRig {
 public:
  TMemTableRig() : Table(rtl::Create<vd::TMemTableDataVd>(nullptr)) {}
  TMemTableRig(const TMemTableRig&) = delete;
  TMemTableRig& operator=(const TMemTableRig&) = delete;
  virtual ~TMemTableRig() {
    rtl::Free(Notificator);
    rtl::Free(Table);
  }

  vd::TMTDataStructVd* Struct() const { return Table->DataStruct(); }
  vd::TRecordsListVd* List() const { return Table->RecordsList(); }

  vd::TMTDataFieldVd* AddField(const std::u16string& Name, db::TFieldType DataType, rtl::Integer Size = 0) {
    return Struct()->BuildDataFieldForDef(Name, DataType, Size, 0);
  }

  // A record with the given values, attached at the end.
  vd::TMemoryRecordVd* Append(std::initializer_list<rtl::Variant> Values) {
    vd::TMemoryRecordVd* rec = List()->NewRecord();
    rtl::Integer i = 0;
    for (const rtl::Variant& value : Values) rec->SetDataValue(i++, vd::dvvValueVd, value);
    List()->AddRecord(rec);
    return rec;
  }

  // Binds a recording notificator and puts a recording index into the list; both log
  // into Log, which starts empty.
  void Record() {
    Notificator = rtl::Create<TRecordingNotificator>(nullptr);
    Notificator->SetMemTableData(Table);
    Index =
        static_cast<TRecordingIndex*>(rtl::Create<TRecordingIndex>(static_cast<rtl::TCollection*>(List()->Indexes())));
    Notificator->Log = &Log;
    Index->Log = &Log;
  }

  // What the notificator heard, without its prefix.
  std::vector<std::string> Heard() const {
    std::vector<std::string> result;
    for (const std::string& entry : Log)
      if (entry[0] == 'N') result.push_back(entry.substr(1));
    return result;
  }

  // The current values of every record at field Field, in list order.
  std::vector<rtl::Variant> Column(rtl::Integer Field) const {
    std::vector<rtl::Variant> result;
    for (rtl::Integer i = 0; i < List()->Count(); ++i) result.push_back(List()->GetValue(i, Field));
    return result;
  }

  vd::TMemTableDataVd* Table;
  TRecordingNotificator* Notificator = nullptr;
  TRecordingIndex* Index = nullptr;
  TLog Log;
};

class MemTableTest : public ::testing::Test, public TMemTableRig {};

}  // namespace mt_test
