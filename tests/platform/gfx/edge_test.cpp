/*
 * Checks DrawEdge pixel by pixel. A table of edge and flag pairs feeds one parameterized test,
 * which draws into a small image and compares the result, turned into letters, with the art in the
 * table. That test replaces the system colours with distinct ones, so two roles that normally
 * share a colour cannot be confused. The plain tests after it cover the rectangle handed back
 * under BF_ADJUST and the colours drawn without the replacement.
 */
#include <gtest/gtest.h>

#include <string>

#include "platform/gfx/dc.h"
#include "tests/platform/gfx/pixel_fixture.h"

namespace gfx {
namespace {

using test::TDistinctSystemColors;
using test::TPixelImage;

// One letter per system colour an edge draws with.
const std::map<COLORREF, char> kEdgeLegend{
    {TDistinctSystemColors::Distinct(COLOR_3DLIGHT), 'L'},   {TDistinctSystemColors::Distinct(COLOR_BTNHIGHLIGHT), 'H'},
    {TDistinctSystemColors::Distinct(COLOR_BTNSHADOW), 'S'}, {TDistinctSystemColors::Distinct(COLOR_3DDKSHADOW), 'D'},
    {TDistinctSystemColors::Distinct(COLOR_BTNFACE), 'F'},   {TDistinctSystemColors::Distinct(COLOR_WINDOWFRAME), 'W'},
    {TDistinctSystemColors::Distinct(COLOR_WINDOW), 'w'},
};

// Art lists the rows from top to bottom, each closed by a newline; a dot marks a pixel the edge
// leaves alone.
struct TEdgeCase {
  const char* Name;
  unsigned Edge;
  unsigned Flags;
  const char* Art;  // the 6 x 6 rectangle after drawing
};

// Two-ring edges are an outer and an inner border put together: Raised is the RaisedOuter ring
// with the RaisedInnerAlone ring one pixel further in. BF_SOFT swaps the two top-left colours (L
// outside H becomes H outside L) and keeps the bottom right.
const TEdgeCase kEdgeCases[] = {
    {"RaisedOuter", BDR_RAISEDOUTER, BF_RECT, "LLLLLD\nL....D\nL....D\nL....D\nL....D\nDDDDDD\n"},
    {"SunkenOuter", BDR_SUNKENOUTER, BF_RECT, "SSSSSH\nS....H\nS....H\nS....H\nS....H\nHHHHHH\n"},
    {"RaisedInnerAlone", BDR_RAISEDINNER, BF_RECT, "HHHHHS\nH....S\nH....S\nH....S\nH....S\nSSSSSS\n"},
    {"SunkenInnerAlone", BDR_SUNKENINNER, BF_RECT, "DDDDDL\nD....L\nD....L\nD....L\nD....L\nLLLLLL\n"},
    {"Raised", EDGE_RAISED, BF_RECT, "LLLLLD\nLHHHSD\nLH..SD\nLH..SD\nLSSSSD\nDDDDDD\n"},
    {"Sunken", EDGE_SUNKEN, BF_RECT, "SSSSSH\nSDDDLH\nSD..LH\nSD..LH\nSLLLLH\nHHHHHH\n"},
    {"Etched", EDGE_ETCHED, BF_RECT, "SSSSSH\nSHHHSH\nSH..SH\nSH..SH\nSSSSSH\nHHHHHH\n"},
    {"Bump", EDGE_BUMP, BF_RECT, "LLLLLD\nLDDDLD\nLD..LD\nLD..LD\nLLLLLD\nDDDDDD\n"},
    {"TopLeftOnly", EDGE_RAISED, BF_TOPLEFT, "LLLLLL\nLHHHHH\nLH....\nLH....\nLH....\nLH....\n"},
    {"BottomRightOnly", EDGE_RAISED, BF_BOTTOMRIGHT, "....SD\n....SD\n....SD\n....SD\nSSSSSD\nDDDDDD\n"},
    {"Middle", EDGE_RAISED, BF_RECT | BF_MIDDLE, "LLLLLD\nLHHHSD\nLHFFSD\nLHFFSD\nLSSSSD\nDDDDDD\n"},
    {"Mono", EDGE_SUNKEN, BF_RECT | BF_MONO, "WWWWWW\nWwwwwW\nWw..wW\nWw..wW\nWwwwwW\nWWWWWW\n"},
    {"MonoMiddle", BDR_SUNKENOUTER, BF_RECT | BF_MONO | BF_MIDDLE, "WWWWWW\nWwwwwW\nWwwwwW\nWwwwwW\nWwwwwW\nWWWWWW\n"},
    {"Flat", EDGE_RAISED, BF_RECT | BF_FLAT, "SSSSSS\nSFFFFS\nSF..FS\nSF..FS\nSFFFFS\nSSSSSS\n"},
    {"SoftRaised", EDGE_RAISED, BF_RECT | BF_SOFT, "HHHHHD\nHLLLSD\nHL..SD\nHL..SD\nHSSSSD\nDDDDDD\n"},
    {"SoftSunken", EDGE_SUNKEN, BF_RECT | BF_SOFT, "DDDDDH\nDSSSLH\nDS..LH\nDS..LH\nDLLLLH\nHHHHHH\n"},
};

class DrawEdgeKinds : public testing::TestWithParam<TEdgeCase> {};

TEST_P(DrawEdgeKinds, DrawsTheClassicColoursWithBottomRightOwningTheCorners) {
  const TEdgeCase& c = GetParam();
  // Has to exist before the drawing, since the legend is keyed by the distinct colours.
  TDistinctSystemColors colors;
  TPixelImage img(8, 8);
  // One pixel in from the image border, so that drawing past the rectangle would show at (0, 0) or
  // (7, 7).
  TRect r{1, 1, 7, 7};
  ASSERT_TRUE(DrawEdge(&img.DC, r, c.Edge, c.Flags));
  EXPECT_EQ(img.Art({1, 1, 7, 7}, kEdgeLegend), c.Art);
  // Nothing outside the rectangle.
  EXPECT_EQ(img.At(0, 0), 0xFFFFFFu);
  EXPECT_EQ(img.At(7, 7), 0xFFFFFFu);
  // Without BF_ADJUST the rectangle comes back as it went in.
  EXPECT_EQ(r, Rect(1, 1, 7, 7));
}

INSTANTIATE_TEST_SUITE_P(Edges, DrawEdgeKinds, testing::ValuesIn(kEdgeCases),
                         [](const testing::TestParamInfo<TEdgeCase>& info) { return std::string(info.param.Name); });

TEST(DrawEdge, AdjustLeavesTheRectangleInsideTheDrawnSides) {
  TPixelImage img(10, 10);
  TRect both{0, 0, 10, 10};
  DrawEdge(&img.DC, both, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  EXPECT_EQ(both, Rect(2, 2, 8, 8));
  TRect outer{0, 0, 10, 10};
  DrawEdge(&img.DC, outer, BDR_RAISEDOUTER, BF_RECT | BF_ADJUST);
  EXPECT_EQ(outer, Rect(1, 1, 9, 9));
  // The inset applies per drawn side: left moves from 0 to 2 and bottom from 10 to 8, while top
  // and right stay.
  TRect sides{0, 0, 10, 10};
  DrawEdge(&img.DC, sides, EDGE_RAISED, BF_LEFT | BF_BOTTOM | BF_ADJUST);
  EXPECT_EQ(sides, Rect(2, 0, 10, 8));
}

TEST(DrawEdge, ClassicColoursByDefault) {
  // The green ground differs from the four expected colours, so an undrawn pixel cannot pass for
  // the white highlight. In a 4 x 4 rectangle the two rings meet, and the diagonal crosses outer
  // top left, inner top left, inner bottom right and outer bottom right in turn.
  TPixelImage img(4, 4, 0x00FF00);
  TRect r{0, 0, 4, 4};
  DrawEdge(&img.DC, r, EDGE_SUNKEN, BF_RECT);
  EXPECT_EQ(img.At(0, 0), 0x808080u);  // button shadow
  EXPECT_EQ(img.At(1, 1), 0x404040u);  // dark shadow
  EXPECT_EQ(img.At(2, 2), ClassicSystemColor(COLOR_3DLIGHT));
  EXPECT_EQ(img.At(3, 3), 0xFFFFFFu);  // button highlight
}

}  // namespace
}  // namespace gfx
