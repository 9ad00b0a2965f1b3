// The grid's data link: the field map, its limit, the modification record and the order in
// which the dataset's notifications reach the grid.

#include "grids/axis/axis_grid_data_link.h"

#include <gtest/gtest.h>

#include "platform/ui/forms.h"
#include "platform/win/headless/headless.h"
#include "tests/grids/axis/axis_grid_fixture.h"

using rtl::String;
using namespace vd;
using vd_test::TAxisTable;
using vd_test::TTestAxisGridVd;

namespace {

// Reaches the map's bookkeeping, so the limit is tested without a gigabyte of map.
class TProbeGridLinkVd : public TAxisGridDataLinkVd {
 public:
  explicit TProbeGridLinkVd(TCustomDBAxisGridVd* AGrid) : TAxisGridDataLinkVd(AGrid) {}
  // The map's capacity, which grows in steps, as opposed to FieldCount, the number of entries in
  // use.
  rtl::Integer MapSize() const { return FFieldMapSize; }
  // Changes the count and leaves the map as it is, so the two no longer agree. A test that uses it
  // must set the count back to 0 before the link is freed.
  void SetCount(rtl::Integer Value) { FFieldCount = Value; }
};

// Writes the notifications any link of the source hears, in the grid's words.
class TRecordingLink : public db::TDataLink {
 public:
  // The entries use the same words as the test grid's own log, so the two can be compared as they
  // stand.
  std::vector<std::string> Log;

 protected:
  void ActiveChanged() override { Log.push_back(Active() ? "LinkActive 1" : "LinkActive 0"); }
  void DataSetChanged() override { Log.push_back("DataChanged"); }
  void DataSetScrolled(rtl::Integer Distance) override {
    Log.push_back("HandleDataScroll " + std::to_string(Distance));
  }
  void LayoutChanged() override { Log.push_back("LayoutChanged"); }
  void EditingChanged() override { Log.push_back("EditingChanged"); }
  void RecordChanged(db::TField* Field) override {
    // A null field stands for the record as a whole and is written as "nil".
    Log.push_back("RecordChanged " + (Field != nullptr ? rtl::StringToUtf8(Field->FieldName()) : std::string("nil")));
  }
  void UpdateData() override { Log.push_back("UpdateData"); }
};

// The dataset is open before the grid is connected. The grid has no owner and is freed in the
// destructor's body, before the members Table holds go. A test that frees it earlier must set Grid
// to null, or it would be freed twice.
class AxisDataLink : public ::testing::Test {
 protected:
  AxisDataLink() {
    Table.DataSet->Open();
    Grid->SetDataSource(Table.Source.get());
  }
  ~AxisDataLink() override { rtl::Free(Grid); }

