// A data cell painted on the recorder: its content by bar kind in each look, the selection
// colours, blank cells, the special fills, 3D frames, grid lines, pictures and the faces
// of the buttons drawn in cells.

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "components/tools/buttons/button_painting.h"
#include "components/tools/painting/cache_alpha_bitmap.h"
#include "components/tools/painting/clip_region.h"
#include "components/tools/painting/color_math.h"
#include "grids/axis/axis_grid_routines.h"
#include "platform/db/memory_dataset.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/gdi_object.h"
#include "platform/gfx/image_list.h"
#include "platform/gfx/style_test.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/utf.h"
#include "tests/grids/axis/axis_paint_fixture.h"

using namespace vd;
using gfx::TRect;
using vd_test::AxisPaintTest;

namespace {

// Checks drawing by reading back what a recorder noted: kinds of record, rectangles, colours and
// flags, and in places single pixels. One group paints the whole grid and picks out the cell of
// column 1, row 1; the others call the grid's drawing methods directly on a white bitmap with its
// own log, for backgrounds, frames, button faces and pictures. The active style is shared by
// everything drawn, so a test sets it before drawing. Expected colours go through this function,
// which asks that same style, so it has to be called while the style used for the drawing is still
// active.
gfx::COLORREF PaintRgb(gfx::TColor Color) {
  return static_cast<gfx::COLORREF>(gfx::ColorToRGB(gfx::StyleServices()->GetSystemColor(Color)));
}

// Draws one red strip, Size * Count wide, and adds it in a single call: for three images of 10 the
// strip is 30 × 10. The caller owns the list and has to keep it while a bar draws from it.
rtl::Owned<gfx::TImageList> SolidImages(int Size, int Count) {
  auto images = rtl::MakeOwned<gfx::TImageList>(nullptr, Size, Size);
  auto strip = rtl::MakeOwned<gfx::TBitmap>(Size * Count, Size);
  strip->Canvas()->Brush()->SetColor(gfx::clRed);
  strip->Canvas()->FillRect(TRect{0, 0, Size * Count, Size});
  images->Add(strip.get(), nullptr);
  return images;
}

// Whether Inner lies in Outer with its left and right (top and bottom) gaps within a pixel.
bool CentredIn(const TRect& Inner, const TRect& Outer) {
  const int l = Inner.Left - Outer.Left, r = Outer.Right - Inner.Right;
  const int t = Inner.Top - Outer.Top, b = Outer.Bottom - Inner.Bottom;
  // An odd remainder cannot be halved: 10 pixels in 79 leave 69, so gaps of 34 and 35 must pass.
  // The tests for negative gaps reject a rectangle that sticks out equally on both sides.
  return l >= 0 && r >= 0 && t >= 0 && b >= 0 && std::abs(l - r) <= 1 && std::abs(t - b) <= 1;
}

class AxisCellPaint : public AxisPaintTest {
 protected:
  // The data cell of column 1, row 1, less its grid lines.
  static constexpr TRect kCell{80, 20, 159, 39};
  // The area asked for ends at 162 and 42, two pixels past the full cell with its lines (160 and
  // 40), so drawing that slightly overruns the cell is looked at too.
  std::vector<gfx::TDrawRecord> CellRecords() { return Inside(Paint(), TRect{80, 20, 162, 42}); }
};

// Every look but plPlain is a 3D one; plFlat adds the flat setting and plThemed drawing by themes
// with a test style active.
enum TPaintLook { plPlain, pl3D, plFlat, plThemed };

// Runs each look with each kind of content, 16 paintings in all. The frame is checked the same way
// for every kind; the switch then checks the content against the look's own rectangle and margins.
TEST_F(AxisCellPaint, DataCellsByBarKindInEachLook) {
  auto images = SolidImages(10, 3);
  struct TLook {
    TPaintLook Look;
    TRect Content;  // where the content goes: a 3D cell's boxes lie one pixel in
    int DX, DY;     // text margins
    // The frame as text, put together below from the record's flags: the low 16 bits are the edge,
    // the high 16 bits its sides. Empty means that no frame may be drawn.
    const char* Frame;
  } const looks[] = {
      {plPlain, {80, 20, 159, 39}, 3, 2, ""},
      {pl3D, {81, 21, 158, 38}, 2, 2, "edge 4/15"},
      {plFlat, {81, 21, 158, 38}, 2, 1, "edge 4/3"},
      {plThemed, {81, 21, 158, 38}, 2, 2, "tgCellNormal"},
  };
  enum TKind { kText, kKeyImage, kCheckBox, kImageAndText };
  for (const TLook& look : looks) {
    for (TKind kind : {kText, kKeyImage, kCheckBox, kImageAndText}) {
      SCOPED_TRACE(testing::Message() << "look " << look.Look << " kind " << kind);
      // Bars are made anew for each painting, so an image list or check box setting from the
      // previous kind cannot carry over.
      Grid->AxisBars()->Clear();
      Bars({kind == kText ? u"b" : u"a"});
      // The painted cell is not the current one, whose selection would skip the special fill.
      Grid->SetRow(2);
      TAxisBarVd* bar = Grid->Bar(0);
      bar->SetAlignment(rtl::taLeftJustify);
      if (kind == kKeyImage || kind == kImageAndText) bar->SetImageList(images.get());
      if (kind == kImageAndText) bar->SetShowImageAndText(true);
      if (kind == kCheckBox) bar->SetCheckboxes(true);
      Grid->DataCells3D = look.Look != plPlain;
      Grid->SetFlat(look.Look == plFlat);
      Grid->ByThemes = look.Look == plThemed;
      // The style must be in place before the painting below. The other looks pass null, which
      // also removes the themed style.
      gfx::TStyleManager::SetActiveStyle(look.Look == plThemed ? std::make_shared<gfx::TTestStyleServices>()
                                                               : nullptr);
      const std::vector<gfx::TDrawRecord> records = CellRecords();
      const TRect& c = look.Content;

      std::string frame;
      for (const gfx::TDrawRecord& r : records) {
        // Only an edge starting at the cell's own corner is its frame; edges drawn further in, as
        // part of the content, are passed over.
        if (r.Kind == gfx::dkEdge && r.Rect.Left == kCell.Left && r.Rect.Top == kCell.Top)
          frame = "edge " + std::to_string(r.Flags & 0xFFFF) + "/" + std::to_string(r.Flags >> 16);
        if (r.Kind == gfx::dkElement && rtl::StringToUtf8(r.Name) == "tgCellNormal") frame = "tgCellNormal";
      }
      EXPECT_EQ(frame, look.Frame);

      std::vector<gfx::TDrawRecord> texts, blits;
      for (const gfx::TDrawRecord& r : records) {
        if (r.Kind == gfx::dkText) texts.push_back(r);
        // A picture may reach the canvas as a plain or as an alpha blit, so both count as the
        // image.
        if (r.Kind == gfx::dkBlit || r.Kind == gfx::dkAlphaBlend) blits.push_back(r);
      }
      switch (kind) {
        case kText:
          ASSERT_EQ(texts.size(), 1u);
          EXPECT_EQ(texts[0].Text, u"one");
          // The text starts at the content's corner plus the margins: (83, 22) when plain and
          // flat, (83, 23) in 3D and themed. The 3D looks start a pixel further in but have a left
          // margin one smaller, so the text keeps its column.
          EXPECT_EQ(texts[0].Points[0], (gfx::TPoint{c.Left + look.DX, c.Top + look.DY}));
          break;
        case kKeyImage:
          EXPECT_TRUE(texts.empty());
          ASSERT_EQ(blits.size(), 1u);
          EXPECT_EQ(blits[0].Rect.Right - blits[0].Rect.Left, 10);
          EXPECT_TRUE(CentredIn(blits[0].Rect, c));
          break;
        case kCheckBox: {
          EXPECT_TRUE(texts.empty());
          const gfx::TSize size = CheckBoxCellSizeVd();
          // The place the box should take, worked out with whole-number halves as a centred box;
          // the search below allows one pixel more on each side.
          const TRect box{c.Left + (c.Width() - size.cx) / 2, c.Top + (c.Height() - size.cy) / 2,
                          c.Left + (c.Width() - size.cx) / 2 + size.cx, c.Top + (c.Height() - size.cy) / 2 + size.cy};
          bool checkedElement = false;
          int insideBox = 0;
          for (const gfx::TDrawRecord& r : records) {
            if (r.Kind == gfx::dkElement && rtl::StringToUtf8(r.Name) == "tbCheckBoxCheckedNormal") {
              checkedElement = true;
              EXPECT_TRUE(CentredIn(r.Rect, c));
            }
            // Without a theme the check box is made of several smaller drawings, so no exact
            // record is expected. Anything that is neither a fill nor an element and lies within a
            // pixel of the box counts, and one is enough.
            if (r.Kind != gfx::dkFill && r.Kind != gfx::dkElement && !(r.Rect == TRect{}) &&
                r.Rect.Left >= box.Left - 1 && r.Rect.Right <= box.Right + 1 && r.Rect.Top >= box.Top - 1 &&
                r.Rect.Bottom <= box.Bottom + 1)
              ++insideBox;
          }
          // Field a of the first record holds 1: checked.
          if (look.Look == plThemed)
            EXPECT_TRUE(checkedElement);
          else
            EXPECT_GT(insideBox, 0);
          break;
        }
        case kImageAndText: {
          ASSERT_EQ(blits.size(), 1u);
          // The image gets a strip of 14 pixels at the left, so an image of 10 has 2 free on
          // either side.
          EXPECT_TRUE(CentredIn(blits[0].Rect, TRect{c.Left, c.Top, c.Left + 14, c.Bottom}));
          ASSERT_EQ(texts.size(), 1u);
          EXPECT_EQ(texts[0].Text, u"1");
          // The text area begins 15 pixels in, one past the image's strip, and the usual margin is
          // added to that: in the plain look 80 + 15 + 3 = 98.
          EXPECT_EQ(texts[0].Points[0], (gfx::TPoint{c.Left + 15 + look.DX, c.Top + look.DY}));
          break;
        }
      }
    }
  }
}

TEST_F(AxisCellPaint, LongTextEndsInAnEllipsisOrWrapsWhereMoreThanALineFits) {
  Bars({u"b"});
  // The cell in row 1 shows the first record, so that is the one given the long text, and it is
  // posted before painting.
  Table.DataSet->First();
  Table.DataSet->Edit();
  Table.Field(u"b")->SetAsString(u"alpha beta gamma");
  Table.DataSet->Post();
  TAxisBarVd* bar = Grid->Bar(0);
  // The texts starting inside the cell (a clipped line may reach past it).
  auto texts = [&](const TRect& Cell) {
    std::vector<std::string> out;
    // This paints the whole grid anew on each call, so the bar settings changed between calls take
    // effect. The test is on the text's top-left corner only.
    for (const gfx::TDrawRecord& r : Paint())
      if (r.Kind == gfx::dkText && gfx::PtInRect(Cell, r.Rect.TopLeft())) out.push_back(rtl::StringToUtf8(r.Text));
    return out;
  };
  bar->SetWordWrap(false);
  bar->SetEndEllipsis(true);
  std::vector<std::string> drawn = texts(TRect{80, 20, 160, 40});
  ASSERT_EQ(drawn.size(), 1u);
  EXPECT_TRUE(drawn[0].ends_with("...")) << drawn[0];

  bar->SetEndEllipsis(false);
  bar->SetWordWrap(true);
  Grid->SetRowHeights(1, 60);
  drawn = texts(TRect{80, 20, 160, 80});
  // The drop to 16 leaves word wrap switched on; the height alone must bring the text back to one
  // line.
  EXPECT_GT(drawn.size(), 1u);
  // A row of one line does not wrap.
  Grid->SetRowHeights(1, 16);
  EXPECT_EQ(texts(TRect{80, 20, 160, 36}).size(), 1u);
}

TEST_F(AxisCellPaint, SelectionColoursFollowFocusAndTheActiveSelection) {
  Bars({u"b"});
  rtl::Owned<gfx::TFont> font{rtl::Create<gfx::TFont>()};
  // The first five fields are the inputs and the returned answer, the last two the colours
  // expected afterwards. Where the answer is false, the colours passed in must come back
  // untouched.
  struct {
    int Focused;
    bool Active;
    bool CustomStyle;
    bool Selected;
    bool Answer;
    gfx::TColor Color, FontColor;
  } const cases[] = {
      {0, true, false, true, false, gfx::clWindow, gfx::clWindowText},   // no focus: normal colours
      {1, false, false, true, true, gfx::clBtnFace, gfx::clWindowText},  // inactive selection
      {1, true, false, true, true, gfx::clHighlight, gfx::clHighlightText},
      {1, true, true, true, true, 0x00AA55, gfx::clHighlightText},  // the custom style's colour
      {1, true, false, false, false, gfx::clWindow, gfx::clWindowText},
  };
  for (const auto& c : cases) {
    auto style = std::make_shared<gfx::TTestStyleServices>();
    style->SetEnabled(c.CustomStyle);
    style->SetCustom(c.CustomStyle);
    // The colour is given to the style in every case, but only the case with CustomStyle may pick
    // it up; elsewhere the style is neither enabled nor custom and the system colours apply.
    style->SetElementColor(gfx::TCustomStyleServices::GetElementDetails(gfx::tgClassicCellSelected),
                           gfx::ecFillColor, 0x00AA55);
    gfx::TStyleManager::SetActiveStyle(style);
    Grid->FocusAnswer = c.Focused;
    Grid->SelectionActive = c.Active;
    // The cell colour and the font are changed in place by the call, so both are set back to the
    // window colours for each case.
    gfx::TColor color = gfx::clWindow;
    font->SetColor(gfx::clWindowText);
    TGridDrawState state;
    if (c.Selected) state.Include(gdSelected);
    EXPECT_EQ(Grid->HighlightDataCellColor(0, 0, u"", state, color, font.get()), c.Answer);
    EXPECT_EQ(color, c.Color);
    EXPECT_EQ(font->Color(), c.FontColor);
  }
  // Painted, a highlighted cell is drawn in the colour and marked selected.
  gfx::TStyleManager::SetActiveStyle(nullptr);
  Grid->FocusAnswer = 1;
  Grid->SelectionActive = true;
  // Column and row 1 become the current cell, which is what makes the painted cell the selected
  // one.
  Grid->SetCol(1);
  Grid->SetRow(1);
  bool filled = false;
  // The fill must match the whole cell and the highlight colour exactly; one such record among all
  // of them is enough.
  for (const gfx::TDrawRecord& r : CellRecords())
    filled |= r.Kind == gfx::dkFill && r.Rect == kCell && r.Color == PaintRgb(gfx::clHighlight);
  EXPECT_TRUE(filled);
}

TEST_F(AxisCellPaint, ABlankCellTakesTheFixedColourInA3DFrame) {
  Bars({u"b"});
  Grid->SetFixedColor(0x123456);
  TAxisColCellParamsVd* p = Grid->GetColCellParamsVd();
  vd_test::TTestAxisGridVd::FillParams(Grid->Bar(0), p, 1, 1, {});
  p->SetBlankCell(true);
  rtl::Owned<gfx::TBitmap> bmp{rtl::Create<gfx::TBitmap>(200, 100)};
  gfx::TDrawLog log;
  bmp->Canvas()->Handle()->SetRecorder(&log);
  // The grid's canvas borrows the bitmap's device context, so what DefaultDrawDataCell draws lands
  // in the log.
  Grid->Canvas()->SetHandle(bmp->Canvas()->Handle());
  Grid->DefaultDrawDataCell({1, 1}, {0, 0}, Grid->Bar(0), TRect{10, 10, 90, 30}, p);
  // The borrowed context is given back before the bitmap goes. The recorder is taken off as well,
  // because the log, declared after the bitmap, is destroyed first.
  Grid->Canvas()->SetHandle(nullptr);
  bmp->Canvas()->Handle()->SetRecorder(nullptr);
  EXPECT_EQ(p->Background(), 0x123456);
  EXPECT_EQ(p->XFrameOffs(), 2);  // one less in 3D
  int fills = 0, texts = 0, edges = 0;
  for (const gfx::TDrawRecord& r : log.Records()) {
    // The fill lies one pixel inside the frame on each side, and the frame itself takes the full
    // rectangle. The comparison adds 0 or 1 for each record.
    fills += r.Kind == gfx::dkFill && r.Rect == TRect{11, 11, 89, 29} && r.Color == PaintRgb(0x123456);
    texts += r.Kind == gfx::dkText;
    edges += r.Kind == gfx::dkEdge && r.Rect == TRect{10, 10, 90, 30};
  }
  EXPECT_EQ(fills, 2);  // the background, then the fill by style
  EXPECT_EQ(texts, 0);
  EXPECT_EQ(edges, 1);
}

TEST_F(AxisCellPaint, ASpecialFillOnlyForUnselected3DCellsDrawnByThemesOrFlatWithStyles) {
  Bars({u"b"});
  TAxisColCellParamsVd* p = Grid->GetColCellParamsVd();
  // The answer is true for an unselected 3D cell that is drawn by themes, with or without styles,
  // or that is flat while styles are active. Each false row breaks just one part of that: no
  // styles, not flat, not 3D, and selected.
  struct {
    bool ThreeD, Selected, ByThemes, IsFlat, Styles, Answer;
  } const cases[] = {
      {true, false, true, false, false, true},   {true, false, false, true, true, true},
      {true, false, false, true, false, false},  {true, false, false, false, true, false},
      {false, false, true, false, true, false},  {true, true, true, true, true, false},
  };
  for (const auto& c : cases) {
    gfx::TStyleManager::SetActiveStyle(c.Styles ? std::make_shared<gfx::TThemedStyleServices>() : nullptr);
    Grid->DataCells3D = c.ThreeD;
    Grid->SetFlat(c.IsFlat);
    p->SetDrawCellByThemes(c.ByThemes);
    p->SetState(c.Selected ? TGridDrawState{gdSelected} : TGridDrawState{});
    EXPECT_EQ(Grid->CheckFillDataCell({1, 1}, {0, 0}, Grid->Bar(0), kCell, p), c.Answer)
        << c.ThreeD << c.Selected << c.ByThemes << c.IsFlat << c.Styles;
  }
}

// Lets a test call one drawing method on a bitmap of 200 × 100 instead of painting the grid. The
// grid from the base class supplies the settings, and coordinates are the test's own.
class AxisPaintCanvas : public AxisPaintTest {
 protected:
  AxisPaintCanvas() {
    Bmp->Canvas()->Handle()->SetRecorder(&Log);
    Bmp->Canvas()->Brush()->SetColor(gfx::clWhite);
    Bmp->Canvas()->FillRect(TRect{0, 0, 200, 100});
    // The white ground was recorded too. Clearing the log leaves the bitmap white for the pixel
    // checks and the log empty for the test.
    Log.Clear();
  }
  // The log is destroyed before the bitmap, being declared after it, so the recorder must be
  // detached here, ahead of both.
  ~AxisPaintCanvas() override { Bmp->Canvas()->Handle()->SetRecorder(nullptr); }
  gfx::TCanvas* C() { return Bmp->Canvas(); }
  // The records come back by value, so a result kept in a variable survives a later Log.Clear().
  std::vector<gfx::TDrawRecord> Of(gfx::TDrawKind Kind) const { return Log.OfKind(Kind); }

