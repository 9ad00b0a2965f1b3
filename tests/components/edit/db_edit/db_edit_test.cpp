// The data-aware edit: its value kept by itself or in a field, loading and storing,
// leaving the control, and what it files.

#include "components/edit/db_edit/db_edit.h"

#include <gtest/gtest.h>

#include "platform/db/dataset.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/streams.h"
#include "platform/win/input.h"
#include "tests/components/edit/db_edit/db_edit_fixture.h"
#include "tests/components/streamed_text.h"

namespace {

using rtl::String;
using rtl::Variant;
using vd::testing::DBEditTest;
using vd::testing::TProbeEdit;

// With no data source and no field, the link's DataIndependentValue is the edit's storage: null at
// first, which shows as empty text and leaves nothing for the form to store.
TEST_F(DBEditTest, AnEditBoundToNothingKeepsItsTextInItsLink) {
  TProbeEdit* edit = MakeEdit();
  EXPECT_TRUE(edit->Text().empty());
  EXPECT_TRUE(rtl::VarIsNull(edit->DataLink()->DataIndependentValue));
  EXPECT_FALSE(edit->IsTextStored());

  // Clearing the counter drops the notices raised while the edit was made, so the 1 expected below
  // belongs to SetText alone.
  edit->DataChanges = 0;
  edit->SetText(u"abc");
  EXPECT_EQ(edit->DataLink()->DataIndependentValue, Variant(String(u"abc")));
  EXPECT_EQ(edit->Text(), u"abc");
  EXPECT_EQ(edit->DataChanges, 1);
  // The fixture's dataset is open all the while; browse state shows that an unbound edit does not
  // put it into editing.
  EXPECT_EQ(DataSet->State(), db::dsBrowse);
  EXPECT_TRUE(edit->IsTextStored());

  // A number goes in, but the edit holds its value as text: 12 is shown as "12" and read back as
  // the string "12", not as the integer.
  edit->SetValue(Variant(12));
  EXPECT_EQ(edit->Text(), u"12");
  EXPECT_EQ(edit->Value(), Variant(String(u"12")));
}

// Keystrokes change the window's text and leave the link's value null; losing the focus is what
// copies "hi" into the link. SetText, in contrast, stores at once.
TEST_F(DBEditTest, TypingIntoAnEditBoundToNothingStoresOnLeaving) {
  TProbeEdit* edit = MakeEdit();
  edit->SetFocus();
  H.Type(u"hi");
  EXPECT_EQ(edit->Text(), u"hi");
  EXPECT_TRUE(rtl::VarIsNull(edit->DataLink()->DataIndependentValue));
  Other()->SetFocus();
  EXPECT_EQ(edit->DataLink()->DataIndependentValue, Variant(String(u"hi")));

  // The caret goes behind "hi" first, so an accepted key would show as "hix" and not merely
  // replace a selection. The link refuses Edit() as well, so both roads to a change are closed.
  edit->SetReadOnly(true);
  edit->SetFocus();
  H.Press(win::VK_END);
  H.Type(u"x");
  EXPECT_EQ(edit->Text(), u"hi");
  EXPECT_FALSE(edit->DataLink()->Edit());
}

// The handler puts "#" before the display text only, which makes the two texts of the field tell
// apart: "#7" for showing and "7" for editing. Entering swaps one for the other without starting
// an edit of the dataset; the first key does that.
TEST_F(DBEditTest, ABoundEditShowsDisplayTextUntilFocusedAndWritesOnLeaving) {
  Field(u"Num")->SetOnGetText([](db::TField* Sender, String& Text, bool DisplayText) {
    Text = (DisplayText ? u"#" : u"") + Sender->AsString();
  });
  TProbeEdit* edit = MakeBound(u"Num");
  EXPECT_EQ(edit->Text(), u"#7");
  edit->SetFocus();
  EXPECT_EQ(edit->Text(), u"7");
  EXPECT_EQ(DataSet->State(), db::dsBrowse);

  // Entering selects the whole text, so END has to drop the selection before typing. Without it
  // the 5 would replace the 7, and the field would end as 5 instead of 75.
  H.Press(win::VK_END);
  H.Type(u"5");
  EXPECT_EQ(DataSet->State(), db::dsEdit);
  // The edit already reads "75" here while the field still holds 7: the dataset is in edit state,
  // but the value is handed over on leaving.
  EXPECT_EQ(Field(u"Num")->AsInteger(), 7);
  Other()->SetFocus();
  EXPECT_EQ(Field(u"Num")->AsInteger(), 75);
  EXPECT_EQ(edit->Text(), u"#75");
}

// Esc throws away typed text that has not been stored: "Annxyz" goes back to the field's "Ann",
// and a selection of 3 covers all of it, so the next key would replace it.
TEST_F(DBEditTest, EscBringsBackTheStoredValueSelected) {
  TProbeEdit* edit = MakeBound(u"Name");
  edit->SetFocus();
  H.Press(win::VK_END);
  H.Type(u"xyz");
  EXPECT_EQ(edit->Text(), u"Annxyz");
  H.Press(win::VK_ESCAPE);
  EXPECT_EQ(edit->Text(), u"Ann");
  EXPECT_EQ(edit->SelLength(), 3);
}

// Leaving makes the edit store, and the field's handler throws at that point. The focus must then
// stay where the bad text is, or the user would lose the place to correct it.
TEST_F(DBEditTest, AValueTheFieldRefusesKeepsTheFocusAndRaises) {
  Field(u"Name")->SetOnSetText([](db::TField*, const String&) { throw rtl::Exception(u"refused"); });
  TProbeEdit* edit = MakeBound(u"Name");
  edit->SetFocus();
  H.Press(win::VK_END);
  H.Type(u"z");
  String error;
  // The error raised by the focus change arrives at the application's exception handler, not at
  // the caller of SetFocus, so it is caught here to be compared.
  ui::Application()->SetOnException([&](rtl::TObject*, const rtl::Exception& E) { error = E.Message(); });
  Other()->SetFocus();
  EXPECT_EQ(error, u"refused");
  EXPECT_TRUE(edit->Focused());
  // The refused text is kept and selected whole: "Annz" has 4 characters.
  EXPECT_EQ(edit->SelLength(), 4);
}

// MaxLength has two possible origins, the field's size and a limit set by hand, and the edit must
// remember which it has. The fixture gives Name a size of 20; Num is an integer and brings no
// limit, so the borrowed 20 falls back to 0.
TEST_F(DBEditTest, MaxLengthFollowsTheStringField) {
  TProbeEdit* edit = MakeEdit();
  edit->SetDataSource(Source.get());
  // Loading a string field with no limit takes its size.
  edit->SetDataField(u"Name");
  EXPECT_EQ(edit->MaxLength(), 20);
  // The limit came from the field and goes with it.
  edit->SetDataField(u"Num");
  EXPECT_EQ(edit->MaxLength(), 0);
  // A limit of its own stays.
  edit->SetMaxLength(5);
  edit->SetDataField(u"Name");
  EXPECT_EQ(edit->MaxLength(), 5);
}

// A field name alone is enough to end the link's keeping of its own value. Text set in this state
// lives in the window only: the link's value stays null, and since there is no field to read from,
// a reload finds nothing to show.
TEST_F(DBEditTest, ANamedFieldWithoutASourceNeitherFailsNorStores) {
  TProbeEdit* edit = MakeEdit();
  edit->SetDataField(u"Name");
  EXPECT_NO_THROW(edit->SetText(u"x"));
  EXPECT_EQ(edit->Text(), u"x");
  EXPECT_TRUE(rtl::VarIsNull(edit->DataLink()->DataIndependentValue));
  EXPECT_NO_THROW(edit->Undo());
  // The next reload empties it.
  edit->DataLink()->Reset();
  EXPECT_EQ(edit->Text(), u"");
}

// Handlers may rely on this order: the mask is checked before OnExit runs, and the value is stored
// before the control counts as left. The typed 4 is needed, since an unmodified link does not ask
// for its data to be stored.
TEST_F(DBEditTest, LeavingValidatesThenStoresThenLosesFocusInThatOrder) {
  TProbeEdit* edit = MakeEdit();
  edit->SetEditMask(u"99;1;_");
  edit->SetOnExit(Record("OnExit"));
  edit->SetOnUpdateData([this](rtl::TObject*, bool&) { Events.push_back("OnUpdateData"); });
  edit->SetFocus();
  H.Type(u"4");
  // Entering and typing may record events of their own; the list is emptied so that it holds the
  // leaving alone.
  Events.clear();
  Other()->SetFocus();
  // Storing while still focused validates once more.
  EXPECT_EQ(Events, (std::vector<std::string>{"ValidateEdit", "OnExit", "ValidateEdit", "OnUpdateData",
                                              "SetFocused(false)"}));
}

}  // namespace

