// The framework's unit: one application object and one screen object for the life of
// the process.

#include "platform/ui/ui_unit.h"

#include "platform/rtl/object.h"
#include "platform/ui/forms.h"
#include "platform/ui/screen.h"

namespace ui {

void InitializeUi() {
  // The screen first: the application's forms register with it.
  if (Screen() == nullptr) rtl::Create<TScreen>(nullptr);
  if (Application() == nullptr) rtl::Create<TApplication>(nullptr);
}

void FinalizeUi() {
  // The application frees the forms it owns, which leave the screen's lists as they go.
  rtl::Free(Application());
  rtl::Free(Screen());
}

}  // namespace ui
