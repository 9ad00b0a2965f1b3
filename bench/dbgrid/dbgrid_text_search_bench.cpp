// The data grid's text search without a hit, beside what it cannot go below and beside
// SQLite: a grid of 40 data rows and 10 columns (bench/dbgrid/dbgrid_bench_grid.h) over an
// in-memory dataset of 10 000, 100 000 and 1 000 000 records, searching the patient column
// for a text no record holds, case-insensitively in the display text, any part matching.
//
// A search without a hit walks every record of its range by design, so its cost grows with
// the records and nothing else: the figures are given per search and per record, and the
// time per record stays flat from the smallest set to the largest. The search starts on the
// last record going down, so it wraps at once and walks the whole range exactly once (from
// elsewhere it would first walk the rest of the range below the start), and it ends back on
// the last record, as it does for a user.
//
// The bound: a plain loop over the same dataset from the first record to the end, reading
// the same field's display text and comparing it the same way (both texts upper-cased with
// rtl::AnsiUpperCase, the text anywhere in the cell). The peer: SQLite's in-memory database
// holding the same texts, running the same search as a full scan with instr on the
// upper-cased column; its database is opened and filled once for the run.
//
// The closing table gives milliseconds per search and nanoseconds per record, and the ratios
// bound / ours (what the grid costs over the data it reads) and SQLite / ours (above 1 ours is
// faster). One size's dataset is filled once and freed before the next.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <string>

#include "bench/dbgrid/dbgrid_bench_grid.h"
#include "bench/grids_bench_main.h"
#include "bench/summary.h"
#include "grids/axis/locate_text.h"
#include "grids/dbgrid/db_utils.h"
#include "platform/db/fields.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/utf.h"

namespace {

namespace bd = bench::dbgrid;
namespace fr = bench::frame;

constexpr int kSizes[] = {10000, 100000, 1000000};
constexpr int kVisibleRows = 40;
// No patient's name holds it, in any letter case.
const char16_t* const kText = u"zqx";
const char16_t* const kFieldName = u"Patient";

// --- The bound: the dataset alone ------------------------------------------------------

struct TPlainReader {
  bd::TBenchTable* Table;
  explicit TPlainReader(bd::TBenchTable* ATable) : Table(ATable) {}
};

bd::TBenchSides<TPlainReader> gSides(kVisibleRows);

// --- The peer: SQLite in memory, every size's texts in a table of its own ----------------

void SqliteCheck(int Result, sqlite3* Db) {
  if (Result != SQLITE_OK && Result != SQLITE_DONE && Result != SQLITE_ROW)
    bd::Abort(std::string("SQLite: ") + sqlite3_errmsg(Db));
}

class TSqlitePatients {
 public:
  TSqlitePatients() { SqliteCheck(sqlite3_open(":memory:", &FDb), FDb); }
  ~TSqlitePatients() {
    for (auto& [rows, statement] : FSearch) sqlite3_finalize(statement);
    sqlite3_close(FDb);
  }
  TSqlitePatients(const TSqlitePatients&) = delete;
  TSqlitePatients& operator=(const TSqlitePatients&) = delete;

