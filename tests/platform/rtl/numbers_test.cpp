/*
 * Checks the conversions between numbers and text and the rounding rules, mostly with tables of
 * inputs and exact expected texts. The floating point writers are also compared with a reference:
 * ExtendedDigits produces the decimal digits, detail::FormatDecimal turns them into text, and
 * FloatToStrF must give the same text. Pictures read once by TFloatPicture are compared with
 * FormatFloat and FormatCurr in the same way. Overloads without settings use the process-wide
 * FormatSettings(), so tables that expect a decimal point hold only while that object is
 * unchanged.
 */
#include "platform/rtl/numbers.h"

#include <gtest/gtest.h>

#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <limits>
#include <string>
#include <vector>

#include "platform/rtl/currency.h"
#include "platform/rtl/decimal_text.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/utf.h"

namespace rtl {
namespace {

TFormatSettings CommaSettings() {
  TFormatSettings fs;
  fs.DecimalSeparator = u',';
  fs.ThousandSeparator = u' ';
  return fs;
}

TEST(IntegerText, IntToStrAndIntToHex) {
  EXPECT_EQ(IntToStr(0), String(u"0"));
  EXPECT_EQ(IntToStr(-42), String(u"-42"));
  // The magnitude of the smallest Int64 does not fit in an Int64, so the digits cannot be had by
  // simply negating the value.
  EXPECT_EQ(IntToStr(std::numeric_limits<Int64>::min()), String(u"-9223372036854775808"));
  // The second argument is a minimum width: 255 is padded to 00FF, while the six digits of ABCDEF
  // are not cut to two.
  EXPECT_EQ(IntToHex(255, 4), String(u"00FF"));
  EXPECT_EQ(IntToHex(0xABCDEF, 2), String(u"ABCDEF"));
  EXPECT_EQ(IntToHex(0, 0), String(u"0"));
  // A negative Integer is its 32-bit pattern, a negative Int64 its 64-bit one.
  EXPECT_EQ(IntToHex(-1, 2), String(u"FFFFFFFF"));
  EXPECT_EQ(IntToHex(Int64{-2}, 2), String(u"FFFFFFFFFFFFFFFE"));
  EXPECT_EQ(IntToHex(Cardinal{0x80000000u}, 10), String(u"0080000000"));
}

TEST(IntegerText, StrToIntAcceptsSignsHexAndLeadingBlanksOnly) {
  struct Case {
    const char16_t* Text;
    bool Valid;
    Integer Value;
  };
  // Decimal text must lie in the signed 32-bit range, but hex text may fill all 32 bits and is
  // taken as a pattern, so $FFFFFFFF is -1 and $80000000 is the smallest Integer; $100000000 needs
  // a 33rd bit and fails. Blanks may only lead, and a tab is not accepted as a blank.
  const Case cases[] = {
      {u"123", true, 123},
      {u"  12", true, 12},
      {u"+7", true, 7},
      {u"-7", true, -7},
      {u"007", true, 7},
      {u"$FF", true, 255},
      {u"$ff", true, 255},
      {u"0x1A", true, 26},
      {u"0X1a", true, 26},
      {u"-$10", true, -16},
      {u"$FFFFFFFF", true, -1},
      {u"$80000000", true, std::numeric_limits<Integer>::min()},
      {u"2147483647", true, MaxInt},
      {u"-2147483648", true, std::numeric_limits<Integer>::min()},
      {u"2147483648", false, 0},
      {u"-2147483649", false, 0},
      {u"99999999999999999999999", false, 0},
      {u"$100000000", false, 0},
      {u"12 ", false, 0},
      {u"1 2", false, 0},
      {u"12a", false, 0},
      {u"1.0", false, 0},
      {u"", false, 0},
      {u" ", false, 0},
      {u"-", false, 0},
      {u"$", false, 0},
      {u"0x", false, 0},
      {u"$G", false, 0},
      {u"--1", false, 0},
      {u"\t1", false, 0},
  };
  for (const Case& c : cases) {
    Integer v = -999;
    EXPECT_EQ(TryStrToInt(c.Text, v), c.Valid) << StringToUtf8(c.Text);
    if (c.Valid) {
      EXPECT_EQ(v, c.Value) << StringToUtf8(c.Text);
    }
    // -5 is not the value of any valid row, so a fallback taken by mistake shows up.
    EXPECT_EQ(StrToIntDef(c.Text, -5), c.Valid ? c.Value : -5);
  }
}

TEST(IntegerText, StrToInt64CoversTheWholeRange) {
  Int64 v = 0;
  EXPECT_TRUE(TryStrToInt64(u"9223372036854775807", v));
  EXPECT_EQ(v, std::numeric_limits<Int64>::max());
  EXPECT_TRUE(TryStrToInt64(u"-9223372036854775808", v));
  EXPECT_EQ(v, std::numeric_limits<Int64>::min());
  EXPECT_FALSE(TryStrToInt64(u"9223372036854775808", v));
  // This is 2 to the 64th, which would wrap to 0 in unsigned 64-bit arithmetic, so overflow has to
  // be noticed while the digits are gathered.
  EXPECT_FALSE(TryStrToInt64(u"18446744073709551616", v));
  EXPECT_TRUE(TryStrToInt64(u"$FFFFFFFFFFFFFFFF", v));
  EXPECT_EQ(v, -1);
  EXPECT_FALSE(TryStrToInt64(u"$10000000000000000", v));
  EXPECT_EQ(StrToInt64(u"5000000000"), 5000000000);
  EXPECT_EQ(StrToInt64Def(u"x", 9), 9);
}

TEST(IntegerText, StrToIntRaisesConvertErrorWithTheText) {
  try {
    StrToInt(u"abc");
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), String(u"'abc' is not a valid integer value"));
  }
  EXPECT_THROW(StrToInt64(u"1e3"), EConvertError);
  EXPECT_EQ(StrToInt(u"$7FFFFFFF"), MaxInt);
}

