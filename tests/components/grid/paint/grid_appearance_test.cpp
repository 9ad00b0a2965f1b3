// The grid's look: line colours and their defaults, the out-of-boundary strips, the
// background picture's rectangle, the shared draw style and a grid's own selection
// parameters.

#include <gtest/gtest.h>

#include <memory>

#include "components/grid/grid.h"
#include "platform/gfx/style_test.h"
#include "platform/sys/process.h"
#include "tests/components/grid/grid_fixture.h"

namespace {

using namespace vd;
using vd_test::TProbeGridVd;

// Puts the classic style back after a test that set another.
class GridAppearanceTest : public ::testing::Test {
 protected:
  // The active style is global, so it would leak into the next test. This body runs before the
  // members are destroyed, so Grid is freed under the classic style.
  ~GridAppearanceTest() override { gfx::TStyleManager::SetActiveStyle(nullptr); }
  // Each call activates a new style object, so element colours set on an earlier one do not carry
  // over. The returned pointer lets a test go on changing the style while it is active.
  std::shared_ptr<gfx::TTestStyleServices> UseTestStyle(bool Custom, bool ListViewTheming = false) {
    auto style = std::make_shared<gfx::TTestStyleServices>();
    style->SetCustom(Custom);
    style->SetListViewThemingAvailable(ListViewTheming);
    gfx::TStyleManager::SetActiveStyle(style);
    return style;
  }
  rtl::Owned<TProbeGridVd> Grid{rtl::Create<TProbeGridVd>(nullptr)};
};

// A line colour is either stored or derived. Unset, the bright colour serves the data lines and
// the dark one the fixed lines.
TEST_F(GridAppearanceTest, DefaultLineColoursFollowTheGridsColour) {
  TGridLineColorsVd* colors = Grid->GridLineColors();
  EXPECT_EQ(colors->GetDataHorzColor(), gfx::clSilver);
  EXPECT_EQ(colors->GetDataVertColor(), gfx::clSilver);
  EXPECT_EQ(colors->GetFixedHorzColor(), gfx::clGray);
  EXPECT_EQ(colors->GetFixedVertColor(), gfx::clGray);
  // Silver lines would vanish on a silver grid, so the derived bright colour moves to gray while
  // still counting as not set.
  Grid->SetColor(gfx::clSilver);
  EXPECT_EQ(colors->GetBrightColor(), gfx::clGray);
  EXPECT_FALSE(colors->BrightColorSet());
  colors->SetBrightColor(0x123456);
  EXPECT_EQ(colors->GetDataHorzColor(), 0x123456);
  EXPECT_TRUE(colors->BrightColorSet());
  EXPECT_FALSE(colors->DarkColorSet());
  // clDefault is no colour of its own here: assigning it drops the stored value and returns to the
  // derived one.
  colors->SetBrightColor(gfx::clDefault);
  EXPECT_FALSE(colors->BrightColorSet());
}

TEST_F(GridAppearanceTest, UnderACustomStyleBothBaseColoursAreTheFixedCellsBorder) {
  auto style = UseTestStyle(true);
  // Two elements get different borders so that the result shows which one was read: the gradient
  // cell for a grid that is not flat, the plain fixed cell for a flat one.
  style->SetElementColor(gfx::TCustomStyleServices::GetElementDetails(gfx::tgGradientFixedCellNormal),
                         gfx::ecBorderColor, 0x0A0B0C);
  style->SetElementColor(gfx::TCustomStyleServices::GetElementDetails(gfx::tgFixedCellNormal), gfx::ecBorderColor,
                         0x010203);
  TGridLineColorsVd* colors = Grid->GridLineColors();
  EXPECT_EQ(colors->GetBrightColor(), 0x0A0B0C);
  EXPECT_EQ(colors->GetDarkColor(), 0x0A0B0C);
  Grid->SetFlat(true);
  EXPECT_EQ(colors->GetBrightColor(), 0x010203);
  // A themed style that is not custom keeps the classic derivation.
  UseTestStyle(false);
  // The grid is still flat at this point, but without a custom style that no longer matters.
  EXPECT_EQ(colors->GetDarkColor(), gfx::clGray);
}

TEST_F(GridAppearanceTest, CellAndBoundaryLineColoursByArea) {
  // Five distinct values, none of them a default, so a colour taken from the wrong property shows
  // up as a mismatch.
  constexpr gfx::TColor kVertContraVert = 0x0000F1, kHorzContraHorz = 0x00F200, kVertContraBorder = 0xF30000,
                        kHorzContraBorder = 0x0000F4, kVertFrozenBorder = 0x00F500;
  TGridLineColorsVd* colors = Grid->GridLineColors();
  colors->SetVertAreaContraVertColor(kVertContraVert);
  colors->SetHorzAreaContraHorzColor(kHorzContraHorz);
  colors->SetVertAreaContraBorderColor(kVertContraBorder);
  colors->SetHorzAreaContraBorderColor(kHorzContraBorder);
  colors->SetVertAreaFrozenBorderColor(kVertFrozenBorder);
  // Columns: 0 fixed, 1 frozen, 2..6 data, 7 contra; rows: 0 fixed, 1..5 data, 6 contra.
  Grid->SetFixedColCount(2);
  // Frozen columns are counted within the fixed ones: two fixed with one frozen leave column 0
  // plainly fixed and column 1 frozen.
  Grid->SetFrozenColCount(1);
  Grid->SetContraColCount(1);
  Grid->SetContraRowCount(1);
  struct Case {
    const char* Name;
    rtl::Integer Col, Row;
    gfx::TColor Color;
  };
  // A contra row takes the vertical area's colour and a contra column the horizontal area's. Where
  // the two cross, at 7:6, the row's colour wins.
  const Case cases[] = {
      {"fixed column", 0, 3, gfx::clGray},     {"fixed row", 3, 0, gfx::clGray},
      {"frozen column", 1, 3, gfx::clSilver},  {"data", 3, 3, gfx::clSilver},
      {"contra row", 3, 6, kVertContraVert},   {"contra column", 7, 3, kHorzContraHorz},
      {"both contra", 7, 6, kVertContraVert},
  };
  for (const Case& c : cases) EXPECT_EQ(colors->GetCellLineColor(c.Col, c.Row), c.Color) << c.Name;

  // The border colour belongs to the first contra index. One before it, column 6 or row 5, gets
  // the ordinary bright line colour.
  EXPECT_EQ(colors->GetColContraBoundaryColor(7), kVertContraBorder);
  EXPECT_EQ(colors->GetColContraBoundaryColor(6), gfx::clSilver);
  EXPECT_EQ(colors->GetRowContraBoundaryColor(6), kHorzContraBorder);
  EXPECT_EQ(colors->GetRowContraBoundaryColor(5), gfx::clSilver);
  // The boundary is asked for by the last frozen index, column 1. Column 0 lies before it, and no
  // row is frozen yet, so both of those fall back to silver.
  EXPECT_EQ(colors->GetColFrozenBoundaryColor(1), kVertFrozenBorder);
  EXPECT_EQ(colors->GetColFrozenBoundaryColor(0), gfx::clSilver);
  EXPECT_EQ(colors->GetRowFrozenBoundaryColor(0), gfx::clSilver);
  // The single fixed row is now frozen as well. No frozen border colour was set for rows, so the
  // dark default answers.
  Grid->SetFrozenRowCount(1);
  EXPECT_EQ(colors->GetRowFrozenBoundaryColor(0), gfx::clGray);
  // The stored frozen colour stays set, but with nothing frozen it is no longer used.
  Grid->SetFrozenColCount(0);
  EXPECT_EQ(colors->GetColFrozenBoundaryColor(1), gfx::clSilver);
}

TEST_F(GridAppearanceTest, OutBoundaryStripsGiveTheirCornersByPriority) {
  TGridOutBoundaryDataVd* out = Grid->OutBoundaryData();
  gfx::TRect r{1, 2, 3, 4};
  // With an indent of zero there is no strip: the call returns false and must leave the caller's
  // rectangle as it was.
  EXPECT_FALSE(out->GetOutBoundaryRect(r, cbtTopVd));
  EXPECT_EQ(r, (gfx::TRect{1, 2, 3, 4}));
  out->SetTopIndent(5);
  out->SetLeftIndent(3);
  out->SetRightIndent(4);
  out->SetBottomIndent(6);
  const auto strip = [&](TGridCellBorderTypeVd Side) {
    gfx::TRect s;
    EXPECT_TRUE(out->GetOutBoundaryRect(s, Side));
    return s;
  };
  // 300 x 120, all corners to the horizontal strips.
  EXPECT_EQ(strip(cbtTopVd), (gfx::TRect{0, 0, 300, 5}));
  // The bottom strip starts at 120 - 6 = 114. The side strips then run from 5 to 114, between the
  // two horizontal ones, so no corner is covered twice.
  EXPECT_EQ(strip(cbtBottomVd), (gfx::TRect{0, 114, 300, 120}));
  EXPECT_EQ(strip(cbtLeftVd), (gfx::TRect{0, 5, 3, 114}));
  EXPECT_EQ(strip(cbtRightVd), (gfx::TRect{296, 5, 300, 114}));
  // Three corners go to the vertical strips while the right bottom one stays horizontal. The
  // bottom strip therefore starts at 3 but still reaches 300, and the right strip starts at 0 but
  // stops at 114.
  out->SetLeftTopDrawPriority(crpVerticalDataPriorityVd);
  out->SetRightTopDrawPriority(crpVerticalDataPriorityVd);
  out->SetLeftBottomDrawPriority(crpVerticalDataPriorityVd);
  EXPECT_EQ(strip(cbtTopVd), (gfx::TRect{3, 0, 296, 5}));
  EXPECT_EQ(strip(cbtBottomVd), (gfx::TRect{3, 114, 300, 120}));
  EXPECT_EQ(strip(cbtLeftVd), (gfx::TRect{0, 0, 3, 120}));
  EXPECT_EQ(strip(cbtRightVd), (gfx::TRect{296, 0, 300, 114}));
}

TEST_F(GridAppearanceTest, TheLeftBottomPriorityAloneDoesNotLayTheGridOut) {
  TGridOutBoundaryDataVd* out = Grid->OutBoundaryData();
  Grid->Record();
  out->SetLeftBottomDrawPriority(crpVerticalDataPriorityVd);
  EXPECT_EQ(Grid->Log, std::vector<std::string>{});
  out->SetRightBottomDrawPriority(crpVerticalDataPriorityVd);
  out->SetTopIndent(2);
  out->SetTopIndent(2);
  // Two entries for three calls: the right bottom priority and the first indent each lay the grid
  // out, and repeating the same indent does nothing.
  EXPECT_EQ(Grid->Log, (std::vector<std::string>{"UpdateBoundaries", "UpdateBoundaries"}));
}

TEST(GridBackground, PictureRectangleByPlacement) {
  struct Case {
    const char* Name;
    // A picture of zero size has no ratio to scale by, so fitting it gives back the whole bound
    // rectangle.
    rtl::Integer W, H;
    // Fit takes the smaller scale and fill the larger. For 200 x 100 in 100 x 100, fit halves it
    // to 100 x 50 and centres it at 20 + 25 = 45; fill keeps 200 x 100 and overhangs by 50 on each
    // side, from -40 to 160.
    TImagePlacementVd Placement;
    // Margins shift the placed picture without shrinking it: centred at 40, 60, margins of 5 and 7
    // move it to 45, 67.
    rtl::Integer HorzMargin, VertMargin;
    // An odd remainder is rounded down: a width of 41 leaves 59, half of that is 29, so the left
    // edge is 10 + 29 = 39. For a tiled picture this is the first tile.
    gfx::TRect Expected;
  };
  // A bound rectangle of 100 x 100 at (10, 20).
  const Case cases[] = {
      {"fit, wide", 200, 100, ipFitVd, 0, 0, {10, 45, 110, 95}},
      {"fit, tall", 50, 100, ipFitVd, 0, 0, {35, 20, 85, 120}},
      {"fill, wide", 200, 100, ipFillVd, 0, 0, {-40, 20, 160, 120}},
      {"fill, tall", 100, 200, ipFillVd, 0, 0, {10, -30, 110, 170}},
      {"fit without a size", 0, 0, ipFitVd, 0, 0, {10, 20, 110, 120}},
      {"stretch", 30, 40, ipStretchVd, 0, 0, {10, 20, 110, 120}},
      {"centre", 40, 20, ipCenterCenterVd, 0, 0, {40, 60, 80, 80}},
      {"centre with margins", 40, 20, ipCenterCenterVd, 5, 7, {45, 67, 85, 87}},
      {"top right", 40, 20, ipTopRightVd, 0, 0, {70, 20, 110, 40}},
      {"bottom centre", 41, 20, ipBottomCenterVd, 0, 0, {39, 100, 80, 120}},
      {"tile", 40, 20, ipTileVd, 3, 0, {13, 20, 53, 40}},
      {"reduce-fit, small", 40, 20, ipReduceFitVd, 2, 3, {12, 23, 52, 43}},
      {"reduce-fit, large", 200, 100, ipReduceFitVd, 0, 0, {10, 45, 110, 95}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CalcGridBackgroundRect({10, 20, 110, 120}, c.W, c.H, c.Placement, c.HorzMargin, c.VertMargin), c.Expected)
        << c.Name;
}

TEST_F(GridAppearanceTest, TheBackgroundSitsInsideTheMarginsAndShowsOnlyWhenVisible) {
  TGridBackgroundDataVd* background = Grid->BackgroundData();
  EXPECT_FALSE(Grid->IsBackgroundShowing());
  EXPECT_EQ(background->Placement(), ipCenterCenterVd);
  Grid->OutBoundaryData()->SetLeftIndent(7);
  // Now the cells need both bars, whose room is not the background's.
  EXPECT_EQ(background->BoundRect(), (gfx::TRect{7, 0, 283, 103}));
  // Hiding the bars gives their 17 pixels back on each axis: the right edge returns from 283 to
  // 300, and the bottom would be 120 but for the indent of 9 set next.
  Grid->HorzScrollBar()->SetVisible(false);
  Grid->VertScrollBar()->SetVisible(false);
  Grid->OutBoundaryData()->SetBottomIndent(9);
  EXPECT_EQ(background->BoundRect(), (gfx::TRect{7, 0, 300, 111}));
  background->SetVisible(true);
  // No picture has been assigned, so showing depends on the visible flag and not on there being an
  // image.
  EXPECT_TRUE(Grid->IsBackgroundShowing());
}

// Draws nothing: it notes each change of its draw style.
class TStyleWatchGrid : public TCustomGridVd {
 public:
  TStyleWatchGrid(rtl::TComponent* AOwner) : TCustomGridVd(AOwner) {}
  // Null until MakeGrid sets it. A notice that comes earlier is dropped.
  std::vector<std::string>* Changes = nullptr;
  std::string Tag;
  void DrawStyleChanged() override {
    if (Changes != nullptr) Changes->push_back(Tag);
    TCustomGridVd::DrawStyleChanged();
  }
};

class GridDrawStyleTest : public GridAppearanceTest {
 protected:
  // The fixture owns the grid and the caller gets a plain pointer. It stays valid when the vector
  // grows, since the owners move and the grids do not.
  TStyleWatchGrid* MakeGrid(const char* Tag) {
    auto* grid = rtl::Create<TStyleWatchGrid>(nullptr);
    grid->Tag = Tag;
    grid->Changes = &Changes;
    Grids.emplace_back(grid);
    return grid;
  }
  std::vector<std::string> Changes;
  // Declared after Changes so that it is destroyed first: a grid that is notified while being
  // freed can still write to the log.
  std::vector<rtl::Owned<TStyleWatchGrid>> Grids;
};

TEST_F(GridDrawStyleTest, ChangesReachTheAttachedGridsInListOrder) {
  rtl::Owned<TGridDrawStyleVd> style(rtl::Create<TGridDrawStyleVd>(nullptr));
  TStyleWatchGrid* a = MakeGrid("a");
  TStyleWatchGrid* b = MakeGrid("b");
  // Attached in the reverse of the order of creation, so the expected b, a proves that the list
  // follows attachment.
  b->SetDrawStyle(style.get());
  a->SetDrawStyle(style.get());
  // A grid is on one style's list at a time: taking the new style removed it from the default's.
  EXPECT_FALSE(GetGridDefaultDrawStyle()->GridInChangeNotification(a));
  Changes.clear();
  style->SetSelectionStyle(gsdsGridThemedVd);
  style->SetSelectionStyle(gsdsGridThemedVd);
  EXPECT_EQ(Changes, (std::vector<std::string>{"b", "a"}));
}

TEST_F(GridDrawStyleTest, TheFocusFrameIsStoredOrDerived) {
  rtl::Owned<TGridDrawStyleVd> style(rtl::Create<TGridDrawStyleVd>(nullptr));
  TStyleWatchGrid* grid = MakeGrid("g");
  grid->SetDrawStyle(style.get());
  // Classic and no custom style: the derived frame is drawn.
  EXPECT_TRUE(style->DrawFocusFrame());
  EXPECT_TRUE(grid->IsDrawFocusFrame());
  Changes.clear();
  // The value equals neither the derived one nor the old one, so the grids are told. Repeating it
  // below is silent, and clearing the stored flag notifies again, which makes two entries.
  style->SetDrawFocusFrame(false);
  EXPECT_TRUE(style->DrawFocusFrameStored());
  EXPECT_FALSE(grid->IsDrawFocusFrame());
  style->SetDrawFocusFrame(false);
  style->SetDrawFocusFrameStored(false);
  EXPECT_TRUE(grid->IsDrawFocusFrame());
  EXPECT_EQ(Changes, (std::vector<std::string>{"g", "g"}));
  // Nothing is stored any more, so the frame follows the selection style, and a themed one derives
  // no frame.
  style->SetSelectionStyle(gsdsGridThemedVd);
  EXPECT_FALSE(style->DrawFocusFrame());
}

TEST_F(GridDrawStyleTest, AFreedStyleHandsItsGridsToTheDefaultLastFirst) {
  // A raw pointer, because the test frees the style itself. An owner would free it a second time.
  auto* style = rtl::Create<TGridDrawStyleVd>(nullptr);
  TStyleWatchGrid* a = MakeGrid("a");
  TStyleWatchGrid* b = MakeGrid("b");
  a->SetDrawStyle(style);
  b->SetDrawStyle(style);
  TGridDrawStyleVd* global = GetGridDefaultDrawStyle();
  rtl::Free(style);
  EXPECT_EQ(a->DrawStyle(), global);
  EXPECT_EQ(b->DrawStyle(), global);
  // Being handed over may already have logged notices, so the log is emptied before the broadcast
  // that reveals the list's order.
  Changes.clear();
  global->Changed();
  // Other tests' grids are gone; these two were attached again last to first.
  EXPECT_EQ(Changes, (std::vector<std::string>{"b", "a"}));
}

TEST_F(GridDrawStyleTest, FreeingTheDefaultLeavesGridsWithoutAStyleThatStillAnswer) {
  TStyleWatchGrid* grid = MakeGrid("g");
  // The grid's own parameters defer to the shared style, so the answers below come from the
  // fallback for a missing style.
  grid->SelectionDrawParams()->SetSelectionStyle(gsdsDefaultVd);
  ASSERT_EQ(grid->DrawStyle(), GetGridDefaultDrawStyle());
  FinalizeGridVd();
  EXPECT_EQ(GetGridDefaultDrawStyle(), nullptr);
  EXPECT_EQ(grid->DrawStyle(), nullptr);
  // Built-in rules: the classic style, with a focus frame.
  EXPECT_EQ(grid->GetSelectionDrawStyle(), gsdsClassicVd);
  EXPECT_TRUE(grid->IsDrawFocusFrame());
  EXPECT_EQ(grid->SelectionDrawParams()->GetActualSelectionStyle(), gsdsClassicVd);
  EXPECT_TRUE(grid->SelectionDrawParams()->DrawFocusFrame());
  // A grid made now has no style either, and a new default finds only grids made later.
  TStyleWatchGrid* later = MakeGrid("later");
  EXPECT_EQ(later->DrawStyle(), nullptr);
  // The default is shared by the whole process. Without this, later tests that call through
  // GetGridDefaultDrawStyle would use a null pointer.
  InitGridVd();
  EXPECT_EQ(grid->DrawStyle(), nullptr);
  EXPECT_EQ(MakeGrid("new")->DrawStyle(), GetGridDefaultDrawStyle());
}

TEST_F(GridDrawStyleTest, DefaultSelectionStyleFollowsTheActiveStyleAndSystem) {
  TStyleWatchGrid* grid = MakeGrid("g");
  EXPECT_EQ(grid->GetSelectionDrawStyle(), gsdsClassicVd);
  UseTestStyle(true);
  EXPECT_EQ(grid->GetSelectionDrawStyle(), gsdsGridThemedVd);
  EXPECT_FALSE(grid->IsDrawFocusFrame());
  UseTestStyle(false);
  // The list view flag passed to the style is left false, yet the derived default is still the
  // list view style. A style set explicitly is treated differently, as the next test shows.
  EXPECT_EQ(grid->GetSelectionDrawStyle(), gsdsListViewThemedVd);
  sys::SetOSVersion({5, 1});
  EXPECT_EQ(grid->GetSelectionDrawStyle(), gsdsClassicVd);
  // The fixture does not reset the system version, so the test does. The checks above are EXPECT,
  // not ASSERT, so this line is reached even when one fails.
  sys::SetOSVersion({});
}

TEST_F(GridDrawStyleTest, AListViewSelectionWithoutThatThemingFallsBackToTheGrids) {
  TStyleWatchGrid* grid = MakeGrid("g");
  TGridSelectionDrawParamsVd* params = grid->SelectionDrawParams();
  params->SetSelectionStyle(gsdsListViewThemedVd);
  // The fallback has two targets: classic with no custom style active, and the grid's themed style
  // under a custom one without list view theming.
  EXPECT_EQ(params->GetActualSelectionStyle(), gsdsClassicVd);
  UseTestStyle(true, false);
  EXPECT_EQ(params->GetActualSelectionStyle(), gsdsGridThemedVd);
  UseTestStyle(true, true);
  EXPECT_EQ(params->GetActualSelectionStyle(), gsdsListViewThemedVd);
  EXPECT_FALSE(params->DrawFocusFrame());
  // An own classic style draws the frame whatever the shared style says.
  params->SetSelectionStyle(gsdsClassicVd);
  EXPECT_TRUE(params->DrawFocusFrame());
  // The grid's own answer comes from the shared style, which derives a themed look under the
  // custom style, so the two may differ.
  EXPECT_FALSE(grid->IsDrawFocusFrame());
  // The shared style refuses the same way.
  GetGridDefaultDrawStyle()->SetSelectionStyle(gsdsListViewThemedVd);
  UseTestStyle(true, false);
  EXPECT_EQ(grid->GetSelectionDrawStyle(), gsdsGridThemedVd);
  // The default style outlives this test, so its selection style goes back to being derived for
  // the tests that follow.
  GetGridDefaultDrawStyle()->SetSelectionStyle(gsdsDefaultVd);
}

}  // namespace
