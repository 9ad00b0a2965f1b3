#include <algorithm>

#include "components/tools/buttons/button_painting.h"
#include "components/tools/painting/color_math.h"
#include "components/tools/buttons/edit_buttons.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/columns/column_title.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_centre.h"
#include "grids/dbgrid/dbgrid_res.h"
#include "grids/dbgrid/centre/dbgrid_style.h"
#include "grids/dbgrid/dbgrid_unit.h"
#include "platform/gfx/metrics.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/scope.h"

namespace vd {

namespace {

// What a sort marker takes from the text area, and what it gives back when only the index
// fits.
constexpr rtl::Integer kSortMarkerAreaWidth = 16;
constexpr rtl::Integer kSortMarkerGlyphWidth = 14;

bool HasFilterExpression(TColumnVd* Column) {
  return Column != nullptr && Column->STFilter()->Expression().ExpressionType != botNon;
}

// The last column the user can see; its right border belongs to the grid's edge.
rtl::Integer LastVisibleColumn(TDBGridColumnsVd* Columns) {
  for (rtl::Integer i = Columns->Count() - 1; i >= 0; --i)
    if (Columns->Columns(i)->Visible()) return i;
  return -1;
}

// Gives the canvas its brush and pen back on every way out. The font is not kept: every cell
// painter sets its own, and keeping it would cost a font object per cell.
auto KeepBrushAndPen(gfx::TCanvas* Canvas) {
  const gfx::TColor brushColor = Canvas->Brush()->Color();
  const gfx::TBrushStyle brushStyle = Canvas->Brush()->Style();
  const gfx::TColor penColor = Canvas->Pen()->Color();
  return rtl::ScopeExit([=] {
    Canvas->Brush()->SetColor(brushColor);
    Canvas->Brush()->SetStyle(brushStyle);
    Canvas->Pen()->SetColor(penColor);
  });
}

}  // namespace

// --- Which cells the theme paints.

bool TCustomDBGridVd::IsCellDrawnByThemes(rtl::Integer, rtl::Integer, bool, const TCellAreaTypeVd& AreaType,
                                          TGridDrawState, rtl::Integer, rtl::Integer) {
  if (!IsCustomStyleActive() && !StyleServicesEnabledVd()) return false;
  if (AreaType.VertType == vctTitleVd) return TitleParams()->GetActualFillStyle() == cfstThemedVd;
  if (AreaType.HorzType == hctIndicatorVd) return IndicatorParams()->GetActualFillStyle() == cfstThemedVd;
  if (AreaType.VertType == vctFooterVd) return FooterParams()->GetActualFillStyle() == cfstThemedVd;
  return false;
}

bool TCustomDBGridVd::TitleDrawnByThemes() {
  return TitleParams()->GetActualFillStyle() == cfstThemedVd && StyleServicesEnabledVd();
}

// --- The title record.

bool TCustomDBGridVd::TitleFilterButtonDue(rtl::Integer, rtl::Integer, TColumnVd* Column, TGridDrawState State) {
  if (Column == nullptr || !STFilter()->Visible() || STFilter()->Location() != stflInTitleFilterVd ||
      !Column->STFilter()->Visible())
    return false;
  if (HasFilterExpression(Column) || ComponentState().Contains(rtl::csDesigning)) return true;
  // An open form keeps the button it dropped from, and with it the row's buttons.
  const bool listOpen = InTitleFilterListboxVisible();
  switch (STFilter()->FilterButtonDrawTime()) {
    case fbdtAlwaysVd:
      return true;
    case fbdtWhenCellHotVd:
      return (listOpen && InTitleFilterListboxColumn() == Column) || (State.Contains(gdHotTrack) && IsGridIdle());
    case fbdtWhenRowHotVd:
      return listOpen || (MouseInTrackRowRect() && IsGridIdle());
  }
  return false;
}

void TCustomDBGridVd::FillTitleDrawParams(rtl::Integer ACol, rtl::Integer ARow, TDBGridDrawTitleCellParamsVd* Params,
                                          const TCellAreaTypeVd& AreaType, TGridDrawState State,
                                          const gfx::TRect& ARect, rtl::Integer AreaRow, rtl::Integer DataCol) {
  TColumnVd* column = Params->Column();
  const bool the3D = CellHas3DLook(ACol, ARow, State);
  const bool themed = IsCellDrawnByThemes(ACol, ARow, the3D, AreaType, State, DataCol, AreaRow);
  Params->SetCellState(State);
  Params->SetDraw3DBorder(the3D);
  Params->SetDrawByThemes(themed);
  Params->SetDrawByThemesOverLines(themed && Style() != nullptr &&
                                   Style()->ThemeTitleFillElement() == gtfeSplitButtonVd);

  gfx::TColor color = TitleParams()->Color();
  TSortMarkerVd marker = smNoneVd;
  if (column != nullptr) {
    TColumnTitleVd* title = column->Title();
    color = title->Color();
    Params->Font()->Assign(title->Font());
    Params->SetAlignment(title->Alignment());
    marker = title->SortMarker();
    Params->SetOrientation(title->Orientation());
  } else {
    Params->Font()->Assign(TitleParams()->Font());
    Params->SetAlignment(rtl::taCenter);
    Params->SetOrientation(tohHorizontal);
  }
  Params->SetSecondColor(TitleParams()->SecondColor());
  if (IsCustomStyleActive()) {
    color = InternalFixedColor();
    Params->SetSecondColor(gfx::clNone);
  }
  const bool down = column != nullptr && Pressed() && DBGridVdState() == dgsNormal &&
                    (RowPanelActive() ? PressedDataCol() == DataCol : PressedCol() == ACol);
  if (Params->MultiTitleNode() != nullptr)
    Params->SetText(Params->MultiTitleNode()->Text());
  else
    Params->SetText(column != nullptr ? column->Title()->Caption() : rtl::String());
  Params->SetDrawSortIndex(true);
  Params->SetDrawFilterButton(TitleFilterButtonDue(ACol, ARow, column, State));

  if (column != nullptr && column->GetField() != nullptr) {
    if (FTitlePaint.OnGetBtnParams) FTitlePaint.OnGetBtnParams(this, column, Params->Font(), color, marker, down);
    if (Center() != nullptr) Center()->GetTitleParams(this, TitleParams());
    if (FTitlePaint.OnGetBtnParams) FTitlePaint.OnGetBtnParams(this, column, Params->Font(), color, marker, down);
  }
  Params->SetSortMarker(marker);

  const bool selected = IsCellSelected(ACol, ARow, db::TBookmark{}, DataCol);
  Params->SetCellMultiSelected(selected);
  const bool highlight =
      HighlightNonDataCellColor(ACol, ARow, Params->Font(), color, selected, State, AreaType, DataCol, AreaRow);
  if (RowPanelActive() && DataCol == SelectedIndex() && StyleServicesEnabledVd())
    color = MixColorsByPercentVd(color, gfx::clBlack, 10);
  Params->SetColor(color);
  Params->SetGridState(down, highlight, column != nullptr && column->Title()->EndEllipsis());

  const bool wrap = TitleParams()->MultiTitle() || TitleHeight() != 0 || TitleLines() != 0;
  Params->SetWordWrap(wrap);
  Params->SetLayout(wrap ? ui::tlCenter : ui::tlTop);
  Params->SetVertBorderInFillStyle(TitleParams()->BorderInFillStyle() && DataCol != LastVisibleColumn(Columns()));
  Params->SetHorzBorderInFillStyle(false);
  const rtl::Integer inset = the3D ? 1 : 2;
  Params->SetForeXDataOffset(inset);
  Params->SetForeYDataOffset(inset);
  Params->SetForeInsideRect(ARect);
}

void TCustomDBGridVd::FillSuperTitleDrawParams(const gfx::TRect& ARect, TDBGridMultiTitleNodeVd* Node,
                                               TGridDrawState InitState, TDBGridDrawTitleCellParamsVd* Params) {
  // Reset as a fixed title cell of no column: nothing of the leaf painted before stays.
  Params->InitParams(nullptr, Node);
  Params->SetCellState(InitState);
  const bool the3D = OptionsVd().Contains(dghFixed3D);
  const bool themed =
      (IsCustomStyleActive() || StyleServicesEnabledVd()) && TitleParams()->GetActualFillStyle() == cfstThemedVd;
  Params->SetDraw3DBorder(the3D);
  Params->SetDrawByThemes(themed);
  Params->SetDrawByThemesOverLines(themed && Style() != nullptr &&
                                   Style()->ThemeTitleFillElement() == gtfeSplitButtonVd);
  TDBGridVdSelection* selection = SelectionVd();
  Params->SetCellMultiSelected(selection != nullptr && selection->SelectionType() == gstAll);
  Params->SetGridState(false, false, false);
  Params->SetColor(IsCustomStyleActive() ? InternalFixedColor() : TitleParams()->Color());
  Params->SetSecondColor(IsCustomStyleActive() ? gfx::clNone : TitleParams()->SecondColor());
  Params->Font()->Assign(TitleParams()->Font());
  Params->SetAlignment(rtl::taCenter);
  Params->SetLayout(ui::tlCenter);
  Params->SetWordWrap(true);
  Params->SetOrientation(tohHorizontal);
  Params->SetSortMarker(smNoneVd);
  Params->SetDrawSortIndex(false);
  Params->SetDrawFilterButton(false);
  Params->SetText(Node->Text());
  Params->SetForeXDataOffset(0);
  Params->SetForeYDataOffset(the3D ? 1 : 2);
  Params->SetVertBorderInFillStyle(TitleParams()->BorderInFillStyle());
  Params->SetHorzBorderInFillStyle(false);
  Params->SetForeInsideRect(ARect);
}

void TCustomDBGridVd::DoGetTitleParams(TDBGridDrawTitleCellParamsVd* Params) {
  if (FTitlePaint.OnGetTitleParams) FTitlePaint.OnGetTitleParams(this, Params);
}

// --- Title cells.

void TCustomDBGridVd::DrawTitleCell(rtl::Integer ACol, rtl::Integer ARow, const TCellAreaTypeVd& AreaType,
                                    TGridDrawState AState, const gfx::TRect& ARect, rtl::Integer AreaRow,
                                    rtl::Integer DataCol) {
  if (AreaType.VertType != vctTitleVd) {
    DrawSubTitleCell(ACol, ARow, AreaType, AState, ARect, AreaRow, DataCol);
    return;
  }
  TColumnVd* column = DataCol >= 0 && DataCol < Columns()->Count() ? Columns()->Columns(DataCol) : nullptr;
  TDBGridMultiTitleNodeVd* leaf = nullptr;
  if (column != nullptr && TitleParams()->MultiTitle() && IsUseMultiTitle() &&
      static_cast<size_t>(DataCol) < LeafFieldArr().size())
    leaf = LeafFieldArr()[static_cast<size_t>(DataCol)].Leaf;
  TDBGridDrawTitleCellParamsVd* params = TitleCellDrawState();
  params->InitParams(column, leaf);
  FillTitleDrawParams(ACol, ARow, params, AreaType, AState, ARect, AreaRow, DataCol);

  gfx::TCanvas* canvas = Canvas();
  gfx::TRect rect = ARect;
  if (leaf != nullptr) {
    // The levels' heights count the line under each, the leaf's being the grid's own.
    const rtl::Integer bottomLine = IsCellBorderVisible(ACol, ARow, cbtBottomVd) ? GridLineWidth() : 0;
    rect.Top = std::max(ARect.Top, ARect.Bottom + bottomLine - leaf->Height);
    // The leaf's own right border: the grid's lines do not run through a multi-level header.
    // The last column's border is the grid's boundary line when there is one.
    const bool lastCol = DataCol == LastVisibleColumn(Columns());
    const bool boundaryLine = GridLineParams() != nullptr && GridLineParams()->GridBoundaries();
    if (!params->VertBorderInFillStyle() && (!lastCol || (IsAutoFitColWidths() && !boundaryLine))) {
      canvas->Pen()->SetColor(TitleParams()->GetVertLineColor());
      canvas->MoveTo(ARect.Right, rect.Top);
      canvas->LineTo(ARect.Right, ARect.Bottom);
    }
  }
  canvas->Font()->Assign(params->Font());
  canvas->Brush()->SetColor(params->Color());
  DoGetTitleParams(params);
  DrawTitleCellByEvents(rect, params);
  if (leaf != nullptr) DrawSuperTitles(leaf, rect);
}

void TCustomDBGridVd::DrawSubTitleCell(rtl::Integer ACol, rtl::Integer ARow, const TCellAreaTypeVd& AreaType,
                                       TGridDrawState AState, const gfx::TRect& ARect, rtl::Integer AreaRow,
                                       rtl::Integer DataCol) {
  TDBGridDrawTitleCellParamsVd* params = TitleCellDrawState();
  const bool the3D = CellHas3DLook(ACol, ARow, AState);
  const bool themed = IsCellDrawnByThemes(ACol, ARow, the3D, AreaType, AState, DataCol, AreaRow);
  params->SetDraw3DBorder(the3D);
  params->SetDrawByThemes(themed);
  params->SetCellMultiSelected(IsCellSelected(ACol, ARow, db::TBookmark{}, DataCol));
  gfx::TRect fill = ARect;
  if (the3D && !themed) gfx::InflateRect(fill, -1, -1);
  DrawTitleAreaCellBackground(ACol, ARow, ARect, AState, fill, DataCol, false);
  if (the3D && !themed) DrawCellFrame3D(Canvas(), ARect, false, params->CellMultiSelected(), true, true, Flat());
}

void TCustomDBGridVd::DrawTitleCellByEvents(const gfx::TRect& ARect, TDBGridDrawTitleCellParamsVd* Params) {
  bool processed = false;
  if (FTitlePaint.OnDrawTitleCell) FTitlePaint.OnDrawTitleCell(this, Canvas(), ARect, Params, processed);
  if (!processed) DefaultDrawTitleCell(Canvas(), ARect, Params);
}

void TCustomDBGridVd::DrawSuperTitles(TDBGridMultiTitleNodeVd* Leaf, const gfx::TRect& LeafRect) {
  gfx::TCanvas* canvas = Canvas();
  TDBGridDrawTitleCellParamsVd* params = TitleCellDrawState();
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
    // Its bottom line sits inside the band, between it and the titles below.
    gfx::TRect rect{band.Left, band.Top, band.Right, band.Bottom - 1};
    FillSuperTitleDrawParams(rect, parent, TGridDrawState{gdFixed}, params);
    DoGetTitleParams(params);
    if (params->VertBorderInFillStyle()) ++rect.Right;
    DrawTitleCellByEvents(rect, params);
    if (!params->VertBorderInFillStyle()) {
      canvas->Pen()->SetColor(TitleParams()->GetVertLineColor());
      canvas->MoveTo(band.Right, band.Top);
      canvas->LineTo(band.Right, band.Bottom);
    }
    if (!params->HorzBorderInFillStyle()) {
      canvas->Pen()->SetColor(TitleParams()->GetHorzLineColor());
      canvas->MoveTo(band.Left, band.Bottom - 1);
      canvas->LineTo(band.Right, band.Bottom - 1);
    }
  }
}

