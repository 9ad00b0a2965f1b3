/*
 * Drives the whole program against a headless window system, a virtual clock and a double of the
 * clinic service. Each test calls Start, queues its steps with OnIdle and then calls Run, which
 * blocks and executes the steps from the message loop until one of them calls Terminate.
 * Expectations therefore sit inside the steps, and the check after Run that no idle step is left
 * proves that they all ran. Steps commonly clear the double's request log first, so that later
 * counts cover only what the step itself caused.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/rtl/string_list.h"
#include "platform/ui/control_types.h"
#include "platform/win/dialogs.h"
#include "platform/win/keys.h"
#include "tests/app/startup/startup_fixture.h"

namespace startup_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::Not;

// Reads the live store the program shares, not the settings file, so it shows a new value whether
// or not it has been saved.
rtl::Integer StoredInt(const rtl::String& Key) { return app::TParamsManager::GetInstance()->GetParamsInt(Key); }

// --- Slides turning, and the slide list agrees.

TEST_F(StartupTest, SlidesTurnEveryTenSecondsWithoutServiceTrafficAndTheSlideListAgrees) {
  FStartup.Start();
  H.OnIdle([&] {
    FDouble.ClearRequests();
    struct Turn {
      int Slide;
      std::vector<std::string> Shown;
      std::vector<std::string> NotShown;
    };
    // Seven doctors at three a slide make slides of 3, 3 and 1. The display starts on slide 2, so
    // the turns go 3, 1, 2 and include the wrap from last to first.
    const std::vector<Turn> turns{
        {3, {"Соколов"}, {"Морозова", "Васильев", "Смирнова", "Попова", "Алексеев", "Иванова"}},
        {1, {"Морозова", "Васильев", "Смирнова"}, {"Соколов", "Попова", "Алексеев", "Иванова"}},
        {2, {"Попова", "Алексеев", "Иванова"}, {"Соколов", "Морозова", "Васильев", "Смирнова"}}};
    for (const Turn& turn : turns) {
      H.Advance(10000);
      EXPECT_EQ(Viewer()->SlideNumber(), turn.Slide);
      EXPECT_EQ(StoredInt(u"Viewer.Slide.Number"), turn.Slide);
      const std::string page = Page();
      EXPECT_THAT(page, HasSubstr("var perSlide=3;"));
      for (const std::string& name : turn.Shown) EXPECT_THAT(page, HasSubstr(name)) << "slide " << turn.Slide;
      for (const std::string& name : turn.NotShown) EXPECT_THAT(page, Not(HasSubstr(name))) << "slide " << turn.Slide;
    }
    // Nothing was asked of the service over three turns, so the slides came from the data loaded
    // at start-up.
    EXPECT_EQ(FDouble.RequestCount(), 0u);

    // The list of slides, from the options window without changes: no question.
    Options()->TrayIcon1()->DeliverDoubleClick();
    ASSERT_TRUE(Options()->Visible());
    H.Click(Options()->BitBtn5()->Handle());
    ASSERT_TRUE(app::frmSlids->Visible());
    const rtl::TStrings* lines = app::frmSlids->Conent()->Lines();
    std::vector<int> headers;
    bool morozova = false;
    for (rtl::Integer i = 0; i < lines->Count(); ++i) {
      const rtl::String line = lines->Strings(i);
      // rfind with position 0 tests only the start of the line. The header's number must equal its
      // place in the list, which catches a skipped or repeated slide.
      if (line.rfind(u"Слайд №", 0) == 0) {
        headers.push_back(static_cast<int>(i));
        EXPECT_EQ(line, u"Слайд №" + rtl::IntToStr(static_cast<rtl::Integer>(headers.size())));
      }
      if (line == u"1\tВрач УЗИ\tУЗИ-2\t08:00-20:00\tМорозова Татьяна Юрьевна  \t") morozova = true;
    }
    ASSERT_EQ(headers.size(), 3u);
    EXPECT_TRUE(morozova);
    // Slides 2 and 3 are set off by an empty line before their rule and header.
    for (std::size_t h = 1; h < headers.size(); ++h) {
      // Keeps the index below from going negative: the header has the rule one line above it and
      // the empty line two above.
      ASSERT_GE(headers[h], 2);
      EXPECT_EQ(lines->Strings(headers[h] - 2), u"");
    }
    // The first slide has nothing to be set off from, so the list must not open with an empty
    // line.
    EXPECT_NE(lines->Strings(0), u"");
    EXPECT_EQ(FDouble.RequestCount(), 0u);
    EXPECT_TRUE(H.Dialogs().empty());
    ui::Application()->Terminate();
  });
  FStartup.Run();
  EXPECT_EQ(H.IdleStepsLeft(), 0u);
}

// --- Refresh: token reuse, expiry and renewal.

TEST_F(StartupTest, RefreshReusesTheTokenRenewsItWhenRefusedOrOldAndRefreshDoesNotMoveTheTimer) {
  FStartup.Start();
  H.OnIdle([&] {
    Options()->TrayIcon1()->DeliverDoubleClick();
    ASSERT_TRUE(Options()->Visible());
    // Zero stops the slide timer, so slide 2 stays up for the whole test and changes of the page
    // come from refreshes. The update interval is in minutes: 1 becomes 60000 ms.
    Options()->edSlideInterval()->SetValue(0);
    Options()->edUpdateInterval()->SetValue(1);
    FDouble.ClearRequests();
    H.Click(Options()->BitBtn2()->Handle());
    EXPECT_EQ(Viewer()->tmUpdateInterval()->Interval(), 60000u);
    EXPECT_TRUE(Viewer()->tmUpdateInterval()->Enabled());
    EXPECT_FALSE(Viewer()->tmSlideInterval()->Enabled());
    EXPECT_EQ(FDouble.RequestCount(), 0u);

    // A changed period shows at the next refresh, loaded with the token of start-up.
    FDouble.EditData([](peers::ClinicDataSet& data) { data.FindDoctor(101)->Periods[1] = {{"09:00", "14:00"}}; });
    H.Advance(60000);
    EXPECT_THAT(Methods(), ElementsAre("schedule"));
    // Still one token: the refresh did not log in again.
    ASSERT_EQ(FDouble.IssuedTokens().size(), 1u);
    EXPECT_EQ(FDouble.Requests()[0].Params["token"], FDouble.IssuedTokens()[0]);
    EXPECT_EQ(Viewer()->SlideNumber(), 2);
    EXPECT_THAT(Page(), HasSubstr("Иванова"));
    EXPECT_THAT(Page(), HasSubstr("09:00-14:00"));

    // The service forgot its tokens: the refused call is made again after a login.
    FDouble.InvalidateTokens();
    FDouble.ClearRequests();
    // Taken before the refused refresh, to show later that the renewed call also reached the page.
    const int pagesBefore = Engine()->PagesLoaded();
    H.Advance(60000);
    EXPECT_THAT(Methods(), ElementsAre("schedule", "Auth.Login", "schedule"));
    const std::vector<peers::ClinicRequest> renewed = FDouble.Requests();
    ASSERT_EQ(renewed.size(), 3u);
    ASSERT_EQ(FDouble.IssuedTokens().size(), 2u);
    EXPECT_EQ(renewed[0].Params["token"], FDouble.IssuedTokens()[0]);
    EXPECT_EQ(renewed[2].Params["token"], FDouble.IssuedTokens()[1]);
    // The repeated call keeps the id of the refused one and carries the new token.
    EXPECT_EQ(renewed[2].Id, renewed[0].Id);
    EXPECT_GT(Engine()->PagesLoaded(), pagesBefore);
    EXPECT_THAT(Page(), HasSubstr("09:00-14:00"));
    EXPECT_TRUE(H.Dialogs().empty());

    // A token is reused for 59 minutes after its login, then the refresh logs in first.
    FDouble.ClearRequests();
    // Counted from the login just made, at minute 0: the refreshes at minutes 1 to 58 reuse its
    // token, and the one at minute 59, in the next Advance, logs in first.
    H.Advance(58 * 60000);
    EXPECT_EQ(FDouble.Requests("schedule").size(), 58u);
    EXPECT_TRUE(FDouble.Requests("Auth.Login").empty());
    FDouble.ClearRequests();
    H.Advance(60000);
    EXPECT_THAT(Methods(), ElementsAre("Auth.Login", "schedule"));

    // "Обновить" reloads once and the refresh still comes a minute after the last one.
    H.Advance(30000);
    FDouble.ClearRequests();
    H.Click(Options()->BitBtn4()->Handle());
    EXPECT_THAT(Methods(), ElementsAre("schedule"));
    EXPECT_TRUE(Viewer()->tmUpdateInterval()->Enabled());
    // The calls themselves take a few virtual milliseconds, hence the second of slack.
    H.Advance(29000);
    // 30 s before the click and 29 s after it make 59 s since the last timed refresh, so only the
    // click's request is there. Two seconds later, at 61 s, the timer's own has come. Had the
    // click restarted the timer, that would have been due only at 90 s.
    EXPECT_EQ(FDouble.RequestCount(), 1u);
    H.Advance(2000);
    EXPECT_EQ(FDouble.RequestCount(), 2u);
    EXPECT_TRUE(H.Dialogs().empty());
    ui::Application()->Terminate();
  });
  FStartup.Run();
  EXPECT_EQ(H.IdleStepsLeft(), 0u);
  EXPECT_TRUE(FDouble.Violations().empty());
}

// --- The week timetable via "Обновить".

TEST_F(StartupTest, RefreshAfterChoosingTheWeekSavesOnYesAndLoadsTheWeekOnce) {
  FStartup.Start();
  H.OnIdle([&] {
    Options()->TrayIcon1()->DeliverDoubleClick();
    ASSERT_TRUE(Options()->Visible());
    Options()->edScheduleType()->SetItemIndex(1);
    FDouble.ClearRequests();
    // The answer is queued before the click, because the box opens and waits inside the click.
    // That no answer is left afterwards proves the box appeared.
    H.AnswerNextMessageBox(win::IDYES, u"Параметры изменились, сохранить их перед обновлением?");
    H.Click(Options()->BitBtn4()->Handle());
    EXPECT_EQ(H.AnswersLeft(), 0u);
    EXPECT_EQ(StoredInt(u"Viewer.Schedule.Type"), 1);
    EXPECT_EQ(Viewer()->ScheduleType(), 1);
    const std::vector<peers::ClinicRequest> requests = FDouble.Requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].Method, "schedule");
    // The clock stands at Monday 2024-05-20, so the week asked for runs from that midnight to the
    // last second of Sunday the 26th, in the clinic's +03:00.
    EXPECT_EQ(requests[0].Params["beginTime"], "2024-05-20T00:00:00+03:00");
    EXPECT_EQ(requests[0].Params["endTime"], "2024-05-26T23:59:59+03:00");

    const std::string page = Page();
    // The page must open with the week template's own text, so the day template is no longer in
    // use.
    EXPECT_EQ(page.rfind("<html>week: [", 0), 0u) << page.substr(0, 80);
    const std::size_t monday = page.find("20.05.2024"), sunday = page.find("26.05.2024");
    ASSERT_NE(monday, std::string::npos);
    ASSERT_NE(sunday, std::string::npos);
    EXPECT_LT(monday, sunday);
    // Together with the check above, each day of the week is on the page and lies between Monday
    // and Sunday.
    for (const char* day : {"21.05.2024", "22.05.2024", "23.05.2024", "24.05.2024", "25.05.2024"}) {
      const std::size_t at = page.find(day);
      EXPECT_GT(at, monday) << day;
      EXPECT_LT(at, sunday) << day;
    }
    EXPECT_THAT(page, HasSubstr("{day:\"25.05.2024\",worktime:\"09:00-13:00\",info:\"\"}"));
    EXPECT_FALSE(Viewer()->tmUpdateInterval()->Enabled());

    // The next slides come from the same week: Соколов's Sunday hours, then Смирнова's
    // Thursday away, with no further request.
    H.Advance(10000);
    EXPECT_EQ(Viewer()->SlideNumber(), 3);
    EXPECT_EQ(Page().rfind("<html>week: [", 0), 0u);
    EXPECT_THAT(Page(), HasSubstr("{day:\"26.05.2024\",worktime:\"09:00-15:00\",info:\"\"}"));
    H.Advance(10000);
    EXPECT_EQ(Viewer()->SlideNumber(), 1);
    EXPECT_THAT(Page(), HasSubstr("{day:\"23.05.2024\",worktime:\"\",info:\"Курсы повышения квалификации\"}"));
    EXPECT_EQ(FDouble.RequestCount(), 1u);
    ui::Application()->Terminate();
  });
  FStartup.Run();
  EXPECT_EQ(H.IdleStepsLeft(), 0u);
  EXPECT_EQ(H.Dialogs().size(), 1u);
}

// --- Options through the running program: what the options tests do in-process, here
// with the buttons clicked and the loop's idle updates in between.

TEST_F(StartupTest, ApplyingFromTheWindowValidatesResplitsTheSlidesAndClosingWithNoKeepsTheViewer) {
  FStartup.Start();
  H.OnIdle([&] {
    Options()->TrayIcon1()->DeliverDoubleClick();
    ASSERT_TRUE(Options()->Visible());
    FDouble.ClearRequests();

    // No clinic: the box, nothing stored, and the current slide is shown again.
    const int pages = Engine()->PagesLoaded();
    // -1 clears the selection, which is what the apply must refuse.
    Options()->cbClinics()->SetItemIndex(-1);
    H.AnswerNextMessageBox(win::IDOK, u"Выберите учреждение, для которого отображать расписание");
    H.Click(Options()->BitBtn2()->Handle());
    EXPECT_EQ(H.AnswersLeft(), 0u);
    EXPECT_EQ(StoredInt(u"Clinic.Id"), 1);
    EXPECT_EQ(Engine()->PagesLoaded(), pages + 1);
    EXPECT_EQ(FDouble.RequestCount(), 0u);
    // The clinic is chosen again, or the next apply would stop at the same check.
    Options()->cbClinics()->SetItemIndex(0);

    // Four a slide: slide 2 now holds the last three doctors.
    Options()->edSlidePeopleCount()->SetValue(4);
    H.Click(Options()->BitBtn2()->Handle());
    EXPECT_EQ(StoredInt(u"Viewer.Slide.People.Count"), 4);
    EXPECT_EQ(Viewer()->SlideNumber(), 2);
    const std::string page = Page();
    EXPECT_THAT(page, HasSubstr("var perSlide=4;"));
    const std::size_t alekseev = page.find("Алексеев"), ivanova = page.find("Иванова"), sokolov = page.find("Соколов");
    ASSERT_NE(alekseev, std::string::npos);
    EXPECT_LT(alekseev, ivanova);
    EXPECT_LT(ivanova, sokolov);
    // A name not found gives npos, the largest value, which would pass the comparison above; this
    // line catches that.
    EXPECT_NE(sokolov, std::string::npos);
    EXPECT_EQ(page.find("Попова"), std::string::npos);
    EXPECT_EQ(FDouble.RequestCount(), 0u);
  });
  // A step of its own, so that the loop's idle update runs first and brings the captions up to
  // date with the two slides.
  H.OnIdle([&] {
    EXPECT_EQ(Options()->lbSlideCount()->Caption(), u"из 2");
    EXPECT_EQ(Options()->lbDoctors()->Caption(), u"(от 1 до 7)");

    // A change closed with No: hidden to the tray, the viewer as it was.
    Options()->edSlideInterval()->SetValue(25);
    H.AnswerNextMessageBox(win::IDNO, u"Параметры изменились, сохранить?");
    H.Click(Options()->BitBtn3()->Handle());
    EXPECT_EQ(H.AnswersLeft(), 0u);
    EXPECT_FALSE(Options()->Visible());
    EXPECT_TRUE(TrayShowing());
    EXPECT_EQ(Viewer()->SlideInterval(), 10);
    EXPECT_EQ(StoredInt(u"Viewer.Slide.Interval"), 10);
    // Opening the window again shows the stored 10, so the 25 answered with No is gone from the
    // edit field too.
    Options()->TrayIcon1()->DeliverDoubleClick();
    EXPECT_EQ(Options()->edSlideInterval()->Value(), 10);
    ui::Application()->Terminate();
  });
  FStartup.Run();
  EXPECT_EQ(H.IdleStepsLeft(), 0u);
  // Two boxes in all: the missing clinic and the question on closing. The apply with four a slide
  // opened none.
  EXPECT_EQ(H.Dialogs().size(), 2u);
}

TEST_F(StartupTest, TheTrayMenuHidesTheDisplayAndTheWindowShowsItAgainOnTheChosenMonitor) {
  FStartup.Start();
  // Outlives the steps, as it is filled inside the menu's loop and checked after Run.
  std::vector<rtl::String> captions;
  // Opening the menu starts its own loop, which runs the next idle step. Opening and choosing must
  // therefore be separate steps, queued in this order.
  H.OnIdle([&] { OpenTrayMenu(); });
  H.OnIdle([&] {
    ui::TMenuItem* items = Options()->PopupMenu1()->Items();
    for (int i = 0; i < items->Count(); ++i) captions.push_back(ui::StripHotkey(items->Items(i)->Caption()));
    ChooseMenuItem(u"Скрыть расписание");
  });
  H.OnIdle([&] {
    EXPECT_FALSE(Viewer()->Visible());
    EXPECT_NE(Viewer()->BorderStyle(), ui::bsNone);
    // Hiding is also stored, as "0", not just done to the window.
    EXPECT_EQ(app::TParamsManager::GetInstance()->GetParamsStr(u"Viewer.Monitor.Visible"), u"0");
    EXPECT_FALSE(Options()->Visible());
    OpenTrayMenu();
  });
  H.OnIdle([&] {
    EXPECT_EQ(ui::StripHotkey(Options()->actSwitchState()->Caption()), u"Показать расписание");
    // Closes the menu without choosing, so its loop ends and the display stays hidden for the next
    // step.
    H.Press(win::VK_ESCAPE);
  });
  H.OnIdle([&] {
    // From the shown window: applied first without a box, then shown on its monitor.
    Options()->TrayIcon1()->DeliverDoubleClick();
    ASSERT_TRUE(Options()->Visible());
    EXPECT_EQ(Options()->BitBtn1()->Caption(), u"Показать расписание");
    // A pending edit, to show that the button applies it before showing the display.
    Options()->edSlidePeopleCount()->SetValue(4);
    H.Click(Options()->BitBtn1()->Handle());
    EXPECT_TRUE(H.Dialogs().empty());
    EXPECT_EQ(StoredInt(u"Viewer.Slide.People.Count"), 4);
    EXPECT_TRUE(Viewer()->Visible());
    EXPECT_EQ(Viewer()->BorderStyle(), ui::bsNone);
    // The second monitor's full rectangle: 1280 wide, starting at the right edge of the first,
    // 1920.
    EXPECT_EQ(Viewer()->BoundsRect(), (ui::TRect{1920, 0, 3200, 1024}));
    EXPECT_EQ(Options()->FormStyle(), ui::fsStayOnTop);

    // The first monitor, applied while shown, moves the display there.
    Options()->cbMonitors()->SetItemIndex(0);
    EXPECT_EQ(Options()->cbMonitors()->Text(), u"№1 Освновной");
    H.Click(Options()->BitBtn2()->Handle());
    // Applying is enough to move the visible display: it now fills the first monitor, with no
    // hiding and showing in between.
    EXPECT_EQ(Viewer()->BoundsRect(), (ui::TRect{0, 0, 1920, 1080}));
    EXPECT_EQ(StoredInt(u"Viewer.Monitor"), 0);
    ui::Application()->Terminate();
  });
  FStartup.Run();
  EXPECT_EQ(H.IdleStepsLeft(), 0u);
  EXPECT_THAT(captions, ElementsAre(u"Настройки", u"Скрыть расписание", u"-", u"Выход"));
}

}  // namespace
}  // namespace startup_testing
