// The selected-rows bookmark list over an in-memory dataset: the binary search and its
// cache, the stale-cache cases, the index errors, and the whole-list operations.

#include "components/tools/data/bookmark_list.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "platform/db/field_defs.h"
#include "platform/db/fields.h"
#include "platform/db/memory_dataset.h"
#include "platform/rtl/exceptions.h"

namespace {

using namespace vd;

// Checks a sorted list of bookmarks that mark selected records, and the hash set used for
// membership. The fixture ties a list to a dataset of eight records; the dataset subclass counts
// bookmark comparisons and the list subclass logs two of its virtual calls. Tests pick records by
// number, which moves the dataset's cursor, and read the selection back as ID values. The hash set
// also runs alone against a std::multiset under a fixed pseudo-random sequence.
class TCountingDataSet : public db::TMemoryDataSet {
 public:
  explicit TCountingDataSet(rtl::TComponent* AOwner) : db::TMemoryDataSet(AOwner) {}
  rtl::Integer CompareBookmarks(const db::TBookmark& B1, const db::TBookmark& B2) const override {
    ++Compares;
    return db::TMemoryDataSet::CompareBookmarks(B1, B2);
  }
  mutable int Compares = 0;
};

class TGridList : public TBMListVd {
 public:
  TGridList(db::TDataSet* DataSet, std::vector<std::string>& Log) : Log(Log), FDataSet(DataSet) {}
  db::TDataSet* GetDataSet() const override { return FDataSet; }
  void UpdateState() override { Log.push_back("UpdateState"); }
  void Clear() override {
    Log.push_back("Clear");
    TBMListVd::Clear();
  }
  // Outlives the list, so what its Destroy ran can be read afterwards.
  std::vector<std::string>& Log;

