// The key index's tree against a plain sorted vector under random inserts, erases and
// searches; equal keys in arrival order; the tree's depth under the key orders a table
// meets; comparisons and entries that throw; rebuilds from a vector; bad positions and
// handles; clear and reuse; which handles the tree holds.

#include "grids/memtable/mem_table_key_tree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/rtl/exceptions.h"

using namespace vd;

namespace {

// Key orders the entries; Seq tells entries with equal keys apart.
struct TItem {
  int Key;
  int Seq;
  bool operator==(const TItem&) const = default;
};

// Compares by key alone, entry with entry or a bare key with an entry; counts its calls
// when given a counter, and throws for the key it is told cannot be compared.
struct TByKey {
  long* Calls = nullptr;
  int Incomparable = std::numeric_limits<int>::min();

  int Cmp(int A, int B) const {
    if (Calls) ++*Calls;
    if (A == Incomparable || B == Incomparable) throw rtl::EConvertError(u"Keys do not compare");
    return A < B ? -1 : A > B ? 1 : 0;
  }
  int operator()(const TItem& A, const TItem& B) const { return Cmp(A.Key, B.Key); }
  int operator()(int A, const TItem& B) const { return Cmp(A, B.Key); }
};

using TTree = TKeyTreeVd<TItem, TByKey>;

std::vector<TItem> Contents(const TTree& Tree) { return std::vector<TItem>(Tree.begin(), Tree.end()); }

// The tree as the sorted vector it stands for: what an index built on a vector would hold,
// equal keys in arrival order.
struct TModel {
  std::vector<TItem> Items;
  std::map<int, TTree::TNode*> Handles;  // by Seq

