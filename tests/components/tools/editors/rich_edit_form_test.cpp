// The shared rich-text editor: its text exchange, files, printing and dropped files, the
// tool bar and ruler in step with the selection, read-only openings and the unit.

#include "components/tools/editors/rich_edit_form.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <utility>
#include <vector>

#include "platform/rtl/class_registry.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/utf.h"
#include "platform/ui/forms.h"
#include "platform/win/backend.h"
#include "platform/win/headless/headless.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace vd;

// Runs the shared editor in a headless window system and gives each test a temporary directory for
// its files.
class RichEditFormTest : public ::testing::Test {
 protected:
  ~RichEditFormTest() override {
    // Each test starts with a fresh shared editor.
    rtl::Free(TRichEditWinVd::GlobalRef());
  }
  TRichEditWinVd* Form() { return TRichEditWinVd::GlobalRef(); }
  // Shows the editor modally, runs Step inside, and answers the modal result.
  ui::TModalResult RunModal(const std::function<void()>& Step) {
    // Step must be queued first, because ShowModal returns only once the form is closed. For the
    // same reason each Step has to end by clicking a button or pressing a key that closes the
    // form.
    H.OnIdle(Step);
    return Form()->ShowModal();
  }
  static rtl::Owned<TDynVarsVd> Vars(std::initializer_list<rtl::String> Values) {
    rtl::Owned<TDynVarsVd> vars(rtl::Create<TDynVarsVd>(nullptr));
    // The first variable is unnamed, as the editor's callers pass it.
    int index = 0;
    // The counter is raised by the test itself, before the name is built: the first variable gets
    // an empty name, the second becomes v2 and the third v3.
    for (const rtl::String& v : Values)
      vars->CreateDynVar(index++ == 0 ? rtl::String() : u"v" + rtl::IntToStr(index), rtl::Variant(v));
    return vars;
  }

  win::headless::THeadless H;
  TempDir Dir;
};

TEST_F(RichEditFormTest, TheSharedInstanceIsRegisteredByItsUnitAndOwnedByTheApplication) {
  EXPECT_EQ(Form(), Form());
  EXPECT_EQ(Form()->Owner(), ui::Application());
  EXPECT_EQ(TCustomDropDownFormVd::GlobalRefOf(TRichEditWinVd::StaticClass()), Form());
  EXPECT_EQ(rtl::GetClass(u"TRichEditWinVd"), TRichEditWinVd::StaticClass());
  EXPECT_EQ(Form()->Caption(), u"Rich Editor");
  EXPECT_EQ(Form()->MainMenu()->Owner(), nullptr) << "the menu is not the form's";
}

TEST_F(RichEditFormTest, TextIsRichOnlyWhenItStartsAsRtfAndComesBackAsRtf) {
  // Two independent rules are checked in each row. The opening characters of the text decide
  // between rich and plain, and the number of variables decides the way parameters are passed: one
  // means a field value, two mean record values.
  struct {
    const char16_t* Given;
    const char16_t* Shown;
    TDropDownPassParamsVd Pass;
    int Vars;
  } cases[] = {
      {u"plain words", u"plain words", pspFieldValueVd, 1},
      {u"{\\rtf1 {\\b bold} words}", u"bold words", pspFieldValueVd, 1},
      {u"{\\urtf1 утф}", u"утф", pspRecordValuesVd, 2},
      // Not RTF's opening: the markup stays text.
      {u"{urtf1 x}", u"{urtf1 x}", pspFieldValueVd, 1},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(rtl::StringToUtf8(c.Given));
    // The second variable only changes the count; the editor always takes its text from the first.
    auto vars = c.Vars == 1 ? Vars({c.Given}) : Vars({c.Given, u"other"});
    Form()->InitForm(nullptr, vars.get());
    EXPECT_EQ(Form()->Editor->Text(), c.Shown);
    EXPECT_EQ(Form()->PassParams(), c.Pass);
    // The answer is RTF even where plain text was given, so a caller cannot expect its own string
    // back unchanged.
    Form()->ReturnParams(nullptr, vars.get());
    const rtl::String back = vars->GetItem(0)->AsString();
    EXPECT_TRUE(back.starts_with(u"{\\rtf")) << rtl::StringToUtf8(back);
    Form()->SetRichText(back);
    EXPECT_EQ(Form()->Editor->Text(), c.Shown) << "the returned RTF reads back the same";
  }
  auto none = Vars({});
  // An opening without variables must not fail; it falls back to passing by field names.
  Form()->InitForm(nullptr, none.get());
  EXPECT_EQ(Form()->PassParams(), pspByFieldNamesVd);
}

