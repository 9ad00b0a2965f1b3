// The headless back end and its driver: what it installs, time passing through timers,
// loops that would hang, scripted dialogs, threads waking a loop, injected input, the
// message log and snapshots.

#include "platform/win/headless/headless.h"

#include <cairo.h>
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/gfx/dc.h"
#include "platform/gfx/gdi_object.h"
#include "platform/gfx/style.h"
#include "platform/rtl/datetime.h"
#include "platform/sys/thread.h"
#include "platform/win/dialogs.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/monitor.h"
#include "platform/win/paint.h"
#include "platform/win/position.h"
#include "platform/win/queue.h"
#include "platform/win/window.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace win;
using win::headless::EHeadlessFailure;
using win::headless::THeadless;

// Swaps the harness's failure handler for one that records, for tests whose point is
// the failure.
class TRecordFailures {
 public:
  // The lambda keeps a pointer to this object, so the recorder has to stay where it was built
  // until its destructor puts the old handler back. Messages is declared before FPrevious and so
  // already exists when the handler is installed.
  TRecordFailures()
      : FPrevious(win::headless::SetFailureHandler([this](const std::string& M) { Messages.push_back(M); })) {}
  // Putting back the saved handler rather than a default lets recorders nest, provided they end in
  // the reverse order of their creation, as block scope ensures.
  ~TRecordFailures() { win::headless::SetFailureHandler(FPrevious); }
  std::vector<std::string> Messages;

 private:
  win::headless::TFailureHandler FPrevious;
};

// Procedures outlive the window system: declared before it, freed after it.
struct TProcs {
  std::vector<WNDPROC> List;
  ~TProcs() {
    for (WNDPROC p : List) FreeWndProc(p);
  }
};

class HeadlessTest : public testing::Test {
 protected:
  // A visible popup window at Bounds (screen) whose procedure is Proc, falling back to
  // DefWindowProc when Proc answers nullopt.
  using TProc = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;
  // With the default Bounds the window is 200 by 150, its corner at (100, 100); later tests work
  // out their points from that. Proc already sees the messages of creation and of the Pump at the
  // end, so a recorder may hold entries before the test acts.
  HWND MakeWindow(TProc Proc, UINT ClassStyle = 0, TRect Bounds = {100, 100, 300, 250}, HBRUSH Background = nullptr) {
    // Proc is copied into the procedure, so the function object lives as long as the procedure
    // does. Whatever Proc itself captured by reference stays the test's responsibility.
    WNDPROC proc = MakeWndProc([Proc](HWND W, UINT M, WPARAM P, LPARAM L) -> LRESULT {
      // Tests that need only default handling pass nullptr, which makes an empty function; calling
      // that would throw std::bad_function_call.
      if (Proc)
        if (std::optional<LRESULT> r = Proc(W, M, P, L)) return *r;
      return DefWindowProc(W, M, P, L);
    });
    // Stored before anything can go wrong, so the procedure is freed even when registration fails.
    // The list's new size also numbers the class below: the first window gets HeadlessTest1, the
    // second HeadlessTest2, so two windows in one test never clash over a class name.
    Procs.List.push_back(proc);
    WNDCLASS cls;
    cls.style = ClassStyle;
    cls.lpfnWndProc = proc;
    cls.hbrBackground = Background;
    cls.lpszClassName = u"HeadlessTest" + rtl::Utf8ToString(std::to_string(Procs.List.size()));
    // EXPECT and not ASSERT, because gtest's ASSERT macros return without a value and this
    // function returns a handle.
    EXPECT_NE(RegisterClass(cls), 0);
    HWND wnd = CreateWindowEx(0, cls.lpszClassName, u"", WS_POPUP | WS_VISIBLE, Bounds.Left, Bounds.Top, Bounds.Width(),
                              Bounds.Height(), 0);
    EXPECT_NE(wnd, 0u);
    // Handles whatever creating and showing the window left queued, so that a test starts counting
    // messages and firings from a quiet queue.
    H.Pump();
    return wnd;
  }

