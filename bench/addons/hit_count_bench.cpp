// The search panel's hit count over a table that offers the in-memory-table interface, over
// 1 000 000 records of two shown columns (n, an integer, and s, "R" and the number), and
// over a varied table of ten columns of every kind (below), the text "7" in any part of a
// cell, any letter case:
// - in its thread from a frozen copy of the table's view: wall time from the start of the
//   count to its result on the main thread, and the CPU time of the main thread (the copy
//   taken, the thread started, the result shown) and of the worker, apart;
// - in its thread through calls into the main thread, a run of rows each (the road a grid
//   takes whose cells only it can turn into text);
// - without a thread, every row read on the main thread;
// - SQLite's in-memory database holding the same records, counting the same cells in one
//   scan: SELECT sum(n LIKE '%7%') + sum(s LIKE '%7%') (its LIKE ignores ASCII case, as the
//   count does), prepared once, stepped each iteration.
// Every side must count the same cells, or the run stops. Then a keystroke's share of a
// count (the running count stopped, waited for and freed, a new one started) over 1 000 and
// 1 000 000 records: the stop never waits for the rows still to come, so both cost the same.
//
// The counts' rates are records per second of wall time. Run pinned to one core
// (taskset -c N): the worker and the main thread then share it, as they would a busy one.
//
// Measured (taskset -c 3, Release, on a shared machine with a load of 19; wall time per
// count of 1 000 000 records, CPU per count):
//
//   frozen copy, in its thread          68 ms   main thread 0.7 ms CPU, worker 60 ms CPU
//   through the main thread            761 ms   main thread 610 ms CPU, worker 74 ms CPU
//   without a thread                   816 ms
//   SQLite, one scan                   136 ms
//   keystroke during a count           1 000 rows 60 us, 1 000 000 rows 61 us
//
// The frozen count runs at twice SQLite's rate, and the main thread's share of its CPU is
// about 1 %: the copy shares the table's record order instead of copying it. Through the
// main thread, a run of rows per call, the count costs what the count without a thread does.
//
// The same over data as varied as a user's (bench/varied_data.h): 1 000 000 records of ten
// fields, each shown in its own column: a text of two words that do not repeat, an integer,
// a float with the display format "#,##0.00", a currency field, an exact amount (BCD), a
// date from 1850 on, a time, a date and time with a display format, a boolean shown as
// "yes"/"no" and a scattered key. The count runs in its thread from the frozen copy, making
// every cell's display text there, and through the main thread; SQLite holds the display
// texts the fields give, ten text columns, and counts them in one scan with LIKE. Every
// count must equal SQLite's.
//
// Measured (taskset -c 5, Release, five repetitions interleaved, medians, on a shared
// machine with a load of about 20):
//
//   frozen copy, in its thread         829 ms   main thread 3 ms CPU, worker 815 ms CPU
//   through the main thread           5321 ms   main thread 5190 ms CPU, worker 109 ms CPU
//   SQLite, one scan                  1002 ms   974 ms CPU
//
// The count runs at 1.2 times SQLite's rate (0.7 before the cells' pictures were read once
// per column and their texts written into the count's own room), the main thread's share
// is under 1 %. The repeated table's frozen count takes 63 ms (105 ms before). Turning the
// float picture, the money and the three dates into text still takes about half the
// worker's time; reading the stored values through the frozen view about a seventh.

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <time.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "bench/grids_bench_main.h"
#include "bench/summary.h"
#include "bench/varied_data.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/search/grid_search_panel.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/fields.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/utf.h"
#include "platform/sys/thread.h"
#include "platform/ui/forms.h"
#include "tests/grids/axis/grouping/grouping_fixture.h"

