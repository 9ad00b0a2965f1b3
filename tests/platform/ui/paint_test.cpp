// Painting: the background in the control's colour (or its parent's), graphic children
// painted over their parent, invalidation of a graphic control's rectangle in the parent,
// custom controls painting on their canvas, double buffering, PaintTo, and a paint that
// fails.

#include "platform/win/paint.h"

#include <memory>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/surface.h"
#include "platform/rtl/exceptions.h"
#include "platform/win/dialogs.h"
#include "tests/platform/ui/control_fixture.h"

namespace control_test {
namespace {

using namespace ui;

class TPaint : public TControlTest {
 protected:
  gfx::COLORREF PixelAt(TWinControl* Top, int X, int Y) {
    H.Pump();
    std::unique_ptr<gfx::TSurface> image = H.Snapshot(Top->Handle());
    return image->Pixel(X, Y);
  }
};

// A custom control that fills its client area with a colour and a bar of another.
class TPainter : public TCustomControl {
 public:
  using TCustomControl::TCustomControl;
  int Paints = 0;
  bool Fail = false;

 protected:
  void Paint() override {
    ++Paints;
    if (Fail) {
      Fail = false;
      throw rtl::EConvertError(u"paint failed");
    }
    Canvas()->Brush()->SetColor(gfx::clBlue);
    Canvas()->FillRect(gfx::Rect(0, 0, 10, Height()));
  }
};

constexpr gfx::COLORREF kRed = 0x0000FF;
constexpr gfx::COLORREF kBlue = 0xFF0000;
constexpr gfx::COLORREF kYellow = 0x00FFFF;
constexpr gfx::COLORREF kGreen = 0x008000;

TEST_F(TPaint, TheBackgroundTakesTheColourAndGraphicChildrenPaintOverIt) {
  auto* host = MakeHost(0, 0, 200, 100);
  host->SetColor(gfx::clYellow);
  auto* spot = Make<TSpot>(host, 20, 30, 40, 40);
  EXPECT_EQ(PixelAt(host, 5, 5), kYellow);
  EXPECT_EQ(PixelAt(host, 25, 35), kRed);
  EXPECT_GE(spot->Paints, 1);
  // A hidden graphic control leaves its place to the parent.
  spot->Hide();
  EXPECT_EQ(PixelAt(host, 25, 35), kYellow);
}

TEST_F(TPaint, AGraphicControlInvalidatesItsRectangleInTheParent) {
  auto* host = MakeHost(0, 0, 200, 100);
  auto* spot = Make<TSpot>(host, 20, 30, 40, 40);
  H.Pump();
  H.ClearInvalidations();
  spot->Invalidate();
  ASSERT_EQ(H.Invalidations().size(), 1u);
  EXPECT_EQ(H.Invalidations()[0].Wnd, host->Handle());
  EXPECT_EQ(H.Invalidations()[0].Rect, gfx::Rect(20, 30, 60, 70));
  EXPECT_TRUE(H.Invalidations()[0].Erase);
  // An opaque one paints all of itself: no erasing under it.
  spot->SetControlStyle(spot->ControlStyle() + TControlStyle{csOpaque});
  H.ClearInvalidations();
  spot->Invalidate();
  ASSERT_EQ(H.Invalidations().size(), 1u);
  EXPECT_FALSE(H.Invalidations()[0].Erase);
  // Moving it invalidates where it was and where it goes.
  H.Pump();
  H.ClearInvalidations();
  spot->SetLeft(100);
  ASSERT_EQ(H.Invalidations().size(), 2u);
  EXPECT_EQ(H.Invalidations()[0].Rect, gfx::Rect(20, 30, 60, 70));
  EXPECT_EQ(H.Invalidations()[1].Rect, gfx::Rect(100, 30, 140, 70));
}

TEST_F(TPaint, ACustomControlPaintsOnItsCanvasAndRepaintPaintsAtOnce) {
  auto* host = MakeHost(0, 0, 200, 100);
  auto* painter = Make<TPainter>(host, 50, 20, 60, 40);
  painter->SetColor(gfx::clGreen);
  EXPECT_EQ(PixelAt(host, 52, 25), kBlue);
  EXPECT_EQ(PixelAt(host, 80, 25), kGreen);
  const int paints = painter->Paints;
  painter->Repaint();
  EXPECT_EQ(painter->Paints, paints + 1);
}

TEST_F(TPaint, DoubleBufferingPaintsTheSamePicture) {
  auto* host = MakeHost(0, 0, 200, 100);
  auto* painter = Make<TPainter>(host, 50, 20, 60, 40);
  painter->SetColor(gfx::clGreen);
  auto* spot = Make<TSpot>(painter, 30, 5, 10, 10);
  painter->SetDoubleBuffered(true);
  painter->Invalidate();
  EXPECT_EQ(PixelAt(host, 52, 25), kBlue);
  EXPECT_EQ(PixelAt(host, 70, 25), kGreen);
  EXPECT_EQ(PixelAt(host, 85, 30), kRed);
  EXPECT_GE(spot->Paints, 1);
}

TEST_F(TPaint, AParentBackgroundShowsThroughAControlThatAsksForIt) {
  auto* host = MakeHost(0, 0, 200, 100);
  host->SetColor(gfx::clYellow);
  auto* own = Make<TBox>(host, 10, 10, 40, 40);
  auto* through = Make<TBox>(host, 60, 10, 40, 40);
  own->SetColor(gfx::clGreen);
  through->SetColor(gfx::clGreen);
  through->SetParentBackground(true);
  EXPECT_EQ(PixelAt(host, 20, 20), kGreen);
  EXPECT_EQ(PixelAt(host, 70, 20), kYellow);
}

TEST_F(TPaint, PaintToRendersTheControlWithItsChildren) {
  auto* host = MakeHost(0, 0, 200, 100);
  auto* painter = Make<TPainter>(host, 50, 20, 60, 40);
  painter->SetColor(gfx::clGreen);
  Make<TSpot>(painter, 30, 5, 10, 10);
  auto* inner = Make<TBox>(painter, 45, 20, 10, 10);
  inner->SetColor(gfx::clYellow);
  rtl::Owned<gfx::TBitmap> bitmap(rtl::Create<gfx::TBitmap>(100, 60));
  painter->PaintTo(bitmap->Canvas(), 5, 5);
  auto pixel = [&](int x, int y) { return gfx::ColorToRGB(bitmap->Canvas()->Pixels(x, y)); };
  EXPECT_EQ(pixel(7, 7), static_cast<int>(kBlue));
  EXPECT_EQ(pixel(25, 10), static_cast<int>(kGreen));
  EXPECT_EQ(pixel(37, 12), static_cast<int>(kRed));
  EXPECT_EQ(pixel(52, 27), static_cast<int>(kYellow));
  // Outside the control nothing was drawn.
  EXPECT_EQ(pixel(80, 50), 0xFFFFFF);
}

TEST_F(TPaint, DrawingOnAGraphicControlOutsideAPaintStaysInsideIt) {
  auto* host = MakeHost(0, 0, 200, 100);
  host->SetColor(gfx::clYellow);
  auto* spot = Make<TSpot>(host, 20, 30, 40, 40);
  spot->Fill = gfx::clYellow;
  H.Pump();
  spot->Canvas()->Brush()->SetColor(gfx::clBlue);
  spot->Canvas()->FillRect(gfx::Rect(-10, -10, 100, 100));
  EXPECT_EQ(PixelAt(host, 21, 31), kBlue);
  EXPECT_EQ(PixelAt(host, 59, 69), kBlue);
  EXPECT_EQ(PixelAt(host, 19, 31), kYellow);
  EXPECT_EQ(PixelAt(host, 61, 31), kYellow);
}

TEST_F(TPaint, APaintThatFailsIsReportedOnceAndEndsThePaint) {
  auto* host = MakeHost(0, 0, 200, 100);
  auto* painter = Make<TPainter>(host, 50, 20, 60, 40);
  H.Pump();
  painter->Fail = true;
  H.AnswerNextMessageBox(win::IDOK, u"paint failed");
  painter->Invalidate();
  H.Pump();
  EXPECT_EQ(H.AnswersLeft(), 0u);
  // The window is no longer asking to be painted.
  gfx::TRect pending{};
  EXPECT_FALSE(win::GetUpdateRect(painter->Handle(), &pending, false));
}

}  // namespace
}  // namespace control_test
