#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_style.h"

namespace vd {

bool TDBGridVdStyle::HighlightDataCellColor(TCustomDBGridVd*, rtl::Integer, rtl::Integer, rtl::Integer, rtl::Integer,
                                            const rtl::String&, TGridDrawState&, bool, gfx::TColor&, gfx::TFont*) {
  return false;
}

bool TDBGridVdStyle::HighlightNonDataCellColor(TCustomDBGridVd*, rtl::Integer, rtl::Integer, gfx::TFont*, gfx::TColor&,
                                               bool, TGridDrawState, const TCellAreaTypeVd&, rtl::Integer,
                                               rtl::Integer) {
  return false;
}

void TCustomDBGridVd::GetCellParams(TColumnVd*, gfx::TFont*, gfx::TColor&, TGridDrawState) {}

}  // namespace vd
