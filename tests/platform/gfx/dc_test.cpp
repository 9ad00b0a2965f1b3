/*
 * Checks the device context pixel by pixel: lines, fills, shapes, gradients, block transfers,
 * saved state, drawing objects, capabilities and the recorder. Small cases draw on a fresh
 * TPixelImage and compare its Art text with the expected picture. Larger ones compare with a
 * second account of the same drawing, such as a pixel-by-pixel walk, the classic integer line
 * algorithm, a short line on the same path or a region's membership test. The span switch, the
 * palette switch and the system metrics outlast a test, so the tests that change them put them
 * back at their end.
 */
#include "platform/gfx/dc.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <string>
#include <vector>

#include "platform/gfx/metrics.h"
#include "tests/platform/gfx/pixel_fixture.h"

namespace gfx {
namespace {

using test::kInk;
using test::SolidBrush;
using test::SolidPen;
using test::TPixelImage;

// White is not listed: Art shows it as a dot.
const std::map<COLORREF, char> kDcLegend{{kInk, '#'}, {0x000000, 'k'}, {0x00FF00, 'g'}};

TEST(DcLines, PolylineLeavesOutItsLastPoint) {
  TPixelImage img(8, 6);
  img.DC.SetPen(SolidPen(kInk));
  // The corner (5, 1) is drawn as the start of the second segment, while (5, 4) ends the line and
  // stays white.
  const TPoint points[] = {{1, 1}, {5, 1}, {5, 4}};
  img.DC.Polyline(points, 3);
  EXPECT_EQ(img.Art({0, 0, 7, 6}, kDcLegend),
            ".......\n"
            ".#####.\n"
            ".....#.\n"
            ".....#.\n"
            ".......\n"
            ".......\n");
}

TEST(DcLines, LineToExcludesItsEndAndMovesThePen) {
  TPixelImage img(6, 3);
  img.DC.SetPen(SolidPen(kInk));
  img.DC.MoveTo(0, 1);
  img.DC.LineTo(4, 1);
  EXPECT_EQ(img.Art({0, 0, 6, 3}, kDcLegend), "......\n####..\n......\n");
  EXPECT_EQ(img.DC.PenPos(), Point(4, 1));
}

TEST(DcLines, PolyPolylineLeavesOutTheLastPointOfEachLine) {
  TPixelImage img(6, 4);
  img.DC.SetPen(SolidPen(kInk));
  const TPoint points[] = {{0, 0}, {3, 0}, {0, 2}, {0, 4}, {5, 3}};
  // The points split into (0,0)-(3,0), (0,2)-(0,4) and the single point (5,3), which draws nothing
  // because it is its own last point.
  const DWORD counts[] = {2, 2, 1};
  img.DC.PolyPolyline(points, counts, 3);
  EXPECT_EQ(img.Art({0, 0, 6, 4}, kDcLegend), "###...\n......\n#.....\n#.....\n");
}

TEST(DcSurface, ContextFollowsItsSurfaceWhenResized) {
  TSurface surface(2, 2);
  TDeviceContext dc(&surface);
  dc.FillRect({0, 0, 2, 2}, SolidBrush(kInk));
  // The context was made for the old size. The drawing below reaches pixel (3, 2), which did not
  // exist then, so the context must follow the surface and not keep its old bounds or memory.
  surface.SetSize(4, 3);
  EXPECT_EQ(surface.Pixel(1, 1), kInk);  // kept where it still fits
  EXPECT_EQ(surface.Pixel(3, 2), 0u);    // new pixels are clear
  dc.FillRect({0, 0, 4, 3}, SolidBrush(0x00FF00));
  EXPECT_EQ(surface.Pixel(3, 2), 0x00FF00u);
  // Asked for after the resize, so that cairo draws on the surface's present pixels.
  cairo_t* cr = dc.CairoContext();
  cairo_set_source_rgb(cr, 0, 0, 1);
  cairo_rectangle(cr, 3, 2, 1, 1);
  cairo_fill(cr);
  // Cairo's blue reads back as 0xFF0000 because Pixel answers 0x00BBGGRR.
  EXPECT_EQ(surface.Pixel(3, 2), 0xFF0000u);
}

TEST(DcSurface, CairoContextCarriesTheTransformAndTheClip) {
  TPixelImage img(6, 1);
  // Mirrors the x axis: on a width of 6, logical columns 0 and 1 are surface columns 5 and 4.
  SetLayout(&img.DC, LAYOUT_RTL);
  IntersectClipRect(&img.DC, 0, 0, 2, 1);
  cairo_t* cr = img.DC.CairoContext();
  cairo_set_source_rgb(cr, 1, 0, 0);
  // Covers the whole width, so that the clip alone cuts the result down to two columns.
  cairo_rectangle(cr, 0, 0, 6, 1);
  cairo_fill(cr);
  EXPECT_EQ(img.Art({0, 0, 6, 1}, kDcLegend), "....##\n");
}

TEST(DcLines, XorPolylineDrawsEachVertexOnceAndUndoesItself) {
  TPixelImage img(6, 6);
  img.DC.SetPen(SolidPen(0xFFFFFF));
  img.DC.SetROP2(R2_XORPEN);
  const TPoint points[] = {{1, 1}, {4, 1}, {4, 4}, {1, 4}};
  img.DC.Polyline(points, 4);
  // The first segment leaves out its end and the second starts there, so the shared vertex is
  // inverted one time. Twice would turn it white again.
  EXPECT_EQ(img.At(4, 1), 0x000000u);  // a vertex inverted once, not twice
  EXPECT_EQ(img.At(1, 4), 0xFFFFFFu);  // the last point stays out
  // The same pixels are inverted again, which must bring back an all-white image.
  img.DC.Polyline(points, 4);
  for (int y = 0; y < 6; ++y)
    for (int x = 0; x < 6; ++x) EXPECT_EQ(img.At(x, y), 0xFFFFFFu) << x << "," << y;
}

TEST(DcLines, DottedPenDrawsThreeOnThreeOffAndFillsGapsWhenOpaque) {
  TPixelImage img(12, 2);
  // Twelve pixels hold two whole periods of three drawn and three skipped.
  img.DC.SetPen(SolidPen(kInk, 1, PS_DOT));
  img.DC.SetBkMode(TRANSPARENT);
  img.DC.MoveTo(0, 0);
  img.DC.LineTo(12, 0);
  img.DC.SetBkMode(OPAQUE);
  // In opaque mode the gaps take the background colour; in the transparent row above they keep the
  // white.
  img.DC.SetBkColor(0x00FF00);
  img.DC.MoveTo(0, 1);
  img.DC.LineTo(12, 1);
  EXPECT_EQ(img.Art({0, 0, 12, 2}, kDcLegend), "###...###...\n###ggg###ggg\n");
}

// Rows and columns of a one-pixel solid pen fill the clip's spans whole; every pen, clip,
// raster operation and mapping must leave the same pixels as the walk pixel by pixel.
TEST(DcLines, SpanLinesMatchThePixelWalk) {
  const std::vector<std::vector<TPoint>> paths = {
      {{1, 2}, {10, 2}},                         // along a row
      {{10, 3}, {1, 3}},                         // the other way: the start drawn, the end left out
      {{4, 0}, {4, 9}, {4, 1}},                  // down a column and back over itself
      {{-3, 5}, {20, 5}, {20, -4}, {7, -4}},     // off the surface on every side
      {{2, 2}, {9, 2}, {9, 7}, {2, 7}, {2, 2}},  // a frame
      {{3, 3}, {3, 3}, {8, 3}},                  // a zero-length segment
      {{0, 0}, {11, 9}, {11, 1}, {1, 8}},        // diagonals beside a column
  };
  const std::vector<std::vector<TRect>> clips = {
      {},                                              // none
      {{2, 1, 9, 8}},                                  // a rectangle
      {{0, 0, 5, 4}, {6, 2, 12, 10}},                  // bands of different spans
      {{0, 0, 3, 10}, {5, 0, 7, 10}, {9, 0, 12, 10}},  // several spans a row
  };
  struct TPen {
    int Style;
    int Width;
  };
  const TPen pens[] = {{PS_SOLID, 1}, {PS_INSIDEFRAME, 1}, {PS_DOT, 1}, {PS_DASHDOT, 1}, {PS_SOLID, 3}, {PS_NULL, 1}};
  const int rops[] = {R2_COPYPEN, R2_XORPEN, R2_NOT, R2_NOP, R2_MASKPEN, R2_MERGENOTPEN};
  constexpr int kWidth = 12, kHeight = 10;
  const auto draw = [&](bool Spans, const std::vector<TPoint>& Path, const std::vector<TRect>& Clip, TPen Pen, int Rop,
                        bool Mirrored, bool Closed) {
    // Picks the way the lines are drawn: by whole spans, or pixel by pixel as the reference.
    SetLineSpansForTests(Spans);
    TPixelImage img(kWidth, kHeight);
    // Each pixel starts with its own colour, so operations that mix pen and destination show a
    // pixel combined with the wrong neighbour. The largest values, 20 * 11 + 3 = 223 and 25 * 9 +
    // 5 = 230, still fit a byte.
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) img.Surface.SetPixel(x, y, RGB(20 * x + 3, 25 * y + 5, 90));
    if (Mirrored) SetLayout(&img.DC, LAYOUT_RTL);
    // An empty list means no clip is selected at all, which is not the same as selecting an empty
    // region.
    if (!Clip.empty()) {
      TRegion clip;
      for (const TRect& r : Clip) clip = TRegion::Combine(clip, TRegion(r), RGN_OR);
      img.DC.SelectClipRgn(&clip);
    }
    img.DC.SetPen(SolidPen(RGB(200, 40, 10), Pen.Width, Pen.Style));
    img.DC.SetROP2(Rop);
    img.DC.SetBkColor(0x00FF00);
    // A hollow brush keeps Polygon from filling, so both calls leave nothing but lines to compare.
    TBrushData hollow;
    hollow.Style = BS_NULL;
    img.DC.SetBrush(hollow);
    if (Closed)
      img.DC.Polygon(Path.data(), static_cast<int>(Path.size()));
    else
      img.DC.Polyline(Path.data(), static_cast<int>(Path.size()));
    std::vector<COLORREF> pixels;
    for (int y = 0; y < kHeight; ++y)
      for (int x = 0; x < kWidth; ++x) pixels.push_back(img.At(x, y));
    return pixels;
  };
  // Seven paths, four clips, six pens, six operations, two layouts and open or closed make 4032
  // cases, each drawn both ways.
  for (std::size_t p = 0; p < paths.size(); ++p)
    for (std::size_t c = 0; c < clips.size(); ++c)
      for (const TPen& pen : pens)
        for (const int rop : rops)
          for (const bool mirrored : {false, true})
            for (const bool closed : {false, true}) {
              SCOPED_TRACE(::testing::Message()
                           << "path " << p << ", clip " << c << ", pen style " << pen.Style << " width " << pen.Width
                           << ", rop " << rop << ", mirrored " << mirrored << ", closed " << closed);
              const auto walked = draw(false, paths[p], clips[c], pen, rop, mirrored, closed);
              const auto spanned = draw(true, paths[p], clips[c], pen, rop, mirrored, closed);
              EXPECT_EQ(spanned, walked);
            }
  // The switch is global and would otherwise stay as the last drawing set it.
  SetLineSpansForTests(true);
}

// The pixels of the classic integer line walk from A to B, B excluded, that fall in a
// Width x Height image.
std::vector<TPoint> ClassicWalk(TPoint A, TPoint B, int Width, int Height) {
  // Collects pixels in drawing order, not row order, and nothing when A equals B.
  std::vector<TPoint> pixels;
  // dy is kept negative, so a single error term can serve both axes, whichever is longer.
  const int dx = std::abs(B.X - A.X), dy = -std::abs(B.Y - A.Y);
  const int sx = A.X < B.X ? 1 : -1, sy = A.Y < B.Y ? 1 : -1;
  // From (0,0) to (4,2), dx = 4, dy = -2 and err starts at 2. The walk gives (0,0), (1,1), (2,1),
  // (3,2) and stops on reaching (4,2).
  int err = dx + dy, x = A.X, y = A.Y;
  while (x != B.X || y != B.Y) {
    // Pixels outside the image are skipped but the walk goes on, since a line may enter the image
    // later.
    if (x >= 0 && x < Width && y >= 0 && y < Height) pixels.push_back({x, y});
    // Taken once, before err changes, so that both tests judge the same error. When both hold, the
    // step is diagonal.
    const int e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y += sy;
    }
  }
  return pixels;
}

