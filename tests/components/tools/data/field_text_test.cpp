/*
 * Checks how a value becomes the text shown for a field, and how field types and lists of fields
 * are classified. The display cases run through one table: an explicit format comes first, then
 * the field's display format, then the text its type gives by itself. They depend on shared format
 * settings, which the fixture fixes before the table runs. The remaining tests need no settings;
 * they pass types to two predicates, and the same fields as a list object and as an array to two
 * functions that must agree on whether they can be modified.
 */
#include "components/tools/data/field_text.h"

#include <gtest/gtest.h>

#include "platform/db/field_defs.h"
#include "platform/db/memory_dataset.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/format_settings.h"

namespace {

using rtl::String;
using rtl::Variant;

class FieldDisplayText : public ::testing::Test {
 protected:
  FieldDisplayText() {
    rtl::TFormatSettings& fs = rtl::FormatSettings();
    // Starting from a default structure keeps earlier settings out of the results. The separator
    // in '1,234' and the sign in '$1.50' come from these defaults; just the two formats below are
    // chosen here.
    fs = rtl::TFormatSettings{};
    fs.ShortDateFormat = u"dd/mm/yyyy";
    fs.LongTimeFormat = u"hh:nn:ss";
  }
  // As a member it is constructed before the constructor body replaces the settings, and it lives
  // until the test object goes.
  rtl::TFormatSettingsSaver FSaved;
};

TEST_F(FieldDisplayText, EachTypeByFormatThenDisplayFormatThenItsOwnText) {
  // The fields belong to no dataset. The value to show is passed in separately, so they contribute
  // their type, currency flag and display format.
  auto integer = rtl::MakeOwned<db::TIntegerField>(nullptr);
  auto smallint = rtl::MakeOwned<db::TSmallintField>(nullptr);
  auto floating = rtl::MakeOwned<db::TFloatField>(nullptr);
  auto money = rtl::MakeOwned<db::TFloatField>(nullptr);
  money->SetCurrency(true);
  auto bcd = rtl::MakeOwned<db::TBCDField>(nullptr);
  auto bcdMoney = rtl::MakeOwned<db::TBCDField>(nullptr);
  bcdMoney->SetCurrency(true);
  auto date = rtl::MakeOwned<db::TDateField>(nullptr);
  auto time = rtl::MakeOwned<db::TTimeField>(nullptr);
  auto dateTime = rtl::MakeOwned<db::TDateTimeField>(nullptr);
  auto text = rtl::MakeOwned<db::TStringField>(nullptr);
  // The moment has both a day and a time, so a date field must drop 13:05:09 and a time field must
  // drop the day.
  const rtl::TDateTime moment = rtl::EncodeDate(2023, 7, 19) + rtl::EncodeTime(13, 5, 9, 0);
  const Variant when = Variant::FromDate(moment);
  const Variant cur = Variant(rtl::Currency::FromDouble(12.5));

  // Format is the call's argument and DisplayFormat is stored in the field. The first row gives
  // both, and '#,##0' wins over '000': 1234 becomes '1,234'. In the second the format is empty, so
  // '000' turns 42 into '042'. A Null gives empty text even with the format '0'.
  struct {
    const char* Name;
    db::TField* Field;
    Variant Value;
    const char16_t* Format;
    const char16_t* DisplayFormat;
    const char16_t* Expected;
  } const cases[] = {
      {"integer with format", integer.get(), Variant(1234), u"#,##0", u"000", u"1,234"},
      {"integer by display format", integer.get(), Variant(42), u"", u"000", u"042"},
      {"integer plain", smallint.get(), Variant(42), u"", nullptr, u"42"},
      {"float with format", floating.get(), Variant(1.5), u"0.00", u"0.0", u"1.50"},
      {"float by display format", floating.get(), Variant(1.25), u"", u"0.0", u"1.3"},
      {"float plain", floating.get(), Variant(1.5), u"", nullptr, u"1.5"},
      {"float as money", money.get(), Variant(1.5), u"", nullptr, u"$1.50"},
      {"bcd with format", bcd.get(), cur, u"0.000", u"0.0", u"12.500"},
      {"bcd by display format", bcd.get(), cur, u"", u"0.0", u"12.5"},
      {"bcd plain", bcd.get(), cur, u"", nullptr, u"12.5"},
      {"bcd as money", bcdMoney.get(), cur, u"", nullptr, u"$12.50"},
      {"date with format", date.get(), when, u"yyyy", nullptr, u"2023"},
      {"date", date.get(), when, u"", nullptr, u"19/07/2023"},
      {"time", time.get(), when, u"", nullptr, u"13:05:09"},
      {"date-time", dateTime.get(), when, u"", nullptr, u"19/07/2023 13:05:09"},
      {"text", text.get(), Variant(u"abc"), u"", nullptr, u"abc"},
      {"null", integer.get(), Variant::Null(), u"0", nullptr, u""},
      {"unassigned", text.get(), Variant(), u"", nullptr, u""},
  };
  for (const auto& c : cases) {
    // Rows share field objects, so the display format is set anew for each row, a null pointer
    // clearing what the row before left. Date, time and text fields fail the cast and are left
    // alone.
    if (auto* numeric = dynamic_cast<db::TNumericField*>(c.Field))
      numeric->SetDisplayFormat(c.DisplayFormat != nullptr ? c.DisplayFormat : u"");
    EXPECT_EQ(vd::FieldValueToDisplayTextVd(c.Value, c.Field, c.Format), c.Expected) << c.Name;
  }
}

TEST(FieldTypes, NumericAndStringPredicates) {
  for (db::TFieldType t : {db::ftSmallint, db::ftInteger, db::ftWord, db::ftFloat, db::ftCurrency, db::ftBCD,
                           db::ftFMTBcd, db::ftLongWord, db::ftShortint, db::ftByte, db::ftExtended, db::ftSingle})
    EXPECT_TRUE(vd::IsNumericFieldTypeVd(t)) << t;
  // Large integers and auto-increment fields hold numbers but do not count as numeric here.
  for (db::TFieldType t : {db::ftLargeint, db::ftAutoInc, db::ftString, db::ftDate, db::ftBoolean})
    EXPECT_FALSE(vd::IsNumericFieldTypeVd(t)) << t;
  // Variant and GUID fields count as strings. Of the two Oracle large objects, the character one
  // does and the binary one, below, does not.
  for (db::TFieldType t : {db::ftString, db::ftMemo, db::ftFmtMemo, db::ftFixedChar, db::ftWideString, db::ftOraClob,
                           db::ftVariant, db::ftGuid, db::ftFixedWideChar, db::ftWideMemo})
    EXPECT_TRUE(vd::IsStringFieldTypeVd(t)) << t;
  for (db::TFieldType t : {db::ftBlob, db::ftInteger, db::ftOraBlob, db::ftDateTime})
    EXPECT_FALSE(vd::IsStringFieldTypeVd(t)) << t;
}

TEST(FieldTypes, ModifiableListsNeedEveryFieldModifiable) {
  auto dataSet = rtl::MakeOwned<db::TMemoryDataSet>(nullptr);
  dataSet->FieldDefs()->Add(u"A", db::ftInteger);
  dataSet->FieldDefs()->Add(u"B", db::ftInteger);
  dataSet->Open();
  db::TField* a = dataSet->FieldByName(u"A");
  db::TField* b = dataSet->FieldByName(u"B");
  vd::TFieldListVd list;
  // An empty list can be modified: the answer is no only when some field refuses.
  EXPECT_TRUE(vd::FieldListCanModifyVd(&list));
  EXPECT_TRUE(vd::FieldsArrCanModifyVd({}));
  list.Add(a);
  list.Add(b);
  EXPECT_TRUE(vd::FieldListCanModifyVd(&list));
  EXPECT_TRUE(vd::FieldsArrCanModifyVd({a, b}));
  // One read-only field is enough to refuse the whole list, while the array holding just the other
  // field still passes.
  b->SetReadOnly(true);
  EXPECT_FALSE(vd::FieldListCanModifyVd(&list));
  EXPECT_FALSE(vd::FieldsArrCanModifyVd({a, b}));
  EXPECT_TRUE(vd::FieldsArrCanModifyVd({a}));
}

}  // namespace
