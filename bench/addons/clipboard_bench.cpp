// The grid's copy to the clipboard of a 10-row selection of a 1 000 000-record in-memory
// table, six columns, all six formats in one opening of the (headless) clipboard: the
// selection at record 10 and at record 900 000 costs the same, as bookmarked rows and as a
// rectangle. Beside it, the bound: the same six exports into a memory stream with no
// clipboard, at the same two places: what a copy cannot go below.
//
// The closing table gives the microseconds of each case at both places.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "bench/grids_bench_main.h"
#include "bench/summary.h"
#include "components/base/memory_stream.h"
#include "grids/addons/dbgrid_clipboard.h"
#include "grids/addons/dbgrid_imp_exp.h"
#include "grids/addons/dbgrid_rtf_export.h"
#include "grids/addons/dbgrid_text_formats.h"
#include "grids/addons/dbgrid_vcldbif.h"
#include "grids/addons/dbgrid_xml_spreadsheet_exp.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/data/selected_rows.h"
#include "grids/dbgrid/data/selection.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/memory_dataset.h"
#include "platform/rtl/utf.h"
#include "platform/rtl/variant.h"
#include "platform/ui/clipbrd.h"
#include "platform/ui/forms.h"

namespace {

constexpr int kRows = 1000000;
constexpr int kSelected = 10;
constexpr int kAt[] = {10, 900000};

struct TClipboardTable {
  rtl::Owned<db::TMemoryDataSet> Data{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  rtl::Owned<ui::TForm> Form{rtl::Create<ui::TForm>(nullptr)};
  vd::TCustomDBGridVd* Grid = nullptr;

  TClipboardTable() {
    db::TFieldDefs* defs = Data->FieldDefs();
    defs->Add(u"n", db::ftInteger);
    defs->Add(u"weight", db::ftFloat);
    defs->Add(u"name", db::ftString, 32);
    defs->Add(u"visit", db::ftDateTime);
    defs->Add(u"note", db::ftWideString, 40);
    defs->Add(u"paid", db::ftBoolean);
    Data->ReserveRecords(kRows);
    for (int r = 0; r < kRows; ++r)
      Data->AddRecordData({r, 40.0 + (r % 6000) * 0.0125, rtl::Utf8ToString("Patient " + std::to_string(r)),
                           rtl::Variant::FromDate(45000.0 + (r % 500000) / 1440.0),
                           rtl::Utf8ToString("seen on ward\t" + std::to_string(r % 97)), r % 3 == 0});
    Data->Open();
    Source->SetDataSet(Data.get());
    Form->SetBounds(0, 0, 1000, 600);
    Grid = rtl::Create<vd::TCustomDBGridVd>(Form.get());
    Grid->SetParent(Form.get());
    Grid->SetBounds(0, 0, 1000, 600);
    for (const char16_t* name : {u"n", u"weight", u"name", u"visit", u"note", u"paid"})
      Grid->Columns()->Add()->SetFieldName(name);
    Grid->SetDataSource(Source.get());
    Form->Show();
    gGridBenchHeadless->Pump();
    Data->First();
  }
  ~TClipboardTable() {
    rtl::Free(Grid);
    Data->Close();
  }

  // Ten rows from record At (from 0), bookmarked or as a rectangle over every column; the
  // current record is the first of them.
  void Select(int At, bool Rectangle) {
    Grid->SelectedRows()->Clear();
    Grid->SelectionVd()->Clear();
    Data->SetRecNo(At + kSelected);
    const db::TBookmark bottom = Data->GetBookmark();
    Data->SetRecNo(At + 1);
    if (Rectangle) {
      Grid->SelectionVd()->Rect()->Select(0, Data->GetBookmark(), false);
      Grid->SelectionVd()->Rect()->Select(Grid->Columns()->Count() - 1, bottom, true);
      return;
    }
    for (int i = 0; i < kSelected; ++i) {
      Data->SetRecNo(At + 1 + i);
      Grid->SelectedRows()->SetCurrentRowSelected(true);
    }
    Data->SetRecNo(At + 1);
  }
};

std::unique_ptr<TClipboardTable> gTable;
TClipboardTable& Table() {
  if (!gTable) {
    gTable = std::make_unique<TClipboardTable>();
    // The first copy of the run makes the clipboard's and the exporters' first allocations,
    // which are no part of either place's cost.
    gTable->Select(kAt[0], false);
    for (int i = 0; i < 50; ++i) vd::CopyGridSelectionToClipboard(gTable->Grid, false);
  }
  return *gTable;
}
void FreeTables() { gTable.reset(); }

std::string CaseName(const std::string& What, bool Rectangle, int At) {
  return "clipboard/" + What + (Rectangle ? "/rectangle" : "/rows") + "/at" + std::to_string(At);
}

void Copy(benchmark::State& state, bool Rectangle, int At) {
  TClipboardTable& table = Table();
  table.Select(At, Rectangle);
  for (auto _ : state) vd::CopyGridSelectionToClipboard(table.Grid, false);
  state.SetItemsProcessed(state.iterations());
  state.counters["records"] = kRows;
  if (!ui::Clipboard()->HasFormat(vd::CF_VCLDBIF)) state.SkipWithError("the copy put nothing");
  if (table.Data->RecNo() != At + 1) state.SkipWithError("the copy moved the record");
}

// The six exports of the same selection into one memory stream, no clipboard; the controls
// stay disabled around all six, as the copy keeps them, so the grid is told once.
void Bound(benchmark::State& state, bool Rectangle, int At) {
  TClipboardTable& table = Table();
  table.Select(At, Rectangle);
  const rtl::TClass* classes[] = {
      vd::TDBGridVdExportAsText::StaticClass(),    vd::TDBGridVdExportAsUnicodeText::StaticClass(),
      vd::TDBGridVdExportAsCSV::StaticClass(),     vd::TDBGridVdExportAsRTF::StaticClass(),
      vd::TDBGridVdExportAsVCLDBIF::StaticClass(), vd::TDBGridVdExportAsXMLSpreadsheet::StaticClass()};
  rtl::Owned<vd::TMemoryStreamVd> stream{rtl::Create<vd::TMemoryStreamVd>()};
  stream->SetHalfMemoryDelta(65536);
  for (auto _ : state) {
    table.Data->DisableControls();
    for (const rtl::TClass* exporter : classes) {
      stream->Clear();
      vd::ExportGridToStream(exporter, table.Grid, stream.get(), false);
    }
    table.Data->EnableControls();
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["records"] = kRows;
}

void RegisterAll() {
  for (const bool rectangle : {false, true})
    for (int at : kAt) {
      benchmark::RegisterBenchmark(CaseName("copy", rectangle, at).c_str(), Copy, rectangle, at)
          ->Unit(benchmark::kMicrosecond)
          ->MinTime(0.3);
      benchmark::RegisterBenchmark(CaseName("bound", rectangle, at).c_str(), Bound, rectangle, at)
          ->Unit(benchmark::kMicrosecond)
          ->MinTime(0.3);
    }
}

void Summary(const bench::TSummaryReporter& Reporter) {
  const auto us = [&](const std::string& Name) {
    const double rate = Reporter.Rate(Name);
    return rate > 0 ? 1e6 / rate : 0.0;
  };
  std::printf("\n%-34s %12s %12s   (us per copy of 10 of 1 000 000 records)\n", "copy, six formats", "at 10",
              "at 900 000");
  for (const bool rectangle : {false, true})
    for (const char* what : {"copy", "bound"}) {
      const std::string name = std::string(what) + (rectangle ? " rectangle" : " rows");
      std::printf("%-34s %12.1f %12.1f\n", name.c_str(), us(CaseName(what, rectangle, kAt[0])),
                  us(CaseName(what, rectangle, kAt[1])));
    }

  bench::TSummaryReporter::Heading("copies per second; the same at both places is the claim");
  for (const bool rectangle : {false, true}) {
    const std::string kind = rectangle ? "rectangle" : "rows";
    bench::TSummaryReporter::PrintRow("copy 10 " + kind + ", at 900 000 vs at 10 (rate)",
                                      Reporter.Rate(CaseName("copy", rectangle, kAt[1])),
                                      Reporter.Rate(CaseName("copy", rectangle, kAt[0])));
    bench::TSummaryReporter::PrintRow("copy 10 " + kind + " at 900 000 vs six exports, no clipboard",
                                      Reporter.Rate(CaseName("copy", rectangle, kAt[1])),
                                      Reporter.Rate(CaseName("bound", rectangle, kAt[1])));
  }
}

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  return RunGridBenchmarks(argc, argv, Summary, FreeTables);
}
