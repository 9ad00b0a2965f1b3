#include "platform/sys/named_mutex.h"

#include <fcntl.h>
#include <pthread.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdint>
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
// The mapped file's suffix is no longer than the lock file's, so both names fit.
constexpr char16_t MappedSuffix[] = u".mtx";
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

// "VDMX" in the first word; the version word changes with the layout (and tells a build
// with another mutex size apart, which must not take this one).
constexpr std::uint32_t MappedMagic = 0x584D4456;
constexpr std::uint32_t MappedVersion = 1u | static_cast<std::uint32_t>(sizeof(pthread_mutex_t) << 8);

bool NamedMutexFlock(int Handle, int Operation) {
  for (;;) {
    if (flock(Handle, Operation) == 0) return true;
    if (errno != EINTR) return false;
  }
}

}  // namespace

struct TNamedMutex::TSharedLock {
  std::uint32_t Magic;
  std::uint32_t Version;
  pthread_mutex_t Mutex;
};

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
  if (FHandle >= 0) OpenShared(rtl::StringToUtf8(LockDir() + LockNameForFile(Name) + MappedSuffix));
}

TNamedMutex::~TNamedMutex() {
  // A mapped mutex left held would keep every other process waiting; a flock goes with
  // the descriptor.
  if (FShared != nullptr && FDepth > 0) pthread_mutex_unlock(&FShared->Mutex);
  DropShared();
  if (FHandle >= 0) close(FHandle);
}

void TNamedMutex::OpenShared(const std::string& Path) {
  const int Handle = open(Path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
  if (Handle < 0) return;  // read-only for us (another user's): the flock alone serves
  // The mapping outlives the descriptor. It keeps the open file alive too, so closing the
  // descriptor alone would not drop the short flock below: it is unlocked first.
  struct CloseHandle {
    int Handle;
    ~CloseHandle() {
      flock(Handle, LOCK_UN);
      close(Handle);
    }
  } closer{Handle};
  // Processes starting together must not both initialise the mutex, nor use it before it
  // is: the first one initialises it under this flock and writes the magic word last.
  struct stat Status;
  if (!NamedMutexFlock(Handle, LOCK_EX) || fstat(Handle, &Status) != 0) return;
  // Any user sharing the lock folder must be able to map it, as any may flock the lock
  // file; the creator's umask would leave the others on the flock alone.
  if (Status.st_size == 0) fchmod(Handle, 0666);
  if (Status.st_size < static_cast<off_t>(sizeof(TSharedLock)) && ftruncate(Handle, sizeof(TSharedLock)) != 0) return;
  void* Address = mmap(nullptr, sizeof(TSharedLock), PROT_READ | PROT_WRITE, MAP_SHARED, Handle, 0);
  if (Address == MAP_FAILED) return;  // a file system that cannot map
  auto* Shared = static_cast<TSharedLock*>(Address);
  if (Shared->Magic == 0) {
    pthread_mutexattr_t Attributes;
    pthread_mutexattr_init(&Attributes);
    pthread_mutexattr_setpshared(&Attributes, PTHREAD_PROCESS_SHARED);
    pthread_mutexattr_setrobust(&Attributes, PTHREAD_MUTEX_ROBUST);
    // A second object of the holding thread gets an error instead of waiting on itself.
    pthread_mutexattr_settype(&Attributes, PTHREAD_MUTEX_ERRORCHECK);
    const int Result = pthread_mutex_init(&Shared->Mutex, &Attributes);
    pthread_mutexattr_destroy(&Attributes);
    if (Result == 0) {
      Shared->Version = MappedVersion;
      __atomic_store_n(&Shared->Magic, MappedMagic, __ATOMIC_RELEASE);
    }
  }
  if (__atomic_load_n(&Shared->Magic, __ATOMIC_ACQUIRE) != MappedMagic || Shared->Version != MappedVersion) {
    munmap(Address, sizeof(TSharedLock));
    return;
  }
  FShared = Shared;
}

void TNamedMutex::DropShared() {
  if (FShared != nullptr) munmap(FShared, sizeof(TSharedLock));
  FShared = nullptr;
  if (FHoldsSharedFlock) LockFile(LOCK_UN);
  FHoldsSharedFlock = false;
}

bool TNamedMutex::LockShared(bool Wait) {
  if (!FHoldsSharedFlock) {
    // Taken once and kept: it shuts out the flock-only processes without a system call
    // for each acquisition.
    if (!LockFile(Wait ? LOCK_SH : LOCK_SH | LOCK_NB)) return false;
    FHoldsSharedFlock = true;
  }
  const int Result = Wait ? pthread_mutex_lock(&FShared->Mutex) : pthread_mutex_trylock(&FShared->Mutex);
  if (Result == 0) return true;
  if (Result == EOWNERDEAD) {
    // Its holder died: the writes it made are whole or not made, so the mutex is usable.
    pthread_mutex_consistent(&FShared->Mutex);
    return true;
  }
  if (Result == ENOTRECOVERABLE) {
    // Spoilt for every process: each one that meets this goes over to the flock.
    DropShared();
    return LockFile(Wait ? LOCK_EX : LOCK_EX | LOCK_NB);
  }
  return false;
}

bool TNamedMutex::LockFile(int Operation) { return NamedMutexFlock(FHandle, Operation); }

bool TNamedMutex::Acquire() {
  if (!IsValid()) return false;
  FThreadLock.lock();
  if (FDepth == 0 && !(FShared != nullptr ? LockShared(true) : LockFile(LOCK_EX))) {
    FThreadLock.unlock();
    return false;
  }
  ++FDepth;
  FOwner = std::this_thread::get_id();
  return true;
}

bool TNamedMutex::TryAcquire() {
  if (!IsValid() || !FThreadLock.try_lock()) return false;
  if (FDepth == 0 && !(FShared != nullptr ? LockShared(false) : LockFile(LOCK_EX | LOCK_NB))) {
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
    if (FShared != nullptr)
      pthread_mutex_unlock(&FShared->Mutex);
    else
      LockFile(LOCK_UN);
  }
  FThreadLock.unlock();
  return true;
}

}  // namespace sys