  // The search over Rows patients, the table filled on first use.
  sqlite3_stmt* Search(int Rows) {
    auto it = FSearch.find(Rows);
    if (it != FSearch.end()) return it->second;
    const std::string table = "patients" + std::to_string(Rows);
    Exec("CREATE TABLE " + table + " (name TEXT)");
    Exec("BEGIN");
    sqlite3_stmt* insert = nullptr;
    SqliteCheck(sqlite3_prepare_v2(FDb, ("INSERT INTO " + table + " VALUES (?1)").c_str(), -1, &insert, nullptr), FDb);
    for (int r = 0; r < Rows; ++r) {
      const std::string name = fr::Patient(r);
      sqlite3_bind_text(insert, 1, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
      SqliteCheck(sqlite3_step(insert), FDb);
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    Exec("COMMIT");
    sqlite3_stmt* search = nullptr;
    SqliteCheck(
        sqlite3_prepare_v2(FDb, ("SELECT rowid FROM " + table + " WHERE instr(upper(name), ?1) > 0 LIMIT 1").c_str(),
                           -1, &search, nullptr),
        FDb);
    FSearch[Rows] = search;
    return search;
  }

 private:
  void Exec(const std::string& Sql) { SqliteCheck(sqlite3_exec(FDb, Sql.c_str(), nullptr, nullptr, nullptr), FDb); }

  sqlite3* FDb = nullptr;
  std::map<int, sqlite3_stmt*> FSearch;
};

std::unique_ptr<TSqlitePatients> gSqlite;

void FreeTables() {
  gSides.Free();
  gSqlite.reset();
}

// --- The searches ----------------------------------------------------------------------

void Finish(benchmark::State& state, int Rows) {
  state.SetItemsProcessed(state.iterations() * Rows);
  state.counters["records"] = Rows;
}

void OursSearch(benchmark::State& state, int Rows) {
  bd::TBenchGridForm& form = gSides.Ours(Rows);
  db::TMemoryDataSet* data = form.Table->Data.get();
  data->Last();
  form.FullPaint();
  win::headless::THeadless& headless = *gGridBenchHeadless;
  const vd::TLocateTextOptionsVd options{vd::ltoCaseInsensitiveVd, vd::ltoMatchFormatVd};
  bool found = false;
  double scrolls = 0;
  const long cellsBefore = form.Grid->CellsDrawn;
  for (auto _ : state) {
    found =
        vd::LocateTextInGrid(form.Grid, kFieldName, kText, options, vd::ltdDownVd, vd::ltmAnyPartVd, 0, {}) || found;
    form.Grid->Update();
    headless.Pump();
    state.PauseTiming();
    scrolls += static_cast<double>(headless.Scrolls().size());
    headless.ClearInvalidations();
    state.ResumeTiming();
  }
  Finish(state, Rows);
  // What the grid showed of the walk: it repaints once when the search gives the record
  // back, and scrolls nothing.
  state.counters["cells"] =
      static_cast<double>(form.Grid->CellsDrawn - cellsBefore) / static_cast<double>(state.iterations());
  state.counters["scrolls"] = scrolls / static_cast<double>(state.iterations());
  if (found) state.SkipWithError("the search found the text it should not");
  if (data->RecNo() != Rows) state.SkipWithError("the search did not go back to the last record");
}

void BoundSearch(benchmark::State& state, int Rows) {
  db::TMemoryDataSet* data = gSides.Reader(Rows).Table->Data.get();
  db::TField* field = data->FieldByName(kFieldName);
  const rtl::String text = rtl::AnsiUpperCase(kText);
  bool found = false;
  for (auto _ : state) {
    for (data->First(); !data->Eof(); data->Next()) {
      if (rtl::AnsiPos(text, rtl::AnsiUpperCase(field->DisplayText())) > 0) {
        found = true;
        break;
      }
    }
  }
  Finish(state, Rows);
  if (found) state.SkipWithError("the loop found the text it should not");
}

void SqliteSearch(benchmark::State& state, int Rows) {
  if (!gSqlite) gSqlite = std::make_unique<TSqlitePatients>();
  sqlite3_stmt* search = gSqlite->Search(Rows);
  const std::string text = rtl::StringToUtf8(rtl::AnsiUpperCase(kText));
  bool found = false;
  for (auto _ : state) {
    sqlite3_bind_text(search, 1, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
    found = sqlite3_step(search) == SQLITE_ROW || found;
    sqlite3_reset(search);
  }
  Finish(state, Rows);
  if (found) state.SkipWithError("SQLite found the text it should not");
}

// --- Registration and the closing table -----------------------------------------------

const char* const kSides[] = {"ours", "bound", "sqlite"};

std::string CaseName(int Rows, const char* Side) {
  return std::string("dbgrid_text_search/no_hit/rows") + std::to_string(Rows) + "/" + Side;
}

void RegisterAll() {
  using TCase = void (*)(benchmark::State&, int);
  const TCase cases[] = {OursSearch, BoundSearch, SqliteSearch};
  for (int rows : kSizes) {
    for (int side = 0; side < 3; ++side) {
      benchmark::RegisterBenchmark(CaseName(rows, kSides[side]).c_str(), cases[side], rows)
          ->Unit(benchmark::kMillisecond)
          ->UseRealTime()
          ->MinTime(0.5);
    }
  }
}

void Summary(const bench::TSummaryReporter& Reporter) {
  std::printf("\n%-34s %9s %9s %9s %8s %8s %8s %10s %10s   (ms per search; ns per record)\n", "no-hit text search",
              "ours", "bound", "SQLite", "ns ours", "ns bound", "ns SQL", "bound/ours", "SQLite/ours");
  for (int rows : kSizes) {
    const double ours = Reporter.Rate(CaseName(rows, "ours"));
    const double bound = Reporter.Rate(CaseName(rows, "bound"));
    const double sqlite = Reporter.Rate(CaseName(rows, "sqlite"));
    if (ours <= 0 && bound <= 0 && sqlite <= 0) continue;
    // Rates are records per second.
    auto ms = [rows](double Rate) { return Rate > 0 ? 1e3 * rows / Rate : 0.0; };
    auto ns = [](double Rate) { return Rate > 0 ? 1e9 / Rate : 0.0; };
    char boundOverOurs[16] = "-";
    char sqliteOverOurs[16] = "-";
    if (ours > 0 && bound > 0) std::snprintf(boundOverOurs, sizeof boundOverOurs, "%.3f", ours / bound);
    if (ours > 0 && sqlite > 0) std::snprintf(sqliteOverOurs, sizeof sqliteOverOurs, "%.3f", ours / sqlite);
    std::printf("%-34s %9.2f %9.2f %9.2f %8.1f %8.1f %8.1f %10s %10s\n", (std::to_string(rows) + " records").c_str(),
                ms(ours), ms(bound), ms(sqlite), ns(ours), ns(bound), ns(sqlite), boundOverOurs, sqliteOverOurs);
  }
  bench::TSummaryReporter::Heading("records searched per second");
  for (int rows : kSizes) {
    const std::string size = std::to_string(rows);
    Reporter.Row("no-hit text search, " + size + " records, vs plain loop", CaseName(rows, "ours"),
                 CaseName(rows, "bound"));
    Reporter.Row("no-hit text search, " + size + " records, vs SQLite", CaseName(rows, "ours"),
                 CaseName(rows, "sqlite"));
  }
}

}  // namespace

int main(int argc, char** argv) {
  RegisterAll();
  return RunGridBenchmarks(argc, argv, Summary, FreeTables);
}
