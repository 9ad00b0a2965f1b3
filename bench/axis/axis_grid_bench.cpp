// The axis grid over a million records with a lookup column on a 40-row page: a page of
// scrolling near the start and near the end (the same cost), and the page's lookup texts
// from the cache over 1 000 and 1 000 000 pairs beside the lookup dataset's own Lookup, and
// the filling of the cache.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/grids_bench_main.h"
#include "bench/summary.h"
#include "grids/axis/axis_grid.h"
#include "grids/axis/bars/axis_bar.h"
#include "grids/axis/bars/axis_bars.h"
#include "grids/axis/bars/lookup_data.h"
#include "grids/start/grid_units.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/memory_dataset.h"
#include "platform/gfx/gfx_unit.h"
#include "platform/rtl/units.h"
#include "platform/rtl/utf.h"
#include "platform/sys/sys_unit.h"
#include "platform/ui/ui_unit.h"
#include "platform/win/headless/headless.h"
#include "platform/win/win_unit.h"
#include "tests/grids/axis/axis_grid_double.h"

namespace {

constexpr int kRecords = 1000000;
constexpr int kPageRows = 40;
constexpr int kLookupPageRecord = 500000;

// What the data grid will add that the page needs: a title font and the line answers.
using TBenchAxisGridVd = vd_test::TTitledAxisGridVd;

// The customer key of an order.
int CustomerOf(int Order) { return static_cast<int>((Order * 7919LL) % kRecords) + 1; }

// Pairs lookup pairs: ids 1..Pairs, or the customers of Pairs orders from FirstOrder on.
struct TLookupTable {
  rtl::Owned<db::TMemoryDataSet> DataSet{rtl::Create<db::TMemoryDataSet>(nullptr)};
  explicit TLookupTable(int Pairs, int FirstOrder = 0) {
    DataSet->FieldDefs()->Add(u"id", db::ftInteger);
    DataSet->FieldDefs()->Add(u"name", db::ftString, 16);
    DataSet->ReserveRecords(static_cast<std::size_t>(Pairs));
    for (int i = 1; i <= Pairs; ++i) {
      const int id = FirstOrder > 0 ? CustomerOf(FirstOrder + i - 1) : i;
      DataSet->AddRecordData({id, u"name " + rtl::Utf8ToString(std::to_string(id))});
    }
    DataSet->Open();
  }
};

// A million orders whose customer keys spread over a million ids, behind the grid.
struct TBenchWorld {
  rtl::Owned<db::TMemoryDataSet> Orders{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  TLookupTable Small{1000};
  TLookupTable Large{kRecords};
  // A thousand pairs that hold the customers of the looked-up page, so that both sizes
  // answer every row of it and differ in nothing but size.
  TLookupTable SmallOfPage{1000, kLookupPageRecord - 100};
  TBenchAxisGridVd* Grid = nullptr;
  vd::TAxisBarVd* LookupBar = nullptr;
  db::TDataSet* CurrentLookup = nullptr;

  TBenchWorld() {
    Orders->FieldDefs()->Add(u"id", db::ftInteger);
    Orders->FieldDefs()->Add(u"cust", db::ftInteger);
    Orders->ReserveRecords(kRecords);
    for (int i = 1; i <= kRecords; ++i) Orders->AddRecordData({i, CustomerOf(i)});
    Source->SetDataSet(Orders.get());
    Orders->Open();
    Grid = rtl::Create<TBenchAxisGridVd>(nullptr);
    Grid->SetDataSource(Source.get());
    Grid->AxisBars()->Clear();
    Grid->AxisBars()->Add()->SetFieldName(u"id");
    LookupBar = Grid->AxisBars()->Add();
    LookupBar->SetFieldName(u"cust");
    vd::TDBLookupDataVd* params = LookupBar->LookupParams();
    params->SetKeyFieldNames(u"cust");
    params->SetLookupKeyFieldNames(u"id");
    params->SetLookupDisplayFieldName(u"name");
    Grid->DataLink()->SetBufferCount(kPageRows);
  }
  ~TBenchWorld() { rtl::Free(Grid); }

  void UseLookup(db::TDataSet* Lookup, bool Cached) {
    vd::TDBLookupDataVd* params = LookupBar->LookupParams();
    if (CurrentLookup != Lookup) {
      params->SetLookupCache(false);
      params->SetLookupDataSet(Lookup);
      CurrentLookup = Lookup;
    }
    params->SetLookupCache(Cached);
  }
  void MoveTo(int Record) {
    Orders->SetRecNo(Record);
    Grid->DataLink()->MoveBy(0);
  }
  // Every visible row's text of every bar, as a paint of the page reads them.
  std::size_t ReadPage() {
    std::size_t chars = 0;
    db::TDataLink* link = Grid->DataLink();
    const rtl::Integer active = link->ActiveRecord();
    for (rtl::Integer r = 0; r < link->RecordCount(); ++r) {
      link->SetActiveRecord(r);
      for (rtl::Integer b = 0; b < Grid->AxisBars()->Count(); ++b)
        chars += Grid->AxisBars()->AxisBar(b)->DisplayText().size();
    }
    link->SetActiveRecord(active);
    return chars;
  }
};

std::unique_ptr<TBenchWorld> gWorld;

TBenchWorld& World() {
  if (!gWorld) gWorld = std::make_unique<TBenchWorld>();
  return *gWorld;
}

// Each step moves the link's window a page down or back up from Record and reads the page.
void BM_PageScroll(benchmark::State& state, int Record) {
  TBenchWorld& w = World();
  w.UseLookup(w.Small.DataSet.get(), true);
  w.MoveTo(Record);
  int direction = kPageRows;
  for (auto _ : state) {
    w.Grid->DataLink()->MoveBy(direction);
    direction = -direction;
    benchmark::DoNotOptimize(w.ReadPage());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_PageScroll, record10, 10)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PageScroll, record900000, 900000)->Unit(benchmark::kMicrosecond);

// The page's texts with the lookup over Pairs pairs, from the cache or the dataset's Lookup.
void BM_LookupPage(benchmark::State& state, int Pairs, bool Cached) {
  TBenchWorld& w = World();
  w.UseLookup(Pairs > 1000 ? w.Large.DataSet.get() : w.SmallOfPage.DataSet.get(), Cached);
  w.MoveTo(kLookupPageRecord);
  for (auto _ : state) benchmark::DoNotOptimize(w.ReadPage());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_LookupPage, cache1000, 1000, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LookupPage, cache1000000, 1000000, true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LookupPage, dataset1000, 1000, false)->Unit(benchmark::kMicrosecond);
// A linear search of a million records per row: two pages are enough to time it.
BENCHMARK_CAPTURE(BM_LookupPage, dataset1000000, 1000000, false)->Iterations(2)->Unit(benchmark::kMillisecond);

// The cache filled anew from the lookup dataset: read, sorted and hashed.
void BM_LookupCacheRefresh(benchmark::State& state, int Pairs) {
  TBenchWorld& w = World();
  w.UseLookup(Pairs > 1000 ? w.Large.DataSet.get() : w.SmallOfPage.DataSet.get(), true);
  for (auto _ : state) w.LookupBar->LookupParams()->RefreshLookupListCache();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_LookupCacheRefresh, cache1000, 1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_LookupCacheRefresh, cache1000000, 1000000)->Iterations(3)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunGridBenchmarks(
      argc, argv,
      [](bench::TSummaryReporter& reporter) {
        bench::TSummaryReporter::Heading("pages per second");
        reporter.Row("page scroll at record 900 000 vs at record 10", "BM_PageScroll/record900000",
                     "BM_PageScroll/record10");
        reporter.Row("cached page, 1 000 000 pairs vs 1 000 pairs", "BM_LookupPage/cache1000000",
                     "BM_LookupPage/cache1000");
        reporter.Row("cached vs dataset Lookup, 1 000 pairs", "BM_LookupPage/cache1000", "BM_LookupPage/dataset1000");
        reporter.Row("cached vs dataset Lookup, 1 000 000 pairs", "BM_LookupPage/cache1000000",
                     "BM_LookupPage/dataset1000000");
      },
      [] {
        gWorld.reset();
      });
}
