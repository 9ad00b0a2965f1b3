/*
 * Gives streams over POSIX file descriptors and opens files under a sharing mode. THandleStream
 * passes reads, writes, seeks and resizes to the descriptor in FHandle, repeating reads, writes
 * and resizes that a signal interrupts. The TFileStream constructor gets that descriptor from
 * OpenFile, which splits the mode word into access and sharing bits, opens the file, takes an
 * flock lock and only then empties a file being created. Failures to open or create become
 * exceptions, while a failed read or write is reported as a count of 0.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/files.h"
#include "platform/rtl/streams.h"
#include "platform/rtl/utf.h"

namespace rtl {

// THandleStream

Integer THandleStream::Read(void* Buffer, Integer Count) {
  if (Count <= 0) return 0;
  for (;;) {
    const ssize_t n = ::read(FHandle, Buffer, static_cast<std::size_t>(Count));
    if (n >= 0) return static_cast<Integer>(n);
    if (errno != EINTR) return 0;
  }
}

// May write fewer bytes than Count, as the system call may, so a caller that needs the whole block
// must look at the result and go on from there.
Integer THandleStream::Write(const void* Buffer, Integer Count) {
  if (Count <= 0) return 0;
  for (;;) {
    const ssize_t n = ::write(FHandle, Buffer, static_cast<std::size_t>(Count));
    if (n >= 0) return static_cast<Integer>(n);
    if (errno != EINTR) return 0;
  }
}

// A failed lseek comes back as -1 and raises nothing here.
Int64 THandleStream::Seek(Int64 Offset, TSeekOrigin Origin) {
  const int whence = Origin == soBeginning ? SEEK_SET : Origin == soCurrent ? SEEK_CUR : SEEK_END;
  return static_cast<Int64>(::lseek(FHandle, static_cast<off_t>(Offset), whence));
}

void THandleStream::SetSize(Int64 NewSize) {
  const Int64 position = Position();
  int rc;
  do {
    rc = ::ftruncate(FHandle, static_cast<off_t>(NewSize));
  } while (rc != 0 && errno == EINTR);
  if (rc != 0) throw EStreamError(u"Cannot change the stream size. " + Utf8ToString(std::strerror(errno)));
  // ftruncate leaves the file offset alone. With the position at 100 and a new size of 40, the
  // next write would leave a gap of zeros from 40 to 100, so the position is pulled back to 40; a
  // position of 10 stays.
  if (position > NewSize) SetPosition(NewSize);
}

// TFileStream

namespace {

// The mode word holds the share mode in bits 4 to 7 and the access in bits 0 and 1.
constexpr Word kShareMask = 0x00F0;
constexpr Word kAccessMask = 0x0003;

// The flock operation that stands for a share mode (the table in the header); 0 = none.
// Returns -1 for a share mode that does not exist.
int LockFor(Word share, bool writes) {
  switch (share) {
    case fmShareCompat:
    case fmShareDenyNone:
      return writes ? LOCK_SH : 0;
    case fmShareDenyWrite:
      return writes ? LOCK_EX : LOCK_SH;
    case fmShareExclusive:
    case fmShareDenyRead:
      // flock has no lock against readers alone, so denying reads takes the same exclusive lock as
      // denying everything. The lock is advisory: it holds back only opens that ask for a lock
      // themselves.
      return LOCK_EX;
    default:
      return -1;
  }
}

// Takes the lock on fd; on failure returns the reason text.
bool TakeLock(int fd, int op, String& reason) {
  if (op == 0) return true;
  int rc;
  do {
    // LOCK_NB makes a conflict fail at once with EWOULDBLOCK instead of blocking the caller until
    // the other open is closed.
    rc = ::flock(fd, op | LOCK_NB);
  } while (rc != 0 && errno == EINTR);
  if (rc == 0) return true;
  reason = errno == EWOULDBLOCK ? String(u"The file is in use and locked by another open.")
                                : Utf8ToString(std::strerror(errno));
  return false;
}

String ErrnoText(int code) { return Utf8ToString(std::strerror(code)); }

[[noreturn]] void RaiseOpen(const String& name, const String& reason) {
  throw EFOpenError(u"Cannot open file \"" + ExpandFileName(name) + u"\". " + reason);
}

[[noreturn]] void RaiseCreate(const String& name, const String& reason) {
  throw EFCreateError(u"Cannot create file \"" + ExpandFileName(name) + u"\". " + reason);
}

int OpenFile(const String& name, Word mode, Cardinal rights) {
  const std::string path = StringToUtf8(name);
  const bool create = (mode & fmCreate) == fmCreate;
  const Word access = mode & kAccessMask;
  const int append = (mode & fmAppend) != 0 ? O_APPEND : 0;
  const int lock = LockFor(mode & kShareMask, create || access != fmOpenRead);
  // Access value 3 is no access mode and is refused, except on a create, which opens for reading
  // and writing whatever the access bits say.
  if (lock < 0 || (!create && access == kAccessMask)) {
    if (create) RaiseCreate(name, ErrnoText(EINVAL));
    RaiseOpen(name, ErrnoText(EINVAL));
  }

  String reason;
  if (create) {
    // No O_TRUNC: the file is emptied only once the lock is held, so a create refused
    // by a lock leaves another open's file intact.
    const int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | append, static_cast<mode_t>(rights));
    if (fd < 0) RaiseCreate(name, ErrnoText(errno));
    if (!TakeLock(fd, lock, reason)) {
      ::close(fd);
      RaiseCreate(name, reason);
    }
    if (::ftruncate(fd, 0) != 0) {
      // The text is taken before close, which may change errno.
      reason = ErrnoText(errno);
      ::close(fd);
      RaiseCreate(name, reason);
    }
    return fd;
  }

  const int flags = access == fmOpenWrite ? O_WRONLY : access == fmOpenReadWrite ? O_RDWR : O_RDONLY;
  const int fd = ::open(path.c_str(), flags | O_CLOEXEC | append);
  if (fd < 0) RaiseOpen(name, ErrnoText(errno));
  // A directory opens read-only on Linux but is no file to stream.
  struct stat st {};
  if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
    ::close(fd);
    RaiseOpen(name, ErrnoText(EISDIR));
  }
  if (!TakeLock(fd, lock, reason)) {
    ::close(fd);
    RaiseOpen(name, reason);
  }
  return fd;
}

}  // namespace

// The process umask still takes bits away from 0666, and the rights matter only when the open
// makes a new file.
TFileStream::TFileStream(const String& AFileName, Word Mode) : TFileStream(AFileName, Mode, 0666) {}

TFileStream::TFileStream(const String& AFileName, Word Mode, Cardinal Rights)
    : THandleStream(-1), FFileName(AFileName) {
  // If this throws, the destructor below does not run and FHandle is still -1; OpenFile has closed
  // what it opened before raising.
  FHandle = OpenFile(AFileName, Mode, Rights);
}

TFileStream::~TFileStream() {
  // Closing releases the flock lock with the open file description.
  if (FHandle >= 0) ::close(FHandle);
  FHandle = -1;
}

}  // namespace rtl
