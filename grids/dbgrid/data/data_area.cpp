#include "grids/dbgrid/dbgrid.h"

namespace vd {

TGridRect TCustomDBGridVd::DataBox() const {
  // The trailing columns are data columns pinned to the right; the trailing rows are footers.
  return TGridRect{IndicatorOffset(), TopDataOffset(), FullColCount() - 1, RowCount() - 1};
}

gfx::TRect TCustomDBGridVd::DataRect() {
  gfx::TRect rect;
  BoxRect(DataBox(), rect);
  return rect;
}

}  // namespace vd
