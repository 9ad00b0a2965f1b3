// The fixed-metrics engine: every character is FixedCharWidth pixels wide and a font's
// cell is its em plus FixedInternalLeading, so Tahoma -11 is 13 high and the 16-pixel
// screen font 16. Glyphs are drawn as filled boxes inside their cells so that tests can
// see where each character went.

#include <cairo.h>

#include <algorithm>

#include "platform/gfx/text_engine.h"

namespace gfx {

namespace {

// Measure and Draw let a high and low pair take one cell; an unpaired half counts as a character
// and gets a cell of its own.
bool IsLowSurrogate(char16_t c) { return c >= 0xDC00 && c <= 0xDFFF; }
bool IsHighSurrogate(char16_t c) { return c >= 0xD800 && c <= 0xDBFF; }

// Blank characters take their width and leave no ink.
bool IsBlank(char16_t c) { return c <= 0x20 || c == 0xA0 || (c >= 0x2000 && c <= 0x200B) || c == 0x3000; }

enum TStrength { kLeft, kRight, kNeutral };

// Digits count as left to right like letters, so a number inside right-to-left text keeps its
// digit order. Neutral characters get their direction later, from what stands around them.
TStrength Strength(char16_t c) {
  if ((c >= 0x0590 && c <= 0x08FF) || (c >= 0xFB1D && c <= 0xFDFF) || (c >= 0xFE70 && c <= 0xFEFF)) return kRight;
  // For ASCII, setting bit 0x20 folds upper case onto lower, so one range test covers both.
  if (c < 0x80) return (c >= '0' && c <= '9') || ((c | 0x20) >= 'a' && (c | 0x20) <= 'z') ? kLeft : kNeutral;
  if ((c >= 0xA0 && c <= 0xBF) || c == 0xD7 || c == 0xF7 || (c >= 0x2000 && c <= 0x2BFF) ||
      (c >= 0x3000 && c <= 0x303F))
    return kNeutral;
  return kLeft;
}

// The display order of Text's units: Order[k] is the unit shown k-th from the left.
std::vector<size_t> VisualOrder(std::u16string_view Text, bool RightToLeft) {
  const size_t n = Text.size();
  std::vector<TStrength> dirs(n);
  for (size_t i = 0; i < n; ++i) dirs[i] = Strength(Text[i]);
  const TStrength paragraph = RightToLeft ? kRight : kLeft;
  for (size_t i = 0; i < n;) {
    if (dirs[i] != kNeutral) {
      ++i;
      continue;
    }
    size_t j = i;
    while (j < n && dirs[j] == kNeutral) ++j;
    // The neutral run is maximal, so its neighbours are strong. It joins them when they agree and
    // otherwise falls back to the paragraph's direction, as it does against an opposite neighbour
    // at either end of the text.
    const TStrength before = i == 0 ? paragraph : dirs[i - 1];
    const TStrength after = j == n ? paragraph : dirs[j];
    for (size_t k = i; k < j; ++k) dirs[k] = before == after ? before : paragraph;
    i = j;
  }
  std::vector<int> levels(n);
  int max_level = 0;
  for (size_t i = 0; i < n; ++i) {
    // Odd levels read right to left, even ones left to right. Left-to-right text in a
    // right-to-left paragraph gets 2, so it is reversed twice and stays readable.
    levels[i] = RightToLeft ? (dirs[i] == kRight ? 1 : 2) : (dirs[i] == kRight ? 1 : 0);
    max_level = std::max(max_level, levels[i]);
  }
  std::vector<size_t> order(n);
  for (size_t i = 0; i < n; ++i) order[i] = i;
  // Deepest level first. Two Latin letters then a Hebrew one, read right to left, have levels 2 2
  // 1: level 2 gives order 1 0 2, level 1 then gives 2 0 1.
  for (int level = max_level; level >= 1; --level)
    for (size_t i = 0; i < n;) {
      if (levels[order[i]] < level) {
        ++i;
        continue;
      }
      size_t j = i;
      while (j < n && levels[order[j]] >= level) ++j;
      std::reverse(order.begin() + static_cast<std::ptrdiff_t>(i), order.begin() + static_cast<std::ptrdiff_t>(j));
      i = j;
    }
  return order;
}

// A negative height is the em itself, a positive one the whole cell: -11 gives 11, 16 gives 14.
// Zero takes the default font's height, which is expected to be negative.
rtl::Integer FixedEm(const TFontDescription& Font) {
  if (Font.Height < 0) return -Font.Height;
  if (Font.Height > 0) return std::max(1, Font.Height - FixedInternalLeading);
  return -DefaultFontDescription().Height;
}

class TFixedTextEngine : public TTextEngine {
 public:
  TTextMetric Metrics(const TFontDescription& Font) override {
    TTextMetric tm;
    const rtl::Integer em = FixedEm(Font);
    tm.tmHeight = em + FixedInternalLeading;
    // An em of 11 gives height 13, descent 2 and ascent 11; ascent is the remainder, so the two
    // always add up to the height.
    tm.tmDescent = std::max(1, em / 5);
    tm.tmAscent = tm.tmHeight - tm.tmDescent;
    tm.tmInternalLeading = FixedInternalLeading;
    tm.tmExternalLeading = 0;
    tm.tmAveCharWidth = FixedCharWidth;
    tm.tmMaxCharWidth = FixedCharWidth;
    tm.tmWeight = Font.Style.Contains(fsBold) ? 700 : 400;
    tm.tmItalic = Font.Style.Contains(fsItalic) ? 1 : 0;
    tm.tmUnderlined = Font.Style.Contains(fsUnderline) ? 1 : 0;
    tm.tmStruckOut = Font.Style.Contains(fsStrikeOut) ? 1 : 0;
    tm.tmCharSet = Font.Charset;
    return tm;
  }

