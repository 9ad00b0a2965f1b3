// Column and row sizing by mouse: which edges are sizing spots (rows only in the indicator,
// frozen title edges, a row panel's title edges), the dotted XOR line, widths that follow the
// mouse, and a row panel's sizing with its snapping, shared edges and width fitting.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/recorder.h"
#include "platform/gfx/text_engine.h"
#include "tests/grids/dbgrid/columns/columns_fixture.h"
#include "tests/grids/dbgrid/option_switch.h"
#include "tests/grids/dbgrid/parts/row_panel_fixture.h"
#include "tests/platform/ui/std_fixture.h"

namespace vd_test {
namespace {

using namespace vd;

// Checks sizing at two levels: tests either ask the grid what a point would size, or carry a
// gesture through press, move and release and then read back widths and line counts. The grid
// class here makes the sizing calls and sizing fields public, so a test can start a sizing without
// a real press. The fixture below adds row panels built from column specs and one helper for a
// whole press and release. State, index, position and offset belong together: a hit test fills
// them, and the moves, the line and the release work from what was stored.
class TSizingGridVd : public TRowPanelGridVd {
  RTL_CLASS(TSizingGridVd, TRowPanelGridVd)
 public:
  explicit TSizingGridVd(rtl::TComponent* AOwner) : TRowPanelGridVd(AOwner) {}
  using TCustomDBGridVd::SetGridLineWidth;
  using TCustomDBGridVd::SetSizingIndex;
  using TCustomDBGridVd::SetSizingOfs;
  using TCustomDBGridVd::SetSizingPos;
  using TCustomDBGridVd::MouseDown;
  using TCustomDBGridVd::SizingIndex;
  using TCustomDBGridVd::SizingPos;
  using TCustomDBGridVd::MouseMove;
  using TCustomDBGridVd::MouseUp;
  // What the sizing test finds at (X, Y), starting from no sizing.
  struct TSizingHit {
    TGridStateVd State = gsNormalVd;
    // These defaults are what a miss must leave behind: the row panel test expects index -1 and
    // position 0 wherever the state stays normal.
    rtl::Integer Index = -1, Pos = 0, Ofs = 0;
  };
  TSizingHit SizingAt(int X, int Y) {
    TSizingHit hit;
    CalcSizingState(X, Y, hit.State, hit.Index, hit.Pos, hit.Ofs);
    return hit;
  }
  // What the press stores when it starts a sizing at (X, Y).
  void PressSizing(int X, int Y) {
    // Runs the hit test and stores its four results by hand, so no mouse press handler runs. At a
    // point that is no sizing spot it stores the normal state and index -1, so callers assert the
    // state afterwards.
    const TSizingHit hit = SizingAt(X, Y);
    SetGridState(hit.State);
    SetSizingIndex(hit.Index);
    SetSizingPos(hit.Pos);
    SetSizingOfs(hit.Ofs);
  }
};

class SizingTest : public TRowPanelTest<TSizingGridVd> {
 protected:
  // A row panel with the columns laid out as given; row sizing allowed.
  TSizingGridVd* MakePanel(const std::vector<TRowPanelCol>& Specs) { return TRowPanelTest::MakePanel(Specs, true); }

