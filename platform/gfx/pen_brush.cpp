/*
 * Holds the settings of pens and brushes, announces changes to them and translates them into the
 * data a device context draws with. Setters store the new value first and then call Changed, so a
 * handler reads the new state. Data() resolves the colour on each call.
 */
#include "platform/gfx/pen_brush.h"

#include <utility>

namespace gfx {

// The table is indexed by TPenMode, so its order must follow the enum's: pmCopy is 4 and finds
// R2_COPYPEN.
int PenModeToROP2(TPenMode Mode) {
  static constexpr int kRop2[] = {R2_BLACK,       R2_WHITE,      R2_NOP,         R2_NOT,
                                  R2_COPYPEN,     R2_NOTCOPYPEN, R2_MERGEPENNOT, R2_MASKPENNOT,
                                  R2_MERGENOTPEN, R2_MASKNOTPEN, R2_MERGEPEN,    R2_NOTMERGEPEN,
                                  R2_MASKPEN,     R2_NOTMASKPEN, R2_XORPEN,      R2_NOTXORPEN};
  return kRop2[Mode];
}

void TGraphicsObject::Changed() {
  if (FOnChange) FOnChange(this);
}

void TPen::Assign(rtl::TPersistent* Source) {
  if (auto* pen = dynamic_cast<TPen*>(Source)) {
    // Assigning a pen to itself announces nothing.
    if (pen == this) return;
    FColor = pen->FColor;
    FWidth = pen->FWidth;
    FStyle = pen->FStyle;
    FMode = pen->FMode;
    // One announcement covers all four fields, and it comes even when they were equal before.
    Changed();
    return;
  }
  TGraphicsObject::Assign(Source);
}

void TPen::SetColor(TColor Value) {
  if (std::exchange(FColor, Value) != Value) Changed();
}

void TPen::SetWidth(rtl::Integer Value) {
  // A negative width is ignored and the old one stays; 0 is accepted.
  if (Value < 0) return;
  if (std::exchange(FWidth, Value) != Value) Changed();
}

void TPen::SetStyle(TPenStyle Value) {
  if (std::exchange(FStyle, Value) != Value) Changed();
}

void TPen::SetMode(TPenMode Value) {
  if (std::exchange(FMode, Value) != Value) Changed();
}

TPenData TPen::Data() const {
  // Indexed by TPenStyle in enum order; psUserStyle has no counterpart here and draws solid.
  static constexpr int kStyles[] = {PS_SOLID, PS_DASH,        PS_DOT,   PS_DASHDOT,  PS_DASHDOTDOT,
                                    PS_NULL,  PS_INSIDEFRAME, PS_SOLID, PS_ALTERNATE};
  return TPenData{kStyles[FStyle], FWidth, static_cast<COLORREF>(ColorToRGB(FColor)) & 0xFFFFFF};
}

void TBrush::Assign(rtl::TPersistent* Source) {
  if (auto* brush = dynamic_cast<TBrush*>(Source)) {
    if (brush == this) return;
    FColor = brush->FColor;
    FStyle = brush->FStyle;
    FPattern = brush->FPattern;
    Changed();
    return;
  }
  TGraphicsObject::Assign(Source);
}

void TBrush::SetColor(TColor Value) {
  // Worked out before the fields change: setting white on a clear white brush still makes it
  // solid, and that must be announced.
  const bool changed = FColor != Value || FStyle == bsClear;
  FColor = Value;
  if (FStyle == bsClear) FStyle = bsSolid;
  if (changed) Changed();
}

void TBrush::SetStyle(TBrushStyle Value) {
  if (std::exchange(FStyle, Value) != Value) Changed();
}

void TBrush::SetPattern(std::shared_ptr<const TSurface> Value) {
  FPattern = std::move(Value);
  Changed();
}

TBrushData TBrush::Data() const {
  TBrushData data;
  data.Color = static_cast<COLORREF>(ColorToRGB(FColor)) & 0xFFFFFF;
  if (FPattern) {
    data.Style = BS_PATTERN;
    data.Pattern = FPattern;
    return data;
  }
  switch (FStyle) {
    case bsSolid:
      data.Style = BS_SOLID;
      break;
    case bsClear:
      data.Style = BS_NULL;
      break;
    default:
      data.Style = BS_HATCHED;
      // The hatch styles must keep the order of the HS_ constants: bsCross is four past
      // bsHorizontal and lands four past HS_HORIZONTAL.
      data.Hatch = static_cast<int>(FStyle) - static_cast<int>(bsHorizontal) + HS_HORIZONTAL;
      break;
  }
  return data;
}

}  // namespace gfx
