// Records of the in-memory table: the value versions through browse, edit and cached
// modification, stored values converted to the field's kind, bounds, the states in which
// posting, cancelling and refresh edits are refused, and the index hint that shares the
// record's words with its list, states and first index node.

#include "grids/memtable/mem_table_record.h"

#include <gtest/gtest.h>

#include <functional>
#include <variant>
#include <vector>

#include "platform/db/db_errors.h"
#include "tests/grids/memtable/mem_table_fixture.h"

using namespace vd;
using mt_test::MessageOf;

namespace {

// Gives every test a table of three columns. The order of the AddField calls fixes the positions
// the tests use: Name is 0, Qty is 1 and Note is 2, so 3 is the first position out of range.
class MemTableRecordTest : public mt_test::MemTableTest {
 protected:
  void SetUp() override {
    AddField(u"Name", db::ftString);
    AddField(u"Qty", db::ftInteger);
    AddField(u"Note", db::ftString);
  }
};

// Expected both from GetDataValue by position and from GetDataValues by names, although the text
// names only the latter.
constexpr const char16_t* kNoOld = u"TMemoryRecordVd.GetDataValues: Old values is not accessible.";
constexpr const char16_t* kNoEdit = u"TMemoryRecordVd.GetDataValues: Edit values is not accessible.";

// What each version reads: a value, or the text of the refusal.
struct TVersionRow {
  const char* Step;
  std::function<void(MemTableRecordTest&, TMemoryRecordVd*)> Action;
  // The literal's character type picks the check: a char string is a value to read, a char16_t
  // string the message of an exception. The entries are indexed by the version's numeric value, so
  // their order must follow the enumeration.
  std::vector<std::variant<const char*, const char16_t*>> Expected;  // by version, in order
};

TEST_F(MemTableRecordTest, ValueVersionsFollowBrowseEditAndCachedModification) {
  TMemoryRecordVd* rec = Append({"a"});
  // Builds a step that leaves the record in edit state; a later row posts it. The lambda keeps
  // only the pointer, which is enough for string literals.
  const auto edit = [](const char* Value) {
    return [Value](MemTableRecordTest&, TMemoryRecordVd* Rec) {
      Rec->Edit();
      Rec->SetDataValue(0, dvvValueVd, rtl::Variant(Value));
    };
  };
  const auto post = [](MemTableRecordTest&, TMemoryRecordVd* Rec) { Rec->Post(); };
  // The rows run in order on one record, each starting from the state the row above left. The
  // first cached post keeps "a" as the old value; the second moves the current value from "b" to
  // "c", and old stays "a".
  const TVersionRow rows[] = {
      //                    old     cur   edit    value oldest refresh
      {"browse", nullptr, {kNoOld, "a", kNoEdit, "a", "a", "a"}},
      {"edit", edit("b"), {kNoOld, "a", "b", "b", "a", "b"}},
      {"cached post",
       [](MemTableRecordTest& T, TMemoryRecordVd* Rec) {
         // Caching is switched on while the edit is still open, so this Post is the first to keep
         // an old value.
         T.List()->SetCachedUpdates(true);
         Rec->Post();
       },
       {"a", "b", kNoEdit, "b", "a", "a"}},
      {"second cached edit", edit("c"), {"a", "b", "c", "c", "a", "a"}},
      {"second cached post", post, {"a", "c", kNoEdit, "c", "a", "a"}},
  };
  for (const TVersionRow& row : rows) {
    SCOPED_TRACE(row.Step);
    if (row.Action) row.Action(*this, rec);
    for (int v = dvvOldValueVd; v <= dvvRefreshValue; ++v) {
      SCOPED_TRACE(v);
      const auto version = static_cast<TDataValueVersionVd>(v);
      if (std::holds_alternative<const char16_t*>(row.Expected[v]))
        EXPECT_EQ(MessageOf<rtl::Exception>([&] { rec->GetDataValue(0, version); }),
                  std::get<const char16_t*>(row.Expected[v]));
      else
        EXPECT_EQ(rec->GetDataValue(0, version), rtl::Variant(std::get<const char*>(row.Expected[v])));
    }
  }
  EXPECT_EQ(rec->UpdateStatus(), usModified);
  // The second cached post must not move the record to a later update index.
  EXPECT_EQ(rec->UpdateIndex(), 0);
}

TEST_F(MemTableRecordTest, StoredValuesTakeTheFieldsKind) {
  TMemoryRecordVd* rec = Append({"a", 5});
  rec->SetDataValue(1, dvvValueVd, rtl::Variant(u"12"));
  EXPECT_EQ(rtl::VarType(rec->GetDataValue(1, dvvValueVd)), rtl::varInteger);
  EXPECT_EQ(rec->GetDataValue(1, dvvValueVd), rtl::Variant(12));
  // A failed conversion must leave the column as it was, so the 12 stored before is read again.
  EXPECT_THROW(rec->SetDataValue(1, dvvValueVd, rtl::Variant(u"abc")), rtl::EConvertError);
  EXPECT_EQ(rec->GetDataValue(1, dvvValueVd), rtl::Variant(12));
  rec->SetDataValue(1, dvvValueVd, rtl::Variant::Null());
  EXPECT_TRUE(rtl::VarIsNull(rec->GetDataValue(1, dvvValueVd)));
  // Bytes become the 8-bit text of a string column.
  rec->SetDataValue(0, dvvValueVd, rtl::VarArrayFromBytes({'h', 'i'}));
  EXPECT_EQ(rec->GetDataValue(0, dvvValueVd), rtl::Variant("hi"));
}

TEST_F(MemTableRecordTest, PositionsOutsideTheStructureAreListErrors) {
  TMemoryRecordVd* rec = Append({"a", 1, "n"});
  // The two positions just outside the valid range of 0 to 2.
  for (rtl::Integer bad : {-1, 3}) {
    EXPECT_EQ(MessageOf<rtl::EListError>([&] { rec->GetDataValue(bad, dvvValueVd); }),
              u"List index out of bounds (" + rtl::Utf8ToString(std::to_string(bad)) + u")");
    EXPECT_THROW(rec->SetDataValue(bad, dvvValueVd, rtl::Variant(1)), rtl::EListError);
  }
  // An unknown name raises a different exception on each path: a list error when writing, a
  // database error when reading.
  EXPECT_THROW(rec->SetDataValues(u"Zzz", dvvValueVd, rtl::Variant(1)), rtl::EListError);
  EXPECT_EQ(MessageOf<db::EDatabaseError>([&] { rec->GetDataValues(u"Zzz", dvvValueVd); }), u"Field 'Zzz' not found");
}

TEST_F(MemTableRecordTest, ValuesByNamesAndPositions) {
  TMemoryRecordVd* rec = Append({"a", 1, "n"});
  const rtl::Variant pair = rec->GetDataIndexValues({0, 2}, dvvValueVd);
  ASSERT_TRUE(rtl::VarIsArray(pair));
  EXPECT_EQ(rtl::VarArrayHighBound(pair, 1), 1);
  EXPECT_EQ(pair[0], rtl::Variant("a"));
  EXPECT_EQ(pair[1], rtl::Variant("n"));
  EXPECT_EQ(rec->GetDataIndexValues({}, dvvValueVd), rtl::Variant(u""));
  // Values pair with names in the order the names are given, not in column order: Note takes "m"
  // and Qty takes 7. The reads below rely on the same rule, and on names matching whatever their
  // case.
  rec->SetDataValues(u"Note;Qty", dvvValueVd, rtl::VarArrayOf({"m", 7}));
  EXPECT_EQ(rec->GetDataValues(u"qty", dvvValueVd), rtl::Variant(7));
  EXPECT_EQ(rec->GetDataValues(u"Qty;Note", dvvValueVd)[1], rtl::Variant("m"));
  EXPECT_EQ(MessageOf<rtl::Exception>([&] { rec->GetDataValues(u"Qty;Note", dvvOldValueVd); }), kNoOld);
}

TEST_F(MemTableRecordTest, EditStatesRefuseWhatTheyCannotDo) {
  TMemoryRecordVd* rec = Append({"a"});
  EXPECT_EQ(MessageOf<db::EDatabaseError>([&] { rec->Post(); }), u"Dataset not in edit or insert mode");
  EXPECT_EQ(MessageOf<db::EDatabaseError>([&] { rec->Cancel(); }), u"Dataset not in edit or insert mode");
  rec->Edit();
  rec->SetDataValue(0, dvvValueVd, rtl::Variant("b"));
  // Were the values saved again here, the Cancel below would bring back "b" instead of "a".
  rec->Edit();  // the first saved values stay
  EXPECT_EQ(MessageOf<rtl::Exception>([&] { rec->EditForRefresh(); }),
            u"procedure TMemoryRecordVd.EditForRefresh: The MemoryRecord is in resEditVd state.");
  rec->Cancel();
  EXPECT_EQ(rec->GetDataValue(0, dvvValueVd), rtl::Variant("a"));
  EXPECT_EQ(rec->EditState(), resBrowseVd);

  // A refresh edit saves nothing: Cancel keeps what was written.
  rec->EditForRefresh();
  rec->SetDataValue(0, dvvValueVd, rtl::Variant("r"));
  rec->Cancel();
  EXPECT_EQ(rec->GetDataValue(0, dvvValueVd), rtl::Variant("r"));

  // A new record is already in edit state, so a refresh edit is refused without any call to Edit.
  TMemoryRecordVd* fresh = List()->NewRecord();
  EXPECT_EQ(MessageOf<rtl::Exception>([&] { fresh->EditForRefresh(); }),
            u"procedure TMemoryRecordVd.EditForRefresh: The MemoryRecord is in resEditVd state.");
  fresh->Cancel();  // frees it
  // The cancelled record is gone, so only the list can be asked: it still counts just the appended
  // one.
  EXPECT_EQ(List()->Count(), 1);
}

TEST_F(MemTableRecordTest, RefreshWritesUnderAPendingModification) {
  TMemoryRecordVd* rec = Append({"a"});
  // Carries the incoming values only. RefreshRecord does not take it over, so it serves two
  // refreshes and the test frees it at the end.
  TMemoryRecordVd* server = List()->NewRecord();
  server->SetDataValue(0, dvvValueVd, rtl::Variant("s"));
  List()->RefreshRecord(0, server);
  EXPECT_EQ(rec->GetDataValue(0, dvvValueVd), rtl::Variant("s"));
  List()->SetCachedUpdates(true);
  rec->Edit();
  rec->SetDataValue(0, dvvValueVd, rtl::Variant("mine"));
  rec->Post();
  server->SetDataValue(0, dvvValueVd, rtl::Variant("s2"));
  // With a cached modification pending, the refresh goes to the old value and the user's "mine"
  // stays current. Before caching, the same call replaced the current value.
  List()->RefreshRecord(0, server);
  EXPECT_EQ(rec->GetDataValue(0, dvvValueVd), rtl::Variant("mine"));
  EXPECT_EQ(rec->GetDataValue(0, dvvOldValueVd), rtl::Variant("s2"));
  rtl::Free(server);
}

// The hint lives in the spare bits of the words that hold the list with the states and the
// first index node: writing either leaves the others as they were, and a hint out of range
// keeps none.
TEST_F(MemTableRecordTest, TheIndexHintSharesTheRecordsWordsWithoutDisturbingThem) {
  TMemoryRecordVd* rec = Append({"a", 1});
  rec->SetUpdateStatus(usDeleted);
  rec->Edit();
  // Any non-null address will do, since the test only stores it and compares it.
  void* const node = this;
  rec->SetIndexNode(0, node);
  // Starts with the largest hint, so each later one must also clear bits left by the one before:
  // 65536 sets bit 16 alone, then 65535 clears it and sets the sixteen below.
  for (const std::uint32_t hint : {TMemoryRecordVd::kIndexHintEnd - 1, std::uint32_t{1} << 16, std::uint32_t{0xFFFF},
                                   std::uint32_t{1}, std::uint32_t{0}}) {
    SCOPED_TRACE(hint);
    rec->SetIndexHint(hint);
    EXPECT_EQ(rec->IndexHint(), hint);
    EXPECT_EQ(rec->RecordsList(), List());
    EXPECT_EQ(rec->EditState(), resEditVd);
    EXPECT_EQ(rec->UpdateStatus(), usDeleted);
    EXPECT_TRUE(rec->HasEditData());
    EXPECT_EQ(rec->IndexNode(0), node);
    // The other direction: changing the node and the status must keep the hint. Both are then put
    // back, because the next pass expects them.
    rec->SetIndexNode(0, nullptr);
    rec->SetUpdateStatus(usModified);
    EXPECT_EQ(rec->IndexHint(), hint);
    rec->SetIndexNode(0, node);
    rec->SetUpdateStatus(usDeleted);
  }
  rec->SetIndexHint(TMemoryRecordVd::kIndexHintEnd - 1);
  // A valid hint is stored first, so reading 0 shows that the out-of-range one cleared it rather
  // than being ignored.
  rec->SetIndexHint(TMemoryRecordVd::kIndexHintEnd);
  EXPECT_EQ(rec->IndexHint(), 0u);
  // Takes out the address that is no real index node and closes the edit before the fixture is
  // torn down.
  rec->SetIndexNode(0, nullptr);
  rec->SetUpdateStatus(usUnmodified);
  rec->Cancel();
}

}  // namespace
