// The bar's edit-button geometry that the place boxes ask for, in its plainest form.

#include "components/tools/button_painting.h"
#include "components/tools/edit_buttons.h"
#include "grids/axis/axis_bar.h"
#include "grids/axis/axis_bar_buttons.h"
#include "grids/axis/axis_grid.h"
#include "platform/gfx/metrics.h"

namespace vd {

rtl::Integer TAxisBarVd::MainEditButtonWidth() {
  if (EditButton()->Width() != 0) return EditButton()->Width();
  TCustomDBAxisGridVd* grid = Grid();
  if (grid != nullptr && grid->Flat()) return DefaultEditButtonWidthVd() + (StyleServicesEnabledVd() ? 0 : 1);
  return gfx::GetSystemMetrics(gfx::SM_CXVSCROLL);
}

}  // namespace vd
