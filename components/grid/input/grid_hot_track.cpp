// Hot tracking: the cell under the mouse that a descendant highlights, and the spot (cell
// and position inside it) it may react to.

#include "components/grid/grid.h"

namespace vd {

namespace {

bool HotTrackValidCell(const TGridCoord& Cell) { return Cell.X >= 0 && Cell.Y >= 0; }

}  // namespace

// While this says no, UpdateHotTrackInfo clears the hot cell and FillHotTrackSpot answers -1, -1,
// so nothing lights up until a descendant overrides it.
bool TCustomGridVd::CanHotTrackCell(rtl::Integer, rtl::Integer) { return false; }

void TCustomGridVd::UpdateHotTrackInfo(int X, int Y) {
  if (Designing()) return;
  const TGridCoord cell = MouseCoord(X, Y);
  if (CanHotTrackCell(cell.X, cell.Y)) {
    // The highlight leaves one cell and enters another, so both are repainted; moving inside the
    // same cell repaints nothing here.
    if (cell != FHotTrack.Cell) {
      if (HotTrackValidCell(FHotTrack.Cell)) InvalidateCell(FHotTrack.Cell.X, FHotTrack.Cell.Y);
      if (HotTrackValidCell(cell)) InvalidateCell(cell.X, cell.Y);
      FHotTrack.Cell = cell;
    }
  } else if (HotTrackValidCell(FHotTrack.Cell)) {
    InvalidateCell(FHotTrack.Cell.X, FHotTrack.Cell.Y);
    FHotTrack.Cell = {-1, -1};
  }
  if (HotTrackValidCell(FHotTrack.Cell)) {
    const gfx::TRect r = CellRect(FHotTrack.Cell.X, FHotTrack.Cell.Y);
    FHotTrack.InCellPos = {X - r.Left, Y - r.Top};
  }
  // OldSpot is the last spot reported and NewSpot the one just worked out; both cells are
  // repainted before OldSpot takes over the new values, because afterwards the old place is lost.
  FillHotTrackSpot(FHotTrack.NewSpot.get(), X, Y);
  if (!HotTrackSpotsEqual(FHotTrack.NewSpot.get(), FHotTrack.OldSpot.get())) {
    for (TGridHotTrackSpotVd* spot : {FHotTrack.NewSpot.get(), FHotTrack.OldSpot.get()})
      if (spot->Col() >= 0 && spot->Row() >= 0) InvalidateHotTrackSpot(spot);
    FHotTrack.OldSpot->Assign(FHotTrack.NewSpot.get());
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
  // With 30 pixels of the first scrolling column out of view, a mouse 5 pixels into its visible
  // part gives 35.
  if (cell.X == LeftCol()) inX += FHorzAxis->RolStartVisCelOfst();
  if (cell.Y == TopRow()) inY += FVertAxis->RolStartVisCelOfst();
  Spot->SetInCellX(inX);
  Spot->SetInCellY(inY);
}

void TCustomGridVd::HotTrackCellCountChanged() {
  const auto gone = [this](rtl::Integer Col, rtl::Integer Row) {
    // Only the upper ends are tested, so the -1 of an empty cell or spot does not count as gone.
    return Col >= FullColCount() || Row >= FullRowCount();
  };
  if (gone(FHotTrack.Cell.X, FHotTrack.Cell.Y)) {
    FHotTrack.Cell = {-1, -1};
    FHotTrack.InCellPos = {-1, -1};
  }
  for (TGridHotTrackSpotVd* spot : {FHotTrack.NewSpot.get(), FHotTrack.OldSpot.get()})
    if (spot != nullptr && gone(spot->Col(), spot->Row())) {
      spot->SetCol(-1);
      spot->SetRow(-1);
    }
}

void TCustomGridVd::InvalidateHotTrackSpot(TGridHotTrackSpotVd* Spot) {
  // UpdateHotTrackInfo rules out only negative indexes; the upper ends are checked here, so a spot
  // past the last column or row repaints nothing.
  if (Spot->Col() >= 0 && Spot->Col() < FullColCount() && Spot->Row() >= 0 && Spot->Row() < FullRowCount())
    InvalidateCell(Spot->Col(), Spot->Row());
}

}  // namespace vd
