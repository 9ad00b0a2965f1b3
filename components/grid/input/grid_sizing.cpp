// Sizing a column or a row with the mouse: the hit test of the cell edges, the line that
// follows the mouse while the button is held, and the length it stores on release.

#include "components/grid/grid.h"
#include "platform/gfx/style.h"
#include "platform/win/paint.h"

namespace vd {

// While this is false, the edge search starts at the frozen cells, the last of the fixed ones, so
// those can still be sized.
bool TCustomGridVd::CanSizeFixedCols() { return false; }

bool TCustomGridVd::CanSizeFixedRows() { return false; }

TGridStateVd TCustomGridVd::GetSizingStateAt(int X, int Y) {
  // During another action the running state is the answer, so IsSizingSpotAt is then true wherever
  // the mouse is.
  if (FGridState != gsNormalVd) return FGridState;
  TGridStateVd state = gsNormalVd;
  rtl::Integer index = 0;
  rtl::Integer pos = 0;
  rtl::Integer ofs = 0;
  CalcSizingState(X, Y, state, index, pos, ofs);
  return state;
}

bool TCustomGridVd::IsSizingSpotAt(int X, int Y) { return GetSizingStateAt(X, Y) != gsNormalVd; }

// Check State first: without a hit it is gsNormalVd and Index is -1, but SizingPos and SizingOfs
// keep whatever the caller had in them.
void TCustomGridVd::CalcSizingState(int X, int Y, TGridStateVd& State, rtl::Integer& Index, rtl::Integer& SizingPos,
                                    rtl::Integer& SizingOfs) {
  State = gsNormalVd;
  Index = -1;
  TGridOptionsVd options = FOptions;
  // Added to a copy, so the design-time options do not stay in FOptions.
  if (Designing()) options += FDesignOptionsBoost;
  if (!options.Contains(goRowSizingVd) && !options.Contains(goColSizingVd)) return;
  TGridAxisDataVd* H = FHorzAxis.get();
  TGridAxisDataVd* V = FVertAxis.get();
  const bool rtl = UseRightToLeftAlignment();
  const rtl::Integer cw = ClientWidth();
  const rtl::Integer colStart = CanSizeFixedCols() ? H->GridClientStart() : H->FixedBoundary() - H->FrozenLen();
  const bool pastColStart = rtl ? X < cw - colStart : X > colStart;
  // The frozen rows lie at the end of the fixed ones, so taking their length off leaves the end of
  // the title rows.
  const rtl::Integer titleStop = V->FixedBoundary() - V->FrozenLen();
  if (pastColStart && options.Contains(goColSizingVd)) {
    // Columns are sized only from the title rows that do not scroll with the data.
    if (V->GridClientStart() <= Y && Y < titleStop)
      SearchSizingEdge(H, X, gsColSizingVd, CanSizeFixedCols(), 7, State, Index, SizingPos, SizingOfs);
    return;
  }
  const rtl::Integer fixedStop = H->FixedBoundary() - H->FrozenLen();
  const bool inFixedCols = rtl ? X > cw - fixedStop : X < fixedStop;
  // Rows are sized only from the fixed columns that are not frozen, below the title rows.
  if (Y > titleStop && options.Contains(goRowSizingVd) && inFixedCols)
    SearchSizingEdge(V, Y, gsRowSizingVd, CanSizeFixedRows(), 5, State, Index, SizingPos, SizingOfs);
}

// Walks the axis from its leading side, adding up lengths, and reports the first edge whose zone
// holds the mouse. Where zones overlap, the earlier cell wins.
void TCustomGridVd::SearchSizingEdge(TGridAxisDataVd* Axis, int Pos, TGridStateVd AState, bool FromFirstFixed,
                                     int ZoneWidth, TGridStateVd& State, rtl::Integer& Index, rtl::Integer& SizingPos,
                                     rtl::Integer& SizingOfs) {
  // Edges are counted from the leading side, so a right-to-left X is mirrored first; SizingPos is
  // then in that mirrored measure too.
  if (Axis == FHorzAxis.get() && UseRightToLeftAlignment()) Pos = ClientWidth() - Pos;
  const int d = ZoneWidth <= 0 ? 0 : ZoneWidth / 2;
  // For an edge at 100, a zone of 7 reaches from 97 to 104 and a zone of 5 from 98 to 103.
  const auto hit = [&](rtl::Int64 E) { return E - d <= Pos && Pos <= E + ZoneWidth - d; };
  const auto found = [&](rtl::Int64 E, rtl::Integer AIndex) {
    State = AState;
    SizingPos = static_cast<rtl::Integer>(E);
    // Positive when the mouse is short of the edge: edge 100 and mouse 98 give 2.
    SizingOfs = static_cast<rtl::Integer>(E - Pos);
    Index = AIndex;
  };
  const rtl::Integer stop = Axis->GridClientStop();
  // The fixed cells.
  rtl::Integer i = FromFirstFixed ? 0 : Axis->FixedCelCount() - Axis->FrozenCelCount();
  // Has to be the start of cell i chosen just above, or each edge would be credited to the wrong
  // cell.
  rtl::Int64 e = FromFirstFixed ? Axis->GridClientStart() : Axis->FixedBoundary() - Axis->FrozenLen();
  for (; i < Axis->FixedCelCount() && e < stop; ++i) {
    e += Axis->GetFixedCelLens(i);
    if (hit(e)) return found(e, i);
  }
  // The scrolling cells in view.
  const rtl::Integer contraStart = Axis->ContraStart();
  // The first cell in view may be partly scrolled out, so its start lies before the boundary:
  // boundary 60, offset 15 and length 80 put its edge at 125.
  e = Axis->FixedBoundary() - Axis->RolStartVisCelOfst();
  for (i = Axis->RolStartVisCel(); i < Axis->RolCelCount() && e < contraStart; ++i) {
    e += Axis->GetRolCelLens(i);
    if (hit(e)) return found(e, Axis->FixedCelCount() + i);
  }
  // When the scrolling cells fill their area, the last one may run on past its end with its real
  // edge out of reach. The visible end then serves as its edge, but only on the near side.
  const rtl::Integer rolEnd = Axis->RolInClientBoundary();
  if (rolEnd == contraStart && rolEnd - d <= Pos && Pos <= rolEnd)
    return found(rolEnd, Axis->RolLastVisCel() + Axis->FixedCelCount());
  // A trailing cell is sized by its leading edge.
  if (Axis->ContraCelCount() > 0 && contraStart <= Pos && Pos <= contraStart + d)
    return found(contraStart, Axis->CelCount());
  e = contraStart;
  // Adding the length of trailing cell i gives the leading edge of the next one, hence the + 1
  // below and the loop stopping one cell early.
  for (i = 0; i < Axis->ContraCelCount() - 1 && e < stop; ++i) {
    e += Axis->GetContraCelLens(i);
    if (hit(e)) return found(e, Axis->CelCount() + i + 1);
  }
}

// Turns the line's position into a length, measured from the edge of the cell that stays put. An
// index outside the axis gives 0. Nothing is clamped: a line dragged beyond that edge gives a
// negative length.
rtl::Integer TCustomGridVd::CalcNewSizeLen(TGridAxisDataVd* Axis) {
  const rtl::Integer index = FSizing.Index;
  if (index < 0 || index >= Axis->FullCelCount()) return 0;
  if (index < Axis->FixedCelCount())
    return static_cast<rtl::Integer>(FSizing.Pos - (Axis->GridClientStart() + Axis->SumCelLens(0, index)));
  if (index < Axis->CelCount()) {
    // The stored position is turned into a place on screen by taking off the scroll: boundary 60,
    // cell start 500 and scroll 450 put the leading edge at 110, so a line at 190 means a length
    // of 80.
    const rtl::Int64 leading = static_cast<rtl::Int64>(Axis->FixedBoundary()) +
                               Axis->GetRolLocCelPosArr(index - Axis->FixedCelCount()) - Axis->RolStartVisPos();
    return static_cast<rtl::Integer>(FSizing.Pos - leading);
  }
  // A trailing cell keeps its far edge, so it grows as the line moves towards the start: with that
  // edge at 450, a line at 380 gives 70.
  const rtl::Int64 trailing =
      Axis->ContraStart() + Axis->SumCelLens(Axis->CelCount(), index - Axis->CelCount() + 1);
  return static_cast<rtl::Integer>(trailing - FSizing.Pos);
}

// Finds the cell edge that stays still while the other follows the mouse. Fixed cells and trailing
// rows get none, which is marked by -1.
void TCustomGridVd::CalcDrawenSizingPos() {
  FSizing.DrawenPos2 = FSizing.Pos;
  const bool cols = FGridState == gsColSizingVd;
  TGridAxisDataVd* axis = cols ? FHorzAxis.get() : FVertAxis.get();
  const rtl::Integer index = FSizing.Index;
  rtl::Int64 edge = -1;
  if (index >= axis->FixedCelCount() && index < axis->CelCount())
    edge = axis->GetRolLocCelPosArr(index - axis->FixedCelCount()) + axis->FixedBoundary() - axis->RolStartVisPos();
  else if (cols && index >= axis->CelCount() && index < axis->FullCelCount())
    edge = axis->ContraStart() + axis->SumCelLens(axis->CelCount(), index - axis->CelCount() + 1);
  // An edge scrolled behind the fixed cells is not shown. The test has to come before the
  // mirroring, while edge is still counted from the leading side.
  if (edge < axis->FixedBoundary()) edge = -1;
  // The moving line is kept in window coordinates; the still one is put there too, or a
  // right-to-left grid would show it on the far side.
  if (edge >= 0 && cols && UseRightToLeftAlignment()) edge = ClientWidth() - edge;
  FSizing.DrawenPos1 = static_cast<rtl::Integer>(edge);
  Invalidate();
}

void TCustomGridVd::DrawSizingLine() { InvalidateSizingLine(); }

// Expects FSizing.Pos to be new and DrawenPos2 still the position last drawn. Moving from 120 to
// 130 repaints the one-pixel strips at 119 and 129, the same pixels DrawSizingLineByPen uses, and
// then records 130 as drawn.
void TCustomGridVd::InvalidateSizingLine() {
  if (HandleAllocated()) {
    const bool cols = FGridState == gsColSizingVd;
    for (const rtl::Integer pos : {FSizing.DrawenPos2 - 1, FSizing.Pos - 1}) {
      const gfx::TRect strip =
          cols ? gfx::TRect{pos, 0, pos + 1, ClientHeight()} : gfx::TRect{0, pos, ClientWidth(), pos + 1};
      win::InvalidateRect(Handle(), &strip, false);
    }
    Update();
  }
  FSizing.DrawenPos2 = FSizing.Pos;
}

void TCustomGridVd::GetSizingLineBounds(rtl::Integer& Start, rtl::Integer& Stop) {
  if (FGridState == gsColSizingVd) {
    Start = FVertAxis->GridClientStart();
    Stop = FVertAxis->GridClientStop();
    return;
  }
  Start = FHorzAxis->GridClientStart();
  Stop = FHorzAxis->GridClientStop();
  // A row line runs horizontally, so right to left its two ends have to be mirrored.
  if (UseRightToLeftAlignment()) FHorzAxis->SwapRightToLeftPoses(Start, Stop);
}

void TCustomGridVd::DrawSizingLineByPen() {
  gfx::TCanvas* c = Canvas();
  c->Pen()->SetColor(gfx::StyleServices()->GetSystemColor(gfx::cl3DDkShadow));
  rtl::Integer start = 0;
  rtl::Integer stop = 0;
  GetSizingLineBounds(start, stop);
  const bool cols = FGridState == gsColSizingVd;
  const auto line = [&](rtl::Integer pos) {
    const gfx::TPoint pts[2] = {cols ? gfx::TPoint{pos, start} : gfx::TPoint{start, pos},
                                cols ? gfx::TPoint{pos, stop} : gfx::TPoint{stop, pos}};
    DrawPolyline(c, pts, 1);
  };
  line(FSizing.Pos - 1);
  // A negative position means there is no still line to draw.
  if (FSizing.DrawenPos1 >= 0) line(FSizing.DrawenPos1 - 1);
}

// Only a form designer would hear of the change, and this system's forms have none.
void TCustomGridVd::NotifyDesignerModified() {}

}  // namespace vd
