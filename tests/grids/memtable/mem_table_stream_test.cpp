// The in-memory table in the component stream: one value of a field descriptor in its
// stream form, the records list's "Data" property, and the table with its structure and
// records as children.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <set>

#include "grids/memtable/mem_table_fields.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/form_text.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/variant_fmt_bcd.h"
#include "platform/rtl/variant_sql_timestamp.h"
#include "tests/components/streamed_text.h"
#include "tests/grids/memtable/mem_table_fixture.h"

using namespace vd;
using mt_test::MessageOf;

namespace {

// Tests the stream form of a single value through its field descriptor, with no table stream
// around it. Write and Read go through the field, while Written builds the expected bytes with the
// platform writer, so a test need not spell out the tags of a string or number.
class MemTableValueFormTest : public mt_test::MemTableTest {
 protected:
  // The bytes are copied out because the stream's memory ends with this call. The size is read
  // while the writer still exists, so the writer must have passed its bytes on by then.
  std::vector<rtl::Byte> Write(TMTDataFieldVd* Field, const rtl::Variant& Value) {
    rtl::TMemoryStream stream;
    rtl::TWriter writer(&stream);
    Field->WriteDataToWriter(Value, &writer);
    const auto* bytes = static_cast<const rtl::Byte*>(stream.Memory());
    return std::vector<rtl::Byte>(bytes, bytes + stream.Size());
  }
  rtl::Variant Read(TMTDataFieldVd* Field, std::vector<rtl::Byte> Bytes) {
    rtl::TMemoryStream stream;
    stream.WriteBuffer(Bytes.data(), static_cast<rtl::Integer>(Bytes.size()));
    // Writing leaves the position at the end, so it has to go back to the start before the reader
    // is made.
    stream.SetPosition(0);
    rtl::TReader reader(&stream);
    rtl::Variant value;
    Field->ReadDataFromReader(value, &reader);
    return value;
  }
  // What the platform writer makes of one call.
  static std::vector<rtl::Byte> Written(const std::function<void(rtl::TWriter&)>& Write) {
    rtl::TMemoryStream stream;
    rtl::TWriter writer(&stream);
    Write(writer);
    const auto* bytes = static_cast<const rtl::Byte*>(stream.Memory());
    return std::vector<rtl::Byte>(bytes, bytes + stream.Size());
  }
};

// A Null in an ordinary column is the single tag vaNil. A binary column writes vaBinary with a
// four-byte length of zero, the same bytes as an empty blob, so a Null blob comes back as an empty
// byte array and not as Null.
TEST_F(MemTableValueFormTest, NullAndEmptyValuesHaveTheirOwnForms) {
  TMTDataFieldVd* number = AddField(u"Qty", db::ftInteger);
  TMTDataFieldVd* blob = AddField(u"Data", db::ftBlob);
  EXPECT_EQ(Write(number, rtl::Variant::Null()), std::vector<rtl::Byte>{rtl::vaNil});
  EXPECT_TRUE(rtl::VarIsNull(Read(number, {rtl::vaNil})));
  EXPECT_EQ(Write(blob, rtl::Variant::Null()), (std::vector<rtl::Byte>{rtl::vaBinary, 0, 0, 0, 0}));
  const rtl::Variant empty = Read(blob, {rtl::vaBinary, 0, 0, 0, 0});
  EXPECT_EQ(rtl::VarType(empty), rtl::varArray | rtl::varByte);
  EXPECT_TRUE(rtl::VarArrayToBytes(empty).empty());
  // An unassigned variant differs from Null and has no stream form, so it is refused.
  EXPECT_EQ(MessageOf<rtl::Exception>([&] { Write(number, rtl::Variant()); }),
            u"\"TMemoryRecordVd.WriteData\" - Invalid variant type - varEmpty");
}

TEST_F(MemTableValueFormTest, ValuesComeBackInTheColumnsKind) {
  TMTDataFieldVd* number = AddField(u"Qty", db::ftSmallint);
  TMTDataFieldVd* memo = AddField(u"Memo", db::ftMemo);
  TMTDataFieldVd* blob = AddField(u"Data", db::ftBlob);
  // The reader gives the value in the column's own kind. The kind is checked separately because
  // variants of different kinds can compare equal, as the smallint 12 and the integer 12 do below.
  const rtl::Variant qty = Read(number, Write(number, rtl::Variant(static_cast<short>(12))));
  EXPECT_EQ(rtl::VarType(qty), rtl::varSmallint);
  EXPECT_EQ(qty, rtl::Variant(12));
  // A memo is text, not one of the binary columns.
  EXPECT_EQ(Write(memo, rtl::Variant("hi")), (std::vector<rtl::Byte>{rtl::vaUTF8String, 2, 0, 0, 0, 'h', 'i'}));
  EXPECT_EQ(Read(memo, Write(memo, rtl::Variant("hi"))), rtl::Variant("hi"));
  const rtl::Variant bytes = Read(blob, Write(blob, rtl::VarArrayFromBytes({1, 2, 3})));
  EXPECT_EQ(rtl::VarArrayToBytes(bytes), (rtl::TBytes{1, 2, 3}));
  // The length after the tag takes four bytes, lowest first: 1, 0, 0, 0 and then the one data
  // byte, 7.
  EXPECT_EQ(Write(blob, rtl::VarArrayFromBytes({7})), (std::vector<rtl::Byte>{rtl::vaBinary, 1, 0, 0, 0, 7}));
}

// The columns hold the runtime library's kinds, whatever kind a value is stored with.
TEST_F(MemTableValueFormTest, TimeStampAndBcdColumnsHoldTheirOwnKinds) {
  // The three values are stored as a date, a text and a floating-point number. Setting them must
  // convert them to the time stamp, offset time stamp and decimal kinds of their columns.
  AddField(u"At", db::ftTimeStamp);
  AddField(u"Zoned", db::ftTimeStampOffset);
  AddField(u"Price", db::ftFMTBcd, 2);
  TMemoryRecordVd* rec = Append({rtl::Variant::FromDate(rtl::SQLTimeStampToDateTime({2023, 1, 2, 3, 4, 5, 0})),
                                 u"2023-01-02T03:04:05-05:00", 12.5});
  EXPECT_EQ(rtl::VarToSQLTimeStamp(rec->GetDataValue(0, dvvValueVd)), (rtl::TSQLTimeStamp{2023, 1, 2, 3, 4, 5, 0}));
  EXPECT_EQ(rtl::VarToSQLTimeStampOffset(rec->GetDataValue(1, dvvValueVd)),
            (rtl::TSQLTimeStampOffset{2023, 1, 2, 3, 4, 5, 0, -5, 0}));
  // The conversion functions might accept other kinds too, so the kind actually stored is checked
  // as well.
  EXPECT_TRUE(rtl::VarIsSQLTimeStampOffset(rec->GetDataValue(1, dvvValueVd)));
  EXPECT_TRUE(rtl::VarIsFMTBcd(rec->GetDataValue(2, dvvValueVd)));
  EXPECT_EQ(rtl::VarToBcd(rec->GetDataValue(2, dvvValueVd)), rtl::Currency::FromDouble(12.5));
}

TEST_F(MemTableValueFormTest, TimeStampsTravelAsIsoText) {
  TMTDataFieldVd* stamp = AddField(u"At", db::ftTimeStamp);
  TMTDataFieldVd* zoned = AddField(u"Zoned", db::ftTimeStampOffset);
  const rtl::Variant plain = rtl::VarSQLTimeStampCreate({2023, 1, 2, 3, 4, 5, 0});
  // The milliseconds are zero, so the text ends with the seconds.
  EXPECT_EQ(Write(stamp, plain), Written([](rtl::TWriter& W) { W.WriteString(u"2023-01-02T03:04:05"); }));
  EXPECT_EQ(Read(stamp, Write(stamp, plain)), plain);

  const rtl::Variant west = rtl::VarSQLTimeStampOffsetCreate({2023, 1, 2, 3, 4, 5, 0, -5, 0});
  EXPECT_EQ(Write(zoned, west), Written([](rtl::TWriter& W) { W.WriteString(u"2023-01-02T03:04:05-05:00"); }));
  // The hour and minute of the offset are compared as numbers, so a lost sign or a swap of the two
  // would show.
  const rtl::TSQLTimeStampOffset back = rtl::VarToSQLTimeStampOffset(Read(zoned, Write(zoned, west)));
  EXPECT_EQ(back.TimeZoneHour, -5);
  EXPECT_EQ(back.TimeZoneMinute, 0);
  // No offset is written for UTC, and the milliseconds only when there are some.
  EXPECT_EQ(Write(zoned, rtl::VarSQLTimeStampOffsetCreate({2023, 1, 2, 3, 4, 5, 7, 0, 0})),
            Written([](rtl::TWriter& W) { W.WriteString(u"2023-01-02T03:04:05.007"); }));
}

// Text is read by character positions: a cut-short time counts as zero, the offset is
// optional, and a plain time stamp column drops it.
TEST_F(MemTableValueFormTest, TimeStampTextIsReadByPosition) {
  TMTDataFieldVd* stamp = AddField(u"At", db::ftTimeStamp);
  TMTDataFieldVd* zoned = AddField(u"Zoned", db::ftTimeStampOffset);
  // Read is the value's text after a round through the column, not the input. "2023-07-19T08"
  // comes back as "2023-07-19T08:00:00", and an offset column adds "+00:00" where none was given.
  // The refused texts have a part of the wrong width, such as "08:5" or ".2", a date or time out
  // of range, a sign in place of a digit, or nothing at all.
  const struct {
    const char16_t* Text;
    TMTDataFieldVd* Field;
    const char16_t* Read;  // nullptr: a conversion error
  } cases[] = {
      {u"2023-07-19T08:05:00.250-03:30", zoned, u"2023-07-19T08:05:00.250-03:30"},
      {u"2023-07-19T08:05:00+14:00", zoned, u"2023-07-19T08:05:00+14:00"},
      {u"2023-07-19T08:05:00", zoned, u"2023-07-19T08:05:00+00:00"},
      {u"2023-07-19T08:05:00.250-03:30", stamp, u"2023-07-19T08:05:00.250"},
      {u"2023-07-19", stamp, u"2023-07-19T00:00:00"},
      {u"2023-07-19T08", stamp, u"2023-07-19T08:00:00"},
      {u"2023-07-19T08:05:00Z", stamp, u"2023-07-19T08:05:00"},
      {u"2023-13-19T08:05:00", stamp, nullptr},
      {u"2023-02-30", stamp, nullptr},
      {u"2023-07-19T25:00:00", stamp, nullptr},
      {u"2023-07-19T08:05:00.2", zoned, nullptr},
      {u"2023-07-19T08:5", stamp, nullptr},
      {u"2023-07-19T08:05:00-03", zoned, nullptr},
      {u"2023-7-19", stamp, nullptr},
      {u"+023-07-19", stamp, nullptr},
      {u"", stamp, nullptr},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(rtl::StringToUtf8(c.Text));
    // The text goes in as an ordinary string value, which is the form the writer uses for time
    // stamps.
    const std::vector<rtl::Byte> bytes = Written([&](rtl::TWriter& W) { W.WriteString(c.Text); });
    if (c.Read == nullptr) {
      EXPECT_THROW(Read(c.Field, bytes), rtl::EConvertError);
      // A refused text gives no value, so the checks below do not apply to it.
      continue;
    }
    const rtl::Variant value = Read(c.Field, bytes);
    // A text with an offset must still give the plain kind in a plain column, and the other way
    // round.
    EXPECT_EQ(rtl::VarType(value), c.Field->VarDataType());
    EXPECT_EQ(rtl::VarToStr(value), c.Read);
  }
}

TEST_F(MemTableValueFormTest, FmtBcdTextUsesAPointWhateverTheLocale) {
  // The format settings are shared by the whole process. The saver puts them back when the test
  // ends, also after a failure, so later tests do not run with a comma.
  rtl::TFormatSettingsSaver saved;
  rtl::FormatSettings().DecimalSeparator = u',';
  TMTDataFieldVd* amount = AddField(u"Amount", db::ftFMTBcd);
  const rtl::Variant value = rtl::VarFMTBcdCreate(rtl::Currency::FromDouble(12.5));
  EXPECT_EQ(Write(amount, value), Written([](rtl::TWriter& W) { W.WriteString(u"12.5"); }));
  const rtl::Variant back = Read(amount, Write(amount, value));
  EXPECT_TRUE(rtl::VarIsFMTBcd(back));
  EXPECT_EQ(rtl::VarToBcd(back), rtl::Currency::FromDouble(12.5));
  // Any number the writer made reads as the column's kind.
  EXPECT_EQ(rtl::VarToBcd(Read(amount, Written([](rtl::TWriter& W) { W.WriteFloat(0.25); }))),
            rtl::Currency::FromDouble(0.25));
  // The comma is the locale's separator here, but the stream has one form for all locales, so the
  // text is refused rather than read as 12.5.
  EXPECT_THROW(Read(amount, Written([](rtl::TWriter& W) { W.WriteString(u"12,5"); })), rtl::EConvertError);
}

TEST_F(MemTableValueFormTest, ABinaryColumnTakesBytesOrEightBitTextOnly) {
  TMTDataFieldVd* blob = AddField(u"Data", db::ftBlob);
  // Eight-bit text goes out as its raw bytes under the binary tag, with no character conversion.
  EXPECT_EQ(Write(blob, rtl::Variant(rtl::AnsiString("ab"))),
            (std::vector<rtl::Byte>{rtl::vaBinary, 2, 0, 0, 0, 'a', 'b'}));
  // The stream is made here instead of in Write, because its size has to be looked at after the
  // exception.
  rtl::TMemoryStream stream;
  rtl::TWriter writer(&stream);
  EXPECT_THROW(blob->WriteDataToWriter(rtl::Variant(12), &writer), rtl::EVariantError);
  // The value is refused before the tag is written, so a failed write leaves no half value in the
  // stream.
  EXPECT_EQ(stream.Size(), 0);
}

}  // namespace