  std::ptrdiff_t Lower(int Key) const {
    return std::lower_bound(Items.begin(), Items.end(), Key, [](const TItem& I, int K) { return I.Key < K; }) -
           Items.begin();
  }
  std::ptrdiff_t Upper(int Key) const {
    return std::upper_bound(Items.begin(), Items.end(), Key, [](int K, const TItem& I) { return K < I.Key; }) -
           Items.begin();
  }
  std::ptrdiff_t IndexOf(int Seq) const {
    return std::find_if(Items.begin(), Items.end(), [&](const TItem& I) { return I.Seq == Seq; }) - Items.begin();
  }
};

void ExpectSearchesAgree(const TTree& Tree, const TModel& M, int Key) {
  SCOPED_TRACE("key " + std::to_string(Key));
  TTree::TNode* node = nullptr;
  const rtl::Integer lower = Tree.LowerBound(Key, &node);
  ASSERT_EQ(M.Lower(Key), lower);
  if (lower < Tree.Count())
    EXPECT_EQ(M.Items[lower], node->Value());
  else
    EXPECT_EQ(nullptr, node);
  const rtl::Integer upper = Tree.UpperBound(Key, &node);
  ASSERT_EQ(M.Upper(Key), upper);
  if (upper < Tree.Count())
    EXPECT_EQ(M.Items[upper], node->Value());
  else
    EXPECT_EQ(nullptr, node);

  rtl::Integer pos = -1;
  const bool found = Tree.Find(Key, &pos, &node);
  EXPECT_EQ(lower < upper, found);
  if (found) {
    EXPECT_GE(pos, lower);
    EXPECT_LT(pos, upper);
    EXPECT_EQ(M.Items[pos], node->Value());
    EXPECT_EQ(pos, Tree.PositionOf(node));
  } else {
    EXPECT_EQ(lower, pos);
    EXPECT_EQ(nullptr, node);
  }
}

void ExpectTreeIsModel(const TTree& Tree, const TModel& M) {
  ASSERT_TRUE(Tree.CheckStructure());
  ASSERT_EQ(static_cast<rtl::Integer>(M.Items.size()), Tree.Count());
  ASSERT_EQ(M.Items, Contents(Tree));
  for (rtl::Integer i = 0; i < Tree.Count(); ++i) ASSERT_EQ(M.Items[i], Tree.At(i)) << "at " << i;
  for (const auto& [seq, node] : M.Handles) {
    ASSERT_EQ(seq, node->Value().Seq);
    const std::ptrdiff_t at = M.IndexOf(seq);
    ASSERT_EQ(at, Tree.PositionOf(node)) << "seq " << seq;
    // The neighbours in order, found from the handle.
    TTree::TNode* prev = Tree.PrevNode(node);
    TTree::TNode* next = Tree.NextNode(node);
    if (at == 0)
      ASSERT_EQ(nullptr, prev);
    else
      ASSERT_EQ(M.Items[at - 1], prev->Value()) << "seq " << seq;
    if (at + 1 == static_cast<std::ptrdiff_t>(M.Items.size()))
      ASSERT_EQ(nullptr, next);
    else
      ASSERT_EQ(M.Items[at + 1], next->Value()) << "seq " << seq;
  }
}

// The longest way down: an upper-bound search of a key past every entry with it compares
// once per level it passes.
long Depth(const TTree& Tree, long& Calls) {
  long deepest = 0;
  for (const TItem& item : Tree) {
    Calls = 0;
    Tree.UpperBound(item.Key);
    deepest = std::max(deepest, Calls);
  }
  return deepest;
}

// A weight-balanced tree of this balance is no deeper than log base 4/3 of n + 1.
long DepthLimit(rtl::Integer Count) { return static_cast<long>(std::log(Count + 1.0) / std::log(4.0 / 3.0)) + 1; }

TEST(MemTableKeyTree, RandomOperationsAgreeWithASortedVector) {
  // Few distinct keys, so equal keys are many and their order is exercised everywhere.
  struct TRun {
    const char* Name;
    int Keys;
    int InsertPercent;
  };
  const TRun runs[] = {{"growing, many equal keys", 60, 70},
                       {"growing, mostly distinct", 100000, 65},
                       {"shrinking to empty and back", 300, 45}};
  for (const TRun& run : runs) {
    SCOPED_TRACE(run.Name);
    long calls = 0;
    TTree tree(TByKey{&calls});
    TModel m;
    std::mt19937 rng(20261213);
    int seq = 0;
    for (int step = 0; step < 4000; ++step) {
      const int op = static_cast<int>(rng() % 100);
      if (op < run.InsertPercent || m.Items.empty()) {
        const TItem item{static_cast<int>(rng() % run.Keys), seq++};
        TTree::TNode* node = nullptr;
        const rtl::Integer pos = tree.Insert(item, &node);
        const std::ptrdiff_t expected = m.Upper(item.Key);
        ASSERT_EQ(expected, pos) << "step " << step;
        ASSERT_EQ(item, node->Value());
        m.Items.insert(m.Items.begin() + expected, item);
        m.Handles[item.Seq] = node;
      } else if (op < run.InsertPercent + 15) {
        // A record deleted through the handle it keeps.
        auto it = m.Handles.begin();
        std::advance(it, rng() % m.Handles.size());
        const std::ptrdiff_t at = m.IndexOf(it->first);
        tree.Erase(it->second);
        m.Items.erase(m.Items.begin() + at);
        m.Handles.erase(it);
      } else if (op < run.InsertPercent + 25) {
        const auto at = static_cast<rtl::Integer>(rng() % m.Items.size());
        tree.Erase(at);
        m.Handles.erase(m.Items[at].Seq);
        m.Items.erase(m.Items.begin() + at);
      } else {
        ExpectSearchesAgree(tree, m, static_cast<int>(rng() % (run.Keys + 2)) - 1);
      }
      ASSERT_EQ(static_cast<rtl::Integer>(m.Items.size()), tree.Count());
      if (step % 97 == 0) ExpectTreeIsModel(tree, m);
      if (::testing::Test::HasFatalFailure()) return;
    }
    ExpectTreeIsModel(tree, m);
    EXPECT_LE(Depth(tree, calls), DepthLimit(tree.Count()));
  }
}

TEST(MemTableKeyTree, StaysShallowForTheKeyOrdersATableMeets) {
  const int n = 5000;
  struct TOrder {
    const char* Name;
    int (*Key)(int I);
  };
  const TOrder orders[] = {
      {"ascending", [](int I) { return I; }},
      {"descending (auto-increment)", [](int I) { return n - I; }},
      {"all equal", [](int) { return 7; }},
      {"sawtooth", [](int I) { return I % 50; }},
      {"alternating ends", [](int I) { return I % 2 ? I : -I; }},
  };
  for (const TOrder& order : orders) {
    SCOPED_TRACE(order.Name);
    long calls = 0;
    TTree tree(TByKey{&calls});
    for (int i = 0; i < n; ++i) tree.Insert({order.Key(i), i});
    EXPECT_TRUE(tree.CheckStructure());
    EXPECT_LE(Depth(tree, calls), DepthLimit(n));
    // Deleting from one end leaves a lopsided tree unless the way up rebalances.
    for (int i = 0; i < n / 2; ++i) tree.Erase(rtl::Integer{0});
    for (int i = 0; i < n / 4; ++i) tree.Erase(tree.Count() - 1);
    EXPECT_TRUE(tree.CheckStructure());
    EXPECT_LE(Depth(tree, calls), DepthLimit(tree.Count()));
    EXPECT_EQ(n - n / 2 - n / 4, tree.Count());
  }
}

TEST(MemTableKeyTree, EqualKeysKeepArrivalOrder) {
  TTree tree;
  // Descending keys go in at the front; equal keys after their equals.
  struct TStep {
    TItem Item;
    rtl::Integer Pos;
  };
  const TStep steps[] = {{{30, 0}, 0}, {{20, 1}, 0}, {{30, 2}, 2}, {{20, 3}, 1},
                         {{10, 4}, 0}, {{30, 5}, 5}, {{20, 6}, 3}};
  for (const TStep& s : steps) EXPECT_EQ(s.Pos, tree.Insert(s.Item)) << "seq " << s.Item.Seq;
  EXPECT_EQ((std::vector<TItem>{{10, 4}, {20, 1}, {20, 3}, {20, 6}, {30, 0}, {30, 2}, {30, 5}}), Contents(tree));
  EXPECT_EQ(1, tree.LowerBound(20));
  EXPECT_EQ(4, tree.UpperBound(20));
}

// An entry whose move throws when told to: copied into a call, it fails on its way into a
// node.
struct TFragile {
  int Key;
  bool Throws = false;
  std::string Text = std::string(40, 'x');  // on the heap: a leaked or twice freed one shows