  // Records the messages in Msgs a window gets, as (message, wParam, lParam).
  struct TSeen {
    UINT Msg;
    WPARAM WParam;
    LPARAM LParam;
  };
  // Seen is held by reference and must outlive the messages being recorded; Msgs is copied, so a
  // braced list at the call is fine.
  TProc Recorder(std::vector<TSeen>& Seen, std::vector<UINT> Msgs) {
    return [&Seen, Msgs](HWND, UINT M, WPARAM P, LPARAM L) -> std::optional<LRESULT> {
      if (std::find(Msgs.begin(), Msgs.end(), M) != Msgs.end()) Seen.push_back({M, P, L});
      // Answering nullopt even for a recorded message lets it go on to DefWindowProc, so recording
      // does not change how the window behaves.
      return std::nullopt;
    };
  }

  TProcs Procs;
  THeadless H;
};

// --- What it installs.

TEST_F(HeadlessTest, InstallsOneMonitorAFixedDateTheClassicStyleAndFixedText) {
  EXPECT_EQ(rtl::CurrentClock().Now(), rtl::EncodeDateTime(2024, 1, 15, 10, 0, 0, 0));
  EXPECT_EQ(&rtl::CurrentClock(), &H.Clock());
  EXPECT_EQ(&gfx::CurrentTextEngine(), &gfx::FixedTextEngine());
  EXPECT_EQ(gfx::StyleServices()->Name(), u"Classic");
  ASSERT_EQ(MonitorCount(), 1);
  MONITORINFO info;
  ASSERT_TRUE(GetMonitorInfo(MonitorHandle(0), info));
  EXPECT_EQ(info.rcMonitor, (TRect{0, 0, 1280, 1024}));
  EXPECT_EQ(info.rcWork, (TRect{0, 0, 1280, 984}));
}

// Uses no fixture, since the fixture's own THeadless would already be installed. The inner block
// ends the driver's life before the last checks, which look at what its destructor put back.
TEST(HeadlessOptionsTest, OptionsSetTheDateMonitorsAndStyleAndAllGoBackAfter) {
  rtl::Clock* before = &rtl::CurrentClock();
  auto style = std::make_shared<gfx::TThemedStyleServices>();
  {
    win::headless::THeadlessOptions options;
    options.Now = rtl::EncodeDateTime(2023, 3, 1, 8, 30, 0, 0);
    options.Style = style;
    options.Monitors = {{{0, 0, 1920, 1080}, {0, 0, 1920, 1040}, u"A"},
                        {{1920, 0, 3200, 1024}, {1920, 0, 3200, 1024}, u"B"}};
    THeadless H(options);
    EXPECT_EQ(rtl::CurrentClock().Now(), options.Now);
    EXPECT_EQ(gfx::StyleServices(), style.get());
    EXPECT_EQ(MonitorCount(), 2);
    // The two monitors lie side by side: the right edge of B gives the width 3200, and the taller
    // A gives the height 1080.
    std::unique_ptr<gfx::TSurface> screen = H.Snapshot();
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->Width(), 3200) << "the snapshot covers every monitor";
    EXPECT_EQ(screen->Height(), 1080);
    // Replaces the whole list rather than adding to it: two monitors become one.
    H.SetMonitors({{{0, 0, 800, 600}, {0, 0, 800, 560}, u"C"}});
    EXPECT_EQ(MonitorCount(), 1);
  }
  EXPECT_FALSE(WindowSystemInstalled());
  EXPECT_EQ(&rtl::CurrentClock(), before);
  EXPECT_EQ(gfx::StyleServices()->Name(), u"Classic");
}

// --- Time.

