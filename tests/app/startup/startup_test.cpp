#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "app/rpc/busy_state.h"
#include "logging/bootstrap.h"
#include "platform/rtl/scope.h"
#include "platform/ui/control_types.h"
#include "platform/ui/screen.h"
#include "platform/win/dialogs.h"
#include "platform/win/messages.h"
#include "platform/win/window.h"
#include "tests/app/log_capture.h"
#include "tests/app/startup/startup_fixture.h"

namespace startup_testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The shown/hidden notices a window received, in order (true = shown).
std::vector<bool> ShowNotices(win::headless::THeadless& H, win::HWND Wnd) {
  std::vector<bool> notices;
  for (const win::TMessageRecord& r : H.Log(Wnd))
    if (r.Msg == win::WM_SHOWWINDOW) notices.push_back(r.WParam != 0);
  return notices;
}

// --- Start-up order and the first load.

TEST_F(StartupTest, StartUpLoadsEverythingInOrderShowsTheDisplayAndGoesToTheTray) {
  FStartup.Start();

  // The four top-level objects, in their order; the options window is the main window.
  ASSERT_EQ(FStartup.Created().size(), 4u);
  EXPECT_EQ(FStartup.Created()[0]->ClassName(), u"TfrmDM");
  EXPECT_EQ(FStartup.Created()[1], Options());
  EXPECT_EQ(FStartup.Created()[2], Viewer());
  EXPECT_EQ(FStartup.Created()[3], app::frmSlids);
  EXPECT_EQ(app::TimetableModule(), FStartup.Created()[0]);
  EXPECT_EQ(ui::Application()->MainForm(), Options());
  EXPECT_EQ(ui::Application()->Title(), u"Расписание");
  EXPECT_TRUE(ui::Application()->MainFormOnTaskBar());

  // All the start-up traffic ran while the data module was made: one login, one token.
  const std::vector<peers::ClinicRequest> requests = FDouble.Requests();
  EXPECT_THAT(Methods(), ElementsAre("Auth.Login", "Clinics.All", "Departments.ByClinic", "Specialities.All",
                                     "Workers.ByClinic", "schedule"));
  ASSERT_EQ(requests.size(), 6u);
  EXPECT_EQ(requests[0].Path, "/api/auth");
  EXPECT_EQ(requests[0].Params, (nlohmann::json{{"user", "display"}, {"password", "secret"}}));
  for (std::size_t i = 1; i <= 4; ++i) EXPECT_EQ(requests[i].Path, "/api/refs") << requests[i].Method;
  EXPECT_EQ(requests[2].Params["clinicId"], 1);
  EXPECT_EQ(requests[4].Params["clinicId"], 1);
  EXPECT_EQ(requests[5].Path, "/api/schedule");
  EXPECT_EQ(requests[5].Params["clinicId"], 1);
  EXPECT_EQ(requests[5].Params["beginTime"], "2024-05-20T00:00:00+03:00");
  EXPECT_EQ(requests[5].Params["endTime"], "2024-05-20T23:59:59+03:00");
  EXPECT_FALSE(requests[5].Params.contains("departmentIds"));
  EXPECT_FALSE(requests[5].Params.contains("specialityIds"));
  EXPECT_FALSE(requests[5].Params.contains("workerIds"));
  ASSERT_EQ(FDouble.IssuedTokens().size(), 1u);
  std::set<std::string> ids;
  for (std::size_t i = 1; i < requests.size(); ++i) EXPECT_EQ(requests[i].Params["token"], FDouble.IssuedTokens()[0]);
  for (const peers::ClinicRequest& r : requests) {
    const std::string id = r.Id.is_string() ? r.Id.get<std::string>() : std::string();
    EXPECT_EQ(id.size(), 32u) << id;
    ids.insert(id);
  }
  EXPECT_EQ(ids.size(), 6u);

  // The viewer went full screen on its monitor while it was made; nothing else shows yet.
  EXPECT_TRUE(Viewer()->Visible());
  EXPECT_EQ(Viewer()->BorderStyle(), ui::bsNone);
  EXPECT_EQ(Viewer()->BoundsRect(), (ui::TRect{1920, 0, 3200, 1024}));
  EXPECT_FALSE(Options()->Visible());
  EXPECT_FALSE(app::frmSlids->Visible());
  EXPECT_EQ(Engine()->PagesLoaded(), 1);

  H.StartLog();
  H.OnIdle([&] {
    // The loop showed the main window; the program's first activation sent it to the
    // tray and placed the display once more.
    EXPECT_THAT(ShowNotices(H, Options()->Handle()), ElementsAre(true, false));
    EXPECT_FALSE(Options()->Visible());
    EXPECT_TRUE(TrayShowing());
    EXPECT_TRUE(Viewer()->Visible());
    EXPECT_EQ(Viewer()->BorderStyle(), ui::bsNone);
    EXPECT_EQ(Viewer()->BoundsRect(), (ui::TRect{1920, 0, 3200, 1024}));
    EXPECT_THAT(Engine()->Navigations(), ElementsAre(u"about:blank"));
    EXPECT_EQ(Engine()->PagesLoaded(), 2);
    const std::string page = Page();
    EXPECT_THAT(page, HasSubstr("var perSlide=3;"));
    const std::size_t popova = page.find("Попова"), alekseev = page.find("Алексеев"), ivanova = page.find("Иванова");
    ASSERT_NE(popova, std::string::npos);
    EXPECT_LT(popova, alekseev);
    EXPECT_LT(alekseev, ivanova);
    EXPECT_NE(ivanova, std::string::npos);
    EXPECT_EQ(page.find("Морозова"), std::string::npos);
    EXPECT_THAT(page.substr(popova, ivanova - popova), HasSubstr("},\r\n\t{"));
    EXPECT_EQ(Viewer()->tmSlideInterval()->Interval(), 10000u);
    EXPECT_TRUE(Viewer()->tmSlideInterval()->Enabled());
    EXPECT_FALSE(Viewer()->tmUpdateInterval()->Enabled());
    // Logging configured itself from its file beside the executable.
    EXPECT_TRUE(Exists("logging.cfg"));
    EXPECT_EQ(FDouble.RequestCount(), 6u);
    ui::Application()->Terminate();
  });
  FStartup.Run();
  EXPECT_EQ(H.IdleStepsLeft(), 0u);
  EXPECT_TRUE(H.Dialogs().empty());
  FStartup.Shutdown();
  EXPECT_TRUE(FDouble.Violations().empty());
}

