#include "platform/rtl/scope.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

namespace {

TEST(ScopeExit, RunsOnNormalExitAndOnException) {
  int runs = 0;
  { rtl::ScopeExit guard([&] { ++runs; }); }
  EXPECT_EQ(runs, 1);
  try {
    rtl::ScopeExit guard([&] { ++runs; });
    throw std::runtime_error("boom");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(runs, 2);
  // An action that cannot throw takes the guard's short road, on both ways out.
  { rtl::ScopeExit guard([&]() noexcept { ++runs; }); }
  try {
    rtl::ScopeExit guard([&]() noexcept { ++runs; });
    throw std::runtime_error("boom");
  } catch (const std::runtime_error&) {
  }
  EXPECT_EQ(runs, 4);
}

TEST(ScopeExit, ReleasedGuardDoesNothing) {
  int runs = 0;
  {
    rtl::ScopeExit guard([&] { ++runs; });
    guard.Release();
  }
  EXPECT_EQ(runs, 0);
}

// An EndUpdate whose change handler throws must reach the caller like any failure, not end
// the process; when the block already failed, its own exception is the one that arrives.
TEST(ScopeExit, ThrowingActionReachesTheCallerAndLosesToAnEarlierFailure) {
  const auto endUpdate = [] { throw std::logic_error("handler failed"); };
  EXPECT_THROW({ rtl::ScopeExit guard(endUpdate); }, std::logic_error);
  EXPECT_THROW(
      {
        rtl::ScopeExit guard(endUpdate);
        throw std::runtime_error("work failed");
      },
      std::runtime_error);
}

TEST(TemporaryChange, RestoresOnEveryExit) {
  std::string mode = "idle";
  {
    rtl::TemporaryChange<std::string> change(mode, "busy");
    EXPECT_EQ(mode, "busy");
    EXPECT_EQ(change.OldValue(), "idle");
  }
  EXPECT_EQ(mode, "idle");
  bool loading = false;
  try {
    rtl::TemporaryChange<bool> change(loading, true);
    throw std::runtime_error("failed read");
  } catch (const std::runtime_error&) {
  }
  EXPECT_FALSE(loading);
}

}  // namespace
