/*
 * Checks DrawFrameControl by reading back the pixels of push buttons, check boxes, scroll arrows,
 * size grips and the caption's close cross. The fixture keeps a set of distinct system colours in
 * force during each test, and the colour constants and legend translate pixels into roles. Larger
 * shapes are compared as letter art, while states that differ in a few places are probed at single
 * points. The last tests cover refused input, a mirrored mapping and repeatable output.
 */
#include "platform/gfx/frame_control.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "tests/platform/gfx/pixel_fixture.h"

namespace gfx {
namespace {

using test::TDistinctSystemColors;
using test::TPixelImage;

// The constants name roles by their distinct colours, so a test fails when the right shade comes
// from the wrong system colour.
const COLORREF kFace = TDistinctSystemColors::Distinct(COLOR_BTNFACE);
const COLORREF kShadow = TDistinctSystemColors::Distinct(COLOR_BTNSHADOW);
const COLORREF kHighlight = TDistinctSystemColors::Distinct(COLOR_BTNHIGHLIGHT);
const COLORREF kDkShadow = TDistinctSystemColors::Distinct(COLOR_3DDKSHADOW);
const COLORREF kLight = TDistinctSystemColors::Distinct(COLOR_3DLIGHT);
const COLORREF kWindow = TDistinctSystemColors::Distinct(COLOR_WINDOW);
const COLORREF kText = TDistinctSystemColors::Distinct(COLOR_BTNTEXT);
const COLORREF kWindowText = TDistinctSystemColors::Distinct(COLOR_WINDOWTEXT);

// Has to stay below the colour constants: namespace variables with run-time initial values in one
// file are set up in the order they are defined. The letters are local to this file; W is the
// window colour here, not the window frame.
const std::map<COLORREF, char> kFrameLegend = {{kFace, 'F'},  {kShadow, 'S'}, {kHighlight, 'H'}, {kDkShadow, 'D'},
                                          {kLight, 'L'}, {kWindow, 'W'}, {kText, 'T'},      {kWindowText, 'X'}};

class FrameControl : public ::testing::Test {
 protected:
  // Being a fixture member, it is built before the test body and destroyed after it, so the
  // distinct colours cover the drawing in between.
  TDistinctSystemColors Colors;
};

struct TPoint3 {
  int X, Y;
  COLORREF Color;
};

// Uses EXPECT, so one run reports each wrong point; What names the case, because several cases
// share this helper.
void ExpectPixels(const TPixelImage& Image, std::initializer_list<TPoint3> Points, const std::string& What) {
  for (const TPoint3& p : Points)
    EXPECT_EQ(Image.At(p.X, p.Y), p.Color) << What << " at (" << p.X << ", " << p.Y << ")";
}

TEST_F(FrameControl, PushButtonStatesDrawTheirEdgesAndFace) {
  struct TCase {
    unsigned State;
    // The points live as long as the array below, because its elements are brace-initialised in
    // place. Copying a case elsewhere would copy the reference to the points, not the points.
    std::initializer_list<TPoint3> Points;
    const char* What;
  };
  const TCase cases[] = {
      // Raised soft edge: highlight and light at the top left, dark shadow and shadow at
      // the bottom right, which owns the corners where they meet.
      {0,
       {{0, 0, kHighlight},
        {1, 1, kLight},
        {19, 15, kDkShadow},
        {18, 14, kShadow},
        {19, 0, kDkShadow},
        {0, 15, kDkShadow},
        {10, 8, kFace}},
       "normal"},
      {DFCS_PUSHED, {{0, 0, kShadow}, {19, 15, kShadow}, {1, 1, kFace}, {18, 14, kFace}, {10, 8, kFace}}, "pushed"},
      {DFCS_FLAT, {{0, 0, kShadow}, {19, 15, kShadow}, {1, 1, kFace}, {10, 8, kFace}}, "flat"},
      {DFCS_INACTIVE, {{0, 0, kHighlight}, {19, 15, kDkShadow}, {10, 8, kFace}}, "inactive"},
  };
  for (const TCase& c : cases) {
    // Larger than the 20 x 16 control, which makes (20, 16) the first pixel diagonally outside its
    // bottom-right corner.
    TPixelImage image(24, 20);
    TRect r = Rect(0, 0, 20, 16);
    EXPECT_TRUE(DrawFrameControl(&image.DC, r, DFC_BUTTON, DFCS_BUTTONPUSH | c.State));
    ExpectPixels(image, c.Points, c.What);
    EXPECT_EQ(image.At(20, 16), 0xFFFFFFu) << c.What << ": nothing outside the rectangle";
  }
}

TEST_F(FrameControl, CheckedPushButtonShowsTheDitherAndAdjustRectGivesTheFace) {
  TPixelImage image(24, 20);
  TRect r = Rect(0, 0, 20, 16);
  DrawFrameControl(&image.DC, r, DFC_BUTTON, DFCS_BUTTONPUSH | DFCS_CHECKED | DFCS_ADJUSTRECT);
  // DFCS_ADJUSTRECT hands back the face inside the two-pixel edge: 20 - 2 = 18 and 16 - 2 = 14.
  EXPECT_EQ(r, Rect(2, 2, 18, 14));
  // The dither alternates face and highlight like a chessboard. Which colour comes first is left
  // open: two neighbours must differ, and the pixel below the first must equal its right
  // neighbour.
  const COLORREF a = image.At(5, 5), b = image.At(6, 5);
  EXPECT_NE(a, b);
  EXPECT_TRUE((a == kFace && b == kHighlight) || (a == kHighlight && b == kFace));
  EXPECT_EQ(image.At(5, 6), b);
}

TEST_F(FrameControl, CheckBoxStatesDrawTheSunkenBoxAndTheMark) {
  // A 13-pixel box: the two-pixel sunken edge on both sides leaves 13 - 4 = 9 pixels of window
  // colour.
  const std::string unchecked =
      "SSSSSSSSSSSSH\n"
      "SDDDDDDDDDDLH\n"
      "SDWWWWWWWWWLH\n"
      "SDWWWWWWWWWLH\n"
      "SDWWWWWWWWWLH\n"
      "SDWWWWWWWWWLH\n"
      "SDWWWWWWWWWLH\n"
      "SDWWWWWWWWWLH\n"
      "SDWWWWWWWWWLH\n"
      "SDWWWWWWWWWLH\n"
      "SDWWWWWWWWWLH\n"
      "SLLLLLLLLLLLH\n"
      "HHHHHHHHHHHHH\n";
  // The mark is seven columns wide, from x = 3 to x = 9, and three pixels tall in each. It goes
  // down to (5, 9) and then up to the right, ending at the top in (9, 3).
  const std::string checked =
      "SSSSSSSSSSSSH\n"
      "SDDDDDDDDDDLH\n"
      "SDWWWWWWWWWLH\n"
      "SDWWWWWWWXWLH\n"
      "SDWWWWWWXXWLH\n"
      "SDWXWWWXXXWLH\n"
      "SDWXXWXXXWWLH\n"
      "SDWXXXXXWWWLH\n"
      "SDWWXXXWWWWLH\n"
      "SDWWWXWWWWWLH\n"
      "SDWWWWWWWWWLH\n"
      "SLLLLLLLLLLLH\n"
      "HHHHHHHHHHHHH\n";
  struct TCase {
    unsigned State;
    const std::string* Art;
  };
  // The cases hold pointers to the two strings above, which outlive the loop.
  for (const TCase& c : {TCase{DFCS_BUTTONCHECK, &unchecked}, TCase{DFCS_BUTTONCHECK | DFCS_CHECKED, &checked}}) {
    TPixelImage image(13, 13);
    DrawFrameControl(&image.DC, Rect(0, 0, 13, 13), DFC_BUTTON, c.State);
    EXPECT_EQ(image.Art(Rect(0, 0, 13, 13), kFrameLegend, 0x1000000), *c.Art) << c.State;
  }
}

TEST_F(FrameControl, CheckBoxGreysItsMarkAndFaceWhenInactivePushedOrThreeState) {
  struct TCase {
    unsigned State;
    COLORREF Mark;    // at (5, 9), the mark's lowest pixel; 0 = no mark
    COLORREF Inside;  // at (9, 9), inside the box away from the mark
  };
  // Pushing greys the inside but leaves the mark in the window text colour; being inactive greys
  // both.
  const TCase cases[] = {
      {DFCS_CHECKED | DFCS_INACTIVE, kShadow, kFace},
      {DFCS_PUSHED, 0, kFace},
      {DFCS_CHECKED | DFCS_PUSHED, kWindowText, kFace},
  };
  for (const TCase& c : cases) {
    TPixelImage image(13, 13);
    DrawFrameControl(&image.DC, Rect(0, 0, 13, 13), DFC_BUTTON, DFCS_BUTTONCHECK | c.State);
    // With no mark expected, the mark's lowest pixel must look like the rest of the inside.
    if (c.Mark != 0)
      EXPECT_EQ(image.At(5, 9), c.Mark) << c.State;
    else
      EXPECT_EQ(image.At(5, 9), c.Inside) << c.State;
    EXPECT_EQ(image.At(9, 9), c.Inside) << c.State;
  }
  // Three-state checked (0x408): a grey mark on the face-and-highlight dither.
  TPixelImage image(13, 13);
  DrawFrameControl(&image.DC, Rect(0, 0, 13, 13), DFC_BUTTON, 0x408);
  EXPECT_EQ(image.At(5, 9), kShadow);
  // Neighbours in a row differ on a dither, which a plain face or window fill would fail.
  EXPECT_NE(image.At(9, 9), image.At(10, 9));
  EXPECT_TRUE(image.At(9, 9) == kFace || image.At(9, 9) == kHighlight);
  // Flat: a one-pixel shadow frame and the window colour right inside it.
  TPixelImage flat(13, 13);
  DrawFrameControl(&flat.DC, Rect(0, 0, 13, 13), DFC_BUTTON, DFCS_BUTTONCHECK | DFCS_FLAT);
  // The points (1, 1) and (11, 11) lie where a normal box has its second edge ring, so they show
  // that the flat frame is a single pixel thick.
  ExpectPixels(flat, {{0, 0, kShadow}, {12, 12, kShadow}, {1, 1, kWindow}, {11, 11, kWindow}}, "flat");
}

// The side is the smaller dimension, 13, and the left offset is (23 - 13) / 2 = 5. The box
// therefore covers x = 5 to 17, and the pixels at 4 and 18 stay white.
TEST_F(FrameControl, CheckBoxIsASquareCentredInAWiderRectangle) {
  TPixelImage image(23, 13);
  DrawFrameControl(&image.DC, Rect(0, 0, 23, 13), DFC_BUTTON, DFCS_BUTTONCHECK);
  EXPECT_EQ(image.At(4, 6), 0xFFFFFFu);
  EXPECT_EQ(image.At(5, 0), kShadow);
  EXPECT_EQ(image.At(17, 12), kHighlight);
  EXPECT_EQ(image.At(18, 6), 0xFFFFFFu);
}

TEST_F(FrameControl, ScrollArrowsPointTheirWayCentredInTheButton) {
  // The crop starts at x = 2, so the seven-pixel base runs from x = 5 to 11 and the tip sits at x
  // = 8, the middle of a 17-pixel button. Rows narrow by two pixels: 7, 5, 3, 1.
  const std::string down =
      "FFFFFFFFFFFFF\n"
      "FFFTTTTTTTFFF\n"
      "FFFFTTTTTFFFF\n"
      "FFFFFTTTFFFFF\n"
      "FFFFFFTFFFFFF\n"
      "FFFFFFFFFFFFF\n";
  const std::string up =
      "FFFFFFFFFFFFF\n"
      "FFFFFFTFFFFFF\n"
      "FFFFFTTTFFFFF\n"
      "FFFFTTTTTFFFF\n"
      "FFFTTTTTTTFFF\n"
      "FFFFFFFFFFFFF\n";
  struct TCase {
    unsigned State;
    const std::string* Art;
  };
  // The combo box button shares the plain down arrow's art.
  for (const TCase& c : {TCase{DFCS_SCROLLDOWN, &down}, TCase{DFCS_SCROLLCOMBOBOX, &down}, TCase{DFCS_SCROLLUP, &up}}) {
    TPixelImage image(17, 17);
    TRect r = Rect(0, 0, 17, 17);
    EXPECT_TRUE(DrawFrameControl(&image.DC, r, DFC_SCROLL, c.State));
    // The interior rows 5 to 10 around the four-row, seven-pixel arrow.
    EXPECT_EQ(image.Art(Rect(2, 5, 15, 11), kFrameLegend, 0x1000000), *c.Art) << c.State;
    EXPECT_EQ(image.At(0, 0), kHighlight);
    EXPECT_EQ(image.At(16, 16), kDkShadow);
  }
  TPixelImage left(17, 17), right(17, 17);
  DrawFrameControl(&left.DC, Rect(0, 0, 17, 17), DFC_SCROLL, DFCS_SCROLLLEFT);
  DrawFrameControl(&right.DC, Rect(0, 0, 17, 17), DFC_SCROLL, DFCS_SCROLLRIGHT);
  // The sideways arrows are four columns wide. The left one has its tip at (6, 8) and its base in
  // column 9, rows 5 to 11; the right one swaps these columns. The face pixel behind the base
  // rules out a fifth column.
  ExpectPixels(left, {{6, 8, kText}, {6, 7, kFace}, {9, 5, kText}, {9, 11, kText}, {10, 8, kFace}}, "left");
  ExpectPixels(right, {{9, 8, kText}, {9, 7, kFace}, {6, 5, kText}, {6, 11, kText}, {5, 8, kFace}}, "right");
}

TEST_F(FrameControl, PushedArrowMovesOneDownRightAndInactiveArrowIsEmbossed) {
  TPixelImage pushed(17, 17);
  DrawFrameControl(&pushed.DC, Rect(0, 0, 17, 17), DFC_SCROLL, DFCS_SCROLLCOMBOBOX | DFCS_PUSHED);
  // At rest the arrow starts at (5, 6) and ends in its tip at (8, 9). Pushed, these move to (6, 7)
  // and (9, 10), and (5, 6) shows the face again.
  ExpectPixels(pushed, {{0, 0, kShadow}, {5, 6, kFace}, {6, 7, kText}, {12, 7, kText}, {9, 10, kText}}, "pushed");
  TPixelImage inactive(17, 17);
  DrawFrameControl(&inactive.DC, Rect(0, 0, 17, 17), DFC_SCROLL, DFCS_SCROLLCOMBOBOX | DFCS_INACTIVE);
  // Embossing is a highlight arrow one pixel down and right beneath a shadow arrow in the normal
  // place. Both cover (8, 9), where the shadow must win; (12, 7) and (9, 10) belong to the
  // highlight copy alone.
  ExpectPixels(inactive, {{5, 6, kShadow}, {8, 9, kShadow}, {12, 7, kHighlight}, {9, 10, kHighlight}}, "inactive");
  TPixelImage flat(17, 17);
  DrawFrameControl(&flat.DC, Rect(0, 0, 17, 17), DFC_SCROLL, DFCS_SCROLLCOMBOBOX | DFCS_FLAT);
  ExpectPixels(flat, {{0, 0, kShadow}, {16, 16, kShadow}, {1, 1, kFace}, {5, 6, kText}}, "flat");
}

TEST_F(FrameControl, SizeGripDrawsThreeRidgesInItsCorner) {
  TPixelImage image(17, 17);
  // The corner pixel is face; going left, three groups of shadow, shadow, highlight, face follow,
  // 12 pixels in all, and the remaining four are face as well.
  DrawFrameControl(&image.DC, Rect(0, 0, 17, 17), DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
  // The bottom row from the right: face at the corner, then shadow, shadow, light, face...
  EXPECT_EQ(image.Art(Rect(0, 16, 17, 17), kFrameLegend, 0x1000000), "FFFFFHSSFHSSFHSSF\n");
  // The right column from the top reads the same.
  EXPECT_EQ(image.Art(Rect(16, 0, 17, 17), kFrameLegend, 0x1000000), "F\nF\nF\nF\nF\nH\nS\nS\nF\nH\nS\nS\nF\nH\nS\nS\nF\n");
  // Ridges run along lines of equal x + y, so an inner pixel matches the bottom row: (14, 15) has
  // the sum 29, as does (13, 16), which is highlight.
  ExpectPixels(image, {{15, 15, kShadow}, {14, 14, kFace}, {14, 15, kHighlight}, {0, 0, kFace}}, "diagonal");

  TPixelImage right(17, 17);
  DrawFrameControl(&right.DC, Rect(0, 0, 17, 17), DFC_SCROLL, DFCS_SCROLLSIZEGRIPRIGHT);
  // The same row read backwards, since this grip sits in the bottom-left corner.
  EXPECT_EQ(right.Art(Rect(0, 16, 17, 17), kFrameLegend, 0x1000000), "FSSHFSSHFSSHFFFFF\n");
}

TEST_F(FrameControl, CaptionCloseDrawsATwoPixelCross) {
  TPixelImage image(19, 19);
  EXPECT_TRUE(DrawFrameControl(&image.DC, Rect(0, 0, 19, 19), DFC_CAPTION, DFCS_CAPTIONCLOSE));
  // The crop is nine by eight pixels. The two strokes meet in the middle rows, where they overlap
  // to three pixels instead of four.
  EXPECT_EQ(image.Art(Rect(5, 5, 14, 13), kFrameLegend, 0x1000000),
            "TTFFFFFTT\n"
            "FTTFFFTTF\n"
            "FFTTFTTFF\n"
            "FFFTTTFFF\n"
            "FFFTTTFFF\n"
            "FFTTFTTFF\n"
            "FTTFFFTTF\n"
            "TTFFFFFTT\n");
}

TEST_F(FrameControl, UnknownTypesAndPartsDrawNothing) {
  TPixelImage image(17, 17);
  // An unhandled type, an unhandled part of a known type and a null device context each return
  // false. The white pixel at the end shows that the refused calls left the corner of the image
  // alone.
  EXPECT_FALSE(DrawFrameControl(&image.DC, Rect(0, 0, 17, 17), 2, 0));
  EXPECT_FALSE(DrawFrameControl(&image.DC, Rect(0, 0, 17, 17), DFC_SCROLL, 4));
  EXPECT_FALSE(DrawFrameControl(&image.DC, Rect(0, 0, 17, 17), DFC_CAPTION, 1));
  EXPECT_FALSE(DrawFrameControl(nullptr, Rect(0, 0, 17, 17), DFC_BUTTON, DFCS_BUTTONPUSH));
  EXPECT_EQ(image.At(0, 0), 0xFFFFFFu);
}

TEST_F(FrameControl, MirroredMappingMirrorsTheGrip) {
  TPixelImage image(17, 17);
  // The mode comes first because GDI takes extents in the scalable modes and ignores them in the
  // fixed ones.
  SetMapMode(&image.DC, MM_ANISOTROPIC);
  SetWindowOrgEx(&image.DC, 17, 0, nullptr);
  // The negative extent flips x: device x = (x - 17) * 17 / -17 = 17 - x, so logical 0 lands on 17
  // and logical 17 on 0. The normal grip must then give the same row as DFCS_SCROLLSIZEGRIPRIGHT.
  SetWindowExtEx(&image.DC, -17, 17, nullptr);
  SetViewportExtEx(&image.DC, 17, 17, nullptr);
  DrawFrameControl(&image.DC, Rect(0, 0, 17, 17), DFC_SCROLL, DFCS_SCROLLSIZEGRIP);
  EXPECT_EQ(image.Art(Rect(0, 16, 17, 17), kFrameLegend, 0x1000000), "FSSHFSSHFSSHFFFFF\n");
}

// Every part in every state, drawn twice into fresh images: the images are identical
// byte for byte.
TEST_F(FrameControl, DrawingIsDeterministic) {
  // Lays out a sheet with one row per state and one column per part. Cells are 17 pixels plus a
  // gap of one, so nine parts and six states fill the 162 x 108 surfaces made below. A new part or
  // state needs larger surfaces.
  auto draw = [](TSurface& Surface) {
    TDeviceContext dc(&Surface);
    const unsigned states[] = {0, DFCS_PUSHED, DFCS_INACTIVE, DFCS_FLAT, DFCS_HOT, DFCS_CHECKED};
    int y = 0;
    for (unsigned s : states) {
      int x = 0;
      const struct {
        unsigned Type, Part;
      } parts[] = {
          {DFC_BUTTON, DFCS_BUTTONPUSH},     {DFC_BUTTON, DFCS_BUTTONCHECK},         {DFC_BUTTON, DFCS_BUTTON3STATE},
          {DFC_SCROLL, DFCS_SCROLLUP},       {DFC_SCROLL, DFCS_SCROLLDOWN},          {DFC_SCROLL, DFCS_SCROLLCOMBOBOX},
          {DFC_SCROLL, DFCS_SCROLLSIZEGRIP}, {DFC_SCROLL, DFCS_SCROLLSIZEGRIPRIGHT}, {DFC_CAPTION, DFCS_CAPTIONCLOSE}};
      for (const auto& p : parts) {
        DrawFrameControl(&dc, Bounds(x, y, 17, 17), p.Type, p.Part | s);
        x += 18;
      }
      y += 18;
    }
  };
  TSurface first(18 * 9, 18 * 6), second(18 * 9, 18 * 6);
  draw(first);
  draw(second);
  // Flushing completes pending drawing before the rows are read straight from memory.
  first.Flush();
  second.Flush();
  ASSERT_EQ(first.Stride(), second.Stride());
  // Compares four bytes per pixel over the width, which leaves possible padding at the end of a
  // row out of the result.
  for (int y = 0; y < first.Height(); ++y)
    ASSERT_EQ(std::memcmp(first.ScanLine(y), second.ScanLine(y), static_cast<size_t>(first.Width()) * 4), 0)
        << "row " << y;
}

}  // namespace
}  // namespace gfx
