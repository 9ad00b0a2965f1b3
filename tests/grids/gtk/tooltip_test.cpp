// The data grid's title tooltip in real windows: the real pointer (moved by xdotool) over a
// title its sort marker cuts brings up a hint window at the title text's place, showing
// the whole title, and it goes once the pointer leaves the cell.

#include <gtest/gtest.h>

#include "components/tools/windows/hint_window.h"
#include "grids/dbgrid/columns/column_measure.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/ui/hint_window.h"
#include "platform/win/position.h"
#include "tests/grids/gtk/surname_grid_fixture.h"

namespace {

using namespace vd;

class TTooltipGridVd : public TCustomDBGridVd {
  RTL_CLASS(TTooltipGridVd, TCustomDBGridVd)
 public:
  explicit TTooltipGridVd(rtl::TComponent* AOwner) : TCustomDBGridVd(AOwner) {}
};

constexpr char16_t kTitle[] = u"Patient surname";

class GridTooltipTest : public TSurnameGridTest<TTooltipGridVd> {
 protected:
  void SetUp() override {
    TSurnameGridTest::SetUp();
    if (HasFatalFailure()) return;
    Grid->SetShowHint(true);
    Surname->Title()->SetCaption(kTitle);
    Surname->Title()->SetToolTips(true);
    // Only the pointer's leaving may hide the hint here, never the hide timer.
    ui::Application()->SetHintHidePause(0);
    ASSERT_TRUE(GridShown());
    // The title just fits its column: the measuring's 4 pixels and the title's right margin
    // of 2, with a little room. The sort marker's 16 pixels then cut it.
    const rtl::Integer text = TextWidthInFontVd(Grid, Surname->Title()->Font(), kTitle);
    Surname->SetWidth(text + 4 + 2 + 3);
    Surname->Title()->SetSortIndex(1);
    Surname->Title()->SetSortMarker(smUpVd);
  }

  // Moves the real pointer to a client point of the grid and waits until the grid has seen
  // it there.
  ::testing::AssertionResult PointAt(const gfx::TPoint& Client) {
    return PointUntil(Client, [&] { return Grid->HitTest() == Client; });
  }
};

TEST_F(GridTooltipTest, ACutTitleShowsItsTextInARealHintWindowUntilThePointerLeavesTheCell) {
  const rtl::Integer col = Grid->IndicatorOffset();
  const gfx::TRect title = Grid->CellRect(col, 0);
  ASSERT_GT(title.Width(), 0);
  ASSERT_TRUE(PointAt({title.Left + 5, title.Top + title.Height() / 2}));

  ASSERT_TRUE(Until([] { return ui::ActiveHintWindow() != nullptr; })) << "no hint window came up";
  ui::THintWindow* window = ui::ActiveHintWindow();
  EXPECT_EQ(window->ClassType(), THintWindowVd::StaticClass());
  EXPECT_EQ(window->Caption(), kTitle);
  // Where the title's left-aligned text starts, one pixel left and up, on the screen.
  const gfx::TPoint expected = Grid->ClientToScreen(gfx::TPoint{title.Left - 1, title.Top - 1});
  EXPECT_TRUE(Until([&] {
    gfx::TRect r;
    win::GetWindowRect(window->Handle(), r);
    return r.TopLeft() == expected;
  })) << "the hint window is not at the title text";

  // Into the data cell below: the title's hint goes.
  ASSERT_TRUE(PointAt({title.Left + 5, title.Bottom + 8}));
  EXPECT_TRUE(Until([] { return ui::ActiveHintWindow() == nullptr; })) << "the hint stayed after the pointer left";
}

}  // namespace
