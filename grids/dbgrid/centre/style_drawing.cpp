/*
 * Paints the sort markers of column titles and the backgrounds of titles and other fixed cells for
 * a grid style. DrawSortMarker works out the colours and hands them to DrawSortMarkerNew, which
 * draws the shape; both resolve the marker style the same way. DrawTitleCellBackground packs a
 * title's settings into a fixed state and passes it to DrawFixedCellBackground, which takes either
 * the themed or the classic path. The steps of those paths share one inside rectangle and each
 * cuts off what it drew, so their order matters. The fixed state also carries the font colour back
 * to the caller.
 */
#include <algorithm>
#include <vector>

#include "components/edit/db_edit/db_edit.h"
#include "components/tools/buttons/button_painting.h"
#include "components/tools/painting/color_math.h"
#include "grids/dbgrid/columns/column.h"
#include "grids/dbgrid/dbgrid.h"
#include "grids/dbgrid/centre/dbgrid_style.h"
#include "grids/dbgrid/dbgrid_unit.h"
#include "grids/dbgrid/paint/draw_title_cell_params.h"
#include "grids/dbgrid/grid_params.h"
#include "grids/dbgrid/paint/line_params.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/style.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/scope.h"
#include "platform/sys/process.h"

namespace vd {

namespace {

// The classic markers' images in the unit's sort-marker list.
constexpr rtl::Integer kClassicDownImage = 3;
constexpr rtl::Integer kClassicUpImage = 4;

TCustomDBGridVd* GridOf(TColumnVd* Column) {
  TCustomDBGridVd* grid = Column != nullptr ? Column->Grid() : nullptr;
  // Every colour of a drawn marker derives from a grid's colours: without one there is
  // nothing honest to draw with.
  if (grid == nullptr) throw rtl::EArgumentException(u"A sort marker takes its colours from its column's grid");
  return grid;
}

// A one-pixel line from From to To, the end point left out.
void Line(gfx::TCanvas* Canvas, gfx::TColor Color, gfx::TPoint From, gfx::TPoint To) {
  // The pen keeps this colour afterwards. DrawFixedCellBackground restores the earlier one when
  // the whole background is done, so the drawing steps need not do it themselves.
  Canvas->Pen()->SetColor(Color);
  Canvas->Polyline({From, To});
}

}  // namespace

// --- Sort markers.

namespace {

TSortMarkerStyleVd ResolveSortMarkerStyle(TDBGridVdStyle* Style, TSortMarkerStyleVd Value) {
  if (Value == smstDefaultVd) Value = Style->DefaultSortMarkerStyle();
  // A default style that names the default again would resolve to nothing: the frame is
  // what a fresh style defaults to.
  if (Value == smstDefaultVd) Value = smstFrameVd;
  // Tested last, so that a theme-defined marker that came from the style's own default also falls
  // back to the frame on Windows before version 6.
  if (Value == smstThemeDefinedVd && !sys::CheckWin32Version(6)) Value = smstFrameVd;
  return Value;
}

// The solid marker's five segments, narrowing toward the tip; made once, as every title
// draws the same ones.
const std::vector<TGradientLineVd>& SolidMarkerLines(bool Up) {
  const auto make = [](bool ToTop) {
    std::vector<TGradientLineVd> lines;
    for (rtl::Integer k = 0; k < 5; ++k) {
      // The segments span 9 - 2k: 9, 7, 5, 3 and 1. Pointing up, k = 0 is the base at y = 4 from x
      // 0 to 9 and k = 4 the tip at y = 0 from 4 to 5; pointing down, the base is at y = 0. The 9
      // by 5 size in GetSortMarkerSize must stay in step with this.
      const rtl::Integer y = ToTop ? 4 - k : k;
      lines.push_back({{k, y}, {9 - k, y}});
    }
    return lines;
  };
  static const std::vector<TGradientLineVd> up = make(true);
  static const std::vector<TGradientLineVd> down = make(false);
  return Up ? up : down;
}

// Whatever is not smUpVd gives the down arrow, so a caller has to rule out smNoneVd first.
gfx::TThemedElementDetails SortArrowElement(TSortMarkerVd Direction) {
  return gfx::TCustomStyleServices::GetElementDetails(Direction == smUpVd ? gfx::thHeaderSortArrowSortedUp
                                                                          : gfx::thHeaderSortArrowSortedDown);
}

}  // namespace

gfx::TSize TDBGridVdStyle::GetSortMarkerSize(gfx::TCanvas* Canvas, TSortMarkerStyleVd Style) {
  switch (ResolveSortMarkerStyle(this, Style)) {
    case smstClassicVd:
    case smst3DFrameVd:
      return {8, 7};
    case smstSolidVd:
      return {9, 5};
    case smstThemeDefinedVd: {
      gfx::TSize part;
      // The up arrow is measured for both directions, so a title keeps the same room when its sort
      // order flips.
      gfx::StyleServices()->GetElementSize(Canvas->Handle(), SortArrowElement(smUpVd), gfx::esActual, part);
      // A part of 13 by 5 is reported as 11 by 6. The lower bound keeps a part narrower than two
      // pixels from giving a negative width.
      return {std::max<rtl::Integer>(part.cx - 2, 0), part.cy + 1};
    }
    default:
      return {7, 8};
  }
}

void TDBGridVdStyle::GetSortMarkerColors(TSortMarkerStyleVd Style, TColumnVd* Column, TSortMarkerVd /*Direction*/,
                                         bool Selected, gfx::TColor& FrameBrightColor, gfx::TColor& FrameDarkColor,
                                         gfx::TColor& FillColor) {
  // clDefault is what the caller gets for each colour the chosen marker style does not use.
  FrameBrightColor = FrameDarkColor = FillColor = gfx::clDefault;
  const TSortMarkerStyleVd style = ResolveSortMarkerStyle(this, Style);
  // The classic and theme-defined markers are drawn from ready pictures. Leaving here, before
  // GridOf, means that a column without a grid raises an exception only for the three styles that
  // need its colours.
  if (style != smstFrameVd && style != smst3DFrameVd && style != smstSolidVd) return;
  TCustomDBGridVd* grid = GridOf(Column);
  TDBGridLineParamsVd* lines = grid->GridLineParams();
  const bool custom = IsCustomStyleActive();
  switch (style) {
    case smstFrameVd:
      // The mixing weight runs to 256, as the highlight colours' 85.33 for a third shows. So 65
      // moves the fixed font colour about a quarter of the way to the fixed cell colour, and 50
      // moves the dark line colour about a fifth of the way to the dark shadow.
      if (Selected)
        FrameDarkColor = GetSelectionFontColor();
      else if (custom)
        FrameDarkColor = MixColorsVd(grid->InternalFixedFontColor(), grid->InternalFixedColor(), 65);
      else
        FrameDarkColor = MixColorsVd(lines->DarkColor(), gfx::cl3DDkShadow, 50);
      break;
    // This style looks at neither the selection nor a custom style; its dark side lies a third of
    // the way (85 of 256) from the dark line colour to the dark shadow.
    case smst3DFrameVd:
      FrameBrightColor = gfx::clWindow;
      FrameDarkColor = MixColorsVd(lines->DarkColor(), gfx::cl3DDkShadow, 85);
      break;
    default:
      // The first case that fits wins: the selection, then a custom style, then a themed title
      // with a derived dark colour. Otherwise the fill is halfway, 128 of 256, between the dark
      // and bright line colours.
      if (Selected)
        FillColor = GetSelectionFontColor();
      else if (custom)
        FillColor = MixColorsVd(grid->InternalFixedFontColor(), grid->InternalFixedColor(), 128);
      // On themed titles a dark colour left to be derived already reads as the theme's.
      else if (grid->TitleParams()->GetActualFillStyle() == cfstThemedVd && !lines->DarkColorSet())
        FillColor = lines->DarkColor();
      else
        FillColor = MixColorsVd(lines->DarkColor(), lines->BrightColor(), 128);
      break;
  }
}

void TDBGridVdStyle::DrawSortMarker(gfx::TCanvas* Canvas, TSortMarkerStyleVd Style, TColumnVd* Column,
                                    TSortMarkerVd Direction, bool Selected, const gfx::TRect& ARect) {
  // Leaving before the colours are asked for lets an unsorted column without a grid pass without
  // an exception.
  if (Direction == smNoneVd) return;
  gfx::TColor bright = gfx::clDefault;
  gfx::TColor dark = gfx::clDefault;
  gfx::TColor fill = gfx::clDefault;
  GetSortMarkerColors(Style, Column, Direction, Selected, bright, dark, fill);
  DrawSortMarkerNew(Canvas, Style, Direction, Selected, ARect, bright, dark, fill);
}

void TDBGridVdStyle::DrawSortMarkerNew(gfx::TCanvas* Canvas, TSortMarkerStyleVd Style, TSortMarkerVd Direction,
                                       bool /*Selected*/, const gfx::TRect& ARect, gfx::TColor /*FrameBrightColor*/,
                                       gfx::TColor FrameDarkColor, gfx::TColor FillColor) {
  // Needed for calls that do not come through DrawSortMarker: below this point everything that is
  // not up is drawn as down.
  if (Direction == smNoneVd) return;
  const bool up = Direction == smUpVd;
  const rtl::Integer l = ARect.Left;
  const rtl::Integer t = ARect.Top;
  const rtl::Integer r = ARect.Right;
  const rtl::Integer b = ARect.Bottom;
  // Whole-number division: a frame marker from 0 to 7 has its tip at x = 3, not 3.5.
  const rtl::Integer m = (l + r) / 2;
  gfx::TPen* pen = Canvas->Pen();
  rtl::ScopeExit restorePen([pen, color = pen->Color()] { pen->SetColor(color); });
  switch (ResolveSortMarkerStyle(this, Style)) {
    case smstClassicVd:
      // Without an image list no marker is drawn. The image goes to the top left corner, and the
      // right and bottom of ARect play no part.
      if (gfx::TCustomImageList* images = SortMarkerImages(); images != nullptr)
        images->Draw(Canvas, l, t, up ? kClassicUpImage : kClassicDownImage);
      break;
    case smstFrameVd:
      pen->SetColor(FrameDarkColor);
      // Polyline does not close a shape and leaves out its last point, so the path returns to the
      // tip where it began. In a rectangle from 0,0 to 7,8 the up marker runs 3,0 to 7,8 to 0,8
      // and back to 3,0.
      if (up)
        Canvas->Polyline({{m, t}, {r, b}, {l, b}, {m, t}});
      else
        Canvas->Polyline({{m, b}, {l, t}, {r, t}, {m, b}});
      break;
    case smst3DFrameVd:
      // The light side stays the window colour whatever the caller's bright colour: it is
      // the raised edge every 3D marker shares.
      if (up) {
        // The slopes aim one row above the top because the end point is left out; the last pixel
        // then falls on row t. For 8 by 7 at the origin m is 4: the light line runs 1,7 to 8,7 to
        // 5,-1 and the dark one 0,7 to 4,-1.
        pen->SetColor(gfx::clWindow);
        Canvas->Polyline({{l + 1, b}, {r, b}, {m + 1, t - 1}});
        pen->SetColor(FrameDarkColor);
        Canvas->Polyline({{l, b}, {m, t - 1}});
      } else {
        // Pointing down, the dark line takes the left slope and the top edge, and the light line
        // is left with the right slope alone.
        pen->SetColor(FrameDarkColor);
        Canvas->Polyline({{m, b}, {l, t}, {r, t}});
        pen->SetColor(gfx::clWindow);
        Canvas->Polyline({{m + 1, b}, {r + 1, t - 1}});
      }
      break;
    case smstSolidVd:
      // Passing one colour as both ends of the gradient gives a plain fill. The lines are offsets
      // from the top left corner, so the marker stays 9 by 5 whatever the size of ARect.
      DrawGradientLinesVd(Canvas, {l, t}, SolidMarkerLines(up), FillColor, FillColor);
      break;
    case smstThemeDefinedVd:
      gfx::StyleServices()->DrawElement(Canvas->Handle(), SortArrowElement(Direction), ARect);
      break;
    default:
      break;
  }
}

// --- Title and fixed-cell backgrounds.

gfx::TThemedElementDetails TDBGridVdStyle::GetThemeTitleFillElement(bool AIsDown, bool AIsSelected) {
  // A selected title uses the pressed picture, just as one held down does. Hot tracking has no say
  // in this choice.
  const bool pressed = AIsDown || AIsSelected;
  if (FThemeTitleFillElement == gtfeSplitButtonVd)
    return gfx::TCustomStyleServices::GetElementDetails(pressed ? gfx::ttbSplitButtonPressed : gfx::ttbSplitButtonHot);
  return gfx::TCustomStyleServices::GetElementDetails(pressed ? gfx::thHeaderItemPressed : gfx::thHeaderItemNormal);
}

void TDBGridVdStyle::GetThemeTitleFillRect(gfx::TRect& AFillRect, bool IncVerBoundary, bool IncHorzBoundary) {
  if (FThemeTitleFillElement == gtfeSplitButtonVd) {
    // The split button is widened by one pixel on all four sides, whatever the two flags say.
    gfx::InflateRect(AFillRect, 1, 1);
    return;
  }
  // A flag set to true pushes that border of the header element out of the cell. With both set, a
  // cell from 0,0 to 100,20 becomes 0,0 to 102,22, and the caller's clipping to the cell hides the
  // added two pixels.
  if (IncHorzBoundary) AFillRect.Bottom += 2;
  if (IncVerBoundary) AFillRect.Right += 2;
}

void TDBGridVdStyle::GetCustomStyleFixedColors(gfx::TColor& AFillColor, gfx::TColor& ATextColor,
                                               gfx::TColor& AStartColor, gfx::TColor& AEndColor,
                                               TGridCellFillStyleVd FillStyle, bool IsTrack, bool IsPressed) {
  // clNone stands for "no colour from the style". It is what remains without a custom style or
  // with a fill style not listed below, and the two gradient colours keep it unless the fill style
  // is the gradient one.
  AFillColor = ATextColor = AStartColor = AEndColor = gfx::clNone;
  if (!IsCustomStyleActive()) return;
  // Normal, hot, pressed of each fill style's fixed cell.
  static const gfx::TThemedGrid kThemed[3] = {gfx::tgFixedCellNormal, gfx::tgFixedCellHot, gfx::tgFixedCellPressed};
  static const gfx::TThemedGrid kGradient[3] = {gfx::tgGradientFixedCellNormal, gfx::tgGradientFixedCellHot,
                                                gfx::tgGradientFixedCellPressed};
  static const gfx::TThemedGrid kSolid[3] = {gfx::tgClassicFixedCellNormal, gfx::tgClassicFixedCellHot,
                                             gfx::tgClassicFixedCellPressed};
  const gfx::TThemedGrid* elements = nullptr;
  switch (FillStyle) {
    case cfstThemedVd:
      elements = kThemed;
      break;
    case cfstGradientVd:
      elements = kGradient;
      break;
    case cfstSolidVd:
      elements = kSolid;
      break;
    default:
      return;
  }
  // The index follows the order of the three tables: 0 normal, 1 hot, 2 pressed. A cell both hot
  // and pressed takes 2.
  const auto details = gfx::TCustomStyleServices::GetElementDetails(elements[IsPressed ? 2 : IsTrack ? 1 : 0]);
  gfx::TCustomStyleServices* style = gfx::StyleServices();
  style->GetElementColor(details, gfx::ecFillColor, AFillColor);
  style->GetElementColor(details, gfx::ecTextColor, ATextColor);
  if (FillStyle == cfstGradientVd) {
    style->GetElementColor(details, gfx::ecGradientColor1, AStartColor);
    style->GetElementColor(details, gfx::ecGradientColor2, AEndColor);
  }
}

void TDBGridVdStyle::GetDefaultFixedGradientColor(gfx::TColor& AStartColor, gfx::TColor& AEndColor, bool IsTrack,
                                                  bool IsPressed) {
  // Only the gradient pair goes back to the caller; these two merely receive the colours it did
  // not ask for. Without a custom style the pair comes back as clNone.
  gfx::TColor fill = gfx::clNone;
  gfx::TColor text = gfx::clNone;
  GetCustomStyleFixedColors(fill, text, AStartColor, AEndColor, cfstGradientVd, IsTrack, IsPressed);
}

void TDBGridVdStyle::DrawCustomStyleCellBackground(TCustomDBGridVd* Grid, gfx::TCanvas* Canvas, const gfx::TRect& ARect,
                                                   TGridCellFillStyleVd /*FillStyle*/, gfx::TColor AColor,
                                                   TGridDrawState AState, rtl::Integer /*ACol*/, rtl::Integer /*ARow*/,
                                                   bool CellPressed, const gfx::TRect& ClipRect) {
  // AColor counts only here. With a custom style the element's picture decides the look, and this
  // plain fill does not use ClipRect.
  if (!IsCustomStyleActive()) {
    Canvas->Brush()->SetColor(AColor);
    Canvas->FillRect(ARect);
    return;
  }
  const gfx::TThemedGrid element = CellPressed                   ? gfx::tgFixedCellPressed
                                   : AState.Contains(gdHotTrack) ? gfx::tgFixedCellHot
                                                                 : gfx::tgFixedCellNormal;
  const auto details = gfx::TCustomStyleServices::GetElementDetails(element);
  gfx::TRect rect = ARect;
  // An empty ClipRect means that the picture is kept to the cell itself.
  gfx::TRect clip = ClipRect == gfx::TRect{} ? ARect : ClipRect;
  gfx::HDC dc = Canvas->Handle();
  {
    // The mapping changes below last until this scope ends; left in place they would shift
    // whatever is drawn next on the canvas.
    const int saved = gfx::SaveDC(dc);
    rtl::ScopeExit restore([dc, saved] { gfx::RestoreDC(dc, saved); });
    if (Grid->UseRightToLeftAlignment()) {
      // The element's picture must not come out mirrored: it is drawn unmirrored at the
      // mirrored place, which is where a mirrored canvas puts the cell.
      const rtl::Integer w = Grid->ClientWidth();
      // With a client width of 500, a cell from 10 to 60 moves to 440 to 490. Left and right swap
      // roles, which keeps the left edge the smaller one; the clip moves the same way so that it
      // still covers the cell.
      rect = {w - ARect.Right, ARect.Top, w - ARect.Left, ARect.Bottom};
      clip = {w - clip.Right, clip.Top, w - clip.Left, clip.Bottom};
      // The mode has to come first, since Windows ignores new extents in its fixed-scale modes.
      // Equal window and viewport extents then give one unit per pixel with x growing to the
      // right.
      gfx::SetMapMode(dc, gfx::MM_ANISOTROPIC);
      gfx::SetViewportExtEx(dc, w, Grid->ClientHeight(), nullptr);
      gfx::SetWindowOrgEx(dc, 0, 0, nullptr);
      gfx::SetWindowExtEx(dc, w, Grid->ClientHeight(), nullptr);
    }
    gfx::StyleServices()->DrawElement(dc, details, rect, &clip);
  }
  gfx::TColor text = gfx::clNone;
  // The element's text colour is left on the canvas font for the text that follows. If the style
  // has none, the font keeps its colour.
  if (gfx::StyleServices()->GetElementColor(details, gfx::ecTextColor, text) && text != gfx::clNone)
    Canvas->Font()->SetColor(text);
}

namespace {

// What the steps of a fixed cell's background share: the cell's state, and the inside
// rectangle each step narrows past what it drew.
struct TFixedBackgroundVd {
  TCustomDBGridVd* Grid = nullptr;
  gfx::TCanvas* Canvas = nullptr;
  // A reference as well: what DrawFixedCellBackground changes in the state, such as The3DRect, is
  // seen by the steps.
  TDBGridDrawFixedStateVd& State;
  // Refers to the caller's InsideRect, so the steps can narrow it although they take this struct
  // as const.
  gfx::TRect& In;
  bool Custom = false;
  // The cell draws its own line at the right edge; HorzBorder is the same for the bottom edge.
  bool VertBorder = false;
  bool HorzBorder = false;
};

void DrawThemedFixedBackground(TDBGridVdStyle& Style, const TFixedBackgroundVd& B, const gfx::TRect& ARect,
                               TGridDrawState AState) {
  TDBGridDrawFixedStateVd& fixed = B.State;
  gfx::TRect fillRect = ARect;
  gfx::TRect clip{};
  // Only a side whose border is not part of the fill is pushed out, hence the negated flags. When
  // both borders belong to the fill, or the theme draws over the lines, the rectangle stays as it
  // is and the clip stays empty.
  if (!(B.VertBorder && B.HorzBorder) && !fixed.DrawByThemesOverLines) {
    // The element's own borders fall outside the cell, where the grid's lines are.
    Style.GetThemeTitleFillRect(fillRect, !B.VertBorder, !B.HorzBorder);
    clip = ARect;
  }
  if (B.Custom) {
    TGridDrawState state = AState;
    // DrawCustomStyleCellBackground learns of hot tracking from the draw state alone, so the flag
    // is copied into it. The caller's AState is not touched.
    if (fixed.HotTrack) state.Include(gdHotTrack);
    Style.DrawCustomStyleCellBackground(B.Grid, B.Canvas, fillRect, fixed.FillStyle, B.Grid->FixedColor(), state, -1,
                                        -1, fixed.Pressed, clip);
  } else {
    B.Grid->FillCellBackground(B.Canvas, cfstThemedVd, fillRect, fixed.Pressed, fixed.Selected, clip, fixed.The3DRect,
                               false, fixed.StartGradientColor);
  }
  gfx::TRect& in = B.In;
  // Room for the element's own edges. A cell from 0,0 to 100,20 leaves 2,1 to 98,18 with a
  // horizontal border in the fill and 2,1 to 98,19 without.
  in.Left += 2;
  in.Right -= 2;
  in.Top += 1;
  in.Bottom -= B.HorzBorder ? 2 : 1;
}

// The raised frame; with a border in the fill the sides are the fill's and the edge keeps to
// top and bottom.
void DrawFixedBackgroundFrame(const TFixedBackgroundVd& B, bool AnyBorder, bool FlatEdge) {
  TDBGridDrawFixedStateVd& fixed = B.State;
  gfx::TRect& in = B.In;
  B.Canvas->Brush()->SetColor(fixed.FillColor);
  B.Grid->DrawCellFrame3D(B.Canvas, in, fixed.Pressed, fixed.Selected, !AnyBorder, !AnyBorder && !FlatEdge, FlatEdge);
  // The top and bottom rows are given up in every case, the sides only when no border belongs to
  // the fill.
  in.Top += 1;
  in.Bottom -= 1;
  if (AnyBorder) return;
  in.Left += 1;
  if (!FlatEdge) {
    in.Right -= 1;
  } else if (fixed.FillStyle == cfstSolidVd) {
    // A flat solid cell has its last column painted in the fill colour and then dropped. From a
    // width of 0 to 100, a raised or flat solid cell leaves 1 to 99, while a flat gradient one
    // leaves 1 to 100 for the fill to cover.
    Line(B.Canvas, fixed.FillColor, {in.Right - 1, in.Top}, {in.Right - 1, in.Bottom});
    in.Right -= 1;
  }
}

// The inside filled, with the border's line and the raised light edge drawn over the fill.
void FillFixedBackgroundInside(const TFixedBackgroundVd& B, bool AnyBorder, bool FlatEdge, bool Raised) {
  TDBGridDrawFixedStateVd& fixed = B.State;
  gfx::TRect& in = B.In;
  B.Grid->FillCellBackground(B.Canvas, fixed.FillStyle, in, fixed.Pressed, fixed.Selected, gfx::TRect{},
                             fixed.The3DRect, false, fixed.StartGradientColor);
  // This must follow the fill, which would otherwise cover the line. The line stops two pixels
  // short at each end: inside rows 0 to 19 it covers 2 to 17.
  if (B.VertBorder) {
    Line(B.Canvas, fixed.VertLineColor, {in.Right - 1, in.Top + 2}, {in.Right - 1, in.Bottom - 2});
    in.Right -= 1;
  }
  if (AnyBorder && Raised) Line(B.Canvas, gfx::clBtnHighlight, {in.Left, in.Top + 2}, {in.Left, in.Bottom - 2});
  in.Left += 1;
  in.Right -= 1;
  if (FlatEdge) {
    // A flat cell gets one more pixel of space on the right, and on the left too when it is not
    // 3D. Flat, not 3D and without borders, 0 to 100 ends up as 2 to 98.
    in.Right -= 1;
    if (!fixed.The3DRect) in.Left += 1;
  }
}

// Without the fill only the border's lines are drawn, their ends in the fill colour.
void DrawFixedBackgroundBorders(const TFixedBackgroundVd& B, bool AnyBorder, bool Raised) {
  TDBGridDrawFixedStateVd& fixed = B.State;
  gfx::TRect& in = B.In;
  gfx::TCanvas* canvas = B.Canvas;
  if (B.VertBorder) {
    // No fill lies under this column, so it is painted over its full height in three parts. As
    // each part leaves out its end point, they meet without overlap: of 20 rows, 0 and 1 take the
    // fill colour, 2 to 17 the line colour, 18 and 19 the fill colour.
    const rtl::Integer x = in.Right - 1;
    Line(canvas, fixed.FillColor, {x, in.Top}, {x, in.Top + 2});
    Line(canvas, fixed.VertLineColor, {x, in.Top + 2}, {x, in.Bottom - 2});
    Line(canvas, fixed.FillColor, {x, in.Bottom - 2}, {x, in.Bottom});
    in.Right -= 1;
  }
  // Without a border in the fill the left column is neither painted nor taken from the inside.
  if (!AnyBorder) return;
  const rtl::Integer x = in.Left;
  if (Raised) {
    Line(canvas, fixed.FillColor, {x, in.Top}, {x, in.Top + 2});
    Line(canvas, gfx::clBtnHighlight, {x, in.Top + 2}, {x, in.Bottom - 2});
    Line(canvas, fixed.FillColor, {x, in.Bottom - 2}, {x, in.Bottom});
  } else {
    Line(canvas, fixed.FillColor, {x, in.Top}, {x, in.Bottom});
  }
  in.Left += 1;
}

void DrawClassicFixedBackground(const TFixedBackgroundVd& B, bool FillInside) {
  TDBGridDrawFixedStateVd& fixed = B.State;
  gfx::TRect& in = B.In;
  const bool anyBorder = B.VertBorder || B.HorzBorder;
  const bool flatEdge = B.Grid->Flat() || fixed.FillStyle == cfstGradientVd;
  // A raised cell shows its light left edge; flat and gradient cells have none.
  const bool raised = fixed.The3DRect && !B.Custom && !flatEdge;
  // The bottom line comes first and its row is cut off, so that the frame and the fill end above
  // it. With clNone there is no line and the row stays part of the inside.
  if (B.HorzBorder && fixed.HorzLineColor != gfx::clNone) {
    Line(B.Canvas, fixed.HorzLineColor, {in.Left, in.Bottom - 1}, {in.Right, in.Bottom - 1});
    in.Bottom -= 1;
  }
  // The frame has to precede the inside, which is filled only within what the frame leaves.
  if (fixed.The3DRect) DrawFixedBackgroundFrame(B, anyBorder, flatEdge);
  if (FillInside)
    FillFixedBackgroundInside(B, anyBorder, flatEdge, raised);
  else
    DrawFixedBackgroundBorders(B, anyBorder, raised);
}

}  // namespace

void TDBGridVdStyle::DrawFixedCellBackground(TCustomDBGridVd* Grid, gfx::TCanvas* Canvas, const gfx::TRect& ARect,
                                             bool FillInside, gfx::TRect& InsideRect, TGridDrawState AState,
                                             TDBGridDrawFixedStateVd& AFixedState) {
  // The inside starts as the whole cell, and each drawing step takes its share from it.
  InsideRect = ARect;
  gfx::HDC dc = Canvas->Handle();
  // An empty ClipRect means no extra clipping; the device is then neither saved nor restored.
  const bool clipped = !(AFixedState.ClipRect == gfx::TRect{});
  const int saved = clipped ? gfx::SaveDC(dc) : 0;
  // Restoring the device puts back the pen, brush and font it held before; the canvas must
  // select its own again rather than draw on with the device's.
  rtl::ScopeExit restoreClip([Canvas, dc, saved, clipped] {
    if (!clipped) return;
    gfx::RestoreDC(dc, saved);
    Canvas->Refresh();
  });
  if (clipped) {
    const gfx::TRect& c = AFixedState.ClipRect;
    // This can only shrink the clipping already set on the device, so the saved state is the way
    // back to the wider one.
    gfx::IntersectClipRect(dc, c.Left, c.Top, c.Right, c.Bottom);
  }
  gfx::TPen* pen = Canvas->Pen();
  // Declared after restoreClip and therefore run before it: the pen gets its colour back first,
  // then the device is restored and the canvas refreshed.
  rtl::ScopeExit restorePen([pen, color = pen->Color()] { pen->SetColor(color); });

  const bool custom = IsCustomStyleActive();
  // Written into the caller's state before the steps read it: a custom style gets no 3D frame and
  // no raised edge.
  if (custom) AFixedState.The3DRect = false;
  const TFixedBackgroundVd background{.Grid = Grid,
                                      .Canvas = Canvas,
                                      .State = AFixedState,
                                      .In = InsideRect,
                                      .Custom = custom,
                                      .VertBorder = AFixedState.VertBorderInFillStyle,
                                      .HorzBorder = AFixedState.HorzBorderInFillStyle};
  // Every fill style other than the themed one takes the classic path, and FillInside matters only
  // there.
  if (AFixedState.FillStyle == cfstThemedVd)
    DrawThemedFixedBackground(*this, background, ARect, AState);
  else
    DrawClassicFixedBackground(background, FillInside);

  if (custom) {
    gfx::TColor fill = gfx::clNone;
    gfx::TColor text = gfx::clNone;
    gfx::TColor start = gfx::clNone;
    gfx::TColor end = gfx::clNone;
    // Only the text colour is used here. It goes back through AFixedState, and clNone leaves the
    // font colour the caller put in.
    GetCustomStyleFixedColors(fill, text, start, end, AFixedState.FillStyle, AFixedState.HotTrack, AFixedState.Pressed);
    if (text != gfx::clNone) AFixedState.FontColor = text;
  }
}

void TDBGridVdStyle::DrawTitleCellBackground(TCustomDBGridVd* Grid, TColumnVd* /*Column*/, gfx::TCanvas* Canvas,
                                             const gfx::TRect& ARect, gfx::TRect& InsideRect, TGridDrawState AState,
                                             TDBGridDrawTitleCellParamsVd* ATitleState, const gfx::TRect& ClipRect) {
  TDBGridTitleParamsVd* titles = Grid->TitleParams();
  // The state lives only for this call. The title's parameters are copied into it, so what the
  // drawing changes there does not reach the title until the font colour is copied back below.
  TDBGridDrawFixedStateVd state;
  state.ClipRect = ClipRect;
  state.DrawByThemesOverLines = ATitleState->DrawByThemesOverLines();
  state.EndGradientColor = gfx::clDefault;
  state.FillColor = ATitleState->Color();
  state.FillStyle = titles->GetActualFillStyle();
  state.FontColor = ATitleState->Font()->Color();
  state.HorzBorderInFillStyle = ATitleState->HorzBorderInFillStyle();
  state.VertBorderInFillStyle = ATitleState->VertBorderInFillStyle();
  state.HorzLineColor = titles->GetHorzLineColor();
  state.VertLineColor = titles->GetVertLineColor();
  state.HotTrack = AState.Contains(gdHotTrack);
  state.Pressed = ATitleState->Down();
  state.Selected = ATitleState->CellMultiSelected();
  state.StartGradientColor = ATitleState->SecondColor();
  state.The3DRect = ATitleState->Draw3DBorder();
  // Titles always ask for the inside to be filled, so the classic path never ends in the
  // borders-only step for them.
  DrawFixedCellBackground(Grid, Canvas, ARect, true, InsideRect, AState, state);
  // Both fonts are set, so text drawn with either the canvas font or the title's own matches the
  // background. If the style named no text colour, this is still the title's earlier one.
  if (IsCustomStyleActive()) {
    Canvas->Font()->SetColor(state.FontColor);
    ATitleState->Font()->SetColor(state.FontColor);
  }
}

}  // namespace vd
