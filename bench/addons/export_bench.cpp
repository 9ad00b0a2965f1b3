// The grid export over an in-memory table of 1 000 and 1 000 000 records, eight columns
// (integer, float, currency, string, date-time, memo, Boolean, lookup), every record into a
// memory stream, for each exporter class of the list below; a current-cell export with the
// current record at 10 and at 900 000 (the same cost).
//
// The bound: the same walk over the dataset reading each column's display text, with
// nothing written: what an export cannot go below. The peer: Python's csv module writing
// the same rows (the cell texts of the export, read from a file outside its timing),
// started from here and timed inside itself, so both figures come from one run.
//
// The closing table gives MB/s and ns per cell for each exporter at both sizes (the cost
// per cell stays the same), the bound's ns per cell, the peer's MB/s, and the current-cell
// export in microseconds at both places.
//
// A second table holds what a clinic's users export: 70,000 records of hard data (scripts
// from Cyrillic to emoji, quotes, separators, TABs and line breaks inside values, texts a
// spreadsheet would run, a 40,000-character memo, extreme floats and dates, negative and
// tiny amounts, Booleans, Nulls) under a two-level title and footers with sums, through
// every exporter, one export per iteration: its time and its bytes per cell.

#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/grids_bench_main.h"
#include "bench/summary.h"
#include "components/base/memory_stream.h"
#include "grids/addons/dbgrid_imp_exp.h"
#include "grids/addons/dbgrid_rtf_export.h"
#include "grids/addons/dbgrid_text_formats.h"
#include "grids/addons/dbgrid_vcldbif.h"
#include "grids/addons/dbgrid_xml_spreadsheet_exp.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_footer.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/data/selection.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/fields.h"
#include "platform/db/memory_dataset.h"
#include "platform/gfx/text_engine.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/utf.h"
#include "platform/rtl/variant.h"
#include "platform/ui/forms.h"
#include "tests/grids/peers/hard_data.h"

namespace {

// Each cell's text as UTF-8, TAB between cells and CR LF after each row: the rows that
// Python's csv module is given to write, the same texts our CSV exporter writes.
class TPlainCellsExport : public vd::TDBGridVdExport {
  RTL_CLASS(TPlainCellsExport, vd::TDBGridVdExport)
 protected:
  void WriteTitleRow(vd::TColumnsVdList* Columns) override {
    for (rtl::Integer i = 0; i < Columns->Count(); ++i) Cell(i, Columns->Column(i)->Title()->Caption());
    EndRow();
  }
  void WriteDataRow(vd::TColumnsVdList* Columns) override {
    FIndex = 0;
    vd::TDBGridVdExport::WriteDataRow(Columns);
    EndRow();
  }
  void WriteDataCell(vd::TColumnVd*, vd::TColCellParamsVd* Params) override { Cell(FIndex++, Params->Text()); }

