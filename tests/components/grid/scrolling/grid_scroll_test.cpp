// Scrolling: the scroll-bar codes by pixels and by cells, right-to-left bars, the wheel,
// touch pans, and bringing a cell into view.

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "components/grid/grid.h"
#include "platform/win/backend.h"
#include "platform/win/input.h"
#include "tests/components/grid/grid_fixture.h"

namespace {

using namespace vd;

class TWheelGrid : public TCustomGridVd {
 public:
  explicit TWheelGrid(rtl::TComponent* AOwner) : TCustomGridVd(AOwner) {}
  using TCustomGridVd::DoMouseWheelDown;
  using TCustomGridVd::DoMouseWheelUp;
};

class GridScrollTest : public TStdTest {
 protected:
  // Twenty scrolling columns of 50 pixels after a fixed one, a hundred rows of 20 after a
  // fixed one: 1000 pixels across of which 200 show, 2000 down.
  GridScrollTest() {
    Grid = Make<TWheelGrid>(0, 0, 267, 200);  // the vertical bar takes 17
    Grid->SetBorderStyle(ui::bsNone);
    Grid->SetColCount(21);
    Grid->SetRowCount(101);
    Grid->HandleNeeded();
    H.Pump();
  }
  TGridAxisDataVd* Horz() { return Grid->HorzAxis(); }
  TGridAxisDataVd* Vert() { return Grid->VertAxis(); }
  TWheelGrid* Grid = nullptr;
};

TEST_F(GridScrollTest, ScrollCodesByCellsAndByPixels) {
  ASSERT_EQ(Horz()->RolLen(), 1000);
  ASSERT_EQ(Horz()->RolClientLen(), 200);
  struct Case {
    bool Smooth;
    bool Tracking;
    rtl::Int64 From;
    rtl::Integer Code;
    rtl::Integer Pos;
    rtl::Int64 To;
  };
  const int step = Horz()->GetScrollStep();
  const Case cases[] = {
      {false, true, 0, ui::scLineDown, 0, 50},
      {false, true, 53, ui::scLineUp, 0, 50},  // a partly scrolled column aligns first
      {false, true, 50, ui::scLineUp, 0, 0},
      {false, true, 0, ui::scPosition, 76, 100},  // more than half into a column: the next
      {false, true, 0, ui::scPosition, 75, 50},   // exactly half: this one
      {false, true, 0, ui::scPosition, 800, 800},  // the thumb at the very end
      {false, true, 0, ui::scTrack, 100, 100},
      {false, false, 0, ui::scTrack, 100, 0},
      {false, true, 0, ui::scPageDown, 0, 200},
      {false, true, 410, ui::scPageDown, 0, 600},  // the partly shown last column comes first
      {false, true, 600, ui::scPageUp, 12345, 400},
      {false, true, 300, ui::scTop, 0, 0},
      {false, true, 0, ui::scBottom, 0, 800},
      {false, true, 123, ui::scEndScroll, 0, 123},
      {false, true, 123, 9, 0, 123},
      {true, true, 0, ui::scLineDown, 0, step},
      {true, true, 100, ui::scLineUp, 0, 100 - step},
      {true, true, 0, ui::scPageDown, 0, 200},
      {true, true, 0, ui::scBottom, 0, 800},
      {true, true, 0, ui::scPosition, 123, 123},
      {true, false, 0, ui::scTrack, 123, 0},
      {true, true, 123, ui::scEndScroll, 0, 123},
  };
  for (const Case& c : cases) {
    Grid->HorzScrollBar()->SetSmoothStep(c.Smooth);
    Grid->HorzScrollBar()->SetTracking(c.Tracking);
    Grid->SetHorzRolStartVisPos(c.From);
    Grid->ScrollBarMessage(false, c.Code, false, c.Pos);
    EXPECT_EQ(Grid->HorzRolStartVisPos(), c.To)
        << "smooth " << c.Smooth << " from " << c.From << " code " << c.Code << " pos " << c.Pos;
  }
}

TEST_F(GridScrollTest, RightToLeftBarsAreMirrored) {
  Grid->SetBiDiMode(ui::bdRightToLeft);
  int position = 0, min = 0, max = 0, page = 0;
  Grid->GetHorzScrollBarParams(position, min, max, page);
  EXPECT_EQ(position, 200);
  // The thumb dragged to the left end is the end of the columns, back right their start.
  Grid->ScrollBarMessage(false, ui::scTrack, true, 0);
  EXPECT_EQ(Grid->HorzRolStartVisPos(), 800);
  Grid->ScrollBarMessage(false, ui::scTrack, true, 800);
  EXPECT_EQ(Grid->HorzRolStartVisPos(), 0);
  // The left arrow goes towards the end; the same code from the keys towards the start.
  Grid->ScrollBarMessage(false, ui::scLineUp, true, 0);
  EXPECT_EQ(Grid->HorzRolStartVisPos(), 50);
  Grid->ScrollBarMessage(false, ui::scLineUp, false, 0);
  EXPECT_EQ(Grid->HorzRolStartVisPos(), 0);
  // A page click right of the thumb goes a page towards the start, whatever the bar's
  // mirrored position (its thumb at 200 of the track) says.
  Grid->SetHorzRolStartVisPos(600);
  Grid->ScrollBarMessage(false, ui::scPageDown, true, 200);
  EXPECT_EQ(Grid->HorzRolStartVisPos(), 400);
}

TEST_F(GridScrollTest, TheWheelScrollsRowsOnly) {
  const rtl::Int64 lines = TCustomGridVd::WheelLines();
  const rtl::Int64 clientLen = Vert()->RolClientLen();
  const rtl::Int64 end = Vert()->RolLen() - clientLen;
  struct Case {
    bool Smooth;
    bool Down;
    bool Ctrl;
    rtl::Int64 From;
    rtl::Int64 To;
  };
  const Case cases[] = {
      // By cells a notch goes the wheel-lines metric's rows (20 pixels each); a row shown
      // in part counts as the first of them.
      {false, true, false, 0, 20 * lines},
      {false, false, false, 20 * lines, 0},
      {false, false, false, 200, 200 - 20 * lines},
      {false, false, false, 205, 200 - 20 * (lines - 1)},
      {false, true, true, 0, (clientLen / 20) * 20},
      {false, false, true, 400, 400 - (clientLen / 20) * 20},
      {true, true, false, 0, Grid->GetWheelScrollStep()},
      {true, false, false, 100, 100 - Grid->GetWheelScrollStep()},
      {true, true, true, 0, clientLen},
      {true, true, true, end - 5, end},
  };
  for (const Case& c : cases) {
    Grid->VertScrollBar()->SetSmoothStep(c.Smooth);
    Grid->SetVertRolStartVisPos(c.From);
    const ui::TShiftState shift = c.Ctrl ? ui::TShiftState{ui::ssCtrl} : ui::TShiftState{};
    EXPECT_TRUE(c.Down ? Grid->DoMouseWheelDown(shift, {}) : Grid->DoMouseWheelUp(shift, {}));
    EXPECT_EQ(Grid->VertRolStartVisPos(), c.To) << c.Smooth << c.Down << c.Ctrl << " from " << c.From;
    EXPECT_EQ(Grid->HorzRolStartVisPos(), 0);
  }
  // At the end, pages by cells stop at a row start while the thumb reaches the exact end.
  Grid->VertScrollBar()->SetSmoothStep(false);
  Grid->SetVertRolStartVisPos(0);
  for (int i = 0; i < 20; ++i) Grid->DoMouseWheelDown({ui::ssCtrl}, {});
  EXPECT_EQ(Grid->VertRolStartVisPos() % 20, 0);
  EXPECT_GT(Grid->VertRolStartVisPos(), end);
  Grid->ScrollBarMessage(true, ui::scPosition, false, static_cast<int>(end));
  EXPECT_EQ(Grid->VertRolStartVisPos(), end);

  // Through the window system, and a handler that takes the turn leaves the grid alone.
  Grid->SetVertRolStartVisPos(0);
  Grid->SetFocus();
  H.Wheel(Grid->Handle(), -120);
  EXPECT_EQ(Grid->VertRolStartVisPos(), 20 * lines);
  Grid->SetOnMouseWheelDown([](rtl::TObject*, ui::TShiftState, gfx::TPoint, bool& Handled) { Handled = true; });
  H.Wheel(Grid->Handle(), -120);
  EXPECT_EQ(Grid->VertRolStartVisPos(), 20 * lines);
}

TEST_F(GridScrollTest, APanScrollsALineForEachRowHeightTravelledAndCarriesTheRest) {
  Grid->VertScrollBar()->SetSmoothStep(false);
  Grid->HorzScrollBar()->SetSmoothStep(false);
  Grid->SetVertRolStartVisPos(200);
  Grid->SetHorzRolStartVisPos(100);
  const auto pan = [&](win::DWORD Flags, int X, int Y) {
    win::DeliverGesture(win::GID_PAN, Flags, Grid->ClientToScreen(gfx::TPoint{X, Y}));
    H.Pump();
    return std::to_string(Grid->HorzRolStartVisPos()) + "," + std::to_string(Grid->VertRolStartVisPos());
  };
  EXPECT_EQ(pan(win::GF_BEGIN, 100, 50), "100,200");
  EXPECT_EQ(pan(0, 100, 65), "100,200");  // 15 of a 20-pixel row
  EXPECT_EQ(pan(0, 100, 75), "100,180");  // 25: one line back, 5 left over
  EXPECT_EQ(pan(0, 100, 90), "100,160");  // the 5 count toward the next line
  EXPECT_EQ(pan(0, 100, 45), "100,200");  // 45 up: two lines on, 5 left over
  EXPECT_EQ(pan(0, 160, 30), "100,220");  // diagonal: the rows only
  EXPECT_EQ(pan(0, 161, 31), "100,220");  // a pixel each way is no movement
  EXPECT_EQ(pan(0, 220, 29), "50,220");   // sideways: columns of 50
  EXPECT_EQ(pan(win::GF_END, 400, 400), "50,220");

  // A first row of no height scrolls nothing and keeps the reference point: once the
  // rows are back, the whole movement since the start counts.
  Grid->SetRowCount(2);
  Grid->SetRowHeights(1, 0);
  EXPECT_EQ(pan(win::GF_BEGIN, 100, 150), "50,0");
  EXPECT_EQ(pan(0, 100, 50), "50,0");
  Grid->SetRowCount(101);
  Grid->SetRowHeights(1, 20);
  EXPECT_EQ(pan(0, 100, 49), "50,100");
}

TEST_F(GridScrollTest, ACellIsBroughtIntoView) {
  struct Case {
    TGridCoord Cell;
    bool Horz, Vert;
    rtl::Int64 FromH, FromV;
    rtl::Int64 ToH, ToV;
  };
  const rtl::Int64 vLen = Vert()->RolClientLen();
  const Case cases[] = {
      {{10, 1}, true, true, 0, 0, 300, 0},      // column 10 ends at 500: 300 shows it whole
      {{2, 1}, true, true, 300, 0, 50, 0},      // starts left of the view
      {{0, 0}, true, true, 123, 0, 100, 0},     // fixed: nothing to show, the column realigns back
      {{1, 50}, false, true, 0, 0, 0, 1000 - vLen + 20 - (1000 - vLen) % 20},
      {{1, 1}, false, false, 0, 33, 0, 40},     // rows align forward to the next start
  };
  for (const Case& c : cases) {
    Grid->SetHorzRolStartVisPos(c.FromH);
    Grid->SetVertRolStartVisPos(c.FromV);
    Grid->ScrollCellInView(c.Cell, c.Horz, c.Vert);
    EXPECT_EQ(Grid->HorzRolStartVisPos(), c.ToH) << c.Cell.X << "," << c.Cell.Y;
    EXPECT_EQ(Grid->VertRolStartVisPos(), c.ToV) << c.Cell.X << "," << c.Cell.Y;
  }
  // A column wider than the area shows its start.
  Grid->SetColWidths(5, 500);
  Grid->SetHorzRolStartVisPos(0);
  Grid->ScrollCellInView({5, 1}, true, false);
  EXPECT_EQ(Grid->HorzRolStartVisPos(), 200);
  // A row made negative leaves the whole length before the later rows: bringing one of
  // them into view goes to the start instead of failing.
  Grid->SetRowHeights(2, -100000);
  ASSERT_LT(Vert()->RolLen(), 0);
  for (rtl::Integer row : {3, 7}) {
    Grid->SetVertRolStartVisPos(0);
    EXPECT_NO_THROW(Grid->ScrollCellInView({1, row}, false, true)) << row;
    EXPECT_EQ(Grid->VertRolStartVisPos(), 0) << row;
  }
}

}  // namespace
