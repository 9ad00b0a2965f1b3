/*
 * Ties a bar to its collection, its grid and the dataset field it shows. GetField looks the field
 * up by name on demand and caches it, while SetField is the full change of field, which also
 * resets a default bar and tells the collection; BindField and SetFieldName both lead there.
 * Moving a bar can move its dataset field as well. The last function derives the date and time
 * parts to edit from the bar's format or field.
 */
#include "components/tools/data/field_text.h"
#include "components/tools/data/variant_helpers.h"
#include "grids/axis/bars/axis_bar.h"
#include "grids/axis/bars/axis_bars.h"
#include "grids/axis/axis_grid.h"
#include "grids/axis/axis_grid_routines.h"
#include "grids/axis/bars/lookup_data.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/numbers.h"

namespace vd {

TGridAxisBarsVd* TAxisBarVd::AxisBars() const {
  rtl::TCollection* collection = Collection();
  if (collection == nullptr) return nullptr;
  const rtl::TClass* cls = collection->ClassType();
  // The dynamic cast runs only when the collection's class differs from the one last seen; the
  // remembered answer then allows a plain static cast. Comparing classes rather than pointers
  // keeps it right for another collection of the same class.
  if (cls != FAxisBarsClass) {
    FAxisBarsClassIsBars = dynamic_cast<TGridAxisBarsVd*>(collection) != nullptr;
    FAxisBarsClass = cls;
  }
  return FAxisBarsClassIsBars ? static_cast<TGridAxisBarsVd*>(collection) : nullptr;
}

TCustomDBAxisGridVd* TAxisBarVd::Grid() const {
  TGridAxisBarsVd* bars = AxisBars();
  return bars != nullptr ? bars->Grid() : nullptr;
}

// A bar at index 2 on field Price is named Column_2_Price.
rtl::String TAxisBarVd::Name() const { return u"Column_" + rtl::IntToStr(Index()) + u"_" + FFieldName; }

rtl::String TAxisBarVd::GetDisplayName() const {
  return FFieldName.empty() ? rtl::TCollectionItem::GetDisplayName() : FFieldName;
}

bool TAxisBarVd::IsDefaultBar() { return !FStored; }

db::TField* TAxisBarVd::GetField() {
  if (FField != nullptr) return FField;
  TCustomDBAxisGridVd* grid = Grid();
  if (FFieldName.empty() || grid == nullptr || grid->DataLink()->DataSet() == nullptr) return nullptr;
  db::TDataSet* data = grid->DataLink()->DataSet();
  // Default fields exist only while the dataset is open, so there is nothing to find in a closed
  // one.
  if (!data->Active() && data->DefaultFields()) return nullptr;
  db::TField* found = data->FindField(FFieldName);
  if (found != nullptr && found != FField) {
    FField = found;
    // The pointer is kept after this call, so the grid asks to be told when the field is
    // destroyed.
    found->FreeNotification(grid);
    // Takes over the field's own spelling, which can differ in letter case from the name searched
    // for.
    FFieldName = found->FieldName();
    FLists.FLookupParams->UpdateLookupState();
  }
  return found;
}

void TAxisBarVd::SetField(db::TField* Value) {
  if (FField == Value) return;
  FField = Value;
  if (Value != nullptr) {
    if (Grid() != nullptr) Value->FreeNotification(Grid());
    FFieldName = Value->FieldName();
    FLists.FLookupParams->UpdateLookupState();
  } else if (FFieldName.empty()) {
    FLists.FLookupParams->UpdateLookupState();
  }
  // A default bar starts afresh with its new field and loses its name along with the field; a
  // stored bar keeps the name, so BindField can find the field again later.
  if (IsDefaultBar()) {
    if (Value == nullptr) FFieldName.clear();
    RestoreDefaults();
  }
  Changed(false);
  if (AxisBars() != nullptr) AxisBars()->BarFieldChanged(this);
}

void TAxisBarVd::BindField() {
  TCustomDBAxisGridVd* grid = Grid();
  // Stays null while the grid is loading or without a dataset or name, and SetField then unbinds
  // the bar.
  db::TField* field = nullptr;
  if (grid != nullptr && grid->DataLink()->DataSet() != nullptr && !grid->ComponentState().Contains(rtl::csLoading) &&
      !FFieldName.empty())
    field = grid->DataLink()->DataSet()->FindField(FFieldName);
  SetField(field);
}

void TAxisBarVd::SetFieldName(const rtl::String& Value) {
  if (FFieldName == Value) return;
  FFieldName = Value;
  const db::TField* before = FField;
  BindField();
  // SetField kept the grid in step with a field that changed; a field that stays keeps its
  // place in the field map under the new name here.
  if (FField == before && AxisBars() != nullptr) AxisBars()->BarFieldChanged(this);
}

void TAxisBarVd::SetIndex(rtl::Integer Value) {
  TGridAxisBarsVd* bars = AxisBars();
  TCustomDBAxisGridVd* grid = Grid();
  // While the bars are in their default state the dataset field is moved too, to the index of the
  // field now at the target place.
  if (bars != nullptr && grid != nullptr && bars->IsDefaultState() && grid->DataLink()->Active()) {
    db::TField* target = grid->DataLink()->Fields(Value);
    if (target != nullptr && GetField() != nullptr) GetField()->SetIndex(target->Index());
  }
  const rtl::Integer current = Index();
  // Only a real move within range drops the remembered layout.
  if (bars != nullptr && current >= 0 && current != Value && Value >= 0 && Value < bars->Count()) {
    bars->ForgetLayout();
    bars->ItemListChanged(this, 2);
  }
  rtl::TCollectionItem::SetIndex(Value);
}

TCalendarDateTimeUnitsVd DateTimeEditUnitsVd(TAxisBarVd* AxisBar) {
  db::TField* field = AxisBar->Field();
  rtl::String format = AxisBar->DisplayFormat();
  // The bar's format wins over the field's, and the field's class decides only when both are
  // empty.
  if (format.empty())
    if (auto* dateTime = dynamic_cast<db::TDateTimeField*>(field)) format = dateTime->DisplayFormat();
  if (!format.empty()) return DateTimeFormatToCalendarUnitsVd(format);
  // Date and time fields descend from TDateTimeField, so they are tested first; otherwise a date
  // field would get all six units.
  if (dynamic_cast<db::TDateField*>(field) != nullptr) return {cdtuYearVd, cdtuMonthVd, cdtuDayVd};
  if (dynamic_cast<db::TTimeField*>(field) != nullptr) return {cdtuHourVd, cdtuMinuteVd, cdtuSecondVd};
  if (dynamic_cast<db::TDateTimeField*>(field) != nullptr)
    return {cdtuYearVd, cdtuMonthVd, cdtuDayVd, cdtuHourVd, cdtuMinuteVd, cdtuSecondVd};
  return {};
}

}  // namespace vd
