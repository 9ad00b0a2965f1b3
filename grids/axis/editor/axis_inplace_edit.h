#pragma once
// The axis grid's in-place editor: the base grid's editor plus what the axis grid reads of
// it while it decides whether a key or a modification is allowed, and what it tells it
// about the user's typing.

#include "components/edit/db_edit/db_edit_intf.h"
#include "components/edit/edit_buttons_box.h"
#include "components/grid/inplace/inplace_edit.h"
#include "platform/db/data_source.h"
#include "platform/db/fields.h"
#include "platform/rtl/published.h"
#include "platform/win/messages.h"

namespace vd {

class TAxisBarVd;
class TCustomDBAxisGridVd;
class TCustomPopupDataGridBoxVd;
class TMRUListVd;
class TMRUListboxVd;
class TPopupListboxFormVd;

enum TEditStyle {
  esSimple,
  esEllipsis,
  esPickList,
  esLookupDataList,
  esDateCalendar,
  esUpDown,
  esDropDown,
  esAltUpDown,
  esAltDropDown,
  esAltCalendar,
  esAltPickList,
  esAltLookupDataList,
  esDataList,
  esAltDataList
};
RTL_ENUM_INFO(TEditStyle, esSimple, esEllipsis, esPickList, esLookupDataList, esDateCalendar, esUpDown, esDropDown,
              esAltUpDown, esAltDropDown, esAltCalendar, esAltPickList, esAltLookupDataList, esDataList, esAltDataList)

// The edit style a bar's button style and type ask for.
TEditStyle EditButtonStyleForBarVd(TAxisBarVd* Bar);

class TDBAxisGridInplaceEdit : public TInplaceEdit, public IComboEditVd {
  RTL_CLASS(TDBAxisGridInplaceEdit, TInplaceEdit)
 public:
  explicit TDBAxisGridInplaceEdit(rtl::TComponent* AOwner) : TInplaceEdit(AOwner) {}
  TInplaceEditCoreControl* CreateEditCoreControl() override;
  // A paste goes through the bar: cut to what it accepts and to the limit, or matched
  // against its list.
  bool HandlePaste(ui::TMessage& Message) override;
  // The messages without an operation of the framework (axis_inplace_edit_messages.cpp).
  void Dispatch(ui::TMessage& Message) override;

  // Whether ReadOnly was set from the current cell's parameters; the grid then trusts it
  // over its own rules.
  bool ReadOnlyStored() const { return FReadOnlyStored; }
  void SetReadOnlyStored(bool Value) { FReadOnlyStored = Value; }
  // Sets ReadOnly for the current cell and marks it as stored.
  void StoreReadOnly(bool Value) {
    SetReadOnly(Value);
    FReadOnlyStored = true;
  }
  bool ListVisible() const { return FListVisible; }
  void SetListVisible(bool Value) { FListVisible = Value; }
  // While set, closing the list leaves it on screen: the grid is only re-reading the text.
  bool LockCloseList() const { return FLockCloseList; }
  void SetLockCloseList(bool Value) { FLockCloseList = Value; }
  bool UserTextChangedFlag() const { return FUserTextChanged; }
  void SetUserTextChangedFlag(bool Value) { FUserTextChanged = Value; }

  // Loads the current cell: its edit style, look, text, mask, limit and read-only state.
  void UpdateContents() override;
  TCustomDBAxisGridVd* AxisGrid() const;
  // The grid's bar at its selected index, or nullptr.
  TAxisBarVd* GetAxisBar() const;
  TEditStyle EditButtonStyle() const { return FEditButtonStyle; }
  void SetEditButtonStyle(TEditStyle Value);
  TEditStyle EditStyle() const { return FEditStyle; }
  rtl::Integer ImageIndex() const { return FImageIndex; }
  rtl::Integer FixedDownButton() const { return FFixedDownButton; }

  virtual void UpdateEditStyle();
  gfx::TRect GetCoreControlRect() override { return CalcCoreControlRect(); }
  // Where the inner edit lies: inside the frame, after the text margin, clear of the
  // buttons and of the cell's image.
  virtual gfx::TRect CalcCoreControlRect();
  // The width the edit buttons take off the inner edit; none while the box is hidden.
  virtual rtl::Integer ButtonsWidth();
  // The image the cell's value or text picks from the bar's image list.
  virtual void UpdateImageIndex();
  // The user changed the text since the last check of the recent-values list.
  virtual void UserTextChanged();
  // Whether the inner edit wraps the cell's lines; a change makes its window again.
  bool WordWrap() const { return FWordWrap; }
  void SetWordWrap(bool Value);
  // Whether Up or Down stays in a wrapped cell to move the caret between its lines,
  // instead of moving the grid to another row.
  bool KeepsLineKey(ui::Word Key) const;
  // After a deletion: the grid's text, and in a lookup cell the key the text names.
  void UpdateEditValueFromText();