  TAxisTable Table;
  TTestAxisGridVd* Grid = rtl::Create<TTestAxisGridVd>(nullptr);
};

TEST_F(AxisDataLink, TheMapGrowsByDoublingAndASparseMissMapsToMinusOne) {
  rtl::Owned<TProbeGridLinkVd> link{rtl::Create<TProbeGridLinkVd>(Grid)};
  link->SetDataSource(Table.Source.get());
  // Without this the missing name at i == 3 would raise, as the next test shows, instead of taking
  // a place in the map.
  link->SetSparseMap(true);
  std::vector<rtl::Integer> sizes;
  for (int i = 0; i < 17; ++i) {
    link->AddMapping(i == 3 ? String(u"missing") : String(u"b"));
    sizes.push_back(link->MapSize());
  }
  // The first entry makes room for 8, the ninth (index 8) doubles that to 16 and the seventeenth
  // (index 16) to 32.
  EXPECT_EQ(sizes.front(), 8);
  EXPECT_EQ(sizes[8], 16);
  EXPECT_EQ(sizes[16], 32);
  // Field b is the second field of the dataset, hence 1. Entry 3 keeps its place with -1, so the
  // entries after it do not shift, and Fields answers nullptr both for it and for index 17, one
  // past the last entry.
  EXPECT_EQ(link->GetMappedFieldIndex(0), 1);
  EXPECT_EQ(link->GetMappedFieldIndex(3), -1);
  EXPECT_EQ(link->Fields(3), nullptr);
  EXPECT_EQ(link->Fields(17), nullptr);
  EXPECT_FALSE(link->DefaultFields());
  link->ClearMapping();
  EXPECT_EQ(link->FieldCount(), 0);
  EXPECT_EQ(link->MapSize(), 0);
}

TEST_F(AxisDataLink, AMissingNameWithoutSparseMapRaisesTheDatasetError) {
  rtl::Owned<TProbeGridLinkVd> link{rtl::Create<TProbeGridLinkVd>(Grid)};
  link->SetDataSource(Table.Source.get());
  // The wording belongs to the dataset, so only the fact of an error is checked. The failed name
  // must not be counted either.
  EXPECT_NE(vd_test::AxisErrorText([&] { link->AddMapping(u"missing"); }), "no error");
  EXPECT_EQ(link->FieldCount(), 0);
}

TEST_F(AxisDataLink, AFullMapRefusesAnotherField) {
  rtl::Owned<TProbeGridLinkVd> link{rtl::Create<TProbeGridLinkVd>(Grid)};
  link->SetDataSource(Table.Source.get());
  // Pretends that the map is full: the limit is tested against the count, so no entries need to
  // exist.
  link->SetCount(TAxisGridDataLinkVd::kMaxMapSize);
  EXPECT_EQ(vd_test::AxisErrorText([&] { link->AddMapping(u"a"); }), "Grid requested to display more than 256 columns");
  link->SetCount(0);
}

// The first Reset finds nothing modified and logs CancelEditing. Modified then sets the flag, so
// the second Reset logs "RecordChanged nil" instead and clears the flag again.
TEST_F(AxisDataLink, ResetReloadsAModifiedRecordAndOtherwiseCancelsEditing) {
  Grid->Logging = true;
  Grid->DataLink()->Reset();
  Grid->DataLink()->Modified();
  Grid->DataLink()->Reset();
  EXPECT_EQ(Grid->Log, (std::vector<std::string>{"CancelEditing", "RecordChanged nil"}));
  EXPECT_FALSE(Grid->DataLink()->IsModified());
}

TEST_F(AxisDataLink, AFocusRequestIsTakenOnlyForAFieldTheGridShows) {
  Grid->AxisBars()->Clear();
  Grid->AddBar(u"a");
  Grid->AddBar(u"b");
  // The event carries the address of a field pointer, and whoever takes the request sets that
  // pointer to nil. Field is the lambda's own copy, so the returned value tells the outcome:
  // unchanged means refused, nullptr means taken.
  auto focus = [&](db::TField* Field) {
    Grid->DataLink()->DataEvent(db::deFocusControl, reinterpret_cast<std::intptr_t>(&Field));
    return Field;
  };
  EXPECT_EQ(focus(Table.Field(u"c")), Table.Field(u"c"));
  EXPECT_EQ(Grid->SelectedIndex(), 0);
  // A grid without a parent cannot take the focus, which counts as taken.
  EXPECT_EQ(focus(Table.Field(u"b")), nullptr);
  EXPECT_EQ(Grid->SelectedField(), Table.Field(u"b"));
}

TEST_F(AxisDataLink, TheGridHearsTheDatasetInTheOrderTheLinkRelaysIt) {
  // Closed first, so that the probe is attached and the logging switched on before anything
  // happens and both logs begin with the opening.
  Table.DataSet->Close();
  TRecordingLink probe;
  probe.SetDataSource(Table.Source.get());
  Grid->Logging = true;
  db::TMemoryDataSet& data = *Table.DataSet;
  data.Open();
  data.Next();
  data.Edit();
  data.FieldByName(u"b")->SetAsString(u"changed");
  // Records a modification as an editor would. Only because of this does the Post that follows
  // send UpdateData to the grid; the second edit writes its field without it.
  Grid->DataLink()->Modified();
  data.Post();
  data.Edit();
  data.FieldByName(u"b")->SetAsString(u"unrecorded");
  data.Post();
  data.Edit();
  data.Cancel();
  data.Insert();
  data.Cancel();
  data.Delete();
  // Every notification reaches the grid as it reaches any link; a write of the editor's
  // value only when a modification was recorded.
  ASSERT_FALSE(probe.Log.empty());
  // Takes the log by value, so erasing the writes leaves the recorded logs whole for the counts
  // below.
  auto withoutWrites = [](std::vector<std::string> Log) {
    std::erase(Log, "UpdateData");
    return Log;
  };
  EXPECT_EQ(withoutWrites(Grid->Log), withoutWrites(probe.Log));
  EXPECT_EQ(std::count(Grid->Log.begin(), Grid->Log.end(), "UpdateData"), 1);
  EXPECT_GT(std::count(probe.Log.begin(), probe.Log.end(), "UpdateData"), 1);
  // The single UpdateData stands between the first edit's "RecordChanged b" and the EditingChanged
  // that follows, so the editor's value is asked for before the edit ends. In the second edit
  // "RecordChanged b" is followed directly by EditingChanged.
  EXPECT_EQ(Grid->Log,
            (std::vector<std::string>{"LinkActive 1",    "HandleDataScroll 1", "EditingChanged",    "RecordChanged nil",
                                      "RecordChanged b", "UpdateData",         "EditingChanged",    "DataChanged",
                                      "EditingChanged",  "RecordChanged nil",  "RecordChanged b",   "EditingChanged",
                                      "DataChanged",     "EditingChanged",     "RecordChanged nil", "EditingChanged",
                                      "DataChanged",     "EditingChanged",     "DataChanged",       "EditingChanged",
                                      "DataChanged",     "DataChanged"}));
  // The probe is a local object, so it is taken off the source while both still exist.
  probe.SetDataSource(nullptr);
}

TEST_F(AxisDataLink, AWalkWithControlsDisabledReachesTheGridAsOneChangeAtItsEnd) {
  TRecordingLink probe;
  probe.SetDataSource(Table.Source.get());
  // Attaching to a dataset that is already open may have been noted; only the walk is to be
  // compared.
  probe.Log.clear();
  Grid->Logging = true;
  db::TMemoryDataSet& data = *Table.DataSet;
  // Must be paired with EnableControls below, which is what releases the grid's single
  // DataChanged. Next and Prior end on the record they began with, and the grid is told all the
  // same.
  data.DisableControls();
  data.Next();
  data.Prior();
  // A link that is no control (master-detail, lookups) keeps following the records; the
  // grid hears of the walk once it is over.
  EXPECT_EQ(probe.Log, (std::vector<std::string>{"HandleDataScroll 1", "HandleDataScroll -1"}));
  EXPECT_EQ(Grid->Log, std::vector<std::string>{});
  data.EnableControls();
  EXPECT_EQ(Grid->Log, std::vector<std::string>{"DataChanged"});
  probe.SetDataSource(nullptr);
}

}  // namespace

