#pragma once
// Controls that show a list of items: the list box (single or multiple selection,
// standard or owner-drawn items), the check list box (a check box before each item) and
// the combo box with its drop-down list. Their Items are a TStrings with an object per
// line; the lines keep their selection and check state with them when lines are added,
// deleted or sorted around them.
//
// Programmatic changes fire nothing: setting ItemIndex, Selected[i], Checked[i] or
// State[i] only repaints. What the user does fires the events: a click or a key that
// selects an item fires OnClick (list boxes), a click on a check box or Space fires
// OnClickCheck (check list boxes), and choosing an item of a combo box fires OnChange,
// then OnSelect, then OnClick.

#include <algorithm>
#include <cstdlib>
#include <vector>

#include "platform/rtl/string_list.h"
#include "platform/ui/controls.h"

namespace ui {

enum TListBoxStyle { lbStandard, lbOwnerDrawFixed, lbOwnerDrawVariable };

// Owner drawing: Rect is the item's rectangle in the control's client area, and the
// control's Canvas is ready with the item's colours and font.
using TDrawItemEvent = rtl::Event<void(TWinControl* Control, int Index, TRect Rect, TOwnerDrawState State)>;
// lbOwnerDrawVariable: the height of one item, asked once per item.
using TMeasureItemEvent = rtl::Event<void(TWinControl* Control, int Index, int& Height)>;

// What the lines of a list tell the control that shows them. Structural changes are
// told at once (so that indexes stay right); Refresh comes after a change, or once at
// the end of an update bracket.
class TListStringsClient {
 public:
  virtual void ItemInserted(int Index) = 0;
  virtual void ItemDeleted(int Index) = 0;
  virtual void ItemsCleared() = 0;
  // The lines moved (exchange, move, sort); their states moved with them.
  virtual void ItemsReordered() = 0;
  virtual void ItemsRefresh() = 0;
  virtual bool ItemsSorted() const = 0;

 protected:
  ~TListStringsClient() = default;
};

// The lines of a list control, each with its object and the state the control keeps
// for it. A sorted control's Add puts a line in its place; Insert puts it where asked.
class TListStrings : public rtl::TStrings {
  RTL_CLASS(TListStrings, rtl::TStrings)
 public:
  struct TItem {
    String Text;
    TObject* Object = nullptr;
    bool Selected = false;
    TCheckBoxState State = cbUnchecked;
    bool Enabled = true;
    // lbOwnerDrawVariable: the measured height, 0 until measured.
    int Height = 0;
  };

  explicit TListStrings(TListStringsClient* Client) : FClient(Client) {}

  rtl::Integer Add(const String& S) override { return AddObject(S, nullptr); }
  rtl::Integer AddObject(const String& S, TObject* AObject) override;
  void Insert(rtl::Integer Index, const String& S) override { InsertObject(Index, S, nullptr); }
  void InsertObject(rtl::Integer Index, const String& S, TObject* AObject) override;
  void Delete(rtl::Integer Index) override;
  void Clear() override;
  void Exchange(rtl::Integer Index1, rtl::Integer Index2) override;
  void Move(rtl::Integer CurIndex, rtl::Integer NewIndex) override;
  // Sorts the lines (in the locale's order, ignoring case); states go with their lines.
  void Sort();

  // The state of a line; raises EListError for an index out of range.
  TItem& Item(int Index);
  const TItem& Item(int Index) const;
  // Whether an update bracket is open.
  bool Updating() const { return FUpdating; }

 protected:
  String Get(rtl::Integer Index) const override;
  rtl::Integer GetCount() const override { return static_cast<rtl::Integer>(FItems.size()); }
  void Put(rtl::Integer Index, const String& S) override;
  TObject* GetObject(rtl::Integer Index) const override;
  void PutObject(rtl::Integer Index, TObject* AObject) override;
  void SetUpdateState(bool Updating) override;

 private:
  void CheckIndex(int Index) const;
  void Refresh();

  TListStringsClient* FClient;
  std::vector<TItem> FItems;
  bool FUpdating = false;
};

class TCustomListBox : public TCustomControl, protected TListStringsClient {
  RTL_CLASS(TCustomListBox, TCustomControl)
 public:
  explicit TCustomListBox(rtl::TComponent* AOwner);
  void Construct() override;
  void Destroy() override;
  void Dispatch(TMessage& Message) override;

  rtl::TStrings* Items() const { return FItems.get(); }
  // Copies the lines and objects of Value.
  void SetItems(rtl::TStrings* Value);
  int Count() const { return FItems->Count(); }
  // Adds a line with its object.
  void AddItem(const String& Item, TObject* AObject);
  void Clear();

