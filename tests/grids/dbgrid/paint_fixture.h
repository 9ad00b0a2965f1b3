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

// The whole of Grid painted into Into (a bitmap of Grid's size when nil), as the window would
// paint it, and what the painting recorded.
inline std::vector<gfx::TDrawRecord> RecordPaint(vd::TCustomDBGridVd* Grid, gfx::TBitmap* Into = nullptr) {
  rtl::Owned<gfx::TBitmap> own;
  if (Into == nullptr) {
    own.reset(rtl::Create<gfx::TBitmap>(Grid->Width(), Grid->Height()));
    Into = own.get();
  }
  gfx::TDrawLog log;
  Into->Canvas()->Handle()->SetRecorder(&log);
  Grid->PaintTo(Into->Canvas(), 0, 0);
  Into->Canvas()->Handle()->SetRecorder(nullptr);
  return log.Records();
}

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
  TPaintLog Paint() { return TPaintLog{RecordPaint(this->Grid)}; }
  // The cell's rectangle in the grid's client coordinates, its lines left out.
  gfx::TRect Cell(rtl::Integer ACol, rtl::Integer ARow) { return this->Grid->CellRect(ACol, ARow, false); }
};

}  // namespace vd_test
