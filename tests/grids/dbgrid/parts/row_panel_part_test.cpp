// The row panel for a host with no grid behind it: the sub-cell under a point with and without
// lines and mirrored, the master cells' sub-cells with their states, pens and lines, a group
// row's band in place of the sub-cells, scrolling a sub-cell into view, the current sub-cell,
// and the cell editor's place and rectangle.

#include "grids/dbgrid/parts/row_panel_part.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/grids/dbgrid/parts/fake_part_host.h"

namespace vd_test {
namespace {

using namespace vd;

// Two columns on line 0, a hidden one after them and a wider one on line 1; lines one pixel.
// Each placement is Left, Top, Width, Height, DataCellLeft, DataCellWidth.
class TFakeRowPanelHostVd : public TFakePartHostVd<TDBGridRowPanelHostVd> {
 public:
  TDBGridRowPanelLookVd RowPanelLook() override { return Look; }
  TDBGridRowPanelCursorVd RowPanelCursor() override { return Cursor; }
  // Same height as the sub-cells below: a master cell of 19 is one panel line, and one of 39 is
  // two lines with a one-pixel line between them.
  rtl::Integer InRowPanelLineHeight() override { return 19; }
  rtl::Integer PanelColumnCount() override { return static_cast<rtl::Integer>(Columns.size()); }
  TDBGridRowPanelColumnVd PanelColumn(rtl::Integer Index) override { return Columns[static_cast<size_t>(Index)]; }
  void DrawSubCell(const TDBGridPartCellVd& Cell) override {
    // The pen colour is copied at the moment of the call, because the canvas pen is shared and can
    // be recoloured before the test looks at it.
    SubCells.push_back({Cell, static_cast<gfx::TColor>(Canvas()->Pen()->Color())});
  }
  TDBGridRowPanelGroupBandVd DrawGroupBand(const TDBGridPartCellVd&, rtl::Integer FirstVisible) override {
    BandColumns.push_back(FirstVisible);
    return Band;
  }
  TDBGridRowPanelScrollVd PanelScroll() override { return Scroll; }
  // The position is recorded but not fed back into Scroll, so a repeated scroll request would be
  // recorded again.
  void SetLeftPos(rtl::Int64 Value) override { LeftPositions.push_back(Value); }
  void CurrentSubCellChanged() override { ++SubCellChanges; }
  void InvalidateMasterCell(rtl::Integer ARow) override { Invalidated.push_back(ARow); }
  TDBGridRowPanelEditorFrameVd EditorFrame(rtl::Integer) override { return Frame; }

  // Title lines are blue and data lines red, so the recorded pen tells which colour the panel
  // chose. Tests change the line widths, the mirroring and the extra first width from here.
  TDBGridRowPanelLookVd Look{gfx::clBtnFace, gfx::clWhite, gfx::clBlue, gfx::clRed, true, true, 1, 1, false, 0};
  // Row 3 is the current record and column 1 its selected sub-cell; the hot-track cell of -1, -1
  // matches no cell until a test sets one.
  TDBGridRowPanelCursorVd Cursor{3, 1, true, false, {-1, -1}, 1};
  // The hidden column keeps its index, so the column on the second line is 3, not 2. With
  // one-pixel lines the first line spans 50 + 1 + 40 = 91 and the two lines span 19 + 1 + 19 = 39,
  // the master cell size set in SetUp.
  std::vector<TDBGridRowPanelColumnVd> Columns{
      {{0, 0, 50, 19, 0, 50}, true},
      {{51, 0, 40, 19, 51, 40}, true},
      {{92, 0, 0, 19, 92, 0}, false},
      {{0, 20, 60, 19, 0, 60}, true},
  };
  TDBGridRowPanelGroupBandVd Band = rpgbNoneVd;
  TDBGridRowPanelScrollVd Scroll;
  TDBGridRowPanelEditorFrameVd Frame;
  struct TSubCell {
    TDBGridPartCellVd Cell;
    gfx::TColor Pen;
  };
  std::vector<TSubCell> SubCells;
  std::vector<rtl::Integer> BandColumns;
  std::vector<rtl::Int64> LeftPositions;
  int SubCellChanges = 0;
  std::vector<rtl::Integer> Invalidated;
};

class RowPanelPartTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Panel->SetMasterCellWidth(91);
    Panel->SetMasterCellHeight(39);
  }
  // The master cell of grid row ARow in the area of kind VertType, at (10, 10).
  static TDBGridPartCellVd MasterCell(TVertCellAreaTypeVd VertType, rtl::Integer ARow, TGridDrawState State = {}) {
    return TDBGridPartCellVd{1, ARow, {hctDataVd, VertType}, State, kMaster, ARow - 1, 0};
  }
  // AreaCol of a recorded sub-cell is its panel column index, so a skipped hidden column shows up
  // as a gap, as in 0, 1, 3.
  std::vector<rtl::Integer> DrawnColumns() const {
    std::vector<rtl::Integer> result;
    for (const auto& s : Host.SubCells) result.push_back(s.Cell.AreaCol);
    return result;
  }

