// Bookmarks: record identities that survive changes elsewhere and compare in record order.

#include "tests/platform/db/dataset_fixture.h"

namespace db::testing {
namespace {

class DataSetBookmarkTest : public DataSetTest {
 protected:
  // Moves the cursor to the record and leaves it there; several tests below rely on that.
  TBookmark BookmarkOfId(int Value) {
    EXPECT_TRUE(DataSet->Locate(u"ID", Value, {}));
    return DataSet->Bookmark();
  }
};

TEST_F(DataSetBookmarkTest, SurviveInsertsAndDeletesElsewhere) {
  AddRows(10);
  DataSet->Open();
  const TBookmark five = BookmarkOfId(5);
  const TBookmark eight = BookmarkOfId(8);

  DataSet->First();
  // The new row goes in front of the current one, which First made row 1.
  DataSet->InsertRecord({100, u"Before", u""});  // before row 1: every position shifts
  ASSERT_TRUE(DataSet->Locate(u"ID", 2, {}));
  DataSet->Delete();
  DataSet->Last();
  DataSet->AppendRecord({101, u"After", u""});

  ASSERT_TRUE(DataSet->BookmarkValid(five));
  DataSet->GotoBookmark(five);
  EXPECT_EQ(Id(), 5);
  // One row added and one removed before it cancel out, so record 5 is fifth again.
  EXPECT_EQ(DataSet->RecNo(), 5);  // 100, 1, 3, 4, 5...
  DataSet->SetBookmark(eight);
  EXPECT_EQ(Id(), 8);
}

TEST_F(DataSetBookmarkTest, CompareInRecordOrderAfterChanges) {
  AddRows(5);
  DataSet->Open();
  const TBookmark two = BookmarkOfId(2);
  const TBookmark four = BookmarkOfId(4);
  // A record inserted between them compares between them.
  ASSERT_TRUE(DataSet->Locate(u"ID", 3, {}));
  // The cursor stands on 3, so the order becomes 1, 2, 30, 3, 4, 5.
  DataSet->InsertRecord({30, u"Between", u""});
  const TBookmark between = DataSet->Bookmark();
  EXPECT_EQ(Id(), 30);

  EXPECT_EQ(DataSet->CompareBookmarks(two, two), 0);
  EXPECT_LT(DataSet->CompareBookmarks(two, four), 0);
  EXPECT_GT(DataSet->CompareBookmarks(four, two), 0);
  EXPECT_LT(DataSet->CompareBookmarks(two, between), 0);
  EXPECT_LT(DataSet->CompareBookmarks(between, four), 0);
  // A bookmark taken anew for the same record compares equal to the earlier one.
  EXPECT_EQ(DataSet->CompareBookmarks(between, BookmarkOfId(30)), 0);
}

TEST_F(DataSetBookmarkTest, EmptyAndDeletedBookmarksAreInvalid) {
  AddRows(3);
  DataSet->Open();
  const TBookmark two = BookmarkOfId(2);
  EXPECT_FALSE(DataSet->BookmarkValid({}));
  EXPECT_EQ(DataSet->CompareBookmarks({}, {}), 0);
  EXPECT_LT(DataSet->CompareBookmarks({}, two), 0);
  EXPECT_GT(DataSet->CompareBookmarks(two, {}), 0);

  // The cursor is still on 2 from BookmarkOfId, so that record goes and 3 becomes current.
  DataSet->Delete();
  EXPECT_EQ(Id(), 3);
  EXPECT_FALSE(DataSet->BookmarkValid(two));
  // A bookmark of a deleted record sorts before the live record 1, although its own record stood
  // after it. Fetching the bookmark of 1 also moves the cursor there.
  EXPECT_LT(DataSet->CompareBookmarks(two, BookmarkOfId(1)), 0);
  EXPECT_EQ(DatabaseErrorText([&] { DataSet->GotoBookmark(two); }), SRecordNotFound);
  // The failed jump left the cursor on record 1.
  EXPECT_EQ(Id(), 1);

  // Going to no bookmark at all leaves the position alone.
  DataSet->GotoBookmark({});
  EXPECT_EQ(Id(), 1);
}

TEST_F(DataSetBookmarkTest, NoBookmarkWhileInsertingOrEmpty) {
  DataSet->Open();
  EXPECT_TRUE(DataSet->Bookmark().empty());
  DataSet->Append();
  // The appended record has no identity until Post stores it.
  EXPECT_TRUE(DataSet->Bookmark().empty());
  DataSet->FieldByName(u"ID")->SetAsInteger(1);
  DataSet->Post();
  EXPECT_FALSE(DataSet->Bookmark().empty());
  EXPECT_TRUE(DataSet->BookmarkValid(DataSet->GetBookmark()));
}

TEST_F(DataSetBookmarkTest, GotoBookmarkCentresTheRowInTheWindow) {
  AddRows(50);
  Attach(9);
  DataSet->Open();
  const TBookmark target = BookmarkOfId(30);
  // Moves away from the target first, so that the jump has to bring the window along.
  DataSet->First();
  DataSet->GotoBookmark(target);
  EXPECT_EQ(Id(), 30);
  // In a window of nine rows, numbered 0 to 8, the middle is 4. Record 30 of 50 has enough
  // neighbours on both sides to stand there.
  EXPECT_EQ(Link->ActiveRecord(), 4);
  EXPECT_EQ(Link->RecordCount(), 9);
}

}  // namespace
}  // namespace db::testing
