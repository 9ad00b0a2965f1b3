// The footer band painting column footer cells for a host with no grid behind it: the text
// insets and fill rectangle of a flat, raised or themed cell, the owner's event last with the
// rows counted from the first column footer, the owner's own drawing, the selected colour and
// the custom style's ground.

#include "grids/dbgrid/parts/footer_band.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/grids/dbgrid/parts/fake_part_host.h"
#include "grids/dbgrid/grouping/data_grouping.h"

namespace vd_test {
namespace {

using namespace vd;

// Gives every column footer question the same Footer and keeps the row it was asked for, so a test
// can check how the band turned its row number into a column footer's. What was drawn lands in
// Frames here and in Texts and Backgrounds of the base, none of which empties by itself.
class TFakeFooterBandHostVd : public TFakePartHostVd<TDBGridFooterBandHostVd> {
 public:
  TDBGridFooterBandLookVd FooterBandLook() override { return Look; }
  bool IsFooterCellSelected(const TDBGridPartCellVd&) override { return Selected; }
  TDBGridGroupFooterCellVd GroupFooterCell(rtl::Integer, rtl::Integer) override {
    ADD_FAILURE() << "no group footers here";
    return {};
  }
  TDBGridColumnFooterCellVd ColumnFooterCell(rtl::Integer FooterRow, rtl::Integer, TGridDrawState,
                                             gfx::TFont*) override {
    AskedFooterRows.push_back(FooterRow);
    return Footer;
  }
  void DoDataGroupGetFooterParams(TGroupDataTreeNodeVd*, TGridDataGroupFooterColumnItemVd*,
                                  TGroupFooterParamsVd*) override {}
  void DrawCellFrame3D(const gfx::TRect& Rect) override { Frames.push_back(Rect); }

  // The closing 3 and 2 are the numbers of data columns and of group footer rows: column indexes
  // run from 0 to 2, and footer row 2 is the first column footer.
  TDBGridFooterBandLookVd Look{cfstSolidVd, gfx::clGray, gfx::clGray, false, gfx::clWindow, 3, 2};
  TDBGridColumnFooterCellVd Footer{nullptr, u"42", gfx::clWindow, rtl::taRightJustify, ui::tlCenter, false, false,
                                   true};
  bool Selected = false;
  std::vector<rtl::Integer> AskedFooterRows;
  std::vector<gfx::TRect> Frames;
};

class FooterBandPartTest : public ::testing::Test {
 protected:
  // The footer cell of data column DataCol in footer row FooterRow (group footers included).
  static TDBGridPartCellVd CellOf(rtl::Integer DataCol, rtl::Integer FooterRow) {
    return TDBGridPartCellVd{DataCol + 1, 10, {hctDataVd, vctFooterVd}, {}, kRect, FooterRow, DataCol};
  }

