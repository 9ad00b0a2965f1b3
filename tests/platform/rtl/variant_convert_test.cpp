/*
 * Casts variants between kinds and checks the value or the exception that comes out. Most rows go
 * to CheckCasts as source, target kind, expected variant and exception name; a row that must fail
 * carries an Empty variant and a name. The failures fall into three groups: EConvertError for text
 * that cannot be read, EVariantOverflowError for a value outside the target's range, and
 * EVariantTypeCastError where the kinds have no conversion. Reading and writing text depends on
 * FormatSettings(), which the tests share, so the test that changes it holds a
 * TFormatSettingsSaver.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "platform/rtl/currency.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/variant.h"
#include "tests/platform/rtl/variant_test_support.h"

namespace {

using namespace rtl;
using varianttest::CheckCasts;
using varianttest::Curr;
using varianttest::Identical;
using varianttest::RaisedBy;

// Empty gives the zero value of each target here except varNull, which refuses it: Empty and Null
// are different states, and a cast does not turn one into the other in this direction.
TEST(VariantConvert, EmptyReadsAsZeroEmptyTextAndFalse) {
  CheckCasts({
      {Variant(), varInteger, Variant(0), ""},
      {Variant(), varDouble, Variant(0.0), ""},
      {Variant(), varCurrency, Variant(Curr(0)), ""},
      {Variant(), varDate, Variant::FromDate(0), ""},
      {Variant(), varBoolean, Variant(false), ""},
      {Variant(), varUString, Variant(String()), ""},
      {Variant(), varNull, Variant(), "EVariantTypeCastError"},
  });
}

TEST(VariantConvert, NullConvertsToNothingButVarToStrGivesEmptyText) {
  const Variant null = Variant::Null();
  // The target code is added to the message because one expectation serves the whole loop.
  for (TVarType target : {varInteger, varInt64, varDouble, varCurrency, varDate, varBoolean, varUString, varString})
    EXPECT_EQ(RaisedBy([&] { (void)VarAsType(null, target); }), "EVariantTypeCastError") << target;
  EXPECT_EQ(RaisedBy([&] { (void)null.AsInteger(); }), "EVariantTypeCastError");
  EXPECT_EQ(RaisedBy([&] { (void)null.AsString(); }), "EVariantTypeCastError");
  EXPECT_EQ(RaisedBy([&] { (void)null.AsBoolean(); }), "EVariantTypeCastError");
  // RaisedBy yields only the class name, so the message is checked with a try block. FAIL ends the
  // test if nothing was thrown.
  try {
    (void)null.AsDateTime();
    FAIL() << "Null became a time";
  } catch (const EVariantTypeCastError& e) {
    EXPECT_EQ(e.Message(), u"Could not convert variant of type (Null) into type (Date)");
  }
  // VarToStr and VarToStrDef are the lenient way to text: they accept the Null for which AsString
  // raises. The default is used for Null only, not for a value such as 5.
  EXPECT_EQ(VarToStr(null), u"");
  EXPECT_EQ(VarToStrDef(null, u"none"), u"none");
  EXPECT_EQ(VarToStrDef(Variant(5), u"none"), u"5");
  EXPECT_TRUE(VarIsNull(VarAsType(null, varNull)));
  // Null may be cast to Empty, although the cast from Empty to Null raises.
  EXPECT_TRUE(VarIsEmpty(VarAsType(null, varEmpty)));
}

// Halves go to the even neighbour: 2.5 gives 2, 3.5 gives 4, and the currency amount -1.5 gives
// -2. A cast to currency rounds at the fourth decimal, so 1.23456 becomes raw 12346. Values out of
// range raise instead of wrapping: Byte 200 is above ShortInt's 127, and 1e19 is above Int64's
// limit of about 9.22e18, while 1.8e19 still fits UInt64, which ends near 1.84e19.
TEST(VariantConvert, NumbersConvertBetweenKindsRoundingHalvesToEven) {
  CheckCasts({
      {Variant(2.5), varInteger, Variant(2), ""},
      {Variant(3.5), varInteger, Variant(4), ""},
      {Variant(-2.5), varInteger, Variant(-2), ""},
      {Variant(2.5f), varSmallint, Variant(SmallInt{2}), ""},
      {Variant(Curr(25000)), varInteger, Variant(2), ""},
      {Variant(Curr(35000)), varInt64, Variant(Int64{4}), ""},
      {Variant(Curr(-15000)), varInteger, Variant(-2), ""},
      {Variant(7), varDouble, Variant(7.0), ""},
      {Variant(7), varCurrency, Variant(Curr(70000)), ""},
      {Variant(1.23456), varCurrency, Variant(Curr(12346)), ""},
      {Variant(Curr(15000)), varDouble, Variant(1.5), ""},
      {Variant(45000.75), varDate, Variant::FromDate(45000.75), ""},
      {Variant::FromDate(45000.75), varDouble, Variant(45000.75), ""},
      {Variant(Byte{200}), varShortInt, Variant(), "EVariantOverflowError"},
      {Variant(300), varByte, Variant(), "EVariantOverflowError"},
      {Variant(-1), varLongWord, Variant(), "EVariantOverflowError"},
      {Variant(Int64{1} << 40), varInteger, Variant(), "EVariantOverflowError"},
      {Variant(1e300), varSingle, Variant(), "EVariantOverflowError"},
      {Variant(1e19), varInt64, Variant(), "EVariantOverflowError"},
      {Variant(1e19), varCurrency, Variant(), "EVariantOverflowError"},
      {Variant(std::numeric_limits<UInt64>::max()), varInt64, Variant(), "EVariantOverflowError"},
      {Variant(Int64{-1}), varUInt64, Variant(), "EVariantOverflowError"},
      {Variant(1.8e19), varUInt64, Variant(UInt64{18000000000000000000ULL}), ""},
  });
}

// True becomes -1, not 1. In the other direction, whatever is not zero is True, including 0.5,
// which would be lost if it were first rounded to an integer. A Boolean has no cast to a date,
// although a number has.
TEST(VariantConvert, BooleansAreMinusOneAsNumbersAndTrueFalseAsText) {
  CheckCasts({
      {Variant(true), varInteger, Variant(-1), ""},
      {Variant(false), varInteger, Variant(0), ""},
      {Variant(true), varDouble, Variant(-1.0), ""},
      {Variant(true), varUString, Variant(u"True"), ""},
      {Variant(false), varUString, Variant(u"False"), ""},
      {Variant(0), varBoolean, Variant(false), ""},
      {Variant(0.5), varBoolean, Variant(true), ""},
      {Variant(true), varDate, Variant(), "EVariantTypeCastError"},
  });
}

// Text for an integer may hold a fraction, which is rounded, so u"1.5" gives 2. u"99999999999" is
// a readable number that is too big for 32 bits, so it raises the overflow error and not
// EConvertError. Empty text raises, unlike an Empty variant, which reads as 0. Booleans accept the
// words in either case, or a number.
TEST(VariantConvert, TextReadsAsNumbersBooleansAndDatesOrRaisesConvertError) {
  const TDateTime when = EncodeDateTime(2023, 7, 19, 10, 30, 15, 0);
  // The row for when takes its text from DateTimeToStr, so it follows the current settings instead
  // of fixing one date layout.
  CheckCasts({
      {Variant(u"42"), varInteger, Variant(42), ""},
      {Variant(u"1.5"), varInteger, Variant(2), ""},
      {Variant(u"-7"), varInt64, Variant(Int64{-7}), ""},
      {Variant(u"2.25"), varDouble, Variant(2.25), ""},
      {Variant(u"1.23456"), varCurrency, Variant(Curr(12346)), ""},
      {Variant("12"), varInteger, Variant(12), ""},
      {Variant(u"true"), varBoolean, Variant(true), ""},
      {Variant(u"FALSE"), varBoolean, Variant(false), ""},
      {Variant(u"2"), varBoolean, Variant(true), ""},
      {Variant(u"0"), varBoolean, Variant(false), ""},
      {Variant(DateTimeToStr(when)), varDate, Variant::FromDate(when), ""},
      {Variant(u"45000.5"), varDate, Variant::FromDate(45000.5), ""},
      {Variant(u"x"), varInteger, Variant(), "EConvertError"},
      {Variant(u"x"), varDouble, Variant(), "EConvertError"},
      {Variant(u"x"), varCurrency, Variant(), "EConvertError"},
      {Variant(u"x"), varDate, Variant(), "EConvertError"},
      {Variant(u"x"), varBoolean, Variant(), "EConvertError"},
      {Variant(u""), varInteger, Variant(), "EConvertError"},
      {Variant(u"99999999999"), varInteger, Variant(), "EVariantOverflowError"},
  });
  EXPECT_EQ(RaisedBy([] { (void)Variant(u"x").AsInteger(); }), "EConvertError");
}

TEST(VariantConvert, ValuesBecomeTextByTheirKindsRules) {
  const TDateTime when = EncodeDateTime(2023, 7, 19, 10, 30, 15, 0);
  struct Case {
    Variant Value;
    const char16_t* Text;
  };
  // The integer limits must keep every digit, which a detour through Double would lose. 0.1f must
  // be written from its own precision: widened to Double it would read 0.10000000149011612.
  const std::vector<Case> cases = {
      {Variant(-42), u"-42"},
      {Variant(Byte{255}), u"255"},
      {Variant(std::numeric_limits<Int64>::min()), u"-9223372036854775808"},
      {Variant(std::numeric_limits<UInt64>::max()), u"18446744073709551615"},
      {Variant(1.5), u"1.5"},
      {Variant(0.1f), u"0.1"},
      {Variant(Curr(15000)), u"1.5"},
      {Variant(u"text"), u"text"},
      {Variant("8-bit"), u"8-bit"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.Value.AsString(), c.Text);
  EXPECT_EQ(Variant::FromDate(when).AsString(), DateTimeToStr(when));
}

TEST(VariantConvert, TextFollowsTheDecimalSeparatorOfTheFormatSettings) {
  // The saver must exist before the settings change and live to the end of the test. Without it
  // the comma would carry over to later tests that expect u"1.5".
  TFormatSettingsSaver saver;
  FormatSettings().DecimalSeparator = u',';
  FormatSettings().ThousandSeparator = u'.';
  EXPECT_EQ(Variant(1.5).AsString(), u"1,5");
  EXPECT_EQ(Variant(u"2,5").AsFloat(), 2.5);
  // The comma is read as the decimal sign first, then 2.5 is rounded to the even 2.
  EXPECT_EQ(Variant(u"2,5").AsInteger(), 2);
  EXPECT_EQ(VarFromStrOfType(u"0,25", varCurrency).AsCurrency(), Curr(2500));
}

TEST(VariantConvert, TextKindsConvertIntoEachOther) {
  // The same word passes through three text kinds and back, and its two non-ASCII letters would
  // show a loss at any step.
  const Variant ole = VarAsType(Variant(u"Grüße"), varOleStr);
  EXPECT_EQ(ole.VarType(), varOleStr);
  EXPECT_EQ(ole.AsString(), u"Grüße");
  const Variant ansi = VarAsType(ole, varString);
  EXPECT_EQ(ansi.VarType(), varString);
  // The 8-bit text is UTF-8, so each of the two non-ASCII letters takes two bytes. The literal is
  // split before "e" because a hex escape swallows all hex digits after it, and "e" is one.
  EXPECT_EQ(ansi.AsAnsiString(),
            "Gr\xC3\xBC\xC3\x9F"
            "e");
  EXPECT_EQ(VarAsType(ansi, varUString).AsString(), u"Grüße");
  EXPECT_EQ(Variant(12).AsAnsiString(), "12");
}

TEST(VariantConvert, VarFromStrOfTypeReadsTextAsTheKindGiven) {
  struct Case {
    const char16_t* Text;
    TVarType Type;
    Variant Expected;
  };
  const std::vector<Case> cases = {
      {u"42", varInteger, Variant(42)},        {u"42", varSmallint, Variant(SmallInt{42})},
      {u"2.5", varDouble, Variant(2.5)},       {u"True", varBoolean, Variant(true)},
      {u"text", varUString, Variant(u"text")}, {u"text", varString, Variant("text")},
  };
  // Identical takes the place of == so that a result of another kind with the same value is not
  // accepted by comparison rules.
  for (const Case& c : cases) EXPECT_TRUE(Identical(VarFromStrOfType(c.Text, c.Type), c.Expected)) << c.Type;
  EXPECT_EQ(RaisedBy([] { (void)VarFromStrOfType(u"x", varInteger); }), "EConvertError");
  // An unknown kind code has its own error, apart from the EConvertError for unreadable text: here
  // the text is a good number and the code is at fault.
  EXPECT_EQ(RaisedBy([] { (void)VarFromStrOfType(u"1", 0x0FF0); }), "EVariantBadVarTypeError");
}

// An array does not convert as a whole, even with a single element, and a single value does not
// become an array.
TEST(VariantConvert, ImpossibleCastsNameBothKinds) {
  CheckCasts({
      {VarArrayOf({1}), varInteger, Variant(), "EVariantTypeCastError"},
      {VarArrayOf({1}), varUString, Variant(), "EVariantTypeCastError"},
      {Variant(1), varArray | varVariant, Variant(), "EVariantTypeCastError"},
      {Variant(1), varError, Variant(), "EVariantTypeCastError"},
      {Variant(1), varDispatch, Variant(), "EVariantTypeCastError"},
      {Variant(u"1"), varNull, Variant(), "EVariantTypeCastError"},
  });
  try {
    (void)VarArrayOf({1}).AsInteger();
    FAIL() << "an array became an integer";
  } catch (const EVariantTypeCastError& e) {
    // The message names the source kind first and the target second, with the array named by its
    // element kind.
    EXPECT_EQ(e.Message(), u"Could not convert variant of type (Array Variant) into type (Integer)");
  }
}

}  // namespace
