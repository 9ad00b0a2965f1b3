// Message boxes and message dialogs: what the window system's back end is asked and
// what its answer gives, and the framework's own dialog form when nothing answers.

#include "platform/ui/dialogs.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include <cairo.h>

#include "platform/gfx/text_engine.h"
#include "platform/rtl/locale.h"
#include "platform/ui/menus.h"
#include "platform/ui/stdctrls.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "platform/win/dialogs.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "tests/platform/ui/app_fixture.h"

namespace {

using namespace ui;

// Checks what a message box asks and what its answer gives, on the headless window system. A call
// that asks a question blocks until it is answered, so a test queues its part first: either a
// scripted answer, after which the request is read from H.Dialogs(), or an idle action that
// presses, clicks or closes while the modal loop runs. The form behind the boxes is also built
// directly with CreateMessageDialog and fed a raw request through ShowDialogForm. A second fixture
// has no driver, so there a question ends in an exception unless a dialog provider answers it.
class DialogsTest : public TAppTest {};

TEST_F(DialogsTest, TheApplicationsMessageBoxIsAnsweredByTheScript) {
  H.AnswerNextMessageBox(win::IDNO, u"Завершить работу");
  const int answer = Application()->MessageBox(u"Завершить работу программы?", u"Завершение работы",
                                               win::MB_YESNO | win::MB_ICONQUESTION);
  EXPECT_EQ(answer, win::IDNO);
  // Stops here if nothing was recorded, because the next line takes the first element.
  ASSERT_EQ(H.Dialogs().size(), 1u);
  const win::TDialogRequest& asked = H.Dialogs()[0];
  EXPECT_EQ(asked.Kind, u"MessageBox");
  EXPECT_EQ(asked.Caption, u"Завершение работы");
  EXPECT_EQ(asked.Text, u"Завершить работу программы?");
  EXPECT_EQ(asked.Flags, win::MB_YESNO | win::MB_ICONQUESTION);
}

// The request packs two things into Flags: the icon in the low byte and the buttons from bit 16
// up, one bit per button. The answer is a modal result such as mrYes, where
// Application()->MessageBox gives an ID such as IDNO.
TEST_F(DialogsTest, AMessageDialogIsCaptionedByItsTypeAndAnswersAModalResult) {
  struct Case {
    TMsgDlgType Type;
    const char16_t* Caption;
    win::UINT Icon;
  };
  const Case cases[] = {{mtWarning, u"Warning", win::MB_ICONWARNING},
                        {mtError, u"Error", win::MB_ICONERROR},
                        {mtInformation, u"Information", win::MB_ICONINFORMATION},
                        {mtConfirmation, u"Confirm", win::MB_ICONQUESTION}};
  for (const Case& c : cases) {
    SCOPED_TRACE(rtl::StringToUtf8(c.Caption));
    H.AnswerNextMessageBox(mrYes);
    EXPECT_EQ(MessageDlg(u"Delete record?", c.Type, mbYesNoCancel, 0), mrYes);
    // The log grows over the loop, so the newest request is at the back; the front would stay that
    // of mtWarning.
    const win::TDialogRequest& asked = H.Dialogs().back();
    EXPECT_EQ(asked.Kind, u"MessageDlg");
    EXPECT_EQ(asked.Caption, c.Caption);
    EXPECT_EQ(asked.Text, u"Delete record?");
    EXPECT_EQ(asked.Flags & 0xFF, c.Icon);
    // Compared for equality, so an extra button fails as well as a missing one.
    EXPECT_EQ(asked.Flags >> 16, (1u << mbYes) | (1u << mbNo) | (1u << mbCancel));
  }
  H.AnswerNextMessageBox(mrOk);
  // ShowMessage is given no type to derive a caption from, so the application's title takes that
  // place.
  ShowMessage(u"Done");
  EXPECT_EQ(H.Dialogs().back().Caption, Application()->Title());
}

// The buttons of a dialog form, in the order they stand.
std::vector<TButton*> ButtonsOf(TCustomForm* Form) {
  // The pointers are borrowed from the form and go stale when it is freed.
  std::vector<TButton*> buttons;
  for (int i = 0; i < Form->ControlCount(); ++i)
    if (auto* button = dynamic_cast<TButton*>(Form->Controls(i))) buttons.push_back(button);
  // Callers index the result as first, second and third button, so it must follow the places on
  // screen and not the order in which the controls were added.
  std::sort(buttons.begin(), buttons.end(), [](TButton* A, TButton* B) { return A->Left() < B->Left(); });
  return buttons;
}

TEST_F(DialogsTest, TheOwnDialogFormAnswersByItsKeysAndItsFrame) {
  using win::headless::ksAlt;
  struct Case {
    TMsgDlgButtons Buttons;
    win::WORD Key;
    int Shift;
    TModalResult Expected;
  };
  // Escape and Alt+F4 give the same result for a set of buttons: Cancel where there is one, No for
  // Yes/No. A lone OK answers Alt+F4 with mrOk, so closing the frame still gives the caller a
  // button's result.
  const Case cases[] = {
      {mbOKCancel, win::VK_RETURN, 0, mrOk},        {mbOKCancel, win::VK_ESCAPE, 0, mrCancel},
      {mbOKCancel, win::VK_F4, ksAlt, mrCancel},    {mbYesNo, win::VK_RETURN, 0, mrYes},
      {mbYesNo, win::VK_ESCAPE, 0, mrNo},           {mbYesNo, win::VK_F4, ksAlt, mrNo},
      {mbYesNoCancel, win::VK_F4, ksAlt, mrCancel}, {TMsgDlgButtons{mbOK}, win::VK_F4, ksAlt, mrOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Key << " " << c.Expected);
    // A new form per case, so that no modal result of an earlier run is left on it.
    rtl::Owned<TCustomForm> dialog(CreateMessageDialog(u"Delete record?", mtConfirmation, c.Buttons));
    H.OnIdle([&] { H.Press(c.Key, c.Shift); });
    EXPECT_EQ(dialog->ShowModal(), c.Expected);
  }
}

TEST_F(DialogsTest, TheOwnDialogFormShowsTheTextAndItsButtonsInsideTheFrame) {
  rtl::Owned<TCustomForm> dialog(CreateMessageDialog(u"OK to overwrite report.rtf", mtWarning, mbYesNoCancel));
  EXPECT_EQ(dialog->Caption(), u"Warning");
  EXPECT_EQ(dialog->BorderStyle(), bsDialog);
  const std::vector<TButton*> buttons = ButtonsOf(dialog.get());
  ASSERT_EQ(buttons.size(), 3u);
  EXPECT_EQ(buttons[0]->Caption(), u"&Yes");
  EXPECT_EQ(buttons[1]->Caption(), u"&No");
  EXPECT_EQ(buttons[2]->Caption(), u"Cancel");
  EXPECT_TRUE(buttons[0]->Default());
  EXPECT_TRUE(buttons[2]->Cancel());
  // The text control is found by its component name, so renaming it in the dialog form breaks this
  // test and the wrapping test below.
  auto* text = dynamic_cast<TControl*>(dialog->FindComponent(u"Message"));
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Caption(), u"OK to overwrite report.rtf");
  const gfx::TRect client = dialog->ClientRect();
  // ButtonsOf sorts by Left, so the third button is the rightmost and its right edge stands for
  // the whole row.
  for (TControl* control : {static_cast<TControl*>(text), static_cast<TControl*>(buttons[2])}) {
    EXPECT_LE(control->BoundsRect().Right, client.Right);
    EXPECT_LE(control->BoundsRect().Bottom, client.Bottom);
  }
  EXPECT_LT(text->BoundsRect().Bottom, buttons[0]->Top());

