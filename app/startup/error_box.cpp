/*
 * Receives the application's unhandled exceptions and shows one box at a time. ShowBox does not
 * return until the box is closed, yet timers may go on running inside it, so HandleException and
 * LoadSucceeded can be entered again during that call. The box fields carry the state between
 * those nested calls: they make a second error go to the log and let a successful load find and
 * close the right box.
 */
#include "app/startup/error_box.h"

#include <utility>
#include <vector>

#include "app/rpc/exceptions.h"
#include "logging/logger.h"
#include "platform/rtl/scope.h"
#include "platform/ui/dialogs.h"
#include "platform/ui/forms.h"
#include "platform/win/dialogs.h"

namespace app {

void TErrorBoxHandler::Install() {
  if (ui::Application() != nullptr)
    ui::Application()->SetOnException(ui::TExceptionEvent(this, &TErrorBoxHandler::HandleException));
}

void TErrorBoxHandler::Uninstall() {
  if (ui::Application() == nullptr) return;
  // Another handler installed since then is left in place.
  if (ui::Application()->OnException() == ui::TExceptionEvent(this, &TErrorBoxHandler::HandleException))
    ui::Application()->SetOnException(nullptr);
}

void TErrorBoxHandler::Destroy() {
  Uninstall();
  rtl::TObject::Destroy();
}

void TErrorBoxHandler::HandleException(rtl::TObject*, const rtl::Exception& E) {
  // The program is ending: the service was not at fault and nobody is to answer a box.
  if (dynamic_cast<const ExceptionRpcCancelled*>(&E) != nullptr) {
    logging::TLogLogger::GetLogger(LoggerName)->Info(u"Not shown, the program is ending: " + E.Message());
    return;
  }
  // Reached from inside ShowBox further down the stack, when a timer raises while the box is up.
  if (FBoxOpen) {
    ++FSuppressed;
    logging::TLogLogger::GetLogger(LoggerName)
        ->Error(u"Not shown while an error box is open: " + E.ClassName() + u": " + E.Message(), &E);
    return;
  }
  // Nobody may be there to read the box: the log keeps every error shown.
  logging::TLogLogger::GetLogger(LoggerName)->Error(u"Shown in an error box: " + E.ClassName() + u": " + E.Message(), &E);
  // These must be set before ShowBox, because nested calls read them while it runs.
  FBoxOpen = true;
  FBoxForLoad = IsLoadError(E);
  // With two boxes already open this is 2, so the new box will be element 2 of the list in
  // LoadSucceeded.
  FBoxDepth = ui::OpenMessageBoxes().size();
  // Resets the flags even when ShowBox throws; otherwise later errors would go to the log alone.
  rtl::ScopeExit closed([this] {
    FBoxOpen = false;
    FBoxForLoad = false;
  });
  if (FPendingNote.empty()) {
    ShowBox(E);
    return;
  }
  rtl::String text = E.Message();
  if (!text.empty() && text.back() != u'.') text += u'.';
  // The exchange empties the note before the box opens. "Load failed" becomes "Load failed.", an
  // empty line and the note.
  text += u"\n\n" + std::exchange(FPendingNote, rtl::String());
  // The box gets a plain exception, so the load check had to be made on E above.
  ShowBox(rtl::Exception(text));
}

bool TErrorBoxHandler::IsLoadError(const rtl::Exception& E) {
  return dynamic_cast<const ExceptionHttpTransport*>(&E) != nullptr ||
         dynamic_cast<const ExceptionRestTransportV2*>(&E) != nullptr;
}

void TErrorBoxHandler::LoadSucceeded() {
  if (!FBoxOpen || !FBoxForLoad) return;
  const std::vector<win::HWND> boxes = ui::OpenMessageBoxes();
  // This handler's box is not in the list, either not yet or no longer.
  if (boxes.size() <= FBoxDepth) return;
  // When closing fails, FBoxForLoad stays set and the next successful load tries again.
  if (!ui::CloseMessageBox(boxes[FBoxDepth], win::IDOK)) return;
  // Cleared at once, so another success before ShowBox returns does not close or log a second
  // time.
  FBoxForLoad = false;
  logging::TLogLogger::GetLogger(LoggerName)
      ->Warn(u"The error box of a failed load was closed: a later load of the clinic service's data succeeded");
}

void TErrorBoxHandler::ShowBox(const rtl::Exception& E) { ui::Application()->ShowException(E); }

}  // namespace app