  static constexpr gfx::TRect kRect{10, 80, 70, 100};
  TFakeFooterBandHostVd Host;
  // Built after Host, whose address it takes, and destroyed before it, as members go in
  // declaration order and back.
  rtl::Owned<TDBGridFooterBandVd> Band{rtl::Create<TDBGridFooterBandVd>(&Host)};
};

// DX and DY shrink where the raised edge already takes a pixel: 1 for the edge plus a DX of 1
// matches a plain cell's DX of 2. A flat grid takes one more off DY, giving 1 for a plain cell and
// 0 for a raised one. A themed gradient is filled whole and inset like a plain cell although it
// has the 3D look.
TEST_F(FooterBandPartTest, TheTextInsetsAndFillFollowTheCellsLook) {
  struct TCase {
    const char* Name;
    bool Is3D;
    bool Themed;
    bool Flat;
    TGridCellFillStyleVd FillStyle;
    rtl::Integer DX;
    rtl::Integer DY;
    bool Raised;  // the fill stops short of the raised edge
    bool Frame;
  } cases[] = {
      {"plain", false, false, false, cfstSolidVd, 2, 2, false, false},
      {"plain and flat", false, false, true, cfstSolidVd, 2, 1, false, false},
      {"raised", true, false, false, cfstSolidVd, 1, 1, true, true},
      {"raised and flat", true, false, true, cfstSolidVd, 1, 0, true, true},
      {"themed raised", true, true, false, cfstSolidVd, 1, 1, true, false},
      {"themed gradient", true, true, false, cfstGradientVd, 2, 2, false, false},
  };
  Host.IsStyled = true;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Host.Texts.clear();
    Host.Backgrounds.clear();
    Host.Frames.clear();
    Host.Is3D = c.Is3D;
    Host.Themed = c.Themed;
    Host.IsFlat = c.Flat;
    Host.Look.FillStyle = c.FillStyle;
    Band->DrawCell(CellOf(1, 2));
    const gfx::TRect fill = c.Raised ? gfx::TRect{11, 81, 69, 99} : kRect;
    ASSERT_EQ(Host.Backgrounds.size(), 1u);
    EXPECT_EQ(Host.Backgrounds[0].FillRect, fill);
    EXPECT_EQ(Host.Backgrounds[0].State.Contains(gdFixed), c.Is3D);
    EXPECT_EQ(Host.ThemesAskedWith.Contains(gdFixed), c.Is3D);
    // The theme's answer overrides the fill style of the look, even a gradient.
    EXPECT_EQ(Host.Backgrounds[0].Fixed.FillStyle, c.Themed ? cfstThemedVd : c.FillStyle);
    ASSERT_EQ(Host.Texts.size(), 1u);
    // The fake host's inside is one pixel in from the fill: {11, 81, 69, 99} for a plain cell,
    // {12, 82, 68, 98} for a raised one.
    EXPECT_EQ(Host.Texts[0].Rect, (gfx::TRect{fill.Left + 1, fill.Top + 1, fill.Right - 1, fill.Bottom - 1}));
    EXPECT_EQ(Host.Texts[0].DX, c.DX);
    EXPECT_EQ(Host.Texts[0].DY, c.DY);
    EXPECT_EQ(Host.Texts[0].Text, u"42");
    EXPECT_EQ(Host.Texts[0].Alignment, rtl::taRightJustify);
    EXPECT_EQ(Host.Frames.size(), c.Frame ? 1u : 0u);
  }
}

// Footer row 3 less the 2 group rows is 1, and both the event and the ColumnFooterCell query must
// get that number. Comparing whole vectors also proves that each came exactly once.
TEST_F(FooterBandPartTest, TheEventComesLastAndCountsTheColumnFootersOnly) {
  std::vector<rtl::Integer> rows;
  Band->SetOnDrawFooterCell([&](rtl::TObject*, rtl::Integer DataCol, rtl::Integer Row, TColumnVd*,
                                const gfx::TRect& Rect, TGridDrawState) {
    EXPECT_EQ(DataCol, 1);
    EXPECT_EQ(Rect, kRect);
    EXPECT_EQ(Host.Texts.size(), 1u) << "after the default drawing";
    rows.push_back(Row);
  });
  // Two group footer rows stand above the column footers.
  Band->DrawCell(CellOf(1, 3));
  EXPECT_EQ(rows, std::vector<rtl::Integer>{1});
  EXPECT_EQ(Host.AskedFooterRows, std::vector<rtl::Integer>{1});
}

TEST_F(FooterBandPartTest, TheOwnersDrawingLeavesOnlyTheEvent) {
  int fired = 0;
  Band->SetOnDrawFooterCell(
      [&](rtl::TObject*, rtl::Integer, rtl::Integer, TColumnVd*, const gfx::TRect&, TGridDrawState) { ++fired; });
  Host.Footer.DefaultDrawing = false;
  Band->DrawCell(CellOf(0, 2));
  EXPECT_EQ(fired, 1);
  EXPECT_TRUE(Host.Texts.empty());
  EXPECT_TRUE(Host.Fills().empty());
}

// With three data columns, 3 is one past the last and -1 lies before the first. The band has to
// turn back before it asks for a footer, as the empty AskedFooterRows shows, not merely skip the
// drawing.
TEST_F(FooterBandPartTest, CellsPastTheLastColumnStayUnpainted) {
  Band->DrawCell(CellOf(3, 2));
  Band->DrawCell(CellOf(-1, 2));
  EXPECT_TRUE(Host.AskedFooterRows.empty());
  EXPECT_TRUE(Host.Log.Records().empty());
}

// HighlightColor is set for all the cases, yet only the selected one may turn navy, so the
// highlight must depend on the selection. InternalColor shows under a custom style when the cell
// is themed; when it isn't, the fill stays the clWindow that Footer carries.
TEST_F(FooterBandPartTest, TheBackgroundTakesTheSelectedColourAndTheCustomStylesGround) {
  struct TCase {
    const char* Name;
    bool Selected;
    bool CustomStyle;
    bool Themed;
    gfx::TColor Fill;
  } cases[] = {
      {"plain", false, false, false, gfx::clWindow},
      {"selected", true, false, false, gfx::clNavy},
      {"custom style, themed", false, true, true, gfx::clMaroon},
      {"custom style, not themed", false, true, false, gfx::clWindow},
  };
  Host.IsStyled = true;
  Host.HighlightColor = gfx::clNavy;
  Host.Look.InternalColor = gfx::clMaroon;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Host.Backgrounds.clear();
    Host.Selected = c.Selected;
    Host.Look.CustomStyleActive = c.CustomStyle;
    Host.Themed = c.Themed;
    Band->DrawCell(CellOf(0, 2));
    ASSERT_EQ(Host.Backgrounds.size(), 1u);
    EXPECT_EQ(Host.Backgrounds[0].Fixed.FillColor, c.Fill);
    EXPECT_EQ(Host.Backgrounds[0].Fixed.Selected, c.Selected);
    EXPECT_EQ(Host.Backgrounds[0].Fixed.HorzLineColor, gfx::clGray);
  }
}

}  // namespace
}  // namespace vd_test