  // A click answers the button's result.
  H.OnIdle([&] { H.Click(buttons[1]->Handle()); });
  EXPECT_EQ(dialog->ShowModal(), mrNo);
}

// MB_DEFBUTTON2 makes No the default of a Yes/No box, so Return must give IDNO. With the flag
// ignored the first button would answer and the result would be IDYES.
TEST_F(DialogsTest, TheOwnFormAnswersAMessageBoxRequestWithItsDefaultButton) {
  win::TDialogRequest request;
  request.Kind = u"MessageBox";
  request.Caption = u"Изменение параметров";
  request.Text = u"Параметры изменились, сохранить?";
  request.Flags = win::MB_YESNO | win::MB_ICONQUESTION | win::MB_DEFBUTTON2;
  H.OnIdle([&] {
    // Looked up before the key goes out, because Return closes the dialog and another window would
    // then be active.
    EXPECT_EQ(win::GetWindowText(win::GetActiveWindow()), u"Изменение параметров");
    H.Press(win::VK_RETURN);
  });
  const std::optional<win::TDialogAnswer> answer = ShowDialogForm(request);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->Result, win::IDNO);

  // A kind the form does not handle gives an empty optional, which tells the caller that the
  // question is still unanswered.
  request.Kind = u"OpenDialog";
  EXPECT_FALSE(ShowDialogForm(request).has_value());
}

