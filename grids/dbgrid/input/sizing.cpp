// Column and row sizing by mouse: the base grid's sizing spots narrowed to what a data grid
// sizes (rows by the indicator only), the title edges of frozen columns, the edges inside a
// row panel's title with their snapping and shared edges, and the width that follows the
// mouse under dghTraceColSizing.

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/dbgrid/input/mouse_steps.h"
#include "grids/dbgrid/layout/layout_steps.h"
#include "grids/dbgrid/parts/row_panel_part.h"
#include "platform/gfx/pen_brush.h"
#include "platform/rtl/numbers.h"

namespace vd {

namespace {

// Halves go to the even neighbour, as every other rounding of the panel does.
rtl::Integer RoundLines(double Value) { return static_cast<rtl::Integer>(rtl::Round(Value)); }

// Whether two columns of a row panel share at least one line.
bool ShareLine(TColumnVd* A, TColumnVd* B) {
  return A->InRowLinePos() < B->InRowLinePos() + B->InRowLineHeight() &&
         B->InRowLinePos() < A->InRowLinePos() + A->InRowLineHeight();
}

}  // namespace

bool TCustomDBGridVd::TMouseStepsVd::TracedColSizing() const {
  return G.OptionsVd().Contains(dghTraceColSizing) && !G.RowPanelActive() &&
         !G.ComponentState().Contains(rtl::csDesigning);
}

gfx::TPoint TCustomDBGridVd::RowPanelCellOrigin(rtl::Integer ARow) {
  // Unclipped: a master cell scrolled partly out of view starts left of the fixed area.
  gfx::TRect r;
  CalcBoxRect({IndicatorOffset(), ARow, IndicatorOffset(), ARow}, r, false, false);
  return {r.Left, r.Top};
}

// --- The hit tests.

void TCustomDBGridVd::CalcSizingState(int X, int Y, TGridStateVd& State, rtl::Integer& Index, rtl::Integer& SizingPos,
                                      rtl::Integer& SizingOfs) {
  if (RowPanelActive()) {
    const TGridOptionsVd options = GetActualGridOptions();
    TGridAxisDataVd* H = HorzAxis();
    TGridAxisDataVd* V = VertAxis();
    const int x = UseRightToLeftAlignment() ? ClientWidth() - X : X;
    if ((options.Contains(goRowSizingVd) || options.Contains(goColSizingVd)) &&
        x > H->FixedBoundary() - H->FrozenLen() && Y <= V->FixedBoundary() - V->FrozenLen()) {
      State = gsNormalVd;
      CalcRowPanelSizingState(X, Y, SizingOfs, SizingPos, Index, State);
      return;
    }
  }
  TCustomDBAxisGridVd::CalcSizingState(X, Y, State, Index, SizingPos, SizingOfs);
  if (State != gsRowSizingVd) return;
  // Rows are sized only by their edges in the indicator column; a row panel's lines are
  // sized in its title.
  rtl::Integer indicatorWidth = 0;
  for (rtl::Integer i = 0; i < IndicatorOffset() && i < FullColCount(); ++i) indicatorWidth += ColWidths(i);
  const int x = UseRightToLeftAlignment() ? ClientWidth() - X : X;
  if (RowPanelActive() || x >= HorzAxis()->GridClientStart() + indicatorWidth) {
    State = gsNormalVd;
    Index = -1;
  }
}

bool TCustomDBGridVd::IsSizingSpotAt(int X, int Y) {
  if (TCustomDBAxisGridVd::IsSizingSpotAt(X, Y)) return true;
  if (PressState().State != dgsNormal) return true;
  rtl::Integer ofs = 0;
  rtl::Integer pos = 0;
  rtl::Integer index = -1;
  TDBGridVdState state = dgsNormal;
  CalcTitleColSizingState(X, Y, ofs, pos, index, state);
  return state == dgsColSizing;
}

void TCustomDBGridVd::CalcTitleColSizingState(int X, int Y, rtl::Integer& Ofs, rtl::Integer& Pos, rtl::Integer& Index,
                                              TDBGridVdState& State) {
  State = dgsNormal;
  Index = -1;
  TGridOptionsVd options = GetActualGridOptions();
  if (ComponentState().Contains(rtl::csDesigning)) options += DesignOptionsBoost();
  if (!options.Contains(goColSizingVd)) return;
  TGridAxisDataVd* H = HorzAxis();
  TGridAxisDataVd* V = VertAxis();
  rtl::Int64 titleBottom = V->GridClientStart();
  for (rtl::Integer r = 0; r < TopDataOffset() && r < FullRowCount(); ++r) titleBottom += RowHeights(r);
  if (Y >= titleBottom) return;
  const rtl::Integer line = GridLineWidth();
  const rtl::Integer e = line > 6 ? 0 : (7 - line) / 2;
  const rtl::Integer zone = std::max<rtl::Integer>(7, line);
  const rtl::Integer cw = ClientWidth();
  const int x = UseRightToLeftAlignment() ? cw - X : X;
  const rtl::Integer boundary = H->FixedBoundary();
  const auto hit = [&](rtl::Int64 Edge, rtl::Integer AIndex) {
    State = dgsColSizing;
    Pos = static_cast<rtl::Integer>(Edge);
    Ofs = static_cast<rtl::Integer>(Edge - x);
    Index = AIndex;
  };
  // The indicator's edge is no column edge: the walk starts past it.
  rtl::Int64 edge = H->GridClientStart();
  for (rtl::Integer i = 0; i < IndicatorOffset() && i < FixedColCount(); ++i) edge += ColWidths(i);
  for (rtl::Integer i = IndicatorOffset(); i < FixedColCount(); ++i) {
    const rtl::Integer w = ColWidths(i);
    edge += w;
    if (w != 0 && edge > boundary) {
      Index = i;
      break;
    }
    if (edge - e <= x && x <= edge + zone - e) return hit(edge, i);
  }
  // Fixed columns wider than the window: their cut edge is the window's.
  if (edge > boundary && boundary == cw && cw - e <= x && x <= cw) hit(cw, Index);
}

void TCustomDBGridVd::CalcRowPanelSizingState(int X, int Y, rtl::Integer& Ofs, rtl::Integer& Pos, rtl::Integer& Index,
                                              TGridStateVd& State) {
  if (MouseCoord(X, Y).Y != 0) return;
  const int x = UseRightToLeftAlignment() ? ClientWidth() - X : X;
  const TGridOptionsVd options = GetActualGridOptions();
  const gfx::TPoint origin = RowPanelCellOrigin(0);
  TDBGridColumnsVd* columns = Columns();
  for (rtl::Integer i = 0; i < columns->Count(); ++i) {
    TColumnVd* column = columns->Columns(i);
    // A hidden column has no edge of its own: its empty sub-cell would take the neighbour's.
    if (!column->Visible()) continue;
    const TColumnVdInRowPanelPlacement& p = column->RowPlacement();
    const gfx::TRect r{origin.X + p.Left, origin.Y + p.Top, origin.X + p.Left + p.Width, origin.Y + p.Top + p.Height};
    // Edge is the right (a column's sizing) or the bottom (a row's); At the mouse across it.
    const auto hit = [&](TGridStateVd Sizing, rtl::Integer Edge, int At) {
      State = Sizing;
      Pos = Edge;
      Ofs = Edge - At;
      Index = i;
    };
    if (options.Contains(goColSizingVd) && r.Top <= Y && Y <= r.Bottom && r.Right - 3 <= x && x <= r.Right + 3)
      return hit(gsColSizingVd, r.Right, x);
    if (options.Contains(goRowSizingVd) && r.Left <= x && x <= r.Right && r.Bottom - 3 <= Y && Y <= r.Bottom + 3)
      return hit(gsRowSizingVd, r.Bottom, Y);
  }
}

// --- The sizing line.

void TCustomDBGridVd::DrawSizingLineByPen() {
  if (GridState() == gsColSizingVd && TMouseStepsVd(*this).TracedColSizing()) return;
  TCustomDBAxisGridVd::DrawSizingLineByPen();
}

void TCustomDBGridVd::GetSizingLineBounds(rtl::Integer& Start, rtl::Integer& Stop) {
  const rtl::Integer index = SizingIndex();
  if (!RowPanelActive() || !FMouse->StartShiftState.Contains(ui::ssShift) || index < 0 || index >= Columns()->Count()) {
    TCustomDBAxisGridVd::GetSizingLineBounds(Start, Stop);
    return;
  }
  const TColumnVdInRowPanelPlacement& p = Columns()->Columns(index)->RowPlacement();
  const gfx::TPoint origin = RowPanelCellOrigin(0);
  if (GridState() == gsRowSizingVd) {
    Start = origin.X + p.Left;
    Stop = Start + p.Width;
    if (UseRightToLeftAlignment()) HorzAxis()->SwapRightToLeftPoses(Start, Stop);
  } else {
    Start = origin.Y + p.Top;
    Stop = Start + p.Height;
  }
}

void TCustomDBGridVd::DrawSizingLine(rtl::Integer Right, rtl::Integer Bottom) {
  gfx::TPen* pen = Canvas()->Pen();
  const gfx::TPenStyle style = pen->Style();
  const gfx::TPenMode mode = pen->Mode();
  const rtl::Integer width = pen->Width();
  rtl::ScopeExit restore([pen, style, mode, width] {
    pen->SetStyle(style);
    pen->SetMode(mode);
    pen->SetWidth(width);
  });
  pen->SetStyle(gfx::psDot);
  pen->SetMode(gfx::pmXor);
  pen->SetWidth(1);
  const rtl::Integer pos = SizingPos();
  if (GridState() == gsRowSizingVd) {
    Canvas()->MoveTo(0, pos);
    Canvas()->LineTo(Right, pos);
  } else {
    Canvas()->MoveTo(pos, 0);
    Canvas()->LineTo(pos, Bottom);
  }
}

// --- Traced column sizing.

void TCustomDBGridVd::TMouseStepsVd::TracedColSizingMove(int X) {
  TGridAxisDataVd* H = G.HorzAxis();
  const rtl::Integer pos = G.SizingOfs() + (G.UseRightToLeftAlignment() ? G.ClientWidth() - X : X);
  G.SetSizingPos(pos);
  const rtl::Integer index = G.SizingIndex();
  if (index < 0 || index >= G.FullColCount()) return;
  rtl::Int64 width = 0;
  if (index < G.FixedColCount()) {
    width = pos - (H->GridClientStart() + H->SumCelLens(0, index));
  } else if (index < G.ColCount()) {
    width = pos - (static_cast<rtl::Int64>(H->FixedBoundary()) + H->GetRolLocCelPosArr(index - G.FixedColCount()) -
                   H->RolStartVisPos());
  } else {
    // A trailing column keeps its right edge and grows to the left.
    width = H->ContraStart() + H->SumCelLens(G.ColCount(), index - G.ColCount() + 1) - pos;
  }
  // Fitted columns keep at least a pixel each right of the sized one: past that the width
  // stays as last applied.
  if (G.AutoFitColWidths() && !G.ComponentState().Contains(rtl::csDesigning) &&
      pos >= H->ContraStart() + index - G.ColCount())
    return;
  G.SetColWidths(index, static_cast<rtl::Integer>(std::max<rtl::Int64>(1, width)));
  G.NotifyDesignerModified();
}

void TCustomDBGridVd::TMouseStepsVd::TracedColSizingEnd() {
  G.SetGridState(gsNormalVd);
  G.UpdateScrollBars();
}

// --- Row panel sizing.

void TCustomDBGridVd::TMouseStepsVd::RowPanelSizingMouseUp(ui::TShiftState Shift, int X, int Y) {
  const TGridStateVd state = G.GridState();
  rtl::ScopeExit normal([this] { G.SetGridState(gsNormalVd); });
  const rtl::Integer index = G.SizingIndex();
  TDBGridColumnsVd* columns = G.Columns();
  if (index < 0 || index >= columns->Count()) return;
  TColumnVd* sized = columns->Columns(index);
  const bool alone = G.FMouse->StartShiftState.Contains(ui::ssShift);
  // The line goes before anything moves under it.
  G.DrawSizingLine();
  // The press was SizingOfs before the edge the column had: the drag is measured from there.
  const TColumnVdInRowPanelPlacement& placement = sized->RowPlacement();
  const gfx::TPoint origin = G.RowPanelCellOrigin(0);
  if (state == gsRowSizingVd) {
    const rtl::Integer pressY = origin.Y + placement.Top + placement.Height - G.SizingOfs();
    const double lineHeight = G.InRowPanelLineHeight();
    const rtl::Integer lines = RoundLines((lineHeight * sized->InRowLineHeight() + Y - pressY) / lineHeight);
    if (lines <= 0) return;
    {
      columns->BeginUpdate();
      rtl::ScopeExit endUpdate([columns] { columns->EndUpdate(); });
      const rtl::Integer bottom = sized->InRowLinePos() + sized->InRowLineHeight();
      for (rtl::Integer i = 0; i < columns->Count() && !alone; ++i) {
        TColumnVd* column = columns->Columns(i);
        if (column == sized || column->InRowLinePos() + column->InRowLineHeight() != bottom) continue;
        const rtl::Integer h = lines + column->InRowLineHeight() - sized->InRowLineHeight();
        if (h > 0) column->SetInRowLineHeight(h);
      }
      sized->SetInRowLineHeight(lines);
    }
    if (G.HasIntMemTable()) G.UpdateAllDataRowHeights();
    G.NotifyDesignerModified();
    return;
  }
  if (state != gsColSizingVd) return;
  // Right to left, the sizing measured in mirrored positions.
  const int x = G.UseRightToLeftAlignment() ? G.ClientWidth() - X : X;
  const rtl::Integer right = x + G.SizingOfs();
  rtl::Integer width = sized->Width() + right - (origin.X + placement.Left + placement.Width);
  if (!Shift.Contains(ui::ssCtrl)) {
    for (rtl::Integer i = 0; i < columns->Count(); ++i) {
      TColumnVd* column = columns->Columns(i);
      if (column == sized || !column->Visible()) continue;
      const TColumnVdInRowPanelPlacement& p = column->RowPlacement();
      const rtl::Integer edge = origin.X + p.Left + p.Width - 1 + TRowMeasuresVd(G).ColLineWidth();
      if (std::abs(edge - right) < 4) {
        width += edge - right;
        break;
      }
    }
  }
  if (width <= 1) return;
  {
    columns->BeginUpdate();
    rtl::ScopeExit endUpdate([columns] { columns->EndUpdate(); });
    const rtl::Integer sizedRight = placement.Left + placement.Width;
    const rtl::Integer sizedWidth = sized->Width();
    for (rtl::Integer i = 0; i < columns->Count() && !alone; ++i) {
      TColumnVd* column = columns->Columns(i);
      const TColumnVdInRowPanelPlacement& p = column->RowPlacement();
      if (column == sized || p.Left + p.Width != sizedRight) continue;
      const rtl::Integer w = width + column->Width() - sizedWidth;
      if (w > 1) column->SetWidth(w);
    }
    sized->SetWidth(width);
  }
  G.NotifyDesignerModified();
}

void TCustomDBGridVd::FitRowPanelColumnWidth(rtl::Integer DataCol) {
  TDBGridColumnsVd* columns = Columns();
  if (DataCol < 0 || DataCol >= columns->Count()) return;
  TColumnVd* column = columns->Columns(DataCol);
  const TColumnVdInRowPanelPlacement& p = column->RowPlacement();
  const rtl::Integer edge = p.Left + p.Width + TRowMeasuresVd(*this).ColLineWidth();
  const rtl::Integer master = FParts->RowPanel->MasterCellWidth();
  rtl::Integer limit = master;
  for (rtl::Integer i = 0; i < columns->Count(); ++i) {
    TColumnVd* other = columns->Columns(i);
    if (other == column || !other->Visible() || !ShareLine(column, other)) continue;
    const rtl::Integer left = other->RowPlacement().Left;
    if (left >= edge && left < master && left < limit) limit = left;
  }
  if (edge >= limit) return;
  // The edge counts the column's own line already: the column then ends where the next
  // one's line would, beside it. One more line's width would lay it over that column.
  column->SetWidth(limit - edge + column->Width());
}

}  // namespace vd