TEST_F(RichEditFormTest, TheModalRoadLoadsTheFirstVariableAndReadsTheRtfBack) {
  auto vars = Vars({u"draft"});
  // The text is loaded as soon as the variables are set, before the form is shown.
  Form()->SetDynParams(vars.get());
  // The form keeps a pointer to variables this test owns. The guard is declared after them and so
  // runs first, which clears the pointer before they are freed.
  rtl::ScopeExit forget([this] { Form()->SetDynParams(nullptr); });
  EXPECT_EQ(Form()->Editor->Text(), u"draft");
  EXPECT_EQ(RunModal([&] {
              // Selecting everything makes the typed word replace the draft instead of joining it.
              Form()->Editor->SelectAll();
              H.Type(u"final");
              Form()->OKButton->Click();
            }),
            ui::mrOk);
  // OK has written the RTF into the variable by the time the modal call returns.
  const rtl::String rtf = Form()->GetDynParams()->GetItem(0)->AsString();
  EXPECT_TRUE(rtf.starts_with(u"{\\rtf"));
  Form()->SetRichText(rtf);
  EXPECT_EQ(Form()->Editor->Text(), u"final");
}

TEST_F(RichEditFormTest, EscClosesWithoutAccepting) {
  auto vars = Vars({u"kept"});
  Form()->SetDynParams(vars.get());
  rtl::ScopeExit forget([this] { Form()->SetDynParams(nullptr); });
  EXPECT_NE(RunModal([&] {
              // Typing first means there is an edit that Esc has to leave unaccepted.
              H.Type(u"x");
              H.Press(win::VK_ESCAPE);
            }),
            ui::mrOk);
  EXPECT_FALSE(Form()->Visible());
}

TEST_F(RichEditFormTest, AReadOnlyFormDisablesOkRefusesInputAndStaysReadOnlyAfterOpeningAFile) {
  Dir.Write("doc.txt", "from file");
  auto vars = Vars({u"fixed"});
  // The flag has to be set before InitForm, which carries it over to the OK button and the editor.
  // That is why InitForm is called again after the flag is cleared further down.
  Form()->SetReadOnly(true);
  Form()->InitForm(nullptr, vars.get());
  EXPECT_FALSE(Form()->OKButton->Enabled());
  EXPECT_TRUE(Form()->Editor->ReadOnly());
  RunModal([&] {
    H.Type(u"x");
    EXPECT_EQ(Form()->Editor->Text(), u"fixed");
    H.AnswerNext({1, Dir.File("doc.txt")});
    Form()->OpenButton->Click();
    EXPECT_EQ(Form()->Editor->Text(), u"from file");
    EXPECT_TRUE(Form()->Editor->ReadOnly()) << "a read-only form never becomes editable through a file";
    Form()->CancelButton->Click();
  });

  // An editable form takes the dialog's read-only option.
  Form()->SetReadOnly(false);
  Form()->InitForm(nullptr, vars.get());
  EXPECT_TRUE(Form()->OKButton->Enabled());
  EXPECT_FALSE(Form()->Editor->ReadOnly());
  // A queued answer carries only a result code and a file name, so the read-only tick is placed in
  // the dialog's options beforehand.
  Form()->OpenDialog->SetOptions({ui::ofReadOnly});
  H.AnswerNext({1, Dir.File("doc.txt")});
  Form()->FileOpen(nullptr);
  EXPECT_TRUE(Form()->Editor->ReadOnly());
  // Text that has just been loaded from a file does not count as an edit.
  EXPECT_FALSE(Form()->Editor->Modified());
}

