// Key indexes over a table's records: look-ups, unique keys with their exact message, Null
// keys, entries that follow attaches, changes, deletes and moves, and a randomised run
// checked against the entries recomputed from the records.

#include "grids/memtable/mem_table_index.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <limits>
#include <numeric>
#include <random>
#include <set>
#include <utility>
#include <vector>

#include "components/tools/data/variant_helpers.h"
#include "platform/db/db_errors.h"
#include "tests/grids/memtable/mem_table_fixture.h"

using namespace vd;

namespace {

using mt_test::MessageOf;

const rtl::Variant kNull = rtl::Variant::Null();

// (key as text, record position) in index order.
using TEntryList = std::vector<std::pair<std::u16string, rtl::Integer>>;

TEntryList Entries(const TMTIndexVd* Index) {
  TEntryList result;
  for (rtl::Integer i = 0; i < Index->Count(); ++i)
    result.emplace_back(VariantToTextVd(Index->KeyValue(i)), Index->Item(i)->RecIndex);
  return result;
}

class TIndexRig : public mt_test::TMemTableRig {
 public:
  TMTIndexVd* AddIndex(const char16_t* Fields, bool Unique = false, bool Active = true) {
    TMTIndexVd* index = List()->Indexes()->Add();
    index->SetFields(Fields);
    index->SetUnical(Unique);
    index->SetActive(Active);
    return index;
  }

  // A record with Values that the list must refuse: the error's message, the record freed.
  template <class E = db::EDatabaseError>
  std::u16string AppendRefused(std::initializer_list<rtl::Variant> Values) {
    const rtl::Integer count = List()->Count();
    TMemoryRecordVd* rec = List()->NewRecord();
    rtl::Integer i = 0;
    for (const rtl::Variant& value : Values) rec->SetDataValue(i++, dvvValueVd, value);
    std::u16string message = MessageOf<E>([&] { List()->AddRecord(rec); });
    EXPECT_FALSE(rec->Attached());
    EXPECT_EQ(List()->Count(), count);
    rtl::Free(rec);
    return message;
  }

