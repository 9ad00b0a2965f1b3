/*
 * Checks the link between an edit and its data in its two states. With neither a source nor a
 * field name, the link keeps a value of its own and counts as active; once bound, it passes text
 * and values on to the field and follows the dataset's editing state. In both, Edit opens the
 * change, Modified marks it, and UpdateRecord asks the control for its data. The tests count the
 * link's three events, and taking a count also sets it back to zero.
 */
#include "components/edit/field_data_link.h"

#include <gtest/gtest.h>

#include "platform/db/db_errors.h"
#include "platform/rtl/component.h"
#include "tests/components/edit/edit_fixture.h"

namespace {

using rtl::String;
using rtl::Variant;
using vd::TFieldDataLinkVd;
using vd::testing::TEventCounter;

class FieldDataLinkTest : public ::testing::Test, public vd::testing::TTableFixture {
 protected:
  FieldDataLinkTest() {
    Link->SetOnDataChange(DataChanges.Event());
    Link->SetOnEditingChange(EditingChanges.Event());
    Link->SetOnUpdateData(Updates.Event());
  }
  void Bind(const char16_t* FieldName) {
    Link->SetDataSource(Source.get());
    Link->SetFieldName(FieldName);
    DataChanges.Take();
    EditingChanges.Take();
  }