TEST_F(RichEditFormTest, SavingAddsTheRtfExtensionAndAsksBeforeOverwriting) {
  // The extension is added, not exchanged, so notes.txt becomes notes.txt.rtf. A name that already
  // ends in it is left alone whatever its letter case, as A.Rtf shows.
  struct {
    const char* Answer;
    const char* Saved;
  } names[] = {{"letter", "letter.rtf"}, {"notes.txt", "notes.txt.rtf"}, {"A.Rtf", "A.Rtf"}};
  Form()->Editor->SetText(u"body");
  for (const auto& n : names) {
    H.AnswerNext({1, Dir.File(n.Answer)});
    Form()->FileSave(nullptr);
    EXPECT_TRUE(std::filesystem::exists(Dir.Native(n.Saved))) << n.Answer;
    // No file may appear under the bare name, except where the answer and the saved name are
    // equal. The conversion to std::string makes that a comparison of contents, not of pointers.
    EXPECT_FALSE(std::filesystem::exists(Dir.Native(n.Answer)) && std::string(n.Answer) != n.Saved) << n.Answer;
  }
  // A search from position 0 that finds its text at 0 means the file starts with the RTF opening.
  EXPECT_EQ(Dir.Read("letter.rtf").rfind("{\\rtf", 0), 0u);

  Dir.Write("old.rtf", "old");
  // Set by hand so that a refused save can be seen to keep the flag and an accepted one to clear
  // it.
  Form()->Editor->SetModified(true);
  for (int refusal : {ui::mrNo, ui::mrCancel}) {
    H.AnswerNext({1, Dir.File("old.rtf")});
    // Two dialogs follow each other, so the answers are queued in that order: the file name first,
    // then the reply to the overwrite question, whose text is matched.
    H.AnswerNext({refusal, {}}, u"OK to overwrite " + Dir.File("old.rtf"));
    Form()->FileSaveAs(nullptr);
    EXPECT_EQ(Dir.Read("old.rtf"), "old");
    EXPECT_TRUE(Form()->Editor->Modified());
  }
  H.AnswerNext({1, Dir.File("old.rtf")});
  H.AnswerNext({ui::mrYes, {}}, u"OK to overwrite");
  Form()->FileSaveAs(nullptr);
  EXPECT_NE(Dir.Read("old.rtf"), "old");
  EXPECT_FALSE(Form()->Editor->Modified());
  // An empty queue proves that every expected dialog was really shown.
  EXPECT_EQ(H.AnswersLeft(), 0u);
}

TEST_F(RichEditFormTest, PrintingReachesTheHandlerWithAnEmptyTitleOnlyWhenTheDialogIsAccepted) {
  std::vector<rtl::String> printed;
  // The handler stands in for a printer. It is global, so the previous one is kept and restored by
  // the guard below.
  ui::TRichEditPrintHandler previous = ui::SetRichEditPrintHandler(
      [&](const rtl::String& Caption, const ui::TRichDocument&) { printed.push_back(Caption); });
  rtl::ScopeExit restore([&] { ui::SetRichEditPrintHandler(previous); });
  // A cancelled print dialog must not reach the handler.
  H.AnswerNext({0, {}});
  Form()->PrintButton->Click();
  EXPECT_TRUE(printed.empty());
  H.AnswerNext({1, {}});
  Form()->PrintButton->Click();
  EXPECT_EQ(printed, std::vector<rtl::String>{u""});
}

