/*
 * Answers the popup box interface without building a lookup grid: some setters store their value
 * for the matching getter or for a test to read, while others drop it and their getters give a
 * fixed answer. The bar collection and the bar defaults are real objects that the box owns and
 * lends out as raw pointers, which must not be used after Destroy. A resize runs the base class
 * and then raises the size-grip flag, which stays up until SetSizeGripResized(false).
 */
#pragma once
// A stand-in for the lookup cells' drop-down box until the add-ons bring the real one: it
// keeps what it is told and shows nothing of its own.

#include "grids/axis/popup_data_grid_box_intf.h"
#include "grids/axis/bars/axis_bar.h"
#include "grids/axis/bars/axis_bar_def_values.h"
#include "grids/axis/bars/axis_bars.h"

namespace vd_test {

class TFakePopupBoxVd : public vd::TCustomPopupDataGridBoxVd {
 public:
  explicit TFakePopupBoxVd(rtl::TComponent* AOwner) : vd::TCustomPopupDataGridBoxVd(AOwner) {}
  // The two owned objects are released before the base class is torn down, so nothing of the box's
  // own is left when the base's Destroy runs.
  void Destroy() override {
    FColumns.reset();
    FDefaults.reset();
    vd::TCustomPopupDataGridBoxVd::Destroy();
  }

  void StartInitSize() override {}
  void StopInitSize() override {}
  rtl::Integer RowCount() override { return FRowCount; }
  void SetRowCount(rtl::Integer Value) override { FRowCount = Value; }
  // A flat 20 for each row with nothing added for titles or borders, so 5 rows give 100 and 0 rows
  // give 0.
  rtl::Integer CalcAutoHeightForRowCount(rtl::Integer RowCount) override { return RowCount * 20; }
  rtl::Integer GetColumnsWidthToFit() override { return 100; }
  rtl::String KeyField() override { return FKeyField; }
  void SetKeyField(const rtl::String& Value) override { FKeyField = Value; }
  rtl::String ListField() override { return FListField; }
  void SetListField(const rtl::String& Value) override { FListField = Value; }
  rtl::Integer ListFieldIndex() override { return 0; }
  void SetListFieldIndex(rtl::Integer) override {}
  db::TDataSource* ListSource() override { return FListSource; }
  void SetListSource(db::TDataSource* Value) override { FListSource = Value; }
  rtl::Variant KeyValue() override { return FKeyValue; }
  void SetKeyValue(const rtl::Variant& Value) override { FKeyValue = Value; }
  rtl::String SelectedItem() override { return {}; }
  vd::TSpecRowVd* SpecRow() override { return nullptr; }
  bool ShowTitles() override { return false; }
  void SetShowTitles(bool) override {}
  bool UseMultiTitle() override { return false; }
  void SetUseMultiTitle(bool) override {}
  bool AutoFitColWidths() override { return false; }
  void SetAutoFitColWidths(bool) override {}
  bool DrawMemoText() override { return false; }
  void SetDrawMemoText(bool) override {}
  bool SizeGripAlwaysShow() override { return false; }
  void SetSizeGripAlwaysShow(bool) override {}
  bool SizeGripResized() override { return FSizeGripResized; }
  void SetSizeGripResized(bool Value) override { FSizeGripResized = Value; }
  void SetTitleSortMarkerStyle(vd::TSortMarkerStyleVd Value) override { TitleSortMarkerStyle = Value; }
  vd::TDBLookupGridVdOptions Options() override { return FOptions; }
  void SetOptions(vd::TDBLookupGridVdOptions Value) override { FOptions = Value; }
  void ResetHighlightSubstr(const rtl::String&) override {}
  gfx::TRect DataRect() override { return {}; }
  void SetAxisBarOwner(rtl::TPersistent* Value) override { AxisBarOwner = Value; }
  vd::TGridAxisBarsVd* LookupGridAxisBars() override { return FColumns.get(); }
  vd::TAxisBarDefValuesVd* LookupGridAxisBarDefValues() override { return FDefaults.get(); }
  bool LookupGridSortLocal() override { return FSortLocal; }
  void SetLookupGridSortLocal(bool Value) override { FSortLocal = Value; }

  ui::TWinControl* InnerDataGrid() override { return Inner; }

 protected:
  // As the real box, every size change counts as the user's until the owner clears it.
  void Resize() override {
    // The flag is raised after the base class has run, so a clear made during the base's Resize
    // would be overwritten.
    vd::TCustomPopupDataGridBoxVd::Resize();
    FSizeGripResized = true;
  }

 public:

  // Only recorded: it is not passed on to the bars, which are created without an owner.
  rtl::TPersistent* AxisBarOwner = nullptr;
  // What the box was told; none until then.
  int TitleSortMarkerStyle = -1;
  // What InnerDataGrid answers; none unless a test sets one.
  ui::TWinControl* Inner = nullptr;

 private:
  rtl::Owned<vd::TGridAxisBarsVd> FColumns{rtl::Create<vd::TGridAxisBarsVd>(nullptr, vd::TAxisBarVd::StaticClass())};
  rtl::Owned<vd::TAxisBarDefValuesVd> FDefaults{rtl::Create<vd::TAxisBarDefValuesVd>(nullptr)};
  rtl::Integer FRowCount = 0;
  rtl::String FKeyField, FListField;
  // Borrowed: the box neither frees the source nor clears this pointer when the source goes, so
  // the source must outlive its use here.
  db::TDataSource* FListSource = nullptr;
  rtl::Variant FKeyValue;
  vd::TDBLookupGridVdOptions FOptions;
  bool FSortLocal = false;
  bool FSizeGripResized = false;
};

}  // namespace vd_test
