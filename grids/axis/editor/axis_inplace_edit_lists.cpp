// The in-place editor's drop-down lists: which list a cell's edit style drops down, how it
// opens beside the cell, which keys and wheel turns reach it, and what closing it writes;
// and the list of recently used texts that opens while the user types.

#include <algorithm>
#include <utility>

#include "components/base/text_drawing.h"
#include "components/calendar/popup_calendar_form.h"
#include "components/edit/edit_services.h"
#include "components/grid/popup_list_box.h"
#include "components/tools/calculator_popup.h"
#include "components/tools/drop_down_placement.h"
#include "components/tools/field_text.h"
#include "components/tools/mru_list.h"
#include "components/tools/popup_inactive_form.h"
#include "components/tools/spec_row.h"
#include "components/tools/text_search.h"
#include "components/tools/vd_manager.h"
#include "grids/axis/popup_data_grid_box_intf.h"
#include "grids/axis/bars/axis_bar.h"
#include "grids/axis/axis_grid.h"
#include "grids/axis/axis_grid_data_link.h"
#include "grids/axis/axis_grid_routines.h"
#include "grids/axis/editor/axis_inplace_edit.h"
#include "grids/axis/bars/column_drop_down_box.h"
#include "grids/axis/bars/lookup_data.h"
#include "platform/db/field_lists.h"
#include "platform/db/fields.h"
#include "platform/gfx/text_engine.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/interfaces.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/strings.h"
#include "platform/win/cursor.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/position.h"
#include "platform/win/window.h"

namespace vd {

namespace {

bool ListsIsPickStyle(TEditStyle Style) { return Style == esPickList || Style == esAltPickList; }

bool ListsIsLookupStyle(TEditStyle Style) {
  return Style == esLookupDataList || Style == esAltLookupDataList || Style == esDataList || Style == esAltDataList;
}

bool ListsIsCalendarStyle(TEditStyle Style) { return Style == esDateCalendar || Style == esAltCalendar; }

// A popup that never takes the activation leaves the keys with the editor; a drop-down
// form is activated and takes them itself.
bool ListsWantsFocus(ui::TWinControl* List) { return dynamic_cast<TPopupInactiveFormVd*>(List) == nullptr; }

template <class I>
I* ListsInterface(ui::TWinControl* List) {
  I* intf = nullptr;
  return rtl::Supports(List, intf) ? intf : nullptr;
}

// Hidden without activating anything and without repainting what it covered.
void ListsHideWindow(ui::TWinControl* List) {
  if (List->HandleAllocated())
    win::SetWindowPos(List->Handle(), 0, 0, 0, 0, 0,
                      win::SWP_HIDEWINDOW | win::SWP_NOMOVE | win::SWP_NOSIZE | win::SWP_NOZORDER |
                          win::SWP_NOACTIVATE | win::SWP_NOREDRAW);
  if (auto* popup = dynamic_cast<TPopupInactiveFormVd*>(List))
    popup->SetVisible(false);
  else
    List->SetVisible(false);
}

void ListsCancelCapture() {
  if (const win::HWND capture = win::GetCapture(); capture != 0) win::SendMessage(capture, win::WM_CANCELMODE, 0, 0);
}

// Whether Sender is List itself or one of its direct child controls.
bool ListsIsListOrChild(ui::TWinControl* List, ui::TControl* Sender) {
  return List != nullptr && Sender != nullptr && (Sender == List || Sender->Parent() == List);
}

}  // namespace

rtl::HRESULT TDBAxisGridInplaceEdit::QueryInterface(const rtl::TGUID& IID, void** Obj) {
  if (IID == IID_IComboEditVd) {
    *Obj = static_cast<IComboEditVd*>(this);
    return rtl::S_OK;
  }
  return TInplaceEdit::QueryInterface(IID, Obj);
}

db::TDataSource* TDBAxisGridInplaceEdit::LookupSource() {
  if (FLookupSource == nullptr) FLookupSource = rtl::Create<db::TDataSource>(this);
  return FLookupSource;
}

// --- Choosing the list.

void TDBAxisGridInplaceEdit::SelectActiveList() {
  TAxisBarVd* bar = GetAxisBar();
  ui::TWinControl* active = nullptr;
  if (ListsIsPickStyle(FEditStyle)) {
    if (FPickList == nullptr) {
      FPickList = rtl::Create<TPopupListboxFormVd>(this);
      FPickList->SetVisible(false);
      FPickList->SetOnMouseUp(ui::TMouseEvent(this, &TDBAxisGridInplaceEdit::PickListMouseUp));
      // Item i shows image i.
      FPickList->SetOnGetImageIndex([](rtl::TObject*, rtl::Integer, int&) {});
      FPickList->SetItemHeight(FPickList->GetTextHeight());
      FPickList->SetCtl3D(true);
    }
    FPickList->SetImageList(bar != nullptr ? bar->ImageList() : nullptr);
    active = FPickList;
  } else if (ListsIsLookupStyle(FEditStyle)) {
    TCustomPopupDataGridBoxVd* box = bar != nullptr ? bar->DataListBox() : nullptr;
    if (box != nullptr && box != FDataList) {
      box->SetVisible(false);
      box->SetCtl3D(true);
      box->SetOnMouseCloseUp(TDropDownBoxMouseCloseUpEventVd(this, &TDBAxisGridInplaceEdit::DataListMouseCloseUp));
      box->FreeNotification(this);
      FDataList = box;
    }
    if (FDataList != nullptr && AxisGrid() != nullptr) FDataList->SetDrawMemoText(AxisGrid()->DrawMemoText());
    // Without a box of its own the bar has no list: never another bar's box.
    active = box;
  } else if (ListsIsCalendarStyle(FEditStyle)) {
    if (FPopupMonthCalendar == nullptr) {
      const TVoDidManager* manager = VoDidManager();
      FPopupMonthCalendar =
          CreateOwnedOfClassVd<ui::TWinControl>(manager != nullptr ? manager->PopupDateTimePickerClass() : nullptr, this);
      if (FPopupMonthCalendar != nullptr) FPopupMonthCalendar->FreeNotification(this);
    }
    active = FPopupMonthCalendar;
  } else if (IsCalculatorStyle()) {
    active = GetPopupCalculator();
  }
  FActiveList = active;
}

bool TDBAxisGridInplaceEdit::IsCalculatorStyle() {
  TAxisBarVd* bar = GetAxisBar();
  return (FEditStyle == esDropDown || FEditStyle == esAltDropDown) && bar != nullptr &&
         dynamic_cast<db::TNumericField*>(bar->Field()) != nullptr;
}

ui::TWinControl* TDBAxisGridInplaceEdit::GetPopupCalculator() {
  if (FPopupCalculator != nullptr) return FPopupCalculator;
  const TVoDidManager* manager = VoDidManager();
  FPopupCalculator =
      CreateOwnedOfClassVd<ui::TWinControl>(manager != nullptr ? manager->PopupCalculatorClass() : nullptr, this);
  if (FPopupCalculator != nullptr) FPopupCalculator->FreeNotification(this);
  return FPopupCalculator;
}

// A list freed by its owner (the bar's box goes with the bar) is forgotten with whatever
// pointed at it: an active list or an open state left behind would reach a freed window.
void TDBAxisGridInplaceEdit::Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) {
  TInplaceEdit::Notification(AComponent, Operation);
  if (Operation != rtl::opRemove || AComponent == nullptr) return;
  const bool active = FActiveList != nullptr && AComponent == FActiveList;
  if (AComponent == FDataList) {
    FDataList = nullptr;
    if (!ComponentState().Contains(rtl::csDestroying)) {
      FEditButtonStyle = esSimple;
      FEditStyle = esSimple;
      Invalidate();
    }
  }
  if (AComponent == FPickList) FPickList = nullptr;
  if (AComponent == FPopupMonthCalendar) FPopupMonthCalendar = nullptr;
  if (AComponent == FPopupCalculator) FPopupCalculator = nullptr;
  if (AComponent == FMRUListControl) FMRUListControl = nullptr;
  if (AComponent == FLookupSource) FLookupSource = nullptr;
  if (active) {
    FActiveList = nullptr;
    FListVisible = false;
    FDroppedDown = false;
  }
}