TEST_F(RichEditFormTest, ADroppedFileLoadsTheFirstFileAndTheDropIsAlwaysReleased) {
  Dir.Write("first.txt", "first");
  Dir.Write("second.txt", "second");
  std::vector<win::HDROP> drops;
  RunModal([&] {
    // The log must be running before the first drop, because the drop handles are collected from
    // it later.
    H.StartLog();
    // The drop is aimed at a screen point over the editor, although it is the form that receives
    // the message.
    const gfx::TPoint centre = Form()->Editor->ClientToScreen({20, 20});
    win::DeliverDropFiles(centre, {Dir.File("first.txt"), Dir.File("second.txt")});
    H.Pump();
    EXPECT_EQ(Form()->Editor->Text(), u"first");
    EXPECT_FALSE(Form()->Editor->Modified());
    // A file that cannot be read reports its error; the drop is released all the same.
    int errors = 0;
    // The load fails while a message is being handled, so its exception arrives here and not in
    // the test. The guard below removes the handler before the counter it refers to goes out of
    // scope.
    ui::Application()->SetOnException([&](rtl::TObject*, const rtl::Exception&) { ++errors; });
    rtl::ScopeExit quiet([] { ui::Application()->SetOnException(nullptr); });
    win::DeliverDropFiles(centre, {Dir.File("missing.txt")});
    H.Pump();
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(Form()->Editor->Text(), u"first");
    // The message carries the drop handle in its WParam. Handles are gathered while the form is
    // open and examined after it has closed.
    for (const auto& record : H.Log(Form()->Handle()))
      if (record.Msg == win::WM_DROPFILES) drops.push_back(static_cast<win::HDROP>(record.WParam));
    Form()->CancelButton->Click();
  });
  ASSERT_EQ(drops.size(), 2u);
  // This index asks for the number of files in the drop. A handle that has been released answers
  // 0, and that must hold for the failed load as well.
  for (win::HDROP drop : drops) EXPECT_EQ(win::DragQueryFile(drop, 0xFFFFFFFFu, nullptr), 0u);
}

TEST_F(RichEditFormTest, StyleButtonsFollowAndSetTheSelectionAndATypedSizeApplies) {
  ui::TRichEdit* editor = Form()->Editor;
  editor->SetText(u"one two");
  editor->SetSelStart(0);
  editor->SetSelLength(3);
  struct {
    ui::TToolButton* TRichEditWinVd::* Button;
    gfx::TFontStyle Style;
  } styles[] = {{&TRichEditWinVd::BoldButton, gfx::fsBold},
                {&TRichEditWinVd::ItalicButton, gfx::fsItalic},
                {&TRichEditWinVd::UnderlineButton, gfx::fsUnderline}};
  for (const auto& s : styles) {
    // The table holds pointers to members, so the actual button is taken from the form on each
    // round.
    ui::TToolButton* button = Form()->*s.Button;
    button->Click();
    EXPECT_TRUE(editor->SelAttributes()->Style().Contains(s.Style));
    // The button is forced up while the text keeps its style. If it comes down again after
    // SelectionChange, its state was read from the selection and not merely remembered from the
    // click.
    button->SetDown(false);
    Form()->SelectionChange(nullptr);
    EXPECT_TRUE(button->Down()) << "the button follows the selection";
    // The second click takes the style off again, so the next row starts with plain text.
    button->Click();
    EXPECT_FALSE(editor->SelAttributes()->Style().Contains(s.Style));
  }
  Form()->BulletsButton->Click();
  EXPECT_EQ(editor->Paragraph()->Numbering(), ui::nsBullet);
  Form()->BulletsButton->SetDown(false);
  Form()->SelectionChange(nullptr);
  EXPECT_TRUE(Form()->BulletsButton->Down());

  // Tags 0, 1 and 2 are left, right and centre.
  for (auto [button, alignment] : {std::pair{Form()->RightAlign, rtl::taRightJustify},
                                   std::pair{Form()->CenterAlign, rtl::taCenter},
                                   std::pair{Form()->LeftAlign, rtl::taLeftJustify}}) {
    // Left comes last so that it has to undo the centring; as the first step it would match the
    // usual alignment and prove nothing.
    button->Click();
    EXPECT_EQ(editor->Paragraph()->Alignment(), alignment);
  }

  // The size box can take the focus only on a visible form, so this part runs inside the modal
  // loop.
  RunModal([&] {
    editor->SetSelStart(4);
    editor->SetSelLength(3);
    Form()->FontSize->SetFocus();
    H.Type(u"20");
    EXPECT_EQ(editor->SelAttributes()->Size(), 20);
    // The selection must survive the move of focus to the size box, because the typed size applies
    // to it.
    EXPECT_EQ(editor->SelStart(), 4);
    Form()->CancelButton->Click();
  });
  editor->SetSelStart(0);
  editor->SetSelLength(3);
  EXPECT_NE(editor->SelAttributes()->Size(), 20) << "only the selection took the size";
}