// The service calls block the one thread: the hourglass shows from the first call in
// until the last one ends (a login nested in a call does not end it early), and the
// cursor shown before comes back.
TEST_F(StartupTest, ServiceCallsShowTheHourglassAndPutTheCursorBack) {
  ui::Screen()->SetCursor(ui::crHandPoint);
  FStartup.Start();
  EXPECT_EQ(ui::Screen()->Cursor(), ui::crHandPoint);
  {
    app::TRpcBusy call;
    EXPECT_EQ(ui::Screen()->Cursor(), ui::crHourGlass);
    {
      app::TRpcBusy login;
      EXPECT_EQ(ui::Screen()->Cursor(), ui::crHourGlass);
    }
    EXPECT_EQ(ui::Screen()->Cursor(), ui::crHourGlass);
  }
  EXPECT_EQ(ui::Screen()->Cursor(), ui::crHandPoint);
  FStartup.Shutdown();
  // The hook goes with the program.
  {
    app::TRpcBusy call;
    EXPECT_EQ(ui::Screen()->Cursor(), ui::crHandPoint);
  }
  ui::Screen()->SetCursor(ui::crDefault);
}

// --- The service unreachable at start-up.

TEST_F(StartupTest, UnreachableServiceShowsOneErrorBoxAndStartUpGoesOn) {
  const int port = FDouble.Port();
  FDouble.Stop();
  H.AnswerNextMessageBox(win::IDOK);
  FStartup.Start();

  // The data module's first call failed: one box, the later loads did not run, and the
  // other objects were still made.
  ASSERT_EQ(H.Dialogs().size(), 1u);
  EXPECT_EQ(H.Dialogs()[0].Caption, u"Расписание");
  EXPECT_EQ(H.Dialogs()[0].Flags, win::MB_OK | win::MB_ICONSTOP);
  EXPECT_FALSE(H.Dialogs()[0].Text.empty());
  ASSERT_EQ(FStartup.Created().size(), 4u);
  EXPECT_EQ(ui::Application()->MainForm(), Options());
  app::TfrmDM* module = app::TimetableModule();
  EXPECT_EQ(module->Clinics()->Count(), 0);
  EXPECT_EQ(module->Schedule()->Count(), 0);
  // A timetable never loaded is not an empty one: the display shows its blank page, no
  // slide page, and does not rotate.
  EXPECT_TRUE(Viewer()->Visible());
  EXPECT_EQ(Engine()->PagesLoaded(), 0);
  EXPECT_EQ(Page(), "");
  EXPECT_FALSE(Viewer()->tmSlideInterval()->Enabled());

  H.OnIdle([&] {
    EXPECT_FALSE(Options()->Visible());
    EXPECT_EQ(Options()->cbClinics()->Items()->Count(), 0);
    // Closing to the tray asks to save: no clinic chosen counts as a change.
    Options()->TrayIcon1()->DeliverDoubleClick();
    ASSERT_TRUE(Options()->Visible());
    H.AnswerNextMessageBox(win::IDNO, u"Параметры изменились, сохранить?");
    H.Click(Options()->BitBtn3()->Handle());
    EXPECT_FALSE(Options()->Visible());
    EXPECT_TRUE(TrayShowing());

    // The service is back: a refresh logs in, loads the lists still empty and the
    // timetable, and the doctors show.
    FDouble.Start(port);
    Options()->TrayIcon1()->DeliverDoubleClick();
    H.AnswerNextMessageBox(win::IDNO, u"Параметры изменились, сохранить их перед обновлением?");
    H.Click(Options()->BitBtn4()->Handle());
    EXPECT_THAT(Methods(), ElementsAre("Auth.Login", "Clinics.All", "Departments.ByClinic", "Specialities.All",
                                       "Workers.ByClinic", "schedule"));
    // The stored slide 2 was kept while nothing was known.
    EXPECT_EQ(Viewer()->SlideNumber(), 2);
    EXPECT_THAT(Page(), HasSubstr("Попова"));
    EXPECT_EQ(module->Clinics()->Count(), 2);
    EXPECT_EQ(Options()->cbClinics()->Items()->Count(), 2);
    ui::Application()->Terminate();
  });
  FStartup.Run();
  EXPECT_EQ(H.IdleStepsLeft(), 0u);
  EXPECT_EQ(H.AnswersLeft(), 0u);
  EXPECT_EQ(H.Dialogs().size(), 3u);
}

