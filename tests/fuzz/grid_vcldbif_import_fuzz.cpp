// Pastes arbitrary bytes into a data grid as the binary interchange format: a small table
// of typed fields, one of them shown through a lookup on two key fields, on a form of the
// headless window system. Every input builds its own window system, table and grid and takes
// them down again, so whatever an input leaves allocated is a leak.
//
// Besides memory and undefined-behaviour faults it stops on broken promises:
// - the import ends normally or with one of the importer's own errors (the invalid format,
//   an unknown tag, the lookup's list index), never with another;
// - however it ended, the table's controls are enabled again;
// - a value error asks its question at most twice: the script answers Yes, then All, which
//   silences the rest, and a third question finds the script empty and fails.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "grids/addons/dbgrid_imp_exp.h"
#include "grids/addons/dbgrid_vcldbif.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_lookup_data.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/fields.h"
#include "platform/db/memory_dataset.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/utf.h"
#include "platform/ui/forms.h"
#include "platform/win/headless/headless.h"
#include "tests/fuzz/gui_fuzz_support.h"

namespace {

namespace hl = win::headless;
using rtl::String;
using rtl::Variant;

[[noreturn]] void Fail(const std::string& What) {
  std::fprintf(stderr, "grid_vcldbif_import_fuzz: %s\n", What.c_str());
  std::abort();
}

// The errors the importer raises on purpose.
bool ImportersError(const rtl::Exception& E) {
  if (dynamic_cast<const rtl::EStringListError*>(&E) != nullptr) return true;
  const String& message = E.Message();
  return message == u"TDBGridVdImportAsVCLDBIF.ReadPrefix: Invalid VCLDBIF format" ||
         message.starts_with(u"ReadValueFromVCLDBIFStream: Unixpected value type: ");
}

// One input's world: the window system, the tables and a grid on a shown form.
class TWorld {
 public:
  TWorld() {
    hl::SetFailureHandler([](const std::string&) {});
    People = rtl::Create<db::TMemoryDataSet>(nullptr);
    People->FieldDefs()->Add(u"ka", db::ftInteger);
    People->FieldDefs()->Add(u"kb", db::ftString, 10);
    People->FieldDefs()->Add(u"name", db::ftString, 10);
    People->AddRecordData({Variant(1), Variant(String(u"a")), Variant(String(u"Ann"))});
    People->AddRecordData({Variant(2), Variant(String(u"b")), Variant(String(u"Bob"))});
    People->Open();

    Table = rtl::Create<db::TMemoryDataSet>(nullptr);
    const struct {
      const char16_t* Name;
      db::TFieldType Type;
      rtl::Integer Size;
    } fields[] = {{u"ka", db::ftInteger, 0},   {u"kb", db::ftString, 10}, {u"n", db::ftInteger, 0},
                  {u"f", db::ftFloat, 0},      {u"s", db::ftString, 12},  {u"w", db::ftWideString, 12},
                  {u"big", db::ftLargeint, 0}, {u"ok", db::ftBoolean, 0}, {u"d", db::ftDateTime, 0},
                  {u"vb", db::ftVarBytes, 8},  {u"memo", db::ftMemo, 0},  {u"bcd", db::ftBCD, 4}};
    for (const auto& f : fields) Table->FieldDefs()->Add(f.Name, f.Type, f.Size);
    for (int i = 0; i < 3; ++i)
      Table->AddRecordData({Variant(i % 2 + 1), Variant(String(i % 2 == 0 ? u"a" : u"b")), Variant(i), Variant(0.5 * i),
                            Variant(String(u"text")), Variant(String(u"wide")),
                            Variant(static_cast<long long>(i) << 40), Variant(i == 1),
                            Variant::FromDate(rtl::EncodeDateTime(2024, 1, 10 + i, 9, 30, 0, 0))});
    Table->Open();
    Source = rtl::Create<db::TDataSource>(nullptr);
    Source->SetDataSet(Table);

    Form = rtl::Create<ui::TForm>(nullptr);
    Form->SetBounds(50, 50, 640, 300);
    Form->Show();
    Grid = rtl::Create<vd::TCustomDBGridVd>(Form);
    Grid->SetParent(Form);
    Grid->SetBounds(0, 0, 600, 200);
    // The first column shows the person by the two keys; a column without a field stands
    // among the others.
    for (const auto& f : fields) Grid->Columns()->Add()->SetFieldName(f.Name);
    Grid->Columns()->Add();
    Grid->SetDataSource(Source);
    Grid->HandleNeeded();
    vd::TDBGridColumnLookupDataVd* lookup = Grid->Columns()->Columns(0)->LookupParams();
    lookup->SetKeyFieldNames(u"ka;kb");
    lookup->SetLookupDataSet(People);
    lookup->SetLookupKeyFieldNames(u"ka;kb");
    lookup->SetLookupDisplayFieldName(u"name");
    Grid->Columns()->Columns(1)->SetVisible(false);
    Table->First();
  }
  ~TWorld() {
    rtl::Free(Form);
    rtl::Free(Source);
    rtl::Free(Table);
    rtl::Free(People);
    hl::SetFailureHandler(nullptr);
  }

  void Paste(const std::uint8_t* Data, std::size_t Size) {
    rtl::TMemoryStream stream;
    if (Size > 0) stream.WriteBuffer(Data, static_cast<rtl::Integer>(Size));
    stream.SetPosition(0);
    H.AnswerNextMessageBox(ui::mrYes);
    H.AnswerNextMessageBox(ui::mrAll);
    try {
      vd::ImportGridFromStream(vd::TDBGridVdImportAsVCLDBIF::StaticClass(), Grid, &stream, true);
    } catch (const rtl::Exception& E) {
      if (!ImportersError(E))
        Fail("unexpected error " + rtl::StringToUtf8(E.ClassName()) + ": " + rtl::StringToUtf8(E.Message()));
    } catch (const hl::EHeadlessFailure& E) {
      Fail(E.Message);
    }
    if (Table->ControlsDisabled()) Fail("the table's controls stay disabled");
  }

 private:
  hl::THeadless H;
  db::TMemoryDataSet* People = nullptr;
  db::TMemoryDataSet* Table = nullptr;
  db::TDataSource* Source = nullptr;
  ui::TForm* Form = nullptr;
  vd::TCustomDBGridVd* Grid = nullptr;
};

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  guifuzz::InitializeUnits();
  // What the library makes once and keeps is made here, so no input counts it as its own.
  const std::uint8_t warmUp[] = {'V', 'C', 'L', 'D', 'B', 'I', 'F', 1, 1, 0, 0, 0, 1, 0, 3, 7, 0, 0, 0, 0};
  TWorld world;
  world.Paste(warmUp, sizeof warmUp);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  TWorld world;
  world.Paste(data, size);
  return 0;
}
