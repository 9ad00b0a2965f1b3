#include <cstdint>
#include <utility>
#include <vector>

#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/data/selection.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/axis/grouping/group_data_tree.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "grids/dbgrid/parts/row_detail.h"
#include "platform/db/dataset.h"

namespace vd {

void TCustomDBGridVd::SetTryUseMemTableInt(bool Value) {
  if (FBinding->TryUseMemTableInt == Value) return;
  FBinding->TryUseMemTableInt = Value;
  UpdateIntMemTable();
  // Rows laid out through the table's view, or through the link's buffer, change with it.
  if (HandleAllocated() && !ComponentState().Contains(rtl::csLoading)) LayoutChanged();
}

// The grid keeps nothing of a dataset that was closed or replaced but through its link.
void TCustomDBGridVd::LinkActive(bool Value) {
  // The search filter leaves a dataset the grid no longer shows, also when the grid goes.
  CheckRestoreDataSetFilter();
  // A grid being destroyed has let go of its selected rows and its sum list already.
  if (ComponentState().Contains(rtl::csDestroying)) return;
  if (!Value && RowDetailPanel() != nullptr) RowDetailPanel()->SetVisible(false);
  // A table taken up here builds the group tree with its change notice: once is enough.
  const std::uint64_t builds = DataGrouping() != nullptr ? DataGrouping()->GroupDataTree()->BuildCount() : 0;
  UpdateIntMemTable();
  if (SelectionVd() != nullptr) SelectionVd()->SetLinkActive(Value);
  if (SumList() != nullptr) FFooters->SumListFollowDataSource(*this);
  // A table scrolled through its own view gives the groups and the rows afresh.
  if (ViewScrolling()) {
    if (DataGrouping() != nullptr && DataGrouping()->IsGroupingWorks() && !DataGrouping()->TreeJustBuilt() &&
        DataGrouping()->GroupDataTree()->BuildCount() == builds)
      DataGrouping()->GroupDataTree()->RebuildDataTreeEx(IntMemTable());
    if (!ComponentState().Contains(rtl::csLoading)) RecalcRowLayout();
  }
  TCustomDBAxisGridVd::LinkActive(Value);
  UpdateScrollBars();
  UpdateIntMemTable();
  BroadcastDesignChange();
}

// The grid does not count its hold on the table: the dataset's removal reaches the grid
// through its link before the table can go, and drops the hold and the registration.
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
  SetIntMemTable(newTable);
  if (newTable != nullptr) newTable->RegisterEventReceiver(this);
  if (oldTable != nullptr) {
    oldTable->UnregisterEventReceiver(this);
    // The search filter object belongs to the table that made it.
    if (rtl::TObject* filter = std::exchange(FBinding->FilterObj, nullptr); filter != nullptr)
      oldTable->ReleaseFilterObject(filter);
  }
  if (newTable != nullptr) {
    HandleMemTableEvent(0, 4, 0);
  } else if (DataGrouping() != nullptr && DataGrouping()->Active()) {
    // Record nodes name view records of a table the grid no longer reads.
    // The flat list names no node that went.
    TGridGroupDataTreeVd* tree = DataGrouping()->GroupDataTree();
    tree->DeleteRecordNodes();
    tree->DeleteEmptyNodes();
    tree->RebuildFlatVisibleList();
  }
}

