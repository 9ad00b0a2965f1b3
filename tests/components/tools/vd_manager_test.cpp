// The library's settings object and the working-time calendar that reads it: defaults,
// the repaint notice its setters post, working days and hours, and the installed globals.

#include "components/tools/vd_manager.h"

#include <gtest/gtest.h>

#include <memory>

#include "components/calendar/popup_calendar_form.h"
#include "components/tools/editors/calculator_popup.h"
#include "components/tools/working_time_calendar.h"
#include "platform/gfx/style_test.h"
#include "platform/rtl/datetime.h"
#include "platform/win/headless/headless.h"
#include "platform/win/messages.h"
#include "platform/win/queue.h"
#include "platform/win/styles.h"

namespace {

using namespace vd;

// Both the manager's default and the first row of the workday table are compared with this set.
const TWeekDaysVd kMondayToFriday{wwdMondayVd, wwdTuesdayVd, wwdWednesdayVd, wwdThursdayVd, wwdFridayVd};

// Takes the waiting theme-changed notices off the queue and counts them.
int TakeThemeChangedNotices() {
  int count = 0;
  // The lowest and highest message of the filter are the same, so other waiting messages stay on
  // the queue. PM_REMOVE takes each notice off, which is what lets the loop end.
  win::MSG msg{};
  while (win::PeekMessage(msg, 0, win::WM_THEMECHANGED, win::WM_THEMECHANGED, win::PM_REMOVE)) ++count;
  return count;
}

// A manager of its own installed for the test; the unit's comes back afterwards.
class ManagerTest : public ::testing::Test {
 protected:
  // The setter hands back the replaced manager, which is kept here, and the destructor frees the
  // one its own call gets back. H is declared before Previous, so the headless platform is up
  // before the manager is made and is still there when it is freed.
  ManagerTest() : Previous(SetVoDidManager(rtl::Create<TVoDidManager>())) {}
  ~ManagerTest() override { rtl::Free(SetVoDidManager(Previous)); }
  win::headless::THeadless H;
  TVoDidManager* Previous;
};

TEST_F(ManagerTest, StartsWithTheDefaults) {
  const TVoDidManager* m = VoDidManager();
  EXPECT_EQ(m->AltDecimalSeparator(), u'.');
  EXPECT_TRUE(m->DateTimeCalendarPickerHighlightHolidays());
  EXPECT_EQ(m->PopupDateTimePickerClass(), TPopupDateTimeCalendarFormVd::StaticClass());
  EXPECT_EQ(m->PopupCalculatorClass(), TPopupCalculatorFormVd::StaticClass());
  EXPECT_EQ(m->WeekWorkingDays(), kMondayToFriday);
  EXPECT_TRUE(m->DateTimeCalendarPickerShowTimeSelectionPage());
  // Classic painting: no alpha format.
  EXPECT_FALSE(m->UseAlphaFormatInAlphaBlend());
}

TEST(Manager, TakesTheAlphaFormatFromTheThemedStyleItIsMadeUnder) {
  win::headless::THeadlessOptions options;
  options.Style = std::make_shared<gfx::TTestStyleServices>();
  // The themed style has to be in place before the manager is created, because nothing sets the
  // flag afterwards.
  win::headless::THeadless H(options);
  rtl::Owned<TVoDidManager> m(rtl::Create<TVoDidManager>());
  EXPECT_TRUE(m->UseAlphaFormatInAlphaBlend());
}

TEST_F(ManagerTest, ChangesBeforeTheQueueRunsPostOneThemeChangedNotice) {
  TVoDidManager* m = VoDidManager();
  // Drops whatever set-up left on the queue, so that the count below covers only the changes made
  // here.
  TakeThemeChangedNotices();
  // Three calls that each change a value give one notice: while one is still waiting, a further
  // change adds none.
  m->SetWeekWorkingDays({wwdMondayVd});
  m->SetWeekWorkingDays({wwdTuesdayVd});
  m->SetDateTimeCalendarPickerHighlightHolidays(false);
  EXPECT_EQ(TakeThemeChangedNotices(), 1);

  // The same values again, and the plain fields, notify nothing.
  m->SetWeekWorkingDays({wwdTuesdayVd});
  m->SetDateTimeCalendarPickerHighlightHolidays(false);
  m->SetAltDecimalSeparator(u',');
  m->SetDateTimeCalendarPickerShowTimeSelectionPage(false);
  EXPECT_EQ(TakeThemeChangedNotices(), 0);

  // Once the waiting notice has been taken, the next real change posts a new one.
  m->SetDateTimeCalendarPickerHighlightHolidays(true);
  EXPECT_EQ(TakeThemeChangedNotices(), 1);
}

TEST_F(ManagerTest, TheCalendarsWorkdaysAreTheManagersWorkingDays) {
  struct Case {
    const char* Name;
    TWeekDaysVd Days;
    bool Expected[7];  // Monday to Sunday
  };
  const Case cases[] = {
      {"default", kMondayToFriday, {true, true, true, true, true, false, false}},
      {"empty", {}, {false, false, false, false, false, false, false}},
      {"weekend", {wwdSaturdayVd, wwdSundayVd}, {false, false, false, false, false, true, true}},
  };
  TWorkingTimeCalendarVd* calendar = WorkingTimeCalendar();
  ASSERT_NE(calendar, nullptr);
  // 15 January 2024 is a Monday, and 0.75 of a day is 18:00. The time of day must not alter the
  // answer, even though it lies after the working hours.
  const rtl::TDateTime monday = rtl::EncodeDate(2024, 1, 15) + 0.75;
  for (const Case& c : cases) {
    // The calendar is not told of the change. It is the unit's own instance, yet it has to follow
    // the manager that is installed when it is asked.
    VoDidManager()->SetWeekWorkingDays(c.Days);
    for (int day = 0; day < 7; ++day) EXPECT_EQ(calendar->IsWorkday(monday + day), c.Expected[day]) << c.Name << day;
  }
}

TEST(WorkingTimeCalendar, EveryDayWorksFromEightToFive) {
  rtl::Owned<TWorkingTimeCalendarVd> calendar(rtl::Create<TWorkingTimeCalendarVd>(nullptr));
  // Two ranges go in, so one coming out shows that the list is replaced; appending would give
  // three.
  TTimeRangesVd ranges{{0.1, 0.2}, {0.3, 0.4}};
  // 20 January 2024 is a Saturday, outside the default working days, and still gets the hours 8:00
  // to 17:00.
  calendar->GetWorkingTime(rtl::EncodeDate(2024, 1, 20), ranges);
  ASSERT_EQ(ranges.size(), 1u);
  EXPECT_EQ(ranges[0].StartTime, rtl::EncodeTime(8, 0, 0, 0));
  EXPECT_EQ(ranges[0].FinishTime, rtl::EncodeTime(17, 0, 0, 0));
}

TEST(ManagerGlobals, InstallingAnswersThePreviousInstance) {
  TVoDidManager* own = rtl::Create<TVoDidManager>();
  // Installing an instance does not free the one it replaces; the setter returns it and the caller
  // decides. The test's manager is freed only once the unit's is back, so the global does not
  // point at a freed object.
  TVoDidManager* unitsManager = SetVoDidManager(own);
  EXPECT_NE(unitsManager, nullptr);
  EXPECT_EQ(VoDidManager(), own);
  EXPECT_EQ(SetVoDidManager(unitsManager), own);
  rtl::Free(own);

  TWorkingTimeCalendarVd* ownCalendar = rtl::Create<TWorkingTimeCalendarVd>(nullptr);
  // The calendar's setter follows the same rule: swap, swap back, then free.
  TWorkingTimeCalendarVd* unitsCalendar = SetWorkingTimeCalendar(ownCalendar);
  EXPECT_NE(unitsCalendar, nullptr);
  EXPECT_EQ(WorkingTimeCalendar(), ownCalendar);
  EXPECT_EQ(SetWorkingTimeCalendar(unitsCalendar), ownCalendar);
  rtl::Free(ownCalendar);
}

}  // namespace
