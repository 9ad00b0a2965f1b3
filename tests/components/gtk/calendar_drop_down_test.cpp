// A date-time edit's calendar dropped down in a real window: the X server shows the whole
// calendar, its frame on every side and the today box whole below the days, at the size its
// content asks for.

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "components/calendar/calendar_picker.h"
#include "components/calendar/calendar_views.h"
#include "components/calendar/popup_calendar_form.h"
#include "components/edit/date_time/date_time_edit.h"
#include "platform/gfx/color.h"
#include "platform/win/position.h"
#include "tests/components/gtk/desktop_fixture.h"
#include "tests/components/gtk/screen_image.h"

namespace {

using namespace vd;

// The edit, with its drop-down calendar in reach.
class TCalendarEditVd : public TDBDateTimeEditVd {
  RTL_CLASS(TCalendarEditVd, TDBDateTimeEditVd)
 public:
  explicit TCalendarEditVd(rtl::TComponent* AOwner) : TDBDateTimeEditVd(AOwner) {}
  using TCustomDBDateTimeEditVd::GetDropDownCalendar;
};

using CalendarDropDownTest = TFrameTest<TDesktopTest>;

TEST_F(CalendarDropDownTest, TheCalendarShowsWholeAtTheSizeOfItsContent) {
  auto* edit = rtl::Create<TCalendarEditVd>(Owner);
  edit->SetParent(Form);
  edit->SetBounds(20, 20, 200, 24);
  ASSERT_TRUE(Until([&] { return edit->HandleAllocated() && win::IsWindowVisible(edit->Handle()); }));
  edit->SetFocus();
  edit->DropDown();
  ASSERT_TRUE(edit->CalendarVisible());
  auto* form = dynamic_cast<TPopupDateTimeCalendarFormVd*>(edit->GetDropDownCalendar());
  ASSERT_NE(form, nullptr);
  TDateTimeCalendarPickerVd* picker = form->Calendar;
  ASSERT_TRUE(Until([&] { return ServerPlace(form->Handle()).Viewable; })) << "the calendar does not show";

  // The window the X server has is the picker's content and its frame.
  rtl::Integer width = 0;
  rtl::Integer height = 0;
  picker->CalcRecommendedSize(width, height);
  const TServerPlace place = ServerPlace(form->Handle());
  EXPECT_EQ(place.Bounds.Width(), width + picker->Width() - picker->ClientWidth());
  EXPECT_EQ(place.Bounds.Height(), height + picker->Height() - picker->ClientHeight());
  EXPECT_EQ(picker->ClientWidth(), width);
  EXPECT_EQ(picker->ClientHeight(), height);

  // Its frame shows on every side (the calendar is white inside).
  EXPECT_TRUE(NoColourOnTheSides(form->Handle(), White())) << "the calendar";

  // The today box in the footer shows both its upper and its lower edge: two lines of its
  // frame colour, each nearly a day's cell wide, inside the footer.
  TDateTimePickCalendarTodayInfoLabelVd* today = picker->TodayInfo();
  picker->UpdatePaintBuffer();
  const auto frame = static_cast<gfx::COLORREF>(gfx::ColorToRGB(picker->PaintBuffer()->TodayCellFrameColor));
  TDaysCalendarViewVd* days = picker->DaysView();
  const int cellWidth = days->ColWidths(days->ColCount() - 1);
  const auto edges = [&] {
    const gfx::TPoint origin = picker->ClientToScreen({today->Left(), today->Top()});
    const TScreenImage image({origin.X, origin.Y, origin.X + today->Width(), origin.Y + today->Height()});
    std::string rows;
    for (int y = 0; y < today->Height(); ++y) {
      int count = 0;
      for (int x = 0; x < today->Width(); ++x) count += image.At({origin.X + x, origin.Y + y}) == frame;
      if (count >= cellWidth - 2) rows += std::to_string(y) + " ";
    }
    return rows;
  };
  EXPECT_TRUE(Until([&] {
    const std::string rows = edges();
    return std::count(rows.begin(), rows.end(), ' ') == 2;
  })) << "in a footer "
      << today->Height() << " high, the box's edges show at rows " << edges();
}

}  // namespace