namespace {

using Bytes = std::vector<rtl::Byte>;

// Takes the whole content whatever the stream's position is, and copies it so that the result
// outlives the stream.
Bytes BytesOf(rtl::TMemoryStream& Stream) {
  const auto* bytes = static_cast<const rtl::Byte*>(Stream.Memory());
  return Bytes(bytes, bytes + Stream.Size());
}

// The records list's "Data" value as written.
Bytes DataOf(TRecordsListVd* List) {
  rtl::TMemoryStream stream;
  rtl::TWriter writer(&stream);
  List->WriteData(&writer);
  return BytesOf(stream);
}

// Feeds the bytes straight to the list's "Data" reader, with no component stream around them.
// Exceptions pass through, and the tests below count on that.
void ReadDataInto(TRecordsListVd* List, const Bytes& Data) {
  rtl::TMemoryStream stream;
  stream.WriteBuffer(Data.data(), static_cast<rtl::Integer>(Data.size()));
  stream.SetPosition(0);
  rtl::TReader reader(&stream);
  List->ReadData(&reader);
}

// A table's whole stream, and a table read from one.
Bytes StreamOf(rtl::TComponent* Component) {
  rtl::TMemoryStream stream;
  rtl::WriteComponent(&stream, Component);
  return BytesOf(stream);
}

// Reads into the component given, so what it held before can be checked for being replaced or
// kept.
void ReadStreamInto(rtl::TComponent* Component, const Bytes& Data) {
  rtl::TMemoryStream stream;
  stream.WriteBuffer(Data.data(), static_cast<rtl::Integer>(Data.size()));
  stream.SetPosition(0);
  rtl::ReadComponent(&stream, Component);
}

// Turns the text form of a component into its binary form, so a test can write by hand a stream
// with children in the wrong place.
Bytes FromText(const std::string& Text) {
  rtl::TMemoryStream text;
  text.WriteBuffer(Text.data(), static_cast<rtl::Integer>(Text.size()));
  text.SetPosition(0);
  rtl::TMemoryStream binary;
  rtl::ObjectTextToBinary(&text, &binary);
  return BytesOf(binary);
}

// Two columns, Id and Name, are enough to show where a record and the whole list end.
class MemTableDataStreamTest : public mt_test::MemTableTest {
 protected:
  void SetUp() override {
    AddField(u"Id", db::ftInteger);
    AddField(u"Name", db::ftString, 10);
  }
};

TEST_F(MemTableDataStreamTest, DataIsAListOfRecordsEachAListOfValues) {
  Append({1, "one"});
  Append({2, rtl::Variant::Null()});
  // The first tag opens the list of records, the second the values of record one.
  Bytes expected{rtl::vaList, rtl::vaList};
  // Appends the bytes the platform writer makes of one value, so the layout is spelled out here
  // while the encoding of the values is left to the writer.
  const auto value = [&](const std::function<void(rtl::TWriter&)>& Write) {
    rtl::TMemoryStream stream;
    rtl::TWriter writer(&stream);
    Write(writer);
    const Bytes bytes = BytesOf(stream);
    expected.insert(expected.end(), bytes.begin(), bytes.end());
  };
  value([](rtl::TWriter& W) { W.WriteInteger(1); });
  value([](rtl::TWriter& W) { W.WriteString(u"one"); });
  // vaNull ends the first record and vaList opens the second.
  expected.insert(expected.end(), {rtl::vaNull, rtl::vaList});
  value([](rtl::TWriter& W) { W.WriteInteger(2); });
  // vaNil is the Null name, the first vaNull ends the record, and the last one ends the list. Null
  // values and end marks use different tags, so a Null cannot be taken for the end of a record.
  expected.insert(expected.end(), {rtl::vaNil, rtl::vaNull, rtl::vaNull});
  ASSERT_EQ(DataOf(List()), expected);

  // Read back as fetched records: no auto-increment value drawn, nothing pending, and
  // the records there before are gone.
  mt_test::TMemTableRig copy;
  // This Id draws from the counter, unlike the one in the table that was written. A read that
  // treated the records as new ones could therefore move the counter.
  copy.AddField(u"Id", db::ftInteger)->SetAutoIncrement(true);
  copy.AddField(u"Name", db::ftString, 10);
  // The Null Id draws -1, which leaves the counter at -2. It must still be -2 after the read.
  copy.Append({rtl::Variant::Null(), "old"});
  // Turned on after the old record is in, so a pending change found later could only come from the
  // read.
  copy.List()->SetCachedUpdates(true);
  ReadDataInto(copy.List(), expected);
  EXPECT_EQ(copy.Column(0), (std::vector<rtl::Variant>{1, 2}));
  EXPECT_EQ(copy.Column(1), (std::vector<rtl::Variant>{"one", rtl::Variant::Null()}));
  // The writer used a plain string value, and the column turns it back into its own eight-bit
  // kind.
  EXPECT_EQ(rtl::VarType(copy.List()->GetValue(0, 1)), rtl::varString);
  EXPECT_FALSE(copy.List()->HasCachedChanges());
  EXPECT_EQ(copy.List()->Rec(1)->UpdateStatus(), usUnmodified);
  EXPECT_EQ(copy.Table->AutoIncrement()->CurValue(), -2);
}

// The second record holds one value too many: its end-of-list tag is misplaced.
TEST_F(MemTableDataStreamTest, AMisplacedTagFailsTheReadAndKeepsTheRecordsBeforeIt) {
  Append({1, "one"});
  Append({2, "two"});
  Bytes data = DataOf(List());
  // The bytes of one more integer, to be placed where the record should already have ended.
  const Bytes extra = [] {
    rtl::TMemoryStream stream;
    rtl::TWriter writer(&stream);
    writer.WriteInteger(9);
    return BytesOf(stream);
  }();
  // The last two bytes end the second record and the list. Inserting before both puts the 9 inside
  // the second record, as a third value for two columns.
  data.insert(data.end() - 2, extra.begin(), extra.end());
  mt_test::TMemTableRig copy;
  copy.AddField(u"Id", db::ftInteger);
  copy.AddField(u"Name", db::ftString, 10);
  EXPECT_EQ(MessageOf<rtl::EReadError>([&] { ReadDataInto(copy.List(), data); }), u"Invalid property value");
  // The first record was complete and stays. The second, although both its values had been read,
  // does not enter the list.
  EXPECT_EQ(copy.Column(0), (std::vector<rtl::Variant>{1}));
  EXPECT_EQ(copy.Column(1), (std::vector<rtl::Variant>{"one"}));

  // A record that does not open with a list is refused the same way.
  EXPECT_THROW(ReadDataInto(copy.List(), {rtl::vaList, rtl::vaInt8, 1, rtl::vaNull}), rtl::EReadError);
  // The list held one record from the read before, so it is emptied before the first record is
  // read, and a failed read does not bring the old records back.
  EXPECT_EQ(copy.List()->Count(), 0);
}

TEST_F(MemTableDataStreamTest, OnlyAListWithRecordsWritesData) {
  // With storing switched on, the missing property can only be due to the list having no records.
  Table->SetStoreRecordsInStream(true);
  EXPECT_EQ(vd_test::StreamedText(Table).find("Data ="), std::string::npos) << vd_test::StreamedText(Table);
  Append({1, "one"});
  EXPECT_NE(vd_test::StreamedText(Table).find("Data = ("), std::string::npos) << vd_test::StreamedText(Table);
}

}  // namespace

