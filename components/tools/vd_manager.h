#pragma once
// The library's process-wide settings: which popup classes the drop-down editors make,
// how the calendars mark holidays, the working days, the second decimal separator and
// the alpha-blend format. One instance is installed at the tool unit's start.

#include "platform/rtl/persistent.h"
#include "platform/rtl/set.h"
#include "platform/rtl/types.h"

namespace vd {

enum TWeekDayVd { wwdMondayVd, wwdTuesdayVd, wwdWednesdayVd, wwdThursdayVd, wwdFridayVd, wwdSaturdayVd, wwdSundayVd };
using TWeekDaysVd = rtl::Set<TWeekDayVd>;

class TVoDidManager : public rtl::TPersistent {
  RTL_CLASS(TVoDidManager, rtl::TPersistent)
 public:
  TVoDidManager();

  rtl::Char AltDecimalSeparator() const { return FAltDecimalSeparator; }
  void SetAltDecimalSeparator(rtl::Char Value) { FAltDecimalSeparator = Value; }
  bool DateTimeCalendarPickerHighlightHolidays() const { return FDateTimeCalendarPickerHighlightHolidays; }
  void SetDateTimeCalendarPickerHighlightHolidays(bool Value);
  // Window control classes; empty until the popup classes register themselves here.
  const rtl::TClass* PopupDateTimePickerClass() const { return FPopupDateTimePickerClass; }
  void SetPopupDateTimePickerClass(const rtl::TClass* Value) { FPopupDateTimePickerClass = Value; }
  const rtl::TClass* PopupCalculatorClass() const { return FPopupCalculatorClass; }
  void SetPopupCalculatorClass(const rtl::TClass* Value) { FPopupCalculatorClass = Value; }
  TWeekDaysVd WeekWorkingDays() const { return FWeekWorkingDays; }
  void SetWeekWorkingDays(TWeekDaysVd Value);
  bool DateTimeCalendarPickerShowTimeSelectionPage() const { return FDateTimeCalendarPickerShowTimeSelectionPage; }
  void SetDateTimeCalendarPickerShowTimeSelectionPage(bool Value) {
    FDateTimeCalendarPickerShowTimeSelectionPage = Value;
  }
  bool UseAlphaFormatInAlphaBlend() const { return FUseAlphaFormatInAlphaBlend; }
  void SetUseAlphaFormatInAlphaBlend(bool Value) { FUseAlphaFormatInAlphaBlend = Value; }

 private:
  // The controls repaint when the theme-changed notice reaches them; one waiting notice
  // serves any number of changes.
  static void PostThemeChanged();

  rtl::Char FAltDecimalSeparator = u'.';
  bool FDateTimeCalendarPickerHighlightHolidays = true;
  const rtl::TClass* FPopupDateTimePickerClass = nullptr;
  const rtl::TClass* FPopupCalculatorClass = nullptr;
  TWeekDaysVd FWeekWorkingDays{wwdMondayVd, wwdTuesdayVd, wwdWednesdayVd, wwdThursdayVd, wwdFridayVd};
  bool FDateTimeCalendarPickerShowTimeSelectionPage = true;
  bool FUseAlphaFormatInAlphaBlend = false;
};

// The installed manager (null outside the tool unit's life).
TVoDidManager* VoDidManager();
// Installs Value and answers the previous instance, which now belongs to the caller.
TVoDidManager* SetVoDidManager(TVoDidManager* Value);

}  // namespace vd