TEST_F(HeadlessTest, AdvanceFiresEachTimerAsItFallsDueOneAtATime) {
  struct TCase {
    UINT Elapse;
    std::uint64_t Advance;
    std::vector<std::uint64_t> Fired;  // ms after the start
  };
  // A timer due exactly at the end of the span still fires (400 over 400), while one due a
  // millisecond later does not (100 over 99). A long span gives each period its own firing, with
  // the clock standing at that moment, instead of one merged WM_TIMER at the end.
  const TCase cases[] = {
      {400, 400, {400}},
      {100, 1000, {100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}},
      {100, 99, {}},
      {250, 1000, {250, 500, 750, 1000}},
  };
  for (const TCase& c : cases) {
    std::vector<std::uint64_t> fired;
    // The clock runs on from one case to the next, so times are measured from a fresh start each
    // round.
    std::uint64_t start = rtl::GetTickCount64();
    HWND wnd = MakeWindow([&](HWND, UINT M, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (M == WM_TIMER) fired.push_back(rtl::GetTickCount64() - start);
      return std::nullopt;
    });
    ASSERT_NE(SetTimer(wnd, 1, c.Elapse), 0u);
    H.Advance(c.Advance);
    EXPECT_EQ(fired, c.Fired) << c.Elapse << " ms timer over " << c.Advance << " ms";
    EXPECT_EQ(rtl::GetTickCount64() - start, c.Advance);
    // Ends the timer along with its window. Left alive, it would fire during the next case and
    // write to this round's fired and start, which are gone by then.
    DestroyWindow(wnd);
  }
}

TEST_F(HeadlessTest, TwoTimersFireInTheOrderTheyFallDue) {
  std::vector<std::pair<WPARAM, std::uint64_t>> fired;
  std::uint64_t start = rtl::GetTickCount64();
  HWND wnd = MakeWindow([&](HWND, UINT M, WPARAM P, LPARAM) -> std::optional<LRESULT> {
    if (M == WM_TIMER) fired.emplace_back(P, rtl::GetTickCount64() - start);
    return std::nullopt;
  });
  SetTimer(wnd, 7, 300);
  SetTimer(wnd, 8, 200);
  H.Advance(600);
  // Timer 8 falls due at 200, 400 and 600, timer 7 at 300 and 600. At 600 both are due, and 7 is
  // expected first although 8 has the shorter period.
  EXPECT_EQ(fired, (std::vector<std::pair<WPARAM, std::uint64_t>>{{8, 200}, {7, 300}, {8, 400}, {7, 600}, {8, 600}}));
}

// A handler that outlasts its timer's period (a page turn drawn under a held repeat
// button) leaves the timer due again at once. The driver's pump and Advance still end;
// a loop nested in a handler still sees the timer as due.
TEST_F(HeadlessTest, ATimerWhoseHandlerOutlastsItsPeriodDoesNotKeepTheDriverBusy) {
  int fired = 0;
  int nestedUntil = 0;
  HWND wnd = MakeWindow([&](HWND W, UINT M, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (M == WM_TIMER) {
      ++fired;
      // Moves the clock without handling messages, standing in for 250 ms of work. With a 100 ms
      // period the timer is due again before the handler returns.
      H.Clock().Advance(250);
    }
    if (M == WM_USER) {
      // The nested loop: it runs inside the WM_USER handler, and the timer handler above is called
      // from within it, raising fired until the target is met.
      while (fired < nestedUntil)
        if (!PumpOne()) WaitMessage();
    }
    (void)W;
    return std::nullopt;
  });
  SetTimer(wnd, 1, 100);
  // Only the clock moves here, nothing is dispatched, so the firing is left for the Pump that
  // follows to make and count.
  H.Clock().Advance(100);
  EXPECT_EQ(H.Pump(), 1);
  EXPECT_EQ(fired, 1);
  // The first handler left the timer due again, yet that firing waited for this second call: one
  // Pump fires it once and returns.
  EXPECT_EQ(H.Pump(), 1);
  EXPECT_EQ(fired, 2);

  // Each firing takes 250 ms of the 1000 waited, and one more comes as the wait ends.
  fired = 0;
  const std::uint64_t start = rtl::GetTickCount64();
  // The timer is already overdue, so firings start at 0, 250, 500, 750 and 1000 ms. The last
  // handler then carries the clock on to 1250, past the 1000 asked for.
  H.Advance(1000);
  EXPECT_EQ(fired, 5);
  EXPECT_EQ(rtl::GetTickCount64() - start, 5 * 250u);

  fired = 0;
  nestedUntil = 4;
  // The nested loop has to reach four firings by itself, where a plain Pump would stop after one.
  // The count stays at 4 afterwards, so the outer Pump adds no fifth although the timer is due
  // again.
  PostMessage(wnd, WM_USER, 0, 0);
  H.Pump();
  EXPECT_EQ(fired, 4);
}

