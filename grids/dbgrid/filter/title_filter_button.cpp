// TCustomDBGridVd: the filter row's current cell, which a column whose filter is hidden
// cannot hold.

#include "components/edit/db_edit/db_edit.h"
#include "components/tools/windows/popup_menus.h"
#include "grids/dbgrid/paint/cell_area.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_filter.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"

namespace vd {

// Starts from the axis grid's answer and can only turn it into a refusal, never allow a cell that
// was refused there.
bool TCustomDBGridVd::SelectCell(rtl::Integer ACol, rtl::Integer ARow) {
  const bool result = TCustomDBAxisGridVd::SelectCell(ACol, ARow);
  rtl::Integer areaRow = 0;
  rtl::Integer areaCol = 0;
  // Rows outside 0 to TopDataOffset() - 1 return before their area type is looked up.
  if (Columns() == nullptr || ARow < 0 || ARow >= TopDataOffset() ||
      GetCellAreaType(ACol, ARow, areaRow, areaCol).VertType != vctSubTitleVd) return result;
  const rtl::Integer dataCol = GridColToDataCol(ACol);
  // The range check comes first, as Columns(dataCol) needs a valid index.
  if (dataCol >= 0 && dataCol < Columns()->Count() && !Columns()->Columns(dataCol)->STFilter()->Visible()) return false;
  return result;
}

}  // namespace vd
