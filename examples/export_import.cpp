// The grid's data leaving and entering it: exports to CSV and XML Spreadsheet files, an export
// as text imported into a second grid, the selection copied to the clipboard and pasted, and
// the columns' layout saved to an INI file and restored.
//
//   export_import                                a window on the X display (DISPLAY), until closed
//   export_import --headless --snapshot first.png saves the first paint, then presses each
//                                                button, writing its files beside the picture

#include <cstdio>
#include <string>
#include <string_view>

#include "example_main.h"
#include "vd/grids/addons/dbgrid_clipboard.h"
#include "vd/grids/addons/dbgrid_imp_exp.h"
#include "vd/grids/addons/dbgrid_text_formats.h"
#include "vd/grids/addons/dbgrid_xml_spreadsheet_exp.h"
#include "vd/grids/dbgrid/columns/column.h"
#include "vd/grids/dbgrid/columns/columns.h"
#include "vd/grids/dbgrid/data/selection.h"
#include "vd/grids/dbgrid/dbgrid.h"
#include "vd/grids/dbgrid/layout/layout_store_options.h"
#include "vd/platform/db/data_source.h"
#include "vd/platform/db/field_defs.h"
#include "vd/platform/db/memory_dataset.h"
#include "vd/platform/rtl/utf.h"
#include "vd/platform/ui/stdctrls.h"

namespace {

using rtl::String;
using rtl::Variant;

// The two grids of the form and the folder their files go to.
struct TVisitsForm {
  vd::TCustomDBGridVd* Visits = nullptr;
  vd::TCustomDBGridVd* Copies = nullptr;
  String Folder = u".";
};
TVisitsForm TheForm;

db::TMemoryDataSet* MakeTable(rtl::TComponent* Owner) {
  auto* table = rtl::Create<db::TMemoryDataSet>(Owner);
  table->FieldDefs()->Add(u"Patient", db::ftString, 40);
  table->FieldDefs()->Add(u"Room", db::ftInteger);
  table->FieldDefs()->Add(u"Fee", db::ftFloat);
  table->Open();
  return table;
}

vd::TCustomDBGridVd* MakeGrid(ui::TForm* Form, db::TDataSet* Data, int Top) {
  auto* source = rtl::Create<db::TDataSource>(Form);
  source->SetDataSet(Data);
  auto* grid = rtl::Create<vd::TCustomDBGridVd>(Form);
  grid->SetParent(Form);
  grid->SetBounds(10, Top, 380, 130);
  grid->SetDataSource(source);
  for (const char16_t* field : {u"Patient", u"Room", u"Fee"}) grid->Columns()->Add()->SetFieldName(field);
  grid->Columns()->Columns(0)->SetWidth(150);
  // [edit-actions]
  // The clipboard keys work only for the actions the grid is given: Ctrl+C (Ctrl+Insert),
  // Ctrl+X (Shift+Delete), Ctrl+V (Shift+Insert), Ctrl+Delete and Ctrl+A.
  grid->SetEditActions({vd::geaCopyVd, vd::geaCutVd, vd::geaPasteVd, vd::geaDeleteVd, vd::geaSelectAllVd});
  // Ctrl+A selects every record; dgMultiSelect lets Ctrl+click and Shift+click pick records.
  grid->SetOptions(grid->Options() + vd::dgMultiSelect);
  // [end]
  return grid;
}

String InFolder(const char16_t* Name) { return TheForm.Folder + u"/" + Name; }

// [export]
// An exporter is a plain object: made by rtl::Create, given the grid, run, and freed by its
// rtl::Owned holder (rtl::Free) also when the export throws. true exports every record;
// false only the grid's selection.
void ExportFiles() {
  rtl::Owned<vd::TDBGridVdExportAsCSV> csv{rtl::Create<vd::TDBGridVdExportAsCSV>()};
  csv->SetDBGridVd(TheForm.Visits);
  csv->ExportToFile(InFolder(u"visits.csv"), true);

  rtl::Owned<vd::TDBGridVdExportAsXMLSpreadsheet> sheet{rtl::Create<vd::TDBGridVdExportAsXMLSpreadsheet>()};
  sheet->SetDBGridVd(TheForm.Visits);
  sheet->ExportToFile(InFolder(u"visits.xml"), true);
}
// [end]

// [import]
// Text (tab-separated, lines ended by CR LF) out of one grid and into another.
// ExportGridToStream and ImportGridFromStream make and free the exporter or importer of the
// class they are given. The export's first line holds the titles (of a grid that shows
// them), which an import would read as a record: the import starts after it. An import
// writes into the records it walks and adds records only while the dataset is inserting, so
// the target is put into Append first.
void ExportAndImportText() {
  rtl::Owned<rtl::TMemoryStream> text{rtl::Create<rtl::TMemoryStream>()};
  vd::ExportGridToStream(vd::TDBGridVdExportAsText::StaticClass(), TheForm.Visits, text.get(), true);
  const std::string_view bytes(static_cast<const char*>(text->Memory()), static_cast<std::size_t>(text->Size()));
  text->SetPosition(static_cast<rtl::Int64>(bytes.find("\r\n") + 2));
  TheForm.Copies->DataSource()->DataSet()->Append();
  vd::ImportGridFromStream(vd::TDBGridVdImportAsText::StaticClass(), TheForm.Copies, text.get(), false);
}
// [end]

// [clipboard]
// What Ctrl+A, Ctrl+C and Ctrl+V do, as calls: the selection (here every record) goes onto
// the clipboard in six formats, and a paste takes the richest one it knows. A paste adds
// records only while the target dataset is inserting, as an import does.
void CopyAndPaste() {
  TheForm.Visits->SelectionVd()->SelectAll();
  vd::CopyGridSelectionToClipboard(TheForm.Visits, /*IsCopyAll=*/false);
  TheForm.Visits->SelectionVd()->Clear();
  TheForm.Copies->DataSource()->DataSet()->Append();
  vd::PasteGridFromClipboard(TheForm.Copies, /*IsPasteAll=*/false);
}
// [end]

// [layout]
// The columns' order, widths, sort markers and visibility into a section of an INI file,
// and back; the restore names what it takes.
void SaveLayout() { TheForm.Visits->SaveColumnsLayoutIni(InFolder(u"layout.ini"), u"Visits", /*DeleteSection=*/true); }
void RestoreLayout() {
  TheForm.Visits->RestoreColumnsLayoutIni(InFolder(u"layout.ini"), u"Visits",
                                          {vd::crpColIndexVd, vd::crpColWidthsVd, vd::crpColVisibleVd});
}
// [end]

ui::TButton* MakeButton(ui::TForm* Form, const char16_t* Caption, int Left, void (*Action)()) {
  auto* button = rtl::Create<ui::TButton>(Form);
  button->SetParent(Form);
  button->SetBounds(Left, 290, 90, 26);
  button->SetCaption(Caption);
  button->SetOnClick([Action](rtl::TObject*) { Action(); });
  return button;
}

ui::TForm* MakeForm() {
  auto* form = ui::Application()->CreateForm<ui::TForm>();
  form->SetCaption(u"Visits: export, import and the clipboard");
  form->SetBounds(80, 60, 400, 360);
  db::TMemoryDataSet* visits = MakeTable(form);
  const struct {
    const char16_t* Patient;
    int Room;
    double Fee;
  } rows[] = {{u"Ivanova Anna", 101, 1500.0}, {u"Petrov Oleg", 102, 2350.5}, {u"Sidorova Maria", 205, 980.25}};
  for (const auto& row : rows) visits->AppendRecord({Variant(String(row.Patient)), Variant(row.Room), Variant(row.Fee)});
  visits->First();
  TheForm.Visits = MakeGrid(form, visits, 10);
  TheForm.Copies = MakeGrid(form, MakeTable(form), 150);
  MakeButton(form, u"Export", 10, ExportFiles);
  MakeButton(form, u"Text to copy", 105, ExportAndImportText);
  MakeButton(form, u"Copy, paste", 200, CopyAndPaste);
  MakeButton(form, u"Save layout", 295, SaveLayout);
  return form;
}

bool FileHas(const String& Path, const std::string& Text) {
  std::FILE* file = std::fopen(rtl::StringToUtf8(Path).c_str(), "rb");
  if (file == nullptr) return false;
  std::string bytes;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, file)) > 0;) bytes.append(buffer, n);
  std::fclose(file);
  return bytes.find(Text) != std::string::npos;
}

