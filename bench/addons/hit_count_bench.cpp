// The search panel's hit count over a table that offers the in-memory-table interface: the
// count in its own thread, which asks the main thread for every row through one synchronised
// call, against the count without a thread, which reads the same rows on the main thread
// directly, both over 1 000 000 records in the same run: rows per second on both sides, and
// their ratio is the price of the call per row. Then a keystroke's share of the count (the
// running count stopped, waited for and freed, a new one started) over 1 000 and 1 000 000
// records: the stop never waits for the rows still to come, so both cost the same.
//
// The counts run one iteration each (the threaded one takes seconds), timed by the wall
// clock: the threaded count's work is split between two threads.
//
// Measured (taskset -c 7, Release, on a shared machine with a load of 5):
//
//   count of 1 000 000 rows (2 columns)   in its thread 321 000 rows/s, without 1 508 000 rows/s
//   keystroke during a count              1 000 rows 14.6 us, 1 000 000 rows 13.2 us (medians
//                                         of four repetitions; single runs spread 13 to 21 us)
//
// The synchronised call per row makes the threaded count about five times slower than the
// direct one: the price of a user interface that stays responsive while it counts.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/grids_bench_main.h"
#include "bench/summary.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/search/grid_search_panel.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/rtl/utf.h"
#include "platform/sys/thread.h"
#include "platform/ui/forms.h"
#include "tests/grids/axis/grouping/grouping_fixture.h"

namespace {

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
    for (int i = 0; i < Records; ++i)
      Data->AddRecordData({rtl::Variant(i), rtl::Variant(u"R" + rtl::Utf8ToString(std::to_string(i)))});
    Source->SetDataSet(Data.get());
    Data->Open();
    Form->SetBounds(0, 0, 640, 480);
    Form->Show();
    Grid = rtl::Create<vd::TCustomDBGridVd>(Form.get());
    Grid->SetParent(Form.get());
    Grid->SetBounds(0, 0, 600, 400);
    Grid->Columns()->Add()->SetFieldName(u"n");
    Grid->Columns()->Add()->SetFieldName(u"s");
    Grid->SetDataSource(Source.get());
    Grid->SearchPanel()->SetEnabled(true);
    Grid->HandleNeeded();
    Panel = Grid->SearchPanelControl();
    Panel->FindEditor()->SetTextInternally(u"7");
    Grid->SearchPanel()->StoreSearchingText(u"7");
  }
  ~THitCountWorld() {
    Form.reset();
    Source.reset();
    Data.reset();
  }

  // Runs the main thread's share of the count until the thread is through.
  void RunCount() {
    while (Panel->SearchResultThread() != nullptr && !Panel->SearchResultFinished() &&
           (!Panel->SearchResultThread()->Finished() || sys::RunningThreadCount() > 0))
      sys::CheckSynchronize(10);
  }
};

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

void BM_HitCountInThread(benchmark::State& state, int Records) {
  THitCountWorld& world = World(Records);
  for (auto _ : state) {
    world.Panel->UpdateFoundInfoInThread();
    world.RunCount();
  }
  if (!world.Panel->SearchResultFinished() || world.Panel->FoundCells() != ExpectedHits(Records))
    state.SkipWithError("the threaded count is wrong");
  state.SetItemsProcessed(state.iterations() * Records);
}

void BM_HitCountNoThread(benchmark::State& state, int Records) {
  THitCountWorld& world = World(Records);
  for (auto _ : state) world.Panel->UpdateFoundInfoNoThread();
  if (world.Panel->FoundCells() != ExpectedHits(Records)) state.SkipWithError("the count is wrong");
  state.SetItemsProcessed(state.iterations() * Records);
}

// Each keystroke finds a count under way a few rows in: it stops it, waits for it, frees it
// and starts the next.
void BM_KeystrokeDuringCount(benchmark::State& state, int Records) {
  THitCountWorld& world = World(Records);
  world.Panel->UpdateFoundInfoInThread();
  for (auto _ : state) {
    state.PauseTiming();
    for (int i = 0; i < 20; ++i) sys::CheckSynchronize(10);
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

BENCHMARK_CAPTURE(BM_HitCountInThread, records1000000, 1000000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_HitCountNoThread, records1000000, 1000000)->Iterations(1)->UseRealTime()->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_KeystrokeDuringCount, records1000, 1000)->UseRealTime()->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_KeystrokeDuringCount, records1000000, 1000000)->UseRealTime()->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return RunGridBenchmarks(
      argc, argv,
      [](bench::TSummaryReporter& reporter) {
        bench::TSummaryReporter::Heading("rows counted per second; keystrokes per second");
        reporter.Row("hit count, 1 000 000 rows: thread vs no thread", "BM_HitCountInThread/records1000000",
                     "BM_HitCountNoThread/records1000000");
        reporter.Row("keystroke during a count: 1 000 000 vs 1 000 rows", "BM_KeystrokeDuringCount/records1000000",
                     "BM_KeystrokeDuringCount/records1000");
      },
      [] {
        gSmall.reset();
        gLarge.reset();
      });
}