  // The link's events point into these counters, so they are declared before it and are destroyed
  // after it.
  TEventCounter DataChanges, EditingChanges, Updates;
  rtl::Owned<TFieldDataLinkVd> Link{rtl::MakeOwned<TFieldDataLinkVd>()};
};

// An unbound link needs no dataset to be active and open to change. SetValue keeps the type it is
// given, so 5 stays a number, while SetText stores a string; each raises one data change.
TEST_F(FieldDataLinkTest, ANewLinkKeepsItsOwnValue) {
  EXPECT_TRUE(Link->DataIndepended());
  EXPECT_TRUE(Link->Active());
  EXPECT_TRUE(Link->CanModify());
  EXPECT_TRUE(rtl::VarIsNull(Link->DataIndependentValue));

  Link->SetValue(Variant(5));
  EXPECT_EQ(Link->DataIndependentValue, Variant(5));
  EXPECT_EQ(DataChanges.Take(), 1);
  Link->SetText(u"abc");
  EXPECT_EQ(Link->DataIndependentValue, Variant(String(u"abc")));
  EXPECT_EQ(DataChanges.Take(), 1);
}

// Editing is a state of the link itself here, as there is no dataset to hold it. A second Edit
// succeeds without a second notice, and a read-only link refuses without any. UpdateRecord ends
// the state and clears the modified mark.
TEST_F(FieldDataLinkTest, IndependentEditingStartsByEditAndEndsByUpdate) {
  Link->SetReadOnly(true);
  EXPECT_FALSE(Link->Edit());
  EXPECT_EQ(EditingChanges.Take(), 0);

  Link->SetReadOnly(false);
  EXPECT_TRUE(Link->Edit());
  EXPECT_TRUE(Link->Edit());
  EXPECT_EQ(EditingChanges.Take(), 1);

  // Unmodified, the control is not asked to store.
  Link->UpdateRecord();
  EXPECT_EQ(Updates.Take(), 0);
  EXPECT_FALSE(Link->Editing());

  Link->Edit();
  Link->Modified();
  Link->UpdateRecord();
  EXPECT_EQ(Updates.Take(), 1);
  EXPECT_FALSE(Link->Editing());
  EXPECT_FALSE(Link->GetModified());
}

// A source without a dataset is already enough to end independence: the 5 is dropped and the 6 is
// not kept. Taking the source away does not bring the 5 back; the link starts again from null and
// says so with one data change.
TEST_F(FieldDataLinkTest, RemovingTheDataSourceReturnsToAnEmptyOwnValue) {
  auto source = rtl::MakeOwned<db::TDataSource>(nullptr);
  Link->SetValue(Variant(5));
  Link->SetDataSource(source.get());
  EXPECT_FALSE(Link->DataIndepended());
  EXPECT_TRUE(rtl::VarIsNull(Link->DataIndependentValue));
  Link->SetValue(Variant(6));
  EXPECT_TRUE(rtl::VarIsNull(Link->DataIndependentValue));

  DataChanges.Take();
  Link->SetDataSource(nullptr);
  EXPECT_TRUE(Link->DataIndepended());
  EXPECT_TRUE(rtl::VarIsNull(Link->DataIndependentValue));
  EXPECT_EQ(DataChanges.Take(), 1);
}

// Edit on a bound link moves the dataset into edit state, and the link's own editing state follows
// it back when the dataset cancels.
TEST_F(FieldDataLinkTest, BoundTextAndValueGoThroughTheField) {
  Bind(u"Num");
  ASSERT_EQ(Link->Field(), Field(u"Num"));
  EXPECT_FALSE(Link->Editing());
  EXPECT_TRUE(Link->Edit());
  EXPECT_EQ(DataSet->State(), db::dsEdit);
  EXPECT_EQ(EditingChanges.Take(), 1);

  Link->SetText(u"42");
  EXPECT_EQ(Field(u"Num")->AsInteger(), 42);
  // The field's own text conversion judges the text.
  EXPECT_ANY_THROW(Link->SetText(u"x"));
  Link->SetValue(Variant(9));
  EXPECT_EQ(Field(u"Num")->AsInteger(), 9);

  DataSet->Cancel();
  EXPECT_FALSE(Link->Editing());
}

TEST_F(FieldDataLinkTest, BlobFieldsTakeTheTextAsItIs) {
  Bind(u"Notes");
  Link->Edit();
  Link->SetText(u"one\r\ntwo");
  EXPECT_EQ(Field(u"Notes")->AsString(), u"one\r\ntwo");
}

// Array entries go to the fields in the order of the names, "Bob" to Name and 3 to Num. A single
// null clears them all.
TEST_F(FieldDataLinkTest, MultipleFieldsTakeArraysAndNull) {
  Link->SetMultiFields(true);
  Bind(u"Name;Num");
  ASSERT_EQ(Link->FieldsCount(), 2);
  Link->Edit();
  Link->SetValue(rtl::VarArrayOf({Variant(String(u"Bob")), Variant(3)}));
  EXPECT_EQ(Field(u"Name")->AsString(), u"Bob");
  EXPECT_EQ(Field(u"Num")->AsInteger(), 3);
  Link->SetValue(Variant::Null());
  EXPECT_TRUE(Field(u"Name")->IsNull());
  EXPECT_TRUE(Field(u"Num")->IsNull());
}

// Both fields are in the same record, but a change to Num must not make an edit bound to Name
// reload and lose what is being typed.
TEST_F(FieldDataLinkTest, OnlyLinkedFieldsRaiseDataChange) {
  Bind(u"Name");
  DataSet->Edit();
  DataChanges.Take();
  Field(u"Num")->SetAsInteger(1);
  EXPECT_EQ(DataChanges.Take(), 0);
  Field(u"Name")->SetAsString(u"Cy");
  EXPECT_EQ(DataChanges.Take(), 1);
}

// The source is set first, so the name is looked up as soon as it is assigned and the error comes
// from there. The control's name in the message tells which control of a form is wrongly bound.
TEST_F(FieldDataLinkTest, AMissingFieldIsReportedWithTheControlsName) {
  auto control = rtl::MakeOwned<rtl::TComponent>(nullptr);
  control->SetName(u"NameEdit");
  Link->SetControl(control.get());
  Link->SetDataSource(Source.get());
  try {
    Link->SetFieldName(u"Nope");
    FAIL() << "no error";
  } catch (const db::EDatabaseError& e) {
    EXPECT_NE(e.Message().find(u"NameEdit"), String::npos);
    EXPECT_NE(e.Message().find(u"Nope"), String::npos);
  }
  // The control is destroyed at the end of this test, before the link, so the link must let go of
  // it.
  Link->SetControl(nullptr);
}

// The source has no dataset, so the name cannot lead to a field. Edit refuses, and text and values
// are dropped quietly rather than kept as the link's own.
TEST_F(FieldDataLinkTest, ABoundLinkWithoutAFieldStoresNothing) {
  auto empty = rtl::MakeOwned<db::TDataSource>(nullptr);
  Link->SetDataSource(empty.get());
  Link->SetFieldName(u"Name");
  EXPECT_EQ(Link->Field(), nullptr);
  EXPECT_FALSE(Link->Edit());
  Link->SetText(u"x");
  Link->SetValue(Variant(1));
  EXPECT_TRUE(rtl::VarIsNull(Link->DataIndependentValue));
  Link->SetDataSource(nullptr);
}

// An update that succeeds raises no data change. One that throws makes the control reload from the
// field first, and then the same exception goes on to the caller.
TEST_F(FieldDataLinkTest, ARefusedUpdateShowsTheFieldAgainAndRaisesTheRefusal) {
  Bind(u"Name");
  int updates = 0;
  Link->UpdateOrReset([&] { ++updates; });
  EXPECT_EQ(updates, 1);
  EXPECT_EQ(DataChanges.Take(), 0);

  EXPECT_THROW(Link->UpdateOrReset([] { throw rtl::Exception(u"refused"); }), rtl::Exception);
  EXPECT_EQ(DataChanges.Take(), 1);
}

}  // namespace
