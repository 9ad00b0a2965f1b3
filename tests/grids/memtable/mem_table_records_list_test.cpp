// The records list of the in-memory table: which numbered notices each operation sends,
// in which order the indexes and the table hear them, cached-update bookkeeping, range
// deletion, and single changes handed to the apply handlers through a shadow table.

#include "grids/memtable/mem_table_records_list.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/db/db_errors.h"
#include "tests/grids/memtable/mem_table_fixture.h"

using namespace vd;
using mt_test::MessageOf;
using TKinds = std::vector<std::string>;

namespace {

// Five records with Id 1 to 5 and a name, a recording notificator and index, the log
// started empty.
class TFiveRecords : public mt_test::TMemTableRig {
 public:
  // The rows go in before recording and caching are turned on, so none of them is a pending
  // change, and the log is cleared last so that a test hears nothing but its own operations.
  explicit TFiveRecords(bool Cached = false) {
    AddField(u"Id", db::ftInteger);
    AddField(u"Name", db::ftString);
    // Row i gets the letter 'a' + i - 1, so Id 3 is named "c". The temporary string lives until
    // Append returns, which keeps its c_str() valid during the call.
    for (int i = 1; i <= 5; ++i) Append({i, std::string(1, static_cast<char>('a' + i - 1)).c_str()});
    Record();
    List()->SetCachedUpdates(Cached);
    Log.clear();
  }
  std::vector<rtl::Variant> Ids() const { return Column(0); }
  // Goes through the whole edit cycle, so posting sends the change notices, reaches an apply
  // handler if one is set, and leaves a pending change in cached mode.
  void EditName(rtl::Integer Index, const char* Name) {
    TMemoryRecordVd* rec = List()->Rec(Index);
    rec->Edit();
    rec->SetDataValue(1, dvvValueVd, rtl::Variant(Name));
    rec->Post();
  }
  // Sets the Id alone and leaves the name unset. The new record lands at the end, at position 5 in
  // a fresh table.
  void AppendId(int Id) {
    TMemoryRecordVd* rec = List()->NewRecord();
    rec->SetDataValue(0, dvvValueVd, rtl::Variant(Id));
    List()->AddRecord(rec);
  }
};

std::vector<rtl::Variant> Ints(std::initializer_list<int> Values) {
  return std::vector<rtl::Variant>(Values.begin(), Values.end());
}

// An entry of Heard is a notice kind and a position, as in "4@1". In the cases below 0 and 1
// surround an attach, 2 and 3 a change, 4 and 5 a removal; 9 reports a record marked as deleted,
// and 7 with position -1 stands for the whole list.
struct TNoticeCase {
  const char* Name;
  bool Cached;
  std::function<void(TFiveRecords&)> Action;
  TKinds Heard;
  std::vector<rtl::Variant> Ids;
};

TEST(MemTableRecordsListTest, EachOperationSendsItsKindsWithPositions) {
  const TNoticeCase cases[] = {
      {"append", false, [](TFiveRecords& T) { T.AppendId(6); }, {"0@5", "1@5"}, Ints({1, 2, 3, 4, 5, 6})},
      {"insert at 0",
       false,
       [](TFiveRecords& T) {
         // Inserting at 0 shifts the five rows up by one, and the index check at the end of the
         // loop proves that their stored positions followed.
         TMemoryRecordVd* rec = T.List()->NewRecord();
         rec->SetDataValue(0, dvvValueVd, rtl::Variant(0));
         T.List()->InsertRecord(0, rec);
       },
       {"0@0", "1@0"},
       Ints({0, 1, 2, 3, 4, 5})},
      {"post of an edit", false, [](TFiveRecords& T) { T.EditName(1, "x"); }, {"2@1", "3@1"}, Ints({1, 2, 3, 4, 5})},
      {"cached post of an edit",
       true,
       [](TFiveRecords& T) { T.EditName(1, "x"); },
       {"2@1", "3@1"},
       Ints({1, 2, 3, 4, 5})},
      {"delete", false, [](TFiveRecords& T) { T.List()->DeleteRecord(1); }, {"4@1", "5@1"}, Ints({1, 3, 4, 5})},
      {"cached delete", true, [](TFiveRecords& T) { T.List()->DeleteRecord(1); }, {"9@1"}, Ints({1, 2, 3, 4, 5})},
      {"cached delete of an inserted record",
       true,
       [](TFiveRecords& T) {
         // The new record is itself a pending insertion, so deleting it takes it out of the list
         // with kinds 4 and 5. A record that was there before is just marked, with kind 9, and
         // keeps its place.
         T.AppendId(6);
         T.List()->DeleteRecord(5);
       },
       {"0@5", "1@5", "4@5", "5@5"},
       Ints({1, 2, 3, 4, 5})},
      {"ranges 0-1 and 3-3",
       false,
       [](TFiveRecords& T) {
         // Both ends of a range are included and positions refer to the list before the call: 0-1
         // and 3-3 take out Ids 1, 2 and 4. One whole-list notice replaces the pairs for single
         // records.
         T.List()->DeleteRecords({{0, 1}, {3, 3}});
       },
       {"7@-1"},
       Ints({3, 5})},
      {"overlapping ranges",
       false,
       [](TFiveRecords& T) {
         // Positions 1 and 2 lie in both ranges but are deleted once. The union is 0 to 3, which
         // leaves Id 5.
         T.List()->DeleteRecords({{0, 2}, {1, 3}});
       },
       {"7@-1"},
       Ints({5})},
      {"move 0 to 2", false, [](TFiveRecords& T) { T.List()->Move(0, 2); }, {"move0>2"}, Ints({2, 3, 1, 4, 5})},
      {"sort descending",
       false,
       [](TFiveRecords& T) {
         // The comparison returns B minus A, so a larger Id sorts first. With Ids from 1 to 5 the
         // subtraction cannot overflow.
         T.List()->SortData(
             [](TMemoryRecordVd* A, TMemoryRecordVd* B, rtl::TObject*) {
               return B->GetDataValue(0, dvvValueVd).AsInteger() - A->GetDataValue(0, dvvValueVd).AsInteger();
             },
             nullptr);
       },
       {"7@-1"},
       Ints({5, 4, 3, 2, 1})},
      {"fetch in cached mode",
       true,
       [](TFiveRecords& T) {
         // A fetched record counts as already stored: it is announced like an append, yet it stays
         // unmodified and adds nothing to the pending changes, and cached mode is still on
         // afterwards.
         TMemoryRecordVd* rec = T.List()->NewRecord();
         rec->SetDataValue(0, dvvValueVd, rtl::Variant(9));
         T.List()->FetchRecord(rec);
         EXPECT_EQ(rec->UpdateStatus(), usUnmodified);
         EXPECT_FALSE(T.List()->HasCachedChanges());
         EXPECT_TRUE(T.List()->CachedUpdates());
       },
       {"0@5", "1@5"},
       Ints({1, 2, 3, 4, 5, 9})},
      {"merge of one deleted record",
       true,
       [](TFiveRecords& T) {
         // The deletion marks the record at 2, and the merge then removes it for real, with the
         // pair of notices for a single record.
         T.List()->DeleteRecord(2);
         T.List()->MergeChangeLog();
       },
       {"9@2", "4@2", "5@2"},
       Ints({1, 2, 4, 5})},
      {"merge of two deleted records",
       true,
       [](TFiveRecords& T) {
         // Marking does not shift positions, so 2 and 0 still mean Ids 3 and 1. With two records
         // to remove, the merge sends one whole-list notice instead of a pair for each.
         T.List()->DeleteRecord(2);
         T.List()->DeleteRecord(0);
         T.List()->MergeChangeLog();
       },
       {"9@2", "9@0", "7@-1"},
       Ints({2, 4, 5})},
  };
  // A fresh table for each case keeps the notices and pending changes of one case out of the next.
  for (const TNoticeCase& c : cases) {
    SCOPED_TRACE(c.Name);
    TFiveRecords table(c.Cached);
    c.Action(table);
    EXPECT_EQ(table.Heard(), c.Heard);
    EXPECT_EQ(table.Ids(), c.Ids);
    // A record stores its own position, and inserting, deleting, moving and sorting must all
    // renumber it. A stale one would not show in the Ids compared above.
    for (rtl::Integer i = 0; i < table.List()->Count(); ++i) EXPECT_EQ(table.List()->Rec(i)->Index(), i);
  }
}

TEST(MemTableRecordsListTest, IndexesHearEveryNoticeBeforeTheTable) {
  TFiveRecords table;
  table.AppendId(6);
  table.List()->Move(5, 0);
  EXPECT_EQ(table.Log, (TKinds{"I0@5", "N0@5", "I1@5", "N1@5", "Imove5>0", "Nmove5>0"}));
}

TEST(MemTableRecordsListTest, CachedDeletionOfAnInsertedRecordLeavesAnEmptyPendingSlot) {
  TFiveRecords table(true);
  table.AppendId(6);
  table.List()->DeleteRecord(5);
  // Deleting the pending insertion empties its slot but does not remove it, so the list still
  // reports changes. Code that walks DeltaList must therefore expect null items.
  EXPECT_TRUE(table.List()->HasCachedChanges());
  EXPECT_EQ(table.List()->DeltaList().Items(0), nullptr);
  table.EditName(0, "x");
  // The cleanup drops the empty slot, and the edited record's UpdateIndex has to match its place
  // in the shortened list, which is 0.
  table.List()->CleanupChangedRecs();
  ASSERT_EQ(table.List()->DeltaList().Count(), 1);
  EXPECT_EQ(table.List()->Rec(0)->UpdateIndex(), 0);
  table.List()->MergeChangeLog();
  EXPECT_FALSE(table.List()->HasCachedChanges());
  EXPECT_EQ(table.List()->Rec(0)->UpdateStatus(), usUnmodified);
}

TEST(MemTableRecordsListTest, BadRangesDeleteNothing) {
  // In the first set 0-1 is valid and 3-5 runs past the last position, 4. The valid range must not
  // be deleted either, so all ranges have to be checked before the first removal. The other sets
  // start below zero or run backwards.
  for (const std::vector<TRecordsRangeVd>& ranges :
       {std::vector<TRecordsRangeVd>{{0, 1}, {3, 5}}, {{-1, 0}}, {{2, 1}}}) {
    TFiveRecords table;
    EXPECT_THROW(table.List()->DeleteRecords(ranges), rtl::EListError);
    EXPECT_EQ(table.Ids(), Ints({1, 2, 3, 4, 5}));
    EXPECT_TRUE(table.Heard().empty());
  }
  // Here the range itself is valid; cached mode alone is the reason for the refusal.
  TFiveRecords cached(true);
  EXPECT_EQ(MessageOf<rtl::Exception>([&] {
              cached.List()->DeleteRecords({{0, 0}});
            }),
            u"Delete a range of record in CachedUpdates mode is not supported");
}

TEST(MemTableRecordsListTest, RefusedRecordsAndDeletionsLeaveTheListAsItWas) {
  TFiveRecords table(true);
  // The marked record stays at position 0, so the second call meets the same record and is
  // refused.
  table.List()->DeleteRecord(0);
  EXPECT_EQ(MessageOf<rtl::Exception>([&] { table.List()->DeleteRecord(0); }), u"Can't MarkDel the Deleted record");
  TMemoryRecordVd* attached = table.List()->Rec(1);
  EXPECT_EQ(MessageOf<rtl::Exception>([&] { table.List()->AddRecord(attached); }),
            u"The record is already attached to RecordsList.");
  TFiveRecords other;
  TMemoryRecordVd* foreign = other.List()->NewRecord();
  EXPECT_EQ(MessageOf<rtl::Exception>([&] { table.List()->AddRecord(foreign); }),
            u"Record.RecordsList is not the same.");
  // A refused record still belongs to the caller and has to be freed here.
  rtl::Free(foreign);
  // The count stays 5 because the record marked as deleted is still in the list.
  EXPECT_EQ(table.List()->Count(), 5);
}

TEST(MemTableRecordsListTest, OnlyATableMayOwnARecordsList) {
  const auto notTable = rtl::MakeOwned<rtl::TComponent>(nullptr);
  // The message is just the class name of the owner that was refused.
  EXPECT_EQ(MessageOf<rtl::Exception>([&] { rtl::Create<TRecordsListVd>(notTable.get()); }), u"TComponent");
  // No owner at all is allowed: such a list has no table, and its records would hold no values.
  const auto free = rtl::MakeOwned<TRecordsListVd>(nullptr);
  EXPECT_EQ(free->MemTableData(), nullptr);
  EXPECT_EQ(free->RecValCount(), 0);
}

TEST(MemTableRecordsListTest, ARecordOfAnOlderLayoutIsRefusedAtAttach) {
  TFiveRecords table;
  // The record is created with room for two values. The field added next makes the layout three
  // values wide, so the record no longer fits the list.
  TMemoryRecordVd* early = table.List()->NewRecord();
  table.AddField(u"Extra", db::ftInteger);
  EXPECT_THROW(table.List()->AddRecord(early), rtl::EListError);
  EXPECT_EQ(table.List()->Count(), 5);
  rtl::Free(early);
}

TEST(MemTableRecordsListTest, AKeyRefusedAtAttachStopsTheAttachWithTheValuesDrawn) {
  TFiveRecords table;
  // Turned on after the five rows exist, so the new record below is the first to draw from the
  // counter, and it gets -1.
  table.Struct()->DataFields(0)->SetAutoIncrement(true);
  table.Log.clear();
  rtl::Variant seen;
  table.Index->Refuse = [&](TMemoryRecordVd* Rec, rtl::Integer Kind) {
    // Refusing at the notice before the attach lets the test prove that nothing was stored or
    // announced, although the record already had its drawn value.
    if (Kind != kMTKindBeforeAttach) return;
    seen = Rec->GetDataValue(0, dvvValueVd);
    db::DatabaseError(u"Unique key violation");
  };
  TMemoryRecordVd* rec = table.List()->NewRecord();
  EXPECT_THROW(table.List()->AddRecord(rec), db::EDatabaseError);
  // The index checked the auto-increment value the record was about to be stored with.
  EXPECT_EQ(seen, rtl::Variant(-1));
  EXPECT_FALSE(rec->Attached());
  EXPECT_EQ(table.List()->Count(), 5);
  EXPECT_EQ(table.Heard(), TKinds{});
  rtl::Free(rec);
}

TEST(MemTableRecordsListTest, SetValueStoresConvertedAndKeepsTheOldValueWhenRefused) {
  TFiveRecords table;
  std::vector<rtl::Variant> keys;
  bool refuse = false;
  table.Index->Refuse = [&](TMemoryRecordVd* Rec, rtl::Integer Kind) {
    if (Kind != kMTKindBeforeChange) return;
    // While the change is being announced the record offers both values: the stored one, 2, and
    // the proposed one, 20. An index needs both to move its key.
    keys = {Rec->GetDataValue(0, dvvCurValueVd), Rec->GetDataValue(0, dvvValueVd)};
    if (refuse) db::DatabaseError(u"Unique key violation");
  };
  // The text "20" is converted to the field's integer kind before the index sees it.
  table.List()->SetValue(1, 0, rtl::Variant(u"20"));
  EXPECT_EQ(keys, Ints({2, 20}));
  EXPECT_EQ(rtl::VarType(table.List()->GetValue(1, 0)), rtl::varInteger);
  EXPECT_EQ(table.Heard(), (TKinds{"2@1", "3@1"}));
  refuse = true;
  EXPECT_THROW(table.List()->SetValue(1, 0, rtl::Variant(3)), db::EDatabaseError);
  EXPECT_EQ(table.List()->GetValue(1, 0), rtl::Variant(20));
  // A refused SetValue must also drop the edit data it opened, or the record would be left in the
  // middle of an edit.
  EXPECT_FALSE(table.List()->Rec(1)->HasEditData());
  // The index still refuses at this point, but a conversion error is expected, so the conversion
  // has to come before the notices.
  EXPECT_THROW(table.List()->SetValue(1, 0, rtl::Variant(u"abc")), rtl::EConvertError);
  EXPECT_EQ(table.List()->GetValue(1, 0), rtl::Variant(20));
}

TEST(MemTableRecordsListTest, CancelUpdatesPutsEveryPendingChangeBack) {
  TFiveRecords table(true);
  table.EditName(0, "x");         // modified
  table.AppendId(6);              // inserted
  // The deleted record keeps its place, so position 2 below is still Id 3.
  table.List()->DeleteRecord(1);  // deleted
  table.EditName(2, "y");         // modified, then deleted
  // The second edit must not replace the value remembered from before the first one: the oldest
  // stays "c", not "y".
  table.EditName(2, "z");
  table.List()->DeleteRecord(2);
  // The deletion of a modified record keeps the values it had before the modification.
  EXPECT_EQ(table.List()->Rec(2)->GetDataValue(1, dvvOldestValue), rtl::Variant("c"));
  table.Log.clear();
  table.List()->CancelUpdates();
  // Four records change back, one of them by leaving the list, yet a single whole-list notice is
  // sent.
  EXPECT_EQ(table.Heard(), TKinds{"7@-1"});
  EXPECT_EQ(table.Ids(), Ints({1, 2, 3, 4, 5}));
  EXPECT_EQ(table.Column(1), (std::vector<rtl::Variant>{"a", "b", "c", "d", "e"}));
  EXPECT_FALSE(table.List()->HasCachedChanges());
  // Beyond the values, no record may keep a trace of the change: status, place in the pending list
  // and old data are all reset.
  for (rtl::Integer i = 0; i < 5; ++i) {
    EXPECT_EQ(table.List()->Rec(i)->UpdateStatus(), usUnmodified);
    EXPECT_EQ(table.List()->Rec(i)->UpdateIndex(), -1);
    EXPECT_FALSE(table.List()->Rec(i)->HasOldData());
  }
}

TEST(MemTableRecordsListTest, AModifiedStatusWithoutOldValuesDoesNotStopCancelling) {
  TFiveRecords table(true);
  // Sets the status directly, without an edit, so the record claims a change but has no old values
  // to return to. Cancelling has to reset it and still handle the other two changes.
  table.List()->Rec(3)->SetUpdateStatus(usModified);
  table.AppendId(6);
  table.List()->DeleteRecord(1);
  table.List()->CancelUpdates();
  EXPECT_EQ(table.Ids(), Ints({1, 2, 3, 4, 5}));
  EXPECT_EQ(table.List()->Rec(3)->UpdateStatus(), usUnmodified);
  EXPECT_EQ(table.List()->Rec(1)->UpdateStatus(), usUnmodified);
}

TEST(MemTableRecordsListTest, RevertRecordUndoesOneRecordsChange) {
  TFiveRecords table(true);
  table.EditName(0, "x");
  table.AppendId(6);
  table.Log.clear();
  // Undoing an edit is announced as a change, and undoing an insertion as a removal. The first
  // revert leaves the list's length alone, so position 5 is still the new record.
  table.List()->RevertRecord(0);
  table.List()->RevertRecord(5);
  EXPECT_EQ(table.Heard(), (TKinds{"2@0", "3@0", "4@5", "5@5"}));
  EXPECT_EQ(table.List()->GetValue(0, 1), rtl::Variant("a"));
  EXPECT_EQ(table.List()->Count(), 5);
}

// The base is built without cached updates, so an operation calls the apply handler at once,
// before it returns.
class MemTableApplyTest : public ::testing::Test, public TFiveRecords {
 protected:
  // The shadow table each handler call received, with its one record's state.
  struct TSeen {
    TUpdateStatus Status;
    rtl::Variant Old;
    rtl::Variant Current;
  };
  // Installs a handler that notes the state of the shadow record and then runs Extra. The order
  // matters: Seen holds what arrived, not what Extra wrote or would have prevented by throwing.
  void Handle(std::function<void(TMemTableDataVd*)> Extra = nullptr) {
    Notificator->SetOnApplyUpdates([this, Extra](TMemTableDataVd* Shadow) {
      TMemoryRecordVd* rec = Shadow->RecordsList()->Rec(0);
      ASSERT_EQ(Shadow->RecordsList()->Count(), 1);
      // An insertion has no old data, so Old stays an empty variant instead of being read from the
      // record.
      Seen.push_back({rec->UpdateStatus(), rec->HasOldData() ? rec->GetDataValue(1, dvvOldValueVd) : rtl::Variant(),
                      rec->GetDataValue(1, dvvValueVd)});
      if (Extra) Extra(Shadow);
    });
  }
  std::vector<TSeen> Seen;
};

TEST_F(MemTableApplyTest, AModificationReachesTheHandlerAsOneModifiedShadowRecord) {
  // The handler changes the Id in the shadow table, and the list must copy it back into the real
  // record, as 42 replacing 2.
  Handle([](TMemTableDataVd* Shadow) { Shadow->RecordsList()->Rec(0)->SetDataValue(0, dvvValueVd, rtl::Variant(42)); });
  EditName(1, "x");
  ASSERT_EQ(Seen.size(), 1u);
  EXPECT_EQ(Seen[0].Status, usModified);
  EXPECT_EQ(Seen[0].Old, rtl::Variant("b"));
  EXPECT_EQ(Seen[0].Current, rtl::Variant("x"));
  // What the handler filled in comes back.
  EXPECT_EQ(List()->GetValue(1, 0), rtl::Variant(42));
  // The shadow went away: the table owns its structure alone again.
  EXPECT_EQ(Table->ComponentCount(), 1);
}

TEST_F(MemTableApplyTest, HandlersSeeInsertionsAndDeletionsToo) {
  Handle();
  AppendId(6);
  // The deleted record reaches the handler with its values intact, which is why its name "a" can
  // be checked.
  List()->DeleteRecord(0);
  ASSERT_EQ(Seen.size(), 2u);
  EXPECT_EQ(Seen[0].Status, usInserted);
  EXPECT_EQ(Seen[1].Status, usDeleted);
  EXPECT_EQ(Seen[1].Current, rtl::Variant("a"));
}

TEST_F(MemTableApplyTest, ARefusingHandlerLeavesEachRecordWhereItWas) {
  // The handler throws on every call, so the three operations below fail at the apply step.
  Handle([](TMemTableDataVd*) { throw rtl::Exception(u"refused"); });
  TMemoryRecordVd* rec = List()->Rec(1);
  rec->Edit();
  rec->SetDataValue(1, dvvValueVd, rtl::Variant("x"));
  EXPECT_THROW(rec->Post(), rtl::Exception);
  // After a refused post the record is still being edited, so the caller may correct it or cancel.
  EXPECT_EQ(rec->EditState(), resEditVd);
  rec->Cancel();

  TMemoryRecordVd* fresh = List()->NewRecord();
  EXPECT_THROW(List()->AddRecord(fresh), rtl::Exception);
  // The refused record did not join the list, so the test still owns it and frees it.
  EXPECT_FALSE(fresh->Attached());
  rtl::Free(fresh);

  EXPECT_THROW(List()->DeleteRecord(0), rtl::Exception);
  EXPECT_EQ(Ids(), Ints({1, 2, 3, 4, 5}));
}

}  // namespace