  rtl::Integer Measure(const TFontDescription&, std::u16string_view Text,
                       std::vector<rtl::Integer>* Cumulative) override {
    rtl::Integer width = 0;
    if (Cumulative != nullptr) Cumulative->clear();
    for (size_t i = 0; i < Text.size(); ++i) {
      // A pair's second unit adds no width but still gets an entry: a letter followed by a pair
      // yields 7, 14, 14.
      const bool second_half = IsLowSurrogate(Text[i]) && i > 0 && IsHighSurrogate(Text[i - 1]);
      if (!second_half) width += FixedCharWidth;
      if (Cumulative != nullptr) Cumulative->push_back(width);
    }
    return width;
  }

  void Draw(cairo_t* Cr, const TFontDescription& Font, double X, double Y, std::u16string_view Text,
            bool RightToLeft) override {
    const TTextMetric tm = Metrics(Font);
    cairo_save(Cr);
    cairo_set_antialias(Cr, CAIRO_ANTIALIAS_NONE);
    double x = X;
    for (size_t i : VisualOrder(Text, RightToLeft)) {
      // The neighbour is looked up in Text, not in display order, so a pair is drawn once wherever
      // reordering puts it.
      if (IsLowSurrogate(Text[i]) && i > 0 && IsHighSurrogate(Text[i - 1])) continue;
      // A one-pixel margin on each side leaves two pixels between adjacent boxes, so characters
      // can be told apart.
      if (!IsBlank(Text[i]))
        cairo_rectangle(Cr, x + 1, Y + tm.tmInternalLeading, FixedCharWidth - 2, tm.tmAscent - tm.tmInternalLeading);
      x += FixedCharWidth;
    }
    const double width = x - X;
    if (Font.Style.Contains(fsUnderline)) cairo_rectangle(Cr, X, Y + tm.tmAscent, width, 1);
    if (Font.Style.Contains(fsStrikeOut))
      cairo_rectangle(Cr, X, Y + tm.tmInternalLeading + (tm.tmAscent - tm.tmInternalLeading) / 2, width, 1);
    cairo_fill(Cr);
    cairo_restore(Cr);
  }
};

}  // namespace

TTextEngine& FixedTextEngine() {
  static TFixedTextEngine* engine = new TFixedTextEngine;
  return *engine;
}

}  // namespace gfx