// --- Loops with nothing to do.

TEST_F(HeadlessTest, ALoopWaitingOnNothingFailsWithAClearMessage) {
  HWND wnd = MakeWindow(nullptr);
  SetTimer(wnd, 1, 500);  // not due: time does not pass by itself
  const std::vector<std::pair<const char*, std::function<void()>>> loops = {
      {"GetMessage",
       [] {
         MSG msg;
         GetMessage(msg, 0, 0, 0);
       }},
      {"WaitMessage", [] { WaitMessage(); }},
  };
  for (const auto& [name, loop] : loops) {
    // A fresh recorder for each loop, so the count of one message holds for both rounds.
    TRecordFailures failures;
    // The recording handler simply returns, and the exception still comes; that is what gets the
    // test out of a loop that would otherwise block for good.
    EXPECT_THROW(loop(), EHeadlessFailure) << name;
    ASSERT_EQ(failures.Messages.size(), 1u) << name;
    EXPECT_EQ(failures.Messages[0],
              "A message loop waits with nothing left to do: no message, no due timer, no idle step");
  }
}

TEST_F(HeadlessTest, IdleStepsRunOnceEachInOrderThenTheWaitFails) {
  std::vector<WPARAM> got;
  HWND wnd = MakeWindow(nullptr);
  // A step runs when the loop has run out of messages. Each one posts a message, so the first two
  // GetMessage calls return 1 and 2, and the third finds neither message nor step and fails.
  H.OnIdle([&] { PostMessage(wnd, WM_USER, 1, 0); });
  H.OnIdle([&] { PostMessage(wnd, WM_USER, 2, 0); });
  TRecordFailures failures;
  // The loop has no exit of its own; the exception from the third GetMessage ends it.
  try {
    for (;;) {
      MSG msg;
      GetMessage(msg, 0, 0, 0);
      got.push_back(msg.wParam);
    }
  } catch (const EHeadlessFailure& e) {
    EXPECT_NE(e.Message.find("nothing left to do"), std::string::npos);
  }
  EXPECT_EQ(got, (std::vector<WPARAM>{1, 2}));
  EXPECT_EQ(H.IdleStepsLeft(), 0u);
  EXPECT_EQ(failures.Messages.size(), 1u);
}

TEST_F(HeadlessTest, AnIdleStepInsideANestedLoopCanAdvanceTheClockAndFireATimer) {
  bool fired = false;
  // The -1 tells a timer that never fired from one that fired outside the loop, where depth is 0.
  int depth = 0, depthAtTimer = -1;
  HWND wnd = MakeWindow([&](HWND, UINT M, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (M == WM_TIMER) {
      fired = true;
      depthAtTimer = depth;
    }
    return std::nullopt;
  });
  SetTimer(wnd, 1, 250);
  // The timer needs 250 ms that do not pass by themselves. PumpOne finds nothing, WaitMessage runs
  // this step, and Advance fires the timer from inside the wait, while depth is still 1.
  H.OnIdle([&] { H.Advance(250); });
  // A modal loop as the framework runs one: handle what is there, else wait.
  ++depth;
  while (!fired)
    if (!PumpOne()) WaitMessage();
  --depth;
  EXPECT_EQ(depthAtTimer, 1);
  EXPECT_EQ(H.IdleStepsLeft(), 0u);
}

// --- Threads.

class TPostingThread : public sys::TThread {
 public:
  // The thread is created without running and begins at Start(). The base constructor runs before
  // FBody is set, so a thread started there could call an empty function.
  explicit TPostingThread(std::function<void()> Body) : TThread(true), FBody(std::move(Body)) {}

 protected:
  void Execute() override { FBody(); }

 private:
  std::function<void()> FBody;
};

