/*
 * Takes the grid's row-panel, column-sizing and selection-scroll mouse calls without acting on
 * them. Only the title sizing query hands back a result.
 */
#include "grids/dbgrid/dbgrid.h"

namespace vd {

void TCustomDBGridVd::RowPanelTitleMouseDown(ui::TMouseButton, ui::TShiftState, int, int) {}
void TCustomDBGridVd::RowPanelDataMouseDown(ui::TMouseButton, ui::TShiftState, int, int) {}
void TCustomDBGridVd::RowPanelMouseUp(ui::TMouseButton, ui::TShiftState, int, int) {}
void TCustomDBGridVd::RowPanelDataMouseUp(ui::TMouseButton, ui::TShiftState, int, int) {}
void TCustomDBGridVd::TracedColSizingMove(int) {}
void TCustomDBGridVd::TracedColSizingEnd() {}
void TCustomDBGridVd::SelectionAutoScroll() {}
void TCustomDBGridVd::SortMarkingChanged() {}
void TCustomDBGridVd::CalcTitleColSizingState(int, int, rtl::Integer&, rtl::Integer&, rtl::Integer& Index,
                                              TDBGridVdState& State) {
  // Index -1 with the normal state reports no column to size; the two unnamed integer references
  // stay untouched.
  Index = -1;
  State = dgsNormal;
}

}  // namespace vd
