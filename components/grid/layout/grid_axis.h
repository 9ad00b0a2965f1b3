#pragma once
// The geometry of one grid axis: its fixed, scrolling and trailing ("contra") cells, their
// lengths, the 64-bit start positions of the scrolling cells (kept as prefix sums that one
// changed length updates in logarithmic time), the scroll position, and the client
// coordinates the grid lays the areas out at.

#include "components/grid/layout/grid_arrays.h"
#include "components/grid/layout/grid_prefix_sums.h"
#include "components/grid/grid_types.h"
#include "platform/rtl/persistent.h"

namespace vd {

class TCustomGridVd;

// Client coordinates of cells are sums of lengths that may each reach the ends of the 32-bit
// range; they are added in 64 bits and clamped to this far outside any window. The limit
// leaves room for an edge plus a line width, and keeps a cell's border line, which the
// canvas walks pixel by pixel, short.
inline constexpr rtl::Int64 kGridCoordLimit = rtl::Int64{1} << 20;
inline rtl::Integer GridClampCoord(rtl::Int64 Value) {
  return static_cast<rtl::Integer>(Value < -kGridCoordLimit  ? -kGridCoordLimit
                                   : Value > kGridCoordLimit ? kGridCoordLimit
                                                             : Value);
}
// The edges of the cell rectangles the grid hands out keep their exact place as far as
// 32 bits reach, short of a margin at either end that a descendant's edge arithmetic (a
// line width, an inner frame) cannot cross.
inline constexpr rtl::Int64 kGridRectLimit = (rtl::Int64{1} << 31) - (rtl::Int64{1} << 16);
inline rtl::Integer GridClampRectEdge(rtl::Int64 Value) {
  return static_cast<rtl::Integer>(Value < -kGridRectLimit  ? -kGridRectLimit
                                   : Value > kGridRectLimit ? kGridRectLimit
                                                            : Value);
}

class TGridAxisDataVd : public rtl::TPersistent {
  RTL_CLASS(TGridAxisDataVd, rtl::TPersistent)
 public:
  explicit TGridAxisDataVd(TCustomGridVd* AGrid) : FGrid(AGrid) {}

  TCustomGridVd* Grid() const { return FGrid; }

  // Counts.
  rtl::Integer FixedCelCount() const { return FFixedCelCount; }
  void SetFixedCelCount(rtl::Integer Value);
  rtl::Integer RolCelCount() const { return FRolCelCount; }
  void SetRolCelCount(rtl::Integer Value);
  rtl::Integer ContraCelCount() const { return FContraCelCount; }
  void SetContraCelCount(rtl::Integer Value);
  rtl::Integer FrozenCelCount() const { return FFrozenCelCount; }
  void SetFrozenCelCount(rtl::Integer Value);
  rtl::Integer CelCount() const { return FFixedCelCount + FRolCelCount; }
  rtl::Integer FullCelCount() const { return CelCount() + FContraCelCount; }
  rtl::Integer DefaultCelLen() const { return FDefaultCelLen; }
  void SetDefaultCelLen(rtl::Integer Value) { FDefaultCelLen = Value; }
  // Removes Count scrolling cells from local index Start.
  void DeleteRolCels(rtl::Integer Start, rtl::Integer Count);

  // Lengths, by absolute index or by the index within one area.
  rtl::Integer GetCelLens(rtl::Integer Index) const;
  void SetCelLens(rtl::Integer Index, rtl::Integer Value);
  rtl::Integer GetFixedCelLens(rtl::Integer Index) const { return FFixedCelLens[Index]; }
  void SetFixedCelLens(rtl::Integer Index, rtl::Integer Value);
  rtl::Integer GetRolCelLens(rtl::Integer Index) const { return FRolCelLens[Index]; }
  void SetRolCelLens(rtl::Integer Index, rtl::Integer Value);
  rtl::Integer GetContraCelLens(rtl::Integer Index) const { return FContraCelLens[Index]; }
  void SetContraCelLens(rtl::Integer Index, rtl::Integer Value);
  rtl::Integer GetFixedCelPos(rtl::Integer Index) const;
  // The total length of Count cells from absolute index Start.
  rtl::Int64 SumCelLens(rtl::Integer Start, rtl::Integer Count) const;
  void MoveCel(rtl::Integer FromIndex, rtl::Integer ToIndex);

