/*
 * Keeps the cell lengths of one grid axis in three arrays (fixed, scrolling, contra) and answers
 * length, position and scroll questions from them. An absolute index runs through the fixed cells,
 * then the scrolling ones, then the contra ones, and is reduced to an index within its area before
 * an array is read. A change to the scrolling cells raises flags instead of recomputing at once:
 * one for prefix sums to rebuild, one for visible cells and a grid that have yet to catch up.
 * Position queries settle both through CheckUpdateRolCelPosArr, which then has the grid lay itself
 * out again. The grid writes the client coordinates back into the axis, and the visible cells are
 * worked out from those.
 */
#include "components/grid/layout/grid_axis.h"

#include <algorithm>
#include <limits>

#include "components/grid/grid.h"
#include "platform/rtl/format.h"

namespace vd {

namespace {

// Saturates where a plain cast would wrap: 3,000,000,000 becomes 2,147,483,647.
rtl::Integer AxisNarrow(rtl::Int64 Value) {
  return static_cast<rtl::Integer>(std::clamp<rtl::Int64>(Value, std::numeric_limits<rtl::Integer>::min(),
                                                          std::numeric_limits<rtl::Integer>::max()));
}

}  // namespace

// Cells that stay keep their lengths. Growing from 3 to 5 gives the default length to cells 3 and
// 4, and shrinking drops cells from the end.
void TGridAxisDataVd::ResizeArea(TGridExtents& Lens, rtl::Integer Count) {
  const auto old = static_cast<rtl::Integer>(Lens.size());
  Lens.resize(static_cast<std::size_t>(Count));
  if (Count > old) ArrayFillRange(Lens, old, Count - old, FDefaultCelLen);
}

void TGridAxisDataVd::SetFixedCelCount(rtl::Integer Value) {
  if (Value < 0) throw rtl::Exception(u"RolColCount can't be less then 0");
  ResizeArea(FFixedCelLens, Value);
  FFixedCelCount = Value;
  // Array and count must agree before the grid is called, because its layout sums the fixed
  // lengths up to the count.
  FGrid->CelCountChanged();
  FGrid->UpdateBoundaries();
}

void TGridAxisDataVd::SetContraCelCount(rtl::Integer Value) {
  if (Value < 0) throw rtl::Exception(u"ContraCelCount can't be less then 0");
  ResizeArea(FContraCelLens, Value);
  FContraCelCount = Value;
  FGrid->CelCountChanged();
  FGrid->UpdateBoundaries();
}

void TGridAxisDataVd::SetRolCelCount(rtl::Integer Value) {
  if (Value <= 0) throw rtl::Exception(u"RolCelCount can't be less then 1");
  // Read before the resize, as it decides how the sums are updated. From 100 cells, a count of 200
  // still extends them in place (200 - 100 <= 100), while 201 leaves them to be rebuilt.
  const rtl::Integer old = static_cast<rtl::Integer>(FRolCelLens.size());
  ResizeArea(FRolCelLens, Value);
  FRolCelCount = static_cast<rtl::Integer>(FRolCelLens.size());
  // Rows added or taken at the end leave the sums before them as they are; a table much
  // larger than before is summed in one pass instead.
  if (!FRolPositionsStale && Value - old <= old)
    FRolPositions.Resize(FRolCelCount, FDefaultCelLen);
  else
    FRolPositionsStale = true;
  // No layout runs from here directly. The flag makes the next position query start one through
  // RolCelPosArrChanged.
  FRolLocCelPosArrObsolete = true;
  FGrid->CelCountChanged();
}

void TGridAxisDataVd::DeleteRolCels(rtl::Integer Start, rtl::Integer Count) {
  ArrayDeleteRange(FRolCelLens, Start, Count);
  FRolCelCount = static_cast<rtl::Integer>(FRolCelLens.size());
  // Cells after the gap move to new indexes, so the sums cannot be patched at one place as they
  // are for a changed length.
  FRolPositionsStale = true;
  FRolLocCelPosArrObsolete = true;
  FGrid->CelCountChanged();
}

// Frozen cells are the last of the fixed ones and add nothing to the cell count: with 3 fixed and
// 1 frozen, the layout measures fixed cell 2 as the frozen length.
void TGridAxisDataVd::SetFrozenCelCount(rtl::Integer Value) {
  FFrozenCelCount = Value;
  FGrid->UpdateBoundaries();
}

// An index outside every area has no length to read or write; it is refused before
// anything changes, as a current cell or a first visible cell outside the grid is.
void TGridAxisDataVd::CheckCelIndex(rtl::Integer Index) const {
  if (Index < 0 || Index >= FullCelCount()) throw EInvalidGridOperationVd(u"Grid index out of range");
}

// With 2 fixed, 5 scrolling and 1 contra cell, index 1 is fixed cell 1, index 4 is scrolling cell
// 2, index 7 is contra cell 0, and index 8 is refused.
rtl::Integer TGridAxisDataVd::GetCelLens(rtl::Integer Index) const {
  CheckCelIndex(Index);
  if (Index < FFixedCelCount) return FFixedCelLens[Index];
  if (Index < CelCount()) return FRolCelLens[Index - FFixedCelCount];
  return FContraCelLens[Index - CelCount()];
}

void TGridAxisDataVd::SetCelLens(rtl::Integer Index, rtl::Integer Value) {
  CheckCelIndex(Index);
  if (Index < FFixedCelCount)
    SetFixedCelLens(Index, Value);
  else if (Index < CelCount())
    SetRolCelLens(Index - FFixedCelCount, Value);
  else
    SetContraCelLens(Index - CelCount(), Value);
}

void TGridAxisDataVd::SetFixedCelLens(rtl::Integer Index, rtl::Integer Value) {
  if (FFixedCelLens[Index] == Value) return;
  FFixedCelLens[Index] = Value;
  FGrid->AxisCelLenChanged(this, Index);
}

void TGridAxisDataVd::SetRolCelLens(rtl::Integer Index, rtl::Integer Value) {
  if (FRolCelLens[Index] == Value) return;
  // Must come before the new length is stored, since the difference is taken from the old one: 20
  // to 35 adds 15. Stale sums are left alone, because their rebuild reads the new length anyway.
  if (!FRolPositionsStale) FRolPositions.Add(Index, rtl::Int64{Value} - FRolCelLens[Index]);
  FRolCelLens[Index] = Value;
  // Raised before the grid is told, so that ColWidthsChanged and RowHeightsChanged see outdated
  // positions and leave the editor for the coming layout to place.
  FRolLocCelPosArrObsolete = true;
  FGrid->AxisCelLenChanged(this, Index + FFixedCelCount);
  FGrid->CelCountChanged();
}

void TGridAxisDataVd::SetContraCelLens(rtl::Integer Index, rtl::Integer Value) {
  if (FContraCelLens[Index] == Value) return;
  FContraCelLens[Index] = Value;
  FGrid->AxisCelLenChanged(this, Index + CelCount());
}

rtl::Integer TGridAxisDataVd::GetFixedCelPos(rtl::Integer Index) const {
  rtl::Int64 pos = 0;
  for (rtl::Integer i = 0; i < Index; ++i) pos += FFixedCelLens[i];
  return GridClampCoord(pos);
}

// The range may cross areas. A Count of 0 reads no cell, so the layout can pass CelCount() as
// Start on an axis without contra cells and get 0 instead of an exception.
rtl::Int64 TGridAxisDataVd::SumCelLens(rtl::Integer Start, rtl::Integer Count) const {
  rtl::Int64 sum = 0;
  for (rtl::Integer i = 0; i < Count; ++i) sum += GetCelLens(Start + i);
  return sum;
}

// Both indexes must lie in the same area. With 2 fixed cells, moving 1 to 2 crosses into the
// scrolling cells and raises before any array or the grid is touched.
void TGridAxisDataVd::MoveCel(rtl::Integer FromIndex, rtl::Integer ToIndex) {
  const auto in = [](rtl::Integer i, rtl::Integer lo, rtl::Integer hi) { return i >= lo && i < hi; };
  if (in(FromIndex, 0, FFixedCelCount) && in(ToIndex, 0, FFixedCelCount)) {
    ArrayMoveItem(FFixedCelLens, FromIndex, ToIndex);
  } else if (in(FromIndex, FFixedCelCount, CelCount()) && in(ToIndex, FFixedCelCount, CelCount())) {
    ArrayMoveItem(FRolCelLens, FromIndex - FFixedCelCount, ToIndex - FFixedCelCount);
    FRolPositionsStale = true;
    FRolLocCelPosArrObsolete = true;
  } else if (in(FromIndex, CelCount(), FullCelCount()) && in(ToIndex, CelCount(), FullCelCount())) {
    ArrayMoveItem(FContraCelLens, FromIndex - CelCount(), ToIndex - CelCount());
  } else {
    rtl::RaiseFmt<rtl::Exception>(u"MoveCel in different areas[FromIndex:%D, ToIndex:%D", {FromIndex, ToIndex});
  }
  FGrid->AxisCelMoved(this, FromIndex, ToIndex);
}

// Settles pending changes first, since the layout they start rewrites this field. FixedBoundary
// and ContraStart return their fields without that step.
rtl::Integer TGridAxisDataVd::GridClientStart() {
  CheckUpdateAxises();
  return FGridClientStart;
}

rtl::Integer TGridAxisDataVd::GridClientStop() {
  CheckUpdateAxises();
  return FGridClientStop;
}

void TGridAxisDataVd::SetRolStartVisPos(rtl::Int64 Value) {
  if (Value == FRolStartVisPos) return;
  // Cells of negative length can make the whole length negative; the start stays a
  // valid place to scroll to.
  if (Value > std::max<rtl::Int64>(RolLen(), 0)) throw rtl::Exception(u"RolStartVisPos can't be > RolLen");
  // Read after RolLen, which may run a layout that itself lowers FRolStartVisPos. The grid scrolls
  // the window by the distance from this value.
  const rtl::Int64 old = FRolStartVisPos;
  FRolStartVisPos = Value;
  CheckUpdateRolCelPosArr();
  UpdateVisCells();
  FGrid->RolStartVisPosChanged(this, old);
}

rtl::Int64 TGridAxisDataVd::RolLen() {
  if (FRolCelCount == 0) return 0;
  CheckUpdateRolCelPosArr();
  return FRolPositions.Total();
}

// The end of the last scrolling cell or the contra start, whichever comes first. With the boundary
// at 50, a length of 300, a scroll position of 100 and contra at 400, the cells end at 250.
rtl::Integer TGridAxisDataVd::RolInClientBoundary() {
  return GridClampCoord(std::min<rtl::Int64>(FContraStart, FFixedBoundary + RolLen() - FRolStartVisPos));
}

bool TGridAxisDataVd::InEndOfRol() { return FContraStart >= FFixedBoundary + RolLen() - FRolStartVisPos; }

rtl::Integer TGridAxisDataVd::RolLastVisCel() {
  CheckUpdateRolCelPosArr();
  return FRolLastVisCel;
}

rtl::Integer TGridAxisDataVd::RolLastFullVisCel() {
  CheckUpdateRolCelPosArr();
  return FRolLastFullVisCel;
}

rtl::Int64 TGridAxisDataVd::GetRolLocCelPosArr(rtl::Integer Index) {
  CheckUpdateRolCelPosArr();
  return RolCelStart(Index);
}

void TGridAxisDataVd::EnsureRolPositions() {
  if (!FRolPositionsStale) return;
  FRolPositions.Assign(FRolCelLens);
  FRolPositionsStale = false;
}

void TGridAxisDataVd::CheckUpdateRolCelPosArr() {
  if (!FRolLocCelPosArrObsolete) return;
  EnsureRolPositions();
  UpdateVisCells();
  // Cleared before the grid is told: the layout that follows asks for RolLen and positions, and
  // with the flag still up those calls would repeat this whole update.
  FRolLocCelPosArrObsolete = false;
  FGrid->RolCelPosArrChanged();
}

void TGridAxisDataVd::CheckUpdateAxises() { FGrid->CheckUpdateAxises(); }

void TGridAxisDataVd::RolCellAtPos(rtl::Int64 Pos, rtl::Integer& ACel, rtl::Int64& ACelOffset) {
  CheckUpdateRolCelPosArr();
  LocateRolPos(Pos, ACel, ACelOffset);
}

// Does not refresh the sums, because UpdateVisCells uses it in the middle of an update. Callers
// from outside go through RolCellAtPos.
void TGridAxisDataVd::LocateRolPos(rtl::Int64 Pos, rtl::Integer& ACel, rtl::Int64& ACelOffset) const {
  LocatePos(
      FRolCelCount, [this](rtl::Integer Index) { return RolCelStart(Index); }, Pos, ACel, ACelOffset);
}

// With a length of 1000 and room for 300, 850 becomes 700. When the cells fit, the upper limit is
// negative and the outer max gives 0.
rtl::Int64 TGridAxisDataVd::CheckRolStartVisPos(rtl::Int64 Pos) {
  return std::max<rtl::Int64>(std::min<rtl::Int64>(Pos, RolLen() - RolClientLen()), 0);
}

// Takes an index within the scrolling cells and returns that cell's start, even if the axis stops
// elsewhere. Ten cells of 30 in a room of 100 allow a start of 200: asked for cell 8 at 240, the
// pixel step stops at 200 and the cell step at 210, the start of cell 7.
rtl::Int64 TGridAxisDataVd::SafeSetRolStartVisCel(rtl::Integer NewStartCell, TScrollStepTypeVd ScrollStepType) {
  NewStartCell = std::clamp(NewStartCell, 0, FRolCelCount - 1);
  const rtl::Int64 pos = GetRolLocCelPosArr(NewStartCell);
  const rtl::Int64 lastStart = RolLen() - RolClientLen();
  if (pos <= lastStart)
    SetRolStartVisPos(CheckRolStartVisPos(pos));
  else if (ScrollStepType == sstByCellVd)
    SetRolStartVisPos(GetRolLocCelPosArr(CalcMaxStartCellFor(FRolCelCount - 1)));
  else
    SetRolStartVisPos(CheckRolStartVisPos(lastStart));
  return pos;
}

// Walks back from Index while the span up to its end still fits. A cell longer than the room
// yields Index itself.
rtl::Integer TGridAxisDataVd::CalcMaxStartCellFor(rtl::Integer Index) {
  CheckUpdateRolCelPosArr();
  const rtl::Int64 stop = RolCelStart(Index) + FRolCelLens[Index];
  rtl::Integer result = Index;
  for (rtl::Integer j = Index; j >= 0 && stop - RolCelStart(j) <= RolClientLen(); --j) result = j;
  return result;
}

rtl::Integer TGridAxisDataVd::GetScrollStep() const {
  const rtl::Integer step = (FContraStart - FFixedBoundary) / 20;
  return step == 0 ? 1 : step;
}

// Refreshes the sums but leaves the obsolete flag alone, so the layout can call it without
// starting another one.
void TGridAxisDataVd::UpdateVisCells() {
  if (FRolCelCount == 0) return;
  EnsureRolPositions();
  rtl::Integer cel = 0;
  rtl::Int64 offset = 0;
  LocateRolPos(FRolStartVisPos, cel, offset);
  FRolStartVisCel = cel;
  FRolStartVisCelOfst = AxisNarrow(offset);
  UpdateLastVisCells();
}

void TGridAxisDataVd::UpdateLastVisCells() {
  FRolLastVisCel = -1;
  FRolLastFullVisCel = -1;
  if (FFixedBoundary >= FContraStart) {
    FRolLastVisCel = FRolStartVisCel;
    FRolLastFullVisCel = FRolStartVisCel;
    return;
  }
  const rtl::Int64 lastPixel = FRolStartVisPos + RolClientLen() - 1;
  rtl::Integer cel = 0;
  rtl::Int64 offset = 0;
  LocateRolPos(lastPixel, cel, offset);
  while (cel + 1 < FRolCelCount && RolCelStart(cel + 1) <= lastPixel) ++cel;
  FRolLastVisCel = cel;
  // A cell of length 30 is fully visible when the last pixel falls on its offset 29; at 28 the
  // answer is the cell before. A start cell that is cut off still counts, so the result does not
  // fall before FRolStartVisCel.
  FRolLastFullVisCel = offset >= rtl::Int64{FRolCelLens[cel]} - 1 || cel <= FRolStartVisCel ? cel : cel - 1;
}

// Mirroring turns the left edge into the right one, so the two also change places: in a width of
// 500, 100 and 180 become 320 and 400.
void TGridAxisDataVd::SwapRightToLeftPoses(rtl::Integer& Pos1, rtl::Integer& Pos2) const {
  const rtl::Integer first = RightToLeftReflect(Pos2);
  Pos2 = RightToLeftReflect(Pos1);
  Pos1 = first;
}

}  // namespace vd