  // Typing and completion
  // Completes S (one typed character, or both halves of a pair) from the cell's pick list
  // or lookup list; S comes back empty when the editor has set the text itself.
  virtual void ProcessCharKeyStr(rtl::String& S);
  // Cut and clear of a list value take all of it or nothing.
  bool HandleCut(ui::TMessage& Message) override;
  bool HandleClear(ui::TMessage& Message) override;
  // The editor text with its selected part taken out.
  rtl::String GetTextWithoutSelection() const;
  // The list row whose text starts with Text (as typed, then ignoring case when the bar
  // allows it): the row's text in Shown and its key (or, for a data-list bar, its text)
  // in Value. False leaves both.
  bool FindListText(TAxisBarVd* Bar, db::TDataSet* List, const rtl::String& Text, rtl::String& Shown,
                    rtl::Variant& Value);

 protected:
  // A press on the frame around the text (outside the inner edit and the buttons) only
  // gives the text the focus: it is no press on the grid behind.
  void MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override;
  void ProcessKeyChar(char16_t& Key);
  void KeyUp(ui::Word& Key, ui::TShiftState Shift) override;

 private:
  // Backspace in a list cell: the caret steps left over a limited value, or the character
  // before it goes and the key follows the rest. Answers whether the key was a list key.
  bool BackspaceListText();
  bool CompleteFromPickList(TAxisBarVd* Bar, rtl::String& S);
  void CompleteFromLookupList(TAxisBarVd* Bar, db::TDataSet* List, const rtl::String& S);
  // Whether a cut or clear must leave the text: a part of a limited list value.
  bool RefusesPartOfListValue() const;
  // Whether the open list filters its source by the typed text.
  bool ListAutoFilters(TAxisBarVd* Bar) const;
  void ListFollowsText();

  rtl::String FCharKeyStr;
  // The key-down of this backspace has done the deletion; its character must not do
  // another.
  bool FBackspaceDone = false;
 public:
  // Edit buttons
  void Construct() override;
  void Destroy() override;
  TEditButtonsBoxVd* ButtonsBox() const { return FButtonsBox; }
  // The buttons are laid out before the inner edit is placed beside them.
  void UpdateCoreControlBounds() override;
  // The bar's main and extra buttons in the box, along the right edge (the left one
  // right to left); the box hides when they take no width.
  void UpdateEditButtons();
  // At most one button carries the default action: the main button unless the bar
  // handles its presses or clicks, else the first extra button without handlers.
  void UpdateButtonDefaultActions();
  // The value a button's drop-down form starts from: the editor text as a string.
  virtual void GetTextAsVariant(rtl::Variant& Value);
  // The form's value comes back as the editor text, and the bar writes that text, so that
  // the editor's mask and the bar's list rules apply to it as to typing.
  virtual void SetTextFromVariant(const rtl::Variant& Value);
  // The first extra button with this shortcut; nullptr for none or for 0.
  TEditButtonVd* FindEditButtonByShortCut(ui::TShortCut ShortCut) const;
  // Line of the first visible control in the box, -1 when none shows.
  int FirstVisibleButtonIndex() const;
  // The main button's held-down look, which the bar reads and writes.
  bool EditButtonPressed() const;
  void SetEditButtonPressed(bool Value);
  // Whether a drop-down form's close notice for EditButton (nullptr: for the editor) is
  // still queued: the press that closed the form must not open it again.
  virtual bool DropDownFormClosePending(TEditButtonControlVd* MainButtonControl, TEditButtonVd* EditButton);
  // Up/down styles step the value; the others open their list.
  virtual void ButtonDefaultAction(bool BottomHalf, bool& Handled);
  virtual void ShowButtonDropDownForm(TEditButtonVd* EditButton, TEditButtonControlVd* ButtonControl, bool& Handled);
  virtual void CreateEditButtonControl(TEditButtonControlVd*& Control);
  virtual void ButtonsBoxClick(rtl::TObject* Sender);
  virtual void ButtonsBoxDown(rtl::TObject* Sender, bool TopButton, bool& AutoRepeat, bool& Handled);
  virtual void ButtonsBoxMouseMove(rtl::TObject* Sender, ui::TShiftState Shift, int X, int Y);
  virtual void ButtonsBoxMouseUp(rtl::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);
  bool NoClickCloseUp() const { return FNoClickCloseUp; }
  // The style the first visible button asks for, when the bar's button style asks none.
  TEditStyle EditStyleOfButtons();
  // The special row's shortcut in a lookup cell, or an extra button's shortcut, pressed
  // as Key with Shift; answers whether it was used.
  bool ButtonShortCutKeyDown(ui::Word Key, ui::TShiftState Shift);

