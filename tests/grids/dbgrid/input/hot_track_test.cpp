// What the data grid keeps of the cell under the mouse and what it repaints when that
// changes, driven by mouse moves over a shown grid: the hot row, the row-select check box,
// the title row with its filter buttons, the leaf of a multi-level title, the filter row's
// button under the screen's cursor, a row panel's column and the grid's idleness.

#include <gtest/gtest.h>

#include <vector>

#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_filter.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/columns/multi_title.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/parts/title_header.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/rtl/scope.h"
#include "platform/ui/screen.h"
#include "tests/grids/dbgrid/bound_grid_fixture.h"
#include "tests/grids/dbgrid/parts/row_panel_fixture.h"

namespace vd_test {
namespace {

using vd::TGridCoord;

template <class TGrid>
std::vector<gfx::TRect> OwnInvalidations(win::headless::THeadless& H, TGrid* Grid) {
  std::vector<gfx::TRect> own;
  for (const win::TInvalidateRecord& i : H.Invalidations()) {
    if (i.Wnd == Grid->Handle()) own.push_back(i.Rect);
  }
  return own;
}

// Whether the invalidated rectangle takes in the whole grid row ARow, indicator included.
bool CoversRow(vd::TCustomDBGridVd* Grid, const gfx::TRect& R, rtl::Integer ARow) {
  const gfx::TRect first = Grid->CellRect(0, ARow);
  const gfx::TRect last = Grid->CellRect(Grid->ColCount() - 1, ARow);
  return R.Left <= first.Left && R.Right >= last.Right && R.Top <= first.Top && R.Bottom >= first.Bottom;
}

class DBGridHotTrack : public TBoundGridTest<vd::TCustomDBGridVd> {
 protected:
  // Moves the mouse to a point of cell (ACol, ARow), DX and DY from its top left.
  void Hover(rtl::Integer ACol, rtl::Integer ARow, int DX = 4, int DY = 4) {
    const gfx::TRect r = Grid->CellRect(ACol, ARow);
    H.MoveTo(At(Grid, r.Left + DX, r.Top + DY));
  }
  void HoverAndClear(rtl::Integer ACol, rtl::Integer ARow, int DX = 4, int DY = 4) {
    Hover(ACol, ARow, DX, DY);
    H.ClearInvalidations();
  }
  std::vector<gfx::TRect> Invalidated() { return OwnInvalidations(H, Grid); }
  int RowRepaints(rtl::Integer ARow) {
    int n = 0;
    for (const gfx::TRect& r : Invalidated()) n += CoversRow(Grid, r, ARow) ? 1 : 0;
    return n;
  }
  void SetOptionsVd(std::initializer_list<vd::TDBGridVdOption> Add) {
    vd::TDBGridVdOptions options = Grid->OptionsVd();
    for (vd::TDBGridVdOption o : Add) options.Include(o);
    Grid->SetOptionsVd(options);
  }
};

TEST_F(DBGridHotTrack, AHighlightedHotRowRepaintsOnlyWhenTheRowChanges) {
  SetOptionsVd({vd::dghHotTrack, vd::dghRowHighlight});
  const rtl::Integer top = Grid->TopDataOffset();
  HoverAndClear(1, top);
  // Along the row: the cells change, the row is not painted again.
  Hover(2, top);
  Hover(3, top);
  EXPECT_EQ(Grid->HotTrackCell(), (TGridCoord{3, top}));
  EXPECT_EQ(RowRepaints(top), 0);
  EXPECT_FALSE(Invalidated().empty());

  // Down one row: the row left and the row entered, each once.
  H.ClearInvalidations();
  Hover(3, top + 1);
  EXPECT_EQ(RowRepaints(top), 1);
  EXPECT_EQ(RowRepaints(top + 1), 1);

  // Onto the indicator of the same row: the indicator shows the hot row too.
  H.ClearInvalidations();
  Hover(0, top + 1);
  EXPECT_EQ(RowRepaints(top + 1), 2);

  // Hot tracking without a highlighted row repaints cells only.
  vd::TDBGridVdOptions options = Grid->OptionsVd();
  options.Exclude(vd::dghRowHighlight);
  Grid->SetOptionsVd(options);
  HoverAndClear(1, top);
  Hover(1, top + 2);
  EXPECT_EQ(RowRepaints(top), 0);
  EXPECT_EQ(RowRepaints(top + 2), 0);
}

TEST_F(DBGridHotTrack, TheRowSelectCheckBoxIsTheHotButtonWhileTheMouseIsOnIt) {
  vd::TDBGridVdIndicatorOptions indicator = Grid->IndicatorOptions();
  indicator.Include(vd::gioShowRowselCheckboxesVd);
  Grid->SetIndicatorOptions(indicator);
  const rtl::Integer row = Grid->TopDataOffset() + 1;
  const gfx::TRect cell = Grid->CellRect(0, row);
  ASSERT_GT(Grid->RowselCheckboxesWidth(), 0);
  // The row mark takes the indicator's right 11 pixels; the box lies left of it.
  const int onMark = cell.Width() - 5;
  const int onBox = cell.Width() - 11 - Grid->RowselCheckboxesWidth() / 2;
  HoverAndClear(0, row, onMark);
  EXPECT_EQ(Grid->HotTrack().EditButton, -1);

  Hover(0, row, onBox);
  EXPECT_EQ(Grid->HotTrack().EditButton, 1);
  EXPECT_EQ(Invalidated().size(), 1u);
  // Within the box nothing changes.
  H.ClearInvalidations();
  Hover(0, row, onBox + 1);
  EXPECT_TRUE(Invalidated().empty());

  H.ClearInvalidations();
  Hover(0, row, onMark);
  EXPECT_EQ(Grid->HotTrack().EditButton, -1);
  EXPECT_EQ(Invalidated().size(), 1u);

  // Entering the indicator straight onto a box makes it hot at once; leaving the indicator
  // lets it go.
  Hover(1, row + 1);
  Hover(0, row + 1, onBox);
  EXPECT_EQ(Grid->HotTrack().EditButton, 1);
  Hover(1, row + 1);
  EXPECT_EQ(Grid->HotTrack().EditButton, -1);
}

TEST_F(DBGridHotTrack, FilterButtonsOfTheHotRowFollowTheMouseOntoAndOffTheTitleRow) {
  Grid->STFilter()->SetFilterButtonDrawTime(vd::fbdtWhenRowHotVd);
  const rtl::Integer top = Grid->TopDataOffset();
  HoverAndClear(1, top);
  EXPECT_FALSE(Grid->TitleHeaderPart()->MouseInTitleRow());

  Hover(1, 0);
  EXPECT_TRUE(Grid->TitleHeaderPart()->MouseInTitleRow());
  EXPECT_GE(RowRepaints(0), 1);
  // Along the title row the title stays as it is.
  H.ClearInvalidations();
  Hover(2, 0);
  EXPECT_TRUE(Grid->TitleHeaderPart()->MouseInTitleRow());
  EXPECT_EQ(RowRepaints(0), 0);

  H.ClearInvalidations();
  Hover(2, top);
  EXPECT_FALSE(Grid->TitleHeaderPart()->MouseInTitleRow());
  EXPECT_GE(RowRepaints(0), 1);

  // The indicator's title is on the title row but over no column: its buttons show once the
  // mouse goes on to a column's title.
  Hover(0, 0);
  EXPECT_FALSE(Grid->TitleHeaderPart()->MouseInTitleRow());
  H.ClearInvalidations();
  Hover(1, 0);
  EXPECT_TRUE(Grid->TitleHeaderPart()->MouseInTitleRow());
  EXPECT_GE(RowRepaints(0), 1);

  // Buttons drawn always leave the flag alone.
  Hover(1, top);
  Grid->STFilter()->SetFilterButtonDrawTime(vd::fbdtAlwaysVd);
  Hover(1, 0);
  EXPECT_FALSE(Grid->TitleHeaderPart()->MouseInTitleRow());
}

TEST_F(DBGridHotTrack, AMultiLevelTitleTracksTheLeafPartOfItsColumn) {
  Grid->Columns()->Columns(0)->Title()->SetCaption(u"Group|A");
  Grid->Columns()->Columns(1)->Title()->SetCaption(u"Group|B");
  Grid->Columns()->Columns(2)->Title()->SetCaption(u"C");
  Grid->SetUseMultiTitle(true);
  Grid->LayoutChanged();
  const rtl::Integer col = Grid->IndicatorOffset();
  const gfx::TRect title = Grid->CellRect(col, 0);
  const int leafHeight = Grid->LeafFieldArr()[0].Leaf->Height;
  ASSERT_LT(leafHeight, title.Height());
  const int onSuper = 2;
  const int onLeaf = title.Height() - leafHeight / 2;

  HoverAndClear(col, 0, 4, onSuper);
  EXPECT_FALSE(Grid->TitleHeaderPart()->LeafOver());
  Hover(col, 0, 4, onLeaf);
  EXPECT_TRUE(Grid->TitleHeaderPart()->LeafOver());
  EXPECT_EQ(Invalidated().size(), 1u);
  H.ClearInvalidations();
  Hover(col, 0, 4, onSuper);
  EXPECT_FALSE(Grid->TitleHeaderPart()->LeafOver());
  EXPECT_EQ(Invalidated().size(), 1u);

  // From one column's leaf straight onto the next column's super-title part: the part is the
  // new column's, not the old one's.
  Hover(col, 0, 4, onLeaf);
  Hover(col + 1, 0, 4, onSuper);
  EXPECT_FALSE(Grid->TitleHeaderPart()->LeafOver());
  // A column without a super-title is all leaf.
  Hover(col + 2, 0, 4, 4);
  EXPECT_TRUE(Grid->TitleHeaderPart()->LeafOver());
  Hover(col, Grid->TopDataOffset());
  EXPECT_FALSE(Grid->TitleHeaderPart()->LeafOver());
}

TEST_F(DBGridHotTrack, TheFilterRowButtonTurnsHotOnlyUnderTheDefaultCursor) {
  Grid->STFilter()->SetVisible(true);
  Grid->Columns()->Columns(1)->STFilter()->SetVisible(false);
  const rtl::Integer col = Grid->IndicatorOffset();
  const rtl::Integer row = Grid->TitleRowCount();
  ASSERT_TRUE(Grid->IsUnderTitleFilterCell(col, row));
  const gfx::TRect cell = Grid->CellRect(col, row);
  const int onButton = cell.Width() - Grid->InplaceEditorButtonWidth() / 2;
  ASSERT_GT(Grid->InplaceEditorButtonWidth(), 0);

  auto cursorBack = rtl::ScopeExit([] { ui::Screen()->SetCursor(ui::crDefault); });
  HoverAndClear(col, row, 3, 3);
  EXPECT_EQ(Grid->HotTrack().EditButton, -1);
  ui::Screen()->SetCursor(ui::crHourGlass);
  Hover(col, row, onButton, 3);
  EXPECT_EQ(Grid->HotTrack().EditButton, -1);
  EXPECT_TRUE(Invalidated().empty());

  ui::Screen()->SetCursor(ui::crDefault);
  Hover(col, row, onButton, 4);
  EXPECT_EQ(Grid->HotTrack().EditButton, 0);
  EXPECT_EQ(Invalidated().size(), 1u);
  // Under another cursor leaving the button keeps it hot until the cursor is back.
  ui::Screen()->SetCursor(ui::crHourGlass);
  Hover(col, row, 3, 3);
  EXPECT_EQ(Grid->HotTrack().EditButton, 0);
  ui::Screen()->SetCursor(ui::crDefault);
  Hover(col, row, 3, 4);
  EXPECT_EQ(Grid->HotTrack().EditButton, -1);

  // A column without a filter cell shows no button to be hot, nor does a title while the
  // title filter has no button of its own.
  Hover(col + 1, row, Grid->CellRect(col + 1, row).Width() - 3, 3);
  Hover(col + 1, row, Grid->CellRect(col + 1, row).Width() - 4, 3);
  EXPECT_EQ(Grid->HotTrack().EditButton, -1);
  Hover(col, 0, cell.Width() - 4, 3);
  Hover(col, 0, cell.Width() - 5, 3);
  EXPECT_EQ(Grid->HotTrack().EditButton, -1);
}

TEST_F(DBGridHotTrack, TheGridIsNotIdleWhileAColumnIsSized) {
  EXPECT_TRUE(Grid->IsGridIdle());
  const gfx::TRect title = Grid->CellRect(Grid->IndicatorOffset(), 0);
  const gfx::TPoint edge = At(Grid, title.Right, title.Top + title.Height() / 2);
  H.MouseDown(edge);
  EXPECT_EQ(Grid->GridState(), vd::gsColSizingVd);
  EXPECT_FALSE(Grid->IsGridIdle());
  H.MoveTo(gfx::TPoint{edge.X + 10, edge.Y});
  EXPECT_FALSE(Grid->IsGridIdle());
  H.MouseUp(gfx::TPoint{edge.X + 10, edge.Y});
  EXPECT_TRUE(Grid->IsGridIdle());
}

TEST_F(DBGridHotTrack, WhatTheGridHotTracks) {
  // Without hot tracking the title filter in the titles and the indicator are tracked, and
  // every other cell as the axis grid tracks it; with it every cell of the grid.
  EXPECT_TRUE(Grid->CanHotTrackCell(1, 1));
  EXPECT_TRUE(Grid->CanHotTrackCell(-1, -1));
  SetOptionsVd({vd::dghHotTrack});
  EXPECT_TRUE(Grid->CanHotTrackCell(0, 0));
  EXPECT_FALSE(Grid->CanHotTrackCell(-1, 1));
  EXPECT_FALSE(Grid->CanHotTrackCell(1, -1));
}

TEST_F(DBGridHotTrack, TheHotDataCellsTextIsMeasuredInItsOwnRecord) {
  vd::TColumnVd* column = Grid->Columns()->Columns(0);
  column->SetCellDataIsLink(true);
  const rtl::Integer col = Grid->IndicatorOffset();
  const rtl::Integer row = Grid->TopDataOffset() + 2;
  const rtl::Integer active = Grid->DataLink()->ActiveRecord();
  const gfx::TRect cell = Grid->CellRect(col, row);
  Hover(col, row, 3, cell.Height() / 2);
  ASSERT_EQ(Grid->MouseCellTextBounds().size(), 1u);
  const gfx::TRect text = Grid->MouseCellTextBounds()[0];
  // A number is right-aligned: the text's bound ends where the cell's text area does.
  EXPECT_GT(text.Width(), 0);
  EXPECT_GT(text.Left, cell.Width() / 2);
  EXPECT_FALSE(Grid->IsMouseOverDataLink());
  Hover(col, row, text.Left + 1, text.Top + 1);
  EXPECT_TRUE(Grid->IsMouseOverDataLink());
  EXPECT_EQ(Grid->DataLink()->ActiveRecord(), active);
  // Titles keep no text bounds.
  Hover(col, 0);
  EXPECT_TRUE(Grid->MouseCellTextBounds().empty());
}

// --- Row panel.

class DBGridHotTrackPanel : public TRowPanelTest<TRowPanelGridVd> {
 protected:
  // Columns 0 and 1 side by side on the first line, column 2 under them.
  void SetUp() override {
    Grid = MakePanel({{0, 1, 60}, {0, 1, 60}, {1, 1, 120}});
    SetOptionsVd(vd::dghHotTrack);
  }
  void SetOptionsVd(vd::TDBGridVdOption Add) {
    vd::TDBGridVdOptions options = Grid->OptionsVd();
    options.Include(Add);
    Grid->SetOptionsVd(options);
  }
  // Moves the mouse into the data sub-cell of column Index in grid row ARow.
  void HoverColumn(rtl::Integer Index, rtl::Integer ARow, int DX = 3) {
    const vd::TColumnVdInRowPanelPlacement& p = Grid->Columns()->Columns(Index)->RowPlacement();
    const gfx::TPoint origin = Grid->RowPanelCellOrigin(ARow);
    H.MoveTo(At(Grid, origin.X + p.DataCellLeft + DX, origin.Y + p.Top + 3));
  }
  int MasterCellRepaints(rtl::Integer ARow) {
    const gfx::TRect master = Grid->CellRect(Grid->IndicatorOffset(), ARow);
    int n = 0;
    for (const gfx::TRect& r : OwnInvalidations(H, Grid)) {
      n += r.Left <= master.Left && r.Right >= master.Right && r.Top <= master.Top && r.Bottom >= master.Bottom ? 1 : 0;
    }
    return n;
  }
  TRowPanelGridVd* Grid = nullptr;
};

TEST_F(DBGridHotTrackPanel, TheHotCellIsThePanelsColumnUnderTheMouse) {
  const rtl::Integer row = Grid->TopDataOffset();
  const rtl::Integer offset = Grid->IndicatorOffset();
  HoverColumn(0, row);
  EXPECT_EQ(Grid->HotTrackCell(), (TGridCoord{offset, row}));
  EXPECT_EQ(Grid->HotTrackAxisBar(), Grid->Columns()->Columns(0));

  // Another column of the same master cell: the old and the new cell are painted again.
  H.ClearInvalidations();
  HoverColumn(2, row);
  EXPECT_EQ(Grid->HotTrackCell(), (TGridCoord{offset + 2, row}));
  EXPECT_EQ(MasterCellRepaints(row), 2);
  // Within the same column nothing is.
  H.ClearInvalidations();
  HoverColumn(2, row, 4);
  EXPECT_EQ(MasterCellRepaints(row), 0);

  // The same column of the next record: the record left and the record entered.
  H.ClearInvalidations();
  HoverColumn(2, row + 1);
  EXPECT_EQ(Grid->HotTrackCell(), (TGridCoord{offset + 2, row + 1}));
  EXPECT_EQ(MasterCellRepaints(row), 1);
  EXPECT_EQ(MasterCellRepaints(row + 1), 1);

  // Right of the second column on the first line lies no column: the row stays hot.
  const gfx::TPoint origin = Grid->RowPanelCellOrigin(row + 1);
  H.MoveTo(At(Grid, origin.X + 121 + 10, origin.Y + 3));
  EXPECT_EQ(Grid->HotTrackCell(), (TGridCoord{-1, row + 1}));
  EXPECT_EQ(Grid->HotTrackAxisBar(), nullptr);
}

}  // namespace
}  // namespace vd_test
