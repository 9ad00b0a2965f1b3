// The notifications a data link hears, and their order, across the life of a dataset.

#include "tests/platform/db/dataset_fixture.h"

namespace db::testing {
namespace {

using Lines = std::vector<std::string>;

// These tests compare whole lists of notifications, so both a missing call and an extra one fail.
// Take hands over the list and empties it, which is why many steps call it merely to drop what the
// preparation caused.
class LinkNotificationsTest : public DataSetTest {};

// Raises from its scroll notification when asked to.
class TRaisingLink : public TRecordingLink {
 public:
  bool Raise = false;

 protected:
  // The notification is recorded before the throw, so a test can still see which shift the failing
  // link was told.
  void DataSetScrolled(Integer Distance) override {
    TRecordingLink::DataSetScrolled(Distance);
    if (Raise) throw rtl::Exception(u"the link failed");
  }
};

TEST_F(LinkNotificationsTest, ArriveInTheClassicOrderAcrossALifeOfEdits) {
  AddRows(5);
  Attach();
  DataSet->Open();
  EXPECT_EQ(Link->Take(), (Lines{"ActiveChanged"}));
  EXPECT_TRUE(Link->Active());

  // Every move asks the links to finish their editing first.
  DataSet->Next();
  EXPECT_EQ(Link->Take(), (Lines{"CheckBrowseMode", "DataSetScrolled(1)"}));

  DataSet->Edit();
  // Edit touches no single field, so the record change comes with nil, meaning the record as a
  // whole.
  EXPECT_EQ(Link->Take(), (Lines{"CheckBrowseMode", "EditingChanged", "RecordChanged(nil)"}));
  EXPECT_TRUE(Link->Editing());

  DataSet->FieldByName(u"Name")->SetAsString(u"Changed");
  EXPECT_EQ(Link->Take(), (Lines{"RecordChanged(Name)"}));
  EXPECT_TRUE(Link->Modified());

  DataSet->Post();
  // UpdateData comes first, while the record can still be written: a link holding typed text has
  // its last chance to store it before the post.
  EXPECT_EQ(Link->Take(), (Lines{"UpdateData", "CheckBrowseMode", "EditingChanged", "DataSetChanged"}));
  EXPECT_FALSE(Link->Editing());

  DataSet->Edit();
  DataSet->FieldByName(u"Name")->SetAsString(u"Dropped");
  Link->Take();
  DataSet->Cancel();
  // Unlike Post, Cancel does not ask for UpdateData, since the edits are being thrown away. The
  // name falls back to the "Changed" posted earlier.
  EXPECT_EQ(Link->Take(), (Lines{"CheckBrowseMode", "EditingChanged", "DataSetChanged"}));
  EXPECT_EQ(Name(), u"Changed");

  DataSet->Insert();
  EXPECT_EQ(Link->Take(), (Lines{"CheckBrowseMode", "EditingChanged", "DataSetChanged"}));
  DataSet->FieldByName(u"ID")->SetAsInteger(99);
  DataSet->Post();
  // The list starts with the write to ID because nothing was taken between that write and the
  // post.
  EXPECT_EQ(Link->Take(),
            (Lines{"RecordChanged(ID)", "UpdateData", "CheckBrowseMode", "EditingChanged", "DataSetChanged"}));

  DataSet->Delete();
  EXPECT_EQ(Link->Take(), (Lines{"CheckBrowseMode", "DataSetChanged"}));

  DataSet->Edit();
  Link->Take();
  // Closing in the middle of an edit reports the loss of the dataset first and the end of editing
  // second.
  DataSet->Close();
  EXPECT_EQ(Link->Take(), (Lines{"ActiveChanged", "EditingChanged"}));
  EXPECT_FALSE(Link->Active());
  EXPECT_FALSE(Link->Editing());
}

TEST_F(LinkNotificationsTest, ScrollingInsideAndPastTheWindowReportsTheWindowShift) {
  AddRows(10);
  Attach(3);
  DataSet->Open();
  Link->Take();
  DataSet->Next();  // rows 1..3 buffered: the active row moves inside the window
  DataSet->Next();
  EXPECT_EQ(Link->Take(), (Lines{"CheckBrowseMode", "DataSetScrolled(0)", "CheckBrowseMode", "DataSetScrolled(0)"}));
  DataSet->Next();  // row 4 enters, row 1 leaves
  EXPECT_EQ(Link->Take(), (Lines{"CheckBrowseMode", "DataSetScrolled(1)"}));
  // The window holds rows 2 to 4 with row 4 active. Going back three makes row 1 active, and the
  // window need shift by just one row to hold it.
  EXPECT_EQ(DataSet->MoveBy(-3), -3);
  EXPECT_EQ(Link->Take(), (Lines{"CheckBrowseMode", "DataSetScrolled(-1)"}));
}

// A move that fails part way (a calculation raising on the record entering the window)
// still tells the links how far the window went before the error reaches the caller; a
// link raising as it hears a move that succeeded passes its error on as well.
TEST_F(LinkNotificationsTest, AMoveThatFailsPartWayStillReportsTheWindowShift) {
  AddRows(10);
  // The label is calculated and has no definition, so it needs a field object of its own. The
  // defined fields are created as objects first, so that they stand beside it.
  for (Integer i = 0; i < DataSet->FieldDefs()->Count(); ++i) DataSet->FieldDefs()->Items(i)->CreateField(DataSet.get());
  TField* label = rtl::Create<TStringField>(DataSet.get());
  label->SetFieldName(u"Label");
  label->SetSize(20);
  label->SetFieldKind(fkCalculated);
  label->SetDataSet(DataSet.get());
  // Rows are numbered from 1, so 0 means that no row fails.
  int failAt = 0;
  DataSet->SetOnCalcFields([&](TDataSet* D) {
    if (D->FieldByName(u"ID")->AsInteger() == failAt) throw rtl::Exception(u"no label");
  });
  Attach(3);
  DataSet->Open();
  Link->Take();
  failAt = 6;
  // The window starts as rows 1 to 3 and the move aims at row 6. Rows 4 and 5 come in, row 6
  // raises: a shift of 2, with row 5 left active.
  EXPECT_THROW(DataSet->MoveBy(5), rtl::Exception);
  // Rows 4 and 5 entered the window before row 6 failed.
  EXPECT_EQ(Link->Take(), (Lines{"CheckBrowseMode", "DataSetScrolled(2)"}));
  EXPECT_EQ(Id(), 5);
  failAt = 0;
  EXPECT_EQ(DataSet->MoveBy(1), 1);
  EXPECT_EQ(Id(), 6);
  EXPECT_EQ(Link->Take(), (Lines{"CheckBrowseMode", "DataSetScrolled(1)"}));

  rtl::Owned<TRaisingLink> raising{rtl::Create<TRaisingLink>()};
  raising->SetDataSource(Source.get());
  // Drops whatever attaching to an open dataset recorded.
  raising->Take();
  raising->Raise = true;
  // Here the move itself has succeeded before the link raises, so the dataset stands on row 7 even
  // though the caller gets an exception.
  EXPECT_THROW(DataSet->MoveBy(1), rtl::Exception);
  EXPECT_EQ(raising->Take(), (Lines{"CheckBrowseMode", "DataSetScrolled(1)"}));
  raising->SetDataSource(nullptr);
  EXPECT_EQ(Id(), 7);
}

TEST_F(LinkNotificationsTest, ALinkDoesNotHearTheChangeItWritesItselfInUpdateData) {
  class TWriter : public TRecordingLink {
   protected:
    void UpdateData() override {
      TRecordingLink::UpdateData();
      // Writes during the post, as an editor does with its typed text. The other link hears
      // RecordChanged(Name), while the writer's own list lacks it, which keeps an editor from
      // reloading itself in the middle of its update.
      DataSet()->FieldByName(u"Name")->SetAsString(u"Typed");
    }
  };
  rtl::Owned<TWriter> writer{rtl::Create<TWriter>()};
  AddRows(2);
  writer->SetDataSource(Source.get());
  Attach();
  DataSet->Open();
  DataSet->Edit();
  writer->Take();
  Link->Take();
  DataSet->Post();
  EXPECT_EQ(writer->Take(), (Lines{"UpdateData", "CheckBrowseMode", "EditingChanged", "DataSetChanged"}));
  EXPECT_EQ(Link->Take(),
            (Lines{"UpdateData", "RecordChanged(Name)", "CheckBrowseMode", "EditingChanged", "DataSetChanged"}));
  EXPECT_EQ(Name(), u"Typed");
  writer->SetDataSource(nullptr);
}

TEST_F(LinkNotificationsTest, FieldListAndPropertyChangesLayTheLinksOutAgain) {
  AddRows(2);
  Attach();
  DataSet->Open();
  Link->Take();
  DataSet->FieldByName(u"Name")->SetDisplayLabel(u"Full name");
  DataSet->FieldByName(u"City")->SetIndex(0);
  // One notification for the label and one for the new position; neither counts as a change of
  // data.
  EXPECT_EQ(Link->Take(), (Lines{"LayoutChanged", "LayoutChanged"}));
  EXPECT_EQ(DataSet->Fields()->Fields(0)->FieldName(), u"City");
}

TEST_F(LinkNotificationsTest, FocusRequestReachesTheLinksWithTheField) {
  class TFocusLink : public TDataLink {
   public:
    TField* Asked = nullptr;

   protected:
    // The field arrives through a pointer that the link may change. It is noted first, because the
    // next line sets the sender's pointer to null.
    void FocusControl(TField** Field) override {
      Asked = *Field;
      *Field = nullptr;
    }
  };
  rtl::Owned<TFocusLink> focus{rtl::Create<TFocusLink>()};
  AddRows(1);
  focus->SetDataSource(Source.get());
  DataSet->Open();
  DataSet->FieldByName(u"City")->FocusControl();
  EXPECT_EQ(focus->Asked, DataSet->FieldByName(u"City"));
  focus->SetDataSource(nullptr);
}

TEST_F(LinkNotificationsTest, ALinkWithoutDataSourceStillEditsAndUpdates) {
  class TIndependent : public TRecordingLink {
   public:
    bool Edit() override {
      // With no data source there is no dataset to enter edit mode, so the link sets its own
      // editing state before calling the base, which then answers true.
      SetEditingState(true);
      return TDataLink::Edit();
    }
  };
  rtl::Owned<TIndependent> editor{rtl::Create<TIndependent>()};
  EXPECT_TRUE(editor->Edit());
  editor->UpdateRecord();
  editor->Reset();
  EXPECT_EQ(editor->Take(), (Lines{"EditingChanged", "UpdateData", "RecordChanged(nil)"}));
  EXPECT_EQ(editor->DataSet(), nullptr);
  EXPECT_FALSE(editor->Active());
}

TEST_F(LinkNotificationsTest, ReadOnlyLinksNeitherEditNorCountAsEditing) {
  AddRows(1);
  Attach();
  DataSet->Open();
  Link->SetReadOnly(true);
  EXPECT_FALSE(Link->Edit());
  EXPECT_EQ(DataSet->State(), dsBrowse);
  Link->SetReadOnly(false);
  EXPECT_TRUE(Link->Edit());
  EXPECT_EQ(DataSet->State(), dsEdit);
  // The dataset was already in edit mode through this link, yet once read-only the link no longer
  // counts as editing.
  Link->SetReadOnly(true);
  EXPECT_FALSE(Link->Editing());
}

TEST_F(LinkNotificationsTest, DataSourceFollowsTheDatasetAndItsFreeing) {
  rtl::Owned<TMemoryDataSet> other{rtl::Create<TMemoryDataSet>(nullptr)};
  DefinePeople(*other);
  // Opened before the source points to it, so the link hears one ActiveChanged from the switch and
  // none from an opening.
  other->Open();
  Attach();
  Source->SetDataSet(other.get());
  EXPECT_EQ(Link->Take(), (Lines{"ActiveChanged"}));
  EXPECT_EQ(Source->State(), dsBrowse);
  // Freeing the dataset clears the source's pointer to it, and the link is told in the same way as
  // for a close.
  other.reset();
  EXPECT_EQ(Source->DataSet(), nullptr);
  EXPECT_EQ(Source->State(), dsInactive);
  EXPECT_EQ(Link->Take(), (Lines{"ActiveChanged"}));
}

TEST_F(LinkNotificationsTest, DataSourceEditsOnlyWithAutoEditAndFiresItsHandlers) {
  AddRows(1);
  Attach();
  int state_changes = 0, data_changes = 0;
  Source->SetOnStateChange([&](rtl::TObject*) { ++state_changes; });
  Source->SetOnDataChange([&](rtl::TObject*, TField*) { ++data_changes; });
  DataSet->Open();
  Source->SetAutoEdit(false);
  EXPECT_FALSE(Link->Edit());
  EXPECT_EQ(DataSet->State(), dsBrowse);
  Source->SetAutoEdit(true);
  EXPECT_TRUE(Link->Edit());
  // One change from inactive to browse at Open and one from browse to edit. The attempt refused
  // without AutoEdit adds none.
  EXPECT_EQ(state_changes, 2);
  EXPECT_EQ(data_changes, 1);  // the record change of Edit
  // A disabled source makes its links inactive although the dataset itself is still open.
  Source->SetEnabled(false);
  EXPECT_FALSE(Link->Active());
}

TEST_F(LinkNotificationsTest, FixedDataSourceCannotBeChanged) {
  Attach();
  Link->SetDataSourceFixed(true);
  EXPECT_EQ(DatabaseErrorText([&] { Link->SetDataSource(nullptr); }), SDataSourceFixed);
  // Unlocked again so that the source can be changed when the fixture is taken down.
  Link->SetDataSourceFixed(false);
}

TEST_F(LinkNotificationsTest, CircularSourcesAreRefused) {
  rtl::Owned<TMemoryDataSet> detail{rtl::Create<TMemoryDataSet>(nullptr)};
  rtl::Owned<TDataSource> detail_source{rtl::Create<TDataSource>(nullptr)};
  detail_source->SetDataSet(detail.get());
  // The detail now depends on the fixture's dataset through Source, so making that dataset depend
  // on the detail would close a circle.
  detail->SetMasterSource(Source.get());
  rtl::Owned<TDataSource> unrelated{rtl::Create<TDataSource>(nullptr)};
  // The detail's source leads back to the master through the detail's master source.
  EXPECT_TRUE(DataSet->IsLinkedTo(detail_source.get()));
  EXPECT_FALSE(DataSet->IsLinkedTo(unrelated.get()));
  // The relation has a direction: Source leads to the master, which has no master source of its
  // own, so the walk ends without meeting the detail.
  EXPECT_FALSE(detail->IsLinkedTo(Source.get()));
  EXPECT_EQ(DatabaseErrorText([&] { DataSet->SetMasterSource(detail_source.get()); }), SCircularDataLink);
  // Freeing the source clears the detail's reference to it, so no dangling pointer is left behind.
  Source.reset();
  EXPECT_EQ(detail->MasterSource(), nullptr);
}

}  // namespace
}  // namespace db::testing
