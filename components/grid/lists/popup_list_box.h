#pragma once
// The drop-down lists of editors: list boxes that open beside an editor without taking the
// activation from its form. TPopupListboxVd is itself a pop-up window; TPopupListboxFormVd
// is an inactive pop-up form holding a TPopupListboxGridVd. Both lists track the mouse,
// never take the focus, put their size grip in the corner away from the editor, can show
// strings from outside, and can carry special items that decide whether a click closes.

#include "components/grid/lists/list_box.h"
#include "components/tools/windows/popup_inactive_form.h"
#include "components/tools/dropdown/size_grip.h"

namespace vd {

// The corner a popup's size grip takes once the popup was put on Side of what it drops down
// from: the corner on that side, keeping its other side; a grip already there stays.
TSizeGripPosition SizeGripPositionOnSide(TSizeGripPosition Position, TSizeGripChangePosition Side);

// An item of a popup list that decides whether a click on it closes the list.
class TPopupListboxItemVd : public TCustomListboxItemVd {
  RTL_CLASS(TPopupListboxItemVd, TCustomListboxItemVd)
 public:
  void Execute(TCustomListboxVd*, rtl::Integer) override {}
  virtual void PopupMouseUp(TCustomListboxVd* Sender, rtl::Integer ItemIndex, bool& IsCloseListbox,
                            ui::TShiftState Shift, ui::TMouseButton Button, int X, int Y);
  virtual bool CloseOnExecute(TCustomListboxVd* Sender, rtl::Integer ItemIndex);
};

// What a popup list keeps of its sizing: the whole rows its height holds, and the last
// size the user gave it. The list boxes and the list form each keep their own.
class TPopupListSizingVd {
 public:
  rtl::Integer ResizedRowCount() const { return FResizedRowCount; }
  rtl::Integer ResizedWidth() const { return FResizedWidth; }
  bool SizeGripResized() const { return FSizeGripResized; }
  void SetSizeGripResized(bool Value) { FSizeGripResized = Value; }
  bool InternalResizing() const { return FInternalResizing; }

 protected:
  // A change of size: the user's unless the owner is sizing. True when recorded.
  bool RecordResize(rtl::Integer Width);

  rtl::Integer FRowCount = 0;
  bool FSizeGripResized = false;
  rtl::Integer FResizedRowCount = 0;
  rtl::Integer FResizedWidth = 0;
  bool FInternalResizing = false;
};

// What both popup lists share: external strings, mouse tracking, the record of a user
// resize, the grip's corner and the wheel.
class TCustomPopupListboxVd : public TCustomListboxVd, public TPopupListSizingVd {
  RTL_CLASS(TCustomPopupListboxVd, TCustomListboxVd)
 public:
  explicit TCustomPopupListboxVd(rtl::TComponent* AOwner) : TCustomListboxVd(AOwner) {}
  void Construct() override;

  rtl::Integer BorderWidth() const { return FBorderWidth; }
  rtl::TStrings* ExtItems() const { return FExtItems; }
  void SetExtItems(rtl::TStrings* Value);
  bool IsMouseUpCloseListbox() const { return FIsMouseUpCloseListbox; }
  // The whole rows the height holds; writing it sets the height for that many rows.
  rtl::Integer RowCount() const { return FRowCount; }
  void SetRowCount(rtl::Integer Value);
  void SetInternalResizing(bool Value) { FInternalResizing = Value; }
  bool Focused() override { return true; }
  bool CanFocus() override { return false; }

  rtl::TStrings* GetItems() override;
  void SetItems(rtl::TStrings* Value) override;
  virtual rtl::Integer GetBorderSize();

 protected:
  void MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override;
  void MouseMove(ui::TShiftState Shift, int X, int Y) override;
  void MouseUp(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override;
  bool DoMouseWheelDown(ui::TShiftState Shift, gfx::TPoint MousePos) override;
  bool DoMouseWheelUp(ui::TShiftState Shift, gfx::TPoint MousePos) override;
  void WndProc(ui::TMessage& Message) override;
  void MouseEntered() override;
  void MouseLeft(const TGridCoord& LastHotCell) override;
  void WindowResized() override;
  // The row height the snapping counts with: the item height, else the text height.
  rtl::Integer SnapItemHeight();
  rtl::Integer TrackedIndex(int X, int Y);
  // The item the mouse was last tracked over, -1 for none.
  rtl::Integer MouseIndex() const { return FMouseIndex; }

  rtl::Integer FBorderWidth = 0;

 private:
  void DataObject(ui::TWinControl* Control, rtl::Integer Index, rtl::TObject*& DataObject);
  void MoveGripTo(TSizeGripChangePosition Side);

  rtl::TStrings* FExtItems = nullptr;
  rtl::Integer FMouseIndex = -1;
  gfx::TPoint FMousePos{-1, -1};
  bool FIsMouseUpCloseListbox = false;
};

// A list box that is itself a top-level tool window, never active and never focused.
class TPopupListboxVd : public TCustomPopupListboxVd {
  RTL_CLASS(TPopupListboxVd, TCustomPopupListboxVd)
 public:
  explicit TPopupListboxVd(rtl::TComponent* AOwner) : TCustomPopupListboxVd(AOwner) {}
  void Construct() override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void Show();
  void Hide();