// --- Opening.

void TDBAxisGridInplaceEdit::DropDown() {
  if (FListVisible || FActiveList == nullptr) return;
  TAxisBarVd* bar = GetAxisBar();
  if (bar == nullptr) return;
  if (FActiveList->AutoSize()) FActiveList->HandleNeeded();
  FActiveList->SetWidth(Width());
  FVisibleListWantFocus = false;
  const bool rightToLeft = BiDiMode() == ui::bdRightToLeft;
  if (FActiveList == FDataList) {
    if (bar->GetDropDownListDataSet() == nullptr) return;
    DropDownDataList(bar, rightToLeft);
  } else if (FActiveList == FPopupMonthCalendar) {
    DropDownCalendar(bar, rightToLeft);
  } else if (FActiveList == FPopupCalculator) {
    DropDownCalculator(bar, rightToLeft);
  } else if (FActiveList == FPickList) {
    DropDownPickList(bar, rightToLeft);
  }
  // Only one list is open at a time.
  if (MRUList() != nullptr && MRUList()->DroppedDown()) CloseUpMRUList(false);
  // The sizes just given at opening are no resize by the user: closing must not take
  // them for the bar's rows and width.
  if (FActiveList == FDataList)
    FDataList->SetSizeGripResized(false);
  else if (FActiveList == FPickList)
    FPickList->SetSizeGripResized(false);
  FListVisible = true;
  Invalidate();
  if (!FVisibleListWantFocus && AxisGrid() != nullptr) AxisGrid()->SetFocusInternally(EditCoreControl());
  SetListButtonDown(true);
  FDroppedDown = true;
}