// Scrolling through the in-memory table's view, a data row is a view record of the table
// (or, grouped, a row of the group tree's flat list), which the link's few buffered records
// cannot reach; otherwise it is one of those records.
void TCustomDBGridVd::InstantReadEnter(rtl::Integer DataRow) {
  using TRead = TBindingStateVd::TInstantReadVd;
  std::vector<TRead>& reads = FBinding->InstantReads;
  if (!ViewScrolling()) {
    FBinding->OldActiveRecord = DataLink()->ActiveRecord();
    DataLink()->SetActiveRecord(DataRow);
    reads.push_back({TRead::Link, nullptr});
    return;
  }
  IMemTableVd* table = IntMemTable();
  if (!GroupedInstantReading(DataGrouping())) {
    FBinding->OldActiveRecord = table->GetCurrentViewRecNo();
    table->BeginRecordReading(DataRow);
    reads.push_back({TRead::View, table});
    return;
  }
  TGridGroupDataTreeVd* tree = DataGrouping()->GroupDataTree();
  TGroupDataTreeNodeVd* node =
      DataRow >= 0 && DataRow < tree->FlatVisibleCount() ? tree->FlatVisibleItem(DataRow) : nullptr;
  std::vector<TGroupDataTreeNodeVd*>& nodes = FBinding->InstantReadDataNodes;
  if (nodes.empty() || nodes.back() != nullptr)
    nodes.push_back(node);
  else
    nodes.back() = node;
  FBinding->OldActiveRecord = table->GetCurrentViewRecNo();
  const bool reading = node != nullptr && node->NodeType() != dntDataGroupFooterVd;
  if (reading) table->BeginRecordReading(node->DataSetRecordViewNo());
  reads.push_back({TRead::Grouped, reading ? table : nullptr});
}

// A reading is left as it was entered. A handler may have closed or freed the table, or
// switched the grouping, while it ran: the slot of a grouped reading is given up all the
// same, so that no later reading finds a node the close took away, and the record is given
// back only to the table it was read from, while the grid still has it.
void TCustomDBGridVd::InstantReadLeave() {
  using TRead = TBindingStateVd::TInstantReadVd;
  rtl::ScopeExit forget([this] { FBinding->OldActiveRecord = -1; });
  std::vector<TRead>& reads = FBinding->InstantReads;
  if (reads.empty()) return;
  const TRead read = reads.back();
  reads.pop_back();
  if (read.Kind == TRead::Link) {
    DataLink()->SetActiveRecord(FBinding->OldActiveRecord);
    return;
  }
  if (read.Kind == TRead::Grouped) {
    std::vector<TGroupDataTreeNodeVd*>& nodes = FBinding->InstantReadDataNodes;
    // The bottom slot stays, empty, so that the next enter reuses it.
    if (nodes.size() >= 2)
      nodes.pop_back();
    else if (!nodes.empty())
      nodes.back() = nullptr;
  }
  if (read.Reading != nullptr && read.Reading == GetIntMemTable()) read.Reading->EndRecordReading();
}

// A table held outside view scrolling is read through the link's buffer like any dataset, so
// its record count would reach past the grid's rows.
rtl::Integer TCustomDBGridVd::InstantReadRecordCount() const {
  IMemTableVd* table = GetIntMemTable();
  if (ViewScrolling() && DataLink()->DataSet() != nullptr && DataLink()->DataSet()->Active()) {
    if (DataGrouping() != nullptr && DataGrouping()->IsGroupingWorks())
      return DataGrouping()->GroupDataTree()->FlatVisibleCount();
    return table->GetViewRecordCount();
  }
  return DataLink()->RecordCount();
}

TGroupDataTreeNodeVd* TCustomDBGridVd::InstantReadCurDataNode() const {
  return FBinding->InstantReadDataNodes.empty() ? nullptr : FBinding->InstantReadDataNodes.back();
}

bool TCustomDBGridVd::IsCurrentDataRow(rtl::Integer Index) const {
  if (ViewScrolling()) {
    IMemTableVd* table = GetIntMemTable();
    if (GroupedInstantReading(DataGrouping())) {
      TGridGroupDataTreeVd* tree = DataGrouping()->GroupDataTree();
      if (Index < 0 || Index >= tree->FlatVisibleCount()) return false;
      TGroupDataTreeNodeVd* node = tree->FlatVisibleItem(Index);
      return node->NodeType() == dntDataSetRecordVd && table->GetCurrentViewRecNo() == node->DataSetRecordViewNo() &&
             Index == Row() - TopDataOffset();
    }
    if (Index != table->GetCurrentViewRecNo()) return false;
  } else if (Index != DataLink()->ActiveRecord()) {
    return false;
  }
  return DataLink()->ActiveRecord() < DataLink()->RecordCount();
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

bool TCustomDBGridVd::TryUseMemTableInt() const {
  return FBinding->TryUseMemTableInt;
}

rtl::TObject* TCustomDBGridVd::FilterObj() const {
  return FBinding->FilterObj;
}

}  // namespace vd
