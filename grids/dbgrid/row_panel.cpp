/*
 * Shows a grid's columns as sub-cells stacked on several lines inside one wide master cell,
 * instead of giving each column a grid column of its own. RelayoutCellsInRowPanel turns each
 * column's line position, line count and width into a placement measured from the master cell's
 * corner. Hit tests, scrolling, column sorting and painting all read those placements, so code
 * that changes widths has to lay the cells out again before they are used. Since the grid's own
 * column stays the same within a panel, the current sub-cell is kept separately, and moving to
 * another one must reload the editor and repaint the row explicitly.
 */
#include "grids/dbgrid/row_panel.h"

#include <algorithm>
#include <vector>

#include "components/tools/color_math.h"
#include "grids/dbgrid/column_measure.h"
#include "grids/dbgrid/dbgrid.h"
#include "platform/gfx/style.h"
#include "platform/rtl/numbers.h"
#include "platform/ui/forms.h"

namespace vd {

namespace {

// Halves to the even neighbour, so that scaled edges do not all drift the same way.
rtl::Integer RoundEven(double Value) { return static_cast<rtl::Integer>(rtl::Round(Value)); }

// Title and footer sub-cells use this rectangle, which for a column at the left edge includes the
// grouping and tree area.
gfx::TRect TitleSubCellRect(const TColumnVdInRowPanelPlacement& P) {
  return gfx::TRect{P.Left, P.Top, P.Left + P.Width, P.Top + P.Height};
}

// Differs from the title rectangle only horizontally: it leaves out the grouping and tree area.
gfx::TRect DataSubCellRect(const TColumnVdInRowPanelPlacement& P) {
  return gfx::TRect{P.DataCellLeft, P.Top, P.DataCellLeft + P.DataCellWidth, P.Top + P.Height};
}

// Moves a rectangle measured from the master cell to canvas coordinates; only the left and top of
// Origin count.
gfx::TRect Shifted(gfx::TRect R, const gfx::TRect& Origin) {
  R.Left += Origin.Left;
  R.Right += Origin.Left;
  R.Top += Origin.Top;
  R.Bottom += Origin.Top;
  return R;
}

bool GridIsActiveControl(TCustomDBGridVd* Grid) {
  // Within a form the active control decides, so the answer stays the same while the form itself
  // is not the active window.
  ui::TCustomForm* form = ui::GetParentForm(Grid);
  return form != nullptr ? form->ActiveControl() == Grid : Grid->Focused();
}

}  // namespace

// --- The switch.

void TGridRowPanelVd::Assign(rtl::TPersistent* Source) {
  // A source of another class goes to the base method, which reports the failed conversion.
  auto* src = dynamic_cast<TGridRowPanelVd*>(Source);
  if (src == nullptr) {
    rtl::TPersistent::Assign(Source);
    return;
  }
  // Going through SetActive makes the grid lay itself out again if the value changes.
  SetActive(src->Active());
}

void TGridRowPanelVd::SetActive(bool Value) {
  // Setting the same value again must not trigger a move or a new layout.
  if (FActive == Value) return;
  FActive = Value;
  if (FGrid == nullptr) return;
  // The panel is the one grid column after the indicator: it is where the current cell is.
  const rtl::Integer panelCol = FGrid->IndicatorOffset();
  // The move comes before the new layout, which leaves the panel as one column. With an indicator,
  // a current column 5 becomes 1; the range tests skip grids that have no such cell yet.
  if (Value && panelCol < FGrid->ColCount() && FGrid->Row() >= 0 && FGrid->Row() < FGrid->RowCount())
    FGrid->SetOriginCol(panelCol);
  FGrid->LayoutChanged();
}

void TCustomDBGridVd::SetRowPanel(TGridRowPanelVd* Value) {
  // Older streams store the panel as nil when it was on.
  if (Value == nullptr && ComponentState().Contains(rtl::csLoading)) {
    RowPanel()->SetActive(true);
    return;
  }
  RowPanel()->Assign(Value);
}

// --- The layout.

rtl::Integer TCustomDBGridVd::InRowPanelLineHeight() {
  // The title font sets the height of every line, in data rows too. A text height of 13 gives 17
  // in a flat grid and 18 otherwise.
  return TextHeightInFontVd(this, GetTitleFont(), u"Wg") + 4 + (Flat() ? 0 : 1);
}

void TDBGridColumnsVd::RelayoutCellsInRowPanel() {
  TCustomDBGridVd* grid = FDBGrid;
  const TDBGridOptions options = grid->Options();
  const rtl::Integer line = grid->GridLineWidth();
  const rtl::Integer rowLine = options.Contains(dgRowLines) ? line : 0;
  const rtl::Integer colLine = options.Contains(dgColLines) ? line : 0;
  const rtl::Integer lineHeight = grid->InRowPanelLineHeight();
  // The distance between the tops of two neighbouring lines, which includes the row line between
  // them.
  const rtl::Integer step = lineHeight + rowLine;
  const rtl::Integer extra = grid->ExtraFirstColumnWidth();
  // The next free horizontal position of every line reached so far.
  std::vector<rtl::Integer> nextFree(1, 0);
  rtl::Integer masterWidth = 0;
  rtl::Integer masterHeight = 0;
  for (rtl::Integer i = 0; i < Count(); ++i) {
    TColumnVd* column = Columns(i);
    const rtl::Integer first = column->InRowLinePos();
    const rtl::Integer lines = column->InRowLineHeight();
    const size_t end = static_cast<size_t>(first + lines);
    if (nextFree.size() < end) nextFree.resize(end, 0);
    rtl::Integer x = 0;
    // A column over several lines must clear the longest of them, which can leave a gap on the
    // shorter ones.
    for (size_t l = static_cast<size_t>(first); l < end; ++l) x = std::max(x, nextFree[l]);
    const bool visible = column->Visible();
    // A hidden column still gets a placement, of no width, but does not move the next free
    // position. The visible column after it may therefore start at the same place.
    const rtl::Integer width = visible ? column->Width() : 0;
    TColumnVdInRowPanelPlacement p;
    p.Left = x;
    p.Top = first * step;
    p.Width = width;
    // The row lines between the covered lines belong to the sub-cell; the one below its last line
    // does not.
    p.Height = lines * step - rowLine;
    p.DataCellLeft = x;
    p.DataCellWidth = width;
    // The grouping and tree area lies inside the title and footer sub-cells, left of the
    // data sub-cell.
    if (p.Left == 0) {
      p.Width += extra;
      p.DataCellLeft += extra;
    }
    column->SetRowPlacement(p);
    if (visible) {
      for (size_t l = static_cast<size_t>(first); l < end; ++l) nextFree[l] = x + width + colLine;
      masterWidth = std::max(masterWidth, p.Left + width);
      masterHeight = std::max(masterHeight, p.Top + p.Height);
    }
  }
  grid->SetGridMasterCellWidth(masterWidth);
  // With no visible column the master cell is still one line high, so the rows do not collapse.
  grid->SetGridMasterCellHeight(std::max(masterHeight, lineHeight));
}

// Scales the widths by Denominator / Divisor, Divisor being the total width they have now.
void TDBGridColumnsVd::ScaleWidths(rtl::Integer Divisor, rtl::Integer Denominator) {
  // A panel of hidden columns without lines measures 0: there is nothing to scale from.
  if (Divisor <= 0) return;
  // The vertical line the grid draws between columns: the base grid's own lines stay off in
  // a data grid, which draws them by dgColLines.
  const rtl::Integer g = FDBGrid->Options().Contains(dgColLines) ? FDBGrid->GridLineWidth() : 0;
  // Integer division would cut the quotients below to whole numbers.
  const double div = Divisor;
  const double den = Denominator;
  // Every edge is scaled from the placements as they stand, before any width moves them.
  std::vector<rtl::Integer> widths(static_cast<size_t>(Count()));
  for (rtl::Integer i = 0; i < Count(); ++i) {
    TColumnVd* column = Columns(i);
    const rtl::Integer w = column->Width();
    const rtl::Integer l = column->RowPlacement().Left;
    // The width is the distance between two rounded edges, so rounding does not add up along a
    // line. Scaling 100 to 75 with two columns of 49 and lines of 1 puts the shared edge at 37.5,
    // rounded to 38. The widths become 37 and 36, and with both lines they make exactly 75.
    widths[static_cast<size_t>(i)] = RoundEven((w + l + g) / div * den) - RoundEven(den * (l / div)) - g;
  }
  for (rtl::Integer i = 0; i < Count(); ++i) Columns(i)->SetWidth(widths[static_cast<size_t>(i)]);
  RelayoutCellsInRowPanel();
}

// Handles each line separately: the auto-fit columns that start on it share what its other columns
// leave of GridWidth, in proportion to their present widths.
void TDBGridColumnsVd::FixupAutoFitColWidths(rtl::Integer GridWidth) {
  const rtl::Integer line = FDBGrid->GridLineWidth();
  rtl::Integer lastLine = 0;
  for (rtl::Integer i = 0; i < Count(); ++i) lastLine = std::max(lastLine, Columns(i)->InRowLinePos());
  for (rtl::Integer j = 0; j <= lastLine; ++j) {
    rtl::Integer rest = GridWidth;
    rtl::Integer sum = 0;
    for (rtl::Integer i = 0; i < Count(); ++i) {
      TColumnVd* column = Columns(i);
      if (column->InRowLinePos() != j) continue;
      if (column->AutoFitColWidth())
        sum += column->Width() + line;
      else
        rest -= column->Width() + line;
    }
    // A line without auto-fit columns keeps its widths, and the division below never meets a zero
    // sum.
    if (sum <= 0) continue;
    double taken = 0;
    for (rtl::Integer i = 0; i < Count(); ++i) {
      TColumnVd* column = Columns(i);
      if (column->InRowLinePos() != j || !column->AutoFitColWidth()) continue;
      const rtl::Integer w = column->Width();
      // Again a difference of rounded edges. With no line width, a rest of 101 and three columns
      // of 10, the edges are 34, 67 and 101, so the widths are 34, 33 and 34.
      rtl::Integer width = RoundEven(rest * (taken + w) / sum) - RoundEven(rest * taken / sum);
      // A column squeezed to nothing could never be found or widened again.
      if (width == 0) width = 1;
      column->SetWidth(width);
      taken += w;
    }
  }
  // The placements still describe the old widths until this runs.
  RelayoutCellsInRowPanel();
}

void TCustomDBGridVd::SortColumnsByPanelPlacement() {
  if (!RowPanelActive()) return;
  TDBGridColumnsVd* columns = Columns();
  std::vector<TColumnVd*> order;
  order.reserve(static_cast<size_t>(columns->Count()));
  // The order is taken from a separate list because SetIndex moves columns within the collection
  // while it is being worked through.
  for (rtl::Integer i = 0; i < columns->Count(); ++i) order.push_back(columns->Columns(i));
  std::stable_sort(order.begin(), order.end(), [](TColumnVd* A, TColumnVd* B) {
    const TColumnVdInRowPanelPlacement& a = A->RowPlacement();
    const TColumnVdInRowPanelPlacement& b = B->RowPlacement();
    if (a.Left != b.Left) return a.Left < b.Left;
    if (a.Top != b.Top) return a.Top < b.Top;
    // A hidden column has no width, so the visible one after it can share its place. Putting the
    // hidden one first keeps it in front of its neighbour.
    return !A->Visible() && B->Visible();
  });
  columns->BeginUpdate();
  rtl::ScopeExit endUpdate([columns] { columns->EndUpdate(); });
  // Indexes are given in rising order, so each move leaves the columns already placed before it
  // where they are.
  for (size_t i = 0; i < order.size(); ++i) order[i]->SetIndex(static_cast<rtl::Integer>(i));
}

// --- Hit tests.

TColumnVd* TCustomDBGridVd::GetColumnInRowPanelAtPos(const gfx::TPoint& InCellPos, bool IsTitleTypeCell) {
  gfx::TPoint pos = InCellPos;
  // Placements run from the left, so a right-to-left point is mirrored: in a master cell 300 wide,
  // 40 becomes 260.
  if (UseRightToLeftAlignment()) pos.X = GridMasterCellWidth() - pos.X;
  const rtl::Integer colLine = ColLineWidth();
  const rtl::Integer rowLine = RowLineWidth();
  TDBGridColumnsVd* columns = Columns();
  for (rtl::Integer i = 0; i < columns->Count(); ++i) {
    TColumnVd* column = columns->Columns(i);
    gfx::TRect r = IsTitleTypeCell ? TitleSubCellRect(column->RowPlacement()) : DataSubCellRect(column->RowPlacement());
    // The line to the right of and below a sub-cell counts as part of it, so a point on a line
    // still finds a column. PtInRect leaves out the right and bottom edges: a cell of width 50
    // with a line of 1 takes positions 0 to 50.
    r.Right += colLine;
    r.Bottom += rowLine;
    // A hidden column's empty sub-cell still gets the line's width: it must not take the
    // point from the visible column starting at the same place.
    if (column->Visible() && gfx::PtInRect(r, pos)) return column;
  }
  return nullptr;
}

// Tests the title rectangles and also reports the one that was hit. ACellRect is overwritten for
// each column tried, so it means something only when a column is returned.
TColumnVd* TCustomDBGridVd::GetCellRectInRowPanelAtPos(const gfx::TPoint& InCellPos, gfx::TRect& ACellRect,
                                                       bool IncludeLines) {
  const rtl::Integer colLine = IncludeLines ? ColLineWidth() : 0;
  const rtl::Integer rowLine = IncludeLines ? RowLineWidth() : 0;
  ACellRect = gfx::TRect{};
  TDBGridColumnsVd* columns = Columns();
  for (rtl::Integer i = 0; i < columns->Count(); ++i) {
    TColumnVd* column = columns->Columns(i);
    ACellRect = TitleSubCellRect(column->RowPlacement());
    ACellRect.Right += colLine;
    ACellRect.Bottom += rowLine;
    if (column->Visible() && gfx::PtInRect(ACellRect, InCellPos)) return column;
  }
  return nullptr;
}

// --- The current sub-cell.

void TCustomDBGridVd::SetOriginCol(rtl::Integer Value) {
  if (Value != Col()) FocusCell(Value, Row(), true);
}

void TCustomDBGridVd::SetInRowPanelCol(rtl::Integer Index) {
  // Without this test, selecting the current column again would reload its editor.
  if (Index == FColumnsState.InRowPanelCol) return;
  ScrollToPanelColumn(Index);
  FColumnsState.InRowPanelCol = Index;
  // The grid cell stays the same: the editor must reload for the other column.
  InvalidateEditor();
  // The old and the new sub-cell lie in the same grid row, so one call repaints both.
  InvalidateRow(Row());
}

// Both tests measure from the position at the start: a sub-cell wider than the view ends
// with its start in view.
void TCustomDBGridVd::ScrollToPanelColumn(rtl::Integer Index) {
  // Without a window there is no client area to scroll within.
  if (!HandleAllocated()) return;
  TDBGridColumnsVd* columns = Columns();
  if (columns == nullptr || Index < 0 || Index >= columns->Count()) return;
  TGridAxisDataVd* axis = HorzAxis();
  const bool mirrored = UseRightToLeftAlignment();
  const rtl::Int64 visibleLen = axis->RolClientLen();
  const rtl::Int64 maxStart = axis->RolLen() - visibleLen;
  const rtl::Int64 start = HorzRolStartVisPos();
  // Works in left-to-right terms whatever the alignment. With a length of 1000 and a view of 300,
  // a mirrored start of 600 is position 100, and scrolling to 150 sets 550.
  const rtl::Int64 v = mirrored ? maxStart - start : start;
  auto scrollTo = [&](rtl::Int64 Target) { SetLeftPos(mirrored ? maxStart - Target : Target); };
  const TColumnVdInRowPanelPlacement& p = columns->Columns(Index)->RowPlacement();
  const rtl::Int64 d = p.DataCellLeft;
  const rtl::Int64 dw = p.DataCellWidth;
  if (d + dw > v + ClientWidth()) {
    // Brings the sub-cell's right edge and its line to the end of the view: a cell at 400, 100
    // wide, in a view of 300 with a line of 1 gives 201.
    rtl::Int64 target = d + dw - visibleLen + ColLineWidth();
    if (dw > visibleLen) target = d;
    scrollTo(target);
  }
  if (d < v) scrollTo(d);
}

void TCustomDBGridVd::FocusCell(rtl::Integer ACol, rtl::Integer ARow, bool MoveAnchor) {
  if (!RowPanelActive()) {
    TCustomDBAxisGridVd::FocusCell(ACol, ARow, MoveAnchor);
    return;
  }
  // The panel scrolls to its sub-cell, never to the whole master cell.
  MoveCurrent(ACol, ARow, false, false);
  ScrollToPanelColumn(SelectedIndex());
  // This path does not go through the base method, so it updates the editor and raises the click
  // itself.
  UpdateEdit();
  Click();
}

// --- The base grid's settings a panel changes.

bool TCustomDBGridVd::IsSmoothHorzScroll() {
  if (HorzScrollBar() == nullptr) return TCustomDBAxisGridVd::IsSmoothHorzScroll();
  // The panel is a single grid column: scrolling by whole columns could never bring its middle
  // into view.
  return HorzScrollBar()->SmoothStep() || RowPanelActive();
}

bool TCustomDBGridVd::IsSmoothVertScroll() {
  if (VertScrollBar() == nullptr) return TCustomDBAxisGridVd::IsSmoothVertScroll();
  return VertScrollBar()->SmoothStep();
}

void TCustomDBGridVd::CalcDrawenSizingPos() {
  if (RowPanelActive()) return;
  TCustomDBAxisGridVd::CalcDrawenSizingPos();
}

TGridOptionsVd TCustomDBGridVd::GetActualGridOptions() {
  // Outside the designer the options stand as they were set; in the designer they are built
  // afresh, whatever was set.
  if (!ComponentState().Contains(rtl::csDesigning)) return TCustomGridVd::Options();
  TGridOptionsVd result{goColSizingVd};
  if (Columns()->State() == csCustomized) result.Include(goColMovingVd);
  if (RowPanelActive()) result.Include(goRowSizingVd);
  return result;
}

// --- Painting.

void TCustomDBGridVd::DrawMasterCellLines(const gfx::TRect& Master, const gfx::TRect& Cell) {
  gfx::TCanvas* canvas = Canvas();
  // Only lines between sub-cells are drawn here: one that reaches the master cell's edge gets none
  // on that side.
  if (Options().Contains(dgRowLines) && Cell.Bottom < Master.Bottom) {
    canvas->MoveTo(Cell.Left, Cell.Bottom);
    // LineTo leaves out its end point, so the extra pixel carries the line across the corner where
    // it meets the column line.
    canvas->LineTo(Cell.Right + 1, Cell.Bottom);
  }
  if (Options().Contains(dgColLines) && Cell.Right < Master.Right) {
    const int x = UseRightToLeftAlignment() ? Cell.Right + 1 : Cell.Right;
    canvas->MoveTo(x, Cell.Top);
    canvas->LineTo(x, Cell.Bottom + 1);
  }
}

gfx::TColor TCustomDBGridVd::DataMasterCellLineColor(rtl::Integer ARow) {
  gfx::TCustomStyleServices* style = gfx::StyleServices();
  const gfx::TColor bright = style->GetSystemColor(GridLineParams()->GetBrightColor());
  // Whole-number division gives the line count: with a line height of 17, a master cell of 35
  // holds two lines and is softened, while one of 17 is not.
  const rtl::Integer lineHeight = InRowPanelLineHeight();
  // Lines inside a record of several lines are softened, except in the current record.
  if (ARow != Row() && lineHeight > 0 && GridMasterCellHeight() / lineHeight > 1)
    return MixColorsByPercentVd(bright, style->GetSystemColor(gfx::clWindow), 66);
  return bright;
}

namespace {

// The state of one sub-cell of a title or data master cell.
TGridDrawState SubCellState(TCustomDBGridVd* Grid, TGridDrawState State, rtl::Integer ARow, rtl::Integer Index,
                            bool Data) {
  // The incoming state describes the whole master cell. What can differ between sub-cells is
  // removed here and then decided again for the one at Index.
  State.Exclude(gdSelected);
  State.Exclude(gdFocused);
  State.Exclude(gdHotTrack);
  if (Data) State.Exclude(gdCurrent);
  const bool currentRow = ARow == Grid->Row();
  const bool selectedCol = Index == Grid->SelectedIndex();
  if (Data && currentRow && selectedCol) State.Include(gdCurrent);
  // With dgRowSelect the focus covers every sub-cell of the current row, while gdSelected below
  // stays with the current column.
  if (GridIsActiveControl(Grid) && currentRow && (selectedCol || Grid->Options().Contains(dgRowSelect)))
    State.Include(gdFocused);
  if (currentRow && selectedCol) State.Include(gdSelected);
  const TGridCoord hot = Grid->HotTrackCell();
  // The hot cell is numbered as if each column had its own grid column: with an indicator offset
  // of 1, the column with index 3 is hot at X 4.
  if (hot.X == Grid->IndicatorOffset() + Index && hot.Y == ARow) State.Include(gdHotTrack);
  return State;
}

}  // namespace

void TCustomDBGridVd::DrawTitleMasterCell(rtl::Integer ACol, rtl::Integer ARow, const TCellAreaTypeVd& AreaType,
                                          TGridDrawState AState, const gfx::TRect& ARect, rtl::Integer AreaRow,
                                          rtl::Integer) {
  gfx::TCanvas* canvas = Canvas();
  canvas->Brush()->SetStyle(gfx::bsSolid);
  canvas->Brush()->SetColor(ColumnDefValues()->Title()->Color());
  // Filling the whole cell first covers the gaps that lines of different length leave without a
  // sub-cell.
  canvas->FillRect(ARect);
  TDBGridColumnsVd* columns = Columns();
  for (rtl::Integer i = 0; i < columns->Count(); ++i) {
    TColumnVd* column = columns->Columns(i);
    if (!column->Visible()) continue;
    const gfx::TRect r = Shifted(TitleSubCellRect(column->RowPlacement()), ARect);
    // Set again for each column, so a pen colour left by drawing the previous cell cannot reach
    // the next one's lines.
    canvas->Pen()->SetColor(GridLineParams()->GetDarkColor());
    DrawMasterCellLines(ARect, r);
    // The column index i takes the place of the area column, which for a panel names the whole
    // master cell and is ignored here.
    DrawTitleCell(ACol, ARow, AreaType, SubCellState(this, AState, ARow, i, false), r, AreaRow, i);
  }
}

// A group row is one band over the whole master cell; a record row shows its levels' bands in
// front of the sub-cells.
void TCustomDBGridVd::DrawDataMasterCell(rtl::Integer ACol, rtl::Integer ARow, const TCellAreaTypeVd& AreaType,
                                         TGridDrawState AState, const gfx::TRect& ARect, rtl::Integer AreaRow,
                                         rtl::Integer) {
  gfx::TCanvas* canvas = Canvas();
  canvas->Brush()->SetStyle(gfx::bsSolid);
  canvas->Brush()->SetColor(Color());
  gfx::TRect fill = ARect;
  if (GroupingRowsShowing() && AreaRow >= 0 && AreaRow < InstantReadRecordCount()) {
    auto reading = InstantRead(AreaRow);
    TGroupDataTreeNodeVd* node = InstantReadCurDataNode();
    if (node != nullptr && node->NodeType() == dntDataGroupVd) {
      TColumnVd* first = nullptr;
      for (rtl::Integer i = 0; first == nullptr && i < Columns()->Count(); ++i)
        if (Columns()->Columns(i)->Visible()) first = Columns()->Columns(i);
      // The band spans all columns, but the drawing call needs one: the first visible column
      // stands in, or index 0 if all are hidden.
      DrawGroupRowCell(ACol, ARow, AreaType, AState, ARect, AreaRow, first != nullptr ? first->Index() : 0, node);
      return;
    }
    if (node != nullptr && node->NodeType() == dntDataSetRecordVd) {
      DrawGroupIndent(ACol, ARow, ARect, AreaRow, node->Level(), false);
      // The fill starts to the right of the bands just drawn so as not to wipe them out. The limit
      // keeps the rectangle from turning inside out when the cell is narrower than the indent.
      fill.Left = std::min(fill.Right, fill.Left + ExtraFirstColumnWidth());
      // Drawing the indent may leave another brush colour, so the grid's is set again before the
      // fill.
      canvas->Brush()->SetColor(Color());
    }
  }
  canvas->FillRect(fill);
  const gfx::TColor lineColor = DataMasterCellLineColor(ARow);
  TDBGridColumnsVd* columns = Columns();
  for (rtl::Integer i = 0; i < columns->Count(); ++i) {
    TColumnVd* column = columns->Columns(i);
    if (!column->Visible()) continue;
    const gfx::TRect r = Shifted(DataSubCellRect(column->RowPlacement()), ARect);
    canvas->Pen()->SetColor(lineColor);
    DrawMasterCellLines(ARect, r);
    DrawDataCell(ACol, ARow, AreaType, SubCellState(this, AState, ARow, i, true), r, AreaRow, i);
  }
}

void TCustomDBGridVd::DrawFooterMasterCell(rtl::Integer ACol, rtl::Integer ARow, const TCellAreaTypeVd& AreaType,
                                           TGridDrawState AState, const gfx::TRect& ARect, rtl::Integer AreaRow,
                                           rtl::Integer) {
  gfx::TCanvas* canvas = Canvas();
  canvas->Brush()->SetStyle(gfx::bsSolid);
  canvas->Brush()->SetColor(Color());
  canvas->FillRect(ARect);
  TDBGridColumnsVd* columns = Columns();
  for (rtl::Integer i = 0; i < columns->Count(); ++i) {
    TColumnVd* column = columns->Columns(i);
    if (!column->Visible()) continue;
    // Footers use the title rectangles, so the first footer sub-cell reaches under the grouping
    // and tree area.
    const gfx::TRect r = Shifted(TitleSubCellRect(column->RowPlacement()), ARect);
    canvas->Pen()->SetColor(GridLineParams()->GetBrightColor());
    DrawMasterCellLines(ARect, r);
    // AState goes on unchanged: footer sub-cells are not told apart as current, focused or hot.
    DrawFooterCell(ACol, ARow, AreaType, AState, r, AreaRow, i);
  }
}

}  // namespace vd