  rtl::Owned<gfx::TBitmap> Bmp{rtl::Create<gfx::TBitmap>(200, 100)};
  gfx::TDrawLog Log;
};

TEST_F(AxisPaintCanvas, CellBackgroundsByFillStyle) {
  const TRect r{10, 10, 50, 20};
  // Themed: the brush fills the clip, then the element by state.
  gfx::TStyleManager::SetActiveStyle(std::make_shared<gfx::TTestStyleServices>());
  C()->Brush()->SetColor(gfx::clRed);
  // Either of the two flags after the rectangle gives the selected element, as the first two calls
  // show. The first passes a clip, which the brush then fills instead of the cell; an empty clip
  // means the whole cell.
  Grid->FillCellBackground(C(), cfstThemedVd, r, false, true, TRect{12, 10, 30, 20}, false, false, gfx::clDefault);
  Grid->FillCellBackground(C(), cfstThemedVd, r, true, false, TRect{}, false, false, gfx::clDefault);
  Grid->FillCellBackground(C(), cfstThemedVd, r, false, false, TRect{}, false, false, gfx::clDefault);
  ASSERT_EQ(Of(gfx::dkFill).size(), 3u);
  EXPECT_EQ(Of(gfx::dkFill)[0].Rect, (TRect{12, 10, 30, 20}));
  EXPECT_EQ(Of(gfx::dkFill)[1].Rect, r);
  std::vector<std::string> elements;
  for (const gfx::TDrawRecord& e : Of(gfx::dkElement)) elements.push_back(rtl::StringToUtf8(e.Name));
  EXPECT_EQ(elements, (std::vector<std::string>{"tgCellSelected", "tgCellSelected", "tgCellNormal"}));

  // Gradients run from the computed start colour down to the brush colour.
  gfx::TStyleManager::SetActiveStyle(nullptr);
  Grid->SetColor(gfx::clWhite);
  // With clDefault the start colour is worked out from the brush: a selected cell mixes it with
  // the window colour at 127, another mixes it with white at 240 and turns the result grey. A
  // start colour that is given is used as it stands.
  struct {
    bool Selected;
    gfx::TColor Start, Expected;
  } const gradients[] = {
      {true, gfx::clDefault, MixColorsVd(0x808000, gfx::clWindow, 127)},
      {false, gfx::clDefault, ColorToGrayVd(MixColorsVd(0x808000, gfx::clWhite, 240))},
      {false, 0x0000FF, 0x0000FF},
  };
  for (const auto& g : gradients) {
    Log.Clear();
    C()->Brush()->SetColor(0x808000);
    Grid->FillCellBackground(C(), cfstGradientVd, r, false, g.Selected, TRect{}, false, false, g.Start);
    const auto lines = Of(gfx::dkLine);
    // The gradient is one line for each pixel row, so the height of 10 gives ten lines. The first
    // has the start colour and the last exactly the brush colour.
    ASSERT_EQ(lines.size(), 10u);
    EXPECT_EQ(lines.front().Color, PaintRgb(g.Expected));
    EXPECT_EQ(lines.back().Color, PaintRgb(0x808000));
  }
  Log.Clear();
  Grid->FillCellBackground(C(), cfstSolidVd, r, false, false, TRect{}, false, false, gfx::clDefault);
  EXPECT_EQ(Log.Records().size(), 1u);
  EXPECT_EQ(Log.Records()[0].Rect, r);
}

TEST_F(AxisPaintCanvas, FramesOf3DCellsLeftToRightAndRightToLeft) {
  // The sides are bits: 1 left, 2 top, 4 right, 8 bottom. A cell open at one side is drawn in two
  // edges that skip it: 3 and 8 leave out the right, 2 and 12 the left. Sunken only changes the
  // edge from 4 to 8, and a flat frame has one edge and a plain line.
  struct {
    bool Sunken, LeftSide, RightBottom, IsFlat;
    std::vector<unsigned> Edges;  // edge | sides << 16
    int Lines;
  } const cases[] = {
      {false, true, true, false, {4 | 15u << 16}, 0},
      {true, true, true, false, {8 | 15u << 16}, 0},
      {false, true, false, false, {4 | 3u << 16, 4 | 8u << 16}, 0},
      {false, false, true, false, {4 | 2u << 16, 4 | 12u << 16}, 0},
      {false, true, true, true, {4 | 3u << 16}, 1},
      {false, false, false, true, {4 | 2u << 16}, 1},
  };
  for (const auto& c : cases) {
    Log.Clear();
    Grid->DrawCellFrame3D(C(), TRect{10, 10, 50, 30}, c.Sunken, false, c.LeftSide, c.RightBottom, c.IsFlat);
    std::vector<unsigned> edges;
    for (const gfx::TDrawRecord& e : Of(gfx::dkEdge)) edges.push_back(static_cast<unsigned>(e.Flags));
    EXPECT_EQ(edges, c.Edges) << c.LeftSide << c.RightBottom << c.IsFlat;
    EXPECT_EQ(static_cast<int>(Of(gfx::dkLine).size()), c.Lines);
  }
  // Right to left the sides swap: left and top become top and right.
  Grid->SetBiDiMode(ui::bdRightToLeft);
  // ReflectCanvas works on the grid's own canvas, so that canvas is pointed at the recorded bitmap
  // first, and the frame is drawn through it instead of through C().
  Grid->Canvas()->SetHandle(C()->Handle());
  Grid->ReflectCanvas();
  Log.Clear();
  Grid->DrawCellFrame3D(Grid->Canvas(), TRect{10, 10, 50, 30}, false, false, true, false, false);
  Grid->Canvas()->SetHandle(nullptr);
  std::vector<unsigned> edges;
  for (const gfx::TDrawRecord& e : Of(gfx::dkEdge)) edges.push_back(static_cast<unsigned>(e.Flags));
  // Compared with the same call left to right, 3 has become 6: the left bit moved to the right
  // one. The bottom edge, 8, is the same in both directions.
  EXPECT_EQ(edges, (std::vector<unsigned>{4 | 6u << 16, 4 | 8u << 16}));
}

TEST_F(AxisPaintCanvas, GridLinesComeOffTheCellWhereTheGridDrawsThem) {
  Bars({u"b"});
  const TRect full{80, 20, 160, 40};
  EXPECT_EQ(Grid->ExcludeGridLines(1, 1, full), (TRect{80, 20, 159, 39}));
  // Narrower than the column (a part of it): the vertical line is not in it.
  EXPECT_EQ(Grid->ExcludeGridLines(1, 1, TRect{80, 20, 120, 40}), (TRect{80, 20, 120, 39}));
  // Kept so that both kinds of line can be put back before the right-to-left check.
  const TGridOptionsVd options = Grid->Options();
  TGridOptionsVd noLines = options;
  noLines.Exclude(goVertLineVd);
  noLines.Exclude(goHorzLineVd);
  Grid->SetOptions(noLines);
  EXPECT_EQ(Grid->ExcludeGridLines(1, 1, full), full);
  noLines.Include(goHorzLineVd);
  Grid->SetOptions(noLines);
  EXPECT_FALSE(IsCellBorderVisibleVd(Grid, 1, 1, cbtRightVd));
  EXPECT_TRUE(IsCellBorderVisibleVd(Grid, 1, 1, cbtBottomVd));
  // With horizontal lines only, the bottom gives up its pixel and the right edge stays at 160.
  EXPECT_EQ(Grid->ExcludeGridLines(1, 1, full), (TRect{80, 20, 160, 39}));
  Grid->SetOptions(options);
  Grid->SetBiDiMode(ui::bdRightToLeft);
  // Right to left the vertical line is on the left of the cell, so the left edge moves from 80 to
  // 81 and the right one stays.
  EXPECT_EQ(Grid->ExcludeGridLines(1, 1, full), (TRect{81, 20, 160, 39}));
}

TEST(AxisPicturePlacement, LargerPicturesShrinkKeepingTheirShapeAndAllAreCentred) {
  const TRect cell{10, 10, 110, 60};  // 100 × 50
  // The sides are compared as xr = PW / 100 and yr = PH / 50. The larger ratio, when above 1,
  // divides both sides, so that side fills the cell. What is left over is halved downwards for the
  // offset: a height of 25 leaves 25, so the top is 10 + 12 = 22.
  struct {
    int PW, PH;
    TRect Expected;
  } const cases[] = {
      {40, 20, {40, 25, 80, 45}},      // smaller: its own size, centred
      {200, 50, {10, 22, 110, 47}},    // too wide: height 50 / 2 = 25
      {50, 100, {47, 10, 72, 60}},     // too tall: width 50 / 2 = 25
      {300, 125, {10, 14, 110, 56}},   // 125 / 3 = 41.67 → 42
      {200, 101, {10, 10, 109, 60}},   // yr 2.02 > xr 2: width 200 / 2.02 = 99.01 → 99
      {500, 225, {10, 12, 110, 57}},   // 225 / 5 = 45
      {800, 180, {10, 24, 110, 46}},   // 180 / 8 = 22.5 → 22 (halves to even)
      {200, 47, {10, 23, 110, 47}},    // 47 / 2 = 23.5 → 24
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FitPictureInCellVd(cell, c.PW, c.PH), c.Expected) << c.PW << "x" << c.PH;
  }
}