// The button whose caption is Caption.
ui::TControl* Button(ui::TForm* Form, const String& Caption) {
  for (int i = 0; i < Form->ControlCount(); ++i)
    if (auto* button = dynamic_cast<ui::TButton*>(Form->Controls(i)); button != nullptr && button->Caption() == Caption)
      return button;
  return nullptr;
}

void Press(ui::TForm* Form, const String& Caption) {
  ui::TControl* button = Button(Form, Caption);
  example::ClickAt(button, {button->Width() / 2, button->Height() / 2});
}

bool TakeSteps(ui::TForm* Form, const std::string& Folder) {
  TheForm.Folder = rtl::Utf8ToString(Folder);
  db::TDataSet* copies = TheForm.Copies->DataSource()->DataSet();
  Press(Form, u"Export");
  if (!FileHas(InFolder(u"visits.csv"), "Sidorova Maria")) return example::Fail("visits.csv lacks the visits");
  if (!FileHas(InFolder(u"visits.xml"), "<Workbook")) return example::Fail("visits.xml is no XML Spreadsheet");
  Press(Form, u"Text to copy");
  if (copies->RecordCount() != 3) return example::Fail("the text import did not bring the three visits");
  Press(Form, u"Copy, paste");
  if (copies->RecordCount() != 6) return example::Fail("the paste did not bring the three visits again");
  copies->Last();
  if (copies->FieldByName(u"Patient")->AsString() != u"Sidorova Maria")
    return example::Fail("the pasted visits are not the copied ones");
  // A layout saved, the width changed, the layout restored: the width saved comes back.
  vd::TColumnVd* patient = TheForm.Visits->Columns()->Columns(0);
  Press(Form, u"Save layout");
  patient->SetWidth(60);
  RestoreLayout();
  if (patient->Width() != 150) return example::Fail("the restored layout did not bring the saved width back");
  return true;
}

}  // namespace

int main(int argc, char** argv) { return example::Run(argc, argv, MakeForm, TakeSteps); }
