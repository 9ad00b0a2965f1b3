// The data grid standing up over the in-memory table of the grouping tests
// (tests/grids/axis/grouping/grouping_fixture.h) at 20 000, 100 000 and 1 000 000 records,
// and its grouping switched on, beside SQLite's GROUP BY over the same keys:
//
//   show    the grid made on a form, given the table and shown, its 40 rows laid out and
//           painted (pango text);
//   grouped the same with the grid's two grouping levels (below) on before it is shown:
//           every row of the group tree takes its height as the grid stands up;
//   group   two grouping levels added (G1 = record / 1 000, G2 = record / 100) and grouping
//           switched on, every group opened, the grid painted;
//   sqlite  SELECT G1, G2, count(*) FROM t GROUP BY G1, G2 over an in-memory table of the
//           same two keys, every row stepped through.
//
// Keys in record order suit every cache and trail a build keeps, so the same is measured on
// data as varied as a user's (bench/varied_data.h): ten fields whose texts do not repeat and
// one integer key of 11 values scattered over the records,
//
//   scattered         one grouping level on the scattered key switched on over a shown
//                     grid, its groups opened, the grid painted;
//   sqlite_scattered  SELECT K, count(*) FROM t GROUP BY K over an in-memory table holding
//                     the same eleven fields, every row stepped through;
//
// the two interleaved, kRepeats times each at every size, on one table per size; the closing
// table gives the medians.
//
// Each case runs once per size (a million-record show is a single user action), thread CPU
// time; the table is filled before its timing and freed after. The closing table gives
// nanoseconds per record (flat from 20 000 to 1 000 000 records when nothing a grid shows
// costs the square of its rows) and the grouping against SQLite's GROUP BY.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "bench/axis/grouped_frame_table.h"
#include "bench/dbgrid/dbgrid_bench_grid.h"
#include "bench/grids_bench_main.h"
#include "bench/summary.h"
#include "bench/varied_data.h"
#include "grids/axis/grouping/group_data_tree.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/utf.h"
#include "platform/ui/forms.h"
#include "tests/grids/axis/grouping/grouping_fixture.h"

