/*
 * Compares pixels of composed pictures with what windows drew, covering backing images, window
 * regions, layered attributes, translucency, stacking and the caret. Each test builds a headless
 * window system, makes windows through TPaintWindows and pumps the pending work before drawing, so
 * that the initial painting can't overwrite the fills. It then reads the backing image directly or
 * asks ComposeWindow or ComposeScreen for a picture. The window system is declared before the
 * window helper, so it is destroyed after it.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "platform/gfx/color.h"
#include "platform/win/backend.h"
#include "platform/win/cursor.h"
#include "platform/win/headless/headless.h"
#include "platform/win/internal.h"
#include "platform/win/position.h"
#include "tests/platform/win/paint_fixture.h"

using namespace win;
using namespace paint_test;

namespace {

constexpr COLORREF kBackground = 0x203040;

// Allows a difference of 1 in each of the three channels, which absorbs rounding in a blend:
// 0x101860 matches 0x111861 but not 0x121860. The casts to int keep the subtraction from wrapping
// around.
bool Near(COLORREF A, COLORREF B) {
  for (int shift : {0, 8, 16})
    if (std::abs(static_cast<int>((A >> shift) & 0xFF) - static_cast<int>((B >> shift) & 0xFF)) > 1) return false;
  return true;
}

}  // namespace

TEST(PaintCompose, BackingImageStartsWhiteAndFollowsTheWindowSize) {
  headless::THeadless H;
  TPaintWindows P;
  HWND w = P.Make({100, 100, 140, 130});
  H.Pump();
  const gfx::TSurface* image = WindowImage(w);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->Width(), 40);
  EXPECT_EQ(image->Height(), 30);
  EXPECT_EQ(image->PixelARGB(39, 29), 0xFFFFFFFFu);

  Fill(w, {0, 0, 40, 30}, kRed);
  MoveWindow(w, 100, 100, 50, 35, true);
  // Asked for again after the resize, so the checks don't lean on the earlier pointer still being
  // good.
  image = WindowImage(w);
  EXPECT_EQ(image->Width(), 50);
  EXPECT_EQ(image->Height(), 35);
  // What fits stays; the part the window grew by is blank.
  EXPECT_EQ(image->Pixel(39, 29), kRed);
  EXPECT_EQ(image->PixelARGB(45, 10), 0xFFFFFFFFu);
  EXPECT_EQ(image->PixelARGB(10, 32), 0xFFFFFFFFu);

  HWND child = P.Make({0, 0, 10, 10}, w);
  // A child has no backing image of its own.
  EXPECT_EQ(WindowImage(child), nullptr);
}

TEST(PaintCompose, WindowRegionShowsTheBackgroundOutside) {
  headless::THeadless H;
  TPaintWindows P;
  HWND w = P.Make({100, 100, 140, 130});
  H.Pump();
  Fill(w, {0, 0, 40, 30}, kRed);
  SetWindowRgn(w, gfx::CreateRectRgn(10, 0, 40, 30), false);

  auto composed = ComposeWindow(w, kBackground);
  ASSERT_NE(composed, nullptr);
  EXPECT_EQ(composed->Width(), 40);
  // The region begins at x = 10, so column 9 is the last one outside and column 10 the first
  // inside.
  EXPECT_EQ(composed->Pixel(9, 5), kBackground);
  EXPECT_EQ(composed->Pixel(10, 5), kRed);
}

TEST(PaintCompose, ColourKeyAndAlpha) {
  headless::THeadless H;
  TPaintWindows P;
  HWND w = P.Make({100, 100, 140, 130}, 0, 0, WS_EX_LAYERED);
  H.Pump();
  // Only the left half is filled. The right half keeps the white the image starts with, which
  // serves as the colour key below.
  Fill(w, {0, 0, 20, 30}, kBlue);

  SetLayeredWindowAttributes(w, kWhite, 255, LWA_COLORKEY);
  auto keyed = ComposeWindow(w, kBackground);
  EXPECT_EQ(keyed->Pixel(5, 5), kBlue);
  EXPECT_EQ(keyed->Pixel(25, 5), kBackground);

  // Without LWA_COLORKEY the key is not applied, so white blends too: 255 * 128 / 255 over black
  // is 128, or 0x80 in each channel.
  SetLayeredWindowAttributes(w, 0, 128, LWA_ALPHA);
  auto blended = ComposeWindow(w, 0x000000);
  EXPECT_TRUE(Near(blended->Pixel(5, 5), 0x800000)) << std::hex << blended->Pixel(5, 5);
  EXPECT_TRUE(Near(blended->Pixel(25, 5), 0x808080)) << std::hex << blended->Pixel(25, 5);

  SetLayeredWindowAttributes(w, kWhite, 128, LWA_ALPHA | LWA_COLORKEY);
  auto both = ComposeWindow(w, 0x000000);
  // The key wins over the alpha: white pixels vanish entirely instead of showing at half strength,
  // while blue still blends.
  EXPECT_EQ(both->Pixel(25, 5), 0x000000u);
  EXPECT_TRUE(Near(both->Pixel(5, 5), 0x800000));
}

// Opaque pixels are copied by the run; a translucent or clear one between them still goes
// over what is under it (the image is premultiplied).
TEST(PaintCompose, TranslucentPixelsAmongOpaqueRunsBlendOverTheBackground) {
  headless::THeadless H;
  TPaintWindows P;
  HWND w = P.Make({100, 100, 140, 130});
  H.Pump();
  Fill(w, {0, 0, 40, 30}, kRed);
  gfx::TSurface& image = *FindWindowRecord(w)->Paint.Image;
  // Premultiplied ARGB: alpha 0x80 with a red of 0x40 that is already scaled. Column 39, written
  // below, is the last of the row, so a run of opaque pixels ends at it with none following.
  image.SetPixelARGB(10, 5, 0x80400000u);
  image.SetPixelARGB(11, 5, 0x00000000u);
  image.SetPixelARGB(39, 5, 0x80400000u);

  auto composed = ComposeWindow(w, kBackground);
  EXPECT_EQ(composed->Pixel(0, 5), kRed);
  EXPECT_EQ(composed->Pixel(9, 5), kRed);
  // The background 0x203040 keeps about half of each channel, giving 0x10, 0x18 and 0x20, and the
  // premultiplied red 0x40 is added to the last: 0x60.
  EXPECT_TRUE(Near(composed->Pixel(10, 5), 0x101860)) << std::hex << composed->Pixel(10, 5);
  EXPECT_EQ(composed->Pixel(11, 5), kBackground);
  EXPECT_EQ(composed->Pixel(12, 5), kRed);
  EXPECT_EQ(composed->Pixel(38, 5), kRed);
  EXPECT_TRUE(Near(composed->Pixel(39, 5), 0x101860)) << std::hex << composed->Pixel(39, 5);
  EXPECT_EQ(composed->Pixel(10, 6), kRed);
}

TEST(PaintCompose, ScreenStacksShownWindowsOverTheDesktop) {
  headless::THeadless H;
  TPaintWindows P;
  HWND lower = P.Make({100, 100, 140, 130});
  HWND upper = P.Make({120, 110, 160, 140});
  HWND gone = P.Make({200, 200, 210, 210});
  H.Pump();
  // The list runs from the top down, so the window made last comes first.
  ASSERT_EQ(System().TopLevels.front(), gone);
  Fill(lower, {0, 0, 40, 30}, kRed);
  Fill(upper, {0, 0, 40, 30}, kGreen);
  Fill(gone, {0, 0, 10, 10}, kBlue);
  ShowWindow(gone, SW_HIDE);

  auto screen = ComposeScreen({90, 90, 220, 220});
  ASSERT_EQ(screen->Width(), 130);
  const COLORREF desktop = gfx::GetSysColor(gfx::COLOR_BACKGROUND);
  EXPECT_EQ(screen->Pixel(0, 0), desktop);
  // Picture coordinates are screen coordinates less 90. The lower window spans 10 to 50 across and
  // the upper starts at (30, 20), so (35, 25) lies in both and shows the upper one's green. (115,
  // 115) lies in the hidden window.
  EXPECT_EQ(screen->Pixel(15, 15), kRed);
  EXPECT_EQ(screen->Pixel(35, 25), kGreen);
  EXPECT_EQ(screen->Pixel(115, 115), desktop);
}

TEST(PaintCompose, VisibleCaretIsInverted) {
  headless::THeadless H;
  TPaintWindows P;
  HWND w = P.Make({100, 100, 140, 130});
  H.Pump();
  Fill(w, {0, 0, 40, 30}, kRed);
  ASSERT_TRUE(CreateCaret(w, 0, 2, 10));
  SetCaretPos(5, 5);

  auto hidden = ComposeScreen({100, 100, 140, 130});
  EXPECT_EQ(hidden->Pixel(5, 5), kRed);

  ShowCaret(w);
  auto shown = ComposeScreen({100, 100, 140, 130});
  // Inverting flips every colour bit: 0x0000FF becomes 0xFFFF00. The caret is 2 by 10 at (5, 5),
  // so it covers columns 5 and 6 and rows 5 to 14, and the two checks after these fall just
  // outside.
  EXPECT_EQ(shown->Pixel(5, 5), 0xFFFF00u);
  EXPECT_EQ(shown->Pixel(6, 14), 0xFFFF00u);
  EXPECT_EQ(shown->Pixel(7, 5), kRed);
  EXPECT_EQ(shown->Pixel(5, 15), kRed);
  // The image itself keeps what the window drew.
  EXPECT_EQ(WindowImage(w)->Pixel(5, 5), kRed);
  DestroyCaret();
}
