// Sorting and filtering through a dataset-features object made for the dataset's class, and a
// saved layout restored: every grid over a db::TMemoryDataSet sorts by a title click and
// filters from the row under the titles without a handler of its own, and a restored layout
// brings back the sort markers, which the program then applies.
//
//   features_layout                                a window on the X display (DISPLAY), until closed
//   features_layout --headless --snapshot first.png saves the first paint, then clicks a title,
//                                                  saves and restores the layout and types a
//                                                  filter, checking what the dataset shows

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "example_main.h"
#include "vd/grids/axis/dataset_features.h"
#include "vd/grids/dbgrid/columns/column.h"
#include "vd/grids/dbgrid/columns/column_title.h"
#include "vd/grids/dbgrid/columns/columns.h"
#include "vd/grids/dbgrid/columns/columns_list.h"
#include "vd/grids/dbgrid/dbgrid.h"
#include "vd/grids/dbgrid/filter/filter_text.h"
#include "vd/grids/dbgrid/filter/grid_filter.h"
#include "vd/grids/dbgrid/layout/layout_store_options.h"
#include "vd/platform/db/data_source.h"
#include "vd/platform/db/field_defs.h"
#include "vd/platform/db/fields.h"
#include "vd/platform/db/memory_dataset.h"
#include "vd/platform/rtl/scope.h"
#include "vd/platform/rtl/utf.h"

namespace {

using rtl::String;
using rtl::Variant;

void AddVisits(db::TMemoryDataSet* Visits) {
  const struct {
    const char16_t* Patient;
    const char16_t* Department;
  } rows[] = {{u"Petrov Oleg", u"Surgery"},      {u"Ivanova Anna", u"Therapy"},   {u"Sidorova Maria", u"Cardiology"},
              {u"Volkov Pavel", u"Surgery"},     {u"Kuznetsov Ilya", u"Neurology"}, {u"Lebedev Artem", u"Surgery"}};
  int id = 1;
  for (const auto& row : rows)
    Visits->AddRecordData({Variant(id++), Variant(String(row.Patient)), Variant(String(row.Department))});
}

// [features-class]
// What every grid over a db::TMemoryDataSet (or a class derived from it) does with its sort
// markers and its filter row, in one object made for the dataset class. The base class's
// operations take nothing and answer false; this one overrides the two its datasets need
// and answers true when it did the work.
class TMemoryDataSetFeatures : public vd::TDatasetFeaturesVd {
 public:
  TMemoryDataSetFeatures() : vd::TDatasetFeaturesVd(db::TMemoryDataSet::StaticClass()) {}

  // The dataset has no index: its records are written back in the order of the markers,
  // the first marked column first, an up marker ascending, nulls first.
  bool ApplySorting(vd::TCustomDBGridVd* Grid, db::TDataSet* DataSet, bool /*IsReopen*/) override {
    auto* data = dynamic_cast<db::TMemoryDataSet*>(DataSet);
    vd::TColumnsVdList* marked = Grid->SortMarkedColumns();
    if (data == nullptr || marked == nullptr) return false;
    std::vector<std::pair<rtl::Integer, bool>> keys;  // a field's index, ascending
    for (rtl::Integer i = 0; i < marked->Count(); ++i)
      if (vd::TColumnVd* column = marked->Column(i); column != nullptr && column->Field() != nullptr)
        keys.emplace_back(column->Field()->Index(), column->Title()->SortMarker() == vd::smUpVd);
    if (keys.empty()) return false;

    data->DisableControls();
    rtl::ScopeExit enable([data] { data->EnableControls(); });
    const bool filtered = data->Filtered();
    data->SetFiltered(false);
    std::vector<std::vector<Variant>> rows;
    for (data->First(); !data->Eof(); data->Next()) {
      std::vector<Variant>& row = rows.emplace_back();
      for (rtl::Integer f = 0; f < data->FieldCount(); ++f) row.push_back(data->Fields()->Fields(f)->Value());
    }
    std::stable_sort(rows.begin(), rows.end(), [&keys](const auto& a, const auto& b) {
      for (const auto& [field, ascending] : keys) {
        const Variant& x = ascending ? a[field] : b[field];
        const Variant& y = ascending ? b[field] : a[field];
        if (rtl::VarIsNull(x) != rtl::VarIsNull(y)) return rtl::VarIsNull(x);
        const rtl::TVariantRelationship order = rtl::VarCompareValue(x, y);
        if (order != rtl::vrEqual) return order == rtl::vrLessThan;
      }
      return false;
    });
    data->EmptyTable();
    for (std::vector<Variant>& row : rows) data->AddRecordData(std::move(row));
    data->SetFiltered(filtered);
    data->First();
    return true;
  }

