// The space outside the cells: right of the last column, row by row, and below the last row,
// column by column. A grid that carries its title band or its rows on to the right edge
// paints that space as the row would be painted; otherwise it shows the grid's ground, with
// the column lines and colours carried down when the vertical lines are extended.

#include "components/edit/db_edit/db_edit.h"
#include "components/tools/buttons/button_painting.h"
#include "components/tools/windows/popup_menus.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_filter.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_style.h"
#include "grids/dbgrid/filter/grid_filter.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/paint/empty_data_info.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/paint/paint_steps.h"
#include "grids/dbgrid/parts/sum_list.h"
#include "platform/db/dataset.h"
#include "platform/gfx/style.h"

namespace vd {

namespace {

// How far a style-drawn selection reaches into the last cell, so that the row reads as one
// bar up to the right edge.
constexpr rtl::Integer kEmptySpaceSelectionOverlap = 10;

}  // namespace

// The painting of the space outside the cells, row by row on the right and column by column
// below.
class TCustomDBGridVd::TEmptySpacePainterVd {
 public:
  explicit TEmptySpacePainterVd(TCustomDBGridVd& Grid) : G(Grid) {}
  // The space right of grid row ARow; False when the horizontal style leaves it to the
  // plain ground.
  bool DrawEmptySpaceOfRow(rtl::Integer ARow, const gfx::TRect& ARect);
  // Flat in the title colour when the grid has no style object; otherwise the style draws it as a
  // fixed cell, so the band looks like the titles beside it.
  void DrawEmptyTitleSpace(const gfx::TRect& ARect);
  // ARect comes by value because the top line of the first footer row takes a pixel off it.
  // FooterRow counts within the footer band, ARow within the whole grid.
  void DrawEmptyFooterSpace(rtl::Integer ARow, rtl::Integer FooterRow, gfx::TRect ARect);
  // Read while DataRow is the current record: the selection colour follows a current or
  // selected row under dgRowSelect.
  void DrawEmptyDataRowSpace(rtl::Integer ARow, rtl::Integer DataRow, gfx::TRect ARect);
  // The grid colour, or the odd or even row colour of the record being read.
  gfx::TColor EmptyDataRowColor();
  // Carries the last row's vertical lines and the column's own colour down through ARect, fading
  // them to the ground under the gradient style.
  void DrawEmptySpaceOfColumn(rtl::Integer ACol, const gfx::TRect& ARect);

