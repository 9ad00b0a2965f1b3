// The data values of a column's title-filter list over an in-memory dataset of 1 000 000
// records holding 1 000 distinct names, beside SQLite's in-memory database answering
// SELECT DISTINCT name FROM t ORDER BY name over the same records in the same run.
//
// The column's filter lists the values of the grid's own data source, so the list reads
// the dataset the grid shows. The first opening builds the column's value list: one scan
// of the million records into a sorted list without duplicates. Opening the list again
// with the data unchanged takes the values the column holds, without a scan. The "scans"
// counter gives the scans of the dataset per opening, counted from the records the opening
// moved through: 1 on the first opening, 0 when opened again.
//
// A jump of the cursor between the openings (Ctrl+Home, a search, a bookmark) changes no
// data, but the dataset reports a jump as deDataSetChange (TDataSet::Resync, First, Last)
// and the value list takes that event for a change of its data, so the next opening scans
// again: the "cursor_moved" case shows what that costs.
//
// Measured pinned to one core (taskset -c 7), Release build, six rounds of three
// repetitions, each round running the four cases in turn; best and median of the 18
// runs. The core was shared with other work now and then, which the medians show; the
// ratio holds at best and at median alike. Ratio = SQLite's time / ours, above 1 ours is
// faster.
//
//   case                                   best        median     scans   ratio best / median
//   first opening                        536 ms       818 ms        1       0.46 / 0.46
//   again, data unchanged              0.088 ms     0.153 ms        0       2 778 / 2 471
//   again after a cursor jump            518 ms       766 ms        1       0.47 / 0.49
//   SQLite SELECT DISTINCT ORDER BY      244 ms       378 ms        -
//
// Where a scan's time goes (perf): seven tenths in the sorted list's insert, where each
// record's name is compared about ten times through the locale's collation; a fifth in
// moving through the records. Each comparison also took the collators' lock and a counted
// reference to them, a quarter of the scan; since each thread keeps its own reference, the
// first opening is about a fifth quicker. Three alternating rounds on one core, before and
// after (first opening beside SQLite in the same run):
//
//   before   813 / 789 / 795 ms   SQLite 371 / 382 / 391 ms   SQLite/ours 0.46 / 0.48 / 0.49
//   after    643 / 622 / 631 ms   SQLite 383 / 389 / 369 ms   SQLite/ours 0.60 / 0.63 / 0.58

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "bench/grids_bench_main.h"
#include "bench/summary.h"
#include "components/tools/data/field_value_list.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_filter.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/memory_dataset.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf.h"
#include "platform/ui/forms.h"

namespace {

constexpr int kRows = 1000000;
constexpr int kDistinct = 1000;

// The name of record I: the thousand names spread over the records out of their sorted
// order, so neither side is handed the values sorted.
std::string NameOf(int I) { return "patient " + std::to_string((I * 617) % kDistinct); }

[[noreturn]] void Abort(const std::string& Why) {
  std::fprintf(stderr, "%s\n", Why.c_str());
  std::abort();
}

// Counts the dataset's moves it hears; not a visual control, so it hears them also while
// the controls are disabled, as a scan of the value list runs.
class TMoveCounter : public db::TDataLink {
 public:
  void DataEvent(db::TDataEvent Event, std::intptr_t Info) override {
    if (Event == db::deDataSetScroll || Event == db::deDataSetChange) ++Moves;
    db::TDataLink::DataEvent(Event, Info);
  }
  long Moves = 0;
};

class TBenchGridVd : public vd::TCustomDBGridVd {
 public:
  explicit TBenchGridVd(rtl::TComponent* AOwner) : vd::TCustomDBGridVd(AOwner) {}
};

// The records in the dataset, open, and a grid on a form over it with one column for the
// name, whose title filter lists the values of the grid's own data source.
struct TFilterListWorld {
  rtl::Owned<db::TMemoryDataSet> Data{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  rtl::Owned<ui::TForm> Form{rtl::Create<ui::TForm>(nullptr)};
  rtl::Owned<rtl::TStringList> Items{rtl::Create<rtl::TStringList>()};
  rtl::Owned<db::TDataSource> CounterSource{rtl::Create<db::TDataSource>(nullptr)};
  rtl::Owned<TMoveCounter> Counter{rtl::Create<TMoveCounter>()};
  TBenchGridVd* Grid = nullptr;
  vd::TColumnVd* Column = nullptr;

  TFilterListWorld() {
    Data->FieldDefs()->Add(u"id", db::ftInteger);
    Data->FieldDefs()->Add(u"name", db::ftString, 20);
    for (int i = 0; i < kRows; ++i) Data->AddRecordData({rtl::Variant(i), rtl::Variant(rtl::Utf8ToString(NameOf(i)))});
    Data->Open();
    Source->SetDataSet(Data.get());
    Form->SetBounds(0, 0, 640, 480);
    Grid = rtl::Create<TBenchGridVd>(Form.get());
    Grid->SetParent(Form.get());
    Grid->SetBounds(0, 0, 600, 400);
    Grid->AxisBars()->Clear();
    Column = static_cast<vd::TColumnVd*>(Grid->AxisBars()->Add());
    Column->SetFieldName(u"name");
    Grid->SetDataSource(Source.get());
    Column->STFilter()->SetListSource(Source.get());
    CounterSource->SetDataSet(Data.get());
    Counter->SetDataSource(CounterSource.get());
    if (Grid->Center() == nullptr) Abort("the grid has no behaviour centre");
  }
  ~TFilterListWorld() {
    Counter->SetDataSource(nullptr);
    CounterSource.reset();
    Form.reset();
    Source.reset();
    Data.reset();
  }

  // The opening of the list, and the records it read: a scan of the dataset moves through
  // all of them, the values the column holds move it nowhere.
  void Fill() {
    const long before = Counter->Moves;
    Grid->Center()->StandardFillSTFilterListDataValues(Grid, Column, Items.get());
    RecordsRead += Counter->Moves - before;
  }
  long RecordsRead = 0;
  // The scans per opening from the records read over Openings openings.
  [[nodiscard]] double ScansPer(long ReadBefore, double Openings) const {
    return static_cast<double>(RecordsRead - ReadBefore) / kRows / Openings;
  }
  void CheckFilled(benchmark::State& state) const {
    if (Items->Count() != kDistinct)
      state.SkipWithError(("the list holds " + std::to_string(Items->Count()) + " values").c_str());
  }
};

std::unique_ptr<TFilterListWorld> gWorld;
TFilterListWorld& World() {
  if (!gWorld) gWorld = std::make_unique<TFilterListWorld>();
  return *gWorld;
}

// The list opened for the first time: the column holds no value list yet.
void BM_FilterListFirstOpening(benchmark::State& state) {
  TFilterListWorld& world = World();
  const long readBefore = world.RecordsRead;
  for (auto _ : state) {
    state.PauseTiming();
    world.Column->ResetFieldValueList();
    world.Items->Clear();
    state.ResumeTiming();
    world.Fill();
  }
  world.CheckFilled(state);
  state.SetItemsProcessed(state.iterations());
  state.counters["scans"] = world.ScansPer(readBefore, static_cast<double>(state.iterations()));
}

// The list opened again, the data unchanged since the last opening; with Moved the cursor
// goes to another record far away between the openings, as a user scrolls the grid, which
// changes no data either.
void BM_FilterListAgainUnchanged(benchmark::State& state, bool Moved) {
  TFilterListWorld& world = World();
  world.Column->ResetFieldValueList();
  world.Items->Clear();
  world.Fill();
  const long readBefore = world.RecordsRead;
  for (auto _ : state) {
    state.PauseTiming();
    world.Items->Clear();
    if (Moved) {
      // Always to the other record, also when a run of the case starts where the last ended.
      world.Data->SetRecNo(world.Data->RecNo() < kRows / 2 ? kRows - 100000 : 10);
      gGridBenchHeadless->Pump();
    }
    state.ResumeTiming();
    world.Fill();
  }
  world.CheckFilled(state);
  state.SetItemsProcessed(state.iterations());
  state.counters["scans"] = world.ScansPer(readBefore, static_cast<double>(state.iterations()));
}

void SqliteCheck(int Result, sqlite3* Db) {
  if (Result != SQLITE_OK && Result != SQLITE_DONE && Result != SQLITE_ROW)
    Abort(std::string("SQLite: ") + sqlite3_errmsg(Db));
}

// The same records in SQLite's in-memory database, without an index, as the dataset has
// none.
struct TSqliteWorld {
  sqlite3* Db = nullptr;
  sqlite3_stmt* Distinct = nullptr;

