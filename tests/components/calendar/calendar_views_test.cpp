/*
 * Checks the date and time grids a picker switches between, from decades down to seconds. The
 * fixture's picker owns the views, and the helpers below drive them through direct method calls
 * rather than real input. Most tests walk a table: they set a date, act on a cell or key, and
 * compare the resulting date as text. Others paint a view into a list of draw records and look up
 * the text or colour found inside a cell's rectangle. Picker, views and format settings are shared
 * state within a test, so the order of steps matters wherever a case builds on the one before.
 */
#include "components/calendar/calendar_views.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "platform/win/keys.h"
#include "tests/components/calendar/calendar_fixture.h"

namespace {

using namespace vd;
using vd_test::CalendarTest;

// Cells are addressed as column, then row, both from zero. The days grid spends column 0 on week
// numbers and row 0 on weekday names, so its first date is at 1,1. The 12-hour grid spends rows 0
// and 3 on the AM and PM labels.
class CalendarViews : public CalendarTest {
 protected:
  // The date a cell stands for, or "-" when it stands for none.
  std::string CellDate(TCustomCalendarViewVd* View, rtl::TDateTime Date, int Col, int Row) {
    // The view's own date has to be set first: a cell fixes only one unit, and the rest of the
    // answer comes from this date.
    View->SetDateTime(Date);
    rtl::TDateTime result = 0;
    return View->TryDateFromCell(MakeGridCoord(Col, Row), result) ? Text(result) : "-";
  }
  // Takes 0 for weeks starting on Monday and 6 for Sunday. Writing the setting is only half the
  // job: the notice makes the days view read it again, and Perform delivers it before returning.
  void FirstWeekDay(int Day) {
    rtl::FormatSettings().FirstDayOfWeek = static_cast<rtl::Byte>(Day);
    Picker->DaysView()->Perform(win::CM_WININICHANGE, 0, 0);
  }
  // Sends the press and then the click, as a real mouse button would, because the two have
  // separate handlers. The calls go straight to the view, so no window message or hit test is
  // involved.
  void Click(TCustomCalendarViewVd* View, int Col, int Row, ui::TMouseButton Button) {
    const gfx::TRect r = View->CellRect(Col, Row);
    View->CellMouseDown(MakeGridCoord(Col, Row), Button, {}, r, r.TopLeft(), {0, 0});
    View->CellMouseClick(MakeGridCoord(Col, Row), Button, {}, r, r.TopLeft(), {0, 0});
  }
  // K is a copy, so a caller cannot see whether the view consumed the key; tests that care call
  // KeyDown with their own variable. The current view is looked up on each call, so a key follows
  // an earlier zoom.
  void Key(rtl::Word K, ui::TShiftState Shift = {}) { Picker->CurrentCalendarView()->KeyDown(K, Shift); }
};

TEST_F(CalendarViews, CellsStandForDates) {
  // The odd time of day shows up any unit a cell changes by mistake. The year grids have four
  // columns and begin one step before their period: for 2024 the decades start at 1994, so cell
  // 3,2 is eleven steps on, 1994 + 110 = 2104. In the days grid, cell 7,6 lies 5 × 7 + 6 = 41 days
  // after 1 July, which is 11 August.
  const rtl::TDateTime july = At(2024, 7, 15, 13, 45, 30);
  struct {
    TCustomCalendarViewVd* View;
    rtl::TDateTime Date;
    int Col, Row;
    const char* Expected;
  } const cases[] = {
      {Picker->DecadesView(), july, 0, 0, "1994-07-15 13:45:30"},
      {Picker->DecadesView(), july, 3, 2, "2104-07-15 13:45:30"},
      {Picker->YearsView(), july, 0, 0, "2019-07-15 13:45:30"},
      {Picker->YearsView(), july, 3, 2, "2030-07-15 13:45:30"},
      {Picker->MonthsView(), july, 1, 0, "2024-02-15 13:45:30"},
      // From 31 March, February of a leap year ends on the 29th.
      {Picker->MonthsView(), At(2024, 3, 31, 8), 1, 0, "2024-02-29 08:00:00"},
      {Picker->DaysView(), july, 1, 1, "2024-07-01 13:45:30"},
      {Picker->DaysView(), july, 7, 6, "2024-08-11 13:45:30"},
      {Picker->DaysView(), july, 0, 3, "-"},
      {Picker->DaysView(), july, 3, 0, "-"},
      {Picker->Hours24View(), july, 3, 1, "2024-07-15 11:45:30"},
      {Picker->Hours12View(), july, 0, 1, "2024-07-15 00:45:30"},
      {Picker->Hours12View(), july, 5, 2, "2024-07-15 11:45:30"},
      {Picker->Hours12View(), july, 0, 4, "2024-07-15 12:45:30"},
      {Picker->Hours12View(), july, 5, 5, "2024-07-15 23:45:30"},
      {Picker->Hours12View(), july, 2, 0, "-"},
      {Picker->Hours12View(), july, 2, 3, "-"},
      {Picker->MinutesView(), july, 3, 2, "2024-07-15 13:55:30"},
      {Picker->SecondsView(), july, 1, 1, "2024-07-15 13:45:25"},
      // 29 February into a common year fails, into a leap year it stands.
      {Picker->DecadesView(), At(2024, 2, 29), 0, 0, "-"},
      {Picker->DecadesView(), At(2024, 2, 29), 1, 0, "2004-02-29 00:00:00"},
      {Picker->YearsView(), At(2024, 2, 29), 2, 0, "-"},
      {Picker->YearsView(), At(2024, 2, 29), 1, 0, "2020-02-29 00:00:00"},
      {Picker->YearsView(), At(2024, 2, 29), 1, 1, "2024-02-29 00:00:00"},
      // Years outside 1 to 9999.
      {Picker->YearsView(), At(9995, 6, 1), 3, 2, "-"},
      {Picker->DecadesView(), At(9995, 6, 1), 3, 2, "-"},
      // Days past the end of the range.
      {Picker->DaysView(), At(9999, 12, 31), 5, 5, "9999-12-31 00:00:00"},
      {Picker->DaysView(), At(9999, 12, 31), 6, 5, "-"},
  };
  // The class name and cell are added to the message because a failure inside the loop would
  // otherwise not tell which row of the table it came from.
  for (const auto& c : cases)
    EXPECT_EQ(CellDate(c.View, c.Date, c.Col, c.Row), c.Expected)
        << rtl::StringToUtf8(rtl::String(c.View->ClassName())) << " " << c.Col << "," << c.Row;
}

// The expected starts follow one rule: take the Monday on or before the 1st, then go back one more
// day when weeks begin on Sunday. For September 2024 that gives 26 August and 25 August, so with
// Sunday first a full week of August precedes Sunday the 1st.
TEST_F(CalendarViews, DaysGridStartsOnTheFirstWeekdayAndFollowsTheLocale) {
  struct {
    rtl::TDateTime Month;
    int FirstDay;
    const char* Start;
  } const cases[] = {
      {At(2024, 7, 20), 0, "2024-07-01 00:00:00"},  // July begins on a Monday
      {At(2024, 7, 20), 6, "2024-06-30 00:00:00"},
      {At(2024, 9, 20), 0, "2024-08-26 00:00:00"},  // September begins on a Sunday
      {At(2024, 9, 20), 6, "2024-08-25 00:00:00"},  // so the first row is all August
  };
  TDaysCalendarViewVd* days = Picker->DaysView();
  for (const auto& c : cases) {
    // The weekday is changed before the date is set, so each start is worked out with the setting
    // of its own case.
    FirstWeekDay(c.FirstDay);
    days->SetDateTime(c.Month);
    EXPECT_EQ(days->FirstWeekDayNum(), c.FirstDay);
    EXPECT_EQ(Text(days->StartDate()), c.Start);
  }
  // A changed first weekday arriving with the settings notice moves the start at once.
  FirstWeekDay(0);
  // The date is in place before the setting changes, so the move from 26 to 25 August can only
  // come from the notice.
  days->SetDateTime(At(2024, 9, 20));
  rtl::FormatSettings().FirstDayOfWeek = 6;
  days->Perform(win::CM_WININICHANGE, 0, 0);
  EXPECT_EQ(Text(days->StartDate()), "2024-08-25 00:00:00");
  // A style change reads the locale again too.
  rtl::FormatSettings().FirstDayOfWeek = 0;
  days->Perform(win::CM_STYLECHANGED, 0, 0);
  EXPECT_EQ(Text(days->StartDate()), "2024-08-26 00:00:00");
}

// A row carries one week number in column 0, and the numbers follow the ISO pattern, where the
// week belongs to the year that holds its Thursday.
TEST_F(CalendarViews, WeekNumbersCrossYearEndsAndEndWithTheRange) {
  TDaysCalendarViewVd* days = Picker->DaysView();
  days->SetDateTime(At(2021, 1, 10));  // the grid starts on 2020-12-28, in week 53
  // The records are a snapshot of one painting, so they are taken again after each change of date.
  auto records = PaintRecords(days);
  EXPECT_EQ(TextsIn(records, days->CellRect(0, 1)), "53");
  // The second row starts on Monday 4 January 2021, the first week of that year.
  EXPECT_EQ(TextsIn(records, days->CellRect(0, 2)), "1");
  days->SetDateTime(At(2024, 12, 10));
  records = PaintRecords(days);
  // The grid starts on 25 November, week 48; five rows later comes Monday 30 December, whose
  // Thursday is 2 January 2025, hence week 1.
  EXPECT_EQ(TextsIn(records, days->CellRect(0, 6)), "1");  // 2024-12-30
  EXPECT_EQ(TextsIn(records, days->CellRect(0, 1)), "48");
  // The grid of December 9999 runs past the range: the last row has no week and no days.
  days->SetDateTime(At(9999, 12, 15));
  records = PaintRecords(days);
  EXPECT_EQ(TextsIn(records, days->CellRect(0, 5)), "52");
  EXPECT_EQ(TextsIn(records, days->CellRect(0, 6)), "");
  // Row 5 starts on Monday 27 December 9999, so the 31st is the Friday in column 5 and the
  // Saturday after it must stay blank.
  EXPECT_EQ(TextsIn(records, days->CellRect(5, 5)), "31");
  EXPECT_EQ(TextsIn(records, days->CellRect(6, 5)), "");
  // January of the year 100 begins on a Friday: the days before the range are blank.
  days->SetDateTime(At(100, 1, 15));
  records = PaintRecords(days);
  // The row keeps its week number although its Monday is blank, since Friday the 1st is still in
  // it.
  EXPECT_EQ(TextsIn(records, days->CellRect(0, 1)), "53");
  EXPECT_EQ(TextsIn(records, days->CellRect(1, 1)), "");
  EXPECT_EQ(TextsIn(records, days->CellRect(5, 1)), "1");
}

// A period is what one whole grid covers: a century for decades, ten years for years, a year for
// months, a month for days, a day for hours, an hour for minutes and a minute for seconds. Days
// missing from the target month shrink to its last day, as 31 January becomes 29 February. A step
// past 9999 returns the date unchanged: 9950 + 100 is out of range.
TEST_F(CalendarViews, PeriodsAndInfoTexts) {
  struct {
    TCustomCalendarViewVd* View;
    rtl::TDateTime Date;
    bool Forward;
    const char* Next;
    const char* Info;
  } const cases[] = {
      {Picker->DecadesView(), At(2024, 7, 15, 9), true, "2124-07-15 09:00:00", "2000-2099"},
      {Picker->DecadesView(), At(9950, 7, 15), true, "9950-07-15 00:00:00", "9900-9999"},
      {Picker->YearsView(), At(2024, 2, 29, 9), false, "2014-02-28 09:00:00", "2020-2029"},
      {Picker->MonthsView(), At(2024, 7, 15), true, "2025-07-15 00:00:00", "2024"},
      {Picker->DaysView(), At(2024, 1, 31, 18, 30), true, "2024-02-29 18:30:00", "July 2024"},
      {Picker->Hours24View(), At(2024, 7, 15, 9), true, "2024-07-16 09:00:00", "07/15/2024"},
      {Picker->MinutesView(), At(2024, 7, 15, 9, 5), false, "2024-07-15 08:05:00", "07/15/2024 09:(M)"},
      {Picker->SecondsView(), At(2024, 7, 15, 9, 5, 7), true, "2024-07-15 09:06:07", "07/15/2024 09:05:(S)"},
  };
  for (const auto& c : cases) {
    c.View->SetDateTime(c.Date);
    EXPECT_EQ(Text(c.View->GetNextPeriodDate(c.Date, c.Forward)), c.Next);
    // The Info column is not compared for the days view; its text is checked after the loop with a
    // July date.
    if (c.View != Picker->DaysView()) {
      EXPECT_EQ(rtl::StringToUtf8(c.View->GetDateInfoText()), c.Info);
    }
  }
  Picker->DaysView()->SetDateTime(At(2024, 7, 3));
  EXPECT_EQ(rtl::StringToUtf8(Picker->DaysView()->GetDateInfoText()), "July 2024");
  EXPECT_TRUE(Picker->DaysView()->ShowTodayInfo());
  EXPECT_FALSE(Picker->MinutesView()->ShowTodayInfo());
}

// Left and right move by one cell, up and down by one row, so the vertical step depends on the
// column count: 4 decades are 40 years, a row of days is 7, and the hour grids move by 8 or 6.
// Minutes and seconds first step by 5 or 20 and then round to a multiple of five: 10:00:12 less 20
// seconds is 09:59:52, which becomes 09:59:50.
TEST_F(CalendarViews, ArrowKeysStepTheDate) {
  struct {
    TCustomCalendarViewVd* View;
    rtl::TDateTime From;
    rtl::Word Key;
    const char* To;
  } const cases[] = {
      {Picker->DecadesView(), At(2024, 2, 29, 6), win::VK_RIGHT, "2034-02-28 06:00:00"},
      {Picker->DecadesView(), At(2024, 5, 1), win::VK_UP, "1984-05-01 00:00:00"},
      {Picker->DecadesView(), At(9980, 5, 1), win::VK_DOWN, "9980-05-01 00:00:00"},  // beyond 9999: unchanged
      {Picker->YearsView(), At(2024, 5, 1), win::VK_LEFT, "2023-05-01 00:00:00"},
      {Picker->MonthsView(), At(2024, 3, 31), win::VK_LEFT, "2024-02-29 00:00:00"},
      {Picker->MonthsView(), At(2024, 11, 30), win::VK_DOWN, "2025-03-30 00:00:00"},
      {Picker->DaysView(), At(2024, 12, 31, 7), win::VK_RIGHT, "2025-01-01 07:00:00"},
      {Picker->DaysView(), At(2024, 3, 3), win::VK_UP, "2024-02-25 00:00:00"},
      {Picker->Hours24View(), At(2024, 3, 3, 23, 10), win::VK_RIGHT, "2024-03-04 00:10:00"},
      {Picker->Hours24View(), At(2024, 3, 3, 10, 10), win::VK_DOWN, "2024-03-03 18:10:00"},
      {Picker->Hours12View(), At(2024, 3, 3, 10, 10), win::VK_DOWN, "2024-03-03 16:10:00"},
      {Picker->MinutesView(), At(2024, 3, 3, 10, 2, 9), win::VK_RIGHT, "2024-03-03 10:05:09"},  // 7 → 5
      {Picker->MinutesView(), At(2024, 3, 3, 10, 3), win::VK_RIGHT, "2024-03-03 10:10:00"},     // 8 → 10
      {Picker->MinutesView(), At(2024, 3, 3, 12, 54), win::VK_RIGHT, "2024-03-03 13:00:00"},    // 59 → next hour
      {Picker->MinutesView(), At(2024, 3, 3, 12, 4), win::VK_LEFT, "2024-03-03 12:00:00"},      // 11:59 → 12:00
      {Picker->MinutesView(), At(2024, 3, 3, 23, 40), win::VK_DOWN, "2024-03-04 00:00:00"},
      {Picker->MinutesView(), At(9999, 12, 31, 23, 54), win::VK_RIGHT, "9999-12-31 23:55:00"},
      {Picker->SecondsView(), At(2024, 3, 3, 10, 0, 56), win::VK_RIGHT, "2024-03-03 10:01:00"},
      {Picker->SecondsView(), At(2024, 3, 3, 10, 0, 12), win::VK_UP, "2024-03-03 09:59:50"},
  };
  for (const auto& c : cases) {
    // The view is made current first, and the date is set on and read from the picker, so the
    // check covers the view handing its new date back.
    Picker->ShowCalendarView(c.View, true, false);
    Picker->SetDateTime(c.From);
    // KeyDown changes its argument, while the table is const, so each case works on a copy.
    rtl::Word key = c.Key;
    c.View->KeyDown(key, {});
    // Zero marks the key as consumed. This holds even where the date cannot move, as with 9980
    // plus 40 years.
    EXPECT_EQ(key, 0);
    EXPECT_EQ(Text(Picker->DateTime()), c.To)
        << rtl::StringToUtf8(rtl::String(c.View->ClassName())) << " from " << Text(c.From) << " key " << c.Key;
  }
}

TEST_F(CalendarViews, TheTwoRoundingsEachTouchOnlyTheirOwnUnit) {
  // Adds 250 milliseconds, so a rounding that dropped them would be noticed.
  const auto at = [](int Hh, int Mm, int Ss) {
    return rtl::EncodeDateTime(2024, 3, 3, static_cast<rtl::Word>(Hh), static_cast<rtl::Word>(Mm),
                               static_cast<rtl::Word>(Ss), 250);
  };
  // The fixture's Text stops at whole seconds, so these checks need a format that shows the
  // milliseconds.
  const auto textMs = [](rtl::TDateTime Value) {
    return rtl::StringToUtf8(rtl::FormatDateTime(u"yyyy-mm-dd hh:nn:ss.zzz", Value));
  };
  const rtl::TDateTime from = at(10, 58, 58);
  // The seconds view has both: its minute rounding leaves the seconds alone, and the other way.
  EXPECT_EQ(textMs(Picker->SecondsView()->RoundToFiveMinutes(from)), "2024-03-03 11:00:58.250");
  // 58 seconds round up to 60 and carry into the minute, giving 10:59:00; the minute itself is not
  // rounded to five.
  EXPECT_EQ(textMs(Picker->SecondsView()->RoundToFiveSeconds(from)), "2024-03-03 10:59:00.250");
  // Only the whole minute counts: 12 goes to 10, although 12 minutes 58 seconds lies closer to 15.
  EXPECT_EQ(textMs(Picker->MinutesView()->RoundToFiveMinutes(at(10, 12, 58))), "2024-03-03 10:10:58.250");
}

TEST_F(CalendarViews, EnterAndPageKeys) {
  Picker->SetDateTime(At(2024, 1, 31, 18, 30));
  // Page Down moves one period on, a month in the days view.
  Key(win::VK_NEXT);
  EXPECT_EQ(Text(Picker->DateTime()), "2024-02-29 18:30:00");
  // Going back does not restore the 31st: the day was cut to 29 on the way, and 29 January exists,
  // so it stays.
  Key(win::VK_PRIOR);
  EXPECT_EQ(Text(Picker->DateTime()), "2024-01-29 18:30:00");
  // Enter at the finest view of the list fires the choice; Ctrl+Enter goes a view back.
  int selected = 0;
  Picker->SetOnDateTimeSelected([&](rtl::TObject*) { ++selected; });
  Key(win::VK_RETURN);
  EXPECT_EQ(selected, 1);
  Key(win::VK_RETURN, {ui::ssCtrl});
  EXPECT_EQ(Picker->CurrentCalendarView(), Picker->MonthsView());
  // From the months view Enter zooms in, because a finer view follows it in the list.
  Key(win::VK_RETURN);
  EXPECT_EQ(Picker->CurrentCalendarView(), Picker->DaysView());
  // Other keys pass on untouched.
  rtl::Word key = win::VK_F2;
  // Called directly rather than through Key, which would hide what happened to the argument.
  Picker->CurrentCalendarView()->KeyDown(key, {});
  EXPECT_EQ(key, win::VK_F2);
}

TEST_F(CalendarViews, ClicksZoomOrChooseAndPressesSetValidDates) {
  int selected = 0;
  Picker->SetOnDateTimeSelected([&](rtl::TObject*) { ++selected; });
  Picker->SetDateTime(At(2024, 2, 29, 10));
  Picker->ShowCalendarView(Picker->YearsView(), false, false);
  // A year cell of a common year leaves the date, yet the click still zooms in.
  Click(Picker->YearsView(), 0, 0, ui::mbLeft);
  // Cell 0,0 stands for 2019, which has no 29 February, so the press has no valid date to set.
  EXPECT_EQ(Text(Picker->DateTime()), "2024-02-29 10:00:00");
  EXPECT_EQ(Picker->CurrentCalendarView(), Picker->MonthsView());
  // Column 2 of the first row is March. The day stays 29, since March has one.
  Click(Picker->MonthsView(), 2, 0, ui::mbLeft);
  EXPECT_EQ(Text(Picker->DateTime()), "2024-03-29 10:00:00");
  EXPECT_EQ(Picker->CurrentCalendarView(), Picker->DaysView());
  // The header of the days grid neither sets the date nor zooms nor chooses.
  Click(Picker->DaysView(), 3, 0, ui::mbLeft);
  EXPECT_EQ(Text(Picker->DateTime()), "2024-03-29 10:00:00");
  EXPECT_EQ(selected, 0);
  // The finest view chooses.
  Click(Picker->DaysView(), 3, 2, ui::mbLeft);
  // The grid for March 2024 starts on Monday 26 February, and cell 3,2 lies 7 + 2 = 9 days later,
  // on 6 March.
  EXPECT_EQ(Text(Picker->DateTime()), "2024-03-06 10:00:00");
  EXPECT_EQ(selected, 1);
  // Right clicks zoom out, on any cell; a right press sets nothing.
  Click(Picker->DaysView(), 5, 5, ui::mbRight);
  EXPECT_EQ(Picker->CurrentCalendarView(), Picker->MonthsView());
  // Cell 5,5 stands for 29 March, so an unchanged 6 March shows that the right press set nothing.
  EXPECT_EQ(Text(Picker->DateTime()), "2024-03-06 10:00:00");
}

// Which view a click leads to depends on the time units in the list as well as on the view and the
// button.
TEST_F(CalendarViews, TimeUnitGridsGoBackOrOn) {
  Picker->SetTimeUnits({cdtuDayVd, cdtuHourVd, cdtuMinuteVd, cdtuSecondVd});
  Picker->SetDateTime(At(2024, 3, 3, 10, 10));
  struct {
    TCustomCalendarViewVd* View;
    int Col, Row;
    ui::TMouseButton Button;
    TCustomCalendarViewVd* Ends;
  } const cases[] = {
      // With minutes and seconds the 24-hour grid goes back; the 12-hour one goes on.
      {Picker->Hours24View(), 3, 1, ui::mbLeft, Picker->TimeView()},
      {Picker->Hours12View(), 3, 1, ui::mbLeft, Picker->MinutesView()},
      {Picker->Hours12View(), 3, 1, ui::mbRight, Picker->TimeView()},
      {Picker->MinutesView(), 1, 1, ui::mbLeft, Picker->TimeView()},
      {Picker->SecondsView(), 1, 1, ui::mbMiddle, Picker->TimeView()},
  };
  // The date is deliberately not reset between cases: the check after the loop reads what they add
  // up to, so their order counts.
  for (const auto& c : cases) {
    Picker->ShowCalendarView(c.View, true, false);
    Click(c.View, c.Col, c.Row, c.Button);
    EXPECT_EQ(Picker->CurrentCalendarView(), c.Ends) << rtl::StringToUtf8(rtl::String(c.View->ClassName()));
  }
  // From 10:10 the 24-hour cell 3,1 sets 11:10, the 12-hour cell 3,1 sets 03:10, and the minute
  // cell 1,1 is the sixth, 5 × 5 = 25, giving 03:25. The right and middle clicks change nothing,
  // so the seconds stay at 0.
  EXPECT_EQ(Text(Picker->DateTime()), "2024-03-03 03:25:00");

  // Minutes without seconds: the 24-hour grid zooms on to the minutes.
  Picker->SetTimeUnits({cdtuHourVd, cdtuMinuteVd});
  Picker->ShowCalendarView(Picker->Hours24View(), true, false);
  Click(Picker->Hours24View(), 0, 0, ui::mbLeft);
  EXPECT_EQ(Picker->CurrentCalendarView(), Picker->MinutesView());
  // Minutes are the finest unit in the list now, so there is nothing further to zoom to.
  EXPECT_FALSE(Picker->MinutesView()->ZoomCalendarView(true, false));
}

TEST_F(CalendarViews, ClientAreaIsSharedAmongColumnsAndRows) {
  Place(223, 101);
  TCustomCalendarViewVd* months = Picker->MonthsView();
  months->HandleNeeded();
  months->UpdateCellSizes();
  // Pixels left over by the division go one each to the first columns: 223 = 4 × 55 + 3, so three
  // columns get 56. Rows work alike, 101 = 3 × 33 + 2.
  EXPECT_EQ((std::vector<int>{months->ColWidths(0), months->ColWidths(1), months->ColWidths(2), months->ColWidths(3)}),
            (std::vector<int>{56, 56, 56, 55}));
  EXPECT_EQ((std::vector<int>{months->RowHeights(0), months->RowHeights(1), months->RowHeights(2)}),
            (std::vector<int>{34, 34, 33}));

  TDaysCalendarViewVd* days = Picker->DaysView();
  days->HandleNeeded();
  days->UpdateCellSizes();
  // Text widths depend on the canvas font, so it must be the view's own before anything is
  // measured for comparison.
  days->Canvas()->Font()->Assign(days->Font());
  // The week number column is exactly as wide as three digits; only the remaining width is shared
  // among the seven days.
  const int weekNo = days->Canvas()->TextWidth(u"000");
  EXPECT_EQ(days->ColWidths(0), weekNo);
  const int rest = 223 - weekNo;
  int total = weekNo;
  for (int c = 1; c < 8; ++c) {
    EXPECT_EQ(days->ColWidths(c), rest / 7 + (c - 1 < rest % 7 ? 1 : 0)) << c;
    total += days->ColWidths(c);
  }
  // The columns must fill the client width exactly, with no strip left over at the right edge.
  EXPECT_EQ(total, 223);
  // 101 = 7 × 14 + 3, so the first three rows are 15 high and the others 14.
  EXPECT_EQ(days->RowHeights(0), 15);
  EXPECT_EQ(days->RowHeights(6), 14);

  rtl::Integer w = 0, h = 0;
  days->CalcRecommendedSize(w, h);
  int widest = 0;
  for (const rtl::String& name : rtl::FormatSettings().ShortDayNames)
    widest = std::max(widest, days->Canvas()->TextWidth(name));
  // The recommended cell fits the wider of four digits and the longest short day name with a space
  // on either side. Unlike the real layout, the week number column counts here as a full cell,
  // hence 8 columns, with 7 rows for the header and six weeks.
  const int cell = std::max(days->Canvas()->TextWidth(u"0000"), widest + 2 * days->Canvas()->TextWidth(u" "));
  EXPECT_EQ(w, 8 * cell);
  EXPECT_EQ(h, 7 * days->Canvas()->TextHeight(u"Wg"));
}

// A cell's font colour depends on three things at once: whether it is a holiday, whether it is
// selected and whether it lies in the shown month. Weekends count as holidays here, and
// combinations have colours of their own.
TEST_F(CalendarViews, HolidayColoursFollowTheManagersHighlighting) {
  TDaysCalendarViewVd* days = Picker->DaysView();
  days->SetDateTime(At(2024, 7, 10));  // a Wednesday; the grid runs from Monday 1 July
  const TCustomCalendarViewPaintBufferVd* colours = days->PaintBuffer();
  auto records = PaintRecords(days);
  const gfx::TColor normal = colours->NormalCellFontColor;
  // Saturday 6 July, Sunday 7 July, Wednesday 10 July (selected), Saturday 3 August.
  EXPECT_EQ(TextColourIn(records, days->CellRect(6, 1)), colours->HolidayFontColor);
  EXPECT_EQ(TextColourIn(records, days->CellRect(7, 1)), colours->HolidayFontColor);
  EXPECT_EQ(TextColourIn(records, days->CellRect(3, 2)), colours->SelectedCellFontColor);
  EXPECT_EQ(TextColourIn(records, days->CellRect(6, 5)), colours->HolidayOutsidePeriodFontColor);
  // Monday 5 August: outside the month but no holiday, so it gets the plain outside colour.
  EXPECT_EQ(TextColourIn(records, days->CellRect(1, 6)), colours->OutsidePeriodCellFontColor);
  EXPECT_EQ(TextColourIn(records, days->CellRect(2, 2)), normal);
  EXPECT_EQ(TextColourIn(records, days->CellRect(6, 0)), colours->HolidayFontColor);  // "Sat"
  EXPECT_EQ(TextColourIn(records, days->CellRect(1, 0)), normal);                     // "Mon"
  EXPECT_EQ(TextsIn(records, days->CellRect(6, 0)), "Sat");

  days->SetDateTime(At(2024, 7, 6));
  // 6 July is now both selected and a Saturday, which calls for a colour of its own instead of
  // either single one.
  records = PaintRecords(days);
  EXPECT_EQ(TextColourIn(records, days->CellRect(6, 1)), colours->HolidaySelectedFontColor);

  // The switch belongs to the manager, not to this picker, so it is turned back on as soon as the
  // painting is recorded. The records keep the colours they were drawn with.
  VoDidManager()->SetDateTimeCalendarPickerHighlightHolidays(false);
  records = PaintRecords(days);
  VoDidManager()->SetDateTimeCalendarPickerHighlightHolidays(true);
  EXPECT_EQ(TextColourIn(records, days->CellRect(7, 1)), normal);
  EXPECT_EQ(TextColourIn(records, days->CellRect(6, 5)), colours->OutsidePeriodCellFontColor);
  EXPECT_EQ(TextColourIn(records, days->CellRect(6, 0)), normal);
  // Guards the checks above: if both colours were equal, they would pass whether or not holidays
  // were highlighted.
  EXPECT_NE(colours->HolidayFontColor, normal);
}

TEST_F(CalendarViews, TwelveHourLabelsSpanTheirRows) {
  THours12CalendarViewVd* hours = Picker->Hours12View();
  Picker->ShowCalendarView(hours, true, false);
  Picker->SetDateTime(At(2024, 3, 3, 13));
  auto records = PaintRecords(hours);
  gfx::TRect amRow = hours->CellRect(0, 0);
  // The label belongs to the whole row, so the search covers all six columns and not just the
  // first cell.
  amRow.Right = hours->CellRect(5, 0).Right;
  EXPECT_EQ(TextsIn(records, amRow), "AM");
  EXPECT_EQ(TextsIn(records, hours->CellRect(0, 1)), "12");
  EXPECT_EQ(TextsIn(records, hours->CellRect(1, 4)), "1");
  EXPECT_EQ(TextColourIn(records, hours->CellRect(1, 4)), hours->PaintBuffer()->SelectedCellFontColor);

  // A repaint of the label rows without their first column still draws both labels.
  records.clear();
  // Paints by hand into a separate surface, because the clip region has to be set before the view
  // draws.
  gfx::TSurface surface{hours->Width(), hours->Height()};
  gfx::TDeviceContext dc{&surface};
  gfx::TDrawLog log;
  dc.SetRecorder(&log);
  auto canvas = rtl::MakeOwned<gfx::TCanvas>();
  canvas->SetHandle(&dc);
  gfx::TRect clip = hours->CellRect(2, 0);
  // The clip covers column 2 from the AM row down to the PM row, so both labels are touched but
  // neither row's first cell is.
  clip.Bottom = hours->CellRect(2, 3).Bottom;
  gfx::IntersectClipRect(&dc, clip.Left, clip.Top, clip.Right, clip.Bottom);
  hours->PaintTo(canvas.get(), 0, 0);
  // The device context is a local of this test, so the canvas lets go of it once the painting is
  // done.
  canvas->SetHandle(nullptr);
  std::string labels;
  for (const gfx::TDrawRecord& r : log.Records())
    if (r.Kind == gfx::dkText && (r.Text == u"AM" || r.Text == u"PM")) labels += rtl::StringToUtf8(r.Text);
  // Looks for the labels anywhere in the collected text, so it does not matter how often or in
  // what order they were drawn.
  EXPECT_NE(labels.find("AM"), std::string::npos);
  EXPECT_NE(labels.find("PM"), std::string::npos);
}

TEST_F(CalendarViews, HotTrackShowsOnlyAfterMouseInput) {
  TMonthsCalendarViewVd* months = Picker->MonthsView();
  Picker->ShowCalendarView(months, true, false);
  Picker->SetDateTime(At(2024, 3, 3));
  const TCustomCalendarViewPaintBufferVd* colours = months->PaintBuffer();
  Picker->SetInputMethod(iimMouseVd);
  // Asks for the cell as if the pointer were over it. Cell 0,1 is May, an ordinary cell, while 2,0
  // is March, the selected one.
  EXPECT_EQ(FirstFill(CellRecords(months, 0, 1, {gdHotTrack})), colours->HotTrackCellBrushColor);
  EXPECT_EQ(FirstFill(CellRecords(months, 2, 0, {gdHotTrack})), colours->SelectedCellBrushColor);  // selection wins
  Picker->SetInputMethod(iimKeyboardVd);
  EXPECT_EQ(FirstFill(CellRecords(months, 0, 1, {gdHotTrack})), colours->NormalCellBrushColor);
  // Without this the check for the normal colour could pass even if the hot colour had been used.
  EXPECT_NE(colours->HotTrackCellBrushColor, colours->NormalCellBrushColor);
  // A move to the same place counts for nothing; one pixel on is mouse input again.
  months->MouseMove({}, 5, 5);
  EXPECT_EQ(Picker->InputMethod(), iimMouseVd);
  Picker->SetInputMethod(iimKeyboardVd);
  months->MouseMove({}, 5, 5);
  // A move message without movement must not end keyboard mode, or the highlight would come back
  // under a resting pointer.
  EXPECT_EQ(Picker->InputMethod(), iimKeyboardVd);
  months->MouseMove({}, 6, 5);
  EXPECT_EQ(Picker->InputMethod(), iimMouseVd);
  EXPECT_EQ(FirstFill(CellRecords(months, 0, 1, {gdHotTrack})), colours->HotTrackCellBrushColor);
}

TEST_F(CalendarViews, ViewsNeverTakeTheFocusNorTheWheel) {
  for (TCustomCalendarViewVd* view : Views()) EXPECT_FALSE(view->CanFocus());
  Picker->DaysView()->HandleNeeded();
  // Wheel messages carry screen coordinates, so a point inside the view is converted first. The
  // 120 in the high word is one notch.
  const gfx::TPoint p = Picker->DaysView()->ClientToScreen(gfx::TPoint{20, 20});
  // The view leaves the wheel to its picker, which answers every notch as handled.
  EXPECT_EQ(win::SendMessage(Picker->DaysView()->Handle(), win::WM_MOUSEWHEEL, win::MAKEWPARAM(0, 120),
                             win::MAKELPARAM(p.X, p.Y)),
            1);
}

}  // namespace