// An address a server would only answer with a bare "Bad Request": the box and the log
// say what is wrong with it, and nothing is sent.
TEST_F(StartupTest, AServiceAddressWithASpaceIsNamedAsNoValidUrlBeforeAnyRequest) {
  const std::string url = FDouble.Url() + "/my api";
  SetKey("REST.url", url);
  WriteSettings();
  apptest::LogCapture log(app::TErrorBoxHandler::LoggerName, logging::Error);
  H.AnswerNextMessageBox(win::IDOK);
  FStartup.Start();

  const std::string expected = "The clinic service address (setting REST.url) \"" + url +
                               "\" is not a valid URL: it contains a space (spaces must be written as %20)";
  ASSERT_EQ(H.Dialogs().size(), 1u);
  EXPECT_EQ(rtl::StringToUtf8(H.Dialogs()[0].Text), expected);
  ASSERT_EQ(log.Containing(rtl::Utf8ToString(expected)).size(), 1u);
  EXPECT_TRUE(FDouble.Requests().empty());
  ui::Application()->Terminate();
  FStartup.Run();
}

// A log folder that cannot be written would lose every later error: the log goes to the
// user's state folder, and the first box says so.
TEST_F(StartupTest, AnUnwritableLogFolderIsToldInTheFirstBoxAndTheLogGoesToTheStateFolder) {
  std::string config(logging::DefaultLogConfigText);
  // Nobody, root included, makes a folder under /proc.
  const std::string unwritable = "/proc/clinic-display-log/app_logging.log";
  config.replace(config.find("fileName=app_logging.log"), std::strlen("fileName=app_logging.log"),
                 "fileName=" + unwritable);
  Write("logging.cfg", config);
  const std::string state = Folder() + "state";
  const char* savedState = std::getenv("XDG_STATE_HOME");
  const std::string saved = savedState != nullptr ? savedState : "";
  ::setenv("XDG_STATE_HOME", state.c_str(), 1);
  rtl::ScopeExit restore([&] {
    std::remove(Native("logging.cfg").c_str());
    logging::ConfigureLoggingFromFile();
    if (savedState != nullptr)
      ::setenv("XDG_STATE_HOME", saved.c_str(), 1);
    else
      ::unsetenv("XDG_STATE_HOME");
    std::filesystem::remove_all(state);
  });
  logging::ConfigureLoggingFromFile();

  FDouble.Stop();
  H.AnswerNextMessageBox(win::IDOK);
  FStartup.Start();
  const std::string fallback = state + "/clinic-display/app_logging.log";
  ASSERT_EQ(H.Dialogs().size(), 1u);
  const std::string text = rtl::StringToUtf8(H.Dialogs()[0].Text);
  EXPECT_THAT(text, HasSubstr("Connection refused (10061)"));
  EXPECT_THAT(text, HasSubstr(".\n\nThe log cannot be written where logging.cfg puts it ("));
  EXPECT_THAT(text, HasSubstr(unwritable));
  EXPECT_THAT(text, HasSubstr("it is written to \"" + fallback + "\" instead"));
  ui::Application()->Terminate();
  FStartup.Run();
  FStartup.Shutdown();
  // The note and the error itself are in the log that could be written.
  const std::string log = app_testing::ReadFileBytes(fallback);
  EXPECT_THAT(log, HasSubstr("The log cannot be written where logging.cfg puts it"));
  EXPECT_THAT(log, HasSubstr("Shown in an error box"));
}

