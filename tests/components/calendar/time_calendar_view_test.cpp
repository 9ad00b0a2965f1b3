/*
 * Drives the picker's time page and checks what the user would meet: column layout and sizes,
 * stepping, held arrows, clicks, keys, the wheel and the painted cells. The fixture borrows the
 * view from the picker; some tests call its handlers directly, others send input through the
 * harness or the window. Units go in through the picker and the clock through the global format
 * settings, and both decide which column holds what, so a test settles them before it names a
 * column. Results are read back from the picker's date-time, its current view, the active region
 * or the recorded drawing.
 */
#include "components/calendar/time_calendar_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>

#include "platform/win/keys.h"
#include "tests/components/calendar/calendar_fixture.h"

namespace {

using namespace vd;
using vd_test::CalendarTest;

// In these tests row 1 holds the up arrows, row 2 the values, row 3 the down arrows and row 5 the
// OK cell. The view belongs to the picker, so the fixture never frees it.
class TimeView : public CalendarTest {
 protected:
  TimeView() {
    View = Picker->TimeView();
    View->HandleNeeded();
  }
  // The AMPM mark in the long time format selects the 12-hour clock. The format is assigned before
  // the settings-change message, so the view finds the new one when it handles the message.
  void Clock12(bool Twelve) {
    rtl::FormatSettings().LongTimeFormat = Twelve ? u"h:nn:ss AMPM" : u"hh:nn:ss";
    View->Perform(win::CM_WININICHANGE, 0, 0);
  }
  // The column types as letters: H, M, S, A(M/PM), : and . (blank).
  std::string Types() const {
    // The enumerator's value is used as an index into the literal, so its letters must stay in the
    // order of the column type enumeration.
    std::string s;
    for (TTimeCalendarViewColTypeVd t : View->ColTypes()) s += "HMSA:."[t];
    return s;
  }
  std::vector<int> Widths() const {
    std::vector<int> w;
    for (int c = 0; c < View->ColCount(); ++c) w.push_back(View->ColWidths(c));
    return w;
  }
  // The canvas gets the view's font first; measured in another font, "00" could give a width the
  // view does not use.
  int NarrowWidth() {
    View->Canvas()->Font()->Assign(View->Font());
    return View->Canvas()->TextWidth(u"00");
  }
  // Calls the handler straight, without a mouse move. The hot-track spot therefore stays where it
  // was, and a test that needs it on the pressed cell has to set it.
  void Press(int Col, int Row, ui::TMouseButton Button = ui::mbLeft) {
    const gfx::TRect r = View->CellRect(Col, Row);
    View->CellMouseDown(MakeGridCoord(Col, Row), Button, {}, r, r.TopLeft(), {0, 0});
  }
  // Press and click without a release. On an arrow row this would leave the repeat timer running,
  // so the tests use it on other rows.
  void Click(int Col, int Row, ui::TMouseButton Button = ui::mbLeft) {
    Press(Col, Row, Button);
    const gfx::TRect r = View->CellRect(Col, Row);
    View->CellMouseClick(MakeGridCoord(Col, Row), Button, {}, r, r.TopLeft(), {0, 0});
  }
  // The key goes to whichever view is current, so after Enter has opened a grid the next key lands
  // in that grid.
  void Key(rtl::Word K, ui::TShiftState Shift = {}) { Picker->CurrentCalendarView()->KeyDown(K, Shift); }
  // The units alone may leave another page current, for instance when they include a day, so the
  // time page is then shown explicitly.
  void ShowTime(TCalendarDateTimeUnitsVd Units) {
    Picker->SetTimeUnits(Units);
    Picker->ShowCalendarView(View, false, false);
  }
  // Text gives "2024-03-03 09:10:00"; skipping 11 characters drops the ten of the date and the
  // space.
  std::string Time() const { return Text(Picker->DateTime()).substr(11); }

