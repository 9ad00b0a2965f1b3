// The themed style: a flat modern look drawn by this layer. Every element is a plain fill
// with a one-pixel border and a small glyph, from one table of colours that also answers
// GetElementColor, so what an element reports is what it draws.

#include <algorithm>

#include "platform/gfx/metrics.h"
#include "platform/gfx/style.h"
#include "platform/gfx/style_elements.h"
#include "platform/gfx/style_paint.h"

namespace gfx {

using namespace elements;

namespace {

// A clNone field means that part is not painted: FillIf and FrameIf skip it, and GetElementColor
// answers false for a clNone fill or border. Text also colours the glyphs: arrows, check marks,
// size box dots and crosses.
struct TLook {
  TColor Fill = clNone;
  TColor Border = clNone;
  TColor Text = clNone;
};

constexpr TColor kFace = RGB(240, 240, 240);
constexpr TColor kButton = RGB(225, 225, 225);
constexpr TColor kButtonBorder = RGB(173, 173, 173);
constexpr TColor kHotFill = RGB(229, 241, 251);
constexpr TColor kHotBorder = RGB(0, 120, 215);
constexpr TColor kPressedFill = RGB(204, 228, 247);
constexpr TColor kPressedBorder = RGB(0, 84, 153);
constexpr TColor kDisabledFill = RGB(204, 204, 204);
constexpr TColor kDisabledBorder = RGB(191, 191, 191);
constexpr TColor kText = RGB(0, 0, 0);
constexpr TColor kGlyph = RGB(96, 96, 96);
constexpr TColor kDisabledText = RGB(131, 131, 131);
constexpr TColor kSelected = RGB(204, 232, 255);
constexpr TColor kSelectedBorder = RGB(153, 209, 255);
constexpr TColor kGridLine = RGB(213, 213, 213);
// The edge fill of header items: the warm grey of themed fixed-cell lines.
constexpr TColor kHeaderEdgeFill = 0xB8C7CB;

// Normal, hot, pressed and disabled looks of a bordered button.
TLook ButtonLook(int State, TColor Text = kText) {
  switch (State) {
    case kHot:
      return {kHotFill, kHotBorder, Text};
    case kPressed:
      return {kPressedFill, kPressedBorder, Text};
    case kDisabled:
      // The caller's Text is ignored here, so a disabled combo box or spin arrow turns from kGlyph
      // to the same grey as a disabled caption.
      return {kDisabledFill, kDisabledBorder, kDisabledText};
    default:
      return {kButton, kButtonBorder, Text};
  }
}

// The border stays kGridLine in every state because DrawCell uses it for the grid lines; only the
// fill reacts to hot and pressed.
TLook FixedCellLook(int State) {
  switch (State) {
    case kHot:
      return {RGB(217, 235, 249), kGridLine, kText};
    case kPressed:
      return {RGB(188, 220, 244), kGridLine, kText};
    default:
      return {kFace, kGridLine, kText};
  }
}

TLook LookOf(const TThemedElementDetails& D) {
  const int s = D.State;
  switch (D.Element) {
    case teButton:
      // State 5 of a push button is looked up as kNormal. The other button parts pack a check
      // value and an interaction state into one number: CheckSubState takes out the interaction
      // here, and DrawCheckBox asks CheckState for the mark.
      if (D.Part == BP_PUSHBUTTON) return ButtonLook(s == 5 ? kNormal : s);
      switch (CheckSubState(s)) {
        case kHot:
          return {clWhite, kHotBorder, kText};
        case kPressed:
          return {kPressedFill, kPressedBorder, kText};
        case kDisabled:
          return {clWhite, kDisabledText, kDisabledText};
        default:
          return {clWhite, RGB(51, 51, 51), kText};
      }
    case teComboBox:
    case teSpin:
      return s == kNormal ? TLook{clWhite, kButtonBorder, kGlyph} : ButtonLook(s, kGlyph);
    case teGrid:
      switch (D.Part) {
        case GP_CELL:
        case GP_CLASSICCELL:
        case GP_GRADIENTCELL:
          // State 2 selects the highlighted look for these three cell parts. The remaining grid
          // parts go to FixedCellLook, which reads the state as hot or pressed instead.
          return s == 2 ? TLook{kSelected, kSelectedBorder, kText} : TLook{clWhite, kGridLine, kText};
        default:
          return FixedCellLook(s);
      }
    case teHeader:
      // Only the arrow colour is set, so the header item painted beneath stays visible around the
      // arrow.
      if (D.Part == HP_HEADERSORTARROW) return {clNone, clNone, RGB(151, 151, 151)};
      switch (s) {
        case HIS_HOT:
          return {RGB(217, 235, 249), RGB(229, 229, 229), kText};
        case HIS_PRESSED:
          return {RGB(188, 220, 244), RGB(229, 229, 229), kText};
        default:
          return {clWhite, RGB(229, 229, 229), kText};
      }
    case teListView:
      // The || binds before the ?:, so a list item gets the selected look in any state, other
      // parts only in LVGH_CLOSESELECTED. The second look has equal fill and border, which makes
      // the frame invisible.
      return D.Part == LVP_LISTITEM || s == LVGH_CLOSESELECTED ? TLook{kSelected, kSelectedBorder, kText}
                                                               : TLook{RGB(217, 217, 217), RGB(217, 217, 217), kText};
    case teMonthCal:
      if (D.Part == MC_BACKGROUND) return {clWhite, clNone, kText};
      switch (s) {
        case MCGCB_HOT:
          return {kHotFill, clNone, kText};
        case MCGCB_SELECTEDHOT:
          return {kSelectedBorder, clNone, kText};
        case MCGCB_TODAY:
          // Today has a border but no fill, so DoDrawElement outlines the day and leaves what is
          // under it untouched.
          return {clNone, RGB(0, 102, 204), kText};
        default:
          return {kSelected, clNone, kText};
      }
    case teScrollBar:
      return {kFace, clNone, RGB(160, 160, 160)};
    case teToolBar:
      if (D.Part == TP_SEPARATOR) return {clNone, RGB(200, 200, 200), clNone};
      switch (s) {
        case kHot:
          return {kHotFill, RGB(204, 232, 255), kText};
        case kPressed:
          return {kPressedFill, kSelectedBorder, kText};
        case kDisabled:
          return {clNone, clNone, kDisabledText};
        default:
          return {clNone, clNone, kText};
      }
    case teToolTip:
    case teWindow:
      // The order of these tests matters: the caption and the remaining window parts return first,
      // so only the small close button and tool tips reach the state switch below. Their normal
      // look is a bare cross without a fill.
      if (D.Element == teWindow && D.Part == WP_SMALLCAPTION) return {clWhite, clNone, kText};
      if (D.Element == teWindow && D.Part != WP_SMALLCLOSEBUTTON) return {RGB(100, 100, 100), clNone, clNone};
      switch (s) {
        case kHot:
          return {RGB(232, 17, 35), clNone, clWhite};
        case kPressed:
          return {RGB(241, 112, 122), clNone, clWhite};
        default:
          return {clNone, clNone, kText};
      }
    case teTreeview:
      return {clNone, clNone, s == GLPS_OPENED ? RGB(38, 38, 38) : RGB(166, 166, 166)};
  }
  return {};
}

void FillIf(HDC DC, const TRect& R, TColor Color) {
  // clNone is a marker rather than a paintable colour, so it must be tested before the cast to
  // COLORREF.
  if (Color != clNone) paint::FillSolid(DC, R, static_cast<COLORREF>(Color));
}

void FrameIf(HDC DC, const TRect& R, TColor Color) {
  if (Color != clNone) paint::FrameSolid(DC, R, static_cast<COLORREF>(Color));
}

// Cells and header items: a fill with the border as the right and bottom grid lines.
void DrawCell(HDC DC, const TRect& R, const TLook& Look) {
  FillIf(DC, R, Look.Fill);
  // Right and Bottom are exclusive, so for {0, 0, 10, 5} the lines fall on column 9 and row 4.
  // Leaving out the top and left lines keeps the line between adjoining cells one pixel wide.
  FillIf(DC, {R.Right - 1, R.Top, R.Right, R.Bottom}, Look.Border);
  FillIf(DC, {R.Left, R.Bottom - 1, R.Right, R.Bottom}, Look.Border);
}

void DrawCheckBox(HDC DC, const TRect& R, int State, const TLook& Look) {
  const int cx = GetSystemMetrics(SM_CXMENUCHECK), cy = GetSystemMetrics(SM_CYMENUCHECK);
  // The box keeps its system size and is centred in R: a 13-pixel box in a width of 20 starts 3
  // pixels in. In a smaller R it overhangs the sides.
  const TRect box = Bounds(R.Left + (R.Width() - cx) / 2, R.Top + (R.Height() - cy) / 2, cx, cy);
  FillIf(DC, box, Look.Fill);
  FrameIf(DC, box, Look.Border);
  TRect inner = box;
  InflateRect(inner, -1, -1);
  const COLORREF mark = static_cast<COLORREF>(Look.Text);
  if (CheckState(State) == 1)
    paint::DrawCheckMark(DC, box, inner, mark);
  else if (CheckState(State) == 2) {
    // With the border already taken off, this leaves the filled square 3 pixels inside the box on
    // each side: 7 pixels wide in a 13-pixel box.
    InflateRect(inner, -2, -2);
    paint::FillSolid(DC, inner, mark);
  }
}

void DrawSizeBoxDots(HDC DC, const TRect& R, int State, const TLook& Look) {
  FillIf(DC, R, Look.Fill);
  // States other than the ones tested here put the triangle in the bottom right corner.
  const bool left = State == SZB_LEFTALIGN || State == SZB_TOPLEFTALIGN;
  const bool top = State == SZB_TOPRIGHTALIGN || State == SZB_TOPLEFTALIGN;
  // Six two-pixel dots in a triangle against the corner.
  for (int i = 0; i < 3; ++i)
    for (int j = 0; i + j < 3; ++j) {
      // Offsets run 2, 6, 10 from the chosen corner. The extra 2 taken off on the right and bottom
      // is the dot's own size: with R.Right at 17 the first dot covers 13 to 15, leaving the same
      // 2-pixel margin as on the left.
      const int dx = 2 + 4 * i, dy = 2 + 4 * j;
      const int x = left ? R.Left + dx : R.Right - dx - 2;
      const int y = top ? R.Top + dy : R.Bottom - dy - 2;
      paint::FillSolid(DC, {x, y, x + 2, y + 2}, static_cast<COLORREF>(Look.Text));
    }
}

}  // namespace

bool TThemedStyleServices::GetElementColor(const TThemedElementDetails& Details, TElementColor ElementColor,
                                           TColor& Color) const {
  // An element that Find does not know is refused before Color is touched. A missing fill or
  // border below also answers false, but has already set Color to clNone.
  if (elements::Find(Details) == nullptr) return false;
  const TLook look = LookOf(Details);
  switch (ElementColor) {
    case ecFillColor:
      Color = look.Fill;
      return look.Fill != clNone;
    case ecBorderColor:
      Color = look.Border;
      return look.Border != clNone;
    // The text colour is reported even when the element has none (clNone).
    case ecTextColor:
      Color = look.Text;
      return true;
    case ecEdgeFillColor:
      if (Details.Element == teHeader && Details.Part == HP_HEADERITEM) {
        Color = kHeaderEdgeFill;
        return true;
      }
      return TClassicStyleServices::GetElementColor(Details, ElementColor, Color);
    case ecGradientColor1:
      // The gradient runs from white to the fill colour, the same pair DoDrawElement uses for a
      // gradient fixed cell. Without a fill there is no gradient, and Color keeps its old value.
      if (look.Fill == clNone) return false;
      Color = clWhite;
      return true;
    case ecGradientColor2:
      if (look.Fill == clNone) return false;
      Color = look.Fill;
      return true;
    default:
      return TClassicStyleServices::GetElementColor(Details, ElementColor, Color);
  }
}

bool TThemedStyleServices::DoDrawElement(HDC DC, const TThemedElementDetails& D, const TRect& R) {
  const TLook look = LookOf(D);
  const COLORREF text = static_cast<COLORREF>(look.Text);
  switch (D.Element) {
    case teButton:
      if (D.Part == BP_CHECKBOX) {
        DrawCheckBox(DC, R, D.State, look);
        return true;
      }
      FillIf(DC, R, look.Fill);
      FrameIf(DC, R, look.Border);
      return true;
    case teComboBox:
    case teSpin: {
      FillIf(DC, R, look.Fill);
      // In the normal state only the white fill and the arrow are drawn; the frame appears with
      // the other states.
      if (D.State != kNormal) FrameIf(DC, R, look.Border);
      // The arrow has at most 4 rows, fewer when ArrowRowsFor gives a smaller number for R.
      const int rows = std::min(4, paint::ArrowRowsFor(R));
      paint::DrawArrow(DC, R, D.Element == teSpin && D.Part == SPNP_UP ? paint::adUp : paint::adDown, rows, text);
      return true;
    }
    case teGrid:
      if (D.Part == GP_GRADIENTFIXEDCELL) {
        DC->GradientFill(R, static_cast<COLORREF>(clWhite), static_cast<COLORREF>(look.Fill), true);
        // The fill is passed as clNone so that DrawCell adds just the grid lines; a solid fill
        // would cover the gradient.
        DrawCell(DC, R, {clNone, look.Border, look.Text});
      } else {
        DrawCell(DC, R, look);
      }
      return true;
    case teHeader:
      if (D.Part == HP_HEADERSORTARROW)
        paint::DrawArrow(DC, R, D.State == HSAS_SORTEDUP ? paint::adUp : paint::adDown, 4, text);
      else
        DrawCell(DC, R, look);
      return true;
    case teListView:
    case teToolBar:
      // The element is tested along with the part because list views share this case and part
      // numbers have meaning only within their element.
      if (D.Part == TP_SEPARATOR && D.Element == teToolBar) {
        // The separator is a single column at the middle of R: a width of 8 starting at 0 puts it
        // at x = 4.
        const int x = R.Left + R.Width() / 2;
        FillIf(DC, {x, R.Top, x + 1, R.Bottom}, look.Border);
        return true;
      }
      FillIf(DC, R, look.Fill);
      FrameIf(DC, R, look.Border);
      return true;
    case teMonthCal:
      FillIf(DC, R, look.Fill);
      FrameIf(DC, R, look.Border);
      return true;
    case teScrollBar:
      DrawSizeBoxDots(DC, R, D.State, look);
      return true;
    case teWindow:
    case teToolTip:
      FillIf(DC, R, look.Fill);
      // The caption has a text colour too, so the part test is what keeps a cross off it. The size
      // follows the shorter side, 7 for a 16 by 16 rectangle, and never drops below 2.
      if (look.Text != clNone && (D.Element == teToolTip || D.Part == WP_SMALLCLOSEBUTTON))
        paint::DrawCross(DC, R, std::max(2, (std::min(R.Width(), R.Height()) - 4) / 2 + 1), text);
      return true;
    case teTreeview:
      paint::DrawArrow(DC, R, D.State == GLPS_OPENED ? paint::adDown : paint::adRight, 4, text);
      return true;
  }
  // Elements without a case are reported as not drawn.
  return false;
}

}  // namespace gfx
