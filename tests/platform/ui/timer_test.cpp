// TTimer: firing on the virtual clock, and every change of interval, enabled state or
// handler starting the countdown again.

#include "platform/ui/timer.h"

#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/win/dialogs.h"
#include "tests/platform/ui/app_fixture.h"

namespace {

using namespace ui;

// Runs timers on the headless host's virtual clock, so each tick comes at an exact millisecond and
// no real time passes. MakeTimer's handler stores the time since Start in Ticks, and the tests
// move the clock with H.Advance and compare the list. Times within a test add up, so an expected
// value is the sum of the advances before it.
class TimerTest : public TAppTest {
 protected:
  TTimer* MakeTimer(rtl::Cardinal Interval) {
    auto* timer = rtl::Create<TTimer>(Owner);
    timer->SetInterval(Interval);
    timer->SetOnTimer([this](TObject*) { Ticks.push_back(H.Clock().MonotonicMs() - Start); });
    return timer;
  }
  // Read while the fixture is built, before a test advances the clock, so ticks count from 0.
  std::uint64_t Start = H.Clock().MonotonicMs();
  std::vector<std::uint64_t> Ticks;
};

TEST_F(TimerTest, ItFiresEveryIntervalWhileEnabled) {
  TTimer* timer = MakeTimer(400);
  EXPECT_TRUE(timer->Enabled());
  H.Advance(1000);
  // The third tick would come at 1200, beyond the 1000 advanced.
  EXPECT_EQ(Ticks, (std::vector<std::uint64_t>{400, 800}));
  timer->SetEnabled(false);
  H.Advance(1000);
  EXPECT_EQ(Ticks.size(), 2u);
}

TEST_F(TimerTest, ChangingTheIntervalEnabledOrHandlerStartsTheCountdownAgain) {
  TTimer* timer = MakeTimer(1000);
  H.Advance(600);
  // Changed at 600, so the next tick is at 600 + 800 = 1400; the old countdown would have ended at
  // 1000. The advance stops at 1600, short of 2200.
  timer->SetInterval(800);
  H.Advance(1000);
  EXPECT_EQ(Ticks, (std::vector<std::uint64_t>{1400}));

  Ticks.clear();
  H.Advance(500);  // 2100: 100 before the tick due at 2200
  timer->SetEnabled(false);
  timer->SetEnabled(true);
  // This reaches 2800, past the old due time of 2200; the new one is 2100 + 800 = 2900.
  H.Advance(700);
  EXPECT_TRUE(Ticks.empty());
  H.Advance(100);
  EXPECT_EQ(Ticks, (std::vector<std::uint64_t>{2900}));

  Ticks.clear();
  H.Advance(400);  // 3300
  // Assigning even the same handler restarts the countdown: 3300 + 800 = 4100, not 3700.
  timer->SetOnTimer(timer->OnTimer());
  H.Advance(799);
  EXPECT_TRUE(Ticks.empty());
  H.Advance(1);
  EXPECT_EQ(Ticks, (std::vector<std::uint64_t>{4100}));
}

TEST_F(TimerTest, NoIntervalOrNoHandlerMeansNoSystemTimer) {
  TTimer* timer = MakeTimer(0);
  H.Advance(5000);
  EXPECT_TRUE(Ticks.empty());

  // Restarted as the viewer does: off, new interval, on only above zero.
  timer->SetEnabled(false);
  timer->SetInterval(240000);
  timer->SetEnabled(true);
  H.Advance(240000);
  EXPECT_EQ(Ticks.size(), 1u);

  auto* silent = rtl::Create<TTimer>(Owner);
  silent->SetInterval(10);
  H.Advance(100);
  EXPECT_EQ(Ticks.size(), 1u);
}

TEST_F(TimerTest, AnErrorInOnTimerIsShownAndTheTimerGoesOn) {
  auto* timer = rtl::Create<TTimer>(Owner);
  int ticks = 0;
  timer->SetInterval(100);
  timer->SetOnTimer([&](TObject*) {
    if (++ticks == 1) throw rtl::EFOpenError(u"Cannot open file \"slide.html\"");
  });
  // The answer is queued beforehand because the message box opens inside Advance. AnswersLeft
  // being 0 afterwards shows that the box did appear.
  H.AnswerNextMessageBox(win::IDOK, u"slide.html");
  H.Advance(200);
  EXPECT_EQ(ticks, 2);
  EXPECT_EQ(H.AnswersLeft(), 0u);
}

TEST_F(TimerTest, AFreedTimerStops) {
  TTimer* timer = MakeTimer(100);
  rtl::Free(timer);
  H.Advance(500);
  EXPECT_TRUE(Ticks.empty());
}

}  // namespace
