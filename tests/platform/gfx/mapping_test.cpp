/*
 * Draws simple shapes through a device context under different coordinate mappings and compares
 * the surface with a picture in text, where '#' is ink and '.' is background. The mappings are
 * window and viewport origins and extents, right-to-left layout, world transforms and the bounds
 * of a child. One sample drawing is made plain, through a mirrored mapping and in a mirrored
 * layout, so the last two must give the same picture.
 */
#include <gtest/gtest.h>

#include "platform/gfx/dc.h"
#include "tests/platform/gfx/pixel_fixture.h"

namespace gfx {
namespace {

using test::kInk;
using test::SolidBrush;
using test::SolidPen;
using test::TPixelImage;

const std::map<COLORREF, char> kMappingLegend{{kInk, '#'}};

// The right-to-left mirror the library sets up around painting.
void Mirror(HDC DC, int Width, int Height) {
  // The mode comes first because text mode ignores extents. With them, device x = (x - Width) *
  // Width / -Width = Width - x, so for a width of 10 logical 0 goes to 10 and logical 10 to 0.
  SetMapMode(DC, MM_ANISOTROPIC);
  SetWindowOrgEx(DC, Width, 0, nullptr);
  SetWindowExtEx(DC, -Width, Height, nullptr);
  SetViewportExtEx(DC, Width, Height, nullptr);
}

// The shapes are lopsided on purpose of comparison: a mirrored picture cannot be mistaken for the
// plain one. The line leaves out its end point, so going from x 0 to 3 it inks columns 0 to 2.
void DrawSample(HDC DC) {
  DC->FillRect({0, 0, 1, 1}, SolidBrush(kInk));
  DC->SetPixel(1, 1, kInk);
  DC->SetPen(SolidPen(kInk));
  const TPoint line[] = {{0, 2}, {3, 2}};
  DC->Polyline(line, 2);
  DC->FrameRect({5, 0, 8, 3}, SolidBrush(kInk));
}

TEST(Mapping, UnmirroredSample) {
  TPixelImage img(10, 3);
  DrawSample(&img.DC);
  EXPECT_EQ(img.Art({0, 0, 10, 3}, kMappingLegend), "#....###..\n.#...#.#..\n###..###..\n");
}

TEST(Mapping, MirroredCanvasPutsXZeroAtTheRight) {
  TPixelImage img(10, 3);
  Mirror(&img.DC, 10, 3);
  DrawSample(&img.DC);
  EXPECT_EQ(img.Art({0, 0, 10, 3}, kMappingLegend), "..###....#\n..#.#...#.\n..###..###\n");
  TPoint p{0, 0};
  LPtoDP(&img.DC, &p, 1);
  // A point maps to an edge, not to a pixel: 0 becomes 10, just past the last column, while the
  // pixel from 0 to 1 covers device column 9.
  EXPECT_EQ(p, Point(10, 0));
  DPtoLP(&img.DC, &p, 1);
  EXPECT_EQ(p, Point(0, 0));
}

TEST(Mapping, RightToLeftLayoutMirrorsTheSameWay) {
  TPixelImage img(10, 3);
  SetLayout(&img.DC, LAYOUT_RTL);
  DrawSample(&img.DC);
  EXPECT_EQ(img.Art({0, 0, 10, 3}, kMappingLegend), "..###....#\n..#.#...#.\n..###..###\n");
  SetLayout(&img.DC, 0);
  EXPECT_FALSE(img.DC.MirroredX());
}

// Device y = 4 - y, so the rectangle from y 0 to 1 fills the bottom row, and the pixel at y 1
// lands in row 2.
TEST(Mapping, UpsideDownGripPutsYZeroAtTheBottom) {
  TPixelImage img(4, 4);
  SetMapMode(&img.DC, MM_ANISOTROPIC);
  SetWindowOrgEx(&img.DC, 0, 4, nullptr);
  SetWindowExtEx(&img.DC, 4, -4, nullptr);
  SetViewportExtEx(&img.DC, 4, 4, nullptr);
  img.DC.FillRect({0, 0, 2, 1}, SolidBrush(kInk));
  img.DC.SetPixel(3, 1, kInk);
  EXPECT_EQ(img.Art({0, 0, 4, 4}, kMappingLegend), "....\n....\n...#\n##..\n");
}

// A new context is in text mode. The viewport origin moves the pixel to column 2, but the negative
// extent neither mirrors it nor is stored: the extent reads back as 1 by 1.
TEST(Mapping, TextModeIgnoresExtentsButHonoursOrigins) {
  TPixelImage img(4, 2);
  SetWindowExtEx(&img.DC, -4, 2, nullptr);
  SetViewportOrgEx(&img.DC, 2, 0, nullptr);
  img.DC.FillRect({0, 0, 1, 1}, SolidBrush(kInk));
  EXPECT_EQ(img.Art({0, 0, 4, 2}, kMappingLegend), "..#.\n....\n");
  TSize ext;
  GetWindowExtEx(&img.DC, &ext);
  EXPECT_EQ(ext, Size(1, 1));
}

// Both edges are scaled by 2, so x from 1 to 2 becomes 2 to 4. A zero extent has no usable scale
// and is refused.
TEST(Mapping, ScaledMappingMultipliesRectangles) {
  TPixelImage img(6, 2);
  SetMapMode(&img.DC, MM_ANISOTROPIC);
  SetWindowExtEx(&img.DC, 1, 1, nullptr);
  SetViewportExtEx(&img.DC, 2, 2, nullptr);
  img.DC.FillRect({1, 0, 2, 1}, SolidBrush(kInk));
  EXPECT_EQ(img.Art({0, 0, 6, 2}, kMappingLegend), "..##..\n..##..\n");
  EXPECT_FALSE(SetViewportExtEx(&img.DC, 0, 2, nullptr));
}

// The source is ink followed by white, and both copies cover device columns 2 and 3. The flipped
// copy has its ink in column 3; the one that keeps its orientation has it in column 2.
TEST(Mapping, MirroredBlitsFlipImagesUnlessOrientationIsPreserved) {
  TPixelImage src(2, 1);
  src.DC.SetPixel(0, 0, kInk);
  TPixelImage img(4, 2);
  SetLayout(&img.DC, LAYOUT_RTL);
  img.DC.BitBlt(0, 0, 2, 1, &src.DC, 0, 0, SRCCOPY);
  SetLayout(&img.DC, LAYOUT_RTL | LAYOUT_BITMAPORIENTATIONPRESERVED);
  img.DC.BitBlt(0, 1, 2, 1, &src.DC, 0, 0, SRCCOPY);
  EXPECT_EQ(img.Art({0, 0, 4, 2}, kMappingLegend), "...#\n..#.\n");
}

TEST(Mapping, WorldTransformRotatesAQuarterTurn) {
  TPixelImage img(4, 4);
  EXPECT_FALSE(img.DC.HasWorldTransform());
  const XFORM rotate{0, 1, -1, 0, 4, 0};              // (x, y) -> (4 - y, x)
  EXPECT_FALSE(SetWorldTransform(&img.DC, &rotate));  // compatible mode refuses it
  EXPECT_EQ(SetGraphicsMode(&img.DC, GM_ADVANCED), GM_COMPATIBLE);
  EXPECT_TRUE(SetWorldTransform(&img.DC, &rotate));
  EXPECT_TRUE(img.DC.HasWorldTransform());
  // Corners (0, 0) and (3, 1) go to (4, 0) and (3, 3), so the flat bar becomes column 3 in rows 0
  // to 2.
  img.DC.FillRect({0, 0, 3, 1}, SolidBrush(kInk));
  EXPECT_EQ(img.Art({0, 0, 4, 4}, kMappingLegend), "...#\n...#\n...#\n....\n");
  // The context cannot leave advanced mode while a transform is set; the 0 is that refusal. Once
  // the transform is the identity, the call succeeds and returns the former mode.
  EXPECT_EQ(SetGraphicsMode(&img.DC, GM_COMPATIBLE), 0);
  EXPECT_TRUE(ModifyWorldTransform(&img.DC, nullptr, MWT_IDENTITY));
  EXPECT_FALSE(img.DC.HasWorldTransform());
  EXPECT_EQ(SetGraphicsMode(&img.DC, GM_COMPATIBLE), GM_ADVANCED);
}

TEST(Mapping, ModifyWorldTransformComposesInTheClassicOrder) {
  TPixelImage img(1, 1);
  SetGraphicsMode(&img.DC, GM_ADVANCED);
  const XFORM scale{2, 0, 0, 2, 0, 0};
  const XFORM shift{1, 0, 0, 1, 10, 0};
  SetWorldTransform(&img.DC, &scale);
  ModifyWorldTransform(&img.DC, &shift, MWT_RIGHTMULTIPLY);  // scale, then shift
  // Scaling (1, 1) gives (2, 2) and the shift makes it (12, 2). In the other order the shift gives
  // (11, 1) and scaling makes it (22, 2).
  EXPECT_EQ(img.DC.LPtoDP({1, 1}), Point(12, 2));
  SetWorldTransform(&img.DC, &scale);
  ModifyWorldTransform(&img.DC, &shift, MWT_LEFTMULTIPLY);  // shift, then scale
  EXPECT_EQ(img.DC.LPtoDP({1, 1}), Point(22, 2));
}

// The bounds put logical 0 at surface column 4 and cut the wide fill to columns 4 to 7. In
// right-to-left layout x 0 is mirrored within the child's width of 4, so it lands on column 7, not
// on the surface's last column.
TEST(Mapping, BoundsPlaceAChildOnItsPartOfTheSurfaceAndKeepItThere) {
  TPixelImage img(10, 2);
  img.DC.SetBounds({4, 0, 8, 2});
  img.DC.FillRect({-4, 0, 10, 1}, SolidBrush(kInk));
  SetLayout(&img.DC, LAYOUT_RTL);
  img.DC.SetPixel(0, 1, kInk);
  EXPECT_EQ(img.Art({0, 0, 10, 2}, kMappingLegend), "....####..\n.......#..\n");
  EXPECT_EQ(GetDeviceCaps(&img.DC, HORZRES), 4);
}

}  // namespace
}  // namespace gfx
