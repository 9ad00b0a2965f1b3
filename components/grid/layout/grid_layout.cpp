// Laying the grid out: the client coordinates of each axis's areas, the room the scroll
// bars take, the limits of the scroll positions, the scroll bars' parameters and the
// places of the scroll-bar panels and size grips.

#include <algorithm>
#include <limits>

#include "components/grid/grid.h"
#include "components/grid/scrolling/grid_scroll_bar_panel.h"
#include "components/tools/dropdown/drop_down_placement.h"
#include "platform/rtl/scope.h"
#include "platform/win/input.h"
#include "platform/win/paint.h"
#include "platform/win/styles.h"

namespace vd {

namespace {

// The bars' parameters are 32-bit: a longer axis is clamped, never wrapped.
int LayoutBarValue(rtl::Int64 Value) {
  return static_cast<int>(
      std::clamp<rtl::Int64>(Value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

}  // namespace

// Places the areas from both ends of the window and leaves the middle to the scrolling cells. For
// a window from 0 to 500 without indents, two fixed cells of 25, one contra cell of 60 and a line
// of 1, the fixed boundary is 50 and contra starts at 439. Scroll bars are not counted yet.
void TCustomGridVd::CalcAxisClientBounds(TGridAxisDataVd* Axis, rtl::Integer WinStart, rtl::Integer WinStop,
                                         rtl::Integer StartIndent, rtl::Integer StopIndent, bool ContraLine) {
  Axis->SetWinClientBoundSta(WinStart);
  Axis->SetWinClientBoundSto(WinStop);
  Axis->SetGridClientStart(WinStart + StartIndent);
  Axis->SetGridClientStop(WinStop - StopIndent);
  rtl::Int64 contraLen = Axis->SumCelLens(Axis->CelCount(), Axis->ContraCelCount());
  // The boundary line takes room when there is a contra cell for it to border.
  if (Axis->ContraCelCount() > 0 && ContraLine) contraLen += FLook.GridLineWidth;
  Axis->SetContraLen(GridClampCoord(contraLen));
  Axis->SetContraStart(GridClampCoord(rtl::Int64{WinStop} - StopIndent - contraLen));
  Axis->SetFixedBoundary(
      GridClampCoord(rtl::Int64{WinStart} + StartIndent + Axis->GetFixedCelPos(Axis->FixedCelCount())));
  // The difference of two fixed positions is the length of the last cells: for lengths 20, 30 and
  // 40 with one frozen, 90 - 50 = 40.
  Axis->SetFrozenLen(GridClampCoord(rtl::Int64{Axis->GetFixedCelPos(Axis->FixedCelCount())} -
                                    Axis->GetFixedCelPos(Axis->FixedCelCount() - Axis->FrozenCelCount())));
}

// A bar takes its room from the far end of the other axis.
void TCustomGridVd::ShrinkForScrollBar(TGridAxisDataVd* Axis, TGridScrollBarVd* Bar) {
  const rtl::Integer size = Bar->ActualSize();
  // Both edges move by the same amount, so the contra area keeps its length and the scrolling area
  // gives up the room.
  Axis->SetGridClientStop(Axis->GridClientStop() - size);
  Axis->SetContraStart(Axis->ContraStart() - size);
}

void TCustomGridVd::UpdateBoundaries() {
  // Nothing to lay out before the axes are made or once the grid is on its way out.
  if (FHorzAxis == nullptr || BoundariesUpdating() ||
      ComponentState().Contains(rtl::csLoading) || ComponentState().Contains(rtl::csDestroying))
    return;
  // The steps below can come back here, since a pending axis update ends in RolCelPosArrChanged.
  // While this update is open such calls return at the check above, and the scope exit closes it
  // even if a step throws.
  BeginBoundariesUpdate();
  rtl::ScopeExit done([this] {
    EndBoundariesUpdate();
    Invalidate();
  });
  // Without a window handle the control's own size stands in for the client area.
  FWinClientBoundary = HandleAllocated() ? gfx::TRect{0, 0, ClientWidth(), ClientHeight()}
                                         : gfx::TRect{0, 0, Width(), Height()};
  CalcAxisClientBounds(FHorzAxis.get(), FWinClientBoundary.Left, FWinClientBoundary.Right, FLook.OutBoundaryData->LeftIndent(),
                       FLook.OutBoundaryData->RightIndent(), FOptions.Contains(goContraVertBoundaryLineVd));
  CalcAxisClientBounds(FVertAxis.get(), FWinClientBoundary.Top, FWinClientBoundary.Bottom, FLook.OutBoundaryData->TopIndent(),
                       FLook.OutBoundaryData->BottomIndent(), FOptions.Contains(goContraHorzBoundaryLineVd));
  // The second bar is asked after the first took its room, so it sees the space left.
  if (FScrollBars.Horz->IsScrollBarShowing()) {
    ShrinkForScrollBar(FVertAxis.get(), FScrollBars.Horz.get());
    if (FScrollBars.Vert->IsScrollBarShowing()) ShrinkForScrollBar(FHorzAxis.get(), FScrollBars.Vert.get());
  } else if (FScrollBars.Vert->IsScrollBarShowing()) {
    ShrinkForScrollBar(FHorzAxis.get(), FScrollBars.Vert.get());
    // The horizontal bar was first asked with the full width. The vertical bar has since narrowed
    // it: columns 490 wide fit in 500 but not in the 483 left beside a bar of 17.
    if (FScrollBars.Horz->IsScrollBarShowing()) ShrinkForScrollBar(FVertAxis.get(), FScrollBars.Horz.get());
  }
  // Comes after the bars took their room, because the furthest scroll position depends on the
  // length of the scrolling area. An axis without smooth scrolling is held to a cell start.
  LimitScrollPositions(!IsSmoothHorzScroll(), !IsSmoothVertScroll());
  // Needed even when no scroll position changed, since a moved boundary or contra start changes
  // which cell is the last visible one.
  FHorzAxis->UpdateVisCells();
  FVertAxis->UpdateVisCells();
  UpdateScrollBars();
  // Done last, so the editor is placed by the final boundaries and scroll positions.
  if (FEditor.Edit != nullptr) UpdateEdit();
}

// Pulls a position back when it lies past the new limit, for example after the window grew or
// cells were removed. A position within the limit stays where it is.
void TCustomGridVd::LimitScrollPositions(bool SnapHorz, bool SnapVert) {
  rtl::Int64 horzMax = FHorzAxis->RolLen();
  rtl::Int64 vertMax = FVertAxis->RolLen();
  CalcMaxScrollPositions(horzMax, vertMax, SnapHorz, SnapVert);
  if (HorzRolStartVisPos() > horzMax) SetHorzRolStartVisPos(horzMax);
  if (VertRolStartVisPos() > vertMax) SetVertRolStartVisPos(vertMax);
}

// HorzMax and VertMax come in as the lengths of the scrolling cells and go out as the furthest
// scroll positions.
void TCustomGridVd::CalcMaxScrollPositions(rtl::Int64& HorzMax, rtl::Int64& VertMax, bool SnapHorz, bool SnapVert) {
  const auto limit = [](TGridAxisDataVd* Axis, rtl::Int64& Max, bool Snap) {
    Max = std::max<rtl::Int64>(Max - Axis->RolClientLen(), 0);
    if (!Snap) return;
    rtl::Integer cel = 0;
    rtl::Int64 offset = 0;
    Axis->RolCellAtPos(Max, cel, offset);
    // Rounds up to the next cell start, so the end of the last cell can still be reached. Ten
    // cells of 30 in a room of 100 give 200, which lies 20 into cell 6, and the limit becomes 210,
    // the start of cell 7.
    if (offset > 0 && cel < Axis->RolCelCount() - 1) ++cel;
    Max = Axis->GetRolLocCelPosArr(cel);
  };
  limit(FHorzAxis.get(), HorzMax, SnapHorz);
  limit(FVertAxis.get(), VertMax, SnapVert);
}

void TCustomGridVd::GetHorzScrollBarParams(int& Position, int& Min, int& Max, int& PageSize) {
  const rtl::Int64 len = FHorzAxis->RolLen();
  Min = 0;
  // The range includes both ends, so a length of 1000 runs from 0 to 999. An axis without length
  // gets 0 instead of -1.
  Max = len > 0 ? LayoutBarValue(len - 1) : 0;
  PageSize = FHorzAxis->RolClientLen();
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

void TCustomGridVd::UpdateScrollBars() {
  // Layout can run before the panels exist; there is nothing to set up until then.
  if (FScrollBars.HorzPanel == nullptr || FScrollBars.VertPanel == nullptr) return;
  int position = 0;
  int min = 0;
  int max = 0;
  int page = 0;
  FScrollBars.Horz->GetScrollBarParams(position, min, max, page);
  GetHorzScrollBarParams(position, min, max, page);
  FScrollBars.Horz->SetScrollBarParams(position, min, max, page);
  FScrollBars.Vert->GetScrollBarParams(position, min, max, page);
  GetVertScrollBarParams(position, min, max, page);
  FScrollBars.Vert->SetScrollBarParams(position, min, max, page);
  UpdateScrollBarPanels();
}

// The extra grip for a position other than the bottom right corner; the insets it leaves
// on the bars' panels and the corner it keeps come back through the references.
gfx::TRect TCustomGridVd::ExtraGripBounds(rtl::Integer& CornerW, rtl::Integer& CornerH, rtl::Integer& TopInset,
                                          rtl::Integer& LeftInset, rtl::Integer VS, rtl::Integer HS) {
  const rtl::Integer cw = ClientWidth();
  const rtl::Integer ch = ClientHeight();
  const rtl::Integer vsz = FScrollBars.Vert->ActualSize();
  const rtl::Integer hsz = FScrollBars.Horz->ActualSize();
  gfx::TRect r;
  switch (FScrollBars.SizeGripPostion) {
    case sgpTopLeft:
      r = {0, 0, hsz, vsz};
      FScrollBars.ExtraSizeGrip->SetTriangleWindow(true);
      break;
    case sgpTopRight:
      // The vertical panel shares this edge with the grip and starts below it.
      TopInset = vsz;
      r = {cw - hsz, 0, cw, vsz};
      FScrollBars.ExtraSizeGrip->SetTriangleWindow(VS == 0);
      break;
    case sgpBottomLeft:
      // Keeps the horizontal panel clear of the grip: it starts further right, or is shortened at
      // its right end when the layout is mirrored.
      LeftInset = vsz;
      r = {0, ch - vsz, hsz, ch};
      FScrollBars.ExtraSizeGrip->SetTriangleWindow(HS == 0);
      // In a right-to-left layout the vertical bar stands on the left while this grip is mirrored
      // to the right. The corner below the bar is therefore reserved separately, and the vertical
      // panel ends above it.
      if (UseRightToLeftAlignment() && ((HS > 0 && VS > 0) || FScrollBars.SizeGripAlwaysShow)) {
        CornerW = vsz;
        CornerH = FScrollBars.Horz->ActualScrollBarBoxSize();
        FScrollBars.ExtraSizeGrip->SetTriangleWindow(VS == 0);
      }
      break;
    case sgpBottomRight:
      break;
  }
  // Mirrored together with its position, so the grip stays in the corner it names.
  if (UseRightToLeftAlignment()) r = {cw - r.Right, r.Top, cw - r.Left, r.Bottom};
  return r;
}

void TCustomGridVd::UpdateScrollBarPanels() {
  if (!HandleAllocated() || FScrollBars.CornerPanel == nullptr) return;
  const bool vertShowing = FScrollBars.Vert->IsScrollBarShowing();
  const bool horzShowing = FScrollBars.Horz->IsScrollBarShowing();
  // A hidden bar counts as 0 here, so the bounds computed below give its panel no thickness.
  const rtl::Integer VS = vertShowing ? FScrollBars.Vert->ActualSize() : 0;
  const rtl::Integer HS = horzShowing ? FScrollBars.Horz->ActualSize() : 0;
  rtl::Integer cornerW = 0;
  rtl::Integer cornerH = 0;
  rtl::Integer topInset = 0;
  rtl::Integer leftInset = 0;
  const bool rtl = UseRightToLeftAlignment();
  const auto mirrored = [rtl](TSizeGripPosition p) { return rtl ? MirrorSizeGripPositionVd(p) : p; };

  if (FScrollBars.SizeGripPostion == sgpBottomRight) {
    FScrollBars.ExtraSizeGrip->SetVisible(false);
    FScrollBars.CornerPanel->SetGripActiveStatus(FScrollBars.SizeGripAlwaysShow ? gasAlwaysVd : gasAutoVd);
    // The corner is kept free when both bars meet there, or when a grip is wanted regardless of
    // the bars.
    if ((HS > 0 && VS > 0) || FScrollBars.SizeGripAlwaysShow) {
      cornerW = FScrollBars.Vert->ActualSize();
      cornerH = FScrollBars.Horz->ActualScrollBarBoxSize();
    }
    FScrollBars.CornerPanel->SetPosition(mirrored(sgpBottomRight));
  } else {
    FScrollBars.CornerPanel->SetGripActiveStatus(gasNeverVd);
    const gfx::TRect grip = ExtraGripBounds(cornerW, cornerH, topInset, leftInset, VS, HS);
    // These bounds are already mirrored by ExtraGripBounds; the position passed below is mirrored
    // on its own.
    FScrollBars.ExtraSizeGrip->SetBounds(grip.Left, grip.Top, grip.Width(), grip.Height());
    FScrollBars.ExtraSizeGrip->SetGripActiveStatus(gasAlwaysVd);
    FScrollBars.ExtraSizeGrip->SetPosition(mirrored(FScrollBars.SizeGripPostion));
    FScrollBars.ExtraSizeGrip->SetVisible(true);
  }

  const rtl::Integer cw = ClientWidth();
  const rtl::Integer ch = ClientHeight();
  if (!rtl) {
    // With a client area of 500 by 300, both bars and the corner box at 17 and the grip at the
    // bottom right, the vertical panel covers x 483 to 500 down to y 283, and the horizontal one
    // fills the 483 pixels beside the corner.
    FScrollBars.VertPanel->SetBounds(cw - VS, topInset, VS, ch - cornerH - topInset);
    // A grip on the left leaves the vertical bar's column alone.
    const bool gripLeft = FScrollBars.SizeGripPostion == sgpTopLeft || FScrollBars.SizeGripPostion == sgpBottomLeft;
    FScrollBars.HorzPanel->SetBounds(leftInset, ch - HS, gripLeft ? cw - leftInset - VS : cw - cornerW - topInset,
                                          HS);
    FScrollBars.CornerPanel->SetBounds(cw - cornerW, ch - cornerH, cornerW, cornerH);
  } else {
    FScrollBars.VertPanel->SetBounds(0, topInset, VS, ch - cornerH - topInset);
    FScrollBars.HorzPanel->SetBounds(VS, ch - HS, cw - VS - leftInset, HS);
    FScrollBars.CornerPanel->SetBounds(0, ch - cornerH, cornerW, cornerH);
  }
  FScrollBars.VertPanel->SetVisible(true);
  FScrollBars.HorzPanel->SetVisible(true);
  FScrollBars.VertPanel->SetKeepMaxSizeInDefault(FScrollBars.Vert->IsKeepMaxSizeInDefault());
  FScrollBars.HorzPanel->SetKeepMaxSizeInDefault(FScrollBars.Horz->IsKeepMaxSizeInDefault());
  FScrollBars.CornerPanel->SetVisible(true);
  FScrollBars.CornerPanel->SetTriangleWindow(HS == 0 && VS == 0 && FScrollBars.SizeGripAlwaysShow);

  if (vertShowing != FScrollBars.VertShowing || horzShowing != FScrollBars.HorzShowing) {
    // Stored before the hook runs, so a layout started from inside it finds no difference and does
    // not call it again.
    FScrollBars.VertShowing = vertShowing;
    FScrollBars.HorzShowing = horzShowing;
    ScrollBarPanelsLaidOut();
  }
}

void TCustomGridVd::ScrollPositionChanged(rtl::Int64 OldHorzPos, rtl::Int64 OldVertPos) {
  UpdateScrollBars();
  if (!HandleAllocated()) return;
  if (FEditor.Mode && FEditor.Edit != nullptr && CanEditShow()) UpdateEdit();
  // The cells moved under a resting cursor, so the hot cell is looked up again. That is skipped
  // while painting is locked, during a layout, and while a window of this thread holds the mouse
  // capture.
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
    // Scrolling from 100 to 130 gives -30: the picture moves left as the position grows.
    int dx = LayoutBarValue(OldHorzPos - newHorzPos);
    gfx::TRect strip{FHorzAxis->FixedBoundary(), FVertAxis->GridClientStart(), FHorzAxis->RolInClientBoundary(),
                     FVertAxis->GridClientStop()};
    // In the mirrored window the strip lies at the reflected place and the cells travel the
    // opposite way, so the edges and the sign both change.
    if (rtl) {
      const rtl::Integer cw = ClientWidth();
      strip = {cw - strip.Right, strip.Top, cw - strip.Left, strip.Bottom};
      dx = -dx;
    }
    // The strip is both the area moved and the clip, so pixels outside it stay put. SW_INVALIDATE
    // marks the uncovered part for repainting.
    win::ScrollWindowEx(Handle(), dx, 0, &strip, &strip, nullptr, nullptr, win::SW_INVALIDATE);
  } else if (newHorzPos == OldHorzPos) {
    const int dy = LayoutBarValue(OldVertPos - newVertPos);
    gfx::TRect strip{FHorzAxis->GridClientStart(), FVertAxis->FixedBoundary(), FHorzAxis->GridClientStop(),
                     FVertAxis->ContraStart()};
    // Mirroring affects the horizontal edges alone; the vertical distance keeps its sign.
    if (rtl) {
      const rtl::Integer left = FHorzAxis->RightToLeftReflect(strip.Right);
      strip.Right = FHorzAxis->RightToLeftReflect(strip.Left);
      strip.Left = left;
    }
    win::ScrollWindowEx(Handle(), 0, dy, &strip, &strip, nullptr, nullptr, win::SW_INVALIDATE);
  } else {
    // Both positions changed, and neither strip above fits a diagonal move, so the grid is
    // repainted.
    InvalidateGrid();
  }
  AfterScrollPositionChanged();
}

// Passes the current position of the other axis as its old one, so ScrollPositionChanged sees a
// move along one axis and can scroll a strip.
void TCustomGridVd::RolStartVisPosChanged(TGridAxisDataVd* Axis, rtl::Int64 OldPos) {
  if (Axis == FHorzAxis.get())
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

void TCustomGridVd::AxisCelLenChanged(TGridAxisDataVd* Axis, rtl::Integer Index) {
  // Fixed and contra lengths shift the area boundaries, so the layout runs at once. A scrolling
  // cell has raised the axis's obsolete flag instead and is laid out with the next position query.
  if (Index < Axis->FixedCelCount() || Index >= Axis->CelCount()) UpdateBoundaries();
  if (Axis == FHorzAxis.get())
    ColWidthsChanged();
  else
    RowHeightsChanged();
}

void TCustomGridVd::AxisCelMoved(TGridAxisDataVd* Axis, rtl::Integer FromIndex, rtl::Integer ToIndex) {
  Invalidate();
  EditorCellMoved(Axis == FHorzAxis.get(), FromIndex, ToIndex);
  if (Axis == FHorzAxis.get())
    ColumnMoved(FromIndex, ToIndex);
  else
    RowMoved(FromIndex, ToIndex);
}

void TCustomGridVd::ColWidthsChanged() {
  // With positions outdated on either axis the editor would be put in the wrong place; the layout
  // that settles them updates it at its end.
  if (AxesPositionsCurrent()) UpdateEdit();
}

void TCustomGridVd::RowHeightsChanged() {
  if (AxesPositionsCurrent()) UpdateEdit();
}

// Reached at the end of CheckUpdateRolCelPosArr. If that was called from inside a layout,
// UpdateBoundaries returns at once and the running layout carries on with the fresh positions.
void TCustomGridVd::RolCelPosArrChanged() { UpdateBoundaries(); }

void TCustomGridVd::OutBoundaryDataChanged() { UpdateBoundaries(); }

void TCustomGridVd::ScrollBarSizeChanged() { UpdateBoundaries(); }

void TCustomGridVd::ScrollBarPanelsLaidOut() {}

void TCustomGridVd::Loaded() {
  TCustomControlVd::Loaded();
  // UpdateBoundaries does nothing while csLoading is set, so sizes and counts read during loading
  // are laid out here, after the inherited call.
  UpdateBoundaries();
}

void TCustomGridVd::Resize() {
  TCustomControlVd::Resize();
  UpdateBoundaries();
}

}  // namespace vd