void TDBAxisGridInplaceEdit::DropDownDataList(TAxisBarVd* Bar, bool RightToLeft) {
  TCustomPopupDataGridBoxVd* list = FDataList;
  db::TDataSet* data = Bar->GetDropDownListDataSet();
  TColumnDropDownBoxVd* box = Bar->DropDownBox();
  rtl::Integer rows = static_cast<rtl::Integer>(Bar->DropDownRows());
  list->StartInitSize();
  {
    rtl::ScopeExit stop([list] { list->StopInitSize(); });
    list->SetColor(Color());
    list->Font()->Assign(Font());
    if (list->SpecRow() != nullptr) list->SpecRow()->Assign(Bar->DropDownSpecRow());
    // A short list opens no taller than its rows, when the dataset can tell how many.
    if (data->IsSequenced() && data->RecordCount() >= 1 && data->RecordCount() < rows) rows = data->RecordCount();
    list->SetRowCount(rows);
    list->SetShowTitles(Bar->DropDownShowTitles());
    LookupSource()->SetDataSet(data);
    if (FEditStyle == esDataList || FEditStyle == esAltDataList) {
      list->SetKeyField(Bar->GetDropDownBoxListField());
      list->SetListField(!box->ListFieldNames().empty() ? box->ListFieldNames() : Bar->GetDropDownBoxListField());
    } else {
      list->SetKeyField(Bar->LookupParams()->LookupKeyFieldNames());
      list->SetListField(Bar->LookupDisplayFields());
    }
    list->SetListFieldIndex(0);
    list->SetAutoFitColWidths(false);
    list->SetUseMultiTitle(box->UseMultiTitle());
    list->SetListSource(LookupSource());
    const rtl::Integer width = Bar->DropDownWidth();
    if (width == -1) {
      list->SetClientWidth(list->GetColumnsWidthToFit());
    } else {
      list->SetWidth(width < 1 ? Width() : width);
    }
    if (list->Width() < Width()) list->SetWidth(Width());
    if (AxisGrid() != nullptr) list->SetKeyValue(AxisGrid()->EditKeyValue());
    FListColumnMothed = false;
    list->SetOnColumnMoved(rtl::TNotifyEvent(this, &TDBAxisGridInplaceEdit::ListColumnMoved));
    if (AxisGrid() != nullptr) list->SetTitleSortMarkerStyle(AxisGrid()->GetSortMarkerStyle());
  }
  list->HandleNeeded();
  list->SetHeight(list->CalcAutoHeightForRowCount(rows));
  gfx::TPoint pos{};
  AlignDropDownWindowVd(this, list, RightToLeft ? kDropDownAlignRight : kDropDownAlignLeft, pos);
  list->SetBounds(pos.X, pos.Y, list->Width(), list->Height());
  list->Show();
  list->SetSizeGripAlwaysShow(Bar->DropDownSizing());
  list->SetAutoFitColWidths(true);
}

void TDBAxisGridInplaceEdit::DropDownCalendar(TAxisBarVd* Bar, bool RightToLeft) {
  auto* picker = ListsInterface<IPopupDateTimePickerVd>(FPopupMonthCalendar);
  if (picker == nullptr) return;
  picker->SetTimeUnits(DateTimeEditUnitsVd(Bar));
  picker->SetPickerFont(Font());
  FVisibleListWantFocus = ListsWantsFocus(FPopupMonthCalendar);
  db::TField* field = Bar->Field();
  const rtl::TDateTime start = field == nullptr || field->IsNull() ? rtl::Date() : field->AsDateTime();
  gfx::TPoint pos{};
  AlignDropDownWindowVd(this, FPopupMonthCalendar, RightToLeft ? kDropDownAlignRight : kDropDownAlignLeft, pos);
  picker->ShowPopupAt(pos, TCloseWinCallbackProcVd(this, &TDBAxisGridInplaceEdit::PopupClosed), start);
}

// A text that is no number raises here, before anything opens.
void TDBAxisGridInplaceEdit::DropDownCalculator(TAxisBarVd*, bool RightToLeft) {
  auto* calculator = ListsInterface<IPopupCalculatorVd>(FPopupCalculator);
  if (calculator == nullptr || !calculator->Available()) return;
  TCustomDBAxisGridVd* grid = AxisGrid();
  const rtl::String text = Text();
  const double value = text.empty() ? 0.0 : static_cast<double>(rtl::StrToFloat(text));
  calculator->SetValue(rtl::Variant(value));
  const bool flat = grid != nullptr && grid->Flat();
  calculator->SetFlat(flat);
  if (EditCoreControl()->HandleAllocated()) win::HideCaret(EditCoreControl()->Handle());
  SetSelLength(0);
  FPopupCalculator->HandleNeeded();
  calculator->SetFlat(flat);
  const gfx::TTextMetric metrics = gfx::CurrentTextEngine().Metrics(Font()->Description());
  calculator->SetTextHeight(rtl::Variant(metrics.tmHeight + metrics.tmExternalLeading));
  gfx::TPoint pos{};
  AlignDropDownWindowVd(this, FPopupCalculator, RightToLeft ? kDropDownAlignRight : kDropDownAlignLeft, pos);
  calculator->Show(pos, TCloseWinCallbackProcVd(this, &TDBAxisGridInplaceEdit::PopupClosed));
  FVisibleListWantFocus = ListsWantsFocus(FPopupCalculator);
}

