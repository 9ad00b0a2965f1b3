#pragma once
// Style (theme) services: which look the process paints with, the colours it gives, and
// the standard elements (buttons, check boxes, arrows, grips, grid cells, ...) it draws.
// One style is active for the whole process. The classic style is the default: not
// enabled and not custom, so callers take their classic branches; a themed style drawn by
// this layer and a test style (style_test.h) can replace it. The active style is the
// system-colour source ColorToRGB resolves through.

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/gfx/color.h"
#include "platform/gfx/dc.h"
#include "platform/gfx/types.h"
#include "platform/rtl/object.h"
#include "platform/rtl/types.h"

namespace gfx {

enum TThemedElement {
  teButton,
  teComboBox,
  teGrid,
  teHeader,
  teListView,
  teMonthCal,
  teScrollBar,
  teSpin,
  teToolBar,
  teToolTip,
  teTreeview,
  teWindow
};

enum TThemedButton {
  tbButtonDontCare,
  tbPushButtonNormal,
  tbPushButtonHot,
  tbPushButtonPressed,
  tbPushButtonDisabled,
  tbPushButtonDefaulted,
  tbCheckBoxUncheckedNormal,
  tbCheckBoxUncheckedHot,
  tbCheckBoxUncheckedPressed,
  tbCheckBoxUncheckedDisabled,
  tbCheckBoxCheckedNormal,
  tbCheckBoxCheckedHot,
  tbCheckBoxCheckedPressed,
  tbCheckBoxCheckedDisabled,
  tbCheckBoxMixedNormal,
  tbCheckBoxMixedHot,
  tbCheckBoxMixedPressed,
  tbCheckBoxMixedDisabled
};

enum TThemedComboBox {
  tcComboBoxDontCare,
  tcDropDownButtonNormal,
  tcDropDownButtonHot,
  tcDropDownButtonPressed,
  tcDropDownButtonDisabled
};

enum TThemedGrid {
  tgGridDontCare,
  tgCellNormal,
  tgCellSelected,
  tgFixedCellNormal,
  tgFixedCellHot,
  tgFixedCellPressed,
  tgClassicCellNormal,
  tgClassicCellSelected,
  tgClassicFixedCellNormal,
  tgClassicFixedCellHot,
  tgClassicFixedCellPressed,
  tgGradientCellNormal,
  tgGradientCellSelected,
  tgGradientFixedCellNormal,
  tgGradientFixedCellHot,
  tgGradientFixedCellPressed
};

enum TThemedHeader {
  thHeaderDontCare,
  thHeaderItemNormal,
  thHeaderItemHot,
  thHeaderItemPressed,
  thHeaderSortArrowSortedUp,
  thHeaderSortArrowSortedDown
};

enum TThemedListView {
  tlListviewDontCare,
  tlListItemSelected,
  tlGroupHeaderCloseSelected,
  tlGroupHeaderCloseSelectedNotFocused
};

enum TThemedMonthCal {
  tmcMonthCalDontCare,
  tmcBackground,
  tmcGridCellBackgroundSelected,
  tmcGridCellBackgroundHot,
  tmcGridCellBackgroundSelectedHot,
  tmcGridCellBackgroundToday
};

enum TThemedScrollBar {
  tsScrollBarDontCare,
  tsSizeBoxRightAlign,
  tsSizeBoxLeftAlign,
  tsSizeBoxTopRightAlign,
  tsSizeBoxTopLeftAlign
};

enum TThemedSpin {
  tsSpinDontCare,
  tsUpNormal,
  tsUpHot,
  tsUpPressed,
  tsUpDisabled,
  tsDownNormal,
  tsDownHot,
  tsDownPressed,
  tsDownDisabled
};

enum TThemedToolBar {
  ttbToolBarDontCare,
  ttbButtonNormal,
  ttbButtonHot,
  ttbButtonPressed,
  ttbButtonDisabled,
  ttbSplitButtonNormal,
  ttbSplitButtonHot,
  ttbSplitButtonPressed,
  ttbSplitButtonDisabled,
  ttbSeparatorNormal
};

enum TThemedToolTip { tttToolTipDontCare, tttCloseNormal, tttCloseHot, tttClosePressed };

enum TThemedTreeview { ttTreeviewDontCare, ttGlyphClosed, ttGlyphOpened };

enum TThemedWindow {
  twWindowDontCare,
  twSmallCaptionActive,
  twSmallFrameLeftActive,
  twSmallFrameRightActive,
  twSmallFrameBottomActive,
  twSmallCloseButtonNormal,
  twSmallCloseButtonHot,
  twSmallCloseButtonPushed
};

// One element: its class, and its part and state within the class (the platform theme's
// numbers where it has them). A "don't care" element has Part 0 and draws nothing.
struct TThemedElementDetails {
  TThemedElement Element = teButton;
  int Part = 0;
  int State = 0;
  friend constexpr bool operator==(const TThemedElementDetails&, const TThemedElementDetails&) = default;
};

enum TElementColor {
  ecBorderColor,
  ecFillColor,
  ecTextColor,
  ecEdgeLightColor,
  ecEdgeHighLightColor,
  ecEdgeShadowColor,
  ecEdgeDkShadowColor,
  ecEdgeFillColor,
  ecGradientColor1,
  ecGradientColor2
};

enum TElementSize { esMinimum, esActual, esStretch };

enum TStyleColor { scBorder, scButtonNormal, scEdit, scEditDisabled, scGrid, scListBox, scPanel, scWindow };

enum TStyleFont {
  sfButtonTextNormal,
  sfButtonTextDisabled,
  sfEditBoxTextNormal,
  sfEditBoxTextDisabled,
  sfGridItemNormal,
  sfGridItemSelected,
  sfListItemTextNormal,
  sfListItemTextSelected,
  sfWindowTextNormal
};

// The element's name as the enumerations spell it ("tbPushButtonNormal"); empty for an
// element no enumeration names.
rtl::String ElementName(const TThemedElementDetails& Details);

class TCustomStyleServices {
 public:
  TCustomStyleServices() = default;
  TCustomStyleServices(const TCustomStyleServices&) = delete;
  TCustomStyleServices& operator=(const TCustomStyleServices&) = delete;
  virtual ~TCustomStyleServices() = default;

