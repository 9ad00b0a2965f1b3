// TCustomDBGridVd: the title filter row and its one editor, moved from cell to cell. The
// editor's text reaches the column's filter when the editor is left and when Enter applies;
// a text that does not parse never reaches it.

#include <algorithm>
#include <vector>

#include "components/grid/inplace/inplace_edit.h"
#include "components/grid/lists/popup_list_box.h"
#include "components/tools/buttons/button_painting.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_filter.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/data/selection.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "grids/dbgrid/filter/filter_edit.h"
#include "grids/dbgrid/filter/filter_list_items.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/paint/draw_title_cell_params.h"
#include "grids/dbgrid/parts/dbgrid_part_host.h"
#include "grids/dbgrid/parts/row_detail.h"
#include "grids/dbgrid/parts/sum_list.h"
#include "grids/dbgrid/parts/title_header.h"
#include "platform/db/data_source.h"
#include "platform/gfx/metrics.h"
#include "platform/rtl/scope.h"
#include "platform/win/input.h"
#include "platform/win/messages.h"

namespace vd {

namespace {

// A control that is null or has no window handle yet counts as not focused. The tests run in this
// order so that Focused() is asked only of a control that has its window.
bool FilterRowWindowFocused(ui::TWinControl* Control) {
  return Control != nullptr && Control->HandleAllocated() && Control->Focused();
}

}  // namespace

// --- Painting.

void TCustomDBGridVd::DrawSubTitleCell(rtl::Integer ACol, rtl::Integer ARow, const TCellAreaTypeVd& AreaType,
                                       TGridDrawState AState, const gfx::TRect& ARect, rtl::Integer AreaRow,
                                       rtl::Integer DataCol) {
  FParts->FilterRow->DrawCell({ACol, ARow, AreaType, AState, ARect, AreaRow, DataCol});
}

// Collects what the filter row needs to draw one cell. The values shared by the whole row (font,
// colours, button height, link state) are filled first, so a cell whose AreaCol names no column
// still returns a look it can be drawn with, just without column, text or button.
TDBGridFilterCellLookVd TCustomDBGridVd::TPartHostVd::FilterCellLook(const TDBGridPartCellVd& Cell) {
  TDBGridFilterCellLookVd look;
  TSTDBGridVdFilter* gridFilter = FGrid->STFilter();
  look.Font = gridFilter->Font();
  // The style's fixed font colour steps in only while the filter font still has the default
  // clWindowText. A font given another colour, say red, keeps it under a custom style too.
  if (FGrid->IsCustomStyleActive() && look.Font->Color() == gfx::clWindowText)
    look.FontColor = FGrid->InternalFixedFontColor();
  look.Color = gridFilter->GetColor();
  look.ButtonHeight = gridFilter->InplaceEditorButtonHeight();
  look.BackTime = gridFilter->FilterButtonDrawBackTime();
  look.DataActive = FGrid->DataLink()->Active();
  TDBGridColumnsVd* columns = FGrid->Columns();
  if (Cell.AreaCol < 0 || Cell.AreaCol >= columns->Count()) return look;
  look.Column = columns->Columns(Cell.AreaCol);
  look.Text = look.Column->STFilter()->ExpressionAsText();
  look.Alignment = look.Column->Alignment();
  look.Layout = look.Column->Layout();
  look.HasButton = look.Column->STFilter()->HasDropDownButton();
  return look;
}

// The flags go into the title header's own cell parameters, the one object that header keeps, so
// they stay there after the call. The selection is asked with an empty bookmark because a title
// cell belongs to no record.
bool TCustomDBGridVd::TPartHostVd::MarkSubTitleCell(const TDBGridPartCellVd& Cell, bool Is3D, bool Themed) {
  TDBGridDrawTitleCellParamsVd* params = FGrid->FParts->TitleHeader->CellParams();
  params->SetDraw3DBorder(Is3D);
  params->SetDrawByThemes(Themed);
  params->SetCellMultiSelected(FGrid->IsCellSelected(Cell.ACol, Cell.ARow, db::TBookmark{}, Cell.AreaCol));
  return params->CellMultiSelected();
}

void TCustomDBGridVd::TPartHostVd::DrawTitleAreaCellBackground(const TDBGridPartCellVd& Cell,
                                                              const gfx::TRect& FillRect) {
  FGrid->DrawTitleAreaCellBackground(Cell.ACol, Cell.ARow, Cell.Rect, Cell.State, FillRect, Cell.AreaCol, false);
}

// The hot-tracked cell is compared first, so the cursor position is fetched for that one cell and
// not for each cell painted. The cursor comes in screen coordinates and is converted to the grid's
// client area before it is tested against Button.
bool TCustomDBGridVd::TPartHostVd::MouseOverFilterButton(const TDBGridPartCellVd& Cell, const gfx::TRect& Button) {
  gfx::TPoint cursor;
  if (!FGrid->HandleAllocated() || FGrid->HotTrackCell().X != Cell.ACol || FGrid->HotTrackCell().Y != Cell.ARow ||
      !win::GetCursorPos(cursor))
    return false;
  return gfx::PtInRect(Button, FGrid->ScreenToClient(cursor));
}

rtl::Integer TCustomDBGridVd::TPartHostVd::FilterButtonTransparency(TGridDrawState State, bool MouseOver) {
  return FGrid->FilterCellButtonTransparency(State, MouseOver);
}

void TCustomDBGridVd::TPartHostVd::DrawFilterButton(const TDBGridFilterCellLookVd& Look, TEditButtonStyleVd Style,
                                                   const gfx::TRect& Button, const gfx::TRect& Clip,
                                                   rtl::Integer Transparency, bool DrawBack) {
  gfx::TCanvas* canvas = FGrid->Canvas();
  // The brush colour is read from the canvas at this moment, so whatever brush the caller last set
  // is the background colour handed to the button.
  FGrid->DrawEditButton(Look.Column, canvas, Style, Button, Clip, 0, FGrid->Flat(), false, Look.DataActive,
                        canvas->Brush()->Color(), nullptr, Transparency, nullptr, -1, DrawBack);
}

// --- State.

bool TCustomDBGridVd::FilterEditMode() { return FParts->FilterRow != nullptr && FParts->FilterRow->EditMode(); }

// Null while the filter row part does not exist, so callers must test the result. FilterCol
// answers -1 in the same state, which the range checks on DataCol here turn into doing nothing.
TInplaceFilterEditVd* TCustomDBGridVd::FilterEdit() const {
  return FParts->FilterRow != nullptr ? FParts->FilterRow->Editor() : nullptr;
}

rtl::Integer TCustomDBGridVd::FilterCol() const {
  return FParts->FilterRow != nullptr ? FParts->FilterRow->FilterCol() : -1;
}

// Three settings must agree: the column is visible, its own filter is visible, and the grid's
// filter is located under the title. An index outside the columns, -1 included, has no filter
// cell.
bool TCustomDBGridVd::ColumnHasFilterCell(rtl::Integer DataCol) const {
  TDBGridColumnsVd* columns = Columns();
  if (columns == nullptr || DataCol < 0 || DataCol >= columns->Count()) return false;
  TColumnVd* column = columns->Columns(DataCol);
  return column->Visible() && column->STFilter()->Visible() && STFilter()->Location() == stflUnderTitleFilterVd;
}

rtl::String TCustomDBGridVd::GetColumnFilterText(rtl::Integer DataCol) const {
  TDBGridColumnsVd* columns = Columns();
  if (columns == nullptr || DataCol < 0 || DataCol >= columns->Count()) return rtl::String();
  return columns->Columns(DataCol)->STFilter()->ExpressionStr();
}

// Outside filter edit mode the answer is no. In it, a selection blocks the editor only when
// dghClearSelection is on: with rows selected and the option off the editor may still show, and
// with the option on it may not until the selection type is back to gstNon.
bool TCustomDBGridVd::CanShowFilterEditor() {
  if (FParts->FilterRow == nullptr || !FParts->FilterRow->EditMode()) return false;
  TDBGridVdSelection* selection = SelectionVd();
  return selection == nullptr || selection->SelectionType() == gstNon || !OptionsVd().Contains(dghClearSelection);
}

TInplaceFilterEditVd* TCustomDBGridVd::CreateFilterEditor() { return rtl::Create<TInplaceFilterEditVd>(this); }

// --- Entering and leaving the row: the part's work.

void TCustomDBGridVd::SetFilterEditMode(bool Value) {
  // Setting the mode it already has does nothing, so a repeated true does not restart the edit or
  // move it to the selected column.
  if (FParts->FilterRow == nullptr || FParts->FilterRow->EditMode() == Value) return;
  if (Value)
    StartFilterEdit(SelectedIndex());
  else
    StopFilterEdit();
}

// The axis grid's construction, before the parts are made, and a construction that stopped
// there and tears down reach these too.
void TCustomDBGridVd::StartFilterEdit(rtl::Integer DataCol) {
  if (FParts->FilterRow != nullptr) FParts->FilterRow->StartEdit(DataCol);
}

void TCustomDBGridVd::StopFilterEdit() {
  if (FParts->FilterRow != nullptr) FParts->FilterRow->StopEdit();
}

void TCustomDBGridVd::HideFilterEditor() {
  if (FParts->FilterRow != nullptr) FParts->FilterRow->HideEditor();
}

// Hands the editor's text to the filter of column DataCol. The caller must name the column the
// editor currently stands on, since the text is taken from the one shared editor. A parse error is
// not caught here but passes to the caller, which InternalApplyFilter relies on to stop before
// applying. A column without a field name is left alone.
void TCustomDBGridVd::UpdateFilterFromEditor(rtl::Integer DataCol) {
  TDBGridColumnsVd* columns = Columns();
  TInplaceFilterEditVd* edit = FilterEdit();
  if (edit == nullptr || columns == nullptr || DataCol < 0 || DataCol >= columns->Count()) return;
  TColumnVd* column = columns->Columns(DataCol);
  if (column->FieldName().empty()) return;
  column->STFilter()->ParseExpressionStr(edit->Text());
}

void TCustomDBGridVd::CommitFilterEdit() {
  if (FParts->FilterRow != nullptr) FParts->FilterRow->CommitEdit();
}

// --- Placing the editor.

void TCustomDBGridVd::UpdateFilterEdit(bool RefreshText) {
  if (FParts->FilterRow != nullptr) FParts->FilterRow->UpdateEdit(RefreshText);
}

// --- What the filter row asks of the grid for its editor.

TSTDBGridVdFilter* TCustomDBGridVd::TPartHostVd::GridFilter() { return FGrid->STFilter(); }

rtl::Integer TCustomDBGridVd::TPartHostVd::FilterColumnCount() {
  return FGrid->Columns() != nullptr ? FGrid->Columns()->Count() : 0;
}

TColumnVd* TCustomDBGridVd::TPartHostVd::FilterColumn(rtl::Integer DataCol) {
  // FilterColumnCount is 0 while the grid has no column collection, so this range check also keeps
  // the next line from using a null Columns().
  if (DataCol < 0 || DataCol >= FilterColumnCount()) return nullptr;
  return FGrid->Columns()->Columns(DataCol);
}

bool TCustomDBGridVd::TPartHostVd::ColumnHasFilterCell(rtl::Integer DataCol) {
  return FGrid->ColumnHasFilterCell(DataCol);
}

bool TCustomDBGridVd::TPartHostVd::Destroying() {
  return FGrid->ComponentState().Contains(rtl::csDestroying);
}

TInplaceFilterEditVd* TCustomDBGridVd::TPartHostVd::CreateFilterEditor() { return FGrid->CreateFilterEditor(); }

// Sets what stays the same for every column; the text, value, list size and list handlers of one
// column are set by InitFilterEditor. The editor is hidden before it gets its parent, so it cannot
// show up in the grid before it has been placed.
void TCustomDBGridVd::TPartHostVd::SetUpFilterEditor(TInplaceFilterEditVd* Editor) {
  TSTDBGridVdFilter* gridFilter = FGrid->STFilter();
  Editor->SetVisible(false);
  Editor->SetParent(FGrid);
  Editor->SetInplaceEditHolder(FGrid);
  Editor->SetBorderStyle(ui::bsNone);
  Editor->SetFont(gridFilter->Font());
  Editor->SetColor(gridFilter->GetColor());
  Editor->SetOnKeyPress({FGrid, &TCustomDBGridVd::FilterEditKeyPress});
  Editor->SetOnExit({});
  Editor->SetFlat(FGrid->Flat());
  Editor->SetUseItemObjects(true);
}

void TCustomDBGridVd::TPartHostVd::CheckBrowseMode() {
  // Active is tested first because an inactive link may have no dataset to ask.
  if (FGrid->DataLink()->Active()) FGrid->DataLink()->DataSet()->CheckBrowseMode();
}

void TCustomDBGridVd::TPartHostVd::HideCellEditor() { FGrid->HideEditor(); }

// Decides what becomes of the data cell editor. With dgAlwaysShowEditor it is shown again, but not
// while the filter row is being edited (InRow) and not while the grid is being destroyed. In those
// cases, and without the option, an editor that is still on is hidden instead.
void TCustomDBGridVd::TPartHostVd::RestoreCellEditor(bool InRow) {
  if (FGrid->Options().Contains(dgAlwaysShowEditor) && !InRow && !Destroying())
    FGrid->ShowEditor();
  else if (FGrid->EditorMode() || FGrid->IsInplaceEditorVisible())
    FGrid->HideEditor();
}

// Must be matched by one EndPaintLock, which releases the two locks in the reverse order: painting
// first, then the update.
void TCustomDBGridVd::TPartHostVd::BeginPaintLock() {
  FGrid->BeginUpdate();
  FGrid->LockPaint();
}

void TCustomDBGridVd::TPartHostVd::EndPaintLock() {
  FGrid->UnlockPaint();
  FGrid->EndUpdate();
}

// With dgRowSelect the column is only scrolled into view, on the current row, and the selection
// stays as it is. Otherwise the column becomes the selected one.
void TCustomDBGridVd::TPartHostVd::BringColumnIntoView(rtl::Integer DataCol) {
  if (FGrid->Options().Contains(dgRowSelect))
    FGrid->ScrollCellInView(TGridCoord{FGrid->DataColToGridCol(DataCol), FGrid->Row()}, true, false);
  else
    FGrid->SelectDataColumn(DataCol, 0, false);
}

void TCustomDBGridVd::TPartHostVd::InvalidateFilterCell(rtl::Integer DataCol) {
  // The filter row is the last row above the data: with TopDataOffset 2, rows 0 and 1 are fixed
  // and the filter cells are in row 1. The other methods here that need the row compute it the
  // same way.
  FGrid->InvalidateCell(FGrid->DataColToGridCol(DataCol), FGrid->TopDataOffset() - 1);
}

void TCustomDBGridVd::TPartHostVd::InvalidateFilterAndCurrentRows() {
  FGrid->InvalidateRow(FGrid->TopDataOffset() - 1);
  FGrid->InvalidateRow(FGrid->Row());
}

// Focus moves to the grid only if the editor holds it now. If the user has already gone to another
// control, that control keeps the focus.
void TCustomDBGridVd::TPartHostVd::FocusGridFromEditor(TInplaceFilterEditVd* Editor) {
  if (FGrid->Visible() && FGrid->CanFocus() && FilterRowWindowFocused(Editor)) win::SetFocus(FGrid->Handle());
}

bool TCustomDBGridVd::TPartHostVd::CanShowFilterEditor() { return FGrid->CanShowFilterEditor(); }

void TCustomDBGridVd::TPartHostVd::UpdateFilterFromEditor(rtl::Integer DataCol) {
  FGrid->UpdateFilterFromEditor(DataCol);
}

void TCustomDBGridVd::TPartHostVd::InitFilterEditor(rtl::Integer DataCol) { FGrid->InitFilterEditor(DataCol); }

// The filter editor may take the focus only from the grid itself or from its cell editor, so
// showing it does not pull the focus out of some other control. While the search editor is in use
// it may not take it at all.
bool TCustomDBGridVd::TPartHostVd::FilterEditorMayTakeFocus() {
  return !FGrid->SearchEditorMode() &&
         (FilterRowWindowFocused(FGrid) || FilterRowWindowFocused(FGrid->InplaceEditor()));
}

// Tells the filter row where the editor goes. In row panel mode only the origin of the filter row
// is given and EditRect stays at its default, so RowPanel must be checked before EditRect is used.
TDBGridFilterEditorPlaceVd TCustomDBGridVd::TPartHostVd::FilterEditorPlace(rtl::Integer DataCol) {
  TDBGridFilterEditorPlaceVd place;
  const rtl::Integer filterRow = FGrid->TopDataOffset() - 1;
  if (FGrid->RowPanelActive()) {
    place.RowPanel = true;
    place.PanelOrigin = FGrid->RowPanelCellOrigin(filterRow);
    return place;
  }
  place.EditRect = FGrid->GetEditRect(FGrid->DataColToGridCol(DataCol), filterRow);
  TColumnVd* first = nullptr;
  // The scan stops at the first visible column. With column 0 hidden and 1 and 2 visible, only
  // DataCol 1 counts as first, although its index is not 0. The grouping indent and detail panel
  // state below are filled for that column alone.
  for (rtl::Integer i = 0; i < FilterColumnCount() && first == nullptr; ++i)
    if (FGrid->Columns()->Columns(i)->Visible()) first = FGrid->Columns()->Columns(i);
  place.FirstVisible = first == FilterColumn(DataCol);
  if (!place.FirstVisible) return place;
  TAxisGridDataLinkVd* link = FGrid->DataLink();
  // The indent is set only while the grouping works with levels and there are records to group.
  // link->Active() stands before link->DataSet() so that the dataset is not touched on a closed
  // link.
  if (FGrid->DataGrouping() != nullptr && FGrid->DataGrouping()->IsGroupingWorksWithLevel() && link->Active() &&
      !link->DataSet()->IsEmpty())
    place.GroupingIndent = FGrid->ExtraFirstColumnWidth();
  place.DetailPanelActive = FGrid->RowDetailPanel() != nullptr && FGrid->RowDetailPanel()->Active();
  return place;
}

bool TCustomDBGridVd::TPartHostVd::TabsMove() { return FGrid->Options().Contains(dgTabs); }

bool TCustomDBGridVd::TPartHostVd::DataLinkActive() { return FGrid->DataLink()->Active(); }

void TCustomDBGridVd::TPartHostVd::ReturnToData(rtl::Integer DataCol, bool ToFirstInView) {
  FGrid->SetSelectedIndex(DataCol);
  TAxisGridDataLinkVd* link = FGrid->DataLink();
  // ActiveRecord is the current record's place within the rows in view, counted from 0, so moving
  // back by it lands on the top row: at place 4 the link moves by -4. At 0 the record is already
  // there and no move is made.
  if (ToFirstInView && link->ActiveRecord() > 0) link->MoveBy(-link->ActiveRecord());
}

// Loads the shared editor with the state of one column. It has to run each time the editor moves
// to another column, because FillFilterEditList and FilterEditClosingUp find their filter through
// the column set here.
void TCustomDBGridVd::InitFilterEditor(rtl::Integer DataCol) {
  TInplaceFilterEditVd* edit = FilterEdit();
  TDBGridColumnsVd* columns = Columns();
  if (edit == nullptr || columns == nullptr || DataCol < 0 || DataCol >= columns->Count()) return;
  // FillFilterEditList holds the items in an update while it fills them. A call that arrives in
  // that time, for example from a fill handler, must not go on, as it would clear the half-filled
  // list.
  if (edit->Items()->UpdateCount() > 0) return;
  TColumnVd* column = columns->Columns(DataCol);
  TSTColumnFilterVd* filter = column->STFilter();
  edit->SetColumn(column);
  edit->Items()->Clear();
  edit->SetOnCloseUp({this, &TCustomDBGridVd::FilterEditCloseUp});
  edit->SetOnClosingUp({this, &TCustomDBGridVd::FilterEditClosingUp});
  edit->SetOnGetItemsList({this, &TCustomDBGridVd::FillFilterEditList});
  // Text and value of the previous column are dropped first, since the key value below is set only
  // for a filter that has a key field.
  edit->Clear();
  edit->SetValue(rtl::Variant::Null());
  edit->SetOnButtonClick({});
  edit->EditButton()->SetVisible(true);
  edit->DropDownBox()->SetSizable(true);
  if (!filter->CurrentKeyField().empty()) edit->SetValue(filter->KeyValues());
  // Set after the value, so that the editor ends up showing the filter's expression whatever
  // setting the value did to its text.
  edit->SetText(filter->ExpressionStr());
  // A stored width or row count of 0 or less means none was kept, and the defaults of 100 pixels
  // and 17 rows apply. FilterEditClosingUp stores the sizes the user left the list with.
  edit->DropDownBox()->SetWidth(filter->DropDownListWidth() > 0 ? filter->DropDownListWidth() : 100);
  edit->DropDownBox()->SetRows(filter->DropDownListRows() > 0 ? filter->DropDownListRows() : 17);
}

// --- The lists.

void TCustomDBGridVd::FillSTFilterListValues(TColumnVd* Column, rtl::TStrings* Items) {
  // The grid's, the column's and the centre's handlers are called in this order and share one
  // flag. A handler that sets it does not stop the later ones; it only suppresses the default
  // fill. A handler that adds items and leaves the flag false therefore gets the default fill on
  // top.
  bool processed = false;
  CallHandler(FFilterRow->OnFillSTFilterListValues, this, Column, Items, processed);
  if (Column != nullptr) CallHandler(Column->OnFillSTFilterListValues(), this, Column, Items, processed);
  if (TDBGridVdCenter* centre = CenterOrDefault(); centre != nullptr)
    CallHandler(centre->OnFillSTFilterListValues(), this, Column, Items, processed);
  if (!processed) DefaultFillSTFilterListValues(Column, Items);
}

namespace {

// The filter editor's list: the values, one item object each, the column filter's checking
// state; DropDownWidth grows to the widest command.
void FillSTFilterListCommon(TCustomDBGridVd* Grid, TColumnVd* Column, rtl::TStrings* Items,
                            rtl::Integer& DropDownWidth) {
  if (Column == nullptr || Items == nullptr) return;
  // The values come first: the width measuring, the item objects and the check states below all go
  // through the finished list.
  Grid->FillSTFilterListValues(Column, Items);
  // A command is as wide as its text, its check box, the list's scroll bar and frame.
  gfx::TCanvas* canvas = Grid->Canvas();
  TPopupListboxFormVd* popup = Grid->FilterEdit() != nullptr ? Grid->FilterEdit()->PopupListbox() : nullptr;
  // The list's frame on both sides; one pixel each before the list was first made.
  const rtl::Integer frame = popup != nullptr ? popup->GetBorderSize() : 2;
  // For example, with a check box 13 wide, a scroll bar of 17 and a frame of 2, extra is 36, and a
  // command whose text measures 100 asks for a list 136 wide.
  const rtl::Integer extra = CheckBoxCellSizeVd().cx + gfx::GetSystemMetrics(gfx::SM_CXVSCROLL) + frame + 4;
  if (canvas != nullptr) {
    // TextWidth measures with the font the canvas holds, so the filter's font must be assigned
    // before the loop.
    canvas->Font()->Assign(Grid->STFilter()->Font());
    for (rtl::Integer i = 0; i < Items->Count(); ++i) {
      auto* item = dynamic_cast<TCustomListboxItemVd*>(Items->Objects(i));
      // Data values do not widen the list, however long they are. An entry without an object is
      // skipped here as well; it becomes a data item further down.
      if (item == nullptr || item->IsDataItem()) continue;
      DropDownWidth = std::max<rtl::Integer>(DropDownWidth, canvas->TextWidth(Items->Strings(i)) + extra);
    }
  }
  TSTColumnFilterVd* filter = Column->STFilter();
  filter->ListTracking().SetPopupListboxDownIndex(-1);
  // A fill handler may add plain strings. They get the data item object here, because
  // FilterEditClosingUp does not handle a chosen entry that has no object.
  for (rtl::Integer i = 0; i < Items->Count(); ++i)
    if (Items->Objects(i) == nullptr) Items->SetObjects(i, FilterListDataItem());
  // One flag for each item, all cleared, before the filter marks the values it contains. Sizing
  // must follow the last change to Items, or flags and entries no longer line up; it also drops
  // the checks of the previous list.
  filter->ListTracking().ListValuesCheckingState().assign(static_cast<size_t>(Items->Count()), false);
  filter->SetCheckedValuesFromFilter(Items, filter->ListTracking().ListValuesCheckingState());
}

}  // namespace

void TCustomDBGridVd::FillFilterEditList(rtl::TObject* Sender) {
  auto* edit = dynamic_cast<TInplaceFilterEditVd*>(Sender);
  if (edit == nullptr || edit->Column() == nullptr) return;
  // Starting from the present width means that filling can widen the list but not make it narrower
  // than it was.
  rtl::Integer width = edit->DropDownBox()->Width();
  edit->Items()->BeginUpdate();
  {
    // The update is ended even when a fill handler throws. Left open, it would make
    // InitFilterEditor return early from then on, and the editor would no longer follow the
    // column.
    rtl::ScopeExit endUpdate([edit] { edit->Items()->EndUpdate(); });
    edit->Items()->Clear();
    FillSTFilterListCommon(this, edit->Column(), edit->Items(), width);
  }
  edit->DropDownBox()->SetWidth(width);
}

void TCustomDBGridVd::FilterEditClosingUp(rtl::TObject* Sender, bool& Accept) {
  auto* edit = dynamic_cast<TInplaceFilterEditVd*>(Sender);
  if (edit == nullptr || edit->Column() == nullptr) return;
  TSTColumnFilterVd* filter = edit->Column()->STFilter();
  filter->ListTracking().SetPopupListboxDownIndex(-1);
  // The size is kept only from an editor that is still visible; InitFilterEditor gives it back the
  // next time this column is edited.
  if (edit->Visible()) {
    filter->SetDropDownListWidth(edit->DropDownBox()->Width());
    filter->SetDropDownListRows(edit->DropDownBox()->Rows());
  }
  // Keeping the other checks is a mode of the list just closed: a later list starts with a
  // choice that stands alone, also when this close ran no item or the item failed.
  rtl::ScopeExit endMode([filter] { filter->ListTracking().SetEnterNotClearData(false); });
  if (!Accept) return;
  TPopupListboxFormVd* list = edit->PopupListbox();
  if (list == nullptr) return;
  const rtl::Integer index = list->ItemIndex();
  rtl::TStrings* items = edit->Items();
  // With no valid choice, or an entry without an object, Accept stays true and the choice is left
  // to the editor's own handling.
  if (index < 0 || index >= items->Count() || items->Objects(index) == nullptr) return;
  auto* item = dynamic_cast<TPopupListboxItemVd*>(items->Objects(index));
  // The item acts on the filter itself; its caption must not become the editor's text,
  // which shows the filter the item left.
  Accept = false;
  if (item == nullptr) return;
  item->Execute(list->ListGrid(), index);
  // Read again after the item ran, since Execute may have changed the expression.
  edit->SetText(filter->ExpressionStr());
}

void TCustomDBGridVd::FilterEditCloseUp(rtl::TObject*, bool Accept) {
  TDBGridVdCenter* centre = CenterOrDefault();
  // A choice from the list is applied at once only if the centre asks for it; otherwise the
  // changed filter waits for a later apply.
  if (Accept && centre != nullptr && centre->FilterEditCloseUpApplyFilter()) InternalApplyFilter();
}

// --- Applying.

void TCustomDBGridVd::InternalApplyFilter() {
  // Parsed first: a text that fails keeps the editor as typed and applies nothing.
  TInplaceFilterEditVd* edit = FilterEdit();
  // This stands before the scope exit below is set up, so a parse error leaves without running it,
  // and the refresh there cannot overwrite the typed text.
  if (edit != nullptr && edit->Visible()) UpdateFilterFromEditor(FilterCol());
  // Taken before the filter is applied, because applying may scroll the grid; the scope exit puts
  // the same horizontal position back.
  const rtl::Int64 horzPos = HorzRolStartVisPos();
  // Runs on every way out from here, also when applying throws, so position, editor text, sums and
  // painting match the grid's state afterwards. Sums are recalculated because the set of records
  // may have changed.
  rtl::ScopeExit follow([this, horzPos] {
    SetLeftPos(horzPos);
    UpdateFilterEdit(true);
    if (SumList() != nullptr && SumList()->Active()) SumList()->RecalcAll();
    Invalidate();
  });
  // A handler replaces the default filtering entirely; the follow-up work above is done in both
  // cases.
  if (FFilterApply->OnApplyFilter)
    CallHandler(FFilterApply->OnApplyFilter, this);
  else
    DefaultApplyFilter();
}

const TDBGridVdFillSTFilterListValuesEvent& TCustomDBGridVd::OnFillSTFilterListValues() const {
  return FFilterRow->OnFillSTFilterListValues;
}

void TCustomDBGridVd::SetOnFillSTFilterListValues(TDBGridVdFillSTFilterListValuesEvent Value) {
  FFilterRow->OnFillSTFilterListValues = std::move(Value);
}

}  // namespace vd