void TDBAxisGridInplaceEdit::DropDownPickList(TAxisBarVd* Bar, bool RightToLeft) {
  TPopupListboxFormVd* list = FPickList;
  TCustomDBAxisGridVd* grid = AxisGrid();
  list->SetColor(Color());
  list->Font()->Assign(Font());
  rtl::TStrings* keys = Bar->KeyList();
  rtl::TStrings* picks = Bar->PickList();
  if (keys->Count() > 0) {
    rtl::TStrings* items = list->Items();
    items->BeginUpdate();
    rtl::ScopeExit endUpdate([items] { items->EndUpdate(); });
    items->Clear();
    const rtl::Integer count = std::min(keys->Count(), picks->Count());
    for (rtl::Integer i = 0; i < count; ++i) items->AddObject(picks->Strings(i), picks->Objects(i));
  } else {
    list->SetItems(picks);
  }
  const rtl::Integer count = list->Items()->Count();
  const rtl::Integer rows = static_cast<rtl::Integer>(Bar->DropDownRows());
  list->SetRowCount(count < rows ? count : rows);
  if (Bar->DropDownWidth() > 0) list->SetWidth(Bar->DropDownWidth());
  db::TField* field = Bar->Field();
  if (field != nullptr && field->IsNull())
    list->SetItemIndex(-1);
  else if (keys->Count() > 0)
    list->SetItemIndex(grid != nullptr ? keys->IndexOf(rtl::VarToStr(grid->EditKeyValue())) : -1);
  else
    list->SetItemIndex(list->Items()->IndexOf(Text()));
  // Wide enough for the widest item.
  gfx::TCanvas* canvas = list->ListGrid()->Canvas();
  canvas->Font()->Assign(list->Font());
  int widest = list->ListGrid()->ClientWidth();
  for (rtl::Integer i = 0; i < count; ++i) widest = std::max(widest, canvas->TextWidth(list->Items()->Strings(i)));
  list->SetClientWidth(widest + 4);
  gfx::TPoint pos{};
  AlignDropDownWindowVd(this, list, RightToLeft ? kDropDownAlignRight : kDropDownAlignLeft, pos);
  list->SetBounds(pos.X, pos.Y, list->Width(), list->Height());
  list->Show();
  list->SetSizeGripAlwaysShow(Bar->DropDownSizing());
}

// --- Closing.

// Without a current bar (the columns were rebuilt under an open list) the list still
// closes; only the writes that need the bar are left out.
void TDBAxisGridInplaceEdit::CloseUp(bool Accept) {
  if (!FListVisible || !FDroppedDown) return;
  TAxisBarVd* bar = GetAxisBar();
  TCustomDBAxisGridVd* grid = AxisGrid();
  rtl::Variant value = rtl::Variant::Null();
  bool selected = false;
  rtl::String selectedText;
  // The grid only re-reads the editor: the list stays open and stays usable.
  if (FLockCloseList) return;
  FDroppedDown = false;
  if (FActiveList != nullptr && FActiveList->HandleAllocated() && ListHasFocus(win::GetFocus())) SetFocus();
  SetListButtonDown(false);
  ListsCancelCapture();
  if (FActiveList == nullptr) {
    FListVisible = false;
    return;
  }
  if (FActiveList == FDataList) {
    value = FDataList->KeyValue();
    selected = FDataList->LocateKey() || (FDataList->SpecRow() != nullptr && FDataList->SpecRow()->Selected());
    // Read while the box still has its rows.
    if (selected) selectedText = FDataList->SelectedItem();
    if (bar != nullptr && FDataList->SizeGripResized()) {
      bar->SetDropDownRows(static_cast<rtl::Cardinal>(FDataList->RowCount()));
      bar->SetDropDownWidth(FDataList->Width());
    }
    if (bar != nullptr && FListColumnMothed && FDataList->SpecRow() != nullptr)
      bar->DropDownSpecRow()->SetCellsText(FDataList->SpecRow()->CellsText());
  } else if (FActiveList == FPopupMonthCalendar) {
    if (auto* picker = ListsInterface<IPopupDateTimePickerVd>(FPopupMonthCalendar)) picker->CancelPopup();
  } else if (FActiveList == FPopupCalculator) {
    if (auto* calculator = ListsInterface<IPopupCalculatorVd>(FPopupCalculator)) calculator->Hide();
  } else if (FActiveList == FPickList) {
    const rtl::Integer index = FPickList->ItemIndex();
    if (index >= 0 && index < FPickList->Items()->Count()) {
      rtl::TStrings* keys = bar != nullptr ? bar->KeyList() : nullptr;
      value = rtl::Variant(keys != nullptr && keys->Count() > index ? keys->Strings(index)
                                                                    : FPickList->Items()->Strings(index));
    }
    if (bar != nullptr && FPickList->SizeGripResized()) {
      const rtl::Integer item = std::max<rtl::Integer>(FPickList->ItemHeight(), 1);
      bar->SetDropDownRows(static_cast<rtl::Cardinal>(FPickList->ListGrid()->ClientHeight() / item));
      bar->SetDropDownWidth(FPickList->Width());
    }
  }
  ListsHideWindow(FActiveList);
  FListVisible = false;
  if (FDataList != nullptr) {
    FDataList->SetAutoFitColWidths(false);
    FDataList->SetListSource(nullptr);
  }
  if (FLookupSource != nullptr) FLookupSource->SetDataSet(nullptr);
  Invalidate();
  if (EditCoreControl()->HandleAllocated()) win::ShowCaret(EditCoreControl()->Handle());
  if (bar == nullptr || grid == nullptr) return;

  if (Accept) {
    if (FActiveList == FDataList) {
      AcceptDataList(bar, value, selected, selectedText);
    } else if (FActiveList == FPopupMonthCalendar) {
      auto* picker = ListsInterface<IPopupDateTimePickerVd>(FPopupMonthCalendar);
      if (picker != nullptr && bar->CanModify(true) && grid->CanModifyCellData() && bar->Field() != nullptr) {
        bar->Field()->DataSet()->Edit();
        const rtl::TDateTime chosen = picker->GetDateTime();
        bar->UpdateDataValues(rtl::DateTimeToStr(chosen), rtl::Variant::FromDate(chosen), false);
      }
    } else if (FActiveList == FPopupCalculator) {
      auto* calculator = ListsInterface<IPopupCalculatorVd>(FPopupCalculator);
      if (calculator != nullptr && bar->CanModify(true) && grid->CanModifyCellData()) {
        const rtl::Variant number = calculator->Value();
        switch (number.VarType()) {
          case rtl::varSmallint:
          case rtl::varInteger:
          case rtl::varSingle:
          case rtl::varDouble:
          case rtl::varCurrency:
            SetText(rtl::FloatToStr(number.AsFloat()));
            grid->SetEditText(grid->Col(), grid->Row(), Text());
            SelectAll();
            grid->UpdateData();
            break;
          default: break;
        }
      }
    } else if (FActiveList == FPickList && !rtl::VarIsNull(value) && grid->CanModifyCellData()) {
      const rtl::Integer index = FPickList->ItemIndex();
      if (bar->KeyList()->Count() > 0) {
        if (index >= 0) {
          SetText(FPickList->Items()->Strings(index));
          grid->SetEditText(grid->Col(), grid->Row(), Text());
          grid->SetEditKeyValue(rtl::Variant(bar->KeyList()->Strings(index)));
          UpdateImageIndex();
          grid->UpdateData();
        }
      } else {
        SetText(rtl::VarToStr(value));
        grid->SetEditText(grid->Col(), grid->Row(), Text());
        UpdateImageIndex();
        grid->UpdateData();
      }
    }
  } else if (FActiveList == FDataList || FActiveList == FPickList) {
    SetText(grid->EditText());
    if (FActiveList == FDataList) RemoveListFilter(bar);
  }
}

