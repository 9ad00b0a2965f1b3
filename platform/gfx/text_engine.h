#pragma once
// Text engines: what measures and draws runs of text. Pango draws real output; the fixed
// engine gives every character the same width and draws plain boxes, so layouts and
// pixels in tests do not depend on the installed fonts. One engine is current for the
// whole process; tests switch it with TTextEngineSaver.

#include <cairo.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/gfx/font.h"
#include "platform/rtl/types.h"

namespace gfx {

struct TTextMetric {
  rtl::Integer tmHeight = 0;
  rtl::Integer tmAscent = 0;
  rtl::Integer tmDescent = 0;
  rtl::Integer tmInternalLeading = 0;
  rtl::Integer tmExternalLeading = 0;
  rtl::Integer tmAveCharWidth = 0;
  rtl::Integer tmMaxCharWidth = 0;
  rtl::Integer tmWeight = 400;
  rtl::Integer tmOverhang = 0;
  rtl::Integer tmDigitizedAspectX = ScreenPixelsPerInch;
  rtl::Integer tmDigitizedAspectY = ScreenPixelsPerInch;
  rtl::Char tmFirstChar = 0x20;
  rtl::Char tmLastChar = 0xFFFC;
  rtl::Char tmDefaultChar = 0x1F;
  rtl::Char tmBreakChar = 0x20;
  rtl::Byte tmItalic = 0;
  rtl::Byte tmUnderlined = 0;
  rtl::Byte tmStruckOut = 0;
  rtl::Byte tmPitchAndFamily = 0;
  rtl::Byte tmCharSet = DEFAULT_CHARSET;
};
using TEXTMETRIC = TTextMetric;
using TEXTMETRICW = TTextMetric;

// The advances of the characters of a font that measure by adding up: a text made only of
// them is as wide as the sum of their advances, rounded once, exactly what shaping it
// gives. Numbers, sums and dates are made of few characters, and a column of them need
// not be shaped text by text. Advances are in 1/1024 of a pixel.
class TSummedWidths {
 public:
  static constexpr std::int32_t kUnit = 1024;
  // Texts longer than this are left to shaping, whose sums are of this size.
  static constexpr std::size_t kMaxLength = 4096;

  TSummedWidths() { FLatin.fill(-1); }

  // The width of Text, or -1 when a character of it is not one of the set.
  rtl::Integer Width(std::u16string_view Text) const {
    if (Text.size() > kMaxLength) return -1;
    std::int64_t sum = 0;
    for (const char16_t c : Text) {
      const std::int32_t advance = c < FLatin.size() ? FLatin[c] : Other(c);
      if (advance < 0) return -1;
      sum += advance;
    }
    return static_cast<rtl::Integer>((sum + kUnit / 2) / kUnit);
  }

  // Advance must not be negative.
  void Set(char16_t C, std::int32_t Advance) {
    if (C < FLatin.size())
      FLatin[C] = Advance;
    else
      FOther.emplace_back(C, Advance);
  }
  bool Empty() const {
    return FOther.empty() && std::all_of(FLatin.begin(), FLatin.end(), [](std::int32_t A) { return A < 0; });
  }

 private:
  std::int32_t Other(char16_t C) const {
    for (const auto& [c, advance] : FOther)
      if (c == C) return advance;
    return -1;
  }

  std::array<std::int32_t, 256> FLatin;  // -1: not of the set
  std::vector<std::pair<char16_t, std::int32_t>> FOther;
};

// Texts measured one after another in one font, for a caller that measures many of them
// (a column's texts): the engine finds the font once rather than text by text. Used on the
// thread that made it; its answers are the engine's own for the font.
class TFontMeasurer {
 public:
  virtual ~TFontMeasurer() = default;
  // As the engine's AddedWidth and MeasureOnce in the font.
  virtual rtl::Integer AddedWidth(std::u16string_view Text) = 0;
  virtual rtl::Integer MeasureOnce(std::u16string_view Text) = 0;
};

class TTextEngine {
 public:
  virtual ~TTextEngine() = default;

