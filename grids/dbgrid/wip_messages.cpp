#include "grids/dbgrid/dbgrid.h"

namespace vd {

void TCustomDBGridVd::SortMarkingChanged() {}

// No filter row takes a press yet: every press goes to the axis grid.
void TCustomDBGridVd::HandleWmLButtonDown(ui::TMessage& Message) { TCustomDBAxisGridVd::Dispatch(Message); }

void TCustomDBGridVd::HandleWmRButtonDown(ui::TMessage& Message) { TCustomDBAxisGridVd::Dispatch(Message); }

void TCustomDBGridVd::CalcTitleColSizingState(int, int, rtl::Integer&, rtl::Integer&, rtl::Integer& Index,
                                              TDBGridVdState& State) {
  Index = -1;
  State = dgsNormal;
}

}  // namespace vd
