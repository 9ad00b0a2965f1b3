// The mouse: what a press starts (sizing, moving, selecting, the current cell), what a move
// does in each state, what a release commits, the cell-level events, the double-click
// filter, the cursor over the sizing spots, and cancelling whatever is under way.

#include <algorithm>

#include "components/grid/grid.h"
#include "platform/rtl/scope.h"
#include "platform/ui/screen.h"
#include "platform/win/cursor.h"
#include "platform/win/input.h"
#include "platform/win/messages.h"
#include "platform/win/queue.h"

namespace vd {

namespace {

bool MouseValidCell(const TGridCoord& Cell) { return Cell.X >= 0 && Cell.Y >= 0; }

}  // namespace

// --- Press, move, release.

void TCustomGridVd::MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  // The editor is put away before the press is read; a press on the current cell opens it again
  // through ShowEditor below.
  HideInplaceEdit();
  if (!Designing() && CanFocus()) {
    SetFocus();
    // The focus went elsewhere (a handler refused it): the press is not ours to act on.
    if (!IsGridActiveControl()) {
      // This return skips the framework's press handling, so the capture is given back by hand.
      SetMouseCapture(false);
      return;
    }
  }
  TGridOptionsVd options = FOptions;
  if (Designing()) options += FDesignOptionsBoost;
  bool rowMoveBegun = false;
  if (Button == ui::mbLeft && Shift.Contains(ui::ssDouble)) {
    DblClick();
  } else if (Button == ui::mbLeft) {
    CalcSizingState(X, Y, FGridState, FSizing.Index, FSizing.Pos, FSizing.Ofs);
    // Any other state means the press hit a sizing spot. The line is drawn and the press ends
    // here, without cell selection or the framework's own handling.
    if (FGridState != gsNormalVd) {
      // A mirrored grid counts the column line from the other edge: in a client 400 wide, 90
      // becomes 310. MouseUp applies the same conversion again before working out the length.
      if (FGridState == gsColSizingVd && UseRightToLeftAlignment()) FSizing.Pos = ClientWidth() - FSizing.Pos;
      CalcDrawenSizingPos();
      DrawSizingLine();
      return;
    }
    const TGridCoord cell = MouseCoord(X, Y);
    // Frozen cells are fixed ones that can still be current. With two fixed columns, one frozen,
    // column 0 is outside and column 1 is not.
    const bool outside = cell.X < FixedColCount() - FrozenColCount() || cell.X >= ColCount() ||
                         cell.Y < FixedRowCount() - FrozenRowCount() || cell.Y >= RowCount();
    if (outside) {
      if (options.Contains(goRowMovingVd) && cell.X >= 0 && cell.X < FixedColCount() && cell.Y >= FixedRowCount() &&
          cell.Y < RowCount()) {
        // Both indexes start on the pressed row, so a release without a move finds them equal and
        // moves nothing.
        FMove.FromIndex = cell.Y;
        FMove.ToIndex = cell.Y;
        FMove.FromCellOriginDistance = X - CellRect(cell.X, cell.Y).Left;
        if (BeginRowDrag(FMove.FromIndex, FMove.ToIndex, {X, Y})) {
          FGridState = gsRowMovingVd;
          rowMoveBegun = true;
          Update();
          DrawMove();
          SetGridTimer(true, 60);
        }
      } else if (options.Contains(goColMovingVd) && cell.Y >= 0 && cell.Y < FixedRowCount() &&
                 cell.X >= FixedColCount() && cell.X < ColCount()) {
        rtl::Integer origin = cell.X;
        rtl::Integer destination = cell.X;
        if (BeginColumnDrag(origin, destination, {X, Y})) StartColMoving(origin, X, Y);
      }
    } else if (options.Contains(goEditingVd)) {
      // The first press on a cell only makes it current; a press on the cell that is current
      // already opens the editor.
      if (cell == FCurCell) {
        ShowEditor();
      } else if (options.Contains(goRangeSelectVd)) {
        FGridState = gsSelectingVd;
        SetGridTimer(true, 60);
        // Shift leaves the current cell alone and takes the anchor to the pressed cell; without it
        // MoveCurrent starts a new selection there.
        if (Shift.Contains(ui::ssShift))
          SetAnchorCell(cell.X, cell.Y, true);
        else
          MoveCurrent(cell.X, cell.Y, true, true);
      } else {
        MoveCurrent(cell.X, cell.Y, true, true);
      }
      UpdateEdit();
      Click();
    } else {
      if (options.Contains(goRangeSelectVd)) FGridState = gsSelectingVd;
      SetGridTimer(true, 60);
      if (Shift.Contains(ui::ssShift))
        SetAnchorCell(cell.X, cell.Y, true);
      else
        MoveCurrent(cell.X, cell.Y, true, true);
    }
  }
  // A row move begun above is taken back when the framework's press handling fails.
  rtl::ScopeExit hideMove([this, rowMoveBegun] {
    if (rowMoveBegun) HideMove();
  });
  TCustomControlVd::MouseDown(Button, Shift, X, Y);
  hideMove.Release();
}

