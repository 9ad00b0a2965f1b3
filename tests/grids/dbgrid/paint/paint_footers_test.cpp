// The footer cells of the data columns: their values, what the footer handler changes, the
// 3D and themed looks, and the handler that paints last.

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "components/tools/painting/color_math.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/data/selection.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_style.h"
#include "grids/dbgrid/grid_params.h"
#include "platform/gfx/style.h"
#include "platform/gfx/style_test.h"
#include "platform/rtl/scope.h"
#include "platform/ui/controls.h"
#include "tests/grids/dbgrid/paint_fixed_fixture.h"

namespace vd_test {
namespace {

using namespace vd;

// Paints the grid into a draw log and checks what was recorded inside the footer cells. The
// fixture sets up one plain footer row: static text in the first column, a field value in the
// second and nothing in the third. Each test changes options, colours or handlers, calls Paint,
// and only then looks up cell rectangles, because they describe the last layout painted. Expected
// positions are worked out from those rectangles, not fixed in pixels. Layout changes need
// RecalcRowLayout before painting.
class PaintFootersTest : public TPaintFixedTest {
 protected:
  // The 3D option is taken away here so that a test wanting frames has to add it back. The layout
  // is recalculated after the row count changes, so that FooterCell has a row to find.
  PaintFootersTest() {
    Grid->SetOptionsVd(Grid->OptionsVd() - TDBGridVdOptions{dghFooter3D});
    Grid->SetFooterRowCount(1);
    Grid->RecalcRowLayout();
    Footer(0)->SetValueType(fvtStaticText);
    Footer(0)->SetValue(u"total");
    // Left alignment lets the tests give the text's exact start as a distance from the cell's left
    // edge.
    Footer(0)->SetAlignment(rtl::taLeftJustify);
    Footer(1)->SetValueType(fvtFieldValue);
    Footer(1)->SetFieldName(u"f1");
  }
  TColumnFooterVd* Footer(int DataCol) { return Grid->Columns()->Columns(DataCol)->Footer(); }
  // Data columns are counted without the indicator, so its offset is added to get the grid column.
  gfx::TRect FooterCell(int DataCol) { return Painted(Grid->IndicatorOffset() + DataCol, FirstFooterRow()); }
  // Records come out in the order the log gives them. The tests rely on this when they take
  // fills[0] as the background, painted before anything else.
  static std::vector<gfx::TDrawRecord> OfKindIn(const TPaintLog& Log, const gfx::TRect& Cell, gfx::TDrawKind Kind) {
    std::vector<gfx::TDrawRecord> out;
    for (const gfx::TDrawRecord& r : Log.Inside(Cell))
      if (r.Kind == Kind) out.push_back(r);
    return out;
  }
  // Lines drawn wholly inside the cell, its own grid lines left out.
  static size_t LinesIn(const TPaintLog& Log, const gfx::TRect& Cell) {
    size_t count = 0;
    for (const gfx::TDrawRecord& r : Log.OfKind(gfx::dkLine)) {
      // A record without points never counts, and one point outside rules the line out. The bounds
      // are inclusive: in a cell from 10 to 50, a line from 10 to 50 counts and one reaching 51
      // does not.
      bool inside = !r.Points.empty();
      for (const gfx::TPoint& p : r.Points)
        inside = inside && p.X >= Cell.Left && p.X <= Cell.Right && p.Y >= Cell.Top && p.Y <= Cell.Bottom;
      if (inside) ++count;
    }
    // A frame may be drawn as single lines or as an edge record, so both are added up.
    return count + OfKindIn(Log, Cell, gfx::dkEdge).size();
  }
};

TEST_F(PaintFootersTest, ColumnFootersPaintTheirValuesOverTheirColour) {
  Footer(0)->SetColor(gfx::clYellow);
  // The field footer shows the value of the current record, so the move decides the "2" expected
  // from column 1 below.
  Table.DataSet->MoveBy(2);
  const TPaintLog log = Paint();
  const gfx::TRect cell = FooterCell(0);
  const std::vector<gfx::TDrawRecord> texts = OfKindIn(log, cell, gfx::dkText);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Text, u"total");
  // The style's background keeps a pixel for the cell's edge; the text's inset is 2 from it.
  EXPECT_EQ(texts[0].Points.at(0).X, cell.Left + 1 + 2);
  const std::vector<gfx::TDrawRecord> fills = OfKindIn(log, cell, gfx::dkFill);
  ASSERT_FALSE(fills.empty());
  // With no 3D frame the background covers the whole cell, with no inset.
  EXPECT_EQ(fills[0].Rect, cell);
  EXPECT_EQ(fills[0].Color, Rgb(gfx::clYellow));
  EXPECT_EQ(TextsIn(log, FooterCell(1)), std::vector<rtl::String>{u"2"});
  for (const rtl::String& text : TextsIn(log, FooterCell(2))) EXPECT_EQ(text, u"");  // a footer without value
  EXPECT_EQ(LinesIn(log, cell), 0u);
}

TEST_F(PaintFootersTest, TheFooterHandlerChangesTextFontBackgroundAndAlignment) {
  std::vector<rtl::Integer> rows;
  Grid->SetOnGetFooterParams([&](rtl::TObject*, rtl::Integer DataCol, rtl::Integer Row, TColumnVd* Column,
                                 gfx::TFont* AFont, gfx::TColor& Background, rtl::TAlignment& Alignment, TGridDrawState,
                                 rtl::String& Text) {
    // The handler runs for the other columns too; leaving early keeps rows and the checks to
    // column 0.
    if (DataCol != 0) return;
    EXPECT_EQ(Column, Grid->Columns()->Columns(0));
    // The text arrives already resolved from the footer, so a handler can alter it instead of
    // building it.
    EXPECT_EQ(Text, u"total");
    rows.push_back(Row);
    Text = u"changed";
    Background = gfx::clAqua;
    Alignment = rtl::taRightJustify;
    AFont->SetColor(gfx::clRed);
  });
  const TPaintLog log = Paint();
  // One paint asks once for this cell, and the row is counted within the footer, not in the grid.
  EXPECT_EQ(rows, std::vector<rtl::Integer>{0});
  const gfx::TRect cell = FooterCell(0);
  const std::vector<gfx::TDrawRecord> texts = OfKindIn(log, cell, gfx::dkText);
  ASSERT_EQ(texts.size(), 1u);
  EXPECT_EQ(texts[0].Text, u"changed");
  EXPECT_EQ(texts[0].Color, Rgb(gfx::clRed));
  // A loose bound that needs no text width: in a cell 90 wide the text must start beyond 30, while
  // left-aligned text would start at 3.
  EXPECT_GT(texts[0].Points.at(0).X, cell.Left + cell.Width() / 3);
  const std::vector<gfx::TDrawRecord> fills = OfKindIn(log, cell, gfx::dkFill);
  ASSERT_FALSE(fills.empty());
  EXPECT_EQ(fills[0].Color, Rgb(gfx::clAqua));
}

TEST_F(PaintFootersTest, A3DFooterIsFilledInsideItsFrame) {
  // Fill is a function because the cell is known only after painting. Lambdas without captures
  // convert to the plain pointer.
  struct TCase {
    bool Flat;
    gfx::TRect (*Fill)(const gfx::TRect& Cell);
  } cases[] = {
      // The fill rectangle is inset by 1 (raised) or moved in at the left and top (flat); the
      // style draws the edge on it and fills inside the edge.
      {false,
       [](const gfx::TRect& C) {
         // One pixel of inset and one of edge on each side: a cell of 0, 0, 100, 20 is filled from
         // 2, 2 to 98, 18.
         return gfx::TRect{C.Left + 2, C.Top + 2, C.Right - 2, C.Bottom - 2};
       }},
      {true,
       [](const gfx::TRect& C) {
         // Right and bottom lose only the edge pixel, so the same cell is filled from 2, 2 to 99,
         // 19.
         return gfx::TRect{C.Left + 2, C.Top + 2, C.Right - 1, C.Bottom - 1};
       }},
  };
  Grid->SetOptionsVd(Grid->OptionsVd() + TDBGridVdOptions{dghFooter3D});
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Flat);
    Grid->SetFlat(c.Flat);
    Grid->RecalcRowLayout();
    const TPaintLog log = Paint();
    const gfx::TRect cell = FooterCell(0);
    const std::vector<gfx::TDrawRecord> fills = OfKindIn(log, cell, gfx::dkFill);
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills[0].Rect, c.Fill(cell));
    const std::vector<gfx::TDrawRecord> texts = OfKindIn(log, cell, gfx::dkText);
    ASSERT_EQ(texts.size(), 1u);
    // The fill's left, the edge, the pixel the style keeps for it, and an inset of 1.
    EXPECT_EQ(texts[0].Points.at(0).X, cell.Left + 4);
    EXPECT_GT(LinesIn(log, cell), 0u);
  }
}

