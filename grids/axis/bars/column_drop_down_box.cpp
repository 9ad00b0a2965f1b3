/*
 * Holds the settings of a drop-down list, some in its own fields and the rest in a lookup grid
 * reached through its owner. LookupGridOwner asks FOwner for the interface and LookupGrid asks
 * that for the grid; the columns, their defaults and local sorting live in the grid, while Options
 * stops at the owner. Nothing on this path is cached and either step may yield null: the getters
 * then return null, false or an empty set, and the setters do nothing. Assign uses the same
 * accessors for these settings.
 */
#include "grids/axis/bars/column_drop_down_box.h"

#include "grids/axis/bars/axis_bar_def_values.h"
#include "grids/axis/bars/axis_bars.h"
#include "grids/axis/mem_table_intf.h"
#include "grids/axis/dataset_features.h"
#include "platform/db/field_lists.h"

namespace vd {

void TColumnDropDownBoxVd::Construct() {
  rtl::TPersistent::Construct();
  FSpecRow.reset(rtl::Create<TSpecRowVd>(this));
  FAutoFitColWidths = true;
}

ILookupGridOwner* TColumnDropDownBoxVd::LookupGridOwner() const {
  ILookupGridOwner* owner = nullptr;
  rtl::Supports(FOwner, owner);
  return owner;
}

TCustomPopupDataGridBoxVd* TColumnDropDownBoxVd::LookupGrid() const {
  ILookupGridOwner* owner = LookupGridOwner();
  return owner != nullptr ? owner->GetLookupGrid() : nullptr;
}

TGridAxisBarsVd* TColumnDropDownBoxVd::Columns() {
  TCustomPopupDataGridBoxVd* grid = LookupGrid();
  return grid != nullptr ? grid->LookupGridAxisBars() : nullptr;
}

void TColumnDropDownBoxVd::SetColumns(TGridAxisBarsVd* Value) {
  // Value's settings are copied into the grid's own collection; Value itself is not kept.
  if (TGridAxisBarsVd* columns = Columns()) columns->Assign(Value);
}

TAxisBarDefValuesVd* TColumnDropDownBoxVd::ColumnDefValues() {
  TCustomPopupDataGridBoxVd* grid = LookupGrid();
  return grid != nullptr ? grid->LookupGridAxisBarDefValues() : nullptr;
}

void TColumnDropDownBoxVd::SetColumnDefValues(TAxisBarDefValuesVd* Value) {
  if (TAxisBarDefValuesVd* defaults = ColumnDefValues()) defaults->Assign(Value);
}

TDBLookupGridVdOptions TColumnDropDownBoxVd::Options() {
  ILookupGridOwner* owner = LookupGridOwner();
  return owner != nullptr ? owner->GetLookupGridOptions() : TDBLookupGridVdOptions{};
}

void TColumnDropDownBoxVd::SetOptions(TDBLookupGridVdOptions Value) {
  if (ILookupGridOwner* owner = LookupGridOwner()) owner->SetLookupGridOptions(Value);
}

bool TColumnDropDownBoxVd::SortLocal() {
  TCustomPopupDataGridBoxVd* grid = LookupGrid();
  return grid != nullptr && grid->LookupGridSortLocal();
}

void TColumnDropDownBoxVd::SetSortLocal(bool Value) {
  if (TCustomPopupDataGridBoxVd* grid = LookupGrid()) grid->SetLookupGridSortLocal(Value);
}

void TColumnDropDownBoxVd::SetListSource(db::TDataSource* Value) {
  // The owner is called only when the source changes; a change to null is passed on to it as well.
  if (FListSource == Value) return;
  FListSource = Value;
  if (ILookupGridOwner* owner = LookupGridOwner()) owner->LookupGridFreeNotification(Value);
}

bool TColumnDropDownBoxVd::IsColumnsStored() {
  TGridAxisBarsVd* columns = Columns();
  // Columns in the csDefault state do not count as stored. Assign relies on this answer too.
  return columns != nullptr && columns->State() == csCustomized;
}

void TColumnDropDownBoxVd::Assign(rtl::TPersistent* Source) {
  auto* src = dynamic_cast<TColumnDropDownBoxVd*>(Source);
  if (src == nullptr) {
    rtl::TPersistent::Assign(Source);
    return;
  }
  FAlign = src->Align();
  FAutoDrop = src->AutoDrop();
  FAutoFitColWidths = src->AutoFitColWidths();
  SetColumnDefValues(src->ColumnDefValues());
  // When the source has no customised columns, the target is cleared, which returns its State to
  // csDefault even if it had customised columns of its own.
  if (src->IsColumnsStored())
    SetColumns(src->Columns());
  else if (TGridAxisBarsVd* columns = Columns())
    columns->Clear();
  SetOptions(src->Options());
  FRows = src->Rows();
  FWidth = src->Width();
  FSizable = src->Sizable();
  FShowTitles = src->ShowTitles();
  FUseMultiTitle = src->UseMultiTitle();
  // The setter is needed here: copying FListSource directly would leave this box's owner without
  // its LookupGridFreeNotification call.
  SetListSource(src->ListSource());
}

rtl::String TColumnDropDownBoxVd::GetNamePath() const {
  rtl::String path = FOwner != nullptr ? FOwner->GetNamePath() : rtl::String();
  // An owner path of "Bar" gives "Bar.DropDownBox"; an empty one gives the bare name, without a
  // leading dot.
  return path.empty() ? rtl::String(u"DropDownBox") : path + u".DropDownBox";
}

rtl::String TColumnDropDownBoxVd::GetActualListField() {
  // Positions count from 1, so the first name of the list is taken: "NAME;CITY" gives "NAME".
  rtl::Integer pos = 1;
  return db::ExtractFieldName(FListFieldNames, pos);
}

rtl::String TColumnDropDownBoxVd::GetLikeWildcardForSeveralCharacters() {
  if (FListSource == nullptr || FListSource->DataSet() == nullptr) return u"*";
  db::TDataSet* data = FListSource->DataSet();
  // A dataset that implements IMemTableVd answers for itself before any features found for it are
  // asked; "*" serves when neither is there.
  IMemTableVd* table = nullptr;
  if (rtl::Supports(data, table)) return table->GetLikeWildcardForSeveralCharacters();
  if (TDatasetFeaturesVd* features = FindDataSetFeatures(data))
    return features->GetLikeWildcardForSeveralCharacters(data);
  return u"*";
}

}  // namespace vd
