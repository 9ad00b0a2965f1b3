// The in-memory dataset at a million rows: opening, scrolling through, paging a grid-sized
// window (at the top and near the end, which must cost the same) and locating.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "bench/bench_main.h"
#include "platform/db/data_source.h"
#include "platform/db/field_defs.h"
#include "platform/db/fields.h"
#include "platform/db/memory_dataset.h"
#include "platform/rtl/utf.h"

namespace {

constexpr int kRows = 1000000;
constexpr int kPage = 30;

// A grid's view of the dataset: a window of one page.
class TPageLink : public db::TDataLink {};

struct TTable {
  rtl::Owned<db::TMemoryDataSet> DataSet{rtl::Create<db::TMemoryDataSet>(nullptr)};
  rtl::Owned<db::TDataSource> Source{rtl::Create<db::TDataSource>(nullptr)};
  rtl::Owned<TPageLink> Link{rtl::Create<TPageLink>()};

  TTable() {
    DataSet->FieldDefs()->Add(u"ID", db::ftInteger);
    DataSet->FieldDefs()->Add(u"Name", db::ftString, 30);
    DataSet->FieldDefs()->Add(u"Amount", db::ftFloat);
    DataSet->ReserveRecords(kRows);
    for (int i = 1; i <= kRows; ++i)
      DataSet->AddRecordData({i, u"Пациент " + rtl::Utf8ToString(std::to_string(i)), i * 0.5});
    Source->SetDataSet(DataSet.get());
    Link->SetBufferCount(kPage);
    Link->SetDataSource(Source.get());
  }
};

// Made on first use and freed by main before the units finish, so no static destructor
// does any work.
std::unique_ptr<TTable> gTable;

TTable& Table() {
  if (!gTable) gTable = std::make_unique<TTable>();
  return *gTable;
}

void BM_Open(benchmark::State& state) {
  TTable& t = Table();
  for (auto _ : state) {
    t.DataSet->Open();
    t.DataSet->Close();
  }
}
BENCHMARK(BM_Open)->Unit(benchmark::kMicrosecond);

void BM_ScrollThrough(benchmark::State& state) {
  TTable& t = Table();
  t.DataSet->Open();
  for (auto _ : state) {
    for (t.DataSet->First(); !t.DataSet->Eof(); t.DataSet->Next()) {
    }
  }
  state.SetItemsProcessed(state.iterations() * kRows);
  t.DataSet->Close();
}
BENCHMARK(BM_ScrollThrough)->Unit(benchmark::kMillisecond)->Iterations(3);

constexpr int kPagesPerRun = 100;

// Paging down a grid-sized window from the row given: every page brings 30 new rows.
void BM_PageScroll(benchmark::State& state) {
  TTable& t = Table();
  t.DataSet->Open();
  long long moved = 0;
  for (auto _ : state) {
    state.PauseTiming();
    t.DataSet->SetRecNo(static_cast<int>(state.range(0)));
    state.ResumeTiming();
    for (int page = 0; page < kPagesPerRun; ++page) moved += t.DataSet->MoveBy(kPage);
  }
  state.SetItemsProcessed(state.iterations() * kPagesPerRun);
  // A check that each step really moved a whole page.
  state.counters["rows_per_page"] = static_cast<double>(moved) / static_cast<double>(state.iterations() * kPagesPerRun);
  t.DataSet->Close();
}
BENCHMARK(BM_PageScroll)->Arg(10)->Arg(900000)->Unit(benchmark::kMicrosecond);

// What a grid does on each page: read every visible row through ActiveRecord.
void BM_PageScrollAndRead(benchmark::State& state) {
  TTable& t = Table();
  t.DataSet->Open();
  db::TField* name = t.DataSet->FieldByName(u"Name");
  for (auto _ : state) {
    state.PauseTiming();
    t.DataSet->SetRecNo(static_cast<int>(state.range(0)));
    state.ResumeTiming();
    for (int page = 0; page < kPagesPerRun; ++page) {
      t.DataSet->MoveBy(kPage);
      const int saved = t.Link->ActiveRecord();
      for (int row = 0; row < t.Link->RecordCount(); ++row) {
        t.Link->SetActiveRecord(row);
        benchmark::DoNotOptimize(name->AsString());
      }
      t.Link->SetActiveRecord(saved);
    }
  }
  state.SetItemsProcessed(state.iterations() * kPagesPerRun);
  t.DataSet->Close();
}
BENCHMARK(BM_PageScrollAndRead)->Arg(10)->Arg(900000)->Unit(benchmark::kMicrosecond);

void BM_LocateInteger(benchmark::State& state) {
  TTable& t = Table();
  t.DataSet->Open();
  for (auto _ : state) benchmark::DoNotOptimize(t.DataSet->Locate(u"ID", 999999, {}));
  t.DataSet->Close();
}
BENCHMARK(BM_LocateInteger)->Unit(benchmark::kMillisecond);

void BM_LocateTextCaseInsensitive(benchmark::State& state) {
  TTable& t = Table();
  t.DataSet->Open();
  for (auto _ : state) benchmark::DoNotOptimize(t.DataSet->Locate(u"Name", u"ПАЦИЕНТ 999999", {db::loCaseInsensitive}));
  t.DataSet->Close();
}
BENCHMARK(BM_LocateTextCaseInsensitive)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksWithRtl(argc, argv, [] {
    gTable.reset();
  });
}