TEST_F(PaintFootersTest, AThemedFooterAsksTheStyleForTheThemedFillWithoutA3DFrame) {
  auto services = std::make_shared<gfx::TTestStyleServices>();
  gfx::TStyleManager::SetActiveStyle(services);
  rtl::Owned<TFixedRecordingStyleVd> style{rtl::Create<TFixedRecordingStyleVd>()};
  Grid->SetStyle(style.get());
  // Declared after the style, so it runs first on leaving and the grid lets go of the style before
  // its owner releases it.
  rtl::ScopeExit defaultStyle([this] { Grid->SetStyle(nullptr); });
  Grid->SetOptionsVd(Grid->OptionsVd() + TDBGridVdOptions{dghFooter3D});
  Grid->FooterParams()->SetFillStyle(cfstThemedVd);
  Footer(0)->SetColor(gfx::clWindow);
  Grid->RecalcRowLayout();
  const TPaintLog log = Paint();
  const gfx::TRect cell = FooterCell(0);
  // The theme's own fill rectangle, which the style gives: its borders fall outside the cell.
  gfx::TRect themed = cell;
  // The rectangle is changed in place and then serves as the key that picks this cell's call out
  // of the recorded ones.
  style->GetThemeTitleFillRect(themed, true, true);
  const TFixedRecordingStyleVd::TCall* call = nullptr;
  for (const TFixedRecordingStyleVd::TCall& c : style->Calls)
    if (c.Rect == themed) call = &c;
  ASSERT_NE(call, nullptr);
  EXPECT_EQ(call->State.FillStyle, cfstThemedVd);
  // The 3D look is still requested from the style, although no line may appear in the cell, as the
  // last check shows.
  EXPECT_TRUE(call->State.The3DRect);
  // Under a custom style the window colour gives way to the grid's own.
  EXPECT_EQ(call->State.FillColor, Grid->InternalColor());
  EXPECT_EQ(TextsIn(log, cell), std::vector<rtl::String>{u"total"});
  EXPECT_EQ(LinesIn(log, cell), 0u);
}

