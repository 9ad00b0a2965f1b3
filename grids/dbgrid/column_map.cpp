/*
 * Maps data columns to grid columns and moves the selection between them, with the default row
 * height and a temporary switch of the active record beside it. Data columns count from zero,
 * while grid columns start with the indicator ones, so the two differ by IndicatorOffset. In a row
 * panel every data column shares one grid column, and the selected one is kept separately as
 * InRowPanelCol.
 */
#include <algorithm>

#include "grids/dbgrid/column_measure.h"
#include "grids/dbgrid/dbgrid.h"

namespace vd {

TGridAxisBarsVd* TCustomDBGridVd::CreateAxisBars() {
  return rtl::Create<TDBGridColumnsVd>(this, TDBGridColumnVd::StaticClass());
}

TDBGridColumnsVd* TCustomDBGridVd::Columns() const { return static_cast<TDBGridColumnsVd*>(AxisBars()); }

rtl::Integer TCustomDBGridVd::DataColToGridCol(rtl::Integer DataCol) const {
  if (RowPanelActive()) return IndicatorOffset();
  return DataCol + IndicatorOffset();
}

// The inverse of DataColToGridCol outside a row panel only. With an offset of 1, grid column 3
// gives 2, and indicator column 0 gives -1.
rtl::Integer TCustomDBGridVd::GridColToDataCol(rtl::Integer ACol) const { return ACol - IndicatorOffset(); }

rtl::Integer TCustomDBGridVd::GetSelectedIndex() {
  if (RowPanelActive()) return InRowPanelCol();
  return GridColToDataCol(Col());
}

void TCustomDBGridVd::SetSelectedIndex(rtl::Integer Value) { SelectDataColumn(Value, 0, false); }

void TCustomDBGridVd::SelectDataColumn(rtl::Integer DataCol, rtl::Integer Direction, bool Select) {
  TDBGridColumnsVd* columns = Columns();
  if (columns == nullptr) return;
  if (EditorMode() && DataLink()->Active()) DataLink()->UpdateRecord();
  // The contra columns at the end cannot be selected: with 6 columns, 1 of them contra, last is 4.
  // Without a selectable column last is negative, and the clamp below would get an invalid range.
  const rtl::Integer last = columns->Count() - ContraColCount() - 1;
  if (last < 0) return;
  DataCol = std::clamp(DataCol, rtl::Integer{0}, last);
  if (Direction != 0) {
    // Hidden columns are skipped in the direction of travel: if 2 and 3 are hidden, asking for 2
    // lands on 4 going forward and on 1 going back. Direction 0 takes the column as asked, hidden
    // or not.
    const rtl::Integer step = Direction > 0 ? 1 : -1;
    while (DataCol >= 0 && DataCol <= last && !columns->Columns(DataCol)->Visible()) DataCol += step;
    if (DataCol < 0 || DataCol > last) return;
  }
  // Leaving and entering a column are announced once the grid's column events are built.
  const rtl::Integer gridCol = DataColToGridCol(DataCol);
  // Until the layout sizes the grid to its columns, a column may have no grid column yet.
  if (gridCol >= ColCount() || Row() < 0) return;
  HideEditor();
  // Set before the focus moves, since in a row panel gridCol is the same for every data column and
  // cannot tell them apart.
  if (RowPanelActive()) SetInRowPanelCol(DataCol);
  FocusCell(gridCol, Row(), !Select);
}

rtl::Integer TCustomDBGridVd::CalcStdDefaultRowHeight() {
  const rtl::Integer textHeight = TextHeightInFontVd(this, Font(), u"Wg");
  return textHeight + (Flat() ? 1 : 3) + (Options().Contains(dgRowLines) ? GridLineWidth() : 0);
}

rtl::Integer TCustomDBGridVd::TopDataOffset() const { return TitleRowCount() + UnderTitleFilterRowCount(); }

// Must be paired with InstantReadLeave and not nested: there is one slot for the old record, and a
// second call would overwrite it.
void TCustomDBGridVd::InstantReadEnter(rtl::Integer DataRow) {
  FColumnsState.OldActiveRecord = DataLink()->ActiveRecord();
  DataLink()->SetActiveRecord(DataRow);
}

void TCustomDBGridVd::InstantReadLeave() {
  DataLink()->SetActiveRecord(FColumnsState.OldActiveRecord);
  FColumnsState.OldActiveRecord = -1;
}

void TCustomDBGridVd::OptimizeColsWidth(TColumnsVdList*) {}

// The cache lives in the column's lookup data, which sizes it to the in-memory table.
void TCustomDBGridVd::RebuildColumnLookupCache(TColumnVd* Column) {
  if (Column != nullptr)
    Column->RebuildLookupCache();
  else
    Invalidate();
}

ui::TPopupMenu* TCustomDBGridVd::InternalGetCellPopupMenu(const gfx::TPoint&, const TGridCoord&, const gfx::TPoint&,
                                                          const TCellAreaTypeVd&, const TGridCoord&, bool, TColumnVd*,
                                                          TGroupDataTreeNodeVd*) {
  return nullptr;
}

bool TCustomDBGridVd::IsDrawEditButton(TColumnVd* Column) { return Column->AlwaysShowEditButton(); }

}  // namespace vd
