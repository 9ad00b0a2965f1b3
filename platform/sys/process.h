#pragma once
// The process and its environment: where the executable lives, who runs it, on which
// host, its thread and process ids, environment variables, the temporary folder, and the
// version of the classic platform the code reads (a constant tests may change).

#include "platform/rtl/types.h"

namespace sys {

// The full path of the running executable (readlink of /proc/self/exe), or the path a
// test set with SetExecutablePathForTest.
rtl::String GetExecutablePath();
// The executable's folder with a trailing "/".
rtl::String ExecutableDir();
// The executable's file name with its extension.
rtl::String ApplicationName();

// Test seam: makes GetExecutablePath answer Path; an empty Path restores the real one.
void SetExecutablePathForTest(const rtl::String& Path);

// For the life of the object the executable "is" ExecutablePath and the current folder is
// CurrentDir, so files kept beside the executable or relative to the current folder land
// in a test's own temporary folder. Both are restored on destruction. Raises EOSError
// when CurrentDir cannot be entered.
class ScopedExecutablePath {
 public:
  ScopedExecutablePath(const rtl::String& ExecutablePath, const rtl::String& CurrentDir);
  ~ScopedExecutablePath();
  ScopedExecutablePath(const ScopedExecutablePath&) = delete;
  ScopedExecutablePath& operator=(const ScopedExecutablePath&) = delete;

 private:
  rtl::String FPreviousOverride;
  rtl::String FPreviousDir;
};

// The effective user's login name (at most 252 characters), else $USER, else ''.
rtl::String GetUserName();
// The host name (at most 255 characters); '' on failure.
rtl::String GetComputerName();
rtl::Cardinal GetCurrentThreadId();
rtl::Cardinal GetCurrentProcessId();

// '' when the variable is not set.
rtl::String GetEnvironmentVariable(const rtl::String& Name);
// An empty Value removes the variable. False when the name is not acceptable.
bool SetEnvironmentVariable(const rtl::String& Name, const rtl::String& Value);

// $TMPDIR, else /tmp, with a trailing "/".
rtl::String GetTempDir();
// Creates a new empty file Dir + Prefix + a unique suffix and returns its path; '' when
// no file could be created. Dir '' means GetTempDir().
rtl::String GetTempFileName(const rtl::String& Dir, const rtl::String& Prefix);

// The classic platform's version that the code tests against (5.1 enables drop shadows,
// 6.0 the newer themed drawing). VER_PLATFORM_WIN32_NT is the only platform reported.
constexpr rtl::Integer VER_PLATFORM_WIN32_NT = 2;
struct TOSVersion {
  rtl::Integer Major = 6;
  rtl::Integer Minor = 1;
  rtl::Integer Platform = VER_PLATFORM_WIN32_NT;
};
TOSVersion OSVersion();
// Tests set the version the code should see; the default is 6.1.
void SetOSVersion(const TOSVersion& Version);
// True when the reported version is at least AMajor.AMinor.
bool CheckWin32Version(rtl::Integer AMajor, rtl::Integer AMinor = 0);

}  // namespace sys
