// What a user does with the program's windows, played by injected input alone on the
// headless back end: one form with every kind of control the program uses, and the
// life of the program's forms across two monitors, the topmost band, minimising, the
// application's loop and an error in a click handler.

#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/utf.h"
#include "platform/ui/actions.h"
#include "platform/ui/comctrls.h"
#include "platform/ui/edit.h"
#include "platform/ui/lists.h"
#include "platform/ui/mask_edit.h"
#include "platform/ui/menus.h"
#include "platform/ui/page_control.h"
#include "platform/ui/spin_edit.h"
#include "platform/ui/stdctrls.h"
#include "platform/ui/tray_icon.h"
#include "platform/win/dialogs.h"
#include "tests/platform/ui/std_fixture.h"

namespace {

using namespace ui;
using win::headless::ksAlt;

TPoint CentreOf(const TRect& R) { return TPoint{(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2}; }

class ShowcaseTest : public TStdTest {
 protected:
  // A modal dialog with an edit holding the focus, a default OK and a cancel button.
  TForm* MakeDialog() {
    TForm* Dialog = MakeForm(250, 250, 300, 150);
    auto* Edit = Make<TEdit>(10, 10, 120, 21, Dialog);
    auto* Ok = Make<TButton>(110, 100, 75, 25, Dialog);
    Ok->SetCaption(u"OK");
    Ok->SetDefault(true);
    Ok->SetModalResult(mrOk);
    auto* Cancel = Make<TButton>(200, 100, 75, 25, Dialog);
    Cancel->SetCaption(u"Cancel");
    Cancel->SetCancel(true);
    Cancel->SetModalResult(mrCancel);
    Dialog->SetActiveControl(Edit);
    return Dialog;
  }
};

TEST_F(ShowcaseTest, EveryControlOfTheProgramAnswersTheUsersInput) {
  Form->SetBounds(100, 100, 520, 460);
  auto* Bar = rtl::Create<TToolBar>(Owner);
  Bar->SetParent(Form);
  auto* Bold = rtl::Create<TToolButton>(Owner);
  Bold->SetStyle(tbsCheck);
  Bold->SetParent(Bar);
  auto* Status = rtl::Create<TStatusBar>(Owner);
  Status->SetParent(Form);
  Status->Panels()->Add()->SetWidth(120);
  Status->Panels()->Add();
  Bold->SetOnClick([&](TObject*) { Status->Panels()->Items(1)->SetText(Bold->Down() ? u"Bold" : u""); });

  // Typing a time into a masked edit.
  auto* Time = Make<TMaskEdit>(10, 40, 80, 21);
  Time->SetEditMask(u"!90:00;1;_");
  H.Click(Time->Handle(), TPoint{2, 10});
  H.Type(u"0930");
  EXPECT_EQ(Time->EditText(), u"09:30");
  EXPECT_EQ(Time->Text(), u"09:30");

  // Stepping a spin edit past its limits.
  auto* Spin = Make<TSpinEdit>(100, 40, 80, 21);
  Spin->SetMinValue(0);
  Spin->SetMaxValue(3);
  auto SpinButton = [&](bool Up) {
    TSpinButton* Button = Spin->Button();
    TPoint P{Button->ClientWidth() / 2, Up ? 3 : Button->ClientHeight() - 3};
    win::ClientToScreen(Button->Handle(), P);
    return P;
  };
  for (int I = 0; I < 5; ++I) H.Click(SpinButton(true));
  EXPECT_EQ(Spin->Value(), 3);
  H.Press(win::VK_UP);
  EXPECT_EQ(Spin->Value(), 3);
  for (int I = 0; I < 5; ++I) H.Click(SpinButton(false));
  EXPECT_EQ(Spin->Value(), 0);

  // Ticking the items of a check list.
  auto* Departments = Make<TCheckListBox>(10, 70, 150, 60);
  for (const char16_t* Text : {u"Терапия", u"Хирургия", u"Педиатрия"}) Departments->Items()->Add(Text);
  H.Click(Departments->Handle(), TPoint{8, 0 * Row + 6});
  H.Click(Departments->Handle(), TPoint{8, 2 * Row + 6});
  H.Click(Departments->Handle(), TPoint{8, 0 * Row + 6});
  EXPECT_FALSE(Departments->Checked(0));
  EXPECT_FALSE(Departments->Checked(1));
  EXPECT_TRUE(Departments->Checked(2));

  // Choosing a combo item: the drop-down opens on a click, a click on an item chooses it.
  auto* Interval = Make<TComboBox>(170, 70, 150, 21);
  Interval->SetStyle(csDropDownList);
  for (const char16_t* Text : {u"5 s", u"10 s", u"30 s"}) Interval->Items()->Add(Text);
  std::vector<int> Chosen;
  Interval->SetOnChange([&](TObject*) { Chosen.push_back(Interval->ItemIndex()); });
  H.Click(Interval->Handle());
  ASSERT_TRUE(Interval->DroppedDown());
  H.Click(Interval->ListBox()->Handle(), TPoint{20, 2 * Row + Row / 2});
  EXPECT_FALSE(Interval->DroppedDown());
  EXPECT_EQ(Interval->ItemIndex(), 2);
  EXPECT_EQ(Interval->Text(), u"30 s");
  EXPECT_EQ(Chosen, std::vector<int>{2});

  // Switching tabs by clicking a tab.
  auto* Pages = Make<TPageControl>(10, 140, 300, 120);
  for (const char16_t* Caption : {u"Отделы", u"Врачи"}) {
    auto* Sheet = rtl::Create<TTabSheet>(Owner);
    Sheet->SetCaption(Caption);
    Sheet->SetPageControl(Pages);
  }
  H.Click(Pages->Handle(), CentreOf(Pages->TabRect(1)));
  EXPECT_EQ(Pages->ActivePageIndex(), 1);
  H.Click(Pages->Handle(), CentreOf(Pages->TabRect(0)));
  EXPECT_EQ(Pages->ActivePageIndex(), 0);

  // A popup menu opened by a right click, and an item chosen in it.
  auto* Target = Make<TBox>(330, 40, 60, 20);
  auto* Menu = rtl::Create<TPopupMenu>(Owner);
  Target->SetPopupMenu(Menu);
  std::vector<std::string> Picked;
  for (const char16_t* Caption : {u"&Refresh", u"&Options", u"E&xit"}) {
    auto* Item = rtl::Create<TMenuItem>(Menu);
    Item->SetCaption(Caption);
    Item->SetOnClick([&Picked, Item](TObject*) { Picked.push_back(rtl::StringToUtf8(Item->Caption())); });
    Menu->Items()->Add(Item);
  }
  H.OnIdle([&] {
    ASSERT_EQ(PopupMenuLevelCount(), 1);
    TRect R{};
    ASSERT_TRUE(GetPopupMenuItemRect(0, Menu->Items()->Items(1), R));
    H.Click(CentreOf(R));
  });
  H.Click(Target->Handle(), std::nullopt, win::mkRight);
  EXPECT_EQ(Picked, std::vector<std::string>{"&Options"});
  EXPECT_EQ(PopupMenuLevelCount(), 0);

  // The idle update of an action changes its button's caption after the user's ticks.
  auto* Actions = rtl::Create<TActionList>(Form);
  auto* Save = rtl::Create<TAction>(Form);
  Save->SetActionList(Actions);
  Save->SetOnExecute([](TObject*) {});
  Save->SetOnUpdate([&](TObject*) {
    int Count = 0;
    for (int I = 0; I < Departments->Count(); ++I) Count += Departments->Checked(I) ? 1 : 0;
    Save->SetCaption(u"Save " + rtl::IntToStr(Count));
  });
  auto* SaveButton = Make<TButton>(330, 80, 120, 25);
  SaveButton->SetAction(Save);
  H.Click(Departments->Handle(), TPoint{8, 1 * Row + 6});
  EXPECT_EQ(SaveButton->Caption(), u"Save 2");
  H.Click(Departments->Handle(), TPoint{8, 2 * Row + 6});
  EXPECT_EQ(SaveButton->Caption(), u"Save 1");

  // Modal forms: one closed by Enter, one by Esc.
  std::vector<TModalResult> Results;
  auto* ModalButton = Make<TButton>(330, 110, 120, 25);
  ModalButton->SetOnClick([&](TObject*) {
    TForm* Dialog = MakeDialog();
    Results.push_back(Dialog->ShowModal());
    rtl::Free(Dialog);
  });
  H.OnIdle([&] { H.Press(win::VK_RETURN); });
  H.Click(ModalButton->Handle());
  H.OnIdle([&] { H.Press(win::VK_ESCAPE); });
  H.Click(ModalButton->Handle());
  EXPECT_EQ(Results, (std::vector<TModalResult>{mrOk, mrCancel}));

  // A message box answered by the script.
  int Answer = 0;
  auto* AskButton = Make<TButton>(330, 140, 120, 25);
  AskButton->SetOnClick(
      [&](TObject*) { Answer = Application()->MessageBox(u"Leave the timetable?", u"Exit", win::MB_YESNO); });
  H.AnswerNextMessageBox(win::IDNO, u"Leave the timetable?");
  H.Click(AskButton->Handle());
  EXPECT_EQ(Answer, win::IDNO);

  // A tool button and the status bar that reports it.
  H.Click(Bold->ClientToScreen(TPoint{5, 5}));
  EXPECT_TRUE(Bold->Down());
  EXPECT_EQ(Status->Panels()->Items(1)->Text(), u"Bold");

  // A double click on the tray icon.
  auto* Tray = rtl::Create<TTrayIcon>(Owner);
  int Opened = 0;
  Tray->SetOnDblClick([&](TObject*) { ++Opened; });
  Tray->SetVisible(true);
  Tray->DeliverDoubleClick();
  EXPECT_EQ(Opened, 1);
  EXPECT_EQ(H.IdleStepsLeft(), 0u);
  EXPECT_EQ(H.AnswersLeft(), 0u);
}

TEST_F(ShowcaseTest, TheProgramsFormsLiveAcrossMonitorsTheTopBandTheTrayAndErrors) {
  H.SetMonitors({{gfx::TRect{0, 0, 1280, 1024}, gfx::TRect{0, 0, 1280, 984}, u"one"},
                 {gfx::TRect{1280, 0, 3200, 1080}, gfx::TRect{1280, 0, 3200, 1040}, u"two"}});
  TApplication* App = Application();
  auto* Main = App->CreateForm<TForm>();
  Main->SetBounds(1400, 100, 400, 300);
  auto* Slides = MakeForm(0, 0, 100, 100);
  Slides->SetBorderStyle(bsNone);
  auto* Failing = Make<TButton>(10, 10, 100, 25, Main);
  int Clicks = 0;
  Failing->SetOnClick([&](TObject*) {
    if (++Clicks == 1) throw rtl::EConvertError(u"'abc' is not a valid integer value");
  });

  std::vector<std::string> Steps;
  H.OnIdle([&] {
    // Both forms on the second monitor; the slides cover it.
    EXPECT_EQ(Main->Monitor(), Screen()->Monitors(1));
    Slides->Show();
    Slides->SetBoundsRect(Screen()->Monitors(1)->BoundsRect());
    EXPECT_EQ(Slides->Monitor(), Screen()->Monitors(1));
    EXPECT_EQ(WindowRect(Slides), (gfx::TRect{1280, 0, 3200, 1080}));

    // Stay on top, and back.
    Slides->SetFormStyle(fsStayOnTop);
    EXPECT_NE(ExStyle(Slides) & win::WS_EX_TOPMOST, 0u);
    Slides->SetFormStyle(fsNormal);
    EXPECT_EQ(ExStyle(Slides) & win::WS_EX_TOPMOST, 0u);

    // Minimised by the user and restored.
    win::SendMessage(Main->Handle(), win::WM_SYSCOMMAND, win::SC_MINIMIZE, 0);
    EXPECT_TRUE(win::IsIconic(Main->Handle()));
    EXPECT_EQ(Main->WindowState(), wsMinimized);
    win::SendMessage(Main->Handle(), win::WM_SYSCOMMAND, win::SC_RESTORE, 0);
    EXPECT_FALSE(win::IsIconic(Main->Handle()));
    EXPECT_EQ(Main->WindowState(), wsNormal);
    EXPECT_EQ(WindowRect(Main), (gfx::TRect{1400, 100, 1800, 400}));
    Steps.push_back("placed");
  });
  H.OnIdle([&] {
    // An error in a click handler reaches the default handler's box; the program goes on.
    H.AnswerNextMessageBox(win::IDOK, u"'abc' is not a valid integer value");
    H.Click(Failing->Handle());
    EXPECT_EQ(H.AnswersLeft(), 0u);
    H.Advance(1000);
    H.Click(Failing->Handle());
    EXPECT_EQ(Clicks, 2);
    Steps.push_back("recovered");
  });
  H.OnIdle([&] {
    Steps.push_back("closing");
    win::SetActiveWindow(Main->Handle());
    H.Press(win::VK_F4, ksAlt);
  });
  App->Run();
  EXPECT_TRUE(App->Terminated());
  EXPECT_EQ(Steps, (std::vector<std::string>{"placed", "recovered", "closing"}));
  ASSERT_EQ(H.Dialogs().size(), 1u);
  EXPECT_EQ(H.Dialogs()[0].Kind, u"MessageBox");
  EXPECT_EQ(H.IdleStepsLeft(), 0u);
}

}  // namespace
