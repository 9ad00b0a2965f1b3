/*
 * Draws the classic control parts by first choosing a routine from type and part, then layering
 * edge, face and glyph in the system colours. Buttons, arrows and the close button share one face
 * routine, which hands back the area inside the border; check boxes draw their own centred square.
 * Glyphs are placed against the outer rectangle, so the caller's rectangle is only replaced by the
 * inner one as the last step. No state is kept between calls.
 */
#include "platform/gfx/frame_control.h"

#include <algorithm>

#include "platform/gfx/color.h"
#include "platform/gfx/style_paint.h"

namespace gfx {

namespace {

using paint::FillSolid;

// The face of a push button, scroll arrow or caption button: a raised soft edge, a flat
// shadow frame around a sunken face when pushed, or a one-pixel shadow frame when flat.
// Answers the part inside the border.
TRect DrawButtonFace(HDC DC, const TRect& R, unsigned State) {
  TRect inner = R;
  // Flat is tested first, so it wins over pushed and checked. DrawEdge shrinks inner as it draws,
  // because of BF_ADJUST.
  if (State & DFCS_FLAT)
    DC->DrawEdge(inner, BDR_SUNKENOUTER, BF_RECT | BF_FLAT | BF_MIDDLE | BF_ADJUST);
  else if (State & (DFCS_PUSHED | DFCS_CHECKED))
    DC->DrawEdge(inner, EDGE_SUNKEN, BF_RECT | BF_FLAT | BF_MIDDLE | BF_ADJUST);
  else
    DC->DrawEdge(inner, EDGE_RAISED, BF_RECT | BF_SOFT | BF_MIDDLE | BF_ADJUST);
  return inner;
}

// Where a glyph goes: the whole part, one pixel down and right while pushed.
TRect GlyphArea(const TRect& R, unsigned State) {
  TRect area = R;
  if (State & DFCS_PUSHED) OffsetRect(area, 1, 1);
  return area;
}

// Draws a glyph in the button-text colour, or embossed (light copy one pixel down and
// right under a shadow copy) when inactive.
template <class TGlyph>
void DrawGlyph(const TRect& Area, unsigned State, TGlyph Glyph) {
  // The light copy goes first so the shadow copy covers it where they overlap. A part both pushed
  // and inactive adds the two shifts: shadow at +1, light at +2.
  if (State & DFCS_INACTIVE) {
    TRect light = Area;
    OffsetRect(light, 1, 1);
    Glyph(light, GetSysColor(COLOR_BTNHIGHLIGHT));
    Glyph(Area, GetSysColor(COLOR_BTNSHADOW));
  } else {
    Glyph(Area, GetSysColor(COLOR_BTNTEXT));
  }
}

bool DrawPushButton(HDC DC, TRect& R, unsigned State) {
  const TRect inner = DrawButtonFace(DC, R, State);
  // A pushed-in toggle shows the classic dither of face and highlight.
  if ((State & DFCS_CHECKED) && !(State & DFCS_FLAT)) {
    TBrushData dither;
    dither.Style = BS_PATTERN;
    dither.Pattern = CreateDitherPattern(GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNHIGHLIGHT));
    DC->FillRect(inner, dither);
  }
  if (State & DFCS_ADJUSTRECT) R = inner;
  return true;
}

bool DrawCheckBox(HDC DC, TRect& R, unsigned State) {
  // The box is the largest centred square: in a 20 x 13 rectangle side is 13 and the box starts
  // (20 - 13) / 2 = 3 pixels in. An empty rectangle counts as drawn and is left unchanged.
  const int side = std::min(R.Width(), R.Height());
  if (side <= 0) return true;
  TRect box = Bounds(R.Left + (R.Width() - side) / 2, R.Top + (R.Height() - side) / 2, side, side);
  if (State & DFCS_FLAT)
    DC->DrawEdge(box, BDR_SUNKENOUTER, BF_RECT | BF_FLAT | BF_ADJUST);
  else
    DC->DrawEdge(box, EDGE_SUNKEN, BF_RECT | BF_ADJUST);
  const bool checked = (State & DFCS_CHECKED) != 0;
  // The three-state bit matters only together with checked; alone it gives an ordinary empty box.
  const bool grayed = checked && (State & DFCS_BUTTON3STATE);
  if (grayed) {
    TBrushData dither;
    dither.Style = BS_PATTERN;
    dither.Pattern = CreateDitherPattern(GetSysColor(COLOR_BTNFACE), GetSysColor(COLOR_BTNHIGHLIGHT));
    DC->FillRect(box, dither);
  } else {
    // Pushed and inactive boxes take the button face colour, so they look different even without a
    // mark.
    FillSolid(DC, box, GetSysColor((State & (DFCS_PUSHED | DFCS_INACTIVE)) ? COLOR_BTNFACE : COLOR_WINDOW));
  }
  if (checked) {
    const int color = (grayed || (State & DFCS_INACTIVE)) ? COLOR_BTNSHADOW : COLOR_WINDOWTEXT;
    paint::DrawCheckMark(DC, box, box, GetSysColor(color));
  }
  if (State & DFCS_ADJUSTRECT) R = box;
  return true;
}

bool DrawScrollPart(HDC DC, TRect& R, unsigned State) {
  // The part number sits in the low byte; the state flags start at 0x0100.
  const unsigned part = State & 0xFF;
  // Grips have no border or glyph, so they ignore the state flags and leave R alone even with
  // DFCS_ADJUSTRECT.
  if (part == DFCS_SCROLLSIZEGRIP || part == DFCS_SCROLLSIZEGRIPRIGHT) {
    DrawSizeGrip(DC, R, part == DFCS_SCROLLSIZEGRIPRIGHT, false);
    return true;
  }
  paint::TArrowDirection direction;
  switch (part) {
    case DFCS_SCROLLUP:
      direction = paint::adUp;
      break;
    case DFCS_SCROLLDOWN:
    case DFCS_SCROLLCOMBOBOX:
      direction = paint::adDown;
      break;
    case DFCS_SCROLLLEFT:
      direction = paint::adLeft;
      break;
    case DFCS_SCROLLRIGHT:
      direction = paint::adRight;
      break;
    default:
      return false;
  }
  const TRect inner = DrawButtonFace(DC, R, State);
  // The arrow is sized from the outer R, so it keeps its size while pushed and only moves.
  const int rows = paint::ArrowRowsFor(R);
  DrawGlyph(GlyphArea(R, State), State,
            [&](const TRect& Area, COLORREF Color) { paint::DrawArrow(DC, Area, direction, rows, Color); });
  // R must change last: the arrow's size and place were worked out from the outer rectangle.
  if (State & DFCS_ADJUSTRECT) R = inner;
  return true;
}

bool DrawCaptionPart(HDC DC, TRect& R, unsigned State) {
  // The close button's part number is 0, so any nonzero low byte is refused before anything is
  // drawn.
  if ((State & 0xFF) != DFCS_CAPTIONCLOSE) return false;
  const TRect inner = DrawButtonFace(DC, R, State);
  // A 16 x 14 button gives (14 - 4) / 2 + 1 = 6; very small ones stop at 2.
  const int size = std::max(2, (std::min(R.Width(), R.Height()) - 4) / 2 + 1);
  DrawGlyph(GlyphArea(R, State), State,
            [&](const TRect& Area, COLORREF Color) { paint::DrawCross(DC, Area, size, Color); });
  if (State & DFCS_ADJUSTRECT) R = inner;
  return true;
}

}  // namespace

