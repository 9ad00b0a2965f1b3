#pragma once
// A mutex shared by every process that opens the same name: flock on a lock file in
// $XDG_RUNTIME_DIR (else /tmp). Locks belong to the open file description, so two objects
// in one process exclude each other too, and the kernel drops a dead process's lock, which
// plays the abandoned-mutex part. Like the classic mutex it is owned by a thread: the
// owner may acquire it again and must release it as often; other threads wait.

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
  // Waits without a time limit. False only when the object is not valid.
  bool Acquire();
  // Takes the mutex only when no one else holds it.
  bool TryAcquire();
  // False when the calling thread does not own the mutex.
  bool Release();

 private:
  bool LockFile(int Operation);

  int FHandle = -1;
  rtl::String FLockFileName;
  std::recursive_mutex FThreadLock;
  std::atomic<std::thread::id> FOwner{};
  int FDepth = 0;
};

}  // namespace sys
