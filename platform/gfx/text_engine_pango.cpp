// The pango engine: real glyphs through pangocairo, fonts found by fontconfig under the
// families SubstituteFontFamily names. Metrics are hinted to whole pixels so that the
// sum of the measured pieces of a line is the measure of the line.
//
// Building a font's metrics or shaping a layout costs far more than drawing the glyphs,
// and a painted screen measures and draws the same few fonts and the same texts again and
// again, so each thread keeps what it built: one context for measuring (and one for each
// forced reading order), the metrics of each font, and the shaped texts it met last. A
// text measured is the text drawn whenever the drawing context would have shaped it
// alike: the same font options and no transform beyond a translation.
//
// Shaping a text never met is what a page of real data costs, so a plain text skips the
// PangoLayout: pango's own itemizing and shaping give its glyphs, which are drawn as
// glyph strings where the layout would have drawn them. The full layout is kept for what
// only it does: a reading order other than left to right (bidi text, or the order forced
// by the caller), tabs and control characters, soft hyphens and invisible formatting
// marks, underline and strikeout, and characters outside the basic plane; and for the
// per-character extents and the count of unknown glyphs, which are asked rarely.
//
// Itemizing is half of that shaping again, and a grid's texts are mostly of one script
// (digits, dates and sums of none) in a font that has all their characters: such a text
// is one item, the one itemizing a character of its script gives, so the item is kept per
// font and script and the text goes straight to shaping.

#include <dlfcn.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <cstdio>
#include <limits>
#include <list>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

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

// What pango ends up with on a context drawing into an image surface: the surface's own
// options under ours. The measuring contexts take the same, so the fonts they shape with
// are the very fonts a drawing context would pick, and their layouts can be drawn.
cairo_font_options_t* ImageFontOptions() {
  static cairo_font_options_t* options = [] {
    cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 1, 1);
    cairo_font_options_t* o = cairo_font_options_create();
    cairo_surface_get_font_options(surface, o);
    cairo_surface_destroy(surface);
    cairo_font_options_merge(o, FontOptions());
    return o;
  }();
  return options;
}

thread_local TPangoTextEngine::TBuildCounts build_counts;

// pango hands fontconfig's matching and sorting to a thread of its own, and every request
// it queues holds a reference to the font map it came from. A font map let go by its
// last user (a thread ending, or finalisation dropping the default one) is therefore
// freed, with its fonts and their cairo fonts, only once that thread has worked through
// the map's requests, which may be after finalisation has begun. Every font map the
// caches use is counted here until pango frees it, so that finalisation can wait for
// the last of them before it resets cairo's font caches.
class TFontMapWatch {
 public:
  void Add(PangoFontMap* Map) {
    std::lock_guard<std::mutex> lock(FLock);
    if (g_object_get_qdata(G_OBJECT(Map), Quark()) != nullptr) return;
    // Object data is released at the very end of a GObject's finalisation, after pango
    // has released the map's fonts.
    g_object_set_qdata_full(G_OBJECT(Map), Quark(), this, &TFontMapWatch::Freed);
    ++FLive;
  }

  // Whether every counted font map was freed within Limit.
  bool WaitAllFreed(std::chrono::seconds Limit) {
    std::unique_lock<std::mutex> lock(FLock);
    return FFreed.wait_for(lock, Limit, [this] { return FLive == 0; });
  }

  std::size_t Live() {
    std::lock_guard<std::mutex> lock(FLock);
    return FLive;
  }

 private:
  static GQuark Quark() {
    static const GQuark quark = g_quark_from_static_string("vd-text-engine-font-map");
    return quark;
  }

  // On whichever thread drops the map's last reference.
  static void Freed(gpointer Data) {
    auto* watch = static_cast<TFontMapWatch*>(Data);
    std::lock_guard<std::mutex> lock(watch->FLock);
    if (--watch->FLive == 0) watch->FFreed.notify_all();
  }

  std::mutex FLock;
  std::condition_variable FFreed;
  std::size_t FLive = 0;
};

// pango's thread may free a map after exit has begun, so the watch is never destroyed.
TFontMapWatch& FontMapWatch() {
  static TFontMapWatch* watch = new TFontMapWatch;
  return *watch;
}

// Where a layout takes its reading order from: its own text (as measuring does), or the
// caller, left to right or right to left (as drawing does).
enum class TOrder : char16_t { Natural, LeftToRight, RightToLeft };

// Characters whose item follows from their script alone: printable ones below the
// scripts read right to left, and the punctuation, currency signs and numero sign of the
// general punctuation block; none of them starts an emoji, changes the width class or the
// reading order. Their index in a script item's table, -1 for any other.
constexpr int kScriptTableSize = 0x590 + 0x130;
int ScriptTableIndex(char16_t C) {
  if (C < 0x20 || (C >= 0x7F && C < 0xA0) || C == 0xAD) return -1;
  if (C < 0x590) return C;
  if ((C >= 0x2010 && C <= 0x2027) || (C >= 0x2030 && C <= 0x205E) || (C >= 0x20A0 && C <= 0x20C0) || C == 0x2116)
    return 0x590 + (C - 0x2000);
  return -1;
}

// What shaping gives the characters of one script item, kept so that a text of them that
// is measured and not drawn need not be shaped. Shaping gives each glyph a rounded advance
// of its own, moved by the pairs it stands in (kerning); the advances are kept of each
// unit alone and of each pair of units met, the first glyph's advance in the pair. A unit
// is a character, or two that join into one glyph (a ligature such as "fl", which words
// built of free syllables meet often): the two are read as one unit wherever they stand
// side by side, the first pair from the left taken first. A pair that swaps a glyph or
// moves its second glyph is of no use, and neither is a run of three units whose shaping
// differs from what its two pairs say (a ligature of three, a ligature that does not form
// beside a neighbour, a contextual rule, a kerning pair that makes shaping step over the
// next one). Each run of three is shaped once when it is first met; a text whose every
// run of three shapes as its pairs say is as wide as its pairs' first advances and its
// last unit's own advance added up, which is what shaping the text gives.
class TAdvances {
 public:
  // Characters of the scripts whose glyphs stand one for a character in the simple fonts
  // of a grid, below Armenian: Latin, Greek, Cyrillic and the common signs among them.
  static constexpr char16_t kLimit = 0x530;
  // Units of a font's item kept: enough for an alphabet, its digits, its signs and the
  // ligatures its words form.
  static constexpr std::size_t kSlots = 128;

  // Whether C may be added up at all: printable, no combining mark, of a script whose
  // letters stand alone.
  static bool Simple(char16_t C) {
    if (C < 0x20 || C >= kLimit || (C >= 0x7F && C < 0xA0) || C == 0xAD) return false;
    if ((C >= 0x300 && C < 0x370) || (C >= 0x483 && C < 0x48A)) return false;
    const GUnicodeScript script = g_unichar_get_script(C);
    return script == G_UNICODE_SCRIPT_COMMON || script == G_UNICODE_SCRIPT_LATIN ||
           script == G_UNICODE_SCRIPT_GREEK || script == G_UNICODE_SCRIPT_CYRILLIC;
  }

  // The sum of the advances of Text in pango units, or -1 when it must be shaped. Shape
  // shapes a text of the item's characters into its glyph string; Covers says whether the
  // item holds for a character (its font is the first that has it).
  template <class TShape, class TCovers>
  std::int64_t Sum(std::u16string_view Text, TShape&& Shape, TCovers&& Covers) {
    const std::size_t n = Text.size();
    if (n == 0 || n > TSummedWidths::kMaxLength) return -1;
    std::int64_t sum = 0;
    int last = -1;  // the slot of the unit before
    // The pair of the two units before, whose runs of three the next unit is checked in.
    std::size_t previous = kNoPair;
    // The pair of the last unit and the character after it, when the last unit is one
    // character and the one after it stays one: found when looking whether the two join.
    std::size_t known = kNoPair;
    int current = SlotOf(Text[0], Shape, Covers);
    for (std::size_t i = 0; i < n;) {
      if (current < 0) return -1;
      int unit = current;
      std::size_t step = 1;
      std::size_t ahead = kNoPair;
      if (i + 1 < n) {
        const int following = SlotOf(Text[i + 1], Shape, Covers);
        if (following < 0) return -1;
        const std::size_t pair = PairIndex(unit, following);
        const std::int32_t advance = Pair(pair, Shape);
        if (advance <= kJoined) {
          unit = kJoined - advance;
          step = 2;
          if (i + 2 < n) current = SlotOf(Text[i + 2], Shape, Covers);
        } else {
          current = following;
          ahead = pair;
        }
      }
      if (last >= 0) {
        const std::size_t pair = step == 1 && known != kNoPair ? known : PairIndex(last, unit);
        const std::int32_t advance = Pair(pair, Shape);
        if (advance < 0) return -1;
        sum += advance;
        if (previous != kNoPair && !Triple(previous, unit, Shape)) return -1;
        previous = pair;
      }
      known = ahead;
      last = unit;
      i += step;
    }
    return sum + FAlone[static_cast<std::size_t>(last)];
  }