// --- Exit, saving the settings.

TEST_F(StartupTest, ExitAsksThenSavesTheSettingsAndTakesTheProgramDownNewestFirst) {
  FStartup.Start();
  rtl::Owned<TFreeWatcher> watcher(rtl::Create<TFreeWatcher>(nullptr));
  watcher->SettingsPath = Native("clinic_display.ini");
  for (rtl::TComponent* created : FStartup.Created()) watcher->Watch(created);
  struct stat before {};
  ASSERT_EQ(::stat(watcher->SettingsPath.c_str(), &before), 0);

  // From the tray: "Выход", and No keeps the program.
  H.OnIdle([&] {
    H.AnswerNextMessageBox(win::IDNO, u"Завершить работу программы?");
    OpenTrayMenu();
  });
  H.OnIdle([&] { ChooseMenuItem(u"Выход"); });
  H.OnIdle([&] {
    EXPECT_FALSE(ui::Application()->Terminated());
    EXPECT_FALSE(Options()->Visible());
    // Open the window, change the people count and close the window by its frame.
    Options()->TrayIcon1()->DeliverDoubleClick();
    ASSERT_TRUE(Options()->Visible());
    Options()->edSlidePeopleCount()->SetValue(4);
    // The operator moved the window onto the second monitor meanwhile.
    Options()->SetBounds(1920 + 250, 120, Options()->Width(), Options()->Height());
    H.AnswerNextMessageBox(win::IDYES, u"Завершить работу программы?");
    H.AnswerNextMessageBox(win::IDYES, u"Параметры изменились, сохранить?");
    win::PostMessage(Options()->Handle(), win::WM_SYSCOMMAND, win::SC_CLOSE, 0);
  });
  FStartup.Run();
  EXPECT_TRUE(ui::Application()->Terminated());
  EXPECT_EQ(H.IdleStepsLeft(), 0u);
  EXPECT_EQ(H.AnswersLeft(), 0u);
  ASSERT_EQ(H.Dialogs().size(), 3u);
  EXPECT_EQ(H.Dialogs()[0].Caption, u"Завершение работы");
  EXPECT_EQ(H.Dialogs()[0].Flags, win::MB_YESNO | win::MB_ICONQUESTION);
  EXPECT_EQ(H.Dialogs()[2].Caption, u"Изменение параметров");
  const int slide = Viewer()->SlideNumber();
  FStartup.Shutdown();

  // Newest first; the viewer wrote the file, then the options window wrote it again.
  ASSERT_EQ(watcher->Freed.size(), 4u);
  EXPECT_EQ(watcher->Freed[0].first, u"TfrmSlids");
  EXPECT_EQ(watcher->Freed[1].first, u"TfrmViewer");
  EXPECT_EQ(watcher->Freed[2].first, u"TfrmOptions");
  EXPECT_EQ(watcher->Freed[3].first, u"TfrmDM");
  EXPECT_EQ(watcher->Freed[0].second, before.st_ino);
  EXPECT_NE(watcher->Freed[1].second, before.st_ino);
  EXPECT_NE(watcher->Freed[2].second, watcher->Freed[1].second);
  EXPECT_EQ(watcher->Freed[3].second, watcher->Freed[2].second);
  EXPECT_EQ(app::frmOptions, nullptr);
  EXPECT_EQ(app::frmViewer, nullptr);
  EXPECT_EQ(app::frmSlids, nullptr);
  EXPECT_EQ(app::TimetableModule(), nullptr);

  // Every key in its place, the changed ones changed.
  SetKey("Viewer.Slide.People.Count", "4");
  SetKey("Viewer.Slide.Number", std::to_string(slide));
  SetKey("Viewer.Monitor.Visible", "-1");
  SetKey("Options.Monitor", "1");
  SetKey("Options.Left", "250");
  SetKey("Options.Top", "120");
  std::vector<std::string> expected{"[Main]"};
  for (const auto& [key, value] : FKeys) expected.push_back(key + "=" + value);
  EXPECT_EQ(SettingsLines(), expected);
}

