// The in-place editor's drop-down lists: which list a cell's edit style drops down, how it
// opens beside the cell, which keys and wheel turns reach it, and what closing it writes;
// and the list of recently used texts that opens while the user types.

#include <algorithm>
#include <utility>

#include "components/base/text_drawing.h"
#include "components/calendar/popup_calendar_form.h"
#include "components/edit/edit_services.h"
#include "components/grid/lists/popup_list_box.h"
#include "components/tools/editors/calculator_popup.h"
#include "components/tools/dropdown/drop_down_placement.h"
#include "components/tools/data/field_text.h"
#include "components/tools/text/mru_list.h"
#include "components/tools/windows/popup_inactive_form.h"
#include "components/tools/data/spec_row.h"
#include "components/tools/text/text_search.h"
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
#include "platform/win/queue.h"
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

// --- The four lists.

class TDBAxisGridInplaceEdit::TDropDownListVd {
 public:
  virtual ~TDropDownListVd() = default;
  // The list's window; nullptr while the editor has none.
  virtual ui::TWinControl* Control(const TDBAxisGridInplaceEdit& Edit) const = 0;
  // Whether the cell has anything to show in it.
  virtual bool CanOpen(TAxisBarVd*) const { return true; }
  // Opens beside the cell, as wide as the editor unless the bar says otherwise.
  virtual void Open(TDBAxisGridInplaceEdit& Edit, TAxisBarVd* Bar, bool RightToLeft) const = 0;
  // Read as the list closes, while it still shows: what it chose. A list the user resized
  // gives its size to the bar; a popup with a closing of its own is closed.
  virtual TListChoiceVd TakeValue(TDBAxisGridInplaceEdit&, TAxisBarVd*) const { return {}; }
  // After it hid: with Accept the choice is written, else the text the list changed is put
  // back.
  virtual void Close(TDBAxisGridInplaceEdit& Edit, TAxisBarVd* Bar, TCustomDBAxisGridVd* Grid, bool Accept,
                     const TListChoiceVd& Choice) const = 0;
  // Enter and Esc close the list, unless it takes them itself.
  virtual bool ClosesOnEnterAndEsc() const { return true; }
  // Whether Enter may take the text as typed for the list's choice.
  virtual bool HoldsTypedText(TDBAxisGridInplaceEdit&, TAxisBarVd*) const { return true; }
  // A key of the inner edit for the open list; true when it went no further.
  virtual bool TakeKey(TDBAxisGridInplaceEdit& Edit, ui::TMessage& Message, ui::Word Key,
                       ui::TShiftState Shift) const {
    if (Message.Msg != win::WM_KEYDOWN && Message.Msg != win::WM_SYSKEYDOWN) return false;
    // Only keys move in the list: a character with a key's code ('(' is the down arrow's)
    // is typing.
    const bool moves = (Key == win::VK_PRIOR || Key == win::VK_NEXT || Key == win::VK_UP || Key == win::VK_DOWN) &&
                       !Shift.Contains(ui::ssShift);
    const bool ends = (Key == win::VK_HOME || Key == win::VK_END) && Shift.Contains(ui::ssCtrl);
    const bool sideways = (Key == win::VK_LEFT || Key == win::VK_RIGHT) && MovesSideways();
    if (!moves && !ends && !sideways) return false;
    ui::TWinControl* list = Control(Edit);
    if (list->HandleAllocated()) win::SendMessage(list->Handle(), Message.Msg, Message.WParam, Message.LParam);
    Edit.ListTextFollowsSelection();
    return true;
  }
  // Where a released click picks the item under it.
  virtual ui::TWinControl* ClickArea(const TDBAxisGridInplaceEdit& Edit) const { return Control(Edit); }
  // Where the rows lie, in the list's client coordinates.
  virtual gfx::TRect DataRect(const TDBAxisGridInplaceEdit& Edit) const { return Control(Edit)->ClientRect(); }

 protected:
  // Left and Right move in the list too.
  virtual bool MovesSideways() const { return false; }
};

