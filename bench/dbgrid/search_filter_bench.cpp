// The search panel over a million records: its filter, and its find-next step.
//
// The table is the frame benchmark's (bench/axis/frame_rows.h) in an in-memory dataset of
// 1 000 000 records, under a data grid of 40 data rows (bench/dbgrid/dbgrid_bench_grid.h)
// that shows four of its columns: Code, City, Patient and Doctor.
//
// The filter. One run applies the panel's text "kazan" as the search filter (any part, any
// letter case, in any of the four columns: a tenth of the records) and counts the records it
// lets through, which walks every record through the filter; the dataset filters lazily,
// so without the count only a page would be read. Beside it:
// - the dataset's own cost: the same dataset, filtered the same way (switched off and on
//   with the controls disabled, then counted) by a handler that accepts every record;
// - SQLite's in-memory database holding the same four texts, selecting the same rows as a
//   full scan with instr on the four upper-cased columns, stepping through every row found;
//   its database is opened and filled once for the run.
// The three sides must count the same records (the handler every one), or the run stops.
//
// Find next. The panel's FindNext whose hit lies 5 records ahead (the Code of that record,
// which the 9 000 records around it do not repeat), at record 10 and at record 900 000: the
// same cost, as the walk starts where the cursor is. The cursor is put back outside the
// timing; the figure includes the grid's repaint after the move.
//
// The closing table: records filtered per second of each side with the ratios, and the
// find-next steps per second at both places with their ratio.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cctype>
#include <cstdio>
#include <memory>
#include <string>

#include "bench/dbgrid/dbgrid_bench_grid.h"
#include "bench/grids_bench_main.h"
#include "bench/summary.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/db/dataset.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/utf.h"