 private:
  static constexpr std::int32_t kUnknown = -1;
  static constexpr std::int32_t kUnusable = -2;
  // A pair of two characters that join into the unit of slot L is kept as kJoined - L.
  static constexpr std::int32_t kJoined = -3;
  static constexpr std::uint8_t kNotSimple = 0xFF;

  struct TUnit {
    char16_t Text[2] = {};
    std::uint8_t Length = 1;
  };

  static constexpr std::size_t kNoPair = ~std::size_t{0};
  static std::size_t PairIndex(int A, int B) { return static_cast<std::size_t>(A) * kSlots + static_cast<std::size_t>(B); }

  // Appends the characters of the unit of Slot to Text at At; the characters it took.
  std::size_t Put(int Slot, char16_t* At) const {
    const TUnit& unit = FUnits[static_cast<std::size_t>(Slot)];
    At[0] = unit.Text[0];
    if (unit.Length == 2) At[1] = unit.Text[1];
    return unit.Length;
  }

  // A new unit's slot, or -1 when every slot is taken.
  int Add(const TUnit& Unit, PangoGlyph Glyph, std::int32_t Width) {
    if (FUnits.size() >= kSlots) return -1;
    if (FUnits.empty()) {
      FPairs.assign(kSlots * kSlots, kUnknown);
      FUsable.assign(kSlots * kSlots * kSlots / 32, 0);
      FTriplesKnown.assign(kSlots * kSlots * kSlots / 64, 0);
    }
    FUnits.push_back(Unit);
    FGlyphs.push_back(Glyph);
    FAlone.push_back(Width);
    return static_cast<int>(FUnits.size() - 1);
  }

  // What is kept is read inline; what is met first is shaped out of line, which keeps
  // the loop over a text small.
  template <class TShape, class TCovers>
  int SlotOf(char16_t C, TShape& Shape, TCovers& Covers) {
    if (C >= kLimit) return -1;
    const std::uint8_t slot = FSlot[C];
    if (slot == 0) [[unlikely]]
      return NewSlot(C, Shape, Covers);
    return slot == kNotSimple ? -1 : slot - 1;
  }

  template <class TShape, class TCovers>
  [[gnu::noinline]] int NewSlot(char16_t C, TShape& Shape, TCovers& Covers) {
    std::uint8_t& slot = FSlot[C];
    slot = kNotSimple;
    if (!Simple(C) || FUnits.size() >= kSlots || !Covers(C)) return -1;
    const PangoGlyphString* glyphs = Shape(std::u16string_view(&C, 1));
    if (glyphs->num_glyphs != 1) return -1;
    const PangoGlyphInfo& g = glyphs->glyphs[0];
    if ((g.glyph & PANGO_GLYPH_UNKNOWN_FLAG) != 0 || g.geometry.width < 0) return -1;
    TUnit unit;
    unit.Text[0] = C;
    const int added = Add(unit, g.glyph, g.geometry.width);
    if (added < 0) return -1;
    slot = static_cast<std::uint8_t>(added + 1);
    return slot == kNotSimple ? -1 : slot - 1;
  }

  // The pair of Index (A B): the first glyph's advance in it, kUnusable, or for two
  // characters that join into one glyph, kJoined less the slot of the unit they make.
  template <class TShape>
  std::int32_t Pair(std::size_t Index, TShape& Shape) {
    const std::int32_t pair = FPairs[Index];
    if (pair == kUnknown) [[unlikely]]
      return NewPair(Index, Shape);
    return pair;
  }

  template <class TShape>
  [[gnu::noinline]] std::int32_t NewPair(std::size_t Index, TShape& Shape) {
    const auto a = static_cast<int>(Index / kSlots), b = static_cast<int>(Index % kSlots);
    char16_t text[4];
    std::size_t length = Put(a, text);
    length += Put(b, text + length);
    const PangoGlyphString* glyphs = Shape(std::u16string_view(text, length));
    std::int32_t result = kUnusable;
    if (glyphs->num_glyphs == 2 && glyphs->glyphs[0].glyph == FGlyphs[static_cast<std::size_t>(a)] &&
        glyphs->glyphs[1].glyph == FGlyphs[static_cast<std::size_t>(b)] &&
        glyphs->glyphs[1].geometry.width == FAlone[static_cast<std::size_t>(b)] &&
        glyphs->glyphs[0].geometry.width >= 0) {
      result = glyphs->glyphs[0].geometry.width;
    } else if (length == 2 && glyphs->num_glyphs == 1) {
      const PangoGlyphInfo& g = glyphs->glyphs[0];
      if ((g.glyph & PANGO_GLYPH_UNKNOWN_FLAG) == 0 && g.glyph != PANGO_GLYPH_EMPTY && g.geometry.width >= 0) {
        TUnit unit;
        unit.Text[0] = text[0];
        unit.Text[1] = text[1];
        unit.Length = 2;
        if (const int joined = Add(unit, g.glyph, g.geometry.width); joined >= 0) result = kJoined - joined;
      }
    }
    FPairs[Index] = result;
    return result;
  }

  // Whether the run of the pair AB (A B) and C shapes as its pairs say; both pairs are
  // usable.
  template <class TShape>
  bool Triple(std::size_t AB, int C, TShape& Shape) {
    const std::size_t index = AB * kSlots + static_cast<std::size_t>(C);
    if (((FUsable[index / 32] >> (index % 32)) & 1) != 0) return true;
    return NewTriple(AB, C, Shape);
  }

  // A run not found usable: one found not to be, or one not met yet, shaped now.
  template <class TShape>
  [[gnu::noinline]] bool NewTriple(std::size_t AB, int C, TShape& Shape) {
    const std::size_t index = AB * kSlots + static_cast<std::size_t>(C);
    std::uint64_t& known = FTriplesKnown[index / 64];
    const std::uint64_t bit = std::uint64_t{1} << (index % 64);
    if ((known & bit) != 0) return false;
    const auto a = static_cast<int>(AB / kSlots), b = static_cast<int>(AB % kSlots);
    char16_t text[6];
    std::size_t length = Put(a, text);
    length += Put(b, text + length);
    length += Put(C, text + length);
    const int slots[3] = {a, b, C};
    // Before shaping the run: a pair not met yet would be shaped into the same string.
    const std::int32_t widths[3] = {Pair(AB, Shape), Pair(PairIndex(b, C), Shape), FAlone[static_cast<std::size_t>(C)]};
    const PangoGlyphString* glyphs = Shape(std::u16string_view(text, length));
    bool usable = glyphs->num_glyphs == 3;
    for (int i = 0; usable && i < 3; ++i)
      usable = glyphs->glyphs[i].glyph == FGlyphs[static_cast<std::size_t>(slots[i])] &&
               glyphs->glyphs[i].geometry.width == widths[i];
    known |= bit;
    if (usable) FUsable[index / 32] |= std::uint32_t{1} << (index % 32);
    return usable;
  }

