// The navigator's info update (the records field and the aggregation of the selection) for
// three selected rows of a 1 000 000-record table that offers the in-memory-table interface,
// with the current record at 10 and at 900 000, and the same over a 1 000-record table. The
// walk reads the selected rows through the table, so it follows the selection and not the
// table: the four cost the same.
//
// Measured (taskset -c 7, Release, three rounds of --benchmark_min_time=0.2 on a shared
// machine), microseconds per update:
//
//   table       current record   best   median   worst
//   1 000 000   10                231      254     282
//   1 000 000   900 000           208      214     232
//   1 000       10                240      295     345
//   1 000       900               171      188     298
//
// The spread between rounds is larger than any difference between the rows: neither the
// current record's place nor the table's size shows in the cost.

#include <benchmark/benchmark.h>

#include <memory>

#include "bench/grids_bench_main.h"
#include "bench/summary.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/scrollbars/navigator.h"
#include "grids/dbgrid/scrollbars/scroll_bar_panel.h"
#include "grids/dbgrid/scrollbars/scroll_bars.h"
#include "grids/dbgrid/data/selected_rows.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/ui/forms.h"
#include "tests/grids/axis/grouping/grouping_fixture.h"

namespace {

// A grid on a form over Records records of "n" (the record's number) and "v" (its half),
// its navigator shown and records 5 to 7 selected.
struct TNavigatorWorld {
  rtl::Owned<vd_test::TMemTableDataSet> Data{rtl::Create<vd_test::TMemTableDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  rtl::Owned<ui::TForm> Form{rtl::Create<ui::TForm>(nullptr)};
  vd::TCustomDBGridVd* Grid = nullptr;
  vd::TDBGridVdNavigatorPanel* Nav = nullptr;

  explicit TNavigatorWorld(int Records) {
    Data->FieldDefs()->Add(u"n", db::ftInteger);
    Data->FieldDefs()->Add(u"v", db::ftFloat);
    for (int i = 0; i < Records; ++i) Data->AddRecordData({rtl::Variant(i + 1), rtl::Variant((i + 1) / 2.0)});
    Source->SetDataSet(Data.get());
    Data->Open();
    Form->SetBounds(0, 0, 640, 480);
    Form->Show();
    Grid = rtl::Create<vd::TCustomDBGridVd>(Form.get());
    Grid->SetParent(Form.get());
    Grid->SetBounds(0, 0, 600, 400);
    Grid->Columns()->Add()->SetFieldName(u"n");
    Grid->Columns()->Add()->SetFieldName(u"v");
    // The extra panel keeps the bar and shows the strip, bound to the grid's source.
    Grid->SetDataSource(Source.get());
    Grid->HorzScrollBar()->ExtraPanel()->SetVisible(true);
    vd::TDBGridVdScrollBarPanelControl* panel = Grid->HorzScrollBarPanelControl();
    Nav = panel->ExtraPanel();
    panel->HandleNeeded();
    Nav->HandleNeeded();
    for (int recNo : {5, 6, 7}) {
      Data->SetRecNo(recNo);
      Grid->SelectedRows()->SetCurrentRowSelected(true);
    }
  }
  ~TNavigatorWorld() {
    Form.reset();
    Source.reset();
    Data.reset();
  }
};

std::unique_ptr<TNavigatorWorld> gSmall;
std::unique_ptr<TNavigatorWorld> gLarge;

TNavigatorWorld& World(int Records) {
  std::unique_ptr<TNavigatorWorld>& world = Records > 1000 ? gLarge : gSmall;
  if (!world) world = std::make_unique<TNavigatorWorld>(Records);
  return *world;
}

void BM_NavigatorInfoUpdate(benchmark::State& state, int Records, int CurrentRecNo) {
  TNavigatorWorld& world = World(Records);
  world.Data->SetRecNo(CurrentRecNo);
  for (auto _ : state) {
    world.Nav->UpdateInfo();
    benchmark::DoNotOptimize(world.Nav->SelectionInfoPanelText());
  }
  if (world.Nav->SelectionInfoPanelText().find(u"Sum: 27") == rtl::String::npos)
    state.SkipWithError("the selection's sum is not shown");
  if (world.Data->RecNo() != CurrentRecNo) state.SkipWithError("the current record moved");
  state.SetItemsProcessed(state.iterations());
}

BENCHMARK_CAPTURE(BM_NavigatorInfoUpdate, records1000000_at10, 1000000, 10)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NavigatorInfoUpdate, records1000000_at900000, 1000000, 900000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NavigatorInfoUpdate, records1000_at10, 1000, 10)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_NavigatorInfoUpdate, records1000_at900, 1000, 900)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char** argv) {
  return RunGridBenchmarks(
      argc, argv,
      [](bench::TSummaryReporter& reporter) {
        bench::TSummaryReporter::Heading("navigator info updates per second");
        reporter.Row("1 000 000 records: current at 900 000 vs at 10",
                     "BM_NavigatorInfoUpdate/records1000000_at900000", "BM_NavigatorInfoUpdate/records1000000_at10");
        reporter.Row("at 10: 1 000 000 vs 1 000 records", "BM_NavigatorInfoUpdate/records1000000_at10",
                     "BM_NavigatorInfoUpdate/records1000_at10");
      },
      [] {
        gSmall.reset();
        gLarge.reset();
      });
}
