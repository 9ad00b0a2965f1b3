// The in-memory table beside SQLite's in-memory database in one run, over the ten fields of
// the grid benchmarks (an integer id with a unique index, two short texts, a date, a float, a
// flag, three longer texts and a currency; bench/axis/frame_rows.h makes them from the row
// number). SQLite inserts in one transaction through a prepared statement and reads through
// prepared queries. Cases at a million records: the fill in three key orders with the heap
// it takes per record and where those bytes go, a million look-ups by key, a scan reading every field of every
// record, a sort by a text field then the id against ORDER BY and a restructure against
// copying the table; and one attach, one look-up and one post that changes a key at 1 000
// and at 1 000 000 records, which must cost the same up to the logarithm and the memory
// hierarchy (the summary sets each one's growth beside SQLite's, and under them the growth
// of one dependent read of memory over blocks as big as the two tables). The fill and the
// sort also run on varied records (bench/varied_data.h: no text repeats, keys scattered),
// the data the goals are taken on, beside the repeating ones.
//
// The cases build a million records: CI builds the program but does not run it.

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <numeric>
#include <random>
#include <string>
#include <utility>
#include <vector>

#include "bench/axis/frame_rows.h"
#include "bench/grids_bench_main.h"
#include "bench/summary.h"
#include "bench/varied_data.h"
#include "components/base/object_list.h"
#include "grids/memtable/mem_table_data.h"
#include "platform/rtl/datetime.h"

namespace {

namespace frame = bench::frame;

constexpr int kRows = 1000000;

enum TKeyOrder { kAscending, kDescending, kRandom };

// The rows in the order their keys reach the unique index: ascending, descending (what the
// default auto-increment hands out) or at random.
std::vector<int> Rows(int N, TKeyOrder Order) {
  std::vector<int> rows(static_cast<std::size_t>(N));
  for (int i = 0; i < N; ++i) rows[static_cast<std::size_t>(i)] = Order == kDescending ? N - 1 - i : i;
  if (Order == kRandom) std::shuffle(rows.begin(), rows.end(), std::mt19937(42));
  return rows;
}

std::vector<int> RandomRows(int N) { return Rows(N, kRandom); }

// Keys are even, 2 * Id, so that odd keys stay free for the attach and post cases.
int KeyOf(int Row) { return 2 * static_cast<int>(frame::Id(Row)); }

double VisitOf(int Row) {
  const frame::TCivilDate d = frame::Date(Row);
  return rtl::EncodeDate(static_cast<rtl::Word>(d.Year), static_cast<rtl::Word>(d.Month),
                         static_cast<rtl::Word>(d.Day));
}

// A record as varied as a user's: texts of its own in every text field (words drawn from a
// hash of the record number, so that neither prefixes nor lengths repeat), a unique key
// scattered over the records, a day and a weight of its own. Made before the clock runs,
// so that both sides are timed on storing the values, not on making them.
struct TVariedRow {
  int Key = 0;
  std::string Code, City, Patient, Doctor, Note;
  double Visit = 0;
  double Weight = 0;
  bool Paid = false;
  std::int64_t AmountCents = 0;
};

std::vector<TVariedRow> VariedRows(int N) {
  namespace varied = bench::varied;
  std::vector<TVariedRow> rows(static_cast<std::size_t>(N));
  for (int i = 0; i < N; ++i) {
    TVariedRow& row = rows[static_cast<std::size_t>(i)];
    const auto record = static_cast<std::uint64_t>(i);
    row.Key = 2 * static_cast<int>(varied::ScatteredKey(record, static_cast<std::uint64_t>(N)));
    row.Code = varied::Text(record, 1, 1);
    row.City = varied::Text(record, 1, 2);
    row.Patient = varied::Text(record, 2, 3);
    row.Doctor = varied::Text(record, 2, 4);
    row.Note = varied::Text(record, 2, 5);
    const frame::TCivilDate d = frame::Date(i, frame::TTexts::Distinct);
    row.Visit = rtl::EncodeDate(static_cast<rtl::Word>(d.Year), static_cast<rtl::Word>(d.Month),
                                static_cast<rtl::Word>(d.Day));
    row.Weight = frame::Weight(i, frame::TTexts::Distinct);
    row.Paid = varied::KeptByHalfFilter(record);
    row.AmountCents = frame::AmountCents(i);
  }
  return rows;
}

// Bytes the heap hands out now, the large blocks it maps on its own included.
double HeapInUse() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<double>(info.uordblks + info.hblkhd);
}

