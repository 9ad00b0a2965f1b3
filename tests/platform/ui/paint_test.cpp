// Painting: the background in the control's colour (or its parent's), graphic children
// painted over their parent, invalidation of a graphic control's rectangle in the parent,
// custom controls painting on their canvas, double buffering (of a window wider than the
// largest image too), PaintTo, and a paint that fails.

#include "platform/win/paint.h"

#include <memory>
#include <string>
#include <vector>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/surface.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf.h"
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
    if (Fail) throw rtl::EConvertError(u"paint failed");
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
  for (const bool buffered : {false, true}) {
    SCOPED_TRACE(buffered ? "double buffered" : "plain");
    auto* painter = Make<TPainter>(host, 50, 20, 60, 40);
    painter->SetDoubleBuffered(buffered);
    H.Pump();
    painter->Fail = true;
    const int paints = painter->Paints;
    H.AnswerNextMessageBox(win::IDOK, u"paint failed");
    painter->Invalidate();
    H.Pump();
    EXPECT_EQ(H.AnswersLeft(), 0u);
    // The window is no longer asking to be painted: the paint that fails every time ran once.
    gfx::TRect pending{};
    EXPECT_FALSE(win::GetUpdateRect(painter->Handle(), &pending, false));
    EXPECT_EQ(H.Pump(), 0);
    EXPECT_EQ(painter->Paints, paints + 1);
    rtl::Free(painter);
  }
}

// A form wider than the largest image paints through an image of what it shows: once for
// each change, with no error, and with the pixels a form of ordinary size shows.
class TWideFormPaint : public TAppTest {
 protected:
  struct TBuffered {
    ui::TForm* Form;
    TSpot* Near;
    int Paints = 0;
    gfx::TSize Image{};
  };
  // A borderless double-buffered yellow form with a red spot near its left edge.
  std::unique_ptr<TBuffered> Make(int Width) {
    auto made = std::make_unique<TBuffered>();
    TBuffered* b = made.get();
    b->Form = MakeForm(0, 0, Width, 120);
    b->Form->SetBorderStyle(ui::bsNone);
    b->Form->SetColor(gfx::clYellow);
    b->Form->SetDoubleBuffered(true);
    b->Form->SetOnPaint([b](rtl::TObject*) {
      ++b->Paints;
      const gfx::TSurface* image = b->Form->Canvas()->Handle()->Surface();
      b->Image = {image->Width(), image->Height()};
    });
    b->Near = Spot(b->Form, 100);
    return made;
  }
  TSpot* Spot(ui::TForm* Form, int Left) {
    auto* spot = rtl::Create<TSpot>(Owner);
    spot->SetParent(Form);
    spot->SetBounds(Left, 50, 20, 20);
    return spot;
  }
};

TEST_F(TWideFormPaint, AFormWiderThanTheLargestImagePaintsWhatCanBeSeenOnce) {
  std::vector<std::string> errors;
  ui::Application()->SetOnException(
      [&](rtl::TObject*, const rtl::Exception& E) { errors.push_back(rtl::StringToUtf8(E.Message())); });
  const auto ordinary = Make(400);
  const auto wide = Make(40000);
  ASSERT_EQ(wide->Form->ClientWidth(), 40000);
  // Past the first screens, but still within the largest image.
  TSpot* far = Spot(wide->Form, 32000);
  ordinary->Form->Show();
  wide->Form->Show();
  H.Pump();
  EXPECT_EQ(errors, std::vector<std::string>{});
  EXPECT_EQ(wide->Paints, 1);
  EXPECT_LE(wide->Image.cx, gfx::TSurface::kMaxSide);
  EXPECT_EQ(H.Pump(), 0);

  const std::unique_ptr<gfx::TSurface> small = H.Snapshot(ordinary->Form->Handle());
  std::unique_ptr<gfx::TSurface> large = H.Snapshot(wide->Form->Handle());
  int differing = 0;
  for (int y = 0; y < small->Height(); ++y)
    for (int x = 0; x < small->Width(); ++x) differing += small->Pixel(x, y) != large->Pixel(x, y) ? 1 : 0;
  EXPECT_EQ(differing, 0);
  EXPECT_EQ(large->Pixel(105, 55), kRed);
  EXPECT_EQ(large->Pixel(32005, 55), kRed);
  EXPECT_EQ(large->Pixel(32100, 55), kYellow);

  // A change far to the right paints through an image of just that part, in its place.
  far->Fill = gfx::clBlue;
  far->Invalidate();
  H.Pump();
  EXPECT_EQ(wide->Paints, 2);
  EXPECT_EQ(wide->Image.cx, 20);
  EXPECT_EQ(wide->Image.cy, 20);
  large = H.Snapshot(wide->Form->Handle());
  EXPECT_EQ(large->Pixel(32005, 55), kBlue);
  EXPECT_EQ(large->Pixel(32100, 55), kYellow);
  EXPECT_EQ(large->Pixel(105, 55), kRed);
  EXPECT_EQ(errors, std::vector<std::string>{});
}

}  // namespace
}  // namespace control_test