// --- Default drawing.

void TCustomDBGridVd::DefaultDrawTitleCell(gfx::TCanvas* ACanvas, const gfx::TRect& ARect,
                                           TDBGridDrawTitleCellParamsVd* Params) {
  DrawTitleCellBackground(ACanvas, ARect, Params);
  DrawTitleCellForeground(ACanvas, ARect, Params);
}

void TCustomDBGridVd::DrawTitleCellBackground(gfx::TCanvas* ACanvas, const gfx::TRect& ARect,
                                              TDBGridDrawTitleCellParamsVd* Params) {
  gfx::TRect inside = ARect;
  if (Style() != nullptr)
    Style()->DrawTitleCellBackground(this, Params->Column(), ACanvas, ARect, inside, Params->CellState(), Params,
                                     gfx::TRect{});
  Params->SetForeInsideRect(inside);
}

void TCustomDBGridVd::DrawTitleCellForeground(gfx::TCanvas* ACanvas, const gfx::TRect&,
                                              TDBGridDrawTitleCellParamsVd* Params) {
  if (Params->Column() != nullptr || Params->MultiTitleNode() == nullptr) {
    DrawTitleCellContent(ACanvas, Params->Column(), Params, Params->ForeInsideRect());
    return;
  }
  auto keep = KeepBrushAndPen(ACanvas);
  ACanvas->Font()->Assign(Params->Font());
  ACanvas->Brush()->SetColor(Params->Color());
  WriteCellText(nullptr, ACanvas, Params->ForeInsideRect(), false, Params->ForeXDataOffset(), Params->ForeYDataOffset(),
                Params->Text(), Params->Alignment(), Params->Layout(), Params->WordWrap(), Params->EndEllipsis(), 0, 0);
}

