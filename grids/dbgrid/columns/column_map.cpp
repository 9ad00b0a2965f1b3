/*
 * Maps between data columns, counted from zero, and grid columns, which start after the indicator,
 * and moves the current column. In the ordinary layout the current column follows from the focused
 * grid column; in an active row panel all columns share one grid column and the panel keeps the
 * current one. SelectDataColumn is the path for changing it, and it runs the exit and enter
 * handlers, the editor and the rectangular selection in a fixed order.
 */
#include <algorithm>

#include "grids/axis/bars/bar_kinds.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_measure.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/columns/dbgrid_column.h"
#include "grids/dbgrid/data/selection.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/dbgrid/parts/row_detail.h"
#include "grids/dbgrid/parts/row_panel.h"
#include "grids/dbgrid/parts/row_panel_part.h"
#include "platform/gfx/style.h"

namespace vd {

// The cast in Columns relies on this being the collection's class.
TGridAxisBarsVd* TCustomDBGridVd::CreateAxisBars() {
  return rtl::Create<TDBGridColumnsVd>(this, TDBGridColumnVd::StaticClass());
}

TDBGridColumnsVd* TCustomDBGridVd::Columns() const { return static_cast<TDBGridColumnsVd*>(AxisBars()); }

TAxisBarsVdList* TCustomDBGridVd::CreateVisibleAxisBars() { return rtl::Create<TColumnsVdList>(); }

// Made by the factory above, so the typed view holds.
TColumnsVdList* TCustomDBGridVd::VisibleColumns() const { return static_cast<TColumnsVdList*>(VisibleAxisBars()); }

// With an indicator offset of 1, data column 2 is grid column 3; in an active row panel each data
// column gives 1.
rtl::Integer TCustomDBGridVd::DataColToGridCol(rtl::Integer DataCol) const {
  if (RowPanelActive()) return IndicatorOffset();
  return DataCol + IndicatorOffset();
}

// An indicator column gives a negative result, so callers check the range before using it as an
// index. It does not undo DataColToGridCol in a row panel.
rtl::Integer TCustomDBGridVd::GridColToDataCol(rtl::Integer ACol) const { return ACol - IndicatorOffset(); }

rtl::Integer TCustomDBGridVd::GetSelectedIndex() {
  if (RowPanelActive()) return FParts->RowPanel->CurrentColumn();
  return GridColToDataCol(Col());
}

void TCustomDBGridVd::SetSelectedIndex(rtl::Integer Value) { SelectDataColumn(Value, 0, false); }

// Direction says which way to look for a visible column when DataCol is hidden; 0 takes DataCol as
// it is. DataCol is clamped first, so an index out of range lands on the first or last selectable
// column.
void TCustomDBGridVd::SelectDataColumn(rtl::Integer DataCol, rtl::Integer Direction, bool ExtendSelection) {
  TDBGridColumnsVd* columns = Columns();
  if (columns == nullptr) return;
  if (DataLink()->Active()) DataLink()->UpdateRecord();
  // The contra columns sit at the end and cannot be selected: of 10 columns with 2 contra ones,
  // the last is 7.
  const rtl::Integer last = columns->Count() - ContraColCount() - 1;
  if (last < 0) return;
  DataCol = std::clamp(DataCol, rtl::Integer{0}, last);
  if (Direction != 0) {
    const rtl::Integer step = Direction > 0 ? 1 : -1;
    while (DataCol >= 0 && DataCol <= last && !columns->Columns(DataCol)->Visible()) DataCol += step;
    // No visible column is left that way, so the current one stays.
    if (DataCol < 0 || DataCol > last) return;
  }
  // A rectangle of cells grows from the cell the extending run started at.
  const bool extendRect = ExtendSelection && DataLink()->Active() && IsSelectionAllowed(gstRectangle);
  // The anchor must be set before the focus moves, while SelectedIndex still names the old column;
  // the call near the end then extends the rectangle to the new one.
  if (extendRect && SelectionVd()->SelectionType() != gstRectangle)
    SelectionVd()->Rect()->Select(SelectedIndex(), DataLink()->DataSet()->Bookmark(), false);
  // Until the layout sizes the grid to its columns, a column may have no grid column yet.
  if (DataColToGridCol(DataCol) >= ColCount() || Row() < 0) return;
  if (DataCol != SelectedIndex()) {
    // A handler run by ColExit may select a column itself. The flag keeps that nested call from
    // raising ColExit again.
    if (!FBinding->InColExit) {
      const rtl::Integer before = SelectedIndex();
      {
        rtl::TemporaryChange inColExit(FBinding->InColExit, true);
        ColExit();
      }
      // The handler went elsewhere itself; its column stands.
      if (SelectedIndex() != before) return;
    }
    const bool alwaysShowEditor = Options().Contains(dgAlwaysShowEditor);
    if (!alwaysShowEditor) HideEditor();
    // The grid column is the same for every column of the panel, so the panel's own current column
    // is set before the cell is focused.
    if (RowPanelActive()) {
      SetInRowPanelCol(DataCol);
      FocusCell(FixedColCount(), Row(), !ExtendSelection);
      // Themed titles mark the current column of the panel.
      if (gfx::StyleServicesEnabled()) {
        for (rtl::Integer r = 0; r < TopDataOffset(); ++r) InvalidateRow(r);
      }
    } else if (!Options().Contains(dgRowSelect)) {
      FocusCell(DataColToGridCol(DataCol), Row(), !ExtendSelection);
    }
    SetEditorClickTime(0);
    // The filter row's editor keeps the cell editor hidden while it is open.
    if (alwaysShowEditor && !BarKindOfVd(columns->Columns(DataCol)).StepsInPlace && !FilterEditMode()) ShowEditor();
    ColEnter();
  }
  StopInplaceSearch();
  if (extendRect) SelectionVd()->Rect()->Select(SelectedIndex(), DataLink()->DataSet()->Bookmark(), true);
  // Read again because the handlers or a row-select grid may leave another column current than
  // DataCol.
  const rtl::Integer selected = SelectedIndex();
  if (selected >= 0 && selected < columns->Count()) columns->SetUpDownBaseColumn(columns->Columns(selected));
}

rtl::Integer TCustomDBGridVd::CalcStdDefaultRowHeight() {
  const rtl::Integer textHeight = TextHeightInFontVd(this, Font(), u"Wg");
  return textHeight + (Flat() ? 1 : 3) + (Options().Contains(dgRowLines) ? GridLineWidth() : 0);
}

rtl::Integer TCustomDBGridVd::TopDataOffset() const { return TitleRowCount() + UnderTitleFilterRowCount(); }

// The cache lives in the column's lookup data, which sizes it to the in-memory table.
void TCustomDBGridVd::RebuildColumnLookupCache(TColumnVd* Column) {
  // The column's rebuild repaints the grid itself, so a repaint is asked for only without a
  // column.
  if (Column != nullptr)
    Column->RebuildLookupCache();
  else
    Invalidate();
}

rtl::Integer TCustomDBGridVd::IndicatorOffset() const {
  return FColumnsState->IndicatorOffset;
}

// Only stores the number; the layout is not updated here.
void TCustomDBGridVd::SetIndicatorOffset(rtl::Byte Value) {
  FColumnsState->IndicatorOffset = Value;
}

TGridRowPanelVd* TCustomDBGridVd::RowPanel() const {
  return FColumnsState->RowPanel.get();
}

TRowDetailPanelVd* TCustomDBGridVd::RowDetailPanel() const {
  return FColumnsState->RowDetailPanel.get();
}

bool TCustomDBGridVd::AutoFitColWidths() const {
  return FColumnsState->AutoFitColWidths;
}

rtl::Integer TCustomDBGridVd::StdDefaultRowHeight() const {
  return FColumnsState->StdDefaultRowHeight;
}

bool TCustomDBGridVd::RowPanelActive() const {
  return RowPanel() != nullptr && RowPanel()->Active();
}

}  // namespace vd
