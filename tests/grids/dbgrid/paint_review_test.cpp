// The painting's loose ends: the canvas the style's clipped fixed-cell background hands back,
// and the row-select check box beside record numbers, hot where it is painted.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_filter.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_style.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/columns/multi_title.h"
#include "grids/dbgrid/search/search_panel.h"
#include "platform/gfx/bitmap.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/style.h"
#include "platform/gfx/style_test.h"
#include "tests/grids/dbgrid/paint_fixture.h"

namespace vd_test {
namespace {

using namespace vd;
using gfx::TRect;

class PaintReviewTest : public TPaintGridTest<> {
 protected:
  void HoverIndicator(rtl::Integer ARow, int DX) {
    const TRect r = Cell(0, ARow);
    H.MoveTo(At(Grid, r.Left + DX, r.Top + 4));
  }
};

// The clip is the style's for the time of the drawing; the canvas must go on drawing in its
// own brush and pen afterwards, not in whatever the device held before.
TEST_F(PaintReviewTest, ClippedFixedBackgroundHandsTheCanvasBackInStep) {
  rtl::Owned<TDBGridVdStyle> style(rtl::Create<TDBGridVdStyle>());
  rtl::Owned<gfx::TBitmap> bitmap(rtl::Create<gfx::TBitmap>(200, 100));
  gfx::TCanvas* canvas = bitmap->Canvas();
  canvas->Brush()->SetColor(gfx::clLime);
  canvas->FillRect(TRect{0, 0, 200, 100});

  const struct {
    TGridCellFillStyleVd FillStyle;
    bool The3D;
  } cases[] = {{cfstSolidVd, true}, {cfstSolidVd, false}, {cfstGradientVd, true}, {cfstThemedVd, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "fill style " << c.FillStyle << ", 3D " << c.The3D);
    canvas->Brush()->SetColor(gfx::clLime);
    canvas->FillRect(TRect{0, 0, 200, 100});
    TDBGridDrawFixedStateVd state;
    state.ClipRect = TRect{10, 10, 60, 30};
    state.FillStyle = c.FillStyle;
    state.FillColor = gfx::clRed;
    state.StartGradientColor = gfx::clBlue;
    state.The3DRect = c.The3D;
    TRect inside;
    style->DrawFixedCellBackground(Grid, canvas, TRect{10, 10, 60, 30}, true, inside, TGridDrawState{}, state);

    // Outside the cell, in the brush the canvas says it has.
    canvas->FillRect(TRect{100, 50, 120, 70});
    EXPECT_EQ(gfx::GetPixel(canvas->Handle(), 110, 60), Rgb(canvas->Brush()->Color()));
    canvas->Pen()->SetColor(gfx::clBlack);
    canvas->MoveTo(100, 80);
    canvas->LineTo(150, 80);
    EXPECT_EQ(gfx::GetPixel(canvas->Handle(), 120, 80), Rgb(gfx::clBlack));
  }
}

// Beside record numbers the row mark's area narrows to 9 pixels and the painted box moves
// right with it: the mouse finds the box where it is drawn.
TEST_F(PaintReviewTest, RowSelectCheckBoxBesideRecordNumbersIsHotWhereItIsPainted) {
  auto theme = std::make_shared<gfx::TTestStyleServices>();
  theme->SetCustom(false);
  gfx::TStyleManager::SetActiveStyle(theme);
  Grid->SetOptionsVd(Grid->OptionsVd() + TDBGridVdOptions{dghShowRecNo});
  Grid->SetIndicatorOptions(Grid->IndicatorOptions() + TDBGridVdIndicatorOptions{gioShowRowselCheckboxesVd});
  Grid->RecalcRowLayout();
  const rtl::Integer row = Grid->TopDataOffset() + 1;
  const TRect cell = Cell(0, row);
  ASSERT_GT(Grid->RowselCheckboxesWidth(), 0);

  // The themed box is the one element drawn left of the row mark's area, centred in the
  // row-select width there.
  const TRect box{cell.Right - 9 - Grid->RowselCheckboxesWidth(), cell.Top, cell.Right - 9, cell.Bottom};
  const TPaintLog log = Paint();
  std::vector<TRect> glyphs;
  for (const gfx::TDrawRecord& r : log.Inside(TRect{cell.Left, cell.Top, cell.Right - 9, cell.Bottom}))
    if (r.Kind == gfx::dkElement) glyphs.push_back(r.Rect);
  ASSERT_EQ(glyphs.size(), 1u);
  EXPECT_GE(glyphs[0].Left, box.Left);
  EXPECT_LE(glyphs[0].Right, box.Right);
  EXPECT_LE(std::abs((glyphs[0].Left + glyphs[0].Right) - (box.Left + box.Right)), 1);

  HoverIndicator(row, box.Right - 1 - cell.Left);
  EXPECT_EQ(Grid->HotTrack().EditButton, 1) << "on the box's right column";
  HoverIndicator(row, box.Left - cell.Left);
  EXPECT_EQ(Grid->HotTrack().EditButton, 1) << "on the box's left column";
  HoverIndicator(row, box.Left - 1 - cell.Left);
  EXPECT_EQ(Grid->HotTrack().EditButton, -1) << "left of the box";
  HoverIndicator(row, box.Right - cell.Left);
  EXPECT_EQ(Grid->HotTrack().EditButton, -1) << "on the row mark";
}


// A multi-level header draws each leaf's right border itself; the last column's stands only
// where the columns fill the grid and no boundary line closes it.
TEST_F(PaintReviewTest, TheLastLeafBorderGivesWayToTheGridBoundary) {
  for (int i = 0; i < 3; ++i)
    Grid->Columns()->Columns(i)->Title()->SetCaption(std::u16string(u"Top|") + char16_t(u'A' + i));
  Grid->TitleParams()->SetMultiTitle(true);
  Grid->LayoutChanged();
  ASSERT_EQ(Grid->LeafFieldArr().size(), 3u);
  const struct {
    bool AutoFit, Boundaries, Drawn;
  } cases[] = {{false, false, false}, {true, false, true}, {true, true, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::Message() << "auto-fit " << c.AutoFit << ", boundaries " << c.Boundaries);
    Grid->SetAutoFitColWidths(c.AutoFit);
    Grid->GridLineParams()->SetGridBoundaries(c.Boundaries);
    Grid->LayoutChanged();
    const TRect cell = Cell(Grid->DataColToGridCol(2), 0);
    // The leaf's height counts the title's bottom line under the cell.
    const int line = Grid->IsCellBorderVisible(Grid->DataColToGridCol(2), 0, cbtBottomVd) ? Grid->GridLineWidth() : 0;
    const int leafTop = std::max(cell.Top, cell.Bottom + line - Grid->LeafFieldArr()[2].Leaf->Height);
    const TPaintLog log = Paint();
    bool drawn = false;
    for (const gfx::TDrawRecord& r : log.OfKind(gfx::dkLine))
      drawn = drawn || (r.Points.size() == 2 && r.Points[0] == gfx::TPoint{cell.Right, leafTop} &&
                        r.Points[1] == gfx::TPoint{cell.Right, cell.Bottom});
    EXPECT_EQ(drawn, c.Drawn);
  }
}

// The title's filter button looks hot only under the mouse; an open dataset is no reason.
TEST_F(PaintReviewTest, TheTitleFilterButtonIsNotHotAwayFromTheMouse) {
  auto theme = std::make_shared<gfx::TTestStyleServices>();
  theme->SetCustom(false);
  gfx::TStyleManager::SetActiveStyle(theme);
  Grid->STFilter()->SetVisible(true);
  Grid->STFilter()->SetLocation(stflInTitleFilterVd);
  Grid->STFilter()->SetFilterButtonDrawTime(fbdtAlwaysVd);
  // Opaque, so that its face is drawn on the grid's canvas itself.
  Grid->STFilter()->SetFilterButtonDrawBackTime(edbtAlwaysVd);
  ASSERT_TRUE(Grid->DataLink()->Active());
  const auto flagsOf = [](gfx::TThemedComboBox Element) {
    const gfx::TThemedElementDetails d = gfx::TCustomStyleServices::GetElementDetails(Element);
    return (static_cast<rtl::Integer>(d.Element) << 16) | (d.Part << 8) | d.State;
  };
  const TRect title = Cell(Grid->DataColToGridCol(0), 0);
  const TPaintLog log = Paint();
  std::vector<rtl::Integer> faces;
  for (const gfx::TDrawRecord& r : log.Inside(title))
    if (r.Kind == gfx::dkElement && (r.Flags == flagsOf(gfx::tcDropDownButtonNormal) ||
                                     r.Flags == flagsOf(gfx::tcDropDownButtonHot)))
      faces.push_back(r.Flags);
  ASSERT_EQ(faces.size(), 1u);
  EXPECT_EQ(faces[0], flagsOf(gfx::tcDropDownButtonNormal));
}

}  // namespace
}  // namespace vd_test
