#pragma once
// The entries of a title filter's drop-down list: a separator line, the two sort commands,
// the special commands (clear, all, empty, not empty, the custom dialog, apply) and the
// column's distinct values with their check boxes. Each kind is one object shared by every
// list, made at the grid unit's start; the list's strings carry them as their objects, and
// what an item needs of the list it stands in (the column, its filter's check state) it
// finds through the list each time.

#include "components/grid/lists/popup_list_box.h"
#include "grids/dbgrid/columns/sort_marker.h"

namespace vd {

class TColumnVd;
class TCustomDBGridVd;
class TGridDataGroupLevelVd;
class TSTColumnFilterVd;

// The box a row of a filter's check list reserves at its start for its check box or marker.
[[nodiscard]] gfx::TRect FilterListMarkBox(const gfx::TRect& ARect);
// Draws a value row's check box in its mark box: on the highlight colour while a press on
// DownIndex has been dragged over the row to HoverIndex (no press: DownIndex < 0), lit
// while the mouse is over the row. Answers whether the drag covers the row. The title
// filter's list and the filter drop-down forms draw their values alike.
bool DrawFilterListCheckBox(TCustomListboxVd* Sender, rtl::Integer ItemIndex, const gfx::TRect& ARect,
                            rtl::Integer DownIndex, rtl::Integer HoverIndex, ui::TCheckBoxState CheckState);
// Draws the sort marker of SortState centred in Rect, as Column's grid draws it in its
// titles; nothing for no marker or a column without a grid or a style.
void DrawFilterListSortMarker(gfx::TCanvas* Canvas, TColumnVd* Column, TSortMarkerVd SortState, const gfx::TRect& Rect);

enum TPopupListboxItemVdSpecType {
  ptFilterSpecItemClearFilter,
  ptFilterSpecItemAll,
  ptFilterSpecItemEmpties,
  ptFilterSpecItemNotEmties,
  ptFilterSpecItemDialog,
  ptFilterApply
};

// An item of a title filter's list. The base of the four kinds: it knows which column and
// which grouping level its list works for, and it follows a press that started on a value
// wherever the mouse goes in the list, so a drag may end on any item.
class TDBGridFilterPopupListboxItemVd : public TPopupListboxItemVd {
  RTL_CLASS(TDBGridFilterPopupListboxItemVd, TPopupListboxItemVd)
 public:
  // The grid's in-title list column when the grid holds the list; the filter editor's column
  // when the list sits in the editor's drop-down form; else the owner's own column.
  virtual TColumnVd* GetColumn(TCustomListboxVd* Sender);
  // The grid's in-title list level when the grid holds the list; nil otherwise.
  virtual TGridDataGroupLevelVd* GetGroupLevel(TCustomListboxVd* Sender);

  void MouseMove(TCustomListboxVd* Sender, rtl::Integer ItemIndex, ui::TShiftState Shift, int X, int Y) override;
  // A release after a press on a value ends that press here, whatever item it is over, and
  // the list stays open; any other release is the item's own.
  void PopupMouseUp(TCustomListboxVd* Sender, rtl::Integer ItemIndex, bool& IsCloseListbox, ui::TShiftState Shift,
                    ui::TMouseButton Button, int X, int Y) override;

 protected:
  // The box every item but the line reserves at its start for its marker or check box.
  [[nodiscard]] static gfx::TRect MarkBox(const gfx::TRect& ARect);
  // The item's text after its box, as the list draws any item.
  static void DrawTextAfterBox(TCustomListboxVd* Sender, rtl::Integer ItemIndex, const gfx::TRect& ARect,
                               TGridDrawState State);
  // The filter of the list's column; nil for a list without one.
  TSTColumnFilterVd* ListFilter(TCustomListboxVd* Sender);
  // Writes the checked values into the filter. The editor must not close its list meanwhile,
  // so the filter says it is inside the list for as long as that takes.
  void SetFilterFromChecks(TCustomListboxVd* Sender);
};

class TPopupListboxItemVdLine : public TDBGridFilterPopupListboxItemVd {
  RTL_CLASS(TPopupListboxItemVdLine, TDBGridFilterPopupListboxItemVd)
 public:
  void DrawItem(TCustomListboxVd* Sender, rtl::Integer ItemIndex, const gfx::TRect& ARect,
                TGridDrawState State) override;
  bool IsDataItem() override { return false; }
  bool CloseOnExecute(TCustomListboxVd*, rtl::Integer) override { return false; }
};

class TPopupListboxItemVdSort : public TDBGridFilterPopupListboxItemVd {
  RTL_CLASS(TPopupListboxItemVdSort, TDBGridFilterPopupListboxItemVd)
 public:
  explicit TPopupListboxItemVdSort(TSortMarkerVd SortState) : FSortState(SortState) {}
  [[nodiscard]] TSortMarkerVd SortState() const { return FSortState; }

