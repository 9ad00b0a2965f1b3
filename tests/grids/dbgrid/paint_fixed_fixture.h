#pragma once
// The recorded grid of the painting fixture, painted whole by its own cell routing, with the
// rectangles its cells were given and the indicator marks and signs it drew kept.

#include <gtest/gtest.h>

#include <map>
#include <utility>
#include <vector>

#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_style.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/search/search_panel.h"
#include "tests/grids/dbgrid/paint_fixture.h"

namespace vd_test {

class TFixedCellsGridVd : public vd::TCustomDBGridVd {
  RTL_CLASS(TFixedCellsGridVd, vd::TCustomDBGridVd)
 public:
  explicit TFixedCellsGridVd(rtl::TComponent* AOwner) : vd::TCustomDBGridVd(AOwner) {}

  // The grid's own routing, with the rectangle each cell was given kept.
  void DrawCell(rtl::Integer ACol, rtl::Integer ARow, const gfx::TRect& ARect, vd::TGridDrawState State) override {
    CellRects[{ACol, ARow}] = ARect;
    vd::TCustomDBGridVd::DrawCell(ACol, ARow, ARect, State);
  }
  void DrawIndicatorGlyph(rtl::Integer Index, rtl::Integer YOffset, rtl::Integer XOffset,
                          const gfx::TRect& Rect) override {
    Marks.push_back({Index, Rect});
    vd::TCustomDBGridVd::DrawIndicatorGlyph(Index, YOffset, XOffset, Rect);
  }
  void DrawDropDownSignGlyph(bool Hot, const gfx::TRect& Rect) override {
    Signs.push_back(Rect);
    vd::TCustomDBGridVd::DrawDropDownSignGlyph(Hot, Rect);
  }

  struct TMark {
    rtl::Integer Index;
    gfx::TRect Rect;
  };
  std::vector<TMark> Marks;
  std::vector<gfx::TRect> Signs;
  // The rectangle each cell was painted in: trailing rows are painted below a line of their
  // own, where the cell rectangle does not reach.
  std::map<std::pair<rtl::Integer, rtl::Integer>, gfx::TRect> CellRects;
};

// A style that records the fixed-cell backgrounds it is asked for.
class TFixedRecordingStyleVd : public vd::TDBGridVdStyle {
  RTL_CLASS(TFixedRecordingStyleVd, vd::TDBGridVdStyle)
 public:
  explicit TFixedRecordingStyleVd(rtl::TComponent* AOwner = nullptr) : vd::TDBGridVdStyle(AOwner) {}
  void DrawFixedCellBackground(vd::TCustomDBGridVd* Grid, gfx::TCanvas* Canvas, const gfx::TRect& ARect,
                               bool FillInside, gfx::TRect& InsideRect, vd::TGridDrawState AState,
                               vd::TDBGridDrawFixedStateVd& AFixedState) override {
    Calls.push_back({ARect, AFixedState});
    vd::TDBGridVdStyle::DrawFixedCellBackground(Grid, Canvas, ARect, FillInside, InsideRect, AState, AFixedState);
  }
  struct TCall {
    gfx::TRect Rect;
    vd::TDBGridDrawFixedStateVd State;
  };
  // The last call whose rectangle lies inside Cell; nil when none does.
  [[nodiscard]] const TCall* CallIn(const gfx::TRect& Cell) const {
    const TCall* found = nullptr;
    for (const TCall& c : Calls)
      if (c.Rect.Left >= Cell.Left && c.Rect.Top >= Cell.Top && c.Rect.Right <= Cell.Right &&
          c.Rect.Bottom <= Cell.Bottom)
        found = &c;
    return found;
  }
  std::vector<TCall> Calls;
};

class TPaintFixedTest : public TPaintGridTest<TFixedCellsGridVd> {
 protected:
  // Records more records than the fixture's four, and a grid tall enough to show them all.
  void UseRecords(int Count) {
    db::TMemoryDataSet* dataSet = Table.DataSet.get();
    dataSet->Close();
    for (int r = 4; r < Count; ++r) dataSet->AddRecordData({rtl::Variant(r), rtl::Variant(r), rtl::Variant(r)});
    dataSet->Open();
    Grid->SetHeight(Count * 24 + 80);
    Grid->RecalcRowLayout();
    ASSERT_GE(Grid->DataRowCount(), Count);
  }
  // The texts painted inside the cell.
  static std::vector<rtl::String> TextsIn(const TPaintLog& Log, const gfx::TRect& Cell) {
    std::vector<rtl::String> out;
    for (const gfx::TDrawRecord& r : Log.Inside(Cell))
      if (r.Kind == gfx::dkText) out.push_back(r.Text);
    return out;
  }
  // The rectangle the last paint gave the cell.
  gfx::TRect Painted(rtl::Integer ACol, rtl::Integer ARow) {
    const auto found = Grid->CellRects.find({ACol, ARow});
    EXPECT_NE(found, Grid->CellRects.end()) << ACol << "," << ARow << " not painted";
    return found != Grid->CellRects.end() ? found->second : gfx::TRect{};
  }
  [[nodiscard]] rtl::Integer DataGridRow(rtl::Integer DataRow) const { return Grid->TopDataOffset() + DataRow; }
  [[nodiscard]] rtl::Integer FirstFooterRow() const { return Grid->DataBox().Bottom + 1; }
};

}  // namespace vd_test