  virtual TTextMetric Metrics(const TFontDescription& Font) = 0;
  // The advance width of Text in pixels. With Cumulative, also the extent from the start
  // of the run to the end of each UTF-16 unit (a surrogate pair's two units share one).
  virtual rtl::Integer Measure(const TFontDescription& Font, std::u16string_view Text,
                               std::vector<rtl::Integer>* Cumulative = nullptr) = 0;
  // The advance width of a text the caller keeps the answer of itself, or will not ask
  // again soon (a column's texts measured once each): an engine that keeps what it shapes
  // may answer without keeping it. The answer is Measure's.
  virtual rtl::Integer MeasureOnce(const TFontDescription& Font, std::u16string_view Text) {
    return Measure(Font, Text);
  }
  // The advance width of Text when the engine gives it without shaping the text (from the
  // advances it keeps of its characters), which costs less than looking up an answer kept;
  // -1 otherwise. The answer is Measure's.
  virtual rtl::Integer AddedWidth(const TFontDescription& /*Font*/, std::u16string_view /*Text*/) { return -1; }
  // The characters of Font whose texts measure as the sum of their advances, for a caller
  // that measures many such texts in one font; false, with Widths left alone, when the
  // engine knows of none. Widths stay right while the fonts the engine finds stay the same.
  virtual bool SummedWidths(const TFontDescription& /*Font*/, TSummedWidths& /*Widths*/) { return false; }
  // A measurer of texts in Font; by default one that asks the engine text by text.
  virtual std::unique_ptr<TFontMeasurer> Measurer(HFONT Font);
  // Draws Text with the top-left of its cell at (X, Y) in the user space of Cr, in Cr's
  // current source colour; the caller has put its clip and transform on Cr. Right to left
  // reads the run from its right end (the run still starts at X).
  virtual void Draw(cairo_t* Cr, const TFontDescription& Font, double X, double Y, std::u16string_view Text,
                    bool RightToLeft) = 0;
};

// Pango through pangocairo and fontconfig, faces mapped by SubstituteFontFamily.
class TPangoTextEngine : public TTextEngine {
 public:
  TTextMetric Metrics(const TFontDescription& Font) override;
  rtl::Integer Measure(const TFontDescription& Font, std::u16string_view Text,
                       std::vector<rtl::Integer>* Cumulative = nullptr) override;
  // The text is shaped and let go, unless only a layout shapes it (then it is kept as
  // Measure keeps it).
  rtl::Integer MeasureOnce(const TFontDescription& Font, std::u16string_view Text) override;
  // Digits, signs and separators, those of them that the font shapes alone and in every
  // pair and triple as the glyphs they have on their own (no kerning, ligature or
  // contextual form among them), checked through pango once per font.
  bool SummedWidths(const TFontDescription& Font, TSummedWidths& Widths) override;
  // Keeps the font's entry between texts; a change of the fonts installed is seen when
  // the thread next shapes a text.
  std::unique_ptr<TFontMeasurer> Measurer(HFONT Font) override;
  // A text of one script, Latin, Greek or Cyrillic, or of none, with no combining mark,
  // whose characters the font has: the advances of its characters alone and of each pair
  // and run of three met are shaped once each and kept, and a text whose runs all shape as
  // its pairs say is their sum, to the pango unit what shaping the text gives.
  rtl::Integer AddedWidth(const TFontDescription& Font, std::u16string_view Text) override;
  void Draw(cairo_t* Cr, const TFontDescription& Font, double X, double Y, std::u16string_view Text,
            bool RightToLeft) override;
  // How many characters of Text the font system has no glyph for (drawn as boxes).
  rtl::Integer UnknownGlyphs(const TFontDescription& Font, std::u16string_view Text);

  // What the calling thread has asked pango to build since it started: font metrics, text
  // shapings (Layouts; FullLayouts of them through a PangoLayout, the others straight from
  // pango's shaping, Itemized of those after itemizing the text) and contexts. The caches
  // keep the first two rare.
  struct TBuildCounts {
    std::size_t Metrics = 0;
    std::size_t Layouts = 0;
    std::size_t Contexts = 0;
    std::size_t FullLayouts = 0;
    std::size_t Itemized = 0;
    // Not among Layouts: the characters, pairs and runs of three shaped so that texts of
    // them can be added up.
    std::size_t Advances = 0;
  };
  static TBuildCounts BuildCounts();
};

// The engines themselves live as long as the process.
TPangoTextEngine& PangoTextEngine();
// Releases what pango, cairo's font caches and fontconfig hold, so nothing is left at
// exit; the unit's finalisation calls it once no text is drawn any more and the threads
// that drew text have ended. It waits for pango to free their font maps, which its
// fontconfig thread may still hold for a moment. Safe to call more than once.
void FinalizeTextEngines();
// Drops the calling thread's cached metrics, layouts and contexts, so that fonts installed
// or reconfigured at run time are looked up afresh. A change of pango's font map clears
// them by itself; FinalizeTextEngines clears them too.
void ClearTextEngineCaches();
// Drops the calling thread's shaped texts and keeps its fonts and their metrics, so the
// next texts drawn or measured are shaped afresh, as a page of texts never met is.
void ClearTextEngineShapes();
// Another toolkit in the process (GTK, for the real display) shares pango's font map and
// cairo's and fontconfig's caches and still holds objects in them at exit: from this call
// on, FinalizeTextEngines frees only what is ours and leaves the shared caches alone.
void ShareFontCachesWithToolkit();
TTextEngine& FixedTextEngine();

// The engine every text call uses; pango until something sets another.
TTextEngine& CurrentTextEngine();
// Makes Engine current and answers the previous one.
TTextEngine& SetTextEngine(TTextEngine& Engine);

// Switches the current engine for a scope and puts the previous one back.
class TTextEngineSaver {
 public:
  explicit TTextEngineSaver(TTextEngine& Engine) : FPrevious(SetTextEngine(Engine)) {}
  ~TTextEngineSaver() { SetTextEngine(FPrevious); }
  TTextEngineSaver(const TTextEngineSaver&) = delete;
  TTextEngineSaver& operator=(const TTextEngineSaver&) = delete;

 private:
  TTextEngine& FPrevious;
};

// The fixed engine's rules, for tests that compute expected layouts.
constexpr rtl::Integer FixedCharWidth = 7;
constexpr rtl::Integer FixedInternalLeading = 2;

}  // namespace gfx
