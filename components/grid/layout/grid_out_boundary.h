/*
 * Holds the four margin indents and four corner priorities of a grid, and separately a small
 * record of a cell position. A setter that goes through Store writes the field and then notifies
 * the grid, which can read the new value back while handling the call. Strip rectangles are
 * computed on request from the current fields and client size, so there is no cached geometry to
 * keep in step. The cell record has plain setters that notify nobody.
 */
#pragma once
// The margins between the control's client edges and the cell area, with the corner each
// strip owns, and the spot of a cell under the mouse.

#include "components/grid/grid_types.h"
#include "platform/gfx/types.h"
#include "platform/rtl/persistent.h"

namespace vd {

class TCustomGridVd;

// Names the strip that gets a shared corner: the top or bottom one for horizontal, the left or
// right one for vertical.
enum TCornerDrawPriorityVd { crpHorizontalDataPriorityVd, crpVerticalDataPriorityVd };

class TGridOutBoundaryDataVd : public rtl::TPersistent {
  RTL_CLASS(TGridOutBoundaryDataVd, rtl::TPersistent)
 public:
  // AGrid is kept as a plain pointer and used without a null test, so it must be valid and outlive
  // this object's use of it.
  explicit TGridOutBoundaryDataVd(TCustomGridVd* AGrid) : FGrid(AGrid) {}

  // The client rectangle of one strip; false, ARect untouched, when that side has no indent.
  bool GetOutBoundaryRect(gfx::TRect& ARect, TGridCellBorderTypeVd OutBoundaryType);
  void InvalidateOutBoundary(TGridCellBorderTypeVd OutBoundaryType);

  rtl::Integer TopIndent() const { return FTopIndent; }
  void SetTopIndent(rtl::Integer Value) { Store(FTopIndent, Value); }
  rtl::Integer LeftIndent() const { return FLeftIndent; }
  void SetLeftIndent(rtl::Integer Value) { Store(FLeftIndent, Value); }
  rtl::Integer BottomIndent() const { return FBottomIndent; }
  void SetBottomIndent(rtl::Integer Value) { Store(FBottomIndent, Value); }
  rtl::Integer RightIndent() const { return FRightIndent; }
  void SetRightIndent(rtl::Integer Value) { Store(FRightIndent, Value); }
  TCornerDrawPriorityVd LeftTopDrawPriority() const { return FLeftTopDrawPriority; }
  void SetLeftTopDrawPriority(TCornerDrawPriorityVd Value) { Store(FLeftTopDrawPriority, Value); }
  TCornerDrawPriorityVd RightTopDrawPriority() const { return FRightTopDrawPriority; }
  void SetRightTopDrawPriority(TCornerDrawPriorityVd Value) { Store(FRightTopDrawPriority, Value); }
  TCornerDrawPriorityVd RightBottomDrawPriority() const { return FRightBottomDrawPriority; }
  void SetRightBottomDrawPriority(TCornerDrawPriorityVd Value) { Store(FRightBottomDrawPriority, Value); }
  TCornerDrawPriorityVd LeftBottomDrawPriority() const { return FLeftBottomDrawPriority; }
  // Only stored: the grid is laid out again with the next setting that changes.
  void SetLeftBottomDrawPriority(TCornerDrawPriorityVd Value) { FLeftBottomDrawPriority = Value; }

 private:
  // Equal values return early, so setting the top indent to 20 twice notifies the grid once. The
  // field is written before the notification because the grid may read it during that call.
  template <class T>
  void Store(T& Field, T Value) {
    if (Field == Value) return;
    Field = Value;
    NotifyGrid();
  }
  void NotifyGrid();

  // Zero or less means the side has no strip.
  rtl::Integer FBottomIndent = 0;
  TCustomGridVd* FGrid;
  TCornerDrawPriorityVd FLeftBottomDrawPriority = crpHorizontalDataPriorityVd;
  rtl::Integer FLeftIndent = 0;
  TCornerDrawPriorityVd FLeftTopDrawPriority = crpHorizontalDataPriorityVd;
  TCornerDrawPriorityVd FRightBottomDrawPriority = crpHorizontalDataPriorityVd;
  rtl::Integer FRightIndent = 0;
  TCornerDrawPriorityVd FRightTopDrawPriority = crpHorizontalDataPriorityVd;
  rtl::Integer FTopIndent = 0;
};

// A copyable value: Assign takes over all four fields from another instance.
class TGridHotTrackSpotVd : public rtl::TPersistent {
  RTL_CLASS(TGridHotTrackSpotVd, rtl::TPersistent)
 public:
  void Assign(rtl::TPersistent* Source) override;

  rtl::Integer Col() const { return FCol; }
  void SetCol(rtl::Integer Value) { FCol = Value; }
  rtl::Integer Row() const { return FRow; }
  void SetRow(rtl::Integer Value) { FRow = Value; }
  rtl::Integer InCellX() const { return FInCellX; }
  void SetInCellX(rtl::Integer Value) { FInCellX = Value; }
  rtl::Integer InCellY() const { return FInCellY; }
  void SetInCellY(rtl::Integer Value) { FInCellY = Value; }

 private:
  // Column and row start at -1, which is no valid zero-based index, so a new object points at no
  // cell.
  rtl::Integer FCol = -1;
  rtl::Integer FInCellX = 0;
  rtl::Integer FInCellY = 0;
  rtl::Integer FRow = -1;
};

}  // namespace vd
