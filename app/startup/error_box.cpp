#include "app/startup/error_box.h"

#include "logging/logger.h"
#include "platform/ui/forms.h"

namespace app {

void TErrorBoxHandler::Install() {
  if (ui::Application() != nullptr)
    ui::Application()->SetOnException(ui::TExceptionEvent(this, &TErrorBoxHandler::HandleException));
}

void TErrorBoxHandler::Uninstall() {
  if (ui::Application() == nullptr) return;
  if (ui::Application()->OnException() == ui::TExceptionEvent(this, &TErrorBoxHandler::HandleException))
    ui::Application()->SetOnException(nullptr);
}

void TErrorBoxHandler::Destroy() {
  Uninstall();
  rtl::TObject::Destroy();
}

void TErrorBoxHandler::HandleException(rtl::TObject*, const rtl::Exception& E) {
  if (FBoxOpen) {
    ++FSuppressed;
    logging::TLogLogger::GetLogger(LoggerName)
        ->Error(u"Not shown while an error box is open: " + E.ClassName() + u": " + E.Message(), &E);
    return;
  }
  FBoxOpen = true;
  try {
    ShowBox(E);
  } catch (...) {
    FBoxOpen = false;
    throw;
  }
  FBoxOpen = false;
}

void TErrorBoxHandler::ShowBox(const rtl::Exception& E) { ui::Application()->ShowException(E); }

}  // namespace app
