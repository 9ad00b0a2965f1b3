// The key index's counted B+-tree against a sorted vector: order, equal keys in arrival
// order, positions both ways, erase with joins and borrowing, rebuild, clear, and the places
// it reports for entries that change leaves (a record keeps its entry's leaf that way).

#include "grids/memtable/mem_table_key_btree.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <vector>

#include "platform/rtl/exceptions.h"

namespace vd {
namespace {

struct TItem {
  int Key;
  int Seq;  // who the entry stands for, unique
  bool operator==(const TItem&) const = default;
};

constexpr int kIncomparable = -999;

struct TByKey {
  static int Cmp(int A, int B) {
    if (A == kIncomparable || B == kIncomparable) throw rtl::EConvertError(u"Keys do not compare");
    return A < B ? -1 : A > B ? 1 : 0;
  }
  int operator()(const TItem& A, const TItem& B) const { return Cmp(A.Key, B.Key); }
  int operator()(int A, const TItem& B) const { return Cmp(A, B.Key); }
};

// Where each entry's leaf is, as a record would keep it.
struct TLeafBook {
  std::map<int, const void*>* Leaves;
  void operator()(const TItem& Item, const void* Leaf) const noexcept { (*Leaves)[Item.Seq] = Leaf; }
  // Few marks, so that entries share them.
  std::uint8_t Mark(const TItem& Item) const noexcept { return static_cast<std::uint8_t>(Item.Seq % 3); }
};

// Small nodes, so that a few hundred entries split, join and borrow on every level.
using TSmall = TKeyBTreeVd<TItem, TByKey, TLeafBook, 4, 4>;
using TWide = TKeyBTreeVd<TItem, TByKey, TLeafBook>;

template <class TTree>
struct TChecked {
  std::map<int, const void*> Leaves;
  TTree Tree{TByKey(), TLeafBook{&Leaves}};
  std::vector<TItem> Model;

