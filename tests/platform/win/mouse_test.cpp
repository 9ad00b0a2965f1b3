// The mouse: what comes before a button message, activation by clicks and the answers
// that refuse it, double clicks by time, place and class, capture, non-client input,
// leave tracking, the wheel, the button key state, dropped files and gestures.

#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "platform/win/input.h"
#include "platform/win/keys.h"
#include "platform/win/position.h"
#include "platform/win/queue.h"
#include "tests/platform/win/input_fixture.h"

namespace {

using namespace win;

using MouseTest = TInputFixture;
using DropAndGestureTest = TInputFixture;

// The result is in screen coordinates, whatever the parent. A child at 150,0 to 250,100 in a
// window at 100,100 covers 250,100 to 350,200 on the screen, so its centre is 300,150.
TPoint CentreOf(HWND Wnd) {
  TRect R;
  GetWindowRect(Wnd, R);
  return {(R.Left + R.Right) / 2, (R.Top + R.Bottom) / 2};
}

TEST_F(MouseTest, APressHitTestsAsksForActivationSetsTheCursorThenQueuesTheButton) {
  HWND Other = TopLevel({500, 100, 800, 300});
  HWND Top = TopLevel({100, 100, 400, 300});
  HWND Target = Child(Top, {10, 20, 110, 70});
  // Another window is made active first, so that the press has an activation to bring about.
  SetActiveWindow(Other);
  // The pointer is moved there before the record is cleared, which keeps the hit test and cursor
  // messages of the move out of the checks.
  H.MoveTo({150, 150});
  Seen.clear();

  // The button is delivered on its own, without the mouse move that Click makes, and Pump then
  // handles what was queued.
  DeliverMouseButton(mkLeft, true, {150, 150});
  H.Pump();
  const auto Hits = Got(Target, {WM_NCHITTEST});
  ASSERT_EQ(Hits.size(), 1u);
  EXPECT_EQ(Seen.front().Msg, WM_NCHITTEST);
  EXPECT_EQ(LParamToPoint(Hits.back().LParam), (TPoint{150, 150}));
  const auto Before = Got(Target, {WM_MOUSEACTIVATE, WM_SETCURSOR, WM_LBUTTONDOWN});
  ASSERT_EQ(Before.size(), 3u);
  EXPECT_EQ(Before[0].Msg, WM_MOUSEACTIVATE);
  // The child under the pointer is asked, but the window named in WParam is the top-level one that
  // would be activated.
  EXPECT_EQ(Before[0].WParam, Top);
  // The low word is the hit code and the high word the mouse message that caused the question.
  // WM_SETCURSOR carries the same pair.
  EXPECT_EQ(Before[0].LParam, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
  EXPECT_EQ(Before[1].Msg, WM_SETCURSOR);
  EXPECT_EQ(Before[1].WParam, Target);
  EXPECT_EQ(Before[1].LParam, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN));
  EXPECT_EQ(Before[2].Msg, WM_LBUTTONDOWN);
  // The button message has client coordinates, while the hit test had the screen point. The child
  // starts at 110,120 on the screen, so 150,150 becomes 40,30.
  EXPECT_EQ(LParamToPoint(Before[2].LParam), (TPoint{40, 30}));
  EXPECT_EQ(Before[2].WParam & MK_LBUTTON, MK_LBUTTON);

  EXPECT_EQ(GetActiveWindow(), Top);
  const auto Activated = Got(Top, {WM_ACTIVATE});
  ASSERT_EQ(Activated.size(), 1u);
  // The activation says it came from a click and not from a call such as SetActiveWindow.
  EXPECT_EQ(LOWORD(Activated[0].WParam), WA_CLICKACTIVE);
}

TEST_F(MouseTest, WhatTheActivationOfAPressPostsComesAfterThePress) {
  // A drop-down popup tells its owner when losing the activation closes it; the press
  // on the owner's window that took the activation must still see that notice waiting.
  HWND Main = TopLevel({100, 100, 400, 300});
  HWND Button = Child(Main, {10, 20, 110, 70});
  HWND Popup = TopLevel({500, 100, 600, 200});
  constexpr UINT Closed = WM_USER + 1;
  Handler = [&](HWND Wnd, UINT Msg, WPARAM WParam, LPARAM, LRESULT&) {
    if (Wnd == Popup && Msg == WM_ACTIVATE && LOWORD(WParam) == WA_INACTIVE) PostMessage(Button, Closed, 0, 0);
    return false;
  };
  SetActiveWindow(Popup);
  // An empty value means the press never reached the button, which is a different failure from a
  // press that found no notice waiting.
  std::optional<bool> noticeWaiting;
  // The first handler is copied so that the new one can pass messages on to it. Calling Handler
  // from inside would call the new handler again without end.
  const auto before = Handler;
  Handler = [&](HWND Wnd, UINT Msg, WPARAM WParam, LPARAM LParam, LRESULT& Result) {
    if (Wnd == Button && Msg == WM_LBUTTONDOWN) {
      MSG m;
      // PM_NOREMOVE leaves the notice queued, so that it is still delivered and appears in the
      // sequence checked at the end.
      noticeWaiting = PeekMessage(m, Button, Closed, Closed, PM_NOREMOVE);
    }
    return before(Wnd, Msg, WParam, LParam, Result);
  };
  Seen.clear();
  H.Click(Button);
  ASSERT_TRUE(noticeWaiting.has_value());
  EXPECT_TRUE(*noticeWaiting);
  EXPECT_EQ(GetActiveWindow(), Main);
  // The notice is posted while the press is being prepared, yet it is delivered after the press
  // and before the release.
  EXPECT_EQ(Messages(Button, {WM_MOUSEACTIVATE, WM_LBUTTONDOWN, Closed, WM_LBUTTONUP}),
            (std::vector<UINT>{WM_MOUSEACTIVATE, WM_LBUTTONDOWN, Closed, WM_LBUTTONUP}));
}

TEST_F(MouseTest, MouseActivateAnswersDecideActivationAndWhetherTheClickIsEaten) {
  struct TCase {
    LRESULT Answer;
    bool Activates;
    bool Delivered;
  };
  // The four answers cover both choices independently: whether the window is activated and whether
  // the press is delivered.
  const TCase Cases[] = {
      {MA_ACTIVATE, true, true},
      {MA_ACTIVATEANDEAT, true, false},
      {MA_NOACTIVATE, false, true},
      {MA_NOACTIVATEANDEAT, false, false},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Answer);
    // Both windows are made anew for each case and destroyed at its end, so neither the activation
    // nor the prepared answer carries over.
    HWND Main = TopLevel({100, 100, 400, 300});
    HWND Popup = TopLevel({500, 100, 600, 200});
    SetActiveWindow(Main);
    Answer(Popup, WM_MOUSEACTIVATE, C.Answer);
    Seen.clear();

    H.Click(Popup);
    EXPECT_EQ(GetActiveWindow(), C.Activates ? Popup : Main);
    EXPECT_EQ(Got(Popup, {WM_LBUTTONDOWN}).size(), C.Delivered ? 1u : 0u);
    // Eating the click takes away the press alone. The release still arrives, so a window can get
    // a button-up with no button-down before it.
    EXPECT_EQ(Got(Popup, {WM_LBUTTONUP}).size(), 1u);
    DestroyWindow(Popup);
    DestroyWindow(Main);
  }
}

