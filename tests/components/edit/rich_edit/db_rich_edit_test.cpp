// The data-aware rich-text edit: RTF in blob fields and plain text elsewhere, loading on
// demand, editing started only when a change is made, its buttons and the shared
// editor, streaming, and a refused record on exit.

#include "components/edit/rich_edit/db_rich_edit.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "components/edit/edit_services.h"
#include "components/tools/editors/rich_edit_form.h"
#include "platform/db/dataset.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/filer.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/utf.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "tests/components/edit/edit_fixture.h"
#include "tests/platform/ui/std_fixture.h"
#include "tests/support/office_converter.h"

namespace {

using namespace vd;
using vd::testing::StreamedText;
using vd::testing::TTableFixture;

// A reader of RTF swallows the single space that ends a control word, so this shows as "plain
// bold": "plain " takes positions 0 to 5 and the bold run starts at 6 with length 4. Several tests
// select exactly that run, so a change of the text here moves their positions too.
constexpr char16_t kBoldRtf[] = u"{\\rtf1{\\fonttbl{\\f0 Arial;}}\\f0 plain {\\b bold}}";

class DBRichEditTest : public TStdTest, public TTableFixture {
 protected:
  // The shared editor is reached through a global reference and stays alive after its OK button,
  // so a test that opened it would pass it on to the next one. The cast gives null when no test
  // opened it, and then nothing is freed. Form is cleared because the base destructors run after
  // this body and must not see a dangling pointer.
  ~DBRichEditTest() override {
    rtl::Free(Form);
    Form = nullptr;
    if (TRichEditWinVd* shared = dynamic_cast<TRichEditWinVd*>(TCustomDropDownFormVd::GlobalRefOf(RichEditFormClassVd)))
      rtl::Free(shared);
  }
  // AutoDisplay is set before the source and the field, so the wanted mode is already in force
  // when the edit is bound to its value.
  TCustomDBRichEditVd* MakeEdit(const char16_t* FieldName, bool AutoDisplay = true) {
    auto* edit = Make<TCustomDBRichEditVd>(10, 40, 200, 80);
    edit->SetName(u"RichNotes");
    edit->SetAutoDisplay(AutoDisplay);
    edit->SetDataSource(Source.get());
    edit->SetDataField(FieldName);
    return edit;
  }
  // Ends with Post, so the record is out of edit state afterwards and a later check for dsEdit
  // sees only what the edit control caused. A test that installs a refusing OnValidate calls this
  // first, as the handler would otherwise throw here.
  void SetNotes(const rtl::String& Value) {
    DataSet->Edit();
    Field(u"Notes")->SetAsString(Value);
    DataSet->Post();
  }
  // Somewhere for the focus to go, so that the edit under test gets its exit. It is made on first
  // use and then reused within the test.
  ui::TWinControl* Other() {
    if (FOther == nullptr) FOther = Make<ui::TEdit>(250, 40, 80, 21);
    return FOther;
  }

