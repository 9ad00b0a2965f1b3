// Grouped rows on the screen. A group row is painted whole, glyph, text and footer values, by
// the first of its cells a paint pass reaches; the records and footers under a group get one
// band per enclosing level in front of their first visible column, in that level's colour,
// so that the groups read as nested blocks.

#include <algorithm>

#include "components/grid/layout/grid_axis.h"
#include "components/tools/painting/cell_drawing.h"
#include "components/tools/painting/clip_region.h"
#include "grids/axis/grouping/group_data_tree.h"
#include "grids/axis/grouping/group_footers.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/columns.h"
#include "grids/dbgrid/grouping/data_grouping.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/dbgrid_state.h"
#include "grids/dbgrid/centre/dbgrid_style.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/grid_settings.h"
#include "grids/dbgrid/layout/layout_steps.h"
#include "grids/dbgrid/paint/line_params.h"
#include "grids/dbgrid/paint/paint_steps.h"
#include "platform/gfx/canvas.h"
#include "platform/gfx/style.h"
#include "platform/rtl/scope.h"
#include "platform/ui/forms.h"

namespace vd {

namespace {

// One level's band, and the width of a group row's expand glyph.
constexpr rtl::Integer kLevelBand = 18;
// The tree painter's codes of a lone node box, expanded and collapsed.
constexpr int kExpandedBox = 4;
constexpr int kCollapsedBox = 9;
// Far beyond any window: a column scrolled that far off still places the row's parts.
constexpr rtl::Int64 kCoordLimit = 1 << 24;

// An empty or inverted rectangle paints nothing, and the callers lean on that: a line of zero
// width or a text area squeezed to nothing needs no test of its own. The canvas keeps the solid
// brush and the colour afterwards.
void FillWith(gfx::TCanvas* Canvas, const gfx::TRect& R, gfx::TColor Color) {
  if (R.Right <= R.Left || R.Bottom <= R.Top) return;
  Canvas->Brush()->SetStyle(gfx::bsSolid);
  Canvas->Brush()->SetColor(Color);
  Canvas->FillRect(R);
}

// Climbs the parents until the level is no deeper than the one asked for. Node itself is the
// answer when it already stands at Level: from a node at level 3, asking for 3 gives the node,
// asking for 1 gives its grandparent.
TGroupDataTreeNodeVd* AncestorAt(TGroupDataTreeNodeVd* Node, rtl::Integer Level) {
  while (Node != nullptr && Node->Level() > Level) Node = Node->Parent();
  // A node that starts above Level has no ancestor there, so the answer is nil, as it is for a nil
  // Node.
  return Node != nullptr && Node->Level() == Level ? Node : nullptr;
}

// Whether the group at tree level Band around Node closes with Node's row: the next row
// stands at that level or above, or is the group's own footer, which shows the band only
// while footers are shifted.
bool GroupClosesAfter(TGroupDataTreeNodeVd* Node, TGroupDataTreeNodeVd* Next, rtl::Integer Band, bool Shift) {
  // After the last row every band closes. Otherwise a record at level 3 followed by a group row at
  // level 2 closes band 2 (2 <= 2) but not band 1 (2 > 1).
  if (Next == nullptr || Next->Level() <= Band) return true;
  // The parent is compared because the footer of a group nested deeper also comes next at times,
  // and that one must not close the outer band.
  return !Shift && Next->NodeType() == dntDataGroupFooterVd && Next->Parent() == AncestorAt(Node, Band);
}

// The first footer of the level that shows, nil when none does.
TGridDataGroupFooterVd* FirstVisibleFooter(TGridDataGroupLevelVd* Level) {
  TGridDataGroupFootersVd* footers = Level->UsedFooters();
  if (footers == nullptr) return nullptr;
  for (rtl::Integer i = 0; i < footers->Count(); ++i)
    if (footers->Items(i)->Visible()) return footers->Items(i);
  return nullptr;
}

// Nil stands both for a missing footer and for a column without an item in it. Footer rows pass
// their footer unchecked and take the footer's or the grid's own font and colour on nil; group
// rows fill the cell with the row's colour.
TGridDataGroupFooterColumnItemVd* ItemOfColumn(TGridDataGroupFooterVd* Footer, TColumnVd* Column) {
  if (Footer == nullptr) return nullptr;
  const rtl::Integer index = Footer->ColumnItems()->ItemIndexByColumn(Column);
  return index >= 0 ? Footer->ColumnItems()->Items(index) : nullptr;
}

// One group row as its painting steps share it: the row's node and level, its vertical
// extent, the line under it, and what the row's parameters made of its text and colour.
struct TGroupRowPaintVd {
  gfx::TCanvas* Canvas = nullptr;
  TDBGridVdDataGroupsVd* Grouping = nullptr;
  TGroupDataTreeNodeVd* Node = nullptr;
  TGridDataGroupLevelVd* Level = nullptr;
  TDBGridLineParamsVd* Lines = nullptr;
  gfx::TColor LineColor = gfx::clNone;
  // Whether a line belongs under the row at all. The painting steps test it before they fill the
  // strip between ContentBottom and Bottom.
  bool LineDue = false;
  bool Custom = false;
  rtl::Integer Top = 0;
  rtl::Integer Bottom = 0;
  // Splits the row: Top to ContentBottom holds bands, glyph, text and footer values, ContentBottom
  // to Bottom holds the line. Both ends are equal when there is no line.
  rtl::Integer ContentBottom = 0;
  // The whole row's places, measured by the cell that paints it.
  bool Shift = false;
  rtl::Integer NodeLevel = 0;
  rtl::Integer Left = 0;
  rtl::Integer Right = 0;
  // Its left edge ends the enclosing levels' bands, and its right edge is where the image or the
  // text starts.
  gfx::TRect GlyphBox{};
  // What the row's parameters and their event decided.
  rtl::String Text;
  TGridDrawState State;
  gfx::TColor Color = gfx::clNone;
  bool Highlighted = false;
  // The grid's one parameter object, not a copy for this row. It is filled by ApplyGroupRowParams
  // and read again later for the image index and for the font after the footers.
  TGroupRowParamsVd* Params = nullptr;
  gfx::TCustomImageList* Images = nullptr;
  bool Image = false;
  // Rows of their own height write at the bottom, on their last line; an image keeps the
  // text at the top beside it.
  rtl::Integer DX = 2;
  rtl::Integer DY = 0;
  ui::TTextLayout Layout = ui::tlTop;
};

}  // namespace

// The steps of painting a group row, sharing the row's places and parameters, and the
// geometry of the row band.
class TCustomDBGridVd::TGroupRowPainterVd {
 public:
  explicit TGroupRowPainterVd(TCustomDBGridVd& Grid) : G(Grid) {}
  // The row band's left and right ends in client coordinates: from the first scrolling column
  // (the frozen area's start with frozen columns) to the end of the last visible column.
  [[nodiscard]] rtl::Integer GroupRowBandLeft();
  [[nodiscard]] rtl::Integer GridColumnLeft(rtl::Integer ACol);
  // Whether Node was painted already in this paint pass.
  [[nodiscard]] bool GroupRowDrawn(TGroupDataTreeNodeVd* Node) const;
  // The footer cell of column Column inside a group row.
  void DrawGroupRowFooterCell(TGroupDataTreeNodeVd* FooterNode, TGridDataGroupFooterColumnItemVd* Item,
                              TColumnVd* Column, const gfx::TRect& ARect, rtl::Integer DataRow, TGridDrawState State,
                              ui::TTextLayout Layout, rtl::Integer DY);
  TGroupRowPaintVd GroupRowPaintOf(TDBGridVdDataGroupsVd* Grouping, TGroupDataTreeNodeVd* Node,
                                   TGridDataGroupLevelVd* Level, const gfx::TRect& ARect);
  // A level's colour; the window colour follows a custom style.
  gfx::TColor GroupLevelColor(const TGroupRowPaintVd& Row, TGridDataGroupLevelVd* Level);
  void PlaceGroupRow(TGroupRowPaintVd& Row, rtl::Integer ACol);
  void PaintGroupRowBands(const TGroupRowPaintVd& Row, rtl::Integer DataRow);
  void ApplyGroupRowParams(TGroupRowPaintVd& Row, rtl::Integer DataCol, rtl::Integer DataRow);
  void PaintGroupRowGlyph(const TGroupRowPaintVd& Row);
  rtl::Integer PaintGroupRowFooters(const TGroupRowPaintVd& Row, rtl::Integer DataRow);
  void PaintGroupRowText(const TGroupRowPaintVd& Row, rtl::Integer ACol, rtl::Integer ARow, rtl::Integer TextRight);

