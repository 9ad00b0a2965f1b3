#include "platform/sys/sync.h"

#include <chrono>

namespace sys {

void TEvent::SetEvent() {
  // Notified under the lock: a waiter may destroy the event as soon as it wakes.
  std::lock_guard<std::mutex> guard(FLock);
  FSignaled = true;
  if (FManualReset)
    FChanged.notify_all();
  else
    FChanged.notify_one();
}

void TEvent::ResetEvent() {
  std::lock_guard<std::mutex> guard(FLock);
  FSignaled = false;
}

TWaitResult TEvent::WaitFor(rtl::Cardinal Timeout) {
  std::unique_lock<std::mutex> guard(FLock);
  auto signaled = [this] { return FSignaled; };
  if (Timeout == INFINITE) {
    FChanged.wait(guard, signaled);
  } else if (!FChanged.wait_for(guard, std::chrono::milliseconds(Timeout), signaled)) {
    return wrTimeout;
  }
  if (!FManualReset) FSignaled = false;
  return wrSignaled;
}

}  // namespace sys
