#include "components/grid/scrolling/grid_scroll_bar_panel.h"
#include "grids/dbgrid/data/selected_rows.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/dbgrid/data/grid_data_link.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/parts/row_detail.h"
#include "grids/dbgrid/parts/sum_list.h"
#include "grids/dbgrid/scrollbars/scroll_bar_panel.h"

namespace vd {

bool TCustomDBGridVd::TDataViewStepsVd::VertScrollBarLaidOut() const {
  const TGridScrollBarPanelControlVd* panel = G.VertScrollBarPanelControl();
  return panel != nullptr && panel->Width() > 0;
}

TAxisGridDataLinkVd* TCustomDBGridVd::CreateDataLink() { return rtl::Create<TGridDataLinkVd>(this); }

// The group panel is measured in the new window's fonts.
void TCustomDBGridVd::CreateWnd() {
  {
    auto update = rtl::ScopedUpdate(*this);
    TCustomDBAxisGridVd::CreateWnd();
  }
  UpdateInplaceEditorButtonHeight();
  if (AutoFitColWidths() || RowPanelActive()) {
    LayoutChanged();
  } else if (LayoutLock() == 0 && !ComponentState().Contains(rtl::csLoading)) {
    auto update = rtl::ScopedUpdate(*this);
    UpdateBarsMetrics();
    RecalcRowLayout();
    SyncCurrentCellToRecord();
  }
  UpdateScrollBars();
  if (DataGrouping() != nullptr && DataGrouping()->GroupPanelVisible()) RelayoutGroupPanel();
}

void TCustomDBGridVd::DataChanged() {
  if (FLayoutState->SuppressDataSetChanged) return;
  TCustomDBAxisGridVd::DataChanged();
  if (!HandleAllocated() || FLayoutState->SumListRecalcing) return;
  TDBGridVdDataGroupsVd* grouping = DataGrouping();
  const bool grouped = grouping != nullptr && grouping->IsGroupingWorks();
  // The group tree is in the middle of its own change; its end brings the grid up to date.
  if (grouped && grouping->GroupDataTree()->UpdateCount() >= 1) return;
  db::TDataSet* dataSet = DataLink()->DataSet();
  // The panel stays only on the record it opened under, while that record is still read.
  if (TRowDetailPanelVd* panel = RowDetailPanel();
      panel != nullptr && panel->Visible() && DataLink()->Active() && dataSet != nullptr) {
    const rtl::Integer active = DataLink()->ActiveRecord();
    if (dataSet->Bookmark() != DataLink()->LastBookmark() || active < 0 || active >= DataLink()->RecordCount())
      panel->SetVisible(false);
  }
  if (grouped && DataLink()->Active() && dataSet != nullptr && dataSet->State() == db::dsBrowse && UpdateLock() == 0 &&
      !grouping->TreeJustBuilt())
    grouping->GroupDataTree()->RebuildDataTreeEx(IntMemTable());
  if (ComponentState().Contains(rtl::csDesigning) && SumList() != nullptr && SumList()->Active()) {
    rtl::TemporaryChange<bool> recalcing(FLayoutState->SumListRecalcing, true);
    SumList()->RecalcAll();
  }
  // Noted before the layout: the end of a layout brings the bars up to date already, after
  // the columns were fitted to the client as it was.
  const TDataViewStepsVd view(*this);
  const bool vertBarShown = view.VertScrollBarLaidOut();
  LayoutChanged();
  UpdateScrollBars();
  // Fitted columns must give the bar its room, or take back the room it left.
  if (vertBarShown != view.VertScrollBarLaidOut() && IsAutoFitColWidths()) DeferLayout();
  if (UpdateLock() == 0 && LayoutLock() == 0) SyncCurrentCellToRecord();
  if (SelectedRows()->Count() > 0 && DataLink()->Active() && dataSet != nullptr) {
    const db::TDataSetState dsState = dataSet->State();
    if (dsState != db::dsEdit && dsState != db::dsInsert && dsState != db::dsSetKey)
      SelectedRows()->Refresh(OptionsVd().Contains(dghClearSelection));
  }
  InvalidateEditor();
  UpdateRowDetailPanel();
  Invalidate();
}

bool TCustomDBGridVd::SuppressDataSetChanged() const {
  return FLayoutState->SuppressDataSetChanged;
}

void TCustomDBGridVd::SetSuppressDataSetChanged(bool Value) {
  FLayoutState->SuppressDataSetChanged = Value;
}

}  // namespace vd
