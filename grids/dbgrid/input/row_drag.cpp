// Records dragged by their indicator. The move line marks the drop place: under the drop
// row when the records go after their own place, over it otherwise. Whoever holds the data
// moves them: the grid's handler, the in-memory table, or the features object registered
// for the dataset's class; with none of them every drop place is refused. In a table's tree
// view the mouse's x chooses the level the records land at, in steps of one tree level.

#include <algorithm>

#include "components/tools/data/bookmark_list.h"
#include "components/tools/windows/grid_drag_form.h"
#include "grids/axis/mem_table_intf.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/data/selected_rows.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "platform/db/data_source.h"
#include "platform/db/dataset.h"
#include "platform/db/dataset_watch.h"
#include "platform/rtl/scope.h"
#include "platform/ui/control_types.h"

namespace vd {

namespace {

// The width of one tree level, in the indent, the move line and the expand button.
constexpr rtl::Integer kTreeLevelWidth = 18;

}  // namespace

// What the row drag and the tree element ask of the grid beyond its operations.
class TCustomDBGridVd::TRowDragStepsVd {
 public:
  explicit TRowDragStepsVd(TCustomDBGridVd& Grid) : G(Grid) {}

  // The grid column of the first visible data column; -1 when none shows.
  [[nodiscard]] rtl::Integer FirstVisibleDataGridCol() const;
  // The right end of the move line: the end of the scrolling area.
  [[nodiscard]] rtl::Integer RowMoveMarkerRight() const;
  // Makes the table's view record the dataset's current one.
  void GotoViewRecNo(rtl::Integer ViewRecNo);

