// DefWindowProc: the frame by style (client area, hit codes, drawing), window scroll
// bars (clamping, showing, clicks), cursors, activation, text, closing and the other
// defaults.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/gfx/color.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/region.h"
#include "platform/gfx/surface.h"
#include "platform/win/cursor.h"
#include "platform/win/input.h"
#include "platform/win/paint.h"
#include "platform/win/position.h"
#include "platform/win/queue.h"
#include "platform/win/system.h"
#include "tests/platform/win/position_fixture.h"

namespace {

using namespace win;

// Adds measuring helpers to the fixture's logged windows. Tests either send a message straight to
// a window or let the headless system produce it, then look at the answer, the window's state or
// the log. A Handler that returns true supplies the answer itself; with false the message goes on
// to the default handling.
class DefProcTest : public TPositionFixture {
 protected:
  // The client area in window coordinates.
  TRect ClientInWindow(HWND Wnd) const {
    // GetClientRect starts at (0, 0), so the frame's thickness has to come from elsewhere: the
    // client origin on the screen less the window's corner. For a window at 100 whose client area
    // starts at 103, the rectangle moves by 3.
    TRect Window, Client;
    GetWindowRect(Wnd, Window);
    GetClientRect(Wnd, Client);
    TPoint Origin{0, 0};
    ClientToScreen(Wnd, Origin);
    gfx::OffsetRect(Client, Origin.X - Window.Left, Origin.Y - Window.Top);
    return Client;
  }

  // The point is in screen coordinates, as WM_NCHITTEST expects, not relative to the window.
  LRESULT HitTest(HWND Wnd, TPoint Screen) { return SendMessage(Wnd, WM_NCHITTEST, 0, PointToLParam(Screen)); }

