#pragma once
// The end of a session on Linux: SIGTERM (the service manager, `kill`, log-off), SIGINT
// (Ctrl+C in the terminal) and SIGHUP (the terminal went away). The first of them is
// handed, on a thread of this watcher's own, to the handler, which routes it to the
// program's orderly end; a second one ends the process at once, as the signal would
// without a handler. One watcher at a time.

#include <functional>
#include <thread>

namespace sys {

class TSessionEndSignals {
 public:
  // Called once, on the watcher's thread, with the signal's number.
  using THandler = std::function<void(int Signal)>;

  explicit TSessionEndSignals(THandler Handler);
  // Puts the earlier dispositions back and stops the thread.
  ~TSessionEndSignals();
  TSessionEndSignals(const TSessionEndSignals&) = delete;
  TSessionEndSignals& operator=(const TSessionEndSignals&) = delete;

  // Whether the signals are watched (a second watcher, or no pipe, leaves them alone).
  bool Active() const { return FActive; }

 private:
  void Watch();

  THandler FHandler;
  int FRead = -1;
  bool FActive = false;
  std::thread FThread;
};

}  // namespace sys