  // -1: none. An index out of range selects nothing. Programmatic: fires nothing.
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int Value);
  bool MultiSelect() const { return FMultiSelect; }
  void SetMultiSelect(bool Value);
  // With MultiSelect: Shift extends and Ctrl toggles (on), or each click toggles (off).
  bool ExtendedSelect() const { return FExtendedSelect; }
  void SetExtendedSelect(bool Value) { FExtendedSelect = Value; }
  // Raises EListError for an index out of range.
  bool Selected(int Index) const;
  void SetSelected(int Index, bool Value);
  int SelCount() const;
  void SelectAll();
  void ClearSelection();

  TListBoxStyle Style() const { return FStyle; }
  void SetStyle(TListBoxStyle Value);
  // The height of the items: the font's for lbStandard, the set value for owner drawing
  // (16 unless set).
  int ItemHeight() const;
  void SetItemHeight(int Value);
  bool Sorted() const { return FSorted; }
  void SetSorted(bool Value);
  TBorderStyle BorderStyle() const { return FBorderStyle; }
  void SetBorderStyle(TBorderStyle Value);
  // The first item shown.
  int TopIndex() const { return FTopIndex; }
  void SetTopIndex(int Value);

  // The item at a client point: -1 where there is none when Existing, else the index
  // past the last item (Count) below the items.
  int ItemAtPos(TPoint Pos, bool Existing);
  // The item's rectangle in client coordinates (outside the client area when scrolled
  // away); empty for an index out of range, except Count (the place after the last).
  TRect ItemRect(int Index);

  const TDrawItemEvent& OnDrawItem() const { return FOnDrawItem; }
  void SetOnDrawItem(TDrawItemEvent Value) { FOnDrawItem = std::move(Value); }
  const TMeasureItemEvent& OnMeasureItem() const { return FOnMeasureItem; }
  void SetOnMeasureItem(TMeasureItemEvent Value) { FOnMeasureItem = std::move(Value); }

 protected:
  void CreateParams(TCreateParams& Params) override;
  void CreateWnd() override;
  void Paint() override;
  // Draws one item: OnDrawItem for the owner-draw styles, else the text.
  virtual void DrawItem(int Index, TRect Rect, TOwnerDrawState State);
  virtual void MeasureItem(int Index, int& Height);
  // The part of an item's rectangle its text (or owner drawing) fills; the check list
  // box keeps the left end for the check box.
  virtual TRect ItemContentRect(const TRect& Rect) { return Rect; }
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;
  LRESULT WantedKeys() override;
  void WindowFocusChanged(bool Focused, win::HWND OtherWindow) override;
  bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
  void Resize() override;

  // The user moved the selection to Index (mouse or keys), with the shift state that
  // decides how a multiple selection changes; answers whether anything changed.
  bool SelectByUser(int Index, TShiftState Shift, bool Toggle);
  // Fired after a selection the user made.
  virtual void SelectionMade() { Click(); }
  // Brings the item into view.
  void MakeVisible(int Index);
  // How many whole items fit from TopIndex down (at least 1).
  int VisibleCount();
  // The height of one item, measured for lbOwnerDrawVariable.
  int HeightOf(int Index);
  // The largest TopIndex that still fills the client area.
  int MaxTopIndex();
  void UpdateScrollBar();
  void InvalidateItem(int Index);
  TListStrings* ItemList() const { return FItems.get(); }

  void ItemInserted(int Index) override;
  void ItemDeleted(int Index) override;
  void ItemsCleared() override;
  void ItemsReordered() override;
  void ItemsRefresh() override;
  bool ItemsSorted() const override { return FSorted; }

  int FItemIndex = -1;
  int FTopIndex = 0;
  // Where a Shift selection extends from.
  int FAnchor = -1;

 private:
  void WMVScroll(TMessage& Message);
  int FindPrefix(char16_t Key, int From) const;

  rtl::Owned<TListStrings> FItems;
  TListBoxStyle FStyle = lbStandard;
  int FItemHeight = 16;
  bool FSorted = false;
  bool FMultiSelect = false;
  bool FExtendedSelect = true;
  TBorderStyle FBorderStyle = bsSingle;
  bool FUpdatingScrollBar = false;
  TDrawItemEvent FOnDrawItem;
  TMeasureItemEvent FOnMeasureItem;
};

class TListBox : public TCustomListBox {
  RTL_CLASS(TListBox, TCustomListBox)
 public:
  explicit TListBox(rtl::TComponent* AOwner) : TCustomListBox(AOwner) {}
};

