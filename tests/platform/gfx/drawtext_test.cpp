/*
 * Checks DrawText and DrawTextEx on a canvas whose characters are 7 wide and 13 high, so expected
 * coordinates follow from counting characters. A test draws through the canvas's DC, and the
 * canvas records the text runs, which the helpers reduce to text plus starting point and compare
 * in drawing order. Measuring is checked through the returned height and the rewritten rectangle,
 * while pixel and ink probes cover underlines, clipping and reading order. The record accumulates
 * over draws, so a test that compares a second drawing on the same canvas clears the log first.
 */
#include <gtest/gtest.h>

#include "platform/gfx/text.h"
#include "tests/platform/gfx/text_test_support.h"

namespace gfx {
namespace {

struct Line {
  rtl::String Text;
  TPoint Origin;
};

std::vector<Line> LinesDrawn(const FixedTextCanvas& Canvas) {
  std::vector<Line> lines;
  // A run's origin is its first recorded point; at() throws if a record has no points.
  for (const TDrawRecord& r : Canvas.Texts()) lines.push_back({r.Text, r.Points.at(0)});
  return lines;
}

void ExpectLines(const FixedTextCanvas& Canvas, const std::vector<Line>& Expected) {
  const std::vector<Line> lines = LinesDrawn(Canvas);
  // The size check must be fatal because the loop indexes both vectors by the same i. It returns
  // from this helper only, so the calling test carries on.
  ASSERT_EQ(lines.size(), Expected.size());
  for (size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].Text, Expected[i].Text) << i;
    EXPECT_EQ(lines[i].Origin, Expected[i].Origin) << i;
  }
}

TEST(DrawText, CalcRectWidensOrNarrowsToTheText) {
  FixedTextCanvas canvas;
  struct Case {
    rtl::String Text;
    unsigned Format;
    TRect In, Out;
    int Height;
  };
  // Measuring can shrink or grow the rectangle. At width 60, "one two" (49) and "three" (35) give
  // 49 x 26; at width 30 each word takes its own line and the widest, "three", pushes the right
  // edge out to 35. A prefix ampersand takes no width unless DT_NOPREFIX is set, and empty text
  // collapses the rectangle to its top left corner.
  const Case cases[] = {
      {u"Hello", DT_SINGLELINE, Rect(0, 0, 0, 0), Rect(0, 0, 35, 13), 13},
      {u"Hello", DT_SINGLELINE, Rect(5, 5, 200, 100), Rect(5, 5, 40, 18), 13},
      {u"one two three", DT_WORDBREAK, Rect(0, 0, 60, 0), Rect(0, 0, 49, 26), 26},
      {u"one two three", DT_WORDBREAK, Rect(0, 0, 30, 0), Rect(0, 0, 35, 39), 39},
      {u"a\r\nbcd\nef", 0, Rect(0, 0, 0, 0), Rect(0, 0, 21, 39), 39},
      {u"&File", DT_SINGLELINE, Rect(0, 0, 0, 0), Rect(0, 0, 28, 13), 13},
      {u"&File", DT_SINGLELINE | DT_NOPREFIX, Rect(0, 0, 0, 0), Rect(0, 0, 35, 13), 13},
      {u"", DT_SINGLELINE, Rect(0, 0, 10, 10), Rect(0, 0, 0, 0), 0},
  };
  for (const Case& c : cases) {
    // DrawText writes its result into the rectangle, so it gets a copy of the constant input.
    TRect r = c.In;
    EXPECT_EQ(DrawText(canvas.DC(), c.Text, r, c.Format | DT_CALCRECT), c.Height) << rtl::StringToUtf8(c.Text);
    EXPECT_EQ(r, c.Out) << rtl::StringToUtf8(c.Text);
  }
  EXPECT_TRUE(canvas.Texts().empty());
}

TEST(DrawText, WordBreakPutsWordsOnLinesThatFit) {
  FixedTextCanvas canvas;
  TRect r = Rect(10, 0, 90, 60);
  // The width of 80 holds 11 characters; "one two three" needs 13, so the break falls before
  // "three" and the space there is dropped.
  EXPECT_EQ(DrawText(canvas.DC(), u"one two three four", r, DT_WORDBREAK), 26);
  ExpectLines(canvas, {{u"one two", Point(10, 0)}, {u"three four", Point(10, 13)}});
}

