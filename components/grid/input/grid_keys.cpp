// The current cell and the selection anchor, and the keys that move them.

#include <algorithm>

#include "components/grid/grid.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"

namespace vd {

void TCustomGridVd::SetCol(rtl::Integer Value) {
  if (Value != FCurCell.X) FocusCell(Value, FCurCell.Y, true);
}

void TCustomGridVd::SetRow(rtl::Integer Value) {
  if (Value != FCurCell.Y) FocusCell(FCurCell.X, Value, true);
}

// Makes a cell current and collapses the selection onto it. The index check and SelectCell's veto
// come before any change, so a throw or a refusal leaves the editor, the cell and the anchor as
// they were.
void TCustomGridVd::MoveCurrent(rtl::Integer ACol, rtl::Integer ARow, bool ScrollHorz, bool ScrollVert) {
  if (ACol < 0 || ACol >= ColCount() || ARow < 0 || ARow >= RowCount())
    throw EInvalidGridOperationVd(u"Grid index out of range");
  if (!SelectCell(ACol, ARow)) return;
  // Taken before the two cells change, because SelectionChanged needs the old area to repaint it.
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

// The last argument is not used: through MoveCurrent the anchor follows the cell whatever the
// caller passes.
void TCustomGridVd::FocusCell(rtl::Integer ACol, rtl::Integer ARow, bool) {
  MoveCurrent(ACol, ARow, true, true);
  UpdateEdit();
}

// Stretches the selection while the current cell stays put. The anchor may go as far as the full
// counts, whereas MoveCurrent stops at ColCount and RowCount.
void TCustomGridVd::SetAnchorCell(rtl::Integer ACol, rtl::Integer ARow, bool) {
  if (FAnchorCell.X == ACol && FAnchorCell.Y == ARow) return;
  if (ACol < 0 || ACol >= FullColCount() || ARow < 0 || ARow >= FullRowCount())
    throw EInvalidGridOperationVd(u"TCustomGridVd.SetAnchorCell: Grid index out of range");
  const TGridRect oldSelection = Selection();
  FAnchorCell = {ACol, ARow};
  ScrollCellInView(FAnchorCell, true, true);
  SelectionChanged(oldSelection);
}

void TCustomGridVd::SelectionChanged(const TGridRect& OldSelection) {
  InvalidateRect(OldSelection);
  InvalidateRect(Selection());
}

// Searches from the target onward, away from the starting cell, each axis on its own. From column
// 2 to 3, with 3 and 4 refused by SelectCell and 5 accepted, Result.X is 5. When nothing is
// accepted the target itself comes back, even one outside the grid such as -1, so the caller has
// to clamp it.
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

// Keeps the current cell on the same column after a reorder. With column 4 current, moving column
// 2 to 6 makes it 3, and moving 6 to 2 makes it 5.
void TCustomGridVd::ColumnMoved(rtl::Integer FromIndex, rtl::Integer ToIndex) {
  const TGridCoord old = FCurCell;
  if (FCurCell.X == FromIndex)
    FCurCell.X = ToIndex;
  else if (FromIndex < FCurCell.X && FCurCell.X <= ToIndex)
    --FCurCell.X;
  else if (ToIndex <= FCurCell.X && FCurCell.X < FromIndex)
    ++FCurCell.X;
  // An anchor that sat on the current cell follows it; one that spans a range keeps its index.
  if (FAnchorCell == old) FAnchorCell = FCurCell;
}

// Finds the last scrolling row that ends within the page below the view. With rows of 20, a client
// length of 100 and the view at 0, y is 100, the search starts at row 5, and row 9, ending at 200,
// is the last to fit. When the view already reaches the end, the last row is taken.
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
  // A row taller than the page, or a current row already past the target, would stall the key, so
  // it moves at least one row while there is one.
  if (target <= FCurCell.Y && FCurCell.Y + 1 < RowCount()) target = FCurCell.Y + 1;
  return target;
}

rtl::Integer TCustomGridVd::PageUpRow() {
  TGridAxisDataVd* V = FVertAxis.get();
  const rtl::Int64 y = V->RolStartVisPos() - V->RolClientLen();
  rtl::Integer cel = 0;
  // For a page that would start above the first row, cel stays 0 and the negative offset keeps the
  // step below from happening.
  rtl::Int64 ofs = y;
  if (y >= 0) V->RolCellAtPos(y, cel, ofs);
  // A row cut by the top edge is skipped: with rows of 20, the view at 130 and a client length of
  // 100, y is 30, inside row 1 at offset 10, so row 2 is the target.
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
    if (IsTabStopCol(c.X) || c.X == FCurCell.X) return c;
  }
  return FCurCell;
}

void TCustomGridVd::KeyDown(rtl::Word& Key, ui::TShiftState Shift) {
  TCustomControlVd::KeyDown(Key, Shift);
  if (OwnKeyDown(Key, Shift)) return;
  if (MoveCursor(KeyToMove(Key, Shift), Shift)) Key = 0;
}

TGridMoveVd TCustomGridVd::KeyToMove(rtl::Word Key, ui::TShiftState Shift) {
  const bool ctrl = Shift.Contains(ui::ssCtrl);
  switch (Key) {
    case win::VK_UP: return gmUpVd;
    case win::VK_DOWN: return gmDownVd;
    case win::VK_LEFT: return gmLeftVd;
    case win::VK_RIGHT: return gmRightVd;
    case win::VK_PRIOR: return ctrl ? gmPageTopVd : gmPageUpVd;
    case win::VK_NEXT: return ctrl ? gmPageBottomVd : gmPageDownVd;
    case win::VK_HOME: return ctrl ? gmTopVd : gmHomeVd;
    case win::VK_END: return ctrl ? gmBottomVd : gmEndVd;
    case win::VK_TAB:
      if (ctrl || Shift.Contains(ui::ssAlt)) return gmNoneVd;
      return Shift.Contains(ui::ssShift) ? gmPriorTabVd : gmNextTabVd;
    default: return gmNoneVd;
  }
}

