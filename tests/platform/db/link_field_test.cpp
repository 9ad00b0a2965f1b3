// TFieldDataLink: a link bound to one field by name, as a column filter's list source or a
// single-field editor uses it.

#include "tests/platform/db/dataset_fixture.h"

namespace db::testing {
namespace {

// Adds a second link, bound to the field "Name", beside those of the base fixture. Its four
// handlers write labels into Events, whose order the tests compare.
class FieldLinkTest : public DataSetTest {
 protected:
  rtl::Owned<TFieldDataLink> FieldLink{rtl::Create<TFieldDataLink>()};
  std::vector<std::string> Events;

  void SetUp() override {
    DataSetTest::SetUp();
    AddRows(3);
    // Builds a handler that notes its own label. It captures this, so it must not be called after
    // the fixture is gone.
    auto note = [this](const char* Name) {
      return rtl::TNotifyEvent([this, Name](rtl::TObject*) { Events.push_back(Name); });
    };
    FieldLink->SetOnActiveChange(note("Active"));
    FieldLink->SetOnDataChange(note("Data"));
    FieldLink->SetOnEditingChange(note("Editing"));
    FieldLink->SetOnUpdateData(note("Update"));
    // Name and source are set while the dataset is closed, so the field is not looked up until
    // Open.
    FieldLink->SetFieldName(u"Name");
    FieldLink->SetDataSource(Source.get());
  }
  void TearDown() override {
    FieldLink->SetDataSource(nullptr);
    DataSetTest::TearDown();
  }
  std::vector<std::string> TakeEvents() {
    std::vector<std::string> result;
    // The swap empties Events as well, so each check sees what happened since the last one.
    result.swap(Events);
    return result;
  }
};

using Lines = std::vector<std::string>;

TEST_F(FieldLinkTest, FindsItsFieldWhenActiveAndFollowsItsValue) {
  EXPECT_EQ(FieldLink->Field(), nullptr);
  DataSet->Open();
  EXPECT_EQ(FieldLink->Field(), DataSet->FieldByName(u"Name"));
  EXPECT_EQ(TakeEvents(), (Lines{"Data", "Active"}));
  DataSet->Next();
  EXPECT_EQ(TakeEvents(), (Lines{"Data"}));
  DataSet->Edit();
  EXPECT_TRUE(FieldLink->Editing());
  DataSet->FieldByName(u"City")->SetAsString(u"elsewhere");  // another field: no news
  DataSet->FieldByName(u"Name")->SetAsString(u"New");
  // Edit gives "Editing" and the first "Data"; the write to Name gives the second.
  EXPECT_EQ(TakeEvents(), (Lines{"Editing", "Data", "Data"}));
  DataSet->Close();
  EXPECT_EQ(FieldLink->Field(), nullptr);
}

TEST_F(FieldLinkTest, UpdateDataRunsOnlyWhenTheOwnerChangedTheValue) {
  DataSet->Open();
  ASSERT_TRUE(FieldLink->Edit());
  TakeEvents();
  DataSet->Post();
  EXPECT_EQ(TakeEvents(), (Lines{"Editing", "Data"}));
  ASSERT_TRUE(FieldLink->Edit());
  // Edit alone does not mark the link as changed. The owner says so here, and Post then asks for
  // the value with "Update" before editing ends.
  FieldLink->SetModified();
  TakeEvents();
  DataSet->Post();
  EXPECT_EQ(TakeEvents(), (Lines{"Update", "Editing", "Data"}));
  EXPECT_FALSE(FieldLink->Modified());
}

TEST_F(FieldLinkTest, ReadOnlyFieldsAreNotEdited) {
  DataSet->Open();
  // The field is read-only, not the link or the dataset.
  FieldLink->Field()->SetReadOnly(true);
  EXPECT_FALSE(FieldLink->CanModify());
  EXPECT_FALSE(FieldLink->Edit());
  EXPECT_EQ(DataSet->State(), dsBrowse);
}

TEST_F(FieldLinkTest, AnUnknownFieldNameRaisesNamingTheControl) {
  rtl::Owned<rtl::TComponent> control{rtl::Create<rtl::TComponent>(nullptr)};
  control->SetName(u"NameEdit");
  FieldLink->SetControl(control.get());
  DataSet->Open();
  // The dataset is open, so the new name is looked up at once and the error starts with the
  // control's name.
  EXPECT_EQ(DatabaseErrorText([&] { FieldLink->SetFieldName(u"Nope"); }), u"NameEdit: Field 'Nope' not found");
}

}  // namespace
}  // namespace db::testing