// One title cell's content as its drawing steps share it.
struct TCustomDBGridVd::TTitleContentVd {
  gfx::TCanvas* Canvas = nullptr;
  TColumnVd* Column = nullptr;
  TColumnTitleVd* Title = nullptr;
  TDBGridDrawTitleCellParamsVd* Params = nullptr;
  gfx::TRect TextRect{};
  // The width a title that shows only its image keeps for it.
  rtl::Integer Reserved = 0;
  // How far a pressed title moves its content.
  rtl::Integer Shift = 0;
  TSortMarkerVd Marker = smNoneVd;
  gfx::TRect MarkerArea{};
  bool DrawMarker = false;
  bool DrawIndex = false;
  rtl::Integer IndexWidth = 0;
  rtl::String IndexText;
};

void TCustomDBGridVd::DrawTitleCellContent(gfx::TCanvas* ACanvas, TColumnVd* Column,
                                           TDBGridDrawTitleCellParamsVd* Params, const gfx::TRect& ARect) {
  auto keep = KeepBrushAndPen(ACanvas);
  TTitleContentVd t;
  t.Canvas = ACanvas;
  t.Column = Column;
  t.Title = Column != nullptr ? Column->Title() : nullptr;
  t.Params = Params;
  ACanvas->Font()->Assign(t.Title != nullptr ? t.Title->Font() : TitleParams()->Font());
  ACanvas->Brush()->SetColor(Params->Color());

  // 1. Insets: a raised frame takes one pixel, a theme or a gradient draws to the edge.
  const bool the3D = Params->Draw3DBorder();
  const bool themed = Params->DrawByThemes();
  const bool gradient = TitleParams()->GetActualFillStyle() == cfstGradientVd &&
                        (StyleServicesEnabledVd() || (Style() != nullptr && Style()->GradientEnabledInClassicTheme()));
  const int dy = the3D && !themed ? -1 : 0;
  int dx = the3D && !themed ? 1 : 2;
  if (themed || gradient) dx = 0;

  // 2. The filter button keeps the right edge.
  t.TextRect = ARect;
  gfx::TRect button{};
  if (Params->DrawFilterButton()) {
    button = TitleFilterButtonRect(ARect, the3D);
    t.TextRect.Right = button.Left;
  }

  // 3. A title that shows only its image has no text.
  gfx::TCustomImageList* images = TitleParams()->Images();
  const bool hasImage = images != nullptr && t.Title != nullptr && t.Title->ImageIndex() != -1;
  rtl::String text = Params->Text();
  if (hasImage && !t.Title->ShowImageAndText()) {
    text.clear();
    t.Reserved = images->Width();
  }

  // 4. A pressed title moves its content.
  if (Params->Down()) t.Shift = TitleParams()->MultiTitle() || TitleHeight() != 0 || TitleLines() != 0 ? 2 : 1;

  // 5. The sort marker and its index take their room, and give it back where it is short.
  PlaceTitleSortMarker(t);
  gfx::OffsetRect(t.TextRect, t.Shift, t.Shift);

  // 6. The image, beside the text or in its place.
  ACanvas->Font()->Assign(Params->Font());
  if (hasImage) {
    gfx::TRect imageRect = t.TextRect;
    if (t.Title->ShowImageAndText()) {
      imageRect.Right = std::min(t.TextRect.Right, t.TextRect.Left + t.Title->ImageAreaWidth() + 1);
      t.TextRect.Left = imageRect.Right;
    }
    DrawClipImage(images, nullptr, ACanvas, imageRect, t.Title->ImageIndex(), 0,
                  Params->MultiTitle() ? rtl::taCenter : Params->Alignment(), imageRect);
  }

  // 7. The text, turned for a vertical title.
  ACanvas->Brush()->SetColor(Params->Color());
  if (Params->Orientation() == tohVertical)
    WriteSimpleText(Column, ACanvas, t.TextRect, false, dx, dy, text, Params->Alignment(), Params->Layout(), false,
                    true);
  else
    WriteCellText(Column, ACanvas, t.TextRect, false, dx, dy, text, Params->Alignment(), Params->Layout(),
                  Params->WordWrap(), Params->EndEllipsis(), 0, 0);

  // 8. The marker, then its index in the small font.
  if (t.DrawMarker || t.DrawIndex) DrawTitleSortMarker(t);

  // 9. The filter button: the filtered column's glyph, else the drop-down look.
  if (Params->DrawFilterButton()) DrawTitleFilterButton(t, button, ARect);
}