void TCustomGridVd::MouseMove(ui::TShiftState Shift, int X, int Y) {
  FMouse.MovePos = {X, Y};
  switch (FGridState) {
    case gsRowSizingVd:
    case gsColSizingVd:
      // A second drawing at the same place removes the line, so it is drawn once at the old
      // position, moved, and drawn again. Changing FSizing.Pos before the first call would leave a
      // stale line behind.
      DrawSizingLine();
      // Ofs keeps the gap between mouse and edge: with an offset of -3 a mouse at 103 puts the
      // line at 100.
      FSizing.Pos = (FGridState == gsRowSizingVd ? Y : X) + FSizing.Ofs;
      DrawSizingLine();
      break;
    case gsSelectingVd: {
      const TGridCoord cell = MouseCoord(X, Y);
      const auto within = [](rtl::Integer I, rtl::Integer Lo, rtl::Integer Hi) { return Lo <= I && I <= Hi; };
      // A last cell that is only partly in view counts as out, so the selection does not reach it
      // here.
      const bool colIn = within(cell.X, FixedColCount() - FrozenColCount(), std::min(LastFullVisibleCol(), ColCount() - 1));
      const bool rowIn = within(cell.Y, FixedRowCount() - FrozenRowCount(), std::min(LastFullVisibleRow(), RowCount() - 1));
      // Outside the cells in view in both directions the grid timer scrolls instead.
      if (!colIn && !rowIn) break;
      // The direction that is out of view keeps the anchor's index: with the anchor at column 3,
      // row 5 and the mouse over column 4 but below the last full row, the target is column 4, row
      // 5.
      const TGridCoord target{colIn ? cell.X : FAnchorCell.X, rowIn ? cell.Y : FAnchorCell.Y};
      if (target != FAnchorCell) SetAnchorCell(target.X, target.Y, true);
      break;
    }
    case gsRowMovingVd:
    case gsColMovingVd:
      // At run time the grid timer follows the mouse; the designer gets the move at once.
      if (Designing()) {
        const TGridCoord cell = MouseCoord(X, Y);
        if (FGridState == gsRowMovingVd)
          AdjustMovePosition(Y, cell.Y, {X, Y}, true, FVertAxis.get());
        else
          AdjustMovePosition(X, cell.X, {X, Y}, false, FHorzAxis.get());
      }
      break;
    case gsNormalVd:
      UpdateHotTrackInfo(X, Y);
      break;
  }
  TCustomControlVd::MouseMove(Shift, X, Y);
}

void TCustomGridVd::MouseUp(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) {
  // A size or move that fails still leaves the grid in its plain state, repainted.
  rtl::ScopeExit backToNormal([this] {
    // Runs as the method returns, after the framework's release handling, whose handlers therefore
    // still see the old state.
    FGridState = gsNormalVd;
    Invalidate();
  });
  switch (FGridState) {
    case gsSelectingVd:
      MouseMove(Shift, X, Y);
      SetGridTimer(false, 0);
      UpdateEdit();
      Click();
      break;
    case gsRowSizingVd:
    case gsColSizingVd: {
      // The line is removed first, while FSizing.Pos still holds the place where it was drawn; the
      // mirrored conversion below changes it.
      DrawSizingLine();
      const bool cols = FGridState == gsColSizingVd;
      if (cols && UseRightToLeftAlignment()) FSizing.Pos = ClientWidth() - FSizing.Pos;
      const rtl::Integer newLen = CalcNewSizeLen(cols ? FHorzAxis.get() : FVertAxis.get());
      // A release that would leave a length of 1 or less keeps the old size.
      if (newLen > 1) {
        if (cols)
          SetColWidths(FSizing.Index, newLen);
        else
          SetRowHeights(FSizing.Index, newLen);
        NotifyDesignerModified();
      }
      break;
    }
    case gsRowMovingVd:
    case gsColMovingVd: {
      const bool rows = FGridState == gsRowMovingVd;
      // The move's mark and timer go before EndRowDrag or EndColumnDrag is asked and before the
      // cells change places.
      HideMove();
      SetGridTimer(false, 0);
      const gfx::TPoint pt{X, Y};
      // Asked even when the cell was dropped where it started; a refusal or equal indexes leave
      // the order alone.
      const bool agreed = rows ? EndRowDrag(FMove.FromIndex, FMove.ToIndex, pt)
                               : EndColumnDrag(FMove.FromIndex, FMove.ToIndex, pt);
      if (agreed && FMove.FromIndex != FMove.ToIndex) {
        if (rows)
          MoveRow(FMove.FromIndex, FMove.ToIndex);
        else
          MoveColumn(FMove.FromIndex, FMove.ToIndex);
        NotifyDesignerModified();
      }
      UpdateEdit();
      break;
    }
    case gsNormalVd:
      UpdateEdit();
      break;
  }
  TCustomControlVd::MouseUp(Button, Shift, X, Y);
}

