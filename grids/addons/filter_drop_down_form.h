#pragma once
// The check list of a column's distinct values that drops down under a filter: a
// "(Select All)" row, a search box that narrows the rows as the user types, and OK and
// Cancel. The caller fills the values, shows the form and, when it is accepted, turns the
// checked values into the filter. Also the two kinds of row the list shows and the
// menu-like button the grid's variant of the form puts above the search box.

#include <vector>

#include "components/grid/lists/list_box.h"
#include "components/tools/dropdown/drop_down_form.h"
#include "grids/dbgrid/filter/title_filter_form.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/units.h"
#include "platform/ui/controls.h"
#include "platform/ui/stdctrls.h"

namespace ui {
class TPanel;
class TButton;
}  // namespace ui

namespace vd {

class TDBEditVd;
class TFilterDropDownForm;

// A row of the form's list. The list's owner is the form, and the row's state lives there.
class TDDFormFilterPopupListboxItemVd : public TCustomListboxItemVd {
  RTL_CLASS(TDDFormFilterPopupListboxItemVd, TCustomListboxItemVd)
 public:
  // The form owning Sender; nil for a list that no filter form owns.
  virtual TFilterDropDownForm* GetDropDownForm(TCustomListboxVd* Sender);

 protected:
  // Where the row's text goes: after the box at its start that holds the check box.
  [[nodiscard]] static gfx::TRect TextArea(const gfx::TRect& ARect);
  // The box, in the highlight colour within a drag's range, then the row's text after it.
  void DrawCheckRow(TCustomListboxVd* Sender, rtl::Integer ItemIndex, const gfx::TRect& ARect, TGridDrawState State,
                    ui::TCheckBoxState CheckState);
  // The left button on a row starts a press the form follows until the release.
  void StartPress(TCustomListboxVd* Sender, rtl::Integer ItemIndex, ui::TMouseButton Button);
  // A release on the pressed row: the row's item runs adding to the checks, and the row
  // under the mouse becomes the current one. Only for a row of a filter form's list.
  void ClickPressedRow(TCustomListboxVd* Sender, rtl::Integer ItemIndex, int X, int Y);
};

// One of the values.
class TDDFormListboxItemVdData : public TDDFormFilterPopupListboxItemVd {
  RTL_CLASS(TDDFormListboxItemVdData, TDDFormFilterPopupListboxItemVd)
 public:
  // An empty value reads "(Empty)".
  void GetDisplayText(TCustomListboxVd* Sender, rtl::Integer ItemIndex, rtl::String& Text) override;
  void DrawItem(TCustomListboxVd* Sender, rtl::Integer ItemIndex, const gfx::TRect& ARect,
                TGridDrawState State) override;
  void MouseDown(TCustomListboxVd* Sender, rtl::Integer ItemIndex, ui::TMouseButton Button, ui::TShiftState Shift,
                 int X, int Y) override;
  void MouseMove(TCustomListboxVd* Sender, rtl::Integer ItemIndex, ui::TShiftState Shift, int X, int Y) override;
  // A release on the pressed row toggles it; a release elsewhere after a drag gives the
  // whole range the pressed row's inverted check.
  void MouseUp(TCustomListboxVd* Sender, rtl::Integer ItemIndex, ui::TMouseButton Button, ui::TShiftState Shift, int X,
               int Y) override;
  void KeyPress(TCustomListboxVd*, rtl::Integer, bool&, ui::TShiftState, char16_t&) override {}
  // Toggles the row; unless the form adds to the checks, it becomes the only one checked.
  void Execute(TCustomListboxVd* Sender, rtl::Integer ItemIndex) override;
};

// "(Select All)": checks or unchecks every row the search leaves visible.
class TDDFormListboxItemVdSelectAll : public TDDFormFilterPopupListboxItemVd {
  RTL_CLASS(TDDFormListboxItemVdSelectAll, TDDFormFilterPopupListboxItemVd)
 public:
  void DrawItem(TCustomListboxVd* Sender, rtl::Integer ItemIndex, const gfx::TRect& ARect,
                TGridDrawState State) override;
  void MouseDown(TCustomListboxVd* Sender, rtl::Integer ItemIndex, ui::TMouseButton Button, ui::TShiftState Shift,
                 int X, int Y) override;
  void MouseMove(TCustomListboxVd*, rtl::Integer, ui::TShiftState, int, int) override {}
  void MouseUp(TCustomListboxVd* Sender, rtl::Integer ItemIndex, ui::TMouseButton Button, ui::TShiftState Shift, int X,
               int Y) override;
  bool IsDataItem() override { return false; }
  void Execute(TCustomListboxVd* Sender, rtl::Integer ItemIndex) override;
};

// The shared rows, made by the unit's start and freed by its end; nil outside its life.
TDDFormListboxItemVdData* DDFormListboxItemData();
TDDFormListboxItemVdSelectAll* DDFormListboxItemSelectAll();

// A line of a menu drawn by the form: a caption that lights up under the mouse, or a
// separator when the caption is "-". Its form runs its action item when it is clicked.
class TMenuButtonVd : public ui::TCustomControl {
  RTL_CLASS(TMenuButtonVd, ui::TCustomControl)
 public:
  explicit TMenuButtonVd(rtl::TComponent* AOwner) : ui::TCustomControl(AOwner) {}