  // The index holds exactly one entry per record not flagged deleted, with the record's
  // current key and position, ascending by key.
  void ExpectMirrors(const TMTIndexVd* Index) const {
    std::vector<std::pair<rtl::Variant, rtl::Integer>> want;
    for (rtl::Integer i = 0; i < List()->Count(); ++i) {
      TMemoryRecordVd* rec = List()->Rec(i);
      if (rec->UpdateStatus() != usDeleted) want.emplace_back(rec->GetDataValues(Index->Fields(), dvvValueVd), i);
    }
    std::vector<std::pair<rtl::Variant, rtl::Integer>> have;
    for (rtl::Integer i = 0; i < Index->Count(); ++i) {
      have.emplace_back(Index->KeyValue(i), Index->Item(i)->RecIndex);
      if (i > 0) {
        ASSERT_NE(CompareVariantsVd(have[i - 1].first, have[i].first), rtl::vrGreaterThan) << "at " << i;
      }
    }
    auto byPosition = [](const auto& A, const auto& B) { return A.second < B.second; };
    std::sort(want.begin(), want.end(), byPosition);
    std::sort(have.begin(), have.end(), byPosition);
    ASSERT_EQ(have.size(), want.size()) << rtl::StringToUtf8(Index->Fields());
    for (std::size_t i = 0; i < want.size(); ++i) {
      ASSERT_EQ(have[i].second, want[i].second);
      ASSERT_EQ(CompareVariantsVd(have[i].first, want[i].first), rtl::vrEqual)
          << "record " << want[i].second << ": " << rtl::StringToUtf8(VariantToTextVd(have[i].first)) << " instead of "
          << rtl::StringToUtf8(VariantToTextVd(want[i].first));
    }
  }
};

class MemTableIndexTest : public ::testing::Test, public TIndexRig {};

TEST_F(MemTableIndexTest, ATwoFieldKeyIsFoundWholeAndItsDuplicateRefusedWithTheExactMessage) {
  AddField(u"A", db::ftInteger);
  AddField(u"B", db::ftString);
  TMTIndexVd* index = AddIndex(u"A;B", true);
  Append({1, "b"});
  Append({2, "a"});
  Append({1, "a"});
  EXPECT_EQ(Entries(index), (TEntryList{{u"[1, a]", 2}, {u"[1, b]", 0}, {u"[2, a]", 1}}));

  rtl::Integer at = -1;
  EXPECT_TRUE(index->FindKeyValueIndex(rtl::VarArrayOf({1, "b"}), at));
  EXPECT_EQ(at, 1);
  EXPECT_TRUE(index->FindRecordIndexByKey(rtl::VarArrayOf({1, "b"}), at));
  EXPECT_EQ(at, 0);
  std::vector<TIndexItemVd*> items;
  index->FillMatchedKeyList(rtl::VarArrayOf({1, "b"}), items);
  ASSERT_EQ(items.size(), 1u);
  EXPECT_EQ(items[0]->RecIndex, 0);
  // A miss gives the position a key would take.
  EXPECT_FALSE(index->FindKeyValueIndex(rtl::VarArrayOf({1, "c"}), at));
  EXPECT_EQ(at, 2);

  EXPECT_EQ(AppendRefused({1, "b"}), u"Unique key violation \r\n FieldNames: A;B\r\n Value: \"[1, b]\"");
  // A changed value is checked before it is kept.
  EXPECT_EQ(MessageOf<db::EDatabaseError>([&] { List()->SetValue(2, 1, rtl::Variant("b")); }),
            u"Unique key violation \r\n FieldNames: A;B\r\n Value: \"[1, b]\"");
  EXPECT_EQ(List()->GetValue(2, 1), rtl::Variant("a"));
  ExpectMirrors(index);
}

// A sort moves records and changes no key: the entries stay, and those with equal keys
// (a plain index's repeated keys, a unique index's Nulls) come in the new list order, as
// a rebuild would give them; an entry handed out before the sort no longer counts.
TEST_F(MemTableIndexTest, ASortLeavesTheEntriesARebuildWouldMake) {
  AddField(u"K", db::ftInteger);
  AddField(u"N", db::ftString, 5);
  TMTIndexVd* byK = AddIndex(u"K");
  TMTIndexVd* byN = AddIndex(u"N", true);
  const int keys[] = {2, 1, 2, 3, 2, 1, 2};
  const rtl::Variant names[] = {"a", kNull, "b", kNull, "c", kNull, "d"};
  for (int i = 0; i < 7; ++i) Append({keys[i], names[i]});
  const std::vector<std::function<void()>> sorts = {[&] { List()->SortByFields(u"N"); },
                                                    [&] {
                                                      List()->SortData(TMTFieldsOrderVd({{1, true, false}}), nullptr);
                                                    },
                                                    [&] {
                                                      // Back to front by the order of attaching, through a function of
                                                      // the caller's.
                                                      List()->SortData(
                                                          [](TMemoryRecordVd* A, TMemoryRecordVd* B, rtl::TObject*) {
                                                            return static_cast<rtl::Integer>(B->HashCode()) -
                                                                   static_cast<rtl::Integer>(A->HashCode());
                                                          },
                                                          nullptr);
                                                    }};
  for (std::size_t s = 0; s < sorts.size(); ++s) {
    SCOPED_TRACE(s);
    sorts[s]();
    const TEntryList sortedK = Entries(byK);
    const TEntryList sortedN = Entries(byN);
    byK->RebuildIndex();
    byN->RebuildIndex();
    EXPECT_EQ(sortedK, Entries(byK));
    EXPECT_EQ(sortedN, Entries(byN));
    ExpectMirrors(byK);
  }
}

TEST_F(MemTableIndexTest, MatchedListsGiveEveryEqualEntryAroundTheOneFound) {
  AddField(u"K", db::ftInteger);
  TMTIndexVd* index = AddIndex(u"K");
  for (int k : {2, 1, 2, 3, 2}) Append({k});
  // The key 2 holds positions 1 to 3 of the index: those before the entry found come first,
  // walking down, then it and those after it, walking up.
  rtl::Integer found = -1;
  ASSERT_TRUE(index->FindKeyValueIndex(rtl::Variant(2), found));
  std::vector<TIndexItemVd*> want;
  for (rtl::Integer i = found - 1; i >= 1; --i) want.push_back(index->Item(i));
  for (rtl::Integer i = found; i <= 3; ++i) want.push_back(index->Item(i));
  std::vector<TIndexItemVd*> items;
  index->FillMatchedKeyList(rtl::Variant(2), items);
  EXPECT_EQ(items, want);
  std::vector<TMemoryRecordVd*> recs;
  index->FillMatchedRecsList(rtl::Variant(3), recs);
  EXPECT_EQ(recs, (std::vector<TMemoryRecordVd*>{List()->Rec(3)}));
  index->FillMatchedRecsList(rtl::Variant(7), recs);
  EXPECT_EQ(recs.size(), 1u);
}

struct TNullCase {
  const char16_t* Fields;
  const char* Stage;
  bool Refused;
};

TEST(MemTableIndexNullTest, SingleFieldNullKeysRepeatWhileAllNullTwoFieldKeysDoNot) {
  const TNullCase cases[] = {
      {u"A", "attach", false},  {u"A", "post", false},  {u"A", "rebuild", false},
      {u"A;B", "attach", true}, {u"A;B", "post", true}, {u"A;B", "rebuild", true},
  };
  for (const TNullCase& c : cases) {
    SCOPED_TRACE(std::string(rtl::StringToUtf8(c.Fields)) + " at " + c.Stage);
    TIndexRig t;
    t.AddField(u"A", db::ftInteger);
    t.AddField(u"B", db::ftInteger);
    const std::string stage = c.Stage;
    TMTIndexVd* index = t.AddIndex(c.Fields, true, stage != "rebuild");
    t.Append({kNull, kNull});
    if (stage == "attach") {
      if (c.Refused)
        t.AppendRefused({kNull, kNull});
      else
        t.Append({kNull, kNull});
    } else if (stage == "post") {
      TMemoryRecordVd* rec = t.Append({1, 1});
      rec->Edit();
      rec->SetDataValue(0, dvvValueVd, kNull);
      rec->SetDataValue(1, dvvValueVd, kNull);
      if (c.Refused) {
        EXPECT_THROW(rec->Post(), db::EDatabaseError);
        rec->Cancel();
      } else {
        rec->Post();
      }
    } else {
      t.Append({kNull, kNull});
      if (c.Refused)
        EXPECT_THROW(index->SetActive(true), db::EDatabaseError);
      else
        index->SetActive(true);
    }
    if (!c.Refused) t.ExpectMirrors(index);
  }
}

TEST_F(MemTableIndexTest, EntriesFollowInsertsKeyChangesDeletesMovesAndReactivation) {
  AddField(u"K", db::ftInteger);
  TMTIndexVd* index = AddIndex(u"K", true);
  for (int k : {2, 3, 4, 5}) Append({k});

  TMemoryRecordVd* first = List()->NewRecord();
  first->SetDataValue(0, dvvValueVd, rtl::Variant(9));
  List()->InsertRecord(0, first);
  EXPECT_EQ(Entries(index), (TEntryList{{u"2", 1}, {u"3", 2}, {u"4", 3}, {u"5", 4}, {u"9", 0}}));

  List()->SetValue(4, 0, rtl::Variant(1));
  EXPECT_EQ(Entries(index), (TEntryList{{u"1", 4}, {u"2", 1}, {u"3", 2}, {u"4", 3}, {u"9", 0}}));

  List()->Move(4, 0);
  List()->DeleteRecord(2);
  EXPECT_EQ(Entries(index), (TEntryList{{u"1", 0}, {u"3", 2}, {u"4", 3}, {u"9", 1}}));

  // Switched off it forgets; the values changed meanwhile are read when it comes back.
  index->SetActive(false);
  EXPECT_EQ(index->Count(), 0);
  List()->SetValue(3, 0, rtl::Variant(7));
  index->SetActive(true);
  EXPECT_EQ(Entries(index), (TEntryList{{u"1", 0}, {u"3", 2}, {u"7", 3}, {u"9", 1}}));

  // An index made apart shows the list as it was when it was built.
  TMTIndexVd* apart = TMTIndexVd::CreateApart(List());
  apart->SetFields(u"K");
  apart->SetActive(true);
  List()->Move(0, 3);
  rtl::Integer at = -1;
  EXPECT_TRUE(apart->FindRecordIndexByKey(rtl::Variant(1), at));
  EXPECT_EQ(at, 0);
  EXPECT_TRUE(index->FindRecordIndexByKey(rtl::Variant(1), at));
  EXPECT_EQ(at, 3);
  rtl::Free(apart);
}

TEST_F(MemTableIndexTest, EqualKeysKeepOneEntryPerRecordThroughAChangeAndADelete) {
  AddField(u"K", db::ftInteger);
  AddField(u"Name", db::ftString);
  TMTIndexVd* index = AddIndex(u"K");
  for (const char* name : {"p", "q", "r", "s"}) Append({5, name});
  // The change leaves the equal range from its middle; the delete takes another record of it.
  TMemoryRecordVd* q = List()->Rec(1);
  q->Edit();
  q->SetDataValue(0, dvvValueVd, rtl::Variant(3));
  q->Post();
  List()->DeleteRecord(2);
  ExpectMirrors(index);
  EXPECT_EQ(Entries(index).front(), (std::pair<std::u16string, rtl::Integer>{u"3", 1}));

  // A refresh announces only the change after it: the record's own entry still moves.
  TMemoryRecordVd* s = List()->Rec(2);
  s->EditForRefresh();
  s->SetDataValue(0, dvvValueVd, rtl::Variant(1));
  s->Post();
  ExpectMirrors(index);
  EXPECT_EQ(Entries(index).front(), (std::pair<std::u16string, rtl::Integer>{u"1", 2}));
}

TEST_F(MemTableIndexTest, CachedDeletesLeaveTheIndexAndComeBackWhenReverted) {
  AddField(u"K", db::ftInteger);
  TMTIndexVd* index = AddIndex(u"K", true);
  for (int k : {1, 2, 3}) Append({k});
  List()->SetCachedUpdates(true);
  List()->DeleteRecord(1);
  EXPECT_EQ(Entries(index), (TEntryList{{u"1", 0}, {u"3", 2}}));
  // Nor does a rebuild bring it back while the deletion waits.
  index->RebuildIndex();
  EXPECT_EQ(Entries(index), (TEntryList{{u"1", 0}, {u"3", 2}}));
  // Its key is free while the deletion waits.
  List()->SetValue(2, 0, rtl::Variant(2));
  EXPECT_EQ(Entries(index), (TEntryList{{u"1", 0}, {u"2", 2}}));
  // Taken meanwhile, the key keeps the deleted record out.
  EXPECT_THROW(List()->RevertRecord(1), db::EDatabaseError);
  EXPECT_EQ(List()->Rec(1)->UpdateStatus(), usDeleted);
  List()->SetValue(2, 0, rtl::Variant(4));
  List()->RevertRecord(1);
  ExpectMirrors(index);
  EXPECT_EQ(index->Count(), 3);

  // The merge removes the record whose entry already went: nothing more leaves the index.
  List()->DeleteRecord(0);
  List()->MergeChangeLog();
  EXPECT_EQ(Entries(index), (TEntryList{{u"2", 0}, {u"4", 1}}));
}

TEST_F(MemTableIndexTest, KeysWithoutOrderAmongTheIndexsKeysAreRefused) {
  AddField(u"K", db::ftInteger);
  AddField(u"V", db::ftVariant);
  TMTIndexVd* byInt = AddIndex(u"K");
  TMTIndexVd* byVariant = AddIndex(u"V");
  TMTIndexVd* pair = AddIndex(u"K;V");
  Append({1, 1});
  Append({2, 2});
  const std::u16string text = u"TMTIndexVd.FindKeyValueIndex: values is not comparable.";
  rtl::Integer at = 0;
  EXPECT_EQ(MessageOf<rtl::Exception>([&] { byInt->FindKeyValueIndex(rtl::Variant("abc"), at); }), text);
  EXPECT_EQ(MessageOf<rtl::Exception>([&] { pair->FindKeyValueIndex(rtl::Variant(1), at); }), text);
  // Neither attached nor kept: every index searches the new key before anything is stored.
  EXPECT_EQ(AppendRefused<rtl::Exception>({3, "abc"}), text);
  EXPECT_EQ(MessageOf<rtl::Exception>([&] { List()->SetValue(0, 1, rtl::Variant("abc")); }), text);
  EXPECT_EQ(List()->GetValue(0, 1), rtl::Variant(1));
  ExpectMirrors(byVariant);
  ExpectMirrors(pair);
}

// A unique index finds integer keys by value; a key of another kind that equals one (2.0
// beside 2) still counts, both ways, and so do the changes and removals of keys.
TEST_F(MemTableIndexTest, AUniqueIndexFindsAndRefusesIntegerKeysAmongKeysOfOtherKinds) {
  AddField(u"V", db::ftVariant);
  TMTIndexVd* index = AddIndex(u"V", true);
  Append({1});
  Append({2.0});
  Append({kNull});
  Append({kNull});
  rtl::Integer at = -1;
  EXPECT_TRUE(index->FindRecordIndexByKey(rtl::Variant(2), at));
  EXPECT_EQ(at, 1);
  EXPECT_FALSE(index->FindRecordIndexByKey(rtl::Variant(3), at));
  EXPECT_EQ(at, 4);
  EXPECT_NE(AppendRefused({2}), u"");
  EXPECT_NE(AppendRefused({1.0}), u"");
  // Once the 2.0 is gone, 2 is free; the 1 moves to 5, leaving 1 free.
  List()->DeleteRecord(1);
  Append({2});
  List()->SetValue(0, 0, rtl::Variant(5));
  EXPECT_FALSE(index->FindRecordIndexByKey(rtl::Variant(1), at));
  ASSERT_TRUE(index->FindRecordIndexByKey(rtl::Variant(5), at));
  EXPECT_EQ(at, 0);
  ASSERT_TRUE(index->FindRecordIndexByKey(rtl::Variant(2), at));
  EXPECT_EQ(at, 3);
  EXPECT_NE(AppendRefused({5}), u"");
  Append({1});
  ExpectMirrors(index);
}

TEST_F(MemTableIndexTest, AnIndexOverACalculatedFieldHoldsTheComputedValue) {
  AddField(u"Qty", db::ftInteger);
  AddField(u"Price", db::ftInteger);
  AddField(u"Total", db::ftInteger)->SetCalculated(true);
  TMTIndexVd* index = AddIndex(u"Total");
  Table->SetOnFieldCalculation([](TMemoryRecordVd* Rec, TVariantArrayVd& Values) {
    Values[2] = Rec->GetDataValue(0, dvvValueVd) * Rec->GetDataValue(1, dvvValueVd);
  });
  Append({2, 3});
  Append({1, 4});
  EXPECT_EQ(Entries(index), (TEntryList{{u"4", 1}, {u"6", 0}}));
  List()->SetValue(0, 0, rtl::Variant(1));
  EXPECT_EQ(Entries(index), (TEntryList{{u"3", 0}, {u"4", 1}}));
  Table->SetOnFieldCalculation([](TMemoryRecordVd* Rec, TVariantArrayVd& Values) {
    Values[2] = Rec->GetDataValue(0, dvvValueVd) + Rec->GetDataValue(1, dvvValueVd);
  });
  EXPECT_EQ(Entries(index), (TEntryList{{u"4", 0}, {u"5", 1}}));
}

TEST_F(MemTableIndexTest, AnAutoIncrementKeyThatMeetsAFetchedRecordIsRefused) {
  AddField(u"Id", db::ftAutoInc);
  AddField(u"Name", db::ftString);
  TMTIndexVd* index = AddIndex(u"Id");
  index->SetPrimary(true);
  for (int id : {-1, -3}) {
    TMemoryRecordVd* fetched = List()->NewRecord();
    fetched->SetDataValue(0, dvvValueVd, rtl::Variant(id));
    List()->FetchRecord(fetched);
  }
  EXPECT_EQ(AppendRefused({kNull, "new"}), u"Unique key violation \r\n FieldNames: Id\r\n Value: \"-1\"");
  // The next value is free.
  Append({kNull, "new"});
  EXPECT_EQ(Column(0), (std::vector<rtl::Variant>{-1, -3, -2}));
  ExpectMirrors(index);
}

TEST_F(MemTableIndexTest, ADuplicateKeyPostedOrSetKeepsTheOldValue) {
  AddField(u"Id", db::ftInteger);
  TMTIndexVd* index = AddIndex(u"Id", true);
  Append({1});
  TMemoryRecordVd* rec = Append({2});
  // Converted before the check: the text "1" is the integer 1.
  EXPECT_THROW(List()->SetValue(1, 0, rtl::Variant("1")), db::EDatabaseError);
  EXPECT_EQ(List()->GetValue(1, 0), rtl::Variant(2));
  rec->Edit();
  rec->SetDataValue(0, dvvValueVd, rtl::Variant(1));
  EXPECT_THROW(rec->Post(), db::EDatabaseError);
  EXPECT_EQ(rec->EditState(), resEditVd);
  rec->Cancel();
  EXPECT_EQ(Entries(index), (TEntryList{{u"1", 0}, {u"2", 1}}));
}

TEST_F(MemTableIndexTest, StructureChangesAndUpdateBracketsReadTheKeysAgain) {
  AddField(u"Id", db::ftInteger);
  AddField(u"Name", db::ftString, 8);
  TMTIndexVd* byName = AddIndex(u"Name");
  TMTIndexVd* byId = AddIndex(u"Id");
  Append({1, "abcdefgh"});
  Append({2, "zz"});
  TMTDataStructVd* copy = Table->BeginRestruct();
  copy->DataFields(1)->SetSize(5);
  copy->DataFields(0)->SetIndex(1);
  Table->CommitRestruct();
  EXPECT_EQ(Entries(byName), (TEntryList{{u"abcde", 0}, {u"zz", 1}}));
  ExpectMirrors(byId);
  // A field the index names is gone: the restructure stands, the index is empty and says
  // why when it is rebuilt.
  copy = Table->BeginRestruct();
  rtl::Free(copy->DataFields(0));
  Table->CommitRestruct();
  EXPECT_EQ(byName->Count(), 0);
  EXPECT_THROW(byName->RebuildIndex(), db::EDatabaseError);
  byName->SetActive(false);

  // Inside a bracket the index holds nothing; its end rebuilds it.
  List()->BeginUpdate();
  EXPECT_EQ(byId->Count(), 0);
  List()->PersistDeleteRecord(0);
  Append({3});
  List()->EndUpdate();
  EXPECT_EQ(Entries(byId), (TEntryList{{u"2", 0}, {u"3", 1}}));
  List()->PersistDeleteRecords({{0, 0}});
  EXPECT_EQ(Entries(byId), (TEntryList{{u"3", 0}}));
}

TEST_F(MemTableIndexTest, AnIndexThatTakesTheSlotOfOneFreedSeesNoneOfItsEntries) {
  AddField(u"K", db::ftInteger);
  AddField(u"L", db::ftInteger);
  TMTIndexVd* gone = AddIndex(u"K");
  TMTIndexVd* kept = AddIndex(u"L");
  for (int k : {3, 1, 2}) Append({k, -k});
  rtl::Free(gone);
  TMTIndexVd* fresh = AddIndex(u"K", false, false);
  // Records attached and changed while it is off, then it comes on and follows again.
  Append({4, -4});
  fresh->SetActive(true);
  List()->SetValue(0, 0, rtl::Variant(0));
  List()->SetValue(1, 1, rtl::Variant(-9));
  List()->DeleteRecord(2);
  EXPECT_EQ(Entries(fresh), (TEntryList{{u"0", 0}, {u"1", 1}, {u"4", 2}}));
  ExpectMirrors(kept);
}

// Random attaches, inserts, edits, refreshes, deletes, moves, sorts and cached sessions on a
// table with a list index, a two-field index and a unique one; after every step each index
// must hold exactly the entries recomputed from the records, and the unique one must have
// refused exactly the keys another record held.
TEST(MemTableIndexRandomTest, EveryIndexMatchesTheRecordsAfterEachStep) {
  for (unsigned seed : {1u, 2u, 3u}) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    auto below = [&](int N) { return static_cast<int>(random() % static_cast<unsigned>(N)); };
    TIndexRig t;
    t.AddField(u"K", db::ftInteger);
    t.AddField(u"S", db::ftString);
    t.AddField(u"U", db::ftInteger);
    TMTIndexVd* indexes[] = {t.AddIndex(u"K"), t.AddIndex(u"K;S"), t.AddIndex(u"U", true)};
    TRecordsListVd* list = t.List();
    auto k = [&] { return below(10) == 0 ? kNull : rtl::Variant(below(10)); };
    auto s = [&] { return rtl::Variant(std::string(1, static_cast<char>('a' + below(3))).c_str()); };
    auto u = [&] { return below(8) == 0 ? kNull : rtl::Variant(below(60)); };
    // Whether another record, not flagged deleted, holds U.
    auto taken = [&](const rtl::Variant& U, TMemoryRecordVd* Except) {
      if (rtl::VarIsNull(U)) return false;
      for (rtl::Integer i = 0; i < list->Count(); ++i) {
        TMemoryRecordVd* rec = list->Rec(i);
        if (rec != Except && rec->UpdateStatus() != usDeleted && VarEqualsVd(rec->GetDataValue(2, dvvValueVd), U))
          return true;
      }
      return false;
    };
    // Runs a step that the unique index refuses exactly when Refused.
    auto checked = [&](bool Refused, const std::function<void()>& Step) {
      bool raised = false;
      try {
        Step();
      } catch (const db::EDatabaseError&) {
        raised = true;
      }
      EXPECT_EQ(raised, Refused);
      return raised;
    };
    for (int step = 0; step < 800; ++step) {
      const int n = static_cast<int>(list->Count());
      const int op = n < 5 ? 0 : below(11);
      if (op <= 2) {
        TMemoryRecordVd* rec = list->NewRecord();
        rtl::Variant key = u();
        rec->SetDataValue(0, dvvValueVd, k());
        rec->SetDataValue(1, dvvValueVd, s());
        rec->SetDataValue(2, dvvValueVd, key);
        const int at = below(n + 1);
        if (checked(taken(key, nullptr), [&] { op == 0 ? (void)list->AddRecord(rec) : list->InsertRecord(at, rec); }))
          rtl::Free(rec);
      } else if (op == 3) {
        const int at = below(n);
        const int field = below(3);
        rtl::Variant value = field == 0 ? k() : field == 1 ? s() : u();
        checked(field == 2 && taken(value, list->Rec(at)), [&] { list->SetValue(at, field, value); });
      } else if (op == 4) {
        TMemoryRecordVd* rec = list->Rec(below(n));
        rtl::Variant key = u();
        rec->Edit();
        rec->SetDataValue(0, dvvValueVd, k());
        rec->SetDataValue(2, dvvValueVd, key);
        if (checked(taken(key, rec), [&] { rec->Post(); })) rec->Cancel();
      } else if (op == 5) {
        // A refresh announces no change before it; U stays, as a refresh is not checked.
        TMemoryRecordVd* rec = list->Rec(below(n));
        rec->EditForRefresh();
        rec->SetDataValue(0, dvvValueVd, k());
        rec->SetDataValue(1, dvvValueVd, s());
        rec->Post();
      } else if (op == 6 || op == 10) {
        list->DeleteRecord(below(n));
      } else if (op == 7) {
        list->Move(below(n), below(n));
      } else if (op == 8) {
        const rtl::Integer field = below(2);
        list->SortData(
            [field](TMemoryRecordVd* A, TMemoryRecordVd* B, rtl::TObject*) {
              const rtl::TVariantRelationship r =
                  CompareVariantsVd(A->GetDataValue(field, dvvValueVd), B->GetDataValue(field, dvvValueVd));
              return r == rtl::vrLessThan ? -1 : r == rtl::vrGreaterThan ? 1 : 0;
            },
            nullptr);
      } else if (op == 9) {
        // Cached deletes and edits of K, then a merge, a cancel or record-by-record reverts.
        list->SetCachedUpdates(true);
        for (int i = below(3) + 1; i > 0; --i) {
          const int at = below(static_cast<int>(list->Count()));
          if (below(2) == 0 && list->Rec(at)->UpdateStatus() != usDeleted)
            list->DeleteRecord(at);
          else
            list->SetValue(at, 0, k());
          for (TMTIndexVd* index : indexes) t.ExpectMirrors(index);
        }
        const int end = below(3);
        if (end == 0) {
          list->MergeChangeLog();
        } else if (end == 1) {
          list->CancelUpdates();
        } else {
          for (rtl::Integer i = list->Count() - 1; i >= 0; --i) list->RevertRecord(i);
          list->MergeChangeLog();
        }
        list->SetCachedUpdates(false);
      }
      for (TMTIndexVd* index : indexes) t.ExpectMirrors(index);
      if (::testing::Test::HasFailure()) return;
      // Every record is found through each index by its own key, and through the unique one
      // by its key alone.
      if (step % 100 == 99) {
        for (rtl::Integer i = 0; i < list->Count(); ++i) {
          const rtl::Variant key = list->Rec(i)->GetDataValue(2, dvvValueVd);
          rtl::Integer at = -1;
          if (!rtl::VarIsNull(key) && list->Rec(i)->UpdateStatus() != usDeleted) {
            EXPECT_TRUE(indexes[2]->FindRecordIndexByKey(key, at));
            EXPECT_EQ(at, i);
          }
          for (TMTIndexVd* index : indexes) {
            std::vector<TMemoryRecordVd*> found;
            index->FillMatchedRecsList(list->Rec(i)->GetDataValues(index->Fields(), dvvValueVd), found);
            EXPECT_NE(std::find(found.begin(), found.end(), list->Rec(i)), found.end());
          }
        }
      }
    }
  }
}

}  // namespace

