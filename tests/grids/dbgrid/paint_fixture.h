#pragma once
// The painting tests' world: a bound data grid (three integer columns over four records on a
// shown form, fixed text engine) whose painting is recorded, with the style services the
// test installs put back afterwards.

#include <gtest/gtest.h>

#include <vector>

#include "platform/gfx/bitmap.h"
#include "platform/gfx/recorder.h"
#include "platform/gfx/style.h"
#include "tests/grids/dbgrid/bound_grid_fixture.h"

namespace vd_test {

// A colour as the drawing log records it.
inline gfx::COLORREF Rgb(gfx::TColor Color) { return static_cast<gfx::COLORREF>(gfx::ColorToRGB(Color)); }

// Every record of a paint, and the ones a test looks for among them.
struct TPaintLog {
  std::vector<gfx::TDrawRecord> Records;

  [[nodiscard]] std::vector<gfx::TDrawRecord> OfKind(gfx::TDrawKind Kind) const {
    std::vector<gfx::TDrawRecord> out;
    for (const gfx::TDrawRecord& r : Records)
      if (r.Kind == Kind) out.push_back(r);
    return out;
  }
  // The records drawn wholly inside R (records without a rectangle are left out).
  [[nodiscard]] std::vector<gfx::TDrawRecord> Inside(const gfx::TRect& R) const {
    std::vector<gfx::TDrawRecord> out;
    for (const gfx::TDrawRecord& r : Records)
      if (!(r.Rect == gfx::TRect{}) && r.Rect.Left >= R.Left && r.Rect.Top >= R.Top && r.Rect.Right <= R.Right &&
          r.Rect.Bottom <= R.Bottom)
        out.push_back(r);
    return out;
  }
  // The texts drawn, in order.
  [[nodiscard]] std::vector<rtl::String> Texts() const {
    std::vector<rtl::String> out;
    for (const gfx::TDrawRecord& r : Records)
      if (r.Kind == gfx::dkText) out.push_back(r.Text);
    return out;
  }
};

template <class TGrid = vd::TCustomDBGridVd>
class TPaintGridTest : public TBoundGridTest<TGrid> {
 protected:
  ~TPaintGridTest() override { gfx::TStyleManager::SetActiveStyle(nullptr); }

  // The whole grid painted into a bitmap of its size, as the window would paint it.
  TPaintLog Paint() {
    TGrid* grid = this->Grid;
    rtl::Owned<gfx::TBitmap> bmp(rtl::Create<gfx::TBitmap>(grid->Width(), grid->Height()));
    gfx::TDrawLog log;
    bmp->Canvas()->Handle()->SetRecorder(&log);
    grid->PaintTo(bmp->Canvas(), 0, 0);
    bmp->Canvas()->Handle()->SetRecorder(nullptr);
    return TPaintLog{log.Records()};
  }
  // The cell's rectangle in the grid's client coordinates, its lines left out.
  gfx::TRect Cell(rtl::Integer ACol, rtl::Integer ARow) { return this->Grid->CellRect(ACol, ARow, false); }
};

}  // namespace vd_test
