#include "grids/axis/grouping/group_data_tree.h"
#include "grids/axis/mem_table_intf.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/dbgrid/grouping/group_nav_steps.h"
#include "grids/dbgrid/parts/row_detail.h"
#include "platform/db/dataset.h"
#include "platform/rtl/scope.h"

namespace vd {

// The panel belongs to the record it opened under, so it closes before any move; a handler that
// keeps it open keeps the record too. Grouped rows move over the group tree's visible list.
rtl::Integer TCustomDBGridVd::MoveBy(rtl::Integer Distance) {
  TRowDetailPanelVd* panel = RowDetailPanel();
  if (panel != nullptr && panel->Visible()) {
    if (DataLink()->Active()) panel->SetVisible(false);
    if (panel->Visible()) return 0;
  }
  if (TGroupNavStepsVd::GroupingWorks(*this)) return GroupMoveBy(Distance, false);
  return DataLink()->MoveBy(Distance);
}

// A record being inserted after the last record of its group is dropped by moving off it, so
// that the current row stays in that group rather than jumping to wherever the dataset lands.
void TCustomDBGridVd::CancelEditing() {
  db::TDataSet* data = DataLink()->Active() ? DataLink()->DataSet() : nullptr;
  if (data == nullptr) return;
  TGroupDataTreeNodeVd* node = TGroupNavStepsVd::GroupingWorks(*this) ? CurGroupDataNode() : nullptr;
  const bool lastOfGroup = node != nullptr && node->NodeType() == dntDataSetRecordVd && node->Parent() != nullptr &&
                           node->Index() == node->Parent()->Count() - 1;
  if (data->State() == db::dsInsert && lastOfGroup && !data->Eof()) {
    {
      const bool guard = !InternalUpdatingDatasetPos();
      if (guard) SetInternalUpdatingDatasetPos(true);
      rtl::ScopeExit clear([this, guard] {
        if (guard) SetInternalUpdatingDatasetPos(false);
      });
      data->Prior();
    }
    SelectDataNodeByViewRecNo(IntMemTable()->GetCurrentViewRecNo());
    return;
  }
  data->Cancel();
}

// An inactive link has no records, so it stands at both ends; grouped rows end where the
// visible list does.
bool TCustomDBGridVd::GetEof() const {
  if (TGroupNavStepsVd::GroupingWorks(*this)) return FGroupNav->ListEof;
  return !DataLink()->Active() || DataLink()->DataSet()->Eof();
}

bool TCustomDBGridVd::GetBof() const {
  if (TGroupNavStepsVd::GroupingWorks(*this)) return FGroupNav->ListBof;
  return !DataLink()->Active() || DataLink()->DataSet()->Bof();
}

void TCustomDBGridVd::ColEnter() {
  if (SelectionActive()) UpdateIme();
  CallHandler(FBinding->OnColEnter, this);
}

void TCustomDBGridVd::ColExit() { CallHandler(FBinding->OnColExit, this); }

const rtl::TNotifyEvent& TCustomDBGridVd::OnColEnter() const {
  return FBinding->OnColEnter;
}

void TCustomDBGridVd::SetOnColEnter(rtl::TNotifyEvent Value) {
  FBinding->OnColEnter = std::move(Value);
}

const rtl::TNotifyEvent& TCustomDBGridVd::OnColExit() const {
  return FBinding->OnColExit;
}

void TCustomDBGridVd::SetOnColExit(rtl::TNotifyEvent Value) {
  FBinding->OnColExit = std::move(Value);
}

}  // namespace vd
