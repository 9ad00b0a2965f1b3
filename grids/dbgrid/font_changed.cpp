#include "components/edit/edit_buttons_box.h"
#include "components/edit/edit_image.h"
#include "grids/dbgrid/columns/column_filter.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/layout/layout_steps.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "platform/rtl/scope.h"

namespace vd {

void TCustomDBGridVd::FontChanged() { HandleCmFontChanged(); }

// The fonts that follow the grid's take it again inside one layout, so the grid lays itself
// out once for all of them; the grouping's font joins them with the grouping. The rows are
// measured from the new font once that layout has closed, also when a refresh failed, the
// columns' own refresh in the axis grid's step among them: the standard row height too, which
// was measured from the old font.
void TCustomDBGridVd::HandleCmFontChanged() {
  rtl::ScopeExit measureRows([this] {
    // Nothing is measured while the grid is made, loaded or freed.
    if (ComponentState().Contains(rtl::csLoading) || ComponentState().Contains(rtl::csDestroying) ||
        FooterParams() == nullptr)
      return;
    TLayoutStepsVd(*this).UpdateStdDefaultRowHeight();
    UpdateAllDataRowHeights();
  });
  TCustomDBAxisGridVd::FontChanged();
  BeginLayout();
  rtl::ScopeExit endLayout([this] { EndLayout(); });
  if (EmptyDataInfo() != nullptr) EmptyDataInfo()->RefreshDefaultFont();
  if (TitleParams() != nullptr) TitleParams()->RefreshDefaultFont();
  if (FooterParams() != nullptr) FooterParams()->RefreshDefaultFont();
  if (STFilter() != nullptr) STFilter()->RefreshDefaultFont();
}

}  // namespace vd