TEST(IntegerText, HexReaderTakesBareHexDigits) {
  Int64 v = 0;
  EXPECT_TRUE(TryHexToInt64(u"1a2B", v));
  EXPECT_EQ(v, 0x1A2B);
  EXPECT_TRUE(TryHexToInt64(u"FFFFFFFFFFFFFFFF", v));
  EXPECT_EQ(v, -1);
  EXPECT_FALSE(TryHexToInt64(u"", v));
  EXPECT_FALSE(TryHexToInt64(u"$1A", v));
  EXPECT_FALSE(TryHexToInt64(u"1A ", v));
  EXPECT_FALSE(TryHexToInt64(u"10000000000000000", v));
}

TEST(FloatText, FloatToStrIsGeneralWithFifteenDigits) {
  struct Case {
    Extended Value;
    const char16_t* Expected;
  };
  // The value is rounded to 15 significant digits: 0.1 + 0.2 is about 0.30000000000000004 in
  // binary and becomes 0.3. At the upper end 999999999999999 has 15 integer digits and stays
  // plain, but 1e15 needs 16 and takes an exponent; at the lower end the change comes between
  // 0.00001 and 0.000001. Negative zero loses its sign.
  const Case cases[] = {
      {1.5, u"1.5"},
      {100, u"100"},
      {0.1, u"0.1"},
      {1e20, u"1E20"},
      {1e-7, u"1E-7"},
      {1.5e-10, u"1.5E-10"},
      {-2.5, u"-2.5"},
      {0, u"0"},
      {-0.0, u"0"},
      {0.1 + 0.2, u"0.3"},
      {0.15, u"0.15"},
      {1.0 / 3, u"0.333333333333333"},
      {2.0 / 3, u"0.666666666666667"},
      {-2.0 / 3, u"-0.666666666666667"},
      {999999999999999.0, u"999999999999999"},
      {1e15, u"1E15"},
      {123456789012345678.0, u"1.23456789012346E17"},
      {0.00001, u"0.00001"},
      {0.0000123, u"0.0000123"},
      {0.000001, u"1E-6"},
      {9.9999999999999999e-6, u"0.00001"},
      {std::numeric_limits<double>::max(), u"1.79769313486232E308"},
      {std::numeric_limits<Extended>::quiet_NaN(), u"NAN"},
      {std::numeric_limits<Extended>::infinity(), u"INF"},
      {-std::numeric_limits<Extended>::infinity(), u"-INF"},
  };
  for (const Case& c : cases) EXPECT_EQ(FloatToStr(c.Value), String(c.Expected)) << StringToUtf8(c.Expected);
}

