// Theme handles: a class of elements opened by name, whose part and state numbers are
// answered by the active style. The handles are fixed objects, one per class, so opening
// and closing cost nothing and a handle outlives a change of style.

#include <algorithm>
#include <iterator>

#include "platform/gfx/style.h"
#include "platform/gfx/style_elements.h"
#include "platform/rtl/types.h"

namespace gfx {

class TThemeData {
 public:
  TThemedElement Element;
};

namespace {

// ThemeOf indexes this array by the enumerator's number, so the rows must stay in the order of
// TThemedElement.
constexpr TThemeData kThemes[] = {{teButton},    {teComboBox}, {teGrid},    {teHeader},  {teListView}, {teMonthCal},
                                  {teScrollBar}, {teSpin},     {teToolBar}, {teToolTip}, {teTreeview}, {teWindow}};

struct TThemeClass {
  const char16_t* Name;
  TThemedElement Element;
};

// teGrid has no name here, so its handle comes only from StyleThemeHandle.
constexpr TThemeClass kClasses[] = {
    {u"Button", teButton},
    {u"ComboBox", teComboBox},
    {u"Header", teHeader},
    {u"ListView", teListView},
    {u"Explorer::ListView", teListView},
    {u"MonthCal", teMonthCal},
    {u"ScrollBar", teScrollBar},
    {u"Spin", teSpin},
    {u"Toolbar", teToolBar},
    {u"Tooltip", teToolTip},
    {u"Treeview", teTreeview},
    {u"Explorer::Treeview", teTreeview},
    {u"Window", teWindow},
};

// Folds ASCII letters only, which is enough for the class names above.
char16_t Lower(char16_t C) { return (C >= u'A' && C <= u'Z') ? static_cast<char16_t>(C - u'A' + u'a') : C; }

bool SameText(const rtl::String& A, const char16_t* B) {
  const rtl::String b(B);
  return A.size() == b.size() &&
         std::equal(A.begin(), A.end(), b.begin(), [](char16_t x, char16_t y) { return Lower(x) == Lower(y); });
}

HTHEME ThemeOf(TThemedElement Element) { return &kThemes[static_cast<int>(Element)]; }

// Accepts only pointers within kThemes, and asks about the style on each call: a handle opened
// earlier fails while styles are off and works again once they are on.
bool Usable(HTHEME Theme) {
  return Theme != nullptr && Theme >= std::begin(kThemes) && Theme < std::end(kThemes) && StyleServicesEnabled();
}

}  // namespace

HTHEME OpenThemeData(void*, const rtl::String& ClassList) {
  if (!StyleServicesEnabled()) return nullptr;
  size_t start = 0;
  // Tries the names in list order, and the first known one wins. For "Foo;Button" the first pass
  // covers 0 to 3 and finds nothing, then start becomes 4 and "Button" matches. Spaces are not
  // trimmed. Setting end to the size on the last name makes start pass the size, which ends the
  // loop.
  while (start <= ClassList.size()) {
    size_t end = ClassList.find(u';', start);
    if (end == rtl::String::npos) end = ClassList.size();
    const rtl::String name = ClassList.substr(start, end - start);
    for (const TThemeClass& c : kClasses)
      if (SameText(name, c.Name)) return ThemeOf(c.Element);
    start = end + 1;
  }
  return nullptr;
}

// Handles point at constant objects, so there is nothing to release.
HRESULT CloseThemeData(HTHEME) { return S_OK; }

HTHEME StyleThemeHandle(TThemedElement Element) { return StyleServicesEnabled() ? ThemeOf(Element) : nullptr; }

HRESULT GetThemeColor(HTHEME Theme, int PartId, int StateId, int PropId, COLORREF& Color) {
  if (!Usable(Theme)) return E_FAIL;
  TElementColor kind;
  switch (PropId) {
    case TMT_BORDERCOLOR:
      kind = ecBorderColor;
      break;
    case TMT_FILLCOLOR:
      kind = ecFillColor;
      break;
    case TMT_TEXTCOLOR:
      kind = ecTextColor;
      break;
    case TMT_EDGEFILLCOLOR:
      kind = ecEdgeFillColor;
      break;
    default:
      return E_FAIL;
  }
  TColor color;
  // A colour of clNone is reported as a failure, just like no colour at all, and Color is left
  // untouched on every failing path.
  if (!StyleServices()->GetElementColor({Theme->Element, PartId, StateId}, kind, color) || color == clNone)
    return E_FAIL;
  Color = static_cast<COLORREF>(color) & 0xFFFFFF;
  return S_OK;
}

HRESULT GetThemePartSize(HTHEME Theme, HDC DC, int PartId, int StateId, const TRect*, THEMESIZE Size, TSize& PartSize) {
  if (!Usable(Theme)) return E_FAIL;
  // Sizes other than TS_MIN and TS_DRAW ask for the actual size. The rectangle argument is unnamed
  // and plays no part in the result.
  const TElementSize kind = Size == TS_MIN ? esMinimum : Size == TS_DRAW ? esStretch : esActual;
  return StyleServices()->GetElementSize(DC, {Theme->Element, PartId, StateId}, kind, PartSize) ? S_OK : E_FAIL;
}

// Draws through the style active now, not the one active when the handle was opened, because the
// handle carries only the class.
HRESULT DrawThemeBackground(HTHEME Theme, HDC DC, int PartId, int StateId, const TRect& R, const TRect* ClipRect) {
  if (!Usable(Theme)) return E_FAIL;
  return StyleServices()->DrawElement(DC, {Theme->Element, PartId, StateId}, R, ClipRect) ? S_OK : E_FAIL;
}

}  // namespace gfx
