#include "components/edit/db_edit/db_edit.h"
#include "components/tools/windows/popup_menus.h"
#include "grids/dbgrid/columns/column.h"

#include <algorithm>

#include "components/grid/layout/grid_axis.h"
#include "grids/dbgrid/columns/column_measure.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/columns/columns_list.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"

namespace vd {

namespace {

constexpr rtl::Integer kNoGridWidth = 64;
// What a cell adds around its text: two pixels a side.
constexpr rtl::Integer kCellTextPadding = 4;

bool GridLoading(TCustomDBGridVd* Grid) { return Grid->ComponentState().Contains(rtl::csLoading); }

// A column wider than the grid's coordinates reach shows nothing more, and would overflow the
// sums its cells are laid out and painted with.
constexpr rtl::Integer kMaxColumnWidth = static_cast<rtl::Integer>(kGridCoordLimit);

}  // namespace

rtl::Integer TColumnVd::Width() { return AssignedValues().Contains(cvWidth) ? FWidth : DefaultWidth(); }

rtl::Integer TColumnVd::DefaultWidth() {
  TCustomDBGridVd* grid = Grid();
  if (grid == nullptr) return kNoGridWidth;
  db::TField* field = Field();
  if (field == nullptr) return grid->DefaultColWidth();
  const TFontMeasureVd measure = MeasureFontVd(grid, Font());
  return field->DisplayWidth() * (measure.ZeroWidth - measure.Overhang) + measure.Overhang + kCellTextPadding;
}

void TColumnVd::SetWidth(rtl::Integer Value) {
  // A negative width is no width: it must not collapse the column nor wipe the field's
  // display width, which the next default width is made from.
  if (Value < 0) return;
  Value = std::min(Value, kMaxColumnWidth);
  TCustomDBGridVd* grid = Grid();
  bool record = true;
  if (!Stored() && grid != nullptr) {
    db::TField* field = Field();
    if (grid->HandleAllocated() && field != nullptr && grid->UpdateFields()) {
      const TFontMeasureVd measure = MeasureFontVd(grid, Font());
      if (measure.ZeroWidth > 0)
        field->SetDisplayWidth((Value + measure.AveCharWidth / 2 - measure.Overhang - 3) / measure.ZeroWidth);
    }
    record = !grid->LayoutFromDataset() || AssignedValues().Contains(cvWidth);
  }
  if (record && (AssignedValues().Contains(cvWidth) || Value != DefaultWidth() ||
                 (grid != nullptr && GridLoading(grid)))) {
    FWidth = Value;
    IncludeAssignedValue(cvWidth);
    if (FMaxWidth > 0 && FWidth > FMaxWidth) FWidth = FMaxWidth;
    if (FMinWidth > 0 && FWidth < FMinWidth) FWidth = FMinWidth;
    // A least width beyond the reach of the coordinates cannot widen the column past it.
    FWidth = std::min(FWidth, kMaxColumnWidth);
  }
  // A row panel's cells share their widths: there the change covers all columns.
  if (grid != nullptr) Changed(grid->RowPanelActive());
}

void TColumnVd::SetMaxWidth(rtl::Integer Value) {
  FMaxWidth = Value;
  if (Value > 0 && Width() > Value) SetWidth(Value);
}

void TColumnVd::SetMinWidth(rtl::Integer Value) {
  FMinWidth = Value;
  if (Value > 0 && Width() < Value) SetWidth(Value);
}

// In a grid that fits its columns to its width, a column that joins or leaves the fitting
// goes back to the width it was first given.
void TColumnVd::SetAutoFitColWidth(bool Value) {
  if (FAutoFitColWidth == Value) return;
  FAutoFitColWidth = Value;
  TCustomDBGridVd* grid = Grid();
  if (grid != nullptr && grid->AutoFitColWidths() && !GridLoading(grid)) SetWidth(InitWidth());
  Changed(false);
}

// The grouping indent belongs to the grid column of the first visible column, not to the
// column's own width.
rtl::Integer TColumnVd::FullWidth() {
  TCustomDBGridVd* grid = Grid();
  if (grid == nullptr || !Visible() || grid->Columns() == nullptr) return Width();
  TDBGridColumnsVd* columns = grid->Columns();
  for (rtl::Integer i = 0; i < Index(); ++i)
    if (columns->Columns(i)->Visible()) return Width();
  return Width() + grid->ExtraFirstColumnWidth();
}

rtl::Integer TColumnVd::LimitWidth(rtl::Integer W) const {
  if (FMaxWidth > 0 && W > FMaxWidth) W = FMaxWidth;
  if (FMinWidth > 0 && W < FMinWidth) W = FMinWidth;
  return std::min(W, kMaxColumnWidth);
}

void TColumnVd::OptimizeWidth() {
  TCustomDBGridVd* grid = Grid();
  if (grid == nullptr) return;
  rtl::Owned<TColumnsVdList> one(rtl::Create<TColumnsVdList>());
  one->Add(this);
  const TDBGridVdCenter* centre = grid->CenterOrDefault();
  grid->OptimizeColsWidth(one.get(), -1, centre != nullptr ? centre->ColWidthsOptimizationMaxWaitingTime() : 0);
}

}  // namespace vd
