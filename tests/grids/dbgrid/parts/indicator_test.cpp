// The indicator painting its cells for a host with no grid behind it: the current row's mark
// by the dataset's state, the record numbers under the step, the check box and mark areas they
// stand left of, the record count in the first footer row, and the title's drop-down sign.

#include "grids/dbgrid/parts/indicator.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/grids/dbgrid/parts/fake_part_host.h"

namespace vd_test {
namespace {

using namespace vd;

// Stands in for the grid. The part asks it for the look, the dataset's state and the row, and gets
// back whatever the test put into the public fields before the paint. The two glyph calls draw
// nothing but append to Marks and Signs, while texts, fills and style backgrounds land in the
// records of the base fake. Those lists grow from paint to paint, so a test that paints in a loop
// clears the one it checks.
class TFakeIndicatorHostVd : public TFakePartHostVd<TDBGridIndicatorHostVd> {
 public:
  TDBGridIndicatorLookVd IndicatorLook() override { return Look; }
  TDBGridIndicatorTitleLookVd IndicatorTitleLook() override { return TitleLook; }
  TDBGridIndicatorDataVd IndicatorData() override { return Data; }
  // The cell is ignored: whichever row is painted gets the same answer, so Row must be set before
  // each DrawCell.
  TDBGridIndicatorRowVd IndicatorRow(const TDBGridPartCellVd&) override { return Row; }
  rtl::Integer RecordCount() override { return Records; }
  void DrawIndicatorGlyph(rtl::Integer Index, const gfx::TRect& Rect) override { Marks.push_back({Index, Rect}); }
  void DrawDropDownSignGlyph(bool Hot, const gfx::TRect& Rect) override { Signs.push_back({Hot, Rect}); }
  void CenterCheckBoxRect(gfx::TRect&) override {}

  TDBGridIndicatorLookVd Look;
  TDBGridIndicatorTitleLookVd TitleLook;
  // An open dataset in browse state with no search running, the starting point of the tests that
  // set only the look or the row.
  TDBGridIndicatorDataVd Data{true, db::dsBrowse, false};
  TDBGridIndicatorRowVd Row;
  rtl::Integer Records = 20;
  struct TMark {
    rtl::Integer Index;
    gfx::TRect Rect;
  };
  std::vector<TMark> Marks;
  struct TSign {
    bool Hot;
    gfx::TRect Rect;
  };
  std::vector<TSign> Signs;
};

class IndicatorPartTest : public ::testing::Test {
 protected:
  // The cell of grid row 3, the data row DataRow of its area.
  static TDBGridPartCellVd CellOf(TVertCellAreaTypeVd Area, rtl::Integer AreaRow) {
    // The grid row stays 3 whatever AreaRow is. With AreaRow 2 the two numbers differ, so a mix-up
    // of grid row and data row shows.
    return TDBGridPartCellVd{0, 3, {hctIndicatorVd, Area}, {}, kRect, AreaRow, 0};
  }
  // The one text the last paint wrote; "" when none.
  std::string WrittenText() const {
    // None or one text is accepted. A second one fails the test here but does not stop it, and the
    // last text is then returned.
    EXPECT_LE(Host.Texts.size(), 1u);
    return Host.Texts.empty() ? std::string() : rtl::StringToUtf8(Host.Texts.back().Text);
  }