namespace {

// The selection of 5 is all of "hello", made when the focus comes by code. A click has to place
// the caret where it lands, so it must leave nothing selected.
TEST_F(DBEditTest, EnteringSelectsAllUnlessByTheMouse) {
  TProbeEdit* edit = MakeEdit();
  edit->SetText(u"hello");
  edit->SetFocus();
  EXPECT_EQ(edit->SelLength(), 5);
  // The edit has to lose the focus first; otherwise the click would not be an entry at all.
  Other()->SetFocus();
  H.Click(At(edit, 10, 5));
  EXPECT_TRUE(edit->Focused());
  EXPECT_EQ(edit->SelLength(), 0);
}

// The request travels from the field through the data link to the control bound to it. The focus
// is put elsewhere beforehand, so that the edit cannot pass by having it already.
TEST_F(DBEditTest, AFieldAskingForTheFocusGetsItsEdit) {
  TProbeEdit* edit = MakeBound(u"Name");
  Other()->SetFocus();
  Field(u"Name")->FocusControl();
  EXPECT_TRUE(edit->Focused());
}

// An inactive list ignores stored texts and does not catch up later: after activation it holds
// "second" alone, not "first".
TEST_F(DBEditTest, StoringAddsTheTextToAnActiveRecentList) {
  TProbeEdit* edit = MakeEdit();
  edit->SetText(u"first");
  EXPECT_EQ(edit->MRUList()->Items()->Count(), 0);
  edit->MRUList()->SetActive(true);
  edit->SetText(u"second");
  ASSERT_EQ(edit->MRUList()->Items()->Count(), 1);
  EXPECT_EQ(edit->MRUList()->Items()->Strings(0), u"second");
}

// A mask is written to the form text once it is assigned, and the text once there is one to keep
// without a field. The search for " Text = " begins with a blank so that it does not match entries
// such as EmptyDataInfo.Text.
TEST_F(DBEditTest, AnAssignedMaskIsFiledAsAnEntryOfItsOwnAndReadBackWithTheText) {
  using vd_test::StreamedText;
  auto* edit = Make<vd::TDBEditVd>(10, 40, 121, 21);
  edit->SetName(u"edCode");
  std::string text = StreamedText(edit);
  EXPECT_EQ(text.find("EditMask"), std::string::npos) << text;
  EXPECT_EQ(text.find(" Text = "), std::string::npos) << text;

  edit->SetEditMask(u"99:99;1;_");
  edit->SetText(u"12:34");
  text = StreamedText(edit);
  EXPECT_NE(text.find("EditMask = '99:99;1;_'"), std::string::npos) << text;
  EXPECT_NE(text.find(" Text = '12:34'"), std::string::npos) << text;
  // The text comes before the mask; it is kept while the mask arrives.
  rtl::TMemoryStream filed;
  rtl::WriteComponent(&filed, edit);
  // Writing leaves the stream at its end, so it is wound back before the copy reads.
  filed.SetPosition(0);
  auto* copy = Make<vd::TDBEditVd>(10, 80, 121, 21);
  rtl::ReadComponent(&filed, copy);
  EXPECT_EQ(copy->EditMask(), u"99:99;1;_");
  EXPECT_EQ(copy->Text(), u"12:34");
  EXPECT_EQ(copy->DataLink()->DataIndependentValue, Variant(String(u"12:34")));

  // A bound edit files its mask but not its text.
  edit->SetDataSource(Source.get());
  edit->SetDataField(u"Name");
  text = StreamedText(edit);
  EXPECT_NE(text.find("EditMask = '99:99;1;_'"), std::string::npos) << text;
  EXPECT_EQ(text.find(" Text = "), std::string::npos) << text;
}

// Here the text is set by code, so the refusal has to reach the caller as an exception, and the
// edit must not go on showing text that the field does not hold. The handler refuses "bad" alone;
// the reload that follows shows "Ann" again.
TEST_F(DBEditTest, TextTheFieldRefusesGivesWayToTheFieldsValueAndTheErrorGoesOn) {
  Field(u"Name")->SetOnSetText([](db::TField*, const String& Text) {
    if (Text == u"bad") throw rtl::Exception(u"refused");
  });
  auto* edit = Make<vd::TDBEditVd>(10, 40, 121, 21);
  edit->SetDataSource(Source.get());
  edit->SetDataField(u"Name");
  try {
    edit->SetText(u"bad");
    // Reached when SetText returns normally; without this line a swallowed error would pass
    // unnoticed.
    ADD_FAILURE() << "the refusal did not reach the caller";
  } catch (const rtl::Exception& E) {
    EXPECT_EQ(E.Message(), u"refused");
  }
  EXPECT_EQ(edit->Text(), u"Ann");
  EXPECT_EQ(Field(u"Name")->AsString(), u"Ann");
  edit->SetDataSource(nullptr);
}

// A property that still has its default must not appear in the form text. Each name is looked for
// anywhere in it, so "ControlLabel" rules out the ControlLabelLocation entries too. A changed
// default without a matching change in the filing rule shows up here.
TEST_F(DBEditTest, ANewEditFilesNoneOfItsPublishedDefaults) {
  const std::string text = vd_test::StreamedText(Make<vd::TDBEditVd>(10, 40, 121, 21));
  for (const char* name : {"Alignment",    "AlwaysShowBorder",  "AutoSize",    "AutoSelect",    "DataField",
                           "DataSource",   "DynProps",          "EditButtons", "EmptyDataInfo", "EditMask",
                           "Flat",         "HighlightRequired", "Images",      "MaxLength",     "MRUList",
                           "PasswordChar", "ReadOnly",          "ShowHint",    " Text ",        "Tooltips",
                           "Visible",      "WantReturns",       "WantTabs",    "WordWrap",      "ControlLabel"})
    EXPECT_EQ(text.find(name), std::string::npos) << name << "\n" << text;
}

// The edit is filed, read into a new edit and filed again. A property that is written but not
// read, or read wrongly, makes the second filing differ from the first. A newly published property
// belongs in this list with a value other than its default.
TEST_F(DBEditTest, EveryPublishedPropertyReadsBackIntoANewEditAsTheSameFiling) {
  auto* edit = Make<vd::TDBEditVd>(10, 40, 121, 21);
  edit->SetAlignment(rtl::taCenter);
  edit->SetAlwaysShowBorder(true);
  edit->SetAutoSize(false);
  edit->SetAutoSelect(false);
  edit->DynProps()->CreateDynVar(u"Tag", Variant(3));
  edit->EditButtons()->Add()->SetHint(u"more");
  edit->EmptyDataInfo()->SetText(u"(none)");
  edit->SetFlat(true);
  edit->SetHighlightRequired(true);
  edit->SetMaxLength(12);
  edit->MRUList()->SetActive(true);
  edit->MRUList()->Items()->Add(u"Ann");
  // A letter outside ASCII checks that list entries survive the text encoding.
  edit->MRUList()->Items()->Add(u"Bj\u00f6rn");
  edit->SetPasswordChar(u'*');
  edit->SetReadOnly(true);
  edit->SetShowHint(true);
  edit->SetText(u"typed");
  edit->SetTooltips(true);
  edit->SetVisible(false);
  edit->SetWantReturns(true);
  edit->SetWantTabs(true);
  edit->SetWordWrap(true);
  edit->ControlLabel()->SetCaption(u"Code");
  edit->ControlLabel()->SetVisible(true);
  edit->ControlLabelLocation()->SetPosition(vd::lpLeftCenterVd);

  auto* copy = Make<vd::TDBEditVd>(10, 80, 121, 21);
  const vd_test::TFiledTwice filed = vd_test::FileAndReadBack(edit, copy);
  EXPECT_TRUE(filed.SameBytes) << filed.First << "\n----\n" << filed.Second;
  // Equal filings would also result if a property were missing from both, so the entries are
  // looked for by name. PasswordChar is filed as a number: 42 is the code of '*'.
  for (const char* entry :
       {"Alignment = taCenter", "AutoSize = False", "DynProps = <", "EditButtons = <", "EmptyDataInfo.Text = '(none)'",
        "MaxLength = 12", "MRUList.Active = True", "MRUList.Items.Strings = (", "PasswordChar = 42", " Text = 'typed'",
        "Visible = False", "ControlLabel.Caption = 'Code'", "ControlLabelLocation.Position = lpLeftCenterVd"})
    EXPECT_NE(filed.First.find(entry), std::string::npos) << entry << "\n" << filed.First;
  EXPECT_TRUE(copy->MRUList()->Active());
  EXPECT_TRUE(copy->MRUList()->Items()->Equals(edit->MRUList()->Items()));
  EXPECT_EQ(copy->EditButtons()->Count(), 1);
  EXPECT_EQ(copy->ControlLabel()->Caption(), u"Code");
}

TEST_F(DBEditTest, TheBindingIsFiledAsTheFieldNameAndTheSourcesName) {
  // Holder owns the source, and its name is the first half of the reference expected below; it
  // therefore has to be named.
  auto* holder = rtl::Create<rtl::TComponent>(Owner);
  holder->SetName(u"Holder");
  auto* source = rtl::Create<db::TDataSource>(holder);
  source->SetName(u"NamesSource");
  source->SetDataSet(DataSet.get());
  auto* edit = rtl::Create<vd::TDBEditVd>(holder);
  edit->SetName(u"edName");
  edit->SetParent(Form);
  edit->SetDataField(u"Name");
  edit->SetDataSource(source);
  const std::string text = vd_test::StreamedText(edit);
  EXPECT_NE(text.find("DataField = 'Name'"), std::string::npos) << text;
  // The source belongs to another owner than the edit: the reference names both.
  EXPECT_NE(text.find("DataSource = Holder.NamesSource"), std::string::npos) << text;
  edit->SetDataSource(nullptr);
}

}  // namespace