  void Insert(TItem Item) {
    typename TTree::TPlace place;
    const rtl::Integer pos = Tree.Insert(Item, &place);
    Leaves[Item.Seq] = place.Leaf;
    const auto at = std::upper_bound(Model.begin(), Model.end(), Item,
                                     [](const TItem& A, const TItem& B) { return A.Key < B.Key; });
    EXPECT_EQ(pos, at - Model.begin());
    Model.insert(at, Item);
  }
  // The entry of Seq, found the way the index finds a record's: through its leaf.
  typename TTree::TPlace PlaceOf(int Seq) const {
    const void* leaf = Leaves.at(Seq);
    EXPECT_TRUE(Tree.Holds(leaf));
    const auto place = TTree::FindInLeaf(static_cast<typename TTree::TLeaf*>(const_cast<void*>(leaf)),
                                         TLeafBook{}.Mark({0, Seq}), [Seq](const TItem& I) { return I.Seq == Seq; });
    if (!place) ADD_FAILURE() << "entry " << Seq << " is not in the leaf it was placed in";
    return place;
  }
  void Erase(int Seq) {
    const auto place = PlaceOf(Seq);
    const rtl::Integer pos = Tree.PositionOf(place);
    const auto at = std::find_if(Model.begin(), Model.end(), [Seq](const TItem& I) { return I.Seq == Seq; });
    EXPECT_EQ(pos, at - Model.begin());
    Tree.Erase(place);
    Model.erase(at);
  }
  void Agree() {
    ASSERT_TRUE(Tree.CheckStructure());
    ASSERT_EQ(Tree.Count(), static_cast<rtl::Integer>(Model.size()));
    ASSERT_EQ(std::vector<TItem>(Tree.begin(), Tree.end()), Model);
    for (std::size_t i = 0; i < Model.size(); ++i) {
      const auto pos = static_cast<rtl::Integer>(i);
      ASSERT_EQ(Tree.At(pos), Model[i]);
      ASSERT_EQ(Tree.PositionOf(PlaceOf(Model[i].Seq)), pos);
    }
    for (int key = -1; key <= 41; ++key) {
      const auto lower = std::lower_bound(Model.begin(), Model.end(), key,
                                          [](const TItem& A, int K) { return A.Key < K; }) - Model.begin();
      const auto upper = std::upper_bound(Model.begin(), Model.end(), key,
                                          [](int K, const TItem& A) { return K < A.Key; }) - Model.begin();
      typename TTree::TPlace place;
      ASSERT_EQ(Tree.LowerBound(key, &place), lower);
      ASSERT_EQ(static_cast<bool>(place), lower < static_cast<std::ptrdiff_t>(Model.size()));
      if (place) {
        ASSERT_EQ(place.Value(), Model[static_cast<std::size_t>(lower)]);
      }
      ASSERT_EQ(Tree.UpperBound(key), upper);
      rtl::Integer found = -1;
      ASSERT_EQ(Tree.Find(key, &found), lower < upper);
      ASSERT_EQ(found, lower);
    }
  }
};

template <class TTree>
void RandomOperationsAgree(unsigned Seed) {
  TChecked<TTree> checked;
  std::mt19937 random(Seed);
  int seq = 0;
  std::vector<int> alive;
  for (int round = 0; round < 6; ++round) {
    // Grow with many equal keys, then shrink to a few, so that joins and borrowing run.
    for (int i = 0; i < 300; ++i) {
      checked.Insert({static_cast<int>(random() % 40), seq});
      alive.push_back(seq++);
    }
    checked.Agree();
    while (alive.size() > (round % 2 ? 3u : 40u)) {
      const std::size_t at = random() % alive.size();
      checked.Erase(alive[at]);
      alive.erase(alive.begin() + static_cast<std::ptrdiff_t>(at));
    }
    checked.Agree();
  }
  while (!alive.empty()) {
    checked.Erase(alive.back());
    alive.pop_back();
  }
  checked.Agree();
  EXPECT_EQ(checked.Tree.begin(), checked.Tree.end());
}

TEST(MemTableKeyBTree, RandomInsertsAndErasesAgreeWithASortedVector) {
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE(seed);
    RandomOperationsAgree<TSmall>(seed);
    RandomOperationsAgree<TWide>(seed);
  }
}

TEST(MemTableKeyBTree, AscendingAndDescendingFillsKeepLeavesFull) {
  // The orders a table meets most (a fill in key order, the default auto-increment's
  // descending keys) fill each leaf whole: the tree stays as low as a rebuilt one.
  for (bool ascending : {true, false}) {
    TChecked<TWide> checked;
    constexpr int kCount = 32 * 32 * 4;
    for (int i = 0; i < kCount; ++i) checked.Insert({ascending ? i : kCount - i, i});
    checked.Agree();
    EXPECT_EQ(checked.Tree.Height(), 3) << ascending;
  }
}

TEST(MemTableKeyBTree, AnIncomparableKeyChangesNothing) {
  TChecked<TSmall> checked;
  for (int i = 0; i < 64; ++i) checked.Insert({i % 20, i});
  EXPECT_THROW(checked.Tree.Insert({kIncomparable, 1000}), rtl::EConvertError);
  EXPECT_THROW(checked.Tree.LowerBound(kIncomparable), rtl::EConvertError);
  checked.Agree();
}

TEST(MemTableKeyBTree, RebuildsClearsAndHoldsOnlyItsLiveLeaves) {
  TChecked<TSmall> checked;
  for (int i = 0; i < 50; ++i) checked.Insert({i % 7, i});
  const void* oldLeaf = checked.Leaves.at(0);
  // A rebuild from entries out of order sorts them, equal keys in vector order, and
  // places every entry anew.
  std::vector<TItem> items;
  for (int i = 0; i < 90; ++i) items.push_back({(i * 37) % 11, 100 + i});
  checked.Tree.Build(items);
  std::stable_sort(items.begin(), items.end(), [](const TItem& A, const TItem& B) { return A.Key < B.Key; });
  checked.Model = items;
  checked.Agree();
  EXPECT_FALSE(checked.Tree.Holds(oldLeaf));
  // Building from nothing and clearing leave an empty tree that takes entries again.
  checked.Tree.Build({});
  checked.Model.clear();
  checked.Agree();
  for (int i = 0; i < 20; ++i) checked.Insert({i, 200 + i});
  const void* leaf = checked.Leaves.at(200);
  checked.Tree.Clear();
  checked.Model.clear();
  checked.Agree();
  EXPECT_FALSE(checked.Tree.Holds(leaf));
  int local = 0;
  EXPECT_FALSE(checked.Tree.Holds(&local));
  EXPECT_FALSE(checked.Tree.Holds(nullptr));
  EXPECT_THROW(checked.Tree.At(0), rtl::EListError);
}

}  // namespace
}  // namespace vd
