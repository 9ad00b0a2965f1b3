// The lookup grid's key row colours, its special row drawn in the row under the titles, and
// the column font colour: the data grid's drawing until the lookup grid's own lands.
#include "grids/addons/dblookup_grid.h"

namespace vd {

bool TDBLookupGridVd::HighlightDataCellColor(rtl::Integer DataCol, rtl::Integer DataRow, const rtl::String& Value,
                                             TGridDrawState AState, gfx::TColor& AColor, gfx::TFont* AFont) {
  return TCustomDBGridVd::HighlightDataCellColor(DataCol, DataRow, Value, AState, AColor, AFont);
}

void TDBLookupGridVd::HighlightLookupGridCellColor(rtl::Integer /*DataCol*/, rtl::Integer /*DataRow*/,
                                                   gfx::TFont* /*AFont*/, gfx::TColor& /*BackColor*/,
                                                   TGridDrawState /*State*/, const rtl::String& /*Text*/,
                                                   bool /*IsKeyCell*/) {}

rtl::Integer TDBLookupGridVd::UnderTitleFilterRowCount() const {
  const bool specRow = FSpecRow != nullptr && FSpecRow->Visible();
  return TCustomDBGridVd::UnderTitleFilterRowCount() + (specRow ? 1 : 0);
}

bool TDBLookupGridVd::CellHas3DLook(rtl::Integer ACol, rtl::Integer ARow, TGridDrawState State) {
  return TCustomDBGridVd::CellHas3DLook(ACol, ARow, State);
}

void TDBLookupGridVd::DrawSubTitleCell(rtl::Integer ACol, rtl::Integer ARow, const TCellAreaTypeVd& AreaType,
                                       TGridDrawState AState, const gfx::TRect& ARect, rtl::Integer AreaRow,
                                       rtl::Integer DataCol) {
  TCustomDBGridVd::DrawSubTitleCell(ACol, ARow, AreaType, AState, ARect, AreaRow, DataCol);
}

gfx::TColor TDBLookupGridVd::ColumnFontColorFromStyle(TColumnVd* Column, TGridDrawState State) {
  return TCustomDBGridVd::ColumnFontColorFromStyle(Column, State);
}

}  // namespace vd
