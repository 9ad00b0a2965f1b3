// The data grid's meaning of the moves the base grid decodes from the keys: the steps go from
// record to record and from column to column, the ends and the page's ends are the data's and
// the buffered records', with Shift under dgMultiSelect the records passed are selected, and
// a row panel's cells are stepped through one by one where its navigation asks for it.

#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/dbgrid/parts/row_detail_panel.h"
#include "grids/dbgrid/parts/row_panel.h"
#include "platform/db/dataset.h"
#include "platform/rtl/scope.h"

namespace vd {

namespace {

// The column of the current cell; nil without columns.
[[nodiscard]] bool IsDataEndMove(TGridMoveVd Move) {
  return Move == gmTopVd || Move == gmBottomVd || Move == gmPageTopVd || Move == gmPageBottomVd;
}

}  // namespace

// The steps of a move. Each that answers a bool answers whether the key is used up.
class TCustomDBGridVd::TCursorMoveStepsVd {
 public:
  explicit TCursorMoveStepsVd(TCustomDBGridVd& Grid) : G(Grid) {}
  bool CtrlMove(TGridMoveVd Move, ui::TShiftState Shift);
  bool PlainMove(TGridMoveVd Move, ui::TShiftState Shift);
  void ColumnStepMove(bool Forward, bool Extend, bool CellToCell);
  void EndHomeMove(bool ToEnd, bool Extend);
  void RowPanelVertMove(bool Down);

