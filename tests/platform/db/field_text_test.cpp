// Edit and display texts: formats, the text handlers, empty and bad texts, boolean
// display values and the characters each class accepts.

#include <gtest/gtest.h>

#include "tests/platform/db/field_test_support.h"

namespace db {
namespace {

using test::FieldTest;

// Covers the fallback between the two formats, then the currency flag. The separators and the
// dollar sign are the library's defaults, which the fixture sets before each test.
TEST_F(FieldTest, NumbersShowInDisplayFormatAndEditInEditFormatOrElseDisplayFormat) {
  auto* count = AddField<TIntegerField>(u"Count", ftInteger);
  auto* price = AddField<TFloatField>(u"Price", ftFloat);
  auto* amount = AddField<TBCDField>(u"Amount", ftBCD, 2);
  auto* money = AddField<TCurrencyField>(u"Money", ftCurrency);
  // The fields are joined to the closed table first. Opening then uses them as they are, and the
  // appended record makes them writable.
  OpenAndAppend();
  count->SetAsInteger(1234);
  price->SetAsFloat(1234.5);
  amount->SetAsString(u"1234.5");
  money->SetAsFloat(-2.5);

  EXPECT_EQ(count->DisplayText(), u"1234");
  count->SetDisplayFormat(u"#,##0");
  EXPECT_EQ(count->DisplayText(), u"1,234");
  // With no edit format yet, the edit text borrows the display format and shows the thousands
  // separator as well. Once an edit format is set, the two texts part.
  EXPECT_EQ(count->Text(), u"1,234");
  count->SetEditFormat(u"0");
  EXPECT_EQ(count->Text(), u"1234");
  EXPECT_EQ(count->DisplayText(), u"1,234");

  EXPECT_EQ(price->DisplayText(), u"1234.5");
  price->SetDisplayFormat(u"#,##0.00");
  EXPECT_EQ(price->DisplayText(), u"1,234.50");
  price->SetCurrency(true);
  // The display format is emptied so that the currency flag shapes the text: 1234.5 displays as
  // $1,234.50 but edits as 1234.50, without sign or grouping.
  price->SetDisplayFormat(u"");
  EXPECT_EQ(price->DisplayText(), u"$1,234.50");
  EXPECT_EQ(price->Text(), u"1234.50");

  EXPECT_EQ(amount->DisplayText(), u"1234.5");
  // The format decides the digits shown, not the field's size of 2: 1234.5 gets three decimals.
  amount->SetDisplayFormat(u"0.000");
  EXPECT_EQ(amount->DisplayText(), u"1234.500");

  // TCurrencyField shows money without the flag being set here. A negative amount stands in
  // parentheses when displayed and takes a minus sign when edited.
  EXPECT_EQ(money->DisplayText(), u"($2.50)");
  EXPECT_EQ(money->Text(), u"-2.50");
}

TEST_F(FieldTest, DatesShowInTheirDisplayFormatAndEditInTheDefaultForm) {
  auto* stamp = AddField<TDateTimeField>(u"Stamp", ftDateTime);
  auto* day = AddField<TDateField>(u"Day", ftDate);
  auto* time = AddField<TTimeField>(u"Time", ftTime);
  OpenAndAppend();
  // A date-time counts days, with the time of day as the fraction: 45293 is 2 January 2024 and .25
  // is a quarter of a day, 06:00.
  stamp->SetAsDateTime(45293.25);
  day->SetAsDateTime(45293);
  time->SetAsDateTime(0.5);
  EXPECT_EQ(stamp->DisplayText(), u"01/02/2024 06:00:00");
  EXPECT_EQ(day->DisplayText(), u"01/02/2024");
  EXPECT_EQ(time->DisplayText(), u"12:00:00");
  stamp->SetDisplayFormat(u"yyyy-mm-dd hh:nn");
  EXPECT_EQ(stamp->DisplayText(), u"2024-01-02 06:00");
  // Unlike numbers, dates do not borrow the display format for editing. The edit text stays in the
  // default form, which is also the form SetText reads back.
  EXPECT_EQ(stamp->Text(), u"01/02/2024 06:00:00");
  stamp->SetText(u"01/03/2024 07:30");
  // 3 January is day 45294, and 07:30 is 7.5 of 24 hours. The seconds may be left out of the typed
  // text.
  EXPECT_DOUBLE_EQ(stamp->AsDateTime(), 45294 + 7.5 / 24);
}

// A date class of the program's own that makes its own default text.
class TWeekField : public TDateField {
  RTL_CLASS(TWeekField, TDateField)
 public:
  using TDateField::TDateField;

