// Sorting by a click on a column's title and filtering from the row under the titles, over the
// library's own in-memory dataset. The grid marks and parses; the dataset sorts and filters:
// two handlers of the program join them.
//
//   sort_filter                                a window on the X display (DISPLAY), until closed
//   sort_filter --headless --snapshot first.png saves the first paint, then clicks a title and
//                                              types a filter, checking what the dataset shows

#include <algorithm>
#include <utility>
#include <vector>

#include "example_main.h"
#include "vd/grids/dbgrid/columns/column.h"
#include "vd/grids/dbgrid/columns/column_title.h"
#include "vd/grids/dbgrid/columns/columns.h"
#include "vd/grids/dbgrid/columns/columns_list.h"
#include "vd/grids/dbgrid/dbgrid.h"
#include "vd/grids/dbgrid/filter/filter_text.h"
#include "vd/grids/dbgrid/filter/grid_filter.h"
#include "vd/grids/dbgrid/grouping/data_grouping.h"
#include "vd/platform/db/data_source.h"
#include "vd/platform/db/field_defs.h"
#include "vd/platform/db/fields.h"
#include "vd/platform/db/memory_dataset.h"
#include "vd/platform/rtl/scope.h"

namespace {

using rtl::String;
using rtl::Variant;

db::TMemoryDataSet* MakeVisits(rtl::TComponent* Owner) {
  auto* visits = rtl::Create<db::TMemoryDataSet>(Owner);
  visits->FieldDefs()->Add(u"Id", db::ftInteger);
  visits->FieldDefs()->Add(u"Patient", db::ftString, 40);
  visits->FieldDefs()->Add(u"Department", db::ftString, 20);
  visits->FieldDefs()->Add(u"Fee", db::ftFloat);
  const struct {
    const char16_t* Patient;
    const char16_t* Department;
    double Fee;
  } rows[] = {{u"Petrov Oleg", u"Surgery", 2350.5},      {u"Ivanova Anna", u"Therapy", 1500.0},
              {u"Sidorova Maria", u"Cardiology", 980.25}, {u"Volkov Pavel", u"Surgery", 4200.75},
              {u"Kuznetsov Ilya", u"Neurology", 3100.0},  {u"Orlova Elena", u"Cardiology", 980.25},
              {u"Lebedev Artem", u"Surgery", 2350.5},     {u"Smirnova Olga", u"Therapy", 1500.0}};
  int id = 1;
  for (const auto& row : rows)
    visits->AddRecordData({Variant(id++), Variant(String(row.Patient)), Variant(String(row.Department)),
                           Variant(row.Fee)});
  return visits;
}

// [sort-handler]
// The in-memory dataset keeps its records in the order they were added and has no index: a
// sort writes them back in the order of the grid's sort markers (the first marked column
// first; an up marker ascends). Bookmarks taken before do not survive it; the current record
// is found again by its key.
void SortByMarkers(vd::TCustomDBGridVd* Grid, db::TMemoryDataSet* Data) {
  struct TKey {
    rtl::Integer Field;
    bool Ascending;
  };
  std::vector<TKey> keys;
  vd::TColumnsVdList* marked = Grid->SortMarkedColumns();
  for (rtl::Integer i = 0; marked != nullptr && i < marked->Count(); ++i) {
    vd::TColumnVd* column = marked->Column(i);
    if (column == nullptr || column->Field() == nullptr) continue;
    keys.push_back({column->Field()->Index(), column->Title()->SortMarker() == vd::smUpVd});
  }
  if (keys.empty()) return;

  const Variant current = Data->FieldValues(u"Id");
  Data->DisableControls();
  rtl::ScopeExit enable([Data] { Data->EnableControls(); });
  // Every record, also those the filter hides, is read and written back.
  const bool filtered = Data->Filtered();
  Data->SetFiltered(false);
  std::vector<std::vector<Variant>> rows;
  for (Data->First(); !Data->Eof(); Data->Next()) {
    std::vector<Variant>& row = rows.emplace_back();
    for (rtl::Integer f = 0; f < Data->FieldCount(); ++f) row.push_back(Data->Fields()->Fields(f)->Value());
  }
  std::stable_sort(rows.begin(), rows.end(), [&keys](const auto& a, const auto& b) {
    for (const TKey& key : keys) {
      const Variant& x = key.Ascending ? a[key.Field] : b[key.Field];
      const Variant& y = key.Ascending ? b[key.Field] : a[key.Field];
      // Nulls first, then the values' own order.
      if (rtl::VarIsNull(x) != rtl::VarIsNull(y)) return rtl::VarIsNull(x);
      const rtl::TVariantRelationship order = rtl::VarCompareValue(x, y);
      if (order == rtl::vrLessThan) return true;
      if (order == rtl::vrGreaterThan) return false;
    }
    return false;
  });
  Data->EmptyTable();
  for (std::vector<Variant>& row : rows) Data->AddRecordData(std::move(row));
  Data->SetFiltered(filtered);
  Data->First();
  Data->Locate(u"Id", current, {});
}
// [end]

// [filter-handler]
// The filter row's texts as the dataset's own filter: one condition per column, joined by
// AND, in the filter language of TDataSet::Filter (fields in brackets, texts in quotes, Like
// with %, In written as ORs).
void ApplyTitleFilters(vd::TCustomDBGridVd* Grid, db::TDataSet* Data) {
  const String text = vd::BuildGridFilterText(Grid, &vd::DefaultFilterConditionText, nullptr,
                                              /*UseFieldOrigin=*/false, /*LikeAsKeyword=*/true,
                                              /*NullAsEqual=*/false, /*InAsList=*/false);
  Data->SetFilterOptions(db::TFilterOptions{db::foCaseInsensitive});
  Data->SetFilter(text);
  Data->SetFiltered(!text.empty());
}
// [end]

ui::TForm* MakeForm() {
  auto* form = ui::Application()->CreateForm<ui::TForm>();
  form->SetCaption(u"Visits: sort and filter");
  form->SetBounds(80, 60, 510, 300);

  db::TMemoryDataSet* visits = MakeVisits(form);
  auto* source = rtl::Create<db::TDataSource>(form);
  source->SetDataSet(visits);
  visits->Open();

  // [sort-filter-grid]
  auto* grid = rtl::Create<vd::TCustomDBGridVd>(form);
  grid->SetParent(form);
  grid->SetBounds(10, 10, 480, 250);
  grid->SetDataSource(source);
  for (const auto& [field, width] : {std::pair{u"Id", 50}, {u"Patient", 160}, {u"Department", 120}, {u"Fee", 90}}) {
    vd::TColumnVd* column = grid->Columns()->Add();
    column->SetFieldName(field);
    column->SetWidth(width);
    // A title that is a button takes the click; dghAutoSortMarking turns it into a marker.
    column->Title()->SetTitleButton(true);
  }
  // One element adds to an option set as a set of it does.
  grid->SetOptionsVd(grid->OptionsVd() + vd::dghAutoSortMarking + vd::dghMultiSortMarking);
  // The markers changed (a click, or Ctrl+clicks once Ctrl is let go): the program sorts.
  grid->SetOnSortMarkingChanged([grid, visits](rtl::TObject*) { SortByMarkers(grid, visits); });

  // The row under the titles where a filter is typed; Enter applies it through the handler.
  grid->STFilter()->SetVisible(true);
  grid->SetOnApplyFilter([grid, visits](rtl::TObject*) { ApplyTitleFilters(grid, visits); });
  // [end]
  return form;
}

// The patients the dataset shows, in its order, joined by ", ".
String Patients(db::TDataSet* Data) {
  String names;
  for (Data->First(); !Data->Eof(); Data->Next())
    names += (names.empty() ? u"" : u", ") + Data->FieldByName(u"Patient")->AsString();
  Data->First();
  return names;
}

gfx::TPoint Centre(const gfx::TRect& R) { return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }

bool TakeSteps(ui::TForm* Form, const std::string& /*Folder*/) {
  auto* grid = dynamic_cast<vd::TCustomDBGridVd*>(Form->Controls(0));
  db::TDataSet* visits = grid->DataSource()->DataSet();
  // A click on the Patient title sorts up, a second one down (a little aside, so that the two
  // are not one double click).
  const gfx::TPoint title = Centre(grid->CellRect(grid->DataColToGridCol(1), 0));
  example::ClickAt(grid, title);
  if (Patients(visits).rfind(u"Ivanova Anna, Kuznetsov Ilya, Lebedev Artem", 0) != 0)
    return example::Fail("a click on the title did not sort the patients up");
  example::ClickAt(grid, {title.X + 20, title.Y});
  if (Patients(visits).rfind(u"Volkov Pavel, Smirnova Olga", 0) != 0)
    return example::Fail("a second click did not sort the patients down");
  // "surg" typed under the Department title, then Enter: the surgery visits alone, still
  // sorted down.
  example::ClickAt(grid, Centre(grid->CellRect(grid->DataColToGridCol(2), grid->TopDataOffset() - 1)));
  example::TypeText(u"surg%");
  example::PressKey(win::VK_RETURN);
  if (Patients(visits) != u"Volkov Pavel, Petrov Oleg, Lebedev Artem")
    return example::Fail("the filter typed under the Department title did not leave the surgery visits");

  // [grouping]
  // Grouping takes its levels and switches on over any dataset, but groups rows only over one
  // that offers the in-memory-table interface, and db::TMemoryDataSet does not:
  // IsGroupingWorks says whether rows are grouped.
  vd::TDBGridVdDataGroupsVd* grouping = grid->DataGrouping();
  grouping->GroupLevels()->Add()->SetColumn(grid->Columns()->Columns(2));
  grouping->SetActive(true);
  const bool grouped = grouping->IsGroupingWorks();  // false here
  // [end]
  grouping->SetActive(false);
  if (grouped) return example::Fail("rows were grouped over the in-memory dataset: the guide says otherwise");
  return true;
}

}  // namespace

int main(int argc, char** argv) { return example::Run(argc, argv, MakeForm, TakeSteps); }