  std::vector<std::uint8_t> FSlot = std::vector<std::uint8_t>(kLimit);  // 0 not met, else slot + 1 or kNotSimple
  std::vector<TUnit> FUnits;                                             // by slot
  std::vector<PangoGlyph> FGlyphs;
  std::vector<std::int32_t> FAlone;
  std::vector<std::int32_t> FPairs;  // kSlots × kSlots, made with the first slot
  // A bit for each of kSlots³ runs of three: usable; apart from whether it was shaped,
  // which only a run not usable asks, so a text read touches half as much.
  std::vector<std::uint32_t> FUsable;
  std::vector<std::uint64_t> FTriplesKnown;
};

// The item itemizing gives a text of one script in a font, and which characters it holds
// for: those whose first font in the font set of the item's language is the item's font.
struct TScriptItem {
  GUnicodeScript Script = G_UNICODE_SCRIPT_COMMON;
  PangoAnalysis Analysis{};  // Analysis.font referenced; null when such texts are itemized
  PangoFontset* Fontset = nullptr;
  std::vector<std::int8_t> Covers = std::vector<std::int8_t>(kScriptTableSize);  // 0 not known yet, 1 yes, -1 no
  std::unique_ptr<TAdvances> Advances;  // made when a text of the item is first measured alone

  TScriptItem() = default;
  TScriptItem(const TScriptItem&) = delete;
  TScriptItem& operator=(const TScriptItem&) = delete;
  ~TScriptItem() {
    if (Analysis.font != nullptr) g_object_unref(Analysis.font);
    if (Fontset != nullptr) g_object_unref(Fontset);
  }
};

struct TFontEntry {
  std::uint32_t Id = 0;
  PangoFontDescription* Desc = nullptr;
  PangoAttrList* Attrs = nullptr;      // underline and strikeout, null for neither
  PangoAttrList* Itemizing = nullptr;  // the description alone, for itemizing without a layout
  std::vector<std::unique_ptr<TScriptItem>> ScriptItems;
  bool HaveMetric = false;
  TTextMetric Metric;  // all but the charset, which is the caller's
  bool HaveSummed = false;
  std::unique_ptr<TSummedWidths> Summed;  // null: no character of the font adds up
  // For texts added up from advances: the script each character met is of, and the item
  // of each script, so that such a text is not itemized, not even as KnownItem does.
  struct TAddedScripts {
    enum : std::int8_t { kNotMet, kCommon, kLatin, kGreek, kCyrillic, kOther };
    std::vector<std::int8_t> Of = std::vector<std::int8_t>(TAdvances::kLimit);
    TScriptItem* Items[kOther] = {};
  };
  std::unique_ptr<TAddedScripts> AddedScripts;

  TFontEntry() = default;
  TFontEntry(TFontEntry&& Other) noexcept { *this = std::move(Other); }
  TFontEntry& operator=(TFontEntry&& Other) noexcept {
    std::swap(Id, Other.Id);
    std::swap(Desc, Other.Desc);
    std::swap(Attrs, Other.Attrs);
    std::swap(Itemizing, Other.Itemizing);
    std::swap(ScriptItems, Other.ScriptItems);
    std::swap(HaveMetric, Other.HaveMetric);
    std::swap(Metric, Other.Metric);
    std::swap(HaveSummed, Other.HaveSummed);
    std::swap(Summed, Other.Summed);
    std::swap(AddedScripts, Other.AddedScripts);
    return *this;
  }
  ~TFontEntry() {
    if (Desc != nullptr) pango_font_description_free(Desc);
    if (Attrs != nullptr) pango_attr_list_unref(Attrs);
    if (Itemizing != nullptr) pango_attr_list_unref(Itemizing);
  }
};

// One item of a text shaped without a layout: its font, its glyphs and where they start,
// in pango units from the start of the text.
struct TGlyphRun {
  PangoFont* Font = nullptr;
  PangoGlyphString* Glyphs = nullptr;
  int X = 0;

  TGlyphRun() = default;
  TGlyphRun(TGlyphRun&& Other) noexcept { *this = std::move(Other); }
  TGlyphRun& operator=(TGlyphRun&& Other) noexcept {
    std::swap(Font, Other.Font);
    std::swap(Glyphs, Other.Glyphs);
    std::swap(X, Other.X);
    return *this;
  }
  ~TGlyphRun() {
    if (Glyphs != nullptr) pango_glyph_string_free(Glyphs);
    if (Font != nullptr) g_object_unref(Font);
  }
};

// A shaped text: its glyph runs when it was shaped without a layout, its layout when it
// needed one (or once something only a layout answers was asked of it), or both.
struct TRunEntry {
  PangoLayout* Layout = nullptr;
  std::vector<TGlyphRun> Runs;
  rtl::Integer Width = 0;
  double Baseline = 0;       // from the top of the text's line, in pixels
  bool RightToLeft = false;  // the reading order the text resolved to
  bool HaveCumulative = false;
  std::vector<rtl::Integer> Cumulative;

  TRunEntry() = default;
  TRunEntry(TRunEntry&& Other) noexcept { *this = std::move(Other); }
  TRunEntry& operator=(TRunEntry&& Other) noexcept {
    std::swap(Layout, Other.Layout);
    std::swap(Runs, Other.Runs);
    std::swap(Width, Other.Width);
    std::swap(Baseline, Other.Baseline);
    std::swap(RightToLeft, Other.RightToLeft);
    std::swap(HaveCumulative, Other.HaveCumulative);
    std::swap(Cumulative, Other.Cumulative);
    return *this;
  }
  ~TRunEntry() {
    if (Layout != nullptr) g_object_unref(Layout);
  }
};

// Whether a text read in its natural order needs what only a full layout does (see the
// top of the file): a character that may read right to left or set the reading order,
// one the layout treats as a tab, a line or paragraph break or a control, a soft hyphen
// or an invisible formatting mark, or a surrogate (emoji sequences, the planes above).
bool NeedsLayout(std::u16string_view Text) {
  for (const char16_t c : Text) {
    if (c < 0x20 || (c >= 0x7F && c < 0xA0) || c == 0xAD) return true;
    if (c < 0x0590) continue;
    if (c < 0x0900) return true;  // Hebrew, Arabic, Syriac, Thaana, N'Ko and their neighbours
    if (c >= 0x200B && c <= 0x200F) return true;
    if (c >= 0x2028 && c <= 0x202E) return true;
    if (c >= 0x2060 && c <= 0x206F) return true;
    if (c >= 0xD800 && c <= 0xDFFF) return true;
    if (c >= 0xFB1D && c <= 0xFDFF) return true;
    if (c >= 0xFE70 && c <= 0xFEFF) return true;
    if (c >= 0xFFF9 && c <= 0xFFFB) return true;
  }
  return false;
}

// What numbers, sums and dates are written with, digits first; those of them a font
// shapes each as its own glyph, whatever stands beside, measure by adding up.
constexpr std::u16string_view kSummable = u"0123456789.,-\u00a0 +/:$%()\u20ac";
static_assert(TSummedWidths::kUnit == PANGO_SCALE);

// A text over Alphabet that holds every run of three of its characters: each one appears
// once in the cycle of a de Bruijn sequence, whose first two characters close it at the end.
std::u16string EveryRunOfThree(std::u16string_view Alphabet) {
  constexpr int kOrder = 3;
  const int k = static_cast<int>(Alphabet.size());
  std::u16string text;
  int a[kOrder + 1] = {};
  // The Lyndon words of length dividing the order, in order, make the cycle.
  auto lyndon = [&](auto& Self, int T, int P) -> void {
    if (T > kOrder) {
      if (kOrder % P == 0)
        for (int j = 1; j <= P; ++j) text += Alphabet[static_cast<std::size_t>(a[j])];
      return;
    }
    a[T] = a[T - P];
    Self(Self, T + 1, P);
    for (int j = a[T - P] + 1; j < k; ++j) {
      a[T] = j;
      Self(Self, T + 1, T);
    }
  };
  lyndon(lyndon, 1, 1);
  text += text.substr(0, kOrder - 1);
  return text;
}

// Entries under a string key, the least recently used dropped first once there are more
// than MaxCount of them or their keys hold more than MaxUnits characters together.
template <class Value>
class TLruCache {
 public:
  TLruCache(std::size_t MaxCount, std::size_t MaxUnits) : FMaxCount(MaxCount), FMaxUnits(MaxUnits) {}
  TLruCache(const TLruCache&) = delete;
  TLruCache& operator=(const TLruCache&) = delete;