class TDBAxisGridInplaceEdit::TPickDropDownVd final : public TDropDownListVd {
 public:
  ui::TWinControl* Control(const TDBAxisGridInplaceEdit& Edit) const override { return Edit.FPickList; }
  void Open(TDBAxisGridInplaceEdit& Edit, TAxisBarVd* Bar, bool RightToLeft) const override;
  TListChoiceVd TakeValue(TDBAxisGridInplaceEdit& Edit, TAxisBarVd* Bar) const override;
  void Close(TDBAxisGridInplaceEdit& Edit, TAxisBarVd* Bar, TCustomDBAxisGridVd* Grid, bool Accept,
             const TListChoiceVd& Choice) const override;
  ui::TWinControl* ClickArea(const TDBAxisGridInplaceEdit& Edit) const override {
    return Edit.FPickList->ListGrid();
  }
};

class TDBAxisGridInplaceEdit::TDataDropDownVd final : public TDropDownListVd {
 public:
  ui::TWinControl* Control(const TDBAxisGridInplaceEdit& Edit) const override { return Edit.FDataList; }
  // A closed list has nothing to show.
  bool CanOpen(TAxisBarVd* Bar) const override {
    db::TDataSet* list = Bar->GetDropDownListDataSet();
    return list != nullptr && list->Active();
  }
  void Open(TDBAxisGridInplaceEdit& Edit, TAxisBarVd* Bar, bool RightToLeft) const override;
  TListChoiceVd TakeValue(TDBAxisGridInplaceEdit& Edit, TAxisBarVd* Bar) const override;
  void Close(TDBAxisGridInplaceEdit& Edit, TAxisBarVd* Bar, TCustomDBAxisGridVd* Grid, bool Accept,
             const TListChoiceVd& Choice) const override;
  // A text the list does not hold is left to the bar's leave, not taken as a choice.
  bool HoldsTypedText(TDBAxisGridInplaceEdit& Edit, TAxisBarVd* Bar) const override {
    if (!Bar->OnNotInList()) return true;
    db::TDataSet* list = Bar->GetDropDownListDataSet();
    const rtl::String field = Bar->LookupParams()->LookupDisplayFieldName();
    return list == nullptr || !list->Active() ||
           list->Locate(field, rtl::Variant(Edit.Text()), db::TLocateOptions{db::loCaseInsensitive});
  }
  gfx::TRect DataRect(const TDBAxisGridInplaceEdit& Edit) const override { return Edit.FDataList->DataRect(); }
};

class TDBAxisGridInplaceEdit::TCalendarDropDownVd final : public TDropDownListVd {
 public:
  ui::TWinControl* Control(const TDBAxisGridInplaceEdit& Edit) const override { return Edit.FPopupMonthCalendar; }
  void Open(TDBAxisGridInplaceEdit& Edit, TAxisBarVd* Bar, bool RightToLeft) const override;
  TListChoiceVd TakeValue(TDBAxisGridInplaceEdit& Edit, TAxisBarVd*) const override {
    if (auto* picker = ListsInterface<IPopupDateTimePickerVd>(Edit.FPopupMonthCalendar)) picker->CancelPopup();
    return {};
  }
  void Close(TDBAxisGridInplaceEdit& Edit, TAxisBarVd* Bar, TCustomDBAxisGridVd* Grid, bool Accept,
             const TListChoiceVd& Choice) const override;

 protected:
  bool MovesSideways() const override { return true; }
};

class TDBAxisGridInplaceEdit::TCalculatorDropDownVd final : public TDropDownListVd {
 public:
  ui::TWinControl* Control(const TDBAxisGridInplaceEdit& Edit) const override { return Edit.FPopupCalculator; }
  void Open(TDBAxisGridInplaceEdit& Edit, TAxisBarVd* Bar, bool RightToLeft) const override;
  TListChoiceVd TakeValue(TDBAxisGridInplaceEdit& Edit, TAxisBarVd*) const override {
    if (auto* calculator = ListsInterface<IPopupCalculatorVd>(Edit.FPopupCalculator)) calculator->Hide();
    return {};
  }
  void Close(TDBAxisGridInplaceEdit& Edit, TAxisBarVd* Bar, TCustomDBAxisGridVd* Grid, bool Accept,
             const TListChoiceVd& Choice) const override;
  // The calculator takes Enter, Esc and every character it uses itself.
  bool ClosesOnEnterAndEsc() const override { return false; }
  bool TakeKey(TDBAxisGridInplaceEdit& Edit, ui::TMessage& Message, ui::Word Key, ui::TShiftState) const override {
    if (!(Key == win::VK_BACK || Key == win::VK_RETURN || Key == win::VK_ESCAPE || (Key >= 32 && Key <= 126)))
      return false;
    if (Edit.FPopupCalculator->HandleAllocated())
      Message.Result = win::SendMessage(Edit.FPopupCalculator->Handle(), Message.Msg, Message.WParam, Message.LParam);
    return true;
  }
};

