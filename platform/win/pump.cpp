// The message pump the drivers and the framework's loops turn: one message at a time
// through the installed pump, and the threads' Synchronize calls when no message waits.

#include "platform/sys/thread.h"
#include "platform/win/internal.h"
#include "platform/win/messages.h"
#include "platform/win/styles.h"

namespace win {

namespace {

// More messages than any honest burst of work posts: past this, something keeps posting
// itself and draining the queue would never end.
constexpr int MaxPendingMessages = 100000;

bool DefaultPump() {
  MSG msg;
  if (!PeekMessage(msg, 0, 0, 0, PM_REMOVE)) return false;
  if (msg.message == WM_QUIT) {
    // The pump does not end the program: the quit goes back for the loop that owns it.
    PostQuitMessage(static_cast<int>(msg.wParam));
    return false;
  }
  TranslateMessage(msg);
  DispatchMessage(msg);
  return true;
}

}  // namespace

TMessagePump SetMessagePump(TMessagePump Pump) {
  TQueueState& Q = System().Queue;
  TMessagePump previous = std::move(Q.Pump);
  Q.Pump = std::move(Pump);
  return previous;
}

bool PumpOne() {
  // A copy: a handler may install another pump while this one runs.
  TMessagePump pump = System().Queue.Pump;
  const bool handled = pump ? pump() : DefaultPump();
  // Between messages no procedure runs: records of windows destroyed meanwhile can go.
  ReleaseDestroyedWindows();
  if (handled) return true;
  return sys::CheckSynchronize(0);
}

int PumpPending() {
  int handled = 0;
  while (PumpOne()) {
    if (++handled >= MaxPendingMessages)
      throw EWindowSystem(
          u"The queue did not run empty after 100000 messages: a message handler keeps posting or "
          u"invalidating itself");
  }
  return handled;
}

}  // namespace win