void DrawSizeGrip(HDC DC, const TRect& R, bool Left, bool Top) {
  FillSolid(DC, R, GetSysColor(COLOR_BTNFACE));
  paint::DrawGripRidges(DC, R, Left, Top, GetSysColor(COLOR_BTNHIGHLIGHT), GetSysColor(COLOR_BTNSHADOW));
}

bool DrawFrameControl(HDC DC, TRect& R, unsigned Type, unsigned State) {
  if (DC == nullptr) return false;
  switch (Type) {
    case DFC_BUTTON:
      if (State & DFCS_BUTTONPUSH) return DrawPushButton(DC, R, State);
      // Masking out the three-state bit sends both 0x00 and 0x08 to the check box; other low bytes
      // are unknown.
      if ((State & 0xFF & ~DFCS_BUTTON3STATE) == DFCS_BUTTONCHECK) return DrawCheckBox(DC, R, State);
      return false;
    case DFC_SCROLL:
      return DrawScrollPart(DC, R, State);
    case DFC_CAPTION:
      return DrawCaptionPart(DC, R, State);
    default:
      return false;
  }
}

bool DrawFrameControl(HDC DC, const TRect& R, unsigned Type, unsigned State) {
  TRect r = R;
  // The copy keeps the caller's rectangle unchanged, and the adjust flag is dropped since its
  // result would be lost. Passing a non-const r selects the other overload.
  return DrawFrameControl(DC, r, Type, State & ~DFCS_ADJUSTRECT);
}

}  // namespace gfx