// There is nothing to activate when the window clicked is the active top-level one, so the
// question is skipped and the press and release arrive directly.
TEST_F(MouseTest, ClicksInTheActiveTopLevelItselfDoNotAskForActivation) {
  HWND Top = TopLevel({100, 100, 400, 300});
  SetActiveWindow(Top);
  Seen.clear();
  H.Click(Top);
  EXPECT_TRUE(Got(Top, {WM_MOUSEACTIVATE}).empty());
  EXPECT_EQ(Messages(Top, {WM_LBUTTONDOWN, WM_LBUTTONUP}), (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONUP}));
}

TEST_F(MouseTest, ASecondPressIsADoubleClickWithinTheTimeAndRectangleOnADoubleClickClass) {
  struct TCase {
    const char* Name;
    bool DoubleClickClass;
    unsigned Delay;
    int Dx;
    int Dy;
    UINT Second;
  };
  // Both limits are inclusive. A delay of 500 still pairs and 501 does not; an offset of 2 pixels
  // still pairs and 3 does not. The last row is a perfect pair that fails on the window class
  // alone.
  const TCase Cases[] = {
      {"at once, same place", true, 0, 0, 0, WM_LBUTTONDBLCLK},
      {"at the double-click time", true, 500, 0, 0, WM_LBUTTONDBLCLK},
      {"past the double-click time", true, 501, 0, 0, WM_LBUTTONDOWN},
      {"at the rectangle's corner", true, 0, 2, -2, WM_LBUTTONDBLCLK},
      {"right of the rectangle", true, 0, 3, 0, WM_LBUTTONDOWN},
      {"below the rectangle", true, 0, 0, 3, WM_LBUTTONDOWN},
      {"class without double clicks", false, 0, 0, 0, WM_LBUTTONDOWN},
  };
  for (const TCase& C : Cases) {
    SCOPED_TRACE(C.Name);
    HWND Wnd = TopLevel({100, 100, 400, 300}, 0, C.DoubleClickClass);
    const TPoint P{200, 200};
    Seen.clear();
    DeliverMouseButton(mkLeft, true, P);
    DeliverMouseButton(mkLeft, false, P);
    H.Pump();
    // The clock belongs to the headless system, so the delay passes without any real waiting.
    H.Clock().Advance(C.Delay);
    DeliverMouseButton(mkLeft, true, {P.X + C.Dx, P.Y + C.Dy});
    DeliverMouseButton(mkLeft, false, {P.X + C.Dx, P.Y + C.Dy});
    H.Pump();
    EXPECT_EQ(Messages(Wnd, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}), (std::vector<UINT>{WM_LBUTTONDOWN, C.Second}));
    DestroyWindow(Wnd);
    // This is well past the 500 limit, so the first press of the next case cannot pair with the
    // last one of this case.
    H.Clock().Advance(1000);
  }
}

