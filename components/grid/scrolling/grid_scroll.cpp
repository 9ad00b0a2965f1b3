// Scrolling actions: the scroll-bar codes, by pixels or by whole cells, the wheel, and
// bringing a cell into view. Every path clamps through the axis before it sets a position.

#include <algorithm>
#include <cstdlib>

#include "components/grid/grid.h"
#include "platform/win/monitor.h"
#include "platform/win/styles.h"

namespace vd {

namespace {

void SmoothScrollAxis(rtl::Integer ScrollCode, rtl::Integer Pos, TGridAxisDataVd* Axis, TGridScrollBarVd* Bar) {
  const rtl::Int64 start = Axis->RolStartVisPos();
  rtl::Int64 delta = 0;
  switch (ScrollCode) {
    case ui::scLineUp: delta = -Axis->GetScrollStep(); break;
    case ui::scLineDown: delta = Axis->GetScrollStep(); break;
    case ui::scPageUp: delta = -Axis->RolClientLen(); break;
    case ui::scPageDown: delta = Axis->RolClientLen(); break;
    case ui::scTop: delta = -start; break;
    case ui::scBottom: delta = Axis->RolStopVisPos() - start; break;
    case ui::scPosition: delta = Pos - start; break;
    case ui::scTrack: delta = Bar->Tracking() ? Pos - start : 0; break;
    default: break;
  }
  Axis->SetRolStartVisPos(Axis->CheckRolStartVisPos(start + delta));
}

// The cell a page towards the start begins with: the one a page before the current
// position, or the next one when that is only partly in view.
rtl::Integer ScrollPageUpTarget(TGridAxisDataVd* Axis) {
  rtl::Integer cel = 0;
  rtl::Int64 ofs = 0;
  Axis->RolCellAtPos(std::max<rtl::Int64>(Axis->RolStartVisPos() - Axis->RolClientLen(), 0), cel, ofs);
  return ofs > 0 ? cel + 1 : cel;
}

rtl::Integer ScrollPageDownTarget(TGridAxisDataVd* Axis) {
  return Axis->RolLastFullVisCel() == Axis->RolLastVisCel() ? Axis->RolLastVisCel() + 1 : Axis->RolLastVisCel();
}

void CellScrollAxis(rtl::Integer ScrollCode, rtl::Integer Pos, TGridAxisDataVd* Axis, TGridScrollBarVd* Bar) {
  rtl::Integer target = -1;
  switch (ScrollCode) {
    case ui::scLineUp:
      target = Axis->RolStartVisCelOfst() < 1 ? Axis->RolStartVisCel() - 1 : Axis->RolStartVisCel();
      break;
    case ui::scLineDown: target = Axis->RolStartVisCel() + 1; break;
    // From the axis's own position rather than the bar's: a right-to-left bar hands over
    // a mirrored value, which would page to an unrelated place.
    case ui::scPageUp: target = ScrollPageUpTarget(Axis); break;
    case ui::scPageDown: target = ScrollPageDownTarget(Axis); break;
    case ui::scTop: target = 0; break;
    case ui::scBottom: target = Axis->RolCelCount(); break;
    case ui::scTrack:
      if (!Bar->Tracking()) return;
      [[fallthrough]];
    case ui::scPosition: {
      if (Pos == Axis->RolLen() - Axis->RolClientLen()) {
        target = Axis->RolCelCount() - 1;
      } else {
        rtl::Integer cel = 0;
        rtl::Int64 ofs = 0;
        Axis->RolCellAtPos(Pos, cel, ofs);
        target = ofs > Axis->GetRolCelLens(cel) / 2 ? cel + 1 : cel;
      }
      break;
    }
    default: return;
  }
  Axis->SafeSetRolStartVisCel(target, sstByPixelVd);
}

void ScrollAxisAction(rtl::Integer ScrollCode, rtl::Integer Pos, TGridAxisDataVd* Axis, TGridScrollBarVd* Bar) {
  if (Bar->SmoothStep())
    SmoothScrollAxis(ScrollCode, Pos, Axis, Bar);
  else
    CellScrollAxis(ScrollCode, Pos, Axis, Bar);
}

}  // namespace

void TCustomGridVd::ScrollBarMessage(bool Vertical, rtl::Integer ScrollCode, bool MirrorRightToLeft, rtl::Integer Pos) {
  if (Vertical) {
    VertScrollBarScroll(ScrollCode, Pos);
    return;
  }
  rtl::Integer code = ScrollCode;
  if (MirrorRightToLeft && UseRightToLeftAlignment()) {
    switch (ScrollCode) {
      case ui::scLineUp: code = ui::scLineDown; break;
      case ui::scLineDown: code = ui::scLineUp; break;
      case ui::scPageUp: code = ui::scPageDown; break;
      case ui::scPageDown: code = ui::scPageUp; break;
      case ui::scTop: code = ui::scBottom; break;
      case ui::scBottom: code = ui::scTop; break;
      case ui::scPosition:
      case ui::scTrack: {
        int position = 0, min = 0, max = 0, page = 0;
        GetHorzScrollBarParams(position, min, max, page);
        Pos = max - Pos - page + 1;
        break;
      }
      default: break;
    }
  }
  HorzScrollBarScroll(code, Pos);
}

void TCustomGridVd::HorzScrollBarScroll(rtl::Integer ScrollCode, rtl::Integer Pos) {
  ScrollAxisAction(ScrollCode, Pos, FHorzAxis.get(), FScrollBars.Horz.get());
}

void TCustomGridVd::VertScrollBarScroll(rtl::Integer ScrollCode, rtl::Integer Pos) {
  ScrollAxisAction(ScrollCode, Pos, FVertAxis.get(), FScrollBars.Vert.get());
}

rtl::Integer TCustomGridVd::WheelLines() {
  win::UINT lines = 3;
  win::SystemParametersInfo(win::SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  return std::clamp<win::UINT>(lines, 1, 0x7FFF);
}

bool TCustomGridVd::DoMouseWheelDown(ui::TShiftState Shift, gfx::TPoint MousePos) {
  if (TCustomControlVd::DoMouseWheelDown(Shift, MousePos)) return true;
  const bool page = Shift.Contains(ui::ssCtrl);
  if (IsSmoothVertScroll()) {
    SetTopPos(VertRolStartVisPos() + (page ? FVertAxis->RolClientLen() : GetWheelScrollStep()));
  } else {
    FVertAxis->SafeSetRolStartVisCel(
        page ? ScrollPageDownTarget(FVertAxis.get()) : FVertAxis->RolStartVisCel() + WheelLines(), sstByCellVd);
  }
  return true;
}

bool TCustomGridVd::DoMouseWheelUp(ui::TShiftState Shift, gfx::TPoint MousePos) {
  if (TCustomControlVd::DoMouseWheelUp(Shift, MousePos)) return true;
  const bool page = Shift.Contains(ui::ssCtrl);
  if (IsSmoothVertScroll()) {
    SetTopPos(VertRolStartVisPos() - (page ? FVertAxis->RolClientLen() : GetWheelScrollStep()));
  } else {
    rtl::Integer target = 0;
    if (page)
      target = ScrollPageUpTarget(FVertAxis.get());
    else
      // A row shown in part counts as the first of the lines.
      target = FVertAxis->RolStartVisCel() - WheelLines() + (FVertAxis->RolStartVisCelOfst() <= 0 ? 0 : 1);
    FVertAxis->SafeSetRolStartVisCel(target, sstByPixelVd);
  }
  return true;
}

namespace {

// The position that shows scrolling cell Index of the axis whole, or its start when it is
// longer than the area; Pos when it is in view already.
rtl::Int64 ScrollPosShowing(TGridAxisDataVd* Axis, rtl::Integer Index, rtl::Int64 Pos) {
  const rtl::Int64 len = Axis->ContraStart() - Axis->FixedBoundary();
  const rtl::Int64 p = Axis->GetRolLocCelPosArr(Index);
  const rtl::Int64 w = Axis->GetRolCelLens(Index);
  if (p < Pos) return p;
  if (p + w > Pos + len) {
    Pos = p + w - len;
    if (p < Pos) Pos = p;
  }
  return Pos;
}

}  // namespace

void TCustomGridVd::ScrollCellInView(const TGridCoord& Cell, bool ScrollHorz, bool ScrollVert) {
  if (!HandleAllocated()) return;
  rtl::Int64 newH = HorzRolStartVisPos();
  rtl::Int64 newV = VertRolStartVisPos();
  if (ScrollHorz && Cell.X >= FixedColCount() && Cell.X < ColCount())
    newH = ScrollPosShowing(FHorzAxis.get(), Cell.X - FixedColCount(), newH);
  if (ScrollVert && Cell.Y >= FixedRowCount() && Cell.Y < RowCount())
    newV = ScrollPosShowing(FVertAxis.get(), Cell.Y - FixedRowCount(), newV);
  rtl::Integer cel = 0;
  rtl::Int64 ofs = 0;
  if (!IsSmoothHorzScroll()) {
    FHorzAxis->RolCellAtPos(newH, cel, ofs);
    newH -= ofs;
  }
  SetHorzRolStartVisPos(std::min(newH, std::max<rtl::Int64>(FHorzAxis->RolLen(), 0)));
  if (!IsSmoothVertScroll()) {
    FVertAxis->RolCellAtPos(newV, cel, ofs);
    if (ofs != 0) newV = newV - ofs + FVertAxis->GetRolCelLens(cel);
  }
  // Cells of negative length put later cells before the end of the whole length; no start
  // lies past that end.
  SetVertRolStartVisPos(std::min(newV, std::max<rtl::Int64>(FVertAxis->RolLen(), 0)));
}

}  // namespace vd
