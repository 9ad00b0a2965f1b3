/*
 * Keeps the shown text, the index of the chosen item and, in key mode, the key that is the value
 * in step with one another. A change can enter as an index, a value, a text or a typed prefix; a
 * match sets the other parts and refreshes the image and an open popup list. A change to either
 * list first recomputes the mode and the number of usable items, on which the lookups depend.
 * Choosing by ItemIndex writes on through the data link, while DataChanged carries the field's
 * value the other way.
 */
#pragma once
// TCustomDBComboBoxVd: the data-aware combo box. An edit with a pick list (Items) and,
// optionally, a list of keys (KeyItems) that makes it a key-to-text editor; typed text is
// completed from the list, a popup list drops down under the edit, and input can be held
// to the list's values. Its operations by concern:
//   combo_box.cpp       the settings, the two modes, values, text and locating
//   combo_box_list.cpp  the popup list, keys, the clipboard, the wheel and the mouse

#include "components/base/object_list.h"
#include "components/edit/db_edit/db_edit.h"
#include "components/grid/lists/popup_list_box.h"
#include "components/tools/dropdown/drop_down_call_params.h"

namespace vd {

// The drop-down settings as one persistent object, so that they are filed as a nested property of
// the combo. The setters only store; nothing here notifies the combo of a change.
class TDropDownBoxVd : public rtl::TPersistent {
  RTL_CLASS(TDropDownBoxVd, rtl::TPersistent)
  RTL_PUBLISHED(TDropDownBoxVd, rtl::TPersistent, RTL_PROP(Align).Default(daLeft), RTL_PROP(AutoDrop).Default(false),
                RTL_PROP(Rows).Default(7), RTL_PROP(Sizable).Default(false), RTL_PROP(Width).Default(0))
 public:
  void Assign(rtl::TPersistent* Source) override;

  TDropDownAlign Align() const { return FAlign; }
  void SetAlign(TDropDownAlign Value) { FAlign = Value; }
  bool AutoDrop() const { return FAutoDrop; }
  void SetAutoDrop(bool Value) { FAutoDrop = Value; }
  rtl::Integer Rows() const { return FRows; }
  void SetRows(rtl::Integer Value) { FRows = Value; }
  bool Sizable() const { return FSizable; }
  void SetSizable(bool Value) { FSizable = Value; }
  rtl::Integer Width() const { return FWidth; }
  void SetWidth(rtl::Integer Value) { FWidth = Value; }

 private:
  // These initial values must agree with the defaults declared in RTL_PUBLISHED. A value equal to
  // its declared default is left out of the filed form, so a mismatch would bring back a different
  // setting on loading.
  TDropDownAlign FAlign = daLeft;
  bool FAutoDrop = false;
  rtl::Integer FRows = 7;
  bool FSizable = false;
  rtl::Integer FWidth = 0;
};

using TAcceptEventVd = rtl::Event<void(rtl::TObject* Sender, bool& Accept)>;
using TNotInListEventVd = rtl::Event<void(rtl::TObject* Sender, const rtl::String& NewText, bool& RecheckInList)>;

// FKeyBased picks the meaning of the value: without keys it is the edit's own value, with keys it
// is FVarValue and the text is only its display. Code that changes FItemIndex in key mode has to
// set FVarValue from the same index, or the edit shows one item and stores another.
class TCustomDBComboBoxVd : public TCustomDBEditVd {
  RTL_CLASS(TCustomDBComboBoxVd, TCustomDBEditVd)
 public:
  explicit TCustomDBComboBoxVd(rtl::TComponent* AOwner) : TCustomDBEditVd(AOwner) {}
  void Construct() override;
  void Destroy() override;

