// The in-memory table beside SQLite's in-memory database in one run, over the same three
// columns (an integer key, a name, an amount) with a unique index on the key. SQLite
// inserts in one transaction through prepared statements and looks up through a prepared
// query. Cases: a million records attached with keys ascending, descending (what the
// default auto-increment hands out) and random; a million look-ups by key; sorting by the
// name against ORDER BY; a restructure of a million records against rebuilding the table;
// and one attach, one look-up and one post that changes a key at 1 000 and at 1 000 000
// records, which must cost the same up to the logarithm.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <vector>

#include "bench/grids_bench_main.h"
#include "bench/summary.h"
#include "components/tools/data/variant_helpers.h"
#include "grids/memtable/mem_table_data.h"

namespace {

constexpr int kRows = 1000000;

enum TKeyOrder { kAscending, kDescending, kRandom };

// The i-th record's key in the given order: 2, 4, ... 2N, so that odd keys stay free.
std::vector<int> Keys(int N, TKeyOrder Order) {
  std::vector<int> keys(static_cast<std::size_t>(N));
  for (int i = 0; i < N; ++i) keys[i] = 2 * (Order == kDescending ? N - i : i + 1);
  if (Order == kRandom) std::shuffle(keys.begin(), keys.end(), std::mt19937(42));
  return keys;
}

// A name of 8 to 19 letters drawn from the key, so both sides sort the same texts.
std::string NameOf(int Key) {
  std::uint64_t x = static_cast<std::uint64_t>(Key) * 0x9E3779B97F4A7C15ull;
  auto next = [&x] {
    x ^= x >> 31;
    x *= 0xBF58476D1CE4E5B9ull;
    x ^= x >> 29;
    return x;
  };
  std::string name(8 + next() % 12, 'a');
  for (char& c : name) c = static_cast<char>('a' + next() % 26);
  return name;
}

double AmountOf(int Key) { return Key * 0.25; }

// ---- Ours -------------------------------------------------------------------------------

struct TOurs {
  vd::TMemTableDataVd* Table = nullptr;
  vd::TMTIndexVd* Index = nullptr;

  TOurs() {
    Table = rtl::Create<vd::TMemTableDataVd>(nullptr);
    vd::TMTDataStructVd* structure = Table->DataStruct();
    structure->BuildDataFieldForDef(u"Id", db::ftInteger, 0, 0);
    structure->BuildDataFieldForDef(u"Name", db::ftString, 20, 0);
    structure->BuildDataFieldForDef(u"Amount", db::ftFloat, 0, 0);
    Index = Table->RecordsList()->Indexes()->Add();
    Index->SetFields(u"Id");
    Index->SetUnical(true);
    Index->SetActive(true);
  }
  TOurs(const TOurs&) = delete;
  TOurs& operator=(const TOurs&) = delete;
  ~TOurs() { rtl::Free(Table); }

  vd::TRecordsListVd* List() const { return Table->RecordsList(); }

  void Attach(int Key) {
    vd::TMemoryRecordVd* rec = List()->NewRecord();
    rec->SetDataValue(0, vd::dvvValueVd, rtl::Variant(Key));
    rec->SetDataValue(1, vd::dvvValueVd, rtl::Variant(NameOf(Key)));
    rec->SetDataValue(2, vd::dvvValueVd, rtl::Variant(AmountOf(Key)));
    List()->AddRecord(rec);
  }
  void Fill(const std::vector<int>& Keys) {
    for (int key : Keys) Attach(key);
  }
};

// ---- SQLite -----------------------------------------------------------------------------

void SqliteCheck(int Result, sqlite3* Db) {
  if (Result != SQLITE_OK && Result != SQLITE_DONE && Result != SQLITE_ROW) {
    std::fprintf(stderr, "SQLite: %s\n", sqlite3_errmsg(Db));
    std::abort();
  }
}

struct TSqlite {
  sqlite3* Db = nullptr;
  sqlite3_stmt* Insert = nullptr;
  sqlite3_stmt* Lookup = nullptr;
  sqlite3_stmt* UpdateKey = nullptr;
  sqlite3_stmt* DeleteKey = nullptr;

  TSqlite() {
    SqliteCheck(sqlite3_open(":memory:", &Db), Db);
    Exec("CREATE TABLE t(id INTEGER, name TEXT, amount REAL); CREATE UNIQUE INDEX t_id ON t(id)");
    Prepare();
  }
  TSqlite(const TSqlite&) = delete;
  TSqlite& operator=(const TSqlite&) = delete;
  ~TSqlite() {
    Finalize();
    sqlite3_close(Db);
  }

