#pragma once
// Locks and events: the re-entrant critical section the logging, network and settings
// code guard their state with, and events threads wait on.

#include <condition_variable>
#include <mutex>

#include "platform/rtl/object.h"
#include "platform/rtl/types.h"

namespace sys {

constexpr rtl::Cardinal INFINITE = 0xFFFFFFFF;

enum TWaitResult { wrSignaled, wrTimeout, wrAbandoned, wrError, wrIOCompletion };

class TSynchroObject : public rtl::TObject {
 public:
  virtual void Acquire() = 0;
  virtual void Release() = 0;
};

// Re-entrant: the owning thread may enter again and must leave as often as it entered.
class TCriticalSection : public TSynchroObject {
 public:
  void Acquire() override { FLock.lock(); }
  void Release() override { FLock.unlock(); }
  void Enter() { Acquire(); }
  void Leave() { Release(); }
  bool TryEnter() { return FLock.try_lock(); }

 private:
  std::recursive_mutex FLock;
};

// Holds a critical section (or any synchro object) for one scope.
class TLockGuard {
 public:
  explicit TLockGuard(TSynchroObject& Lock) : FLock(Lock) { FLock.Acquire(); }
  ~TLockGuard() { FLock.Release(); }
  TLockGuard(const TLockGuard&) = delete;
  TLockGuard& operator=(const TLockGuard&) = delete;

 private:
  TSynchroObject& FLock;
};

// A manual-reset event stays signalled until ResetEvent and releases every waiter; an
// auto-reset event releases one waiter and resets itself.
class TEvent : public TSynchroObject {
 public:
  explicit TEvent(bool ManualReset = true, bool InitialState = false)
      : FManualReset(ManualReset), FSignaled(InitialState) {}
  void SetEvent();
  void ResetEvent();
  // Timeout in milliseconds; INFINITE waits without a limit.
  TWaitResult WaitFor(rtl::Cardinal Timeout = INFINITE);
  void Acquire() override { WaitFor(INFINITE); }
  void Release() override { SetEvent(); }

 private:
  std::mutex FLock;
  std::condition_variable FChanged;
  bool FManualReset;
  bool FSignaled;
};

// A manual-reset event that starts unsignalled.
class TSimpleEvent : public TEvent {
 public:
  TSimpleEvent() : TEvent(true, false) {}
};

}  // namespace sys
