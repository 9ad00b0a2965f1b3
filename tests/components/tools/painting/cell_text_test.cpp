/*
 * Checks cell text painting in two ways: the recorded draw log tells where each text was placed,
 * and pixels read back from the surface tell what reached it. The fixture swaps in an engine with
 * fixed character sizes, so expected positions can be worked out by hand. The log grows as things
 * are drawn, so the helpers clear it before a call and read it afterwards. The engine and the
 * palette switch are state outside the fixture, put back by scoped objects. The last test runs on
 * Pango instead, to check the ink of real glyphs.
 */
#include "components/tools/painting/cell_text.h"

#include <gtest/gtest.h>

#include "components/tools/painting/clip_region.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/gdi_object.h"
#include "platform/gfx/font.h"
#include "platform/gfx/recorder.h"
#include "platform/gfx/surface.h"
#include "platform/gfx/text.h"
#include "platform/gfx/text_engine.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope.h"
#include "tests/components/tools/recorded_canvas.h"

namespace {

using gfx::TRect;
using rtl::String;
using namespace vd;

using vd_test::HasClip;
using vd_test::kPaper;

// Seven pixels a character and thirteen a line, on a recorded 200 × 100 context.
class CellText : public vd_test::RecordedCanvasTest<200, 100> {
 protected:
  // The base constructor has already painted the paper with the recorder attached, so the log is
  // emptied here to start each test without that fill.
  CellText() {
    Canvas->Brush()->SetColor(gfx::clWhite);
    Log.Clear();
  }
  // Keeps the text records only, in drawing order, so an index here is the number of the written
  // line.
  std::vector<gfx::TDrawRecord> Texts() const { return Log.OfKind(gfx::dkText); }
  // Clears the log first, so Texts() afterwards holds this call's output alone. The defaults
  // describe a plain single line; a test changes just the argument it is about.
  void Write(const TRect& R, int DX, int DY, const String& Text, rtl::TAlignment Alignment, ui::TTextLayout Layout,
             bool MultiLine = false, bool EndEllipsis = false, int LeftMargin = 0, bool SingleLine = true) {
    Log.Clear();
    WriteCellTextVd(Canvas.get(), R, true, DX, DY, Text, Alignment, Layout, MultiLine, EndEllipsis, LeftMargin, 0,
                    false, SingleLine);
  }

  // Holds the fixed engine in place for the fixture's lifetime; the character sizes the expected
  // values rest on come from it.
  gfx::TTextEngineSaver FEngine{gfx::FixedTextEngine()};
};

TEST_F(CellText, TheSimpleRoadPlacesOneLineByAlignmentAndLayout) {
  // The expected X values rest on this width. Right: 102 - 42 - 2 - 1 = 57. Centre: (102 - 42) div
  // 2 = 30, with DX taking no part.
  ASSERT_EQ(Canvas->TextWidth(u"abcdef"), 42);
  struct {
    TRect Rect;
    int DX, DY;
    rtl::TAlignment Alignment;
    ui::TTextLayout Layout;
    gfx::TPoint Origin;
  } const cases[] = {
      {{0, 0, 102, 20}, 2, 0, rtl::taRightJustify, ui::tlTop, {57, 0}},
      {{0, 0, 102, 20}, 2, 3, rtl::taLeftJustify, ui::tlTop, {2, 3}},
      {{0, 0, 102, 20}, 2, 0, rtl::taCenter, ui::tlTop, {30, 0}},
      // Centre: (0 + 40 - 13) div 2 - 2, written DY lower.
      {{0, 0, 102, 40}, 0, 2, rtl::taLeftJustify, ui::tlCenter, {0, 13}},
      // Bottom: 40 - 13 - 2 × 2, written DY lower.
      {{0, 0, 102, 40}, 0, 2, rtl::taLeftJustify, ui::tlBottom, {0, 25}},
      // No room below the text: it stays at the top.
      {{0, 0, 102, 14}, 0, 2, rtl::taLeftJustify, ui::tlBottom, {0, 2}},
  };
  // In the last case the bottom formula would give 14 - 13 - 2 × 2 = -3, so the offset falls back
  // to 0 and only DY = 2 remains.
  for (const auto& c : cases) {
    Write(c.Rect, c.DX, c.DY, u"abcdef", c.Alignment, c.Layout);
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0].Points[0], c.Origin) << c.Alignment << " " << c.Layout << " DY " << c.DY;
  }
}

