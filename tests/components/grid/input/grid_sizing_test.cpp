// Sizing with the mouse: where an edge can be taken, what a drag stores, the line that
// follows the mouse and how it is painted.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/grid/grid.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/recorder.h"
#include "platform/gfx/style.h"
#include "tests/components/grid/input/grid_mouse_fixture.h"

namespace {

using namespace vd;
using vd_test::GridMouseTest;

// Follows a sizing by mouse from finding the edge to painting the line. The first test asks
// CalcSizingState directly, without a press; the others press on an edge and then look at the
// stored length, the invalidated strips or the drawn lines. They share a layout of columns 50 wide
// and rows 20 high in a client of 360 by 200. A drag changes lengths for good, so the table of
// drags sets them back before each case.
TEST_F(GridMouseTest, SizingSpots) {
  // Column edges at 100, 150 ... 300 from the fixed column's 50; row edges at 40, 60 ...
  // X is given left to right; a right-to-left grid is pressed at the mirrored point.
  // Contra cases give X from the trailing area's start.
  struct Case {
    const char* Name;
    int FixedRows;
    int FrozenRows;
    bool Contra;
    bool RightToLeft;
    int X, Y;
    TGridStateVd State;
    // The cell whose length would change: the one before the edge, or the trailing column itself
    // when it is taken by its leading edge. It is -1 where no edge is in reach.
    rtl::Integer Index;
  };
  // The reach is not even on both sides. Around the column edge at 100 it runs from 97 to 104,
  // around the row edge at 40 from 38 to 43, and the neighbours 96, 105, 37 and 44 miss.
  const Case cases[] = {
      {"3 before a column edge", 1, 0, false, false, 97, 10, gsColSizingVd, 1},
      {"4 after a column edge", 1, 0, false, false, 104, 10, gsColSizingVd, 1},
      {"5 after a column edge", 1, 0, false, false, 105, 10, gsNormalVd, -1},
      {"4 before a column edge", 1, 0, false, false, 96, 10, gsNormalVd, -1},
      {"a column edge in a data row", 1, 0, false, false, 100, 30, gsNormalVd, -1},
      {"the fixed column's edge", 1, 0, false, false, 52, 10, gsNormalVd, -1},
      {"a column edge in a frozen title row", 2, 1, false, false, 100, 30, gsNormalVd, -1},
      {"a column edge above a frozen title row", 2, 1, false, false, 100, 10, gsColSizingVd, 1},
      {"no fixed rows", 0, 0, false, false, 100, 10, gsNormalVd, -1},
      {"2 above a row edge", 1, 0, false, false, 10, 38, gsRowSizingVd, 1},
      {"3 below a row edge", 1, 0, false, false, 10, 43, gsRowSizingVd, 1},
      {"4 below a row edge", 1, 0, false, false, 10, 44, gsNormalVd, -1},
      {"3 above a row edge", 1, 0, false, false, 10, 37, gsNormalVd, -1},
      {"a row edge in a data column", 1, 0, false, false, 60, 40, gsNormalVd, -1},
      {"a trailing column by its leading edge", 1, 0, true, false, 3, 10, gsColSizingVd, 6},
      {"just before a trailing column", 1, 0, true, false, -1, 10, gsNormalVd, -1},
      {"right to left: a column edge", 1, 0, false, true, 97, 10, gsColSizingVd, 1},
      {"right to left: past a column edge", 1, 0, false, true, 105, 10, gsNormalVd, -1},
      {"right to left: a row edge", 1, 0, false, true, 10, 40, gsRowSizingVd, 1},
      {"right to left: a row edge in a data column", 1, 0, false, true, 60, 40, gsNormalVd, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Grid->SetFixedRowCount(c.FixedRows);
    Grid->SetFrozenRowCount(c.FrozenRows);
    Grid->SetContraColCount(c.Contra ? 1 : 0);
    Grid->SetBiDiMode(c.RightToLeft ? ui::bdRightToLeft : ui::bdLeftToRight);
    // Worked out after the counts and the direction are set, since the start of the trailing area
    // depends on them. Mirroring then turns 97 into 360 - 97 = 263.
    int x = c.Contra ? Grid->HorzAxis()->ContraStart() + c.X : c.X;
    if (c.RightToLeft) x = Grid->ClientWidth() - x;
    TGridStateVd state = gsNormalVd;
    // Index starts at 0 rather than -1, so the cases that expect -1 show that the call writes it.
    rtl::Integer index = 0, pos = 0, ofs = 0;
    Grid->CalcSizingState(x, c.Y, state, index, pos, ofs);
    EXPECT_EQ(state, c.State);
    EXPECT_EQ(index, c.Index);
    // Set back before the next case lowers the fixed rows, so that the fixed count does not fall
    // below a frozen count left from this one.
    Grid->SetFrozenRowCount(0);
  }
}

TEST_F(GridMouseTest, ADragStoresTheNewLength) {
  // Pressed on an edge, released at X (columns) or Y (rows), mirrored for right to left.
  struct Case {
    const char* Name;
    bool Rows;
    bool Contra;
    bool RightToLeft;
    int From, To;
    rtl::Integer Index;
    rtl::Integer Length;
  };
  // Column 2 starts at 100, so a release at 180 stores 80 and one at 102 stores 2. A release at
  // 101 would give 1 and one at 90 a negative width; both leave the old 50. The trailing column
  // grows as its leading edge moves left: 50 + 20 = 70.
  const Case cases[] = {
      {"a column widened", false, false, false, 150, 180, 2, 80},
      {"a column narrowed to 2", false, false, false, 150, 102, 2, 2},
      {"1 pixel is not stored", false, false, false, 150, 101, 2, 50},
      {"left of the leading edge", false, false, false, 150, 90, 2, 50},
      {"a row", true, false, false, 60, 75, 2, 35},
      {"right to left", false, false, true, 150, 180, 2, 80},
      {"a trailing column from its leading edge", false, true, false, 0, -20, 6, 70},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Pause();
    Grid->SetColWidths(2, 50);
    Grid->SetRowHeights(2, 20);
    Grid->SetContraColCount(c.Contra ? 1 : 0);
    // Column 6 follows the fixed column and the five scrolling ones, so it exists only while there
    // is a trailing column.
    if (c.Contra) Grid->SetColWidths(6, 50);
    Grid->SetBiDiMode(c.RightToLeft ? ui::bdRightToLeft : ui::bdLeftToRight);
    const int base = c.Contra ? Grid->HorzAxis()->ContraStart() : 0;
    // Right to left, 150 becomes 210 and 180 stays 180, so the mouse goes left in the window and
    // the column still gets wider.
    const auto x = [&](int V) { return c.RightToLeft ? Grid->ClientWidth() - (base + V) : base + V; };
    if (c.Rows) {
      Press(10, c.From);
      ASSERT_EQ(Grid->GridState(), gsRowSizingVd);
      MoveTo(10, c.To);
      Release(10, c.To);
      EXPECT_EQ(Grid->RowHeights(c.Index), c.Length);
    } else {
      Press(x(c.From), 10);
      ASSERT_EQ(Grid->GridState(), gsColSizingVd);
      MoveTo(x(c.To), 10);
      Release(x(c.To), 10);
      EXPECT_EQ(Grid->ColWidths(c.Index), c.Length);
    }
    EXPECT_EQ(Grid->GridState(), gsNormalVd);
  }
}

TEST_F(GridMouseTest, TheSizingLineInvalidatesItsOldAndNewStrips) {
  Press(150, 10);
  // The line covers the pixel before the edge, so a move from 150 to 170 repaints 149 to 150,
  // where it was, and 169 to 170, where it goes.
  std::vector<gfx::TRect> rects = InvalidatedBy([&] { MoveTo(170, 10); });
  EXPECT_TRUE(Has(rects, {149, 0, 150, 200}));
  EXPECT_TRUE(Has(rects, {169, 0, 170, 200}));
  // The next move starts from where the line was drawn last.
  rects = InvalidatedBy([&] { MoveTo(175, 10); });
  EXPECT_TRUE(Has(rects, {169, 0, 170, 200}));
  EXPECT_TRUE(Has(rects, {174, 0, 175, 200}));
  // The strip of the press was repaired by the first move. Finding it here again would mean that
  // the last position is not kept.
  EXPECT_FALSE(Has(rects, {149, 0, 150, 200}));
  Release(175, 10);

  Pause();
  Press(10, 60);
  rects = InvalidatedBy([&] { MoveTo(10, 70); });
  EXPECT_TRUE(Has(rects, {0, 59, 360, 60}));
  EXPECT_TRUE(Has(rects, {0, 69, 360, 70}));
  Release(10, 70);
}

TEST_F(GridMouseTest, TheSizingLinesArePaintedInTheDarkShadow) {
  const auto shadow = static_cast<gfx::COLORREF>(
      gfx::ColorToRGB(gfx::StyleServices()->GetSystemColor(gfx::cl3DDkShadow)));
  // The line at the mouse, and a second at the still edge of a scrolling cell.
  struct Case {
    const char* Name;
    bool SizeFixed;
    bool RightToLeft;
    int X, Y;
    std::vector<std::vector<gfx::TPoint>> Lines;
  };
  // Column 2 starts at 100 and row 2 at 40, which puts the still lines at 99 and 39, one pixel
  // before. The order counts as well: the line at the mouse is drawn first.
  const Case cases[] = {
      {"a scrolling column", false, false, 150, 10, {{{149, 0}, {149, 200}}, {{99, 0}, {99, 200}}}},
      {"a fixed column has no still line", true, false, 50, 10, {{{49, 0}, {49, 200}}}},
      {"a row", false, false, 10, 60, {{{0, 59}, {360, 59}}, {{0, 39}, {360, 39}}}},
      // Both lines on the mirrored side: the column spans 210..260 there.
      {"right to left", false, true, 210, 10, {{{209, 0}, {209, 200}}, {{259, 0}, {259, 200}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    Pause();
    Grid->SetBiDiMode(c.RightToLeft ? ui::bdRightToLeft : ui::bdLeftToRight);
    // Lets the edge of the fixed column at 50 be taken, which is refused otherwise, as SizingSpots
    // shows.
    Grid->SizeFixed = c.SizeFixed;
    Press(c.X, c.Y);
    ASSERT_NE(Grid->GridState(), gsNormalVd);
    rtl::Owned<gfx::TBitmap> bmp(rtl::Create<gfx::TBitmap>(Grid->Width(), Grid->Height()));
    gfx::TDrawLog log;
    bmp->Canvas()->Handle()->SetRecorder(&log);
    Grid->PaintTo(bmp->Canvas(), 0, 0);
    // The recorder is taken off before the log goes out of scope; log is declared after bmp and is
    // destroyed first.
    bmp->Canvas()->Handle()->SetRecorder(nullptr);
    std::vector<std::vector<gfx::TPoint>> lines;
    // A paint can draw other lines too, so those of the sizing are told apart by their colour.
    for (const gfx::TDrawRecord& r : log.OfKind(gfx::dkLine))
      if (r.Color == shadow) lines.push_back(r.Points);
    EXPECT_EQ(lines, c.Lines);
    Release(c.X, c.Y);
  }
}

}  // namespace