gfx::TRect TCustomDBGridVd::TitleFilterButtonRect(const gfx::TRect& ARect, bool The3D) {
  rtl::Integer width = Flat() ? DefaultEditButtonWidthVd() + (StyleServicesEnabledVd() ? 0 : 1)
                              : gfx::GetSystemMetrics(gfx::SM_CXVSCROLL);
  width = std::min<rtl::Integer>(width, ARect.Width() / 2);
  gfx::TRect button{ARect.Right - width, ARect.Top, ARect.Right, ARect.Bottom};
  if (!The3D) {
    gfx::OffsetRect(button, -1, 0);
    ++button.Top;
    --button.Bottom;
  }
  const rtl::Integer height = InplaceEditorButtonHeight();
  if (height > 0 && button.Height() > height) {
    button.Top += (button.Height() - height) / 2;
    button.Bottom = button.Top + height;
  }
  return button;
}

void TCustomDBGridVd::PlaceTitleSortMarker(TTitleContentVd& T) {
  T.Marker = T.Params->SortMarker();
  T.MarkerArea = T.TextRect;
  if (T.Marker != smDownVd && T.Marker != smUpVd) return;
  T.TextRect.Right -= kSortMarkerAreaWidth;
  T.DrawMarker = true;
  if (T.Params->DrawSortIndex() && T.Title != nullptr && SortMarkedColumnCountVd(this) > 1 && SortIndexFont()) {
    T.IndexText = rtl::IntToStr(T.Title->SortIndex());
    T.Canvas->Font()->Assign(SortIndexFont());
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

void TCustomDBGridVd::DrawTitleSortMarker(const TTitleContentVd& T) {
  gfx::TCanvas* canvas = T.Canvas;
  const gfx::TRect& area = T.MarkerArea;
  const TSortMarkerStyleVd style = TitleParams()->SortMarkerStyle();
  const gfx::TSize size = Style() != nullptr ? Style()->GetSortMarkerSize(canvas, style) : gfx::TSize{};
  const rtl::Integer indexLeft = area.Right - T.IndexWidth - 2 + T.Shift;
  if (T.DrawMarker && Style() != nullptr) {
    gfx::TRect markerRect;
    markerRect.Left = indexLeft - size.cx;
    markerRect.Top = area.Top + (area.Height() - size.cy) / 2 + T.Shift;
    markerRect.Right = markerRect.Left + size.cx;
    markerRect.Bottom = markerRect.Top + size.cy;
    Style()->DrawSortMarker(canvas, style, T.Column, T.Marker, T.Params->CellMultiSelected(), markerRect);
  }
  if (T.DrawIndex) {
    canvas->Font()->Assign(SortIndexFont());
    canvas->Font()->SetColor(
        T.Params->Highlight() ? gfx::clWhite : MixColorsVd(GridLineParams()->GetDarkColor(), gfx::cl3DDkShadow, 128));
    canvas->Brush()->SetStyle(gfx::bsClear);
    const rtl::Integer top = area.Top + (area.Height() - canvas->TextHeight(T.IndexText)) / 2 + T.Shift;
    canvas->TextOut(indexLeft, top, T.IndexText);
    canvas->Brush()->SetStyle(gfx::bsSolid);
  }
}

void TCustomDBGridVd::DrawTitleFilterButton(const TTitleContentVd& T, const gfx::TRect& Button,
                                            const gfx::TRect& ARect) {
  TDBGridDrawTitleCellParamsVd* params = T.Params;
  // The button the open form dropped from stays hot while the form is open.
  const bool listOpen = InTitleFilterListboxVisible() && InTitleFilterListboxColumn() == T.Column;
  const bool hot = listOpen || (HotTrackEditButton() == 0 && params->CellState().Contains(gdHotTrack));
  const bool filtered = HasFilterExpression(T.Column);
  rtl::Integer transparency = 80;
  if (ComponentState().Contains(rtl::csDesigning))
    transparency = 30;
  else if (filtered || listOpen || (hot && IsGridIdle()))
    transparency = 0;
  else if (params->CellState().Contains(gdHotTrack))
    transparency = 30;
  bool drawFace = true;
  if (STFilter()->FilterButtonDrawBackTimeStored()) {
    transparency = 0;
    const TEditButtonDrawBackTimeVd backTime = STFilter()->FilterButtonDrawBackTime();
    drawFace = backTime == edbtAlwaysVd || (backTime == edbtWhenHotVd && hot);
  }
  gfx::TCustomImageList* glyphs = filtered && DBGridVdRes() != nullptr ? DBGridVdRes()->GetIMList10() : nullptr;
  const TEditButtonStyleVd look =
      glyphs != nullptr ? ebsGlyphVd : (Style() != nullptr ? Style()->InTitleFilterButtonStyle() : ebsDropDownVd);
  // Its face is hot under the mouse alone.
  DrawEditButton(T.Column, T.Canvas, look, Button, ARect, 0, Flat(), false, hot, params->Color(), nullptr, transparency,
                 glyphs, glyphs != nullptr ? DBGridResFilteredColumn : -1, drawFace);
}

}  // namespace vd