 private:
  TCustomDBGridVd& G;
};

// --- Geometry.

rtl::Integer TCustomDBGridVd::TGroupRowPainterVd::GridColumnLeft(rtl::Integer ACol) {
  TGridAxisDataVd* axis = G.HorzAxis();
  // Fixed columns do not scroll, so their place is counted from the start of the client area.
  if (ACol < G.FixedColCount()) return axis->GridClientStart() + axis->GetFixedCelPos(ACol);
  // A scrolling column starts at the fixed boundary, less the scrolled distance, plus the widths
  // of the scrolling columns before it. With the boundary at 100, 30 scrolled away and 150 of
  // columns before it, the column starts at 220. The result is negative for a column scrolled far
  // to the left.
  const rtl::Int64 left =
      axis->FixedBoundary() - axis->RolStartVisPos() + G.GetColsWidth(G.FixedColCount(), ACol - G.FixedColCount());
  // The clamp comes before the narrowing, so a huge scroll position cannot wrap round to the other
  // side of the window.
  return static_cast<rtl::Integer>(std::clamp<rtl::Int64>(left, -kCoordLimit, kCoordLimit));
}

rtl::Integer TCustomDBGridVd::TGroupRowPainterVd::GroupRowBandLeft() {
  // With frozen columns the band starts right after the indicator and stands still. Without them
  // it starts at the first scrolling column, and the whole row, bands and glyph included, moves
  // with the scroll.
  return GridColumnLeft(G.FrozenCols() > 0 ? G.IndicatorOffset() : G.FixedColCount());
}

bool TCustomDBGridVd::TGroupRowPainterVd::GroupRowDrawn(TGroupDataTreeNodeVd* Node) const {
  // DrawGroupRowCell adds a node once its row is painted. A node left over from an earlier pass
  // would not be painted again, so the list has to be empty when a pass begins.
  return G.FGroupingState->DrawnGroupList->IndexOf(Node) >= 0;
}

// --- Selection.

bool TCustomDBGridVd::HighlightGroupDataCellColor(rtl::Integer, rtl::Integer DataRow, const rtl::String&,
                                                  TGridDrawState State, gfx::TColor& AColor, gfx::TFont* AFont) {
  bool highlightFocus = Focused() && OptionsVd().Contains(dghHighlightFocus);
  const bool currentRow = DataRow + TopDataOffset() == Row();
  // The current row counts as selected and highlighted even when the grid has no focus. State is
  // this method's own copy, so a caller that needs gdSelected afterwards sets it from the result.
  if (currentRow) {
    highlightFocus = true;
    State.Include(gdSelected);
  }
  const bool alwaysShow = Options().Contains(dgAlwaysShowSelection);
  // On False the colour and the font are left as the caller set them. A selected row that is not
  // current passes only with dgAlwaysShowSelection, or with the grid focused and dghHighlightFocus
  // on; nothing is highlighted while updates are locked.
  if (!(State.Contains(gdSelected) || currentRow) || !(alwaysShow || highlightFocus) || UpdateLock() != 0) return false;
  TDBGridVdStyle* style = Style();
  const bool custom = IsCustomStyleActive();
  if (IsSelectionActive()) {
    // When the theme draws the selection the ground colour stays as it was, because
    // PaintGroupRowText lays the themed selection over it. The font still takes the selection
    // colour if a custom style is active.
    const bool styleDrawn = IsThemedSelectionStyle(State);
    if (!styleDrawn) AColor = style != nullptr ? style->GetSelectionColor() : gfx::clHighlight;
    if (!styleDrawn || custom)
      AFont->SetColor(style != nullptr ? style->GetSelectionFontColor() : gfx::clHighlightText);
  } else if (currentRow && (highlightFocus || alwaysShow)) {
    AColor = style != nullptr ? style->GetSelectionInactiveColor() : gfx::clBtnShadow;
    AFont->SetColor(style != nullptr ? style->GetSelectionFontColor() : gfx::clHighlightText);
  } else {
    // Only a selected row that is not current comes here, since the current one has highlightFocus
    // set above. Its font keeps its colour.
    AColor = gfx::clBtnFace;
  }
  return true;
}

// --- Group rows.

void TCustomDBGridVd::DrawGroupRowCell(rtl::Integer ACol, rtl::Integer ARow, const TCellAreaTypeVd&,
                                       TGridDrawState AState, const gfx::TRect& ARect, rtl::Integer DataRow,
                                       rtl::Integer DataCol, TGroupDataTreeNodeVd* Node) {
  TDBGridVdDataGroupsVd* grouping = DataGrouping();
  TGridDataGroupLevelVd* level = Node != nullptr ? Node->DataGroupLevel() : nullptr;
  // A node without a grouping level has no colour, font or text to paint with, so the cell is left
  // untouched.
  if (grouping == nullptr || level == nullptr) return;
  TGroupRowPainterVd painter(*this);
  TPaintStepsVd steps(*this);
  TGroupRowPaintVd g = painter.GroupRowPaintOf(grouping, Node, level, ARect);

  // Past the columns a cell shows only its part of the row's ground and line.
  if (DataCol < 0 || DataCol >= Columns()->Count() || ACol > std::max(LastVisibleCol(), IndicatorOffset())) {
    // These cells fill only their own rectangle, in the level's plain colour without selection or
    // event, and the node is not noted as drawn. Each of them therefore has to be painted by its
    // own call.
    FillWith(g.Canvas, gfx::TRect{ARect.Left, g.Top, ARect.Right, g.ContentBottom}, painter.GroupLevelColor(g, level));
    FillWith(g.Canvas, gfx::TRect{ARect.Left, g.ContentBottom, ARect.Right, g.Bottom}, g.LineColor);
    return;
  }
  // This test stands after the cells past the columns: they must still get their ground when the
  // row itself is already painted.
  if (painter.GroupRowDrawn(Node)) return;

  // The order of the steps from here matters. The places come before the bands, the parameters
  // before the glyph, which uses their colour and font, and the footers before the text, which
  // ends where they begin.
  g.Text = level->GetGroupRowText(Node);
  g.State = AState;
  // The column is not compared, unlike in a footer row: any cell of the row may be the one that
  // paints it whole.
  if (ARow == Row() && steps.IsFormActiveControl()) g.State.Include(gdFocused);
  painter.PlaceGroupRow(g, ACol);
  painter.PaintGroupRowBands(g, DataRow);
  painter.ApplyGroupRowParams(g, DataCol, DataRow);
  painter.PaintGroupRowGlyph(g);
  const rtl::Integer textRight = painter.PaintGroupRowFooters(g, DataRow);
  painter.PaintGroupRowText(g, ACol, ARow, textRight);

  // The focus frame starts at the glyph box, so the enclosing levels' bands stay outside it, and
  // it ends above the row's line. It is drawn last, or the fills would cover it.
  if (g.State.Contains(gdFocused) && !ComponentState().Contains(rtl::csDesigning) && UpdateLock() == 0 &&
      steps.IsFormActiveControl() && SelectionDrawParams()->DrawFocusFrame())
    DrawFocusRectangle(g.Canvas, gfx::TRect{g.GlyphBox.Left, g.Top, g.Right, g.ContentBottom}, gfx::TRect{});
  // From here on the row's other cells in this pass return early, and cannot paint over the text
  // and the footer values.
  FGroupingState->DrawnGroupList->Add(Node);
}

TGroupRowPaintVd TCustomDBGridVd::TGroupRowPainterVd::GroupRowPaintOf(TDBGridVdDataGroupsVd* Grouping,
                                                                      TGroupDataTreeNodeVd* Node,
                                                                      TGridDataGroupLevelVd* Level,
                                                                      const gfx::TRect& ARect) {
  TGroupRowPaintVd g;
  g.Canvas = G.Canvas();
  g.Grouping = Grouping;
  g.Node = Node;
  g.Level = Level;
  g.Lines = G.GridLineParams();
  TGridGroupLinePenVd* pen = Grouping->GroupRowDefValues()->BottomLine();
  // A pen left at clDefault takes the grid's bright line colour. A pen with a colour of its own
  // also asks for the line where the grid shows no row lines.
  g.LineColor = pen->Color() == gfx::clDefault ? g.Lines->GetBrightColor() : pen->Color();
  g.LineDue = g.Lines->DataHorzLines() || G.Options().Contains(dgRowLines) || pen->Color() != gfx::clDefault;
  // A negative pen width counts as none. With width 0 ContentBottom equals Bottom, so the line
  // fills turn empty even where LineDue is set.
  const rtl::Integer lineWidth = g.LineDue ? std::max<rtl::Integer>(pen->Width(), 0) : 0;
  g.Custom = G.IsCustomStyleActive();
  g.Top = ARect.Top;
  g.Bottom = ARect.Bottom;
  // A row from 40 to 60 with a line of 1 has its content end at 59. A line thicker than the row
  // leaves no content, but never puts its end above the top.
  g.ContentBottom = std::max(g.Top, g.Bottom - lineWidth);
  return g;
}

gfx::TColor TCustomDBGridVd::TGroupRowPainterVd::GroupLevelColor(const TGroupRowPaintVd& Row,
                                                                 TGridDataGroupLevelVd* Level) {
  const gfx::TColor color = Level->Color();
  return Row.Custom && color == gfx::clWindow ? G.InternalColor() : color;
}

void TCustomDBGridVd::TGroupRowPainterVd::PlaceGroupRow(TGroupRowPaintVd& Row, rtl::Integer ACol) {
  Row.Shift = Row.Grouping->ShiftFolldataGroupRow();
  Row.NodeLevel = Row.Node->Level();
  Row.Left = GroupRowBandLeft();
  // The row reaches at least to the end of the cell that paints it, even if that column lies
  // beyond the last visible one.
  const rtl::Integer lastCol = std::max(G.LastVisibleCol(), ACol);
  Row.Right = GridColumnLeft(lastCol) + G.ColWidths(lastCol) - TRowMeasuresVd(G).ColLineWidth();
  // The glyph box comes after the bands.
  const rtl::Integer glyphLeft = Row.Left + (Row.NodeLevel - 1) * kLevelBand;
  // With the band's left at 50, a group of level 3 has its two enclosing bands at 50 to 68 and 68
  // to 86, and its glyph box at 86 to 104.
  Row.GlyphBox = gfx::TRect{glyphLeft, Row.Top, glyphLeft + kLevelBand, Row.ContentBottom};
}

// The enclosing levels' bands, the innermost rightmost.
void TCustomDBGridVd::TGroupRowPainterVd::PaintGroupRowBands(const TGroupRowPaintVd& Row, rtl::Integer DataRow) {
  TGridGroupDataTreeVd* tree = Row.Grouping->GroupDataTree();
  // The next row of the visible list decides which bands close here. Nil after the last row closes
  // them all.
  TGroupDataTreeNodeVd* next = DataRow + 1 < tree->FlatVisibleCount() ? tree->FlatVisibleItem(DataRow + 1) : nullptr;
  for (rtl::Integer band = 1; band < Row.NodeLevel; ++band) {
    TGroupDataTreeNodeVd* ancestor = AncestorAt(Row.Node, band);
    // An ancestor that has no level to ask lends no colour, and the band then takes the row's own
    // level colour.
    const gfx::TColor color = GroupLevelColor(
        Row, ancestor != nullptr && ancestor->DataGroupLevel() != nullptr ? ancestor->DataGroupLevel() : Row.Level);
    const gfx::TRect r{Row.Left + (band - 1) * kLevelBand, Row.Top, Row.Left + band * kLevelBand, Row.ContentBottom};
    FillWith(Row.Canvas, r, color);
    if (!Row.LineDue) continue;
    const bool closes = GroupClosesAfter(Row.Node, next, band, Row.Shift);
    // Where the group goes on below, the line's strip takes the band's colour, so that the band
    // runs down unbroken. Only a closing group shows the line.
    FillWith(Row.Canvas, gfx::TRect{r.Left, Row.ContentBottom, r.Right, Row.Bottom},
             closes ? Row.Lines->GetDataHorzColor() : color);
    // The band's right edge is drawn after the fills that would cover it. It stops above the line
    // where the group closes and runs through the strip where it goes on.
    FillWith(Row.Canvas, gfx::TRect{r.Right - 1, Row.Top, r.Right, closes ? Row.ContentBottom : Row.Bottom},
             Row.Lines->GetDataVertColor());
  }
}

// The level's font and colour, the selection over them, then the row's parameters as the
// event leaves them.
void TCustomDBGridVd::TGroupRowPainterVd::ApplyGroupRowParams(TGroupRowPaintVd& Row, rtl::Integer DataCol,
                                                              rtl::Integer DataRow) {
  gfx::TCanvas* canvas = Row.Canvas;
  canvas->Font()->Assign(Row.Level->Font());
  if (Row.Custom && canvas->Font()->Color() == gfx::clWindowText) canvas->Font()->SetColor(G.InternalFontColor());
  gfx::TColor color = GroupLevelColor(Row, Row.Level);
  // The highlight changes the canvas font and the local colour before both go to the parameters,
  // so the event sees the colours of the selected row and has the last word on them.
  Row.Highlighted = G.HighlightGroupDataCellColor(DataCol, DataRow, Row.Text, Row.State, color, canvas->Font());
  if (Row.Highlighted) Row.State.Include(gdSelected);
  // The same object serves row after row. The image list and index are set back here, or an image
  // chosen by the event for one row would turn up in the next.
  TGroupRowParamsVd* params = G.GroupRowParams();
  params->SetColor(color);
  params->SetImages(nullptr);
  params->SetImageIndex(0);
  params->SetGroupRowText(Row.Text);
  params->SetFont(canvas->Font());
  params->SetState(Row.State);
  G.CallHandler(G.FGroupPaint->OnDataGroupGetRowParams, &G, Row.Node, params);
  // Colour, text, font and image are taken back from the event. The state is not, so a change to
  // it in the handler has no effect on the painting.
  Row.Color = params->Color();
  Row.Text = params->GroupRowText();
  canvas->Font()->Assign(params->Font());
  Row.Params = params;
  Row.Images = params->Images();
  // The index starts at 0, so a handler that sets only the image list gets its first image. A
  // negative index shows none.
  Row.Image = Row.Images != nullptr && params->ImageIndex() >= 0;

  Row.DY = G.Flat() ? 1 : 2;
  // The bottom layout doubles the distance from the edge: 2 for a flat grid, 4 otherwise.
  if ((Row.Level->RowHeight() > 0 || Row.Level->RowLines() > 0) && !Row.Image) {
    Row.Layout = ui::tlBottom;
    Row.DY *= 2;
  }
}

// The expand glyph in its box, on the last text line with the bottom layout.
void TCustomDBGridVd::TGroupRowPainterVd::PaintGroupRowGlyph(const TGroupRowPaintVd& Row) {
  const gfx::TRect& box = Row.GlyphBox;
  FillWith(Row.Canvas, box, Row.Color);
  gfx::TRect glyph = box;
  if (Row.Layout == ui::tlBottom) {
    glyph.Bottom = std::max(Row.Top, Row.ContentBottom - Row.DY);
    // The height is measured with the row's final font, so the glyph lines up with the last text
    // line. With the content ending at 60, a DY of 4 and a text height of 15 it spans 41 to 56. In
    // a row too low for that it is cut at the top.
    glyph.Top = std::max(Row.Top, glyph.Bottom - Row.Canvas->TextHeight(u"Wg"));
  }
  DrawTreeElementVd(Row.Canvas, glyph, Row.Node->Expanded() ? kExpandedBox : kCollapsedBox, false, 1.0, 1.0, false,
                    true, G.TreeViewParams()->GetActualGlyphStyle());
  // An open group's own band starts below its glyph when the rows under it are shifted, so the
  // strip here takes the level's colour and the line begins only after the box.
  if (Row.LineDue)
    FillWith(Row.Canvas, gfx::TRect{box.Left, Row.ContentBottom, box.Right, Row.Bottom},
             Row.Node->Expanded() && Row.Shift ? GroupLevelColor(Row, Row.Level) : Row.LineColor);
}

// The level's first shown footer in the row: from the first column after the first visible
// one that has a value on, every column gets its footer cell, and the text ends before them.
// Answers where the text ends.
rtl::Integer TCustomDBGridVd::TGroupRowPainterVd::PaintGroupRowFooters(const TGroupRowPaintVd& Row,
                                                                       rtl::Integer DataRow) {
  rtl::Integer textRight = Row.Right;
  TGridDataGroupFooterVd* footer = Row.Level->FooterInGroupRow() ? FirstVisibleFooter(Row.Level) : nullptr;
  // Without a footer to show, or in row panel mode, the text has the row to its right end.
  if (footer == nullptr || G.RowPanelActive()) return textRight;
  // A footer's index in its level is also its index among the node's footer items. The bound is
  // checked because the node may hold fewer of them.
  TGroupDataTreeNodeVd* footerNode =
      footer->Index() < Row.Node->FooterItemCount() ? Row.Node->GetFooterItem(footer->Index()) : nullptr;
  TDBGridColumnsVd* columns = G.Columns();
  bool started = false;
  bool firstVisible = true;
  for (rtl::Integer k = 0; k < columns->Count(); ++k) {
    TColumnVd* column = columns->Columns(k);
    if (!column->Visible()) continue;
    if (firstVisible) {
      firstVisible = false;
      continue;
    }
    TGridDataGroupFooterColumnItemVd* item = ItemOfColumn(footer, column);
    // Columns before the first value leave their room to the text. With columns A, B, C and D and
    // a value in C alone, the text runs over A and B, and C and D both get a cell.
    if (!started && (item == nullptr || item->ValueType() == gfvNonVd)) continue;
    const rtl::Integer gridCol = G.DataColToGridCol(k);
    const rtl::Integer cellLeft = GridColumnLeft(gridCol);
    // Set once, at the first footer cell. A column scrolled to the left of the glyph must not pull
    // the text's end before its start.
    if (!started) textRight = std::max(Row.GlyphBox.Right, cellLeft);
    started = true;
    const gfx::TRect cell{cellLeft, Row.Top, cellLeft + G.ColWidths(gridCol) - TRowMeasuresVd(G).ColLineWidth(),
                          Row.ContentBottom};
    if (item == nullptr) {
      FillWith(Row.Canvas, cell, Row.Color);
      continue;
    }
    DrawGroupRowFooterCell(footerNode, item, column, cell, DataRow, Row.State, Row.Layout, Row.DY);
  }
  // Each footer cell leaves its own font on the canvas. Without this the group's text, written
  // next, would come out in the last footer's font.
  Row.Canvas->Font()->Assign(Row.Params->Font());
  return textRight;
}

// The image, the ground or the selection under the text, the text, and the line under it.
void TCustomDBGridVd::TGroupRowPainterVd::PaintGroupRowText(const TGroupRowPaintVd& Row, rtl::Integer ACol,
                                                            rtl::Integer ARow, rtl::Integer TextRight) {
  gfx::TCanvas* canvas = Row.Canvas;
  gfx::TRect textRect{Row.GlyphBox.Right, Row.Top, std::max(Row.GlyphBox.Right, TextRight), Row.ContentBottom};
  if (Row.Image) {
    // The image's box is its width and 4 pixels more, cut where the text area ends. The text then
    // starts at the box's right edge.
    const gfx::TRect box{textRect.Left, Row.Top, std::min(textRect.Right, textRect.Left + Row.Images->Width() + 4),
                         Row.ContentBottom};
    FillWith(canvas, box, Row.Color);
    G.DrawClipImage(Row.Images, nullptr, canvas, box, Row.Params->ImageIndex(), 0, rtl::taCenter, box);
    textRect.Left = box.Right;
  }
  if (Row.Highlighted && G.IsThemedSelectionStyle(Row.State)) {
    // The themed selection is drawn over whatever lies there, so the ground is filled first only
    // when the row's colour differs from the grid's own.
    if (Row.Color != G.InternalColor()) FillWith(canvas, textRect, Row.Color);
    G.DrawThemedSelection(ACol, ARow, Row.State, textRect);
  } else {
    FillWith(canvas, textRect, Row.Color);
  }
  const rtl::Integer boundary = G.HorzAxis()->FixedBoundary();
  if (G.FrozenCols() > 0 && textRect.Left < boundary && textRect.Right > boundary) {
    // Over frozen columns the text stands still up to their edge; beyond it the text moves
    // with the scrolling columns, as if it ran on under the frozen ones.
    const auto writeClipped = [&](const gfx::TRect& Clip, gfx::TRect At) {
      // The clip is narrowed for one piece of the text and put back on leaving, so the two pieces
      // cannot write over each other.
      gfx::HRGN saved = IntersectCanvasClipRectVd(canvas, Clip);
      rtl::ScopeExit restore([&] { RestoreCanvasClipRgnVd(canvas, saved); });
      G.WriteCellText(nullptr, canvas, At, false, Row.DX, Row.DY, Row.Text, rtl::taLeftJustify, Row.Layout, false,
                      false, 0, 0);
    };
    const gfx::TRect frozen{textRect.Left, Row.Top, boundary, Row.ContentBottom};
    writeClipped(frozen, frozen);
    if (Row.LineDue)
      FillWith(canvas, gfx::TRect{frozen.Left, Row.ContentBottom, frozen.Right, Row.Bottom}, Row.LineColor);
    const auto scrolled = static_cast<rtl::Integer>(
        std::clamp<rtl::Int64>(G.HorzAxis()->RolStartVisPos(), 0, static_cast<rtl::Int64>(kCoordLimit)));
    // The clip starts at the boundary but the text starts further left by the scrolled distance.
    // With the text at 60, the boundary at 200 and 30 scrolled, it is written from 30 and shows
    // from 200 on.
    writeClipped(gfx::TRect{boundary, Row.Top, textRect.Right, Row.ContentBottom},
                 gfx::TRect{textRect.Left - scrolled, Row.Top, textRect.Right, Row.ContentBottom});
  } else {
    G.WriteCellText(nullptr, canvas, textRect, false, Row.DX, Row.DY, Row.Text, rtl::taLeftJustify, Row.Layout, false,
                    false, 0, 0);
  }
  // The line goes to the row's right end, not the text's, because the footer cells do not draw
  // their own.
  if (Row.LineDue)
    FillWith(canvas, gfx::TRect{Row.GlyphBox.Right, Row.ContentBottom, Row.Right, Row.Bottom}, Row.LineColor);
}

void TCustomDBGridVd::TGroupRowPainterVd::DrawGroupRowFooterCell(TGroupDataTreeNodeVd* FooterNode,
                                                                 TGridDataGroupFooterColumnItemVd* Item,
                                                                 TColumnVd* Column, const gfx::TRect& ARect,
                                                                 rtl::Integer DataRow, TGridDrawState State,
                                                                 ui::TTextLayout Layout, rtl::Integer DY) {
  gfx::TCanvas* canvas = G.Canvas();
  const rtl::Variant value = Item->AggrValue(FooterNode);
  const rtl::String text = Item->ConvertToDisplayText(value);
  canvas->Font()->Assign(Item->Font());
  gfx::TColor color = Item->Color();
  // The result is not needed: State comes from the row and already holds gdSelected if the row is
  // highlighted. Only the changed colour and font are used.
  G.HighlightGroupDataCellColor(Column->Index(), DataRow, text, State, color, canvas->Font());
  TGroupFooterParamsVd* params = G.GroupFooterParams();
  params->SetColor(color);
  params->SetText(text);
  params->SetFont(canvas->Font());
  params->SetState(State);
  params->SetValue(value);
  G.CallHandler(G.FFooterPaint->OnDataGroupGetFooterParams, &G, FooterNode, Item, params);
  gfx::TCustomStyleServices* services = gfx::StyleServices();
  canvas->Font()->Assign(params->Font());
  // System colours are turned into those of the active style here, for the font as for the ground
  // below. This happens after the event, so colours the handler sets are turned as well.
  canvas->Font()->SetColor(services->GetSystemColor(params->Font()->Color()));
  FillWith(canvas, ARect, services->GetSystemColor(params->Color()));
  G.WriteCellText(Column, canvas, ARect, false, 2, DY, params->Text(), Item->Alignment(), Layout, false,
                  Column->EndEllipsis(), 0, 0);
}

// --- Group footer rows.

void TCustomDBGridVd::DrawGroupFooterRowCell(rtl::Integer ACol, rtl::Integer ARow, const TCellAreaTypeVd&,
                                             TGridDrawState AState, const gfx::TRect& ARect, rtl::Integer DataRow,
                                             rtl::Integer DataCol, TGroupDataTreeNodeVd* Node) {
  TDBGridVdDataGroupsVd* grouping = DataGrouping();
  if (grouping == nullptr || Node == nullptr || DataCol < 0 || DataCol >= Columns()->Count()) return;
  gfx::TCanvas* canvas = Canvas();
  TColumnVd* column = Columns()->Columns(DataCol);
  TGridDrawState state = AState;
  // A footer row is painted cell by cell, so only the current column's cell has the focus.
  if (ACol == Col() && ARow == Row() && TPaintStepsVd(*this).IsFormActiveControl()) state.Include(gdFocused);
  gfx::TRect r = ARect;
  bool firstVisible = column->Visible();
  // The loop ends as soon as a visible column is found to the left. Only the first visible column
  // carries the indent.
  for (rtl::Integer i = 0; firstVisible && i < DataCol; ++i)
    if (Columns()->Columns(i)->Visible()) firstVisible = false;
  if (firstVisible && !RowPanelActive()) {
    DrawGroupFooterIndent(ACol, ARow, ARect, DataRow, Node);
    // This count has to match the bands in DrawGroupFooterIndent, or the cell would cover a band
    // or leave a gap. At level 3 it is 2 steps, 36 pixels, with shifted footers and 1 step, 18
    // pixels, without.
    const rtl::Integer steps = Node->Level() - (grouping->ShiftFolldataGroupRow() ? 1 : 2);
    r.Left = std::min(r.Right, r.Left + kLevelBand * std::max<rtl::Integer>(steps, 0));
    // The first column's bottom is the indent's line carried on under the cell.
    if (Options().Contains(dgRowLines) || GridLineParams()->DataHorzLines() || FooterParams()->HorzLines()) {
      --r.Bottom;
      FillWith(canvas, gfx::TRect{r.Left, r.Bottom, r.Right, ARect.Bottom}, FooterParams()->GetHorzLineColor());
    }
  }
  TGridDataGroupFooterVd* footer = Node->DataGroupFooter();
  TGridDataGroupFooterColumnItemVd* item = ItemOfColumn(footer, column);
  rtl::Variant value;
  rtl::String text;
  // A column without an item keeps an empty value and text. Its cell is still filled, and the
  // event below is still called for it, with a nil item.
  if (item != nullptr) {
    value = item->AggrValue(Node);
    text = item->ConvertToDisplayText(value);
  }
  const bool custom = IsCustomStyleActive();
  canvas->Font()->Assign(item != nullptr ? item->Font() : (footer != nullptr ? footer->Font() : Font()));
  if (custom && canvas->Font()->Color() == gfx::clWindowText) canvas->Font()->SetColor(InternalFontColor());
  gfx::TColor color = item != nullptr ? item->Color() : (footer != nullptr ? footer->Color() : Color());
  if (custom && color == gfx::clWindow) color = InternalColor();
  const bool highlighted = HighlightDataCellColor(DataCol, DataRow, text, state, color, canvas->Font());
  // The state is completed before it goes into the parameters, so the handler can tell a
  // highlighted cell.
  if (highlighted) state.Include(gdSelected);
  TGroupFooterParamsVd* params = GroupFooterParams();
  params->SetColor(color);
  params->SetText(text);
  params->SetFont(canvas->Font());
  params->SetState(state);
  params->SetValue(value);
  CallHandler(FFooterPaint->OnDataGroupGetFooterParams, this, Node, item, params);
  canvas->Font()->Assign(params->Font());
  FillWith(canvas, r, params->Color());
  // The theme's selection goes over the filled ground and under the text, and only for the current
  // cell.
  if (state.Contains(gdCurrent) && highlighted && IsThemedSelectionStyle(state))
    DrawThemedSelection(ACol, ARow, state, r);
  const rtl::Integer dy = Flat() ? 1 : 2;
  WriteCellText(column, canvas, r, false, 2, dy, params->Text(),
                item != nullptr ? item->Alignment() : rtl::taRightJustify, column->Layout(), false,
                column->EndEllipsis(), 0, 0);
}

void TCustomDBGridVd::DrawGroupFooterIndent(rtl::Integer, rtl::Integer, const gfx::TRect& ARect, rtl::Integer DataRow,
                                            TGroupDataTreeNodeVd* Node) {
  TDBGridVdDataGroupsVd* grouping = DataGrouping();
  if (grouping == nullptr || Node == nullptr) return;
  const bool shift = grouping->ShiftFolldataGroupRow();
  // A shifted footer stands inside its group's own band; otherwise that band is left out. At level
  // 2 this gives one band or none.
  const rtl::Integer bands = Node->Level() - (shift ? 1 : 2);
  if (bands <= 0) return;
  gfx::TCanvas* canvas = Canvas();
  TDBGridLineParamsVd* lines = GridLineParams();
  const gfx::TRect indent{ARect.Left, ARect.Top, std::min(ARect.Right, ARect.Left + bands * kLevelBand), ARect.Bottom};
  // The ground is laid under all the bands first, because one whose ancestor has no level is
  // skipped below and would leave old pixels.
  FillWith(canvas, indent, Color());
  const bool bottomLine = Options().Contains(dgRowLines) || lines->DataHorzLines() || FooterParams()->HorzLines();
  // The bands end above the bottom line, so it runs unbroken under the whole indent. This
  // condition is the one by which DrawGroupFooterRowCell carries the line on under the cell.
  const rtl::Integer contentBottom = bottomLine ? indent.Bottom - 1 : indent.Bottom;
  if (bottomLine)
    FillWith(canvas, gfx::TRect{indent.Left, contentBottom, indent.Right, indent.Bottom},
             FooterParams()->GetHorzLineColor());
  TGridGroupDataTreeVd* tree = grouping->GroupDataTree();
  TGroupDataTreeNodeVd* next = DataRow + 1 < tree->FlatVisibleCount() ? tree->FlatVisibleItem(DataRow + 1) : nullptr;
  for (rtl::Integer band = 1; band <= bands; ++band) {
    TGroupDataTreeNodeVd* ancestor = AncestorAt(Node, band);
    if (ancestor == nullptr || ancestor->DataGroupLevel() == nullptr) continue;
    const gfx::TRect r{indent.Left + (band - 1) * kLevelBand, indent.Top,
                       std::min(indent.Right, indent.Left + band * kLevelBand), contentBottom};
    FillWith(canvas, r, ancestor->DataGroupLevel()->Color());
    FillWith(canvas, gfx::TRect{r.Right - 1, r.Top, r.Right, r.Bottom}, lines->GetDataVertColor());
    // The closing line is the last pixel row inside the band, just above the row's bottom line. It
    // comes after the band's fill, which would cover it.
    if (GroupClosesAfter(Node, next, band, shift))
      FillWith(canvas, gfx::TRect{r.Left, contentBottom - 1, r.Right, contentBottom}, lines->GetDataHorzColor());
  }
}

// --- Records.

void TCustomDBGridVd::DrawGroupIndent(rtl::Integer ACol, rtl::Integer ARow, const gfx::TRect& ARect,
                                      rtl::Integer DataRow, rtl::Integer Level, bool DetailPanelOpen) {
  TDBGridVdDataGroupsVd* grouping = DataGrouping();
  if (grouping == nullptr) return;
  const bool shift = grouping->ShiftFolldataGroupRow();
  // A record at level 3 has two bands, 36 pixels, when its rows are shifted and one band, 18
  // pixels, when not.
  const rtl::Integer bands = Level - (shift ? 1 : 2);
  if (bands <= 0) return;
  gfx::TCanvas* canvas = Canvas();
  TDBGridLineParamsVd* lines = GridLineParams();
  const gfx::TRect indent{ARect.Left, ARect.Top, std::min(ARect.Right, ARect.Left + bands * kLevelBand), ARect.Bottom};
  bool extend = false;
  bool drawn = false;
  gfx::TColor bottomColor = gfx::clNone;
  gfx::TColor rightColor = gfx::clNone;
  GetCellBorderParams(ACol, ARow, cbtBottomVd, extend, bottomColor, drawn);
  GetCellBorderParams(ACol, ARow, cbtRightVd, extend, rightColor, drawn);
  // The cell's own border colours are preferred, so the indent's lines match those of the cell
  // beside it. The bright line colour stands in where a border has none.
  if (bottomColor == gfx::clNone) bottomColor = lines->GetBrightColor();
  if (rightColor == gfx::clNone) rightColor = lines->GetBrightColor();
  const bool rowLines = Options().Contains(dgRowLines);
  // With the detail panel open the row has no line of its own here, and closes() below answers
  // False for the same reason, so the bands run on to the row's end.
  const bool bottomLine = (rowLines || lines->DataHorzLines()) && !DetailPanelOpen;
  const rtl::Integer contentBottom = bottomLine ? indent.Bottom - 1 : indent.Bottom;
  const bool vertLines =
      rowLines || lines->DataHorzLines() || grouping->GroupRowDefValues()->BottomLine()->Color() != gfx::clDefault;
  TGridGroupDataTreeVd* tree = grouping->GroupDataTree();
  TGroupDataTreeNodeVd* node =
      DataRow >= 0 && DataRow < tree->FlatVisibleCount() ? tree->FlatVisibleItem(DataRow) : nullptr;
  TGroupDataTreeNodeVd* next = DataRow + 1 < tree->FlatVisibleCount() ? tree->FlatVisibleItem(DataRow + 1) : nullptr;
  auto levelOf = [&](rtl::Integer Band) -> TGridDataGroupLevelVd* {
    TGroupDataTreeNodeVd* ancestor = AncestorAt(node, Band);
    TGridDataGroupLevelVd* level = ancestor != nullptr ? ancestor->DataGroupLevel() : nullptr;
    // When the row's node gives no level, the active grouping level of that depth is used. Bands
    // count from 1 and active levels from 0, so band 2 takes level 1.
    if (level == nullptr && Band <= grouping->ActiveGroupLevelsCount())
      level = grouping->GetActiveGroupLevels(Band - 1);
    return level;
  };
  auto closes = [&](rtl::Integer Band) {
    // Only dgRowLines lets a band end above the line. Where just the horizontal data lines are on,
    // the bands cover the strip to the row's end.
    return rowLines && !DetailPanelOpen && GroupClosesAfter(node, next, Band, shift);
  };
  auto bandLeft = [&](rtl::Integer Band) { return indent.Left + (Band - 1) * kLevelBand; };
  auto bandRight = [&](rtl::Integer Band) { return std::min(indent.Right, indent.Left + Band * kLevelBand); };
  // The bands side by side fill the indent; when each has its level, the background and the
  // row's line show only under the groups that close here, and are filled there alone.
  bool everyBandShown = true;
  for (rtl::Integer band = 1; band <= bands && everyBandShown; ++band) everyBandShown = levelOf(band) != nullptr;
  if (!everyBandShown) {
    // With a band missing its level, the whole indent and its line are painted first, and the loop
    // at the end lays the remaining bands over them.
    FillWith(canvas, indent, Color());
    if (bottomLine) FillWith(canvas, gfx::TRect{indent.Left, contentBottom, indent.Right, indent.Bottom}, bottomColor);
  } else if (bottomLine) {
    for (rtl::Integer band = 1; band <= bands; ++band) {
      if (!closes(band)) continue;
      // Neighbouring bands that close together share one fill. If bands 2 and 3 of three close,
      // the line is filled once, from the left of 2 to the right of 3, and the loop goes on after
      // 3.
      rtl::Integer last = band;
      while (last < bands && closes(last + 1)) ++last;
      FillWith(canvas, gfx::TRect{bandLeft(band), contentBottom, bandRight(last), indent.Bottom}, bottomColor);
      band = last;
    }
  }
  for (rtl::Integer band = 1; band <= bands; ++band) {
    TGridDataGroupLevelVd* level = levelOf(band);
    if (level == nullptr) continue;
    // A group that goes on below keeps its band over the row's line.
    const gfx::TRect r{bandLeft(band), indent.Top, bandRight(band), closes(band) ? contentBottom : indent.Bottom};
    FillWith(canvas, r, level->Color());
    // Drawn after the band's colour, over its last pixel column, and as tall as the band itself,
    // so it too runs on where the group does.
    if (vertLines) FillWith(canvas, gfx::TRect{r.Right - 1, r.Top, r.Right, r.Bottom}, rightColor);
  }
}

const TDBGridVdDataGroupGetGroupRowParamsEvent& TCustomDBGridVd::OnDataGroupGetRowParams() const {
  return FGroupPaint->OnDataGroupGetRowParams;
}

// The handler is only stored. Rows already on the screen change at their next painting, when
// ApplyGroupRowParams calls it.
void TCustomDBGridVd::SetOnDataGroupGetRowParams(TDBGridVdDataGroupGetGroupRowParamsEvent Value) {
  FGroupPaint->OnDataGroupGetRowParams = std::move(Value);
}

}  // namespace vd