TEST_F(HeadlessTest, AWorkerThreadsPostWakesAWaitingLoop) {
  HWND wnd = MakeWindow(nullptr);
  auto thread = rtl::MakeOwned<TPostingThread>([wnd] { PostMessage(wnd, WM_USER + 1, 42, 7); });
  thread->Start();
  MSG msg;
  // Either order of the two threads passes: the post may already be queued, or it arrives while
  // GetMessage waits. The running thread is what keeps the wait from being reported as a loop with
  // nothing left to do.
  ASSERT_TRUE(GetMessage(msg, 0, 0, 0));
  EXPECT_EQ(msg.hwnd, wnd);
  EXPECT_EQ(msg.message, WM_USER + 1);
  EXPECT_EQ(msg.wParam, 42u);
  // Joins the thread before the test's objects go away.
  thread->WaitFor();
}

TEST(HeadlessBackendTest, WithoutADriverAWaitEndsOnAWakeOrWhenNothingCanCome) {
  // Built directly with a null driver, so there are no idle steps or scripted answers, and a
  // hopeless wait returns false instead of failing the test.
  win::headless::THeadlessBackend backend(nullptr, {});
  EXPECT_FALSE(backend.Wait(std::nullopt)) << "no thread runs: nothing can ever wake it";
  // The wake comes before the wait and is remembered: the next Wait returns true at once, and the
  // one after it finds nothing.
  backend.Wake();
  EXPECT_TRUE(backend.Wait(std::nullopt));
  EXPECT_FALSE(backend.Wait(std::nullopt)) << "the wake is used up";
  TDialogRequest request;
  request.Kind = u"MessageBox";
  EXPECT_FALSE(backend.AnswerDialog(request).has_value()) << "the framework shows its own";
}

// --- Dialogs.

TEST_F(HeadlessTest, AScriptedMessageBoxReturnsItsAnswerAndIsRecorded) {
  // Answers are used in the order they were queued. The optional text has to occur in the box's
  // text, as "visit" does in "Delete the visit?"; the second answer names none and goes to
  // whichever box comes next.
  H.AnswerNextMessageBox(IDNO, u"visit");
  H.AnswerNextMessageBox(IDOK);
  EXPECT_EQ(MessageBox(0, u"Delete the visit?", u"Confirm", MB_YESNO | MB_ICONQUESTION), IDNO);
  EXPECT_EQ(MessageBox(0, u"Saved", u"Info", MB_OK), IDOK);
  ASSERT_EQ(H.Dialogs().size(), 2u);
  EXPECT_EQ(H.Dialogs()[0].Kind, u"MessageBox");
  EXPECT_EQ(H.Dialogs()[0].Caption, u"Confirm");
  EXPECT_EQ(H.Dialogs()[0].Text, u"Delete the visit?");
  EXPECT_EQ(H.Dialogs()[0].Flags, MB_YESNO | MB_ICONQUESTION);
  EXPECT_EQ(H.AnswersLeft(), 0u);
}

TEST_F(HeadlessTest, AnUnexpectedOrMismatchedDialogFailsTheTestNamingIt) {
  {
    TRecordFailures failures;
    EXPECT_THROW(MessageBox(0, u"Delete the visit?", u"Confirm", MB_YESNO), EHeadlessFailure);
    ASSERT_EQ(failures.Messages.size(), 1u);
    EXPECT_EQ(failures.Messages[0], "Unexpected MessageBox: \"Confirm\" — \"Delete the visit?\"");
  }
  {
    TRecordFailures failures;
    // The queued answer expects a text that this box lacks, so it is not given. The failure quotes
    // both texts, to show what was asked and what was scripted.
    H.AnswerNextMessageBox(IDOK, u"Save changes");
    EXPECT_THROW(MessageBox(0, u"Delete the visit?", u"Confirm", MB_YESNO), EHeadlessFailure);
    ASSERT_EQ(failures.Messages.size(), 1u);
    EXPECT_NE(failures.Messages[0].find("\"Delete the visit?\""), std::string::npos) << failures.Messages[0];
    EXPECT_NE(failures.Messages[0].find("\"Save changes\""), std::string::npos) << failures.Messages[0];
  }
  // One dialog from each block: a request is recorded even when it ends in a failure.
  EXPECT_EQ(H.Dialogs().size(), 2u) << "asked for, answered or not";
}

