#include "components/tools/painting/cell_drawing.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>

#include "components/tools/painting/clip_region.h"
#include "components/tools/painting/shared_text_bitmap.h"
#include "components/tools/tool_unit.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/gdi_object.h"
#include "platform/gfx/recorder.h"
#include "platform/gfx/style.h"
#include "platform/gfx/style_test.h"
#include "platform/gfx/surface.h"
#include "platform/rtl/scope.h"
#include "tests/components/tools/recorded_canvas.h"

namespace {

using gfx::TRect;
using namespace vd;

using vd_test::HasClip;
using vd_test::kPaper;

class CellDrawing : public vd_test::RecordedCanvasTest<100, 100> {
 protected:
  std::vector<TRect> Blits() const {
    std::vector<TRect> rects;
    for (const gfx::TDrawRecord& r : Log.OfKind(gfx::dkBlit)) rects.push_back(r.Rect);
    return rects;
  }
  int PaintedOutside(const TRect& R) {
    int n = 0;
    for (int y = 0; y < 100; ++y)
      for (int x = 0; x < 100; ++x)
        if (!(x >= R.Left && x < R.Right && y >= R.Top && y < R.Bottom)) n += gfx::GetPixel(&FDC, x, y) != kPaper;
    return n;
  }
};

TEST_F(CellDrawing, ImagesInRectanglesByAlignmentZoomAndClip) {
  auto red = rtl::MakeOwned<gfx::TBitmap>(10, 10);
  red->Canvas()->Brush()->SetColor(gfx::clRed);
  red->Canvas()->FillRect(TRect{0, 0, 10, 10});
  const TRect cell{20, 20, 60, 40};
  const TRect all{0, 0, 100, 100};
  struct {
    rtl::TAlignment Alignment;
    double Zoom;
    TRect Expected;
  } const cases[] = {
      {rtl::taLeftJustify, 1, {23, 26, 33, 36}},
      {rtl::taRightJustify, 1, {53, 26, 63, 36}},
      {rtl::taCenter, 1, {38, 26, 48, 36}},
      {rtl::taLeftJustify, 1.5, {32, 22, 47, 37}},
  };
  for (const auto& c : cases) {
    Log.Clear();
    DrawImageInRectVd(nullptr, red.get(), Canvas.get(), cell, 0, 3, 1, c.Alignment, all, c.Zoom, true);
    EXPECT_EQ(Blits(), std::vector<TRect>{c.Expected}) << c.Alignment << " zoom " << c.Zoom;
  }
  // Right alignment with DX 3 reaches past the cell: the drawing is clipped to it.
  EXPECT_EQ(PaintedOutside(cell), 0);
  Log.Clear();
  DrawImageInRectVd(nullptr, red.get(), Canvas.get(), cell, 0, 0, 0, rtl::taLeftJustify, TRect{70, 70, 90, 90}, 1, true);
  DrawImageInRectVd(nullptr, nullptr, Canvas.get(), cell, 0, 0, 0, rtl::taLeftJustify, all, 1, true);
  EXPECT_TRUE(Log.Records().empty());
  EXPECT_FALSE(HasClip(&FDC));
}

TEST_F(CellDrawing, ACentredImageLargerThanItsRectangleIsClipped) {
  auto images = rtl::MakeOwned<gfx::TImageList>(nullptr, 20, 20);
  auto red = rtl::MakeOwned<gfx::TBitmap>(20, 20);
  red->Canvas()->Brush()->SetColor(gfx::clRed);
  red->Canvas()->FillRect(TRect{0, 0, 20, 20});
  images->Add(red.get(), nullptr);
  ASSERT_TRUE(images->HandleAllocated());
  const TRect cell{40, 40, 50, 50};
  DrawCenteredImageVd(Canvas.get(), cell, images.get(), 0, false);
  EXPECT_EQ(gfx::GetPixel(&FDC, 45, 45), 0x0000FFu);
  EXPECT_EQ(PaintedOutside(cell), 0);
  EXPECT_FALSE(HasClip(&FDC));
}

// The strokes of the sign, then which dotted lines there are around the centre (10, 10):
// R to the right, U up, D down.
std::string DescribeTree(const gfx::TDrawLog& Log) {
  int strokes = 0;
  bool right = false, up = false, down = false;
  for (const gfx::TDrawRecord& r : Log.OfKind(gfx::dkLine))
    for (std::size_t i = 0; i + 1 < r.Points.size(); i += 2) {
      const gfx::TPoint a = r.Points[i], b = r.Points[i + 1];
      if (std::abs(b.X - a.X) + std::abs(b.Y - a.Y) > 1) {
        ++strokes;
      } else if (a.Y == b.Y) {
        right |= a.X > 10;
      } else {
        up |= a.Y < 10;
        down |= a.Y > 10;
      }
    }
  return std::to_string(strokes) + " " + (right ? "R" : "") + (up ? "U" : "") + (down ? "D" : "");
}

TEST_F(CellDrawing, TreeElementsDrawTheirGlyphAndConnectingLines) {
  const char* expected[15] = {"1 RUD", "1 RU", "1 RD", "1 R", "1 ",  "2 RUD", "2 RU", "2 RD",
                              "2 R",   "2 ",   "0 RUD", "0 RU", "0 RD", "0 UD", "0 R"};
  for (int kind = 0; kind < 15; ++kind) {
    Log.Clear();
    DrawTreeElementVd(Canvas.get(), TRect{0, 0, 21, 21}, kind, false, 1, 1, false, false, tvgsClassicVd);
    EXPECT_EQ(DescribeTree(Log), expected[kind]) << "kind " << kind;
    EXPECT_EQ(Log.OfKind(gfx::dkRectangle).size(), kind < 10 ? 1u : 0u) << "kind " << kind;
  }
  // Kind 3: a framed box, a minus sign and one dotted line to the right of the box.
  Log.Clear();
  DrawTreeElementVd(Canvas.get(), TRect{0, 0, 21, 21}, 3, false, 1, 1, false, false, tvgsClassicVd);
  EXPECT_EQ(Log.OfKind(gfx::dkRectangle)[0].Rect, (TRect{6, 6, 15, 15}));
  const auto drawn = Log.OfKind(gfx::dkLine);
  EXPECT_EQ(drawn[0].Points, (std::vector<gfx::TPoint>{{8, 10}, {13, 10}}));
  // From the box's right edge (15, 10), whose phase is odd: the dots begin a pixel later.
  EXPECT_EQ(drawn[1].Points.front(), (gfx::TPoint{16, 10}));
  // Scale 2: a 17-pixel box and a longer sign.
  Log.Clear();
  DrawTreeElementVd(Canvas.get(), TRect{0, 0, 40, 40}, 5, false, 2, 2, false, false, tvgsClassicVd);
  EXPECT_EQ(Log.OfKind(gfx::dkRectangle)[0].Rect, (TRect{12, 12, 29, 29}));
  EXPECT_EQ(Log.OfKind(gfx::dkLine)[0].Points, (std::vector<gfx::TPoint>{{16, 20}, {25, 20}}));
  EXPECT_EQ(Log.OfKind(gfx::dkLine)[1].Points, (std::vector<gfx::TPoint>{{20, 16}, {20, 25}}));
}

// The explorer look needs the tree theme, which the tool unit opens at its start only
// while styles are enabled; the unit is started again under each style.
TEST_F(CellDrawing, TheExplorerGlyphNeedsTheTreeThemeOfAThemedStart) {
  auto style = std::make_shared<gfx::TTestStyleServices>();
  gfx::TStyleManager::SetActiveStyle(style);
  FinalizeToolCtrlsVd();
  InitToolCtrlsVd();
  rtl::ScopeExit classic([] {
    gfx::TStyleManager::SetActiveStyle(nullptr);
    FinalizeToolCtrlsVd();
    InitToolCtrlsVd();
  });
  EXPECT_NE(TreeViewThemeVd(), nullptr);
  DrawTreeElementVd(Canvas.get(), TRect{0, 0, 21, 21}, 3, false, 1, 1, false, false, tvgsExplorerThemedVd);
  EXPECT_EQ(DescribeTree(Log), "0 R");
  // The themed look draws the style's own glyph over the box.
  Log.Clear();
  DrawTreeElementVd(Canvas.get(), TRect{0, 0, 21, 21}, 7, false, 1, 1, false, false, tvgsThemedVd);
  ASSERT_EQ(Log.OfKind(gfx::dkElement).size(), 1u);
  EXPECT_EQ(Log.OfKind(gfx::dkElement)[0].Name, u"ttGlyphClosed");
  EXPECT_EQ(Log.OfKind(gfx::dkElement)[0].Rect, (TRect{6, 6, 15, 15}));

  // Started without styles there is no theme, and the explorer look draws no glyph.
  gfx::TStyleManager::SetActiveStyle(nullptr);
  FinalizeToolCtrlsVd();
  InitToolCtrlsVd();
  gfx::TStyleManager::SetActiveStyle(style);
  EXPECT_EQ(TreeViewThemeVd(), nullptr);
  Log.Clear();
  DrawTreeElementVd(Canvas.get(), TRect{0, 0, 21, 21}, 3, false, 1, 1, false, false, tvgsExplorerThemedVd);
  EXPECT_EQ(DescribeTree(Log), "0 R");
  EXPECT_TRUE(Log.OfKind(gfx::dkElement).empty());
}

TEST_F(CellDrawing, DottedLinesKeepTheirPhase) {
  struct {
    gfx::TPoint Start;
    int Length;
    bool OddPhase;
    std::vector<gfx::TPoint> Points;
  } const cases[] = {
      {{0, 0}, 5, false, {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}}},
      {{0, 0}, 5, true, {{1, 0}, {2, 0}, {3, 0}, {4, 0}}},
      {{1, 0}, 4, true, {{1, 0}, {2, 0}, {3, 0}, {4, 0}}},
      {{1, 0}, 1, false, {}},
  };
  for (const auto& c : cases) {
    Log.Clear();
    DrawDottedLineVd(Canvas.get(), c.Start, c.Length, c.OddPhase, true);
    std::vector<gfx::TPoint> points;
    for (const gfx::TDrawRecord& r : Log.OfKind(gfx::dkLine)) points.insert(points.end(), r.Points.begin(), r.Points.end());
    EXPECT_EQ(points, c.Points) << c.Start.X << " length " << c.Length << " odd " << c.OddPhase;
  }
}

