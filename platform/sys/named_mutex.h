#pragma once
// A mutex shared by every process that opens the same name, found through two files in
// $XDG_RUNTIME_DIR (else /tmp):
//   name.lock  a lock file: the mutex is a flock on it;
//   name.mtx   a small mapped file holding a process-shared robust mutex, so that taking
//              an uncontended mutex makes no system call.
// When the mapped file can be used the mutex is the mapped one; the lock file is then held
// with a shared flock for as long as the object lives (from its first acquisition on), so
// that a process that only knows the flock (one that cannot map the file, made read-only by
// another user or on a file system that cannot map, or a build from before the mapped
// file) never holds the mutex at the same time: it waits until the mapped users have
// closed theirs. When the mapped file cannot be used the object takes the flock
// exclusively for each acquisition, as such a process does.
// Either lock is dropped for a dead process (the kernel drops its flock; the mapped mutex
// is robust and passes to the next taker), which plays the abandoned-mutex part. Like the
// classic mutex it is owned by a thread: the owner may acquire it again and must release
// it as often; other threads wait. Two objects in one process exclude each other too.

#include <atomic>
#include <mutex>
#include <thread>

#include "platform/rtl/object.h"
#include "platform/rtl/types.h"

namespace sys {

class TNamedMutex : public rtl::TObject {
 public:
  // Opens (creating when missing) the lock file for Name, not owned. When that fails the
  // object is !IsValid() and every operation fails; the caller then runs without it.
  explicit TNamedMutex(const rtl::String& Name);
  ~TNamedMutex() override;

  // The mutex name for a file: "\", ":" and "/" become "_" ("C:\logs\app.log" gives
  // "C__logs_app.log"); a name longer than a file name may be keeps a readable head and
  // ends with a hash of the whole.
  static rtl::String LockNameForFile(const rtl::String& FileName);

  bool IsValid() const { return FHandle >= 0; }
  // The path of the lock file.
  const rtl::String& LockFileName() const { return FLockFileName; }
  // True while the mutex is the mapped one rather than the flock alone.
  bool IsMapped() const { return FShared != nullptr; }
  // Waits without a time limit. False only when the object is not valid.
  bool Acquire();
  // Takes the mutex only when no one else holds it.
  bool TryAcquire();
  // False when the calling thread does not own the mutex.
  bool Release();

 private:
  struct TSharedLock;

  bool LockFile(int Operation);
  void OpenShared(const std::string& Path);
  void DropShared();
  // Takes the process's mapped mutex (and, the first time, the shared flock), waiting or not.
  bool LockShared(bool Wait);

  int FHandle = -1;
  rtl::String FLockFileName;
  TSharedLock* FShared = nullptr;
  bool FHoldsSharedFlock = false;
  std::recursive_mutex FThreadLock;
  std::atomic<std::thread::id> FOwner{};
  int FDepth = 0;
};

}  // namespace sys
