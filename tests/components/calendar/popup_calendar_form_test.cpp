// The drop-down calendar as the date-time edit control drives it: made through the
// manager's class, set up through its interface, shown at a point and closed by a
// confirmation, by Escape, by the caller or by losing the activation.

#include "components/calendar/popup_calendar_form.h"

#include <gtest/gtest.h>

#include <vector>

#include "components/calendar/time_calendar_view.h"
#include "components/tools/vd_manager.h"
#include "platform/win/backend.h"
#include "platform/win/keys.h"
#include "platform/win/window.h"
#include "tests/components/calendar/calendar_fixture.h"

namespace {

using namespace vd;
using vd_test::CalendarTest;

struct TCalendarCloseRecord {
  bool Accept;
  rtl::TDateTime Value;
  bool ParamsFreed;
};

class PopupCalendarForm : public CalendarTest {
 protected:
  PopupCalendarForm() {
    // Nothing here animates; a clock that moves on every read would keep the views'
    // timers due for ever.
    H.Clock().SetAutoAdvance(0);
    Popup = static_cast<TPopupDateTimeCalendarFormVd*>(VoDidManager()->PopupDateTimePickerClass()->CreateComponent(Form));
    EXPECT_TRUE(rtl::Supports(static_cast<TCustomDropDownFormVd*>(Popup), Intf));
  }
  // The edit control's road: units, font, size, then the popup at Pos.
  void Open(TCalendarDateTimeUnitsVd Units, rtl::TDateTime Value, gfx::TPoint Pos = {120, 140}) {
    Intf->SetTimeUnits(Units);
    Intf->SetPickerFont(Form->Font());
    Intf->UpdateSize();
    Intf->ShowPopupAt(Pos, [this](ui::TWinControl*, bool Accept) {
      Closes.push_back({Accept, Intf->GetDateTime(), DynVarsLeft() == 0});
      if (CancelInCallback) Intf->CancelPopup();
    }, Value);
    H.Pump();
  }

  // The opening's variable collections the form still owns.
  int DynVarsLeft() const {
    int n = 0;
    for (int i = 0; i < Popup->ComponentCount(); ++i)
      if (dynamic_cast<TDynVarsVd*>(Popup->Components(i)) != nullptr) ++n;
    return n;
  }

