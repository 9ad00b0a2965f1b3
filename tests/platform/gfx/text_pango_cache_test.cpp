// The pango engine keeps metrics, contexts and shaped layouts between calls; everything it
// answers and draws must stay what pango answers and draws when each call builds its own,
// as the uncached engine does.

#include <cairo.h>
#include <gtest/gtest.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/gfx/dc.h"
#include "platform/gfx/surface.h"
#include "platform/gfx/text.h"
#include "platform/gfx/text_engine.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/utf.h"
#include "tests/platform/gfx/pango_uncached_engine.h"

namespace gfx::pango_cache_test {
namespace {

// The cached engine with its caches dropped before every third call, so that a draw finds
// nothing of the measure just before it, or the metrics gone halfway through a DrawText.
class TForgetfulEngine : public TTextEngine {
 public:
  TTextMetric Metrics(const TFontDescription& Font) override {
    Tick();
    return PangoTextEngine().Metrics(Font);
  }
  rtl::Integer Measure(const TFontDescription& Font, std::u16string_view Text,
                       std::vector<rtl::Integer>* Cumulative = nullptr) override {
    Tick();
    return PangoTextEngine().Measure(Font, Text, Cumulative);
  }
  void Draw(cairo_t* Cr, const TFontDescription& Font, double X, double Y, std::u16string_view Text,
            bool RightToLeft) override {
    Tick();
    PangoTextEngine().Draw(Cr, Font, X, Y, Text, RightToLeft);
  }

 private:
  void Tick() {
    if (++FCalls % 3 == 0) ClearTextEngineCaches();
  }
  int FCalls = 0;
};

TFontDescription Face(const char16_t* Name, rtl::Integer Height, TFontStyles Style = {}) {
  TFontDescription font;
  font.Name = Name;
  font.Height = Height;
  font.Style = Style;
  return font;
}

const std::vector<TFontDescription>& Fonts() {
  static const std::vector<TFontDescription> fonts = {
      Face(u"Tahoma", -11),
      Face(u"Tahoma", -11, {fsBold}),
      Face(u"Courier New", -13, {fsItalic}),
      Face(u"Times New Roman", 16, {fsUnderline}),
      Face(u"Arial", -15, {fsStrikeOut}),
      Face(u"Segoe UI", -12, {fsBold, fsItalic, fsUnderline, fsStrikeOut}),
  };
  return fonts;
}

// What a grid's cells and a form's labels hold, and what shaping treats specially: marks
// that combine, scripts read right to left, a character outside the basic plane, tabs,
// line breaks, prefix characters, texts wider than their rectangle, texts of several
// scripts and fonts (Greek, Cyrillic, a script that reorders its marks, characters the
// face lacks) that are shaped item by item without a layout, and punctuation and signs of
// no script that are shaped as the one item of their font.
const std::vector<std::u16string>& Texts() {
  static const std::vector<std::u16string> texts = {
      u"",
      u"12345",
      u"0.00",
      u"Расписание врачей",
      u"e\u0301le\u0300ve \u0438\u0306",
      u"a\tb\t\tc",
      u"&File && Exit",
      u"C:\\Clinic\\Schedules\\2026\\timetable-december.json",
      u"The quick brown fox jumps over the lazy dog near the clinic",
      u"שלום עולם",
      u"abc שלום 123",
      u"x\U0001D504y",
      u"line one\r\nline two",
      u"\u03a9\u03bc\u03ad\u03b3\u03b1 \u0416\u0451\u043b\u0442\u044b\u0439 \u65e5\u672c "
      u"\u0915\u093f\u0924\u093e\u092c "
      u"fi\u00a0\u2116 12\u00a0345,67 \u20bd",
      u"Belov (\u0411\u0435\u043b\u043e\u0432) \u2116\u00a012 \u2013 $1,234.56",
      u"\u00ab\u2116 7\u00bb \u2014 1\u00a0234,50 \u20ac\u2026",
  };
  return texts;
}

const std::vector<unsigned>& Formats() {
  static const std::vector<unsigned> formats = {
      0,
      DT_NOPREFIX,
      DT_SINGLELINE | DT_END_ELLIPSIS,
      DT_SINGLELINE | DT_PATH_ELLIPSIS | DT_NOPREFIX,
      DT_WORDBREAK,
      DT_WORDBREAK | DT_EDITCONTROL | DT_END_ELLIPSIS,
      DT_SINGLELINE | DT_CENTER | DT_VCENTER,
      DT_SINGLELINE | DT_RIGHT | DT_BOTTOM,
      DT_EXPANDTABS,
      DT_RTLREADING | DT_RIGHT,
      DT_HIDEPREFIX | DT_WORDBREAK,
  };
  return formats;
}

// How the device context maps onto the surface: the grid draws at offsets, so origins
// move; a scale and a mirrored layout take the engine off its shared layouts.
enum class TMapping { Plain, Offset, Scaled, Mirrored };

struct TDrawn {
  std::vector<rtl::Cardinal> Pixels;
  int Height = 0;
  TRect Calc;