 private:
  db::TDataSet* FDataSet;
};

class BookmarkListTest : public ::testing::Test {
 protected:
  BookmarkListTest() : Data(rtl::Create<TCountingDataSet>(nullptr)) {
    Data->FieldDefs()->Add(u"ID", db::ftInteger);
    // IDs run from 1 to 8 in record order, so record number and ID agree until a record is
    // deleted.
    for (int i = 1; i <= 8; ++i) Data->AddRecordData({i});
    Data->Open();
    List.reset(rtl::Create<TGridList>(Data.get(), Log));
    List->SetLinkActive(true);
  }
  db::TBookmark At(int RecNo) {
    Data->SetRecNo(RecNo);
    return Data->Bookmark();
  }
  void Select(std::initializer_list<int> RecNos) {
    for (int r : RecNos) List->AppendBookmark(At(r));
  }
  // Reads the IDs by visiting each listed bookmark, so it suits only bookmarks whose records still
  // exist, then puts the cursor back.
  std::vector<int> Selected() {
    std::vector<int> result;
    const db::TBookmark keep = Data->Bookmark();
    for (rtl::Integer i = 0; i < List->Count(); ++i) {
      Data->GotoBookmark(List->GetItem(i));
      result.push_back(Data->FieldByName(u"ID")->AsInteger());
    }
    Data->GotoBookmark(keep);
    return result;
  }
  // Members are destroyed in reverse order: the list goes first, while the dataset it points to
  // and the log it writes to during its destruction still exist.
  std::vector<std::string> Log;
  rtl::Owned<TCountingDataSet> Data;
  rtl::Owned<TGridList> List;
};

TEST_F(BookmarkListTest, FindAnswersThePlaceAndWhetherItIsListed) {
  struct TCase {
    const char* Name;
    int RecNo;
    rtl::Integer Index;
    bool Found;
  };
  rtl::Integer index = -2;
  EXPECT_FALSE(List->Find(At(3), index));
  EXPECT_EQ(index, 0);
  Select({6, 2, 4});
  EXPECT_EQ(Selected(), (std::vector<int>{2, 4, 6}));
  // For a missing bookmark the index is where it would be inserted: with 2, 4, 6 listed, 5 gives
  // 2, between 4 at 1 and 6 at 2, and 7 gives 3, the count.
  for (const TCase& c : std::vector<TCase>{{"below all", 1, 0, false},
                                           {"above all", 7, 3, false},
                                           {"first", 2, 0, true},
                                           {"equal", 4, 1, true},
                                           {"last", 6, 2, true},
                                           {"between", 5, 2, false}}) {
    EXPECT_EQ(List->Find(At(c.RecNo), index), c.Found) << c.Name;
    EXPECT_EQ(index, c.Index) << c.Name;
    EXPECT_EQ(List->IndexOf(At(c.RecNo)), c.Found ? c.Index : -1) << c.Name;
  }
}

TEST_F(BookmarkListTest, ARepeatedFindIsOneComparisonWithTheCachedQuery) {
  Select({1, 2, 3, 4, 5, 6, 7});
  rtl::Integer index = -1;
  const db::TBookmark b = At(4);
  List->Find(b, index);
  // The first Find has left its query in the cache; resetting the counter here keeps that search
  // and the filling of the list out of the count.
  Data->Compares = 0;
  EXPECT_TRUE(List->Find(b, index));
  EXPECT_EQ(index, 3);
  EXPECT_EQ(Data->Compares, 1);
}

TEST_F(BookmarkListTest, EveryChangeEmptiesTheCacheEvenWhileUpdating) {
  // Selecting the current row twice inside an update lists it once.
  Data->SetRecNo(3);
  List->BeginUpdate();
  List->SetCurrentRowSelected(true);
  // The first call found nothing and inserted. Were that not-found answer still cached, this call
  // would insert record 3 again.
  List->SetCurrentRowSelected(true);
  List->EndUpdate();
  EXPECT_EQ(Selected(), std::vector<int>{3});

  List->BeginUpdate();
  List->AppendBookmark(At(5));
  List->AppendBookmark(At(5));
  EXPECT_EQ(Selected(), (std::vector<int>{3, 5}));
  // A deleted entry is not found any more, and the next delete takes the right one.
  EXPECT_TRUE(List->DeleteBookmark(At(3)));
  // With 3 gone, 5 has moved from index 1 to 0. A remembered answer of 3 at index 0 would make
  // this call remove 5.
  EXPECT_FALSE(List->DeleteBookmark(At(3)));
  EXPECT_EQ(Selected(), std::vector<int>{5});
  List->EndUpdate();

  // An entry replaced in place is not answered from the cache.
  rtl::Integer index = -1;
  EXPECT_TRUE(List->Find(At(5), index));
  List->SetItem(0, At(6));
  EXPECT_FALSE(List->Find(At(5), index));
  List->Clear();
  EXPECT_FALSE(List->Find(At(6), index));
}

TEST_F(BookmarkListTest, InsertAndDeleteOutsideTheListRaiseAndChangeNothing) {
  Select({2, 4});
  // An index equal to the count is allowed and appends. With three entries listed, inserting at 4
  // is past that limit, and deleting at 3 already is, since no entry stands there.
  List->InsertItem(2, At(7));
  EXPECT_EQ(Selected(), (std::vector<int>{2, 4, 7}));
  for (rtl::Integer bad : {4, -1}) {
    try {
      List->InsertItem(bad, At(8));
      ADD_FAILURE() << "no error at " << bad;
    } catch (const rtl::EListError& e) {
      EXPECT_EQ(e.Message(), u"List index out of bounds (" + rtl::String(bad == 4 ? u"4" : u"-1") + u")");
    }
  }
  EXPECT_THROW(List->DeleteItem(3), rtl::EListError);
  EXPECT_EQ(Selected(), (std::vector<int>{2, 4, 7}));
}

TEST_F(BookmarkListTest, RefreshDropsTheBookmarksOfDeletedRecords) {
  Select({2, 4, 6});
  EXPECT_FALSE(List->Refresh(true));
  // The record is deleted through the dataset alone, so the list keeps its bookmark until Refresh,
  // whose result tells whether it dropped something.
  Data->GotoBookmark(At(4));
  Data->Delete();
  EXPECT_TRUE(List->Refresh(true));
  EXPECT_EQ(Selected(), (std::vector<int>{2, 6}));
}

TEST_F(BookmarkListTest, DeleteRemovesTheRecordsFromTheLastAndEnablesTheControlsOnFailure) {
  Select({2, 4, 6});
  std::vector<int> deleting;
  Data->SetBeforeDelete([&](db::TDataSet* D) { deleting.push_back(D->FieldByName(u"ID")->AsInteger()); });
  Log.clear();
  List->Delete();
  EXPECT_EQ(deleting, (std::vector<int>{6, 4, 2}));
  EXPECT_EQ(List->Count(), 0);
  EXPECT_EQ(Data->RecordCount(), 5);
  EXPECT_EQ(Log, std::vector<std::string>{"UpdateState"});
  EXPECT_FALSE(Data->ControlsDisabled());

  // IDs 1, 3, 5, 7, 8 remain, so record number 3 is now ID 5 and the list holds 1 and 5. Delete
  // starts from the last: 5 goes, then 1 is refused and stays listed.
  Select({1, 3});
  Data->SetBeforeDelete([](db::TDataSet* D) {
    if (D->FieldByName(u"ID")->AsInteger() == 1) throw rtl::Exception(u"refused");
  });
  EXPECT_THROW(List->Delete(), rtl::Exception);
  EXPECT_FALSE(Data->ControlsDisabled());
  EXPECT_EQ(Selected(), std::vector<int>{1});
}

TEST_F(BookmarkListTest, SelectAllListsEveryRecordAndGoesBack) {
  Data->SetRecNo(5);
  List->SelectAll();
  EXPECT_EQ(List->Count(), 8);
  EXPECT_EQ(Data->RecNo(), 5);
  EXPECT_FALSE(Data->ControlsDisabled());
  EXPECT_TRUE(List->CurrentRowSelected());
  List->SetCurrentRowSelected(false);
  EXPECT_FALSE(List->CurrentRowSelected());
  EXPECT_EQ(List->Count(), 7);
}

TEST_F(BookmarkListTest, TheCurrentRowOfAClosedLinkRaises) {
  Select({2});
  List->SetLinkActive(false);
  Select({2});
  // The unary plus turns both lambdas into the same function pointer type; two distinct closure
  // types could not share one braced list.
  for (auto ask : {+[](TGridList* L) { L->CurrentRowSelected(); },
                   +[](TGridList* L) { L->SetCurrentRowSelected(true); }}) {
    try {
      ask(List.get());
      ADD_FAILURE() << "no error";
    } catch (const rtl::Exception& e) {
      EXPECT_EQ(e.Message(), u"Cannot perform this operation on a closed dataset");
    }
  }
}

// Contains answers from a hash of the list kept beside it; after every kind of change it
// must still say what the search through the list says.
TEST_F(BookmarkListTest, ContainsAgreesWithFindThroughEveryChange) {
  // Takes IndexOf as the reference for every record still in the dataset, then asks the same
  // through the current row. At moves the cursor, so that part sets its own record first.
  auto expectAgreement = [&](const char* step) {
    for (int r = 1; r <= Data->RecordCount(); ++r) {
      const db::TBookmark b = At(r);
      EXPECT_EQ(List->Contains(b), List->IndexOf(b) >= 0) << step << ", record " << r;
    }
    if (List->Count() > 0) {
      Data->SetRecNo(2);
      EXPECT_EQ(List->CurrentRowSelected(), List->IndexOf(Data->Bookmark()) >= 0) << step;
    }
  };
  EXPECT_FALSE(List->Contains(At(1)));
  Select({6, 2, 4});
  expectAgreement("appended");
  // The check above has already queried the hash, so these changes must reach it as well: the list
  // goes from 2, 4, 6 to 2, 3, 6.
  List->AppendBookmark(At(3));
  EXPECT_TRUE(List->DeleteBookmark(At(4)));
  expectAgreement("appended and deleted after hashing");
  Data->SetRecNo(2);
  List->SetCurrentRowSelected(false);
  Data->SetRecNo(7);
  List->SetCurrentRowSelected(true);
  expectAgreement("current rows");
  List->InsertItem(0, At(1));
  List->SetItem(List->Count() - 1, At(8));
  EXPECT_EQ(Selected(), (std::vector<int>{1, 3, 6, 8}));
  expectAgreement("inserted and replaced");
  // A bookmark listed twice stays listed until both entries go.
  List->AddItem(At(8));
  List->DeleteItem(List->Count() - 1);
  EXPECT_TRUE(List->Contains(At(8)));
  List->DeleteItem(List->Count() - 1);
  EXPECT_FALSE(List->Contains(At(8)));
  expectAgreement("a duplicate");
  List->Sort();
  expectAgreement("sorted");

  // The records themselves deleted: through the list, and behind its back then refreshed.
  const db::TBookmark six = At(6);
  Data->GotoBookmark(six);
  Data->Delete();
  EXPECT_TRUE(List->Contains(six));
  List->Refresh(true);
  EXPECT_FALSE(List->Contains(six));
  expectAgreement("refreshed");
  Select({5});
  List->Delete();
  EXPECT_EQ(List->Count(), 0);
  expectAgreement("deleted with the records");

  List->SelectAll();
  EXPECT_EQ(List->Count(), Data->RecordCount());
  expectAgreement("all selected");
  List->Clear();
  expectAgreement("cleared");
  EXPECT_FALSE(List->Contains(At(1)));
}

// The hash alone against a multiset: short bookmarks kept in the slot, long ones copied, an
// empty one, repeated ones, and removals that close up probe runs across growth.
TEST(BookmarkSetTest, CountsBookmarksAsAMultisetDoes) {
  std::vector<db::TBookmark> pool;
  for (std::uint32_t i = 0; i < 300; ++i) {
    db::TBookmark b(i % 3 == 0 ? 12 : 8, 0);
    for (std::size_t k = 0; k < b.size(); ++k) b[k] = static_cast<std::uint8_t>((i * 37 + k * 11) >> (k % 3));
    // The index in the first two bytes makes the generated bookmarks distinct: 299 becomes 43 and
    // 1.
    b[0] = static_cast<std::uint8_t>(i);
    b[1] = static_cast<std::uint8_t>(i >> 8);
    pool.push_back(b);
  }
  pool.push_back({});
  pool.push_back({1, 2, 3});
  TBookmarkSetVd set;
  std::multiset<db::TBookmark> reference;
  std::uint32_t seed = 7;
  // The fixed seed repeats the same run each time, and unsigned arithmetic wraps by definition.
  // Callers drop the low eight bits, which repeat with short periods in a generator of this kind.
  auto next = [&seed] { return seed = seed * 1664525u + 1013904223u; };
  for (int step = 0; step < 20000; ++step) {
    const db::TBookmark& b = pool[(next() >> 8) % pool.size()];
    if ((next() >> 8) % 3 != 0) {
      set.Add(b);
      reference.insert(b);
    } else {
      const auto it = reference.find(b);
      EXPECT_EQ(set.Remove(b), it != reference.end()) << "step " << step;
      // Erasing by iterator takes out one copy, as Remove does; erasing by value would drop all
      // equal ones.
      if (it != reference.end()) reference.erase(it);
    }
    if (step % 1000 == 999) {
      for (const db::TBookmark& p : pool) ASSERT_EQ(set.Contains(p), reference.count(p) > 0) << "step " << step;
      ASSERT_EQ(set.Count(), reference.size());
    }
  }
  set.Clear();
  EXPECT_EQ(set.Count(), 0U);
  EXPECT_FALSE(set.Contains(pool.front()));
  EXPECT_FALSE(set.Remove(pool.front()));
}

TEST_F(BookmarkListTest, FreeingRunsTheDescendantsClearAndUpdateState) {
  Select({1});
  Log.clear();
  // Both overrides must run while the TGridList part still exists: a virtual call from a base
  // class destructor would not reach them.
  List.reset();
  EXPECT_EQ(Log, (std::vector<std::string>{"Clear", "UpdateState"}));
}

}  // namespace