// Hears every text run drawn, in the coordinates of the image it lands on.
class TRecordingTextEngine : public gfx::TTextEngine {
 public:
  // No bottom edge is kept, so vertical checks can speak of a run's top alone.
  struct TRun {
    rtl::String Text;
    double Left, Top, Right;
  };
  std::vector<TRun> Runs;

  // Metrics and Measure pass straight through to the fixed engine, so recording does not alter how
  // the text is laid out.
  gfx::TTextMetric Metrics(const gfx::TFontDescription& Font) override {
    return gfx::FixedTextEngine().Metrics(Font);
  }
  rtl::Integer Measure(const gfx::TFontDescription& Font, std::u16string_view Text,
                       std::vector<rtl::Integer>* Cumulative) override {
    return gfx::FixedTextEngine().Measure(Font, Text, Cumulative);
  }
  void Draw(cairo_t* Cr, const gfx::TFontDescription& Font, double X, double Y, std::u16string_view Text,
            bool RightToLeft) override {
    // cairo_user_to_device overwrites its arguments with the transformed point. Under a
    // translation by (12, 30), X = 5 and Y = 3 are recorded as Left = 17 and Top = 33. The right
    // end is measured in user space first and then transformed too; bottom exists because the call
    // takes a pair.
    double left = X, top = Y;
    double right = X + gfx::FixedTextEngine().Measure(Font, Text), bottom = Y;
    cairo_user_to_device(Cr, &left, &top);
    cairo_user_to_device(Cr, &right, &bottom);
    Runs.push_back({rtl::String(Text), left, top, right});
    gfx::FixedTextEngine().Draw(Cr, Font, X, Y, Text, RightToLeft);
  }
};

// Works on its own copy and removes plain spaces alone; line breaks stay. Wrapping may leave out
// the blanks at a line's end, so texts are compared without them.
rtl::String WithoutBlanks(rtl::String Text) {
  std::erase_if(Text, [](char16_t c) { return c == u' '; });
  return Text;
}

