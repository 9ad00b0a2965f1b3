#include <algorithm>
#include <vector>

#include "components/base/text_drawing.h"
#include "grids/axis/mem_table_intf.h"
#include "grids/dbgrid/column.h"
#include "grids/dbgrid/column_measure.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/geometry.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/sum_list.h"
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
  if (FRowHeights.OnGetRowHeight) FRowHeights.OnGetRowHeight(this, height);
  return height;
}

// Grouped rows take their group node's height once the grid groups them, which needs the
// in-memory table.
rtl::Integer TCustomDBGridVd::DataRowHeight(rtl::Integer DataRow) {
  if (DataLink() == nullptr || !DataLink()->Active() || !OptionsVd().Contains(dghAutoFitRowHeight))
    return StdDefaultRowHeight();
  auto reading = InstantRead(DataRow);
  return CalcCurrentRowHeight();
}

// The open row detail panel adds its height to the current row.
void TCustomDBGridVd::UpdateDataRowHeight(rtl::Integer DataRow) {
  SetRowHeightWithLine(TopDataOffset() + DataRow, DataRowHeight(DataRow) + RowDetailPanelRowExtraHeight(DataRow));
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
    // Records the layout has no row for yet get their heights when it lays them out.
    const rtl::Integer count = std::min(InstantReadRecordCount(), RowCount() - TopDataOffset());
    for (rtl::Integer i = 0; i < count; ++i) UpdateDataRowHeight(i);
    return;
  }
  if (TopDataOffset() < RowCount()) SetRowHeightWithLine(TopDataOffset(), StdDefaultRowHeight());
}

// The group tree's node heights come with the grid's grouping, which needs the in-memory
// table.
void TCustomDBGridVd::UpdateAllDataRowHeights() {
  if (ComponentState().Contains(rtl::csLoading) || !HandleAllocated()) return;
  UpdateAllGridDataRowHeights();
  UpdateGroupFooterRowHeights();
  UpdateFooterRowHeights();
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
  if (ContraRowCount() == FullFooterRowCount()) SetFooterRowHeights();
}

// Group footers show only while the grid groups its rows, which needs the in-memory table:
// there is none to measure.
void TCustomDBGridVd::UpdateGroupFooterRowHeights() {}

rtl::Integer TCustomDBGridVd::FooterRowHeight(rtl::Integer Index) const {
  const std::vector<rtl::Integer>& heights = FooterParams()->CalculatedRowHeights();
  if (Index >= 0 && static_cast<size_t>(Index) < heights.size()) return heights[static_cast<size_t>(Index)];
  return StdDefaultRowHeight();
}

// Only a grid that holds an in-memory table receives its events, and it registers with the
// table with its view scrolling, tree and grouping, where a record event moves grid rows: of
// the events only a change of the whole table reaches a grid that reads through its link.
void TCustomDBGridVd::HandleMemTableEvent(rtl::Integer RecNum, rtl::Integer EventType, rtl::Integer) {
  // The columns' lookup caches hold one entry per record of the table and shift with it.
  if (TDBGridColumnsVd* columns = Columns())
    for (rtl::Integer i = 0; i < columns->Count(); ++i) columns->Columns(i)->MemTableRecordChanged(RecNum, EventType);
  if (EventType != 4) return;
  FRowHeights.WholeGridChanged = true;
  rtl::ScopeExit done([this] { FRowHeights.WholeGridChanged = false; });
  IMemTableVd* table = IntMemTable();
  if (table != nullptr) {
    const rtl::Integer records = table->GetViewRecordCount();
    SetGridRowCount(records + FixedRowCount() + (records == 0 ? 1 : 0));
  } else {
    SetGridRowCount(TopDataOffset() + 1);
  }
  DataChanged();
  UpdateAllDataRowHeights();
  if (SumList() != nullptr && SumList()->Active()) SumList()->RecalcAll();
}

}  // namespace vd