TEST_F(CellText, TheExtendedRoadTakesMarginsEllipsisAndWrapping) {
  // The left margin adds to DX: 5 + 2 = 7.
  Write(TRect{0, 0, 100, 40}, 2, 0, u"abc", rtl::taLeftJustify, ui::tlTop, false, false, 5);
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0].Points[0].X, 7);
  // Fourteen characters take 98 pixels and the cell has 50, so the text has to be shortened; only
  // its ending is checked.
  Write(TRect{0, 0, 50, 40}, 0, 0, u"abcdefghijklmn", rtl::taLeftJustify, ui::tlTop, false, true);
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0].Text.substr(Texts()[0].Text.size() - 3), u"...");
  // The whole text is 63 pixels wide in a cell of 50, so it breaks at the space and the second
  // line starts one line height down.
  Write(TRect{0, 0, 50, 40}, 0, 0, u"aaaa bbbb", rtl::taLeftJustify, ui::tlTop, true);
  ASSERT_EQ(Texts().size(), 2u);
  EXPECT_EQ(Texts()[1].Points[0].Y, 13);
  // Right alignment: the right margin grows by DX.
  Write(TRect{0, 0, 100, 40}, 3, 0, u"ab", rtl::taRightJustify, ui::tlTop, false, false, 0, false);
  ASSERT_EQ(Texts().size(), 1u);
  // Gives 83: unlike the right-aligned case of the simple road, no further pixel is taken off.
  EXPECT_EQ(Texts()[0].Points[0].X, 100 - 3 - 14);
}

TEST_F(CellText, TextTallerThanItsCellIsClippedToIt) {
  // Each word needs a line of its own in 40 pixels, so the text is 3 × 13 = 39 high in a cell of
  // 15, and centring pushes its first line above the cell.
  Write(TRect{0, 30, 40, 45}, 0, 0, u"aaaa bbbb cccc", rtl::taLeftJustify, ui::tlCenter, true);
  ASSERT_EQ(Texts().size(), 3u);
  EXPECT_LT(Texts()[0].Points[0].Y, 30);
  // The log holds the requested origin even where clipping hides the text, so only the pixels
  // above the cell can show that nothing spilled out.
  for (int y = 0; y < 30; ++y)
    for (int x = 0; x < 100; ++x) ASSERT_EQ(gfx::GetPixel(&FDC, x, y), kPaper) << x << "," << y;
  // The clip set for the tall text must not outlast the call, or later drawing on this context
  // would be cut off too.
  EXPECT_FALSE(HasClip(&FDC));
}

TEST_F(CellText, ABrushTheDeviceCannotShowGoesThroughTheSharedBitmapAndFillsTheCell) {
  gfx::SetPaletteDeviceForTests(true);
  // The palette switch is global; the scope exit resets it even when the ASSERT below leaves the
  // test early.
  rtl::ScopeExit off([] { gfx::SetPaletteDeviceForTests(false); });
  const gfx::TColor brush = gfx::RGB(123, 45, 67);
  // Precondition of the test: if the device could show this brush exactly, the detour through the
  // bitmap would not be needed.
  ASSERT_NE(gfx::GetNearestColor(&FDC, brush), static_cast<gfx::COLORREF>(brush));
  Canvas->Brush()->SetColor(brush);
  WriteCellTextVd(Canvas.get(), TRect{10, 10, 60, 30}, false, 2, 2, u"ab", rtl::taLeftJustify, ui::tlTop, false,
                  false, 0, 0, false, true);
  // Right and bottom are exclusive: (59, 29) is the last filled pixel and (60, 30) is still paper.
  EXPECT_EQ(gfx::GetPixel(&FDC, 10, 10), static_cast<gfx::COLORREF>(brush));
  EXPECT_EQ(gfx::GetPixel(&FDC, 59, 29), static_cast<gfx::COLORREF>(brush));
  EXPECT_EQ(gfx::GetPixel(&FDC, 60, 30), kPaper);
  EXPECT_FALSE(Log.OfKind(gfx::dkBlit).empty());
}

// A canvas whose drawing fails once armed.
class TFailingCanvas : public gfx::TCanvas {
 public:
  // Off while the handle is attached or detached, so that an exception can only come from the call
  // under test.
  bool Armed = false;
  void Changing() override {
    if (Armed) throw rtl::Exception(u"device lost");
    gfx::TCanvas::Changing();
  }
};