  // Left, top, right, bottom: 91 by 39 pixels placed at (10, 10), so a sub-cell's drawn position
  // is its placement plus 10 both ways.
  static constexpr gfx::TRect kMaster{10, 10, 101, 49};
  // Declared before Panel, which is built with its address, so the host also outlives the panel on
  // destruction.
  TFakeRowPanelHostVd Host;
  rtl::Owned<TDBGridRowPanelPartVd> Panel{rtl::Create<TDBGridRowPanelPartVd>(&Host)};
};

// With lines a sub-cell also owns the pixel to its right and below: column 0 covers x 0 to 50
// instead of 0 to 49. Mirrored, x is reflected across the 91-pixel master cell, so x 0 falls in
// column 1 and x 90 in column 0.
TEST_F(RowPanelPartTest, TheSubCellUnderAPoint) {
  struct TCase {
    const char* Name;
    gfx::TPoint Pos;
    bool Title;
    bool Lines;
    bool RightToLeft;
    rtl::Integer Column;
  } cases[] = {
      {"first sub-cell", {0, 0}, true, true, false, 0},
      {"the line right of it", {50, 0}, true, true, false, 0},
      {"the line right of it without lines", {50, 0}, true, false, false, -1},
      {"the line below it", {10, 19}, true, true, false, 0},
      {"the line below it without lines", {10, 19}, true, false, false, -1},
      {"second sub-cell", {51, 5}, false, true, false, 1},
      {"a hidden column's place", {92, 5}, true, true, false, -1},
      {"second line", {10, 20}, false, true, false, 3},
      {"past the second line's end", {70, 25}, true, true, false, -1},
      {"mirrored left edge", {0, 0}, true, true, true, 1},
      {"mirrored right edge", {90, 0}, true, true, true, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    // Both widths and the mirroring are set on each pass, since the cases share one host and would
    // otherwise inherit the previous case's look.
    Host.Look.RowLineWidth = Host.Look.ColLineWidth = c.Lines ? 1 : 0;
    Host.Look.RightToLeft = c.RightToLeft;
    EXPECT_EQ(Panel->ColumnAt(c.Pos, c.Title), c.Column);
  }
}

TEST_F(RowPanelPartTest, TheCellRectIsTheColumnsOnAHitAndTheLastTriedOnAMiss) {
  gfx::TRect rect;
  EXPECT_EQ(Panel->CellRectAt({55, 5}, rect, true), 1);
  // The lines are included: the right edge is 51 + 40 + 1 = 92 and the bottom 0 + 19 + 1 = 20.
  EXPECT_EQ(rect, (gfx::TRect{51, 0, 92, 20}));
  EXPECT_EQ(Panel->CellRectAt({50, 5}, rect, false), -1) << "the line belongs to no sub-cell without lines";
  // A miss still overwrites the rectangle, here with column 3's, so a caller must test the
  // returned index before using it.
  EXPECT_EQ(rect, (gfx::TRect{0, 20, 60, 39}));
  // Never mirrored.
  Host.Look.RightToLeft = true;
  // ColumnAt would reflect x 5 into column 1 here; CellRectAt takes the point as given and finds
  // column 0.
  EXPECT_EQ(Panel->CellRectAt({5, 5}, rect, true), 0);
}

TEST_F(RowPanelPartTest, SubCellsTakeTheirPlacesStatesAndPens) {
  // Grid column 4 is panel column 3 counted from the first data column, 1. The state passed in
  // also carries gdHotTrack, yet only the sub-cell matching this cell should show it.
  Host.Cursor.HotTrackCell = {1 + 3, 3};
  const TGridDrawState passed{gdSelected, gdFocused, gdCurrent, gdHotTrack};
  Panel->DrawDataMasterCell(MasterCell(vctDataVd, 3, passed));
  ASSERT_EQ(DrawnColumns(), (std::vector<rtl::Integer>{0, 1, 3})) << "the hidden column is not drawn";
  EXPECT_EQ(Host.SubCells[0].Cell.Rect, (gfx::TRect{10, 10, 60, 29}));
  // The drawn rectangle leaves the lines out: 10 + 51 = 61 to 61 + 40 = 101.
  EXPECT_EQ(Host.SubCells[1].Cell.Rect, (gfx::TRect{61, 10, 101, 29}));
  EXPECT_EQ(Host.SubCells[2].Cell.Rect, (gfx::TRect{10, 30, 70, 49}));
  EXPECT_EQ(Host.SubCells[0].Cell.State, TGridDrawState{}) << "the master cell's selection is the sub-cells' own";
  EXPECT_EQ(Host.SubCells[1].Cell.State, (TGridDrawState{gdSelected, gdFocused, gdCurrent}))
      << "the selected column of the current row";
  EXPECT_EQ(Host.SubCells[2].Cell.State, TGridDrawState{gdHotTrack});
  // Column 1 ends at 101 and column 3 at 49, which are the master cell's own edges, so no line is
  // expected there.
  for (const auto& s : Host.SubCells) EXPECT_EQ(s.Pen, gfx::clRed) << "the current record's lines are not softened";
  // Inside the master cell only: below the first line's two, right of the first and last.
  EXPECT_EQ(Host.Log.OfKind(gfx::dkLine).size(), 4u);

  // Titles lose the master cell's selection and keep its current mark; footers keep it all.
  Host.SubCells.clear();
  Panel->DrawTitleMasterCell(MasterCell(vctTitleVd, 0, passed));
  ASSERT_EQ(Host.SubCells.size(), 3u);
  EXPECT_EQ(Host.SubCells[0].Cell.State, TGridDrawState{gdCurrent});
  EXPECT_EQ(Host.SubCells[0].Pen, gfx::clBlue);
  EXPECT_EQ(Host.SubCells[0].Cell.Rect, (gfx::TRect{10, 10, 60, 29}));
  Host.SubCells.clear();
  Panel->DrawFooterMasterCell(MasterCell(vctFooterVd, 12, passed));
  ASSERT_EQ(Host.SubCells.size(), 3u);
  EXPECT_EQ(Host.SubCells[1].Cell.State, passed);
  EXPECT_EQ(Host.SubCells[1].Pen, gfx::clRed);
}

TEST_F(RowPanelPartTest, OtherRecordsSoftenTheirLinesOnlyInPanelsOfSeveralLines) {
  // Row 5 is not the current row 3 and the cell is 39 high, so the lines are softened. The exact
  // shade is left open; it just has to differ from the data line colour.
  Panel->DrawDataMasterCell(MasterCell(vctDataVd, 5));
  EXPECT_NE(Host.SubCells.front().Pen, gfx::clRed);
  Host.SubCells.clear();
  // Equal to InRowPanelLineHeight, which makes this a panel of one line.
  Panel->SetMasterCellHeight(19);
  Panel->DrawDataMasterCell(MasterCell(vctDataVd, 5));
  EXPECT_EQ(Host.SubCells.front().Pen, gfx::clRed);
}

TEST_F(RowPanelPartTest, AGroupRowIsOneBandAndARecordInAGroupStartsAfterItsLevels) {
  Host.Columns[0].Visible = false;
  Host.Band = rpgbGroupRowVd;
  Panel->DrawDataMasterCell(MasterCell(vctDataVd, 3));
  EXPECT_EQ(Host.BandColumns, (std::vector<rtl::Integer>{1})) << "the band starts at the first visible column";
  EXPECT_TRUE(Host.SubCells.empty());
  EXPECT_TRUE(Host.Fills().empty());

  Host.Band = rpgbRecordVd;
  Host.Look.ExtraFirstColumnWidth = 16;
  // The group row drew no sub-cells, so the list needs no clearing before this second draw.
  Panel->DrawDataMasterCell(MasterCell(vctDataVd, 3));
  ASSERT_EQ(Host.Fills().size(), 1u);
  // The fill starts 16 pixels in, at 10 + 16 = 26, and runs to the master cell's right edge.
  EXPECT_EQ(Host.Fills()[0].Rect, (gfx::TRect{26, 10, 101, 49}));
  EXPECT_EQ(DrawnColumns(), (std::vector<rtl::Integer>{1, 3}));
}

TEST_F(RowPanelPartTest, ScrollingBringsTheDataSubCellIntoView) {
  struct TCase {
    const char* Name;
    rtl::Integer Index;
    rtl::Int64 Start;
    rtl::Integer ClientWidth;
    bool RightToLeft;
    // Expected SetLeftPos calls: an empty list means no call at all. The too-wide column, 60
    // pixels in a view of 55, still gets a call with 0 although the view already starts there.
    std::vector<rtl::Int64> Positions;
  } cases[] = {
      {"beyond the right edge ends at it", 1, 0, 60, false, {42}},
      {"left of the view starts it", 1, 100, 60, false, {51}},
      {"in view stays", 0, 0, 60, false, {}},
      {"wider than the view shows its start", 3, 0, 55, false, {0}},
      {"mirrored", 1, 0, 60, true, {99}},
      {"no such column", 7, 0, 60, false, {}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Host.LeftPositions.clear();
    Host.Scroll = {true, 50, 200, c.Start, c.ClientWidth};
    Host.Look.RightToLeft = c.RightToLeft;
    Panel->ScrollToColumn(c.Index);
    EXPECT_EQ(Host.LeftPositions, c.Positions);
  }
  Host.LeftPositions.clear();
  // The rest of the scroll state is that of the first case, which moved to 42, so the missing
  // window alone must stop the scroll.
  Host.Scroll.HandleAllocated = false;
  Panel->ScrollToColumn(1);
  EXPECT_TRUE(Host.LeftPositions.empty()) << "nothing scrolls without a window";
}

TEST_F(RowPanelPartTest, OnlyAnotherSubCellBecomesCurrent) {
  Host.Scroll = {true, 50, 200, 0, 60};
  Panel->SetCurrentColumn(1);
  Panel->SetCurrentColumn(1);
  EXPECT_EQ(Panel->CurrentColumn(), 1);
  EXPECT_EQ(Host.SubCellChanges, 1);
  // The host's view start stays 0, so a second scroll would add another 42; a single entry shows
  // that repeating the column does nothing.
  EXPECT_EQ(Host.LeftPositions, (std::vector<rtl::Int64>{42}));
}

// Column 1's data sub-cell spans 10 + 51 = 61 to 101, and margins 2 and 3 leave 63 to 98. The
// detail sign takes 18 more on the left, but is ignored when margins of 12 leave just 16.
// Mirroring reflects across 200: 200 - 98 = 102 and 200 - 63 = 137. Margins of 30 would cross
// over, so the left edge stops at the right one, 71, giving an empty width.
TEST_F(RowPanelPartTest, TheEditorSitsOnTheDataSubCellLessItsButtons) {
  struct TCase {
    const char* Name;
    rtl::Integer LeftMargin, RightMargin;
    bool DetailSign, RightToLeft, BelowTopRow;
    gfx::TRect Rect;
  } cases[] = {
      {"plain", 2, 3, false, false, false, {63, 40, 98, 59}},
      {"beside the detail sign", 2, 3, true, false, false, {81, 40, 98, 59}},
      {"no room for the detail sign", 12, 12, true, false, false, {73, 40, 89, 59}},
      {"mirrored", 2, 3, false, true, false, {102, 40, 137, 59}},
      {"below the top row stays out of the fixed rows", 2, 3, false, false, true, {63, 45, 98, 59}},
      {"buttons wider than the sub-cell", 30, 30, false, false, false, {71, 40, 71, 59}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Host.Look.RightToLeft = c.RightToLeft;
    Host.Frame = {c.LeftMargin, c.RightMargin, c.DetailSign, {10, 40}, 200, c.BelowTopRow, 45};
    EXPECT_EQ(Panel->EditorRect(1), c.Rect);
  }
}

TEST_F(RowPanelPartTest, AHiddenEditorRepaintsItsMasterCellAndForgetsItsPlace) {
  EXPECT_FALSE(Panel->EditorPlaced());
  Panel->SetEditorPlace(1, 4);
  EXPECT_TRUE(Panel->EditorPlaced());
  Panel->EditorHidden();
  // The second call finds no place stored, so row 4 is repainted once, not twice.
  Panel->EditorHidden();
  EXPECT_EQ(Host.Invalidated, (std::vector<rtl::Integer>{4}));
  EXPECT_FALSE(Panel->EditorPlaced());
  EXPECT_EQ(Panel->EditorColumn(), -1);
}

}  // namespace
}  // namespace vd_test
