// TCustomDBGridVd: the filter buttons inside the title cells and the drop-down form they open.

#include "grids/dbgrid/dbgrid.h"

namespace vd {

// The buttons and their form land in steps; until they do no point is on a button and no
// form opens.
bool TCustomDBGridVd::PointInTitleFilterButton(const gfx::TPoint&, const gfx::TRect&, gfx::TRect& ButtonRect,
                                               TColumnVd*) {
  ButtonRect = gfx::TRect{};
  return false;
}

void TCustomDBGridVd::DropDownTitleFilter(TColumnVd*) {}

void TCustomDBGridVd::ShowTitleFilterDropDown(TColumnVd*, const gfx::TRect&) {}

bool TCustomDBGridVd::InTitleFilterListboxVisible() const { return false; }

void TCustomDBGridVd::HideInTitleFilterListbox() {}

}  // namespace vd
