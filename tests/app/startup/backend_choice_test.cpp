/*
 * Runs the program as a separate process with a back end forced through the environment that it
 * cannot provide, then checks for exit code 1 and the message printed. Each case pairs an
 * environment with a state of the GTK module beside the program: there, missing or unloadable.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>

#include "tests/app/program_run.h"

namespace {

using ::testing::HasSubstr;

enum TModule { mdBeside, mdMissing, mdBroken };

TEST(BackendChoice, AForcedBackEndThatCannotBeHadEndsTheProgramWithAClearError) {
  // "{module}" stands for the path of the GTK back end's module beside the program.
  const struct {
    const char* Environment;
    TModule Module;
    const char* Message;
  } cases[] = {
      {"CLINIC_DISPLAY_BACKEND=screen", mdBeside,
       "CLINIC_DISPLAY_BACKEND must be \"gtk\" or \"headless\", not \"screen\""},
#ifdef VD_HAVE_GTK
      {"CLINIC_DISPLAY_BACKEND=gtk", mdBeside, "the GTK back end cannot start: no X display (DISPLAY is not set)"},
      // The module is loaded and answers for the display it cannot open.
      {"DISPLAY=:65000 CLINIC_DISPLAY_BACKEND=gtk", mdBeside,
       "the GTK back end cannot start: cannot open the X display :65000"},
      {"DISPLAY=:65000 CLINIC_DISPLAY_BACKEND=gtk", mdMissing,
       "the GTK back end cannot start: {module} is missing (build the target vd_gtk, which needs GTK 3 and "
       "WebKitGTK 4.1: scripts/deps.sh installs GTK 3 and WebKitGTK 4.1)"},
      {"DISPLAY=:65000 CLINIC_DISPLAY_BACKEND=gtk", mdBroken, "the GTK back end cannot start: cannot load {module}: "},
#else
      {"CLINIC_DISPLAY_BACKEND=gtk", mdBeside, "this build has no GTK back end"},
#endif
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Environment) + ", module " + std::to_string(c.Module));
    app_testing::TProgramRun program(c.Module == mdBeside);
    ASSERT_TRUE(program.Ready());
    // The constructor gets false for a missing and for a broken module alike; the broken one is
    // then made by writing plain text under the module's name.
    if (c.Module == mdBroken) {
      ASSERT_TRUE(app_testing::WriteFileBytes(program.File("libvd_gtk.so"), "not a library"));
    }
    // The module's path is known only once the program's folder exists, so it is filled in here; 8
    // is the length of "{module}".
    std::string message = c.Message;
    if (const auto at = message.find("{module}"); at != std::string::npos)
      message.replace(at, 8, program.File("libvd_gtk.so"));
    program.Start(c.Environment);
    EXPECT_EQ(program.WaitForExit(), 1) << program.Output();
    // A substring match, because the loader's own reason follows "cannot load {module}: ".
    EXPECT_THAT(program.Output(), HasSubstr("clinic_display: " + message));
  }
}

}  // namespace