  // Client coordinates, written by the grid when it lays itself out.
  rtl::Integer WinClientBoundSta() const { return FWinClientBoundSta; }
  void SetWinClientBoundSta(rtl::Integer Value) { FWinClientBoundSta = Value; }
  rtl::Integer WinClientBoundSto() const { return FWinClientBoundSto; }
  void SetWinClientBoundSto(rtl::Integer Value) { FWinClientBoundSto = Value; }
  rtl::Integer FixedBoundary() const { return FFixedBoundary; }
  void SetFixedBoundary(rtl::Integer Value) { FFixedBoundary = Value; }
  rtl::Integer ContraStart() const { return FContraStart; }
  void SetContraStart(rtl::Integer Value) { FContraStart = Value; }
  rtl::Integer ContraLen() const { return FContraLen; }
  void SetContraLen(rtl::Integer Value) { FContraLen = Value; }
  rtl::Integer FrozenLen() const { return FFrozenLen; }
  void SetFrozenLen(rtl::Integer Value) { FFrozenLen = Value; }
  rtl::Integer GridClientStart();
  rtl::Integer GridClientStop();
  rtl::Integer GridClientLen() { return GridClientStop() - GridClientStart(); }
  void SetGridClientStart(rtl::Integer Value) { FGridClientStart = Value; }
  void SetGridClientStop(rtl::Integer Value) { FGridClientStop = Value; }
  rtl::Integer RolClientLen() const { return FContraStart > FFixedBoundary ? FContraStart - FFixedBoundary : 0; }

  // Scrolling.
  rtl::Int64 RolStartVisPos() const { return FRolStartVisPos; }
  void SetRolStartVisPos(rtl::Int64 Value);
  rtl::Int64 RolStopVisPos() { return FRolStartVisPos + RolLen(); }
  rtl::Int64 RolLen();
  rtl::Integer RolInClientBoundary();
  bool InEndOfRol();
  rtl::Integer RolStartVisCel() const { return FRolStartVisCel; }
  rtl::Integer RolStartVisCelOfst() const { return FRolStartVisCelOfst; }
  rtl::Integer RolLastVisCel();
  rtl::Integer RolLastFullVisCel();
  rtl::Integer StartVisCel() const { return FRolStartVisCel + FFixedCelCount; }
  rtl::Int64 GetRolLocCelPosArr(rtl::Integer Index);
  // Whether the positions changed since the grid was last told (RolCelPosArrChanged).
  bool RolLocCelPosArrObsolete() const { return FRolLocCelPosArrObsolete; }
  void CheckUpdateRolCelPosArr();
  void CheckUpdateAxises();
  void RolCellAtPos(rtl::Int64 Pos, rtl::Integer& ACel, rtl::Int64& ACelOffset);
  rtl::Int64 CheckRolStartVisPos(rtl::Int64 Pos);
  rtl::Int64 SafeSetRolStartVisCel(rtl::Integer NewStartCell, TScrollStepTypeVd ScrollStepType);
  rtl::Integer CalcMaxStartCellFor(rtl::Integer Index);
  rtl::Integer GetScrollStep() const;
  void UpdateVisCells();

  // Right-to-left mirroring across the window client area.
  void SwapRightToLeftPoses(rtl::Integer& Pos1, rtl::Integer& Pos2) const;
  rtl::Integer RightToLeftReflect(rtl::Integer APos) const { return FWinClientBoundSto - FWinClientBoundSta - APos; }

 private:
  void CheckCelIndex(rtl::Integer Index) const;
  void ResizeArea(TGridExtents& Lens, rtl::Integer Count);
  void UpdateLastVisCells();
  // Remakes the prefix sums when a count change or a move left them stale.
  void EnsureRolPositions();
  // The start of scrolling cell Index, from positions already brought up to date.
  rtl::Int64 RolCelStart(rtl::Integer Index) const { return FRolPositions.Before(Index); }
  void LocateRolPos(rtl::Int64 Pos, rtl::Integer& ACel, rtl::Int64& ACelOffset) const;

  rtl::Integer FContraCelCount = 0;
  TGridExtents FContraCelLens;
  rtl::Integer FContraLen = 0;
  rtl::Integer FContraStart = 0;
  rtl::Integer FDefaultCelLen = 0;
  rtl::Integer FFixedBoundary = 0;
  rtl::Integer FFixedCelCount = 0;
  TGridExtents FFixedCelLens;
  rtl::Integer FFrozenCelCount = 0;
  rtl::Integer FFrozenLen = 0;
  TCustomGridVd* FGrid;
  rtl::Integer FGridClientStart = 0;
  rtl::Integer FGridClientStop = 0;
  rtl::Integer FRolCelCount = 0;
  TGridExtents FRolCelLens;
  rtl::Integer FRolLastFullVisCel = 0;
  rtl::Integer FRolLastVisCel = 0;
  TGridPrefixSums FRolPositions;
  // The prefix sums must be made anew from the lengths (counts changed, cells moved);
  // a single changed length updates them in place instead.
  bool FRolPositionsStale = false;
  bool FRolLocCelPosArrObsolete = false;
  rtl::Integer FRolStartVisCel = 0;
  rtl::Integer FRolStartVisCelOfst = 0;
  rtl::Int64 FRolStartVisPos = 0;
  rtl::Integer FWinClientBoundSta = 0;
  rtl::Integer FWinClientBoundSto = 0;
};

}  // namespace vd
