/*
 * Measures and draws text by handing each string to pango as a new layout. Metrics and Measure
 * work on one context that is made at first use and kept, while Draw makes its own from the
 * cairo_t it is given. Both kinds get the same resolution and font options, so measured widths fit
 * what is drawn. Draw also calls Metrics, which calls Measure, so a single draw adds two layouts
 * to the counts.
 */
#pragma once
// The pango engine as it was before it kept anything between calls: a fresh context for
// every measure, a fresh context from the cairo_t and a fresh layout for every draw, the
// baseline put where the metrics put the ascent. The equivalence tests hold the engine to
// its answers and pixels, and the text benchmark runs it as the "before".

#include <cairo.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <cstdlib>
#include <string>
#include <vector>

#include "platform/gfx/text_engine.h"
#include "platform/rtl/utf.h"

namespace gfx {

class TUncachedPangoEngine : public TTextEngine {
 public:
  TUncachedPangoEngine() = default;
  // The engine owns a raw reference that its destructor drops; a copy would drop it a second time.
  TUncachedPangoEngine(const TUncachedPangoEngine&) = delete;
  TUncachedPangoEngine& operator=(const TUncachedPangoEngine&) = delete;
  ~TUncachedPangoEngine() override {
    if (FMeasuring != nullptr) g_object_unref(FMeasuring);
  }

  TTextMetric Metrics(const TFontDescription& Font) override {
    PangoContext* context = MeasuringContext();
    PangoFontDescription* desc = Description(Font);
    ++Counts.Metrics;
    PangoFontMetrics* metrics = pango_context_get_metrics(context, desc, nullptr);
    TTextMetric tm;
    // Ascent and descent are rounded up separately, so neither loses part of a pixel: 12.3 and 3.1
    // become 13 and 4, and the height is 17.
    tm.tmAscent = PANGO_PIXELS_CEIL(pango_font_metrics_get_ascent(metrics));
    tm.tmDescent = PANGO_PIXELS_CEIL(pango_font_metrics_get_descent(metrics));
    tm.tmHeight = tm.tmAscent + tm.tmDescent;
    // What the height has beyond the em size, never below zero: a height of 17 with an em of 13
    // leaves 4.
    tm.tmInternalLeading = std::max(0, tm.tmHeight - FontEmHeight(Font));
    tm.tmAveCharWidth = std::max(1, PANGO_PIXELS(pango_font_metrics_get_approximate_char_width(metrics)));
    pango_font_metrics_unref(metrics);
    pango_font_description_free(desc);
    // The width of "W" stands for the widest character, but never less than the average. This
    // builds a layout of its own, which Counts records.
    tm.tmMaxCharWidth = std::max(tm.tmAveCharWidth, Measure(Font, u"W"));
    tm.tmWeight = Font.Style.Contains(fsBold) ? 700 : 400;
    tm.tmItalic = Font.Style.Contains(fsItalic) ? 1 : 0;
    tm.tmUnderlined = Font.Style.Contains(fsUnderline) ? 1 : 0;
    tm.tmStruckOut = Font.Style.Contains(fsStrikeOut) ? 1 : 0;
    tm.tmCharSet = Font.Charset;
    return tm;
  }

  // Returns the width in whole pixels. Cumulative, if given, gets one entry per UTF-16 unit: the
  // width of the text up to and including that unit. Empty text leaves it empty and returns 0.
  rtl::Integer Measure(const TFontDescription& Font, std::u16string_view Text,
                       std::vector<rtl::Integer>* Cumulative = nullptr) override {
    if (Cumulative != nullptr) Cumulative->clear();
    if (Text.empty()) return 0;
    const std::string utf8 = rtl::StringToUtf8(Text);
    PangoContext* context = MeasuringContext();
    PangoLayout* layout = Layout(context, Font, utf8);
    PangoRectangle logical;
    pango_layout_get_extents(layout, nullptr, &logical);
    const rtl::Integer width = PANGO_PIXELS(logical.width);
    if (Cumulative != nullptr) {
      // Pango addresses text by UTF-8 byte, callers by UTF-16 unit, so this lists the byte at
      // which each unit starts. For "a", "é", "€" the offsets are 0, 1, 3 and the end, 6.
      std::vector<int> offsets;
      int pos = 0;
      for (size_t i = 0; i < Text.size(); ++i) {
        offsets.push_back(pos);
        const char16_t c = Text[i];
        if (c < 0x80)
          pos += 1;
        else if (c < 0x800)
          pos += 2;
        else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < Text.size() && Text[i + 1] >= 0xDC00 && Text[i + 1] <= 0xDFFF) {
          // A surrogate pair is one four-byte character. The low half gets the offset after it,
          // equal to the next unit's, so the loop below adds no width for it and it repeats the
          // sum of the high half.
          pos += 4;
          offsets.push_back(pos);
          ++i;
        } else
          pos += 3;
      }
      // The end offset lets the last unit compare itself with a following one.
      offsets.push_back(pos);
      int sum = 0;
      for (size_t i = 0; i < Text.size(); ++i) {
        if (offsets[i + 1] != offsets[i]) {
          PangoRectangle r;
          pango_layout_index_to_pos(layout, offsets[i], &r);
          // Pango gives right-to-left characters a negative width. The sum stays in pango units
          // and is rounded only per entry, so errors do not pile up: three widths of 5.4 give 5,
          // 11 and 16.
          sum += std::abs(r.width);
        }
        Cumulative->push_back(std::min(width, PANGO_PIXELS(sum)));
      }
      // The last entry must equal the returned width, whatever the rounding made of the sum. Text
      // is not empty here, so there is a last entry.
      Cumulative->back() = width;
    }
    g_object_unref(layout);
    return width;
  }