namespace {

namespace bd = bench::dbgrid;
namespace fr = bench::frame;

constexpr int kSizes[] = {20000, 100000, 1000000};
constexpr int kVisibleRows = 40;
constexpr int kScatteredGroups = 11;
constexpr int kRepeats = 5;

// The table and, once shown, the grid over it on a borderless form.
struct TShownTable {
  rtl::Owned<vd_test::TMemTableDataSet> Data{rtl::Create<vd_test::TMemTableDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  rtl::Owned<ui::TForm> Form{rtl::Create<ui::TForm>(nullptr)};
  bd::TBenchDBGridVd* Grid = nullptr;

  explicit TShownTable(int Records) {
    fr::FillGroupedFrameTable(Data.get(), Records);
    Data->Open();
    Source->SetDataSet(Data.get());
  }
  ~TShownTable() {
    Form.reset();
    Source.reset();
    Data.reset();
  }

  static void Pump() {
    gGridBenchHeadless->Pump();
    gGridBenchHeadless->ClearInvalidations();
  }

  void Show(bool Grouped = false) {
    Grid = bd::MakeFrameGrid(Form.get());
    for (const char16_t* name : fr::kGroupFields) {
      vd::TColumnVd* column = Grid->Columns()->Add();
      column->SetFieldName(name);
      column->SetVisible(false);
    }
    if (Grouped) {
      AddLevels();
      Grid->DataGrouping()->SetActive(true);
    }
    Grid->SetDataSource(Source.get());
    Form->Show();
    Pump();
    bd::FitFrameGridToRows(Grid, Form.get(), kVisibleRows);
    Grid->Invalidate();
    Grid->Update();
    Pump();
  }

  void AddLevels() {
    for (int i = 0; i < 2; ++i) {
      auto* level = static_cast<vd::TDBGridVdDataGroupLevelVd*>(Grid->DataGrouping()->GroupLevels()->Add());
      level->SetColumn(Grid->Columns()->Columns(fr::kColumns + i));
    }
  }

  void Group() {
    AddLevels();
    Grid->DataGrouping()->SetActive(true);
    vd::TGridGroupDataTreeVd* tree = Grid->DataGrouping()->GroupDataTree();
    if (tree->FlatVisibleCount() == 0) tree->RebuildDataTreeEx(Data.get());
    tree->ExpandLevel(1);
    tree->ExpandLevel(2);
    Grid->Invalidate();
    Grid->Update();
    Pump();
  }
};

std::unique_ptr<TShownTable> gTable;

void FreeScattered();

void FreeTables() {
  gTable.reset();
  FreeScattered();
}

std::string CaseName(const char* Operation, int Records) {
  return std::string("group_show/") + Operation + "/rows" + std::to_string(Records);
}

// Seconds per case, for the closing table.
std::map<std::string, double> gSeconds;

void Record(benchmark::State& state, const std::string& Name, double Seconds, int Records) {
  gSeconds[Name] = Seconds;
  state.SetIterationTime(Seconds);
  state.SetItemsProcessed(Records);
}

double ThreadSeconds() {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void Show(benchmark::State& state, int Records, bool Grouped) {
  for (auto _ : state) {
    gTable.reset();
    gTable = std::make_unique<TShownTable>(Records);
    const double start = ThreadSeconds();
    gTable->Show(Grouped);
    Record(state, CaseName(Grouped ? "grouped" : "show", Records), ThreadSeconds() - start, Records);
    if (Grouped) {
      state.counters["rows"] = gTable->Grid->RowCount();
      gTable.reset();
    }
  }
}

void Group(benchmark::State& state, int Records) {
  for (auto _ : state) {
    if (!gTable || gTable->Data->StoredRecordCount() != Records || gTable->Grid == nullptr ||
        gTable->Grid->DataGrouping()->Active()) {
      gTable.reset();
      gTable = std::make_unique<TShownTable>(Records);
      gTable->Show();
    }
    const double start = ThreadSeconds();
    gTable->Group();
    Record(state, CaseName("group", Records), ThreadSeconds() - start, Records);
    const rtl::Integer rows = gTable->Grid->DataGrouping()->GroupDataTree()->FlatVisibleCount();
    state.counters["rows"] = rows;
    gTable.reset();
  }
}

void SqliteCheck(int Code, sqlite3* Db) {
  if (Code != SQLITE_OK && Code != SQLITE_DONE && Code != SQLITE_ROW) bd::Abort(std::string("SQLite: ") + sqlite3_errmsg(Db));
}

void SqliteGroupBy(benchmark::State& state, int Records) {
  sqlite3* db = nullptr;
  SqliteCheck(sqlite3_open(":memory:", &db), db);
  SqliteCheck(sqlite3_exec(db, "CREATE TABLE t(g1 INTEGER, g2 INTEGER); BEGIN", nullptr, nullptr, nullptr), db);
  sqlite3_stmt* insert = nullptr;
  SqliteCheck(sqlite3_prepare_v2(db, "INSERT INTO t VALUES(?1, ?2)", -1, &insert, nullptr), db);
  for (int r = 0; r < Records; ++r) {
    sqlite3_bind_int(insert, 1, r / fr::kGroup1);
    sqlite3_bind_int(insert, 2, r / fr::kGroup2);
    SqliteCheck(sqlite3_step(insert), db);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  SqliteCheck(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
  sqlite3_stmt* query = nullptr;
  SqliteCheck(sqlite3_prepare_v2(db, "SELECT g1, g2, count(*) FROM t GROUP BY g1, g2", -1, &query, nullptr), db);
  for (auto _ : state) {
    const double start = ThreadSeconds();
    long groups = 0;
    while (sqlite3_step(query) == SQLITE_ROW) groups += sqlite3_column_int(query, 2) > 0 ? 1 : 0;
    sqlite3_reset(query);
    Record(state, CaseName("sqlite", Records), ThreadSeconds() - start, Records);
    state.counters["groups"] = static_cast<double>(groups);
  }
  sqlite3_finalize(query);
  sqlite3_close(db);
}


// ---- scattered keys over texts that do not repeat ----

namespace vr = bench::varied;

constexpr const char16_t* kScatteredKeyField = u"K";

int ScatteredGroup(int Record, int Records) {
  return static_cast<int>(vr::ScatteredKey(static_cast<std::uint64_t>(Record), static_cast<std::uint64_t>(Records)) %
                          kScatteredGroups);
}

// The frame table's ten fields with texts of their own in every record, and the key K.
void FillScatteredTable(db::TMemoryDataSet* Data, int Records) {
  db::TFieldDefs* defs = Data->FieldDefs();
  fr::AddFrameFieldDefs(defs);
  defs->Add(kScatteredKeyField, db::ftInteger);
  Data->ReserveRecords(static_cast<std::size_t>(Records));
  for (int r = 0; r < Records; ++r) {
    const auto u = static_cast<std::uint64_t>(r);
    const fr::TCivilDate d = fr::Date(r, fr::TTexts::Distinct);
    Data->AddRecordData({static_cast<int>(fr::Id(r)), vr::Utf16(vr::Word(u, 1)), vr::Utf16(vr::Word(u, 2)),
                         rtl::Variant::FromDate(rtl::EncodeDate(static_cast<rtl::Word>(d.Year),
                                                                static_cast<rtl::Word>(d.Month),
                                                                static_cast<rtl::Word>(d.Day))),
                         fr::Weight(r, fr::TTexts::Distinct), fr::Paid(r), vr::Utf16(vr::Text(u, 2, 3)),
                         vr::Utf16(vr::Text(u, 2, 4)), vr::Utf16(vr::Text(u, 3, 5)),
                         static_cast<double>(fr::AmountCents(r)) / 100, ScatteredGroup(r, Records)});
  }
}

// The varied table of one size, kept over the repetitions; each grouping gets a grid of its
// own, shown before the timing as a user's grid is before grouping is switched on.
struct TScatteredTable {
  int Records;
  rtl::Owned<vd_test::TMemTableDataSet> Data{rtl::Create<vd_test::TMemTableDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  rtl::Owned<ui::TForm> Form;
  bd::TBenchDBGridVd* Grid = nullptr;

  explicit TScatteredTable(int ARecords) : Records(ARecords) {
    FillScatteredTable(Data.get(), Records);
    Data->Open();
    Source->SetDataSet(Data.get());
  }
  ~TScatteredTable() {
    Form.reset();
    Source.reset();
    Data.reset();
  }

  void Show() {
    Form.reset();
    Form.reset(rtl::Create<ui::TForm>(nullptr));
    Grid = bd::MakeFrameGrid(Form.get());
    vd::TColumnVd* key = Grid->Columns()->Add();
    key->SetFieldName(kScatteredKeyField);
    key->SetVisible(false);
    Grid->SetDataSource(Source.get());
    Form->Show();
    TShownTable::Pump();
    bd::FitFrameGridToRows(Grid, Form.get(), kVisibleRows);
    Grid->Invalidate();
    Grid->Update();
    TShownTable::Pump();
  }

  void Group() {
    auto* level = static_cast<vd::TDBGridVdDataGroupLevelVd*>(Grid->DataGrouping()->GroupLevels()->Add());
    level->SetColumn(Grid->Columns()->Columns(fr::kColumns));
    Grid->DataGrouping()->SetActive(true);
    vd::TGridGroupDataTreeVd* tree = Grid->DataGrouping()->GroupDataTree();
    if (tree->FlatVisibleCount() == 0) tree->RebuildDataTreeEx(Data.get());
    tree->ExpandLevel(1);
    Grid->Invalidate();
    Grid->Update();
    TShownTable::Pump();
  }
};

std::unique_ptr<TScatteredTable> gScattered;

// The seconds of every repetition, for the medians.
std::map<std::string, std::vector<double>> gRepeats;

double Median(std::vector<double> Values) {
  if (Values.empty()) return 0;
  std::sort(Values.begin(), Values.end());
  const size_t n = Values.size();
  return n % 2 != 0 ? Values[n / 2] : (Values[n / 2 - 1] + Values[n / 2]) / 2;
}

TScatteredTable& ScatteredTable(int Records) {
  if (!gScattered || gScattered->Records != Records) {
    gTable.reset();
    gScattered.reset();
    gScattered = std::make_unique<TScatteredTable>(Records);
  }
  return *gScattered;
}

void Scattered(benchmark::State& state, int Records) {
  TScatteredTable& table = ScatteredTable(Records);
  for (auto _ : state) {
    table.Show();
    const double start = ThreadSeconds();
    table.Group();
    const double seconds = ThreadSeconds() - start;
    const std::string name = CaseName("scattered", Records);
    gRepeats[name].push_back(seconds);
    Record(state, name, seconds, Records);
    vd::TGridGroupDataTreeVd* tree = table.Grid->DataGrouping()->GroupDataTree();
    state.counters["rows"] = tree->FlatVisibleCount();
    state.counters["groups"] = tree->Root()->Count();
    table.Form.reset();
    table.Grid = nullptr;
  }
}

// The same eleven fields in SQLite, made once per size and kept over the repetitions.
struct TSqliteScattered {
  int Records = 0;
  sqlite3* Db = nullptr;
  sqlite3_stmt* Query = nullptr;
  ~TSqliteScattered() {
    sqlite3_finalize(Query);
    sqlite3_close(Db);
  }
};

std::unique_ptr<TSqliteScattered> gSqliteScattered;

TSqliteScattered& SqliteScatteredTable(int Records) {
  if (gSqliteScattered && gSqliteScattered->Records == Records) return *gSqliteScattered;
  gSqliteScattered = std::make_unique<TSqliteScattered>();
  TSqliteScattered& t = *gSqliteScattered;
  t.Records = Records;
  sqlite3*& db = t.Db;
  SqliteCheck(sqlite3_open(":memory:", &db), db);
  SqliteCheck(sqlite3_exec(db,
                           "CREATE TABLE t(id INTEGER, code TEXT, city TEXT, visit REAL, weight REAL, paid INTEGER, "
                           "patient TEXT, doctor TEXT, note TEXT, amount REAL, k INTEGER); BEGIN",
                           nullptr, nullptr, nullptr),
              db);
  sqlite3_stmt* insert = nullptr;
  SqliteCheck(sqlite3_prepare_v2(db, "INSERT INTO t VALUES(?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)", -1, &insert,
                                 nullptr),
              db);
  for (int r = 0; r < Records; ++r) {
    const auto u = static_cast<std::uint64_t>(r);
    const fr::TCivilDate d = fr::Date(r, fr::TTexts::Distinct);
    const std::string texts[] = {vr::Word(u, 1), vr::Word(u, 2), vr::Text(u, 2, 3), vr::Text(u, 2, 4),
                                 vr::Text(u, 3, 5)};
    sqlite3_bind_int64(insert, 1, fr::Id(r));
    sqlite3_bind_text(insert, 2, texts[0].c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 3, texts[1].c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(insert, 4,
                        static_cast<double>(rtl::EncodeDate(static_cast<rtl::Word>(d.Year),
                                                            static_cast<rtl::Word>(d.Month),
                                                            static_cast<rtl::Word>(d.Day))));
    sqlite3_bind_double(insert, 5, fr::Weight(r, fr::TTexts::Distinct));
    sqlite3_bind_int(insert, 6, fr::Paid(r) ? 1 : 0);
    sqlite3_bind_text(insert, 7, texts[2].c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 8, texts[3].c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_text(insert, 9, texts[4].c_str(), -1, SQLITE_TRANSIENT);
    sqlite3_bind_double(insert, 10, static_cast<double>(fr::AmountCents(r)) / 100);
    sqlite3_bind_int(insert, 11, ScatteredGroup(r, Records));
    SqliteCheck(sqlite3_step(insert), db);
    sqlite3_reset(insert);
  }
  sqlite3_finalize(insert);
  SqliteCheck(sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr), db);
  SqliteCheck(sqlite3_prepare_v2(db, "SELECT k, count(*) FROM t GROUP BY k", -1, &t.Query, nullptr), db);
  return t;
}

void SqliteScattered(benchmark::State& state, int Records) {
  TSqliteScattered& t = SqliteScatteredTable(Records);
  for (auto _ : state) {
    const double start = ThreadSeconds();
    long groups = 0;
    long records = 0;
    while (sqlite3_step(t.Query) == SQLITE_ROW) {
      ++groups;
      records += sqlite3_column_int(t.Query, 1);
    }
    sqlite3_reset(t.Query);
    const double seconds = ThreadSeconds() - start;
    const std::string name = CaseName("sqlite_scattered", Records);
    gRepeats[name].push_back(seconds);
    Record(state, name, seconds, Records);
    state.counters["groups"] = static_cast<double>(groups);
    if (records != Records) bd::Abort("SQLite counted " + std::to_string(records) + " records");
  }
}

void FreeScattered() {
  gScattered.reset();
  gSqliteScattered.reset();
}

void Register() {
  for (const int records : kSizes) {
    benchmark::RegisterBenchmark(CaseName("show", records).c_str(), Show, records, false)
        ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(CaseName("grouped", records).c_str(), Show, records, true)
        ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(CaseName("group", records).c_str(), Group, records)
        ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark(CaseName("sqlite", records).c_str(), SqliteGroupBy, records)
        ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
  }
  for (const int records : kSizes) {
    for (int i = 0; i < kRepeats; ++i) {
      benchmark::RegisterBenchmark(CaseName("scattered", records).c_str(), Scattered, records)
          ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
      benchmark::RegisterBenchmark(CaseName("sqlite_scattered", records).c_str(), SqliteScattered, records)
          ->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);
    }
  }
}

void Summary(bench::TSummaryReporter&) {
  std::printf("\n%-10s | %12s %12s %12s %12s | %10s\n", "records", "show ns/rec", "grouped ns/rec",
              "group ns/rec", "sqlite ns/rec", "group/sql");
  for (const int records : kSizes) {
    const double show = gSeconds[CaseName("show", records)];
    const double grouped = gSeconds[CaseName("grouped", records)];
    const double group = gSeconds[CaseName("group", records)];
    const double sql = gSeconds[CaseName("sqlite", records)];
    std::printf("%-10d | %12.1f %12.1f %12.1f %12.1f | %10.2f\n", records, 1e9 * show / records,
                1e9 * grouped / records, 1e9 * group / records, 1e9 * sql / records, sql > 0 ? group / sql : 0.0);
  }
  const int last = kSizes[std::size(kSizes) - 1];
  std::printf("at %d records: shown %.3f s, shown grouped %.3f s\n", last, gSeconds[CaseName("show", last)],
              gSeconds[CaseName("grouped", last)]);
  std::printf("\nscattered key, %d groups, texts that do not repeat: medians of %d interleaved runs\n",
              kScatteredGroups, kRepeats);
  std::printf("%-10s | %14s %14s | %10s\n", "records", "grouping s", "sqlite s", "sql/ours");
  for (const int records : kSizes) {
    const double ours = Median(gRepeats[CaseName("scattered", records)]);
    const double sql = Median(gRepeats[CaseName("sqlite_scattered", records)]);
    if (ours <= 0) continue;
    std::printf("%-10d | %14.4f %14.4f | %10.2f\n", records, ours, sql, sql / ours);
  }
}

}  // namespace

int main(int argc, char** argv) {
  Register();
  return RunGridBenchmarks(argc, argv, Summary, FreeTables);
}
