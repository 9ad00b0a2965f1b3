/*
 * Keeps the process-wide active style and supplies the default colours, sizes and content areas of
 * themed elements. An enumeration value becomes an element, part and state through the element
 * table, and the queries look that triple up again before they answer. Drawing records the element
 * and then hands over to the style's own DoDrawElement. One lock guards the active style and the
 * parent painter, while an atomic pointer lets readers skip it; the style hooks have a separate
 * lock.
 */
#include "platform/gfx/style.h"

#include <algorithm>
#include <atomic>
#include <mutex>

#include "platform/gfx/metrics.h"
#include "platform/gfx/style_elements.h"

namespace gfx {

using namespace elements;

namespace {

struct TActiveStyle {
  // Guards Style and ParentPainter, and is held for every store to Current. It is not recursive,
  // so code that may ask for the style again must run after it is released.
  std::mutex Lock;
  // The owner of the style; Current only points at the same object.
  std::shared_ptr<TCustomStyleServices> Style;
  // Style, published for the readers: every painted element asks for the style, and a lock
  // per question cost a paint more than some of its cells.
  std::atomic<TCustomStyleServices*> Current{nullptr};
  // Empty until a painter is installed; DrawParentBackground then fills with the button face.
  TParentBackgroundPainter ParentPainter;
};

// Made on first use and kept for the life of the process: nothing runs at exit, and a
// style pointer handed out stays valid while painting code holds it.
TActiveStyle& Active() {
  static TActiveStyle* active = new TActiveStyle;
  return *active;
}

// The numeric value is looked up within its element class; a value the table does not list yields
// Part 0 and State 0.
template <class TEnum>
TThemedElementDetails DetailsOf(TThemedElement Element, TEnum Value) {
  if (const TElementEntry* e = Find(Element, static_cast<int>(Value))) return {Element, e->Part, e->State};
  return {Element, 0, 0};
}

// Decides which parts count as raised faces: they keep the button colours in GetElementColor and
// lose a two-pixel border in GetElementContentRect.
bool IsButtonLike(const TThemedElementDetails& D) {
  switch (D.Element) {
    case teButton:
      return D.Part == BP_PUSHBUTTON;
    case teComboBox:
    case teSpin:
    case teToolTip:
      return true;
    case teToolBar:
      return D.Part != TP_SEPARATOR;
    case teHeader:
      return D.Part == HP_HEADERITEM;
    case teGrid:
      return D.Part == GP_FIXEDCELL || D.Part == GP_CLASSICFIXEDCELL || D.Part == GP_GRADIENTFIXEDCELL;
    case teWindow:
      return D.Part == WP_SMALLCLOSEBUTTON;
    default:
      return false;
  }
}

// Picks the parts that GetElementColor paints in the highlight colours.
bool IsSelected(const TThemedElementDetails& D) {
  switch (D.Element) {
    case teGrid:
      return (D.Part == GP_CELL || D.Part == GP_CLASSICCELL || D.Part == GP_GRADIENTCELL) && D.State == 2;
    // No part or state is checked: every list-view element takes the selected look.
    case teListView:
      return true;
    case teMonthCal:
      // Hot and today cells are excluded by state, so a cell that is both selected and hot still
      // counts as selected.
      return D.Part == MC_GRIDCELLBACKGROUND && D.State != MCGCB_HOT && D.State != MCGCB_TODAY;
    default:
      return false;
  }
}

bool IsDisabled(const TThemedElementDetails& D) {
  // A check box state combines the check value with the interaction state, so the latter has to be
  // extracted before comparing.
  if (D.Element == teButton && D.Part == BP_CHECKBOX) return CheckSubState(D.State) == kDisabled;
  // These classes number their states differently, so a State that happens to equal kDisabled must
  // not grey their text.
  if (D.Element == teGrid || D.Element == teHeader || D.Element == teMonthCal || D.Element == teListView ||
      D.Element == teScrollBar || D.Element == teTreeview || D.Element == teWindow)
    return false;
  return D.State == kDisabled;
}

}  // namespace

rtl::String ElementName(const TThemedElementDetails& Details) {
  const TElementEntry* e = Find(Details);
  return e != nullptr ? rtl::String(e->Name) : rtl::String();
}

// --- Colours.

TColor TCustomStyleServices::GetSystemColor(TColor Color) const {
  if (!IsSystemColor(Color)) return Color;
  // The low byte is the system colour index. The call is virtual, so a style that overrides
  // SystemColorValue also changes the style, font and element colours resolved through here.
  return static_cast<TColor>(SystemColorValue(Color & 0xFF));
}

COLORREF TCustomStyleServices::SystemColorValue(int Index) const { return ClassicSystemColor(Index); }

TColor TCustomStyleServices::GetStyleColor(TStyleColor Color) const {
  switch (Color) {
    case scBorder:
      return GetSystemColor(clWindowFrame);
    case scButtonNormal:
    case scEditDisabled:
    case scPanel:
      return GetSystemColor(clBtnFace);
    case scEdit:
    case scGrid:
    case scListBox:
    case scWindow:
      return GetSystemColor(clWindow);
  }
  // Reached only by a value outside the enumeration, since the switch names all the others.
  return GetSystemColor(clWindow);
}

TColor TCustomStyleServices::GetStyleFontColor(TStyleFont Font) const {
  switch (Font) {
    case sfButtonTextNormal:
      return GetSystemColor(clBtnText);
    case sfButtonTextDisabled:
    case sfEditBoxTextDisabled:
      return GetSystemColor(clGrayText);
    case sfGridItemSelected:
    case sfListItemTextSelected:
      return GetSystemColor(clHighlightText);
    case sfEditBoxTextNormal:
    case sfGridItemNormal:
    case sfListItemTextNormal:
    case sfWindowTextNormal:
      return GetSystemColor(clWindowText);
  }
  return GetSystemColor(clWindowText);
}

// Chooses a fill and text pair for the element first, then maps the requested kind to one system
// colour. Color is written only on success, so a caller's preset value survives a false answer.
bool TCustomStyleServices::GetElementColor(const TThemedElementDetails& Details, TElementColor ElementColor,
                                           TColor& Color) const {
  if (Find(Details) == nullptr) return false;
  // The button pair stays in force for button-like parts, scroll bars and the window parts other
  // than the small caption.
  TColor fill = clBtnFace, text = clBtnText;
  if (IsSelected(Details)) {
    fill = clHighlight;
    text = clHighlightText;
  } else if (Details.Element == teWindow && Details.Part == WP_SMALLCAPTION) {
    fill = clActiveCaption;
    text = clCaptionText;
  } else if (Details.Element == teToolTip) {
    fill = clInfoBk;
    text = clInfoText;
  } else if (!IsButtonLike(Details) && Details.Element != teScrollBar && Details.Element != teWindow) {
    // What remains is drawn on a window background: plain grid cells, tree glyphs, check boxes,
    // sort arrows, toolbar separators and unselected calendar parts.
    fill = clWindow;
    text = clWindowText;
  }
  // Comes after the pair is chosen, so grey replaces whatever text colour was picked above while
  // the fill stays.
  if (IsDisabled(Details)) text = clGrayText;
  TColor result;
  switch (ElementColor) {
    case ecFillColor:
      result = fill;
      break;
    case ecTextColor:
      result = text;
      break;
    case ecBorderColor:
      // Plain grid cells get the lighter button face as their line colour; fixed cells are
      // button-like and get the shadow.
      result = (Details.Element == teGrid && !IsButtonLike(Details)) ? clBtnFace : clBtnShadow;
      break;
    case ecEdgeLightColor:
      result = cl3DLight;
      break;
    case ecEdgeHighLightColor:
    case ecGradientColor1:
      result = clBtnHighlight;
      break;
    case ecEdgeShadowColor:
      result = clBtnShadow;
      break;
    case ecEdgeDkShadowColor:
      result = cl3DDkShadow;
      break;
    case ecEdgeFillColor:
    case ecGradientColor2:
      result = clBtnFace;
      break;
    default:
      return false;
  }
  // Up to here result is a symbolic system colour; the caller receives the value the style gives
  // it.
  Color = GetSystemColor(result);
  return true;
}

// --- Elements.

TThemedElementDetails TCustomStyleServices::GetElementDetails(TThemedButton Detail) {
  // Each overload supplies the element class, because the number alone is ambiguous:
  // tbPushButtonNormal and tsUpNormal are both 1.
  return DetailsOf(teButton, Detail);
}
TThemedElementDetails TCustomStyleServices::GetElementDetails(TThemedComboBox Detail) {
  return DetailsOf(teComboBox, Detail);
}
TThemedElementDetails TCustomStyleServices::GetElementDetails(TThemedGrid Detail) { return DetailsOf(teGrid, Detail); }
TThemedElementDetails TCustomStyleServices::GetElementDetails(TThemedHeader Detail) {
  return DetailsOf(teHeader, Detail);
}
TThemedElementDetails TCustomStyleServices::GetElementDetails(TThemedListView Detail) {
  return DetailsOf(teListView, Detail);
}
TThemedElementDetails TCustomStyleServices::GetElementDetails(TThemedMonthCal Detail) {
  return DetailsOf(teMonthCal, Detail);
}
TThemedElementDetails TCustomStyleServices::GetElementDetails(TThemedScrollBar Detail) {
  return DetailsOf(teScrollBar, Detail);
}
TThemedElementDetails TCustomStyleServices::GetElementDetails(TThemedSpin Detail) { return DetailsOf(teSpin, Detail); }
TThemedElementDetails TCustomStyleServices::GetElementDetails(TThemedToolBar Detail) {
  return DetailsOf(teToolBar, Detail);
}
TThemedElementDetails TCustomStyleServices::GetElementDetails(TThemedToolTip Detail) {
  return DetailsOf(teToolTip, Detail);
}
TThemedElementDetails TCustomStyleServices::GetElementDetails(TThemedTreeview Detail) {
  return DetailsOf(teTreeview, Detail);
}
TThemedElementDetails TCustomStyleServices::GetElementDetails(TThemedWindow Detail) {
  return DetailsOf(teWindow, Detail);
}

bool TCustomStyleServices::DrawElement(HDC DC, const TThemedElementDetails& Details, const TRect& R,
                                       const TRect* ClipRect) {
  const TElementEntry* entry = Find(Details);
  if (DC == nullptr || entry == nullptr) return false;
  // Recorded before drawing, so the entry exists even when DoDrawElement answers false. Header
  // (3), part 4, state 2 packs to 0x30402; Part and State must each stay below 256 or the fields
  // overlap.
  DC->Record({.Kind = dkElement,
              .Rect = R,
              .Flags = (static_cast<rtl::Integer>(Details.Element) << 16) | (Details.Part << 8) | Details.State,
              .Name = entry->Name});
  if (ClipRect == nullptr) return DoDrawElement(DC, Details, R);
  // The clip is narrowed only for this element. The result is held in drawn so that the saved
  // state is restored before returning.
  const int saved = DC->SaveDC();
  DC->IntersectClipRect(ClipRect->Left, ClipRect->Top, ClipRect->Right, ClipRect->Bottom);
  const bool drawn = DoDrawElement(DC, Details, R);
  DC->RestoreDC(saved);
  return drawn;
}

bool TCustomStyleServices::GetElementContentRect(HDC, const TThemedElementDetails& Details, const TRect& BoundingRect,
                                                 TRect& ContentRect) const {
  // Set before the lookup, so an unknown element still leaves the full bounding rectangle. For a
  // button-like part, (0, 0, 20, 20) becomes (2, 2, 18, 18).
  ContentRect = BoundingRect;
  if (Find(Details) == nullptr) return false;
  // Inside the two-pixel border every button-like part has.
  if (IsButtonLike(Details)) InflateRect(ContentRect, -2, -2);
  return true;
}

// DrawParentBackground asks this to decide whether the parent must be painted first.
bool TCustomStyleServices::HasTransparentParts(const TThemedElementDetails& Details) const {
  switch (Details.Element) {
    case teButton:
      return Details.Part == BP_CHECKBOX;
    case teHeader:
      return Details.Part == HP_HEADERSORTARROW;
    case teTreeview:
      return true;
    case teToolBar:
      // Normal and disabled tool buttons let the parent show through; the other states, hot and
      // pressed, count as opaque.
      return Details.Part == TP_SEPARATOR || Details.State == kNormal || Details.State == kDisabled;
    case teToolTip:
      return Details.State == kNormal;
    default:
      return false;
  }
}

// The requested size kind does not affect the answer. Size is left untouched whenever the result
// is false.
bool TCustomStyleServices::GetElementSize(HDC, const TThemedElementDetails& Details, TElementSize, TSize& Size) const {
  if (Find(Details) == nullptr) return false;
  switch (Details.Element) {
    case teButton:
      // A push button has no size of its own; it takes the rectangle it is given.
      if (Details.Part != BP_CHECKBOX) return false;
      Size = {GetSystemMetrics(SM_CXMENUCHECK), GetSystemMetrics(SM_CYMENUCHECK)};
      return true;
    case teTreeview:
      Size = {9, 9};
      return true;
    case teHeader:
      if (Details.Part != HP_HEADERSORTARROW) return false;
      Size = {7, 4};
      return true;
    case teScrollBar:
      // The size box fills the corner between the two bars, hence the vertical bar's width and the
      // horizontal bar's height.
      Size = {GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYHSCROLL)};
      return true;
    case teComboBox:
    case teSpin:
      Size = {GetSystemMetrics(SM_CXVSCROLL), GetSystemMetrics(SM_CYVSCROLL)};
      return true;
    case teWindow:
      if (Details.Part != WP_SMALLCLOSEBUTTON) return false;
      Size = {GetSystemMetrics(SM_CXSMSIZE), GetSystemMetrics(SM_CYSMSIZE)};
      return true;
    case teToolTip:
      Size = {GetSystemMetrics(SM_CXSMSIZE), GetSystemMetrics(SM_CYSMSIZE)};
      return true;
    default:
      return false;
  }
}

