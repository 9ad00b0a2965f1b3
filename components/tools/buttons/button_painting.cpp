/*
 * Paints the faces and glyphs of small buttons, themed or classic: drop-down, ellipsis, up-down,
 * plus, minus and check box. DrawButtonControlVd splits an up-down pair, insets flat classic
 * buttons and passes each face to PaintFace, which copies it from the bitmap cache or calls
 * DrawButtonControlStyleVd to paint it in place. Check boxes take their own route to the cache or
 * to DrawCheckBoxVd. Most glyphs are worked out in whole pixels, then drawn as graded lines under
 * themes and as solid rectangles otherwise. MeasureCheckBoxMetricsVd must run before
 * GetCheckBoxRectVd, because the cell size is zero until then.
 */
#include "components/tools/buttons/button_painting.h"

#include <algorithm>

#include "components/tools/buttons/buttons_bitmap_cache.h"
#include "components/tools/painting/cache_alpha_bitmap.h"
#include "components/tools/painting/clip_region.h"
#include "components/tools/painting/color_math.h"
#include "platform/gfx/frame_control.h"
#include "platform/gfx/gdi_object.h"
#include "platform/gfx/glyphs.h"
#include "platform/gfx/pen_brush.h"
#include "platform/gfx/style.h"
#include "platform/rtl/numbers.h"
#include "platform/sys/process.h"