TEST_F(MouseTest, AThirdPressStartsOverAndOtherButtonsOrWindowsDoNotPair) {
  HWND Left = TopLevel({100, 100, 300, 300});
  HWND Right = TopLevel({300, 100, 500, 300});
  // A double click uses up the pair, so four quick clicks give down, double, down, double and not
  // three doubles in a row.
  for (int i = 0; i < 4; ++i) H.Click(Left, TPoint{50, 50});
  EXPECT_EQ(Messages(Left, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}),
            (std::vector<UINT>{WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}));

  H.Clock().Advance(1000);
  Seen.clear();
  // Next to each other across the border between two windows, and two buttons.
  H.Click({299, 150});
  // The left window ends before x = 300, so this point is on the right one. It is one pixel from
  // the last click, near enough to pair, so the change of window is what prevents a double click.
  // The next click repeats the place and changes the button.
  H.Click({300, 150});
  H.Click({300, 150}, mkRight);
  EXPECT_EQ(Messages(Left, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK}), (std::vector<UINT>{WM_LBUTTONDOWN}));
  EXPECT_EQ(Messages(Right, {WM_LBUTTONDOWN, WM_LBUTTONDBLCLK, WM_RBUTTONDOWN, WM_RBUTTONDBLCLK}),
            (std::vector<UINT>{WM_LBUTTONDOWN, WM_RBUTTONDOWN}));
}

TEST_F(MouseTest, CaptureRoutesEveryMouseMessageToTheCapturingWindowInItsClientCoordinates) {
  HWND Holder = TopLevel({100, 100, 300, 300});
  HWND Under = TopLevel({500, 100, 800, 300});
  SetCapture(Holder);
  Seen.clear();

  H.Click({550, 150});
  // With the capture held there is no hit test and no cursor message for the window under the
  // pointer, besides the mouse input itself going elsewhere.
  EXPECT_TRUE(Got(Under, {WM_NCHITTEST, WM_SETCURSOR, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}).empty());
  const auto Input = Got(Holder, {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP});
  ASSERT_EQ(Input.size(), 3u);
  EXPECT_EQ(Input[1].Msg, WM_LBUTTONDOWN);
  // The holder starts at 100,100, so the screen point 550,150 becomes 450,50, outside its own
  // client area.
  for (const TSeen& R : Input) EXPECT_EQ(LParamToPoint(R.LParam), (TPoint{450, 50}));
  // Left of the holder: negative client coordinates.
  H.MoveTo({40, 90});
  // The point 40,90 becomes -60,-10, so the two halves of LParam have to be read as signed
  // numbers.
  EXPECT_EQ(LParamToPoint(Got(Holder, {WM_MOUSEMOVE}).back().LParam), (TPoint{-60, -10}));

  // The same click is repeated without the capture, to show that the window under the pointer gets
  // it again.
  ReleaseCapture();
  Seen.clear();
  H.Click({550, 150});
  EXPECT_EQ(Messages(Under, {WM_LBUTTONDOWN}).size(), 1u);
  EXPECT_TRUE(Got(Holder, {WM_LBUTTONDOWN}).empty());
}

