#include <algorithm>
#include <functional>
#include <utility>

#include "grids/axis/grouping/group_data_tree.h"
#include "grids/axis/grouping/group_footers.h"
#include "grids/axis/mem_table_intf.h"
#include "grids/dbgrid/columns/column_measure.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/data/selected_rows.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/layout/layout_steps.h"
#include "grids/dbgrid/paint/line_params.h"
#include "platform/gfx/canvas.h"
#include "platform/rtl/scope.h"

namespace vd {

void TDBGridGroupsHostVd::FreeAfterDataSteps(std::function<void()> Free) {
  static_cast<TCustomDBGridVd*>(this)->DataSteps().FreeAfterSteps(std::move(Free));
}

bool TDBGridGroupsHostVd::DataWentInSteps() { return static_cast<TCustomDBGridVd*>(this)->DataSteps().DataWentInSteps(); }

gfx::TColor TCustomDBGridVd::Color() { return TCustomDBAxisGridVd::Color(); }

gfx::TFont* TCustomDBGridVd::Font() { return TCustomDBAxisGridVd::Font(); }

void TCustomDBGridVd::Invalidate() { TCustomDBAxisGridVd::Invalidate(); }

void TCustomDBGridVd::LayoutChanged() { TCustomDBAxisGridVd::LayoutChanged(); }

// The boxes are measured in the laid-out titles, and the top indent they give moves the
// titles down: the grid is laid out on both sides of them. A hidden panel has no boxes, and
// a layout lays out every row of a table's view: the one after the indent serves.
void TCustomDBGridVd::RelayoutGroupPanel() {
  TDBGridVdDataGroupsVd* groups = DataGrouping();
  if (groups == nullptr || ComponentState().Contains(rtl::csDestroying)) return;
  if (groups->GroupPanelVisible()) {
    LayoutChanged();
    LayoutGroupPanelBoxes();
  }
  CalcTopIndent();
  LayoutChanged();
}

bool TCustomDBGridVd::IsMemTableSupported() {
  TDBGridVdCenter* centre = CenterOrDefault();
  return TCustomDBAxisGridVd::IsMemTableSupported() && centre != nullptr && centre->TryUseViewScroll();
}

rtl::TCollection* TCustomDBGridVd::GroupingColumns() { return Columns(); }

rtl::String TCustomDBGridVd::GridName() { return Name(); }

bool TCustomDBGridVd::IsLoading() { return ComponentState().Contains(rtl::csLoading); }

bool TCustomDBGridVd::HasIntMemTable() { return GetIntMemTable() != nullptr; }

IMemTableVd* TCustomDBGridVd::IntMemTable() { return GetIntMemTable(); }

db::TDataSource* TCustomDBGridVd::DataSource() { return std::as_const(*this).DataSource(); }

// A group row is as tall as its level's "Wg" with the row margins, or as its level's lines and
// height say; an image the row's handler gives it must fit too. A footer row is as tall as its
// tallest item.
rtl::Integer TCustomDBGridVd::CalcGroupNodeRowHeight(TGroupDataTreeNodeVd* Node) {
  if (!HandleAllocated() || Node == nullptr) return 0;
  const rtl::Integer margins = Flat() ? 1 : 3;
  if (Node->NodeType() == dntDataGroupFooterVd) {
    TGridDataGroupFooterVd* footer = Node->DataGroupFooter();
    if (footer == nullptr) return 0;
    TDBGridFooterParamsVd* params = FooterParams();
    const bool byLines = params->RowLines() > 0 || params->RowHeight() > 0;
    rtl::Integer height = 0;
    TGridDataGroupFooterColumnItemsVd* items = footer->ColumnItems();
    for (rtl::Integer i = 0; i < items->Count(); ++i) {
      const rtl::Integer text = TextHeightInFontVd(this, items->Items(i)->Font(), u"Wg");
      const rtl::Integer h = byLines ? params->RowLines() * text + params->RowHeight()
                                     : text + margins + (Options().Contains(dgRowLines) ? GridLineWidth() : 0);
      height = std::max(height, h);
    }
    return height;
  }
  TGridDataGroupLevelVd* level = Node->DataGroupLevel();
  if (level == nullptr) return StdDefaultRowHeight();
  const rtl::Integer text = TextHeightInFontVd(this, level->Font(), u"Wg");
  rtl::Integer height = 0;
  if (level->RowHeight() == 0 && level->RowLines() == 0) {
    const bool lines = Options().Contains(dgRowLines) || GridLineParams()->DataHorzLines();
    height = text + margins + (lines ? GridLineWidth() : 0);
  } else {
    height = (level->RowLines() > 0 ? level->RowLines() * text : 0) + level->RowHeight();
  }
  if (!FGroupPaint->OnDataGroupGetRowParams || Node->NodeType() != dntDataGroupVd) return height;
  IMemTableVd* table = IntMemTable();
  const bool reading = table != nullptr && Node->DataSetRecordViewNo() >= 0;
  if (reading) table->BeginRecordReading(Node->DataSetRecordViewNo());
  // Not ended on a table the handler freed: the step then ends on its way out.
  rtl::ScopeExit endReading([this, table, reading] {
    if (reading && !DataSetGone()) table->EndRecordReading();
  });
  TGroupRowParamsVd* params = GroupRowParams();
  params->SetColor(0);
  params->SetImages(nullptr);
  params->SetImageIndex(0);
  params->SetGroupRowText(level->GetGroupRowText(Node));
  params->SetFont(Canvas()->Font());
  params->SetState(TGridDrawState());
  CallHandler(FGroupPaint->OnDataGroupGetRowParams, this, Node, params);
  if (params->Images() != nullptr) height = std::max(height, params->Images()->Height() + 2);
  return height;
}

rtl::Integer TCustomDBGridVd::DataRowHeight() { return CalcCurrentRowHeight(); }

// One grid row per row of the flat list, and one empty row for an empty view. The count is
// checked again after the row layout, so that it stands whichever row layout ran; a layout
// that brings the list back meanwhile is not followed again.
void TCustomDBGridVd::FlatListChanged() {
  TDBGridVdDataGroupsVd* grouping = DataGrouping();
  if (IsLoading() || grouping == nullptr || !grouping->IsGroupingWorks() || FGroupPaint->FlatListChanging) return;
  rtl::TemporaryChange<bool> changing(FGroupPaint->FlatListChanging, true);
  IMemTableVd* table = IntMemTable();
  const bool emptyView = table == nullptr || table->GetViewRecordCount() == 0;
  const rtl::Integer rows = TopDataOffset() + grouping->GroupDataTree()->FlatVisibleCount() + (emptyView ? 1 : 0);
  const auto countRows = [this, rows] {
    SetGridRowCount(rows);
    SetContraRowCount(FullFooterRowCount());
    TRowLayoutStepsVd(*this).SetFooterRowHeights();
  };
  countRows();
  UpdateAllDataRowHeights();
  RecalcRowLayout();
  // A row layout that counts the link's buffered records rather than the list must not stand.
  if (RowCount() != rows || ContraRowCount() != FullFooterRowCount()) countRows();
  UpdateScrollBars();
  Invalidate();
}

// A record changed without leaving its group keeps its row; its text may have grown or
// shrunk, so its node is measured again and the row takes the new height.
void TCustomDBGridVd::RefreshFlatRowHeight(rtl::Integer FlatIndex) {
  TDBGridVdDataGroupsVd* grouping = DataGrouping();
  if (grouping == nullptr || !grouping->IsGroupingWorks() || !HandleAllocated()) return;
  TGridGroupDataTreeVd* tree = grouping->GroupDataTree();
  // The rows may lag behind the list while the tree is rebuilt: the rebuild measures them.
  if (FlatIndex < 0 || FlatIndex >= tree->FlatVisibleCount() || TopDataOffset() + FlatIndex >= RowCount()) return;
  tree->FlatVisibleItem(FlatIndex)->UpdateRowHeight();
  UpdateDataRowHeight(FlatIndex);
}

bool TCustomDBGridVd::CurrentRowSelected() { return SelectedRows() != nullptr && SelectedRows()->CurrentRowSelected(); }

bool TCustomDBGridVd::InternalUpdatingDatasetPos() { return FGroupingState->InternalUpdatingDatasetPos; }

void TCustomDBGridVd::SetInternalUpdatingDatasetPos(bool Value) { FGroupingState->InternalUpdatingDatasetPos = Value; }

void TCustomDBGridVd::SetDataGrouping(TDBGridVdDataGroupsVd* Value) {
  FGroupingState->DataGrouping->Assign(Value);
}

const rtl::TNotifyEvent& TCustomDBGridVd::OnActiveGroupingStructChanged() const {
  return FGroupingHost->OnActiveGroupingStructChanged;
}

void TCustomDBGridVd::SetOnActiveGroupingStructChanged(rtl::TNotifyEvent Value) {
  FGroupingHost->OnActiveGroupingStructChanged = std::move(Value);
}

const TDBGridVdGroupGetRowTextEvent& TCustomDBGridVd::OnDataGroupGetRowText() const {
  return FGroupingHost->OnDataGroupGetRowText;
}

void TCustomDBGridVd::SetOnDataGroupGetRowText(TDBGridVdGroupGetRowTextEvent Value) {
  FGroupingHost->OnDataGroupGetRowText = std::move(Value);
}

}  // namespace vd
