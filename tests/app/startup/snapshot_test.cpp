#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "app/startup/snapshot.h"
#include "tests/app/startup/startup_fixture.h"

namespace startup_testing {
namespace {

using ::testing::HasSubstr;

// The watcher's own writers: the headless screen and the headless engine's page, drawn
// when Drawn says so.
app::TSnapshotWriters Writers(win::headless::THeadless& H, const bool& Drawn) {
  return {[&H](const std::string& Path, std::string&) {
            H.SavePng(Path);
            return true;
          },
          [] {
            auto* engine = app::frmViewer != nullptr
                               ? static_cast<ui::THeadlessBrowserEngine*>(app::frmViewer->WebBroser()->Engine())
                               : nullptr;
            return engine != nullptr ? engine->Bytes() : std::string();
          },
          [&Drawn] { return Drawn; }};
}

TEST_F(StartupTest, SnapshotSavesTheFirstSlideOnceDrawnAndEndsTheProgram) {
  FStartup.Start();
  bool drawn = false;
  app::TFirstSlideSnapshot snapshot(Native("snap/"), Writers(H, drawn));
  // Shown and complete, but not yet on the screen: however long that takes, short of the
  // limit, nothing is saved.
  H.Advance(app::TFirstSlideSnapshot::SlideTimeout / 2);
  EXPECT_EQ(snapshot.ExitCode(), -1);
  EXPECT_FALSE(Exists("snap/screen.png"));
  drawn = true;
  H.OnIdle([&] { H.Advance(1000); });
  FStartup.Run();

  EXPECT_EQ(snapshot.ExitCode(), 0);
  EXPECT_TRUE(Exists("snap/screen.png"));
  const std::string page = Read("snap/page.html");
  EXPECT_EQ(page, Page());
  EXPECT_THAT(page, HasSubstr("fio:"));
  FStartup.Shutdown();
  std::remove(Native("snap/screen.png").c_str());
  std::remove(Native("snap/page.html").c_str());
  std::remove(Native("snap").c_str());
}

TEST_F(StartupTest, SnapshotGivesUpWhenNoSlideIsShownInTime) {
  SetKey("Viewer.Monitor.Visible", "0");
  WriteSettings();
  FStartup.Start();
  const bool drawn = true;
  app::TFirstSlideSnapshot snapshot(Native("snap"), Writers(H, drawn));
  H.OnIdle([&] { H.Advance(app::TFirstSlideSnapshot::SlideTimeout + 200); });
  FStartup.Run();

  EXPECT_EQ(snapshot.ExitCode(), 1);
  EXPECT_FALSE(Exists("snap/screen.png"));
}

}  // namespace
}  // namespace startup_testing