// The record enters edit mode already when the grid is asked whether the cell may change:
// an error there is as much the write's as one in the write itself.
void TDBAxisGridInplaceEdit::AcceptDataList(TAxisBarVd* Bar, const rtl::Variant& Value, bool Selected,
                                            const rtl::String& SelectedItem) {
  TCustomDBAxisGridVd* grid = AxisGrid();
  bool written = false;
  try {
    written =
        FieldsArrCanModifyVd(Bar->LookupParams()->KeyFields()) && grid->CanModifyCellData() && Bar->CanModify(true);
    if (written) {
      grid->DataSource()->DataSet()->Edit();
      if (grid->DataLink()->Editing()) {
        grid->DataLink()->Modified();
        grid->SetEditKeyValue(Value);
        if (Selected) grid->SetEditText(grid->Col(), grid->Row(), SelectedItem);
      }
    }
  } catch (...) {
    // The cell shows that the field kept its value and was touched.
    SetText((Bar->Field() != nullptr ? Bar->Field()->Text() : rtl::String()) + u" ");
    throw;
  }
  if (written) {
    if (Selected) SetText(SelectedItem);
    SelectAll();
    grid->UpdateData();
  }
  RemoveListFilter(Bar);
}

void TDBAxisGridInplaceEdit::RemoveListFilter(TAxisBarVd* Bar) {
  TColumnDropDownBoxVd* box = Bar->DropDownBox();
  if (box->ListSourceAutoFilter() && box->ListSource() != nullptr && box->ListSource()->DataSet() != nullptr)
    ApplyListTextFilter(rtl::String());
}

void TDBAxisGridInplaceEdit::ApplyListTextFilter(const rtl::String& Text) {
  TAxisBarVd* bar = GetAxisBar();
  if (bar == nullptr) return;
  TColumnDropDownBoxVd* box = bar->DropDownBox();
  db::TDataSet* data = box->ListSource() != nullptr ? box->ListSource()->DataSet() : nullptr;
  rtl::String fieldName;
  if (FDataList != nullptr && !FDataList->ListField().empty()) {
    std::vector<rtl::String> names = db::SplitFieldNames(FDataList->ListField());
    const rtl::Integer index = FDataList->ListFieldIndex();
    if (index >= 0 && index < static_cast<rtl::Integer>(names.size())) fieldName = names[static_cast<std::size_t>(index)];
  }
  bar->DropDownBoxApplyTextFilter(data, fieldName, box->ListSourceAutoFilterType(), Text);
  if (FDataList != nullptr) FDataList->ResetHighlightSubstr(box->ListSourceAutoFilterType() == lsftContainsVd ? Text : rtl::String());
}

void TDBAxisGridInplaceEdit::Hide() {
  CloseUp(false);
  TInplaceEdit::Hide();
}

void TDBAxisGridInplaceEdit::DataListMouseCloseUp(rtl::TObject*, bool Accept) { CloseUp(Accept); }

void TDBAxisGridInplaceEdit::PickListMouseUp(rtl::TObject*, ui::TMouseButton Button, ui::TShiftState, int X, int Y) {
  if (Button != ui::mbLeft || FActiveList == nullptr) return;
  ui::TWinControl* area = FActiveList == FPickList ? static_cast<ui::TWinControl*>(FPickList->ListGrid()) : FActiveList;
  CloseUp(gfx::PtInRect(area->ClientRect(), gfx::TPoint{X, Y}));
}