 protected:
  // A drop-down form or the grid's centre knows the editor only as a window control;
  // through it they read and write the inner edit's text.
  ui::String GetText() override;
  void SetTextInternal(const ui::String& Value) override;

 private:
  // The bar's button on a line of the box, read from the bar so that a line never
  // points at a button freed since the last layout.
  TEditButtonVd* ButtonOfLine(int Line) const;
  int LineOfControl(rtl::TObject* Control) const;
  TEditButtonControlVd* MainButtonControl() const;
  void ForwardMouseToList(TEditButtonControlVd* Control, int X, int Y);

  TEditButtonsBoxVd* FButtonsBox = nullptr;
  bool FNoClickCloseUp = false;

  // Drop-down lists and the MRU list (axis_inplace_edit_lists.cpp).
 public:
  rtl::HRESULT QueryInterface(const rtl::TGUID& IID, void** Obj) override;
  rtl::Integer _AddRef() override { return -1; }
  rtl::Integer _Release() override { return -1; }
  // Chooses the list the edit style drops down; the end of every style change.
  void SelectActiveList();
  // Opens the active list under (or over) the cell.
  virtual void DropDown();
  // Closes the open list, writing its choice when Accept; also the calendar's and the
  // calculator's close-up callback.
  void CloseUp(bool Accept) override;
  // The wheel of the cell goes to the active list; false without one.
  virtual bool ListDoMouseWheel(ui::TShiftState Shift, int WheelDelta, gfx::TPoint MousePos);
  void PickListMouseUp(rtl::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);
  void DataListMouseCloseUp(rtl::TObject* Sender, bool Accept);
  // The calculator, made on first use from the library manager's class.
  virtual ui::TWinControl* GetPopupCalculator();
  // Whether the cell drops the calculator down: a drop-down form style over a number.
  bool IsCalculatorStyle();
  // Filters the list source by the typed text as the drop-down box asks.
  void ApplyListTextFilter(const rtl::String& Text);
  // Routes a key message of the inner edit to the open lists; true when it went no
  // further.
  bool ListWndProcKey(ui::TMessage& Message);
  // After each message of the inner edit: opens, refilters or closes the MRU list.
  void CheckMRUCompletion();
  // Losing the focus to anything but the open list closes it. Before that the grid
  // hears whether the focus left it: the editor lies inside the grid, its lists do not.
  void CoreControlKillFocus(win::HWND FocusedWnd) override;
  void Hide() override;
  // The window of the list the edit style drops down; nullptr without one.
  ui::TWinControl* ActiveList() const;
  TCustomPopupDataGridBoxVd* DataList() const { return FDataList; }
  TPopupListboxFormVd* PickList() const { return FPickList; }
  ui::TWinControl* PopupMonthCalendar() const { return FPopupMonthCalendar; }
  ui::TWinControl* PopupCalculator() const { return FPopupCalculator; }
  bool DroppedDown() const { return FDroppedDown; }
  bool VisibleListWantFocus() const { return FVisibleListWantFocus; }

  // The recent-values list of the current cell's bar.
  TMRUListVd* MRUList() const;
  TMRUListboxVd* GetMRUListControl();
  virtual TMRUListboxVd* CreateMRUListControl();
  void DropDownMRUList();
  void CloseUpMRUList(bool Accept);
  void MRUListMouseUp(rtl::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);
  virtual void FilterMRUItem(const rtl::String& AItem, bool& Accept);
  TMRUListboxVd* MRUListControl() const { return FMRUListControl; }

 protected:
  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;
  // Coming into the editor from outside the grid makes the grid's selection active.
  void WindowFocusChanged(bool Focused, win::HWND OtherWindow) override;
  bool DoMouseWheelDown(ui::TShiftState Shift, gfx::TPoint MousePos) override;
  bool DoMouseWheelUp(ui::TShiftState Shift, gfx::TPoint MousePos) override;
  // The first visible edit button shows pressed while a list is open
  // (axis_inplace_edit_buttons.cpp).
  virtual void SetListButtonDown(bool Down);
  // A cancel mode sent by a control outside the editor closes the lists it is not part of.
  void CMCancelMode(ui::TMessage& Message);
  void CloseListsOnCancelMode(ui::TControl* Sender);
  // The inner edit's notifications come to this window; the grid hears them as if the
  // edit were its own child (axis_inplace_edit.cpp).
  void WMCommand(ui::TMessage& Message);

