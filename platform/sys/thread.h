#pragma once
// Threads whose work may call back into the main (UI) thread. A worker's Synchronize
// queues a call and blocks until the main thread has run it; the main thread runs queued
// calls from its message loop (CheckSynchronize) and while it waits for a thread, so
// terminate-and-wait cannot deadlock against a worker sitting in Synchronize.

#include <atomic>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/rtl/event.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/object.h"
#include "platform/rtl/types.h"

namespace sys {

class EThread : public rtl::Exception {
 public:
  using rtl::Exception::Exception;
};

using TThreadMethod = std::function<void()>;

// Create with rtl::Create and free with rtl::Free: Free terminates a running thread and
// waits for it while the derived object is still whole. A thread created not suspended
// starts once construction is complete.
class TThread : public rtl::TObject {
 public:
  explicit TThread(bool CreateSuspended);
  ~TThread() override;

  void AfterConstruction() override;
  void Destroy() override;

  // Raises EThread when the thread was started before.
  void Start();
  // Sets the flag that Execute checks; the thread is not interrupted.
  void Terminate() { FTerminated = true; }
  // Waits for the end of Execute and of OnTerminate and returns ReturnValue. On the main
  // thread it keeps running queued Synchronize calls meanwhile.
  rtl::Integer WaitFor();
  // Runs Method on the main thread and blocks until it returns; an exception it raises
  // is raised again here. On the main thread it runs Method directly.
  void Synchronize(const TThreadMethod& Method);

  bool Terminated() const { return FTerminated; }
  bool Finished() const { return FFinished; }
  bool Started() const { return FStarted; }
  rtl::Integer ReturnValue() const { return FReturnValue; }
  bool FreeOnTerminate() const { return FFreeOnTerminate; }
  void SetFreeOnTerminate(bool Value) { FFreeOnTerminate = Value; }
  // Runs on the main thread after Execute, with the thread as Sender.
  const rtl::TNotifyEvent& OnTerminate() const { return FOnTerminate; }
  void SetOnTerminate(rtl::TNotifyEvent Handler) { FOnTerminate = std::move(Handler); }
  // What escaped Execute, if anything; the thread ends quietly instead of the process.
  std::exception_ptr FatalException() const { return FFatalException; }

 protected:
  virtual void Execute() = 0;
  virtual void DoTerminate();
  void SetReturnValue(rtl::Integer Value) { FReturnValue = Value; }

 private:
  void ThreadProc();
  void Join();

  std::thread FThread;
  std::mutex FJoinLock;
  bool FCreateSuspended;
  std::atomic<bool> FStarted{false};
  std::atomic<bool> FTerminated{false};
  std::atomic<bool> FFinished{false};
  // Set after OnTerminate has run: what WaitFor waits for.
  std::atomic<bool> FDone{false};
  std::atomic<rtl::Integer> FReturnValue{0};
  std::atomic<bool> FFreeOnTerminate{false};
  rtl::TNotifyEvent FOnTerminate;
  std::exception_ptr FFatalException;
};

// The id (as GetCurrentThreadId gives it) of the main thread: the thread that initialised
// the sys unit, else the process's first thread.
rtl::Cardinal MainThreadId();
// Runs the Synchronize calls queued so far, waiting up to TimeoutMs for one to arrive when
// none is queued. Only the main thread runs them; elsewhere it returns false at once.
// True when at least one call ran.
bool CheckSynchronize(int TimeoutMs = 0);
// Threads started and not yet through their OnTerminate: a loop with nothing queued may
// still be woken by one of them.
int RunningThreadCount();
// The window system installs this to be woken when a call is queued; returns the previous.
std::function<void()> SetWakeMainThread(std::function<void()> Wake);

// Called by the sys unit's initialisation on the main thread.
void InitializeThreads();

}  // namespace sys