// --- Focus, cancel mode and the wheel.

bool TDBAxisGridInplaceEdit::ListHasFocus(win::HWND Wnd) const {
  if (FActiveList == nullptr || !FActiveList->HandleAllocated() || Wnd == 0) return false;
  return Wnd == FActiveList->Handle() || win::GetParent(Wnd) == FActiveList->Handle();
}

bool TDBAxisGridInplaceEdit::IsMRUListWindow(win::HWND Wnd) const {
  if (FMRUListControl == nullptr || !FMRUListControl->HandleAllocated() || Wnd == 0) return false;
  return Wnd == FMRUListControl->Handle() || win::IsChild(FMRUListControl->Handle(), Wnd);
}

void TDBAxisGridInplaceEdit::WindowFocusChanged(bool Focused, win::HWND OtherWindow) {
  if (Focused)
    if (TCustomDBAxisGridVd* grid = AxisGrid()) grid->RefreshSelectionActive();
  TInplaceEdit::WindowFocusChanged(Focused, OtherWindow);
}

void TDBAxisGridInplaceEdit::CoreControlKillFocus(win::HWND FocusedWnd) {
  TCustomDBAxisGridVd* grid = AxisGrid();
  if (grid != nullptr) grid->RefreshSelectionActive();
  TInplaceEdit::CoreControlKillFocus(FocusedWnd);
  if (grid != nullptr && grid->InternalFocusResetting()) return;
  bool closed = false;
  if (FListVisible && !FVisibleListWantFocus && !ListHasFocus(FocusedWnd)) {
    CloseUp(false);
    closed = true;
  }
  if (!closed && MRUList() != nullptr && MRUList()->DroppedDown() && !IsMRUListWindow(FocusedWnd)) CloseUpMRUList(false);
}

void TDBAxisGridInplaceEdit::CMCancelMode(ui::TMessage& Message) {
  auto* sender = reinterpret_cast<ui::TControl*>(Message.LParam);
  if (sender == nullptr || sender == this) return;
  for (ui::TControl* c = sender->Parent(); c != nullptr; c = c->Parent())
    if (c == this) return;
  if (!ListsIsListOrChild(FActiveList, sender)) CloseUp(false);
  if (MRUList() != nullptr && MRUList()->DroppedDown() && !ListsIsListOrChild(FMRUListControl, sender))
    CloseUpMRUList(false);
}

bool TDBAxisGridInplaceEdit::ListDoMouseWheel(ui::TShiftState Shift, int WheelDelta, gfx::TPoint MousePos) {
  return FActiveList != nullptr && FActiveList->DoMouseWheel(Shift, WheelDelta, MousePos);
}

bool TDBAxisGridInplaceEdit::DoMouseWheelDown(ui::TShiftState Shift, gfx::TPoint MousePos) {
  return FListVisible || TInplaceEdit::DoMouseWheelDown(Shift, MousePos);
}

bool TDBAxisGridInplaceEdit::DoMouseWheelUp(ui::TShiftState Shift, gfx::TPoint MousePos) {
  return FListVisible || TInplaceEdit::DoMouseWheelUp(Shift, MousePos);
}

// --- Keys.

void TDBAxisGridInplaceEdit::ListKeyDown(ui::Word& Key, ui::TShiftState Shift) {
  if (Key == win::VK_RETURN || Key == win::VK_ESCAPE) {
    if (FListVisible && !Shift.Contains(ui::ssAlt) && FActiveList != FPopupCalculator) {
      TAxisBarVd* bar = GetAxisBar();
      bool accept = Key == win::VK_RETURN;
      // A text the list does not hold is left to the bar's leave, not taken as a choice.
      if (accept && FActiveList == FDataList && bar != nullptr && bar->OnNotInList()) {
        db::TDataSet* list = bar->GetDropDownListDataSet();
        const rtl::String field = bar->LookupParams()->LookupDisplayFieldName();
        if (list != nullptr &&
            !list->Locate(field, rtl::Variant(Text()), db::TLocateOptions{db::loCaseInsensitive}))
          accept = false;
      }
      CloseUp(accept);
      Key = 0;
    } else if (!FListVisible && Key == win::VK_RETURN && Shift == ui::TShiftState{ui::ssCtrl}) {
      DropDown();
      Key = 0;
    }
  } else if ((Key == win::VK_UP || Key == win::VK_DOWN) && Shift.Contains(ui::ssAlt)) {
    if (FListVisible)
      CloseUp(true);
    else
      DropDown();
    Key = 0;
  }
}

// The text shows what the list now points at. The cell's own text stays what it was
// until the list is accepted, so that Esc can bring it back.
void TDBAxisGridInplaceEdit::ListTextFollowsSelection() {
  TCustomDBAxisGridVd* grid = AxisGrid();
  const rtl::String kept = grid != nullptr ? grid->EditText() : rtl::String();
  if (ListsIsPickStyle(FEditStyle) && FPickList != nullptr) {
    const rtl::Integer index = FPickList->ItemIndex();
    if (index >= 0 && index < FPickList->Items()->Count() && FPickList->Items()->Strings(index) != Text())
      SetText(FPickList->Items()->Strings(index));
  } else if (ListsIsLookupStyle(FEditStyle) && FDataList != nullptr) {
    SetText(FDataList->SelectedItem());
  }
  if (grid != nullptr) grid->SetEditText(grid->Col(), grid->Row(), kept);
}

