// The headless driver's life cycle, time and failures, and the back end's wait.

#include "platform/win/headless/headless.h"

#include <chrono>
#include <utility>

#include "platform/gfx/metrics.h"
#include "platform/rtl/datetime.h"
#include "platform/sys/thread.h"
#include "platform/win/dialogs.h"
#include "platform/win/internal.h"
#include "platform/win/queue.h"

namespace win::headless {

namespace {

// Never destroyed: nothing runs at exit.
TFailureHandler& FailureHandler() {
  static TFailureHandler* const handler = new TFailureHandler;
  return *handler;
}

std::vector<TMonitorDesc> DefaultMonitors() {
  TMonitorDesc primary;
  primary.Bounds = TRect{0, 0, 1280, 1024};
  primary.WorkArea = TRect{0, 0, 1280, 984};
  primary.Name = u"\\\\.\\DISPLAY1";
  return {primary};
}

// How long a loop waits in real time for a worker thread to post or synchronise before
// the test is failed, and the slice between looks at the synchronise queue.
constexpr auto kThreadWaitLimit = std::chrono::seconds(30);
constexpr int kThreadWaitSliceMs = 10;

}  // namespace

TFailureHandler SetFailureHandler(TFailureHandler Handler) {
  return std::exchange(FailureHandler(), std::move(Handler));
}

// --- THeadless.

THeadless::THeadless(THeadlessOptions Options) {
  FClock.SetNow(Options.Now != 0 ? Options.Now : rtl::EncodeDateTime(2024, 1, 15, 10, 0, 0, 0));
  FClockScope = std::make_unique<rtl::ScopedClock>(FClock);
  gfx::TStyleManager::SetActiveStyle(Options.Style);
  FTextEngine = std::make_unique<gfx::TTextEngineSaver>(gfx::FixedTextEngine());
  gfx::ResetSystemMetrics();
  std::vector<TMonitorDesc> monitors = Options.Monitors.empty() ? DefaultMonitors() : std::move(Options.Monitors);
  auto backend = std::make_unique<THeadlessBackend>(this, std::move(monitors));
  THeadlessBackend* raw = backend.get();
  try {
    InstallWindowSystem(std::move(backend));
  } catch (...) {
    // The destructor will not run: put the process-wide settings back here.
    FTextEngine.reset();
    gfx::TStyleManager::SetActiveStyle(nullptr);
    throw;
  }
  FBackend = raw;
  SetInvalidateObserver([this](const TInvalidateRecord& Record) { FInvalidations.push_back(Record); });
  SetScrollObserver([this](const TScrollRecord& Record) { FScrolls.push_back(Record); });
}

THeadless::~THeadless() {
  // Windows left over are destroyed here and may still draw, read the clock or ask for
  // the style: those go back only after the window system is gone.
  try {
    UninstallWindowSystem();
  } catch (...) {
  }
  FBackend = nullptr;
  FTextEngine.reset();
  try {
    gfx::TStyleManager::SetActiveStyle(nullptr);
    gfx::ResetSystemMetrics();
  } catch (...) {
  }
  FClockScope.reset();
}

void THeadless::SetMonitors(std::vector<TMonitorDesc> Monitors) {
  FBackend->SetMonitors(std::move(Monitors));
  MonitorsChanged();
}

int THeadless::Pump() {
  // A handler slower than its timer's interval would keep the timer due for ever; a real
  // user's input would come in between, so the pump stops at what was due when it began.
  TTimerHorizonScope horizon;
  return PumpPending();
}

void THeadless::Advance(std::uint64_t Ms) {
  // Ms is the time the user waits: what the handlers spend comes on top of it.
  std::uint64_t remaining = Ms;
  for (;;) {
    std::optional<std::uint64_t> next = MillisecondsToNextTimer();
    if (!next || *next > remaining) break;
    FClock.Advance(*next);
    remaining -= *next;
    const std::uint64_t before = FClock.MonotonicMs();
    // A timer due now that the pump cannot fire (its window's messages are not taken)
    // would keep this loop in place: time moves on without it.
    if (Pump() == 0 && *next == 0) break;
    // A handler slower than its timer's period leaves a timer due again at once, and the
    // timer would fire for ever without the user's time moving: then the time the
    // handler took counts towards the wait.
    std::optional<std::uint64_t> again = MillisecondsToNextTimer();
    if (again && *again == 0) {
      const std::uint64_t spent = FClock.MonotonicMs() - before;
      if (spent >= remaining) {
        remaining = 0;
        break;
      }
      remaining -= spent;
    }
  }
  FClock.Advance(remaining);
  Pump();
}

void THeadless::OnIdle(std::function<void()> Step) { FIdleSteps.push_back(std::move(Step)); }

bool THeadless::RunIdleStep() {
  if (FIdleSteps.empty()) return false;
  // Taken off before it runs: the step may itself run a loop that waits again.
  std::function<void()> step = std::move(FIdleSteps.front());
  FIdleSteps.pop_front();
  step();
  return true;
}

void THeadless::Fail(const std::string& Message) {
  TFailureHandler handler = FailureHandler();
  if (handler) handler(Message);
  throw EHeadlessFailure{Message};
}

// --- THeadlessBackend.

THeadlessBackend::THeadlessBackend(THeadless* Driver, std::vector<TMonitorDesc> Monitors)
    : FDriver(Driver), FMonitors(std::move(Monitors)) {}

void THeadlessBackend::Wake() {
  {
    std::lock_guard<std::mutex> guard(FLock);
    FWakePending = true;
  }
  FWoken.notify_all();
}

bool THeadlessBackend::Wait(std::optional<std::uint64_t> TimeoutMs) {
  auto takeWake = [this] {
    std::lock_guard<std::mutex> guard(FLock);
    return std::exchange(FWakePending, false);
  };
  if (takeWake()) return true;

  if (FDriver == nullptr && TimeoutMs) {
    // A program without a display on the real clock: a timer falls due by itself.
    std::unique_lock<std::mutex> guard(FLock);
    FWoken.wait_for(guard, std::chrono::milliseconds(*TimeoutMs), [this] { return FWakePending; });
    FWakePending = false;
    return true;
  }

  if (sys::RunningThreadCount() > 0) {
    const auto deadline = std::chrono::steady_clock::now() + kThreadWaitLimit;
    while (sys::RunningThreadCount() > 0) {
      if (sys::CheckSynchronize(0)) return true;
      {
        std::unique_lock<std::mutex> guard(FLock);
        if (FWoken.wait_for(guard, std::chrono::milliseconds(kThreadWaitSliceMs), [this] { return FWakePending; })) {
          FWakePending = false;
          return true;
        }
      }
      if (FDriver != nullptr && std::chrono::steady_clock::now() >= deadline)
        FDriver->Fail("A message loop waited 30 s for a running thread that neither posted nor synchronised");
    }
    // The last thread may have posted or synchronised on its way out.
    if (takeWake() || sys::CheckSynchronize(0)) return true;
  }

  if (FDriver == nullptr) return false;
  if (FDriver->RunIdleStep()) return true;
  FDriver->Fail("A message loop waits with nothing left to do: no message, no due timer, no idle step");
}

std::optional<TDialogAnswer> THeadlessBackend::AnswerDialog(const TDialogRequest& Request) {
  if (FDriver == nullptr) return std::nullopt;
  return FDriver->Answer(Request);
}

}  // namespace win::headless