 private:
  // The painter holds nothing but this reference, and DrawEmptySpace makes a new one for each
  // call, so nothing can be remembered from one strip to the next.
  TCustomDBGridVd& G;
};

// The notice counts through Active(), not Showing(), so an active notice has its effect even while
// records are shown. A true answer keeps DrawEmptySpace from falling back to the inherited ground
// beside the rows, and DrawEmptySpaceOfColumn from filling with the plain ground.
bool TCustomDBGridVd::IsBackgroundShowing() {
  return TCustomDBAxisGridVd::IsBackgroundShowing() || (EmptyDataInfo() != nullptr && EmptyDataInfo()->Active());
}

// A negative ACol stands for the space right of the columns, and a negative ARow beside it for the
// corner that belongs to no row either. The corner goes to the inherited painting, a row to
// DrawEmptySpaceOfRow, and any ACol from 0 up to the space below that column.
void TCustomDBGridVd::DrawEmptySpace(rtl::Integer ACol, rtl::Integer ARow, const gfx::TRect& ARect) {
  if (ACol < 0 && ARow >= 0) {
    // The row painter must run first: its False says that it filled nothing, and only then may the
    // inherited ground be painted, unless a background has to stay visible.
    if (!TEmptySpacePainterVd(*this).DrawEmptySpaceOfRow(ARow, ARect) && !IsBackgroundShowing())
      TCustomDBAxisGridVd::DrawEmptySpace(ACol, ARow, ARect);
    return;
  }
  if (ACol < 0) {
    TCustomDBAxisGridVd::DrawEmptySpace(ACol, ARow, ARect);
    return;
  }
  TEmptySpacePainterVd(*this).DrawEmptySpaceOfColumn(ACol, ARect);
}

// True means the strip is fully painted and the caller must leave it alone. The title band is
// carried on under every style but deshNonVd, the other bands only under
// deshExtendGridWideSpaceVd.
bool TCustomDBGridVd::TEmptySpacePainterVd::DrawEmptySpaceOfRow(rtl::Integer ARow, const gfx::TRect& ARect) {
  const TDBGridHorzEmptySpaceStyleVd style = G.GridLineParams()->HorzEmptySpaceStyle();
  if (style == deshNonVd) return false;
  rtl::Integer areaRow = 0;
  rtl::Integer areaCol = 0;
  // The empty space has no cell of its own, so the last column's cell in this row tells which band
  // the row is in. areaRow comes back as the row's number within that band and is handed on as
  // FooterRow or DataRow.
  const TCellAreaTypeVd area = G.GetCellAreaType(G.ColCount() - 1, ARow, areaRow, areaCol);
  if (area.VertType == vctTitleVd) {
    DrawEmptyTitleSpace(ARect);
    return true;
  }
  if (style != deshExtendGridWideSpaceVd) return false;
  gfx::TCanvas* canvas = G.Canvas();
  canvas->Brush()->SetStyle(gfx::bsSolid);
  gfx::TRect r = ARect;
  switch (area.VertType) {
    case vctSubTitleVd:
      // The line is asked for as the last column's bottom border, so it carries on the one under
      // the last cell.
      G.DrawCellBorder(G.ColCount() - 1, ARow, TGridBorderSidesVd{gbsBottomVd}, TGridDrawState{}, r);
      canvas->Brush()->SetColor(G.STFilter()->GetColor());
      canvas->FillRect(r);
      return true;
    case vctFooterVd:
      DrawEmptyFooterSpace(ARow, areaRow, r);
      return true;
    case vctDataVd:
      DrawEmptyDataRowSpace(ARow, areaRow, r);
      return true;
    default:
      return false;
  }
}

void TCustomDBGridVd::TEmptySpacePainterVd::DrawEmptyTitleSpace(const gfx::TRect& ARect) {
  gfx::TCanvas* canvas = G.Canvas();
  canvas->Brush()->SetStyle(gfx::bsSolid);
  canvas->Brush()->SetColor(G.TitleParams()->Color());
  if (G.Style() == nullptr) {
    canvas->FillRect(ARect);
    return;
  }
  const TGridCellFillStyleVd fillStyle = G.TitleParams()->GetActualFillStyle();
  TDBGridDrawFixedStateVd fixed;
  // Under a custom style the fill is the grid's internal fixed colour, and the title's own colour
  // is passed over.
  fixed.FillColor = G.IsCustomStyleActive() ? G.InternalFixedColor() : G.TitleParams()->Color();
  fixed.FillStyle = fillStyle;
  fixed.FontColor = G.TitleParams()->Font()->Color();
  fixed.HorzLineColor = G.TitleParams()->GetHorzLineColor();
  fixed.VertLineColor = G.TitleParams()->GetVertLineColor();
  fixed.The3DRect = G.OptionsVd().Contains(dghFixed3D);
  // Lets the theme draw over the lines only when the fill is themed, theming is enabled and the
  // style uses the split button element for titles.
  fixed.DrawByThemesOverLines =
      fillStyle == cfstThemedVd && StyleServicesEnabledVd() && G.Style()->ThemeTitleFillElement() == gtfeSplitButtonVd;
  gfx::TRect inside = ARect;
  G.Style()->DrawFixedCellBackground(&G, canvas, ARect, true, inside, TGridDrawState{gdFixed}, fixed);
}

void TCustomDBGridVd::TEmptySpacePainterVd::DrawEmptyFooterSpace(rtl::Integer ARow, rtl::Integer FooterRow,
                                                                 gfx::TRect ARect) {
  gfx::TCanvas* canvas = G.Canvas();
  const rtl::Integer lastCol = G.ColCount() - 1;
  // The first footer row is under the data rows' last line: its own top line closes them.
  if (FooterRow == 0) {
    bool extend = false;
    bool drawn = false;
    gfx::TColor color = 0;
    // color and drawn come back for the last column's top border; extend is required by the call
    // and not read here.
    G.GetCellBorderParams(lastCol, ARow, cbtTopVd, extend, color, drawn);
    if (drawn) {
      canvas->Pen()->SetColor(gfx::StyleServices()->GetSystemColor(color));
      canvas->MoveTo(ARect.Left, ARect.Top);
      canvas->LineTo(ARect.Right, ARect.Top);
      // The row just drawn is taken out of the rectangle, or the fill below would cover the line.
      // With Top at 100 the line lies at y 100 and the fill starts at 101.
      ++ARect.Top;
    }
  }
  G.DrawCellBorder(lastCol, ARow, TGridBorderSidesVd{gbsBottomVd}, TGridDrawState{}, ARect);
  canvas->Brush()->SetStyle(gfx::bsSolid);
  canvas->Brush()->SetColor(G.FooterParams()->Color());
  canvas->Font()->Assign(G.FooterParams()->Font());
  if (G.Style() == nullptr) {
    canvas->FillRect(ARect);
    return;
  }
  TDBGridDrawFixedStateVd fixed;
  fixed.FillColor = G.FooterParams()->Color();
  fixed.FillStyle = G.FooterParams()->GetActualFillStyle();
  fixed.FontColor = G.FooterParams()->Font()->Color();
  fixed.HorzLineColor = G.FooterParams()->HorzLineColor();
  fixed.VertLineColor = G.FooterParams()->VertLineColor();
  fixed.The3DRect = G.OptionsVd().Contains(dghFooter3D);
  gfx::TRect inside = ARect;
  G.Style()->DrawFixedCellBackground(&G, canvas, ARect, true, inside, TGridDrawState{gdFixed}, fixed);
}

// Record 3 gives 3 % 2 = 1 and the odd colour, record 4 gives 0 and the even one. The number is
// that of the record being read, so the caller must have moved to the row's record before.
gfx::TColor TCustomDBGridVd::TEmptySpacePainterVd::EmptyDataRowColor() {
  const gfx::TColor plain = G.Color();
  // Equal odd and even colours mean there are no stripes to carry on, and an inactive link has no
  // record number to ask for.
  if (G.OddRowColor() == G.EvenRowColor() || !G.DataLink()->Active()) return plain;
  db::TDataSet* dataSet = G.DataLink()->DataSet();
  TDBGridVdSumList* sums = G.SumList();
  const bool virtualRecords = sums != nullptr && sums->Active() && sums->VirtualRecords();
  // Stripes need a dependable record number: either the dataset is sequenced or the active sum
  // list counts virtual records. Without one the row gets the grid's colour.
  if (dataSet == nullptr || !(dataSet->IsSequenced() || virtualRecords)) return plain;
  const rtl::Integer recNo = virtualRecords ? sums->RecNo() : dataSet->RecNo();
  return gfx::StyleServices()->GetSystemColor(recNo % 2 != 0 ? G.OddRowColor() : G.EvenRowColor());
}

// The row is painted in two layers: first the background as GetCellParams leaves it, then, for a
// current or selected row under dgRowSelect, the selection over it.
void TCustomDBGridVd::TEmptySpacePainterVd::DrawEmptyDataRowSpace(rtl::Integer ARow, rtl::Integer DataRow,
                                                                  gfx::TRect ARect) {
  gfx::TCanvas* canvas = G.Canvas();
  G.DrawCellBorder(G.ColCount() - 1, ARow, TGridBorderSidesVd{gbsBottomVd}, TGridDrawState{}, ARect);
  canvas->Brush()->SetStyle(gfx::bsSolid);
  // A row past the records shows the grid's ground only: there is no record to read.
  TPaintStepsVd steps(G);
  if (steps.IsBlankDataRow(DataRow)) {
    canvas->Brush()->SetColor(G.Color());
    canvas->FillRect(ARect);
    return;
  }
  // Kept in a variable to the end of the method, because the row colour, GetCellParams and the
  // highlight question below all read the record it makes current.
  auto reading = G.InstantRead(DataRow);
  gfx::TColor background = EmptyDataRowColor();
  canvas->Font()->Assign(G.Font());
  // The null column asks for the row as a whole, not for one cell. The background is passed by
  // reference, so the call may replace the stripe colour before the fill.
  G.GetCellParams(static_cast<TColumnVd*>(nullptr), canvas->Font(), background, TGridDrawState{});
  canvas->Brush()->SetColor(background);
  canvas->FillRect(ARect);

  if (!G.DataSetActive() || !G.Options().Contains(dgRowSelect)) return;
  if (ARow != G.Row() && !G.CurrentRowSelected()) return;
  const bool focused = G.Focused();
  // An unfocused grid shows the selection here only when it is told to keep showing it.
  if (!focused && !G.Options().Contains(dgAlwaysShowSelection)) return;
  TGridDrawState state{gdSelected, gdCurrent, gdRowSelected};
  if (focused) state.Include(gdFocused);
  if (G.IsThemedSelectionStyle(state)) {
    gfx::TThemedElementDetails details;
    if (!steps.SelectionElementDetails(state, details)) return;
    // The element starts 10 pixels left of the strip while ARect stays the clip: with ARect.Left
    // at 300 it starts at 290, so the bar's left edge is not seen here.
    gfx::TRect element = ARect;
    element.Left -= kEmptySpaceSelectionOverlap;
    gfx::StyleServices()->DrawElement(canvas->Handle(), details, element, &ARect);
    if (G.IsCustomStyleActive()) steps.RefreshCanvasColors();
    return;
  }
  // HighlightDataCellColor needs a column, so the last visible one answers for the strip. The
  // search runs from the end: with columns 0 to 4 and column 4 hidden it stops at 3. If none is
  // visible, the plain background stays.
  TColumnVd* last = nullptr;
  for (rtl::Integer i = G.Columns()->Count() - 1; i >= 0 && last == nullptr; --i)
    if (G.Columns()->Columns(i)->Visible()) last = G.Columns()->Columns(i);
  if (last == nullptr) return;
  gfx::TColor color = background;
  if (G.HighlightDataCellColor(last->Index(), DataRow, rtl::String(), state, color, canvas->Font())) {
    canvas->Brush()->SetColor(color);
    canvas->FillRect(ARect);
  }
}

void TCustomDBGridVd::TEmptySpacePainterVd::DrawEmptySpaceOfColumn(rtl::Integer ACol, const gfx::TRect& ARect) {
  gfx::TCanvas* canvas = G.Canvas();
  const gfx::TColor ground = G.InternalColor();
  const bool gradient = G.GridLineParams()->VertEmptySpaceStyle() == dessGradiendVd;
  gfx::TColor color = ground;
  gfx::TRect r = ARect;
  // The option belongs to the base grid's set, which the qualified call reaches; plain Options()
  // gives the data grid's own set.
  if (G.TCustomGridVd::Options().Contains(goExtendVertLinesVd)) {
    const rtl::Integer lastRow = G.RowCount() - 1;
    // Draws one side's line if the last row has it, then narrows r by that pixel so that the later
    // fill leaves the line alone. With r from 50 to 100 the right line lies at x 99 and the left
    // one at 50, leaving 51 to 99.
    const auto line = [&](rtl::Integer Col, TGridCellBorderTypeVd Side) {
      bool extend = false;
      bool drawn = false;
      gfx::TColor lineColor = 0;
      G.GetCellBorderParams(Col, lastRow, Side, extend, lineColor, drawn);
      if (!drawn) return;
      const int x = Side == cbtRightVd ? r.Right - 1 : r.Left;
      const gfx::TColor pen = gfx::StyleServices()->GetSystemColor(lineColor);
      if (gradient) {
        G.FillGradientRect(canvas, gfx::TRect{x, r.Top, x + 1, r.Bottom}, pen, ground);
      } else {
        canvas->Pen()->SetColor(pen);
        canvas->MoveTo(x, r.Top);
        canvas->LineTo(x, r.Bottom);
      }
      if (Side == cbtRightVd)
        --r.Right;
      else
        ++r.Left;
    };
    line(ACol, cbtRightVd);
    // Only the strip one past the last column gets a left line as well.
    if (ACol == G.ColCount()) line(ACol, cbtLeftVd);
    const rtl::Integer dataCol = G.GridColToDataCol(ACol);
    // Indicator columns and the strip past the last column have no column object, so they keep the
    // ground colour.
    if (dataCol >= 0 && dataCol < G.Columns()->Count() && ACol >= G.IndicatorOffset() && ACol < G.ColCount()) {
      TColumnVd* column = G.Columns()->Columns(dataCol);
      if (column->Color() != G.Color()) color = column->Color();
    }
  }
  // Comes after the lines, so these show over a background too, and a column with a colour of its
  // own is still filled.
  if (G.IsBackgroundShowing() && color == ground) return;
  if (gradient && color != ground) {
    G.FillGradientRect(canvas, r, color, ground);
    return;
  }
  canvas->Brush()->SetStyle(gfx::bsSolid);
  canvas->Brush()->SetColor(color);
  canvas->FillRect(r);
}

}  // namespace vd
