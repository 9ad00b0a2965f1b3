/*
 * Checks the helpers that tell a process about itself: its executable path and the names cut from
 * it, temporary files, environment variables, user and computer names, thread ids and the OS
 * version. The path, current folder, environment and version belong to the whole process, so a
 * test that changes one restores or removes it before it ends. Otherwise later tests in the same
 * run would see the changed value.
 */
#include "platform/sys/process.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <set>

#include "platform/rtl/files.h"
#include "platform/sys/thread.h"
#include "tests/support/temp_dir.h"

namespace {

using rtl::String;

TEST(ProcessTest, ExecutablePathIsTheRunningProgram) {
  String path = sys::GetExecutablePath();
  EXPECT_EQ(path.front(), u'/');
  // Ties the test to the name of its binary: building it under another name fails here.
  EXPECT_EQ(sys::ApplicationName(), u"sys_tests");
  // ExecutableDir keeps its trailing slash, so plain concatenation gives the full path back.
  EXPECT_EQ(sys::ExecutableDir() + sys::ApplicationName(), path);
}

TEST(ProcessTest, ScopedExecutablePathMovesExecutableAndCurrentFolderThenRestoresBoth) {
  TempDir dir;
  String realPath = sys::GetExecutablePath();
  String realCwd = rtl::GetCurrentDir();
  {
    // The test creates no viewer.exe. Only the second argument, which becomes the current folder,
    // has to exist.
    sys::ScopedExecutablePath scope(dir.File("bin/viewer.exe"), dir.Path());
    EXPECT_EQ(sys::GetExecutablePath(), dir.File("bin/viewer.exe"));
    EXPECT_EQ(sys::ExecutableDir(), dir.File("bin/"));
    EXPECT_EQ(sys::ApplicationName(), u"viewer.exe");
    EXPECT_EQ(rtl::IncludeTrailingPathDelimiter(rtl::GetCurrentDir()), dir.Path());
  }
  EXPECT_EQ(sys::GetExecutablePath(), realPath);
  EXPECT_EQ(rtl::GetCurrentDir(), realCwd);
  // A constructor that throws gets no destructor call, so it must leave the executable path
  // unchanged by itself; the next line checks that.
  EXPECT_THROW(sys::ScopedExecutablePath(dir.File("x"), dir.File("no-such-folder")), rtl::EOSError);
  EXPECT_EQ(sys::GetExecutablePath(), realPath);
}

TEST(ProcessTest, TempFilesAreCreatedUniqueInTheFolderGiven) {
  TempDir dir;
  std::set<String> names;
  for (int i = 0; i < 3; ++i) {
    String name = sys::GetTempFileName(dir.Path(), u"log");
    ASSERT_EQ(name.substr(0, dir.Path().size() + 3), dir.Path() + u"log");
    // The file exists on return, so its name is already taken when the next call looks for a free
    // one.
    EXPECT_TRUE(std::filesystem::is_regular_file(rtl::StringToUtf8(name)));
    names.insert(name);
  }
  EXPECT_EQ(names.size(), 3u);
  EXPECT_EQ(sys::GetTempFileName(dir.File("missing"), u"x"), u"");
  EXPECT_EQ(sys::GetTempDir().back(), u'/');
}

TEST(ProcessTest, EnvironmentVariablesAreSetReadAndRemoved) {
  EXPECT_TRUE(sys::SetEnvironmentVariable(u"SYS_TEST_VARIABLE", u"значение"));
  EXPECT_EQ(sys::GetEnvironmentVariable(u"SYS_TEST_VARIABLE"), u"значение");
  // Writing an empty value removes the variable: getenv then gives null, not an empty string.
  EXPECT_TRUE(sys::SetEnvironmentVariable(u"SYS_TEST_VARIABLE", u""));
  EXPECT_EQ(getenv("SYS_TEST_VARIABLE"), nullptr);
  // The environment stores NAME=value, so a name containing '=' could not be told from its value.
  EXPECT_FALSE(sys::SetEnvironmentVariable(u"A=B", u"x"));
}

TEST(ProcessTest, NamesAreBounded) {
  EXPECT_LE(sys::GetUserName().size(), 252u);
  EXPECT_LE(sys::GetComputerName().size(), 255u);
  EXPECT_FALSE(sys::GetComputerName().empty());
}

TEST(ProcessTest, ThreadIdsTellThreadsApart) {
  EXPECT_EQ(sys::GetCurrentThreadId(), sys::MainThreadId());
  EXPECT_EQ(sys::GetCurrentProcessId(), static_cast<rtl::Cardinal>(getpid()));
  rtl::Cardinal other = 0;
  // The join makes the write to other visible before it is read below.
  std::thread([&] { other = sys::GetCurrentThreadId(); }).join();
  EXPECT_NE(other, 0u);
  EXPECT_NE(other, sys::GetCurrentThreadId());
}

// The id is kept per thread; a forked child's thread has an id of its own (its process
// id), never the one its parent kept before the fork.
TEST(ProcessTest, ForkedChildReportsItsOwnThreadId) {
  const rtl::Cardinal parent = sys::GetCurrentThreadId();
  EXPECT_EQ(parent, static_cast<rtl::Cardinal>(gettid()));
  int fds[2];
  ASSERT_EQ(pipe(fds), 0);
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The child sends its ids back because a failed expectation inside it would not reach the
    // parent's test result.
    const rtl::Cardinal ids[2] = {sys::GetCurrentThreadId(), static_cast<rtl::Cardinal>(gettid())};
    _exit(write(fds[1], ids, sizeof ids) == static_cast<ssize_t>(sizeof ids) ? 0 : 1);
  }
  // With the parent's write end closed, read returns 0 instead of hanging if the child dies
  // without writing.
  close(fds[1]);
  rtl::Cardinal ids[2] = {0, 0};
  EXPECT_EQ(read(fds[0], ids, sizeof ids), static_cast<ssize_t>(sizeof ids));
  close(fds[0]);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(ids[0], static_cast<rtl::Cardinal>(child));
  EXPECT_EQ(ids[0], ids[1]);
  EXPECT_NE(ids[0], parent);
  EXPECT_EQ(sys::GetCurrentThreadId(), parent);
}

TEST(ProcessTest, OSVersionDefaultsToSixOneAndIsSettable) {
  sys::TOSVersion saved = sys::OSVersion();
  EXPECT_EQ(saved.Major, 6);
  EXPECT_EQ(saved.Minor, 1);
  struct Case {
    rtl::Integer Major, Minor;
    bool AtLeast51, AtLeast60;
  };
  // The major number decides first: 10.0 passes the check for 5.1 although its minor 0 is below 1,
  // while 5.0 fails it.
  for (const Case& c :
       {Case{5, 0, false, false}, Case{5, 1, true, false}, Case{6, 0, true, true}, Case{10, 0, true, true}}) {
    sys::SetOSVersion({c.Major, c.Minor, sys::VER_PLATFORM_WIN32_NT});
    EXPECT_EQ(sys::CheckWin32Version(5, 1), c.AtLeast51) << c.Major << "." << c.Minor;
    EXPECT_EQ(sys::CheckWin32Version(6), c.AtLeast60) << c.Major << "." << c.Minor;
  }
  sys::SetOSVersion(saved);
}

}  // namespace
