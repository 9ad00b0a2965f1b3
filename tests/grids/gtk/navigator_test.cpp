// The data grid's navigator strip in a real window: the real pointer, moved and pressed by
// xdotool, clicks its buttons at the start of the grid's horizontal bar.

#include <gtest/gtest.h>

#include <string>

#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/scrollbars/navigator.h"
#include "grids/dbgrid/scrollbars/scroll_bar_panel.h"
#include "grids/dbgrid/scrollbars/scroll_bars.h"
#include "grids/dbgrid/search/search_panel.h"
#include "tests/grids/gtk/surname_grid_fixture.h"

namespace {

using namespace vd;

class GridNavigatorTest : public TSurnameGridTest<TCustomDBGridVd> {
 protected:
  void SetUp() override {
    TSurnameGridTest::SetUp();
    if (HasFatalFailure()) return;
    // The extra panel keeps the bar and shows the strip, bound to the grid's source.
    Grid->HorzScrollBar()->ExtraPanel()->SetVisible(true);
    Nav = Grid->HorzScrollBarPanelControl()->ExtraPanel();
    ASSERT_TRUE(GridShown());
    ASSERT_TRUE(Until([this] { return Nav->HandleAllocated() && win::IsWindowVisible(Nav->Handle()); }));
  }

  // Brings the real pointer over a button of the strip until the button knows it is there
  // (the window may reach the server after the program shows it, so the pointer is nudged
  // and brought back), then presses and releases the left button and waits for Done.
  template <class F>
  ::testing::AssertionResult ClickUntil(TNavigateBtnVd Button, F&& Done) {
    TNavButtonVd* button = Nav->NavButtons(Button);
    const gfx::TPoint at = button->ClientToScreen(gfx::TPoint{button->Width() / 2, button->Height() / 2});
    const std::string x = std::to_string(at.X);
    const std::string y = std::to_string(at.Y);
    bool ran = true;
    const bool over = Until([&] {
      if (button->MouseInControl()) return true;
      ran = X().Run({"xdotool", "mousemove", x, std::to_string(at.Y + 1), "mousemove", x, y}) == 0;
      return !ran;
    });
    if (!ran) return ::testing::AssertionFailure() << "xdotool failed (install the xdotool package: scripts/deps.sh)";
    if (!over) return ::testing::AssertionFailure() << "the button never had the pointer at " << x << "," << y;
    if (X().Run({"xdotool", "click", "1"}) != 0) return ::testing::AssertionFailure() << "xdotool could not click";
    if (!Until(Done)) return ::testing::AssertionFailure() << "the click at " << x << "," << y << " did not act";
    return ::testing::AssertionSuccess();
  }

  TDBGridVdNavigatorPanel* Nav = nullptr;
};

TEST_F(GridNavigatorTest, TheStripSitsBeforeTheBarAndItsButtonsMoveTheRecord) {
  ui::TScrollBar* bar = Grid->HorzScrollBarPanelControl()->ScrollBar();
  EXPECT_GT(Nav->Width(), 0);
  EXPECT_EQ(bar->Left(), Nav->Width());
  ASSERT_TRUE(ClickUntil(nbNextVd, [this] { return Data->RecNo() == 2; }));
  ASSERT_TRUE(ClickUntil(nbLastVd, [this] { return Data->RecNo() == 3; }));
  EXPECT_FALSE(Nav->NavButtons(nbNextVd)->Enabled());
  ASSERT_TRUE(ClickUntil(nbFirstVd, [this] { return Data->RecNo() == 1; }));
  ASSERT_TRUE(ClickUntil(nbEditVd, [this] { return Data->State() == db::dsEdit; }));
  EXPECT_TRUE(Nav->NavButtons(nbPostVd)->Enabled());
  ASSERT_TRUE(ClickUntil(nbCancelVd, [this] { return Data->State() == db::dsBrowse; }));
}

}  // namespace