  TTimeCalendarViewVd* View = nullptr;
};

// The strings are read by index: in "..H:M.." the hours are column 2, the minutes column 4 and OK
// falls on the blank column 5, while in ".H:MA." OK shares column 4 with AM/PM. The AM/PM column
// adds no region of its own.
TEST_F(TimeView, LayoutFollowsTheUnitsAndTheClock) {
  struct {
    TCalendarDateTimeUnitsVd Units;
    bool Twelve;
    const char* Types;
    int OkCol;
    std::vector<TTimeCalendarViewActiveRegionVd> Regions;
  } const cases[] = {
      {{cdtuHourVd, cdtuMinuteVd, cdtuSecondVd},
       false,
       ".H:M:S.",
       5,
       {tcarHoursVd, tcarMinutesVd, tcarSecondsVd, tcarOKButtonVd}},
      {{cdtuHourVd, cdtuMinuteVd, cdtuSecondVd},
       true,
       ".H:M:S.A.",
       7,
       {tcarHoursVd, tcarMinutesVd, tcarSecondsVd, tcarOKButtonVd}},
      {{cdtuHourVd, cdtuMinuteVd}, false, "..H:M..", 5, {tcarHoursVd, tcarMinutesVd, tcarOKButtonVd}},
      {{cdtuHourVd, cdtuMinuteVd}, true, ".H:MA.", 4, {tcarHoursVd, tcarMinutesVd, tcarOKButtonVd}},
      {{cdtuHourVd}, false, "...H...", 5, {tcarHoursVd, tcarOKButtonVd}},
      {{cdtuHourVd}, true, "..HA..", 4, {tcarHoursVd, tcarOKButtonVd}},
      // Units no layout covers take the smallest one that holds them.
      {{cdtuSecondVd}, false, ".H:M:S.", 5, {tcarHoursVd, tcarMinutesVd, tcarSecondsVd, tcarOKButtonVd}},
      {{cdtuMinuteVd}, true, ".H:MA.", 4, {tcarHoursVd, tcarMinutesVd, tcarOKButtonVd}},
      {{cdtuDayVd, cdtuMinuteVd, cdtuSecondVd},
       false,
       ".H:M:S.",
       5,
       {tcarHoursVd, tcarMinutesVd, tcarSecondsVd, tcarOKButtonVd}},
  };
  for (const auto& c : cases) {
    Clock12(c.Twelve);
    Picker->SetTimeUnits(c.Units);
    EXPECT_EQ(View->AmPm12(), c.Twelve);
    EXPECT_EQ(Types(), c.Types);
    EXPECT_EQ(View->ColCount(), static_cast<int>(std::string(c.Types).size()));
    EXPECT_EQ(View->OkButtonCol(), c.OkCol);
    EXPECT_EQ(View->VisibleRegions(), c.Regions);
    EXPECT_EQ(View->RowCount(), 6);
  }
  // Without any of the three units the layout stays.
  Picker->SetTimeUnits({cdtuYearVd});
  // The last case left the 24-hour layout with seconds, and a year alone must not disturb it.
  EXPECT_EQ(Types(), ".H:M:S.");
}

// Narrow columns are as wide as "00" and the wide ones share what is left. With w = 14 and three
// narrow columns out of seven, 203 - 42 = 161 goes to four wide ones: 40 each, and the one pixel
// over goes to the first.
TEST_F(TimeView, ColumnWidthsAndRowHeights) {
  const int w = NarrowWidth();
  Place(203, 100);
  // Narrow lists the columns of fixed width; blanks that are not in it count as wide, just like
  // the values.
  struct {
    TCalendarDateTimeUnitsVd Units;
    bool Twelve;
    std::vector<int> Narrow;
  } const cases[] = {
      {{cdtuHourVd, cdtuMinuteVd, cdtuSecondVd}, false, {0, 2, 4, 6}},
      {{cdtuHourVd, cdtuMinuteVd}, false, {0, 3, 6}},
      {{cdtuHourVd, cdtuMinuteVd}, true, {0, 2, 5}},
      {{cdtuHourVd}, false, {0, 2, 4, 6}},
      {{cdtuHourVd}, true, {0, 5}},
  };
  for (const auto& c : cases) {
    Clock12(c.Twelve);
    Picker->SetTimeUnits(c.Units);
    const std::vector<int> widths = Widths();
    // With all three units the column index, not the order among the wide columns,
    // decides the extra pixel.
    const bool byIndex = c.Units.Contains(cdtuSecondVd);
    // The sum is not checked with seconds shown, because pixels can be left over. The wide columns
    // are 1, 3 and 5: a remainder of 1 reaches none of them, as 1 < 1 fails, and a remainder of 2
    // reaches only column 1, so the total is then 202.
    if (!byIndex) {
      EXPECT_EQ(std::accumulate(widths.begin(), widths.end(), 0), 203) << View->ColCount();
    }
    const int wide = View->ColCount() - static_cast<int>(c.Narrow.size());
    const int rest = 203 - static_cast<int>(c.Narrow.size()) * w;
    int order = 0;
    for (int col = 0; col < View->ColCount(); ++col) {
      if (std::find(c.Narrow.begin(), c.Narrow.end(), col) != c.Narrow.end()) {
        EXPECT_EQ(widths[col], w) << col;
      } else {
        EXPECT_EQ(widths[col], rest / wide + ((byIndex ? col : order) < rest % wide ? 1 : 0))
            << View->ColCount() << " col " << col;
        ++order;
      }
    }
  }
  // H:M:S on the 12-hour clock: the blank column 6 hands its width to the values.
  Clock12(true);
  Picker->SetTimeUnits({cdtuHourVd, cdtuMinuteVd, cdtuSecondVd});
  // Columns 0, 2, 4, 6 and 8 start out narrow, which leaves four wide ones: 1, 3, 5 and 7.
  const int rest = 203 - 5 * w;
  // The shares are cut at one third and two thirds so that rounding loses nothing: w = 14 gives d
  // = 4 and e = 9, hence 4, 5 and 5 for hours, minutes and seconds.
  const int d = w / 3, e = (w + w) / 3;
  const std::vector<int> widths = Widths();
  EXPECT_EQ(widths[1], rest / 4 + (1 < rest % 4 ? 1 : 0) + d);
  EXPECT_EQ(widths[3], rest / 4 + (3 < rest % 4 ? 1 : 0) + e - d);
  // No extra pixel here, since a remainder of division by 4 is at most 3 and column 5 is never
  // below it.
  EXPECT_EQ(widths[5], rest / 4 + w - e);
  EXPECT_EQ(widths[6], 0);
  EXPECT_EQ(widths[8], w);
  // Rows: 100 / 6 = 16, four rows one more; half a row (8) moves from row 4 to row 5.
  std::vector<int> heights;
  for (int r = 0; r < 6; ++r) heights.push_back(View->RowHeights(r));
  EXPECT_EQ(heights, (std::vector<int>{17, 17, 17, 17, 8, 24}));
}

// A step changes its own unit and carries nothing over: 23:10 plus an hour is 00:10 on the same
// date, and 09:59 plus a minute is 09:00. A step of zero leaves the time alone.
TEST_F(TimeView, StepsWrapWithinTheirUnit) {
  struct {
    rtl::TDateTime From;
    char Unit;
    int N;
    const char* To;
  } const cases[] = {
      {At(2024, 3, 3, 23, 10), 'h', 1, "2024-03-03 00:10:00"},
      {At(2024, 3, 3, 0, 10), 'h', -1, "2024-03-03 23:10:00"},
      {At(2024, 3, 3, 9, 59), 'm', 1, "2024-03-03 09:00:00"},
      {At(2024, 3, 3, 9, 0), 'm', -1, "2024-03-03 09:59:00"},
      {At(2024, 3, 3, 9, 5, 0), 's', -1, "2024-03-03 09:05:59"},
      {At(2024, 3, 3, 9, 5, 59), 's', 1, "2024-03-03 09:05:00"},
      {At(2024, 3, 3, 9, 5, 7), 's', 0, "2024-03-03 09:05:07"},
  };
  ShowTime({cdtuHourVd, cdtuMinuteVd, cdtuSecondVd});
  for (const auto& c : cases) {
    Picker->SetDateTime(c.From);
    if (c.Unit == 'h') View->IncrementHour(c.N);
    if (c.Unit == 'm') View->IncrementMinute(c.N);
    if (c.Unit == 's') View->IncrementSecond(c.N);
    EXPECT_EQ(Text(Picker->DateTime()), c.To) << Text(c.From) << " " << c.N;
  }
}

TEST_F(TimeView, HeldArrowRepeatsPausesOffTheArrowAndStopsOnRelease) {
  // With the clock standing still between calls, only Advance moves time, so the intervals can be
  // checked to the millisecond.
  H.Clock().SetAutoAdvance(0);
  ShowTime({cdtuHourVd, cdtuMinuteVd});  // 24-hour: the minutes are column 4
  Picker->SetDateTime(At(2024, 3, 3, 9, 10));
  // Press does not move the hot-track spot, and the repeat steps only while the spot is on the
  // pressed arrow.
  View->NewHotTrackSpot()->SetCol(4);
  View->NewHotTrackSpot()->SetRow(1);
  Press(4, 1);
  // The press itself steps once, before the timer has fired.
  EXPECT_EQ(Time(), "09:11:00");
  EXPECT_EQ(View->ActiveRegion(), tcarMinutesVd);
  EXPECT_TRUE(View->RepeatTimer()->Enabled());
  EXPECT_EQ(View->RepeatTimer()->Interval(), 400u);
  // 399 and then 1 pin the first repeat to exactly 400 ms; after it the interval drops to 100.
  H.Advance(399);
  EXPECT_EQ(Time(), "09:11:00");
  H.Advance(1);
  EXPECT_EQ(Time(), "09:12:00");
  EXPECT_EQ(View->RepeatTimer()->Interval(), 100u);
  H.Advance(100);
  EXPECT_EQ(Time(), "09:13:00");
  // Off the arrow nothing steps, back on it the steps go on.
  View->NewHotTrackSpot()->SetRow(2);
  // Two intervals pass without a step, yet the timer stays enabled, which is what lets the
  // stepping resume without a new press.
  H.Advance(200);
  EXPECT_EQ(Time(), "09:13:00");
  EXPECT_TRUE(View->RepeatTimer()->Enabled());
  View->NewHotTrackSpot()->SetRow(1);
  H.Advance(100);
  EXPECT_EQ(Time(), "09:14:00");
  // The release is given at 5, 5 and not at a point taken from the arrow's cell; it stops the
  // timer all the same.
  View->MouseUp(ui::mbLeft, {}, 5, 5);
  EXPECT_FALSE(View->RepeatTimer()->Enabled());
  H.Advance(500);
  EXPECT_EQ(Time(), "09:14:00");
  // A right press does not step.
  Press(4, 3, ui::mbRight);
  EXPECT_EQ(Time(), "09:14:00");
  Press(4, 3);
  EXPECT_EQ(Time(), "09:13:00");
  View->MouseUp(ui::mbLeft, {}, 5, 5);
}

TEST_F(TimeView, ClicksOpenTheGridsAndOkChooses) {
  int selected = 0;
  Picker->SetOnDateTimeSelected([&](rtl::TObject*) { ++selected; });
  struct {
    bool Twelve;
    int Col;
    TCustomCalendarViewVd* Opens;
  } const cases[] = {
      {false, 1, Picker->Hours24View()},
      {true, 1, Picker->Hours12View()},
      {false, 3, Picker->MinutesView()},
      {false, 5, Picker->SecondsView()},
  };
  for (const auto& c : cases) {
    Clock12(c.Twelve);
    // The click before left a grid current, so each case has to bring the time page back.
    ShowTime({cdtuHourVd, cdtuMinuteVd, cdtuSecondVd});
    Click(c.Col, 2);
    EXPECT_EQ(Picker->CurrentCalendarView(), c.Opens) << c.Col;
  }
  Clock12(false);
  ShowTime({cdtuHourVd, cdtuMinuteVd, cdtuSecondVd});
  Click(5, 5);
  EXPECT_EQ(selected, 1);
  // The cell above OK and a blank cell in the value row do nothing: the count stays at 1 and the
  // page stays.
  Click(5, 4);
  Click(0, 2);
  EXPECT_EQ(selected, 1);
  EXPECT_EQ(Picker->CurrentCalendarView(), View);
  // A right click goes to the days view, even when no date unit is chosen.
  Click(2, 2, ui::mbRight);
  EXPECT_EQ(Picker->CurrentCalendarView(), Picker->DaysView());
}

TEST_F(TimeView, KeysStepMoveAndOpen) {
  int selected = 0;
  Picker->SetOnDateTimeSelected([&](rtl::TObject*) { ++selected; });
  // On the 24-hour clock these units give three regions, hours, minutes and OK, and the arrow keys
  // go round them.
  ShowTime({cdtuDayVd, cdtuHourVd, cdtuMinuteVd});
  Picker->SetDateTime(At(2024, 3, 3, 9, 10));
  View->ResetRegion();
  Key(win::VK_UP);
  EXPECT_EQ(Time(), "10:10:00");
  Key(win::VK_RIGHT);
  EXPECT_EQ(View->ActiveRegion(), tcarMinutesVd);
  Key(win::VK_DOWN);
  EXPECT_EQ(Time(), "10:09:00");
  Key(win::VK_RIGHT);
  Key(win::VK_UP);  // nothing on OK
  EXPECT_EQ(Time(), "10:09:00");
  Key(win::VK_RETURN);
  EXPECT_EQ(selected, 1);
  Key(win::VK_RIGHT);  // wraps to the hours
  EXPECT_EQ(View->ActiveRegion(), tcarHoursVd);
  Key(win::VK_LEFT);  // and back to OK
  EXPECT_EQ(View->ActiveRegion(), tcarOKButtonVd);

  // Enter on the hours opens the hour grid; Enter there returns and moves on to the minutes.
  View->ResetRegion();
  Key(win::VK_RETURN);
  EXPECT_EQ(Picker->CurrentCalendarView(), Picker->Hours24View());
  Key(win::VK_RETURN);
  EXPECT_EQ(Picker->CurrentCalendarView(), View);
  EXPECT_EQ(View->ActiveRegion(), tcarMinutesVd);
  Key(win::VK_RETURN);
  EXPECT_EQ(Picker->CurrentCalendarView(), Picker->MinutesView());
  // Ctrl+Enter leaves the minutes grid without moving on, whereas plain Enter in the hour grid
  // advanced the region.
  Key(win::VK_RETURN, {ui::ssCtrl});
  EXPECT_EQ(View->ActiveRegion(), tcarMinutesVd);
  // Ctrl+Enter on the time page goes back a view; Page Down moves a day.
  Key(win::VK_NEXT);
  EXPECT_EQ(Text(Picker->DateTime()), "2024-03-04 10:09:00");
  Key(win::VK_RETURN, {ui::ssCtrl});
  EXPECT_EQ(Picker->CurrentCalendarView(), Picker->DaysView());
}

TEST_F(TimeView, WheelStepsTheUnitUnderTheMouse) {
  ShowTime({cdtuHourVd, cdtuMinuteVd, cdtuSecondVd});
  Picker->SetDateTime(At(2024, 3, 3, 9, 10, 20));
  // The wheel message carries screen coordinates, so the cell's centre is converted first. The
  // delta travels in the high word; 120 is one notch up and -120 one notch down.
  auto wheel = [&](int Col, int Delta) {
    const gfx::TRect r = View->CellRect(Col, 2);
    const gfx::TPoint p = View->ClientToScreen(gfx::TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
    return win::SendMessage(View->Handle(), win::WM_MOUSEWHEEL, win::MAKEWPARAM(0, Delta), win::MAKELPARAM(p.X, p.Y));
  };
  EXPECT_NE(wheel(1, 120), 0);
  EXPECT_EQ(Time(), "10:10:20");
  wheel(3, -120);
  EXPECT_EQ(Time(), "10:09:20");
  wheel(5, 120);
  EXPECT_EQ(Time(), "10:09:21");
  EXPECT_NE(wheel(2, 120), 0);  // the colon: handled, nothing steps
  EXPECT_EQ(Time(), "10:09:21");
}

TEST_F(TimeView, TwelveHourTextsAndTheClockChange) {
  Clock12(true);
  ShowTime({cdtuHourVd, cdtuMinuteVd});
  // Midnight and noon both show as 12 and differ only in the half; 23 shows as 11 PM. The hour has
  // no leading zero, the minutes do.
  struct {
    int Hour;
    const char* Shown;
    const char* Half;
  } const cases[] = {{0, "12", "AM"}, {9, "9", "AM"}, {12, "12", "PM"}, {23, "11", "PM"}};
  for (const auto& c : cases) {
    Picker->SetDateTime(At(2024, 3, 3, c.Hour, 5));
    const auto records = PaintRecords(View);
    EXPECT_EQ(TextsIn(records, View->CellRect(1, 2)), c.Shown) << c.Hour;
    EXPECT_EQ(TextsIn(records, View->CellRect(3, 2)), "05");
    EXPECT_EQ(TextsIn(records, View->CellRect(4, 2)), c.Half);
    EXPECT_EQ(TextsIn(records, View->CellRect(4, 5)), "OK");
  }
  // No settings message is sent here: the text is taken up by the next painting. The loop ended at
  // 23 hours, so the PM text is the one shown.
  rtl::FormatSettings().TimePMString = u"pm";
  const auto records = PaintRecords(View);
  EXPECT_EQ(TextsIn(records, View->CellRect(4, 2)), "pm");
  // The clock changing in the settings rebuilds the grid.
  Clock12(false);
  EXPECT_EQ(Types(), "..H:M..");
  // The cell is taken before the paint that shows it: painting settles the new layout.
  const gfx::TRect hourCell = View->CellRect(2, 2);
  EXPECT_EQ(TextsIn(PaintRecords(View), hourCell), "23");
}

// Here the input goes through the harness's mouse, so the view has to find the cell and move its
// hot-track spot by itself.
TEST_F(TimeView, ARealMouseHotTracksTheArrowAndHoldingItRepeats) {
  H.Clock().SetAutoAdvance(0);
  ShowTime({cdtuHourVd, cdtuMinuteVd});  // 24-hour: the minutes are column 4
  Picker->SetDateTime(At(2024, 3, 3, 9, 10));
  auto centre = [this](int Col, int Row) {
    const gfx::TRect r = View->CellRect(Col, Row);
    return View->ClientToScreen(gfx::TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
  };
  const gfx::TPoint up = centre(4, 1);
  H.MoveTo(up);
  EXPECT_EQ(Picker->InputMethod(), iimMouseVd);
  EXPECT_EQ(View->NewHotTrackSpot()->Col(), 4);
  EXPECT_EQ(View->NewHotTrackSpot()->Row(), 1);
  const gfx::TRect arrow = View->CellRect(4, 1);
  gfx::TColor fill = gfx::clNone;
  // The first fill that covers exactly the arrow's cell is its background. If none is found the
  // colour stays clNone and the comparison fails.
  for (const gfx::TDrawRecord& r : PaintRecords(View))
    if (r.Kind == gfx::dkFill && r.Rect == arrow) {
      fill = static_cast<gfx::TColor>(r.Color);
      break;
    }
  EXPECT_EQ(fill, View->PaintBuffer()->HotTrackCellBrushColor);

  H.MouseDown(up);
  EXPECT_EQ(Time(), "09:11:00");
  H.Advance(400);
  EXPECT_EQ(Time(), "09:12:00");
  H.Advance(100);
  EXPECT_EQ(Time(), "09:13:00");
  // Dragged off the arrow the steps pause, and go on back over it.
  H.MoveTo(centre(4, 2));
  H.Advance(200);
  EXPECT_EQ(Time(), "09:13:00");
  H.MoveTo(up);
  H.Advance(100);
  EXPECT_EQ(Time(), "09:14:00");
  H.MouseUp(up);
  H.Advance(500);
  EXPECT_EQ(Time(), "09:14:00");
}

TEST_F(TimeView, KeyboardRegionAndMouseHotTrack) {
  ShowTime({cdtuHourVd, cdtuMinuteVd, cdtuSecondVd});  // 24-hour: hours in column 1, OK in column 5
  const TCustomCalendarViewPaintBufferVd* colours = View->PaintBuffer();
  View->ResetRegion();
  // Only one highlight counts at a time: with the keyboard the active region's value cell lights
  // up and hot tracking is ignored, with the mouse it is the other way round.
  Picker->SetInputMethod(iimKeyboardVd);
  EXPECT_EQ(FirstFill(CellRecords(View, 1, 2, {})), colours->HotTrackCellBrushColor);
  EXPECT_EQ(FirstFill(CellRecords(View, 3, 2, {})), colours->NormalCellBrushColor);
  EXPECT_EQ(FirstFill(CellRecords(View, 3, 1, {gdHotTrack})), colours->NormalCellBrushColor);
  Picker->SetInputMethod(iimMouseVd);
  EXPECT_EQ(FirstFill(CellRecords(View, 1, 2, {})), colours->NormalCellBrushColor);
  EXPECT_EQ(FirstFill(CellRecords(View, 3, 1, {gdHotTrack})), colours->HotTrackCellBrushColor);
  EXPECT_EQ(FirstFill(CellRecords(View, 5, 5, {gdHotTrack})), colours->HotTrackCellBrushColor);
  // Colons, blanks and the row under the arrows never light up.
  EXPECT_EQ(FirstFill(CellRecords(View, 2, 2, {gdHotTrack})), colours->NormalCellBrushColor);
  EXPECT_EQ(FirstFill(CellRecords(View, 3, 4, {gdHotTrack})), colours->NormalCellBrushColor);
  // The arrows: strokes of 7, 5, 3 and 1 pixels, the up arrow with its base below.
  std::vector<int> strokes;
  // The cell's background is a fill as well; taking only fills one pixel high leaves the strokes
  // of the arrow.
  for (const gfx::TDrawRecord& r : CellRecords(View, 3, 1, {}))
    if (r.Kind == gfx::dkFill && r.Rect.Bottom - r.Rect.Top == 1) strokes.push_back(r.Rect.Right - r.Rect.Left);
  EXPECT_EQ(strokes, (std::vector<int>{7, 5, 3, 1}));
}

}  // namespace
