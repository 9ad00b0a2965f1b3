// The grid's model: a new grid, counts and defaults, the factories' order, boundaries and
// the room the bars take, cell rectangles and hit tests, row and column deletion.

#include "components/grid/grid.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>

#include "tests/components/grid/grid_fixture.h"

namespace {

using namespace vd;
using vd_test::TProbeGridVd;

TEST(GridModel, ANewGridHasItsDefaults) {
  rtl::Owned<TCustomGridVd> grid(rtl::Create<TCustomGridVd>(nullptr));
  EXPECT_EQ(grid->ColCount(), 6);
  EXPECT_EQ(grid->RowCount(), 6);
  EXPECT_EQ(grid->FullColCount(), 6);
  EXPECT_EQ(grid->FixedColCount(), 1);
  EXPECT_EQ(grid->Width(), 300);
  EXPECT_EQ(grid->Height(), 120);
  EXPECT_EQ(grid->Options(), kGridDefaultOptions);
  EXPECT_EQ(grid->ColWidths(5), 50);
  EXPECT_EQ(grid->RowHeights(5), 20);
  EXPECT_EQ(grid->Touch(), (ui::TInteractiveGestures{ui::igPan, ui::igPressAndTap}));
  EXPECT_EQ(grid->TouchGestureOptions(), kGridTouchGestureOptions);
  EXPECT_EQ(grid->DrawStyle(), GetGridDefaultDrawStyle());
}

TEST(GridModel, DefaultLengthsReachOnlyCellsMadeLater) {
  rtl::Owned<TCustomGridVd> grid(rtl::Create<TCustomGridVd>(nullptr));
  grid->SetDefaultColWidth(70);
  EXPECT_EQ(grid->ColWidths(1), 50);
  grid->SetColCount(8);
  // Columns 0 to 5 existed before the default changed and keep 50; growing the count from 6 to 8
  // makes columns 6 and 7, which take the 70.
  EXPECT_EQ(grid->ColWidths(5), 50);
  EXPECT_EQ(grid->ColWidths(6), 70);
  EXPECT_EQ(grid->ColWidths(7), 70);
}

TEST(GridModel, CountsThatLeaveNoScrollingCellAreRefused) {
  rtl::Owned<TCustomGridVd> grid(rtl::Create<TCustomGridVd>(nullptr));
  // With one fixed column a count of 1 leaves 1 - 1 = 0 scrolling columns, one below the minimum.
  // The whole text is compared, so rewording a message in the grid breaks this test.
  EXPECT_EQ(vd_test::ErrorText([&] { grid->SetColCount(grid->FixedColCount()); }), "RolCelCount can't be less then 1");
  EXPECT_EQ(vd_test::ErrorText([&] { grid->SetFixedRowCount(-1); }), "RolColCount can't be less then 0");
  EXPECT_EQ(vd_test::ErrorText([&] { grid->SetContraColCount(-2); }), "ContraCelCount can't be less then 0");
  EXPECT_EQ(grid->ColCount(), 6);
  EXPECT_EQ(grid->FixedColCount(), 1);
  EXPECT_EQ(grid->FixedRowCount(), 1);
  EXPECT_EQ(grid->ContraColCount(), 0);
}

// Logs each factory call and hands on what the base factory made, so the grid still works as
// usual. C++ does not send a virtual call made inside a base constructor to a derived override;
// that these overrides are reached shows that the factories run after the C++ constructors. The
// log is static, hence shared by all instances, and must be emptied before use.
class TFactoryOrderGrid : public TCustomGridVd {
 public:
  explicit TFactoryOrderGrid(rtl::TComponent* AOwner) : TCustomGridVd(AOwner) {}
  // Filled before the grid's construction, which calls the factories.
  static inline std::vector<std::string> Calls;
  TGridScrollBarVd* CreateScrollBar(ui::TScrollBarKind AKind) override {
    Calls.push_back(AKind == ui::sbHorizontal ? "ScrollBar H" : "ScrollBar V");
    return TCustomGridVd::CreateScrollBar(AKind);
  }
  TGridLineColorsVd* CreateGridLineColors() override { return Note("GridLineColors", TCustomGridVd::CreateGridLineColors()); }
  TGridHotTrackSpotVd* CreateHotTrackSpot() override { return Note("HotTrackSpot", TCustomGridVd::CreateHotTrackSpot()); }
  TGridBackgroundDataVd* CreateBackgroundData() override {
    return Note("BackgroundData", TCustomGridVd::CreateBackgroundData());
  }
  TGridScrollBarPanelControlVd* CreateHorzScrollBarPanel() override {
    return Note("HorzScrollBarPanel", TCustomGridVd::CreateHorzScrollBarPanel());
  }
  TGridScrollBarPanelControlVd* CreateVertScrollBarPanel() override {
    return Note("VertScrollBarPanel", TCustomGridVd::CreateVertScrollBarPanel());
  }
  TSizeGripPanelVd* CreateSizeGripPanel() override {
    return Note("SizeGripPanel", TCustomGridVd::CreateSizeGripPanel());
  }
  // Logged although the expected list has no such entry: the test would fail if construction began
  // to make the editor at once instead of on demand.
  TInplaceEdit* CreateInplaceEdit() override { return Note("InplaceEdit", TCustomGridVd::CreateInplaceEdit()); }

