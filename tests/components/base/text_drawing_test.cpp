/*
 * Checks the text drawing and measuring helpers against a fixed-width text engine, so that each
 * expected position can be worked out by hand. The helpers draw through a canvas onto a small
 * surface while a log records each piece of text with its origin, content and flags. Most tests
 * read that log; those about opaque backgrounds also look at the brush left on the canvas and at
 * the pixels.
 */
#include "components/base/text_drawing.h"

#include <gtest/gtest.h>

#include "platform/gfx/dc.h"
#include "platform/gfx/recorder.h"
#include "platform/gfx/surface.h"
#include "platform/gfx/text_engine.h"

namespace {

using gfx::TRect;
using rtl::String;
using vd::TTextDrawParamsVd;

// A canvas over a recorded context that measures and draws with the fixed engine: 7
// pixels a character, 13 a line in the default font.
class FixedCanvas : public ::testing::Test {
 protected:
  // The context is built on the surface, so FSurface has to be declared before FDC.
  FixedCanvas() : FDC(&FSurface) {
    FDC.SetRecorder(&Log);
    Canvas->SetHandle(&FDC);
  }
  // Takes the context away from the canvas while both still exist; the context belongs to the
  // fixture and not to the canvas.
  ~FixedCanvas() override { Canvas->SetHandle(nullptr); }

  std::vector<gfx::TDrawRecord> Texts() const { return Log.OfKind(gfx::dkText); }

