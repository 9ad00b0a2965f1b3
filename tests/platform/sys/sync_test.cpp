/*
 * Checks a re-entrant lock and manual-reset and auto-reset events, using zero-timeout waits on one
 * thread and helper threads that are joined before their results are read.
 */
#include "platform/sys/sync.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

TEST(SyncTest, CriticalSectionIsReentrantAndExcludesOtherThreads) {
  sys::TCriticalSection lock;
  lock.Enter();
  {
    sys::TLockGuard again(lock);
    bool otherGot = true;
    // The try has to come from another thread, since the owner could simply enter again.
    std::thread([&] { otherGot = lock.TryEnter(); }).join();
    EXPECT_FALSE(otherGot);
  }
  lock.Leave();
  bool otherGot = false;
  std::thread([&] {
    otherGot = lock.TryEnter();
    if (otherGot) lock.Leave();
  }).join();
  EXPECT_TRUE(otherGot);
}

TEST(SyncTest, ManualResetEventStaysSignalledUntilReset) {
  sys::TEvent event(true, false);
  EXPECT_EQ(event.WaitFor(0), sys::wrTimeout);
  event.SetEvent();
  EXPECT_EQ(event.WaitFor(0), sys::wrSignaled);
  EXPECT_EQ(event.WaitFor(0), sys::wrSignaled);
  event.ResetEvent();
  EXPECT_EQ(event.WaitFor(0), sys::wrTimeout);
}

TEST(SyncTest, AutoResetEventReleasesOneWaitAndResets) {
  sys::TEvent event(false, true);
  EXPECT_EQ(event.WaitFor(0), sys::wrSignaled);
  EXPECT_EQ(event.WaitFor(0), sys::wrTimeout);
}

TEST(SyncTest, EventWakesAWaitingThread) {
  sys::TSimpleEvent ready, go;
  sys::TWaitResult seen = sys::wrError;
  std::thread waiter([&] {
    ready.SetEvent();
    seen = go.WaitFor(sys::INFINITE);
  });
  // The waiter may not be in its wait yet when go is set; that is harmless, because the event
  // stays signalled until a wait sees it.
  ready.WaitFor();
  go.SetEvent();
  waiter.join();
  EXPECT_EQ(seen, sys::wrSignaled);
}

}  // namespace
