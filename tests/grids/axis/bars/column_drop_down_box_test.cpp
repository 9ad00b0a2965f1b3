// A bar's drop-down box settings: its own, and those kept in the lookup grid of the bar's
// popup box, which a stand-in box plays here until the add-ons bring the real one.

#include <gtest/gtest.h>

#include "grids/axis/popup_data_grid_box_intf.h"
#include "tests/grids/axis/axis_grid_fixture.h"
#include "tests/grids/axis/fake_popup_box.h"

using rtl::String;
using namespace vd;
using vd_test::TAxisTable;
using vd_test::TTestAxisBarVd;
using vd_test::TTestAxisGridVd;

namespace {

using vd_test::TFakePopupBoxVd;

// The signature matches what SetPopupDataGridBoxFactoryVd takes. AOwner is handed on as the box's
// owner, so the tests do not free the boxes they get.
TCustomPopupDataGridBoxVd* MakeFakePopupBox(rtl::TComponent* AOwner) { return rtl::Create<TFakePopupBoxVd>(AOwner); }

// The factory setting outlives a single test, and the first test relies on there being none. A
// test that needs a box therefore installs the factory itself, and the destructor takes it away
// again.
class AxisDropDownBox : public ::testing::Test {
 protected:
  AxisDropDownBox() {
    Table.DataSet->Open();
    Grid->SetDataSource(Table.Source.get());
    Grid->AxisBars()->Clear();
    Bar = Grid->AddBar(u"a");
  }
  ~AxisDropDownBox() override {
    // The grid is a raw pointer into data that Table owns. This body runs before the members are
    // destroyed, so the grid goes while its data source still exists.
    rtl::Free(Grid);
    SetPopupDataGridBoxFactoryVd(nullptr);
  }

  TAxisTable Table;
  TTestAxisGridVd* Grid = rtl::Create<TTestAxisGridVd>(nullptr);
  TTestAxisBarVd* Bar = nullptr;
};

TEST_F(AxisDropDownBox, WithoutABoxTheListSettingsReadEmptyAndIgnoreWrites) {
  TColumnDropDownBoxVd* box = Bar->DropDownBox();
  EXPECT_EQ(Bar->DataListBox(), nullptr);
  EXPECT_EQ(box->Columns(), nullptr);
  EXPECT_EQ(box->ColumnDefValues(), nullptr);
  // With no box there is nowhere to keep these two settings, so the writes are dropped without an
  // error and the reads below give the empty set and false.
  box->SetOptions({dlgColLinesVd});
  box->SetSortLocal(true);
  EXPECT_TRUE(box->Options().Empty());
  EXPECT_FALSE(box->SortLocal());
  EXPECT_FALSE(box->IsColumnsStored());
  EXPECT_EQ(box->GetLikeWildcardForSeveralCharacters(), u"*");
}

// Settings are written through the bar's drop-down settings and read back from the box itself,
// which shows that the box holds the only copy.
TEST_F(AxisDropDownBox, TheBoxIsMadeOnceAndKeepsTheListSettings) {
  SetPopupDataGridBoxFactoryVd(&MakeFakePopupBox);
  TCustomPopupDataGridBoxVd* made = Bar->DataListBox();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(Bar->DataListBox(), made);
  EXPECT_EQ(made->Name(), u"DropDownBox");
  EXPECT_EQ(static_cast<TFakePopupBoxVd*>(made)->AxisBarOwner, Bar->DropDownBox());
  TColumnDropDownBoxVd* box = Bar->DropDownBox();
  box->SetOptions({dlgColLinesVd, dlgRowLinesVd});
  box->SetSortLocal(true);
  EXPECT_EQ(made->Options(), (TDBLookupGridVdOptions{dlgColLinesVd, dlgRowLinesVd}));
  EXPECT_TRUE(box->SortLocal());
  EXPECT_EQ(box->Columns(), made->LookupGridAxisBars());
  Bar->SetLookupDisplayFields(u"name");
  EXPECT_EQ(made->ListField(), u"name");
}

TEST_F(AxisDropDownBox, CopyingFromUncustomisedColumnsClearsTheTargets) {
  SetPopupDataGridBoxFactoryVd(&MakeFakePopupBox);
  TTestAxisBarVd* source = Grid->AddBar(u"b");
  // The target gets a column of its own and the source gets none. Assign must therefore empty the
  // target rather than leave its column standing, while Rows, a plain setting, is copied as 5.
  Bar->DropDownBox()->Columns()->Add()->SetFieldName(u"x");
  ASSERT_TRUE(Bar->DropDownBox()->IsColumnsStored());
  source->DropDownBox()->SetRows(5);
  Bar->DropDownBox()->Assign(source->DropDownBox());
  EXPECT_EQ(Bar->DropDownBox()->Columns()->Count(), 0);
  EXPECT_EQ(Bar->DropDownBox()->Rows(), 5);
}

TEST_F(AxisDropDownBox, TheListSourceAsksForANoticeOnlyWhenItChanges) {
  Bar->DropDownBox()->SetListSource(Table.Source.get());
  // Setting the same source again adds no request, so the count stays at 1. Going to nullptr is a
  // change and brings it to 2.
  Bar->DropDownBox()->SetListSource(Table.Source.get());
  EXPECT_EQ(Bar->FreeNotificationRequests, 1);
  Bar->DropDownBox()->SetListSource(nullptr);
  EXPECT_EQ(Bar->FreeNotificationRequests, 2);
}

TEST_F(AxisDropDownBox, TheActualListFieldIsTheFirstName) {
  // The names are separated by semicolons: "name;id" yields "name", and an empty list yields an
  // empty name.
  Bar->DropDownBox()->SetListFieldNames(u"name;id");
  EXPECT_EQ(Bar->DropDownBox()->GetActualListField(), u"name");
  Bar->DropDownBox()->SetListFieldNames(u"");
  EXPECT_EQ(Bar->DropDownBox()->GetActualListField(), u"");
}

}  // namespace

namespace {

TEST_F(AxisDropDownBox, TheBoxEventsLiveInTheBoxWhichSettingOneMakes) {
  SetPopupDataGridBoxFactoryVd(&MakeFakePopupBox);
  int clicks = 0;
  // The handler is set before anything has asked for the box, yet the box fetched next already
  // carries it.
  Bar->SetOnDropDownBoxTitleBtnClick([&](rtl::TObject*, rtl::Integer, TAxisBarVd*) { ++clicks; });
  TCustomPopupDataGridBoxVd* box = Bar->DataListBox();
  ASSERT_NE(box, nullptr);
  ASSERT_TRUE(box->OnTitleBtnClick());
  box->OnTitleBtnClick()(box, 0, nullptr);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(Bar->GetOnDropDownBoxTitleBtnClick());
  // The box exists by now, but an event that was not set still reads as empty.
  EXPECT_FALSE(Bar->GetOnDropDownBoxCheckButton());
  Bar->SetOnDropDownBoxSortMarkingChanged([&](rtl::TObject*) { ++clicks; });
  box->OnSortMarkingChanged()(box);
  EXPECT_EQ(clicks, 2);
  // A change of the special row is a change of the bar.
  Bar->ChangedCalls.clear();
  Bar->DropDownSpecRow()->SetVisible(true);
  // Exactly one notice, with false, may arrive. The list was cleared just above so that calls made
  // during the setup do not count.
  EXPECT_EQ(Bar->ChangedCalls, std::vector<bool>{false});
}

}  // namespace
