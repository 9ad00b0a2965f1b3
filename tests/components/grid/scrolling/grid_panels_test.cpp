// The scroll-bar panels: where the grid puts them and its size grips, and how a panel
// hands ranges to its bar and presses and drags to the grid.

#include "components/grid/scrolling/grid_scroll_bar_panel.h"

#include <gtest/gtest.h>

#include <memory>

#include "platform/gfx/region.h"
#include "platform/win/input.h"
#include "platform/win/messages.h"
#include "platform/win/position.h"
#include "tests/components/grid/grid_fixture.h"

namespace {

using namespace vd;
using vd_test::TProbeGridVd;

// Builds probe grids of known pixel size and compares the rectangles and states of their bar
// panels, corner panel and extra size grip with worked-out numbers. Layout tests change a setting,
// convert the panels' bounds into rectangles and compare them, so they depend on the grid having
// laid itself out by then. Input tests press or drag the bar's own window and read what the probe
// grid recorded on the way. Counters and message observers are set up after the grid is built, so
// that the building itself is not counted.
gfx::TRect BoundsOf(ui::TControl* Control) {
  return {Control->Left(), Control->Top(), Control->Left() + Control->Width(), Control->Top() + Control->Height()};
}

class GridPanelsTest : public TStdTest {
 protected:
  // 300 x 200 with ten columns and twenty rows: both bars, 17 pixels each.
  TProbeGridVd* GridWithBothBars(bool RightToLeft = false) {
    // Ten columns of 50 need 500 of the 300 pixels and twenty rows of 20 need 400 of the 200, so
    // both axes overflow even before a bar takes its share.
    TProbeGridVd* grid = Make<TProbeGridVd>(0, 0, 300, 200);
    if (RightToLeft) grid->SetBiDiMode(ui::bdRightToLeft);
    grid->SetColCount(10);
    grid->SetRowCount(20);
    grid->UpdateBoundaries();
    return grid;
  }
  struct TLayout {
    gfx::TRect Vert, Horz, Corner;
    // Lets one expectation compare all three rectangles, so a panel that moves along with a
    // neighbour is caught too.
    friend bool operator==(const TLayout&, const TLayout&) = default;
  };
  static TLayout LayoutOf(TCustomGridVd* Grid) {
    return {BoundsOf(Grid->VertScrollBarPanelControl()), BoundsOf(Grid->HorzScrollBarPanelControl()),
            BoundsOf(Grid->CornerScrollBarPanelControl())};
  }
};

TEST_F(GridPanelsTest, TheDefaultCornerWithBothBarsOneBarAndNone) {
  TProbeGridVd* both = GridWithBothBars();
  // The vertical bar starts at 300 - 17 = 283 and stops at 200 - 17 = 183, leaving a 17 by 17
  // square where the two bars would meet. The corner panel fills it.
  EXPECT_EQ(LayoutOf(both).Vert, (gfx::TRect{283, 0, 300, 183}));
  EXPECT_EQ(LayoutOf(both).Horz, (gfx::TRect{0, 183, 283, 200}));
  EXPECT_EQ(LayoutOf(both).Corner, (gfx::TRect{283, 183, 300, 200}));
  EXPECT_EQ(both->CornerScrollBarPanelControl()->GripActiveStatus(), gasAutoVd);
  EXPECT_EQ(both->CornerScrollBarPanelControl()->Position(), sgpBottomRight);
  EXPECT_FALSE(both->CornerScrollBarPanelControl()->TriangleWindow());
  EXPECT_FALSE(both->ExtraSizeGripControl()->Visible());

  // 320 wide: after the vertical bar's 17 the five columns still fit.
  TProbeGridVd* vertOnly = Make<TProbeGridVd>(0, 0, 320, 200);
  vertOnly->SetRowCount(20);
  vertOnly->UpdateBoundaries();
  // Without a horizontal bar nothing is kept free at the bottom: the vertical bar runs the full
  // 200 pixels and the corner panel has no width.
  EXPECT_EQ(LayoutOf(vertOnly).Vert, (gfx::TRect{303, 0, 320, 200}));
  EXPECT_EQ(LayoutOf(vertOnly).Horz.Height(), 0);
  EXPECT_EQ(LayoutOf(vertOnly).Corner.Width(), 0);

  TProbeGridVd* none = Make<TProbeGridVd>(0, 0, 320, 140);
  // The default cells fit into 320 by 140, so there is no bar and no corner to fill. Forcing the
  // grip creates one at 320 - 17 and 140 - 17, and it is triangular, unlike the square corner
  // between two bars.
  none->SetSizeGripAlwaysShow(true);
  EXPECT_EQ(LayoutOf(none).Corner, (gfx::TRect{303, 123, 320, 140}));
  EXPECT_EQ(LayoutOf(none).Vert.Width(), 0);
  EXPECT_EQ(LayoutOf(none).Horz.Height(), 0);
  EXPECT_TRUE(none->CornerScrollBarPanelControl()->TriangleWindow());
  EXPECT_EQ(none->CornerScrollBarPanelControl()->GripActiveStatus(), gasAlwaysVd);
}

TEST_F(GridPanelsTest, OtherGripPositionsLeftToRightAndRightToLeft) {
  struct Case {
    const char* Name;
    bool RightToLeft;
    TSizeGripPosition Position;
    TLayout Layout;
    gfx::TRect Grip;
    // The place where the grip ends up. Right to left it is the mirror image of the requested one,
    // so a requested top right is reported as top left.
    TSizeGripPosition GripPosition;
  };
  // A grip beside the end of a bar shortens that bar: at the top right the vertical bar starts at
  // 17 instead of 0, and at the bottom left the horizontal one does. A grip at the top left
  // touches neither. Left to right the corner panel is then empty and the vertical bar takes the
  // full height; right to left with a bottom left grip, both lower corners are taken and the
  // horizontal bar lies between them, from 17 to 283.
  const Case cases[] = {
      {"top left", false, sgpTopLeft,
       {{283, 0, 300, 200}, {0, 183, 283, 200}, {300, 200, 300, 200}}, {0, 0, 17, 17}, sgpTopLeft},
      {"top right", false, sgpTopRight,
       {{283, 17, 300, 200}, {0, 183, 283, 200}, {300, 200, 300, 200}}, {283, 0, 300, 17}, sgpTopRight},
      {"bottom left", false, sgpBottomLeft,
       {{283, 0, 300, 200}, {17, 183, 283, 200}, {300, 200, 300, 200}}, {0, 183, 17, 200}, sgpBottomLeft},
      {"bottom right, right to left", true, sgpBottomRight,
       {{0, 0, 17, 183}, {17, 183, 300, 200}, {0, 183, 17, 200}}, {0, 0, 0, 0}, sgpBottomRight},
      {"top right, right to left", true, sgpTopRight,
       {{0, 17, 17, 200}, {17, 183, 300, 200}, {0, 200, 0, 200}}, {0, 0, 17, 17}, sgpTopLeft},
      {"bottom left, right to left", true, sgpBottomLeft,
       {{0, 0, 17, 183}, {17, 183, 283, 200}, {0, 183, 17, 200}}, {283, 183, 300, 200}, sgpBottomRight},
  };
  for (const Case& c : cases) {
    TProbeGridVd* grid = GridWithBothBars(c.RightToLeft);
    // The layout is read straight after this call with no UpdateBoundaries between, so the setter
    // itself has to move the panels.
    grid->SetSizeGripPostion(c.Position);
    EXPECT_EQ(LayoutOf(grid), c.Layout) << c.Name;
    // Here the corner panel carries the grip, mirrored to the bottom left, so the checks of the
    // extra grip are skipped.
    if (c.Position == sgpBottomRight) {
      EXPECT_EQ(grid->CornerScrollBarPanelControl()->Position(), sgpBottomLeft) << c.Name;
      continue;
    }
    EXPECT_EQ(BoundsOf(grid->ExtraSizeGripControl()), c.Grip) << c.Name;
    EXPECT_EQ(grid->ExtraSizeGripControl()->Position(), c.GripPosition) << c.Name;
    EXPECT_EQ(grid->ExtraSizeGripControl()->GripActiveStatus(), gasAlwaysVd) << c.Name;
    EXPECT_EQ(grid->CornerScrollBarPanelControl()->GripActiveStatus(), gasNeverVd) << c.Name;
  }
}

// A triangular grip's window is cut to the size the layout gave it, not to the size it
// had when it turned triangular.
TEST_F(GridPanelsTest, TriangularGripsAreCutToTheirLaidOutSize) {
  // Compares the window's actual region with one built afresh from the panel's present position
  // and size. GetWindowRgn copies into a region that must already exist, hence the empty one, and
  // its ERROR result, which a window without a region gives, counts as not cut.
  const auto cutToSize = [](TSizeGripPanelVd* Panel) {
    std::unique_ptr<gfx::TRegion> actual(gfx::CreateRectRgn(0, 0, 0, 0));
    if (win::GetWindowRgn(Panel->Handle(), actual.get()) == gfx::ERROR) return false;
    std::unique_ptr<gfx::TRegion> expected(CreateSizeGripRegionVd(Panel->Position(), Panel->Width(), Panel->Height()));
    return gfx::EqualRgn(actual.get(), expected.get());
  };
  TProbeGridVd* topLeft = GridWithBothBars();
  topLeft->SetSizeGripPostion(sgpTopLeft);
  ASSERT_TRUE(topLeft->ExtraSizeGripControl()->TriangleWindow());
  ASSERT_EQ(BoundsOf(topLeft->ExtraSizeGripControl()), (gfx::TRect{0, 0, 17, 17}));
  EXPECT_TRUE(cutToSize(topLeft->ExtraSizeGripControl()));
  // Wider bars make a bigger grip that stays triangular.
  topLeft->VertScrollBar()->SetSize(25);
  topLeft->HorzScrollBar()->SetSize(25);
  ASSERT_EQ(BoundsOf(topLeft->ExtraSizeGripControl()), (gfx::TRect{0, 0, 25, 25}));
  EXPECT_TRUE(cutToSize(topLeft->ExtraSizeGripControl()));

  TProbeGridVd* none = Make<TProbeGridVd>(0, 0, 320, 140);
  none->SetSizeGripAlwaysShow(true);
  ASSERT_TRUE(none->CornerScrollBarPanelControl()->TriangleWindow());
  EXPECT_TRUE(cutToSize(none->CornerScrollBarPanelControl()));
  none->VertScrollBar()->SetSize(25);
  none->HorzScrollBar()->SetSize(25);
  // Both edges move in by 25: 320 - 25 = 295 and 140 - 25 = 115.
  ASSERT_EQ(BoundsOf(none->CornerScrollBarPanelControl()), (gfx::TRect{295, 115, 320, 140}));
  EXPECT_TRUE(cutToSize(none->CornerScrollBarPanelControl()));
}

TEST_F(GridPanelsTest, AResizeThatHidesTheVerticalBarReportsTheNewLayoutOnce) {
  TProbeGridVd* grid = Make<TProbeGridVd>(0, 0, 320, 140);
  // Eight rows of 20 need 160 pixels: more than the first height of 140, less than the later 200.
  grid->SetRowCount(8);
  grid->UpdateBoundaries();
  ASSERT_TRUE(grid->VertScrollBar()->IsScrollBarShowing());
  grid->PanelsLaidOut = 0;
  grid->SetBounds(0, 0, 320, 200);
  // Runs queued messages before counting, so a second layout that was merely posted would show up
  // as well.
  H.Pump();
  EXPECT_FALSE(grid->VertScrollBar()->IsScrollBarShowing());
  EXPECT_EQ(grid->PanelsLaidOut, 1);
}

TEST_F(GridPanelsTest, RangesThatCannotScrollDisableTheBarWithoutItsCancelModeHandling) {
  TProbeGridVd* grid = GridWithBothBars();
  TGridScrollBarPanelControlVd* panel = grid->VertScrollBarPanelControl();
  ui::TScrollBar* bar = panel->ScrollBar();
  // Held on the thumb, the bar has the mouse; its cancel-mode handling would let it go.
  H.MouseDown(At(bar, 8, 30));
  ASSERT_EQ(win::GetCapture(), bar->Handle());
  std::vector<bool> ignoring;
  // Notes the panel's flag at the moment the cancel message reaches the bar, since it is down
  // again once SetParams returns.
  win::TMessageObserver previous = win::SetMessageObserver([&](const win::TMessageRecord& M) {
    if (M.Wnd == bar->Handle() && M.Msg == win::WM_CANCELMODE) ignoring.push_back(panel->IgnoreCancelMode());
  });
  // A maximum of 3 below the minimum of 10 is raised to 10, and the position 5 is pulled up to it,
  // which leaves a range of one point.
  panel->SetParams(5, 10, 3, 0);
  // The observer refers to local variables, so it must be gone before they are.
  win::SetMessageObserver(previous);
  EXPECT_EQ((std::vector<int>{bar->Position(), bar->Min(), bar->Max()}), (std::vector<int>{10, 10, 10}));
  EXPECT_FALSE(bar->Enabled());
  EXPECT_EQ(ignoring, std::vector<bool>{true});
  EXPECT_FALSE(panel->IgnoreCancelMode());

  panel->SetParams(0, 0, 99, 50);
  EXPECT_TRUE(bar->Enabled());
  EXPECT_EQ(bar->PageSize(), 50);
  // A page larger than the range is refused by the bar and the bar is disabled.
  panel->SetParams(0, 0, 40, 60);
  EXPECT_FALSE(bar->Enabled());
  EXPECT_EQ(bar->Max(), 40);
  H.MouseUp(At(bar, 8, 30));
}

TEST_F(GridPanelsTest, APressCountsOnlyWhenTheGridTakesTheFocusAndNeverActivates) {
  TProbeGridVd* grid = GridWithBothBars();
  ui::TScrollBar* bar = grid->VertScrollBarPanelControl()->ScrollBar();
  grid->FocusAnswer = false;
  // The bar is 183 high and its lower arrow takes the last 17 pixels, from 166 on, so 170 is a
  // press on that arrow.
  H.Click(bar->Handle(), gfx::TPoint{8, 170});
  EXPECT_EQ(grid->TrySetFocusCalls, 1);
  // The grid was asked for the focus and refused, so the press never became a scroll message.
  EXPECT_EQ(grid->ScrollMessages, std::vector<std::string>{});
  grid->FocusAnswer = true;
  H.Click(bar->Handle(), gfx::TPoint{8, 170});
  EXPECT_EQ(grid->TrySetFocusCalls, 2);
  ASSERT_FALSE(grid->ScrollMessages.empty());
  EXPECT_EQ(grid->ScrollMessages.front(), "V 1 mirror 1");
  // MA_NOACTIVATE keeps the window from being activated but still lets the mouse message through,
  // so the press can reach the bar.
  EXPECT_EQ(bar->Perform(win::WM_MOUSEACTIVATE, 0, 0), win::MA_NOACTIVATE);
}

TEST_F(GridPanelsTest, RightToLeftTheThumbAtTheFarLeftScrollsToTheLastColumns) {
  TProbeGridVd* grid = GridWithBothBars(true);
  TGridScrollBarPanelControlVd* panel = grid->HorzScrollBarPanelControl();
  ui::TScrollBar* bar = panel->ScrollBar();
  ASSERT_TRUE(bar->Enabled());
  // The grid at its start: the bar's position is the page, shown at the right end.
  const int thumbRight = bar->Width() - 17 - 2;
  std::vector<int> handed;
  // The panel's own handler is kept and called from the new one; without that the grid would get
  // no scroll messages. The position is noted first because the handler receives it by reference
  // and may change it.
  ui::TScrollEvent own = panel->OnScroll();
  panel->SetOnScroll([&](rtl::TObject* Sender, ui::TScrollCode Code, int& Pos) {
    if (Code == ui::scTrack) handed.push_back(Pos);
    own(Sender, Code, Pos);
  });
  H.Drag(bar->Handle(), gfx::TPoint{thumbRight, 8}, gfx::TPoint{-200, 8}, 4);
  ASSERT_FALSE(handed.empty());
  // The left end arrives as the largest position, already counted from the right. The grid
  // therefore gets it with mirroring off; mirroring it again would lead back to the first columns.
  EXPECT_EQ(handed.back(), bar->Max());
  const auto tracked = std::find(grid->ScrollMessages.begin(), grid->ScrollMessages.end(), "H 5 mirror 0");
  EXPECT_NE(tracked, grid->ScrollMessages.end()) << ::testing::PrintToString(grid->ScrollMessages);
}

TEST_F(GridPanelsTest, TheBarSitsInThePanelsBottomRightCornerWithTheBoxSize) {
  TProbeGridVd* grid = GridWithBothBars();
  grid->VertScrollBar()->SetSize(25);
  grid->UpdateBoundaries();
  TGridScrollBarPanelControlVd* vert = grid->VertScrollBarPanelControl();
  EXPECT_EQ(vert->Width(), 25);
  EXPECT_EQ(BoundsOf(vert->ScrollBar()), (gfx::TRect{0, 0, 25, vert->Height()}));
  // A panel wider than its bar's box keeps the bar at its far edge.
  TGridScrollBarPanelControlVd* horz = grid->HorzScrollBarPanelControl();
  // The panel becomes 27 high while the bar's box stays 17, so the bar begins at 27 - 17 = 10.
  horz->SetBounds(horz->Left(), horz->Top() - 10, horz->Width(), horz->Height() + 10);
  EXPECT_EQ(BoundsOf(horz->ScrollBar()), (gfx::TRect{0, 10, horz->Width(), 27}));
}

}  // namespace
