/*
 * Checks that a canvas carries its pen, brush and font into a device context and that its drawing
 * lands on the right pixels. TCanvasImage joins a canvas to the context of its own image, and Art
 * turns a rectangle of pixels into text through a legend for comparison. Setting a tool's property
 * does not touch the context at once: the tool is selected when the next drawing or RequiredState
 * needs it. Tests that read the context's state directly therefore draw or call RequiredState
 * first.
 */
#include "platform/gfx/canvas.h"

#include <gtest/gtest.h>

#include <thread>

#include "platform/gfx/font.h"
#include "platform/rtl/exceptions.h"
#include "tests/platform/gfx/pixel_fixture.h"

namespace gfx {
namespace {

using test::TPixelImage;

// Keys are 0x00BBGGRR, so 0x0000FF is red. White shows as a dot and a colour not listed as a
// question mark.
const std::map<COLORREF, char> kCanvasLegend{{0x0000FF, 'r'}, {0x00FF00, 'g'}, {0x000000, 'k'}, {0xC0C0C0, 's'}};

// A canvas over its own white image.
struct TCanvasImage : TPixelImage {
  // The base is built first and destroyed last, so DC outlives the canvas that points to it.
  TCanvasImage(int Width, int Height) : TPixelImage(Width, Height), Canvas(rtl::MakeOwned<TCanvas>()) {
    Canvas->SetHandle(&DC);
  }
  rtl::Owned<TCanvas> Canvas;
};

TEST(Canvas, PenAndBrushChangesReachTheContextBeforeTheNextDrawing) {
  TCanvasImage img(6, 3);
  TCanvas& c = *img.Canvas;
  c.Brush()->SetColor(clLime);
  c.FillRect({0, 0, 2, 1});
  c.Brush()->SetColor(clRed);
  c.FillRect({2, 0, 4, 1});
  c.Pen()->SetColor(clBlack);
  c.MoveTo(0, 2);
  c.LineTo(3, 2);
  // The pen moves to the end point although that pixel is not drawn.
  EXPECT_EQ(c.PenPos(), Point(3, 2));
  EXPECT_EQ(img.Art({0, 0, 6, 3}, kCanvasLegend), "ggrr..\n......\nkkk...\n");
}

TEST(Canvas, SystemColoursResolveWhenSelected) {
  TCanvasImage img(2, 1);
  img.Canvas->Brush()->SetColor(clBtnShadow);
  img.Canvas->FillRect({0, 0, 1, 1});
  EXPECT_EQ(img.At(0, 0), 0x808080u);
}

TEST(Canvas, ClearBrushLeavesTheInsideAndAColourMakesItSolidAgain) {
  TCanvasImage img(5, 4);
  TCanvas& c = *img.Canvas;
  c.Brush()->SetStyle(bsClear);
  c.Pen()->SetColor(clBlack);
  c.Rectangle(0, 0, 4, 4);
  EXPECT_EQ(img.Art({0, 0, 5, 4}, kCanvasLegend), "kkkk.\nk..k.\nk..k.\nkkkk.\n");
  EXPECT_EQ(GetBkMode(c.Handle()), TRANSPARENT);
  // Setting a colour on a clear brush also makes it solid, which turns the background mode opaque
  // at the next drawing.
  c.Brush()->SetColor(clLime);
  EXPECT_EQ(c.Brush()->Style(), bsSolid);
  c.Rectangle(0, 0, 4, 4);
  EXPECT_EQ(img.At(1, 1), 0x00FF00u);
  EXPECT_EQ(GetBkMode(c.Handle()), OPAQUE);
}

TEST(Canvas, FrameRectUsesTheBrushOnePixelInside) {
  TCanvasImage img(5, 4);
  img.Canvas->Brush()->SetColor(clRed);
  img.Canvas->FrameRect({1, 0, 4, 3});
  EXPECT_EQ(img.Art({0, 0, 5, 4}, kCanvasLegend), ".rrr.\n.r.r.\n.rrr.\n.....\n");
}

TEST(Canvas, XorPenDrawsAndUndoes) {
  TCanvasImage img(5, 1);
  TCanvas& c = *img.Canvas;
  c.Pen()->SetColor(RGB(192, 192, 192));
  c.Pen()->SetMode(pmXor);
  c.MoveTo(0, 0);
  c.LineTo(3, 0);
  // White under the pen gives 255 xor 192 = 63; the second pass gives 63 xor 192 = 255 again.
  EXPECT_EQ(img.At(0, 0), static_cast<COLORREF>(RGB(63, 63, 63)));
  c.MoveTo(0, 0);
  c.LineTo(3, 0);
  EXPECT_EQ(img.At(0, 0), 0xFFFFFFu);
  c.Pen()->SetMode(pmCopy);
  EXPECT_EQ(GetROP2(c.Handle()), R2_XORPEN);  // not selected until something draws
  c.LineTo(4, 0);
  EXPECT_EQ(GetROP2(c.Handle()), R2_COPYPEN);
}

TEST(Canvas, PolylineAndPolyPolylineOmitLastPoints) {
  TCanvasImage img(5, 3);
  TCanvas& c = *img.Canvas;
  c.Pen()->SetColor(clBlack);
  c.Polyline({{0, 0}, {4, 0}});
  // The counts split the points into two lines, of two and three pixels once each last point is
  // dropped.
  c.PolyPolyline({{0, 1}, {2, 1}, {0, 2}, {3, 2}}, {2, 2});
  EXPECT_EQ(img.Art({0, 0, 5, 3}, kCanvasLegend), "kkkk.\nkk...\nkkk..\n");
  // A count of 3 asks for more points than the two given.
  EXPECT_THROW(c.PolyPolyline({{0, 0}, {1, 1}}, {3}), rtl::EInvalidOperation);
}

TEST(Canvas, DitherPatternBrushForPressedFaces) {
  TCanvasImage img(4, 2);
  img.Canvas->Brush()->SetPattern(CreateDitherPattern(0xC0C0C0, 0x000000));
  img.Canvas->FillRect({0, 0, 4, 2});
  EXPECT_EQ(img.Art({0, 0, 4, 2}, kCanvasLegend), "sksk\nksks\n");
  // Without a pattern the brush paints its own colour, white here, over the silver left at (0, 0).
  img.Canvas->Brush()->SetPattern(nullptr);
  img.Canvas->FillRect({0, 0, 1, 1});
  EXPECT_EQ(img.At(0, 0), 0xFFFFFFu);
}

TEST(Canvas, PixelsReadAndWriteColours) {
  TCanvasImage img(2, 2);
  img.Canvas->SetPixels(1, 1, clBtnText);
  EXPECT_EQ(img.Canvas->Pixels(1, 1), clBlack);
  EXPECT_EQ(img.Canvas->Pixels(0, 0), clWhite);
}

TEST(Canvas, CopyRectStretchesWithTheCopyMode) {
  TCanvasImage src(2, 1);
  src.Canvas->SetPixels(0, 0, clRed);
  TCanvasImage dst(4, 2);
  dst.Canvas->CopyRect({0, 0, 4, 1}, src.Canvas.get(), {0, 0, 2, 1});
  dst.Canvas->SetCopyMode(cmNotSrcCopy);
  // Inverted red is cyan, which the legend lacks and shows as a question mark; inverted white is
  // black.
  dst.Canvas->CopyRect({0, 1, 2, 2}, src.Canvas.get(), {0, 0, 2, 1});
  EXPECT_EQ(dst.Art({0, 0, 4, 2}, kCanvasLegend), "rr..\n?k..\n");
}

TEST(Canvas, GradientFillCanvasRunsFromStartToEnd) {
  TCanvasImage img(1, 3);
  GradientFillCanvas(img.Canvas.get(), clBlack, clRed, {0, 0, 1, 3}, gdVertical);
  EXPECT_EQ(img.At(0, 0), 0x000000u);
  // The middle of three rows is halfway: 255 / 2 = 127, or 0x7F.
  EXPECT_EQ(img.At(0, 1), 0x00007Fu);
  EXPECT_EQ(img.At(0, 2), 0x0000FFu);
}

TEST(Canvas, FontChangesSelectTheFontAndItsColour) {
  TCanvasImage img(1, 1);
  TCanvas& c = *img.Canvas;
  c.Font()->SetColor(clRed);
  // Selects the font without drawing anything.
  c.RequiredState({csHandleValid, csFontValid});
  EXPECT_EQ(c.Handle()->Font(), c.Font()->Handle());
  EXPECT_EQ(GetTextColor(c.Handle()), 0x0000FFu);
  // A new height needs the font selected again, so the context and the font must agree once more
  // afterwards.
  c.Font()->SetHeight(-20);
  c.RequiredState({csFontValid});
  EXPECT_EQ(c.Handle()->Font(), c.Font()->Handle());
}

TEST(Canvas, ChangeEventsBracketEveryDrawing) {
  TCanvasImage img(2, 2);
  int changing = 0, changed = 0;
  img.Canvas->SetOnChanging(rtl::TNotifyEvent([&](rtl::TObject*) { ++changing; }));
  img.Canvas->SetOnChange(rtl::TNotifyEvent([&](rtl::TObject*) { ++changed; }));
  img.Canvas->FillRect({0, 0, 1, 1});
  // One pair of events covers the whole call, though it both fills and outlines.
  img.Canvas->Rectangle(0, 0, 2, 2);
  EXPECT_EQ(changing, 2);
  EXPECT_EQ(changed, 2);
}

TEST(Canvas, WithoutAContextDrawingIsRefused) {
  auto canvas = rtl::MakeOwned<TCanvas>();
  EXPECT_FALSE(canvas->HandleAllocated());
  EXPECT_THROW(canvas->FillRect({0, 0, 1, 1}), rtl::EInvalidOperation);
}

TEST(Canvas, ForeignContextForAWhile) {
  TCanvasImage own(2, 1);
  TPixelImage foreign(2, 1);
  TCanvas& c = *own.Canvas;
  c.Brush()->SetColor(clRed);
  c.SetHandle(&foreign.DC);
  c.FillRect({0, 0, 1, 1});  // the brush is selected into the new context
  // Going back to the first context must select the red brush there too, since it was selected
  // only into the foreign one.
  c.SetHandle(&own.DC);
  c.FillRect({1, 0, 2, 1});
  EXPECT_EQ(foreign.Art({0, 0, 2, 1}, kCanvasLegend), "r.\n");
  EXPECT_EQ(own.Art({0, 0, 2, 1}, kCanvasLegend), ".r\n");
}

TEST(Canvas, LockNestsAndKeepsOtherThreadsOut) {
  TCanvasImage img(1, 1);
  TCanvas& c = *img.Canvas;
  c.Lock();
  c.Lock();
  EXPECT_EQ(c.LockCount(), 2);
  bool other = true;
  // The owning thread may lock again, so the refusal shows only from another thread. The join
  // comes before the result is read.
  std::thread([&] { other = c.TryLock(); }).join();
  EXPECT_FALSE(other);
  c.Unlock();
  c.Unlock();
  EXPECT_EQ(c.LockCount(), 0);
  std::thread([&] {
    other = c.TryLock();
    // The thread that took the lock has to release it.
    if (other) c.Unlock();
  }).join();
  EXPECT_TRUE(other);
}

TEST(Canvas, ScreenContextMeasuresWithoutAWindow) {
  HDC screen = GetDC(nullptr);
  auto canvas = rtl::MakeOwned<TCanvas>();
  canvas->SetHandle(screen);
  EXPECT_EQ(canvas->ClipRect(), Rect(0, 0, 1920, 1080));
  // The canvas lets go of the context before the screen takes it back.
  canvas->SetHandle(nullptr);
  ReleaseDC(nullptr, screen);
}

}  // namespace
}  // namespace gfx