// The ink pixels of a Width x Height image, row by row.
std::vector<TPoint> InkPixels(const TPixelImage& Img, int Width, int Height) {
  // The loops give the pixels ordered by y and then x, the order that the line tests sort their
  // expectation into.
  std::vector<TPoint> pixels;
  for (int y = 0; y < Height; ++y)
    for (int x = 0; x < Width; ++x)
      if (Img.At(x, y) == kInk) pixels.push_back({x, y});
  return pixels;
}

// The walk finds the pixel of any step directly rather than stepping to it: every line
// between points around a small image, clipped or not, leaves the pixels of the classic
// walk.
TEST(DcLines, LinesAroundASmallImageLeaveThePixelsOfTheClassicWalk) {
  constexpr int kSize = 6;
  // The classic walk lists pixels in the direction of the line, so they are put into the row order
  // of InkPixels before comparing.
  const auto sorted = [](std::vector<TPoint> Pixels) {
    std::sort(Pixels.begin(), Pixels.end(), [](TPoint P, TPoint Q) { return P.Y != Q.Y ? P.Y < Q.Y : P.X < Q.X; });
    return Pixels;
  };
  // Ends run from 3 before the image to 8, past its last pixel at 5. Two of the four coordinates
  // go in steps of two, which leaves 12 * 6 * 6 * 12 = 5184 lines.
  for (int ax = -3; ax <= 8; ++ax)
    for (int ay = -3; ay <= 8; ay += 2)
      for (int bx = -3; bx <= 8; bx += 2)
        for (int by = -3; by <= 8; ++by) {
          TPixelImage img(kSize, kSize);
          img.DC.SetPen(SolidPen(kInk));
          const TPoint points[2] = {{ax, ay}, {bx, by}};
          img.DC.Polyline(points, 2);
          // Stops at the first wrong line, as one fault would otherwise be reported for a great
          // many of them.
          ASSERT_EQ(InkPixels(img, kSize, kSize), sorted(ClassicWalk(points[0], points[1], kSize, kSize)))
              << ax << "," << ay << " to " << bx << "," << by;
        }
}