// --- Input.

TEST_F(HeadlessTest, AClickMovesThePointerAndPressesAndReleasesAtTheClientPoint) {
  std::vector<TSeen> seen;
  HWND wnd = MakeWindow(Recorder(seen, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_RBUTTONDOWN, WM_RBUTTONUP}));
  H.Click(wnd, TPoint{10, 20});
  // Without a point the click lands at the centre of the client area.
  H.Click(wnd, std::nullopt, mkRight);
  TRect client;
  GetClientRect(wnd, client);
  const LPARAM centre = MAKELPARAM(client.Width() / 2, client.Height() / 2);
  ASSERT_EQ(seen.size(), 4u);
  EXPECT_EQ(seen[0].Msg, WM_LBUTTONDOWN);
  EXPECT_EQ(seen[0].LParam, MAKELPARAM(10, 20));
  EXPECT_EQ(seen[1].Msg, WM_LBUTTONUP);
  EXPECT_EQ(seen[1].LParam, MAKELPARAM(10, 20));
  EXPECT_EQ(seen[2].Msg, WM_RBUTTONDOWN);
  EXPECT_EQ(seen[2].LParam, centre);
  EXPECT_EQ(seen[3].Msg, WM_RBUTTONUP);
  TPoint cursor;
  GetCursorPos(cursor);
  // The cursor is in screen coordinates. The popup has no frame, so its client area starts at the
  // window's own corner (100, 100), and the centre of 200 by 150 comes out at (200, 175).
  EXPECT_EQ(cursor, (TPoint{100 + client.Width() / 2, 100 + client.Height() / 2}));
}

TEST_F(HeadlessTest, ADoubleClickOnADoubleClickClassGivesADblClk) {
  std::vector<TSeen> seen;
  HWND wnd = MakeWindow(Recorder(seen, {WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK}), CS_DBLCLKS);
  H.DoubleClick(wnd, TPoint{5, 5});
  std::vector<UINT> msgs;
  for (const TSeen& s : seen) msgs.push_back(s.Msg);
  // The second press arrives as WM_LBUTTONDBLCLK in place of another WM_LBUTTONDOWN, which Windows
  // does only for classes with CS_DBLCLKS.
  EXPECT_EQ(msgs, (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP, WM_LBUTTONDBLCLK, WM_LBUTTONUP}));
}

TEST_F(HeadlessTest, ShiftKeysAreHeldWhileTheKeyIsHandled) {
  std::vector<std::pair<UINT, bool>> shiftAt;  // message, Shift down while handled
  HWND wnd = MakeWindow([&](HWND, UINT M, WPARAM P, LPARAM) -> std::optional<LRESULT> {
    // Skips the key-down of Shift itself. For a button message wParam holds MK_ flags, here 5 for
    // the left button with Shift, so it is not mistaken for VK_SHIFT, which is 16. A negative
    // GetKeyState means the key is down.
    if ((M == WM_KEYDOWN || M == WM_LBUTTONDOWN) && P != VK_SHIFT) shiftAt.emplace_back(M, GetKeyState(VK_SHIFT) < 0);
    return std::nullopt;
  });
  SetFocus(wnd);
  H.Press('A', win::headless::ksShift);
  EXPECT_GE(GetKeyState(VK_SHIFT), 0) << "released after";
  H.Press('A');
  H.Click(wnd, TPoint{3, 3}, mkLeft, win::headless::ksShift);
  EXPECT_EQ(shiftAt,
            (std::vector<std::pair<UINT, bool>>{{WM_KEYDOWN, true}, {WM_KEYDOWN, false}, {WM_LBUTTONDOWN, true}}));
}

