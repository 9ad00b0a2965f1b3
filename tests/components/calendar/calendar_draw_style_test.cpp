/*
 * Checks the colours, fonts and cell backgrounds that the calendar's draw style derives from the
 * active visual style. A test sets the system colours of a test style, then reads the derived
 * colours or draws a cell on a recorded canvas. Two looks are covered: the classic one, computed
 * from window, text and highlight colours, and the themed one, drawn with elements of the style.
 * Active style, Windows version, and the global draw style and bitmap are shared by the process,
 * so the tests put them back.
 */
#include "components/calendar/calendar_draw_style.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "components/tools/painting/color_math.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/recorder.h"
#include "platform/gfx/style.h"
#include "platform/gfx/style_test.h"
#include "platform/rtl/utf.h"
#include "platform/sys/process.h"
#include "platform/ui/forms.h"
#include "platform/win/headless/headless.h"
#include "platform/win/messages.h"
#include "platform/win/queue.h"
#include "tests/components/tools/recorded_canvas.h"

namespace {

using gfx::RGB;
using gfx::TColor;
using gfx::TRect;
using namespace vd;

// The default highlight of the fixture; tests that don't choose their own highlight expect colours
// derived from it.
constexpr TColor kStyleHighlight = RGB(0, 120, 215);

// A test style with the window, text and highlight colours a test chooses; classic
// (not enabled, not custom) unless the test enables it.
class CalendarDrawStyle : public vd_test::RecordedCanvasTest<40, 30> {
 protected:
  CalendarDrawStyle() {
    Style->SetEnabled(false);
    Style->SetCustom(false);
    Colours(RGB(250, 240, 230), RGB(10, 20, 30));
    gfx::TStyleManager::SetActiveStyle(Style);
  }
  // Both settings outlive the fixture, so without this the next test would start with this one's
  // style and Windows version.
  ~CalendarDrawStyle() override {
    gfx::TStyleManager::SetActiveStyle(nullptr);
    sys::SetOSVersion({});
  }
  // May be called in the middle of a test: the draw style needs no notice and gives colours from
  // the new values at the next read.
  void Colours(TColor Window, TColor Text, TColor Highlight = kStyleHighlight, TColor HighlightText = gfx::clWhite) {
    Style->SetSystemColor(gfx::COLOR_WINDOW, Window);
    Style->SetSystemColor(gfx::COLOR_WINDOWTEXT, Text);
    Style->SetSystemColor(gfx::COLOR_HIGHLIGHT, Highlight);
    Style->SetSystemColor(gfx::COLOR_HIGHLIGHTTEXT, HighlightText);
  }
  // The names of the elements drawn, in order, separated by blanks.
  std::string Elements() const {
    std::string names;
    for (const gfx::TDrawRecord& r : Log.OfKind(gfx::dkElement))
      names += (names.empty() ? "" : " ") + rtl::StringToUtf8(r.Name);
    return names;
  }

