/*
 * Checks text searching: finding one substring, collecting all positions, locating a string in a
 * list, telling the reading direction and formatting by a mask. The single search counts from 1
 * and returns 0 for no match, while the position list counts from 0. A search that ignores case
 * can be routed through a global hook, which is empty by default; the test that installs one
 * removes it again, as other tests rely on that.
 */
#include "components/tools/text/text_search.h"

#include <gtest/gtest.h>

#include <string_view>
#include <vector>

#include "platform/rtl/scope.h"

namespace {

using namespace std::literals;
using rtl::String;

// The texts are views so that a literal with a NUL inside keeps its full length. StartPos and
// Expected count from 1, and an Expected of 0 means no match.
struct FindCase {
  std::u16string_view SubStr;
  std::u16string_view S;
  bool IgnoreCase;
  bool WholeWords;
  int StartPos;
  int Expected;
};

TEST(FindSubstring, FindsWholeWordsPlainMatchesAndNothingOutsideItsRange) {
  // In "xab ab" the find at 2 follows a letter, so a whole-word search goes on to 5 while a plain
  // one stops at 2. A start below 1 or past the end finds nothing, as does an empty search text.
  const FindCase cases[] = {
      {u"ab", u"xab ab", false, true, 1, 5},
      {u"ab", u"xab ab", false, false, 1, 2},
      {u"AB", u"x ab", true, true, 1, 3},
      // The only match ends the text after a letter: given up at once.
      {u"ab", u"xxab", false, true, 1, 0},
      {u"", u"abc", false, false, 1, 0},
      {u"", u"abc", false, true, 1, 0},
      {u"a", u"abc", false, false, 0, 0},
      {u"a", u"abc", false, true, 4, 0},
      {u"b", u"abc", false, false, 2, 2},
      // Rejected inside a word, accepted further on.
      {u"ab", u"abc ab", false, true, 1, 5},
      {u"ёлка", u"Ёлка, ель", true, true, 1, 1},
      {u"ёлка", u"Ёлка, ель", false, false, 1, 0},
      {u"ab", u"x\u00A0ab\u00A0y", false, true, 1, 3},
      {u"ab", u"\u201Cab\u201D", false, true, 1, 2},
      {u"ab", u"\u201Aab\u201E", false, true, 1, 2},
      {u"ab", u"1\tab\t2", false, true, 1, 3},
      {u"ab", u"(ab)", false, true, 1, 2},
      // A NUL after the match is no character: the match ends a word, ...
      {u"ab", u"ab\0x"sv, false, true, 1, 1},
      // ... and after a rejected match it ends the search.
      {u"ab", u"xab\0 ab"sv, false, true, 1, 0},
  };
  for (const FindCase& c : cases)
    EXPECT_EQ(vd::FindSubstringVd(String(c.SubStr), String(c.S), c.IgnoreCase, c.WholeWords, c.StartPos),
              c.Expected)
        << rtl::StringToUtf8(String(c.SubStr)) << " in " << rtl::StringToUtf8(String(c.S)) << " whole " << c.WholeWords << " from " << c.StartPos;
}

TEST(FindSubstring, TheDelimiterListHasThirtyOneCharacters) {
  // The size and one character near the end are pinned, so a delimiter lost or added in the list
  // is noticed.
  EXPECT_EQ(vd::kDefaultWordDelimitersVd.size(), 31u);
  EXPECT_EQ(vd::kDefaultWordDelimitersVd[29], u'\u201A');
  EXPECT_EQ(vd::WordDelimitersVd, vd::kDefaultWordDelimitersVd);
}

struct HookCall {
  String SubStr, S;
  bool IgnoreCase, WholeWords;
  int StartPos;
};
// The hook is a plain function that can carry no state, so its calls are collected here; a test
// must clear this before it counts.
std::vector<HookCall> g_hookCalls;

// Notes the arguments and then runs the real search, so the caller gets true positions and carries
// on as usual.
rtl::Integer RecordingSearchHook(const String& SubStr, const String& S, bool IgnoreCase, bool WholeWords,
                                 rtl::Integer StartPos) {
  g_hookCalls.push_back({SubStr, S, IgnoreCase, WholeWords, StartPos});
  return vd::FindSubstringVd(SubStr, S, IgnoreCase, WholeWords, StartPos);
}

TEST(FindSubstringPositions, GivesZeroBasedPositionsAndFirstOnlyTellsAFindAtTheStart) {
  // The 99 left in the vector shows that old content is discarded before the finds are added.
  std::vector<rtl::Integer> positions{99};
  EXPECT_TRUE(vd::FindSubstringPositionsVd(u"ab ab xab", u"ab", positions, false, false, false));
  EXPECT_EQ(positions, (std::vector<rtl::Integer>{0, 3, 7}));
  EXPECT_TRUE(vd::FindSubstringPositionsVd(u"ab ab xab", u"ab", positions, false, true, false));
  EXPECT_EQ(positions, (std::vector<rtl::Integer>{0, 3}));
  // Overlapping finds: each search starts one past the last find.
  EXPECT_TRUE(vd::FindSubstringPositionsVd(u"aaa", u"aa", positions, false, false, false));
  EXPECT_EQ(positions, (std::vector<rtl::Integer>{0, 1}));

  EXPECT_TRUE(vd::FindSubstringPositionsVd(u"ab ab", u"ab", positions, false, false, true));
  EXPECT_EQ(positions, (std::vector<rtl::Integer>{0}));
  // With the last flag set, the search stops at its first find. A find further in is still
  // reported in the positions, but the result is true only for position 0.
  EXPECT_FALSE(vd::FindSubstringPositionsVd(u"xab ab", u"ab", positions, false, false, true));
  EXPECT_EQ(positions, (std::vector<rtl::Integer>{1}));

  EXPECT_FALSE(vd::FindSubstringPositionsVd(u"abc", u"", positions, false, false, false));
  EXPECT_TRUE(positions.empty());
  EXPECT_FALSE(vd::FindSubstringPositionsVd(u"abc", u"x", positions, true, false, false));
}

TEST(FindSubstringPositions, IgnoringCaseSearchesPlainlyWhileTheHookIsEmpty) {
  // Guards the precondition: with a hook installed, this search would take the other way.
  ASSERT_EQ(vd::TextSearchHookVd, nullptr);
  std::vector<rtl::Integer> positions;
  EXPECT_TRUE(vd::FindSubstringPositionsVd(u"Ab xaB AB", u"ab", positions, true, true, false));
  EXPECT_EQ(positions, (std::vector<rtl::Integer>{0, 7}));
}

TEST(FindSubstringPositions, IgnoringCaseGoesThroughTheHookWithUpperCasedTexts) {
  g_hookCalls.clear();
  vd::TextSearchHookVd = &RecordingSearchHook;
  // The hook is global; it is emptied even if an ASSERT ends the test early.
  rtl::ScopeExit restore([] { vd::TextSearchHookVd = nullptr; });
  std::vector<rtl::Integer> positions;
  EXPECT_TRUE(vd::FindSubstringPositionsVd(u"Ab aB", u"ab", positions, true, true, false));
  EXPECT_EQ(positions, (std::vector<rtl::Integer>{0, 3}));
  // Must stop the test on a mismatch, because the loop below indexes starts, which has three
  // entries.
  ASSERT_EQ(g_hookCalls.size(), 3u);
  // Finds at 1 and 4 in "AB AB" make the next searches start at 2 and 5; the one from 5 finds
  // nothing and ends the loop.
  const int starts[] = {1, 2, 5};
  for (std::size_t i = 0; i < g_hookCalls.size(); ++i) {
    EXPECT_EQ(g_hookCalls[i].SubStr, u"AB");
    EXPECT_EQ(g_hookCalls[i].S, u"AB AB");
    // Both texts are already in upper case when they reach the hook, so it is asked for an exact
    // comparison.
    EXPECT_FALSE(g_hookCalls[i].IgnoreCase);
    EXPECT_TRUE(g_hookCalls[i].WholeWords);
    EXPECT_EQ(g_hookCalls[i].StartPos, starts[i]);
  }
  // A case-sensitive search never asks the hook.
  g_hookCalls.clear();
  vd::FindSubstringPositionsVd(u"ab", u"ab", positions, false, false, false);
  EXPECT_TRUE(g_hookCalls.empty());
}

TEST(StringsLocate, MatchesWholeOrPartialTextsWithOrWithoutCase) {
  rtl::TStringList strings;
  for (const char16_t* s : {u"Alpha", u"alphabet", u"Be", u"beta"}) strings.Add(s);
  // The first match in list order wins: "alp" gives 0 without regard to case but 1 with it.
  // Without the partial option the whole string must match, so "be" finds "Be" and not "beta".
  struct {
    const char16_t* Text;
    db::TLocateOptions Options;
    int Expected;
  } const cases[] = {
      {u"alp", {db::loPartialKey, db::loCaseInsensitive}, 0},
      {u"alp", {db::loPartialKey}, 1},
      {u"alp", {}, -1},
      {u"be", {db::loCaseInsensitive}, 2},
      {u"BETA", {db::loCaseInsensitive}, 3},
      {u"BETA", {}, -1},
      // Strings shorter than the text never match, even partially.
      {u"Alphabets", {db::loPartialKey, db::loCaseInsensitive}, -1},
  };
  for (const auto& c : cases) EXPECT_EQ(vd::StringsLocateVd(&strings, c.Text, c.Options), c.Expected) << rtl::StringToUtf8(String(c.Text));
}

TEST(TextStartsRightToLeft, FollowsTheFirstCharactersDirection) {
  // A leading space has no direction of its own, so the default decides; Arabic-Indic digits count
  // as right-to-left. An empty text gives false even when the default is true.
  struct {
    const char16_t* Text;
    bool Default;
    bool Expected;
  } const cases[] = {
      {u"שלום", false, true},   {u"مرحبا", false, true}, {u"\u0661\u0662", false, true},
      {u"abc", true, false},    {u" abc", true, true},   {u" abc", false, false},
      {u"", true, false},
  };
  for (const auto& c : cases) EXPECT_EQ(vd::TextStartsRightToLeftVd(c.Text, c.Default), c.Expected) << rtl::StringToUtf8(String(c.Text));
}

// The mask's second field tells whether the value carries the literals, and the third is the
// character that fills the missing last digit: "_" in one case, "*" in the other.
TEST(FormatMaskText, PadsLiteralsOrFormatsByTheMasksSaveField) {
  // Saved literals: the value carries them already.
  EXPECT_EQ(vd::FormatMaskTextVd(u"00-00;1;_", u"12-3"), u"12-3_");
  // Literals not saved: the value lacks them and the mask puts them in.
  EXPECT_EQ(vd::FormatMaskTextVd(u"00-00;0;*", u"123"), u"12-3*");
}

}  // namespace
