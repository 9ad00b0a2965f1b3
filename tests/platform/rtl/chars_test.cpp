/*
 * Checks the character helpers: membership in 8-bit sets, letter and digit classes, text
 * direction, and reading code points out of UTF-16 strings. Most tests walk a table of cases and
 * stream the code, class or index into the failure message, so a failing row can be found. The
 * tests share no state and can run in any order.
 */
#include "platform/rtl/chars.h"

#include <gtest/gtest.h>

namespace rtl {
namespace {

// A UTF-16 unit above 255 is never in an 8-bit set, even when its low byte is.
TEST(CharsTest, CharInSetRejectsCodesAbove255) {
  const TSysCharSet set{'a', '0', 0xE9};
  EXPECT_TRUE(CharInSet(u'a', set));
  EXPECT_TRUE(CharInSet(u'\u00e9', set));
  EXPECT_FALSE(CharInSet(u'b', set));
  EXPECT_FALSE(CharInSet(u'\u0161', set));  // low byte 0x61 = 'a'
  EXPECT_FALSE(CharInSet(u'\u0130', set));  // low byte 0x30 = '0'
  // The low sixteen bits are 0x0061, so cutting the code point down to one UTF-16 unit before the
  // lookup would wrongly find 'a'.
  EXPECT_FALSE(CharInSet(U'\U00010061', set));
  EXPECT_TRUE(CharInSet(U'0', set));
}

TEST(CharsTest, ThereAreNoLeadBytes) {
  EXPECT_TRUE(LeadBytes.Empty());
  for (int b = 0; b < 256; ++b) EXPECT_FALSE(IsDBCSLeadByte(static_cast<Byte>(b))) << b;
}

TEST(CharsTest, LettersAndDigitsFollowUnicodeCategories) {
  struct Case {
    char32_t C;
    bool Letter, Digit;
  };
  // Superscript two and the Roman numeral four are numbers in Unicode but not decimal digits, so
  // both columns are false. 0x110000 is one past the last code point and must answer false.
  const Case cases[] = {
      {U'a', true, false},  {U'Я', true, false},          {U'ё', true, false},          {U'中', true, false},
      {U'ß', true, false},  {U'0', false, true},          {U'\u0663', false, true},     {U'\uFF19', false, true},
      {U'²', false, false}, {U'Ⅳ', false, false},         {U'_', false, false},         {U'\u00B7', false, false},
      {U' ', false, false}, {U'\U0001D400', true, false}, {U'\U0001D7CE', false, true}, {0x110000, false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(IsLetter(c.C), c.Letter) << std::hex << static_cast<unsigned>(c.C);
    EXPECT_EQ(IsDigit(c.C), c.Digit) << std::hex << static_cast<unsigned>(c.C);
    // The Char overloads take a single UTF-16 unit. Casting U+1D400 would test the unrelated unit
    // 0xD400, so larger codes are left out.
    if (c.C < 0x10000) {
      EXPECT_EQ(IsLetter(static_cast<Char>(c.C)), c.Letter) << std::hex << static_cast<unsigned>(c.C);
      EXPECT_EQ(IsDigit(static_cast<Char>(c.C)), c.Digit) << std::hex << static_cast<unsigned>(c.C);
    }
  }
  // A surrogate half alone is not a character.
  EXPECT_FALSE(IsLetter(u'\xD835'));
  EXPECT_FALSE(IsDigit(u'\xDFCE'));
}

TEST(CharsTest, RightToLeftCharactersAreHebrewArabicLettersAndArabicNumbers) {
  struct Case {
    char32_t C;
    const char* Class;
    int Expected;  // 1 true, 0 false, -1 the caller's default
  };
  const Case cases[] = {
      {U'A', "L", 0},       {U'Ж', "L", 0},         {U'\u05D0', "R", 1},     {U'\u0628', "AL", 1},
      {U'\u0663', "AN", 1}, {U'1', "EN", -1},       {U' ', "WS", -1},        {U'.', "CS", -1},
      {U'!', "ON", -1},     {U'\u0300', "NSM", -1}, {U'\U00010900', "R", 1},
  };
  for (const Case& c : cases) {
    for (bool dflt : {false, true}) {
      // Neutral and weak characters, marked -1, must return whatever default the caller passed.
      const bool expected = c.Expected < 0 ? dflt : c.Expected == 1;
      EXPECT_EQ(IsRightToLeftChar(c.C, dflt), expected) << c.Class << " default " << dflt;
    }
    // With no default argument the neutral rows must come out false.
    EXPECT_EQ(IsRightToLeftChar(c.C), c.Expected == 1) << c.Class;
  }
}

TEST(CharsTest, CodePointAtJoinsSurrogatePairs) {
  const String s = u"a\U0001F600b\xD800";
  EXPECT_TRUE(IsHighSurrogate(s[1]));
  EXPECT_TRUE(IsLowSurrogate(s[2]));
  EXPECT_FALSE(IsHighSurrogate(s[2]));
  EXPECT_FALSE(IsLowSurrogate(s[1]));
  struct Case {
    Integer Index;
    char32_t Expected;
  };
  // CodePointAt counts units from 1, while s[1] above counts from 0. Index 2 joins the pair, index
  // 3 lands on its low half and returns that alone, index 5 is a high half with nothing after it,
  // and 0, 6 and -1 lie outside the string and give 0.
  const Case cases[] = {{1, U'a'}, {2, 0x1F600}, {3, 0xDE00}, {4, U'b'}, {5, 0xD800}, {0, 0}, {6, 0}, {-1, 0}};
  for (const Case& c : cases) EXPECT_EQ(CodePointAt(s, c.Index), c.Expected) << c.Index;
}

}  // namespace
}  // namespace rtl
