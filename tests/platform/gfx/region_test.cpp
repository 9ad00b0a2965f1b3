/*
 * Combines, moves and queries regions, then uses them to clip drawing. The Region tests work on
 * region values and handles and compare their contents, their kind and their equality; the Clip
 * tests draw through a device context and compare the pixels that got through. Both turn their
 * result into text with '#' for a pixel inside or inked, so a failure shows the two shapes.
 * Handles made here belong to the test, which deletes them itself.
 */
#include "platform/gfx/region.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/gfx/dc.h"
#include "tests/platform/gfx/pixel_fixture.h"

namespace gfx {
namespace {

using test::kInk;
using test::SolidBrush;
using test::TPixelImage;

const std::map<COLORREF, char> kRegionLegend{{kInk, '#'}};

// Asks about each pixel of Area in turn, so the picture depends on what the region contains and
// not on how it is stored.
std::string RegionArt(const TRegion& R, const TRect& Area) {
  std::string art;
  for (int y = Area.Top; y < Area.Bottom; ++y) {
    for (int x = Area.Left; x < Area.Right; ++x) art += R.Contains(x, y) ? '#' : '.';
    art += '\n';
  }
  return art;
}

// One combination mode with the picture and the kind it must give.
struct TCombineCase {
  int Mode;
  const char* Art;
  int Kind;
};

// The rectangles share only (1, 1) to (3, 2). An intersection or a copy is one rectangle and so
// simple; the other results have a notch or a gap that one rectangle cannot describe, and are
// complex. RGN_COPY takes the first operand and ignores the second.
TEST(Region, CombinesTwoOverlappingRectanglesInEveryMode) {
  const TRegion a(TRect{0, 0, 3, 2});
  const TRegion b(TRect{1, 1, 4, 3});
  const TCombineCase cases[] = {
      {RGN_AND, "....\n.##.\n....\n", SIMPLEREGION},  {RGN_OR, "###.\n####\n.###\n", COMPLEXREGION},
      {RGN_XOR, "###.\n#..#\n.###\n", COMPLEXREGION}, {RGN_DIFF, "###.\n#...\n....\n", COMPLEXREGION},
      {RGN_COPY, "###.\n###.\n....\n", SIMPLEREGION},
  };
  for (const TCombineCase& c : cases) {
    const TRegion r = TRegion::Combine(a, b, c.Mode);
    EXPECT_EQ(RegionArt(r, {0, 0, 4, 3}), c.Art) << "mode " << c.Mode;
    EXPECT_EQ(r.Kind(), c.Kind) << "mode " << c.Mode;
  }
}

// Shapes that meet every shortcut the combination takes (an empty side, a rectangle
// holding the other side, two rectangles, two rectangles whose union is one: beside or below
// "small", touching or overlapping, against near misses that leave a gap or share only part
// of a side) and the general walk: each pair in each mode must
// hold exactly the pixels the mode says, in the one form equal regions share.
TEST(Region, EveryPairOfShapesCombinesAsItsPixelsSay) {
  const TPoint star[] = {{5, 0}, {8, 10}, {0, 3}, {10, 3}, {2, 10}};
  // The hole from 3 to 6 sits off centre in the square from 1 to 9, so the ring's sides differ in
  // thickness and a swapped side would show.
  const TRegion ring = TRegion::Combine(TRegion(TRect{1, 1, 9, 9}), TRegion(TRect{3, 3, 6, 6}), RGN_DIFF);
  const std::vector<std::pair<const char*, TRegion>> shapes = {
      {"empty", TRegion()},
      {"wide", TRegion(TRect{0, 0, 12, 12})},
      {"small", TRegion(TRect{4, 4, 6, 7})},
      {"beside", TRegion(TRect{6, 4, 9, 7})},
      {"overlapping below", TRegion(TRect{4, 6, 6, 10})},
      {"beside with a gap", TRegion(TRect{7, 4, 9, 7})},
      {"beside, lower", TRegion(TRect{6, 5, 9, 8})},
      {"crossing", TRegion(TRect{2, 5, 11, 8})},
      {"apart", TRegion(TRect{20, 20, 22, 22})},
      {"ring", ring},
      {"star", TRegion::Polygon(star, 5, WINDING)},
  };
  // The shapes lie between 0 and 22, so this leaves a margin of one pixel all round, in which
  // stray pixels would be seen.
  const TRect area{-1, -1, 23, 23};
  for (const auto& [a_name, a] : shapes)
    for (const auto& [b_name, b] : shapes)
      for (const int mode : {RGN_AND, RGN_OR, RGN_XOR, RGN_DIFF}) {
        SCOPED_TRACE(std::string(a_name) + " with " + b_name + " in mode " + std::to_string(mode));
        const TRegion r = TRegion::Combine(a, b, mode);
        // The same pixels gathered one rectangle per pixel: the canonical form.
        TRegion pixels;
        for (int y = area.Top; y < area.Bottom; ++y)
          for (int x = area.Left; x < area.Right; ++x) {
            const bool in_a = a.Contains(x, y), in_b = b.Contains(x, y);
            const bool in = mode == RGN_AND   ? in_a && in_b
                            : mode == RGN_OR  ? in_a || in_b
                            : mode == RGN_XOR ? in_a != in_b
                                              : in_a && !in_b;
            // Each pixel is visited once and is not yet in the region, so XOR adds it just as a
            // union would.
            if (in) pixels = TRegion::Combine(pixels, TRegion(TRect{x, y, x + 1, y + 1}), RGN_XOR);
          }
        EXPECT_EQ(RegionArt(r, area), RegionArt(pixels, area));
        // The pictures above show where two regions differ; this also requires the same stored
        // form, though one side was built in a single step and the other pixel by pixel.
        EXPECT_TRUE(r == pixels);
        EXPECT_EQ(r.Kind(), pixels.Kind());
      }
}

TEST(Region, HandleCallsCombineQueryAndMove) {
  HRGN a = CreateRectRgn(0, 0, 10, 10);
  HRGN b = CreateRectRgn(5, 5, 20, 20);
  HRGN dest = CreateRectRgn(0, 0, 0, 0);
  EXPECT_EQ(CombineRgn(dest, a, b, RGN_AND), SIMPLEREGION);
  TRect box;
  EXPECT_EQ(GetRgnBox(dest, box), SIMPLEREGION);
  EXPECT_EQ(box, Rect(5, 5, 10, 10));
  EXPECT_TRUE(PtInRegion(dest, 5, 5));
  // Right and bottom edges lie outside: the box ends at x 10, so 9 is the last column in it. That
  // is why a rectangle starting at (9, 9) touches the region and one starting at x 10 does not.
  EXPECT_FALSE(PtInRegion(dest, 10, 5));
  EXPECT_TRUE(RectInRegion(dest, {9, 9, 30, 30}));
  EXPECT_FALSE(RectInRegion(dest, {10, 0, 30, 30}));
  // Taking the overlap from the square leaves an L, which needs more than one rectangle.
  EXPECT_EQ(CombineRgn(a, a, b, RGN_DIFF), COMPLEXREGION);  // the destination may be an operand
  EXPECT_FALSE(PtInRegion(a, 7, 7));
  EXPECT_EQ(OffsetRgn(dest, -5, 1), SIMPLEREGION);
  GetRgnBox(dest, box);
  // The box (5, 5, 10, 10) moved by -5 across and 1 down.
  EXPECT_EQ(box, Rect(0, 6, 5, 11));
  // A region combined with itself by XOR is empty even when it is complex, and the box of an empty
  // region is all zeros.
  EXPECT_EQ(CombineRgn(dest, a, a, RGN_XOR), NULLREGION);
  EXPECT_EQ(GetRgnBox(dest, box), NULLREGION);
  EXPECT_EQ(box, Rect(0, 0, 0, 0));
  // RGN_OR needs both operands, so a null one is answered with ERROR.
  EXPECT_EQ(CombineRgn(dest, a, nullptr, RGN_OR), ERROR);
  for (HRGN r : {a, b, dest}) DeleteObject(r);
}

// The two halves meet at x 2 without overlapping. Their union must merge into the single
// rectangle, or equality would depend on how a region was made.
TEST(Region, EqualRegionsCompareEqualWhateverTheirHistory) {
  HRGN whole = CreateRectRgn(0, 0, 4, 4);
  HRGN left = CreateRectRgn(0, 0, 2, 4);
  HRGN right = CreateRectRgn(2, 0, 4, 4);
  HRGN joined = CreateRectRgn(0, 0, 0, 0);
  CombineRgn(joined, left, right, RGN_OR);
  EXPECT_TRUE(EqualRgn(whole, joined));
  EXPECT_EQ(joined->Kind(), SIMPLEREGION);
  for (HRGN r : {whole, left, right, joined}) DeleteObject(r);
}

TEST(Region, PolygonFillRulesDifferOnTheInnerPartOfAStar) {
  // A five-pointed star drawn in one stroke: its centre is enclosed twice.
  const TPoint star[] = {{10, 0}, {16, 19}, {0, 7}, {20, 7}, {4, 19}};
  HRGN alternate = CreatePolygonRgn(star, 5, ALTERNATE);
  HRGN winding = CreatePolygonRgn(star, 5, WINDING);
  // The outline winds twice round the centre. ALTERNATE counts an even number of crossings as
  // outside, while WINDING takes any count but zero as inside.
  EXPECT_FALSE(PtInRegion(alternate, 10, 10));
  EXPECT_TRUE(PtInRegion(winding, 10, 10));
  EXPECT_TRUE(PtInRegion(alternate, 10, 3));  // a point of the star is inside under both
  EXPECT_TRUE(PtInRegion(winding, 10, 3));
  EXPECT_FALSE(PtInRegion(winding, 1, 1));
  DeleteObject(alternate);
  DeleteObject(winding);
}

// The slanted side is x + y = 4. In row 0 the pixel at x 2 has its centre at (2.5, 0.5), sum 3,
// and is inside; the one at x 3 has sum 4, lies on the side and is left out. Each row below loses
// one more, and row 3 has none.
TEST(Region, TrianglePolygonTakesPixelsWhoseCentresAreInside) {
  const TPoint triangle[] = {{0, 0}, {4, 0}, {0, 4}};
  const TRegion r = TRegion::Polygon(triangle, 3, WINDING);
  EXPECT_EQ(RegionArt(r, {0, 0, 5, 5}), "###..\n##...\n#....\n.....\n.....\n");
}

TEST(Clip, NoClipUntilOneIsSelected) {
  TPixelImage img(4, 4);
  HRGN probe = CreateRectRgn(1, 1, 2, 2);
  // 0 means that no clip is set, and the region passed in is not touched; 1 means that the clip
  // was copied into it.
  EXPECT_EQ(GetClipRgn(&img.DC, probe), 0);
  EXPECT_TRUE(PtInRegion(probe, 1, 1));  // left alone
  IntersectClipRect(&img.DC, 0, 0, 2, 2);
  EXPECT_EQ(GetClipRgn(&img.DC, probe), 1);
  TRect box;
  GetRgnBox(probe, box);
  EXPECT_EQ(box, Rect(0, 0, 2, 2));
  // Selecting null removes the clip altogether, which is not the same as selecting an empty
  // region.
  SelectClipRgn(&img.DC, nullptr);
  EXPECT_EQ(GetClipRgn(&img.DC, probe), 0);
  DeleteObject(probe);
}

TEST(Clip, ClipRegionsCutDrawing) {
  TPixelImage img(6, 4);
  HRGN clip = CreateRectRgn(1, 1, 5, 3);
  SelectClipRgn(&img.DC, clip);
  DeleteObject(clip);  // the context keeps its own copy
  img.DC.FillRect({0, 0, 6, 4}, SolidBrush(kInk));
  EXPECT_EQ(img.Art({0, 0, 6, 4}, kRegionLegend), "......\n.####.\n.####.\n......\n");
}

// With no clip set, the exclusion starts from the whole surface, so a border one pixel wide
// remains. The second rectangle is visible because part of it, in row 4 and column 4, reaches that
// border.
TEST(Clip, ExcludeClipRectLeavesARing) {
  TPixelImage img(5, 5);
  ExcludeClipRect(&img.DC, 1, 1, 4, 4);
  img.DC.FillRect({0, 0, 5, 5}, SolidBrush(kInk));
  EXPECT_EQ(img.Art({0, 0, 5, 5}, kRegionLegend), "#####\n#...#\n#...#\n#...#\n#####\n");
  EXPECT_FALSE(RectVisible(&img.DC, {1, 1, 4, 4}));
  EXPECT_TRUE(RectVisible(&img.DC, {3, 3, 5, 5}));
}

// The slanted side is x + y = 5, and pixels whose centres lie on it are left out, so row 0 keeps
// four pixels and row 4 none. PatBlt fills with the selected brush, which is why it is set first.
TEST(Clip, PolygonClipCutsLinesAndBlitsToo) {
  TPixelImage img(5, 5);
  const TPoint triangle[] = {{0, 0}, {5, 0}, {0, 5}};
  HRGN clip = CreatePolygonRgn(triangle, 3, WINDING);
  SelectClipRgn(&img.DC, clip);
  DeleteObject(clip);
  img.DC.SetBrush(SolidBrush(kInk));
  img.DC.PatBlt(0, 0, 5, 5, PATCOPY);
  EXPECT_EQ(img.Art({0, 0, 5, 5}, kRegionLegend), "####.\n###..\n##...\n#....\n.....\n");
}

TEST(Clip, SaveAndRestoreBringBackTheClip) {
  TPixelImage img(4, 1);
  // Saved before any clip is set, so restoring must bring back the state of having none, and the
  // fill then covers the whole row.
  const int saved = SaveDC(&img.DC);
  IntersectClipRect(&img.DC, 0, 0, 1, 1);
  EXPECT_FALSE(PtVisible(&img.DC, 2, 0));
  RestoreDC(&img.DC, saved);
  EXPECT_TRUE(PtVisible(&img.DC, 2, 0));
  img.DC.FillRect({0, 0, 4, 1}, SolidBrush(kInk));
  EXPECT_EQ(img.Art({0, 0, 4, 1}, kRegionLegend), "####\n");
}

TEST(Clip, LogicalClipRectanglesFollowTheMapping) {
  TPixelImage img(6, 1);
  SetMapMode(&img.DC, MM_ANISOTROPIC);
  // Device x = 6 - x, so the logical clip from 0 to 2 covers device columns 4 and 5. GetClipBox
  // answers in logical units and gives back 0 to 2, while the picture shows the ink at the right.
  SetWindowOrgEx(&img.DC, 6, 0, nullptr);
  SetWindowExtEx(&img.DC, -6, 1, nullptr);
  SetViewportExtEx(&img.DC, 6, 1, nullptr);
  IntersectClipRect(&img.DC, 0, 0, 2, 1);
  TRect box;
  EXPECT_EQ(GetClipBox(&img.DC, box), SIMPLEREGION);
  EXPECT_EQ(box, Rect(0, 0, 2, 1));
  img.DC.FillRect({0, 0, 6, 1}, SolidBrush(kInk));
  EXPECT_EQ(img.Art({0, 0, 6, 1}, kRegionLegend), "....##\n");
}

// The system clip limits the fill to columns 1 and 2, yet HasClip still answers false, since it
// reports only a clip set on the context in the ordinary way.
TEST(Clip, SystemClipCutsDrawingWithoutShowingAsAClip) {
  TPixelImage img(4, 1);
  const TRegion update(TRect{1, 0, 3, 1});
  img.DC.SetSystemClip(&update);
  img.DC.FillRect({0, 0, 4, 1}, SolidBrush(kInk));
  EXPECT_EQ(img.Art({0, 0, 4, 1}, kRegionLegend), ".##.\n");
  EXPECT_FALSE(img.DC.HasClip());
}

}  // namespace
}  // namespace gfx
