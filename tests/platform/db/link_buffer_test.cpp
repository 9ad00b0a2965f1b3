// A link's window of buffered rows: reading other rows through ActiveRecord, the window's
// position as the dataset moves, and several links of different sizes on one dataset.

#include "tests/platform/db/dataset_fixture.h"

namespace db::testing {
namespace {

class LinkBufferTest : public DataSetTest {
 protected:
  // The IDs of the rows the link buffers, read by writing ActiveRecord, which is restored.
  std::vector<int> WindowIds() {
    std::vector<int> ids;
    const Integer saved = Link->ActiveRecord();
    for (Integer row = 0; row < Link->RecordCount(); ++row) {
      Link->SetActiveRecord(row);
      ids.push_back(Id());
    }
    Link->SetActiveRecord(saved);
    return ids;
  }
};

TEST_F(LinkBufferTest, WritingActiveRecordReadsAnotherBufferedRowAndIsRestored) {
  AddRows(20);
  Attach(5);
  DataSet->Open();
  EXPECT_EQ(Link->RecordCount(), 5);
  EXPECT_EQ(Link->ActiveRecord(), 0);
  EXPECT_EQ(WindowIds(), (std::vector<int>{1, 2, 3, 4, 5}));
  Link->SetActiveRecord(3);
  EXPECT_EQ(Id(), 4);
  EXPECT_EQ(DataSet->FieldByName(u"Name")->AsString(), u"Name4");
  Link->SetActiveRecord(0);
  EXPECT_EQ(Id(), 1);
  EXPECT_EQ(DataSet->RecNo(), 1);
}

TEST_F(LinkBufferTest, TheWindowFollowsTheActiveRowPageByPage) {
  AddRows(20);
  Attach(5);
  DataSet->Open();
  Link->Take();
  EXPECT_EQ(Link->MoveBy(4), 4);
  EXPECT_EQ(Link->ActiveRecord(), 4);
  EXPECT_EQ(Link->Take(), (std::vector<std::string>{"CheckBrowseMode", "DataSetScrolled(0)"}));
  EXPECT_EQ(Link->MoveBy(5), 5);  // a page down: rows 6..10 enter
  EXPECT_EQ(Link->Take(), (std::vector<std::string>{"CheckBrowseMode", "DataSetScrolled(5)"}));
  EXPECT_EQ(WindowIds(), (std::vector<int>{6, 7, 8, 9, 10}));
  EXPECT_EQ(Link->ActiveRecord(), 4);
  DataSet->Last();
  EXPECT_EQ(WindowIds(), (std::vector<int>{16, 17, 18, 19, 20}));
  EXPECT_EQ(Link->ActiveRecord(), 4);
  EXPECT_EQ(DataSet->MoveBy(-7), -7);
  EXPECT_EQ(Id(), 13);
  EXPECT_EQ(Link->ActiveRecord(), 0);
  EXPECT_EQ(WindowIds(), (std::vector<int>{13, 14, 15, 16, 17}));
}

TEST_F(LinkBufferTest, AWindowLargerThanTheDataShowsEveryRow) {
  AddRows(3);
  Attach(10);
  DataSet->Open();
  EXPECT_EQ(Link->RecordCount(), 3);
  EXPECT_EQ(WindowIds(), (std::vector<int>{1, 2, 3}));
  DataSet->Last();
  EXPECT_EQ(Link->ActiveRecord(), 2);
}

TEST_F(LinkBufferTest, LinksOfDifferentSizesShareTheDatasetWindow) {
  rtl::Owned<TRecordingLink> small{rtl::Create<TRecordingLink>()};
  AddRows(30);
  Attach(10);
  small->SetDataSource(Source.get());
  DataSet->Open();
  EXPECT_EQ(DataSet->BufferCount(), 10);
  EXPECT_EQ(small->RecordCount(), 1);
  DataSet->MoveBy(12);
  EXPECT_EQ(Id(), 13);
  EXPECT_EQ(small->ActiveRecord(), 0);
  EXPECT_EQ(Link->ActiveRecord(), 9);
  small->SetActiveRecord(0);
  EXPECT_EQ(Id(), 13);
  // Growing the small link's window while open keeps the active row in both windows.
  small->SetBufferCount(4);
  EXPECT_EQ(small->ActiveRecord(), 3);
  EXPECT_EQ(Id(), 13);
  // The dataset's window shrinks with the largest link.
  Link->SetDataSource(nullptr);
  EXPECT_EQ(DataSet->BufferCount(), 4);
  EXPECT_EQ(small->ActiveRecord(), 3);
  EXPECT_EQ(Id(), 13);
  small->SetDataSource(nullptr);
}

TEST_F(LinkBufferTest, InsertingShowsTheNewRowInsideTheWindow) {
  AddRows(6);
  Attach(4);
  DataSet->Open();
  DataSet->MoveBy(2);
  DataSet->Insert();
  EXPECT_EQ(Link->ActiveRecord(), 2);
  EXPECT_TRUE(DataSet->FieldByName(u"ID")->IsNull());
  DataSet->FieldByName(u"ID")->SetAsInteger(100);
  DataSet->Post();
  EXPECT_EQ(Id(), 100);
  EXPECT_EQ(WindowIds(), (std::vector<int>{1, 2, 100, 3}));
  EXPECT_EQ(Ids(), (std::vector<int>{1, 2, 100, 3, 4, 5, 6}));
}

}  // namespace
}  // namespace db::testing