ui::TWinControl* TDBAxisGridInplaceEdit::ActiveList() const {
  return FActiveDropDown != nullptr ? FActiveDropDown->Control(*this) : nullptr;
}

gfx::TRect TDBAxisGridInplaceEdit::ListDataRect() const {
  return ActiveList() != nullptr ? FActiveDropDown->DataRect(*this) : gfx::TRect{};
}

rtl::HRESULT TDBAxisGridInplaceEdit::QueryInterface(const rtl::TGUID& IID, void** Obj) {
  if (IID == IID_IComboEditVd) {
    *Obj = static_cast<IComboEditVd*>(this);
    return rtl::S_OK;
  }
  return TInplaceEdit::QueryInterface(IID, Obj);
}

db::TDataSource* TDBAxisGridInplaceEdit::LookupSource() {
  if (FLookupSource == nullptr) {
    FLookupSource = rtl::Create<db::TDataSource>(this);
    FLookupSource->SetOnStateChange(rtl::TNotifyEvent(this, &TDBAxisGridInplaceEdit::LookupSourceStateChanged));
  }
  return FLookupSource;
}

// --- The list taken away while it is open.

void TDBAxisGridInplaceEdit::WatchList(db::TDataSet* List, db::TDataSource* Source) {
  ForgetWatchedList();
  FWatchedList = List;
  FWatchedListSource = Source;
  if (List != nullptr) List->FreeNotification(this);
  if (Source != nullptr) Source->FreeNotification(this);
}

void TDBAxisGridInplaceEdit::ForgetWatchedList() {
  if (FWatchedList != nullptr) RemoveFreeNotification(FWatchedList);
  if (FWatchedListSource != nullptr) RemoveFreeNotification(FWatchedListSource);
  FWatchedList = nullptr;
  FWatchedListSource = nullptr;
}

// A close is looked at once the program's code has run: a refresh closes and opens the
// list again and leaves it open; the close also comes in the middle of the dataset's own
// notices, where the box must not be taken off its source.
void TDBAxisGridInplaceEdit::LookupSourceStateChanged(rtl::TObject*) {
  if (!FListVisible || !FDroppedDown || FListFiltering || FLookupSource->State() != db::dsInactive) return;
  if (HandleAllocated()) win::PostMessage(Handle(), kCheckListMessage, 0, 0);
}

void TDBAxisGridInplaceEdit::CheckListStillOpen() {
  if (!FListVisible || !FDroppedDown || FActiveDropDown == nullptr || ActiveList() != FDataList) return;
  if (FLookupSource == nullptr || FLookupSource->State() == db::dsInactive) ListLost();
}

void TDBAxisGridInplaceEdit::ListLost() {
  ForgetWatchedList();
  if (!FListVisible || !FDroppedDown || ActiveList() == nullptr || ActiveList() != FDataList) return;
  rtl::TemporaryChange lost(FListLost, true);
  CloseUp(false);
}

// --- Choosing the list.

void TDBAxisGridInplaceEdit::SelectActiveList() {
  // The lists hold nothing of their own: one of each serves every editor.
  static const TPickDropDownVd kPickDropDown;
  static const TDataDropDownVd kDataDropDown;
  static const TCalendarDropDownVd kCalendarDropDown;
  static const TCalculatorDropDownVd kCalculatorDropDown;
  TAxisBarVd* bar = GetAxisBar();
  const TDropDownListVd* active = nullptr;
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
    active = &kPickDropDown;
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
    if (box != nullptr) active = &kDataDropDown;
  } else if (ListsIsCalendarStyle(FEditStyle)) {
    if (FPopupMonthCalendar == nullptr) {
      const TVoDidManager* manager = VoDidManager();
      FPopupMonthCalendar =
          CreateOwnedOfClassVd<ui::TWinControl>(manager != nullptr ? manager->PopupDateTimePickerClass() : nullptr, this);
      if (FPopupMonthCalendar != nullptr) FPopupMonthCalendar->FreeNotification(this);
    }
    if (FPopupMonthCalendar != nullptr) active = &kCalendarDropDown;
  } else if (IsCalculatorStyle()) {
    if (GetPopupCalculator() != nullptr) active = &kCalculatorDropDown;
  }
  FActiveDropDown = active;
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
  const bool active = ActiveList() != nullptr && AComponent == ActiveList();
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
  if (AComponent == FWatchedList || AComponent == FWatchedListSource) {
    if (AComponent == FWatchedList) FWatchedList = nullptr;
    if (AComponent == FWatchedListSource) FWatchedListSource = nullptr;
    if (!ComponentState().Contains(rtl::csDestroying)) ListLost();
  }
  if (active) {
    FActiveDropDown = nullptr;
    FListVisible = false;
    FDroppedDown = false;
  }
}

