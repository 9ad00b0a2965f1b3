// The grid's small settings objects: tree view glyphs, the background's area, highlight
// requests, the indicator title and the popup menu settings.

#include <gtest/gtest.h>

#include <memory>

#include "components/edit/db_edit/db_edit.h"
#include "components/tools/windows/popup_menus.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/grid_settings.h"
#include "platform/gfx/style.h"
#include "tests/grids/dbgrid/columns/columns_fixture.h"
#include "tests/platform/ui/std_fixture.h"

namespace vd_test {
namespace {

using namespace vd;

// The tests write the grid's small settings objects and read them back, together with the repaint
// counter, the lifetime of attached menus and the copying between two grids. Actual values such as
// the glyph style are worked out on reading, so they react to the global visual style, which the
// destructor resets for the next test. The background's area depends on real row and column
// positions and therefore uses a fixture of its own with a window.
class GridSettingsTest : public ::testing::Test {
 protected:
  ~GridSettingsTest() override { gfx::TStyleManager::SetActiveStyle(nullptr); }
  TColumnsGridFixture f{3};
};

TEST_F(GridSettingsTest, NewSettingsHoldTheirDefaults) {
  EXPECT_EQ(f.Grid->TreeViewParams()->GlyphStyle(), tvgsDefaultVd);
  EXPECT_TRUE(f.Grid->TreeViewParams()->ShowTreeLines());
  TDBGridVdIndicatorTitle* title = f.Grid->IndicatorTitle();
  EXPECT_EQ(title->DropdownMenu(), nullptr);
  EXPECT_FALSE(title->ShowDropDownSign());
  EXPECT_FALSE(title->TitleButton());
  EXPECT_TRUE(title->UseGlobalMenu());
  EXPECT_FALSE(title->Down());
  TDBGridVdPopupMenuParams* popup = f.Grid->PopupMenuParams();
  EXPECT_FALSE(popup->UseGlobalMenu());
  EXPECT_FALSE(popup->UseIndicatorMenu());
  EXPECT_FALSE(popup->BuildMenuOnPopup());
  TDBGridBackgroundDataVd* background = static_cast<TDBGridBackgroundDataVd*>(f.Grid->BackgroundData());
  // Stops the test before the pointer is used; the static cast above checks nothing at run time.
  ASSERT_NE(background, nullptr);
  EXPECT_FALSE(background->ExcludeTitle() || background->ExcludeIndicator() || background->ExcludeFooter());
  EXPECT_FALSE(background->Visible());
}

TEST_F(GridSettingsTest, DefaultGlyphStyleFollowsTheVisualStylesWithoutAWrite) {
  TGridTreeViewParamsVd* tree = f.Grid->TreeViewParams();
  EXPECT_EQ(tree->GetActualGlyphStyle(), tvgsClassicVd);
  // Switches the visual style behind the settings object's back. The default glyph style has to be
  // resolved at each read, because nothing writes to the object in between.
  gfx::TStyleManager::SetActiveStyle(std::make_shared<gfx::TThemedStyleServices>());
  EXPECT_EQ(tree->GetActualGlyphStyle(), tvgsThemedVd);
  gfx::TStyleManager::SetActiveStyle(nullptr);
  EXPECT_EQ(tree->GetActualGlyphStyle(), tvgsClassicVd);
  const int repaints = f.Grid->Repaints;
  tree->SetGlyphStyle(tvgsExplorerThemedVd);
  EXPECT_EQ(tree->GetActualGlyphStyle(), tvgsExplorerThemedVd);
  tree->SetShowTreeLines(false);
  // Exactly two more: one repaint for the glyph style and one for the tree lines. Repeating the
  // same value below must add none.
  EXPECT_EQ(f.Grid->Repaints, repaints + 2);
  tree->SetShowTreeLines(false);
  EXPECT_EQ(f.Grid->Repaints, repaints + 2);
}

TEST_F(GridSettingsTest, AHighlightKeepsTheColumnsItWasGiven) {
  rtl::Owned<TGridHighlightTextParamsVd> highlight(rtl::Create<TGridHighlightTextParamsVd>());
  EXPECT_EQ(highlight->ColumnsList()->Count(), 0);
  EXPECT_TRUE(highlight->Text.empty());
  EXPECT_FALSE(highlight->CaseInsensitivity);
  EXPECT_EQ(highlight->Color, 0);
  rtl::Owned<TColumnsVdList> source(rtl::Create<TColumnsVdList>());
  source->Add(f.Column(2));
  source->Add(f.Column(0));
  // The entries are copied, not the list pointer. The source goes from columns 2, 0 to 0, 1
  // through the next two calls, while the highlight still has to hold 2, 0.
  highlight->SetColumnsList(source.get());
  source->Delete(0);
  source->Add(f.Column(1));
  ASSERT_EQ(highlight->ColumnsList()->Count(), 2);
  EXPECT_EQ(highlight->ColumnsList()->Column(0), f.Column(2));
  EXPECT_EQ(highlight->ColumnsList()->Column(1), f.Column(0));
  // A second call replaces the earlier entries. If it appended, position 1 would still be column 0
  // and not column 1.
  highlight->SetColumnsList(source.get());
  EXPECT_EQ(highlight->ColumnsList()->Column(1), f.Column(1));
}

TEST_F(GridSettingsTest, MenusThatGoAreTakenOutOfTheSettings) {
  // Created without an owner, so the test frees both menus itself and decides when each one goes.
  auto* dropDown = rtl::Create<ui::TPopupMenu>(nullptr);
  auto* titleMenu = rtl::Create<ui::TPopupMenu>(nullptr);
  f.Grid->IndicatorTitle()->SetDropdownMenu(dropDown);
  f.Grid->TitleParams()->SetPopupMenu(titleMenu);
  EXPECT_EQ(f.Grid->IndicatorTitle()->DropdownMenu(), dropDown);
  rtl::Free(dropDown);
  // The setting must notice the destruction and drop its pointer, or it would point to freed
  // memory. The title's menu is still alive at this point and has to stay in place.
  EXPECT_EQ(f.Grid->IndicatorTitle()->DropdownMenu(), nullptr);
  EXPECT_EQ(f.Grid->TitleParams()->PopupMenu(), titleMenu);
  rtl::Free(titleMenu);
  EXPECT_EQ(f.Grid->TitleParams()->PopupMenu(), nullptr);
}

TEST_F(GridSettingsTest, AssignCopiesTheSettings) {
  TColumnsGridFixture other(1);
  // The values written to the source differ from the defaults, so a target that was not assigned
  // would fail the checks.
  other.Grid->TreeViewParams()->SetGlyphStyle(tvgsThemedVd);
  other.Grid->IndicatorTitle()->SetTitleButton(true);
  other.Grid->IndicatorTitle()->SetUseGlobalMenu(false);
  other.Grid->PopupMenuParams()->SetBuildMenuOnPopup(true);
  f.Grid->SetTreeViewParams(other.Grid->TreeViewParams());
  f.Grid->SetIndicatorTitle(other.Grid->IndicatorTitle());
  f.Grid->SetPopupMenuParams(other.Grid->PopupMenuParams());
  EXPECT_EQ(f.Grid->TreeViewParams()->GlyphStyle(), tvgsThemedVd);
  EXPECT_TRUE(f.Grid->IndicatorTitle()->TitleButton());
  EXPECT_FALSE(f.Grid->IndicatorTitle()->UseGlobalMenu());
  EXPECT_TRUE(f.Grid->PopupMenuParams()->BuildMenuOnPopup());
}

// The background's area needs a laid-out grid: a shown one with a title row, an indicator
// column and two footer rows.
class BackgroundAreaTest : public TStdTest {};

TEST_F(BackgroundAreaTest, ExclusionsTakeTitleIndicatorAndFooterOut) {
  auto* grid = Make<TCustomDBGridVd>(0, 0, 300, 200);
  grid->SetBorderStyle(ui::bsNone);
  grid->SetColCount(3);
  grid->SetRowCount(6);
  grid->SetFixedColCount(1);
  grid->SetFixedRowCount(1);
  // The contra rows are the trailing rows of the grid, which here play the part of the footer.
  grid->SetContraRowCount(2);
  grid->SetDefaultRowHeight(20);
  grid->SetColWidths(0, 12);
  grid->HandleNeeded();
  TDBGridBackgroundDataVd* background = static_cast<TDBGridBackgroundDataVd*>(grid->BackgroundData());
  const gfx::TRect whole = background->BoundRect();
  const gfx::TRect firstData = grid->CellRect(1, 1);
  // Makes sure that the indicator and the title really take up space. Otherwise excluding them
  // would change nothing and the later comparisons would prove little.
  ASSERT_GT(firstData.Left, whole.Left);
  ASSERT_GT(firstData.Top, whole.Top);

  background->SetExcludeTitle(true);
  background->SetExcludeIndicator(true);
  gfx::TRect r = background->BoundRect();
  // The fixed boundary includes the frozen columns, and their length is taken off again: frozen
  // columns hold data, so the background stays under them.
  EXPECT_EQ(r.Left, whole.Left + grid->HorzAxis()->FixedBoundary() - grid->HorzAxis()->FrozenLen());
  EXPECT_EQ(r.Top, whole.Top + grid->VertAxis()->FixedBoundary());
  // Allows one pixel between the edge of the area and the first data cell, but the area must not
  // start inside that cell.
  EXPECT_GE(r.Left, firstData.Left - 1);
  EXPECT_LE(r.Left, firstData.Left);
  EXPECT_GE(r.Top, firstData.Top - 1);
  EXPECT_LE(r.Top, firstData.Top);
  // Excluding the title and indicator moves just the left and top edges; the footer is still part
  // of the area here.
  EXPECT_EQ(r.Right, whole.Right);
  EXPECT_EQ(r.Bottom, whole.Bottom);
  background->SetExcludeFooter(true);
  r = background->BoundRect();
  EXPECT_EQ(r.Bottom, grid->VertAxis()->ContraStart());
  // The footer rows sit at the bottom of the client area.
  EXPECT_EQ(whole.Bottom - r.Bottom, grid->VertAxis()->ContraLen());
  // Without this check the comparison above could hold with two zero lengths, that is, with no
  // footer at all.
  EXPECT_GT(grid->VertAxis()->ContraLen(), 0);
}

}  // namespace
}  // namespace vd_test