class TCheckListBox : public TCustomListBox {
  RTL_CLASS(TCheckListBox, TCustomListBox)
 public:
  explicit TCheckListBox(rtl::TComponent* AOwner) : TCustomListBox(AOwner) {}

  // Index out of range raises EListError. Setting them fires nothing.
  bool Checked(int Index) const { return State(Index) == cbChecked; }
  void SetChecked(int Index, bool Value) { SetState(Index, Value ? cbChecked : cbUnchecked); }
  TCheckBoxState State(int Index) const;
  void SetState(int Index, TCheckBoxState Value);
  // A disabled item shows greyed; the user can select it but not toggle it.
  bool ItemEnabled(int Index) const;
  void SetItemEnabled(int Index, bool Value);
  // Whether the user's toggling passes through the grayed state.
  bool AllowGrayed() const { return FAllowGrayed; }
  void SetAllowGrayed(bool Value) { FAllowGrayed = Value; }
  void CheckAll(TCheckBoxState AState, bool AllowGrayed = true, bool AllowDisabled = true);

  // The user toggled an item's check box (click on the box, or Space).
  const TNotifyEvent& OnClickCheck() const { return FOnClickCheck; }
  void SetOnClickCheck(TNotifyEvent Value) { FOnClickCheck = std::move(Value); }

 protected:
  void DrawItem(int Index, TRect Rect, TOwnerDrawState State) override;
  TRect ItemContentRect(const TRect& Rect) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyPress(char16_t& Key) override;
  virtual void ClickCheck();

 private:
  // The box's rectangle inside an item's rectangle.
  TRect CheckRect(const TRect& ItemRect) const;
  void ToggleByUser(int Index);

  bool FAllowGrayed = false;
  TNotifyEvent FOnClickCheck;
};

enum TComboBoxStyle { csDropDown, csSimple, csDropDownList, csOwnerDrawFixed, csOwnerDrawVariable };

class TCustomComboBox;

// The drop-down of a combo box: a top-level list window that never takes the
// activation or the focus (the combo box keeps both and passes it the keys), holds the
// mouse while it shows, and closes on a choice, on a click outside it, on Esc or when
// the combo box loses the focus.
class TComboListBox : public TCustomListBox {
  RTL_CLASS(TComboListBox, TCustomListBox)
 public:
  explicit TComboListBox(rtl::TComponent* AOwner) : TCustomListBox(AOwner) {}
  void Construct() override;
  void Dispatch(TMessage& Message) override;
  TCustomComboBox* Combo() const { return FCombo; }
  void SetCombo(TCustomComboBox* Value) { FCombo = Value; }
  // Places the window at Bounds (screen coordinates) and shows it without activating.
  void Popup(const TRect& Bounds);
  void Close();
  bool Shown() const { return FShown; }
  // Moves the highlight (not the combo box's selection) by keys; answers whether it
  // used the key.
  bool NavigateKey(Word Key);

 protected:
  void CreateParams(TCreateParams& Params) override;
  void DrawItem(int Index, TRect Rect, TOwnerDrawState State) override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void MouseMove(TShiftState Shift, int X, int Y) override;
  void MouseUp(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void SelectionMade() override {}

 private:
  bool Inside(int X, int Y);

  TCustomComboBox* FCombo = nullptr;
  bool FShown = false;
};

class TCustomComboBox : public TCustomControl, protected TListStringsClient {
  RTL_CLASS(TCustomComboBox, TCustomControl)
 public:
  explicit TCustomComboBox(rtl::TComponent* AOwner);
  void Construct() override;
  void Destroy() override;
  void Dispatch(TMessage& Message) override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;

  rtl::TStrings* Items() const { return FItems.get(); }
  void SetItems(rtl::TStrings* Value);
  void AddItem(const String& Item, TObject* AObject);
  void Clear();
  // -1: none. An index out of range selects nothing. Programmatic: fires nothing.
  int ItemIndex() const { return FItemIndex; }
  void SetItemIndex(int Value);
  // csDropDown has an edit part: the user types the text, with a caret and a selection,
  // and each edit fires OnChange; a choice from the list sets the text. csSimple shows
  // and chooses as csDropDownList does, but its Text is free (the program may set a text
  // no item has), and only it takes a height other than the font's.
  TComboBoxStyle Style() const { return FStyle; }
  void SetStyle(TComboBoxStyle Value);
  bool Sorted() const { return FSorted; }
  void SetSorted(bool Value);
  // Lines the drop-down shows before it scrolls (8 unless set).
  int DropDownCount() const { return FDropDownCount; }
  void SetDropDownCount(int Value) { FDropDownCount = Value < 1 ? 1 : Value; }
  bool DroppedDown() const;
  void SetDroppedDown(bool Value);
  int ItemHeight() const;
  void SetItemHeight(int Value);
  TComboListBox* ListBox() const { return FListBox; }
  // The edit part's selection (csDropDown); the caret is at its end the user moved.
  int SelStart() const { return std::min(FSelAnchor, FSelCaret); }
  void SetSelStart(int Value);
  int SelLength() const { return std::abs(FSelCaret - FSelAnchor); }
  void SetSelLength(int Value);
  String SelText() const { return FText.substr(SelStart(), SelLength()); }
  void SelectAll();

