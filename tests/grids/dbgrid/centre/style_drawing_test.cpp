// The data grid style's drawing: sort markers in every style with their sizes and colours,
// the theme's title fill element and rectangle, the custom style's fixed-cell colours and
// background, and the fixed-cell background with its borders and inside rectangle.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "components/tools/painting/color_math.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_style.h"
#include "grids/dbgrid/dbgrid_unit.h"
#include "grids/dbgrid/paint/draw_title_cell_params.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/paint/line_params.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/recorder.h"
#include "platform/gfx/style.h"
#include "platform/gfx/style_test.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope.h"
#include "platform/sys/process.h"
#include "tests/grids/dbgrid/paint_fixture.h"

namespace vd_test {
namespace {

using namespace vd;
using gfx::TPoint;
using gfx::TRect;

// Just off white, so a pixel that still has this colour was not painted, not even with plain
// white.
constexpr gfx::COLORREF kPaper = 0xFEFEFE;

// A theme whose header sort arrow has a size of the test's choosing.
class TSizedArrowStyle : public gfx::TTestStyleServices {
 public:
  bool GetElementSize(gfx::HDC DC, const gfx::TThemedElementDetails& Details, gfx::TElementSize ElementSize,
                      gfx::TSize& Size) const override {
    // Only the sort arrow's size is replaced; any other element is answered by the base class.
    if (Details.Element == gfx::teHeader && Details.Part == gfx::HP_HEADERSORTARROW) {
      Size = ArrowSize;
      return true;
    }
    return gfx::TTestStyleServices::GetElementSize(DC, Details, ElementSize, Size);
  }
  // Chosen to differ from the marker size expected for the theme style, 11 by 7: two narrower and
  // one higher than this, so the result cannot be the raw theme size.
  gfx::TSize ArrowSize{13, 6};
};

// A recorded line reduced to what the tests compare. The defaulted comparison lets whole lists of
// lines be checked in one go, order included.
struct TLine {
  gfx::COLORREF Color;
  std::vector<TPoint> Points;
  bool operator==(const TLine&) const = default;
};

// Lets a failed comparison print colour and points in readable form. The colour is in hex, so its
// channels can be read off as blue, green, red.
std::ostream& operator<<(std::ostream& Out, const TLine& Line) {
  Out << std::hex << Line.Color << std::dec << ":";
  for (const TPoint& p : Line.Points) Out << " (" << p.X << "," << p.Y << ")";
  return Out;
}

class StyleDrawingTest : public TPaintGridTest<> {
 protected:
  StyleDrawingTest() {
    Style.reset(rtl::Create<TDBGridVdStyle>());
    Bitmap.reset(rtl::Create<gfx::TBitmap>(320, 200));
    Paper();
    // Attached to the canvas's device context, so whatever is drawn on it from here on is logged.
    Canvas()->Handle()->SetRecorder(&Log);
  }
  ~StyleDrawingTest() override {
    // The recorder must be detached before the members go: Log is declared last and so is
    // destroyed first, while the bitmap's canvas would still point to it.
    Canvas()->Handle()->SetRecorder(nullptr);
    // The version set by SetOSVersion is not tied to the fixture. Without this reset a test that
    // sets 5.1 would change how later tests draw.
    sys::SetOSVersion({});
  }

  gfx::TCanvas* Canvas() { return Bitmap->Canvas(); }
  TColumnVd* Column() { return Grid->Columns()->Columns(0); }
  // Clears the log after painting, so the paper itself is not counted as a fill. It leaves the
  // brush in the paper colour; a test that needs another brush must set it afterwards.
  void Paper() {
    Canvas()->Brush()->SetColor(static_cast<gfx::TColor>(kPaper));
    Canvas()->FillRect(TRect{0, 0, 320, 200});
    Log.Clear();
  }
  std::shared_ptr<gfx::TTestStyleServices> Themed(bool Custom) {
    auto style = std::make_shared<gfx::TTestStyleServices>();
    style->SetCustom(Custom);
    gfx::TStyleManager::SetActiveStyle(style);
    // The grid keeps colours worked out from the active style, so they have to be refreshed after
    // the switch. The style is returned so that a test can still give its elements colours.
    Grid->UpdateInternalColors();
    return style;
  }
  std::vector<TLine> Lines() const {
    std::vector<TLine> out;
    for (const gfx::TDrawRecord& r : Log.OfKind(gfx::dkLine)) out.push_back({r.Color, r.Points});
    return out;
  }
  std::vector<gfx::TDrawRecord> Of(gfx::TDrawKind Kind) const { return Log.OfKind(Kind); }
  gfx::COLORREF Pixel(int X, int Y) { return gfx::GetPixel(Canvas()->Handle(), X, Y); }
  // Whether the canvas shows just what Image of Images leaves when drawn at At on paper.
  bool ShowsImage(gfx::TCustomImageList* Images, int Image, TPoint At) {
    // The expected picture is drawn on a second bitmap with the same paper, then the top left 60
    // by 40 pixels are compared. The image must lie within that area.
    rtl::Owned<gfx::TBitmap> expected(rtl::Create<gfx::TBitmap>(320, 200));
    expected->Canvas()->Brush()->SetColor(static_cast<gfx::TColor>(kPaper));
    expected->Canvas()->FillRect(TRect{0, 0, 320, 200});
    Images->Draw(expected->Canvas(), At.X, At.Y, Image);
    bool inked = false;
    for (int y = 0; y < 40; ++y)
      for (int x = 0; x < 60; ++x) {
        const gfx::COLORREF want = gfx::GetPixel(expected->Canvas()->Handle(), x, y);
        if (Pixel(x, y) != want) return false;
        inked = inked || want != kPaper;
      }
    // Equal pictures are not enough: an image that leaves no mark would match an empty canvas. At
    // least one pixel has to differ from the paper.
    return inked;
  }