TEST_F(RichEditFormTest, StatusShowsLineAndColumnAndTheModifiedState) {
  RunModal([&] {
    EXPECT_EQ(Form()->StatusBar->Panels()->Items(0)->Text(), u"Line:   1   Col:   1");
    EXPECT_EQ(Form()->StatusBar->Panels()->Items(1)->Text(), u"");
    EXPECT_FALSE(Form()->CopyButton->Enabled());
    H.Type(u"ab");
    H.Press(win::VK_RETURN);
    H.Type(u"c");
    EXPECT_EQ(Form()->StatusBar->Panels()->Items(0)->Text(), u"Line:   2   Col:   2");
    EXPECT_EQ(Form()->StatusBar->Panels()->Items(1)->Text(), u"Modified");
    // Shift with Left selects the "c", and a selection is what enables Copy and Cut.
    H.Press(win::VK_LEFT, win::headless::ksShift);
    EXPECT_TRUE(Form()->CopyButton->Enabled());
    EXPECT_TRUE(Form()->CutButton->Enabled());
    Form()->Editor->SetModified(false);
    // The panel is refreshed by the change handler, which is called here by hand after the flag
    // has been cleared.
    Form()->RichEditChange(nullptr);
    EXPECT_EQ(Form()->StatusBar->Panels()->Items(1)->Text(), u"");
    Form()->CancelButton->Click();
  });
}

TEST_F(RichEditFormTest, RulerHandlesFollowTheIndentsAndADragSetsThem) {
  RunModal([&] {
    ui::TParaAttributes* para = Form()->Editor->Paragraph();
    // Indents are in points and handles in pixels, at 4 / 3 pixels to a point plus an offset of 2.
    // The first handle stands at 12 * 4 / 3 + 2 = 18. The left indent counts from the first one,
    // so its handle stands at (12 + 6) * 4 / 3 + 2 = 26.
    para->SetFirstIndent(12);
    para->SetLeftIndent(6);
    para->SetRightIndent(0);
    Form()->SelectionChange(nullptr);
    const int width = Form()->Ruler->ClientWidth();
    EXPECT_EQ(Form()->FirstInd->Left(), 18);
    EXPECT_EQ(Form()->LeftInd->Left(), 26);
    EXPECT_EQ(Form()->RightInd->Left(), width - 8 - 6);

    // The handle's centre follows the mouse; on release the indent is read off the ruler.
    const int half = Form()->LeftInd->Width() / 2;
    const int y = Form()->LeftInd->Top() + 2;
    H.Drag(Form()->Ruler->Handle(), {26 + half, y}, {60, y});
    EXPECT_EQ(para->FirstIndent(), 12);
    // The release at 60 gives (60 - 6) * 0.75 = 40.5, cut to 40, and taking off the first indent
    // of 12 leaves 28. The handle is then placed again from that rounded value, at 53 + 2 = 55,
    // and so does not stay exactly where the mouse left it.
    EXPECT_EQ(para->LeftIndent(), static_cast<int>((60 - 6) * 0.75) - 12);
    EXPECT_EQ(Form()->LeftInd->Left(), static_cast<int>((para->LeftIndent() + 12) * 4.0 / 3.0) + 2);

    H.Drag(Form()->Ruler->Handle(), {18 + half, Form()->FirstInd->Top() + 2}, {30, Form()->FirstInd->Top() + 2});
    // The first indent is measured from the edge, with nothing taken off: (30 - 6) * 0.75 = 18.
    EXPECT_EQ(para->FirstIndent(), static_cast<int>((30 - 6) * 0.75));

    const int rightX = Form()->RightInd->Left() + half;
    H.Drag(Form()->Ruler->Handle(), {rightX, y}, {rightX - 40, y});
    // The ruler's width cancels out, since the handle's new left edge is width - 54. What remains
    // is (52 + half) * 0.75, cut to a whole number, less 12; a half of 4, for instance, would give
    // 42 - 12 = 30.
    EXPECT_EQ(para->RightIndent(),
              static_cast<int>((width + half - (rightX - 40 - half) - 2) * 0.75) - 12);
    Form()->CancelButton->Click();
  });
}

}  // namespace