bool TDBAxisGridInplaceEdit::ListWndProcKey(ui::TMessage& Message) {
  const win::UINT msg = Message.Msg;
  const bool keyMessage = msg == win::WM_KEYDOWN || msg == win::WM_SYSKEYDOWN;
  if (!keyMessage && msg != win::WM_CHAR) return false;
  const ui::TShiftState shift = ui::KeyDataToShiftState(Message.LParam);
  const bool listStyle =
      ListsIsPickStyle(FEditStyle) || ListsIsLookupStyle(FEditStyle) || ListsIsCalendarStyle(FEditStyle) ||
      IsCalculatorStyle();
  if (listStyle) {
    auto key = static_cast<ui::Word>(Message.WParam);
    ListKeyDown(key, shift);
    if (key == 0) return true;
    Message.WParam = key;
    TAxisBarVd* bar = GetAxisBar();
    if (msg == win::WM_CHAR && key >= 32 && !FListVisible && bar != nullptr && bar->AutoDropDown()) DropDown();
    if (FListVisible && FActiveList != nullptr) {
      if (FActiveList == FPopupCalculator) {
        if (key == win::VK_BACK || key == win::VK_RETURN || key == win::VK_ESCAPE || (key >= 32 && key <= 126)) {
          if (FPopupCalculator->HandleAllocated())
            Message.Result = win::SendMessage(FPopupCalculator->Handle(), msg, Message.WParam, Message.LParam);
          return true;
        }
      } else if (keyMessage) {
        // Only keys move in the list: a character with a key's code ('(' is the down
        // arrow's) is typing.
        const bool moves = (key == win::VK_PRIOR || key == win::VK_NEXT || key == win::VK_UP || key == win::VK_DOWN) &&
                           !shift.Contains(ui::ssShift);
        const bool ends = (key == win::VK_HOME || key == win::VK_END) && shift.Contains(ui::ssCtrl);
        const bool sideways = (key == win::VK_LEFT || key == win::VK_RIGHT) && ListsIsCalendarStyle(FEditStyle);
        if (moves || ends || sideways) {
          if (FActiveList->HandleAllocated())
            win::SendMessage(FActiveList->Handle(), msg, Message.WParam, Message.LParam);
          ListTextFollowsSelection();
          return true;
        }
      }
    }
  }
  if (MRUList() != nullptr && MRUList()->DroppedDown() && FMRUListControl != nullptr) {
    const auto key = static_cast<ui::Word>(Message.WParam);
    if (msg == win::WM_KEYDOWN && !shift.Contains(ui::ssAlt) &&
        (key == win::VK_PRIOR || key == win::VK_NEXT || key == win::VK_UP || key == win::VK_DOWN)) {
      win::SendMessage(FMRUListControl->Handle(), msg, Message.WParam, Message.LParam);
      return true;
    }
    if (keyMessage && (key == win::VK_END || key == win::VK_HOME) && shift.Contains(ui::ssCtrl)) {
      win::SendMessage(FMRUListControl->Handle(), msg, Message.WParam, Message.LParam);
      return true;
    }
    if (msg == win::WM_CHAR && (key == win::VK_RETURN || key == win::VK_ESCAPE)) {
      CloseUpMRUList(key == win::VK_RETURN);
      return true;
    }
  }
  return false;
}

// --- The list of recently used texts.

// Always the current bar's: the bar owns it and may go at any time.
TMRUListVd* TDBAxisGridInplaceEdit::MRUList() const {
  TAxisBarVd* bar = GetAxisBar();
  return bar != nullptr ? bar->MRUList() : nullptr;
}

TMRUListboxVd* TDBAxisGridInplaceEdit::GetMRUListControl() {
  if (FMRUListControl == nullptr) {
    FMRUListControl = CreateMRUListControl();
    if (FMRUListControl != nullptr) FMRUListControl->FreeNotification(this);
  }
  return FMRUListControl;
}

TMRUListboxVd* TDBAxisGridInplaceEdit::CreateMRUListControl() {
  auto* list = rtl::Create<TMRUListboxVd>(this);
  list->SetVisible(false);
  list->SetCtl3D(false);
  list->SetParentCtl3D(false);
  list->SetSorted(true);
  list->SetOnMouseUp(ui::TMouseEvent(this, &TDBAxisGridInplaceEdit::MRUListMouseUp));
  return list;
}

void TDBAxisGridInplaceEdit::FilterMRUItem(const rtl::String& AItem, bool& Accept) {
  if (MRUList() == nullptr) return;
  const rtl::String text = Text();
  const rtl::String head = AItem.substr(0, text.size());
  Accept = MRUList()->CaseSensitive() ? rtl::AnsiCompareStr(head, text) == 0 : rtl::AnsiCompareText(head, text) == 0;
  if (MRUList()->OnFilterItem()) MRUList()->OnFilterItem()(GetAxisBar(), Accept);
}

// Under the text, left-aligned, in screen coordinates.
void TDBAxisGridInplaceEdit::PlaceMRUList() {
  TMRUListboxVd* list = FMRUListControl;
  gfx::TRect r = CalcCoreControlRect();
  const ui::TPoint origin = ClientToScreen(ui::TPoint{0, 0});
  gfx::OffsetRect(r, origin.X, origin.Y);
  gfx::TPoint pos{};
  AlignDropDownWindowRectVd(r, list, kDropDownAlignLeft, pos);
  list->SetBounds(pos.X, pos.Y, list->Width(), list->Height());
  list->Show();
}

