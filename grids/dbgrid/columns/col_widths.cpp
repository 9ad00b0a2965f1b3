#include <algorithm>
#include <vector>

#include "grids/dbgrid/columns/column_filter.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/data/selection.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "platform/rtl/int_range.h"
#include "grids/dbgrid/layout/layout_steps.h"
#include "grids/dbgrid/parts/filter_row_part.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/int_range.h"
#include "platform/rtl/scope.h"

namespace vd {

// The steps of a resize and a move by the user that reach past the one column they start at.
class TCustomDBGridVd::TColumnWidthStepsVd {
 public:
  explicit TColumnWidthStepsVd(TCustomDBGridVd& Grid) : G(Grid) {}
  // The columns right of a resized one absorb its change.
  void ResizeRightPart(rtl::Integer DataCol, rtl::Integer OldWidth, rtl::Integer NewWidth);
  // A column selection moves as a block, in selection order.
  void MoveSelectedColumns(rtl::Integer FromIndex, rtl::Integer ToIndex);

 private:
  TCustomDBGridVd& G;
};

// The filter row's editor keeps its place while the widths settle, and follows its cell
// afterwards.
void TCustomDBGridVd::ColWidthsChanged() {
  // The axes let go of their cells while the grid goes: no column and no handler hears it.
  if (ComponentState().Contains(rtl::csDestroying)) {
    TCustomDBAxisGridVd::ColWidthsChanged();
    return;
  }
  TSTDBGridVdFilter* gridFilter = STFilter();
  if (gridFilter != nullptr) gridFilter->BeginUpdate();
  rtl::ScopeExit resume([gridFilter] {
    if (gridFilter != nullptr) gridFilter->EndUpdate();
  });
  TDBGridColumnsVd* columns = Columns();
  const bool canLayOut = columns != nullptr && DataLink() != nullptr &&
                         (DataLink()->Active() || columns->State() == csCustomized) && TryBeginLayout();
  if (canLayOut) {
    rtl::ScopeExit endLayout([this] { EndLayout(); });
    TCustomDBAxisGridVd::ColWidthsChanged();
    const rtl::Integer offset = IndicatorOffset();
    const rtl::Integer fullCols = FullColCount();
    const bool fit = IsAutoFitColWidths();
    // A grid width outside the column's limits is taken back to them first.
    for (rtl::Integer i = 0; i < columns->Count() && i + offset < fullCols; ++i) {
      TColumnVd* column = columns->Columns(i);
      if (!column->Visible() || RowPanelActive()) continue;
      const rtl::Integer shown = CellWidthWithoutLine(i + offset);
      const rtl::Integer limited = column->LimitWidth(shown);
      if (limited != shown)
        TCustomDBAxisGridVd::SetColWidths(i + offset, rtl::SaturatingAdd(limited, TRowMeasuresVd(*this).ColLineWidth()));
    }
    // The first visible grid column also holds the grouping indent, which is not the column's.
    rtl::Integer extra = ExtraFirstColumnWidth();
    for (rtl::Integer i = 0; i < columns->Count() && i + offset < fullCols; ++i) {
      TColumnVd* column = columns->Columns(i);
      if (!column->Visible() || RowPanelActive()) continue;
      const rtl::Integer newWidth = rtl::SaturatingSub(CellWidthWithoutLine(i + offset), extra);
      extra = 0;
      if (!fit) {
        column->SetWidth(newWidth);
        continue;
      }
      const rtl::Integer oldWidth = column->Width();
      if (newWidth == oldWidth) continue;
      if (OptionsVd().Contains(dghResizeWholeRightPart)) {
        TColumnWidthStepsVd(*this).ResizeRightPart(i, oldWidth, newWidth);
      } else if (column->AutoFitColWidth()) {
        const rtl::Integer oldInit = column->InitWidth();
        // A column that had no width has nothing to scale from: it starts from the new one.
        const rtl::Integer newInit = oldWidth < 1 ? newWidth : rtl::MulDiv(oldInit, newWidth, oldWidth);
        column->SetInitWidth(newInit);
        for (rtl::Integer j = i + 1; j < columns->Count(); ++j) {
          TColumnVd* next = columns->Columns(j);
          if (!next->Visible()) continue;
          next->SetInitWidth(std::max<rtl::Integer>(0, next->InitWidth() + oldInit - newInit));
          break;
        }
      } else {
        column->SetWidth(newWidth);
      }
    }
  } else {
    TCustomDBAxisGridVd::ColWidthsChanged();
  }
  InvalidateEditor();
  db::TDataSet* dataSet = DataLink() != nullptr ? DataLink()->DataSet() : nullptr;
  const bool hasData = DataLink() != nullptr && DataLink()->Active() && dataSet != nullptr && !dataSet->IsEmpty();
  if (hasData && LayoutLock() == 0 && UpdateLock() == 0)
    UpdateAllDataRowHeights();
  else
    FLayoutState->ColWidthsChanged = true;
  CallHandler(FLayoutState->OnColWidthsChanged, this);
  if (gridFilter != nullptr) {
    gridFilter->EndUpdate();
    resume.Release();
    UpdateFilterEdit(false);
  }
}

// The auto-fitting columns right of the resized one share what it took or gave, each in
// proportion to its width; with none of them wider than nothing, nothing is shared.
void TCustomDBGridVd::TColumnWidthStepsVd::ResizeRightPart(rtl::Integer DataCol, rtl::Integer OldWidth,
                                                           rtl::Integer NewWidth) {
  TDBGridColumnsVd* columns = G.Columns();
  TColumnVd* column = columns->Columns(DataCol);
  if (column->AutoFitColWidth())
    column->SetInitWidth(OldWidth < 1 ? NewWidth : rtl::MulDiv(column->InitWidth(), NewWidth, OldWidth));
  else
    column->SetWidth(NewWidth);
  std::vector<TColumnVd*> right;
  rtl::Integer d = 0;
  for (rtl::Integer j = DataCol + 1; j < columns->Count(); ++j) {
    TColumnVd* next = columns->Columns(j);
    if (!next->Visible() || !next->AutoFitColWidth()) continue;
    right.push_back(next);
    d += next->Width();
  }
  if (d <= 0) return;
  for (TColumnVd* next : right)
    next->SetInitWidth(std::max<rtl::Integer>(1, rtl::MulDiv(d + OldWidth - NewWidth, next->InitWidth(), d)));
}

void TCustomDBGridVd::SetColWidths(rtl::Integer ACol, rtl::Integer Value) {
  TDBGridColumnsVd* columns = Columns();
  TDBGridVdSelection* selection = SelectionVd();
  // An index left of the data columns is the grid's to refuse; taking the indicator off it
  // first could overflow.
  const rtl::Integer dataCol = ACol >= IndicatorOffset() ? ACol - IndicatorOffset() : -1;
  const bool selectedColumn = columns != nullptr && selection != nullptr && !RowPanelActive() &&
                              selection->SelectionType() == gstColumns && dataCol >= 0 && dataCol < columns->Count() &&
                              selection->Columns()->IndexOf(columns->Columns(dataCol)) >= 0;
  if (!selectedColumn) {
    TCustomDBAxisGridVd::SetColWidths(ACol, Value);
    return;
  }
  const rtl::Integer width = Options().Contains(dgColLines) && Value > 0 ? Value - 1 : Value;
  auto update = rtl::ScopedUpdate(*columns);
  TDBGridVdSelectionCols* selected = selection->Columns();
  for (rtl::Integer i = 0; i < selected->Count(); ++i) selected->Column(i)->SetWidth(width);
}

// The filter row's editor stays put while the columns move, then follows the selected one.
void TCustomDBGridVd::ColumnMoved(rtl::Integer FromIndex, rtl::Integer ToIndex) {
  TCustomDBAxisGridVd::ColumnMoved(FromIndex, ToIndex);
  STFilter()->BeginUpdate();
  rtl::ScopeExit followFilterRow([this] {
    STFilter()->EndUpdate();
    if (FParts->FilterRow != nullptr) FParts->FilterRow->SetFilterCol(SelectedIndex());
    UpdateFilterEdit(false);
  });
  TDBGridColumnsVd* columns = Columns();
  if (columns == nullptr) return;
  TDBGridVdSelection* selection = SelectionVd();
  if (selection != nullptr && selection->SelectionType() == gstColumns && selection->Columns()->Count() > 0) {
    TColumnWidthStepsVd(*this).MoveSelectedColumns(FromIndex, ToIndex);
    return;
  }
  const rtl::Integer from = GridColToDataCol(FromIndex);
  const rtl::Integer to = GridColToDataCol(ToIndex);
  if (from < 0 || from >= columns->Count()) return;
  columns->Columns(from)->SetIndex(to);
  CallHandler(FLayoutState->OnColumnMoved, this, from, to);
}

// The block lands where the dragged column landed: after the nearest unselected column left
// of the place it took when moving left, after the one at that place when moving right (the
// columns between shifted left under it), first when there is none.
void TCustomDBGridVd::TColumnWidthStepsVd::MoveSelectedColumns(rtl::Integer FromIndex, rtl::Integer ToIndex) {
  TDBGridColumnsVd* columns = G.Columns();
  TDBGridVdSelectionCols* selected = G.SelectionVd()->Columns();
  const auto isSelected = [selected](TColumnVd* Column) { return selected->IndexOf(Column) >= 0; };
  rtl::Integer dest = G.GridColToDataCol(ToIndex);
  if (ToIndex <= FromIndex) --dest;
  dest = std::min(dest, columns->Count() - 1);
  TColumnVd* anchor = nullptr;
  for (rtl::Integer i = dest; i >= 0 && anchor == nullptr; --i)
    if (!isSelected(columns->Columns(i))) anchor = columns->Columns(i);
  std::vector<TColumnVd*> order;
  const auto addBlock = [&order, selected] {
    for (rtl::Integer i = 0; i < selected->Count(); ++i) order.push_back(selected->Column(i));
  };
  if (anchor == nullptr) addBlock();
  for (rtl::Integer i = 0; i < columns->Count(); ++i) {
    TColumnVd* column = columns->Columns(i);
    if (isSelected(column)) continue;
    order.push_back(column);
    if (column == anchor) addBlock();
  }
  const bool defaultColumns = columns->State() == csDefault;
  {
    auto update = rtl::ScopedUpdate(*columns);
    for (size_t i = 0; i < order.size(); ++i) order[i]->SetIndex(static_cast<rtl::Integer>(i));
  }
  // Columns built from the fields follow the field order: the fields take the new one.
  if (!defaultColumns) return;
  for (size_t i = 0; i < order.size(); ++i) {
    db::TField* field = order[i]->Field();
    if (field != nullptr) field->SetIndex(static_cast<rtl::Integer>(i));
  }
}

const rtl::TNotifyEvent& TCustomDBGridVd::OnColWidthsChanged() const {
  return FLayoutState->OnColWidthsChanged;
}

void TCustomDBGridVd::SetOnColWidthsChanged(rtl::TNotifyEvent Value) {
  FLayoutState->OnColWidthsChanged = std::move(Value);
}

const TMovedEvent& TCustomDBGridVd::OnColumnMoved() const {
  return FLayoutState->OnColumnMoved;
}

void TCustomDBGridVd::SetOnColumnMoved(TMovedEvent Value) {
  FLayoutState->OnColumnMoved = std::move(Value);
}

// --- The column collection's changes, which the grid follows: the grid column widths, the
// width hand-over under auto-fit, the layout, the selected column, the editor and the
// grouping's footer items.

void TDBGridColumnsVd::Update(rtl::TCollectionItem* Item) {
  TCustomDBGridVd* grid = FDBGrid;
  // A grid being destroyed has let go of parts a repair would reach (its grouping, its
  // selection), and its handlers must not hear of columns going with it.
  if (grid == nullptr) return;
  const rtl::TComponentState state = grid->ComponentState();
  if (state.Contains(rtl::csLoading) || state.Contains(rtl::csDestroying)) return;
  if (Item != nullptr) {
    ColumnChanged(static_cast<TColumnVd*>(Item));
  } else {
    grid->SetSortMarkedColumns();
    grid->LayoutChanged();
  }
  RepairSelectedColumn();
  // The column under the current cell may now edit otherwise (read-only, lookup, button):
  // the editor reloads to follow it.
  if (grid->LayoutLock() == 0) grid->InvalidateEditor();
  // The grouping's footers keep one item per column, in the columns' order.
  TDBGridVdDataGroupsVd* grouping = grid->DataGrouping();
  if (grouping != nullptr && grouping->Active()) grouping->ColumnsChanged();
  grid->UpdateEditButtonsBox();
}

void TDBGridColumnsVd::ColumnChanged(TColumnVd* Column) {
  TCustomDBGridVd* grid = FDBGrid;
  const rtl::Integer gridCol = grid->DataColToGridCol(Column->Index());
  const bool inGrid = gridCol < grid->ColCount();
  if (inGrid) grid->InvalidateCol(gridCol);
  // The first visible column also holds the grouping indent: the column's full width is
  // what its grid column shows.
  const rtl::Integer full = Column->FullWidth();
  const rtl::Integer extra = full - Column->Width();
  const bool designing = grid->ComponentState().Contains(rtl::csDesigning);
  if (!grid->AutoFitColWidths() || designing) {
    const rtl::Integer lineWidth = grid->Options().Contains(dgColLines) ? grid->GridLineWidth() : 0;
    if (inGrid && full != rtl::SaturatingSub(grid->ColWidths(gridCol), lineWidth) && !grid->RowPanelActive()) {
      // The axis grid's width alone: the grid's own writer would spread it over a column
      // selection, and the width pushed here is this column's.
      grid->TCustomDBAxisGridVd::SetColWidths(gridCol, Column->Visible() ? rtl::SaturatingAdd(full, lineWidth) : 0);
    } else if (grid->TitleParams() != nullptr && grid->TitleParams()->MultiTitle()) {
      // A title spanning columns is made from every column under it: a change of one of them
      // may reshape it even when no width moved.
      grid->LayoutChanged();
    }
    return;
  }
  if (!inGrid) return;
  const rtl::Integer oldInit = Column->InitWidth();
  const rtl::Integer shown = grid->ColWidths(gridCol) - extra;
  const rtl::Integer newInit = shown < 1 ? Column->Width() : rtl::MulDiv(oldInit, Column->Width(), shown);
  Column->SetInitWidth(newInit);
  // The right neighbour gives the width taken, or takes the width given.
  if (gridCol < grid->ColCount() - 1 && Column->Index() + 1 < Count()) {
    TColumnVd* next = Columns(Column->Index() + 1);
    next->SetInitWidth(std::max(0, next->InitWidth() + oldInit - newInit));
  }
  grid->LayoutChanged();
}

void TDBGridColumnsVd::RepairSelectedColumn() {
  TColumnVd* firstVisible = FirstVisibleColumn();
  if (firstVisible == nullptr) return;
  const rtl::Integer selected = FDBGrid->SelectedIndex();
  const bool beyond = selected >= Count();
  const bool hidden = selected >= 0 && !beyond && !Columns(selected)->Visible();
  if (beyond || hidden) FDBGrid->SetSelectedIndex(firstVisible->Index());
}

}  // namespace vd