// Lines of 2^31 pixels and lines between the ends of the int range draw, inside a small
// image, the pixels a short line along the same path draws: solid, dashed (the short line
// starting a whole number of dash periods along), wide, in both directions, along rows and
// columns and across them.
TEST(DcLines, HugeLinesDrawWhatAShortLineAlongTheSamePathDraws) {
  // The distance from kMin to kMax is 2^32 - 1, which an int cannot hold, so the drawing code has
  // to measure such lines in a wider type.
  constexpr int kMin = std::numeric_limits<int>::min(), kMax = std::numeric_limits<int>::max();
  constexpr int k30 = 1 << 30;
  struct TCase {
    const char* Name;
    // Both lines follow one path in the same direction. In the int range diagonal the short line
    // starts at -32, which is 2147483616 = 24 * 89478484 steps after the huge one, so a dashed pen
    // stands at the same place in its period.
    TPoint HugeA, HugeB, ShortA, ShortB;
    // Moves the drawing on the surface: the huge line's ends land past the int range.
    TPoint Origin = {0, 0};
  };
  // Each short line starts 24k steps (every dash period divides 24) after the huge one on
  // the same path, and runs past the image.
  const TCase cases[] = {
      {"diagonal of 2^31 pixels", {-k30, -k30}, {k30, k30}, {-40, -40}, {40, 40}},
      {"the same backwards", {k30, k30}, {-k30, -k30}, {40, 40}, {-40, -40}},
      {"slope one half", {-k30, -k30 / 2}, {k30, k30 / 2}, {-64, -32}, {64, 32}},
      {"steep, through the image", {3 - k30 / 2, -k30}, {3 + k30 / 2, k30}, {3 - 20, -40}, {3 + 20, 40}},
      {"int range diagonal", {kMin, kMin}, {kMax, kMax}, {-32, -32}, {40, 40}},
      {"int range anti-diagonal", {kMin, kMax}, {kMax, kMin}, {-32, 31}, {40, -41}, {0, 16}},
      {"int range slope one half", {kMin, kMin / 2}, {kMax - 1, kMax / 2}, {-32, -16}, {48, 24}},
      {"int range row", {kMin, 5}, {kMax, 5}, {-32, 5}, {48, 5}},
      {"int range row backwards", {kMax, 6}, {kMin, 6}, {31, 6}, {-48, 6}},
      {"int range column", {4, kMax}, {4, kMin}, {4, 31}, {4, -49}},
  };
  constexpr int kSize = 16;
  struct TPen {
    int Style;
    int Width;
  };
  const TPen pens[] = {{PS_SOLID, 1}, {PS_DASH, 1}, {PS_DASHDOTDOT, 1}, {PS_DOT, 1}, {PS_SOLID, 3}};
  const auto draw = [&](TPoint A, TPoint B, TPoint Origin, TPen Pen, bool Clipped) {
    TPixelImage img(kSize, kSize);
    // For the anti-diagonal, x + y is -1 along the line. Moving it down by 16 makes that 15, so it
    // crosses the image from corner to corner.
    img.DC.SetViewportOrg(Origin);
    if (Clipped) {
      const TRegion clip(TRect{3, 2, 11, 13});
      img.DC.SelectClipRgn(&clip);
    }
    img.DC.SetPen(SolidPen(kInk, Pen.Width, Pen.Style));
    // The last point is left out here too, but for both lines it lies outside the image and cannot
    // make them differ.
    const TPoint points[2] = {A, B};
    img.DC.Polyline(points, 2);
    return InkPixels(img, kSize, kSize);
  };
  for (const TCase& c : cases)
    for (const TPen& pen : pens)
      for (const bool clipped : {false, true}) {
        SCOPED_TRACE(::testing::Message() << c.Name << ", pen style " << pen.Style << " width " << pen.Width
                                          << (clipped ? ", clipped" : ""));
        const auto expected = draw(c.ShortA, c.ShortB, c.Origin, pen, clipped);
        // Two empty pictures would agree, so the short line must really have drawn something.
        ASSERT_FALSE(expected.empty());
        EXPECT_EQ(draw(c.HugeA, c.HugeB, c.Origin, pen, clipped), expected);
      }
}

