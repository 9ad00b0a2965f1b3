/*
 * Drives timers with a clock the test moves by hand, so due times are exact and nothing really
 * waits. A test sets timers, advances the clock and pumps the queue; advancing alone delivers
 * nothing. The fixture's windows answer WM_TIMER and log it, and ticks are counted from that log
 * by window and id. The second probe is MillisecondsToNextTimer, which is empty without timers, 0
 * when one is due and otherwise the wait to the earliest.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/rtl/clock.h"
#include "platform/win/headless/headless.h"
#include "platform/win/internal.h"
#include "platform/win/messages.h"
#include "platform/win/queue.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "tests/platform/win/recording_window.h"

using namespace win;

namespace {

struct TTick {
  HWND Wnd;
  UINT_PTR Id;
};

// Recording windows that take WM_TIMER themselves, so a test counts the ones they got.
class Timer : public win_test::THeadlessTest, public win_test::TRecordingWindows {
 protected:
  // TakeTimers is static, so it can be handed to the base before the rest of this fixture is
  // built.
  Timer() : TRecordingWindows(u"TimerTestWindow", 0, TakeTimers) {}

  HWND Make() { return Create(u"TimerTestWindow", 0, WS_OVERLAPPEDWINDOW, {0, 0, 100, 100}, 0); }
  void Advance(std::uint64_t Ms) { H.Clock().Advance(Ms); }
  std::vector<TTick> Ticks() const {
    std::vector<TTick> Result;
    for (const win_test::TSeen& Record : Got(0, {WM_TIMER})) Result.push_back({Record.Wnd, Record.WParam});
    return Result;
  }
  std::size_t TicksOf(HWND Wnd, UINT_PTR Id) const {
    std::size_t n = 0;
    // The comparisons bind tighter than +=, so a tick adds 1 when both window and id match, else
    // 0.
    for (const TTick& t : Ticks()) n += t.Wnd == Wnd && t.Id == Id;
    return n;
  }

 private:
  static bool TakeTimers(HWND, UINT Msg, WPARAM, LPARAM, LRESULT& Result) {
    // Set for every message, but the caller uses it only when this returns true.
    Result = 0;
    return Msg == WM_TIMER;
  }
};

TEST_F(Timer, FiresOnceWhenItsTimeHasCome) {
  HWND w = Make();
  ASSERT_EQ(SetTimer(w, 5, 400), UINT_PTR{5});
  Advance(399);
  PumpPending();
  EXPECT_EQ(TicksOf(w, 5), 0u);
  Advance(1);
  PumpPending();
  // A second pump at the same moment shows that a tick already taken is not delivered again.
  PumpPending();
  EXPECT_EQ(TicksOf(w, 5), 1u);
}

TEST_F(Timer, PeriodsMissedWhileNobodyReadsTheQueueGiveOneMessage) {
  HWND w = Make();
  SetTimer(w, 1, 100);
  Advance(1000);
  // Ten periods have passed unread, yet one message comes out.
  EXPECT_EQ(PumpPending(), 1);
  EXPECT_EQ(TicksOf(w, 1), 1u);
  // The next period counts from when the message was taken.
  Advance(99);
  PumpPending();
  EXPECT_EQ(TicksOf(w, 1), 1u);
  Advance(1);
  PumpPending();
  EXPECT_EQ(TicksOf(w, 1), 2u);
}

TEST_F(Timer, PeriodsReadOneByOneGiveOneMessageEach) {
  HWND w = Make();
  SetTimer(w, 1, 100);
  for (int step = 0; step < 10; ++step) {
    Advance(100);
    EXPECT_EQ(PumpPending(), 1);
  }
  EXPECT_EQ(TicksOf(w, 1), 10u);
}

TEST_F(Timer, TimersDueTogetherComeEarliestFirstThenOldestFirst) {
  HWND w = Make();
  SetTimer(w, 1, 200);
  SetTimer(w, 2, 100);
  SetTimer(w, 3, 100);
  // All three are overdue: 2 and 3 since 100, 1 since 200. Between equal due times the timer set
  // first wins.
  Advance(300);
  PumpPending();
  std::vector<UINT_PTR> ids;
  for (const TTick& t : Ticks()) ids.push_back(t.Id);
  EXPECT_EQ(ids, (std::vector<UINT_PTR>{2, 3, 1}));
}

TEST_F(Timer, PeekingWithoutRemovingLeavesTheTimerPendingAndUnarmed) {
  HWND w = Make();
  HWND other = Make();
  SetTimer(w, 1, 100);
  Advance(150);
  MSG m;
  ASSERT_TRUE(PeekMessage(m, 0, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.message, WM_TIMER);
  EXPECT_EQ(m.hwnd, w);
  EXPECT_EQ(m.wParam, UINT_PTR{1});
  EXPECT_EQ(m.lParam, LPARAM{0});
  // Looking did not start a new period: the timer is 50 ms overdue and the wait is still 0.
  EXPECT_EQ(MillisecondsToNextTimer(), std::optional<std::uint64_t>{0});
  // Filters apply: another window, thread messages only, a range without WM_TIMER.
  EXPECT_FALSE(PeekMessage(m, other, 0, 0, PM_NOREMOVE));
  EXPECT_FALSE(PeekMessage(m, static_cast<HWND>(-1), 0, 0, PM_NOREMOVE));
  EXPECT_FALSE(PeekMessage(m, 0, WM_KEYFIRST, WM_KEYLAST, PM_NOREMOVE));

  ASSERT_TRUE(PeekMessage(m, w, WM_TIMER, WM_TIMER, PM_REMOVE));
  EXPECT_FALSE(PeekMessage(m, 0, 0, 0, PM_NOREMOVE));
  // Removal starts the period anew at 150, so a full 100 remains, not the 50 left if it ran from
  // the old due time.
  EXPECT_EQ(MillisecondsToNextTimer(), std::optional<std::uint64_t>{100});
}

TEST_F(Timer, SettingAgainRearmsAndKillingTakesThePendingMessage) {
  HWND w = Make();
  SetTimer(w, 1, 100);
  Advance(80);
  // Starts the period again at 80, so the timer is due at 180: nothing at 160, one tick at 180.
  SetTimer(w, 1, 100);
  Advance(80);
  PumpPending();
  EXPECT_EQ(TicksOf(w, 1), 0u);
  Advance(20);
  PumpPending();
  EXPECT_EQ(TicksOf(w, 1), 1u);

  // At 280 the next tick is due but unread; killing the timer takes that tick with it.
  Advance(100);
  EXPECT_TRUE(KillTimer(w, 1));
  PumpPending();
  EXPECT_EQ(TicksOf(w, 1), 1u);
  EXPECT_FALSE(KillTimer(w, 1));
  EXPECT_EQ(MillisecondsToNextTimer(), std::nullopt);
}

TEST_F(Timer, ElapseBelowTheMinimumRunsAtTenMilliseconds) {
  HWND w = Make();
  SetTimer(w, 1, 0);
  // An elapse of 0 is raised to 10, so the timer is silent at 9 and fires at 10.
  EXPECT_EQ(MillisecondsToNextTimer(), std::optional<std::uint64_t>{10});
  Advance(9);
  PumpPending();
  EXPECT_EQ(TicksOf(w, 1), 0u);
  Advance(1);
  PumpPending();
  EXPECT_EQ(TicksOf(w, 1), 1u);
}

TEST_F(Timer, ACallbackIsCalledInsteadOfTheWindowProcedure) {
  HWND w = Make();
  std::vector<std::pair<HWND, UINT_PTR>> calls;
  DWORD tick = 0;
  SetTimer(w, 4, 50, [&](HWND Wnd, UINT Msg, UINT_PTR Id, DWORD Time) {
    EXPECT_EQ(Msg, WM_TIMER);
    calls.emplace_back(Wnd, Id);
    tick = Time;
  });
  Advance(50);
  PumpPending();
  EXPECT_EQ(calls, (std::vector<std::pair<HWND, UINT_PTR>>{{w, 4}}));
  // The test's clock stands still after the pump, so the time the callback got can be compared
  // exactly.
  EXPECT_EQ(tick, rtl::GetTickCount());
  EXPECT_EQ(TicksOf(w, 4), 0u);

  // Set again without a callback, the procedure gets it.
  SetTimer(w, 4, 50);
  Advance(50);
  PumpPending();
  EXPECT_EQ(calls.size(), 1u);
  EXPECT_EQ(TicksOf(w, 4), 1u);
}

TEST_F(Timer, ThreadTimersGetFreshIdsAndAreReplacedByTheirOwnId) {
  int first = 0, second = 0;
  const UINT_PTR a = SetTimer(0, 0, 100, [&](HWND, UINT, UINT_PTR, DWORD) { ++first; });
  const UINT_PTR b = SetTimer(0, 777777, 100, [&](HWND, UINT, UINT_PTR, DWORD) { ++second; });
  ASSERT_NE(a, UINT_PTR{0});
  ASSERT_NE(b, UINT_PTR{0});
  EXPECT_NE(a, b);
  // Without a window the requested id is not kept, so callers must go by the id returned.
  EXPECT_NE(b, UINT_PTR{777777});
  // Its own id replaces the timer rather than making another.
  EXPECT_EQ(SetTimer(0, a, 300, [&](HWND, UINT, UINT_PTR, DWORD) { first += 10; }), a);

  MSG m;
  Advance(100);
  // At 100 only b is due, as a was replaced and now waits until 300.
  ASSERT_TRUE(PeekMessage(m, static_cast<HWND>(-1), 0, 0, PM_NOREMOVE));
  EXPECT_EQ(m.hwnd, HWND{0});
  EXPECT_EQ(m.wParam, b);
  PumpPending();
  Advance(200);
  PumpPending();
  // The replaced callback never ran, so this is 10 and not 11. Timer b was read at 100 and again
  // at 300, where the period missed in between adds nothing.
  EXPECT_EQ(first, 10);
  EXPECT_EQ(second, 2);
  EXPECT_EQ(SetTimer(0x7FFFFFF0, 1, 100), UINT_PTR{0});
}

TEST_F(Timer, ACallbackMayKillItsOwnTimer) {
  int calls = 0;
  UINT_PTR id = 0;
  id = SetTimer(0, 0, 20, [&](HWND, UINT, UINT_PTR Id, DWORD) {
    ++calls;
    // Killing the timer while its own tick is being handled must also stop the next period: the
    // later 20 ms bring no second call.
    EXPECT_TRUE(KillTimer(0, Id));
  });
  Advance(20);
  PumpPending();
  Advance(20);
  PumpPending();
  EXPECT_EQ(calls, 1);
  EXPECT_FALSE(KillTimer(0, id));
}

TEST_F(Timer, DestroyingAWindowDropsItsTimers) {
  HWND w = Make();
  HWND kept = Make();
  SetTimer(w, 1, 100);
  SetTimer(kept, 1, 300);
  Advance(100);
  // The tick for w is due but unread and goes with the window. The other timer remains, 300 - 100
  // = 200 away.
  DestroyWindow(w);
  EXPECT_EQ(MillisecondsToNextTimer(), std::optional<std::uint64_t>{200});
  PumpPending();
  EXPECT_TRUE(Ticks().empty());
}

TEST_F(Timer, NextTimerCountsDownToTheEarliest) {
  HWND w = Make();
  EXPECT_EQ(MillisecondsToNextTimer(), std::nullopt);
  SetTimer(w, 1, 100);
  SetTimer(w, 2, 250);
  Advance(30);
  EXPECT_EQ(MillisecondsToNextTimer(), std::optional<std::uint64_t>{70});
  Advance(100);
  // At 130 the first timer is 30 ms late; the answer stops at 0.
  EXPECT_EQ(MillisecondsToNextTimer(), std::optional<std::uint64_t>{0});
  PumpPending();
  // Read at 130, timer 1 is due again at 230, ahead of timer 2 at 250.
  EXPECT_EQ(MillisecondsToNextTimer(), std::optional<std::uint64_t>{100});
}

}  // namespace