  [[nodiscard]] bool IsLine() { return Caption() == u"-"; }
  [[nodiscard]] TCustomListboxItemVd* ActionItem() const { return FActionItem; }
  void SetActionItem(TCustomListboxItemVd* Value) { FActionItem = Value; }
  [[nodiscard]] int CaptionMargin() const { return FCaptionMargin; }
  void SetCaptionMargin(int Value);
  [[nodiscard]] TFilterDropDownForm* DropDownForm() const { return FDropDownForm; }
  void SetDropDownForm(TFilterDropDownForm* Value) { FDropDownForm = Value; }
  [[nodiscard]] bool MouseInControl() const { return FMouseInControl; }

  void Dispatch(ui::TMessage& Message) override;

 protected:
  void Paint() override;

 private:
  TCustomListboxItemVd* FActionItem = nullptr;
  bool FMouseInControl = false;
  int FCaptionMargin = 0;
  TFilterDropDownForm* FDropDownForm = nullptr;
};

class TFilterDropDownForm : public TCustomDropDownFormVd, public virtual IFilterDropDownFormVd {
 public:
  struct TClassOps : TCustomDropDownFormVd::TClassOps {
    TCustomDropDownFormVd* GetGlobalRef() const override;
  };
  RTL_CLASS_WITH_OPS(TFilterDropDownForm, TCustomDropDownFormVd, TClassOps)

 public:
  explicit TFilterDropDownForm(rtl::TComponent* AOwner) : TCustomDropDownFormVd(AOwner) {}
  void Construct() override;
  void Destroy() override;

  // --- What the caller fills and reads.
  ui::TCustomForm* Form() override { return this; }
  rtl::TStrings* BaseList() override { return FBaseList.get(); }
  std::vector<bool>& ListValuesCheckingState() override { return FListValuesCheckingState; }
  void InitDataForBaseList() override;

  // --- Overridable steps.
  // Rebuilds the rows from the values and the search text; stops early when a key waits for
  // the search box, whose change rebuilds them again.
  virtual void UpdateFilterList();
  // Clears the search box.
  virtual void SearchEditButtonClick(rtl::TObject* Sender, bool& Handled);
  // Space on a row runs the row's item, adding to the checks.
  virtual void FilterListKeyPress(rtl::TObject* Sender, char16_t& Key);
  // The list takes the focus and the search box starts empty.
  virtual void Init();
  virtual void RealignControls();
  void DrawBorder(const gfx::TRect& Rect) override;