// --- Messages.

void TCustomGridVd::WndProc(ui::TMessage& Message) {
  const bool doubled = Message.Msg == win::WM_LBUTTONDBLCLK || Message.Msg == win::WM_RBUTTONDBLCLK ||
                       Message.Msg == win::WM_MBUTTONDBLCLK;
  // A double click that CheckDblClickMessage refuses is treated as a second plain press. The style
  // is missing only while this message is handled, and the guard puts it back even after an
  // exception.
  if (doubled && IsControlStyle(ui::csDoubleClicks) && !CheckDblClickMessage(Message)) {
    // Without the style the framework hands the message on as a plain press.
    SetControlStyle(ControlStyle() - ui::TControlStyle{ui::csDoubleClicks});
    rtl::ScopeExit restore([this] { SetControlStyle(ControlStyle() + ui::TControlStyle{ui::csDoubleClicks}); });
    TCustomControlVd::WndProc(Message);
    return;
  }
  TCustomControlVd::WndProc(Message);
}

void TCustomGridVd::WMNCHitTest(ui::TMessage& Message) {
  TCustomControlVd::Dispatch(Message);
  // Windows sends this message before WM_SETCURSOR, which carries no position, so the point is
  // kept for WMSetCursor.
  FMouse.HitTest = ScreenToClient(win::LParamToPoint(Message.LParam));
}

void TCustomGridVd::WMSetCursor(ui::TMessage& Message) {
  if (KeepsCursor()) return;
  // WParam names the window under the mouse; over a child window, such as the editor, the
  // framework decides.
  if (HandleAllocated() && reinterpret_cast<win::HWND>(Message.WParam) == Handle()) {
    const win::HCURSOR cursor = ui::Screen()->Cursors(GetMouseCursorAt(FMouse.HitTest));
    if (cursor != 0) {
      win::SetCursor(cursor);
      // A result of 1 tells Windows that the cursor is set and stops further handling.
      Message.Result = 1;
      return;
    }
  }
  TCustomControlVd::Dispatch(Message);
}

void TCustomGridVd::WMNCMouseMove(ui::TMessage& Message) {
  TCustomControlVd::Dispatch(Message);
  gfx::TPoint pt = win::LParamToPoint(Message.LParam);
  // Message coordinates are 16-bit: past that the cursor position is the true one.
  if (Width() > 32768 || Height() > 32768) win::GetCursorPos(pt);
  pt = ScreenToClient(pt);
  UpdateHotTrackInfo(pt.X, pt.Y);
}

// LParam: the control the mouse entered or left; a child's notice passes through.
void TCustomGridVd::CMMouseEnter(ui::TMessage& Message) {
  TCustomControlVd::Dispatch(Message);
  if (Message.LParam == reinterpret_cast<win::LPARAM>(this)) FHotTrack.MouseInControl = true;
  MouseEntered();
}

void TCustomGridVd::CMMouseLeave(ui::TMessage& Message) {
  // Kept before the hot cell is cleared, so that MouseLeft can still be told which one it was.
  const TGridCoord lastHot = FHotTrack.Cell;
  TCustomControlVd::Dispatch(Message);
  if (Message.LParam == reinterpret_cast<win::LPARAM>(this)) FHotTrack.MouseInControl = false;
  UpdateHotTrackInfo(-1, -1);
  MouseLeft(lastHot);
}

void TCustomGridVd::MouseEntered() {}

void TCustomGridVd::MouseLeft(const TGridCoord&) {}

bool TCustomGridVd::KeepsCursor() { return false; }

void TCustomGridVd::CMDesignHitTest(ui::TMessage& Message) {
  Message.Result = DesignHitTest(win::LParamToPoint(Message.LParam));
}

