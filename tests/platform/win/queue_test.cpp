/*
 * Exercises the message queue of the window layer: posting, peeking with filters, pumping, paints,
 * timers, quits, direct sends and wakes from other threads. Tests on the Queue fixture run on one
 * thread over a headless system whose clock is moved by hand; they put messages in, take them out
 * by peek or pump, and compare the order with what the recorder saw. Tests on QueueThreads install
 * a back end that can really block, so that a worker thread has to end the wait. Both fixtures
 * keep the window system up for as long as their recorder exists.
 */
#include "platform/win/queue.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

#include "platform/rtl/clock.h"
#include "platform/sys/process.h"
#include "platform/sys/thread.h"
#include "platform/win/headless/headless.h"
#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/styles.h"
#include "platform/win/system.h"
#include "platform/win/window.h"
#include "tests/platform/win/recording_window.h"

using namespace win;

namespace {

using win_test::TSeen;

// Recording windows of one class, overlapped and hidden unless a test says otherwise.
class TRecorder : public win_test::TRecordingWindows {
 public:
  TRecorder() : TRecordingWindows(u"QueueTestWindow") {}

  HWND Make(DWORD Style = WS_OVERLAPPEDWINDOW, HWND Parent = 0, TRect R = {10, 10, 210, 160}) {
    return Create(u"QueueTestWindow", 0, Style, R, Parent);
  }
};

class Queue : public ::testing::Test {
 protected:
  // Declared before R, so it is built first and destroyed last; the recorder's whole life falls
  // inside it.
  headless::THeadless H;
  TRecorder R;
};

// Everything there is for the thread, in queue order, without handling any of it.
std::vector<std::pair<HWND, UINT>> Drain() {
  std::vector<std::pair<HWND, UINT>> out;
  MSG m;
  // The peek removes before the tests on the message run, so a quit that ends this loop is
  // consumed and missing from the result. Stopping at a paint is essential: removing one leaves
  // the window invalid, and the same paint would be returned forever.
  while (PeekMessage(m, 0, 0, 0, PM_REMOVE) && m.message != WM_QUIT && m.message != WM_PAINT)
    out.emplace_back(m.hwnd, m.message);
  return out;
}

TEST_F(Queue, PostedMessagesComeBeforePaintsAndPaintsBeforeTimers) {
  HWND w = R.Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // Runs what showing the window left waiting, so the record cleared next starts from a quiet
  // queue.
  H.Pump();
  R.Seen.clear();
  // The paint's handler posts again: that post still comes before the due timer.
  R.Handler = [](HWND Wnd, UINT Msg, WPARAM, LPARAM, LRESULT&) {
    if (Msg == WM_PAINT) PostMessage(Wnd, WM_USER + 2, 0, 0);
    return false;
  };
  SetTimer(w, 1, 100);
  // Advancing by exactly the timer's interval makes it due before anything is pumped, so the timer
  // coming last is a matter of rank and not of time.
  H.Clock().Advance(100);
  InvalidateRect(w, nullptr, false);
  PostMessage(w, WM_USER + 1, 0, 0);

  PumpPending();

  EXPECT_EQ(R.Messages(0, {WM_USER + 1, WM_USER + 2, WM_TIMER, WM_PAINT}),
            (std::vector<UINT>{WM_USER + 1, WM_PAINT, WM_USER + 2, WM_TIMER}));
}

TEST_F(Queue, PostCarriesPointerSizedParametersUnchanged) {
  HWND w = R.Make();
  int object = 0;
  // The value needs all 64 bits: cut to 32 it would come back as 0x76543210 and the comparison
  // below would fail.
  const WPARAM wide = static_cast<WPARAM>(0xFEDCBA9876543210ull);
  const LPARAM pointer = reinterpret_cast<LPARAM>(&object);
  ASSERT_TRUE(PostMessage(w, WM_USER, wide, pointer));
  // Window 0 addresses the thread itself, and the message comes out with a zero window handle. All
  // ones checks that neither parameter is narrowed or changed in sign.
  ASSERT_TRUE(PostMessage(0, WM_APP, ~WPARAM{0}, LPARAM{-1}));

  MSG m;
  ASSERT_TRUE(PeekMessage(m, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.hwnd, w);
  EXPECT_EQ(m.wParam, wide);
  EXPECT_EQ(m.lParam, pointer);
  ASSERT_TRUE(PeekMessage(m, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.hwnd, HWND{0});
  EXPECT_EQ(m.wParam, ~WPARAM{0});
  EXPECT_EQ(m.lParam, LPARAM{-1});
}

TEST_F(Queue, PostToAWindowThatIsGoneFailsAndDestructionDropsItsMessages) {
  HWND gone = R.Make();
  HWND kept = R.Make();
  PostMessage(gone, WM_USER + 1, 0, 0);
  PostMessage(kept, WM_USER + 2, 0, 0);
  PostMessage(gone, WM_USER + 3, 0, 0);
  // Takes messages 1 and 3 out with the window, while message 2, queued between them for the other
  // window, must survive.
  DestroyWindow(gone);

  EXPECT_FALSE(PostMessage(gone, WM_USER, 0, 0));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
  // Any id but this thread's own is refused, even though the number is only one off.
  EXPECT_FALSE(PostThreadMessage(System().ThreadId + 1, WM_USER, 0, 0));
  EXPECT_TRUE(PostThreadMessage(System().ThreadId, WM_USER + 4, 0, 0));
  EXPECT_EQ(Drain(), (std::vector<std::pair<HWND, UINT>>{{kept, WM_USER + 2}, {0, WM_USER + 4}}));
}

// One queue, many questions: each row peeks without removing and names what comes first.
TEST_F(Queue, PeekMessageFiltersByWindowAndRange) {
  HWND a = R.Make();
  HWND b = R.Make();
  HWND child = R.Make(WS_CHILD, a);
  PostMessage(a, WM_USER + 1, 0, 0);
  PostMessage(b, WM_USER + 2, 0, 0);
  PostMessage(0, WM_USER + 3, 0, 0);
  PostMessage(a, WM_KEYDOWN, VK_RETURN, 0);
  PostMessage(child, WM_LBUTTONDOWN, 0, 0);

  // One filter and its expected answer. Min and Max both 0 mean no range; window 0 means any
  // window as well as the thread's own messages.
  struct TCase {
    HWND Wnd;
    UINT Min, Max;
    HWND ExpectWnd;
    UINT ExpectMsg;  // 0: nothing found
  };
  // This handle selects only messages posted without a window, unlike 0, which lets everything
  // through.
  const HWND threadOnly = static_cast<HWND>(-1);
  // Where several messages fit, the earliest posted wins: the range WM_USER + 2 to WM_USER + 3
  // fits both b's message and the thread's, and b's is found because it was queued first.
  const TCase cases[] = {
      {0, 0, 0, a, WM_USER + 1},
      {b, 0, 0, b, WM_USER + 2},
      {threadOnly, 0, 0, 0, WM_USER + 3},
      {0, WM_KEYFIRST, WM_KEYLAST, a, WM_KEYDOWN},
      {0, WM_USER + 2, WM_USER + 3, b, WM_USER + 2},
      {a, WM_USER + 2, WM_USER + 3, 0, 0},
      {a, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, 0, 0},  // the child's press is not the parent's
      {child, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, child, WM_LBUTTONDOWN},
      {threadOnly, WM_KEYFIRST, WM_KEYLAST, 0, 0},
      {0, WM_USER + 4, WM_USER + 4, 0, 0},
  };
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "filter " << c.Wnd << " [" << c.Min << ", " << c.Max << "]");
    MSG m;
    const bool found = PeekMessage(m, c.Wnd, c.Min, c.Max, PM_NOREMOVE);
    EXPECT_EQ(found, c.ExpectMsg != 0);
    if (found) {
      EXPECT_EQ(m.hwnd, c.ExpectWnd);
      EXPECT_EQ(m.message, c.ExpectMsg);
    }
  }

  // Removing by filter takes that one message and leaves the rest in order.
  MSG m;
  ASSERT_TRUE(PeekMessage(m, 0, WM_KEYDOWN, WM_KEYDOWN, PM_REMOVE));
  EXPECT_EQ(m.message, WM_KEYDOWN);
  EXPECT_EQ(Drain(), (std::vector<std::pair<HWND, UINT>>{
                         {a, WM_USER + 1}, {b, WM_USER + 2}, {0, WM_USER + 3}, {child, WM_LBUTTONDOWN}}));
}

TEST_F(Queue, QuitComesAfterPostedMessagesPassesFiltersAndThePumpPutsItBack) {
  HWND w = R.Make();
  PostMessage(w, WM_USER + 1, 0, 0);
  // Posted between two ordinary messages, yet it must not overtake the later one.
  PostQuitMessage(7);
  PostMessage(w, WM_USER + 2, 0, 0);

  // The quit passes a filter that takes nothing else, as a loop waiting for one kind of
  // message must still see the program ending.
  MSG m;
  ASSERT_TRUE(PeekMessage(m, w, WM_CHAR, WM_CHAR, PM_NOREMOVE));
  EXPECT_EQ(m.message, WM_QUIT);

  // The count is 2, for the two posts; the quit is not counted as a handled message.
  EXPECT_EQ(PumpPending(), 2);
  EXPECT_EQ(R.Messages(0, {WM_USER + 1, WM_USER + 2}), (std::vector<UINT>{WM_USER + 1, WM_USER + 2}));
  // The pump took the quit off and posted it again: the owner of the loop still sees it.
  ASSERT_TRUE(PeekMessage(m, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_QUIT);
  EXPECT_EQ(m.wParam, WPARAM{7});
  EXPECT_FALSE(PeekMessage(m, 0, 0, 0, PM_REMOVE));

  PostQuitMessage(3);
  // A false answer is how a loop learns of the quit, but the message is still filled in, so the
  // exit code can be read from wParam.
  EXPECT_FALSE(GetMessage(m, 0, 0, 0));
  EXPECT_EQ(m.wParam, WPARAM{3});
}

TEST_F(Queue, MessageTimeAndPositionComeFromTheClockAndTheCursorOfTheRemovedMessage) {
  HWND w = R.Make();
  // Starts 0x100 ms before the 32-bit tick count wraps. Advancing by 0x200 gives 0x100000100, of
  // which a DWORD keeps 0x100.
  H.Clock().SetMonotonicMs(0xFFFFFF00ull);
  System().Input.CursorPos = {-5, 40};
  PostMessage(w, WM_USER + 1, 0, 0);
  H.Clock().Advance(0x200);
  // The cursor moves before the first message is read, so its expected position of (-5, 40) shows
  // that time and place are captured when posting, not when removing.
  System().Input.CursorPos = {300, 200};
  PostMessage(w, WM_USER + 2, 0, 0);

  MSG m;
  ASSERT_TRUE(PeekMessage(m, 0, 0, 0, PM_REMOVE));
  const DWORD first = GetMessageTime();
  EXPECT_EQ(first, 0xFFFFFF00u);
  EXPECT_EQ(m.time, first);
  // The negative x checks that each coordinate is packed into its own 16 bits without spilling
  // into the other.
  EXPECT_EQ(GetMessagePos(), static_cast<DWORD>(MAKELPARAM(-5, 40)));
  // Peeking without removing leaves the last message's time alone.
  ASSERT_TRUE(PeekMessage(m, 0, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(GetMessageTime(), first);

  ASSERT_TRUE(PeekMessage(m, 0, 0, 0, PM_REMOVE));
  const DWORD second = GetMessageTime();
  EXPECT_EQ(second, 0x100u);
  // The tick count wrapped between the two: only the unsigned difference is right.
  EXPECT_EQ(static_cast<DWORD>(second - first), 0x200u);
  EXPECT_EQ(GetMessagePos(), static_cast<DWORD>(MAKELPARAM(300, 200)));
}

TEST_F(Queue, TranslateMessagePostsTheCharacterBeforeLaterInput) {
  HWND w = R.Make();
  struct TCase {
    UINT Msg;
    WORD Key;
    UINT Expect;  // 0: no character
    WPARAM Char;
  };
  const TCase cases[] = {
      {WM_KEYDOWN, 'A', WM_CHAR, u'a'},
      {WM_SYSKEYDOWN, 'X', WM_SYSCHAR, u'x'},
      {WM_KEYDOWN, VK_RETURN, WM_CHAR, 13},
      {WM_KEYDOWN, VK_SHIFT, 0, 0},
      {WM_KEYUP, 'A', 0, 0},
  };
  // Every row ends by emptying the queue, so its key up cannot leak into the next row. That last
  // loop also checks that no further WM_CHAR is left.
  for (const TCase& c : cases) {
    SCOPED_TRACE(testing::Message() << "message " << c.Msg << ", key " << c.Key);
    const LPARAM keyData = 0x001E0001;
    PostMessage(w, c.Msg, c.Key, keyData);
    PostMessage(w, WM_USER, 0, 0);
    // Queued before the translation happens, so the character has to be placed ahead of a message
    // that is already waiting. For 'A' the order read is WM_USER, WM_CHAR, WM_KEYUP.
    PostMessage(w, WM_KEYUP, c.Key, keyData | KF_UP_BIT | KF_REPEAT_BIT);
    MSG key;
    ASSERT_TRUE(PeekMessage(key, 0, 0, 0, PM_REMOVE));
    EXPECT_EQ(TranslateMessage(key), c.Expect != 0);

    MSG m;
    if (c.Expect != 0) {
      // Posted messages already waiting keep their place; the key up comes after.
      ASSERT_TRUE(PeekMessage(m, 0, 0, 0, PM_REMOVE));
      EXPECT_EQ(m.message, WM_USER);
      ASSERT_TRUE(PeekMessage(m, 0, 0, 0, PM_REMOVE));
      EXPECT_EQ(m.message, c.Expect);
      EXPECT_EQ(m.hwnd, w);
      EXPECT_EQ(m.wParam, c.Char);
      EXPECT_EQ(m.lParam, keyData);
    }
    while (PeekMessage(m, 0, 0, 0, PM_REMOVE)) EXPECT_NE(m.message, WM_CHAR);
  }
}

TEST_F(Queue, APaintTheHandlerIgnoresIsValidatedSoTheLoopEnds) {
  HWND w = R.Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  H.Pump();
  // Claims the paint as handled but never validates the window. Were it left invalid, the paint
  // would return on every turn and the pump would never run dry.
  R.Handler = [](HWND, UINT Msg, WPARAM, LPARAM, LRESULT& Result) {
    Result = 0;
    return Msg == WM_PAINT;
  };
  R.Seen.clear();
  InvalidateRect(w, nullptr, false);

  EXPECT_EQ(PumpPending(), 1);
  EXPECT_EQ(R.Got(0, {WM_PAINT}).size(), 1u);
  TRect r;
  EXPECT_FALSE(GetUpdateRect(w, &r, false));
}

TEST_F(Queue, APaintIsAnsweredUntilValidatedAndFollowsTheFilter) {
  HWND w = R.Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  HWND other = R.Make(WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  H.Pump();
  InvalidateRect(w, nullptr, false);

  MSG m;
  ASSERT_TRUE(PeekMessage(m, 0, 0, 0, PM_REMOVE));
  EXPECT_EQ(m.message, WM_PAINT);
  EXPECT_EQ(m.hwnd, w);
  // Removing a paint takes nothing off: the window still needs painting.
  ASSERT_TRUE(PeekMessage(m, w, WM_PAINT, WM_PAINT, PM_REMOVE));
  EXPECT_EQ(m.hwnd, w);
  // This window was already painted by the pump above, so a filter on it must not report the paint
  // that w still owes.
  EXPECT_FALSE(PeekMessage(m, other, 0, 0, PM_NOREMOVE));
  // A paint belongs to a window, so the filter for thread messages never yields one.
  EXPECT_FALSE(PeekMessage(m, static_cast<HWND>(-1), 0, 0, PM_NOREMOVE));
  EXPECT_FALSE(PeekMessage(m, 0, WM_USER, WM_APP, PM_NOREMOVE));

  ValidateRect(w, nullptr);
  EXPECT_FALSE(PeekMessage(m, 0, 0, 0, PM_NOREMOVE));
}

TEST_F(Queue, SendMessageToDescendantsReachesParentsBeforeChildrenInZOrder) {
  HWND top = R.Make();
  HWND first = R.Make(WS_CHILD, top);
  HWND second = R.Make(WS_CHILD, top);
  HWND inner = R.Make(WS_CHILD, first);
  HWND stranger = R.Make();
  R.Seen.clear();

  SendMessageToDescendants(top, WM_USER + 9, 1, 2);

  // The expected order is taken from the enumeration instead of being written out, so the test
  // does not depend on which sibling is on top.
  std::vector<HWND> expected{top};
  EnumChildWindows(top, [&](HWND Wnd) {
    expected.push_back(Wnd);
    return true;
  });
  std::vector<HWND> reached;
  for (const TSeen& s : R.Got(0, {WM_USER + 9})) reached.push_back(s.Wnd);
  EXPECT_EQ(reached, expected);
  // Counts top, first, second and inner; the unrelated top-level window is left out.
  EXPECT_EQ(reached.size(), 4u);
  // Depth first: the inner window directly follows its parent.
  auto at = std::find(reached.begin(), reached.end(), first);
  ASSERT_NE(at, reached.end());
  EXPECT_EQ(*(at + 1), inner);
  EXPECT_EQ(std::count(reached.begin(), reached.end(), second), 1);
  EXPECT_EQ(std::count(reached.begin(), reached.end(), stranger), 0);
}

TEST_F(Queue, SendMessageCallsTheProcedureAtOnceAndAnswersItsResult) {
  HWND w = R.Make();
  R.Handler = [](HWND, UINT Msg, WPARAM WParam, LPARAM, LRESULT& Result) {
    Result = static_cast<LRESULT>(WParam * 2);
    return Msg == WM_USER;
  };
  PostMessage(w, WM_USER + 1, 0, 0);
  EXPECT_EQ(SendMessage(w, WM_USER, 21, 0), 42);
  // The message posted earlier is still unseen, which shows that sending neither waits for the
  // queue nor pumps it.
  EXPECT_EQ(R.Messages(0, {WM_USER, WM_USER + 1}), (std::vector<UINT>{WM_USER}));
  // No window has this handle, so the handler does not run and the answer is 0 instead of 42.
  EXPECT_EQ(SendMessage(0x7FFFFFF0, WM_USER, 21, 0), 0);
}

TEST_F(Queue, QueueStatusReportsWhatWaitsAndWhatIsNew) {
  HWND w = R.Make();
  EXPECT_FALSE(GetInputState());
  EXPECT_EQ(GetQueueStatus(QS_ALLINPUT), 0u);

  PostMessage(w, WM_KEYDOWN, 'A', 0);
  PostMessage(w, WM_USER, 0, 0);
  EXPECT_TRUE(GetInputState());
  // The high half holds the kinds that arrived since the last call, the low half all kinds now
  // waiting. Both posts came after the empty query above, so both kinds appear in both halves.
  EXPECT_EQ(GetQueueStatus(QS_KEY | QS_POSTMESSAGE), ((QS_KEY | QS_POSTMESSAGE) << 16) | QS_KEY | QS_POSTMESSAGE);
  // Asked again, nothing is new.
  EXPECT_EQ(GetQueueStatus(QS_KEY | QS_POSTMESSAGE), QS_KEY | QS_POSTMESSAGE);
  EXPECT_EQ(GetQueueStatus(QS_MOUSE), 0u);
}

TEST_F(Queue, PumpOneUsesTheInstalledPumpAndPumpPendingStopsARunawayHandler) {
  HWND w = R.Make();
  int custom = 0;
  // While this pump is installed, PumpOne returns its answer and leaves the posted message in the
  // queue for the default pump to find later.
  TMessagePump previous = SetMessagePump([&] {
    ++custom;
    return false;
  });
  EXPECT_FALSE(previous);
  PostMessage(w, WM_USER, 0, 0);
  EXPECT_FALSE(PumpOne());
  EXPECT_EQ(custom, 1);
  // The custom pump refers to a local variable, so it must be taken out before the test returns.
  SetMessagePump(previous);
  EXPECT_TRUE(PumpOne());
  EXPECT_FALSE(PumpOne());

  // Each message handled posts its successor, so the queue never empties; PumpPending has to give
  // up with an exception instead of looping forever.
  R.Handler = [](HWND Wnd, UINT Msg, WPARAM, LPARAM, LRESULT& Result) {
    if (Msg == WM_USER) PostMessage(Wnd, WM_USER, 0, 0);
    Result = 0;
    return Msg == WM_USER;
  };
  PostMessage(w, WM_USER, 0, 0);
  EXPECT_THROW(PumpPending(), EWindowSystem);
}

// --- Other threads. A back end whose wait really blocks, so a test can see that a post
// or a Synchronize call from another thread ends it. A wait that nothing ends gives up
// after a long while and answers false, failing the test instead of hanging it.
class TBlockingBackend : public TBackend {
 public:
  std::vector<TMonitorDesc> Monitors() override { return {TMonitorDesc{{0, 0, 1280, 1024}, {0, 0, 1280, 984}, u""}}; }
  // The time limit passed in is ignored. A wake is remembered in FWoken, so one that comes before
  // the wait still ends it, and several before one wait count as one.
  bool Wait(std::optional<std::uint64_t>) override {
    std::unique_lock<std::mutex> guard(FLock);
    ++FWaits;
    // Tells AwaitWaiting that a wait has begun. The lock is held from here until wait_for releases
    // it, so a wake cannot slip in between and be lost.
    FChanged.notify_all();
    if (!Blocking) return std::exchange(FWoken, false);
    // The condition is needed because FChanged also signals the start of a wait, and because a
    // condition variable may return without any signal.
    const bool woken = FChanged.wait_for(guard, std::chrono::seconds(30), [this] { return FWoken; });
    FWoken = false;
    if (!woken) ++FTimeouts;
    return woken;
  }
  void Wake() override {
    {
      // The inner scope frees the lock before the notification, so the woken thread does not at
      // once block on it again.
      std::lock_guard<std::mutex> guard(FLock);
      FWoken = true;
    }
    FChanged.notify_all();
  }
  // Blocks the calling thread until the UI thread has entered a wait.
  void AwaitWaiting() {
    std::unique_lock<std::mutex> guard(FLock);
    // FWaits is never reset, so any earlier wait satisfies this too. If the time runs out it
    // simply returns, and the caller carries on.
    FChanged.wait_for(guard, std::chrono::seconds(30), [this] { return FWaits > 0; });
  }
  int Waits() {
    std::lock_guard<std::mutex> guard(FLock);
    return FWaits;
  }
  // Waits that nothing ended.
  int Timeouts() {
    std::lock_guard<std::mutex> guard(FLock);
    return FTimeouts;
  }

  // When false, Wait returns at once and reports only whether a wake was pending.
  bool Blocking = true;

 private:
  // Guards FWoken, FWaits and FTimeouts, which the UI thread and the workers share.
  std::mutex FLock;
  std::condition_variable FChanged;
  bool FWoken = false;
  int FWaits = 0;
  int FTimeouts = 0;
};

class QueueThreads : public ::testing::Test {
 protected:
  QueueThreads() {
    auto backend = std::make_unique<TBlockingBackend>();
    // Taken before the move, which leaves the local pointer empty. B does not own the back end and
    // must not be used after the system is uninstalled.
    B = backend.get();
    InstallWindowSystem(std::move(backend));
    Rec = std::make_unique<TRecorder>();
  }
  ~QueueThreads() override {
    // Members are destroyed only after this body ends, so without the explicit reset the recorder
    // would outlive the window system it was created under.
    Rec.reset();
    UninstallWindowSystem();
  }

  rtl::VirtualClock Clock;
  // Needs Clock above it. Both are set up before the constructor's body, so the window system is
  // installed with the virtual clock already in force.
  rtl::ScopedClock ClockScope{Clock};
  TBlockingBackend* B = nullptr;
  std::unique_ptr<TRecorder> Rec;
};

TEST_F(QueueThreads, APostFromAnotherThreadWakesAWaitingLoop) {
  HWND w = Rec->Make();
  // A plain bool is enough, because it is read only after the join.
  bool posted = false;
  std::thread worker([&] {
    // Holds the post back until the loop is inside Wait; posted sooner, the message could be found
    // without any wake being tested.
    B->AwaitWaiting();
    posted = PostMessage(w, WM_USER + 5, 42, -42);
  });
  MSG m;
  const bool got = GetMessage(m, 0, 0, 0);
  worker.join();

  EXPECT_TRUE(got);
  EXPECT_TRUE(posted);
  EXPECT_GE(B->Waits(), 1);
  EXPECT_EQ(B->Timeouts(), 0);
  EXPECT_EQ(m.hwnd, w);
  EXPECT_EQ(m.message, WM_USER + 5);
  EXPECT_EQ(m.wParam, WPARAM{42});
  EXPECT_EQ(m.lParam, LPARAM{-42});
}

TEST_F(QueueThreads, APostFromAnotherThreadToAWindowGoneMeanwhileIsDropped) {
  HWND w = Rec->Make();
  DestroyWindow(w);
  // The window is gone before the worker starts. The result of the post is not checked: what
  // matters is that nothing reaches the queue.
  std::thread worker([&] { PostMessage(w, WM_USER + 5, 0, 0); });
  worker.join();
  MSG m;
  EXPECT_FALSE(PeekMessage(m, 0, 0, 0, PM_NOREMOVE));
}

class TSynchronizingThread : public sys::TThread {
 public:
  explicit TSynchronizingThread(std::function<void()> Body) : TThread(true), FBody(std::move(Body)) {}

 protected:
  // Runs on the new thread and hands the body to the main thread.
  void Execute() override { Synchronize(FBody); }

 private:
  std::function<void()> FBody;
};

TEST_F(QueueThreads, AThreadsSynchronizeRunsFromWaitMessage) {
  std::atomic<bool> ran{false};
  rtl::Cardinal ranOn = 0;
  auto* thread = rtl::Create<TSynchronizingThread>([&] {
    ranOn = sys::GetCurrentThreadId();
    ran = true;
  });
  thread->Start();
  // A wait may end for some other reason than the Synchronize call, so it is repeated until the
  // body has run, with a limit of 100 turns.
  for (int turns = 0; !ran && turns < 100; ++turns) ASSERT_TRUE(WaitMessage());
  // The body having run does not mean the thread has finished, so it is waited for before being
  // freed.
  thread->WaitFor();
  rtl::Free(thread);

  EXPECT_TRUE(ran);
  EXPECT_EQ(B->Timeouts(), 0);
  EXPECT_EQ(ranOn, sys::MainThreadId());
}

TEST_F(QueueThreads, GetMessageRaisesWhenNothingCanEverCome) {
  B->Blocking = false;
  MSG m;
  // With no wake pending, the back end answers false at once. WaitMessage passes that on, while
  // GetMessage, which has no message to return, throws instead of spinning.
  EXPECT_FALSE(WaitMessage());
  EXPECT_THROW(GetMessage(m, 0, 0, 0), EWindowSystem);
}

}  // namespace