TEST_F(DialogsTest, ALongMessageIsWrappedWithinTheBoxAndTheBoxWithinTheWorkArea) {
  const win::TRect work{0, 0, 1280, 984};
  // The sentence is 53 characters long, so the loop stops after six copies, at 318 characters.
  rtl::String longText;
  while (longText.size() < 300) longText += u"Обмен с сервисом клиники не удался, повторите позже. ";
  // The address offers no blank to wrap at, so a line must either hold it whole or break inside
  // it.
  const rtl::String url = u"http://clinic.example.org/api/v2/auth/" + rtl::String(120, u'x') + u"/login?x=1";
  struct Case {
    const char* Name;
    rtl::String Text;
  };
  const Case cases[] = {{"300 characters", longText},
                        {"a long URL", u"The exchange with the clinic service at " + url + u" failed: refused"},
                        {"a very tall text", rtl::String(40, u'\n') + longText + longText + longText}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    // Declared before the saver, so it is destroyed after it and outlives its use as the current
    // engine.
    TRecordingTextEngine engine;
    gfx::TTextEngineSaver saver(engine);
    H.ShowNextDialog();
    H.OnIdle([&] {
      ASSERT_EQ(OpenMessageBoxes().size(), 1u);
      const HWND box = OpenMessageBoxes()[0];
      gfx::TRect boxRect{};
      win::GetWindowRect(box, boxRect);
      EXPECT_GE(boxRect.Left, work.Left);
      EXPECT_GE(boxRect.Top, work.Top);
      EXPECT_LE(boxRect.Right, work.Right);
      EXPECT_LE(boxRect.Bottom, work.Bottom);

      // Every run of the message drawn lies inside the text's place in the box, and
      // together they are the whole message.
      auto* form = dynamic_cast<TCustomForm*>(FindControl(box));
      ASSERT_NE(form, nullptr);
      auto* text = dynamic_cast<TControl*>(form->FindComponent(u"Message"));
      ASSERT_NE(text, nullptr);
      // The runs are recorded relative to the box's image while ClientToScreen answers in screen
      // coordinates, so the box's corner is subtracted. With the box at (400, 300) and the text at
      // (460, 340), the text's place begins at (60, 40).
      const gfx::TPoint origin = text->ClientToScreen({0, 0});
      const double left = origin.X - boxRect.Left, top = origin.Y - boxRect.Top;
      rtl::String drawn;
      for (const TRecordingTextEngine::TRun& run : engine.Runs) {
        // The engine hears whatever is drawn, so blank runs and runs that are no part of the
        // message, such as the box's caption, are passed over.
        if (run.Text.find_first_not_of(u' ') == rtl::String::npos || c.Text.find(run.Text) == rtl::String::npos) continue;
        drawn += run.Text;
        EXPECT_GE(run.Left, left) << rtl::StringToUtf8(run.Text);
        EXPECT_LE(run.Right, left + text->Width()) << rtl::StringToUtf8(run.Text);
        EXPECT_GE(run.Top, top) << rtl::StringToUtf8(run.Text);
        EXPECT_LE(run.Top, top + text->Height()) << rtl::StringToUtf8(run.Text);
      }
      // The very tall text is held to the bounds alone: its 40 leading line breaks survive
      // WithoutBlanks, and the work area limits the height of the box. For the others, equality
      // also fails if a piece is missing, repeated or out of order. The std::string makes this a
      // comparison of characters, not of pointers.
      if (std::string(c.Name) != "a very tall text") {
        EXPECT_EQ(WithoutBlanks(drawn), WithoutBlanks(c.Text));
      }
      EXPECT_LE(text->Left() + text->Width(), form->ClientWidth());
      // Closing the box with IDOK ends the modal loop and becomes the result of the MessageBox
      // call below.
      ASSERT_TRUE(CloseMessageBox(box, win::IDOK));
    });
    EXPECT_EQ(Application()->MessageBox(c.Text, u"Расписание", win::MB_OK | win::MB_ICONSTOP), win::IDOK);
    EXPECT_TRUE(OpenMessageBoxes().empty());
  }
}

TEST_F(DialogsTest, TheBoxesOwnButtonsSpeakTheUsersLanguage) {
  struct Case {
    const char* Locale;
    TMsgDlgButtons Buttons;
    std::vector<rtl::String> Captions;
  };
  // The language part decides: ru, ru_RU and ru_UA all lead to Russian captions.
  const Case cases[] = {
      {"ru_RU", mbOKCancel, {u"ОК", u"Отмена"}},
      {"ru", mbYesNo, {u"Да", u"Нет"}},
      {"ru_UA", mbAbortRetryIgnore, {u"Прервать", u"Повтор", u"Пропустить"}},
      {"en_US", mbYesNoCancel, {u"Yes", u"No", u"Cancel"}},
      {"", mbOKCancel, {u"OK", u"Cancel"}},
  };
  // The user locale is shared state outside the test, so it is put back after the loop.
  const std::string saved = rtl::UserLocaleName();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Locale);
    rtl::SetUserLocaleName(c.Locale);
    rtl::Owned<TCustomForm> dialog(CreateMessageDialog(u"?", mtConfirmation, c.Buttons));
    std::vector<rtl::String> captions;
    // Captions carry an ampersand for the hotkey, as in &Yes, which is stripped to compare the
    // words alone.
    for (TButton* button : ButtonsOf(dialog.get())) captions.push_back(StripHotkey(button->Caption()));
    EXPECT_EQ(captions, c.Captions);
  }
  rtl::SetUserLocaleName(saved);
}

