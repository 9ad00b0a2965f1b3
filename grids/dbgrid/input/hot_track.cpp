// The data grid follows the mouse: beyond the base grids' hot cell it keeps the hot button of
// a title, of a filter-row cell or of the indicator's row-select check box, the hot part of a
// multi-level title, the hot group level and whether the mouse is on the title row, and it
// repaints exactly what a change of them touches. In a row panel the hot cell names the
// panel's column under the mouse.

#include <cstddef>
#include <vector>

#include "grids/axis/place_boxes.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_filter.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/dbgrid/input/mouse_steps.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/columns/multi_title.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/parts/dbgrid_part_host.h"
#include "grids/dbgrid/parts/group_panel.h"
#include "grids/dbgrid/parts/row_panel.h"
#include "platform/gfx/types.h"
#include "platform/ui/screen.h"

namespace vd {

namespace {

bool HotCellValid(const TGridCoord& Cell) { return Cell.X >= 0 && Cell.Y >= 0; }

// A highlighted hot row is painted whole: only a change of row repaints, and the indicator
// counts as a row of its own.
void InvalidateHotRows(TCustomDBGridVd* Grid, const TGridCoord& Hot, const TGridCoord& OldCell) {
  const TDBGridVdOptions optionsVd = Grid->OptionsVd();
  if (!optionsVd.Contains(dghHotTrack) ||
      !(optionsVd.Contains(dghRowHighlight) || Grid->Options().Contains(dgRowSelect)))
    return;
  const auto inIndicator = [Grid](const TGridCoord& C) { return C.X >= 0 && C.X < Grid->IndicatorOffset(); };
  if (Hot.Y == OldCell.Y && inIndicator(Hot) == inIndicator(OldCell)) return;
  for (const rtl::Integer row : {OldCell.Y, Hot.Y})
    if (row >= 0 && row < Grid->FullRowCount()) Grid->InvalidateRow(row);
}

}  // namespace

// The steps of UpdateHotTrackInfo. In a row panel the hot cell names the panel's column under
// the mouse, and the hot text bound is followed within it.
class TCustomDBGridVd::THotTrackStepsVd {
 public:
  explicit THotTrackStepsVd(TCustomDBGridVd& Grid) : G(Grid) {}

  // Repaints a hot cell; a row panel's hot cell names a column, painted in the row's master cell.
  void InvalidateHotCell(const TGridCoord& Cell);
  void TrackRowPanelHotCell(int X, int Y, const TGridCoord& Cell, const TGridCoord& OldCell);
  // Within the hot cell of a data column: the multi-level title's leaf, the hot button and the
  // in-cell control under the mouse (Control), each repainting the cell when it changes.
  void TrackHotDataCellParts(int X, int Y, const TGridCoord& Hot, const TGridCoord& OldCell,
                             const gfx::TRect& CellBounds, bool Panel, rtl::TObject* Control);
  // The indicator's row-select check box is the hot button over it; off the indicator (and
  // the group panel) no button is hot.
  void TrackIndicatorCheckbox(int X, int Y, const TGridCoord& Hot, const TGridCoord& OldCell, bool InGroupPanel);
  // The row-select check box of indicator cell Cell, where the painter drew it.
  [[nodiscard]] gfx::TRect RowselCheckboxRect(const TGridCoord& Cell);
  // The group panel's box under the mouse is hot, and so may be its filter button.
  void TrackGroupPanelBox(int X, int Y, bool InGroupPanel);