 private:
  TCustomDBGridVd& G;
};

rtl::Integer TCustomDBGridVd::TRowDragStepsVd::FirstVisibleDataGridCol() const {
  const TDBGridColumnsVd* columns = G.Columns();
  for (rtl::Integer i = 0; columns != nullptr && i < columns->Count(); ++i)
    if (columns->Columns(i)->Visible()) return G.DataColToGridCol(i);
  return -1;
}

rtl::Integer TCustomDBGridVd::TRowDragStepsVd::RowMoveMarkerRight() const {
  return G.HorzAxis()->RolInClientBoundary();
}

void TCustomDBGridVd::TRowDragStepsVd::GotoViewRecNo(rtl::Integer ViewRecNo) {
  IMemTableVd* table = G.IntMemTable();
  db::TDataSet* data = G.DataLink()->DataSet();
  db::TBookmark target;
  {
    table->BeginRecordReading(ViewRecNo);
    rtl::ScopeExit endReading([table] { table->EndRecordReading(); });
    target = data->Bookmark();
  }
  if (!target.empty()) data->GotoBookmark(target);
}

// --- Starting.

bool TCustomDBGridVd::StartRowMoving(int X, int Y, bool CheckOnly) {
  if (!DataLink()->Active() || !OptionsVd().Contains(dghRecordMoving)) return false;
  db::TDataSet* data = DataLink()->DataSet();
  if (data == nullptr || data->IsEmpty()) return false;
  const TGridCoord cell = MouseCoord(X, Y);
  if (cell.X < 0 || cell.X >= IndicatorOffset() || cell.Y < TopDataOffset() || cell.Y >= RowCount()) return false;
  const rtl::Integer dataRow = cell.Y - TopDataOffset();
  if (dataRow >= InstantReadRecordCount()) return false;

  IMemTableVd* table = IntMemTable();
  db::TBookmark bookmark;
  rtl::Integer level = -1;
  {
    auto reading = InstantRead(dataRow);
    bookmark = data->Bookmark();
    if (table != nullptr && table->IsTreeViewActive()) level = table->GetTreeNodeLevel();
  }
  if (IsSelectionAllowed(gstRecordBookmarks)) {
    // Under multi-select the indicator drags only what is selected; a press with a key held
    // or on an unselected row selects rows instead.
    const ui::TShiftState shift = CheckOnly ? ui::KeyboardStateToShiftState() : FMouse->StartShiftState;
    if (shift.Contains(ui::ssShift) || shift.Contains(ui::ssAlt) || shift.Contains(ui::ssCtrl)) return false;
    if (!SelectedRows()->Contains(bookmark)) return false;
  }
  if (CheckOnly) return true;

  FRowDrag->Sour = cell.Y;
  FRowDrag->Dest = cell.Y;
  FRowDrag->SourLevel = level;
  FRowDrag->DestLevel = level;
  FRowDrag->BookmarkSour = bookmark;
  rtl::Integer sour = FRowDrag->Sour;
  rtl::Integer dest = FRowDrag->Dest;
  if (!CanStartRowMoving(sour, dest, gfx::TPoint{X, Y})) return false;
  FRowDrag->Sour = sour;
  FRowDrag->Dest = dest;
  PressState().State = dgsRowMoving;
  Repaint();
  FRowDrag->LeftBounds = DropTreeLevelPos(FRowDrag->Dest, gfx::TPoint{X, Y}, FRowDrag->DestLevel);
  ShowRowMoveMarker(FRowDrag->LeftBounds, TRowDragStepsVd(*this).RowMoveMarkerRight());
  ResetTimer(60);
  SetTracking(true);
  return true;
}

bool TCustomDBGridVd::CanStartRowMoving(rtl::Integer&, rtl::Integer&, const gfx::TPoint&) { return true; }

// B bounds the level a drop before the row may take; P is the level a drop after it takes.
rtl::Integer TCustomDBGridVd::DropTreeLevelPos(rtl::Integer ARow, const gfx::TPoint& MousePt, rtl::Integer& Level) {
  Level = -1;
  IMemTableVd* table = IntMemTable();
  if (table == nullptr || !table->IsTreeViewActive() || !DataLink()->Active()) return 0;
  const rtl::Integer count = InstantReadRecordCount();
  if (count <= 0) return 0;
  const rtl::Integer firstCol = TRowDragStepsVd(*this).FirstVisibleDataGridCol();
  const rtl::Integer left = firstCol >= 0 ? MouseCellRect({firstCol, 0}).Left : 0;
  const rtl::Integer dataRow = std::clamp(ARow - TopDataOffset(), rtl::Integer{0}, count - 1);
  rtl::Integer own = 0;
  rtl::Integer bound = 0;
  rtl::Integer second = 0;
  {
    auto reading = InstantRead(dataRow);
    table->GetDropTreeLevels(own, bound, second);
  }
  if (second <= 0) second = 1;

  Level = own;
  rtl::Integer result = left + kTreeLevelWidth * own;
  rtl::Integer threshold = result;
  if (ARow >= FRowDrag->Sour) {
    threshold = left + kTreeLevelWidth * second;
    if (ARow > FRowDrag->Sour) {
      Level = second;
      result = threshold;
      bound = own;
    }
  }
  if (MousePt.X > threshold) {
    Level = std::min((MousePt.X - left) / kTreeLevelWidth, bound + 1);
    result = left + kTreeLevelWidth * Level;
  }
  return result;
}

// --- The move line.

void TCustomDBGridVd::ShowRowMoveMarker(rtl::Integer Left, rtl::Integer Right) {
  if (PressState().State != dgsRowMoving) return;
  const gfx::TRect rect = MouseCellRect({0, FRowDrag->Dest});
  const bool after = FRowDrag->Sour < FRowDrag->Dest ||
                     (FRowDrag->Sour == FRowDrag->Dest && FRowDrag->DestLevel < FRowDrag->SourLevel);
  const gfx::TPoint at = ClientToScreen(gfx::TPoint{Left, after ? rect.Bottom : rect.Top});
  TGridMoveLineVd* line = GetGridMoveLine();
  if (line->Visible())
    line->MoveToFor(at);
  else
    line->StartShow(at, false, Right - Left, this);
}

void TCustomDBGridVd::HideRowMoveMarker() { GetGridMoveLine()->Hide(); }

// --- Following the mouse.

void TCustomDBGridVd::RowMoving(rtl::Integer Pos, rtl::Integer ARow, const gfx::TPoint& MousePt, bool,
                                TGridAxisDataVd* Axis) {
  if (PressState().State != dgsRowMoving || !DataLink()->Active()) return;
  const TRowDragStepsVd steps(*this);
  rtl::Integer level = -1;
  rtl::Integer left = DropTreeLevelPos(ARow, MousePt, level);
  rtl::Integer row = ARow;
  const rtl::Integer fixedBoundary = Axis->FixedBoundary();
  const rtl::Integer clientBoundary = Axis->RolInClientBoundary();
  const rtl::Integer firstRow = FixedRowCount();
  const rtl::Integer dataTop = TopDataOffset();

  if (IntMemTable() != nullptr) {
    const rtl::Integer lastRow = RowCount() - 1;
    const rtl::Integer lastFull = LastFullVisibleRow();
    const rtl::Integer b = MouseCellRect({0, lastFull}).Top;
    const bool above = Pos < fixedBoundary;
    const bool below = !above && Pos >= b;
    // At the edges the view scrolls on each move and tick even while the mouse rests on the
    // row the last step made the drop place.
    if (left == FRowDrag->LeftBounds &&
        ((row == FRowDrag->Dest && !above && !below) || (FRowDrag->Dest == firstRow && above) ||
         (FRowDrag->Dest == lastRow && Pos > clientBoundary)))
      return;
    if (above) {
      if (FRowDrag->Dest != firstRow) {
        const rtl::Int64 oldPos = VertRolStartVisPos();
        if (TopRow() > firstRow) SafeSetTopRow(TopRow() - 1);
        if (VertRolStartVisPos() != oldPos) Repaint();
      }
      row = TopRow();
    } else if (below) {
      const rtl::Int64 oldPos = VertRolStartVisPos();
      if (lastFull < lastRow) SafeSetTopRow(TopRow() + 1);
      if (VertRolStartVisPos() != oldPos) Repaint();
      row = LastFullVisibleRow();
    } else if (row == -1) {
      row = FRowDrag->Dest;
    }
    // The level and the line's left end belong to the row the drop now goes to.
    if (row != ARow) left = DropTreeLevelPos(row, MousePt, level);
    // An edge that scrolls no further leaves the drop where it was.
    if (row == FRowDrag->Dest && left == FRowDrag->LeftBounds) return;
    if (!MoveDataRows(row - dataTop, level, true)) return;
  } else {
    const rtl::Integer dataLast = dataTop + DataLink()->RecordCount() - 1;
    // Off the cells beside the data rows the drop stays where it is.
    if (row < 0 && Pos >= fixedBoundary && Pos <= clientBoundary) row = FRowDrag->Dest;
    if (row == FRowDrag->Dest) return;
    db::TDataSet* data = DataLink()->DataSet();
    if (row > dataLast || Pos > clientBoundary) {
      ShowRowMoveMarker(FRowDrag->LeftBounds, steps.RowMoveMarkerRight());
      // To the last buffered record, then one past it: the rows scroll by one.
      data->MoveBy(DataLink()->RecordCount() - 1 - DataLink()->ActiveRecord());
      data->MoveBy(1);
      ShowRowMoveMarker(FRowDrag->LeftBounds, steps.RowMoveMarkerRight());
      row = dataTop + DataLink()->RecordCount() - 1;
      Repaint();
    } else if (row < dataTop) {
      ShowRowMoveMarker(FRowDrag->LeftBounds, steps.RowMoveMarkerRight());
      data->MoveBy(-DataLink()->ActiveRecord());
      data->MoveBy(-1);
      ShowRowMoveMarker(FRowDrag->LeftBounds, steps.RowMoveMarkerRight());
      row = dataTop;
      Repaint();
    }
    if (!MoveDataRows(row - dataTop, level, true)) return;
  }
  FRowDrag->Dest = row;
  FRowDrag->DestLevel = level;
  ShowRowMoveMarker(left, steps.RowMoveMarkerRight());
  FRowDrag->LeftBounds = left;
}

// --- Ending.

void TCustomDBGridVd::EndRowMoving(int X, int Y, bool Drop) {
  StopTimer();
  HideRowMoveMarker();
  PressState().State = dgsNormal;
  // A dataset closed during the drag leaves nothing to drop.
  if (!Drop || !DataLink()->Active()) return;
  rtl::Integer sour = FRowDrag->Sour;
  rtl::Integer dest = FRowDrag->Dest;
  if (!EndRowDrag(sour, dest, gfx::TPoint{X, Y})) return;
  if (dest == sour && FRowDrag->DestLevel == FRowDrag->SourLevel) return;
  MoveDataRows(dest - TopDataOffset(), FRowDrag->DestLevel, false);
}

// --- Moving the records.

bool TCustomDBGridVd::MoveDataRows(rtl::Integer DataRow, rtl::Integer TreeLevel, bool CheckOnly) {
  TBookmarkListVd* selected = SelectedRows();
  if (selected != nullptr && selected->Count() > 0)
    return MoveBookmarkedRows(selected, DataRow, TreeLevel, CheckOnly);
  rtl::Owned<TBMListVd> dragged(rtl::Create<TBMListVd>());
  dragged->AddItem(FRowDrag->BookmarkSour);
  return MoveBookmarkedRows(dragged.get(), DataRow, TreeLevel, CheckOnly);
}

bool TCustomDBGridVd::MoveBookmarkedRows(TBMListVd* BookmarkList, rtl::Integer DataRow, rtl::Integer TreeLevel,
                                         bool CheckOnly) {
  const rtl::Integer toRecNo = DataRowToRecNo(DataRow);
  if (FRowDrag->OnMoveRecords) {
    const bool moved = FRowDrag->OnMoveRecords(this, BookmarkList, toRecNo, TreeLevel, CheckOnly);
    DataSteps().Check();
    return moved;
  }
  return DefaultMoveDataRows(BookmarkList, toRecNo, TreeLevel, CheckOnly);
}

// The record the buffer's middle row shows anchors the view: after the move the dataset goes
// back to it and on by the current record's offset, so the rows stay where they were.
bool TCustomDBGridVd::DefaultMoveDataRows(TBMListVd* BookmarkList, rtl::Integer ToRecNo, rtl::Integer TreeLevel,
                                          bool CheckOnly) {
  if (IMemTableVd* table = IntMemTable()) return table->MoveRecords(BookmarkList, ToRecNo, TreeLevel, CheckOnly);
  if (DataSource() == nullptr || DataSource()->DataSet() == nullptr) return false;
  db::TDataSet* data = DataSource()->DataSet();
  const bool anchored = DataLink()->Active();
  rtl::Integer distance = 0;
  rtl::Integer anchorRecNo = 0;
  if (anchored) {
    distance = TDataViewStepsVd(*this).BufferMiddleOffset();
    const rtl::Integer active = DataLink()->ActiveRecord();
    DataLink()->SetActiveRecord(active - distance);
    rtl::ScopeExit back([this, active] { DataLink()->SetActiveRecord(active); });
    anchorRecNo = data->RecNo();
  }
  TDBGridVdCenter* centre = CenterOrDefault();
  const bool moved = centre != nullptr && centre->MoveRecords(this, BookmarkList, ToRecNo, TreeLevel, CheckOnly);
  if (!CheckOnly && anchored) {
    data->SetRecNo(anchorRecNo);
    data->MoveBy(distance);
  }
  return moved;
}

// --- The tree element.

bool TCustomDBGridVd::CellTreeElementMouseDown(int X, int Y, bool CheckOnly) {
  IMemTableVd* table = IntMemTable();
  if (table == nullptr || !table->IsTreeViewActive() || !DataLink()->Active()) return false;
  if (DataGrouping() != nullptr && DataGrouping()->IsGroupingWorks()) return false;
  const TGridCoord cell = MouseCoord(X, Y);
  if (cell.X < 0 || cell.X != TRowDragStepsVd(*this).FirstVisibleDataGridCol() || cell.Y < TopDataOffset() ||
      cell.Y >= RowCount())
    return false;
  const rtl::Integer dataRow = cell.Y - TopDataOffset();
  if (dataRow >= InstantReadRecordCount()) return false;
  const gfx::TRect rect = CellRect(cell.X, cell.Y);
  rtl::Integer width = 0;
  {
    auto reading = InstantRead(dataRow);
    width = GetCellTreeElmentsAreaWidth();
  }
  const rtl::Integer inX = UseRightToLeftAlignment() ? rect.Right - 1 - X : X - rect.Left;
  if (inX < 0 || inX >= width) return false;
  if (CheckOnly) return true;

  db::TDataSet* data = DataLink()->DataSet();
  DataLink()->UpdateRecord();
  data->CheckBrowseMode();
  const rtl::Integer oldTop = TopRow();
  {
    const db::TControlsDisabled disabled(data);
    if (inX >= width - kTreeLevelWidth) {
      const db::TBookmark position = table->GetCurrentPositionBookmark();
      rtl::Integer target = -1;
      {
        auto reading = InstantRead(dataRow);
        target = table->ToggleTreeNodeExpansion();
      }
      if (PaintLocked() && FMouse->LockAutoShowCurCell)
        table->GotoPositionBookmark(position);
      else if (target >= 0 && target != table->GetCurrentViewRecNo())
        TRowDragStepsVd(*this).GotoViewRecNo(target);
    }
  }
  SafeSetTopRow(oldTop);
  Invalidate();
  UpdateScrollBars();
  return true;
}

bool TCustomDBGridVd::CanCellDblClick(const TGridCoord&, ui::TMouseButton, ui::TShiftState,
                                      const gfx::TPoint& MousePos, const gfx::TPoint&) {
  return !CellTreeElementMouseDown(MousePos.X, MousePos.Y, true);
}

// --- Centring.

void TCustomDBGridVd::CenterCurRowInView() {
  if (!ViewScrolling()) return;
  SafeSetTopRow(std::max(Row() - VisibleRowCount() / 2, FixedRowCount()));
}

const TCustomDBGridVd::TMoveRecordsEvent& TCustomDBGridVd::OnMoveRecords() const {
  return FRowDrag->OnMoveRecords;
}

void TCustomDBGridVd::SetOnMoveRecords(TMoveRecordsEvent Value) {
  FRowDrag->OnMoveRecords = std::move(Value);
}

const TDBGridRowDragVd& TCustomDBGridVd::RowDrag() const { return *FRowDrag; }

}  // namespace vd