void TDBAxisGridInplaceEdit::DropDownMRUList() {
  if (MRUList() == nullptr) return;
  TMRUListboxVd* list = GetMRUListControl();
  list->SetInternalResizing(true);
  rtl::ScopeExit done([list] { list->SetInternalResizing(false); });
  const bool gripResized = list->SizeGripResized();
  if (!MRUList()->DroppedDown()) MRUList()->PrepareActiveItems();
  // A key press waiting stops the filter; what was filtered so far is shown.
  if (!MRUList()->FilterItemsTo(list->Items(), Text())) MRUList()->CloseUp(false);
  list->SetItemHeight(list->GetTextHeight());
  const rtl::Integer count = list->Items()->Count();
  list->SetRowCount(std::min(count, MRUList()->Rows()));
  if (MRUList()->DroppedDown()) {
    if (count == 0) {
      CloseUpMRUList(false);
      return;
    }
    PlaceMRUList();
    list->SetSizeGripResized(gripResized);
    return;
  }
  if (count == 0) return;
  list->SetColor(Color());
  list->Font()->Assign(Font());
  list->SetRowCount(std::min(count, MRUList()->Rows()));
  list->SetItemIndex(-1);
  const int textWidth = CalcCoreControlRect().Width();
  list->SetWidth(MRUList()->Width() > 0 && MRUList()->Width() > textWidth ? MRUList()->Width() : textWidth);
  PlaceMRUList();
  MRUList()->SetDroppedDown(true);
  list->SetSizeGripResized(false);
}

void TDBAxisGridInplaceEdit::CloseUpMRUList(bool Accept) {
  if (MRUList() == nullptr || !MRUList()->DroppedDown() || FMRUListControl == nullptr) return;
  TMRUListboxVd* list = FMRUListControl;
  ListsCancelCapture();
  ListsHideWindow(list);
  if (list->SizeGripResized()) {
    MRUList()->SetRows(list->ResizedRowCount());
    MRUList()->SetWidth(list->ResizedWidth());
  }
  if (IsMRUListWindow(win::GetFocus())) SetFocus();
  MRUList()->SetDroppedDown(false);
  TCustomDBAxisGridVd* grid = AxisGrid();
  if (Accept && !ReadOnly() && grid != nullptr && grid->DataLink()->Edit()) {
    const rtl::Integer index = list->ItemIndex();
    if (index >= 0 && index < list->Items()->Count()) {
      SetText(list->Items()->Strings(index));
      grid->SetEditText(grid->Col(), grid->Row(), Text());
      if (Focused()) SelectAll();
    }
  }
}

void TDBAxisGridInplaceEdit::MRUListMouseUp(rtl::TObject*, ui::TMouseButton Button, ui::TShiftState, int X, int Y) {
  if (Button != ui::mbLeft || FMRUListControl == nullptr) return;
  CloseUpMRUList(gfx::PtInRect(FMRUListControl->ListGrid()->ClientRect(), gfx::TPoint{X, Y}));
}

void TDBAxisGridInplaceEdit::CheckMRUCompletion() {
  if (!FUserTextChanged) return;
  TAxisBarVd* bar = GetAxisBar();
  // A bar whose list is off keeps the flag for whoever else reads it.
  if (bar == nullptr || bar->MRUList() == nullptr || !bar->MRUList()->Active()) return;
  FUserTextChanged = false;
  const rtl::String empty = IsMasked() ? FormatMaskTextVd(EditMask(), rtl::String()) : rtl::String();
  const rtl::String text = IsMasked() ? EditText() : Text();
  if (MRUList()->DroppedDown() && text == empty) {
    CloseUpMRUList(false);
    return;
  }
  if (Visible() && !FDroppedDown && text != empty) DropDownMRUList();
}

// --- The inner edit.

void TDBAxisGridnplaceEditCoreControl::WndProc(ui::TMessage& Message) {
  if (FAxisEdit->ListWndProcKey(Message)) return;
  TInplaceEditCoreControl::WndProc(Message);
  FAxisEdit->CheckMRUCompletion();
}

void TDBAxisGridnplaceEditCoreControl::Dispatch(ui::TMessage& Message) {
  // While a list is open the wheel belongs to it, never to the grid behind.
  if (Message.Msg == win::CM_MOUSEWHEEL && FAxisEdit->ListVisible()) {
    ui::TCustomMaskEdit::Dispatch(Message);
    Message.Result = 1;
    return;
  }
  TInplaceEditCoreControl::Dispatch(Message);
}

bool TDBAxisGridnplaceEditCoreControl::DoMouseWheel(ui::TShiftState Shift, int WheelDelta, gfx::TPoint MousePos) {
  if (FAxisEdit->ListVisible()) {
    if (FAxisEdit->DroppedDown() && FAxisEdit->ActiveList() != nullptr)
      FAxisEdit->ListDoMouseWheel(Shift, WheelDelta, MousePos);
    return true;
  }
  return TInplaceEditCoreControl::DoMouseWheel(Shift, WheelDelta, MousePos);
}

}  // namespace vd
