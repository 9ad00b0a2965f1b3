#include <algorithm>
#include <vector>

#include "components/base/text_drawing.h"
#include "components/grid/layout/grid_out_boundary.h"
#include "components/tools/buttons/edit_buttons.h"
#include "grids/dbgrid/columns/column_filter.h"
#include "grids/dbgrid/columns/column_measure.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/data/selection.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/layout/geometry_types.h"
#include "grids/dbgrid/layout/layout_steps.h"
#include "grids/dbgrid/parts/row_panel_part.h"
#include "grids/dbgrid/parts/title_header.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "platform/rtl/numbers.h"
#include "platform/win/queue.h"

namespace vd {

namespace {

rtl::Integer OutBoundaryIndents(TCustomDBGridVd* Grid) {
  const TGridOutBoundaryDataVd* data = Grid->OutBoundaryData();
  return data != nullptr ? data->LeftIndent() + data->RightIndent() : 0;
}

}  // namespace

bool TCustomDBGridVd::IndicatorShowing() {
  return Options().Contains(dgIndicator) || OptionsVd().Contains(dghShowRecNo) ||
         IndicatorOptions().Contains(gioShowRowselCheckboxesVd);
}

void TCustomDBGridVd::InternalLayout() {
  // The axis grid's making may already lay out, before the grid's own parts exist.
  const rtl::TComponentState state = ComponentState();
  if (state.Contains(rtl::csLoading) || state.Contains(rtl::csDestroying) || Columns() == nullptr ||
      RowPanel() == nullptr || HeadTree() == nullptr || SelectionVd() == nullptr || STFilter() == nullptr) {
    TCustomDBAxisGridVd::InternalLayout();
    return;
  }
  UpdateBoundaries();
  TLayoutStepsVd steps(*this);
  const rtl::Integer oldIndents = OutBoundaryIndents(this);
  FLayoutState->ColWidthsChanged = false;
  {
    auto paintLock = rtl::ScopedPaintLock(*this);

    SetIndicatorOffset(IndicatorShowing() ? 1 : 0);

    TCustomDBAxisGridVd::InternalLayout();
    TDBGridColumnsVd* columns = Columns();
    const rtl::Integer count = columns->Count();
    const rtl::Integer frozenCols = FrozenCols();
    const rtl::Integer contraFirst = count - ContraColCount();
    TDBGridColumnsVd::TVisibleEndsVd ends;
    for (rtl::Integer i = 0; i < count; ++i) {
      TColumnVd* column = columns->Columns(i);
      if (!column->Visible()) continue;
      VisibleColumns()->Add(column);
      if (i < frozenCols) {
        if (ends.FirstFrozen == nullptr) ends.FirstFrozen = column;
        ends.LastFrozen = column;
      } else if (ends.FirstScroll == nullptr) {
        ends.FirstScroll = column;
      }
      if (i >= frozenCols && i < contraFirst) ends.LastScroll = column;
      if (i >= contraFirst) {
        if (ends.FirstContra == nullptr) ends.FirstContra = column;
        ends.LastContra = column;
      }
    }
    columns->SetVisibleEnds(ends);

    if (HandleAllocated()) {
      columns->RelayoutCellsInRowPanel();
      SortColumnsByPanelPlacement();
    }

    steps.LayOutColumnCounts();

    const TLayoutStepsVd::TRowMetricsVd metrics = steps.MeasureRowMetrics();
    steps.ApplyStdDefaultRowHeight(metrics);
    if (OptionsVd().Contains(dghFitRowHeightToText)) steps.SnapRowHeightToText(metrics);
    if (RowPanelActive()) {
      if (FParts->RowPanel->MasterCellHeight() > 0) {
        // The panel's own lines lie inside the master cell; the line between records does not.
        FColumnsState->StdDefaultRowHeight =
            FParts->RowPanel->MasterCellHeight() + TRowMeasuresVd(*this).RowLineWidth();
      }
      FLayoutState->ColWidthsChanged = true;
    }

    UpdateInplaceEditorButtonHeight();
    STFilter()->UpdateInplaceEditorButtonHeight();
    SetAllowWordWrap(Interlinear() + metrics.LineH < StdDefaultRowHeight());

    UpdateBarsMetrics();

    if (IsAutoFitColWidths() && HandleAllocated()) steps.AutoFitColumns();

    // The title height is measured after the fitting: a multi-level header measures its bands
    // in the widths just fitted.
    FParts->TitleHeader->RebuildHeadTree();
    if (Options().Contains(dgTitles)) {
      if (RowPanelActive())
        FRowLayout->TitleRowHeight = FParts->RowPanel->MasterCellHeight();
      else
        steps.UpdateTitleRowHeight();
    }

    if (HandleAllocated()) {
      if (DataGrouping() != nullptr && DataGrouping()->GroupPanelVisible()) LayoutGroupPanelBoxes();
      UpdateBarsMetrics();
      UpdateFooterRowHeights();
      const rtl::Int64 horzPos = HorzRolStartVisPos();
      RecalcRowLayout();
      // Whole rows keep their horizontal place, within what the new widths leave.
      if (Options().Contains(dgRowSelect)) SetLeftPos(horzPos);
      SyncCurrentCellToRecord();
      UpdateRowDetailPanel();
      Invalidate();
      if (SelectionVd()->SelectionType() == gstColumns) SelectionVd()->Columns()->Refresh();
      UpdateFilterEdit(false);
    }
  }
  UpdateScrollBars();
  if (OutBoundaryIndents(this) != oldIndents) steps.PostDeferredLayout();
}

void TCustomDBGridVd::TLayoutStepsVd::LayOutColumnCounts() {
  const rtl::Integer count = G.Columns()->Count();
  const rtl::Integer contra = G.ContraColCount();
  rtl::Integer frozen = 0;
  rtl::Integer trailing = 0;
  if ((G.DataLink() != nullptr && G.DataLink()->Active()) || G.Columns()->State() == csCustomized) {
    // Without columns the count less one is -1: no column is frozen then.
    frozen = std::max<rtl::Integer>(0, std::min(G.FrozenCols(), count - 1));
    trailing = contra < count - frozen ? contra : count - frozen - 1;
    trailing = std::max<rtl::Integer>(0, trailing);
  }
  const rtl::Integer offset = G.IndicatorOffset();
  G.SetFrozenColCount(0);
  G.SetFixedColCount(frozen + offset);
  // Without columns the grid still keeps one scrolling cell beside its fixed ones, as it keeps
  // one empty row without records.
  const rtl::Integer colCount = count + offset - contra > 0 ? count + offset - trailing : 1;
  G.SetColCount(std::max(colCount, frozen + offset + 1));
  G.TCustomGridVd::SetContraColCount(trailing);
  G.SetFrozenColCount(frozen);
}

TCustomDBGridVd::TLayoutStepsVd::TRowMetricsVd TCustomDBGridVd::TLayoutStepsVd::MeasureRowMetrics() {
  TRowMetricsVd metrics;
  metrics.Extra = (G.Flat() ? 1 : 3) + TRowMeasuresVd(G).RowLineWidth();
  metrics.TextH = TextHeightInFontVd(&G, G.Font(), u"Wg");
  metrics.LineH = GetFontTextHeightVd(G.HandleAllocated() ? G.Canvas() : nullptr, G.Font(), true);
  return metrics;
}

void TCustomDBGridVd::TLayoutStepsVd::ApplyStdDefaultRowHeight(const TRowMetricsVd& Metrics) {
  if (G.RowHeight() > 0 || G.RowLines() > 0) {
    // Rows fitted to the text counted their lines in "Wg" heights: counted back in lines with
    // the font's external leading, they would grow on every layout.
    const rtl::Integer line = G.OptionsVd().Contains(dghFitRowHeightToText) ? Metrics.TextH : Metrics.LineH;
    G.FColumnsState->StdDefaultRowHeight = RowHeightOfLinesVd(G.RowHeight(), G.RowLines(), line);
    G.FGeometry->StdDefaultTextHeight = Metrics.LineH;
  } else {
    G.FColumnsState->StdDefaultRowHeight = Metrics.TextH + Metrics.Extra;
    G.FGeometry->StdDefaultTextHeight = Metrics.TextH;
  }
}

// The row is as many whole "Wg" lines as its height holds, one more when the rest is above
// half a line. Written straight into the fields: their setters would ask for a layout from
// inside this one.
void TCustomDBGridVd::TLayoutStepsVd::SnapRowHeightToText(const TRowMetricsVd& Metrics) {
  const rtl::Integer textH = Metrics.TextH;
  if (textH <= 0) return;
  const rtl::Integer extra = Metrics.Extra;
  const rtl::Integer lines = (G.StdDefaultRowHeight() - extra) / textH;
  const rtl::Integer rest = (G.StdDefaultRowHeight() - extra) % textH;
  const rtl::Integer height = RowHeightOfLinesVd(extra, rest <= textH / 2 && lines > 0 ? lines : lines + 1, textH);
  G.FColumnsState->StdDefaultRowHeight = height;
  G.FGeometry->RowLines = (height - extra) / textH;
  G.FGeometry->NewRowHeight = extra;
}

void TCustomDBGridVd::UpdateInplaceEditorButtonHeight() {
  const rtl::Integer width = InplaceEditorButtonWidth();
  const rtl::Integer limit = rtl::Round(static_cast<rtl::Extended>(width) * 3 / 2);
  const rtl::Integer height = StdDefaultRowHeight();
  SetInplaceEditorButtonHeight(height <= limit ? height : DefaultButtonHeightVd(width, Flat()));
}

void TCustomDBGridVd::TLayoutStepsVd::AutoFitColumns() {
  TDBGridColumnsVd* columns = G.Columns();
  const rtl::Integer colLine = TRowMeasuresVd(G).ColLineWidth();
  const bool colLines = G.Options().Contains(dgColLines);
  const bool indicator = G.IndicatorShowing();
  const rtl::Integer indicatorWidth = indicator && G.FullColCount() > 0 ? G.ColWidths(0) - colLine : 0;
  if (G.RowPanelActive()) {
    // The master cell with its line scales to fill what the client leaves.
    const rtl::Integer avail = G.GridClientWidth() - indicatorWidth - (colLines ? 1 : 0);
    columns->ScaleWidths(G.FParts->RowPanel->MasterCellWidth() + colLine, avail);
    G.UpdateBoundaries();
    return;
  }
  std::vector<TColumnVd*> visible;
  for (rtl::Integer i = 0; i < columns->Count(); ++i) {
    TColumnVd* column = columns->Columns(i);
    if (!column->Visible()) continue;
    column->SetNotInWidthRange(false);
    visible.push_back(column);
  }
  const auto fits = [](TColumnVd* Column) { return Column->AutoFitColWidth() && !Column->NotInWidthRange(); };
  const rtl::Integer visibleCount = static_cast<rtl::Integer>(visible.size());
  rtl::Integer avail = 0;
  bool fitted = false;
  for (rtl::Integer pass = 0; pass < visibleCount; ++pass) {
    rtl::Integer fixed = 0;
    rtl::Integer initSum = 0;
    for (TColumnVd* column : visible) {
      if (fits(column))
        initSum += column->InitWidth();
      else
        fixed += column->Width();
    }
    avail = std::max<rtl::Integer>(0, std::max(G.MinAutoFitWidth(), G.GridClientWidth()) - fixed);
    avail -= indicatorWidth;
    avail -= visibleCount * colLine;
    if (indicator && colLines) avail -= colLine;
    avail -= G.ExtraFirstColumnWidth();
    // Wide fixed columns and the indicator can take more than the client: nothing is left.
    avail = std::max<rtl::Integer>(0, avail);
    // Columns that all start from nothing have no proportion to scale.
    if (initSum <= 0) break;
    fitted = true;
    bool clamped = false;
    for (TColumnVd* column : visible) {
      if (!fits(column)) continue;
      const rtl::Integer width = rtl::MulDiv(column->InitWidth(), avail, initSum);
      column->SetWidth(width);
      if (column->Width() != width) {
        column->SetNotInWidthRange(true);
        clamped = true;
      }
    }
    if (!clamped) break;
  }
  if (fitted) SpreadAutoFitRest(visible, avail);
  G.UpdateBoundaries();
}

// The rounding of each column leaves a few pixels over or short: they go one a column from
// the right. A pass that finds no column to take one ends it, as limits may refuse them all.
void TCustomDBGridVd::TLayoutStepsVd::SpreadAutoFitRest(const std::vector<TColumnVd*>& Visible, rtl::Integer Avail) {
  rtl::Integer sum = 0;
  for (TColumnVd* column : Visible)
    if (column->AutoFitColWidth() && !column->NotInWidthRange()) sum += column->Width();
  rtl::Integer rest = Avail - sum;
  while (rest != 0) {
    bool changed = false;
    for (auto it = Visible.rbegin(); it != Visible.rend() && rest != 0; ++it) {
      TColumnVd* column = *it;
      if (!column->AutoFitColWidth() || column->NotInWidthRange() || column->Width() <= 0) continue;
      const rtl::Integer step = rest > 0 ? 1 : -1;
      const rtl::Integer before = column->Width();
      column->SetWidth(before + step);
      if (column->Width() == before) continue;
      rest -= step;
      changed = true;
    }
    if (!changed) break;
  }
}

void TCustomDBGridVd::TLayoutStepsVd::PostDeferredLayout() {
  if (!G.HandleAllocated()) return;
  win::MSG msg;
  if (!win::PeekMessage(msg, G.Handle(), WM_DEFERLAYOUTVD, WM_DEFERLAYOUTVD, win::PM_NOREMOVE))
    win::PostMessage(G.Handle(), WM_DEFERLAYOUTVD, G.GetDeferLayoutWParam(), 0);
}

}  // namespace vd