namespace {

// Two values are the same when they have one kind and compare equal (byte arrays by
// their bytes).
::testing::AssertionResult SameValue(const rtl::Variant& A, const rtl::Variant& B) {
  // The kinds are compared first because variants of different kinds can be equal in value, and a
  // column that came back in another kind would go unnoticed.
  if (rtl::VarType(A) != rtl::VarType(B))
    return ::testing::AssertionFailure() << rtl::StringToUtf8(rtl::VarTypeAsText(rtl::VarType(A))) << " against "
                                         << rtl::StringToUtf8(rtl::VarTypeAsText(rtl::VarType(B)));
  // Byte arrays are turned into plain bytes, so length and content decide.
  const bool same = rtl::VarIsArray(A) ? rtl::VarArrayToBytes(A) == rtl::VarArrayToBytes(B) : A == B;
  if (same) return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << rtl::StringToUtf8(rtl::VarToStr(A)) << " against "
                                       << rtl::StringToUtf8(rtl::VarToStr(B));
}

// Holds the table that the whole-stream tests write and the comparison they finish with. FillTable
// leaves the store flags alone, so a test chooses whether structure, records or both go out.
class MemTableStreamTest : public mt_test::MemTableTest {
 protected:
  // A column of each kind of value form, and three records using them, Nulls included.
  void FillTable() {
    AddField(u"Id", db::ftAutoInc);
    // The required flag and the sizes differ between columns, so a descriptor property lost on the
    // way shows in ExpectSameTable.
    AddField(u"Name", db::ftString, 12)->SetRequired(true);
    AddField(u"Wide", db::ftWideString, 30);
    AddField(u"Amount", db::ftFloat);
    AddField(u"Price", db::ftFMTBcd, 2);
    AddField(u"Cost", db::ftCurrency);
    AddField(u"Big", db::ftLargeint);
    AddField(u"Paid", db::ftBoolean);
    AddField(u"Born", db::ftDate);
    AddField(u"At", db::ftTimeStamp);
    AddField(u"Zoned", db::ftTimeStampOffset);
    AddField(u"Photo", db::ftBlob);
    AddField(u"Any", db::ftVariant);
    const rtl::Variant null = rtl::Variant::Null();
    // The Null Id makes the counter supply a value, so the records have different Ids without the
    // test naming them.
    Append({null, "one", u"\u0436\u0443\u043a", 1.5, rtl::VarFMTBcdCreate(rtl::Currency::FromDouble(12.5)),
            rtl::Variant(rtl::Currency::FromDouble(3.25)), rtl::Int64{1} << 40, true, rtl::Variant::FromDate(45000),
            rtl::VarSQLTimeStampCreate({2023, 1, 2, 3, 4, 5, 250}),
            rtl::VarSQLTimeStampOffsetCreate({2023, 1, 2, 3, 4, 5, 0, -3, -30}), rtl::VarArrayFromBytes({0, 1, 255}),
            u"text"});
    // A Null blob reads back as an empty one: the value-form tests show it.
    Append({null, "two", null, null, null, null, null, false, null, null, null, rtl::VarArrayFromBytes({7}), null});
    // Edge values: empty texts and an empty blob, which must not turn into Null, a negative zero,
    // a small negative decimal, and a time stamp in year 1 with an offset of 14 hours. The variant
    // column holds a number here and a text in the first record.
    Append({null, "", u"", -0.0, rtl::VarFMTBcdCreate(rtl::Currency::FromDouble(-0.01)), null, -1, null, null, null,
            rtl::VarSQLTimeStampOffsetCreate({1, 1, 1, 0, 0, 0, 0, 14, 0}), rtl::VarArrayFromBytes({}), 42});
  }

