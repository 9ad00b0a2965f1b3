// Grouping and footer sums at scale:
// - the footer sums' update on one Post over 1 000 and 1 000 000 records (the same cost);
// - 40 visible rows of a two-level group tree's flat list over 1 000 000 records, read at
//   the top and at row 900 000 (the same cost);
// - a full recalculation of a sum, an average and a count over 1 000 000 records beside a
//   plain loop reading the same field (the bound);
// - rebuilding a two-level group tree over 100 000 records beside std::sort of the same
//   full keys (the n log n bound).

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <vector>

#include "bench/grids_bench_main.h"
#include "bench/summary.h"
#include "components/tools/data/variant_helpers.h"
#include "grids/axis/bars/axis_bar.h"
#include "grids/axis/grouping/footer_sums.h"
#include "grids/start/grid_units.h"
#include "platform/db/field_defs.h"
#include "platform/db/fields.h"
#include "platform/db/memory_dataset.h"
#include "platform/gfx/gfx_unit.h"
#include "platform/rtl/units.h"
#include "platform/sys/sys_unit.h"
#include "platform/ui/ui_unit.h"
#include "platform/win/headless/headless.h"
#include "platform/win/win_unit.h"
#include "tests/grids/axis/axis_grid_double.h"
#include "tests/grids/axis/grouping/grouping_fixture.h"

namespace {

constexpr int kPageRows = 40;

// Records with two group keys (g of 100 values, h of 10) and a float value.
rtl::Owned<db::TMemoryDataSet> GroupingTable(int Records) {
  rtl::Owned<db::TMemoryDataSet> data{rtl::Create<db::TMemoryDataSet>(nullptr)};
  data->FieldDefs()->Add(u"g", db::ftInteger);
  data->FieldDefs()->Add(u"h", db::ftInteger);
  data->FieldDefs()->Add(u"v", db::ftFloat);
  data->ReserveRecords(static_cast<std::size_t>(Records));
  for (int i = 0; i < Records; ++i)
    data->AddRecordData({static_cast<int>((i * 7919LL) % 100), static_cast<int>((i * 31LL) % 10), (i % 1000) / 8.0});
  data->Open();
  return data;
}

// A grid whose bars g, h and v group a table, with the grouping host and table doubles.
struct TGroupedTable {
  rtl::Owned<db::TMemoryDataSet> Data;
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  vd_test::TTitledAxisGridVd* Grid = rtl::Create<vd_test::TTitledAxisGridVd>(nullptr);
  std::unique_ptr<vd_test::TGroupingHostDouble> Host;
  std::unique_ptr<vd_test::TMemTableDouble> Table;
  vd::TGridDataGroupsVd* Groups = nullptr;

  explicit TGroupedTable(int Records) : Data(GroupingTable(Records)) {
    Source->SetDataSet(Data.get());
    Grid->SetDataSource(Source.get());
    Grid->AxisBars()->Clear();
    for (const char16_t* name : {u"g", u"h", u"v"}) Grid->AxisBars()->Add()->SetFieldName(name);
    Host = std::make_unique<vd_test::TGroupingHostDouble>(Grid);
    Table = std::make_unique<vd_test::TMemTableDouble>(Data.get());
    Host->Table = Table.get();
    Groups = rtl::Create<vd::TGridDataGroupsVd>(Host.get());
    Groups->SetDefaultStateExpanded(true);
    Groups->GroupLevels()->Add()->SetColumn(Grid->AxisBars()->AxisBar(0));
    Groups->GroupLevels()->Add()->SetColumn(Grid->AxisBars()->AxisBar(1));
    Groups->SetActive(true);
  }
  ~TGroupedTable() {
    rtl::Free(Groups);
    rtl::Free(Grid);
  }
};

// A producer with a sum, an average and a count of v over a table.
struct TSummedTable {
  rtl::Owned<db::TMemoryDataSet> Data;
  rtl::Owned<vd::TDBSumListProducer> Producer{rtl::Create<vd::TDBSumListProducer>(nullptr)};