  void Exec(const char* Sql) const { SqliteCheck(sqlite3_exec(Db, Sql, nullptr, nullptr, nullptr), Db); }
  void Prepare() {
    SqliteCheck(sqlite3_prepare_v2(Db, "INSERT INTO t VALUES(?1, ?2, ?3)", -1, &Insert, nullptr), Db);
    SqliteCheck(sqlite3_prepare_v2(Db, "SELECT rowid FROM t WHERE id = ?1", -1, &Lookup, nullptr), Db);
    SqliteCheck(sqlite3_prepare_v2(Db, "UPDATE t SET id = ?2 WHERE id = ?1", -1, &UpdateKey, nullptr), Db);
    SqliteCheck(sqlite3_prepare_v2(Db, "DELETE FROM t WHERE id = ?1", -1, &DeleteKey, nullptr), Db);
  }
  void Finalize() {
    for (sqlite3_stmt** s : {&Insert, &Lookup, &UpdateKey, &DeleteKey}) {
      sqlite3_finalize(*s);
      *s = nullptr;
    }
  }

  void Attach(int Key) {
    const std::string name = NameOf(Key);
    sqlite3_bind_int(Insert, 1, Key);
    sqlite3_bind_text(Insert, 2, name.data(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
    sqlite3_bind_double(Insert, 3, AmountOf(Key));
    SqliteCheck(sqlite3_step(Insert), Db);
    sqlite3_reset(Insert);
  }
  void Fill(const std::vector<int>& Keys) {
    Exec("BEGIN");
    for (int key : Keys) Attach(key);
    Exec("COMMIT");
  }
  sqlite3_int64 Find(int Key) {
    sqlite3_bind_int(Lookup, 1, Key);
    sqlite3_int64 rowid = -1;
    if (sqlite3_step(Lookup) == SQLITE_ROW) rowid = sqlite3_column_int64(Lookup, 0);
    sqlite3_reset(Lookup);
    return rowid;
  }
  void Run(sqlite3_stmt* Statement, int A, int B = 0) {
    sqlite3_bind_int(Statement, 1, A);
    sqlite3_bind_int(Statement, 2, B);
    SqliteCheck(sqlite3_step(Statement), Db);
    sqlite3_reset(Statement);
  }
};

// ---- A million records attached ---------------------------------------------------------

void BM_Attach(benchmark::State& state, TKeyOrder Order) {
  const std::vector<int> keys = Keys(kRows, Order);
  for (auto _ : state) {
    state.PauseTiming();
    auto ours = std::make_unique<TOurs>();
    state.ResumeTiming();
    ours->Fill(keys);
    state.PauseTiming();
    ours.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK_CAPTURE(BM_Attach, Ascending, kAscending)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_Attach, Descending, kDescending)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_Attach, Random, kRandom)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_AttachSqlite(benchmark::State& state, TKeyOrder Order) {
  const std::vector<int> keys = Keys(kRows, Order);
  for (auto _ : state) {
    state.PauseTiming();
    auto sqlite = std::make_unique<TSqlite>();
    state.ResumeTiming();
    sqlite->Fill(keys);
    state.PauseTiming();
    sqlite.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK_CAPTURE(BM_AttachSqlite, Ascending, kAscending)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_AttachSqlite, Descending, kDescending)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_AttachSqlite, Random, kRandom)->Unit(benchmark::kMillisecond)->Iterations(2);

// ---- A million look-ups -----------------------------------------------------------------

// Built once and shared by the look-ups, the sort and the restructure's peers.
std::unique_ptr<TOurs> gOursMillion;
std::unique_ptr<TSqlite> gSqliteMillion;

TOurs& OursMillion() {
  if (!gOursMillion) {
    gOursMillion = std::make_unique<TOurs>();
    gOursMillion->Fill(Keys(kRows, kRandom));
  }
  return *gOursMillion;
}

TSqlite& SqliteMillion() {
  if (!gSqliteMillion) {
    gSqliteMillion = std::make_unique<TSqlite>();
    gSqliteMillion->Fill(Keys(kRows, kRandom));
  }
  return *gSqliteMillion;
}

void BM_Lookup(benchmark::State& state) {
  TOurs& ours = OursMillion();
  const std::vector<int> keys = Keys(kRows, kRandom);
  for (auto _ : state) {
    rtl::Integer found = 0;
    for (int key : keys) {
      rtl::Integer at = -1;
      ours.Index->FindRecordIndexByKey(rtl::Variant(key), at);
      found += at;
    }
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Lookup)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_LookupSqlite(benchmark::State& state) {
  TSqlite& sqlite = SqliteMillion();
  const std::vector<int> keys = Keys(kRows, kRandom);
  for (auto _ : state) {
    sqlite3_int64 found = 0;
    for (int key : keys) found += sqlite.Find(key);
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_LookupSqlite)->Unit(benchmark::kMillisecond)->Iterations(2);

// ---- Sorting a million records by name ---------------------------------------------------

rtl::Integer CompareField(vd::TMemoryRecordVd* A, vd::TMemoryRecordVd* B, rtl::Integer Field) {
  const rtl::TVariantRelationship r = vd::CompareVariantsVd(A->Data()[Field], B->Data()[Field]);
  return r == rtl::vrLessThan ? -1 : (r == rtl::vrGreaterThan ? 1 : 0);
}

// The list sorted by name, then its key index rebuilt, as the sort announces the whole list
// changed; each round starts from the key order.
void BM_SortByName(benchmark::State& state) {
  TOurs& ours = OursMillion();
  for (auto _ : state) {
    state.PauseTiming();
    ours.List()->SortData(
        [](vd::TMemoryRecordVd* A, vd::TMemoryRecordVd* B, rtl::TObject*) { return CompareField(A, B, 0); }, nullptr);
    state.ResumeTiming();
    ours.List()->SortData(
        [](vd::TMemoryRecordVd* A, vd::TMemoryRecordVd* B, rtl::TObject*) { return CompareField(A, B, 1); }, nullptr);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SortByName)->Unit(benchmark::kMillisecond)->Iterations(2);

// Every row read in name order, as a sorted view needs them.
void BM_SortByNameSqlite(benchmark::State& state) {
  TSqlite& sqlite = SqliteMillion();
  sqlite3_stmt* query = nullptr;
  SqliteCheck(sqlite3_prepare_v2(sqlite.Db, "SELECT rowid FROM t ORDER BY name", -1, &query, nullptr), sqlite.Db);
  for (auto _ : state) {
    sqlite3_int64 sum = 0;
    while (sqlite3_step(query) == SQLITE_ROW) sum += sqlite3_column_int64(query, 0);
    sqlite3_reset(query);
    benchmark::DoNotOptimize(sum);
  }
  sqlite3_finalize(query);
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_SortByNameSqlite)->Unit(benchmark::kMillisecond)->Iterations(2);

// ---- A restructure of a million records ----------------------------------------------------

// The name cut to 10 characters and a field added: every record converted, the key index
// read again.
void BM_Restructure(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto ours = std::make_unique<TOurs>();
    ours->Fill(Keys(kRows, kRandom));
    state.ResumeTiming();
    vd::TMTDataStructVd* copy = ours->Table->BeginRestruct();
    copy->DataFields(1)->SetSize(10);
    copy->BuildDataFieldForDef(u"Added", db::ftInteger, 0, 0);
    ours->Table->CommitRestruct();
    state.PauseTiming();
    if (ours->Index->Count() != kRows) state.SkipWithError("the index lost records");
    ours.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Restructure)->Unit(benchmark::kMillisecond)->Iterations(2);

// SQLite changes a column's type or size by copying the table: a new table filled from
// the old one, the old one dropped, the new one renamed and its unique index built.
void BM_RestructureSqlite(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto sqlite = std::make_unique<TSqlite>();
    sqlite->Fill(Keys(kRows, kRandom));
    sqlite->Finalize();
    state.ResumeTiming();
    sqlite->Exec(
        "BEGIN;"
        "CREATE TABLE t2(id INTEGER, name TEXT, amount REAL, added INTEGER);"
        "INSERT INTO t2 SELECT id, substr(name, 1, 10), amount, NULL FROM t;"
        "DROP TABLE t;"
        "ALTER TABLE t2 RENAME TO t;"
        "CREATE UNIQUE INDEX t_id ON t(id);"
        "COMMIT");
    state.PauseTiming();
    sqlite.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_RestructureSqlite)->Unit(benchmark::kMillisecond)->Iterations(2);

// ---- One operation at 1 000 and at 1 000 000 records --------------------------------------

// Odd keys are free: the j-th of a batch of 1 000 is distinct within the batch.
int FreeKey(int N, int J) { return 2 * static_cast<int>((static_cast<long long>(J) * 7919) % N) + 1; }

constexpr int kBatch = 1000;

// One record attached with a key that falls anywhere among the others; each batch of them
// is deleted again, untimed, from the end.
void BM_AttachOne(benchmark::State& state, int N) {
  const int n = N;
  TOurs ours;
  ours.Fill(Keys(n, kRandom));
  int j = 0;
  for (auto _ : state) {
    ours.Attach(FreeKey(n, j));
    if (++j == kBatch) {
      state.PauseTiming();
      for (; j > 0; --j) ours.List()->PersistDeleteRecord(ours.List()->Count() - 1);
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_AttachOneSqlite(benchmark::State& state, int N) {
  const int n = N;
  TSqlite sqlite;
  sqlite.Fill(Keys(n, kRandom));
  sqlite.Exec("BEGIN");
  int j = 0;
  for (auto _ : state) {
    sqlite.Attach(FreeKey(n, j));
    if (++j == kBatch) {
      state.PauseTiming();
      for (; j > 0; --j) sqlite.Run(sqlite.DeleteKey, FreeKey(n, j - 1));
      state.ResumeTiming();
    }
  }
  sqlite.Exec("COMMIT");
  state.SetItemsProcessed(state.iterations());
}

void BM_LookupOne(benchmark::State& state, int N) {
  const int n = N;
  TOurs ours;
  ours.Fill(Keys(n, kRandom));
  const std::vector<int> keys = Keys(n, kRandom);
  std::size_t i = 0;
  for (auto _ : state) {
    rtl::Integer at = -1;
    ours.Index->FindRecordIndexByKey(rtl::Variant(keys[i]), at);
    benchmark::DoNotOptimize(at);
    if (++i == keys.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_LookupOneSqlite(benchmark::State& state, int N) {
  const int n = N;
  TSqlite sqlite;
  sqlite.Fill(Keys(n, kRandom));
  const std::vector<int> keys = Keys(n, kRandom);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(sqlite.Find(keys[i]));
    if (++i == keys.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}

// A record at a random position gets its key's neighbour (2k <-> 2k + 1), which is always
// free: an edit, the unique check and the entry's move.
void BM_PostKey(benchmark::State& state, int N) {
  const int n = N;
  TOurs ours;
  ours.Fill(Keys(n, kRandom));
  std::vector<int> positions(static_cast<std::size_t>(n));
  std::iota(positions.begin(), positions.end(), 0);
  std::shuffle(positions.begin(), positions.end(), std::mt19937(7));
  std::size_t i = 0;
  for (auto _ : state) {
    vd::TMemoryRecordVd* rec = ours.List()->Rec(positions[i]);
    rec->Edit();
    rec->SetDataValue(0, vd::dvvValueVd, rtl::Variant(rec->Data()[0].AsInteger() ^ 1));
    rec->Post();
    if (++i == positions.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_PostKeySqlite(benchmark::State& state, int N) {
  const int n = N;
  TSqlite sqlite;
  std::vector<int> keys = Keys(n, kRandom);
  sqlite.Fill(keys);
  sqlite.Exec("BEGIN");
  std::size_t i = 0;
  for (auto _ : state) {
    sqlite.Run(sqlite.UpdateKey, keys[i], keys[i] ^ 1);
    keys[i] ^= 1;
    if (++i == keys.size()) i = 0;
  }
  sqlite.Exec("COMMIT");
  state.SetItemsProcessed(state.iterations());
}

#define PER_OP(F)                    \
  BENCHMARK_CAPTURE(F, n1000, 1000); \
  BENCHMARK_CAPTURE(F, n1000000, kRows)

PER_OP(BM_AttachOne);
PER_OP(BM_AttachOneSqlite);
PER_OP(BM_LookupOne);
PER_OP(BM_LookupOneSqlite);
PER_OP(BM_PostKey);
PER_OP(BM_PostKeySqlite);

void Summary(bench::TSummaryReporter& Reporter) {
  bench::TSummaryReporter::Heading("million records per second");
  for (const char* order : {"Ascending", "Descending", "Random"})
    Reporter.Row(std::string("attach 1 000 000, unique key, ") + order + " vs SQLite",
                 std::string("BM_Attach/") + order, std::string("BM_AttachSqlite/") + order, 1e6);
  Reporter.Row("1 000 000 key look-ups vs SQLite prepared", "BM_Lookup", "BM_LookupSqlite", 1e6);
  Reporter.Row("SortData by name (+ index rebuild) vs ORDER BY", "BM_SortByName", "BM_SortByNameSqlite", 1e6);
  Reporter.Row("restructure 1 000 000 vs SQLite table copy", "BM_Restructure", "BM_RestructureSqlite", 1e6);
  bench::TSummaryReporter::Heading("thousand operations per second");
  for (const char* op : {"AttachOne", "LookupOne", "PostKey"})
    for (const char* n : {"1000", "1000000"})
      Reporter.Row(std::string("one ") + op + " at " + n + " records vs SQLite", std::string("BM_") + op + "/n" + n,
                   std::string("BM_") + op + "Sqlite/n" + n, 1e3);
}

}  // namespace

int main(int argc, char** argv) {
  return RunGridBenchmarks(argc, argv, Summary, [] {
    gOursMillion.reset();
    gSqliteMillion.reset();
  });
}
