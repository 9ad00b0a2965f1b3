// The in-memory dataset's record store: every kind of value a column can be given reads
// back as the same kind and value, whichever way it came in (AddRecordData, insert, edit),
// and records rewritten in place of others keep their identity and order.

#include "platform/db/record_store.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "platform/rtl/datetime.h"
#include "tests/platform/db/dataset_fixture.h"

namespace db::testing {
namespace {

// The same kind and value, bit for bit: texts unit by unit (no locale), floats by their
// bits (so -0 is not 0), byte arrays by their bytes.
::testing::AssertionResult SameStored(const rtl::Variant& Actual, const rtl::Variant& Expected) {
  auto fail = [&] {
    return ::testing::AssertionFailure() << "stored " << ::testing::PrintToString(Expected) << ", read "
                                         << ::testing::PrintToString(Actual);
  };
  if (Actual.VarType() != Expected.VarType()) return fail();
  const rtl::TVarType type = Expected.VarType();
  if (rtl::VarIsArray(Expected))
    return rtl::VarArrayToBytes(Actual) == rtl::VarArrayToBytes(Expected) ? ::testing::AssertionSuccess() : fail();
  if (type == rtl::varEmpty || type == rtl::varNull) return ::testing::AssertionSuccess();
  if (rtl::VarIsStr(Expected)) return Actual.AsString() == Expected.AsString() ? ::testing::AssertionSuccess() : fail();
  if (type == rtl::varDouble || type == rtl::varSingle || type == rtl::varDate) {
    const double a = Actual.AsFloat();
    const double e = Expected.AsFloat();
    return std::memcmp(&a, &e, sizeof a) == 0 ? ::testing::AssertionSuccess() : fail();
  }
  if (type == rtl::varCurrency)
    return Actual.AsCurrency().Raw() == Expected.AsCurrency().Raw() ? ::testing::AssertionSuccess() : fail();
  return Actual.AsInt64() == Expected.AsInt64() ? ::testing::AssertionSuccess() : fail();
}

struct TColumnCase {
  TFieldType Type;
  Integer Size;
  std::vector<rtl::Variant> Values;
};

String Repeat(const String& Part, std::size_t Times) {
  String text;
  for (std::size_t i = 0; i < Times; ++i) text += Part;
  return text;
}

// One column per field type, each with its edge values; values of another kind than the
// column's own (a number in a text column, Empty, an out-of-range integer kind) are in the
// table too, as AddRecordData takes whatever it is given.
std::vector<TColumnCase> EveryKind() {
  using L = std::numeric_limits<long long>;
  const String longText = Repeat(u"abcdefghij", 30);
  return {
      {ftShortint, 0, {static_cast<signed char>(-128), static_cast<signed char>(127), static_cast<signed char>(0)}},
      {ftByte, 0, {static_cast<unsigned char>(0), static_cast<unsigned char>(255)}},
      {ftSmallint, 0, {static_cast<short>(-32768), static_cast<short>(32767), 70000}},
      {ftWord, 0, {static_cast<unsigned short>(0), static_cast<unsigned short>(65535)}},
      // A text kept whole comes first: the lean integer read after it replaces a value that
      // owns its storage.
      {ftInteger, 0, {u"12", std::numeric_limits<int>::min(), std::numeric_limits<int>::max(), 1LL << 40}},
      {ftAutoInc, 0, {1, std::numeric_limits<int>::max() - 10}},
      {ftLongWord, 0, {0u, 4294967295u}},
      {ftLargeint, 0, {L::min(), L::max(), 0LL}},
      {ftBoolean, 0, {true, false, 1}},
      {ftFloat, 0, {-0.0, std::numeric_limits<double>::max(), std::numeric_limits<double>::denorm_min(), -2.5}},
      {ftSingle, 0, {std::numeric_limits<float>::max(), -1.5f}},
      {ftCurrency, 0, {3.25, rtl::Currency::FromRaw(5)}},
      {ftBCD, 4, {rtl::Currency::FromRaw(L::min()), rtl::Currency::FromRaw(L::max())}},
      {ftDate, 0, {rtl::Variant::FromDate(-693593), rtl::Variant::FromDate(2958465)}},
      {ftDateTime, 0, {rtl::Variant::FromDate(45000.999988426), 45000.5}},
      {ftTime, 0, {rtl::Variant::FromDate(0.5)}},
      {ftString,
       5,
       {u"", longText, u"caf\u00e9 \u00ff", u"\u0100", u"\U0001F600 x \U0001F601", String(1, u'\xD800'), 42,
        rtl::Variant(), rtl::AnsiString("ansi")}},
      {ftWideString, 10, {u"Пациент", Repeat(u"я", 70000), String(1, u'\0')}},
      {ftFixedChar, 3, {u"abc"}},
      {ftMemo, 0, {longText, u""}},
      {ftWideMemo, 0, {u"длинный \U0001F600"}},
      {ftGuid, 38, {u"{6A0C1E52-3B7D-4F1A-9C2E-517B08D46E13}"}},
      {ftBlob, 0, {rtl::VarArrayFromBytes({0, 1, 255}), rtl::VarArrayFromBytes({})}},
      {ftVariant, 0, {7, u"text", rtl::Variant::FromDate(1), rtl::Variant()}},
  };
}

void DefineColumns(TMemoryDataSet& Data, const std::vector<TColumnCase>& Columns) {
  for (std::size_t i = 0; i < Columns.size(); ++i)
    Data.FieldDefs()->Add(u"F" + rtl::Utf8ToString(std::to_string(i)), Columns[i].Type, Columns[i].Size);
}

// Record r holds each column's value r; a column with fewer values is Null there, and the
// last record is Null throughout (but for the auto-increment column, which numbers it).
std::size_t RecordCountOf(const std::vector<TColumnCase>& Columns) {
  std::size_t count = 0;
  for (const TColumnCase& column : Columns) count = std::max(count, column.Values.size());
  return count + 1;
}

rtl::Variant ValueAt(const TColumnCase& Column, std::size_t Record) {
  return Record < Column.Values.size() ? Column.Values[Record] : rtl::Variant::Null();
}

void ExpectRecords(TMemoryDataSet& Data, const std::vector<TColumnCase>& Columns) {
  const std::size_t records = RecordCountOf(Columns);
  ASSERT_EQ(Data.RecordCount(), static_cast<Integer>(records));
  Data.First();
  for (std::size_t r = 0; r < records; ++r, Data.Next()) {
    for (std::size_t c = 0; c < Columns.size(); ++c) {
      if (Columns[c].Type == ftAutoInc && r >= Columns[c].Values.size()) continue;
      rtl::Variant expected = ValueAt(Columns[c], r);
      // Fields read Empty as Null.
      if (rtl::VarIsEmpty(expected)) expected = rtl::Variant::Null();
      EXPECT_TRUE(SameStored(Data.GetFieldData(Data.Fields()->Fields(static_cast<Integer>(c))), expected))
          << "record " << r << ", column " << c << " (" << Columns[c].Type << ")";
    }
  }
}

TEST(RecordStoreTest, EveryKindReadsBackAsStoredThroughAddRecordData) {
  const std::vector<TColumnCase> columns = EveryKind();
  rtl::Owned<TMemoryDataSet> data{rtl::Create<TMemoryDataSet>(nullptr)};
  DefineColumns(*data, columns);
  for (std::size_t r = 0; r < RecordCountOf(columns); ++r) {
    std::vector<rtl::Variant> values;
    for (const TColumnCase& column : columns) values.push_back(ValueAt(column, r));
    data->AddRecordData(values);
  }
  data->Open();
  ExpectRecords(*data, columns);
  // Fewer values than columns: the rest are Null.
  data->Close();
  data->AddRecordData({static_cast<signed char>(1)});
  data->Open();
  data->Last();
  EXPECT_TRUE(SameStored(data->GetFieldData(data->Fields()->Fields(0)), static_cast<signed char>(1)));
  EXPECT_TRUE(SameStored(data->GetFieldData(data->Fields()->Fields(1)), rtl::Variant::Null()));
  EXPECT_TRUE(SameStored(data->GetFieldData(data->FieldByName(u"F17")), rtl::Variant::Null()));
}

TEST(RecordStoreTest, EveryKindReadsBackAsStoredAfterInsertAndEdit) {
  const std::vector<TColumnCase> columns = EveryKind();
  rtl::Owned<TMemoryDataSet> data{rtl::Create<TMemoryDataSet>(nullptr)};
  DefineColumns(*data, columns);
  data->Open();
  // Inserted from the last record up, each before the one after it, then each edited to
  // Null and back, so both ways of writing a record hold every value.
  for (std::size_t r = RecordCountOf(columns); r-- > 0;) {
    data->First();
    data->Insert();
    for (std::size_t c = 0; c < columns.size(); ++c) {
      const rtl::Variant value = ValueAt(columns[c], r);
      if (!(columns[c].Type == ftAutoInc && rtl::VarIsNull(value)))
        data->SetFieldData(data->Fields()->Fields(static_cast<Integer>(c)), value);
    }
    data->Post();
  }
  ExpectRecords(*data, columns);
  for (data->First(); !data->Eof(); data->Next()) {
    const TBookmark mark = data->Bookmark();
    std::vector<rtl::Variant> saved;
    for (TField* field : *data->Fields()) saved.push_back(data->GetFieldData(field));
    data->Edit();
    for (TField* field : *data->Fields()) data->SetFieldData(field, rtl::Variant::Null());
    data->Post();
    data->Edit();
    for (std::size_t c = 0; c < saved.size(); ++c)
      data->SetFieldData(data->Fields()->Fields(static_cast<Integer>(c)), saved[c]);
    data->Post();
    EXPECT_EQ(data->CompareBookmarks(data->Bookmark(), mark), 0);
  }
  ExpectRecords(*data, columns);
}

// Each field type given a value of each variant kind: the value reads back as given, and a
// kind the column's slot holds (its own, or the second kind callers commonly hand it, such
// as a Currency for a currency field) costs the record no more than the column's own kind;
// any other kind goes to the side list.
TEST(RecordStoreTest, EachKindGivenToEachFieldTypeReadsBackAndTheSlotKindsCostNoMore) {
  struct TGiven {
    char Letter;
    rtl::Variant Value;
  };
  const TGiven given[] = {{'i', 7},    {'l', 7LL},
                          {'d', 2.5},  {'c', rtl::Currency::FromRaw(25000)},
                          {'s', u"7"}, {'t', rtl::Variant::FromDate(45000.5)},
                          {'b', true}, {'e', rtl::Variant()}};
  struct TCase {
    TFieldType Type;
    rtl::Variant Own;
    // The letters of the given kinds the slot holds.
    const char* InSlot;
  };
  const TCase cases[] = {
      {ftShortint, static_cast<signed char>(7), "i"},
      {ftByte, static_cast<unsigned char>(7), "i"},
      {ftSmallint, static_cast<short>(7), "i"},
      {ftWord, static_cast<unsigned short>(7), "i"},
      {ftInteger, 7, "il"},
      {ftAutoInc, 7, "il"},
      {ftLongWord, 7u, "i"},
      {ftLargeint, 7LL, "il"},
      {ftBoolean, true, "b"},
      {ftFloat, 2.5, "dc"},
      {ftCurrency, 2.5, "dc"},
      {ftExtended, 2.5, "dc"},
      {ftSingle, 2.5f, ""},
      {ftBCD, rtl::Currency::FromRaw(25000), "c"},
      {ftDate, rtl::Variant::FromDate(45000), "dt"},
      {ftDateTime, rtl::Variant::FromDate(45000.5), "dt"},
      {ftTime, rtl::Variant::FromDate(0.5), "dt"},
      {ftString, u"7", "s"},
      {ftWideString, u"7", "s"},
      {ftMemo, u"7", "s"},
      {ftBlob, rtl::VarArrayFromBytes({7}), ""},
      {ftVariant, 7, ""},
  };
  for (const TCase& c : cases) {
    // A column before and after the one under test, so offsets and the side list are
    // looked up past other columns.
    TRecordLayout layout({ftString, c.Type, ftInteger});
    const auto make = [&](const rtl::Variant& Value) {
      const rtl::Variant values[] = {u"before", Value, 1};
      return layout.Make(values, 3);
    };
    const std::size_t ownSize = layout.SizeOf(*make(c.Own));
    const std::size_t nullSize = layout.SizeOf(*make(rtl::Variant::Null()));
    for (const TGiven& g : given) {
      SCOPED_TRACE(::testing::Message() << "field type " << c.Type << ", given " << g.Letter);
      const TStoredRecordPtr record = make(g.Value);
      EXPECT_TRUE(SameStored(layout.ReadColumn(*record, 1), g.Value));
      std::vector<rtl::Variant> values;
      layout.Read(*record, values);
      EXPECT_TRUE(SameStored(values[1], g.Value));
      EXPECT_TRUE(SameStored(values[2], 1));
      if (std::strchr(c.InSlot, g.Letter) != nullptr)
        EXPECT_EQ(layout.SizeOf(*record), ownSize);
      else
        EXPECT_GT(layout.SizeOf(*record), nullSize);
    }
  }
  // An integer of the second kind goes in the slot only when the slot's width holds it.
  TRecordLayout narrow({ftByte, ftLongWord, ftInteger});
  const rtl::Variant outside[] = {256, -1, 1LL << 40};
  const TStoredRecordPtr record = narrow.Make(outside, 3);
  for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(SameStored(narrow.ReadColumn(*record, i), outside[i])) << i;
  EXPECT_NE(record->Extra, nullptr);
}

TEST(RecordStoreTest, ARecordGrowsAndShrinksAfterPostKeepingItsPlaceAndBookmarks) {
  rtl::Owned<TMemoryDataSet> data{rtl::Create<TMemoryDataSet>(nullptr)};
  DefinePeople(*data);
  for (int i = 1; i <= 6; ++i) data->AddRecordData({i, u"n" + rtl::Utf8ToString(std::to_string(i)), u"c"});
  data->Open();
  std::vector<TBookmark> marks;
  for (data->First(); !data->Eof(); data->Next()) marks.push_back(data->Bookmark());
  // A delete and an insert ahead leave the later positions to be renumbered when asked.
  data->GotoBookmark(marks[1]);
  data->Delete();
  data->First();
  data->InsertRecord({0, u"first", u"c"});
  data->GotoBookmark(marks[4]);
  // Past the field's size: the store keeps what it is given whole.
  const String grown = u"\U0001F600" + Repeat(u"ж", 5000);
  data->Edit();
  data->SetFieldData(data->FieldByName(u"Name"), grown);
  data->Post();
  EXPECT_EQ(data->RecNo(), 5);
  data->GotoBookmark(marks[2]);
  data->Edit();
  data->FieldByName(u"Name")->SetAsString(u"");
  data->Post();

  std::vector<std::pair<int, String>> seen;
  for (data->First(); !data->Eof(); data->Next())
    seen.emplace_back(data->FieldByName(u"ID")->AsInteger(), data->FieldByName(u"Name")->AsString());
  const std::vector<std::pair<int, String>> expected = {{0, u"first"}, {1, u"n1"}, {3, u""},
                                                        {4, u"n4"},    {5, grown}, {6, u"n6"}};
  EXPECT_TRUE(seen == expected);
  EXPECT_FALSE(data->BookmarkValid(marks[1]));
  for (int i : {0, 2, 3, 4, 5}) EXPECT_TRUE(data->BookmarkValid(marks[static_cast<std::size_t>(i)])) << i;
  EXPECT_LT(data->CompareBookmarks(marks[2], marks[4]), 0);
  EXPECT_GT(data->CompareBookmarks(marks[5], marks[4]), 0);
  EXPECT_LT(data->CompareBookmarks(marks[1], marks[0]), 0);
  data->GotoBookmark(marks[4]);
  EXPECT_TRUE(data->GetFieldData(data->FieldByName(u"Name")).AsString() == grown);
  EXPECT_EQ(data->RecNo(), 5);
  data->GotoBookmark(marks[5]);
  EXPECT_EQ(data->RecNo(), 6);
}

TEST(RecordStoreTest, RecordsKeepTheirValuesWhenTheStructureChanges) {
  rtl::Owned<TMemoryDataSet> data{rtl::Create<TMemoryDataSet>(nullptr)};
  data->FieldDefs()->Add(u"A", ftInteger);
  data->FieldDefs()->Add(u"B", ftString, 10);
  data->AddRecordData({0, u"zero"});
  data->AddRecordData({1, u"one"});
  data->AddRecordData({2, rtl::Variant::Null()});
  data->Open();
  const TBookmark second = [&] {
    data->Last();
    return data->Bookmark();
  }();
  // Deleted ahead of the others: their positions are renumbered only once asked, which
  // is while the records are rewritten for the new structure.
  data->First();
  data->Delete();
  data->Close();
  data->FieldDefs()->Clear();
  data->FieldDefs()->Add(u"A", ftString, 10);
  data->FieldDefs()->Add(u"B", ftFloat);
  data->FieldDefs()->Add(u"C", ftBoolean);
  data->Open();
  data->First();
  EXPECT_TRUE(SameStored(data->GetFieldData(data->FieldByName(u"A")), 1));
  EXPECT_TRUE(SameStored(data->GetFieldData(data->FieldByName(u"B")), u"one"));
  EXPECT_TRUE(SameStored(data->GetFieldData(data->FieldByName(u"C")), rtl::Variant::Null()));
  EXPECT_EQ(data->RecNo(), 1);
  data->GotoBookmark(second);
  EXPECT_EQ(data->RecNo(), 2);
  EXPECT_TRUE(SameStored(data->GetFieldData(data->FieldByName(u"A")), 2));
  EXPECT_TRUE(SameStored(data->GetFieldData(data->FieldByName(u"B")), rtl::Variant::Null()));
}

}  // namespace
}  // namespace db::testing