 private:
  // The made object comes in as an argument, so the base factory has finished before its name is
  // logged; CreateScrollBar logs before it calls the base.
  template <class T>
  T* Note(const char* Name, T* Made) {
    Calls.push_back(Name);
    return Made;
  }
};

TEST(GridModel, TheConstructorCallsTheNineFactoriesInOrder) {
  TFactoryOrderGrid::Calls.clear();
  rtl::Owned<TFactoryOrderGrid> grid(rtl::Create<TFactoryOrderGrid>(nullptr));
  EXPECT_EQ(TFactoryOrderGrid::Calls,
            (std::vector<std::string>{"ScrollBar H", "ScrollBar V", "GridLineColors", "HotTrackSpot", "HotTrackSpot",
                                      "BackgroundData", "HorzScrollBarPanel", "VertScrollBarPanel", "SizeGripPanel"}));
  EXPECT_EQ(grid->HorzScrollBar()->Kind(), ui::sbHorizontal);
  EXPECT_EQ(grid->VertScrollBarPanelControl()->Kind(), ui::sbVertical);
  EXPECT_EQ(grid->HorzScrollBarPanelControl()->Name(), u"HorzScrollBarPanelControl");
  EXPECT_EQ(grid->CornerScrollBarPanelControl()->Name(), u"CornerScrollBarPanelControl");
}

TEST(GridModel, AHorizontalBarNeededOnlyForTheVerticalBarsRoomShrinksBothAxes) {
  rtl::Owned<TCustomGridVd> grid(rtl::Create<TCustomGridVd>(nullptr));
  // 300 pixels of columns fill the width exactly; one more row than fits asks for the
  // vertical bar, whose room then leaves the columns short.
  grid->SetRowCount(7);
  EXPECT_TRUE(grid->VertScrollBar()->IsScrollBarShowing());
  EXPECT_TRUE(grid->HorzScrollBar()->IsScrollBarShowing());
  // 7 rows of 20 need 140 of the 120 pixels, so the vertical bar takes 17 of the width. The 283
  // left for 300 of columns brings the horizontal bar, which takes 17 of the height in turn.
  EXPECT_EQ(grid->HorzAxis()->GridClientStop(), 300 - 17);
  EXPECT_EQ(grid->VertAxis()->GridClientStop(), 120 - 17);
  EXPECT_EQ(grid->HorzAxis()->ContraStart(), 300 - 17);
  grid->SetRowCount(6);
  // A scrolling count change is laid out when its positions are next needed.
  grid->CheckUpdateAxises();
  // Six rows fit in 120 but not in the 103 left while the horizontal bar shows. Measured against
  // the room they leave, the bars would keep each other alive, so their need has to be judged from
  // the full client size.
  EXPECT_FALSE(grid->HorzScrollBar()->IsScrollBarShowing());
  EXPECT_EQ(grid->HorzAxis()->GridClientStop(), 300);
}

TEST(GridModel, UpdateBoundariesWaitsForTheEndOfTheBracketAndACallAfterIt) {
  rtl::Owned<TCustomGridVd> grid(rtl::Create<TCustomGridVd>(nullptr));
  grid->BeginBoundariesUpdate();
  grid->OutBoundaryData()->SetLeftIndent(5);
  grid->UpdateBoundaries();
  EXPECT_EQ(grid->HorzAxis()->GridClientStart(), 0);
  // Closing the bracket does not make up for the call skipped inside it; code that changes
  // boundary data there has to call UpdateBoundaries again afterwards.
  grid->EndBoundariesUpdate();
  EXPECT_EQ(grid->HorzAxis()->GridClientStart(), 0);
  grid->UpdateBoundaries();
  EXPECT_EQ(grid->HorzAxis()->GridClientStart(), 5);
  EXPECT_EQ(grid->HorzAxis()->FixedBoundary(), 55);
}

TEST(GridModel, TheContraBoundaryLineAddsOneLineWidth) {
  rtl::Owned<TCustomGridVd> grid(rtl::Create<TCustomGridVd>(nullptr));
  // The contra columns push the total past 300 and would call for a horizontal bar. Its 17 pixels
  // would leave the rows short and bring the vertical bar too, and ContraStart would then count
  // back from 283.
  grid->HorzScrollBar()->SetVisibleMode(sbNeverShowVd);
  grid->SetContraColCount(2);
  grid->SetColWidths(grid->ColCount(), 30);
  grid->SetColWidths(grid->ColCount() + 1, 20);
  EXPECT_EQ(grid->HorzAxis()->ContraLen(), 51);
  EXPECT_EQ(grid->HorzAxis()->ContraStart(), 300 - 51);
  // Without a window the options wait for the next layout.
  grid->SetOptions(grid->Options() - TGridOptionsVd{goContraVertBoundaryLineVd});
  grid->UpdateBoundaries();
  EXPECT_EQ(grid->HorzAxis()->ContraLen(), 50);
}

// Columns: one fixed of 50, five scrolling of 100, two contra of 30 after a boundary line;
// rows under a top margin of 5: one fixed of 20, five scrolling of 20, one contra of 20
// after its line. 400 x 200 without bars; the columns scrolled by 120.
class GridGeometryTest : public ::testing::Test {
 protected:
  GridGeometryTest() : Grid(rtl::Create<TCustomGridVd>(nullptr)) {
    Grid->HorzScrollBar()->SetVisibleMode(sbNeverShowVd);
    Grid->VertScrollBar()->SetVisibleMode(sbNeverShowVd);
    Grid->SetBounds(0, 0, 400, 200);
    Grid->OutBoundaryData()->SetTopIndent(5);
    for (rtl::Integer c = 1; c <= 5; ++c) Grid->SetColWidths(c, 100);
    Grid->SetContraColCount(2);
    Grid->SetColWidths(6, 30);
    Grid->SetColWidths(7, 30);
    Grid->SetContraRowCount(1);
    // The columns have 339 - 50 = 289 pixels to show in, so the position may reach 500 - 289 = 211
    // and 120 is kept as given. At their first width of 50 the five columns would fit with nothing
    // to scroll, hence the widths are set before.
    Grid->SetLeftPos(120);
  }
  // Clip comes before Mirror here but after it in CalcBoxRect. The rectangle starts with -1 on
  // every side, so a case that expects zeros proves that CalcBoxRect wrote them and did not leave
  // its output untouched.
  gfx::TRect Box(TGridRect R, bool Clip, bool Mirror = false) {
    gfx::TRect r{-1, -1, -1, -1};
    Grid->CalcBoxRect(R, r, Mirror, Clip);
    return r;
  }
  rtl::Owned<TCustomGridVd> Grid;
};

TEST_F(GridGeometryTest, TheAreasLieWhereTheirLengthsPutThem) {
  TGridAxisDataVd* h = Grid->HorzAxis();
  TGridAxisDataVd* v = Grid->VertAxis();
  // The contra columns take 30 + 30 + 1 from the right, 400 - 61 = 339, and the contra row takes
  // 20 + 1 from the bottom, 200 - 21 = 179.
  EXPECT_EQ((std::vector<rtl::Integer>{h->GridClientStart(), h->FixedBoundary(), h->ContraStart(), h->GridClientStop()}),
            (std::vector<rtl::Integer>{0, 50, 339, 400}));
  EXPECT_EQ((std::vector<rtl::Integer>{v->GridClientStart(), v->FixedBoundary(), v->ContraStart(), v->GridClientStop()}),
            (std::vector<rtl::Integer>{5, 25, 179, 200}));
  EXPECT_EQ(Grid->LeftCol(), 2);
  EXPECT_EQ(Grid->LeftColOffset(), 20);
}

TEST_F(GridGeometryTest, CalcBoxRect) {
  struct Case {
    const char* Name;
    TGridRect Cells;
    gfx::TRect Unclipped;
    gfx::TRect Clipped;
  };
  // Scrolling column c starts at 50 + (c - 1) * 100 - 120, so column 1 is at -70 and column 4 at
  // 230. Clipping holds scrolling cells to 50..339: column 5 is cut from 330..430 to 330..339, and
  // column 1, which ends at 30, becomes a zero rectangle. The block begins in a fixed cell and so
  // keeps its left edge at 0.
  const Case cases[] = {
      {"fixed corner", {0, 0, 0, 0}, {0, 5, 50, 25}, {0, 5, 50, 25}},
      {"scrolled fully out", {1, 1, 1, 1}, {-70, 25, 30, 45}, {0, 0, 0, 0}},
      {"partly scrolled out", {2, 1, 2, 1}, {30, 25, 130, 45}, {50, 25, 130, 45}},
      {"in view", {4, 2, 4, 2}, {230, 45, 330, 65}, {230, 45, 330, 65}},
      {"reaching into the contra area", {5, 1, 5, 1}, {330, 25, 430, 45}, {330, 25, 339, 45}},
      {"contra cells", {6, 6, 7, 6}, {339, 179, 399, 199}, {339, 179, 399, 199}},
      {"a block", {0, 0, 2, 1}, {0, 5, 130, 45}, {0, 5, 130, 45}},
      {"right left of left", {3, 1, 2, 1}, {0, 0, 0, 0}, {0, 0, 0, 0}},
      {"bottom above top", {1, 3, 1, 2}, {0, 0, 0, 0}, {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Box(c.Cells, false), c.Unclipped) << c.Name;
    EXPECT_EQ(Box(c.Cells, true), c.Clipped) << c.Name;
  }
}

TEST_F(GridGeometryTest, MouseCoord) {
  struct Case {
    const char* Name;
    int X, Y;
    TGridCoord Cell;
  };
  // A point becomes a column by adding the scroll position: 250 - 50 + 120 = 320 lies in 300..400,
  // column 4. At ContraStart a scrolling cell that still reaches there wins: column 5 does at x
  // 339, while the scrolling rows end at 25 + 100 = 125, so y 179 is the contra row's. The contra
  // columns end at 339 + 60 = 399, and -1 stands for no cell on that axis alone.
  const Case cases[] = {
      {"fixed", 10, 10, {0, 0}},
      {"top margin", 10, 2, {0, -1}},
      {"partly scrolled first column", 51, 30, {2, 1}},
      {"in view", 250, 50, {4, 2}},
      {"column at ContraStart is scrolling", 339, 30, {5, 1}},
      {"row at ContraStart is contra", 60, 179, {2, 6}},
      {"contra column", 370, 190, {7, 6}},
      {"past the last contra column", 399, 30, {-1, 1}},
      {"at the client's end", 400, 30, {-1, 1}},
      {"past the last scrolling row", 60, 150, {2, -1}},
      {"before the cells", -3, 30, {-1, 1}},
  };
  for (const Case& c : cases) EXPECT_EQ(Grid->MouseCoord(c.X, c.Y), c.Cell) << c.Name;
}

TEST_F(GridGeometryTest, RightToLeftMirrorsRectanglesAndPoints) {
  Grid->SetBiDiMode(ui::bdRightToLeft);
  EXPECT_EQ(Box({0, 0, 0, 0}, false, true), (gfx::TRect{350, 5, 400, 25}));
  // Without the mirror flag the left-to-right rectangle comes back even from a right-to-left grid;
  // CellRect mirrors by itself.
  EXPECT_EQ(Box({0, 0, 0, 0}, false, false), (gfx::TRect{0, 5, 50, 25}));
  EXPECT_EQ(Grid->CellRect(4, 2), (gfx::TRect{70, 45, 170, 65}));
  EXPECT_EQ(Grid->MouseCoord(390, 10), (TGridCoord{0, 0}));
  EXPECT_EQ(Grid->MouseCoord(150, 50), (TGridCoord{4, 2}));
}

TEST(GridModel, LengthsBeyond32BitsKeepExactRectanglesAndHits) {
  rtl::Owned<TCustomGridVd> grid(rtl::Create<TCustomGridVd>(nullptr));
  grid->SetColCount(3);
  // Each width fits a signed 32-bit value, whose maximum is 2147483647, but their sum does not, so
  // sums and positions need a wider type.
  grid->SetColWidths(1, 2000000000);
  grid->SetColWidths(2, 2000000000);
  grid->HorzScrollBar()->SetVisibleMode(sbNeverShowVd);
  EXPECT_EQ(grid->HorzAxis()->RolLen(), 4000000000);
  grid->SetLeftPos(5000000000);
  // The client is 300 wide with 50 fixed: 250 pixels of scrolling room.
  EXPECT_EQ(grid->HorzRolStartVisPos(), 4000000000 - 250);
  EXPECT_EQ(grid->LeftCol(), 2);
  // Column 2 starts at 2000000000 and the position is 3999999750, which puts its left edge far
  // outside the client yet still within 32 bits.
  EXPECT_EQ(grid->CellRect(2, 1), (gfx::TRect{50 + 250 - 2000000000, 20, 300, 40}));
  gfx::TRect clipped;
  grid->CalcCellRect(2, 1, clipped, false);
  EXPECT_EQ(clipped, (gfx::TRect{50, 20, 300, 40}));
  EXPECT_EQ(grid->MouseCoord(299, 30), (TGridCoord{2, 1}));
  EXPECT_EQ(grid->LastFullVisibleCol(), 2);
  // The bar's 32-bit parameters are clamped, not wrapped.
  int position = 0, min = 0, max = 0, page = 0;
  grid->GetHorzScrollBarParams(position, min, max, page);
  EXPECT_EQ(position, 2147483647);
  EXPECT_EQ(max, 2147483647);
  EXPECT_EQ(page, 250);
}

TEST(GridModel, TopRowOutsideTheScrollingRowsIsRefusedAndKeepsThePosition) {
  rtl::Owned<TCustomGridVd> grid(rtl::Create<TCustomGridVd>(nullptr));
  grid->SetRowCount(20);
  grid->SetTopRow(3);
  EXPECT_EQ(grid->VertRolStartVisPos(), 40);
  // 0 is the fixed row and 20 is one past the last. Subtracting the fixed count from the smallest
  // integer would overflow, so the range has to be checked before any such arithmetic.
  for (rtl::Integer row : {0, 20, 1000, std::numeric_limits<rtl::Integer>::min()}) {
    EXPECT_THROW(grid->SetTopRow(row), EInvalidGridOperationVd) << row;
    EXPECT_EQ(grid->VertRolStartVisPos(), 40) << row;
  }
  EXPECT_EQ(vd_test::ErrorText([&] { grid->SetLeftCol(6); }), "Grid index out of range");
  EXPECT_EQ(vd_test::ErrorText([&] { grid->SetLeftCol(std::numeric_limits<rtl::Integer>::min()); }),
            "Grid index out of range");
  // Inside the range the position is taken as it is, past the clamp.
  grid->SetTopRow(19);
  // Row 19 has 18 rows of 20 above it. With both bars showing, the clamp would stop at 380 - (103
  // - 20) = 297.
  EXPECT_EQ(grid->VertRolStartVisPos(), 360);
}

TEST(GridModel, ColWidthsAndRowHeightsOutsideEveryCellAreRefused) {
  rtl::Owned<TCustomGridVd> grid(rtl::Create<TCustomGridVd>(nullptr));
  grid->SetContraColCount(1);
  grid->SetContraRowCount(1);
  // The trailing cells are the last that answer.
  grid->SetColWidths(6, 33);
  grid->SetRowHeights(6, 11);
  EXPECT_EQ(grid->ColWidths(6), 33);
  EXPECT_EQ(grid->RowHeights(6), 11);
  struct Case {
    const char* Name;
    std::function<void(rtl::Integer)> Action;
  };
  const Case cases[] = {
      {"ColWidths", [&](rtl::Integer I) { grid->ColWidths(I); }},
      {"RowHeights", [&](rtl::Integer I) { grid->RowHeights(I); }},
      {"SetColWidths", [&](rtl::Integer I) { grid->SetColWidths(I, 70); }},
      {"SetRowHeights", [&](rtl::Integer I) { grid->SetRowHeights(I, 70); }},
  };
  for (const Case& c : cases)
    for (rtl::Integer index :
         {-1, 7, 1000, std::numeric_limits<rtl::Integer>::min(), std::numeric_limits<rtl::Integer>::max()}) {
      SCOPED_TRACE(std::string(c.Name) + " " + std::to_string(index));
      EXPECT_EQ(vd_test::ErrorText([&] { c.Action(index); }), "Grid index out of range");
      EXPECT_THROW(c.Action(index), EInvalidGridOperationVd);
    }
  // Six cells of 50 and the contra cell's 33. The refused setters asked for 70, so a width stored
  // in spite of the error would show in this sum.
  EXPECT_EQ(grid->GetColsWidth(0, 7), 50 * 6 + 33);
  EXPECT_EQ(grid->GetRowsHeight(0, 7), 20 * 6 + 11);
}

class TPaintLockWatchGrid : public TCustomGridVd {
 public:
  explicit TPaintLockWatchGrid(rtl::TComponent* AOwner) : TCustomGridVd(AOwner) {}
  std::vector<bool> LockedAtCountChange;
  void CelCountChanged() override {
    LockedAtCountChange.push_back(PaintLocked());
    TCustomGridVd::CelCountChanged();
  }
};

TEST(GridModel, DeleteRowRemovesOneScrollingRowUnderAPaintLock) {
  rtl::Owned<TPaintLockWatchGrid> grid(rtl::Create<TPaintLockWatchGrid>(nullptr));
  for (rtl::Integer row = 1; row < 6; ++row) grid->SetRowHeights(row, 10 + row);
  grid->LockedAtCountChange.clear();
  grid->DeleteRow(2);
  // One entry, and it is true: the count changes once and inside the lock, which is released by
  // the time DeleteRow returns.
  EXPECT_EQ(grid->LockedAtCountChange, std::vector<bool>{true});
  EXPECT_FALSE(grid->PaintLocked());
  EXPECT_EQ(grid->RowCount(), 5);
  EXPECT_EQ((std::vector<rtl::Integer>{grid->RowHeights(1), grid->RowHeights(2), grid->RowHeights(3)}),
            (std::vector<rtl::Integer>{11, 13, 14}));
}

TEST(GridModel, DeleteColumnRefusesContraAndFixedColumnsAndChangesNothing) {
  rtl::Owned<TCustomGridVd> grid(rtl::Create<TCustomGridVd>(nullptr));
  grid->SetColWidths(2, 77);
  grid->DeleteColumn(2);
  EXPECT_EQ(grid->ColCount(), 5);
  EXPECT_EQ(grid->ColWidths(2), 50);
  // The message shows that a deletion first moves the column to the last index, here 4. Column 0
  // is fixed and index 4 scrolls, and a move may not cross areas.
  EXPECT_EQ(vd_test::ErrorText([&] { grid->DeleteColumn(0); }), "MoveCel in different areas[FromIndex:0, ToIndex:4");
  grid->SetContraColCount(1);
  // With a contra column the last index is 5 and lies in the contra area, so even the scrolling
  // column 2 cannot be moved there.
  EXPECT_EQ(vd_test::ErrorText([&] { grid->DeleteColumn(2); }), "MoveCel in different areas[FromIndex:2, ToIndex:5");
  EXPECT_EQ(grid->ColCount(), 5);
  EXPECT_EQ(grid->FullColCount(), 6);
}

}  // namespace