// --- Opening.

void TDBAxisGridInplaceEdit::DropDown() {
  ui::TWinControl* list = ActiveList();
  if (FListVisible || list == nullptr) return;
  TAxisBarVd* bar = GetAxisBar();
  if (bar == nullptr) return;
  if (list->AutoSize()) list->HandleNeeded();
  list->SetWidth(Width());
  FVisibleListWantFocus = false;
  if (!FActiveDropDown->CanOpen(bar)) return;
  FActiveDropDown->Open(*this, bar, BiDiMode() == ui::bdRightToLeft);
  // Only one list is open at a time.
  if (MRUList() != nullptr && MRUList()->DroppedDown()) CloseUpMRUList(false);
  FListVisible = true;
  Invalidate();
  if (!FVisibleListWantFocus && AxisGrid() != nullptr) AxisGrid()->SetFocusInternally(EditCoreControl());
  SetListButtonDown(true);
  FDroppedDown = true;
}

void TDBAxisGridInplaceEdit::TDataDropDownVd::Open(TDBAxisGridInplaceEdit& Edit, TAxisBarVd* Bar,
                                                   bool RightToLeft) const {
  TCustomPopupDataGridBoxVd* list = Edit.FDataList;
  db::TDataSet* data = Bar->GetDropDownListDataSet();
  TColumnDropDownBoxVd* box = Bar->DropDownBox();
  rtl::Integer rows = static_cast<rtl::Integer>(Bar->DropDownRows());
  list->StartInitSize();
  {
    rtl::ScopeExit stop([list] { list->StopInitSize(); });
    list->SetColor(Edit.Color());
    list->Font()->Assign(Edit.Font());
    if (list->SpecRow() != nullptr) list->SpecRow()->Assign(Bar->DropDownSpecRow());
    // A short list opens no taller than its rows, when the dataset can tell how many.
    if (data->IsSequenced() && data->RecordCount() >= 1 && data->RecordCount() < rows) rows = data->RecordCount();
    list->SetRowCount(rows);
    list->SetShowTitles(Bar->DropDownShowTitles());
    Edit.LookupSource()->SetDataSet(data);
    // The index first: a new list field takes the field it names.
    if (Edit.FEditStyle == esDataList || Edit.FEditStyle == esAltDataList) {
      list->SetKeyField(Bar->GetDropDownBoxListField());
      list->SetListFieldIndex(0);
      list->SetListField(!box->ListFieldNames().empty() ? box->ListFieldNames() : Bar->GetDropDownBoxListField());
    } else {
      list->SetKeyField(Bar->LookupParams()->LookupKeyFieldNames());
      list->SetListFieldIndex(0);
      list->SetListField(Bar->LookupDisplayFields());
    }
    list->SetAutoFitColWidths(false);
    list->SetUseMultiTitle(box->UseMultiTitle());
    list->SetListSource(Edit.LookupSource());
    Edit.WatchList(data, box->ListSource());
    const rtl::Integer width = Bar->DropDownWidth();
    if (width == -1) {
      list->SetClientWidth(list->GetColumnsWidthToFit());
    } else {
      list->SetWidth(width < 1 ? Edit.Width() : width);
    }
    if (list->Width() < Edit.Width()) list->SetWidth(Edit.Width());
    if (Edit.AxisGrid() != nullptr) list->SetKeyValue(Edit.AxisGrid()->EditKeyValue());
    Edit.FListColumnMothed = false;
    list->SetOnColumnMoved(rtl::TNotifyEvent(&Edit, &TDBAxisGridInplaceEdit::ListColumnMoved));
    if (Edit.AxisGrid() != nullptr) list->SetTitleSortMarkerStyle(Edit.AxisGrid()->GetSortMarkerStyle());
  }
  list->HandleNeeded();
  // Fitted columns would follow the height given next; they are fitted once the box shows.
  list->SetAutoFitColWidths(false);
  list->SetHeight(list->CalcAutoHeightForRowCount(rows));
  gfx::TPoint pos{};
  AlignDropDownWindowVd(&Edit, list, RightToLeft ? kDropDownAlignRight : kDropDownAlignLeft, pos);
  list->SetBounds(pos.X, pos.Y, list->Width(), list->Height());
  list->Show();
  list->SetSizeGripAlwaysShow(Bar->DropDownSizing());
  list->SetAutoFitColWidths(true);
  // The sizes just given at opening are no resize by the user: closing must not take
  // them for the bar's rows and width.
  list->SetSizeGripResized(false);
}