 private:
  TCustomDBGridVd& G;
};

bool TCustomDBGridVd::IsGridIdle() { return GridState() == gsNormalVd && PressState().State == dgsNormal; }

bool TCustomDBGridVd::CanHotTrackCell(rtl::Integer ACol, rtl::Integer ARow) {
  if (OptionsVd().Contains(dghHotTrack)) return ACol >= 0 && ARow >= 0;
  const TSTDBGridVdFilter* filter = STFilter();
  if (ARow == 0 && filter != nullptr && filter->Visible() && filter->Location() == stflInTitleFilterVd) return true;
  if (ACol == 0 && HasIndicatorColumn()) return true;
  return TCustomDBAxisGridVd::CanHotTrackCell(ACol, ARow);
}

void TCustomDBGridVd::THotTrackStepsVd::InvalidateHotCell(const TGridCoord& Cell) {
  if (!HotCellValid(Cell)) return;
  // A row panel's hot cell counts the panel's columns; they all live in the master cell.
  if (G.RowPanelActive() && Cell.X >= G.IndicatorOffset()) {
    if (Cell.Y < G.FullRowCount()) G.InvalidateCell(G.IndicatorOffset(), Cell.Y);
    return;
  }
  G.InvalidateCell(Cell.X, Cell.Y);
}

void TCustomDBGridVd::UpdateHotTrackInfo(int X, int Y) {
  // A layout in the making has no cells to hit-test beyond what the base grids know.
  if (LayoutLock() > 0 || UpdateLock() > 0 || Columns() == nullptr || STFilter() == nullptr) {
    TCustomDBAxisGridVd::UpdateHotTrackInfo(X, Y);
    return;
  }

  SetHotTrackAxisBar(nullptr);
  const TGridCoord oldCell = HotTrackCell();
  const TGridCoord cell = MouseCoord(X, Y);
  gfx::TRect topStrip;
  const bool inGroupPanel =
      OutBoundaryData()->GetOutBoundaryRect(topStrip, cbtTopVd) && gfx::PtInRect(topStrip, gfx::TPoint{X, Y});
  const gfx::TRect cellRect = HotCellValid(cell) ? CellRect(cell.X, cell.Y) : gfx::TRect{};
  const bool panel = RowPanelActive() && !(cell.X >= 0 && cell.X < IndicatorOffset());
  THotTrackStepsVd steps(*this);
  if (panel)
    steps.TrackRowPanelHotCell(X, Y, cell, oldCell);
  else
    TCustomDBAxisGridVd::UpdateHotTrackInfo(X, Y);

  const TGridCoord hot = HotTrackCell();
  rtl::TObject* control = nullptr;
  if (HotCellValid(cell) && cell.X < FullColCount() && cell.Y < FullRowCount())
    control = GetInCellControlAtPos(cell.X, cell.Y, HotTrackAxisBar(), X - cellRect.Left, Y - cellRect.Top);
  steps.TrackHotDataCellParts(X, Y, hot, oldCell, cellRect, panel, control);
  steps.TrackIndicatorCheckbox(X, Y, hot, oldCell, inGroupPanel);
  SetHotTrackInCellControl(control);
  InvalidateHotRows(this, hot, oldCell);
  steps.TrackGroupPanelBox(X, Y, inGroupPanel);
  FParts->TitleHeader->TrackTitleRow(hot, oldCell);
}

void TCustomDBGridVd::THotTrackStepsVd::TrackRowPanelHotCell(int X, int Y, const TGridCoord& Cell,
                                                             const TGridCoord& OldCell) {
  const bool dataArea = Cell.Y >= G.TopDataOffset() && Cell.Y < G.RowCount();
  TColumnVd* column =
      Cell.X >= G.IndicatorOffset() && Cell.Y >= 0 ? TRowPanelHitVd(G).RowPanelColumnAt(X, Y, Cell.Y, !dataArea) : nullptr;
  G.SetHotTrackAxisBar(column);
  const TGridCoord hot =
      column != nullptr ? TGridCoord{column->Index() + G.IndicatorOffset(), Cell.Y} : TGridCoord{-1, Cell.Y};
  if (hot != OldCell) {
    InvalidateHotCell(OldCell);
    InvalidateHotCell(hot);
    G.SetHotTrackCell(hot);
    G.UpdateCellTextBoundsAtPos(hot.X, hot.Y);
  }
  if (column == nullptr) return;
  // The panel's in-cell position is already unmirrored: the bounds are measured that way.
  const gfx::TPoint pos = TRowPanelHitVd(G).RowPanelInCellPos(X, Y, Cell.Y);
  const TColumnVdInRowPanelPlacement& place = column->RowPlacement();
  const rtl::Integer left = dataArea ? place.DataCellLeft : place.Left;
  const rtl::Integer index = G.GetCellTextBoundIndexAtPos(hot.X, hot.Y, pos.X - left, pos.Y - place.Top);
  if (index != G.MousePointInCellTextBoundIndex()) {
    G.SetMousePointInCellTextBoundIndex(index);
    InvalidateHotCell(hot);
  }
}

void TCustomDBGridVd::THotTrackStepsVd::TrackHotDataCellParts(int X, int Y, const TGridCoord& Hot,
                                                              const TGridCoord& OldCell, const gfx::TRect& CellBounds,
                                                              bool Panel, rtl::TObject* Control) {
  // Over a new cell the base grids have repainted both cells already.
  const rtl::Integer hotDataCol = G.GridColToDataCol(Hot.X);
  const bool inDataColumn = Hot.Y >= 0 && Hot.X >= G.IndicatorOffset() && hotDataCol < G.Columns()->Count();
  // A leaf entered straight from another title must not keep the other title's part, so
  // the leaf part is followed over a new cell too.
  const bool leafOver = !Panel && inDataColumn && G.FParts->TitleHeader->LeafAt(Hot.X, Hot.Y, Y);
  if (G.FParts->TitleHeader->SetLeafOver(leafOver) && Hot == OldCell) InvalidateHotCell(Hot);
  if (Hot != OldCell || !inDataColumn) return;
  TColumnVd* column = G.Columns()->Columns(hotDataCol);
  G.SetHotTrackAxisBar(column);
  // Under another cursor the mouse is sizing, moving or waiting: no button is hot then.
  if (ui::Screen()->Cursor() == ui::crDefault) {
    int inX = X - CellBounds.Left;
    if (G.UseRightToLeftAlignment()) inX = CellBounds.Width() - 1 - inX;
    const rtl::Integer button = Panel ? -1 : G.GetHotEditButtonAtPos(Hot.X, Hot.Y, Y - CellBounds.Top, inX, column);
    if (button != G.FHotTracking->EditButton) {
      G.FHotTracking->EditButton = button;
      InvalidateHotCell(Hot);
    }
  }
  if (Control != G.HotTrackInCellControl()) InvalidateHotCell(Hot);
}

void TCustomDBGridVd::THotTrackStepsVd::TrackIndicatorCheckbox(int X, int Y, const TGridCoord& Hot,
                                                               const TGridCoord& OldCell, bool InGroupPanel) {
  const bool indicatorCell = Hot.X == 0 && G.HasIndicatorColumn() && Hot.Y >= G.TopDataOffset() && Hot.Y < G.RowCount();
  if (Hot == OldCell && !indicatorCell) return;
  if (!indicatorCell) {
    if (!InGroupPanel) G.FHotTracking->EditButton = -1;
    return;
  }
  rtl::Integer button = -1;
  if (G.IndicatorOptions().Contains(gioShowRowselCheckboxesVd) &&
      gfx::PtInRect(RowselCheckboxRect(Hot), gfx::TPoint{X, Y}))
    button = 1;
  if (button != G.FHotTracking->EditButton) {
    G.FHotTracking->EditButton = button;
    if (Hot == OldCell) InvalidateHotCell(Hot);
  }
}

gfx::TRect TCustomDBGridVd::THotTrackStepsVd::RowselCheckboxRect(const TGridCoord& Cell) {
  // The cell as painted: without the lines it draws.
  const gfx::TRect r = G.CellRect(Cell.X, Cell.Y, false);
  gfx::TRect box = r;
  // Right to left the indicator is mirrored: the box keeps its distance from the cell's
  // inner edge.
  // The box the painter drew: left of the row mark's area, which narrows beside record
  // numbers.
  const rtl::Integer inset = G.FParts->Indicator->ArrowAreaWidth();
  if (G.UseRightToLeftAlignment()) {
    box.Left = r.Left + inset;
    box.Right = box.Left + G.RowselCheckboxesWidth();
  } else {
    box.Right = r.Right - inset;
    box.Left = box.Right - G.RowselCheckboxesWidth();
  }
  return box;
}

void TCustomDBGridVd::THotTrackStepsVd::TrackGroupPanelBox(int X, int Y, bool InGroupPanel) {
  TDBGridVdDataGroupsVd* groups = G.DataGrouping();
  if (groups == nullptr || !groups->GroupPanelVisible()) return;
  rtl::Integer hotLevel = -1;
  rtl::Integer hotButton = G.FHotTracking->EditButton;
  if (InGroupPanel) {
    hotButton = -1;
    const bool filterInTitle = G.STFilter()->Visible() && G.STFilter()->Location() == stflInTitleFilterVd;
    for (rtl::Integer i = 0; i < groups->ActiveGroupLevelsCount() && hotLevel < 0; ++i) {
      TDBGridVdDataGroupLevelVd* level = groups->ActiveGroupLevel(i);
      gfx::TRect inner = G.FParts->GroupPanel->BoxClientRect(level);
      gfx::InflateRect(inner, -1, -1);
      if (!gfx::PtInRect(inner, gfx::TPoint{X, Y})) continue;
      hotLevel = i;
      gfx::TRect button;
      if (filterInTitle && G.PointInTitleFilterButton(gfx::TPoint{X, Y}, inner, button, level->Column())) hotButton = 0;
    }
  }
  const rtl::Integer oldLevel = groups->HotLevelIndex();
  if (hotLevel == oldLevel && (!InGroupPanel || hotButton == G.FHotTracking->EditButton)) return;
  for (const rtl::Integer i : {oldLevel, hotLevel})
    if (i >= 0 && i < groups->ActiveGroupLevelsCount())
      G.FParts->GroupPanel->InvalidateBox(groups->ActiveGroupLevel(i));
  groups->SetHotLevelIndex(hotLevel);
  if (InGroupPanel) G.FHotTracking->EditButton = hotButton;
}

rtl::Integer TCustomDBGridVd::GetHotEditButtonAtPos(rtl::Integer ACol, rtl::Integer ARow, int InCellY, int InCellX,
                                                    TColumnVd* Column) {
  if (Column == nullptr) return -1;
  if (ARow == 0 && Options().Contains(dgTitles)) {
    const gfx::TRect r = CellRect(ACol, ARow);
    gfx::TRect button;
    // The in-cell X counts from the cell's inner edge: right to left that is its right side.
    const gfx::TPoint pt{UseRightToLeftAlignment() ? r.Right - 1 - InCellX : r.Left + InCellX, r.Top + InCellY};
    return TitleFilterButtonHitTest(ACol, ARow, pt, button, Column, r) != 0 ? 0 : -1;
  }
  if (IsUnderTitleFilterCell(ACol, ARow) && Column->STFilter()->HasDropDownButton()) {
    const gfx::TRect r = CellRect(ACol, ARow);
    const gfx::TRect button{r.Width() - InplaceEditorButtonWidth(), 0, r.Width(),
                            STFilter()->InplaceEditorButtonHeight()};
    if (gfx::PtInRect(button, gfx::TPoint{InCellX, InCellY})) return 0;
  }
  return -1;
}

rtl::Integer TCustomDBGridVd::TitleFilterButtonHitTest(rtl::Integer ACol, rtl::Integer ARow, const gfx::TPoint& Pt,
                                                       gfx::TRect& ButtonRect, TColumnVd* Column,
                                                       const gfx::TRect& ACellRect) {
  return FParts->TitleHeader->FilterButtonHitTest(ACol, ARow, Pt, ButtonRect, Column, ACellRect);
}

void TCustomDBGridVd::UpdateCellTextBoundsAtPos(rtl::Integer ACol, rtl::Integer ARow) {
  ClearMouseCellTextBounds();
  // The bounds are measured on the window's canvas; a grid without one has no mouse over it.
  if (!HandleAllocated() || !DataLink()->Active() || ACol < IndicatorOffset() || ARow < TopDataOffset()) return;
  const rtl::Integer dataCol = GridColToDataCol(ACol);
  const rtl::Integer dataRow = ARow - TopDataOffset();
  if (dataCol >= Columns()->Count() || dataRow >= InstantReadRecordCount()) return;
  if (!RowPanelActive() && ACol >= FullColCount()) return;
  auto reading = InstantRead(dataRow);
  UpdateMouseCellTextBounds(ACol, ARow, Columns()->Columns(dataCol));
}

void TCustomDBGridVd::UpdateMouseCellTextBounds(rtl::Integer ACol, rtl::Integer ARow, TAxisBarVd* Bar) {
  auto* column = dynamic_cast<TColumnVd*>(Bar);
  if (RowPanelActive() && column != nullptr) {
    if (CellPlaceBoxVisibleList() != nullptr) CellPlaceBoxVisibleList()->ValidateBuffer();
    const TColumnVdInRowPanelPlacement& place = column->RowPlacement();
    CalcCellTextBounds({place.DataCellWidth, place.Height}, Bar);
    return;
  }
  CalcCellTextBounds({ColWidths(ACol), RowHeights(ARow)}, Bar);
}

// --- The title header's host.

bool TCustomDBGridVd::TPartHostVd::TitlesShown() { return FGrid->Options().Contains(dgTitles); }

rtl::Integer TCustomDBGridVd::TPartHostVd::IndicatorOffset() { return FGrid->IndicatorOffset(); }

rtl::Integer TCustomDBGridVd::TPartHostVd::DataColOf(rtl::Integer ACol) { return FGrid->GridColToDataCol(ACol); }

rtl::Integer TCustomDBGridVd::TPartHostVd::LeafRow() { return FGrid->TitleRowCount() - 1; }

gfx::TRect TCustomDBGridVd::TPartHostVd::CellBounds(rtl::Integer ACol, rtl::Integer ARow) {
  return FGrid->CellRect(ACol, ARow);
}

bool TCustomDBGridVd::TPartHostVd::RowPanelTitleRect(const gfx::TPoint& Pt, const gfx::TRect& CellRect,
                                                     gfx::TRect& Rect) {
  Rect = CellRect;
  if (!FGrid->RowPanelActive()) return true;
  const auto scroll = static_cast<rtl::Integer>(FGrid->HorzRolStartVisPos());
  gfx::TRect sub;
  if (FGrid->GetCellRectInRowPanelAtPos(gfx::TPoint{Pt.X + scroll - CellRect.Left, Pt.Y - CellRect.Top}, sub, false) ==
      nullptr)
    return false;
  gfx::OffsetRect(sub, CellRect.Left - scroll, CellRect.Top);
  Rect = sub;
  return true;
}

bool TCustomDBGridVd::TPartHostVd::PointInFilterButton(const gfx::TPoint& Pt, const gfx::TRect& CellRect,
                                                       gfx::TRect& ButtonRect, TColumnVd* Column) {
  return FGrid->PointInTitleFilterButton(Pt, CellRect, ButtonRect, Column);
}

void TCustomDBGridVd::TPartHostVd::InvalidateTitles() { FGrid->InvalidateTitle(); }

const TDBGridHotTrackVd& TCustomDBGridVd::HotTrack() const { return *FHotTracking; }

}  // namespace vd
