// The data grid once a stream has been read into it, and the grid scaled with its form.

#include "components/edit/combo_box/combo_box.h"
#include "components/tools/windows/popup_menus.h"
#include "grids/axis/grouping/grid_grouping.h"
#include "grids/axis/grouping/group_footers.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_footer.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/parts/sum_list.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/scope.h"

namespace vd {

namespace {

void ScaleFontVd(gfx::TFont* Font, int M, int D) { Font->SetSize(rtl::MulDiv(Font->Size(), M, D)); }

}  // namespace

void TCustomDBGridVd::Loaded() {
  SyncColumnResizeOptions(Options(), OptionsVd());
  TDBGridColumnsVd* columns = Columns();
  if (columns != nullptr && columns->Count() > 0) {
    SetColCount(FixedColCount() + columns->Count());
    // Auto-fit spreads the client width in proportion to these, so the widths the stream
    // gave are the proportions the user laid out.
    if (AutoFitColWidths() && !Designing()) {
      columns->BeginUpdate();
      rtl::ScopeExit endUpdate([columns] { columns->EndUpdate(); });
      for (rtl::Integer i = 0; i < columns->Count(); ++i) {
        TColumnVd* column = columns->Columns(i);
        column->SetInitWidth(column->Width());
      }
    }
  }
  // The titles were read with their indexes alone; the list is what marking works on.
  SetSortMarkedColumns();
  TCustomDBAxisGridVd::Loaded();
  // The levels bind their column names and the footers their columns, now that all of them
  // exist.
  if (TDBGridVdDataGroupsVd* groups = DataGrouping()) groups->Loaded();
  // The sum list held back while the stream set its dataset and its Active flag.
  if (DataSource() != nullptr && SumList() != nullptr) SumList()->Loaded();
  // No design-time controller is registered with any grid, and a row detail panel is shown
  // at design time only, which this system never runs.
  if (FixedColCount() < ColCount() && Row() >= 0 && Row() < RowCount()) SetCol(FixedColCount());
}

void TCustomDBGridVd::ChangeScale(int M, int D) {
  if (M != D && D != 0) {
    // Fonts follow the form's scale unless they follow the parent's font, which scales by
    // itself; so does a footer font that follows the grid's.
    const bool scaleFonts = !ParentFont();
    if (scaleFonts && FooterParams() != nullptr && !FooterParams()->ParentFont())
      ScaleFontVd(FooterParams()->Font(), M, D);
    TDBGridColumnsVd* columns = Columns();
    columns->BeginUpdate();
    rtl::ScopeExit endUpdate([columns] { columns->EndUpdate(); });
    rtl::Integer sum = 0;
    rtl::Integer scaledSum = 0;
    for (rtl::Integer i = 0; i < columns->Count(); ++i) {
      TColumnVd* column = columns->Columns(i);
      if (scaleFonts) {
        if (column->Footer()->IsFontStored()) ScaleFontVd(column->Footer()->Font(), M, D);
        TColumnFootersVd* footers = column->Footers();
        for (rtl::Integer j = 0; j < footers->Count(); ++j)
          if (footers->GetFooter(j)->IsFontStored()) ScaleFontVd(footers->GetFooter(j)->Font(), M, D);
      }
      // Each width is the difference of two scaled running sums: the total scales exactly
      // and no column carries the rounding of the ones before it.
      sum += column->Width();
      const rtl::Integer next = rtl::MulDiv(sum, M, D);
      column->SetWidth(next - scaledSum);
      scaledSum = next;
    }
    if (TGridDataGroupsVd* groups = DataGrouping(); groups != nullptr && scaleFonts) {
      if (!groups->ParentFont()) ScaleFontVd(groups->Font(), M, D);
      TGridDataGroupLevelsVd* levels = groups->GroupLevels();
      for (rtl::Integer i = 0; i < levels->Count(); ++i)
        if (!levels->Items(i)->ParentFont()) ScaleFontVd(levels->Items(i)->Font(), M, D);
      TGridDataGroupFootersVd* footers = groups->Footers();
      for (rtl::Integer i = 0; i < footers->Count(); ++i)
        if (!footers->Items(i)->ParentFont()) ScaleFontVd(footers->Items(i)->Font(), M, D);
    }
  }
  // A grid without a parent has no window to make yet.
  if (Parent() != nullptr) HandleNeeded();
  TCustomDBAxisGridVd::ChangeScale(M, D);
}

}  // namespace vd
