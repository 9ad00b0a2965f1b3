// Painting one data cell of the axis grid: its background and selection colours, its
// content by the bar's kind, 3D frames, the buttons drawn inside it, and the right-to-left
// wrappers around the library's painters. The data grid's DrawCell calls these.

#include <algorithm>
#include <cmath>

#include "components/tools/buttons/button_painting.h"
#include "components/tools/painting/cache_alpha_bitmap.h"
#include "components/tools/painting/cell_drawing.h"
#include "components/tools/painting/cell_text.h"
#include "components/tools/painting/clip_region.h"
#include "components/tools/painting/color_math.h"
#include "components/tools/buttons/edit_button_control.h"
#include "components/tools/vd_manager.h"
#include "grids/axis/bars/axis_bar.h"
#include "grids/axis/axis_grid.h"
#include "grids/axis/axis_grid_routines.h"
#include "grids/axis/place_boxes.h"
#include "grids/axis/bars/bar_kinds.h"
#include "platform/db/fields.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/graphic_errors.h"
#include "platform/gfx/style.h"
#include "platform/rtl/scope.h"

namespace vd {

// --- The cell as a whole.

void TCustomDBAxisGridVd::DefaultDrawDataCell(const TGridCoord& Cell, const TGridCoord& AreaCell, TAxisBarVd* Bar,
                                              const gfx::TRect& AreaRect, TAxisColCellParamsVd* Params) {
  // The steps run in a fixed order: frame offsets, colours, background, place boxes, then the 3D
  // frame on top. r becomes the area inside the frame, while frameRect keeps the full cell for
  // DrawCellFrame3D.
  bool threeD = CellHas3DLook(Cell.X, Cell.Y, Params->State());
  if (Params->BlankCell() && !threeD) threeD = BlankCellHas3DLook();
  gfx::TRect r = AreaRect;
  const gfx::TRect frameRect = AreaRect;
  const rtl::Integer offset = Bar != nullptr ? Bar->GetDataCellHorzOffset() : 3;
  if (threeD) {
    // The unthemed branches below take one pixel off the left, so the offset gives one back and
    // text lines up with unframed cells. Without a bar the offset is 3: a framed cell gets 2 here
    // plus 1 of inset.
    Params->FXFrameOffs = offset - 1;
    if (Params->DrawCellByThemes()) {
      ExtendThemedCellRect(r, true, true);
    } else if (Flat()) {
      ++r.Left;
      ++r.Top;
    } else {
      gfx::InflateRect(r, -1, -1);
    }
  } else {
    Params->FXFrameOffs = offset;
  }
  // The vertical offset is at most 2, and a flat grid takes one less: a horizontal offset of 3
  // gives 2, or 1 when flat.
  Params->FYFrameOffs = std::min<rtl::Integer>(Params->FXFrameOffs, 2);
  if (Flat() && Params->FYFrameOffs > 0) --Params->FYFrameOffs;
  Params->FThe3DRect = threeD;

  // Set before the highlight step, which starts from this background and may replace it.
  if (!Params->SuppressActiveCellColor() && Params->BlankCell()) Params->SetBackground(FixedColor());
  // Under suppression the current cell stays unhighlighted, and with goRowSelectVd the whole
  // current row does; other cells still go through HighlightDataCellColor.
  if (Params->SuppressActiveCellColor() && Cell.Y == Row() &&
      (Cell.X == Col() || Options().Contains(goRowSelectVd))) {
    Params->SetHighlight(false);
  } else {
    gfx::TColor background = Params->Background();
    // background goes in as the normal colour and may come back as the selection colour. The font
    // is the canvas's own, so a changed text colour stays in force for the content drawn later.
    Params->SetHighlight(HighlightDataCellColor(AreaCell.X, AreaCell.Y, Params->Text(), Params->State(), background,
                                                Canvas()->Font()));
    Params->SetBackground(background);
  }
  if (Params->Highlight()) {
    TGridDrawState state = Params->State();
    state.Include(gdSelected);
    Params->SetState(state);
  }

  // The brush carries the cell's colour onward: the fills paint with it and a flat frame takes its
  // pen colour from it, so it has to be set before them.
  Canvas()->Brush()->SetColor(Params->Background());
  DrawDataCellBackground(Cell, AreaCell, Bar, r, Params);
  // The boxes are laid out relative to the whole cell, 3D inset included.
  if (!Params->BlankCell() && FLook.DefaultDrawing && r.Right > r.Left)
    DrawPlaceBoxControls(Cell, AreaCell, Bar, AreaRect, Params);
  // A blank cell has no place boxes; its style fill goes over the background just drawn.
  if (Params->BlankCell()) FillDataCellByStyle(r, Params->Highlight(), threeD, Params);
  // Drawn last and on the full cell, so that no fill covers it. Themed cells get no frame from
  // here.
  if (threeD && !Params->DrawCellByThemes())
    DrawCellFrame3D(Canvas(), frameRect, false, Params->Highlight(), true, !(Flat() && gfx::StyleServicesEnabled()),
                    Flat());
}

void TCustomDBAxisGridVd::DrawDataCellBackground(const TGridCoord& Cell, const TGridCoord& AreaCell, TAxisBarVd* Bar,
                                                 const gfx::TRect& AreaRect, TAxisColCellParamsVd* Params) {
  // Cleared for each cell; DrawDataCellUnderlay sets it again once it has painted a themed
  // selection.
  Params->SetCellBackgroundDrawnByThemed(false);
  // Whichever branch runs, IsCellFilled ends up true, which tells the content drawers not to paint
  // a second background over this one.
  Params->SetIsCellFilled(CheckFillDataCell(Cell, AreaCell, Bar, AreaRect, Params));
  // Over a showing background picture the grid's own colour lets the picture through.
  if (IsBackgroundShowing() && Canvas()->Brush()->Color() == InternalColor()) Params->SetIsCellFilled(true);
  if (!Params->IsCellFilled()) {
    Canvas()->FillRect(AreaRect);
    Params->SetIsCellFilled(true);
  }
}

// Returns true only after painting the background itself, which it does for unselected 3D cells
// that are themed, or flat with styles on. On false the caller fills with the brush.
bool TCustomDBAxisGridVd::CheckFillDataCell(const TGridCoord& Cell, const TGridCoord&, TAxisBarVd*,
                                            const gfx::TRect& AreaRect, TAxisColCellParamsVd* Params) {
  const bool threeD = CellHas3DLook(Cell.X, Cell.Y, Params->State());
  const bool selected = GetColCellParamsVd()->State().Contains(gdSelected);
  if (!threeD || selected || !(Params->DrawCellByThemes() || (Flat() && gfx::StyleServicesEnabled()))) return false;
  const TGridCellFillStyleVd style = Params->DrawCellByThemes() ? cfstThemedVd : GetCellFillStyle();
  FillCellBackground(Canvas(), style, AreaRect, false, selected, gfx::TRect{}, threeD,
                     Params->State().Contains(gdFocused), gfx::clDefault);
  return true;
}

// Flat is tested first, so a flat grid gets a solid fill even with styles on. The gradient style
// is never chosen here; a caller has to pass it to FillCellBackground directly.
TGridCellFillStyleVd TCustomDBAxisGridVd::GetCellFillStyle() {
  if (Flat()) return cfstSolidVd;
  if (gfx::StyleServicesEnabled()) return cfstThemedVd;
  return cfstSolidVd;
}

// Passing the cell as its own clip keeps a theme element from painting past the cell's edges.
void TCustomDBAxisGridVd::FillDataCellByStyle(const gfx::TRect& ARect, bool Selected, bool The3DRect,
                                              TAxisColCellParamsVd* Params) {
  FillCellBackground(Canvas(), Params->DrawCellByThemes() ? cfstThemedVd : GetCellFillStyle(), ARect, false, Selected,
                     ARect, The3DRect, false, gfx::clDefault);
}

// Picks one of three fills. The themed style without style services drops through to the plain
// brush fill at the end, just like cfstSolidVd. The two unnamed flags have no effect here.
void TCustomDBAxisGridVd::FillCellBackground(gfx::TCanvas* ACanvas, TGridCellFillStyleVd FillStyle,
                                             const gfx::TRect& ARect, bool Pressed, bool Selected,
                                             const gfx::TRect& ClipRect, bool, bool, gfx::TColor StartGradientColor) {
  // An all-zero rectangle stands for no clipping, which is what CheckFillDataCell passes.
  const bool noClip = ClipRect == gfx::TRect{};
  if (FillStyle == cfstThemedVd && gfx::StyleServicesEnabled()) {
    const auto details =
        gfx::TCustomStyleServices::GetElementDetails(Pressed || Selected ? gfx::tgCellSelected : gfx::tgCellNormal);
    // The brush colour goes down first and shows wherever the theme element leaves pixels
    // uncovered.
    ACanvas->FillRect(noClip ? ARect : ClipRect);
    gfx::StyleServices()->DrawElement(ACanvas->Handle(), details, ARect, noClip ? nullptr : &ClipRect);
    return;
  }
  if (FillStyle == cfstGradientVd) {
    // Both gradient ends are worked out in locals, which leaves the canvas brush alone. A custom
    // style replaces both; a selection mixes its start from the brush and window colours; a start
    // of clDefault is derived from the brush and grid colours and turned grey. Otherwise the given
    // start is used.
    gfx::TColor start = StartGradientColor;
    gfx::TColor brush = ACanvas->Brush()->Color();
    if (IsCustomStyleActive()) {
      GetCustomStyleGradientColors(start, brush, Selected, Pressed);
    } else if (Selected) {
      start = MixColorsVd(brush, gfx::clWindow, 127);
    } else if (StartGradientColor == gfx::clDefault) {
      start = ColorToGrayVd(MixColorsVd(brush, Color(), 240));
    }
    FillGradientRectVd(ACanvas, ARect, start, brush);
    return;
  }
  ACanvas->FillRect(ARect);
}

// The four results begin as clNone and stay so without a custom style or for a Kind outside 1 to
// 3, so a caller can tell a missing answer from a colour.
void TCustomDBAxisGridVd::GetCustomStyleCellColors(gfx::TColor& FillColor, gfx::TColor& TextColor,
                                                   gfx::TColor& GradientColor1, gfx::TColor& GradientColor2,
                                                   rtl::Integer Kind, bool Selected, bool Pressed) {
  FillColor = TextColor = GradientColor1 = GradientColor2 = gfx::clNone;
  if (!IsCustomStyleActive() || Kind < 1 || Kind > 3) return;
  // Rows follow Kind, columns follow 2 * Selected + Pressed. Kind 2, selected and not pressed,
  // reads row 1, column 2, the classic hot element. Pressed wins over selected, as columns 1 and 3
  // hold the same element.
  static const gfx::TThemedGrid kElements[3][4] = {
      {gfx::tgFixedCellNormal, gfx::tgFixedCellPressed, gfx::tgFixedCellHot, gfx::tgFixedCellPressed},
      {gfx::tgClassicFixedCellNormal, gfx::tgClassicFixedCellPressed, gfx::tgClassicFixedCellHot,
       gfx::tgClassicFixedCellPressed},
      {gfx::tgGradientFixedCellNormal, gfx::tgGradientFixedCellPressed, gfx::tgGradientFixedCellHot,
       gfx::tgGradientFixedCellPressed}};
  const auto details = gfx::TCustomStyleServices::GetElementDetails(
      kElements[Kind - 1][2 * static_cast<int>(Selected) + static_cast<int>(Pressed)]);
  gfx::TCustomStyleServices* style = gfx::StyleServices();
  style->GetElementColor(details, gfx::ecFillColor, FillColor);
  style->GetElementColor(details, gfx::ecTextColor, TextColor);
  // Only kind 3 asks for gradient colours; for the other kinds both stay clNone.
  if (Kind == 3) {
    style->GetElementColor(details, gfx::ecGradientColor1, GradientColor1);
    style->GetElementColor(details, gfx::ecGradientColor2, GradientColor2);
  }
}

// Both arguments are overwritten even without an active custom style, then with clNone, so
// FillCellBackground checks for one before calling.
void TCustomDBAxisGridVd::GetCustomStyleGradientColors(gfx::TColor& StartColor, gfx::TColor& BrushColor, bool Selected,
                                                       bool Pressed) {
  gfx::TColor fill, text;
  GetCustomStyleCellColors(fill, text, StartColor, BrushColor, 3, Selected, Pressed);
}

// Decides whether a data cell is drawn as selected and, if so, in what colours. When it returns
// false, neither AColor nor AFont has been touched and the normal colours stand.
bool TCustomDBAxisGridVd::HighlightDataCellColor(rtl::Integer DataCol, rtl::Integer DataRow, const rtl::String&,
                                                 TGridDrawState AState, gfx::TColor& AColor, gfx::TFont* AFont) {
  (void)DataCol;
  (void)DataRow;
  if (IsAlternativeDrawMode()) return false;
  if (!Focused() || !AState.Contains(gdSelected)) return false;
  // A themed selection gets only a neutral colour here and keeps its font colour, because
  // DrawDataCellUnderlay paints the theme's own selection over it.
  if (!IsSelectionActive() || IsThemedSelectionStyle(AState)) {
    AColor = gfx::clBtnFace;
  } else {
    AColor = gfx::clHighlight;
    if (IsCustomStyleActive())
      gfx::StyleServices()->GetElementColor(gfx::TCustomStyleServices::GetElementDetails(gfx::tgClassicCellSelected),
                                            gfx::ecFillColor, AColor);
    AFont->SetColor(gfx::clHighlightText);
  }
  return true;
}

// --- The content.

void TCustomDBAxisGridVd::DrawDataCellContent(const TGridCoord& Cell, const TGridCoord&, TAxisBarVd* Bar,
                                              const gfx::TRect& AreaRect, TAxisColCellParamsVd* Params,
                                              const gfx::TRect& ContentRect) {
  // ContentRect is relative to the cell's corner. In a cell at 100, 40, a content rectangle from
  // 3, 2 to 60, 18 becomes 103, 42 to 160, 58.
  gfx::TRect r = ContentRect;
  gfx::OffsetRect(r, AreaRect.Left, AreaRect.Top);
  if (r.Right <= r.Left) return;
  // Comes before the bar check, so a cell without a bar still gets a themed selection. It may also
  // move r.Left past an image, and the content below uses what remains.
  DrawDataCellUnderlay(Cell, Bar, Params, r);
  if (Bar == nullptr) return;
  gfx::TCanvas* c = Canvas();
  const TBarKindDrawingVd drawing = BarKindOfVd(Bar).Drawing;
  bool wordWrap = false;
  switch (drawing) {
    case TBarKindDrawingVd::Text:
      // Wrapping needs both the bar's setting and the consent of CurLineWordWrap for the height at
      // hand.
      wordWrap = Bar->WordWrap() && Bar->CurLineWordWrap(r.Bottom - r.Top);
      // The text writer can fill the background itself, and is told to only if nothing has filled
      // the cell yet.
      WriteDataCellText(Bar, c, r, !Params->IsCellFilled(), Params->XFrameOffs(), Params->YFrameOffs(),
                        Params->Text(), Params->Alignment(), Bar->Layout(), wordWrap, Bar->EndEllipsis(), 0, 0);
      break;
    case TBarKindDrawingVd::KeyImage:
      // An image need not cover the whole of r, so an unfilled background is painted first; the
      // checkbox below needs the same.
      FillDataCellOnce(Params, r);
      DrawClipImage(Bar->ImageList(), nullptr, c, r, Params->ImageIndex(), 0, rtl::taCenter, r);
      break;
    case TBarKindDrawingVd::Checkbox:
      FillDataCellOnce(Params, r);
      PaintButton(c, DataCellCheckBoxRect(r), c->Brush()->Color(), bcsCheckboxVd, 0, Flat(), false, true,
                  Params->CheckboxState());
      break;
    case TBarKindDrawingVd::Picture:
      DrawGraphicCellData(c, Bar, r, c->Brush()->Color(), !Params->IsCellFilled(), 1.0);
      break;
  }
  // The hook gets r as the underlay left it, already past any image, and wordWrap can be true only
  // for text.
  DataCellContentDrawn(Bar, drawing, Params, r, wordWrap);
}

// Paints what lies beneath the content and narrows R to match. The order matters: the themed
// selection takes the full width first, then the image goes on top of it.
void TCustomDBAxisGridVd::DrawDataCellUnderlay(const TGridCoord& Cell, TAxisBarVd* Bar, TAxisColCellParamsVd* Params,
                                               gfx::TRect& R) {
  gfx::TCanvas* c = Canvas();
  if (Params->Highlight() && IsThemedSelectionStyle(Params->State())) {
    FillDataCellOnce(Params, R);
    DrawThemedSelection(Cell.X, Cell.Y, Params->State(), R);
    Params->SetCellBackgroundDrawnByThemed(true);
  }
  if (Bar == nullptr || Bar->ImageList() == nullptr || !Bar->ShowImageAndText()) return;
  // The strip is four pixels wider than the image, and the content starts one pixel further on: an
  // image 16 wide at R.Left 10 gets the strip 10 to 30, and R.Left becomes 31.
  const gfx::TRect strip{R.Left, R.Top, R.Left + Bar->ImageList()->Width() + 4, R.Bottom};
  if (!Params->IsCellFilled()) {
    c->Brush()->SetColor(Bar->Color());
    c->FillRect(strip);
  }
  DrawImageInRectVd(Bar->ImageList(), nullptr, c, strip, Params->ImageIndex(), 0, 0, rtl::taCenter, strip, 1, true);
  // The strip may have switched the brush to the bar's colour; the content drawers read the brush
  // and need the cell's background back.
  c->Brush()->SetColor(Params->Background());
  R.Left = strip.Right + 1;
}

// Centres the box separately in each direction, and only where there is room. A 13 by 13 box in a
// 40 by 20 cell moves by 13 and 3; in a cell smaller than the box it stays at the top left.
gfx::TRect TCustomDBAxisGridVd::DataCellCheckBoxRect(const gfx::TRect& R) {
  const gfx::TSize size = CheckBoxCellSizeVd();
  gfx::TRect box{R.Left, R.Top, R.Left + size.cx, R.Top + size.cy};
  if (R.Right - R.Left > size.cx) gfx::OffsetRect(box, (R.Right - R.Left - size.cx) / 2, 0);
  if (R.Bottom - R.Top > size.cy) gfx::OffsetRect(box, 0, (R.Bottom - R.Top - size.cy) / 2);
  return box;
}

// An empty hook that DrawDataCellContent calls once the content is on the canvas.
void TCustomDBAxisGridVd::DataCellContentDrawn(TAxisBarVd*, TBarKindDrawingVd, TAxisColCellParamsVd*, const gfx::TRect&,
                                               bool) {}

// Several drawers can ask for a background while only the first one paints it. The brush must
// already hold the cell's colour.
void TCustomDBAxisGridVd::FillDataCellOnce(TAxisColCellParamsVd* Params, const gfx::TRect& R) {
  if (Params->IsCellFilled()) return;
  Canvas()->FillRect(R);
  Params->SetIsCellFilled(true);
}

namespace {

// Round half to even, as the picture fitting asks; callers keep the quotient finite.
int AxisPaintRoundEven(double Value) { return static_cast<int>(std::nearbyint(Value)); }

// Text larger than R starts to the left of it or above it, so that it loses about as much on
// either side.
void AxisPaintCentredText(gfx::TCanvas* Canvas, const gfx::TRect& R, const rtl::String& Text) {
  const gfx::TSize size = Canvas->TextExtent(Text);
  Canvas->TextRect(R, R.Left + (R.Right - R.Left - size.cx) / 2, R.Top + (R.Bottom - R.Top - size.cy) / 2, Text);
}

}  // namespace

// Ends in the field's text when the grid does not draw graphics, in an error message when the data
// is no valid image, or in the picture fitted into the cell.
void TCustomDBAxisGridVd::DrawGraphicCellData(gfx::TCanvas* ACanvas, TAxisBarVd* Bar, const gfx::TRect& ARect,
                                              gfx::TColor BrushColor, bool Fill, double Zoom) {
  // An empty rectangle has nothing to draw into, and the fitting below would divide by
  // its width or height.
  if (ARect.Right <= ARect.Left || ARect.Bottom <= ARect.Top) return;
  ACanvas->Brush()->SetColor(BrushColor);
  if (!DrawGraphicData()) {
    db::TField* field = Bar != nullptr ? Bar->Field() : nullptr;
    ACanvas->Font()->Assign(Font());
    AxisPaintCentredText(ACanvas, ARect, field != nullptr ? field->DisplayText() : rtl::String());
    return;
  }
  rtl::Owned<gfx::TPicture> picture;
  try {
    picture.reset(LoadFieldPicture(Bar));
  } catch (const gfx::EInvalidGraphic& E) {
    // A bad image is reported inside the cell instead of breaking off the painting; other
    // exceptions still pass through.
    ACanvas->Font()->Assign(Font());
    AxisPaintCentredText(ACanvas, ARect, E.Message() + u" - Incorrect image format.");
    return;
  }
  gfx::TGraphic* graphic = picture->Graphic();
  // Truncated, so a width of 33 at a Zoom of 0.5 gives 16. A small picture can reach 0, which the
  // test below catches before StretchDraw.
  const int pw = static_cast<int>(std::trunc(picture->Width() * Zoom));
  const int ph = static_cast<int>(std::trunc(picture->Height() * Zoom));
  if (graphic == nullptr || graphic->Empty() || pw <= 0 || ph <= 0) {
    // Nothing to stretch: a picture without size only gets the fill.
    if (Fill) ACanvas->FillRect(ARect);
    return;
  }
  // The fitted picture can be smaller than the cell, so the fill goes first and remains visible as
  // its margins.
  if (Fill) ACanvas->FillRect(ARect);
  ACanvas->StretchDraw(FitPictureInCellVd(ARect, pw, ph), graphic);
}

// A picture that fits keeps its size; a larger one is scaled down by the greater of its two
// ratios, and the result is centred. In a 100 by 50 cell, 200 by 80 has the ratios 2 and 1.6, so
// it becomes 100 by 40 and moves down by 5.
gfx::TRect FitPictureInCellVd(const gfx::TRect& R, int PW, int PH) {
  const int rw = R.Right - R.Left;
  const int rh = R.Bottom - R.Top;
  gfx::TRect p{R.Left, R.Top, R.Left + PW, R.Top + PH};
  // The checks on rw and rh keep the ratios finite, and since one side is too large, the ratio
  // used as divisor is above 1.
  if (rw > 0 && rh > 0 && (PW > rw || PH > rh)) {
    const double xr = static_cast<double>(PW) / rw;
    const double yr = static_cast<double>(PH) / rh;
    p = R;
    if (xr > yr)
      p.Bottom = p.Top + AxisPaintRoundEven(PH / xr);
    else
      p.Right = p.Left + AxisPaintRoundEven(PW / yr);
  }
  gfx::OffsetRect(p, (rw - (p.Right - p.Left)) / 2, (rh - (p.Bottom - p.Top)) / 2);
  return p;
}

// Unlike PaintButton, this does not turn a mirrored canvas back before drawing.
void TCustomDBAxisGridVd::DrawCheckBoxCell(gfx::TCanvas* ACanvas, const gfx::TRect& ARect, bool IsFlat,
                                           ui::TCheckBoxState State) {
  DrawCheckBoxVd(ACanvas->Handle(), ARect, State, true, IsFlat, false, true);
}

// --- Buttons and frames.

namespace {

// A button drawn through a transparency is drawn first on the shared off-screen layer, over
// its fill; the part of the fill inside the clip goes straight to the target, so that the
// blend lays the button over its own fill rather than over what was there before.
TCacheAlphaBitmapVd* CaptureEditButtonLayer(gfx::TCanvas* Target, int Width, int Height, const gfx::TRect& ButtonRect,
                                            const gfx::TRect& ClipRect, gfx::TColor FillColor) {
  // The caller passes the client size, so the button has the same coordinates on the layer as on
  // the target. The capture made here is ended by the scope guard in DrawEditButton.
  TCacheAlphaBitmapVd* alpha = GetCacheAlphaBitmapVd(Width, Height);
  alpha->Capture();
  gfx::TCanvas* layer = alpha->Canvas();
  // With clNone the layer starts from the button face colour, and the target is left as it was.
  layer->Brush()->SetColor(FillColor == gfx::clNone ? gfx::clBtnFace : FillColor);
  layer->FillRect(ButtonRect);
  if (FillColor != gfx::clNone) {
    gfx::TRect visible;
    if (gfx::IntersectRect(visible, ButtonRect, ClipRect)) {
      Target->Brush()->SetColor(FillColor);
      Target->FillRect(visible);
    }
  }
  return alpha;
}

// What the edge and the face of an edit button are drawn with.
struct TEditButtonFaceVd {
  gfx::TCanvas* Canvas = nullptr;
  TEditButtonStyleVd Style = ebsGlyphVd;
  // Zero means not pressed. A glyph button treats other values alike, while the library's buttons
  // receive the number itself.
  rtl::Integer Down = 0;
  bool IsFlat = false;
  bool DrawEdge = false;
  bool Active = false;
  bool DrawFace = false;
  bool RightToLeft = false;
  // clNone means no fill: a glyph button drawn without a face then leaves the background showing.
  gfx::TColor FillColor = gfx::clNone;
  gfx::TBitmap* Glyph = nullptr;
  gfx::TCustomImageList* Images = nullptr;
  rtl::Integer ImageIndex = -1;
};

// The classic edge on the side the text comes from; the face then starts past it.
void DrawEditButtonEdge(const TEditButtonFaceVd& F, gfx::TRect& R) {
  // A rectangle's Right lies just outside it, so the last column on that side is Right - 1.
  const int x = F.RightToLeft ? R.Right - 1 : R.Left;
  if (F.IsFlat || F.FillColor != gfx::clNone) {
    F.Canvas->Pen()->SetColor(F.IsFlat ? gfx::clBtnFace : F.FillColor);
    F.Canvas->MoveTo(x, R.Top);
    F.Canvas->LineTo(x, R.Bottom);
  }
  // The column is given up even if no line was drawn in it, so the face has the same size either
  // way.
  if (F.RightToLeft)
    --R.Right;
  else
    ++R.Left;
}

// A glyph button draws its own frame and image; the other looks are the library's buttons.
void DrawEditButtonFace(const TEditButtonFaceVd& F, gfx::TRect& R, bool Styled) {
  gfx::TCanvas* canvas = F.Canvas;
  if (F.Style != ebsGlyphVd) {
    DrawButtonControlVd(canvas, R, F.FillColor, EditButtonPainterStyleVd(F.Style), static_cast<int>(F.Down), F.IsFlat,
                        F.Active, true, ui::cbUnchecked, F.DrawFace);
    return;
  }
  if (F.DrawFace) {
    // The library's frame costs two pixels on each side. The unstyled classic button that already
    // has its edge gets a one-pixel frame and a plain face instead.
    if (!F.DrawEdge || Styled || F.IsFlat) {
      DrawButtonFrameVd(canvas, R, F.FillColor, true, F.Active, F.IsFlat, F.Down != 0);
      gfx::InflateRect(R, -2, -2);
    } else {
      canvas->Brush()->SetColor(F.FillColor);
      canvas->FrameRect(R);
      gfx::InflateRect(R, -1, -1);
      canvas->Brush()->SetColor(gfx::clBtnFace);
      canvas->FillRect(R);
    }
  } else if (F.FillColor != gfx::clNone) {
    canvas->Brush()->SetColor(F.FillColor);
    canvas->FillRect(R);
  }
  // A pressed button moves its image one pixel right and down.
  if (F.Down != 0) gfx::OffsetRect(R, 1, 1);
  // An image list wins over the bitmap, which is passed only when there is no list.
  DrawImageInRectVd(F.Images, F.Images == nullptr ? F.Glyph : nullptr, canvas, R, F.ImageIndex, 0, 0, rtl::taCenter, R,
                    1, true);
}

// Lays the off-screen button over the target, as opaque as the transparency leaves it.
void BlendEditButtonLayer(gfx::TCanvas* Target, TCacheAlphaBitmapVd* Alpha, const gfx::TRect& ButtonRect,
                          const gfx::TRect& ClipRect, rtl::Integer Transparency) {
  gfx::TRect part;
  if (!gfx::IntersectRect(part, ButtonRect, ClipRect)) return;
  gfx::BLENDFUNCTION blend;
  // A transparency of 40 gives 60 * 255 / 100 = 153, and 100 gives 0. The caller has already
  // clamped the percentage; outside 0 to 100 the result would not fit the byte.
  blend.SourceConstantAlpha = static_cast<rtl::Byte>((100 - Transparency) * 255 / 100);
  blend.AlphaFormat = VoDidManager()->UseAlphaFormatInAlphaBlend() ? gfx::AC_SRC_ALPHA : 0;
  gfx::AlphaBlend(Target->Handle(), part.Left, part.Top, part.Right - part.Left, part.Bottom - part.Top,
                  Alpha->Canvas()->Handle(), part.Left, part.Top, part.Right - part.Left, part.Bottom - part.Top,
                  blend);
}

}  // namespace

// Draws one button inside a cell, straight on ACanvas or, with any transparency, on a shared layer
// that is blended over it at the end. The scope guards run in reverse order of their setup:
// orientation, then clip, then release of the layer.
void TCustomDBAxisGridVd::DrawEditButton(TAxisBarVd*, gfx::TCanvas* ACanvas, TEditButtonStyleVd Style,
                                         gfx::TRect ButtonRect, const gfx::TRect& ClipRect, rtl::Integer Down,
                                         bool IsFlat, bool DrawEdge, bool Active, gfx::TColor FillColor,
                                         gfx::TBitmap* Glyph, rtl::Integer Transparency,
                                         gfx::TCustomImageList* Images, rtl::Integer ImageIndex, bool DrawFace) {
  const bool rtl = UseRightToLeftAlignment();
  // Shifted before the layer, the clip test and the blend, so that they work with the same
  // rectangle.
  if (rtl) gfx::OffsetRect(ButtonRect, -1, 0);
  // A percentage outside 0..100 from a descendant or a handler would make an alpha
  // outside 0..255.
  Transparency = std::clamp<rtl::Integer>(Transparency, 0, 100);
  TCacheAlphaBitmapVd* alpha =
      Transparency > 0 ? CaptureEditButtonLayer(ACanvas, ClientWidth(), ClientHeight(), ButtonRect, ClipRect, FillColor)
                       : nullptr;
  gfx::TCanvas* canvas = alpha != nullptr ? alpha->Canvas() : ACanvas;
  rtl::ScopeExit releaseAlpha([&] {
    if (alpha != nullptr) alpha->Release();
  });

  gfx::HRGN oldClip = nullptr;
  bool clipped = false;
  // A clip region is set only when the button reaches outside ClipRect.
  if (ButtonRect.Left < ClipRect.Left || ButtonRect.Top < ClipRect.Top || ButtonRect.Right > ClipRect.Right ||
      ButtonRect.Bottom > ClipRect.Bottom) {
    gfx::TRect clip = ClipRect;
    if (rtl && CanvasRightToLeftReflected()) {
      const int left = clip.Left;
      clip.Left = ClientWidth() - clip.Right;
      clip.Right = ClientWidth() - left;
    }
    oldClip = IntersectCanvasClipRectVd(canvas, clip);
    clipped = true;
  }
  rtl::ScopeExit restoreClip([&] {
    if (clipped) RestoreCanvasClipRgnVd(canvas, oldClip);
  });
  // The canvas test leaves the layer out: only drawing straight on the grid's own canvas turns the
  // orientation back.
  const bool reflected = rtl && CanvasRightToLeftReflected() && canvas == Canvas();
  // The edge and the face shrink and shift r as they draw, which is why the blend below goes back
  // to ButtonRect.
  gfx::TRect r = ButtonRect;
  if (reflected) RestoreCanvasOrientationForRect(r);
  rtl::ScopeExit remirror([&] {
    if (reflected) ReflectCanvas();
  });

  const TEditButtonFaceVd face{.Canvas = canvas,
                               .Style = Style,
                               .Down = Down,
                               .IsFlat = IsFlat,
                               .DrawEdge = DrawEdge,
                               .Active = Active,
                               .DrawFace = DrawFace,
                               .RightToLeft = rtl,
                               .FillColor = FillColor,
                               .Glyph = Glyph,
                               .Images = Images,
                               .ImageIndex = ImageIndex};
  const bool styled = gfx::StyleServicesEnabled();
  // With styles on there is no classic edge, and the face takes the full rectangle.
  if (DrawEdge && !styled) DrawEditButtonEdge(face, r);
  DrawEditButtonFace(face, r, styled);
  if (alpha != nullptr) BlendEditButtonLayer(ACanvas, alpha, ButtonRect, ClipRect, Transparency);
}

// Top and bottom are drawn in every case; LeftSide and RightBottomSides decide only about the left
// and the right side. On a mirrored grid the two flags trade sides.
void TCustomDBAxisGridVd::DrawCellFrame3D(gfx::TCanvas* ACanvas, const gfx::TRect& ARect, bool Sunken, bool,
                                          bool LeftSide, bool RightBottomSides, bool IsFlat) {
  const unsigned edge = Sunken ? gfx::BDR_SUNKENINNER : gfx::BDR_RAISEDINNER;
  gfx::HDC dc = ACanvas->Handle();
  gfx::TRect r = ARect;
  const bool rtl = RestoreCanvasOrientationForRect(r);
  rtl::ScopeExit remirror([&] {
    if (rtl) ReflectCanvas();
  });
  if (IsFlat) {
    // The plain lines of a flat frame use the brush colour, so the caller's brush must still hold
    // the colour the frame should blend with.
    ACanvas->Pen()->SetColor(ACanvas->Brush()->Color());
    if (!rtl) {
      // Polyline leaves out its last point: ending at r.Right paints up to column r.Right - 1, and
      // ending at r.Top - 1 still paints row r.Top.
      if (RightBottomSides)
        ACanvas->Polyline({{r.Left, r.Bottom - 1}, {r.Right - 1, r.Bottom - 1}, {r.Right - 1, r.Top - 1}});
      else
        ACanvas->Polyline({{r.Left, r.Bottom - 1}, {r.Right, r.Bottom - 1}});
      gfx::TRect e = r;
      gfx::DrawEdge(dc, e, edge, LeftSide ? gfx::BF_LEFT | gfx::BF_TOP : gfx::BF_TOP);
    } else {
      ACanvas->Polyline({{r.Left, r.Bottom - 1}, {r.Right, r.Bottom - 1}});
      gfx::TRect e = r;
      // When mirrored, the shaded edge stays on the left of the screen but now belongs to
      // RightBottomSides, and the plain line on the right belongs to LeftSide.
      if (RightBottomSides) gfx::DrawEdge(dc, e, edge, gfx::BF_LEFT);
      e = r;
      gfx::DrawEdge(dc, e, edge, gfx::BF_TOP);
      if (LeftSide) ACanvas->Polyline({{r.Right - 1, r.Top}, {r.Right - 1, r.Bottom}});
    }
    return;
  }
  gfx::TRect e = r;
  // A frame with all its sides looks the same mirrored, so one call is enough.
  if (RightBottomSides && LeftSide) {
    gfx::DrawEdge(dc, e, edge, gfx::BF_RECT);
    return;
  }
  const unsigned leftTop = rtl ? gfx::BF_TOP | gfx::BF_RIGHT : gfx::BF_LEFT | gfx::BF_TOP;
  const unsigned rightBottom = rtl ? gfx::BF_LEFT | gfx::BF_BOTTOM : gfx::BF_RIGHT | gfx::BF_BOTTOM;
  gfx::DrawEdge(dc, e, edge, LeftSide ? leftTop : gfx::BF_TOP);
  e = r;
  gfx::DrawEdge(dc, e, edge, RightBottomSides ? rightBottom : gfx::BF_BOTTOM);
}

// --- Right-to-left wrappers.

namespace {

// Whether text of the bar (or, without one, of the grid) reads right to left, where left
// and right alignment swap.
bool AxisPaintTextRightToLeft(TCustomDBAxisGridVd* Grid, TAxisBarVd* Bar) {
  return Bar != nullptr ? Bar->UseRightToLeftAlignment() : Grid->UseRightToLeftAlignment();
}

rtl::TAlignment AxisPaintMirroredAlignment(rtl::TAlignment Alignment) {
  if (Alignment == rtl::taLeftJustify) return rtl::taRightJustify;
  if (Alignment == rtl::taRightJustify) return rtl::taLeftJustify;
  return Alignment;
}

}  // namespace

void TCustomDBAxisGridVd::WriteCellText(TAxisBarVd* Bar, gfx::TCanvas* ACanvas, const gfx::TRect& ARect,
                                        bool FillRect, int DX, int DY, const rtl::String& Text,
                                        rtl::TAlignment Alignment, ui::TTextLayout Layout, bool MultiLine,
                                        bool EndEllipsis, int LeftMarg, int RightMarg) {
  gfx::TRect r = ARect;
  // Text is written on an unmirrored canvas so that its letters do not come out reversed. The
  // guard mirrors the canvas again for whatever is drawn next.
  const bool reflected = RestoreCanvasOrientationForRect(r);
  rtl::ScopeExit remirror([&] {
    if (reflected) ReflectCanvas();
  });
  const bool rtlAlign = AxisPaintTextRightToLeft(this, Bar);
  if (rtlAlign) {
    // Left and right alignment swap, and the margins swap with them: margins of 4 and 0 become 0
    // and 4. Centred text keeps its alignment.
    Alignment = AxisPaintMirroredAlignment(Alignment);
    std::swap(LeftMarg, RightMarg);
  }
  WriteCellTextVd(ACanvas, r, FillRect, DX, DY, Text, Alignment, Layout, MultiLine, EndEllipsis, LeftMarg, RightMarg,
                  rtlAlign, !MultiLine);
}

// Prepares the canvas as WriteCellText does, but WriteRotatedCellTextVd is given neither margins
// nor a reading direction, so only the alignment is mirrored.
void TCustomDBAxisGridVd::WriteSimpleText(TAxisBarVd* Bar, gfx::TCanvas* ACanvas, const gfx::TRect& ARect,
                                          bool FillRect, int DX, int DY, const rtl::String& Text,
                                          rtl::TAlignment Alignment, ui::TTextLayout Layout, bool MultiLine,
                                          bool EndEllipsis) {
  gfx::TRect r = ARect;
  const bool reflected = RestoreCanvasOrientationForRect(r);
  rtl::ScopeExit remirror([&] {
    if (reflected) ReflectCanvas();
  });
  if (AxisPaintTextRightToLeft(this, Bar)) Alignment = AxisPaintMirroredAlignment(Alignment);
  WriteRotatedCellTextVd(ACanvas, r, FillRect, DX, DY, Text, Alignment, Layout, MultiLine, EndEllipsis);
}

void TCustomDBAxisGridVd::WriteDataCellText(TAxisBarVd* Bar, gfx::TCanvas* ACanvas, const gfx::TRect& ARect,
                                            bool FillRect, int DX, int DY, const rtl::String& Text,
                                            rtl::TAlignment Alignment, ui::TTextLayout Layout, bool MultiLine,
                                            bool EndEllipsis, int LeftMarg, int RightMarg) {
  WriteCellText(Bar, ACanvas, ARect, FillRect, DX, DY, Text, Alignment, Layout, MultiLine, EndEllipsis, LeftMarg,
                RightMarg);
}

// Turns a mirrored canvas back for the button, so that a check mark is not drawn reversed.
void TCustomDBAxisGridVd::PaintButton(gfx::TCanvas* ACanvas, const gfx::TRect& ARect, gfx::TColor FillColor,
                                      TDrawButtonControlStyleVd Style, int DownButton, bool IsFlat, bool Active,
                                      bool Enabled, ui::TCheckBoxState State) {
  gfx::TRect r = ARect;
  const bool reflected = RestoreCanvasOrientationForRect(r);
  rtl::ScopeExit remirror([&] {
    if (reflected) ReflectCanvas();
  });
  DrawButtonControlVd(ACanvas, r, FillColor, Style, DownButton, IsFlat, Active, Enabled, State);
}

void TCustomDBAxisGridVd::DrawClipImage(gfx::TCustomImageList* Images, gfx::TBitmap* Bitmap, gfx::TCanvas* ACanvas,
                                        const gfx::TRect& ARect, rtl::Integer ImageIndex, int DX,
                                        rtl::TAlignment Alignment, const gfx::TRect& ClipRect) {
  gfx::TRect r = ARect;
  gfx::TRect clip = ClipRect;
  const bool reflected = RestoreCanvasOrientationForRect(r);
  // The call above converts only r, so the clip is mirrored by hand: with a client width of 300,
  // 20 to 80 becomes 220 to 280. The edges swap so that Left stays the smaller one.
  if (reflected) {
    const int left = clip.Left;
    clip.Left = ClientWidth() - clip.Right;
    clip.Right = ClientWidth() - left;
  }
  rtl::ScopeExit remirror([&] {
    if (reflected) ReflectCanvas();
  });
  DrawImageInRectVd(Images, Bitmap, ACanvas, r, ImageIndex, DX, 0, Alignment, clip, 1, true);
}

// --- Geometry.

gfx::TRect TCustomDBAxisGridVd::CellRect(rtl::Integer ACol, rtl::Integer ARow, bool IncludeCellLines) {
  const gfx::TRect r = TCustomGridVd::CellRect(ACol, ARow);
  return IncludeCellLines ? r : ExcludeGridLines(ACol, ARow, r);
}

namespace {

// In 64 bits: the positions of the scrolling cells run past 32 bits.
rtl::Int64 AxisPaintAbsPos(TGridAxisDataVd* Axis, rtl::Integer Index) {
  // An index falls into one of three ranges. With 2 fixed cells and a CelCount of 10, index 1 is a
  // fixed cell, index 5 is scrolling cell 3, and index 11 is contra cell 1, placed SumCelLens(10,
  // 1) past ContraStart.
  if (Index < Axis->FixedCelCount()) return Axis->GetFixedCelPos(Index);
  if (Index < Axis->CelCount()) return Axis->FixedBoundary() + Axis->GetRolLocCelPosArr(Index - Axis->FixedCelCount());
  return Axis->ContraStart() + Axis->SumCelLens(Axis->CelCount(), Index - Axis->CelCount());
}

}  // namespace

gfx::TRect TCustomDBAxisGridVd::CellRectAbs(rtl::Integer ACol, rtl::Integer ARow, bool IncludeCellLines) {
  // The positions of the scrolling cells are cached, so both axes are brought up to date before
  // AxisPaintAbsPos reads them.
  HorzAxis()->CheckUpdateRolCelPosArr();
  VertAxis()->CheckUpdateRolCelPosArr();
  const rtl::Int64 x = AxisPaintAbsPos(HorzAxis(), ACol);
  const rtl::Int64 y = AxisPaintAbsPos(VertAxis(), ARow);
  // Position and size are added in 64 bits and clamped afterwards, so a far cell ends at the limit
  // instead of wrapping round.
  const gfx::TRect r{GridClampRectEdge(x), GridClampRectEdge(y), GridClampRectEdge(x + ColWidths(ACol)),
                     GridClampRectEdge(y + RowHeights(ARow))};
  return IncludeCellLines ? r : ExcludeGridLines(ACol, ARow, r);
}

gfx::TRect TCustomDBAxisGridVd::ExcludeGridLines(rtl::Integer ACol, rtl::Integer ARow, const gfx::TRect& SourceRect) {
  gfx::TRect r = SourceRect;
  // An edge at the end of the 32-bit range stays there rather than wrap.
  const auto moved = [](rtl::Integer Edge, rtl::Int64 By) { return GridClampRectEdge(Edge + By); };
  // The line is taken off only if the rectangle still has the column's full width; a narrower one
  // is left alone. For a column 64 wide with a line of 1, 10 to 74 becomes 10 to 73, or 11 to 74
  // right to left, where the line is on the left. The width is taken in 64 bits because clamped
  // edges can lie far apart.
  if (IsCellBorderVisibleVd(this, ACol, ARow, cbtRightVd) && rtl::Int64{r.Right} - r.Left >= ColWidths(ACol)) {
    if (UseRightToLeftAlignment())
      r.Left = moved(r.Left, GridLineWidth());
    else
      r.Right = moved(r.Right, -rtl::Int64{GridLineWidth()});
  }
  if (IsCellBorderVisibleVd(this, ACol, ARow, cbtBottomVd)) r.Bottom = moved(r.Bottom, -rtl::Int64{GridLineWidth()});
  return r;
}

gfx::TRect TCustomDBAxisGridVd::GetColCellRect(rtl::Integer ACol, rtl::Integer ARow, TAxisBarVd*) {
  return CellRectAbs(ACol, ARow, false);
}

gfx::TRect TCustomDBAxisGridVd::GetCellsRect(rtl::Integer Col1, rtl::Integer Row1, rtl::Integer Col2,
                                             rtl::Integer Row2) {
  return CellsRect(Col1, Row1, Col2, Row2);
}

// --- The grid's painting around the cells.

// The boxes of the rows the paint draws are brought up to date before any cell is read for
// drawing: a box's own build reads its row's record, which must not happen inside a cell's.
void TCustomDBAxisGridVd::Paint() {
  // Only the boxes inside the clip rectangle are validated, and only when the buffer is out of
  // date; a grid without a box list goes straight to the base painting.
  if (FCellPlaceBoxVisibleList != nullptr && !FCellPlaceBoxVisibleList->BufferValid()) {
    const gfx::TRect clip = Canvas()->ClipRect();
    FCellPlaceBoxVisibleList->ValidateRect(clip);
  }
  TCustomGridVd::Paint();
}

void TCustomDBAxisGridVd::FlatChanged() {
  TCustomGridVd::FlatChanged();
  // Each change of the flat look overwrites the spacing, whatever it was before.
  FLook.Interlinear = Flat() ? 2 : 4;
}

}  // namespace vd
