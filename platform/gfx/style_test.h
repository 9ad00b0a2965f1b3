#pragma once
// A style for tests: Enabled and custom are switches, colours are whatever the test
// supplies (else the classic ones), and every element drawn is reported to the context's
// recorder by name and rectangle. An element with a fill colour set is filled with it, so
// pixel tests see where it went; nothing else is drawn.

#include <map>
#include <tuple>
#include <utility>

#include "platform/gfx/style.h"

namespace gfx {

class TTestStyleServices : public TCustomStyleServices {
 public:
  rtl::String Name() const override { return u"Test"; }
  bool Enabled() const override { return FEnabled; }
  void SetEnabled(bool Value) { FEnabled = Value; }
  bool IsSystemStyle() const override { return !FCustom; }
  void SetCustom(bool Value) { FCustom = Value; }
  bool ListViewThemingAvailable() const override { return FListViewTheming; }
  void SetListViewThemingAvailable(bool Value) { FListViewTheming = Value; }

  COLORREF SystemColorValue(int Index) const override;
  void SetSystemColor(int Index, COLORREF Value) { FSystemColors[Index] = Value & 0xFFFFFF; }
  TColor GetStyleColor(TStyleColor Color) const override;
  void SetStyleColor(TStyleColor Color, TColor Value) { FStyleColors[Color] = Value; }
  TColor GetStyleFontColor(TStyleFont Font) const override;
  void SetStyleFontColor(TStyleFont Font, TColor Value) { FFontColors[Font] = Value; }
  bool GetElementColor(const TThemedElementDetails& Details, TElementColor ElementColor, TColor& Color) const override;
  // The element's colour of the kind; clNone as a text colour says "no text colour".
  void SetElementColor(const TThemedElementDetails& Details, TElementColor ElementColor, TColor Value);

 protected:
  bool DoDrawElement(HDC DC, const TThemedElementDetails& Details, const TRect& R) override;

 private:
  using TElementKey = std::tuple<int, int, int, int>;
  static TElementKey KeyOf(const TThemedElementDetails& Details, TElementColor ElementColor) {
    return {Details.Element, Details.Part, Details.State, ElementColor};
  }

  bool FEnabled = true;
  bool FCustom = true;
  bool FListViewTheming = false;
  std::map<int, COLORREF> FSystemColors;
  std::map<TStyleColor, TColor> FStyleColors;
  std::map<TStyleFont, TColor> FFontColors;
  std::map<TElementKey, TColor> FElementColors;
};

}  // namespace gfx
