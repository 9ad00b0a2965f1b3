// Cells that show another dataset's names for the keys they hold, cells that pick from a list,
// editing in the cells and memo text shown as text.
//
//   lookups                                a window on the X display (DISPLAY), until closed
//   lookups --headless --snapshot first.png saves the first paint, then opens a lookup cell's
//                                          drop-down and picks from it, checking what is stored

#include "example_main.h"
#include "vd/grids/axis/bars/lookup_data.h"
#include "vd/grids/dbgrid/columns/column.h"
#include "vd/grids/dbgrid/columns/column_title.h"
#include "vd/grids/dbgrid/columns/columns.h"
#include "vd/grids/dbgrid/dbgrid.h"
#include "vd/platform/db/data_source.h"
#include "vd/platform/db/field_defs.h"
#include "vd/platform/db/fields.h"
#include "vd/platform/db/memory_dataset.h"
#include "vd/platform/rtl/string_list.h"
#include "vd/platform/win/keys.h"

namespace {

using rtl::String;
using rtl::Variant;

// [lookup-data]
// The departments a visit's DeptId names: the lookup dataset.
db::TMemoryDataSet* MakeDepartments(rtl::TComponent* Owner) {
  auto* departments = rtl::Create<db::TMemoryDataSet>(Owner);
  departments->FieldDefs()->Add(u"Id", db::ftInteger);
  departments->FieldDefs()->Add(u"Name", db::ftString, 20);
  int id = 1;
  for (const char16_t* name : {u"Therapy", u"Surgery", u"Cardiology", u"Neurology"})
    departments->AddRecordData({Variant(id++), Variant(String(name))});
  departments->Open();
  return departments;
}
// [end]

db::TMemoryDataSet* MakeVisits(rtl::TComponent* Owner) {
  auto* visits = rtl::Create<db::TMemoryDataSet>(Owner);
  visits->FieldDefs()->Add(u"Patient", db::ftString, 40);
  visits->FieldDefs()->Add(u"DeptId", db::ftInteger);
  visits->FieldDefs()->Add(u"Status", db::ftString, 1);
  visits->FieldDefs()->Add(u"Notes", db::ftMemo);
  const struct {
    const char16_t* Patient;
    int DeptId;
    const char16_t* Status;
    const char16_t* Notes;
  } rows[] = {{u"Ivanova Anna", 1, u"B", u"Follow-up in two weeks"},
              {u"Petrov Oleg", 2, u"D", u"Stitches out on Friday"},
              {u"Sidorova Maria", 3, u"B", u"ECG before the visit"},
              {u"Kuznetsov Ilya", 4, u"C", u"Cancelled by phone"}};
  for (const auto& row : rows)
    visits->AddRecordData(
        {Variant(String(row.Patient)), Variant(row.DeptId), Variant(String(row.Status)), Variant(String(row.Notes))});
  visits->Open();
  return visits;
}

ui::TForm* MakeForm() {
  auto* form = ui::Application()->CreateForm<ui::TForm>();
  form->SetCaption(u"Visits: lookups and lists");
  form->SetBounds(80, 60, 560, 240);

  db::TMemoryDataSet* departments = MakeDepartments(form);
  db::TMemoryDataSet* visits = MakeVisits(form);
  auto* source = rtl::Create<db::TDataSource>(form);
  source->SetDataSet(visits);

  auto* grid = rtl::Create<vd::TCustomDBGridVd>(form);
  grid->SetParent(form);
  grid->SetBounds(10, 10, 540, 190);
  grid->SetDataSource(source);
  vd::TColumnVd* patient = grid->Columns()->Add();
  patient->SetFieldName(u"Patient");
  patient->SetWidth(130);

  // [lookup-column]
  // The column holds DeptId and shows the department's name: the key field of this dataset,
  // the dataset to look in, its key field and the field it shows. Its drop-down lists the
  // departments; the choice writes the key.
  vd::TColumnVd* department = grid->Columns()->Add();
  department->SetFieldName(u"DeptId");
  department->Title()->SetCaption(u"Department");
  department->SetWidth(120);
  vd::TDBLookupDataVd* lookup = department->LookupParams();
  lookup->SetKeyFieldNames(u"DeptId");
  lookup->SetLookupDataSet(departments);
  lookup->SetLookupKeyFieldNames(u"Id");
  lookup->SetLookupDisplayFieldName(u"Name");
  // [end]

  // [pick-list]
  // A pick list with a key list: the field stores the key (B, C, D), the cell shows and the
  // drop-down offers the text at the same position.
  vd::TColumnVd* status = grid->Columns()->Add();
  status->SetFieldName(u"Status");
  status->SetWidth(90);
  for (const char16_t* text : {u"Booked", u"Cancelled", u"Done"}) status->PickList()->Add(text);
  for (const char16_t* key : {u"B", u"C", u"D"}) status->KeyList()->Add(key);
  // [end]

  // [memo]
  // A memo field shows "(MEMO)" until the grid is asked for its text; editing it in the cell
  // is the grid's editing as for any text.
  vd::TColumnVd* notes = grid->Columns()->Add();
  notes->SetFieldName(u"Notes");
  notes->SetWidth(170);
  grid->SetDrawMemoText(true);
  // [end]
  return form;
}

bool TakeSteps(ui::TForm* Form, const std::string& /*Folder*/) {
  auto* grid = dynamic_cast<vd::TCustomDBGridVd*>(Form->Controls(0));
  db::TDataSet* visits = grid->DataSource()->DataSet();
  vd::TColumnVd* department = grid->Columns()->Columns(1);
  if (department->DisplayText() != u"Therapy") return example::Fail("the lookup cell does not show the department");
  if (grid->Columns()->Columns(2)->DisplayText() != u"Booked")
    return example::Fail("the pick-list cell does not show the text of its key");
  if (grid->Columns()->Columns(3)->DisplayText() != u"Follow-up in two weeks")
    return example::Fail("the memo cell does not show its text");
  // [drop-down-keys]
  // The cell's drop-down opens from its editor: F2 opens the editor, Alt+Down the list;
  // Down moves in it and Enter takes the choice. Going to the next record posts the change.
  grid->SetFocus();
  grid->SetSelectedIndex(1);
  example::PressKey(win::VK_F2);
  win::DeliverKey(win::VK_MENU, true);
  example::PressKey(win::VK_DOWN);
  win::DeliverKey(win::VK_MENU, false);
  example::PressKey(win::VK_DOWN);
  example::PressKey(win::VK_RETURN);
  example::PressKey(win::VK_DOWN);
  // [end]
  if (visits->State() != db::dsBrowse) return example::Fail("going to the next record did not post the change");
  visits->First();
  if (visits->FieldByName(u"DeptId")->AsInteger() != 2 || department->DisplayText() != u"Surgery")
    return example::Fail("the choice in the drop-down did not write the department's key");
  return true;
}

}  // namespace

int main(int argc, char** argv) { return example::Run(argc, argv, MakeForm, TakeSteps); }
