#include <utility>

#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_centre.h"
#include "platform/db/dataset.h"

namespace vd {

void TCustomDBGridVd::SetTryUseMemTableInt(bool Value) {
  if (FBinding.TryUseMemTableInt == Value) return;
  FBinding.TryUseMemTableInt = Value;
  UpdateIntMemTable();
}

// The grid keeps nothing of a dataset that was closed or replaced but through its link.
void TCustomDBGridVd::LinkActive(bool Value) {
  // The search filter leaves a dataset the grid no longer shows, also when the grid goes.
  CheckRestoreDataSetFilter();
  // A grid being destroyed has let go of its selected rows and its sum list already.
  if (ComponentState().Contains(rtl::csDestroying)) return;
  if (!Value && RowDetailPanel() != nullptr) RowDetailPanel()->SetVisible(false);
  UpdateIntMemTable();
  if (SelectionVd() != nullptr) SelectionVd()->SetLinkActive(Value);
  if (SumList() != nullptr) SumListFollowDataSource();
  // A table scrolled through its own view gives the groups and the rows afresh.
  if (ViewScrolling()) {
    if (DataGrouping() != nullptr && DataGrouping()->IsGroupingWorks())
      DataGrouping()->GroupDataTree()->RebuildDataTreeEx(IntMemTable());
    if (!ComponentState().Contains(rtl::csLoading)) RecalcRowLayout();
  }
  TCustomDBAxisGridVd::LinkActive(Value);
  UpdateScrollBars();
  UpdateIntMemTable();
  BroadcastDesignChange();
}

void TCustomDBGridVd::UpdateIntMemTable() {
  IMemTableVd* oldTable = GetIntMemTable();
  IMemTableVd* newTable = nullptr;
  if (TryUseMemTableInt() && DataLink() != nullptr && DataLink()->Active()) {
    db::TDataSet* data = DataLink()->DataSet();
    // A dataset on its way out answers for a class that is no longer whole.
    if (data != nullptr && !data->ComponentState().Contains(rtl::csDestroying)) {
      void* answer = nullptr;
      if (data->QueryInterface(db::IID_IMemTableVd, &answer) == rtl::S_OK) newTable = static_cast<IMemTableVd*>(answer);
    }
  }
  if (newTable == oldTable) return;
  if (newTable != nullptr) newTable->_AddRef();
  SetIntMemTable(newTable);
  // Hearing the table's events, handing back the search filter it holds for the grid and
  // rebuilding rows and groups from a new table come with the grid's view scrolling and
  // grouping; until then the grid only reads through the table it holds.
  if (oldTable != nullptr) oldTable->_Release();
}

// The rows stay the link's buffered records until the grid scrolls the table's own view,
// so a held table is read through the link as well.
// Scrolling through the in-memory table's view, a data row is a view record of the table,
// which the link's few buffered records cannot reach; otherwise it is one of those records.
// Grouped rows read their nodes once the grid groups them.
void TCustomDBGridVd::InstantReadEnter(rtl::Integer DataRow) {
  if (IsExtendedScrolling()) {
    IMemTableVd* table = IntMemTable();
    FBinding.OldActiveRecord = table->GetCurrentViewRecNo();
    table->BeginRecordReading(DataRow);
    return;
  }
  FBinding.OldActiveRecord = DataLink()->ActiveRecord();
  DataLink()->SetActiveRecord(DataRow);
}

void TCustomDBGridVd::InstantReadLeave() {
  if (IsExtendedScrolling()) {
    FBinding.OldActiveRecord = -1;
    IntMemTable()->EndRecordReading();
    return;
  }
  DataLink()->SetActiveRecord(std::exchange(FBinding.OldActiveRecord, -1));
}

rtl::Integer TCustomDBGridVd::InstantReadRecordCount() const { return DataLink()->RecordCount(); }

bool TCustomDBGridVd::IsCurrentDataRow(rtl::Integer Index) const {
  const rtl::Integer active = DataLink()->ActiveRecord();
  return Index == active && active < DataLink()->RecordCount();
}

bool TCustomDBGridVd::IsExtendedScrolling() {
  TDBGridVdCenter* centre = CenterOrDefault();
  return HasIntMemTable() && centre != nullptr && centre->UseExtendedScrollingForMemTable();
}

void TCustomDBGridVd::DefaultApplySorting() {
  if (TDBGridVdCenter* centre = CenterOrDefault(); centre != nullptr) centre->ApplySorting(this);
}

TColumnVd* TCustomDBGridVd::FindFieldColumn(const rtl::String& FieldName) const {
  return static_cast<TColumnVd*>(TCustomDBAxisGridVd::FindFieldColumn(FieldName));
}

TColumnVd* TCustomDBGridVd::GetFieldColumns(const rtl::String& FieldName) const {
  return static_cast<TColumnVd*>(GetFieldAxisBars(FieldName));
}

bool TCustomDBGridVd::IsFindDialogShowAsModal() { return true; }

void TCustomDBGridVd::DoExit() {
  if (DataLink() != nullptr && DataLink()->Active()) {
    db::TDataSet* data = DataLink()->DataSet();
    // An edit that cannot be written stays in the grid with the focus, so that the user
    // can mend it; the error goes on to be shown.
    rtl::ScopeExit keepFocus([this] { SetFocus(); });
    if (Options().Contains(dgCancelOnExit) && data->State() == db::dsInsert && !data->Modified() &&
        !DataLink()->IsModified())
      data->Cancel();
    else
      DataLink()->UpdateRecord();
    keepFocus.Release();
  }
  TCustomDBAxisGridVd::DoExit();
}

}  // namespace vd