  TFragile(int AKey, bool AThrows = false) : Key(AKey), Throws(AThrows) {}
  TFragile(const TFragile&) = default;
  TFragile(TFragile&& O) : Key(O.Key), Throws(O.Throws), Text(O.Text) {
    if (Throws) throw std::runtime_error("move failed");
  }
  TFragile& operator=(const TFragile&) = default;
};

struct TFragileByKey {
  int operator()(const TFragile& A, const TFragile& B) const { return (A.Key > B.Key) - (A.Key < B.Key); }
};

TEST(MemTableKeyTree, AThrowingComparisonOrEntryLeavesTheTreeAsItWas) {
  long calls = 0;
  TTree tree(TByKey{&calls, 13});
  std::vector<TTree::TNode*> handles;
  for (int k : {5, 1, 9, 3, 7}) {
    TTree::TNode* node = nullptr;
    tree.Insert({k, k}, &node);
    handles.push_back(node);
  }
  const std::vector<TItem> before = Contents(tree);

  EXPECT_THROW(tree.Insert({13, 99}), rtl::EConvertError);
  rtl::Integer pos = 0;
  EXPECT_THROW(tree.Find(13, &pos), rtl::EConvertError);
  EXPECT_THROW(tree.LowerBound(13), rtl::EConvertError);
  EXPECT_THROW(tree.Build({{1, 1}, {13, 2}, {2, 3}}), rtl::EConvertError);

  EXPECT_EQ(before, Contents(tree));
  EXPECT_TRUE(tree.CheckStructure());
  for (TTree::TNode* node : handles) EXPECT_EQ(node->Value().Seq, tree.At(tree.PositionOf(node)).Seq);
  EXPECT_EQ(2, tree.Insert({4, 4}));
  EXPECT_EQ(6, tree.Count());

  TKeyTreeVd<TFragile, TFragileByKey> fragile;
  fragile.Insert(TFragile(2));
  fragile.Insert(TFragile(1));
  EXPECT_THROW(fragile.Insert(TFragile(3, true)), std::runtime_error);
  EXPECT_THROW(fragile.Build({TFragile(0), TFragile(4, true)}), std::runtime_error);
  EXPECT_EQ(2, fragile.Count());
  EXPECT_EQ(2, fragile.Insert(TFragile(3)));  // the node given back is used again
  EXPECT_EQ(3, fragile.At(2).Key);
  EXPECT_EQ(1, fragile.At(0).Key);
}

TEST(MemTableKeyTree, BuildsFromAVectorSortedOrNot) {
  struct TCase {
    const char* Name;
    std::vector<TItem> Input;
  };
  std::vector<TItem> big;
  for (int i = 0; i < 1000; ++i) big.push_back({(i * 7919) % 300, i});
  const TCase cases[] = {
      {"empty", {}},
      {"one", {{4, 0}}},
      {"sorted with equal keys", {{1, 0}, {2, 1}, {2, 2}, {2, 3}, {5, 4}}},
      {"descending", {{9, 0}, {8, 1}, {7, 2}, {6, 3}}},
      {"shuffled with equal keys", big},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    long calls = 0;
    TTree tree(TByKey{&calls});
    tree.Insert({-1, -1});  // replaced by the build
    tree.Build(c.Input);
    TModel m;
    m.Items = c.Input;
    std::stable_sort(m.Items.begin(), m.Items.end(), [](const TItem& A, const TItem& B) { return A.Key < B.Key; });
    for (auto it = tree.begin(); it != tree.end(); ++it) m.Handles[it->Seq] = it.Handle();
    ExpectTreeIsModel(tree, m);
    EXPECT_LE(Depth(tree, calls), DepthLimit(tree.Count()));
    // The built tree takes further changes like a grown one.
    TTree::TNode* node = nullptr;
    const rtl::Integer at = tree.Insert({2, 5000}, &node);
    m.Items.insert(m.Items.begin() + m.Upper(2), {2, 5000});
    m.Handles[5000] = node;
    EXPECT_EQ(m.Upper(2) - 1, at);
    if (!m.Items.empty()) {
      tree.Erase(m.Handles.begin()->second);
      m.Items.erase(m.Items.begin() + m.IndexOf(m.Handles.begin()->first));
      m.Handles.erase(m.Handles.begin());
    }
    ExpectTreeIsModel(tree, m);
  }
}

TEST(MemTableKeyTree, BadPositionsAndHandlesRaiseAndChangeNothing) {
  TTree tree;
  TTree other;
  TTree::TNode* kept = nullptr;
  TTree::TNode* erased = nullptr;
  TTree::TNode* foreign = nullptr;
  tree.Insert({1, 0}, &kept);
  tree.Insert({2, 1}, &erased);
  tree.Insert({3, 2});
  other.Insert({1, 9}, &foreign);
  tree.Erase(erased);
  const std::vector<TItem> before = Contents(tree);

  for (rtl::Integer pos : {-1, 2, 100}) {
    EXPECT_THROW(tree.At(pos), rtl::EListError) << pos;
    EXPECT_THROW(tree.Erase(pos), rtl::EListError) << pos;
  }
  for (TTree::TNode* node : {static_cast<TTree::TNode*>(nullptr), erased, foreign}) {
    EXPECT_THROW(tree.PositionOf(node), rtl::EListError);
    EXPECT_THROW(tree.Erase(node), rtl::EListError);
  }
  try {
    tree.At(5);
  } catch (const rtl::EListError& e) {
    EXPECT_EQ(u"List index out of bounds (5)", e.Message());
  }
  EXPECT_EQ(before, Contents(tree));
  EXPECT_EQ(0, tree.PositionOf(kept));
  EXPECT_EQ(1, other.Count());
}

TEST(MemTableKeyTree, ClearsAndIsUsedAgain) {
  TKeyTreeVd<TFragile, TFragileByKey> tree;
  for (int round = 0; round < 3; ++round) {
    for (int i = 0; i < 100; ++i) tree.Insert(TFragile((i * 37) % 100));
    for (int i = 0; i < 30; ++i) tree.Erase(rtl::Integer{i});
    EXPECT_EQ(70, tree.Count());
    tree.Clear();
    EXPECT_EQ(0, tree.Count());
    EXPECT_TRUE(tree.begin() == tree.end());
    EXPECT_THROW(tree.At(0), rtl::EListError);
  }
  // Left full: the destructor frees the entries (the leak check would tell).
  for (int i = 0; i < 50; ++i) tree.Insert(TFragile(i));
  EXPECT_EQ(49, tree.At(49).Key);
}

// The table's own shape: entries are record numbers, the keys live in the records, and the
// comparison is a lambda that reads them, answering a std::strong_ordering.
TEST(MemTableKeyTree, TakesALambdaReadingTheRecords) {
  std::vector<std::string> names = {"Petrov", "Abramova", "Sidorov", "Ivanova", "Abramova"};
  auto key = [&names](const auto& X) -> std::string_view {
    if constexpr (std::is_same_v<std::decay_t<decltype(X)>, int>)
      return names[X];
    else
      return X;
  };
  auto byName = [key](const auto& A, int B) { return key(A) <=> key(B); };
  TKeyTreeVd<int, decltype(byName)> tree(byName);
  tree.Build({0, 1, 2, 3, 4});
  EXPECT_EQ((std::vector<int>{1, 4, 3, 0, 2}), std::vector<int>(tree.begin(), tree.end()));
  names.push_back("Kuznetsov");
  EXPECT_EQ(3, tree.Insert(5));
  rtl::Integer pos = -1;
  EXPECT_TRUE(tree.Find(std::string_view("Ivanova"), &pos));
  EXPECT_EQ(2, pos);
  EXPECT_FALSE(tree.Find(std::string_view("Orlov"), &pos));
  EXPECT_EQ(4, pos);
  EXPECT_EQ(2, tree.UpperBound(std::string_view("Abramova")));
  auto moved(std::move(tree));
  EXPECT_EQ(5, moved.At(3));
}

// A record keeps its entry's handle without a mark of its own, so the tree answers for any
// address: only its live nodes are held, not an erased one, one of another tree, one never
// handed out, an address inside a node, or the handles of before a clear or a rebuild.
TEST(MemTableKeyTree, HoldsItsLiveNodesAndNothingElse) {
  TTree tree;
  TTree other;
  std::vector<TTree::TNode*> nodes;
  // Past the first chunk, so that several are searched.
  for (int i = 0; i < 100; ++i) {
    TTree::TNode* node = nullptr;
    tree.Insert({(i * 37) % 100, i}, &node);
    nodes.push_back(node);
  }
  TTree::TNode* foreign = nullptr;
  other.Insert({1, 0}, &foreign);
  TTree::TNode* lastFresh = nullptr;
  other.Insert({2, 1}, &lastFresh);
  const auto step = reinterpret_cast<const char*>(lastFresh) - reinterpret_cast<const char*>(foreign);
  for (int i = 0; i < 100; i += 3) tree.Erase(nodes[static_cast<std::size_t>(i)]);
  for (int i = 0; i < 100; ++i) EXPECT_EQ(i % 3 != 0, tree.Holds(nodes[static_cast<std::size_t>(i)])) << i;

  const auto* inside = reinterpret_cast<const TTree::TNode*>(reinterpret_cast<const char*>(nodes[1]) + 8);
  const auto* neverHanded = reinterpret_cast<const TTree::TNode*>(reinterpret_cast<const char*>(lastFresh) + step);
  const std::pair<const char*, const TTree::TNode*> strangers[] = {
      {"nil", nullptr}, {"another tree's", foreign}, {"inside a node", inside}};
  for (const auto& [what, node] : strangers) EXPECT_FALSE(tree.Holds(node)) << what;
  EXPECT_TRUE(other.Holds(lastFresh));
  EXPECT_FALSE(other.Holds(neverHanded));

  // A moved tree holds the handles it took along.
  TTree moved(std::move(other));
  EXPECT_TRUE(moved.Holds(foreign));
  EXPECT_FALSE(other.Holds(foreign));

  // A rebuild's nodes are new ones; a clear leaves none.
  tree.Build({{5, 0}, {6, 1}});
  for (TTree::TNode* node : nodes) EXPECT_FALSE(tree.Holds(node));
  for (auto it = tree.begin(); it != tree.end(); ++it) EXPECT_TRUE(tree.Holds(it.Handle()));
  TTree::TNode* built = tree.begin().Handle();
  tree.Clear();
  EXPECT_FALSE(tree.Holds(built));
}

TEST(MemTableKeyTree, HandlesMoveWithTheTree) {
  TTree tree;
  TTree::TNode* node = nullptr;
  for (int i = 0; i < 10; ++i) tree.Insert({10 - i, i}, i == 4 ? &node : nullptr);
  TTree moved(std::move(tree));
  EXPECT_EQ(5, moved.PositionOf(node));
  TTree assigned;
  assigned.Insert({0, 0});
  assigned = std::move(moved);
  EXPECT_EQ(10, assigned.Count());
  assigned.Erase(node);
  EXPECT_EQ((TItem{7, 3}), assigned.At(5));
}

}  // namespace
