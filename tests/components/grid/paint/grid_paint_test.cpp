// The grid painted: the order of the areas, the clip that keeps scrolled cells out of the
// fixed areas, the line colours, the default cell face and state, and the invalidated
// rectangles.

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "components/grid/grid.h"
#include "components/tools/buttons/buttons_bitmap_cache.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/recorder.h"
#include "platform/gfx/style.h"
#include "platform/gfx/style_test.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/utf.h"
#include "platform/win/messages.h"
#include "tests/components/grid/grid_fixture.h"

namespace {

using namespace vd;

constexpr gfx::TColor kGridPaintEmpty = 0x123456;
constexpr gfx::TColor kGridPaintOut = 0x654321;

gfx::COLORREF GridPaintRgb(gfx::TColor Color) {
  return static_cast<gfx::COLORREF>(gfx::ColorToRGB(gfx::StyleServices()->GetSystemColor(Color)));
}

class TPaintProbeGrid : public TCustomGridVd {
 public:
  explicit TPaintProbeGrid(rtl::TComponent* AOwner) : TCustomGridVd(AOwner) {}
  struct TCellCall {
    rtl::Integer Col, Row;
    gfx::TRect Rect;
    TGridDrawState State;
  };
  std::vector<TCellCall> Cells;
  bool FocusedAnswer = false;
  bool Focused() override { return FocusedAnswer; }
  void DrawCell(rtl::Integer ACol, rtl::Integer ARow, const gfx::TRect& ARect, TGridDrawState State) override {
    Cells.push_back({ACol, ARow, ARect, State});
    TCustomGridVd::DrawCell(ACol, ARow, ARect, State);
  }
};

class GridPaintTest : public TStdTest {
 protected:
  GridPaintTest() {
    Grid = Make<TPaintProbeGrid>(0, 0, 360, 200);
    Grid->SetColor(kGridPaintEmpty);
    Grid->SetFixedColor(kGridPaintOut);
    Grid->SetBorderStyle(ui::bsNone);
    Grid->HandleNeeded();
  }
  // Two fixed columns (one frozen), one fixed row, two scrolling cells on each axis and a
  // trailing cell on each: every area shows and space is left over on both axes.
  void ShapeFull() {
    Grid->SetFixedColCount(2);
    Grid->SetFrozenColCount(1);
    Grid->SetColCount(4);
    Grid->SetRowCount(3);
    Grid->SetContraColCount(1);
    Grid->SetContraRowCount(1);
  }
  std::vector<gfx::TDrawRecord> Paint() {
    Grid->Cells.clear();
    rtl::Owned<gfx::TBitmap> bmp(rtl::Create<gfx::TBitmap>(Grid->Width(), Grid->Height()));
    gfx::TDrawLog log;
    bmp->Canvas()->Handle()->SetRecorder(&log);
    Grid->PaintTo(bmp->Canvas(), 0, 0);
    bmp->Canvas()->Handle()->SetRecorder(nullptr);
    return log.Records();
  }
  gfx::TColor PaintedPixel(int X, int Y) {
    rtl::Owned<gfx::TBitmap> bmp(rtl::Create<gfx::TBitmap>(Grid->Width(), Grid->Height()));
    Grid->PaintTo(bmp->Canvas(), 0, 0);
    return bmp->Canvas()->Pixels(X, Y);
  }
  // The areas of the cells named by texts, the boundary lines, the single corner pixel and
  // the empty space and strips, in the order drawn, repeats merged.
  std::vector<std::string> Passes(const std::vector<gfx::TDrawRecord>& Records) {
    const int hc = Grid->HorzAxis()->ContraStart();
    const int vc = Grid->VertAxis()->ContraStart();
    std::vector<std::string> out;
    auto add = [&](const std::string& S) {
      if (out.empty() || out.back() != S) out.push_back(S);
    };
    auto part = [](rtl::Integer I, rtl::Integer Fixed, rtl::Integer Count) {
      return I < Fixed ? 0 : I < Count ? 1 : 2;
    };
    static const char* kAreas[3][3] = {
        {"corner", "fixed rows", "contra cols"},  // fixed row: fixed, scrolling, contra column
        {"fixed cols", "data", "contra cols"},
        {"contra rows", "contra rows", "contra corner"}};
    for (const gfx::TDrawRecord& r : Records) {
      if (r.Kind == gfx::dkText) {
        const std::string t = rtl::StringToUtf8(r.Text);
        const auto colon = t.find(':');
        const int col = std::stoi(t.substr(0, colon));
        const int row = std::stoi(t.substr(colon + 1));
        add(kAreas[part(row, Grid->FixedRowCount(), Grid->RowCount())]
                  [part(col, Grid->FixedColCount(), Grid->ColCount())]);
      } else if (r.Kind == gfx::dkLine && r.Points.size() == 2) {
        if (r.Points[0].X == hc && r.Points[1].X == hc) add("vline");
        if (r.Points[0].Y == vc && r.Points[1].Y == vc) add("hline");
      } else if (r.Kind == gfx::dkPixel) {
        add("pixel");
      } else if (r.Kind == gfx::dkFill && r.Color == kGridPaintEmpty) {
        add(r.Rect == Grid->ClientRect() ? "background" : "empty");
      } else if (r.Kind == gfx::dkFill && r.Color == kGridPaintOut) {
        add("out");
      }
    }
    return out;
  }
  TPaintProbeGrid* Grid = nullptr;
};

TEST_F(GridPaintTest, TheAreasAreDrawnInTheirOrder) {
  ShapeFull();
  Grid->BackgroundData()->SetVisible(true);
  Grid->OutBoundaryData()->SetTopIndent(3);
  Grid->OutBoundaryData()->SetLeftIndent(3);
  EXPECT_EQ(Passes(Paint()),
            (std::vector<std::string>{"background", "out", "corner", "fixed rows", "fixed cols", "data", "vline",
                                      "contra cols", "vline", "contra cols", "hline", "contra rows", "hline",
                                      "contra rows", "vline", "hline", "pixel", "contra corner", "empty"}));
}

TEST_F(GridPaintTest, EdgeCasesOfThePasses) {
  // A locked paint draws nothing of its own (the scroll-bar panels are windows of their own).
  ShapeFull();
  Grid->LockPaint();
  EXPECT_TRUE(Passes(Paint()).empty());
  EXPECT_TRUE(Grid->Cells.empty());
  Grid->UnlockPaint();

  // The first trailing column starts one pixel right of where the trailing area starts.
  Paint();
  for (const auto& c : Grid->Cells)
    if (c.Col == Grid->ColCount() && c.Row == 0) {
      EXPECT_EQ(c.Rect.Left, Grid->HorzAxis()->ContraStart() + 1);
    }

  // Without trailing cells there are no boundary lines and no trailing passes.
  Grid->SetContraColCount(0);
  Grid->SetContraRowCount(0);
  const std::vector<std::string> passes = Passes(Paint());
  EXPECT_EQ(passes, (std::vector<std::string>{"corner", "fixed rows", "fixed cols", "data", "empty"}));

  // With no lines at all the cell is handed over whole.
  Grid->SetOptions({});
  Paint();
  ASSERT_FALSE(Grid->Cells.empty());
  for (const auto& c : Grid->Cells) {
    EXPECT_EQ(c.Rect.Right - c.Rect.Left, Grid->ColWidths(c.Col));
    EXPECT_EQ(c.Rect.Bottom - c.Rect.Top, Grid->RowHeights(c.Row));
  }
}

// Lengths near either end of the 32-bit range in every area of either axis: the passes
// add them up without overflow and every cell they hand over is a proper rectangle.
TEST_F(GridPaintTest, ExtremeLengthsPaintWithoutOverflow) {
  const rtl::Integer kMax = std::numeric_limits<rtl::Integer>::max();
  const rtl::Integer kMin = std::numeric_limits<rtl::Integer>::min();
  for (const bool cols : {true, false})
    for (const rtl::Integer index : {0, 1, 2, 3, 4})
      for (const rtl::Integer len : {kMax, kMax - 1, kMin, kMin + 1, 1 << 30}) {
        SCOPED_TRACE(std::string(cols ? "column " : "row ") + std::to_string(index) + " " + std::to_string(len));
        ShapeFull();
        Grid->SetFixedRowCount(2);
        Grid->SetFrozenRowCount(1);
        Grid->SetRowCount(4);
        if (cols)
          Grid->SetColWidths(index, len);
        else
          Grid->SetRowHeights(index, len);
        Paint();
        Grid->InvalidateCell(index, index);
        for (const auto& c : Grid->Cells) {
          EXPECT_LE(c.Rect.Left, c.Rect.Right) << c.Col << ":" << c.Row;
          EXPECT_LE(c.Rect.Top, c.Rect.Bottom) << c.Col << ":" << c.Row;
        }
        if (cols)
          Grid->SetColWidths(index, 50);
        else
          Grid->SetRowHeights(index, 20);
      }
}

TEST_F(GridPaintTest, TheCurrentCellsStateFollowsTheFocus) {
  Paint();
  auto stateOf = [&](rtl::Integer Col, rtl::Integer Row) {
    for (const auto& c : Grid->Cells)
      if (c.Col == Col && c.Row == Row) return c.State;
    return TGridDrawState{gdPressed};
  };
  const TGridCoord cur = Grid->CurCell();
  EXPECT_EQ(stateOf(cur.X, cur.Y), (TGridDrawState{gdCurrent, gdSelected}));
  EXPECT_EQ(stateOf(0, 0), (TGridDrawState{gdFixed}));
  EXPECT_EQ(stateOf(cur.X + 1, cur.Y), TGridDrawState{});
  Grid->FocusedAnswer = true;
  Paint();
  EXPECT_EQ(stateOf(cur.X, cur.Y), (TGridDrawState{gdCurrent, gdSelected, gdFocused}));
  // Without style services no state is drawn themed.
  for (auto st : {TGridDrawState{gdFocused}, TGridDrawState{gdCurrent, gdSelected, gdFocused},
                  TGridDrawState{gdRowSelected}})
    EXPECT_FALSE(Grid->IsThemedSelectionStyle(st));
}

TEST_F(GridPaintTest, APartlyScrolledCellStaysOutOfTheFixedColumns) {
  Grid->SetColCount(12);
  Grid->SetHorzRolStartVisPos(25);
  const int fixed = Grid->HorzAxis()->FixedBoundary();
  EXPECT_EQ(PaintedPixel(fixed - 10, 50), gfx::clMoneyGreen);
  EXPECT_EQ(PaintedPixel(fixed + 10, 50), gfx::StyleServices()->GetSystemColor(gfx::clWindow));
}

TEST_F(GridPaintTest, TheLastFixedColumnsRightBorderIsDarkBesideBrightDataLines) {
  const std::vector<gfx::TDrawRecord> records = Paint();
  const gfx::TColor dark = gfx::StyleServices()->GetSystemColor(Grid->GridLineColors()->DarkColor());
  const gfx::TColor bright = gfx::StyleServices()->GetSystemColor(Grid->GridLineColors()->BrightColor());
  ASSERT_NE(dark, bright);
  const int fixedRight = Grid->HorzAxis()->FixedBoundary() - 1;
  const int dataRight = fixedRight + Grid->ColWidths(1);
  int darkSeen = 0;
  int brightSeen = 0;
  for (const auto& r : records) {
    if (r.Kind != gfx::dkLine || r.Points[0].X != r.Points[1].X || r.Points[0].Y < 20) continue;
    if (r.Points[0].X == fixedRight) darkSeen += r.Color == GridPaintRgb(dark) ? 1 : -100;
    if (r.Points[0].X == dataRight) brightSeen += r.Color == GridPaintRgb(bright) ? 1 : -100;
  }
  EXPECT_GT(darkSeen, 0);
  EXPECT_GT(brightSeen, 0);
}

TEST_F(GridPaintTest, TheDarkerBorderKeepsTheCorner) {
  // With frozen fixed cells the last fixed column's right border and the last fixed row's
  // bottom border are dark while the other side of those cells is bright. Lines end short
  // of their last point, so a line that keeps the corner reaches one pixel further.
  Grid->SetFrozenColCount(1);
  Grid->SetFrozenRowCount(1);
  struct Case {
    rtl::Integer Col, Row;
    std::vector<gfx::TPoint> Right, Bottom;
  };
  const Case cases[] = {
      // Dark right, bright bottom: the right line keeps the corner.
      {0, 2, {{49, 40}, {49, 60}}, {{0, 59}, {49, 59}}},
      // Bright right, dark bottom: the bottom line keeps it.
      {2, 0, {{49, 40}, {49, 59}}, {{0, 59}, {50, 59}}},
  };
  for (const Case& c : cases) {
    gfx::TDrawLog log;
    Grid->Canvas()->Handle()->SetRecorder(&log);
    gfx::TRect r{0, 40, 50, 60};
    Grid->DrawCellBorder(c.Col, c.Row, {gbsRightVd, gbsBottomVd}, {}, r);
    Grid->Canvas()->Handle()->SetRecorder(nullptr);
    EXPECT_EQ(r, (gfx::TRect{0, 40, 49, 59}));
    const auto lines = log.OfKind(gfx::dkLine);
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0].Points, c.Right) << c.Col;
    EXPECT_EQ(lines[1].Points, c.Bottom) << c.Col;
  }
}

