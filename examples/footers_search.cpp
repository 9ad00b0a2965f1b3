// Columns with titles and widths of their own and a frozen first column, footers that count
// and sum, and the search panel above the grid that filters as one types.
//
//   footers_search                                a window on the X display (DISPLAY), until closed
//   footers_search --headless --snapshot first.png saves the first paint, then types into the
//                                                 search panel, checking the records and footers

#include "example_main.h"
#include "vd/grids/dbgrid/columns/column.h"
#include "vd/grids/dbgrid/columns/column_footer.h"
#include "vd/grids/dbgrid/columns/column_title.h"
#include "vd/grids/dbgrid/columns/columns.h"
#include "vd/grids/dbgrid/dbgrid.h"
#include "vd/grids/dbgrid/parts/sum_list.h"
#include "vd/grids/dbgrid/search/search_panel.h"
#include "vd/platform/db/data_source.h"
#include "vd/platform/db/field_defs.h"
#include "vd/platform/db/memory_dataset.h"
#include "vd/platform/win/keys.h"

namespace {

using rtl::String;
using rtl::Variant;

db::TMemoryDataSet* MakeVisits(rtl::TComponent* Owner) {
  auto* visits = rtl::Create<db::TMemoryDataSet>(Owner);
  visits->FieldDefs()->Add(u"Patient", db::ftString, 40);
  visits->FieldDefs()->Add(u"Department", db::ftString, 20);
  visits->FieldDefs()->Add(u"Room", db::ftInteger);
  visits->FieldDefs()->Add(u"Fee", db::ftFloat);
  visits->FieldDefs()->Add(u"Paid", db::ftFloat);
  const struct {
    const char16_t* Patient;
    const char16_t* Department;
    int Room;
    double Fee, Paid;
  } rows[] = {{u"Ivanova Anna", u"Therapy", 101, 1500.0, 1500.0},  {u"Petrov Oleg", u"Surgery", 102, 2350.5, 0.0},
              {u"Sidorova Maria", u"Cardiology", 205, 980.25, 980.25}, {u"Kuznetsov Ilya", u"Neurology", 207, 3100.0, 3100.0},
              {u"Smirnova Olga", u"Therapy", 101, 1500.0, 750.0}, {u"Volkov Pavel", u"Surgery", 310, 4200.75, 4200.75},
              {u"Orlova Elena", u"Cardiology", 205, 980.25, 0.0},  {u"Lebedev Artem", u"Surgery", 102, 2350.5, 2350.5}};
  for (const auto& row : rows)
    visits->AddRecordData({Variant(String(row.Patient)), Variant(String(row.Department)), Variant(row.Room),
                           Variant(row.Fee), Variant(row.Paid)});
  return visits;
}

ui::TForm* MakeForm() {
  auto* form = ui::Application()->CreateForm<ui::TForm>();
  form->SetCaption(u"Visits: footers and search");
  form->SetBounds(80, 60, 520, 320);

  db::TMemoryDataSet* visits = MakeVisits(form);
  auto* source = rtl::Create<db::TDataSource>(form);
  source->SetDataSet(visits);
  visits->Open();

  auto* grid = rtl::Create<vd::TCustomDBGridVd>(form);
  grid->SetParent(form);
  grid->SetBounds(10, 10, 500, 270);
  grid->SetDataSource(source);

  // [columns]
  // A column per field, each with its title's caption and a width in pixels.
  const struct {
    const char16_t* Field;
    const char16_t* Caption;
    int Width;
  } columns[] = {{u"Patient", u"Patient", 130}, {u"Department", u"Department", 110},
                 {u"Room", u"Room", 60},        {u"Fee", u"Fee", 90},
                 {u"Paid", u"Paid", 90}};
  for (const auto& c : columns) {
    vd::TColumnVd* column = grid->Columns()->Add();
    column->SetFieldName(c.Field);
    column->Title()->SetCaption(c.Caption);
    column->SetWidth(c.Width);
  }
  // The patient stays in view while the other columns scroll sideways.
  grid->SetFrozenCols(1);
  // [end]

  // [footers]
  // A footer row; the sum list keeps the sums and counts of the records the dataset shows
  // and follows every change; each footer says what it shows.
  grid->SetFooterRowCount(1);
  grid->SumList()->SetActive(true);
  grid->Columns()->Columns(0)->Footer()->SetValueType(vd::fvtCount);
  for (rtl::Integer col : {3, 4}) {
    vd::TColumnFooterVd* footer = grid->Columns()->Columns(col)->Footer();
    footer->SetValueType(vd::fvtSum);
    footer->SetDisplayFormat(u"#,##0.00");
  }
  // [end]

  // [search-panel]
  // The search panel above the titles (Ctrl+F reaches it from the grid): what is typed
  // highlights in the cells and, with filtering on typing, leaves only the records that
  // have it in a cell.
  grid->SearchPanel()->SetEnabled(true);
  grid->SearchPanel()->SetFilterOnTyping(true);
  // [end]
  return form;
}

bool TakeSteps(ui::TForm* Form, const std::string& /*Folder*/) {
  auto* grid = dynamic_cast<vd::TCustomDBGridVd*>(Form->Controls(0));
  db::TDataSet* visits = grid->DataSource()->DataSet();
  vd::TColumnVd* patient = grid->Columns()->Columns(0);
  vd::TColumnVd* fee = grid->Columns()->Columns(3);
  if (grid->GetFooterValue(0, patient) != u"8" || fee->Footer()->SumValue().AsFloat() != 16962.25)
    return example::Fail("the footers do not count and sum the eight visits");
  // Ctrl+F from the grid, then "ova": the four patients whose names have it.
  grid->SetFocus();
  win::DeliverKey(win::VK_CONTROL, true);
  example::PressKey('F');
  win::DeliverKey(win::VK_CONTROL, false);
  example::TypeText(u"ova");
  if (grid->SearchPanel()->SearchingText() != u"ova") return example::Fail("Ctrl+F did not reach the search panel");
  if (visits->RecordCount() == 8 || grid->GetFooterValue(0, patient) != u"4")
    return example::Fail("typing in the search panel did not leave the four records with \"ova\"");
  if (fee->Footer()->SumValue().AsFloat() != 1500.0 + 980.25 + 1500.0 + 980.25)
    return example::Fail("the fee footer does not sum the records the search left");
  return true;
}

}  // namespace

int main(int argc, char** argv) { return example::Run(argc, argv, MakeForm, TakeSteps); }