 protected:
  void CreateParams(ui::TCreateParams& Params) override;
  void CreateWnd() override;
  void WndProc(ui::TMessage& Message) override;

 private:
  void UpdateBorderWidth();
};

// The list inside TPopupListboxFormVd: an ordinary child window.
class TPopupListboxGridVd : public TCustomPopupListboxVd {
  RTL_CLASS(TPopupListboxGridVd, TCustomPopupListboxVd)
 public:
  explicit TPopupListboxGridVd(rtl::TComponent* AOwner) : TCustomPopupListboxVd(AOwner) {}
  void Construct() override;
  // While the list handles a wheel message itself: what it does not use then goes up to
  // the form, which must not hand it back.
  bool WheelInHand() const { return FWheelInHand; }

 protected:
  void CreateParams(ui::TCreateParams& Params) override;
  void WndProc(ui::TMessage& Message) override;

 private:
  bool FWheelInHand = false;
};

// An inactive pop-up form around a list grid.
class TPopupListboxFormVd : public TPopupInactiveFormVd, public TPopupListSizingVd {
  RTL_CLASS(TPopupListboxFormVd, TPopupInactiveFormVd)
 public:
  explicit TPopupListboxFormVd(rtl::TComponent* AOwner) : TPopupInactiveFormVd(AOwner) {}
  void Construct() override;
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  void HandleNeeded();

  TPopupListboxGridVd* ListGrid() const { return FListGrid; }
  rtl::Integer Count() { return FListGrid->Count(); }
  void SetCount(rtl::Integer Value) { FListGrid->SetCount(Value); }
  rtl::TStrings* Items() { return FListGrid->Items(); }
  void SetItems(rtl::TStrings* Value) { FListGrid->SetItems(Value); }
  rtl::Integer ItemHeight() const { return FListGrid->ItemHeight(); }
  void SetItemHeight(rtl::Integer Value) { FListGrid->SetItemHeight(Value); }
  gfx::TCustomImageList* ImageList() const { return FListGrid->ImageList(); }
  void SetImageList(gfx::TCustomImageList* Value) { FListGrid->SetImageList(Value); }
  rtl::Integer ItemIndex() const { return FListGrid->ItemIndex(); }
  void SetItemIndex(rtl::Integer Value) { FListGrid->SetItemIndex(Value); }
  bool IsMouseUpCloseListbox() const { return FListGrid->IsMouseUpCloseListbox(); }
  rtl::TStrings* ExtItems() const { return FListGrid->ExtItems(); }
  void SetExtItems(rtl::TStrings* Value) { FListGrid->SetExtItems(Value); }
  bool SizeGripAlwaysShow() const { return FListGrid->SizeGripAlwaysShow(); }
  void SetSizeGripAlwaysShow(bool Value) { FListGrid->SetSizeGripAlwaysShow(Value); }
  TGridSelectionDrawParamsVd* SelectionDrawParams() const { return FListGrid->SelectionDrawParams(); }
  bool Sorted() const { return FListGrid->Sorted(); }
  void SetSorted(bool Value) { FListGrid->SetSorted(Value); }
  bool UseItemObjects() const { return FListGrid->UseItemObjects(); }
  void SetUseItemObjects(bool Value) { FListGrid->SetUseItemObjects(Value); }
  void SetOnGetImageIndex(TListGetImageIndexEventVd Value) { FListGrid->SetOnGetImageIndex(std::move(Value)); }

  rtl::Integer RowCount() const { return FRowCount; }
  void SetRowCount(rtl::Integer Value);
  // The list grid sizes with the form, so it is internal while the form's sizing is.
  void SetInternalResizing(bool Value);

  virtual void ListGridMouseUp(rtl::TObject* Sender, ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y);
  virtual rtl::Integer GetTextHeight() { return FListGrid->GetTextHeight(); }
  virtual rtl::Integer GetBorderSize() { return FListGrid->GetBorderSize(); }

 protected:
  void WindowResized() override;
  // The wheel the form does not use goes on to its list, which counts each delta once.
  bool DoMouseWheel(ui::TShiftState Shift, int WheelDelta, gfx::TPoint MousePos) override;

 private:
  TPopupListboxGridVd* FListGrid = nullptr;
};

// The drop-down list of an edit's most recently used texts.
class TMRUListboxVd : public TPopupListboxFormVd {
  RTL_CLASS(TMRUListboxVd, TPopupListboxFormVd)
 public:
  explicit TMRUListboxVd(rtl::TComponent* AOwner) : TPopupListboxFormVd(AOwner) {}
};

}  // namespace vd