  TSqliteWorld() {
    SqliteCheck(sqlite3_open(":memory:", &Db), Db);
    Exec("CREATE TABLE t(id INTEGER, name TEXT)");
    Exec("BEGIN");
    sqlite3_stmt* insert = nullptr;
    SqliteCheck(sqlite3_prepare_v2(Db, "INSERT INTO t VALUES(?1, ?2)", -1, &insert, nullptr), Db);
    for (int i = 0; i < kRows; ++i) {
      const std::string name = NameOf(i);
      sqlite3_bind_int(insert, 1, i);
      sqlite3_bind_text(insert, 2, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
      SqliteCheck(sqlite3_step(insert), Db);
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    Exec("COMMIT");
    SqliteCheck(sqlite3_prepare_v2(Db, "SELECT DISTINCT name FROM t ORDER BY name", -1, &Distinct, nullptr), Db);
  }
  ~TSqliteWorld() {
    sqlite3_finalize(Distinct);
    sqlite3_close(Db);
  }
  void Exec(const char* Sql) const { SqliteCheck(sqlite3_exec(Db, Sql, nullptr, nullptr, nullptr), Db); }
};

std::unique_ptr<TSqliteWorld> gSqlite;

// SQLite answering the distinct names in order, each copied out as our list holds it.
void BM_SqliteSelectDistinct(benchmark::State& state) {
  if (!gSqlite) gSqlite = std::make_unique<TSqliteWorld>();
  sqlite3_stmt* query = gSqlite->Distinct;
  std::vector<std::string> names;
  for (auto _ : state) {
    names.clear();
    while (sqlite3_step(query) == SQLITE_ROW)
      names.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(query, 0)),
                         static_cast<std::size_t>(sqlite3_column_bytes(query, 0)));
    sqlite3_reset(query);
    benchmark::DoNotOptimize(names.data());
  }
  if (names.size() != kDistinct)
    state.SkipWithError(("SQLite answered " + std::to_string(names.size()) + " names").c_str());
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_FilterListFirstOpening)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FilterListAgainUnchanged, same_record, false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FilterListAgainUnchanged, cursor_moved, true)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteSelectDistinct)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunGridBenchmarks(
      argc, argv,
      [](bench::TSummaryReporter& reporter) {
        bench::TSummaryReporter::Heading("openings per second");
        reporter.Row("values of 1 000 000 records, first opening", "BM_FilterListFirstOpening",
                     "BM_SqliteSelectDistinct");
        reporter.Row("values of 1 000 000 records, again unchanged", "BM_FilterListAgainUnchanged/same_record",
                     "BM_SqliteSelectDistinct");
        reporter.Row("values of 1 000 000 records, again after a jump", "BM_FilterListAgainUnchanged/cursor_moved",
                     "BM_SqliteSelectDistinct");
      },
      [] {
        gWorld.reset();
        gSqlite.reset();
      });
}
