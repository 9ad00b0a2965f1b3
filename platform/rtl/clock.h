#pragma once
// The process clock. Everything that reads the time (Now, tick counts, timers, token ages,
// animations) goes through CurrentClock(), so tests can swap in a VirtualClock and move
// time by hand instead of sleeping.

#include <mutex>

#include "platform/rtl/types.h"

namespace rtl {

class Clock {
 public:
  virtual ~Clock() = default;
  // Local wall time with milliseconds.
  virtual TDateTime Now() = 0;
  virtual TDateTime NowUtc() = 0;
  // Local time minus UTC at the present instant.
  virtual Int64 UtcOffsetMinutes() = 0;
  // Milliseconds from an arbitrary start; never goes back.
  virtual UInt64 MonotonicMs() = 0;
  // Sleep(0) gives up the rest of the time slice.
  virtual void Sleep(Cardinal ms) = 0;
};

// The operating system's clocks: CLOCK_REALTIME with the TZ zone, and CLOCK_MONOTONIC.
class RealClock : public Clock {
 public:
  TDateTime Now() override;
  TDateTime NowUtc() override;
  Int64 UtcOffsetMinutes() override;
  UInt64 MonotonicMs() override;
  void Sleep(Cardinal ms) override;
};

// A clock that moves only when told: by Advance, by Sleep, or by a fixed step after every
// read (SetAutoAdvance), so a loop that waits for time to pass ends in a test. Wall time
// and the monotonic count move together. Safe to read from several threads.
class VirtualClock : public Clock {
 public:
  // Starts at 2000-01-01 00:00 UTC, zero offset, monotonic count 0, no auto-advance.
  VirtualClock() = default;

  TDateTime Now() override;
  TDateTime NowUtc() override;
  Int64 UtcOffsetMinutes() override;
  UInt64 MonotonicMs() override;
  void Sleep(Cardinal ms) override;

  // Sets the local wall time; the UTC time follows through the offset.
  void SetNow(TDateTime Value);
  void SetNowUtc(TDateTime Value);
  void SetUtcOffsetMinutes(Int64 Minutes);
  void SetMonotonicMs(UInt64 Value);
  void Advance(UInt64 Ms);
  // Every read of the time or the monotonic count moves both by Ms after the read; 0 stops it.
  void SetAutoAdvance(Cardinal Ms);
  Cardinal AutoAdvance() const;

 private:
  // Wall time in Java milliseconds, local or UTC; applies the auto-advance step.
  Int64 ReadMs(bool local);

  mutable std::mutex FLock;
  Int64 FUtcMs = 946684800000;  // Java milliseconds of 2000-01-01 00:00 UTC
  Int64 FOffsetMinutes = 0;
  UInt64 FMonotonicMs = 0;
  Cardinal FAutoAdvance = 0;
};

// Local time minus UTC, in seconds, at a second since 1970-01-01 00:00 UTC, by the C
// library's zone (TZ). Consecutive reads within one second cost no conversion.
Int64 LocalOffsetSecondsAt(Int64 UnixSeconds);

// The clock in use; the real one unless a test set another.
Clock& CurrentClock();
// nullptr restores the real clock. The caller keeps ownership and keeps the clock alive
// while it is set.
void SetClock(Clock* clock);

// Sets a clock for its lifetime and restores the previous one after.
class ScopedClock {
 public:
  explicit ScopedClock(Clock& clock);
  ~ScopedClock();
  ScopedClock(const ScopedClock&) = delete;
  ScopedClock& operator=(const ScopedClock&) = delete;

 private:
  Clock* FPrevious;
};

// Milliseconds from the monotonic clock: 32 bits, wrapping every 49.7 days, as the classic
// tick count; and the 64-bit count that does not wrap.
Cardinal GetTickCount();
UInt64 GetTickCount64();
// The performance-counter milliseconds, modulo 2^32.
Cardinal TickCountMs();
void Sleep(Cardinal ms);

}  // namespace rtl
