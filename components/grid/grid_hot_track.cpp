// Hot tracking: the cell under the mouse that a descendant highlights, and the spot (cell
// and position inside it) it may react to.

#include "components/grid/grid.h"

namespace vd {

namespace {

bool HotTrackValidCell(const TGridCoord& Cell) { return Cell.X >= 0 && Cell.Y >= 0; }

}  // namespace

bool TCustomGridVd::CanHotTrackCell(rtl::Integer, rtl::Integer) { return false; }

void TCustomGridVd::UpdateHotTrackInfo(int X, int Y) {
  if (Designing()) return;
  const TGridCoord cell = MouseCoord(X, Y);
  if (CanHotTrackCell(cell.X, cell.Y)) {
    if (cell != FHotTrackCell) {
      if (HotTrackValidCell(FHotTrackCell)) InvalidateCell(FHotTrackCell.X, FHotTrackCell.Y);
      if (HotTrackValidCell(cell)) InvalidateCell(cell.X, cell.Y);
      FHotTrackCell = cell;
    }
  } else if (HotTrackValidCell(FHotTrackCell)) {
    InvalidateCell(FHotTrackCell.X, FHotTrackCell.Y);
    FHotTrackCell = {-1, -1};
  }
  if (HotTrackValidCell(FHotTrackCell)) {
    const gfx::TRect r = CellRect(FHotTrackCell.X, FHotTrackCell.Y);
    FHotTrackInCellPos = {X - r.Left, Y - r.Top};
  }
  FillHotTrackSpot(FNewHotTrackSpot, X, Y);
  if (!HotTrackSpotsEqual(FNewHotTrackSpot, FOldHotTrackSpot)) {
    for (TGridHotTrackSpotVd* spot : {FNewHotTrackSpot, FOldHotTrackSpot})
      if (spot->Col() >= 0 && spot->Row() >= 0) InvalidateHotTrackSpot(spot);
    FOldHotTrackSpot->Assign(FNewHotTrackSpot);
  }
}

void TCustomGridVd::FillHotTrackSpot(TGridHotTrackSpotVd* Spot, int X, int Y) {
  if (Designing()) return;
  const TGridCoord cell = MouseCoord(X, Y);
  if (!CanHotTrackCell(cell.X, cell.Y)) {
    Spot->SetCol(-1);
    Spot->SetRow(-1);
    return;
  }
  Spot->SetCol(cell.X);
  Spot->SetRow(cell.Y);
  if (!HotTrackValidCell(cell)) return;
  // The visible part of the cell, plus what is scrolled out of a partly shown first cell:
  // the position counts from where the cell truly starts.
  gfx::TRect r;
  CalcCellRect(cell.X, cell.Y, r, true);
  rtl::Integer inX = X - r.Left;
  rtl::Integer inY = Y - r.Top;
  if (cell.X == LeftCol()) inX += FHorzAxis->RolStartVisCelOfst();
  if (cell.Y == TopRow()) inY += FVertAxis->RolStartVisCelOfst();
  Spot->SetInCellX(inX);
  Spot->SetInCellY(inY);
}

void TCustomGridVd::InvalidateHotTrackSpot(TGridHotTrackSpotVd* Spot) {
  if (Spot->Col() >= 0 && Spot->Col() < FullColCount() && Spot->Row() >= 0 && Spot->Row() < FullRowCount())
    InvalidateCell(Spot->Col(), Spot->Row());
}

}  // namespace vd
