#pragma once
// The drop-down box of the axis grid's lookup and list cells: a popup form that never takes
// the activation, filled by a lookup grid. The cell's editor and column open, fill and size
// it; the inner grid reports the user's choice through its events: a key moved by the keys
// or the mouse, and a release of the mouse that ends the choice.

#include "components/tools/dropdown/size_grip.h"
#include "grids/addons/dblookup_grid.h"
#include "grids/addons/popup_data_grid_box_unit.h"
#include "grids/axis/popup_data_grid_box_intf.h"
#include "platform/gfx/style.h"

namespace vd {

class TPopupDataGridBoxVd;

// The list inside the box. It answers as focused but never takes the focus, so the keys
// stay with the editor that forwards them; a press captures the mouse, so that a release
// outside the box still reaches it.
class TPopupInnerDataGridVd : public TDBLookupGridVd {
  RTL_CLASS(TPopupInnerDataGridVd, TDBLookupGridVd)
 public:
  explicit TPopupInnerDataGridVd(rtl::TComponent* AOwner) : TDBLookupGridVd(AOwner) {}
  void Construct() override;

  bool Focused() override { return true; }
  bool CanFocus() override { return false; }
  bool CanResize(int& NewWidth, int& NewHeight) override;
  bool AutoHeight() override { return false; }
  void KeyValueChanged() override;
  // The whole box follows a column the user sized, not the grid alone.
  void SetColResizedControlWidth(rtl::Integer NewControlWidth) override;
  // Matches of Text are highlighted in the list field's column; an empty Text ends that.
  void ResetHighlightSubstr(const rtl::String& Text);

  [[nodiscard]] bool SizeGripResized() const { return FSizeGripResized; }
  void SetSizeGripResized(bool Value) { FSizeGripResized = Value; }
  [[nodiscard]] const TDropDownBoxMouseCloseUpEventVd& OnMouseCloseUp() const { return FOnMouseCloseUp; }
  void SetOnMouseCloseUp(TDropDownBoxMouseCloseUpEventVd Value) { FOnMouseCloseUp = std::move(Value); }
  [[nodiscard]] const rtl::TNotifyEvent& OnUserKeyValueChange() const { return FOnUserKeyValueChange; }
  void SetOnUserKeyValueChange(rtl::TNotifyEvent Value) { FOnUserKeyValueChange = std::move(Value); }
  // Whether the press under way may end the choice at its release.
  [[nodiscard]] bool KeySelection() const { return FKeySelection; }
  // A box shown anew has seen no press yet.
  void ForgetKeySelection() { FKeySelection = false; }
  // Taking the list away frees the grid's columns. Inside one of the grid's steps (a paint, a
  // press; grids/axis/axis_grid_data_link.h) the program's handlers run between steps that walk those
  // columns, and a handler that takes the grid's data away closes the box: the list then
  // goes when the step has ended.
  void ReleaseListSource();
  // A list given again before that stays.
  void KeepListSource() { FListSourceReleasePending = false; }

 protected:
  void KeyDown(rtl::Word& Key, ui::TShiftState Shift) override;
  void MouseDown(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override;
  void MouseMove(ui::TShiftState Shift, int X, int Y) override;
  void MouseUp(ui::TMouseButton Button, ui::TShiftState Shift, int X, int Y) override;
  void WndProc(ui::TMessage& Message) override;
  void Dispatch(ui::TMessage& Message) override;

 private:
  void WMSize(ui::TMessage& Message) override;
  void DrawRaisedFrame();
  void CMCtl3DChanged(ui::TMessage& Message);
  void MoveSizeGrip(TSizeGripChangePosition Side);
  // Whether a release at the client point (X, Y) chose a row: a record's cell, or the
  // special row while it shows.
  bool ReleaseChooses(int X, int Y);
  void MouseCloseUp(bool Accept);

  TDropDownBoxMouseCloseUpEventVd FOnMouseCloseUp;
  rtl::TNotifyEvent FOnUserKeyValueChange;
  bool FSizeGripResized = false;
  bool FUserKeyValueChanged = false;
  bool FKeySelection = false;
  bool FListSourceReleasePending = false;
};

class TPopupDataGridBoxVd : public TCustomPopupDataGridBoxVd {
  RTL_CLASS(TPopupDataGridBoxVd, TCustomPopupDataGridBoxVd)
 public:
  explicit TPopupDataGridBoxVd(rtl::TComponent* AOwner) : TCustomPopupDataGridBoxVd(AOwner) {}
  void Construct() override;

  [[nodiscard]] TPopupInnerDataGridVd* InnerGrid() const { return FInnerDataGrid; }
  ui::TWinControl* InnerDataGrid() override { return FInnerDataGrid; }

  // The owner sizes the inner grid by itself between these two.
  void StartInitSize() override;
  void StopInitSize() override;
  // The height is made of whole rows of the grid.
  void SetBounds(int ALeft, int ATop, int AWidth, int AHeight) override;
  virtual void SetColResizedControlWidth(rtl::Integer NewControlWidth);
  virtual bool InrenalListDataChanging();
  bool LocateKey() override;

