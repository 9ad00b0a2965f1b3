#pragma once
// The drawing tests' canvas: a context of its own over a W × H surface, filled with a
// paper colour no routine draws in, with every call recorded.

#include <gtest/gtest.h>

#include "components/tools/painting/clip_region.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/gdi_object.h"
#include "platform/gfx/recorder.h"
#include "platform/gfx/surface.h"

namespace vd_test {

constexpr gfx::COLORREF kPaper = 0xFEFEFE;

inline void FillPaper(gfx::HDC DC, const gfx::TRect& R) {
  gfx::HBRUSH paper = gfx::CreateSolidBrush(kPaper);
  gfx::FillRect(DC, R, paper);
  gfx::DeleteObject(paper);
}

// Whether the context clips at all.
inline bool HasClip(gfx::HDC DC) {
  gfx::HRGN clip = vd::SaveClipRgnVd(DC);
  if (clip == nullptr) return false;
  gfx::DeleteObject(clip);
  return true;
}

template <int W, int H>
class RecordedCanvasTest : public ::testing::Test {
 protected:
  RecordedCanvasTest() {
    FDC.SetRecorder(&Log);
    Canvas->SetHandle(&FDC);
    FillPaper(&FDC, gfx::TRect{0, 0, W, H});
  }
  ~RecordedCanvasTest() override { Canvas->SetHandle(nullptr); }
  gfx::COLORREF Pixel(int X, int Y) { return gfx::GetPixel(&FDC, X, Y); }

  gfx::TSurface FSurface{W, H};
  gfx::TDeviceContext FDC{&FSurface};
  gfx::TDrawLog Log;
  rtl::Owned<gfx::TCanvas> Canvas{rtl::Create<gfx::TCanvas>()};
};

}  // namespace vd_test