  // Declared first, so the fixed engine is in force before the canvas is made and until the other
  // members are gone.
  gfx::TTextEngineSaver FEngine{gfx::FixedTextEngine()};
  gfx::TSurface FSurface{300, 200};
  gfx::TDeviceContext FDC;
  gfx::TDrawLog Log;
  rtl::Owned<gfx::TCanvas> Canvas{rtl::Create<gfx::TCanvas>()};
};

TEST_F(FixedCanvas, CentreAndBottomLayoutsMoveTheTextDown) {
  // The expected tops below rest on this line height, so a different one stops the test here.
  ASSERT_EQ(Canvas->TextHeight(u"Ag"), 13);
  struct Case {
    vd::TTextLayoutVd Layout;
    TRect Rect;
    int Top;
  };
  // A 21-pixel rectangle leaves 21 - 13 = 8 pixels free. Centring uses half of that: 0 + 4 = 4 and
  // 30 + 4 = 34. The bottom layout uses all of it: 10 + 8 = 18. The top layout stays at 10.
  for (const Case& c : {Case{vd::tlCenterVd, TRect{0, 0, 100, 21}, 4}, Case{vd::tlCenterVd, TRect{5, 30, 100, 51}, 34},
                        Case{vd::tlBottomVd, TRect{0, 10, 100, 31}, 18}, Case{vd::tlTopVd, TRect{0, 10, 100, 31}, 10}}) {
    Log.Clear();
    TTextDrawParamsVd params;
    params.Layout = c.Layout;
    vd::DrawTextWithParamsVd(Canvas.get(), u"Ag", c.Rect, params);
    ASSERT_EQ(Texts().size(), 1u);
    EXPECT_EQ(Texts()[0].Points[0].Y, c.Top) << c.Layout << " top " << c.Rect.Top;
  }
}

TEST_F(FixedCanvas, EachParameterShowsInWhatIsDrawn) {
  const TRect rect{0, 0, 70, 100};
  // Starts from default parameters and an empty log, so the result shows the one change made by
  // Set and nothing from an earlier call.
  auto draw = [&](const String& Text, auto Set) {
    Log.Clear();
    TTextDrawParamsVd params;
    Set(params);
    vd::DrawTextWithParamsVd(Canvas.get(), Text, rect, params);
    return Texts();
  };
  // Alignment: a two-character text (14 pixels) in a 70-pixel rectangle.
  EXPECT_EQ(draw(u"ab", [](auto&) {})[0].Points[0].X, 0);
  // 70 - 14 = 56 pixels are free; right alignment puts them all on the left, and centring puts
  // half of them, 28, there.
  EXPECT_EQ(draw(u"ab", [](auto& p) { p.Alignment = vd::taRightJustify; })[0].Points[0].X, 56);
  EXPECT_EQ(draw(u"ab", [](auto& p) { p.Alignment = vd::taCenter; })[0].Points[0].X, 28);
  // Wrapping: breaks at words only when asked; the single-line mode keeps a line break.
  EXPECT_EQ(draw(u"aaaa bbbb cccc", [](auto&) {}).size(), 1u);
  // Ten characters fit in 70 pixels. "aaaa bbbb" takes 9 * 7 = 63, so "cccc" goes to a second
  // line; without wrapping, all 98 pixels stay on one.
  EXPECT_EQ(draw(u"aaaa bbbb cccc", [](auto& p) { p.WrapMode = vd::twmWordBreakVd; }).size(), 2u);
  EXPECT_EQ(draw(u"a\nb", [](auto&) {}).size(), 2u);
  EXPECT_EQ(draw(u"a\nb", [](auto& p) { p.WrapMode = vd::twmSingleLineVd; }).size(), 1u);
  // Ellipsis, reading order, and no prefix character.
  EXPECT_EQ(draw(u"abcdefghijklmn", [](auto& p) { p.EndEllipsis = true; })[0].Text.substr(7), u"...");
  // The same 14 characters go out whole without the flag, though they are 98 pixels wide. With it,
  // seven letters and three dots fill the 70 pixels exactly.
  EXPECT_EQ(draw(u"abcdefghijklmn", [](auto&) {})[0].Text, u"abcdefghijklmn");
  EXPECT_NE(draw(u"ab", [](auto& p) { p.RightToLeftReading = true; })[0].Flags & gfx::ETO_RTLREADING, 0);
  EXPECT_EQ(draw(u"ab", [](auto&) {})[0].Flags & gfx::ETO_RTLREADING, 0);
  EXPECT_EQ(draw(u"&a", [](auto&) {})[0].Text, u"&a");
}

TEST_F(FixedCanvas, TheBrushIsMadeClearOnlyWhenNotOpaque) {
  Canvas->Brush()->SetStyle(gfx::bsSolid);
  TTextDrawParamsVd params;
  // The opaque call has to come first: the other one leaves the brush clear on the canvas and does
  // not put the old style back.
  params.Opaque = true;
  vd::DrawTextWithParamsVd(Canvas.get(), u"a", TRect{0, 0, 50, 20}, params);
  EXPECT_EQ(Canvas->Brush()->Style(), gfx::bsSolid);
  params.Opaque = false;
  vd::DrawTextWithParamsVd(Canvas.get(), u"a", TRect{0, 0, 50, 20}, params);
  EXPECT_EQ(Canvas->Brush()->Style(), gfx::bsClear);
}

TEST_F(FixedCanvas, LeftTopDrawingIsOpaqueUnlessTheBrushIsClear) {
  Canvas->Brush()->SetStyle(gfx::bsSolid);
  Canvas->Brush()->SetColor(0x00FF00);
  vd::DrawTextLeftTopVd(Canvas.get(), u"a", TRect{10, 10, 50, 40});
  EXPECT_EQ(Canvas->Brush()->Style(), gfx::bsSolid);
  // The opaque background fills the text's cell in the brush colour.
  EXPECT_EQ(FSurface.Pixel(10, 10) & 0xFFFFFF, 0x00FF00u);
  ASSERT_EQ(Texts().size(), 1u);
  EXPECT_EQ(Texts()[0].Points[0], (gfx::TPoint{10, 10}));

  Canvas->Brush()->SetStyle(gfx::bsClear);
  Log.Clear();
  // Drawn well to the right of the first text, whose cell is 7 pixels wide from x = 10, so the
  // green of that cell can't reach the pixel checked here.
  vd::DrawTextLeftTopVd(Canvas.get(), u"a", TRect{100, 10, 150, 40});
  EXPECT_EQ(Canvas->Brush()->Style(), gfx::bsClear);
  EXPECT_NE(FSurface.Pixel(100, 10) & 0xFFFFFF, 0x00FF00u);
}

TEST_F(FixedCanvas, MeasuresWithoutAHandleOnTheSharedCanvas) {
  rtl::Owned<gfx::TCanvas> bare(rtl::Create<gfx::TCanvas>());
  EXPECT_EQ(vd::GetFontTextHeightVd(bare.get(), bare->Font(), false), 13);
  gfx::TTextMetric metrics;
  EXPECT_TRUE(vd::GetTextMetricsVd(bare.get(), metrics));
  EXPECT_EQ(metrics.tmHeight, 13);
  // Measuring worked without giving the canvas a handle of its own, which would have been a
  // lasting side effect.
  EXPECT_FALSE(bare->HandleAllocated());
  // Measuring another font on a canvas with a handle leaves the canvas its own font.
  rtl::Owned<gfx::TFont> big(rtl::Create<gfx::TFont>());
  big->SetHeight(-22);
  EXPECT_GT(vd::GetFontTextHeightVd(Canvas.get(), big.get(), false), 13);
  EXPECT_EQ(Canvas->TextHeight(u"Ag"), 13);
  const vd::TTextExtentsVd extents = vd::GetTextExtentsVd(Canvas.get(), u"abc");
  EXPECT_EQ(extents.Size.cx, 21);
  // The extents are running totals up to the end of each character, not single widths, so the last
  // one equals the total width of 21.
  EXPECT_EQ(extents.Extents, (std::vector<int>{7, 14, 21}));
}

}  // namespace