TEST_F(AxisPaintCanvas, GraphicCellsWithoutRoomPictureOrGraphicPainting) {
  Bars({u"a"});
  // An empty rectangle: nothing at all, also no division by its size.
  Grid->SetDrawGraphicData(true);
  // No width, no height, and a right edge left of the left one: each must return before anything
  // is drawn.
  for (const TRect& r : {TRect{10, 10, 10, 30}, TRect{10, 10, 40, 10}, TRect{10, 10, 5, 30}})
    Grid->DrawGraphicCellData(C(), Grid->Bar(0), r, gfx::clRed, true, 1.0);
  EXPECT_TRUE(Log.Records().empty());
  // No picture in the field: the fill only.
  Grid->DrawGraphicCellData(C(), Grid->Bar(0), TRect{10, 10, 90, 30}, gfx::clRed, true, 1.0);
  ASSERT_EQ(Log.Records().size(), 1u);
  EXPECT_EQ(Log.Records()[0].Kind, gfx::dkFill);
  // Graphic painting off: the field's display text, centred.
  Log.Clear();
  Grid->SetDrawGraphicData(false);
  Grid->DrawGraphicCellData(C(), Grid->Bar(0), TRect{10, 10, 90, 30}, gfx::clRed, true, 1.0);
  const auto texts = Of(gfx::dkText);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Text, u"1");
  const int w = Grid->Canvas()->TextWidth(u"1");
  // The cell is 80 wide, and half of what the text leaves free goes to its left.
  EXPECT_EQ(texts[0].Points[0].X, 10 + (80 - w) / 2);
}

}  // namespace

