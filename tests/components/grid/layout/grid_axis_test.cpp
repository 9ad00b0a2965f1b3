// One axis of the grid: the cell under a position, the last visible cells, scroll writes
// and clamps, count and length changes, moves, 64-bit lengths, and what it tells the grid.

#include "components/grid/layout/grid_axis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "tests/components/grid/grid_fixture.h"

namespace {

using namespace vd;
using vd_test::ShapeAxis;
using vd_test::TProbeGridVd;

// Exercises the data of one axis on its own, with a probe grid as owner, and at the end the two
// axes inside a grid. A test shapes the axis with the lengths of the scrolling cells and the two
// ends of their area, writes a position, count or length, and reads back what the axis derives
// from it. The methods with Rol in their names count scrolling cells from 0; GetCelLens,
// SetCelLens and MoveCel count the whole axis, fixed cells first and trailing ones last.
class GridAxisTest : public ::testing::Test {
 protected:
  GridAxisTest() : Grid(rtl::Create<TProbeGridVd>(nullptr)), Axis(rtl::Create<TGridAxisDataVd>(Grid.get())) {}
  // Declared before Axis because members are built in this order and the axis is given the grid.
  // On the way out the axis goes first.
  rtl::Owned<TProbeGridVd> Grid;
  rtl::Owned<TGridAxisDataVd> Axis;
};

TEST_F(GridAxisTest, RolCellAtPosAnswersWhereTheBisectionLands) {
  // Starts: 0, 10, 20, 20, 20, 30 (two zero-length cells share the start 20).
  ShapeAxis(Axis.get(), {10, 10, 0, 0, 10, 10}, 0, 100);
  struct Case {
    rtl::Int64 Pos;
    rtl::Integer Cel;
    rtl::Int64 Offset;
  };
  // Outside the cells the nearest one answers and the offset runs on: -5 gives cell 0 with -5, and
  // 45 gives cell 5 with 45 - 30 = 15.
  const Case cases[] = {
      {-5, 0, -5},  // before the first start
      {0, 0, 0},    // exactly at a start
      {10, 1, 0},   // exactly at a start
      {15, 1, 5},   // between starts
      {20, 2, 0},   // a start shared by zero-length cells: the first index probed
      {25, 4, 5},   // past the shared start
      {30, 5, 0},   // at the last start
      {45, 5, 15},  // past the last start
  };
  for (const Case& c : cases) {
    // Starts from values that no case expects for the cell, which shows that the call writes its
    // result.
    rtl::Integer cel = -1;
    rtl::Int64 offset = -1;
    Axis->RolCellAtPos(c.Pos, cel, offset);
    EXPECT_EQ(cel, c.Cel) << "position " << c.Pos;
    EXPECT_EQ(offset, c.Offset) << "position " << c.Pos;
  }
}

TEST_F(GridAxisTest, ACellLongerThanTheClientIsTheLastFullyVisibleEvenWhenCut) {
  ShapeAxis(Axis.get(), {500}, 0, 100);
  EXPECT_EQ(Axis->CalcMaxStartCellFor(0), 0);
  Axis->SafeSetRolStartVisCel(0, sstByPixelVd);
  EXPECT_EQ(Axis->RolStartVisPos(), 0);
  // The check clamps 1000 to the last useful position, the length less the client: 500 - 100 =
  // 400. The write itself does not clamp.
  Axis->SetRolStartVisPos(Axis->CheckRolStartVisPos(1000));
  EXPECT_EQ(Axis->RolStartVisPos(), 400);
  EXPECT_EQ(Axis->RolStartVisCel(), 0);
  EXPECT_EQ(Axis->RolStartVisCelOfst(), 400);
  EXPECT_EQ(Axis->RolLastVisCel(), 0);
  // At 400 the front of the cell is cut off, but it still counts as fully visible, since no other
  // cell could take its place.
  EXPECT_EQ(Axis->RolLastFullVisCel(), 0);
}

TEST_F(GridAxisTest, LastVisibleCells) {
  struct Case {
    const char* Name;
    std::vector<rtl::Integer> Lens;
    rtl::Integer ClientLen;
    rtl::Int64 Pos;
    rtl::Integer LastVis;
    rtl::Integer LastFullVis;
  };
  // With a client of 80 cell 2 spans 60 to 90 and is cut, so the last whole cell is 1. Scrolled by
  // 30, a client of 60 shows 30 to 90, which is cells 1 and 2 complete.
  const Case cases[] = {
      {"all whole", {30, 30, 30}, 90, 0, 2, 2},
      {"last cut", {30, 30, 30}, 80, 0, 2, 1},
      {"scrolled, last whole", {30, 30, 30, 30}, 60, 30, 2, 2},
      // The last pixel (100) is where the two zero-length cells start: both count.
      {"zero-length cells at the end", {40, 40, 20, 0, 0}, 101, 0, 4, 4},
  };
  for (const Case& c : cases) {
    ShapeAxis(Axis.get(), c.Lens, 0, c.ClientLen);
    Axis->SetRolStartVisPos(c.Pos);
    Axis->UpdateVisCells();
    EXPECT_EQ(Axis->RolLastVisCel(), c.LastVis) << c.Name;
    EXPECT_EQ(Axis->RolLastFullVisCel(), c.LastFullVis) << c.Name;
  }
}

TEST_F(GridAxisTest, WithoutScrollingRoomBothLastCellsAreTheFirstVisible) {
  // The area ends at 90, before it starts at 100. Its length is taken as 0, not -10, and position
  // 40 still finds cell 1 (30 to 60), which then serves as first and last visible cell.
  ShapeAxis(Axis.get(), {30, 30, 30}, 100, 90);
  Axis->SetRolStartVisPos(40);
  Axis->UpdateVisCells();
  EXPECT_EQ(Axis->RolClientLen(), 0);
  EXPECT_EQ(Axis->GetScrollStep(), 1);
  EXPECT_EQ(Axis->RolStartVisCel(), 1);
  EXPECT_EQ(Axis->RolLastVisCel(), 1);
  EXPECT_EQ(Axis->RolLastFullVisCel(), 1);
}

TEST_F(GridAxisTest, ScrollStepIsATwentiethOfTheAreaAndOneWhenThatIsZero) {
  // The step is the length divided by 20 and cut to a whole number, but at least 1: 399 gives 19,
  // while 19, 0 and -19 give 1.
  const std::pair<rtl::Integer, rtl::Integer> cases[] = {{-19, 1}, {0, 1}, {19, 1}, {20, 1}, {40, 2}, {399, 19}};
  for (auto [difference, step] : cases) {
    Axis->SetFixedBoundary(100);
    Axis->SetContraStart(100 + difference);
    EXPECT_EQ(Axis->GetScrollStep(), step) << "difference " << difference;
  }
}

TEST_F(GridAxisTest, ScrollPositionWritesAreCheckedAgainstTheLength) {
  ShapeAxis(Axis.get(), {30, 30, 30}, 0, 50);
  // The whole length of 90 is the highest position accepted. It belongs to the last cell, which
  // starts at 60, hence the offset of 30.
  Axis->SetRolStartVisPos(90);
  EXPECT_EQ(Axis->RolStartVisPos(), 90);
  EXPECT_EQ(Axis->RolStartVisCel(), 2);
  EXPECT_EQ(Axis->RolStartVisCelOfst(), 30);
  EXPECT_EQ(vd_test::ErrorText([&] { Axis->SetRolStartVisPos(91); }), "RolStartVisPos can't be > RolLen");
  // The refused write leaves the position as it was.
  EXPECT_EQ(Axis->RolStartVisPos(), 90);
  // Negative positions are not refused.
  Axis->SetRolStartVisPos(-10);
  // Only the upper end is checked on a write; CheckRolStartVisPos is what brings a negative
  // position back to 0.
  EXPECT_EQ(Axis->RolStartVisPos(), -10);
  EXPECT_EQ(Axis->RolStartVisCelOfst(), -10);
}

TEST_F(GridAxisTest, SafeSetRolStartVisCelEndsByPixelOrAtACellStart) {
  // Length 120 in a client of 70: the pixel-exact end is 50, the last start from which the
  // last cell is whole is cell 2's, 60.
  ShapeAxis(Axis.get(), {30, 30, 30, 30}, 0, 70);
  // The result is the start of the cell asked for, 3 * 30 = 90, even though the scroll stops
  // earlier at 120 - 70 = 50.
  EXPECT_EQ(Axis->SafeSetRolStartVisCel(3, sstByPixelVd), 90);
  EXPECT_EQ(Axis->RolStartVisPos(), 50);
  EXPECT_EQ(Axis->SafeSetRolStartVisCel(3, sstByCellVd), 90);
  // By cell the stop is a cell start: from 60 the last two cells need 60 of the 70 pixels, while
  // from 30 three cells would need 90.
  EXPECT_EQ(Axis->RolStartVisPos(), 60);
  EXPECT_EQ(Axis->SafeSetRolStartVisCel(1, sstByCellVd), 30);
  EXPECT_EQ(Axis->RolStartVisPos(), 30);
  // Out of range cells are clamped first.
  EXPECT_EQ(Axis->SafeSetRolStartVisCel(-4, sstByPixelVd), 0);
  EXPECT_EQ(Axis->RolStartVisPos(), 0);
}

TEST_F(GridAxisTest, WhenEverythingFitsEveryScrollEndsAtZero) {
  // The length less the client is 20 - 100, below zero, so the limit has to be held at 0 for both
  // kinds of step.
  ShapeAxis(Axis.get(), {10, 10}, 0, 100);
  for (TScrollStepTypeVd type : {sstByPixelVd, sstByCellVd}) {
    Axis->SafeSetRolStartVisCel(1, type);
    EXPECT_EQ(Axis->RolStartVisPos(), 0);
  }
  EXPECT_EQ(Axis->CheckRolStartVisPos(15), 0);
  EXPECT_EQ(Axis->CheckRolStartVisPos(-15), 0);
  // A cell made negative after scrolling leaves a negative whole length: scrolling back to
  // the start still works.
  for (TScrollStepTypeVd type : {sstByPixelVd, sstByCellVd}) {
    ShapeAxis(Axis.get(), {30, 30, 30}, 0, 50);
    // Scrolls while the length is still 90. Once cell 1 is -100 the length is 30 - 100 + 30 = -40,
    // and a write of 40 would be refused as greater.
    Axis->SetRolStartVisPos(40);
    Axis->SetRolCelLens(1, -100);
    ASSERT_LT(Axis->RolLen(), 0);
    EXPECT_NO_THROW(Axis->SafeSetRolStartVisCel(0, type));
    EXPECT_EQ(Axis->RolStartVisPos(), 0);
  }
}

TEST_F(GridAxisTest, CountChanges) {
  // Cells added later take the default length, so growing from 3 to 5 cells adds 2 * 25 to 36 and
  // gives 86.
  Axis->SetDefaultCelLen(25);
  ShapeAxis(Axis.get(), {11, 12, 13}, 0, 100);
  // At least one scrolling cell must stay, while the fixed and trailing counts may go down to 0. A
  // refused count changes neither the count nor the length.
  EXPECT_EQ(vd_test::ErrorText([&] { Axis->SetRolCelCount(0); }), "RolCelCount can't be less then 1");
  EXPECT_EQ(Axis->RolCelCount(), 3);
  EXPECT_EQ(Axis->RolLen(), 36);
  Axis->SetRolCelCount(5);
  EXPECT_EQ((std::vector<rtl::Integer>{Axis->GetRolCelLens(0), Axis->GetRolCelLens(1), Axis->GetRolCelLens(2),
                                       Axis->GetRolCelLens(3), Axis->GetRolCelLens(4)}),
            (std::vector<rtl::Integer>{11, 12, 13, 25, 25}));
  EXPECT_EQ(Axis->RolLen(), 86);
  Axis->SetRolCelCount(2);
  EXPECT_EQ(Axis->RolLen(), 23);

  EXPECT_EQ(vd_test::ErrorText([&] { Axis->SetFixedCelCount(-1); }), "RolColCount can't be less then 0");
  EXPECT_EQ(vd_test::ErrorText([&] { Axis->SetContraCelCount(-1); }), "ContraCelCount can't be less then 0");
  Axis->SetFixedCelCount(2);
  Axis->SetContraCelCount(1);
  // 2 fixed, 2 scrolling and 1 trailing cell: full indexes 0 and 1 are fixed, 2 and 3 scroll, and
  // 4 trails. Index 2 is therefore the first scrolling cell, with 11.
  EXPECT_EQ(Axis->FullCelCount(), 5);
  EXPECT_EQ(Axis->GetCelLens(0), 25);
  EXPECT_EQ(Axis->GetCelLens(2), 11);
  EXPECT_EQ(Axis->GetCelLens(4), 25);
}

TEST_F(GridAxisTest, MoveCelStaysInsideItsArea) {
  Axis->SetDefaultCelLen(1);
  Axis->SetFixedCelCount(2);
  ShapeAxis(Axis.get(), {10, 20, 30}, 0, 100);
  // With two fixed cells, full indexes 2 to 4 are the scrolling cells 0 to 2. The 10 goes to the
  // end, the others move up one, and the last cell now starts at 20 + 30 = 50.
  Axis->MoveCel(2, 4);
  EXPECT_EQ((std::vector<rtl::Integer>{Axis->GetCelLens(2), Axis->GetCelLens(3), Axis->GetCelLens(4)}),
            (std::vector<rtl::Integer>{20, 30, 10}));
  EXPECT_EQ(Axis->GetRolLocCelPosArr(2), 50);
  // Index 1 is fixed and 3 scrolls, so the move is refused before a length has changed.
  EXPECT_EQ(vd_test::ErrorText([&] { Axis->MoveCel(1, 3); }), "MoveCel in different areas[FromIndex:1, ToIndex:3");
  EXPECT_EQ(Axis->GetCelLens(1), 1);
  EXPECT_EQ(Axis->GetCelLens(3), 30);
}

TEST_F(GridAxisTest, PositionsStayExactPastTheRangeOf32Bits) {
  // Each length fits in 32 bits, but their sum of 4000000000 is past 2147483647. Lengths can stay
  // 32-bit; positions and sums cannot.
  ShapeAxis(Axis.get(), {2000000000, 2000000000}, 0, 1000);
  EXPECT_EQ(Axis->RolLen(), 4000000000);
  EXPECT_EQ(Axis->GetRolLocCelPosArr(1), 2000000000);
  EXPECT_EQ(Axis->CheckRolStartVisPos(5000000000), 3999999000);
  // Cell 1 starts at 2000000000, so the offset into it is 1500000000. It fits in 32 bits although
  // the position does not.
  Axis->SetRolStartVisPos(3500000000);
  EXPECT_EQ(Axis->RolStartVisCel(), 1);
  EXPECT_EQ(Axis->RolStartVisCelOfst(), 1500000000);
  rtl::Integer cel = 0;
  rtl::Int64 offset = 0;
  Axis->RolCellAtPos(3999999999, cel, offset);
  EXPECT_EQ(cel, 1);
  EXPECT_EQ(offset, 1999999999);
  EXPECT_EQ(Axis->RolInClientBoundary(), 1000);
  EXPECT_FALSE(Axis->InEndOfRol());
  // The end is reached when position and client together make up the length: 3999999000 + 1000 =
  // 4000000000.
  Axis->SetRolStartVisPos(3999999000);
  EXPECT_TRUE(Axis->InEndOfRol());
}

// The positions kept across changes of one length, counts, deletions and moves answer as
// the plain running sum of the lengths does, and so does the cell under a position.
TEST_F(GridAxisTest, KeptPositionsMatchARunningSumAfterRandomChanges) {
  Axis->SetDefaultCelLen(7);
  ShapeAxis(Axis.get(), std::vector<rtl::Integer>(40, 12), 0, 150);
  // A fixed seed gives the same changes in each run, so the step named in a failure can be reached
  // again.
  unsigned seed = 2024;
  const auto next = [&seed](unsigned Bound) {
    // Unsigned arithmetic wraps by definition. The result comes from the upper bits, because the
    // low bits of such a generator repeat after a short run. Bound must not be 0.
    seed = seed * 1103515245u + 12345u;
    return static_cast<rtl::Integer>((seed >> 16) % Bound);
  };
  for (int step = 0; step < 500; ++step) {
    const rtl::Integer count = Axis->RolCelCount();
    switch (next(8)) {
      case 0:
        // Changes the count by -12 to +17 and holds it at 1 or more, as a count of 0 is refused.
        Axis->SetRolCelCount(std::max(1, count + next(30) - 12));
        break;
      case 1:
        // The first cell is at most count - 2 and one or two cells go, so the range stays inside
        // the axis. With more than two cells to begin with, at least one is left.
        if (count > 2) Axis->DeleteRolCels(next(static_cast<unsigned>(count - 1)), 1 + next(2));
        break;
      case 2:
        // No fixed cells are set here, so full and scrolling indexes are the same and both ends
        // lie in one area.
        Axis->MoveCel(next(static_cast<unsigned>(count)), next(static_cast<unsigned>(count)));
        break;
      case 3:
        // Asked between changes as a grid asks while it lays out.
        Axis->RolLen();
        break;
      // Values 4 to 7 end up here, so about half of the steps change a single length, and a
      // quarter of those set it to 0.
      default:
        // Zero lengths too: cells that share a start.
        Axis->SetRolCelLens(next(static_cast<unsigned>(count)), next(4) == 0 ? 0 : 1 + next(40));
        break;
    }
    std::vector<rtl::Int64> starts;
    rtl::Int64 sum = 0;
    for (rtl::Integer i = 0; i < Axis->RolCelCount(); ++i) {
      starts.push_back(sum);
      sum += Axis->GetRolCelLens(i);
    }
    ASSERT_EQ(Axis->RolLen(), sum) << "step " << step;
    for (rtl::Integer i = 0; i < Axis->RolCelCount(); ++i)
      ASSERT_EQ(Axis->GetRolLocCelPosArr(i), starts[static_cast<std::size_t>(i)]) << "step " << step << " cell " << i;
    // Ranges from -10 to sum + 9, which takes in positions before the first cell and past the
    // last. Adding 20 also keeps the bound above 0 when the lengths sum to 0.
    const rtl::Int64 pos = next(static_cast<unsigned>(sum + 20)) - 10;
    rtl::Integer cel = -1;
    rtl::Int64 offset = -1;
    rtl::Integer wantedCel = -1;
    rtl::Int64 wantedOffset = -1;
    Axis->RolCellAtPos(pos, cel, offset);
    // Cells of zero length share a start, so several answers could be right. Searching the plain
    // starts with LocatePosInArray settles which one the axis must give.
    LocatePosInArray(starts, pos, wantedCel, wantedOffset);
    ASSERT_EQ(cel, wantedCel) << "step " << step << " position " << pos;
    ASSERT_EQ(offset, wantedOffset) << "step " << step << " position " << pos;
  }
}

TEST_F(GridAxisTest, RightToLeftMirrorsAcrossTheWindowClientArea) {
  Axis->SetWinClientBoundSta(0);
  Axis->SetWinClientBoundSto(300);
  EXPECT_EQ(Axis->RightToLeftReflect(40), 260);
  rtl::Integer left = 10;
  rtl::Integer right = 60;
  // Both edges are mirrored and change places: left becomes 300 - 60 = 240 and right 300 - 10 =
  // 290, so left stays the smaller.
  Axis->SwapRightToLeftPoses(left, right);
  EXPECT_EQ(left, 240);
  EXPECT_EQ(right, 290);
}

// The grid's own axes, so the log names them and the scroll handler gets both positions.
TEST(GridAxisNotifications, EachChangeCallsTheGridOperationsInOrder) {
  rtl::Owned<TProbeGridVd> grid(rtl::Create<TProbeGridVd>(nullptr));
  TGridAxisDataVd* h = grid->HorzAxis();
  TGridAxisDataVd* v = grid->VertAxis();
  // Done before recording starts, so that the later step to 2 trailing cells is a real change from
  // 1.
  h->SetContraCelCount(1);
  struct Case {
    const char* Name;
    std::function<void()> Change;
    std::vector<std::string> Calls;
  };
  // The cases build on one another and must keep their order. After the first three there are 2
  // fixed, 6 scrolling and 2 trailing columns, so index 1 is fixed, 3 scrolls and 8 trails.
  // Positions are recomputed when they are next needed, which is why a scroll after a changed
  // length logs that first. The scroll entry gives the positions before the write: "10 0" when the
  // row goes from 0 to 7.
  const Case cases[] = {
      {"fixed count", [&] { h->SetFixedCelCount(2); }, {"CelCountChanged", "UpdateBoundaries"}},
      {"contra count", [&] { h->SetContraCelCount(2); }, {"CelCountChanged", "UpdateBoundaries"}},
      {"scrolling count", [&] { h->SetRolCelCount(6); }, {"CelCountChanged"}},
      {"positions recomputed", [&] { h->RolLen(); }, {"RolCelPosArrChanged"}},
      {"frozen count", [&] { h->SetFrozenCelCount(1); }, {"UpdateBoundaries"}},
      {"fixed length", [&] { h->SetCelLens(1, 33); }, {"AxisCelLenChanged H 1"}},
      {"scrolling length", [&] { h->SetCelLens(3, 33); }, {"AxisCelLenChanged H 3", "CelCountChanged"}},
      {"contra length", [&] { h->SetCelLens(8, 33); }, {"AxisCelLenChanged H 8"}},
      {"same length", [&] { h->SetCelLens(8, 33); }, {}},
      {"cell moved", [&] { h->MoveCel(2, 4); }, {"AxisCelMoved H 2 4"}},
      {"column scrolled", [&] { h->SetRolStartVisPos(10); }, {"RolCelPosArrChanged", "ScrollPositionChanged 0 0"}},
      {"row scrolled", [&] { v->SetRolStartVisPos(7); }, {"ScrollPositionChanged 10 0"}},
      {"same position", [&] { v->SetRolStartVisPos(7); }, {}},
  };
  for (const Case& c : cases) {
    // Called before each change because the whole log is compared, and entries of an earlier case
    // would not match.
    grid->Record();
    c.Change();
    EXPECT_EQ(grid->Log, c.Calls) << c.Name;
  }
}

}  // namespace
