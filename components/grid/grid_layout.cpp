// Laying the grid out: the client coordinates of each axis's areas, the room the scroll
// bars take, the limits of the scroll positions, the scroll bars' parameters and the
// places of the scroll-bar panels and size grips.

#include <algorithm>
#include <limits>

#include "components/grid/grid.h"
#include "components/grid/grid_scroll_bar_panel.h"
#include "components/tools/drop_down_placement.h"
#include "platform/rtl/scope.h"
#include "platform/win/input.h"
#include "platform/win/paint.h"
#include "platform/win/styles.h"

namespace vd {

namespace {

// The bars' parameters are 32-bit: a longer axis is clamped, never wrapped.
int LayoutBarValue(rtl::Int64 Value) {
  // A 64-bit length of 3,000,000,000 comes out as 2,147,483,647. The cast comes after the clamp,
  // so it cannot lose bits.
  return static_cast<int>(
      std::clamp<rtl::Int64>(Value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

// Lays one axis out from both ends: the indent and the fixed cells grow from WinStart, the contra
// cells are measured back from WinStop, and the scrolling cells get what lies between. With a
// window of 0 to 500, indents of 10, a fixed block of 40 and a contra length of 61, the grid runs
// from 10 to 490, the fixed boundary is 50 and the contra start is 429. No scroll bar is counted
// here; ShrinkForScrollBar corrects the result afterwards.
void TCustomGridVd::CalcAxisClientBounds(TGridAxisDataVd* Axis, rtl::Integer WinStart, rtl::Integer WinStop,
                                         rtl::Integer StartIndent, rtl::Integer StopIndent, bool ContraLine) {
  Axis->SetWinClientBoundSta(WinStart);
  Axis->SetWinClientBoundSto(WinStop);
  Axis->SetGridClientStart(WinStart + StartIndent);
  Axis->SetGridClientStop(WinStop - StopIndent);
  auto contraLen = static_cast<rtl::Integer>(Axis->SumCelLens(Axis->CelCount(), Axis->ContraCelCount()));
  // The boundary line takes room only when there are contra cells for it to border. Paint starts
  // those cells after this line, so the length and the painting have to agree.
  if (Axis->ContraCelCount() > 0 && ContraLine) contraLen += FGridLineWidth;
  Axis->SetContraLen(contraLen);
  Axis->SetContraStart(WinStop - StopIndent - contraLen);
  Axis->SetFixedBoundary(WinStart + StartIndent + Axis->GetFixedCelPos(Axis->FixedCelCount()));
  // The frozen cells are the last of the fixed ones, so their length is the difference of two
  // fixed positions. With positions 0, 30, 50 and 90 for three fixed cells, one of them frozen, it
  // is 90 - 50 = 40.
  Axis->SetFrozenLen(Axis->GetFixedCelPos(Axis->FixedCelCount()) -
                     Axis->GetFixedCelPos(Axis->FixedCelCount() - Axis->FrozenCelCount()));
}

// A bar takes its room from the far end of the other axis.
void TCustomGridVd::ShrinkForScrollBar(TGridAxisDataVd* Axis, TGridScrollBarVd* Bar) {
  const rtl::Integer size = Bar->ActualSize();
  // The stop and the contra start move by the same amount, so the contra cells keep their length
  // and the scrolling area alone gives way. A bar of 17 turns a stop of 490 and a contra start of
  // 429 into 473 and 412.
  Axis->SetGridClientStop(Axis->GridClientStop() - size);
  Axis->SetContraStart(Axis->ContraStart() - size);
}

// Recomputes the whole layout in a fixed order: the raw bounds of both axes, the room of the bars,
// the limits of the scroll positions, the visible cells, the bars' parameters and last the editor.
// Each step reads what the ones before it stored, so they cannot be swapped freely.
void TCustomGridVd::UpdateBoundaries() {
  // A call made while a layout is running is dropped, which stops the steps below from starting a
  // second one through their notifications. While the component loads, nothing is computed either;
  // Loaded asks again at the end.
  if (FHorzAxis == nullptr || BoundariesUpdating() || ComponentState().Contains(rtl::csLoading)) return;
  BeginBoundariesUpdate();
  // The guard ends the update on an exception too; otherwise the flag would stay set and every
  // later layout would be dropped. The repaint is requested after the flag is cleared.
  rtl::ScopeExit done([this] {
    EndBoundariesUpdate();
    Invalidate();
  });
  // Without a window handle the control's own width and height stand in for the client area.
  FWinClientBoundary = HandleAllocated() ? gfx::TRect{0, 0, ClientWidth(), ClientHeight()}
                                         : gfx::TRect{0, 0, Width(), Height()};
  // The line in front of the contra columns is a vertical one, so the horizontal axis is given the
  // vertical line's option, and the vertical axis the horizontal line's.
  CalcAxisClientBounds(FHorzAxis, FWinClientBoundary.Left, FWinClientBoundary.Right, FOutBoundaryData->LeftIndent(),
                       FOutBoundaryData->RightIndent(), FOptions.Contains(goContraVertBoundaryLineVd));
  CalcAxisClientBounds(FVertAxis, FWinClientBoundary.Top, FWinClientBoundary.Bottom, FOutBoundaryData->TopIndent(),
                       FOutBoundaryData->BottomIndent(), FOptions.Contains(goContraHorzBoundaryLineVd));
  // The second bar is asked after the first took its room, so it sees the space left.
  if (FHorzScrollBar->IsScrollBarShowing()) {
    ShrinkForScrollBar(FVertAxis, FHorzScrollBar);
    if (FVertScrollBar->IsScrollBarShowing()) ShrinkForScrollBar(FHorzAxis, FVertScrollBar);
  } else if (FVertScrollBar->IsScrollBarShowing()) {
    // The vertical bar may narrow the columns' room so far that they no longer fit, which is why
    // the horizontal bar is asked a second time. Columns 490 wide fit in 500, but not in the 483
    // that a bar of 17 leaves.
    ShrinkForScrollBar(FHorzAxis, FVertScrollBar);
    if (FHorzScrollBar->IsScrollBarShowing()) ShrinkForScrollBar(FVertAxis, FHorzScrollBar);
  }
  // An axis that does not scroll smoothly has its limit moved to the start of a cell. This has to
  // follow the shrinking, because the limit depends on the client length that remains.
  LimitScrollPositions(!IsSmoothHorzScroll(), !IsSmoothVertScroll());
  FHorzAxis->UpdateVisCells();
  FVertAxis->UpdateVisCells();
  UpdateScrollBars();
  if (FInplaceEdit != nullptr) UpdateEdit();
}

// Pulls a position back when the content has shrunk or the window has grown past it. A position
// within the limit is left as it is, so this can lower a position but not raise it.
void TCustomGridVd::LimitScrollPositions(bool SnapHorz, bool SnapVert) {
  rtl::Int64 horzMax = FHorzAxis->RolLen();
  rtl::Int64 vertMax = FVertAxis->RolLen();
  CalcMaxScrollPositions(horzMax, vertMax, SnapHorz, SnapVert);
  if (HorzRolStartVisPos() > horzMax) SetHorzRolStartVisPos(horzMax);
  if (VertRolStartVisPos() > vertMax) SetVertRolStartVisPos(vertMax);
}

// HorzMax and VertMax carry the content lengths in and the largest scroll positions out, so the
// caller has to fill them first.
void TCustomGridVd::CalcMaxScrollPositions(rtl::Int64& HorzMax, rtl::Int64& VertMax, bool SnapHorz, bool SnapVert) {
  const auto limit = [](TGridAxisDataVd* Axis, rtl::Int64& Max, bool Snap) {
    // Content shorter than the client area gives 0 rather than a negative limit.
    Max = std::max<rtl::Int64>(Max - Axis->RolClientLen(), 0);
    if (!Snap) return;
    rtl::Integer cel = 0;
    rtl::Int64 offset = 0;
    Axis->RolCellAtPos(Max, cel, offset);
    // The limit is rounded up to the next cell, so that the end of the content can still be
    // reached. Thirteen cells of 80 in a client of 300 give 1040 - 300 = 740, which lies 20 into
    // cell 9, so the limit becomes 800, the start of cell 10. The last cell has no successor: if
    // it is longer than the client, the limit is its own start.
    if (offset > 0 && cel < Axis->RolCelCount() - 1) ++cel;
    Max = Axis->GetRolLocCelPosArr(cel);
  };
  limit(FHorzAxis, HorzMax, SnapHorz);
  limit(FVertAxis, VertMax, SnapVert);
}

void TCustomGridVd::GetHorzScrollBarParams(int& Position, int& Min, int& Max, int& PageSize) {
  const rtl::Int64 len = FHorzAxis->RolLen();
  Min = 0;
  // The bar's range includes its maximum, so a length of 1000 gives 999. With a page of 300, a
  // Windows scroll bar then stops at 999 - 300 + 1 = 700, the same limit CalcMaxScrollPositions
  // finds without snapping.
  Max = len > 0 ? LayoutBarValue(len - 1) : 0;
  PageSize = FHorzAxis->RolClientLen();
  // Kept in 64 bits until the page has been added, so a sum beyond the 32-bit range is clamped by
  // LayoutBarValue and does not wrap.
  rtl::Int64 position = FHorzAxis->RolStartVisPos();
  if (UseRightToLeftAlignment()) position += PageSize;
  Position = LayoutBarValue(position);
}

void TCustomGridVd::GetVertScrollBarParams(int& Position, int& Min, int& Max, int& PageSize) {
  Position = LayoutBarValue(FVertAxis->RolStartVisPos());
  Min = 0;
  Max = LayoutBarValue(FVertAxis->RolLen() - 1);
  PageSize = FVertAxis->RolClientLen();
}

// Passes the axes' state on to both bars and then places the panels. It runs at the end of a
// layout and again after each change of scroll position.
void TCustomGridVd::UpdateScrollBars() {
  if (FHorzScrollBarPanelControl == nullptr || FVertScrollBarPanelControl == nullptr) return;
  int position = 0;
  int min = 0;
  int max = 0;
  int page = 0;
  // The bar's present values are read first, then the grid's method replaces all four of them
  // before they are written back. The same variables serve the vertical bar afterwards.
  FHorzScrollBar->GetScrollBarParams(position, min, max, page);
  GetHorzScrollBarParams(position, min, max, page);
  FHorzScrollBar->SetScrollBarParams(position, min, max, page);
  FVertScrollBar->GetScrollBarParams(position, min, max, page);
  GetVertScrollBarParams(position, min, max, page);
  FVertScrollBar->SetScrollBarParams(position, min, max, page);
  UpdateScrollBarPanels();
}

// The extra grip for a position other than the bottom right corner; the insets it leaves
// on the bars' panels and the corner it keeps come back through the references.
gfx::TRect TCustomGridVd::ExtraGripBounds(rtl::Integer& CornerW, rtl::Integer& CornerH, rtl::Integer& TopInset,
                                          rtl::Integer& LeftInset, rtl::Integer VS, rtl::Integer HS) {
  const rtl::Integer cw = ClientWidth();
  const rtl::Integer ch = ClientHeight();
  // These are the bars' sizes whether or not they are showing, unlike VS and HS, which are 0 for a
  // hidden bar. The grip therefore keeps its size when the bars disappear.
  const rtl::Integer vsz = FVertScrollBar->ActualSize();
  const rtl::Integer hsz = FHorzScrollBar->ActualSize();
  gfx::TRect r;
  switch (FSizeGripPostion) {
    case sgpTopLeft:
      r = {0, 0, hsz, vsz};
      FExtraSizeGripControl->SetTriangleWindow(true);
      break;
    case sgpTopRight:
      // The vertical bar's panel starts below the grip, because both share the right-hand column.
      TopInset = vsz;
      r = {cw - hsz, 0, cw, vsz};
      FExtraSizeGripControl->SetTriangleWindow(VS == 0);
      break;
    case sgpBottomLeft:
      LeftInset = vsz;
      r = {0, ch - vsz, hsz, ch};
      FExtraSizeGripControl->SetTriangleWindow(HS == 0);
      // In a right-to-left grid the corner between the bars lies at the bottom left, while the
      // mirrored grip lands at the bottom right. Both places need room, so the corner is reserved
      // here as well.
      if (UseRightToLeftAlignment() && ((HS > 0 && VS > 0) || FSizeGripAlwaysShow)) {
        CornerW = vsz;
        CornerH = FHorzScrollBar->ActualScrollBarBoxSize();
        FExtraSizeGripControl->SetTriangleWindow(VS == 0);
      }
      break;
    // UpdateScrollBarPanels handles this position in its own branch, where the corner panel itself
    // serves as the grip.
    case sgpBottomRight:
      break;
  }
  // Mirrored together with its position, so the grip stays in the corner it names.
  if (UseRightToLeftAlignment()) r = {cw - r.Right, r.Top, cw - r.Left, r.Bottom};
  return r;
}

// Places the two bar panels, the corner between them and the extra grip. The grip is settled
// first, because it decides the corner size and the insets that the panels' bounds are computed
// from.
void TCustomGridVd::UpdateScrollBarPanels() {
  if (!HandleAllocated() || FCornerScrollBarPanelControl == nullptr) return;
  const bool vertShowing = FVertScrollBar->IsScrollBarShowing();
  const bool horzShowing = FHorzScrollBar->IsScrollBarShowing();
  // A hidden bar counts as 0 here, so its panel gets no thickness and the other panel can run to
  // the edge.
  const rtl::Integer VS = vertShowing ? FVertScrollBar->ActualSize() : 0;
  const rtl::Integer HS = horzShowing ? FHorzScrollBar->ActualSize() : 0;
  rtl::Integer cornerW = 0;
  rtl::Integer cornerH = 0;
  rtl::Integer topInset = 0;
  rtl::Integer leftInset = 0;
  const bool rtl = UseRightToLeftAlignment();
  const auto mirrored = [rtl](TSizeGripPosition p) { return rtl ? MirrorSizeGripPositionVd(p) : p; };

  if (FSizeGripPostion == sgpBottomRight) {
    FExtraSizeGripControl->SetVisible(false);
    FCornerScrollBarPanelControl->SetGripActiveStatus(FSizeGripAlwaysShow ? gasAlwaysVd : gasAutoVd);
    // The corner is needed where both bars meet, or when the grip has to show without them. With a
    // single bar it stays 0 by 0 and that bar runs the full length.
    if ((HS > 0 && VS > 0) || FSizeGripAlwaysShow) {
      cornerW = FVertScrollBar->ActualSize();
      cornerH = FHorzScrollBar->ActualScrollBarBoxSize();
    }
    FCornerScrollBarPanelControl->SetPosition(mirrored(sgpBottomRight));
  } else {
    FCornerScrollBarPanelControl->SetGripActiveStatus(gasNeverVd);
    const gfx::TRect grip = ExtraGripBounds(cornerW, cornerH, topInset, leftInset, VS, HS);
    FExtraSizeGripControl->SetBounds(grip.Left, grip.Top, grip.Width(), grip.Height());
    FExtraSizeGripControl->SetGripActiveStatus(gasAlwaysVd);
    FExtraSizeGripControl->SetPosition(mirrored(FSizeGripPostion));
    FExtraSizeGripControl->SetVisible(true);
  }

  const rtl::Integer cw = ClientWidth();
  const rtl::Integer ch = ClientHeight();
  if (!rtl) {
    // With a client of 400 by 300, both bars at 17 and a corner of 17 by 17, the vertical panel is
    // 17 by 283 at x 383, the horizontal one is 383 by 17 at y 283, and the corner fills the rest.
    FVertScrollBarPanelControl->SetBounds(cw - VS, topInset, VS, ch - cornerH - topInset);
    // A grip on the left leaves the vertical bar's column alone.
    const bool gripLeft = FSizeGripPostion == sgpTopLeft || FSizeGripPostion == sgpBottomLeft;
    FHorzScrollBarPanelControl->SetBounds(leftInset, ch - HS, gripLeft ? cw - leftInset - VS : cw - cornerW - topInset,
                                          HS);
    FCornerScrollBarPanelControl->SetBounds(cw - cornerW, ch - cornerH, cornerW, cornerH);
  } else {
    FVertScrollBarPanelControl->SetBounds(0, topInset, VS, ch - cornerH - topInset);
    FHorzScrollBarPanelControl->SetBounds(VS, ch - HS, cw - VS - leftInset, HS);
    FCornerScrollBarPanelControl->SetBounds(0, ch - cornerH, cornerW, cornerH);
  }
  // The panels stay visible even for a hidden bar; its zero thickness is what keeps it off the
  // screen.
  FVertScrollBarPanelControl->SetVisible(true);
  FHorzScrollBarPanelControl->SetVisible(true);
  FVertScrollBarPanelControl->SetKeepMaxSizeInDefault(FVertScrollBar->IsKeepMaxSizeInDefault());
  FHorzScrollBarPanelControl->SetKeepMaxSizeInDefault(FHorzScrollBar->IsKeepMaxSizeInDefault());
  FCornerScrollBarPanelControl->SetVisible(true);
  FCornerScrollBarPanelControl->SetTriangleWindow(HS == 0 && VS == 0 && FSizeGripAlwaysShow);

  // The hook runs when a bar has appeared or gone, not on every layout. Both fields are stored
  // before the call, so a nested layout compares against the new state.
  if (vertShowing != FVertScrollBarIsShowing || horzShowing != FHorzScrollBarIsShowing) {
    FVertScrollBarIsShowing = vertShowing;
    FHorzScrollBarIsShowing = horzShowing;
    ScrollBarPanelsLaidOut();
  }
}

// Brings the rest of the grid in line with a position that has already changed: the bars, the
// editor, the hot cell and then the picture. The old positions are needed to tell how far the
// existing pixels have to move.
void TCustomGridVd::ScrollPositionChanged(rtl::Int64 OldHorzPos, rtl::Int64 OldVertPos) {
  UpdateScrollBars();
  if (!HandleAllocated()) return;
  if (FEditorMode && FInplaceEdit != nullptr && CanEditShow()) UpdateEdit();
  // The cells have moved under a mouse that may be standing still, so the hot cell is looked up
  // again. This is skipped while a window holds the mouse capture and while painting or layout is
  // suspended.
  if (!PaintLocked() && !BoundariesUpdating() && win::GetCapture() == 0) {
    gfx::TPoint cursor;
    if (win::GetCursorPos(cursor)) {
      cursor = ScreenToClient(cursor);
      UpdateHotTrackInfo(cursor.X, cursor.Y);
    }
  }
  // The picture stays put while the cells move over it: nothing on screen can be reused.
  if (IsBackgroundShowing()) {
    InvalidateGrid();
    return;
  }
  const bool rtl = UseRightToLeftAlignment();
  const rtl::Int64 newHorzPos = HorzRolStartVisPos();
  const rtl::Int64 newVertPos = VertRolStartVisPos();
  // Only the strip that moves with the axis is scrolled, so the fixed and contra cells of
  // that axis keep their pixels and the rest is repainted only where it was uncovered.
  if (newVertPos == OldVertPos) {
    // A growing position moves the cells back towards the start: from 100 to 130 gives dx = -30.
    int dx = LayoutBarValue(OldHorzPos - newHorzPos);
    // The strip covers the full height of the grid, because the fixed and contra rows scroll
    // sideways together with the data.
    gfx::TRect strip{FHorzAxis->FixedBoundary(), FVertAxis->GridClientStart(), FHorzAxis->RolInClientBoundary(),
                     FVertAxis->GridClientStop()};
    if (rtl) {
      // In a client 400 wide, a strip from 50 to 380 becomes 20 to 350, and the direction of the
      // movement turns round with it.
      const rtl::Integer cw = ClientWidth();
      strip = {cw - strip.Right, strip.Top, cw - strip.Left, strip.Bottom};
      dx = -dx;
    }
    // The strip is both the area to move and the clip, so no pixel leaves it, and SW_INVALIDATE
    // marks the uncovered part for painting.
    win::ScrollWindowEx(Handle(), dx, 0, &strip, &strip, nullptr, nullptr, win::SW_INVALIDATE);
  } else if (newHorzPos == OldHorzPos) {
    const int dy = LayoutBarValue(OldVertPos - newVertPos);
    gfx::TRect strip{FHorzAxis->GridClientStart(), FVertAxis->FixedBoundary(), FHorzAxis->GridClientStop(),
                     FVertAxis->ContraStart()};
    if (rtl) {
      const rtl::Integer left = FHorzAxis->RightToLeftReflect(strip.Right);
      strip.Right = FHorzAxis->RightToLeftReflect(strip.Left);
      strip.Left = left;
    }
    win::ScrollWindowEx(Handle(), 0, dy, &strip, &strip, nullptr, nullptr, win::SW_INVALIDATE);
  } else {
    // When both positions changed, no single strip describes the movement, so the whole grid is
    // painted again.
    InvalidateGrid();
  }
  AfterScrollPositionChanged();
}

// The other axis passes its current position as its old one, so ScrollPositionChanged sees a
// movement on one axis and can scroll the existing pixels.
void TCustomGridVd::RolStartVisPosChanged(TGridAxisDataVd* Axis, rtl::Int64 OldPos) {
  if (Axis == FHorzAxis)
    ScrollPositionChanged(OldPos, VertRolStartVisPos());
  else
    ScrollPositionChanged(HorzRolStartVisPos(), OldPos);
}

void TCustomGridVd::CheckUpdateAxises() {
  FHorzAxis->CheckUpdateRolCelPosArr();
  FVertAxis->CheckUpdateRolCelPosArr();
}

bool TCustomGridVd::AxesPositionsCurrent() const {
  return !FHorzAxis->RolLocCelPosArrObsolete() && !FVertAxis->RolLocCelPosArrObsolete();
}

// The fixed boundary and the contra start depend on the lengths of the fixed and contra cells, so
// a change there needs a new layout. For a scrolling cell the layout is not requested here;
// RolCelPosArrChanged is the notification that does so.
void TCustomGridVd::AxisCelLenChanged(TGridAxisDataVd* Axis, rtl::Integer Index) {
  if (Index < Axis->FixedCelCount() || Index >= Axis->CelCount()) UpdateBoundaries();
  if (Axis == FHorzAxis)
    ColWidthsChanged();
  else
    RowHeightsChanged();
}

void TCustomGridVd::AxisCelMoved(TGridAxisDataVd* Axis, rtl::Integer FromIndex, rtl::Integer ToIndex) {
  Invalidate();
  EditorCellMoved(Axis == FHorzAxis, FromIndex, ToIndex);
  if (Axis == FHorzAxis)
    ColumnMoved(FromIndex, ToIndex);
  else
    RowMoved(FromIndex, ToIndex);
}

void TCustomGridVd::ColWidthsChanged() {
  // While a position array is obsolete the editor would be placed by old coordinates. It is left
  // alone then, and UpdateBoundaries places it when the layout is next computed.
  if (AxesPositionsCurrent()) UpdateEdit();
}

void TCustomGridVd::RowHeightsChanged() {
  if (AxesPositionsCurrent()) UpdateEdit();
}

void TCustomGridVd::RolCelPosArrChanged() { UpdateBoundaries(); }

void TCustomGridVd::OutBoundaryDataChanged() { UpdateBoundaries(); }

void TCustomGridVd::ScrollBarSizeChanged() { UpdateBoundaries(); }

void TCustomGridVd::ScrollBarPanelsLaidOut() {}

void TCustomGridVd::Loaded() {
  TCustomControlVd::Loaded();
  // Layout requests made during loading were dropped, so the first full one is made here, after
  // the base class has finished its own part.
  UpdateBoundaries();
}

void TCustomGridVd::Resize() {
  TCustomControlVd::Resize();
  UpdateBoundaries();
}

}  // namespace vd
