#pragma once
// TTimer: OnTimer every Interval milliseconds while Enabled. A system timer runs only
// when the timer is enabled, the interval is above 0 and there is a handler; changing
// any of the three makes a new system timer, so the countdown starts again.

#include "platform/rtl/component.h"
#include "platform/ui/control_types.h"

namespace ui {

class TTimer : public rtl::TComponent {
  RTL_CLASS(TTimer, rtl::TComponent)
 public:
  explicit TTimer(rtl::TComponent* AOwner);
  void Destroy() override;

  bool Enabled() const { return FEnabled; }
  void SetEnabled(bool Value);
  rtl::Cardinal Interval() const { return FInterval; }
  void SetInterval(rtl::Cardinal Value);
  const TNotifyEvent& OnTimer() const { return FOnTimer; }
  void SetOnTimer(TNotifyEvent Value);

 protected:
  // Fires OnTimer.
  virtual void Timer();

 private:
  void UpdateTimer();
  void StopTimer();
  void WndProc(TMessage& Message);

  bool FEnabled = true;
  rtl::Cardinal FInterval = 1000;
  TNotifyEvent FOnTimer;
  HWND FWindowHandle = 0;
  bool FArmed = false;
};

}  // namespace ui