namespace {

// An index keeps integer keys as numbers: what it hands out must still be the key as the
// record holds it, of the column's own kind, and an item stays the same object until its
// entry leaves the index.
TEST_F(MemTableIndexTest, KeysComeBackInTheirColumnsKindAndItemsStayTheirOwn) {
  const struct {
    db::TFieldType Type;
    rtl::Variant Low, High;
    rtl::TVarType Kind;
  } cases[] = {
      {db::ftSmallint, static_cast<short>(-32768), static_cast<short>(32767), rtl::varSmallint},
      {db::ftWord, 0, 65535, rtl::varInteger},
      {db::ftLongWord, 0u, 4294967295u, rtl::varLongWord},
      {db::ftShortint, static_cast<signed char>(-128), static_cast<signed char>(127), rtl::varShortInt},
      {db::ftByte, static_cast<unsigned char>(0), static_cast<unsigned char>(255), rtl::varByte},
      {db::ftLargeint, std::numeric_limits<long long>::min(), std::numeric_limits<long long>::max(), rtl::varInt64},
      {db::ftFloat, -1.5, 2.5, rtl::varDouble},
      {db::ftString, "a", "b", rtl::varString},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(rtl::StringToUtf8(rtl::VarTypeAsText(c.Kind)));
    TIndexRig rig;
    rig.AddField(u"K", c.Type);
    TMTIndexVd* index = rig.AddIndex(u"K", true);
    rig.Append({c.High});
    rig.Append({c.Low});
    for (rtl::Integer i = 0; i < 2; ++i) {
      EXPECT_EQ(index->KeyValue(i).VarType(), c.Kind);
      EXPECT_EQ(index->KeyValue(i), i == 0 ? c.Low : c.High);
      EXPECT_EQ(index->Item(i)->Value.VarType(), c.Kind);
      EXPECT_EQ(index->Item(i)->Value, index->KeyValue(i));
    }
    TIndexItemVd* high = index->Item(1);
    EXPECT_EQ(index->Item(1), high);
    EXPECT_EQ(high->RecIndex, 0);
    rig.List()->Move(0, 1);
    EXPECT_EQ(index->Item(1), high);
    EXPECT_EQ(high->RecIndex, 1);
    rtl::Integer at = -1;
    EXPECT_TRUE(index->FindRecordIndexByKey(c.High, at));
    EXPECT_EQ(at, 1);
  }
}

}  // namespace