  Value* Find(std::u16string_view Key) {
    auto it = FIndex.find(Key);
    if (it == FIndex.end()) return nullptr;
    FOrder.splice(FOrder.begin(), FOrder, it->second);
    return &it->second->second;
  }

  // Key must not be present. The answer stays valid until the next Insert or Clear.
  Value& Insert(std::u16string_view Key, Value V) {
    FOrder.emplace_front(std::u16string(Key), std::move(V));
    FIndex.emplace(FOrder.front().first, FOrder.begin());
    FUnits += Key.size();
    while (FOrder.size() > 1 && (FOrder.size() > FMaxCount || FUnits > FMaxUnits)) {
      FUnits -= FOrder.back().first.size();
      FIndex.erase(FOrder.back().first);
      FOrder.pop_back();
    }
    return FOrder.front().second;
  }

  void Clear() {
    FIndex.clear();
    FOrder.clear();
    FUnits = 0;
  }

  std::size_t Size() const { return FOrder.size(); }

 private:
  using TNode = std::pair<std::u16string, Value>;
  std::list<TNode> FOrder;  // most recent first; nodes never move, so the index can view their keys
  std::unordered_map<std::u16string_view, typename std::list<TNode>::iterator> FIndex;
  std::size_t FMaxCount;
  std::size_t FMaxUnits;
  std::size_t FUnits = 0;
};

// A grid's page holds some hundreds of runs and a form a few dozen fonts; a repaint finds
// all of them, and the bound keeps a thread's layouts to a few megabytes.
constexpr std::size_t kMaxRuns = 2048;
constexpr std::size_t kMaxRunUnits = 64 * 1024;
constexpr std::size_t kMaxFonts = 64;
// Longer texts (a document's paragraph) are shaped each time and not kept.
constexpr std::size_t kMaxCachedText = 1024;

class TPangoCache {
 public:
  ~TPangoCache() { Clear(); }

  void Clear() {
    FRuns.Clear();
    FUncached = TRunEntry{};
    if (FScratch != nullptr) {
      pango_glyph_string_free(FScratch);
      FScratch = nullptr;
    }
    FFonts.Clear();
    ++FFontsGone;
    for (TRecent& r : FRecent) r = TRecent{};
    for (PangoContext*& context : FContexts)
      if (context != nullptr) {
        g_object_unref(context);
        context = nullptr;
      }
    FFontMap = nullptr;
  }

  // Counts the times font entries may have gone: an entry found is good until it changes.
  std::uint64_t FontsGone() const { return FFontsGone; }

  void ClearShapes() {
    FRuns.Clear();
    FUncached = TRunEntry{};
  }

  // The width of Text in Font read in its natural order, shaped as ShapeDirect shapes it
  // but into glyphs kept for the next text, so nothing is built for it or kept; -1 for a
  // text only a layout shapes, which the caller takes through Run. The logical width of
  // glyphs is the sum of their advances, which is all a measure needs of their extents.
  rtl::Integer ShapedWidth(TFontEntry& Font, std::u16string_view Text) {
    if (Font.Attrs != nullptr || NeedsLayout(Text)) return -1;
    if (FScratch == nullptr) FScratch = pango_glyph_string_new();
    TScriptItem* known = KnownItem(Font, Text);
    if (known != nullptr) {
      if (const rtl::Integer width = SummedAdvances(*known, Text); width >= 0) return width;
    }
    FUtf8.resize(3 * Text.size());
    FUtf8.resize(rtl::Utf16ToUtf8(Text, FUtf8.data()));
    const char* utf8 = FUtf8.data();
    const int length = static_cast<int>(FUtf8.size());
    if (known != nullptr) {
      ++build_counts.Layouts;
      pango_shape_with_flags(utf8, length, utf8, length, &known->Analysis, FScratch, ShapeFlags());
      return PANGO_PIXELS(pango_glyph_string_get_width(FScratch));
    }
    ++build_counts.Itemized;
    GList* items =
        pango_itemize_with_base_dir(Context(TOrder::Natural), PANGO_DIRECTION_LTR, utf8, 0, length, Itemizing(Font), nullptr);
    bool direct = items != nullptr;
    for (GList* i = items; i != nullptr; i = i->next) {
      const PangoAnalysis& analysis = static_cast<PangoItem*>(i->data)->analysis;
      if (analysis.level != 0 || analysis.font == nullptr) direct = false;
    }
    int x = 0;
    if (direct) {
      ++build_counts.Layouts;
      const PangoShapeFlags flags = ShapeFlags();
      for (GList* i = items; i != nullptr; i = i->next) {
        auto* item = static_cast<PangoItem*>(i->data);
        pango_shape_with_flags(utf8 + item->offset, item->length, utf8, length, &item->analysis, FScratch, flags);
        x += pango_glyph_string_get_width(FScratch);
      }
    }
    g_list_free_full(items, reinterpret_cast<GDestroyNotify>(pango_item_free));
    return direct ? PANGO_PIXELS(x) : -1;
  }

  // The width of Text, all of whose characters Item holds for, from the advances kept of
  // its characters, pairs and runs of three; -1 when it must be shaped.
  rtl::Integer SummedAdvances(TScriptItem& Item, std::u16string_view Text) {
    if (!Item.Advances) Item.Advances = std::make_unique<TAdvances>();
    if (FScratch == nullptr) FScratch = pango_glyph_string_new();
    const std::int64_t sum = Item.Advances->Sum(
        Text,
        [&](std::u16string_view Piece) {
          ++build_counts.Advances;
          const std::string piece = rtl::StringToUtf8(Piece);
          const int length = static_cast<int>(piece.size());
          pango_shape_with_flags(piece.data(), length, piece.data(), length, &Item.Analysis, FScratch, ShapeFlags());
          return FScratch;
        },
        // A character of another script would be another item when itemized: it is
        // never one of this item's units, so a text that holds one is shaped.
        [&](char16_t C) {
          const GUnicodeScript script = g_unichar_get_script(C);
          return (script == G_UNICODE_SCRIPT_COMMON || script == Item.Script) && Covers(Item, C);
        });
    return sum >= 0 ? PANGO_PIXELS(sum) : -1;
  }

  // The width of Text when it is added up from advances kept, -1 when it must be shaped:
  // the item is the one KnownItem finds, from the characters' scripts kept per font.
  rtl::Integer AddedWidth(TFontEntry& Font, std::u16string_view Text) {
    using TScripts = TFontEntry::TAddedScripts;
    if (Font.Attrs != nullptr || Text.empty()) return -1;
    if (!Font.AddedScripts) Font.AddedScripts = std::make_unique<TScripts>();
    TScripts& scripts = *Font.AddedScripts;
    // The text's script is its first character's that is not common to all; the item's
    // units are of that script or of none, so adding up finds a character of another.
    std::int8_t script = TScripts::kCommon;
    char16_t sample = Text.front();
    for (const char16_t c : Text) {
      if (c >= TAdvances::kLimit) return -1;
      std::int8_t& of = scripts.Of[c];
      if (of == TScripts::kNotMet) of = ScriptClass(c);
      if (of == TScripts::kCommon) continue;
      if (of == TScripts::kOther) return -1;
      script = of;
      sample = c;
      break;
    }
    TScriptItem*& item = scripts.Items[script];
    if (item == nullptr) {
      constexpr GUnicodeScript kScripts[] = {G_UNICODE_SCRIPT_COMMON, G_UNICODE_SCRIPT_COMMON, G_UNICODE_SCRIPT_LATIN,
                                             G_UNICODE_SCRIPT_GREEK, G_UNICODE_SCRIPT_CYRILLIC};
      // The sample itemized for the item: the text's first character of the script.
      item = ScriptItemOf(Font, kScripts[script], sample);
    }
    if (item->Analysis.font == nullptr) return -1;
    return SummedAdvances(*item, Text);
  }