TEST_F(HeadlessTest, TypingMakesTheCharactersThroughKeysOrAlone) {
  std::vector<TSeen> seen;
  HWND wnd = MakeWindow(Recorder(seen, {WM_CHAR, WM_KEYDOWN}));
  SetFocus(wnd);
  // The letters and the digit go through keys, whose codes are the same for both cases: 'A' for a.
  // B also needs Shift, whose own key-down the loop below leaves out. The Cyrillic letter arrives
  // as a WM_CHAR alone.
  H.Type(u"aB1ж");
  std::vector<std::pair<UINT, WPARAM>> got;
  for (const TSeen& s : seen)
    if (s.Msg == WM_CHAR || s.WParam != VK_SHIFT) got.emplace_back(s.Msg, s.WParam);
  EXPECT_EQ(got, (std::vector<std::pair<UINT, WPARAM>>{{WM_KEYDOWN, 'A'},
                                                       {WM_CHAR, u'a'},
                                                       {WM_KEYDOWN, 'B'},
                                                       {WM_CHAR, u'B'},
                                                       {WM_KEYDOWN, '1'},
                                                       {WM_CHAR, u'1'},
                                                       {WM_CHAR, u'ж'}}));
}

TEST_F(HeadlessTest, WheelAndDragReachTheWindow) {
  std::vector<TSeen> seen;
  HWND wnd = MakeWindow(Recorder(seen, {WM_MOUSEWHEEL, WM_LBUTTONDOWN, WM_MOUSEMOVE, WM_LBUTTONUP}));
  SetFocus(wnd);
  H.Wheel(wnd, -120);
  ASSERT_FALSE(seen.empty());
  // Looks at the last message because moving the pointer onto the window may record a WM_MOUSEMOVE
  // first.
  EXPECT_EQ(seen.back().Msg, WM_MOUSEWHEEL);
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(seen.back().WParam), -120);

  seen.clear();
  // Two steps split the way from (10, 10) to (50, 30) at (30, 20). The pointer moves to the start
  // before the press, and the release comes at the end point without a further move.
  H.Drag(wnd, TPoint{10, 10}, TPoint{50, 30}, 2);
  std::vector<std::pair<UINT, LPARAM>> got;
  for (const TSeen& s : seen) got.emplace_back(s.Msg, s.LParam);
  EXPECT_EQ(got, (std::vector<std::pair<UINT, LPARAM>>{{WM_MOUSEMOVE, MAKELPARAM(10, 10)},
                                                       {WM_LBUTTONDOWN, MAKELPARAM(10, 10)},
                                                       {WM_MOUSEMOVE, MAKELPARAM(30, 20)},
                                                       {WM_MOUSEMOVE, MAKELPARAM(50, 30)},
                                                       {WM_LBUTTONUP, MAKELPARAM(50, 30)}}));
}

// --- Observing.

TEST_F(HeadlessTest, TheLogRecordsPerWindowWhileOnAndKeepsAnEarlierObserver) {
  HWND a = MakeWindow(nullptr);
  HWND b = MakeWindow(nullptr, 0, {400, 100, 500, 200});
  std::vector<UINT> earlier;
  // Installed before StartLog, so the log has to pass records on to it. The filter drops system
  // messages, whose number the test does not fix.
  SetMessageObserver([&](const TMessageRecord& R) {
    if (R.Msg >= WM_USER) earlier.push_back(R.Msg);
  });
  H.StartLog();
  SendMessage(a, WM_USER + 1, 0, 0);
  PostMessage(b, WM_USER + 2, 0, 0);
  PostMessage(a, WM_USER + 3, 0, 0);
  H.Pump();
  H.StopLog();
  // Comes after StopLog, so it must be missing from the log yet still reach the earlier observer.
  SendMessage(a, WM_USER + 4, 0, 0);

  EXPECT_EQ(H.Messages(a, {WM_USER + 1, WM_USER + 3, WM_USER + 4}), (std::vector<UINT>{WM_USER + 1, WM_USER + 3}));
  // Window 0 asks for the messages of all windows, in the order they were handled: the sent one
  // first, then the two posted ones as Pump takes them.
  EXPECT_EQ(H.Messages(0, {WM_USER + 1, WM_USER + 2, WM_USER + 3}),
            (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_USER + 3}));
  std::vector<TMessageRecord> logB = H.Log(b);
  auto posted = std::find_if(logB.begin(), logB.end(), [](const TMessageRecord& R) { return R.Msg == WM_USER + 2; });
  // Stops here if nothing was found, since the next check dereferences the iterator.
  ASSERT_NE(posted, logB.end());
  EXPECT_FALSE(posted->Sent);
  EXPECT_EQ(earlier, (std::vector<UINT>{WM_USER + 1, WM_USER + 2, WM_USER + 3, WM_USER + 4}));
  H.ClearLog();
  EXPECT_TRUE(H.Log().empty());
}

