#include "platform/sys/named_mutex.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <thread>

#include "tests/support/temp_dir.h"

namespace {

using rtl::String;

// Lock files go to a test folder through XDG_RUNTIME_DIR, restored afterwards.
class NamedMutexTest : public testing::Test {
 protected:
  void SetUp() override {
    const char* previous = getenv("XDG_RUNTIME_DIR");
    FHadPrevious = previous != nullptr;
    if (FHadPrevious) FPrevious = previous;
    setenv("XDG_RUNTIME_DIR", FDir.Native("").c_str(), 1);
  }
  void TearDown() override {
    if (FHadPrevious)
      setenv("XDG_RUNTIME_DIR", FPrevious.c_str(), 1);
    else
      unsetenv("XDG_RUNTIME_DIR");
  }
  TempDir FDir;
  bool FHadPrevious = false;
  std::string FPrevious;
};

TEST_F(NamedMutexTest, LockNameReplacesPathCharacters) {
  EXPECT_EQ(sys::TNamedMutex::LockNameForFile(u"C:\\logs\\app.log"), u"C__logs_app.log");
  EXPECT_EQ(sys::TNamedMutex::LockNameForFile(u"/var/log/app.log"), u"_var_log_app.log");
  EXPECT_EQ(sys::TNamedMutex::LockNameForFile(u"app.log"), u"app.log");
}

TEST_F(NamedMutexTest, LockFileNeverIsTheFileItIsNamedAfter) {
  // A log file named relatively, in the folder where lock files live: locking the mutex must
  // not lock (or create) the log file itself.
  FDir.Write("app.log", "entries\n");
  sys::TNamedMutex mutex(u"app.log");
  EXPECT_NE(mutex.LockFileName(), FDir.File("app.log"));
  ASSERT_TRUE(mutex.Acquire());
  int fd = ::open(FDir.Native("app.log").c_str(), O_RDWR);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(::flock(fd, LOCK_EX | LOCK_NB), 0);
  ::close(fd);
  EXPECT_TRUE(mutex.Release());
  EXPECT_EQ(FDir.Read("app.log"), "entries\n");
}

TEST_F(NamedMutexTest, LongLockNamesAreHashedToAValidFileName) {
  String a = u"/logs/" + String(300, u'я') + u"/a.log";
  String b = u"/logs/" + String(300, u'я') + u"/b.log";
  String nameA = sys::TNamedMutex::LockNameForFile(a);
  EXPECT_LE(rtl::StringToUtf8(nameA).size() + 5, static_cast<std::size_t>(NAME_MAX));
  EXPECT_EQ(nameA, sys::TNamedMutex::LockNameForFile(a));
  EXPECT_NE(nameA, sys::TNamedMutex::LockNameForFile(b));
  EXPECT_EQ(nameA.substr(0, 6), u"_logs_");
  sys::TNamedMutex mutex(a);
  EXPECT_TRUE(mutex.IsValid());
  EXPECT_TRUE(mutex.Acquire());
  EXPECT_TRUE(mutex.Release());
}

TEST_F(NamedMutexTest, ForkedProcessHoldingTheLockExcludesUsUntilItDies) {
  const String name = u"C:\\logs\\forked.log";
  int toParent[2], toChild[2];
  ASSERT_EQ(pipe(toParent), 0);
  ASSERT_EQ(pipe(toChild), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    sys::TNamedMutex mutex(name);
    char ok = mutex.Acquire() ? 'y' : 'n';
    if (write(toParent[1], &ok, 1) != 1) _exit(2);
    char go;
    if (read(toChild[0], &go, 1) != 1) _exit(3);
    _exit(0);  // dies holding the lock: the kernel releases it
  }
  char ok = 0;
  ASSERT_EQ(read(toParent[0], &ok, 1), 1);
  ASSERT_EQ(ok, 'y');
  sys::TNamedMutex mutex(name);
  ASSERT_TRUE(mutex.IsValid());
  EXPECT_FALSE(mutex.TryAcquire());
  char go = 'g';
  ASSERT_EQ(write(toChild[1], &go, 1), 1);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(mutex.TryAcquire());
  EXPECT_TRUE(mutex.Release());
  for (int fd : {toParent[0], toParent[1], toChild[0], toChild[1]}) close(fd);
}

TEST_F(NamedMutexTest, TwoObjectsInOneProcessExcludeEachOther) {
  sys::TNamedMutex first(u"shared.log");
  sys::TNamedMutex second(u"shared.log");
  ASSERT_TRUE(first.Acquire());
  EXPECT_FALSE(second.TryAcquire());
  EXPECT_TRUE(first.Release());
  EXPECT_TRUE(second.TryAcquire());
  EXPECT_FALSE(first.TryAcquire());
  EXPECT_TRUE(second.Release());
  EXPECT_TRUE(std::filesystem::exists(FDir.Native("shared.log.lock")));
}

TEST_F(NamedMutexTest, OwnedByAThreadAndReentrantForIt) {
  sys::TNamedMutex mutex(u"owned.log");
  ASSERT_TRUE(mutex.Acquire());
  EXPECT_TRUE(mutex.Acquire());
  bool otherGot = true, otherReleased = true;
  std::thread([&] {
    otherGot = mutex.TryAcquire();
    otherReleased = mutex.Release();
  }).join();
  EXPECT_FALSE(otherGot);
  EXPECT_FALSE(otherReleased) << "only the owner releases";
  EXPECT_TRUE(mutex.Release());
  EXPECT_TRUE(mutex.Release());
  EXPECT_FALSE(mutex.Release());
}

TEST_F(NamedMutexTest, UnusableLockFolderLeavesTheCallerWithoutAMutex) {
  setenv("XDG_RUNTIME_DIR", FDir.Native("missing").c_str(), 1);
  sys::TNamedMutex mutex(u"app.log");
  EXPECT_FALSE(mutex.IsValid());
  EXPECT_FALSE(mutex.Acquire());
  EXPECT_FALSE(mutex.Release());
}

}  // namespace
