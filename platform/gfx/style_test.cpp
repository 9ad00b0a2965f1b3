/*
 * Answers colour queries from maps that a test fills in, and passes a key with no entry on to
 * TCustomStyleServices. Drawing reads the same element map as GetElementColor, so one
 * SetElementColor call with ecFillColor affects both the query and the painted pixels. Setters may
 * be called at any time; the next query or draw sees the new value.
 */
#include "platform/gfx/style_test.h"

#include "platform/gfx/style_paint.h"

namespace gfx {

COLORREF TTestStyleServices::SystemColorValue(int Index) const {
  const auto it = FSystemColors.find(Index);
  return it != FSystemColors.end() ? it->second : TCustomStyleServices::SystemColorValue(Index);
}

TColor TTestStyleServices::GetStyleColor(TStyleColor Color) const {
  const auto it = FStyleColors.find(Color);
  return it != FStyleColors.end() ? it->second : TCustomStyleServices::GetStyleColor(Color);
}

TColor TTestStyleServices::GetStyleFontColor(TStyleFont Font) const {
  const auto it = FFontColors.find(Font);
  return it != FFontColors.end() ? it->second : TCustomStyleServices::GetStyleFontColor(Font);
}

bool TTestStyleServices::GetElementColor(const TThemedElementDetails& Details, TElementColor ElementColor,
                                         TColor& Color) const {
  const auto it = FElementColors.find(KeyOf(Details, ElementColor));
  if (it == FElementColors.end()) return TCustomStyleServices::GetElementColor(Details, ElementColor, Color);
  // A stored clNone counts as found and is returned with true, so callers must check for it.
  Color = it->second;
  return true;
}

void TTestStyleServices::SetElementColor(const TThemedElementDetails& Details, TElementColor ElementColor,
                                         TColor Value) {
  FElementColors[KeyOf(Details, ElementColor)] = Value;
}

bool TTestStyleServices::DoDrawElement(HDC DC, const TThemedElementDetails& Details, const TRect& R) {
  const auto it = FElementColors.find(KeyOf(Details, ecFillColor));
  if (it != FElementColors.end() && it->second != clNone)
    paint::FillSolid(DC, R, static_cast<COLORREF>(GetSystemColor(it->second)));
  // An element without a fill still counts as drawn.
  return true;
}

}  // namespace gfx
