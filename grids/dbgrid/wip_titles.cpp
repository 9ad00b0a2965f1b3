/*
 * Gives fixed answers for title painting and hot-tracking: the grid counts as idle, no edit button
 * is hot and the sort marker takes no room.
 */
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_style.h"

namespace vd {

bool TCustomDBGridVd::HighlightNonDataCellColor(rtl::Integer, rtl::Integer, gfx::TFont*, gfx::TColor&, bool,
                                                TGridDrawState, const TCellAreaTypeVd&, rtl::Integer, rtl::Integer) {
  // False comes back with the caller's font and colour untouched.
  return false;
}

bool TCustomDBGridVd::IsGridIdle() { return true; }

rtl::Integer TCustomDBGridVd::HotTrackEditButton() const { return -1; }

bool TCustomDBGridVd::MouseInTrackRowRect() const { return false; }

gfx::TSize TDBGridVdStyle::GetSortMarkerSize(gfx::TCanvas*, TSortMarkerStyleVd) { return gfx::TSize{}; }

void TDBGridVdStyle::DrawSortMarker(gfx::TCanvas*, TSortMarkerStyleVd, TColumnVd*, TSortMarkerVd, bool,
                                    const gfx::TRect&) {}

// The rectangle passed by non-const reference keeps the value the caller gave it.
void TDBGridVdStyle::DrawTitleCellBackground(TCustomDBGridVd*, TColumnVd*, gfx::TCanvas*, const gfx::TRect&,
                                             gfx::TRect&, TGridDrawState, TDBGridDrawTitleCellParamsVd*,
                                             const gfx::TRect&) {}

}  // namespace vd