TEST_F(HeadlessTest, InvalidationsAreRecorded) {
  HWND wnd = MakeWindow(nullptr);
  // Drops what creating and showing the window may have recorded, so the count of one below
  // belongs to the call under test.
  H.ClearInvalidations();
  TRect r{1, 2, 3, 4};
  InvalidateRect(wnd, &r, true);
  ASSERT_EQ(H.Invalidations().size(), 1u);
  EXPECT_EQ(H.Invalidations()[0].Wnd, wnd);
  EXPECT_EQ(H.Invalidations()[0].Rect, r);
  EXPECT_TRUE(H.Invalidations()[0].Erase);
}

// --- Snapshots.

struct TPng {
  cairo_surface_t* Surface;
  // On failure cairo returns a surface in an error state, not null, so the constructor always
  // succeeds and Ok() has to be checked before pixels are read. Destroying such a surface is
  // allowed.
  explicit TPng(const std::string& Path) : Surface(cairo_image_surface_create_from_png(Path.c_str())) {}
  ~TPng() { cairo_surface_destroy(Surface); }
  bool Ok() const { return cairo_surface_status(Surface) == CAIRO_STATUS_SUCCESS; }
  int Width() const { return cairo_image_surface_get_width(Surface); }
  int Height() const { return cairo_image_surface_get_height(Surface); }
  // 0x00RRGGBB of an opaque pixel.
  std::uint32_t Rgb(int X, int Y) const {
    // The stride is in bytes and may include padding, so the row is found with byte arithmetic
    // before the cast to 32-bit pixels. X and Y are not checked against the size.
    const unsigned char* row = cairo_image_surface_get_data(Surface) + Y * cairo_image_surface_get_stride(Surface);
    return reinterpret_cast<const std::uint32_t*>(row)[X] & 0xFFFFFF;
  }
};

TEST_F(HeadlessTest, SnapshotsAreWrittenAsPngsThatReadBack) {
  // A COLORREF keeps red in its low byte, so 0x0000FF is red here and reads back from the PNG as
  // 0xFF0000.
  HBRUSH red = gfx::CreateSolidBrush(0x0000FF);
  HWND wnd = MakeWindow(nullptr, 0, {100, 100, 300, 250}, red);
  H.Pump();
  TempDir dir;

  H.SavePng(dir.Native("screen.png"));
  TPng screen(dir.Native("screen.png"));
  ASSERT_TRUE(screen.Ok());
  EXPECT_EQ(screen.Width(), 1280);
  EXPECT_EQ(screen.Height(), 1024);
  // The window covers 100 to 300 across and 100 to 250 down, which puts its centre at (200, 175).
  EXPECT_EQ(screen.Rgb(200, 175), 0xFF0000u) << "the window's red client area";

  // Given a window, the image holds that window alone and starts at its corner, so the same centre
  // is now (100, 75).
  H.SavePng(dir.Native("window.png"), wnd);
  TPng window(dir.Native("window.png"));
  ASSERT_TRUE(window.Ok());
  EXPECT_EQ(window.Width(), 200);
  EXPECT_EQ(window.Height(), 150);
  EXPECT_EQ(window.Rgb(100, 75), 0xFF0000u);

  // SavePng does not create folders: a path it cannot write raises an exception whose message
  // names the file.
  try {
    H.SavePng(dir.Native("missing/folder.png"));
    ADD_FAILURE() << "no exception";
  } catch (const rtl::Exception& e) {
    EXPECT_NE(e.Message().find(u"missing/folder.png"), rtl::String::npos) << rtl::StringToUtf8(e.Message());
  }
  // The window goes first, because its class paints the background with this brush.
  DestroyWindow(wnd);
  gfx::DeleteObject(red);
}

}  // namespace
