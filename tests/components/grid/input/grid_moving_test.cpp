// Moving columns and rows with the mouse, the move line, and the grid timer that scrolls
// while the mouse is held outside: during a move and during a range selection.

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "components/grid/grid.h"
#include "components/tools/windows/grid_drag_form.h"
#include "tests/components/grid/input/grid_mouse_fixture.h"

namespace {

using namespace vd;
using vd_test::GridMouseTest;

class GridMovingTest : public GridMouseTest {
 protected:
  // Presses at From, moves to To, lets the grid timer follow once, releases there.
  void DragWithTick(gfx::TPoint From, gfx::TPoint To) {
    Pause();
    Press(From.X, From.Y);
    MoveTo(To.X, To.Y);
    H.Advance(60);
    Release(To.X, To.Y);
  }
  // The moves the grid made since the last call.
  std::vector<std::string> TakeCalls() {
    std::vector<std::string> moves;
    for (const std::string& call : std::exchange(Grid->Calls, {}))
      if (call.rfind("column", 0) == 0 || call.rfind("row", 0) == 0) moves.push_back(call);
    return moves;
  }
  gfx::TPoint Screen(int X, int Y) { return Grid->ClientToScreen(gfx::TPoint{X, Y}); }
};

TEST_F(GridMovingTest, AColumnLandsOnTheSideOfTheTargetItWasReleasedOn) {
  // Columns 1..5 at 50..300; a title press at X starts moving that column.
  struct Case {
    const char* Name;
    int From, To;
    std::vector<std::string> Calls;
  };
  const Case cases[] = {
      {"right half of a later column: after it", 110, 240, {"column 2 to 4"}},
      {"left half of a later column: before it", 110, 210, {"column 2 to 3"}},
      {"left half of an earlier column: before it", 210, 110, {"column 4 to 2"}},
      {"its own place", 110, 130, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Renew();
    DragWithTick({c.From, 10}, {c.To, 10});
    EXPECT_EQ(TakeCalls(), c.Calls);
    EXPECT_EQ(Grid->GridState(), gsNormalVd);
  }
}

TEST_F(GridMovingTest, ARowMoves) {
  DragWithTick({10, 50}, {10, 90});
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"row 2 to 4"}));
  DragWithTick({10, 90}, {10, 30});
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"row 4 to 1"}));
  EXPECT_EQ(Grid->GridState(), gsNormalVd);
}

TEST_F(GridMovingTest, AMoveScrollsWhileTheMouseIsOutsideTheCells) {
  Grid->SetRowCount(21);
  Grid->SetColCount(21);
  // Below the grid: a row down each tick, the target the last row fully in view (rows 2
  // to 9 above the horizontal bar).
  DragWithTick({10, 50}, {10, 250});
  EXPECT_EQ(Grid->TopRow(), 2);
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"row 2 to 9"}));
  // Left of the fixed column: a column back each tick, the target the first in view.
  Grid->SetLeftPos(100);
  DragWithTick({110, 10}, {-20, 10});
  EXPECT_EQ(Grid->LeftCol(), 2);
  EXPECT_EQ(TakeCalls(), (std::vector<std::string>{"column 4 to 2"}));
}

TEST_F(GridMovingTest, TheMoveLineShowsFollowsAndHides) {
  TGridMoveLineVd* line = GetGridMoveLine();
  for (const bool extend : {false, true}) {
    SCOPED_TRACE(extend ? "lines extended" : "plain");
    TGridOptionsVd options = Grid->Options();
    if (extend)
      options.Include(goExtendVertLinesVd);
    else
      options.Exclude(goExtendVertLinesVd);
    Grid->SetOptions(options);
    Pause();
    Press(110, 10);
    ASSERT_EQ(Grid->GridState(), gsColMovingVd);
    ASSERT_TRUE(line->Visible());
    EXPECT_TRUE(line->IsVert());
    // Before column 2 (left edge 100): the arrows meet at 99, the window reaches 3 left
    // and 4 above; the rows end at 120, the grid at 200.
    EXPECT_EQ(line->Left(), Screen(99, 0).X - 3);
    EXPECT_EQ(line->Top(), Screen(0, 0).Y - 4);
    EXPECT_EQ(line->Width(), 7);
    EXPECT_EQ(line->Height(), (extend ? 120 : 200) + 8);
    MoveTo(240, 10);
    H.Advance(60);
    EXPECT_EQ(line->Left(), Screen(249, 0).X - 3);
    Release(240, 10);
    EXPECT_FALSE(line->Visible());
    Grid->MoveColumn(4, 2);
  }

  Pause();
  Press(10, 50);
  ASSERT_EQ(Grid->GridState(), gsRowMovingVd);
  EXPECT_FALSE(line->IsVert());
  EXPECT_EQ(line->Left(), Screen(0, 0).X - 3);
  EXPECT_EQ(line->Top(), Screen(0, 40).Y - 4);
  EXPECT_EQ(line->Width(), 360 + 8);
  EXPECT_EQ(line->Height(), 7);
  Release(10, 50);
  EXPECT_FALSE(line->Visible());
}