  static std::int8_t ScriptClass(char16_t C) {
    using TScripts = TFontEntry::TAddedScripts;
    if (!TAdvances::Simple(C)) return TScripts::kOther;
    switch (g_unichar_get_script(C)) {
      case G_UNICODE_SCRIPT_COMMON:
        return TScripts::kCommon;
      case G_UNICODE_SCRIPT_LATIN:
        return TScripts::kLatin;
      case G_UNICODE_SCRIPT_GREEK:
        return TScripts::kGreek;
      case G_UNICODE_SCRIPT_CYRILLIC:
        return TScripts::kCyrillic;
      default:
        return TScripts::kOther;
    }
  }

  // The width of a text shaped and let go where it can be. What is kept is not looked
  // in: the caller keeps its answers, so a text it asks for is nearly always new, and a
  // look-up would only add a miss to each.
  rtl::Integer WidthOnce(TFontEntry& Font, std::u16string_view Text) {
    const rtl::Integer width = ShapedWidth(Font, Text);
    return width >= 0 ? width : Run(Font, Text, TOrder::Natural).Width;
  }

  // The characters of Font whose texts are as wide as their advances added up, found once
  // per font; null for none.
  const TSummedWidths* Summed(TFontEntry& Font) {
    if (!Font.HaveSummed) {
      Font.HaveSummed = true;
      Font.Summed = FindSummed(Font);
    }
    return Font.Summed.get();
  }

  // A text of characters of kSummable that all have the known item shapes into one glyph
  // a character, each the glyph it has alone, unless the font kerns, joins or swaps some
  // of them. Shaping one text that holds every pair and triple of them shows whether it
  // does. If it does, each character in turn, the least common first, is shaped beside
  // every other one still kept and left out if that does not add up, so a pair costs its
  // later character and the digits go last; what is left must pass the whole check again.
  // A contextual rule that only a run of four or more of them sets off would go unseen;
  // fonts keep such rules for letters.
  std::unique_ptr<TSummedWidths> FindSummed(TFontEntry& Font) {
    // Underline and strikeout are drawn by a layout, which measures them.
    if (Font.Attrs != nullptr) return nullptr;
    std::u16string set;
    for (const char16_t c : kSummable)
      if (KnownItem(Font, std::u16string_view(&c, 1)) != nullptr) set += c;
    const TScriptItem* item = set.empty() ? nullptr : KnownItem(Font, set);
    if (item == nullptr) return nullptr;
    // The glyphs of Text in the font's item, as ShapedWidth shapes it. A string of its own
    // each time: pango reallocates a string to its whole room at every shaping.
    auto shape = [&](std::u16string_view Text) {
      ++build_counts.Layouts;
      const std::string utf8 = rtl::StringToUtf8(Text);
      const int length = static_cast<int>(utf8.size());
      PangoGlyphString* glyphs = pango_glyph_string_new();
      pango_shape_with_flags(utf8.data(), length, utf8.data(), length, &item->Analysis, glyphs, ShapeFlags());
      return std::unique_ptr<PangoGlyphString, void (*)(PangoGlyphString*)>(glyphs, pango_glyph_string_free);
    };
    // Each character alone: one glyph the font has, of an advance of its own.
    std::vector<PangoGlyphInfo> alone;
    std::u16string kept;
    for (const char16_t c : set) {
      const auto glyphs = shape(std::u16string_view(&c, 1));
      const PangoGlyphInfo& g = glyphs->glyphs[0];
      if (glyphs->num_glyphs == 1 && (g.glyph & PANGO_GLYPH_UNKNOWN_FLAG) == 0 && g.glyph != PANGO_GLYPH_EMPTY &&
          g.geometry.width >= 0 && g.geometry.x_offset == 0 && g.geometry.y_offset == 0) {
        kept += c;
        alone.push_back(g);
      }
    }
    // Whether Text, of characters of kept, shapes into the glyphs they have alone.
    auto adds_up = [&](std::u16string_view Text) {
      const auto glyphs = shape(Text);
      if (glyphs->num_glyphs != static_cast<int>(Text.size())) return false;
      for (std::size_t i = 0; i < Text.size(); ++i) {
        const PangoGlyphInfo& own = alone[kept.find(Text[i])];
        const PangoGlyphInfo& got = glyphs->glyphs[i];
        if (got.glyph != own.glyph || got.geometry.width != own.geometry.width || got.geometry.x_offset != 0 ||
            got.geometry.y_offset != 0)
          return false;
      }
      return true;
    };
    set = kept;
    bool sums = !set.empty() && adds_up(EveryRunOfThree(set));
    if (!set.empty() && !sums) {
      for (std::size_t i = set.size(); i-- > 0;) {
        std::u16string beside(1, set[i]);
        for (const char16_t c : set) {
          beside += c;
          beside += set[i];
        }
        if (!adds_up(beside)) set.erase(i, 1);
      }
      sums = !set.empty() && adds_up(EveryRunOfThree(set));
    }
    if (!sums) return nullptr;
    auto summed = std::make_unique<TSummedWidths>();
    for (const char16_t c : set) summed->Set(c, alone[kept.find(c)].geometry.width);
    return summed;
  }

  // Drops everything once pango's font map is another or has changed (fonts installed,
  // fontconfig reconfigured): what was built from the old one may no longer be right.
  void Check() {
    PangoFontMap* map = pango_cairo_font_map_get_default();
    const guint serial = pango_font_map_get_serial(map);
    if (map == FFontMap && serial == FSerial) return;
    Clear();
    FontMapWatch().Add(map);
    FFontMap = map;
    FSerial = serial;
  }

  PangoContext* Context(TOrder Order) {
    PangoContext*& context = FContexts[static_cast<int>(Order)];
    if (context == nullptr) {
      context = NewContext();
      if (Order != TOrder::Natural)
        pango_context_set_base_dir(context, Order == TOrder::RightToLeft ? PANGO_DIRECTION_RTL : PANGO_DIRECTION_LTR);
    }
    return context;
  }

  // The context drawing falls back to when a layout shaped for measuring would not draw
  // as a context of the cairo_t's own would have shaped it.
  PangoContext* DrawingContext() {
    PangoContext*& context = FContexts[kDrawing];
    if (context == nullptr) context = NewContext(FontOptions());
    return context;
  }

  // The entry of a font: its key is the family after substitution, the em and the style
  // bits; every context measures at ScreenPixelsPerInch, and the charset and pitch change
  // nothing pango does. The few descriptions met last skip the substitution.
  TFontEntry& Font(const TFontDescription& Font) {
    for (TRecent& r : FRecent)
      if (r.Entry != nullptr && r.Height == Font.Height && r.Style == Font.Style && r.Name == Font.Name) {
        // Finding it again keeps it from being the next one evicted.
        return *FFonts.Find(r.Key);
      }
    const rtl::String family = SubstituteFontFamily(Font.Name);
    const rtl::Integer em = FontEmHeight(Font);
    std::u16string key;
    key += static_cast<char16_t>(em & 0xFFFF);
    key += static_cast<char16_t>((em >> 16) & 0xFFFF);
    key +=
        static_cast<char16_t>((Font.Style.Contains(fsBold) ? 1 : 0) | (Font.Style.Contains(fsItalic) ? 2 : 0) |
                              (Font.Style.Contains(fsUnderline) ? 4 : 0) | (Font.Style.Contains(fsStrikeOut) ? 8 : 0));
    key += family;
    TFontEntry* entry = FFonts.Find(key);
    if (entry == nullptr) {
      TFontEntry fresh;
      fresh.Id = ++FNextFontId;
      fresh.Desc = pango_font_description_new();
      pango_font_description_set_family(fresh.Desc, rtl::StringToUtf8(family).c_str());
      pango_font_description_set_absolute_size(fresh.Desc, static_cast<double>(em) * PANGO_SCALE);
      pango_font_description_set_weight(fresh.Desc,
                                        Font.Style.Contains(fsBold) ? PANGO_WEIGHT_BOLD : PANGO_WEIGHT_NORMAL);
      pango_font_description_set_style(fresh.Desc,
                                       Font.Style.Contains(fsItalic) ? PANGO_STYLE_ITALIC : PANGO_STYLE_NORMAL);
      if (Font.Style.Contains(fsUnderline) || Font.Style.Contains(fsStrikeOut)) {
        fresh.Attrs = pango_attr_list_new();
        if (Font.Style.Contains(fsUnderline))
          pango_attr_list_insert(fresh.Attrs, pango_attr_underline_new(PANGO_UNDERLINE_SINGLE));
        if (Font.Style.Contains(fsStrikeOut)) pango_attr_list_insert(fresh.Attrs, pango_attr_strikethrough_new(TRUE));
      }
      // An eviction may take an entry the recent list, or a measurer, points at.
      for (TRecent& r : FRecent) r = TRecent{};
      ++FFontsGone;
      entry = &FFonts.Insert(key, std::move(fresh));
    }
    TRecent& slot = FRecent[FNextRecent++ % std::size(FRecent)];
    slot.Name = Font.Name;
    slot.Height = Font.Height;
    slot.Style = Font.Style;
    slot.Key = std::move(key);
    slot.Entry = entry;
    return *entry;
  }