 private:
  void Cell(rtl::Integer Index, const rtl::String& Text) {
    if (Index > 0) FLine += '\t';
    FLine += rtl::StringToUtf8(Text);
  }
  void EndRow() {
    FLine += "\r\n";
    Stream()->WriteBuffer(FLine.data(), static_cast<rtl::Integer>(FLine.size()));
    FLine.clear();
  }
  std::string FLine;
  rtl::Integer FIndex = 0;
};

// The exporters measured; the one named "csv" is set beside Python's csv module in the
// closing table.
struct TExporterEntry {
  const char* Name;
  const rtl::TClass* Class;
};
const std::vector<TExporterEntry>& Exporters() {
  static const std::vector<TExporterEntry> list = {
      {"text", vd::TDBGridVdExportAsText::StaticClass()},
      {"unicode", vd::TDBGridVdExportAsUnicodeText::StaticClass()},
      {"csv", vd::TDBGridVdExportAsCSV::StaticClass()},
      {"rtf", vd::TDBGridVdExportAsRTF::StaticClass()},
      {"vcldbif", vd::TDBGridVdExportAsVCLDBIF::StaticClass()},
      {"xml", vd::TDBGridVdExportAsXMLSpreadsheet::StaticClass()},
  };
  return list;
}

constexpr int kSizes[] = {1000, 1000000};
constexpr int kColumns = 8;
constexpr int kDepartments = 16;
constexpr int kCurrentAt[] = {10, 900000};

// --- The table and its grid ---------------------------------------------------------------

// Record r's values; "dept" is the hidden key of the lookup column.
void FillTable(db::TMemoryDataSet* Data, int Rows) {
  db::TFieldDefs* defs = Data->FieldDefs();
  defs->Add(u"n", db::ftInteger);
  defs->Add(u"weight", db::ftFloat);
  defs->Add(u"amount", db::ftCurrency);
  defs->Add(u"name", db::ftString, 32);
  defs->Add(u"visit", db::ftDateTime);
  defs->Add(u"note", db::ftMemo);
  defs->Add(u"paid", db::ftBoolean);
  defs->Add(u"dept", db::ftInteger);
  Data->ReserveRecords(static_cast<std::size_t>(Rows));
  for (int r = 0; r < Rows; ++r) {
    Data->AddRecordData({r, 40.0 + (r % 6000) * 0.0125, static_cast<double>(r % 100000) / 100,
                         rtl::Utf8ToString("Patient " + std::to_string(r)),
                         rtl::Variant::FromDate(45000.0 + (r % 500000) / 1440.0),
                         rtl::Utf8ToString("seen on ward " + std::to_string(r % 97)), r % 3 == 0, r % kDepartments});
  }
}

struct TExportTable {
  rtl::Owned<db::TMemoryDataSet> Departments{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TMemoryDataSet> Data{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  rtl::Owned<ui::TForm> Form{rtl::Create<ui::TForm>(nullptr)};
  vd::TCustomDBGridVd* Grid = nullptr;
  int Rows;

  explicit TExportTable(int ARows) : Rows(ARows) {
    Departments->FieldDefs()->Add(u"id", db::ftInteger);
    Departments->FieldDefs()->Add(u"title", db::ftString, 24);
    for (int d = 0; d < kDepartments; ++d)
      Departments->AddRecordData({d, rtl::Utf8ToString("Ward " + std::to_string(d))});
    Departments->Open();

    FillTable(Data.get(), Rows);
    for (rtl::Integer i = 0; i < Data->FieldDefs()->Count(); ++i) Data->FieldDefs()->Items(i)->CreateField(Data.get());
    db::TField* lookup = rtl::Create<db::TStringField>(Data.get());
    lookup->SetFieldName(u"ward");
    lookup->SetSize(24);
    lookup->SetFieldKind(db::fkLookup);
    lookup->SetKeyFields(u"dept");
    lookup->SetLookupDataSet(Departments.get());
    lookup->SetLookupKeyFields(u"id");
    lookup->SetLookupResultField(u"title");
    lookup->SetDataSet(Data.get());
    Data->Open();
    Source->SetDataSet(Data.get());

    Form->SetBounds(0, 0, 1000, 600);
    Grid = rtl::Create<vd::TCustomDBGridVd>(Form.get());
    Grid->SetParent(Form.get());
    Grid->SetBounds(0, 0, 1000, 600);
    for (const char16_t* name : {u"n", u"weight", u"amount", u"name", u"visit", u"note", u"paid", u"ward"})
      Grid->Columns()->Add()->SetFieldName(name);
    Grid->SetDataSource(Source.get());
    Form->Show();
    gGridBenchHeadless->Pump();
    Data->First();
  }
  ~TExportTable() {
    rtl::Free(Grid);
    Data->Close();
  }
};

// --- The hard data ---------------------------------------------------------------------

constexpr int kHardRows = 70000;
constexpr int kHardColumns = hard_data::kColumns;

// The sums stand under the integers and the amounts: a float total past what an amount
// holds is its own case in the tests, and the same table must export at every revision
// measured.
struct THardTable {
  rtl::Owned<db::TMemoryDataSet> Data{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  rtl::Owned<ui::TForm> Form{rtl::Create<ui::TForm>(nullptr)};
  vd::TCustomDBGridVd* Grid = nullptr;

  THardTable() {
    hard_data::Fill(Data.get(), kHardRows);
    Data->Open();
    static_cast<db::TFloatField*>(Data->FieldByName(u"Money"))->SetCurrency(true);
    Source->SetDataSet(Data.get());

    Form->SetBounds(0, 0, 1000, 600);
    Grid = rtl::Create<vd::TCustomDBGridVd>(Form.get());
    Grid->SetParent(Form.get());
    Grid->SetBounds(0, 0, 1000, 600);
    for (const auto& field : hard_data::kFields) {
      vd::TColumnVd* column = Grid->Columns()->Add();
      column->SetFieldName(field.Name);
      column->Title()->SetCaption(field.Caption);
    }
    Grid->TitleParams()->SetMultiTitle(true);
    Grid->SetDataSource(Source.get());
    Grid->SetFooterRowCount(1);
    for (const int col : {2, 4}) Grid->Columns()->Columns(col)->Footers()->Add()->SetValueType(vd::fvtSum);
    Form->Show();
    gGridBenchHeadless->Pump();
    Data->First();
  }
  ~THardTable() {
    rtl::Free(Grid);
    Data->Close();
  }
};

std::unique_ptr<THardTable> gHardTable;

std::unique_ptr<TExportTable> gTable;

TExportTable& Table(int Rows) {
  if (!gTable || gTable->Rows != Rows) {
    gTable.reset();
    gTable = std::make_unique<TExportTable>(Rows);
  }
  return *gTable;
}

void FreeTables() {
  gTable.reset();
  gHardTable.reset();
}

// --- Ours, the bound, and the current cell -------------------------------------------------

// What each case measured, for the closing table: the summary reporter keeps one rate per
// case, and these cases have two (cells and bytes).
struct TFigure {
  double Seconds = 0;
  double Cells = 0;
  double Bytes = 0;
  [[nodiscard]] double NsPerCell() const { return Cells > 0 ? 1e9 * Seconds / Cells : 0; }
  [[nodiscard]] double MBPerSecond() const { return Seconds > 0 ? Bytes / Seconds / 1e6 : 0; }
};
std::map<std::string, TFigure> gFigures;

std::string CaseName(const std::string& What, int Rows) { return "export/" + What + "/rows" + std::to_string(Rows); }
std::string CurrentName(const std::string& Exporter, int At) {
  return "export/current_cell/" + Exporter + "/at" + std::to_string(At);
}

using TClock = std::chrono::steady_clock;
double Since(TClock::time_point Start) { return std::chrono::duration<double>(TClock::now() - Start).count(); }

void Finish(benchmark::State& state, const std::string& Name, int Rows, double Bytes, double Seconds) {
  const double cells = static_cast<double>(state.iterations()) * Rows * kColumns;
  state.SetItemsProcessed(static_cast<int64_t>(cells));
  if (Bytes > 0) state.SetBytesProcessed(static_cast<int64_t>(Bytes) * state.iterations());
  state.counters["records"] = Rows;
  state.counters["ns_per_cell"] = cells > 0 ? 1e9 * Seconds / cells : 0;
  gFigures[Name] = TFigure{Seconds, cells, Bytes * static_cast<double>(state.iterations())};
}

void OursExport(benchmark::State& state, const std::string& Name, const rtl::TClass* Class, int Rows) {
  TExportTable& table = Table(Rows);
  rtl::Owned<vd::TMemoryStreamVd> stream{rtl::Create<vd::TMemoryStreamVd>()};
  stream->SetHalfMemoryDelta(65536);
  table.Grid->SelectionVd()->Clear();
  double bytes = 0;
  double seconds = 0;
  for (auto _ : state) {
    const TClock::time_point start = TClock::now();
    stream->Clear();
    vd::ExportGridToStream(Class, table.Grid, stream.get(), true);
    seconds += Since(start);
    bytes = static_cast<double>(stream->Size());
  }
  Finish(state, CaseName(Name, Rows), Rows, bytes, seconds);
  if (table.Data->RecNo() != 1) state.SkipWithError("the export did not come back to the first record");
}

std::string HardName(const std::string& Exporter) { return "export/hard/" + Exporter + "/rows70000"; }

// Bytes per cell of the hard table, by exporter, for the closing table.
std::map<std::string, double> gHardBytesPerCell;

void HardExport(benchmark::State& state, const std::string& Name, const rtl::TClass* Class) {
  // The ordinary table is let go first: the two together would measure the memory too.
  gTable.reset();
  if (!gHardTable) gHardTable = std::make_unique<THardTable>();
  THardTable& table = *gHardTable;
  rtl::Owned<vd::TMemoryStreamVd> stream{rtl::Create<vd::TMemoryStreamVd>()};
  stream->SetHalfMemoryDelta(65536);
  table.Grid->SelectionVd()->Clear();
  double bytes = 0;
  for (auto _ : state) {
    stream->Clear();
    vd::ExportGridToStream(Class, table.Grid, stream.get(), true);
    bytes = static_cast<double>(stream->Size());
  }
  const double cells = static_cast<double>(kHardRows) * kHardColumns;
  state.SetItemsProcessed(static_cast<int64_t>(cells) * state.iterations());
  state.SetBytesProcessed(static_cast<int64_t>(bytes) * state.iterations());
  state.counters["bytes_per_cell"] = bytes / cells;
  gHardBytesPerCell[Name] = bytes / cells;
  if (table.Data->RecNo() != 1) state.SkipWithError("the export did not come back to the first record");
}

// What every export does at least: the walk and each column's display text.
void BoundWalk(benchmark::State& state, int Rows) {
  TExportTable& table = Table(Rows);
  db::TDataSet* data = table.Data.get();
  vd::TDBGridColumnsVd* columns = table.Grid->Columns();
  double length = 0;
  double seconds = 0;
  for (auto _ : state) {
    const TClock::time_point start = TClock::now();
    data->DisableControls();
    length = 0;
    for (data->First(); !data->Eof(); data->Next()) {
      for (rtl::Integer c = 0; c < columns->Count(); ++c)
        length += static_cast<double>(columns->Columns(c)->DisplayText().size());
    }
    data->First();
    data->EnableControls();
    seconds += Since(start);
    benchmark::DoNotOptimize(length);
  }
  Finish(state, CaseName("bound", Rows), Rows, 0, seconds);
}

void CurrentCell(benchmark::State& state, const rtl::TClass* Class, int At) {
  TExportTable& table = Table(kSizes[1]);
  table.Data->SetRecNo(At + 1);
  table.Grid->SetSelectedIndex(3);
  table.Grid->SelectionVd()->Clear();
  rtl::Owned<vd::TMemoryStreamVd> stream{rtl::Create<vd::TMemoryStreamVd>()};
  for (auto _ : state) {
    stream->Clear();
    vd::ExportGridToStream(Class, table.Grid, stream.get(), false);
  }
  state.SetItemsProcessed(state.iterations());
  if (stream->Size() == 0) state.SkipWithError("the current cell wrote nothing");
  if (table.Data->RecNo() != At + 1) state.SkipWithError("the current-cell export moved");
}

// --- The peer: Python's csv module ----------------------------------------------------------

// Runs the peer's script once per iteration; it prints the seconds it timed itself and the
// bytes it wrote. Bytes is the last run's, Total the sum of the times.
void RunPythonPeer(benchmark::State& state, const std::string& Command, double& Bytes, double& Total) {
  for (auto _ : state) {
    std::FILE* pipe = popen(Command.c_str(), "r");
    double seconds = 0;
    double written = 0;
    const bool read = pipe != nullptr && std::fscanf(pipe, "%lf %lf", &seconds, &written) == 2;
    if (pipe != nullptr) pclose(pipe);
    if (!read || seconds <= 0) {
      state.SkipWithError("python3 and its csv module did not run (apt-get install python3)");
      break;
    }
    state.SetIterationTime(seconds);
    Total += seconds;
    Bytes = written;
  }
}

// Reads TAB-separated rows outside its timing, then times csv.writer (";" as the grid's
// CSV) writing them into UTF-8 bytes, in chunks so the rows read never fill the memory.
constexpr const char* kPythonCsv = R"PY(
import csv, io, sys, time
spent = 0.0
written = 0
def flush(rows):
    global spent, written
    out = io.TextIOWrapper(io.BytesIO(), encoding="utf-8", newline="")
    writer = csv.writer(out, delimiter=";", quotechar='"', lineterminator="\r\n")
    start = time.perf_counter()
    writer.writerows(rows)
    out.flush()
    spent += time.perf_counter() - start
    written += out.buffer.getbuffer().nbytes
rows = []
with open(sys.argv[1], encoding="utf-8", newline="") as f:
    for line in f:
        rows.append(line.rstrip("\r\n").split("\t"))
        if len(rows) == 20000:
            flush(rows)
            rows = []
if rows:
    flush(rows)
print(spent, written)
)PY";

void PythonCsv(benchmark::State& state, int Rows) {
  TExportTable& table = Table(Rows);
  rtl::Owned<vd::TMemoryStreamVd> cells{rtl::Create<vd::TMemoryStreamVd>()};
  cells->SetHalfMemoryDelta(65536);
  vd::ExportGridToStream(TPlainCellsExport::StaticClass(), table.Grid, cells.get(), true);
  char dir[] = "/tmp/export_bench_XXXXXX";
  if (mkdtemp(dir) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string rowsFile = std::string(dir) + "/rows.txt";
  const std::string script = std::string(dir) + "/csv_peer.py";
  std::ofstream(rowsFile, std::ios::binary).write(static_cast<const char*>(cells->Memory()), cells->Size());
  std::ofstream(script) << kPythonCsv;
  cells->Clear();
  double bytes = 0;
  double total = 0;
  RunPythonPeer(state, "python3 '" + script + "' '" + rowsFile + "'", bytes, total);
  std::remove(rowsFile.c_str());
  std::remove(script.c_str());
  rmdir(dir);
  Finish(state, CaseName("python_csv", Rows), Rows, bytes, total);
}

// The second peer case, beside the first: Python's csv writer given the table's typed values
// (int, float, Decimal for the amount, datetime, str, bool) and formatting them itself, as
// ours reads typed values and formats them. The rows are built outside its timing, from the
// same formulas as FillTable, the lookup's title already found; the memo column is its
// text. Of the two peer cases this is the like-with-like one for formatting; the first
// measures quoting and joining alone.
constexpr const char* kPythonCsvTyped = R"PY(
import csv, io, sys, time
from datetime import datetime, timedelta
from decimal import Decimal
rows_total = int(sys.argv[1])
epoch = datetime(1899, 12, 30)
wards = ["Ward %d" % d for d in range(16)]
spent = 0.0
written = 0
for first in range(0, rows_total, 20000):
    rows = [(r, 40.0 + (r % 6000) * 0.0125, Decimal(r % 100000).scaleb(-2), "Patient %d" % r,
             epoch + timedelta(days=45000.0 + (r % 500000) / 1440.0), "seen on ward %d" % (r % 97),
             r % 3 == 0, wards[r % 16]) for r in range(first, min(first + 20000, rows_total))]
    out = io.TextIOWrapper(io.BytesIO(), encoding="utf-8", newline="")
    writer = csv.writer(out, delimiter=";", quotechar='"', lineterminator="\r\n", quoting=csv.QUOTE_ALL)
    start = time.perf_counter()
    writer.writerows(rows)
    out.flush()
    spent += time.perf_counter() - start
    written += out.buffer.getbuffer().nbytes
print(spent, written)
)PY";

void PythonCsvTyped(benchmark::State& state, int Rows) {
  char dir[] = "/tmp/export_bench_XXXXXX";
  if (mkdtemp(dir) == nullptr) {
    state.SkipWithError("no temporary folder");
    return;
  }
  const std::string script = std::string(dir) + "/csv_typed_peer.py";
  std::ofstream(script) << kPythonCsvTyped;
  double bytes = 0;
  double total = 0;
  RunPythonPeer(state, "python3 '" + script + "' " + std::to_string(Rows), bytes, total);
  std::remove(script.c_str());
  rmdir(dir);
  Finish(state, CaseName("python_csv_typed", Rows), Rows, bytes, total);
}

// --- Registration and the closing table -------------------------------------------------

void Timing(benchmark::internal::Benchmark* B, int Rows) {
  B->Unit(benchmark::kMillisecond)->UseRealTime();
  if (Rows >= 1000000)
    B->Iterations(2);
  else
    B->MinTime(0.3);
}

void RegisterAll() {
  for (int rows : kSizes) {
    Timing(benchmark::RegisterBenchmark(CaseName("bound", rows).c_str(), BoundWalk, rows), rows);
    for (const TExporterEntry& entry : Exporters())
      Timing(benchmark::RegisterBenchmark(CaseName(entry.Name, rows).c_str(), OursExport, std::string(entry.Name),
                                          entry.Class, rows),
             rows);
    benchmark::RegisterBenchmark(CaseName("python_csv", rows).c_str(), PythonCsv, rows)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(rows >= 1000000 ? 1 : 5);
    benchmark::RegisterBenchmark(CaseName("python_csv_typed", rows).c_str(), PythonCsvTyped, rows)
        ->Unit(benchmark::kMillisecond)
        ->UseManualTime()
        ->Iterations(rows >= 1000000 ? 1 : 5);
  }
  // One export per iteration: a repetition is a whole export of the table.
  for (const TExporterEntry& entry : Exporters())
    benchmark::RegisterBenchmark(HardName(entry.Name).c_str(), HardExport, std::string(entry.Name), entry.Class)
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
  for (const TExporterEntry& entry : Exporters())
    for (int at : kCurrentAt)
      benchmark::RegisterBenchmark(CurrentName(entry.Name, at).c_str(), CurrentCell, entry.Class, at)
          ->Unit(benchmark::kMicrosecond)
          ->MinTime(0.3);
}

void Summary(const bench::TSummaryReporter& Reporter) {
  auto figure = [](const std::string& Name) {
    auto it = gFigures.find(Name);
    return it == gFigures.end() ? TFigure{} : it->second;
  };
  std::printf("\n%-26s %12s %12s %12s %12s\n", "export of 8 columns", "ns/cell 1k", "ns/cell 1M", "MB/s 1k", "MB/s 1M");
  std::vector<std::string> rows;
  for (const TExporterEntry& entry : Exporters()) rows.push_back(entry.Name);
  rows.push_back("bound");
  rows.push_back("python_csv");
  rows.push_back("python_csv_typed");
  for (const std::string& name : rows) {
    const TFigure small = figure(CaseName(name, kSizes[0]));
    const TFigure large = figure(CaseName(name, kSizes[1]));
    std::printf("%-26s %12.1f %12.1f %12.1f %12.1f\n", name.c_str(), small.NsPerCell(), large.NsPerCell(),
                small.MBPerSecond(), large.MBPerSecond());
  }
  std::printf("\n%-26s %12s %12s   (us per current-cell export of 1 000 000 records)\n", "current cell", "at 10",
              "at 900 000");
  for (const TExporterEntry& entry : Exporters()) {
    auto us = [&](int At) {
      const double rate = Reporter.Rate(CurrentName(entry.Name, At));
      return rate > 0 ? 1e6 / rate : 0.0;
    };
    std::printf("%-26s %12.2f %12.2f\n", entry.Name, us(kCurrentAt[0]), us(kCurrentAt[1]));
  }

  // The times are the cases' own lines above.
  std::printf("\n%-26s %12s   (70 000 records of hard data, 9 columns)\n", "hard data", "bytes/cell");
  for (const TExporterEntry& entry : Exporters())
    std::printf("%-26s %12.1f\n", entry.Name, gHardBytesPerCell[entry.Name]);

  bench::TSummaryReporter::Heading("ns per cell, or MB/s where named; lower ns is better");
  for (const TExporterEntry& entry : Exporters()) {
    const std::string name = entry.Name;
    bench::TSummaryReporter::PrintRow("export " + name + " 1M records, ns/cell vs walk bound",
                                      figure(CaseName(name, kSizes[1])).NsPerCell(),
                                      figure(CaseName("bound", kSizes[1])).NsPerCell(), true);
    bench::TSummaryReporter::PrintRow("export " + name + " ns/cell, 1M vs 1k records",
                                      figure(CaseName(name, kSizes[1])).NsPerCell(),
                                      figure(CaseName(name, kSizes[0])).NsPerCell(), true);
  }
  // The CSV exporter beside Python's csv writing the same rows.
  bench::TSummaryReporter::PrintRow("export csv 1M records, MB/s vs Python csv",
                                    figure(CaseName("csv", kSizes[1])).MBPerSecond(),
                                    figure(CaseName("python_csv", kSizes[1])).MBPerSecond());
  // And beside Python's csv formatting the same typed values itself.
  bench::TSummaryReporter::PrintRow("export csv 1M records, ns/cell vs Python csv of typed values",
                                    figure(CaseName("csv", kSizes[1])).NsPerCell(),
                                    figure(CaseName("python_csv_typed", kSizes[1])).NsPerCell(), true);
  for (const TExporterEntry& entry : Exporters()) {
    const std::string name = entry.Name;
    bench::TSummaryReporter::PrintRow("current cell " + name + ", at 900 000 vs at 10 (rate)",
                                      Reporter.Rate(CurrentName(name, kCurrentAt[1])),
                                      Reporter.Rate(CurrentName(name, kCurrentAt[0])));
  }
}

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  return RunGridBenchmarks(argc, argv, Summary, FreeTables);
}
