/*
 * Drives a calendar picker through its public methods and checks which view shows, what date it
 * holds and which animation ran. The animated calls run to their end before they return, because
 * the fixture's clock moves on every read, so the results are read straight after the call. Frames
 * are counted by wrapping the animation surface's window procedure. The settings behind
 * VoDidManager outlive a picker, so a test that changes them puts them back.
 */
#include "components/calendar/calendar_picker.h"

#include <gtest/gtest.h>

#include "components/tools/working_time_calendar.h"
#include "platform/win/backend.h"
#include "tests/components/calendar/calendar_fixture.h"

namespace {

using namespace vd;
using vd_test::CalendarTest;

class CalendarPicker : public CalendarTest {
 protected:
  // The names of the views in the list, by the first letters of their periods.
  std::string List() const {
    std::string names;
    TObjectListVd* list = Picker->CalendarViewList();
    for (int i = 0; i < list->Count(); ++i) names += (names.empty() ? "" : " ") + Name(list->Items(i));
    return names;
  }
  // Compares by identity, as the list hands out plain objects. A view without a name here gives
  // "other", so an unexpected entry shows in the failed comparison.
  std::string Name(rtl::TObject* View) const {
    if (View == Picker->DecadesView()) return "decades";
    if (View == Picker->YearsView()) return "years";
    if (View == Picker->MonthsView()) return "months";
    if (View == Picker->DaysView()) return "days";
    if (View == Picker->TimeView()) return "time";
    return "other";
  }
  // Counts the frames the animation surface paints.
  void CountFrames() {
    // The handle is made before the hook goes in, so messages from creating the window do not pass
    // through it.
    Picker->ImageTrans()->HandleNeeded();
    win::TWndMethod previous = Picker->ImageTrans()->WindowProc();
    // The earlier procedure must still be called, or the surface would neither paint nor handle
    // its other messages.
    Picker->ImageTrans()->SetWindowProc([this, previous](win::TMessage& Message) {
      previous(Message);
      if (Message.Msg == win::WM_PAINT) ++Frames;
    });
  }