TEST(DcLines, NullPenDrawsNothing) {
  TPixelImage img(4, 1);
  img.DC.SetPen(SolidPen(kInk, 1, PS_NULL));
  img.DC.MoveTo(0, 0);
  img.DC.LineTo(4, 0);
  EXPECT_EQ(img.Art({0, 0, 4, 1}, kDcLegend), "....\n");
}

TEST(DcRects, FillRectCoversLeftTopButNotRightBottom) {
  TPixelImage img(6, 5);
  // Covers columns 1 to 3 and rows 1 to 2.
  img.DC.FillRect({1, 1, 4, 3}, SolidBrush(kInk));
  EXPECT_EQ(img.Art({0, 0, 6, 5}, kDcLegend), "......\n.###..\n.###..\n......\n......\n");
}

// Long solid runs are written a few pixels at a time and then copied onto themselves, so
// every length around the copy's steps must stop at its own end and at each gap of the clip.
TEST(DcRects, SolidRunsOfEveryLengthStopAtTheirEndsAndAtTheClip) {
  // The longest run ends at 3 + 280 = 283, so each run stops short of the image's edge and an
  // overrun would show.
  constexpr int kWidth = 300;
  for (const bool line : {false, true}) {
    for (const int from : {0, 3}) {
      for (int length = 0; length <= 280; ++length) {
        SCOPED_TRACE((line ? "line from " : "fill from ") + std::to_string(from) + ", length " +
                     std::to_string(length));
        TPixelImage img(kWidth, 1);
        // Two spans of clip with a gap whose place moves with the length.
        const int gap = 5 + length / 2;
        // The first span starts at column 1, so a run from 0 also loses its first pixel to the
        // clip.
        TRegion clip = TRegion::Combine(TRegion({1, 0, gap, 1}), TRegion({gap + 3, 0, kWidth, 1}), RGN_OR);
        img.DC.SelectClipRgn(&clip);
        if (line) {
          img.DC.SetPen(SolidPen(kInk));
          img.DC.MoveTo(from, 0);
          img.DC.LineTo(from + length, 0);
        } else {
          img.DC.FillRect({from, 0, from + length, 1}, SolidBrush(kInk));
        }
        std::string want, got;
        for (int x = 0; x < kWidth; ++x) {
          // Works out the clip by plain arithmetic, without asking the region under test.
          const bool inClip = x >= 1 && (x < gap || x >= gap + 3);
          want += x >= from && x < from + length && inClip ? '#' : '.';
          // A question mark sets a pixel of some wrong colour apart from one that was simply left
          // alone.
          got += img.At(x, 0) == kInk ? '#' : img.At(x, 0) == 0xFFFFFF ? '.' : '?';
        }
        EXPECT_EQ(got, want);
      }
    }
  }
}

// A fill is walked band by band of the clip: rows between bands, rows past the image, a
// rectangle that starts or ends inside a band and a band of two spans must each take
// exactly the pixels of the rectangle inside the clip, for a plain and a hatched brush.
TEST(DcRects, FillsTakeExactlyTheClipsBandsTheyMeet) {
  constexpr int kSize = 10;
  TRegion clip = TRegion::Combine(TRegion({1, 1, 6, 3}), TRegion({3, 5, 9, 8}), RGN_OR);
  // Cutting out one pixel splits row 6 into columns 3 to 4 and 6 to 8. The clip then has rows 1 to
  // 2, a gap at rows 3 to 4, and rows 5, 6 and 7 with differing spans.
  clip = TRegion::Combine(clip, TRegion({5, 6, 6, 7}), RGN_DIFF);
  TBrushData hatched;
  hatched.Style = BS_HATCHED;
  hatched.Hatch = HS_CROSS;
  hatched.Color = kInk;
  // In order: past the image on all sides, wholly between the two bands, ending inside the first
  // band, starting on the split row, and reaching from the last row of one band to the first row
  // of the next.
  const TRect rects[] = {{-2, -3, 12, 14}, {0, 3, 10, 5}, {0, 0, 10, 2}, {2, 6, 10, 10}, {4, 2, 7, 6}};
  for (const bool solid : {true, false})
    for (const TRect& r : rects) {
      SCOPED_TRACE(::testing::Message() << (solid ? "solid" : "hatched") << " fill " << r.Left << "," << r.Top
                                        << " to " << r.Right << "," << r.Bottom);
      TPixelImage img(kSize, kSize);
      img.DC.SelectClipRgn(&clip);
      // Opaque mode paints the background between the hatch lines, so a hatched fill changes each
      // pixel it covers just as a solid one does.
      img.DC.SetBkMode(OPAQUE);
      img.DC.SetBkColor(0x00FF00);
      img.DC.FillRect(r, solid ? SolidBrush(kInk) : hatched);
      std::string want, got;
      for (int y = 0; y < kSize; ++y) {
        for (int x = 0; x < kSize; ++x) {
          const bool in = clip.Contains(x, y) && x >= r.Left && x < r.Right && y >= r.Top && y < r.Bottom;
          want += in ? '#' : '.';
          // Ink and background green both count as painted, because where the hatch lines fall is
          // not what is tested here.
          got += img.At(x, y) == 0xFFFFFF ? '.' : '#';
        }
        want += '\n';
        got += '\n';
      }
      EXPECT_EQ(got, want);
    }
}

TEST(DcRects, EmptyOrInvertedRectanglesFillNothing) {
  TPixelImage img(6, 5);
  // Left beyond right, then zero width, then inverted on both axes: the edges are not swapped into
  // a valid rectangle.
  img.DC.FillRect({4, 1, 1, 3}, SolidBrush(kInk));
  img.DC.FillRect({1, 1, 1, 3}, SolidBrush(kInk));
  img.DC.FrameRect({4, 4, 1, 1}, SolidBrush(kInk));
  EXPECT_EQ(img.Art({0, 0, 6, 5}, kDcLegend), "......\n......\n......\n......\n......\n");
}

TEST(DcRects, FrameRectDrawsOnePixelInsideTheRectangle) {
  TPixelImage img(8, 7);
  // The frame lies on columns 1 and 5 and rows 1 and 4, inside the excluded right and bottom
  // edges.
  img.DC.FrameRect({1, 1, 6, 5}, SolidBrush(kInk));
  EXPECT_EQ(img.Art({0, 0, 8, 7}, kDcLegend),
            "........\n"
            ".#####..\n"
            ".#...#..\n"
            ".#...#..\n"
            ".#####..\n"
            "........\n"
            "........\n");
}