  rtl::Owned<TDBGridVdStyle> Style;
  rtl::Owned<gfx::TBitmap> Bitmap;
  gfx::TDrawLog Log;
};

// --- Sort markers.

TEST_F(StyleDrawingTest, SortMarkerSizesByStyle) {
  auto theme = std::make_shared<TSizedArrowStyle>();
  gfx::TStyleManager::SetActiveStyle(theme);
  // The default style's row repeats the frame's, as the frame is what the default stands for until
  // the test changes it below.
  const struct {
    TSortMarkerStyleVd Style;
    rtl::Integer Width, Height;
  } cases[] = {{smstClassicVd, 8, 7}, {smst3DFrameVd, 8, 7},       {smstFrameVd, 7, 8},
               {smstSolidVd, 9, 5},   {smstThemeDefinedVd, 11, 7}, {smstDefaultVd, 7, 8}};
  for (const auto& c : cases) {
    const gfx::TSize size = Style->GetSortMarkerSize(Canvas(), c.Style);
    EXPECT_EQ(size.cx, c.Width) << "style " << c.Style;
    EXPECT_EQ(size.cy, c.Height) << "style " << c.Style;
  }
  // The default style is whatever DefaultSortMarkerStyle names.
  Style->SetDefaultSortMarkerStyle(smstSolidVd);
  EXPECT_EQ(Style->GetSortMarkerSize(Canvas(), smstDefaultVd).cx, 9);
  // Before the newer themed drawing the theme's arrow is the frame.
  sys::SetOSVersion({5, 1});
  const gfx::TSize old = Style->GetSortMarkerSize(Canvas(), smstThemeDefinedVd);
  EXPECT_EQ(old.cx, 7);
  EXPECT_EQ(old.cy, 8);
}

TEST_F(StyleDrawingTest, FrameOutlinesUpAndDownAndTheThemeArrowBeforeSixDrawnAsTheFrame) {
  // The expected colour is worked out from the grid's own line colour, so the test does not depend
  // on a fixed system palette.
  const gfx::COLORREF dark = Rgb(MixColorsVd(Grid->GridLineParams()->DarkColor(), gfx::cl3DDkShadow, 50));
  // Middle 13; and for a rectangle astride 0 the middle rounds toward zero: (-5 + 2) / 2 = -1.
  const TRect rect{10, 20, 17, 28};
  const TRect astride{-5, 0, 2, 8};
  // An outline starts and ends at the tip: for (10, 20)-(17, 28) the middle is (10 + 17) / 2 = 13,
  // so an upward one runs from (13, 20) to both bottom corners and back. The corners use Right and
  // Bottom themselves, not one less.
  const struct {
    TSortMarkerStyleVd Style;
    TSortMarkerVd Direction;
    TRect Rect;
    std::vector<TPoint> Outline;
  } cases[] = {
      {smstFrameVd, smUpVd, rect, {{13, 20}, {17, 28}, {10, 28}, {13, 20}}},
      {smstFrameVd, smDownVd, rect, {{13, 28}, {10, 20}, {17, 20}, {13, 28}}},
      {smstFrameVd, smUpVd, astride, {{-1, 0}, {2, 8}, {-5, 8}, {-1, 0}}},
      {smstThemeDefinedVd, smUpVd, rect, {{13, 20}, {17, 28}, {10, 28}, {13, 20}}},
  };
  // With this version the theme-defined case draws the same outline as the frame, and no theme
  // element is recorded.
  sys::SetOSVersion({5, 1});
  for (const auto& c : cases) {
    Log.Clear();
    // A colour the marker does not use, so the check at the end of the loop proves that the pen
    // was restored.
    Canvas()->Pen()->SetColor(gfx::clLime);
    Style->DrawSortMarker(Canvas(), c.Style, Column(), c.Direction, false, c.Rect);
    EXPECT_EQ(Lines(), (std::vector<TLine>{{dark, c.Outline}})) << "style " << c.Style << " dir " << c.Direction;
    EXPECT_TRUE(Of(gfx::dkElement).empty());
    EXPECT_EQ(Canvas()->Pen()->Color(), gfx::clLime);
  }
}

TEST_F(StyleDrawingTest, ThreeDFramesUpAndDown) {
  const gfx::COLORREF dark = Rgb(MixColorsVd(Grid->GridLineParams()->DarkColor(), gfx::cl3DDkShadow, 85));
  const gfx::COLORREF light = Rgb(gfx::clWindow);
  const TRect rect{10, 20, 18, 27};  // middle 14
  // Upward, the light line comes first and the dark side is drawn over it. The strokes end at y
  // 19, one above the rectangle's top.
  Style->DrawSortMarker(Canvas(), smst3DFrameVd, Column(), smUpVd, false, rect);
  EXPECT_EQ(Lines(), (std::vector<TLine>{{light, {{11, 27}, {18, 27}, {15, 19}}}, {dark, {{10, 27}, {14, 19}}}}));
  Log.Clear();
  // Downward, the order is reversed: the dark line takes the left side and the top, then the light
  // one the right side, ending at (19, 19), just outside the rectangle's corner.
  Style->DrawSortMarker(Canvas(), smst3DFrameVd, Column(), smDownVd, false, rect);
  EXPECT_EQ(Lines(), (std::vector<TLine>{{dark, {{14, 27}, {10, 20}, {18, 20}}}, {light, {{15, 27}, {19, 19}}}}));
}

TEST_F(StyleDrawingTest, SolidMarkersAreFiveSegmentsFromTheTopLeft) {
  const gfx::COLORREF fill =
      Rgb(MixColorsVd(Grid->GridLineParams()->DarkColor(), Grid->GridLineParams()->BrightColor(), 128));
  const TRect rect{30, 40, 39, 45};
  std::vector<TLine> up, down;
  // Each segment is one pixel shorter at both ends than the one before, so the lengths are 9, 7,
  // 5, 3 and 1. The upward marker starts at y 44 and climbs to 40, the downward one starts at 40
  // and ends at 44.
  for (int k = 0; k < 5; ++k) {
    up.push_back({fill, {{30 + k, 44 - k}, {39 - k, 44 - k}}});
    down.push_back({fill, {{30 + k, 40 + k}, {39 - k, 40 + k}}});
  }
  Canvas()->Pen()->SetColor(gfx::clLime);
  Style->DrawSortMarker(Canvas(), smstSolidVd, Column(), smUpVd, false, rect);
  EXPECT_EQ(Lines(), up);
  Log.Clear();
  Style->DrawSortMarker(Canvas(), smstSolidVd, Column(), smDownVd, false, rect);
  EXPECT_EQ(Lines(), down);
  EXPECT_EQ(Canvas()->Pen()->Color(), gfx::clLime);
  // No direction, no marker.
  Log.Clear();
  Style->DrawSortMarker(Canvas(), smstSolidVd, Column(), smNoneVd, false, rect);
  EXPECT_TRUE(Log.Records().empty());
}

TEST_F(StyleDrawingTest, ClassicMarkersAreTheRaisedImagesAndTheThemeDrawsItsArrows) {
  gfx::TCustomImageList* images = SortMarkerImages();
  ASSERT_NE(images, nullptr);
  const TRect rect{12, 9, 20, 16};
  Style->DrawSortMarker(Canvas(), smstClassicVd, Column(), smDownVd, false, rect);
  // Image 3 is the downward marker and image 4 the upward one. The second check makes sure the two
  // images really differ.
  EXPECT_TRUE(ShowsImage(images, 3, {12, 9}));
  EXPECT_FALSE(ShowsImage(images, 4, {12, 9}));
  // Without fresh paper the first marker would remain under the second and the comparison would
  // fail.
  Paper();
  Style->DrawSortMarker(Canvas(), smstClassicVd, Column(), smUpVd, false, rect);
  EXPECT_TRUE(ShowsImage(images, 4, {12, 9}));
  EXPECT_TRUE(Lines().empty());

  // A theme that is not a custom style is enough for the theme-defined marker to be drawn as an
  // element, over the whole rectangle it was given.
  Themed(false);
  for (const auto& [direction, name] :
       {std::pair{smUpVd, u"thHeaderSortArrowSortedUp"}, std::pair{smDownVd, u"thHeaderSortArrowSortedDown"}}) {
    Log.Clear();
    Style->DrawSortMarker(Canvas(), smstThemeDefinedVd, Column(), direction, false, rect);
    ASSERT_EQ(Of(gfx::dkElement).size(), 1u);
    EXPECT_EQ(Of(gfx::dkElement)[0].Name, rtl::String(name));
    EXPECT_EQ(Of(gfx::dkElement)[0].Rect, rect);
  }
}

TEST_F(StyleDrawingTest, MarkerColoursAndTheColoursTheDrawingUsed) {
  TDBGridLineParamsVd* lines = Grid->GridLineParams();
  // A colour that no other source in this test gives, so it shows that the selection's font colour
  // was taken.
  Style->SetSelectionFontColor(gfx::clFuchsia);
  struct TCase {
    const char* Name;
    TSortMarkerStyleVd Style;
    bool Custom, Selected, ThemedTitles, DarkSet;
  };
  const TCase cases[] = {
      {"frame", smstFrameVd, false, false, false, false},
      {"frame selected", smstFrameVd, false, true, false, false},
      {"frame custom", smstFrameVd, true, false, false, false},
      {"frame custom selected", smstFrameVd, true, true, false, false},
      {"3D", smst3DFrameVd, false, false, false, false},
      {"3D selected", smst3DFrameVd, false, true, false, false},
      {"solid", smstSolidVd, false, false, false, false},
      {"solid selected", smstSolidVd, false, true, false, false},
      {"solid custom", smstSolidVd, true, false, false, false},
      {"solid themed titles", smstSolidVd, false, false, true, false},
      {"solid themed titles, dark set", smstSolidVd, false, false, true, true},
  };
  for (const TCase& c : cases) {
    // Drops the theme of the case before, so that each case starts from the same state. The
    // refresh of the grid's colours below is needed for the cases that set no theme.
    gfx::TStyleManager::SetActiveStyle(nullptr);
    if (c.Custom || c.ThemedTitles) Themed(c.Custom);
    Grid->UpdateInternalColors();
    Grid->TitleParams()->SetFillStyle(c.ThemedTitles ? cfstThemedVd : cfstSolidVd);
    // clDefault leaves the dark colour to the grid, while clMaroon counts as set by the user. That
    // difference decides the last two cases.
    lines->SetDarkColor(c.DarkSet ? gfx::clMaroon : gfx::clDefault);
    // Read back only after theme, fill style and dark colour are in place, as the answers may
    // depend on them.
    const gfx::TColor dark = lines->DarkColor();
    const gfx::TColor fixedText = Grid->InternalFixedFontColor();
    const gfx::TColor fixed = Grid->InternalFixedColor();
    gfx::TColor want = gfx::clDefault;
    gfx::TColor wantBright = gfx::clDefault;
    if (c.Style == smstFrameVd)
      want = c.Selected ? gfx::clFuchsia
             : c.Custom ? MixColorsVd(fixedText, fixed, 65)
                        : MixColorsVd(dark, gfx::cl3DDkShadow, 50);
    // Selection is not looked at here: the selected 3D case expects the same two colours as the
    // plain one.
    if (c.Style == smst3DFrameVd) {
      want = MixColorsVd(dark, gfx::cl3DDkShadow, 85);
      wantBright = gfx::clWindow;
    }
    // The order of the conditions is the rule: selection first, then a custom style, then themed
    // titles with an unset dark colour, which take the dark colour unmixed. A dark colour that was
    // set goes back to the mix.
    if (c.Style == smstSolidVd)
      want = c.Selected                     ? gfx::clFuchsia
             : c.Custom                     ? MixColorsVd(fixedText, fixed, 128)
             : c.ThemedTitles && !c.DarkSet ? dark
                                            : MixColorsVd(dark, lines->BrightColor(), 128);

    gfx::TColor bright = 0, frameDark = 0, fill = 0;
    Style->GetSortMarkerColors(c.Style, Column(), smUpVd, c.Selected, bright, frameDark, fill);
    // The solid marker answers in the fill colour, the frames in the dark one. The other of the
    // two has to come back as clDefault, which the last check of this group covers.
    const gfx::TColor answered = c.Style == smstSolidVd ? fill : frameDark;
    EXPECT_EQ(Rgb(answered), Rgb(want)) << c.Name;
    EXPECT_EQ(bright, wantBright) << c.Name;
    EXPECT_EQ(c.Style == smstSolidVd ? frameDark : fill, gfx::clDefault) << c.Name;

    Log.Clear();
    // The drawing must arrive at the same colours as the query above, so the two cannot drift
    // apart.
    Style->DrawSortMarker(Canvas(), c.Style, Column(), smUpVd, c.Selected, TRect{10, 20, 18, 27});
    ASSERT_FALSE(Lines().empty()) << c.Name;
    // The dark (or only) colour is the last line's for the 3D frame, every line's else.
    EXPECT_EQ(Lines().back().Color, Rgb(answered)) << c.Name;
  }
  // Back to the default, as the rest of the test no longer wants the colour of the last case.
  lines->SetDarkColor(gfx::clDefault);
  gfx::TColor bright = 0, dark = 0, fill = 0;
  for (TSortMarkerStyleVd style : {smstClassicVd, smstThemeDefinedVd}) {
    Style->GetSortMarkerColors(style, Column(), smUpVd, false, bright, dark, fill);
    EXPECT_EQ(bright, gfx::clDefault);
    EXPECT_EQ(dark, gfx::clDefault);
    EXPECT_EQ(fill, gfx::clDefault);
  }
  // The default style answers the colours of the style it stands for.
  Style->GetSortMarkerColors(smstDefaultVd, Column(), smUpVd, true, bright, dark, fill);
  // The default stands for the frame, and the call asks for a selected marker, so the selection's
  // font colour comes back as the dark one.
  EXPECT_EQ(dark, gfx::clFuchsia);
  // A marker's colours come from its column's grid: without one it is an error, and the
  // classic images, which need no colours, still draw.
  EXPECT_THROW(Style->DrawSortMarker(Canvas(), smstFrameVd, nullptr, smUpVd, false, TRect{0, 0, 7, 8}),
               rtl::EArgumentException);
  EXPECT_NO_THROW(Style->DrawSortMarker(Canvas(), smstClassicVd, nullptr, smUpVd, false, TRect{0, 0, 8, 7}));
}

TEST_F(StyleDrawingTest, DrawSortMarkerNewUsesTheGivenColours) {
  const TRect rect{10, 20, 18, 27};
  // The three colours are passed as bright, dark and fill, all different, so each line's colour
  // tells which argument it came from.
  Style->DrawSortMarkerNew(Canvas(), smstFrameVd, smUpVd, false, rect, gfx::clRed, gfx::clBlue, gfx::clGreen);
  EXPECT_EQ(Lines().at(0).Color, Rgb(gfx::clBlue));
  Log.Clear();
  Style->DrawSortMarkerNew(Canvas(), smst3DFrameVd, smUpVd, false, rect, gfx::clRed, gfx::clBlue, gfx::clGreen);
  ASSERT_EQ(Lines().size(), 2u);
  // The light line is clWindow here and not the red passed as the bright colour; only the dark
  // line takes its argument.
  EXPECT_EQ(Lines()[0].Color, Rgb(gfx::clWindow));
  EXPECT_EQ(Lines()[1].Color, Rgb(gfx::clBlue));
  Log.Clear();
  Style->DrawSortMarkerNew(Canvas(), smstSolidVd, smDownVd, false, rect, gfx::clRed, gfx::clBlue, gfx::clGreen);
  ASSERT_EQ(Lines().size(), 5u);
  for (const TLine& l : Lines()) {
    EXPECT_EQ(l.Color, Rgb(gfx::clGreen));
  }
}

// --- Title fill element and rectangle; the custom style's fixed-cell colours.

TEST_F(StyleDrawingTest, ThemeTitleFillElementAndRectangle) {
  using gfx::TCustomStyleServices;
  // Down and Selected have the same effect: either of them gives the pressed state. The split
  // button uses its hot state where the header item uses its normal one.
  const struct {
    TGridThemeTitleFillElementVd Element;
    bool Down, Selected;
    gfx::TThemedElementDetails Want;
  } elements[] = {
      {gtfeHeaderItemVd, false, false, TCustomStyleServices::GetElementDetails(gfx::thHeaderItemNormal)},
      {gtfeHeaderItemVd, true, false, TCustomStyleServices::GetElementDetails(gfx::thHeaderItemPressed)},
      {gtfeHeaderItemVd, false, true, TCustomStyleServices::GetElementDetails(gfx::thHeaderItemPressed)},
      {gtfeSplitButtonVd, false, false, TCustomStyleServices::GetElementDetails(gfx::ttbSplitButtonHot)},
      {gtfeSplitButtonVd, true, false, TCustomStyleServices::GetElementDetails(gfx::ttbSplitButtonPressed)},
      {gtfeSplitButtonVd, false, true, TCustomStyleServices::GetElementDetails(gfx::ttbSplitButtonPressed)},
  };
  for (const auto& c : elements) {
    Style->SetThemeTitleFillElement(c.Element);
    EXPECT_EQ(Style->GetThemeTitleFillElement(c.Down, c.Selected), c.Want) << c.Element << c.Down << c.Selected;
  }
  // For the header item, IncVer false and IncHorz false keep the rectangle; IncVer adds 2 to the
  // right (60 to 62) and IncHorz adds 2 to the bottom (30 to 32). The split button grows by 1 on
  // all four sides, with both flags set or both clear.
  const struct {
    TGridThemeTitleFillElementVd Element;
    bool IncVer, IncHorz;
    TRect Want;
  } rects[] = {
      {gtfeHeaderItemVd, false, false, {10, 10, 60, 30}}, {gtfeHeaderItemVd, true, false, {10, 10, 62, 30}},
      {gtfeHeaderItemVd, false, true, {10, 10, 60, 32}},  {gtfeHeaderItemVd, true, true, {10, 10, 62, 32}},
      {gtfeSplitButtonVd, false, false, {9, 9, 61, 31}},  {gtfeSplitButtonVd, true, true, {9, 9, 61, 31}},
  };
  for (const auto& c : rects) {
    Style->SetThemeTitleFillElement(c.Element);
    // The rectangle is changed in place, so every case needs a fresh one.
    TRect r{10, 10, 60, 30};
    Style->GetThemeTitleFillRect(r, c.IncVer, c.IncHorz);
    EXPECT_EQ(r, c.Want) << c.Element << c.IncVer << c.IncHorz;
  }
}

TEST_F(StyleDrawingTest, CustomStyleFixedColorsByFillStyleAndState) {
  gfx::TColor fill = 0, text = 0, start = 0, end = 0;
  // The variables start at 0, so finding clNone in all four proves that they are written even when
  // no custom style is active.
  Style->GetCustomStyleFixedColors(fill, text, start, end, cfstThemedVd, true, true);
  EXPECT_EQ(fill, gfx::clNone);
  EXPECT_EQ(text, gfx::clNone);
  EXPECT_EQ(start, gfx::clNone);
  EXPECT_EQ(end, gfx::clNone);

  auto theme = Themed(true);
  // Each element answers colours of its own: index i of its fill style, state s.
  const struct {
    TGridCellFillStyleVd FillStyle;
    gfx::TThemedGrid Elements[3];
  } styles[] = {
      {cfstThemedVd, {gfx::tgFixedCellNormal, gfx::tgFixedCellHot, gfx::tgFixedCellPressed}},
      {cfstGradientVd, {gfx::tgGradientFixedCellNormal, gfx::tgGradientFixedCellHot, gfx::tgGradientFixedCellPressed}},
      {cfstSolidVd, {gfx::tgClassicFixedCellNormal, gfx::tgClassicFixedCellHot, gfx::tgClassicFixedCellPressed}},
  };
  // Packs the three indexes into one colour: style 1, state 2, kind 3 gives RGB(12, 103, 7). No
  // two elements or kinds share a value, so a wrong lookup cannot pass.
  auto colour = [](int Style, int State, int Kind) { return gfx::RGB(10 * Style + State, 100 + Kind, 7); };
  for (int i = 0; i < 3; ++i)
    for (int s = 0; s < 3; ++s) {
      const auto details = gfx::TCustomStyleServices::GetElementDetails(styles[i].Elements[s]);
      theme->SetElementColor(details, gfx::ecFillColor, colour(i, s, 0));
      theme->SetElementColor(details, gfx::ecTextColor, colour(i, s, 1));
      theme->SetElementColor(details, gfx::ecGradientColor1, colour(i, s, 2));
      theme->SetElementColor(details, gfx::ecGradientColor2, colour(i, s, 3));
    }
  // Pressed wins over hot: with both set the state is still 2.
  const struct {
    bool Track, Pressed;
    int State;
  } states[] = {{false, false, 0}, {true, false, 1}, {false, true, 2}, {true, true, 2}};
  for (int i = 0; i < 3; ++i)
    for (const auto& st : states) {
      Style->GetCustomStyleFixedColors(fill, text, start, end, styles[i].FillStyle, st.Track, st.Pressed);
      EXPECT_EQ(fill, colour(i, st.State, 0)) << i << st.State;
      EXPECT_EQ(text, colour(i, st.State, 1)) << i << st.State;
      // Start and end colours exist for the gradient fill style alone; the other two answer clNone
      // although the theme has values for them.
      const bool gradient = styles[i].FillStyle == cfstGradientVd;
      EXPECT_EQ(start, gradient ? colour(i, st.State, 2) : gfx::clNone) << i << st.State;
      EXPECT_EQ(end, gradient ? colour(i, st.State, 3) : gfx::clNone) << i << st.State;
      // The separate query for default gradient colours has to agree with the full one in every
      // state.
      if (gradient) {
        gfx::TColor s2 = 0, e2 = 0;
        Style->GetDefaultFixedGradientColor(s2, e2, st.Track, st.Pressed);
        EXPECT_EQ(s2, start);
        EXPECT_EQ(e2, end);
      }
    }
  // The default fill style is not resolved here, so it gets no colours even with a custom style
  // active.
  Style->GetCustomStyleFixedColors(fill, text, start, end, cfstDefaultVd, false, false);
  EXPECT_EQ(fill, gfx::clNone);
  EXPECT_EQ(text, gfx::clNone);
}

// --- The custom style's cell background.

TEST_F(StyleDrawingTest, CustomStyleCellBackgroundElementClipMirrorAndTextColour) {
  const TRect cell{10, 10, 50, 30};
  // Without a custom style the cell is filled with the colour.
  Style->DrawCustomStyleCellBackground(Grid, Canvas(), cell, cfstThemedVd, gfx::clYellow, {}, 1, 1, false, {});
  ASSERT_EQ(Of(gfx::dkFill).size(), 1u);
  EXPECT_EQ(Of(gfx::dkFill)[0].Rect, cell);
  EXPECT_EQ(Of(gfx::dkFill)[0].Color, Rgb(gfx::clYellow));
  EXPECT_TRUE(Of(gfx::dkElement).empty());

  auto theme = Themed(true);
  // The hot state comes from the draw state, the pressed one from its own argument, and pressed
  // goes first when both are given.
  const struct {
    bool Pressed;
    TGridDrawState State;
    const char16_t* Name;
  } cases[] = {{false, {}, u"tgFixedCellNormal"},
               {false, {gdHotTrack}, u"tgFixedCellHot"},
               {true, {gdHotTrack}, u"tgFixedCellPressed"},
               {true, {}, u"tgFixedCellPressed"}};
  for (const auto& c : cases) {
    Paper();
    Style->DrawCustomStyleCellBackground(Grid, Canvas(), cell, cfstThemedVd, gfx::clYellow, c.State, 1, 1, c.Pressed,
                                         {});
    ASSERT_EQ(Of(gfx::dkElement).size(), 1u);
    EXPECT_EQ(Of(gfx::dkElement)[0].Name, rtl::String(c.Name));
    EXPECT_EQ(Of(gfx::dkElement)[0].Rect, cell);
  }

  // Clipped: the element's fill shows only inside the clip, and the clip ends with the call.
  const auto normal = gfx::TCustomStyleServices::GetElementDetails(gfx::tgFixedCellNormal);
  theme->SetElementColor(normal, gfx::ecFillColor, gfx::clBlue);
  Paper();
  Style->DrawCustomStyleCellBackground(Grid, Canvas(), cell, cfstThemedVd, gfx::clYellow, {}, 1, 1, false,
                                       TRect{20, 10, 30, 30});
  // The clip covers x 20 to 30 of a cell from 10 to 50. The points 15 and 45 are inside the cell
  // but outside the clip, so they must keep the paper colour.
  EXPECT_EQ(Pixel(25, 20), Rgb(gfx::clBlue));
  EXPECT_EQ(Pixel(15, 20), kPaper);
  EXPECT_EQ(Pixel(45, 20), kPaper);
  // If the clip had outlived the call, this larger fill would not reach x 15.
  Canvas()->Brush()->SetColor(gfx::clRed);
  Canvas()->FillRect(TRect{0, 0, 60, 40});
  EXPECT_EQ(Pixel(15, 20), Rgb(gfx::clRed));

  // The text colour is the element's, when it has one.
  Canvas()->Font()->SetColor(gfx::clGreen);
  // clNone stands for an element without a text colour; the canvas font then keeps the colour it
  // had.
  theme->SetElementColor(normal, gfx::ecTextColor, gfx::clNone);
  Style->DrawCustomStyleCellBackground(Grid, Canvas(), cell, cfstThemedVd, gfx::clYellow, {}, 1, 1, false, {});
  EXPECT_EQ(Canvas()->Font()->Color(), gfx::clGreen);
  theme->SetElementColor(normal, gfx::ecTextColor, gfx::clPurple);
  Style->DrawCustomStyleCellBackground(Grid, Canvas(), cell, cfstThemedVd, gfx::clYellow, {}, 1, 1, false, {});
  EXPECT_EQ(Canvas()->Font()->Color(), gfx::clPurple);

  // Right to left the grid paints on a mirrored canvas; the element goes, unmirrored, to
  // the cell's place there, and the canvas is mirrored again afterwards.
  Grid->SetBiDiMode(ui::bdRightToLeft);
  ASSERT_TRUE(Grid->UseRightToLeftAlignment());
  const int w = Grid->ClientWidth();
  Paper();
  Grid->ChangeCanvasOrientation(Canvas(), true);
  Style->DrawCustomStyleCellBackground(Grid, Canvas(), cell, cfstThemedVd, gfx::clYellow, {}, 1, 1, false,
                                       TRect{20, 10, 30, 30});
  // Drawn while the canvas should still be mirrored: the fill at the left edge must land at the
  // right one, x w - 5 to w. This shows that the call put the mirroring back.
  Canvas()->Brush()->SetColor(gfx::clRed);
  Canvas()->FillRect(TRect{0, 0, 5, 5});
  Grid->ChangeCanvasOrientation(Canvas(), false);
  ASSERT_EQ(Of(gfx::dkElement).size(), 1u);
  // Mirrored, the cell's 10 to 50 becomes w - 50 to w - 10.
  EXPECT_EQ(Of(gfx::dkElement)[0].Rect, (TRect{w - 50, 10, w - 10, 30}));
  // On the screen: the clip (20, 30) of the cell (10, 50) mirrored.
  EXPECT_EQ(Pixel(w - 25, 20), Rgb(gfx::clBlue));
  EXPECT_EQ(Pixel(w - 35, 20), kPaper);
  EXPECT_EQ(Pixel(w - 15, 20), kPaper);
  // The place where the clip would lie unmirrored stays untouched.
  EXPECT_EQ(Pixel(25, 20), kPaper);
  EXPECT_EQ(Pixel(w - 3, 2), Rgb(gfx::clRed));
  EXPECT_EQ(Pixel(2, 2), kPaper);
}

// --- Fixed-cell backgrounds.

struct TFixedCase {
  // One row describes a state for the painter and everything it must leave behind. Lines are
  // compared in drawing order, edges as a list of their own.
  const char* Name;
  TGridCellFillStyleVd FillStyle;
  bool Horz, Vert, The3D, Flat, FillInside;
  bool Pressed;
  std::vector<TLine> Lines;
  // DrawEdge calls: rectangle and edge | flags << 16.
  std::vector<std::pair<TRect, rtl::Integer>> Edges;
  // The rectangle handed back for the cell's content, which can be smaller than the filled one.
  TRect Inside;
  // Where the inside was filled: a solid fill, or a gradient's rows; empty for none.
  TRect Fill;
};

// Fill, horizontal and vertical line colours all differ, so a recorded line shows which part of
// the cell drew it.
constexpr gfx::COLORREF kFill = 0x00C0E0F0;  // the cell's fill colour
constexpr gfx::COLORREF kHorz = 0x000000C0;
constexpr gfx::COLORREF kVert = 0x00C00000;
const gfx::COLORREF kHighlight = Rgb(gfx::clBtnHighlight);
// The edge is in the low 16 bits and the sides are in the high ones. The shift binds tighter than
// the bar, so no brackets are needed. The sides add up: top is 2 and left with top is 3.
constexpr rtl::Integer kRaisedRect = 4 | 15 << 16;
constexpr rtl::Integer kRaisedTop = 4 | 2 << 16;
constexpr rtl::Integer kRaisedBottom = 4 | 8 << 16;
constexpr rtl::Integer kRaisedLeftTop = 4 | 3 << 16;

TEST_F(StyleDrawingTest, FixedCellBackgroundLinesAndInsideRect) {
  // The cell is (10, 10)-(60, 30).
  const TRect cell{10, 10, 60, 30};
  // The numbers can be followed from the cell. Plain solid, the content loses 1 left and right;
  // flat or gradient, it loses 2. With a 3D edge the fill shrinks to (11, 11)-(59, 29) and the
  // content to 12 to 58. A horizontal border takes row 29. A vertical one runs at x 59, 3 short of
  // top and bottom in 3D (13 to 27) and 2 short otherwise (12 to 28); where nothing is filled
  // inside, short pieces in the fill colour close these gaps.
  const TFixedCase cases[] = {
      {"solid", cfstSolidVd, false, false, false, false, true, false, {}, {}, {11, 10, 59, 30}, cell},
      {"solid, nothing inside", cfstSolidVd, false, false, false, false, false, false, {}, {}, cell, {}},
      {"solid 3D",
       cfstSolidVd,
       false,
       false,
       true,
       false,
       true,
       false,
       {},
       {{cell, kRaisedRect}},
       {12, 11, 58, 29},
       {11, 11, 59, 29}},
      {"solid 3D pressed",
       cfstSolidVd,
       false,
       false,
       true,
       false,
       true,
       true,
       {},
       {{cell, 8 | 15 << 16}},
       {12, 11, 58, 29},
       {11, 11, 59, 29}},
      {"solid 3D flat",
       cfstSolidVd,
       false,
       false,
       true,
       true,
       true,
       false,
       {{kFill, {{10, 29}, {60, 29}}}, {kFill, {{59, 11}, {59, 29}}}},
       {{cell, kRaisedLeftTop}},
       {12, 11, 57, 29},
       {11, 11, 59, 29}},
      {"gradient 3D",
       cfstGradientVd,
       false,
       false,
       true,
       false,
       true,
       false,
       {{kFill, {{10, 29}, {60, 29}}}},
       {{cell, kRaisedLeftTop}},
       {12, 11, 58, 29},
       {11, 11, 60, 29}},
      {"gradient", cfstGradientVd, false, false, false, false, true, false, {}, {}, {12, 10, 58, 30}, cell},
      {"solid flat", cfstSolidVd, false, false, false, true, true, false, {}, {}, {12, 10, 58, 30}, cell},
      {"horizontal border",
       cfstSolidVd,
       true,
       false,
       false,
       false,
       true,
       false,
       {{kHorz, {{10, 29}, {60, 29}}}},
       {},
       {11, 10, 59, 29},
       {10, 10, 60, 29}},
      {"vertical border 3D",
       cfstSolidVd,
       false,
       true,
       true,
       false,
       true,
       false,
       {{kVert, {{59, 13}, {59, 27}}}, {kHighlight, {{10, 13}, {10, 27}}}},
       {{cell, kRaisedTop}, {cell, kRaisedBottom}},
       {11, 11, 58, 29},
       {10, 11, 60, 29}},
      {"both borders 3D",
       cfstSolidVd,
       true,
       true,
       true,
       false,
       true,
       false,
       {{kHorz, {{10, 29}, {60, 29}}}, {kVert, {{59, 13}, {59, 26}}}, {kHighlight, {{10, 13}, {10, 26}}}},
       {{{10, 10, 60, 29}, kRaisedTop}, {{10, 10, 60, 29}, kRaisedBottom}},
       {11, 11, 58, 28},
       {10, 11, 60, 28}},
      {"vertical border flat",
       cfstSolidVd,
       false,
       true,
       false,
       true,
       true,
       false,
       {{kVert, {{59, 12}, {59, 28}}}},
       {},
       {12, 10, 57, 30},
       cell},
      {"vertical border flat 3D: not raised, no highlight",
       cfstSolidVd,
       false,
       true,
       true,
       true,
       true,
       false,
       {{kFill, {{10, 29}, {60, 29}}}, {kVert, {{59, 13}, {59, 27}}}},
       {{cell, 2 << 16 | 4}},
       {11, 11, 57, 29},
       {10, 11, 60, 29}},
      {"vertical border, nothing inside",
       cfstSolidVd,
       false,
       true,
       false,
       false,
       false,
       false,
       {{kFill, {{59, 10}, {59, 12}}},
        {kVert, {{59, 12}, {59, 28}}},
        {kFill, {{59, 28}, {59, 30}}},
        {kFill, {{10, 10}, {10, 30}}}},
       {},
       {11, 10, 59, 30},
       {}},
      {"horizontal border 3D, nothing inside",
       cfstSolidVd,
       true,
       false,
       true,
       false,
       false,
       false,
       {{kHorz, {{10, 29}, {60, 29}}},
        {kFill, {{10, 11}, {10, 13}}},
        {kHighlight, {{10, 13}, {10, 26}}},
        {kFill, {{10, 26}, {10, 28}}}},
       {{{10, 10, 60, 29}, kRaisedTop}, {{10, 10, 60, 29}, kRaisedBottom}},
       {11, 11, 60, 28},
       {}},
  };
  for (const TFixedCase& c : cases) {
    // Flat belongs to the grid and not to the state, so it is set for every case, or the value of
    // the last one would remain.
    Grid->SetFlat(c.Flat);
    Paper();
    // Must come after Paper, which leaves the brush in the paper colour.
    Canvas()->Brush()->SetColor(static_cast<gfx::TColor>(kFill));
    // A new state for each case, because the painter can change the one it is given.
    TDBGridDrawFixedStateVd state;
    state.FillStyle = c.FillStyle;
    state.FillColor = static_cast<gfx::TColor>(kFill);
    state.HorzBorderInFillStyle = c.Horz;
    state.VertBorderInFillStyle = c.Vert;
    state.HorzLineColor = static_cast<gfx::TColor>(kHorz);
    state.VertLineColor = static_cast<gfx::TColor>(kVert);
    state.The3DRect = c.The3D;
    state.Pressed = c.Pressed;
    TRect inside;
    Style->DrawFixedCellBackground(Grid, Canvas(), cell, c.FillInside, inside, {}, state);
    // A gradient fills by rows: each a line across the filled rectangle.
    std::vector<TLine> lines;
    int rows = 0;
    for (const TLine& l : Lines()) {
      // A row must span the filled rectangle exactly and lie within its height. That keeps the
      // border of the 3D gradient case apart: it runs from x 10 at y 29, while the fill starts at
      // x 11 and ends above row 29.
      const bool row = c.FillStyle == cfstGradientVd && l.Points.size() == 2 && l.Points[0].Y == l.Points[1].Y &&
                       l.Points[0].X == c.Fill.Left && l.Points[1].X == c.Fill.Right && l.Points[0].Y >= c.Fill.Top &&
                       l.Points[0].Y < c.Fill.Bottom;
      if (row)
        ++rows;
      else
        lines.push_back(l);
    }
    EXPECT_EQ(lines, c.Lines) << c.Name;
    std::vector<std::pair<TRect, rtl::Integer>> edges;
    for (const auto& e : Of(gfx::dkEdge)) edges.push_back({e.Rect, e.Flags});
    EXPECT_EQ(edges, c.Edges) << c.Name;
    EXPECT_EQ(inside, c.Inside) << c.Name;
    if (c.FillStyle == cfstGradientVd) {
      // One line per row and no row missing: the 3D gradient needs 29 - 11 = 18 of them.
      EXPECT_EQ(rows, c.Fill.Height()) << c.Name;
    } else {
      std::vector<TRect> fills;
      for (const auto& f : Of(gfx::dkFill)) fills.push_back(f.Rect);
      // Exactly one fill is allowed, or none when the expected rectangle is empty, so filling a
      // cell twice would be noticed too.
      EXPECT_EQ(fills, c.Fill == TRect{} ? std::vector<TRect>{} : std::vector<TRect>{c.Fill}) << c.Name;
    }
  }
}

TEST_F(StyleDrawingTest, FixedCellBackgroundAHorizontalBorderWithoutColourDrawsNoLine) {
  TDBGridDrawFixedStateVd state;
  state.FillStyle = cfstSolidVd;
  state.HorzBorderInFillStyle = true;
  // clNone switches the border off altogether: no line is drawn and no row is kept for it. The
  // content ends at 30, where a coloured border would make it end at 29.
  state.HorzLineColor = gfx::clNone;
  TRect inside;
  Style->DrawFixedCellBackground(Grid, Canvas(), TRect{10, 10, 60, 30}, true, inside, {}, state);
  EXPECT_TRUE(Lines().empty());
  EXPECT_EQ(inside, (TRect{11, 10, 59, 30}));
}

TEST_F(StyleDrawingTest, FixedCellBackgroundThemed) {
  const TRect cell{10, 10, 60, 30};
  Themed(false);
  // Without a border or lines to respect, the header item is drawn 2 past the right and the
  // bottom. A vertical border keeps the right side at 60, a horizontal one keeps the bottom at 30,
  // and DrawByThemesOverLines keeps both. The content gives up a row only for the horizontal
  // border.
  const struct {
    const char* Name;
    TGridThemeTitleFillElementVd Element;
    bool Horz, Vert, OverLines;
    TRect Fill, Inside;
  } cases[] = {
      {"no borders in the fill", gtfeHeaderItemVd, false, false, false, {10, 10, 62, 32}, {12, 11, 58, 29}},
      {"vertical border", gtfeHeaderItemVd, false, true, false, {10, 10, 60, 32}, {12, 11, 58, 29}},
      {"horizontal border", gtfeHeaderItemVd, true, false, false, {10, 10, 62, 30}, {12, 11, 58, 28}},
      {"both borders", gtfeHeaderItemVd, true, true, false, cell, {12, 11, 58, 28}},
      {"over the lines", gtfeHeaderItemVd, false, false, true, cell, {12, 11, 58, 29}},
      {"split button", gtfeSplitButtonVd, false, false, false, {9, 9, 61, 31}, {12, 11, 58, 29}},
  };
  for (const auto& c : cases) {
    Style->SetThemeTitleFillElement(c.Element);
    Paper();
    TDBGridDrawFixedStateVd state;
    state.FillStyle = cfstThemedVd;
    state.HorzBorderInFillStyle = c.Horz;
    state.VertBorderInFillStyle = c.Vert;
    state.DrawByThemesOverLines = c.OverLines;
    // Both line colours are set on purpose: a themed cell must draw no lines of its own even then.
    state.HorzLineColor = gfx::clRed;
    state.VertLineColor = gfx::clRed;
    TRect inside;
    Style->DrawFixedCellBackground(Grid, Canvas(), cell, true, inside, {}, state);
    ASSERT_EQ(Of(gfx::dkElement).size(), 1u) << c.Name;
    EXPECT_EQ(Of(gfx::dkElement)[0].Rect, c.Fill) << c.Name;
    EXPECT_TRUE(Lines().empty()) << c.Name;
    EXPECT_EQ(inside, c.Inside) << c.Name;
  }
  // The fill never spills out of the cell, whatever the element's rectangle.
  auto theme = Themed(false);
  theme->SetElementColor(gfx::TCustomStyleServices::GetElementDetails(gfx::tgCellNormal), gfx::ecFillColor,
                         gfx::clBlue);
  Style->SetThemeTitleFillElement(gtfeSplitButtonVd);
  Paper();
  TDBGridDrawFixedStateVd state;
  state.FillStyle = cfstThemedVd;
  TRect inside;
  Style->DrawFixedCellBackground(Grid, Canvas(), cell, true, inside, {}, state);
  EXPECT_EQ(Pixel(10, 10), Rgb(gfx::clBlue));
  // The split button's rectangle is (9, 9)-(61, 31), so without clipping to the cell both x 9 and
  // x 60 would be painted.
  EXPECT_EQ(Pixel(9, 20), kPaper);
  EXPECT_EQ(Pixel(60, 20), kPaper);
}

TEST_F(StyleDrawingTest, FixedCellBackgroundUnderACustomStyle) {
  auto theme = Themed(true);
  const auto hot = gfx::TCustomStyleServices::GetElementDetails(gfx::tgFixedCellHot);
  const auto classicHot = gfx::TCustomStyleServices::GetElementDetails(gfx::tgClassicFixedCellHot);
  // The two hot elements get different text colours, so the font colour at the end tells which of
  // them was asked.
  theme->SetElementColor(hot, gfx::ecTextColor, gfx::clPurple);
  theme->SetElementColor(classicHot, gfx::ecTextColor, gfx::clTeal);
  const TRect cell{10, 10, 60, 30};

  // Themed: the custom style's fixed cell in its hot state, and its text colour.
  TDBGridDrawFixedStateVd state;
  state.FillStyle = cfstThemedVd;
  state.HotTrack = true;
  // The font colour goes in and comes out: the painter replaces this black with the element's text
  // colour, for the caller to draw the text with.
  state.FontColor = gfx::clBlack;
  TRect inside;
  Style->DrawFixedCellBackground(Grid, Canvas(), cell, true, inside, {}, state);
  ASSERT_EQ(Of(gfx::dkElement).size(), 1u);
  EXPECT_EQ(Of(gfx::dkElement)[0].Name, rtl::String(u"tgFixedCellHot"));
  EXPECT_EQ(Of(gfx::dkElement)[0].Rect, (TRect{10, 10, 62, 32}));
  EXPECT_EQ(state.FontColor, gfx::clPurple);

  // Solid: no 3D edge under a custom style, and the classic fixed cell's text colour.
  Log.Clear();
  TDBGridDrawFixedStateVd solid;
  solid.FillStyle = cfstSolidVd;
  // Asked for, but turned off by the painter in the state itself, so the caller can see that no
  // edge was drawn. The content rectangle is then that of a plain solid cell.
  solid.The3DRect = true;
  solid.HotTrack = true;
  Style->DrawFixedCellBackground(Grid, Canvas(), cell, true, inside, {}, solid);
  EXPECT_TRUE(Of(gfx::dkEdge).empty());
  EXPECT_FALSE(solid.The3DRect);
  EXPECT_EQ(solid.FontColor, gfx::clTeal);
  EXPECT_EQ(inside, (TRect{11, 10, 59, 30}));
}

TEST_F(StyleDrawingTest, FixedCellBackgroundClipRectClipsEverythingForTheCallOnly) {
  TDBGridDrawFixedStateVd state;
  state.FillStyle = cfstSolidVd;
  state.FillColor = gfx::clYellow;
  state.VertBorderInFillStyle = true;
  state.VertLineColor = gfx::clBlue;
  // Narrower than the cell, so both the right part of the fill and the vertical line at x 59 fall
  // outside it.
  state.ClipRect = TRect{10, 10, 30, 30};
  Canvas()->Brush()->SetColor(gfx::clYellow);
  Canvas()->Pen()->SetColor(gfx::clLime);
  TRect inside;
  Style->DrawFixedCellBackground(Grid, Canvas(), TRect{10, 10, 60, 30}, true, inside, {}, state);
  EXPECT_EQ(Pixel(20, 20), Rgb(gfx::clYellow));
  EXPECT_EQ(Pixel(40, 20), kPaper);
  EXPECT_EQ(Pixel(59, 20), kPaper);  // the vertical line fell outside the clip
  EXPECT_EQ(Canvas()->Pen()->Color(), gfx::clLime);
  // A second fill over the same area shows that the clip was lifted when the call ended.
  Canvas()->Brush()->SetColor(gfx::clRed);
  Canvas()->FillRect(TRect{0, 0, 100, 50});
  EXPECT_EQ(Pixel(40, 20), Rgb(gfx::clRed));
}

// --- Title backgrounds.

class TFixedStateRecordingStyleVd : public TDBGridVdStyle {
  RTL_CLASS(TFixedStateRecordingStyleVd, TDBGridVdStyle)
 public:
  explicit TFixedStateRecordingStyleVd(rtl::TComponent* AOwner = nullptr) : TDBGridVdStyle(AOwner) {}
  void DrawFixedCellBackground(TCustomDBGridVd* Grid, gfx::TCanvas* Canvas, const TRect& ARect, bool FillInside,
                               TRect& InsideRect, TGridDrawState AState,
                               TDBGridDrawFixedStateVd& AFixedState) override {
    // Copied before the base class paints, because painting can change the state, for example its
    // font colour or The3DRect. The tests want it as the title code filled it in.
    Seen = AFixedState;
    SeenFillInside = FillInside;
    TDBGridVdStyle::DrawFixedCellBackground(Grid, Canvas, ARect, FillInside, InsideRect, AState, AFixedState);
  }
  TDBGridDrawFixedStateVd Seen;
  bool SeenFillInside = false;
};

TEST_F(StyleDrawingTest, TitleCellBackgroundDescribesTheTitleToTheFixedCellPainter) {
  rtl::Owned<TFixedStateRecordingStyleVd> style(rtl::Create<TFixedStateRecordingStyleVd>());
  rtl::Owned<TDBGridDrawTitleCellParamsVd> title(rtl::Create<TDBGridDrawTitleCellParamsVd>());
  title->InitParams(Column(), nullptr);
  title->SetGridState(true, false, false);
  title->SetColor(gfx::clAqua);
  title->SetSecondColor(gfx::clOlive);
  title->Font()->SetColor(gfx::clNavy);
  title->SetCellMultiSelected(true);
  title->SetDraw3DBorder(true);
  // The two border flags are set to opposite values, so mixing them up would fail the checks
  // below. The line colours differ for the same reason.
  title->SetHorzBorderInFillStyle(true);
  title->SetVertBorderInFillStyle(false);
  title->SetDrawByThemesOverLines(true);
  Grid->TitleParams()->SetFillStyle(cfstSolidVd);
  Grid->TitleParams()->SetHorzLineColor(gfx::clRed);
  Grid->TitleParams()->SetVertLineColor(gfx::clBlue);
  const TRect cell{10, 10, 60, 30};
  const TRect clip{12, 10, 40, 30};
  TRect inside;
  style->DrawTitleCellBackground(Grid, Column(), Canvas(), cell, inside, {gdHotTrack}, title.get(), clip);
  // A reference to the recorded state, which the second drawing at the end overwrites; all checks
  // through it have to come before that.
  const TDBGridDrawFixedStateVd& s = style->Seen;
  EXPECT_TRUE(style->SeenFillInside);
  EXPECT_EQ(s.ClipRect, clip);
  EXPECT_TRUE(s.DrawByThemesOverLines);
  // The title has just one second colour, and it becomes the gradient's start. The end is left at
  // its default.
  EXPECT_EQ(s.EndGradientColor, gfx::clDefault);
  EXPECT_EQ(s.FillColor, gfx::clAqua);
  EXPECT_EQ(s.FillStyle, Grid->TitleParams()->GetActualFillStyle());
  EXPECT_EQ(s.FontColor, gfx::clNavy);
  EXPECT_TRUE(s.HorzBorderInFillStyle);
  EXPECT_FALSE(s.VertBorderInFillStyle);
  EXPECT_EQ(s.HorzLineColor, gfx::clRed);
  EXPECT_EQ(s.VertLineColor, gfx::clBlue);
  EXPECT_TRUE(s.HotTrack);
  EXPECT_TRUE(s.Pressed);
  EXPECT_TRUE(s.Selected);
  EXPECT_EQ(s.StartGradientColor, gfx::clOlive);
  EXPECT_TRUE(s.The3DRect);
  EXPECT_FALSE(inside == cell);

  // Under a custom style the title's font and the canvas's take the style's text colour.
  auto theme = Themed(true);
  // The element depends on the fill style that is really in effect, which is asked for again
  // because the theme has changed since. The title is still the pressed one set up above, so the
  // pressed elements are the ones to look at.
  const TGridCellFillStyleVd fillStyle = Grid->TitleParams()->GetActualFillStyle();
  const gfx::TThemedGrid pressed = fillStyle == cfstGradientVd ? gfx::tgGradientFixedCellPressed
                                   : fillStyle == cfstThemedVd ? gfx::tgFixedCellPressed
                                                               : gfx::tgClassicFixedCellPressed;
  theme->SetElementColor(gfx::TCustomStyleServices::GetElementDetails(pressed), gfx::ecTextColor, gfx::clMaroon);
  // Black beforehand, so the maroon found afterwards can only have come from the drawing.
  Canvas()->Font()->SetColor(gfx::clBlack);
  style->DrawTitleCellBackground(Grid, Column(), Canvas(), cell, inside, {}, title.get(), {});
  EXPECT_EQ(title->Font()->Color(), gfx::clMaroon);
  EXPECT_EQ(Canvas()->Font()->Color(), gfx::clMaroon);
}

}  // namespace
}  // namespace vd_test