  // --- Events.
  virtual void CustomDropDownFormVdCreate(rtl::TObject* Sender);
  void CustomDropDownFormVdDestroy(rtl::TObject* Sender);
  void CustomDropDownFormVdInitForm(TCustomDropDownFormVd* Sender, TDynVarsVd* DynParams);
  void CustomDropDownFormVdKeyDown(rtl::TObject* Sender, rtl::Word& Key, ui::TShiftState Shift);
  void bOkClick(rtl::TObject* Sender);
  void bCancelClick(rtl::TObject* Sender);

  // --- State the rows read and change.
  void UpdateSelectAllState();
  [[nodiscard]] TCustomListboxVd* FilterList() const { return FFilterList; }
  [[nodiscard]] TDBEditVd* SearchEdit() const { return FSearchEdit; }
  [[nodiscard]] ui::TCheckBoxState SelectAllState() const { return FSelectAllState; }
  void SetSelectAllState(ui::TCheckBoxState Value) { FSelectAllState = Value; }
  // The value of each row: an index into BaseList, -1 for "(Select All)".
  [[nodiscard]] const std::vector<rtl::Integer>& ListRefCheckingState() const { return FListRefCheckingState; }
  // The value index of a row, -1 for a row that shows no value.
  [[nodiscard]] rtl::Integer RowValueIndex(rtl::Integer Row) const;
  [[nodiscard]] bool RowChecked(rtl::Integer Row) const;
  void SetRowChecked(rtl::Integer Row, bool Value);
  [[nodiscard]] bool EnterNotClearData() const { return FEnterNotClearData; }
  void SetEnterNotClearData(bool Value) { FEnterNotClearData = Value; }
  [[nodiscard]] bool InFilterListBox() const { return FInFilterListBox; }
  void SetInFilterListBox(bool Value) { FInFilterListBox = Value; }
  [[nodiscard]] rtl::Integer PopupListboxDownIndex() const { return FPopupListboxDownIndex; }
  void SetPopupListboxDownIndex(rtl::Integer Value) { FPopupListboxDownIndex = Value; }
  [[nodiscard]] rtl::Integer PopupListboxDragHoverIndex() const { return FPopupListboxDragHoverIndex; }
  void SetPopupListboxDragHoverIndex(rtl::Integer Value) { FPopupListboxDragHoverIndex = Value; }
  [[nodiscard]] rtl::Integer MenuItemHeight() const { return FMenuItemHeight; }
  [[nodiscard]] rtl::Integer LeftMargin() const { return FLeftMargin; }

  ui::TPanel* Panel1 = nullptr;
  ui::TButton* bOk = nullptr;
  ui::TButton* bCancel = nullptr;

 protected:
  // The search box's change: a rebuild, and the clear button for a non-empty text.
  void SearchEditChange(rtl::TObject* Sender);
  // The list's left, top and width below the search box, down to the buttons' panel.
  void PlaceListUnderSearch();
  // The search box at Top, across the form beside the left margin, then the list under it.
  void PlaceSearchAndList(int Top);

 private:
  void CreateChildren();

  rtl::Owned<rtl::TStringList> FBaseList;
  TCustomListboxVd* FFilterList = nullptr;
  std::vector<rtl::Integer> FListRefCheckingState;
  std::vector<bool> FListValuesCheckingState;
  ui::TCheckBoxState FSelectAllState = ui::cbUnchecked;
  TDBEditVd* FSearchEdit = nullptr;
  bool FEnterNotClearData = false;
  bool FInFilterListBox = false;
  bool FInternalChanging = false;
  rtl::Integer FPopupListboxDownIndex = -1;
  rtl::Integer FPopupListboxDragHoverIndex = -1;
  rtl::Integer FMenuItemHeight = 0;
  rtl::Integer FLeftMargin = 0;
};

// The shared form, made on first use with the application as owner.
TFilterDropDownForm* GetFilterDropDownForm();

// Makes the shared rows and gives the grid layer the form; the end undoes both and frees
// the form.
void InitFilterDropDownFormVd();
void FinalizeFilterDropDownFormVd();
inline constexpr rtl::TUnit FilterDropDownFormVdUnit{"FilterDropDownFormVd", &InitFilterDropDownFormVd,
                                                     &FinalizeFilterDropDownFormVd};

}  // namespace vd