  // Grows until a test sets it back to 0, which is done before each further step that needs its
  // own count.
  int Frames = 0;
};

TEST_F(CalendarPicker, ViewListAndStartViewFollowTheUnits) {
  // The rows run in order on one picker and depend on it: the two rows with an empty list expect
  // "time" because the hour and minute row before them left that view current.
  struct {
    TCalendarDateTimeUnitsVd Units;
    bool TimePage;
    const char* List;
    const char* Current;
    bool Header;
    bool Today;
  } const cases[] = {
      {{cdtuYearVd, cdtuMonthVd, cdtuDayVd, cdtuHourVd}, true, "decades years months days time", "days", true, true},
      {{cdtuYearVd, cdtuMonthVd}, true, "decades years months", "months", true, true},
      {{cdtuYearVd}, true, "decades years", "years", true, true},
      {{cdtuHourVd, cdtuMinuteVd}, true, "time", "time", false, false},
      // With the time page off, and with no units, the list is empty and the view stays.
      {{cdtuHourVd, cdtuSecondVd}, false, "", "time", false, false},
      {{}, true, "", "time", false, false},
      {{cdtuDayVd, cdtuSecondVd}, false, "days", "days", true, true},
  };
  for (const auto& c : cases) {
    // The page switch is set before the units, so the list is checked for both together: hours
    // with seconds give "time" with the page on but nothing with it off.
    VoDidManager()->SetDateTimeCalendarPickerShowTimeSelectionPage(c.TimePage);
    Picker->SetTimeUnits(c.Units);
    EXPECT_EQ(List(), c.List);
    EXPECT_EQ(Name(Picker->CurrentCalendarView()), c.Current) << c.List;
    EXPECT_TRUE(Picker->CurrentCalendarView()->Visible());
    EXPECT_EQ(Picker->PriorPeriodButton()->Visible(), c.Header);
    EXPECT_EQ(Picker->NextPeriodButton()->Visible(), c.Header);
    EXPECT_EQ(Picker->DateInfo()->Visible(), c.Header);
    EXPECT_EQ(Picker->TodayInfo()->Visible(), c.Today);
  }
  VoDidManager()->SetDateTimeCalendarPickerShowTimeSelectionPage(true);
  // After all the rows exactly one of the nine views may be visible; a view left showing by an
  // earlier change would raise the sum.
  int shown = 0;
  for (TCustomCalendarViewVd* view : Views()) shown += view->Visible() ? 1 : 0;
  EXPECT_EQ(shown, 1);
}

TEST_F(CalendarPicker, TheSameDateInvalidatesNothing) {
  Picker->SetDateTime(At(2024, 5, 6, 7));
  EXPECT_EQ(Picker->CurrentCalendarView()->DateTime(), At(2024, 5, 6, 7));
  // Work still pending from the first date is run before the observer goes in, so it is not
  // counted.
  H.Pump();
  int invalidations = 0;
  win::TInvalidateObserver previous =
      win::SetInvalidateObserver([&](const win::TInvalidateRecord&) { ++invalidations; });
  Picker->SetDateTime(At(2024, 5, 6, 7));
  win::SetInvalidateObserver(previous);
  EXPECT_EQ(invalidations, 0);
  // One hour's difference within the same day already counts as a new date.
  Picker->SetDateTime(At(2024, 5, 6, 8));
  EXPECT_EQ(Picker->CurrentCalendarView()->DateTime(), At(2024, 5, 6, 8));
}

TEST_F(CalendarPicker, DatesBeyondThePeriodSlideTheView) {
  CountFrames();
  Picker->SetDateTime(At(2024, 5, 6));
  Picker->SetDateTimeAnimated(At(2024, 5, 20));
  EXPECT_EQ(Frames, 0);
  EXPECT_EQ(Picker->DateTime(), At(2024, 5, 20));

  // 2 June lies outside the month of 20 May, so this step slides where the one before it did not.
  // The surface is hidden again afterwards but keeps the style and time of its last run.
  Picker->SetDateTimeAnimated(At(2024, 6, 2));
  EXPECT_GT(Frames, 0);
  EXPECT_EQ(Picker->ImageTrans()->TransformStyle(), itsRightToLeftTransformVd);
  EXPECT_EQ(Picker->ImageTrans()->TransformTime(), 250);
  EXPECT_FALSE(Picker->ImageTrans()->Visible());
  EXPECT_EQ(Picker->DaysView()->DateTime(), At(2024, 6, 2));

  Frames = 0;
  // A period of the days view is a month and the day number is kept: 2 June goes back to 2 May.
  Picker->PriorPeriod(true);
  EXPECT_GT(Frames, 0);
  EXPECT_EQ(Picker->ImageTrans()->TransformStyle(), itsLeftToRightTransformVd);
  EXPECT_EQ(Picker->DateTime(), At(2024, 5, 2));
  // Without animation a period step only writes the date.
  Frames = 0;
  Picker->NextPeriod(false);
  EXPECT_EQ(Frames, 0);
  EXPECT_EQ(Picker->DateTime(), At(2024, 6, 2));
}

TEST_F(CalendarPicker, ViewChangesZoomAroundTheFocusedCellAndSizeThePicker) {
  CountFrames();
  Picker->SetDateTime(At(2024, 5, 6));
  TMonthsCalendarViewVd* months = Picker->MonthsView();
  Picker->ShowCalendarView(months, false, false);
  EXPECT_EQ(Frames, 0);
  months->FocusCell(2, 1, true);
  rtl::Integer w = 0, h = 0;
  Picker->CalcRecommendedSize(w, h);
  Picker->SetHeight(h + 6);
  // Zooming in starts from the focused cell of the view being left, so its rectangle is taken
  // while the months are still showing.
  const gfx::TRect clicked = months->CellRect(2, 1);
  std::vector<int> heights;
  Picker->SetOnResize([&](rtl::TObject*) { heights.push_back(Picker->Height()); });
  Picker->ShowCalendarView(Picker->DaysView(), true, true);
  EXPECT_GT(Frames, 0);
  EXPECT_EQ(Picker->CurrentCalendarView(), Picker->DaysView());
  EXPECT_FALSE(months->Visible());
  EXPECT_EQ(Picker->ImageTrans()->TransformStyle(), itsZoomInTransformVd);
  EXPECT_EQ(Picker->ImageTrans()->TransformTime(), 300);
  EXPECT_EQ(Picker->ImageTrans()->ZoomWinRect(), clicked);
  EXPECT_FALSE(Picker->ImageTrans()->Visible());
  // The height shrinks two pixels at a time to the recommended height.
  EXPECT_EQ(Picker->Height(), h);
  // From h + 6 the steps land exactly on h, so no correcting resize follows.
  EXPECT_EQ(heights, (std::vector<int>{h + 4, h + 2, h}));
  // The handler writes to a local vector, so it is removed before the vector goes, and the zoom
  // below adds no heights.
  Picker->SetOnResize(nullptr);

  // Zooming out ends in the new view's focused cell.
  Picker->DecadesView()->FocusCell(1, 2, true);
  const gfx::TRect decade = Picker->DecadesView()->CellRect(1, 2);
  Picker->ShowCalendarView(Picker->DecadesView(), false, true);
  EXPECT_EQ(Picker->ImageTrans()->TransformStyle(), itsZoomOutTransformVd);
  EXPECT_EQ(Picker->ImageTrans()->ZoomWinRect(), decade);
  EXPECT_EQ(Picker->DecadesView()->DateTime(), At(2024, 5, 6));
  // Showing the current view again does nothing.
  Frames = 0;
  Picker->ShowCalendarView(Picker->DecadesView(), true, true);
  EXPECT_EQ(Frames, 0);
}

TEST_F(CalendarPicker, HeightAnimationStepsTwoPixelsWithARepaintEach) {
  std::vector<int> heights;
  int paints = 0;
  Picker->SetHeight(100);
  Picker->HandleNeeded();
  win::TWndMethod previous = Picker->WindowProc();
  Picker->SetWindowProc([&, previous](win::TMessage& Message) {
    if (Message.Msg == win::WM_PAINT) ++paints;
    previous(Message);
  });
  Picker->SetOnResize([&](rtl::TObject*) { heights.push_back(Picker->Height()); });
  // Each row starts at the height the last one reached. From 100 to 105 the steps give 102, 104
  // and 106, then the height is set to 105. That last correction is a resize without a repaint,
  // hence four heights but three paints. A height not below the target steps downwards, so 105 to
  // 105 passes through 103.
  struct {
    int To;
    std::vector<int> Heights;
    int Paints;
  } const cases[] = {
      {105, {102, 104, 106, 105}, 3},
      // An equal height still takes one step there and back.
      {105, {103, 105}, 1},
      {100, {103, 101, 99, 100}, 3},
  };
  for (const auto& c : cases) {
    heights.clear();
    paints = 0;
    // No pump runs here, so the paints counted come from within the animation itself.
    Picker->AnimateHeight(c.To);
    EXPECT_EQ(heights, c.Heights) << c.To;
    EXPECT_EQ(paints, c.Paints) << c.To;
    EXPECT_EQ(Picker->Height(), c.To);
  }
  Picker->SetOnResize(nullptr);
  // Both hooks refer to locals of this test, while the picker lives on until the fixture is torn
  // down.
  Picker->SetWindowProc(previous);
}

TEST_F(CalendarPicker, OnlyAFinalChoiceFiresTheEvent) {
  int selected = 0;
  Picker->SetOnDateTimeSelected([&](rtl::TObject* Sender) {
    EXPECT_EQ(Sender, Picker);
    ++selected;
  });
  // The kinds on either side of 7 are tried too, so the event is tied to that one value and not to
  // a range.
  for (int kind : {0, 1, 6, 8}) Picker->SelectionMade(kind);
  EXPECT_EQ(selected, 0);
  Picker->SelectionMade(7);
  EXPECT_EQ(selected, 1);
}

TEST_F(CalendarPicker, DayInfoFollowsTheWorkingTimeCalendar) {
  TDaysCalendarViewDayInfoItem* item = Picker->CreateDayInfoItem();
  Picker->FillDayInfo(item, At(2024, 7, 6));  // Saturday
  EXPECT_TRUE(item->IsHoliday());
  // The same item is filled again, so the holiday flag has to be cleared as well as set.
  Picker->FillDayInfo(item, At(2024, 7, 8));  // Monday
  EXPECT_FALSE(item->IsHoliday());
  const TWeekDaysVd saved = VoDidManager()->WeekWorkingDays();
  VoDidManager()->SetWeekWorkingDays({wwdSaturdayVd});
  Picker->FillDayInfo(item, At(2024, 7, 6));
  EXPECT_FALSE(item->IsHoliday());
  // The days view asks for every one of its days after a date change.
  Picker->SetDateTime(At(2024, 7, 10));
  EXPECT_FALSE(Picker->DaysView()->DayInfo(5)->IsHoliday());  // Saturday 6 July
  EXPECT_TRUE(Picker->DaysView()->DayInfo(6)->IsHoliday());
  VoDidManager()->SetWeekWorkingDays(saved);
  // The item was made for this test by a direct call, so the test frees it.
  rtl::Free(item);
}

// A picker whose day information items are its own.
class TCountingPicker : public TDateTimeCalendarPickerVd {
 public:
  explicit TCountingPicker(rtl::TComponent* AOwner) : TDateTimeCalendarPickerVd(AOwner) {}
  // Counts the call and leaves the making to the base class, so the view gets an ordinary item.
  TDaysCalendarViewDayInfoItem* CreateDayInfoItem() override {
    ++Made;
    return TDateTimeCalendarPickerVd::CreateDayInfoItem();
  }
  int Made = 0;
};

TEST_F(CalendarPicker, TheDaysViewMakesItsItemsThroughThePicker) {
  auto* picker = Make<TCountingPicker>(10, 220, 240, 200);
  // One item for each day of six weeks of seven. An override is not reached while the base
  // constructor runs, so the count also shows that the items are made after it.
  EXPECT_EQ(picker->Made, 42);
}

}  // namespace
