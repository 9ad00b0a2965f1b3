/*
 * Checks how scrolling a window's client area moves its pixels, its pending update region and its
 * children, all on a headless system. Tests build the system first and the paint windows second,
 * so the windows are destroyed first, and pump before they draw or scroll so that no update from
 * creation is pending. Rows or columns get a colour per coordinate, which lets a pixel read back
 * from the window image tell where it came from. Results are read from the call's own outputs, the
 * window's paint record and the driver's lists.
 */
#include <gtest/gtest.h>

#include "platform/win/backend.h"
#include "platform/win/headless/headless.h"
#include "platform/win/internal.h"
#include "platform/win/position.h"
#include "tests/platform/win/paint_fixture.h"

using namespace win;
using namespace paint_test;

namespace {

// Row Y of the client area gets a colour of its own.
COLORREF RowColor(int Y) { return static_cast<COLORREF>(0x010000 * (Y + 1) + 0x30); }
// Column 6 gives 0x000750. The step sits in another byte than RowColor's, and that byte holds X +
// 1 up to X = 254.
COLORREF ColumnColor(int X) { return static_cast<COLORREF>(0x000100 * (X + 1) + 0x50); }

void DrawRows(HWND Wnd, int Width, int Height) {
  HDC dc = GetDC(Wnd);
  for (int y = 0; y < Height; ++y) dc->FillRect({0, y, Width, y + 1}, Solid(RowColor(y)));
  ReleaseDC(Wnd, dc);
}

void DrawColumns(HWND Wnd, int Width, int Height) {
  HDC dc = GetDC(Wnd);
  for (int x = 0; x < Width; ++x) dc->FillRect({x, 0, x + 1, Height}, Solid(ColumnColor(x)));
  ReleaseDC(Wnd, dc);
}

// Wnd must be a window the system still knows, as the record is used unchecked; the reference goes
// into that record.
const gfx::TRegion& UpdateOf(HWND Wnd) { return FindWindowRecord(Wnd)->Paint.Update; }

}  // namespace

TEST(PaintScroll, ScrollWindowExMovesPixelsAndInvalidatesOnlyTheUncoveredStrip) {
  headless::THeadless H;
  TPaintWindows P;
  HWND w = P.Make({100, 100, 140, 130});
  H.Pump();
  DrawRows(w, 40, 30);
  // Drops what creation reported, so the single invalidation expected below can only come from the
  // scroll.
  H.ClearInvalidations();

  gfx::TRegion uncovered;
  TRect box;
  // A negative dy moves the content up: rows 10 to 29 land on 0 to 19, and rows 20 to 29 are
  // uncovered as one rectangle.
  EXPECT_EQ(ScrollWindowEx(w, 0, -10, nullptr, nullptr, &uncovered, &box, SW_INVALIDATE), gfx::SIMPLEREGION);

  const gfx::TSurface* image = WindowImage(w);
  for (int y = 0; y < 20; ++y) EXPECT_EQ(image->Pixel(17, y), RowColor(y + 10)) << y;
  const TRect strip{0, 20, 40, 30};
  EXPECT_EQ(box, strip);
  EXPECT_EQ(uncovered, gfx::TRegion(strip));
  EXPECT_EQ(UpdateOf(w), gfx::TRegion(strip));
  // SW_ERASE was not passed, so the strip waits for painting without a background erase.
  EXPECT_FALSE(FindWindowRecord(w)->Paint.Erase);

  ASSERT_EQ(H.Scrolls().size(), 1u);
  EXPECT_EQ(H.Scrolls()[0].Wnd, w);
  EXPECT_EQ(H.Scrolls()[0].dy, -10);
  EXPECT_EQ(H.Scrolls()[0].Scroll, (TRect{0, 0, 40, 30}));
  EXPECT_EQ(H.Scrolls()[0].Uncovered, strip);
  ASSERT_EQ(H.Invalidations().size(), 1u);
  EXPECT_EQ(H.Invalidations()[0].Rect, strip);
}

TEST(PaintScroll, ClipRectangleKeepsTheRestInPlace) {
  headless::THeadless H;
  TPaintWindows P;
  HWND w = P.Make({100, 100, 140, 130});
  H.Pump();
  DrawRows(w, 40, 30);

  const TRect clip{0, 10, 40, 30};
  TRect box;
  // Rows 0 to 9 are outside the clip and stay. Rows 10 to 24 move to 15 to 29, while rows 10 to 14
  // keep their old pixels but are marked for update.
  ScrollWindowEx(w, 0, 5, nullptr, &clip, nullptr, &box, SW_INVALIDATE | SW_ERASE);
  const gfx::TSurface* image = WindowImage(w);
  for (int y = 0; y < 15; ++y) EXPECT_EQ(image->Pixel(3, y), RowColor(y)) << y;
  for (int y = 15; y < 30; ++y) EXPECT_EQ(image->Pixel(3, y), RowColor(y - 5)) << y;
  EXPECT_EQ(box, (TRect{0, 10, 40, 15}));
  EXPECT_EQ(UpdateOf(w), gfx::TRegion(box));
  EXPECT_TRUE(FindWindowRecord(w)->Paint.Erase);
}