namespace {

TEST_F(AxisDataLink, BarsHearEachChangedFieldAndTheEndOfAnEdit) {
  Grid->AxisBars()->Clear();
  vd_test::TTestAxisBarVd* bar = Grid->AddBar(u"a");
  Grid->AddBar(u"b");
  // Without a window the grid has nothing to repaint and passes nothing on.
  win::headless::THeadless headless;
  rtl::Owned<ui::TForm> form{rtl::Create<ui::TForm>(nullptr)};
  Grid->SetParent(form.get());
  // Asking for the handle creates the window, and a child window needs its parent to be set first.
  Grid->Handle();
  Table.DataSet->Edit();
  Table.Field(u"b")->SetAsString(u"new");
  Table.DataSet->Post();
  Table.DataSet->Edit();
  Table.DataSet->Cancel();
  // The bar shows field a and still hears of b, so notices are not filtered by the bar's own
  // field. The write gives "b", and the Post and the Cancel give one "nil" each. The first Edit
  // adds nothing, or a "nil" would stand before "b".
  EXPECT_EQ(bar->RecordNotices, (std::vector<std::string>{"b", "nil", "nil"}));
  // The form and the headless desktop are locals and go before the fixture's destructor runs, so
  // the grid is freed here while its parent still exists. The null pointer keeps the destructor
  // from freeing it again.
  rtl::Free(Grid);
  Grid = nullptr;
}

}  // namespace
