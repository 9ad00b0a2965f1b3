#include "platform/sys/session_signals.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <vector>

namespace {

// What the handler heard, waited for without a fixed time.
struct THeard {
  std::mutex Lock;
  std::condition_variable Changed;
  std::vector<int> Signals;

  void Add(int Signal) {
    {
      std::lock_guard<std::mutex> guard(Lock);
      Signals.push_back(Signal);
    }
    Changed.notify_all();
  }
  bool WaitFor(std::size_t Count) {
    std::unique_lock<std::mutex> guard(Lock);
    return Changed.wait_for(guard, std::chrono::seconds(30), [&] { return Signals.size() >= Count; });
  }
};

TEST(SessionEndSignals, EachSignalOfTheSessionsEndReachesTheHandlerOnce) {
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
    SCOPED_TRACE(signal);
    THeard heard;
    {
      sys::TSessionEndSignals watcher([&](int Signal) { heard.Add(Signal); });
      ASSERT_TRUE(watcher.Active());
      // A second watcher leaves the signals to the first.
      sys::TSessionEndSignals second([](int) {});
      EXPECT_FALSE(second.Active());
      ::raise(signal);
      ASSERT_TRUE(heard.WaitFor(1));
    }
    EXPECT_EQ(heard.Signals, std::vector<int>{signal});
  }
  // Gone, it gives the signals back as they were.
  struct sigaction now {};
  ::sigaction(SIGTERM, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
}

TEST(SessionEndSignals, ASecondSignalEndsTheProcessAtOnce) {
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    // The handler never finishes the orderly end: only the second signal ends the child.
    sys::TSessionEndSignals watcher([](int) { ::pause(); });
    ::raise(SIGTERM);
    ::raise(SIGTERM);
    ::pause();
    ::_exit(0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFSIGNALED(status)) << status;
  EXPECT_EQ(WTERMSIG(status), SIGTERM);
}

}  // namespace
