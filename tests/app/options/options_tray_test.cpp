// The tray: the icon's click and double click, hiding into it on activation and
// minimising, the display's show/hide action and the window's placement per monitor.
#include <gmock/gmock.h>

#include "platform/ui/menus.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "tests/app/options/options_fixture.h"

namespace options_testing {
namespace {

using ::testing::ElementsAre;

TEST_F(OptionsTest, TrayClickOpensTheMenuAtThePointerWithCurrentCaptionsAndDoubleClickOpensTheWindow) {
  app::TfrmOptions* form = Start();
  form->HideToTray();
  H.MoveTo(ui::TPoint{1500, 1000});
  std::vector<std::string> shown;
  H.OnIdle([&] {
    ASSERT_EQ(ui::PopupMenuLevelCount(), 1);
    ui::TMenuItem* items = form->PopupMenu1()->Items();
    for (int i = 0; i < items->Count(); ++i) shown.push_back(rtl::StringToUtf8(items->Items(i)->Caption()));
    H.Press(win::VK_ESCAPE);
  });
  form->TrayIcon1()->DeliverClick(ui::mbLeft);
  H.Advance(win::GetDoubleClickTime());
  EXPECT_EQ(H.IdleStepsLeft(), 0u);
  EXPECT_THAT(shown, ElementsAre("Настройки", "Скрыть расписание", "-", "Выход"));
  EXPECT_EQ(form->PopupMenu1()->PopupPoint(), (ui::TPoint{1500, 1000}));
  EXPECT_FALSE(form->Visible());

  form->TrayIcon1()->DeliverClick(ui::mbLeft);
  form->TrayIcon1()->DeliverDoubleClick();
  H.Advance(win::GetDoubleClickTime() * 2);
  EXPECT_TRUE(form->Visible());
  EXPECT_EQ(form->WindowState(), ui::wsNormal);
  EXPECT_FALSE(form->TrayIcon1()->Visible());
  EXPECT_EQ(ui::PopupMenuLevelCount(), 0);
}

TEST_F(OptionsTest, TheFirstActivationHidesTheWindowAndPlacesTheDisplayAgainLaterOnesDoNothing) {
  app::TfrmOptions* form = Start();
  Open();
  ASSERT_TRUE(form->Visible());
  // Placement keys changed meanwhile are read again.
  Settings()->SetParamsInt(u"Options.Top", 120);
  FViewer->SetBoundsRect(ui::TRect{10, 10, 200, 200});
  form->ApplicationEvents1Activate(nullptr);
  EXPECT_FALSE(form->Visible());
  EXPECT_TRUE(form->TrayIcon1()->Visible());
  EXPECT_EQ(form->WindowState(), ui::wsMinimized);
  EXPECT_TRUE(form->FirstStart());
  EXPECT_EQ(form->Top(), 120);
  EXPECT_TRUE(FViewer->Fullscreen());
  EXPECT_EQ(FViewer->BoundsRect(), (ui::TRect{1920, 0, 3200, 1024}));

  Open();
  form->ApplicationEvents1Activate(nullptr);
  EXPECT_TRUE(form->Visible());

  // Minimising the application hides the window into the tray.
  form->ApplicationEvents1Minimize(nullptr);
  EXPECT_FALSE(form->Visible());
  EXPECT_TRUE(form->TrayIcon1()->Visible());
}

TEST_F(OptionsTest, ThePlaceIsRememberedPerMonitorAndWrittenAtDestruction) {
  SetKey("Options.Monitor", "1");
  SetKey("Options.Top", "50");
  app::TfrmOptions* form = Start();
  Open();
  EXPECT_EQ(form->Left(), 1920 + 100);
  EXPECT_EQ(form->Top(), 50);

  // Before the first activation closing records the monitor only.
  form->SetLeft(300);
  form->actCancel()->Execute();
  EXPECT_EQ(form->MonitorNumber(), 0);
  EXPECT_EQ(form->StoredLeft(), 100);

  form->ApplicationEvents1Activate(nullptr);
  Open();
  EXPECT_EQ(form->Left(), 1920 + 100);
  form->SetLeft(1920 + 250);
  form->actCancel()->Execute();
  EXPECT_EQ(form->MonitorNumber(), 1);
  EXPECT_EQ(form->StoredLeft(), 250);

  FreeOptions();
  EXPECT_EQ(Stored(u"Options.Monitor"), "1");
  EXPECT_EQ(Stored(u"Options.Left"), "250");
  EXPECT_EQ(Stored(u"Options.Top"), "50");
  const std::string file = FDir.Read("clinic_display.ini");
  EXPECT_NE(file.find("Options.Left=250"), std::string::npos) << file;
  EXPECT_NE(file.find("Custom.Key=1"), std::string::npos) << file;
}

TEST_F(OptionsTest, SwitchingTheDisplayHidesItAndShowsItAfterApplyingKeepingTheWindowOnTop) {
  app::TfrmOptions* form = Start();
  ASSERT_TRUE(FViewer->Fullscreen());
  form->actSwitchState()->Update();
  EXPECT_EQ(form->actSwitchState()->Caption(), u"Скрыть расписание");

  // From the tray menu with the window hidden: no apply, the display goes.
  form->actSwitchState()->Execute();
  H.Pump();
  EXPECT_FALSE(FViewer->Visible());
  EXPECT_EQ(FViewer->BorderStyle(), ui::bsSizeable);
  EXPECT_EQ(Stored(u"Viewer.Monitor.Visible"), "0");
  form->actSwitchState()->Update();
  EXPECT_EQ(form->actSwitchState()->Caption(), u"Показать расписание");

  // From the shown window: the options are applied first, without a box.
  Open();
  EXPECT_EQ(form->FormStyle(), ui::fsNormal);
  EXPECT_EQ(form->BitBtn1()->Caption(), u"Показать расписание");
  form->edSlidePeopleCount()->SetValue(4);
  form->actSwitchState()->Execute();
  H.Pump();
  EXPECT_TRUE(H.Dialogs().empty());
  EXPECT_EQ(Stored(u"Viewer.Slide.People.Count"), "4");
  EXPECT_TRUE(FViewer->Visible());
  EXPECT_EQ(FViewer->BorderStyle(), ui::bsNone);
  EXPECT_EQ(FViewer->BoundsRect(), (ui::TRect{1920, 0, 3200, 1024}));
  EXPECT_EQ(form->FormStyle(), ui::fsStayOnTop);
  // The idle update brings the button's caption along.
  H.Pump();
  EXPECT_EQ(form->BitBtn1()->Caption(), u"Скрыть расписание");

  // Another monitor applied while shown moves the display there.
  form->cbMonitors()->SetItemIndex(0);
  form->actSaveOptions()->Execute();
  H.Pump();
  EXPECT_EQ(FViewer->BoundsRect(), (ui::TRect{0, 0, 1920, 1080}));
  EXPECT_EQ(Stored(u"Viewer.Monitor"), "0");

  // Hiding from the shown window applies nothing and makes the window ordinary again.
  form->edSlideInterval()->SetValue(20);
  form->actSwitchState()->Execute();
  EXPECT_FALSE(FViewer->Visible());
  EXPECT_EQ(FViewer->SlideInterval(), 10);
  EXPECT_EQ(form->FormStyle(), ui::fsNormal);
}

}  // namespace
}  // namespace options_testing