namespace vd {

using gfx::TCustomStyleServices;
using gfx::TRect;

bool StyleServicesEnabledVd() { return gfx::StyleServicesEnabled(); }

bool VistaStyleEnabledVd() { return StyleServicesEnabledVd() && sys::CheckWin32Version(6, 0); }

bool CustomStyleActiveVd() { return !gfx::StyleServices()->IsSystemStyle(); }

// Line i takes its colour i / (n - 1) of the way from FirstColor to LastColor, so the order of
// Lines decides the direction of the gradient. The lines must be horizontal: the alpha route
// passes on a start point and a length along X only.
void DrawGradientLinesVd(gfx::TCanvas* Canvas, gfx::TPoint Origin, const std::vector<TGradientLineVd>& Lines,
                         gfx::TColor FirstColor, gfx::TColor LastColor) {
  const auto first = static_cast<rtl::Cardinal>(gfx::ColorToRGB(FirstColor));
  const auto last = static_cast<rtl::Cardinal>(gfx::ColorToRGB(LastColor));
  const int n = static_cast<int>(Lines.size());
  // At least 1, so a single line does not divide by zero and simply gets FirstColor.
  const int steps = std::max(n - 1, 1);
  auto channel = [&](int f, int l, int i) {
    // The cast keeps the division fractional. From 0 to 100 over three lines, steps is 2 and the
    // middle line gets 0 - (-100) * 1 / 2 = 50.
    return static_cast<int>(std::clamp<rtl::Int64>(rtl::Round(f - static_cast<rtl::Extended>(f - l) * i / steps), 0, 255));
  };
  TCacheAlphaBitmapVd* alpha = CacheAlphaBitmapCapturedVd() ? CacheAlphaBitmapVd() : nullptr;
  for (int i = 0; i < n; ++i) {
    const gfx::TColor colour =
        gfx::RGB(channel(gfx::GetRValue(first), gfx::GetRValue(last), i),
                 channel(gfx::GetGValue(first), gfx::GetGValue(last), i),
                 channel(gfx::GetBValue(first), gfx::GetBValue(last), i));
    const gfx::TPoint from{Origin.X + Lines[i].first.X, Origin.Y + Lines[i].first.Y};
    const gfx::TPoint to{Origin.X + Lines[i].second.X, Origin.Y + Lines[i].second.Y};
    if (alpha != nullptr) {
      alpha->DrawHorzLine(from, to.X - from.X - 1, colour);
    } else {
      Canvas->Pen()->SetColor(colour);
      Canvas->Pen()->SetWidth(1);
      Canvas->Pen()->SetStyle(gfx::psSolid);
      // GDI leaves the end point of a polyline undrawn, so the second X is exclusive, like the
      // Right of a rectangle.
      Canvas->Polyline({from, to});
    }
  }
}

namespace {

TRect Shrunk(TRect R, int By) {
  gfx::InflateRect(R, -By, -By);
  return R;
}

// The largest centred square; an odd remainder goes to the right or the bottom.
TRect CentredSquare(const TRect& R) {
  // For 21 by 16 the side is 16 and the left margin 5 / 2 = 2, which leaves 3 pixels on the right.
  const int side = std::min(R.Width(), R.Height());
  const int left = R.Left + (R.Width() - side) / 2;
  const int top = R.Top + (R.Height() - side) / 2;
  return {left, top, left + side, top + side};
}

void DrawThemed(gfx::TCanvas* Canvas, const gfx::TThemedElementDetails& Details, const TRect& R) {
  gfx::StyleServices()->DrawElement(Canvas->Handle(), Details, R);
}

// Disabled, else pressed, else hot, else normal.
template <class E>
E ByState(bool Enabled, bool Pressed, bool Active, E Normal, E Hot, E PressedState, E Disabled) {
  if (!Enabled) return Disabled;
  if (Pressed) return PressedState;
  if (Active) return Hot;
  return Normal;
}

gfx::TThemedElementDetails FaceElement(bool Enabled, bool Flat, bool Active, bool Pressed) {
  // The normal state of a flat themed face uses the hot element too, so Active makes no difference
  // to it.
  if (Flat)
    return TCustomStyleServices::GetElementDetails(ByState(Enabled, Pressed, Active, gfx::ttbButtonHot,
                                                           gfx::ttbButtonHot, gfx::ttbButtonPressed,
                                                           gfx::ttbButtonDisabled));
  return TCustomStyleServices::GetElementDetails(ByState(Enabled, Pressed, Active, gfx::tbPushButtonNormal,
                                                         gfx::tbPushButtonHot, gfx::tbPushButtonPressed,
                                                         gfx::tbPushButtonDisabled));
}

// The background and frame of a face; answers the content rectangle for the glyph.
TRect PaintFaceBackground(gfx::TCanvas* Canvas, const TRect& R, bool Enabled, bool Flat, bool Active, bool Pressed,
                          bool FillTransparentParts = false) {
  if (StyleServicesEnabledVd()) {
    const gfx::TThemedElementDetails details = FaceElement(Enabled, Flat, Active, Pressed);
    // The fill uses whatever brush the canvas holds at this moment. It must come before the
    // element, which would otherwise be covered.
    if (FillTransparentParts && gfx::StyleServices()->HasTransparentParts(details)) Canvas->FillRect(R);
    DrawThemed(Canvas, details, R);
    return Shrunk(R, 2);
  }
  Canvas->Brush()->SetColor(gfx::clBtnFace);
  Canvas->Brush()->SetStyle(gfx::bsSolid);
  if (Flat) {
    Canvas->FillRect(R);
    return Shrunk(R, 1);
  }
  TRect edge = R;
  // BF_MIDDLE fills the inside with the face, and the raised or sunken edge is two pixels wide,
  // hence the inset of 2 below. Active plays no part in the classic look.
  gfx::DrawEdge(Canvas->Handle(), edge, Pressed ? gfx::EDGE_SUNKEN : gfx::EDGE_RAISED, gfx::BF_RECT | gfx::BF_MIDDLE);
  return Shrunk(R, 2);
}

// The colours of a themed glyph's graded lines, from its first line to its last.
std::pair<gfx::TColor, gfx::TColor> GlyphGradient(bool Enabled) {
  if (Enabled) return {MixColorsByPercentVd(gfx::cl3DDkShadow, gfx::clBlack, 30), gfx::cl3DDkShadow};
  return {gfx::clGrayText, MixColorsByPercentVd(gfx::clGrayText, gfx::clWhite, 30)};
}

void FillSolidRect(gfx::TCanvas* Canvas, const TRect& R, gfx::TColor Colour) {
  Canvas->Brush()->SetColor(Colour);
  Canvas->Brush()->SetStyle(gfx::bsSolid);
  Canvas->FillRect(R);
}

// Classic glyph parts: embossed in highlight and shadow when disabled.
void FillClassicGlyph(gfx::TCanvas* Canvas, const std::vector<TRect>& Parts, bool Enabled) {
  // All highlights are laid down before any shadow part. Drawn part by part, the shifted highlight
  // of one part could cover the shadow of its neighbour.
  if (!Enabled) {
    for (TRect part : Parts) {
      gfx::OffsetRect(part, 1, 1);
      FillSolidRect(Canvas, part, gfx::clBtnHighlight);
    }
  }
  for (const TRect& part : Parts) FillSolidRect(Canvas, part, Enabled ? gfx::clBtnText : gfx::clBtnShadow);
}

// Draws three square dots of side s with gaps of g, centred on the middle dot. A content width of
// 13 gives s = 2 and g = 2, x = 6 - 1 = 5, and dots that start at 1, 5 and 9.
void PaintEllipsis(gfx::TCanvas* Canvas, const TRect& R, bool Enabled, bool Flat, bool Active, bool Pressed,
                   bool DrawBack) {
  const TRect content = DrawBack ? PaintFaceBackground(Canvas, R, Enabled, Flat, Active, Pressed) : R;
  const int w = content.Width();
  const int h = content.Height();
  const int s = w > 7 ? 2 : 1;
  // The narrower gap lets the larger dots fit: at a width of 8 they take 3 * 2 + 2 * 1 = 8 pixels,
  // the whole content.
  const int g = w < 12 ? 1 : 2;
  // A pressed glyph moves one pixel right and down.
  const int p = Pressed ? 1 : 0;
  const int x = content.Left + w / 2 + p - s / 2;
  const int y = content.Top + p + h / 2 - s / 2;
  const int lefts[] = {x - g - s, x, x + s + g};
  if (StyleServicesEnabledVd()) {
    const auto [first, last] = GlyphGradient(Enabled);
    for (int left : lefts) {
      // A fresh list for each dot, so that every dot runs through the full gradient from its top
      // to its bottom.
      std::vector<TGradientLineVd> lines;
      for (int k = 0; k < s; ++k) lines.push_back({{left, y + k}, {left + s, y + k}});
      DrawGradientLinesVd(Canvas, {0, 0}, lines, first, last);
    }
    return;
  }
  std::vector<TRect> dots;
  for (int left : lefts) dots.push_back({left, y, left + s, y + s});
  FillClassicGlyph(Canvas, dots, Enabled);
}

void PaintPlusMinus(gfx::TCanvas* Canvas, const TRect& R, bool Plus, bool Enabled, bool Flat, bool Active,
                    bool Pressed, bool DrawBack) {
  const bool themed = StyleServicesEnabledVd();
  TRect content;
  if (DrawBack) {
    content = PaintFaceBackground(Canvas, R, Enabled, Flat, Active, Pressed);
    if (!themed && !Flat) FillSolidRect(Canvas, content, gfx::clBtnFace);
  } else {
    // The same inset that PaintFaceBackground would have returned, so the glyph lands in the same
    // place with or without a background.
    content = Shrunk(R, Flat && !themed ? 1 : 2);
  }
  const int w = content.Width();
  const int h = content.Height();
  const int m = std::min(w, h);
  // Length l is about 4/7 of the smaller side and thickness t a third of that. A content of 13 by
  // 13 gives l = 7 and t = 2 before the parity steps.
  int l = std::max(m * 4 / 7, 1);
  const int t = std::max(l / 3, 1);
  if (Flat) --l;
  // An equal parity with the smaller side lets the bar sit in the exact centre along that side.
  if (l % 2 != m % 2) ++l;
  // A plus also needs l and t of equal parity, or its arms would differ in length, and this wins
  // over the step above. With l = 7 and t = 2 on a side of 13, l drops to 6 and o is 2: the arms
  // are 2 pixels on each side of the crossing. Below 12 the length grows instead, which keeps a
  // small glyph from shrinking further.
  if (Plus && l % 2 != t % 2) l += m < 12 ? 1 : -1;
  const int o = l / 2 - t / 2;
  const int p = Pressed ? 1 : 0;
  const int x = content.Left + (w - l) / 2 + p;
  const int y = content.Top + (h - t) / 2 + p;
  const TRect horz{x, y, x + l, y + t};
  const TRect vert{x + o, y - o, x + o + t, y - o + l};
  if (themed) {
    const auto [first, last] = GlyphGradient(Enabled);
    std::vector<TGradientLineVd> lines;
    if (!Plus) {
      for (int k = 0; k < t; ++k) lines.push_back({{horz.Left, y + k}, {horz.Right, y + k}});
    } else {
      // The plus is listed row by row from the top, so that one gradient spans the whole glyph.
      // Two separate bars would each start the gradient anew.
      for (int k = 0; k < 3 * t; ++k) {
        const bool middle = k >= t && k < 2 * t;
        const TRect& bar = middle ? horz : vert;
        lines.push_back({{bar.Left, y - o + k}, {bar.Right, y - o + k}});
      }
    }
    DrawGradientLinesVd(Canvas, {0, 0}, lines, first, last);
    return;
  }
  std::vector<TRect> bars{horz};
  if (Plus) bars.push_back(vert);
  FillClassicGlyph(Canvas, bars, Enabled);
}

// The arrow's width by the face's smaller side.
int AltArrowWidth(int Side, bool Themed) {
  // The widths are all odd, so rows that lose a pixel at each end finish in a tip of one pixel.
  if (Side >= 19) return 9;
  if (Side >= 16) return 7;
  if (Side >= 12) return 5;
  return Themed ? 5 : 3;
}

void PaintAltArrow(gfx::TCanvas* Canvas, TRect R, bool Down, bool HalfOfPair, bool Enabled, bool Flat, bool Active,
                   bool Pressed, bool DrawBack) {
  const bool themed = StyleServicesEnabledVd();
  // Under themes the two halves overlap by a pixel each, so their borders merge.
  if (HalfOfPair && themed) {
    if (Down) --R.Top;
    else ++R.Bottom;
  }
  // The returned content rectangle is not used: the arrow is centred on the whole of R.
  if (DrawBack) PaintFaceBackground(Canvas, R, Enabled, Flat, Active, Pressed, true);
  const int e = AltArrowWidth(std::min(R.Width(), R.Height()), themed);
  const int rows = e / 2 + 1;
  const int p = Pressed ? 1 : 0;
  const int x0 = (R.Left + R.Right - e) / 2 + p;
  const int y0 = (R.Top + R.Bottom - rows) / 2 + p;
  // Listed from the wide row to the tip.
  std::vector<TGradientLineVd> lines;
  // Row i is e - 2 * i pixels wide. On a 17 by 17 face at the origin e is 7 and there are 4 rows,
  // with x0 = 5 and y0 = 6; pointing down, they cover 5..12, 6..11, 7..10 and 8..9, the right end
  // exclusive. An up arrow places the same rows from the bottom upwards, so the gradient starts at
  // the wide row both ways.
  for (int i = 0; i < rows; ++i) {
    const int y = Down ? y0 + i : y0 + rows - 1 - i;
    lines.push_back({{x0 + i, y}, {x0 + e - i, y}});
  }
  if (themed) {
    const auto [first, last] = GlyphGradient(Enabled);
    DrawGradientLinesVd(Canvas, {0, 0}, lines, first, last);
    return;
  }
  // No embossing here, unlike FillClassicGlyph: a disabled arrow is plain grey.
  const gfx::TColor colour = Enabled ? gfx::clWindowText : gfx::clGrayText;
  for (const TGradientLineVd& line : lines)
    FillSolidRect(Canvas, {line.first.X, line.first.Y, line.second.X, line.first.Y + 1}, colour);
}

unsigned ClassicScrollFlags(unsigned Part, bool Enabled, bool Flat, bool Pressed) {
  unsigned flags = Part;
  if (Pressed) flags |= gfx::DFCS_PUSHED;
  if (Flat) flags |= gfx::DFCS_FLAT;
  if (!Enabled) flags |= gfx::DFCS_INACTIVE;
  return flags;
}

void PaintUpDownHalf(gfx::TCanvas* Canvas, const TRect& R, bool Enabled, bool Flat, bool Active, bool Pressed,
                     bool Down, bool DrawBack) {
  // The system draws the arrow and its face as one element, so without a background there is no
  // glyph to paint on its own. The area is filled with the brush the canvas already holds.
  if (!DrawBack) {
    Canvas->FillRect(R);
    return;
  }
  if (StyleServicesEnabledVd()) {
    const gfx::TThemedSpin state =
        Down ? ByState(Enabled, Pressed, Active, gfx::tsDownNormal, gfx::tsDownHot, gfx::tsDownPressed, gfx::tsDownDisabled)
             : ByState(Enabled, Pressed, Active, gfx::tsUpNormal, gfx::tsUpHot, gfx::tsUpPressed, gfx::tsUpDisabled);
    DrawThemed(Canvas, TCustomStyleServices::GetElementDetails(state), R);
    return;
  }
  gfx::DrawFrameControl(Canvas->Handle(), R, gfx::DFC_SCROLL,
                        ClassicScrollFlags(Down ? gfx::DFCS_SCROLLDOWN : gfx::DFCS_SCROLLUP, Enabled, Flat, Pressed));
}

void PaintDropDown(gfx::TCanvas* Canvas, const TRect& R, bool Enabled, bool Flat, bool Active, bool Pressed,
                   bool DrawBack) {
  // As in PaintUpDownHalf, only the canvas's current brush is used when no background is wanted.
  if (!DrawBack) {
    Canvas->FillRect(R);
    return;
  }
  if (StyleServicesEnabledVd()) {
    DrawThemed(Canvas,
               TCustomStyleServices::GetElementDetails(ByState(Enabled, Pressed, Active, gfx::tcDropDownButtonNormal,
                                                               gfx::tcDropDownButtonHot, gfx::tcDropDownButtonPressed,
                                                               gfx::tcDropDownButtonDisabled)),
               R);
    return;
  }
  gfx::DrawFrameControl(Canvas->Handle(), R, gfx::DFC_SCROLL,
                        ClassicScrollFlags(gfx::DFCS_SCROLLCOMBOBOX, Enabled, Flat, Pressed));
}

void DrawFlatEdge(gfx::TCanvas* Canvas, const TRect& R, bool Pressed) {
  TRect edge = R;
  // A single inner or outer edge is one pixel wide, and without BF_MIDDLE the inside keeps what
  // was painted before.
  gfx::DrawEdge(Canvas->Handle(), edge, Pressed ? gfx::BDR_SUNKENOUTER : gfx::BDR_RAISEDINNER, gfx::BF_RECT);
}

void FrameWithColour(gfx::TCanvas* Canvas, const TRect& R, gfx::TColor Colour) {
  gfx::HBRUSH brush = gfx::CreateSolidBrush(static_cast<gfx::COLORREF>(gfx::ColorToRGB(Colour)));
  gfx::FrameRect(Canvas->Handle(), R, brush);
  // The brush is created for this one call and must be released here, or each repaint would leak a
  // GDI handle.
  gfx::DeleteObject(brush);
}

// Zero until MeasureCheckBoxMetricsVd fills it.
gfx::TSize g_checkBoxCellSize{};

}  // namespace

void DrawButtonControlStyleVd(gfx::TCanvas* Canvas, TDrawButtonControlStyleVd Style, const TRect& Rect, bool Enabled,
                              bool Flat, bool Active, bool Pressed, bool DownDirect, bool DrawBack) {
  const bool themed = StyleServicesEnabledVd();
  // Only the active flat classic face is clipped here. For the inactive one DrawButtonControlVd
  // sets the clip itself when it paints in place.
  const bool clipFlat = Flat && Active && !themed;
  gfx::HRGN saved = clipFlat ? ClipToDeviceRectInsetVd(Canvas->Handle(), Rect) : nullptr;
  // The system frame of a flat classic face falls outside what shows.
  TRect r = Rect;
  if (Flat && !themed) gfx::InflateRect(r, Active ? 1 : 2, Active ? 1 : 2);
  switch (Style) {
    case bcsDropDownVd: PaintDropDown(Canvas, r, Enabled, Flat, Active, Pressed, DrawBack); break;
    case bcsEllipsisVd: PaintEllipsis(Canvas, r, Enabled, Flat, Active, Pressed, DrawBack); break;
    case bcsUpDownVd: PaintUpDownHalf(Canvas, r, Enabled, Flat, Active, Pressed, DownDirect, DrawBack); break;
    // Nothing is painted for a check box on this route; DrawCheckBoxVd needs the check state,
    // which this function does not receive.
    case bcsCheckboxVd: break;
    case bcsPlusVd:
    case bcsMinusVd: PaintPlusMinus(Canvas, r, Style == bcsPlusVd, Enabled, Flat, Active, Pressed, DrawBack); break;
    case bcsAltDropDownVd: PaintAltArrow(Canvas, r, true, false, Enabled, Flat, Active, Pressed, DrawBack); break;
    case bcsAltUpDownVd: PaintAltArrow(Canvas, r, DownDirect, true, Enabled, Flat, Active, Pressed, DrawBack); break;
  }
  if (clipFlat) {
    // The clip has to go before the flat edge is drawn, since that edge runs along the border of
    // Rect.
    RestoreClipRgnVd(Canvas->Handle(), saved);
    if (DrawBack) DrawFlatEdge(Canvas, Rect, Pressed);
  }
}

void DrawCheckBoxVd(gfx::HDC DC, const TRect& Rect, ui::TCheckBoxState CheckState, bool Enabled, bool Flat,
                    bool Pressed, bool Active) {
  const bool themed = StyleServicesEnabledVd();
  TRect square = CentredSquare(Rect);
  // These flags serve the classic branch only; the themed one picks an element from the same
  // state. The grayed state is the checked flag combined with the three-state one.
  unsigned flags = CheckState == ui::cbChecked ? gfx::DFCS_CHECKED
                   : CheckState == ui::cbGrayed ? gfx::DFCS_CHECKED | gfx::DFCS_BUTTON3STATE
                                                : gfx::DFCS_BUTTONCHECK;
  if (!Enabled) flags |= gfx::DFCS_INACTIVE;
  if (Pressed) flags |= gfx::DFCS_PUSHED;
  gfx::HRGN saved = nullptr;
  // A flat box hides the system's own border outside the clip and gets a thin frame later. A
  // classic square of 0..13 is clipped to 1..12, while the box itself is drawn at -1..14.
  if (Flat) {
    saved = SaveClipRgnVd(DC);
    const TRect inner = Shrunk(square, themed ? 2 : 1);
    gfx::IntersectClipRect(DC, inner.Left, inner.Top, inner.Right, inner.Bottom);
    if (!themed) gfx::InflateRect(square, 1, 1);
  }
  if (themed) {
    gfx::TThemedButton element;
    if (CheckState == ui::cbChecked)
      element = ByState(Enabled, Pressed, Active, gfx::tbCheckBoxCheckedNormal, gfx::tbCheckBoxCheckedHot,
                        gfx::tbCheckBoxCheckedPressed, gfx::tbCheckBoxCheckedDisabled);
    else if (CheckState == ui::cbGrayed)
      element = ByState(Enabled, Pressed, Active, gfx::tbCheckBoxMixedNormal, gfx::tbCheckBoxMixedHot,
                        gfx::tbCheckBoxMixedPressed, gfx::tbCheckBoxMixedDisabled);
    else
      element = ByState(Enabled, Pressed, Active, gfx::tbCheckBoxUncheckedNormal, gfx::tbCheckBoxUncheckedHot,
                        gfx::tbCheckBoxUncheckedPressed, gfx::tbCheckBoxUncheckedDisabled);
    gfx::StyleServices()->DrawElement(DC, TCustomStyleServices::GetElementDetails(element), Rect);
  } else {
    gfx::DrawFrameControl(DC, square, gfx::DFC_BUTTON, flags);
  }
  if (Flat) {
    // Restored first, because the frame lies just outside the clip. In the classic case the shrink
    // undoes the earlier growth and the frame runs along 0..13; under themes the clip was 2..11
    // and the frame runs along 1..12.
    RestoreClipRgnVd(DC, saved);
    square = Shrunk(square, 1);
    gfx::FrameRect(DC, square, gfx::GetSysColorBrush(!themed && Active ? gfx::COLOR_BTNFACE : gfx::COLOR_BTNSHADOW));
  }
}

void DrawButtonFrameVd(gfx::TCanvas* Canvas, const TRect& Rect, gfx::TColor FillColor, bool Enabled, bool Active,
                       bool Flat, bool Pressed) {
  if (StyleServicesEnabledVd()) {
    // clNone means no fill: the themed face then goes over what is already on the canvas.
    if (FillColor != gfx::clNone) FillSolidRect(Canvas, Rect, FillColor);
    DrawThemed(Canvas, FaceElement(Enabled, Flat, Active, Pressed), Rect);
    return;
  }
  // Here only the edge is drawn, and the inside of the button stays as it was.
  if (Flat && Active) {
    Canvas->Brush()->SetColor(gfx::clBtnFace);
    DrawFlatEdge(Canvas, Rect, Pressed);
    return;
  }
  PaintFaceBackground(Canvas, Rect, Enabled, Flat, Active, Pressed);
}

// Unlike DrawButtonFrameVd, this paints the background of an active flat classic button as well:
// first the face under a clip, then, with the clip lifted, the thin edge. FillColor counts only
// under themes.
void DrawFramedButtonBackVd(gfx::TCanvas* Canvas, const TRect& Rect, gfx::TColor FillColor, bool Pressed, bool Flat,
                            bool Active, bool Enabled) {
  const bool themed = StyleServicesEnabledVd();
  const bool clipFlat = Flat && Active && !themed;
  gfx::HRGN saved = clipFlat ? ClipToDeviceRectInsetVd(Canvas->Handle(), Rect) : nullptr;
  if (themed && FillColor != gfx::clNone) FillSolidRect(Canvas, Rect, FillColor);
  PaintFaceBackground(Canvas, Rect, Enabled, Flat, Active, Pressed);
  if (clipFlat) {
    RestoreClipRgnVd(Canvas->Handle(), saved);
    DrawFlatEdge(Canvas, Rect, Pressed);
  }
}

namespace {

void CopyCachedFace(gfx::TCanvas* Canvas, const TRect& R, const TButtonBitmapInfoVd& Info) {
  gfx::TBitmap* face = ButtonsBitmapCacheVd()->GetButtonBitmap(Info);
  // The face is scaled if the bitmap and R differ in size. The bitmap is not freed here.
  gfx::StretchBlt(Canvas->Handle(), R.Left, R.Top, R.Width(), R.Height(), face->Canvas()->Handle(), 0, 0,
                  face->Width(), face->Height(), gfx::SRCCOPY);
}

// One face: copied from the cache when it is in use, else painted in place.
void PaintFace(gfx::TCanvas* Canvas, const TRect& R, TDrawButtonControlStyleVd Style, bool Enabled, bool Flat,
               bool Active, bool Pressed, bool DownDirect, bool DrawBack) {
  if (UseButtonsBitmapCache && ButtonsBitmapCacheVd() != nullptr) {
    TButtonBitmapInfoVd info;
    info.Size = {R.Width(), R.Height()};
    info.BitmapType = Style;
    info.Flat = Flat;
    info.Pressed = Pressed;
    info.Active = Active;
    info.Enabled = Enabled;
    // The direction matters only to the two halves of a pair. Cleared for other styles, it lets
    // requests for the same picture carry the same info, though DrawButtonControlVd passes true
    // for every single face.
    info.DownDirect = DownDirect && (Style == bcsUpDownVd || Style == bcsAltUpDownVd);
    info.DrawBack = DrawBack;
    CopyCachedFace(Canvas, R, info);
    return;
  }
  DrawButtonControlStyleVd(Canvas, Style, R, Enabled, Flat, Active, Pressed, DownDirect, DrawBack);
}

}  // namespace

// DownButton is 0 for no press, 1 for the upper half of a pair and 2 for the lower; for the other
// styles any value but 0 means pressed.
void DrawButtonControlVd(gfx::TCanvas* Canvas, const TRect& Rect, gfx::TColor FillColor,
                         TDrawButtonControlStyleVd Style, int DownButton, bool Flat, bool Active, bool Enabled,
                         ui::TCheckBoxState CheckState, bool DrawBack) {
  const bool themed = StyleServicesEnabledVd();
  const bool useCache = UseButtonsBitmapCache && ButtonsBitmapCacheVd() != nullptr;
  if (Style == bcsCheckboxVd) {
    TRect square = CentredSquare(Rect);
    // Leaves a ring of one pixel for the border drawn below: a square of 13 gives a box of 11, and
    // the later InflateRect returns to 13 for the frame.
    if (Flat && !themed) square = Shrunk(square, 1);
    if (useCache) {
      TButtonBitmapInfoVd info;
      info.Size = {square.Width(), square.Height()};
      info.BitmapType = bcsCheckboxVd;
      info.Flat = Flat;
      info.Pressed = DownButton != 0;
      info.Active = Active;
      info.Enabled = Enabled;
      info.CheckState = CheckState;
      info.DrawBack = DrawBack;
      CopyCachedFace(Canvas, square, info);
    } else {
      DrawCheckBoxVd(Canvas->Handle(), square, CheckState, Enabled, Flat, DownButton != 0, Active);
    }
    if (Flat) {
      if (!themed) gfx::InflateRect(square, 1, 1);
      if (Active && !themed) DrawFlatEdge(Canvas, square, true);
      else FrameWithColour(Canvas, square, FillColor);
    }
    return;
  }

  const bool needClip = Flat && !Active && !themed;
  TRect r = Rect;
  gfx::HRGN saved = nullptr;
  // A copy from the cache cannot reach beyond its target rectangle. Only painting in place needs
  // the clip, because DrawButtonControlStyleVd enlarges a flat classic face.
  const bool clipped = needClip && !useCache;
  if (needClip) {
    r = Shrunk(r, 1);
    if (clipped) saved = ClipToDeviceRectInsetVd(Canvas->Handle(), Rect);
  }
  if (Style == bcsUpDownVd || Style == bcsAltUpDownVd) {
    // Both halves get h / 2 rows, measured from the top and from the bottom, so an odd height
    // leaves one row free between them. For 0..21 they are 0..10 and 11..21.
    const int h = r.Height();
    TRect upper{r.Left, r.Top, r.Right, r.Top + h / 2};
    TRect lower{r.Left, r.Bottom - h / 2, r.Right, r.Bottom};
    if (needClip) {
      upper = Shrunk(upper, 1);
      lower = Shrunk(lower, 1);
    }
    PaintFace(Canvas, upper, Style, Enabled, Flat, Active, DownButton == 1, false, DrawBack);
    PaintFace(Canvas, lower, Style, Enabled, Flat, Active, DownButton == 2, true, DrawBack);
    // Fills the gap between the halves. With a height of 21 that is row 10; when the halves were
    // shrunk as well they end at 9 and start at 12, and the row widens to 9..12 to match. An even
    // height without the shrink has no gap.
    if (FillColor != gfx::clNone && (h % 2 != 0 || needClip)) {
      const int middle = (r.Top + r.Bottom) / 2;
      TRect row{r.Left, middle, r.Right, middle + (h % 2 != 0 ? 1 : 0)};
      if (needClip) {
        --row.Top;
        ++row.Bottom;
      }
      FillSolidRect(Canvas, row, FillColor);
    }
  } else {
    PaintFace(Canvas, r, Style, Enabled, Flat, Active, DownButton != 0, true, DrawBack);
  }
  if (needClip) {
    // Lifted before the border, which is drawn on the outermost pixels of Rect that r left free.
    if (clipped) RestoreClipRgnVd(Canvas->Handle(), saved);
    // The flat, inactive classic button gets a border in its edit's background colour.
    if (FillColor != gfx::clNone) FrameWithColour(Canvas, Rect, FillColor);
  }
}

TRect GetCheckBoxRectVd(const TRect& Rect, rtl::TAlignment HorzAlignment, ui::TVerticalAlignment VertAlignment) {
  const gfx::TSize cell = CheckBoxCellSizeVd();
  const int w = std::min(cell.cx, Rect.Width());
  const int h = std::min(cell.cy, Rect.Height());
  TRect result = Rect;
  // Each axis is handled alone. If Rect is no larger than the cell on an axis, the result keeps
  // the full extent of Rect there; otherwise left and top are the defaults. Centring a cell of 13
  // in a width of 40 gives 20 - 6 = 14, so the box spans 14..27.
  if (Rect.Width() > cell.cx) {
    if (HorzAlignment == rtl::taRightJustify) result.Left = Rect.Right - w;
    else if (HorzAlignment == rtl::taCenter) result.Left = Rect.Left + Rect.Width() / 2 - w / 2;
    result.Right = result.Left + w;
  }
  if (Rect.Height() > cell.cy) {
    if (VertAlignment == ui::taAlignBottom) result.Top = Rect.Bottom - h;
    else if (VertAlignment == ui::taVerticalCenter) result.Top = Rect.Top + Rect.Height() / 2 - h / 2;
    result.Bottom = result.Top + h;
  }
  return result;
}

gfx::TPoint RectSizeVd(const TRect& Rect) { return {Rect.Width(), Rect.Height()}; }

void MeasureCheckBoxMetricsVd() {
  // The system bitmap holds its check boxes in four columns and three rows, so one cell of a 52 by
  // 39 bitmap is 13 by 13. The bitmap is released on return; only the size is kept.
  const rtl::Owned<gfx::TBitmap> boxes = gfx::LoadBitmap(nullptr, gfx::OBM_CHECKBOXES);
  g_checkBoxCellSize = {boxes->Width() / 4, boxes->Height() / 3};
}

gfx::TSize CheckBoxCellSizeVd() { return g_checkBoxCellSize; }

}  // namespace vd
