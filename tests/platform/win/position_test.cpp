// Where windows are: z-order with the topmost band, SetWindowPos and its messages,
// showing and hiding, minimised and maximised placement, coordinates, regions, layered
// attributes and the window under a point.

#include "platform/win/position.h"

#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "platform/gfx/metrics.h"
#include "platform/gfx/region.h"
#include "platform/win/input.h"
#include "platform/win/queue.h"
#include "tests/platform/win/position_fixture.h"

namespace {

using namespace win;

// Adds checks on the backend's list of reported invalidations. That list grows until
// ClearInvalidations, so a test clears it just before the step it wants to judge.
class PositionTest : public TPositionFixture {
 protected:
  bool HasInvalidation(HWND Wnd) const {
    for (const TInvalidateRecord& R : H.Invalidations())
      if (R.Wnd == Wnd) return true;
    return false;
  }
  // Whether the invalidations of Wnd cover R (client coordinates).
  bool Invalidated(HWND Wnd, const TRect& R) const {
    // Collects the union of the reports, so an area that was reported in several pieces counts as
    // covered. What R has beyond that union must be empty.
    gfx::TRegion Covered;
    for (const TInvalidateRecord& Record : H.Invalidations())
      if (Record.Wnd == Wnd) Covered = gfx::TRegion::Combine(Covered, gfx::TRegion(Record.Rect), gfx::RGN_OR);
    return gfx::TRegion::Combine(gfx::TRegion(R), Covered, gfx::RGN_DIFF).IsEmpty();
  }
};

// --- Z-order.

struct TZStep {
  // One SetWindowPos call: the window to move and where to put it. Case matters in After: 'B' is
  // the bottom, while 'b' means behind window B.
  char Wnd;    // 'A', 'B', 'C'
  char After;  // T top, B bottom, M topmost, N not topmost, or a window 'a', 'b', 'c'
};

struct TZCase {
  const char* Name;
  std::vector<TZStep> Steps;
  // Top-level windows front to back; '*' follows a topmost one.
  std::string Expected;
};

TEST_F(PositionTest, ZOrderKeepsTheTopmostBandAhead) {
  // Each row starts from ABC, front to back. In the row where A leaves the band, the order goes
  // A*BC, C*A*B, then C*AB: A drops behind the last topmost window but stays ahead of B. A normal
  // window put behind topmost A lands after the band, and a topmost one put behind B does not
  // leave it.
  const std::vector<TZCase> Cases = {
      {"raise", {{'C', 'T'}}, "CAB"},
      {"lower", {{'A', 'B'}}, "BCA"},
      {"after a window", {{'C', 'a'}}, "ACB"},
      {"topmost leads", {{'B', 'M'}}, "B*AC"},
      {"raising stays below the band", {{'C', 'M'}, {'B', 'T'}}, "C*BA"},
      {"newest topmost first", {{'A', 'M'}, {'C', 'M'}}, "C*A*B"},
      {"after a topmost window lands at the top of the rest", {{'A', 'M'}, {'C', 'a'}}, "A*CB"},
      {"a topmost window placed after a normal one stays in its band", {{'C', 'M'}, {'C', 'b'}}, "C*AB"},
      {"not topmost leaves the band at the top of the rest", {{'A', 'M'}, {'C', 'M'}, {'A', 'N'}}, "C*AB"},
      {"not topmost keeps a normal window in place", {{'B', 'N'}}, "ABC"},
      {"bottom leaves the band", {{'A', 'M'}, {'A', 'B'}}, "BCA"},
  };
  for (const TZCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    std::map<char, HWND> W;
    for (char Name : {'A', 'B', 'C'}) W[Name] = TopLevel({0, 0, 10, 10});
    constexpr UINT Flags = SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE;
    // Raising C, then B, then A gives the order ABC, whatever order creation produced.
    for (char Name : {'C', 'B', 'A'}) SetWindowPos(W[Name], HWND_TOP, 0, 0, 0, 0, Flags);
    for (const TZStep& Step : Case.Steps) {
      // The last branch turns a small letter into the name of the window, so 'a' looks up W['A'].
      HWND After = Step.After == 'T'   ? HWND_TOP
                   : Step.After == 'B' ? HWND_BOTTOM
                   : Step.After == 'M' ? HWND_TOPMOST
                   : Step.After == 'N' ? HWND_NOTOPMOST
                                       : W[static_cast<char>(Step.After - 'a' + 'A')];
      EXPECT_TRUE(SetWindowPos(W[Step.Wnd], After, 0, 0, 0, 0, Flags));
    }
    std::string Order;
    // EnumWindows goes from front to back; the handle is looked up to get its letter, and true
    // keeps the enumeration going.
    EnumWindows([&](HWND Wnd) {
      for (const auto& [Name, Handle] : W)
        if (Handle == Wnd) {
          Order += Name;
          if (GetWindowLong(Wnd, GWL_EXSTYLE) & WS_EX_TOPMOST) Order += '*';
        }
      return true;
    });
    EXPECT_EQ(Order, Case.Expected);
    // The rows share one backend, so the windows must go before the next row builds its own three.
    for (const auto& [Name, Handle] : W) DestroyWindow(Handle);
  }
}

TEST_F(PositionTest, ShowingAndActivatingAWindowLeavesTopmostOnesAhead) {
  HWND Topmost = TopLevel({0, 0, 50, 50}, WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST);
  // Created last and activated, yet it comes in behind: being active does not lift a normal window
  // into the topmost band.
  HWND Normal = TopLevel({0, 0, 50, 50});
  EXPECT_EQ(GetTopWindow(0), Topmost);
  EXPECT_EQ(GetActiveWindow(), Normal);
  EXPECT_EQ(GetWindow(Topmost, GW_HWNDNEXT), Normal);
}

TEST_F(PositionTest, ChildrenReorderWithoutABand) {
  HWND Parent = TopLevel({0, 0, 100, 100});
  HWND A = Child(Parent, {0, 0, 10, 10});
  HWND B = Child(Parent, {0, 0, 10, 10});
  SetWindowPos(B, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(Parent, GW_CHILD), A);
  // For a child HWND_TOPMOST works as a plain raise among its siblings, and the WS_EX_TOPMOST bit
  // is not set.
  SetWindowPos(B, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(GetWindow(Parent, GW_CHILD), B);
  EXPECT_EQ(GetWindowLong(B, GWL_EXSTYLE) & WS_EX_TOPMOST, 0);
}

// --- SetWindowPos and its messages.

TEST_F(PositionTest, WindowPosChangingEditsAreHonoured) {
  HWND W = TopLevel({10, 10, 110, 60});
  // Changes the request while it is still a proposal: WM_WINDOWPOSCHANGING passes a pointer to the
  // WINDOWPOS, and what the handler writes there is what gets applied.
  Handler = [&](HWND Wnd, UINT Msg, WPARAM, LPARAM L, LRESULT&) {
    if (Wnd == W && Msg == WM_WINDOWPOSCHANGING) {
      auto* Pos = reinterpret_cast<WINDOWPOS*>(L);
      Pos->x = 40;
      Pos->cx = 70;
    }
    return false;
  };
  ClearLog();
  // Asked for (20, 30) and 200 by 100, the window gets x 40 and width 70 from the handler, while y
  // and height stay as asked: {40, 30, 110, 130}.
  ASSERT_TRUE(SetWindowPos(W, 0, 20, 30, 200, 100, SWP_NOZORDER | SWP_NOACTIVATE));
  TRect R;
  GetWindowRect(W, R);
  EXPECT_EQ(R, (TRect{40, 30, 110, 130}));
  auto Changed = Got(W, {WM_WINDOWPOSCHANGED});
  ASSERT_EQ(Changed.size(), 1u);
  // The message sent afterwards must carry the edited values, not the ones the caller passed.
  EXPECT_EQ(Changed[0].Pos.x, 40);
  EXPECT_EQ(Changed[0].Pos.cx, 70);
  auto Size = Got(W, {WM_SIZE});
  ASSERT_EQ(Size.size(), 1u);
  // A popup without border has a client area as large as the window, so WM_SIZE reports the full
  // 70 by 100.
  EXPECT_EQ(Size[0].LParam, MAKELPARAM(70, 100));

  // A handler that adds SWP_NOSIZE keeps the size.
  Handler = [&](HWND Wnd, UINT Msg, WPARAM, LPARAM L, LRESULT&) {
    if (Wnd == W && Msg == WM_WINDOWPOSCHANGING) reinterpret_cast<WINDOWPOS*>(L)->flags |= SWP_NOSIZE;
    return false;
  };
  // The caller already rules out moving, and the handler rules out sizing, so the rectangle from
  // above must survive the 300 by 300 request.
  SetWindowPos(W, 0, 0, 0, 300, 300, SWP_NOZORDER | SWP_NOMOVE);
  GetWindowRect(W, R);
  EXPECT_EQ(R, (TRect{40, 30, 110, 130}));
}

// Sends several placements to one window and compares the order of the watched messages.
// WM_NCCALCSIZE comes when the size changes or SWP_FRAMECHANGED asks for it; WM_SIZE and WM_MOVE
// come after WM_WINDOWPOSCHANGED.
TEST_F(PositionTest, MoveAndSizeMessagesComeOnlyForWhatChanged) {
  HWND W = TopLevel({10, 10, 110, 60}, WS_POPUP | WS_VISIBLE | WS_BORDER);
  const std::vector<UINT> Watched = {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE};
  struct TCase {
    const char* Name;
    int X, Y, Cx, Cy;
    UINT Flags;
    std::vector<UINT> Expected;
  };
  // The rows build on each other: "nothing" repeats the place and size that "move and size" has
  // just set, and so yields the two position messages alone. Changing the order of the rows would
  // change what they test.
  const std::vector<TCase> Cases = {
      {"move", 50, 60, 0, 0, SWP_NOSIZE, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED, WM_MOVE}},
      {"size", 0, 0, 120, 80, SWP_NOMOVE, {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_SIZE}},
      {"move and size", 5, 6, 100, 50, 0, {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED, WM_SIZE, WM_MOVE}},
      {"nothing", 5, 6, 100, 50, 0, {WM_WINDOWPOSCHANGING, WM_WINDOWPOSCHANGED}},
      {"frame",
       0,
       0,
       0,
       0,
       SWP_NOMOVE | SWP_NOSIZE | SWP_FRAMECHANGED,
       {WM_WINDOWPOSCHANGING, WM_NCCALCSIZE, WM_WINDOWPOSCHANGED}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    ClearLog();
    SetWindowPos(W, 0, Case.X, Case.Y, Case.Cx, Case.Cy, Case.Flags | SWP_NOZORDER | SWP_NOACTIVATE);
    EXPECT_EQ(Messages(W, Watched), Case.Expected);
  }
  // The last size and move: the client area inside the one-pixel border.
  SetWindowPos(W, 0, 20, 30, 60, 40, SWP_NOZORDER);
  auto Size = Got(W, {WM_SIZE});
  ASSERT_FALSE(Size.empty());
  EXPECT_EQ(Size.back().WParam, SIZE_RESTORED);
  // 60 by 40 less one pixel of border on each side is 58 by 38. WM_MOVE likewise gives the client
  // origin, so (20, 30) is reported as (21, 31).
  EXPECT_EQ(Size.back().LParam, MAKELPARAM(58, 38));
  auto Move = Got(W, {WM_MOVE});
  ASSERT_FALSE(Move.empty());
  EXPECT_EQ(Move.back().LParam, MAKELPARAM(21, 31));
  auto Calc = Got(W, {WM_NCCALCSIZE});
  ASSERT_FALSE(Calc.empty());
  // A WPARAM of 1 means LPARAM points to the longer parameter block with the old and new
  // rectangles.
  EXPECT_EQ(Calc.back().WParam, 1u);
}

TEST_F(PositionTest, AChildMovesInItsParentsClientCoordinates) {
  HWND Parent = TopLevel({100, 100, 300, 300}, WS_POPUP | WS_VISIBLE | WS_BORDER);
  HWND C = Child(Parent, {10, 20, 60, 70}, WS_CHILD | WS_VISIBLE | WS_BORDER);
  ClearLog();
  ASSERT_TRUE(MoveWindow(C, 30, 40, 50, 50, true));
  auto Move = Got(C, {WM_MOVE});
  ASSERT_EQ(Move.size(), 1u);
  // WM_MOVE gives the corner of the child's client area in the parent's client coordinates: 30 and
  // 40 plus the child's own one-pixel border.
  EXPECT_EQ(Move[0].LParam, MAKELPARAM(31, 41));
  TRect R;
  GetWindowRect(C, R);
  // On screen the parent's client area starts at (101, 101), so the child's outer corner is at
  // (131, 141). Its own border does not count here, as this is the window rectangle.
  EXPECT_EQ(R, (TRect{131, 141, 181, 191}));
}

// --- Showing and hiding.

TEST_F(PositionTest, ShowWindowAnswersThePreviousVisibilityAndActivatesAsAsked) {
  HWND First = TopLevel({0, 0, 50, 50});
  HWND Second = TopLevel({0, 0, 50, 50}, WS_POPUP);
  EXPECT_EQ(GetActiveWindow(), First);
  ClearLog();
  // The result tells whether the window was visible before the call, not whether the call worked,
  // so false is right for a first showing. SW_SHOWNA leaves the activation with the other window.
  EXPECT_FALSE(ShowWindow(Second, SW_SHOWNA));
  EXPECT_TRUE(IsWindowVisible(Second));
  EXPECT_EQ(GetActiveWindow(), First);
  auto Shown = Got(Second, {WM_SHOWWINDOW});
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_EQ(Shown[0].WParam, 1u);

  EXPECT_TRUE(ShowWindow(Second, SW_HIDE));
  EXPECT_FALSE(ShowWindow(Second, SW_SHOWNOACTIVATE));
  EXPECT_EQ(GetActiveWindow(), First);
  ShowWindow(Second, SW_HIDE);
  // SW_SHOW differs from the two earlier ways of showing in that it also activates the window.
  EXPECT_FALSE(ShowWindow(Second, SW_SHOW));
  EXPECT_EQ(GetActiveWindow(), Second);
  EXPECT_TRUE(ShowWindow(Second, SW_HIDE));
  // Hiding twice: the second call finds the window hidden already and answers false.
  EXPECT_FALSE(ShowWindow(Second, SW_HIDE));
  EXPECT_FALSE(IsWindowVisible(Second));
}

TEST_F(PositionTest, PlacingAShownWindowActivatesItUnlessAskedNotTo) {
  HWND First = TopLevel({0, 0, 50, 50});
  HWND Second = TopLevel({60, 0, 50, 50});
  ASSERT_EQ(GetActiveWindow(), Second);
  // Moves the window to the front but leaves the other one active, so z-order and activation can
  // differ. BringWindowToTop below changes both.
  SetWindowPos(First, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  EXPECT_EQ(GetActiveWindow(), Second);
  EXPECT_TRUE(BringWindowToTop(First));
  EXPECT_EQ(GetActiveWindow(), First);
  EXPECT_EQ(GetTopWindow(0), First);
}

TEST_F(PositionTest, AChildOfAHiddenWindowIsNotVisible) {
  HWND Parent = TopLevel({0, 0, 100, 100}, WS_POPUP);
  // Has WS_VISIBLE itself; IsWindowVisible also looks at the parents, so showing the parent is
  // enough to make this one visible.
  HWND C = Child(Parent, {0, 0, 10, 10});
  EXPECT_FALSE(IsWindowVisible(C));
  ShowWindow(Parent, SW_SHOW);
  EXPECT_TRUE(IsWindowVisible(C));
}

TEST_F(PositionTest, HidingAChildTakesFocusAndRedrawsOnlyWhatItUncovered) {
  HWND Below = TopLevel({0, 0, 300, 200});
  HWND Parent = TopLevel({0, 0, 300, 200});
  HWND C = Child(Parent, {10, 10, 60, 40});
  SetFocus(C);
  ASSERT_EQ(GetFocus(), C);
  // Creation and focus changes may leave painting and reports behind, which would mix with those
  // of the hiding.
  H.Pump();
  H.ClearInvalidations();
  ClearLog();
  // As an in-place editor hides itself: $8C.
  ASSERT_TRUE(SetWindowPos(C, 0, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOREDRAW | SWP_NOZORDER | SWP_NOMOVE | SWP_NOSIZE));
  EXPECT_FALSE(IsWindowVisible(C));
  // A hidden window must not keep the keyboard focus; where the focus goes is left open.
  EXPECT_NE(GetFocus(), C);
  auto Shown = Got(C, {WM_SHOWWINDOW});
  ASSERT_EQ(Shown.size(), 1u);
  EXPECT_EQ(Shown[0].WParam, 0u);
  // The parent has to redraw the uncovered place even though SWP_NOREDRAW was given. The window
  // behind the parent had nothing uncovered and gets no report.
  EXPECT_TRUE(Invalidated(Parent, {10, 10, 60, 40}));
  EXPECT_FALSE(HasInvalidation(Below));
  EXPECT_FALSE(HasInvalidation(C));
}

TEST_F(PositionTest, HidingAtZeroPlaceAndSizeAndShowingAgain) {
  HWND Parent = TopLevel({100, 100, 300, 300});
  HWND C = Child(Parent, {10, 10, 60, 40});
  // Without SWP_NOMOVE and SWP_NOSIZE the zeros are real values: the child goes to the parent's
  // corner at (100, 100) and becomes empty while it is being hidden.
  ASSERT_TRUE(SetWindowPos(C, 0, 0, 0, 0, 0, SWP_HIDEWINDOW | SWP_NOZORDER));
  TRect R;
  GetWindowRect(C, R);
  EXPECT_EQ(R, (TRect{100, 100, 100, 100}));
  GetClientRect(C, R);
  EXPECT_EQ(R, (TRect{}));
  EXPECT_FALSE(IsWindowVisible(C));
  H.Pump();
  H.ClearInvalidations();
  // Shown again, even without redrawing asked for, it is painted whole.
  ASSERT_TRUE(SetWindowPos(C, 0, 5, 5, 20, 20, SWP_SHOWWINDOW | SWP_NOREDRAW | SWP_NOZORDER));
  EXPECT_TRUE(IsWindowVisible(C));
  EXPECT_TRUE(Invalidated(C, {0, 0, 20, 20}));
}

TEST_F(PositionTest, MovingAChildRedrawsWhereItWasAndWhereItIs) {
  HWND Parent = TopLevel({0, 0, 300, 200});
  HWND C = Child(Parent, {10, 10, 60, 40});
  H.Pump();
  H.ClearInvalidations();
  // A move leaves two areas to draw: the place left behind, in the parent's coordinates, and the
  // child's whole client area at the new place, in its own.
  MoveWindow(C, 100, 10, 50, 30, true);
  EXPECT_TRUE(Invalidated(Parent, {10, 10, 60, 40}));
  EXPECT_TRUE(Invalidated(C, {0, 0, 50, 30}));
}

// --- Placement.

TEST_F(PositionTest, MinimiseRestoreAndMaximiseKeepTheNormalRectangle) {
  // The rectangle the window has to remember through minimising and maximising, since its actual
  // rectangle is replaced meanwhile.
  const TRect Normal{100, 100, 400, 300};
  HWND W = TopLevel(Normal, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  // Returns the kind of the latest WM_SIZE, or -1 if none was logged, a value no SIZE_ constant
  // has, so a missing message fails the comparison.
  auto LastSize = [&] {
    auto Size = Got(W, {WM_SIZE});
    return Size.empty() ? static_cast<WPARAM>(-1) : Size.back().WParam;
  };
  auto Rect = [&] {
    TRect R;
    GetWindowRect(W, R);
    return R;
  };
  WINDOWPLACEMENT P;

  ClearLog();
  ShowWindow(W, SW_MINIMIZE);
  EXPECT_TRUE(IsIconic(W));
  EXPECT_EQ(LastSize(), SIZE_MINIMIZED);
  ASSERT_TRUE(GetWindowPlacement(W, P));
  EXPECT_EQ(P.showCmd, static_cast<UINT>(SW_SHOWMINIMIZED));
  EXPECT_EQ(P.rcNormalPosition, Normal);
  // The point lies inside the normal rectangle, but a minimised window is no longer found there.
  EXPECT_EQ(WindowFromPoint({200, 200}), 0u);

  ShowWindow(W, SW_RESTORE);
  EXPECT_FALSE(IsIconic(W));
  EXPECT_EQ(LastSize(), SIZE_RESTORED);
  EXPECT_EQ(Rect(), Normal);

  ShowWindow(W, SW_SHOWMAXIMIZED);
  EXPECT_TRUE(IsZoomed(W));
  EXPECT_EQ(LastSize(), SIZE_MAXIMIZED);
  // The maximised window spans the width of the screen but ends at 984, 40 above the bottom of the
  // 1024 high desktop.
  EXPECT_EQ(Rect(), (TRect{0, 0, 1280, 984}));
  GetWindowPlacement(W, P);
  EXPECT_EQ(P.showCmd, static_cast<UINT>(SW_SHOWMAXIMIZED));
  EXPECT_EQ(P.rcNormalPosition, Normal);

  // Minimised from maximised, a restore goes back to maximised; SW_SHOWNORMAL to normal.
  ShowWindow(W, SW_MINIMIZE);
  ShowWindow(W, SW_RESTORE);
  // Minimising must remember that the window was maximised. SW_RESTORE returns to that state,
  // while SW_SHOWNORMAL further down goes straight to the normal rectangle.
  EXPECT_TRUE(IsZoomed(W));
  EXPECT_EQ(Rect(), (TRect{0, 0, 1280, 984}));
  ShowWindow(W, SW_SHOWNORMAL);
  EXPECT_FALSE(IsZoomed(W));
  EXPECT_EQ(Rect(), Normal);
}

TEST_F(PositionTest, SetWindowPlacementPlacesTheNormalRectangle) {
  HWND W = TopLevel({100, 100, 400, 300}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  WINDOWPLACEMENT P;
  P.showCmd = SW_SHOWMINIMIZED;
  P.rcNormalPosition = {50, 60, 250, 160};
  // The window is minimised, so the new rectangle cannot be seen yet; it is stored and shows up
  // with SW_RESTORE.
  ASSERT_TRUE(SetWindowPlacement(W, P));
  EXPECT_TRUE(IsIconic(W));
  ShowWindow(W, SW_RESTORE);
  TRect R;
  GetWindowRect(W, R);
  EXPECT_EQ(R, (TRect{50, 60, 250, 160}));

  P.showCmd = SW_SHOWNORMAL;
  P.rcNormalPosition = {10, 20, 110, 220};
  // With SW_SHOWNORMAL the rectangle takes effect at once, without a separate ShowWindow.
  SetWindowPlacement(W, P);
  GetWindowRect(W, R);
  EXPECT_EQ(R, (TRect{10, 20, 110, 220}));
}

TEST_F(PositionTest, MaximisingHonoursGetMinMaxInfo) {
  HWND W = TopLevel({100, 100, 400, 300}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  Handler = [&](HWND Wnd, UINT Msg, WPARAM, LPARAM L, LRESULT& Result) {
    if (Wnd == W && Msg == WM_GETMINMAXINFO) {
      auto* Info = reinterpret_cast<MINMAXINFO*>(L);
      // The structure arrives already filled with the default size, so a handler may change just
      // the fields it cares about.
      EXPECT_EQ(Info->ptMaxSize, (TPoint{1280, 984}));
      Info->ptMaxSize = {500, 400};
      Info->ptMaxPosition = {10, 0};
      Result = 0;
      return true;
    }
    return false;
  };
  ShowWindow(W, SW_SHOWMAXIMIZED);
  TRect R;
  GetWindowRect(W, R);
  // Position (10, 0) and size 500 by 400 from the handler give right 510 and bottom 400; the
  // maximum size is a width and height, not a corner.
  EXPECT_EQ(R, (TRect{10, 0, 510, 400}));
}

// --- Coordinates.

TEST_F(PositionTest, CoordinatesMapThroughBordersAndParents) {
  HWND Parent = TopLevel({100, 50, 400, 350}, WS_POPUP | WS_VISIBLE | WS_BORDER);
  HWND C = Child(Parent, {10, 20, 110, 120}, WS_CHILD | WS_VISIBLE, WS_EX_CLIENTEDGE);
  TRect R;
  ASSERT_TRUE(GetWindowRect(C, R));
  // The parent's client area starts at (101, 51) because of its one-pixel border; adding (10, 20)
  // gives the child's corner.
  EXPECT_EQ(R, (TRect{111, 71, 211, 171}));
  ASSERT_TRUE(GetClientRect(C, R));
  // WS_EX_CLIENTEDGE takes two pixels on each side, so 100 by 100 leaves 96 by 96, and the client
  // origin on screen is (113, 73).
  EXPECT_EQ(R, (TRect{0, 0, 96, 96}));

  TPoint P{0, 0};
  ASSERT_TRUE(ClientToScreen(C, P));
  EXPECT_EQ(P, (TPoint{113, 73}));
  ASSERT_TRUE(ScreenToClient(C, P));
  EXPECT_EQ(P, (TPoint{0, 0}));

  TPoint Points[2] = {{5, 5}, {0, 0}};
  // The shift from child to parent is 10 + 2 and 20 + 2. The result packs it with x in the low
  // word and y in the high one, and the same shift is added to each point.
  EXPECT_EQ(MapWindowPoints(C, Parent, Points, 2), 12 | (22 << 16));
  EXPECT_EQ(Points[0], (TPoint{17, 27}));
  EXPECT_EQ(Points[1], (TPoint{12, 22}));
  // A negative offset keeps each half in its word.
  EXPECT_EQ(MapWindowPoints(Parent, C, Points, 2), static_cast<int>(0xFFEAFFF4u));
  EXPECT_EQ(Points[1], (TPoint{0, 0}));
  TPoint Screen{113, 73};
  // A window of 0 stands for the screen, so this does the same as ScreenToClient.
  MapWindowPoints(0, C, &Screen, 1);
  EXPECT_EQ(Screen, (TPoint{0, 0}));

  // A handle that names no window fails and sets the last error.
  EXPECT_FALSE(GetWindowRect(0x7FFFFFF, R));
  EXPECT_EQ(GetLastError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST_F(PositionTest, TheDesktopCoversTheVirtualScreen) {
  TRect R;
  ASSERT_TRUE(GetWindowRect(GetDesktopWindow(), R));
  EXPECT_EQ(R, (TRect{0, 0, 1280, 1024}));
  ASSERT_TRUE(GetClientRect(GetDesktopWindow(), R));
  EXPECT_EQ(R, (TRect{0, 0, 1280, 1024}));
}

// --- Regions and layered attributes.

TEST_F(PositionTest, WindowRegionsAreOwnedCopiedAndRemoved) {
  HWND W = TopLevel({0, 0, 100, 100});
  EXPECT_EQ(GetWindowRgn(W, nullptr), gfx::ERROR);
  // The window takes over the region it is given, so the test does not free it. GetWindowRgn fills
  // the caller's own region instead of handing out the window's.
  ASSERT_NE(SetWindowRgn(W, gfx::CreateRectRgn(10, 10, 50, 50), true), 0);
  gfx::TRegion Copy;
  EXPECT_EQ(GetWindowRgn(W, &Copy), gfx::SIMPLEREGION);
  EXPECT_EQ(Copy.Box(), (TRect{10, 10, 50, 50}));
  // A null region removes the shape; asking then answers ERROR again, as for a window that never
  // had one.
  SetWindowRgn(W, nullptr, true);
  EXPECT_EQ(GetWindowRgn(W, &Copy), gfx::ERROR);
}

TEST_F(PositionTest, LayeredAttributesOnlyForLayeredWindows) {
  HWND Plain = TopLevel({0, 0, 10, 10});
  // Refused because the window was made without WS_EX_LAYERED; the call does not add that style.
  EXPECT_FALSE(SetLayeredWindowAttributes(Plain, 0xFFFFFF, 128, LWA_ALPHA));
  HWND Layered = TopLevel({0, 0, 10, 10}, WS_POPUP | WS_VISIBLE, WS_EX_LAYERED);
  ASSERT_TRUE(SetLayeredWindowAttributes(Layered, 0xFFFFFF, 128, LWA_ALPHA | LWA_COLORKEY));
  COLORREF Key = 0;
  BYTE Alpha = 0;
  DWORD Flags = 0;
  ASSERT_TRUE(GetLayeredWindowAttributes(Layered, &Key, &Alpha, &Flags));
  EXPECT_EQ(Key, 0xFFFFFFu);
  EXPECT_EQ(Alpha, 128);
  EXPECT_EQ(Flags, LWA_ALPHA | LWA_COLORKEY);
}

// --- The window under a point.

TEST_F(PositionTest, WindowFromPointFollowsZOrderBandAndRegions) {
  HWND Topmost = TopLevel({90, 90, 120, 120}, WS_POPUP | WS_VISIBLE, WS_EX_TOPMOST);
  HWND Below = TopLevel({0, 0, 200, 200});
  HWND Above = TopLevel({50, 50, 250, 250});
  // The three windows all contain this point. The topmost one wins although it was created first,
  // ahead of the two later ones.
  EXPECT_EQ(WindowFromPoint({100, 100}), Topmost);
  EXPECT_EQ(WindowFromPoint({130, 130}), Above);
  EXPECT_EQ(WindowFromPoint({10, 10}), Below);
  EXPECT_EQ(WindowFromPoint({300, 300}), 0u);

  // The region (window coordinates) lets the point through to the window below.
  SetWindowRgn(Above, gfx::CreateRectRgn(50, 50, 200, 200), false);
  EXPECT_EQ(WindowFromPoint({80, 80}), Below);
  EXPECT_EQ(WindowFromPoint({160, 160}), Above);

  ShowWindow(Topmost, SW_HIDE);
  // With the topmost window hidden, (95, 95) is still outside the region, while (100, 100) is the
  // first pixel inside it.
  EXPECT_EQ(WindowFromPoint({95, 95}), Below);
  EXPECT_EQ(WindowFromPoint({100, 100}), Above);
}

TEST_F(PositionTest, WindowFromPointDescendsAndPassesTransparentWindows) {
  HWND Parent = TopLevel({0, 0, 200, 200});
  HWND Lower = Child(Parent, {10, 10, 100, 100});
  HWND Upper = Child(Parent, {50, 50, 150, 150});
  // Both children contain (60, 60), so the test fixes their order instead of relying on that of
  // creation.
  SetWindowPos(Upper, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  EXPECT_EQ(WindowFromPoint({60, 60}), Upper);
  EXPECT_EQ(WindowFromPoint({20, 20}), Lower);
  EXPECT_EQ(WindowFromPoint({180, 180}), Parent);

  // Answering HTTRANSPARENT sends the search on to the next window below: at (60, 60) that is the
  // other child, and at (120, 120), where no other child lies, the parent.
  Handler = [&](HWND Wnd, UINT Msg, WPARAM, LPARAM, LRESULT& Result) {
    if (Wnd != Upper || Msg != WM_NCHITTEST) return false;
    Result = HTTRANSPARENT;
    return true;
  };
  EXPECT_EQ(WindowFromPoint({60, 60}), Lower);
  EXPECT_EQ(WindowFromPoint({120, 120}), Parent);

  // Disabled windows are still found; hidden ones are not.
  Handler = nullptr;
  EnableWindow(Upper, false);
  EXPECT_EQ(WindowFromPoint({60, 60}), Upper);
  ShowWindow(Upper, SW_HIDE);
  EXPECT_EQ(WindowFromPoint({60, 60}), Lower);
}

TEST_F(PositionTest, ChildWindowFromPointLooksAtDirectVisibleChildren) {
  HWND Parent = TopLevel({100, 100, 300, 300});
  HWND C = Child(Parent, {10, 10, 50, 50});
  HWND Hidden = Child(Parent, {60, 60, 90, 90}, WS_CHILD);
  (void)Hidden;
  EXPECT_EQ(ChildWindowFromPoint(Parent, {20, 20}), C);
  // The point is inside the hidden child, which is ignored, so the parent itself is the answer, as
  // for any spot of its client area without a child.
  EXPECT_EQ(ChildWindowFromPoint(Parent, {70, 70}), Parent);
  EXPECT_EQ(ChildWindowFromPoint(Parent, {150, 150}), Parent);
  // Points are in the parent's client coordinates, and x = 250 is beyond its width of 200, so
  // there is no window at all.
  EXPECT_EQ(ChildWindowFromPoint(Parent, {250, 20}), 0u);
}

}  // namespace

namespace {

using namespace win;

// Growing a client rectangle gives the window rectangle a window of that style has.
TEST_F(TPositionFixture, AdjustWindowRectExMatchesTheFrameOfARealWindow) {
  // The styles one window is created with, and which are then passed to AdjustWindowRectEx as
  // well.
  struct TCase {
    win::DWORD Style, ExStyle;
  };
  const TCase cases[] = {{win::WS_POPUP, 0},
                         {win::WS_POPUP | win::WS_BORDER, 0},
                         {win::WS_POPUP, win::WS_EX_CLIENTEDGE},
                         {win::WS_POPUP | win::WS_BORDER | win::WS_VSCROLL, win::WS_EX_CLIENTEDGE},
                         {win::WS_OVERLAPPEDWINDOW, win::WS_EX_TOOLWINDOW}};
  for (const TCase& c : cases) {
    HWND wnd = TopLevel({10, 20, 210, 170}, c.Style, c.ExStyle);
    TRect client{};
    win::GetClientRect(wnd, client);
    // GetClientRect starts at (0, 0), so both corners are mapped to the screen first. Only then
    // can the grown rectangle be compared with the window rectangle, position included.
    TPoint topLeft{client.Left, client.Top}, bottomRight{client.Right, client.Bottom};
    win::ClientToScreen(wnd, topLeft);
    win::ClientToScreen(wnd, bottomRight);
    client = {topLeft.X, topLeft.Y, bottomRight.X, bottomRight.Y};
    TRect window{};
    win::GetWindowRect(wnd, window);
    // The vertical scroll bar belongs to the window but is not a frame.
    if (c.Style & win::WS_VSCROLL) client.Right += gfx::GetSystemMetrics(gfx::SM_CXVSCROLL);
    // Grows the rectangle in place by the frame those styles have. The false says there is no menu
    // bar, which the call cannot tell from the styles.
    EXPECT_TRUE(win::AdjustWindowRectEx(client, c.Style, false, c.ExStyle));
    EXPECT_EQ(client, window) << c.Style << " " << c.ExStyle;
  }
  // A plain popup has no frame, so the menu is the one thing added: the top moves up by its height
  // and the other three sides stay.
  TRect withMenu{0, 0, 100, 100};
  win::AdjustWindowRectEx(withMenu, win::WS_POPUP, true, 0);
  EXPECT_EQ(withMenu, (TRect{0, -gfx::GetSystemMetrics(gfx::SM_CYMENU), 100, 100}));
}

}  // namespace
