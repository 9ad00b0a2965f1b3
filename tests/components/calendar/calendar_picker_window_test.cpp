#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "components/calendar/calendar_picker.h"
#include "components/calendar/calendar_views.h"
#include "components/calendar/image_transformator.h"
#include "platform/ui/extctrls.h"
#include "platform/ui/timer.h"
#include "platform/win/backend.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "tests/components/calendar/calendar_fixture.h"

namespace {

using namespace vd;
using vd_test::CalendarTest;

class CalendarPickerWindow : public CalendarTest {
 protected:
  CalendarPickerWindow() {
    Picker->SetDateTime(At(2024, 3, 15, 9, 30));
    Picker->SetFocus();
    H.Pump();
  }
  // Counts the slides and zooms the animation surface runs.
  void CountAnimations() {
    Picker->ImageTrans()->HandleNeeded();
    win::TWndMethod previous = Picker->ImageTrans()->WindowProc();
    Picker->ImageTrans()->SetWindowProc([this, previous](win::TMessage& Message) {
      if (Message.Msg == win::CM_SHOWINGCHANGED && Picker->ImageTrans()->Showing()) {
        ++Animations;
        if (OnAnimation) OnAnimation();
      }
      previous(Message);
    });
  }
  std::string Month() const { return Text(Picker->DateTime()).substr(0, 7); }
  static gfx::TPoint Pt(ui::TControl* Control, int X, int Y) { return TStdTest::At(Control, X, Y); }
  gfx::TPoint Centre(ui::TControl* Control) { return Pt(Control, Control->Width() / 2, Control->Height() / 2); }

