#pragma once
// What the data grid keeps of the drags under way and of the hot spot under the mouse: the
// records dragged by their indicator, a row panel's column dragged by its title, and the hot
// button. The grid's mouse steps write them; its painters and its users read them.

#include "platform/db/dataset.h"
#include "platform/gfx/types.h"
#include "platform/rtl/types.h"

namespace vd {

// Records dragged by their indicator: the grid rows of the source and the drop, their tree
// levels (-1 outside a tree view), the move line's left end and the dragged record.
struct TDBGridRowDragVd {
  rtl::Integer Sour = -1;
  rtl::Integer Dest = -1;
  rtl::Integer SourLevel = -1;
  rtl::Integer DestLevel = -1;
  rtl::Integer LeftBounds = 0;
  db::TBookmark BookmarkSour;
};

// A row panel's column moved by its title: the column after which the dragged one lands (-1:
// first) and its in-row line, the offset of the drag box from the mouse and the box itself.
struct TDBGridColumnMoveVd {
  rtl::Integer ToMoveColumnIndex = -1;
  rtl::Integer ToMoveInRowLinePos = 0;
  gfx::TPoint TopLeftCellOffset;
  // The drag box's rectangle, mirrored back to the left-to-right axis in right-to-left mode.
  gfx::TRect DragCellRect;
};

// The hot button under the mouse: -1 none, 0 the title filter or filter-row button, 1 the
// row-select check box.
struct TDBGridHotTrackVd {
  rtl::Integer EditButton = -1;
};

}  // namespace vd