TEST(DcRects, RectangleOutlinesInsideAndFillsWithTheBrush) {
  TPixelImage img(7, 6);
  img.DC.SetPen(SolidPen(0x000000));
  img.DC.SetBrush(SolidBrush(0x00FF00));
  // The outline takes columns 1 and 5 and rows 1 and 4, which leaves columns 2 to 4 of rows 2 and
  // 3 to the brush.
  img.DC.Rectangle(1, 1, 6, 5);
  EXPECT_EQ(img.Art({0, 0, 7, 6}, kDcLegend), ".......\n.kkkkk.\n.kgggk.\n.kgggk.\n.kkkkk.\n.......\n");
}

TEST(DcRects, RectangleWithoutPenFillsOneLessToTheRightAndBottom) {
  TPixelImage img(6, 5);
  img.DC.SetPen(SolidPen(0, 1, PS_NULL));
  img.DC.SetBrush(SolidBrush(0x00FF00));
  // With a pen this rectangle would reach column 4 and row 3. The null pen draws no outline there
  // and the fill does not take its place, so it ends at column 3 and row 2.
  img.DC.Rectangle(1, 1, 5, 4);
  EXPECT_EQ(img.Art({0, 0, 6, 5}, kDcLegend), "......\n.ggg..\n.ggg..\n......\n......\n");
}

TEST(DcRects, HatchBrushDrawsItsLinesOverTheBackgroundOnlyWhenOpaque) {
  TPixelImage img(8, 2);
  TBrushData hatch;
  hatch.Style = BS_HATCHED;
  hatch.Hatch = HS_VERTICAL;
  hatch.Color = kInk;
  img.DC.SetBkMode(TRANSPARENT);
  // The first row is filled in transparent mode and keeps its white between the lines; the second,
  // in opaque mode, turns green there.
  img.DC.FillRect({0, 0, 8, 1}, hatch);
  img.DC.SetBkMode(OPAQUE);
  img.DC.SetBkColor(0x00FF00);
  img.DC.FillRect({0, 1, 8, 2}, hatch);
  EXPECT_EQ(img.Art({0, 0, 8, 2}, kDcLegend), "#.......\n#ggggggg\n");
}

TEST(DcRects, PatternBrushTilesTheDitherFromTheOrigin) {
  TPixelImage img(10, 2);
  TBrushData brush;
  brush.Style = BS_PATTERN;
  brush.Pattern = CreateDitherPattern(kInk, 0x00FF00);
  // The fill starts at column 1 but the pattern is laid from the origin, so the first pixel is
  // green. Ink falls where x + y is even.
  img.DC.FillRect({1, 0, 10, 2}, brush);
  EXPECT_EQ(img.Art({0, 0, 10, 2}, kDcLegend), ".g#g#g#g#g\n.#g#g#g#g#\n");
}

TEST(DcShapes, EllipseIsSymmetricWithItsOutlineInside) {
  TPixelImage img(9, 9);
  img.DC.SetPen(SolidPen(0x000000));
  img.DC.SetBrush(SolidBrush(0x00FF00));
  img.DC.Ellipse(0, 0, 9, 9);
  // The picture reads the same from left to right and from top to bottom, and the outline touches
  // columns and rows 0 and 8 without passing them.
  const std::string art = img.Art({0, 0, 9, 9}, kDcLegend);
  EXPECT_EQ(art,
            "..kkkkk..\n"
            ".kgggggk.\n"
            "kgggggggk\n"
            "kgggggggk\n"
            "kgggggggk\n"
            "kgggggggk\n"
            "kgggggggk\n"
            ".kgggggk.\n"
            "..kkkkk..\n");
  // Without a pen the fill stops one short on the right and at the bottom.
  TPixelImage bare(5, 5);
  bare.DC.SetPen(SolidPen(0, 1, PS_NULL));
  bare.DC.SetBrush(SolidBrush(0x00FF00));
  bare.DC.Ellipse(0, 0, 5, 5);
  EXPECT_EQ(bare.Art({0, 0, 5, 5}, kDcLegend), ".gg..\ngggg.\ngggg.\n.gg..\n.....\n");
}

TEST(DcShapes, PolygonFillsAndClosesItsOutline) {
  TPixelImage img(7, 6);
  img.DC.SetPen(SolidPen(0x000000));
  img.DC.SetBrush(SolidBrush(0x00FF00));
  const TPoint points[] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
  // Unlike Polyline, this draws the last point (1, 4), because a closing segment runs from it back
  // to the first.
  img.DC.Polygon(points, 4);
  EXPECT_EQ(img.Art({0, 0, 7, 6}, kDcLegend), ".......\n.kkkkk.\n.kgggk.\n.kgggk.\n.kkkkk.\n.......\n");
}

TEST(DcPixels, SetPixelAndGetPixelSpeakBbggrr) {
  TPixelImage img(3, 3);
  EXPECT_EQ(img.DC.SetPixel(1, 2, RGB(10, 20, 30)), static_cast<COLORREF>(RGB(10, 20, 30)));
  EXPECT_EQ(img.DC.GetPixel(1, 2), static_cast<COLORREF>(RGB(10, 20, 30)));
  // Pixel 1 of the row starts at byte 4; memory holds blue first, while the colour value holds red
  // in its lowest byte.
  const std::uint8_t* row = img.Surface.ScanLine(2);
  EXPECT_EQ(row[4], 30);   // B
  EXPECT_EQ(row[5], 20);   // G
  EXPECT_EQ(row[6], 10);   // R
  EXPECT_EQ(row[7], 255);  // A
  // A position off the surface answers all bits set, which no 0x00BBGGRR colour can equal.
  EXPECT_EQ(img.DC.GetPixel(5, 5), 0xFFFFFFFFu);
}

