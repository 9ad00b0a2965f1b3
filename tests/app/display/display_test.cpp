#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/startup/snapshot.h"
#include "platform/ui/dialogs.h"
#include "tests/app/display/display_fixture.h"

namespace display_testing {
namespace {

using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// The folder the executable was started in (ctest's working folder for it), read before
// the run folder unit moves the process into a folder of its own that goes at exit.
std::string StartFolder() {
  char buffer[4096];
  return ::getcwd(buffer, sizeof buffer) != nullptr ? std::string(buffer) : std::string(".");
}
const std::string kStartFolder = StartFolder();

TEST(RealDisplay, DisplayOpens) {
  testing_x::TXSession& x = testing_x::XSession(SplitScreen());
  ASSERT_TRUE(x.Ok()) << x.Error();
  EXPECT_TRUE(win::gtk::OpenDisplay());
}

// --- The display as the hall sees it: placed, rendered, turning, on screen, and its exit.

TEST_F(RealDisplayTest, TheViewerShowsTheSlidesDoctorsBorderlessOnItsMonitorTurnsThemAndExitWritesTheSettings) {
  std::string slideAtExit;
  RunProgram([&] {
    ASSERT_TRUE(RunUntil([] { return TrayEmbedded() && !Options()->Visible(); }, 15000))
        << "the options window did not go to the tray";
    ASSERT_NE(Engine(), nullptr) << "the viewer's browser is not the WebKit engine";
    ASSERT_GE(SlideCount(), 2) << "the sample gives fewer than two slides";

    // Borderless over the second monitor, as the X server has it.
    const win::HWND viewer = Viewer()->Handle();
    ASSERT_TRUE(RunUntil([&] { return XViewable(viewer); }, 10000)) << "the viewer's window is not mapped";
    EXPECT_TRUE(GtkMapped(viewer));
    EXPECT_TRUE(GtkUndecorated(viewer));
    EXPECT_EQ(XWindowOf(viewer).Bounds, kViewerMonitor);
    EXPECT_EQ(Viewer()->BorderStyle(), ui::bsNone);

    // WebKit shows the doctors of the slide the viewer is on, then those of the next one.
    std::vector<std::string> first, second;
    const int firstSlide = WaitForShownSlide(first, 15000);
    ASSERT_NE(firstSlide, 0) << "the page never showed the doctors of the viewer's slide";
    EXPECT_THAT(first, Not(IsEmpty()));
    const int secondSlide = WaitForShownSlide(second, 10000, firstSlide);
    ASSERT_NE(secondSlide, 0) << "the slide did not turn after its interval";
    EXPECT_EQ(secondSlide, firstSlide % SlideCount() + 1);
    EXPECT_NE(first, second);

    // The screen as a person would see it, kept with the test's output, once WebKit has
    // painted the page there. The slide stands still for it: on a busy machine loading
    // and painting a page takes longer than this test's two-second interval, so each
    // turn's load replaced the last before WebKit drew it and the monitor stayed blank
    // all along; with the slide standing, the page is drawn, though well after it is
    // complete (over 15 s has been seen), hence the generous limit.
    Viewer()->tmSlideInterval()->SetEnabled(false);
    const int drawn = app::TFirstSlideSnapshot::DrawnColours;
    EXPECT_TRUE(RunUntil([&] { return win::gtk::ScreenColours(kViewerMonitor, drawn) >= drawn; }, 60000))
        << "the viewer's monitor stayed blank";
    const std::string png = kStartFolder + "/display_screenshot.png";
    std::string error;
    ASSERT_TRUE(win::gtk::SaveScreenPng(png, &error)) << error;
    std::printf("screenshot of the display: %s\n", png.c_str());
    const int colours = DistinctColours(png, kViewerMonitor, 64, &error);
    EXPECT_GE(colours, drawn) << "the viewer's monitor looks blank in " << png << " " << error;

    // Nothing is written until the program goes; the slide shown then is what it keeps.
    EXPECT_EQ(FileKey("Viewer.Slide.Number"), "1");

    // The program's own exit: "Выход" asks whether to end, Yes, clicked on the screen. The
    // options window's fields hold the slide of start-up, so once the slides have turned it
    // asks whether to save them too: No keeps the viewer as it is.
    std::vector<std::string> questions;
    Watch([&] {
      ui::TForm* box = ShownQuestion();
      if (box == nullptr || (!questions.empty() && questions.back() == rtl::StringToUtf8(box->Caption()))) return;
      questions.push_back(rtl::StringToUtf8(box->Caption()));
      const int answer = box->Caption() == u"Завершение работы" ? ui::mrYes : ui::mrNo;
      if (ui::TButton* button = ButtonOf(box, answer)) StartXdo(ClickAt(Centre(ScreenRect(button))));
    });
    Options()->actClose()->Execute();
    Watch(nullptr);
    ASSERT_FALSE(questions.empty()) << "no question came before the exit";
    EXPECT_EQ(questions.front(), "Завершение работы");
    EXPECT_TRUE(ui::Application()->Terminated()) << "the program did not end on Yes";
    slideAtExit = std::to_string(Viewer()->SlideNumber());
  });
  FStartup.Shutdown();
  EXPECT_EQ(FileKey("Viewer.Slide.Number"), slideAtExit);
}

// --- The operator at the tray and the options window, with real clicks and keys.

TEST_F(RealDisplayTest, TrayMenuAndOptionsWindowClickedOnScreenApplyTheSlideIntervalAndHideAndShowTheDisplay) {
  RunProgram([&] {
    ASSERT_TRUE(RunUntil([] { return TrayEmbedded() && !Options()->Visible(); }, 15000))
        << "the options window did not go to the tray";
    const win::HWND viewer = Viewer()->Handle();
    ASSERT_TRUE(RunUntil([&] { return XViewable(viewer); }, 10000));
    EXPECT_EQ(Viewer()->SlideInterval(), 2);

    // "Настройки" from the tray menu opens the options window.
    ASSERT_TRUE(ChooseFromTray(Options()->actOptions()));
    ASSERT_TRUE(RunUntil([] { return Options()->Visible() && XViewable(Options()->Handle()); }, 10000))
        << "the options window did not show";

    // A new interval typed over the old one (the whole text selected from its end), then
    // "Применить".
    const win::TPoint field = Centre(ScreenRect(Options()->edSlideInterval()));
    const win::TPoint apply = Centre(ScreenRect(Options()->BitBtn2()));
    std::vector<std::string> typing = ClickAt(field);
    for (const char* step : {"sleep", "0.1", "key", "End", "key", "shift+Home", "key", "7"}) typing.push_back(step);
    const auto typed = [] { return Options()->edSlideInterval()->Text() == u"7"; };
    ASSERT_TRUE(Xdo(typing, typed, 10000))
        << "the field shows " << rtl::StringToUtf8(Options()->edSlideInterval()->Text());
    const auto applied = [] { return Viewer()->SlideInterval() == 7; };
    ASSERT_TRUE(Xdo(ClickAt(apply), applied, 10000)) << "the interval was not applied";
    EXPECT_EQ(Viewer()->tmSlideInterval()->Interval(), 7000u);
    // The slide shown again after applying starts its interval once the browser drew it.
    EXPECT_TRUE(RunUntil([] { return Viewer()->tmSlideInterval()->Enabled(); }, 10000))
        << "the slide shown after applying was not drawn";
    EXPECT_EQ(app::TParamsManager::GetInstance()->GetParamsInt(u"Viewer.Slide.Interval"), 7);

    // "Закрыть" puts the window back into the tray.
    const auto inTray = [] { return !Options()->Visible() && TrayEmbedded(); };
    ASSERT_TRUE(Xdo(ClickAt(Centre(ScreenRect(Options()->BitBtn3()))), inTray, 10000))
        << "the options window did not close to the tray";

    // "Скрыть расписание": the viewer's window leaves the screen.
    ASSERT_TRUE(ChooseFromTray(Options()->actSwitchState()));
    EXPECT_TRUE(RunUntil([&] { return !Viewer()->Visible() && !XViewable(viewer) && !GtkMapped(viewer); }, 10000))
        << "the display was not hidden";

    // "Показать расписание": back, borderless over its monitor.
    ASSERT_TRUE(ChooseFromTray(Options()->actSwitchState()));
    EXPECT_TRUE(RunUntil([&] { return Viewer()->Visible() && XViewable(Viewer()->Handle()); }, 10000))
        << "the display was not shown again";
    EXPECT_EQ(XWindowOf(Viewer()->Handle()).Bounds, kViewerMonitor);
    EXPECT_TRUE(GtkUndecorated(Viewer()->Handle()));
  });
}

// --- The end time typed into its editor on screen.

TEST_F(RealDisplayTest, AnEndTimeTypedIntoTheOptionsWindowOnScreenIsApplied) {
  RunProgram([&] {
    ASSERT_TRUE(RunUntil([] { return TrayEmbedded() && !Options()->Visible(); }, 15000))
        << "the options window did not go to the tray";
    ASSERT_TRUE(ChooseFromTray(Options()->actOptions()));
    ASSERT_TRUE(RunUntil([] { return Options()->Visible() && XViewable(Options()->Handle()); }, 10000))
        << "the options window did not show";
    ASSERT_EQ(Options()->edEndTime()->Text(), u"20:00");

    // Clicked, the caret taken to the start, "1800" typed over the hours and minutes, and
    // Tab to leave the field (a key of its own: given in one xdotool run right after the
    // typing, the Tab does not arrive).
    std::vector<std::string> typing = ClickAt(Centre(ScreenRect(Options()->edEndTime())));
    for (const char* step : {"sleep", "0.1", "key", "Home", "type", "1800"}) typing.push_back(step);
    const auto typed = [] { return Options()->edEndTime()->Text() == u"18:00"; };
    ASSERT_TRUE(Xdo(typing, typed, 10000)) << "the field shows " << rtl::StringToUtf8(Options()->edEndTime()->Text());
    const auto left = [] { return !Options()->edEndTime()->Focused(); };
    ASSERT_TRUE(Xdo({"key", "Tab"}, left, 10000)) << "Tab did not leave the field";
    EXPECT_EQ(Options()->edEndTime()->Text(), u"18:00");
    const auto applied = [] {
      return app::TParamsManager::GetInstance()->GetParamsStr(u"Viewer.Schedule.Time.End") == u"18:00:00";
    };
    ASSERT_TRUE(Xdo(ClickAt(Centre(ScreenRect(Options()->BitBtn2()))), applied, 10000))
        << "the end time was not applied: "
        << rtl::StringToUtf8(app::TParamsManager::GetInstance()->GetParamsStr(u"Viewer.Schedule.Time.End"));
  });
  FStartup.Shutdown();
  EXPECT_EQ(FileKey("Viewer.Schedule.Time.End"), "18:00:00");
}

// --- The week timetable through the real week template.

TEST_F(RealDisplayTest, TheWeekTemplateShowsTheSlidesDoctors) {
  SetKey("Viewer.Schedule.Type", "1");
  WriteSettings();
  RunProgram([&] {
    ASSERT_TRUE(RunUntil([] { return TrayEmbedded() && !Options()->Visible(); }, 15000));
    ASSERT_NE(Engine(), nullptr);
    EXPECT_EQ(Viewer()->ScheduleType(), 1);
    ASSERT_TRUE(app::TimetableModule()->Schedule()->Count() > 0);
    EXPECT_TRUE(app::TimetableModule()->Schedule()->Items(0)->IsWeekly());
    std::vector<std::string> names;
    ASSERT_NE(WaitForShownSlide(names, 15000), 0) << "the week page never showed the slide's doctors";
    EXPECT_THAT(names, Not(IsEmpty()));
    EXPECT_THAT(Engine()->PageBytes(), HasSubstr("week: ["));
  });
}

}  // namespace
// --- A question over the stay-on-top options window.

TEST_F(RealDisplayTest, AQuestionBoxFromTheStayOnTopOptionsWindowStandsAboveItOnTheXServer) {
  RunProgram([&] {
    ASSERT_TRUE(RunUntil([] { return !Options()->Visible() && Viewer()->Visible(); }, 15000));
    Options()->actOptions()->Execute();
    // As with the display shown: the options window stays on top of it.
    Options()->SetFormStyle(ui::fsStayOnTop);
    ASSERT_TRUE(RunUntil([] { return XViewable(Options()->Handle()); }, 10000));
    Options()->edSlidePeopleCount()->SetValue(5);

    int boxIndex = -1, optionsIndex = -1;
    Watch([&] {
      ui::TForm* box = ShownQuestion();
      if (box == nullptr) return;
      boxIndex = XStackingIndex(box->Handle());
      optionsIndex = XStackingIndex(Options()->Handle());
      ui::CloseMessageBox(box->Handle(), ui::mrNo);
    });
    // "Закрыть" with a change asks whether to save.
    Options()->actCancel()->Execute();
    Watch(nullptr);
    ASSERT_GE(optionsIndex, 0);
    EXPECT_GT(boxIndex, optionsIndex) << "the box is below the options window";
  });
}

}  // namespace display_testing
