/*
 * Answers several of the grid's cell-painting calls with fixed results and draws nothing. The
 * queries return false, and the drawing and reset methods have empty bodies.
 */
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_style.h"

namespace vd {

void TCustomDBGridVd::DrawIndicatorCell(rtl::Integer, rtl::Integer, const TCellAreaTypeVd&, TGridDrawState,
                                        const gfx::TRect&, rtl::Integer, rtl::Integer) {}

bool TCustomDBGridVd::IsCellDrawnByThemes(rtl::Integer, rtl::Integer, bool, const TCellAreaTypeVd&, TGridDrawState,
                                          rtl::Integer, rtl::Integer) {
  return false;
}

void TCustomDBGridVd::ResetHideDuplicatesFlags() {}

// The string passed by reference stays as the caller set it.
bool TCustomDBGridVd::CheckColumnDuplicateValues(TColumnVd*, rtl::Integer, rtl::String&, bool) { return false; }

void TCustomDBGridVd::CheckCellDuplicates(TColumnVd*, rtl::Integer, const gfx::TRect&, TColCellParamsVd*,
                                          bool& NextRowRepeats) {
  // The caller's flag is written on each call, so a value left from an earlier row cannot carry
  // over.
  NextRowRepeats = false;
}

void TCustomDBGridVd::DrawRequiredMark(TColumnVd*, const gfx::TRect&, TColCellParamsVd*) {}

void TCustomDBGridVd::DrawIncSearchHighlight(TColumnVd*, const gfx::TRect&, TColCellParamsVd*) {}

void TDBGridVdStyle::GetThemeTitleFillRect(gfx::TRect&, bool, bool) {}

}  // namespace vd
