#pragma once
// The queue's and the timers' state. Internal to platform/win.

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <vector>

#include "platform/win/queue.h"
#include "platform/win/types.h"

namespace win {

struct TTimerRecord {
  HWND Wnd = 0;
  UINT_PTR Id = 0;
  UINT Elapse = 0;
  TIMERPROC Proc;
  // Monotonic milliseconds when the timer is next due.
  std::uint64_t Due = 0;
  // A WM_TIMER for it is pending (due and not yet taken from the queue).
  bool Pending = false;
  // Order of creation: timers due at the same time fire in this order.
  std::uint64_t Serial = 0;
};

struct TQueueState {
  // Posted messages and queued input of the UI thread. Posts from other threads arrive
  // through Incoming (under Lock) and are moved here by the UI thread.
  std::deque<MSG> Posted;
  std::mutex Lock;
  std::deque<MSG> Incoming;

  bool QuitPosted = false;
  int QuitCode = 0;

  // The message last taken from the queue (GetMessageTime / GetMessagePos).
  DWORD LastTime = 0;
  TPoint LastPos{};
  // Kinds queued since the last GetQueueStatus.
  UINT ChangedKinds = 0;
  // A paint was already reported as new by GetQueueStatus (invalidation happens outside
  // the queue, so "new" is judged by whether one was seen the last time).
  bool PaintSeen = false;

  std::vector<TTimerRecord> Timers;
  std::uint64_t NextTimerSerial = 1;
  UINT_PTR NextThreadTimerId = 1;
  // Messages being dispatched, one inside another (a modal loop in a handler is deeper).
  int DispatchDepth = 0;
  // While set, timers due after Horizon wait when the queue is read at HorizonDepth: a
  // drain that the driver starts ends even when a timer's handler takes longer than its
  // interval. Loops nested in a handler see the timers as they are.
  std::optional<std::uint64_t> TimerHorizon;
  int HorizonDepth = 0;

  TMessagePump Pump;
  // The threads' wake-up hook that was there before StartQueue, put back by StopQueue.
  std::function<void()> PreviousWake;
};

}  // namespace win