namespace {

// A unique integer key changed by a few steps keeps its entry in place only when no other
// key lies on the way; past another key, or while a refresh has left a key held twice, the
// entry moves where a rebuild would put it.
TEST(MemTableIndexHashTest, AKeyChangedByAFewStepsMovesPastTheKeysOnItsWay) {
  struct TCase {
    bool HeldTwice;
    rtl::Integer Record;
    int To;
    std::vector<int> Order;
  };
  // Records hold 10, 12, 14 and 30, and when a key is held twice a fifth, refreshed, 30 as
  // well; Order is the keys in index order afterwards.
  const TCase cases[] = {
      {false, 0, 11, {11, 12, 14, 30}},     {false, 0, 13, {12, 13, 14, 30}},     {false, 1, 9, {9, 10, 14, 30}},
      {false, 2, 15, {10, 12, 15, 30}},     {false, 1, 18, {10, 14, 18, 30}},     {false, 3, 29, {10, 12, 14, 29}},
      {false, 3, 13, {10, 12, 13, 14}},     {false, 2, 11, {10, 11, 12, 30}},     {true, 4, 29, {10, 12, 14, 29, 30}},
      {true, 4, 31, {10, 12, 14, 30, 31}},  {true, 3, 31, {10, 12, 14, 30, 31}},  {true, 3, 29, {10, 12, 14, 29, 30}},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "record " << c.Record << " to " << c.To << (c.HeldTwice ? ", 30 twice" : ""));
    TIndexRig t;
    t.AddField(u"K", db::ftInteger);
    TMTIndexVd* index = t.AddIndex(u"K", true);
    for (int key : {10, 12, 14, 30}) t.Append({key});
    if (c.HeldTwice) {
      // A refresh is not checked.
      TMemoryRecordVd* twice = t.Append({41});
      twice->EditForRefresh();
      twice->SetDataValue(0, dvvValueVd, rtl::Variant(30));
      twice->Post();
    }
    TMemoryRecordVd* rec = t.List()->Rec(c.Record);
    rec->Edit();
    rec->SetDataValue(0, dvvValueVd, rtl::Variant(c.To));
    rec->Post();
    t.ExpectMirrors(index);
    std::vector<int> order;
    for (rtl::Integer i = 0; i < index->Count(); ++i) order.push_back(index->KeyValue(i).AsInteger());
    EXPECT_EQ(order, c.Order);
    rtl::Integer at = -1;
    EXPECT_TRUE(index->FindRecordIndexByKey(rtl::Variant(c.To), at));
    EXPECT_EQ(at, c.Record);
  }
}

