#pragma once
// The drop-down list box of lookup and list cells, as the axis grid sees it: the add-ons
// derive the real box from this and set the factory at their start-up, so the axis grid
// stands before the data grid does. Without a factory no box is made, and every caller
// takes that as "no list".

#include "components/grid/grid_types.h"
#include "components/tools/windows/popup_inactive_form.h"
#include "components/tools/data/spec_row.h"
#include "grids/axis/sort_marker_style.h"
#include "platform/db/data_source.h"
#include "platform/rtl/set.h"
#include "platform/rtl/variant.h"

namespace vd {

class TGridAxisBarsVd;
class TAxisBarDefValuesVd;
class TAxisBarVd;

enum TDBLookupGridVdOption {
  dlgColumnResizeVd,
  dlgColLinesVd,
  dlgRowLinesVd,
  dlgAutoSortMarkingVd,
  dlgMultiSortMarkingVd,
  dlgAutoFitRowHeightVd
};
RTL_ENUM_INFO(TDBLookupGridVdOption, dlgColumnResizeVd, dlgColLinesVd, dlgRowLinesVd, dlgAutoSortMarkingVd,
              dlgMultiSortMarkingVd, dlgAutoFitRowHeightVd)
using TDBLookupGridVdOptions = rtl::Set<TDBLookupGridVdOption>;

// The inner lookup grid's events, which the column that opens the box reads and writes.
using TDropDownBoxCheckButtonEventVd =
    rtl::Event<void(rtl::TObject* Sender, rtl::Integer ACol, TAxisBarVd* Column, bool& Enabled)>;
using TDropDownBoxDrawColumnCellEventVd = rtl::Event<void(rtl::TObject* Sender, const gfx::TRect& Rect,
                                                          rtl::Integer DataCol, TAxisBarVd* Column, TGridDrawState State)>;
using TDropDownBoxGetCellParamsEventVd = rtl::Event<void(rtl::TObject* Sender, TAxisBarVd* Column, gfx::TFont* AFont,
                                                         gfx::TColor& Background, TGridDrawState State)>;
using TDropDownBoxTitleBtnClickEventVd =
    rtl::Event<void(rtl::TObject* Sender, rtl::Integer ACol, TAxisBarVd* Column)>;
// A click in the box that ends the choice, accepting it or not.
using TDropDownBoxMouseCloseUpEventVd = rtl::Event<void(rtl::TObject* Sender, bool Accept)>;

class TCustomPopupDataGridBoxVd : public TPopupInactiveFormVd {
  RTL_CLASS(TCustomPopupDataGridBoxVd, TPopupInactiveFormVd)
 public:
  explicit TCustomPopupDataGridBoxVd(rtl::TComponent* AOwner) : TPopupInactiveFormVd(AOwner) {}

  virtual void StartInitSize() = 0;
  virtual void StopInitSize() = 0;
  virtual rtl::Integer RowCount() = 0;
  // Below 1 counts as 1, above 100 as 100.
  virtual void SetRowCount(rtl::Integer Value) = 0;
  virtual rtl::Integer CalcAutoHeightForRowCount(rtl::Integer RowCount) = 0;
  virtual rtl::Integer GetColumnsWidthToFit() = 0;
  virtual rtl::String KeyField() = 0;
  virtual void SetKeyField(const rtl::String& Value) = 0;
  virtual rtl::String ListField() = 0;
  virtual void SetListField(const rtl::String& Value) = 0;
  virtual rtl::Integer ListFieldIndex() = 0;
  virtual void SetListFieldIndex(rtl::Integer Value) = 0;
  virtual db::TDataSource* ListSource() = 0;
  virtual void SetListSource(db::TDataSource* Value) = 0;
  virtual rtl::Variant KeyValue() = 0;
  virtual void SetKeyValue(const rtl::Variant& Value) = 0;
  virtual rtl::String SelectedItem() = 0;
  virtual TSpecRowVd* SpecRow() = 0;
  virtual bool ShowTitles() = 0;
  virtual void SetShowTitles(bool Value) = 0;
  virtual bool UseMultiTitle() = 0;
  virtual void SetUseMultiTitle(bool Value) = 0;
  virtual bool AutoFitColWidths() = 0;
  virtual void SetAutoFitColWidths(bool Value) = 0;
  virtual bool DrawMemoText() = 0;
  virtual void SetDrawMemoText(bool Value) = 0;
  virtual bool SizeGripAlwaysShow() = 0;
  virtual void SetSizeGripAlwaysShow(bool Value) = 0;
  // Set by every size change but the owner's own: the user dragged the grip. The owner
  // clears it once it has sized the box at opening.
  virtual bool SizeGripResized() = 0;
  virtual void SetSizeGripResized(bool Value) = 0;
  // The marker the titles draw over a sorted column.
  virtual void SetTitleSortMarkerStyle(TSortMarkerStyleVd Value) = 0;
  virtual TDBLookupGridVdOptions Options() = 0;
  virtual void SetOptions(TDBLookupGridVdOptions Value) = 0;
  virtual void ResetHighlightSubstr(const rtl::String& Text) = 0;
  virtual gfx::TRect DataRect() = 0;
  virtual void SetAxisBarOwner(rtl::TPersistent* Value) = 0;
  // What the bar's drop-down settings keep in the box's inner lookup grid.
  virtual TGridAxisBarsVd* LookupGridAxisBars() = 0;
  virtual TAxisBarDefValuesVd* LookupGridAxisBarDefValues() = 0;
  virtual bool LookupGridSortLocal() = 0;
  virtual void SetLookupGridSortLocal(bool Value) = 0;

