// The current cell and the selection anchor, and the keys that move them.

#include <algorithm>

#include "components/grid/grid.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"

namespace vd {

// Goes through FocusCell, so setting the column has the same effect as a key move: SelectCell can
// refuse it, the view scrolls and the editor is updated. A column outside 0..ColCount()-1 throws
// in MoveCurrent.
void TCustomGridVd::SetCol(rtl::Integer Value) {
  if (Value != FCurCell.X) FocusCell(Value, FCurCell.Y, true);
}

void TCustomGridVd::SetRow(rtl::Integer Value) {
  if (Value != FCurCell.Y) FocusCell(FCurCell.X, Value, true);
}

// Moves the current cell and collapses the selection onto it, since the anchor is set to the same
// cell. An index out of range throws, while a cell that SelectCell refuses leaves everything as it
// was, with no sign to the caller.
void TCustomGridVd::MoveCurrent(rtl::Integer ACol, rtl::Integer ARow, bool ScrollHorz, bool ScrollVert) {
  if (ACol < 0 || ACol >= ColCount() || ARow < 0 || ARow >= RowCount())
    throw EInvalidGridOperationVd(u"Grid index out of range");
  if (!SelectCell(ACol, ARow)) return;
  // The old selection, cell and multi-cell state must be read before FCurCell and FAnchorCell
  // change, because the repainting and CurrentCellMoved below depend on them.
  const TGridRect oldSelection = Selection();
  const TGridCoord old = FCurCell;
  const bool hadMulti = IsMultiCellSelection();
  if (!FOptions.Contains(goAlwaysShowEditorVd)) HideEditor();
  FCurCell = {ACol, ARow};
  FAnchorCell = FCurCell;
  if (ScrollHorz || ScrollVert) ScrollCellInView(FCurCell, ScrollHorz, ScrollVert);
  if (!hadMulti) {
    InvalidateCell(old.X, old.Y);
    InvalidateCell(ACol, ARow);
  } else {
    InvalidateGrid();
  }
  SelectionChanged(oldSelection);
  CurrentCellMoved(old);
}

// UpdateEdit runs even when SelectCell refused the move, so it must cope with an unchanged current
// cell.
void TCustomGridVd::FocusCell(rtl::Integer ACol, rtl::Integer ARow, bool) {
  MoveCurrent(ACol, ARow, true, true);
  UpdateEdit();
}

// Stretches the selection by moving only the anchor; the current cell stays. The limits are the
// full counts, whereas MoveCurrent stops at ColCount() and RowCount().
void TCustomGridVd::SetAnchorCell(rtl::Integer ACol, rtl::Integer ARow, bool) {
  if (FAnchorCell.X == ACol && FAnchorCell.Y == ARow) return;
  if (ACol < 0 || ACol >= FullColCount() || ARow < 0 || ARow >= FullRowCount())
    throw EInvalidGridOperationVd(u"TCustomGridVd.SetAnchorCell: Grid index out of range");
  const TGridRect oldSelection = Selection();
  FAnchorCell = {ACol, ARow};
  ScrollCellInView(FAnchorCell, true, true);
  SelectionChanged(oldSelection);
}

// Expects the new selection to be in place already and the old one passed in: both areas are
// repainted, so cells that left the selection lose their highlight.
void TCustomGridVd::SelectionChanged(const TGridRect& OldSelection) {
  InvalidateRect(OldSelection);
  InvalidateRect(Selection());
}

// Searches from the target itself onwards, away from the starting cell, and skips cells SelectCell
// refuses. If none accepts, Result keeps the target, even one outside the grid: with 5 columns,
// going from 4 to 5 yields 5, which KeyDown clamps back to 4. The row search tests column ToCol,
// not a column found just before; KeyDown changes one axis per call.
void TCustomGridVd::FindNextSelectableCell(rtl::Integer FromCol, rtl::Integer FromRow, rtl::Integer ToCol,
                                           rtl::Integer ToRow, TGridCoord& Result) {
  Result = {ToCol, ToRow};
  if (ToCol > FromCol) {
    for (rtl::Integer c = ToCol; c < ColCount(); ++c)
      if (SelectCell(c, ToRow)) {
        Result.X = c;
        break;
      }
  } else if (ToCol < FromCol) {
    for (rtl::Integer c = ToCol; c >= 0; --c)
      if (SelectCell(c, ToRow)) {
        Result.X = c;
        break;
      }
  }
  if (ToRow > FromRow) {
    for (rtl::Integer r = ToRow; r < RowCount(); ++r)
      if (SelectCell(ToCol, r)) {
        Result.Y = r;
        break;
      }
  } else if (ToRow < FromRow) {
    for (rtl::Integer r = ToRow; r >= 0; --r)
      if (SelectCell(ToCol, r)) {
        Result.Y = r;
        break;
      }
  }
}

// Keeps the current cell on the same column when columns are reordered. With column 3 current,
// moving 1 to 4 makes it 2, and moving 4 to 1 makes it 4.
void TCustomGridVd::ColumnMoved(rtl::Integer FromIndex, rtl::Integer ToIndex) {
  const TGridCoord old = FCurCell;
  if (FCurCell.X == FromIndex)
    FCurCell.X = ToIndex;
  else if (FromIndex < FCurCell.X && FCurCell.X <= ToIndex)
    --FCurCell.X;
  else if (ToIndex <= FCurCell.X && FCurCell.X < FromIndex)
    ++FCurCell.X;
  // An anchor that coincided with the current cell follows it, so a single-cell selection does not
  // grow into a range.
  if (FAnchorCell == old) FAnchorCell = FCurCell;
}

// Finds the last row that fits completely in the page below the visible one. Positions count from
// the first scrolling row, hence FixedRowCount() is added at the end. With 20-pixel rows, a
// 100-pixel page scrolled to 0 and one fixed row, y is 100, rows 5 to 9 fit up to 200, and the
// target is 10.
rtl::Integer TCustomGridVd::PageDownRow() {
  TGridAxisDataVd* V = FVertAxis.get();
  const rtl::Int64 y = V->RolStartVisPos() + V->RolClientLen();
  rtl::Integer p = V->RolCelCount() - 1;
  if (y < V->RolLen()) {
    rtl::Integer cel = 0;
    rtl::Int64 ofs = 0;
    V->RolCellAtPos(y, cel, ofs);
    p = cel - 1;
    for (rtl::Integer r = cel; r < V->RolCelCount(); ++r) {
      if (V->GetRolLocCelPosArr(r) + V->GetRolCelLens(r) > y + V->RolClientLen()) break;
      p = r;
    }
  }
  rtl::Integer target = FixedRowCount() + p;
  // A row taller than the page, or a current cell already past the target, would otherwise stop or
  // reverse the move; this ensures one row of progress while a next row exists.
  if (target <= FCurCell.Y && FCurCell.Y + 1 < RowCount()) target = FCurCell.Y + 1;
  return target;
}

rtl::Integer TCustomGridVd::PageUpRow() {
  TGridAxisDataVd* V = FVertAxis.get();
  const rtl::Int64 y = V->RolStartVisPos() - V->RolClientLen();
  rtl::Integer cel = 0;
  rtl::Int64 ofs = y;
  if (y >= 0) V->RolCellAtPos(y, cel, ofs);
  // A positive offset means the row at y is cut by the page's top edge, so the next one is taken:
  // y = 50 with 20-pixel rows falls 10 into row 2 and gives row 3. A negative y keeps row 0.
  if (ofs > 0) ++cel;
  rtl::Integer target = FixedRowCount() + cel;
  if (target >= FCurCell.Y && FCurCell.Y > 0) target = FCurCell.Y - 1;
  return target;
}

// The next column Tab stops at. Which columns are stops depends on the column alone, so one
// round over the scrolling columns decides: a round without a stop leaves the cell where it
// is instead of walking for ever (a frozen or fixed current column is never met again).
TGridCoord TCustomGridVd::TabTarget(bool Backwards) {
  TGridCoord c = FCurCell;
  const rtl::Integer rounds = std::max(ColCount() - FixedColCount(), 1);
  for (rtl::Integer i = 0; i < rounds; ++i) {
    if (Backwards) {
      if (--c.X < FixedColCount()) {
        c.X = ColCount() - 1;
        if (--c.Y < FixedRowCount()) c.Y = RowCount() - 1;
      }
    } else {
      if (++c.X >= ColCount()) {
        c.X = FixedColCount();
        if (++c.Y >= RowCount()) c.Y = FixedRowCount();
      }
    }
    // Getting back to the starting column also ends the walk, by then on another row if there are
    // several. With columns 1 to 4 scrolling and only 2 a stop, Tab from column 2 passes 3, 4 and
    // 1 and lands on 2 one row down.
    if (IsTabStopCol(c.X) || c.X == FCurCell.X) return c;
  }
  return FCurCell;
}

void TCustomGridVd::KeyDown(rtl::Word& Key, ui::TShiftState Shift) {
  TCustomControlVd::KeyDown(Key, Shift);
  const rtl::Integer dir = UseRightToLeftAlignment() ? -1 : 1;
  TGridCoord cur = FCurCell;
  // With range selection on, every key pressed with Shift ends in this branch, Tab included, so
  // the moves below never see it.
  if (Shift.Contains(ui::ssShift) && FOptions.Contains(goRangeSelectVd)) {
    TGridCoord a = FAnchorCell;
    switch (Key) {
      case win::VK_LEFT: --a.X; break;
      case win::VK_UP: --a.Y; break;
      case win::VK_RIGHT: ++a.X; break;
      case win::VK_DOWN: ++a.Y; break;
      default: break;
    }
    a.X = std::clamp(a.X, FixedColCount() - FrozenColCount(), FullColCount() - 1);
    a.Y = std::clamp(a.Y, FixedRowCount() - FrozenRowCount(), FullRowCount() - 1);
    SetAnchorCell(a.X, a.Y, true);
    return;
  }
  bool invalidateAll = false;
  bool tab = false;
  TGridCoord found;
  if (Shift.Contains(ui::ssCtrl)) {
    switch (Key) {
      case win::VK_PRIOR: cur.Y = TopRow(); break;
      case win::VK_END:
        cur = {ColCount() - 1, RowCount() - 1};
        invalidateAll = dir < 0;
        break;
      case win::VK_HOME:
        cur = {FixedColCount(), FixedRowCount()};
        invalidateAll = dir < 0;
        break;
      default: break;
    }
  } else {
    switch (Key) {
      case win::VK_TAB:
        if (!Shift.Contains(ui::ssAlt)) {
          cur = TabTarget(Shift.Contains(ui::ssShift));
          tab = true;
        }
        break;
      case win::VK_PRIOR: cur.Y = PageUpRow(); break;
      case win::VK_NEXT: cur.Y = PageDownRow(); break;
      case win::VK_END: cur.X = ColCount() - 1; break;
      case win::VK_HOME: cur.X = FixedColCount(); break;
      case win::VK_LEFT:
        if (FOptions.Contains(goRowSelectVd)) {
          // In row select mode the horizontal arrows scroll the view and leave the current cell
          // alone.
          HorzScrollBarScroll(ui::scLineUp, 0);
        } else {
          // Subtracting dir mirrors the key: in a right-to-left grid Left goes to the next higher
          // column.
          FindNextSelectableCell(FCurCell.X, FCurCell.Y, cur.X - dir, cur.Y, found);
          cur.X = found.X;
        }
        break;
      case win::VK_RIGHT:
        if (FOptions.Contains(goRowSelectVd)) {
          HorzScrollBarScroll(ui::scLineDown, 0);
        } else {
          FindNextSelectableCell(FCurCell.X, FCurCell.Y, cur.X + dir, cur.Y, found);
          cur.X = found.X;
        }
        break;
      case win::VK_UP:
        FindNextSelectableCell(FCurCell.X, FCurCell.Y, cur.X, cur.Y - 1, found);
        cur.Y = found.Y;
        break;
      case win::VK_DOWN:
        FindNextSelectableCell(FCurCell.X, FCurCell.Y, cur.X, cur.Y + 1, found);
        cur.Y = found.Y;
        break;
      case win::VK_F2: SetEditorMode(true); break;
      default: break;
    }
  }
  // Frozen columns are the last of the fixed ones and may be current: with 3 fixed and 1 frozen
  // the lowest column is 2. The clamp also turns an arrow pressed at the edge into no move, as cur
  // equals FCurCell again.
  cur.X = std::clamp(cur.X, FixedColCount() - FrozenColCount(), ColCount() - 1);
  cur.Y = std::clamp(cur.Y, FixedRowCount() - FrozenRowCount(), RowCount() - 1);
  if (cur != FCurCell) FocusCell(cur.X, cur.Y, tab || !Shift.Contains(ui::ssShift));
  if (invalidateAll) InvalidateGrid();
}

// Row select asks for the arrows only, whatever goTabsVd and goEditingVd say. Without DLGC_WANTTAB
// a dialog uses Tab to change controls, and KeyDown does not get it.
win::LRESULT TCustomGridVd::WantedKeys() {
  win::LRESULT code = win::DLGC_WANTARROWS;
  if (FOptions.Contains(goRowSelectVd)) return code;
  if (FOptions.Contains(goTabsVd)) code |= win::DLGC_WANTTAB;
  if (FOptions.Contains(goEditingVd)) code |= win::DLGC_WANTCHARS;
  return code;
}

}  // namespace vd