void TDBAxisGridInplaceEdit::TCalendarDropDownVd::Open(TDBAxisGridInplaceEdit& Edit, TAxisBarVd* Bar,
                                                       bool RightToLeft) const {
  auto* picker = ListsInterface<IPopupDateTimePickerVd>(Edit.FPopupMonthCalendar);
  if (picker == nullptr) return;
  picker->SetTimeUnits(DateTimeEditUnitsVd(Bar));
  picker->SetPickerFont(Edit.Font());
  Edit.FVisibleListWantFocus = ListsWantsFocus(Edit.FPopupMonthCalendar);
  db::TField* field = Bar->Field();
  const rtl::TDateTime start = field == nullptr || field->IsNull() ? rtl::Date() : field->AsDateTime();
  gfx::TPoint pos{};
  AlignDropDownWindowVd(&Edit, Edit.FPopupMonthCalendar, RightToLeft ? kDropDownAlignRight : kDropDownAlignLeft, pos);
  picker->ShowPopupAt(pos, TCloseWinCallbackProcVd(&Edit, &TDBAxisGridInplaceEdit::PopupClosed), start);
}

// A text that is no number raises here, before anything opens.
void TDBAxisGridInplaceEdit::TCalculatorDropDownVd::Open(TDBAxisGridInplaceEdit& Edit, TAxisBarVd*,
                                                         bool RightToLeft) const {
  auto* calculator = ListsInterface<IPopupCalculatorVd>(Edit.FPopupCalculator);
  if (calculator == nullptr || !calculator->Available()) return;
  TCustomDBAxisGridVd* grid = Edit.AxisGrid();
  const rtl::String text = Edit.Text();
  const double value = text.empty() ? 0.0 : static_cast<double>(rtl::StrToFloat(text));
  calculator->SetValue(rtl::Variant(value));
  const bool flat = grid != nullptr && grid->Flat();
  calculator->SetFlat(flat);
  if (Edit.EditCoreControl()->HandleAllocated()) win::HideCaret(Edit.EditCoreControl()->Handle());
  Edit.SetSelLength(0);
  Edit.FPopupCalculator->HandleNeeded();
  calculator->SetFlat(flat);
  const gfx::TTextMetric metrics = gfx::CurrentTextEngine().Metrics(Edit.Font()->Description());
  calculator->SetTextHeight(rtl::Variant(metrics.tmHeight + metrics.tmExternalLeading));
  gfx::TPoint pos{};
  AlignDropDownWindowVd(&Edit, Edit.FPopupCalculator, RightToLeft ? kDropDownAlignRight : kDropDownAlignLeft, pos);
  calculator->Show(pos, TCloseWinCallbackProcVd(&Edit, &TDBAxisGridInplaceEdit::PopupClosed));
  Edit.FVisibleListWantFocus = ListsWantsFocus(Edit.FPopupCalculator);
}

void TDBAxisGridInplaceEdit::TPickDropDownVd::Open(TDBAxisGridInplaceEdit& Edit, TAxisBarVd* Bar,
                                                   bool RightToLeft) const {
  TPopupListboxFormVd* list = Edit.FPickList;
  TCustomDBAxisGridVd* grid = Edit.AxisGrid();
  list->SetColor(Edit.Color());
  list->Font()->Assign(Edit.Font());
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
    list->SetItemIndex(list->Items()->IndexOf(Edit.Text()));
  // Wide enough for the widest item.
  gfx::TCanvas* canvas = list->ListGrid()->Canvas();
  canvas->Font()->Assign(list->Font());
  int widest = list->ListGrid()->ClientWidth();
  for (rtl::Integer i = 0; i < count; ++i) widest = std::max(widest, canvas->TextWidth(list->Items()->Strings(i)));
  list->SetClientWidth(widest + 4);
  gfx::TPoint pos{};
  AlignDropDownWindowVd(&Edit, list, RightToLeft ? kDropDownAlignRight : kDropDownAlignLeft, pos);
  list->SetBounds(pos.X, pos.Y, list->Width(), list->Height());
  list->Show();
  list->SetSizeGripAlwaysShow(Bar->DropDownSizing());
  // The sizes just given at opening are no resize by the user: closing must not take
  // them for the bar's rows and width.
  list->SetSizeGripResized(false);
}