  // Joins the widths in column order with single spaces, so that one comparison such as "57 50 30
  // 40" also shows that the unsized columns kept their width.
  static std::string Widths(TCustomDBGridVd* Grid) {
    std::string out;
    for (rtl::Integer i = 0; i < Grid->Columns()->Count(); ++i)
      out += (i > 0 ? " " : "") + std::to_string(Grid->Columns()->Columns(i)->Width());
    return out;
  }
  // The client x of a panel column's right title edge.
  static int RightEdge(TSizingGridVd* Grid, rtl::Integer Index) {
    // Placements are relative to the row panel cell, so the cell's origin is added to get a client
    // coordinate. The value is a snapshot: after a width change it has to be read again.
    const TColumnVdInRowPanelPlacement& p = Grid->Columns()->Columns(Index)->RowPlacement();
    return Grid->RowPanelCellOrigin(0).X + p.Left + p.Width;
  }
  // A press on a panel column's right title edge and a release Dx further, with the keys.
  static void SizePanelColumn(TSizingGridVd* Grid, rtl::Integer Index, int Dx, ui::TShiftState PressShift,
                              ui::TShiftState ReleaseShift) {
    const int x = RightEdge(Grid, Index);
    // Five pixels under the column's own top keeps the press on this column's line, also when the
    // column is not on the first line of the panel.
    const int y = Grid->RowPanelCellOrigin(0).Y + Grid->Columns()->Columns(Index)->RowPlacement().Top + 5;
    Grid->MouseDown(ui::mbLeft, PressShift, x, y);
    // A failed assertion here leaves only this helper, not the calling test, which then goes on to
    // its own checks.
    ASSERT_EQ(Grid->GridState(), gsColSizingVd);
    // No mouse move is sent between press and release, so the new width comes from the release
    // point alone. The two shift states are separate because Shift matters at the press and Ctrl
    // at the release.
    Grid->RowPanelMouseUp(ui::mbLeft, ReleaseShift, x + Dx, y);
    EXPECT_EQ(Grid->GridState(), gsNormalVd);
  }
};

// Both cases use the same y, the bottom edge of row 1, so only the column under the mouse decides.
// The hit test and the plain yes-or-no query must agree in both.
TEST_F(SizingTest, ARowEdgeIsASizingSpotOnlyInTheIndicatorColumn) {
  TSizingGridVd* grid = MakeGrid(2);
  grid->SetRowSizingAllowed(true);
  const gfx::TRect indicator = grid->CellRect(0, 1);
  const gfx::TRect data = grid->CellRect(1, 1);
  struct Case {
    const char* Name;
    int X;
    TGridStateVd State;
  };
  const Case cases[] = {
      {"in the indicator", indicator.Left + 3, gsRowSizingVd},
      {"in a data column", data.Left + 10, gsNormalVd},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    const TSizingGridVd::TSizingHit hit = grid->SizingAt(c.X, indicator.Bottom);
    EXPECT_EQ(hit.State, c.State);
    EXPECT_EQ(grid->IsSizingSpotAt(c.X, indicator.Bottom), c.State != gsNormalVd);
    if (c.State == gsRowSizingVd) {
      EXPECT_EQ(hit.Index, 1);
      EXPECT_EQ(hit.Pos, indicator.Bottom);
    }
  }
}

TEST_F(SizingTest, TheFrozenTitleEdgeZoneFollowsTheLineWidth) {
  TSizingGridVd* grid = MakeGrid(3);
  grid->SetFrozenCols(1);
  ASSERT_EQ(grid->FixedColCount(), grid->IndicatorOffset() + 1);
  // Column indexes start at 0 and the indicator comes first, so the first data column has the
  // index IndicatorOffset. With one frozen column it is the last fixed one.
  const rtl::Integer frozen = grid->IndicatorOffset();
  // Read once, before the loop changes the line width: the reported position is held to this same
  // edge for width 1 and for width 7.
  const int edge = grid->CellRect(frozen, 0).Right;
  const int title = grid->CellRect(frozen, 0).Top + 3;
  const int data = grid->CellRect(frozen, 1).Top + 3;
  // Width 1: 3 pixels before the edge to 4 after; width 7: the edge to 7 after.
  struct Case {
    int LineWidth, Dx, Y;
    bool Spot;
  };
  const Case cases[] = {
      {1, -4, title, false}, {1, -3, title, true}, {1, 0, title, true}, {1, 4, title, true},  {1, 5, title, false},
      {7, -1, title, false}, {7, 0, title, true},  {7, 7, title, true}, {7, 8, title, false}, {1, 0, data, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("line " + std::to_string(c.LineWidth) + " dx " + std::to_string(c.Dx) + " y " + std::to_string(c.Y));
    grid->SetGridLineWidth(c.LineWidth);
    rtl::Integer ofs = 0, pos = 0, index = -1;
    TDBGridVdState state = dgsNormal;
    // The out values start as a miss, with index -1 and the normal state, and are set afresh for
    // each case so that no earlier hit can pass for a new one.
    grid->CalcTitleColSizingState(edge + c.Dx, c.Y, ofs, pos, index, state);
    EXPECT_EQ(state, c.Spot ? dgsColSizing : dgsNormal);
    if (c.Spot) {
      EXPECT_TRUE(grid->IsSizingSpotAt(edge + c.Dx, c.Y));
      EXPECT_EQ(index, frozen);
      EXPECT_EQ(pos, edge);
      // The offset leads from the mouse back to the edge: pressed 4 pixels after it, the offset is
      // -4, and mouse plus offset is the edge again. This keeps the edge from jumping to the
      // mouse.
      EXPECT_EQ(ofs, -c.Dx);
    }
  }
}

TEST_F(SizingTest, TheSizingLineIsADottedXorLineAndThePenComesBack) {
  TSizingGridVd* grid = MakeGrid(2);
  gfx::TPen* pen = grid->Canvas()->Pen();
  // A width other than the usual 1, so that the check after drawing shows the caller's width was
  // restored and not merely reset.
  pen->SetWidth(2);
  struct Case {
    TGridStateVd State;
    std::vector<gfx::TPoint> Points;
  };
  const Case cases[] = {
      {gsColSizingVd, {{50, 0}, {50, 180}}},
      {gsRowSizingVd, {{0, 50}, {250, 50}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.State);
    grid->SetGridState(c.State);
    grid->SetSizingPos(50);
    gfx::TDrawLog log;
    grid->Canvas()->Handle()->SetRecorder(&log);
    // The arguments are the extent of the line: a column sizing at 50 runs from (50, 0) to (50,
    // 180), a row sizing from (0, 50) to (250, 50).
    grid->DrawSizingLine(250, 180);
    // The log is local to this pass, so the recorder is detached before the log goes out of scope.
    grid->Canvas()->Handle()->SetRecorder(nullptr);
    const std::vector<gfx::TDrawRecord> lines = log.OfKind(gfx::dkLine);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0].Points, c.Points);
    // The recorded flags hold the pen style in the low bits and the drawing mode from bit 16 up.
    // Under XOR, drawing the same line a second time restores the pixels beneath it.
    EXPECT_EQ(lines[0].Flags, gfx::PS_DOT | gfx::R2_XORPEN << 16);
    EXPECT_EQ(pen->Style(), gfx::psSolid);
    EXPECT_EQ(pen->Mode(), gfx::pmCopy);
    EXPECT_EQ(pen->Width(), 2);
  }
  grid->SetGridState(gsNormalVd);
}

TEST_F(SizingTest, TracedSizingFollowsTheMouseAndUnderAutoFitStopsPastTheLimit) {
  for (const bool autoFit : {false, true}) {
    SCOPED_TRACE(autoFit ? "auto-fit" : "free");
    TSizingGridVd* grid = MakeGrid(3);
    SetOptionVd(grid, dghTraceColSizing, true);
    grid->SetAutoFitColWidths(autoFit);
    const rtl::Integer col = grid->IndicatorOffset() + 1;
    const gfx::TRect cell = grid->CellRect(col, 0);
    grid->PressSizing(cell.Right, cell.Top + 3);
    ASSERT_EQ(grid->GridState(), gsColSizingVd);
    ASSERT_EQ(grid->SizingIndex(), col);
    // The last position that still applies: the scrolling area's end less a pixel for each
    // column from the sized one to the last.
    const int limit = grid->HorzAxis()->ContraStart() - (grid->ColCount() - col) - 1;
    // Fitted columns share the client width again after every change: the sized one comes
    // close to the mouse, the others take the rest.
    const auto near = [&](int Pos) {
      const rtl::Integer width = grid->ColWidths(col);
      // With the cell's left at 100 and the mouse at 150, a free column must be exactly 50 wide,
      // while a fitted one may be 48 to 52.
      return autoFit ? std::abs(width - (Pos - cell.Left)) <= 2 : width == Pos - cell.Left;
    };
    grid->MouseMove(ui::TShiftState{ui::ssLeft}, cell.Right - 10, cell.Top + 3);
    EXPECT_TRUE(near(cell.Right - 10)) << "narrower at once, without a line: " << grid->ColWidths(col);
    EXPECT_EQ(grid->SizingPos(), cell.Right - 10);
    // A step to 20 pixels before the limit gives a width to compare with. If the move to the limit
    // itself were ignored, the width would stay at this value and the next check would fail.
    grid->MouseMove(ui::TShiftState{ui::ssLeft}, limit - 20, cell.Top + 3);
    const rtl::Integer before = grid->ColWidths(col);
    grid->MouseMove(ui::TShiftState{ui::ssLeft}, limit, cell.Top + 3);
    const rtl::Integer atLimit = grid->ColWidths(col);
    EXPECT_GT(atLimit, before) << "the limit itself still applies";
    EXPECT_TRUE(near(limit)) << atLimit;
    // One pixel past the limit tests the exact boundary, 30 pixels a mouse far beyond it. Without
    // auto-fit neither is a limit and the width keeps following.
    for (const int past : {limit + 1, limit + 30}) {
      grid->MouseMove(ui::TShiftState{ui::ssLeft}, past, cell.Top + 3);
      if (autoFit) {
        EXPECT_EQ(grid->ColWidths(col), atLimit) << "past the limit the width stays";
      } else {
        EXPECT_EQ(grid->ColWidths(col), past - cell.Left);
      }
    }
    if (!autoFit) {
      // The mouse is 20 pixels left of the cell, which would make the width -20, so the lower
      // bound of 1 has to take over.
      grid->MouseMove(ui::TShiftState{ui::ssLeft}, cell.Left - 20, cell.Top + 3);
      EXPECT_EQ(grid->ColWidths(col), 1) << "never below a pixel";
    }
    grid->MouseUp(ui::mbLeft, {}, cell.Left - 20, cell.Top + 3);
    EXPECT_EQ(grid->GridState(), gsNormalVd);
    rtl::Free(grid);
  }
}

TEST_F(SizingTest, TracedSizingDrawsNoLine) {
  TSizingGridVd* grid = MakeGrid(2);
  const gfx::TRect cell = grid->CellRect(grid->IndicatorOffset(), 0);
  for (const bool traced : {false, true}) {
    SCOPED_TRACE(traced);
    SetOptionVd(grid, dghTraceColSizing, traced);
    grid->PressSizing(cell.Right, cell.Top + 3);
    ASSERT_EQ(grid->GridState(), gsColSizingVd);
    gfx::TDrawLog log;
    grid->Canvas()->Handle()->SetRecorder(&log);
    grid->DrawSizingLineByPen();
    grid->Canvas()->Handle()->SetRecorder(nullptr);
    // The untraced pass must record a line. That shows the recorder sees it, so the empty log of
    // the traced pass means something.
    EXPECT_EQ(log.OfKind(gfx::dkLine).empty(), traced);
    grid->SetGridState(gsNormalVd);
  }
}

TEST_F(SizingTest, RowPanelSpotsReachThreePixelsPastAnEdge) {
  // The two right edges lie 30 pixels apart, so column 1's edge cannot account for a hit near
  // column 0's.
  TSizingGridVd* grid = MakePanel({{0, 1, 50}, {1, 1, 80}});
  const gfx::TPoint origin = grid->RowPanelCellOrigin(0);
  const int right = RightEdge(grid, 0);
  const int bottom = origin.Y + grid->Columns()->Columns(0)->RowPlacement().Height;
  struct Case {
    const char* Name;
    int X, Y;
    TGridStateVd State;
    rtl::Integer Index, Pos;
  };
  const Case cases[] = {
      {"3 right of a right edge", right + 3, origin.Y + 5, gsColSizingVd, 0, right},
      {"3 left of a right edge", right - 3, origin.Y + 5, gsColSizingVd, 0, right},
      {"4 right of a right edge", right + 4, origin.Y + 5, gsNormalVd, -1, 0},
      {"3 below a bottom edge", origin.X + 20, bottom + 3, gsRowSizingVd, 0, bottom},
      {"3 above a bottom edge", origin.X + 20, bottom - 3, gsRowSizingVd, 0, bottom},
      {"4 below a bottom edge", origin.X + 20, bottom + 4, gsNormalVd, -1, 0},
      {"4 above a bottom edge", origin.X + 20, bottom - 4, gsNormalVd, -1, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Hits on either side of an edge must report the edge itself, not the mouse: 3 pixels left and
    // 3 pixels right both give the same position.
    const TSizingGridVd::TSizingHit hit = grid->SizingAt(c.X, c.Y);
    EXPECT_EQ(hit.State, c.State);
    EXPECT_EQ(hit.Index, c.Index);
    EXPECT_EQ(hit.Pos, c.Pos);
  }
}

TEST_F(SizingTest, RowPanelWidthsSnapUnderFourPixelsExceptWithCtrl) {
  // Column 0 is pressed on its right edge and released 2 pixels further; column 1, on the
  // next line, ends Gap pixels past column 0's edge.
  struct Case {
    int Gap;
    ui::TShiftState Release;
    rtl::Integer Width;
  };
  const Case cases[] = {
      {3, {}, 53},           // 1 pixel from the new edge: snaps
      {5, {}, 55},           // 3 pixels: snaps
      {6, {}, 52},           // 4 pixels: does not
      {3, {ui::ssCtrl}, 52}  // Ctrl: never
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("gap " + std::to_string(c.Gap) + (c.Release.Contains(ui::ssCtrl) ? " ctrl" : ""));
    TSizingGridVd* grid = MakePanel({{0, 1, 50}, {1, 1, 50 + c.Gap}});
    // The release asks for a width of 52. With a gap of 5 the other edge is at 55, 3 pixels away,
    // and wins; with a gap of 6 it is at 56, 4 pixels away, and 52 stays. Ctrl is passed only at
    // the release.
    SizePanelColumn(grid, 0, 2, {}, c.Release);
    EXPECT_EQ(grid->Columns()->Columns(0)->Width(), c.Width);
    // The columns do not end on a common edge at the press, so column 1 must not be resized along
    // with column 0, even when column 0 snaps to it.
    EXPECT_EQ(grid->Columns()->Columns(1)->Width(), 50 + c.Gap);
    rtl::Free(grid);
  }
}

TEST_F(SizingTest, ShiftAtThePressLimitsTheChangeAndTheLineToTheSizedColumn) {
  for (const bool shift : {false, true}) {
    SCOPED_TRACE(shift ? "Shift" : "no Shift");
    // Columns 0 and 1 end on one edge, column 2 elsewhere; column 3 spans both lines.
    TSizingGridVd* grid = MakePanel({{0, 1, 50}, {1, 1, 50}, {2, 1, 30}, {0, 2, 40}});
    const ui::TShiftState press = shift ? ui::TShiftState{ui::ssShift} : ui::TShiftState{};
    const int x = RightEdge(grid, 0);
    const int y = grid->RowPanelCellOrigin(0).Y + 5;
    grid->MouseDown(ui::mbLeft, press, x, y);
    ASSERT_EQ(grid->GridState(), gsColSizingVd);
    rtl::Integer start = 0, stop = 0;
    // Asked between press and release, while the sizing is active. With Shift the line covers just
    // the one panel line of column 0; without it, the whole client height of the grid.
    grid->GetSizingLineBounds(start, stop);
    if (shift) {
      EXPECT_EQ(start, grid->RowPanelCellOrigin(0).Y);
      EXPECT_EQ(stop, start + kRowPanelLine);
    } else {
      EXPECT_EQ(start, grid->VertAxis()->GridClientStart());
      EXPECT_EQ(stop, grid->VertAxis()->GridClientStop());
    }
    // The release carries no keys, so the effect of Shift must have been kept from the press. The
    // new edge, at 57, is 7 pixels from column 1's old one and too far to snap back to it.
    grid->RowPanelMouseUp(ui::mbLeft, {}, x + 7, y);
    EXPECT_EQ(Widths(grid), shift ? "57 50 30 40" : "57 57 30 40");
    rtl::Free(grid);
  }
}

TEST_F(SizingTest, RowPanelRowSizingSetsTheLinesOfTheColumnsEndingThere) {
  for (const bool shift : {false, true}) {
    SCOPED_TRACE(shift ? "Shift" : "no Shift");
    // Column 2 ends on column 0's line, column 1 below it.
    TSizingGridVd* grid = MakePanel({{0, 1, 50}, {1, 1, 30}, {0, 1, 40}});
    TColumnVd* sized = grid->Columns()->Columns(0);
    TColumnVd* below = grid->Columns()->Columns(1);
    TColumnVd* beside = grid->Columns()->Columns(2);
    const gfx::TPoint origin = grid->RowPanelCellOrigin(0);
    const int bottom = origin.Y + kRowPanelLine;
    // Ten pixels into the cell is well inside column 0, which is 50 wide, so the press finds its
    // bottom edge and not its right one.
    grid->MouseDown(ui::mbLeft, shift ? ui::TShiftState{ui::ssShift} : ui::TShiftState{}, origin.X + 10, bottom);
    ASSERT_EQ(grid->GridState(), gsRowSizingVd);
    ASSERT_EQ(grid->SizingIndex(), 0);
    // One and a half lines down: two more lines.
    grid->RowPanelMouseUp(ui::mbLeft, {}, origin.X + 10, bottom + kRowPanelLine * 3 / 2 + 1);
    EXPECT_EQ(sized->InRowLineHeight(), 3);
    // Like the column widths, line heights change together for columns that share the sized edge,
    // unless Shift was held at the press.
    EXPECT_EQ(beside->InRowLineHeight(), shift ? 1 : 3);
    EXPECT_EQ(below->InRowLineHeight(), 1);
    EXPECT_EQ(grid->GridState(), gsNormalVd);
    rtl::Free(grid);
  }
}

TEST_F(SizingTest, FitRowPanelColumnWidthGrowsToTheNextColumnOnItsLines) {
  // Column 1 (line 1) ends at 30 while column 2, spanning both lines, starts at 101.
  TSizingGridVd* grid = MakePanel({{0, 1, 100}, {1, 1, 30}, {0, 2, 40}});
  ASSERT_EQ(grid->Columns()->Columns(2)->RowPlacement().Left, 101);
  // Column 2 starts at 101 and one pixel is left for the line between, so column 1 may end at 100
  // and grows from 30 to 100.
  grid->FitRowPanelColumnWidth(1);
  EXPECT_EQ(Widths(grid), "100 100 40") << "up to the line before column 2";
  // The width of column 1 has just changed, so the panel is laid out again before the next two
  // columns are fitted.
  grid->Columns()->RelayoutCellsInRowPanel();
  grid->FitRowPanelColumnWidth(0);
  grid->FitRowPanelColumnWidth(2);
  EXPECT_EQ(Widths(grid), "100 100 40") << "column 0 touches column 2 already; column 2 ends the master cell";
  rtl::Free(grid);
  // Alone on its line, a column grows to the master cell's end.
  TSizingGridVd* lone = MakePanel({{0, 1, 100}, {1, 1, 30}});
  lone->FitRowPanelColumnWidth(1);
  // The result is 99, one pixel less than column 0's 100, whereas the column fitted against a
  // neighbour above reached the full 100.
  EXPECT_EQ(Widths(lone), "100 99");
}

}  // namespace
}  // namespace vd_test