TEST_F(GridPaintTest, TheDefaultCellFace) {
  struct Case {
    rtl::Integer Col, Row;
    TGridDrawState State;
    bool Active;
    gfx::TColor Fill;
  };
  ui::TForm* form = Form;
  const Case cases[] = {
      {0, 2, {gdFixed}, false, gfx::clMoneyGreen},
      {2, 2, {}, false, gfx::clWindow},
      {2, 2, {gdSelected}, true, gfx::clHighlight},
      {2, 2, {gdSelected}, false, gfx::clBtnShadow},
  };
  for (const Case& c : cases) {
    form->SetActiveControl(c.Active ? Grid : nullptr);
    gfx::TDrawLog log;
    Grid->Canvas()->Handle()->SetRecorder(&log);
    Grid->DrawCell(c.Col, c.Row, {10, 20, 60, 40}, c.State);
    Grid->Canvas()->Handle()->SetRecorder(nullptr);
    const auto fills = log.OfKind(gfx::dkFill);
    const auto texts = log.OfKind(gfx::dkText);
    ASSERT_EQ(fills.size(), 1u);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(fills[0].Color, GridPaintRgb(c.Fill)) << c.Col << c.Active;
    EXPECT_EQ(rtl::StringToUtf8(texts[0].Text), std::to_string(c.Col) + ":" + std::to_string(c.Row));
    EXPECT_EQ(texts[0].Points[0], (gfx::TPoint{12, 22}));
  }
}

