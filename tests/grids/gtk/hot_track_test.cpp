// Hot tracking in a real window: the real pointer, moved by xdotool over two data rows of a
// grid with hot tracking and row highlighting, makes each row hot in turn: each row entered
// (and the row left) is repainted whole, and the X server shows the hot row's highlight
// moving with the pointer.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/gfx/color.h"
#include "tests/grids/gtk/surname_grid_fixture.h"

namespace {

using namespace vd;

// Records the grid rectangles repainted whole across every column: the rows painted again.
class THotRowGridVd : public TCustomDBGridVd {
  RTL_CLASS(THotRowGridVd, TCustomDBGridVd)
 public:
  explicit THotRowGridVd(rtl::TComponent* AOwner) : TCustomDBGridVd(AOwner) {}
  void InvalidateRect(const TGridRect& ARect) override {
    if (ARect.Left == 0 && ARect.Right >= ColCount() - 1 && ARect.Top == ARect.Bottom) WholeRows.push_back(ARect.Top);
    TCustomDBGridVd::InvalidateRect(ARect);
  }
  std::vector<rtl::Integer> WholeRows;
};

class GridHotTrackTest : public TSurnameGridTest<THotRowGridVd> {
 protected:
  void SetUp() override {
    TSurnameGridTest::SetUp();
    if (HasFatalFailure()) return;
    TDBGridVdOptions options = Grid->OptionsVd();
    options.Include(dghHotTrack);
    options.Include(dghRowHighlight);
    Grid->SetOptionsVd(options);
    ASSERT_TRUE(GridShown());
  }

  // Moves the real pointer to a client point of the grid until the grid finds it in Cell.
  ::testing::AssertionResult HoverUntilHot(const gfx::TPoint& Client, const TGridCoord& Cell) {
    ::testing::AssertionResult hot = PointUntil(Client, [&] { return Grid->HotTrackCell() == Cell; });
    if (!hot) hot << ": the hot cell stayed " << Grid->HotTrackCell().X << "," << Grid->HotTrackCell().Y;
    return hot;
  }
  bool RowRepainted(rtl::Integer ARow) const {
    return std::find(Grid->WholeRows.begin(), Grid->WholeRows.end(), ARow) != Grid->WholeRows.end();
  }
  // What the X server shows of a row's data cell away from its text and from the pointer.
  gfx::COLORREF CellBackground(rtl::Integer ARow) const {
    const gfx::TRect r = Grid->CellRect(Grid->IndicatorOffset(), ARow);
    return ShowsAt({r.Right - 5, r.Top + r.Height() / 2});
  }
  std::string Backgrounds(rtl::Integer First, rtl::Integer Count) const {
    std::string said = "the rows show";
    for (rtl::Integer row = First; row < First + Count; ++row) said += " " + Hex(CellBackground(row));
    return said;
  }
};

TEST_F(GridHotTrackTest, ThePointerOverTwoRowsMakesEachRowHotInTurn) {
  const rtl::Integer col = Grid->IndicatorOffset();
  const rtl::Integer first = Grid->TopDataOffset();
  const gfx::TRect r1 = Grid->CellRect(col, first);
  const gfx::TRect r2 = Grid->CellRect(col, first + 1);
  ASSERT_GT(r1.Height(), 0);
  const auto plain = static_cast<gfx::COLORREF>(gfx::ColorToRGB(Surname->Color()));

  ASSERT_TRUE(HoverUntilHot({r1.Left + 10, r1.Top + r1.Height() / 2}, {col, first}));
  EXPECT_TRUE(RowRepainted(first)) << "the first row was not painted as the hot row";
  // The highlight shows on the hot row only; the third row stays plain throughout.
  EXPECT_TRUE(Until([&] {
    return CellBackground(first) != plain && CellBackground(first + 1) == plain && CellBackground(first + 2) == plain;
  })) << Backgrounds(first, 3)
      << ", the plain colour is " << Hex(plain);
  const gfx::COLORREF hot = CellBackground(first);

  Grid->WholeRows.clear();
  ASSERT_TRUE(HoverUntilHot({r2.Left + 10, r2.Top + r2.Height() / 2}, {col, first + 1}));
  EXPECT_TRUE(RowRepainted(first)) << "the row left kept its hot look";
  EXPECT_TRUE(RowRepainted(first + 1)) << "the second row was not painted as the hot row";
  EXPECT_TRUE(Until([&] {
    return CellBackground(first) == plain && CellBackground(first + 1) == hot && CellBackground(first + 2) == plain;
  })) << Backgrounds(first, 3)
      << ", the hot colour was " << Hex(hot) << " and the plain one is " << Hex(plain);
}

}  // namespace
