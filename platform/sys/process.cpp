/*
 * Answers questions about the process through Linux and POSIX calls, with a layer of values that
 * tests may replace. The executable override and the reported version live in one shared state
 * behind a mutex; it is not recursive, so no function here calls another that locks while it holds
 * the guard. Folder and name are cut from whatever path GetExecutablePath gives, so an override
 * reaches both. Environment variables and the current folder belong to the whole process and are
 * not covered by that mutex.
 */
#include "platform/sys/process.h"

#include <fcntl.h>
#include <pthread.h>
#include <pwd.h>
#include <sys/types.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/utf.h"

namespace sys {
namespace {

constexpr std::size_t MaxUserName = 252;
constexpr std::size_t MaxComputerName = 255;

struct TProcessState {
  std::mutex Lock;
  rtl::String ExecutableOverride;
  TOSVersion Version;
};

TProcessState& State() {
  static TProcessState state;
  return state;
}

rtl::String RealExecutablePath() {
  std::vector<char> buffer(PATH_MAX);
  for (;;) {
    // readlink adds no terminating NUL and cuts a long target without an error, so a result that
    // fills the buffer may be incomplete: 4096 bytes in a 4096-byte buffer lead to another try
    // with 8192.
    ssize_t n = readlink("/proc/self/exe", buffer.data(), buffer.size());
    if (n < 0) return {};
    if (static_cast<std::size_t>(n) < buffer.size()) return rtl::Utf8ToString(std::string_view(buffer.data(), n));
    buffer.resize(buffer.size() * 2);
  }
}

rtl::String WithTrailingSlash(rtl::String dir) {
  // An empty dir becomes "/", so callers put in their own default first.
  if (dir.empty() || dir.back() != u'/') dir += u'/';
  return dir;
}

}  // namespace

rtl::String GetExecutablePath() {
  {
    // The guard ends with this block, so the link is read without holding the lock.
    std::lock_guard<std::mutex> guard(State().Lock);
    if (!State().ExecutableOverride.empty()) return State().ExecutableOverride;
  }
  return RealExecutablePath();
}

rtl::String ExecutableDir() {
  rtl::String path = GetExecutablePath();
  // For "/opt/app/demo" the last slash is at 8, so 9 characters are kept: "/opt/app/". Without a
  // slash, npos + 1 wraps to 0 and the folder is empty.
  return path.substr(0, path.rfind(u'/') + 1);
}

rtl::String ApplicationName() {
  rtl::String path = GetExecutablePath();
  // The same wrap to 0 returns the whole path when it holds no slash.
  return path.substr(path.rfind(u'/') + 1);
}

void SetExecutablePathForTest(const rtl::String& Path) {
  std::lock_guard<std::mutex> guard(State().Lock);
  State().ExecutableOverride = Path;
}

ScopedExecutablePath::ScopedExecutablePath(const rtl::String& ExecutablePath, const rtl::String& CurrentDir) {
  FPreviousDir = rtl::GetCurrentDir();
  // Entering the folder comes before the override is touched: if this throws, the destructor does
  // not run and there is nothing to undo.
  if (!rtl::SetCurrentDir(CurrentDir)) throw rtl::EOSError(u"Cannot enter the folder " + CurrentDir);
  std::lock_guard<std::mutex> guard(State().Lock);
  FPreviousOverride = State().ExecutableOverride;
  State().ExecutableOverride = ExecutablePath;
}

// Objects whose lives overlap must end in reverse order of creation, since each puts back the
// values it found.
ScopedExecutablePath::~ScopedExecutablePath() {
  {
    std::lock_guard<std::mutex> guard(State().Lock);
    State().ExecutableOverride = FPreviousOverride;
  }
  // When the previous folder has vanished we stay put: nothing throws from a destructor.
  if (!FPreviousDir.empty()) rtl::SetCurrentDir(FPreviousDir);
}

rtl::String GetUserName() {
  rtl::String name;
  // sysconf may answer -1 for "no fixed limit"; the buffer then starts at 16384 bytes and doubles
  // while getpwuid_r reports ERANGE.
  long size = sysconf(_SC_GETPW_R_SIZE_MAX);
  std::vector<char> buffer(size > 0 ? static_cast<std::size_t>(size) : 16384);
  passwd entry{};
  passwd* result = nullptr;
  while (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &result) == ERANGE)
    buffer.resize(buffer.size() * 2);
  // A user without an entry leaves result null. pw_name points into buffer, so it is converted
  // while buffer lives.
  if (result != nullptr && result->pw_name != nullptr && result->pw_name[0] != '\0') {
    name = rtl::Utf8ToString(result->pw_name);
  } else if (const char* user = std::getenv("USER")) {
    name = rtl::Utf8ToString(user);
  }
  if (name.size() > MaxUserName) name.resize(MaxUserName);
  return name;
}

