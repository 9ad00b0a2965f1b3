/*
 * Paints button faces on a small recorded canvas and checks them in two ways: by the pixels left
 * there, and by the log of drawing calls, which also names the theme elements used. Classic faces
 * are compared with the platform's own frame control or measured by the bounding box and pixel
 * count of one colour. The active style, the face cache and the alpha bitmap are shared by the
 * whole program, so the fixtures and tests put them back when they end. Several tests draw more
 * than once and must clear the canvas or the log in between, or earlier marks would be counted
 * again.
 */
#include "components/tools/buttons/button_painting.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>

#include "components/tools/buttons/buttons_bitmap_cache.h"
#include "components/tools/painting/cache_alpha_bitmap.h"
#include "components/tools/painting/color_math.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/frame_control.h"
#include "platform/gfx/recorder.h"
#include "platform/gfx/style.h"
#include "platform/gfx/style_test.h"
#include "platform/gfx/surface.h"
#include "tests/components/tools/recorded_canvas.h"

namespace {

using gfx::TRect;
using namespace vd;

// The fill colour passed to the drawing calls. Pixels are compared for exact equality, so this
// near black is still told apart from pure black.
constexpr gfx::TColor kFill = gfx::RGB(1, 2, 3);
using vd_test::kPaper;

// A 60 × 40 recorded canvas on paper, in the classic style unless a
// test switches to the recording test style.
class ButtonCanvas : public vd_test::RecordedCanvasTest<60, 40> {
 protected:
  ButtonCanvas() {
    gfx::TStyleManager::SetActiveStyle(nullptr);
    Log.Clear();
  }
  // The active style is global: without this a test that called Themed would hand its style on to
  // the next test.
  ~ButtonCanvas() override { gfx::TStyleManager::SetActiveStyle(nullptr); }
  // Restores the paper and then empties the log, in that order, so that the filling itself leaves
  // no record.
  void Clear() {
    vd_test::FillPaper(&FDC, TRect{0, 0, 60, 40});
    Log.Clear();
  }
  void Themed() {
    FStyle = std::make_shared<gfx::TTestStyleServices>();
    gfx::TStyleManager::SetActiveStyle(FStyle);
  }
  // The bounding box of the pixels of one colour inside R.
  TRect BoxOf(gfx::COLORREF Colour, const TRect& R = {0, 0, 60, 40}) {
    // Starts inside out so that the first hit sets all four sides. Right and bottom are exclusive:
    // a single hit at (3, 4) gives {3, 4, 4, 5}. With no hit the box stays inside out, with a
    // negative width and height.
    TRect box{1000, 1000, -1, -1};
    for (int y = R.Top; y < R.Bottom; ++y)
      for (int x = R.Left; x < R.Right; ++x)
        if (Pixel(x, y) == Colour) box = {std::min(box.Left, x), std::min(box.Top, y), std::max(box.Right, x + 1),
                                          std::max(box.Bottom, y + 1)};
    return box;
  }
  int CountOf(gfx::COLORREF Colour, const TRect& R) {
    int n = 0;
    for (int y = R.Top; y < R.Bottom; ++y)
      for (int x = R.Left; x < R.Right; ++x) n += Pixel(x, y) == Colour;
    return n;
  }
  std::vector<gfx::TDrawRecord> Elements() const { return Log.OfKind(gfx::dkElement); }
  // The same pixels as a reference drawing of the platform's frame control.
  void ExpectFrameControl(const TRect& R, unsigned Type, unsigned State, const TRect& Area) {
    // The reference is painted on a surface of its own, with the same size and paper as the
    // canvas. The differing pixels within Area are summed, so a mismatch gives one failure and not
    // one for each pixel. Area may be wider than R to prove that nothing was painted around the
    // control.
    gfx::TSurface reference{60, 40};
    gfx::TDeviceContext dc(&reference);
    vd_test::FillPaper(&dc, TRect{0, 0, 60, 40});
    gfx::DrawFrameControl(&dc, R, Type, State);
    int differ = 0;
    for (int y = Area.Top; y < Area.Bottom; ++y)
      for (int x = Area.Left; x < Area.Right; ++x) differ += gfx::GetPixel(&dc, x, y) != Pixel(x, y);
    EXPECT_EQ(differ, 0) << "frame control " << Type << " state 0x" << std::hex << State;
  }

