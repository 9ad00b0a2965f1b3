/*
 * Runs worker threads and carries their calls over to the main thread. A worker's Synchronize
 * queues a request that lives on its own stack and sleeps; the main thread takes the queue in
 * CheckSynchronize, runs the calls and marks them done. ThreadProc runs Execute, then DoTerminate,
 * and last sets FDone, which WaitFor waits for before it joins. One static state with a single
 * lock and condition serves all threads, and no queued method runs while that lock is held.
 */
#include "platform/sys/thread.h"

#include <chrono>
#include <condition_variable>
#include <deque>

#include "platform/sys/process.h"

namespace sys {
namespace {

struct TSyncRequest {
  // Borrowed from the caller of Synchronize, which stays blocked until Done, so the pointer
  // outlives its use.
  const TThreadMethod* Method = nullptr;
  bool Done = false;
  std::exception_ptr Error;
};

// One lock and one condition for the queue, the requests' completion and the threads'
// ends, so the main thread's WaitFor wakes for whichever comes first.
struct TSyncState {
  std::mutex Lock;
  std::condition_variable Changed;
  std::deque<TSyncRequest*> Queue;
  std::function<void()> Wake;
  std::atomic<rtl::Cardinal> MainThread{0};
};

TSyncState& Sync() {
  static TSyncState state;
  return state;
}

bool OnMainThread() { return GetCurrentThreadId() == MainThreadId(); }

void NotifyChanged() {
  // Taking the lock orders this notification after any waiter's test of its condition.
  { std::lock_guard<std::mutex> guard(Sync().Lock); }
  Sync().Changed.notify_all();
}

}  // namespace

rtl::Cardinal MainThreadId() {
  rtl::Cardinal id = Sync().MainThread;
  // On Linux the first thread's id is the process id.
  return id != 0 ? id : GetCurrentProcessId();
}

void InitializeThreads() { Sync().MainThread = GetCurrentThreadId(); }

std::function<void()> SetWakeMainThread(std::function<void()> Wake) {
  std::lock_guard<std::mutex> guard(Sync().Lock);
  std::function<void()> previous = std::move(Sync().Wake);
  Sync().Wake = std::move(Wake);
  return previous;
}

bool CheckSynchronize(int TimeoutMs) {
  if (!OnMainThread()) return false;
  std::deque<TSyncRequest*> batch;
  {
    std::unique_lock<std::mutex> guard(Sync().Lock);
    if (Sync().Queue.empty() && TimeoutMs > 0)
      Sync().Changed.wait_for(guard, std::chrono::milliseconds(TimeoutMs), [] { return !Sync().Queue.empty(); });
    // Taking the whole queue lets the methods run without the lock; a call queued meanwhile waits
    // for the next CheckSynchronize.
    batch.swap(Sync().Queue);
  }
  for (TSyncRequest* request : batch) {
    try {
      (*request->Method)();
    } catch (...) {
      request->Error = std::current_exception();
    }
    {
      std::lock_guard<std::mutex> guard(Sync().Lock);
      // The worker may return and destroy its request once it sees this, so the request is not
      // touched after the lock is released.
      request->Done = true;
    }
    Sync().Changed.notify_all();
  }
  return !batch.empty();
}

TThread::TThread(bool CreateSuspended) : FCreateSuspended(CreateSuspended) {}

TThread::~TThread() {
  // Only reached without Free (or after it): never leave a joinable std::thread behind.
  if (FThread.joinable()) {
    FTerminated = true;
    if (FThread.get_id() == std::this_thread::get_id())
      FThread.detach();
    else
      FThread.join();
  }
}

void TThread::AfterConstruction() {
  if (!FCreateSuspended) Start();
}

void TThread::Destroy() {
  if (FStarted && !FDone && FThread.joinable() && FThread.get_id() != std::this_thread::get_id()) {
    Terminate();
    WaitFor();
  }
}

namespace {
std::atomic<int> GRunningThreads{0};
}

int RunningThreadCount() { return GRunningThreads.load(); }

void TThread::Start() {
  // The exchange lets just one caller through, and FStarted is never cleared, so a finished thread
  // cannot run again.
  if (FStarted.exchange(true)) throw EThread(u"Cannot call Start on a running or finished thread");
  ++GRunningThreads;
  // Held until FThread is assigned, so a thread that frees itself cannot detach it earlier.
  std::lock_guard<std::mutex> guard(FJoinLock);
  FThread = std::thread([this] { ThreadProc(); });
}

void TThread::ThreadProc() {
  try {
    Execute();
  } catch (...) {
    FFatalException = std::current_exception();
  }
  // Read before DoTerminate: a change the OnTerminate handler makes comes too late for this run.
  bool freeSelf = FFreeOnTerminate;
  FFinished = true;
  try {
    DoTerminate();
  } catch (...) {
    if (!FFatalException) FFatalException = std::current_exception();
  }
  --GRunningThreads;
  if (freeSelf) {
    {
      std::lock_guard<std::mutex> guard(FJoinLock);
      FThread.detach();
    }
    rtl::Free(this);
    return;
  }
  FDone = true;
  NotifyChanged();
}

void TThread::DoTerminate() {
  if (FOnTerminate) Synchronize([this] { FOnTerminate(this); });
}

void TThread::Join() {
  // Several waiters may get here; the first joins and the rest find FThread no longer joinable.
  std::lock_guard<std::mutex> guard(FJoinLock);
  if (FThread.joinable()) FThread.join();
}

rtl::Integer TThread::WaitFor() {
  if (!FStarted) throw EThread(u"Cannot wait for a thread that was not started");
  if (FThread.get_id() == std::this_thread::get_id()) throw EThread(u"A thread cannot wait for itself");
  bool mainThread = OnMainThread();
  for (;;) {
    // Must run before the lock is taken, since CheckSynchronize locks it too. If the worker sits
    // in Synchronize, the filled queue ends the wait below, the next pass runs the call, and the
    // worker can go on to set FDone.
    if (mainThread) CheckSynchronize(0);
    std::unique_lock<std::mutex> guard(Sync().Lock);
    if (FDone) break;
    Sync().Changed.wait(guard, [this, mainThread] { return FDone || (mainThread && !Sync().Queue.empty()); });
  }
  Join();
  return FReturnValue;
}

void TThread::Synchronize(const TThreadMethod& Method) {
  if (OnMainThread()) {
    Method();
    return;
  }
  TSyncRequest request;
  request.Method = &Method;
  std::function<void()> wake;
  {
    std::lock_guard<std::mutex> guard(Sync().Lock);
    Sync().Queue.push_back(&request);
    wake = Sync().Wake;
  }
  Sync().Changed.notify_all();
  // Called outside the lock, so the hook may itself use functions that take it.
  if (wake) wake();
  {
    std::unique_lock<std::mutex> guard(Sync().Lock);
    Sync().Changed.wait(guard, [&request] { return request.Done; });
  }
  if (request.Error) std::rethrow_exception(request.Error);
}

}  // namespace sys