  // 60 pixels wide and 20 high. The expected areas are counted back from the right edge at 60.
  static constexpr gfx::TRect kRect{0, 40, 60, 60};
  TFakeIndicatorHostVd Host;
  // Declared after Host, so the part is built on a finished host and is gone before the host is
  // destroyed.
  rtl::Owned<TDBGridIndicatorVd> Indicator{rtl::Create<TDBGridIndicatorVd>(&Host)};
};

TEST_F(IndicatorPartTest, TheCurrentRowsMarkFollowsTheDatasetState) {
  // The "selected" case also has Searching set and still expects mark 1, so selection outranks the
  // search. The same search without selection gives 4.
  struct TCase {
    const char* Name;
    db::TDataSetState State;
    bool Selected;
    bool Searching;
    rtl::Integer Mark;
  } cases[] = {
      {"browse", db::dsBrowse, false, false, 0},   {"selected", db::dsBrowse, true, true, 1},
      {"searching", db::dsBrowse, false, true, 4}, {"edit", db::dsEdit, false, false, 2},
      {"insert", db::dsInsert, false, false, 3},
  };
  Host.Row.Current = true;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Without this the second case would already find two marks.
    Host.Marks.clear();
    Host.Data = {true, c.State, c.Searching};
    Host.Row.Selected = c.Selected;
    Indicator->DrawCell(CellOf(vctDataVd, 2));
    ASSERT_EQ(Host.Marks.size(), 1u);
    EXPECT_EQ(Host.Marks[0].Index, c.Mark);
    // 11 pixels at the right edge, 49 to 60, over the cell's full height.
    EXPECT_EQ(Host.Marks[0].Rect, (gfx::TRect{kRect.Right - 11, kRect.Top, kRect.Right, kRect.Bottom}));
    // The paint of the current row is what stores its grid row. It is 3, not the area row 2 that
    // was passed.
    EXPECT_EQ(Indicator->SelRow(), 3);
  }
  Host.Marks.clear();
  Host.Row.Current = false;
  Indicator->DrawCell(CellOf(vctDataVd, 2));
  EXPECT_TRUE(Host.Marks.empty());
}

TEST_F(IndicatorPartTest, RecordNumbersFollowTheStep) {
  // With step 4, record 8 is a multiple and shows its number, 6 leaves 2, half the step, and shows
  // the dash, and 5 leaves 1 and shows the dot. Record 1, the last record 20 and the current row
  // show their number whatever the step. Step 3 has no half: 4 leaves 1, which is also 3 / 2 in
  // whole numbers, yet the dot is expected. Steps of 0 and below number every row and must not be
  // divided by.
  struct TCase {
    rtl::Integer RecNo;
    rtl::Integer Step;
    bool Current;
    const char* Text;
  } cases[] = {
      {7, 1, false, "7"},  {8, 4, false, "8"},       {6, 4, false, "-"},       {5, 4, false, "\u00B7"},
      {1, 4, false, "1"},  {5, 4, true, "5"},        {20, 3, false, "20"},     {3, 3, false, "3"},
      {4, 3, false, "\u00B7"}, {5, 0, false, "5"}, {5, -2, false, "5"},
  };
  Host.Look.ShowRecNo = true;
  for (const TCase& c : cases) {
    SCOPED_TRACE(std::to_string(c.RecNo) + " step " + std::to_string(c.Step));
    Host.Texts.clear();
    Host.Look.RecNoShowStep = c.Step;
    Host.Row.RecNo = c.RecNo;
    Host.Row.Current = c.Current;
    Indicator->DrawCell(CellOf(vctDataVd, 2));
    EXPECT_EQ(WrittenText(), c.Text);
  }
}

TEST_F(IndicatorPartTest, RecordNumbersStandLeftOfTheCheckBoxAndTheMarkInASmallerFont) {
  Host.Look.ShowRecNo = true;
  Host.Look.ShowCheckBoxes = true;
  Host.Look.CheckBoxWidth = 14;
  Host.Row.RecNo = 1;
  // Differs from the size expected for the number, so the check on the canvas font below can tell
  // a restored font from one left changed.
  Host.Canvas()->Font()->SetSize(12);
  Indicator->DrawCell(CellOf(vctDataVd, 0));
  // The text's area ends at 60 - 9 - 14 = 37: the mark's area and then the check box are taken off
  // the right edge.
  ASSERT_EQ(Host.Texts.size(), 1u);
  // Beside record numbers the mark's area is two pixels narrower.
  EXPECT_EQ(Host.Texts[0].Rect, (gfx::TRect{kRect.Left, kRect.Top, kRect.Right - 9 - 14, kRect.Bottom}));
  // One point below the grid font.
  EXPECT_EQ(Host.Texts[0].FontSize, 9);
  EXPECT_EQ(Host.Canvas()->Font()->Size(), 12) << "the canvas font comes back";
  EXPECT_EQ(Indicator->ArrowAreaWidth(), 9);
  // With the mark off its area goes altogether, although record numbers are still on.
  Host.Look.ShowMark = false;
  EXPECT_EQ(Indicator->ArrowAreaWidth(), 0);
}

TEST_F(IndicatorPartTest, NoNumberShowsOnTheRowBeingInserted) {
  Host.Look.ShowRecNo = true;
  // The row does carry a record number, 4. It is the insert state set next that keeps it from
  // being written.
  Host.Row = {true, false, false, ui::cbUnchecked, 4, false};
  Host.Data.State = db::dsInsert;
  Indicator->DrawCell(CellOf(vctDataVd, 0));
  EXPECT_EQ(WrittenText(), "");
}

TEST_F(IndicatorPartTest, TheFirstFooterRowCountsTheRecords) {
  struct TCase {
    const char* Name;
    rtl::Integer FooterRow;
    db::TDataSetState State;
    rtl::Integer Records;
    const char* Text;
  } cases[] = {
      {"first footer row", 0, db::dsBrowse, 20, "20"},
      {"second footer row", 1, db::dsBrowse, 20, ""},
      {"inserting", 0, db::dsInsert, 20, ""},
      {"no records", 0, db::dsBrowse, 0, ""},
  };
  Host.Look.ShowRecNo = true;
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Host.Texts.clear();
    // State alone is replaced, so the dataset counts as open in all four cases. The closed one
    // follows after the loop.
    Host.Data.State = c.State;
    Host.Records = c.Records;
    Indicator->DrawCell(CellOf(vctFooterVd, c.FooterRow));
    EXPECT_EQ(WrittenText(), c.Text);
  }
  Host.Texts.clear();
  // The last case left the count at 0, which writes nothing by itself. With 20 back, the closed
  // dataset is the one reason left for an empty cell.
  Host.Records = 20;
  Host.Data = {false, db::dsInactive, false};
  Indicator->DrawCell(CellOf(vctFooterVd, 0));
  EXPECT_TRUE(Host.Texts.empty()) << "a closed dataset counts nothing";
}

