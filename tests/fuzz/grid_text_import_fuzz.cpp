// Feeds arbitrary bytes to the grid's two text importers, the UTF-8 one and then the UTF-16
// one, over a small grid whose columns take text, integers, floats, dates and pick-list
// keys. The first byte chooses how the user answers a value error (Yes, All or No), whether
// the whole grid or the current cell onwards is pasted, and whether the table is already
// inserting a record; the rest is the text. Each input builds its own window system, table
// and grid and takes them down again, so whatever it leaves allocated is a leak.
//
// Besides memory and undefined-behaviour faults it stops on an error the importers do not
// raise on purpose: only the silent abort (the user's No) and the invalid-format error of
// a CR without LF may leave an import.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "grids/addons/dbgrid_text_formats.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/data/selection.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/memory_dataset.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf.h"
#include "platform/ui/forms.h"
#include "platform/win/headless/headless.h"
#include "tests/fuzz/gui_fuzz_support.h"

namespace {

namespace hl = win::headless;

constexpr std::size_t kMaxInput = 4096;

[[noreturn]] void Fail(const std::string& What) {
  std::fprintf(stderr, "grid_text_import_fuzz: %s\n", What.c_str());
  std::abort();
}

bool IsFormatError(const rtl::Exception& E) {
  const rtl::String& m = E.Message();
  return m == u"TDBGridVdImportAsText.CheckState: Invalid text format" ||
         m == u"TDBGridVdImportAsUnicodeText.CheckState: Invalid text format";
}

void RunInput(const std::uint8_t* Data, std::size_t Size) {
  if (Size == 0 || Size > kMaxInput) return;
  const std::uint8_t mode = Data[0];
  const std::string text(reinterpret_cast<const char*>(Data + 1), Size - 1);

  hl::THeadless headless;
  hl::SetFailureHandler([](const std::string& What) { Fail(What); });
  rtl::Owned<db::TMemoryDataSet> table{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> source{rtl::Create<db::TDataSource>(nullptr)};
  table->FieldDefs()->Add(u"Name", db::ftWideString, 12);
  table->FieldDefs()->Add(u"Count", db::ftInteger);
  table->FieldDefs()->Add(u"Amount", db::ftFloat);
  table->FieldDefs()->Add(u"Day", db::ftDate);
  table->FieldDefs()->Add(u"Room", db::ftInteger);
  table->AddRecordData({rtl::Variant(u"a"), rtl::Variant(1), rtl::Variant(1.5), rtl::Variant(), rtl::Variant(10)});
  table->AddRecordData({rtl::Variant(u"b"), rtl::Variant(2), rtl::Variant(), rtl::Variant(), rtl::Variant(20)});
  source->SetDataSet(table.get());
  table->Open();
  rtl::Owned<ui::TForm> form{rtl::Create<ui::TForm>(nullptr)};
  form->SetBounds(0, 0, 400, 300);
  form->Show();
  rtl::Owned<vd::TCustomDBGridVd> grid{rtl::Create<vd::TCustomDBGridVd>(nullptr)};
  grid->SetParent(form.get());
  grid->SetBounds(0, 0, 380, 200);
  for (const char16_t* name : {u"Name", u"Count", u"Amount", u"Day", u"Room"})
    grid->Columns()->Add()->SetFieldName(name);
  vd::TColumnVd* room = grid->Columns()->Columns(4);
  room->PickList()->Add(u"Hall");
  room->PickList()->Add(u"Lab");
  room->KeyList()->Add(u"10");
  room->KeyList()->Add(u"20");
  grid->SetDataSource(source.get());
  grid->HandleNeeded();

  const int answer = (mode & 3) == 0 ? ui::mrYes : (mode & 3) == 1 ? ui::mrAll : ui::mrNo;
  const bool all = (mode & 4) != 0;
  const bool inserting = (mode & 8) != 0;
  for (const rtl::TClass* cls :
       {vd::TDBGridVdImportAsText::StaticClass(), vd::TDBGridVdImportAsUnicodeText::StaticClass()}) {
    // Every cell of the input could ask; a question left unasked costs nothing.
    for (std::size_t i = 0; i < text.size() + 2; ++i) headless.AnswerNext(win::TDialogAnswer{answer, {}, 0, false});
    table->First();
    if (!all) {
      grid->SelectionVd()->Clear();
      grid->SetSelectedIndex(1);
    }
    if (inserting && table->State() == db::dsBrowse) table->Insert();
    rtl::Owned<rtl::TMemoryStream> stream{rtl::Create<rtl::TMemoryStream>()};
    if (!text.empty()) stream->WriteBuffer(text.data(), static_cast<rtl::Integer>(text.size()));
    stream->SetPosition(0);
    try {
      vd::ImportGridFromStream(cls, grid.get(), stream.get(), all);
    } catch (const rtl::EAbort&) {
      if (answer != ui::mrNo) Fail("a silent abort without a No");
    } catch (const rtl::Exception& e) {
      if (!IsFormatError(e))
        Fail("the import raised " + rtl::StringToUtf8(e.ClassName()) + ": " + rtl::StringToUtf8(e.Message()));
    }
    if (table->ControlsDisabled()) Fail("the controls stayed disabled");
    if (table->State() != db::dsBrowse) table->Cancel();
  }
  grid.reset();
  form.reset();
  hl::SetFailureHandler(nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  guifuzz::InitializeUnits();
  // What the library makes once and keeps is made here, so no input counts it as its own.
  const std::uint8_t warmUp[] = {1, 'x', '\t', '1', '\t', '2', '\r', '\n', 'y'};
  RunInput(warmUp, sizeof warmUp);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  RunInput(data, size);
  return 0;
}
