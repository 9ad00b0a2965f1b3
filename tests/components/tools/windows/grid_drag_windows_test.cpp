// The floating windows a grid shows while dragging: placed and shown without taking the
// activation, the move line's arrows, the layered window's attributes, and the two
// process-wide instances.

#include <gtest/gtest.h>

#include <string>

#include "components/tools/windows/grid_drag_form.h"
#include "components/tools/windows/grid_drag_win.h"
#include "platform/gfx/surface.h"
#include "platform/rtl/exceptions.h"
#include "platform/ui/forms.h"
#include "platform/win/headless/headless.h"
#include "platform/win/input.h"
#include "platform/win/position.h"
#include "platform/win/styles.h"
#include "platform/win/window.h"
#include "tests/platform/gfx/pixel_fixture.h"

namespace {

using namespace vd;

// Asks the window system for screen coordinates, so a test sees where the window really is and not
// just what the form has stored.
gfx::TRect WindowRect(win::HWND Wnd) {
  gfx::TRect r;
  win::GetWindowRect(Wnd, r);
  return r;
}

// A user's form holds the activation while the drag windows come and go.
class GridDragWindowsTest : public ::testing::Test {
 protected:
  // The form is shown and the queue run before a test body starts, so Main is the active window
  // that the drag windows must leave alone. H is declared first and so outlives Main.
  GridDragWindowsTest() {
    Main.reset(rtl::Create<ui::TForm>(nullptr));
    Main->SetBounds(50, 50, 500, 400);
    Main->Show();
    H.Pump();
  }
  win::headless::THeadless H;
  rtl::Owned<ui::TForm> Main;
};

TEST_F(GridDragWindowsTest, TheDragFormSwitchesBlendingOnButNeverOff) {
  rtl::Owned<TGridDragFormVd> form(rtl::Create<TGridDragFormVd>(nullptr));
  // 255 is fully opaque, so on a fresh form it leaves blending off. 200 switches blending on, and
  // going back to 255 stores the value but does not switch it off again.
  form->SetAlphaBlendValue(255);
  EXPECT_FALSE(form->AlphaBlend());
  form->SetAlphaBlendValue(200);
  EXPECT_TRUE(form->AlphaBlend());
  EXPECT_EQ(form->AlphaBlendValue(), 200);
  form->SetAlphaBlendValue(255);
  EXPECT_TRUE(form->AlphaBlend());
  EXPECT_EQ(form->AlphaBlendValue(), 255);
}

TEST_F(GridDragWindowsTest, TheDragFormShowsWhereItIsToldWithoutActivation) {
  rtl::Owned<TGridDragFormVd> form(rtl::Create<TGridDragFormVd>(nullptr));
  form->StartShow({120, 130}, 60, 40);
  H.Pump();
  EXPECT_TRUE(win::IsWindowVisible(form->Handle()));
  EXPECT_EQ(WindowRect(form->Handle()), gfx::TRect(120, 130, 180, 170));
  EXPECT_EQ(win::GetActiveWindow(), Main->Handle());
  // With a single number only the height changes: the width of 60 stays from the call before, so
  // the right edge is 140 + 60 = 200 and the bottom 150 + 25 = 175.
  form->StartShow({140, 150}, 25);
  EXPECT_EQ(form->BoundsRect(), gfx::TRect(140, 150, 200, 175));
  form->MoveToFor({10, 20});
  EXPECT_EQ(form->BoundsRect(), gfx::TRect(10, 20, 70, 45));
  // The longer form of the move sets width and height too, here 5 by 6.
  form->MoveToFor({30, 40}, 5, 6);
  EXPECT_EQ(form->BoundsRect(), gfx::TRect(30, 40, 35, 46));
  // After this call the system still reports the window as visible, so IsWindowVisible cannot tell
  // whether a form is temporarily hidden.
  form->TemporaryHide();
  EXPECT_TRUE(win::IsWindowVisible(form->Handle()));
  EXPECT_EQ(win::GetActiveWindow(), Main->Handle());
}

TEST_F(GridDragWindowsTest, TheMoveLineSpansTheLengthPlusItsArrowheads) {
  rtl::Owned<TGridMoveLineVd> line(rtl::Create<TGridMoveLineVd>(nullptr));
  // A new line is 7 by 7: the thickness that stays when StartShow later stretches it one way.
  EXPECT_EQ(line->BoundsRect(), gfx::TRect(0, 0, 7, 7));
  EXPECT_EQ(line->LineColor(), gfx::clRed);
  EXPECT_FALSE(line->DropShadow());
  EXPECT_TRUE(line->TransparentColor());
  EXPECT_EQ(line->TransparentColorValue(), gfx::clWhite);
  EXPECT_FALSE(line->AlphaBlend());

  // A vertical line of length 100 becomes 7 wide and 108 high, 4 more at each end for the
  // arrowheads. The window starts 3 left of and 4 above the given point, so (200, 100) gives 197
  // to 204 across and 96 to 204 down.
  line->StartShow({200, 100}, true, 100, nullptr);
  H.Pump();
  EXPECT_TRUE(line->IsVert());
  EXPECT_EQ(WindowRect(line->Handle()), gfx::TRect(197, 96, 204, 204));
  EXPECT_EQ(win::GetActiveWindow(), Main->Handle());
  // The move applies the same offset: (250, 150) puts the corner at (247, 146), and the size
  // stays.
  line->MoveToFor({250, 150});
  EXPECT_EQ(WindowRect(line->Handle()), gfx::TRect(247, 146, 254, 254));

  // Turned horizontal, the size swaps to 108 by 7 while the offset stays 3 left and 4 up, which
  // gives 197 to 305 across and 96 to 103 down.
  line->StartShow({200, 100}, false, 100, nullptr);
  EXPECT_FALSE(line->IsVert());
  EXPECT_EQ(WindowRect(line->Handle()), gfx::TRect(197, 96, 305, 103));
}

// Rows (or, for a horizontal line, columns) of the painted line: '#' for the line colour.
std::string LineArt(const gfx::test::TPixelImage& Image, int Index, bool Row, gfx::COLORREF Ink) {
  std::string art;
  // Index runs along the line and i across its 7 pixels, so one expected string serves both
  // directions.
  for (int i = 0; i < 7; ++i) art += Image.At(Row ? i : Index, Row ? Index : i) == Ink ? '#' : '.';
  return art;
}

TEST_F(GridDragWindowsTest, TheMoveLinePaintsArrowheadsWithoutTheirEndPoints) {
  rtl::Owned<TGridMoveLineVd> line(rtl::Create<TGridMoveLineVd>(nullptr));
  const gfx::COLORREF ink = gfx::ColorToRGB(gfx::clRed);
  struct Case {
    int Index;  // from the start, or from the end when negative
    const char* Art;
  };
  // From each end the head narrows from 7 pixels through 5 and 3 to the shaft's single pixel. The
  // negative rows are the same picture counted from the far end.
  const Case cases[] = {{0, "#######"},  {1, ".#####."},  {2, "..###.."},  {3, "...#..."}, {4, "...#..."},
                        {-5, "...#..."}, {-4, "...#..."}, {-3, "..###.."}, {-2, ".#####."}, {-1, "#######"}};
  for (const bool vertical : {true, false}) {
    line->StartShow({200, 100}, vertical, 100, nullptr);
    gfx::test::TPixelImage image(line->Width(), line->Height());
    line->PaintTo(&image.DC, 0, 0);
    for (const Case& c : cases) {
      // 108 is the length of 100 plus 4 at each end, so -1 is index 107 and -5 is 103, where the
      // shaft loop below stops.
      const int index = c.Index >= 0 ? c.Index : 108 + c.Index;
      EXPECT_EQ(LineArt(image, index, vertical, ink), c.Art) << (vertical ? "row " : "column ") << index;
    }
    // Between the arrowheads only the shaft is drawn.
    for (int i = 5; i < 103; ++i) ASSERT_EQ(LineArt(image, i, vertical, ink), "...#...") << i;
  }
}

// Makes CreateParams callable from the test, so the parameters can be read without a window being
// made.
class TProbeDragWin : public TGridDragWinVd {
 public:
  using TGridDragWinVd::CreateParams;
  using TGridDragWinVd::TGridDragWinVd;
};

TEST_F(GridDragWindowsTest, TheDragWindowIsAnOwnedLayeredToolPopupShownOnlyByStartShow) {
  rtl::Owned<TProbeDragWin> win(rtl::Create<TProbeDragWin>(nullptr));
  ui::TCreateParams params;
  win->CreateParams(params);
  EXPECT_EQ(params.Style, win::WS_POPUP);
  EXPECT_NE(params.WindowClass.style & win::CS_SAVEBITS, 0u);
  EXPECT_EQ(params.ExStyle, win::WS_EX_TOOLWINDOW | win::WS_EX_LAYERED);
  // For a popup window the parent parameter names its owner, here the application's window,
  // although the component itself was created with a null owner.
  EXPECT_EQ(params.WndParent, ui::Application()->Handle());
  EXPECT_EQ(win->Color(), gfx::cl3DDkShadow);
  EXPECT_FALSE(win->Visible());
  // Show has to throw; if it returns, ADD_FAILURE fails the test.
  try {
    win->Show();
    ADD_FAILURE() << "Show went through";
  } catch (const rtl::Exception& e) {
    EXPECT_EQ(e.Message(), u"Show is not supported. Use StartShow");
  }
  // Neither reading the parameters nor the refused Show may have made the window.
  EXPECT_FALSE(win->HandleAllocated());

  win->StartShow({300, 200}, 80, 30);
  H.Pump();
  EXPECT_TRUE(win::IsWindowVisible(win->Handle()));
  EXPECT_EQ(WindowRect(win->Handle()), gfx::TRect(300, 200, 380, 230));
  // The parameters checked above hold no topmost bit, so the window gets it later, on its way
  // through StartShow.
  EXPECT_NE(win::GetWindowLong(win->Handle(), win::GWL_EXSTYLE) & win::WS_EX_TOPMOST, 0);
  EXPECT_EQ(win::GetActiveWindow(), Main->Handle());
  // Again a single number is the height: the width of 80 stays, and 310 + 80 = 390.
  win->StartShow({310, 210}, 20);
  EXPECT_EQ(WindowRect(win->Handle()), gfx::TRect(310, 210, 390, 230));
  win->MoveToFor({0, 5});
  EXPECT_EQ(WindowRect(win->Handle()), gfx::TRect(0, 5, 80, 25));
  // Here hiding shrinks the window to nothing at its present corner, so the next show has to give
  // it a size again.
  win->TemporaryHide();
  EXPECT_EQ(WindowRect(win->Handle()), gfx::TRect(0, 5, 0, 5));
}

TEST_F(GridDragWindowsTest, TheLayeredAttributesAreTakenWhenTheWindowIsMade) {
  struct Case {
    rtl::Byte Alpha;
    gfx::TColor Key;
    bool Layered;
    win::DWORD Flags;
  };
  // An alpha of 255 and a key of clNone each switch their half off, and with both off the window
  // is not layered at all. A key of 0 is a real colour, black, and so still sets the colour key
  // flag.
  const Case cases[] = {
      {255, gfx::clNone, false, 0},
      {200, gfx::clNone, true, win::LWA_ALPHA},
      {255, gfx::clWhite, true, win::LWA_COLORKEY},
      {200, 0, true, win::LWA_ALPHA | win::LWA_COLORKEY},
  };
  for (const Case& c : cases) {
    rtl::Owned<TGridDragWinVd> win(rtl::Create<TGridDragWinVd>(nullptr));
    win->SetAlphaBlendValue(c.Alpha);
    win->SetTransparentColorValue(c.Key);
    // Asking for the handle makes the window, so both values have to be set before this line.
    const win::HWND wnd = win->Handle();
    EXPECT_EQ((win::GetWindowLong(wnd, win::GWL_EXSTYLE) & win::WS_EX_LAYERED) != 0, c.Layered) << int(c.Alpha);
    if (!c.Layered) continue;
    // The start values differ from those expected, so the call must really fill them in. The key
    // is compared only where the flags say that it is in use.
    gfx::COLORREF key = 1;
    win::BYTE alpha = 0;
    win::DWORD flags = 0;
    ASSERT_TRUE(win::GetLayeredWindowAttributes(wnd, &key, &alpha, &flags));
    EXPECT_EQ(flags, c.Flags) << int(c.Alpha);
    EXPECT_EQ(alpha, c.Alpha);
    if ((c.Flags & win::LWA_COLORKEY) != 0) {
      EXPECT_EQ(key, static_cast<gfx::COLORREF>(c.Key));
    }
  }

  // The first row's values on a window already made wait for the window to be made again.
  rtl::Owned<TGridDragWinVd> win(rtl::Create<TGridDragWinVd>(nullptr));
  // Made with the default values, so this window starts out layered.
  const win::HWND wnd = win->Handle();
  win->SetAlphaBlendValue(255);
  win->SetTransparentColorValue(gfx::clNone);
  EXPECT_NE(win::GetWindowLong(wnd, win::GWL_EXSTYLE) & win::WS_EX_LAYERED, 0);
  // Making the window again applies the stored values. The handle is read anew below because the
  // old one is gone.
  win->RecreateWnd();
  EXPECT_EQ(win::GetWindowLong(win->Handle(), win::GWL_EXSTYLE) & win::WS_EX_LAYERED, 0);
}

TEST_F(GridDragWindowsTest, TheDragBoxIsGrey) {
  rtl::Owned<TGridDragBoxVd> box(rtl::Create<TGridDragBoxVd>(nullptr));
  box->StartShow({0, 0}, 10, 8);
  gfx::test::TPixelImage image(10, 8);
  box->PaintTo(&image.DC, 0, 0);
  // Two opposite corners are checked, so a fill that stops short of either edge shows.
  EXPECT_EQ(image.At(0, 0), gfx::RGB(128, 128, 128));
  EXPECT_EQ(image.At(9, 7), gfx::RGB(128, 128, 128));
}

TEST_F(GridDragWindowsTest, TheProcessWideInstancesAreMadeOnceAndBelongToTheApplication) {
  TGridMoveLineVd* line = GetGridMoveLine();
  TGridDragBoxVd* box = GetGridDragBox();
  EXPECT_EQ(GetGridMoveLine(), line);
  EXPECT_EQ(GetGridDragBox(), box);
  EXPECT_EQ(line->Owner(), ui::Application());
  EXPECT_EQ(box->Owner(), ui::Application());
  EXPECT_EQ(box->TransparentColorValue(), gfx::clNone);
  // Freed with the application, or before it: the next use makes them again.
  rtl::Free(line);
  rtl::Free(box);
  TGridMoveLineVd* again = GetGridMoveLine();
  EXPECT_EQ(again->Owner(), ui::Application());
  rtl::Free(again);
  // Makes the box once more only to free it, which also takes its getter through a use after the
  // first box was freed.
  rtl::Free(GetGridDragBox());
}

}  // namespace