  bool CaseInsensitiveTextSearch() const { return FCaseInsensitiveTextSearch; }
  // Also switches the case sensitivity of Items, so exact lookups of a text change along with
  // completion.
  void SetCaseInsensitiveTextSearch(bool Value);
  TDropDownBoxVd* DropDownBox() const { return FDropDownBox; }
  // Copies the settings into the combo's own object; the caller keeps ownership of Value.
  void SetDropDownBox(TDropDownBoxVd* Value) { FDropDownBox->Assign(Value); }
  rtl::TStrings* Items() const { return FItems.get(); }
  // Copies the lines, and the list's change event then recounts the items and finds the index
  // again.
  void SetItems(rtl::TStrings* Value) { FItems->Assign(Value); }
  rtl::TStrings* KeyItems() const { return FKeyItems.get(); }
  // Going from no keys to some, or back, switches the combo between its two modes.
  void SetKeyItems(rtl::TStrings* Value) { FKeyItems->Assign(Value); }
  // Computed while not stored: a key list without a not-in-list handler holds input to it.
  bool LimitTextToListValues() const;
  // An explicit value, even false, turns the computed rule off until
  // SetLimitTextToListValuesStored(false) brings it back.
  void SetLimitTextToListValues(bool Value);
  bool LimitTextToListValuesStored() const { return FLimitTextToListValuesStored; }
  void SetLimitTextToListValuesStored(bool Value);
  bool ListVisible() const { return FListVisible; }
  // Null while no list has been made, so test it before use, as the combo's own methods do.
  TPopupListboxFormVd* PopupListbox() const { return FPopupListbox; }
  // The class of the popup list, nil for the library's list form. The combo drives the
  // list through the list form's operations, so a class must be that form or descend
  // from it. A closed list of another class goes, and the next drop-down makes a new one.
  const rtl::TClass* PopupListboxClass() const { return FPopupListboxClass; }
  void SetPopupListboxClass(const rtl::TClass* Value);
  rtl::Integer ItemIndex() const { return FItemIndex; }
  // Acts like a user's choice: it edits the dataset and updates the data. InternalSetItemIndex
  // changes just the combo.
  void SetItemIndex(rtl::Integer Value);
  void Clear();

  void SetOnCloseUp(TCloseUpEventVd Value) { FOnCloseUp = std::move(Value); }
  void SetOnClosingUp(TAcceptEventVd Value) { FOnClosingUp = std::move(Value); }
  void SetOnDropDown(rtl::TNotifyEvent Value) { FOnDropDown = std::move(Value); }
  void SetOnGetItemImageIndex(TListGetImageIndexEventVd Value) { FOnGetItemImageIndex = std::move(Value); }
  void SetOnGetItemsList(rtl::TNotifyEvent Value) { FOnGetItemsList = std::move(Value); }
  // A handler being present also makes the computed LimitTextToListValues false, since texts
  // outside the list must then be possible to type.
  void SetOnNotInList(TNotInListEventVd Value) { FOnNotInList = std::move(Value); }

  // Runs the not-in-list handler before the base stores anything, so an item added there can still
  // be the one written.
  void UpdateData() override;
  void CloseUp(bool Accept) override;
  void WndProc(ui::TMessage& Message) override;
  void DefaultHandler(ui::TMessage& Message) override;

  // combo_box.cpp
  virtual TDropDownBoxVd* CreateDropDownBox();
  virtual gfx::TColor GetListColor() { return Color(); }
  // Partial accepts an item that begins with AText; the rest of the item is then filled in and
  // selected. An exception while locating restores the old index and gives false.
  virtual bool LocateText(const rtl::String& AText, bool Partial);
  // AText is the newly typed text, or a backspace character, which moves the selection and gives
  // false.
  virtual bool InputTextWithinList(const rtl::String& AText);
  virtual gfx::TFont* GetListFont() { return Font(); }
  // Call this before reading Items directly, as the list may be filled only on demand.
  virtual void ItemsListNeeded();
  // Takes -1 or any index out of range as no choice. It doesn't edit the dataset or write to the
  // data link.
  virtual void InternalSetItemIndex(rtl::Integer Index);
  virtual void UpdateItemIndexFromText();
  // Does nothing while the list is closed.
  virtual void SyncPopupListItemIndex();
  // combo_box_list.cpp
  virtual void DropDown(TEditButtonVd* EditButton);
  virtual void SelectNextValue(bool IsPrior);

