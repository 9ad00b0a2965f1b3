// The title filter's check list against an In filter of 1 000 values, over lists of 1 000,
// 100 000 and 1 000 000 items: the checked flags set from the filter, and the filter made
// from the checked flags. Each walks the items once and the values once, so the time per
// item stays flat from 1 000 to 1 000 000 items; a walk of the values for every item would
// grow it a thousandfold.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>
#include <vector>

#include "bench/grids_bench_main.h"
#include "bench/summary.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/dbgrid.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/memory_dataset.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/utf.h"
#include "platform/ui/forms.h"

namespace {

constexpr int kValues = 1000;

class TBenchGridVd : public vd::TCustomDBGridVd {
 public:
  explicit TBenchGridVd(rtl::TComponent* AOwner) : vd::TCustomDBGridVd(AOwner) {}
};

rtl::String ItemText(int I) { return u"v" + rtl::Utf8ToString(std::to_string(I)); }

// A grid with one text column on a form, and a check list of Items values "v0", "v1", …
// of which every (Items / 1 000)-th one is in the column's In filter.
struct TCheckListWorld {
  rtl::Owned<db::TMemoryDataSet> Data{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  rtl::Owned<ui::TForm> Form{rtl::Create<ui::TForm>(nullptr)};
  rtl::Owned<rtl::TStringList> Items{rtl::Create<rtl::TStringList>()};
  std::vector<bool> Checked;
  TBenchGridVd* Grid = nullptr;
  vd::TColumnVd* Column = nullptr;

  explicit TCheckListWorld(int Count) {
    Data->FieldDefs()->Add(u"name", db::ftString, 16);
    Data->AddRecordData({rtl::Variant(rtl::String(u"v0"))});
    Source->SetDataSet(Data.get());
    Data->Open();
    Form->SetBounds(0, 0, 640, 480);
    Grid = rtl::Create<TBenchGridVd>(Form.get());
    Grid->SetParent(Form.get());
    Grid->SetBounds(0, 0, 600, 400);
    Grid->AxisBars()->Clear();
    Column = static_cast<vd::TColumnVd*>(Grid->AxisBars()->Add());
    Column->SetFieldName(u"name");
    Grid->SetDataSource(Source.get());

    Items->BeginUpdate();
    for (int i = 0; i < Count; ++i) Items->Add(ItemText(i));
    Items->EndUpdate();
    Checked.assign(static_cast<std::size_t>(Count), false);
    const int Step = Count / kValues;
    rtl::String Filter = u"in (";
    for (int v = 0; v < kValues; ++v) {
      if (v > 0) Filter += u',';
      Filter += u"'" + ItemText(v * Step) + u"'";
      Checked[static_cast<std::size_t>(v * Step)] = true;
    }
    Filter += u")";
    Column->STFilter()->SetExpressionStr(Filter);
  }
  ~TCheckListWorld() {
    Form.reset();
    Source.reset();
    Data.reset();
  }
};

void PerItem(benchmark::State& state, int Count) {
  state.SetItemsProcessed(state.iterations() * Count);
  state.counters["per_item"] = benchmark::Counter(static_cast<double>(state.iterations()) * Count,
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_CheckedValuesFromFilter(benchmark::State& state, int Count) {
  TCheckListWorld world(Count);
  std::vector<bool> flags;
  for (auto _ : state) {
    flags.assign(static_cast<std::size_t>(Count), false);
    world.Column->STFilter()->SetCheckedValuesFromFilter(world.Items.get(), flags);
    benchmark::DoNotOptimize(flags);
  }
  if (flags != world.Checked) state.SkipWithError("the flags differ from the filter's values");
  PerItem(state, Count);
}

void BM_FilterFromCheckedValues(benchmark::State& state, int Count) {
  TCheckListWorld world(Count);
  for (auto _ : state) {
    world.Column->STFilter()->SetFilterFromCheckedValues(world.Items.get(), world.Checked);
    benchmark::DoNotOptimize(world.Column->STFilter()->Expression());
  }
  if (world.Column->STFilter()->Expression().Operator1 != vd::foIn) state.SkipWithError("no In filter was made");
  PerItem(state, Count);
}

BENCHMARK_CAPTURE(BM_CheckedValuesFromFilter, items1000, 1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_CheckedValuesFromFilter, items100000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_CheckedValuesFromFilter, items1000000, 1000000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FilterFromCheckedValues, items1000, 1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FilterFromCheckedValues, items100000, 100000)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FilterFromCheckedValues, items1000000, 1000000)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunGridBenchmarks(
      argc, argv,
      [](bench::TSummaryReporter& reporter) {
        bench::TSummaryReporter::Heading("check-list items per second");
        reporter.Row("flags from the filter, 1 000 000 vs 1 000 items", "BM_CheckedValuesFromFilter/items1000000",
                     "BM_CheckedValuesFromFilter/items1000");
        reporter.Row("filter from the flags, 1 000 000 vs 1 000 items", "BM_FilterFromCheckedValues/items1000000",
                     "BM_FilterFromCheckedValues/items1000");
      },
      [] {});
}