 private:
  ui::TWinControl* FOther = nullptr;
};

TEST_F(DBRichEditTest, ABlobFieldIsReadAsRtfOrPlainTextAndWrittenBackAsRtf) {
  struct {
    const char16_t* Stored;
    const char16_t* Shown;
    bool Loaded;
  } cases[] = {
      {kBoldRtf, u"plain bold", true},
      // UTF-8 RTF is RTF too, not markup to show.
      {u"{\\urtf1 утф}", u"утф", true},
      {u"long text", u"long text", true},
      // The window refuses it: its error shows instead, and the text is not the field's.
      {u"{\\rtf1 \\bin100 x}", u"(Failed to load stream)", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(rtl::StringToUtf8(c.Stored));
    SetNotes(c.Stored);
    TCustomDBRichEditVd* edit = MakeEdit(u"Notes");
    EXPECT_EQ(edit->Text(), c.Shown);
    EXPECT_EQ(edit->MemoLoaded(), c.Loaded);
    rtl::Free(edit);
  }

  // Plain text edited goes back as RTF.
  SetNotes(u"long text");
  TCustomDBRichEditVd* edit = MakeEdit(u"Notes");
  edit->SetFocus();
  edit->SetSelStart(0);
  H.Type(u"x");
  EXPECT_EQ(DataSet->State(), db::dsEdit);
  // Leaving the edit is what moves its text into the field, so this has to come before Post.
  Other()->SetFocus();
  DataSet->Post();
  const rtl::String stored = Field(u"Notes")->AsString();
  EXPECT_TRUE(stored.starts_with(u"{\\rtf")) << rtl::StringToUtf8(stored);
  // The exact RTF is not compared, only its opening. Loading it back and reading the plain text
  // shows that the typed character and the old text both survived.
  edit->LoadRichText(stored);
  EXPECT_EQ(edit->Text(), u"xlong text");
}

TEST_F(DBRichEditTest, AStringFieldShowsTextWhileFocusedAndDisplayTextOtherwiseAndIsWrittenPlain) {
  // The brackets mark which of the two forms the edit asked for. They also show up in the field if
  // the display form is ever written back.
  Field(u"Name")->SetOnGetText([](db::TField* Sender, rtl::String& Text, bool DisplayText) {
    Text = DisplayText ? u"<" + Sender->AsString() + u">" : Sender->AsString();
  });
  TCustomDBRichEditVd* edit = MakeEdit(u"Name");
  EXPECT_EQ(edit->Text(), u"<Ann>");
  edit->SetFocus();
  EXPECT_EQ(edit->Text(), u"Ann");
  edit->SetSelStart(3);
  H.Type(u"a");
  // The exit writes "Anna" to the field and then switches the edit to the display form. There is
  // no Post, so the next check reads the value of a record still being edited.
  Other()->SetFocus();
  EXPECT_EQ(Field(u"Name")->AsString(), u"Anna");
  EXPECT_EQ(edit->Text(), u"<Anna>");
}

TEST_F(DBRichEditTest, WithoutAutoDisplayABlobShowsItsLabelUntilEnterOrADoubleClickLoadsIt) {
  SetNotes(kBoldRtf);
  // Each pass makes a new edit, because the first one stays loaded once it has shown its value.
  for (bool byEnter : {true, false}) {
    TCustomDBRichEditVd* edit = MakeEdit(u"Notes", false);
    EXPECT_EQ(edit->Text(), u"(Notes)");
    EXPECT_FALSE(edit->MemoLoaded());
    edit->SetFocus();
    H.Type(u"x");
    EXPECT_EQ(edit->Text(), u"(Notes)") << "keys are dropped until it is loaded";
    if (byEnter)
      H.Press(win::VK_RETURN);
    else
      H.DoubleClick(edit->Handle(), gfx::TPoint{20, 10});
    EXPECT_EQ(edit->Text(), u"plain bold") << (byEnter ? "enter" : "double click");
    EXPECT_TRUE(edit->MemoLoaded());
    // Loading on demand only reads the field, so it must not put the record into edit.
    EXPECT_NE(DataSet->State(), db::dsEdit);
    rtl::Free(edit);
  }
}

TEST_F(DBRichEditTest, AClickDoesNotModifyTheRecordAndChangeNotificationComesBackAfterAFailedPress) {
  SetNotes(kBoldRtf);
  TCustomDBRichEditVd* edit = MakeEdit(u"Notes");
  edit->SetFocus();
  std::vector<win::LPARAM> masks;
  bool raise = false;
  // Runs inside the press, so the mask it reads is the one in force at that moment. It is recorded
  // before the throw, which is why the failed second press still counts and two masks are
  // expected.
  edit->SetOnMouseDown([&](rtl::TObject*, ui::TMouseButton, ui::TShiftState, int, int) {
    masks.push_back(edit->Perform(win::EM_GETEVENTMASK, 0, 0));
    // A change made during the press is no change of the record.
    edit->Lines()->Add(u"during press");
    if (raise) throw rtl::Exception(u"press failed");
  });
  int errors = 0;
  ui::Application()->SetOnException([&](rtl::TObject*, const rtl::Exception&) { ++errors; });
  // The handler captures the local error count by reference, so it must be removed before that
  // local goes away, also when an assertion returns early.
  rtl::ScopeExit quiet([] { ui::Application()->SetOnException(nullptr); });
  H.Click(edit->Handle(), gfx::TPoint{30, 10});
  // Late enough not to make a double click.
  H.Advance(2000);
  raise = true;
  H.Click(edit->Handle(), gfx::TPoint{30, 10});
  ASSERT_EQ(masks.size(), 2u);
  for (win::LPARAM mask : masks) EXPECT_EQ(mask & win::ENM_CHANGE, 0);
  EXPECT_EQ(errors, 1);
  // The second press ended in an exception, so the change bit can be back only if it is restored
  // on the error path as well.
  EXPECT_NE(edit->Perform(win::EM_GETEVENTMASK, 0, 0) & win::ENM_CHANGE, 0);
  EXPECT_FALSE(edit->DataLink()->GetModified());
}

TEST_F(DBRichEditTest, StartingToEditKeepsTheCaretAndSelection) {
  SetNotes(kBoldRtf);
  TCustomDBRichEditVd* edit = MakeEdit(u"Notes");
  edit->SetFocus();
  edit->SetSelStart(6);
  edit->SetSelLength(4);
  EXPECT_NE(DataSet->State(), db::dsEdit);
  // The format change needs the record in edit, and entering that state must neither reload the
  // text nor lose the selection. Positions 6 to 9 are the word "bold".
  edit->SelAttributes()->SetStyle({gfx::fsItalic});
  EXPECT_EQ(DataSet->State(), db::dsEdit) << "a format change starts editing";
  EXPECT_EQ(edit->SelStart(), 6);
  EXPECT_EQ(edit->SelLength(), 4);
  EXPECT_TRUE(edit->SelAttributes()->Style().Contains(gfx::fsItalic));
  EXPECT_TRUE(edit->DataLink()->GetModified());
}

TEST_F(DBRichEditTest, KeysThatEditNeedTheRecordInEditAndAreDroppedWhenTheLinkRefuses) {
  SetNotes(u"abc");
  Source->SetAutoEdit(false);
  TCustomDBRichEditVd* edit = MakeEdit(u"Notes");
  edit->SetFocus();
  edit->SetSelStart(3);
  // The delete row first moves the caret to 0, since at the end of "abc" the key would have
  // nothing to remove and the check would pass for the wrong reason.
  struct {
    const char* Name;
    std::function<void()> Do;
  } keys[] = {{"typed", [&] { H.Type(u"x"); }},
              {"backspace", [&] { H.Press(win::VK_BACK); }},
              {"delete", [&] { edit->SetSelStart(0), H.Press(win::VK_DELETE); }},
              {"enter", [&] { H.Press(win::VK_RETURN); }}};
  for (const auto& k : keys) {
    k.Do();
    EXPECT_EQ(edit->Text(), u"abc") << k.Name;
  }
  EXPECT_NE(DataSet->State(), db::dsEdit);

  Source->SetAutoEdit(true);
  // The delete row left the caret at 0, so it goes back behind "abc" for the typed letter to give
  // "abcd".
  edit->SetSelStart(3);
  H.Type(u"d");
  EXPECT_EQ(edit->Text(), u"abcd");
  EXPECT_EQ(DataSet->State(), db::dsEdit);
  // Esc gives the field's text back.
  H.Press(win::VK_ESCAPE);
  EXPECT_EQ(edit->Text(), u"abc");
}

TEST_F(DBRichEditTest, ButtonsOpenTheSharedEditorAsADropDownOrModallyAndOkWritesTheRtfBack) {
  SetNotes(kBoldRtf);
  TCustomDBRichEditVd* edit = MakeEdit(u"Notes");
  TEditButtonVd* drop = edit->EditButtons()->Add();
  drop->SetStyle(ebsDropDownVd);
  TEditButtonVd* ellipsis = edit->EditButtons()->Add();
  ellipsis->SetStyle(ebsEllipsisVd);
  ASSERT_TRUE(edit->ButtonsBox()->Visible());
  EXPECT_EQ(edit->ButtonsBox()->BoundsRect(), edit->GetEditButtonsRect());
  EXPECT_TRUE(drop->DefaultAction()) << "the first plain button takes the default action";
  EXPECT_FALSE(ellipsis->DefaultAction());
  ellipsis->SetDefaultAction(true);

  // Lines follow the order in which the buttons were added: 0 is the drop-down, 1 the ellipsis.
  // The click goes to the window of the control's parent, so the point is built from the control's
  // Left and Top within it.
  TEditButtonControlVd* dropControl = edit->ButtonsBox()->Line(0).EditButtonControl;
  H.Click(dropControl->Parent()->Handle(),
          gfx::TPoint{dropControl->Left() + dropControl->Width() / 2, dropControl->Top() + 3});
  auto* shared = dynamic_cast<TRichEditWinVd*>(TCustomDropDownFormVd::GlobalRefOf(RichEditFormClassVd));
  ASSERT_NE(shared, nullptr);
  EXPECT_TRUE(shared->Visible());
  EXPECT_EQ(shared->Editor->Text(), u"plain bold");
  shared->Editor->SelectAll();
  shared->Editor->SetSelText(u"dropped");
  shared->OKButton->Click();
  H.Pump();
  EXPECT_FALSE(shared->Visible());
  EXPECT_EQ(TCustomDropDownFormVd::GlobalRefOf(RichEditFormClassVd), shared) << "the shared editor is kept";
  EXPECT_EQ(edit->Text(), u"dropped");

  TEditButtonControlVd* ellipsisControl = edit->ButtonsBox()->Line(1).EditButtonControl;
  // Queued before the click because a modal editor holds the click until it closes; this callback
  // runs meanwhile and presses OK. It can use the pointer from the drop-down part since both
  // buttons open the same form.
  H.OnIdle([&] {
    EXPECT_EQ(shared->Editor->Text(), u"dropped");
    shared->Editor->SelectAll();
    shared->Editor->SetSelText(u"modal");
    shared->OKButton->Click();
  });
  H.Click(ellipsisControl->Parent()->Handle(),
          gfx::TPoint{ellipsisControl->Left() + ellipsisControl->Width() / 2, ellipsisControl->Top() + 3});
  EXPECT_EQ(edit->Text(), u"modal");
  EXPECT_EQ(DataSet->State(), db::dsEdit);
  EXPECT_TRUE(Field(u"Notes")->AsString().starts_with(u"{\\rtf"));
}

TEST_F(DBRichEditTest, RtfTextIsFiledOnlyForItsOwnNonEmptyTextWithAWindow) {
  TCustomDBRichEditVd* bound = MakeEdit(u"Notes");
  SetNotes(u"stored in the table");
  EXPECT_EQ(StreamedText(bound).find("RtfText"), std::string::npos) << "a bound value is the table's";

  auto* own = Make<TCustomDBRichEditVd>(10, 150, 200, 60);
  EXPECT_EQ(StreamedText(own).find("RtfText"), std::string::npos) << "nothing to file";
  own->SetRtfText(kBoldRtf);
  EXPECT_EQ(own->Text(), u"plain bold");
  const std::string text = StreamedText(own);
  EXPECT_NE(text.find("RtfText"), std::string::npos) << text;

  // Made without an owner and never given a parent, so it has no window, and the smart pointer
  // frees it.
  rtl::Owned<TCustomDBRichEditVd> unshown(rtl::Create<TCustomDBRichEditVd>(nullptr));
  unshown->SetRtfText(kBoldRtf);
  EXPECT_EQ(StreamedText(unshown.get()).find("RtfText"), std::string::npos) << "no window";

  // The window made again keeps the rich text.
  own->RecreateWnd();
  H.Pump();
  EXPECT_EQ(own->Text(), u"plain bold");
  own->SetSelStart(6);
  own->SetSelLength(4);
  EXPECT_TRUE(own->SelAttributes()->Style().Contains(gfx::fsBold));
}

TEST_F(DBRichEditTest, ARefusedRecordOnExitKeepsTheFocus) {
  SetNotes(u"abc");
  // Set only after the value is stored and before typing, so the first write it refuses is the one
  // made when the edit loses the focus.
  Field(u"Notes")->SetOnValidate([](db::TField*) { throw rtl::Exception(u"refused"); });
  TCustomDBRichEditVd* edit = MakeEdit(u"Notes");
  edit->SetFocus();
  edit->SetSelStart(3);
  H.Type(u"d");
  int errors = 0;
  ui::Application()->SetOnException([&](rtl::TObject*, const rtl::Exception&) { ++errors; });
  rtl::ScopeExit quiet([] { ui::Application()->SetOnException(nullptr); });
  // The refusal may reach the application's handler or come straight out of SetFocus. Both paths
  // add to the same count, so exactly one report is required whichever is taken.
  try {
    Other()->SetFocus();
  } catch (const rtl::Exception&) {
    ++errors;
  }
  H.Pump();
  EXPECT_EQ(errors, 1);
  EXPECT_TRUE(edit->Focused());
}

// The real peer: LibreOffice, headless, reads the RTF the edit saved, and writes RTF of its
// own from HTML that the edit reads.
TEST_F(DBRichEditTest, LibreOfficeReadsTheSavedRtfAndItsRtfLoadsWithRunsAndAlignment) {
  // A machine without the converter fails this test instead of skipping it.
  if (const std::string missing = TOfficeConverter::Missing(); !missing.empty()) FAIL() << missing;
  TOfficeConverter office;

  // Typed into the edit, saved into the blob field as RTF, read by LibreOffice as text.
  SetNotes(u"");
  TCustomDBRichEditVd* edit = MakeEdit(u"Notes");
  edit->SetFocus();
  // The \r acts as Enter and starts a second paragraph. The braces are RTF syntax and must be
  // escaped when saved, and the Cyrillic letters and the euro sign check characters beyond ASCII.
  H.Type(rtl::U("Hello, Привет\rёж € {x}"));
  Other()->SetFocus();
  DataSet->Post();
  const std::string saved = rtl::StringToUtf8(Field(u"Notes")->AsString());
  ASSERT_TRUE(saved.starts_with("{\\rtf")) << saved;
  office.Folder.Write("ours.rtf", saved);
  std::string text = office.Convert("ours.rtf", "txt:Text (encoded):UTF8");
  // The converter's byte order mark, carriage returns and trailing line ends are stripped, so only
  // the text itself is compared.
  if (text.starts_with("\xEF\xBB\xBF")) text.erase(0, 3);
  std::erase(text, '\r');
  while (text.ends_with('\n')) text.pop_back();
  EXPECT_EQ(text, "Hello, Привет\nёж € {x}") << saved;
  rtl::Free(edit);

  // Written by LibreOffice from HTML, read into the edit with its runs and alignment.
  office.Folder.Write("page.html",
                      "<html><head><meta charset=\"utf-8\"></head><body>"
                      "<p>plain <b>жирный</b> <i>italic</i></p><p align=\"center\">центр</p></body></html>");
  const std::string rtf = office.Convert("page.html", "rtf", "HTML (StarWriter)");
  ASSERT_TRUE(rtf.starts_with("{\\rtf")) << rtf.substr(0, 200);
  SetNotes(rtl::Utf8ToString(rtf));
  edit = MakeEdit(u"Notes");
  const ui::TRichDocument& document = edit->Document();
  // Stops the test here if the second paragraph is absent, because the checks below index it.
  ASSERT_GE(document.ParagraphCount(), 2);
  EXPECT_EQ(document.Paragraph(0).Text(), rtl::U("plain жирный italic"));
  EXPECT_EQ(document.Paragraph(1).Text(), rtl::U("центр"));
  // Positions count characters, not UTF-8 bytes: "plain " fills 0 to 5, the bold word 6 to 11, a
  // space 12, and the italic word starts at 13.
  auto styleAt = [&](int Pos) { return document.CharFormatAt(Pos).Style; };
  EXPECT_EQ(styleAt(0), gfx::TFontStyles{});
  EXPECT_EQ(styleAt(6), gfx::TFontStyles{gfx::fsBold});
  EXPECT_EQ(styleAt(13), gfx::TFontStyles{gfx::fsItalic});
  EXPECT_EQ(document.Paragraph(0).Format.Alignment, ui::taLeftJustify);
  EXPECT_EQ(document.Paragraph(1).Format.Alignment, ui::taCenter);
}

}  // namespace