 protected:
  TEditButtonVd* CreateEditButton() override;
  rtl::TAlignment DefaultAlignment() const override;
  // Returns what UpdateImageIndex last worked out and doesn't ask the handler again.
  int DefaultImageIndex() override { return FDefaultItemIndex; }
  rtl::String GetDisplayTextForPaintCopy() override;
  rtl::Variant InternalGetValue() override;
  bool IsValidChar(char16_t Key) override;
  void DataChanged() override;
  void EditButtonDropDown(TEditButtonVd* Button, TEditButtonControlVd* Control, bool& Handled) override;
  // Left empty on purpose in effect: a click on the button has no default action here, and the
  // button-down action has an override of its own.
  void EditButtonDefaultClickAction(TEditButtonVd*, TEditButtonControlVd*, bool&) override {}
  void EditButtonDefaultDownAction(TEditButtonVd* Button, TEditButtonControlVd* Control, bool TopButton,
                                   bool& AutoRepeat, bool& Handled) override;
  void EditButtonMouseMove(rtl::TObject* Sender, ui::TShiftState Shift, int X, int Y) override;
  void InternalSetText(const rtl::String& AText) override;
  void InternalSetValue(const rtl::Variant& AValue) override;
  void InternalUpdatePostData() override;
  void ResetMaxLength() override;
  void UpdateEditReadOnly() override;
  void UpdateImageIndex() override;
  void KeyDown(win::WORD& Key, ui::TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;
  void MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override;
  void MouseMove(ui::TShiftState Shift, int X, int Y) override;
  void Click() override;
  // combo_box_list.cpp
  void WindowFocusChanged(bool Focused, win::HWND OtherWindow) override;
  void CharTyped(ui::TMessage& Message) override;
  void PasteRequested(ui::TMessage& Message) override;
  void ClearRequested(ui::TMessage& Message) override;
  bool DropDownWantsKey(win::WPARAM Key) override;
  void DropDownCancelMode(ui::TControl* MouseTaker) override;
  win::LRESULT DropDownWheel(win::WPARAM WParam, win::LPARAM LParam) override;
  bool WheelLeftOver(int Delta) override;
  bool ArrowOverText() override;

 private:
  void ItemsChanged(rtl::TObject* Sender);
  void KeyItemsChanged(rtl::TObject* Sender);
  void UpdateItemsState();
  // The edit base's own text setting, past the combo's key lookup.
  void SetBaseText(const rtl::String& AText) { TCustomDBEditVd::InternalSetText(AText); }
  // combo_box_list.cpp
  void CompleteTypedText(char16_t Ch, ui::TShiftState Shift);
  void ListMouseUp(rtl::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);
  void ListGetImageIndex(rtl::TObject* Sender, rtl::Integer ItemIndex, int& ImageIndex);
  bool ForwardToList(ui::TMessage& Message);
  bool IsListWindow(win::HWND Wnd) const;
  bool ListHasControl(ui::TControl* Control) const;
  void PasteWithinList();
  bool CanStepValue();

  bool FCaseInsensitiveTextSearch = true;
  // Owned, but a plain pointer unlike the two lists, so Destroy frees it by hand.
  TDropDownBoxVd* FDropDownBox = nullptr;
  rtl::Owned<rtl::TStringList> FItems;
  rtl::Owned<TStringListVd> FKeyItems;
  // Has a meaning only while FLimitTextToListValuesStored is true; read it through
  // LimitTextToListValues().
  bool FLimitTextToListValues = false;
  bool FLimitTextToListValuesStored = false;
  bool FListVisible = false;
  TPopupListboxFormVd* FPopupListbox = nullptr;
  const rtl::TClass* FPopupListboxClass = nullptr;
  TPopupListboxFormVd* MakePopupListbox();
  bool FWheelEventInListbox = false;
  TCloseUpEventVd FOnCloseUp;
  TAcceptEventVd FOnClosingUp;
  rtl::TNotifyEvent FOnDropDown;
  TListGetImageIndexEventVd FOnGetItemImageIndex;
  rtl::TNotifyEvent FOnGetItemsList;
  TNotInListEventVd FOnNotInList;
  int FDefaultItemIndex = -1;
  // -1 means no item: an empty choice, a free text or a key that isn't in the list.
  rtl::Integer FItemIndex = -1;
  // The number of usable items, which in key mode can be smaller than Items' own count. Check an
  // index against this before using it on either list.
  rtl::Integer FItemsCount = 0;
  // True while KeyItems has at least one line; UpdateItemsState keeps it current.
  bool FKeyBased = false;
  // The value in key mode, kept as given even when no key matches it. In plain mode
  // InternalGetValue doesn't read it.
  rtl::Variant FVarValue = rtl::Variant::Null();
};

// Adds published properties and no behaviour. LimitTextToListValues is filed only while its Stored
// flag is true, so a computed value doesn't become a fixed one by saving and loading a form.
class TDBComboBoxVd : public TCustomDBComboBoxVd {
  RTL_CLASS(TDBComboBoxVd, TCustomDBComboBoxVd)
  RTL_PUBLISHED(TDBComboBoxVd, TCustomDBComboBoxVd, VD_DB_EDIT_PUBLISHED_PROPS, RTL_PROP_READONLY(EditButton),
                RTL_PROP(DropDownBox), RTL_PROP(Items), RTL_PROP(KeyItems),
                RTL_PROP(LimitTextToListValues).Stored(&TCustomDBComboBoxVd::LimitTextToListValuesStored),
                RTL_PROP(LimitTextToListValuesStored).Default(false), RTL_PROP(CaseInsensitiveTextSearch).Default(true))
 public:
  using TCustomDBComboBoxVd::TCustomDBComboBoxVd;
};

}  // namespace vd