TEST_F(IndicatorPartTest, WithoutAStyleTheCellIsFilledInItsColour) {
  Host.Look.Color = gfx::clYellow;
  // The 3D edge takes one pixel on each side, so the fill is expected at 1, 41, 59, 59 inside the
  // cell 0, 40, 60, 60.
  Host.Is3D = true;
  Indicator->DrawCell(CellOf(vctDataVd, 0));
  const std::vector<gfx::TDrawRecord> fills = Host.Fills();
  ASSERT_FALSE(fills.empty());
  EXPECT_EQ(fills.front().Rect, (gfx::TRect{kRect.Left + 1, kRect.Top + 1, kRect.Right - 1, kRect.Bottom - 1}));
  EXPECT_EQ(fills.front().Color, static_cast<gfx::COLORREF>(gfx::ColorToRGB(gfx::clYellow)));
  EXPECT_TRUE(Host.Backgrounds.empty());
}

TEST_F(IndicatorPartTest, ASelectedRowAsksTheStyleForASelectedBackground) {
  Host.IsStyled = true;
  Host.Themed = true;
  // The part passes this colour on as the background's fill colour. The rectangle it passes is the
  // whole cell.
  Host.HighlightColor = gfx::clNavy;
  Host.Row.Selected = true;
  Indicator->DrawCell(CellOf(vctDataVd, 0));
  ASSERT_EQ(Host.Backgrounds.size(), 1u);
  EXPECT_EQ(Host.Backgrounds[0].FillRect, kRect);
  EXPECT_TRUE(Host.Backgrounds[0].Fixed.Selected);
  EXPECT_EQ(Host.Backgrounds[0].Fixed.FillColor, gfx::clNavy);
  EXPECT_EQ(Host.Backgrounds[0].Fixed.FillStyle, cfstThemedVd);
}

TEST_F(IndicatorPartTest, TheTitlesDropDownSignMovesWhenPressedAndLightensWhenSelected) {
  Host.TitleLook.ShowDropDownSign = true;
  Indicator->DrawCell(CellOf(vctTitleVd, 0));
  // Pressed and Selected are set together for the second paint: the first answers for the shift,
  // the second for the Hot flag.
  Host.TitleLook.Pressed = true;
  Host.TitleLook.Selected = true;
  Indicator->DrawCell(CellOf(vctTitleVd, 0));
  ASSERT_EQ(Host.Signs.size(), 2u);
  // 12 pixels at the right edge, 48 to 60. Pressed, the sign moves by two both ways without
  // shrinking, so its right edge at 62 lies outside the cell.
  const gfx::TRect sign{kRect.Right - 12, kRect.Top, kRect.Right, kRect.Bottom};
  EXPECT_EQ(Host.Signs[0].Rect, sign);
  EXPECT_FALSE(Host.Signs[0].Hot);
  EXPECT_EQ(Host.Signs[1].Rect, (gfx::TRect{sign.Left + 2, sign.Top + 2, sign.Right + 2, sign.Bottom + 2}));
  EXPECT_TRUE(Host.Signs[1].Hot);
  EXPECT_TRUE(Host.Marks.empty());
}

}  // namespace
}  // namespace vd_test