TEST_F(GridPaintTest, InvalidationCoversTheCellsTrailingCellsIncluded) {
  ShapeFull();
  H.Pump();
  auto invalidated = [&](auto Action) {
    H.ClearInvalidations();
    Action();
    std::vector<gfx::TRect> rects;
    for (const auto& i : H.Invalidations())
      if (i.Wnd == Grid->Handle()) rects.push_back(i.Rect);
    return rects;
  };
  auto cells = [&](rtl::Integer Col1, rtl::Integer Row1, rtl::Integer Col2, rtl::Integer Row2) {
    gfx::TRect r;
    Grid->CalcCellsRect(Col1, Row1, Col2, Row2, r, true);
    return r;
  };
  EXPECT_EQ(invalidated([&] { Grid->InvalidateCell(2, 1); }), (std::vector<gfx::TRect>{cells(2, 1, 2, 1)}));
  // The trailing cells lie apart from the others, at the far edge: each gets its own rectangle.
  EXPECT_EQ(invalidated([&] { Grid->InvalidateRow(1); }),
            (std::vector<gfx::TRect>{cells(0, 1, 3, 1), cells(4, 1, 4, 1)}));
  EXPECT_EQ(invalidated([&] { Grid->InvalidateCol(2); }),
            (std::vector<gfx::TRect>{cells(2, 0, 2, 2), cells(2, 3, 2, 3)}));
  EXPECT_NE(cells(4, 1, 4, 1).Left, cells(3, 1, 3, 1).Right);
}

