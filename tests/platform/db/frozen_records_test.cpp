// The memory dataset's records frozen for a reader on another thread: the copy reads the
// values of its moment whatever the dataset does afterwards, even going away, and says
// when the dataset's records changed.

#include <atomic>
#include <functional>
#include <sstream>
#include <string>
#include <utility>
#include <thread>

#include "platform/db/frozen_records.h"
#include "tests/platform/db/dataset_fixture.h"

namespace db::testing {
namespace {

// The text of a plain value: its characters, its integer in decimal, its float after "f",
// its date after "d", its amount's raw count after "c", "true"/"false", "<null>" or "<other>".
std::u16string PlainText(const TPlainValue& Value) {
  const auto number = [](const char* Prefix, auto N) {
    std::ostringstream text;
    text << Prefix << N;
    return rtl::Utf8ToString(text.str());
  };
  switch (Value.Kind) {
    case TPlainValue::pvNull: return u"<null>";
    case TPlainValue::pvOther: return u"<other>";
    case TPlainValue::pvInteger: return number("", Value.Integer);
    case TPlainValue::pvFloat: return number("f", Value.Float);
    case TPlainValue::pvDate: return number("d", Value.Float);
    case TPlainValue::pvCurrency: return number("c", Value.Integer);
    case TPlainValue::pvBoolean: return Value.Integer != 0 ? u"true" : u"false";
    case TPlainValue::pvText:
      if (Value.Wide) return std::u16string(reinterpret_cast<const char16_t*>(Value.Chars), Value.Length);
      return std::u16string(Value.Chars, Value.Chars + Value.Length);
  }
  return {};
}

std::u16string FrozenRow(const TFrozenRecords& Frozen, std::size_t Position) {
  std::u16string row;
  for (std::size_t column = 0; column < Frozen.Layout().Width(); ++column) {
    if (column > 0) row += u'|';
    row += PlainText(Frozen.Layout().ReadPlain(Frozen.Record(Position), column));
  }
  return row;
}

TEST(FrozenRecordsTest, ValuesReadInPlaceAsTheFieldsShowThem) {
  rtl::Owned<TMemoryDataSet> data{rtl::Create<TMemoryDataSet>(nullptr)};
  data->FieldDefs()->Add(u"Small", ftSmallint);
  data->FieldDefs()->Add(u"Big", ftLargeint);
  data->FieldDefs()->Add(u"Name", ftWideString, 20);
  data->FieldDefs()->Add(u"When", ftDateTime);
  data->FieldDefs()->Add(u"Ratio", ftFloat);
  data->FieldDefs()->Add(u"Single", ftSingle);
  data->FieldDefs()->Add(u"Amount", ftBCD);
  data->FieldDefs()->Add(u"Flag", ftBoolean);
  const rtl::Variant amount(rtl::Currency::FromRaw(-12345));
  data->AddRecordData({-7, rtl::Variant(static_cast<long long>(1) << 40), u"plain", rtl::Variant::FromDate(-700.25),
                       0.5, rtl::Variant(1.5f), amount, true});
  // A Double given to a date column and an amount given to a float column keep their kinds.
  data->AddRecordData({rtl::Variant::Null(), rtl::Variant(3), u"\u0416\u0443\u043a", 2.5, amount,
                       rtl::Variant::Null(), rtl::Variant::Null(), false});
  // A number given to a text column is kept whole: only the dataset turns it into text.
  data->AddRecordData({300, rtl::Variant(-1), rtl::Variant(42), rtl::Variant::Null(), rtl::Variant(u"x"), -0.25f,
                       rtl::Variant::Null(), rtl::Variant::Null()});
  data->Open();
  const std::unique_ptr<TFrozenRecords> frozen = data->FreezeRecords();
  ASSERT_EQ(frozen->Count(), 3u);
  EXPECT_EQ(FrozenRow(*frozen, 0), u"-7|1099511627776|plain|d-700.25|f0.5|f1.5|c-12345|true");
  EXPECT_EQ(FrozenRow(*frozen, 1), u"<null>|3|\u0416\u0443\u043a|f2.5|c-12345|<null>|<null>|false");
  EXPECT_EQ(FrozenRow(*frozen, 2), u"300|-1|<other>|<null>|<other>|f-0.25|<null>|<null>");
  EXPECT_FALSE(frozen->Changed());
}

// Each change is made after the copy; the copy still reads the records of its moment, with
// the sanitizer watching the records the dataset let go of.
TEST(FrozenRecordsTest, TheCopyOutlivesEditsDeletesEmptyingAndTheDataSet) {
  const std::pair<const char*, std::function<void(TMemoryDataSet&)>> kChanges[] = {
      {"edit", [](TMemoryDataSet& d) { d.First(); d.Edit(); d.FieldByName(u"Name")->SetAsString(u"changed"); d.Post(); }},
      {"delete", [](TMemoryDataSet& d) { d.First(); d.Delete(); }},
      {"insert", [](TMemoryDataSet& d) { d.InsertRecord({9, u"new", u"x"}); }},
      {"empty", [](TMemoryDataSet& d) { d.EmptyTable(); }},
      {"restructure", [](TMemoryDataSet& d) {
         d.Close();
         d.FieldDefs()->Items(0)->SetDataType(ftLargeint);
         d.Open();
       }},
  };
  for (const auto& [name, change] : kChanges) {
    SCOPED_TRACE(name);
    auto* data = rtl::Create<TMemoryDataSet>(nullptr);
    DefinePeople(*data);
    data->AddRecordData({1, u"Anna", u"Kazan"});
    data->AddRecordData({2, u"Boris", u"Omsk"});
    data->Open();
    const std::unique_ptr<TFrozenRecords> frozen = data->FreezeRecords();
    change(*data);
    EXPECT_TRUE(frozen->Changed());
    EXPECT_EQ(FrozenRow(*frozen, 0), u"1|Anna|Kazan");
    rtl::Free(data);
    EXPECT_EQ(FrozenRow(*frozen, 1), u"2|Boris|Omsk");
  }
}

TEST(FrozenRecordsTest, MovesAndReadsLeaveTheCopyCurrent) {
  rtl::Owned<TMemoryDataSet> data{rtl::Create<TMemoryDataSet>(nullptr)};
  DefinePeople(*data);
  data->AddRecordData({1, u"Anna", u"Kazan"});
  data->AddRecordData({2, u"Boris", u"Omsk"});
  data->Open();
  const std::unique_ptr<TFrozenRecords> frozen = data->FreezeRecords();
  data->Last();
  data->First();
  data->Edit();
  data->Cancel();
  EXPECT_EQ(data->RecordCount(), 2);
  EXPECT_FALSE(frozen->Changed());
}

// A reader on its own thread goes through the copy again and again while this thread
// edits, inserts and deletes: it sees the values of its moment only (the thread sanitizer
// build watches the records for races).
TEST(FrozenRecordsTest, AnotherThreadReadsWhileTheDataSetChanges) {
  rtl::Owned<TMemoryDataSet> data{rtl::Create<TMemoryDataSet>(nullptr)};
  DefinePeople(*data);
  for (int i = 0; i < 200; ++i) data->AddRecordData({i, u"name", u"city"});
  data->Open();
  std::unique_ptr<TFrozenRecords> frozen = data->FreezeRecords();
  std::atomic<bool> stop{false};
  std::atomic<int> wrong{0};
  std::atomic<int> passes{0};
  std::thread reader([&] {
    while (!stop.load()) {
      for (std::size_t i = 0; i < frozen->Count(); ++i)
        if (FrozenRow(*frozen, i) != rtl::Utf8ToString(std::to_string(i)) + u"|name|city") ++wrong;
      ++passes;
    }
  });
  for (int round = 0; round < 50; ++round) {
    data->First();
    data->Edit();
    data->FieldByName(u"Name")->SetAsString(u"other");
    data->Post();
    data->Last();
    data->Delete();
    data->AppendRecord({1000 + round, u"late", u"city"});
  }
  // At least one whole pass after the changes.
  const int before = passes.load();
  while (passes.load() < before + 2) std::this_thread::yield();
  stop = true;
  reader.join();
  EXPECT_EQ(wrong.load(), 0);
  EXPECT_TRUE(frozen->Changed());
  frozen.reset();
  // With the copy gone, the dataset frees what it lets go of at once again.
  data->First();
  data->Delete();
  EXPECT_EQ(data->RecordCount(), 199);
}

}  // namespace
}  // namespace db::testing