  explicit TSummedTable(int Records) : Data(GroupingTable(Records)) {
    for (vd::TGroupOperation op : {vd::goSum, vd::goAvg, vd::goCount}) {
      vd::TDBSum* sum = Producer->SumCollection()->Add();
      sum->SetGroupOperation(op);
      sum->SetFieldName(u"v");
    }
    Producer->SetDataSet(Data.get());
  }
  ~TSummedTable() { Producer.reset(); }
};

std::unique_ptr<TSummedTable> gSmallSums;
std::unique_ptr<TSummedTable> gLargeSums;
std::unique_ptr<TGroupedTable> gLargeTree;

TSummedTable& Sums(int Records) {
  std::unique_ptr<TSummedTable>& slot = Records > 1000 ? gLargeSums : gSmallSums;
  if (!slot) slot = std::make_unique<TSummedTable>(Records);
  return *slot;
}

// One edit and post in the middle of the table: the sums take the difference.
void BM_PostUpdate(benchmark::State& state, int Records) {
  TSummedTable& t = Sums(Records);
  t.Data->SetRecNo(Records / 2);
  db::TField* field = t.Data->FieldByName(u"v");
  double value = 1;
  for (auto _ : state) {
    t.Data->Edit();
    field->SetAsFloat(value);
    t.Data->Post();
    value += 0.5;
  }
  benchmark::DoNotOptimize(t.Producer->SumCollection()->Items(0)->SumValue);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_PostUpdate, records1000, 1000)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_PostUpdate, records1000000, 1000000)->Unit(benchmark::kMicrosecond);

// A page of the flat list as a grid's paint reads it: node, kind, text and height.
void BM_FlatPage(benchmark::State& state, int FirstRow) {
  if (!gLargeTree) {
    gLargeTree = std::make_unique<TGroupedTable>(1000000);
    gLargeTree->Groups->GroupDataTree()->RebuildDataTreeEx(gLargeTree->Table.get());
  }
  vd::TGridGroupDataTreeVd* tree = gLargeTree->Groups->GroupDataTree();
  for (auto _ : state) {
    std::size_t sum = 0;
    for (int r = FirstRow; r < FirstRow + kPageRows; ++r) {
      vd::TGroupDataTreeNodeVd* node = tree->FlatVisibleItem(r);
      sum += static_cast<std::size_t>(node->NodeType()) + node->DisplayValue().size() +
             static_cast<std::size_t>(node->RowHeight()) + static_cast<std::size_t>(node->DataSetRecordViewNo());
    }
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK_CAPTURE(BM_FlatPage, top, 0)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(BM_FlatPage, row900000, 900000)->Unit(benchmark::kMicrosecond);

void BM_RecalcAll(benchmark::State& state) {
  TSummedTable& t = Sums(1000000);
  for (auto _ : state) t.Producer->RecalcAll();
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RecalcAll)->Unit(benchmark::kMillisecond)->Iterations(3);

// The bound: one pass over the same records reading the same field once per record.
void BM_PlainScan(benchmark::State& state) {
  TSummedTable& t = Sums(1000000);
  db::TField* field = t.Data->FieldByName(u"v");
  for (auto _ : state) {
    double total = 0;
    t.Data->DisableControls();
    for (t.Data->First(); !t.Data->Eof(); t.Data->Next())
      if (!field->IsNull()) total += field->AsFloat();
    t.Data->EnableControls();
    benchmark::DoNotOptimize(total);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_PlainScan)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_RebuildTree(benchmark::State& state) {
  TGroupedTable t(100000);
  for (auto _ : state) t.Groups->GroupDataTree()->RebuildDataTreeEx(t.Table.get());
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_RebuildTree)->Unit(benchmark::kMillisecond)->Iterations(3);

// The bound: the full keys of the same records, read the same way and sorted.
void BM_SortFullKeys(benchmark::State& state) {
  TGroupedTable t(100000);
  for (auto _ : state) {
    std::vector<rtl::Variant> keys;
    keys.reserve(100000);
    for (rtl::Integer v = 0; v < 100000; ++v) {
      t.Table->BeginRecordReading(v);
      keys.push_back(t.Groups->KeyOfRecordRead(v));
      t.Table->EndRecordReading();
    }
    std::sort(keys.begin(), keys.end(), [](const rtl::Variant& a, const rtl::Variant& b) {
      return vd::CompareVariantsVd(a, b) == rtl::vrLessThan;
    });
    benchmark::DoNotOptimize(keys.data());
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_SortFullKeys)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace

int main(int argc, char** argv) {
  return RunGridBenchmarks(
      argc, argv,
      [](bench::TSummaryReporter& reporter) {
        bench::TSummaryReporter::Heading("runs per second");
        reporter.Row("post update, 1 000 000 vs 1 000 records", "BM_PostUpdate/records1000000", "BM_PostUpdate/records1000");
        reporter.Row("flat page at row 900 000 vs at the top", "BM_FlatPage/row900000", "BM_FlatPage/top");
        reporter.Row("recalculation vs a plain scan, 1 000 000", "BM_RecalcAll", "BM_PlainScan");
        reporter.Row("tree rebuild vs sorting the keys, 100 000", "BM_RebuildTree", "BM_SortFullKeys");
      },
      [] {
        gSmallSums.reset();
        gLargeSums.reset();
        gLargeTree.reset();
      });
}