TEST_F(PaintFootersTest, TheDrawFooterHandlerPaintsLast) {
  struct TCall {
    rtl::Integer DataCol, Row;
    TColumnVd* Column;
    gfx::TRect Rect;
    bool Fixed;
  };
  std::vector<TCall> calls;
  Grid->SetOptionsVd(Grid->OptionsVd() + TDBGridVdOptions{dghFooter3D});
  Grid->RecalcRowLayout();
  Grid->SetOnDrawFooterCell([&](rtl::TObject*, rtl::Integer DataCol, rtl::Integer Row, TColumnVd* Column,
                                const gfx::TRect& Rect, TGridDrawState State) {
    calls.push_back({DataCol, Row, Column, Rect, State.Contains(gdFixed)});
    Grid->Canvas()->Brush()->SetColor(gfx::clFuchsia);
    Grid->Canvas()->FillRect(Rect);
  });
  const TPaintLog log = Paint();
  // One call for each data column, so the indicator's footer cell does not reach the handler.
  ASSERT_EQ(calls.size(), 3u);
  for (int i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(calls[i].DataCol, i);
    EXPECT_EQ(calls[i].Row, 0);
    EXPECT_EQ(calls[i].Column, Grid->Columns()->Columns(i));
    // The handler gets the whole cell, frame included, so its fill can cover everything painted
    // before.
    EXPECT_EQ(calls[i].Rect, FooterCell(i));
    EXPECT_TRUE(calls[i].Fixed);  // a 3D footer cell paints as a fixed one
  }
  const std::vector<gfx::TDrawRecord> inside = log.Inside(FooterCell(0));
  ASSERT_FALSE(inside.empty());
  EXPECT_EQ(inside.back().Kind, gfx::dkFill);
  EXPECT_EQ(inside.back().Color, Rgb(gfx::clFuchsia));
}

