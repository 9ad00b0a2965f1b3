// TCustomDBGridVd: the title filter row and its one editor, moved from cell to cell. The
// editor's text reaches the column's filter when the editor is left and when Enter applies;
// a text that does not parse never reaches it.

#include <algorithm>
#include <vector>

#include "components/grid/inplace/inplace_edit.h"
#include "components/grid/lists/popup_list_box.h"
#include "components/tools/buttons/button_painting.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "grids/dbgrid/filter/filter_edit.h"
#include "grids/dbgrid/filter/filter_list_items.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "platform/db/data_source.h"
#include "platform/gfx/metrics.h"
#include "platform/rtl/scope.h"
#include "platform/win/input.h"
#include "platform/win/messages.h"

namespace vd {

namespace {

// The width the row detail panel's expand button keeps free left of the first column.
constexpr rtl::Integer FilterRowDetailButtonWidth = 18;

bool FilterRowWindowFocused(ui::TWinControl* Control) {
  return Control != nullptr && Control->HandleAllocated() && Control->Focused();
}

}  // namespace

// --- State.

bool TCustomDBGridVd::FilterEditMode() { return FFilterRow.FilterEditMode; }

TInplaceFilterEditVd* TCustomDBGridVd::FilterEdit() const { return FFilterRow.FilterEdit; }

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

bool TCustomDBGridVd::CanShowFilterEditor() {
  if (!FFilterRow.FilterEditMode) return false;
  TDBGridVdSelection* selection = SelectionVd();
  return selection == nullptr || selection->SelectionType() == gstNon || !OptionsVd().Contains(dghClearSelection);
}

TInplaceFilterEditVd* TCustomDBGridVd::CreateFilterEditor() { return rtl::Create<TInplaceFilterEditVd>(this); }

// --- Entering and leaving the row.

void TCustomDBGridVd::SetFilterEditMode(bool Value) {
  if (FFilterRow.FilterEditMode == Value) return;
  if (Value)
    StartFilterEdit(SelectedIndex());
  else
    StopFilterEdit();
}

void TCustomDBGridVd::StartFilterEdit(rtl::Integer DataCol) {
  TSTDBGridVdFilter* gridFilter = STFilter();
  if (!gridFilter->Visible() || gridFilter->Location() != stflUnderTitleFilterVd || !ColumnHasFilterCell(DataCol))
    return;
  if (DataLink()->Active()) DataLink()->DataSet()->CheckBrowseMode();
  TInplaceFilterEditVd* edit = FFilterRow.FilterEdit;
  if (edit == nullptr) {
    edit = CreateFilterEditor();
    FFilterRow.FilterEdit = edit;
    edit->SetVisible(false);
    edit->SetParent(this);
    edit->SetInplaceEditHolder(this);
    edit->SetBorderStyle(ui::bsNone);
    edit->SetFont(gridFilter->Font());
    edit->SetColor(gridFilter->GetColor());
    edit->SetOnKeyPress({this, &TCustomDBGridVd::FilterEditKeyPress});
    edit->SetOnExit({});
    edit->SetFlat(Flat());
    edit->SetUseItemObjects(true);
  }
  edit->EditButton()->SetStyle(gridFilter->FilterButtonDrawBackTime() != edbtAlwaysVd ? ebsAltDropDownVd
                                                                                      : ebsDropDownVd);
  if (edit->Visible() && FFilterRow.FilterCol != DataCol) HideFilterEditor();
  FFilterRow.FilterCol = DataCol;
  FFilterRow.FilterEditMode = true;
  HideEditor();
  {
    BeginUpdate();
    LockPaint();
    rtl::ScopeExit unlock([this] {
      UnlockPaint();
      EndUpdate();
    });
    TColumnVd* column = Columns()->Columns(DataCol);
    if (column->STFilter()->Visible()) {
      // Bringing the column into view moves the current cell, which may move the filter
      // column with it.
      if (Options().Contains(dgRowSelect))
        ScrollCellInView(TGridCoord{DataColToGridCol(DataCol), Row()}, true, false);
      else
        SelectDataColumn(DataCol, 0, false);
      FFilterRow.FilterCol = DataCol;
      InvalidateCell(DataColToGridCol(DataCol), TopDataOffset() - 1);
    }
    if (HandleAllocated()) {
      InvalidateRow(TopDataOffset() - 1);
      InvalidateRow(Row());
    }
  }
  UpdateFilterEdit(true);
}

void TCustomDBGridVd::StopFilterEdit() {
  if (STFilter() != nullptr && STFilter()->UpdateCount() > 0) return;
  if (FFilterRow.FilterEditMode) {
    FFilterRow.FilterEditMode = false;
    if (HandleAllocated()) {
      InvalidateRow(TopDataOffset() - 1);
      InvalidateRow(Row());
    }
  }
  HideFilterEditor();
  if (Options().Contains(dgAlwaysShowEditor) && !FFilterRow.FilterEditMode &&
      !ComponentState().Contains(rtl::csDestroying))
    ShowEditor();
  else if (EditorMode() || IsInplaceEditorVisible())
    HideEditor();
}

void TCustomDBGridVd::HideFilterEditor() {
  TInplaceFilterEditVd* edit = FFilterRow.FilterEdit;
  if (edit == nullptr) return;
  edit->SetColumn(nullptr);
  if (!edit->Visible()) return;
  if (Visible() && CanFocus() && FilterRowWindowFocused(edit)) win::SetFocus(Handle());
  // Hidden before the text is parsed: a text that fails leaves the row as it was.
  edit->Hide();
  // A grid that goes has no filter left to keep the text in, and nothing may escape its
  // destruction.
  if (FFilterRow.FilterCol != -1 && !ComponentState().Contains(rtl::csDestroying)) {
    const rtl::Integer dataCol = FFilterRow.FilterCol;
    rtl::ScopeExit repaint([this, dataCol] {
      if (HandleAllocated() && dataCol < Columns()->Count())
        InvalidateCell(DataColToGridCol(dataCol), TopDataOffset() - 1);
    });
    UpdateFilterFromEditor(dataCol);
  }
}

void TCustomDBGridVd::FilterColumnRemoved(TColumnVd* Column) {
  TInplaceFilterEditVd* edit = FFilterRow.FilterEdit;
  if (edit == nullptr || edit->Column() != Column) return;
  // The editor lets go first: a stopping held off by the filter's update must not leave it
  // on a column that is gone.
  edit->SetColumn(nullptr);
  FFilterRow.FilterCol = -1;
  StopFilterEdit();
}

void TCustomDBGridVd::UpdateFilterFromEditor(rtl::Integer DataCol) {
  TDBGridColumnsVd* columns = Columns();
  TInplaceFilterEditVd* edit = FFilterRow.FilterEdit;
  if (edit == nullptr || columns == nullptr || DataCol < 0 || DataCol >= columns->Count()) return;
  TColumnVd* column = columns->Columns(DataCol);
  if (column->FieldName().empty()) return;
  column->STFilter()->ParseExpressionStr(edit->Text());
}

void TCustomDBGridVd::CommitFilterEdit() {
  if (FFilterRow.FilterCol != -1) UpdateFilterFromEditor(FFilterRow.FilterCol);
}

// --- Placing the editor.

void TCustomDBGridVd::UpdateFilterEdit(bool RefreshText) {
  TSTDBGridVdFilter* gridFilter = STFilter();
  if (gridFilter == nullptr || gridFilter->UpdateCount() >= 1) return;
  if (!gridFilter->Visible() || gridFilter->Location() != stflUnderTitleFilterVd ||
      !ColumnHasFilterCell(FFilterRow.FilterCol) || !FFilterRow.FilterEditMode) {
    SetFilterEditMode(false);
    return;
  }
  TInplaceFilterEditVd* edit = FFilterRow.FilterEdit;
  if (edit == nullptr) return;
  TColumnVd* column = Columns()->Columns(FFilterRow.FilterCol);
  const rtl::Integer filterRow = TopDataOffset() - 1;
  gfx::TRect rect{};
  if (RowPanelActive()) {
    // The master cell's origin is already scrolled.
    const TColumnVdInRowPanelPlacement& p = column->RowPlacement();
    const gfx::TPoint origin = RowPanelCellOrigin(filterRow);
    rect = gfx::TRect{origin.X + p.Left, origin.Y + p.Top, origin.X + p.Left + p.Width, origin.Y + p.Top + p.Height};
  } else {
    rect = GetEditRect(DataColToGridCol(FFilterRow.FilterCol), filterRow);
    TColumnVd* first = nullptr;
    for (rtl::Integer i = 0; i < Columns()->Count() && first == nullptr; ++i)
      if (Columns()->Columns(i)->Visible()) first = Columns()->Columns(i);
    if (first == column) {
      if (DataGrouping() != nullptr && DataGrouping()->IsGroupingWorksWithLevel() && DataLink()->Active() &&
          !DataLink()->DataSet()->IsEmpty())
        rect.Left -= ExtraFirstColumnWidth();
      if (RowDetailPanel() != nullptr && RowDetailPanel()->Active()) rect.Left -= FilterRowDetailButtonWidth;
    }
  }
  rect.Left += 1;
  if (column->STFilter()->ListTracking().InFilterListBox()) {
    if (HandleAllocated()) edit->UpdateLoc(rect);
    return;
  }
  if (!CanShowFilterEditor()) {
    HideFilterEditor();
    return;
  }
  // An editor not shown yet cannot take the focus: it takes it once it stands in its cell.
  const bool takeFocus = HandleAllocated() && FFilterRow.FilterEditMode && !SearchEditorMode() &&
                         (FilterRowWindowFocused(this) || FilterRowWindowFocused(InplaceEditor()));
  if (takeFocus) edit->SetFocus();
  if (RefreshText && FFilterRow.FilterCol != -1) {
    InitFilterEditor(FFilterRow.FilterCol);
    if (HandleAllocated()) edit->SelectAll();
  }
  if (HandleAllocated()) {
    edit->Move(rect);
    if (takeFocus && !FilterRowWindowFocused(edit)) edit->SetFocus();
    edit->Perform(win::EM_SCROLLCARET, 0, 0);
  }
}

void TCustomDBGridVd::InitFilterEditor(rtl::Integer DataCol) {
  TInplaceFilterEditVd* edit = FFilterRow.FilterEdit;
  TDBGridColumnsVd* columns = Columns();
  if (edit == nullptr || columns == nullptr || DataCol < 0 || DataCol >= columns->Count()) return;
  if (edit->Items()->UpdateCount() > 0) return;
  TColumnVd* column = columns->Columns(DataCol);
  TSTColumnFilterVd* filter = column->STFilter();
  edit->SetColumn(column);
  edit->Items()->Clear();
  edit->SetOnCloseUp({this, &TCustomDBGridVd::FilterEditCloseUp});
  edit->SetOnClosingUp({this, &TCustomDBGridVd::FilterEditClosingUp});
  edit->SetOnGetItemsList({this, &TCustomDBGridVd::FillFilterEditList});
  edit->Clear();
  edit->SetValue(rtl::Variant::Null());
  edit->SetOnButtonClick({});
  edit->EditButton()->SetVisible(true);
  edit->DropDownBox()->SetSizable(true);
  if (!filter->CurrentKeyField().empty()) edit->SetValue(filter->KeyValues());
  edit->SetText(filter->ExpressionStr());
  edit->DropDownBox()->SetWidth(filter->DropDownListWidth() > 0 ? filter->DropDownListWidth() : 100);
  edit->DropDownBox()->SetRows(filter->DropDownListRows() > 0 ? filter->DropDownListRows() : 17);
}

// --- The lists.

void TCustomDBGridVd::FillSTFilterListValues(TColumnVd* Column, rtl::TStrings* Items) {
  bool processed = false;
  if (FFilterRow.OnFillSTFilterListValues) FFilterRow.OnFillSTFilterListValues(this, Column, Items, processed);
  if (Column != nullptr && Column->OnFillSTFilterListValues())
    Column->OnFillSTFilterListValues()(this, Column, Items, processed);
  if (TDBGridVdCenter* centre = CenterOrDefault(); centre != nullptr && centre->OnFillSTFilterListValues())
    centre->OnFillSTFilterListValues()(this, Column, Items, processed);
  if (!processed) DefaultFillSTFilterListValues(Column, Items);
}

void TCustomDBGridVd::FillSTFilterListCommon(TColumnVd* Column, rtl::TStrings* Items, rtl::Integer& DropDownWidth) {
  if (Column == nullptr || Items == nullptr) return;
  FillSTFilterListValues(Column, Items);
  // A command is as wide as its text, its check box, the list's scroll bar and frame.
  gfx::TCanvas* canvas = Canvas();
  TPopupListboxFormVd* popup = FFilterRow.FilterEdit != nullptr ? FFilterRow.FilterEdit->PopupListbox() : nullptr;
  // The list's frame on both sides; one pixel each before the list was first made.
  const rtl::Integer frame = popup != nullptr ? popup->GetBorderSize() : 2;
  const rtl::Integer extra = CheckBoxCellSizeVd().cx + gfx::GetSystemMetrics(gfx::SM_CXVSCROLL) + frame + 4;
  if (canvas != nullptr) {
    canvas->Font()->Assign(STFilter()->Font());
    for (rtl::Integer i = 0; i < Items->Count(); ++i) {
      auto* item = dynamic_cast<TCustomListboxItemVd*>(Items->Objects(i));
      if (item == nullptr || item->IsDataItem()) continue;
      DropDownWidth = std::max<rtl::Integer>(DropDownWidth, canvas->TextWidth(Items->Strings(i)) + extra);
    }
  }
  TSTColumnFilterVd* filter = Column->STFilter();
  filter->ListTracking().SetPopupListboxDownIndex(-1);
  for (rtl::Integer i = 0; i < Items->Count(); ++i)
    if (Items->Objects(i) == nullptr) Items->SetObjects(i, FilterListDataItem());
  filter->ListTracking().ListValuesCheckingState().assign(static_cast<size_t>(Items->Count()), false);
  filter->SetCheckedValuesFromFilter(Items, filter->ListTracking().ListValuesCheckingState());
}

void TCustomDBGridVd::FillFilterEditList(rtl::TObject* Sender) {
  auto* edit = dynamic_cast<TInplaceFilterEditVd*>(Sender);
  if (edit == nullptr || edit->Column() == nullptr) return;
  rtl::Integer width = edit->DropDownBox()->Width();
  edit->Items()->BeginUpdate();
  {
    rtl::ScopeExit endUpdate([edit] { edit->Items()->EndUpdate(); });
    edit->Items()->Clear();
    FillSTFilterListCommon(edit->Column(), edit->Items(), width);
  }
  edit->DropDownBox()->SetWidth(width);
}

void TCustomDBGridVd::FilterEditClosingUp(rtl::TObject* Sender, bool& Accept) {
  auto* edit = dynamic_cast<TInplaceFilterEditVd*>(Sender);
  if (edit == nullptr || edit->Column() == nullptr) return;
  TSTColumnFilterVd* filter = edit->Column()->STFilter();
  filter->ListTracking().SetPopupListboxDownIndex(-1);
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
  if (index < 0 || index >= items->Count() || items->Objects(index) == nullptr) return;
  auto* item = dynamic_cast<TPopupListboxItemVd*>(items->Objects(index));
  // The item acts on the filter itself; its caption must not become the editor's text,
  // which shows the filter the item left.
  Accept = false;
  if (item == nullptr) return;
  item->Execute(list->ListGrid(), index);
  edit->SetText(filter->ExpressionStr());
}

void TCustomDBGridVd::FilterEditCloseUp(rtl::TObject*, bool Accept) {
  TDBGridVdCenter* centre = CenterOrDefault();
  if (Accept && centre != nullptr && centre->FilterEditCloseUpApplyFilter()) InternalApplyFilter();
}

// --- Applying.

void TCustomDBGridVd::InternalApplyFilter() {
  // Parsed first: a text that fails keeps the editor as typed and applies nothing.
  TInplaceFilterEditVd* edit = FFilterRow.FilterEdit;
  if (edit != nullptr && edit->Visible()) UpdateFilterFromEditor(FFilterRow.FilterCol);
  const rtl::Int64 horzPos = HorzRolStartVisPos();
  rtl::ScopeExit follow([this, horzPos] {
    SetLeftPos(horzPos);
    UpdateFilterEdit(true);
    if (SumList() != nullptr && SumList()->Active()) SumList()->RecalcAll();
    Invalidate();
  });
  if (FFilterApply.OnApplyFilter)
    FFilterApply.OnApplyFilter(this);
  else
    DefaultApplyFilter();
}

}  // namespace vd
