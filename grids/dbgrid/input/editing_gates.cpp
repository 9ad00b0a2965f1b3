// Whether the data grid takes the focus, lets its cell editor show, modify and take filter
// keys, the cell click, the indicator cell as editing starts or ends, and the cell editor's
// mask and text.

#include "components/grid/inplace/inplace_edit.h"
#include "grids/axis/bars/bar_kinds.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/data/selection.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/dbgrid/grouping/group_nav_steps.h"
#include "grids/dbgrid/filter/filter_edit.h"
#include "grids/dbgrid/parts/indicator.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/ui/forms.h"
#include "platform/ui/screen.h"
#include "platform/win/input.h"
#include "platform/win/window.h"

namespace vd {

namespace {

bool GatesGridOrEditorFocused(TCustomDBGridVd* Grid) {
  if (Grid->Focused()) return true;
  TInplaceEdit* editor = Grid->InplaceEditor();
  return editor != nullptr && editor->Focused();
}

// The title-filter row's editor has the focus.
bool TitleFilterEditorFocused(TCustomDBGridVd* Grid) {
  TInplaceFilterEditVd* edit = Grid->FilterEdit();
  return edit != nullptr && edit->HandleAllocated() && edit->Focused();
}

// The column a grid column's editor edits: the panel's current sub-cell in a row panel.
TColumnVd* GatesColumnOfGridCol(TCustomDBGridVd* Grid, rtl::Integer ACol) {
  const rtl::Integer dataCol = Grid->RowPanelActive() ? Grid->SelectedIndex() : Grid->GridColToDataCol(ACol);
  TDBGridColumnsVd* columns = Grid->Columns();
  if (columns == nullptr || dataCol < 0 || dataCol >= columns->Count()) return nullptr;
  return columns->Columns(dataCol);
}

}  // namespace

bool TCustomDBGridVd::AcquireFocus() {
  if (GatesGridOrEditorFocused(this) || TitleFilterEditorFocused(this)) return true;
  // A grid that may not or cannot take the focus lets the caller go on as if it had.
  bool result = true;
  if (AcquireFocusAllowed() && CanFocus() && !Designing()) {
    SetFocus();
    result =
        GatesGridOrEditorFocused(this) || (SearchEditorMode() && SearchPanel() != nullptr && SearchPanel()->Enabled());
    // An MDI frame keeps the focus on its client window; the grid's window takes it directly.
    ui::TForm* active = ui::Screen()->ActiveForm();
    if (!result && active != nullptr && active->FormStyle() == ui::fsMDIForm) {
      win::SetFocus(Handle());
      result = GatesGridOrEditorFocused(this);
    }
  }
  return result || TitleFilterEditorFocused(this);
}

bool TCustomDBGridVd::CanEditColumnData(rtl::Integer DataCol) {
  TDBGridColumnsVd* columns = Columns();
  if (columns == nullptr || DataCol < 0 || DataCol >= columns->Count()) return false;
  return columns->Columns(DataCol)->CanModify(false) && Options().Contains(dgEditing);
}

bool TCustomDBGridVd::CanEditModify() {
  if (TGroupNavStepsVd::GroupOrFooterRowCurrent(*this) || InplaceSearch().Searching) return false;
  TAxisBarVd* bar = SelectedAxisBar();
  if (bar != nullptr && !BarKindOfVd(bar).EditorCanModify) return false;
  return CanModifyCellData();
}

bool TCustomDBGridVd::CanEditShow() {
  if (!TCustomDBAxisGridVd::CanEditShow() || InplaceSearch().Searching ||
      TGroupNavStepsVd::GroupOrFooterRowCurrent(*this))
    return false;
  // A selection the next move clears would be cleared under the editor too.
  TDBGridVdSelection* selection = SelectionVd();
  const bool selected = selection != nullptr && selection->SelectionType() != gstNon;
  return !(selected && OptionsVd().Contains(dghClearSelection) && AllowedSelections().Contains(gstRectangle));
}

bool TCustomDBGridVd::CanEditAcceptFilterKey() { return !FilterEditMode(); }

void TCustomDBGridVd::CellClick(TColumnVd* Column) { CallHandler(FEditingGates->OnCellClick, Column); }

void TCustomDBGridVd::EditingChanged() {
  TCustomDBAxisGridVd::EditingChanged();
  if (DataLink()->Active()) TDataViewStepsVd(*this).NoteEditWindow();
  // The indicator shows the editing mark on the row it last drew as current. That row may be
  // gone (an appended record on a full page, then the dataset closed); the notice this runs
  // in must reach the data source's other links all the same.
  const rtl::Integer row = FParts->Indicator != nullptr ? FParts->Indicator->SelRow() : -1;
  if (Options().Contains(dgIndicator) && row >= 0 && row < RowCount()) InvalidateCell(0, row);
}

rtl::String TCustomDBGridVd::GetEditMask(rtl::Integer ACol, rtl::Integer) {
  TColumnVd* column = GatesColumnOfGridCol(this, ACol);
  return column != nullptr ? column->GetEditMask() : rtl::String();
}

rtl::String TCustomDBGridVd::GetEditText(rtl::Integer ACol, rtl::Integer) {
  TColumnVd* column = GatesColumnOfGridCol(this, ACol);
  if (column == nullptr || !DataLink()->Active()) return {};
  column->GetEditText();
  return EditText();
}

const TDBGridVdClickEvent& TCustomDBGridVd::OnCellClick() const {
  return FEditingGates->OnCellClick;
}

void TCustomDBGridVd::SetOnCellClick(TDBGridVdClickEvent Value) {
  FEditingGates->OnCellClick = std::move(Value);
}

}  // namespace vd