TEST_F(PaintFootersTest, SelectedFootersAndTheIndicatorTitleTakeTheSelectedColours) {
  Grid->SetOptions(Grid->Options() + TDBGridOptions{dgMultiSelect});
  Grid->SetAllowedSelections(Grid->AllowedSelections() + TDBGridVdAllowedSelections{gstAll});
  Grid->SelectionVd()->SelectAll();
  // Guards the setup: without multi-select and gstAll allowed, the colour checks would say nothing
  // about selection.
  ASSERT_EQ(Grid->SelectionVd()->SelectionType(), gstAll);
  TDBGridVdStyle* style = Grid->Style();
  ASSERT_NE(style, nullptr);
  const gfx::TColor header = MixColorsVd(0x404040, gfx::clHighlight, 63);
  const gfx::TColor text = Grid->FooterParams()->Font()->Color();
  // A footer in the fixed colour is a header cell; one in its own colour follows the focus.
  struct TCase {
    const char* Name;
    bool FixedColour, Focused;
    gfx::TColor Fill, Text;
  } cases[] = {
      {"fixed colour", true, false, header, gfx::clWhite},
      {"own colour, unfocused", false, false, style->LightenColor(gfx::clWindow, gfx::clBtnShadow, false), text},
      {"own colour, focused", false, true,
       style->LuminateSelection() ? style->LightenColor(gfx::clWindow, gfx::clHighlight, true) : gfx::clHighlight,
       style->LuminateSelection() ? text : gfx::clHighlightText},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Grid->FooterParams()->SetColor(c.FixedColour ? Grid->FixedColor() : gfx::clWindow);
    // Focus is given but never taken back, so the focused case has to stay last.
    if (c.Focused) Grid->SetFocus();
    ASSERT_EQ(ui::ContainsFocus(Grid), c.Focused);
    const TPaintLog log = Paint();
    const std::vector<gfx::TDrawRecord> fills = OfKindIn(log, FooterCell(0), gfx::dkFill);
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills[0].Color, Rgb(c.Fill));
    const std::vector<gfx::TDrawRecord> texts = OfKindIn(log, FooterCell(0), gfx::dkText);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0].Color, Rgb(c.Text));
    // The indicator's title is a header cell whatever the focus.
    bool titleFilled = false;
    // The title may be filled more than once, so one fill in the header colour is enough.
    for (const gfx::TDrawRecord& r : OfKindIn(log, Painted(0, 0), gfx::dkFill))
      titleFilled = titleFilled || r.Color == Rgb(header);
    EXPECT_TRUE(titleFilled);
  }
}

}  // namespace
}  // namespace vd_test
