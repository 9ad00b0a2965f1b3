#include "components/calendar/image_transformator.h"

#include <gtest/gtest.h>

#include <vector>

#include "platform/gfx/surface.h"
#include "platform/win/backend.h"
#include "platform/win/messages.h"
#include "tests/platform/ui/std_fixture.h"

namespace {

using gfx::RGB;
using gfx::TColor;
using gfx::TRect;
using namespace vd;

constexpr TColor kTransOld = RGB(200, 40, 10);
constexpr TColor kTransNew = RGB(20, 60, 240);
constexpr int kTransW = 40;
constexpr int kTransH = 20;

// The platform's constant-alpha blend of one channel pair.
TColor TransBlend(TColor Source, TColor Dest, int Alpha) {
  TColor result = 0;
  for (int shift = 0; shift <= 16; shift += 8) {
    const int s = (Source >> shift) & 0xFF, d = (Dest >> shift) & 0xFF;
    result |= static_cast<TColor>((s * Alpha + d * (255 - Alpha) + 127) / 255) << shift;
  }
  return result;
}

// A control that paints itself in one colour.
class TTransSolidControl : public ui::TCustomControl {
 public:
  explicit TTransSolidControl(rtl::TComponent* AOwner) : ui::TCustomControl(AOwner) {}
  TColor Colour = gfx::clBlack;

 protected:
  void Paint() override {
    Canvas()->Brush()->SetColor(Colour);
    Canvas()->FillRect(ClientRect());
  }
};

// A transformator on a shown form, with every frame it paints captured from the screen
// image as it repaints. The virtual clock moves by Step on every read.
class ImageTransformator : public TStdTest {
 protected:
  ImageTransformator() {
    T = Make<TImageTransformatorVd>(10, 10, kTransW, kTransH);
    T->Reset(nullptr, nullptr);
    Fill(T->Bitmap1(), kTransOld);
    Fill(T->Bitmap2(), kTransNew);
    T->HandleNeeded();
    win::TWndMethod previous = T->WindowProc();
    T->SetWindowProc([this, previous](win::TMessage& Message) {
      previous(Message);
      if (Message.Msg == win::WM_PAINT) Frames.push_back(Capture());
    });
  }
  static void Fill(gfx::TBitmap* Bitmap, TColor Colour) {
    Bitmap->Canvas()->Brush()->SetColor(Colour);
    Bitmap->Canvas()->FillRect(TRect{0, 0, Bitmap->Width(), Bitmap->Height()});
  }
  std::vector<TColor> Capture() {
    const gfx::TSurface* image = win::WindowImage(Form->Handle());
    TRect window{};
    win::GetWindowRect(Form->Handle(), window);
    const gfx::TPoint origin = T->ClientToScreen(gfx::TPoint{0, 0});
    std::vector<TColor> pixels;
    for (int y = 0; y < kTransH; ++y)
      for (int x = 0; x < kTransW; ++x)
        pixels.push_back(
            static_cast<TColor>(image->Pixel(origin.X - window.Left + x, origin.Y - window.Top + y) & 0xFFFFFF));
    return pixels;
  }
  // Runs the animation with the clock stepping Step milliseconds per read.
  void Run(TImageTransformStyleVd Style, int Time, rtl::Cardinal Step) {
    T->SetTransformStyle(Style);
    T->SetTransformTime(Time);
    T->BringToFront();
    T->Show();
    Frames.clear();
    H.Clock().SetAutoAdvance(Step);
    T->AnimatedTransform();
    H.Clock().SetAutoAdvance(0);
  }
  static TColor At(const std::vector<TColor>& Frame, int X, int Y) { return Frame[Y * kTransW + X]; }

