// Cell rectangles in client coordinates and the cell under a client point.

#include <algorithm>
#include <limits>

#include "components/grid/grid.h"

namespace vd {

namespace {

// Uses the wide rectangle limit, not GridClampCoord, so an edge beyond about a million pixels
// keeps its exact place.
rtl::Integer GeometryClientCoord(rtl::Int64 Value) { return GridClampRectEdge(Value); }

// The client coordinate where cell Index starts on the axis.
rtl::Integer GeometryCellStart(TGridAxisDataVd* Axis, rtl::Integer Index, bool ClipToFixed) {
  if (Index < Axis->FixedCelCount()) return GeometryClientCoord(Axis->GridClientStart() + Axis->SumCelLens(0, Index));
  if (Index < Axis->CelCount()) {
    const rtl::Int64 x = Axis->GetRolLocCelPosArr(Index - Axis->FixedCelCount()) - Axis->RolStartVisPos();
    // A cell that starts under the fixed cells is cut to begin at their boundary.
    if (ClipToFixed && x < 0) return Axis->FixedBoundary();
    return GeometryClientCoord(Axis->FixedBoundary() + x);
  }
  return GeometryClientCoord(Axis->ContraStart() + Axis->SumCelLens(Axis->CelCount(), Index - Axis->CelCount()));
}

// The client coordinate where cell Index ends on the axis.
rtl::Integer GeometryCellStop(TGridAxisDataVd* Axis, rtl::Integer Index, bool ClipToFixed) {
  // In a window too narrow for the fixed cells they are cut off where the contra area starts.
  if (Index < Axis->FixedCelCount())
    return GeometryClientCoord(
        std::min<rtl::Int64>(Axis->GridClientStart() + Axis->SumCelLens(0, Index + 1), Axis->ContraStart()));
  if (Index < Axis->CelCount()) {
    const rtl::Integer local = Index - Axis->FixedCelCount();
    const rtl::Int64 x = Axis->GetRolLocCelPosArr(local) + Axis->GetRolCelLens(local) - Axis->RolStartVisPos();
    if (!ClipToFixed) return GeometryClientCoord(Axis->FixedBoundary() + x);
    // A cell hidden wholly under the fixed area ends one pixel before its clipped start. With the
    // boundary at 50 and x at -20 it runs from 50 to 49, and CalcBoxRect takes that inversion as
    // nothing to show.
    const rtl::Int64 stop = x < 0 ? Axis->FixedBoundary() - 1 : Axis->FixedBoundary() + x;
    return GeometryClientCoord(std::min<rtl::Int64>(stop, Axis->ContraStart()));
  }
  return GeometryClientCoord(Axis->ContraStart() + Axis->SumCelLens(Axis->CelCount(), Index - Axis->CelCount() + 1));
}

// The cell of the axis at client coordinate V: -1 before the cells, FullCelCount (or -1
// in the contra area) after them. Rows take a coordinate at ContraStart as contra.
rtl::Integer GeometryCellAt(TGridAxisDataVd* Axis, rtl::Integer V, bool ContraIncludesStart) {
  // This first call also settles pending axis changes, which the plain getters below, such as
  // FixedBoundary and RolStartVisCelOfst, rely on.
  if (V < Axis->GridClientStart()) return -1;
  if (V < Axis->FixedBoundary()) {
    rtl::Int64 pos = Axis->GridClientStart();
    for (rtl::Integer i = 0; i < Axis->FixedCelCount(); ++i) {
      pos += Axis->GetFixedCelLens(i);
      if (V < pos) return i;
    }
    return -1;
  }
  // With contra starting at 400, a row coordinate of 400 is in the contra area, while a column
  // coordinate of 400 is still looked up among the scrolling cells.
  const bool inContra = ContraIncludesStart ? V >= Axis->ContraStart() : V > Axis->ContraStart();
  if (inContra) {
    if (V >= Axis->GridClientStop()) return Axis->FullCelCount();
    rtl::Int64 pos = Axis->ContraStart();
    for (rtl::Integer j = 0; j < Axis->ContraCelCount(); ++j) {
      pos += Axis->GetContraCelLens(j);
      if (V < pos) return Axis->CelCount() + j;
    }
    return -1;
  }
  // Only the cells in view are walked, so the cost follows what is shown.
  rtl::Int64 pos = static_cast<rtl::Int64>(Axis->FixedBoundary()) - Axis->RolStartVisCelOfst();
  // pos starts where the first visible cell begins, left of the boundary if it is partly scrolled
  // off. With the boundary at 50, an offset of 10 and a length of 30 the cell ends at 70, so 69
  // hits it and 70 goes to the next.
  for (rtl::Integer i = Axis->RolStartVisCel(); i < Axis->RolCelCount(); ++i) {
    pos += Axis->GetRolCelLens(i);
    if (V < pos) return Axis->FixedCelCount() + i;
  }
  return Axis->FullCelCount();
}

}  // namespace

void TCustomGridVd::CalcBoxRect(const TGridRect& GridRect, gfx::TRect& ARect, bool MirrorRightToLeft, bool ClipToFixed) {
  // Cleared first, so the early returns below hand back an empty rectangle.
  ARect = {};
  if (GridRect.Right < GridRect.Left || GridRect.Bottom < GridRect.Top) return;
  gfx::TRect r{GeometryCellStart(FHorzAxis.get(), GridRect.Left, ClipToFixed),
               GeometryCellStart(FVertAxis.get(), GridRect.Top, ClipToFixed),
               GeometryCellStop(FHorzAxis.get(), GridRect.Right, ClipToFixed),
               GeometryCellStop(FVertAxis.get(), GridRect.Bottom, ClipToFixed)};
  if (r.Right < r.Left || r.Bottom < r.Top) return;
  // A canvas that is already reflected mirrors the drawing itself; swapping here as well would
  // undo it.
  if (MirrorRightToLeft && UseRightToLeftAlignment() && !FPaint.CanvasRightToLeftReflected)
    FHorzAxis->SwapRightToLeftPoses(r.Left, r.Right);
  ARect = r;
}

gfx::TRect TCustomGridVd::CellRect(rtl::Integer ACol, rtl::Integer ARow) {
  gfx::TRect r;
  BoxRect({ACol, ARow, ACol, ARow}, r);
  return r;
}

gfx::TRect TCustomGridVd::CellsRect(rtl::Integer Col1, rtl::Integer Row1, rtl::Integer Col2, rtl::Integer Row2) {
  gfx::TRect r;
  BoxRect({Col1, Row1, Col2, Row2}, r);
  return r;
}

// Clips to the fixed area, so a cell scrolled completely beneath it comes back empty.
void TCustomGridVd::CalcCellRect(rtl::Integer ACol, rtl::Integer ARow, gfx::TRect& ARect, bool MirrorRightToLeft) {
  CalcBoxRect({ACol, ARow, ACol, ARow}, ARect, MirrorRightToLeft, true);
}

void TCustomGridVd::CalcCellsRect(rtl::Integer Col1, rtl::Integer Row1, rtl::Integer Col2, rtl::Integer Row2,
                                  gfx::TRect& ARect, bool MirrorRightToLeft) {
  CalcBoxRect({Col1, Row1, Col2, Row2}, ARect, MirrorRightToLeft, true);
}

TGridCoord TCustomGridVd::MouseCoord(int X, int Y) {
  // The axes hold left-to-right coordinates, so the point is mirrored before the search.
  if (UseRightToLeftAlignment()) X = FHorzAxis->RightToLeftReflect(X);
  TGridCoord cell{GeometryCellAt(FHorzAxis.get(), X, false), GeometryCellAt(FVertAxis.get(), Y, true)};
  // Before the first cell and after the last both become -1. The coordinates are judged
  // separately, so a point beside the columns can still name a row.
  if (cell.X < 0 || cell.X >= FullColCount()) cell.X = -1;
  if (cell.Y < 0 || cell.Y >= FullRowCount()) cell.Y = -1;
  return cell;
}

}  // namespace vd
