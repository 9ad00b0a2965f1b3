#include "platform/gfx/color.h"

#include <atomic>
#include <charconv>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/rtl/exceptions.h"

namespace gfx {

namespace {

// The classic (not themed) scheme, as 0x00BBGGRR.
constexpr COLORREF kClassicColors[COLOR_ENDCOLORS] = {
    0xC8C8C8,  // scroll bar
    0xA56E3A,  // background
    0x6A240A,  // active caption
    0x808080,  // inactive caption
    0xC8D0D4,  // menu
    0xFFFFFF,  // window
    0x000000,  // window frame
    0x000000,  // menu text
    0x000000,  // window text
    0xFFFFFF,  // caption text
    0xC8D0D4,  // active border
    0xC8D0D4,  // inactive border
    0x808080,  // application work space
    0x6A240A,  // highlight
    0xFFFFFF,  // highlight text
    0xC8D0D4,  // button face
    0x808080,  // button shadow
    0x808080,  // grey text
    0x000000,  // button text
    0xC8D0D4,  // inactive caption text
    0xFFFFFF,  // button highlight
    0x404040,  // 3D dark shadow
    0xC8D0D4,  // 3D light
    0x000000,  // info text
    0xE1FFFF,  // info background
    0xB5B5B5,  // (unnamed)
    0x800000,  // hot light
    0xF0CAA6,  // gradient active caption
    0xC0C0C0,  // gradient inactive caption
    0x6A240A,  // menu highlight
    0xC8D0D4,  // menu bar
};

// Every colour a painter resolves asks the source, so readers take neither a lock nor a
// copy: the current source is published through an atomic pointer, and a source once set is
// kept for the life of the process (made on first use, nothing runs at exit), so a reader on
// any thread may still call one just replaced. Sources change with the style, a handful of
// times in a run.
struct TColorSources {
  std::mutex Lock;
  std::vector<std::unique_ptr<const TSystemColorSource>> Kept;
  std::atomic<const TSystemColorSource*> Current{nullptr};
};

TColorSources& Sources() {
  static TColorSources* sources = new TColorSources;
  return *sources;
}

bool& PaletteSwitch() {
  static bool on = false;
  return on;
}

struct TColorIdent {
  TColor Value;
  const char16_t* Name;
};

constexpr TColorIdent kIdents[] = {
    {clBlack, u"clBlack"},
    {clMaroon, u"clMaroon"},
    {clGreen, u"clGreen"},
    {clOlive, u"clOlive"},
    {clNavy, u"clNavy"},
    {clPurple, u"clPurple"},
    {clTeal, u"clTeal"},
    {clGray, u"clGray"},
    {clSilver, u"clSilver"},
    {clRed, u"clRed"},
    {clLime, u"clLime"},
    {clYellow, u"clYellow"},
    {clBlue, u"clBlue"},
    {clFuchsia, u"clFuchsia"},
    {clAqua, u"clAqua"},
    {clWhite, u"clWhite"},
    {clMoneyGreen, u"clMoneyGreen"},
    {clSkyBlue, u"clSkyBlue"},
    {clCream, u"clCream"},
    {clMedGray, u"clMedGray"},
    {clActiveBorder, u"clActiveBorder"},
    {clActiveCaption, u"clActiveCaption"},
    {clAppWorkSpace, u"clAppWorkSpace"},
    {clBackground, u"clBackground"},
    {clBtnFace, u"clBtnFace"},
    {clBtnHighlight, u"clBtnHighlight"},
    {clBtnShadow, u"clBtnShadow"},
    {clBtnText, u"clBtnText"},
    {clCaptionText, u"clCaptionText"},
    {clDefault, u"clDefault"},
    {clGradientActiveCaption, u"clGradientActiveCaption"},
    {clGradientInactiveCaption, u"clGradientInactiveCaption"},
    {clGrayText, u"clGrayText"},
    {clHighlight, u"clHighlight"},
    {clHighlightText, u"clHighlightText"},
    {clHotLight, u"clHotLight"},
    {clInactiveBorder, u"clInactiveBorder"},
    {clInactiveCaption, u"clInactiveCaption"},
    {clInactiveCaptionText, u"clInactiveCaptionText"},
    {clInfoBk, u"clInfoBk"},
    {clInfoText, u"clInfoText"},
    {clMenu, u"clMenu"},
    {clMenuBar, u"clMenuBar"},
    {clMenuHighlight, u"clMenuHighlight"},
    {clMenuText, u"clMenuText"},
    {clNone, u"clNone"},
    {clScrollBar, u"clScrollBar"},
    {cl3DDkShadow, u"cl3DDkShadow"},
    {cl3DLight, u"cl3DLight"},
    {clWindow, u"clWindow"},
    {clWindowFrame, u"clWindowFrame"},
    {clWindowText, u"clWindowText"},
};

bool SameIdent(const rtl::String& a, const char16_t* b) {
  size_t i = 0;
  for (; b[i] != 0; ++i) {
    if (i >= a.size()) return false;
    char16_t x = a[i], y = b[i];
    if (x >= u'A' && x <= u'Z') x = static_cast<char16_t>(x + 32);
    if (y >= u'A' && y <= u'Z') y = static_cast<char16_t>(y + 32);
    if (x != y) return false;
  }
  return i == a.size();
}

// The 20 colours a 256-colour display reserves.
constexpr COLORREF kStaticColors[] = {0x000000, 0x000080, 0x008000, 0x008080, 0x800000, 0x800080, 0x808000,
                                      0xC0C0C0, 0xC0DCC0, 0xF0CAA6, 0xF0FBFF, 0xA4A0A0, 0x808080, 0x0000FF,
                                      0x00FF00, 0x00FFFF, 0xFF0000, 0xFF00FF, 0xFFFF00, 0xFFFFFF};

}  // namespace

void SetSystemColorSource(TSystemColorSource NewSource) {
  TColorSources& sources = Sources();
  std::lock_guard<std::mutex> guard(sources.Lock);
  const TSystemColorSource* current = nullptr;
  if (NewSource) {
    sources.Kept.push_back(std::make_unique<const TSystemColorSource>(std::move(NewSource)));
    current = sources.Kept.back().get();
  }
  sources.Current.store(current, std::memory_order_release);
}

COLORREF ClassicSystemColor(int Index) {
  if (Index < 0 || Index >= COLOR_ENDCOLORS) return 0;
  return kClassicColors[Index];
}

COLORREF GetSysColor(int Index) {
  if (const TSystemColorSource* source = Sources().Current.load(std::memory_order_acquire))
    return (*source)(Index) & 0xFFFFFF;
  return ClassicSystemColor(Index);
}

rtl::Integer ColorToRGB(TColor Color) {
  if (Color < 0) return static_cast<rtl::Integer>(GetSysColor(Color & 0xFF));
  return Color;
}

bool ColorToIdent(TColor Color, rtl::String& Ident) {
  for (const TColorIdent& id : kIdents) {
    if (id.Value == Color) {
      Ident = id.Name;
      return true;
    }
  }
  return false;
}

bool IdentToColor(const rtl::String& Ident, TColor& Color) {
  for (const TColorIdent& id : kIdents) {
    if (SameIdent(Ident, id.Name)) {
      Color = id.Value;
      return true;
    }
  }
  // The two spellings the framework also accepts.
  if (SameIdent(Ident, u"clLtGray")) {
    Color = clLtGray;
    return true;
  }
  if (SameIdent(Ident, u"clDkGray")) {
    Color = clDkGray;
    return true;
  }
  return false;
}

rtl::String ColorToString(TColor Color) {
  rtl::String ident;
  if (ColorToIdent(Color, ident)) return ident;
  static constexpr char16_t kHex[] = u"0123456789ABCDEF";
  const auto value = static_cast<rtl::Cardinal>(Color);
  rtl::String result = u"$";
  for (int shift = 28; shift >= 0; shift -= 4) result += kHex[(value >> shift) & 0xF];
  return result;
}

TColor StringToColor(const rtl::String& S) {
  TColor color = 0;
  if (IdentToColor(S, color)) return color;
  std::string text;
  for (char16_t c : S) {
    if (c > 0x7F) throw rtl::EConvertError(u"'" + S + u"' is not a valid integer value");
    text += static_cast<char>(c);
  }
  size_t pos = 0;
  bool negative = false;
  if (pos < text.size() && (text[pos] == '-' || text[pos] == '+')) negative = text[pos++] == '-';
  int base = 10;
  if (pos < text.size() && text[pos] == '$') {
    base = 16;
    ++pos;
  } else if (pos + 1 < text.size() && text[pos] == '0' && (text[pos + 1] == 'x' || text[pos + 1] == 'X')) {
    base = 16;
    pos += 2;
  }
  unsigned long long value = 0;
  const char* first = text.data() + pos;
  const char* last = text.data() + text.size();
  auto [end, ec] = std::from_chars(first, last, value, base);
  const unsigned long long limit = base == 16 ? 0xFFFFFFFFull : 0x80000000ull;
  if (first == last || ec != std::errc() || end != last || value > limit || (base == 10 && !negative && value == limit))
    throw rtl::EConvertError(u"'" + S + u"' is not a valid integer value");
  const auto bits = static_cast<rtl::Cardinal>(value);
  return static_cast<TColor>(negative ? 0u - bits : bits);
}

void SetPaletteDeviceForTests(bool On) { PaletteSwitch() = On; }

bool PaletteDevice() { return PaletteSwitch(); }

COLORREF NearestDeviceColor(COLORREF Color) {
  Color &= 0xFFFFFF;
  if (!PaletteDevice()) return Color;
  COLORREF best = 0;
  long best_distance = -1;
  for (COLORREF c : kStaticColors) {
    const long dr = static_cast<long>(GetRValue(c)) - GetRValue(Color);
    const long dg = static_cast<long>(GetGValue(c)) - GetGValue(Color);
    const long db = static_cast<long>(GetBValue(c)) - GetBValue(Color);
    const long d = dr * dr + dg * dg + db * db;
    if (best_distance < 0 || d < best_distance) {
      best = c;
      best_distance = d;
    }
  }
  return best;
}

}  // namespace gfx