// A nonzero answer lets the designer pass the mouse to the grid, so columns and rows can be sized
// at design time.
win::LRESULT TCustomGridVd::DesignHitTest(const gfx::TPoint& Pt) { return IsSizingSpotAt(Pt.X, Pt.Y) ? 1 : 0; }

// A press runs its cell event after the framework's handling, through CellMousePress. A release
// becomes a click only when it falls on the cell of the last press: down on row 3 and up on row 4
// gives none.
void TCustomGridVd::CellMouseMessage(ui::TMessage& Message, ui::TMouseButton Button, bool Pressed, bool Doubled) {
  const gfx::TPoint pt = win::LParamToPoint(Message.LParam);
  ui::TShiftState shift = ui::KeysToShiftState(static_cast<rtl::Word>(Message.WParam));
  if (Pressed) {
    // The time is taken before the press is handled, which may open an editor and pass
    // the press on to it.
    const auto time = static_cast<rtl::Integer>(win::GetMessageTime());
    CellMousePress(Message, Button);
    MousePressHandled(pt, time);
    return;
  }
  // Asked before the release ends a sizing or a move, which are no clicks.
  const bool allowed = IsCellMouseEventAllowed(Message);
  TCustomControlVd::Dispatch(Message);
  if (!allowed) return;
  const TGridCoord cell = MouseCoord(pt.X, pt.Y);
  if (!MouseValidCell(cell) || cell != FMouse.DownCell) return;
  if (Doubled) shift.Include(ui::ssDouble);
  const gfx::TRect r = CellRect(cell.X, cell.Y);
  CellMouseClick(cell, Button, shift, r, pt, {pt.X - r.Left, pt.Y - r.Top});
}

void TCustomGridVd::CellMousePress(ui::TMessage& Message, ui::TMouseButton Button) {
  const gfx::TPoint pt = win::LParamToPoint(Message.LParam);
  if (PressTakenByPart(Message, Button)) return;
  TCustomControlVd::Dispatch(Message);
  SetEditorClickTime(win::GetMessageTime());
  // Worked out after the framework's handling, which may have scrolled the grid, so this is the
  // cell under the mouse now.
  FMouse.DownCell = MouseCoord(pt.X, pt.Y);
  if (FMouse.DownCell.X < 0 && FMouse.DownCell.Y < 0) {
    FMouse.DownCell = {-1, -1};
    return;
  }
  const gfx::TRect r = MouseCellRect(FMouse.DownCell);
  const ui::TShiftState shift = ui::KeysToShiftState(static_cast<rtl::Word>(Message.WParam));
  CellMouseDown(FMouse.DownCell, Button, shift, r, pt, {pt.X - r.Left, pt.Y - r.Top});
}

void TCustomGridVd::MousePressHandled(const gfx::TPoint&, rtl::Integer) {}

// An override that answers true ends CellMousePress there: no framework handling, no click time,
// no cell event, and DownCell keeps its old value. MousePressHandled still runs.
bool TCustomGridVd::PressTakenByPart(ui::TMessage&, ui::TMouseButton) { return false; }

// --- Cell events.

bool TCustomGridVd::IsCellMouseEventAllowed(win::TMessage& Message) {
  // The signed cast matters with the mouse captured: a release left of the client arrives as 65535
  // and must read as -1 to be refused.
  const auto x = static_cast<rtl::SmallInt>(Message.LParamLo());
  const auto y = static_cast<rtl::SmallInt>(Message.LParamHi());
  return (FGridState == gsNormalVd || FGridState == gsSelectingVd) && x >= 0 && y >= 0;
}

void TCustomGridVd::CellMouseDown(const TGridCoord& Cell, ui::TMouseButton Button, ui::TShiftState Shift,
                                  const gfx::TRect& ACellRect, const gfx::TPoint& MousePos,
                                  const gfx::TPoint& InCellPos) {
  bool processed = false;
  if (FOnCellMouseDown) FOnCellMouseDown(this, Cell, Button, Shift, InCellPos.X, InCellPos.Y, processed);
  if (!processed) DefaultCellMouseDown(Cell, Button, Shift, ACellRect, MousePos, InCellPos);
}

void TCustomGridVd::CellMouseClick(const TGridCoord& Cell, ui::TMouseButton Button, ui::TShiftState Shift,
                                   const gfx::TRect& ACellRect, const gfx::TPoint& MousePos,
                                   const gfx::TPoint& InCellPos) {
  bool processed = false;
  if (FOnCellMouseClick) FOnCellMouseClick(this, Cell, Button, Shift, InCellPos.X, InCellPos.Y, processed);
  if (!processed) DefaultCellMouseClick(Cell, Button, Shift, ACellRect, MousePos, InCellPos);
}