  // The user chose an item: in the list, by the keys (the arrows, Home, End, the page
  // keys, a typed first letter) or by the wheel on the focused closed combo box.
  const TNotifyEvent& OnChange() const { return FOnChange; }
  void SetOnChange(TNotifyEvent Value) { FOnChange = std::move(Value); }
  const TNotifyEvent& OnSelect() const { return FOnSelect; }
  void SetOnSelect(TNotifyEvent Value) { FOnSelect = std::move(Value); }
  // Before the list shows (it may still change Items), and after it closed.
  const TNotifyEvent& OnDropDown() const { return FOnDropDown; }
  void SetOnDropDown(TNotifyEvent Value) { FOnDropDown = std::move(Value); }
  const TNotifyEvent& OnCloseUp() const { return FOnCloseUp; }
  void SetOnCloseUp(TNotifyEvent Value) { FOnCloseUp = std::move(Value); }
  const TDrawItemEvent& OnDrawItem() const { return FOnDrawItem; }
  void SetOnDrawItem(TDrawItemEvent Value) { FOnDrawItem = std::move(Value); }

  // For the drop-down: the user chose Index there (-1: closed without a choice).
  void ListClosed(int Index);

 protected:
  String GetText() override;
  void SetTextInternal(const String& Value) override;
  void CreateParams(TCreateParams& Params) override;
  void Paint() override;
  void MouseDown(TMouseButton Button, TShiftState Shift, int X, int Y) override;
  void KeyDown(Word& Key, TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;
  LRESULT WantedKeys() override;
  void WindowFocusChanged(bool Focused, win::HWND OtherWindow) override;
  bool DoMouseWheelDown(TShiftState Shift, TPoint MousePos) override;
  bool DoMouseWheelUp(TShiftState Shift, TPoint MousePos) override;
  virtual void Change();
  virtual void Select();
  virtual void DropDown();
  virtual void CloseUp();
  // The user's choice of Index: selects it and fires OnChange, OnSelect and OnClick
  // when it differs from the selection.
  void SelectByUser(int Index);
  // The combo box's natural height for its font.
  int NaturalHeight() const;
  TRect ButtonRect();
  // The closed combo box's text band (inside its edge, left of the button).
  TRect TextBand();

  void ItemInserted(int Index) override;
  void ItemDeleted(int Index) override;
  void ItemsCleared() override;
  void ItemsReordered() override;
  void ItemsRefresh() override { Invalidate(); }
  bool ItemsSorted() const override { return FSorted; }

 private:
  void CloseList();
  // combo_edit.cpp: the edit part of csDropDown.
  bool HasEditPart() const { return FStyle == csDropDown; }
  bool EditKeyDown(Word Key, TShiftState Shift);
  bool EditKeyPress(char16_t Key);
  // Replaces the selection with Value, leaves the caret after it and fires OnChange.
  void ReplaceSelection(const String& Value);
  void SetEditSelection(int Anchor, int Caret);
  int EditCharFromX(int X);
  int EditTextX(int Index);
  void PaintEditPart(gfx::TCanvas* Canvas, const TRect& Band, bool Focus);

  rtl::Owned<TListStrings> FItems;
  int FSelAnchor = 0;
  int FSelCaret = 0;
  TComboListBox* FListBox = nullptr;
  int FItemIndex = -1;
  TComboBoxStyle FStyle = csDropDown;
  bool FSorted = false;
  int FDropDownCount = 8;
  int FItemHeight = 0;
  // Inside ListClosed: the list's own closing must not close again.
  bool FClosing = false;
  TNotifyEvent FOnChange;
  TNotifyEvent FOnSelect;
  TNotifyEvent FOnDropDown;
  TNotifyEvent FOnCloseUp;
  TDrawItemEvent FOnDrawItem;
  friend class TComboListBox;
};

class TComboBox : public TCustomComboBox {
  RTL_CLASS(TComboBox, TCustomComboBox)
 public:
  explicit TComboBox(rtl::TComponent* AOwner) : TCustomComboBox(AOwner) {}
};

}  // namespace ui
