/*
 * Keeps the bookmarks of the selected rows in step with the grid: a row gained or lost is reported
 * to the grid's handler, and the rows on screen can be turned into a grid rectangle. Bookmarks
 * live in the base list, while references to an in-memory table's records are kept apart in
 * FRowsRef and are filled only by AssignAsBaseRef. Finding selected rows means placing the dataset
 * on one row after another and asking whether its bookmark is listed, so each such walk puts the
 * reading position back. Once Destroy has let go of the grid, the list works without it.
 */
#include "grids/dbgrid/data/selected_rows.h"

#include <algorithm>

#include "grids/axis/grouping/group_data_tree.h"
#include "grids/axis/mem_table_intf.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "platform/db/data_source.h"
#include "platform/rtl/scope.h"

namespace vd {

void TBookmarkListVd::Destroy() {
  FGrid = nullptr;
  TBMListVd::Destroy();
}

// Null when the grid has been let go, when it has no data source or when the source has no
// dataset, so callers have to test the result.
db::TDataSet* TBookmarkListVd::GetDataSet() const {
  if (FGrid == nullptr || FGrid->DataSource() == nullptr) return nullptr;
  return FGrid->DataSource()->DataSet();
}

void TBookmarkListVd::InsertItem(rtl::Integer Index, const db::TBookmark& Bookmark) {
  // The insertion may move the entry Bookmark refers to.
  const db::TBookmark added = Bookmark;
  TBMListVd::InsertItem(Index, added);
  // Reported after the insertion, so a handler that looks at the selected rows already finds the
  // new one.
  if (FGrid != nullptr) FGrid->DoSelectedRowsItemChanged(added, rtl::lnAdded);
}

void TBookmarkListVd::DeleteItem(rtl::Integer Index) {
  // A bad index is the base list's to refuse, before anything is read at it.
  if (Index < 0 || Index >= Count()) {
    TBMListVd::DeleteItem(Index);
    return;
  }
  // A copy, because the entry is gone by the time the grid is told which row was lost.
  const db::TBookmark removed = GetItem(Index);
  TBMListVd::DeleteItem(Index);
  if (FGrid != nullptr) FGrid->DoSelectedRowsItemChanged(removed, rtl::lnDeleted);
}

void TBookmarkListVd::Clear() {
  // Dropped even when there are no bookmarks, since a list filled by AssignAsBaseRef holds
  // references alone.
  FRowsRef->Clear();
  if (Count() > 0) TBMListVd::Clear();
}

void TBookmarkListVd::SetCurrentRowSelected(bool Value) {
  db::TDataSet* dataSet = GetDataSet();
  // Only selecting is refused here; deselecting still reaches the base list. In an empty buffer
  // both numbers are 0, and 0 >= 0 refuses.
  if (Value && (dataSet == nullptr || dataSet->ActiveRecord() >= dataSet->BufferedRecordCount())) return;
  TBMListVd::SetCurrentRowSelected(Value);
  if (FGrid != nullptr) FGrid->InvalidateRow(FGrid->Row());
}

void TBookmarkListVd::Invalidate() {
  if (FGrid != nullptr) FGrid->Invalidate();
}

// Rows must be another list, because this one is emptied before anything is copied.
void TBookmarkListVd::Assign(TBookmarkListVd* Rows) {
  Clear();
  for (rtl::Integer i = 0; i < Rows->Count(); ++i) AddItem(Rows->GetItem(i));
}

// References outlive the moves and re-sorts that make bookmarks of an in-memory table stale;
// a grid without such a table has none to give.
void TBookmarkListVd::AssignAsBaseRef(TBookmarkListVd* Rows) {
  Clear();
  TCustomDBGridVd* grid = Rows != nullptr ? Rows->Grid() : nullptr;
  IMemTableVd* table = grid != nullptr ? grid->IntMemTable() : nullptr;
  if (table == nullptr) return;
  // The walk covers the table's records rather than the bookmarks, so its cost grows with the size
  // of the table, however few rows are selected.
  const rtl::Integer count = table->GetRecordsCount();
  for (rtl::Integer i = 0; i < count; ++i) {
    grid->InstantReadEnter(i);
    // Each entry needs its own leave, and the continue below passes through here as well.
    rtl::ScopeExit leave([grid] { grid->InstantReadLeave(); });
    if (!Rows->CurrentRowSelected()) continue;
    if (rtl::TObject* ref = table->GetCurrentRecordRef()) FRowsRef->Add(ref);
  }
}

// The rectangle spans from the first hit to the last, so unselected rows between them fall inside
// it.
TGridRect TBookmarkListVd::SelectionToGridRect() {
  rtl::Integer first = -1;
  rtl::Integer last = -1;
  auto note = [&](rtl::Integer DataRow) {
    // Relies on the caller having placed the dataset on the record that DataRow shows.
    if (!Contains(GetDataSet()->Bookmark())) return;
    if (first < 0) first = DataRow;
    last = std::max(last, DataRow);
  };
  TAxisGridDataLinkVd* link = FGrid != nullptr ? FGrid->DataLink() : nullptr;
  if (link != nullptr && link->Active() && Count() > 0) {
    if (FGrid->ViewScrolling()) {
      // Data rows count from 0 below the title rows. With a top row of 11, an offset of 1, 20
      // visible rows, 26 grid rows and 24 records, the walk starts at 10 and ends at the smallest
      // of 30, 24 and 23, which is 23, itself included.
      const rtl::Integer top = FGrid->TopRow() - FGrid->TopDataOffset();
      // The grid's rows below the data (footers, an empty row) are no records of the table,
      // and reading past its last record is no read at all.
      const rtl::Integer stop = std::min({top + FGrid->VisibleRowCount(), FGrid->RowCount() - 1 - FGrid->TopDataOffset(),
                                          FGrid->InstantReadRecordCount() - 1});
      for (rtl::Integer row = top; row <= stop; ++row) {
        FGrid->InstantReadEnter(row);
        rtl::ScopeExit leave([this] { FGrid->InstantReadLeave(); });
        // Group and footer rows read no record of their own.
        const TGroupDataTreeNodeVd* node = FGrid->InstantReadCurDataNode();
        if (GroupedInstantReading(FGrid->DataGrouping()) && (node == nullptr || node->NodeType() != dntDataSetRecordVd))
          continue;
        note(row);
      }
    } else {
      const rtl::Integer saved = link->ActiveRecord();
      // Switching the active record is only a means of reading bookmarks; the user's current row
      // must be the active one again afterwards.
      rtl::ScopeExit restore([link, saved] { link->SetActiveRecord(saved); });
      for (rtl::Integer i = 0; i < link->RecordCount(); ++i) {
        link->SetActiveRecord(i);
        note(i);
      }
    }
  }
  if (first < 0) return TGridRect{-1, -1, -1, -1};
  // Back to grid rows: data rows 3 to 7 under one title row become grid rows 4 to 8, and the end
  // is held to the grid's last row.
  last = std::min(last + FGrid->TopDataOffset(), FGrid->RowCount() - 1);
  return TGridRect{0, first + FGrid->TopDataOffset(), FGrid->ColCount() - 1, last};
}

// --- The grid's side.

void TCustomDBGridVd::DoSelectedRowsItemChanged(const db::TBookmark& Item, rtl::TListNotification Action) {
  // A grid being destroyed stays silent, so a handler is not called with a half-dismantled sender.
  if (ComponentState().Contains(rtl::csDestroying) || !FColumnsState->OnSelectedRowsItemChanged) return;
  CallHandler(FColumnsState->OnSelectedRowsItemChanged, this, Item, Action);
}

TBookmarkListVd* TCustomDBGridVd::SelectedRows() const {
  return FColumnsState->Bookmarks.get();
}

TDBGridVdSelection* TCustomDBGridVd::SelectionVd() const {
  return FColumnsState->Selection.get();
}

const TDBGridSelectedRowsItemChangedVd& TCustomDBGridVd::OnSelectedRowsItemChanged() const {
  return FColumnsState->OnSelectedRowsItemChanged;
}

void TCustomDBGridVd::SetOnSelectedRowsItemChanged(TDBGridSelectedRowsItemChangedVd Value) {
  FColumnsState->OnSelectedRowsItemChanged = std::move(Value);
}

}  // namespace vd
