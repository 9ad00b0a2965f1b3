// The display with nobody at it: a failed load never shows a false page, start-up does not
// wait for a box to be answered, and a box about a failed load closes itself once a load
// succeeds.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "logging/level.h"
#include "platform/ui/dialogs.h"
#include "tests/app/log_capture.h"
#include "tests/app/program_run.h"
#include "tests/app/startup/startup_fixture.h"

namespace startup_testing {
namespace {

using ::testing::HasSubstr;
using ::testing::Not;
using peers::ClinicFault;

// How the service fails at start-up, and how it is mended.
struct TStartFault {
  const char* Name;
  std::function<void(peers::ClinicDouble&, int& Port)> Break;
  std::function<void(peers::ClinicDouble&, int Port)> Mend;
};

void Persistent(peers::ClinicDouble& Double, ClinicFault Fault) { Double.AddFault("*", Fault.Always()); }

const TStartFault kStartFaults[] = {
    {"WrongPassword", [](peers::ClinicDouble& D, int&) { D.SetCredentials("display", "changed"); },
     [](peers::ClinicDouble& D, int) { D.SetCredentials("display", "secret"); }},
    {"Unreachable",
     [](peers::ClinicDouble& D, int& Port) {
       Port = D.Port();
       D.Stop();
     },
     [](peers::ClinicDouble& D, int Port) { D.Start(Port); }},
    {"Http500", [](peers::ClinicDouble& D, int&) { Persistent(D, ClinicFault::HttpStatus(500, "Internal Server Error")); },
     [](peers::ClinicDouble& D, int) { D.ClearFaults(); }},
    {"RpcError", [](peers::ClinicDouble& D, int&) { Persistent(D, ClinicFault::RpcError(-32000, "База недоступна")); },
     [](peers::ClinicDouble& D, int) { D.ClearFaults(); }},
    {"MalformedAnswer", [](peers::ClinicDouble& D, int&) { Persistent(D, ClinicFault::RawBody("<html>busy</html>")); },
     [](peers::ClinicDouble& D, int) { D.ClearFaults(); }},
};

class UnattendedStartTest : public StartupTest, public ::testing::WithParamInterface<TStartFault> {};

TEST_P(UnattendedStartTest, TheDisplayStandsBehindTheUnansweredBoxAndTheBoxGoesWhenTheServiceIsBack) {
  const TStartFault& fault = GetParam();
  SetKey("Viewer.Update.Schedule.Interval", "1");
  WriteSettings();
  int port = 0;
  fault.Break(FDouble, port);
  apptest::LogCapture log(app::TErrorBoxHandler::LoggerName, logging::Info);

  // Nobody answers the box: the steps run inside its loop.
  H.ShowNextDialog();
  H.OnIdle([&] {
    ASSERT_EQ(ui::OpenMessageBoxes().size(), 1u);
    ASSERT_NE(Viewer(), nullptr);
    ASSERT_NE(app::frmSlids, nullptr);
    // The viewer is on its monitor (the second), blank, with its refresh armed.
    EXPECT_TRUE(Viewer()->Visible());
    EXPECT_EQ(Viewer()->BoundsRect(), (ui::TRect{1920, 0, 3200, 1024}));
    EXPECT_EQ(Engine()->PagesLoaded(), 0);
    EXPECT_EQ(Page(), "");
    EXPECT_TRUE(Viewer()->tmUpdateInterval()->Enabled());
    EXPECT_FALSE(Viewer()->tmSlideInterval()->Enabled());

    fault.Mend(FDouble, port);
    H.Advance(60000);
    // The stored slide 2 of the sample timetable.
    EXPECT_THAT(Page(), HasSubstr("Попова"));
  });
  FStartup.Start();

  EXPECT_EQ(H.IdleStepsLeft(), 0u);
  ASSERT_EQ(H.Dialogs().size(), 1u);
  EXPECT_FALSE(H.Dialogs()[0].Text.empty());
  EXPECT_TRUE(ui::OpenMessageBoxes().empty());
  EXPECT_FALSE(FStartup.ErrorBox()->BoxOpen());
  EXPECT_EQ(log.Containing(u"error box of a failed load was closed").size(), 1u);
  EXPECT_TRUE(Viewer()->tmSlideInterval()->Enabled());

  H.OnIdle([] { ui::Application()->Terminate(); });
  FStartup.Run();
}

INSTANTIATE_TEST_SUITE_P(StartFaults, UnattendedStartTest, ::testing::ValuesIn(kStartFaults),
                         [](const ::testing::TestParamInfo<TStartFault>& Info) { return Info.param.Name; });

// --- The service away while the display runs.

TEST_F(StartupTest, AnOutageBoxClosesItselfOnceAReloadSucceedsAndSlidesKeepTurning) {
  SetKey("Viewer.Update.Schedule.Interval", "1");
  WriteSettings();
  FStartup.Start();
  ASSERT_TRUE(H.Dialogs().empty());
  apptest::LogCapture log(app::TErrorBoxHandler::LoggerName, logging::Info);
  const int port = FDouble.Port();

  H.OnIdle([&] {
    FDouble.Stop();
    H.ShowNextDialog();
    // The first failed reload opens the box; its loop runs the next step.
    H.Advance(60000);
  });
  H.OnIdle([&] {
    ASSERT_EQ(ui::OpenMessageBoxes().size(), 1u);
    const std::string lastGood = Page();
    EXPECT_THAT(lastGood, HasSubstr("{workname:"));
    // Three minutes away: the errors are logged, no second box, and the slides turn on
    // the last good timetable.
    const int pages = Engine()->PagesLoaded();
    H.Advance(3 * 60000);
    EXPECT_EQ(ui::OpenMessageBoxes().size(), 1u);
    EXPECT_EQ(FStartup.ErrorBox()->Suppressed(), 3);
    EXPECT_GE(Engine()->PagesLoaded(), pages + 18);
    EXPECT_THAT(Page(), HasSubstr("{workname:"));

    FDouble.Start(port);
    H.Advance(60000);
  });
  H.OnIdle([&] {
    // The box closed itself; nothing was answered.
    EXPECT_TRUE(ui::OpenMessageBoxes().empty());
    EXPECT_EQ(H.Dialogs().size(), 1u);
    EXPECT_EQ(log.Containing(u"error box of a failed load was closed").size(), 1u);
    EXPECT_TRUE(Viewer()->tmSlideInterval()->Enabled());
    ui::Application()->Terminate();
  });
  FStartup.Run();
  EXPECT_EQ(H.IdleStepsLeft(), 0u);
}

// A box about something else than a load stays until it is answered.
TEST_F(StartupTest, ABoxNotAboutALoadStaysWhenALoadSucceeds) {
  FStartup.Start();
  H.ShowNextDialog();
  H.OnIdle([&] {
    ASSERT_EQ(ui::OpenMessageBoxes().size(), 1u);
    FStartup.ErrorBox()->LoadSucceeded();
    Viewer()->UpdateSchedule();
    EXPECT_EQ(ui::OpenMessageBoxes().size(), 1u);
    ASSERT_TRUE(ui::CloseMessageBox(ui::OpenMessageBoxes()[0], win::IDOK));
  });
  FStartup.ErrorBox()->HandleException(nullptr, rtl::Exception(u"Something else"));
  EXPECT_TRUE(ui::OpenMessageBoxes().empty());
  EXPECT_EQ(H.IdleStepsLeft(), 0u);
}

}  // namespace
}  // namespace startup_testing