  // A new holiday colour posts to the application's window.
  win::headless::THeadless H;
  // The style manager is given the same object, so a change made through this pointer reaches the
  // active style at once.
  std::shared_ptr<gfx::TTestStyleServices> Style = std::make_shared<gfx::TTestStyleServices>();
  TDateTimeCalendarPickerDrawStyleVd DS;
};

TEST_F(CalendarDrawStyle, ClassicColoursOnALightWindow) {
  // The default value means that no base colour was chosen, and the holiday colours then start
  // from red.
  EXPECT_EQ(DS.HolidayBaseFontColor(), gfx::clDefault);
  EXPECT_EQ(DS.NormalCellBrushColor(), RGB(250, 240, 230));
  EXPECT_EQ(DS.NormalCellFontColor(), RGB(10, 20, 30));
  EXPECT_EQ(DS.HotTrackCellFontColor(), RGB(10, 20, 30));
  // 8 % of the way from the window to the text: 250 - 19.2, 240 - 17.6, 230 - 16.
  EXPECT_EQ(DS.InsideHorzFrameColor(), RGB(231, 222, 214));
  EXPECT_EQ(DS.InsideVertFrameColor(), RGB(231, 222, 214));
  // The midpoint of window and text in each channel: (250 + 10) / 2, (240 + 20) / 2 and (230 + 30)
  // / 2 are all 130.
  EXPECT_EQ(DS.OutsidePeriodCellFontColor(), RGB(130, 130, 130));
  EXPECT_FALSE(DS.CanDrawSelectionByStyle());
  EXPECT_EQ(DS.SelectedCellBrushColor(), kStyleHighlight);
  EXPECT_EQ(DS.SelectedCellFontColor(), gfx::clWhite);
  // 66 % from the highlight to the text: 6.6, 120 - 66, 215 - 122.1.
  EXPECT_EQ(DS.TodayCellFrameColor(), RGB(7, 54, 93));
  // Dark text: the holiday red at lightness 100; white selected text: 180.
  EXPECT_EQ(DS.HolidayFontColor(), ColorWithLightnessVd(gfx::clRed, 100));
  EXPECT_EQ(DS.HolidayFontColor(), RGB(199, 0, 0));
  // The holiday red moved 66 % toward the grey of the other days outside the period, so such a
  // holiday looks faded but keeps a red tint.
  EXPECT_EQ(DS.HolidayOutsidePeriodFontColor(), MixColorsByPercentVd(RGB(199, 0, 0), RGB(130, 130, 130), 66));
  EXPECT_EQ(DS.HolidaySelectedFontColor(), ColorWithLightnessVd(gfx::clRed, 180));
}

TEST_F(CalendarDrawStyle, ClassicColoursOnADarkWindow) {
  Colours(RGB(30, 30, 30), RGB(230, 230, 230), kStyleHighlight, RGB(40, 40, 40));
  EXPECT_EQ(DS.NormalCellBrushColor(), RGB(30, 30, 30));
  // Again the midpoint, (30 + 230) / 2, so the grey is the same as on the light window.
  EXPECT_EQ(DS.OutsidePeriodCellFontColor(), RGB(130, 130, 130));
  // Light text: the holiday red is lightened; dark selected text: the selected red darkened.
  EXPECT_EQ(DS.HolidayFontColor(), ColorWithLightnessVd(gfx::clRed, 160));
  EXPECT_EQ(DS.HolidaySelectedFontColor(), ColorWithLightnessVd(gfx::clRed, 60));
  EXPECT_EQ(DS.SelectedCellFontColor(), RGB(40, 40, 40));
  // A base colour of its own replaces the red.
  DS.SetHolidayBaseFontColor(gfx::clBlue);
  EXPECT_EQ(DS.HolidayFontColor(), ColorWithLightnessVd(gfx::clBlue, 160));
}

TEST_F(CalendarDrawStyle, HotTrackBrushFollowsTheContrastAndTheWindowsLightness) {
  // Greys: the luminance of grey g is g, so the contrast is the difference over 255.
  struct {
    bool Light;
    int Difference;  // of luminance between window and highlight
    int Percent;     // toward the highlight
  } const cases[] = {
      {true, 50, 50},  {true, 52, 40},  {true, 66, 40},  {true, 67, 30},  {true, 81, 30},  {true, 82, 15},
      {false, 50, 60}, {false, 52, 50}, {false, 66, 50}, {false, 67, 40}, {false, 81, 40}, {false, 82, 25},
  };
  // The highlight's share falls as the contrast grows, and a dark window takes 10 points more than
  // a light one at the same step. The differences sit on both sides of each step: 50/255 is 0.196
  // and 52/255 is 0.204, 66 and 67 give 0.259 and 0.263, and 81 and 82 give 0.318 and 0.322.
  for (const auto& c : cases) {
    const int w = c.Light ? 255 : 0;
    // Counts down from white or up from black, so the grey stays within 0 to 255 and the
    // difference is exact.
    const int hl = c.Light ? 255 - c.Difference : c.Difference;
    Colours(RGB(w, w, w), gfx::clBlack, RGB(hl, hl, hl));
    EXPECT_EQ(DS.HotTrackCellBrushColor(), MixColorsByPercentVd(RGB(w, w, w), RGB(hl, hl, hl), c.Percent))
        << (c.Light ? "light " : "dark ") << c.Difference;
  }
}

TEST_F(CalendarDrawStyle, HotTrackBrushRenewsWhenWindowOrHighlightChanges) {
  Colours(gfx::clWhite, gfx::clBlack, RGB(0, 0, 255));
  const TColor first = DS.HotTrackCellBrushColor();
  EXPECT_EQ(first, MixColorsByPercentVd(gfx::clWhite, RGB(0, 0, 255), 15));
  // Read twice with nothing changed: the answer must stay the same before the renewal is tested.
  EXPECT_EQ(DS.HotTrackCellBrushColor(), first);
  Colours(gfx::clWhite, gfx::clBlack, RGB(255, 0, 0));
  EXPECT_EQ(DS.HotTrackCellBrushColor(), MixColorsByPercentVd(gfx::clWhite, RGB(255, 0, 0), 15));
  // Only the window changes this time, so a renewal that watched just the highlight would fail
  // here.
  Colours(gfx::clBlack, gfx::clBlack, RGB(255, 0, 0));
  // Black is a dark window, and 40 % belongs to differences from 67 to 81. With the usual weight
  // of 0.299, pure red has a luminance of about 76, which lies in that range.
  EXPECT_EQ(DS.HotTrackCellBrushColor(), MixColorsByPercentVd(gfx::clBlack, RGB(255, 0, 0), 40));
}

TEST_F(CalendarDrawStyle, ThemedSelectionKeepsTheWindowColourAndDrawsTheElements) {
  // The themed look needs three things together: an enabled style, no custom style, and Windows
  // 6.0 or later. The fixture has already set custom to false.
  Style->SetEnabled(true);
  sys::SetOSVersion({6, 0});
  EXPECT_TRUE(DS.CanDrawSelectionByStyle());
  // Selected and hot cells keep the plain window colour here, because the style's element is what
  // shows the state.
  EXPECT_EQ(DS.SelectedCellBrushColor(), RGB(250, 240, 230));
  EXPECT_EQ(DS.SelectedCellFontColor(), RGB(10, 20, 30));
  EXPECT_EQ(DS.HotTrackCellBrushColor(), RGB(250, 240, 230));

  // The mark for today is an addition, drawn last over the cell's own element; a cell that is only
  // today gets the plain background under it.
  struct {
    TCalendarViewDrawStateVd State;
    const char* Drawn;
  } const cases[] = {
      {{}, "tmcBackground"},
      {{cvdsSelectedVd}, "tmcGridCellBackgroundSelected"},
      {{cvdsHotTrackVd}, "tmcGridCellBackgroundHot"},
      {{cvdsSelectedVd, cvdsHotTrackVd}, "tmcGridCellBackgroundSelectedHot"},
      {{cvdsNowVd}, "tmcBackground tmcGridCellBackgroundToday"},
      {{cvdsSelectedVd, cvdsNowVd}, "tmcGridCellBackgroundSelected tmcGridCellBackgroundToday"},
  };
  for (const auto& c : cases) {
    Log.Clear();
    // A colour that no style here supplies, to show that the fill uses the brush the caller has
    // set.
    Canvas->Brush()->SetColor(RGB(1, 2, 3));
    DS.DrawCalendarViewCellBackgraund(nullptr, Canvas.get(), TRect{2, 3, 20, 15}, c.State);
    EXPECT_EQ(Elements(), c.Drawn);
    ASSERT_EQ(Log.OfKind(gfx::dkFill).size(), 1u);
    EXPECT_EQ(Log.OfKind(gfx::dkFill)[0].Rect, (TRect{2, 3, 20, 15}));
    EXPECT_EQ(Log.OfKind(gfx::dkFill)[0].Color, RGB(1, 2, 3));
  }

  // Before 6.0, or with a custom style, the classic look stays.
  sys::SetOSVersion({5, 1});
  EXPECT_FALSE(DS.CanDrawSelectionByStyle());
  // Back to a version that allows the themed look, so that the custom style alone is the reason
  // for the next refusal.
  sys::SetOSVersion({6, 0});
  Style->SetCustom(true);
  EXPECT_FALSE(DS.CanDrawSelectionByStyle());
}

TEST_F(CalendarDrawStyle, ClassicTodayIsFramedAndTheBrushRestored) {
  Canvas->Brush()->SetColor(RGB(1, 2, 3));
  // The style is still disabled, so no element is drawn. The hot-track flag adds nothing here; the
  // caller is expected to have chosen the brush colour.
  DS.DrawCalendarViewCellBackgraund(nullptr, Canvas.get(), TRect{2, 3, 20, 15}, {cvdsNowVd, cvdsHotTrackVd});
  EXPECT_EQ(Elements(), "");
  ASSERT_EQ(Log.OfKind(gfx::dkFrame).size(), 1u);
  EXPECT_EQ(Log.OfKind(gfx::dkFrame)[0].Rect, (TRect{2, 3, 20, 15}));
  EXPECT_EQ(Log.OfKind(gfx::dkFrame)[0].Color, RGB(7, 54, 93));
  // The corner lies on the frame, and the point at (5, 5) lies inside it and shows the fill.
  EXPECT_EQ(Pixel(2, 3), RGB(7, 54, 93));
  EXPECT_EQ(Pixel(5, 5), RGB(1, 2, 3));
  // Framing needs a brush of another colour; the caller's own must be back afterwards, or what it
  // fills next would come out in the frame colour.
  EXPECT_EQ(Canvas->Brush()->Color(), RGB(1, 2, 3));

  // Any other cell is only filled.
  Log.Clear();
  DS.DrawCalendarViewCellBackgraund(nullptr, Canvas.get(), TRect{2, 3, 20, 15}, {cvdsSelectedVd});
  // The whole log is counted, so a stray frame or element would be noticed as well as a second
  // fill.
  EXPECT_EQ(Log.Records().size(), 1u);
}

TEST_F(CalendarDrawStyle, CalendarAndWeekNumberFonts) {
  struct {
    int Master, Calendar, WeekNo;
  } const cases[] = {
      {10, 11, 9},  // 8.8 rounds to 9
      {8, 9, 7},    // 7.2
      {5, 6, 5},    // 5.5 rounds to 6 (even), 4.8 to 5
      {2, 2, 1},    // 2.2 gives 2; 1.6 rounds back to 2, so one less
  };
  // The calendar font is 110 % of the master size and the week number font 80 % of the calendar
  // size. For 10 this gives 11, then 8.8, rounded to 9. When rounding gives back the calendar size
  // itself, the week number takes one less, so that it stays the smaller of the two.
  for (const auto& c : cases) {
    auto master = rtl::MakeOwned<gfx::TFont>();
    // The name is replaced by "Segoe UI" on the way, while the bold style passes through the
    // calendar font to the week number font.
    master->SetName(u"Courier");
    master->SetSize(c.Master);
    master->SetStyle({gfx::fsBold});
    auto calendar = rtl::MakeOwned<gfx::TFont>();
    auto weekNo = rtl::MakeOwned<gfx::TFont>();
    DateTimeCalendarPickerDrawStyleVd()->SetCalendarFontData(nullptr, master.get(), calendar.get());
    // Must follow the call above, because it reads the size and style that were just put into the
    // calendar font.
    DS.SetCalendarWeekNoFontData(nullptr, calendar.get(), weekNo.get());
    EXPECT_EQ(calendar->Size(), c.Calendar) << c.Master;
    EXPECT_EQ(weekNo->Size(), c.WeekNo) << c.Master;
    EXPECT_EQ(calendar->Name(), u"Segoe UI");
    EXPECT_EQ(weekNo->Name(), u"Segoe UI");
    EXPECT_TRUE(weekNo->Style().Contains(gfx::fsBold));
    EXPECT_EQ(calendar->Color(), RGB(10, 20, 30));
  }
}

TEST_F(CalendarDrawStyle, NewHolidayBaseColourPostsOneThemeChange) {
  // Removes the messages it counts, so each call reports only what was posted since the last one.
  // The filter leaves other messages in the queue.
  auto themeChanges = [] {
    int n = 0;
    win::MSG msg;
    while (
        win::PeekMessage(msg, ui::Application()->Handle(), win::WM_THEMECHANGED, win::WM_THEMECHANGED, win::PM_REMOVE))
      ++n;
    return n;
  };
  // Already the current value, so nothing is posted.
  DS.SetHolidayBaseFontColor(gfx::clDefault);
  EXPECT_EQ(themeChanges(), 0);
  DS.SetHolidayBaseFontColor(gfx::clBlue);
  DS.SetHolidayBaseFontColor(gfx::clGreen);
  EXPECT_EQ(DS.HolidayBaseFontColor(), gfx::clGreen);
  // Two changes in a row give one message: while the first is still waiting in the queue, the
  // second adds none.
  EXPECT_EQ(themeChanges(), 1);
  DS.SetHolidayBaseFontColor(gfx::clGreen);
  EXPECT_EQ(themeChanges(), 0);
}

TEST(CalendarUnit, StartsAndEndsTheSharedBitmapAndTheDrawStyle) {
  TDateTimeCalendarPickerDrawStyleVd* started = DateTimeCalendarPickerDrawStyleVd();
  ASSERT_NE(started, nullptr);
  ASSERT_NE(DateTimeCalendarPickersSharedBitmapVd(), nullptr);
  FinalizeDateTimeCalendarPickersVd();
  EXPECT_EQ(DateTimeCalendarPickerDrawStyleVd(), nullptr);
  EXPECT_EQ(DateTimeCalendarPickersSharedBitmapVd(), nullptr);
  // Needed beyond this test too: the font test uses the global draw style, which is null until the
  // unit is started again.
  InitializeDateTimeCalendarPickersVd();
  EXPECT_NE(DateTimeCalendarPickerDrawStyleVd(), nullptr);
  EXPECT_NE(DateTimeCalendarPickersSharedBitmapVd(), nullptr);

  // An installed style replaces the global one and hands it back to its caller.
  auto* mine = rtl::Create<TDateTimeCalendarPickerDrawStyleVd>();
  // The setter does not free the style it replaces; that one now belongs to the caller, who has to
  // keep it to put it back.
  TDateTimeCalendarPickerDrawStyleVd* previous = SetDateTimeCalendarPickerDrawStyleVd(mine);
  EXPECT_EQ(DateTimeCalendarPickerDrawStyleVd(), mine);
  // Putting the previous style back returns the test's own one, which is no longer installed and
  // can be freed here.
  rtl::Free(SetDateTimeCalendarPickerDrawStyleVd(previous));
}

}  // namespace