// --- The active style.

TCustomStyleServices* StyleServices() {
  TActiveStyle& active = Active();
  // The usual path, without the lock. Acquire pairs with the release stores, so a reader that sees
  // the pointer also sees the finished style.
  if (TCustomStyleServices* style = active.Current.load(std::memory_order_acquire)) return style;
  std::lock_guard<std::mutex> guard(active.Lock);
  // Checked again under the lock, since another thread may have created or set a style after the
  // load above. The caller gets a plain pointer; ownership stays with Style.
  if (!active.Style) active.Style = std::make_shared<TClassicStyleServices>();
  active.Current.store(active.Style.get(), std::memory_order_release);
  return active.Style.get();
}

bool StyleServicesEnabled() { return StyleServices()->Enabled(); }

void TStyleManager::SetActiveStyle(std::shared_ptr<TCustomStyleServices> Style) {
  TActiveStyle& active = Active();
  // Declared outside the locked block so that, if this was the last owner, the old style is
  // destroyed after Lock is released.
  std::shared_ptr<TCustomStyleServices> previous;
  {
    std::lock_guard<std::mutex> guard(active.Lock);
    previous = active.Style;
    active.Style = Style ? std::move(Style) : std::make_shared<TClassicStyleServices>();
    active.Current.store(active.Style.get(), std::memory_order_release);
    // Colours resolve through the new style from now on; the source keeps it alive.
    std::shared_ptr<TCustomStyleServices> source = active.Style;
    // Installed while Lock is held, so concurrent calls cannot leave the published style and the
    // colour source on different styles. The captured pointer lets colour lookups run without
    // taking Lock.
    SetSystemColorSource([source](int Index) { return source->SystemColorValue(Index); });
  }
}