TEST_F(MouseTest, AHitOutsideTheClientAreaMakesNonClientMessagesWithTheHitAndScreenPoint) {
  HWND Wnd = TopLevel({100, 100, 400, 300}, 0, false);
  // The window answers HTBORDER for any point, which turns its whole area into frame although it
  // has none.
  Answer(Wnd, WM_NCHITTEST, HTBORDER);
  Seen.clear();

  H.Click({150, 110});
  H.Click({150, 110});
  EXPECT_TRUE(Got(Wnd, {WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}).empty());
  // The frame makes double clicks whatever the class says.
  EXPECT_EQ(Messages(Wnd, {WM_NCMOUSEMOVE, WM_NCLBUTTONDOWN, WM_NCLBUTTONUP, WM_NCLBUTTONDBLCLK}),
            (std::vector<UINT>{WM_NCMOUSEMOVE, WM_NCLBUTTONDOWN, WM_NCLBUTTONUP, WM_NCMOUSEMOVE, WM_NCLBUTTONDBLCLK,
                               WM_NCLBUTTONUP}));
  const auto Down = Got(Wnd, {WM_NCLBUTTONDOWN})[0];
  // WParam is the hit code here and not the button flags, and the point stays in screen
  // coordinates. In client coordinates it would be 50,10.
  EXPECT_EQ(Down.WParam, static_cast<WPARAM>(HTBORDER));
  EXPECT_EQ(LParamToPoint(Down.LParam), (TPoint{150, 110}));
}

TEST_F(MouseTest, ADisabledChildLeavesTheClickToItsParentAndADisabledTopLevelGetsNone) {
  HWND Top = TopLevel({100, 100, 400, 300});
  // The disabled child covers 110,110 to 160,160 on the screen, so the click at 120,120 is inside
  // it. The parent gets the press with the point in its own coordinates, 20,20.
  HWND Disabled = Child(Top, {10, 10, 60, 60}, WS_CHILD | WS_VISIBLE | WS_DISABLED);
  Seen.clear();
  H.Click({120, 120});
  EXPECT_TRUE(Got(Disabled, {WM_LBUTTONDOWN}).empty());
  const auto Down = Got(Top, {WM_LBUTTONDOWN});
  ASSERT_EQ(Down.size(), 1u);
  EXPECT_EQ(LParamToPoint(Down[0].LParam), (TPoint{20, 20}));

  // A disabled top-level window has no parent to pass the input to, so not even a mouse move or a
  // cursor message arrives.
  EnableWindow(Top, false);
  Seen.clear();
  H.Click({300, 250});
  EXPECT_TRUE(Got(Top, {WM_MOUSEACTIVATE, WM_SETCURSOR, WM_MOUSEMOVE, WM_LBUTTONDOWN, WM_LBUTTONUP}).empty());
}

TEST_F(MouseTest, LeaveTrackingPostsOneMouseLeaveWhenThePointerGoesElsewhere) {
  HWND Tracked = TopLevel({100, 100, 300, 300});
  HWND Other = TopLevel({300, 100, 500, 300});
  // The pointer must already be inside the window when tracking starts, or the leave message would
  // be posted at once.
  H.MoveTo({150, 150});
  TRACKMOUSEEVENT Track;
  Track.dwFlags = TME_LEAVE;
  Track.hwndTrack = Tracked;
  ASSERT_TRUE(TrackMouseEvent(Track));
  TRACKMOUSEEVENT Query;
  // TME_QUERY asks for nothing to be tracked; it fills the structure with the current request.
  Query.dwFlags = TME_QUERY;
  TrackMouseEvent(Query);
  EXPECT_EQ(Query.dwFlags, TME_LEAVE);
  EXPECT_EQ(Query.hwndTrack, Tracked);

  H.MoveTo({200, 200});
  EXPECT_TRUE(Got(Tracked, {WM_MOUSELEAVE}).empty());
  // The pointer leaves, returns and leaves again, but the first leave ends the tracking. A window
  // that wants to hear of the next one has to call TrackMouseEvent again.
  H.MoveTo({400, 200});
  H.MoveTo({150, 150});
  H.MoveTo({400, 200});
  EXPECT_EQ(Got(Tracked, {WM_MOUSELEAVE}).size(), 1u);
  EXPECT_TRUE(Got(Other, {WM_MOUSELEAVE}).empty());
}

