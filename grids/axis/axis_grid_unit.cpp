#include "grids/axis/axis_grid_unit.h"

#include "components/edit/field_values_hook.h"
#include "grids/axis/bars/axis_bar.h"
#include "grids/axis/bars/axis_bar_buttons.h"
#include "grids/axis/bars/axis_bars.h"
#include "grids/axis/dataset_features.h"
#include "grids/axis/grid_centre.h"
#include "platform/rtl/class_registry.h"

namespace vd {

namespace {

// A stored set of bars names these classes.
const rtl::TClass* const kAxisGridStreamClasses[] = {TColumnsWrapper::StaticClass(), TAxisBarVd::StaticClass(),
                                                     TAxisBarVisibleEditButtonVd::StaticClass(),
                                                     TCellButtonVd::StaticClass()};

// An edit's list of recent texts offers its field's values as the registry lists them.
void FillFieldValuesFromFeatures(db::TField* Field, rtl::TStrings* Items) {
  if (TDatasetFeaturesVd* features = FindDataSetFeatures(Field->DataSet()))
    features->FillFieldUniqueValues(Field, Items);
}

}  // namespace

void InitDBAxisGridsVd() {
  for (const rtl::TClass* cls : kAxisGridStreamClasses) rtl::RegisterClass(cls);
  InitGridCentreVd();
  FillFieldValuesHookVd = &FillFieldValuesFromFeatures;
}

void FinalizeDBAxisGridsVd() {
  FillFieldValuesHookVd = nullptr;
  FinalizeGridCentreVd();
  for (const rtl::TClass* cls : kAxisGridStreamClasses) rtl::UnRegisterClass(cls);
}

}  // namespace vd