bool TStyleManager::IsCustomStyleActive() {
  const TCustomStyleServices* style = StyleServices();
  // Both tests are needed: the classic style is not enabled, and the themed style is enabled but
  // inherits IsSystemStyle as true, so neither counts as custom.
  return style->Enabled() && !style->IsSystemStyle();
}

// --- Style hooks.

namespace {

struct TStyleHookPairs {
  std::mutex Lock;
  std::vector<std::pair<const rtl::TClass*, const rtl::TClass*>> Pairs;
};

TStyleHookPairs& StyleHookPairs() {
  static TStyleHookPairs pairs;
  return pairs;
}

}  // namespace

void TStyleManager::RegisterStyleHook(const rtl::TClass* ControlClass, const rtl::TClass* HookClass) {
  TStyleHookPairs& hooks = StyleHookPairs();
  std::lock_guard<std::mutex> guard(hooks.Lock);
  const std::pair<const rtl::TClass*, const rtl::TClass*> pair{ControlClass, HookClass};
  // Only an identical pair is a duplicate, so one control class may hold several hooks. Appending
  // keeps the oldest first.
  if (std::find(hooks.Pairs.begin(), hooks.Pairs.end(), pair) == hooks.Pairs.end()) hooks.Pairs.push_back(pair);
}

void TStyleManager::UnRegisterStyleHook(const rtl::TClass* ControlClass, const rtl::TClass* HookClass) {
  TStyleHookPairs& hooks = StyleHookPairs();
  std::lock_guard<std::mutex> guard(hooks.Lock);
  // Removing a pair that was never registered changes nothing.
  std::erase(hooks.Pairs, std::pair<const rtl::TClass*, const rtl::TClass*>{ControlClass, HookClass});
}