TEST(PaintScroll, BothDirectionsUncoverAnLShape) {
  headless::THeadless H;
  TPaintWindows P;
  HWND w = P.Make({100, 100, 140, 130});
  H.Pump();
  DrawColumns(w, 40, 30);

  gfx::TRegion uncovered;
  // The top three rows and the left four columns are uncovered; together they form no single
  // rectangle.
  EXPECT_EQ(ScrollWindowEx(w, 4, 3, nullptr, nullptr, &uncovered, nullptr, 0), gfx::COMPLEXREGION);
  EXPECT_EQ(WindowImage(w)->Pixel(10, 10), ColumnColor(6));
  gfx::TRegion expected =
      gfx::TRegion::Combine(gfx::TRegion(TRect{0, 0, 40, 3}), gfx::TRegion(TRect{0, 0, 4, 30}), gfx::RGN_OR);
  EXPECT_EQ(uncovered, expected);
  // Without SW_INVALIDATE the update region is left to the caller.
  EXPECT_TRUE(UpdateOf(w).IsEmpty());
}

TEST(PaintScroll, PendingUpdateMovesWithThePixels) {
  headless::THeadless H;
  TPaintWindows P;
  HWND w = P.Make({100, 100, 140, 130});
  H.Pump();
  const TRect dirty{0, 20, 10, 25};
  InvalidateRect(w, &dirty, false);

  // No flags, so nothing is added: the dirty rows 20 to 24 just become 10 to 14.
  ScrollWindowEx(w, 0, -10, nullptr, nullptr, nullptr, nullptr, 0);
  EXPECT_EQ(UpdateOf(w), gfx::TRegion(TRect{0, 10, 10, 15}));
}

TEST(PaintScroll, ChildrenStayIntactOrMoveAlong) {
  headless::THeadless H;
  TPaintWindows P;
  HWND parent = P.Make({100, 100, 160, 160});
  HWND child = P.Make({10, 30, 30, 40}, parent);
  H.Pump();
  DrawRows(parent, 60, 60);
  Fill(child, {0, 0, 20, 10}, kBlue);

  // The child stays: the parent's pixels do not move over it, and nothing moves out from
  // under it.
  ScrollWindowEx(parent, 0, -10, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE);
  const gfx::TSurface* image = WindowImage(parent);
  EXPECT_EQ(image->Pixel(15, 35), kBlue);
  // Row 35 would have come here, but it lay under the child, so row 25 stays and is invalidated.
  // Column 40 is clear of the child and does take row 35.
  EXPECT_EQ(image->Pixel(15, 25), RowColor(25));
  EXPECT_EQ(image->Pixel(40, 25), RowColor(35));
  EXPECT_TRUE(gfx::TRegion::Combine(UpdateOf(parent), gfx::TRegion(TRect{10, 20, 30, 30}), gfx::RGN_AND) ==
              gfx::TRegion(TRect{10, 20, 30, 30}));

  // With SW_SCROLLCHILDREN the child moves, its pixels with it.
  ValidateRect(parent, nullptr);
  ScrollWindowEx(parent, 0, -10, nullptr, nullptr, nullptr, nullptr, SW_INVALIDATE | SW_SCROLLCHILDREN);
  TRect r;
  GetWindowRect(child, r);
  // The child's top goes from 30 to 20 in a parent at 100, so 120 on the screen.
  EXPECT_EQ(r, (TRect{110, 120, 130, 130}));
  EXPECT_EQ(image->Pixel(15, 25), kBlue);
  // Scrolled twice: row 55 went to 45, then to 35, where the child no longer stands.
  EXPECT_EQ(image->Pixel(15, 35), RowColor(55));
  EXPECT_TRUE(UpdateOf(child).IsEmpty());
}

TEST(PaintScroll, HiddenWindowMovesNoPixels) {
  headless::THeadless H;
  TPaintWindows P;
  HWND w = P.Make({100, 100, 140, 130});
  H.Pump();
  DrawRows(w, 40, 30);
  ShowWindow(w, SW_HIDE);
  gfx::TRegion uncovered;
  EXPECT_EQ(ScrollWindowEx(w, 0, -10, nullptr, nullptr, &uncovered, nullptr, SW_INVALIDATE), gfx::NULLREGION);
  EXPECT_EQ(WindowImage(w)->Pixel(5, 0), RowColor(0));
  EXPECT_TRUE(UpdateOf(w).IsEmpty());
}

TEST(PaintScroll, ScrollWindowErasesTheUncoveredPart) {
  headless::THeadless H;
  TPaintWindows P;
  HWND w = P.Make({100, 100, 140, 130});
  H.Pump();
  EXPECT_TRUE(ScrollWindow(w, 8, 0, nullptr, nullptr));
  // Moving right by 8 uncovers the left 8 columns.
  EXPECT_EQ(UpdateOf(w), gfx::TRegion(TRect{0, 0, 8, 30}));
  EXPECT_TRUE(FindWindowRecord(w)->Paint.Erase);
  EXPECT_FALSE(ScrollWindow(0x7FFFFFFF, 8, 0, nullptr, nullptr));
}