TEST(DcFocus, FocusRectInvertsEveryOtherPixelAndUndoesItself) {
  TPixelImage img(6, 5);
  // On the border, the pixels where x + y is even are inverted. The alternation thus carries on
  // around the corners, and a second call hits the same pixels.
  img.DC.DrawFocusRect({0, 0, 6, 5});
  EXPECT_EQ(img.Art({0, 0, 6, 5}, kDcLegend), "k.k.k.\n.....k\nk.....\n.....k\nk.k.k.\n");
  img.DC.DrawFocusRect({0, 0, 6, 5});
  EXPECT_EQ(img.Art({0, 0, 6, 5}, kDcLegend), "......\n......\n......\n......\n......\n");
}

TEST(DcGradient, VerticalGradientRunsFromStartRowToEndRow) {
  TPixelImage img(2, 5);
  // Five rows make four steps, so row 2 is halfway: 200 * 2 / 4 = 100, and likewise 50 and 20.
  img.DC.GradientFill({0, 0, 2, 5}, RGB(0, 0, 0), RGB(200, 100, 40), true);
  EXPECT_EQ(img.At(1, 0), static_cast<COLORREF>(RGB(0, 0, 0)));
  EXPECT_EQ(img.At(0, 2), static_cast<COLORREF>(RGB(100, 50, 20)));
  EXPECT_EQ(img.At(1, 4), static_cast<COLORREF>(RGB(200, 100, 40)));
  // The last argument now asks for a horizontal run, and two columns show just the start and the
  // end colour.
  img.DC.GradientFill({0, 0, 2, 5}, RGB(0, 0, 0), RGB(255, 255, 255), false);
  EXPECT_EQ(img.At(0, 3), 0x000000u);
  EXPECT_EQ(img.At(1, 3), 0xFFFFFFu);
}

TEST(DcBlit, BitBltCopiesAndCombinesWithRasterOperations) {
  TPixelImage src(4, 4, 0x000000);
  src.DC.FillRect({0, 0, 2, 4}, SolidBrush(0x00FF00));
  TPixelImage dst(6, 4);
  // Source columns 1 to 3 are green, black, black, and they land on the same columns of the
  // destination.
  dst.DC.BitBlt(1, 0, 3, 2, &src.DC, 1, 0, SRCCOPY);
  EXPECT_EQ(dst.Art({0, 0, 6, 3}, kDcLegend), ".gkk..\n.gkk..\n......\n");
  // The destination already holds these source pixels, so the exclusive or cancels each of them to
  // black.
  dst.DC.BitBlt(1, 0, 3, 1, &src.DC, 1, 0, SRCINVERT);
  EXPECT_EQ(dst.Art({0, 0, 6, 1}, kDcLegend), ".kkk..\n");
  dst.DC.SetBrush(SolidBrush(0xFFFFFF));
  // Inverts with the brush: white over white gives black. BLACKNESS below needs neither brush nor
  // source.
  dst.DC.PatBlt(0, 3, 2, 1, PATINVERT);
  dst.DC.PatBlt(4, 3, 2, 1, BLACKNESS);
  EXPECT_EQ(dst.Art({0, 3, 6, 4}, kDcLegend), "kk..kk\n");
}

TEST(DcBlit, CopyWithinOneSurfaceReadsThePixelsBeforeWriting) {
  TPixelImage img(6, 1);
  img.DC.FillRect({0, 0, 3, 1}, SolidBrush(kInk));
  // Source and destination overlap by a shift of one. Copying from left to right without reading
  // first would carry the ink of column 0 through to column 5.
  img.DC.BitBlt(1, 0, 5, 1, &img.DC, 0, 0, SRCCOPY);
  EXPECT_EQ(img.Art({0, 0, 6, 1}, kDcLegend), "####..\n");
}