// A unique index over 64-bit keys of the shapes that share hash slots: keys a multiple of 64
// apart (each its own run, all at one offset in it, so they pile up far from home), most of
// them, and consecutive keys, keys with only their high bits set and random ones. Thousands
// of records grow the hash through several sizes; deletes, key changes by edit and attaches
// then close up and refill its piles. After each round every record's key is refused to
// another record and found at its position, and keys no record holds are not found.
TEST(MemTableIndexHashTest, EveryKeyIsFoundThroughGrowthDeletesAndKeyChanges) {
  std::mt19937_64 random(11);
  TIndexRig t;
  t.AddField(u"K", db::ftLargeint);
  TMTIndexVd* index = t.AddIndex(u"K", true);
  TRecordsListVd* list = t.List();
  std::set<rtl::Int64> held;
  auto freshKey = [&] {
    for (;;) {
      const rtl::Int64 i = static_cast<rtl::Int64>(random() % 100000);
      const rtl::Int64 key = std::array<rtl::Int64, 8>{i * 64, i * 64, i * 64, i * 64, i * 64, i,
                                                       static_cast<rtl::Int64>(i << 44) - 7,
                                                       static_cast<rtl::Int64>(random())}[random() % 8];
      if (held.insert(key).second) return key;
    }
  };
  auto attach = [&] {
    TMemoryRecordVd* rec = list->NewRecord();
    rec->SetDataValue(0, dvvValueVd, rtl::Variant(static_cast<long long>(freshKey())));
    list->AddRecord(rec);
  };
  auto keyAt = [&](rtl::Integer At) { return list->Rec(At)->GetDataValue(0, dvvValueVd).AsInt64(); };
  for (int i = 0; i < 3000; ++i) attach();
  for (int round = 0; round < 4; ++round) {
    for (int i = 0; i < 1000; ++i) {
      const auto at = static_cast<rtl::Integer>(random() % static_cast<std::uint64_t>(list->Count()));
      switch (random() % 3) {
        case 0:
          held.erase(keyAt(at));
          list->DeleteRecord(at);
          break;
        case 1: {
          TMemoryRecordVd* rec = list->Rec(at);
          const rtl::Int64 old = keyAt(at);
          rec->Edit();
          rec->SetDataValue(0, dvvValueVd, rtl::Variant(static_cast<long long>(freshKey())));
          rec->Post();
          held.erase(old);
          break;
        }
        default:
          attach();
      }
    }
    ASSERT_EQ(index->Count(), list->Count());
    // The look-up falls back on the tree, the unique check does not: each key is refused
    // to another record, and found.
    for (rtl::Integer i = 0; i < list->Count(); ++i) {
      const rtl::Variant key(static_cast<long long>(keyAt(i)));
      const rtl::Integer other = i == 0 ? 1 : 0;
      ASSERT_THROW(list->SetValue(other, 0, key), db::EDatabaseError) << "round " << round << ", key " << keyAt(i);
      rtl::Integer at = -1;
      ASSERT_TRUE(index->FindRecordIndexByKey(key, at));
      ASSERT_EQ(at, i);
    }
    for (int i = 0; i < 2000; ++i) {
      const rtl::Int64 key = freshKey();
      held.erase(key);
      rtl::Integer at = -1;
      ASSERT_FALSE(index->FindRecordIndexByKey(rtl::Variant(static_cast<long long>(key)), at)) << key;
    }
  }
}

}  // namespace

