#include "components/grid/scrolling/grid_scroll_bar_panel.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_footer.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/data/selected_rows.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/dbgrid/data/grid_data_link.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/parts/row_detail.h"
#include "grids/dbgrid/parts/sum_list.h"
#include "grids/dbgrid/scrollbars/scroll_bar_panel.h"
#include "platform/db/dataset.h"
#include "platform/rtl/scope.h"

namespace vd {

bool TCustomDBGridVd::TDataViewStepsVd::VertScrollBarLaidOut() const {
  const TGridScrollBarPanelControlVd* panel = G.VertScrollBarPanelControl();
  return panel != nullptr && panel->Width() > 0;
}

void TCustomDBGridVd::TDataViewStepsVd::NoteEditWindow() {
  db::TDataSet* dataSet = G.DataLink()->DataSet();
  // Back in browse state the rows are kept for the data change that ends the edit.
  if (dataSet != nullptr && dataSet->State() == db::dsBrowse) return;
  std::vector<db::TBookmark>& window = G.FLayoutState->EditWindow;
  window.clear();
  G.FLayoutState->EditActiveRecord = -1;
  if (dataSet == nullptr || dataSet->State() != db::dsEdit || !TGridDataLinkVd::RecordShowsOnItsRowAlone(&G))
    return;
  TAxisGridDataLinkVd* link = G.DataLink();
  const rtl::Integer active = link->ActiveRecord();
  rtl::ScopeExit back([link, active] { link->SetActiveRecord(active); });
  for (rtl::Integer i = 0; i < link->RecordCount(); ++i) {
    link->SetActiveRecord(i);
    window.push_back(dataSet->Bookmark());
  }
  G.FLayoutState->EditActiveRecord = active;
}

bool TCustomDBGridVd::TDataViewStepsVd::EditEndedOnSameRows() const {
  const std::vector<db::TBookmark>& window = G.FLayoutState->EditWindow;
  db::TDataSet* dataSet = G.DataLink()->DataSet();
  TAxisGridDataLinkVd* link = G.DataLink();
  if (window.empty() || dataSet == nullptr || dataSet->State() != db::dsBrowse ||
      link->LastDataSetState() != db::dsEdit || !TGridDataLinkVd::RecordShowsOnItsRowAlone(&G))
    return false;
  const rtl::Integer active = link->ActiveRecord();
  if (active != G.FLayoutState->EditActiveRecord || link->RecordCount() != static_cast<rtl::Integer>(window.size()))
    return false;
  rtl::ScopeExit back([link, active] { link->SetActiveRecord(active); });
  for (rtl::Integer i = 0; i < link->RecordCount(); ++i) {
    link->SetActiveRecord(i);
    if (dataSet->Bookmark() != window[static_cast<std::size_t>(i)]) return false;
  }
  return true;
}

// --- The link's view of the grid's rows.

bool TGridDataLinkVd::RecordShowsOnItsRowAlone(TCustomDBGridVd* Grid) {
  if (!Grid->DataLink()->Active() || Grid->ViewScrolling() || Grid->HasHideDuplicatesColumns() ||
      Grid->OptionsVd().Contains(dghAutoFitRowHeight) || Grid->OnGetRowHeight())
    return false;
  TDBGridVdDataGroupsVd* grouping = Grid->DataGrouping();
  return grouping == nullptr || !grouping->IsGroupingWorks();
}

bool TGridDataLinkVd::FootersShowData(TCustomDBGridVd* Grid) {
  if (Grid->FullFooterRowCount() == 0) return false;
  if (Grid->OnGetFooterParams() || Grid->OnDrawFooterCell()) return true;
  const auto figures = [](const TColumnFooterVd* Footer) {
    return Footer->ValueType() != fvtNon && Footer->ValueType() != fvtStaticText;
  };
  const TDBGridColumnsVd* columns = Grid->Columns();
  for (rtl::Integer i = 0; i < columns->Count(); ++i) {
    const TColumnVd* column = columns->Columns(i);
    if (figures(column->Footer())) return true;
    for (rtl::Integer j = 0; j < column->Footers()->Count(); ++j)
      if (figures(column->Footers()->GetFooter(j))) return true;
  }
  return false;
}

bool TGridDataLinkVd::InvalidateCurrentRecord() {
  auto* grid = static_cast<TCustomDBGridVd*>(Grid());
  if (!RecordShowsOnItsRowAlone(grid)) return false;
  grid->InvalidateRow(grid->Row());
  if (FootersShowData(grid)) grid->InvalidateFooter();
  return true;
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
  // A posted or cancelled edit that left every row on its record changed the edited row
  // alone: the rows, their heights and the selected rows stand as they were.
  TDataViewStepsVd view(*this);
  const bool sameRows = !ComponentState().Contains(rtl::csDesigning) && view.EditEndedOnSameRows();
  FLayoutState->EditWindow.clear();
  if (sameRows) {
    UpdateScrollBars();
    if (UpdateLock() == 0 && LayoutLock() == 0) SyncCurrentCellToRecord();
    InvalidateEditor();
    UpdateRowDetailPanel();
    if (!DataLink()->InvalidateCurrentRecord()) Invalidate();
    return;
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
