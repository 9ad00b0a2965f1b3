// Monitors (lookups by point, rectangle and window over two monitors, the metrics they
// set) and dialogs answered by the back end or the framework's provider.

#include "platform/win/monitor.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <optional>
#include <vector>

#include "platform/gfx/metrics.h"
#include "platform/win/dialogs.h"
#include "platform/win/headless/headless.h"
#include "platform/win/position.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"

namespace {

using namespace win;

// The primary on the left, a larger one to its right.
const TMonitorDesc Primary{{0, 0, 1280, 1024}, {0, 0, 1280, 984}, u"Primary"};
// The monitors meet at x = 1280, and the second reaches 56 pixels lower, to 1080 against 1024.
// That leaves a strip under the primary that is inside the bounding rectangle of both but on
// neither, which the point lookups use. Each work area stops 40 pixels above the bottom.
const TMonitorDesc Second{{1280, 0, 3200, 1080}, {1280, 0, 3200, 1040}, u"Second"};

headless::THeadlessOptions TwoMonitors() {
  headless::THeadlessOptions Options;
  // The order gives the index: Primary answers to MonitorHandle(0) and Second to MonitorHandle(1).
  Options.Monitors = {Primary, Second};
  return Options;
}

TEST(MonitorTest, LookupsByPointAndRectangle) {
  headless::THeadless H(TwoMonitors());
  ASSERT_EQ(MonitorCount(), 2);
  const HMONITOR First = MonitorHandle(0), Right = MonitorHandle(1);
  EXPECT_NE(First, 0u);
  EXPECT_NE(Right, 0u);
  // An index past the end or below zero gives a zero handle instead of failing harder.
  EXPECT_EQ(MonitorHandle(2), 0u);
  EXPECT_EQ(MonitorHandle(-1), 0u);

  struct TPointCase {
    TPoint P;
    DWORD Flags;
    HMONITOR Expected;
  };
  // Right and bottom edges do not belong to a monitor, so x = 1280 is already on the second. The
  // point 1000,1050 lies below the primary and left of the second, so the flag alone decides
  // between no monitor and the primary.
  for (const TPointCase& Case : std::vector<TPointCase>{
           {{10, 10}, MONITOR_DEFAULTTONULL, First},
           {{1280, 10}, MONITOR_DEFAULTTONULL, Right},
           {{1000, 1050}, MONITOR_DEFAULTTONULL, 0},
           {{1000, 1050}, MONITOR_DEFAULTTOPRIMARY, First},
           {{2000, 1500}, MONITOR_DEFAULTTONEAREST, Right},
           {{-500, 500}, MONITOR_DEFAULTTONEAREST, First},
       }) {
    SCOPED_TRACE(testing::Message() << Case.P.X << "," << Case.P.Y << " flags " << Case.Flags);
    EXPECT_EQ(MonitorFromPoint(Case.P, Case.Flags), Case.Expected);
  }

  struct TRectCase {
    const char* Name;
    TRect R;
    DWORD Flags;
    HMONITOR Expected;
  };
  // The monitor with the larger overlap wins. From 1200 to 1400, 80 columns are on the primary and
  // 120 on the second; from 1100 to 1300 it is 180 against 20. An empty rectangle overlaps nothing
  // and is looked up by its corner.
  for (const TRectCase& Case : std::vector<TRectCase>{
           {"inside the primary", {100, 100, 200, 200}, MONITOR_DEFAULTTONULL, First},
           {"mostly on the second", {1200, 100, 1400, 200}, MONITOR_DEFAULTTONULL, Right},
           {"mostly on the primary", {1100, 100, 1300, 200}, MONITOR_DEFAULTTONULL, First},
           {"below both, nearer the second", {2000, 1200, 2100, 1300}, MONITOR_DEFAULTTONEAREST, Right},
           {"left of both", {-300, 0, -100, 100}, MONITOR_DEFAULTTONEAREST, First},
           {"off screen without a default", {-300, 0, -100, 100}, MONITOR_DEFAULTTONULL, 0},
           {"empty, by its corner", {1500, 10, 1500, 10}, MONITOR_DEFAULTTONULL, Right},
       }) {
    SCOPED_TRACE(Case.Name);
    EXPECT_EQ(MonitorFromRect(Case.R, Case.Flags), Case.Expected);
  }
}

TEST(MonitorTest, InfoWindowsAndEnumeration) {
  headless::THeadless H(TwoMonitors());
  MONITORINFO Info;
  ASSERT_TRUE(GetMonitorInfo(MonitorHandle(0), Info));
  EXPECT_EQ(Info.rcMonitor, Primary.Bounds);
  EXPECT_EQ(Info.rcWork, Primary.WorkArea);
  EXPECT_EQ(Info.dwFlags, MONITORINFOF_PRIMARY);
  ASSERT_TRUE(GetMonitorInfo(MonitorHandle(1), Info));
  EXPECT_EQ(Info.rcWork, Second.WorkArea);
  EXPECT_EQ(Info.dwFlags, 0u);
  // Zero and a number that belongs to no monitor are both refused.
  EXPECT_FALSE(GetMonitorInfo(0, Info));
  EXPECT_FALSE(GetMonitorInfo(3, Info));

  WNDCLASS Class;
  // MakeWndProc wraps the lambda as a window procedure, which has to be given back with
  // FreeWndProc at the end of the test.
  Class.lpfnWndProc = MakeWndProc([](HWND W, UINT M, WPARAM WP, LPARAM LP) { return DefWindowProc(W, M, WP, LP); });
  Class.lpszClassName = u"MonitorWindow";
  RegisterClass(Class);
  HWND W = CreateWindowEx(0, u"MonitorWindow", u"", WS_POPUP | WS_VISIBLE, 1500, 100, 200, 200, 0);
  EXPECT_EQ(MonitorFromWindow(W, MONITOR_DEFAULTTONULL), MonitorHandle(1));
  // SWP_NOSIZE makes the two zero sizes ignored, so the window stays 200 by 200 and ends at
  // -800,-800, clear of both monitors.
  SetWindowPos(W, 0, -1000, -1000, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  EXPECT_EQ(MonitorFromWindow(W, MONITOR_DEFAULTTONULL), 0u);
  EXPECT_EQ(MonitorFromWindow(W, MONITOR_DEFAULTTOPRIMARY), MonitorHandle(0));
  // Maximised on the monitor it is on.
  SetWindowPos(W, 0, 1500, 100, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ShowWindow(W, SW_SHOWMAXIMIZED);
  TRect R;
  GetWindowRect(W, R);
  // A maximised window fills the work area, height 1040, and not the full 1080 of the monitor.
  EXPECT_EQ(R, Second.WorkArea);

  TRect Desktop;
  GetWindowRect(GetDesktopWindow(), Desktop);
  // The desktop spans the bounding rectangle of both monitors: 1280 plus 1920 wide and as tall as
  // the taller one.
  EXPECT_EQ(Desktop, (TRect{0, 0, 3200, 1080}));

  std::vector<HMONITOR> Seen;
  EXPECT_TRUE(EnumDisplayMonitors([&](HMONITOR M, const TRect&) {
    Seen.push_back(M);
    return true;
  }));
  EXPECT_EQ(Seen, (std::vector<HMONITOR>{MonitorHandle(0), MonitorHandle(1)}));
  Seen.clear();
  // Returning false from the callback stops the enumeration, so the second monitor is not visited.
  EnumDisplayMonitors([&](HMONITOR M, const TRect&) {
    Seen.push_back(M);
    return false;
  });
  EXPECT_EQ(Seen.size(), 1u);

  // The window is still there and its class still names the procedure, so the window system is
  // taken down before the procedure is freed.
  UninstallWindowSystem();
  FreeWndProc(Class.lpfnWndProc);
}

TEST(MonitorTest, SystemParametersAndMetricsFollowTheMonitors) {
  // Without options there is one monitor of 1280 by 1024 with a work area 984 high.
  headless::THeadless H;
  TRect Work;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETWORKAREA, 0, &Work, 0));
  EXPECT_EQ(Work, (TRect{0, 0, 1280, 984}));
  UINT Lines = 0;
  ASSERT_TRUE(SystemParametersInfo(SPI_GETWHEELSCROLLLINES, 0, &Lines, 0));
  EXPECT_EQ(Lines, 3u);
  // A missing output pointer and an unknown action both return false.
  EXPECT_FALSE(SystemParametersInfo(SPI_GETWORKAREA, 0, nullptr, 0));
  EXPECT_FALSE(SystemParametersInfo(0xFFFF, 0, &Lines, 0));

  // The monitors change while the system is running. The screen metrics go on describing the
  // primary, while the virtual screen metrics cover both monitors.
  H.SetMonitors({Primary, Second});
  EXPECT_EQ(MonitorCount(), 2);
  EXPECT_EQ(gfx::GetSystemMetrics(gfx::SM_CXSCREEN), 1280);
  EXPECT_EQ(gfx::GetSystemMetrics(gfx::SM_CYSCREEN), 1024);
  EXPECT_EQ(gfx::GetSystemMetrics(gfx::SM_XVIRTUALSCREEN), 0);
  EXPECT_EQ(gfx::GetSystemMetrics(gfx::SM_CXVIRTUALSCREEN), 3200);
  EXPECT_EQ(gfx::GetSystemMetrics(gfx::SM_CYVIRTUALSCREEN), 1080);
  EXPECT_EQ(gfx::GetSystemMetrics(gfx::SM_CMONITORS), 2);
}

// --- Dialogs over a back end of the test's own.

class TScriptBackend : public TBackend {
 public:
  std::vector<TMonitorDesc> Monitors() override { return {Primary}; }
  // Returns at once, so a dialog test cannot hang waiting for input.
  bool Wait(std::optional<std::uint64_t>) override { return false; }
  void Wake() override {}
  // The request is recorded before an answer is looked for, so Asked also holds those left
  // unanswered. Answers are used in the order they were added, one per request. With none left the
  // result is nullopt, which hands the dialog on to the provider.
  std::optional<TDialogAnswer> AnswerDialog(const TDialogRequest& Request) override {
    Asked.push_back(Request);
    if (Answers.empty()) return std::nullopt;
    TDialogAnswer Answer = Answers.front();
    Answers.pop_front();
    return Answer;
  }

