/*
 * Bounds the data cells by inclusive corners: 10 rows, 2 of them contra, end at row 7.
 */
#include "grids/dbgrid/dbgrid.h"

namespace vd {

TGridRect TCustomDBGridVd::DataBox() const {
  return TGridRect{IndicatorOffset(), TopDataOffset(), ColCount() - 1, RowCount() - 1 - ContraRowCount()};
}

gfx::TRect TCustomDBGridVd::DataRect() {
  gfx::TRect rect;
  BoxRect(DataBox(), rect);
  return rect;
}

}  // namespace vd
