/*
 * Exercises worker threads whose body is usually a closure supplied by the test, with the test's
 * own thread acting as the main thread. A worker hands calls over through Synchronize and blocks
 * until they have run, so the main thread has to reach WaitFor, Free or CheckSynchronize or both
 * sides hang. Results come back through captured locals, the return value or FatalException, and
 * are read after the wait.
 */
#include "platform/sys/thread.h"

#include <gtest/gtest.h>

#include <atomic>
#include <memory>

#include "platform/sys/process.h"
#include "platform/sys/sync.h"

namespace {

using rtl::String;

// Runs a body given by the test; the thread is the test's own TThread descendant.
class TTestThread : public sys::TThread {
 public:
  explicit TTestThread(std::function<void(TTestThread&)> Body, bool CreateSuspended = true)
      : TThread(CreateSuspended), FBody(std::move(Body)) {}
  using TThread::SetReturnValue;

 protected:
  void Execute() override { FBody(*this); }

 private:
  std::function<void(TTestThread&)> FBody;
};

TEST(ThreadTest, SynchronizeRunsOnTheMainThreadWhileItWaitsFor) {
  std::vector<rtl::Cardinal> ranOn;
  auto thread = rtl::MakeOwned<TTestThread>([&](TTestThread& self) {
    for (int i = 0; i < 3; ++i) self.Synchronize([&] { ranOn.push_back(sys::GetCurrentThreadId()); });
    self.SetReturnValue(42);
  });
  thread->Start();
  // WaitFor has to run queued calls while it waits: the worker blocks in each of its three
  // Synchronize calls, so a plain join would deadlock. The pushes into ranOn need no lock, as they
  // happen on this thread.
  EXPECT_EQ(thread->WaitFor(), 42);
  EXPECT_EQ(ranOn, std::vector<rtl::Cardinal>(3, sys::MainThreadId()));
  EXPECT_TRUE(thread->Finished());
}

TEST(ThreadTest, OnTerminateRunsOnTheMainThreadAfterExecute) {
  std::atomic<bool> executed{false};
  rtl::Cardinal ranOn = 0;
  bool finishedBefore = false, executedBefore = false;
  rtl::TObject* sender = nullptr;
  auto thread = rtl::MakeOwned<TTestThread>([&](TTestThread&) { executed = true; });
  // Set while the thread is still suspended, so the worker cannot finish before the handler is in
  // place.
  thread->SetOnTerminate([&](rtl::TObject* Sender) {
    ranOn = sys::GetCurrentThreadId();
    finishedBefore = thread->Finished();
    executedBefore = executed;
    sender = Sender;
  });
  thread->Start();
  thread->WaitFor();
  EXPECT_EQ(ranOn, sys::MainThreadId());
  EXPECT_TRUE(executedBefore);
  EXPECT_TRUE(finishedBefore);
  EXPECT_EQ(sender, thread.get());
}

TEST(ThreadTest, TerminateSetsTheFlagExecuteWatches) {
  sys::TSimpleEvent running;
  auto thread = rtl::MakeOwned<TTestThread>([&](TTestThread& self) {
    running.SetEvent();
    while (!self.Terminated()) std::this_thread::yield();
    self.SetReturnValue(1);
  });
  EXPECT_FALSE(thread->Started());
  thread->Start();
  // Once running is set, Execute is inside its loop, so the return value 1 shows that Terminate
  // made it leave.
  running.WaitFor();
  EXPECT_FALSE(thread->Terminated());
  thread->Terminate();
  EXPECT_EQ(thread->WaitFor(), 1);
  EXPECT_THROW(thread->Start(), sys::EThread);
}

TEST(ThreadTest, FreeingARunningThreadTerminatesItAndRunsItsPendingSynchronize) {
  sys::TSimpleEvent running;
  std::atomic<bool> synchronized{false};
  auto* thread = rtl::Create<TTestThread>([&](TTestThread& self) {
    running.SetEvent();
    while (!self.Terminated()) std::this_thread::yield();
    self.Synchronize([&] { synchronized = true; });
  });
  thread->Start();
  running.WaitFor();
  // Free sets the flag that ends the loop, and the body then blocks in Synchronize; Free must
  // therefore serve that call before the worker can end.
  rtl::Free(thread);
  EXPECT_TRUE(synchronized);
}

TEST(ThreadTest, CreatedNotSuspendedStartsByItselfAndFreesItselfWhenAsked) {
  // Shared, so the event outlives the test even while the freed thread is still leaving it.
  auto freed = std::make_shared<sys::TSimpleEvent>();
  class TSelfFreeing : public sys::TThread {
   public:
    explicit TSelfFreeing(std::shared_ptr<sys::TSimpleEvent> Freed) : TThread(false), FFreed(std::move(Freed)) {
      SetFreeOnTerminate(true);
    }
    // Signals only after the base Destroy has returned, so the test's wait covers that part of the
    // tear-down too.
    void Destroy() override {
      TThread::Destroy();
      FFreed->SetEvent();
    }

   protected:
    void Execute() override {}

   private:
    std::shared_ptr<sys::TSimpleEvent> FFreed;
  };
  // The pointer is not kept: the object frees itself, so only the shared event may be used to
  // follow it.
  rtl::Create<TSelfFreeing>(freed);
  EXPECT_EQ(freed->WaitFor(sys::INFINITE), sys::wrSignaled);
}

TEST(ThreadTest, ExceptionsStayWithTheirThread) {
  auto thread = rtl::MakeOwned<TTestThread>([](TTestThread& self) {
    try {
      // The exception is raised on the main thread but comes out of Synchronize in the worker; 7
      // records that its type and message survived.
      self.Synchronize([] { throw rtl::EConvertError(u"in the main thread"); });
    } catch (const rtl::EConvertError& e) {
      if (e.Message() == u"in the main thread") self.SetReturnValue(7);
    }
    throw rtl::EAbort(u"left Execute");
  });
  thread->Start();
  EXPECT_EQ(thread->WaitFor(), 7);
  // The EAbort that left Execute is stored here instead of being thrown by WaitFor, and the return
  // value set before it is kept.
  ASSERT_TRUE(thread->FatalException());
  EXPECT_THROW(std::rethrow_exception(thread->FatalException()), rtl::EAbort);
}

TEST(ThreadTest, MessageLoopRunsQueuedCallsAfterTheWakeHook) {
  std::atomic<int> wakes{0};
  auto previous = sys::SetWakeMainThread([&] { ++wakes; });
  std::atomic<bool> done{false};
  auto thread = rtl::MakeOwned<TTestThread>([&](TTestThread& self) { self.Synchronize([&] { done = true; }); });
  thread->Start();
  while (!done) sys::CheckSynchronize(1000);
  // done turns true inside the queued call, before the worker has returned from Synchronize, so
  // the thread's end still has to be awaited.
  thread->WaitFor();
  EXPECT_EQ(wakes, 1);
  // The hook is global, so the earlier one goes back for later tests.
  sys::SetWakeMainThread(previous);

  bool ranInline = false;
  thread->Synchronize([&] { ranInline = true; });  // on the main thread: runs at once
  EXPECT_TRUE(ranInline);
  bool fromWorker = true;
  std::thread([&] { fromWorker = sys::CheckSynchronize(0); }).join();
  EXPECT_FALSE(fromWorker) << "only the main thread runs queued calls";
}

}  // namespace
