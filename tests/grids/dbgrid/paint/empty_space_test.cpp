// The space right of the last column and below the last row, through whole recorded paints:
// the title band, the footer and every row carried on to the right edge as the horizontal
// empty-space style says, the current row's selection among them; the column colours carried
// down, solid or fading; and the empty-data notice counted as a background under which
// nothing is filled.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <vector>

#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_style.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/parts/row_panel.h"
#include "platform/db/dataset.h"
#include "platform/gfx/recorder.h"
#include "platform/gfx/style.h"
#include "platform/gfx/style_test.h"
#include "platform/rtl/scope.h"
#include "platform/ui/edit.h"
#include "tests/grids/dbgrid/paint_fixed_fixture.h"
#include "tests/grids/dbgrid/paint_fixture.h"

namespace vd_test {
namespace {

using namespace vd;
using gfx::TRect;

// The grid's own empty-space painting, with the pieces it was asked for kept.
class TEmptySpaceGridVd : public TCustomDBGridVd {
  RTL_CLASS(TEmptySpaceGridVd, TCustomDBGridVd)
 public:
  explicit TEmptySpaceGridVd(rtl::TComponent* AOwner) : TCustomDBGridVd(AOwner) {}
  void DrawEmptySpace(rtl::Integer ACol, rtl::Integer ARow, const TRect& ARect) override {
    Spaces.push_back({ACol, ARow, ARect});
    TCustomDBGridVd::DrawEmptySpace(ACol, ARow, ARect);
  }
  struct TSpace {
    rtl::Integer Col;
    rtl::Integer Row;
    TRect Rect;
  };
  std::vector<TSpace> Spaces;
  // The piece right of grid row ARow, or below grid column ACol.
  [[nodiscard]] std::optional<TRect> RightOf(rtl::Integer ARow) const {
    for (const TSpace& s : Spaces)
      if (s.Col < 0 && s.Row == ARow) return s.Rect;
    return std::nullopt;
  }
  [[nodiscard]] std::optional<TRect> Below(rtl::Integer ACol) const {
    for (const TSpace& s : Spaces)
      if (s.Row < 0 && s.Col == ACol) return s.Rect;
    return std::nullopt;
  }
};

class EmptySpaceTest : public TPaintGridTest<TEmptySpaceGridVd> {
 protected:
  EmptySpaceTest() {
    Grid->SetStyle(Style.get());
    Grid->SetFooterRowCount(1);
    Grid->RecalcRowLayout();
  }
  ~EmptySpaceTest() override { Grid->SetStyle(nullptr); }

  TPaintLog PaintAgain() {
    Grid->Spaces.clear();
    Style->Calls.clear();
    return Paint();
  }
  [[nodiscard]] rtl::Integer DataRow(int Row) const { return Grid->TopDataOffset() + Row; }
  [[nodiscard]] rtl::Integer FooterRow() const { return Grid->DataBox().Bottom + 1; }
  // The colours of the fills that lie inside R and reach its right edge.
  static std::vector<gfx::COLORREF> FillsTo(const TPaintLog& Log, const TRect& R) {
    std::vector<gfx::COLORREF> out;
    for (const gfx::TDrawRecord& r : Log.Inside(R))
      // The column's right line may take the last pixel.
      if (r.Kind == gfx::dkFill && r.Rect.Right >= R.Right - 1 && r.Rect.Right > r.Rect.Left) out.push_back(r.Color);
    return out;
  }
  // The style's fixed-cell backgrounds inside R.
  [[nodiscard]] int FixedBackgroundsIn(const TRect& R) const {
    return static_cast<int>(std::count_if(Style->Calls.begin(), Style->Calls.end(), [&](const auto& c) {
      return c.Rect.Left >= R.Left && c.Rect.Right <= R.Right && c.Rect.Top >= R.Top && c.Rect.Bottom <= R.Bottom;
    }));
  }

