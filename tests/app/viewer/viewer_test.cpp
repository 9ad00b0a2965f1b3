/*
 * Drives the viewer window through a simulated desktop, browser, clock and clinic service, and
 * checks what it shows, stores and logs. Keys are set first, CreateModule then writes them and
 * loads the timetable, and CreateViewer reads both, so a key set later goes straight into the live
 * settings store. Time moves when a test advances the clock, which lets timers fire at exact
 * moments. Pumping messages lets the browser finish a page, and the slide timer starts from there.
 * Tests that switch automatic completion off finish navigations by hand to hold the viewer in its
 * waiting states.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/ui/forms.h"
#include "platform/win/dialogs.h"
#include "platform/win/messages.h"
#include "tests/app/log_capture.h"
#include "tests/app/viewer/viewer_fixture.h"

namespace viewer_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// --- Creation.

TEST_F(ViewerTest, CreationShowsTheStoredSlideBorderlessOnTheStoredMonitor) {
  CreateModule();
  app::TfrmViewer* v = CreateViewer();
  // The browser draws the slide: its interval starts from there.
  H.Pump();

  EXPECT_TRUE(v->Visible());
  EXPECT_TRUE(v->Fullscreen());
  EXPECT_EQ(v->BorderStyle(), ui::bsNone);
  // Monitor 1 spans x from 1920 to 3200, and the borderless window covers all of its 1280 by 1024.
  EXPECT_EQ(v->BoundsRect(), (ui::TRect{1920, 0, 3200, 1024}));
  EXPECT_THAT(Engine()->Navigations(), ElementsAre(u"about:blank"));
  EXPECT_EQ(Engine()->PagesLoaded(), 1);
  EXPECT_EQ(Engine()->Encoding(), u"utf-8");
  // Slide 2 of three doctors per slide: the sample's 4th to 6th records, in list order.
  EXPECT_THAT(Names(), ElementsAre("Попова О.И.", "Алексеев Д.С.", "Иванова М.П."));
  // Records are joined by a comma, a line break and a tab, so the page's script receives one list.
  EXPECT_THAT(Page(), HasSubstr("\"},\r\n\t{workname:\"Алексеев Д.С.\""));
  EXPECT_THAT(Page(), HasSubstr("var perSlide=3;"));
  // The interval is stored in seconds and armed in milliseconds: 10 becomes 10000.
  EXPECT_EQ(v->tmSlideInterval()->Interval(), 10000u);
  EXPECT_TRUE(v->tmSlideInterval()->Enabled());
  EXPECT_FALSE(v->tmUpdateInterval()->Enabled());
  EXPECT_EQ(v->SlideInterval(), 10);
  EXPECT_EQ(v->SlidePeopleCount(), 3);
  EXPECT_EQ(v->SlideNumber(), 2);
  EXPECT_EQ(v->ClinicID(), 1);
  EXPECT_EQ(v->MonitorNumber(), 1);
  EXPECT_EQ(v->BeginTime(), rtl::EncodeTime(8, 0, 0, 0));
  EXPECT_EQ(v->EndTime(), rtl::EncodeTime(20, 0, 0, 0));
  EXPECT_EQ(v->RecordCount(), 7);
}

TEST_F(ViewerTest, CreationHiddenShowsNothingAndWritesNothing) {
  SetKey("Viewer.Monitor.Visible", "0");
  SetKey("Clinic.Department.Use", "1");
  SetKey("Clinic.Department.List", "3,5");
  SetKey("Viewer.Schedule.Type", "1");
  CreateModule();
  app::TfrmViewer* v = CreateViewer();

  EXPECT_FALSE(v->Visible());
  EXPECT_FALSE(v->Fullscreen());
  EXPECT_EQ(v->BorderStyle(), ui::bsSizeable);
  EXPECT_TRUE(Engine()->Navigations().empty());
  EXPECT_FALSE(v->tmSlideInterval()->Enabled());
  EXPECT_EQ(v->DepartmentOnly(), 1);
  EXPECT_EQ(v->DepartmentList(), u"3,5");
  EXPECT_EQ(v->ScheduleType(), 1);
  // Creating the hidden window must not write its state back: both keys keep the text they had in
  // the file.
  EXPECT_EQ(Stored(u"Viewer.Monitor.Visible"), "0");
  EXPECT_EQ(Stored(u"Viewer.Slide.Number"), "2");
}

// An unattended display restarted at night must go on refreshing.
TEST_F(ViewerTest, StoredRefreshIntervalArmsTheRefreshTimerAtCreation) {
  // Minutes stored, interval armed; a number beyond any timer runs at the longest one.
  for (const auto& [stored, interval] : {std::pair{"5", 300000u}, std::pair{"100000", 2147483647u}}) {
    // Five minutes are 5 * 60000 = 300000 ms. For 100000 minutes the product is 6000000000, past
    // the longest timer of 2147483647 ms, so the interval is capped there while the stored text
    // stays.
    SCOPED_TRACE(stored);
    SetKey("Viewer.Update.Schedule.Interval", stored);
    CreateModule();
    app::TfrmViewer* v = CreateViewer();
    EXPECT_TRUE(v->tmUpdateInterval()->Enabled());
    EXPECT_EQ(v->tmUpdateInterval()->Interval(), interval);
    EXPECT_EQ(Stored(u"Viewer.Update.Schedule.Interval"), stored);
    // The next pass builds its own module and viewer, so this pair has to go first.
    FreeViewerAndModule();
  }
}

TEST_F(ViewerTest, StoredMonitorBeyondTheCountFallsBackToMonitor0) {
  SetKey("Viewer.Monitor", "5");
  CreateModule();
  app::TfrmViewer* v = CreateViewer();
  EXPECT_TRUE(v->Visible());
  EXPECT_EQ(v->BoundsRect(), (ui::TRect{0, 0, 1920, 1080}));
  // The fallback affects placement alone; the number itself stays 5, so the chosen monitor is not
  // lost.
  EXPECT_EQ(v->MonitorNumber(), 5);
}

// --- Slides.

struct RotationCase {
  // Seconds, as text, the way the settings file holds them.
  const char* Interval;
  std::vector<int> FirstRecords;  // the first record's number on the page after each 10 s
};

class ViewerRotationTest : public ViewerTest, public ::testing::WithParamInterface<RotationCase> {};

TEST_P(ViewerRotationTest, TwentyFiveRecordsTenPerSlide) {
  SetKey("Viewer.Slide.Interval", GetParam().Interval);
  SetKey("Viewer.Slide.People.Count", "10");
  SetKey("Viewer.Slide.Number", "1");
  CreateModule();
  // This has to come after CreateModule, which loads the sample, and before CreateViewer, which
  // already builds the first page.
  FillRecords(25);
  app::TfrmViewer* v = CreateViewer();
  // The slide timer starts when the page is drawn; without this the 10 s steps below would not
  // line up with its ticks.
  H.Pump();
  EXPECT_EQ(Names(), Range(1, 10));
  const int before = Engine()->PagesLoaded();
  for (std::size_t i = 0; i < GetParam().FirstRecords.size(); ++i) {
    H.Advance(10000);
    const int first = GetParam().FirstRecords[i];
    // The last slide is short: from record 21 the range would reach 30, and is cut at 25.
    EXPECT_EQ(Names(), Range(first, std::min(first + 9, 25))) << "tick " << i;
    EXPECT_EQ(Stored(u"Viewer.Slide.Number"), std::to_string(v->SlideNumber()));
  }
  // With interval 0 the timer stays off, so 20 seconds pass without even a reload of the same
  // slide.
  if (std::string(GetParam().Interval) == "0") {
    EXPECT_EQ(Engine()->PagesLoaded(), before);
    EXPECT_FALSE(v->tmSlideInterval()->Enabled());
  }
}

// Ten seconds walks slides 2 and 3, wraps to 1 and goes on to 2; zero must stay on slide 1.
INSTANTIATE_TEST_SUITE_P(Slides, ViewerRotationTest,
                         ::testing::Values(RotationCase{"10", {11, 21, 1, 11}}, RotationCase{"0", {1, 1}}));

TEST_F(ViewerTest, OneSlideOfRecordsNeverArmsTheSlideTimerItself) {
  SetKey("Viewer.Slide.People.Count", "10");
  SetKey("Viewer.Slide.Number", "1");
  CreateModule();
  // Ten records at ten per slide fill exactly one slide, the edge where rotation has nothing to
  // turn to.
  FillRecords(10);
  app::TfrmViewer* v = CreateViewer();
  EXPECT_FALSE(v->tmSlideInterval()->Enabled());

  // A changed interval arms it once; the tick shows slide 1 again and does not re-arm.
  v->SetSlideInterval(5);
  EXPECT_TRUE(v->tmSlideInterval()->Enabled());
  EXPECT_EQ(v->tmSlideInterval()->Interval(), 5000u);
  EXPECT_EQ(Stored(u"Viewer.Slide.Interval"), "5");
  const int before = Engine()->PagesLoaded();
  H.Advance(5000);
  EXPECT_EQ(Engine()->PagesLoaded(), before + 1);
  EXPECT_EQ(Names(), Range(1, 10));
  EXPECT_EQ(v->SlideNumber(), 1);
  EXPECT_FALSE(v->tmSlideInterval()->Enabled());
}

TEST_F(ViewerTest, StoredSlideNumberOutsideTheTimetableShowsSlide1AndStoresIt) {
  // Seven doctors at three per slide make slides 1 to 3, so 9 lies above the range and 0 and -3
  // below it. The empty text stands for a missing key.
  for (const char* stored : {"", "0", "9", "-3"}) {
    SCOPED_TRACE(stored);
    if (*stored == 0)
      RemoveKey("Viewer.Slide.Number");
    else
      SetKey("Viewer.Slide.Number", stored);
    CreateModule();
    app::TfrmViewer* v = CreateViewer();
    EXPECT_THAT(Names(), ElementsAre("Морозова Т.Ю.", "Васильев П.А.", "Смирнова Е.А."));
    EXPECT_EQ(v->SlideNumber(), 1);
    EXPECT_EQ(Stored(u"Viewer.Slide.Number"), "1");
    FreeViewerAndModule();
  }
}

// A timetable with doctors is never shown as "no receptions", nor padded with empty rows:
// a count outside 1 to the bound is read as the nearest of the two and logged once.
TEST_F(ViewerTest, StoredPeoplePerSlideOutsideItsBoundsIsReplacedAndLogged) {
  const std::string bound = std::to_string(app::MaxSlidePeopleCount);
  const std::string beyond = std::to_string(app::MaxSlidePeopleCount + 1);
  struct TCase {
    std::string Stored;
    rtl::Integer Count;
    bool Logged;
  };
  // Text that is no number counts as 1, and a number too big for 32 bits counts as the upper
  // bound. The bound itself is in range and must not be logged, while one more than it must be.
  for (const TCase& c : {TCase{"0", 1, true}, TCase{"-1", 1, true}, TCase{"six", 1, true},
                         TCase{"99999999999", app::MaxSlidePeopleCount, true},
                         TCase{"2147483647", app::MaxSlidePeopleCount, true},
                         TCase{bound, app::MaxSlidePeopleCount, false}, TCase{beyond, app::MaxSlidePeopleCount, true},
                         TCase{"6", 6, false}}) {
    SCOPED_TRACE(c.Stored);
    SetKey("Viewer.Slide.People.Count", c.Stored);
    SetKey("Viewer.Slide.Number", "1");
    // The capture opens before the viewer is made, because the warning is logged during creation.
    apptest::LogCapture log(u"TfrmViewer", logging::Warn);
    CreateModule();
    app::TfrmViewer* v = CreateViewer();
    EXPECT_EQ(v->SlidePeopleCount(), c.Count);
    // The sample's seven doctors: the first slide lists as many as the count allows.
    EXPECT_EQ(Names().size(), static_cast<size_t>(std::min<rtl::Integer>(c.Count, 7)));
    EXPECT_THAT(Page(), HasSubstr("var perSlide=" + std::to_string(c.Count) + ";"));
    const auto warnings = log.Containing(u"Viewer.Slide.People.Count");
    if (c.Logged) {
      // Exactly one warning, although the count is also used to build the page, and it quotes the
      // stored text.
      ASSERT_EQ(warnings.size(), 1u);
      EXPECT_THAT(rtl::StringToUtf8(warnings[0]), HasSubstr("\"" + c.Stored + "\""));
    } else {
      EXPECT_TRUE(warnings.empty());
    }
    // The stored text stays as the operator wrote it.
    EXPECT_EQ(Stored(u"Viewer.Slide.People.Count"), c.Stored);
    FreeViewerAndModule();
  }
}

TEST_F(ViewerTest, SlideNumberSetterWrapsPastTheLastSlide) {
  SetKey("Viewer.Slide.People.Count", "10");
  SetKey("Viewer.Monitor.Visible", "0");
  CreateModule();
  FillRecords(25);
  app::TfrmViewer* v = CreateViewer();
  // Twenty-five records at ten per slide make three slides: 3 is kept, while 4 wraps to 1. The
  // wrapped number is what gets stored.
  v->SetSlideNumber(3);
  EXPECT_EQ(v->SlideNumber(), 3);
  EXPECT_EQ(Stored(u"Viewer.Slide.Number"), "3");
  v->SetSlideNumber(4);
  EXPECT_EQ(v->SlideNumber(), 1);
  EXPECT_EQ(Stored(u"Viewer.Slide.Number"), "1");
}

// --- The page.

TEST_F(ViewerTest, TemplateKeyIsBuiltFromTheStoredScheduleTypeText) {
  FDir.Write("bare.html", "bare [$DOCTOR_LIST$]");
  FDir.Write("typed.html", "typed [$DOCTOR_LIST$]");
  SetKey("Viewer.Schedule.Template", FDir.Native("bare.html"));
  SetKey("Viewer.Schedule.Template01", FDir.Native("typed.html"));
  // Without a type the key has no suffix, so the path comes from Viewer.Schedule.Template.
  RemoveKey("Viewer.Schedule.Type");
  CreateModule();
  app::TfrmViewer* v = CreateViewer();
  EXPECT_TRUE(Page().starts_with("bare ["));
  EXPECT_EQ(v->TemplatePath(), FDir.File("bare.html"));

  // The text as stored, not the number it reads as.
  Settings()->SetParamsStr(u"Viewer.Schedule.Type", u"01");
  // Type "01" leads to Viewer.Schedule.Template01. Going through the number 1 would look for
  // Template1 and miss this file.
  v->ShowSlide();
  H.Pump();
  EXPECT_TRUE(Page().starts_with("typed ["));
}

TEST_F(ViewerTest, PlaceholdersAreReplacedEverywhereListFirst) {
  // The list placeholder appears twice to show that every occurrence is replaced, and once in
  // lower case to show that matching is case-sensitive.
  FDir.Write("day.html", "A[$DOCTOR_LIST$]B[$DOCTOR_LIST$]C$SLIDE_PEOPLE_COUNT$ $doctor_list$");
  SetKey("Viewer.Slide.People.Count", "2");
  SetKey("Viewer.Slide.Number", "1");
  CreateModule();
  FillRecords(2);
  // The list goes in before the count is replaced, so a count placeholder inside a record's own
  // text is replaced too.
  FModule->Schedule()->Items(1)->SetInfo(u"$SLIDE_PEOPLE_COUNT$ в кабинете");
  CreateViewer();
  const std::string list = rtl::StringToUtf8(FModule->Schedule()->Items(0)->ToSting()) + ",\r\n\t" +
                           rtl::StringToUtf8(FModule->Schedule()->Items(1)->ToSting());
  std::string expected = "A[" + list + "]B[" + list + "]C2 $doctor_list$";
  const std::string placeholder = "$SLIDE_PEOPLE_COUNT$";
  // Searching from the start each time still ends, because the inserted "2" cannot form a new
  // placeholder.
  for (std::size_t at = expected.find(placeholder); at != std::string::npos; at = expected.find(placeholder))
    expected.replace(at, placeholder.size(), "2");
  EXPECT_EQ(Page(), expected);
  EXPECT_THAT(Page(), HasSubstr("info:\"2 в кабинете\""));
}

TEST_F(ViewerTest, TemplateErrorsStopTheRotationUntilAShowSucceeds) {
  SetKey("Viewer.Monitor.Visible", "0");
  CreateModule();
  app::TfrmViewer* v = CreateViewer();

  // Byte C3 opens a two-byte UTF-8 sequence, but 28 is not a continuation byte, so the file is not
  // valid UTF-8.
  FDir.Write("bad.html", std::string("<p>\xC3\x28</p>"));
  Settings()->SetParamsStr(u"Viewer.Schedule.Template0", FDir.File("bad.html"));
  try {
    v->ShowSlide();
    // Reached when ShowSlide returns normally. The try block is used instead of EXPECT_THROW
    // because the message must be checked for the path.
    ADD_FAILURE() << "no error";
  } catch (const app::ETemplateEncodingError& e) {
    EXPECT_THAT(rtl::StringToUtf8(e.Message()), HasSubstr(FDir.Native("bad.html")));
  }
  EXPECT_FALSE(v->tmSlideInterval()->Enabled());

  // Each failure here differs from the one before, so each one throws; a repeat of the same error
  // would go to the log only, as the next test shows.
  Settings()->SetParamsStr(u"Viewer.Schedule.Template0", FDir.File("missing.html"));
  EXPECT_THROW(v->ShowSlide(), rtl::EFOpenError);
  Settings()->SetParamsStr(u"Viewer.Schedule.Template0", u"");
  EXPECT_THROW(v->ShowSlide(), rtl::EFOpenError);
  EXPECT_FALSE(v->tmSlideInterval()->Enabled());

  Settings()->SetParamsStr(u"Viewer.Schedule.Template0", FDir.File("day.html"));
  v->ShowSlide();
  // The first slide that succeeds arms the timer again, so rotation resumes without a restart.
  EXPECT_TRUE(v->tmSlideInterval()->Enabled());
}

TEST_F(ViewerTest, AMissingTemplateIsLoggedWithItsPathShownOnceAndTheLastPageStays) {
  CreateModule();
  app::TfrmViewer* v = CreateViewer();
  v->ShowSlide();
  const std::string good = Page();
  ASSERT_THAT(good, HasSubstr("{workname:"));
  apptest::LogCapture log(u"TfrmViewer", logging::Error);

  const rtl::String missing = FDir.File("weeek.html");
  Settings()->SetParamsStr(u"Viewer.Schedule.Template0", missing);
  EXPECT_THROW(v->ShowSlide(), rtl::EFOpenError);
  // The same error again (the next tick or refresh) goes to the log only.
  EXPECT_NO_THROW(v->ShowSlide());
  // A refresh also ends in showing the slide, so it meets the same missing file and must stay
  // quiet as well.
  EXPECT_NO_THROW(v->UpdateSchedule());
  EXPECT_EQ(Page(), good);
  // Two ShowSlide calls and one UpdateSchedule make three log entries, though only the first call
  // threw.
  ASSERT_EQ(log.Messages().size(), 3u);
  for (const rtl::String& line : log.Messages()) EXPECT_NE(line.find(missing), rtl::String::npos);

  // Once a page was built, the error is news again.
  Settings()->SetParamsStr(u"Viewer.Schedule.Template0", FDir.File("day.html"));
  v->ShowSlide();
  Settings()->SetParamsStr(u"Viewer.Schedule.Template0", missing);
  // The path is the same as before, so what makes it throw again is the good page built in
  // between.
  EXPECT_THROW(v->ShowSlide(), rtl::EFOpenError);
}

// --- Setters.

TEST_F(ViewerTest, MonitorChangeMovesTheShownWindowAndOnlyStoresForTheHiddenOne) {
  CreateModule();
  app::TfrmViewer* v = CreateViewer();
  v->SetMonitorNumber(0);
  EXPECT_TRUE(v->Visible());
  EXPECT_TRUE(v->Fullscreen());
  EXPECT_EQ(v->BoundsRect(), (ui::TRect{0, 0, 1920, 1080}));
  EXPECT_EQ(Stored(u"Viewer.Monitor"), "0");

  // Leaving full screen hides the window and stores "0", so the monitor change that follows meets
  // a hidden window.
  v->SetFullscreen(false);
  EXPECT_FALSE(v->Visible());
  EXPECT_EQ(v->BorderStyle(), ui::bsSizeable);
  EXPECT_EQ(Stored(u"Viewer.Monitor.Visible"), "0");
  v->SetMonitorNumber(1);
  EXPECT_FALSE(v->Visible());
  EXPECT_FALSE(v->Fullscreen());
  EXPECT_EQ(Stored(u"Viewer.Monitor"), "1");

  v->SetFullscreen(true);
  EXPECT_TRUE(v->Visible());
  // The monitor number set while hidden takes effect now, when the window is shown again.
  EXPECT_EQ(v->BoundsRect(), (ui::TRect{1920, 0, 3200, 1024}));
  EXPECT_EQ(v->ClientRect(), (ui::TRect{0, 0, 1280, 1024}));
  // Shown is stored as -1, hidden as 0.
  EXPECT_EQ(Stored(u"Viewer.Monitor.Visible"), "-1");
}

TEST_F(ViewerTest, EnteringFullScreenHoldsRedrawingUntilTheWindowIsInPlace) {
  SetKey("Viewer.Monitor.Visible", "0");
  CreateModule();
  app::TfrmViewer* v = CreateViewer();
  // Logging covers just this call, so redraw messages from creation do not count.
  H.StartLog();
  v->SetFullscreen(true);
  H.StopLog();
  std::vector<win::WPARAM> redraw;
  for (const win::TMessageRecord& r : H.Log(v->Handle()))
    if (r.Msg == win::WM_SETREDRAW) redraw.push_back(r.WParam);
  // WM_SETREDRAW with 0 turns drawing off and with 1 turns it on. One pair in this order means
  // drawing is not left switched off afterwards.
  EXPECT_THAT(redraw, ElementsAre(0u, 1u));
  EXPECT_EQ(v->BoundsRect(), (ui::TRect{1920, 0, 3200, 1024}));
}

TEST_F(ViewerTest, RefreshIntervalSetterArmsOnlyOnAChange) {
  SetKey("Viewer.Update.Schedule.Interval", "5");
  CreateModule();
  app::TfrmViewer* v = CreateViewer();
  // Switched off by hand, so that a setter arming the timer for an unchanged value would show up
  // in the next check.
  v->tmUpdateInterval()->SetEnabled(false);
  v->SetUpdateInterval(5);
  EXPECT_FALSE(v->tmUpdateInterval()->Enabled());

  v->SetUpdateInterval(0);
  EXPECT_FALSE(v->tmUpdateInterval()->Enabled());
  EXPECT_EQ(Stored(u"Viewer.Update.Schedule.Interval"), "0");
  // After the 0 above, 5 is a change again, so the same call that did nothing before now arms the
  // timer: 5 * 60000 ms.
  v->SetUpdateInterval(5);
  EXPECT_TRUE(v->tmUpdateInterval()->Enabled());
  EXPECT_EQ(v->tmUpdateInterval()->Interval(), 300000u);
  EXPECT_EQ(Stored(u"Viewer.Update.Schedule.Interval"), "5");
}

TEST_F(ViewerTest, SettersWriteTheirKeysOnlyOnAChange) {
  SetKey("Viewer.Monitor.Visible", "0");
  CreateModule();
  app::TfrmViewer* v = CreateViewer();
  // The same values change nothing: the keys keep their stored text.
  v->SetClinicID(1);
  v->SetBeginTime(rtl::EncodeTime(8, 0, 0, 0));
  // The text survives exactly as the file had it, since setting an equal time writes nothing.
  EXPECT_EQ(Stored(u"Viewer.Schedule.Time.Begin"), "08:00:00");

  v->SetClinicID(2);
  // A time is a fraction of a day, and a day has 86400000 ms, so this adds one millisecond. Even
  // that counts as a change and must be read back exactly.
  v->SetBeginTime(rtl::EncodeTime(8, 0, 0, 0) + 1.0 / 86400000.0);
  v->SetEndTime(rtl::EncodeTime(18, 30, 0, 0));
  v->SetSkipEndTime(1);
  v->SetScheduleType(1);
  v->SetSlidePeopleCount(4);
  v->SetDepartmentOnly(1);
  v->SetSpecialityOnly(1);
  v->SetWorkerOnly(1);
  v->SetDepartmentList(u"3,5");
  v->SetSpecialityList(u"7");
  v->SetWorkerList(u"101,102");
  EXPECT_EQ(Stored(u"Clinic.Id"), "2");
  EXPECT_NE(Stored(u"Viewer.Schedule.Time.Begin"), "");
  EXPECT_EQ(v->BeginTime(), rtl::EncodeTime(8, 0, 0, 0) + 1.0 / 86400000.0);
  EXPECT_EQ(Stored(u"Viewer.Schedule.Time.End"), "18:30:00");
  EXPECT_EQ(Stored(u"Clinic.Schedule.Time.End.Skip"), "1");
  EXPECT_EQ(Stored(u"Viewer.Schedule.Type"), "1");
  EXPECT_EQ(Stored(u"Viewer.Slide.People.Count"), "4");
  EXPECT_EQ(Stored(u"Clinic.Department.Use"), "1");
  EXPECT_EQ(Stored(u"Clinic.Speciality.Use"), "1");
  EXPECT_EQ(Stored(u"Clinic.Worker.Use"), "1");
  EXPECT_EQ(Stored(u"Clinic.Department.List"), "3,5");
  EXPECT_EQ(Stored(u"Clinic.Speciality.List"), "7");
  EXPECT_EQ(Stored(u"Clinic.Worker.List"), "101,102");
  // Changing the filters, times and slide size of a hidden viewer must not start either timer.
  EXPECT_FALSE(v->tmSlideInterval()->Enabled());
  EXPECT_FALSE(v->tmUpdateInterval()->Enabled());
}

// --- Refreshing.

TEST_F(ViewerTest, RefreshTickReloadsAndRearmsAlsoWhenTheReloadFails) {
  CreateModule();
  app::TfrmViewer* v = CreateViewer();
  // With rotation off, page loads and requests in the next minutes can come from the refresh timer
  // alone.
  v->SetSlideInterval(0);
  v->SetUpdateInterval(1);
  const std::size_t before = FDouble.Requests().size();
  H.Advance(60000);
  ASSERT_EQ(FDouble.Requests().size(), before + 1);
  EXPECT_EQ(FDouble.Requests().back().Method, "schedule");
  EXPECT_TRUE(v->tmUpdateInterval()->Enabled());

  // The service goes away: the error is shown, the old page stays, the timer runs on.
  const std::string page = Page();
  const int pages = Engine()->PagesLoaded();
  FDouble.Stop();
  // The answer is queued before the clock moves, because the message box opens inside Advance.
  H.AnswerNextMessageBox(win::IDOK);
  H.Advance(60000);
  // No answer left means the box really was shown.
  EXPECT_EQ(H.AnswersLeft(), 0u);
  EXPECT_EQ(Engine()->PagesLoaded(), pages);
  EXPECT_EQ(Page(), page);
  EXPECT_EQ(v->RecordCount(), 7);
  // The timer is armed again after a failed reload too; otherwise one outage would end refreshing
  // for good.
  EXPECT_TRUE(v->tmUpdateInterval()->Enabled());
  EXPECT_EQ(v->tmUpdateInterval()->Interval(), 60000u);
}

TEST_F(ViewerTest, UpdateScheduleReloadsAndShowsWithoutTouchingTheRefreshTimer) {
  CreateModule();
  app::TfrmViewer* v = CreateViewer();
  const std::size_t before = FDouble.Requests().size();
  const int pages = Engine()->PagesLoaded();
  v->UpdateSchedule();
  H.Pump();
  EXPECT_EQ(FDouble.Requests().size(), before + 1);
  EXPECT_EQ(Engine()->PagesLoaded(), pages + 1);
  // The refresh timer was off before the manual update, and such an update must not start it.
  EXPECT_FALSE(v->tmUpdateInterval()->Enabled());
}

// --- The browser.

TEST_F(ViewerTest, HiddenViewerKeepsThePageUntilTheBrowserHasADocument) {
  SetKey("Viewer.Monitor.Visible", "0");
  CreateModule();
  app::TfrmViewer* v = CreateViewer();
  // Navigations now stay pending until CompleteNavigation, which keeps the browser without a
  // document.
  Engine()->SetAutoComplete(false);
  v->ShowSlide();
  EXPECT_THAT(Engine()->Navigations(), ElementsAre(u"about:blank"));
  EXPECT_EQ(Engine()->PagesLoaded(), 0);
  // A second slide before the browser is ready replaces the kept page.
  v->SetSlideNumber(3);
  v->ShowSlide();
  EXPECT_EQ(Engine()->PagesLoaded(), 0);
  // The second slide must not navigate again: the blank page already requested serves whichever
  // page is kept.
  EXPECT_EQ(Engine()->Navigations().size(), 1u);

  Engine()->CompleteNavigation();
  EXPECT_EQ(Engine()->PagesLoaded(), 1);
  // Slide 3 holds the seventh record alone, as the first two slides take three each. Slide 2, kept
  // earlier, must not appear.
  EXPECT_THAT(Names(), ElementsAre("Соколов А.В."));
}

TEST_F(ViewerTest, BrowserWaitEndsAtItsTimeLimit) {
  CreateModule();
  app::TfrmViewer* v = CreateViewer();
  v->SetSlideInterval(0);
  Engine()->SetAutoComplete(false);
  const rtl::UInt64 start = rtl::GetTickCount64();
  // The wait runs idle steps, and this one moves the clock by the whole limit, so the wait ends
  // after exactly that time with the navigation still pending.
  H.OnIdle([&] { H.Clock().Advance(app::TfrmViewer::ClearBrowserTimeout); });
  v->ClearBrowser(v->WebBroser());
  EXPECT_EQ(rtl::GetTickCount64() - start, app::TfrmViewer::ClearBrowserTimeout);
  EXPECT_NE(Engine()->ReadyState(), ui::READYSTATE_COMPLETE);

  // The next slide waits for the blank page.
  const int pages = Engine()->PagesLoaded();
  v->ShowSlide();
  // The blank page from ClearBrowser is still loading, so the slide is kept and loaded when that
  // navigation completes.
  EXPECT_EQ(Engine()->PagesLoaded(), pages);
  Engine()->CompleteNavigation();
  EXPECT_EQ(Engine()->PagesLoaded(), pages + 1);
}

TEST_F(ViewerTest, SlideTickDuringTheBrowserWaitShowsItsSlideAfterTheRunningOne) {
  SetKey("Viewer.Monitor.Visible", "0");
  SetKey("Viewer.Slide.Number", "1");
  CreateModule();
  app::TfrmViewer* v = CreateViewer();
  Engine()->SetAutoComplete(false);
  v->SetSlideInterval(3);
  // The two idle steps run in turn while SetFullscreen waits for the browser. The first lets the 3
  // s slide timer fire in mid-wait, and the second then ends the wait.
  H.OnIdle([&] { H.Clock().Advance(3000); });
  H.OnIdle([&] { Engine()->CompleteNavigation(); });
  v->SetFullscreen(true);

  EXPECT_EQ(H.IdleStepsLeft(), 0u);
  EXPECT_EQ(v->SlideNumber(), 2);
  EXPECT_THAT(Engine()->Navigations(), ElementsAre(u"about:blank"));
  // Slide 1, already in progress, is loaded first, and then slide 2 from the tick. Loading them
  // the other way round would leave slide 1 on screen under number 2.
  EXPECT_EQ(Engine()->PagesLoaded(), 2);
  EXPECT_THAT(Names(), ElementsAre("Попова О.И.", "Алексеев Д.С.", "Иванова М.П."));
  EXPECT_FALSE(v->tmSlideInterval()->Enabled());
  // Its interval starts once the browser has drawn it.
  Engine()->CompleteNavigation();
  EXPECT_TRUE(v->tmSlideInterval()->Enabled());
  EXPECT_EQ(v->tmSlideInterval()->Interval(), 3000u);
}

// A slide interval shorter than loading and drawing a slide must not leave the hall blank:
// every slide is drawn before the next one replaces it.
TEST_F(ViewerTest, ASlideIsNeverReplacedBeforeTheBrowserHasDrawnIt) {
  SetKey("Viewer.Slide.Interval", "1");
  // Seven doctors at two per slide make four slides, so the loop up to 4 never wraps.
  SetKey("Viewer.Slide.People.Count", "2");
  SetKey("Viewer.Slide.Number", "1");
  CreateModule();
  app::TfrmViewer* v = CreateViewer();
  H.Pump();
  // The first slide was drawn by the pump above, so its timer is already running when completion
  // becomes manual.
  Engine()->SetAutoComplete(false);
  for (int slide = 2; slide <= 4; ++slide) {
    SCOPED_TRACE(slide);
    // A second after the last slide was drawn the next one is handed over; it takes five
    // seconds to draw, and the slide timer waits for it.
    H.Advance(1000);
    EXPECT_EQ(v->SlideNumber(), slide);
    const int pages = Engine()->PagesLoaded();
    // Five seconds are five intervals of 1 s, enough for a timer that did not wait to skip several
    // slides.
    H.Advance(5000);
    EXPECT_EQ(Engine()->PagesLoaded(), pages);
    EXPECT_EQ(v->SlideNumber(), slide);
    EXPECT_FALSE(v->tmSlideInterval()->Enabled());
    Engine()->CompleteNavigation();
    EXPECT_TRUE(v->tmSlideInterval()->Enabled());
  }
}

// --- Closing and destruction.

TEST_F(ViewerTest, ClosingClearsTheBrowserAndLeavesFullScreen) {
  CreateModule();
  app::TfrmViewer* v = CreateViewer();
  v->Close();
  H.Pump();
  EXPECT_FALSE(v->Visible());
  EXPECT_FALSE(v->Fullscreen());
  // One navigation comes from creation and the second from clearing the browser on close.
  EXPECT_EQ(Engine()->Navigations().size(), 2u);
  // Closing is remembered like leaving full screen, and a viewer created with "0" stays hidden.
  EXPECT_EQ(Stored(u"Viewer.Monitor.Visible"), "0");
}

TEST_F(ViewerTest, DestructionSavesTheSettings) {
  SetKey("Viewer.Monitor.Visible", "0");
  CreateModule();
  app::TfrmViewer* v = CreateViewer();
  v->SetSlidePeopleCount(4);
  rtl::Free(FViewer);
  // TearDown frees this pointer again, so it must not keep pointing at the destroyed viewer.
  FViewer = nullptr;
  // The test does not reset the global; the viewer's destruction does.
  EXPECT_EQ(app::frmViewer, nullptr);
  const std::string file = FDir.Read("clinic_display.ini");
  EXPECT_THAT(file, HasSubstr("Viewer.Slide.People.Count=4"));
  // A key the viewer does not use has to survive the rewrite of the file.
  EXPECT_THAT(file, HasSubstr("Custom.Key=1"));
}

}  // namespace
}  // namespace viewer_testing
