// Bars added to an axis grid one at a time, each laying the grid out as a bar added outside
// an update does, and the same inside one BeginUpdate/EndUpdate of the grid: 100, 1 000
// and 10 000 bars. The cost of one bar should not grow with the bars already there, so the time per
// bar stays flat from 100 to 10 000.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/grids_bench_main.h"
#include "bench/summary.h"
#include "grids/axis/axis_grid.h"
#include "grids/axis/bars/axis_bar.h"
#include "grids/axis/bars/axis_bars.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/memory_dataset.h"
#include "platform/ui/forms.h"
#include "tests/grids/axis/axis_grid_double.h"

namespace {

// A grid with a window on a form, over an open dataset of three fields and a few records.
struct TBarsWorld {
  rtl::Owned<db::TMemoryDataSet> Data{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  rtl::Owned<ui::TForm> Form{rtl::Create<ui::TForm>(nullptr)};
  vd_test::TTitledAxisGridVd* Grid = nullptr;

  TBarsWorld() {
    Data->FieldDefs()->Add(u"id", db::ftInteger);
    Data->FieldDefs()->Add(u"name", db::ftString, 16);
    Data->FieldDefs()->Add(u"amount", db::ftFloat);
    for (int i = 1; i <= 20; ++i) Data->AddRecordData({i, u"name", i * 0.5});
    Source->SetDataSet(Data.get());
    Data->Open();
    Form->SetBounds(0, 0, 640, 480);
    Grid = rtl::Create<vd_test::TTitledAxisGridVd>(Form.get());
    Grid->SetParent(Form.get());
    Grid->SetBounds(0, 0, 600, 400);
    Grid->SetDataSource(Source.get());
    Grid->HandleNeeded();
  }
  ~TBarsWorld() {
    Form.reset();
    Source.reset();
    Data.reset();
  }
};

void AddBars(vd::TGridAxisBarsVd* Bars, int Count) {
  static const char16_t* kFields[] = {u"id", u"name", u"amount"};
  for (int i = 0; i < Count; ++i) Bars->Add()->SetFieldName(kFields[i % 3]);
}

// Count bars added to a grid that has none; the grid is made and freed outside the timing.
void BM_AddBars(benchmark::State& state, int Count, bool InOneUpdate) {
  for (auto _ : state) {
    state.PauseTiming();
    auto world = std::make_unique<TBarsWorld>();
    vd::TGridAxisBarsVd* bars = world->Grid->AxisBars();
    bars->Clear();
    state.ResumeTiming();
    if (InOneUpdate) world->Grid->BeginUpdate();
    AddBars(bars, Count);
    if (InOneUpdate) world->Grid->EndUpdate();
    state.PauseTiming();
    world.reset();
    state.ResumeTiming();
  }
  state.SetItemsProcessed(state.iterations() * Count);
  // The time of one bar, the figure that should stay flat.
  state.counters["per_bar"] = benchmark::Counter(static_cast<double>(state.iterations()) * Count,
                                                 benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK_CAPTURE(BM_AddBars, each100, 100, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AddBars, each1000, 1000, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AddBars, each10000, 10000, false)->Unit(benchmark::kMillisecond)->Iterations(1);
BENCHMARK_CAPTURE(BM_AddBars, update100, 100, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AddBars, update1000, 1000, true)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_AddBars, update10000, 10000, true)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

int main(int argc, char** argv) {
  return RunGridBenchmarks(
      argc, argv,
      [](bench::TSummaryReporter& reporter) {
        bench::TSummaryReporter::Heading("bars added per second");
        reporter.Row("one by one, 10 000 vs 100 bars", "BM_AddBars/each10000", "BM_AddBars/each100");
        reporter.Row("in one update, 10 000 vs 100 bars", "BM_AddBars/update10000", "BM_AddBars/update100");
      },
      [] {});
}