  const TTextMetric& Metric(TFontEntry& Font) {
    if (!Font.HaveMetric) {
      ++build_counts.Metrics;
      PangoFontMetrics* metrics = pango_context_get_metrics(Context(TOrder::Natural), Font.Desc, nullptr);
      TTextMetric& tm = Font.Metric;
      tm.tmAscent = PANGO_PIXELS_CEIL(pango_font_metrics_get_ascent(metrics));
      tm.tmDescent = PANGO_PIXELS_CEIL(pango_font_metrics_get_descent(metrics));
      tm.tmHeight = tm.tmAscent + tm.tmDescent;
      const rtl::Integer em = pango_font_description_get_size(Font.Desc) / PANGO_SCALE;
      tm.tmInternalLeading = std::max(0, tm.tmHeight - em);
      tm.tmExternalLeading = 0;
      tm.tmAveCharWidth = std::max(1, PANGO_PIXELS(pango_font_metrics_get_approximate_char_width(metrics)));
      pango_font_metrics_unref(metrics);
      tm.tmMaxCharWidth = std::max(tm.tmAveCharWidth, Run(Font, u"W", TOrder::Natural).Width);
      tm.tmWeight = pango_font_description_get_weight(Font.Desc) == PANGO_WEIGHT_BOLD ? 700 : 400;
      tm.tmItalic = pango_font_description_get_style(Font.Desc) == PANGO_STYLE_ITALIC ? 1 : 0;
      Font.HaveMetric = true;
    }
    return Font.Metric;
  }

  // The layout of Text in Font read in Order; drawing asks for a side, and gets the layout
  // measuring made when the text reads that way by itself.
  TRunEntry& Run(TFontEntry& Font, std::u16string_view Text, TOrder Order) {
    TRunEntry* natural = Find(Font, Text, TOrder::Natural);
    std::string utf8;
    if (natural == nullptr) {
      utf8 = rtl::StringToUtf8(Text);
      TRunEntry entry;
      if (Font.Attrs != nullptr || NeedsLayout(Text) || !ShapeDirect(Font, Text, utf8, entry))
        entry = Shape(Context(TOrder::Natural), Font, utf8, false);
      natural = &Store(Font, Text, TOrder::Natural, std::move(entry));
    }
    if (Order == TOrder::Natural || natural->RightToLeft == (Order == TOrder::RightToLeft)) return *natural;
    if (TRunEntry* forced = Find(Font, Text, Order)) return *forced;
    if (utf8.empty()) utf8 = rtl::StringToUtf8(Text);
    return Store(Font, Text, Order, Shape(Context(Order), Font, utf8, true));
  }

  // The layout of a text read in its natural order, built now if it was shaped without.
  PangoLayout* Layout(const TFontEntry& Font, std::u16string_view Text, TRunEntry& Run) {
    if (Run.Layout == nullptr) Run.Layout = NewLayout(Context(TOrder::Natural), Font, rtl::StringToUtf8(Text), false);
    return Run.Layout;
  }

  // A layout as the uncached engine built it; the caller owns it.
  static PangoLayout* NewLayout(PangoContext* Context, const TFontEntry& Font, const std::string& Utf8, bool Forced) {
    ++build_counts.Layouts;
    ++build_counts.FullLayouts;
    PangoLayout* layout = pango_layout_new(Context);
    pango_layout_set_font_description(layout, Font.Desc);
    if (Font.Attrs != nullptr) pango_layout_set_attributes(layout, Font.Attrs);
    pango_layout_set_single_paragraph_mode(layout, TRUE);
    if (Forced) pango_layout_set_auto_dir(layout, FALSE);
    pango_layout_set_text(layout, Utf8.data(), static_cast<int>(Utf8.size()));
    return layout;
  }

 private:
  static constexpr int kDrawing = 3;

  struct TRecent {
    rtl::String Name;
    rtl::Integer Height = 0;
    TFontStyles Style;
    std::u16string Key;
    TFontEntry* Entry = nullptr;
  };

  PangoContext* NewContext(const cairo_font_options_t* Options = ImageFontOptions()) {
    ++build_counts.Contexts;
    PangoFontMap* map = pango_cairo_font_map_get_default();
    if (FFontMap == nullptr) {
      FontMapWatch().Add(map);
      FFontMap = map;
      FSerial = pango_font_map_get_serial(map);
    }
    PangoContext* context = pango_font_map_create_context(map);
    pango_cairo_context_set_resolution(context, ScreenPixelsPerInch);
    pango_cairo_context_set_font_options(context, Options);
    return context;
  }

  static TRunEntry Shape(PangoContext* Context, const TFontEntry& Font, const std::string& Utf8, bool Forced) {
    TRunEntry entry;
    entry.Layout = NewLayout(Context, Font, Utf8, Forced);
    PangoRectangle logical;
    pango_layout_get_extents(entry.Layout, nullptr, &logical);
    entry.Width = PANGO_PIXELS(logical.width);
    entry.Baseline = static_cast<double>(pango_layout_get_baseline(entry.Layout)) / PANGO_SCALE;
    entry.RightToLeft = pango_layout_line_get_resolved_direction(pango_layout_get_line_readonly(entry.Layout, 0)) ==
                        PANGO_DIRECTION_RTL;
    return entry;
  }

  // The glyphs the natural layout of a text would hold, got from the calls the layout
  // makes: itemizing under the font's description with the context's language, and
  // shaping each item in the text around it with positions rounded. False, with nothing
  // kept, when an item would not read left to right after all or has no font.
  bool ShapeDirect(TFontEntry& Font, std::u16string_view Text, const std::string& Utf8, TRunEntry& Entry) {
    PangoContext* context = Context(TOrder::Natural);
    const int length = static_cast<int>(Utf8.size());
    if (const TScriptItem* known = KnownItem(Font, Text)) {
      ++build_counts.Layouts;
      TGlyphRun& run = Entry.Runs.emplace_back();
      run.Glyphs = pango_glyph_string_new();
      run.Font = PANGO_FONT(g_object_ref(known->Analysis.font));
      pango_shape_with_flags(Utf8.data(), length, Utf8.data(), length, &known->Analysis, run.Glyphs, ShapeFlags());
      PangoRectangle logical;
      pango_glyph_string_extents(run.Glyphs, run.Font, nullptr, &logical);
      Entry.Width = PANGO_PIXELS(logical.width);
      Entry.Baseline = static_cast<double>(-logical.y) / PANGO_SCALE;
      Entry.RightToLeft = false;
      return true;
    }
    ++build_counts.Itemized;
    GList* items =
        pango_itemize_with_base_dir(context, PANGO_DIRECTION_LTR, Utf8.data(), 0, length, Itemizing(Font), nullptr);
    // An item without a font (no font found at all) is left to the layout too, which
    // draws what pango draws for it.
    bool direct = items != nullptr;
    for (GList* i = items; i != nullptr; i = i->next) {
      const PangoAnalysis& analysis = static_cast<PangoItem*>(i->data)->analysis;
      if (analysis.level != 0 || analysis.font == nullptr) direct = false;
    }
    int x = 0;
    int ascent = std::numeric_limits<int>::min();
    if (direct) {
      ++build_counts.Layouts;
      const PangoShapeFlags flags = ShapeFlags();
      Entry.Runs.reserve(g_list_length(items));
      for (GList* i = items; i != nullptr; i = i->next) {
        auto* item = static_cast<PangoItem*>(i->data);
        TGlyphRun& run = Entry.Runs.emplace_back();
        run.Glyphs = pango_glyph_string_new();
        run.Font = PANGO_FONT(g_object_ref(item->analysis.font));
        run.X = x;
        pango_shape_with_flags(Utf8.data() + item->offset, item->length, Utf8.data(), length, &item->analysis,
                               run.Glyphs, flags);
        PangoRectangle logical;
        pango_glyph_string_extents(run.Glyphs, run.Font, nullptr, &logical);
        x += logical.width;
        ascent = std::max(ascent, -logical.y);
      }
    }
    g_list_free_full(items, reinterpret_cast<GDestroyNotify>(pango_item_free));
    if (!direct) return false;
    Entry.Width = PANGO_PIXELS(x);
    Entry.Baseline = static_cast<double>(ascent) / PANGO_SCALE;
    Entry.RightToLeft = false;
    return true;
  }

