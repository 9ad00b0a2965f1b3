// Focus, activation and capture: the messages each change sends, in order and with the
// other window in their parameters, what handlers may do in between, and where focus
// and activation go when their window is hidden, disabled or destroyed.

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "platform/win/input.h"
#include "platform/win/position.h"
#include "tests/platform/win/input_fixture.h"

namespace {

using namespace win;

using FocusTest = TInputFixture;
using ActivationTest = TInputFixture;
using CaptureTest = TInputFixture;

using TSeq = std::vector<std::pair<HWND, UINT>>;

TEST_F(FocusTest, FocusChangeSendsKillFocusThenSetFocusEachWithTheOtherWindow) {
  HWND Top = TopLevel({100, 100, 400, 300});
  HWND A = Child(Top, {0, 0, 50, 20});
  HWND B = Child(Top, {0, 30, 50, 50});
  SetFocus(A);
  // Drops what creating the windows and the first SetFocus sent, so the sequence below holds this
  // one change only.
  Seen.clear();

  EXPECT_EQ(SetFocus(B), A);
  EXPECT_EQ(GetFocus(), B);
  EXPECT_EQ(Sequence({WM_KILLFOCUS, WM_SETFOCUS}), (TSeq{{A, WM_KILLFOCUS}, {B, WM_SETFOCUS}}));
  EXPECT_EQ(Got(A, {WM_KILLFOCUS})[0].WParam, B);
  EXPECT_EQ(Got(B, {WM_SETFOCUS})[0].WParam, A);

  // Focusing the focused window again sends nothing.
  Seen.clear();
  EXPECT_EQ(SetFocus(B), B);
  // This looks at the whole record, not just the focus messages: a repeated SetFocus may send
  // nothing of any kind, and it still returns B as the previous focus.
  EXPECT_TRUE(Seen.empty());
}

TEST_F(FocusTest, SetFocusZeroTakesFocusAwayWithKillFocusOfNothing) {
  HWND Top = TopLevel({100, 100, 400, 300});
  HWND A = Child(Top, {0, 0, 50, 20});
  SetFocus(A);
  Seen.clear();

  EXPECT_EQ(SetFocus(0), A);
  EXPECT_EQ(GetFocus(), 0u);
  const auto Killed = Got(A, {WM_KILLFOCUS});
  ASSERT_EQ(Killed.size(), 1u);
  EXPECT_EQ(Killed[0].WParam, 0u);
  // Focus and activation are separate states: with focus on no window, Top is still the active
  // one.
  EXPECT_EQ(GetActiveWindow(), Top);
}

TEST_F(FocusTest, WindowsThatCannotTakeFocusAreRefusedAndNothingChanges) {
  HWND Top = TopLevel({100, 100, 400, 300});
  HWND Focused = Child(Top, {0, 0, 50, 20});
  HWND Hidden = Child(Top, {0, 30, 50, 50}, WS_CHILD);
  HWND Disabled = Child(Top, {0, 60, 50, 80}, WS_CHILD | WS_VISIBLE | WS_DISABLED);
  HWND DisabledParent = Child(Top, {60, 0, 200, 100}, WS_CHILD | WS_VISIBLE | WS_DISABLED);
  // Created with the default style, so the only reason to refuse it is its disabled parent.
  // InHiddenParent does the same for a hidden one.
  HWND InDisabledParent = Child(DisabledParent, {0, 0, 20, 20});
  HWND HiddenParent = Child(Top, {60, 110, 200, 200}, WS_CHILD);
  HWND InHiddenParent = Child(HiddenParent, {0, 0, 20, 20});
  HWND Dead = Child(Top, {0, 90, 50, 100});
  DestroyWindow(Dead);
  SetFocus(Focused);
  Seen.clear();

  for (HWND Wnd : {Hidden, Disabled, InDisabledParent, InHiddenParent, Dead}) {
    // Focused holds the focus throughout, so a result of 0 can only mean a refusal. A successful
    // call would return Focused as the previous holder.
    EXPECT_EQ(SetFocus(Wnd), 0u) << Wnd;
    EXPECT_EQ(GetFocus(), Focused);
  }
  // A window of 0 in the filter stands for every window, so neither Focused nor a refused window
  // may hear of the attempts.
  EXPECT_TRUE(Messages(0, {WM_KILLFOCUS, WM_SETFOCUS}).empty());
}

TEST_F(FocusTest, AKillFocusHandlerMayMoveFocusElsewhere) {
  HWND Top = TopLevel({100, 100, 400, 300});
  HWND A = Child(Top, {0, 0, 50, 20});
  HWND B = Child(Top, {0, 30, 50, 50});
  HWND C = Child(Top, {0, 60, 50, 80});
  SetFocus(A);
  Handler = [&](HWND Wnd, UINT Msg, WPARAM, LPARAM, LRESULT&) {
    // This runs inside the outer SetFocus(B), while A is being told of its loss, so the two focus
    // changes are nested.
    if (Wnd == A && Msg == WM_KILLFOCUS) SetFocus(C);
    return false;
  };
  Seen.clear();

  SetFocus(B);
  EXPECT_EQ(GetFocus(), C);
  // The inner change wins: once WM_KILLFOCUS returns, the outer call has to see that focus went to
  // C and send B nothing. If it carried on regardless, B would get a WM_SETFOCUS for a focus it
  // does not have.
  EXPECT_TRUE(Got(B, {WM_SETFOCUS}).empty());
  ASSERT_EQ(Got(C, {WM_SETFOCUS}).size(), 1u);
}

TEST_F(FocusTest, AWindowDestroyedWhileGainingFocusLeavesFocusNowhere) {
  HWND Top = TopLevel({100, 100, 400, 300});
  HWND A = Child(Top, {0, 0, 50, 20});
  HWND B = Child(Top, {0, 30, 50, 50});
  SetFocus(A);
  Handler = [&](HWND Wnd, UINT Msg, WPARAM, LPARAM, LRESULT&) {
    // B passes the checks at the start of SetFocus and dies only during the WM_KILLFOCUS to A, so
    // its existence has to be checked again after that message.
    if (Wnd == A && Msg == WM_KILLFOCUS) DestroyWindow(B);
    return false;
  };

  SetFocus(B);
  // Focus does not fall back to A, which has already been told that it lost it.
  EXPECT_EQ(GetFocus(), 0u);
  EXPECT_TRUE(Got(B, {WM_SETFOCUS}).empty());
}

TEST_F(FocusTest, FocusingAWindowOfAnInactiveTopLevelActivatesItFirst) {
  HWND First = TopLevel({100, 100, 400, 300});
  HWND InFirst = Child(First, {0, 0, 50, 20});
  HWND Second = TopLevel({500, 100, 800, 300});
  HWND InSecond = Child(Second, {0, 0, 50, 20});
  SetActiveWindow(First);
  SetFocus(InFirst);
  Seen.clear();

  SetFocus(InSecond);
  EXPECT_EQ(GetActiveWindow(), Second);
  EXPECT_EQ(GetFocus(), InSecond);
  // Collected from all windows in order of arrival, so index 0 is the loser and index 1 the
  // winner.
  const auto Activations = Got(0, {WM_ACTIVATE});
  ASSERT_EQ(Activations.size(), 2u);
  EXPECT_EQ(Activations[0].Wnd, First);
  // Only the low word holds the activation state; the high word of this WParam tells whether the
  // window is minimized.
  EXPECT_EQ(LOWORD(Activations[0].WParam), WA_INACTIVE);
  EXPECT_EQ(Activations[1].Wnd, Second);
  EXPECT_EQ(LOWORD(Activations[1].WParam), WA_ACTIVE);
  EXPECT_FALSE(Got(InFirst, {WM_KILLFOCUS}).empty());
  EXPECT_EQ(Got(InSecond, {WM_SETFOCUS}).size(), 1u);
}

TEST_F(ActivationTest, TheLoserHearsOfItFirstAndEachSideNamesTheOther) {
  HWND First = TopLevel({100, 100, 400, 300});
  HWND Second = TopLevel({500, 100, 800, 300});
  SetActiveWindow(First);
  Seen.clear();

  EXPECT_EQ(SetActiveWindow(Second), First);
  EXPECT_EQ(GetActiveWindow(), Second);
  EXPECT_EQ(GetForegroundWindow(), Second);
  // WM_ACTIVATEAPP is in the filter but not in the expected list: activation moving between two
  // windows of the same application must not send it.
  EXPECT_EQ(Sequence({WM_NCACTIVATE, WM_ACTIVATE, WM_ACTIVATEAPP}),
            (TSeq{{First, WM_NCACTIVATE}, {First, WM_ACTIVATE}, {Second, WM_NCACTIVATE}, {Second, WM_ACTIVATE}}));
  const auto Loser = Got(First, {WM_NCACTIVATE, WM_ACTIVATE});
  EXPECT_EQ(Loser[0].WParam, 0u);
  EXPECT_EQ(Loser[1].WParam, WA_INACTIVE);
  // For WM_ACTIVATE the LParam is the window on the other side: the loser gets Second here, and
  // the winner gets First below.
  EXPECT_EQ(Loser[1].LParam, static_cast<LPARAM>(Second));
  const auto Winner = Got(Second, {WM_NCACTIVATE, WM_ACTIVATE});
  EXPECT_EQ(Winner[0].WParam, 1u);
  EXPECT_EQ(Winner[1].WParam, WA_ACTIVE);
  EXPECT_EQ(Winner[1].LParam, static_cast<LPARAM>(First));
}

TEST_F(ActivationTest, ActivatingAChildActivatesItsTopLevelAndMessageOnlyWindowsNever) {
  HWND First = TopLevel({100, 100, 400, 300});
  HWND Second = TopLevel({500, 100, 800, 300});
  HWND InFirst = Child(First, {0, 0, 50, 20});
  SetActiveWindow(Second);

  SetActiveWindow(InFirst);
  EXPECT_EQ(GetActiveWindow(), First);

  HWND Utility = AllocateHWnd([](TMessage&) {});
  // The refusal returns 0 instead of the active window, and First stays active.
  EXPECT_EQ(SetActiveWindow(Utility), 0u);
  EXPECT_EQ(GetActiveWindow(), First);
  DeallocateHWnd(Utility);
}

TEST_F(ActivationTest, ReactivationGivesFocusBackToTheChildThatHadIt) {
  HWND First = TopLevel({100, 100, 400, 300});
  // A sibling that never had focus: giving focus to the first child on reactivation, instead of
  // the remembered one, would pick this window and fail the last check.
  Child(First, {0, 0, 50, 20});
  HWND Second = Child(First, {0, 30, 50, 50});
  HWND Other = TopLevel({500, 100, 800, 300});
  SetFocus(Second);

  SetActiveWindow(Other);
  EXPECT_NE(GetFocus(), Second);
  SetActiveWindow(First);
  EXPECT_EQ(GetFocus(), Second);
}

TEST_F(ActivationTest, TheApplicationGoesInactiveWhenItsLastWindowHidesAndBackWhenOneShows) {
  HWND Only = TopLevel({100, 100, 400, 300});
  HWND InOnly = Child(Only, {0, 0, 50, 20});
  SetFocus(InOnly);
  Seen.clear();

  // No other top-level window exists to take over, so activation goes to 0 and the application as
  // a whole becomes inactive.
  ShowWindow(Only, SW_HIDE);
  EXPECT_EQ(GetActiveWindow(), 0u);
  EXPECT_EQ(GetFocus(), 0u);
  const auto Deactivation = Got(Only, {WM_ACTIVATE, WM_ACTIVATEAPP});
  ASSERT_EQ(Deactivation.size(), 2u);
  EXPECT_EQ(Deactivation[0].Msg, WM_ACTIVATE);
  EXPECT_EQ(LOWORD(Deactivation[0].WParam), WA_INACTIVE);
  EXPECT_EQ(Deactivation[1].Msg, WM_ACTIVATEAPP);
  EXPECT_EQ(Deactivation[1].WParam, 0u);
  EXPECT_EQ(Got(InOnly, {WM_KILLFOCUS}).size(), 1u);

  Seen.clear();
  ShowWindow(Only, SW_SHOW);
  EXPECT_EQ(GetActiveWindow(), Only);
  // The order is the reverse of the deactivation above: the application hears first that it is
  // active, then the window.
  EXPECT_EQ(Messages(Only, {WM_ACTIVATEAPP, WM_ACTIVATE}), (std::vector<UINT>{WM_ACTIVATEAPP, WM_ACTIVATE}));
  EXPECT_EQ(Got(Only, {WM_ACTIVATEAPP})[0].WParam, 1u);
  EXPECT_EQ(GetFocus(), InOnly);
}

TEST_F(ActivationTest, HidingTheActiveWindowActivatesItsOwnerBeforeWindowsAboveIt) {
  HWND Owner = TopLevel({100, 100, 400, 300});
  HWND Other = TopLevel({150, 150, 450, 350});
  // Other is created after Owner and overlaps it, so a choice by stacking order alone would find
  // Other first. Ownership has to come before that order.
  HWND Owned = TopLevel({200, 200, 300, 300}, 0, true, Owner);
  SetActiveWindow(Owned);

  ShowWindow(Owned, SW_HIDE);
  EXPECT_EQ(GetActiveWindow(), Owner);
  (void)Other;
}

TEST_F(ActivationTest, DestroyingTheActiveWindowActivatesTheNextWithoutWordingTheDeadOne) {
  HWND Next = TopLevel({100, 100, 400, 300});
  HWND Dying = TopLevel({500, 100, 800, 300});
  HWND InDying = Child(Dying, {0, 0, 50, 20});
  SetFocus(InDying);
  Seen.clear();

  DestroyWindow(Dying);
  EXPECT_EQ(GetActiveWindow(), Next);
  EXPECT_NE(GetFocus(), InDying);
  // The focused child goes down with its parent and is not told that it loses focus.
  EXPECT_TRUE(Got(InDying, {WM_KILLFOCUS}).empty());
  const auto Activated = Got(Next, {WM_ACTIVATE});
  ASSERT_EQ(Activated.size(), 1u);
  // The LParam would normally name the window losing activation; here it is 0, since that window
  // is being destroyed.
  EXPECT_EQ(Activated[0].LParam, 0);
}

TEST_F(ActivationTest, DisablingTakesFocusButTheWindowStaysActive) {
  HWND Other = TopLevel({500, 100, 800, 300}, 0, true, 0, WS_POPUP);
  HWND Top = TopLevel({100, 100, 400, 300});
  HWND A = Child(Top, {0, 0, 50, 20});
  SetFocus(A);
  Seen.clear();

  EnableWindow(A, false);
  // Focus goes to no window, not up to the parent, although Top is still active.
  EXPECT_EQ(GetFocus(), 0u);
  EXPECT_EQ(Got(A, {WM_KILLFOCUS}).size(), 1u);

  // As the owner of a modal window is disabled before the modal window takes over.
  EnableWindow(Top, false);
  EXPECT_EQ(GetActiveWindow(), Top);
  // Returning Top as the previous active window shows a second time that disabling it did not
  // deactivate it.
  EXPECT_EQ(SetActiveWindow(Other), Top);
  // A disabled window cannot be activated.
  EXPECT_EQ(SetActiveWindow(Top), 0u);
  EXPECT_NE(GetActiveWindow(), Top);
}

TEST_F(ActivationTest, ShowingActivatesUnlessNoActivateIsAsked) {
  HWND Main = TopLevel({100, 100, 400, 300});
  ASSERT_EQ(GetActiveWindow(), Main);

  HWND Popup = TopLevel({150, 150, 250, 250}, 0, true, 0, WS_POPUP);
  ShowWindow(Popup, SW_SHOWNOACTIVATE);
  EXPECT_EQ(GetActiveWindow(), Main);
  // Main became active just by being created this way; the extended style alone keeps this one
  // from doing the same.
  HWND NoActivate = TopLevel({150, 150, 250, 250}, WS_EX_NOACTIVATE);
  EXPECT_EQ(GetActiveWindow(), Main);
  HWND Shown = TopLevel({150, 150, 250, 250}, 0, true, 0, WS_POPUP);
  ShowWindow(Shown, SW_SHOW);
  EXPECT_EQ(GetActiveWindow(), Shown);
  (void)NoActivate;
}

TEST_F(CaptureTest, ChangingAndReleasingCaptureTellsTheLoserWhoHasItNow) {
  HWND Top = TopLevel({100, 100, 400, 300});
  HWND A = Child(Top, {0, 0, 50, 20});
  HWND B = Child(Top, {0, 30, 50, 50});

  EXPECT_EQ(SetCapture(A), 0u);
  EXPECT_EQ(SetCapture(B), A);
  EXPECT_EQ(GetCapture(), B);
  EXPECT_TRUE(ReleaseCapture());
  EXPECT_EQ(GetCapture(), 0u);

  const auto ToA = Got(A, {WM_CAPTURECHANGED});
  // Exactly one: A hears when B takes the capture, but not when B later releases it.
  ASSERT_EQ(ToA.size(), 1u);
  EXPECT_EQ(ToA[0].LParam, static_cast<LPARAM>(B));
  const auto ToB = Got(B, {WM_CAPTURECHANGED});
  ASSERT_EQ(ToB.size(), 1u);
  // Nobody holds the capture after ReleaseCapture, so B is given 0 as the new holder.
  EXPECT_EQ(ToB[0].LParam, 0);
}

TEST_F(CaptureTest, HidingTheHolderReleasesCaptureAndDestroyingItDropsIt) {
  HWND Top = TopLevel({100, 100, 400, 300});
  HWND Parent = Child(Top, {0, 0, 200, 200});
  HWND Holder = Child(Parent, {0, 0, 50, 20});

  SetCapture(Holder);
  // Hides the parent, not the holder itself: capture has to go as well when an ancestor takes the
  // window off the screen.
  ShowWindow(Parent, SW_HIDE);
  EXPECT_EQ(GetCapture(), 0u);
  EXPECT_EQ(Got(Holder, {WM_CAPTURECHANGED}).size(), 1u);

  ShowWindow(Parent, SW_SHOW);
  SetCapture(Holder);
  // Without this, the WM_CAPTURECHANGED from the hiding above would still be in the record and
  // fail the last check.
  Seen.clear();
  DestroyWindow(Holder);
  EXPECT_EQ(GetCapture(), 0u);
  // Unlike hiding, destruction ends the capture without a message to the window that held it.
  EXPECT_TRUE(Got(Holder, {WM_CAPTURECHANGED}).empty());
}

}  // namespace