class GridStyledPaintTest : public GridPaintTest {
 protected:
  GridStyledPaintTest() {
    Style->SetListViewThemingAvailable(true);
    gfx::TStyleManager::SetActiveStyle(Style);
  }
  ~GridStyledPaintTest() override { gfx::TStyleManager::SetActiveStyle(nullptr); }
  std::shared_ptr<gfx::TTestStyleServices> Style = std::make_shared<gfx::TTestStyleServices>();
};

TEST_F(GridStyledPaintTest, AStyleChangeClearsTheFaceCacheAndTakesTheStylesGridColours) {
  using gfx::TCustomStyleServices;
  ButtonsBitmapCacheVd()->GetButtonBitmap(TButtonBitmapInfoVd{{16, 16}});
  ASSERT_GT(ButtonsBitmapCacheVd()->Count(), 0);
  Style->SetElementColor(TCustomStyleServices::GetElementDetails(gfx::tgCellNormal), gfx::ecFillColor, 0x00AA00);
  Style->SetElementColor(TCustomStyleServices::GetElementDetails(gfx::tgCellNormal), gfx::ecTextColor, gfx::clNone);
  Style->SetElementColor(TCustomStyleServices::GetElementDetails(gfx::tgClassicFixedCellNormal), gfx::ecTextColor,
                         0x0000BB);
  Grid->Font()->SetColor(0x010203);
  Grid->Perform(win::CM_STYLECHANGED, 0, 0);
  EXPECT_EQ(ButtonsBitmapCacheVd()->Count(), 0);
  EXPECT_EQ(Grid->InternalColor(), 0x00AA00);
  EXPECT_EQ(Grid->InternalFontColor(), 0x010203);
  EXPECT_EQ(Grid->InternalFixedFontColor(), 0x0000BB);
  // A style that is not custom leaves the grid's own colours.
  Style->SetCustom(false);
  Grid->Perform(win::CM_STYLECHANGED, 0, 0);
  EXPECT_EQ(Grid->InternalColor(), kGridPaintEmpty);
  EXPECT_EQ(Grid->InternalFixedFontColor(), 0x010203);
}