namespace startup_testing {
namespace {

// --- The end of the session by a signal.

TEST_F(StartupTest, SigtermEndsTheProgramAsAtLogOffAndTheAppliedOptionsAreWritten) {
  FStartup.Start();
  H.OnIdle([&] {
    Options()->TrayIcon1()->DeliverDoubleClick();
    ASSERT_TRUE(Options()->Visible());
    Options()->edSlidePeopleCount()->SetValue(4);
    H.Click(Options()->BitBtn2()->Handle());
    ASSERT_EQ(Viewer()->SlidePeopleCount(), 4);
    ::raise(SIGTERM);
    // The signal arrives on a thread of its own: wait for its message, asking nothing.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!ui::Application()->Terminated() && std::chrono::steady_clock::now() < deadline) {
      H.Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(ui::Application()->Terminated());
  });
  FStartup.Run();
  FStartup.Shutdown();
  EXPECT_TRUE(H.Dialogs().empty());
  const std::vector<std::string> lines = SettingsLines();
  EXPECT_THAT(lines, ::testing::Contains("Viewer.Slide.People.Count=4"));
  EXPECT_THAT(lines, ::testing::Contains("Options.Monitor=0"));
}

// The same while slides turn: a reload from a service that takes its time is cut short,
// shown in no box, and the session ends with the settings written.
TEST_F(StartupTest, SigtermDuringAReloadFromASlowServiceEndsTheSessionAtOnceWithoutABox) {
  FStartup.Start();
  H.OnIdle([&] {
    ASSERT_TRUE(Viewer()->tmSlideInterval()->Enabled());
    Viewer()->SetUpdateInterval(1);
    FDouble.ClearRequests();
    FDouble.AddFault("*", peers::ClinicFault::Delay(60000).Always());
    std::thread stopper([this] {
      while (FDouble.Requests().empty()) std::this_thread::sleep_for(std::chrono::milliseconds(5));
      ::raise(SIGTERM);
    });
    // The refresh tick: its call waits on the double until the stop cuts it short.
    H.Advance(60000);
    stopper.join();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    while (!ui::Application()->Terminated() && std::chrono::steady_clock::now() < deadline) {
      H.Pump();
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    EXPECT_TRUE(ui::Application()->Terminated());
  });
  apptest::LogCapture log(app::TErrorBoxHandler::LoggerName, logging::Info);
  FStartup.Run();
  FStartup.Shutdown();
  EXPECT_TRUE(H.Dialogs().empty());
  EXPECT_EQ(FDouble.Requests().size(), 1u);
  EXPECT_EQ(log.Containing(u"Not shown, the program is ending").size(), 1u);
  EXPECT_THAT(SettingsLines(), ::testing::Contains("Viewer.Update.Schedule.Interval=1"));
}

}  // namespace
}  // namespace startup_testing

namespace startup_testing {
namespace {

// Waits until the program asked the double for the timetable: it is up then, its back end
// chosen and its signals routed.
bool WaitForScheduleRequest(const peers::ClinicDouble& Double) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (Double.Requests("schedule").empty() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  return !Double.Requests("schedule").empty();
}

TEST_F(StartupTest, TheRunningProgramEndsWithCode0OnSigtermAndWritesItsSettings) {
  app_testing::TProgramRun program;
  ASSERT_TRUE(program.Ready());
  // No placement keys yet: only the program's orderly end writes them.
  std::erase_if(FKeys, [](const auto& Key) { return Key.first.rfind("Options.", 0) == 0; });
  ASSERT_TRUE(app_testing::WriteFileBytes(program.File("clinic_display.ini"), app_testing::SettingsText(FKeys)));
  program.Start("CLINIC_DISPLAY_BACKEND=headless");

  ASSERT_TRUE(WaitForScheduleRequest(FDouble)) << program.Output();
  program.Signal(SIGTERM);
  EXPECT_EQ(program.WaitForExit(), 0) << program.Output();

  const std::string settings = app_testing::ReadFileBytes(program.File("clinic_display.ini"));
  EXPECT_THAT(settings, HasSubstr("Options.Monitor=0"));
  EXPECT_THAT(settings, HasSubstr("Options.Top="));
  EXPECT_THAT(settings, HasSubstr("Viewer.Slide.People.Count=3"));
  EXPECT_THAT(program.Output(), HasSubstr("SIGTERM: ending the session"));
}

// A supervisor that kills ten seconds after its stop must not lose the session's settings
// to a service that takes longer to answer: the stop cuts the call short.
TEST_F(StartupTest, SigtermDuringTheStartUpLoadFromASlowServiceEndsAtOnceAndWritesTheSettings) {
  app_testing::TProgramRun program;
  ASSERT_TRUE(program.Ready());
  std::erase_if(FKeys, [](const auto& Key) { return Key.first.rfind("Options.", 0) == 0; });
  ASSERT_TRUE(app_testing::WriteFileBytes(program.File("clinic_display.ini"), app_testing::SettingsText(FKeys)));
  // Far longer than the wait below: a call that is not cut short keeps the program up.
  FDouble.AddFault("*", peers::ClinicFault::Delay(60000).Always());
  program.Start("CLINIC_DISPLAY_BACKEND=headless");

  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  while (FDouble.Requests().empty() && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  ASSERT_FALSE(FDouble.Requests().empty()) << program.Output();
  const auto stopped = std::chrono::steady_clock::now();
  program.Signal(SIGTERM);
  EXPECT_EQ(program.WaitForExit(30), 0) << program.Output();
  std::printf("ended %lld ms after SIGTERM\n",
              static_cast<long long>(std::chrono::duration_cast<std::chrono::milliseconds>(
                                         std::chrono::steady_clock::now() - stopped)
                                         .count()));
  // One call was sent; the rest of the start-up load was not.
  EXPECT_EQ(FDouble.Requests().size(), 1u);
  const std::string settings = app_testing::ReadFileBytes(program.File("clinic_display.ini"));
  EXPECT_THAT(settings, HasSubstr("Options.Monitor=0"));
  EXPECT_THAT(settings, HasSubstr("Viewer.Slide.People.Count=3"));
  EXPECT_THAT(settings, HasSubstr("Viewer.Slide.Number=2"));
  EXPECT_THAT(program.Output(), HasSubstr("SIGTERM: ending the session"));
  EXPECT_THAT(program.Output(), Not(HasSubstr("rror")));
}

// A run without a display, or told to run headless, never maps the GTK back end or what
// it needs: their relocation alone cost a start more than all its own work.
TEST_F(StartupTest, AHeadlessRunMapsNeitherGtkNorWebKit) {
  const char* environments[] = {"", "DISPLAY=:0 CLINIC_DISPLAY_BACKEND=headless"};
  for (const char* environment : environments) {
    SCOPED_TRACE(environment);
    FDouble.ClearRequests();
    app_testing::TProgramRun program;
    ASSERT_TRUE(program.Ready());
    ASSERT_TRUE(app_testing::WriteFileBytes(program.File("clinic_display.ini"), app_testing::SettingsText(FKeys)));
    program.Start(environment);
    ASSERT_TRUE(WaitForScheduleRequest(FDouble)) << program.Output();
    const std::string maps = program.Maps();
    EXPECT_THAT(maps, HasSubstr("clinic_display"));
    for (const char* library : {"libvd_gtk", "libgtk-3", "libgdk-3", "libwebkit2gtk", "libjavascriptcoregtk"})
      EXPECT_THAT(maps, Not(HasSubstr(library)));
    program.Signal(SIGTERM);
    EXPECT_EQ(program.WaitForExit(), 0) << program.Output();
  }
}

}  // namespace
}  // namespace startup_testing