void TCustomGridVd::DefaultCellMouseDown(const TGridCoord&, ui::TMouseButton, ui::TShiftState, const gfx::TRect&,
                                         const gfx::TPoint&, const gfx::TPoint&) {}

void TCustomGridVd::DefaultCellMouseClick(const TGridCoord&, ui::TMouseButton, ui::TShiftState, const gfx::TRect&,
                                          const gfx::TPoint&, const gfx::TPoint&) {}

// An answer of false makes WndProc treat the double click as a plain press; the base grid lets
// them all through.
bool TCustomGridVd::CanCellDblClick(const TGridCoord&, ui::TMouseButton, ui::TShiftState, const gfx::TPoint&,
                                    const gfx::TPoint&) {
  return true;
}

bool TCustomGridVd::CheckDblClickMessage(win::TMessage& Message) {
  ui::TMouseButton button = ui::mbLeft;
  if (Message.Msg == win::WM_RBUTTONDBLCLK) button = ui::mbRight;
  if (Message.Msg == win::WM_MBUTTONDBLCLK) button = ui::mbMiddle;
  const ui::TShiftState shift = ui::KeysToShiftState(static_cast<rtl::Word>(Message.WParam));
  gfx::TPoint pt = win::LParamToPoint(Message.LParam);
  if (Width() > 32768 || Height() > 32768) {
    win::GetCursorPos(pt);
    pt = ScreenToClient(pt);
  }
  const TGridCoord cell = MouseCoord(pt.X, pt.Y);
  if (!MouseValidCell(cell)) return true;
  const gfx::TRect r = CellRect(cell.X, cell.Y);
  return CanCellDblClick(cell, button, shift, pt, {pt.X - r.Left, pt.Y - r.Top});
}

// --- Cursor and cancelling.

ui::TCursor TCustomGridVd::GetMouseCursorAt(const gfx::TPoint& Pt) {
  switch (GetSizingStateAt(Pt.X, Pt.Y)) {
    case gsRowSizingVd: return ui::crVSplit;
    case gsColSizingVd: return ui::crHSplit;
    default: return ui::crDefault;
  }
}

// Brings a sizing or move under way in line with the present counts. A lost source cancels the
// whole action, while a lost destination is pulled in: with RowCount now 6, a ToIndex of 8 becomes
// 5.
void TCustomGridVd::MouseCellCountChanged() {
  const auto within = [](rtl::Integer I, rtl::Integer Lo, rtl::Integer Hi) { return Lo <= I && I < Hi; };
  bool gone = false;
  switch (FGridState) {
    case gsRowSizingVd:
      gone = !within(FSizing.Index, 0, FullRowCount());
      break;
    case gsColSizingVd:
      gone = !within(FSizing.Index, 0, FullColCount());
      break;
    case gsRowMovingVd:
      gone = !within(FMove.FromIndex, FixedRowCount(), RowCount());
      if (!gone) FMove.ToIndex = std::clamp(FMove.ToIndex, FixedRowCount(), RowCount() - 1);
      break;
    case gsColMovingVd:
      gone = !within(FMove.FromIndex, FixedColCount(), ColCount());
      if (!gone) FMove.ToIndex = std::clamp(FMove.ToIndex, FixedColCount(), ColCount() - 1);
      break;
    case gsSelectingVd:
    case gsNormalVd:
      break;
  }
  if (gone) CancelMode();
  // Forgetting the pressed cell keeps a later release from counting as a click on it.
  if (FMouse.DownCell.X >= FullColCount() || FMouse.DownCell.Y >= FullRowCount()) FMouse.DownCell = {-1, -1};
}

// Ends whatever is under way without committing it: no size is set and no row or column moves. The
// guard restores the plain state even when a step below fails.
void TCustomGridVd::CancelMode() {
  rtl::ScopeExit backToNormal([this] {
    FGridState = gsNormalVd;
    Invalidate();
  });
  switch (FGridState) {
    case gsSelectingVd:
      SetGridTimer(false, 0);
      break;
    case gsRowSizingVd:
    case gsColSizingVd:
      DrawSizingLine();
      break;
    case gsRowMovingVd:
    case gsColMovingVd:
      HideMove();
      SetGridTimer(false, 0);
      break;
    case gsNormalVd:
      break;
  }
}

}  // namespace vd
