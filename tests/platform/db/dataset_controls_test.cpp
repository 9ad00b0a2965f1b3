// DisableControls / EnableControls: nesting, the disabled-state event, what visual and
// non-visual links hear meanwhile, and the change sent when controls come back.

#include "tests/platform/db/dataset_fixture.h"

namespace db::testing {
namespace {

using Lines = std::vector<std::string>;

// Two links listen to one dataset through the same source: Link is marked visual, Detail is not.
// The tests compare what each hears while controls are disabled.
class DataSetControlsTest : public DataSetTest {
 protected:
  rtl::Owned<TRecordingLink> Detail{rtl::Create<TRecordingLink>()};

  void SetUp() override {
    DataSetTest::SetUp();
    AddRows(5);
    Link->SetVisualControl(true);
    Attach();
    Detail->SetDataSource(Source.get());
    DataSet->Open();
    // Take returns the events recorded so far and clears them, so those of opening do not show up
    // in the tests.
    Link->Take();
    Detail->Take();
  }
  void TearDown() override {
    // Detail leaves the source before the base class takes its own part down.
    Detail->SetDataSource(nullptr);
    DataSetTest::TearDown();
  }
};

TEST_F(DataSetControlsTest, NestAndSendTheDisabledStateOnlyAtTheOutermostCalls) {
  EXPECT_FALSE(DataSet->ControlsDisabled());
  DataSet->DisableControls();
  DataSet->DisableControls();
  EXPECT_TRUE(DataSet->ControlsDisabled());
  EXPECT_EQ(DataSet->DisableCount(), 2);
  // Two nested calls give one event, sent by the first of them.
  EXPECT_EQ(Link->Take(), (Lines{"Disabled(0)"}));
  DataSet->EnableControls();
  EXPECT_EQ(DataSet->DisableCount(), 1);
  EXPECT_TRUE(Link->Take().empty());
  DataSet->EnableControls();
  EXPECT_FALSE(DataSet->ControlsDisabled());
  // Nothing changed meanwhile, so no data change follows.
  EXPECT_EQ(Link->Take(), (Lines{"Disabled(1)"}));
  EXPECT_EQ(Detail->Take(), (Lines{"Disabled(0)", "Disabled(1)"}));
  // More enabling than disabling is ignored.
  DataSet->EnableControls();
  EXPECT_EQ(DataSet->DisableCount(), 0);
}

TEST_F(DataSetControlsTest, VisualLinksAreSilencedAndCatchUpAfterwards) {
  DataSet->DisableControls();
  DataSet->Next();
  DataSet->Edit();
  DataSet->FieldByName(u"Name")->SetAsString(u"X");
  // The move, the edit and the new value have all happened, yet the visual link has heard nothing
  // of them.
  EXPECT_EQ(Link->Take(), (Lines{"Disabled(0)"}));
  // The non-visual link (a detail, a lookup list) keeps following the data.
  EXPECT_EQ(Detail->Take(), (Lines{"Disabled(0)", "CheckBrowseMode", "DataSetScrolled(1)", "CheckBrowseMode",
                                   "EditingChanged", "RecordChanged(nil)", "RecordChanged(Name)"}));
  // The visual link still holds its old state, although the dataset is already in edit.
  EXPECT_FALSE(Link->Editing());
  EXPECT_TRUE(Detail->Editing());
  DataSet->EnableControls();
  // The missed switch to editing is made up for first, then one DataSetChanged stands for the move
  // and the new value.
  EXPECT_EQ(Link->Take(), (Lines{"Disabled(1)", "EditingChanged", "DataSetChanged"}));
  EXPECT_TRUE(Link->Editing());
  // Detail followed the edit as it happened, so it gets no second EditingChanged.
  EXPECT_EQ(Detail->Take(), (Lines{"Disabled(1)", "DataSetChanged"}));
}

TEST_F(DataSetControlsTest, ALoopUnderDisabledControlsStillMovesAndEdits) {
  DataSet->DisableControls();
  try {
    for (DataSet->First(); !DataSet->Eof(); DataSet->Next()) {
      DataSet->Edit();
      DataSet->FieldByName(u"City")->SetAsString(u"Same");
      DataSet->Post();
    }
  } catch (...) {
    // The count has to come back down on the error path too, or the links would stay silent after
    // the exception.
    DataSet->EnableControls();
    throw;
  }
  DataSet->EnableControls();
  // Five rows of moves and edits shrink to one DataSetChanged. Each Edit was ended by a Post, so
  // the editing state is the same as before and no EditingChanged comes.
  EXPECT_EQ(Link->Take(), (Lines{"Disabled(0)", "Disabled(1)", "DataSetChanged"}));
  // The last and the first record are checked, to show that the loop reached both ends.
  EXPECT_EQ(DataSet->Lookup(u"ID", 5, u"City"), rtl::Variant(u"Same"));
  EXPECT_EQ(DataSet->Lookup(u"ID", 1, u"City"), rtl::Variant(u"Same"));
}

TEST_F(DataSetControlsTest, ClosingWhileDisabledReachesTheVisualLinksWhenEnabled) {
  DataSet->DisableControls();
  DataSet->Close();
  // The visual link goes on believing the dataset is open until controls are enabled, while Detail
  // learns of the close at once.
  EXPECT_TRUE(Link->Active());
  EXPECT_FALSE(Detail->Active());
  DataSet->EnableControls();
  EXPECT_FALSE(Link->Active());
  // With the dataset closed meanwhile, ActiveChanged arrives in place of Disabled(1) and a data
  // change.
  EXPECT_EQ(Link->Take(), (Lines{"Disabled(0)", "ActiveChanged"}));
}

}  // namespace
}  // namespace db::testing