namespace {

// A record as text, for comparing two drawings.
std::string PaintRecordText(const gfx::TDrawRecord& R) {
  // Kind, rectangle, colour, flags, name and points all go into the string, so two drawings
  // compare equal only if these agree record by record. The record's own text is not part of it.
  std::string s = std::to_string(R.Kind) + " " + std::to_string(R.Rect.Left) + "," + std::to_string(R.Rect.Top) +
                  "," + std::to_string(R.Rect.Right) + "," + std::to_string(R.Rect.Bottom) + " " +
                  std::to_string(R.Color) + " " + std::to_string(R.Flags) + " " + rtl::StringToUtf8(R.Name);
  for (const gfx::TPoint& p : R.Points) s += " " + std::to_string(p.X) + ":" + std::to_string(p.Y);
  return s;
}

class AxisEditButtonFace : public AxisPaintCanvas {
 protected:
  // Shortens DrawEditButton to the arguments these tests vary and fixes the rest. By default there
  // is no glyph, the button is not flat and its face is drawn.
  void Draw(TEditButtonStyleVd Style, const TRect& Button, const TRect& Clip, int Down, bool DrawEdge,
            gfx::TColor FillColor, rtl::Integer Transparency, gfx::TBitmap* Glyph = nullptr, bool IsFlat = false,
            bool DrawFace = true) {
    Grid->DrawEditButton(nullptr, C(), Style, Button, Clip, Down, IsFlat, DrawEdge, true, FillColor, Glyph,
                         Transparency, nullptr, -1, DrawFace);
  }
  // One string for each record in drawing order, so comparing two results also compares the order
  // of drawing.
  std::vector<std::string> Texts() const {
    std::vector<std::string> out;
    for (const gfx::TDrawRecord& r : Log.Records()) out.push_back(PaintRecordText(r));
    return out;
  }
};

TEST_F(AxisEditButtonFace, TranslucentButtonsBlendAtTheirAlphaAndOpaqueOnesPaintDirectly) {
  const TRect button{20, 10, 40, 30};
  const TRect cell{0, 0, 100, 40};
  Draw(ebsDropDownVd, button, cell, 0, false, gfx::clNone, 0);
  EXPECT_TRUE(Of(gfx::dkAlphaBlend).empty());
  // The opaque button's colour at a point two pixels inside it is the reference for the
  // translucent cases. It must differ from white, or a blended pixel could not be told from the
  // background.
  const gfx::COLORREF face = gfx::GetPixel(C()->Handle(), 22, 12);
  ASSERT_NE(face, 0xFFFFFFu);
  // The alpha fits 255 × (100 - Transparency) / 100 rounded down: 50 gives 127.5, so 127, and 1
  // gives 252.45, so 252. Values above 100 act as 100 and those below 0 as 0, which is the direct
  // path.
  struct {
    rtl::Integer Transparency;
    int Alpha;  // -1: painted directly
  } const cases[] = {{50, 127}, {100, 0}, {1, 252}, {150, 0}, {-20, -1}};  // out of range is clamped
  for (const auto& c : cases) {
    C()->Brush()->SetColor(gfx::clWhite);
    // Blending depends on what lies beneath, so each case starts on fresh white, and clearing the
    // log afterwards drops this fill.
    C()->FillRect(TRect{0, 0, 200, 100});
    Log.Clear();
    Draw(ebsDropDownVd, button, cell, 0, false, gfx::clNone, c.Transparency);
    const auto blends = Of(gfx::dkAlphaBlend);
    const gfx::COLORREF px = gfx::GetPixel(C()->Handle(), 22, 12);
    if (c.Alpha < 0) {
      EXPECT_TRUE(blends.empty());
      EXPECT_EQ(px, face);
      continue;
    }
    ASSERT_EQ(blends.size(), 1u) << c.Transparency;
    EXPECT_EQ(blends[0].Flags, c.Alpha);
    EXPECT_EQ(blends[0].Rect, button);
    if (c.Alpha == 0) {
      EXPECT_EQ(px, 0xFFFFFFu);
    } else if (c.Alpha == 127) {
      for (int shift : {0, 8, 16}) {
        const int f = (face >> shift) & 0xFF, p = (px >> shift) & 0xFF;
        // Each colour channel is the face at 127 parts and white at 128 parts of 255. A face
        // channel of 240 gives 63120 / 255, about 247; one step either way is allowed for
        // rounding.
        EXPECT_NEAR(p, (f * 127 + 255 * 128) / 255, 1);
      }
    }
  }
  // Blending borrows a shared bitmap; after all the cases it must no longer be held.
  EXPECT_FALSE(CacheAlphaBitmapCapturedVd());
}

TEST_F(AxisEditButtonFace, AButtonOutsideItsCellIsClippedAndTheClipGivenBack) {
  // The button runs from 80 to 120 but its cell ends at 100, so the pixel at 110 must stay white
  // while the one at 90 is painted.
  Draw(ebsEllipsisVd, TRect{80, 10, 120, 30}, TRect{0, 0, 100, 40}, 0, false, gfx::clNone, 0);
  EXPECT_EQ(gfx::GetPixel(C()->Handle(), 110, 20), 0xFFFFFFu);
  EXPECT_NE(gfx::GetPixel(C()->Handle(), 90, 20), 0xFFFFFFu);
  gfx::HRGN clip = SaveClipRgnVd(C()->Handle());
  EXPECT_EQ(clip, nullptr);
  // Reached only when the check above has failed: the saved region is then the test's to delete.
  if (clip != nullptr) gfx::DeleteObject(clip);
}

TEST_F(AxisEditButtonFace, ASeparatorLineStartsTheButtonWithoutStyles) {
  // In a flat grid the line takes the button face colour even though a fill colour is given;
  // otherwise it takes the fill. With no fill colour there is no line at all.
  struct {
    bool IsFlat;
    gfx::TColor Fill;
    gfx::TColor Line;  // clNone: no line
  } const cases[] = {{false, gfx::clRed, gfx::clRed}, {true, gfx::clRed, gfx::clBtnFace}, {false, gfx::clNone, gfx::clNone}};
  for (const auto& c : cases) {
    Log.Clear();
    Draw(ebsGlyphVd, TRect{20, 10, 40, 30}, TRect{0, 0, 100, 40}, 0, true, c.Fill, 0, nullptr, c.IsFlat, false);
    std::vector<gfx::TDrawRecord> separators;
    for (const gfx::TDrawRecord& r : Of(gfx::dkLine))
      if (r.Points.size() == 2 && r.Points[0] == gfx::TPoint{20, 10} && r.Points[1] == gfx::TPoint{20, 30})
        separators.push_back(r);
    if (c.Line == gfx::clNone) {
      EXPECT_TRUE(separators.empty());
      continue;
    }
    ASSERT_EQ(separators.size(), 1u);
    EXPECT_EQ(separators[0].Color, PaintRgb(c.Line));
    // The face starts a pixel further in.
    const auto fills = Of(gfx::dkFill);
    ASSERT_FALSE(fills.empty());
    // The separator takes the column at 20, so the last fill begins at 21 and otherwise covers the
    // button.
    EXPECT_EQ(fills.back().Rect, (TRect{21, 10, 40, 30}));
  }
}

TEST_F(AxisEditButtonFace, AGlyphMovesOnePixelWhenDownAndRightToLeftOnePixelLeft) {
  auto glyph = rtl::MakeOwned<gfx::TBitmap>(6, 6);
  auto glyphAt = [&](int Down) {
    Log.Clear();
    Draw(ebsGlyphVd, TRect{20, 10, 40, 30}, TRect{0, 0, 100, 40}, Down, false, gfx::clNone, 0, glyph.get());
    const auto blits = Of(gfx::dkBlit);
    // With no blit the empty rectangle comes back, which fails the CentredIn check below and stops
    // the test there.
    return blits.empty() ? TRect{} : blits.back().Rect;
  };
  const TRect up = glyphAt(0);
  // The glyph is centred in the button less two pixels on each side. That leaves 16 × 16 for a
  // glyph of 6, so it starts at about (27, 17).
  ASSERT_TRUE(CentredIn(up, TRect{22, 12, 38, 28}));
  const TRect down = glyphAt(1);
  EXPECT_EQ(down.Left, up.Left + 1);
  EXPECT_EQ(down.Top, up.Top + 1);
  Grid->SetBiDiMode(ui::bdRightToLeft);
  const TRect mirrored = glyphAt(0);
  EXPECT_EQ(mirrored.Left, up.Left - 1);
  EXPECT_EQ(mirrored.Top, up.Top);
}

TEST_F(AxisEditButtonFace, EditButtonStylesMapToTheLibraryButtonFaces) {
  // Each style is drawn twice, once through the grid and once by the library routine with the
  // matching face, and both must leave the same records. The glyph style is not listed, as its
  // picture comes from a bitmap.
  const struct {
    TEditButtonStyleVd Style;
    TDrawButtonControlStyleVd Face;
  } map[] = {{ebsDropDownVd, bcsDropDownVd}, {ebsEllipsisVd, bcsEllipsisVd}, {ebsUpDownVd, bcsUpDownVd},
             {ebsPlusVd, bcsPlusVd},         {ebsMinusVd, bcsMinusVd},       {ebsAltDropDownVd, bcsAltDropDownVd},
             {ebsAltUpDownVd, bcsAltUpDownVd}};
  const TRect r{20, 10, 40, 30};
  for (const auto& m : map) {
    for (int down : {0, 2}) {
      Log.Clear();
      Draw(m.Style, r, TRect{0, 0, 100, 40}, down, false, gfx::clBtnFace, 0);
      // The first drawing is turned into strings before the log is cleared for the second.
      const std::vector<std::string> viaGrid = Texts();
      Log.Clear();
      DrawButtonControlVd(C(), r, gfx::clBtnFace, m.Face, down, false, true, true, ui::cbUnchecked, true);
      EXPECT_EQ(viaGrid, Texts()) << m.Style << " down " << down;
    }
  }
}

}  // namespace

