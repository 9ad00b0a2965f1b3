/*
 * Reads files whole and replaces them by way of a temporary file in the same directory, since a
 * rename is atomic only within one file system. A save clears abandoned temporaries, resolves a
 * symbolic link, creates its temporary, gives it the old mode, writes and syncs it, runs the test
 * hook and renames. The order matters: renaming before the sync could leave an empty or partial
 * file after a crash. Failures come back as errno text, and the one state kept between calls is
 * the hook, guarded by a mutex.
 */
#include "platform/sys/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <mutex>

#include "platform/rtl/utf.h"

namespace sys {
namespace {

// A function-local static is built on first use, so the hook can be set even while other files'
// statics are still being initialized.
std::mutex& HookLock() {
  static std::mutex lock;
  return lock;
}

TBeforeReplaceHook& Hook() {
  static TBeforeReplaceHook hook;
  return hook;
}

rtl::String ErrnoText(int error) { return rtl::Utf8ToString(std::strerror(error)); }

// The file the path finally names: a settings file kept as a symbolic link stays a link.
std::string ResolveTarget(const std::string& path) {
  char resolved[PATH_MAX];
  struct stat info {};
  // lstat looks at the link itself; stat would follow it and never report S_ISLNK.
  if (lstat(path.c_str(), &info) == 0 && S_ISLNK(info.st_mode) && realpath(path.c_str(), resolved) != nullptr)
    return resolved;
  return path;
}

// "conf/a.ini" gives "conf", "/a.ini" gives "/" and a bare "a.ini" gives the current directory.
std::string DirectoryOf(const std::string& path) {
  std::size_t slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

constexpr char kTempInfix[] = ".tmp";
// Shared by the code that makes the names and the code that recognizes them; twelve digits use 48
// of the 64 random bits.
constexpr std::size_t kTempSuffixLength = 12;
// A temporary file younger than this may belong to a save still running.
constexpr time_t kStaleSeconds = 60;

// For base "a.ini" the prefix is "a.ini.tmp", 9 characters, so only names of 21 characters can
// match. Uppercase digits are refused because CreateTempBeside writes lowercase ones.
bool IsTempNameOf(const std::string& name, const std::string& base) {
  const std::string prefix = base + kTempInfix;
  if (name.size() != prefix.size() + kTempSuffixLength || name.compare(0, prefix.size(), prefix) != 0) return false;
  for (std::size_t i = prefix.size(); i < name.size(); ++i)
    if (!((name[i] >= '0' && name[i] <= '9') || (name[i] >= 'a' && name[i] <= 'f'))) return false;
  return true;
}

// A new name beside the target, created exclusively so no other file is ever clobbered.
int CreateTempBeside(const std::string& target, std::string& tempName) {
  for (int attempt = 0; attempt < 100; ++attempt) {
    unsigned long long random = 0;
    // With GRND_NONBLOCK the call fails rather than waits when the system has no entropy yet. The
    // fallback differs by process and attempt, which is enough because O_EXCL, not randomness,
    // guarantees a new file.
    if (getrandom(&random, sizeof random, GRND_NONBLOCK) != sizeof random)
      random = static_cast<unsigned long long>(getpid()) * 1000003ull + static_cast<unsigned long long>(attempt);
    static const char digits[] = "0123456789abcdef";
    std::string suffix(kTempSuffixLength, '0');
    for (char& c : suffix) {
      c = digits[random & 0xF];
      random >>= 4;
    }
    tempName = target + kTempInfix + suffix;
    int fd = open(tempName.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    // Only a taken name is worth another try; any other error goes straight back, with errno left
    // for the caller to read.
    if (fd >= 0 || errno != EEXIST) return fd;
  }
  errno = EEXIST;
  return -1;
}

}  // namespace

TFileReadResult ReadWholeFile(const rtl::String& FileName, std::string& Bytes, rtl::String& Error) {
  Bytes.clear();
  int fd = open(rtl::StringToUtf8(FileName).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) {
    // ENOTDIR means that a parent in the path is not a directory, so the file cannot exist either.
    if (errno == ENOENT || errno == ENOTDIR) return frMissing;
    Error = ErrnoText(errno);
    return frFailed;
  }
  char buffer[65536];
  for (;;) {
    ssize_t n = read(fd, buffer, sizeof buffer);
    if (n == 0) break;
    if (n < 0) {
      if (errno == EINTR) continue;
      Error = ErrnoText(errno);
      close(fd);
      // Drops the part already read, so a failure never hands over half a file.
      Bytes.clear();
      return frFailed;
    }
    Bytes.append(buffer, static_cast<std::size_t>(n));
  }
  close(fd);
  return frOk;
}

void RemoveStaleTempFiles(const rtl::String& FileName) {
  const std::string target = ResolveTarget(rtl::StringToUtf8(FileName));
  const std::size_t slash = target.rfind('/');
  const std::string base = slash == std::string::npos ? target : target.substr(slash + 1);
  DIR* dir = opendir(DirectoryOf(target).c_str());
  if (dir == nullptr) return;
  // At time 1000 the cutoff is 940: a file modified at 939 is removed, one modified at 940 stays.
  const time_t cutoff = time(nullptr) - kStaleSeconds;
  while (const dirent* entry = readdir(dir)) {
    if (!IsTempNameOf(entry->d_name, base)) continue;
    struct stat info {};
    // Judges a symbolic link as itself, so a link with a matching name is not a regular file and
    // stays.
    if (fstatat(dirfd(dir), entry->d_name, &info, AT_SYMLINK_NOFOLLOW) != 0) continue;
    if (S_ISREG(info.st_mode) && info.st_mtime < cutoff) unlinkat(dirfd(dir), entry->d_name, 0);
  }
  closedir(dir);
}

rtl::String SaveFileAtomically(const rtl::String& FileName, const std::string& Bytes) {
  RemoveStaleTempFiles(FileName);
  std::string target = ResolveTarget(rtl::StringToUtf8(FileName));
  std::string tempName;
  int fd = CreateTempBeside(target, tempName);
  if (fd < 0) return u"cannot create a temporary file beside it: " + ErrnoText(errno);

  rtl::String error;
  struct stat info {};
  // The mask drops the file type bits and keeps the permissions. When stat fails, as for a new
  // file, the mode given at creation stands. From here on an error skips the remaining work but
  // not the close and cleanup.
  if (stat(target.c_str(), &info) == 0 && fchmod(fd, info.st_mode & 07777) != 0) error = ErrnoText(errno);
  const char* p = Bytes.data();
  std::size_t left = Bytes.size();
  while (error.empty() && left > 0) {
    ssize_t n = write(fd, p, left);
    if (n < 0) {
      if (errno == EINTR) continue;
      error = ErrnoText(errno);
    } else {
      p += n;
      left -= static_cast<std::size_t>(n);
    }
  }
  if (error.empty() && fsync(fd) != 0) error = ErrnoText(errno);
  // Closes even after an error to release the descriptor, but keeps the first error as the reason
  // reported.
  if (close(fd) != 0 && error.empty()) error = ErrnoText(errno);
  if (!error.empty()) {
    unlink(tempName.c_str());
    return error;
  }

  TBeforeReplaceHook hook;
  {
    // The hook is copied under the lock and called outside it, so a hook may itself call
    // SetBeforeReplaceHookForTest without deadlocking.
    std::lock_guard<std::mutex> guard(HookLock());
    hook = Hook();
  }
  if (hook) {
    try {
      hook(rtl::Utf8ToString(tempName), FileName);
    } catch (...) {
      unlink(tempName.c_str());
      throw;
    }
  }

  if (rename(tempName.c_str(), target.c_str()) != 0) {
    // Saved first because unlink may overwrite errno.
    int saved = errno;
    unlink(tempName.c_str());
    return ErrnoText(saved);
  }
  // Make the rename itself durable; the new contents are already on disk.
  int dir = open(DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  // A failure here is not reported: the file has already been replaced, and an error would tell
  // the caller that the old one is still there.
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return {};
}

TBeforeReplaceHook SetBeforeReplaceHookForTest(TBeforeReplaceHook NewHook) {
  std::lock_guard<std::mutex> guard(HookLock());
  TBeforeReplaceHook previous = std::move(Hook());
  Hook() = std::move(NewHook);
  return previous;
}

}  // namespace sys