// Copies moved by whole pixels take a fast path through the clip's spans; each case is
// checked pixel by pixel against what a transfer means: a destination pixel inside the clip
// whose source lies on the source surface takes the source's old value, every other pixel
// keeps its own. Every case runs as a copy and as an opaque blend, which must agree.
TEST(DcBlit, TransfersPutEachPixelWhereTheClipAndTheSourceAllowIt) {
  struct TCase {
    const char* Name;
    bool SameSurface;
    TRect Dest;  // Width or height below zero mirrors both sides alike
    TPoint Source;
    TPoint ViewportOrg;
    std::vector<TRect> Clip;   // empty: no clip
    std::vector<TRect> Holes;  // cut out of the clip
  };
  const TCase cases[] = {
      {"whole copy", false, {0, 0, 12, 10}, {0, 0}, {0, 0}, {}, {}},
      {"moved, source partly off its surface", false, {2, 1, 12, 10}, {5, 4}, {0, 0}, {}, {}},
      {"source before the surface's start", false, {0, 0, 6, 6}, {-3, -2}, {0, 0}, {}, {}},
      {"clip with holes", false, {0, 0, 12, 10}, {1, 1}, {0, 0}, {{1, 1, 11, 9}}, {{3, 2, 5, 4}, {7, 5, 9, 8}}},
      {"viewport origin", false, {0, 0, 8, 6}, {2, 2}, {3, 2}, {{0, 0, 10, 7}}, {{4, 3, 6, 4}}},
      {"mirrored on both sides", false, {9, 8, -6, -5}, {7, 6}, {0, 0}, {}, {}},
      {"scroll up within one surface", true, {0, 0, 12, 8}, {0, 2}, {0, 0}, {}, {}},
      {"scroll down and right within one surface",
       true,
       {2, 3, 12, 10},
       {0, 0},
       {0, 0},
       {{0, 0, 12, 10}},
       {{5, 5, 7, 6}}},
      {"left within one surface through a band clip",
       true,
       {0, 0, 10, 10},
       {2, 0},
       {0, 0},
       {{0, 0, 12, 3}, {0, 6, 12, 10}},
       {}},
  };
  constexpr int kWidth = 12, kHeight = 10;
  // Gives each position its own colour, up to 20 * 11 + 1 = 221, so a pixel taken from the wrong
  // place is noticed.
  const auto pattern = [](int X, int Y) { return static_cast<COLORREF>(RGB(20 * X + 1, 20 * Y + 1, 7)); };
  for (const TCase& c : cases) {
    for (const bool blend : {false, true}) {
      SCOPED_TRACE(std::string(c.Name) + (blend ? " (blend)" : " (copy)"));
      TPixelImage source(kWidth, kHeight);
      TPixelImage target(kWidth, kHeight, 0x00FF00);
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) {
          source.Surface.SetPixel(x, y, pattern(x, y));
          if (c.SameSurface) target.Surface.SetPixel(x, y, pattern(x, y));
        }
      // For a transfer within one surface the target is its own source, which is why it received
      // the pattern as well.
      TPixelImage& from = c.SameSurface ? target : source;
      std::vector<COLORREF> before(kWidth * kHeight), expected(kWidth * kHeight);
      // A snapshot taken before the transfer: overlapping moves must read these old values, and
      // untouched pixels must keep them.
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) before[y * kWidth + x] = expected[y * kWidth + x] = target.At(x, y);
      TRegion clip;
      for (const TRect& r : c.Clip) clip = TRegion::Combine(clip, TRegion(r), RGN_OR);
      for (const TRect& r : c.Holes) clip = TRegion::Combine(clip, TRegion(r), RGN_DIFF);
      // The clip is in surface coordinates and is not moved by the viewport origin, so it is
      // compared below with x and y as they stand.
      if (!c.Clip.empty()) target.DC.SelectClipRgn(&clip);
      target.DC.SetViewportOrg(c.ViewportOrg);
      // The destination's pixels on the surface, and how far their sources lie from them.
      const int w = c.Dest.Right - c.Dest.Left, h = c.Dest.Bottom - c.Dest.Top;
      // A negative width runs leftwards from Left, with Left included. Left 9 and width -15 cover
      // columns -5 to 9; for a positive width the minimum is Left itself.
      const int left = std::min(c.Dest.Left, c.Dest.Left + w + 1) + c.ViewportOrg.X;
      const int top = std::min(c.Dest.Top, c.Dest.Top + h + 1) + c.ViewportOrg.Y;
      // Adding this to a surface position gives its source. With the viewport at 3, the
      // destination at 0 and the source at 2, dx is -1, so surface column 3 reads source column 2.
      // Mirroring both sides cancels out and leaves a plain shift.
      const int dx = c.Source.X - c.Dest.Left - c.ViewportOrg.X, dy = c.Source.Y - c.Dest.Top - c.ViewportOrg.Y;
      for (int y = top; y < top + std::abs(h); ++y)
        for (int x = left; x < left + std::abs(w); ++x) {
          const bool visible = x >= 0 && y >= 0 && x < kWidth && y < kHeight && (c.Clip.empty() || clip.Contains(x, y));
          const int sx = x + dx, sy = y + dy;
          // Where the source lies off its surface, the destination keeps its old colour instead of
          // turning black.
          if (visible && sx >= 0 && sy >= 0 && sx < kWidth && sy < kHeight)
            expected[y * kWidth + x] = c.SameSurface ? before[sy * kWidth + sx] : pattern(sx, sy);
        }
      if (blend) {
        if (w < 0 || h < 0) continue;  // a blend takes no mirrored extents
        // A constant alpha of 255 without per-pixel alpha replaces the destination, so the result
        // must equal a plain copy.
        target.DC.AlphaBlend(c.Dest.Left, c.Dest.Top, w, h, &from.DC, c.Source.X, c.Source.Y, w, h,
                             BLENDFUNCTION{AC_SRC_OVER, 0, 255, 0});
      } else {
        target.DC.StretchBlt(c.Dest.Left, c.Dest.Top, w, h, &from.DC, c.Source.X, c.Source.Y, w, h, SRCCOPY);
      }
      std::vector<COLORREF> got(kWidth * kHeight);
      for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x) got[y * kWidth + x] = target.At(x, y);
      EXPECT_EQ(got, expected);
    }
  }
}

TEST(DcBlit, StretchBltScalesByNearestPixelAndFlipsOnNegativeExtent) {
  TPixelImage src(2, 1);
  src.DC.SetPixel(0, 0, kInk);
  TPixelImage dst(4, 2);
  dst.DC.StretchBlt(0, 0, 4, 1, &src.DC, 0, 0, 2, 1, SRCCOPY);
  // Width -4 from column 3 runs back to column 0, so the ink of source column 0 lands on the right
  // half.
  dst.DC.StretchBlt(3, 1, -4, 1, &src.DC, 0, 0, 2, 1, SRCCOPY);
  EXPECT_EQ(dst.Art({0, 0, 4, 2}, kDcLegend), "##..\n..##\n");
}

TEST(DcState, SaveAndRestoreBringBackPenBrushAndModes) {
  TPixelImage img(2, 2);
  img.DC.SetPen(SolidPen(kInk));
  const int level = img.DC.SaveDC();
  EXPECT_EQ(level, 1);
  img.DC.SetPen(SolidPen(0x00FF00));
  img.DC.SetBkMode(TRANSPARENT);
  img.DC.SaveDC();
  img.DC.SetROP2(R2_XORPEN);
  // A level of -1 drops the latest save: the pen mode returns to copy, while the transparent mode
  // set before that save stays.
  EXPECT_TRUE(img.DC.RestoreDC(-1));
  EXPECT_EQ(img.DC.ROP2(), R2_COPYPEN);
  EXPECT_EQ(img.DC.BkMode(), TRANSPARENT);
  // A positive level goes back to that very save, which held the ink pen and the opaque mode.
  EXPECT_TRUE(img.DC.RestoreDC(level));
  EXPECT_EQ(img.DC.Pen().Color, kInk);
  EXPECT_EQ(img.DC.BkMode(), OPAQUE);
  // Level 1 has been used up, and with no save left the call fails.
  EXPECT_FALSE(img.DC.RestoreDC(1));
}

TEST(DcObjects, SelectObjectAnswersThePreviousAndDeleteSparesStockObjects) {
  TPixelImage img(3, 1);
  HPEN pen = CreatePen(PS_SOLID, 1, kInk);
  // A new context starts with the stock black pen, so that is the object handed back.
  HGDIOBJ old = SelectObject(&img.DC, pen);
  EXPECT_EQ(old, GetStockObject(BLACK_PEN));
  // The old pen goes back in first, so that the created one is no longer selected when it is
  // deleted.
  EXPECT_EQ(SelectObject(&img.DC, old), pen);
  EXPECT_TRUE(DeleteObject(pen));
  // Stock objects and system colour brushes are shared, so deleting them is refused and they stay
  // usable.
  EXPECT_FALSE(DeleteObject(GetStockObject(WHITE_BRUSH)));
  EXPECT_FALSE(DeleteObject(GetSysColorBrush(COLOR_BTNFACE)));
  HBRUSH brush = CreateSolidBrush(kInk);
  FillRect(&img.DC, {0, 0, 1, 1}, brush);
  // A frame of one by one pixel is a single dot, black from the window frame colour.
  FrameRect(&img.DC, {2, 0, 3, 1}, GetSysColorBrush(COLOR_WINDOWFRAME));
  DeleteObject(brush);
  EXPECT_EQ(img.Art({0, 0, 3, 1}, kDcLegend), "#.k\n");
}