  // The filter row's conditions as the dataset's own filter text.
  bool ApplyFilter(vd::TCustomDBGridVd* Grid, db::TDataSet* DataSet, bool /*IsReopen*/) override {
    const String text = vd::BuildGridFilterText(Grid, &vd::DefaultFilterConditionText, nullptr,
                                                /*UseFieldOrigin=*/false, /*LikeAsKeyword=*/true,
                                                /*NullAsEqual=*/false, /*InAsList=*/false);
    DataSet->SetFilterOptions(db::TFilterOptions{db::foCaseInsensitive});
    DataSet->SetFilter(text);
    DataSet->SetFiltered(!text.empty());
    return true;
  }
};
// [end]

ui::TForm* MakeForm() {
  // [register]
  // Once, after InitializeLibrary: the registry owns the object from then on and frees it
  // when the library ends. A registration that fails leaves it to its holder here.
  rtl::Owned<TMemoryDataSetFeatures> features{rtl::Create<TMemoryDataSetFeatures>()};
  vd::RegisterDataSetFeatures(features.get());
  features.release();
  // [end]

  auto* form = ui::Application()->CreateForm<ui::TForm>();
  form->SetCaption(u"Visits: dataset features and a saved layout");
  form->SetBounds(80, 60, 440, 260);

  auto* visits = rtl::Create<db::TMemoryDataSet>(form);
  visits->FieldDefs()->Add(u"Id", db::ftInteger);
  visits->FieldDefs()->Add(u"Patient", db::ftString, 40);
  visits->FieldDefs()->Add(u"Department", db::ftString, 20);
  AddVisits(visits);
  auto* source = rtl::Create<db::TDataSource>(form);
  source->SetDataSet(visits);
  visits->Open();

  // [features-grid]
  // No sorting or filtering handler: the registered object does both.
  auto* grid = rtl::Create<vd::TCustomDBGridVd>(form);
  grid->SetParent(form);
  grid->SetBounds(10, 10, 420, 210);
  grid->SetDataSource(source);
  for (const auto& [field, width] : {std::pair{u"Id", 50}, {u"Patient", 160}, {u"Department", 120}}) {
    vd::TColumnVd* column = grid->Columns()->Add();
    column->SetFieldName(field);
    column->SetWidth(width);
    column->Title()->SetTitleButton(true);
  }
  grid->SetOptionsVd(grid->OptionsVd() + vd::dghAutoSortMarking);
  grid->STFilter()->SetVisible(true);
  // [end]
  return form;
}

String Patients(db::TDataSet* Data) {
  String names;
  for (Data->First(); !Data->Eof(); Data->Next())
    names += (names.empty() ? u"" : u", ") + Data->FieldByName(u"Patient")->AsString();
  Data->First();
  return names;
}

gfx::TPoint Centre(const gfx::TRect& R) { return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }

bool TakeSteps(ui::TForm* Form, const std::string& Folder) {
  auto* grid = dynamic_cast<vd::TCustomDBGridVd*>(Form->Controls(0));
  auto* visits = dynamic_cast<db::TMemoryDataSet*>(grid->DataSource()->DataSet());
  const String sorted = u"Ivanova Anna, Kuznetsov Ilya, Lebedev Artem, Petrov Oleg, Sidorova Maria, Volkov Pavel";
  const String unsorted = u"Petrov Oleg, Ivanova Anna, Sidorova Maria, Volkov Pavel, Kuznetsov Ilya, Lebedev Artem";
  // A click on the Patient title: the registered object sorts, with no handler on the grid.
  example::ClickAt(grid, Centre(grid->CellRect(grid->DataColToGridCol(1), 0)));
  if (Patients(visits) != sorted) return example::Fail("a title click did not sort through the features object");

  const String file = rtl::Utf8ToString(Folder + "/features_layout.ini");
  grid->SaveColumnsLayoutIni(file, u"Visits", /*DeleteSection=*/true);
  // As at the next start: the records in the order they were added, no marker.
  grid->ClearSortMarkers();
  visits->EmptyTable();
  AddVisits(visits);
  visits->First();

  // [restore-layout]
  // The restore brings the sort markers back, not the order: the records stay as the
  // dataset holds them until the program applies the markers. DefaultApplySorting does it
  // as a title click would, here through the registered features object.
  grid->RestoreColumnsLayoutIni(file, u"Visits", {vd::crpColIndexVd, vd::crpColWidthsVd, vd::crpSortMarkerVd});
  const bool orderKept = Patients(visits) == unsorted;  // the markers are back, the order is not
  grid->DefaultApplySorting();
  // [end]
  if (grid->Columns()->Columns(1)->Title()->SortMarker() != vd::smUpVd)
    return example::Fail("the restored layout did not bring back the sort marker");
  if (!orderKept) return example::Fail("restoring the layout sorted the records itself");
  if (Patients(visits) != sorted) return example::Fail("DefaultApplySorting did not sort by the restored marker");

  // "surg%" typed under the Department title, then Enter: the object filters.
  example::ClickAt(grid, Centre(grid->CellRect(grid->DataColToGridCol(2), grid->TopDataOffset() - 1)));
  example::TypeText(u"surg%");
  example::PressKey(win::VK_RETURN);
  if (Patients(visits) != u"Lebedev Artem, Petrov Oleg, Volkov Pavel")
    return example::Fail("the filter typed under the Department title did not go through the features object");
  return true;
}

}  // namespace

int main(int argc, char** argv) { return example::Run(argc, argv, MakeForm, TakeSteps); }
