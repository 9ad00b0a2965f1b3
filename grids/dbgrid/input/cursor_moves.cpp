// The data grid's meaning of the moves the base grid decodes from the keys: the steps go from
// record to record and from column to column, the ends and the page's ends are the data's and
// the buffered records', with Shift under dgMultiSelect the records passed are selected, and
// a row panel's cells are stepped through one by one where its navigation asks for it.

#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "platform/db/dataset.h"
#include "platform/rtl/scope.h"

namespace vd {

namespace {

// The column of the current cell; nil without columns.
[[nodiscard]] bool IsDataEndMove(TGridMoveVd Move) {
  return Move == gmTopVd || Move == gmBottomVd || Move == gmPageTopVd || Move == gmPageBottomVd;
}

}  // namespace

// The moves of keys with Ctrl held, and the ends, use the key up; of the plain moves only Tab
// and the vertical steps do.
bool TCustomDBGridVd::MoveCursor(TGridMoveVd Move, ui::TShiftState Shift) {
  if (Shift.Contains(ui::ssCtrl) || IsDataEndMove(Move)) return CtrlMove(Move, Shift);
  return PlainMove(Move, Shift);
}

// Ctrl+Up is the page's top and Ctrl+Down its bottom, unless the row detail panel takes it;
// Ctrl+Left and Ctrl+Right go to the first and the last column.
bool TCustomDBGridVd::CtrlMove(TGridMoveVd Move, ui::TShiftState Shift) {
  const bool shift = Shift.Contains(ui::ssShift);
  const bool extend = shift && Options().Contains(dgMultiSelect);
  if (!shift && (IsDataEndMove(Move) || Move == gmUpVd || Move == gmDownVd)) ClearSelectionIfNeeded();
  switch (Move) {
    case gmPageTopVd:
    case gmUpVd:
      if (extend)
        SelectionMoveBy(true, -DataLink()->ActiveRecord(), true);
      else
        MoveBy(-DataLink()->ActiveRecord());
      break;
    case gmDownVd:
      if (RowDetailPanelCtrlDownKey()) break;
      [[fallthrough]];
    case gmPageBottomVd: {
      const rtl::Integer distance = DataLink()->BufferCount() - DataLink()->ActiveRecord() - 1;
      if (extend)
        SelectionMoveBy(true, distance, true);
      else
        MoveBy(distance);
      break;
    }
    case gmBottomVd:
    case gmTopVd:
      if (extend)
        SelectionMoveBy(true, Move == gmBottomVd ? 1 : -1, true, true);
      else if (Move == gmBottomVd)
        DataLink()->DataSet()->Last();
      else
        DataLink()->DataSet()->First();
      break;
    case gmLeftVd:
      SelectDataColumn(0, 1, false);
      break;
    case gmRightVd:
      SelectDataColumn(Columns()->Count() - 1, -1, false);
      break;
    default:
      return false;
  }
  return true;
}

bool TCustomDBGridVd::PlainMove(TGridMoveVd Move, ui::TShiftState Shift) {
  const bool shift = Shift.Contains(ui::ssShift);
  const bool multi = Options().Contains(dgMultiSelect);
  const bool cellToCell =
      RowPanelActive() && RowPanel()->NavKeysNavigationType() == rpntCellToCellVd && !Options().Contains(dgRowSelect);
  switch (Move) {
    case gmNextTabVd:
    case gmPriorTabVd:
      TabNavigate(Move == gmNextTabVd);
      return true;
    case gmPageUpVd:
    case gmPageDownVd: {
      const rtl::Integer distance = Move == gmPageDownVd ? VisibleRowCount() : -VisibleRowCount();
      if (shift && multi) {
        SelectionMoveBy(true, distance, !IsSelectionAllowed(gstRectangle));
      } else {
        ClearSelectionIfNeeded();
        MoveBy(distance);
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
        MoveToPriorRecord(shift);
      return true;
    case gmDownVd:
      if (FocusRowDetailPanel()) return true;
      if (cellToCell)
        RowPanelVertMove(true);
      else
        MoveToNextRecordAppending(shift);
      return true;
    default:
      return false;
  }
}

void TCustomDBGridVd::ColumnStepMove(bool Forward, bool Extend, bool CellToCell) {
  const rtl::Integer step = Forward ? 1 : -1;
  if (Options().Contains(dgRowSelect)) {
    // The base grid's own answer to these keys in row selection.
    HorzScrollBarScroll(Forward ? ui::scLineDown : ui::scLineUp, 0);
  } else if (Extend) {
    SelectDataColumn(SelectedIndex() + step, step, true);
  } else {
    ClearSelectionIfNeeded();
    if (CellToCell) {
      if (TColumnVd* column = ColumnOrNil(Columns(), SelectedIndex()))
        SelectDataColumn(Columns()->GetNextHorzColumn(column, Forward, true, false)->Index(), 0, false);
    } else if (SelectedIndex() + step >= 0) {
      SelectDataColumn(SelectedIndex() + step, step, false);
    }
  }
}

// Home and End go to the first or the last column; to the first or the last record where
// the record is the only cell to go along (whole rows, or one visible column).
void TCustomDBGridVd::EndHomeMove(bool ToEnd, bool Extend) {
  db::TDataSet* dataSet = DataLink()->DataSet();
  const auto toRecord = [&] {
    if (ToEnd)
      dataSet->Last();
    else
      dataSet->First();
  };
  if (Options().Contains(dgRowSelect)) {
    toRecord();
    return;
  }
  TDBGridColumnsVd* columns = Columns();
  rtl::Integer visible = 0;
  for (rtl::Integer i = 0; i < columns->Count(); ++i)
    if (columns->Columns(i)->Visible()) ++visible;
  if (visible == 1) {
    if (Extend) {
      SelectionMoveBy(true, ToEnd ? 1 : -1, true, true);
    } else {
      ClearSelectionIfNeeded();
      toRecord();
    }
    return;
  }
  if (ToEnd)
    SelectDataColumn(columns->Count() - 1, -1, Extend);
  else
    SelectDataColumn(0, 1, Extend);
}

// Up and Down keep to the column the run of vertical moves started from, however the
// sub-cells they pass lie.
void TCustomDBGridVd::RowPanelVertMove(bool Down) {
  TDBGridColumnsVd* columns = Columns();
  TColumnVd* column = ColumnOrNil(Columns(), SelectedIndex());
  if (column == nullptr) return;
  TColumnVd* base = columns->UpDownBaseColumn() != nullptr ? columns->UpDownBaseColumn() : column;
  columns->SetUpDownBaseColumn(base);
  TColumnVd* next = columns->GetNextVertColumn(column, Down);
  if (next != column) {
    SelectDataColumn(next->Index(), 0, false);
  } else {
    // The cell comes into view with the record, from its top or its bottom.
    rtl::TemporaryChange<bool> lockShow(FMouse->LockAutoShowCurCell, Down);
    if (MoveBy(Down ? 1 : -1) != 0)
      SelectDataColumn((Down ? columns->GetTopColumn(column) : columns->GetBottomColumn(column))->Index(), 0, false);
  }
  columns->SetUpDownBaseColumn(base);
}

}  // namespace vd
