#pragma once
// What the data grid's title and row geometry shares with its users: the grid's mouse state
// and the press it follows, which title-press tracking reads, the highest row it lays out, and the events of row
// heights and title buttons.

#include <algorithm>
#include <limits>

#include "platform/rtl/event.h"
#include "platform/rtl/object.h"
#include "platform/rtl/types.h"

namespace vd {

class TColumnVd;

// The data grid's mouse state, kept beside the base grid's own.
enum TDBGridVdState {
  dgsNormal,
  dgsRowSelecting,
  dgsColSelecting,
  dgsRectSelecting,
  dgsPosTracing,
  dgsTitleDown,
  dgsColSizing,
  dgsRowMoving,
  dgsTitleFilterButtonDown,
  dgsGroupPanelTitleMoving,
  dgsGroupPanelTitleDown
};

// The mouse press the data grid follows beyond the base grid's, kept in one place: its state,
// a title or indicator press being tracked and whether it shows pressed, a drag over the data
// cells, the pressed title's grid and data columns and the grouping level pressed (-1: none),
// whether the user has sized a row, multi-column sort marking and an automatic drag's press.
struct TDBGridPressStateVd {
  TDBGridVdState State = dgsNormal;
  bool Tracking = false;
  bool Pressed = false;
  bool IndicatorPressed = false;
  bool DataTracking = false;
  rtl::Integer PressedCol = -1;
  rtl::Integer PressedDataCol = -1;
  rtl::Integer PressedDataGroupLevelIdx = -1;
  bool DefaultRowChanged = false;
  // Ctrl held at a title click: the sorting waits for Ctrl's release or the focus's loss.
  bool SortMarking = false;
  // Set by the window procedure while it dispatches a press to a grid that drags
  // automatically.
  bool AutoDrag = false;
};

// The highest row the grid lays out. The layout adds the title, filter, data and footer rows
// with their lines, so a row height or line count near the int range is taken as this one,
// far enough below the range for those sums to stay within it.
inline constexpr rtl::Integer kMaxRowHeightVd = std::numeric_limits<rtl::Integer>::max() / 8;

// A row of Height pixels and Lines lines of LineHeight pixels each: never below 0, never
// above kMaxRowHeightVd.
inline rtl::Integer RowHeightOfLinesVd(rtl::Int64 Height, rtl::Integer Lines, rtl::Integer LineHeight) {
  return static_cast<rtl::Integer>(std::clamp<rtl::Int64>(Height + rtl::Int64{Lines} * LineHeight, 0, kMaxRowHeightVd));
}

// The height of the current record's row, which the handler may change.
using TGetRowHeightEventVd = rtl::Event<void(rtl::TObject* Sender, rtl::Integer& RowHeight)>;
using TDBGridVdTitleBtnClickEvent = rtl::Event<void(rtl::TObject* Sender, rtl::Integer ACol, TColumnVd* Column)>;
// Whether the title button of a column may be pressed.
using TDBGridVdCheckTitleBtnEvent =
    rtl::Event<void(rtl::TObject* Sender, rtl::Integer ACol, TColumnVd* Column, bool& Enabled)>;

}  // namespace vd