namespace {

// A table of pictures: record 1 a 200 × 50 bitmap, record 2 bytes that are no picture.
class AxisPictureCells : public AxisPaintCanvas {
 protected:
  // Both records start with a null picture, and the bytes are put in once the dataset is open. The
  // bitmap goes through a stream to get the bytes a picture field stores. The cursor returns to
  // the first record before the grid is bound, so that tests begin on the real picture.
  AxisPictureCells() {
    Pictures->FieldDefs()->Add(u"g", db::ftGraphic);
    Pictures->AddRecordData({rtl::Variant::Null()});
    Pictures->AddRecordData({rtl::Variant::Null()});
    Source->SetDataSet(Pictures.get());
    Pictures->Open();
    auto bitmap = rtl::MakeOwned<gfx::TBitmap>(200, 50);
    rtl::TMemoryStream stream;
    bitmap->SaveToStream(&stream);
    const auto* data = static_cast<const std::uint8_t*>(stream.Memory());
    Put(rtl::TBytes(data, data + stream.Size()));
    Pictures->Next();
    Put(rtl::TBytes{'n', 'o', 't', ' ', 'a', ' ', 'p', 'i', 'c', 't', 'u', 'r', 'e'});
    Pictures->First();
    Grid->SetDataSource(Source.get());
    Grid->AxisBars()->Clear();
    Grid->AddBar(u"g");
    Grid->SetDrawGraphicData(true);
  }
  // Writes to the current record only, so the cursor has to be placed first.
  void Put(const rtl::TBytes& Bytes) {
    Pictures->Edit();
    Pictures->FieldByName(u"g")->SetAsBytes(Bytes);
    Pictures->Post();
  }