TEST_F(CellDrawing, GradientRowsRoundHalvesToEven) {
  FillGradientRectVd(Canvas.get(), TRect{0, 0, 10, 3}, gfx::clBlack, gfx::clWhite);
  EXPECT_EQ(gfx::GetPixel(&FDC, 5, 0), 0x000000u);
  EXPECT_EQ(gfx::GetPixel(&FDC, 5, 1), 0x808080u);
  EXPECT_EQ(gfx::GetPixel(&FDC, 9, 2), 0xFFFFFFu);
  EXPECT_EQ(gfx::GetPixel(&FDC, 10, 2), kPaper);
  FillGradientRectVd(Canvas.get(), TRect{0, 10, 10, 11}, gfx::clRed, gfx::clBlue);
  EXPECT_EQ(gfx::GetPixel(&FDC, 3, 10), 0x0000FFu);
}

// A gradient far taller than the clip draws the rows the clip shows, each in the colour of
// its place in the whole: a grid as tall as the int range took minutes drawing every row.
TEST_F(CellDrawing, AGradientFarTallerThanTheClipDrawsOnlyTheClippedRows) {
  gfx::IntersectClipRect(&FDC, 0, 20, 100, 30);
  FillGradientRectVd(Canvas.get(), TRect{0, -980, 10, 1020}, gfx::clBlack, gfx::clWhite);
  EXPECT_EQ(Log.OfKind(gfx::dkLine).size(), 10u);
  // Row 20 lies just past the middle of the whole rectangle: mid grey, not black.
  EXPECT_EQ(gfx::GetPixel(&FDC, 5, 20), 0x808080u);
}

TEST_F(CellDrawing, TheClipComesBackAsItWasAlsoWhenThereWasNone) {
  gfx::HRGN saved = IntersectCanvasClipRectVd(Canvas.get(), TRect{10, 10, 20, 20});
  EXPECT_EQ(saved, nullptr);
  EXPECT_TRUE(HasClip(&FDC));
  RestoreCanvasClipRgnVd(Canvas.get(), saved);
  EXPECT_FALSE(HasClip(&FDC));
  gfx::IntersectClipRect(&FDC, 0, 0, 50, 50);
  saved = IntersectCanvasClipRectVd(Canvas.get(), TRect{10, 10, 20, 20});
  ASSERT_NE(saved, nullptr);
  RestoreCanvasClipRgnVd(Canvas.get(), saved);
  TRect box;
  gfx::GetClipBox(&FDC, box);
  EXPECT_EQ(box, (TRect{0, 0, 50, 50}));
}

}  // namespace
