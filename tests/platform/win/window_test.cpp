// Windows: classes, creation and destruction with their message order, the tree, the
// values kept per window, subclassing, hooks, utility windows and message names.

#include "platform/win/window.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <tuple>
#include <utility>
#include <vector>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf.h"
#include "platform/win/backend.h"
#include "platform/win/headless/headless.h"
#include "platform/win/input.h"
#include "platform/win/messages.h"
#include "platform/win/paint.h"
#include "platform/win/position.h"
#include "platform/win/queue.h"
#include "platform/win/styles.h"

namespace {

using namespace win;

// One window class whose procedure lets a test answer any message (per window or for all
// windows); the rest goes to DefWindowProc. The driver's log sees every message.
class WindowTest : public ::testing::Test {
 protected:
  using THandler = std::function<std::optional<LRESULT>(HWND, UINT, WPARAM, LPARAM)>;

  // Builds the procedure and class that the tests' windows share. The procedure looks up the
  // handlers on each message, so a test may set or clear them while its windows exist. The log
  // starts after registration, before any window is made.
  WindowTest() {
    FProc = MakeWndProc([this](HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) -> LRESULT {
      // The handler runs in place inside the map, so it must not erase or replace its own entry
      // while it is running.
      if (auto It = Handlers.find(Wnd); It != Handlers.end())
        if (auto Answer = It->second(Wnd, Msg, WParam, LParam)) return *Answer;
      if (Handler)
        if (auto Answer = Handler(Wnd, Msg, WParam, LParam)) return *Answer;
      return DefWindowProc(Wnd, Msg, WParam, LParam);
    });
    WNDCLASS Class;
    Class.lpfnWndProc = FProc;
    // Two pointer-sized slots per window, at byte offsets 0 and 8;
    // WindowLongsKeepIdUserDataAndExtraSlots depends on these 16 bytes.
    Class.cbWndExtra = 2 * sizeof(LONG_PTR);
    Class.lpszClassName = u"TestWindow";
    EXPECT_NE(RegisterClass(Class), 0);
    H.StartLog();
  }

  // Uninstalls the system by hand because members are destroyed in reverse order: left to H, the
  // windows would go after the handlers their procedure reads. Handlers still set here hear the
  // destruction messages of the remaining windows when the test's locals are already gone, so they
  // must not touch captured locals for those messages.
  ~WindowTest() override {
    // The windows go before the procedure they call.
    UninstallWindowSystem();
    FreeWndProc(FProc);
  }

  // Makes a visible popup of 200 by 150 by default. Without WS_CHILD the parent argument names the
  // owner, so Owner is passed there. A failed creation marks the test as failed but still returns
  // 0 and lets it go on.
  HWND TopLevel(DWORD Style = WS_POPUP | WS_VISIBLE, DWORD ExStyle = 0, HWND Owner = 0, TRect R = {10, 10, 210, 160}) {
    HWND Wnd = CreateWindowEx(ExStyle, u"TestWindow", u"", Style, R.Left, R.Top, R.Width(), R.Height(), Owner);
    EXPECT_NE(Wnd, 0u);
    return Wnd;
  }

  // R is in the parent's client coordinates, and Id is what GetDlgCtrlID later reports.
  HWND Child(HWND Parent, TRect R = {5, 5, 55, 35}, DWORD Style = WS_CHILD | WS_VISIBLE, LONG_PTR Id = 0) {
    HWND Wnd = CreateWindowEx(0, u"TestWindow", u"", Style, R.Left, R.Top, R.Width(), R.Height(), Parent, Id);
    EXPECT_NE(Wnd, 0u);
    return Wnd;
  }

  // The destruction messages every window got, in the order they came.
  std::vector<std::pair<HWND, UINT>> Destruction() const {
    // Reads the driver's log, so it covers what came since the log was started or last cleared,
    // whether or not a handler answered the message.
    std::vector<std::pair<HWND, UINT>> Result;
    for (const TMessageRecord& Record : H.Log())
      if (Record.Msg == WM_DESTROY || Record.Msg == WM_NCDESTROY) Result.emplace_back(Record.Wnd, Record.Msg);
    return Result;
  }

