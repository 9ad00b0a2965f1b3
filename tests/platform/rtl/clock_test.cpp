#include "platform/rtl/clock.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <time.h>

#include <optional>
#include <string>

#include "platform/rtl/datetime.h"

namespace {

using namespace rtl;

TEST(Clock, NowDateAndTimeReadTheCurrentClock) {
  VirtualClock clock;
  ScopedClock use(clock);
  const TDateTime moment = EncodeDateTime(2024, 5, 6, 7, 8, 9, 10);
  clock.SetNow(moment);
  EXPECT_DOUBLE_EQ(rtl::Now(), moment);
  EXPECT_DOUBLE_EQ(Date(), EncodeDate(2024, 5, 6));
  EXPECT_DOUBLE_EQ(Today(), EncodeDate(2024, 5, 6));
  EXPECT_EQ(MilliSecondsBetween(rtl::Time(), EncodeTime(7, 8, 9, 10)), 0);
}

TEST(Clock, VirtualUtcTimeFollowsTheOffset) {
  VirtualClock clock;
  clock.SetUtcOffsetMinutes(180);
  clock.SetNow(EncodeDateTime(2024, 1, 1, 2, 0, 0, 0));
  EXPECT_EQ(clock.UtcOffsetMinutes(), 180);
  EXPECT_DOUBLE_EQ(clock.NowUtc(), EncodeDateTime(2023, 12, 31, 23, 0, 0, 0));
  clock.SetNowUtc(EncodeDate(2024, 6, 1));
  EXPECT_DOUBLE_EQ(clock.Now(), EncodeDateTime(2024, 6, 1, 3, 0, 0, 0));
}

TEST(Clock, SleepAndAdvanceMoveWallTimeAndTicksTogether) {
  VirtualClock clock;
  ScopedClock use(clock);
  clock.SetNow(EncodeDate(2024, 1, 1));
  const UInt64 start = GetTickCount64();
  rtl::Sleep(250);
  clock.Advance(750);
  EXPECT_EQ(GetTickCount64() - start, 1000u);
  EXPECT_EQ(MilliSecondsBetween(rtl::Now(), EncodeDate(2024, 1, 1)), 1000);
  rtl::Sleep(0);
  EXPECT_EQ(GetTickCount64() - start, 1000u);
}

TEST(Clock, AutoAdvanceEndsABusyWaitLoop) {
  VirtualClock clock;
  ScopedClock use(clock);
  clock.SetAutoAdvance(10);
  const Cardinal start = GetTickCount();
  int reads = 0;
  while (GetTickCount() - start < 500) ++reads;
  EXPECT_EQ(reads, 49);

  // Reading the wall time also moves it, and the first read sees the time that was set.
  clock.SetNow(EncodeDate(2024, 1, 1));
  EXPECT_DOUBLE_EQ(rtl::Now(), EncodeDate(2024, 1, 1));
  EXPECT_EQ(MilliSecondsBetween(rtl::Now(), EncodeDate(2024, 1, 1)), 10);
}

TEST(Clock, TickCountWrapsAt32BitsWhileTheWideCountGoesOn) {
  VirtualClock clock;
  ScopedClock use(clock);
  clock.SetMonotonicMs(0xFFFFFFFFull - 4);
  const Cardinal before = GetTickCount();
  EXPECT_EQ(before, 0xFFFFFFFBu);
  clock.Advance(10);
  EXPECT_EQ(GetTickCount(), 5u);
  EXPECT_EQ(TickCountMs(), 5u);
  EXPECT_EQ(GetTickCount64(), 0x100000005ull);
  EXPECT_EQ(static_cast<Cardinal>(GetTickCount() - before), 10u);
}

TEST(Clock, ScopedClockRestoresThePreviousClock) {
  Clock* real = &CurrentClock();
  EXPECT_NE(dynamic_cast<RealClock*>(real), nullptr);
  {
    VirtualClock outer;
    ScopedClock useOuter(outer);
    {
      VirtualClock inner;
      ScopedClock useInner(inner);
      EXPECT_EQ(&CurrentClock(), &inner);
    }
    EXPECT_EQ(&CurrentClock(), &outer);
  }
  EXPECT_EQ(&CurrentClock(), real);
  VirtualClock other;
  SetClock(&other);
  SetClock(nullptr);
  EXPECT_EQ(&CurrentClock(), real);
}

TEST(Clock, RealClockAgreesWithItself) {
  RealClock clock;
  const UInt64 first = clock.MonotonicMs();
  const TDateTime local = clock.Now();
  const TDateTime utc = clock.NowUtc();
  const Int64 offset = clock.UtcOffsetMinutes();
  EXPECT_GE(clock.MonotonicMs(), first);
  EXPECT_GT(utc, EncodeDate(2020, 1, 1));
  // The two readings are taken a moment apart; a minute covers any scheduling delay.
  EXPECT_LE(std::abs(DateTimeToJavaMs(local) - DateTimeToJavaMs(utc) - offset * 60000), 60000);
  clock.Sleep(0);
}


// Sets TZ for the test's lifetime and restores the one before.
class ClockZone {
 public:
  explicit ClockZone(const char* Tz) {
    if (const char* saved = ::getenv("TZ")) FSaved = saved;
    ::setenv("TZ", Tz, 1);
    ::tzset();
  }
  ~ClockZone() {
    if (FSaved)
      ::setenv("TZ", FSaved->c_str(), 1);
    else
      ::unsetenv("TZ");
    ::tzset();
  }
  ClockZone(const ClockZone&) = delete;
  ClockZone& operator=(const ClockZone&) = delete;

 private:
  std::optional<std::string> FSaved;
};

// The offset of one second is kept for the next read; reads that step back and forth over
// both daylight-saving changes of a year, and a second asked twice in a row, must still
// give each second its own zone's offset.
TEST(Clock, LocalOffsetFollowsDaylightSavingChangesAndZoneSwitches) {
  // 2024-03-31 01:00 UTC summer time starts, 2024-10-27 01:00 UTC it ends.
  constexpr Int64 Spring = 1711846800;
  constexpr Int64 Autumn = 1729990800;
  struct Case {
    Int64 Second;
    Int64 Offset;
  };
  const Case cases[] = {
      {Spring - 1, 3600}, {Spring - 1, 3600}, {Spring, 7200},     {Spring, 7200},     {Spring - 1, 3600},
      {Spring + 1, 7200}, {Autumn - 1, 7200}, {Autumn, 3600},     {Autumn - 1, 7200}, {Autumn, 3600},
      {Autumn, 3600},     {Spring, 7200},     {Autumn + 3600, 3600},
  };
  {
    ClockZone zone("CET-1CEST,M3.5.0,M10.5.0/3");
    for (const Case& c : cases) EXPECT_EQ(LocalOffsetSecondsAt(c.Second), c.Offset) << c.Second;
  }
  {
    // The same second again, in another zone.
    ClockZone zone("EST5EDT,M3.2.0,M11.1.0");
    EXPECT_EQ(LocalOffsetSecondsAt(Autumn + 3600), -4 * 3600);
    ClockZone utc("UTC0");
    EXPECT_EQ(LocalOffsetSecondsAt(Autumn + 3600), 0);
  }
}

}  // namespace
