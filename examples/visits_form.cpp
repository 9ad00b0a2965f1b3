// A form of a clinic's visits: the data grid over an in-memory table of mixed fields, and
// below it a data-aware edit, a date edit with its calendar, a combo box and a number
// edit, all bound to the same data source, so an edit made in one shows in the others.
//
//   visits_form                      a window on the X display (DISPLAY), until closed
//   visits_form --headless --snapshot first.png
//                                    no screen: saves the form's first paint and exits
//
// The start-up and the end are the library's own two calls (vd/grids/start/library.h).

#include <cstdio>
#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "vd/components/edit/combo_box/combo_box.h"
#include "vd/components/edit/date_time/date_time_edit.h"
#include "vd/components/edit/db_edit/db_edit.h"
#include "vd/components/edit/number/number_edit.h"
#include "vd/grids/dbgrid/columns/column.h"
#include "vd/grids/dbgrid/columns/columns.h"
#include "vd/grids/dbgrid/dbgrid.h"
#include "vd/grids/start/library.h"
#include "vd/platform/db/data_source.h"
#include "vd/platform/db/field_defs.h"
#include "vd/platform/db/memory_dataset.h"
#include "vd/platform/gfx/png_writer.h"
#include "vd/platform/rtl/datetime.h"
#include "vd/platform/rtl/utf.h"
#include "vd/platform/ui/forms.h"
#include "vd/platform/win/backend.h"
#include "vd/platform/win/paint.h"
#include "vd/platform/win/styles.h"

namespace {

using rtl::String;
using rtl::Variant;

const char16_t* const kDepartments[] = {u"Therapy", u"Surgery", u"Cardiology", u"Neurology"};

// [dataset]
// The table: integer, text, date, float, boolean, and a text picked from a list. Its owner
// frees it. AddRecordData fills it without events (an open dataset shows what it adds after
// Refresh).
db::TMemoryDataSet* MakeVisits(rtl::TComponent* Owner) {
  auto* visits = rtl::Create<db::TMemoryDataSet>(Owner);
  visits->FieldDefs()->Add(u"Room", db::ftInteger);
  visits->FieldDefs()->Add(u"Patient", db::ftString, 40);
  visits->FieldDefs()->Add(u"Visit", db::ftDate);
  visits->FieldDefs()->Add(u"Fee", db::ftFloat);
  visits->FieldDefs()->Add(u"Insured", db::ftBoolean);
  visits->FieldDefs()->Add(u"Department", db::ftString, 20);
  const struct {
    int Room;
    const char16_t* Patient;
    int Day;
    double Fee;
    bool Insured;
    int Department;
  } rows[] = {{101, u"Ivanova Anna", 3, 1500.0, true, 0},    {102, u"Petrov Oleg", 4, 2350.5, false, 1},
              {205, u"Sidorova Maria", 4, 980.25, true, 2},  {207, u"Kuznetsov Ilya", 5, 3100.0, true, 3},
              {101, u"Smirnova Olga", 6, 1500.0, false, 0},  {310, u"Volkov Pavel", 9, 4200.75, true, 1},
              {205, u"Orlova Elena", 10, 980.25, true, 2},   {102, u"Lebedev Artem", 11, 2350.5, false, 1},
              {207, u"Morozova Irina", 12, 3100.0, true, 3}, {310, u"Zaitsev Denis", 13, 4200.75, false, 1}};
  for (const auto& row : rows)
    visits->AddRecordData({Variant(row.Room), Variant(String(row.Patient)),
                           Variant::FromDate(rtl::EncodeDate(2026, 12, static_cast<rtl::Word>(row.Day))),
                           Variant(row.Fee), Variant(row.Insured), Variant(String(kDepartments[row.Department]))});
  return visits;
}
// [end]

template <class TEdit>
TEdit* MakeEdit(ui::TForm* Form, db::TDataSource* Source, const char16_t* Field, int Left, int Width) {
  auto* edit = rtl::Create<TEdit>(Form);
  edit->SetParent(Form);
  edit->SetBounds(Left, 300, Width, 24);
  edit->SetDataSource(Source);
  edit->SetDataField(Field);
  return edit;
}

ui::TForm* MakeForm() {
  // The application's first form is its main form: closing it ends Run.
  auto* form = ui::Application()->CreateForm<ui::TForm>();
  form->SetCaption(u"Visits");
  form->SetBounds(80, 60, 720, 360);

  // [grid]
  // The dataset, the data source every data-aware control binds to, and the grid: all owned
  // by the form, which frees them with itself. The grid is vd::TCustomDBGridVd, made as it is.
  db::TMemoryDataSet* visits = MakeVisits(form);
  auto* source = rtl::Create<db::TDataSource>(form);
  source->SetDataSet(visits);
  visits->Open();

  auto* grid = rtl::Create<vd::TCustomDBGridVd>(form);
  grid->SetParent(form);
  grid->SetBounds(10, 10, 700, 280);
  for (const char16_t* field : {u"Room", u"Patient", u"Visit", u"Fee", u"Insured", u"Department"})
    grid->Columns()->Add()->SetFieldName(field);
  // The department's cell drops down the list of departments.
  vd::TColumnVd* department = grid->Columns()->Columns(5);
  for (const char16_t* name : kDepartments) department->PickList()->Add(name);
  grid->SetDataSource(source);
  // [end]

  MakeEdit<vd::TDBEditVd>(form, source, u"Patient", 10, 200);
  MakeEdit<vd::TDBDateTimeEditVd>(form, source, u"Visit", 220, 130);
  auto* combo = MakeEdit<vd::TDBComboBoxVd>(form, source, u"Department", 360, 160);
  for (const char16_t* name : kDepartments) combo->Items()->Add(name);
  MakeEdit<vd::TDBNumberEditVd>(form, source, u"Fee", 530, 110);
  return form;
}

// The form as painted, into a PNG file.
bool SaveFirstPaint(ui::TForm* Form, const std::string& Path) {
  ui::Application()->ProcessMessages();
  win::RedrawWindow(Form->Handle(), nullptr, 0, win::RDW_INVALIDATE | win::RDW_ALLCHILDREN | win::RDW_UPDATENOW);
  std::unique_ptr<gfx::TSurface> image = win::ComposeScreen(Form->BoundsRect());
  std::string error = "nothing was painted";
  if (image && gfx::SavePngFile(*image, Path, error)) return true;
  std::fprintf(stderr, "visits_form: cannot save %s: %s\n", Path.c_str(), error.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  vd::TLibraryDisplay display = vd::ldAuto;
  std::string snapshot;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--headless") == 0) {
      display = vd::ldHeadless;
    } else if (std::strcmp(argv[i], "--snapshot") == 0 && i + 1 < argc) {
      snapshot = argv[++i];
    } else {
      std::fprintf(stderr, "usage: visits_form [--headless] [--snapshot FILE.png]\n");
      return 2;
    }
  }

  int code = 0;
  try {
    display = vd::InitializeLibrary(display);
    ui::TForm* form = MakeForm();
    form->Show();
    if (!snapshot.empty())
      code = SaveFirstPaint(form, snapshot) ? 0 : 1;
    else if (display == vd::ldHeadless)
      std::fprintf(stderr, "visits_form: no display to show the form on (give --snapshot FILE.png to see it)\n");
    else
      ui::Application()->Run();
  } catch (const std::exception& e) {
    std::fprintf(stderr, "visits_form: %s\n", e.what());
    code = 1;
  }
  vd::FinalizeLibrary();
  return code;
}