namespace {

namespace bd = bench::dbgrid;
namespace fr = bench::frame;

constexpr int kRows = 1000000;
constexpr int kVisibleRows = 40;
const char16_t* const kFilterText = u"kazan";
// The columns the grid shows.
constexpr fr::TColumn kShown[] = {fr::colCode, fr::colCity, fr::colPatient, fr::colDoctor};
constexpr int kFindAt[] = {10, 900000};
constexpr int kFindAhead = 5;

// --- The table, the grid and SQLite, made once for the run ------------------------------

std::unique_ptr<bd::TBenchTable> gTable;
std::unique_ptr<bd::TBenchGridForm> gForm;

bd::TBenchGridForm& Form() {
  if (!gTable) gTable = std::make_unique<bd::TBenchTable>(kRows);
  if (!gForm) {
    gForm = std::make_unique<bd::TBenchGridForm>(gTable.get(), kVisibleRows);
    vd::TDBGridColumnsVd* columns = gForm->Grid->Columns();
    for (int c = 0; c < fr::kColumns; ++c) {
      bool shown = false;
      for (fr::TColumn s : kShown) shown = shown || s == c;
      columns->Columns(c)->SetVisible(shown);
    }
    gForm->FullPaint();
  }
  return *gForm;
}

void SqliteCheck(int Result, sqlite3* Db) {
  if (Result != SQLITE_OK && Result != SQLITE_DONE && Result != SQLITE_ROW)
    bd::Abort(std::string("SQLite: ") + sqlite3_errmsg(Db));
}

class TSqliteTable {
 public:
  TSqliteTable() {
    SqliteCheck(sqlite3_open(":memory:", &FDb), FDb);
    Exec("CREATE TABLE visits (code TEXT, city TEXT, patient TEXT, doctor TEXT)");
    Exec("BEGIN");
    sqlite3_stmt* insert = nullptr;
    SqliteCheck(sqlite3_prepare_v2(FDb, "INSERT INTO visits VALUES (?1, ?2, ?3, ?4)", -1, &insert, nullptr), FDb);
    for (int r = 0; r < kRows; ++r) {
      const std::string texts[] = {fr::Code(r), fr::City(r), fr::Patient(r), fr::Doctor(r)};
      for (int i = 0; i < 4; ++i)
        sqlite3_bind_text(insert, i + 1, texts[i].data(), static_cast<int>(texts[i].size()), SQLITE_TRANSIENT);
      SqliteCheck(sqlite3_step(insert), FDb);
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    Exec("COMMIT");
    SqliteCheck(sqlite3_prepare_v2(FDb,
                                   "SELECT rowid FROM visits WHERE instr(upper(code), ?1) > 0 OR "
                                   "instr(upper(city), ?1) > 0 OR instr(upper(patient), ?1) > 0 OR "
                                   "instr(upper(doctor), ?1) > 0",
                                   -1, &FSelect, nullptr),
                FDb);
  }
  ~TSqliteTable() {
    sqlite3_finalize(FSelect);
    sqlite3_close(FDb);
  }
  TSqliteTable(const TSqliteTable&) = delete;
  TSqliteTable& operator=(const TSqliteTable&) = delete;

  // The rows whose texts hold Text (upper-cased already).
  int Select(const std::string& Text) {
    sqlite3_bind_text(FSelect, 1, Text.data(), static_cast<int>(Text.size()), SQLITE_STATIC);
    int rows = 0;
    while (sqlite3_step(FSelect) == SQLITE_ROW) ++rows;
    sqlite3_reset(FSelect);
    return rows;
  }

 private:
  void Exec(const std::string& Sql) { SqliteCheck(sqlite3_exec(FDb, Sql.c_str(), nullptr, nullptr, nullptr), FDb); }

  sqlite3* FDb = nullptr;
  sqlite3_stmt* FSelect = nullptr;
};

std::unique_ptr<TSqliteTable> gSqlite;

// The records the filter text lets through, counted from the computed values.
int ExpectedFilterCount() {
  const std::string text = rtl::StringToUtf8(rtl::AnsiUpperCase(kFilterText));
  int count = 0;
  for (int r = 0; r < kRows; ++r) {
    bool hit = false;
    for (const std::string& cell : {fr::Code(r), fr::City(r), fr::Patient(r), fr::Doctor(r)}) {
      std::string upper = cell;
      for (char& ch : upper) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
      hit = hit || upper.find(text) != std::string::npos;
    }
    count += hit ? 1 : 0;
  }
  return count;
}

void FreeTables() {
  gForm.reset();
  gTable.reset();
  gSqlite.reset();
}

// --- The filter ------------------------------------------------------------------------

void FilterFinish(benchmark::State& state, int Counted, int Expected) {
  state.SetItemsProcessed(state.iterations() * kRows);
  state.counters["shown"] = Counted;
  if (Counted != Expected)
    state.SkipWithError(("counted " + std::to_string(Counted) + ", not " + std::to_string(Expected)).c_str());
}

void OursFilter(benchmark::State& state) {
  bd::TBenchGridForm& form = Form();
  db::TMemoryDataSet* data = gTable->Data.get();
  vd::TDBGridSearchPanelVd* panel = form.Grid->SearchPanel();
  panel->SetSearchingText(kFilterText);
  static const int expected = ExpectedFilterCount();
  int counted = 0;
  for (auto _ : state) {
    panel->ApplySearchFilter();
    counted = data->RecordCount();
  }
  panel->CancelSearchFilter();
  form.FullPaint();
  FilterFinish(state, counted, expected);
}

void AcceptAllFilter(benchmark::State& state) {
  bd::TBenchGridForm& form = Form();
  db::TMemoryDataSet* data = gTable->Data.get();
  data->SetOnFilterRecord([](db::TDataSet*, bool& Accept) { Accept = true; });
  data->SetFiltered(true);
  int counted = 0;
  for (auto _ : state) {
    data->DisableControls();
    data->SetFiltered(false);
    data->SetFiltered(true);
    data->EnableControls();
    counted = data->RecordCount();
  }
  data->SetFiltered(false);
  data->SetOnFilterRecord(nullptr);
  form.FullPaint();
  FilterFinish(state, counted, kRows);
}

void SqliteFilter(benchmark::State& state) {
  if (!gSqlite) gSqlite = std::make_unique<TSqliteTable>();
  const std::string text = rtl::StringToUtf8(rtl::AnsiUpperCase(kFilterText));
  static const int expected = ExpectedFilterCount();
  int counted = 0;
  for (auto _ : state) counted = gSqlite->Select(text);
  FilterFinish(state, counted, expected);
}

// --- Find next -------------------------------------------------------------------------

void FindNext(benchmark::State& state, int Record) {
  bd::TBenchGridForm& form = Form();
  db::TMemoryDataSet* data = gTable->Data.get();
  vd::TDBGridSearchPanelVd* panel = form.Grid->SearchPanel();
  panel->SetSearchingText(rtl::Utf8ToString(fr::Code(Record + kFindAhead)));
  form.Grid->SetSelectedIndex(fr::colCode);
  bool wrong = false;
  for (auto _ : state) {
    state.PauseTiming();
    data->SetRecNo(Record + 1);
    form.Grid->Update();
    bd::TBenchGridForm::Pump();
    state.ResumeTiming();
    const bool found = panel->FindNext();
    form.Grid->Update();
    bd::TBenchGridForm::Pump();
    wrong = wrong || !found || data->RecNo() != Record + kFindAhead + 1;
  }
  state.SetItemsProcessed(state.iterations());
  state.counters["record"] = Record;
  panel->SetSearchingText(u"");
  if (wrong) state.SkipWithError("the step did not find the record 5 ahead");
}

// --- Registration and the closing table -----------------------------------------------

const char* const kFilterSides[] = {"ours", "accept_all", "sqlite"};

std::string FilterName(const char* Side) { return std::string("search_filter/rows1000000/") + Side; }
std::string FindName(int Record) { return "search_find_next/ahead5/at" + std::to_string(Record); }

void RegisterAll() {
  using TCase = void (*)(benchmark::State&);
  const TCase filters[] = {OursFilter, AcceptAllFilter, SqliteFilter};
  for (int side = 0; side < 3; ++side)
    benchmark::RegisterBenchmark(FilterName(kFilterSides[side]).c_str(), filters[side])
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime()
        ->MinTime(0.5);
  for (int record : kFindAt)
    benchmark::RegisterBenchmark(FindName(record).c_str(), FindNext, record)
        ->Unit(benchmark::kMicrosecond)
        ->UseRealTime()
        ->MinTime(0.3);
}

void Summary(const bench::TSummaryReporter& Reporter) {
  const double ours = Reporter.Rate(FilterName("ours"));
  const double acceptAll = Reporter.Rate(FilterName("accept_all"));
  const double sqlite = Reporter.Rate(FilterName("sqlite"));
  auto ms = [](double Rate) { return Rate > 0 ? 1e3 * kRows / Rate : 0.0; };
  std::printf("\n%-34s %9s %11s %9s %16s %12s   (ms per filter run)\n", "search filter, 1 000 000 records", "ours",
              "accept-all", "SQLite", "accept-all/ours", "SQLite/ours");
  if (ours > 0)
    std::printf("%-34s %9.1f %11.1f %9.1f %16.3f %12.3f\n", "", ms(ours), ms(acceptAll), ms(sqlite),
                acceptAll > 0 ? ours / acceptAll : 0.0, sqlite > 0 ? ours / sqlite : 0.0);
  const double at10 = Reporter.Rate(FindName(kFindAt[0]));
  const double far = Reporter.Rate(FindName(kFindAt[1]));
  if (at10 > 0 && far > 0)
    std::printf("%-34s %9.1f %11.1f %9s %16.3f   (us per step at 10, at 900 000; 900 000/10)\n",
                "find next, hit 5 records ahead", 1e6 / at10, 1e6 / far, "", far / at10);
  bench::TSummaryReporter::Heading("records filtered or steps per second");
  Reporter.Row("search filter vs accept-all handler", FilterName("ours"), FilterName("accept_all"));
  Reporter.Row("search filter vs SQLite instr scan", FilterName("ours"), FilterName("sqlite"));
  Reporter.Row("find next 5 ahead: record 900 000 vs record 10", FindName(kFindAt[1]), FindName(kFindAt[0]));
}

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  return RunGridBenchmarks(argc, argv, Summary, FreeTables);
}
