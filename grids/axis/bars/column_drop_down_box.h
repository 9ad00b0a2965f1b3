#pragma once
// The settings of the drop-down list a bar shows for a data-list cell. Some are its own;
// the list's columns, their defaults, its options and local sorting live in the lookup grid
// of the bar's popup box and are reached through the owner's ILookupGridOwner.

#include "components/tools/dropdown/drop_down_call_params.h"
#include "components/tools/data/spec_row.h"
#include "grids/axis/popup_data_grid_box_intf.h"
#include "platform/db/data_source.h"
#include "platform/rtl/interfaces.h"
#include "platform/rtl/published.h"

namespace vd {

class TGridAxisBarsVd;
class TAxisBarDefValuesVd;

// What a popup lookup grid asks of the bar that owns it.
class ILookupGridOwner : public virtual rtl::IInterface {
 public:
  // Component will tell the bar's grid when it is freed.
  virtual void LookupGridFreeNotification(rtl::TComponent* Component) = 0;
  // The popup box whose inner grid holds the list's settings; nullptr when there is none.
  virtual TCustomPopupDataGridBoxVd* GetLookupGrid() = 0;
  virtual TDBLookupGridVdOptions GetLookupGridOptions() = 0;
  virtual void SetLookupGridOptions(TDBLookupGridVdOptions Value) = 0;

 protected:
  ~ILookupGridOwner() = default;
};

enum TLSAutoFilterTypeVd { lsftBeginsWithVd, lsftContainsVd };
RTL_ENUM_INFO(TLSAutoFilterTypeVd, lsftBeginsWithVd, lsftContainsVd)

// How a column's drop-down list looks and behaves: its rows, width, columns and filtering as one
// types.
class TColumnDropDownBoxVd : public rtl::TPersistent {
  RTL_CLASS(TColumnDropDownBoxVd, rtl::TPersistent)
  RTL_PUBLISHED(TColumnDropDownBoxVd, rtl::TPersistent, RTL_PROP(AutoFitColWidths).Default(true),
                RTL_PROP(ListFieldNames), RTL_PROP(ListSource), RTL_PROP(ListSourceAutoFilter).Default(false),
                RTL_PROP(ListSourceAutoFilterType).Default(lsftBeginsWithVd),
                RTL_PROP(Options).Default(TDBLookupGridVdOptions{}), RTL_PROP(SortLocal).Default(false),
                RTL_PROP(UseMultiTitle).Default(false))
 public:
  explicit TColumnDropDownBoxVd(rtl::TPersistent* Owner) : FOwner(Owner) {}
  void Construct() override;

  void Assign(rtl::TPersistent* Source) override;
  rtl::String GetNamePath() const override;
  virtual rtl::String GetActualListField();
  rtl::String GetLikeWildcardForSeveralCharacters();
  bool IsColumnsStored();

  TDropDownAlign Align() const { return FAlign; }
  void SetAlign(TDropDownAlign Value) { FAlign = Value; }
  bool AutoDrop() const { return FAutoDrop; }
  void SetAutoDrop(bool Value) { FAutoDrop = Value; }
  bool AutoFitColWidths() const { return FAutoFitColWidths; }
  void SetAutoFitColWidths(bool Value) { FAutoFitColWidths = Value; }
  TGridAxisBarsVd* Columns();
  void SetColumns(TGridAxisBarsVd* Value);
  TAxisBarDefValuesVd* ColumnDefValues();
  void SetColumnDefValues(TAxisBarDefValuesVd* Value);
  const rtl::String& ListFieldNames() const { return FListFieldNames; }
  void SetListFieldNames(const rtl::String& Value) { FListFieldNames = Value; }
  db::TDataSource* ListSource() const { return FListSource; }
  void SetListSource(db::TDataSource* Value);
  bool ListSourceAutoFilter() const { return FListSourceAutoFilter; }
  void SetListSourceAutoFilter(bool Value) { FListSourceAutoFilter = Value; }
  TLSAutoFilterTypeVd ListSourceAutoFilterType() const { return FListSourceAutoFilterType; }
  void SetListSourceAutoFilterType(TLSAutoFilterTypeVd Value) { FListSourceAutoFilterType = Value; }
  TDBLookupGridVdOptions Options();
  void SetOptions(TDBLookupGridVdOptions Value);
  rtl::Integer RowHeight() const { return FRowHeight; }
  void SetRowHeight(rtl::Integer Value) { FRowHeight = Value; }
  rtl::Integer RowLines() const { return FRowLines; }
  void SetRowLines(rtl::Integer Value) { FRowLines = Value; }
  rtl::Integer Rows() const { return FRows; }
  void SetRows(rtl::Integer Value) { FRows = Value; }
  bool ShowTitles() const { return FShowTitles; }
  void SetShowTitles(bool Value) { FShowTitles = Value; }
  bool Sizable() const { return FSizable; }
  void SetSizable(bool Value) { FSizable = Value; }
  bool SortLocal();
  void SetSortLocal(bool Value);
  TSpecRowVd* SpecRow() const { return FSpecRow.get(); }
  void SetSpecRow(TSpecRowVd* Value) { FSpecRow->Assign(Value); }
  bool UseMultiTitle() const { return FUseMultiTitle; }
  void SetUseMultiTitle(bool Value) { FUseMultiTitle = Value; }
  rtl::Integer Width() const { return FWidth; }
  void SetWidth(rtl::Integer Value) { FWidth = Value; }

 protected:
  rtl::TPersistent* GetOwner() const override { return FOwner; }

 private:
  ILookupGridOwner* LookupGridOwner() const;
  TCustomPopupDataGridBoxVd* LookupGrid() const;

  TDropDownAlign FAlign = daLeft;
  bool FAutoDrop = false;
  bool FAutoFitColWidths = true;
  rtl::String FListFieldNames;
  db::TDataSource* FListSource = nullptr;
  bool FListSourceAutoFilter = false;
  TLSAutoFilterTypeVd FListSourceAutoFilterType = lsftBeginsWithVd;
  rtl::TPersistent* FOwner;
  rtl::Integer FRowHeight = 0;
  rtl::Integer FRowLines = 0;
  rtl::Integer FRows = 0;
  bool FShowTitles = false;
  bool FSizable = false;
  rtl::Owned<TSpecRowVd> FSpecRow;
  bool FUseMultiTitle = false;
  rtl::Integer FWidth = 0;
};

}  // namespace vd
