/*
 * Holds one set of process-wide settings behind a global pointer and tells the application window
 * when a setting that changes the calendars' look is altered. The setters compare first, so an
 * equal value sends no notice.
 */
#include "components/tools/vd_manager.h"

#include <utility>

#include "components/calendar/popup_calendar_form.h"
#include "components/tools/editors/calculator_popup.h"
#include "platform/gfx/style.h"
#include "platform/ui/forms.h"
#include "platform/win/messages.h"
#include "platform/win/queue.h"
#include "platform/win/styles.h"

namespace vd {

namespace {

TVoDidManager* g_voDidManager = nullptr;

}  // namespace

// The popup classes are set from the start, and the alpha format follows whether style services
// are enabled at this moment; a later change of theme does not update it.
TVoDidManager::TVoDidManager()
    : FPopupDateTimePickerClass(TPopupDateTimeCalendarFormVd::StaticClass()),
      FPopupCalculatorClass(TPopupCalculatorFormVd::StaticClass()),
      FUseAlphaFormatInAlphaBlend(gfx::StyleServicesEnabled()) {}

void TVoDidManager::SetDateTimeCalendarPickerHighlightHolidays(bool Value) {
  if (FDateTimeCalendarPickerHighlightHolidays == Value) return;
  FDateTimeCalendarPickerHighlightHolidays = Value;
  PostThemeChanged();
}

void TVoDidManager::SetWeekWorkingDays(TWeekDaysVd Value) {
  if (FWeekWorkingDays == Value) return;
  FWeekWorkingDays = Value;
  PostThemeChanged();
}

void TVoDidManager::PostThemeChanged() {
  // Without an application there is no window to notify, but the setter has already stored the
  // value.
  if (ui::Application() == nullptr) return;
  win::MSG waiting{};
  if (win::PeekMessage(waiting, 0, win::WM_THEMECHANGED, win::WM_THEMECHANGED, win::PM_NOREMOVE)) return;
  win::PostMessage(ui::Application()->Handle(), win::WM_THEMECHANGED, 0, 0);
}

TVoDidManager* VoDidManager() { return g_voDidManager; }

// The old instance is not freed here; a caller that drops the result leaks it.
TVoDidManager* SetVoDidManager(TVoDidManager* Value) { return std::exchange(g_voDidManager, Value); }

}  // namespace vd
