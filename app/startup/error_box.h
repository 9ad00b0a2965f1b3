#pragma once
// The application's default exception handler. An unattended display raises its errors
// from timer ticks: while the operator has not yet closed one error box, more ticks would
// stack box over box. So at most one box is open at a time; an error raised while it is
// open goes to the error log only.

#include "platform/rtl/exceptions.h"
#include "platform/rtl/object.h"
#include "platform/rtl/types.h"

namespace app {

class TErrorBoxHandler : public rtl::TObject {
  RTL_CLASS(TErrorBoxHandler, rtl::TObject)
 public:
  // Becomes the application's OnException handler.
  void Install();
  // Gives the application its own box back when this handler is still the one installed.
  void Uninstall();
  // Uninstalls: the application never keeps a handler that is gone.
  void Destroy() override;

  // Shows E in the application's error box, or logs it when a box is open already.
  void HandleException(rtl::TObject* Sender, const rtl::Exception& E);

  bool BoxOpen() const { return FBoxOpen; }
  // How many errors went to the log only because a box was open.
  rtl::Integer Suppressed() const { return FSuppressed; }

  // The logger the suppressed errors go to.
  static constexpr const char16_t* LoggerName = u"TApplication";

 protected:
  // The box itself: the application's error box. On a back end that shows boxes as
  // modal windows, the loop inside it goes on turning timers.
  virtual void ShowBox(const rtl::Exception& E);

 private:
  bool FBoxOpen = false;
  rtl::Integer FSuppressed = 0;
};

}  // namespace app
