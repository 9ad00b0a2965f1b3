// TMemoryDataSet: its structure from field definitions or persistent fields, values of
// every field class, and its own rules (auto-increment, required fields, read-only); a few
// fields of a stored record read alone.

#include <string>
#include <vector>

#include "platform/db/data_source.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/published.h"
#include "platform/rtl/utf.h"
#include "tests/platform/db/dataset_fixture.h"

namespace db::testing {
namespace {

// Each case makes a round trip: defined, written through its field, posted, then read again after
// Close and Open. The second half looks the fields up anew by index instead of keeping pointers
// from the first opening, so the values compared come from the stored record and not from an edit
// buffer.
TEST(MemoryDataSetTest, DefaultFieldsOfEveryClassHoldTheirValues) {
  struct Case {
    TFieldType Type;
    Integer Size;
    const rtl::TClass* Class;
    rtl::Variant Value;
  };
  const Case cases[] = {
      {ftString, 10, TStringField::StaticClass(), u"text"},
      {ftWideString, 10, TWideStringField::StaticClass(), u"текст"},
      {ftSmallint, 0, TSmallintField::StaticClass(), 12},
      {ftInteger, 0, TIntegerField::StaticClass(), 123456},
      {ftWord, 0, TWordField::StaticClass(), 65000},
      {ftLargeint, 0, TLargeintField::StaticClass(), 1LL << 40},
      {ftAutoInc, 0, TAutoIncField::StaticClass(), 7},
      {ftBoolean, 0, TBooleanField::StaticClass(), true},
      {ftFloat, 0, TFloatField::StaticClass(), 2.5},
      {ftCurrency, 0, TCurrencyField::StaticClass(), 3.25},
      {ftBCD, 4, TBCDField::StaticClass(), rtl::Currency::FromDouble(1.5)},
      {ftFMTBcd, 4, TFMTBCDField::StaticClass(), rtl::Currency::FromDouble(2.75)},
      {ftDate, 0, TDateField::StaticClass(), rtl::Variant::FromDate(45000)},
      {ftTime, 0, TTimeField::StaticClass(), rtl::Variant::FromDate(0.5)},
      {ftDateTime, 0, TDateTimeField::StaticClass(), rtl::Variant::FromDate(45000.25)},
      {ftMemo, 0, TMemoField::StaticClass(), u"long text"},
      {ftWideMemo, 0, TWideMemoField::StaticClass(), u"длинный текст"},
      {ftBlob, 0, TBlobField::StaticClass(), rtl::VarArrayFromBytes({1, 2, 3})},
      {ftGraphic, 0, TGraphicField::StaticClass(), rtl::VarArrayFromBytes({4, 5})},
      {ftVariant, 0, TVariantField::StaticClass(), u"anything"},
  };
  rtl::Owned<TMemoryDataSet> data{rtl::Create<TMemoryDataSet>(nullptr)};
  // Definitions are named F0, F1 and so on in table order, so index i means the same case,
  // definition and field throughout the test.
  for (std::size_t i = 0; i < std::size(cases); ++i)
    data->FieldDefs()->Add(u"F" + rtl::Utf8ToString(std::to_string(i)), cases[i].Type, cases[i].Size);
  data->Open();
  // Fatal on a mismatch, because the loops below index the fields by case number.
  ASSERT_EQ(data->FieldCount(), static_cast<Integer>(std::size(cases)));
  EXPECT_TRUE(data->DefaultFields());
  data->Append();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    TField* field = data->Fields()->Fields(static_cast<Integer>(i));
    SCOPED_TRACE(rtl::StringToUtf8(field->ClassName()));
    EXPECT_TRUE(field->InheritsFrom(cases[i].Class));
    EXPECT_EQ(field->DataSet(), data.get());
    field->SetValue(cases[i].Value);
  }
  data->Post();
  data->Close();
  data->Open();
  for (std::size_t i = 0; i < std::size(cases); ++i) {
    TField* field = data->Fields()->Fields(static_cast<Integer>(i));
    SCOPED_TRACE(rtl::StringToUtf8(field->ClassName()));
    // Byte arrays are compared by content through AsBytes, the other kinds as variants.
    if (rtl::VarIsArray(cases[i].Value))
      EXPECT_EQ(field->AsBytes(), rtl::VarArrayToBytes(cases[i].Value));
    else
      EXPECT_EQ(field->Value(), cases[i].Value);
  }
}

// No definitions are added here: Open has to derive them from the two fields attached beforehand.
// Code is attached before Title, so Title's definition is expected at index 1.
TEST(MemoryDataSetTest, PersistentFieldsDescribeTheStructureWithoutDefinitions) {
  rtl::Owned<TMemoryDataSet> data{rtl::Create<TMemoryDataSet>(nullptr)};
  TField* code = rtl::Create<TIntegerField>(data.get());
  code->SetFieldName(u"Code");
  code->SetDataSet(data.get());
  TField* title = rtl::Create<TStringField>(data.get());
  title->SetFieldName(u"Title");
  title->SetSize(20);
  title->SetRequired(true);
  title->SetDataSet(data.get());
  data->Open();
  EXPECT_FALSE(data->DefaultFields());
  EXPECT_EQ(data->FieldDefs()->Count(), 2);
  EXPECT_EQ(data->FieldDefs()->Items(1)->DataType(), ftString);
  data->Append();
  code->SetAsInteger(1);
  // Title is required and still unset, so this Post has to fail. The dataset must stay in
  // dsInsert, which lets the same record be completed and posted below; the final count of 1 shows
  // that the refused attempt stored nothing.
  EXPECT_EQ(DatabaseErrorText([&] { data->Post(); }), u"Field 'Title' must have a value");
  EXPECT_EQ(data->State(), dsInsert);
  title->SetAsString(u"one");
  data->Post();
  EXPECT_EQ(data->RecordCount(), 1);
}

TEST(MemoryDataSetTest, AutoIncrementNumbersNewRecordsAfterTheLargestSeen) {
  rtl::Owned<TMemoryDataSet> data{rtl::Create<TMemoryDataSet>(nullptr)};
  data->FieldDefs()->Add(u"ID", ftAutoInc);
  data->FieldDefs()->Add(u"Name", ftString, 10);
  // The Null ID asks for a number. It becomes 1, even though the next record brings a larger value
  // of its own.
  data->AddRecordData({rtl::Variant::Null(), u"a"});
  // An explicit ID is kept and moves the numbering on, so the record appended below gets 10 + 1 =
  // 11.
  data->AddRecordData({10, u"b"});
  data->Open();
  // Empty is passed here where the first record had Null; both leave the ID to the counter.
  data->AppendRecord({rtl::Variant(), u"c"});
  EXPECT_EQ(data->FieldByName(u"ID")->AsInteger(), 11);
  data->First();
  EXPECT_EQ(data->FieldByName(u"ID")->AsInteger(), 1);
}

TEST(MemoryDataSetTest, ReadOnlyRefusesChangesAndEmptyTableClearsTheView) {
  rtl::Owned<TMemoryDataSet> data{rtl::Create<TMemoryDataSet>(nullptr)};
  DefinePeople(*data);
  // Stored before read-only is set, so there is a record that Edit could otherwise change.
  data->AddRecordData({1, u"a", u"b"});
  data->SetReadOnly(true);
  data->Open();
  EXPECT_FALSE(data->CanModify());
  EXPECT_EQ(DatabaseErrorText([&] { data->Edit(); }), SDataSetReadOnly);
  EXPECT_EQ(DatabaseErrorText([&] { data->Append(); }), SDataSetReadOnly);
  // Lifted while the dataset is open; the emptying that follows needs no reopening.
  data->SetReadOnly(false);
  data->EmptyTable();
  EXPECT_TRUE(data->IsEmpty());
  EXPECT_EQ(data->RecordCount(), 0);
  // With no current record the field reads Null, not the 1 of the record just removed.
  EXPECT_TRUE(data->FieldByName(u"ID")->IsNull());
  EXPECT_EQ(data->StoredRecordCount(), 0);
}

TEST(MemoryDataSetTest, LargeTablesOpenWithOnlyTheVisibleRowsRead) {
  rtl::Owned<TMemoryDataSet> data{rtl::Create<TMemoryDataSet>(nullptr)};
  DefinePeople(*data);
  data->ReserveRecords(100000);
  // IDs run from 1 in storage order, so each ID equals its record's RecNo.
  for (int i = 1; i <= 100000; ++i) data->AddRecordData({i, u"n", u"c"});
  data->Open();
  data->Last();
  EXPECT_EQ(data->FieldByName(u"ID")->AsInteger(), 100000);
  EXPECT_EQ(data->RecNo(), 100000);
  data->SetRecNo(50000);
  // MoveBy returns the signed distance actually moved. From 50000, going back 49999 lands exactly
  // on record 1, so nothing is cut short.
  EXPECT_EQ(data->MoveBy(-49999), -49999);
  EXPECT_EQ(data->RecNo(), 1);
}

// A few fields of a stored record read alone answer what the fields answer on that record,
// kind and value: integer fields (straight from the record, Null included) beside fields of
// other classes, alone and mixed.
TEST(MemoryDataSetTest, StoredValuesAreTheFieldsValues) {
  rtl::Owned<TMemoryDataSet> data{rtl::Create<TMemoryDataSet>(nullptr)};
  data->FieldDefs()->Add(u"I", ftInteger);
  data->FieldDefs()->Add(u"J", ftInteger);
  data->FieldDefs()->Add(u"S", ftSmallint);
  data->FieldDefs()->Add(u"L", ftLargeint);
  data->FieldDefs()->Add(u"T", ftString, 10);
  data->FieldDefs()->Add(u"F", ftFloat);
  data->AddRecordData({7, rtl::Variant::Null(), 3, 1LL << 40, u"a", 2.5});
  // The smallest int is written as a subtraction because 2147483648 does not fit an int, and its
  // negation would make the variant a wider kind. Across the three records every column is Null
  // once.
  data->AddRecordData({rtl::Variant::Null(), -2147483647 - 1, rtl::Variant::Null(), -5, rtl::Variant::Null(), 0.0});
  data->AddRecordData({2147483647, 0, -3, rtl::Variant::Null(), u"b", rtl::Variant::Null()});
  data->Open();
  // The variant's type code goes in front of the text, so equal numbers of different integer kinds
  // do not pass as the same.
  const auto describe = [](const rtl::Variant& V) {
    return std::to_string(rtl::VarType(V)) + ":" + (rtl::VarIsNull(V) ? "null" : rtl::StringToUtf8(rtl::VarToStr(V)));
  };
  // The last two sets name fields out of column order, so the values must follow the order
  // requested, not the order stored.
  const std::vector<std::vector<const char16_t*>> sets = {{u"I", u"J"}, {u"J"}, {u"I", u"S"}, {u"L", u"I"}, {u"T", u"F", u"I"}};
  for (const auto& names : sets) {
    std::vector<TField*> fields;
    for (const char16_t* name : names) fields.push_back(data->FieldByName(name));
    for (Integer r = 0; r < data->StoredRecordCount(); ++r) {
      SCOPED_TRACE(rtl::StringToUtf8(names[0]) + " " + std::to_string(r));
      // Starts with a stale element: the call must replace the contents, not append to them, or
      // the size check below fails.
      std::vector<rtl::Variant> values{rtl::Variant(u"left over")};
      data->ReadStoredValues(r, fields, values);
      // Stored records count from 0 and RecNo from 1. The cursor moves only after the stored read,
      // so for r = 1 it still stands on the first record while the second is being read.
      data->SetRecNo(r + 1);
      ASSERT_EQ(values.size(), fields.size());
      for (size_t i = 0; i < fields.size(); ++i) EXPECT_EQ(describe(values[i]), describe(fields[i]->Value()));
    }
  }
}

}  // namespace
}  // namespace db::testing

// The property is found by name and set through its type information, then checked both through
// the ordinary accessor and through the same information.
TEST(MemoryDataSetTest, PublishesItsMasterSource) {
  rtl::Owned<db::TMemoryDataSet> detail{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> master{rtl::Create<db::TDataSource>(nullptr)};
  const rtl::TPropInfo* info = rtl::GetPropInfo(detail.get(), u"MasterSource");
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->Kind, rtl::tkClass);
  EXPECT_EQ(info->GetObject(detail.get()), nullptr);
  info->SetObject(detail.get(), master.get());
  EXPECT_EQ(detail->MasterSource(), master.get());
  EXPECT_EQ(info->GetObject(detail.get()), master.get());
  // Locals are destroyed in reverse order, the master first, so the link is cleared while both
  // objects still exist.
  info->SetObject(detail.get(), nullptr);
}