TEST_F(DialogsTest, ABoxAskedFromAStayOnTopWindowStandsAboveIt) {
  TForm* options = MakeForm();
  options->SetFormStyle(fsStayOnTop);
  options->Show();
  TForm* other = MakeForm(500, 100);
  other->Show();
  // Owned by the stay-on-top window, and asked while it is active without an owner.
  for (const HWND owner : {options->Handle(), HWND{0}}) {
    // With an owner given, the other window is made active, so the box can get its topmost place
    // from the owner alone. Without one, the stay-on-top window is active and must be what counts.
    win::SetActiveWindow(owner != 0 ? other->Handle() : options->Handle());
    H.ShowNextDialog();
    H.OnIdle([&] {
      ASSERT_EQ(OpenMessageBoxes().size(), 1u);
      const HWND box = OpenMessageBoxes()[0];
      EXPECT_NE(win::GetWindowLongPtr(box, win::GWL_EXSTYLE) & win::WS_EX_TOPMOST, 0);
      bool optionsBelow = false;
      // Being topmost is not enough, since the options window is topmost too. GW_HWNDNEXT walks
      // down the Z order from the box, so meeting that window on the way proves it lies beneath.
      for (HWND below = win::GetWindow(box, win::GW_HWNDNEXT); below != 0; below = win::GetWindow(below, win::GW_HWNDNEXT))
        if (below == options->Handle()) optionsBelow = true;
      EXPECT_TRUE(optionsBelow);
      CloseMessageBox(box, win::IDNO);
    });
    EXPECT_EQ(ShowMessageBox(owner, u"Параметры изменились, сохранить?", u"Изменение параметров",
                             win::MB_YESNO | win::MB_ICONQUESTION),
              win::IDNO);
  }
}

// A program on the headless back end has no one to answer a question: it fails at once,
// naming the question, instead of waiting for ever.
class DialogsWithoutADriverTest : public ::testing::Test {
 protected:
  DialogsWithoutADriverTest() {
    win::InstallWindowSystem(std::make_unique<win::headless::THeadlessBackend>(
        nullptr, std::vector<win::TMonitorDesc>{win::TMonitorDesc{{0, 0, 1280, 1024}, {0, 0, 1280, 984}, u"M"}}));
  }
  ~DialogsWithoutADriverTest() override {
    // The form goes first, while the window system that holds its window is still installed.
    rtl::Free(Form);
    win::UninstallWindowSystem();
  }
  // Members are built before the constructor's body runs and destroyed after the destructor's, so
  // the fixed engine is set for the whole life of the window system.
  gfx::TTextEngineSaver Engine{gfx::FixedTextEngine()};
  TForm* Form = nullptr;
};

TEST_F(DialogsWithoutADriverTest, AQuestionNoOneCanAnswerFailsNamingIt) {
  Form = rtl::Create<TForm>(nullptr);
  Form->Show();
  try {
    MessageDlg(u"Error during insert value: ...\n\nIgnore error?", mtError, {mbYes, mbNo, mbAll});
    // Reached when MessageDlg returns normally, which would otherwise let the test pass without
    // checking the message.
    ADD_FAILURE() << "no error";
  } catch (const ENoModalAnswer& e) {
    EXPECT_EQ(e.Message(),
              u"No one can answer the question \"Error during insert value: ...\n\nIgnore error?\": the window "
              u"system shows no dialog and no dialog provider answers it");
  }
  EXPECT_TRUE(OpenMessageBoxes().empty());
  // A plain modal form fails the same way and is put away.
  TForm* modal = rtl::Create<TForm>(Form);
  modal->SetCaption(u"Options");
  EXPECT_THROW(modal->ShowModal(), ENoModalAnswer);
  // The exception leaves ShowModal midway, so the form must be hidden and the modal level back at
  // 0, or the application would still count as being in a modal state.
  EXPECT_FALSE(modal->Visible());
  EXPECT_EQ(Application()->ModalLevel(), 0);
}

TEST_F(DialogsWithoutADriverTest, AProviderSetBeforeTheFirstFormKeepsAnswering) {
  std::vector<rtl::String> asked;
  win::SetDialogProvider([&](const win::TDialogRequest& Request) -> std::optional<win::TDialogAnswer> {
    asked.push_back(Request.Text);
    return win::TDialogAnswer{mrAll, {}, 0, false};
  });
  Form = rtl::Create<TForm>(nullptr);
  Form->Show();
  EXPECT_EQ(MessageDlg(u"Ignore error?", mtError, {mbYes, mbNo, mbAll}), mrAll);
  // Comparing the whole list also shows that the provider was asked exactly once.
  EXPECT_EQ(asked, std::vector<rtl::String>{u"Ignore error?"});
}

}  // namespace