  // Declared first, so the system is up before the constructor registers the class and outlives
  // the members below.
  headless::THeadless H;
  WNDPROC FProc = nullptr;
  // An entry here is asked before the shared Handler. Either may decline by returning nullopt,
  // whereas returning 0 is an answer and ends the search.
  std::map<HWND, THandler> Handlers;
  THandler Handler;
};

// --- Classes.

TEST_F(WindowTest, ClassNamesAreUniqueRegardlessOfCase) {
  WNDCLASS Class;
  // Differs from the fixture's class in case alone, which is enough to be a duplicate.
  Class.lpszClassName = u"TESTWINDOW";
  EXPECT_EQ(RegisterClass(Class), 0);
  EXPECT_EQ(GetLastError(), ERROR_CLASS_ALREADY_EXISTS);

  WNDCLASS Found;
  ASSERT_TRUE(GetClassInfo(0, u"testwindow", Found));
  // The lookup ignores case, but the name comes back as it was registered.
  EXPECT_EQ(Found.lpszClassName, u"TestWindow");
  EXPECT_FALSE(GetClassInfo(0, u"NoSuchClass", Found));
  EXPECT_EQ(GetLastError(), ERROR_CLASS_DOES_NOT_EXIST);
  EXPECT_FALSE(UnregisterClass(u"NoSuchClass"));
  EXPECT_EQ(GetLastError(), ERROR_CLASS_DOES_NOT_EXIST);
}

TEST_F(WindowTest, ClassWithWindowsCannotBeUnregistered) {
  HWND Wnd = TopLevel();
  EXPECT_EQ(GetClassName(Wnd), u"TestWindow");
  // One live window blocks this, and the same call works once that window is destroyed. From then
  // on creating by the name fails as well.
  EXPECT_FALSE(UnregisterClass(u"testWindow"));
  EXPECT_EQ(GetLastError(), ERROR_CLASS_HAS_WINDOWS);
  DestroyWindow(Wnd);
  EXPECT_TRUE(UnregisterClass(u"testWindow"));
  EXPECT_EQ(CreateWindowEx(0, u"TestWindow", u"", WS_POPUP, 0, 0, 10, 10, 0), 0u);
  EXPECT_EQ(GetLastError(), ERROR_CANNOT_FIND_WND_CLASS);
}

TEST_F(WindowTest, ClassStyleIsSharedByTheClassWindows) {
  HWND A = TopLevel();
  HWND B = TopLevel();
  // Set through A, then read through B and through the class itself. The call answers with the old
  // style, 0, since the fixture sets none.
  EXPECT_EQ(SetClassLongPtr(A, GCL_STYLE, CS_DBLCLKS | CS_HREDRAW), 0);
  EXPECT_EQ(GetClassLongPtr(B, GCL_STYLE), static_cast<LONG_PTR>(CS_DBLCLKS | CS_HREDRAW));
  WNDCLASS Class;
  ASSERT_TRUE(GetClassInfo(0, u"TestWindow", Class));
  EXPECT_EQ(Class.style, CS_DBLCLKS | CS_HREDRAW);
}

// --- Creation.

TEST_F(WindowTest, CreationSendsItsMessagesInOrder) {
  HWND Parent = TopLevel();
  const std::vector<UINT> Order{WM_NCCREATE, WM_NCCALCSIZE, WM_CREATE, WM_SIZE, WM_MOVE};
  std::optional<CREATESTRUCT> Seen;
  DWORD StyleDuringCreate = 0;
  Handler = [&](HWND Wnd, UINT Msg, WPARAM, LPARAM LParam) -> std::optional<LRESULT> {
    if (Msg == WM_CREATE) {
      // Copied because the pointer belongs to the creating call and is not to be used after the
      // message.
      Seen = *reinterpret_cast<const CREATESTRUCT*>(LParam);
      StyleDuringCreate = static_cast<DWORD>(GetWindowLongPtr(Wnd, GWL_STYLE));
    }
    return std::nullopt;
  };
  // 12 is the control id and 99 the creation parameter, which arrives as lpCreateParams.
  HWND Wnd = CreateWindowEx(0, u"TestWindow", u"Name", WS_CHILD | WS_VISIBLE, 7, 8, 40, 30, Parent, 12, 0, 99);
  ASSERT_NE(Wnd, 0u);

  // The log is filtered by Order, so other messages in between do not matter, but a repeat of a
  // listed one would fail.
  EXPECT_EQ(H.Messages(Wnd, Order), Order);
  ASSERT_TRUE(Seen);
  EXPECT_EQ(Seen->lpCreateParams, 99);
  EXPECT_EQ(Seen->hwndParent, Parent);
  // The structure holds a position and a size, so the corners are 7 + 40 = 47 and 8 + 30 = 38.
  EXPECT_EQ((TRect{Seen->x, Seen->y, Seen->x + Seen->cx, Seen->y + Seen->cy}), (TRect{7, 8, 47, 38}));
  EXPECT_EQ(Seen->style, WS_CHILD | WS_VISIBLE);
  EXPECT_EQ(Seen->lpszName, u"Name");
  // Showing is the last step: the window is not visible while it is being made.
  EXPECT_EQ(StyleDuringCreate & WS_VISIBLE, 0u);
  EXPECT_TRUE(IsWindowVisible(Wnd));

  for (const TMessageRecord& Record : H.Log(Wnd)) {
    if (Record.Msg == WM_SIZE) {
      EXPECT_EQ(Record.LParam, MAKELPARAM(40, 30));
    }
    if (Record.Msg == WM_MOVE) {
      // WM_MOVE carries the client origin in the parent's client coordinates; without a frame that
      // is the window's own corner.
      EXPECT_EQ(Record.LParam, MAKELPARAM(7, 8));
    }
    // Creation calls the procedure directly, without the queue, so each record is marked as sent.
    EXPECT_TRUE(Record.Sent);
  }
  EXPECT_EQ(GetParent(Wnd), Parent);
  EXPECT_EQ(GetDlgCtrlID(Wnd), 12);
  EXPECT_EQ(GetWindowText(Wnd), u"Name");
}

TEST_F(WindowTest, ClientAreaComesFromNcCalcSize) {
  Handler = [](HWND, UINT Msg, WPARAM, LPARAM LParam) -> std::optional<LRESULT> {
    if (Msg != WM_NCCALCSIZE) return std::nullopt;
    TRect& R = *reinterpret_cast<TRect*>(LParam);
    // The proposed window rectangle is edited in place. Of 100 by 100, the sides take 2 + 2 and
    // top and bottom 3 + 1, which leaves 96 by 96.
    R = {R.Left + 2, R.Top + 3, R.Right - 2, R.Bottom - 1};
    // An answer, so DefWindowProc does not work out a client area of its own.
    return 0;
  };
  HWND Wnd = TopLevel(WS_POPUP, 0, 0, {100, 50, 200, 150});
  TRect Client, Window;
  ASSERT_TRUE(GetClientRect(Wnd, Client));
  ASSERT_TRUE(GetWindowRect(Wnd, Window));
  // The client rectangle is relative to itself and starts at 0, 0; the window rectangle is not
  // affected by the handler.
  EXPECT_EQ(Client, (TRect{0, 0, 96, 96}));
  EXPECT_EQ(Window, (TRect{100, 50, 200, 150}));
  for (const TMessageRecord& Record : H.Log(Wnd)) {
    if (Record.Msg == WM_SIZE) {
      EXPECT_EQ(Record.LParam, MAKELPARAM(96, 96));
    }
    if (Record.Msg == WM_MOVE) {
      // The client origin on the screen: 100 + 2 and 50 + 3.
      EXPECT_EQ(Record.LParam, MAKELPARAM(102, 53));
    }
  }
}

TEST_F(WindowTest, CreationFailsWithTheReason) {
  HWND Parent = TopLevel();
  // Leaves a handle that was once good, to be used below as a dead parent and a dead owner.
  DestroyWindow(Parent);
  struct TCase {
    DWORD Style;
    HWND Parent;
    DWORD Error;
  };
  for (const TCase& Case :
       {TCase{WS_CHILD, 0, ERROR_TLW_WITH_WSCHILD}, TCase{WS_CHILD, Parent, ERROR_INVALID_WINDOW_HANDLE},
        TCase{WS_POPUP, Parent, ERROR_INVALID_WINDOW_HANDLE}}) {
    // Cleared for each case, so an error left by the one before cannot pass for this one's.
    SetLastError(0);
    EXPECT_EQ(CreateWindowEx(0, u"TestWindow", u"", Case.Style, 0, 0, 10, 10, Case.Parent), 0u);
    EXPECT_EQ(GetLastError(), Case.Error) << std::hex << Case.Style;
  }
}

TEST_F(WindowTest, CreateAnsweringMinusOneDestroysTheWindow) {
  HWND Parent = TopLevel();
  HWND Refused = 0;
  Handler = [&](HWND Wnd, UINT Msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (Msg != WM_CREATE) return std::nullopt;
    // CreateWindowEx returns 0 here, so the handler is the one place where the test can learn the
    // handle.
    Refused = Wnd;
    return -1;
  };
  EXPECT_EQ(CreateWindowEx(0, u"TestWindow", u"", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, Parent), 0u);
  ASSERT_NE(Refused, 0u);
  EXPECT_FALSE(IsWindow(Refused));
  // The window must also be out of its parent's list of children, not just unknown by handle.
  EXPECT_EQ(GetWindow(Parent, GW_CHILD), 0u);
  EXPECT_EQ(Destruction(), (std::vector<std::pair<HWND, UINT>>{{Refused, WM_DESTROY}, {Refused, WM_NCDESTROY}}));
}

TEST_F(WindowTest, NcCreateAnsweringZeroFailsWithOnlyNcDestroy) {
  HWND Refused = 0;
  Handler = [&](HWND Wnd, UINT Msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (Msg != WM_NCCREATE) return std::nullopt;
    Refused = Wnd;
    return 0;
  };
  EXPECT_EQ(CreateWindowEx(0, u"TestWindow", u"", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10, 0), 0u);
  EXPECT_FALSE(IsWindow(Refused));
  // Refusing at WM_NCCREATE is earlier than refusing at WM_CREATE: there is no WM_DESTROY, as
  // there is in the test above.
  EXPECT_EQ(H.Messages(Refused), (std::vector<UINT>{WM_NCCREATE, WM_NCDESTROY}));
  // The callback stops at the first window, which would make the answer false. True therefore
  // means there was no top-level window to visit.
  EXPECT_TRUE(EnumWindows([](HWND) { return false; }));
}

TEST_F(WindowTest, HandlerThatThrowsDuringCreationLeavesNoWindow) {
  HWND Failed = 0;
  Handler = [&](HWND Wnd, UINT Msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (Msg == WM_CREATE) {
      Failed = Wnd;
      throw rtl::Exception(u"no");
    }
    return std::nullopt;
  };
  // The exception passes through CreateWindowEx to the caller, and the half-made window has to be
  // removed on the way.
  EXPECT_THROW(TopLevel(), rtl::Exception);
  EXPECT_FALSE(IsWindow(Failed));
  EXPECT_EQ(GetTopWindow(0), 0u);
}

TEST_F(WindowTest, DefaultPlacementCascadesTopLevelWindows) {
  // CW_USEDEFAULT for the left edge and the width leaves both place and size to the system.
  // Top-level windows get 320 by 240, each further right and down, while a child gets an empty
  // rectangle.
  HWND First = CreateWindowEx(0, u"TestWindow", u"", WS_OVERLAPPED, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, 0);
  HWND Second = CreateWindowEx(0, u"TestWindow", u"", WS_OVERLAPPED, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, 0);
  HWND Inside = CreateWindowEx(0, u"TestWindow", u"", WS_CHILD, CW_USEDEFAULT, 0, CW_USEDEFAULT, 0, First);
  TRect A, B, C;
  GetWindowRect(First, A);
  GetWindowRect(Second, B);
  GetClientRect(Inside, C);
  EXPECT_EQ(A.Width(), 320);
  EXPECT_EQ(A.Height(), 240);
  EXPECT_EQ(B.Size(), A.Size());
  EXPECT_GT(B.Left, A.Left);
  EXPECT_GT(B.Top, A.Top);
  EXPECT_TRUE(C.IsEmpty());
}

TEST_F(WindowTest, ZOrderPutsNewWindowsOnTopOfTheirBand) {
  HWND Topmost = TopLevel(WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST);
  HWND Lower = TopLevel();
  HWND Upper = TopLevel();
  std::vector<HWND> Order;
  EnumWindows([&](HWND Wnd) {
    Order.push_back(Wnd);
    return true;
  });
  // Upper is newer than Lower and lies above it, but neither rises over Topmost, although that one
  // was made first.
  EXPECT_EQ(Order, (std::vector<HWND>{Topmost, Upper, Lower}));

  HWND First = Child(Upper);
  HWND Second = Child(Upper);
  // GW_CHILD gives the child on top, here the newest; GW_HWNDNEXT goes down from there and ends
  // with 0.
  EXPECT_EQ(GetWindow(Upper, GW_CHILD), Second);
  EXPECT_EQ(GetWindow(Second, GW_HWNDNEXT), First);
  EXPECT_EQ(GetWindow(First, GW_HWNDPREV), Second);
  EXPECT_EQ(GetWindow(First, GW_HWNDNEXT), 0u);
  EXPECT_EQ(GetWindow(Second, GW_HWNDLAST), First);
  EXPECT_EQ(GetTopWindow(0), Topmost);
  EXPECT_EQ(GetTopWindow(Upper), Second);
}

TEST_F(WindowTest, MessageOnlyWindowsAreNeverShown) {
  HWND Wnd = CreateWindowEx(0, u"TestWindow", u"", WS_VISIBLE, 0, 0, 10, 10, HWND_MESSAGE);
  ASSERT_NE(Wnd, 0u);
  // WS_VISIBLE was asked for, but under HWND_MESSAGE the window stays off the screen. It is not
  // found at 5, 5 either, though its rectangle of 10 by 10 would cover that point.
  EXPECT_FALSE(IsWindowVisible(Wnd));
  EXPECT_EQ(GetTopWindow(0), 0u);
  EXPECT_EQ(WindowFromPoint({5, 5}), 0u);
  // Being off the screen does not cut it off from the queue: posted messages still arrive.
  PostMessage(Wnd, WM_USER + 1, 2, 3);
  H.Pump();
  EXPECT_EQ(H.Messages(Wnd, {WM_USER + 1}).size(), 1u);
}

// --- Destruction.

TEST_F(WindowTest, DestroySendsDestroyParentsFirstAndNcDestroyChildrenFirst) {
  HWND Parent = TopLevel();
  HWND A = Child(Parent);
  HWND A1 = Child(A);
  HWND B = Child(Parent);
  H.ClearLog();
  // WM_DESTROY goes down the tree while every window still exists. WM_NCDESTROY comes back up, so
  // A1 ends before its parent A, and Parent is the last to go.
  EXPECT_TRUE(DestroyWindow(Parent));

  // B was made after A, so it is first in z-order.
  EXPECT_EQ(Destruction(), (std::vector<std::pair<HWND, UINT>>{{Parent, WM_DESTROY},
                                                               {B, WM_DESTROY},
                                                               {A, WM_DESTROY},
                                                               {A1, WM_DESTROY},
                                                               {B, WM_NCDESTROY},
                                                               {A1, WM_NCDESTROY},
                                                               {A, WM_NCDESTROY},
                                                               {Parent, WM_NCDESTROY}}));
  for (HWND Wnd : {Parent, A, A1, B}) EXPECT_FALSE(IsWindow(Wnd));
  // The handle is dead by now, so a second call fails rather than sending the messages again.
  EXPECT_FALSE(DestroyWindow(Parent));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);