TEST_F(MouseTest, CancelledTrackingPostsNothingAndTrackingFromElsewhereLeavesAtOnce) {
  HWND Tracked = TopLevel({100, 100, 300, 300});
  // This window gives the pointer somewhere else to go, so the leave would be noticed had the
  // tracking not been cancelled.
  TopLevel({300, 100, 500, 300});
  H.MoveTo({150, 150});
  TRACKMOUSEEVENT Track;
  Track.dwFlags = TME_LEAVE;
  Track.hwndTrack = Tracked;
  TrackMouseEvent(Track);
  // TME_CANCEL is combined with the kind of tracking to be cancelled.
  Track.dwFlags = TME_LEAVE | TME_CANCEL;
  TrackMouseEvent(Track);
  H.MoveTo({400, 200});
  EXPECT_TRUE(Got(Tracked, {WM_MOUSELEAVE}).empty());

  // The pointer is still at 400,200, outside the tracked window, so the request is answered
  // straight away and Pump delivers the message.
  Track.dwFlags = TME_LEAVE;
  TrackMouseEvent(Track);
  H.Pump();
  EXPECT_EQ(Got(Tracked, {WM_MOUSELEAVE}).size(), 1u);
}

TEST_F(MouseTest, TheWheelGoesToTheFocusWindowWithTheDeltaAndScreenPoint) {
  HWND Top = TopLevel({100, 100, 400, 300});
  HWND Focused = Child(Top, {0, 0, 100, 100});
  HWND Under = Child(Top, {150, 0, 250, 100});
  SetFocus(Focused);
  Seen.clear();

  // The pointer is over one child and the focus on another, so the test shows which of the two
  // decides.
  H.Wheel(Under, 120);
  // Ctrl is held just around the raw wheel delivery, so the second message must carry MK_CONTROL
  // in its low word.
  DeliverKey(VK_CONTROL, true);
  DeliverMouseWheel(-120, {260, 150});
  DeliverKey(VK_CONTROL, false);
  H.Pump();
  EXPECT_TRUE(Got(Under, {WM_MOUSEWHEEL}).empty());
  const auto Wheel = Got(Focused, {WM_MOUSEWHEEL});
  ASSERT_EQ(Wheel.size(), 2u);
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(Wheel[0].WParam), 120);
  // The point stays the screen position over the other child and is not converted for the window
  // that gets the message.
  EXPECT_EQ(LParamToPoint(Wheel[0].LParam), CentreOf(Under));
  EXPECT_EQ(GET_WHEEL_DELTA_WPARAM(Wheel[1].WParam), -120);
  EXPECT_EQ(LOWORD(Wheel[1].WParam) & MK_CONTROL, MK_CONTROL);
}

TEST_F(MouseTest, ButtonsAreInTheKeyStateWhileTheirMessagesAreHandled) {
  HWND Wnd = TopLevel({100, 100, 400, 300});
  std::vector<bool> DownSeen;
  Handler = [&](HWND, UINT Msg, WPARAM WParam, LPARAM, LRESULT&) {
    if (Msg == WM_RBUTTONDOWN || Msg == WM_RBUTTONUP) {
      DownSeen.push_back(GetKeyState(VK_RBUTTON) < 0);
      DownSeen.push_back(GetAsyncKeyState(VK_RBUTTON) < 0);
      DownSeen.push_back((WParam & MK_RBUTTON) != 0);
    }
    return false;
  };
  H.Click(Wnd, std::nullopt, mkRight);
  // Each message adds three values: the key state, the asynchronous state and the flag in WParam.
  // All are set during the press, and all are already clear while the release is handled.
  EXPECT_EQ(DownSeen, (std::vector<bool>{true, true, true, false, false, false}));
}