// --- Closing.

// Without a current bar (the columns were rebuilt under an open list) the list still
// closes; only the writes that need the bar are left out.
void TDBAxisGridInplaceEdit::CloseUp(bool Accept) {
  if (!FListVisible || !FDroppedDown) return;
  TAxisBarVd* bar = GetAxisBar();
  TCustomDBAxisGridVd* grid = AxisGrid();
  // The grid only re-reads the editor: the list stays open and stays usable. A list whose
  // data went closes all the same.
  if (FLockCloseList && !FListLost) return;
  FDroppedDown = false;
  ui::TWinControl* list = ActiveList();
  if (list != nullptr && list->HandleAllocated() && ListHasFocus(win::GetFocus())) SetFocus();
  SetListButtonDown(false);
  ListsCancelCapture();
  if (list == nullptr) {
    FListVisible = false;
    return;
  }
  const TDropDownListVd* active = FActiveDropDown;
  const TListChoiceVd choice = FListLost ? TListChoiceVd{} : active->TakeValue(*this, bar);
  ListsHideWindow(list);
  FListVisible = false;
  if (FDataList != nullptr) {
    FDataList->SetAutoFitColWidths(false);
    FDataList->SetListSource(nullptr);
  }
  // A box in the middle of its own paint keeps its list until the paint ends; the source
  // stays with it until then.
  if (FLookupSource != nullptr && (FDataList == nullptr || FDataList->ListSource() != FLookupSource))
    FLookupSource->SetDataSet(nullptr);
  ForgetWatchedList();
  Invalidate();
  if (EditCoreControl()->HandleAllocated()) win::ShowCaret(EditCoreControl()->Handle());
  if (bar == nullptr || grid == nullptr) return;
  // Nothing was chosen from a list that went: the text the list changed goes back.
  if (FListLost) {
    SetText(grid->EditText());
    return;
  }
  active->Close(*this, bar, grid, Accept, choice);
}

// Read while the box still has its rows.
TDBAxisGridInplaceEdit::TListChoiceVd TDBAxisGridInplaceEdit::TDataDropDownVd::TakeValue(TDBAxisGridInplaceEdit& Edit,
                                                                                       TAxisBarVd* Bar) const {
  TCustomPopupDataGridBoxVd* list = Edit.FDataList;
  TListChoiceVd choice;
  choice.Value = list->KeyValue();
  choice.Selected = list->LocateKey() || (list->SpecRow() != nullptr && list->SpecRow()->Selected());
  if (choice.Selected) choice.SelectedText = list->SelectedItem();
  if (Bar != nullptr && list->SizeGripResized()) {
    Bar->SetDropDownRows(static_cast<rtl::Cardinal>(list->RowCount()));
    Bar->SetDropDownWidth(list->Width());
  }
  if (Bar != nullptr && Edit.FListColumnMothed && list->SpecRow() != nullptr)
    Bar->DropDownSpecRow()->SetCellsText(list->SpecRow()->CellsText());
  return choice;
}

void TDBAxisGridInplaceEdit::TDataDropDownVd::Close(TDBAxisGridInplaceEdit& Edit, TAxisBarVd* Bar,
                                                    TCustomDBAxisGridVd* Grid, bool Accept,
                                                    const TListChoiceVd& Choice) const {
  if (Accept) {
    Edit.AcceptDataList(Bar, Choice);
    return;
  }
  Edit.SetText(Grid->EditText());
  Edit.RemoveListFilter(Bar);
}