  int Animations = 0;
  std::function<void()> OnAnimation;
};

TEST_F(CalendarPickerWindow, WindowTakesItsStylesAndRecommendedSize) {
  auto* picker = rtl::Create<TDateTimeCalendarPickerVd>(Owner);
  picker->SetBounds(3, 4, 50, 50);
  picker->SetParent(Form);
  const auto style = static_cast<win::DWORD>(win::GetWindowLong(picker->Handle(), win::GWL_STYLE));
  EXPECT_NE(style & win::WS_CLIPCHILDREN, 0u);
  EXPECT_NE(style & win::WS_BORDER, 0u);
  rtl::Integer w = 0, h = 0;
  picker->CalcRecommendedSize(w, h);
  // The recommended size is the client's; the frame comes on top of it.
  EXPECT_EQ((gfx::TRect{3, 4, 3 + w + 2, 4 + h + 2}), picker->BoundsRect());
  EXPECT_EQ(w, picker->ClientWidth());
  EXPECT_EQ(h, picker->ClientHeight());
  EXPECT_EQ(win::DLGC_WANTARROWS, picker->Perform(win::WM_GETDLGCODE, 0, 0));
}

TEST_F(CalendarPickerWindow, LayoutPlacesHeaderViewsAndFooter) {
  Picker->SetBounds(0, 0, 300, 250);
  gfx::TRect client = Picker->ClientRect();
  const int cw = client.Right, ch = client.Bottom;
  // The fixed text engine with the derived 9-point font: "Wg" is 14 high, "000" 21 wide.
  const int h = 14, a = 21, b = 3, w = 21, t = 3;
  for (ui::TControl* view : std::vector<ui::TControl*>{Picker->DaysView(), Picker->TimeView(), Picker->ImageTrans()})
    EXPECT_EQ((gfx::TRect{b, 2 * h, cw - b, ch - a}), view->BoundsRect());
  EXPECT_EQ((gfx::TRect{5, t, 5 + w, t + a}), Picker->PriorPeriodButton()->BoundsRect());
  EXPECT_EQ((gfx::TRect{cw - w - 5, t, cw - 5, t + a}), Picker->NextPeriodButton()->BoundsRect());
  EXPECT_EQ((gfx::TRect{w + 5, t, cw - w - 5, t + a}), Picker->DateInfo()->BoundsRect());
  EXPECT_EQ((gfx::TRect{w + 5, ch - a, cw - w - 5, ch - 5}), Picker->TodayInfo()->BoundsRect());
  rtl::Integer rw = 0, rh = 0, dw = 0, dh = 0;
  Picker->CalcRecommendedSize(rw, rh);
  Picker->DaysView()->CalcRecommendedSize(dw, dh);
  EXPECT_EQ(dw, rw);
  EXPECT_EQ(dh + 2 * h + a + 2, rh);
}

// The text-coloured pixels of each column of a control that has any, left to right.
std::vector<int> PickerWindowArrowColumns(const gfx::TSurface& Image, ui::TControl* Control, gfx::TPoint Origin) {
  std::vector<int> columns;
  for (int x = 0; x < Control->Width(); ++x) {
    int n = 0;
    for (int y = 0; y < Control->Height(); ++y)
      if (Image.Pixel(Origin.X + x, Origin.Y + y) == vd_test::kCalText) ++n;
    if (n > 0) columns.push_back(n);
  }
  return columns;
}

TEST_F(CalendarPickerWindow, PaintsTheArrowsTheHotTrackAndTheWindowColour) {
  const gfx::TPoint form = Form->ClientToScreen(gfx::TPoint{0, 0});
  auto origin = [&](ui::TControl* c) {
    gfx::TPoint p = c->ClientToScreen(gfx::TPoint{0, 0});
    return gfx::TPoint{p.X - form.X, p.Y - form.Y};
  };
  H.MoveTo(Pt(Picker->NextPeriodButton(), 2, 2));
  H.Pump();
  auto image = H.Snapshot(Form->Handle());
  ASSERT_NE(image, nullptr);
  // The snapshot starts at the window's corner; find the client's offset from a known pixel.
  const gfx::TPoint shift{Form->Width() - Form->ClientWidth(), Form->Height() - Form->ClientHeight()};
  auto at = [&](ui::TControl* c) {
    gfx::TPoint p = origin(c);
    return gfx::TPoint{p.X + shift.X / 2, p.Y + shift.Y - shift.X / 2};
  };
  EXPECT_EQ((std::vector<int>{7, 5, 3, 1}), PickerWindowArrowColumns(*image, Picker->NextPeriodButton(), at(Picker->NextPeriodButton())));
  EXPECT_EQ((std::vector<int>{1, 3, 5, 7}), PickerWindowArrowColumns(*image, Picker->PriorPeriodButton(), at(Picker->PriorPeriodButton())));
  const gfx::TPoint next = at(Picker->NextPeriodButton());
  const gfx::TPoint prior = at(Picker->PriorPeriodButton());
  Picker->UpdatePaintBuffer();
  EXPECT_EQ(Picker->PaintBuffer()->NormalCellBrushColor, image->Pixel(prior.X + 1, prior.Y + 1));
  EXPECT_NE(Picker->PaintBuffer()->NormalCellBrushColor, image->Pixel(next.X + 1, next.Y + 1));
  const gfx::TPoint picker = at(Picker);
  EXPECT_EQ(vd_test::kCalWindow, image->Pixel(picker.X + 1, picker.Y + 1));
}

// A slide runs on the auto-advancing clock and outlasts the buttons' repeat delay, so the
// press and the release of a click are queued together, as a quick hand makes them: the
// release is taken before any repeat tick. Pumped in between, the press would already be
// a hold.
void PickerWindowQuickClick(gfx::TPoint Screen) {
  win::DeliverMouseMove(Screen);
  win::DeliverMouseButton(win::mkLeft, true, Screen);
  win::DeliverMouseButton(win::mkLeft, false, Screen);
}

TEST_F(CalendarPickerWindow, PeriodButtonsPageWithASlideAndRepeatWhileHeld) {
  CountAnimations();
  PickerWindowQuickClick(Centre(Picker->NextPeriodButton()));
  H.Pump();
  EXPECT_EQ("2024-04", Month());
  PickerWindowQuickClick(Centre(Picker->PriorPeriodButton()));
  H.Pump();
  EXPECT_EQ("2024-03", Month());
  EXPECT_EQ(2, Animations);

  // Held, the button pages on every repeat tick. A tick is due again as each step's slide
  // ends, so only the release, which the queue hands out before any tick, stops the run:
  // the user lets go during the fourth slide.
  Animations = 0;
  std::vector<std::string> months;
  const gfx::TPoint next = Centre(Picker->NextPeriodButton());
  OnAnimation = [&] {
    months.push_back(Month());
    if (Animations == 4) win::DeliverMouseButton(win::mkLeft, false, next);
  };
  win::DeliverMouseMove(next);
  win::DeliverMouseButton(win::mkLeft, true, next);
  H.Pump();
  H.Advance(400);
  H.Advance(500);
  EXPECT_EQ((std::vector<std::string>{"2024-04", "2024-05", "2024-06", "2024-07"}), months);
  EXPECT_EQ("2024-07", Month());
  EXPECT_EQ(4, Animations);
}

TEST_F(CalendarPickerWindow, TheDateLabelIsCentredAndTheTodayLabelRightAligned) {
  const std::vector<gfx::TDrawRecord> records = PaintRecords(Picker);
  // Each label draws in its own client coordinates.
  auto textRect = [&](const rtl::String& Text) {
    for (const gfx::TDrawRecord& r : records)
      if (r.Kind == gfx::dkText && r.Text == Text) return r.Rect;
    ADD_FAILURE() << "not drawn: " << rtl::StringToUtf8(Text);
    return gfx::TRect{};
  };
  const gfx::TRect date = textRect(u"March 2024");
  ui::TControl* dateInfo = Picker->DateInfo();
  EXPECT_EQ(date.Left, (dateInfo->Width() - date.Width()) / 2);
  EXPECT_EQ(date.Top, (dateInfo->Height() - date.Height()) / 2);
  const gfx::TRect today = textRect(u"Today: " + rtl::DateToStr(rtl::Date()) + u" ");
  ui::TControl* todayInfo = Picker->TodayInfo();
  EXPECT_NEAR(today.Right, todayInfo->Width(), 1);
  EXPECT_GT(today.Left, todayInfo->Width() / 4);
  // A sample of the days view's today cell, as large as a day's cell there and never taller
  // than the label, stands 5 pixels left of the text.
  TDaysCalendarViewVd* days = Picker->DaysView();
  const int cellWidth = days->ColWidths(days->ColCount() - 1);
  const int cellHeight = std::min(days->RowHeights(days->RowCount() - 1) - 1, todayInfo->Height() - 2);
  const int left = todayInfo->Width() - today.Width() - cellWidth - 5;
  const int top = (todayInfo->Height() - cellHeight) / 2 + 1;
  const gfx::TRect sample{left, top, left + cellWidth, top + cellHeight};
  EXPECT_TRUE(std::any_of(records.begin(), records.end(),
                          [&](const gfx::TDrawRecord& r) { return r.Kind != gfx::dkText && r.Rect == sample; }));
}

TEST_F(CalendarPickerWindow, AThemeChangeRepaintsThePicker) {
  H.Pump();
  H.ClearInvalidations();
  Picker->Perform(win::WM_THEMECHANGED, 0, 0);
  const std::vector<win::TInvalidateRecord>& marks = H.Invalidations();
  EXPECT_TRUE(std::any_of(marks.begin(), marks.end(),
                          [&](const win::TInvalidateRecord& r) { return r.Wnd == Picker->Handle(); }));
}

TEST_F(CalendarPickerWindow, RealPressesSetOnlyValidDaysAndARightClickZoomsOut) {
  // Days are the finest unit: a released day chooses instead of opening the time.
  Picker->SetTimeUnits({cdtuYearVd, cdtuMonthVd, cdtuDayVd});
  int chosen = 0;
  Picker->SetOnDateTimeSelected([&](rtl::TObject*) { ++chosen; });
  TDaysCalendarViewVd* days = Picker->DaysView();
  auto centre = [days](int Col, int Row) {
    const gfx::TRect r = days->CellRect(Col, Row);
    return days->ClientToScreen(gfx::TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
  };
  // A right click zooms out, wherever it lands, and leaves the date.
  H.Click(centre(5, 5), win::mkRight);
  H.Pump();
  EXPECT_EQ(Picker->MonthsView(), Picker->CurrentCalendarView());
  EXPECT_EQ("2024-03-15 09:30:00", Text(Picker->DateTime()));
  Picker->ShowCalendarView(days, false, false);

  // The weekday header stands for no date.
  H.MouseDown(centre(3, 0));
  EXPECT_EQ("2024-03-15 09:30:00", Text(Picker->DateTime()));
  H.MouseUp(centre(3, 0));
  H.Pump();
  EXPECT_EQ("2024-03-15 09:30:00", Text(Picker->DateTime()));
  EXPECT_EQ(0, chosen);
  // A day takes the date at the press, before any release; the release chooses it.
  rtl::TDateTime day = 0;
  ASSERT_TRUE(days->TryDateFromCell(MakeGridCoord(2, 2), day));
  H.MouseDown(centre(2, 2));
  EXPECT_TRUE(rtl::SameDate(day, Picker->DateTime()));
  EXPECT_EQ("09:30:00", Text(Picker->DateTime()).substr(11));
  EXPECT_EQ(0, chosen);
  H.MouseUp(centre(2, 2));
  H.Pump();
  EXPECT_EQ(1, chosen);
}

// The grid's timer follows the mouse while a range is selected or a line moved, which a
// view never does: no press leaves it running, held or released, and a view taken down
// in the middle of a press leaves no tick behind.
TEST_F(CalendarPickerWindow, NoPressLeavesTheGridTimerOfAViewRunning) {
  auto gridTimer = [](TCustomCalendarViewVd* View) -> ui::TTimer* {
    for (int i = 0; i < View->ComponentCount(); ++i)
      if (auto* timer = dynamic_cast<ui::TTimer*>(View->Components(i))) return timer;
    return nullptr;
  };
  auto cellCentre = [](TCustomCalendarViewVd* View, int Col, int Row) {
    const gfx::TRect r = View->CellRect(Col, Row);
    return View->ClientToScreen(gfx::TPoint{(r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2});
  };
  struct TCase {
    const char* Name;
    TCustomCalendarViewVd* View;
    int Col;
    int Row;
    win::TMouseKey Key;
    // The press ends as the capture is taken away instead of by a release.
    bool Cancelled;
  };
  Picker->SetTimeUnits({cdtuYearVd, cdtuMonthVd, cdtuDayVd});
  const TCase cases[] = {
      {"a day chosen", Picker->DaysView(), 2, 2, win::mkLeft, false},
      {"the weekday header", Picker->DaysView(), 3, 0, win::mkLeft, false},
      {"a month opening its days", Picker->MonthsView(), 1, 1, win::mkLeft, false},
      {"a right click zooming out", Picker->DaysView(), 2, 2, win::mkRight, false},
      {"a press whose capture is taken", Picker->DaysView(), 2, 2, win::mkLeft, true},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(c.Name);
    Picker->ShowCalendarView(c.View, false, false);
    H.Pump();
    ASSERT_EQ(c.View, Picker->CurrentCalendarView());
    ui::TTimer* timer = gridTimer(c.View);
    ASSERT_NE(timer, nullptr);
    const gfx::TPoint at = cellCentre(c.View, c.Col, c.Row);
    H.MouseDown(at, c.Key);
    EXPECT_FALSE(timer->Enabled());
    if (c.Cancelled)
      win::SendMessage(c.View->Handle(), win::WM_CANCELMODE, 0, 0);
    else
      H.MouseUp(at, c.Key);
    H.Pump();
    EXPECT_FALSE(timer->Enabled());
  }

  // Freed while a press on it is held: the pump after it has nothing of the view to run.
  Picker->ShowCalendarView(Picker->DaysView(), false, false);
  H.Pump();
  const gfx::TPoint held = cellCentre(Picker->DaysView(), 2, 2);
  H.MouseDown(held);
  rtl::Free(Picker);
  Picker = nullptr;
  H.Advance(200);
  H.Pump();
  H.MouseUp(held);
}

TEST_F(CalendarPickerWindow, TheLabelsZoomOutAndGoToToday) {
  std::vector<std::string> selected;
  Picker->SetOnDateTimeSelected([&](rtl::TObject* Sender) {
    EXPECT_EQ(Picker, Sender);
    selected.push_back(Text(Picker->DateTime()));
  });
  H.Click(Centre(Picker->TodayInfo()));
  H.Pump();
  const rtl::TDateTime today = rtl::Date();
  EXPECT_TRUE(rtl::SameDate(today, Picker->DateTime()));
  EXPECT_EQ("09:30:00", Text(Picker->DateTime()).substr(11));
  EXPECT_EQ(Picker->DaysView(), Picker->CurrentCalendarView());
  EXPECT_TRUE(selected.empty());
  H.Click(Centre(Picker->TodayInfo()));
  H.Pump();
  EXPECT_EQ(1u, selected.size());

  H.Click(Centre(Picker->DateInfo()));
  H.Pump();
  EXPECT_EQ(Picker->MonthsView(), Picker->CurrentCalendarView());
}

TEST_F(CalendarPickerWindow, KeysGoToTheViewAndTheInputMethodFollowsTheLastInput) {
  Picker->SetOnKeyDown([this](rtl::TObject*, rtl::Word&, ui::TShiftState) { Events.push_back("key"); });
  H.MoveTo(Pt(Picker, 1, 1));
  H.Pump();
  EXPECT_EQ(iimMouseVd, Picker->InputMethod());
  H.Press(win::VK_NEXT);
  H.Pump();
  EXPECT_EQ("2024-04", Month());
  EXPECT_TRUE(Events.empty());
  EXPECT_EQ(iimKeyboardVd, Picker->InputMethod());
  // A mouse that has not moved is no mouse input.
  H.MoveTo(Pt(Picker, 1, 1));
  H.Pump();
  EXPECT_EQ(iimKeyboardVd, Picker->InputMethod());
  H.MoveTo(Pt(Picker, 2, 1));
  H.Pump();
  EXPECT_EQ(iimMouseVd, Picker->InputMethod());
}

TEST_F(CalendarPickerWindow, MousePressesAndShowingCancelTheViewsMode) {
  std::vector<win::LPARAM> senders;
  Picker->DaysView()->HandleNeeded();
  win::TWndMethod previous = Picker->DaysView()->WindowProc();
  Picker->DaysView()->SetWindowProc([&, previous](win::TMessage& Message) {
    if (Message.Msg == win::CM_CANCELMODE) senders.push_back(Message.LParam);
    previous(Message);
  });
  H.Click(Pt(Picker, 1, 1));
  H.Pump();
  Picker->Hide();
  Picker->Show();
  ASSERT_GE(senders.size(), 2u);
  for (win::LPARAM sender : senders) EXPECT_EQ(reinterpret_cast<win::LPARAM>(Picker), sender);
  Picker->DaysView()->SetWindowProc(previous);
}

TEST_F(CalendarPickerWindow, TheWheelPagesZoomsAndLetsItsEventsGoFirst) {
  CountAnimations();
  H.Wheel(Picker->Handle(), -3 * 120);
  H.Pump();
  EXPECT_EQ("2024-06", Month());
  // Of a three-notch turn only the last step slides.
  EXPECT_EQ(1, Animations);
  H.Wheel(Picker->Handle(), 120);
  H.Pump();
  EXPECT_EQ("2024-05", Month());

  Picker->SetOnMouseWheelDown([](rtl::TObject*, ui::TShiftState, gfx::TPoint, bool& Handled) { Handled = true; });
  H.Wheel(Picker->Handle(), -120);
  H.Pump();
  EXPECT_EQ("2024-05", Month());
  Picker->SetOnMouseWheelDown(nullptr);

  // With Ctrl each notch zooms one level: days, months, years, and back.
  ASSERT_EQ(Picker->DaysView(), Picker->CurrentCalendarView());
  H.KeyDown(win::VK_CONTROL);
  H.Wheel(Picker->Handle(), -2 * 120);
  H.Pump();
  EXPECT_EQ(Picker->YearsView(), Picker->CurrentCalendarView());
  H.Wheel(Picker->Handle(), 120);
  H.Pump();
  EXPECT_EQ(Picker->MonthsView(), Picker->CurrentCalendarView());
  H.KeyUp(win::VK_CONTROL);
  EXPECT_EQ("2024-05", Month());
}

TEST_F(CalendarPickerWindow, TheCalendarFontIsDerivedFromAFreshMasterFont) {
  EXPECT_EQ(u"Segoe UI", Picker->Font()->Name());
  Form->Font()->SetSize(12);
  H.Pump();
  EXPECT_EQ(13, Picker->Font()->Size());
  auto font = rtl::MakeOwned<gfx::TFont>();
  font->SetSize(10);
  for (int i = 0; i < 2; ++i) {
    Picker->SetFont(font.get());
    Picker->ResetCalendarFont();
    EXPECT_EQ(11, Picker->Font()->Size());
  }
}

TEST_F(CalendarPickerWindow, ChildrenTakeTheDerivedFontNotTheMaster) {
  // The inherited font-change handling hands the font on to the children, so the
  // derivation from a new parent font must come first.
  auto* child = rtl::Create<ui::TPanel>(Owner);
  child->SetParent(Picker);
  child->SetParentFont(true);
  Form->Font()->SetSize(12);
  H.Pump();
  EXPECT_EQ(13, Picker->Font()->Size());
  EXPECT_EQ(13, child->Font()->Size());
  EXPECT_EQ(Picker->Font()->Name(), child->Font()->Name());
}

}  // namespace