// ---- Ours -------------------------------------------------------------------------------

// The key index a table is made with: the unique one of every case, or for the breakdown of
// the bytes none or one that lets keys repeat (which keeps no hash of its keys).
enum TIndexKind { ikUnique, ikNone, ikRepeating };

struct TOurs {
  vd::TMemTableDataVd* Table = nullptr;
  vd::TMTIndexVd* Index = nullptr;

  // Words is the size of the one-word fields: a varied word is up to 20 characters long.
  explicit TOurs(TIndexKind Kind = ikUnique, int Words = 16) {
    Table = rtl::Create<vd::TMemTableDataVd>(nullptr);
    vd::TMTDataStructVd* structure = Table->DataStruct();
    structure->BuildDataFieldForDef(u"Id", db::ftInteger, 0, 0);
    structure->BuildDataFieldForDef(u"Code", db::ftString, Words, 0);
    structure->BuildDataFieldForDef(u"City", db::ftString, Words, 0);
    structure->BuildDataFieldForDef(u"Visit", db::ftDate, 0, 0);
    structure->BuildDataFieldForDef(u"Weight", db::ftFloat, 0, 0);
    structure->BuildDataFieldForDef(u"Paid", db::ftBoolean, 0, 0);
    structure->BuildDataFieldForDef(u"Patient", db::ftString, 48, 0);
    structure->BuildDataFieldForDef(u"Doctor", db::ftString, 48, 0);
    structure->BuildDataFieldForDef(u"Note", db::ftString, 48, 0);
    structure->BuildDataFieldForDef(u"Amount", db::ftCurrency, 0, 0);
    if (Kind == ikNone) return;
    Index = Table->RecordsList()->Indexes()->Add();
    Index->SetFields(u"Id");
    Index->SetUnical(Kind == ikUnique);
    Index->SetActive(true);
  }
  TOurs(const TOurs&) = delete;
  TOurs& operator=(const TOurs&) = delete;
  ~TOurs() { rtl::Free(Table); }

  vd::TRecordsListVd* List() const { return Table->RecordsList(); }

  // Row's values under Key, as a program hands them to the table: one value per field.
  void Attach(int Row, int Key) {
    vd::TMemoryRecordVd* rec = List()->NewRecord();
    rec->SetDataValue(0, vd::dvvValueVd, rtl::Variant(Key));
    rec->SetDataValue(1, vd::dvvValueVd, rtl::Variant(frame::Code(Row)));
    rec->SetDataValue(2, vd::dvvValueVd, rtl::Variant(frame::City(Row)));
    rec->SetDataValue(3, vd::dvvValueVd, rtl::Variant::FromDate(VisitOf(Row)));
    rec->SetDataValue(4, vd::dvvValueVd, rtl::Variant(frame::Weight(Row)));
    rec->SetDataValue(5, vd::dvvValueVd, rtl::Variant(frame::Paid(Row)));
    rec->SetDataValue(6, vd::dvvValueVd, rtl::Variant(frame::Patient(Row)));
    rec->SetDataValue(7, vd::dvvValueVd, rtl::Variant(frame::Doctor(Row)));
    rec->SetDataValue(8, vd::dvvValueVd, rtl::Variant(frame::Note(Row)));
    rec->SetDataValue(9, vd::dvvValueVd, rtl::Variant(rtl::Currency::FromRaw(frame::AmountCents(Row) * 100)));
    List()->AddRecord(rec);
  }
  void Fill(const std::vector<int>& Rows) {
    for (int row : Rows) Attach(row, KeyOf(row));
  }
  void Attach(const TVariedRow& Row) {
    vd::TMemoryRecordVd* rec = List()->NewRecord();
    rec->SetDataValue(0, vd::dvvValueVd, rtl::Variant(Row.Key));
    rec->SetDataValue(1, vd::dvvValueVd, rtl::Variant(Row.Code));
    rec->SetDataValue(2, vd::dvvValueVd, rtl::Variant(Row.City));
    rec->SetDataValue(3, vd::dvvValueVd, rtl::Variant::FromDate(Row.Visit));
    rec->SetDataValue(4, vd::dvvValueVd, rtl::Variant(Row.Weight));
    rec->SetDataValue(5, vd::dvvValueVd, rtl::Variant(Row.Paid));
    rec->SetDataValue(6, vd::dvvValueVd, rtl::Variant(Row.Patient));
    rec->SetDataValue(7, vd::dvvValueVd, rtl::Variant(Row.Doctor));
    rec->SetDataValue(8, vd::dvvValueVd, rtl::Variant(Row.Note));
    rec->SetDataValue(9, vd::dvvValueVd, rtl::Variant(rtl::Currency::FromRaw(Row.AmountCents * 100)));
    List()->AddRecord(rec);
  }
  void Fill(const std::vector<TVariedRow>& Rows) {
    for (const TVariedRow& row : Rows) Attach(row);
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
    Exec(
        "CREATE TABLE t(id INTEGER, code TEXT, city TEXT, visit REAL, weight REAL, paid INTEGER, patient TEXT, "
        "doctor TEXT, note TEXT, amount INTEGER); CREATE UNIQUE INDEX t_id ON t(id)");
    SqliteCheck(
        sqlite3_prepare_v2(Db, "INSERT INTO t VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10)", -1, &Insert, nullptr),
        Db);
    SqliteCheck(sqlite3_prepare_v2(Db, "SELECT rowid FROM t WHERE id = ?1", -1, &Lookup, nullptr), Db);
    SqliteCheck(sqlite3_prepare_v2(Db, "UPDATE t SET id = ?2 WHERE id = ?1", -1, &UpdateKey, nullptr), Db);
    SqliteCheck(sqlite3_prepare_v2(Db, "DELETE FROM t WHERE id = ?1", -1, &DeleteKey, nullptr), Db);
  }
  TSqlite(const TSqlite&) = delete;
  TSqlite& operator=(const TSqlite&) = delete;
  ~TSqlite() {
    Finalize();
    sqlite3_close(Db);
  }
  void Finalize() {
    for (sqlite3_stmt** s : {&Insert, &Lookup, &UpdateKey, &DeleteKey}) {
      sqlite3_finalize(*s);
      *s = nullptr;
    }
  }

