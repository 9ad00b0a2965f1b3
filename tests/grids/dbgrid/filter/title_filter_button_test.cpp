// The filter button inside a title cell: its rectangle, the hit test the mouse code asks, the
// filter row's current cell that stays off hidden filters, and the button's hot look under
// the mouse, which column sizing does not give it.

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "components/tools/buttons/button_painting.h"
#include "grids/axis/grid_centre.h"
#include "components/tools/buttons/edit_buttons.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_filter.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/columns/multi_title.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/grid_params.h"
#include "platform/gfx/metrics.h"
#include "platform/ui/screen.h"
#include "tests/grids/dbgrid/option_switch.h"
#include "tests/grids/dbgrid/paint_fixture.h"
#include "tests/grids/dbgrid/parts/row_panel_fixture.h"

namespace vd_test {
namespace {

using gfx::TPoint;
using gfx::TRect;

class TFilterButtonGridVd : public vd::TCustomDBGridVd {
  RTL_CLASS(TFilterButtonGridVd, vd::TCustomDBGridVd)
 public:
  explicit TFilterButtonGridVd(rtl::TComponent* AOwner) : vd::TCustomDBGridVd(AOwner) {}
  using vd::TCustomDBGridVd::GetMouseCursorAt;
  using vd::TCustomDBGridVd::SetGridState;
  using vd::TCustomDBGridVd::TitleFilterButtonHitTest;
};

class TPanelButtonGridVd : public TRowPanelGridVd {
  RTL_CLASS(TPanelButtonGridVd, TRowPanelGridVd)
 public:
  explicit TPanelButtonGridVd(rtl::TComponent* AOwner) : TRowPanelGridVd(AOwner) {}
  using vd::TCustomDBGridVd::TitleFilterButtonHitTest;
};

void FilterInTitles(vd::TCustomDBGridVd* Grid, vd::TSTFilterLocationVd Location = vd::stflInTitleFilterVd) {
  Grid->STFilter()->SetVisible(true);
  Grid->STFilter()->SetLocation(Location);
}

class DBGridTitleFilterButton : public TPaintGridTest<TFilterButtonGridVd> {
 protected:
  vd::TColumnVd* Column(int DataCol) { return Grid->Columns()->Columns(DataCol); }
  // The hit code at Pt of the title cell of DataCol.
  rtl::Integer HitAt(int DataCol, const TPoint& Pt) {
    const rtl::Integer col = Grid->DataColToGridCol(DataCol);
    TRect button;
    return Grid->TitleFilterButtonHitTest(col, 0, Pt, button, Column(DataCol), Grid->CellRect(col, 0));
  }
  // A point in the middle of the button the title cell of DataCol shows.
  TPoint OnButton(int DataCol) {
    const rtl::Integer col = Grid->DataColToGridCol(DataCol);
    TRect button;
    Grid->PointInTitleFilterButton(TPoint{}, Grid->CellRect(col, 0), button, Column(DataCol));
    return TPoint{(button.Left + button.Right) / 2, (button.Top + button.Bottom) / 2};
  }
};

TEST_F(DBGridTitleFilterButton, TheButtonKeepsTheCellsRightEdgeAndTheEditorButtonsHeight) {
  const int wide = gfx::GetSystemMetrics(gfx::SM_CXVSCROLL);
  const int flat = vd::DefaultEditButtonWidthVd() + (vd::StyleServicesEnabledVd() ? 0 : 1);
  ASSERT_GT(wide, 0);
  ASSERT_GT(flat, 0);
  struct TCase {
    const char* Name;
    TRect Cell;
    bool Flat, Fixed3D, RightToLeft;
    TRect Button;
  } cases[] = {
      // Taller than the editor's button: centred at its height, halving toward zero.
      {"wide", {10, 0, 110, 40}, false, false, false, {110 - wide, 11, 110, 29}},
      {"odd height", {10, 0, 110, 41}, false, false, false, {110 - wide, 11, 110, 29}},
      {"flat", {10, 0, 110, 40}, true, false, false, {110 - flat, 11, 110, 29}},
      // Narrower than two buttons: half the cell, rounded down.
      {"narrow", {80, 0, 101, 40}, false, false, false, {91, 11, 101, 29}},
      // Lower than the editor's button once the 3D edge is off: the cell's whole height.
      {"low 3D", {10, 0, 110, 18}, false, true, false, {109 - wide, 1, 109, 17}},
      {"right to left", {10, 0, 110, 40}, false, false, true, {10, 11, 10 + wide, 29}},
      {"right to left 3D", {10, 0, 110, 40}, false, true, true, {11, 11, 11 + wide, 29}},
  };
  for (const TCase& c : cases) {
    Grid->SetFlat(c.Flat);
    vd::TDBGridVdOptions options = Grid->OptionsVd();
    if (c.Fixed3D)
      options.Include(vd::dghFixed3D);
    else
      options.Exclude(vd::dghFixed3D);
    Grid->SetOptionsVd(options);
    Grid->SetBiDiMode(c.RightToLeft ? ui::bdRightToLeft : ui::bdLeftToRight);
    Grid->SetInplaceEditorButtonHeight(18);
    TRect button;
    const TPoint inside{c.Button.Right - 1, c.Button.Bottom - 1};
    EXPECT_TRUE(Grid->PointInTitleFilterButton(inside, c.Cell, button, Column(0))) << c.Name;
    EXPECT_EQ(button, c.Button) << c.Name;
    // Right and bottom edges are not the button's.
    EXPECT_FALSE(Grid->PointInTitleFilterButton(TPoint{c.Button.Right, inside.Y}, c.Cell, button, Column(0)))
        << c.Name;
    EXPECT_FALSE(Grid->PointInTitleFilterButton(TPoint{inside.X, c.Button.Bottom}, c.Cell, button, Column(0)))
        << c.Name;
  }
}

TEST_F(DBGridTitleFilterButton, OnlyAFilterInsideTheTitlesHasAButtonToHit) {
  FilterInTitles(Grid);
  const TPoint pt = OnButton(1);
  EXPECT_EQ(HitAt(1, pt), 8);
  EXPECT_EQ(HitAt(1, TPoint{Grid->CellRect(Grid->DataColToGridCol(1), 0).Left + 2, pt.Y}), 0);

  // The same point on another title row, in the indicator, or under a hidden filter.
  TRect button;
  EXPECT_EQ(Grid->TitleFilterButtonHitTest(Grid->DataColToGridCol(1), 1, pt, button, Column(1),
                                           Grid->CellRect(Grid->DataColToGridCol(1), 0)),
            0);
  EXPECT_EQ(Grid->TitleFilterButtonHitTest(0, 0, pt, button, Column(1), Grid->CellRect(1, 0)), 0);
  Column(1)->STFilter()->SetVisible(false);
  EXPECT_EQ(HitAt(1, pt), 0);
  Column(1)->STFilter()->SetVisible(true);

  FilterInTitles(Grid, vd::stflUnderTitleFilterVd);
  EXPECT_EQ(HitAt(1, pt), 0);
  Grid->STFilter()->SetVisible(false);
  Grid->STFilter()->SetLocation(vd::stflInTitleFilterVd);
  EXPECT_EQ(HitAt(1, pt), 0);
  Grid->STFilter()->SetVisible(true);
  vd::TDBGridOptions options = Grid->Options();
  options.Exclude(vd::dgTitles);
  Grid->SetOptions(options);
  EXPECT_EQ(HitAt(1, pt), 0);
}

TEST_F(DBGridTitleFilterButton, AMultiLevelTitleHitsOnlyInItsLowestLevel) {
  FilterInTitles(Grid);
  for (int i = 0; i < 3; ++i)
    Column(i)->Title()->SetCaption(std::u16string(u"Top|Mid|") + char16_t(u'A' + i));
  Grid->TitleParams()->SetMultiTitle(true);
  Grid->LayoutChanged();
  ASSERT_TRUE(Grid->IsUseMultiTitle());
  const rtl::Integer col = Grid->DataColToGridCol(0);
  const TRect cell = Grid->CellRect(col, 0);
  vd::TDBGridMultiTitleNodeVd* leaf = Grid->LeafFieldArr()[0].Leaf;
  ASSERT_NE(leaf, nullptr);
  ASSERT_LT(leaf->Height, cell.Height());
  const TRect lowest{cell.Left, cell.Bottom - leaf->Height, cell.Right, cell.Bottom};
  TRect expected;
  const TPoint x{cell.Right - 2, 0};
  ASSERT_TRUE(Grid->PointInTitleFilterButton(TPoint{x.X, (lowest.Top + lowest.Bottom) / 2}, lowest, expected,
                                             Column(0)));
  TRect button;
  EXPECT_EQ(Grid->TitleFilterButtonHitTest(col, 0, TPoint{x.X, expected.Top}, button, Column(0), cell), 8);
  EXPECT_EQ(button, expected);
  // The middle and the top levels, at the button's right edge, never hit.
  for (int y = cell.Top; y < lowest.Top; ++y)
    EXPECT_EQ(Grid->TitleFilterButtonHitTest(col, 0, TPoint{x.X, y}, button, Column(0), cell), 0) << y;
}

TEST_F(DBGridTitleFilterButton, AFilterRowCellWhoseFilterIsHiddenCannotBecomeCurrent) {
  FilterInTitles(Grid, vd::stflUnderTitleFilterVd);
  const rtl::Integer filterRow = Grid->TopDataOffset() - 1;
  ASSERT_GE(filterRow, 1);
  Column(1)->STFilter()->SetVisible(false);
  EXPECT_FALSE(Grid->SelectCell(Grid->DataColToGridCol(1), filterRow));
  EXPECT_TRUE(Grid->SelectCell(Grid->DataColToGridCol(0), filterRow));
  // Data rows are the base grid's.
  EXPECT_TRUE(Grid->SelectCell(Grid->DataColToGridCol(1), Grid->TopDataOffset()));
}

TEST_F(DBGridTitleFilterButton, HoveringTheButtonShowsItHotButNotWhileAColumnIsSized) {
  FilterInTitles(Grid);
  Grid->STFilter()->SetFilterButtonDrawTime(vd::fbdtAlwaysVd);
  ui::Screen()->SetCursor(ui::crDefault);
  const rtl::Integer col = Grid->DataColToGridCol(1);
  const TPoint pt = OnButton(1);
  TRect button;
  Grid->PointInTitleFilterButton(pt, Grid->CellRect(col, 0), button, Column(1));
  // The button's blend over the cell: none for an opaque button.
  constexpr int k80 = 51, k30 = 178, kOpaque = -1;
  auto buttonAlpha = [&] {
    const TPaintLog log = Paint();
    int alpha = kOpaque;
    for (const gfx::TDrawRecord& r : log.OfKind(gfx::dkAlphaBlend))
      if (r.Rect.Left >= button.Left - 2 && r.Rect.Right <= button.Right + 2 && r.Rect.Top >= button.Top - 2 &&
          r.Rect.Bottom <= button.Bottom + 2)
        alpha = r.Flags;
    return alpha;
  };
  EXPECT_EQ(buttonAlpha(), k80);

  H.MoveTo(At(Grid, pt.X - 1, pt.Y));
  H.MoveTo(At(Grid, pt.X, pt.Y));
  EXPECT_EQ(Grid->HotTrackCell(), (vd::TGridCoord{col, 0}));
  EXPECT_EQ(Grid->HotTrack().EditButton, 0);
  EXPECT_EQ(buttonAlpha(), kOpaque);

  // Sizing a column: the mouse rests on the button, which does not turn pressed for it;
  // it shows as any button of a hot cell.
  Grid->SetGridState(vd::gsColSizingVd);
  ASSERT_FALSE(Grid->IsGridIdle());
  EXPECT_EQ(Grid->HotTrack().EditButton, 0);
  EXPECT_EQ(buttonAlpha(), k30);
  Grid->SetGridState(vd::gsNormalVd);
  EXPECT_EQ(buttonAlpha(), kOpaque);
}

TEST_F(DBGridTitleFilterButton, TheButtonIsNoSpotForSelectingTheColumn) {
  FilterInTitles(Grid);
  SetOption(Grid, vd::dgMultiSelect, true);
  const ui::TCursor down = static_cast<ui::TCursor>(vd::AxisGridDownCursorVd());
  const rtl::Integer col = Grid->DataColToGridCol(1);
  const TRect cell = Grid->CellRect(col, 0);
  TRect button;
  Grid->PointInTitleFilterButton(TPoint{}, cell, button, Column(1));
  // The lowest pixels of the title, beside the button and on it.
  const int y = std::min(cell.Bottom, button.Bottom) - 1;
  ASSERT_GE(y, cell.Bottom - 7);
  EXPECT_EQ(Grid->GetMouseCursorAt(TPoint{(cell.Left + button.Left) / 2, y}), down);
  EXPECT_NE(Grid->GetMouseCursorAt(TPoint{button.Left + 1, y}), down);
  // Without a button there the whole zone selects.
  Grid->STFilter()->SetVisible(false);
  EXPECT_EQ(Grid->GetMouseCursorAt(TPoint{button.Left + 1, y}), down);
}

// --- In a row panel.

class DBGridPanelFilterButton : public TRowPanelTest<TPanelButtonGridVd> {};

TEST_F(DBGridPanelFilterButton, BetweenTwoTitleSubCellsNoButtonIsHit) {
  TPanelButtonGridVd* grid = MakePanel({{0, 1, 60}, {0, 1, 60}});
  FilterInTitles(grid);
  const rtl::Integer col = grid->IndicatorOffset();
  const TRect cell = grid->CellRect(col, 0);
  vd::TColumnVd* first = grid->Columns()->Columns(0);
  vd::TColumnVd* second = grid->Columns()->Columns(1);
  const vd::TColumnVdInRowPanelPlacement& p = first->RowPlacement();
  const vd::TColumnVdInRowPanelPlacement& q = second->RowPlacement();
  ASSERT_LT(p.Left + p.Width, q.Left) << "a line between the sub-cells";
  // On each sub-cell's button, as the sub-cell's own rectangle places it.
  TRect expected;
  const TRect firstSub{cell.Left + p.Left, cell.Top + p.Top, cell.Left + p.Left + p.Width, cell.Top + p.Top + p.Height};
  grid->PointInTitleFilterButton(gfx::TPoint{}, firstSub, expected, first);
  const int y = (expected.Top + expected.Bottom) / 2;
  TRect button;
  EXPECT_EQ(grid->TitleFilterButtonHitTest(col, 0, TPoint{expected.Right - 1, y}, button, first, cell), 8);
  EXPECT_EQ(button, expected);
  const TRect secondSub{cell.Left + q.Left, cell.Top + q.Top, cell.Left + q.Left + q.Width, cell.Top + q.Top + q.Height};
  grid->PointInTitleFilterButton(gfx::TPoint{}, secondSub, expected, second);
  EXPECT_EQ(grid->TitleFilterButtonHitTest(col, 0, TPoint{expected.Left, y}, button, second, cell), 8);
  // On the line between the two: no sub-cell, no button.
  for (int x = p.Left + p.Width; x < q.Left; ++x)
    EXPECT_EQ(grid->TitleFilterButtonHitTest(col, 0, TPoint{cell.Left + x, y}, button, first, cell), 0) << x;
}

}  // namespace
}  // namespace vd_test