TEST(DcObjects, SystemColourBrushFollowsTheColourSource) {
  TPixelImage img(1, 1);
  // Replaces the colour source while it lives, so the brush has to paint the replacement colour
  // and not a classic one.
  test::TDistinctSystemColors colors;
  FillRect(&img.DC, {0, 0, 1, 1}, GetSysColorBrush(COLOR_BTNFACE));
  EXPECT_EQ(img.At(0, 0), test::TDistinctSystemColors::Distinct(COLOR_BTNFACE));
}

TEST(DcCaps, TrueColourAtNinetySixDotsUnlessThePaletteSwitchIsOn) {
  HDC screen = GetDC(nullptr);
  EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSX), 96);
  EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 32);
  // The answer is -1 because a 32-bit device has more colours than this value counts.
  EXPECT_EQ(GetDeviceCaps(screen, NUMCOLORS), -1);
  EXPECT_EQ(GetDeviceCaps(screen, HORZRES), GetSystemMetrics(SM_CXSCREEN));
  EXPECT_EQ(GetNearestColor(screen, RGB(1, 2, 3)), static_cast<COLORREF>(RGB(1, 2, 3)));
  // Makes the device look like one with an 8-bit palette: the near-black RGB(1, 2, 3) now snaps to
  // black, while silver is in the palette and stays.
  SetPaletteDeviceForTests(true);
  EXPECT_EQ(GetDeviceCaps(screen, BITSPIXEL), 8);
  EXPECT_EQ(GetNearestColor(screen, RGB(1, 2, 3)), 0u);
  EXPECT_EQ(GetNearestColor(screen, clSilver), static_cast<COLORREF>(clSilver));
  // Put back before the context is released, as the switch also acts on contexts of other tests.
  SetPaletteDeviceForTests(false);
  EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
  // A context the screen did not hand out (a window's) is not freed by it.
  TDeviceContext other;
  EXPECT_EQ(ReleaseDC(nullptr, &other), 0);
}

TEST(DcRecorder, ReportsDrawingCallsWithLogicalPositions) {
  TPixelImage img(10, 10);
  TDrawLog log;
  img.Surface.SetRecorder(&log);
  // Logical x = 1 now falls on surface column 3, yet the records below must keep the 1.
  img.DC.SetWindowOrg({-2, 0});
  img.DC.FillRect({1, 1, 3, 3}, SolidBrush(kInk));
  // Moving the pen leaves no record of its own; its position appears as the first point of the
  // line that follows.
  img.DC.MoveTo(0, 0);
  img.DC.LineTo(5, 0);
  TRect r{0, 0, 4, 4};
  img.DC.DrawEdge(r, EDGE_SUNKEN, BF_RECT);
  // An assertion, because the lines below index into the records.
  ASSERT_EQ(log.Records().size(), 3u);
  EXPECT_EQ(log.Records()[0].Kind, dkFill);
  EXPECT_EQ(log.Records()[0].Rect, Rect(1, 1, 3, 3));
  EXPECT_EQ(log.Records()[0].Color, kInk);
  EXPECT_EQ(log.OfKind(dkLine)[0].Points, (std::vector<TPoint>{{0, 0}, {5, 0}}));
  // The edge kind sits in the low 16 bits and the border flags in the high ones.
  EXPECT_EQ(log.OfKind(dkEdge)[0].Flags, static_cast<int>(EDGE_SUNKEN | (BF_RECT << 16)));
}

TEST(DcRecorder, LinesCarryThePenStyleAndTheMixMode) {
  TPixelImage img(10, 10);
  TDrawLog log;
  img.Surface.SetRecorder(&log);
  img.DC.MoveTo(0, 0);
  img.DC.LineTo(5, 0);
  img.DC.SetPen(SolidPen(kInk, 1, PS_DOT));
  img.DC.SetROP2(R2_XORPEN);
  const TPoint points[] = {{1, 1}, {1, 8}};
  img.DC.Polyline(points, 2);
  img.DC.LineTo(5, 5);
  const std::vector<TDrawRecord> lines = log.OfKind(dkLine);
  ASSERT_EQ(lines.size(), 3u);
  // The pen style sits in the low 16 bits and the mix mode above it; the shift binds before the
  // or.
  EXPECT_EQ(lines[0].Flags, PS_SOLID | R2_COPYPEN << 16);
  EXPECT_EQ(lines[1].Flags, PS_DOT | R2_XORPEN << 16);
  EXPECT_EQ(lines[2].Flags, PS_DOT | R2_XORPEN << 16);
}

TEST(Metrics, FixedTableAndTestOverrides) {
  EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 17);
  EXPECT_EQ(GetSystemMetrics(SM_CYHSCROLL), 17);
  EXPECT_EQ(GetSystemMetrics(SM_CYSMSIZE), 19);
  EXPECT_EQ(GetSystemMetrics(SM_CXDOUBLECLK), 4);
  EXPECT_EQ(GetSystemMetrics(SM_CYDOUBLECLK), 4);
  EXPECT_EQ(GetDoubleClickTime(), 500u);
  // Both ends of the index range are tried: -1 before the table and SM_CMETRICS just past it
  // answer 0.
  EXPECT_EQ(GetSystemMetrics(-1), 0);
  EXPECT_EQ(GetSystemMetrics(SM_CMETRICS), 0);
  SetSystemMetric(SM_CXVSCROLL, 21);
  SetDoubleClickTime(250);
  EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 21);
  EXPECT_EQ(GetDoubleClickTime(), 250u);
  // One call brings back both the metric and the double-click time, so the overrides do not reach
  // other tests.
  ResetSystemMetrics();
  EXPECT_EQ(GetSystemMetrics(SM_CXVSCROLL), 17);
  EXPECT_EQ(GetDoubleClickTime(), 500u);
}

}  // namespace
}  // namespace gfx
