/*
 * Checks rtl::Format, which fills a UTF-16 pattern from a list of typed arguments, against tables
 * of pattern, arguments and expected text. ExpectFormats runs a table with one set of separators
 * and names the failing pattern. Separate tables cover integers, text and pointers, and floating
 * point with currency. The closing tests check that unfit patterns or arguments raise
 * EConvertError, and that CreateFmt and RaiseFmt produce exceptions from a pattern.
 */
#include "platform/rtl/format.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf.h"

namespace rtl {
namespace {

struct FormatCase {
  const char16_t* Fmt;
  std::vector<TVarRec> Args;
  const char16_t* Expected;
};

// The default is a fresh TFormatSettings and not the global FormatSettings(), so the tables do not
// depend on changes made to the global one.
void ExpectFormats(const std::vector<FormatCase>& Cases, const TFormatSettings& Settings = TFormatSettings{}) {
  for (const FormatCase& c : Cases)
    EXPECT_EQ(Format(c.Fmt, c.Args, Settings), String(c.Expected)) << StringToUtf8(c.Fmt);
}

// For %d the precision is a minimum number of digits, filled with zeros and not counting the sign:
// "%.4d" turns -5 into "-0005". The width then pads with spaces but does not cut, so "%3d" leaves
// 1234 whole.
TEST(FormatTest, PatternsTheCodeUses) {
  ExpectFormats({
      {u"%s", {u"abc"}, u"abc"},
      {u"%d", {42}, u"42"},
      {u"%d", {-42}, u"-42"},
      {u"%.2d", {5}, u"05"},
      {u"%.2d", {123}, u"123"},
      {u"%.4d", {-5}, u"-0005"},
      {u"%5.3d", {7}, u"  007"},
      {u"%-5s|", {u"ab"}, u"ab   |"},
      {u"%5s|", {u"ab"}, u"   ab|"},
      {u"%.8x", {255}, u"000000FF"},
      {u"%d.%d.%d.%d", {192, 168, 0, 1}, u"192.168.0.1"},
      {u"%d,%d,%d", {1, 2, 3}, u"1,2,3"},
      {u"%s.%s", {u"Table", u"Field"}, u"Table.Field"},
      {u"%3d%3d%3d", {1, 22, 333}, u"  1 22333"},
      {u"%3d%3d", {1234, 5}, u"1234  5"},
      {u"%.4d-%.2d-%.2dT%.2d:%.2d:%.2d.%.3d", {2024, 1, 5, 7, 8, 9, 45}, u"2024-01-05T07:08:09.045"},
      {u"%.2d:%.2d", {9, 5}, u"09:05"},
      {u"Line: %3d   Col: %3d", {12, 5}, u"Line:  12   Col:   5"},
      {u"%D", {7}, u"7"},
  });
}

// %u and %x show the bits at the argument's own size, so -1 gives eight F digits as a 32-bit value
// and sixteen as Int64. %d follows the signedness of the argument, so 4000000000u stays positive.
// The lowest Int64 is a case of its own because its magnitude does not fit in Int64.
TEST(FormatTest, IntegerSpecifiers) {
  ExpectFormats({
      {u"%u", {-1}, u"4294967295"},
      {u"%u", {Int64{-1}}, u"18446744073709551615"},
      {u"%d", {std::numeric_limits<UInt64>::max()}, u"18446744073709551615"},
      {u"%d", {std::numeric_limits<Int64>::min()}, u"-9223372036854775808"},
      {u"%d", {4000000000u}, u"4000000000"},
      {u"%x", {-1}, u"FFFFFFFF"},
      {u"%X", {Int64{-1}}, u"FFFFFFFFFFFFFFFF"},
      {u"%x", {0xABCu}, u"ABC"},
      {u"%.4X", {10}, u"000A"},
      {u"%-6.3d|", {-7}, u"-007  |"},
  });
}

// An index also moves the position for what follows: after "%1:s %0:s" the plain %s takes argument
// 1, which gives "b a b". A star takes its number from the list before the value, so "%*.*d" uses
// three arguments. For %s the precision cuts the text, so "%.2s" leaves "ab".
TEST(FormatTest, IndexStarPercentAndTextKinds) {
  const std::string utf8 = "h\xC3\xA9llo";
  const int dummy = 0;
  ExpectFormats({
      {u"100%% %s", {u"x"}, u"100% x"},
      {u"%%d", {}, u"%d"},
      {u"%1:s %0:s %s", {u"a", u"b"}, u"b a b"},
      {u"%0:s-%0:s", {u"a"}, u"a-a"},
      {u"%*d|", {5, 42}, u"   42|"},
      {u"%-*d|", {4, 7}, u"7   |"},
      {u"%.*d", {3, 7}, u"007"},
      {u"%*.*d", {6, 3, 7}, u"   007"},
      {u"%.2s", {u"abcdef"}, u"ab"},
      {u"%s", {String(u"str")}, u"str"},
      {u"%s", {"narrow"}, u"narrow"},
      {u"%s", {utf8}, u"h\u00E9llo"},
      {u"%s%s", {u'x', 'y'}, u"xy"},
      {u"%p", {nullptr}, u"0000000000000000"},
      {u"%s", {static_cast<const char16_t*>(nullptr)}, u""},
  });
  // The address is known only at run time, so the expected text is computed from it, as 16 hex
  // digits.
  const std::uintptr_t address = reinterpret_cast<std::uintptr_t>(&dummy);
  EXPECT_EQ(Format(u"%p", {static_cast<const void*>(&dummy)}), IntToHex(static_cast<UInt64>(address), 16));
}

// The precision of %e counts all significant digits, so "%.3e" gives -1.23E-004 with two digits
// after the point. "%.0f" takes 2.5 to 3, where rounding to even would give 2. Raw Currency values
// are ten-thousandths, so -15000 is -1.5 and prints as "($1.50)".
TEST(FormatTest, FloatSpecifiers) {
  ExpectFormats({
      {u"%e", {1000.0}, u"1.00000000000000E+003"},
      {u"%.3e", {-0.000123}, u"-1.23E-004"},
      {u"%f", {3.14159}, u"3.14"},
      {u"%.0f", {2.5}, u"3"},
      {u"%.3f", {1.0}, u"1.000"},
      {u"%8.2f|", {-1.5}, u"   -1.50|"},
      {u"%g", {1.5}, u"1.5"},
      {u"%g", {1e20}, u"1E20"},
      {u"%.3g", {3.14159}, u"3.14"},
      {u"%n", {1234567.891}, u"1,234,567.89"},
      {u"%.0n", {1234567.891}, u"1,234,568"},
      {u"%m", {1234.5}, u"$1,234.50"},
      {u"%m", {Currency::FromRaw(-15000)}, u"($1.50)"},
      {u"%.0m", {Currency(3)}, u"$3"},
      {u"%f", {Currency::FromRaw(12345)}, u"1.23"},
      {u"%.4f", {Currency::FromRaw(-1)}, u"-0.0001"},
      {u"%f", {std::numeric_limits<double>::infinity()}, u"INF"},
  });
}

TEST(FormatTest, SettingsGiveTheSeparators) {
  TFormatSettings fs;
  fs.DecimalSeparator = u',';
  fs.ThousandSeparator = u' ';
  fs.CurrencyString = u"EUR";
  // Format 3 puts the currency text after the number with a space between. The single decimal in
  // "1 234,5 EUR" comes from CurrencyDecimals, while %n keeps its two.
  fs.CurrencyFormat = 3;
  fs.CurrencyDecimals = 1;
  ExpectFormats({{u"%.2f", {1234.5}, u"1234,50"}, {u"%n", {1234.5}, u"1 234,50"}, {u"%m", {1234.5}, u"1 234,5 EUR"}},
                fs);

  TFormatSettingsSaver saver;
  // Format called without settings reads the global ones, so this change reaches the next call.
  // The saver is created first so that it sees the values from before the change.
  FormatSettings().DecimalSeparator = u',';
  EXPECT_EQ(Format(u"%g", {0.5}), String(u"0,5"));
}

TEST(FormatTest, BadSpecifiersAndArgumentsRaiseTheFormatError) {
  // The rows have no expected text, since the message is built from the pattern. They cover
  // arguments of the wrong type, too few arguments, C flags such as "+", a space and "l", a minus
  // after the width, and an oversized width.
  const std::vector<FormatCase> cases = {
      {u"%d", {u"x"}, nullptr},     {u"%s", {5}, nullptr},           {u"%d", {1.5}, nullptr},
      {u"%f", {5}, nullptr},        {u"%d", {true}, nullptr},        {u"%s", {false}, nullptr},
      {u"%p", {5}, nullptr},        {u"%x", {Currency(1)}, nullptr}, {u"%d", {}, nullptr},
      {u"%d %d", {1}, nullptr},     {u"% d", {1}, nullptr},          {u"%ld", {1}, nullptr},
      {u"%+d", {1}, nullptr},       {u"%-+d", {1}, nullptr},         {u"%5-d", {1}, nullptr},
      {u"%", {}, nullptr},          {u"abc %", {1}, nullptr},        {u"%q", {1}, nullptr},
      {u"%*d", {u"x", 5}, nullptr}, {u"%2:d", {1, 2}, nullptr},      {u"%99999999999d", {1}, nullptr},
  };
  for (const FormatCase& c : cases) {
    try {
      Format(c.Fmt, c.Args);
      // This is reached only when Format returns normally; without it a row that raises nothing
      // would pass.
      ADD_FAILURE() << "no exception for " << StringToUtf8(c.Fmt);
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), u"Format '" + String(c.Fmt) + u"' invalid or incompatible with argument");
    }
  }
}

TEST(FormatTest, CreateFmtAndRaiseFmtBuildTheMessage) {
  try {
    // CreateFmt returns the exception for the caller to throw, while RaiseFmt throws it itself.
    throw CreateFmt<EListError>(u"List index out of bounds (%d)", {5});
  } catch (const EListError& e) {
    EXPECT_EQ(e.Message(), String(u"List index out of bounds (5)"));
  }
  EXPECT_THROW(RaiseFmt<EConvertError>(u"%s", {u"x"}), EConvertError);
}

}  // namespace
}  // namespace rtl