  // The inner grid's events; the real box keeps them in its inner grid.
  virtual TDropDownBoxCheckButtonEventVd OnCheckButton() { return FOnCheckButton; }
  virtual void SetOnCheckButton(TDropDownBoxCheckButtonEventVd Value) { FOnCheckButton = std::move(Value); }
  virtual TDropDownBoxDrawColumnCellEventVd OnDrawColumnCell() { return FOnDrawColumnCell; }
  virtual void SetOnDrawColumnCell(TDropDownBoxDrawColumnCellEventVd Value) { FOnDrawColumnCell = std::move(Value); }
  virtual TDropDownBoxGetCellParamsEventVd OnGetCellParams() { return FOnGetCellParams; }
  virtual void SetOnGetCellParams(TDropDownBoxGetCellParamsEventVd Value) { FOnGetCellParams = std::move(Value); }
  virtual rtl::TNotifyEvent OnSortMarkingChanged() { return FOnSortMarkingChanged; }
  virtual void SetOnSortMarkingChanged(rtl::TNotifyEvent Value) { FOnSortMarkingChanged = std::move(Value); }
  virtual TDropDownBoxTitleBtnClickEventVd OnTitleBtnClick() { return FOnTitleBtnClick; }
  virtual void SetOnTitleBtnClick(TDropDownBoxTitleBtnClickEventVd Value) { FOnTitleBtnClick = std::move(Value); }
  virtual TDropDownBoxMouseCloseUpEventVd OnMouseCloseUp() { return FOnMouseCloseUp; }
  virtual void SetOnMouseCloseUp(TDropDownBoxMouseCloseUpEventVd Value) { FOnMouseCloseUp = std::move(Value); }
  // Heard after the user moved a column of the box.
  virtual rtl::TNotifyEvent OnColumnMoved() { return FOnColumnMoved; }
  virtual void SetOnColumnMoved(rtl::TNotifyEvent Value) { FOnColumnMoved = std::move(Value); }
  // Whether the key value names a row of the list.
  virtual bool LocateKey() { return false; }
  // The box's inner lookup grid; none in a box that has no window of its own for it.
  virtual ui::TWinControl* InnerDataGrid() { return nullptr; }

 private:
  TDropDownBoxCheckButtonEventVd FOnCheckButton;
  TDropDownBoxDrawColumnCellEventVd FOnDrawColumnCell;
  TDropDownBoxGetCellParamsEventVd FOnGetCellParams;
  rtl::TNotifyEvent FOnSortMarkingChanged;
  TDropDownBoxTitleBtnClickEventVd FOnTitleBtnClick;
  TDropDownBoxMouseCloseUpEventVd FOnMouseCloseUp;
  rtl::TNotifyEvent FOnColumnMoved;
};

using TPopupDataGridBoxFactoryVd = TCustomPopupDataGridBoxVd* (*)(rtl::TComponent* AOwner);

// The add-ons' unit sets it at start and clears it at its end.
void SetPopupDataGridBoxFactoryVd(TPopupDataGridBoxFactoryVd Factory);
// A new box, or nullptr while no factory is set.
TCustomPopupDataGridBoxVd* CreatePopupDataGridBoxVd(rtl::TComponent* AOwner);

}  // namespace vd