TEST_F(DropAndGestureTest, DroppedFilesGoToTheNearestWindowAcceptingThem) {
  HWND Top = TopLevel({100, 100, 400, 300});
  HWND Inner = Child(Top, {50, 50, 150, 150});
  // Just the parent accepts files. The drop at 160,170 falls on the child, so it has to go up to
  // the parent.
  DragAcceptFiles(Top, true);
  HDROP Drop = 0;
  rtl::String First;
  TPoint Where;
  Handler = [&](HWND, UINT Msg, WPARAM WParam, LPARAM, LRESULT&) {
    if (Msg != WM_DROPFILES) return false;
    // The handle is kept outside the handler so that it can be tried again after DragFinish.
    Drop = WParam;
    // The index 0xFFFFFFFF asks for the number of files. With a real index the result is the
    // length of the name, 10 for the first file, and an index past the end returns 0 and empties
    // the string.
    EXPECT_EQ(DragQueryFile(Drop, 0xFFFFFFFF, nullptr), 2u);
    EXPECT_EQ(DragQueryFile(Drop, 0, &First), 10u);
    rtl::String Past = u"x";
    EXPECT_EQ(DragQueryFile(Drop, 2, &Past), 0u);
    EXPECT_EQ(Past, u"");
    EXPECT_TRUE(DragQueryPoint(Drop, Where));
    DragFinish(Drop);
    return true;
  };

  DeliverDropFiles({160, 170}, {u"/tmp/a.csv", u"/tmp/b.txt"});
  H.Pump();
  EXPECT_EQ(Messages(Top, {WM_DROPFILES}).size(), 1u);
  EXPECT_TRUE(Got(Inner, {WM_DROPFILES}).empty());
  EXPECT_EQ(First, u"/tmp/a.csv");
  // The point is relative to the accepting window at 100,100 and not to the child the files fell
  // on.
  EXPECT_EQ(Where, (TPoint{60, 70}));
  // Finished: the handle answers nothing any more.
  EXPECT_EQ(DragQueryFile(Drop, 0xFFFFFFFF, nullptr), 0u);

  // With the parent no longer accepting either, the same drop produces no message.
  DragAcceptFiles(Top, false);
  Seen.clear();
  DeliverDropFiles({160, 170}, {u"/tmp/a.csv"});
  H.Pump();
  EXPECT_TRUE(Got(0, {WM_DROPFILES}).empty());
}

TEST_F(DropAndGestureTest, AGestureStaysWithTheWindowWhereItBeganAndItsInfoIsReadOnce) {
  HWND Began = TopLevel({100, 100, 300, 300});
  HWND Crossed = TopLevel({300, 100, 500, 300});
  std::vector<GESTUREINFO> Infos;
  Handler = [&](HWND, UINT Msg, WPARAM, LPARAM LParam, LRESULT&) {
    if (Msg != WM_GESTURE) return false;
    GESTUREINFO Info;
    EXPECT_TRUE(GetGestureInfo(static_cast<HGESTUREINFO>(LParam), Info));
    Infos.push_back(Info);
    // Closing the handle ends its use, so the information must be copied out first. The second
    // GetGestureInfo shows that it is gone.
    EXPECT_TRUE(CloseGestureInfoHandle(static_cast<HGESTUREINFO>(LParam)));
    EXPECT_FALSE(GetGestureInfo(static_cast<HGESTUREINFO>(LParam), Info));
    return true;
  };

  DeliverGesture(GID_PAN, GF_BEGIN, {150, 150});
  // The pan moves over the second window and ends there, yet both messages go to the window where
  // it began. The last GF_BEGIN starts a new gesture at that spot, and this one belongs to the
  // second window.
  DeliverGesture(GID_PAN, 0, {350, 150});
  DeliverGesture(GID_PAN, GF_END, {400, 150});
  DeliverGesture(GID_PAN, GF_BEGIN, {400, 150});
  H.Pump();
  EXPECT_EQ(Messages(Began, {WM_GESTURE}).size(), 3u);
  ASSERT_EQ(Messages(Crossed, {WM_GESTURE}).size(), 1u);
  ASSERT_EQ(Infos.size(), 4u);
  EXPECT_EQ(Infos[1].dwID, GID_PAN);
  EXPECT_EQ(Infos[1].hwndTarget, Began);
  EXPECT_EQ(Infos[1].ptsLocation, (TPoint{350, 150}));
  EXPECT_EQ(Infos[2].dwFlags, GF_END);
  // All parts of one gesture share an instance number, and the next gesture gets another, so a
  // handler can tell two pans apart.
  EXPECT_EQ(Infos[0].dwInstanceID, Infos[2].dwInstanceID);
  EXPECT_NE(Infos[2].dwInstanceID, Infos[3].dwInstanceID);
}

}  // namespace
