// What the grid library's start-up lends the component library: an edit's list of recent
// texts lists its field's values through the dataset-feature registry.

#include "grids/axis/axis_grid_unit.h"

#include <gtest/gtest.h>

#include "components/edit/db_edit/db_edit.h"
#include "grids/axis/dataset_features.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/fields.h"
#include "platform/db/memory_dataset.h"
#include "platform/rtl/component.h"
#include "platform/rtl/scope.h"
#include "tests/platform/ui/std_fixture.h"

namespace {

using rtl::String;

// Lists a field's value with the name of the field it was asked for.
class TNamingDatasetFeatures : public vd::TDatasetFeaturesVd {
 public:
  using vd::TDatasetFeaturesVd::TDatasetFeaturesVd;
  void FillFieldUniqueValues(db::TField* Field, rtl::TStrings* Values) override {
    Values->Add(Field->FieldName() + u"=" + Field->AsString());
  }
};

class AxisGridUnitHooks : public TStdTest {};

TEST_F(AxisGridUnitHooks, AnEditListsItsFieldsValuesAsTheRegisteredFeaturesOfItsDataSetDo) {
  rtl::Owned<db::TMemoryDataSet> data{rtl::Create<db::TMemoryDataSet>(nullptr)};
  data->FieldDefs()->Add(u"City", db::ftString, 20);
  data->AddRecordData({rtl::Variant(String(u"Oslo"))});
  data->Open();
  rtl::Owned<db::TDataSource> source{rtl::Create<db::TDataSource>(nullptr)};
  source->SetDataSet(data.get());
  auto* edit = Make<vd::TDBEditVd>(10, 40, 121, 21);
  edit->SetDataSource(source.get());
  edit->SetDataField(u"City");
  rtl::ScopeExit unbind([&] { edit->SetDataSource(nullptr); });
  vd::TMRUListVd* mru = edit->MRUList();
  mru->SetListSourceKind(vd::lskDataSetFieldValuesVd);

  // No features registered for the dataset: nothing to list.
  mru->PrepareActiveItems();
  EXPECT_EQ(mru->ActiveItems()->Count(), 0);

  auto* features = rtl::Create<TNamingDatasetFeatures>(db::TMemoryDataSet::StaticClass());
  vd::RegisterDataSetFeatures(features);
  rtl::ScopeExit unregister([&] { vd::UnregisterDataSetFeatures(features); });
  mru->PrepareActiveItems();
  ASSERT_EQ(mru->ActiveItems()->Count(), 1);
  EXPECT_EQ(mru->ActiveItems()->Strings(0), u"City=Oslo");
}

}  // namespace