  void ExpectSameTable(vd::TMemTableDataVd* Copy) {
    // The counts are asserted first so that the loops stay within both tables. A failed assertion
    // ends this helper but not the test that called it.
    ASSERT_EQ(Copy->DataStruct()->Count(), Struct()->Count());
    for (rtl::Integer f = 0; f < Struct()->Count(); ++f) {
      TMTDataFieldVd* field = Struct()->DataFields(f);
      TMTDataFieldVd* copied = Copy->DataStruct()->DataFields(f);
      // The descriptors are created while reading, so their class has to be right as well as their
      // properties.
      EXPECT_EQ(copied->ClassType(), field->ClassType());
      EXPECT_EQ(copied->FieldName(), field->FieldName());
      EXPECT_EQ(copied->DataType(), field->DataType());
      EXPECT_EQ(copied->Size(), field->Size());
      EXPECT_EQ(copied->Required(), field->Required());
    }
    ASSERT_EQ(Copy->RecordsList()->Count(), List()->Count());
    for (rtl::Integer r = 0; r < List()->Count(); ++r)
      for (rtl::Integer f = 0; f < Struct()->Count(); ++f)
        EXPECT_TRUE(SameValue(Copy->RecordsList()->GetValue(r, f), List()->GetValue(r, f)))
            << "record " << r << ", " << rtl::StringToUtf8(Struct()->DataFields(f)->FieldName());
  }
};

TEST_F(MemTableStreamTest, ATableWithStructureAndRecordsReadsBackValueByValue) {
  FillTable();
  Table->SetStoreStructInStream(true);
  Table->SetStoreRecordsInStream(true);
  const std::string text = vd_test::StreamedText(Table);
  const std::size_t structure = text.find("object DataStruct: TMTDataStructVd");
  const std::size_t records = text.find("object RecordsList: TRecordsListVd");
  ASSERT_NE(structure, std::string::npos) << text;
  // The records are read against the structure, so it has to come first in the stream.
  EXPECT_LT(structure, records) << text;

  const auto copy = rtl::MakeOwned<vd::TMemTableDataVd>(nullptr);
  // Writes the table, reads it into the copy and writes that one too. Equal bytes show that
  // nothing was lost that the stream can express.
  const vd_test::TFiledTwice filed = vd_test::FileAndReadBack(Table, copy.get());
  EXPECT_TRUE(filed.SameBytes) << filed.First << "\n---\n" << filed.Second;
  EXPECT_TRUE(copy->StoreStructInStream());
  EXPECT_TRUE(copy->StoreRecordsInStream());
  ExpectSameTable(copy.get());
  // The field must point to the copy's structure both as its DataStruct and as its owner, since
  // reading sets up the two links.
  EXPECT_EQ(copy->DataStruct()->DataFields(0)->DataStruct(), copy->DataStruct());
  EXPECT_EQ(copy->DataStruct()->DataFields(0)->Owner(), copy->DataStruct());
  // The list of auto-increment fields is not compared by ExpectSameTable, so it gets a check of
  // its own.
  EXPECT_EQ(copy->IncFieldIndexes(), Table->IncFieldIndexes());
}

// The table's own children are found through the table, not by name among the
// components of whoever reads: fields named like them read back as fields. A name too
// long for a stream's names still gives its descriptor one that streams.
TEST_F(MemTableStreamTest, FieldsOfAnyNameReadBack) {
  // These two fields carry the names that the table's own children have in the stream.
  AddField(u"DataStruct", db::ftInteger);
  AddField(u"RecordsList", db::ftString);
  // This name and the next have 300 characters and differ in the last one alone, so merely cutting
  // them to a shorter length would give both descriptors the same name.
  AddField(std::u16string(300, u'a'), db::ftInteger);
  AddField(std::u16string(299, u'a') + u"b", db::ftInteger);
  Append({7, "x", 1, 2});
  Table->SetStoreStructInStream(true);
  Table->SetStoreRecordsInStream(true);
  const auto copy = rtl::MakeOwned<vd::TMemTableDataVd>(nullptr);
  ReadStreamInto(copy.get(), StreamOf(Table));
  ExpectSameTable(copy.get());
}

TEST_F(MemTableStreamTest, TheCounterIsWrittenOnlyWhenItHasMoved) {
  AddField(u"Id", db::ftAutoInc);
  EXPECT_EQ(vd_test::StreamedText(Table).find("AutoIncCurValue"), std::string::npos);
  Table->AutoIncrement()->SetStep(1);
  // A new start value moves the counter's current value along with it, but nothing has been drawn
  // yet, so there is still nothing to write.
  Table->AutoIncrement()->SetInitValue(100);
  EXPECT_EQ(vd_test::StreamedText(Table).find("AutoIncCurValue"), std::string::npos);
  // The two Nulls draw 100 and 101, so the current value, the next to be handed out, is 102.
  Append({rtl::Variant::Null()});
  Append({rtl::Variant::Null()});
  const std::string text = vd_test::StreamedText(Table);
  EXPECT_NE(text.find("AutoIncCurValue = 102"), std::string::npos) << text;
  EXPECT_NE(text.find("AutoIncrement.InitValue = 100"), std::string::npos) << text;

  const auto copy = rtl::MakeOwned<vd::TMemTableDataVd>(nullptr);
  // Three properties are read back, and the current value must survive the other two: setting the
  // start value last must not put the counter back to 100.
  ReadStreamInto(copy.get(), StreamOf(Table));
  EXPECT_EQ(copy->AutoIncrement()->Step(), 1);
  EXPECT_EQ(copy->AutoIncrement()->InitValue(), 100);
  EXPECT_EQ(copy->AutoIncrement()->CurValue(), 102);
}

// A structure read replaces the one there, with the records of its layout; records
// streamed alone are read against the structure the table has.
TEST_F(MemTableStreamTest, ReadingIntoATableReplacesWhatItHeld) {
  FillTable();
  Table->SetStoreStructInStream(true);
  Table->SetStoreRecordsInStream(true);
  mt_test::TMemTableRig other;
  // Name is an integer column here and a text column in the stream, so a structure that was merged
  // by name instead of replaced would fail the comparison.
  other.AddField(u"Name", db::ftInteger);
  other.AddField(u"Other", db::ftString);
  other.Append({1, "gone"});
  ReadStreamInto(other.Table, StreamOf(Table));
  ExpectSameTable(other.Table);

  // Now the records travel alone. The other table already has the matching structure from the
  // first read, and its three records must be replaced, not added to.
  Table->SetStoreStructInStream(false);
  ReadStreamInto(other.Table, StreamOf(Table));
  ExpectSameTable(other.Table);
}

// Against an ancestor only what differs is written: "Data" when any value does, and the
// stream read into a copy of the ancestor gives this table.
TEST_F(MemTableStreamTest, ADescendantWritesDataOnlyWhenTheRecordsDiffer) {
  FillTable();
  Table->SetStoreStructInStream(true);
  Table->SetStoreRecordsInStream(true);
  // Makes an ancestor equal to the table by passing it through a stream, so at first there is no
  // difference to write.
  const auto ancestorOf = [&] {
    auto copy = rtl::MakeOwned<vd::TMemTableDataVd>(nullptr);
    ReadStreamInto(copy.get(), StreamOf(Table));
    return copy;
  };
  // Writes just the differences from Ancestor and converts them to text, in which the property can
  // be searched for by name.
  const auto descendantText = [&](rtl::TComponent* Ancestor) {
    rtl::TMemoryStream binary;
    rtl::WriteDescendent(&binary, Table, Ancestor);
    binary.SetPosition(0);
    rtl::TMemoryStream text;
    rtl::ObjectBinaryToText(&binary, &text);
    return std::string(static_cast<const char*>(text.Memory()), static_cast<std::size_t>(text.Size()));
  };
  const auto ancestor = ancestorOf();
  EXPECT_EQ(descendantText(ancestor.get()).find("Data ="), std::string::npos) << descendantText(ancestor.get());
  // One changed value, "two" in the second record, is enough to have the whole "Data" property
  // written.
  List()->SetValue(1, 1, "changed");
  EXPECT_NE(descendantText(ancestor.get()).find("Data ="), std::string::npos);

  rtl::TMemoryStream binary;
  rtl::WriteDescendent(&binary, Table, ancestor.get());
  binary.SetPosition(0);
  // The ancestor starts with the old records, and the differences read over it must make it equal
  // to the changed table.
  rtl::ReadComponent(&binary, ancestor.get());
  ExpectSameTable(ancestor.get());
}

TEST_F(MemTableStreamTest, TheReadersHooksComeBackAlsoWhenTheReadFails) {
  AddField(u"Id", db::ftInteger);
  Append({1});
  Table->SetStoreStructInStream(true);
  Table->SetStoreRecordsInStream(true);
  // The same checks run for a complete stream and for one that ends too early.
  for (const bool cut : {false, true}) {
    Bytes data = StreamOf(Table);
    // Dropping the last six bytes keeps the start valid, so the read fails on the way, after the
    // reading of the table has begun.
    if (cut) data.resize(data.size() - 6);
    rtl::TMemoryStream stream;
    stream.WriteBuffer(data.data(), static_cast<rtl::Integer>(data.size()));
    stream.SetPosition(0);
    rtl::TReader reader(&stream);
    // Hooks that do nothing but can be recognised. Reading the table may put its own in their
    // place for a while, and afterwards these very ones must be back.
    const rtl::TCreateComponentEvent create = [](rtl::TReader*, const rtl::TClass*, rtl::TComponent*&) {};
    const rtl::TAncestorNotFoundEvent notFound = [](rtl::TReader*, const rtl::String&, const rtl::TClass*,
                                                    rtl::TComponent*&) {};
    reader.OnCreateComponent = create;
    reader.OnAncestorNotFound = notFound;
    const auto copy = rtl::MakeOwned<vd::TMemTableDataVd>(nullptr);
    if (cut)
      EXPECT_THROW(reader.ReadRootComponent(copy.get()), rtl::EReadError);
    else
      EXPECT_EQ(reader.ReadRootComponent(copy.get())->ComponentCount(), 1);
    EXPECT_TRUE(reader.OnCreateComponent == create);
    EXPECT_TRUE(reader.OnAncestorNotFound == notFound);
    // The owner is reader state too. It has to be the root again, not a child that was being read
    // when the stream ended.
    EXPECT_EQ(reader.Owner(), copy.get());
  }
}

// What the writer never makes is refused, and leaves the table whole.
TEST_F(MemTableStreamTest, ChildrenOutOfPlaceAreRefused) {
  // The streams are written as text because no table could be made to produce them. They cover a
  // wrong order, a repeated child, and a component of the wrong class at each of the three levels.
  const struct {
    const char* Name;
    std::string Text;
  } cases[] = {
      {"records before the structure",
       "object T: TMemTableDataVd\n object RecordsList: TRecordsListVd\n end\n"
       " object DataStruct: TMTDataStructVd\n end\nend\n"},
      {"a second structure",
       "object T: TMemTableDataVd\n object DataStruct: TMTDataStructVd\n end\n"
       " object DataStruct: TMTDataStructVd\n end\nend\n"},
      {"a stranger in the table", "object T: TMemTableDataVd\n object Inner: TMemTableDataVd\n end\nend\n"},
      {"a stranger in the records list",
       "object T: TMemTableDataVd\n object RecordsList: TRecordsListVd\n"
       "  object Inner: TMTDataStructVd\n  end\n end\nend\n"},
      {"a stranger in the structure",
       "object T: TMemTableDataVd\n object DataStruct: TMTDataStructVd\n"
       "  object Inner: TRecordsListVd\n  end\n end\nend\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Name);
    const auto copy = rtl::MakeOwned<vd::TMemTableDataVd>(nullptr);
    EXPECT_THROW(ReadStreamInto(copy.get(), FromText(c.Text)), rtl::EReadError);
    // The one component left is the table's own structure, and it holds no fields, so nothing from
    // the refused stream stayed behind.
    EXPECT_EQ(copy->ComponentCount(), 1);
    EXPECT_EQ(copy->DataStruct()->ComponentCount(), 0);
  }
}

// A field holds no children. A damaged stream that names one anyway, perhaps by the name
// of a field read before it, is refused, and every field the structure still lists belongs
// to it once: freeing the table then frees each field once.
TEST_F(MemTableStreamTest, AFieldInsideAFieldIsRefusedAndTheStructureStaysWhole) {
  const std::string field = ": TMTVariantDataFieldVd\n";
  // In the first stream B contains an A although a field A was read before it, and another A
  // follows. In the second, B contains a field with a new name.
  const std::string cases[] = {
      "object T: TMemTableDataVd\n object DataStruct: TMTDataStructVd\n  object A" + field + "  end\n  object B" +
          field + "   object A" + field + "   end\n  end\n  object A" + field + "  end\n end\nend\n",
      "object T: TMemTableDataVd\n object DataStruct: TMTDataStructVd\n  object B" + field + "   object C" +
          field + "   end\n  end\n end\nend\n",
  };
  // How many fields remain after the failure is left open. What counts is that those still listed
  // are consistent.
  for (const std::string& text : cases) {
    SCOPED_TRACE(text);
    auto copy = rtl::MakeOwned<vd::TMemTableDataVd>(nullptr);
    EXPECT_THROW(ReadStreamInto(copy.get(), FromText(text)), rtl::EReadError);
    vd::TMTDataStructVd* structure = copy->DataStruct();
    // insert reports whether the pointer was new, so a field listed twice is found before Clear
    // gets to free it.
    std::set<const void*> seen;
    for (rtl::Integer f = 0; f < structure->Count(); ++f) {
      TMTDataFieldVd* listed = structure->DataFields(f);
      EXPECT_EQ(listed->DataStruct(), structure);
      EXPECT_TRUE(seen.insert(listed).second) << "listed twice: " << rtl::StringToUtf8(listed->Name());
    }
    // Clearing here, not in the destructor, lets the test see that no field was left owned by the
    // structure without being listed.
    structure->Clear();
    EXPECT_EQ(structure->ComponentCount(), 0);
  }
}

}  // namespace

namespace {

// The record stream's bytes as they stand in a file kept beside this test: a table with a
// column of every stored form (wide and narrow integers, floats, currency and both decimal
// kinds, dates and times, time stamps, all text kinds, memo and blob, a variant column holding
// several kinds) and records with values, Nulls and edge values. Whatever the table keeps
// its records in, these bytes must come out of it, and reading them must give them back.
// VD_WRITE_GOLDEN=1 writes the file afresh.
class MemTableStreamGoldenTest : public mt_test::MemTableTest {
 protected:
  // The path is built from the source file's own path as compiled in, so the test does not depend
  // on the directory it is started from, but it does need the source tree to be there.
  static std::filesystem::path GoldenPath() {
    return std::filesystem::path(__FILE__).parent_path() / "data" / "record_stream.golden";
  }