  void DrawItem(TCustomListboxVd* Sender, rtl::Integer ItemIndex, const gfx::TRect& ARect,
                TGridDrawState State) override;
  bool IsDataItem() override { return false; }
  bool CloseOnExecute(TCustomListboxVd*, rtl::Integer) override { return true; }
  // A grouping level's list orders the level; a column's list marks the column and, with
  // automatic sort marking, sorts.
  void Execute(TCustomListboxVd* Sender, rtl::Integer ItemIndex) override;

 private:
  TSortMarkerVd FSortState;
};

class TPopupListboxItemVdSpec : public TDBGridFilterPopupListboxItemVd {
  RTL_CLASS(TPopupListboxItemVdSpec, TDBGridFilterPopupListboxItemVd)
 public:
  explicit TPopupListboxItemVdSpec(TPopupListboxItemVdSpecType Type) : FType(Type) {}
  [[nodiscard]] TPopupListboxItemVdSpecType Type() const { return FType; }

  void DrawItem(TCustomListboxVd* Sender, rtl::Integer ItemIndex, const gfx::TRect& ARect,
                TGridDrawState State) override;
  bool IsDataItem() override { return false; }
  bool CloseOnExecute(TCustomListboxVd*, rtl::Integer) override { return true; }
  // Runs the command; every command but the dialog then applies the filter when clearing,
  // when the centre applies on close-up, or when the grid applies at once. "(Apply filter)"
  // therefore applies a second time under the centre's setting.
  void Execute(TCustomListboxVd* Sender, rtl::Integer ItemIndex) override;

 private:
  TPopupListboxItemVdSpecType FType;
};

class TPopupListboxItemVdData : public TDBGridFilterPopupListboxItemVd {
  RTL_CLASS(TPopupListboxItemVdData, TDBGridFilterPopupListboxItemVd)
 public:
  // An empty value reads "(Empty)".
  void GetDisplayText(TCustomListboxVd* Sender, rtl::Integer ItemIndex, rtl::String& Text) override;
  void DrawItem(TCustomListboxVd* Sender, rtl::Integer ItemIndex, const gfx::TRect& ARect,
                TGridDrawState State) override;
  // The left button starts a press: a click, or a drag over a range of values.
  void MouseDown(TCustomListboxVd* Sender, rtl::Integer ItemIndex, ui::TMouseButton Button, ui::TShiftState Shift,
                 int X, int Y) override;
  bool IsDataItem() override { return true; }
  bool CloseOnExecute(TCustomListboxVd*, rtl::Integer) override { return false; }
  // Toggles the value; without EnterNotClearData it becomes the only one checked.
  void Execute(TCustomListboxVd* Sender, rtl::Integer ItemIndex) override;
};

// The shared items, made by the grid unit's start in this order and freed by its end; nil
// outside the unit's life.
TPopupListboxItemVdLine* FilterListLineItem();
TPopupListboxItemVdSort* FilterListSortAscItem();
TPopupListboxItemVdSort* FilterListSortDescItem();
TPopupListboxItemVdSpec* FilterListSpecItem(TPopupListboxItemVdSpecType Type);
TPopupListboxItemVdData* FilterListDataItem();
void CreateFilterListItemsVd();
void FreeFilterListItemsVd();

}  // namespace vd
