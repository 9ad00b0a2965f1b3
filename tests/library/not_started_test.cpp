// A program that makes a control without the library's start-up stops at once with a
// message naming the call it lacks, not with a crash somewhere inside; after the start-up
// the same program runs through, and on the GTK back end it maps WebKitGTK only once it
// makes a browser control.

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>

#include "tests/support/x_session.h"

#ifndef LIBRARY_USER_EXE
#error "LIBRARY_USER_EXE names the program the tests start"
#endif

namespace {

using ::testing::HasSubstr;
using ::testing::Not;

struct TRun {
  int Status = -1;
  std::string Output;  // stdout and stderr together
};

// Runs the program; LeakCheck off keeps a sanitizer build's leak check out of its exit,
// where it crashes walking the dynamic thread-local storage of the libraries GTK and WebKit
// load at run time.
TRun RunProgram(const std::string& Start, const std::string& Control, bool LeakCheck = true) {
  TRun run;
  int pipeEnds[2];
  if (::pipe(pipeEnds) != 0) return run;
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(pipeEnds[1], STDOUT_FILENO);
    ::dup2(pipeEnds[1], STDERR_FILENO);
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    if (!LeakCheck) ::setenv("LSAN_OPTIONS", "detect_leaks=0", 1);
    ::execl(LIBRARY_USER_EXE, LIBRARY_USER_EXE, Start.c_str(), Control.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(pipeEnds[1]);
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipeEnds[0], buffer, sizeof buffer)) > 0;) run.Output.append(buffer, n);
  ::close(pipeEnds[0]);
  if (pid > 0) ::waitpid(pid, &run.Status, 0);
  return run;
}

constexpr const char* kNotStarted = "the library is not started: call vd::InitializeLibrary() first";

TEST(LibraryStart, AControlMadeBeforeTheStartUpStopsTheProgramNamingTheCall) {
  const struct {
    const char* Start;
    const char* Control;
  } cases[] = {
      {"nothing", "form"},
      {"nothing", "grid"},
      // The units alone leave no window system to put a window on.
      {"units", "form"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.Start) + " started, a " + c.Control);
    const TRun run = RunProgram(c.Start, c.Control);
    ASSERT_TRUE(WIFSIGNALED(run.Status)) << "status " << run.Status << ", output:\n" << run.Output;
    EXPECT_EQ(WTERMSIG(run.Status), SIGABRT);
    EXPECT_THAT(run.Output, HasSubstr(kNotStarted));
    EXPECT_THAT(run.Output, Not(HasSubstr("the control was made")));
  }
}

TEST(LibraryStart, AfterTheStartUpTheSameProgramMakesItsControlsAndEndsCleanly) {
  for (const char* control : {"form", "grid"}) {
    SCOPED_TRACE(control);
    const TRun run = RunProgram("started", control);
    ASSERT_TRUE(WIFEXITED(run.Status)) << "status " << run.Status << ", output:\n" << run.Output;
    EXPECT_EQ(WEXITSTATUS(run.Status), 0) << run.Output;
    EXPECT_THAT(run.Output, HasSubstr("the control was made"));
    EXPECT_THAT(run.Output, Not(HasSubstr(kNotStarted)));
  }
}

#ifdef VD_HAVE_GTK
// A program that shows no web page neither links nor loads WebKitGTK: the GTK back end's
// module goes without it, and the browser module that has it comes with the first browser.
TEST(LibraryStart, OnTheGtkBackEndWebKitIsMappedOnlyForABrowserControl) {
  testing_x::TXSession& x = testing_x::XSession({1280, 1024, {}, false});
  ASSERT_TRUE(x.Ok()) << x.Error();
  const struct {
    const char* Control;
    bool WebKit;
  } cases[] = {{"grid", false}, {"browser", true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.Control);
    const TRun run = RunProgram("gtk", c.Control, false);
    ASSERT_TRUE(WIFEXITED(run.Status)) << "status " << run.Status << ", output:\n" << run.Output;
    ASSERT_EQ(WEXITSTATUS(run.Status), 0) << run.Output;
    EXPECT_THAT(run.Output, HasSubstr("mapped: libvd_gtk.so"));
    for (const char* library : {"mapped: libvd_gtk_browser.so", "mapped: libwebkit2gtk", "mapped: libjavascriptcoregtk"}) {
      if (c.WebKit)
        EXPECT_THAT(run.Output, HasSubstr(library));
      else
        EXPECT_THAT(run.Output, Not(HasSubstr(library)));
    }
  }
}
#endif

}  // namespace
