#pragma once
// The base grid's value types: cell coordinates and blocks, its option set, mouse and draw
// states, and its exception class.

#include "platform/rtl/exceptions.h"
#include "platform/rtl/published.h"
#include "platform/rtl/set.h"
#include "platform/rtl/types.h"

namespace vd {

// A cell of a grid: its column X and row Y.
struct TGridCoord {
  rtl::Integer X = 0;  // column
  rtl::Integer Y = 0;  // row

  constexpr bool operator==(const TGridCoord&) const = default;
};

// An inclusive block of cells.
struct TGridRect {
  rtl::Integer Left = 0;
  rtl::Integer Top = 0;
  rtl::Integer Right = 0;
  rtl::Integer Bottom = 0;

  constexpr TGridCoord TopLeft() const { return {Left, Top}; }
  constexpr TGridCoord BottomRight() const { return {Right, Bottom}; }
  constexpr bool operator==(const TGridRect&) const = default;
};

enum TGridOptionVd {
  goFixedVertLineVd,
  goFixedHorzLineVd,
  goVertLineVd,
  goHorzLineVd,
  goDrawFocusSelectedVd,
  goRowSizingVd,
  goColSizingVd,
  goRowMovingVd,
  goColMovingVd,
  goEditingVd,
  goTabsVd,
  goRowSelectVd,
  goAlwaysShowEditorVd,
  goThumbTrackingVd,
  goExtendVertLinesVd,
  goContraVertBoundaryLineVd,
  goContraHorzBoundaryLineVd,
  goRangeSelectVd
};
using TGridOptionsVd = rtl::Set<TGridOptionVd>;

// The option set a new grid starts with (bits 0 to 9, 15 and 16).
inline const TGridOptionsVd kGridDefaultOptions{
    goFixedVertLineVd, goFixedHorzLineVd, goVertLineVd,  goHorzLineVd,  goDrawFocusSelectedVd,      goRowSizingVd,
    goColSizingVd,     goRowMovingVd,     goColMovingVd, goEditingVd,   goContraVertBoundaryLineVd, goContraHorzBoundaryLineVd};
// What design time adds to the options that decide sizing and moving.
inline const TGridOptionsVd kGridDesignOptionsBoost{goRowSizingVd, goColSizingVd, goColMovingVd};

enum TGridStateVd { gsNormalVd, gsSelectingVd, gsRowSizingVd, gsColSizingVd, gsRowMovingVd, gsColMovingVd };

// What a key means for the current cell, decoded once from the key by the base grid: a step
// (Ctrl stays in the shift state, where a grid may give it a meaning), a page, the row's
// start or end (Home, End), the grid's first or last cell (Ctrl+Home, Ctrl+End), the page's
// top or bottom (Ctrl+PgUp, Ctrl+PgDn), the next or the previous tab stop (Tab, Shift+Tab).
enum TGridMoveVd {
  gmNoneVd,
  gmUpVd,
  gmDownVd,
  gmLeftVd,
  gmRightVd,
  gmPageUpVd,
  gmPageDownVd,
  gmHomeVd,
  gmEndVd,
  gmTopVd,
  gmBottomVd,
  gmPageTopVd,
  gmPageBottomVd,
  gmNextTabVd,
  gmPriorTabVd
};

enum TGridDrawStateItem { gdSelected, gdFocused, gdCurrent, gdFixed, gdRowSelected, gdHotTrack, gdPressed };
using TGridDrawState = rtl::Set<TGridDrawStateItem>;

enum TGridCellBorderTypeVd { cbtTopVd, cbtLeftVd, cbtBottomVd, cbtRightVd };

enum TScrollStepTypeVd { sstByPixelVd, sstByCellVd };

enum TScrollBarVisibleModeVd { sbAlwaysShowVd, sbNeverShowVd, sbAutoShowVd };
RTL_ENUM_INFO(TScrollBarVisibleModeVd, sbAlwaysShowVd, sbNeverShowVd, sbAutoShowVd)

RTL_DECLARE_EXCEPTION(EInvalidGridOperationVd, rtl::Exception);

constexpr TGridCoord MakeGridCoord(rtl::Integer X, rtl::Integer Y) { return {X, Y}; }

// The block spanning two cells, whichever corners they are.
constexpr TGridRect NormalizedGridRect(TGridCoord Coord1, TGridCoord Coord2) {
  return {Coord1.X < Coord2.X ? Coord1.X : Coord2.X, Coord1.Y < Coord2.Y ? Coord1.Y : Coord2.Y,
          Coord1.X < Coord2.X ? Coord2.X : Coord1.X, Coord1.Y < Coord2.Y ? Coord2.Y : Coord1.Y};
}

constexpr bool CellInGridRect(rtl::Integer ACol, rtl::Integer ARow, const TGridRect& Rect) {
  return Rect.Left <= ACol && ACol <= Rect.Right && Rect.Top <= ARow && ARow <= Rect.Bottom;
}

}  // namespace vd
