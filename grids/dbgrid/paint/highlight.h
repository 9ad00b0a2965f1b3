#pragma once
// The marks a data cell's painting adds over its value: values hidden where they repeat the
// row above, the required mark and the incremental search's text. Each is a step of the
// painting of one cell of Grid, called as the cell painting calls it; they need only the
// grid's public operations, so the grid is named without its header.

#include "platform/gfx/types.h"
#include "platform/rtl/types.h"

namespace vd {

class TColCellParamsVd;
class TColumnVd;
class TCustomDBGridVd;

// Every column's row flags emptied, at the start of a paint that hides duplicates.
void ResetHideDuplicatesFlags(TCustomDBGridVd& Grid);
// For a shown value of a column that hides duplicates: NextRowRepeats answers whether the
// row below shows the same value, and a value the row above shows already is cleared from
// Params, its image with it.
void CheckCellDuplicates(TCustomDBGridVd& Grid, TColumnVd* Column, rtl::Integer DataRow, const gfx::TRect& CellRect,
                         TColCellParamsVd* Params, bool& NextRowRepeats);
// The dotted red line under an empty required value of the record being edited, when due.
void DrawRequiredMark(TCustomDBGridVd& Grid, TColumnVd* Column, const gfx::TRect& FillRect, TColCellParamsVd* Params);
// The searched text over the start of the cell's text, where the text shows it.
void DrawIncSearchHighlight(TCustomDBGridVd& Grid, TColumnVd* Column, const gfx::TRect& FillRect,
                            TColCellParamsVd* Params);

}  // namespace vd