namespace {

// The unique index over the one integer field of T's records still answers from its hash;
// every record's key is found at the record and refused to any other, and the free
// neighbours of the keys Held are found nowhere.
void ExpectHashedKeysFound(TIndexRig& T, const TMTIndexVd* Index, const std::set<int>& Held) {
  TRecordsListVd* list = T.List();
  ASSERT_TRUE(Index->KeysHashed());
  T.ExpectMirrors(Index);
  for (rtl::Integer i = 0; i < list->Count(); ++i) {
    const rtl::Variant key = list->Rec(i)->GetDataValue(0, dvvValueVd);
    rtl::Integer at = -1;
    ASSERT_TRUE(Index->FindRecordIndexByKey(key, at)) << "key " << key.AsInteger();
    ASSERT_EQ(at, i);
    ASSERT_THROW(list->SetValue(i == 0 ? 1 : 0, 0, key), db::EDatabaseError) << "key " << key.AsInteger();
  }
  for (const int key : Held)
    for (const int near : {key - 1, key + 1})
      if (Held.count(near) == 0) {
        rtl::Integer at = -1;
        ASSERT_FALSE(Index->FindRecordIndexByKey(rtl::Variant(near), at)) << near;
      }
}

// Keys a step or a few from each other, changed to a free neighbour by post and by a direct
// change, over and over: in piles of keys far from home (keys a multiple of 64 apart share
// an offset in their runs), among consecutive keys, and after the hash has grown. A key may
// keep its slot in the hash or be moved out and back; either way every key is found at its
// record and refused to any other, and the keys given up are found no more.
TEST(MemTableIndexHashTest, KeysChangedToTheirNeighboursStayFoundInPilesAndRuns) {
  std::mt19937 random(5);
  TIndexRig t;
  t.AddField(u"K", db::ftInteger);
  TMTIndexVd* index = t.AddIndex(u"K", true);
  TRecordsListVd* list = t.List();
  std::set<int> held;
  for (int i = 0; i < 400; ++i)
    for (int key : {i * 64, i * 64 + 2, 100000 + 2 * i, 200000 + i})
      if (held.insert(key).second) t.Append({key});
  auto keyAt = [&](rtl::Integer At) { return list->Rec(At)->GetDataValue(0, dvvValueVd).AsInteger(); };
  for (int round = 0; round < 6; ++round) {
    for (int i = 0; i < 2000; ++i) {
      const auto at = static_cast<rtl::Integer>(random() % static_cast<unsigned>(list->Count()));
      const int old = keyAt(at);
      const int to = old + std::array<int, 6>{1, -1, 2, -2, 3, -3}[random() % 6];
      if (held.count(to) != 0) {
        EXPECT_THROW(list->SetValue(at, 0, rtl::Variant(to)), db::EDatabaseError);
        continue;
      }
      if (random() % 2 == 0) {
        TMemoryRecordVd* rec = list->Rec(at);
        rec->Edit();
        rec->SetDataValue(0, dvvValueVd, rtl::Variant(to));
        rec->Post();
      } else {
        list->SetValue(at, 0, rtl::Variant(to));
      }
      held.erase(old);
      held.insert(to);
    }
    SCOPED_TRACE(testing::Message() << "round " << round);
    ExpectHashedKeysFound(t, index, held);
  }
}

// Dense even keys attached in random order, as an id column filled in any order holds them,
// among piles of keys that share their homes in the hash, each changed to the next free key
// by a post and then back: a key at its home whose next key's home is one step on goes past
// the keys after it that share its home. After each pass every key is found at its record
// and refused to any other, and the keys given up are found no more.
TEST(MemTableIndexHashTest, DenseKeysChangedToTheNextAndBackStayFoundAmongPiles) {
  std::mt19937 random(17);
  TIndexRig t;
  t.AddField(u"K", db::ftInteger);
  TMTIndexVd* index = t.AddIndex(u"K", true);
  TRecordsListVd* list = t.List();
  std::vector<int> keys;
  for (int i = 0; i < 3000; ++i) keys.push_back(2 * i);
  for (int i = 1; i < 600; ++i) keys.push_back(100000 + 64 * i);
  std::shuffle(keys.begin(), keys.end(), random);
  std::set<int> held(keys.begin(), keys.end());
  for (int key : keys) t.Append({key});
  auto keyAt = [&](rtl::Integer At) { return list->Rec(At)->GetDataValue(0, dvvValueVd).AsInteger(); };
  std::vector<rtl::Integer> order(static_cast<std::size_t>(list->Count()));
  std::iota(order.begin(), order.end(), 0);
  for (int pass = 0; pass < 4; ++pass) {
    std::shuffle(order.begin(), order.end(), random);
    for (const rtl::Integer at : order) {
      const int old = keyAt(at);
      const int to = pass % 2 == 0 ? old + 1 : old - 1;
      if (held.count(to) != 0) continue;
      TMemoryRecordVd* rec = list->Rec(at);
      rec->Edit();
      rec->SetDataValue(0, dvvValueVd, rtl::Variant(to));
      rec->Post();
      held.erase(old);
      held.insert(to);
    }
    SCOPED_TRACE(testing::Message() << "pass " << pass);
    ExpectHashedKeysFound(t, index, held);
  }
}

// A duplicate key refused on attach, on a direct change or on a post changes nothing, so the
// unique index keeps answering integer look-ups from its hash; a rebuild starts it afresh.
TEST(MemTableIndexHashTest, ARefusedDuplicateKeyLeavesTheHashAnswering) {
  const std::pair<const char*, std::function<void(TIndexRig&)>> refusals[] = {
      {"attach", [](TIndexRig& t) { t.AppendRefused({2}); }},
      {"change", [](TIndexRig& t) { EXPECT_THROW(t.List()->SetValue(0, 0, rtl::Variant(3)), db::EDatabaseError); }},
      {"post",
       [](TIndexRig& t) {
         TMemoryRecordVd* rec = t.List()->Rec(2);
         rec->Edit();
         rec->SetDataValue(0, dvvValueVd, rtl::Variant(1));
         EXPECT_THROW(rec->Post(), db::EDatabaseError);
         rec->Cancel();
       }},
  };
  for (const auto& [name, refuse] : refusals) {
    SCOPED_TRACE(name);
    TIndexRig t;
    t.AddField(u"K", db::ftInteger);
    TMTIndexVd* index = t.AddIndex(u"K", true);
    TMTIndexVd* plain = t.AddIndex(u"K");
    for (int key : {1, 2, 3}) t.Append({key});
    EXPECT_TRUE(index->KeysHashed());
    EXPECT_FALSE(plain->KeysHashed());
    refuse(t);
    EXPECT_TRUE(index->KeysHashed());
    t.ExpectMirrors(index);
    for (int key : {1, 2, 3}) {
      rtl::Integer at = -1;
      EXPECT_TRUE(index->FindRecordIndexByKey(rtl::Variant(key), at));
      EXPECT_EQ(at, key - 1);
    }
    // The key left free by a refused change is still free.
    t.Append({4});
    EXPECT_TRUE(index->KeysHashed());
  }
}

}  // namespace

