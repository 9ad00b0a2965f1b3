/*
 * Paints a record's master cell as a set of column sub-cells, and maps between those sub-cells and
 * points, scroll positions and the editor's rectangle. Placements come from the host relative to
 * the master cell and are shifted to the canvas only when drawn. Each master cell kind passes
 * through one routine that fills the background, then gives every visible column its lines, draw
 * state and painting by the host. The master cell size has to be set before mirrored hit tests and
 * data painting, which read it. The current column and the editor's place are separate state:
 * changing one leaves the other alone.
 */
#include "grids/dbgrid/parts/row_panel_part.h"

#include <algorithm>

#include "components/tools/painting/color_math.h"
#include "platform/gfx/style.h"

namespace vd {

namespace {

gfx::TRect TitleSubCellRect(const TColumnVdInRowPanelPlacement& P) {
  return gfx::TRect{P.Left, P.Top, P.Left + P.Width, P.Top + P.Height};
}

// Title and data sub-cells share top and height but have their own left and width, so a hit test
// must use the rectangle of the cell kind it is asked about.
gfx::TRect DataSubCellRect(const TColumnVdInRowPanelPlacement& P) {
  return gfx::TRect{P.DataCellLeft, P.Top, P.DataCellLeft + P.DataCellWidth, P.Top + P.Height};
}

gfx::TRect Shifted(gfx::TRect R, const gfx::TRect& Origin) {
  R.Left += Origin.Left;
  R.Right += Origin.Left;
  R.Top += Origin.Top;
  R.Bottom += Origin.Top;
  return R;
}

}  // namespace

// --- The current sub-cell.

void TDBGridRowPanelPartVd::SetCurrentColumn(rtl::Integer Index) {
  // Setting the same index again neither scrolls nor reloads the editor; a caller that wants the
  // column back in view calls ScrollToColumn itself.
  if (Index == FCurrentColumn) return;
  ScrollToColumn(Index);
  FCurrentColumn = Index;
  // The grid cell stays the same: the editor must reload for the other column.
  FHost->CurrentSubCellChanged();
}

// Both tests measure from the position at the start: a sub-cell wider than the view ends
// with its start in view.
void TDBGridRowPanelPartVd::ScrollToColumn(rtl::Integer Index) {
  const TDBGridRowPanelScrollVd scroll = FHost->PanelScroll();
  if (!scroll.HandleAllocated) return;
  // An index such as -1 scrolls nothing, yet SetCurrentColumn still stores it and notifies the
  // host.
  if (Index < 0 || Index >= FHost->PanelColumnCount()) return;
  const TDBGridRowPanelLookVd look = FHost->RowPanelLook();
  const bool mirrored = look.RightToLeft;
  const rtl::Int64 maxStart = scroll.Len - scroll.VisibleLen;
  // Placements count from the reading start, so a mirrored position is turned round first and
  // turned back in scrollTo. With Len 1000 and VisibleLen 300, maxStart is 700: Start 700 gives v
  // 0, and a target of 100 becomes SetLeftPos(600).
  const rtl::Int64 v = mirrored ? maxStart - scroll.Start : scroll.Start;
  auto scrollTo = [&](rtl::Int64 Target) { FHost->SetLeftPos(mirrored ? maxStart - Target : Target); };
  const TColumnVdInRowPanelPlacement p = FHost->PanelColumn(Index).Placement;
  const rtl::Int64 d = p.DataCellLeft;
  const rtl::Int64 dw = p.DataCellWidth;
  if (d + dw > v + scroll.ClientWidth) {
    // Puts the sub-cell's far edge and its line at the end of the view: d 500, dw 100, VisibleLen
    // 300 and a line of 1 give 301.
    rtl::Int64 target = d + dw - scroll.VisibleLen + look.ColLineWidth;
    if (dw > scroll.VisibleLen) target = d;
    scrollTo(target);
  }
  if (d < v) scrollTo(d);
}

// --- Hit tests.

rtl::Integer TDBGridRowPanelPartVd::ColumnAt(const gfx::TPoint& InCellPos, bool IsTitleTypeCell) {
  const TDBGridRowPanelLookVd look = FHost->RowPanelLook();
  gfx::TPoint pos = InCellPos;
  // Mirrors the point rather than every rectangle: in a master cell 400 wide, X 30 is tested as
  // 370.
  if (look.RightToLeft) pos.X = FMasterCellWidth - pos.X;
  const rtl::Integer count = FHost->PanelColumnCount();
  for (rtl::Integer i = 0; i < count; ++i) {
    const TDBGridRowPanelColumnVd column = FHost->PanelColumn(i);
    gfx::TRect r = IsTitleTypeCell ? TitleSubCellRect(column.Placement) : DataSubCellRect(column.Placement);
    // The line right of and below a sub-cell belongs to it; otherwise a point on a line would hit
    // no column.
    r.Right += look.ColLineWidth;
    r.Bottom += look.RowLineWidth;
    // A hidden column's empty sub-cell still gets the line's width: it must not take the
    // point from the visible column starting at the same place.
    if (column.Visible && gfx::PtInRect(r, pos)) return i;
  }
  return -1;
}

rtl::Integer TDBGridRowPanelPartVd::CellRectAt(const gfx::TPoint& InCellPos, gfx::TRect& ACellRect, bool IncludeLines) {
  const TDBGridRowPanelLookVd look = FHost->RowPanelLook();
  const rtl::Integer colLine = IncludeLines ? look.ColLineWidth : 0;
  const rtl::Integer rowLine = IncludeLines ? look.RowLineWidth : 0;
  // Stays empty when there are no columns, as the loop then never assigns it.
  ACellRect = gfx::TRect{};
  const rtl::Integer count = FHost->PanelColumnCount();
  for (rtl::Integer i = 0; i < count; ++i) {
    const TDBGridRowPanelColumnVd column = FHost->PanelColumn(i);
    ACellRect = TitleSubCellRect(column.Placement);
    ACellRect.Right += colLine;
    ACellRect.Bottom += rowLine;
    if (column.Visible && gfx::PtInRect(ACellRect, InCellPos)) return i;
  }
  return -1;
}

// --- Painting.

void TDBGridRowPanelPartVd::DrawTitleMasterCell(const TDBGridPartCellVd& Cell) {
  DrawSubCells(Cell, mkTitleVd, FHost->RowPanelLook().TitleColor, Cell.Rect);
}

// A group row is one band over the whole master cell; a record row shows its levels' bands in
// front of the sub-cells.
void TDBGridRowPanelPartVd::DrawDataMasterCell(const TDBGridPartCellVd& Cell) {
  const gfx::TColor color = FHost->RowPanelLook().Color;
  gfx::TCanvas* canvas = FHost->Canvas();
  canvas->Brush()->SetStyle(gfx::bsSolid);
  canvas->Brush()->SetColor(color);
  gfx::TRect fill = Cell.Rect;
  // The band comes before the sub-cells, and the fill below must not cover it: a group row stops
  // here, a record moves the fill's left edge past the band.
  switch (FHost->DrawGroupBand(Cell, FirstVisibleColumn())) {
    case rpgbGroupRowVd:
      return;
    case rpgbRecordVd:
      // The clamp keeps the fill from turning inside out when the cell is narrower than the
      // grouping area.
      fill.Left = std::min(fill.Right, fill.Left + FHost->RowPanelLook().ExtraFirstColumnWidth);
      break;
    case rpgbNoneVd:
      break;
  }
  DrawSubCells(Cell, mkDataVd, color, fill);
}

// Footers use the title placements, since only the data kind selects the data rectangles.
void TDBGridRowPanelPartVd::DrawFooterMasterCell(const TDBGridPartCellVd& Cell) {
  DrawSubCells(Cell, mkFooterVd, FHost->RowPanelLook().Color, Cell.Rect);
}

void TDBGridRowPanelPartVd::DrawSubCells(const TDBGridPartCellVd& Cell, TMasterKindVd Kind, gfx::TColor Background,
                                         const gfx::TRect& Fill) {
  gfx::TCanvas* canvas = FHost->Canvas();
  canvas->Brush()->SetStyle(gfx::bsSolid);
  canvas->Brush()->SetColor(Background);
  canvas->FillRect(Fill);
  const TDBGridRowPanelLookVd look = FHost->RowPanelLook();
  const TDBGridRowPanelCursorVd cursor = FHost->RowPanelCursor();
  const gfx::TColor pen = Kind == mkTitleVd  ? look.DarkLineColor
                          : Kind == mkDataVd ? DataLineColor(Cell.ARow, look)
                                             : look.BrightLineColor;
  const rtl::Integer count = FHost->PanelColumnCount();
  for (rtl::Integer i = 0; i < count; ++i) {
    const TDBGridRowPanelColumnVd column = FHost->PanelColumn(i);
    if (!column.Visible) continue;
    // The copy keeps the master cell's row and other fields; only the rectangle, column index and
    // state become the sub-cell's own.
    TDBGridPartCellVd sub = Cell;
    sub.Rect =
        Shifted(Kind == mkDataVd ? DataSubCellRect(column.Placement) : TitleSubCellRect(column.Placement), Cell.Rect);
    sub.AreaCol = i;
    // Footer sub-cells keep the state the master cell paints in.
    if (Kind != mkFooterVd) sub.State = SubCellState(Cell.State, Cell.ARow, i, Kind == mkDataVd, cursor);
    // Set again for each column, because the host's painting in between shares this canvas and may
    // leave another pen colour.
    canvas->Pen()->SetColor(pen);
    DrawMasterCellLines(Cell.Rect, sub.Rect, look);
    FHost->DrawSubCell(sub);
  }
}

void TDBGridRowPanelPartVd::DrawMasterCellLines(const gfx::TRect& Master, const gfx::TRect& Cell,
                                                const TDBGridRowPanelLookVd& Look) {
  gfx::TCanvas* canvas = FHost->Canvas();
  // Only inner lines are drawn: a sub-cell that reaches the master cell's edge gets none there.
  // LineTo leaves out its end point, so the extra 1 paints the corner pixel.
  if (Look.RowLines && Cell.Bottom < Master.Bottom) {
    canvas->MoveTo(Cell.Left, Cell.Bottom);
    canvas->LineTo(Cell.Right + 1, Cell.Bottom);
  }
  if (Look.ColLines && Cell.Right < Master.Right) {
    const int x = Look.RightToLeft ? Cell.Right + 1 : Cell.Right;
    canvas->MoveTo(x, Cell.Top);
    canvas->LineTo(x, Cell.Bottom + 1);
  }
}

gfx::TColor TDBGridRowPanelPartVd::DataLineColor(rtl::Integer ARow, const TDBGridRowPanelLookVd& Look) {
  gfx::TCustomStyleServices* style = gfx::StyleServices();
  const gfx::TColor bright = style->GetSystemColor(Look.BrightLineColor);
  const rtl::Integer lineHeight = FHost->InRowPanelLineHeight();
  // Lines inside a record of several lines are softened, except in the current record.
  if (ARow != FHost->RowPanelCursor().Row && lineHeight > 0 && FMasterCellHeight / lineHeight > 1)
    return MixColorsByPercentVd(bright, style->GetSystemColor(gfx::clWindow), 66);
  return bright;
}

TGridDrawState TDBGridRowPanelPartVd::SubCellState(TGridDrawState State, rtl::Integer ARow, rtl::Integer Index,
                                                   bool Data, const TDBGridRowPanelCursorVd& Cursor) {
  // The incoming state describes the whole master cell, so these flags are cleared and worked out
  // again per column; otherwise every sub-cell would look selected or hot together. Titles keep
  // the gdCurrent they came with.
  State.Exclude(gdSelected);
  State.Exclude(gdFocused);
  State.Exclude(gdHotTrack);
  if (Data) State.Exclude(gdCurrent);
  const bool currentRow = ARow == Cursor.Row;
  const bool selectedCol = Index == Cursor.SelectedIndex;
  if (Data && currentRow && selectedCol) State.Include(gdCurrent);
  // With RowSelect every sub-cell of the current row is focused, while gdSelected stays with the
  // selected column.
  if (Cursor.ActiveControl && currentRow && (selectedCol || Cursor.RowSelect)) State.Include(gdFocused);
  if (currentRow && selectedCol) State.Include(gdSelected);
  // The hot cell is in grid columns, which count the indicator: with an offset of 1, column 2
  // matches X 3.
  if (Cursor.HotTrackCell.X == Cursor.IndicatorOffset + Index && Cursor.HotTrackCell.Y == ARow)
    State.Include(gdHotTrack);
  return State;
}

rtl::Integer TDBGridRowPanelPartVd::FirstVisibleColumn() {
  const rtl::Integer count = FHost->PanelColumnCount();
  for (rtl::Integer i = 0; i < count; ++i)
    if (FHost->PanelColumn(i).Visible) return i;
  // Also the answer when no column is visible or none exists, so 0 does not prove that column 0
  // can be drawn.
  return 0;
}

// --- The cell editor's sub-cell.

void TDBGridRowPanelPartVd::SetEditorPlace(rtl::Integer DataCol, rtl::Integer ARow) {
  FEditorColumn = DataCol;
  FEditorRow = ARow;
}

void TDBGridRowPanelPartVd::EditorHidden() {
  // Must come before the place is forgotten, which sets the row to -1.
  if (FEditorRow >= 0) FHost->InvalidateMasterCell(FEditorRow);
  ForgetEditorPlace();
}

// DataCol goes to the host unchecked, so it must be a valid column index. Margins and the detail
// sign are taken off in reading order, before any mirroring.
gfx::TRect TDBGridRowPanelPartVd::EditorRect(rtl::Integer DataCol) {
  constexpr rtl::Integer kDetailSignWidth = 18;
  const TColumnVdInRowPanelPlacement p = FHost->PanelColumn(DataCol).Placement;
  const TDBGridRowPanelEditorFrameVd frame = FHost->EditorFrame(DataCol);
  rtl::Integer left = p.DataCellLeft + frame.LeftMargin;
  const rtl::Integer right = p.DataCellLeft + p.DataCellWidth - frame.RightMargin;
  // A sub-cell with 18 pixels or less left gives up no room for the sign, so the editor keeps some
  // width.
  if (frame.DetailSign && right - left > kDetailSignWidth) left += kDetailSignWidth;
  const gfx::TPoint origin = frame.Origin;
  gfx::TRect r;
  if (FHost->RowPanelLook().RightToLeft) {
    // The panel reads from the right: the sub-cell mirrors within the client area.
    r = gfx::TRect{frame.ClientWidth - origin.X - right, origin.Y + p.Top, frame.ClientWidth - origin.X - left,
                   origin.Y + p.Top + p.Height};
  } else {
    r = gfx::TRect{origin.X + left, origin.Y + p.Top, origin.X + right, origin.Y + p.Top + p.Height};
  }
  // Margins wider than the sub-cell leave a zero width, not a negative one.
  if (r.Left > r.Right) r.Left = r.Right;
  // Only the top moves, so a partly scrolled row gets a shorter editor instead of a shifted one.
  if (frame.BelowTopRow) r.Top = std::max<rtl::Integer>(r.Top, frame.FixedBoundary);
  return r;
}

}  // namespace vd