  bool operator==(const TDrawn&) const = default;
};

constexpr int kWidth = 150;
constexpr int kHeight = 70;

TDrawn DrawCase(TTextEngine& Engine, const TFontDescription& Font, const std::u16string& Text, unsigned Format,
                TMapping Mapping) {
  TTextEngineSaver saver(Engine);
  TSurface surface(kWidth, kHeight);
  surface.Clear(0xFFFFFFFFu);
  TDeviceContext dc(&surface);
  dc.SetFont(CreateFontHandle(Font));
  dc.SetBkMode(TRANSPARENT);
  dc.SetTextColor(0x203040);
  switch (Mapping) {
    case TMapping::Plain:
      break;
    case TMapping::Offset:
      dc.SetViewportOrg(TPoint{23, -7});
      break;
    case TMapping::Scaled: {
      dc.SetGraphicsMode(GM_ADVANCED);
      XFORM scale;
      scale.eM11 = 1.25f;
      scale.eM22 = 1.5f;
      dc.SetWorldTransform(scale);
      break;
    }
    case TMapping::Mirrored:
      dc.SetLayout(LAYOUT_RTL);
      break;
  }
  TDrawn drawn;
  TRect rect{4, 6, 114, 52};
  drawn.Height = DrawText(&dc, Text, rect, Format);
  drawn.Calc = TRect{4, 6, 114, 52};
  DrawText(&dc, Text, drawn.Calc, Format | DT_CALCRECT);
  surface.Flush();
  // Whole lines at once: a call and a push per pixel took most of the test's time.
  drawn.Pixels.reserve(static_cast<std::size_t>(kWidth) * kHeight);
  for (int y = 0; y < kHeight; ++y) {
    const auto* line = reinterpret_cast<const rtl::Cardinal*>(surface.ScanLine(y));
    drawn.Pixels.insert(drawn.Pixels.end(), line, line + kWidth);
  }
  return drawn;
}

std::string Describe(const TFontDescription& Font, const std::u16string& Text, unsigned Format, int Mapping) {
  return rtl::StringToUtf8(Font.Name) + " " + std::to_string(Font.Height) + " style " +
         std::to_string(Font.Style.Contains(fsBold) + 2 * Font.Style.Contains(fsItalic) +
                        4 * Font.Style.Contains(fsUnderline) + 8 * Font.Style.Contains(fsStrikeOut)) +
         " \"" + rtl::StringToUtf8(Text) + "\" format " + std::to_string(Format) + " mapping " +
         std::to_string(Mapping);
}

TEST(PangoTextCache, MeasuresAsUncachedPangoColdAndWarm) {
  TUncachedPangoEngine reference;
  ClearTextEngineCaches();
  for (int pass = 0; pass < 2; ++pass)
    for (const TFontDescription& font : Fonts()) {
      const TTextMetric expected = reference.Metrics(font);
      const TTextMetric actual = PangoTextEngine().Metrics(font);
      SCOPED_TRACE(Describe(font, u"", 0, pass));
      EXPECT_EQ(actual.tmHeight, expected.tmHeight);
      EXPECT_EQ(actual.tmAscent, expected.tmAscent);
      EXPECT_EQ(actual.tmDescent, expected.tmDescent);
      EXPECT_EQ(actual.tmInternalLeading, expected.tmInternalLeading);
      EXPECT_EQ(actual.tmAveCharWidth, expected.tmAveCharWidth);
      EXPECT_EQ(actual.tmMaxCharWidth, expected.tmMaxCharWidth);
      EXPECT_EQ(actual.tmWeight, expected.tmWeight);
      EXPECT_EQ(actual.tmItalic, expected.tmItalic);
      EXPECT_EQ(actual.tmUnderlined, expected.tmUnderlined);
      EXPECT_EQ(actual.tmStruckOut, expected.tmStruckOut);
      EXPECT_EQ(actual.tmCharSet, expected.tmCharSet);
      for (const std::u16string& text : Texts()) {
        SCOPED_TRACE(Describe(font, text, 0, pass));
        std::vector<rtl::Integer> expected_steps, actual_steps;
        const rtl::Integer width = reference.Measure(font, text, &expected_steps);
        // A measure that keeps nothing, before and after the text is kept; it leaves
        // nothing behind, so the plain one after it shapes the text anew.
        EXPECT_EQ(PangoTextEngine().MeasureOnce(font, text), width);
        // Plain first on the first pass, so the extents come from a layout that was kept.
        EXPECT_EQ(PangoTextEngine().Measure(font, text), width);
        EXPECT_EQ(PangoTextEngine().MeasureOnce(font, text), width);
        EXPECT_EQ(PangoTextEngine().Measure(font, text, &actual_steps), width);
        EXPECT_EQ(actual_steps, expected_steps);
        EXPECT_EQ(PangoTextEngine().Measure(font, text), width);
      }
    }
}

TEST(PangoTextCache, DrawsAsUncachedPangoColdWarmAndClearedHalfway) {
  TUncachedPangoEngine reference;
  TForgetfulEngine forgetful;
  int cases = 0;
  for (const TFontDescription& font : Fonts())
    for (const std::u16string& text : Texts())
      for (unsigned format : Formats()) {
        // Every mapping for the commonest font; the origin moved for the others, which is
        // how a grid draws its cells.
        const bool all_mappings = font == Fonts().front();
        for (TMapping mapping : {TMapping::Plain, TMapping::Offset, TMapping::Scaled, TMapping::Mirrored}) {
          if (!all_mappings && mapping != TMapping::Offset) continue;
          SCOPED_TRACE(Describe(font, text, format, static_cast<int>(mapping)));
          const TDrawn expected = DrawCase(reference, font, text, format, mapping);
          ClearTextEngineCaches();
          EXPECT_TRUE(DrawCase(PangoTextEngine(), font, text, format, mapping) == expected) << "cold";
          EXPECT_TRUE(DrawCase(PangoTextEngine(), font, text, format, mapping) == expected) << "warm";
          EXPECT_TRUE(DrawCase(forgetful, font, text, format, mapping) == expected) << "cleared halfway";
          ++cases;
        }
      }
  EXPECT_GT(cases, 0);
}

TEST(PangoTextCache, DrawsEitherReadingOrderOfOneText) {
  // One text drawn both ways after being measured once: the measured layout serves the
  // side the text reads by itself, the other side gets its own.
  TUncachedPangoEngine reference;
  for (const std::u16string text : {u"abc שלום 123", u"שלום abc", u"123"})
    for (bool rtl : {false, true}) {
      SCOPED_TRACE(rtl::StringToUtf8(text) + (rtl ? " rtl" : " ltr"));
      auto draw = [&](TTextEngine& Engine) {
        TSurface surface(kWidth, 30);
        surface.Clear(0xFFFFFFFFu);
        cairo_t* cr = cairo_create(surface.CairoSurface());
        cairo_translate(cr, 5, 3);
        Engine.Measure(Fonts().front(), text);
        Engine.Draw(cr, Fonts().front(), 2, 4, text, rtl);
        Engine.Draw(cr, Fonts().front(), 2, 16, text, !rtl);
        cairo_destroy(cr);
        surface.MarkDirty();
        std::vector<rtl::Cardinal> pixels;
        for (int y = 0; y < 30; ++y)
          for (int x = 0; x < kWidth; ++x) pixels.push_back(surface.PixelARGB(x, y));
        return pixels;
      };
      EXPECT_TRUE(draw(PangoTextEngine()) == draw(reference));
    }
}

TEST(PangoTextCache, RepeatedTextsAreShapedOnceAndMetricsBuiltOnce) {
  ClearTextEngineCaches();
  const TFontDescription font = Fonts().front();
  TSurface surface(200, 40);
  cairo_t* cr = cairo_create(surface.CairoSurface());
  const auto before = TPangoTextEngine::BuildCounts();
  for (int i = 0; i < 5; ++i) {
    PangoTextEngine().Metrics(font);
    PangoTextEngine().Measure(font, u"Приём 10:30");
    PangoTextEngine().Draw(cr, font, 3, 4, u"Приём 10:30", false);
  }
  const auto after = TPangoTextEngine::BuildCounts();
  cairo_destroy(cr);
  EXPECT_EQ(after.Metrics - before.Metrics, 1u);
  // The text, and the "W" the metrics measure.
  EXPECT_EQ(after.Layouts - before.Layouts, 2u);
  EXPECT_EQ(after.Contexts - before.Contexts, 1u);

  ClearTextEngineCaches();
  PangoTextEngine().Measure(font, u"Приём 10:30");
  EXPECT_EQ(TPangoTextEngine::BuildCounts().Layouts - after.Layouts, 1u);
}

TEST(PangoTextCache, EachTextIsShapedTheCheapestWayThatDrawsItAlike) {
  // A layout costs more than the shaping it holds, and itemizing a text of one script in a
  // font that has its characters gives the same one item every time: only what needs more
  // gets it.
  // How a text is shaped: as the one item of its script in the font, after itemizing it,
  // or in a layout.
  enum class TRoad { ScriptItem, Itemized, Layout };
  struct TCase {
    std::u16string Text;
    TFontStyles Style;
    TRoad Road;
  } const cases[] = {
      {u"Dr Belov, cardiologist, room 123", {}, TRoad::ScriptItem},
      {u"\u0420\u0430\u0441\u043f\u0438\u0441\u0430\u043d\u0438\u0435 10:30", {fsBold, fsItalic}, TRoad::ScriptItem},
      {u"$1,234.56", {}, TRoad::ScriptItem},
      {u"e\u0301le\u0300ve", {}, TRoad::ScriptItem},
      {u"Belov \u0411\u0435\u043b\u043e\u0432", {}, TRoad::Itemized},
      {u"\u03a9\u03bc\u03ad\u03b3\u03b1 \u65e5\u672c \u0915\u093f\u0924\u093e\u092c", {}, TRoad::Itemized},
      {u"abc \u05e9\u05dc\u05d5\u05dd", {}, TRoad::Layout},    // right to left inside
      {u"\u0645\u0631\u062d\u0628\u0627", {}, TRoad::Layout},  // right to left throughout
      {u"a\u200fb", {}, TRoad::Layout},                        // a mark that sets the order
      {u"a\tb", {}, TRoad::Layout},
      {u"line\r\nnext", {}, TRoad::Layout},
      {u"soft\u00adhyphen", {}, TRoad::Layout},
      {u"x\U0001D504y", {}, TRoad::Layout},
      {u"underlined", {fsUnderline}, TRoad::Layout},
      {u"struck out", {fsStrikeOut}, TRoad::Layout},
  };
  TUncachedPangoEngine reference;
  for (const TCase& c : cases) {
    SCOPED_TRACE(rtl::StringToUtf8(c.Text));
    ClearTextEngineCaches();
    const TFontDescription font = Face(u"Tahoma", -11, c.Style);
    PangoTextEngine().Metrics(font);
    const auto before = TPangoTextEngine::BuildCounts();
    EXPECT_EQ(PangoTextEngine().Measure(font, c.Text), reference.Measure(font, c.Text));
    const auto after = TPangoTextEngine::BuildCounts();
    EXPECT_EQ(after.Layouts - before.Layouts, 1u);
    EXPECT_EQ(after.FullLayouts - before.FullLayouts, c.Road == TRoad::Layout ? 1u : 0u);
    EXPECT_EQ(after.Itemized - before.Itemized, c.Road == TRoad::Itemized ? 1u : 0u);
    // What only a layout answers builds it for a text shaped without one, once.
    std::vector<rtl::Integer> expected_steps, actual_steps;
    reference.Measure(font, c.Text, &expected_steps);
    PangoTextEngine().Measure(font, c.Text, &actual_steps);
    EXPECT_EQ(actual_steps, expected_steps);
    PangoTextEngine().Measure(font, c.Text, &actual_steps);
    EXPECT_EQ(TPangoTextEngine::BuildCounts().FullLayouts - before.FullLayouts, 1u);
  }
}

TEST(PangoTextCache, AMeasureOnceKeepsNothing) {
  // Texts measured once each (a column of distinct numbers) are shaped and let go: the
  // shapes kept stay the page's.
  ClearTextEngineCaches();
  const TFontDescription font = Fonts().front();
  PangoTextEngine().Metrics(font);
  TUncachedPangoEngine reference;
  const auto before = TPangoTextEngine::BuildCounts();
  for (const std::u16string text : {u"1000017", u"Belov \u0411\u0435\u043b\u043e\u0432", u"1000017"})
    EXPECT_EQ(PangoTextEngine().MeasureOnce(font, text), reference.Measure(font, text));
  const auto shaped = TPangoTextEngine::BuildCounts();
  // The number is added up from its characters' advances, shaped the first time only; the
  // text of two scripts is shaped.
  EXPECT_EQ(shaped.Layouts - before.Layouts, 1u);
  EXPECT_GT(shaped.Advances - before.Advances, 0u);
  EXPECT_EQ(shaped.FullLayouts - before.FullLayouts, 0u);
  EXPECT_EQ(shaped.Itemized - before.Itemized, 1u);
  // Nothing was kept: a plain measure shapes the text again, and keeps it.
  PangoTextEngine().Measure(font, u"1000017");
  PangoTextEngine().Measure(font, u"1000017");
  EXPECT_EQ(TPangoTextEngine::BuildCounts().Layouts - shaped.Layouts, 1u);
  // What only a layout shapes is kept as a plain measure keeps it.
  PangoTextEngine().MeasureOnce(font, u"a\tb");
  PangoTextEngine().Measure(font, u"a\tb");
  EXPECT_EQ(TPangoTextEngine::BuildCounts().FullLayouts - shaped.FullLayouts, 1u);
}

TEST(PangoTextCache, SummedWidthsAreWhatShapingGives) {
  // Numbers, sums and dates added up from their characters' advances: in faces that add
  // up every sign, faces that kern or swap some of them (those are left out, and their
  // texts shaped), a face that lacks some, and styles a layout draws, which have none.
  const std::u16string signs = u"0123456789.,-\u00a0 +/:$%()\u20ac";
  std::vector<std::u16string> texts = {u"0",          u"12345",     u"1000017",   u"-1,234.56",
                                       u"$1,234.56",  u"(1 234,50)", u"1\u00a0234,50 \u20ac",
                                       u"12/03/2026", u"10:30",     u"+7 (912) 345-67-89",
                                       u"99.5%",      u"11",        u"1.1",       u"-1",
                                       u"1-",         u"1/2",       u"--",        u"//",
                                       std::u16string(200, u'8')};
  for (const char16_t a : signs)
    for (const char16_t b : signs) texts.push_back({a, b});
  std::minstd_rand random(14);
  for (int i = 0; i < 200; ++i) {
    std::u16string text;
    for (int n = 1 + static_cast<int>(random() % 24); n > 0; --n) text += signs[random() % signs.size()];
    texts.push_back(text);
  }
  std::vector<TFontDescription> fonts = Fonts();
  for (const TFontDescription& font : {Face(u"Nimbus Sans", -13), Face(u"P052", -15), Face(u"URW Gothic", -12, {fsBold}),
                                       Face(u"OpenSymbol", -12)})
    fonts.push_back(font);
  TUncachedPangoEngine reference;
  int summed = 0;
  std::size_t fewest = signs.size();
  for (const bool cold : {true, false}) {
    if (cold) ClearTextEngineCaches();
    for (const TFontDescription& font : fonts) {
      SCOPED_TRACE(Describe(font, u"", 0, cold));
      TSummedWidths widths;
      const bool any = PangoTextEngine().SummedWidths(font, widths);
      EXPECT_EQ(any, !font.Style.Contains(fsUnderline) && !font.Style.Contains(fsStrikeOut));
      if (!any) continue;
      EXPECT_GE(widths.Width(u"1234567890"), 0) << "digits add up in every face here";
      fewest = std::min<std::size_t>(
          fewest, std::count_if(signs.begin(), signs.end(), [&](char16_t C) { return widths.Width({&C, 1}) >= 0; }));
      for (const std::u16string& text : texts) {
        const rtl::Integer width = widths.Width(text);
        if (width < 0) continue;
        ++summed;
        EXPECT_EQ(width, reference.Measure(font, text)) << rtl::StringToUtf8(text);
      }
      EXPECT_EQ(widths.Width(std::u16string(TSummedWidths::kMaxLength + 1, u'1')), -1) << "left to shaping";
      EXPECT_EQ(widths.Width(u"12a"), -1);
    }
  }
  EXPECT_GT(summed, 0);
  EXPECT_LT(fewest, signs.size()) << "some face here leaves a sign out";
}

TEST(PangoTextCache, AddedWidthsAreWhatShapingGives) {
  // Texts of one simple script added up from the advances of their characters, pairs and
  // runs of three, beside the same texts shaped whole: kerning pairs, ligatures of two
  // (added up as one glyph) and of three (shaped), signs, and texts that must be shaped (two scripts, a script read right to
  // left, marks that combine, emoji, tabs), in the grid's faces and in faces that kern.
  struct TCase {
    std::u16string Text;
    bool Added;  // whether the text is added up rather than shaped
  };
  const std::vector<TCase> cases = {
      {u"AV", true},
      {u"To", true},
      {u"AVATAR Tower LT WA Yo P. F, r. y.", true},
      {u"Kamirol Tesawen Brakla", true},
      {u"Floflo Teflon Shenflo, fine fifty", true},
      {u"Dr Belov, room 1000123", true},
      {u"\u0420\u0430\u0441\u043f\u0438\u0441\u0430\u043d\u0438\u0435 \u0413\u0410\u0413\u0410\u0420\u0418\u041d", true},
      {u"\u03a9\u03bc\u03ad\u03b3\u03b1 \u0391\u03a5\u0393\u039f", true},
      {u"12/03/2026 10:30 $1,234.56 (99.5%)", true},
      {u"\u00c9l\u00e8ve \u00c5ngstr\u00f6m \u00df", true},
      {u"x", true},
      {u"", false},
      {u"a\tb", false},
      {u"Belov \u0411\u0435\u043b\u043e\u0432", false},
      {u"\u0645\u0631\u062d\u0628\u0627 Clinic", false},
      {u"e\u0301le\u0300ve", false},
      {u"Visit \U0001F600 ok", false},
      {u"Jan \u2013 Feb \u2116 5", false},
  };
  // Random texts over an alphabet rich in kerning pairs and in ligatures of two and three.
  const std::u16string alphabet = u"AVTWYLPFoeyarv.,fil ffi01";
  std::vector<std::u16string> texts;
  std::minstd_rand random(113);
  for (int i = 0; i < 150; ++i) {
    std::u16string text;
    for (int n = 1 + static_cast<int>(random() % 12); n > 0; --n) text += alphabet[random() % alphabet.size()];
    texts.push_back(text);
  }
  std::vector<TFontDescription> fonts = {Face(u"Sans Serif", -12), Face(u"Sans Serif", -12, {fsBold}),
                                         Face(u"Nimbus Sans", -13), Face(u"P052", -15, {fsItalic})};
  fonts.insert(fonts.end(), Fonts().begin(), Fonts().end());
  TUncachedPangoEngine reference;
  int added = 0, kerned = 0;
  for (const bool cold : {true, false}) {
    if (cold) ClearTextEngineCaches();
    for (const TFontDescription& font : fonts) {
      const bool layoutOnly = font.Style.Contains(fsUnderline) || font.Style.Contains(fsStrikeOut);
      // The grid's faces have every character of the table; others may lack some.
      const bool gridFace = font.Name == u"Sans Serif";
      for (const TCase& c : cases) {
        SCOPED_TRACE(Describe(font, c.Text, 0, cold));
        const rtl::Integer width = reference.Measure(font, c.Text);
        const rtl::Integer sum = PangoTextEngine().AddedWidth(font, c.Text);
        if (!c.Text.empty() && (!c.Added || layoutOnly || gridFace)) {
          EXPECT_EQ(sum >= 0, c.Added && !layoutOnly);
        }
        if (sum >= 0) {
          EXPECT_EQ(sum, width);
        }
        EXPECT_EQ(PangoTextEngine().MeasureOnce(font, c.Text), width);
      }
      if (!layoutOnly && reference.Measure(font, u"AV") < reference.Measure(font, u"A") + reference.Measure(font, u"V"))
        ++kerned;
      // A measurer of the font answers as the engine does, text after text.
      const auto measurer = PangoTextEngine().Measurer(CreateFontHandle(font));
      for (const std::u16string& text : texts) {
        SCOPED_TRACE(Describe(font, text, 0, cold));
        const rtl::Integer sum = PangoTextEngine().AddedWidth(font, text);
        EXPECT_EQ(measurer->AddedWidth(text), sum);
        if (sum < 0) continue;
        ++added;
        EXPECT_EQ(sum, reference.Measure(font, text));
      }
    }
  }
  EXPECT_GT(kerned, 0) << "no face here kerns, so kerning went untested";
  EXPECT_GT(added, 500);
  // Once its characters, pairs and runs are known, a text is added up without shaping.
  const auto before = TPangoTextEngine::BuildCounts();
  for (const std::size_t i : {3u, 4u})
    EXPECT_EQ(PangoTextEngine().MeasureOnce(fonts.front(), cases[i].Text),
              reference.Measure(fonts.front(), cases[i].Text));
  const auto after = TPangoTextEngine::BuildCounts();
  EXPECT_EQ(after.Layouts - before.Layouts, 0u);
  EXPECT_EQ(after.Advances - before.Advances, 0u);
}

TEST(PangoTextCache, AMeasurerOutlivesTheFontsItFoundGoing) {
  // The entry a measurer found goes with a cleared cache, and with the least recently used
  // fonts once more fonts than the cache keeps have been met; the measurer finds it again.
  const TFontDescription font = Face(u"Sans Serif", -12);
  TUncachedPangoEngine reference;
  const std::u16string text = u"Kamirol Tesawen";
  const auto measurer = PangoTextEngine().Measurer(CreateFontHandle(font));
  EXPECT_EQ(measurer->AddedWidth(text), reference.Measure(font, text));
  ClearTextEngineCaches();
  EXPECT_EQ(measurer->AddedWidth(text), reference.Measure(font, text));
  EXPECT_EQ(measurer->MeasureOnce(u"a\tb"), reference.Measure(font, u"a\tb"));
  for (rtl::Integer height = -8; height > -8 - 80; --height) PangoTextEngine().Measure(Face(u"Sans Serif", height), u"x");
  EXPECT_EQ(measurer->AddedWidth(text), reference.Measure(font, text));
  EXPECT_EQ(measurer->MeasureOnce(text), reference.Measure(font, text));
}

TEST(PangoTextCache, AChangedFontMapDropsWhatWasBuilt) {
  // What fontconfig found may differ once its configuration changes; pango marks the change
  // on its font map, and everything is built afresh.
  const TFontDescription font = Fonts().front();
  const rtl::Integer width = PangoTextEngine().Measure(font, u"Приём 10:30");
  const rtl::Integer height = PangoTextEngine().Metrics(font).tmHeight;
  const auto before = TPangoTextEngine::BuildCounts();
  // A change of the map's own resolution is such a change (the contexts keep theirs).
  PangoCairoFontMap* map = PANGO_CAIRO_FONT_MAP(pango_cairo_font_map_get_default());
  const double resolution = pango_cairo_font_map_get_resolution(map);
  pango_cairo_font_map_set_resolution(map, resolution + 24);
  pango_cairo_font_map_set_resolution(map, resolution);
  EXPECT_EQ(PangoTextEngine().Measure(font, u"Приём 10:30"), width);
  EXPECT_EQ(PangoTextEngine().Metrics(font).tmHeight, height);
  const auto after = TPangoTextEngine::BuildCounts();
  EXPECT_EQ(after.Metrics - before.Metrics, 1u);
  EXPECT_EQ(after.Layouts - before.Layouts, 2u);
  EXPECT_EQ(after.Contexts - before.Contexts, 1u);
}

TEST(PangoTextCache, DrawsOnOtherSurfacesAsUncachedPango) {
  // A recording surface asks for other font options than an image does, so its text is
  // shaped for it rather than taken from the measured layouts.
  TUncachedPangoEngine reference;
  const TFontDescription font = Fonts().front();
  auto draw = [&](TTextEngine& Engine) {
    cairo_surface_t* recording = cairo_recording_surface_create(CAIRO_CONTENT_COLOR_ALPHA, nullptr);
    cairo_t* cr = cairo_create(recording);
    cairo_translate(cr, 3, 2);
    cairo_set_source_rgb(cr, 0, 0, 0);
    Engine.Measure(font, u"Расписание 0.00");
    Engine.Draw(cr, font, 4, 5, u"Расписание 0.00", false);
    cairo_destroy(cr);
    TSurface surface(kWidth, 30);
    surface.Clear(0xFFFFFFFFu);
    cr = cairo_create(surface.CairoSurface());
    cairo_set_source_surface(cr, recording, 0, 0);
    cairo_paint(cr);
    cairo_destroy(cr);
    cairo_surface_destroy(recording);
    surface.MarkDirty();
    std::vector<rtl::Cardinal> pixels;
    for (int y = 0; y < 30; ++y)
      for (int x = 0; x < kWidth; ++x) pixels.push_back(surface.PixelARGB(x, y));
    return pixels;
  };
  const std::vector<rtl::Cardinal> expected = draw(reference);
  EXPECT_TRUE(std::any_of(expected.begin(), expected.end(), [](rtl::Cardinal p) { return p != 0xFFFFFFFFu; }));
  EXPECT_TRUE(draw(PangoTextEngine()) == expected);
  EXPECT_TRUE(draw(PangoTextEngine()) == expected);
}

TEST(PangoTextCache, ManyTextsStayBoundedAndStillMeasureRight) {
  // More texts than the cache keeps: the first ones are evicted and shaped again, and
  // their answers do not change.
  ClearTextEngineCaches();
  TUncachedPangoEngine reference;
  const TFontDescription font = Fonts().front();
  std::vector<rtl::Integer> first;
  for (int i = 0; i < 3000; ++i) first.push_back(PangoTextEngine().Measure(font, u"Row " + rtl::IntToStr(i)));
  const auto before = TPangoTextEngine::BuildCounts();
  for (int i = 0; i < 3000; i += 97) {
    EXPECT_EQ(PangoTextEngine().Measure(font, u"Row " + rtl::IntToStr(i)), first[i]);
    EXPECT_EQ(reference.Measure(font, u"Row " + rtl::IntToStr(i)), first[i]);
  }
  // The oldest were evicted, so some were shaped again, and the newest were not.
  const auto after = TPangoTextEngine::BuildCounts();
  EXPECT_GT(after.Layouts, before.Layouts);
  PangoTextEngine().Measure(font, u"Row 2999");
  EXPECT_EQ(TPangoTextEngine::BuildCounts().Layouts, after.Layouts);

  const std::u16string long_text(5000, u'm');
  EXPECT_EQ(PangoTextEngine().Measure(font, long_text), reference.Measure(font, long_text));
}

TEST(PangoTextCache, EachThreadHasItsOwnCaches) {
  const TFontDescription font = Fonts().front();
  const rtl::Integer width = PangoTextEngine().Measure(font, u"Threads");
  std::vector<std::thread> threads;
  std::vector<rtl::Integer> widths(4);
  std::vector<std::size_t> builds(4);
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&, t] {
      for (int i = 0; i < 50; ++i) widths[t] = PangoTextEngine().Measure(font, u"Threads");
      builds[t] = TPangoTextEngine::BuildCounts().Layouts;
    });
  for (std::thread& t : threads) t.join();
  for (int t = 0; t < 4; ++t) {
    EXPECT_EQ(widths[t], width);
    EXPECT_EQ(builds[t], 1u);
  }
}

