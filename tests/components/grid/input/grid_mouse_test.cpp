// The mouse over the grid: hot tracking, the cell events, double clicks a descendant
// refuses, the cursor over the sizing spots, and ending whatever the mouse started.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "components/grid/grid.h"
#include "components/tools/windows/grid_drag_form.h"
#include "platform/gfx/bitmap.h"
#include "platform/ui/screen.h"
#include "platform/win/messages.h"
#include "tests/components/grid/grid_fixture.h"
#include "tests/components/grid/input/grid_mouse_fixture.h"

namespace {

using namespace vd;
using vd_test::GridMouseTest;
using vd_test::TMouseGridVd;

// Drives a grid with simulated mouse input and compares what it reports: the hot cell, cell
// events, grid state, invalidated rectangles and stored sizes. The helpers turn cells and events
// into short strings such as "2:2", so that a table can hold the expected result. Handlers set by
// RecordCellEvents append to Events, while the grid itself fills Calls, Presses and HotPainted;
// these lists grow, so a test that compares them case by case clears them first. The default
// layout has columns 50 wide and rows 20 high, with column 0 and row 0 fixed.
class GridMouseEventsTest : public GridMouseTest {
 protected:
  // Hot tracking of the data cells only.
  void TrackDataCells() {
    // Column 0 and row 0 are left out, so a move to x = 10 lands in a cell that is not tracked and
    // ends the hot cell.
    Grid->HotTrack = [](rtl::Integer ACol, rtl::Integer ARow) { return ACol >= 1 && ARow >= 1; };
  }
  std::string Spot() {
    // Reads the new spot, which follows the last move or scroll. With no hot cell both indexes are
    // -1 and the name comes out as "-1:-1".
    TGridHotTrackSpotVd* s = Grid->NewHotTrackSpot();
    return TMouseGridVd::Name({s->Col(), s->Row()});
  }
  std::vector<std::string> PaintedHot() {
    // Cleared first, so the answer holds just the cells drawn hot by the PaintTo below and none
    // from an earlier paint.
    Grid->HotPainted.clear();
    rtl::Owned<gfx::TBitmap> bmp(rtl::Create<gfx::TBitmap>(Grid->Width(), Grid->Height()));
    Grid->PaintTo(bmp->Canvas(), 0, 0);
    return Grid->HotPainted;
  }
  // Records both cell events as "down 2:2 at 25,10" and "click ...".
  void RecordCellEvents(bool Processed = false) {
    // Builds one handler per event name. What, Processed and this are captured by value because
    // the handlers run long after RecordCellEvents has returned; What points to a string literal,
    // which stays valid.
    const auto record = [this, Processed](const char* What) {
      return [this, What, Processed](TCustomGridVd*, TGridCoord Cell, ui::TMouseButton Button,
                                     ui::TShiftState Shift, int X, int Y, bool& Done) {
        // X and Y arrive relative to the cell: a press at 125,50 falls in column 2 (from 100) and
        // row 2 (from 40), so it is written as "down 2:2 at 25,10".
        Events.push_back(std::string(What) + (Button == ui::mbRight ? " right " : " ") + TMouseGridVd::Name(Cell) +
                         " at " + std::to_string(X) + "," + std::to_string(Y) +
                         (Shift.Contains(ui::ssDouble) ? " double" : ""));
        // Done answers the grid: true means the handler dealt with the event, and the grid then
        // leaves out its default operation for it.
        Done = Processed;
      };
    };
    Grid->SetOnCellMouseDown(record("down"));
    Grid->SetOnCellMouseClick(record("click"));
  }
};

TEST_F(GridMouseEventsTest, HotTrackingFollowsTheMouse) {
  TrackDataCells();
  // Column 2 spans 100 to 150 and row 2 spans 40 to 60, so 125,50 makes 2:2 hot and its rectangle
  // needs painting.
  std::vector<gfx::TRect> rects = InvalidatedBy([&] { MoveTo(125, 50); });
  EXPECT_TRUE(Has(rects, {100, 40, 150, 60}));
  EXPECT_EQ(Spot(), "2:2");
  EXPECT_EQ(PaintedHot(), std::vector<std::string>{"2:2"});

  // Going from one hot cell to the next has to invalidate both: the old one to lose its hot look,
  // the new one to gain it.
  rects = InvalidatedBy([&] { MoveTo(175, 50); });
  EXPECT_TRUE(Has(rects, {100, 40, 150, 60}));
  EXPECT_TRUE(Has(rects, {150, 40, 200, 60}));
  EXPECT_EQ(PaintedHot(), std::vector<std::string>{"3:2"});

  // A cell the descendant does not track ends the hot cell.
  rects = InvalidatedBy([&] { MoveTo(10, 50); });
  EXPECT_TRUE(Has(rects, {150, 40, 200, 60}));
  EXPECT_EQ(Spot(), "-1:-1");
  EXPECT_TRUE(PaintedHot().empty());

  // Makes 3:2 hot again, so that the leave message has a hot cell to end.
  MoveTo(175, 50);
  rects = InvalidatedBy([&] { Grid->Perform(win::CM_MOUSELEAVE, 0, reinterpret_cast<win::LPARAM>(Grid)); });
  EXPECT_TRUE(Has(rects, {150, 40, 200, 60}));
  EXPECT_EQ(Spot(), "-1:-1");
  EXPECT_TRUE(PaintedHot().empty());
}

TEST_F(GridMouseEventsTest, TheSpotCountsFromTheTrueStartOfAPartlyScrolledCell) {
  TrackDataCells();
  // The default cells end at 300 and 120 inside a client of 360 by 200, so there is nothing to
  // scroll until the counts are raised.
  Grid->SetColCount(21);
  Grid->SetRowCount(21);
  Grid->SetTopPos(25);  // row 2 shows from 20 to 35 of its 40..60
  Grid->SetLeftPos(60);  // column 2 shows from 50 to 90 of its 40..90
  ASSERT_EQ(Grid->LeftCol(), 2);
  ASSERT_EQ(Grid->TopRow(), 2);
  struct Case {
    int X, Y;
    std::string Cell;
    rtl::Integer InX, InY;
  };
  // Scrolled by 60, column 2 starts at 100 - 60 = 40, hidden up to 50 by the fixed column; x = 55
  // is therefore 15 into the cell, not 5. Row 2 starts at 40 - 25 = 15, so y = 25 is 10 into it.
  // Column 3 starts at 90 and row 3 at 35, which gives 30 and 10 for the second case.
  const Case cases[] = {{55, 25, "2:2", 15, 10}, {120, 45, "3:3", 30, 10}};
  for (const Case& c : cases) {
    MoveTo(c.X, c.Y);
    EXPECT_EQ(Spot(), c.Cell);
    EXPECT_EQ(Grid->NewHotTrackSpot()->InCellX(), c.InX);
    EXPECT_EQ(Grid->NewHotTrackSpot()->InCellY(), c.InY);
  }
}

TEST_F(GridMouseEventsTest, AScrollMovesTheHotCellUnlessPaintingIsLockedOrTheMouseCaptured) {
  TrackDataCells();
  Grid->SetColCount(21);
  MoveTo(125, 50);
  ASSERT_EQ(Spot(), "2:2");
  // The mouse stays at x = 125 while the cells move under it: 125 + 50 = 175 lies in column 3.
  Grid->SetLeftPos(50);
  EXPECT_EQ(Spot(), "3:2");
  // Position 100 would put column 4 under the mouse, but the hot cell is not looked up while
  // painting is locked, and unlocking does not catch up on it.
  Grid->LockPaint();
  Grid->SetLeftPos(100);
  Grid->UnlockPaint();
  EXPECT_EQ(Spot(), "3:2");
  // With the capture held, the scroll to 150 leaves the hot cell alone too. The next scroll after
  // the release brings it up to date: 125 + 200 = 325 is column 6.
  win::SetCapture(Grid->Handle());
  Grid->SetLeftPos(150);
  win::ReleaseCapture();
  EXPECT_EQ(Spot(), "3:2");
  Grid->SetLeftPos(200);
  EXPECT_EQ(Spot(), "6:2");
}

// Cells the grid remembers from the mouse (the hot cell and spots, a sizing or a move under
// way) must not outlive a change of the counts that takes them away: the next mouse move
// would reach a row or column that is gone.
TEST_F(GridMouseEventsTest, CountsThatShrinkUnderTheMouseForgetTheCellsThatWent) {
  Grid->HotTrack = [](rtl::Integer, rtl::Integer) { return true; };
  struct Case {
    const char* Name;
    int ContraRows;
    int X, Y;
    // True for the cases that also start a sizing or a move; the others have just the hot cell and
    // the spots to forget.
    bool Press;
    TGridStateVd State;
    // The lambdas reach Grid through the test object when they are called, so they act on the grid
    // that is current after Renew.
    std::function<void()> Change;
  };
  // Before the change the mouse is over the last cell: y = 110 is in row 5 (100 to 120) and x =
  // 275 in column 5 (250 to 300). A count of 3 leaves indexes 0 to 2. The presses at 119 and 299
  // lie one pixel before the last edges and so start a sizing.
  const Case cases[] = {
      {"rows cut", 0, 125, 110, false, gsNormalVd, [&] { Grid->SetRowCount(3); }},
      {"the last row deleted", 0, 125, 110, false, gsNormalVd, [&] { Grid->DeleteRow(5); }},
      {"columns cut", 0, 275, 50, false, gsNormalVd, [&] { Grid->SetColCount(3); }},
      {"the fixed row dropped", 0, 125, 110, false, gsNormalVd, [&] { Grid->SetFixedRowCount(0); }},
      {"a trailing row dropped", 1, 125, 190, false, gsNormalVd, [&] { Grid->SetContraRowCount(0); }},
      {"sizing the last row", 0, 10, 119, true, gsRowSizingVd, [&] { Grid->SetRowCount(3); }},
      {"sizing the last column", 0, 299, 10, true, gsColSizingVd, [&] { Grid->SetColCount(3); }},
      {"moving the last row", 0, 10, 110, true, gsRowMovingVd, [&] { Grid->SetRowCount(3); }},
      {"moving the last column", 0, 275, 10, true, gsColMovingVd, [&] { Grid->SetColCount(3); }},
  };
  // Outside the cells (below 0) is a place the grid knows; past the counts is not.
  const auto inside = [&](rtl::Integer Col, rtl::Integer Row) {
    return Col < Grid->FullColCount() && Row < Grid->FullRowCount();
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // A case takes rows or columns away for good, so the next one starts from Renew and sets its
    // tracking and trailing rows again.
    Renew();
    Grid->HotTrack = [](rtl::Integer, rtl::Integer) { return true; };
    Grid->SetContraRowCount(c.ContraRows);
    MoveTo(c.X, c.Y);
    // Without a hot cell before the change, the checks after it would pass and prove nothing.
    ASSERT_TRUE(Grid->HotTrackCell().X >= 0 && Grid->HotTrackCell().Y >= 0);
    if (c.Press) {
      Pause();
      Press(c.X, c.Y);
      ASSERT_EQ(Grid->GridState(), c.State);
    }
    c.Change();
    EXPECT_TRUE(inside(Grid->HotTrackCell().X, Grid->HotTrackCell().Y));
    // The old spot is checked as well, because leaving a hot cell uses it once more to repaint it.
    for (TGridHotTrackSpotVd* spot : {Grid->NewHotTrackSpot(), Grid->OldHotTrackSpot()})
      EXPECT_TRUE(inside(spot->Col(), spot->Row())) << TMouseGridVd::Name({spot->Col(), spot->Row()});
    // A sizing or move of a cell that went is over.
    EXPECT_EQ(Grid->GridState(), gsNormalVd);
    // A sizing or move still under way would be finished by this release. The lengths below must
    // keep their defaults, and no call starting with "column" or "row", the form in which moves
    // are logged, may turn up.
    MoveTo(20, 30);
    Release(20, 30);
    EXPECT_EQ(Spot(), "0:1");
    EXPECT_EQ(Grid->RowHeights(1), 20);
    EXPECT_EQ(Grid->ColWidths(1), 50);
    for (const std::string& call : Grid->Calls)
      EXPECT_TRUE(call.rfind("column", 0) != 0 && call.rfind("row", 0) != 0) << call;
  }
}

TEST_F(GridMouseEventsTest, AClickIsAPressAndReleaseOverOneCell) {
  RecordCellEvents();
  struct Case {
    const char* Name;
    win::TMouseKey Key;
    int FromX, FromY, ToX, ToY;
    std::vector<std::string> Events;
  };
  // The click comes with the release and needs the same cell as the press, though not the same
  // point: 126,52 still gives "click 2:2 at 26,12". At 355,195 the mouse is past the last column
  // (300) and row (120), so neither event comes.
  const Case cases[] = {
      {"one cell", win::mkLeft, 125, 50, 126, 52, {"down 2:2 at 25,10", "click 2:2 at 26,12"}},
      {"released over another cell", win::mkLeft, 125, 50, 175, 50, {"down 2:2 at 25,10"}},
      {"the right button", win::mkRight, 175, 70, 175, 70, {"down right 3:3 at 25,10", "click right 3:3 at 25,10"}},
      {"a fixed cell", win::mkLeft, 10, 10, 10, 10, {"down 0:0 at 10,10", "click 0:0 at 10,10"}},
      {"outside the cells", win::mkLeft, 355, 195, 355, 195, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Events.clear();
    // The first two cases press the same point with the same button; the pause keeps the second
    // from counting as a double click.
    Pause();
    H.MouseDown(At(Grid, c.FromX, c.FromY), c.Key);
    H.MouseUp(At(Grid, c.ToX, c.ToY), c.Key);
    EXPECT_EQ(Events, c.Events);
  }
}

// A descendant hears of every press once, after the grid and the cell events have had it;
// a release or a double click is no press.
TEST_F(GridMouseEventsTest, EachPressIsReportedOnceWhenHandled) {
  H.MouseDown(At(Grid, 125, 50), win::mkLeft);
  H.MouseUp(At(Grid, 125, 50), win::mkLeft);
  Pause();
  H.MouseDown(At(Grid, 355, 195), win::mkRight);
  H.MouseUp(At(Grid, 355, 195), win::mkRight);
  // The second half of an entry tells what had been logged before the report: the default
  // operation for 2:2, but just the press at 355,195, where there is no cell to act on.
  EXPECT_EQ(Grid->Presses, (std::vector<std::string>{"125,50 after default down 2:2", "355,195 after press"}));
}

TEST_F(GridMouseEventsTest, AHandledCellEventSkipsTheDefaultOperation) {
  for (const bool processed : {false, true}) {
    SCOPED_TRACE(processed ? "processed" : "not processed");
    RecordCellEvents(processed);
    Grid->Calls.clear();
    Pause();
    ClickAt(125, 50);
    std::vector<std::string> defaults;
    // Calls holds presses as well, so the entries of the default operations are picked out by
    // their prefix.
    for (const std::string& call : Grid->Calls)
      if (call.rfind("default", 0) == 0) defaults.push_back(call);
    const std::vector<std::string> expected{"default down 2:2", "default click 2:2"};
    EXPECT_EQ(defaults, processed ? std::vector<std::string>{} : expected);
  }
}

TEST_F(GridMouseEventsTest, ARefusedDoubleClickIsAPlainPress) {
  RecordCellEvents();
  // Without editing: a press on the current cell would show the editor, which takes the
  // second press of the pair.
  Grid->SetOptions(Grid->Options() - TGridOptionsVd{goEditingVd});
  const std::string down = "down 2:2 at 25,10";
  const std::string click = "click 2:2 at 25,10";
  struct Case {
    const char* Name;
    bool Allowed;
    std::vector<std::string> Calls;
    std::vector<std::string> Events;
  };
  // Allowed, the second press arrives as a double press: it gives a click event marked "double"
  // and no second "down", and its release still gives a plain click. Refused, the pair reads as
  // two complete clicks.
  const Case cases[] = {
      {"allowed", true, {"press", "double press", "double click"}, {down, click, click + " double", click}},
      {"refused", false, {"press", "press"}, {down, click, down, click}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Grid->DblClickAllowed = [&](const TGridCoord&) { return c.Allowed; };
    Grid->Calls.clear();
    Events.clear();
    Pause();
    H.DoubleClick(Grid->Handle(), gfx::TPoint{125, 50});
    std::vector<std::string> calls;
    for (const std::string& call : Grid->Calls)
      if (call.find("press") != std::string::npos || call == "double click") calls.push_back(call);
    EXPECT_EQ(calls, c.Calls);
    EXPECT_EQ(Events, c.Events);
    // Refusing one double click must not leave the control without this style, or later pairs
    // would no longer arrive as double clicks.
    EXPECT_TRUE(Grid->IsControlStyle(ui::csDoubleClicks));
  }
}

TEST_F(GridMouseEventsTest, TheCursorSplitsOverTheSizingSpots) {
  struct Case {
    const char* Name;
    int X, Y;
    ui::TCursor Cursor;
  };
  // 102 is 2 past the column edge at 100 and 41 is 1 past the row edge at 40, both within reach of
  // the edge.
  const Case cases[] = {
      {"a column edge", 102, 10, ui::crHSplit},
      {"a row edge", 10, 41, ui::crVSplit},
      {"a data cell", 125, 50, ui::crDefault},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    MoveTo(c.X, c.Y);
    EXPECT_EQ(H.Backend().Cursor(), ui::Screen()->Cursors(c.Cursor));
  }
}

TEST_F(GridMouseEventsTest, CancellingEndsEachState) {
  TGridMoveLineVd* line = GetGridMoveLine();
  struct Case {
    const char* Name;
    bool RangeSelect;
    int X, Y;
    TGridStateVd State;
  };
  // In the titles the distance to an edge decides: 150 and 60 are edges and start a sizing, while
  // 110 and 50 lie inside a cell and start a move.
  const Case cases[] = {
      {"selecting", true, 125, 50, gsSelectingVd},   {"sizing a column", false, 150, 10, gsColSizingVd},
      {"sizing a row", false, 10, 60, gsRowSizingVd}, {"moving a column", false, 110, 10, gsColMovingVd},
      {"moving a row", false, 10, 50, gsRowMovingVd},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Starts from the defaults in each case, so range selection does not carry over from the first
    // case to the ones that follow.
    TGridOptionsVd options = kGridDefaultOptions;
    if (c.RangeSelect) options.Include(goRangeSelectVd);
    Grid->SetOptions(options);
    Grid->Calls.clear();
    Pause();
    Press(c.X, c.Y);
    ASSERT_EQ(Grid->GridState(), c.State);
    // The grid's own cancel-mode message (sent when it takes the capture) ends nothing.
    Grid->Perform(win::CM_CANCELMODE, 0, reinterpret_cast<win::LPARAM>(Grid));
    ASSERT_EQ(Grid->GridState(), c.State);
    // A zero LPARAM names no sender, so the grid does not take the message for its own and gives
    // up what it was doing.
    const std::vector<gfx::TRect> rects = InvalidatedBy([&] { Grid->Perform(win::CM_CANCELMODE, 0, 0); });
    EXPECT_EQ(Grid->GridState(), gsNormalVd);
    EXPECT_FALSE(Grid->Timer()->Enabled());
    EXPECT_FALSE(line->Visible());
    EXPECT_TRUE(Has(rects, Grid->ClientRect()));
    // The sizing line is one pixel wide, just before the edge at 150, and runs the full height of
    // 200.
    if (c.State == gsColSizingVd) {
      EXPECT_TRUE(Has(rects, {149, 0, 150, 200})) << "the line is erased";
    }
    // The button is still down after the cancel. Its release must neither store a width nor finish
    // a move.
    Release(c.X, c.Y);
    EXPECT_EQ(Grid->ColWidths(2), 50);
    for (const std::string& call : Grid->Calls)
      EXPECT_TRUE(call.rfind("column", 0) != 0 && call.rfind("row", 0) != 0) << call;
  }
  // The window system's cancel mode does the same.
  Pause();
  Press(150, 10);
  Grid->Perform(win::WM_CANCELMODE, 0, 0);
  EXPECT_EQ(Grid->GridState(), gsNormalVd);
}

TEST_F(GridMouseEventsTest, ASizeThatFailsStillEndsTheSizing) {
  // Makes the grid raise "no room" when the release tries to store the new width.
  Grid->FailSizing = true;
  Press(150, 10);
  MoveTo(180, 10);
  H.ClearInvalidations();
  // Perform runs the grid's message handling directly, and ErrorText gives back the text of the
  // error that comes out of it.
  EXPECT_EQ(vd_test::ErrorText([&] { Grid->Perform(win::WM_LBUTTONUP, 0, win::PointToLParam({180, 10})); }),
            "no room");
  // The state and the repaint have to be dealt with even though storing failed; otherwise the grid
  // would go on sizing with no button down.
  EXPECT_EQ(Grid->GridState(), gsNormalVd);
  std::vector<gfx::TRect> rects;
  // The harness records invalidations by window, so those of the grid are picked out.
  for (const auto& i : H.Invalidations())
    if (i.Wnd == Grid->Handle()) rects.push_back(i.Rect);
  EXPECT_TRUE(Has(rects, Grid->ClientRect()));
}

}  // namespace
