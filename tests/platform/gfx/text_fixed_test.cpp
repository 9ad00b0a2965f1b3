/*
 * Pins down the fixed text engine, whose characters are all seven pixels wide, and the text
 * measuring and output functions that draw with it. Because each character is a plain ink box in a
 * known cell, expected extents and pixels can be worked out by hand. Tests draw on a
 * FixedTextCanvas, then read its pixels or the text records it kept, moving on from plain output
 * to alignment, clipping, reading direction and transformed contexts.
 */
#include <gtest/gtest.h>

#include "platform/gfx/text.h"
#include "tests/platform/gfx/text_test_support.h"

namespace gfx {
namespace {

TEST(FixedTextEngine, MetricsFollowTheFontHeight) {
  struct Case {
    rtl::Integer Height, Expected;
  };
  // A negative height leaves out the two pixels of internal leading, so -11 gives 11 + 2 = 13 and
  // -8 gives 10. A positive height is the whole cell and is taken as it is, and zero gives the
  // default of 13.
  for (Case c : {Case{-11, 13}, Case{16, 16}, Case{-8, 10}, Case{0, 13}, Case{20, 20}}) {
    TFontDescription font = DefaultFontDescription();
    font.Height = c.Height;
    const TTextMetric tm = FixedTextEngine().Metrics(font);
    EXPECT_EQ(tm.tmHeight, c.Expected) << c.Height;
    EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
    EXPECT_EQ(tm.tmInternalLeading, 2);
    EXPECT_EQ(tm.tmExternalLeading, 0);
    EXPECT_EQ(tm.tmAveCharWidth, 7);
    EXPECT_EQ(tm.tmOverhang, 0);
  }
}

TEST(FixedTextEngine, EveryCharacterIsSevenPixelsAndAPairCountsOnce) {
  std::vector<rtl::Integer> cumulative;
  EXPECT_EQ(FixedTextEngine().Measure(DefaultFontDescription(), u"Wg", &cumulative), 14);
  EXPECT_EQ(cumulative, (std::vector<rtl::Integer>{7, 14}));
  EXPECT_EQ(FixedTextEngine().Measure(DefaultFontDescription(), u"a\U0001F600b", &cumulative), 21);
  // There is one entry per UTF-16 unit, not per character. The second half of the surrogate pair
  // adds no width, so 14 appears twice. The vector still held two entries from the call before,
  // and they are replaced.
  EXPECT_EQ(cumulative, (std::vector<rtl::Integer>{7, 14, 14, 21}));
}

TEST(TextMeasure, ExtentsOfTheSelectedFontAndTheScreenFont) {
  FixedTextCanvas canvas;
  EXPECT_EQ(TextExtent(canvas.DC(), u"Wg"), Size(14, 13));
  // An empty string still has the height of the font's line.
  EXPECT_EQ(TextHeight(canvas.DC(), u""), 13);
  TTextMetric tm;
  ASSERT_TRUE(GetTextMetrics(canvas.DC(), tm));
  EXPECT_EQ(tm.tmHeight, 13);

  HDC screen = GetDC(nullptr);
  EXPECT_EQ(TextHeight(screen, u"0"), 16);
  ReleaseDC(nullptr, screen);
}

TEST(TextMeasure, ExtentArrayAndFitAgainstTheMaximumExtent) {
  FixedTextCanvas canvas;
  int fit = -1;
  int dx[5] = {};
  TSize size;
  ASSERT_TRUE(GetTextExtentExPoint(canvas.DC(), u"Hello", 5, 20, &fit, dx, size));
  // Two characters take 14 of the 20 pixels and a third would need 21. The limit affects only the
  // fit: the size and the array still cover all five characters.
  EXPECT_EQ(fit, 2);
  EXPECT_EQ(size, Size(35, 13));
  EXPECT_EQ(std::vector<int>(dx, dx + 5), (std::vector<int>{7, 14, 21, 28, 35}));
  // A count of -1 means the whole string, and the array may be left out.
  ASSERT_TRUE(GetTextExtentExPoint(canvas.DC(), u"Hello", -1, 10000, &fit, nullptr, size));
  EXPECT_EQ(fit, 5);
}

TEST(TextOut, DrawsOneInkBoxPerCharacterAndNoneForSpaces) {
  FixedTextCanvas canvas;
  SetTextColor(canvas.DC(), 0x0000FF);
  ASSERT_TRUE(TextOut(canvas.DC(), 10, 5, u"a b"));
  // The cell starts at (10, 5) and is 7 by 13. Its ink spans x 11 to 15 and y 7 to 15, below two
  // rows of leading and above two rows of descent.
  EXPECT_EQ(canvas.Pixel(11, 7), 0x0000FFu);   // first cell, top-left of its ink
  EXPECT_EQ(canvas.Pixel(15, 15), 0x0000FFu);  // first cell, bottom-right of its ink
  EXPECT_EQ(canvas.Pixel(10, 7), 0xFFFFFFu);   // the cell's left gap
  EXPECT_EQ(canvas.Pixel(11, 6), 0xFFFFFFu);   // internal leading
  EXPECT_EQ(canvas.Pixel(11, 16), 0xFFFFFFu);  // descent
  EXPECT_FALSE(canvas.InkAt(17, 5));
  EXPECT_TRUE(canvas.InkAt(24, 5));
  const std::vector<TDrawRecord> texts = canvas.Texts();
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Text, u"a b");
  EXPECT_EQ(texts[0].Rect, Rect(10, 5, 31, 18));
  EXPECT_EQ(texts[0].Color, 0x0000FFu);
}

// The text is 14 by 13 and the given point is (50, 20). Right alignment starts it at 50 - 14 = 36
// and centring at 50 - 7 = 43. Bottom puts its top at 20 - 13 = 7, and baseline at 20 - 11 = 9, as
// the ascent is 11.
TEST(TextOut, AlignmentPicksWhichPointOfTheTextIsGiven) {
  struct Case {
    unsigned Align;
    TRect Cell;
  };
  for (Case c : {Case{TA_LEFT | TA_TOP, Rect(50, 20, 64, 33)}, Case{TA_RIGHT, Rect(36, 20, 50, 33)},
                 Case{TA_CENTER, Rect(43, 20, 57, 33)}, Case{TA_BOTTOM, Rect(50, 7, 64, 20)},
                 Case{TA_BASELINE, Rect(50, 9, 64, 22)}}) {
    FixedTextCanvas canvas;
    SetTextAlign(canvas.DC(), c.Align);
    TextOut(canvas.DC(), 50, 20, u"ab");
    ASSERT_EQ(canvas.Texts().size(), 1u);
    EXPECT_EQ(canvas.Texts()[0].Rect, c.Cell) << c.Align;
  }
}

TEST(ExtTextOut, OpaqueFillsTheRectangleAndClippedCutsTheText) {
  FixedTextCanvas canvas;
  SetBkColor(canvas.DC(), 0x00FF00);
  // The rectangle is 14 wide, room for two of the four characters; the third would start at its
  // exclusive right edge, 24.
  const TRect r = Rect(10, 10, 24, 30);
  ASSERT_TRUE(ExtTextOut(canvas.DC(), 10, 10, ETO_OPAQUE | ETO_CLIPPED, &r, u"abcd"));
  EXPECT_EQ(canvas.Pixel(10, 29), 0x00FF00u);  // background inside the rectangle
  EXPECT_EQ(canvas.Pixel(24, 10), 0xFFFFFFu);  // nothing outside it
  EXPECT_TRUE(canvas.InkAt(17, 10));
  EXPECT_EQ(canvas.Pixel(25, 16), 0xFFFFFFu);  // the third character is clipped away
}

// Here the background comes from the context's mode, with no rectangle given, so it covers just
// the 14 by 13 text cell.
TEST(ExtTextOut, OpaqueBackgroundModeFillsTheTextCell) {
  FixedTextCanvas canvas;
  SetBkMode(canvas.DC(), OPAQUE);
  SetBkColor(canvas.DC(), 0xFF0000);
  TextOut(canvas.DC(), 0, 0, u"ab");
  EXPECT_EQ(canvas.Pixel(0, 0), 0xFF0000u);
  EXPECT_EQ(canvas.Pixel(13, 12), 0xFF0000u);
  EXPECT_EQ(canvas.Pixel(14, 0), 0xFFFFFFu);
  EXPECT_EQ(canvas.Pixel(0, 13), 0xFFFFFFu);
}

// Left to right, the cells at 0, 7 and 14 hold a, b and the space. With right-to-left reading the
// space moves to cell 0 and the letters to 7 and 14.
TEST(ExtTextOut, RightToLeftReadingMovesATrailingNeutralToTheLeft) {
  FixedTextCanvas canvas;
  ExtTextOut(canvas.DC(), 0, 0, 0, nullptr, u"ab ");
  ExtTextOut(canvas.DC(), 0, 20, ETO_RTLREADING, nullptr, u"ab ");
  EXPECT_TRUE(canvas.InkAt(0, 0));
  EXPECT_FALSE(canvas.InkAt(14, 0));
  EXPECT_FALSE(canvas.InkAt(0, 20));
  EXPECT_TRUE(canvas.InkAt(7, 20));
  EXPECT_TRUE(canvas.InkAt(14, 20));
}

TEST(ExtTextOut, AMirroredMappingPutsTheTextInTheMirroredCellReadingNormally) {
  FixedTextCanvas canvas(100, 20);
  HDC dc = canvas.DC();
  // The mapping mode comes first, because the extents set below take effect only in a mode that
  // allows them. Device x then becomes 100 - x.
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowOrgEx(dc, 100, 0, nullptr);
  SetWindowExtEx(dc, -100, 20, nullptr);
  SetViewportExtEx(dc, 100, 20, nullptr);
  TextOut(dc, 0, 0, u"a b");  // logical [0, 21) lands on device [79, 100)
  EXPECT_TRUE(canvas.InkAt(79, 0));
  EXPECT_FALSE(canvas.InkAt(86, 0));
  EXPECT_TRUE(canvas.InkAt(93, 0));
  EXPECT_FALSE(canvas.InkAt(0, 0));
}

TEST(ExtTextOut, RotatedTextRunsDownTheWorldTransform) {
  FixedTextCanvas canvas(60, 60);
  HDC dc = canvas.DC();
  // A world transform is accepted only in advanced graphics mode, so this has to come before
  // SetWorldTransform.
  SetGraphicsMode(dc, GM_ADVANCED);
  // 90 degrees clockwise about the origin, then moved right: x' = -y + 30, y' = x.
  XFORM turn;
  turn.eM11 = 0;
  turn.eM12 = 1;
  turn.eM21 = -1;
  turn.eM22 = 0;
  turn.eDx = 30;
  turn.eDy = 0;
  SetWorldTransform(dc, &turn);
  TextOut(dc, 0, 0, u"ab");
  // The first character's ink (logical x 1..5, y 2..10) lies at device x 20..28, y 1..5.
  EXPECT_NE(canvas.Pixel(24, 3), 0xFFFFFFu);
  // The second character's ink, logical x 8 to 12, becomes device y 8 to 12, so the text runs
  // downwards.
  EXPECT_NE(canvas.Pixel(24, 10), 0xFFFFFFu);
  EXPECT_EQ(canvas.Pixel(24, 7), 0xFFFFFFu);  // the gap between the two characters
  EXPECT_EQ(canvas.Pixel(3, 3), 0xFFFFFFu);
}

}  // namespace
}  // namespace gfx