  // Handles are never given again.
  HWND Next = TopLevel();
  for (HWND Wnd : {Parent, A, A1, B}) EXPECT_NE(Next, Wnd);
}

TEST_F(WindowTest, DestroyingAWindowTakesItsOwnedWindowsFirst) {
  HWND Owner = TopLevel();
  HWND OwnerChild = Child(Owner);
  HWND Owned = TopLevel(WS_POPUP | WS_VISIBLE, 0, OwnerChild);
  // A child was named as the owner, but ownership goes to its top-level ancestor.
  EXPECT_EQ(GetWindow(Owned, GW_OWNER), Owner);
  EXPECT_EQ(GetParent(Owned), Owner);
  H.ClearLog();
  DestroyWindow(Owner);
  auto Got = Destruction();
  // Two messages for each of three windows; Owned gets both of its own before Owner or OwnerChild
  // gets one.
  ASSERT_EQ(Got.size(), 6u);
  EXPECT_EQ(Got[0], (std::pair<HWND, UINT>{Owned, WM_DESTROY}));
  EXPECT_EQ(Got[1], (std::pair<HWND, UINT>{Owned, WM_NCDESTROY}));
  EXPECT_FALSE(IsWindow(Owned));
}

TEST_F(WindowTest, WindowDestroyedInsideItsOwnHandler) {
  HWND Wnd = TopLevel();
  HWND Inner = Child(Wnd);
  // WM_USER + 1 destroys the window from inside its procedure, so WM_DESTROY enters this same
  // handler again while the outer call is still on the stack. Both calls have to finish normally.
  Handlers[Wnd] = [&](HWND Self, UINT Msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    if (Msg == WM_USER + 1) {
      EXPECT_TRUE(DestroyWindow(Self));
      // The handler goes on after its window is gone: every call answers as for a
      // handle that is no window.
      EXPECT_FALSE(IsWindow(Self));
      EXPECT_EQ(GetWindowLongPtr(Self, GWL_STYLE), 0);
      // The handle is dead, so the message does not reach this handler and 0 comes back.
      EXPECT_EQ(SendMessage(Self, WM_USER + 2, 0, 0), 0);
      return 7;
    }
    if (Msg == WM_DESTROY) {
      // Destroying again from its own destruction changes nothing.
      EXPECT_TRUE(DestroyWindow(Self));
      // Destroys the child before the parent's destruction gets to it. The checks at the end show
      // that it still hears each message once.
      EXPECT_TRUE(DestroyWindow(Inner));
    }
    return std::nullopt;
  };
  // The outer handler's answer reaches the sender although the window went in the middle of the
  // call.
  EXPECT_EQ(SendMessage(Wnd, WM_USER + 1, 0, 0), 7);
  EXPECT_FALSE(IsWindow(Inner));
  EXPECT_EQ(H.Messages(Wnd, {WM_DESTROY, WM_NCDESTROY}), (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
  EXPECT_EQ(H.Messages(Inner, {WM_DESTROY, WM_NCDESTROY}), (std::vector<UINT>{WM_DESTROY, WM_NCDESTROY}));
}

TEST_F(WindowTest, WindowDestroyedByAHandlerWhileTheSystemWorksOnIt) {
  // Each call below works on the window's record around the message that destroys it.
  struct TCase {
    // Pairs a message with a call that makes the system send it. The handler destroys the window
    // on that message, and the call must then finish without its window.
    UINT Msg;
    std::function<void(HWND)> Call;
  };
  const TCase Cases[] = {
      {WM_WINDOWPOSCHANGING, [](HWND Wnd) { SetWindowPos(Wnd, 0, 1, 2, 30, 40, SWP_NOZORDER); }},
      {WM_NCCALCSIZE, [](HWND Wnd) { SetWindowPos(Wnd, 0, 0, 0, 0, 0, SWP_FRAMECHANGED | SWP_NOMOVE | SWP_NOSIZE); }},
      {WM_SHOWWINDOW, [](HWND Wnd) { ShowWindow(Wnd, SW_HIDE); }},
      {WM_STYLECHANGING, [](HWND Wnd) { SetWindowLongPtr(Wnd, GWL_STYLE, WS_POPUP | WS_VISIBLE | WS_BORDER); }},
      {WM_CANCELMODE, [](HWND Wnd) { EnableWindow(Wnd, false); }},
      {WM_MOVE, [](HWND Wnd) { MoveWindow(Wnd, 5, 5, 50, 50, true); }},
  };
  for (const TCase& Case : Cases) {
    HWND Wnd = TopLevel();
    HWND Inner = Child(Wnd);
    Handlers[Wnd] = [&](HWND Self, UINT Msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
      if (Msg == Case.Msg) DestroyWindow(Self);
      // Declining sends the message on to DefWindowProc, so the default handling also meets a
      // window that has just gone.
      return std::nullopt;
    };
    Case.Call(Wnd);
    EXPECT_FALSE(IsWindow(Wnd)) << rtl::StringToUtf8(MessageName(Case.Msg));
    EXPECT_FALSE(IsWindow(Inner)) << rtl::StringToUtf8(MessageName(Case.Msg));
    // Reads out what is still queued, which must not fail over windows already destroyed.
    H.Pump();
  }
}

TEST_F(WindowTest, ObjectProcedureFreedInsideItsOwnCall) {
  auto State = std::make_shared<int>(0);
  HWND Wnd = TopLevel();
  WNDPROC Proc = nullptr;
  // Proc is captured by reference because it gets its value only when this call returns. State is
  // shared, so the test can read the count after the callable is gone.
  Proc = MakeObjectInstance([State, &Proc, Wnd](TMessage& Message) {
    if (Message.Msg == WM_USER + 1) {
      // The object lets go of its window and its procedure, then still reads its own
      // captured state.
      DestroyWindow(Wnd);
      // Freeing must not destroy the callable while it runs, as the next line still reads State
      // through its capture.
      FreeObjectInstance(Proc);
      Message.Result = ++*State;
      return;
    }
    Message.Result = DefWindowProc(Wnd, Message.Msg, Message.WParam, Message.LParam);
  });
  // Puts the object's procedure in place of the class's for this one window; the pointer travels
  // as a pointer-sized integer.
  SetWindowLongPtr(Wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Proc));
  EXPECT_EQ(SendMessage(Wnd, WM_USER + 1, 0, 0), 1);
  // A freed procedure is never called again: the default handling answers.
  EXPECT_EQ(CallWindowProc(Proc, 0, WM_USER + 1, 0, 0), 0);
  // Still 1, so the call made after freeing did not run the lambda.
  EXPECT_EQ(*State, 1);
}

TEST_F(WindowTest, DestructionCompletesWhenAHandlerThrows) {
  HWND Parent = TopLevel();
  HWND Inner = Child(Parent);
  Handlers[Parent] = [](HWND, UINT Msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // Throws on the first message of the destruction, when neither window is gone yet.
    if (Msg == WM_DESTROY) throw rtl::Exception(u"destroy");
    return std::nullopt;
  };
  // The exception must not cut the work short. By the time the caller sees it, both windows are
  // gone and the child has had its WM_NCDESTROY.
  EXPECT_THROW(DestroyWindow(Parent), rtl::Exception);
  EXPECT_FALSE(IsWindow(Parent));
  EXPECT_FALSE(IsWindow(Inner));
  EXPECT_EQ(H.Messages(Inner, {WM_NCDESTROY}).size(), 1u);
}

TEST_F(WindowTest, DestroyingAVisibleWindowRepaintsWhatItUncovered) {
  HWND Below = TopLevel(WS_POPUP | WS_VISIBLE, 0, 0, {0, 0, 300, 300});
  HWND Above = TopLevel(WS_POPUP | WS_VISIBLE, 0, 0, {50, 50, 100, 100});
  // Paints both windows first, so the update found later can come only from the destruction.
  H.Pump();
  H.ClearLog();
  DestroyWindow(Above);
  TRect Update;
  ASSERT_TRUE(GetUpdateRect(Below, &Update, false));
  // Below sits at 0, 0 without a frame, so the screen rectangle of Above reads the same in its
  // client coordinates.
  EXPECT_EQ(Update, (TRect{50, 50, 100, 100}));
}

// --- The tree.

TEST_F(WindowTest, SetParentMovesAWindowBetweenParents) {
  HWND First = TopLevel();
  HWND Second = TopLevel();
  HWND Moving = Child(First);
  HWND Inner = Child(Moving);
  HWND Resident = Child(Second);

  // Answers with the old parent. Inner stays inside Moving and so changes its root along with it.
  EXPECT_EQ(SetParent(Moving, Second), First);
  EXPECT_EQ(GetParent(Moving), Second);
  EXPECT_TRUE(IsChild(Second, Inner));
  EXPECT_FALSE(IsChild(First, Inner));
  EXPECT_EQ(GetWindow(First, GW_CHILD), 0u);
  // The newcomer goes on top of the children already there, so Resident comes after it.
  EXPECT_EQ(GetWindow(Second, GW_CHILD), Moving);
  EXPECT_EQ(GetWindow(Moving, GW_HWNDNEXT), Resident);
  EXPECT_EQ(GetAncestor(Inner, GA_ROOT), Second);

  // Not into itself or one of its own children.
  EXPECT_EQ(SetParent(Moving, Inner), 0u);
  EXPECT_EQ(SetParent(Moving, Moving), 0u);
  // Both refusals answered 0 and left the tree as it was.
  EXPECT_EQ(GetParent(Moving), Second);

  // To the top level: the rectangle now reads in screen coordinates.
  EXPECT_EQ(SetParent(Moving, 0), Second);
  EXPECT_EQ(GetAncestor(Moving, GA_PARENT), GetDesktopWindow());
  // Leaving for the top level takes WS_CHILD away, and going back under a parent below restores
  // it.
  EXPECT_EQ(GetWindowLongPtr(Moving, GWL_STYLE) & WS_CHILD, 0);
  EXPECT_EQ(GetTopWindow(0), Moving);
  TRect R;
  GetWindowRect(Moving, R);
  // The numbers are the ones it had as a child. They used to count from Second's client corner at
  // 10, 10, so the window has moved on the screen.
  EXPECT_EQ(R, (TRect{5, 5, 55, 35}));
  // The old parent is reported as the desktop window, which keeps this success apart from the 0 of
  // a refusal.
  EXPECT_EQ(SetParent(Moving, First), GetDesktopWindow());
  EXPECT_NE(GetWindowLongPtr(Moving, GWL_STYLE) & WS_CHILD, 0);
}

TEST_F(WindowTest, TreeQueriesFollowParentsAndOwners) {
  HWND Root = TopLevel();
  HWND Middle = Child(Root, {0, 0, 50, 50}, WS_CHILD | WS_VISIBLE, 3);
  HWND Leaf = Child(Middle);
  HWND Sibling = Child(Root);
  // Leaf is passed as the owner, but Root is recorded, as the last check of this test shows.
  HWND Popup = TopLevel(WS_POPUP, 0, Leaf);
  HWND Second = TopLevel(WS_POPUP, 0, Popup);

  EXPECT_TRUE(IsChild(Root, Leaf));
  EXPECT_FALSE(IsChild(Leaf, Root));
  // Popup belongs to Root by ownership, and owned windows are not children.
  EXPECT_FALSE(IsChild(Root, Popup));
  EXPECT_EQ(GetAncestor(Leaf, GA_PARENT), Middle);
  EXPECT_EQ(GetAncestor(Leaf, GA_ROOT), Root);
  // Climbs through owners as well as parents: from Second to Popup, then to Root.
  EXPECT_EQ(GetAncestor(Second, GA_ROOTOWNER), Root);
  EXPECT_EQ(GetWindowLongPtr(Second, GWLP_HWNDPARENT), static_cast<LONG_PTR>(Popup));
  EXPECT_EQ(GetDlgCtrlID(Middle), 3);
  EXPECT_EQ(GetDlgCtrlID(Root), 0);
  EXPECT_TRUE(IsWindow(GetDesktopWindow()));

  std::vector<HWND> Children;
  EXPECT_TRUE(EnumChildWindows(Root, [&](HWND Wnd) {
    Children.push_back(Wnd);
    return true;
  }));
  // A window comes before its own children, and siblings go from the top down. Sibling is newer
  // than Middle, so it is first, and Leaf follows its parent.
  EXPECT_EQ(Children, (std::vector<HWND>{Sibling, Middle, Leaf}));
  Children.clear();
  EXPECT_FALSE(EnumChildWindows(Root, [&](HWND Wnd) {
    Children.push_back(Wnd);
    // False at Middle ends the whole walk, so Leaf is not visited, and the function itself then
    // answers false.
    return Wnd != Middle;
  }));
  EXPECT_EQ(Children, (std::vector<HWND>{Sibling, Middle}));

  // An owner chain may not come back to the window.
  EXPECT_EQ(SetWindowLongPtr(Popup, GWLP_HWNDPARENT, static_cast<LONG_PTR>(Second)), 0);
  // Second is already owned by Popup, so the reverse would close a loop. The error tells the
  // refusal's 0 from an old value of 0.
  EXPECT_EQ(GetLastError(), ERROR_INVALID_PARAMETER);
  EXPECT_EQ(GetWindow(Popup, GW_OWNER), Root);
}

// --- Values kept per window.

TEST_F(WindowTest, StyleChangesAreAnnouncedAndMayBeAdjusted) {
  HWND Wnd = TopLevel(WS_POPUP);
  std::vector<std::pair<UINT, STYLESTRUCT>> Seen;
  Handlers[Wnd] = [&](HWND, UINT Msg, WPARAM WParam, LPARAM LParam) -> std::optional<LRESULT> {
    if (Msg != WM_STYLECHANGING && Msg != WM_STYLECHANGED) return std::nullopt;
    // The index is negative and travels in an unsigned WParam; going back through the signed type
    // recovers it.
    EXPECT_EQ(static_cast<int>(static_cast<LONG_PTR>(WParam)), GWL_STYLE);
    auto* Styles = reinterpret_cast<STYLESTRUCT*>(LParam);
    // Copied before WS_BORDER is added, so the first entry shows what the caller asked for and the
    // second what was stored.
    Seen.emplace_back(Msg, *Styles);
    // An edit made during WM_STYLECHANGING becomes part of the new style.
    if (Msg == WM_STYLECHANGING) Styles->styleNew |= WS_BORDER;
    return 0;
  };
  // Answers with the old style, not with the adjusted new one.
  EXPECT_EQ(SetWindowLongPtr(Wnd, GWL_STYLE, WS_POPUP | WS_THICKFRAME), static_cast<LONG_PTR>(WS_POPUP));
  EXPECT_EQ(GetWindowLongPtr(Wnd, GWL_STYLE), static_cast<LONG_PTR>(WS_POPUP | WS_THICKFRAME | WS_BORDER));
  ASSERT_EQ(Seen.size(), 2u);
  EXPECT_EQ(Seen[0].first, WM_STYLECHANGING);
  EXPECT_EQ(Seen[0].second.styleOld, WS_POPUP);
  EXPECT_EQ(Seen[0].second.styleNew, WS_POPUP | WS_THICKFRAME);
  EXPECT_EQ(Seen[1].first, WM_STYLECHANGED);
  EXPECT_EQ(Seen[1].second.styleNew, WS_POPUP | WS_THICKFRAME | WS_BORDER);

  // The same value again is no change.
  Seen.clear();
  SetWindowLongPtr(Wnd, GWL_STYLE, GetWindowLongPtr(Wnd, GWL_STYLE));
  EXPECT_TRUE(Seen.empty());

  // WS_VISIBLE through the style only flips the bit.
  Handlers.clear();
  SetWindowLongPtr(Wnd, GWL_STYLE, GetWindowLongPtr(Wnd, GWL_STYLE) | WS_VISIBLE);
  EXPECT_TRUE(IsWindowVisible(Wnd));
  EXPECT_TRUE(H.Messages(Wnd, {WM_SHOWWINDOW, WM_WINDOWPOSCHANGED}).empty());
}

TEST_F(WindowTest, ExtendedStyleChangesKeepTheTopmostBand) {
  HWND Wnd = TopLevel(WS_POPUP, WS_EX_TOPMOST);
  H.ClearLog();
  EXPECT_EQ(SetWindowLongPtr(Wnd, GWL_EXSTYLE, WS_EX_TOOLWINDOW), static_cast<LONG_PTR>(WS_EX_TOPMOST));
  // The new value left WS_EX_TOPMOST out, yet the bit is still there: this call does not take a
  // window out of the topmost band.
  EXPECT_EQ(GetWindowLongPtr(Wnd, GWL_EXSTYLE), static_cast<LONG_PTR>(WS_EX_TOOLWINDOW | WS_EX_TOPMOST));
  auto Log = H.Log(Wnd);
  ASSERT_EQ(H.Messages(Wnd, {WM_STYLECHANGING, WM_STYLECHANGED}).size(), 2u);
  for (const TMessageRecord& Record : Log)
    if (Record.Msg == WM_STYLECHANGED) {
      // Tells a change of the extended style from one of the plain style, as both use the same
      // message.
      EXPECT_EQ(static_cast<int>(static_cast<LONG_PTR>(Record.WParam)), GWL_EXSTYLE);
    }
}

TEST_F(WindowTest, SubclassingChainsToThePreviousProcedure) {
  HWND Wnd = TopLevel();
  Handlers[Wnd] = [](HWND, UINT Msg, WPARAM WParam, LPARAM) -> std::optional<LRESULT> {
    if (Msg == WM_USER + 5) return static_cast<LRESULT>(WParam) * 10;
    return std::nullopt;
  };
  WNDPROC Previous = nullptr;
  // Previous is captured by reference because it is known only after the swap below. Until then it
  // is null, which CallWindowProc answers with the default handling.
  WNDPROC Subclass = MakeWndProc([&](HWND Self, UINT Msg, WPARAM WParam, LPARAM LParam) -> LRESULT {
    if (Msg == WM_USER + 5) return CallWindowProc(Previous, Self, Msg, WParam + 1, LParam) + 1;
    return CallWindowProc(Previous, Self, Msg, WParam, LParam);
  });
  Previous = reinterpret_cast<WNDPROC>(SetWindowLongPtr(Wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Subclass)));
  EXPECT_EQ(Previous, FProc);
  EXPECT_EQ(GetWindowLongPtr(Wnd, GWLP_WNDPROC), reinterpret_cast<LONG_PTR>(Subclass));
  // The parameter changes on the way down and the result on the way back: (2 + 1) * 10 + 1 = 31.
  EXPECT_EQ(SendMessage(Wnd, WM_USER + 5, 2, 0), 31);

  // The old procedure goes back before the subclass is freed, so the window is not left pointing
  // at a freed one.
  SetWindowLongPtr(Wnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Previous));
  EXPECT_EQ(SendMessage(Wnd, WM_USER + 5, 2, 0), 20);
  FreeWndProc(Subclass);
  // A null or freed procedure gets the default handling.
  SetWindowText(Wnd, u"abc");
  // The length of "abc" shows that the default handling ran for this very window.
  EXPECT_EQ(CallWindowProc(nullptr, Wnd, WM_GETTEXTLENGTH, 0, 0), 3);
  EXPECT_EQ(CallWindowProc(Subclass, Wnd, WM_GETTEXTLENGTH, 0, 0), 3);
}