 protected:
  // Prefixes the inherited text rather than building one, so a change of the format settings still
  // reaches the date part.
  String DefaultText(TDateTime Value) const override { return u"week of " + TDateField::DefaultText(Value); }
};

TEST_F(FieldTest, DefaultDateTextsFollowTheSettingsAndADerivedClassKeepsItsOwn) {
  auto* stamp = AddField<TSQLTimeStampField>(u"Stamp", ftTimeStamp);
  auto* day = AddField<TDateField>(u"Day", ftDate);
  auto* time = AddField<TTimeField>(u"Time", ftTime);
  auto* week = AddField<TWeekField>(u"Week", ftDate);
  OpenAndAppend();
  stamp->SetAsDateTime(45293.25);
  day->SetAsDateTime(45293);
  time->SetAsDateTime(0.75);
  week->SetAsDateTime(45293);
  EXPECT_EQ(stamp->DisplayText(), u"01/02/2024 06:00:00");
  EXPECT_EQ(week->DisplayText(), u"week of 01/02/2024");
  // The settings change after the fields have been opened and shown once, so the next texts prove
  // that the format is looked up on each call and not kept from the first.
  rtl::FormatSettings().ShortDateFormat = u"yyyy-mm-dd";
  rtl::FormatSettings().LongTimeFormat = u"hh.nn";
  // A timestamp joins the short date format and the long time format with a space, so both changes
  // show in it.
  EXPECT_EQ(stamp->DisplayText(), u"2024-01-02 06.00");
  EXPECT_EQ(day->DisplayText(), u"2024-01-02");
  EXPECT_EQ(time->DisplayText(), u"18.00");
  EXPECT_EQ(week->DisplayText(), u"week of 2024-01-02");
  // With no display format set, the edit text goes through the overridden DefaultText just as the
  // display text does.
  EXPECT_EQ(week->Text(), u"week of 2024-01-02");
}

TEST_F(FieldTest, OnGetTextChangesTheTextsOnlyAndKnowsWhichTextIsAsked) {
  TField* field = OpenField(ftInteger);
  field->SetAsInteger(7);
  EXPECT_FALSE(field->OnGetText());
  // The handler captures this by reference, so it has to live as long as the handler may be
  // called.
  std::vector<bool> asked;
  field->SetOnGetText([&](TField* Sender, String& Text, bool DisplayText) {
    asked.push_back(DisplayText);
    Text = (DisplayText ? u"shown " : u"edited ") + Sender->AsString();
  });
  EXPECT_TRUE(field->OnGetText());
  EXPECT_EQ(field->DisplayText(), u"shown 7");
  EXPECT_EQ(field->Text(), u"edited 7");
  // One call for each text, with the flag telling them apart. The AsString call inside the handler
  // adds no entry, because reading the value does not go through the handler.
  EXPECT_EQ(asked, (std::vector<bool>{true, false}));
  EXPECT_EQ(field->AsString(), u"7");
  EXPECT_EQ(field->AsVariant(), Variant(7));
}

TEST_F(FieldTest, OnSetTextTakesTheTextInsteadOfTheConversion) {
  TField* field = OpenField(ftInteger);
  field->SetOnSetText(
      [](TField* Sender, const String& Text) { Sender->SetAsInteger(static_cast<Integer>(Text.size())); });
  field->SetText(u"not a number");
  // The handler stores the length of the text, and 'not a number' has 12 characters. The usual
  // conversion would have refused it.
  EXPECT_EQ(field->AsInteger(), 12);
  // Removing the handler brings the conversion back, so '3' is read as a number again.
  field->SetOnSetText(nullptr);
  field->SetText(u"3");
  EXPECT_EQ(field->AsInteger(), 3);
}

// Each case goes through a good text, the empty text, the good text again and then a bad one. The
// second good text gives the field a value that the refused text could destroy.
TEST_F(FieldTest, EmptyTextClearsNumbersAndDatesBadTextRaisesTheConversionError) {
  OpenEditing({{u"I", ftInteger}, {u"F", ftFloat}, {u"C", ftBCD, 2}, {u"D", ftDateTime}, {u"S", ftString, 5}});
  const struct {
    const char16_t* Field;
    const char16_t* Good;
    const char16_t* Bad;
    const char16_t* Message;
  } cases[] = {
      {u"I", u"5", u"5x", u"'5x' is not a valid integer value"},
      {u"F", u"1.5", u"1.5.1", u"'1.5.1' is not a valid floating point value"},
      {u"C", u"1.5", u"one", u"'one' is not a valid floating point value"},
      {u"D", u"01/02/2024", u"02/30/2024", nullptr},
  };
  for (const auto& c : cases) {
    TField* field = FTable->FieldByName(c.Field);
    field->SetText(c.Good);
    EXPECT_FALSE(field->IsNull());
    field->SetText(u"");
    EXPECT_TRUE(field->IsNull()) << rtl::StringToUtf8(c.Field);
    field->SetText(c.Good);
    try {
      field->SetText(c.Bad);
      ADD_FAILURE() << "no error for " << rtl::StringToUtf8(c.Bad);
    } catch (const rtl::EConvertError& e) {
      if (c.Message != nullptr) {
        EXPECT_EQ(e.Message(), c.Message);
      }
    }
    EXPECT_FALSE(field->IsNull()) << "a refused text keeps the value";
  }
  TField* text = FTable->FieldByName(u"S");
  // For a string field the empty text is a value, not a missing one, so the field ends up not
  // null.
  text->SetText(u"");
  EXPECT_FALSE(text->IsNull());
  EXPECT_EQ(text->AsString(), u"");
}

TEST_F(FieldTest, BooleanDisplayValuesSplitOnSemicolonAndMatchByPrefix) {
  auto* flag = AddField<TBooleanField>(u"Flag", ftBoolean);
  OpenAndAppend();
  const struct {
    const char16_t* DisplayValues;
    const char16_t* TrueText;
    const char16_t* FalseText;
  } splits[] = {{u"", u"True", u"False"}, {u"Yes;No", u"Yes", u"No"}, {u"Yes", u"Yes", u""}, {u";Off", u"", u"Off"}};
  // Without a semicolon the whole text stands for True and False shows nothing. With nothing
  // before the semicolon it is the other way round.
  for (const auto& s : splits) {
    flag->SetDisplayValues(s.DisplayValues);
    flag->SetAsBoolean(true);
    EXPECT_EQ(flag->DisplayText(), s.TrueText);
    flag->SetAsBoolean(false);
    EXPECT_EQ(flag->DisplayText(), s.FalseText);
  }
  flag->SetDisplayValues(u"Да;Нет");
  // Typed text matches when it is the beginning of a display value, whatever its case: 'д' is
  // enough for 'Да', and 'НЕТ' equals 'Нет'. This holds for Cyrillic letters as well.
  flag->SetText(u"д");
  EXPECT_TRUE(flag->AsBoolean());
  flag->SetText(u"НЕТ");
  EXPECT_FALSE(flag->AsBoolean());
  flag->SetText(u"");
  EXPECT_TRUE(flag->IsNull());
  EXPECT_EQ(test::DatabaseErrorOf([&] { flag->SetText(u"Maybe"); }),
            u"'Maybe' is not a valid boolean value for field 'Flag'");
  // The match runs one way. 'Да' begins 'Данет', but 'Данет' begins neither display value, so it
  // is refused.
  EXPECT_EQ(test::DatabaseErrorOf([&] { flag->SetText(u"Данет"); }),
            u"'Данет' is not a valid boolean value for field 'Flag'");
}

TEST_F(FieldTest, IsValidCharFollowsTheClass) {
  auto* text = AddField<TStringField>(u"Text", ftString, 10);
  auto* count = AddField<TIntegerField>(u"Count", ftInteger);
  auto* price = AddField<TFloatField>(u"Price", ftFloat);
  auto* amount = AddField<TBCDField>(u"Amount", ftBCD, 2);
  auto* day = AddField<TDateField>(u"Day", ftDate);
  // Same order as the columns of Valid below; the index i links the two.
  const TField* fields[] = {text, count, price, amount, day};
  const struct {
    Char C;
    bool Valid[5];  // text, integer, float, bcd, date
  } cases[] = {
      {u'0', {true, true, true, true, true}},     {u'9', {true, true, true, true, true}},
      {u'+', {true, true, true, true, true}},     {u'-', {true, true, true, true, true}},
      {u'.', {true, false, true, true, true}},    {u'E', {true, false, true, false, true}},
      {u'e', {true, false, true, false, true}},   {u',', {true, false, false, false, true}},
      {u'a', {true, false, false, false, true}},  {u' ', {true, false, false, false, true}},
      {u'\0', {true, false, false, false, true}}, {u'Ж', {true, false, false, false, true}},
  };
  // Integers take digits and signs, BCD adds the decimal separator, and floats add the exponent
  // letter too. Text and date fields accept every character listed, even the null character.
  for (const auto& c : cases)
    for (int i = 0; i < 5; ++i) EXPECT_EQ(fields[i]->IsValidChar(c.C), c.Valid[i]) << i << " " << int(c.C);
  // The decimal separator is the one in force when asked.
  rtl::FormatSettings().DecimalSeparator = u',';
  // After the switch the comma is accepted and the point refused, though neither field was touched
  // in between.
  EXPECT_TRUE(price->IsValidChar(u','));
  EXPECT_FALSE(price->IsValidChar(u'.'));
  EXPECT_TRUE(amount->IsValidChar(u','));
}

TEST_F(FieldTest, BlobsShowTheirClassMarker) {
  OpenEditing({{u"B", ftBlob}, {u"M", ftMemo}, {u"G", ftGraphic}, {u"Y", ftBytes, 2}});
  // Asked before anything is written: an empty memo shows its marker in mixed case, and a filled
  // one shows it in capitals.
  EXPECT_EQ(FTable->FieldByName(u"M")->DisplayText(), u"(Memo)");
  FTable->FieldByName(u"M")->SetAsString(u"text");
  FTable->FieldByName(u"B")->SetAsString(u"data");
  FTable->FieldByName(u"G")->SetAsBytes({1});
  FTable->FieldByName(u"Y")->SetAsBytes({1});
  EXPECT_EQ(FTable->FieldByName(u"M")->DisplayText(), u"(MEMO)");
  EXPECT_EQ(FTable->FieldByName(u"B")->DisplayText(), u"(BLOB)");
  EXPECT_EQ(FTable->FieldByName(u"G")->DisplayText(), u"(GRAPHIC)");
  EXPECT_EQ(FTable->FieldByName(u"Y")->DisplayText(), u"(BYTES)");
  // The marker is display only, and the contents are still read through AsString.
  EXPECT_EQ(FTable->FieldByName(u"M")->AsString(), u"text");
}

}  // namespace
}  // namespace db
