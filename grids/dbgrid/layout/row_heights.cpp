#include <algorithm>
#include <vector>

#include "components/base/text_drawing.h"
#include "grids/axis/grouping/group_data_tree.h"
#include "grids/axis/grouping/group_footers.h"
#include "grids/axis/mem_table_intf.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_measure.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/layout/geometry_types.h"
#include "grids/dbgrid/layout/layout_steps.h"
#include "grids/dbgrid/parts/row_detail.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/parts/row_detail_panel.h"
#include "grids/dbgrid/parts/row_panel.h"
#include "grids/dbgrid/parts/sum_list.h"
#include "platform/gfx/canvas.h"
#include "platform/rtl/scope.h"

namespace vd {

rtl::Integer TCustomDBGridVd::CalcCurrentRowHeight() {
  rtl::Integer height = StdDefaultRowHeight();
  if (OptionsVd().Contains(dghAutoFitRowHeight)) {
    height = 0;
    TDBGridColumnsVd* columns = Columns();
    for (rtl::Integer i = 0; i < columns->Count(); ++i) {
      TColumnVd* column = columns->Columns(i);
      if (column->Visible()) height = std::max(height, column->CalcRowHeight());
    }
  }
  CallHandler(FRowHeights->OnGetRowHeight, this, height);
  return height;
}

rtl::Integer TCustomDBGridVd::DataRowHeight(rtl::Integer DataRow) {
  TDBGridVdDataGroupsVd* grouping = DataGrouping();
  const bool grouped = grouping != nullptr && grouping->IsGroupingWorks();
  if (DataLink() == nullptr || !DataLink()->Active() || (!OptionsVd().Contains(dghAutoFitRowHeight) && !grouped))
    return StdDefaultRowHeight();
  // A group row, a footer row and a record row alike take their node's height; a row past
  // the group rows has no node. Where no height looks at a record, the row is not read.
  const bool groupedRows = GroupedInstantReading(grouping);
  if (groupedRows && !grouping->RecordRowHeightReadsRecord()) {
    TGridGroupDataTreeVd* tree = grouping->GroupDataTree();
    TGroupDataTreeNodeVd* node =
        DataRow >= 0 && DataRow < tree->FlatVisibleCount() ? tree->FlatVisibleItem(DataRow) : nullptr;
    return node != nullptr ? node->RowHeight() : StdDefaultRowHeight();
  }
  auto reading = InstantRead(DataRow);
  if (groupedRows) {
    TGroupDataTreeNodeVd* node = InstantReadCurDataNode();
    return node != nullptr ? node->RowHeight() : StdDefaultRowHeight();
  }
  return CalcCurrentRowHeight();
}

// The open row detail panel adds its height to the current row, which stays within the
// highest row the grid lays out however tall the panel is made.
void TCustomDBGridVd::UpdateDataRowHeight(rtl::Integer DataRow) {
  const rtl::Int64 height = rtl::Int64{DataRowHeight(DataRow)} + FParts->RowDetail->RowExtraHeight(DataRow);
  SetRowHeightWithLine(TopDataOffset() + DataRow,
                       static_cast<rtl::Integer>(std::clamp<rtl::Int64>(height, 0, kMaxRowHeightVd)));
}

void TCustomDBGridVd::UpdateAllGridDataRowHeights() {
  db::TDataSet* dataSet = DataLink() != nullptr ? DataLink()->DataSet() : nullptr;
  if (DataLink() != nullptr && DataLink()->Active() && IntMemTable() != nullptr && dataSet != nullptr &&
      !dataSet->IsEmpty()) {
    auto paintLock = rtl::ScopedPaintLock(*this);
    BeginLayout();
    rtl::ScopeExit endLayout([this] { EndLayout(); });
    gfx::TCanvas* canvas = HandleAllocated() ? Canvas() : ScreenDCCanvasVd();
    rtl::Owned<gfx::TFont> saved(rtl::Create<gfx::TFont>());
    saved->Assign(canvas->Font());
    rtl::ScopeExit restore([canvas, &saved] { canvas->Font()->Assign(saved.get()); });
    // A table reports its change before the layout gives the rows for it: rows the layout
    // has not laid out yet get their heights when it does.
    const rtl::Integer count = std::min(InstantReadRecordCount(), RowCount() - TopDataOffset());
    for (rtl::Integer i = 0; i < count; ++i) UpdateDataRowHeight(i);
    return;
  }
  if (TopDataOffset() < RowCount()) SetRowHeightWithLine(TopDataOffset(), StdDefaultRowHeight());
}

// The program's own calls reach this too (an option or the row panel switched), outside any
// message to the grid; the row heights' handlers it runs for every row and group node may
// take the data away, so the measuring is a step of the grid's, drawn again when they do.
void TCustomDBGridVd::UpdateAllDataRowHeights() {
  if (ComponentState().Contains(rtl::csLoading) || !HandleAllocated()) return;
  DataSteps().Run(
      [this] {
        // A change of the group tree's rows moves rows and adds nodes that are measured
        // when first asked; the nodes already measured keep their heights.
        if (DataGrouping() != nullptr && DataGrouping()->IsGroupingWorks() && !FGroupPaint->FlatListChanging)
          DataGrouping()->GroupDataTree()->UpdateAllDataRowHeights();
        UpdateAllGridDataRowHeights();
        UpdateGroupFooterRowHeights();
        UpdateFooterRowHeights();
      },
      [this] { Invalidate(); });
}

void TCustomDBGridVd::UpdateFooterRowHeights() {
  if (!HandleAllocated()) return;
  TDBGridFooterParamsVd* params = FooterParams();
  gfx::TFont* font = params->Font();
  const rtl::Integer height = WithFontCanvas(this, font, [this, params, font](gfx::TCanvas* Canvas) {
    if (params->RowHeight() > 0 || params->RowLines() > 0)
      return RowHeightOfLinesVd(params->RowHeight(), params->RowLines(),
                                GetFontTextHeightVd(Canvas, Canvas->Font(), true));
    if (font->Size() == Font()->Size()) return StdDefaultRowHeight();
    return Canvas->TextHeight(u"Wg") + Interlinear();
  });
  params->SetCalculatedRowHeights(
      std::vector<rtl::Integer>(static_cast<size_t>(std::max(FooterRowCount(), 0)), height));
  // Footer rows already in the grid take their heights at once; the row layout gives them to
  // footer rows it adds.
  if (ContraRowCount() == FullFooterRowCount()) TRowLayoutStepsVd(*this).SetFooterRowHeights();
}

// Each visible group footer is as tall as its tallest column item's font asks, with the
// row line; the footer keeps its height for the row layout.
void TCustomDBGridVd::UpdateGroupFooterRowHeights() {
  if (!HandleAllocated()) return;
  TDBGridVdDataGroupsVd* grouping = DataGrouping();
  if (grouping == nullptr) return;
  const TDBGridFooterParamsVd* params = FooterParams();
  const rtl::Integer line = TRowMeasuresVd(*this).RowLineWidth();
  TGridDataGroupFootersVd* footers = grouping->Footers();
  for (rtl::Integer i = 0; i < footers->VisibleItemsCount(); ++i) {
    TGridDataGroupFooterVd* footer = footers->VisibleItems(i);
    TGridDataGroupFooterColumnItemsVd* items = footer->ColumnItems();
    footer->SetAutoCalcHeight(1);
    for (rtl::Integer j = 0; j < items->Count(); ++j) {
      rtl::Integer height = TextHeightInFontVd(this, items->Items(j)->Font(), u"Wg");
      if (params->RowLines() > 0 || params->RowHeight() > 0)
        height = height * params->RowLines() + params->RowHeight();
      else
        height += Flat() ? 1 : 3;
      footer->SetAutoCalcHeight(std::max(footer->AutoCalcHeight(), height + line));
    }
  }
  if (ContraRowCount() == FullFooterRowCount()) TRowLayoutStepsVd(*this).SetFooterRowHeights();
}

rtl::Integer TCustomDBGridVd::TRowMeasuresVd::FooterRowHeight(rtl::Integer Index) const {
  const std::vector<rtl::Integer>& heights = G.FooterParams()->CalculatedRowHeights();
  if (Index >= 0 && static_cast<size_t>(Index) < heights.size()) return heights[static_cast<size_t>(Index)];
  return G.StdDefaultRowHeight();
}

// Record events move single rows; a whole-table change lays the rows out afresh. Row numbers
// an event gives outside the rows the grid has are ignored: the layout that follows the
// table's change puts them right.
void TCustomDBGridVd::HandleMemTableEvent(rtl::Integer RecNum, rtl::Integer EventType, rtl::Integer OtherRecNum) {
  // The table tells of its change outside any message to the grid, and the handlers its
  // answer reaches (a level's keys, row heights, the sums) may take the data away: it is a
  // step of the grid's, drawn again as the grid then stands when they do.
  DataSteps().Run(
      [&] {
        IMemTableVd* table = IntMemTable();
        TDBGridVdDataGroupsVd* grouping = DataGrouping();
        const bool grouped = grouping != nullptr && grouping->IsGroupingWorks();
        // A tree's rows come and go with its nodes' expansion, which the layout follows; fitted
        // heights are measured again when it does.
        if (table != nullptr && table->IsTreeViewActive() && !grouped) {
          if (OptionsVd().Contains(dghAutoFitRowHeight)) FRowHeights->UpdatingDataRowHeightsNeeded = true;
          return;
        }
        // The columns' lookup caches hold one entry per record of the table and shift with it.
        if (TDBGridColumnsVd* columns = Columns())
          for (rtl::Integer i = 0; i < columns->Count(); ++i)
            columns->Columns(i)->MemTableRecordChanged(RecNum, EventType);
        const rtl::Integer top = TopDataOffset();
        // Outside view scrolling the rows are the link's buffered records, which follow the
        // dataset's own notices: a record event moves none of them.
        const bool rowsAreRecords = ViewScrolling();
        const auto isDataRow = [this, top, rowsAreRecords](rtl::Integer DataRow) {
          return rowsAreRecords && DataRow >= 0 && top + DataRow < RowCount();
        };
        switch (EventType) {
          case 0:
            if (grouped) {
              grouping->GroupDataTree()->RecordInserted(RecNum);
            } else if (rowsAreRecords && table->GetViewRecordCount() > 1 && RecNum >= 0) {
              // The first record takes the empty row an empty table shows.
              SetGridRowCount(RowCount() + 1);
              if (isDataRow(RecNum)) {
                MoveRow(RowCount() - 1, top + RecNum);
                UpdateDataRowHeight(RecNum);
              }
            }
            break;
          case 1:
            if (grouped)
              grouping->GroupDataTree()->RecordChanged(RecNum);
            else if (isDataRow(RecNum))
              UpdateDataRowHeight(RecNum);
            break;
          case 2:
            if (grouped)
              grouping->GroupDataTree()->RecordDeleted(RecNum);
            else if (table != nullptr && table->GetViewRecordCount() > 0 && isDataRow(RecNum) && DataRowCount() > 1)
              DeleteRow(top + RecNum);
            break;
          case 3:
            if (isDataRow(RecNum) && isDataRow(OtherRecNum)) MoveRow(top + OtherRecNum, top + RecNum);
            break;
          case 4:
            if (!TRowLayoutStepsVd(*this).WholeTableChanged(grouped)) return;
            break;
          default:
            break;
        }
        if (SumList() != nullptr && SumList()->Active()) SumList()->RecalcAll();
      },
      [this] { Invalidate(); });
}

bool TCustomDBGridVd::TRowLayoutStepsVd::WholeTableChanged(bool Grouped) {
  G.FRowHeights->WholeGridChanged = true;
  rtl::ScopeExit done([this] { G.FRowHeights->WholeGridChanged = false; });
  // The record the panel opened under may be gone or elsewhere now.
  TRowDetailPanelVd* detail = G.RowDetailPanel();
  if (detail != nullptr && detail->Active() && detail->Visible()) detail->SetVisible(false);
  IMemTableVd* table = G.IntMemTable();
  if (Grouped) {
    TGridGroupDataTreeVd* tree = G.DataGrouping()->GroupDataTree();
    TDBGridVdDataGroupsVd* grouping = G.DataGrouping();
    const bool builds = tree->UpdateCount() == 0;
    // The data change below stands on the tree built here.
    const bool wasBuilt = grouping->TreeJustBuilt();
    grouping->SetTreeJustBuilt(wasBuilt || builds);
    rtl::ScopeExit restoreBuilt([grouping, wasBuilt] { grouping->SetTreeJustBuilt(wasBuilt); });
    if (builds) {
      tree->RebuildDataTreeEx(table);
      if (G.DataLink()->Active() && table != nullptr) {
        // The grid's own move of the dataset brought the change: the node it chose stays.
        if (G.FGroupingState->InternalUpdatingDatasetPos) return false;
        rtl::TemporaryChange<bool> updating(G.FGroupingState->InternalUpdatingDatasetPos, true);
        G.SelectDataNodeByViewRecNo(table->GetCurrentViewRecNo(), false);
      }
    }
    G.DataChanged();
    G.UpdateAllDataRowHeights();
    G.UpdateScrollBars();
    return true;
  }
  if (table == nullptr) {
    G.SetGridRowCount(G.TopDataOffset() + 1);
  } else if (G.ViewScrolling()) {
    const rtl::Integer records = table->GetViewRecordCount();
    G.SetGridRowCount(records + G.FixedRowCount() + (records == 0 ? 1 : 0));
  }
  G.DataChanged();
  G.UpdateAllDataRowHeights();
  return true;
}

const TGetRowHeightEventVd& TCustomDBGridVd::OnGetRowHeight() const {
  return FRowHeights->OnGetRowHeight;
}

void TCustomDBGridVd::SetOnGetRowHeight(TGetRowHeightEventVd Value) {
  FRowHeights->OnGetRowHeight = std::move(Value);
}

}  // namespace vd
