// A data grid on a shown form paints in its own GTK window: the X server shows the title
// band in the title colour with the caption on it, the data cells in their column's colour,
// and the current row's arrow in the indicator, following the current record.

#include <gtest/gtest.h>

#include <string>

#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/parts/row_detail_control.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/gfx/color.h"
#include "tests/grids/gtk/surname_grid_fixture.h"

namespace {

using namespace vd;

class TPaintedGridVd : public TCustomDBGridVd {
  RTL_CLASS(TPaintedGridVd, TCustomDBGridVd)
 public:
  explicit TPaintedGridVd(rtl::TComponent* AOwner) : TCustomDBGridVd(AOwner) {}
};

// No system colour and no GTK theme colour: only the grid's own painting shows them.
constexpr gfx::TColor kTitleColor = gfx::RGB(0xF0, 0xD8, 0xA8);
constexpr gfx::TColor kColumnColor = gfx::RGB(0xC8, 0xF0, 0xC8);

class GridPaintTest : public TSurnameGridTest<TPaintedGridVd> {
 protected:
  void SetUp() override {
    TSurnameGridTest::SetUp();
    if (HasFatalFailure()) return;
    Grid->TitleParams()->SetColor(kTitleColor);
    Surname->SetColor(kColumnColor);
    ASSERT_TRUE(GridShown());
  }

  // The middle of a cell's right end: clear of its text and its frame.
  gfx::TPoint RightEnd(rtl::Integer ACol, rtl::Integer ARow) const {
    const gfx::TRect r = Grid->CellRect(ACol, ARow);
    return {r.Right - 5, r.Top + r.Height() / 2};
  }
  // The near-black pixels inside a cell, clear of its frame and the grid lines.
  int DarkInside(rtl::Integer ACol, rtl::Integer ARow) const {
    gfx::TRect r = Grid->CellRect(ACol, ARow);
    gfx::InflateRect(r, -2, -2);
    return Shows(r).DarkCount();
  }
  // Which rows' indicator cells hold a mark, as "1 0 0".
  std::string Marks() const {
    std::string said;
    for (rtl::Integer row = Grid->TopDataOffset(); row < Grid->TopDataOffset() + 3; ++row)
      said += DarkInside(0, row) > 0 ? "1 " : "0 ";
    return said;
  }
};

TEST_F(GridPaintTest, TheTitleBandTheDataCellsAndTheCurrentRowsArrowShowInTheWindow) {
  const rtl::Integer col = Grid->IndicatorOffset();
  const rtl::Integer first = Grid->TopDataOffset();
  ASSERT_EQ(col, 1) << "the grid has no indicator";
  ASSERT_EQ(Grid->Row(), first);
  const auto title = static_cast<gfx::COLORREF>(gfx::ColorToRGB(kTitleColor));
  const auto column = static_cast<gfx::COLORREF>(gfx::ColorToRGB(kColumnColor));
  const auto indicator = static_cast<gfx::COLORREF>(gfx::ColorToRGB(Grid->IndicatorParams()->Color()));
  const gfx::TRect indicatorTitle = Grid->CellRect(0, 0);
  const gfx::TPoint indicatorTitleMiddle{(indicatorTitle.Left + indicatorTitle.Right) / 2,
                                         (indicatorTitle.Top + indicatorTitle.Bottom) / 2};
  const gfx::TRect otherIndicator = Grid->CellRect(0, first + 1);
  const gfx::TPoint otherIndicatorMiddle{(otherIndicator.Left + otherIndicator.Right) / 2,
                                         (otherIndicator.Top + otherIndicator.Bottom) / 2};

  // The title band over both the indicator and the column, a data cell, and the background
  // of a row's indicator cell without the mark.
  EXPECT_TRUE(Until([&] {
    return ShowsAt(RightEnd(col, 0)) == title && ShowsAt(indicatorTitleMiddle) == title &&
           ShowsAt(RightEnd(col, first + 1)) == column && ShowsAt(otherIndicatorMiddle) == indicator;
  })) << "the title shows "
      << Hex(ShowsAt(RightEnd(col, 0))) << " and " << Hex(ShowsAt(indicatorTitleMiddle)) << " for " << Hex(title)
      << ", the data cell " << Hex(ShowsAt(RightEnd(col, first + 1))) << " for " << Hex(column) << ", the indicator "
      << Hex(ShowsAt(otherIndicatorMiddle)) << " for " << Hex(indicator);
  EXPECT_GT(DarkInside(col, 0), 0) << "the title shows no caption";

  // The arrow stands in the current row's indicator cell only, and moves with the record.
  EXPECT_TRUE(Until([&] { return Marks() == "1 0 0 "; })) << "the indicator marks show as " << Marks();
  Data->Next();
  ASSERT_EQ(Grid->Row(), first + 1);
  EXPECT_TRUE(Until([&] { return Marks() == "0 1 0 "; })) << "after the next record the marks show as " << Marks();
}

}  // namespace
