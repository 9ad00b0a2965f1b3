// The in-memory table's key index tree beside std::multiset over the same records, at 1 000,
// 30 000 and 1 000 000 entries: inserts with ascending, descending (the auto-increment's) and
// random keys, lookups by key, the tree's entry at a position and position of a handle,
// erases through handles in random order, a rebuild from a vector, and the heap each keeps
// per entry. Times are per operation (the t/op counter); the comparisons each insert and
// lookup makes are counted apart, untimed, since from 1 000 to 1 000 000 entries the time
// also pays for leaving the caches.

#include <benchmark/benchmark.h>
#include <malloc.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <numeric>
#include <random>
#include <set>
#include <type_traits>
#include <vector>

#include "grids/memtable/mem_table_key_tree.h"

namespace {

// An index entry refers to its record; the key is read through it, as the table's are.
struct TRecord {
  std::int64_t Key;
};

struct TByKey {
  static int Cmp(std::int64_t A, std::int64_t B) { return (A > B) - (A < B); }
  int operator()(const TRecord* A, const TRecord* B) const { return Cmp(A->Key, B->Key); }
  int operator()(std::int64_t K, const TRecord* B) const { return Cmp(K, B->Key); }
};

struct TLessByKey {
  using is_transparent = void;
  bool operator()(const TRecord* A, const TRecord* B) const { return A->Key < B->Key; }
  bool operator()(std::int64_t K, const TRecord* B) const { return K < B->Key; }
  bool operator()(const TRecord* A, std::int64_t K) const { return A->Key < K; }
};

using TTree = vd::TKeyTreeVd<TRecord*, TByKey>;
using TSet = std::multiset<TRecord*, TLessByKey>;

enum TOrder { kAscending, kDescending, kRandom };

std::vector<TRecord> MakeRecords(std::int64_t N, std::int64_t Order) {
  std::vector<TRecord> records(static_cast<std::size_t>(N));
  for (std::int64_t i = 0; i < N; ++i) records[i].Key = Order == kDescending ? N - i : i;
  if (Order == kRandom) std::shuffle(records.begin(), records.end(), std::mt19937_64(42));
  return records;
}

std::vector<std::size_t> Shuffled(std::size_t N, unsigned Seed) {
  std::vector<std::size_t> order(N);
  std::iota(order.begin(), order.end(), std::size_t{0});
  std::shuffle(order.begin(), order.end(), std::mt19937_64(Seed));
  return order;
}

void PerOp(benchmark::State& State, std::int64_t Ops) {
  // Seconds per operation, which the table prints with its unit prefix (23.5n: 23.5 ns).
  State.counters["t/op"] = benchmark::Counter(
      static_cast<double>(Ops), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void Add(TTree& Tree, TRecord* R) { Tree.Insert(R); }
void Add(TSet& Set, TRecord* R) { Set.insert(R); }

// Args: entries, key order.
template <class C>
void BM_Insert(benchmark::State& State) {
  std::vector<TRecord> records = MakeRecords(State.range(0), State.range(1));
  for (auto _ : State) {
    auto c = std::make_unique<C>();
    for (TRecord& r : records) Add(*c, &r);
    benchmark::ClobberMemory();
    State.PauseTiming();
    c.reset();
    State.ResumeTiming();
  }
  PerOp(State, State.range(0));
}

// Args: entries. Every key looked up once per iteration, in random order.
template <class C>
void BM_Find(benchmark::State& State) {
  std::vector<TRecord> records = MakeRecords(State.range(0), kRandom);
  C c;
  for (TRecord& r : records) Add(c, &r);
  const std::vector<std::size_t> order = Shuffled(records.size(), 7);
  for (auto _ : State) {
    for (std::size_t i : order) {
      if constexpr (std::is_same_v<C, TTree>) {
        rtl::Integer pos;
        benchmark::DoNotOptimize(c.Find(records[i].Key, &pos));
        benchmark::DoNotOptimize(pos);
      } else {
        benchmark::DoNotOptimize(c.find(records[i].Key));
      }
    }
  }
  PerOp(State, State.range(0));
}

// Args: entries. The tree's addressing in both directions, at random places: the entry at a
// position (a grid's row) and the position of a record's handle.
void BM_TreeAt(benchmark::State& State) {
  std::vector<TRecord> records = MakeRecords(State.range(0), kRandom);
  TTree tree;
  for (TRecord& r : records) tree.Insert(&r);
  const std::vector<std::size_t> order = Shuffled(records.size(), 7);
  for (auto _ : State)
    for (std::size_t i : order) benchmark::DoNotOptimize(tree.At(static_cast<rtl::Integer>(i)));
  PerOp(State, State.range(0));
}

void BM_TreePositionOf(benchmark::State& State) {
  std::vector<TRecord> records = MakeRecords(State.range(0), kRandom);
  TTree tree;
  std::vector<TTree::TNode*> handles(records.size());
  for (std::size_t i = 0; i < records.size(); ++i) tree.Insert(&records[i], &handles[i]);
  const std::vector<std::size_t> order = Shuffled(records.size(), 7);
  for (auto _ : State)
    for (std::size_t i : order) benchmark::DoNotOptimize(tree.PositionOf(handles[i]));
  PerOp(State, State.range(0));
}

template <class C>
using THandle = std::conditional_t<std::is_same_v<C, TTree>, TTree::TNode*, TSet::iterator>;

// Args: entries. A table of random keys emptied through the handles (iterators) its
// records keep, in random order.
template <class C>
void BM_Erase(benchmark::State& State) {
  std::vector<TRecord> records = MakeRecords(State.range(0), kRandom);
  const std::vector<std::size_t> order = Shuffled(records.size(), 9);
  for (auto _ : State) {
    State.PauseTiming();
    auto c = std::make_unique<C>();
    std::vector<THandle<C>> handles(records.size());
    for (std::size_t i = 0; i < records.size(); ++i) {
      if constexpr (std::is_same_v<C, TTree>)
        c->Insert(&records[i], &handles[i]);
      else
        handles[i] = c->insert(&records[i]);
    }
    State.ResumeTiming();
    for (std::size_t i : order) {
      if constexpr (std::is_same_v<C, TTree>)
        c->Erase(handles[i]);
      else
        c->erase(handles[i]);
    }
    benchmark::ClobberMemory();
    State.PauseTiming();
    c.reset();
    State.ResumeTiming();
  }
  PerOp(State, State.range(0));
}

// Args: entries, key order of the vector (sorted, or random and sorted first). The index's
// rebuild beside filling a multiset from the same vector.
void BM_TreeBuild(benchmark::State& State) {
  std::vector<TRecord> records = MakeRecords(State.range(0), State.range(1));
  std::vector<TRecord*> entries;
  for (TRecord& r : records) entries.push_back(&r);
  for (auto _ : State) {
    auto tree = std::make_unique<TTree>();
    tree->Build(entries);
    benchmark::ClobberMemory();
    State.PauseTiming();
    tree.reset();
    State.ResumeTiming();
  }
  PerOp(State, State.range(0));
}

void BM_SetBuild(benchmark::State& State) {
  std::vector<TRecord> records = MakeRecords(State.range(0), State.range(1));
  std::vector<TRecord*> entries;
  for (TRecord& r : records) entries.push_back(&r);
  for (auto _ : State) {
    auto set = std::make_unique<TSet>(entries.begin(), entries.end());
    benchmark::ClobberMemory();
    State.PauseTiming();
    set.reset();
    State.ResumeTiming();
  }
  PerOp(State, State.range(0));
}

// Args: entries. The heap a container takes for its entries (records excluded), grown by
// random inserts; B/entry counts the 8-byte entry itself.
template <class C>
void BM_Heap(benchmark::State& State) {
  std::vector<TRecord> records = MakeRecords(State.range(0), kRandom);
  double bytes = 0;
  for (auto _ : State) {
    const std::size_t before = mallinfo2().uordblks;
    C c;
    for (TRecord& r : records) Add(c, &r);
    bytes = static_cast<double>(mallinfo2().uordblks - before);
  }
  State.counters["B/entry"] = bytes / static_cast<double>(State.range(0));
}

// Args: entries, key order. No timing: the comparisons an insert and a lookup make, which
// is the depth of the way down, for both containers. Where the times above grow faster than
// log n, it is the memory (the whole table leaves the caches), not the way down.
struct TCountingByKey {
  std::int64_t* Calls;
  int operator()(const TRecord* A, const TRecord* B) const {
    ++*Calls;
    return TByKey::Cmp(A->Key, B->Key);
  }
  int operator()(std::int64_t K, const TRecord* B) const {
    ++*Calls;
    return TByKey::Cmp(K, B->Key);
  }
};

struct TCountingLess {
  using is_transparent = void;
  std::int64_t* Calls;
  bool operator()(const TRecord* A, const TRecord* B) const { return ++*Calls, A->Key < B->Key; }
  bool operator()(std::int64_t K, const TRecord* B) const { return ++*Calls, K < B->Key; }
  bool operator()(const TRecord* A, std::int64_t K) const { return ++*Calls, A->Key < K; }
};

template <class C>
void BM_Comparisons(benchmark::State& State) {
  std::vector<TRecord> records = MakeRecords(State.range(0), State.range(1));
  const auto n = static_cast<double>(State.range(0));
  std::int64_t calls = 0;
  double inserts = 0, finds = 0;
  for (auto _ : State) {
    calls = 0;
    if constexpr (std::is_same_v<C, TTree>) {
      vd::TKeyTreeVd<TRecord*, TCountingByKey> tree(TCountingByKey{&calls});
      for (TRecord& r : records) tree.Insert(&r);
      inserts = static_cast<double>(calls) / n;
      calls = 0;
      rtl::Integer pos;
      for (const TRecord& r : records) benchmark::DoNotOptimize(tree.Find(r.Key, &pos));
    } else {
      std::multiset<TRecord*, TCountingLess> set(TCountingLess{&calls});
      for (TRecord& r : records) set.insert(&r);
      inserts = static_cast<double>(calls) / n;
      calls = 0;
      for (const TRecord& r : records) benchmark::DoNotOptimize(set.find(r.Key));
    }
    finds = static_cast<double>(calls) / n;
  }
  State.counters["insert cmp"] = inserts;
  State.counters["find cmp"] = finds;
}

void Sizes(benchmark::internal::Benchmark* B) {
  for (std::int64_t n : {1000, 30000, 1000000})
    for (std::int64_t order : {kAscending, kDescending, kRandom}) B->Args({n, order});
  B->ArgNames({"n", "order"});
}
void Counts(benchmark::internal::Benchmark* B) {
  for (std::int64_t n : {1000, 30000, 1000000}) B->Arg(n);
  B->ArgNames({"n"});
}
void Rebuilds(benchmark::internal::Benchmark* B) {
  for (std::int64_t n : {1000, 1000000})
    for (std::int64_t order : {kAscending, kRandom}) B->Args({n, order});
  B->ArgNames({"n", "order"});
}

BENCHMARK(BM_Insert<TTree>)->Apply(Sizes)->Name("Insert/tree");
BENCHMARK(BM_Insert<TSet>)->Apply(Sizes)->Name("Insert/multiset");
BENCHMARK(BM_Find<TTree>)->Apply(Counts)->Name("Find/tree");
BENCHMARK(BM_Find<TSet>)->Apply(Counts)->Name("Find/multiset");
BENCHMARK(BM_TreeAt)->Apply(Counts)->Name("At/tree");
BENCHMARK(BM_TreePositionOf)->Apply(Counts)->Name("PositionOf/tree");
BENCHMARK(BM_Erase<TTree>)->Apply(Counts)->Name("Erase/tree");
BENCHMARK(BM_Erase<TSet>)->Apply(Counts)->Name("Erase/multiset");
BENCHMARK(BM_TreeBuild)->Apply(Rebuilds)->Name("Build/tree");
BENCHMARK(BM_SetBuild)->Apply(Rebuilds)->Name("Build/multiset");
BENCHMARK(BM_Comparisons<TTree>)->Apply(Sizes)->Iterations(1)->Name("Comparisons/tree");
BENCHMARK(BM_Comparisons<TSet>)->Apply(Sizes)->Iterations(1)->Name("Comparisons/multiset");
BENCHMARK(BM_Heap<TTree>)->Arg(1000000)->Iterations(1)->Name("Heap/tree");
BENCHMARK(BM_Heap<TSet>)->Arg(1000000)->Iterations(1)->Name("Heap/multiset");

}  // namespace

BENCHMARK_MAIN();
