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
// Each case runs once per size (a million-record show is a single user action), thread CPU
// time; the table is filled before its timing and freed after. The closing table gives
// nanoseconds per record (flat from 20 000 to 1 000 000 records when nothing a grid shows
// costs the square of its rows) and the grouping against SQLite's GROUP BY.

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <ctime>
#include <iterator>
#include <map>
#include <memory>
#include <string>

#include "bench/axis/grouped_frame_table.h"
#include "bench/dbgrid/dbgrid_bench_grid.h"
#include "bench/grids_bench_main.h"
#include "bench/summary.h"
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

void FreeTables() { gTable.reset(); }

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
}

}  // namespace

int main(int argc, char** argv) {
  Register();
  return RunGridBenchmarks(argc, argv, Summary, FreeTables);
}