std::vector<std::pair<const rtl::TClass*, const rtl::TClass*>> TStyleManager::StyleHooks() {
  TStyleHookPairs& hooks = StyleHookPairs();
  std::lock_guard<std::mutex> guard(hooks.Lock);
  // Returns a copy made under the lock, so the caller can walk it while other threads register
  // hooks.
  return hooks.Pairs;
}

// --- Parent backgrounds.

void SetParentBackgroundPainter(TParentBackgroundPainter Painter) {
  TActiveStyle& active = Active();
  std::lock_guard<std::mutex> guard(active.Lock);
  // An empty Painter brings back the button-face fill.
  active.ParentPainter = std::move(Painter);
}

bool DrawParentBackground(void* Window, HDC DC, const TThemedElementDetails* Details, bool OnlyIfTransparent,
                          const TRect* Bounds) {
  if (DC == nullptr) return false;
  // An opaque element covers the parent, so nothing is painted and the answer is false. With null
  // Details there is no element to ask, and painting goes ahead. This must stay ahead of the
  // locked block, because StyleServices may take the same lock.
  if (OnlyIfTransparent && Details != nullptr && !StyleServices()->HasTransparentParts(*Details)) return false;
  TParentBackgroundPainter painter;
  {
    TActiveStyle& active = Active();
    std::lock_guard<std::mutex> guard(active.Lock);
    // Copied so that the painter runs without the lock; it can then ask for the style or draw
    // parent backgrounds itself.
    painter = active.ParentPainter;
  }
  if (painter) return painter(Window, DC, Bounds);
  TRect r;
  // Without Bounds, the fill covers the context's clip box.
  if (Bounds != nullptr)
    r = *Bounds;
  else
    DC->GetClipBox(r);
  TBrushData face;
  face.Color = GetSysColor(COLOR_BTNFACE);
  DC->FillRect(r, face);
  return true;
}

}  // namespace gfx