// The key at the chosen place, or the item's text without keys.
TDBAxisGridInplaceEdit::TListChoiceVd TDBAxisGridInplaceEdit::TPickDropDownVd::TakeValue(TDBAxisGridInplaceEdit& Edit,
                                                                                       TAxisBarVd* Bar) const {
  TPopupListboxFormVd* list = Edit.FPickList;
  TListChoiceVd choice;
  const rtl::Integer index = list->ItemIndex();
  if (index >= 0 && index < list->Items()->Count()) {
    rtl::TStrings* keys = Bar != nullptr ? Bar->KeyList() : nullptr;
    choice.Value =
        rtl::Variant(keys != nullptr && keys->Count() > index ? keys->Strings(index) : list->Items()->Strings(index));
  }
  if (Bar != nullptr && list->SizeGripResized()) {
    const rtl::Integer item = std::max<rtl::Integer>(list->ItemHeight(), 1);
    Bar->SetDropDownRows(static_cast<rtl::Cardinal>(list->ListGrid()->ClientHeight() / item));
    Bar->SetDropDownWidth(list->Width());
  }
  return choice;
}

void TDBAxisGridInplaceEdit::TPickDropDownVd::Close(TDBAxisGridInplaceEdit& Edit, TAxisBarVd* Bar,
                                                    TCustomDBAxisGridVd* Grid, bool Accept,
                                                    const TListChoiceVd& Choice) const {
  if (!Accept) {
    Edit.SetText(Grid->EditText());
    return;
  }
  if (rtl::VarIsNull(Choice.Value) || !Grid->CanModifyCellData()) return;
  if (Bar->KeyList()->Count() > 0) {
    const rtl::Integer index = Edit.FPickList->ItemIndex();
    if (index < 0) return;
    Edit.SetText(Edit.FPickList->Items()->Strings(index));
    Grid->SetEditText(Grid->Col(), Grid->Row(), Edit.Text());
    Grid->SetEditKeyValue(rtl::Variant(Bar->KeyList()->Strings(index)));
  } else {
    Edit.SetText(rtl::VarToStr(Choice.Value));
    Grid->SetEditText(Grid->Col(), Grid->Row(), Edit.Text());
  }
  Edit.UpdateImageIndex();
  Grid->UpdateData();
}

void TDBAxisGridInplaceEdit::TCalendarDropDownVd::Close(TDBAxisGridInplaceEdit& Edit, TAxisBarVd* Bar,
                                                        TCustomDBAxisGridVd* Grid, bool Accept,
                                                        const TListChoiceVd&) const {
  if (!Accept) return;
  auto* picker = ListsInterface<IPopupDateTimePickerVd>(Edit.FPopupMonthCalendar);
  if (picker == nullptr || !Bar->CanModify(true) || !Grid->CanModifyCellData() || Bar->Field() == nullptr) return;
  Bar->Field()->DataSet()->Edit();
  const rtl::TDateTime chosen = picker->GetDateTime();
  Bar->UpdateDataValues(rtl::DateTimeToStr(chosen), rtl::Variant::FromDate(chosen), false);
}

// Only a number becomes the text; the grid writes it as typed.
void TDBAxisGridInplaceEdit::TCalculatorDropDownVd::Close(TDBAxisGridInplaceEdit& Edit, TAxisBarVd* Bar,
                                                          TCustomDBAxisGridVd* Grid, bool Accept,
                                                          const TListChoiceVd&) const {
  if (!Accept) return;
  auto* calculator = ListsInterface<IPopupCalculatorVd>(Edit.FPopupCalculator);
  if (calculator == nullptr || !Bar->CanModify(true) || !Grid->CanModifyCellData()) return;
  const rtl::Variant number = calculator->Value();
  switch (number.VarType()) {
    case rtl::varSmallint:
    case rtl::varInteger:
    case rtl::varSingle:
    case rtl::varDouble:
    case rtl::varCurrency:
      Edit.SetText(rtl::FloatToStr(number.AsFloat()));
      Grid->SetEditText(Grid->Col(), Grid->Row(), Edit.Text());
      Edit.SelectAll();
      Grid->UpdateData();
      break;
    default: break;
  }
}