  void Exec(const char* Sql) const { SqliteCheck(sqlite3_exec(Db, Sql, nullptr, nullptr, nullptr), Db); }

  static void BindText(sqlite3_stmt* Statement, int Column, const std::string& Text) {
    sqlite3_bind_text(Statement, Column, Text.data(), static_cast<int>(Text.size()), SQLITE_TRANSIENT);
  }
  void Attach(int Row, int Key) {
    sqlite3_bind_int(Insert, 1, Key);
    BindText(Insert, 2, frame::Code(Row));
    BindText(Insert, 3, frame::City(Row));
    sqlite3_bind_double(Insert, 4, VisitOf(Row));
    sqlite3_bind_double(Insert, 5, frame::Weight(Row));
    sqlite3_bind_int(Insert, 6, frame::Paid(Row) ? 1 : 0);
    BindText(Insert, 7, frame::Patient(Row));
    BindText(Insert, 8, frame::Doctor(Row));
    BindText(Insert, 9, frame::Note(Row));
    sqlite3_bind_int64(Insert, 10, frame::AmountCents(Row));
    SqliteCheck(sqlite3_step(Insert), Db);
    sqlite3_reset(Insert);
  }
  void Fill(const std::vector<int>& Rows) {
    Exec("BEGIN");
    for (int row : Rows) Attach(row, KeyOf(row));
    Exec("COMMIT");
  }
  void Attach(const TVariedRow& Row) {
    sqlite3_bind_int(Insert, 1, Row.Key);
    BindText(Insert, 2, Row.Code);
    BindText(Insert, 3, Row.City);
    sqlite3_bind_double(Insert, 4, Row.Visit);
    sqlite3_bind_double(Insert, 5, Row.Weight);
    sqlite3_bind_int(Insert, 6, Row.Paid ? 1 : 0);
    BindText(Insert, 7, Row.Patient);
    BindText(Insert, 8, Row.Doctor);
    BindText(Insert, 9, Row.Note);
    sqlite3_bind_int64(Insert, 10, Row.AmountCents);
    SqliteCheck(sqlite3_step(Insert), Db);
    sqlite3_reset(Insert);
  }
  void Fill(const std::vector<TVariedRow>& Rows) {
    Exec("BEGIN");
    for (const TVariedRow& row : Rows) Attach(row);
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

// ---- A million records inserted ----------------------------------------------------------

double gOursBytesPerRecord = 0;
double gSqliteBytesPerRecord = 0;

// The process's first fill also pays the system for every page of heap it touches for the
// first time, which the fills after it find already mapped. One fill, made and freed before
// the first timed one (of either side: both allocate from the same heap), leaves every case
// to time its own work.
void WarmHeap() {
  static const bool warmed = [] {
    TOurs ours;
    ours.Fill(Rows(kRows, kAscending));
    return true;
  }();
  benchmark::DoNotOptimize(warmed);
}

// The heap per record is that of the random order's fill.
void BM_Insert(benchmark::State& state, TKeyOrder Order) {
  WarmHeap();
  const std::vector<int> rows = Rows(kRows, Order);
  for (auto _ : state) {
    state.PauseTiming();
    const double before = HeapInUse();
    auto ours = std::make_unique<TOurs>();
    state.ResumeTiming();
    ours->Fill(rows);
    state.PauseTiming();
    if (Order == kRandom) gOursBytesPerRecord = (HeapInUse() - before) / kRows;
    ours.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
  state.counters["bytes_per_record"] = gOursBytesPerRecord;
}
BENCHMARK_CAPTURE(BM_Insert, Ascending, kAscending)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_Insert, Descending, kDescending)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_Insert, Random, kRandom)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_InsertSqlite(benchmark::State& state, TKeyOrder Order) {
  WarmHeap();
  const std::vector<int> rows = Rows(kRows, Order);
  for (auto _ : state) {
    state.PauseTiming();
    const double before = static_cast<double>(sqlite3_memory_used());
    auto sqlite = std::make_unique<TSqlite>();
    state.ResumeTiming();
    sqlite->Fill(rows);
    state.PauseTiming();
    if (Order == kRandom) gSqliteBytesPerRecord = (static_cast<double>(sqlite3_memory_used()) - before) / kRows;
    sqlite.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
  state.counters["bytes_per_record"] = gSqliteBytesPerRecord;
}
BENCHMARK_CAPTURE(BM_InsertSqlite, Ascending, kAscending)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_InsertSqlite, Descending, kDescending)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK_CAPTURE(BM_InsertSqlite, Random, kRandom)->Unit(benchmark::kMillisecond)->Iterations(2);

constexpr int kVariedWords = 24;

// Varied records in record order, their keys scattered: each reaches the unique index at a
// place of its own, and no text repeats.
void BM_InsertVaried(benchmark::State& state) {
  WarmHeap();
  const std::vector<TVariedRow> rows = VariedRows(kRows);
  for (auto _ : state) {
    state.PauseTiming();
    auto ours = std::make_unique<TOurs>(ikUnique, kVariedWords);
    state.ResumeTiming();
    ours->Fill(rows);
    state.PauseTiming();
    ours.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_InsertVaried)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_InsertVariedSqlite(benchmark::State& state) {
  WarmHeap();
  const std::vector<TVariedRow> rows = VariedRows(kRows);
  for (auto _ : state) {
    state.PauseTiming();
    auto sqlite = std::make_unique<TSqlite>();
    state.ResumeTiming();
    sqlite->Fill(rows);
    state.PauseTiming();
    sqlite.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_InsertVariedSqlite)->Unit(benchmark::kMillisecond)->Iterations(2);

// Where the heap per record goes, each part measured on its own random fill of a million
// records: the table without an index (records, the list's slots and the value blocks,
// whose bytes the blocks tell), then with a key index that lets keys repeat (its entries)
// and with the unique one (its entries and the hash of its keys). The list's slots are
// those of a pointer list of a million grown the same way.
struct TBreakdown {
  double Records = 0, Slots = 0, Values = 0, ValuesHeap = 0, Entries = 0, Hash = 0, Total = 0;
};
TBreakdown gBreakdown;

double FillHeap(TIndexKind Kind, double* Values = nullptr, double* ValuesHeap = nullptr) {
  const double before = HeapInUse();
  TOurs ours(Kind);
  ours.Fill(RandomRows(kRows));
  const double used = HeapInUse() - before;
  if (Values != nullptr) {
    double bytes = 0, footprint = 0;
    for (rtl::Integer r = 0; r < ours.List()->Count(); ++r) {
      const vd::TMTValuesVd* values = ours.List()->Rec(r)->Data().Values();
      bytes += static_cast<double>(values->Bytes());
      footprint += static_cast<double>(values->Footprint());
    }
    *Values = bytes;
    *ValuesHeap = footprint - bytes;
  }
  return used;
}

void BM_BytesBreakdown(benchmark::State& state) {
  WarmHeap();
  for (auto _ : state) {
    TBreakdown b;
    const double bare = FillHeap(ikNone, &b.Values, &b.ValuesHeap);
    {
      const double before = HeapInUse();
      vd::TObjectListVd slots;
      for (int i = 0; i < kRows; ++i) slots.Add(nullptr);
      b.Slots = HeapInUse() - before;
    }
    const double repeating = FillHeap(ikRepeating);
    b.Total = FillHeap(ikUnique);
    b.Records = bare - b.Slots - b.Values - b.ValuesHeap;
    b.Entries = repeating - bare;
    b.Hash = b.Total - repeating;
    for (double* part : {&b.Records, &b.Slots, &b.Values, &b.ValuesHeap, &b.Entries, &b.Hash, &b.Total})
      *part /= kRows;
    gBreakdown = b;
  }
  state.counters["bytes_per_record"] = gBreakdown.Total;
}
BENCHMARK(BM_BytesBreakdown)->Unit(benchmark::kMillisecond)->Iterations(1);

// ---- Look-ups, the scan and the sort over one million records ---------------------------

// Built once and shared by the cases that only read, or put the order back.
std::unique_ptr<TOurs> gOursMillion;
std::unique_ptr<TSqlite> gSqliteMillion;

TOurs& OursMillion() {
  if (!gOursMillion) {
    gOursMillion = std::make_unique<TOurs>();
    gOursMillion->Fill(RandomRows(kRows));
  }
  return *gOursMillion;
}

TSqlite& SqliteMillion() {
  if (!gSqliteMillion) {
    gSqliteMillion = std::make_unique<TSqlite>();
    gSqliteMillion->Fill(RandomRows(kRows));
  }
  return *gSqliteMillion;
}

// The million varied records of both sides, made for the sort and freed after it.
std::unique_ptr<TOurs> gOursVaried;
std::unique_ptr<TSqlite> gSqliteVaried;

TOurs& OursVaried() {
  if (!gOursVaried) {
    gOursVaried = std::make_unique<TOurs>(ikUnique, kVariedWords);
    gOursVaried->Fill(VariedRows(kRows));
  }
  return *gOursVaried;
}

TSqlite& SqliteVaried() {
  if (!gSqliteVaried) {
    gSqliteVaried = std::make_unique<TSqlite>();
    gSqliteVaried->Fill(VariedRows(kRows));
  }
  return *gSqliteVaried;
}

std::vector<int> RandomKeys(int N) {
  std::vector<int> keys;
  keys.reserve(static_cast<std::size_t>(N));
  for (int row : RandomRows(N)) keys.push_back(KeyOf(row));
  std::shuffle(keys.begin(), keys.end(), std::mt19937(7));
  return keys;
}

void BM_Lookup(benchmark::State& state) {
  TOurs& ours = OursMillion();
  const std::vector<int> keys = RandomKeys(kRows);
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
  const std::vector<int> keys = RandomKeys(kRows);
  for (auto _ : state) {
    sqlite3_int64 found = 0;
    for (int key : keys) found += sqlite.Find(key);
    benchmark::DoNotOptimize(found);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_LookupSqlite)->Unit(benchmark::kMillisecond)->Iterations(2);

// Every field of every record read in list order, as a dataset's scan reads them.
void BM_Scan(benchmark::State& state) {
  TOurs& ours = OursMillion();
  vd::TRecordsListVd* list = ours.List();
  for (auto _ : state) {
    std::int64_t sum = 0;
    for (rtl::Integer r = 0; r < list->Count(); ++r)
      for (rtl::Integer f = 0; f < 10; ++f) sum += list->GetValue(r, f).VarType();
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_Scan)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_ScanSqlite(benchmark::State& state) {
  TSqlite& sqlite = SqliteMillion();
  sqlite3_stmt* query = nullptr;
  SqliteCheck(sqlite3_prepare_v2(sqlite.Db, "SELECT * FROM t", -1, &query, nullptr), sqlite.Db);
  for (auto _ : state) {
    std::int64_t sum = 0;
    while (sqlite3_step(query) == SQLITE_ROW)
      for (int f = 0; f < 10; ++f) {
        switch (sqlite3_column_type(query, f)) {
          case SQLITE_INTEGER:
            sum += sqlite3_column_int64(query, f);
            break;
          case SQLITE_FLOAT:
            sum += static_cast<std::int64_t>(sqlite3_column_double(query, f));
            break;
          default:
            sum += sqlite3_column_bytes(query, f) + (sqlite3_column_text(query, f) != nullptr ? 1 : 0);
        }
      }
    sqlite3_reset(query);
    benchmark::DoNotOptimize(sum);
  }
  sqlite3_finalize(query);
  state.SetItemsProcessed(state.iterations() * kRows);
}
BENCHMARK(BM_ScanSqlite)->Unit(benchmark::kMillisecond)->Iterations(2);

// The list sorted by the patient's name, then the id, through the table's sort with the
// comparison by fields a program hands it; its key index rebuilt as the sort announces the
// whole list changed. Each round starts from the id order.
void SortByText(benchmark::State& state, TOurs& Ours) {
  vd::TMTDataStructVd* structure = Ours.Table->DataStruct();
  for (auto _ : state) {
    state.PauseTiming();
    Ours.List()->SortData(vd::TMTFieldsOrderVd(structure, u"Id"), nullptr);
    state.ResumeTiming();
    Ours.List()->SortData(vd::TMTFieldsOrderVd(structure, u"Patient;Id"), nullptr);
  }
  state.SetItemsProcessed(state.iterations() * kRows);
}

// Every row read in that order, as a sorted view needs them.
void SortByTextSqlite(benchmark::State& state, TSqlite& Sqlite) {
  sqlite3_stmt* query = nullptr;
  SqliteCheck(sqlite3_prepare_v2(Sqlite.Db, "SELECT rowid FROM t ORDER BY patient, id", -1, &query, nullptr),
              Sqlite.Db);
  for (auto _ : state) {
    sqlite3_int64 sum = 0;
    while (sqlite3_step(query) == SQLITE_ROW) sum += sqlite3_column_int64(query, 0);
    sqlite3_reset(query);
    benchmark::DoNotOptimize(sum);
  }
  sqlite3_finalize(query);
  state.SetItemsProcessed(state.iterations() * kRows);
}

void BM_SortByText(benchmark::State& state) { SortByText(state, OursMillion()); }
BENCHMARK(BM_SortByText)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_SortByTextSqlite(benchmark::State& state) { SortByTextSqlite(state, SqliteMillion()); }
BENCHMARK(BM_SortByTextSqlite)->Unit(benchmark::kMillisecond)->Iterations(2);

// The same sort over the varied records: nearly every patient's name is its own.
void BM_SortByTextVaried(benchmark::State& state) { SortByText(state, OursVaried()); }
BENCHMARK(BM_SortByTextVaried)->Unit(benchmark::kMillisecond)->Iterations(2);

void BM_SortByTextVariedSqlite(benchmark::State& state) { SortByTextSqlite(state, SqliteVaried()); }
BENCHMARK(BM_SortByTextVariedSqlite)->Unit(benchmark::kMillisecond)->Iterations(2);

// ---- A restructure of a million records ----------------------------------------------------

// The patient's name cut to 10 characters and a field added: every record converted, the
// key index read again.
void BM_Restructure(benchmark::State& state) {
  for (auto _ : state) {
    state.PauseTiming();
    auto ours = std::make_unique<TOurs>();
    ours->Fill(RandomRows(kRows));
    state.ResumeTiming();
    vd::TMTDataStructVd* copy = ours->Table->BeginRestruct();
    copy->DataFields(6)->SetSize(10);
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
    sqlite->Fill(RandomRows(kRows));
    sqlite->Finalize();
    state.ResumeTiming();
    sqlite->Exec(
        "BEGIN;"
        "CREATE TABLE t2(id INTEGER, code TEXT, city TEXT, visit REAL, weight REAL, paid INTEGER, patient TEXT, "
        "doctor TEXT, note TEXT, amount INTEGER, added INTEGER);"
        "INSERT INTO t2 SELECT id, code, city, visit, weight, paid, substr(patient, 1, 10), doctor, note, amount, "
        "NULL FROM t;"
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
int FreeKey(int N, int J) {
  return 2 * static_cast<int>(frame::Id(static_cast<int>((static_cast<long long>(J) * 7919) % N))) + 1;
}

constexpr int kBatch = 1000;

// One record attached with a key that falls anywhere among the others; each batch of them
// is deleted again, untimed, from the end.
void BM_AttachOne(benchmark::State& state, int N) {
  TOurs ours;
  ours.Fill(RandomRows(N));
  int j = 0;
  for (auto _ : state) {
    ours.Attach(j, FreeKey(N, j));
    if (++j == kBatch) {
      state.PauseTiming();
      for (; j > 0; --j) ours.List()->PersistDeleteRecord(ours.List()->Count() - 1);
      state.ResumeTiming();
    }
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_AttachOneSqlite(benchmark::State& state, int N) {
  TSqlite sqlite;
  sqlite.Fill(RandomRows(N));
  sqlite.Exec("BEGIN");
  int j = 0;
  for (auto _ : state) {
    sqlite.Attach(j, FreeKey(N, j));
    if (++j == kBatch) {
      state.PauseTiming();
      for (; j > 0; --j) sqlite.Run(sqlite.DeleteKey, FreeKey(N, j - 1));
      state.ResumeTiming();
    }
  }
  sqlite.Exec("COMMIT");
  state.SetItemsProcessed(state.iterations());
}

void BM_LookupOne(benchmark::State& state, int N) {
  TOurs ours;
  ours.Fill(RandomRows(N));
  const std::vector<int> keys = RandomKeys(N);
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
  TSqlite sqlite;
  sqlite.Fill(RandomRows(N));
  const std::vector<int> keys = RandomKeys(N);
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
  TOurs ours;
  ours.Fill(RandomRows(N));
  std::vector<int> positions(static_cast<std::size_t>(N));
  std::iota(positions.begin(), positions.end(), 0);
  std::shuffle(positions.begin(), positions.end(), std::mt19937(7));
  std::size_t i = 0;
  for (auto _ : state) {
    vd::TMemoryRecordVd* rec = ours.List()->Rec(positions[i]);
    rec->Edit();
    rec->SetDataValue(0, vd::dvvValueVd, rtl::Variant(rec->GetDataValue(0, vd::dvvValueVd).AsInteger() ^ 1));
    rec->Post();
    if (++i == positions.size()) i = 0;
  }
  state.SetItemsProcessed(state.iterations());
}

void BM_PostKeySqlite(benchmark::State& state, int N) {
  TSqlite sqlite;
  sqlite.Fill(RandomRows(N));
  std::vector<int> keys = RandomKeys(N);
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

// The memory's floor under those rows: one dependent read, a step of a pointer chase over a
// shuffled cycle of 64-byte lines, inside a block as big as the heap a table of N records
// takes (a random fill's, measured here). An operation that waits for such reads one after
// another cannot grow less from 1 000 to 1 000 000 records than this step does.
void BM_MemoryFloor(benchmark::State& state, int N) {
  double bytes = 0;
  {
    const double before = HeapInUse();
    TOurs ours;
    ours.Fill(RandomRows(N));
    bytes = HeapInUse() - before;
  }
  struct alignas(64) TLine {
    const TLine* Next;
  };
  std::vector<TLine> lines(std::max<std::size_t>(2, static_cast<std::size_t>(bytes) / sizeof(TLine)));
  std::vector<std::size_t> order(lines.size());
  std::iota(order.begin(), order.end(), 0);
  std::shuffle(order.begin(), order.end(), std::mt19937(11));
  for (std::size_t i = 0; i < order.size(); ++i) lines[order[i]].Next = &lines[order[(i + 1) % order.size()]];
  constexpr int kSteps = 100;
  const TLine* at = &lines[order[0]];
  for (auto _ : state) {
    for (int s = 0; s < kSteps; ++s) at = at->Next;
    benchmark::DoNotOptimize(at);
  }
  state.SetItemsProcessed(state.iterations() * kSteps);
  state.counters["block_bytes"] = bytes;
}

// A fixed number of operations, so that the table is filled once per case rather than
// once for each of the runs that would choose the count.
#define PER_OP(F)                                        \
  BENCHMARK_CAPTURE(F, n1000, 1000)->Iterations(100000); \
  BENCHMARK_CAPTURE(F, n1000000, kRows)->Iterations(20000)

PER_OP(BM_AttachOne);
PER_OP(BM_AttachOneSqlite);
PER_OP(BM_LookupOne);
PER_OP(BM_LookupOneSqlite);
PER_OP(BM_PostKey);
PER_OP(BM_PostKeySqlite);
PER_OP(BM_MemoryFloor);

void Summary(bench::TSummaryReporter& Reporter) {
  bench::TSummaryReporter::Heading("million records per second");
  for (const char* order : {"Ascending", "Descending", "Random"})
    Reporter.Row(std::string("insert 1 000 000, unique key, ") + order + " vs SQLite",
                 std::string("BM_Insert/") + order, std::string("BM_InsertSqlite/") + order, 1e6);
  Reporter.Row("1 000 000 random key look-ups vs SQLite prepared", "BM_Lookup", "BM_LookupSqlite", 1e6);
  Reporter.Row("scan of 1 000 000, every field vs SELECT *", "BM_Scan", "BM_ScanSqlite", 1e6);
  Reporter.Row("insert 1 000 000 varied, unique scattered key vs SQLite", "BM_InsertVaried", "BM_InsertVariedSqlite",
               1e6);
  Reporter.Row("sort by text, then id (+ index rebuild) vs ORDER BY", "BM_SortByText", "BM_SortByTextSqlite", 1e6);
  Reporter.Row("sort by varied text, then id (+ index rebuild) vs ORDER BY", "BM_SortByTextVaried",
               "BM_SortByTextVariedSqlite", 1e6);
  Reporter.Row("restructure 1 000 000 vs SQLite table copy", "BM_Restructure", "BM_RestructureSqlite", 1e6);
  bench::TSummaryReporter::Heading("heap bytes per record");
  bench::TSummaryReporter::PrintRow("ten fields with the unique index vs SQLite :memory:", gOursBytesPerRecord,
                                    gSqliteBytesPerRecord, true);
  if (gBreakdown.Total > 0) {
    const TBreakdown& b = gBreakdown;
    std::printf("\nwhere a record's heap bytes go (a fill of its own for each part):\n");
    const std::pair<const char*, double> parts[] = {{"record objects", b.Records},
                                                    {"the list's slots", b.Slots},
                                                    {"value blocks, their bytes", b.Values},
                                                    {"value blocks, the allocator's share", b.ValuesHeap},
                                                    {"key index entries", b.Entries},
                                                    {"key hash", b.Hash},
                                                    {"total", b.Total}};
    for (const auto& [what, bytes] : parts) std::printf("  %-40s %8.1f\n", what, bytes);
  }
  bench::TSummaryReporter::Heading("thousand operations per second");
  for (const char* op : {"AttachOne", "LookupOne", "PostKey"})
    for (const char* n : {"1000", "1000000"})
      Reporter.Row(std::string("one ") + op + " at " + n + " records vs SQLite", std::string("BM_") + op + "/n" + n,
                   std::string("BM_") + op + "Sqlite/n" + n, 1e3);
  bench::TSummaryReporter::Heading("times slower at 1 000 000 records than at 1 000",
                                   "ratio = peer / ours, above 1 ours grows less");
  for (const char* op : {"AttachOne", "LookupOne", "PostKey"}) {
    const std::string ours = std::string("BM_") + op;
    const std::string sqlite = ours + "Sqlite";
    Reporter.GrowthRow(std::string("one ") + op + ", 1 000 -> 1 000 000 vs SQLite's", ours + "/n1000",
                       ours + "/n1000000", sqlite + "/n1000", sqlite + "/n1000000");
  }
  const double floorSmall = Reporter.Rate("BM_MemoryFloor/n1000");
  const double floorLarge = Reporter.Rate("BM_MemoryFloor/n1000000");
  if (floorSmall > 0 && floorLarge > 0)
    std::printf("memory floor, one dependent read in a block of the table's heap: %.1f ns at 1 000, %.1f ns at "
                "1 000 000 records: %.2f x\n",
                1e9 / floorSmall, 1e9 / floorLarge, floorSmall / floorLarge);
}

}  // namespace

int main(int argc, char** argv) {
  return RunGridBenchmarks(argc, argv, Summary, [] {
    gOursMillion.reset();
    gSqliteMillion.reset();
    gOursVaried.reset();
    gSqliteVaried.reset();
  });
}