 private:
  void ListKeyDown(ui::Word& Key, ui::TShiftState Shift);
  bool ListHasFocus(win::HWND Wnd) const;
  bool IsMRUListWindow(win::HWND Wnd) const;
  db::TDataSource* LookupSource();
  // One drop-down list as the editor opens it, reads its choice and closes it; the four
  // lists the edit styles drop down answer it each their own way.
  class TDropDownListVd;
  class TPickDropDownVd;
  class TDataDropDownVd;
  class TCalendarDropDownVd;
  class TCalculatorDropDownVd;
  // What a list chose, read while it still shows.
  struct TListChoiceVd {
    rtl::Variant Value = rtl::Variant::Null();
    bool Selected = false;
    rtl::String SelectedText;
  };
  void AcceptDataList(TAxisBarVd* Bar, const TListChoiceVd& Choice);
  void RemoveListFilter(TAxisBarVd* Bar);
  void ListTextFollowsSelection();
  // Where the open list's rows lie, in its client coordinates (axis_inplace_edit_lists.cpp).
  gfx::TRect ListDataRect() const;
  void PlaceMRUList();
  void PopupClosed(ui::TWinControl* Control, bool Accept) { (void)Control; CloseUp(Accept); }
  void ListColumnMoved(rtl::TObject* Sender) { (void)Sender; FListColumnMothed = true; }
  // The open lookup list belongs to the program, which may free its dataset or the column's
  // source of it, or close the dataset, at any time: the editor hears of it and closes the
  // list without reading it, and the cell goes on as one without a list.
  static constexpr win::UINT kCheckListMessage = win::WM_USER + 103;
  void WatchList(db::TDataSet* List, db::TDataSource* Source);
  void ForgetWatchedList();
  void LookupSourceStateChanged(rtl::TObject* Sender);
  void CheckListStillOpen();
  void ListLost();

  const TDropDownListVd* FActiveDropDown = nullptr;
  TCustomPopupDataGridBoxVd* FDataList = nullptr;
  TPopupListboxFormVd* FPickList = nullptr;
  ui::TWinControl* FPopupMonthCalendar = nullptr;
  ui::TWinControl* FPopupCalculator = nullptr;
  TMRUListboxVd* FMRUListControl = nullptr;
  db::TDataSource* FLookupSource = nullptr;
  bool FDroppedDown = false;
  bool FVisibleListWantFocus = false;
  bool FListColumnMothed = false;
  db::TDataSet* FWatchedList = nullptr;
  db::TDataSource* FWatchedListSource = nullptr;
  // While set, the list closes without taking what it shows: its data is gone.
  bool FListLost = false;
  // While the editor filters the list by the typed text: a filter may reopen the dataset.
  bool FListFiltering = false;

 protected:
  void KeyDown(ui::Word& Key, ui::TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;

 private:
  bool DeleteListText();

  TEditStyle FEditButtonStyle = esSimple;
  TEditStyle FEditStyle = esSimple;
  rtl::Integer FImageIndex = -1;
  rtl::Integer FFixedDownButton = -1;
  bool FReadOnlyStored = false;
  bool FListVisible = false;
  bool FLockCloseList = false;
  bool FUserTextChanged = false;
  bool FWordWrap = false;
};

// The editor's inner edit: always multi-line, so that a tall cell can wrap its text.
class TDBAxisGridnplaceEditCoreControl : public TInplaceEditCoreControl {
  RTL_CLASS(TDBAxisGridnplaceEditCoreControl, TInplaceEditCoreControl)
 public:
  explicit TDBAxisGridnplaceEditCoreControl(TDBAxisGridInplaceEdit* AOwner)
      : TInplaceEditCoreControl(AOwner), FAxisEdit(AOwner) {}
  TDBAxisGridInplaceEdit* ParentEdit() const { return FAxisEdit; }
  TAxisBarVd* AxisBar() const { return FAxisEdit->GetAxisBar(); }

 protected:
  void CreateParams(ui::TCreateParams& Params) override;
  // The text fills the whole client area, whatever the margins, at every size.
  void Resize() override;
  void KeyDown(ui::Word& Key, ui::TShiftState Shift) override;
  // A double click on a bar that asks for it steps the value: back with Shift held.
  void MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override;

  // Drop-down lists and the MRU list (axis_inplace_edit_lists.cpp).
 public:
  void WndProc(ui::TMessage& Message) override;
  void Dispatch(ui::TMessage& Message) override;
  bool DoMouseWheel(ui::TShiftState Shift, int WheelDelta, gfx::TPoint MousePos) override;

 private:
  TDBAxisGridInplaceEdit* FAxisEdit;
};

// Whether the grid may write Field: a data field that can be modified, or a lookup field
// whose key fields are all modifiable.
bool FieldCanModifyForGridVd(db::TField* Field);

}  // namespace vd
