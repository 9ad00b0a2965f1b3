// Timers of the UI thread. A timer is not a queued message: the queue asks for a WM_TIMER
// only when no posted message waits, so a timer that fell due several times while nobody
// read the queue gives a single message, and the next period counts from when that
// message was taken.

#include <algorithm>

#include "platform/rtl/clock.h"
#include "platform/win/internal.h"
#include "platform/win/messages.h"

namespace win {

namespace {

// The shortest period a timer runs at, as the classic system clamps it.
constexpr UINT USER_TIMER_MINIMUM = 0x0000000A;
constexpr UINT USER_TIMER_MAXIMUM = 0x7FFFFFFF;

UINT ClampElapse(UINT Elapse) { return std::clamp(Elapse, USER_TIMER_MINIMUM, USER_TIMER_MAXIMUM); }

std::vector<TTimerRecord>::iterator FindTimer(TQueueState& Q, HWND Wnd, UINT_PTR Id) {
  return std::find_if(Q.Timers.begin(), Q.Timers.end(),
                      [&](const TTimerRecord& T) { return T.Wnd == Wnd && T.Id == Id; });
}

bool TimerMatches(const TTimerRecord& T, HWND Filter) {
  if (Filter == 0) return true;
  if (Filter == ThreadMessagesOnly) return T.Wnd == 0;
  return T.Wnd == Filter;
}

// The time a timer must have fallen due by to fire now: a drain under a horizon takes
// none that fell due after the horizon.
std::uint64_t DueCut(const TQueueState& Q, std::uint64_t Now) {
  if (Q.TimerHorizon && Q.DispatchDepth == Q.HorizonDepth) return std::min(Now, *Q.TimerHorizon);
  return Now;
}

}  // namespace

UINT_PTR SetTimer(HWND Wnd, UINT_PTR Id, UINT Elapse, TIMERPROC Proc) {
  TWindowSystem& S = System();
  TQueueState& Q = S.Queue;
  if (Wnd != 0 && !CheckWindow(Wnd)) return 0;
  const std::uint64_t now = rtl::GetTickCount64();

  auto existing = FindTimer(Q, Wnd, Id);
  // A thread timer is only replaced when the id names one of ours; any other id asks for
  // a new timer.
  if (Wnd == 0 && existing == Q.Timers.end()) {
    do {
      Id = Q.NextThreadTimerId++;
    } while (Id == 0 || FindTimer(Q, 0, Id) != Q.Timers.end());
  }
  if (existing != Q.Timers.end()) {
    existing->Elapse = ClampElapse(Elapse);
    existing->Proc = std::move(Proc);
    existing->Due = now + existing->Elapse;
    existing->Pending = false;
  } else {
    TTimerRecord timer;
    timer.Wnd = Wnd;
    timer.Id = Id;
    timer.Elapse = ClampElapse(Elapse);
    timer.Proc = std::move(Proc);
    timer.Due = now + timer.Elapse;
    timer.Serial = Q.NextTimerSerial++;
    Q.Timers.push_back(std::move(timer));
  }
  // A window's timer may be number 0; success still has to read as non-zero.
  return Id != 0 ? Id : 1;
}

bool KillTimer(HWND Wnd, UINT_PTR Id) {
  TQueueState& Q = System().Queue;
  auto timer = FindTimer(Q, Wnd, Id);
  if (timer == Q.Timers.end()) return false;
  Q.Timers.erase(timer);
  return true;
}

std::optional<std::uint64_t> MillisecondsToNextTimer() {
  TQueueState& Q = System().Queue;
  if (Q.Timers.empty()) return std::nullopt;
  const std::uint64_t now = rtl::GetTickCount64();
  std::uint64_t next = UINT64_MAX;
  for (const TTimerRecord& T : Q.Timers) {
    if (T.Pending || T.Due <= now) return 0;
    next = std::min(next, T.Due - now);
  }
  return next;
}

bool MarkDueTimers(std::uint64_t Now) {
  TQueueState& Q = System().Queue;
  const std::uint64_t cut = DueCut(Q, Now);
  bool any = false;
  for (TTimerRecord& T : Q.Timers) {
    if (!T.Pending && T.Due <= cut) {
      T.Pending = true;
      Q.ChangedKinds |= QS_TIMER;
    }
    any = any || T.Pending;
  }
  return any;
}

bool TakeTimerMessage(HWND Wnd, bool Remove, std::uint64_t Now, MSG& Msg) {
  TQueueState& Q = System().Queue;
  if (!MarkDueTimers(Now)) return false;
  TTimerRecord* first = nullptr;
  for (TTimerRecord& T : Q.Timers) {
    if (!T.Pending || !TimerMatches(T, Wnd)) continue;
    if (!first || T.Due < first->Due || (T.Due == first->Due && T.Serial < first->Serial)) first = &T;
  }
  if (!first) return false;
  Msg = MSG{};
  Msg.hwnd = first->Wnd;
  Msg.message = WM_TIMER;
  Msg.wParam = first->Id;
  // A timer with a callback is marked by its serial number, which DispatchMessage uses to
  // find the callback again (a function object does not fit in a message parameter).
  Msg.lParam = first->Proc ? static_cast<LPARAM>(first->Serial) : 0;
  Msg.time = static_cast<DWORD>(Now);
  Msg.pt = System().Input.CursorPos;
  if (Remove) {
    first->Pending = false;
    first->Due = Now + first->Elapse;
  }
  return true;
}

bool CallTimerProc(const MSG& Msg) {
  if (Msg.message != WM_TIMER || Msg.lParam == 0) return false;
  TQueueState& Q = System().Queue;
  auto timer = FindTimer(Q, Msg.hwnd, Msg.wParam);
  if (timer == Q.Timers.end() || !timer->Proc || timer->Serial != static_cast<std::uint64_t>(Msg.lParam)) return false;
  // A copy: the callback may kill or re-set its own timer.
  TIMERPROC proc = timer->Proc;
  proc(Msg.hwnd, WM_TIMER, Msg.wParam, Msg.time);
  return true;
}

void ForgetWindowTimers(HWND Wnd) {
  TQueueState& Q = System().Queue;
  std::erase_if(Q.Timers, [Wnd](const TTimerRecord& T) { return T.Wnd == Wnd; });
}

TTimerHorizonScope::TTimerHorizonScope() {
  TQueueState& Q = System().Queue;
  FPrevious = Q.TimerHorizon;
  FPreviousDepth = Q.HorizonDepth;
  Q.TimerHorizon = rtl::GetTickCount64();
  Q.HorizonDepth = Q.DispatchDepth;
}

TTimerHorizonScope::~TTimerHorizonScope() {
  TQueueState& Q = System().Queue;
  Q.TimerHorizon = FPrevious;
  Q.HorizonDepth = FPreviousDepth;
}

}  // namespace win