  // The scroll codes (and positions for the thumb's) a window got.
  std::vector<std::pair<WORD, WORD>> ScrollCodes(HWND Wnd, UINT Msg) const {
    std::vector<std::pair<WORD, WORD>> Result;
    // The low word of WParam is the scroll code and the high word the thumb position, which is 0
    // for the codes that carry none.
    for (const TSeen& Seen : Got(Wnd, {Msg})) Result.push_back({LOWORD(Seen.WParam), HIWORD(Seen.WParam)});
    return Result;
  }
};

// --- The frame by style.

TEST_F(DefProcTest, ClientAreaByStyle) {
  struct TCase {
    const char* Name;
    DWORD Style;
    DWORD ExStyle;
    TSize Size;
    TRect Client;
  };
  // Frame parts add up from the outside in. A border of 1 and a client edge of 2 make 3; a caption
  // adds 19 to the dialog frame's 3, making 22, or 20 for a tool window. Bars take 17 inside the
  // frame: 200 - 3 - 17 = 180 and 100 - 3 - 17 = 80. When the frame doesn't fit, the client area
  // collapses to an empty rectangle and never turns inside out.
  const std::vector<TCase> Cases = {
      {"none", 0, 0, {200, 100}, {0, 0, 200, 100}},
      {"border", WS_BORDER, 0, {200, 100}, {1, 1, 199, 99}},
      {"client edge", 0, WS_EX_CLIENTEDGE, {200, 100}, {2, 2, 198, 98}},
      {"static edge", 0, WS_EX_STATICEDGE, {200, 100}, {1, 1, 199, 99}},
      {"border and client edge", WS_BORDER, WS_EX_CLIENTEDGE, {200, 100}, {3, 3, 197, 97}},
      {"sizing frame", WS_THICKFRAME, 0, {200, 100}, {4, 4, 196, 96}},
      {"dialog frame", WS_DLGFRAME, 0, {200, 100}, {3, 3, 197, 97}},
      {"caption", WS_CAPTION, 0, {200, 100}, {3, 22, 197, 97}},
      {"sizable caption", WS_CAPTION | WS_THICKFRAME, 0, {200, 100}, {4, 23, 196, 96}},
      {"tool window caption", WS_CAPTION, WS_EX_TOOLWINDOW, {200, 100}, {3, 23, 197, 97}},
      {"vertical bar", WS_VSCROLL, 0, {200, 100}, {0, 0, 183, 100}},
      {"vertical bar on the left", WS_VSCROLL, WS_EX_LEFTSCROLLBAR, {200, 100}, {17, 0, 200, 100}},
      {"horizontal bar", WS_HSCROLL, 0, {200, 100}, {0, 0, 200, 83}},
      {"bars inside the edge", WS_BORDER | WS_VSCROLL | WS_HSCROLL, WS_EX_CLIENTEDGE, {200, 100}, {3, 3, 180, 80}},
      {"smaller than its frame", WS_CAPTION, 0, {2, 2}, {2, 2, 2, 2}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    // Scroll bars with nothing to scroll stay as the style asks until a range is set.
    HWND W = TopLevel(gfx::Bounds(0, 0, Case.Size.cx, Case.Size.cy), WS_POPUP | WS_VISIBLE | Case.Style, Case.ExStyle);
    EXPECT_EQ(ClientInWindow(W), Case.Client);
    // The same again through a size change.
    SetWindowPos(W, 0, 0, 0, Case.Size.cx + 10, Case.Size.cy + 10, SWP_NOMOVE | SWP_NOZORDER);
    SetWindowPos(W, 0, 0, 0, Case.Size.cx, Case.Size.cy, SWP_NOMOVE | SWP_NOZORDER);
    EXPECT_EQ(ClientInWindow(W), Case.Client);
    DestroyWindow(W);
  }
}

TEST_F(DefProcTest, HitCodesByPlace) {
  // Sizing frame 4, caption 19, bars 17: the client area is (104, 123) - (279, 279).
  HWND W = TopLevel({100, 100, 400, 300}, WS_POPUP | WS_VISIBLE | WS_CAPTION | WS_THICKFRAME | WS_VSCROLL | WS_HSCROLL);
  struct TCase {
    TPoint P;
    LRESULT Hit;
  };
  // Right and bottom edges are exclusive, so (400, 300) is already outside. Corners reach along
  // the sides: (101, 110) and (110, 298) are over the left and bottom edges yet count as corners.
  // The vertical bar starts at 400 - 4 - 17 = 379 and the horizontal one at 300 - 4 - 17 = 279;
  // the square where they meet, at (390, 290), belongs to neither and answers HTBORDER.
  const std::vector<TCase> Cases = {
      {{200, 200}, HTCLIENT},     {{200, 110}, HTCAPTION},     {{101, 200}, HTLEFT},    {{398, 200}, HTRIGHT},
      {{250, 101}, HTTOP},        {{250, 298}, HTBOTTOM},      {{101, 101}, HTTOPLEFT}, {{398, 101}, HTTOPRIGHT},
      {{101, 298}, HTBOTTOMLEFT}, {{398, 298}, HTBOTTOMRIGHT}, {{101, 110}, HTTOPLEFT}, {{110, 298}, HTBOTTOMLEFT},
      {{385, 200}, HTVSCROLL},    {{200, 285}, HTHSCROLL},     {{390, 290}, HTBORDER},  {{50, 50}, HTNOWHERE},
      {{400, 300}, HTNOWHERE},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(testing::Message() << Case.P.X << "," << Case.P.Y);
    EXPECT_EQ(HitTest(W, Case.P), Case.Hit);
  }

  HWND Bordered = TopLevel({0, 0, 50, 50}, WS_POPUP | WS_VISIBLE | WS_BORDER);
  // A plain border can't be dragged, so it gets HTBORDER and no sizing code.
  EXPECT_EQ(HitTest(Bordered, {0, 25}), HTBORDER);
  EXPECT_EQ(HitTest(Bordered, {25, 25}), HTCLIENT);

  // Outside the window region nothing is hit.
  SetWindowRgn(W, gfx::CreateRectRgn(10, 10, 300, 200), false);
  // The region is relative to the window, so on the screen it starts at (110, 110). The corner
  // that answered HTTOPLEFT above now lies outside it.
  EXPECT_EQ(HitTest(W, {101, 101}), HTNOWHERE);
  EXPECT_EQ(HitTest(W, {200, 200}), HTCLIENT);
}

TEST_F(DefProcTest, NcPaintDrawsBorderEdgeAndCaption) {
  HWND Other = TopLevel({500, 500, 600, 600});
  HWND W = TopLevel({0, 0, 200, 100}, WS_POPUP | WS_VISIBLE | WS_BORDER, WS_EX_CLIENTEDGE);
  HWND Captioned = TopLevel({300, 0, 500, 100}, WS_POPUP | WS_VISIBLE | WS_CAPTION);
  H.Pump();
  const gfx::TSurface* Image = WindowImage(W);
  ASSERT_NE(Image, nullptr);
  // Column 0 is the one-pixel border. The client edge lies inside it, dark on the left at column 1
  // and light on the right at column 198.
  EXPECT_EQ(Image->Pixel(0, 0), gfx::GetSysColor(gfx::COLOR_WINDOWFRAME));
  EXPECT_EQ(Image->Pixel(1, 50), gfx::GetSysColor(gfx::COLOR_BTNSHADOW));
  EXPECT_EQ(Image->Pixel(198, 50), gfx::GetSysColor(gfx::COLOR_BTNHIGHLIGHT));

  // The caption follows the activation.
  ASSERT_EQ(GetActiveWindow(), Captioned);
  EXPECT_EQ(WindowImage(Captioned)->Pixel(190, 10), gfx::GetSysColor(gfx::COLOR_ACTIVECAPTION));
  SetActiveWindow(Other);
  // Pumped before looking, so that any repaint still queued after the activation change has
  // reached the image.
  H.Pump();
  EXPECT_EQ(WindowImage(Captioned)->Pixel(190, 10), gfx::GetSysColor(gfx::COLOR_INACTIVECAPTION));
}

// --- Window scroll bars.

TEST_F(DefProcTest, ScrollValuesAreClampedAndTheBarFollowsTheRange) {
  HWND W = TopLevel({0, 0, 100, 200});
  struct TCase {
    const char* Name;
    int Min, Max;
    UINT Page;
    int Pos;
    UINT Extra;
    UINT PageAfter;
    int PosAfter;
    bool Shown;
  };
  // The greatest position is the maximum less page - 1, so a full last page still fits: 100 - 9 =
  // 91. With no page it is the maximum itself. A page is cut to the number of values, 101 for 0 to
  // 100, which leaves 0 as the only position and nothing to scroll, so the bar hides.
  // SIF_DISABLENOSCROLL keeps it in view instead.
  const std::vector<TCase> Cases = {
      {"last page ends at the maximum", 0, 100, 10, 95, 0, 10, 91, true},
      {"below the minimum", 0, 100, 10, -5, 0, 10, 0, true},
      {"no page", 0, 100, 0, 150, 0, 0, 100, true},
      {"a page larger than the range", 0, 100, 200, 50, 0, 101, 0, false},
      {"an empty range hides", 0, 0, 0, 0, 0, 0, 0, false},
      {"an empty range kept disabled", 0, 0, 0, 0, SIF_DISABLENOSCROLL, 0, 0, true},
      {"a range off zero", 10, 20, 5, 0, 0, 5, 10, true},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    SCROLLINFO Info;
    Info.fMask = SIF_ALL | Case.Extra;
    Info.nMin = Case.Min;
    Info.nMax = Case.Max;
    Info.nPage = Case.Page;
    Info.nPos = Case.Pos;
    // The answer is the position after clamping, not the one asked for.
    EXPECT_EQ(SetScrollInfo(W, SB_VERT, Info, true), Case.PosAfter);
    SCROLLINFO Read;
    Read.fMask = SIF_ALL;
    ASSERT_TRUE(GetScrollInfo(W, SB_VERT, Read));
    EXPECT_EQ(Read.nPage, Case.PageAfter);
    EXPECT_EQ(Read.nPos, Case.PosAfter);
    EXPECT_EQ((GetWindowLong(W, GWL_STYLE) & WS_VSCROLL) != 0, Case.Shown);
    TRect Client;
    GetClientRect(W, Client);
    // A shown bar takes 17 of the 100 pixels, so the style bit and the client area have to change
    // together.
    EXPECT_EQ(Client.Width(), Case.Shown ? 83 : 100);
  }

  SCROLLINFO Reset;
  Reset.fMask = SIF_ALL;
  SetScrollInfo(W, SB_VERT, Reset, false);
  SetScrollRange(W, SB_VERT, 0, 50, false);
  // SetScrollPos answers the position before the call, here the 0 left by the reset, while the new
  // one, 80, is clamped to 50.
  EXPECT_EQ(SetScrollPos(W, SB_VERT, 80, true), 0);
  EXPECT_EQ(GetScrollPos(W, SB_VERT), 50);
  SetScrollRange(W, SB_VERT, 0, 0, false);
  EXPECT_EQ(GetWindowLong(W, GWL_STYLE) & WS_VSCROLL, 0);

  ASSERT_TRUE(ShowScrollBar(W, SB_BOTH, true));
  TRect Client;
  GetClientRect(W, Client);
  EXPECT_EQ(Client, (TRect{0, 0, 83, 183}));
  ShowScrollBar(W, SB_HORZ, false);
  GetClientRect(W, Client);
  // Hiding the horizontal bar gives its 17 rows back to the client area and leaves the vertical
  // bar alone.
  EXPECT_EQ(Client, (TRect{0, 0, 83, 200}));
  // SB_CTL means a scroll bar control, not a bar in the window's own frame, so there is nothing to
  // show here.
  EXPECT_FALSE(ShowScrollBar(W, SB_CTL, true));
}

TEST_F(DefProcTest, AScrollBarPressSendsItsPartsCode) {
  // A bar 17 wide on the right of a 100 x 200 window: arrows of 17, a track of 166 with a
  // thumb of 16 at 99..115 for position 50 of 0..100 with a page of 10.
  HWND W = TopLevel({0, 0, 100, 200}, WS_POPUP | WS_VISIBLE | WS_VSCROLL);
  SCROLLINFO Info;
  Info.fMask = SIF_ALL;
  Info.nMax = 100;
  Info.nPage = 10;
  Info.nPos = 50;
  // The thumb can travel 166 - 16 = 150 pixels over positions 0 to 91. Position 50 is 150 * 50 /
  // 91, or 82, past the 17 of the arrow, which puts its top at 99.
  SetScrollInfo(W, SB_VERT, Info, true);
  using TCodes = std::vector<std::pair<WORD, WORD>>;
  struct TCase {
    const char* Name;
    TPoint P;
    TCodes Expected;
  };
  // The arrows cover rows 0 to 16 and 183 to 199, so 50 and 150 fall in the track on either side
  // of the thumb. Only the thumb's codes carry a position, which stays 50 because the mouse
  // doesn't move.
  const std::vector<TCase> Cases = {
      {"up arrow", {90, 5}, {{SB_LINEUP, 0}, {SB_ENDSCROLL, 0}}},
      {"down arrow", {90, 195}, {{SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}}},
      {"above the thumb", {90, 50}, {{SB_PAGEUP, 0}, {SB_ENDSCROLL, 0}}},
      {"below the thumb", {90, 150}, {{SB_PAGEDOWN, 0}, {SB_ENDSCROLL, 0}}},
      {"the thumb", {90, 105}, {{SB_THUMBTRACK, 50}, {SB_THUMBPOSITION, 50}, {SB_ENDSCROLL, 0}}},
  };
  for (const TCase& Case : Cases) {
    SCOPED_TRACE(Case.Name);
    ASSERT_EQ(HitTest(W, Case.P), HTVSCROLL);
    ClearLog();
    // No release is sent, yet the expected codes end with SB_ENDSCROLL: the whole exchange is over
    // when this call returns.
    SendMessage(W, WM_NCLBUTTONDOWN, HTVSCROLL, PointToLParam(Case.P));
    EXPECT_EQ(ScrollCodes(W, WM_VSCROLL), Case.Expected);
  }

  // Through the mouse: the press lands on the frame and comes back as WM_VSCROLL.
  ClearLog();
  H.Click({90, 195});
  EXPECT_EQ(ScrollCodes(W, WM_VSCROLL), (TCodes{{SB_LINEDOWN, 0}, {SB_ENDSCROLL, 0}}));

  // A bar with nothing to scroll says nothing.
  Info.fMask = SIF_ALL | SIF_DISABLENOSCROLL;
  // An empty range would normally remove the bar. The flag keeps it in place, so the press below
  // really lands on a bar, one that is disabled.
  Info.nMax = 0;
  SetScrollInfo(W, SB_VERT, Info, true);
  ClearLog();
  SendMessage(W, WM_NCLBUTTONDOWN, HTVSCROLL, PointToLParam({90, 5}));
  EXPECT_TRUE(ScrollCodes(W, WM_VSCROLL).empty());
}

TEST_F(DefProcTest, AHorizontalBarPressSendsWmHScroll) {
  HWND W = TopLevel({0, 0, 200, 100}, WS_POPUP | WS_VISIBLE | WS_HSCROLL);
  SetScrollRange(W, SB_HORZ, 0, 100, false);
  ClearLog();
  // The bar takes the bottom 17 rows, from 83, and its right arrow the last 17 columns, from 183,
  // so (195, 90) is on that arrow.
  SendMessage(W, WM_NCLBUTTONDOWN, HTHSCROLL, PointToLParam({195, 90}));
  EXPECT_EQ(ScrollCodes(W, WM_HSCROLL), (std::vector<std::pair<WORD, WORD>>{{SB_LINERIGHT, 0}, {SB_ENDSCROLL, 0}}));
}

// --- Cursors and activation.

TEST_F(DefProcTest, SetCursorAsksTheParentThenUsesTheClassCursor) {
  WNDCLASS Class;
  // Using the fixture's procedure keeps this window's messages in the log and its defaults under
  // test, though its class is registered here.
  Class.lpfnWndProc = Proc();
  Class.hCursor = LoadCursor(0, IDC_IBEAM);
  Class.lpszClassName = u"IBeamWindow";
  ASSERT_NE(RegisterClass(Class), 0);
  HWND Parent = TopLevel({0, 0, 200, 200});
  HWND C = CreateWindowEx(0, u"IBeamWindow", u"", WS_CHILD | WS_VISIBLE, 10, 10, 50, 50, Parent);
  // WM_SETCURSOR carries the hit code in the low word and the mouse message in the high word.
  const LPARAM ClientMove = MAKELPARAM(HTCLIENT, WM_MOUSEMOVE);

  SetCursor(LoadCursor(0, IDC_ARROW));
  ClearLog();
  EXPECT_EQ(SendMessage(C, WM_SETCURSOR, C, ClientMove), 1);
  EXPECT_EQ(CursorSystemId(GetCursor()), IDC_IBEAM);
  auto Asked = Got(Parent, {WM_SETCURSOR});
  ASSERT_EQ(Asked.size(), 1u);
  // The parent is asked with the child's handle still in WParam, so it can tell which window the
  // mouse is over.
  EXPECT_EQ(Asked[0].WParam, C);

  // A parent that answers decides.
  SetCursor(LoadCursor(0, IDC_ARROW));
  Handler = [&](HWND Wnd, UINT Msg, WPARAM, LPARAM, LRESULT& Result) {
    if (Wnd != Parent || Msg != WM_SETCURSOR) return false;
    Result = 1;
    return true;
  };
  EXPECT_EQ(SendMessage(C, WM_SETCURSOR, C, ClientMove), 1);
  // The arrow set beforehand is still there: once the parent has answered, the child's I-beam must
  // not be applied.
  EXPECT_EQ(CursorSystemId(GetCursor()), IDC_ARROW);
  // Removed so that the parent's own WM_SETCURSOR messages below reach the default handling.
  Handler = nullptr;

  // No class cursor: left to the window.
  EXPECT_EQ(SendMessage(Parent, WM_SETCURSOR, Parent, ClientMove), 0);
  // The frame's sizing places.
  struct TCase {
    LRESULT Hit;
    UINT_PTR Shape;
  };
  // Opposite corners share a diagonal, and a place on the frame that can't be sized, such as the
  // caption, gets the arrow. The parent's class has no cursor, so these shapes follow from the hit
  // code alone.
  for (const TCase& Case : std::vector<TCase>{{HTLEFT, IDC_SIZEWE},
                                              {HTBOTTOM, IDC_SIZENS},
                                              {HTBOTTOMRIGHT, IDC_SIZENWSE},
                                              {HTTOPRIGHT, IDC_SIZENESW},
                                              {HTCAPTION, IDC_ARROW}}) {
    SendMessage(Parent, WM_SETCURSOR, Parent, MAKELPARAM(static_cast<int>(Case.Hit), WM_MOUSEMOVE));
    EXPECT_EQ(CursorSystemId(GetCursor()), Case.Shape) << Case.Hit;
  }
}

TEST_F(DefProcTest, MouseActivateAsksTheParent) {
  HWND Parent = TopLevel({0, 0, 200, 200});
  HWND C = Child(Parent, {10, 10, 50, 50});
  EXPECT_EQ(SendMessage(C, WM_MOUSEACTIVATE, Parent, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)), MA_ACTIVATE);
  Handler = [&](HWND Wnd, UINT Msg, WPARAM, LPARAM, LRESULT& Result) {
    if (Wnd != Parent || Msg != WM_MOUSEACTIVATE) return false;
    Result = MA_NOACTIVATE;
    return true;
  };
  // The same message got MA_ACTIVATE above, when the parent had no objection. Its refusal now
  // becomes the child's answer.
  EXPECT_EQ(SendMessage(C, WM_MOUSEACTIVATE, Parent, MAKELPARAM(HTCLIENT, WM_LBUTTONDOWN)), MA_NOACTIVATE);
}

TEST_F(DefProcTest, ActivationFocusesTheWindowUnlessFocusIsInside) {
  HWND Other = TopLevel({300, 0, 400, 100});
  HWND W = TopLevel({0, 0, 200, 200});
  HWND C = Child(W, {10, 10, 50, 50});
  SetFocus(C);
  ASSERT_EQ(GetFocus(), C);
  // The focus is already on a child of W, and taking it for W would lose the user's place.
  SendMessage(W, WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_EQ(GetFocus(), C);

  SetActiveWindow(Other);
  SetFocus(Other);
  ASSERT_EQ(GetFocus(), Other);
  // A window being deactivated must not pull the focus to itself; only the activating message that
  // follows does so.
  SendMessage(W, WM_ACTIVATE, WA_INACTIVE, 0);
  EXPECT_EQ(GetFocus(), Other);
  SendMessage(W, WM_ACTIVATE, WA_CLICKACTIVE, 0);
  EXPECT_EQ(GetFocus(), W);
}

// --- Text, closing and the rest.

TEST_F(DefProcTest, TextIsKeptAndCopiedWithinTheBuffer) {
  HWND W = TopLevel({0, 0, 100, 100}, WS_POPUP | WS_VISIBLE | WS_CAPTION);
  ASSERT_TRUE(SetWindowText(W, u"Расписание"));
  EXPECT_EQ(GetWindowText(W), u"Расписание");
  // Counts UTF-16 units without the terminator.
  EXPECT_EQ(GetWindowTextLength(W), 10);
  char16_t Buffer[4] = {u'x', u'x', u'x', u'x'};
  // The size of 4 includes the terminator, so three letters are copied and 3 is answered. The
  // buffer is filled with x beforehand, so reading it as a string also depends on the terminator
  // having been written.
  EXPECT_EQ(SendMessage(W, WM_GETTEXT, 4, reinterpret_cast<LPARAM>(Buffer)), 3);
  EXPECT_EQ(std::u16string(Buffer), u"Рас");
  // Size 0 leaves no room even for a terminator, so nothing is copied.
  EXPECT_EQ(SendMessage(W, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(Buffer)), 0);
  SetWindowText(W, u"");
  EXPECT_EQ(GetWindowTextLength(W), 0);
}

TEST_F(DefProcTest, CloseAndSystemCommands) {
  HWND W = TopLevel({100, 100, 300, 300}, WS_OVERLAPPEDWINDOW | WS_VISIBLE);
  SendMessage(W, WM_SYSCOMMAND, SC_MINIMIZE, 0);
  EXPECT_TRUE(IsIconic(W));
  // Maximizes straight from the minimized state, with no restore in between.
  SendMessage(W, WM_SYSCOMMAND, SC_MAXIMIZE, 0);
  EXPECT_TRUE(IsZoomed(W));
  SendMessage(W, WM_SYSCOMMAND, SC_RESTORE, 0);
  EXPECT_FALSE(IsZoomed(W));
  SendMessage(W, WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_FALSE(IsWindow(W));

  HWND Closed = TopLevel({0, 0, 10, 10});
  // The default for WM_CLOSE destroys the window at once, without asking.
  SendMessage(Closed, WM_CLOSE, 0, 0);
  EXPECT_FALSE(IsWindow(Closed));
}

TEST_F(DefProcTest, EraseFillsWithTheClassBrush) {
  WNDCLASS Class;
  Class.lpfnWndProc = Proc();
  // By Windows convention a class brush may be a system colour index plus 1 in place of a handle.
  // The 1 keeps index 0 from looking like no brush.
  Class.hbrBackground = reinterpret_cast<HBRUSH>(static_cast<std::uintptr_t>(gfx::COLOR_WINDOW + 1));
  Class.lpszClassName = u"BrushWindow";
  ASSERT_NE(RegisterClass(Class), 0);
  HWND Brushed = CreateWindowEx(0, u"BrushWindow", u"", WS_POPUP, 0, 0, 20, 20, 0);
  HWND Bare = TopLevel({0, 0, 20, 20}, WS_POPUP);
  gfx::TSurface Surface(20, 20);
  gfx::TDeviceContext DC(&Surface);
  DC.FillRect({0, 0, 20, 20}, gfx::TBrushData{gfx::BS_SOLID, 0x123456});
  // WParam holds a pointer to the device context. With no class brush the answer is 0, meaning not
  // erased, and the surface keeps the colour it was filled with above.
  EXPECT_EQ(SendMessage(Bare, WM_ERASEBKGND, reinterpret_cast<WPARAM>(&DC), 0), 0);
  EXPECT_EQ(Surface.Pixel(10, 10), 0x123456u);
  EXPECT_EQ(SendMessage(Brushed, WM_ERASEBKGND, reinterpret_cast<WPARAM>(&DC), 0), 1);
  EXPECT_EQ(Surface.Pixel(10, 10), gfx::GetSysColor(gfx::COLOR_WINDOW));
}

TEST_F(DefProcTest, SetRedrawSwitchesRedrawingWithoutInvalidating) {
  HWND W = TopLevel({0, 0, 50, 50});
  H.Pump();
  // Creating and painting the window may have recorded invalidations; they are cleared so that the
  // empty list below speaks for WM_SETREDRAW alone.
  H.ClearInvalidations();
  SendMessage(W, WM_SETREDRAW, 0, 0);
  EXPECT_TRUE(FindWindowRecord(W)->Paint.RedrawOff);
  // Turning redrawing back on only clears the flag. A caller that wants the changes shown has to
  // invalidate the window itself.
  SendMessage(W, WM_SETREDRAW, 1, 0);
  EXPECT_FALSE(FindWindowRecord(W)->Paint.RedrawOff);
  EXPECT_TRUE(H.Invalidations().empty());
}

TEST_F(DefProcTest, PaintValidates) {
  HWND W = TopLevel({0, 0, 50, 50});
  H.Pump();
  InvalidateRect(W, nullptr, true);
  TRect R;
  ASSERT_TRUE(GetUpdateRect(W, &R, false));
  // The default paint has to clear the update region even though it draws nothing of its own;
  // while the region stays, the window keeps asking to be painted.
  SendMessage(W, WM_PAINT, 0, 0);
  EXPECT_FALSE(GetUpdateRect(W, &R, false));
}

TEST_F(DefProcTest, ContextMenuGoesUpAndCancelModeReleasesOwnCapture) {
  HWND Parent = TopLevel({0, 0, 200, 200});
  HWND C = Child(Parent, {10, 10, 50, 50});
  ClearLog();
  // The point (-1, -1) stands for a menu asked for from the keyboard. It has to reach the parent
  // unchanged and not be converted as if it were a place.
  SendMessage(C, WM_CONTEXTMENU, C, MAKELPARAM(-1, -1));
  auto Menu = Got(Parent, {WM_CONTEXTMENU});
  ASSERT_EQ(Menu.size(), 1u);
  EXPECT_EQ(Menu[0].WParam, C);
  EXPECT_EQ(Menu[0].LParam, MAKELPARAM(-1, -1));

  // An unhandled right click asks for the menu at its screen point.
  ClearLog();
  H.Click(C, TPoint{5, 6}, mkRight);
  Menu = Got(C, {WM_CONTEXTMENU});
  ASSERT_EQ(Menu.size(), 1u);
  EXPECT_EQ(Menu[0].WParam, C);
  // The click at (5, 6) in the child, which sits at (10, 10) in a parent at the screen's origin,
  // comes to (15, 16).
  EXPECT_EQ(LParamToPoint(Menu[0].LParam), (TPoint{15, 16}));

  SetCapture(C);
  // The parent doesn't hold the capture, so its WM_CANCELMODE must leave the child's alone.
  SendMessage(Parent, WM_CANCELMODE, 0, 0);
  EXPECT_EQ(GetCapture(), C);
  SendMessage(C, WM_CANCELMODE, 0, 0);
  EXPECT_EQ(GetCapture(), 0u);

  // The default lets the session end; a window that wants to prevent it has to handle the message
  // itself.
  EXPECT_EQ(SendMessage(C, WM_QUERYENDSESSION, 0, 0), 1);
  EXPECT_EQ(SendMessage(C, WM_GETDLGCODE, 0, 0), 0);
}

}  // namespace
