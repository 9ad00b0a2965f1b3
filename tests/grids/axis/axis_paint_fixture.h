#pragma once
// The painting and cell-button tests' world: the test grid on a shown form over the
// three-field table, one row per record, and its painting recorded.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "grids/axis/bars/axis_bars.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/recorder.h"
#include "platform/gfx/style.h"
#include "tests/grids/axis/axis_grid_fixture.h"
#include "tests/platform/ui/std_fixture.h"

namespace vd_test {

class AxisPaintTest : public TStdTest {
 protected:
  AxisPaintTest() {
    Table.DataSet->Open();
    Grid = Make<TTestAxisGridVd>(0, 0, 380, 200);
    Grid->SetBorderStyle(ui::bsNone);
    Grid->SetDefaultColWidth(80);
    Grid->SetDefaultRowHeight(20);
    Grid->SetDataSource(Table.Source.get());
    Grid->DataLink()->SetBufferCount(2);
    Grid->AxisBars()->Clear();
    Grid->HandleNeeded();
  }
  ~AxisPaintTest() override { gfx::TStyleManager::SetActiveStyle(nullptr); }

  // Bars for the named fields in grid columns 1.., one row per record.
  void Bars(std::initializer_list<const char16_t*> Fields) {
    // Buttons in cells are 16 high, as the data grid caches for every column.
    for (const char16_t* f : Fields) Grid->AddBar(f)->SetInplaceEditorButtonHeightCache(16);
    Grid->SetRowCount(Grid->FixedRowCount() + 2);
    for (rtl::Integer c = 0; c < Grid->ColCount(); ++c) Grid->SetColWidths(c, 80);
  }
  std::vector<gfx::TDrawRecord> Paint() {
    rtl::Owned<gfx::TBitmap> bmp(rtl::Create<gfx::TBitmap>(Grid->Width(), Grid->Height()));
    gfx::TDrawLog log;
    bmp->Canvas()->Handle()->SetRecorder(&log);
    Grid->PaintTo(bmp->Canvas(), 0, 0);
    bmp->Canvas()->Handle()->SetRecorder(nullptr);
    return log.Records();
  }
  // The records drawn inside R.
  static std::vector<gfx::TDrawRecord> Inside(const std::vector<gfx::TDrawRecord>& Records, const gfx::TRect& R) {
    std::vector<gfx::TDrawRecord> out;
    for (const gfx::TDrawRecord& r : Records)
      if (r.Rect.Left >= R.Left && r.Rect.Top >= R.Top && r.Rect.Right <= R.Right && r.Rect.Bottom <= R.Bottom &&
          !(r.Rect == gfx::TRect{}))
        out.push_back(r);
    return out;
  }

  TAxisTable Table;
  TTestAxisGridVd* Grid = nullptr;
};

}  // namespace vd_test