namespace {

// Thousands of records fill many leaves of each index, which split as records come and join
// as they go: every index, whichever slot of the records it keeps its place in (the first in
// the record, the others on its side), still finds each record, and an item handed out stays
// the same object while its record stays.
TEST(MemTableIndexManyLeavesTest, EveryIndexFollowsItsRecordsThroughSplitsAndJoins) {
  TIndexRig t;
  t.AddField(u"K", db::ftInteger);
  t.AddField(u"S", db::ftString);
  TMTIndexVd* byText = t.AddIndex(u"S");
  TMTIndexVd* unique = t.AddIndex(u"K", true);
  TMTIndexVd* both = t.AddIndex(u"K;S");
  TRecordsListVd* list = t.List();
  std::mt19937 random(5);
  int next = 0;
  auto append = [&] {
    const int i = next++;
    t.Append({(i * 7919) % 100003, rtl::Variant(std::string(1, static_cast<char>('a' + i % 5)).c_str())});
  };
  auto keyAt = [&](rtl::Integer At) { return list->Rec(At)->GetDataValue(0, dvvValueVd).AsInteger(); };
  for (int i = 0; i < 1500; ++i) append();
  TMemoryRecordVd* kept = list->Rec(700);
  rtl::Integer at = -1;
  ASSERT_TRUE(unique->FindKeyValueIndex(rtl::Variant(keyAt(700)), at));
  TIndexItemVd* item = unique->Item(at);
  for (int i = 0; i < 1500; ++i) append();
  for (int i = 0; i < 2500; ++i) {
    const auto gone = static_cast<rtl::Integer>(random() % static_cast<unsigned>(list->Count()));
    if (list->Rec(gone) != kept) list->DeleteRecord(gone);
    if (i % 10 == 0) {
      // A key moved far, to a value no record holds (keys so far are below 100003).
      TMemoryRecordVd* rec = list->Rec(static_cast<rtl::Integer>(random() % static_cast<unsigned>(list->Count())));
      rec->Edit();
      rec->SetDataValue(0, dvvValueVd, rtl::Variant(200000 + i));
      rec->Post();
    }
  }
  for (TMTIndexVd* index : {byText, unique, both}) t.ExpectMirrors(index);
  for (rtl::Integer i = 0; i < list->Count(); ++i) {
    rtl::Integer found = -1;
    ASSERT_TRUE(unique->FindRecordIndexByKey(rtl::Variant(keyAt(i)), found));
    ASSERT_EQ(found, i);
  }
  ASSERT_TRUE(unique->FindKeyValueIndex(kept->GetDataValue(0, dvvValueVd), at));
  EXPECT_EQ(unique->Item(at), item);
  EXPECT_EQ(item->RecIndex, kept->Index());
  // Down to nothing and up again.
  while (list->Count() > 0) list->DeleteRecord(list->Count() - 1);
  for (TMTIndexVd* index : {byText, unique, both}) EXPECT_EQ(index->Count(), 0);
  for (int i = 0; i < 100; ++i) append();
  for (TMTIndexVd* index : {byText, unique, both}) t.ExpectMirrors(index);
}

}  // namespace