  virtual rtl::String Name() const = 0;
  // Whether painting goes through the style's elements.
  virtual bool Enabled() const = 0;
  // Whether this is a custom style with colours of its own, rather than the system's look.
  virtual bool IsSystemStyle() const = 0;
  // Whether the list-view selection look can be drawn.
  virtual bool ListViewThemingAvailable() const { return false; }

  // The RGB (0x00BBGGRR) of a system colour for this style; other colours pass through.
  TColor GetSystemColor(TColor Color) const;
  // The RGB of system colour Index; the active style answers the system-colour source.
  virtual COLORREF SystemColorValue(int Index) const;
  virtual TColor GetStyleColor(TStyleColor Color) const;
  virtual TColor GetStyleFontColor(TStyleFont Font) const;

  static TThemedElementDetails GetElementDetails(TThemedButton Detail);
  static TThemedElementDetails GetElementDetails(TThemedComboBox Detail);
  static TThemedElementDetails GetElementDetails(TThemedGrid Detail);
  static TThemedElementDetails GetElementDetails(TThemedHeader Detail);
  static TThemedElementDetails GetElementDetails(TThemedListView Detail);
  static TThemedElementDetails GetElementDetails(TThemedMonthCal Detail);
  static TThemedElementDetails GetElementDetails(TThemedScrollBar Detail);
  static TThemedElementDetails GetElementDetails(TThemedSpin Detail);
  static TThemedElementDetails GetElementDetails(TThemedToolBar Detail);
  static TThemedElementDetails GetElementDetails(TThemedToolTip Detail);
  static TThemedElementDetails GetElementDetails(TThemedTreeview Detail);
  static TThemedElementDetails GetElementDetails(TThemedWindow Detail);

  // Draws the element into R, clipped to ClipRect when given. Every drawn element is
  // reported to the context's recorder (dkElement, Name = ElementName, Flags = Element <<
  // 16 | Part << 8 | State). Answers false for an element the style does not draw.
  bool DrawElement(HDC DC, const TThemedElementDetails& Details, const TRect& R, const TRect* ClipRect = nullptr);
  // The area inside the element's border where content goes.
  virtual bool GetElementContentRect(HDC DC, const TThemedElementDetails& Details, const TRect& BoundingRect,
                                     TRect& ContentRect) const;
  // Whether the element leaves pixels of its rectangle undrawn (the parent shows through).
  virtual bool HasTransparentParts(const TThemedElementDetails& Details) const;
  // The element's colour of the kind; false (Color untouched) when it has none. A text
  // colour may be clNone: the element has no text colour of its own.
  virtual bool GetElementColor(const TThemedElementDetails& Details, TElementColor ElementColor, TColor& Color) const;
  // The element's own size (glyphs, arrows, check boxes, grips); false when it has none.
  virtual bool GetElementSize(HDC DC, const TThemedElementDetails& Details, TElementSize ElementSize,
                              TSize& Size) const;

