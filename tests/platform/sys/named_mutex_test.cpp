#include "platform/sys/named_mutex.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>

#include <climits>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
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
  // A descriptor on the lock file, as a process that knows only the flock holds it.
  int FlockOnly(const std::string& LockFile) { return ::open(FDir.Native(LockFile).c_str(), O_RDONLY | O_CLOEXEC); }

  TempDir FDir;
  bool FHadPrevious = false;
  std::string FPrevious;
};

// One byte through a pipe, so that two processes wait for each other's states.
void PipeSend(int Fd, char C) { ASSERT_EQ(write(Fd, &C, 1), 1); }
char PipeReceive(int Fd) {
  char C = 0;
  return read(Fd, &C, 1) == 1 ? C : '?';
}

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

// Two processes add to a counter in shared memory by reading, yielding and writing it back:
// without exclusion increments are lost.
TEST_F(NamedMutexTest, TwoProcessesContendingLoseNoUpdate) {
  constexpr int Rounds = 20000;
  auto* Counter = static_cast<volatile int*>(
      mmap(nullptr, sizeof(int), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0));
  ASSERT_NE(Counter, MAP_FAILED);
  *Counter = 0;
  auto Work = [&] {
    sys::TNamedMutex mutex(u"contended.log");
    bool ok = mutex.IsMapped();
    for (int i = 0; i < Rounds; ++i) {
      ok = mutex.Acquire() && ok;
      const int Value = *Counter;
      if (i % 64 == 0) std::this_thread::yield();
      *Counter = Value + 1;
      ok = mutex.Release() && ok;
    }
    return ok;
  };
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) _exit(Work() ? 0 : 1);
  EXPECT_TRUE(Work());
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_EQ(*Counter, 2 * Rounds);
  munmap(const_cast<int*>(Counter), sizeof(int));
}

// A holder killed outright: the next taker gets the mutex, and keeps getting it.
TEST_F(NamedMutexTest, HolderKilledWhileHoldingPassesTheMutexOn) {
  int toParent[2];
  ASSERT_EQ(pipe(toParent), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    sys::TNamedMutex mutex(u"killed.log");
    PipeSend(toParent[1], mutex.Acquire() && mutex.IsMapped() ? 'y' : 'n');
    for (;;) pause();
  }
  ASSERT_EQ(PipeReceive(toParent[0]), 'y');
  sys::TNamedMutex mutex(u"killed.log");
  ASSERT_TRUE(mutex.IsMapped());
  EXPECT_FALSE(mutex.TryAcquire());
  kill(child, SIGKILL);
  ASSERT_EQ(waitpid(child, nullptr, 0), child);
  EXPECT_TRUE(mutex.Acquire());
  EXPECT_TRUE(mutex.Release());
  EXPECT_TRUE(mutex.TryAcquire());
  EXPECT_TRUE(mutex.Release());
  close(toParent[0]);
  close(toParent[1]);
}

// A process that knows only the flock on the lock file (an earlier build, or one that
// cannot map) and the mapped users never hold the mutex together.
TEST_F(NamedMutexTest, FlockOnlyProcessAndMappedUsersExcludeEachOther) {
  {
    sys::TNamedMutex probe(u"mixed.log");
    ASSERT_TRUE(probe.IsMapped());
  }
  const int Old = FlockOnly("mixed.log.lock");
  ASSERT_GE(Old, 0);
  ASSERT_EQ(flock(Old, LOCK_EX | LOCK_NB), 0);
  {
    sys::TNamedMutex mutex(u"mixed.log");
    EXPECT_FALSE(mutex.TryAcquire()) << "the flock holder has it";
    ASSERT_EQ(flock(Old, LOCK_UN), 0);
    ASSERT_TRUE(mutex.TryAcquire());
    EXPECT_NE(flock(Old, LOCK_EX | LOCK_NB), 0);
    EXPECT_TRUE(mutex.Release());
    // Still shut out between acquisitions, while the mapped user lives.
    EXPECT_NE(flock(Old, LOCK_EX | LOCK_NB), 0);
  }
  EXPECT_EQ(flock(Old, LOCK_EX | LOCK_NB), 0);
  close(Old);
}

// A mapped file that cannot serve (a folder in its place, or another layout's) leaves the
// flock alone, which still excludes.
TEST_F(NamedMutexTest, UnusableMappedFileFallsBackToTheFlock) {
  std::filesystem::create_directory(FDir.Native("folder.log.mtx"));
  FDir.Write("foreign.log.mtx", std::string(64, 'x'));
  for (const char16_t* Name : {u"folder.log", u"foreign.log"}) {
    sys::TNamedMutex first(Name), second(Name);
    ASSERT_TRUE(first.IsValid());
    EXPECT_FALSE(first.IsMapped());
    ASSERT_TRUE(first.Acquire());
    EXPECT_FALSE(second.TryAcquire());
    EXPECT_TRUE(first.Release());
    EXPECT_TRUE(second.TryAcquire());
    EXPECT_TRUE(second.Release());
  }
  EXPECT_EQ(FDir.Read("foreign.log.mtx"), std::string(64, 'x')) << "another's file is left alone";
}

// A mapped file made read-only by another user: that user's process falls back to the
// flock and the two still exclude each other.
TEST_F(NamedMutexTest, ReadOnlyMappedFileFallsBackAndStillExcludes) {
  auto mapped = std::make_unique<sys::TNamedMutex>(u"shared_ro.log");
  ASSERT_TRUE(mapped->IsMapped());
  ASSERT_EQ(chmod(FDir.Native("shared_ro.log.mtx").c_str(), 0444), 0);
  ASSERT_EQ(chmod(FDir.Native("").c_str(), 0777), 0);
  ASSERT_TRUE(mapped->Acquire());
  ASSERT_TRUE(mapped->Release());
  int toParent[2], toChild[2];
  ASSERT_EQ(pipe(toParent), 0);
  ASSERT_EQ(pipe(toChild), 0);
  pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // Root maps any file: the child becomes an ordinary user first.
    if (geteuid() == 0 && setuid(65534) != 0) _exit(2);
    sys::TNamedMutex mutex(u"shared_ro.log");
    PipeSend(toParent[1], mutex.IsValid() && !mutex.IsMapped() ? 'y' : 'n');
    PipeSend(toParent[1], mutex.TryAcquire() ? 'y' : 'n');  // the mapped user lives
    PipeReceive(toChild[0]);
    PipeSend(toParent[1], mutex.TryAcquire() ? 'y' : 'n');  // it has gone
    PipeReceive(toChild[0]);
    _exit(mutex.Release() ? 0 : 1);
  }
  EXPECT_EQ(PipeReceive(toParent[0]), 'y') << "falls back to the flock";
  EXPECT_EQ(PipeReceive(toParent[0]), 'n');
  mapped.reset();
  PipeSend(toChild[1], 'g');
  EXPECT_EQ(PipeReceive(toParent[0]), 'y');
  sys::TNamedMutex again(u"shared_ro.log");
  EXPECT_FALSE(again.TryAcquire()) << "the fallen-back holder has it";
  PipeSend(toChild[1], 'g');
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
  EXPECT_TRUE(again.TryAcquire());
  EXPECT_TRUE(again.Release());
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
