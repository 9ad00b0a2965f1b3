#pragma once
// A single-column list box on the base grid: one row per item, so scrolling, the size grip,
// the draw styles and painting come from the grid. It shows its own strings or a virtual
// list counted from outside, optionally an image per item, and an item's object may be a
// special item that draws itself and answers keys and the mouse.

#include "components/grid/grid.h"
#include "platform/gfx/image_list.h"
#include "platform/rtl/string_list.h"

namespace vd {

class TCustomListboxVd;

using TLBGetDataEvent = rtl::Event<void(ui::TWinControl* Control, rtl::Integer Index, rtl::String& Data)>;
using TLBGetDataObjectEvent =
    rtl::Event<void(ui::TWinControl* Control, rtl::Integer Index, rtl::TObject*& DataObject)>;
using TListGetImageIndexEventVd = rtl::Event<void(rtl::TObject* Sender, rtl::Integer ItemIndex, int& ImageIndex)>;

// An item that draws itself and takes input. The list does not own it: whoever puts it
// into the strings' objects frees it.
class TCustomListboxItemVd : public rtl::TObject {
  RTL_CLASS(TCustomListboxItemVd, rtl::TObject)
 public:
  virtual void GetDisplayText(TCustomListboxVd* Sender, rtl::Integer ItemIndex, rtl::String& Text);
  virtual void DrawItem(TCustomListboxVd* Sender, rtl::Integer ItemIndex, const gfx::TRect& ARect,
                        TGridDrawState State);
  virtual void MouseDown(TCustomListboxVd*, rtl::Integer, ui::TMouseButton, ui::TShiftState, int, int) {}
  virtual void MouseMove(TCustomListboxVd*, rtl::Integer, ui::TShiftState, int, int) {}
  virtual void MouseUp(TCustomListboxVd*, rtl::Integer, ui::TMouseButton, ui::TShiftState, int, int) {}
  virtual void KeyPress(TCustomListboxVd*, rtl::Integer, bool&, ui::TShiftState, char16_t&) {}
  virtual bool IsDataItem() { return true; }
  virtual void Execute(TCustomListboxVd*, rtl::Integer) {}
};

class TCustomListboxVd : public TCustomGridVd {
  RTL_CLASS(TCustomListboxVd, TCustomGridVd)
 public:
  explicit TCustomListboxVd(rtl::TComponent* AOwner) : TCustomGridVd(AOwner) {}
  void Construct() override;
  void Destroy() override;

  rtl::Integer Count();
  void SetCount(rtl::Integer Value);
  bool VirtualItems() const { return FVirtualItems; }
  void SetVirtualItems(bool Value);
  rtl::TStrings* Items() { return GetItems(); }
  void SetItemsProp(rtl::TStrings* Value) { SetItems(Value); }
  rtl::Integer ItemHeight() const { return FItemHeight; }
  void SetItemHeight(rtl::Integer Value);
  rtl::Integer ItemIndex() const { return FRowSeleced ? Row() : -1; }
  void SetItemIndex(rtl::Integer Value);
  gfx::TCustomImageList* ImageList() const { return FImageList; }
  void SetImageList(gfx::TCustomImageList* Value) { FImageList = Value; }
  rtl::TAlignment ItemAlignment() const { return FItemAlignment; }
  void SetItemAlignment(rtl::TAlignment Value) { FItemAlignment = Value; }
  bool Sorted() const { return FSorted; }
  void SetSorted(bool Value) { FSorted = Value; }
  bool UseItemObjects() const { return FUseItemObjects; }
  void SetUseItemObjects(bool Value) { FUseItemObjects = Value; }
  const TListGetImageIndexEventVd& OnGetImageIndex() const { return FOnGetImageIndex; }
  void SetOnGetImageIndex(TListGetImageIndexEventVd Value) { FOnGetImageIndex = std::move(Value); }
  void SetOnData(TLBGetDataEvent Value) { FOnData = std::move(Value); }
  const TLBGetDataObjectEvent& OnDataObject() const { return FOnDataObject; }
  void SetOnDataObject(TLBGetDataObjectEvent Value) { FOnDataObject = std::move(Value); }

  rtl::Integer ItemAtPos(const gfx::TPoint& Pos, bool Existing);
  gfx::TRect ItemRect(rtl::Integer Index);
  void InvalidateIndex(rtl::Integer AItemIndex);
  rtl::Integer StrictIndexToClient(int X, int Y);
  rtl::Integer GetTopIndex() const { return TopRow(); }
  void SetTopIndex(rtl::Integer Value) { SetTopRow(Value); }
  // The special item at Index while item objects are in use; null otherwise.
  TCustomListboxItemVd* SpecialItem(rtl::Integer Index);

  void DrawCell(rtl::Integer ACol, rtl::Integer ARow, const gfx::TRect& ARect, TGridDrawState State) override;
  void FocusCell(rtl::Integer ACol, rtl::Integer ARow, bool MoveAnchor) override;

  virtual rtl::TStrings* GetItems();
  virtual void GetItemDisplayText(rtl::Integer Index, rtl::String& Text);
  virtual void DrawItem(rtl::Integer Index, const gfx::TRect& ARect, TGridDrawState State);
  virtual void GetItemText(rtl::Integer Index, rtl::String& Text);
  virtual void SetItems(rtl::TStrings* Value);
  virtual void DefaultDrawItem(rtl::Integer Index, const gfx::TRect& ARect, TGridDrawState State);
  // The internal leading is counted twice, as the lists have always measured their rows.
  virtual rtl::Integer GetTextHeight();

 protected:
  void KeyDown(rtl::Word& Key, ui::TShiftState Shift) override;
  void KeyPress(char16_t& Key) override;
  void MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override;
  void MouseMove(ui::TShiftState Shift, int X, int Y) override;
  void MouseUp(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override;
  void Resize() override;
  void CreateWnd() override;

  void UpdateRowCount();
  void ItemsChanged(rtl::TObject* Sender);
  rtl::Integer StringCount() { return GetItems()->Count(); }

  TLBGetDataObjectEvent FOnDataObject;

 private:
  void WriteItemText(const gfx::TRect& ARect, const rtl::String& Text);
  void SetItemColors(bool Highlighted, bool Classic);
  void FitColumn();

  rtl::Owned<rtl::TStringList> FItems;
  TLBGetDataEvent FOnData;
  gfx::TCustomImageList* FImageList = nullptr;
  rtl::TAlignment FItemAlignment = rtl::taLeftJustify;
  rtl::Integer FItemHeight = 0;
  TListGetImageIndexEventVd FOnGetImageIndex;
  bool FRowSeleced = false;
  bool FSorted = false;
  bool FUseItemObjects = false;
  bool FVirtualItems = false;
  rtl::Integer FVirtualRowCount = 0;
};

}  // namespace vd