  static PangoAttrList* Itemizing(TFontEntry& Font) {
    if (Font.Itemizing == nullptr) {
      Font.Itemizing = pango_attr_list_new();
      pango_attr_list_insert(Font.Itemizing, pango_attr_font_desc_new(Font.Desc));
    }
    return Font.Itemizing;
  }

  PangoShapeFlags ShapeFlags() {
    return pango_context_get_round_glyph_positions(Context(TOrder::Natural)) ? PANGO_SHAPE_ROUND_POSITIONS
                                                                             : PANGO_SHAPE_NONE;
  }

  // The one item itemizing Text would give, when its characters are all of one script (or
  // of none) and the font's item of that script holds for each of them; null otherwise.
  TScriptItem* KnownItem(TFontEntry& Font, std::u16string_view Text) {
    GUnicodeScript script = G_UNICODE_SCRIPT_COMMON;
    char16_t sample = Text.front();
    for (const char16_t c : Text) {
      if (ScriptTableIndex(c) < 0) return nullptr;
      const GUnicodeScript s = g_unichar_get_script(c);
      if (s == G_UNICODE_SCRIPT_COMMON || s == G_UNICODE_SCRIPT_INHERITED) continue;
      if (script == G_UNICODE_SCRIPT_COMMON) {
        script = s;
        sample = c;
      } else if (s != script) {
        return nullptr;
      }
    }
    // Marks alone make an item of their own kind; itemizing says which.
    if (script == G_UNICODE_SCRIPT_COMMON && g_unichar_get_script(sample) != G_UNICODE_SCRIPT_COMMON) return nullptr;
    TScriptItem* item = ScriptItemOf(Font, script, sample);
    if (item->Analysis.font == nullptr) return nullptr;
    for (const char16_t c : Text)
      if (!Covers(*item, c)) return nullptr;
    return item;
  }

  // The item of Script in Font, made from itemizing Sample the first time.
  TScriptItem* ScriptItemOf(TFontEntry& Font, GUnicodeScript Script, char16_t Sample) {
    for (const std::unique_ptr<TScriptItem>& i : Font.ScriptItems)
      if (i->Script == Script) return i.get();
    return NewScriptItem(Font, Script, Sample);
  }

  // Whether Item, which has a font, holds for C, a character of its script or of none.
  static bool Covers(TScriptItem& Item, char16_t C) {
    const int index = ScriptTableIndex(C);
    if (index < 0) return false;
    std::int8_t& covers = Item.Covers[static_cast<std::size_t>(index)];
    if (covers == 0) {
      PangoFont* first = pango_fontset_get_font(Item.Fontset, C);
      covers = first == Item.Analysis.font && pango_font_has_char(first, C) ? 1 : -1;
      g_object_unref(first);
    }
    return covers > 0;
  }

  // The item of Script in Font, from itemizing Sample, a character of it; one that could
  // not stand for every text of the script has no font.
  TScriptItem* NewScriptItem(TFontEntry& Font, GUnicodeScript Script, char16_t Sample) {
    auto item = std::make_unique<TScriptItem>();
    item->Script = Script;
    PangoContext* context = Context(TOrder::Natural);
    const std::string utf8 = rtl::StringToUtf8(std::u16string_view(&Sample, 1));
    GList* items = pango_itemize_with_base_dir(context, PANGO_DIRECTION_LTR, utf8.data(), 0,
                                               static_cast<int>(utf8.size()), Itemizing(Font), nullptr);
    if (items != nullptr && items->next == nullptr) {
      const PangoAnalysis& analysis = static_cast<PangoItem*>(items->data)->analysis;
      // Its flags are kept as they are but must ask nothing of the shaping (a centred
      // baseline, an ellipsis, a hyphen).
      constexpr guint8 kShapingFlags =
          PANGO_ANALYSIS_FLAG_CENTERED_BASELINE | PANGO_ANALYSIS_FLAG_IS_ELLIPSIS | PANGO_ANALYSIS_FLAG_NEED_HYPHEN;
      if (analysis.font != nullptr && analysis.level == 0 && analysis.extra_attrs == nullptr &&
          (analysis.flags & kShapingFlags) == 0) {
        // The font set itemizing chose from: the context's description under the font's,
        // in the item's language.
        PangoFontDescription* desc = pango_font_description_copy(pango_context_get_font_description(context));
        pango_font_description_merge(desc, Font.Desc, TRUE);
        item->Fontset = pango_context_load_fontset(context, desc, analysis.language);
        pango_font_description_free(desc);
        if (item->Fontset != nullptr) {
          item->Analysis = analysis;
          item->Analysis.font = PANGO_FONT(g_object_ref(analysis.font));
        }
      }
    }
    g_list_free_full(items, reinterpret_cast<GDestroyNotify>(pango_item_free));
    Font.ScriptItems.push_back(std::move(item));
    return Font.ScriptItems.back().get();
  }

  TRunEntry& Store(const TFontEntry& Font, std::u16string_view Text, TOrder Order, TRunEntry Entry) {
    if (Text.size() > kMaxCachedText) {
      FUncached = std::move(Entry);
      return FUncached;
    }
    return FRuns.Insert(Key(Font, Text, Order), std::move(Entry));
  }

  TRunEntry* Find(const TFontEntry& Font, std::u16string_view Text, TOrder Order) {
    if (Text.size() > kMaxCachedText) return nullptr;
    return FRuns.Find(Key(Font, Text, Order));
  }

  // The font's id, the order and the text, in a buffer kept between calls.
  std::u16string_view Key(const TFontEntry& Font, std::u16string_view Text, TOrder Order) {
    FKey.clear();
    FKey += static_cast<char16_t>(Font.Id & 0xFFFF);
    FKey += static_cast<char16_t>(Font.Id >> 16);
    FKey += static_cast<char16_t>(Order);
    FKey += Text;
    return FKey;
  }

  PangoContext* FContexts[4] = {};
  PangoFontMap* FFontMap = nullptr;
  guint FSerial = 0;
  TLruCache<TFontEntry> FFonts{kMaxFonts, kMaxFonts * 256};
  TLruCache<TRunEntry> FRuns{kMaxRuns, kMaxRunUnits};
  TRunEntry FUncached;
  TRecent FRecent[4];
  unsigned FNextRecent = 0;
  std::uint32_t FNextFontId = 0;
  std::uint64_t FFontsGone = 0;
  std::u16string FKey;
  // What ShapedWidth shapes into, text after text.
  std::string FUtf8;
  PangoGlyphString* FScratch = nullptr;
};

thread_local TPangoCache cache;

TPangoCache& Cache() {
  cache.Check();
  return cache;
}

