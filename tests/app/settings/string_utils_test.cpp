/*
 * Pins down the two text helpers with tables of inputs and results. ReplaceAllText works from left
 * to right and respects letter case; PosFrom counts positions from 1 and answers 0 when nothing is
 * found.
 */
#include "app/settings/string_utils.h"

#include <gtest/gtest.h>

namespace {

struct TReplaceCase {
  const char16_t* Text;
  const char16_t* Old;
  const char16_t* New;
  const char16_t* Expected;
};

// In "aaa", replacing "aa" by "b" gives "ba": the search goes on behind the match, where a single
// "a" is left. Replacing "a" by "aa" gives six letters, as inserted text is not searched again.
TEST(ReplaceAllText, ReplacesEveryOccurrenceWithoutOverlapOrRescanning) {
  const TReplaceCase cases[] = {
      {u"<p>$DOCTOR_LIST$</p><i>$DOCTOR_LIST$</i>", u"$DOCTOR_LIST$", u"{a},{b}", u"<p>{a},{b}</p><i>{a},{b}</i>"},
      {u"aaa", u"aa", u"b", u"ba"},
      {u"aaa", u"a", u"aa", u"aaaaaa"},
      {u"xaxbxa", u"a", u"", u"xxbx"},
      {u"abcabc", u"bc", u"XY", u"aXYaXY"},
      {u"abc", u"", u"Z", u"abc"},
      {u"abc", u"d", u"Z", u"abc"},
      {u"", u"a", u"Z", u""},
      {u"ab", u"abc", u"Z", u"ab"},
      {u"Abc", u"a", u"Z", u"Abc"},
      {u"ёжЁж", u"ж", u"zz", u"ёzzЁzz"},
  };
  for (const TReplaceCase& c : cases)
    EXPECT_EQ(app::ReplaceAllText(c.Text, c.Old, c.New), rtl::String(c.Expected)) << rtl::StringToUtf8(c.Text);
}

TEST(ReplaceAllText, LongReplacementInLargeTemplate) {
  rtl::String page(100000, u'.');
  page.insert(50000, u"$X$");
  page += u"$X$";
  const rtl::String list(20000, u'd');
  const rtl::String result = app::ReplaceAllText(page, u"$X$", list);
  // Both three-character markers go and two lists of 20000 come in: 140000 characters.
  ASSERT_EQ(result.size(), 100000u + 2 * list.size());
  EXPECT_EQ(result.substr(50000, list.size()), list);
  EXPECT_EQ(result.substr(result.size() - list.size()), list);
}

TEST(PosFrom, FindsFirstOccurrenceAtOrAfterOffset) {
  // In "xabab", offset 3 skips the match at 2 and finds the one at 4. Offset 0 acts like 1.
  struct TCase {
    const char16_t* Old;
    const char16_t* Text;
    rtl::Integer Offset;
    rtl::Integer Expected;
  } const cases[] = {
      {u"ab", u"xabab", 1, 2},    {u"ab", u"xabab", 2, 2}, {u"ab", u"xabab", 3, 4}, {u"ab", u"xabab", 5, 0},
      {u"aXb", u"aYb aXb", 1, 5}, {u"a", u"", 1, 0},       {u"", u"abc", 1, 0},     {u"abc", u"ab", 1, 0},
      {u"b", u"ab", 99, 0},       {u"b", u"ab", 0, 2},
  };
  for (const auto& c : cases)
    EXPECT_EQ(app::PosFrom(c.Old, c.Text, c.Offset), c.Expected)
        << rtl::StringToUtf8(c.Old) << " in " << rtl::StringToUtf8(c.Text);
}

}  // namespace
