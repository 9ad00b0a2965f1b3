/*
 * Checks a fixed-point money type that stores a 64-bit count of ten-thousandths, so 1.5 is held as
 * 15000. The first group covers conversion, arithmetic, overflow and comparison, and the second
 * covers text in both directions. Raw values are compared wherever possible, because they show
 * rounding exactly, with no help from the formatting code. A result that falls halfway between two
 * steps goes to the even one.
 */
#include "platform/rtl/currency.h"

#include <gtest/gtest.h>

#include <limits>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf.h"

namespace rtl {
namespace {

// The largest amount is 922337203685477.5807, and the smallest is one step further from zero.
constexpr Int64 kMaxRaw = std::numeric_limits<Int64>::max();
constexpr Int64 kMinRaw = std::numeric_limits<Int64>::min();

TEST(CurrencyValue, FromDoubleRoundsHalfToEven) {
  // 1/32 and 3/32 are exact binary fractions whose ten-thousandths end in exactly one half.
  EXPECT_EQ(Currency::FromDouble(0.03125).Raw(), 312);
  // 0.09375 is 937.5 steps and goes up to the even 938, while 0.03125 is 312.5 steps and goes down
  // to 312.
  EXPECT_EQ(Currency::FromDouble(0.09375).Raw(), 938);
  EXPECT_EQ(Currency::FromDouble(-0.03125).Raw(), -312);
  EXPECT_EQ(Currency::FromDouble(1.5).Raw(), 15000);
  // The double sum is slightly above 0.3, and rounding to the grid removes the excess.
  EXPECT_EQ(Currency::FromDouble(0.1 + 0.2).Raw(), 3000);
  // The integer constructor takes whole units, unlike FromRaw, which takes ten-thousandths.
  EXPECT_EQ(Currency(7).Raw(), 70000);
  EXPECT_THROW(Currency::FromDouble(std::numeric_limits<double>::quiet_NaN()), EInvalidOp);
  EXPECT_THROW(Currency::FromDouble(1e300), EOverflow);
  EXPECT_DOUBLE_EQ(Currency::FromRaw(12345).ToDouble(), 1.2345);
}

TEST(CurrencyValue, ArithmeticRoundsToTheGridHalfToEven) {
  const Currency half = Currency::FromRaw(5000);
  EXPECT_EQ((Currency(5) + Currency::FromRaw(1)).Raw(), 50001);
  EXPECT_EQ((Currency(5) - Currency::FromRaw(1)).Raw(), 49999);
  // Multiplying two raw values scales twice, so the product is divided by 10000 once: 15000 *
  // 15000 / 10000 = 22500.
  EXPECT_EQ((Currency::FromRaw(15000) * Currency::FromRaw(15000)).Raw(), 22500);
  EXPECT_EQ((Currency::FromRaw(1) * half).Raw(), 0);  // 0.00005 -> 0
  EXPECT_EQ((Currency::FromRaw(3) * half).Raw(), 2);  // 0.00015 -> 0.0002
  EXPECT_EQ((Currency::FromRaw(-3) * half).Raw(), -2);
  EXPECT_EQ((Currency(1) / Currency(3)).Raw(), 3333);
  EXPECT_EQ((Currency(2) / Currency(3)).Raw(), 6667);
  // Half a step rounds to the even 0, the next line's one and a half steps to 2, and the -2.5
  // after it to -2.
  EXPECT_EQ((Currency::FromRaw(1) / Currency(2)).Raw(), 0);
  EXPECT_EQ((Currency::FromRaw(3) / Currency(2)).Raw(), 2);
  EXPECT_EQ((Currency::FromRaw(-5) / Currency(2)).Raw(), -2);
  // Products beyond 64 bits in the middle of the computation still come out exact.
  EXPECT_EQ((Currency::FromRaw(kMaxRaw) * Currency(1)).Raw(), kMaxRaw);
  // Division scales the left raw value by 10000 first, which at this size no longer fits in 64
  // bits.
  EXPECT_EQ((Currency::FromRaw(kMaxRaw) / Currency(1)).Raw(), kMaxRaw);
  Currency sum;
  // Ten additions of 0.1 give exactly 1, which the same sum in doubles does not.
  for (int i = 0; i < 10; ++i) sum += Currency::FromDouble(0.1);
  EXPECT_EQ(sum, Currency(1));
}

TEST(CurrencyValue, OverflowAndDivisionByZeroRaise) {
  EXPECT_THROW(Currency::FromRaw(kMaxRaw) + Currency::FromRaw(1), EOverflow);
  EXPECT_THROW(Currency::FromRaw(kMinRaw) - Currency::FromRaw(1), EOverflow);
  // The smallest 64-bit value has no positive counterpart, so negating it must raise.
  EXPECT_THROW(-Currency::FromRaw(kMinRaw), EOverflow);
  EXPECT_THROW(Currency::FromRaw(kMaxRaw) * Currency(2), EOverflow);
  EXPECT_THROW(Currency(1) / Currency(), EZeroDivide);
}

TEST(CurrencyValue, Comparisons) {
  EXPECT_LT(Currency(1), Currency::FromRaw(10001));
  EXPECT_GT(Currency(-1), Currency::FromRaw(-10001));
  // The plain integer is converted to whole units, so 2 equals raw 20000.
  EXPECT_EQ(Currency::FromRaw(20000), 2);
  EXPECT_NE(Currency::FromRaw(20001), 2);
}

TEST(CurrencyText, CurrToStrAndCurrToStrF) {
  EXPECT_EQ(CurrToStr(Currency::FromRaw(15000)), String(u"1.5"));
  EXPECT_EQ(CurrToStr(Currency(100)), String(u"100"));
  EXPECT_EQ(CurrToStr(Currency::FromRaw(-1)), String(u"-0.0001"));
  EXPECT_EQ(CurrToStr(Currency()), String(u"0"));
  // These 19 digits are more than a double can hold, so the text has to be made from the integer.
  EXPECT_EQ(CurrToStr(Currency::FromRaw(kMaxRaw)), String(u"922337203685477.5807"));
  EXPECT_EQ(CurrToStr(Currency::FromRaw(kMinRaw)), String(u"-922337203685477.5808"));
  EXPECT_EQ(CurrToStrF(Currency::FromRaw(12345), ffFixed, 2), String(u"1.23"));
  EXPECT_EQ(CurrToStrF(Currency::FromRaw(12350), ffFixed, 2), String(u"1.24"));
  // The value is 1234500.0005, whose fraction rounds away at two decimals.
  EXPECT_EQ(CurrToStrF(Currency::FromRaw(12345000005), ffNumber, 2), String(u"1,234,500.00"));
  EXPECT_EQ(CurrToStrF(Currency::FromRaw(kMaxRaw), ffFixed, 4), String(u"922337203685477.5807"));
  EXPECT_EQ(CurrToStrF(Currency::FromRaw(-15000), ffCurrency, 2), String(u"($1.50)"));
  EXPECT_EQ(FormatCurr(u"#,##0.00", Currency::FromRaw(12345678)), String(u"1,234.57"));
  // The part after the semicolon formats negative values and supplies its own parentheses in place
  // of the minus sign.
  EXPECT_EQ(FormatCurr(u"0.0000;(0.0000)", Currency::FromRaw(-1)), String(u"(0.0001)"));
}

TEST(CurrencyText, CurrencyPlacementFollowsTheSettings) {
  TFormatSettings fs;
  fs.CurrencyString = u"$";
  // Indexed by CurrencyFormat, which chooses the side of the symbol and whether a space separates
  // it.
  const char16_t* positive[] = {u"$1.50", u"1.50$", u"$ 1.50", u"1.50 $"};
  for (Byte f = 0; f < 4; ++f) {
    fs.CurrencyFormat = f;
    EXPECT_EQ(CurrToStrF(Currency::FromRaw(15000), ffCurrency, 2, fs), String(positive[f])) << int(f);
  }
  // Indexed by NegCurrFormat, which alone decides the layout of negative amounts.
  const char16_t* negative[] = {u"($1.50)", u"-$1.50",  u"$-1.50",   u"$1.50-",  u"(1.50$)", u"-1.50$",
                                u"1.50-$",  u"1.50$-",  u"-1.50 $",  u"-$ 1.50", u"1.50 $-", u"$ 1.50-",
                                u"$ -1.50", u"1.50- $", u"($ 1.50)", u"(1.50 $)"};
  for (Byte f = 0; f < 16; ++f) {
    fs.NegCurrFormat = f;
    EXPECT_EQ(CurrToStrF(Currency::FromRaw(-15000), ffCurrency, 2, fs), String(negative[f])) << int(f);
    // Floating-point formatting must place the sign and symbol in the same way for each setting.
    EXPECT_EQ(FloatToStrF(-1.5, ffCurrency, 15, 2, fs), String(negative[f])) << int(f);
  }
  fs.CurrencyString = u"руб.";
  fs.CurrencyFormat = 3;
  fs.DecimalSeparator = u',';
  fs.ThousandSeparator = u' ';
  EXPECT_EQ(CurrToStrF(Currency(1234), ffCurrency, 2, fs), U("1 234,00 руб."));
}

TEST(CurrencyText, StrToCurrRoundsTheExactDecimalHalfToEven) {
  struct Case {
    const char16_t* Text;
    bool Valid;
    Int64 Raw;
  };
  // 1.23455 is 12345.5 steps and 1.23465 is 12346.5, so both round to the even 12346, while
  // 1.234651 lies past the half and gives 12347. Amounts one step beyond the range are rejected,
  // not clamped.
  const Case cases[] = {
      {u"1.5", true, 15000},
      {u" -1.5 ", true, -15000},
      {u"1.23455", true, 12346},
      {u"1.23465", true, 12346},
      {u"1.234651", true, 12347},
      {u"0.00005", true, 0},
      {u"0.00015", true, 2},
      {u"-0.00015", true, -2},
      {u"0.000001", true, 0},
      {u"1e3", true, 10000000},
      {u"12.5e-1", true, 12500},
      {u"922337203685477.5807", true, kMaxRaw},
      {u"-922337203685477.5808", true, kMinRaw},
      {u"922337203685477.5808", false, 0},
      {u"1e15", false, 0},
      {u"abc", false, 0},
      {u"1,5", false, 0},
      {u"", false, 0},
  };
  for (const Case& c : cases) {
    Currency v;
    EXPECT_EQ(TryStrToCurr(c.Text, v), c.Valid) << StringToUtf8(c.Text);
    // The output value is compared only after a successful parse; for a rejected text nothing is
    // required of it.
    if (c.Valid) {
      EXPECT_EQ(v.Raw(), c.Raw) << StringToUtf8(c.Text);
    }
  }
  // "1,5" fails under the default settings in the table above and parses once the comma is the
  // decimal separator.
  TFormatSettings comma;
  comma.DecimalSeparator = u',';
  EXPECT_EQ(StrToCurr(u"1,5", comma).Raw(), 15000);
  EXPECT_EQ(StrToCurrDef(u"x", Currency(3)), Currency(3));
  try {
    StrToCurr(u"x1");
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), String(u"'x1' is not a valid floating point value"));
  }
}

}  // namespace
}  // namespace rtl