  std::shared_ptr<gfx::TTestStyleServices> FStyle;
};

TEST_F(ButtonCanvas, UpDownHalvesLeaveTheOddMiddleRowToTheFillColour) {
  // A height of 21 gives two halves of 21 / 2 = 10 rows, at 0 to 9 and 11 to 20, which leaves row
  // 10. The 0 after the style means that no half is pressed; 1 presses the upper half and 2 the
  // lower.
  DrawButtonControlVd(Canvas.get(), TRect{0, 0, 17, 21}, kFill, bcsUpDownVd, 0, false, false, true, ui::cbUnchecked);
  ExpectFrameControl(TRect{0, 0, 17, 10}, gfx::DFC_SCROLL, gfx::DFCS_SCROLLUP, TRect{0, 0, 17, 10});
  ExpectFrameControl(TRect{0, 11, 17, 21}, gfx::DFC_SCROLL, gfx::DFCS_SCROLLDOWN, TRect{0, 11, 17, 21});
  EXPECT_EQ(BoxOf(kFill), (TRect{0, 10, 17, 11}));

  // Even: the halves meet and no row is filled.
  Clear();
  DrawButtonControlVd(Canvas.get(), TRect{0, 0, 17, 20}, kFill, bcsUpDownVd, 2, false, false, true, ui::cbUnchecked);
  ExpectFrameControl(TRect{0, 10, 17, 20}, gfx::DFC_SCROLL, gfx::DFCS_SCROLLDOWN | gfx::DFCS_PUSHED,
                     TRect{0, 10, 17, 20});
  EXPECT_EQ(CountOf(kFill, TRect{0, 0, 60, 40}), 0);

  // Flat and inactive in the classic look: the border and the two rows between the halves.
  Clear();
  DrawButtonControlVd(Canvas.get(), TRect{0, 0, 17, 20}, kFill, bcsUpDownVd, 0, true, false, true, ui::cbUnchecked);
  // Each half has a border of its own: rows 0 and 9 belong to the upper one, rows 10 and 19 to the
  // lower. The check at (8, 4) below shows that the inside of a half is not filled.
  for (int x = 0; x < 17; ++x) {
    EXPECT_EQ(Pixel(x, 0), kFill) << x;
    EXPECT_EQ(Pixel(x, 19), kFill) << x;
    EXPECT_EQ(Pixel(x, 9), kFill) << x;
    EXPECT_EQ(Pixel(x, 10), kFill) << x;
  }
  EXPECT_EQ(BoxOf(kFill), (TRect{0, 0, 17, 20}));
  EXPECT_NE(Pixel(8, 4), kFill);
}

TEST_F(ButtonCanvas, ThemedHalvesAreTheSpinElementsAboveAndBelowTheMiddleRow) {
  Themed();
  // The upper half is pressed and the control is active, so the upper element is the pressed one
  // and the lower, not pressed itself, is the hot one.
  DrawButtonControlVd(Canvas.get(), TRect{0, 0, 17, 21}, kFill, bcsUpDownVd, 1, false, true, true, ui::cbUnchecked);
  const auto elements = Elements();
  ASSERT_EQ(elements.size(), 2u);
  EXPECT_EQ(elements[0].Name, u"tsUpPressed");
  EXPECT_EQ(elements[0].Rect, (TRect{0, 0, 17, 10}));
  EXPECT_EQ(elements[1].Name, u"tsDownHot");
  EXPECT_EQ(elements[1].Rect, (TRect{0, 11, 17, 21}));
  Log.Clear();
  DrawButtonControlVd(Canvas.get(), TRect{0, 0, 17, 20}, kFill, bcsDropDownVd, 0, true, false, false, ui::cbUnchecked);
  ASSERT_EQ(Elements().size(), 1u);
  EXPECT_EQ(Elements()[0].Name, u"tcDropDownButtonDisabled");
}

TEST_F(ButtonCanvas, WithoutBackgroundOnlyTheGlyphStylesKeepTheirGlyph) {
  // A brush colour unlike the fill and the text, so that a face left to the canvas brush can be
  // recognised.
  const gfx::COLORREF brush = 0x336699;
  const gfx::COLORREF text = gfx::GetSysColor(gfx::COLOR_BTNTEXT);
  struct {
    TDrawButtonControlStyleVd Style;
    bool Glyph;
  } const cases[] = {{bcsUpDownVd, false},   {bcsDropDownVd, false}, {bcsEllipsisVd, true}, {bcsPlusVd, true},
                     {bcsMinusVd, true},     {bcsAltDropDownVd, true}, {bcsAltUpDownVd, true}};
  for (const auto& c : cases) {
    Clear();
    Canvas->Brush()->SetColor(static_cast<gfx::TColor>(brush));
    const TRect face{0, 0, 20, 20};
    DrawButtonControlVd(Canvas.get(), face, gfx::clNone, c.Style, 0, false, false, true, ui::cbUnchecked, false);
    // The glyph styles do not share one text colour: the dots and bars are in the button text
    // colour, the alternative arrows in the window text colour. Should the two be equal, pixels
    // count twice, which does no harm as only "more than none" is asked.
    const int glyph = CountOf(gfx::GetSysColor(gfx::COLOR_WINDOWTEXT), face) + CountOf(text, face);
    EXPECT_EQ(glyph > 0, c.Glyph) << c.Style;
    if (!c.Glyph) {
      // The whole face of 20 × 20 = 400 pixels shows the brush.
      EXPECT_EQ(CountOf(brush, face), 400) << c.Style;
    }
    EXPECT_TRUE(Log.OfKind(gfx::dkEdge).empty()) << c.Style;
  }
}

TEST_F(ButtonCanvas, EllipsisDotsGrowAndSpreadWithTheContentWidth) {
  const gfx::COLORREF text = gfx::GetSysColor(gfx::COLOR_BTNTEXT);
  struct {
    int ContentWidth;
    bool Pressed;
    // Size is the side of a square dot and Gap the space between two dots.
    int Size, Gap;
  } const cases[] = {{7, false, 1, 1}, {8, false, 2, 1}, {11, false, 2, 1}, {12, false, 2, 2}, {12, true, 2, 2},
                     {7, true, 1, 1}};
  for (const auto& c : cases) {
    Clear();
    // Not flat: the content is the face shrunk by 2; ten pixels high.
    const TRect face{10, 10, 10 + c.ContentWidth + 4, 24};
    DrawButtonControlStyleVd(Canvas.get(), bcsEllipsisVd, face, true, false, false, c.Pressed, true, true);
    const TRect box = BoxOf(text, face);
    EXPECT_EQ(box.Height(), c.Size) << c.ContentWidth;
    EXPECT_EQ(box.Width(), 3 * c.Size + 2 * c.Gap) << c.ContentWidth;
    // The left edge of the middle dot. For a content width of 12 it is 12 + 6 - 1 = 17, so the
    // first dot starts at 17 - 2 - 2 = 13 and the three dots span 3 * 2 + 2 * 2 = 10 pixels.
    // Pressing moves everything one pixel right and down.
    const int middleX = 12 + c.ContentWidth / 2 + (c.Pressed ? 1 : 0) - c.Size / 2;
    EXPECT_EQ(box.Left, middleX - c.Gap - c.Size) << c.ContentWidth << " pressed " << c.Pressed;
    EXPECT_EQ(box.Top, 12 + (c.Pressed ? 1 : 0) + 5 - c.Size / 2) << c.ContentWidth;
  }
}

TEST_F(ButtonCanvas, PlusAndMinusBarsByTheContentSize) {
  const gfx::COLORREF text = gfx::GetSysColor(gfx::COLOR_BTNTEXT);
  struct {
    bool Flat;
    // M is the side of the content square and T the thickness of a bar. In these rows a plus has
    // the same parity as its thickness, so its arms come out equal: 5 with T 1 leaves 2 on either
    // side, 8 with T 2 leaves 3. A minus has no such tie and may be one pixel longer or shorter
    // than the plus.
    int M, T, MinusLength, PlusLength;
  } const cases[] = {
      {false, 6, 1, 4, 5},  {false, 7, 1, 5, 5},  {false, 8, 1, 4, 5},  {false, 9, 1, 5, 5},  {false, 10, 1, 6, 7},
      {false, 11, 2, 7, 8}, {false, 12, 2, 6, 6}, {false, 13, 2, 7, 6}, {false, 14, 2, 8, 8}, {true, 6, 1, 2, 3},
      {true, 7, 1, 3, 3},   {true, 8, 1, 4, 5},   {true, 9, 1, 5, 5},   {true, 10, 1, 4, 5},  {true, 11, 2, 5, 6},
      {true, 12, 2, 6, 6},  {true, 13, 2, 7, 6},  {true, 14, 2, 8, 8},
  };
  for (const auto& c : cases) {
    // A flat inactive classic face is grown by 2 and its content shrunk by 1; a raised
    // face's content is shrunk by 2.
    const int side = c.Flat ? c.M - 2 : c.M + 4;
    const TRect face{10, 10, 10 + side, 10 + side};
    Clear();
    DrawButtonControlStyleVd(Canvas.get(), bcsMinusVd, face, true, c.Flat, false, false, true, true);
    const TRect minus = BoxOf(text);
    EXPECT_EQ(minus.Width(), c.MinusLength) << "minus M " << c.M << " flat " << c.Flat;
    EXPECT_EQ(minus.Height(), c.T) << "minus M " << c.M << " flat " << c.Flat;
    Clear();
    DrawButtonControlStyleVd(Canvas.get(), bcsPlusVd, face, true, c.Flat, false, false, true, true);
    const TRect plus = BoxOf(text);
    EXPECT_EQ(plus.Width(), c.PlusLength) << "plus M " << c.M << " flat " << c.Flat;
    EXPECT_EQ(plus.Height(), c.PlusLength) << "plus M " << c.M << " flat " << c.Flat;
    // The two bars cross in a T by T square that is painted once. For M 11 raised that makes 2 * 8
    // * 2 - 2 * 2 = 28 pixels.
    EXPECT_EQ(CountOf(text, plus), 2 * c.PlusLength * c.T - c.T * c.T) << "plus M " << c.M;
  }
}

TEST_F(ButtonCanvas, AltArrowWidthsFollowTheFace) {
  struct {
    int Side;
    // Arrow widths in pixels for the two looks. They are odd, so an arrow that narrows by one
    // pixel at either end per row finishes in a single pixel: width 7 takes 7 / 2 + 1 = 4 rows of
    // 7, 5, 3 and 1.
    int Classic, Themed;
  } const cases[] = {{11, 3, 5}, {12, 5, 5}, {16, 7, 7}, {19, 9, 9}};
  const gfx::COLORREF arrow = gfx::GetSysColor(gfx::COLOR_WINDOWTEXT);
  for (const auto& c : cases) {
    Clear();
    const TRect face{0, 0, c.Side + 10, c.Side};
    DrawButtonControlStyleVd(Canvas.get(), bcsAltDropDownVd, face, true, false, false, false, true, true);
    const TRect box = BoxOf(arrow, face);
    EXPECT_EQ(box.Width(), c.Classic) << c.Side;
    EXPECT_EQ(box.Height(), c.Classic / 2 + 1) << c.Side;
    // The wide row is on top of a downward arrow.
    EXPECT_EQ(CountOf(arrow, TRect{0, box.Top, 60, box.Top + 1}), c.Classic) << c.Side;
  }
  Themed();
  for (const auto& c : cases) {
    Log.Clear();
    DrawButtonControlStyleVd(Canvas.get(), bcsAltUpDownVd, TRect{0, 0, c.Side + 10, c.Side}, true, false, false,
                             false, false, true);
    const auto lines = Log.OfKind(gfx::dkLine);
    // Under the test style the arrow is still drawn line by line, from the wide row to the tip, so
    // the log holds one line for each row and the first is the widest. The end point of a line is
    // not painted, so the difference of the X values is the width itself.
    ASSERT_EQ(lines.size(), static_cast<std::size_t>(c.Themed / 2 + 1)) << c.Side;
    EXPECT_EQ(lines[0].Points[1].X - lines[0].Points[0].X, c.Themed) << c.Side;
    // Upward: the wide row at the bottom, the tip above it.
    EXPECT_LT(lines.back().Points[0].Y, lines[0].Points[0].Y);
  }
  // Under themes the halves of a pair overlap by a pixel each.
  Log.Clear();
  DrawButtonControlVd(Canvas.get(), TRect{0, 0, 20, 20}, gfx::clNone, bcsAltUpDownVd, 0, false, false, true,
                      ui::cbUnchecked);
  const auto elements = Elements();
  ASSERT_EQ(elements.size(), 2u);
  // Half of 20 is 10, and a pixel more on each side of the middle gives 0 to 11 and 9 to 20.
  EXPECT_EQ(elements[0].Rect, (TRect{0, 0, 20, 11}));
  EXPECT_EQ(elements[1].Rect, (TRect{0, 9, 20, 20}));
}

TEST_F(ButtonCanvas, CheckBoxesAreCentredSquaresOfTheRightState) {
  const TRect cell{0, 0, 30, 20};
  // The square's side is the cell's smaller dimension, 20, and it is centred: (30 - 20) / 2 = 5 on
  // the left.
  const TRect square{5, 0, 25, 20};
  struct {
    ui::TCheckBoxState State;
    bool Enabled, Pressed;
    // The states add up: 0x400 for checked, 0x408 for grayed, 0x200 more when pressed and 0x100
    // more when disabled. A grayed, pressed and disabled box is therefore 0x708.
    unsigned Flags;
  } const cases[] = {
      {ui::cbUnchecked, true, false, 0},     {ui::cbChecked, true, false, 0x400},  {ui::cbGrayed, true, false, 0x408},
      {ui::cbUnchecked, false, false, 0x100}, {ui::cbChecked, true, true, 0x600},  {ui::cbGrayed, false, true, 0x708},
  };
  for (const auto& c : cases) {
    Clear();
    DrawButtonControlVd(Canvas.get(), cell, kFill, bcsCheckboxVd, c.Pressed ? 1 : 0, false, false, c.Enabled, c.State);
    // Comparing the whole canvas also shows that the cell beside the square stays paper: the fill
    // colour passed in is not used there.
    ExpectFrameControl(square, gfx::DFC_BUTTON, c.Flags, TRect{0, 0, 60, 40});
  }
  Themed();
  struct {
    ui::TCheckBoxState State;
    bool Enabled, Pressed, Active;
    // Disabled wins over pressed, and pressed over hot, when several of the flags are set.
    const char16_t* Element;
  } const themed[] = {
      {ui::cbUnchecked, true, false, false, u"tbCheckBoxUncheckedNormal"},
      {ui::cbChecked, true, false, true, u"tbCheckBoxCheckedHot"},
      {ui::cbGrayed, true, true, true, u"tbCheckBoxMixedPressed"},
      {ui::cbChecked, false, true, true, u"tbCheckBoxCheckedDisabled"},
  };
  for (const auto& c : themed) {
    Log.Clear();
    DrawCheckBoxVd(&FDC, cell, c.State, c.Enabled, false, c.Pressed, c.Active);
    ASSERT_EQ(Elements().size(), 1u);
    EXPECT_EQ(Elements()[0].Name, c.Element);
    // The theme element is given the whole cell, not the centred square of the classic look.
    EXPECT_EQ(Elements()[0].Rect, cell);
  }
}

TEST_F(ButtonCanvas, CheckBoxCellRectangleByAlignment) {
  // The expected rectangles below are worked out from this size, so a different one stops the test
  // here. Centred in 30 × 20, the box starts at (30 - 14) / 2 = 8 and (20 - 14) / 2 = 3. A cell
  // smaller than the box limits it: one 11 wide gets a box 11 wide, still 14 high and ending at
  // the cell's bottom.
  ASSERT_EQ(CheckBoxCellSizeVd(), (gfx::TSize{14, 14}));
  struct {
    TRect Rect;
    rtl::TAlignment Horz;
    ui::TVerticalAlignment Vert;
    TRect Expected;
  } const cases[] = {
      {{0, 0, 30, 20}, rtl::taLeftJustify, ui::taAlignTop, {0, 0, 14, 14}},
      {{0, 0, 30, 20}, rtl::taRightJustify, ui::taAlignBottom, {16, 6, 30, 20}},
      {{0, 0, 30, 20}, rtl::taCenter, ui::taVerticalCenter, {8, 3, 22, 17}},
      {{10, 10, 21, 31}, rtl::taCenter, ui::taAlignBottom, {10, 17, 21, 31}},
      {{0, 0, 10, 10}, rtl::taRightJustify, ui::taAlignBottom, {0, 0, 10, 10}},
  };
  for (const auto& c : cases) EXPECT_EQ(GetCheckBoxRectVd(c.Rect, c.Horz, c.Vert), c.Expected);
}

TEST_F(ButtonCanvas, GradientLinesGoToTheCanvasOrIntoTheCapturedAlphaBitmap) {
  const std::vector<TGradientLineVd> lines{{{0, 0}, {4, 0}}, {{0, 1}, {4, 1}}, {{0, 2}, {4, 2}}};
  DrawGradientLinesVd(Canvas.get(), {10, 5}, lines, gfx::clBlack, gfx::clWhite);
  const auto drawn = Log.OfKind(gfx::dkLine);
  ASSERT_EQ(drawn.size(), 3u);
  // The offset {10, 5} is added to both ends of the line, so {0, 1} to {4, 1} lands on row 6 from
  // 10 to 14. The end point is excluded: pixel 13 is painted and pixel 14 is still paper.
  EXPECT_EQ(drawn[1].Points, (std::vector<gfx::TPoint>{{10, 6}, {14, 6}}));
  EXPECT_EQ(drawn[0].Color, 0x000000u);
  EXPECT_EQ(drawn[1].Color, 0x808080u);  // 127.5 to the even neighbour
  EXPECT_EQ(drawn[2].Color, 0xFFFFFFu);
  EXPECT_EQ(Pixel(13, 6), 0x808080u);
  EXPECT_EQ(Pixel(14, 6), kPaper);

  TCacheAlphaBitmapVd* alpha = GetCacheAlphaBitmapVd(20, 10);
  // Between Capture and Release the gradient goes into the alpha bitmap even though the canvas is
  // the one passed in, so the canvas log must stay empty.
  alpha->Capture();
  Log.Clear();
  DrawGradientLinesVd(Canvas.get(), {10, 5}, lines, gfx::clBlack, gfx::clWhite);
  alpha->Release();
  EXPECT_TRUE(Log.OfKind(gfx::dkLine).empty());
  // Row 6 holds the second line, as on the canvas, but its pixels carry a full alpha byte above
  // the colour. The row is read before the shared bitmap is freed below.
  const auto* row = reinterpret_cast<const rtl::Cardinal*>(alpha->ScanLine(6));
  EXPECT_EQ(row[9], 0xFFFFFFFFu & row[9]);  // untouched left of the line
  EXPECT_EQ(row[10], 0xFF808080u);
  EXPECT_EQ(row[13], 0xFF808080u);
  EXPECT_NE(row[14], 0xFF808080u);
  FreeCacheAlphaBitmapVd();
}

TEST_F(ButtonCanvas, TheFlatInactiveClassicButtonHasABorderInTheFillColour) {
  DrawButtonControlVd(Canvas.get(), TRect{2, 3, 20, 23}, kFill, bcsEllipsisVd, 0, true, false, true, ui::cbUnchecked);
  EXPECT_EQ(BoxOf(kFill), (TRect{2, 3, 20, 23}));
  // A border one pixel wide around 18 × 20: two rows of 18, and two columns of 20 less the corners
  // already counted, again 18.
  EXPECT_EQ(CountOf(kFill, TRect{0, 0, 60, 40}), 2 * 18 + 2 * 18);
  // Active, or themed, it has none.
  Clear();
  DrawButtonControlVd(Canvas.get(), TRect{2, 3, 20, 23}, kFill, bcsEllipsisVd, 0, true, true, true, ui::cbUnchecked);
  EXPECT_EQ(CountOf(kFill, TRect{0, 0, 60, 40}), 0);
}

// Runs the same drawing calls with the face cache switched on.
class ButtonsCache : public ButtonCanvas {
 protected:
  // The tool unit made the cache; each test starts and leaves it empty.
  ButtonsCache() {
    ButtonsBitmapCacheVd()->Clear();
    UseButtonsBitmapCache = true;
  }
  ~ButtonsCache() override {
    // The flag outlives the test, and the tests on the plain fixture expect faces to be painted
    // straight onto the canvas.
    UseButtonsBitmapCache = false;
    ButtonsBitmapCacheVd()->Clear();
  }
};

TEST_F(ButtonsCache, OneEntryPerDistinctFaceCopiedToItsRectangle) {
  TButtonsBitmapCache* cache = ButtonsBitmapCacheVd();
  DrawButtonControlVd(Canvas.get(), TRect{5, 5, 22, 25}, kFill, bcsEllipsisVd, 0, false, false, true, ui::cbUnchecked);
  DrawButtonControlVd(Canvas.get(), TRect{30, 5, 47, 25}, kFill, bcsEllipsisVd, 0, false, false, true, ui::cbUnchecked);
  // The two faces differ in position alone, which is not part of what identifies an entry, so the
  // second call reuses the first one's bitmap.
  ASSERT_EQ(cache->Count(), 1);
  EXPECT_EQ(cache->Get(0)->BitmapInfo.Size, (gfx::TPoint{17, 20}));
  EXPECT_FALSE(cache->Get(0)->BitmapInfo.DownDirect);
  const auto blits = Log.OfKind(gfx::dkBlit);
  // Even the call that made the entry reaches the canvas as a copy from the cache, hence two blits
  // for one entry.
  ASSERT_EQ(blits.size(), 2u);
  EXPECT_EQ(blits[1].Rect, (TRect{30, 5, 47, 25}));
  EXPECT_EQ(static_cast<gfx::DWORD>(blits[1].Flags), gfx::SRCCOPY);
  // The copy shows what painting in place shows.
  const gfx::COLORREF text = gfx::GetSysColor(gfx::COLOR_BTNTEXT);
  EXPECT_EQ(CountOf(text, TRect{30, 5, 47, 25}), CountOf(text, TRect{5, 5, 22, 25}));
  EXPECT_GT(CountOf(text, TRect{30, 5, 47, 25}), 0);

  DrawButtonControlVd(Canvas.get(), TRect{5, 5, 22, 25}, kFill, bcsEllipsisVd, 0, false, false, true, ui::cbUnchecked,
                      false);
  // Leaving out the background makes a different face, so it gets an entry of its own at the same
  // size.
  EXPECT_EQ(cache->Count(), 2);
  // An up/down pair is two faces; only the lower one points down.
  DrawButtonControlVd(Canvas.get(), TRect{5, 5, 22, 25}, kFill, bcsUpDownVd, 0, false, false, true, ui::cbUnchecked);
  // New entries go to the end: the upper half is number 2 and the lower number 3, after the two
  // ellipsis faces.
  ASSERT_EQ(cache->Count(), 4);
  EXPECT_FALSE(cache->Get(2)->BitmapInfo.DownDirect);
  EXPECT_TRUE(cache->Get(3)->BitmapInfo.DownDirect);
  cache->Clear();
  EXPECT_EQ(cache->Count(), 0);
  // Negative sizes count as empty faces.
  TButtonBitmapInfoVd info;
  // Just the negative side is raised to 0; the height of 4 is kept. The cache was emptied above,
  // so the new entry is number 0.
  info.Size = {-3, 4};
  EXPECT_EQ(cache->GetButtonBitmap(info)->Width(), 0);
  EXPECT_EQ(cache->Get(0)->BitmapInfo.Size, (gfx::TPoint{0, 4}));
}

}  // namespace