TEST_F(CellText, TurnedTextLeavesTheContextAsItWasAlsoWhenDrawingRaises) {
  // The turned rectangle is (-90, 10, -10, 30); adding DX and DY of 2 to its left top corner gives
  // (-88, 12).
  WriteRotatedCellTextVd(Canvas.get(), TRect{10, 10, 30, 90}, true, 2, 2, u"abc", rtl::taLeftJustify, ui::tlTop,
                         false, false);
  ASSERT_EQ(Texts().size(), 1u);
  // Written into the turned rectangle (-Bottom, Left, -Top, Right), in its coordinates.
  EXPECT_EQ(Texts()[0].Points[0], (gfx::TPoint{-88, 12}));
  EXPECT_FALSE(FDC.HasWorldTransform());
  EXPECT_EQ(gfx::GetGraphicsMode(&FDC), gfx::GM_COMPATIBLE);

  // Draws on the fixture's own context, so whatever the raising call left behind would show in
  // FDC.
  auto failing = rtl::MakeOwned<TFailingCanvas>();
  failing->SetHandle(&FDC);
  failing->Armed = true;
  EXPECT_THROW(WriteRotatedCellTextVd(failing.get(), TRect{10, 10, 30, 90}, true, 2, 2, u"abc", rtl::taLeftJustify,
                                      ui::tlTop, false, false),
               rtl::Exception);
  failing->Armed = false;
  failing->SetHandle(nullptr);
  // The same two checks as after the successful call: transform and graphics mode must be undone
  // on the way out of an exception as well.
  EXPECT_FALSE(FDC.HasWorldTransform());
  EXPECT_EQ(gfx::GetGraphicsMode(&FDC), gfx::GM_COMPATIBLE);
}

TEST_F(CellText, EllipsisShortensUntilItFits) {
  // At 41 the whole text (42) no longer fits, and neither does "abc..." (42), so "ab..." (35) is
  // next. The dots alone are the shortest result, returned even for a width of 5 that cannot hold
  // them.
  struct {
    int MaxWidth;
    const char16_t* Expected;
  } const cases[] = {{42, u"abcdef"}, {41, u"ab..."}, {35, u"ab..."}, {34, u"a..."}, {21, u"..."}, {5, u"..."}};
  for (const auto& c : cases) EXPECT_EQ(EllipsisTextVd(u"abcdef", Canvas.get(), c.MaxWidth), c.Expected) << c.MaxWidth;
  // One character fewer each time: "abcde..." (56) and "abcd..." (49) are too wide.
  EXPECT_EQ(EllipsisTextVd(u"abcdefg", Canvas.get(), 48), u"abc...");
}

TEST_F(CellText, WrappedExtentsCountLinesAtBreaksAndSpaces) {
  // Two characters on each of two lines give 2 × 7 by 2 × 13, and CR LF counts as one break. The
  // space at a wrap still belongs to its line: "aaaa " is 35 wide, and ten letters with their
  // space are 77.
  struct {
    const char16_t* Text;
    int MaxWidth;
    bool WordWrap;
    gfx::TSize Expected;
  } const cases[] = {
      {u"ab\rcd", 100, true, {14, 26}},
      {u"ab\ncd", 100, true, {14, 26}},
      {u"ab\r\ncd", 100, true, {14, 26}},
      {u"aaaa bbbb", 40, true, {35, 26}},
      // A word longer than the width stays whole; the break comes at the next space.
      {u"aaaaaaaaaa bb", 30, true, {77, 26}},
      {u"aaaa bbbb", 40, false, {63, 13}},
  };
  for (const auto& c : cases) {
    gfx::TSize size;
    GetWrappedTextExtentVd(Canvas.get(), c.MaxWidth, c.Text, size, c.WordWrap);
    EXPECT_EQ(size, c.Expected) << rtl::StringToUtf8(c.Text);
  }
}

