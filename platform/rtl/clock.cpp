/*
 * Supplies wall time, monotonic time and sleeping through one replaceable clock. The free
 * functions at the end ask CurrentClock(), which reads an atomic pointer and falls back to the
 * real clock when it is null. The real clock queries the system on each call and adds the zone
 * offset to UTC for local time; that offset is cached per thread, so it needs no lock. The virtual
 * clock keeps its counters behind a mutex and moves them on reads, sleeps and explicit calls.
 */
#include "platform/rtl/clock.h"

#include <sched.h>
#include <time.h>

#include <atomic>
#include <cerrno>
#include <thread>

#include "platform/rtl/datetime.h"

namespace rtl {
namespace {

constexpr Int64 MSecsPerMinute = 60 * 1000;

// The release store in SetClock pairs with the acquire loads, so a thread that sees a new pointer
// also sees the clock object fully built.
std::atomic<Clock*> g_clock{nullptr};

RealClock& TheRealClock() {
  static RealClock clock;
  return clock;
}

// Hands back the whole seconds of the same reading, so the caller looks up the offset for exactly
// the instant it converts; a second reading could fall past a zone change.
Int64 RealtimeMs(Int64& seconds) {
  timespec ts{};
  clock_gettime(CLOCK_REALTIME, &ts);
  seconds = ts.tv_sec;
  return static_cast<Int64>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

Int64 OffsetSecondsAt(Int64 seconds) { return LocalOffsetSecondsAt(seconds); }

// The zone the C library has loaded, as far as tzset() leaves its mark in these globals:
// a program that moves to another zone (setenv TZ, tzset) within one second is not
// answered with the old zone's offset.
struct ClockZoneMark {
  long Timezone = 0;
  const char* Standard = nullptr;
  const char* Daylight = nullptr;
  // The names compare by address, not by text; an equal name at a new address only costs another
  // conversion.
  bool operator==(const ClockZoneMark&) const = default;
};

ClockZoneMark CurrentZoneMark() { return ClockZoneMark{::timezone, ::tzname[0], ::tzname[1]}; }

// The last second asked for on this thread and its offset. Zone rules change the offset
// only on whole seconds, so one second's answer holds for every instant within it, on
// either side of a daylight-saving change.
struct ClockOffsetCache {
  bool Valid = false;
  Int64 Second = 0;
  ClockZoneMark Zone;
  Int64 Offset = 0;
};

thread_local ClockOffsetCache t_offsetCache;

}  // namespace

Int64 LocalOffsetSecondsAt(Int64 UnixSeconds) {
  ClockOffsetCache& cache = t_offsetCache;
  // Valid is needed because second 0 is a real instant, which an unfilled cache would otherwise
  // seem to answer.
  if (cache.Valid && cache.Second == UnixSeconds && cache.Zone == CurrentZoneMark()) return cache.Offset;
  const time_t t = static_cast<time_t>(UnixSeconds);
  tm local{};
  // A failed conversion counts as UTC, offset 0, and is cached like any other answer.
  const Int64 offset = localtime_r(&t, &local) == nullptr ? 0 : local.tm_gmtoff;
  // Read after the conversion, which loads the zone on first use.
  cache = ClockOffsetCache{true, UnixSeconds, CurrentZoneMark(), offset};
  return offset;
}

TDateTime RealClock::Now() {
  Int64 seconds = 0;
  const Int64 ms = RealtimeMs(seconds);
  return JavaMsToDateTime(ms + OffsetSecondsAt(seconds) * 1000);
}

TDateTime RealClock::NowUtc() {
  Int64 seconds = 0;
  return JavaMsToDateTime(RealtimeMs(seconds));
}

Int64 RealClock::UtcOffsetMinutes() {
  Int64 seconds = 0;
  RealtimeMs(seconds);
  // Whole minutes, cut toward zero: 19800 seconds give 330.
  return OffsetSecondsAt(seconds) / 60;
}

UInt64 RealClock::MonotonicMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<UInt64>(ts.tv_sec) * 1000 + static_cast<UInt64>(ts.tv_nsec) / 1000000;
}

void RealClock::Sleep(Cardinal ms) {
  if (ms == 0) {
    sched_yield();
    return;
  }
  // nanosleep rejects a nanosecond part of a full second or more, hence the split: 1500 ms becomes
  // 1 s and 500000000 ns.
  timespec ts{static_cast<time_t>(ms / 1000), static_cast<long>(ms % 1000) * 1000000L};
  // An interrupted nanosleep writes the time left back into ts, so a signal resumes the remainder
  // instead of restarting the whole wait; other errors end it.
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

Int64 VirtualClock::ReadMs(bool local) {
  std::lock_guard<std::mutex> lock(FLock);
  // Taken before the step: with an auto-advance of 10, reads starting at 1000 return 1000, then
  // 1010.
  const Int64 result = FUtcMs + (local ? FOffsetMinutes * MSecsPerMinute : 0);
  FUtcMs += FAutoAdvance;
  FMonotonicMs += FAutoAdvance;
  return result;
}

TDateTime VirtualClock::Now() { return JavaMsToDateTime(ReadMs(true)); }

TDateTime VirtualClock::NowUtc() { return JavaMsToDateTime(ReadMs(false)); }

Int64 VirtualClock::UtcOffsetMinutes() {
  std::lock_guard<std::mutex> lock(FLock);
  return FOffsetMinutes;
}

UInt64 VirtualClock::MonotonicMs() {
  std::lock_guard<std::mutex> lock(FLock);
  const UInt64 result = FMonotonicMs;
  FUtcMs += FAutoAdvance;
  FMonotonicMs += FAutoAdvance;
  return result;
}

void VirtualClock::Sleep(Cardinal ms) {
  // Lets other real threads run even though virtual time stands still; Advance(0) then changes
  // nothing.
  if (ms == 0) std::this_thread::yield();
  Advance(ms);
}

void VirtualClock::SetNow(TDateTime Value) {
  std::lock_guard<std::mutex> lock(FLock);
  // Uses the offset in force now: 12:00 local at offset 60 stores 11:00 UTC. Changing the offset
  // later keeps UTC and shifts the local time, so set the offset first.
  FUtcMs = DateTimeToJavaMs(Value) - FOffsetMinutes * MSecsPerMinute;
}

void VirtualClock::SetNowUtc(TDateTime Value) {
  std::lock_guard<std::mutex> lock(FLock);
  FUtcMs = DateTimeToJavaMs(Value);
}

void VirtualClock::SetUtcOffsetMinutes(Int64 Minutes) {
  std::lock_guard<std::mutex> lock(FLock);
  FOffsetMinutes = Minutes;
}

void VirtualClock::SetMonotonicMs(UInt64 Value) {
  std::lock_guard<std::mutex> lock(FLock);
  FMonotonicMs = Value;
}

void VirtualClock::Advance(UInt64 Ms) {
  std::lock_guard<std::mutex> lock(FLock);
  FUtcMs += static_cast<Int64>(Ms);
  FMonotonicMs += Ms;
}

void VirtualClock::SetAutoAdvance(Cardinal Ms) {
  std::lock_guard<std::mutex> lock(FLock);
  FAutoAdvance = Ms;
}

Cardinal VirtualClock::AutoAdvance() const {
  std::lock_guard<std::mutex> lock(FLock);
  return FAutoAdvance;
}

Clock& CurrentClock() {
  Clock* clock = g_clock.load(std::memory_order_acquire);
  return clock != nullptr ? *clock : TheRealClock();
}

void SetClock(Clock* clock) { g_clock.store(clock, std::memory_order_release); }

// The previous pointer is saved before SetClock replaces it. Nested scopes must end in reverse
// order, or an older clock is put back too early.
ScopedClock::ScopedClock(Clock& clock) : FPrevious(g_clock.load(std::memory_order_acquire)) { SetClock(&clock); }

ScopedClock::~ScopedClock() { SetClock(FPrevious); }

// The cast keeps the low 32 bits, so a count of 4294967301 reads as 5.
Cardinal GetTickCount() { return static_cast<Cardinal>(CurrentClock().MonotonicMs()); }
UInt64 GetTickCount64() { return CurrentClock().MonotonicMs(); }
Cardinal TickCountMs() { return static_cast<Cardinal>(CurrentClock().MonotonicMs()); }
void Sleep(Cardinal ms) { CurrentClock().Sleep(ms); }

}  // namespace rtl