  rtl::Integer RowCount() override;
  void SetRowCount(rtl::Integer Value) override;
  rtl::Integer CalcAutoHeightForRowCount(rtl::Integer RowCount) override;
  rtl::Integer GetColumnsWidthToFit() override;
  rtl::String KeyField() override;
  void SetKeyField(const rtl::String& Value) override;
  rtl::String ListField() override;
  void SetListField(const rtl::String& Value) override;
  rtl::Integer ListFieldIndex() override;
  void SetListFieldIndex(rtl::Integer Value) override;
  [[nodiscard]] TFieldListVd* ListFields() const;
  [[nodiscard]] TAxisGridDataLinkVd* ListLink() const;
  db::TDataSource* ListSource() override;
  void SetListSource(db::TDataSource* Value) override;
  rtl::Variant KeyValue() override;
  void SetKeyValue(const rtl::Variant& Value) override;
  rtl::String SelectedItem() override;
  TSpecRowVd* SpecRow() override;
  void SetSpecRow(TSpecRowVd* Value);
  bool ShowTitles() override;
  void SetShowTitles(bool Value) override;
  bool UseMultiTitle() override;
  void SetUseMultiTitle(bool Value) override;
  bool AutoFitColWidths() override;
  void SetAutoFitColWidths(bool Value) override;
  bool DrawMemoText() override;
  void SetDrawMemoText(bool Value) override;
  bool SizeGripAlwaysShow() override;
  void SetSizeGripAlwaysShow(bool Value) override;
  bool SizeGripResized() override;
  void SetSizeGripResized(bool Value) override;
  void SetTitleSortMarkerStyle(TSortMarkerStyleVd Value) override;
  [[nodiscard]] TDBGridTitleParamsVd* TitleParams() const;
  TDBLookupGridVdOptions Options() override;
  void SetOptions(TDBLookupGridVdOptions Value) override;
  [[nodiscard]] bool ReadOnly() const;
  void SetReadOnly(bool Value);
  [[nodiscard]] rtl::String SearchText() const;
  // Stored without searching.
  void SetSearchText(const rtl::String& Value);
  void ResetHighlightSubstr(const rtl::String& Text) override;
  gfx::TRect DataRect() override;
  [[nodiscard]] rtl::TPersistent* AxisBarOwner() const;
  void SetAxisBarOwner(rtl::TPersistent* Value) override;
  TGridAxisBarsVd* LookupGridAxisBars() override;
  TAxisBarDefValuesVd* LookupGridAxisBarDefValues() override;
  bool LookupGridSortLocal() override { return FSortLocal; }
  void SetLookupGridSortLocal(bool Value) override { FSortLocal = Value; }
  [[nodiscard]] const rtl::TNotifyEvent& OnUserKeyValueChange() const;
  void SetOnUserKeyValueChange(rtl::TNotifyEvent Value);

  // The grid's events. Those the grid types by its own columns reach the handler through a
  // stand-in that hands the column on as the bar it is.
  TDropDownBoxCheckButtonEventVd OnCheckButton() override { return TCustomPopupDataGridBoxVd::OnCheckButton(); }
  void SetOnCheckButton(TDropDownBoxCheckButtonEventVd Value) override;
  TDropDownBoxDrawColumnCellEventVd OnDrawColumnCell() override {
    return TCustomPopupDataGridBoxVd::OnDrawColumnCell();
  }
  void SetOnDrawColumnCell(TDropDownBoxDrawColumnCellEventVd Value) override;
  TDropDownBoxGetCellParamsEventVd OnGetCellParams() override { return TCustomPopupDataGridBoxVd::OnGetCellParams(); }
  void SetOnGetCellParams(TDropDownBoxGetCellParamsEventVd Value) override;
  rtl::TNotifyEvent OnSortMarkingChanged() override;
  void SetOnSortMarkingChanged(rtl::TNotifyEvent Value) override;
  TDropDownBoxTitleBtnClickEventVd OnTitleBtnClick() override { return TCustomPopupDataGridBoxVd::OnTitleBtnClick(); }
  void SetOnTitleBtnClick(TDropDownBoxTitleBtnClickEventVd Value) override;
  TDropDownBoxMouseCloseUpEventVd OnMouseCloseUp() override;
  void SetOnMouseCloseUp(TDropDownBoxMouseCloseUpEventVd Value) override;
  rtl::TNotifyEvent OnColumnMoved() override { return TCustomPopupDataGridBoxVd::OnColumnMoved(); }
  void SetOnColumnMoved(rtl::TNotifyEvent Value) override;

  // The form's wheel first, then the grid's.
  bool DoMouseWheel(ui::TShiftState Shift, int WheelDelta, gfx::TPoint MousePos) override;

 protected:
  // The grid's window is made with the box's: the owner asks the grid's heights, which count
  // its frame, before it shows the box.
  void CreateWnd() override;
  void Notification(rtl::TComponent* AComponent, rtl::TOperation Operation) override;
  void Dispatch(ui::TMessage& Message) override;
  void ShowingChanging() override;

 private:
  void CMMouseWheel(ui::TMessage& Message);

  TPopupInnerDataGridVd* FInnerDataGrid = nullptr;
  bool FSortLocal = false;
  // While the form's own wheel handling runs: the grid gets the wheel after it, once.
  bool FFormWheel = false;
};

// Registered for the lookup grids, so that a styled look paints their scroll bars as it
// paints those of any scrolling control.
class TPopupDataGridVdStyleHook : public gfx::TScrollingStyleHook {
  RTL_CLASS(TPopupDataGridVdStyleHook, gfx::TScrollingStyleHook)
};

}  // namespace vd