rtl::String GetComputerName() {
  // gethostname is told of one byte less than there is; the last one stays zero and ends the text.
  char buffer[MaxComputerName + 2] = {};
  if (gethostname(buffer, sizeof buffer - 1) != 0) return {};
  rtl::String name = rtl::Utf8ToString(buffer);
  if (name.size() > MaxComputerName) name.resize(MaxComputerName);
  return name;
}

namespace {

// The id is asked for at every log entry; gettid is a system call each time, and a
// thread's id never changes, except in the child of a fork, whose one thread (the one
// that forked) has a new id: the child handler forgets it there.
thread_local rtl::Cardinal tThreadId = 0;

void ForgetThreadIdInChild() { tThreadId = 0; }

}  // namespace

rtl::Cardinal GetCurrentThreadId() {
  if (tThreadId == 0) {
    // Registered before any thread keeps its id, so no id is kept without the handler.
    static const bool Registered = pthread_atfork(nullptr, nullptr, ForgetThreadIdInChild) == 0;
    (void)Registered;
    // A thread id is never 0, so 0 can mark one not fetched yet.
    tThreadId = static_cast<rtl::Cardinal>(gettid());
  }
  return tThreadId;
}

rtl::Cardinal GetCurrentProcessId() { return static_cast<rtl::Cardinal>(getpid()); }

rtl::String GetEnvironmentVariable(const rtl::String& Name) {
  const char* value = std::getenv(rtl::StringToUtf8(Name).c_str());
  return value != nullptr ? rtl::Utf8ToString(value) : rtl::String();
}

bool SetEnvironmentVariable(const rtl::String& Name, const rtl::String& Value) {
  // An "=" would end the name early in the environment's NAME=value form.
  if (Name.empty() || Name.find(u'=') != rtl::String::npos) return false;
  std::string name = rtl::StringToUtf8(Name);
  if (Value.empty()) return unsetenv(name.c_str()) == 0;
  return setenv(name.c_str(), rtl::StringToUtf8(Value).c_str(), 1) == 0;
}

rtl::String GetTempDir() {
  const char* dir = std::getenv("TMPDIR");
  return WithTrailingSlash(rtl::Utf8ToString(dir != nullptr && dir[0] != '\0' ? dir : "/tmp"));
}

rtl::String GetTempFileName(const rtl::String& Dir, const rtl::String& Prefix) {
  // mkostemp replaces the six X characters in place, so they must end the pattern, and pattern
  // then holds the real name.
  std::string pattern = rtl::StringToUtf8(WithTrailingSlash(Dir.empty() ? GetTempDir() : Dir) + Prefix) + "XXXXXX";
  int fd = mkostemp(pattern.data(), O_CLOEXEC);
  if (fd < 0) return {};
  // Only the descriptor is closed; the file stays and keeps the name taken until the caller
  // deletes it.
  close(fd);
  return rtl::Utf8ToString(pattern);
}

TOSVersion OSVersion() {
  std::lock_guard<std::mutex> guard(State().Lock);
  return State().Version;
}

void SetOSVersion(const TOSVersion& Version) {
  std::lock_guard<std::mutex> guard(State().Lock);
  State().Version = Version;
}

bool CheckWin32Version(rtl::Integer AMajor, rtl::Integer AMinor) {
  TOSVersion v = OSVersion();
  // The minor number counts only when the majors are equal: 6.1 passes for 5.2 although 1 is below
  // 2.
  return v.Major > AMajor || (v.Major == AMajor && v.Minor >= AMinor);
}

}  // namespace sys
