// Message boxes and message dialogs: what the window system's back end is asked and
// what its answer gives, and the framework's own dialog form when nothing answers.

#include "platform/ui/dialogs.h"

#include <algorithm>
#include <vector>

#include "platform/ui/stdctrls.h"
#include "platform/win/dialogs.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "tests/platform/ui/app_fixture.h"

namespace {

using namespace ui;

class DialogsTest : public TAppTest {};

TEST_F(DialogsTest, TheApplicationsMessageBoxIsAnsweredByTheScript) {
  H.AnswerNextMessageBox(win::IDNO, u"Завершить работу");
  const int answer = Application()->MessageBox(u"Завершить работу программы?", u"Завершение работы",
                                               win::MB_YESNO | win::MB_ICONQUESTION);
  EXPECT_EQ(answer, win::IDNO);
  ASSERT_EQ(H.Dialogs().size(), 1u);
  const win::TDialogRequest& asked = H.Dialogs()[0];
  EXPECT_EQ(asked.Kind, u"MessageBox");
  EXPECT_EQ(asked.Caption, u"Завершение работы");
  EXPECT_EQ(asked.Text, u"Завершить работу программы?");
  EXPECT_EQ(asked.Flags, win::MB_YESNO | win::MB_ICONQUESTION);
}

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
    const win::TDialogRequest& asked = H.Dialogs().back();
    EXPECT_EQ(asked.Kind, u"MessageDlg");
    EXPECT_EQ(asked.Caption, c.Caption);
    EXPECT_EQ(asked.Text, u"Delete record?");
    EXPECT_EQ(asked.Flags & 0xFF, c.Icon);
    EXPECT_EQ(asked.Flags >> 16, (1u << mbYes) | (1u << mbNo) | (1u << mbCancel));
  }
  H.AnswerNextMessageBox(mrOk);
  ShowMessage(u"Done");
  EXPECT_EQ(H.Dialogs().back().Caption, Application()->Title());
}

// The buttons of a dialog form, in the order they stand.
std::vector<TButton*> ButtonsOf(TCustomForm* Form) {
  std::vector<TButton*> buttons;
  for (int i = 0; i < Form->ControlCount(); ++i)
    if (auto* button = dynamic_cast<TButton*>(Form->Controls(i))) buttons.push_back(button);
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
  const Case cases[] = {
      {mbOKCancel, win::VK_RETURN, 0, mrOk},        {mbOKCancel, win::VK_ESCAPE, 0, mrCancel},
      {mbOKCancel, win::VK_F4, ksAlt, mrCancel},    {mbYesNo, win::VK_RETURN, 0, mrYes},
      {mbYesNo, win::VK_ESCAPE, 0, mrNo},           {mbYesNo, win::VK_F4, ksAlt, mrNo},
      {mbYesNoCancel, win::VK_F4, ksAlt, mrCancel}, {TMsgDlgButtons{mbOK}, win::VK_F4, ksAlt, mrOk},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.Key << " " << c.Expected);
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
  TLabel* text = nullptr;
  for (int i = 0; i < dialog->ControlCount(); ++i)
    if (auto* label = dynamic_cast<TLabel*>(dialog->Controls(i))) text = label;
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(text->Caption(), u"OK to overwrite report.rtf");
  const gfx::TRect client = dialog->ClientRect();
  for (TControl* control : {static_cast<TControl*>(text), static_cast<TControl*>(buttons[2])}) {
    EXPECT_LE(control->BoundsRect().Right, client.Right);
    EXPECT_LE(control->BoundsRect().Bottom, client.Bottom);
  }
  EXPECT_LT(text->BoundsRect().Bottom, buttons[0]->Top());

  // A click answers the button's result.
  H.OnIdle([&] { H.Click(buttons[1]->Handle()); });
  EXPECT_EQ(dialog->ShowModal(), mrNo);
}

TEST_F(DialogsTest, TheOwnFormAnswersAMessageBoxRequestWithItsDefaultButton) {
  win::TDialogRequest request;
  request.Kind = u"MessageBox";
  request.Caption = u"Изменение параметров";
  request.Text = u"Параметры изменились, сохранить?";
  request.Flags = win::MB_YESNO | win::MB_ICONQUESTION | win::MB_DEFBUTTON2;
  H.OnIdle([&] {
    EXPECT_EQ(win::GetWindowText(win::GetActiveWindow()), u"Изменение параметров");
    H.Press(win::VK_RETURN);
  });
  const std::optional<win::TDialogAnswer> answer = ShowDialogForm(request);
  ASSERT_TRUE(answer.has_value());
  EXPECT_EQ(answer->Result, win::IDNO);

  request.Kind = u"OpenDialog";
  EXPECT_FALSE(ShowDialogForm(request).has_value());
}

}  // namespace
