#include "platform/rtl/scope.h"

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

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

// Writes each paired call into a log; a call may be told to fail.
struct TPairedLog {
  std::vector<std::string> Calls;
  bool FailBegin = false;
  bool FailEnd = false;
  void Note(const char* Call, bool Fail) {
    Calls.push_back(Call);
    if (Fail) throw std::logic_error(Call);
  }
  void BeginUpdate() { Note("BeginUpdate", FailBegin); }
  void EndUpdate() { Note("EndUpdate", FailEnd); }
  void DisableControls() { Note("DisableControls", FailBegin); }
  void EnableControls() { Note("EnableControls", FailEnd); }
  void LockPaint() { Note("LockPaint", FailBegin); }
  void UnlockPaint() { Note("UnlockPaint", FailEnd); }
};

using TLog = std::vector<std::string>;

TEST(PairedScope, EachPairEndsOnEveryWayOut) {
  struct TCase {
    const char* Name;
    void (*Block)(TPairedLog&, bool Fail);
    TLog Calls;
  };
  const TCase cases[] = {
      {"update",
       [](TPairedLog& L, bool Fail) {
         auto scope = rtl::ScopedUpdate(L);
         if (Fail) throw std::runtime_error("work failed");
       },
       {"BeginUpdate", "EndUpdate"}},
      {"controls",
       [](TPairedLog& L, bool Fail) {
         auto scope = rtl::ScopedDisableControls(L);
         if (Fail) throw std::runtime_error("work failed");
       },
       {"DisableControls", "EnableControls"}},
      {"paint",
       [](TPairedLog& L, bool Fail) {
         rtl::PaintLockScope<TPairedLog> scope(L);
         if (Fail) throw std::runtime_error("work failed");
       },
       {"LockPaint", "UnlockPaint"}},
  };
  for (const TCase& c : cases) {
    for (bool fail : {false, true}) {
      TPairedLog log;
      if (fail)
        EXPECT_THROW(c.Block(log, true), std::runtime_error) << c.Name;
      else
        c.Block(log, false);
      EXPECT_EQ(log.Calls, c.Calls) << c.Name << (fail ? " failing" : "");
    }
  }
}

TEST(PairedScope, NestedScopesEndInReverseOrder) {
  TPairedLog log;
  {
    auto controls = rtl::ScopedDisableControls(log);
    auto update = rtl::ScopedUpdate(log);
  }
  EXPECT_EQ(log.Calls, (TLog{"DisableControls", "BeginUpdate", "EndUpdate", "EnableControls"}));
}

// A failed begin took nothing to give back; a failing end reaches the caller, unless the
// block already failed, whose exception is then the one that arrives.
TEST(PairedScope, FailuresOfBeginAndEnd) {
  TPairedLog log;
  log.FailBegin = true;
  EXPECT_THROW({ auto update = rtl::ScopedUpdate(log); }, std::logic_error);
  EXPECT_EQ(log.Calls, TLog{"BeginUpdate"});

  log = {};
  log.FailEnd = true;
  EXPECT_THROW({ auto update = rtl::ScopedUpdate(log); }, std::logic_error);
  EXPECT_THROW(
      {
        auto update = rtl::ScopedUpdate(log);
        throw std::runtime_error("work failed");
      },
      std::runtime_error);
  EXPECT_EQ(log.Calls, (TLog{"BeginUpdate", "EndUpdate", "BeginUpdate", "EndUpdate"}));
}

}  // namespace