TEST(FloatText, FloatToStrFFormats) {
  struct Case {
    Extended Value;
    TFloatFormat Format;
    Integer Precision, Digits;
    const char16_t* Expected;
  };
  // Precision limits the significant digits before Digits sets the decimals: 1.23456789 with 3 and
  // 5 becomes 1.23 and then 1.23000. With ffExponent, Digits is instead the least number of
  // exponent digits, so 4 gives E+0003. A value with more integer digits than Precision, such as
  // 1e20 with 15, falls back to the exponent form, and a result rounded to zero loses its minus
  // sign.
  const Case cases[] = {
      {1234.5678, ffFixed, 15, 2, u"1234.57"},
      {1234.5678, ffNumber, 15, 2, u"1,234.57"},
      {-1234567.891, ffNumber, 15, 1, u"-1,234,567.9"},
      {123.0, ffNumber, 15, 0, u"123"},
      {0.125, ffFixed, 15, 2, u"0.13"},  // decimal digits round half up
      {0.5, ffFixed, 15, 0, u"1"},
      {2.5, ffFixed, 15, 0, u"3"},
      {-0.001, ffFixed, 15, 2, u"0.00"},
      {99.996, ffFixed, 15, 2, u"100.00"},
      {1.23456789, ffFixed, 3, 5, u"1.23000"},
      {1e20, ffFixed, 15, 2, u"1E20"},
      {1234.5, ffExponent, 5, 2, u"1.2345E+03"},
      {0.000123, ffExponent, 3, 0, u"1.23E-4"},
      {-1234.5, ffExponent, 2, 4, u"-1.2E+0003"},
      {0, ffExponent, 3, 2, u"0.00E+00"},
      {123.456, ffGeneral, 4, 0, u"123.5"},
      {123456, ffGeneral, 4, 0, u"1.235E5"},
      {9.9999, ffGeneral, 3, 0, u"10"},
      {1234.5, ffCurrency, 15, 2, u"$1,234.50"},
      {-1234.5, ffCurrency, 15, 2, u"($1,234.50)"},
      {std::numeric_limits<Extended>::quiet_NaN(), ffFixed, 15, 2, u"NAN"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(FloatToStrF(c.Value, c.Format, c.Precision, c.Digits), String(c.Expected)) << StringToUtf8(c.Expected);
}

// The digits of the 80-bit conversion, which every value went through before doubles got
// their own: ExtendedPrecision significant digits of the exact value, rounded half to even.
detail::TDecimal ExtendedDigits(Extended Value) {
  detail::TDecimal d;
  // signbit also reports the sign of -0.0, which a comparison with zero would miss.
  d.Negative = std::signbit(Value);
  // Zero is an empty digit string. Without this return the loop that strips trailing zeros would
  // still empty the digits, but Exponent would be set to 1.
  if (Value == 0) return d;
  char buf[64];
  // The precision given to to_chars counts the digits after the point, and one more stands before
  // it, hence the minus one.
  const auto res = std::to_chars(buf, buf + sizeof buf, std::fabs(Value), std::chars_format::scientific,
                                 detail::ExtendedPrecision - 1);
  const std::string text(buf, res.ptr);
  const std::size_t e = text.find('e');
  for (std::size_t i = 0; i < e; ++i)
    if (text[i] != '.') d.Digits += text[i];
  while (!d.Digits.empty() && d.Digits.back() == '0') d.Digits.pop_back();
  // The point is taken to stand before the first digit, so the exponent is one higher than in
  // scientific notation: 12.5 is printed as 1.25 with exponent +01 and becomes the digits 125 with
  // Exponent 2, that is 0.125 times 10 squared.
  d.Exponent = std::stoi(text.substr(e + 1)) + 1;
  return d;
}

TEST(FloatText, DoublesGiveTheDigitsAndTextsOfTheExtendedConversion) {
  // A double takes a quicker conversion than the 80-bit type; the digits, and every text
  // the display formats in use make of them, must be the same.
  std::vector<double> values = {
      0.0, -0.0, 1, -1, 0.1, -0.1, 0.5, 40.0125, 1234567.89, -1234567.89, 99999.995, 0.015, 2.675,
      1.0 / 3, -2.0 / 3, 1e15 + 0.3, 999999999999999.0, 123456789012345678.0, 9.999999999999999e22, 1e22,
      1e-7, 1.5e-10, 1e-300, 4.9406564584124654e-324, 2.2250738585072014e-308,
      std::numeric_limits<double>::max(), -std::numeric_limits<double>::max(),
      // The exact value ends in a 5 just past the kept digits: a tie, kept even.
      std::ldexp(1.0, -27), std::ldexp(3.0, -28), std::ldexp(1.0, 63) + 1024, 922337203685477.5807,
      -922337203685477.5808, 0.0001, 0.00005, 1e-5 * 3};
  // Amounts in cents and kilograms in hundredths, as the tables hold them, and spread bit
  // patterns across the whole range.
  for (int k = -2000; k <= 2000; k += 7) values.push_back(k / 100.0 + (k % 3) * 1e-4);
  // A fixed start value makes the pseudo-random patterns the same in each run, so a failure can be
  // repeated.
  std::uint64_t bits = 0x9E3779B97F4A7C15u;
  for (int i = 0; i < 4000; ++i) {
    bits = bits * 6364136223846793005u + 1442695040888963407u;
    double v = 0;
    // The bits are copied, not converted, so the exponents spread over the whole range of double;
    // patterns that are infinities or NaN are skipped, having no digits to compare.
    std::memcpy(&v, &bits, sizeof v);
    if (std::isfinite(v)) values.push_back(v);
  }
  struct TFormat {
    TFloatFormat Format;
    Integer Precision, Digits;
  };
  const TFormat formats[] = {{ffGeneral, 15, 0}, {ffGeneral, 7, 0},  {ffCurrency, 15, 2}, {ffFixed, 15, 2},
                             {ffNumber, 15, 4},  {ffExponent, 18, 3}, {ffCurrency, 18, 4}};
  const TFormatSettings& settings = FormatSettings();
  for (const double v : values) {
    const detail::TDecimal expected = ExtendedDigits(v);
    const detail::TDecimal actual = detail::ExtendedToDecimal(v);
    // The digits are compared before the texts, so a failure tells a wrong conversion from wrong
    // formatting.
    ASSERT_EQ(actual.Digits, expected.Digits) << v;
    ASSERT_EQ(actual.Exponent, expected.Exponent) << v;
    ASSERT_EQ(actual.Negative, expected.Negative) << v;
    for (const TFormat& f : formats)
      ASSERT_EQ(FloatToStrF(v, f.Format, f.Precision, f.Digits),
                detail::FormatDecimal(expected, f.Format, f.Precision, f.Digits, detail::ExtendedPrecision, settings))
          << v;
  }
  // A value only the 80-bit type holds keeps its own digits.
  const Extended wide = 1.0L + std::ldexp(1.0L, -55);
  // Adding 2 to the power -55, about 2.8e-17, to 1 needs more than the 53 significant bits of a
  // double but fits in the 64 of the 80-bit type.
  EXPECT_EQ(detail::ExtendedToDecimal(wide).Digits, ExtendedDigits(wide).Digits);
  // The literal catches the case of both conversions narrowing to double together, when they would
  // agree on the single digit 1.
  EXPECT_EQ(detail::ExtendedToDecimal(wide).Digits, "100000000000000003");
}

TEST(FloatText, ShortDigitsWriteWhatTheExactDigitsWrite) {
  // A double whose shortest digits a format keeps whole is written from them: near ties,
  // near powers of ten and at every precision and decimal count the text is the one the
  // exact digits give.
  std::vector<double> values = {0.125, 2.5, -2.5, 0.95, 1.005, 1.015, 2.675, 9.995, 99.995, 0.0005, 0.00015,
                                9.9999999999999995, 0.99999999999999989, 999999999999999.9, 99999999999999.99,
                                1e15, 1e16, 123456789012345.6, 1e-4, 9.5e-5, 1e-5, 1e21, 1e-20,
                                2.2250738585072014e-308, 2.2250738585072009e-308, 4.9406564584124654e-324,
                                std::nextafter(1.0, 0.0), std::nextafter(1.0, 2.0), std::nextafter(10.0, 0.0),
                                std::nextafter(0.5, 0.0), std::nextafter(0.5, 1.0)};
  // Decimal fractions as amounts and measurements hold them, with their neighbours.
  for (int k = -30000; k <= 30000; k += 997)
    for (const double scale : {1.0, 10.0, 1000.0, 1e6, 1e-3}) {
      const double v = k / scale;
      // The neighbours one step above and below catch a writer that mistakes a value next to a tie
      // or a short decimal for that decimal itself, and adding 0.005 moves values onto or near the
      // halves of the second decimal.
      values.insert(values.end(), {v, std::nextafter(v, 1e300), std::nextafter(v, -1e300), v + 0.005, v * 1e10});
    }
  const TFormatSettings& settings = FormatSettings();
  for (const double v : values) {
    const detail::TDecimal exact = ExtendedDigits(v);
    for (const Integer precision : {1, 2, 3, 5, 7, 10, 14, 15, 16, 18}) {
      for (const TFloatFormat format : {ffGeneral, ffExponent})
        ASSERT_EQ(FloatToStrF(v, format, precision, 2),
                  detail::FormatDecimal(exact, format, precision, 2, detail::ExtendedPrecision, settings))
            << v << " " << precision << " " << format;
      for (const Integer digits : {0, 1, 2, 4})
        for (const TFloatFormat format : {ffFixed, ffNumber, ffCurrency})
          ASSERT_EQ(FloatToStrF(v, format, precision, digits),
                    detail::FormatDecimal(exact, format, precision, digits, detail::ExtendedPrecision, settings))
              << v << " " << precision << " " << digits << " " << format;
    }
  }
}

TEST(FloatText, ShortDigitsFollowEverySettingOfTheCurrencyAndSeparators) {
  // Every currency placement, separators of other countries or none, a currency string of
  // several characters, none, and one too long to be written on the stack: the texts are
  // those the exact digits give, and the text into a string that held a longer one is the
  // same as a fresh one.
  const double values[] = {1234567.891, -1234567.891, 0.5, -0.5, 12.3, -0.01, 999999999999999.0, 1e15, 100, -1e-7};
  const String currencies[] = {u"$", u"\u20AC", u"", u"Fr.", u"kroner og \u00F8re, ved banken"};
  // Each pair holds the thousand separator and then the decimal one; 0 stands for no thousand
  // separator.
  const Char separators[][2] = {{u',', u'.'}, {u'.', u','}, {u' ', u','}, {0, u'.'}, {u'\u00A0', u'\u066B'}};
  TFormatSettings settings = FormatSettings();
  String reused;
  for (const String& currency : currencies)
    for (const auto& pair : separators)
      for (Byte positive = 0; positive < 5; ++positive)
        for (Byte negative = 0; negative < 17; ++negative) {
          // Five currencies, five separator pairs, five positive and seventeen negative layouts
          // make 2125 settings, each tried with 120 combinations of value, format and decimals.
          settings.CurrencyString = currency;
          settings.ThousandSeparator = pair[0];
          settings.DecimalSeparator = pair[1];
          settings.CurrencyFormat = positive;
          settings.NegCurrFormat = negative;
          for (const double v : values)
            for (const TFloatFormat format : {ffCurrency, ffNumber, ffFixed, ffGeneral})
              for (const Integer digits : {0, 2, 18}) {
                const String expected =
                    detail::FormatDecimal(ExtendedDigits(v), format, 15, digits, detail::ExtendedPrecision, settings);
                ASSERT_EQ(FloatToStrF(v, format, 15, digits, settings), expected)
                    << v << " " << format << " " << digits << " " << int{positive} << " " << int{negative};
                // The string starts out longer than the text to be written, so characters left
                // behind the end would show in the comparison.
                reused.assign(100, u'x');
                FloatToStrF(reused, v, format, 15, digits, settings);
                ASSERT_EQ(reused, expected);
              }
        }
}

TEST(FloatText, FormatFloatPictures) {
  struct Case {
    const char16_t* Format;
    Extended Value;
    const char16_t* Expected;
  };
  // Up to three sections serve positive, negative and zero values. An empty negative section falls
  // back to the first with a minus sign, as -1.5 in 0.00;;'zero' shows. A value that rounds to
  // zero is treated as zero, so -0.001 takes the third section where there is one and gives 0.00
  // without a sign where there is only the first. The chosen section's own decimals decide the
  // rounding: -1.25 with 0.0;(0.00) is (1.25).
  const Case cases[] = {
      {u"0.00", 1.5, u"1.50"},
      {u"#.##", 1.5, u"1.5"},
      {u"#.##", 0.5, u".5"},
      {u"0.##", 1, u"1"},
      {u"0", 0.5, u"1"},
      {u"0", 2.5, u"3"},
      {u"0.0", 0.05, u"0.1"},
      {u"000", 7, u"007"},
      {u"00", 1234, u"1234"},
      {u"00-00", 1234, u"12-34"},
      {u"#,##0.00", 1234567.891, u"1,234,567.89"},
      {u"#,##0", -1234.5, u"-1,235"},
      {u"#,##0", 999, u"999"},
      {u",0", 1234567, u"1,234,567"},
      {u"0.00", -0.001, u"0.00"},
      {u"0.00;(0.00)", -1.5, u"(1.50)"},
      {u"0.00;(0.00)", 1.5, u"1.50"},
      {u"0.00;;'zero'", -1.5, u"-1.50"},
      {u"0.00;(0.00);'zero'", 0, u"zero"},
      {u"0.00;(0.00);'zero'", -0.001, u"zero"},
      {u"0.0;(0.0)", -0.01, u"0.0"},
      {u"0.00E+00", 1234.5, u"1.23E+03"},
      {u"0.00E-00", 1234.5, u"1.23E03"},
      {u"0.00e-00", 0.000123, u"1.23e-04"},
      {u"0.###E+0", 1500, u"1.5E+3"},
      {u"00.0E+0", 1234, u"12.3E+2"},
      {u"'Total: '0.00", 5, u"Total: 5.00"},
      {u"\"#\"0", 5, u"#5"},
      {u"0.00 'EUR'", 5, u"5.00 EUR"},
      {u"'a;b'0", 5, u"a;b5"},
      {u"", 1.5, u"1.5"},
      {u"0.################", 0.1 + 0.2, u"0.3"},
      {u"0.00", std::numeric_limits<Extended>::infinity(), u"INF"},
      // Shorter digits read back as the same double, but the exact value decides where the
      // picture cuts into them: 1.005 is 1.00499..., 2.675 is 2.67499..., 0.125 is exact.
      {u"0.00", 1.005, u"1.00"},
      {u"0.00;(0.00)", -2.675, u"(2.67)"},
      {u"0.00", 0.125, u"0.13"},
      {u"0.0", 0.15, u"0.1"},
      {u"0.0;(0.00)", -1.25, u"(1.25)"},
      {u"0.00;(0.0000)", -1.23456, u"(1.2346)"},
      {u"0.00", 0.1L, u"0.10"},
      {u"#,##0.00", 123456789012.5, u"123,456,789,012.50"},
  };
  for (const Case& c : cases) EXPECT_EQ(FormatFloat(c.Format, c.Value), String(c.Expected)) << StringToUtf8(c.Format);
}

// A picture read once writes FormatFloat's and FormatCurr's texts, character for
// character, wherever it takes a value itself; a simple picture takes every finite value
// whose text fits.
TEST(FloatText, AReadPictureWritesWhatFormatFloatWrites) {
  const char16_t* const simple[] = {u"#,##0.00", u"0", u"#", u"0.###", u"#,##0", u"00000.0#", u"#.0",
                                    u"0,000.00,0", u"#0.00.0", u"###,", u",0.00", u"0.################"};
  const char16_t* const other[] = {u"", u".00", u"0.00E+00", u"#,##0;(#,##0)", u"0.00 'due'", u"0.00;;'zero'",
                                   u"00-00"};
  const Extended values[] = {0.0, -0.0, 0.004, -0.004, 0.005, -0.005, 0.125, 1.005, -2.675, 0.1 + 0.2,
                             1234.5678, -1234.5678, 999.995, -999999.9951, 1e15, 123456789012345678.0,
                             9007199254740993.0L, 1.5e300, 1e-300, 5e-324, 0.1L, 1e-5,
                             std::numeric_limits<Extended>::quiet_NaN(), -std::numeric_limits<Extended>::infinity()};
  const Int64 amounts[] = {0, 1, -1, 5, 49999, 50000, -123456, 999999999, std::numeric_limits<Int64>::max(),
                           std::numeric_limits<Int64>::min() + 1};
  TFormatSettings noThousands;
  // Zero means that no thousand separator is written, even where the picture asks for one.
  noThousands.ThousandSeparator = 0;
  TFormatSettings wide = CommaSettings();
  wide.ThousandSeparator = u'\u00a0';
  constexpr std::size_t kRoom = 64;
  Char room[kRoom];
  for (const TFormatSettings& fs : {TFormatSettings(), CommaSettings(), noThousands, wide}) {
    for (const char16_t* const* list : {std::begin(simple), std::begin(other)}) {
      const bool isSimple = list == std::begin(simple);
      const std::size_t count = isSimple ? std::size(simple) : std::size(other);
      for (std::size_t i = 0; i < count; ++i) {
        const TFloatPicture picture(list[i]);
        EXPECT_EQ(picture.Simple(), isSimple) << StringToUtf8(list[i]);
        for (const Extended value : values) {
          const String expected = FormatFloat(list[i], value, fs);
          // A negative length means that the picture did not take the value, and room is then not
          // looked at.
          const Integer length = picture.Write(value, fs, room, kRoom);
          if (length >= 0) {
            EXPECT_EQ(String(room, static_cast<std::size_t>(length)), expected)
                << StringToUtf8(list[i]) << " " << static_cast<double>(value);
          } else {
            // Declining is allowed for a picture that is not simple, a value that is not finite or
            // a text of more than 62 characters, two short of the room. For a simple picture and a
            // finite value that fits, a negative length is a failure.
            EXPECT_TRUE(!isSimple || !std::isfinite(value) || expected.size() > kRoom - 2)
                << StringToUtf8(list[i]) << " " << static_cast<double>(value);
          }
        }
        for (const Int64 raw : amounts) {
          const String expected = FormatCurr(list[i], Currency::FromRaw(raw), fs);
          const Integer length = picture.WriteAmount(raw, fs, room, kRoom);
          // Unlike Write, WriteAmount has no exception for particular values: whether it succeeds
          // must depend on the picture alone, even for the largest amounts here.
          EXPECT_EQ(length >= 0, isSimple);
          if (length >= 0) {
            EXPECT_EQ(String(room, static_cast<std::size_t>(length)), expected) << StringToUtf8(list[i]) << " " << raw;
          }
        }
      }
    }
    for (const Int64 raw : amounts) {
      Char text[CurrTextRoom];
      const Integer length = CurrToText(Currency::FromRaw(raw), fs, text);
      EXPECT_EQ(String(text, static_cast<std::size_t>(length)), CurrToStr(Currency::FromRaw(raw), fs)) << raw;
    }
  }
}

TEST(FloatText, CommaDecimalSeparatorAndBlankThousands) {
  const TFormatSettings fs = CommaSettings();
  EXPECT_EQ(FloatToStr(1.5, fs), String(u"1,5"));
  EXPECT_EQ(FloatToStr(1.5e-10, fs), String(u"1,5E-10"));
  EXPECT_EQ(FloatToStrF(1234567.5, ffNumber, 15, 2, fs), String(u"1 234 567,50"));
  EXPECT_EQ(FormatFloat(u"#,##0.00", 1234.5, fs), String(u"1 234,50"));

  Extended v = 0;
  EXPECT_TRUE(TryStrToFloat(u"1,5", v, fs));
  EXPECT_EQ(v, 1.5L);
  // Blanks are accepted on both sides here, unlike in StrToInt, which takes leading ones only.
  EXPECT_TRUE(TryStrToFloat(u" -2,5E3 ", v, fs));
  EXPECT_EQ(v, -2500.0L);
  EXPECT_FALSE(TryStrToFloat(u"1.5", v, fs));
  // The thousand separator is written by ffNumber but not accepted on reading, so such a text does
  // not come back as a number.
  EXPECT_FALSE(TryStrToFloat(u"1 234,5", v, fs));

  // The process-wide settings drive the overloads without settings.
  TFormatSettingsSaver saver;
  // The saver is created before this assignment, because it is relied on to bring back the
  // settings that other tests expect.
  FormatSettings() = fs;
  EXPECT_EQ(FloatToStr(0.25), String(u"0,25"));
  EXPECT_EQ(StrToFloat(u"0,25"), 0.25L);
  EXPECT_THROW(StrToFloat(u"0.25"), EConvertError);
}

TEST(FloatText, StrToFloatGrammar) {
  struct Case {
    const char16_t* Text;
    bool Valid;
    Extended Value;
  };
  // An exponent that is too small gives 0 for 1e-99999, while the overflowing 1e99999 is refused.
  // The texts inf and NAN are refused too, although FloatToStr writes INF and NAN. The value 1e-7L
  // is a long double literal because the text is read with 80-bit precision, and the double
  // nearest to 1e-7 would differ.
  const Case cases[] = {
      {u"1.5", true, 1.5},    {u"  1.5  ", true, 1.5}, {u"-1.5e3", true, -1500}, {u"1E-7", true, 1e-7L},
      {u".5", true, 0.5},     {u"5.", true, 5},        {u"+2", true, 2},         {u"1e+2", true, 100},
      {u"1e-99999", true, 0}, {u"", false, 0},         {u" ", false, 0},         {u"1,5", false, 0},
      {u"abc", false, 0},     {u"1e", false, 0},       {u"1.5x", false, 0},      {u"e5", false, 0},
      {u".", false, 0},       {u"1 5", false, 0},      {u"inf", false, 0},       {u"NAN", false, 0},
      {u"--1", false, 0},     {u"0x10", false, 0},     {u"1e99999", false, 0},   {u"- 1", false, 0},
  };
  for (const Case& c : cases) {
    Extended v = -1;
    EXPECT_EQ(TryStrToFloat(c.Text, v), c.Valid) << StringToUtf8(c.Text);
    if (c.Valid) {
      EXPECT_EQ(v, c.Value) << StringToUtf8(c.Text);
    }
  }
  double d = 0;
  EXPECT_TRUE(TryStrToFloat(u"0.1", d));
  EXPECT_EQ(d, 0.1);
  // 1e400 lies within the 80-bit range but beyond the largest double, about 1.8e308, so the double
  // overload must refuse it.
  EXPECT_FALSE(TryStrToFloat(u"1e400", d));
  EXPECT_EQ(StrToFloatDef(u"x", 2.5), 2.5L);
  try {
    StrToFloat(u"1.2.3");
    FAIL() << "no exception";
  } catch (const EConvertError& e) {
    EXPECT_EQ(e.Message(), String(u"'1.2.3' is not a valid floating point value"));
  }
}

TEST(Rounding, RoundIsHalfToEven) {
  struct Case {
    Extended Value;
    Int64 Expected;
  };
  const double w17 = 17, w15 = 15;
  // A tie goes to the even neighbour: 17 * 1.5 is 25.5 and gives 26, while 15 * 1.5 is 22.5 and
  // gives 22. The last row is the smallest Int64, which is still in range.
  const Case cases[] = {
      {2.5, 2},
      {3.5, 4},
      {-2.5, -2},
      {-3.5, -4},
      {0.5, 0},
      {1.5, 2},
      {-0.5, 0},
      {2.4999999, 2},
      {2.5000001, 3},
      {-2.6, -3},
      {7, 7},
      {w17 * 1.5, 26},
      {w15 * 1.5, 22},
      {4503599627370497.5L, 4503599627370498},
      {-9223372036854775808.0L, std::numeric_limits<Int64>::min()},
  };
  for (const Case& c : cases) EXPECT_EQ(Round(c.Value), c.Expected) << static_cast<double>(c.Value);
}

TEST(Rounding, TruncGoesTowardZero) {
  EXPECT_EQ(Trunc(2.9), 2);
  EXPECT_EQ(Trunc(-2.9), -2);
  EXPECT_EQ(Int(-2.75), -2.0L);
  // The fraction keeps the sign of the value, so Int and Frac add up to it: -2 and -0.75 make
  // -2.75.
  EXPECT_EQ(Frac(-2.75), -0.75L);
  EXPECT_EQ(Frac(2.75), 0.75L);
}

TEST(Rounding, NaNInfinityAndOutOfRangeRaiseInvalidOp) {
  EXPECT_THROW(Round(std::numeric_limits<Extended>::quiet_NaN()), EInvalidOp);
  EXPECT_THROW(Round(std::numeric_limits<Extended>::infinity()), EInvalidOp);
  // This is 2 to the 63rd, one above the largest Int64, so the range is not symmetric around zero.
  EXPECT_THROW(Round(9223372036854775808.0L), EInvalidOp);
  EXPECT_THROW(Trunc(-1e19), EInvalidOp);
  // EXPECT_THROW also accepts a class derived from the one named, so this checks that callers can
  // catch the error as EMathError.
  EXPECT_THROW(Trunc(-std::numeric_limits<Extended>::infinity()), EMathError);
}

TEST(Rounding, MulDivRoundsHalvesAwayFromZero) {
  struct Case {
    Integer A, B, C, Expected;
  };
  // 10 * 3 / 4 is 7.5 and gives 8, and with one negative operand -8. The product needs more than
  // 32 bits on the way, as MaxInt * MaxInt / MaxInt shows. Division by zero and a result beyond
  // Integer give -1, which is also the proper result of -4 * 1 / 3, so -1 alone does not prove an
  // error.
  const Case cases[] = {
      {10, 3, 4, 8},      {-10, 3, 4, -8},    {10, -3, 4, -8}, {10, 3, -4, -8},
      {-10, -3, 4, 8},    {7, 1, 2, 4},       {-7, 1, 2, -4},  {5, 1, 3, 2},
      {4, 1, 3, 1},       {-4, 1, 3, -1},     {1, 1, 0, -1},   {MaxInt, MaxInt, MaxInt, MaxInt},
      {MaxInt, 2, 1, -1}, {96, 120, 96, 120},
  };
  for (const Case& c : cases) EXPECT_EQ(MulDiv(c.A, c.B, c.C), c.Expected) << c.A << "*" << c.B << "/" << c.C;
}

TEST(Rounding, RoundToAndSimpleRoundTo) {
  EXPECT_EQ(RoundTo(1234567, 3), 1235000.0L);
  // 2500 is 2.5 thousands: RoundTo picks the even 2 and SimpleRoundTo moves away from zero to 3. A
  // positive second argument counts places left of the point, a negative one decimals.
  EXPECT_EQ(RoundTo(2500, 3), 2000.0L);
  EXPECT_EQ(SimpleRoundTo(2500, 3), 3000.0L);
  EXPECT_EQ(SimpleRoundTo(-2.5, 0), -3.0L);
  EXPECT_NEAR(static_cast<double>(RoundTo(1.2345, -2)), 1.23, 1e-12);
  EXPECT_NEAR(static_cast<double>(SimpleRoundTo(1.2367)), 1.24, 1e-12);
  EXPECT_EQ(Power(2, 10), 1024.0L);
}

}  // namespace
}  // namespace rtl
