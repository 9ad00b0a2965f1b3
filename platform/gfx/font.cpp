/*
 * Font descriptions are interned in one process-wide table here, and a font object edits its own
 * copy of such a description. Each property setter builds a changed copy and hands it to one
 * private routine, which compares, stores and notifies. The handle is looked up in the table only
 * when asked for, then cached until the description changes. Free functions beside this supply the
 * default and screen fonts, map requested face names to installed families and turn a height into
 * an em size.
 */
#include "platform/gfx/font.h"

#include <pango/pangocairo.h>

#include <algorithm>
#include <functional>
#include <mutex>
#include <unordered_set>

#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/utf.h"

namespace gfx {

namespace {

// Mixes in the same fields that the description's equality compares. A field added to the
// description should be mixed in here too; one left out still interns correctly but makes more
// collisions.
struct DescriptionHash {
  size_t operator()(const TFontDescription& d) const {
    size_t h = std::hash<rtl::String>()(d.Name);
    auto mix = [&h](size_t v) { h ^= v + 0x9e3779b97f4a7c15ULL + (h << 6) + (h >> 2); };
    mix(static_cast<size_t>(d.Height));
    for (TFontStyle s : {fsBold, fsItalic, fsUnderline, fsStrikeOut}) mix(d.Style.Contains(s) ? 1 : 0);
    mix(d.Charset);
    mix(static_cast<size_t>(d.Pitch));
    return h;
  }
};

// Handles live as long as the process: a handle may be held by any canvas or cache, and a
// program uses a handful of descriptions. The table is made on first use and never torn
// down, so no work happens at start-up or exit.
struct HandleTable {
  std::mutex Lock;
  std::unordered_set<TFontDescription, DescriptionHash> Items;
};

HandleTable& Handles() {
  static HandleTable* table = new HandleTable;
  return *table;
}

TFontDescription Face(const char16_t* Name, rtl::Integer Height) {
  TFontDescription d;
  d.Name = Name;
  d.Height = Height;
  return d;
}

}  // namespace

HFONT CreateFontHandle(const TFontDescription& Description) {
  HandleTable& table = Handles();
  // The lock covers only the insert. The returned pointer can be read after it is released because
  // entries are neither changed nor erased. Inserting a duplicate yields the existing entry, which
  // is what makes equal descriptions share a handle.
  std::lock_guard<std::mutex> guard(table.Lock);
  // Elements of an unordered_set keep their address across rehashing.
  return &*table.Items.insert(Description).first;
}

const TFontDescription& DefaultFontDescription() {
  static const TFontDescription* data = CreateFontHandle(Face(u"Tahoma", -11));
  return *data;
}

// The reference is to the interned entry itself, so its address is the handle.
HFONT DefaultFontHandle() { return &DefaultFontDescription(); }

HFONT ScreenFontHandle() {
  static HFONT handle = CreateFontHandle(Face(u"System", 16));
  return handle;
}

rtl::String SubstituteFontFamily(const rtl::String& Name) {
  static const char16_t* const sans[] = {u"Tahoma",        u"Segoe UI",
                                         u"MS Sans Serif", u"Microsoft Sans Serif",
                                         u"MS Shell Dlg",  u"MS Shell Dlg 2",
                                         u"Arial",         u"Verdana",
                                         u"System",        u""};
  static const char16_t* const mono[] = {u"Courier New", u"Courier", u"Consolas", u"Lucida Console", u"Fixedsys"};
  static const char16_t* const serif[] = {u"Times New Roman", u"MS Serif"};
  for (const char16_t* n : sans)
    if (rtl::SameText(Name, n)) return u"DejaVu Sans";
  for (const char16_t* n : mono)
    if (rtl::SameText(Name, n)) return u"DejaVu Sans Mono";
  for (const char16_t* n : serif)
    if (rtl::SameText(Name, n)) return u"DejaVu Serif";
  return Name;
}

std::vector<rtl::String> FontFamilies() {
  std::vector<rtl::String> result;
  PangoFontMap* map = pango_cairo_font_map_get_default();
  PangoFontFamily** families = nullptr;
  int count = 0;
  pango_font_map_list_families(map, &families, &count);
  for (int i = 0; i < count; ++i) result.push_back(rtl::Utf8ToString(pango_font_family_get_name(families[i])));
  // Only the array belongs to the caller; the families and the default map stay Pango's.
  g_free(families);
  std::sort(result.begin(), result.end(),
            [](const rtl::String& a, const rtl::String& b) { return rtl::CompareText(a, b) < 0; });
  return result;
}

// The result is positive: -11 gives 11, and a cell of 16 gives 16 * 5 / 6, or 13. The zero case
// relies on the default font's height being negative.
rtl::Integer FontEmHeight(const TFontDescription& Description) {
  if (Description.Height < 0) return -Description.Height;
  // A cell height holds the em plus the internal leading, about a fifth of the em at the
  // sizes user interfaces use.
  if (Description.Height > 0) return std::max(1, rtl::MulDiv(Description.Height, 5, 6));
  return -DefaultFontDescription().Height;
}

TFont::TFont() : FData(DefaultFontDescription()) {}

// The target keeps its own OnChange, which fires at most once, and not when the resolution alone
// differs.
void TFont::Assign(rtl::TPersistent* Source) {
  if (auto* font = dynamic_cast<TFont*>(Source)) {
    FPixelsPerInch = font->FPixelsPerInch;
    SetData(font->FData, font->FColor);
    return;
  }
  rtl::TPersistent::Assign(Source);
}

HFONT TFont::Handle() const {
  if (FHandle == nullptr) FHandle = CreateFontHandle(FData);
  return FHandle;
}

void TFont::SetHandle(HFONT Value) {
  if (Value != nullptr) SetData(*Value, FColor);
}

void TFont::SetName(const rtl::String& Value) {
  if (Value.empty()) return;
  TFontDescription data = FData;
  data.Name = Value;
  SetData(data, FColor);
}

// Height -11 at 96 pixels per inch is 8.25 points, reported as 8; setting 8 gives 10.67 pixels,
// stored as -11. A positive cell height reads back as a negative size.
rtl::Integer TFont::Size() const { return -rtl::MulDiv(FData.Height, 72, FPixelsPerInch); }

void TFont::SetSize(rtl::Integer Value) { SetHeight(-rtl::MulDiv(Value, FPixelsPerInch, 72)); }

void TFont::SetHeight(rtl::Integer Value) {
  TFontDescription data = FData;
  data.Height = Value;
  SetData(data, FColor);
}

void TFont::SetStyle(TFontStyles Value) {
  TFontDescription data = FData;
  data.Style = Value;
  SetData(data, FColor);
}

void TFont::SetColor(TColor Value) { SetData(FData, Value); }

void TFont::SetCharset(TFontCharset Value) {
  TFontDescription data = FData;
  data.Charset = Value;
  SetData(data, FColor);
}

void TFont::SetPitch(TFontPitch Value) {
  TFontDescription data = FData;
  data.Pitch = Value;
  SetData(data, FColor);
}

// Setting equal values is silent. A colour change alone keeps the cached handle, since colour is
// no part of the description. Both fields are stored before the notification, so a handler reads
// the new state.
void TFont::SetData(const TFontDescription& Data, TColor Color) {
  if (Data == FData && Color == FColor) return;
  if (!(Data == FData)) {
    FData = Data;
    FHandle = nullptr;
  }
  FColor = Color;
  Changed();
}

void TFont::Changed() {
  if (FOnChange) FOnChange(this);
}

}  // namespace gfx
