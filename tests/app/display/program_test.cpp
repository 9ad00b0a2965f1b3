// The program itself on the real display, where it loads its GTK back end from the module
// beside it: the first slide of the week timetable shown through WebKit, saved as the
// demo saves it, and the program's own exit.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/app/app_windows_fixture.h"
#include "tests/app/display/display_fixture.h"
#include "tests/app/program_run.h"
#include "tests/peers/clinic/clinic_double.h"
#include "tests/support/x_session.h"

namespace display_testing {
namespace {

using ::testing::HasSubstr;

TEST(ProgramOnRealDisplay, ShowsTheFirstSlideThroughTheGtkBackEndItLoads) {
  testing_x::TXSession& x = testing_x::XSession(SplitScreen());
  ASSERT_TRUE(x.Ok()) << x.Error();
  peers::ClinicDouble clinic;
  clinic.Start();
  app_testing::TProgramRun program;
  ASSERT_TRUE(program.Ready());
  app_testing::TSettingsKeys keys = app_testing::ViewerKeys(
      clinic.Url(), VD_SOURCE_DIR "/app/templates/day.html", VD_SOURCE_DIR "/app/templates/week.html");
  app_testing::SetKey(keys, "Viewer.Schedule.Type", "1");
  ASSERT_TRUE(app_testing::WriteFileBytes(program.File("clinic_display.ini"), app_testing::SettingsText(keys)));
  const std::string snapshot = program.File("snapshot");
  ASSERT_TRUE(std::filesystem::create_directory(snapshot));

  // The leak check of a sanitizer build stays off for this run: it crashes walking the
  // dynamic thread-local storage of libraries loaded at run time (GTK's and WebKit's
  // here). The program's code is checked for leaks by the in-process runs.
  program.Start("DISPLAY=" + x.Display() +
                " NO_AT_BRIDGE=1 LSAN_OPTIONS=detect_leaks=0 CLINIC_DISPLAY_BACKEND=gtk CLINIC_DISPLAY_SNAPSHOT=" +
                snapshot);
  EXPECT_EQ(program.WaitForExit(180), 0) << program.Output();
  EXPECT_THAT(app_testing::ReadFileBytes(snapshot + "/page.html"), HasSubstr("week: ["));
  EXPECT_GT(std::filesystem::file_size(snapshot + "/screen.png"), 0u) << program.Output();
  clinic.Stop();
}

}  // namespace
}  // namespace display_testing