TEST_F(GridMovingTest, APressOnAFixedCellOutsideTheMoveAreasChangesNothing) {
  std::vector<std::string> downs;
  Grid->SetOnCellMouseDown([&](TCustomGridVd*, TGridCoord Cell, ui::TMouseButton, ui::TShiftState, int, int,
                               bool&) { downs.push_back(vd_test::TMouseGridVd::Name(Cell)); });
  TGridOptionsVd noMoving = Grid->Options();
  noMoving.Exclude(goColMovingVd);
  struct Case {
    const char* Name;
    bool Moving;
    int X, Y;
    std::string Cell;
  };
  const Case cases[] = {
      {"the corner cell", true, 10, 10, "0:0"},
      {"a title without column moving", false, 125, 10, "2:0"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Grid->SetOptions(c.Moving ? kGridDefaultOptions : noMoving);
    downs.clear();
    Pause();
    Press(c.X, c.Y);
    EXPECT_EQ(Grid->GridState(), gsNormalVd);
    EXPECT_FALSE(GetGridMoveLine()->Visible());
    EXPECT_FALSE(Grid->Timer()->Enabled());
    EXPECT_EQ(Grid->CurCell(), (TGridCoord{1, 1}));
    EXPECT_EQ(downs, std::vector<std::string>{c.Cell});
    Release(c.X, c.Y);
  }
}

TEST_F(GridMovingTest, TheFurtherOutsideTheFasterAColumnMoveScrolls) {
  // Placed so that the fixed boundary lies more than 200 pixels from the screen's left
  // edge, with twenty scrolling columns to scroll through.
  Form->SetWidth(700);
  Grid->SetLeft(150);
  Grid->SetColCount(21);
  H.Pump();
  ASSERT_GE(Screen(Grid->HorzAxis()->FixedBoundary(), 0).X, 200);
  struct Case {
    const char* Name;
    bool RightToLeft;
    int Press;  // client X of the title press
    bool FromBoundary;
    int Offset;  // from the fixed boundary's screen X (negative: left of it), or a client X
    rtl::Cardinal Interval;
  };
  const Case cases[] = {
      {"200 left of the boundary", false, 110, true, -200, 61},
      {"15 left of the boundary", false, 110, true, -15, 120},
      {"10 left of the boundary", false, 110, true, -10, 360},
      {"200 right of the trailing edge", false, 110, false, 360 + 200, 61},
      {"inside the grid", false, 110, false, 210, 60},
      // A right-to-left grid with a right indent scrolls on while the mouse is still
      // between its fixed boundary and trailing edge: the tick that scrolled pauses.
      {"a tick that scrolled forward", true, 250, false, 75, 360},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Grid->SetBiDiMode(c.RightToLeft ? ui::bdRightToLeft : ui::bdLeftToRight);
    Grid->OutBoundaryData()->SetRightIndent(c.RightToLeft ? 100 : 0);
    Grid->SetLeftPos(0);
    Pause();
    Press(c.Press, 10);
    ASSERT_EQ(Grid->GridState(), gsColMovingVd);
    const rtl::Integer leftCol = Grid->LeftCol();
    const gfx::TPoint boundary = Screen(Grid->HorzAxis()->FixedBoundary(), 10);
    const gfx::TPoint mouse =
        c.FromBoundary ? gfx::TPoint{boundary.X + c.Offset, boundary.Y} : Screen(c.Offset, 10);
    H.MoveTo(mouse);
    H.Advance(60);
    EXPECT_EQ(Grid->Timer()->Interval(), c.Interval);
    if (c.RightToLeft) {
      EXPECT_GT(Grid->LeftCol(), leftCol);
    }
    H.MouseUp(mouse);
    Grid->Calls.clear();
    EXPECT_FALSE(Grid->Timer()->Enabled());
  }
}

TEST_F(GridMovingTest, ARangeSelectionMovesItsAnchorOutsideTheCells) {
  TGridOptionsVd options = Grid->Options();
  options.Include(goRangeSelectVd);
  Grid->SetOptions(options);
  Press(125, 70);
  ASSERT_EQ(Grid->GridState(), gsSelectingVd);
  ASSERT_EQ(Grid->AnchorCell(), (TGridCoord{2, 3}));
  // Above the data: one row up each tick, as far as the first scrolling row.
  MoveTo(125, 5);
  const std::vector<TGridCoord> steps{{2, 2}, {2, 1}, {2, 1}};
  for (const TGridCoord& step : steps) {
    H.Advance(60);
    EXPECT_EQ(Grid->AnchorCell(), step);
    EXPECT_EQ(Grid->Timer()->Interval(), 60u);
  }
  // Left of the data as well: one column left too.
  MoveTo(10, 5);
  H.Advance(60);
  EXPECT_EQ(Grid->AnchorCell(), (TGridCoord{1, 1}));
  EXPECT_EQ(Grid->CurCell(), (TGridCoord{2, 3}));
  Release(10, 5);
  EXPECT_EQ(Grid->GridState(), gsNormalVd);
  EXPECT_FALSE(Grid->Timer()->Enabled());
}

TEST_F(GridMovingTest, APlainClickLeavesTheTimerRunningToNoEffect) {
  ClickAt(125, 50);
  EXPECT_FALSE(Grid->Timer()->Enabled()) << "editing: no timer";
  TGridOptionsVd options = Grid->Options();
  options.Exclude(goEditingVd);
  Grid->SetOptions(options);
  Pause();
  ClickAt(175, 70);
  ASSERT_EQ(Grid->CurCell(), (TGridCoord{3, 3}));
  EXPECT_TRUE(Grid->Timer()->Enabled());
  MoveTo(5, 5);
  H.Advance(600);
  EXPECT_TRUE(Grid->Timer()->Enabled());
  EXPECT_EQ(Grid->CurCell(), (TGridCoord{3, 3}));
  EXPECT_EQ(Grid->AnchorCell(), (TGridCoord{3, 3}));
  EXPECT_EQ(Grid->GridState(), gsNormalVd);
}

}  // namespace