TEST(DrawText, AWordWiderThanTheLineStaysWholeUnlessInAnEditControl) {
  FixedTextCanvas canvas;
  TRect r = Rect(0, 0, 30, 60);
  DrawText(canvas.DC(), u"abcdefgh ij", r, DT_WORDBREAK);
  ExpectLines(canvas, {{u"abcdefgh", Point(0, 0)}, {u"ij", Point(0, 13)}});
  canvas.Log().Clear();
  // Width 30 holds four characters (28), so the eight-letter word splits into two pieces.
  DrawText(canvas.DC(), u"abcdefgh ij", r, DT_WORDBREAK | DT_EDITCONTROL);
  ExpectLines(canvas, {{u"abcd", Point(0, 0)}, {u"efgh", Point(0, 13)}, {u"ij", Point(0, 26)}});
}

TEST(DrawText, EndEllipsisCutsTheLineToFit) {
  FixedTextCanvas canvas;
  TRect r = Rect(0, 0, 50, 13);
  DrawText(canvas.DC(), u"Расписание врачей", r, DT_SINGLELINE | DT_END_ELLIPSIS);
  // Seven characters fit in 50: four letters and three dots, 49 wide.
  ExpectLines(canvas, {{u"Расп...", Point(0, 0)}});
  TRect fits = Rect(0, 20, 200, 33);
  canvas.Log().Clear();
  DrawText(canvas.DC(), u"short", fits, DT_SINGLELINE | DT_END_ELLIPSIS);
  ExpectLines(canvas, {{u"short", Point(0, 20)}});
}

TEST(DrawText, PathEllipsisKeepsTheFileName) {
  FixedTextCanvas canvas;
  TRect r = Rect(0, 0, 120, 13);
  DrawText(canvas.DC(), u"C:\\clinic\\schedules\\today.json", r, DT_SINGLELINE | DT_PATH_ELLIPSIS);
  // The result is 17 characters, 119 wide, just inside 120. The middle directories give way to the
  // dots.
  ExpectLines(canvas, {{u"C:\\...\\today.json", Point(0, 0)}});
}

TEST(DrawText, EditControlEllipsisEndsTheLastVisibleLine) {
  FixedTextCanvas canvas;
  TRect r = Rect(0, 0, 56, 26);
  DrawText(canvas.DC(), u"one two three four five", r, DT_WORDBREAK | DT_EDITCONTROL | DT_END_ELLIPSIS);
  // Two lines fit in the height of 26. "three four" would need 70 of the 56 available, so "three"
  // ends the last line with text still left over, and its dots fill the width exactly.
  ExpectLines(canvas, {{u"one two", Point(0, 0)}, {u"three...", Point(0, 13)}});
}

TEST(DrawText, AlignmentAndVerticalPlacementOnASingleLine) {
  struct Case {
    unsigned Format;
    TPoint Origin;
    // Distance from the rectangle's top to the bottom of the text, not the text height: centred
    // text starts at 10 + (40 - 13) / 2 = 23, rounded down, and ends at 36, giving 26.
    int Answer;
  };
  // "abcd" is 28 x 13 in a 100 x 40 rectangle at (10, 10).
  const Case cases[] = {
      {DT_LEFT, Point(10, 10), 13},    {DT_CENTER, Point(46, 10), 13}, {DT_RIGHT, Point(82, 10), 13},
      {DT_VCENTER, Point(10, 23), 26}, {DT_BOTTOM, Point(10, 37), 40}, {DT_CENTER | DT_VCENTER, Point(46, 23), 26},
  };
  for (const Case& c : cases) {
    FixedTextCanvas canvas;
    TRect r = Rect(10, 10, 110, 50);
    EXPECT_EQ(DrawText(canvas.DC(), u"abcd", r, c.Format | DT_SINGLELINE), c.Answer) << c.Format;
    ExpectLines(canvas, {{u"abcd", c.Origin}});
  }
}

TEST(DrawText, CentredLinesOfAWrappedParagraph) {
  FixedTextCanvas canvas;
  TRect r = Rect(0, 0, 70, 60);
  DrawText(canvas.DC(), u"one two three", r, DT_WORDBREAK | DT_CENTER);
  // Each line is centred by its own width, halves rounded down: (70 - 49) / 2 = 10 and (70 - 35) /
  // 2 = 17.
  ExpectLines(canvas, {{u"one two", Point(10, 0)}, {u"three", Point(17, 13)}});
}

