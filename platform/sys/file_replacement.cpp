#include "platform/sys/file_replacement.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf.h"

namespace sys {
// Named apart: the folder's files are compiled together in batches.
namespace {
namespace replacement {

rtl::String ErrnoText(int Error) { return rtl::Utf8ToString(std::strerror(Error)); }

// The file the path finally names: a file kept as a symbolic link stays a link.
std::string ResolveTarget(const std::string& Path) {
  char resolved[PATH_MAX];
  struct stat info {};
  if (lstat(Path.c_str(), &info) == 0 && S_ISLNK(info.st_mode) && realpath(Path.c_str(), resolved) != nullptr)
    return resolved;
  return Path;
}

std::string DirectoryOf(const std::string& Path) {
  const std::size_t slash = Path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : Path.substr(0, slash);
}

}  // namespace replacement
}  // namespace

TFileReplacement::TFileReplacement(const rtl::String& FileName) : FFileName(FileName) {
  // Created exclusively under a fresh name, so no other file is ever clobbered.
  std::string name = replacement::ResolveTarget(rtl::StringToUtf8(FileName)) + ".tmpXXXXXX";
  const int fd = mkostemp(name.data(), O_CLOEXEC);
  if (fd < 0)
    throw rtl::EFCreateError(u"Cannot create file \"" + FileName + u"\": " + replacement::ErrnoText(errno));
  close(fd);
  FTempFileName = rtl::Utf8ToString(name);
}

TFileReplacement::~TFileReplacement() {
  if (!FCommitted) unlink(rtl::StringToUtf8(FTempFileName).c_str());
}

void TFileReplacement::Commit() {
  const std::string temp = rtl::StringToUtf8(FTempFileName);
  const std::string target = replacement::ResolveTarget(rtl::StringToUtf8(FFileName));
  const auto fail = [&](int Error) {
    throw rtl::EWriteError(u"Cannot write file \"" + FFileName + u"\": " + replacement::ErrnoText(Error));
  };
  const int fd = open(temp.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) fail(errno);
  // The file keeps its permissions; a new one gets what the process creates files with.
  struct stat info {};
  int error = 0;
  if (stat(target.c_str(), &info) == 0) {
    if (fchmod(fd, info.st_mode & 07777) != 0) error = errno;
  } else {
    const mode_t mask = umask(0);
    umask(mask);
    if (fchmod(fd, 0666 & ~mask) != 0) error = errno;
  }
  if (error == 0 && fsync(fd) != 0) error = errno;
  close(fd);
  if (error != 0) fail(error);
  if (rename(temp.c_str(), target.c_str()) != 0) fail(errno);
  FCommitted = true;
  // Make the rename itself durable; the new contents are already on disk.
  const int dir = open(replacement::DirectoryOf(target).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
}

}  // namespace sys
