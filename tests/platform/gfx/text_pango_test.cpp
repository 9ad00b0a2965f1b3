/*
 * Checks the pango engine by properties that should hold whichever face stands in for the one
 * asked for, not by exact pixels or widths. Two tests ask the engine directly; the last measures
 * and draws through a device context and compares the ink with the measured extent.
 */
#include <cairo.h>
#include <gtest/gtest.h>

#include "platform/gfx/dc.h"
#include "platform/gfx/surface.h"
#include "platform/gfx/text.h"
#include "platform/gfx/text_engine.h"

namespace gfx {
namespace {

TFontDescription Face(const char16_t* Name, rtl::Integer Height) {
  TFontDescription font;
  font.Name = Name;
  font.Height = Height;
  return font;
}

TEST(PangoTextEngine, RendersCyrillicWithTheSubstitutedFaces) {
  for (const char16_t* name : {u"Tahoma", u"Segoe UI", u"MS Sans Serif", u"Arial", u"Courier New"})
    EXPECT_EQ(PangoTextEngine().UnknownGlyphs(Face(name, -11), u"Расписание"), 0) << rtl::StringToUtf8(name);
}

TEST(PangoTextEngine, MetricsAndExtentsAreConsistent) {
  const TFontDescription font = Face(u"Tahoma", -11);
  const TTextMetric tm = PangoTextEngine().Metrics(font);
  EXPECT_GE(tm.tmHeight, 11);
  EXPECT_LE(tm.tmHeight, 16);
  EXPECT_EQ(tm.tmAscent + tm.tmDescent, tm.tmHeight);
  // A negative height asks for the character height without internal leading, so a tmHeight of 13
  // must report a leading of 2.
  EXPECT_EQ(tm.tmInternalLeading, tm.tmHeight - 11);
  EXPECT_GT(tm.tmAveCharWidth, 0);
  std::vector<rtl::Integer> cumulative;
  const rtl::Integer width = PangoTextEngine().Measure(font, u"Расписание", &cumulative);
  // One running width for each of the ten letters, the last being the whole text's width.
  ASSERT_EQ(cumulative.size(), 10u);
  EXPECT_EQ(cumulative.back(), width);
  EXPECT_TRUE(std::is_sorted(cumulative.begin(), cumulative.end()));
  EXPECT_GT(cumulative.front(), 0);
  EXPECT_GT(PangoTextEngine().Measure(Face(u"Tahoma", -22), u"Расписание"), width);
}

TEST(PangoTextEngine, InkStaysInsideTheMeasuredBox) {
  TTextEngineSaver engine(PangoTextEngine());
  TSurface surface(200, 60);
  surface.Clear(0xFFFFFFFFu);
  TDeviceContext dc(&surface);
  TFontDescription font = Face(u"Tahoma", -16);
  dc.SetFont(CreateFontHandle(font));
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(0);
  const TSize size = TextExtent(&dc, u"Расписание");
  ASSERT_TRUE(TextOut(&dc, 20, 10, u"Расписание"));
  surface.Flush();
  // Any shade off white counts as ink, antialiased edges included. The box is half-open: with cx
  // of 60, columns 20 to 79 are inside.
  int inked = 0, outside = 0;
  for (int y = 0; y < surface.Height(); ++y)
    for (int x = 0; x < surface.Width(); ++x) {
      if (surface.Pixel(x, y) == 0xFFFFFFu) continue;
      ++inked;
      if (x < 20 || x >= 20 + size.cx || y < 10 || y >= 10 + size.cy) ++outside;
    }
  // Without this, a draw that left the surface blank would pass.
  EXPECT_GT(inked, 50);
  EXPECT_EQ(outside, 0);
}

}  // namespace
}  // namespace gfx
