// Field values: the typed accessors of each class, their conversions and their errors,
// Null and Clear, and the writes a field makes through its dataset.

#include <gtest/gtest.h>

#include "tests/platform/db/field_test_support.h"

namespace db {
namespace {

using test::FieldTest;

// The outcome of a write and read in the conversion table. kNone means that nothing was thrown,
// and the other three each stand for one exception class that ErrorOf catches.
enum TErrorKind { kNone, kConvert, kTypeCast, kDatabase };

// Turns the exception an action throws into a value, so that a table row can hold the error it
// expects. An exception of some other type is not caught here: it leaves the function and fails
// the running test instead of being taken for kNone.
TErrorKind ErrorOf(const std::function<void()>& Action) {
  try {
    Action();
  } catch (const EDatabaseError&) {
    return kDatabase;
  } catch (const rtl::EConvertError&) {
    return kConvert;
  } catch (const rtl::EVariantTypeCastError&) {
    return kTypeCast;
  }
  return kNone;
}

// Picks the typed accessor by its name in the table and wraps the answer in a Variant, so that
// results of different types can be compared in one place. DateTime goes through FromDate because
// a TDateTime is a plain number: wrapped directly, it would lose its date kind.
Variant Read(const TField* F, const std::string& Accessor) {
  if (Accessor == "String") return Variant(F->AsString());
  if (Accessor == "Integer") return Variant(F->AsInteger());
  if (Accessor == "LargeInt") return Variant(static_cast<long long>(F->AsLargeInt()));
  if (Accessor == "Float") return Variant(F->AsFloat());
  if (Accessor == "Currency") return Variant(F->AsCurrency());
  if (Accessor == "Boolean") return Variant(F->AsBoolean());
  if (Accessor == "DateTime") return Variant::FromDate(F->AsDateTime());
  if (Accessor == "Variant") return F->AsVariant();
  // A misspelt name in a table row is reported as a failure of its own. ADD_FAILURE does not stop
  // the function, so a value still has to be returned.
  ADD_FAILURE() << "unknown accessor " << Accessor;
  return Variant();
}

// 2024-01-02 is day 45293.
constexpr TDateTime kJan2 = 45293;

// One row of the table: a field of Type is given Input and read through Accessor. Rows that
// succeed leave Error out and get kNone. In rows that name an error, Expected is just a
// placeholder and is not compared.
struct TConversionCase {
  TFieldType Type;
  Variant Input;
  std::string Accessor;
  Variant Expected;
  TErrorKind Error = kNone;
};

class FieldConversionTest : public FieldTest, public ::testing::WithParamInterface<TConversionCase> {};

TEST_P(FieldConversionTest, ValueReadsBackThroughTheAccessor) {
  const TConversionCase& c = GetParam();
  // The text types get a size of 20, longer than the longest text in the table ("01/02/2024", 10
  // characters), so cutting to size cannot disturb a conversion. The other types take 0.
  TField* field = OpenField(c.Type, c.Type == ftString || c.Type == ftWideString ? 20 : 0);
  Variant result;
  // The write and the read share one guard, since a conversion may be refused at either step. A
  // row therefore states which error comes out, not which of the two calls raised it.
  const TErrorKind error = ErrorOf([&] {
    field->SetValue(c.Input);
    result = Read(field, c.Accessor);
  });
  // This has to be a fatal check: after an unexpected error, result may still hold its initial
  // empty value and comparing it would only add noise.
  ASSERT_EQ(error, c.Error) << ::testing::PrintToString(c.Input) << " as " << c.Accessor;
  if (c.Error == kNone) {
    // Null is ruled out separately, so that a field which lost its value cannot pass on the
    // strength of the comparison alone.
    EXPECT_TRUE(result == c.Expected && !rtl::VarIsNull(result))
        << ::testing::PrintToString(c.Input) << " as " << c.Accessor << " gave " << ::testing::PrintToString(result);
  }
}

// Dates in text are month first: "01/02/2024" is 2 January, day 45293. A day's fraction is its
// time, so 45293.75 reads as 45293 from a date field and as 0.75, or 18:00:00, from a time field.
// Currency counts ten-thousandths: 1.25 is raw 12500. The range rows lie outside their types:
// 40000 is above 32767, 3000000000 above 2147483647 and -1 below 0. The rows turning 2.5 into 2
// fit both truncation and rounding half to even, so they do not settle which one applies.
INSTANTIATE_TEST_SUITE_P(
    Table, FieldConversionTest,
    ::testing::Values(
        // Text reads as the number, flag or date it spells; anything else is a conversion error.
        TConversionCase{ftString, Variant(u"42"), "Integer", Variant(42)},
        TConversionCase{ftString, Variant(u"2.5"), "Float", Variant(2.5)},
        TConversionCase{ftString, Variant(u"abc"), "Integer", Variant(), kConvert},
        TConversionCase{ftString, Variant(u"1,5"), "Float", Variant(), kConvert},
        TConversionCase{ftString, Variant(u"yes"), "Boolean", Variant(true)},
        TConversionCase{ftString, Variant(u"No"), "Boolean", Variant(false)},
        TConversionCase{ftString, Variant(u"01/02/2024"), "DateTime", Variant::FromDate(kJan2)},
        TConversionCase{ftString, Variant(17), "String", Variant(u"17")},
        TConversionCase{ftString, rtl::VarArrayOf({Variant(1), Variant(2)}), "String", Variant(), kTypeCast},
        TConversionCase{ftWideString, Variant(u"Ж"), "Variant", Variant(u"Ж")},
        // Whole numbers.
        TConversionCase{ftInteger, Variant(7), "String", Variant(u"7")},
        TConversionCase{ftInteger, Variant(7), "Float", Variant(7.0)},
        TConversionCase{ftInteger, Variant(7), "Currency", Variant(rtl::Currency(7))},
        TConversionCase{ftInteger, Variant(u"12"), "Integer", Variant(12)},
        TConversionCase{ftInteger, Variant(2.5), "Integer", Variant(2)},
        TConversionCase{ftInteger, Variant(u"x1"), "Integer", Variant(), kConvert},
        TConversionCase{ftInteger, Variant(7), "Boolean", Variant(), kDatabase},
        TConversionCase{ftInteger, Variant(7), "DateTime", Variant(), kDatabase},
        TConversionCase{ftInteger, Variant(3000000000LL), "Integer", Variant(), kDatabase},
        TConversionCase{ftSmallint, Variant(40000), "Integer", Variant(), kDatabase},
        TConversionCase{ftByte, Variant(-1), "Integer", Variant(), kDatabase},
        TConversionCase{ftLargeint, Variant(3000000000LL), "LargeInt", Variant(3000000000LL)},
        TConversionCase{ftLargeint, Variant(3000000000LL), "Variant", Variant(3000000000LL)},
        // Fractions.
        TConversionCase{ftFloat, Variant(1.5), "String", Variant(u"1.5")},
        TConversionCase{ftFloat, Variant(2.5), "Integer", Variant(2)},
        TConversionCase{ftFloat, Variant(u"2,5"), "Float", Variant(), kConvert},
        TConversionCase{ftFloat, Variant(1.5), "Boolean", Variant(), kDatabase},
        TConversionCase{ftCurrency, Variant(1.25), "Currency", Variant(rtl::Currency::FromRaw(12500))},
        TConversionCase{ftBCD, Variant(u"12.3456"), "Currency", Variant(rtl::Currency::FromRaw(123456))},
        TConversionCase{ftBCD, Variant(u"12.3456"), "String", Variant(u"12.3456")},
        TConversionCase{ftBCD, Variant(2.5), "Integer", Variant(2)},
        // Flags, dates, text blobs and variants.
        TConversionCase{ftBoolean, Variant(true), "String", Variant(u"True")},
        TConversionCase{ftBoolean, Variant(true), "Integer", Variant(1)},
        TConversionCase{ftBoolean, Variant(u"False"), "Boolean", Variant(false)},
        TConversionCase{ftBoolean, Variant(true), "Float", Variant(), kDatabase},
        TConversionCase{ftDateTime, Variant::FromDate(kJan2 + 0.5), "String", Variant(u"01/02/2024 12:00:00")},
        TConversionCase{ftDateTime, Variant::FromDate(kJan2 + 0.5), "Float", Variant(kJan2 + 0.5)},
        TConversionCase{ftDateTime, Variant(u"01/02/2024"), "DateTime", Variant::FromDate(kJan2)},
        TConversionCase{ftDateTime, Variant(u"someday"), "DateTime", Variant(), kConvert},
        TConversionCase{ftDateTime, Variant::FromDate(kJan2), "Integer", Variant(), kDatabase},
        TConversionCase{ftDate, Variant::FromDate(kJan2 + 0.75), "DateTime", Variant::FromDate(kJan2)},
        TConversionCase{ftDate, Variant::FromDate(kJan2 + 0.75), "String", Variant(u"01/02/2024")},
        TConversionCase{ftTime, Variant::FromDate(kJan2 + 0.75), "DateTime", Variant::FromDate(0.75)},
        TConversionCase{ftTime, Variant::FromDate(kJan2 + 0.75), "String", Variant(u"18:00:00")},
        TConversionCase{ftMemo, Variant(u"line"), "String", Variant(u"line")},
        TConversionCase{ftMemo, Variant(u"line"), "Integer", Variant(), kDatabase},
        TConversionCase{ftVariant, Variant(5), "String", Variant(u"5")},
        TConversionCase{ftVariant, Variant(u"5"), "Integer", Variant(5)}));

TEST_F(FieldTest, NullAndUnassignedClearTheFieldAndTypedReadsGiveZero) {
  OpenEditing({{u"I", ftInteger}, {u"S", ftString, 10}, {u"D", ftDateTime}, {u"B", ftBoolean}});
  // The four fields go through the same steps, so a type that treats Null in its own way shows up
  // by name in the failure text.
  for (const char16_t* name : {u"I", u"S", u"D", u"B"}) {
    TField* field = FTable->FieldByName(name);
    field->SetAsString(name == std::u16string_view(u"B") ? u"True" : u"1");
    EXPECT_FALSE(field->IsNull());
    field->SetValue(Variant::Null());
    EXPECT_TRUE(field->IsNull()) << rtl::StringToUtf8(name);
    // The field is filled again before the unassigned variant is written. Otherwise it would still
    // be Null from the step above, and the next check would prove nothing.
    field->SetAsString(name == std::u16string_view(u"B") ? u"True" : u"1");
    field->SetValue(Variant());
    EXPECT_TRUE(field->IsNull()) << rtl::StringToUtf8(name);
    EXPECT_TRUE(rtl::VarIsNull(field->AsVariant()));
    EXPECT_EQ(field->AsString(), u"");
  }
  // The loop left these fields Null, so the typed reads below show what a blank field gives: 0,
  // 0.0 and false, without an error. Callers that must tell a blank from a real zero have to ask
  // IsNull.
  TField* number = FTable->FieldByName(u"I");
  EXPECT_EQ(number->AsInteger(), 0);
  EXPECT_EQ(number->AsFloat(), 0.0);
  EXPECT_FALSE(FTable->FieldByName(u"B")->AsBoolean());
  // A value goes in first so that Clear has something to remove.
  number->SetAsInteger(3);
  number->Clear();
  EXPECT_TRUE(number->IsNull());
}

TEST_F(FieldTest, IntegerLimitsRefuseWithTheRangeText) {
  // The field is created by hand, not from a definition, because the limits are set through the
  // typed class. They are in place before the dataset opens.
  auto* field = AddField<TIntegerField>(u"N", ftInteger);
  field->SetMinValue(1);
  field->SetMaxValue(10);
  // No limits are set on this field, so the refusal further down comes from the range of the type
  // itself.
  auto* small = AddField<TSmallintField>(u"S", ftSmallint);
  OpenAndAppend();
  // The maximum belongs to the allowed range: 10 is accepted and 11 is the first value refused.
  field->SetAsInteger(10);
  EXPECT_EQ(test::DatabaseErrorOf([&] { field->SetAsInteger(11); }),
            u"11 is not a valid value for field 'N'. The allowed range is 1 to 10");
  // Text typed by a user passes the same limits as a number set in code: "0" is parsed and then
  // refused for being below 1.
  EXPECT_EQ(test::DatabaseErrorOf([&] { field->SetText(u"0"); }),
            u"0 is not a valid value for field 'N'. The allowed range is 1 to 10");
  // Neither refused write touched the stored value.
  EXPECT_EQ(field->AsInteger(), 10);
  // With a display label set, the message names the field by the label 'Small' and no longer by
  // its field name 'S'.
  small->SetDisplayLabel(u"Small");
  EXPECT_EQ(test::DatabaseErrorOf([&] { small->SetValue(Variant(-40000)); }),
            u"-40000 is not a valid value for field 'Small'. The allowed range is -32768 to 32767");
}

TEST_F(FieldTest, FloatAndBcdLimitsRefuseOutsideThem) {
  auto* number = AddField<TFloatField>(u"F", ftFloat);
  number->SetMinValue(-1.5);
  number->SetMaxValue(2.5);
  auto* money = AddField<TBCDField>(u"M", ftBCD, 2);
  money->SetMinValue(rtl::Currency(0));
  money->SetMaxValue(rtl::Currency(100));
  OpenAndAppend();
  // Exactly the maximum, so it must pass. 2.5 and 2.75 are both exact in binary, which keeps
  // rounding out of this check.
  number->SetAsFloat(2.5);
  EXPECT_EQ(test::DatabaseErrorOf([&] { number->SetAsFloat(2.75); }),
            u"2.75 is not a valid value for field 'F'. The allowed range is -1.5 to 2.5");
  money->SetAsString(u"99.5");
  // One hundredth above the maximum of 100 is enough to be refused, and the message prints the
  // amount without trailing zeros.
  EXPECT_EQ(test::DatabaseErrorOf([&] { money->SetAsFloat(100.01); }),
            u"100.01 is not a valid value for field 'M'. The allowed range is 0 to 100");
  // The 99.5 written as text survives the refused write. In ten-thousandths it is 995000.
  EXPECT_EQ(money->AsCurrency(), rtl::Currency::FromRaw(995000));
}

TEST_F(FieldTest, StringsLongerThanTheSizeAreCutAndSizeZeroHasNoLimit) {
  OpenEditing({{u"Short", ftString, 3}, {u"Free", ftString, 0}});
  // Text that is too long raises no error: of six characters the first three are kept, and the
  // caller is not told.
  FTable->FieldByName(u"Short")->SetAsString(u"abcdef");
  EXPECT_EQ(FTable->FieldByName(u"Short")->AsString(), u"abc");
  const String longText(500, u'x');
  FTable->FieldByName(u"Free")->SetAsString(longText);
  EXPECT_EQ(FTable->FieldByName(u"Free")->AsString(), longText);
}

TEST_F(FieldTest, AFieldWithoutDatasetReadsNullAndRefusesWrites) {
  // Created with no owner and never given a dataset, so there is no record behind it to read from
  // or write to.
  rtl::Owned<TIntegerField> field(rtl::Create<TIntegerField>(nullptr));
  field->SetFieldName(u"Loose");
  EXPECT_TRUE(field->IsNull());
  EXPECT_EQ(field->AsInteger(), 0);
  // Reading gives a blank, but a write has nowhere to go and raises, naming the field.
  EXPECT_EQ(test::DatabaseErrorOf([&] { field->SetAsInteger(1); }), u"Field 'Loose' has no dataset");
}

TEST_F(FieldTest, WritingOutsideEditOrInsertIsRefusedByTheDataset) {
  TField* field = OpenField(ftInteger);
  field->SetAsInteger(5);
  // Post ends the insert, which leaves the dataset browsing, so the next write meets a dataset
  // that is not editing.
  FTable->Post();
  EXPECT_EQ(test::DatabaseErrorOf([&] { field->SetAsInteger(6); }), u"Table: Dataset not in edit or insert mode");
  EXPECT_EQ(field->AsInteger(), 5);
}

TEST_F(FieldTest, OnValidateSeesTheNewValueAndMayRefuseItOnChangeFollowsTheWrite) {
  TField* field = OpenField(ftInteger);
  std::vector<Integer> validated;
  Integer changes = 0;
  field->SetOnValidate([&](TField* Sender) {
    // Inside the handler the field reads as the value about to be written, not the stored one. The
    // value is noted before the throw, which is why -1 appears in the list although it was
    // refused.
    validated.push_back(Sender->AsInteger());
    if (Sender->AsInteger() < 0) throw EDatabaseError(u"negative");
  });
  field->SetOnChange([&](TField*) { ++changes; });
  field->SetAsInteger(4);
  // The handler's exception reaches the caller and stops the write: the field keeps 4, and
  // OnChange stays at the one call from the first write.
  EXPECT_THROW(field->SetAsInteger(-1), EDatabaseError);
  EXPECT_EQ(field->AsInteger(), 4);
  EXPECT_EQ(validated, (std::vector<Integer>{4, -1}));
  EXPECT_EQ(changes, 1);
}

// An integer field's value as a variant, read for every record a lookup keys on: the
// field's own kind, Null while blank, and the value asked about while a handler validates.
TEST_F(FieldTest, AnIntegerFieldsVariantIsAnIntegerNullWhileBlankAndTheValidatedValue) {
  OpenEditing({{u"A", ftInteger}, {u"L", ftLargeint}});
  TField* a = FTable->FieldByName(u"A");
  TField* large = FTable->FieldByName(u"L");
  EXPECT_TRUE(rtl::VarIsNull(a->Value()));
  EXPECT_TRUE(rtl::VarIsNull(a->AsVariant()));
  a->SetAsInteger(-7);
  // 2 to the power 40 does not fit in 32 bits, so a value squeezed through an Integer on the way
  // would not come back whole.
  large->SetAsLargeInt(Int64{1} << 40);
  EXPECT_EQ(a->Value().VarType(), rtl::varInteger);
  EXPECT_EQ(a->Value().AsInt64(), -7);
  EXPECT_EQ(large->Value().VarType(), rtl::varInt64);
  EXPECT_EQ(large->Value().AsInt64(), Int64{1} << 40);
  std::vector<Int64> validated;
  a->SetOnValidate([&](TField* Sender) {
    // The list holds plain numbers, so Null is noted as -1. No real -1 is written in this test, so
    // the two cannot be confused.
    validated.push_back(rtl::VarIsNull(Sender->Value()) ? -1 : Sender->Value().AsInt64());
  });
  a->SetAsInteger(12);
  // Clear runs the validation handler too, and there the pending value reads as Null.
  a->Clear();
  EXPECT_EQ(validated, (std::vector<Int64>{12, -1}));
  EXPECT_TRUE(rtl::VarIsNull(a->Value()));
}

TEST_F(FieldTest, AssignCopiesAnotherFieldsValueAndNullClears) {
  OpenEditing({{u"A", ftInteger}, {u"B", ftString, 10}});
  TField* a = FTable->FieldByName(u"A");
  TField* b = FTable->FieldByName(u"B");
  a->SetAsInteger(12);
  // The fields differ in type, so the value is converted on the way: the number 12 becomes the
  // text "12".
  b->Assign(a);
  EXPECT_EQ(b->AsString(), u"12");
  // A null source is allowed and clears the field.
  b->Assign(nullptr);
  EXPECT_TRUE(b->IsNull());
}

}  // namespace
}  // namespace db
