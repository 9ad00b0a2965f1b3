#pragma once
// The application's default exception handler. An unattended display raises its errors
// from timer ticks: while the operator has not yet closed one error box, more ticks would
// stack box over box. So at most one box is open at a time; an error raised while it is
// open goes to the error log only. A box that reports a failed load of the clinic
// service's data closes itself once a later load succeeds: the hall must not keep showing
// an error that no longer holds.

#include <cstddef>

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

  // A load of the service's data succeeded: closes the open box when it reports a failed
  // load, and logs that it did.
  void LoadSucceeded();

  // A note for the next box shown, after its error (that the log is written elsewhere):
  // told once, with the first error the user sees.
  void SetPendingNote(const rtl::String& Note) { FPendingNote = Note; }

  bool BoxOpen() const { return FBoxOpen; }
  // How many errors went to the log only because a box was open.
  rtl::Integer Suppressed() const { return FSuppressed; }

  // Whether E is an error of the exchange with the clinic service (the box closes itself
  // after a later load that succeeded).
  static bool IsLoadError(const rtl::Exception& E);

  // The logger the suppressed errors go to.
  static constexpr const char16_t* LoggerName = u"TApplication";

 protected:
  // The box itself: the application's error box. On a back end that shows boxes as
  // modal windows, the loop inside it goes on turning timers.
  virtual void ShowBox(const rtl::Exception& E);

 private:
  bool FBoxOpen = false;
  // The open box reports a failed load.
  bool FBoxForLoad = false;
  // How many of the framework's boxes were open before this one: the box of this
  // handler is the next one (boxes open and close innermost first).
  std::size_t FBoxDepth = 0;
  rtl::Integer FSuppressed = 0;
  rtl::String FPendingNote;
};

}  // namespace app