// Whether a context made from Cr would shape as the measuring context does: pango takes
// the transform without its translation, and the target surface's font options under
// ours.
bool DrawsLikeMeasuring(cairo_t* Cr) {
  cairo_matrix_t m;
  cairo_get_matrix(Cr, &m);
  if (m.xx != 1 || m.yy != 1 || m.xy != 0 || m.yx != 0) return false;
  cairo_surface_t* target = cairo_get_target(Cr);
  if (cairo_surface_get_type(target) == CAIRO_SURFACE_TYPE_IMAGE) return true;
  cairo_font_options_t* options = cairo_font_options_create();
  cairo_surface_get_font_options(target, options);
  cairo_font_options_merge(options, FontOptions());
  const bool same = cairo_font_options_equal(options, ImageFontOptions()) != 0;
  cairo_font_options_destroy(options);
  return same;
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

// Advances summed in logical order, as a classic extent array counts them, whatever the
// visual order of a mixed-direction run.
std::vector<rtl::Integer> CumulativeExtents(PangoLayout* Layout, std::u16string_view Text, rtl::Integer Width) {
  std::vector<rtl::Integer> cumulative;
  cumulative.reserve(Text.size());
  const std::vector<int> offsets = Utf8Offsets(Text);
  int sum = 0;
  for (size_t i = 0; i < Text.size(); ++i) {
    if (offsets[i + 1] != offsets[i]) {
      PangoRectangle pos;
      pango_layout_index_to_pos(Layout, offsets[i], &pos);
      sum += pos.width < 0 ? -pos.width : pos.width;
    }
    cumulative.push_back(std::min(Width, PANGO_PIXELS(sum)));
  }
  cumulative.back() = Width;
  return cumulative;
}

}  // namespace

TTextMetric TPangoTextEngine::Metrics(const TFontDescription& Font) {
  TPangoCache& c = Cache();
  TTextMetric tm = c.Metric(c.Font(Font));
  tm.tmUnderlined = Font.Style.Contains(fsUnderline) ? 1 : 0;
  tm.tmStruckOut = Font.Style.Contains(fsStrikeOut) ? 1 : 0;
  tm.tmCharSet = Font.Charset;
  return tm;
}

rtl::Integer TPangoTextEngine::Measure(const TFontDescription& Font, std::u16string_view Text,
                                       std::vector<rtl::Integer>* Cumulative) {
  if (Cumulative != nullptr) Cumulative->clear();
  if (Text.empty()) return 0;
  TPangoCache& c = Cache();
  TFontEntry& font = c.Font(Font);
  TRunEntry& run = c.Run(font, Text, TOrder::Natural);
  if (Cumulative != nullptr) {
    if (!run.HaveCumulative) {
      run.Cumulative = CumulativeExtents(c.Layout(font, Text, run), Text, run.Width);
      run.HaveCumulative = true;
    }
    *Cumulative = run.Cumulative;
  }
  return run.Width;
}

rtl::Integer TPangoTextEngine::MeasureOnce(const TFontDescription& Font, std::u16string_view Text) {
  if (Text.empty()) return 0;
  TPangoCache& c = Cache();
  TFontEntry& font = c.Font(Font);
  return c.WidthOnce(font, Text);
}

void TPangoTextEngine::Draw(cairo_t* Cr, const TFontDescription& Font, double X, double Y, std::u16string_view Text,
                            bool RightToLeft) {
  if (Text.empty()) return;
  TPangoCache& c = Cache();
  TFontEntry& font = c.Font(Font);
  // The baseline goes where the metrics put it, so text lines up with measured cells.
  const double ascent = c.Metric(font).tmAscent;
  if (DrawsLikeMeasuring(Cr)) {
    const TRunEntry& run = c.Run(font, Text, RightToLeft ? TOrder::RightToLeft : TOrder::LeftToRight);
    const double top = Y + ascent - run.Baseline;
    if (run.Runs.empty()) {
      cairo_move_to(Cr, X, top);
      pango_cairo_show_layout(Cr, run.Layout);
    } else {
      // Where the layout's renderer puts each run: its line's baseline under the layout's
      // top, the run its offset along.
      for (const TGlyphRun& glyphs : run.Runs) {
        cairo_move_to(Cr, X + static_cast<double>(glyphs.X) / PANGO_SCALE, top + run.Baseline);
        pango_cairo_show_glyph_string(Cr, glyphs.Font, glyphs.Glyphs);
      }
    }
    cairo_new_path(Cr);
    return;
  }
  PangoContext* context = c.DrawingContext();
  pango_cairo_update_context(Cr, context);
  pango_context_set_base_dir(context, RightToLeft ? PANGO_DIRECTION_RTL : PANGO_DIRECTION_LTR);
  PangoLayout* layout = TPangoCache::NewLayout(context, font, rtl::StringToUtf8(Text), true);
  const double baseline = static_cast<double>(pango_layout_get_baseline(layout)) / PANGO_SCALE;
  cairo_move_to(Cr, X, Y + ascent - baseline);
  pango_cairo_show_layout(Cr, layout);
  cairo_new_path(Cr);
  g_object_unref(layout);
}

rtl::Integer TPangoTextEngine::UnknownGlyphs(const TFontDescription& Font, std::u16string_view Text) {
  if (Text.empty()) return 0;
  TPangoCache& c = Cache();
  TFontEntry& font = c.Font(Font);
  return pango_layout_get_unknown_glyphs_count(c.Layout(font, Text, c.Run(font, Text, TOrder::Natural)));
}

rtl::Integer TPangoTextEngine::AddedWidth(const TFontDescription& Font, std::u16string_view Text) {
  if (Text.empty()) return 0;
  TPangoCache& c = Cache();
  return c.AddedWidth(c.Font(Font), Text);
}

bool TPangoTextEngine::SummedWidths(const TFontDescription& Font, TSummedWidths& Widths) {
  TPangoCache& c = Cache();
  const TSummedWidths* summed = c.Summed(c.Font(Font));
  if (summed == nullptr) return false;
  Widths = *summed;
  return true;
}

namespace {

// The entry of its font found again only once entries may have gone, on the thread that
// made it.
class TPangoMeasurer final : public TFontMeasurer {
 public:
  explicit TPangoMeasurer(HFONT Font) : FFont(Font) {}

  rtl::Integer AddedWidth(std::u16string_view Text) override {
    if (Text.empty()) return 0;
    TFontEntry& entry = Entry();
    return FCache->AddedWidth(entry, Text);
  }
  rtl::Integer MeasureOnce(std::u16string_view Text) override {
    if (Text.empty()) return 0;
    // Shaping looks for a change of the fonts installed first, as the engine's own does.
    TPangoCache& c = Cache();
    TFontEntry& entry = Entry();
    return c.WidthOnce(entry, Text);
  }

 private:
  TFontEntry& Entry() {
    if (FEntry == nullptr || FCache->FontsGone() != FGone) {
      FCache = &Cache();
      FEntry = &FCache->Font(*FFont);
      FGone = FCache->FontsGone();
    }
    return *FEntry;
  }

  HFONT FFont;
  TPangoCache* FCache = &cache;
  TFontEntry* FEntry = nullptr;
  std::uint64_t FGone = 0;
};

}  // namespace

std::unique_ptr<TFontMeasurer> TPangoTextEngine::Measurer(HFONT Font) {
  return std::make_unique<TPangoMeasurer>(Font);
}

TPangoTextEngine::TBuildCounts TPangoTextEngine::BuildCounts() { return build_counts; }

void ClearTextEngineCaches() { cache.Clear(); }

void ClearTextEngineShapes() { cache.ClearShapes(); }

namespace {
bool shared_with_toolkit = false;
}  // namespace

void ShareFontCachesWithToolkit() { shared_with_toolkit = true; }

void FinalizeTextEngines() {
  ClearTextEngineCaches();
  if (shared_with_toolkit) return;
  pango_cairo_font_map_set_default(nullptr);
  // pango's fontconfig work still queued for a map takes a few milliseconds; a map held
  // longer is held by something else (a thread still drawing, a leaked layout), and
  // cairo's reset below reports the fonts it keeps.
  if (!FontMapWatch().WaitAllFreed(std::chrono::seconds(10)))
    std::fprintf(stderr, "text engine: %zu pango font map(s) still in use at finalisation\n", FontMapWatch().Live());
  cairo_debug_reset_static_data();
  // fontconfig comes in with pango rather than being linked by us; its caches go last.
  if (auto fini = reinterpret_cast<void (*)()>(dlsym(RTLD_DEFAULT, "FcFini"))) fini();
}

TPangoTextEngine& PangoTextEngine() {
  static TPangoTextEngine* engine = new TPangoTextEngine;
  return *engine;
}

}  // namespace gfx
