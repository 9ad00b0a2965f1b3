#include "platform/sys/named_mutex.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>

#include "platform/rtl/utf.h"

namespace sys {
namespace {

// Room kept for "_" and 16 hexadecimal digits after the readable head of a long name.
// Lock files carry a suffix of their own: named after a relative file name ("app.log"),
// a lock file in /tmp would otherwise be that very file for a program run from /tmp.
constexpr char16_t LockSuffix[] = u".lock";
constexpr std::size_t LockSuffixBytes = 5;
constexpr std::size_t HashedHeadBytes = NAME_MAX - LockSuffixBytes - 17;

std::uint64_t Fnv1a64(const std::string& bytes) {
  std::uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : bytes) {
    hash ^= c;
    hash *= 1099511628211ull;
  }
  return hash;
}

rtl::String LockDir() {
  const char* dir = std::getenv("XDG_RUNTIME_DIR");
  std::string path = dir != nullptr && dir[0] != '\0' ? dir : "/tmp";
  if (path.back() != '/') path += '/';
  return rtl::Utf8ToString(path);
}

}  // namespace

rtl::String TNamedMutex::LockNameForFile(const rtl::String& FileName) {
  rtl::String name = FileName;
  for (rtl::Char& c : name)
    if (c == u'\\' || c == u':' || c == u'/') c = u'_';
  std::string bytes = rtl::StringToUtf8(name);
  if (bytes.size() + LockSuffixBytes <= NAME_MAX) return name;
  // The hash covers the whole name so that names sharing a long head stay apart; the head
  // is cut on a character boundary (never inside a surrogate pair).
  rtl::String head;
  std::size_t headBytes = 0;
  for (std::size_t i = 0; i < name.size();) {
    std::size_t units = (name[i] >= 0xD800 && name[i] <= 0xDBFF && i + 1 < name.size()) ? 2 : 1;
    std::size_t size = rtl::StringToUtf8(std::u16string_view(name).substr(i, units)).size();
    if (headBytes + size > HashedHeadBytes) break;
    head.append(name, i, units);
    headBytes += size;
    i += units;
  }
  static const char16_t digits[] = u"0123456789abcdef";
  std::uint64_t hash = Fnv1a64(bytes);
  rtl::String suffix(16, u'0');
  for (int i = 15; i >= 0; --i, hash >>= 4) suffix[i] = digits[hash & 0xF];
  return head + u'_' + suffix;
}

TNamedMutex::TNamedMutex(const rtl::String& Name) {
  if (Name.empty()) {
    // An unnamed mutex is private to this object: an anonymous file gives it a lock target.
    FHandle = open("/tmp", O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
    return;
  }
  FLockFileName = LockDir() + LockNameForFile(Name) + LockSuffix;
  std::string path = rtl::StringToUtf8(FLockFileName);
  FHandle = open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  // Another user's lock file may be readable only; a read-only descriptor locks as well.
  if (FHandle < 0 && errno == EACCES) FHandle = open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

TNamedMutex::~TNamedMutex() {
  if (FHandle >= 0) close(FHandle);
}

bool TNamedMutex::LockFile(int Operation) {
  for (;;) {
    if (flock(FHandle, Operation) == 0) return true;
    if (errno != EINTR) return false;
  }
}

bool TNamedMutex::Acquire() {
  if (!IsValid()) return false;
  FThreadLock.lock();
  if (FDepth == 0 && !LockFile(LOCK_EX)) {
    FThreadLock.unlock();
    return false;
  }
  ++FDepth;
  FOwner = std::this_thread::get_id();
  return true;
}

bool TNamedMutex::TryAcquire() {
  if (!IsValid() || !FThreadLock.try_lock()) return false;
  if (FDepth == 0 && !LockFile(LOCK_EX | LOCK_NB)) {
    FThreadLock.unlock();
    return false;
  }
  ++FDepth;
  FOwner = std::this_thread::get_id();
  return true;
}

bool TNamedMutex::Release() {
  if (!IsValid() || FOwner != std::this_thread::get_id() || FDepth == 0) return false;
  if (--FDepth == 0) {
    FOwner = std::thread::id();
    LockFile(LOCK_UN);
  }
  FThreadLock.unlock();
  return true;
}

}  // namespace sys