 protected:
  virtual bool DoDrawElement(HDC DC, const TThemedElementDetails& Details, const TRect& R) = 0;
};

// The active style: the classic style unless one was set.
TCustomStyleServices* StyleServices();
// Whether the active style is enabled.
bool StyleServicesEnabled();

// A control class's style hook, as the style engine would attach it. Our styles paint
// controls through the control's own painting, so hooks are only kept as registered
// pairs: nothing draws through them.
class TStyleHook : public rtl::TObject {
  RTL_CLASS(TStyleHook, rtl::TObject)
};
class TScrollingStyleHook : public TStyleHook {
  RTL_CLASS(TScrollingStyleHook, TStyleHook)
};
class TScrollBoxStyleHook : public TScrollingStyleHook {
  RTL_CLASS(TScrollBoxStyleHook, TScrollingStyleHook)
};

class TStyleManager {
 public:
  static TCustomStyleServices* ActiveStyle() { return StyleServices(); }
  // Makes Style the active style (null puts back the classic style) and installs it as
  // the system-colour source. The style is shared so a test can keep reading it.
  static void SetActiveStyle(std::shared_ptr<TCustomStyleServices> Style);
  static bool IsCustomStyleActive();
  static void RegisterStyleHook(const rtl::TClass* ControlClass, const rtl::TClass* HookClass);
  static void UnRegisterStyleHook(const rtl::TClass* ControlClass, const rtl::TClass* HookClass);
  // The registered (control class, hook class) pairs, oldest first; a pair is kept once.
  static std::vector<std::pair<const rtl::TClass*, const rtl::TClass*>> StyleHooks();
};

// The classic look, the process default; also the base of the other styles for the
// system colours. Draws elements the classic way (frame controls, edges, fills).
class TClassicStyleServices : public TCustomStyleServices {
 public:
  rtl::String Name() const override { return u"Classic"; }
  bool Enabled() const override { return false; }
  bool IsSystemStyle() const override { return true; }

 protected:
  bool DoDrawElement(HDC DC, const TThemedElementDetails& Details, const TRect& R) override;
};

// A flat modern look drawn by this layer: plain fills and one-pixel borders.
class TThemedStyleServices : public TClassicStyleServices {
 public:
  rtl::String Name() const override { return u"Themed"; }
  bool Enabled() const override { return true; }
  bool ListViewThemingAvailable() const override { return true; }
  bool GetElementColor(const TThemedElementDetails& Details, TElementColor ElementColor, TColor& Color) const override;

 protected:
  bool DoDrawElement(HDC DC, const TThemedElementDetails& Details, const TRect& R) override;
};

// --- Parent backgrounds: the window system paints a window's parent into a context
// (Window is its window handle). Until it installs a painter, the button face is filled.
using TParentBackgroundPainter = std::function<bool(void* Window, HDC DC, const TRect* R)>;
void SetParentBackgroundPainter(TParentBackgroundPainter Painter);
bool DrawParentBackground(void* Window, HDC DC, const TThemedElementDetails* Details, bool OnlyIfTransparent,
                          const TRect* Bounds = nullptr);

// --- Theme handles: a theme class opened by name answers part/state queries through the
// active style. Null when the style is not enabled or the class is unknown.
class TThemeData;
using HTHEME = const TThemeData*;
using HRESULT = rtl::Integer;
constexpr HRESULT S_OK = 0;
constexpr HRESULT E_FAIL = static_cast<HRESULT>(0x80004005u);

constexpr int HP_HEADERITEM = 1;
constexpr int HP_HEADERSORTARROW = 4;
constexpr int HIS_NORMAL = 1;
constexpr int HIS_HOT = 2;
constexpr int HIS_PRESSED = 3;
constexpr int HSAS_SORTEDUP = 1;
constexpr int HSAS_SORTEDDOWN = 2;
constexpr int TVP_GLYPH = 2;
constexpr int GLPS_CLOSED = 1;
constexpr int GLPS_OPENED = 2;
constexpr int TMT_BORDERCOLOR = 3801;
constexpr int TMT_FILLCOLOR = 3802;
constexpr int TMT_TEXTCOLOR = 3803;
constexpr int TMT_EDGEFILLCOLOR = 3808;
enum THEMESIZE { TS_MIN, TS_TRUE, TS_DRAW };

// The class names are matched without regard to case; a list "A;B" takes the first known.
HTHEME OpenThemeData(void* Window, const rtl::String& ClassList);
HRESULT CloseThemeData(HTHEME Theme);
// The theme handle of an element class of the active style (null when not enabled).
HTHEME StyleThemeHandle(TThemedElement Element);
HRESULT GetThemeColor(HTHEME Theme, int PartId, int StateId, int PropId, COLORREF& Color);
HRESULT GetThemePartSize(HTHEME Theme, HDC DC, int PartId, int StateId, const TRect* R, THEMESIZE Size,
                         TSize& PartSize);
HRESULT DrawThemeBackground(HTHEME Theme, HDC DC, int PartId, int StateId, const TRect& R, const TRect* ClipRect);

}  // namespace gfx
