// The pango engine: real glyphs through pangocairo, fonts found by fontconfig under the
// families SubstituteFontFamily names. Metrics are hinted to whole pixels so that the
// sum of the measured pieces of a line is the measure of the line.

#include <dlfcn.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <string>

#include "platform/gfx/text_engine.h"
#include "platform/rtl/utf.h"

namespace gfx {

namespace {

cairo_font_options_t* FontOptions() {
  static cairo_font_options_t* options = [] {
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(o, CAIRO_HINT_METRICS_ON);
    cairo_font_options_set_hint_style(o, CAIRO_HINT_STYLE_SLIGHT);
    cairo_font_options_set_antialias(o, CAIRO_ANTIALIAS_GRAY);
    return o;
  }();
  return options;
}

// Pango's default font map belongs to the thread that asks for it, so each thread that
// measures text gets its own context; the user interface uses one.
thread_local PangoContext* measuring_context = nullptr;

PangoContext* MeasuringContext() {
  if (measuring_context == nullptr) {
    measuring_context = pango_font_map_create_context(pango_cairo_font_map_get_default());
    pango_cairo_context_set_resolution(measuring_context, ScreenPixelsPerInch);
    pango_cairo_context_set_font_options(measuring_context, FontOptions());
  }
  return measuring_context;
}

struct FontDescriptionPtr {
  PangoFontDescription* Ptr;
  explicit FontDescriptionPtr(const TFontDescription& Font) : Ptr(pango_font_description_new()) {
    pango_font_description_set_family(Ptr, rtl::StringToUtf8(SubstituteFontFamily(Font.Name)).c_str());
    pango_font_description_set_absolute_size(Ptr, static_cast<double>(FontEmHeight(Font)) * PANGO_SCALE);
    pango_font_description_set_weight(Ptr, Font.Style.Contains(fsBold) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
    pango_font_description_set_style(Ptr, Font.Style.Contains(fsItalic) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
  }
  ~FontDescriptionPtr() { pango_font_description_free(Ptr); }
  FontDescriptionPtr(const FontDescriptionPtr&) = delete;
  FontDescriptionPtr& operator=(const FontDescriptionPtr&) = delete;
};

// A one-line layout of Text in Font on Context; the caller unrefs it.
PangoLayout* MakeLayout(PangoContext* Context, const TFontDescription& Font, const std::string& Utf8) {
  PangoLayout* layout = pango_layout_new(Context);
  FontDescriptionPtr desc(Font);
  pango_layout_set_font_description(layout, desc.Ptr);
  if (Font.Style.Contains(fsUnderline) || Font.Style.Contains(fsStrikeOut)) {
    PangoAttrList* attrs = pango_attr_list_new();
    if (Font.Style.Contains(fsUnderline))
      pango_attr_list_insert(attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
    if (Font.Style.Contains(fsStrikeOut)) pango_attr_list_insert(attrs, pango_attr_strikethrough_new(TRUE));
    pango_layout_set_attributes(layout, attrs);
    pango_attr_list_unref(attrs);
  }
  pango_layout_set_single_paragraph_mode(layout, TRUE);
  pango_layout_set_text(layout, Utf8.data(), static_cast<int>(Utf8.size()));
  return layout;
}

// UTF-8 byte offset of the start of each UTF-16 unit, and one past the end.
std::vector<int> Utf8Offsets(std::u16string_view Text) {
  std::vector<int> offsets;
  offsets.reserve(Text.size() + 1);
  int pos = 0;
  for (size_t i = 0; i < Text.size(); ++i) {
    offsets.push_back(pos);
    const char16_t c = Text[i];
    if (c < 0x80)
      pos += 1;
    else if (c < 0x800)
      pos += 2;
    else if (c >= 0xD800 && c <= 0xDBFF && i + 1 < Text.size() && Text[i + 1] >= 0xDC00 && Text[i + 1] <= 0xDFFF) {
      pos += 4;
      offsets.push_back(pos);  // the low half starts nowhere of its own; it ends with the pair
      ++i;
    } else
      pos += 3;
  }
  offsets.push_back(pos);
  return offsets;
}

}  // namespace

TTextMetric TPangoTextEngine::Metrics(const TFontDescription& Font) {
  PangoContext* context = MeasuringContext();
  FontDescriptionPtr desc(Font);
  PangoFontMetrics* metrics = pango_context_get_metrics(context, desc.Ptr, nullptr);
  TTextMetric tm;
  tm.tmAscent = PANGO_PIXELS_CEIL(pango_font_metrics_get_ascent(metrics));
  tm.tmDescent = PANGO_PIXELS_CEIL(pango_font_metrics_get_descent(metrics));
  tm.tmHeight = tm.tmAscent + tm.tmDescent;
  tm.tmInternalLeading = std::max(0, tm.tmHeight - FontEmHeight(Font));
  tm.tmExternalLeading = 0;
  tm.tmAveCharWidth = std::max(1, PANGO_PIXELS(pango_font_metrics_get_approximate_char_width(metrics)));
  pango_font_metrics_unref(metrics);
  tm.tmMaxCharWidth = std::max(tm.tmAveCharWidth, Measure(Font, u"W"));
  tm.tmWeight = Font.Style.Contains(fsBold) ? 700 : 400;
  tm.tmItalic = Font.Style.Contains(fsItalic) ? 1 : 0;
  tm.tmUnderlined = Font.Style.Contains(fsUnderline) ? 1 : 0;
  tm.tmStruckOut = Font.Style.Contains(fsStrikeOut) ? 1 : 0;
  tm.tmCharSet = Font.Charset;
  return tm;
}

rtl::Integer TPangoTextEngine::Measure(const TFontDescription& Font, std::u16string_view Text,
                                       std::vector<rtl::Integer>* Cumulative) {
  if (Cumulative != nullptr) Cumulative->clear();
  if (Text.empty()) return 0;
  const std::string utf8 = rtl::StringToUtf8(Text);
  PangoLayout* layout = MakeLayout(MeasuringContext(), Font, utf8);
  PangoRectangle logical;
  pango_layout_get_extents(layout, nullptr, &logical);
  const rtl::Integer width = PANGO_PIXELS(logical.width);
  if (Cumulative != nullptr) {
    // Advances summed in logical order, as a classic extent array counts them, whatever
    // the visual order of a mixed-direction run.
    const std::vector<int> offsets = Utf8Offsets(Text);
    int sum = 0;
    for (size_t i = 0; i < Text.size(); ++i) {
      if (offsets[i + 1] != offsets[i]) {
        PangoRectangle pos;
        pango_layout_index_to_pos(layout, offsets[i], &pos);
        sum += pos.width < 0 ? -pos.width : pos.width;
      }
      Cumulative->push_back(std::min(width, PANGO_PIXELS(sum)));
    }
    Cumulative->back() = width;
  }
  g_object_unref(layout);
  return width;
}

void TPangoTextEngine::Draw(cairo_t* Cr, const TFontDescription& Font, double X, double Y, std::u16string_view Text,
                            bool RightToLeft) {
  if (Text.empty()) return;
  const std::string utf8 = rtl::StringToUtf8(Text);
  PangoContext* context = pango_cairo_create_context(Cr);
  pango_cairo_context_set_resolution(context, ScreenPixelsPerInch);
  pango_cairo_context_set_font_options(context, FontOptions());
  pango_context_set_base_dir(context, RightToLeft ? PANGO_DIRECTION_RTL : PANGO_DIRECTION_LTR);
  PangoLayout* layout = MakeLayout(context, Font, utf8);
  pango_layout_set_auto_dir(layout, FALSE);
  // The baseline goes where the metrics put it, so text lines up with measured cells.
  const double ascent = Metrics(Font).tmAscent;
  const double baseline = static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE;
  cairo_move_to(Cr, X, Y + ascent - baseline);
  pango_cairo_show_layout(Cr, layout);
  cairo_new_path(Cr);
  g_object_unref(layout);
  g_object_unref(context);
}

rtl::Integer TPangoTextEngine::UnknownGlyphs(const TFontDescription& Font, std::u16string_view Text) {
  const std::string utf8 = rtl::StringToUtf8(Text);
  PangoLayout* layout = MakeLayout(MeasuringContext(), Font, utf8);
  const rtl::Integer count = pango_layout_get_unknown_glyphs_count(layout);
  g_object_unref(layout);
  return count;
}

namespace {
bool shared_with_toolkit = false;
}  // namespace

void ShareFontCachesWithToolkit() { shared_with_toolkit = true; }

void FinalizeTextEngines() {
  if (measuring_context != nullptr) {
    g_object_unref(measuring_context);
    measuring_context = nullptr;
  }
  if (shared_with_toolkit) return;
  pango_cairo_font_map_set_default(nullptr);
  cairo_debug_reset_static_data();
  // fontconfig comes in with pango rather than being linked by us; its caches go last.
  if (auto fini = reinterpret_cast<void (*)()>(dlsym(RTLD_DEFAULT, "FcFini"))) fini();
}

TPangoTextEngine& PangoTextEngine() {
  static TPangoTextEngine* engine = new TPangoTextEngine;
  return *engine;
}

}  // namespace gfx