TEST_F(GridStyledPaintTest, TheThemedSelectionElementFollowsStyleStateAndFocus) {
  struct Case {
    TGridSelectionDrawStyleVd Style;
    TGridDrawState State;
    bool Focused;
    const char16_t* Element;  // null: nothing drawn
  };
  const Case cases[] = {
      {gsdsListViewThemedVd, {gdSelected}, true, u"tlGroupHeaderCloseSelected"},
      {gsdsListViewThemedVd, {gdSelected}, false, u"tlGroupHeaderCloseSelectedNotFocused"},
      {gsdsListViewThemedVd, {gdCurrent}, false, u"tlGroupHeaderCloseSelectedNotFocused"},
      {gsdsListViewThemedVd, {}, true, nullptr},
      {gsdsGridThemedVd, {gdFocused}, true, u"tgCellSelected"},
      {gsdsGridThemedVd, {gdSelected}, false, nullptr},
      {gsdsClassicVd, {gdSelected, gdFocused}, true, nullptr},
  };
  for (const Case& c : cases) {
    Grid->SelectionDrawParams()->SetSelectionStyle(c.Style);
    Grid->FocusedAnswer = c.Focused;
    gfx::TDrawLog log;
    Grid->Canvas()->Handle()->SetRecorder(&log);
    Grid->DrawThemedSelection(2, 2, c.State, {50, 40, 100, 60});
    Grid->Canvas()->Handle()->SetRecorder(nullptr);
    const auto elements = log.OfKind(gfx::dkElement);
    if (c.Element == nullptr) {
      EXPECT_TRUE(elements.empty()) << c.Style;
    } else {
      ASSERT_EQ(elements.size(), 1u) << c.Style;
      EXPECT_EQ(elements[0].Name, rtl::String(c.Element));
      EXPECT_EQ(elements[0].Rect, (gfx::TRect{50, 40, 100, 60}));
    }
  }
  // Under row selection a middle cell's element runs ten pixels past both sides, the first
  // scrolling column's only to the right.
  Grid->SelectionDrawParams()->SetSelectionStyle(gsdsGridThemedVd);
  Grid->SetOptions(Grid->Options() + TGridOptionsVd{goRowSelectVd});
  for (auto [col, rect] : {std::pair{2, gfx::TRect{40, 40, 110, 60}}, std::pair{1, gfx::TRect{50, 40, 110, 60}}}) {
    gfx::TDrawLog log;
    Grid->Canvas()->Handle()->SetRecorder(&log);
    Grid->DrawThemedSelection(col, 2, {gdSelected}, {50, 40, 100, 60});
    Grid->Canvas()->Handle()->SetRecorder(nullptr);
    ASSERT_EQ(log.OfKind(gfx::dkElement).size(), 1u);
    EXPECT_EQ(log.OfKind(gfx::dkElement)[0].Rect, rect) << col;
  }
  EXPECT_TRUE(Grid->IsThemedSelectionStyle({gdRowSelected}));
}

