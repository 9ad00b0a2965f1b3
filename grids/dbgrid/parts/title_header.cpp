#include "grids/dbgrid/parts/title_header.h"

#include <algorithm>

#include "components/tools/buttons/button_painting.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/columns/multi_title.h"
#include "grids/dbgrid/paint/draw_title_cell_params.h"
#include "platform/gfx/metrics.h"
#include "platform/gfx/text.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/scope.h"

namespace vd {

namespace {

void DrawLine(gfx::TCanvas* Canvas, gfx::TColor Color, rtl::Integer X1, rtl::Integer Y1, rtl::Integer X2,
              rtl::Integer Y2) {
  Canvas->Pen()->SetColor(Color);
  Canvas->MoveTo(X1, Y1);
  Canvas->LineTo(X2, Y2);
}

}  // namespace

TDBGridTitleHeaderVd::TDBGridTitleHeaderVd(TDBGridTitleHeaderHostVd* Host)
    : FHost(Host), FCellParams(rtl::Create<TDBGridDrawTitleCellParamsVd>()) {}

// --- The title events.

void TDBGridTitleHeaderVd::GetTitleParams(TDBGridDrawTitleCellParamsVd* Params) {
  if (!FOnGetTitleParams) return;
  FOnGetTitleParams(FHost->EventGrid(), Params);
  FHost->CheckDataKept();
}

void TDBGridTitleHeaderVd::GetBtnParams(TColumnVd* Column, gfx::TFont* AFont, gfx::TColor& Background,
                                        TSortMarkerVd& Marker, bool IsDown) {
  if (!FOnGetBtnParams) return;
  FOnGetBtnParams(FHost->EventSender(), Column, AFont, Background, Marker, IsDown);
  FHost->CheckDataKept();
}

void TDBGridTitleHeaderVd::DrawByEvents(const gfx::TRect& ARect, TDBGridDrawTitleCellParamsVd* Params) {
  bool processed = false;
  if (FOnDrawTitleCell) {
    FOnDrawTitleCell(FHost->EventGrid(), FHost->Canvas(), ARect, Params, processed);
    FHost->CheckDataKept();
  }
  if (!processed) FHost->DefaultDrawTitleCell(FHost->Canvas(), ARect, Params);
}

bool TDBGridTitleHeaderVd::FilterButtonDue(TColumnVd* Column, TGridDrawState State) {
  if (Column == nullptr) return false;
  const TDBGridTitleFilterStateVd filter = FHost->TitleFilterState(Column);
  if (!filter.InTitleButtons) return false;
  if (filter.Filtered || filter.Designing) return true;
  // An open form keeps the button it dropped from, and with it the row's buttons.
  switch (filter.DrawTime) {
    case fbdtAlwaysVd:
      return true;
    case fbdtWhenCellHotVd:
      return filter.ListOpenHere || (State.Contains(gdHotTrack) && filter.GridIdle);
    case fbdtWhenRowHotVd:
      return filter.ListOpen || (filter.MouseInTrackRow && filter.GridIdle);
  }
  return false;
}

// --- Title cells.

void TDBGridTitleHeaderVd::DrawCell(const TDBGridPartCellVd& Cell) {
  TColumnVd* column = FHost->TitleColumn(Cell.AreaCol);
  TDBGridMultiTitleNodeVd* leaf = column != nullptr ? FHost->TitleLeaf(Cell.AreaCol) : nullptr;
  TDBGridDrawTitleCellParamsVd* params = FCellParams.get();
  params->InitParams(column, leaf);
  FHost->FillTitleDrawParams(Cell, params);

  gfx::TCanvas* canvas = FHost->Canvas();
  gfx::TRect rect = Cell.Rect;
  if (leaf != nullptr) {
    // The levels' heights count the line under each, the leaf's being the grid's own.
    rect.Top = std::max(Cell.Rect.Top, Cell.Rect.Bottom + FHost->BottomLineWidth(Cell) - leaf->Height);
    if (!params->VertBorderInFillStyle()) DrawLeafBorder(Cell, rect, FHost->TitleHeaderLook());
  }
  canvas->Font()->Assign(params->Font());
  canvas->Brush()->SetColor(params->Color());
  FHost->DoGetTitleParams(params);
  DrawByEvents(rect, params);
  if (leaf != nullptr) DrawSuperTitles(leaf, rect);
}

// The grid's lines do not run through a multi-level header. The last column's border is the
// grid's boundary line when there is one.
void TDBGridTitleHeaderVd::DrawLeafBorder(const TDBGridPartCellVd& Cell, const gfx::TRect& LeafRect,
                                          const TDBGridTitleHeaderLookVd& Look) {
  const bool lastCol = Cell.AreaCol == Look.LastVisibleColumn;
  if (lastCol && !(Look.AutoFitColWidths && !Look.GridBoundaries)) return;
  DrawLine(FHost->Canvas(), Look.VertLineColor, Cell.Rect.Right, LeafRect.Top, Cell.Rect.Right, Cell.Rect.Bottom);
}

void TDBGridTitleHeaderVd::DrawSuperTitles(TDBGridMultiTitleNodeVd* Leaf, const gfx::TRect& LeafRect) {
  gfx::TRect child = LeafRect;
  for (TDBGridMultiTitleNodeVd* node = Leaf; node->Parent() != nullptr && node->Parent()->Parent() != nullptr;
       node = node->Parent()) {
    TDBGridMultiTitleNodeVd* parent = node->Parent();
    // The super title starts where its first child starts: back over the siblings before
    // this one and the line after each.
    rtl::Integer left = child.Left;
    for (rtl::Integer i = 0; i < parent->Count() && parent->GetItem(i) != node; ++i)
      left -= parent->GetItem(i)->Width + 1;
    const gfx::TRect band{left, child.Top - parent->Height, left + parent->Width, child.Top};
    child = band;
    if (parent->Drawn) continue;
    parent->Drawn = true;
    DrawSuperTitle(parent, band);
  }
}

void TDBGridTitleHeaderVd::DrawSuperTitle(TDBGridMultiTitleNodeVd* Node, const gfx::TRect& Band) {
  TDBGridDrawTitleCellParamsVd* params = FCellParams.get();
  // Its bottom line sits inside the band, between it and the titles below.
  gfx::TRect rect{Band.Left, Band.Top, Band.Right, Band.Bottom - 1};
  FHost->FillSuperTitleDrawParams(rect, Node, TGridDrawState{gdFixed}, params);
  FHost->DoGetTitleParams(params);
  if (params->VertBorderInFillStyle()) ++rect.Right;
  DrawByEvents(rect, params);
  // The lines in the colours as they stand after the events.
  const TDBGridTitleHeaderLookVd look = FHost->TitleHeaderLook();
  gfx::TCanvas* canvas = FHost->Canvas();
  if (!params->VertBorderInFillStyle())
    DrawLine(canvas, look.VertLineColor, Band.Right, Band.Top, Band.Right, Band.Bottom);
  if (!params->HorzBorderInFillStyle())
    DrawLine(canvas, look.HorzLineColor, Band.Left, Band.Bottom - 1, Band.Right, Band.Bottom - 1);
}

// --- A title's content.

void TDBGridTitleHeaderVd::DrawContent(gfx::TCanvas* ACanvas, TColumnVd* Column,
                                       TDBGridDrawTitleCellParamsVd* Params, const gfx::TRect& ARect) {
  auto keep = KeepBrushAndPen(ACanvas);
  TContentVd t;
  t.Canvas = ACanvas;
  t.Column = Column;
  t.Title = Column != nullptr ? Column->Title() : nullptr;
  t.Params = Params;
  t.Look = FHost->TitleHeaderLook();
  ACanvas->Font()->Assign(t.Title != nullptr ? t.Title->Font() : t.Look.Font);
  ACanvas->Brush()->SetColor(Params->Color());

  // 1. Insets: a raised frame takes one pixel, a theme or a gradient draws to the edge.
  const bool the3D = Params->Draw3DBorder();
  const bool themed = Params->DrawByThemes();
  const int dy = the3D && !themed ? -1 : 0;
  int dx = the3D && !themed ? 1 : 2;
  if (themed || t.Look.GradientFill) dx = 0;

  // 2. The filter button keeps the right edge.
  t.TextRect = ARect;
  gfx::TRect button{};
  if (Params->DrawFilterButton()) {
    button = FilterButtonRect(ARect, the3D, t.Look.ButtonHeight);
    t.TextRect.Right = button.Left;
  }

  // 3. A title that shows only its image has no text.
  const bool hasImage = t.Look.Images != nullptr && t.Title != nullptr && t.Title->ImageIndex() != -1;
  rtl::String text = Params->Text();
  if (hasImage && !t.Title->ShowImageAndText()) {
    text.clear();
    t.Reserved = t.Look.Images->Width();
  }

  // 4. A pressed title moves its content.
  if (Params->Down()) t.Shift = t.Look.TallTitles ? 2 : 1;

  // 5. The sort marker and its index take their room, and give it back where it is short.
  PlaceSortMarker(t);
  gfx::OffsetRect(t.TextRect, t.Shift, t.Shift);

  // 6. The image, beside the text or in its place.
  ACanvas->Font()->Assign(Params->Font());
  if (hasImage) DrawImage(t);

  // 7. The text, turned for a vertical title.
  ACanvas->Brush()->SetColor(Params->Color());
  FHost->WriteTitleText(Column, ACanvas, t.TextRect, dx, dy, text, Params,
                        Params->Orientation() == tohVertical);

  // 8. The marker, then its index in the small font.
  if (t.DrawMarker || t.DrawIndex) DrawSortMarker(t);

  // 9. The filter button: the filtered column's glyph, else the drop-down look.
  if (Params->DrawFilterButton()) DrawFilterButton(t, button, ARect);
}

gfx::TRect TDBGridTitleHeaderVd::FilterButtonRect(const gfx::TRect& ARect, bool The3D, rtl::Integer ButtonHeight) {
  rtl::Integer width = FHost->Flat() ? DefaultEditButtonWidthVd() + (StyleServicesEnabledVd() ? 0 : 1)
                                     : gfx::GetSystemMetrics(gfx::SM_CXVSCROLL);
  width = std::min<rtl::Integer>(width, ARect.Width() / 2);
  gfx::TRect button{ARect.Right - width, ARect.Top, ARect.Right, ARect.Bottom};
  if (!The3D) {
    gfx::OffsetRect(button, -1, 0);
    ++button.Top;
    --button.Bottom;
  }
  if (ButtonHeight > 0 && button.Height() > ButtonHeight) {
    button.Top += (button.Height() - ButtonHeight) / 2;
    button.Bottom = button.Top + ButtonHeight;
  }
  return button;
}

void TDBGridTitleHeaderVd::PlaceSortMarker(TContentVd& T) {
  T.Marker = T.Params->SortMarker();
  T.MarkerArea = T.TextRect;
  if (T.Marker != smDownVd && T.Marker != smUpVd) return;
  T.TextRect.Right -= kSortMarkerAreaWidth;
  T.DrawMarker = true;
  if (T.Params->DrawSortIndex() && T.Title != nullptr && T.Look.SortIndexFont != nullptr) {
    T.IndexText = rtl::IntToStr(T.Title->SortIndex());
    T.Canvas->Font()->Assign(T.Look.SortIndexFont);
    T.IndexWidth = T.Canvas->TextWidth(T.IndexText);
    T.DrawIndex = true;
  }
  if (T.TextRect.Width() < T.Reserved) {
    T.TextRect.Right += kSortMarkerGlyphWidth - T.IndexWidth;
    T.DrawMarker = false;
    if (T.TextRect.Width() < T.Reserved) {
      T.TextRect.Right += T.IndexWidth + 2;
      T.DrawIndex = false;
    }
  }
}

void TDBGridTitleHeaderVd::DrawImage(TContentVd& T) {
  gfx::TRect imageRect = T.TextRect;
  if (T.Title->ShowImageAndText()) {
    imageRect.Right = std::min(T.TextRect.Right, T.TextRect.Left + T.Title->ImageAreaWidth() + 1);
    T.TextRect.Left = imageRect.Right;
  }
  FHost->DrawTitleImage(T.Look.Images, T.Canvas, imageRect, T.Title->ImageIndex(),
                        T.Params->MultiTitle() ? rtl::taCenter : T.Params->Alignment());
}

void TDBGridTitleHeaderVd::DrawSortMarker(const TContentVd& T) {
  gfx::TCanvas* canvas = T.Canvas;
  const gfx::TRect& area = T.MarkerArea;
  const TSortMarkerStyleVd style = T.Look.SortMarkerStyle;
  const gfx::TSize size = FHost->SortMarkerSize(canvas, style);
  const rtl::Integer indexLeft = area.Right - T.IndexWidth - 2 + T.Shift;
  if (T.DrawMarker) {
    gfx::TRect markerRect;
    markerRect.Left = indexLeft - size.cx;
    markerRect.Top = area.Top + (area.Height() - size.cy) / 2 + T.Shift;
    markerRect.Right = markerRect.Left + size.cx;
    markerRect.Bottom = markerRect.Top + size.cy;
    FHost->DrawSortMarker(canvas, style, T.Column, T.Marker, T.Params->CellMultiSelected(), markerRect);
  }
  if (T.DrawIndex) {
    canvas->Font()->Assign(T.Look.SortIndexFont);
    canvas->Font()->SetColor(T.Params->Highlight() ? gfx::clWhite : FHost->SortIndexColor());
    canvas->Brush()->SetStyle(gfx::bsClear);
    const rtl::Integer top = area.Top + (area.Height() - canvas->TextHeight(T.IndexText)) / 2 + T.Shift;
    canvas->TextOut(indexLeft, top, T.IndexText);
    canvas->Brush()->SetStyle(gfx::bsSolid);
  }
}

void TDBGridTitleHeaderVd::DrawFilterButton(const TContentVd& T, const gfx::TRect& Button, const gfx::TRect& ARect) {
  TDBGridDrawTitleCellParamsVd* params = T.Params;
  const TDBGridTitleFilterStateVd filter = FHost->TitleFilterState(T.Column);
  const bool cellHot = params->CellState().Contains(gdHotTrack);
  // The button the open form dropped from stays hot while the form is open.
  const bool hot = filter.ListOpenHere || (filter.OnTitleButton && cellHot);
  rtl::Integer transparency = 80;
  if (filter.Designing)
    transparency = 30;
  else if (filter.Filtered || filter.ListOpenHere || (hot && filter.GridIdle))
    transparency = 0;
  else if (cellHot)
    transparency = 30;
  bool drawFace = true;
  if (filter.DrawBackTimeStored) {
    transparency = 0;
    drawFace = filter.DrawBackTime == edbtAlwaysVd || (filter.DrawBackTime == edbtWhenHotVd && hot);
  }
  gfx::TCustomImageList* glyphs = filter.Filtered ? filter.FilteredGlyphs : nullptr;
  const TEditButtonStyleVd look = glyphs != nullptr ? ebsGlyphVd : filter.ButtonStyle;
  // Its face is hot under the mouse alone.
  FHost->DrawFilterButton(T.Column, T.Canvas, look, Button, ARect, hot, params->Color(), transparency, glyphs,
                          glyphs != nullptr ? filter.FilteredGlyphIndex : -1, drawFace);
}

// --- The mouse over the titles.

bool TDBGridTitleHeaderVd::LeafAt(rtl::Integer ACol, rtl::Integer ARow, int Y) {
  if (!FHost->TitlesShown() || ARow != FHost->LeafRow() || !FHost->TitleLevelsShown()) return false;
  const rtl::Integer dataCol = FHost->DataColOf(ACol);
  if (dataCol < 0 || static_cast<size_t>(dataCol) >= FLeafFields.size()) return false;
  const TDBGridMultiTitleNodeVd* leaf = FLeafFields[static_cast<size_t>(dataCol)].Leaf;
  if (leaf == nullptr) return false;
  // The same edge a press on the leaf uses.
  return Y >= FHost->CellBounds(ACol, ARow).Bottom - leaf->Height + 1;
}

rtl::Integer TDBGridTitleHeaderVd::FilterButtonHitTest(rtl::Integer ACol, rtl::Integer ARow, const gfx::TPoint& Pt,
                                                       gfx::TRect& ButtonRect, TColumnVd* Column,
                                                       const gfx::TRect& ACellRect) {
  ButtonRect = gfx::TRect{};
  if (!FHost->TitlesShown() || ARow != 0 || ACol < FHost->IndicatorOffset() || Column == nullptr ||
      !FHost->TitleFilterState(Column).InTitleButtons)
    return 0;
  gfx::TRect r = ACellRect;
  if (FHost->TitleLevelsShown()) {
    // Only the column's own level carries the button, not the super-titles above it.
    const auto index = static_cast<size_t>(Column->Index());
    if (index < FLeafFields.size() && FLeafFields[index].Leaf != nullptr)
      r.Top = r.Bottom - FLeafFields[index].Leaf->Height;
  } else if (!FHost->RowPanelTitleRect(Pt, ACellRect, r)) {
    return 0;
  }
  return FHost->PointInFilterButton(Pt, r, ButtonRect, Column) ? 8 : 0;
}

bool TDBGridTitleHeaderVd::SetLeafOver(bool Value) {
  if (Value == FLeafOver) return false;
  FLeafOver = Value;
  return true;
}

void TDBGridTitleHeaderVd::TrackTitleRow(const TGridCoord& Hot, const TGridCoord& OldCell) {
  if (!FHost->TitlesShown() || FHost->TitleFilterState(nullptr).DrawTime != fbdtWhenRowHotVd) return;
  const bool inTitleRow =
      Hot.Y == 0 && Hot.X >= FHost->IndicatorOffset() && FHost->DataColOf(Hot.X) < FHost->TitleColumnCount();
  if ((OldCell.Y == 0) != (Hot.Y == 0) || inTitleRow != FMouseInTitleRow) {
    FHost->InvalidateTitles();
    FMouseInTitleRow = inTitleRow;
  }
}

// --- The title dragged to move its column.

rtl::Integer TDBGridTitleHeaderVd::DragLeafHeight(rtl::Integer DataCol) {
  if (!FHost->TitleLevelsShown() || DataCol < 0 || static_cast<size_t>(DataCol) >= FLeafFields.size()) return 0;
  const TDBGridMultiTitleNodeVd* leaf = FLeafFields[static_cast<size_t>(DataCol)].Leaf;
  if (leaf == nullptr) return 0;
  // The leaf's height counts the titles' bottom line, which the title cell leaves out: what
  // is left is the part painted between the level above and that line.
  TDBGridPartCellVd cell;
  cell.ACol = FHost->GridColOf(DataCol);
  return leaf->Height - FHost->BottomLineWidth(cell);
}

int TDBGridTitleHeaderVd::DragTitleWidth(TColumnVd* Column, rtl::Integer From) {
  return Column != nullptr ? static_cast<int>(Column->Width()) : FHost->TitleCellRect(From).Width();
}

TDBGridTitleDragGeometryVd TDBGridTitleHeaderVd::TitleDragGeometry() {
  TDBGridTitleDragGeometryVd g;
  const TDBGridTitleDragVd drag = FHost->TitleDrag();
  const bool rtl = drag.RightToLeft;
  const rtl::Integer dataCol = FHost->DataColOf(drag.From);
  const gfx::TRect title = FHost->TitleCellRect(drag.From);
  const int width = DragTitleWidth(FHost->TitleColumn(dataCol), drag.From);
  g.Source = title;
  if (rtl)
    g.Source.Left = g.Source.Right - width;
  else
    g.Source.Right = g.Source.Left + width;
  // With a multi-level header only the column's own part of the title travels.
  if (const rtl::Integer leaf = DragLeafHeight(dataCol); leaf > 0) g.Source.Top = g.Source.Bottom - leaf;

  // The insertion edge: the leading edge of the column at the landing place, or the trailing
  // edge of the last column when the place is after it.
  int x = 0;
  if (drag.To >= drag.ColCount) {
    // On the last column's line, the pixel just past its title on either side.
    const gfx::TRect last = FHost->TitleCellRect(drag.ColCount - 1);
    x = rtl ? last.Left - 1 : last.Right;
  } else {
    const gfx::TRect at = FHost->TitleCellRect(drag.To);
    x = rtl ? at.Right : at.Left - 1;
  }
  x = FHost->KeepInScrollingArea(x);
  g.MovePointPos = x;

  // Above the titles: the window's bottom edge stands 5 pixels over the title row.
  const int h = g.Source.Height();
  gfx::TRect& w = g.Window;
  w.Left = drag.MouseX - drag.OriginDistance;
  w.Top = title.Top - h - 7;
  w.Right = w.Left + width + 2;
  w.Bottom = w.Top + h + 2;
  // The window reaches over the point, so the arrow under it never hangs in the air.
  if (w.Left < x && w.Right < x + 4) {
    w.Right = x + 4;
  } else if (x < w.Right && w.Left > x - 4) {
    w.Left = x - 4;
    w.Right -= 8;
  }
  g.MoveSize = drag.MoveSize;
  return g;
}

gfx::TRect TDBGridTitleHeaderVd::TitleDragDestination() {
  const TDBGridTitleDragVd drag = FHost->TitleDrag();
  const bool rtl = drag.RightToLeft;
  const rtl::Integer dataCol = FHost->DataColOf(drag.From);
  // Columns step by their widths with their lines, drawn or not.
  gfx::TRect r;
  if (drag.To >= drag.ColCount) {
    r = FHost->TitleCellRect(drag.ColCount - 1);
    const int step = static_cast<int>(FHost->ColWidth(drag.ColCount - 1));
    gfx::OffsetRect(r, rtl ? -step : step, 0);
  } else {
    r = FHost->TitleCellRect(drag.To);
  }
  if (const rtl::Integer leaf = DragLeafHeight(dataCol); leaf > 0) r.Top = r.Bottom - leaf;
  const int width = DragTitleWidth(FHost->TitleColumn(dataCol), drag.From);
  if (rtl)
    r.Left = r.Right - width;
  else
    r.Right = r.Left + width;
  // Moving on, the columns between close up by the dragged one's step: it lands that much
  // earlier. A hidden column (a group level's) takes no room, and lands at the place itself.
  if (drag.From < drag.To) {
    const int step = static_cast<int>(FHost->ColWidth(drag.From));
    gfx::OffsetRect(r, rtl ? step : -step, 0);
  }
  return r;
}

// --- The multi-level header.

void TDBGridTitleHeaderVd::MakeHeadTree() {
  FLeafFields.clear();
  FHeadTree.reset(rtl::Create<TDBGridMultiTitleTreeListVd>(TDBGridMultiTitleNodeVd::StaticClass()));
}

void TDBGridTitleHeaderVd::RebuildHeadTree() {
  // The grid's own parts come after the axis grid's, whose making may already lay out.
  if (FHeadTree == nullptr) return;
  if (!FHost->TitleLevelsShown()) {
    // Nothing reads a one-level header's tree; emptied, it keeps no column that may go.
    FLeafFields.clear();
    FHeadTree->Clear();
    return;
  }
  const rtl::Integer count = FHost->TitleColumnCount();
  FLeafFields.assign(static_cast<size_t>(count), TLeafFieldVd{});
  for (rtl::Integer i = 0; i < count; ++i) FLeafFields[static_cast<size_t>(i)].Column = FHost->TitleColumn(i);
  FHost->CreateFieldTree(FHeadTree.get());
  FHost->CalcTitleLevelHeights(FHeadTree->Root());
}

rtl::Integer TDBGridTitleHeaderVd::MeasureLevels(TDBGridMultiTitleNodeVd* Node, gfx::TCanvas* ACanvas) {
  if (Node->Count() == 0) return 0;
  const TDBGridTitleLevelsLookVd look = FHost->TitleLevelsLook();
  const bool rootBorder = look.BorderInFillStyle && Node->Parent() == nullptr;
  rtl::Integer tallest = 0;
  for (rtl::Integer k = 0; k < Node->Count(); ++k) {
    rtl::Integer total = MeasureBand(Node->GetItem(k), k, ACanvas, look);
    if (rootBorder) ++total;
    tallest = std::max(tallest, total);
  }
  // A child with children holds its children's band until here.
  for (rtl::Integer k = 0; k < Node->Count(); ++k) {
    TDBGridMultiTitleNodeVd* child = Node->GetItem(k);
    child->Height = child->Count() > 0 ? tallest - child->Height : tallest;
  }
  Node->Height = tallest;
  return tallest;
}

rtl::Integer TDBGridTitleHeaderVd::MeasureBand(TDBGridMultiTitleNodeVd* Child, rtl::Integer Index,
                                               gfx::TCanvas* ACanvas, const TDBGridTitleLevelsLookVd& Look) {
  const rtl::Integer sub = Child->Count() > 0 ? MeasureLevels(Child, ACanvas) : 0;
  TColumnVd* column = Child->Column;
  TDBGridDrawTitleCellParamsVd* params = FCellParams.get();
  params->InitParams(column, Child);
  const gfx::TRect cell{0, 0, Child->Width, 0};
  // Measured outside any paint: the title row's first cell of the column, unpressed.
  const rtl::Integer dataCol = column != nullptr ? column->Index() : -1;
  FHost->FillTitleDrawParams(TDBGridPartCellVd{column != nullptr ? FHost->GridColOf(dataCol) : -1, 0,
                                               TCellAreaTypeVd{hctDataVd, vctTitleVd}, TGridDrawState{gdFixed}, cell,
                                               0, dataCol},
                             params);
  ACanvas->Font()->Assign(params->Font());
  ACanvas->RequiredState({gfx::csHandleValid, gfx::csFontValid});
  rtl::Integer insets = cell.Width() - params->ForeInsideRect().Width();
  if (column != nullptr) {
    if (Look.SolidFill) insets += FHost->Flat() ? 3 : 2;
  } else if (Index > 0 && Look.SolidFill && FHost->Flat()) {
    insets += 1;
  }
  gfx::TRect measure{column != nullptr ? column->Title()->ImageAreaWidth() : 0, 0, 0, 0};
  measure.Right = Child->Width - 4 - Child->WIndent - insets;
  if (measure.Right <= measure.Left) measure.Right = measure.Left + 1;

  rtl::String text = Child->Text();
  if (column != nullptr && Look.Images != nullptr && column->Title()->ImageIndex() != -1 &&
      !column->Title()->ShowImageAndText())
    text.clear();
  if (text.empty()) text = u" ";

  rtl::Integer height = 0;
  if (column == nullptr || params->Orientation() == tohHorizontal) {
    if (Child->Width > 0) gfx::DrawText(ACanvas->Handle(), text, measure, gfx::DT_WORDBREAK | gfx::DT_CALCRECT);
    height = (Child->Width > 0 ? measure.Height() : 0) + Look.VTitleMargin;
  } else {
    height = Child->Width > 0 ? ACanvas->TextWidth(text) + 6 : 0;
  }
  return height <= 0 ? sub : height + sub;
}

}  // namespace vd