  TImageTransformatorVd* T = nullptr;
  std::vector<std::vector<TColor>> Frames;
};

TEST_F(ImageTransformator, NoFrameWithinOneMillisecond) {
  for (int time : {1, 0, -5}) {
    Run(itsTransparentTransformVd, time, 1);
    EXPECT_TRUE(Frames.empty()) << time;
  }
}

TEST_F(ImageTransformator, FramesFollowTheElapsedTime) {
  // Frames at t = 1, 100 and 200 of 300: the clock moves 100 ms between reads.
  Run(itsRightToLeftTransformVd, 300, 100);
  ASSERT_EQ(Frames.size(), 3u);
  // d = Round(t × 40 / 300): 0, 13 and 27 columns of the new picture on the right.
  for (auto [frame, d] : {std::pair{0, 0}, {1, 13}, {2, 27}}) {
    EXPECT_EQ(At(Frames[frame], kTransW - d - 1, 5), kTransOld) << frame;
    if (d > 0) {
      EXPECT_EQ(At(Frames[frame], kTransW - d, 5), kTransNew) << frame;
    }
  }
}

TEST_F(ImageTransformator, SlidesAtHalfTime) {
  // Bitmap1 has its left half in kTransOld and its right half in red, Bitmap2 its left half
  // in kTransNew and its right half in green: the halves show which part went where.
  T->Bitmap1()->Canvas()->Brush()->SetColor(gfx::clRed);
  T->Bitmap1()->Canvas()->FillRect(TRect{kTransW / 2, 0, kTransW, kTransH});
  T->Bitmap2()->Canvas()->Brush()->SetColor(gfx::clLime);
  T->Bitmap2()->Canvas()->FillRect(TRect{kTransW / 2, 0, kTransW, kTransH});

  Run(itsRightToLeftTransformVd, 200, 100);
  ASSERT_EQ(Frames.size(), 2u);
  for (int x = 0; x < kTransW; ++x) EXPECT_EQ(At(Frames[1], x, 7), x < kTransW / 2 ? gfx::clRed : kTransNew) << x;

  Run(itsLeftToRightTransformVd, 200, 100);
  ASSERT_EQ(Frames.size(), 2u);
  for (int x = 0; x < kTransW; ++x) EXPECT_EQ(At(Frames[1], x, 7), x < kTransW / 2 ? gfx::clLime : kTransOld) << x;
}

TEST_F(ImageTransformator, CrossFadeMixesAsTheConstantAlphaBlend) {
  Run(itsTransparentTransformVd, 200, 100);
  ASSERT_EQ(Frames.size(), 2u);
  // a = Round(100 × 255 / 200) = 128 (127.5 to even).
  const TColor window = static_cast<TColor>(gfx::ColorToRGB(gfx::clWindow));
  const TColor expected = TransBlend(kTransNew, TransBlend(kTransOld, window, 255 - 128), 128);
  EXPECT_EQ(At(Frames[1], 0, 0), expected);
  EXPECT_EQ(At(Frames[1], kTransW - 1, kTransH - 1), expected);
  // An empty zoom rectangle fades the same way.
  T->SetZoomWinRect(TRect{5, 5, 5, 15});
  Run(itsZoomInTransformVd, 200, 100);
  ASSERT_EQ(Frames.size(), 2u);
  EXPECT_EQ(At(Frames[1], 20, 10), expected);
}

TEST_F(ImageTransformator, ZoomInStartsInsideTheRectangleAndZoomOutPlaysItBackwards) {
  const TRect zoom{10, 5, 20, 10};
  T->SetZoomWinRect(zoom);
  // Frames at t = 1 and 20 of 1000: p = 0.02, a = Round(5.1) = 5.
  Run(itsZoomInTransformVd, 1000, 20);
  ASSERT_GE(Frames.size(), 2u);
  const std::vector<TColor> zoomIn = Frames[1];
  const TColor window = static_cast<TColor>(gfx::ColorToRGB(gfx::clWindow));
  const TColor outside = TransBlend(kTransOld, window, 250);
  const TColor inside = TransBlend(kTransNew, outside, 5);
  // The inner rectangle: Round(10 − 0.2), Round(5 − 0.1), Round(20 + 0.4), Round(10 + 0.2).
  for (int y = 0; y < kTransH; ++y)
    for (int x = 0; x < kTransW; ++x) {
      const bool in = x >= 10 && x < 20 && y >= 5 && y < 10;
      EXPECT_EQ(At(zoomIn, x, y), in ? inside : outside) << x << "," << y;
    }

  // Zooming out with the pictures exchanged, the frame at T − 20 is the same picture.
  Fill(T->Bitmap1(), kTransNew);
  Fill(T->Bitmap2(), kTransOld);
  H.Clock().SetAutoAdvance(0);
  Run(itsZoomOutTransformVd, 1000, 980);
  ASSERT_EQ(Frames.size(), 2u);
  EXPECT_EQ(Frames[1], zoomIn);
}

TEST_F(ImageTransformator, ResetShowsTheNewPicture) {
  auto* oldView = Make<TTransSolidControl>(60, 10, kTransW, kTransH);
  oldView->Colour = kTransOld;
  auto* newView = Make<TTransSolidControl>(110, 10, kTransW, kTransH);
  newView->Colour = kTransNew;
  T->Reset(oldView, newView);
  EXPECT_EQ(T->Bitmap1()->Canvas()->Pixels(3, 3), kTransOld);
  EXPECT_EQ(T->Bitmap2()->Canvas()->Pixels(3, 3), kTransNew);
  Frames.clear();
  T->Repaint();
  ASSERT_EQ(Frames.size(), 1u);
  EXPECT_EQ(At(Frames[0], 0, 0), kTransNew);
  EXPECT_EQ(At(Frames[0], kTransW - 1, kTransH - 1), kTransNew);
}

}  // namespace
