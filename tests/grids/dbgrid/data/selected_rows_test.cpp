/*
 * Checks the list of selected records a data grid keeps, together with the notices it sends, the
 * selection kind it sets and the grid rectangle it covers. Selecting moves the dataset to a record
 * and marks it, which adds its bookmark to the list. A handler on the grid stores every notice
 * along with the state of the list at that moment, so the tests can check order as well as
 * content. Tests clear those notes after their setup when only the later step counts.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "components/edit/combo_box/combo_box.h"
#include "components/tools/windows/popup_menus.h"
#include "grids/dbgrid/data/selected_rows.h"
#include "grids/dbgrid/data/selection.h"
#include "platform/rtl/exceptions.h"
#include "tests/grids/dbgrid/columns/columns_fixture.h"

namespace {

using vd_test::TColumnsGridFixture;

// A bound grid of two columns over Records records whose selected rows note every report.
class DBGridSelectedRows : public ::testing::Test {
 protected:
  explicit DBGridSelectedRows(int Records = 6) : f(2, true, Records) {
    // The list is told that its link is active before a record is selected through it.
    Rows()->SetLinkActive(true);
    f.Grid->SetOnSelectedRowsItemChanged(vd::TDBGridSelectedRowsItemChangedVd(
        [this](vd::TCustomDBGridVd*, const db::TBookmark& Item, rtl::TListNotification Action) {
          // Count and membership are read inside the notice, since afterwards it could no longer
          // be seen whether the list had already changed.
          Reports.push_back({Item, Action, Rows()->Count(), Rows()->Contains(Item)});
        }));
  }
  vd::TBookmarkListVd* Rows() const { return f.Grid->SelectedRows(); }
  db::TDataSet* Data() const { return f.Table.DataSet.get(); }
  // Selects the record at 0-based position Index.
  void Select(int Index) {
    // Adds to the selection without clearing it. The position counts the records present now, so
    // it shifts once a record before it has been deleted.
    Data()->First();
    Data()->MoveBy(Index);
    Rows()->SetCurrentRowSelected(true);
  }
  struct Report {
    db::TBookmark Item;
    rtl::TListNotification Action;
    rtl::Integer CountThen;
    bool ListedThen;
  };
  // Reports is declared later and so destroyed first. Teardown of the grid therefore relies on a
  // grid under destruction sending no notices.
  TColumnsGridFixture f;
  std::vector<Report> Reports;
};

TEST_F(DBGridSelectedRows, AssignReportsEveryBookmarkAdded) {
  // A list without a grid serves as a plain source of bookmarks, so filling it adds nothing to the
  // notes.
  rtl::Owned<vd::TBookmarkListVd> source{rtl::Create<vd::TBookmarkListVd>(nullptr)};
  for (int i : {1, 3, 4}) {
    Data()->First();
    Data()->MoveBy(i);
    source->AddItem(Data()->Bookmark());
  }
  Select(0);
  Reports.clear();
  Rows()->Assign(source.get());
  ASSERT_EQ(Rows()->Count(), 3);
  // The old row goes first, then each of the three is reported once, in order.
  ASSERT_EQ(Reports.size(), 4u);
  EXPECT_EQ(Reports[0].Action, rtl::lnDeleted);
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(Reports[1 + i].Action, rtl::lnAdded);
    EXPECT_EQ(Reports[1 + i].Item, source->GetItem(i));
  }
}

TEST_F(DBGridSelectedRows, ADeleteIsReportedAfterTheBookmarkLeftTheList) {
  Select(1);
  Select(2);
  // Taken before the deletion, because index 0 names the other row afterwards.
  const db::TBookmark gone = Rows()->GetItem(0);
  Reports.clear();
  Rows()->DeleteItem(0);
  ASSERT_EQ(Reports.size(), 1u);
  EXPECT_EQ(Reports[0].Action, rtl::lnDeleted);
  EXPECT_EQ(Reports[0].Item, gone);
  EXPECT_EQ(Reports[0].CountThen, 1);
  EXPECT_FALSE(Reports[0].ListedThen);
}

TEST_F(DBGridSelectedRows, NothingIsReportedWhileTheGridIsDestroyed) {
  Select(1);
  Select(2);
  Reports.clear();
  rtl::Free(f.Grid);
  // Cleared because the pointer would otherwise dangle through the fixture's own teardown.
  f.Grid = nullptr;
  EXPECT_TRUE(Reports.empty());
}

TEST_F(DBGridSelectedRows, ClearAndARefreshThatDropsRowsRepaintTheGrid) {
  Select(1);
  Select(4);
  f.Grid->Repaints = 0;
  Rows()->Clear();
  EXPECT_GE(f.Grid->Repaints, 1);
  // A record that went takes its bookmark along with a refresh.
  Select(2);
  Select(3);
  Data()->First();
  Data()->MoveBy(2);
  Data()->Delete();
  // Reset after the deletion, so that only repaints caused by the refresh are counted.
  f.Grid->Repaints = 0;
  EXPECT_TRUE(Rows()->Refresh(true));
  EXPECT_EQ(Rows()->Count(), 1);
  // One row is left, so the selection stays: the repaint is the list's own.
  EXPECT_EQ(f.Grid->Repaints, 1);
}

TEST_F(DBGridSelectedRows, DeletingTheListedRecordsLeavesNoSelection) {
  Select(1);
  Select(4);
  ASSERT_EQ(f.Grid->SelectionVd()->SelectionType(), vd::gstRecordBookmarks);
  // This deletes the records themselves, unlike DeleteItem, which only takes a bookmark off the
  // list: 6 - 2 leaves 4.
  Rows()->Delete();
  EXPECT_EQ(Data()->RecordCount(), 4);
  EXPECT_EQ(Rows()->Count(), 0);
  EXPECT_EQ(f.Grid->SelectionVd()->SelectionType(), vd::gstNon);
}

TEST_F(DBGridSelectedRows, TheFirstRowTurnsARectangleSelectionIntoARowSelection) {
  f.Grid->SelectionVd()->SetSelectionType(vd::gstRectangle);
  Select(2);
  EXPECT_EQ(f.Grid->SelectionVd()->SelectionType(), vd::gstRecordBookmarks);
  EXPECT_TRUE(Rows()->CurrentRowSelected());
}

TEST_F(DBGridSelectedRows, BadIndexesRaiseListIndexOutOfBounds) {
  Select(1);
  const auto message = [](const std::function<void()>& Action) {
    try {
      Action();
    } catch (const rtl::EListError& E) {
      return rtl::StringToUtf8(E.Message());
    }
    return std::string("no error");
  };
  // With one row listed, 0 is the only index that can be deleted, so both 1 and -1 raise and the
  // message names the index given.
  EXPECT_EQ(message([&] { Rows()->DeleteItem(1); }), "List index out of bounds (1)");
  EXPECT_EQ(message([&] { Rows()->DeleteItem(-1); }), "List index out of bounds (-1)");
  EXPECT_EQ(message([&] { Rows()->InsertItem(2, Data()->Bookmark()); }), "List index out of bounds (2)");
  EXPECT_EQ(Rows()->Count(), 1);
  // The one notice comes from the selection at the start; the refused calls sent none.
  EXPECT_EQ(Reports.size(), 1u);
}

TEST(DBGridSelectedRowsEmpty, SelectingTheCurrentRowOfAnEmptyDatasetDoesNothing) {
  TColumnsGridFixture f(2, true, 0);
  f.Grid->SelectedRows()->SetLinkActive(true);
  f.Grid->SelectedRows()->SetCurrentRowSelected(true);
  EXPECT_EQ(f.Grid->SelectedRows()->Count(), 0);
}

// --- The selected rows on screen as a grid rectangle: one title row above the data.

TEST_F(DBGridSelectedRows, SelectionToGridRectSpansTheSelectedRowsOnScreen) {
  f.Grid->DataLink()->SetBufferCount(6);
  // One title row and six data rows, so the whole buffer is on screen.
  f.Grid->SetRowCount(7);
  Select(2);
  Select(5);
  Data()->First();
  const vd::TGridRect rect = Rows()->SelectionToGridRect();
  EXPECT_EQ(rect.Left, 0);
  // Record 2 is at grid row 1 + 2 = 3 and record 5 at 1 + 5 = 6. The rectangle spans from the
  // first to the last, including the unselected rows between.
  EXPECT_EQ(rect.Top, 3);
  EXPECT_EQ(rect.Right, f.Grid->ColCount() - 1);
  EXPECT_EQ(rect.Bottom, 6);
  // The link reads its rows through its active record and is put back where it was.
  EXPECT_EQ(f.Grid->DataLink()->ActiveRecord(), 0);
}

TEST_F(DBGridSelectedRows, SelectionToGridRectWithNoSelectedRowOnScreenIsMinusOne) {
  f.Grid->DataLink()->SetBufferCount(3);
  // Record 5 is selected, but going back to the first record leaves only records 0 to 2 in the
  // three-row buffer.
  Select(5);
  Data()->First();
  const vd::TGridRect rect = Rows()->SelectionToGridRect();
  EXPECT_EQ(rect.Left, -1);
  EXPECT_EQ(rect.Top, -1);
  EXPECT_EQ(rect.Right, -1);
  EXPECT_EQ(rect.Bottom, -1);
}

}  // namespace