// --- One error box at a time.

// A box that stays open while the clock runs on, as a modal box on a real display does:
// the timers go on ticking inside it.
class TOpenErrorBox : public app::TErrorBoxHandler {
 public:
  win::headless::THeadless* Driver = nullptr;
  std::uint64_t OpenFor = 0;

 protected:
  void ShowBox(const rtl::Exception& E) override {
    Driver->Advance(OpenFor);
    app::TErrorBoxHandler::ShowBox(E);
  }
};

TEST_F(StartupTest, ErrorsWhileAnErrorBoxIsOpenGoOnlyToTheErrorLog) {
  FStartup.Start();
  EXPECT_EQ(ui::Application()->OnException(),
            ui::TExceptionEvent(FStartup.ErrorBox(), &app::TErrorBoxHandler::HandleException));
  apptest::LogCapture log(app::TErrorBoxHandler::LoggerName, logging::Error);
  rtl::Owned<TOpenErrorBox> box(rtl::Create<TOpenErrorBox>());
  box->Driver = &H;
  box->OpenFor = 3 * 60000;
  box->Install();

  // The display refreshes every minute, and the service has gone away.
  Viewer()->SetUpdateInterval(1);
  FDouble.Stop();
  H.AnswerNextMessageBox(win::IDOK);
  H.Advance(60000);
  // One box for the first failed refresh; the three that failed while it was open were
  // logged.
  EXPECT_EQ(H.Dialogs().size(), 1u);
  EXPECT_EQ(box->Suppressed(), 3);
  EXPECT_EQ(log.Containing(u"Not shown while an error box is open").size(), 3u);
  // The one shown is logged too: nobody may be there to read it.
  EXPECT_EQ(log.Containing(u"Shown in an error box: ").size(), 1u);
  EXPECT_FALSE(box->BoxOpen());

  // Once it is closed, the next error gets its box again.
  box->OpenFor = 0;
  H.AnswerNextMessageBox(win::IDOK);
  H.Advance(60000);
  EXPECT_EQ(H.Dialogs().size(), 2u);
  EXPECT_EQ(box->Suppressed(), 3);
  box->Uninstall();
  EXPECT_FALSE(ui::Application()->OnException());
}

}  // namespace
}  // namespace startup_testing
