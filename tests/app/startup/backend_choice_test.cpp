#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

namespace {

using ::testing::HasSubstr;

struct TRun {
  int Code = -1;
  std::string Output;
};

// Runs the program with Environment (assignments for env(1)) and no display.
TRun RunProgram(const std::string& Environment) {
  const std::string command =
      "env -u DISPLAY -u WAYLAND_DISPLAY " + Environment + " '" CLINIC_DISPLAY_EXE "' 2>&1 </dev/null";
  TRun run;
  FILE* pipe = ::popen(command.c_str(), "r");
  if (pipe == nullptr) return run;
  char buffer[4096];
  for (std::size_t n; (n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0;) run.Output.append(buffer, n);
  const int status = ::pclose(pipe);
  run.Code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  return run;
}

TEST(BackendChoice, AForcedBackEndThatCannotBeHadEndsTheProgramWithAClearError) {
  const struct {
    const char* Environment;
    const char* Message;
  } cases[] = {
      {"CLINIC_DISPLAY_BACKEND=screen", "CLINIC_DISPLAY_BACKEND must be \"gtk\" or \"headless\", not \"screen\""},
#ifdef VD_HAVE_GTK
      {"CLINIC_DISPLAY_BACKEND=gtk", "the GTK back end cannot start: no X display (DISPLAY is not set)"},
#else
      {"CLINIC_DISPLAY_BACKEND=gtk", "this build has no GTK back end"},
#endif
  };
  for (const auto& c : cases) {
    const TRun run = RunProgram(c.Environment);
    EXPECT_EQ(run.Code, 1) << c.Environment << "\n" << run.Output;
    EXPECT_THAT(run.Output, HasSubstr(std::string("clinic_display: ") + c.Message)) << c.Environment;
  }
}

}  // namespace
