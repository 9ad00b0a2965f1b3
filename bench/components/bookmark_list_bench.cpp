// The selected-rows bookmark list and the field value list at a million records: what a
// grid pays per painted screen (30 "is this row selected?" questions, by the search and by
// the hash), select-all and the hashing of its result, random
// find/append/delete beside a plain sorted vector with the same comparison, and the
// value-list rebuild beside filling a std::set from the same walk.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "bench/bench_main.h"
#include "components/base/platform_helpers.h"
#include "components/tools/data/bookmark_list.h"
#include "components/tools/data/field_value_list.h"
#include "platform/db/field_defs.h"
#include "platform/db/fields.h"
#include "platform/db/memory_dataset.h"
#include "platform/rtl/utf.h"

namespace {

constexpr int kScreenRows = 30;

class TGridBookmarks : public vd::TBMListVd {
 public:
  explicit TGridBookmarks(db::TDataSet* DataSet) : FDataSet(DataSet) {}
  db::TDataSet* GetDataSet() const override { return FDataSet; }

 private:
  db::TDataSet* FDataSet;
};

struct TTable {
  rtl::Owned<db::TMemoryDataSet> DataSet{rtl::Create<db::TMemoryDataSet>(nullptr)};
  std::vector<db::TBookmark> Bookmarks;