  rtl::Owned<db::TMemoryDataSet> Pictures{rtl::Create<db::TMemoryDataSet>(nullptr)};
  // Declared after the dataset, so the source is destroyed before the dataset it points to.
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
};

TEST_F(AxisPictureCells, APictureIsFittedAndCentredAndBytesOfNoPictureSaySo) {
  const TRect cell{10, 10, 110, 60};
  ASSERT_EQ(Grid->Bar(0)->GetBarType(), ctGraphicData);
  Grid->DrawGraphicCellData(C(), Grid->Bar(0), cell, gfx::clWhite, true, 1.0);
  const auto blits = Of(gfx::dkBlit);
  ASSERT_EQ(blits.size(), 1u);
  // 200 × 50 in a cell of 100 × 50 is halved to 100 × 25; 25 rows stay free, 12 of them above, so
  // the top is 22.
  EXPECT_EQ(blits[0].Rect, (TRect{10, 22, 110, 47}));
  // Zoomed to half, it fits as it is.
  Log.Clear();
  Grid->DrawGraphicCellData(C(), Grid->Bar(0), cell, gfx::clWhite, false, 0.5);
  ASSERT_EQ(Of(gfx::dkBlit).size(), 1u);
  // At half size the picture is already 100 × 25, so no shrinking is needed and it lands in the
  // same place. The false passed above turns the background fill off.
  EXPECT_EQ(Of(gfx::dkBlit)[0].Rect, (TRect{10, 22, 110, 47}));
  EXPECT_TRUE(Of(gfx::dkFill).empty());

  Pictures->Next();
  Log.Clear();
  Grid->DrawGraphicCellData(C(), Grid->Bar(0), cell, gfx::clWhite, true, 1.0);
  const auto texts = Of(gfx::dkText);
  ASSERT_EQ(texts.size(), 1u);
  const std::string text = rtl::StringToUtf8(texts[0].Text);
  EXPECT_TRUE(text.ends_with(" - Incorrect image format.")) << text;
  // Something must stand in front of the fixed message; what it says is left open here.
  EXPECT_GT(text.size(), std::string(" - Incorrect image format.").size());
  EXPECT_TRUE(Of(gfx::dkBlit).empty());
}

// Column widths and row heights near either end of the 32-bit range, in the fixed and the
// data cells: the grid paints and places its cells without an overflow.
TEST_F(AxisPaintTest, ExtremeLengthsPaintAndPlaceCellsWithoutOverflow) {
  Bars({u"a", u"b", u"c"});
  const rtl::Integer kMax = std::numeric_limits<rtl::Integer>::max();
  const rtl::Integer kMin = std::numeric_limits<rtl::Integer>::min();
  for (const bool cols : {true, false})
    for (const rtl::Integer index : {0, 1, 2})
      for (const rtl::Integer len : {kMax, kMax - 1, kMin, kMin + 1}) {
        SCOPED_TRACE(std::string(cols ? "column " : "row ") + std::to_string(index) + " " + std::to_string(len));
        if (cols)
          Grid->SetColWidths(index, len);
        else
          Grid->SetRowHeights(index, len);
        // The records are not looked at: the painting only has to get through with the extreme
        // length in place.
        Paint();
        // Every cell's place, the lines taken off; the enormous cell itself keeps its
        // edges in order (the cells past it lie at the end of the coordinate space).
        for (rtl::Integer c = 0; c < Grid->ColCount(); ++c)
          for (rtl::Integer r = 0; r < Grid->RowCount(); ++r) {
            const TRect abs = Grid->CellRectAbs(c, r, false);
            // The result is dropped on purpose, since working out the place is itself what is
            // tried here.
            Grid->CellRect(c, r, false);
            // Order of edges is asked only of the cells in the enlarged column or row, and only
            // for the two lengths near the maximum; for the negative lengths the calls just have
            // to return.
            if (len > 0 && (cols ? c : r) == index) {
              EXPECT_LT(abs.Left, abs.Right) << c << ":" << r;
              EXPECT_LT(abs.Top, abs.Bottom) << c << ":" << r;
            }
          }
        // Back to 80 by 20 before the next length, so that just one column or row is extreme at a
        // time.
        if (cols)
          Grid->SetColWidths(index, 80);
        else
          Grid->SetRowHeights(index, 20);
      }
}

}  // namespace