// The grid's pixels as painted into a bitmap, and as the window shows them.
std::vector<gfx::COLORREF> GridPaintRow(TCustomGridVd* Grid, int Y) {
  rtl::Owned<gfx::TBitmap> bmp(rtl::Create<gfx::TBitmap>(Grid->Width(), Grid->Height()));
  Grid->PaintTo(bmp->Canvas(), 0, 0);
  std::vector<gfx::COLORREF> row;
  for (int x = 0; x < Grid->Width(); ++x) row.push_back(static_cast<gfx::COLORREF>(bmp->Canvas()->Pixels(x, Y)));
  return row;
}

TEST_F(GridPaintTest, RightToLeftACellAtXIsDrawnAtTheMirroredPixel) {
  // Below the texts of the third row: fills and vertical lines only.
  const std::vector<gfx::COLORREF> ltr = GridPaintRow(Grid, 57);
  Grid->SetBiDiMode(ui::bdRightToLeft);
  const std::vector<gfx::COLORREF> rtl = GridPaintRow(Grid, 57);
  const int w = Grid->Width();
  for (int x = 0; x < w; ++x) ASSERT_EQ(rtl[w - 1 - x], ltr[x]) << x;
  EXPECT_FALSE(Grid->CanvasRightToLeftReflected());
}

TEST_F(GridStyledPaintTest, ABufferedPaintShowsWhatAnUnbufferedOneDraws) {
  H.Pump();
  EXPECT_TRUE(Grid->BufferedPaint());
  Grid->Invalidate();
  H.Pump();
  std::unique_ptr<gfx::TSurface> image = H.Snapshot(Form->Handle());
  const gfx::TPoint origin = Grid->ClientToScreen(gfx::TPoint{0, 0});
  const int dx = origin.X - Form->Left();
  const int dy = origin.Y - Form->Top();
  for (int y : {5, 30, 57, 110}) {
    const std::vector<gfx::COLORREF> drawn = GridPaintRow(Grid, y);
    for (int x = 0; x < Grid->Width(); ++x) ASSERT_EQ(image->Pixel(dx + x, dy + y), drawn[x]) << x << "," << y;
  }
}

}  // namespace