TEST_F(WindowTest, WindowLongsKeepIdUserDataAndExtraSlots) {
  HWND Wnd = TopLevel();
  struct TCase {
    int Index;
    LONG_PTR Value;
  };
  // 0 and 8 are the byte offsets of the two extra slots. Each value starts as 0, which is what the
  // first set returns.
  for (const TCase& Case : {TCase{GWLP_ID, 42}, TCase{GWLP_USERDATA, -5}, TCase{0, 1234}, TCase{8, 5678}}) {
    EXPECT_EQ(SetWindowLongPtr(Wnd, Case.Index, Case.Value), 0) << Case.Index;
    EXPECT_EQ(GetWindowLongPtr(Wnd, Case.Index), Case.Value) << Case.Index;
  }
  // 16 is just past the 16 extra bytes, 4 falls between the two slots, and -100 is no index the
  // system knows.
  for (int Bad : {16, 4, -100}) {
    // A stored 0 and a failure look the same in the result, so the error has to start from 0 to
    // tell them apart.
    SetLastError(0);
    EXPECT_EQ(GetWindowLongPtr(Wnd, Bad), 0);
    EXPECT_EQ(GetLastError(), ERROR_INVALID_INDEX) << Bad;
  }
  EXPECT_EQ(GetWindowLongPtr(0x7FFFFFF, GWL_STYLE), 0);
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(WindowTest, WindowTextGoesThroughTheProcedure) {
  HWND Wnd = TopLevel();
  EXPECT_TRUE(SetWindowText(Wnd, u"Привет"));
  EXPECT_EQ(GetWindowText(Wnd), u"Привет");
  // Counts UTF-16 units, one for each of the six Cyrillic letters, not bytes.
  EXPECT_EQ(GetWindowTextLength(Wnd), 6);
  Handlers[Wnd] = [](HWND, UINT Msg, WPARAM, LPARAM) -> std::optional<LRESULT> {
    // GetWindowText goes by this answer, so a reported length of 0 gives an empty string even
    // though text was set.
    if (Msg == WM_GETTEXTLENGTH) return 0;
    return std::nullopt;
  };
  EXPECT_EQ(GetWindowText(Wnd), u"");
}

TEST_F(WindowTest, DisablingCancelsModeTakesFocusAndAnnounces) {
  HWND Wnd = TopLevel();
  HWND Inner = Child(Wnd);
  SetFocus(Inner);
  ASSERT_EQ(GetFocus(), Inner);
  H.ClearLog();

  // The result says whether the window was disabled before: false here, true when the same call is
  // repeated below.
  EXPECT_FALSE(EnableWindow(Wnd, false));
  EXPECT_FALSE(IsWindowEnabled(Wnd));
  // Only the parent is marked. The child's own state stays enabled, yet it loses the focus because
  // it lies inside a disabled window.
  EXPECT_TRUE(IsWindowEnabled(Inner));
  EXPECT_NE(GetFocus(), Inner);
  EXPECT_EQ(H.Messages(Wnd, {WM_CANCELMODE, WM_ENABLE}), (std::vector<UINT>{WM_CANCELMODE, WM_ENABLE}));
  for (const TMessageRecord& Record : H.Log(Wnd))
    if (Record.Msg == WM_ENABLE) {
      EXPECT_EQ(Record.WParam, 0u);
    }

  // No change, no message.
  H.ClearLog();
  EXPECT_TRUE(EnableWindow(Wnd, false));
  EXPECT_TRUE(H.Messages(Wnd, {WM_CANCELMODE, WM_ENABLE}).empty());

  EXPECT_TRUE(EnableWindow(Wnd, true));
  EXPECT_TRUE(IsWindowEnabled(Wnd));
  // Enabling has no mode to cancel, so WM_ENABLE comes alone.
  EXPECT_EQ(H.Messages(Wnd, {WM_CANCELMODE, WM_ENABLE}), (std::vector<UINT>{WM_ENABLE}));
}

// --- Hooks and utility windows.

TEST_F(WindowTest, CbtHooksHearCreationAndDestructionNewestFirst) {
  std::vector<std::tuple<char, int, WPARAM>> Heard;
  HHOOK Older = 0;
  HHOOK Newer = 0;
  // Activation and focus are heard too; only creation and destruction are checked here.
  auto Lifetime = [](int Code) { return Code == HCBT_CREATEWND || Code == HCBT_DESTROYWND; };
  // Each hook needs its own handle to pass the call on. The handle exists only once installation
  // returns, hence the capture by reference.
  Older = SetWindowsHookEx(WH_CBT, [&](int Code, WPARAM WParam, LPARAM LParam) -> LRESULT {
    if (Lifetime(Code)) Heard.emplace_back('o', Code, WParam);
    return CallNextHookEx(Older, Code, WParam, LParam);
  });
  // Installed later, so it is asked first; CallNextHookEx then hands the same event to the older
  // hook.
  Newer = SetWindowsHookEx(WH_CBT, [&](int Code, WPARAM WParam, LPARAM LParam) -> LRESULT {
    if (Lifetime(Code)) Heard.emplace_back('n', Code, WParam);
    return CallNextHookEx(Newer, Code, WParam, LParam);
  });
  ASSERT_NE(Older, 0u);
  ASSERT_NE(Newer, 0u);

  HWND Wnd = TopLevel();
  DestroyWindow(Wnd);
  using TEntry = std::tuple<char, int, WPARAM>;
  EXPECT_EQ(Heard, (std::vector<TEntry>{TEntry{'n', HCBT_CREATEWND, Wnd}, TEntry{'o', HCBT_CREATEWND, Wnd},
                                        TEntry{'n', HCBT_DESTROYWND, Wnd}, TEntry{'o', HCBT_DESTROYWND, Wnd}}));

  EXPECT_TRUE(UnhookWindowsHookEx(Newer));
  // The hook is already gone, so removing it again fails.
  EXPECT_FALSE(UnhookWindowsHookEx(Newer));
  Heard.clear();
  DestroyWindow(TopLevel());
  // One creation and one destruction, now heard by the older hook alone.
  EXPECT_EQ(Heard.size(), 2u);
  EXPECT_EQ(std::get<0>(Heard.front()), 'o');
  EXPECT_EQ(SetWindowsHookEx(2, [](int, WPARAM, LPARAM) -> LRESULT { return 0; }), 0u);
}

TEST_F(WindowTest, UtilityWindowExceptionsGoToTheHandler) {
  std::vector<UINT> Got;
  HWND Wnd = AllocateHWnd([&](TMessage& Message) {
    // Recorded before the throw, so messages that end in an exception are in the list too.
    Got.push_back(Message.Msg);
    if (Message.Msg == WM_USER + 1) throw rtl::EConvertError(u"bad value");
    Message.Result = Message.Msg == WM_USER + 2 ? 9 : 0;
  });
  ASSERT_NE(Wnd, 0u);
  EXPECT_FALSE(IsWindowVisible(Wnd));
  EXPECT_EQ(SendMessage(Wnd, WM_USER + 2, 0, 0), 9);

  // Without a handler the exception reaches the caller.
  EXPECT_THROW(SendMessage(Wnd, WM_USER + 1, 0, 0), rtl::EConvertError);

  rtl::String Handled;
  // The handler is called while the exception is still being handled, so a bare throw raises it
  // again and lets the test catch it by type. The same throw with no exception in progress would
  // end the program.
  SetWindowExceptionHandler([&] {
    try {
      throw;
    } catch (const rtl::Exception& E) {
      Handled = E.Message();
    }
  });
  // Posted this time, so the exception comes up inside the pump, where the handler takes it and
  // the pump returns normally.
  PostMessage(Wnd, WM_USER + 1, 0, 0);
  H.Pump();
  EXPECT_EQ(Handled, u"bad value");
  // Setting a handler returns the one before it, so a non-empty result shows ours was in place.
  // Null removes it before Handled, which it refers to, goes out of scope.
  EXPECT_TRUE(static_cast<bool>(SetWindowExceptionHandler(nullptr)));

  DeallocateHWnd(Wnd);
  EXPECT_FALSE(IsWindow(Wnd));
  // The list starts after creation, whose messages the callable does not get. WM_USER + 1 is there
  // twice, once sent and once posted, and the destruction messages still arrive at the end.
  EXPECT_EQ(Got, (std::vector<UINT>{WM_USER + 2, WM_USER + 1, WM_USER + 1, WM_DESTROY, WM_NCDESTROY}));
}

TEST(WindowSystemTest, UninstallingDestroysTheWindowsLeft) {
  int NcDestroyed = 0;
  // Made outside the block below, because it must outlive the first system and serve the second.
  WNDPROC Counter = MakeWndProc([&](HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam) -> LRESULT {
    if (Msg == WM_NCDESTROY) ++NcDestroyed;
    return DefWindowProc(Wnd, Msg, WParam, LParam);
  });
  HWND Top = 0;
  {
    headless::THeadless H;
    WNDCLASS Class;
    Class.lpfnWndProc = Counter;
    Class.lpszClassName = u"Counted";
    RegisterClass(Class);
    Top = CreateWindowEx(0, u"Counted", u"", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, 0);
    CreateWindowEx(0, u"Counted", u"", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, Top);
    CreateWindowEx(0, u"Counted", u"", 0, 0, 0, 5, 5, HWND_MESSAGE);
  }
  // One each for the popup, its child and the message-only window, all destroyed when H went out
  // of scope.
  EXPECT_EQ(NcDestroyed, 3);
  EXPECT_FALSE(WindowSystemInstalled());

  // A later system never gives out a handle of an earlier one.
  headless::THeadless H;
  WNDCLASS Class;
  Class.lpfnWndProc = Counter;
  Class.lpszClassName = u"Counted";
  RegisterClass(Class);
  HWND Later = CreateWindowEx(0, u"Counted", u"", WS_POPUP, 0, 0, 50, 50, 0);
  // Handles keep growing from one system to the next, so one kept from the first cannot name a
  // window of the second.
  EXPECT_GT(Later, Top);
  // The window goes before the procedure it calls is freed.
  DestroyWindow(Later);
  FreeWndProc(Counter);
}

// --- Message names.

TEST(MessageNameTest, NamesKnownMessagesAndOffsetsInTheRanges) {
  struct TCase {
    UINT Msg;
    const char16_t* Name;
  };
  // A known message gives its own name. Others in a range give the base and a decimal offset, so
  // WM_USER itself reads as WM_USER+0. What belongs to no range is written in hexadecimal: 0x1ED
  // lies below WM_USER and 0xC123 above the WM_APP range.
  for (const TCase& Case :
       {TCase{WM_PAINT, u"WM_PAINT"}, TCase{WM_NULL, u"WM_NULL"}, TCase{WM_LBUTTONDOWN, u"WM_LBUTTONDOWN"},
        TCase{EM_SETSEL, u"EM_SETSEL"}, TCase{CM_WANTSPECIALKEY, u"CM_WANTSPECIALKEY"},
        TCase{CM_STYLECHANGED, u"CM_STYLECHANGED"}, TCase{CM_BASE + 69, u"CM_BASE+69"},
        TCase{CN_COMMAND, u"CN_COMMAND"}, TCase{CN_BASE + 1, u"CN_BASE+1"}, TCase{WM_USER + 100, u"WM_USER+100"},
        TCase{WM_USER, u"WM_USER+0"}, TCase{WM_APP + 3, u"WM_APP+3"}, TCase{0x1ED, u"0x1ED"}, TCase{0xC123, u"0xC123"}})
    EXPECT_EQ(MessageName(Case.Msg), Case.Name) << Case.Msg;
}

}  // namespace