// Text in fonts not met before, as a last screen before exit shows it: the engine's fonts,
// then more sizes asked of pango's font map directly, which queues their fontconfig sorts
// on pango's thread without waiting for them.
void NewFontsBeforeExit() {
  PangoFontMap* map = pango_cairo_font_map_get_default();
  PangoContext* context = pango_font_map_create_context(map);
  for (int size = 8; size < 60; ++size) {
    if (size < 16) PangoTextEngine().Measure(Face(u"Tahoma", -size), u"Выход");
    PangoFontDescription* desc = pango_font_description_from_string("Courier New");
    pango_font_description_set_absolute_size(desc, size * PANGO_SCALE);
    g_object_unref(pango_font_map_load_fontset(map, context, desc, pango_language_get_default()));
    pango_font_description_free(desc);
  }
  g_object_unref(context);
}

TEST(PangoTextCache, FinalisationFindsNoFontLeftOnAnyThread) {
  // pango's fontconfig thread holds a font map, and so the map's fonts, until it has
  // worked through the requests queued for it; cairo's reset aborts the process on a
  // font still alive. The maps are this thread's and that of a thread which has ended.
  // The statement runs in a process started afresh: finalisation ends pango's and
  // cairo's state, and a forked child would have no pango thread.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(
      {
        std::thread(NewFontsBeforeExit).join();
        NewFontsBeforeExit();
        FinalizeTextEngines();
        std::_Exit(0);
      },
      testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace gfx::pango_cache_test