  TPopupDateTimeCalendarFormVd* Popup = nullptr;
  IPopupDateTimePickerVd* Intf = nullptr;
  std::vector<TCalendarCloseRecord> Closes;
  bool CancelInCallback = true;
};

TEST_F(PopupCalendarForm, TheManagersClassMakesABareFormAroundOnePicker) {
  ASSERT_NE(Intf, nullptr);
  EXPECT_EQ(TDropDownFormElementsVd{}, Popup->FormElements());
  EXPECT_EQ(0, Popup->BorderWidth());
  EXPECT_TRUE(Popup->KeyPreview());
  EXPECT_EQ(ui::fsStayOnTop, Popup->FormStyle());
  EXPECT_EQ(Popup, Popup->Calendar->Parent());
  EXPECT_EQ(0, Popup->Calendar->Left());
  EXPECT_EQ(0, Popup->Calendar->Top());
  EXPECT_EQ((TCalendarDateTimeUnitsVd{cdtuYearVd, cdtuMonthVd, cdtuDayVd, cdtuHourVd, cdtuMinuteVd, cdtuSecondVd}),
            Intf->GetTimeUnits());
  EXPECT_NEAR(rtl::Now(), Intf->GetDateTime(), 1.0 / 24);
  EXPECT_TRUE(Intf->Query3());
  EXPECT_TRUE(Intf->Query4());
}

TEST_F(PopupCalendarForm, TheEditControlsRoadSetsUpAndShowsAtThePoint) {
  auto font = rtl::MakeOwned<gfx::TFont>();
  font->SetSize(10);
  Intf->SetTimeUnits({cdtuHourVd, cdtuMinuteVd});
  EXPECT_EQ(Popup->Calendar->TimeView(), Popup->Calendar->CurrentCalendarView());
  Intf->SetPickerFont(font.get());
  EXPECT_EQ(11, Popup->Calendar->Font()->Size());
  EXPECT_EQ(u"Segoe UI", Popup->Calendar->Font()->Name());
  Intf->SetPickerFont(font.get());
  EXPECT_EQ(11, Popup->Calendar->Font()->Size());
  Intf->UpdateSize();
  rtl::Integer w = 0, h = 0;
  Popup->Calendar->CalcRecommendedSize(w, h);
  EXPECT_EQ(w, Popup->Calendar->ClientWidth());
  EXPECT_EQ(h, Popup->Calendar->ClientHeight());
  EXPECT_EQ(Popup->Calendar->Width(), Popup->Width());
  EXPECT_EQ(Popup->Calendar->Height(), Popup->Height());

  Intf->ShowPopupAt({120, 140}, [this](ui::TWinControl*, bool Accept) { Closes.push_back({Accept, 0, true}); },
                    At(2024, 3, 15, 9, 30));
  // Back at once, shown and active at the point, left-aligned with it.
  EXPECT_TRUE(Popup->Visible());
  EXPECT_EQ(120, Popup->Left());
  EXPECT_EQ(141, Popup->Top());
  EXPECT_EQ(At(2024, 3, 15, 9, 30), Intf->GetDateTime());
  EXPECT_TRUE(Closes.empty());
  Intf->CancelPopup();
}

TEST_F(PopupCalendarForm, FreedWhileOpenItCallsNoOneBackAndLeavesNothingBehind) {
  Open({cdtuYearVd, cdtuMonthVd, cdtuDayVd}, At(2024, 3, 15));
  ASSERT_TRUE(Popup->Visible());
  rtl::Free(Popup);
  Popup = nullptr;
  H.Pump();
  // The leak checker of the sanitizer build sees the showing's parameters if they stay.
  EXPECT_TRUE(Closes.empty());
}

TEST_F(PopupCalendarForm, ConfirmationsCloseOnceWithTheChoice) {
  // A day click where the days are the finest unit.
  Open({cdtuYearVd, cdtuMonthVd, cdtuDayVd}, At(2024, 3, 15));
  TDaysCalendarViewVd* days = Popup->Calendar->DaysView();
  rtl::TDateTime clicked = 0;
  gfx::TRect cell = days->CellRect(3, 3);
  ASSERT_TRUE(days->TryDateFromCell(TGridCoord{3, 3}, clicked));
  CancelInCallback = false;
  H.Click(days->Handle(), gfx::TPoint{cell.Left + 2, cell.Top + 2});
  H.Pump();
  ASSERT_EQ(1u, Closes.size());
  EXPECT_TRUE(Closes[0].Accept);
  EXPECT_TRUE(Closes[0].ParamsFreed);
  EXPECT_TRUE(rtl::SameDate(clicked, Closes[0].Value));
  EXPECT_FALSE(Popup->Visible());

  // The today label on today.
  Closes.clear();
  Open({cdtuYearVd, cdtuMonthVd, cdtuDayVd}, rtl::Date());
  H.Click(Popup->Calendar->Handle(), gfx::TPoint{Popup->Calendar->TodayInfo()->Left() + 3,
                                                 Popup->Calendar->TodayInfo()->Top() + 3});
  H.Pump();
  ASSERT_EQ(1u, Closes.size());
  EXPECT_TRUE(Closes[0].Accept);

  // The time view's OK cell, reached from the days view; showing again with the same
  // units goes back to the time view.
  Closes.clear();
  const TCalendarDateTimeUnitsVd units{cdtuYearVd, cdtuMonthVd, cdtuDayVd, cdtuHourVd, cdtuMinuteVd};
  Open(units, At(2024, 3, 15, 9, 30));
  Popup->Calendar->DaysView()->ZoomCalendarView(true, false);
  TTimeCalendarViewVd* time = Popup->Calendar->TimeView();
  ASSERT_EQ(time, Popup->Calendar->CurrentCalendarView());
  const gfx::TRect ok = time->CellRect(time->OkButtonCol(), 5);
  H.Click(time->Handle(), gfx::TPoint{ok.Left + 2, ok.Top + 2});
  H.Pump();
  ASSERT_EQ(1u, Closes.size());
  EXPECT_TRUE(Closes[0].Accept);
  EXPECT_EQ(Text(At(2024, 3, 15, 9, 30)), Text(Closes[0].Value));
  EXPECT_FALSE(Popup->Visible());
  Open(units, At(2024, 3, 15, 9, 30));
  EXPECT_EQ(time, Popup->Calendar->CurrentCalendarView());
  Intf->CancelPopup();
}

TEST_F(PopupCalendarForm, EscapeCancelAndDeactivationCloseWithoutAccepting) {
  const rtl::TDateTime value = At(2024, 3, 15, 9, 30);
  Open({cdtuYearVd, cdtuMonthVd, cdtuDayVd}, value);
  Popup->Calendar->NextPeriod(false);
  H.Press(win::VK_ESCAPE);
  H.Pump();
  ASSERT_EQ(1u, Closes.size());
  EXPECT_FALSE(Closes[0].Accept);
  EXPECT_TRUE(Closes[0].ParamsFreed);
  EXPECT_FALSE(Popup->Visible());

  Closes.clear();
  Open({cdtuYearVd, cdtuMonthVd, cdtuDayVd}, value);
  Intf->CancelPopup();
  H.Pump();
  ASSERT_EQ(1u, Closes.size());
  EXPECT_FALSE(Closes[0].Accept);

  Closes.clear();
  Open({cdtuYearVd, cdtuMonthVd, cdtuDayVd}, value);
  H.Click(Form->Handle(), gfx::TPoint{5, 5});
  H.Pump();
  ASSERT_EQ(1u, Closes.size());
  EXPECT_FALSE(Closes[0].Accept);
}

TEST_F(PopupCalendarForm, ShowingAgainKeepsTheViewUnlessTheUnitsChange) {
  CancelInCallback = true;
  Open({cdtuYearVd, cdtuMonthVd, cdtuDayVd, cdtuHourVd, cdtuMinuteVd}, At(2024, 3, 15, 9, 30));
  Popup->Calendar->DaysView()->ZoomCalendarView(true, false);
  ASSERT_EQ(Popup->Calendar->TimeView(), Popup->Calendar->CurrentCalendarView());
  Intf->CancelPopup();
  H.Pump();
  Open({cdtuYearVd, cdtuMonthVd, cdtuDayVd, cdtuHourVd, cdtuMinuteVd}, At(2024, 3, 15, 9, 30));
  EXPECT_EQ(Popup->Calendar->TimeView(), Popup->Calendar->CurrentCalendarView());
  Intf->CancelPopup();
  H.Pump();
  Open({cdtuYearVd, cdtuMonthVd, cdtuDayVd}, At(2024, 3, 15, 9, 30));
  EXPECT_EQ(Popup->Calendar->DaysView(), Popup->Calendar->CurrentCalendarView());
  Intf->CancelPopup();
  EXPECT_EQ(3u, Closes.size());
}

}  // namespace