  // The golden file depends on every column, value and position here. A change to any of them, or
  // a new column, requires the file to be written again.
  void FillTable() {
    AddField(u"Id", db::ftAutoInc);
    AddField(u"Small", db::ftSmallint);
    AddField(u"Word", db::ftWord);
    AddField(u"Int", db::ftInteger);
    AddField(u"Big", db::ftLargeint);
    AddField(u"Float", db::ftFloat);
    AddField(u"Cost", db::ftCurrency);
    AddField(u"Bcd", db::ftBCD, 4);
    AddField(u"Price", db::ftFMTBcd, 2);
    AddField(u"Paid", db::ftBoolean);
    AddField(u"Born", db::ftDate);
    AddField(u"Clock", db::ftTime);
    AddField(u"When", db::ftDateTime);
    AddField(u"At", db::ftTimeStamp);
    AddField(u"Zoned", db::ftTimeStampOffset);
    AddField(u"Name", db::ftString, 12)->SetRequired(true);
    AddField(u"Wide", db::ftWideString, 30);
    AddField(u"Fixed", db::ftFixedChar, 4);
    AddField(u"Guid", db::ftGuid);
    AddField(u"Memo", db::ftMemo);
    AddField(u"Photo", db::ftBlob);
    AddField(u"Any", db::ftVariant);
    const rtl::Variant null = rtl::Variant::Null();
    Append({null,
            static_cast<short>(-7),
            65535,
            123456,
            rtl::Int64{1} << 40,
            1.5,
            rtl::Currency::FromDouble(3.25),
            rtl::Currency::FromDouble(-12.3456),
            rtl::VarFMTBcdCreate(rtl::Currency::FromDouble(12.5)),
            true,
            rtl::Variant::FromDate(45000),
            rtl::Variant::FromDate(0.75),
            rtl::Variant::FromDate(45000.5),
            rtl::VarSQLTimeStampCreate({2023, 1, 2, 3, 4, 5, 250}),
            rtl::VarSQLTimeStampOffsetCreate({2023, 1, 2, 3, 4, 5, 0, -3, -30}),
            "one",
            u"\u0436\u0443\u043a \u00e9",
            "ab",
            u"{01234567-89AB-CDEF-0123-456789ABCDEF}",
            "line 1\r\nline 2",
            rtl::VarArrayFromBytes({0, 1, 255}),
            u"text"});
    // Apart from Paid, the required Name and the variant column, the given values are all Null,
    // which fixes the bytes a Null has in nearly every kind of column.
    Append({null, null, null, null, null,  null, null, null, null, false, null,
            null, null, null, null, "two", null, null, null, null, null,  42});
    // Edge values: the largest smallint, the lowest integer, a negative zero, the smallest
    // negative currency step, a date before day zero and empty texts. The lowest integer is
    // written as a subtraction because 2147483648 does not fit an int literal.
    Append({null,
            static_cast<short>(32767),
            0,
            -2147483647 - 1,
            -(rtl::Int64{1} << 62),
            -0.0,
            rtl::Currency::FromDouble(-0.0001),
            rtl::Currency::FromDouble(0),
            rtl::VarFMTBcdCreate(rtl::Currency::FromDouble(-0.01)),
            null,
            rtl::Variant::FromDate(-1),
            null,
            rtl::Variant::FromDate(2.25),
            null,
            rtl::VarSQLTimeStampOffsetCreate({1, 1, 1, 0, 0, 0, 0, 14, 0}),
            "",
            u"",
            "",
            null,
            "",
            rtl::VarArrayFromBytes({}),
            2.5});
    // The variant column holds a date here, after a text, an integer and a float in the records
    // before, so four kinds in one column are covered.
    Append({null, null, null, 1,    null,   1e300, null, null, null, null, null,
            null, null, null, null, "four", null,  null, null, null, null, rtl::Variant::FromDate(45000)});
    // Both flags are needed: without the structure, the fresh table in the test below could not
    // take the records.
    Table->SetStoreStructInStream(true);
    Table->SetStoreRecordsInStream(true);
  }
};

TEST_F(MemTableStreamGoldenTest, TheRecordStreamKeepsItsBytes) {
  FillTable();
  const Bytes written = StreamOf(Table);
  // The variable just has to be present, so setting it to 0 writes the file as well.
  if (std::getenv("VD_WRITE_GOLDEN") != nullptr) {
    std::filesystem::create_directories(GoldenPath().parent_path());
    // Binary mode keeps line-end bytes unchanged on every platform. The stream is a temporary that
    // closes at the end of the statement, so the file is complete before it is opened again below.
    std::ofstream(GoldenPath(), std::ios::binary)
        .write(reinterpret_cast<const char*>(written.data()), static_cast<std::streamsize>(written.size()));
  }
  // Right after a rewrite the comparison sees the bytes just written, so it is a real check only
  // in a run without the variable.
  std::ifstream file(GoldenPath(), std::ios::binary);
  // A missing file stops the test here with its path, instead of showing up as a long difference
  // against empty data.
  ASSERT_TRUE(file) << GoldenPath();
  const Bytes golden{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
  EXPECT_EQ(written, golden);

  // Read into a fresh table and written again, the file comes back byte for byte.
  const auto copy = rtl::MakeOwned<vd::TMemTableDataVd>(nullptr);
  // The component's name is part of the stream, so the copy takes it over first and the bytes can
  // match in the end.
  copy->SetName(Table->Name());
  // Reads the file's bytes and not the ones just written, so the test also shows that a stream
  // stored earlier can still be read.
  ReadStreamInto(copy.get(), golden);
  EXPECT_EQ(copy->RecordsList()->Count(), 4);
  EXPECT_EQ(StreamOf(copy.get()), golden);
}

}  // namespace