  explicit TTable(int Rows) {
    DataSet->FieldDefs()->Add(u"ID", db::ftInteger);
    DataSet->FieldDefs()->Add(u"Kind", db::ftString, 10);
    DataSet->ReserveRecords(static_cast<std::size_t>(Rows));
    for (int i = 1; i <= Rows; ++i) DataSet->AddRecordData({i, u"v" + rtl::Utf8ToString(std::to_string(i % 100))});
    DataSet->Open();
    Bookmarks.reserve(static_cast<std::size_t>(Rows));
    for (DataSet->First(); !DataSet->Eof(); DataSet->Next()) Bookmarks.push_back(DataSet->Bookmark());
    DataSet->First();
  }
};

std::unique_ptr<TTable> gSmall;
std::unique_ptr<TTable> gLarge;

TTable& Table(int Rows) {
  std::unique_ptr<TTable>& t = Rows <= 10000 ? gSmall : gLarge;
  if (!t) t = std::make_unique<TTable>(Rows);
  return *t;
}

// Args: records, screen at the top (0) or near the end (1), selected count (-1: all).
void BM_SelectedStatePerScreen(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  TTable& t = Table(rows);
  TGridBookmarks list(t.DataSet.get());
  list.SetLinkActive(true);
  const int selected = state.range(2) < 0 ? rows : static_cast<int>(state.range(2));
  if (selected == rows) {
    list.SelectAll();
  } else if (selected > 0) {
    const int step = rows / selected;
    for (int i = 0; i < selected; ++i) list.AddItem(t.Bookmarks[static_cast<std::size_t>(i * step)]);
  }
  const std::size_t first = state.range(1) == 0 ? 0 : static_cast<std::size_t>(rows - 100);
  rtl::Integer index = 0;
  for (auto _ : state)
    for (std::size_t r = first; r < first + kScreenRows; ++r)
      benchmark::DoNotOptimize(list.Find(t.Bookmarks[r], index));
  state.counters["selected"] = list.Count();
}
BENCHMARK(BM_SelectedStatePerScreen)
    ->ArgsProduct({{10000, 1000000}, {0, 1}, {0, 1000, -1}})
    ->Unit(benchmark::kMicrosecond);

std::vector<std::size_t> RandomRows(int Rows);

// What a grid asks of each row it paints: is it selected? Every record selected, so that
// the answer is yes throughout. Args: records; screen at the top (0), near the end (1), or
// thirty rows scattered at random, new ones each time (2), which the cache has not seen.
void BM_RowSelectedPerScreen(benchmark::State& state) {
  const int rows = static_cast<int>(state.range(0));
  TTable& t = Table(rows);
  TGridBookmarks list(t.DataSet.get());
  list.SetLinkActive(true);
  list.SelectAll();
  // The hashing after the select-all is timed on its own below.
  benchmark::DoNotOptimize(list.Contains(t.Bookmarks.front()));
  if (state.range(1) == 2) {
    const std::vector<std::size_t> scattered = RandomRows(rows);
    std::size_t next = 0;
    for (auto _ : state) {
      if (next + kScreenRows > scattered.size()) next = 0;
      for (int r = 0; r < kScreenRows; ++r) benchmark::DoNotOptimize(list.Contains(t.Bookmarks[scattered[next++]]));
    }
  } else {
    const std::size_t first = state.range(1) == 0 ? 0 : static_cast<std::size_t>(rows - 100);
    for (auto _ : state)
      for (std::size_t r = first; r < first + kScreenRows; ++r) benchmark::DoNotOptimize(list.Contains(t.Bookmarks[r]));
  }
  state.counters["selected"] = list.Count();
}
BENCHMARK(BM_RowSelectedPerScreen)->ArgsProduct({{10000, 1000000}, {0, 1, 2}})->Unit(benchmark::kMicrosecond);

// The first question after a select-all hashes the whole list once.
void BM_FirstQuestionAfterSelectAll(benchmark::State& state) {
  TTable& t = Table(1000000);
  TGridBookmarks list(t.DataSet.get());
  list.SetLinkActive(true);
  for (auto _ : state) {
    state.PauseTiming();
    list.SelectAll();
    state.ResumeTiming();
    benchmark::DoNotOptimize(list.Contains(t.Bookmarks.front()));
  }
}
BENCHMARK(BM_FirstQuestionAfterSelectAll)->Unit(benchmark::kMillisecond)->Iterations(3);

void BM_SelectAll(benchmark::State& state) {
  TTable& t = Table(1000000);
  for (auto _ : state) {
    TGridBookmarks list(t.DataSet.get());
    list.SetLinkActive(true);
    list.SelectAll();
    benchmark::DoNotOptimize(list.Count());
  }
}
BENCHMARK(BM_SelectAll)->Unit(benchmark::kMillisecond)->Iterations(3);

constexpr int kRandomOps = 100000;

std::vector<std::size_t> RandomRows(int Rows) {
  std::mt19937 gen(25);
  std::uniform_int_distribution<int> pick(0, Rows - 1);
  std::vector<std::size_t> result(kRandomOps);
  for (auto& r : result) r = static_cast<std::size_t>(pick(gen));
  return result;
}

// Arg 0: Find; 1: AppendBookmark then DeleteBookmark of records not selected (two
// operations each). Every even record is selected: half a million entries.
void BM_RandomOperations(benchmark::State& state) {
  TTable& t = Table(1000000);
  TGridBookmarks list(t.DataSet.get());
  list.SetLinkActive(true);
  for (std::size_t i = 0; i < t.Bookmarks.size(); i += 2) list.AddItem(t.Bookmarks[i]);
  const std::vector<std::size_t> rows = RandomRows(1000000);
  rtl::Integer index = 0;
  for (auto _ : state) {
    if (state.range(0) == 0) {
      for (std::size_t r : rows) benchmark::DoNotOptimize(list.Find(t.Bookmarks[r], index));
    } else {
      for (std::size_t r : rows) {
        const db::TBookmark& b = t.Bookmarks[r | 1];
        list.AppendBookmark(b);
        benchmark::DoNotOptimize(list.DeleteBookmark(b));
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * kRandomOps * (state.range(0) == 0 ? 1 : 2));
}
BENCHMARK(BM_RandomOperations)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The physical bound: the same bookmark bytes in a sorted vector, std::lower_bound with the
// dataset's comparison, insert and erase.
void BM_RandomOperationsSortedVector(benchmark::State& state) {
  TTable& t = Table(1000000);
  db::TDataSet* dataSet = t.DataSet.get();
  std::vector<db::TBookmark> list;
  for (std::size_t i = 0; i < t.Bookmarks.size(); i += 2) list.push_back(t.Bookmarks[i]);
  auto less = [dataSet](const db::TBookmark& A, const db::TBookmark& B) {
    return vd::CompareBookmarksVd(dataSet, A, B) < 0;
  };
  const std::vector<std::size_t> rows = RandomRows(1000000);
  for (auto _ : state) {
    if (state.range(0) == 0) {
      for (std::size_t r : rows) {
        auto it = std::lower_bound(list.begin(), list.end(), t.Bookmarks[r], less);
        benchmark::DoNotOptimize(it != list.end() && !less(t.Bookmarks[r], *it));
      }
    } else {
      for (std::size_t r : rows) {
        const db::TBookmark& b = t.Bookmarks[r | 1];
        auto it = list.insert(std::lower_bound(list.begin(), list.end(), b, less), b);
        list.erase(it);
      }
    }
  }
  state.SetItemsProcessed(state.iterations() * kRandomOps * (state.range(0) == 0 ? 1 : 2));
}
BENCHMARK(BM_RandomOperationsSortedVector)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ValueListRebuild(benchmark::State& state) {
  TTable& t = Table(1000000);
  rtl::RefPtr<vd::TDatasetFieldValueListVd> values(rtl::Create<vd::TDatasetFieldValueListVd>());
  values->SetDataSet(t.DataSet.get());
  for (auto _ : state) {
    values->SetFieldName(u"");
    values->SetFieldName(u"Kind");
    benchmark::DoNotOptimize(values->Values()->Count());
  }
  state.counters["values"] = values->Values()->Count();
}
BENCHMARK(BM_ValueListRebuild)->Unit(benchmark::kMillisecond);

void BM_ValueListStdSet(benchmark::State& state) {
  TTable& t = Table(1000000);
  db::TDataSet* dataSet = t.DataSet.get();
  db::TField* field = dataSet->FieldByName(u"Kind");
  for (auto _ : state) {
    std::set<rtl::String> values;
    dataSet->DisableControls();
    const db::TBookmark keep = dataSet->Bookmark();
    for (dataSet->First(); !dataSet->Eof(); dataSet->Next()) values.insert(field->AsString());
    dataSet->GotoBookmark(keep);
    dataSet->EnableControls();
    benchmark::DoNotOptimize(values.size());
  }
}
BENCHMARK(BM_ValueListStdSet)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
  return RunBenchmarksWithRtl(argc, argv, [] {
    gSmall.reset();
    gLarge.reset();
  });
}