TEST_F(CellText, MatchesAreHighlightedWhereTheCellShowsThem) {
  // Returns the origins of the matches drawn together with the count of those outside the cell, so
  // both can be compared at once.
  auto highlight = [&](const TRect& R, const String& Text, const String& Search, rtl::TAlignment Alignment,
                       bool WordWrap = false, bool FirstOnly = false) {
    Log.Clear();
    const int outside = HighlightTextMatchesVd(Canvas.get(), R, 2, 1, false, Text, Search, false, FirstOnly, false,
                                               gfx::clYellow, Alignment, WordWrap);
    std::vector<gfx::TPoint> at;
    for (const gfx::TDrawRecord& r : Texts()) at.push_back(r.Points[0]);
    return std::make_pair(at, outside);
  };
  using TPoints = std::vector<gfx::TPoint>;
  const TRect cell{10, 0, 110, 20};
  EXPECT_EQ(highlight(cell, u"ab cd ab", u"ab", rtl::taLeftJustify), std::make_pair(TPoints{{12, 1}, {54, 1}}, 0));
  // Right: the line of 56 pixels ends DX + 1 before the cell's right edge.
  EXPECT_EQ(highlight(cell, u"ab cd ab", u"ab", rtl::taRightJustify), std::make_pair(TPoints{{51, 1}, {93, 1}}, 0));
  // Centred: 10 + (100 - 56) div 2 = 32; the second match starts six characters, 42 pixels,
  // further right.
  EXPECT_EQ(highlight(cell, u"ab cd ab", u"ab", rtl::taCenter), std::make_pair(TPoints{{32, 1}, {74, 1}}, 0));
  // Right-to-left text: the first match is at the right end of its line.
  EXPECT_EQ(highlight(cell, u"אב גד אב", u"אב", rtl::taLeftJustify), std::make_pair(TPoints{{54, 1}, {12, 1}}, 0));
  // Matches starting right of the cell, or below it, are counted.
  EXPECT_EQ(highlight(TRect{10, 0, 50, 20}, u"abxxxxab", u"ab", rtl::taLeftJustify),
            std::make_pair(TPoints{{12, 1}, {54, 1}}, 1));
  // The second line starts at 1 + 13 = 14, below the cell's bottom of 10. Its text is still
  // written, and counted as outside.
  EXPECT_EQ(highlight(TRect{10, 0, 110, 10}, u"ab\nab", u"ab", rtl::taLeftJustify, true),
            std::make_pair(TPoints{{12, 1}, {12, 14}}, 1));
  EXPECT_EQ(highlight(cell, u"ab cd ab", u"x", rtl::taLeftJustify), std::make_pair(TPoints{}, 0));
  // Only the start of a text counts with FirstOnly: a text with the search text further in
  // has no match at all.
  EXPECT_EQ(highlight(cell, u"ab cd ab", u"ab", rtl::taLeftJustify, false, true),
            std::make_pair(TPoints{{12, 1}}, 0));
  EXPECT_EQ(highlight(cell, u"cd ab", u"ab", rtl::taLeftJustify, false, true), std::make_pair(TPoints{}, 0));
  // Yellow was passed for the highlights, yet the brush must come back white, as the constructor
  // set it.
  EXPECT_EQ(Canvas->Brush()->Color(), gfx::clWhite);
}

TEST(CellTextPango, TheInkOfACellTextLiesInsideItsRectangle) {
  gfx::TTextEngineSaver engine{gfx::PangoTextEngine()};
  gfx::TSurface surface{200, 60};
  gfx::TDeviceContext dc(&surface);
  auto canvas = rtl::MakeOwned<gfx::TCanvas>();
  canvas->SetHandle(&dc);
  vd_test::FillPaper(&dc, TRect{0, 0, 200, 60});
  // With a clear brush no background is painted, so a pixel that differs from the paper must be
  // ink.
  canvas->Brush()->SetStyle(gfx::bsClear);
  const TRect cell{20, 10, 120, 40};
  WriteCellTextVd(canvas.get(), cell, false, 2, 2, u"Hello, ink", rtl::taLeftJustify, ui::tlCenter, false, true, 0, 0,
                  false, true);
  int inside = 0;
  for (int y = 0; y < 60; ++y)
    for (int x = 0; x < 200; ++x) {
      const bool ink = gfx::GetPixel(&dc, x, y) != kPaper;
      const bool in = x >= cell.Left && x < cell.Right && y >= cell.Top && y < cell.Bottom;
      if (ink && !in) ADD_FAILURE() << "ink outside at " << x << "," << y;
      inside += ink && in;
    }
  // Without this the test would also pass if nothing had been drawn at all.
  EXPECT_GT(inside, 0);
  canvas->SetHandle(nullptr);
}

}  // namespace
