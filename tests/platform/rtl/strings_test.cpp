/*
 * Checks the string functions, largely with tables of inputs and expected results that a loop runs
 * one row at a time, printing the row's input on a mismatch. The tests share no state, so their
 * order does not matter. Positions are one-based, and the functions answer a bad index by
 * clamping, doing nothing or returning zero instead of raising. String functions treat an embedded
 * NUL as text, while the pointer-based StrComp and StrLen stop at it.
 */
#include "platform/rtl/strings.h"

#include <gtest/gtest.h>

#include "platform/rtl/types.h"

namespace rtl {
namespace {

// An index below 1 counts as 1 without shortening the count, so {-5, 2} still gives two
// characters, "ab". The {2, MaxInt} row needs the end clipped without computing index plus count,
// since that sum does not fit in an Integer.
TEST(StringsTest, CopyClampsIndexAndCountAndNeverThrows) {
  struct Case {
    Integer Index, Count;
    String Expected;
  };
  const Case cases[] = {
      {1, 3, u"abc"},
      {2, 2, u"bc"},
      {0, 2, u"ab"},
      {-5, 2, u"ab"},
      {3, 10, u"cde"},
      {5, 1, u"e"},
      {6, 1, u""},
      {100, 1, u""},
      {2, 0, u""},
      {2, -1, u""},
      {2, MaxInt, u"bcde"},
      {MaxInt, MaxInt, u""},
      {-MaxInt, MaxInt, u"abcde"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Copy(u"abcde", c.Index, c.Count), c.Expected) << "Index " << c.Index << " Count " << c.Count;
  EXPECT_EQ(Copy(u"", 1, 1), u"");
}

// The result counts from the start of S, not from Offset: searching "abcabc" for "b" from 3 gives
// 5. The character at Offset itself can match, as in {"c", "abc", 3, 3}. Unlike Copy, an Offset
// below 1 is not clamped but finds nothing, and an empty Sub is never found.
TEST(StringsTest, PosFindsOneBasedPositionsAndZeroForNone) {
  struct Case {
    String Sub, S;
    Integer Offset, Expected;
  };
  const Case cases[] = {
      {u"b", u"abcabc", 1, 2}, {u"b", u"abcabc", 3, 5}, {u"b", u"abcabc", 6, 0}, {u"abc", u"abcabc", 1, 1},
      {u"x", u"abcabc", 1, 0}, {u"", u"abc", 1, 0},     {u"a", u"", 1, 0},       {u"c", u"abc", 4, 0},
      {u"a", u"abc", 0, 0},    {u"a", u"abc", -1, 0},   {u"abcd", u"abc", 1, 0}, {u"c", u"abc", 3, 3},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Pos(c.Sub, c.S, c.Offset), c.Expected)
        << testing::PrintToString(c.Sub) << " in " << testing::PrintToString(c.S);
}

TEST(StringsTest, PosAndLengthSeeTextPastAnEmbeddedNul) {
  // The explicit length keeps the NUL and the "b" behind it; building from the pointer alone would
  // end the text after "a".
  const String s(u"a\0b", 3);
  EXPECT_EQ(Length(s), 3);
  EXPECT_EQ(Pos(u"b", s), 3);
  // The sought text itself begins with NUL, so a search that measured it up to the first NUL would
  // see it as empty.
  EXPECT_EQ(AnsiPos(String(u"\0b", 2), s), 2);
}

// An index outside the text deletes nothing, where Copy would clamp it: {-1, 3} leaves "abcde"
// whole instead of removing its start. A count that runs past the end is cut to what is left, so
// {4, 100} removes just "de".
TEST(StringsTest, DeleteIgnoresIndexOutsideTheTextAndClipsCount) {
  struct Case {
    Integer Index, Count;
    String Expected;
  };
  const Case cases[] = {
      {2, 2, u"ade"},   {1, 1, u"bcde"},   {5, 1, u"abcd"},  {4, 100, u"abc"}, {1, MaxInt, u""},
      {0, 2, u"abcde"}, {-1, 3, u"abcde"}, {6, 1, u"abcde"}, {2, 0, u"abcde"}, {2, -3, u"abcde"},
  };
  for (const Case& c : cases) {
    // Delete edits its argument in place, so each row needs a fresh text.
    String s = u"abcde";
    Delete(s, c.Index, c.Count);
    EXPECT_EQ(s, c.Expected) << "Index " << c.Index << " Count " << c.Count;
  }
}

// The index is clamped to 1 through length plus 1. For "abc" that makes 4 the append position, and
// 5 or MaxInt give the same result as 4.
TEST(StringsTest, InsertClampsIndexToTheText) {
  struct Case {
    Integer Index;
    String Expected;
  };
  const Case cases[] = {
      {1, u"XYabc"}, {2, u"aXYbc"}, {4, u"abcXY"}, {5, u"abcXY"}, {0, u"XYabc"}, {-7, u"XYabc"}, {MaxInt, u"abcXY"},
  };
  for (const Case& c : cases) {
    String s = u"abc";
    Insert(u"XY", s, c.Index);
    EXPECT_EQ(s, c.Expected) << "Index " << c.Index;
  }
}

// A negative count must be caught before it becomes an unsigned size, where -2 would turn into a
// huge length.
TEST(StringsTest, RepeatingHelpersGiveEmptyTextForNonPositiveCounts) {
  EXPECT_EQ(StringOfChar(u'-', 3), u"---");
  EXPECT_EQ(StringOfChar(u'-', 0), u"");
  EXPECT_EQ(StringOfChar(u'-', -2), u"");
  EXPECT_EQ(DupeString(u"ab", 3), u"ababab");
  EXPECT_EQ(DupeString(u"ab", 0), u"");
  EXPECT_EQ(DupeString(u"ab", -1), u"");
}

// Trim removes every control character, not only blanks; a blank-only trim would keep them.
TEST(StringsTest, TrimRemovesEveryCharacterUpToCode32) {
  struct Case {
    String S, Both, Left, Right;
  };
  // Length 4 takes in both NULs, which lie at the two ends and must be trimmed like blanks.
  const String nulText(u"\0 x\0", 4);
  // The \x1f literal is split from the "a" after it because a hex escape swallows every following
  // hex digit, and "a" is one. Codes 0x7F and U+00A0 are above 32, so they survive trimming
  // although they look blank or are control characters.
  const Case cases[] = {
      {u"  a b  ", u"a b", u"a b  ", u"  a b"},
      {u"\t\r\nvalue\r\n", u"value", u"value\r\n", u"\t\r\nvalue"},
      {nulText, u"x", String(u"x\0", 2), String(u"\0 x", 3)},
      {u"\x1f"
       u"a\x7f",
       u"a\x7f", u"a\x7f",
       u"\x1f"
       u"a\x7f"},
      {u"\u00a0a\u00a0", u"\u00a0a\u00a0", u"\u00a0a\u00a0", u"\u00a0a\u00a0"},
      {u" \t ", u"", u"", u""},
      {u"", u"", u"", u""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Trim(c.S), c.Both) << testing::PrintToString(c.S);
    EXPECT_EQ(TrimLeft(c.S), c.Left) << testing::PrintToString(c.S);
    EXPECT_EQ(TrimRight(c.S), c.Right) << testing::PrintToString(c.S);
  }
}

// Only the ASCII letters change, so text in other scripts comes back unit for unit, and "ß" does
// not grow into two letters.
TEST(StringsTest, AsciiCaseMappingLeavesOtherLettersAlone) {
  EXPECT_EQ(UpperCase(u"abc xyz ё é ß"), u"ABC XYZ ё é ß");
  EXPECT_EQ(LowerCase(u"ABC XYZ Ё É"), u"abc xyz Ё É");
}

// The last row shows the limit of the folding: "ё" (U+0451) and "Ё" (U+0401) are different texts
// here, ordered by their codes.
TEST(StringsTest, CompareTextFoldsAsciiToUpperCaseOnly) {
  struct Case {
    String A, B;
    int Sign;
  };
  const Case cases[] = {
      {u"Content-Type", u"content-type", 0},
      {u"abc", u"ABD", -1},
      {u"abc", u"ab", 1},
      {u"", u"", 0},
      {u"", u"a", -1},
      // Folding to upper case puts '_' after every letter.
      {u"a", u"_", -1},
      {u"Z", u"_", -1},
      {u"ё", u"Ё", 1},
  };
  for (const Case& c : cases) {
    const Integer r = CompareText(c.A, c.B);
    // Reduces the result to -1, 0 or 1, because callers may rely on its sign but not on its size.
    EXPECT_EQ((r > 0) - (r < 0), c.Sign) << testing::PrintToString(c.A) << " vs " << testing::PrintToString(c.B);
    EXPECT_EQ(SameText(c.A, c.B), c.Sign == 0) << testing::PrintToString(c.A) << " vs " << testing::PrintToString(c.B);
  }
}

// Units are compared by code, so "B" (66) sorts before "a" (97), and a text that is a prefix of
// another sorts before it.
TEST(StringsTest, CompareStrIsOrdinalOverUtf16Units) {
  EXPECT_LT(CompareStr(u"B", u"a"), 0);
  EXPECT_GT(CompareStr(u"a", u"B"), 0);
  EXPECT_LT(CompareStr(u"ab", u"abc"), 0);
  EXPECT_EQ(CompareStr(u"abc", u"abc"), 0);
  // A surrogate unit (U+D83D) is below U+FFFD although its code point is above.
  EXPECT_LT(CompareStr(u"\U0001F600", u"\uFFFD"), 0);
  // The texts differ only behind the NUL, so both need an explicit length for the difference to be
  // there at all.
  EXPECT_GT(CompareStr(String(u"a\0b", 3), String(u"a\0a", 3)), 0);
  EXPECT_TRUE(SameStr(u"abc", u"abc"));
  EXPECT_FALSE(SameStr(u"abc", u"ABC"));
}

// The first argument is the prefix or suffix, the second the text searched. An empty prefix
// matches, and one longer than the text does not.
TEST(StringsTest, StartsAndEndsComparePrefixesOrdinallyOrIgnoringAsciiCase) {
  EXPECT_TRUE(StartsText(u"HTTP/", u"http/1.1 200"));
  EXPECT_FALSE(StartsStr(u"HTTP/", u"http/1.1 200"));
  EXPECT_TRUE(StartsStr(u"", u"x"));
  EXPECT_FALSE(StartsText(u"abcd", u"abc"));
  EXPECT_TRUE(EndsText(u".JSON", u"data.json"));
  EXPECT_FALSE(EndsStr(u".JSON", u"data.json"));
  EXPECT_TRUE(EndsStr(u".json", u"data.json"));
  // The suffix is one character longer than the text, so its start would fall before the first
  // character; the length has to be checked first.
  EXPECT_FALSE(EndsText(u"xdata.json", u"data.json"));
}

// The second argument is a set of single characters, not a separator sequence: with ",;" the text
// "a,b;;c" is cut three times, and the two adjacent semicolons leave an empty piece between them.
// Delimiters at either end also yield empty pieces.
TEST(StringsTest, SplitStringCutsAtEveryDelimiterCharacter) {
  using V = std::vector<String>;
  EXPECT_EQ(SplitString(u"a,b;;c", u",;"), (V{u"a", u"b", u"", u"c"}));
  EXPECT_EQ(SplitString(u",a,", u","), (V{u"", u"a", u""}));
  EXPECT_EQ(SplitString(u"abc", u","), (V{u"abc"}));
  // Empty text gives no pieces at all, not one empty piece, so callers cannot count on a first
  // element.
  EXPECT_EQ(SplitString(u"", u","), V{});
}

// The two arrays differ only after their embedded NUL and must compare equal. A null pointer
// behaves as empty text, both in comparison and in length.
TEST(StringsTest, StrCompStopsAtTheFirstNul) {
  const Char a[] = u"abc\0x";
  const Char b[] = u"abc\0y";
  EXPECT_EQ(StrComp(a, b), 0);
  EXPECT_LT(StrComp(u"ab", u"abc"), 0);
  EXPECT_GT(StrComp(u"b", u"abc"), 0);
  EXPECT_LT(StrComp(u"B", u"a"), 0);
  EXPECT_EQ(StrIComp(u"Hello", u"hELLO"), 0);
  // Holds only when folding goes to upper case: "_" is 95, above "Z" (90) but below "z" (122).
  EXPECT_GT(StrIComp(u"_", u"z"), 0);
  EXPECT_EQ(StrComp(nullptr, u""), 0);
  EXPECT_LT(StrComp(nullptr, u"a"), 0);
  EXPECT_EQ(StrLen(a), 3);
  EXPECT_EQ(StrLen(nullptr), 0);
}

// Without rfReplaceAll only the first match is replaced. With rfIgnoreCase alone on "aXbxc", that
// first match is the "X", giving "a__bxc". An empty Old matches nothing and returns the text as it
// was.
TEST(StringsTest, StringReplaceHonoursItsFlags) {
  struct Case {
    String S, Old, New;
    TReplaceFlags Flags;
    String Expected;
  };
  const Case cases[] = {
      {u"a-b-c", u"-", u"+", {}, u"a+b-c"},
      {u"a-b-c", u"-", u"+", {rfReplaceAll}, u"a+b+c"},
      {u"aXbxc", u"x", u"", {rfReplaceAll}, u"aXbc"},
      {u"aXbxc", u"x", u"", {rfReplaceAll, rfIgnoreCase}, u"abc"},
      {u"aXbxc", u"x", u"__", {rfIgnoreCase}, u"a__bxc"},
      // Case-insensitive matching is Unicode-aware and keeps the untouched text as it was.
      {u"Ёлка и ёж", u"ё", u"е", {rfReplaceAll, rfIgnoreCase}, u"елка и еж"},
      {u"Straße STRASSE", u"SS", u"s", {rfReplaceAll, rfIgnoreCase}, u"Straße STRAsE"},
      // Matches do not overlap, and replaced text is not searched again.
      {u"aaaa", u"aa", u"a", {rfReplaceAll}, u"aa"},
      {u"abc", u"b", u"bb", {rfReplaceAll}, u"abbc"},
      {u"abc", u"", u"x", {rfReplaceAll}, u"abc"},
      {u"", u"a", u"x", {rfReplaceAll}, u""},
  };
  for (const Case& c : cases)
    EXPECT_EQ(StringReplace(c.S, c.Old, c.New, c.Flags), c.Expected) << testing::PrintToString(c.S);
}

// Quoting doubles each inner quote and wraps the result, so dequoting with the same quote
// character must restore texts made up only of quotes, empty text and text holding a NUL.
TEST(StringsTest, QuotingRoundTripsThroughDequoting) {
  const String texts[] = {u"", u"plain", u"it's", u"''", u"'", u"a\"b", String(u"nul\0'in", 7)};
  for (const String& t : texts) {
    EXPECT_EQ(AnsiDequotedStr(QuotedStr(t), u'\''), t) << testing::PrintToString(t);
    EXPECT_EQ(AnsiDequotedStr(AnsiQuotedStr(t, u'"'), u'"'), t) << testing::PrintToString(t);
  }
  EXPECT_EQ(QuotedStr(u"it's"), u"'it''s'");
  EXPECT_EQ(AnsiQuotedStr(u"say \"hi\"", u'"'), u"\"say \"\"hi\"\"\"");
}

// Quotes are removed only if the opening quote's partner is the last character. In "'ab'c'" the
// text closes early, and in "'''" the last two quotes read as one doubled quote, leaving nothing
// to close it; both come back whole.
TEST(StringsTest, DequotingReturnsTextThatIsNotOneQuotedTextUnchanged) {
  struct Case {
    String S, Expected;
  };
  const Case cases[] = {
      {u"'a''b'", u"a'b"}, {u"''", u""},           {u"abc", u"abc"},           {u"'abc", u"'abc"}, {u"abc'", u"abc'"},
      {u"'", u"'"},        {u"'ab'c'", u"'ab'c'"}, {u"'abc'def", u"'abc'def"}, {u"'''", u"'''"},   {u"\"x\"", u"\"x\""},
      {u"", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(AnsiDequotedStr(c.S, u'\''), c.Expected) << testing::PrintToString(c.S);
}

TEST(StringsTest, ExtractQuotedStrAdvancesPastTheClosingQuote) {
  const Char text[] = u"'a''b' rest";
  // The function moves this pointer itself, so a caller can go on parsing from where it stops,
  // here the blank after the closing quote.
  const Char* p = text;
  EXPECT_EQ(AnsiExtractQuotedStr(p, u'\''), u"a'b");
  EXPECT_EQ(String(p), u" rest");

  // A missing closing quote is tolerated, unlike in AnsiDequotedStr: everything up to the NUL is
  // returned, and the pointer rests on the NUL, not past it.
  const Char unterminated[] = u"'abc";
  p = unterminated;
  EXPECT_EQ(AnsiExtractQuotedStr(p, u'\''), u"abc");
  EXPECT_EQ(*p, u'\0');

  // With no opening quote nothing is consumed. A caller that loops must notice the unmoved
  // pointer, as the empty result alone could also mean "''".
  const Char notQuoted[] = u"abc";
  p = notQuoted;
  EXPECT_EQ(AnsiExtractQuotedStr(p, u'\''), u"");
  EXPECT_EQ(p, notQuoted);

  p = nullptr;
  EXPECT_EQ(AnsiExtractQuotedStr(p, u'\''), u"");
}

// Only CR followed by LF counts as a single break. "\n\r" is therefore two breaks, and "\r\r\n\n"
// is three: CR, CR LF, LF.
TEST(StringsTest, AdjustLineBreaksMakesEveryBreakCrLf) {
  struct Case {
    String S, Expected;
  };
  const Case cases[] = {
      {u"a\nb", u"a\r\nb"},           {u"a\rb", u"a\r\nb"},   {u"a\r\nb", u"a\r\nb"},       {u"a\n\rb", u"a\r\n\r\nb"},
      {u"\r\r\n\n", u"\r\n\r\n\r\n"}, {u"end\r", u"end\r\n"}, {u"no breaks", u"no breaks"}, {u"", u""},
  };
  for (const Case& c : cases) EXPECT_EQ(AdjustLineBreaks(c.S), c.Expected) << testing::PrintToString(c.S);
}

}  // namespace
}  // namespace rtl