TEST(DrawText, RightToLeftReadingKeepsTheAlignmentAndReadsFromTheRight) {
  FixedTextCanvas canvas;
  TRect r = Rect(0, 0, 100, 13);
  DrawText(canvas.DC(), u"ab:", r, DT_SINGLELINE | DT_RIGHT | DT_RTLREADING);
  ExpectLines(canvas, {{u"ab:", Point(79, 0)}});
  EXPECT_NE(canvas.Texts()[0].Flags & static_cast<int>(ETO_RTLREADING), 0);
  // The colon, a neutral at the end of a right-to-left line, shows at its left; the
  // fixed engine draws it like a letter, so the ink cells are the same three.
  EXPECT_TRUE(canvas.InkAt(79, 0) && canvas.InkAt(86, 0) && canvas.InkAt(93, 0));

  canvas.Log().Clear();
  TRect rtl_space = Rect(0, 20, 100, 33);
  DrawText(canvas.DC(), u"ab ", rtl_space, DT_SINGLELINE | DT_RTLREADING);
  // Read from the right, the trailing space lands in the leftmost cell, so the letters start at 7.
  EXPECT_FALSE(canvas.InkAt(0, 20));
  EXPECT_TRUE(canvas.InkAt(7, 20));
}

TEST(DrawText, PrefixUnderlinesTheAcceleratorAndDoubledAmpersandIsLiteral) {
  FixedTextCanvas canvas;
  TRect r = Rect(0, 0, 200, 20);
  DrawText(canvas.DC(), u"Fi&nd && Go", r, DT_SINGLELINE);
  ExpectLines(canvas, {{u"Find & Go", Point(0, 0)}});
  // The underline is one row under the baseline (ascent 11), under "n" only.
  EXPECT_EQ(canvas.Pixel(14, 12), 0x000000u);
  EXPECT_EQ(canvas.Pixel(20, 12), 0x000000u);
  EXPECT_EQ(canvas.Pixel(13, 12), 0xFFFFFFu);
  EXPECT_EQ(canvas.Pixel(21, 12), 0xFFFFFFu);

  FixedTextCanvas plain;
  DrawText(plain.DC(), u"Fi&nd", r, DT_SINGLELINE | DT_NOPREFIX);
  ExpectLines(plain, {{u"Fi&nd", Point(0, 0)}});
  EXPECT_EQ(plain.Pixel(14, 12), 0xFFFFFFu);
}

TEST(DrawText, ExpandTabsStopsEveryEightAverageCharacters) {
  FixedTextCanvas canvas;
  TRect r = Rect(0, 0, 200, 20);
  DrawText(canvas.DC(), u"ab\tcd", r, DT_SINGLELINE | DT_EXPANDTABS);
  // The tab splits the text into two runs, the second starting at the stop 8 * 7 = 56.
  ExpectLines(canvas, {{u"ab", Point(0, 0)}, {u"cd", Point(56, 0)}});
  TRect calc = Rect(0, 0, 0, 0);
  DrawText(canvas.DC(), u"ab\tcd", calc, DT_SINGLELINE | DT_EXPANDTABS | DT_CALCRECT);
  EXPECT_EQ(calc.Right, 70);
}

TEST(DrawText, ParamsMarginsNarrowTheLine) {
  FixedTextCanvas canvas;
  DRAWTEXTPARAMS params;
  params.iLeftMargin = 5;
  params.iRightMargin = 7;
  TRect r = Rect(0, 0, 100, 20);
  DrawTextEx(canvas.DC(), u"abc", 3, r, DT_SINGLELINE | DT_RIGHT, &params);
  // The right margin moves the edge to 93, and 93 - 21 = 72.
  ExpectLines(canvas, {{u"abc", Point(72, 0)}});
  EXPECT_EQ(params.uiLengthDrawn, 3u);
  TRect calc = Rect(0, 0, 0, 0);
  DrawTextEx(canvas.DC(), u"abc", 3, calc, DT_SINGLELINE | DT_CALCRECT, &params);
  // The measured width includes both margins: 5 + 21 + 7.
  EXPECT_EQ(calc.Right, 33);
  DRAWTEXTPARAMS wrong;
  // A structure size that doesn't match makes the call return 0.
  wrong.cbSize = 16;
  EXPECT_EQ(DrawTextEx(canvas.DC(), u"abc", 3, r, 0, &wrong), 0);
}

TEST(DrawText, TextIsClippedToTheRectangleUnlessNoClip) {
  FixedTextCanvas canvas;
  TRect r = Rect(0, 0, 10, 13);
  DrawText(canvas.DC(), u"ab", r, DT_SINGLELINE);
  // The "b" cell starts at 7 and crosses the right edge at 10.
  EXPECT_FALSE(canvas.InkAt(7, 0));
  TRect free = Rect(0, 20, 10, 33);
  DrawText(canvas.DC(), u"ab", free, DT_SINGLELINE | DT_NOCLIP);
  EXPECT_TRUE(canvas.InkAt(7, 20));
}

}  // namespace
}  // namespace gfx