  std::deque<TDialogAnswer> Answers;
  std::vector<TDialogRequest> Asked;
};

// Installs a window system over the script back end for one test.
class TScriptedSystem {
 public:
  TScriptedSystem() {
    auto Owned = std::make_unique<TScriptBackend>();
    // The pointer is taken before the move, because afterwards Owned is empty and the window
    // system holds the back end.
    Backend = Owned.get();
    InstallWindowSystem(std::move(Owned));
  }
  ~TScriptedSystem() { UninstallWindowSystem(); }
  // Copying is ruled out because a second object would uninstall the same window system again.
  TScriptedSystem(const TScriptedSystem&) = delete;
  TScriptedSystem& operator=(const TScriptedSystem&) = delete;

  // Not owned: it stays valid until the destructor uninstalls the window system.
  TScriptBackend* Backend;
};

TEST(DialogTest, AScriptedMessageBoxAnswersThroughTheBackEnd) {
  TScriptedSystem S;
  // The answer has to be queued first, since MessageBox asks for it during the call. Its number
  // becomes the result of MessageBox, and the file name is of no use to a message box.
  S.Backend->Answers.push_back({IDNO, u""});
  EXPECT_EQ(MessageBox(0, u"Удалить запись?", u"Подтверждение", MB_YESNO | MB_ICONQUESTION), IDNO);
  ASSERT_EQ(S.Backend->Asked.size(), 1u);
  EXPECT_EQ(S.Backend->Asked[0].Kind, u"MessageBox");
  EXPECT_EQ(S.Backend->Asked[0].Text, u"Удалить запись?");
  EXPECT_EQ(S.Backend->Asked[0].Caption, u"Подтверждение");
  EXPECT_EQ(S.Backend->Asked[0].Flags, MB_YESNO | MB_ICONQUESTION);
}

// The order of asking is the back end, then the provider, then nobody. An unanswered message box
// returns 0, and an unanswered AskDialog returns an empty optional.
TEST(DialogTest, TheProviderAnswersWhatTheBackEndLeaves) {
  TScriptedSystem S;
  // Neither can show one.
  EXPECT_EQ(MessageBox(0, u"Text", u"Caption", MB_OK), 0);
  TDialogRequest Open;
  Open.Kind = u"OpenDialog";
  EXPECT_FALSE(AskDialog(Open).has_value());

  std::vector<rtl::String> Provided;
  // SetDialogProvider returns the provider it replaces, so false here means that none was set and
  // true at the end of the test means this one was.
  EXPECT_FALSE(SetDialogProvider([&](const TDialogRequest& Request) -> std::optional<TDialogAnswer> {
    Provided.push_back(Request.Kind);
    return TDialogAnswer{1, u"/tmp/schedule.csv"};
  }));
  std::optional<TDialogAnswer> Answer = AskDialog(Open);
  ASSERT_TRUE(Answer.has_value());
  EXPECT_EQ(Answer->FileName, u"/tmp/schedule.csv");
  EXPECT_EQ(Provided, (std::vector<rtl::String>{u"OpenDialog"}));

  // The back end's own answer comes first.
  S.Backend->Answers.push_back({IDCANCEL, u""});
  EXPECT_EQ(MessageBox(0, u"Text", u"Caption", MB_OKCANCEL), IDCANCEL);
  // The count is still 1, so the provider was not asked once the back end had answered.
  EXPECT_EQ(Provided.size(), 1u);
  // The provider refers to the local Provided and must be removed before that goes out of scope.
  EXPECT_TRUE(SetDialogProvider(nullptr));
}

}  // namespace