// The record enters edit mode already when the grid is asked whether the cell may change:
// an error there is as much the write's as one in the write itself.
void TDBAxisGridInplaceEdit::AcceptDataList(TAxisBarVd* Bar, const TListChoiceVd& Choice) {
  TCustomDBAxisGridVd* grid = AxisGrid();
  bool written = false;
  try {
    written =
        FieldsArrCanModifyVd(Bar->LookupParams()->KeyFields()) && grid->CanModifyCellData() && Bar->CanModify(true);
    if (written) {
      grid->DataSource()->DataSet()->Edit();
      if (grid->DataLink()->Editing()) {
        grid->DataLink()->Modified();
        grid->SetEditKeyValue(Choice.Value);
        if (Choice.Selected) grid->SetEditText(grid->Col(), grid->Row(), Choice.SelectedText);
      }
    }
  } catch (...) {
    // The cell shows that the field kept its value and was touched.
    SetText((Bar->Field() != nullptr ? Bar->Field()->Text() : rtl::String()) + u" ");
    throw;
  }
  if (written) {
    if (Choice.Selected) SetText(Choice.SelectedText);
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
  {
    rtl::TemporaryChange filtering(FListFiltering, true);
    bar->DropDownBoxApplyTextFilter(data, fieldName, box->ListSourceAutoFilterType(), Text);
  }
  // A filter that left the list closed has taken it away.
  CheckListStillOpen();
  if (FDataList != nullptr) FDataList->ResetHighlightSubstr(box->ListSourceAutoFilterType() == lsftContainsVd ? Text : rtl::String());
}

void TDBAxisGridInplaceEdit::Hide() {
  CloseUp(false);
  TInplaceEdit::Hide();
}

void TDBAxisGridInplaceEdit::DataListMouseCloseUp(rtl::TObject*, bool Accept) { CloseUp(Accept); }

void TDBAxisGridInplaceEdit::PickListMouseUp(rtl::TObject*, ui::TMouseButton Button, ui::TShiftState, int X, int Y) {
  if (Button != ui::mbLeft || ActiveList() == nullptr) return;
  ui::TWinControl* area = FActiveDropDown->ClickArea(*this);
  CloseUp(gfx::PtInRect(area->ClientRect(), gfx::TPoint{X, Y}));
}

// --- Focus, cancel mode and the wheel.

bool TDBAxisGridInplaceEdit::ListHasFocus(win::HWND Wnd) const {
  ui::TWinControl* list = ActiveList();
  if (list == nullptr || !list->HandleAllocated() || Wnd == 0) return false;
  return Wnd == list->Handle() || win::GetParent(Wnd) == list->Handle();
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
  CloseListsOnCancelMode(reinterpret_cast<ui::TControl*>(Message.LParam));
  TInplaceEdit::Dispatch(Message);
}

void TDBAxisGridInplaceEdit::CloseListsOnCancelMode(ui::TControl* Sender) {
  if (Sender == nullptr || Sender == this) return;
  for (ui::TControl* c = Sender->Parent(); c != nullptr; c = c->Parent())
    if (c == this) return;
  if (!ListsIsListOrChild(ActiveList(), Sender)) CloseUp(false);
  if (MRUList() != nullptr && MRUList()->DroppedDown() && !ListsIsListOrChild(FMRUListControl, Sender))
    CloseUpMRUList(false);
}

bool TDBAxisGridInplaceEdit::ListDoMouseWheel(ui::TShiftState Shift, int WheelDelta, gfx::TPoint MousePos) {
  ui::TWinControl* list = ActiveList();
  return list != nullptr && list->DoMouseWheel(Shift, WheelDelta, MousePos);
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
    if (FListVisible && !Shift.Contains(ui::ssAlt) &&
        (FActiveDropDown == nullptr || FActiveDropDown->ClosesOnEnterAndEsc())) {
      TAxisBarVd* bar = GetAxisBar();
      bool accept = Key == win::VK_RETURN;
      if (accept && FActiveDropDown != nullptr && bar != nullptr) accept = FActiveDropDown->HoldsTypedText(*this, bar);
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
    if (FListVisible && ActiveList() != nullptr && FActiveDropDown->TakeKey(*this, Message, key, shift)) return true;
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
  CallGridHandler(AxisGrid(), MRUList()->OnFilterItem(), GetAxisBar(), Accept);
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

// The editor's keys reach the grid's data as the grid's own do (a Down it hands the grid moves
// the record and repaints): each of its messages is a step of the grid's, over when a handler
// takes the data away, after which the grid paints as it now stands.
void TDBAxisGridnplaceEditCoreControl::WndProc(ui::TMessage& Message) {
  const auto handle = [&] {
    if (FAxisEdit->ListWndProcKey(Message)) return;
    TInplaceEditCoreControl::WndProc(Message);
    FAxisEdit->CheckMRUCompletion();
  };
  TCustomDBAxisGridVd* grid = FAxisEdit->AxisGrid();
  if (grid == nullptr || grid->DataLink() == nullptr) return handle();
  grid->DataSteps().Run(handle, [grid] {
    if (grid->HandleAllocated()) grid->Invalidate();
  });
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