namespace {

constexpr int kLargeRecords = 1000000;

// A grid on Form over Source showing the fields Names, its search panel shown with the text
// "7" in its editor.
vd::TCustomDBGridVd* MakeSearchGrid(ui::TForm* Form, db::TDataSource* Source, const std::vector<const char16_t*>& Names,
                                    int Width, int Height) {
  auto* grid = rtl::Create<vd::TCustomDBGridVd>(Form);
  grid->SetParent(Form);
  grid->SetBounds(0, 0, Width, Height);
  for (const char16_t* name : Names) grid->Columns()->Add()->SetFieldName(name);
  grid->SetDataSource(Source);
  grid->SearchPanel()->SetEnabled(true);
  grid->HandleNeeded();
  grid->SearchPanelControl()->FindEditor()->SetTextInternally(u"7");
  grid->SearchPanel()->StoreSearchingText(u"7");
  return grid;
}

// A grid on a form over Records records of "n" (the record's number) and "s" ("R" and the
// number), its search panel shown with the text "7" in its editor.
struct THitCountWorld {
  rtl::Owned<vd_test::TMemTableDataSet> Data{rtl::Create<vd_test::TMemTableDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  rtl::Owned<ui::TForm> Form{rtl::Create<ui::TForm>(nullptr)};
  vd::TCustomDBGridVd* Grid = nullptr;
  vd::TDBGridSearchPanelControlVd* Panel = nullptr;

  explicit THitCountWorld(int Records) {
    Data->FieldDefs()->Add(u"n", db::ftInteger);
    Data->FieldDefs()->Add(u"s", db::ftWideString, 12);
    Data->ReserveRecords(static_cast<std::size_t>(Records));
    for (int i = 0; i < Records; ++i)
      Data->AddRecordData({rtl::Variant(i), rtl::Variant(u"R" + rtl::Utf8ToString(std::to_string(i)))});
    Source->SetDataSet(Data.get());
    Data->Open();
    Form->SetBounds(0, 0, 640, 480);
    Form->Show();
    Grid = MakeSearchGrid(Form.get(), Source.get(), {u"n", u"s"}, 600, 400);
    Panel = Grid->SearchPanelControl();
  }
  ~THitCountWorld() {
    Form.reset();
    Source.reset();
    Data.reset();
  }

};

// Runs the main thread's share of the panel's count until the thread is through.
void RunCount(vd::TDBGridSearchPanelControlVd* Panel) {
  while (Panel->SearchResultThread() != nullptr && !Panel->SearchResultFinished() &&
         (!Panel->SearchResultThread()->Finished() || sys::RunningThreadCount() > 0))
    sys::CheckSynchronize(10);
}

std::unique_ptr<THitCountWorld> gSmall;
std::unique_ptr<THitCountWorld> gLarge;

THitCountWorld& World(int Records) {
  std::unique_ptr<THitCountWorld>& world = Records > 1000 ? gLarge : gSmall;
  if (!world) world = std::make_unique<THitCountWorld>(Records);
  return *world;
}

// Records holding a 7 in n or in s: twice the numbers below Records with a 7.
rtl::Integer ExpectedHits(int Records) {
  rtl::Integer hits = 0;
  for (int i = 0; i < Records; ++i)
    if (std::to_string(i).find('7') != std::string::npos) hits += 2;
  return hits;
}

double CpuMs(clockid_t Clock) {
  timespec at{};
  clock_gettime(Clock, &at);
  return static_cast<double>(at.tv_sec) * 1e3 + static_cast<double>(at.tv_nsec) / 1e6;
}

// The CPU milliseconds per count of the main thread and of the rest of the process (the
// worker), of the last threaded case run: for the closing table.
struct TThreadCpu {
  double Main = 0;
  double Worker = 0;
};
TThreadCpu gFrozenCpu;
TThreadCpu gSynchronizedCpu;

// One threaded count after another over World's grid, timed by the wall clock from the
// start to the result on the main thread; the main thread's CPU and the worker's are
// counted apart. The count must come to Expected.
template <class TWorld>
void RunThreadedCounts(benchmark::State& state, TWorld& World, bool Frozen, TThreadCpu& Cpu, rtl::Integer Expected) {
  World.Data->Freezes = Frozen;
  double mainMs = 0;
  double processMs = 0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    const double main0 = CpuMs(CLOCK_THREAD_CPUTIME_ID);
    const double process0 = CpuMs(CLOCK_PROCESS_CPUTIME_ID);
    World.Panel->UpdateFoundInfoInThread();
    RunCount(World.Panel);
    mainMs += CpuMs(CLOCK_THREAD_CPUTIME_ID) - main0;
    processMs += CpuMs(CLOCK_PROCESS_CPUTIME_ID) - process0;
    state.SetIterationTime(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
  }
  if (World.Panel->SearchResultFromFrozenView() != Frozen) state.SkipWithError("the count took the other road");
  if (!World.Panel->SearchResultFinished() || World.Panel->FoundCells() != Expected)
    state.SkipWithError("the threaded count is wrong");
  const auto n = static_cast<double>(state.iterations());
  Cpu.Main = mainMs / n;
  Cpu.Worker = (processMs - mainMs) / n;
  state.counters["main_cpu_ms"] = Cpu.Main;
  state.counters["worker_cpu_ms"] = Cpu.Worker;
  state.SetItemsProcessed(state.iterations() * kLargeRecords);
}

void BM_HitCountFrozen(benchmark::State& state) {
  RunThreadedCounts(state, World(kLargeRecords), true, gFrozenCpu, ExpectedHits(kLargeRecords));
}

void BM_HitCountSynchronized(benchmark::State& state) {
  RunThreadedCounts(state, World(kLargeRecords), false, gSynchronizedCpu, ExpectedHits(kLargeRecords));
}

void BM_HitCountNoThread(benchmark::State& state) {
  THitCountWorld& world = World(kLargeRecords);
  for (auto _ : state) world.Panel->UpdateFoundInfoNoThread();
  if (world.Panel->FoundCells() != ExpectedHits(kLargeRecords)) state.SkipWithError("the count is wrong");
  state.SetItemsProcessed(state.iterations() * kLargeRecords);
}

void SqliteCheck(int Result, sqlite3* Db) {
  if (Result != SQLITE_OK && Result != SQLITE_DONE && Result != SQLITE_ROW) {
    std::fprintf(stderr, "SQLite: %s\n", sqlite3_errmsg(Db));
    std::abort();
  }
}

// The same records in SQLite's in-memory database, and the count of the same cells.
class TSqliteTable {
 public:
  TSqliteTable() {
    SqliteCheck(sqlite3_open(":memory:", &FDb), FDb);
    Exec("CREATE TABLE t (n INTEGER, s TEXT)");
    Exec("BEGIN");
    sqlite3_stmt* insert = nullptr;
    SqliteCheck(sqlite3_prepare_v2(FDb, "INSERT INTO t VALUES (?1, ?2)", -1, &insert, nullptr), FDb);
    for (int i = 0; i < kLargeRecords; ++i) {
      const std::string text = "R" + std::to_string(i);
      sqlite3_bind_int(insert, 1, i);
      sqlite3_bind_text(insert, 2, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
      SqliteCheck(sqlite3_step(insert), FDb);
      sqlite3_reset(insert);
    }
    sqlite3_finalize(insert);
    Exec("COMMIT");
    SqliteCheck(sqlite3_prepare_v2(FDb, "SELECT sum(n LIKE ?1) + sum(s LIKE ?1) FROM t", -1, &FCount, nullptr), FDb);
  }
  ~TSqliteTable() {
    sqlite3_finalize(FCount);
    sqlite3_close(FDb);
  }
  TSqliteTable(const TSqliteTable&) = delete;
  TSqliteTable& operator=(const TSqliteTable&) = delete;

  rtl::Int64 Count(const std::string& Pattern) {
    sqlite3_bind_text(FCount, 1, Pattern.data(), static_cast<int>(Pattern.size()), SQLITE_STATIC);
    SqliteCheck(sqlite3_step(FCount), FDb);
    const rtl::Int64 count = sqlite3_column_int64(FCount, 0);
    sqlite3_reset(FCount);
    return count;
  }

 private:
  void Exec(const char* Sql) { SqliteCheck(sqlite3_exec(FDb, Sql, nullptr, nullptr, nullptr), FDb); }

  sqlite3* FDb = nullptr;
  sqlite3_stmt* FCount = nullptr;
};

std::unique_ptr<TSqliteTable> gSqlite;

void BM_SqliteCount(benchmark::State& state) {
  if (!gSqlite) gSqlite = std::make_unique<TSqliteTable>();
  rtl::Int64 count = 0;
  for (auto _ : state) {
    count = gSqlite->Count("%7%");
    benchmark::DoNotOptimize(count);
  }
  if (count != ExpectedHits(kLargeRecords)) state.SkipWithError("SQLite counts otherwise");
  state.SetItemsProcessed(state.iterations() * kLargeRecords);
}

// --- Data as varied as a user's: ten fields of every column kind, each shown in its own
// column, and the same cells' display texts in SQLite.

// Record r of the varied table: a text of two distinct words, an integer, a float with a
// display format, a float field shown as money, an exact amount, a date (1850 to 2025), a
// time, a date and time with a display format, a boolean shown as "yes"/"no", and a key
// scattered over the records. Every value is drawn from a hash of the record number.
struct TVariedWorld {
  rtl::Owned<vd_test::TMemTableDataSet> Data{rtl::Create<vd_test::TMemTableDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  rtl::Owned<ui::TForm> Form{rtl::Create<ui::TForm>(nullptr)};
  vd::TCustomDBGridVd* Grid = nullptr;
  vd::TDBGridSearchPanelControlVd* Panel = nullptr;
  sqlite3* Db = nullptr;
  sqlite3_stmt* Count = nullptr;

  static constexpr int kFields = 10;

  explicit TVariedWorld(int Records) {
    using bench::varied::Mix;
    const std::pair<const char16_t*, db::TFieldType> fields[kFields] = {
        {u"name", db::ftWideString}, {u"n", db::ftInteger}, {u"amount", db::ftFloat}, {u"price", db::ftCurrency},
        {u"fee", db::ftBCD},         {u"born", db::ftDate}, {u"at", db::ftTime},      {u"stamp", db::ftDateTime},
        {u"active", db::ftBoolean},  {u"key", db::ftInteger}};
    for (const auto& [name, type] : fields) Data->FieldDefs()->Add(name, type, type == db::ftWideString ? 60 : 0);
    Data->ReserveRecords(static_cast<std::size_t>(Records));
    for (int i = 0; i < Records; ++i) {
      const std::uint64_t r = static_cast<std::uint64_t>(i);
      const std::uint64_t h = Mix(r);
      Data->AddRecordData(
          {rtl::Variant(bench::varied::Utf16(bench::varied::Text(r, 2))), rtl::Variant(i),
           rtl::Variant(static_cast<double>(h % 100000000) / 100.0 - 200000.0),
           rtl::Variant(static_cast<double>(Mix(r ^ 1) % 10000000) / 100.0),
           rtl::Variant(rtl::Currency::FromRaw(static_cast<rtl::Int64>(Mix(r ^ 2) % 100000000000) - 20000000000)),
           rtl::Variant::FromDate(-18250.0 + static_cast<double>(Mix(r ^ 3) % 64000)),
           rtl::Variant::FromDate(static_cast<double>(Mix(r ^ 4) % 86400) / 86400.0),
           rtl::Variant::FromDate(30000.0 + static_cast<double>(Mix(r ^ 5) % 1400000000) / 86400.0),
           rtl::Variant((Mix(r ^ 6) & 1) != 0),
           rtl::Variant(static_cast<int>(bench::varied::ScatteredKey(r, static_cast<std::uint64_t>(Records))))});
    }
    Source->SetDataSet(Data.get());
    Data->Open();
    dynamic_cast<db::TNumericField*>(Data->FieldByName(u"amount"))->SetDisplayFormat(u"#,##0.00");
    dynamic_cast<db::TDateTimeField*>(Data->FieldByName(u"stamp"))->SetDisplayFormat(u"yyyy-mm-dd hh:nn");
    dynamic_cast<db::TBooleanField*>(Data->FieldByName(u"active"))->SetDisplayValues(u"yes;no");
    FillSqlite();
    Form->SetBounds(0, 0, 1280, 1024);
    Form->Show();
    std::vector<const char16_t*> names;
    for (const auto& field : fields) names.push_back(field.first);
    Grid = MakeSearchGrid(Form.get(), Source.get(), names, 1240, 980);
    Panel = Grid->SearchPanelControl();
  }
  ~TVariedWorld() {
    sqlite3_finalize(Count);
    sqlite3_close(Db);
    Form.reset();
    Source.reset();
    Data.reset();
  }
  TVariedWorld(const TVariedWorld&) = delete;
  TVariedWorld& operator=(const TVariedWorld&) = delete;

  // The display texts the fields give, record by record, into SQLite's in-memory database:
  // the cells as the grid shows them.
  void FillSqlite() {
    SqliteCheck(sqlite3_open(":memory:", &Db), Db);
    SqliteCheck(sqlite3_exec(Db, "CREATE TABLE t (c0 TEXT, c1 TEXT, c2 TEXT, c3 TEXT, c4 TEXT, c5 TEXT, c6 TEXT, "
                             "c7 TEXT, c8 TEXT, c9 TEXT); BEGIN",
                             nullptr, nullptr, nullptr),
                Db);
    sqlite3_stmt* insert = nullptr;
    SqliteCheck(sqlite3_prepare_v2(Db, "INSERT INTO t VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)", -1, &insert,
                                   nullptr),
                Db);
    std::vector<db::TField*> fields;
    for (int f = 0; f < kFields; ++f) fields.push_back(Data->Fields()->Fields(f));
    for (Data->First(); !Data->Eof(); Data->Next()) {
      for (int f = 0; f < kFields; ++f) {
        const std::string text = rtl::StringToUtf8(fields[static_cast<std::size_t>(f)]->DisplayText());
        sqlite3_bind_text(insert, f + 1, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
      }
      SqliteCheck(sqlite3_step(insert), Db);
      sqlite3_reset(insert);
    }
    Data->First();
    sqlite3_finalize(insert);
    SqliteCheck(sqlite3_exec(Db, "COMMIT", nullptr, nullptr, nullptr), Db);
    SqliteCheck(sqlite3_prepare_v2(Db,
                                   "SELECT sum(c0 LIKE ?1) + sum(c1 LIKE ?1) + sum(c2 LIKE ?1) + sum(c3 LIKE ?1) + "
                                   "sum(c4 LIKE ?1) + sum(c5 LIKE ?1) + sum(c6 LIKE ?1) + sum(c7 LIKE ?1) + "
                                   "sum(c8 LIKE ?1) + sum(c9 LIKE ?1) FROM t",
                                   -1, &Count, nullptr),
                Db);
  }

  rtl::Int64 SqliteCount(const std::string& Pattern) {
    sqlite3_bind_text(Count, 1, Pattern.data(), static_cast<int>(Pattern.size()), SQLITE_STATIC);
    SqliteCheck(sqlite3_step(Count), Db);
    const rtl::Int64 count = sqlite3_column_int64(Count, 0);
    sqlite3_reset(Count);
    return count;
  }

};

std::unique_ptr<TVariedWorld> gVaried;
// SQLite's count of the varied cells, which every count of ours must equal.
rtl::Int64 gVariedExpected = -1;

TVariedWorld& Varied() {
  if (!gVaried) {
    gVaried = std::make_unique<TVariedWorld>(kLargeRecords);
    gVariedExpected = gVaried->SqliteCount("%7%");
  }
  return *gVaried;
}

TThreadCpu gVariedFrozenCpu;
TThreadCpu gVariedSynchronizedCpu;
double gVariedSqliteCpuMs = 0;

// The world first: making it takes SQLite's count, which the counts must come to.
void BM_VariedHitCountFrozen(benchmark::State& state) {
  TVariedWorld& world = Varied();
  RunThreadedCounts(state, world, true, gVariedFrozenCpu, gVariedExpected);
}

void BM_VariedHitCountSynchronized(benchmark::State& state) {
  TVariedWorld& world = Varied();
  RunThreadedCounts(state, world, false, gVariedSynchronizedCpu, gVariedExpected);
}

void BM_VariedSqliteCount(benchmark::State& state) {
  TVariedWorld& world = Varied();
  rtl::Int64 count = 0;
  double cpuMs = 0;
  for (auto _ : state) {
    const double cpu0 = CpuMs(CLOCK_THREAD_CPUTIME_ID);
    count = world.SqliteCount("%7%");
    cpuMs += CpuMs(CLOCK_THREAD_CPUTIME_ID) - cpu0;
    benchmark::DoNotOptimize(count);
  }
  if (count != gVariedExpected) state.SkipWithError("SQLite counts otherwise");
  gVariedSqliteCpuMs = cpuMs / static_cast<double>(state.iterations());
  state.counters["cpu_ms"] = gVariedSqliteCpuMs;
  state.SetItemsProcessed(state.iterations() * kLargeRecords);
}

// Each keystroke finds a count under way a few runs of rows in: it stops it, waits for it,
// frees it and starts the next. The count goes through the main thread here, so that it is
// still under way after the runs made between keystrokes.
void BM_KeystrokeDuringCount(benchmark::State& state, int Records) {
  THitCountWorld& world = World(Records);
  world.Data->Freezes = false;
  world.Panel->UpdateFoundInfoInThread();
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < 2; ++i) sys::CheckSynchronize(10);
    state.ResumeTiming();
    world.Panel->UpdateFoundInfoInThread();
  }
  if (world.Panel->SearchResultThread() == nullptr || world.Panel->SearchResultThread()->Finished())
    state.SkipWithError("no count was under way");
  // The last count stops as an emptied text stops it.
  world.Panel->FindEditor()->SetTextInternally(u"");
  world.Panel->UpdateFoundInfoInThread();
  world.Panel->FindEditor()->SetTextInternally(u"7");
  if (world.Panel->SearchResultThread() != nullptr || world.Panel->FoundCells() != -1)
    state.SkipWithError("the count did not stop");
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK(BM_HitCountFrozen)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HitCountSynchronized)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_HitCountNoThread)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SqliteCount)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VariedHitCountFrozen)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VariedHitCountSynchronized)->Iterations(1)->UseManualTime()->Unit(benchmark::kMillisecond);
BENCHMARK(BM_VariedSqliteCount)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_KeystrokeDuringCount, records1000, 1000)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KeystrokeDuringCount, records1000000, 1000000)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return RunGridBenchmarks(
      argc, argv,
      [](bench::TSummaryReporter& reporter) {
        bench::TSummaryReporter::Heading("records counted per second; keystrokes per second");
        reporter.Row("hit count, 1 000 000 rows: frozen thread vs SQLite", "BM_HitCountFrozen", "BM_SqliteCount");
        reporter.Row("hit count: frozen thread vs through the main thread", "BM_HitCountFrozen",
                     "BM_HitCountSynchronized");
        reporter.Row("hit count: through the main thread vs no thread", "BM_HitCountSynchronized",
                     "BM_HitCountNoThread");
        reporter.Row("keystroke during a count: 1 000 000 vs 1 000 rows", "BM_KeystrokeDuringCount/records1000000",
                     "BM_KeystrokeDuringCount/records1000");
        reporter.Row("varied, 1 000 000 rows, ten kinds: frozen thread vs SQLite", "BM_VariedHitCountFrozen",
                     "BM_VariedSqliteCount");
        reporter.Row("varied: frozen thread vs through the main thread", "BM_VariedHitCountFrozen",
                     "BM_VariedHitCountSynchronized");
        if (gVariedSqliteCpuMs > 0) std::printf("varied hit count, SQLite: %.1f ms CPU\n", gVariedSqliteCpuMs);
        for (const auto& [what, cpu] :
             {std::pair{"frozen", gFrozenCpu}, std::pair{"through the main thread", gSynchronizedCpu},
              std::pair{"varied, frozen", gVariedFrozenCpu},
              std::pair{"varied, through the main thread", gVariedSynchronizedCpu}})
          if (cpu.Main + cpu.Worker > 0)
            std::printf("hit count %s: main thread %.1f ms CPU, worker %.1f ms CPU, main share %.1f %%\n", what,
                        cpu.Main, cpu.Worker, 100 * cpu.Main / (cpu.Main + cpu.Worker));
      },
      [] {
        gSmall.reset();
        gLarge.reset();
        gSqlite.reset();
        gVaried.reset();
      });
}