// F2 opens the editor unless Ctrl is held or Shift moves the anchor. The key goes on to the
// moves all the same, as every key does: whatever it means, the cell stays within the cells.
bool TCustomGridVd::OwnKeyDown(rtl::Word& Key, ui::TShiftState Shift) {
  const bool anchorKey = Shift.Contains(ui::ssShift) && FOptions.Contains(goRangeSelectVd);
  if (Key == win::VK_F2 && !Shift.Contains(ui::ssCtrl) && !anchorKey) SetEditorMode(true);
  return false;
}

// The grid leaves every key to the editor that handed it over.
bool TCustomGridVd::MoveCursor(TGridMoveVd Move, ui::TShiftState Shift) {
  if (Shift.Contains(ui::ssShift) && FOptions.Contains(goRangeSelectVd)) {
    MoveAnchor(Move);
    return false;
  }
  TGridCoord cur = CellMoveTarget(Move, Shift);
  // Targets one step past an edge, such as ColCount, are pulled back before MoveCurrent could
  // throw. With two fixed columns, one of them frozen, the lowest column is 1.
  cur.X = std::clamp(cur.X, FixedColCount() - FrozenColCount(), ColCount() - 1);
  cur.Y = std::clamp(cur.Y, FixedRowCount() - FrozenRowCount(), RowCount() - 1);
  const bool tab = Move == gmNextTabVd || Move == gmPriorTabVd;
  // Focusing the same cell again would collapse a range through MoveCurrent, so a key that leads
  // nowhere skips it.
  if (cur != FCurCell) FocusCell(cur.X, cur.Y, tab || !Shift.Contains(ui::ssShift));
  if ((Move == gmTopVd || Move == gmBottomVd) && UseRightToLeftAlignment()) InvalidateGrid();
  return false;
}

// Only the arrows move the anchor, a cell at a time.
void TCustomGridVd::MoveAnchor(TGridMoveVd Move) {
  TGridCoord a = FAnchorCell;
  switch (Move) {
    case gmLeftVd: --a.X; break;
    case gmUpVd: --a.Y; break;
    case gmRightVd: ++a.X; break;
    case gmDownVd: ++a.Y; break;
    default: break;
  }
  a.X = std::clamp(a.X, FixedColCount() - FrozenColCount(), FullColCount() - 1);
  a.Y = std::clamp(a.Y, FixedRowCount() - FrozenRowCount(), FullRowCount() - 1);
  SetAnchorCell(a.X, a.Y, true);
}

// Ctrl with a step is no move of the base grid's, nor Ctrl+PgDn. Left and Right go the other
// way in a mirrored grid; in a grid that selects whole rows they scroll instead.
TGridCoord TCustomGridVd::CellMoveTarget(TGridMoveVd Move, ui::TShiftState Shift) {
  const rtl::Integer dir = UseRightToLeftAlignment() ? -1 : 1;
  const bool step = !Shift.Contains(ui::ssCtrl);
  TGridCoord cur = FCurCell;
  TGridCoord found;
  switch (Move) {
    case gmPageTopVd: cur.Y = TopRow(); break;
    case gmTopVd: cur = {FixedColCount(), FixedRowCount()}; break;
    case gmBottomVd: cur = {ColCount() - 1, RowCount() - 1}; break;
    case gmNextTabVd:
    case gmPriorTabVd: cur = TabTarget(Move == gmPriorTabVd); break;
    case gmPageUpVd: cur.Y = PageUpRow(); break;
    case gmPageDownVd: cur.Y = PageDownRow(); break;
    case gmHomeVd: cur.X = FixedColCount(); break;
    case gmEndVd: cur.X = ColCount() - 1; break;
    case gmLeftVd:
    case gmRightVd: {
      if (!step) break;
      const bool right = Move == gmRightVd;
      if (FOptions.Contains(goRowSelectVd)) {
        HorzScrollBarScroll(right ? ui::scLineDown : ui::scLineUp, 0);
        break;
      }
      // In a mirrored grid dir is -1, so Right from column 4 looks at 3 and then at lower ones.
      FindNextSelectableCell(FCurCell.X, FCurCell.Y, cur.X + (right ? dir : -dir), cur.Y, found);
      cur.X = found.X;
      break;
    }
    case gmUpVd:
    case gmDownVd:
      if (!step) break;
      FindNextSelectableCell(FCurCell.X, FCurCell.Y, cur.X, cur.Y + (Move == gmDownVd ? 1 : -1), found);
      cur.Y = found.Y;
      break;
    case gmPageBottomVd:
    case gmNoneVd: break;
  }
  return cur;
}

// Tells the dialog handling which keys stay with the grid. With whole-row selection it asks for
// the arrows alone, so Tab goes on to the next control even when goTabsVd is set.
win::LRESULT TCustomGridVd::WantedKeys() {
  win::LRESULT code = win::DLGC_WANTARROWS;
  if (FOptions.Contains(goRowSelectVd)) return code;
  if (FOptions.Contains(goTabsVd)) code |= win::DLGC_WANTTAB;
  if (FOptions.Contains(goEditingVd)) code |= win::DLGC_WANTCHARS;
  return code;
}

}  // namespace vd