  void Draw(cairo_t* Cr, const TFontDescription& Font, double X, double Y, std::u16string_view Text,
            bool RightToLeft) override {
    if (Text.empty()) return;
    const std::string utf8 = rtl::StringToUtf8(Text);
    PangoContext* context = pango_cairo_create_context(Cr);
    ++Counts.Contexts;
    pango_cairo_context_set_resolution(context, ScreenPixelsPerInch);
    pango_cairo_context_set_font_options(context, Options());
    pango_context_set_base_dir(context, RightToLeft ? PANGO_DIRECTION_RTL : PANGO_DIRECTION_LTR);
    PangoLayout* layout = Layout(context, Font, utf8);
    // Without this pango would take the direction from the text's first strong character and pass
    // over the base direction set above.
    pango_layout_set_auto_dir(layout, FALSE);
    const double ascent = Metrics(Font).tmAscent;
    const double baseline = static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE;
    // Pango places the layout's top at the current point, so the move makes up the difference
    // between the two baselines. With Y 10, ascent 13 and layout baseline 12.5 it starts at 10.5,
    // and the text stands on 23.
    cairo_move_to(Cr, X, Y + ascent - baseline);
    pango_cairo_show_layout(Cr, layout);
    // Drops the current point left by the move, so the caller's next path does not start from it.
    cairo_new_path(Cr);
    g_object_unref(layout);
    g_object_unref(context);
  }

  // What it asked pango to build.
  TPangoTextEngine::TBuildCounts Counts;

 private:
  static cairo_font_options_t* Options() {
    // Built once and shared by all engines for the life of the process; callers must not destroy
    // it.
    static cairo_font_options_t* options = [] {
      cairo_font_options_t* o = cairo_font_options_create();
      cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_ON);
      cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_SLIGHT);
      cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
      return o;
    }();
    return options;
  }

  // One measuring context for the engine's life, as the thread had one.
  PangoContext* MeasuringContext() {
    if (FMeasuring == nullptr) {
      ++Counts.Contexts;
      FMeasuring = pango_font_map_create_context(pango_cairo_font_map_get_default());
      pango_cairo_context_set_resolution(FMeasuring, ScreenPixelsPerInch);
      pango_cairo_context_set_font_options(FMeasuring, Options());
    }
    return FMeasuring;
  }

  PangoContext* FMeasuring = nullptr;

  // The caller owns the result and must free it. Underline and strikeout are not part of a font
  // description; Layout adds them as attributes.
  static PangoFontDescription* Description(const TFontDescription& Font) {
    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, rtl::StringToUtf8(SubstituteFontFamily(Font.Name)).c_str());
    // An absolute size is in device units, so the resolution does not scale it again: an em of 13
    // pixels is passed as 13 * 1024 = 13312.
    pango_font_description_set_absolute_size(desc, static_cast<double>(FontEmHeight(Font)) * PANGO_SCALE);
    pango_font_description_set_weight(desc, Font.Style.Contains(fsBold) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(desc, Font.Style.Contains(fsItalic) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
    return desc;
  }

  // The caller owns the returned layout and must unref it. The layout keeps its own copy of the
  // description and text and its own reference to the attributes, so the local ones can go at
  // once.
  PangoLayout* Layout(PangoContext* Context, const TFontDescription& Font, const std::string& Utf8) {
    ++Counts.Layouts;
    PangoLayout* layout = pango_layout_new(Context);
    PangoFontDescription* desc = Description(Font);
    pango_layout_set_font_description(layout, desc);
    pango_font_description_free(desc);
    if (Font.Style.Contains(fsUnderline) || Font.Style.Contains(fsStrikeOut)) {
      PangoAttrList* attrs = pango_attr_list_new();
      if (Font.Style.Contains(fsUnderline))
        pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
      if (Font.Style.Contains(fsStrikeOut)) pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
      pango_layout_set_attributes(layout, attrs);
      pango_attr_list_unref(attrs);
    }
    // Line breaks in the text do not start a new paragraph.
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    pango_layout_set_text(layout, Utf8.data(), static_cast<int>(Utf8.size()));
    return layout;
  }
};

}  // namespace gfx
