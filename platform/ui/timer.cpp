// TTimer over a utility window of its own: WM_TIMER from the window system's timer
// becomes OnTimer.

#include "platform/ui/timer.h"

#include "platform/ui/forms.h"
#include "platform/win/backend.h"
#include "platform/win/queue.h"
#include "platform/win/window.h"

namespace ui {

namespace {

constexpr win::UINT_PTR kTimerId = 1;

}  // namespace

TTimer::TTimer(rtl::TComponent* AOwner) : rtl::TComponent(AOwner) {}

void TTimer::Destroy() {
  FEnabled = false;
  StopTimer();
  // The utility window belongs to the window system it was made under; when that one is
  // gone, so is the window.
  if (FWindowHandle != 0) {
    try {
      if (win::WindowSystemInstalled() && win::IsWindow(FWindowHandle)) win::DeallocateHWnd(FWindowHandle);
    } catch (const std::exception&) {
    }
    FWindowHandle = 0;
  }
  rtl::TComponent::Destroy();
}

void TTimer::SetEnabled(bool Value) {
  if (Value == FEnabled) return;
  FEnabled = Value;
  UpdateTimer();
}

void TTimer::SetInterval(rtl::Cardinal Value) {
  if (Value == FInterval) return;
  FInterval = Value;
  UpdateTimer();
}

void TTimer::SetOnTimer(TNotifyEvent Value) {
  FOnTimer = std::move(Value);
  UpdateTimer();
}

void TTimer::Timer() {
  if (FOnTimer) FOnTimer(this);
}

void TTimer::StopTimer() {
  if (!FArmed) return;
  FArmed = false;
  try {
    if (win::WindowSystemInstalled() && win::IsWindow(FWindowHandle)) win::KillTimer(FWindowHandle, kTimerId);
  } catch (const std::exception&) {
  }
}

void TTimer::UpdateTimer() {
  // Every change starts the countdown again, as a new system timer.
  StopTimer();
  if (!FEnabled || FInterval == 0 || !FOnTimer) return;
  if (!win::WindowSystemInstalled()) return;
  if (FWindowHandle == 0 || !win::IsWindow(FWindowHandle))
    FWindowHandle = win::AllocateHWnd([this](TMessage& Message) { WndProc(Message); });
  if (win::SetTimer(FWindowHandle, kTimerId, FInterval) == 0)
    throw rtl::EOutOfResources(u"Not enough timers available");
  FArmed = true;
}

void TTimer::WndProc(TMessage& Message) {
  if (Message.Msg != win::WM_TIMER) {
    Message.Result = win::DefWindowProc(FWindowHandle, Message.Msg, Message.WParam, Message.LParam);
    return;
  }
  try {
    Timer();
  } catch (const std::exception&) {
    if (Application() != nullptr)
      Application()->HandleException(this);
    else
      throw;
  }
}

}  // namespace ui