 private:
  TCustomDBGridVd& G;
};

// The moves of keys with Ctrl held, and the ends, use the key up; of the plain moves only Tab
// and the vertical steps do.
bool TCustomDBGridVd::MoveCursor(TGridMoveVd Move, ui::TShiftState Shift) {
  TCursorMoveStepsVd steps(*this);
  if (Shift.Contains(ui::ssCtrl) || IsDataEndMove(Move)) return steps.CtrlMove(Move, Shift);
  return steps.PlainMove(Move, Shift);
}

// Ctrl+Up is the page's top and Ctrl+Down its bottom, unless the row detail panel takes it;
// Ctrl+Left and Ctrl+Right go to the first and the last column.
bool TCustomDBGridVd::TCursorMoveStepsVd::CtrlMove(TGridMoveVd Move, ui::TShiftState Shift) {
  const bool shift = Shift.Contains(ui::ssShift);
  const bool extend = shift && G.Options().Contains(dgMultiSelect);
  if (!shift && (IsDataEndMove(Move) || Move == gmUpVd || Move == gmDownVd)) G.ClearSelectionIfNeeded();
  switch (Move) {
    case gmPageTopVd:
    case gmUpVd:
      if (extend)
        G.SelectionMoveBy(true, -G.DataLink()->ActiveRecord(), true);
      else
        G.MoveBy(-G.DataLink()->ActiveRecord());
      break;
    case gmDownVd:
      if (G.FParts->RowDetail->CtrlDownKey()) break;
      [[fallthrough]];
    case gmPageBottomVd: {
      const rtl::Integer distance = G.DataLink()->BufferCount() - G.DataLink()->ActiveRecord() - 1;
      if (extend)
        G.SelectionMoveBy(true, distance, true);
      else
        G.MoveBy(distance);
      break;
    }
    case gmBottomVd:
    case gmTopVd:
      if (extend)
        G.SelectionMoveBy(true, Move == gmBottomVd ? 1 : -1, true, true);
      else if (Move == gmBottomVd)
        G.DataLink()->DataSet()->Last();
      else
        G.DataLink()->DataSet()->First();
      break;
    case gmLeftVd:
      G.SelectDataColumn(0, 1, false);
      break;
    case gmRightVd:
      G.SelectDataColumn(G.Columns()->Count() - 1, -1, false);
      break;
    default:
      return false;
  }
  return true;
}

bool TCustomDBGridVd::TCursorMoveStepsVd::PlainMove(TGridMoveVd Move, ui::TShiftState Shift) {
  const bool shift = Shift.Contains(ui::ssShift);
  const bool multi = G.Options().Contains(dgMultiSelect);
  const bool cellToCell = G.RowPanelActive() && G.RowPanel()->NavKeysNavigationType() == rpntCellToCellVd &&
                          !G.Options().Contains(dgRowSelect);
  switch (Move) {
    case gmNextTabVd:
    case gmPriorTabVd:
      G.TabNavigate(Move == gmNextTabVd);
      return true;
    case gmPageUpVd:
    case gmPageDownVd: {
      const rtl::Integer distance = Move == gmPageDownVd ? G.VisibleRowCount() : -G.VisibleRowCount();
      if (shift && multi) {
        G.SelectionMoveBy(true, distance, !G.IsSelectionAllowed(gstRectangle));
      } else {
        G.ClearSelectionIfNeeded();
        G.MoveBy(distance);
      }
      return false;
    }
    case gmHomeVd:
    case gmEndVd:
      EndHomeMove(Move == gmEndVd, shift && multi);
      return false;
    case gmLeftVd:
    case gmRightVd:
      ColumnStepMove(Move == gmRightVd, shift && multi, cellToCell);
      return false;
    case gmUpVd:
      if (cellToCell)
        RowPanelVertMove(false);
      else
        G.MoveToPriorRecord(shift);
      return true;
    case gmDownVd:
      if (G.FParts->RowDetail->Focus()) return true;
      if (cellToCell)
        RowPanelVertMove(true);
      else
        G.MoveToNextRecordAppending(shift);
      return true;
    default:
      return false;
  }
}

void TCustomDBGridVd::TCursorMoveStepsVd::ColumnStepMove(bool Forward, bool Extend, bool CellToCell) {
  const rtl::Integer step = Forward ? 1 : -1;
  if (G.Options().Contains(dgRowSelect)) {
    // The base grid's own answer to these keys in row selection.
    G.HorzScrollBarScroll(Forward ? ui::scLineDown : ui::scLineUp, 0);
  } else if (Extend) {
    G.SelectDataColumn(G.SelectedIndex() + step, step, true);
  } else {
    G.ClearSelectionIfNeeded();
    if (CellToCell) {
      if (TColumnVd* column = ColumnOrNil(G.Columns(), G.SelectedIndex()))
        G.SelectDataColumn(G.Columns()->GetNextHorzColumn(column, Forward, true, false)->Index(), 0, false);
    } else if (G.SelectedIndex() + step >= 0) {
      G.SelectDataColumn(G.SelectedIndex() + step, step, false);
    }
  }
}

// Home and End go to the first or the last column; to the first or the last record where
// the record is the only cell to go along (whole rows, or one visible column).
void TCustomDBGridVd::TCursorMoveStepsVd::EndHomeMove(bool ToEnd, bool Extend) {
  db::TDataSet* dataSet = G.DataLink()->DataSet();
  const auto toRecord = [&] {
    if (ToEnd)
      dataSet->Last();
    else
      dataSet->First();
  };
  if (G.Options().Contains(dgRowSelect)) {
    toRecord();
    return;
  }
  TDBGridColumnsVd* columns = G.Columns();
  rtl::Integer visible = 0;
  for (rtl::Integer i = 0; i < columns->Count(); ++i)
    if (columns->Columns(i)->Visible()) ++visible;
  if (visible == 1) {
    if (Extend) {
      G.SelectionMoveBy(true, ToEnd ? 1 : -1, true, true);
    } else {
      G.ClearSelectionIfNeeded();
      toRecord();
    }
    return;
  }
  if (ToEnd)
    G.SelectDataColumn(columns->Count() - 1, -1, Extend);
  else
    G.SelectDataColumn(0, 1, Extend);
}

// Up and Down keep to the column the run of vertical moves started from, however the
// sub-cells they pass lie.
void TCustomDBGridVd::TCursorMoveStepsVd::RowPanelVertMove(bool Down) {
  TDBGridColumnsVd* columns = G.Columns();
  TColumnVd* column = ColumnOrNil(G.Columns(), G.SelectedIndex());
  if (column == nullptr) return;
  TColumnVd* base = columns->UpDownBaseColumn() != nullptr ? columns->UpDownBaseColumn() : column;
  columns->SetUpDownBaseColumn(base);
  TColumnVd* next = columns->GetNextVertColumn(column, Down);
  if (next != column) {
    G.SelectDataColumn(next->Index(), 0, false);
  } else {
    // The cell comes into view with the record, from its top or its bottom.
    rtl::TemporaryChange<bool> lockShow(G.FMouse->LockAutoShowCurCell, Down);
    if (G.MoveBy(Down ? 1 : -1) != 0)
      G.SelectDataColumn((Down ? columns->GetTopColumn(column) : columns->GetBottomColumn(column))->Index(), 0, false);
  }
  columns->SetUpDownBaseColumn(base);
}

}  // namespace vd