  rtl::Owned<TFixedRecordingStyleVd> Style{rtl::Create<TFixedRecordingStyleVd>()};
};

// Each style, row by row: which pieces right of the columns show the row's look.
TEST_F(EmptySpaceTest, TheHorizontalStyleCarriesTheTitleBandOrEveryRowToTheRightEdge) {
  Grid->TitleParams()->SetColor(gfx::clYellow);
  Grid->FooterParams()->SetColor(gfx::clAqua);
  Grid->SetColor(gfx::clWhite);
  Table.DataSet->Last();  // the first row is not the current one
  struct TCase {
    const char* What;
    TDBGridHorzEmptySpaceStyleVd Style;
    bool Title;
    bool Footer;
  } const cases[] = {
      {"none", deshNonVd, false, false},
      {"title-wide", deshExtendTitleWideSpaceVd, true, false},
      {"grid-wide", deshExtendGridWideSpaceVd, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    Grid->GridLineParams()->SetHorzEmptySpaceStyle(c.Style);
    const TPaintLog log = PaintAgain();
    const auto title = Grid->RightOf(0);
    const auto data = Grid->RightOf(DataRow(0));
    const auto footer = Grid->RightOf(FooterRow());
    ASSERT_TRUE(title && data && footer);
    ASSERT_GT(title->Width(), 0);
    EXPECT_EQ(FixedBackgroundsIn(*title), c.Title ? 1 : 0);
    EXPECT_EQ(FixedBackgroundsIn(*footer), c.Footer ? 1 : 0);
    // The first row is neither current nor selected: its piece shows the grid's ground, also
    // where the grid-wide style paints it as a row.
    const std::vector<gfx::COLORREF> fills = FillsTo(log, *data);
    ASSERT_FALSE(fills.empty());
    EXPECT_EQ(fills.back(), Rgb(gfx::clWhite));
    if (c.Title) {
      const auto* call = Style->CallIn(*title);
      ASSERT_NE(call, nullptr);
      EXPECT_EQ(call->State.FillColor, gfx::clYellow);
    }
    if (c.Footer) { EXPECT_EQ(Style->CallIn(*footer)->State.FillColor, gfx::clAqua); }
  }
}

// The grid-wide style with dgRowSelect: the current row's selection colour reaches the right
// edge, and only while the grid is focused or always shows its selection.
TEST_F(EmptySpaceTest, TheCurrentRowsSelectionReachesTheEdgeUnderRowSelect) {
  Grid->GridLineParams()->SetHorzEmptySpaceStyle(deshExtendGridWideSpaceVd);
  Grid->SetColor(gfx::clWhite);
  struct TCase {
    const char* What;
    bool RowSelect;
    bool Focused;
    bool AlwaysShowSelection;
    bool Selected;
  } const cases[] = {
      {"row select, focused", true, true, false, true},
      {"row select, unfocused", true, false, false, false},
      {"row select, unfocused, always shown", true, false, true, true},
      {"cell select, focused", false, true, false, false},
  };
  ui::TWinControl* other = Make<ui::TEdit>(0, 200, 80, 20);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    TDBGridOptions options = Grid->Options();
    options.Exclude(dgRowSelect);
    options.Exclude(dgAlwaysShowSelection);
    if (c.RowSelect) options.Include(dgRowSelect);
    if (c.AlwaysShowSelection) options.Include(dgAlwaysShowSelection);
    Grid->SetOptions(options);
    Table.DataSet->First();
    Table.DataSet->MoveBy(1);
    if (c.Focused)
      Grid->SetFocus();
    else
      other->SetFocus();
    ASSERT_EQ(Grid->Focused(), c.Focused);
    const TPaintLog log = PaintAgain();
    const auto current = Grid->RightOf(DataRow(1));
    const auto next = Grid->RightOf(DataRow(2));
    ASSERT_TRUE(current && next);
    // The last cell's own fill of the current row is the colour the piece must carry on.
    const TRect lastCell = Cell(Grid->IndicatorOffset() + 2, DataRow(1));
    const std::vector<gfx::COLORREF> cellFills = FillsTo(log, lastCell);
    ASSERT_FALSE(cellFills.empty());
    const std::vector<gfx::COLORREF> fills = FillsTo(log, *current);
    ASSERT_FALSE(fills.empty());
    if (c.Selected) {
      EXPECT_NE(fills.back(), Rgb(gfx::clWhite));
      EXPECT_EQ(fills.back(), cellFills.back());
    } else {
      EXPECT_EQ(fills.back(), Rgb(gfx::clWhite));
    }
    EXPECT_EQ(FillsTo(log, *next).back(), Rgb(gfx::clWhite));
  }
}

// The piece beside a data row asks OnGetCellParams for its colour, with no column, while the
// row's record is the current one.
TEST_F(EmptySpaceTest, TheCellParamsEventColoursTheRowsPieceWithNoColumn) {
  Grid->GridLineParams()->SetHorzEmptySpaceStyle(deshExtendGridWideSpaceVd);
  std::vector<rtl::Integer> records;
  Grid->SetOnGetCellParams([&](rtl::TObject*, TColumnVd* Column, gfx::TFont*, gfx::TColor& Background, TGridDrawState) {
    if (Column != nullptr) return;
    records.push_back(Table.DataSet->RecNo());
    if (Table.DataSet->RecNo() == 3) Background = gfx::clFuchsia;
  });
  Table.DataSet->First();
  const TPaintLog log = PaintAgain();
  EXPECT_EQ(records, (std::vector<rtl::Integer>{1, 2, 3, 4}));
  EXPECT_EQ(FillsTo(log, *Grid->RightOf(DataRow(2))).back(), Rgb(gfx::clFuchsia));
  EXPECT_NE(FillsTo(log, *Grid->RightOf(DataRow(1))).back(), Rgb(gfx::clFuchsia));
  EXPECT_EQ(Table.DataSet->RecNo(), 1) << "the current record comes back";
}

// Under the rows the column lines and colours are carried down when the vertical lines are
// extended: solid, or fading into the ground; a column in the grid's colour shows the ground.
TEST_F(EmptySpaceTest, BelowTheRowsAColumnsOwnColourIsCarriedDownSolidOrFading) {
  Grid->SetColor(gfx::clWhite);
  Grid->Columns()->Columns(1)->SetColor(gfx::clLime);
  struct TCase {
    const char* What;
    TDrawEmptySpaceStyle Style;
    bool Solid;
    bool Fading;
  } const cases[] = {
      {"none", dessNonVd, false, false},
      {"solid", dessSolidVd, true, false},
      {"gradient", dessGradiendVd, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.What);
    Grid->GridLineParams()->SetVertEmptySpaceStyle(c.Style);
    const TPaintLog log = PaintAgain();
    const auto below = Grid->Below(Grid->IndicatorOffset() + 1);
    const auto plain = Grid->Below(Grid->IndicatorOffset());
    ASSERT_TRUE(below && plain);
    ASSERT_GT(below->Height(), 0);
    const std::vector<gfx::TDrawRecord> drawn = log.Inside(*below);
    const bool solid = std::any_of(drawn.begin(), drawn.end(), [](const gfx::TDrawRecord& r) {
      return r.Kind == gfx::dkFill && r.Color == Rgb(gfx::clLime);
    });
    // A fade is drawn line by line, from the column's colour at the top.
    const bool fading = std::any_of(log.Records.begin(), log.Records.end(), [&](const gfx::TDrawRecord& r) {
      return r.Kind == gfx::dkLine && r.Color == Rgb(gfx::clLime) && r.Points.size() == 2 &&
             r.Points[0].Y == below->Top && r.Points[1].Y == below->Top && r.Points[0].X >= below->Left &&
             r.Points[1].X <= below->Right;
    });
    EXPECT_EQ(solid, c.Solid);
    EXPECT_EQ(fading, c.Fading);
    for (const gfx::TDrawRecord& r : log.Inside(*plain))
      if (r.Kind == gfx::dkFill) { EXPECT_EQ(r.Color, Rgb(gfx::clWhite)); }
  }
}

// Under a style that draws selections, the current row's element runs on: the last cell's
// past its right edge and the piece beside it from 10 pixels inside the last cell.
TEST_F(EmptySpaceTest, AStyleDrawnRowSelectionRunsOnPastTheLastColumnGridWide) {
  auto services = std::make_shared<gfx::TTestStyleServices>();
  services->SetCustom(false);
  gfx::TStyleManager::SetActiveStyle(services);
  Grid->SelectionDrawParams()->SetSelectionStyle(gsdsGridThemedVd);
  TDBGridOptions options = Grid->Options();
  options.Include(dgRowSelect);
  Grid->SetOptions(options);
  Table.DataSet->First();
  Table.DataSet->MoveBy(1);
  Grid->SetFocus();
  const TRect lastCell = Cell(Grid->IndicatorOffset() + 2, DataRow(1));
  // The elements drawn in the current row, by their left edge.
  const auto elements = [&](const TPaintLog& Log) {
    std::vector<TRect> out;
    for (const gfx::TDrawRecord& r : Log.Records)
      if (r.Kind == gfx::dkElement && r.Rect.Top <= lastCell.Top + 2 && r.Rect.Bottom >= lastCell.Bottom - 2)
        out.push_back(r.Rect);
    return out;
  };
  const auto startingAt = [](const std::vector<TRect>& Rects, int Left, int Slack) -> std::optional<TRect> {
    for (const TRect& r : Rects)
      if (r.Left >= Left - Slack && r.Left <= Left) return r;
    return std::nullopt;
  };

  Grid->GridLineParams()->SetHorzEmptySpaceStyle(deshNonVd);
  const std::vector<TRect> plain = elements(PaintAgain());
  Grid->GridLineParams()->SetHorzEmptySpaceStyle(deshExtendGridWideSpaceVd);
  const std::vector<TRect> wide = elements(PaintAgain());
  const auto piece = Grid->RightOf(DataRow(1));
  ASSERT_TRUE(piece);

  const auto plainLast = startingAt(plain, lastCell.Left, 12);
  const auto wideLast = startingAt(wide, lastCell.Left, 12);
  ASSERT_TRUE(plainLast && wideLast);
  EXPECT_EQ(wideLast->Right - plainLast->Right, 10);
  const auto beside = startingAt(wide, piece->Left - 10, 0);
  ASSERT_TRUE(beside);
  EXPECT_EQ(beside->Right, piece->Right);
  EXPECT_FALSE(startingAt(plain, piece->Left - 10, 0)) << "no row carried on without the grid-wide style";
}

// A paint of part of the grid draws only the pieces it reaches: none for a cell left of the
// space right of the columns and above the space below the rows, the one row's piece for a
// paint across it.
TEST_F(EmptySpaceTest, APartialPaintDrawsOnlyThePiecesItReaches) {
  Grid->GridLineParams()->SetVertEmptySpaceStyle(dessSolidVd);
  PaintAgain();
  const auto right = Grid->RightOf(DataRow(1));
  ASSERT_TRUE(right);
  ASSERT_GT(right->Width(), 0);
  auto paintIn = [&](const TRect& Clip) {
    Grid->Spaces.clear();
    rtl::Owned<gfx::TBitmap> bmp(rtl::Create<gfx::TBitmap>(Grid->Width(), Grid->Height()));
    gfx::IntersectClipRect(bmp->Canvas()->Handle(), Clip.Left, Clip.Top, Clip.Right, Clip.Bottom);
    RecordPaint(Grid, bmp.get());
  };
  const TRect cell = Grid->CellRect(Grid->IndicatorOffset(), DataRow(1));
  // Kept a few pixels inside, as the bitmap takes the grid's border around its client.
  paintIn({cell.Left + 4, cell.Top + 4, cell.Right - 4, cell.Bottom - 4});
  EXPECT_TRUE(Grid->Spaces.empty());

  paintIn({cell.Left + 4, cell.Top + 4, right->Left + 8, cell.Bottom - 4});
  ASSERT_EQ(Grid->Spaces.size(), 1u);
  EXPECT_EQ(Grid->Spaces[0].Row, DataRow(1));
  EXPECT_EQ(Grid->Spaces[0].Rect, *right);

}

// The empty-data notice is a background: the space below the rows is left to it rather than
// filled with the ground.
TEST_F(EmptySpaceTest, AnActiveEmptyDataNoticeCountsAsTheBackgroundShowing) {
  Grid->GridLineParams()->SetVertEmptySpaceStyle(dessSolidVd);
  EXPECT_FALSE(Grid->IsBackgroundShowing());
  PaintAgain();
  const auto below = Grid->Below(Grid->IndicatorOffset());
  ASSERT_TRUE(below);
  EXPECT_FALSE(FillsTo(Paint(), *below).empty());

  Grid->EmptyDataInfo()->SetActive(true);
  EXPECT_TRUE(Grid->IsBackgroundShowing());
  const TPaintLog log = PaintAgain();
  ASSERT_TRUE(Grid->Below(Grid->IndicatorOffset()));
  EXPECT_TRUE(FillsTo(log, *Grid->Below(Grid->IndicatorOffset())).empty());
  Grid->EmptyDataInfo()->SetActive(false);
  EXPECT_FALSE(Grid->IsBackgroundShowing());
}

}  // namespace
}  // namespace vd_test
