// The direct parse: well-formed JSON read in one recursive pass, straight from the
// caller's units, with values made in the document's pool. Whatever the tolerant state
// machine reads in a way of its own is left to it: this pass answers false and the text
// is parsed again by the machine, so the two never disagree on a result.

#include <bit>
#include <cstdint>
#include <cstring>
#include <type_traits>
#include <vector>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "json/parser.h"
#include "json/parser_run.h"
#include "json/shortest_double.h"
#include "platform/rtl/utf.h"

namespace json::detail {

namespace {

int DirectHexValue(unsigned c) {
  if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
  if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
  if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
  return -1;
}

bool DirectIsDigit(unsigned c) { return c >= '0' && c <= '9'; }

bool DirectIsNumberChar(unsigned c) {
  return DirectIsDigit(c) || c == '.' || c == '-' || c == '+' || c == 'e' || c == 'E';
}

// The elements and members waiting for their list or table, for every parse on this
// thread: each holds a reference to its value. A large stack is given back after its parse.
thread_local std::vector<TJsonObject*> t_items;
thread_local std::vector<TPooledValues::TWaitingMember> t_members;
constexpr std::size_t kItemsKept = std::size_t{1} << 18;

// UTF-8 into UTF-16: runs of ASCII are widened sixteen bytes to a step, and each run of
// other bytes goes to the common decoder, which reads it as it would read it within the
// whole text (no sequence spans an ASCII byte).
std::size_t DecodeUtf8(const char* b, std::size_t n, rtl::Char* out) {
  const auto* s = reinterpret_cast<const unsigned char*>(b);
  const unsigned char* const end = s + n;
  rtl::Char* o = out;
  while (s < end) {
#if defined(__SSE2__)
    while (end - s >= 16) {
      const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s));
      if (_mm_movemask_epi8(v) != 0) break;
      const __m128i zero = _mm_setzero_si128();
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o), _mm_unpacklo_epi8(v, zero));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(o + 8), _mm_unpackhi_epi8(v, zero));
      s += 16;
      o += 16;
    }
#endif
    while (s < end && *s < 0x80) *o++ = *s++;
    // Well-formed sequences of two and three bytes here; the rest of a run from the first
    // other byte on goes to the common decoder.
    while (s < end && *s >= 0x80) {
      const unsigned c = *s;
      if (c >= 0xC2 && c < 0xE0 && end - s >= 2 && (s[1] & 0xC0) == 0x80) {
        *o++ = static_cast<rtl::Char>((c & 0x1Fu) << 6 | (s[1] & 0x3Fu));
        s += 2;
        continue;
      }
      if (c >= 0xE0 && c < 0xF0 && end - s >= 3 && (s[1] & 0xC0) == 0x80 && (s[2] & 0xC0) == 0x80) {
        const unsigned cp = (c & 0x0Fu) << 12 | (s[1] & 0x3Fu) << 6 | (s[2] & 0x3Fu);
        if (cp >= 0x800 && (cp < 0xD800 || cp > 0xDFFF)) {
          *o++ = static_cast<rtl::Char>(cp);
          s += 3;
          continue;
        }
      }
      const unsigned char* run = s;
      while (s < end && *s >= 0x80) ++s;
      o += rtl::Utf8ToUtf16(
          std::string_view(reinterpret_cast<const char*>(run), static_cast<std::size_t>(s - run)), o);
    }
  }
  return static_cast<std::size_t>(o - out);
}

template <class Unit>
class TDirectParse {
 public:
  // Bytes are UTF-8; anything else is UTF-16 units.
  static constexpr bool kUtf8 = sizeof(Unit) == 1;
  // Word-wide scans: a one in every unit of a 64-bit word, and the units in a word.
  static constexpr std::uint64_t kOnes = kUtf8 ? 0x0101010101010101ull : 0x0001000100010001ull;
  static constexpr std::size_t kPerWord = 8 / sizeof(Unit);

  TDirectParse(const Unit* b, const Unit* e, TJsonPool* pool) : p(b), e(e), pool(pool) {}
  TDirectParse(const TDirectParse&) = delete;
  TDirectParse& operator=(const TDirectParse&) = delete;
  ~TDirectParse() {
    // A failed parse leaves elements and members behind, holding their values.
    for (TJsonObject* v : FItems) IJsonObject::Adopt(v);
    FItems.clear();
    if (FItems.capacity() > kItemsKept) std::vector<TJsonObject*>().swap(FItems);
    for (const TPooledValues::TWaitingMember& m : FMembers) IJsonObject::Adopt(static_cast<TJsonObject*>(m.Value));
    FMembers.clear();
    if (FMembers.capacity() > kItemsKept) std::vector<TPooledValues::TWaitingMember>().swap(FMembers);
  }

  bool Run(bool partial, IJsonObject& result) {
    SkipWhite();
    TJsonObject* const made = Value(0);
    if (made == nullptr) return false;
    IJsonObject v = IJsonObject::Adopt(made);
    SkipWhite();
    const unsigned c = Peek();
    // A comment after the value decides where the value ends: the machine's matter.
    if (c == '/') return false;
    result = partial || c == 0 ? std::move(v) : nullptr;
    return true;
  }

 private:
  // The end of the text reads as the NUL the machine stops on.
  unsigned Peek() const { return p < e ? static_cast<unsigned>(static_cast<std::make_unsigned_t<Unit>>(*p)) : 0; }

  [[gnu::always_inline]] void SkipWhite() {
    while (p < e) {
      const auto c = static_cast<std::make_unsigned_t<Unit>>(*p);
      if (c > ' ' || !IsWhite(static_cast<rtl::Char>(c))) return;
      ++p;
      // Indentation: a run of spaces goes by eight bytes or four units to a step.
      if constexpr (std::endian::native == std::endian::little) {
        while (e - p >= static_cast<std::ptrdiff_t>(kPerWord)) {
          std::uint64_t w;
          std::memcpy(&w, p, 8);
          const std::uint64_t other = w ^ (kOnes * ' ');
          if (other != 0) {
            p += static_cast<std::size_t>(std::countr_zero(other)) / (8 * sizeof(Unit));
            break;
          }
          p += kPerWord;
        }
      }
    }
  }

  // Each of the readers below answers the value it read, holding one reference, or nil
  // when the text is the machine's to read.
  TJsonObject* Value(int depth) {
    switch (Peek()) {
      case '"':
        ++p;
        return Text();
      case '[':
        ++p;
        return Array(depth);
      case '{':
        ++p;
        return Object(depth);
      case 't':
        return Word("true", 4, stBoolean, 1);
      case 'f':
        return Word("false", 5, stBoolean, 0);
      case 'n':
        return Word("null", 4, stNull, 0);
      default:
        return Number();
    }
  }

  TJsonObject* Word(const char* word, std::size_t n, TJsonType kind, std::uint64_t bits) {
    if (static_cast<std::size_t>(e - p) < n) return nullptr;
    for (std::size_t i = 0; i < n; ++i)
      if (static_cast<unsigned>(p[i]) != static_cast<unsigned>(word[i])) return nullptr;
    p += n;
    // A letter, point, underscore or anything beyond ASCII goes on into a word.
    const unsigned c = Peek();
    if (c >= 128 || c == '.' || c == '_' || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z')) return nullptr;
    return TPooledValues::NewScalar(pool, kind, bits);
  }

  [[gnu::always_inline]] TJsonObject* Number() {
    // The cursor is kept in a register: the stores that make a value could otherwise be
    // taken to change the parser's own.
    const Unit* p = this->p;
    const Unit* const e = this->e;
    const auto Peek = [&p, e]() -> unsigned {
      return p < e ? static_cast<unsigned>(static_cast<std::make_unsigned_t<Unit>>(*p)) : 0;
    };
    const Unit* b = p;
    const bool negative = Peek() == '-';
    if (negative) ++p;
    // The digits are gathered as they are read; up to 19 of them cannot overflow.
    std::uint64_t mantissa = 0;
    int digitCount = 0;
    const auto gather = [&] {
      if constexpr (kUtf8 && std::endian::native == std::endian::little) {
        // Up to eight digits to a step, tested and added up within one word: the digits
        // are moved to the word's top, and the bytes below them count as leading zeros.
        static constexpr std::uint64_t kScale[] = {1,      10,      100,      1000,     10000,
                                                   100000, 1000000, 10000000, 100000000};
        while (e - p >= 8) {
          std::uint64_t w;
          std::memcpy(&w, p, 8);
          const std::uint64_t other = ((w & 0xF0F0F0F0F0F0F0F0ull) ^ 0x3030303030303030ull) |
                                      (((w + 0x0606060606060606ull) & 0xF0F0F0F0F0F0F0F0ull) ^ 0x3030303030303030ull);
          const int n = other == 0 ? 8 : std::countr_zero(other) / 8;
          if (n == 0) break;
          const int shift = 8 * (8 - n);
          w = (w << shift) - (0x3030303030303030ull << shift);
          w = w * 10 + (w >> 8);  // pairs of digits in every other byte
          w = ((w & 0x000000FF000000FFull) * (100 + (1000000ull << 32)) +
               ((w >> 16) & 0x000000FF000000FFull) * (1 + (10000ull << 32))) >>
              32;
          mantissa = mantissa * kScale[n] + w;
          digitCount += n;
          p += n;
          if (n < 8) return;
        }
      }
      while (DirectIsDigit(Peek())) {
        mantissa = mantissa * 10 + (Peek() - '0');
        ++digitCount;
        ++p;
      }
    };
    // JSON's own grammar only; the machine reads the other runs of number characters.
    if (Peek() == '0') {
      ++p;
      digitCount = 1;
    } else if (DirectIsDigit(Peek())) {
      gather();
    } else {
      return nullptr;
    }
    bool isDouble = false;
    rtl::Integer floatcount = -1;
    std::ptrdiff_t fractionDigits = 0;
    if (Peek() == '.') {
      ++p;
      const Unit* digits = p;
      gather();
      fractionDigits = p - digits;
      if (fractionDigits == 0) return nullptr;
      isDouble = true;
      floatcount = fractionDigits <= 4 ? fractionDigits : -1;
    }
    int exponent = 0;
    if (Peek() == 'e' || Peek() == 'E') {
      ++p;
      const bool down = Peek() == '-';
      if (Peek() == '+' || Peek() == '-') ++p;
      const Unit* digits = p;
      while (DirectIsDigit(Peek())) {
        if (exponent < 100000) exponent = exponent * 10 + static_cast<int>(Peek() - '0');
        ++p;
      }
      if (p == digits) return nullptr;
      if (down) exponent = -exponent;
      isDouble = true;
      floatcount = -1;
    }
    if (DirectIsNumberChar(Peek())) return nullptr;
    // The token ends here, whichever way it is read below.
    this->p = p;
    // Up to 19 digits fit the mantissa: an integer up to 64 bits with its sign is read here,
    // one beyond them is a double.
    constexpr std::uint64_t kInt64Edge = std::uint64_t{1} << 63;
    if (!isDouble && digitCount <= 19 && mantissa <= kInt64Edge - (negative ? 0 : 1)) {
      // "-0" is the one integer whose sign an integer would drop: it is a negative zero.
      if (negative && mantissa == 0) return Double(-0.0);
      return TPooledValues::NewScalar(pool, stInt, negative ? 0 - mantissa : mantissa);
    }
    if (isDouble && digitCount <= 19) {
      // A fixed amount: its digits count ten-thousandths.
      static constexpr rtl::Int64 kScale[] = {10000, 1000, 100, 10, 1};
      rtl::Int64 raw = 0;
      if (floatcount >= 0 && digitCount <= 18 &&
          !__builtin_mul_overflow(static_cast<rtl::Int64>(mantissa), kScale[floatcount], &raw)) {
        return TPooledValues::NewScalar(pool, stCurrency, static_cast<std::uint64_t>(negative ? -raw : raw));
      }
      // A mantissa of at most 53 bits and a power of ten up to 22 are both exact doubles:
      // one multiplication or division rounds once, as a full reader would. Beyond them the
      // table of powers of ten decides, unless the value lies too near a rounding boundary.
      static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                           1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
      const auto scale = static_cast<int>(exponent - fractionDigits);
      double v = 0;
      if (floatcount < 0 && mantissa <= (std::uint64_t{1} << 53) && scale >= -22 && scale <= 22) {
        const auto m = static_cast<double>(mantissa);
        v = scale < 0 ? m / kPowers[-scale] : m * kPowers[scale];
        return Double(v, negative);
      }
      if (floatcount < 0 && DecimalToDouble(mantissa, scale, v)) return Double(v, negative);
    }
    const auto n = static_cast<std::size_t>(p - b);
    if constexpr (kUtf8) {
      return NumberFromToken(pool, b, n, isDouble, floatcount).Detach();
    } else {
      char local[64];
      std::string heap;
      char* digits = local;
      if (n > sizeof local) {
        heap.resize(n);
        digits = heap.data();
      }
      for (std::size_t i = 0; i < n; ++i) digits[i] = static_cast<char>(b[i]);
      return NumberFromToken(pool, digits, n, isDouble, floatcount).Detach();
    }
  }

  // v with the sign bit set when negative: signs in a list of numbers follow no pattern
  // a branch could learn.
  [[gnu::always_inline]] TJsonObject* Double(double v, bool negative = false) {
    return TPooledValues::NewScalar(pool, stDouble,
                                    std::bit_cast<std::uint64_t>(v) | static_cast<std::uint64_t>(negative) << 63);
  }

  // The body of a quoted text after its opening quote, up to and over the closing one,
  // made straight into the pool.
  TJsonObject* Text() {
    const Unit* b = p;
    SkipToSpecial();
    const auto n = static_cast<std::size_t>(p - b);
    std::uint32_t* text;
    if (Peek() == '"') {
      // The common case: nothing to unescape, decoded or copied once into its place.
      ++p;
      text = pool->BeginText(n);
      pool->EndText(text, Decode(b, n, TJsonPool::TextUnits(text)));
    } else {
      FText.resize(n);
      FText.resize(Decode(b, n, FText.data()));
      if (!TextRest()) return nullptr;
      text = pool->BeginText(FText.size());
      std::memcpy(TJsonPool::TextUnits(text), FText.data(), FText.size() * sizeof(rtl::Char));
      pool->EndText(text, FText.size());
    }
    return TPooledValues::MakeText(pool, text).Detach();
  }

  // A member name, kept once per document. Names repeat in almost every document, so one
  // without escapes is looked up by its units as they stand in the text, before any
  // decoding or hashing: a name met before is found by one comparison.
  bool Name(TJsonPool::TName& name) {
    const Unit* b = p;
    SkipToSpecial();
    const auto n = static_cast<std::size_t>(p - b);
    FText.resize(n);
    if (Peek() != '"') {
      FText.resize(Decode(b, n, FText.data()));
      if (!TextRest()) return false;
      name = pool->Intern(FText);
      return true;
    }
    ++p;
    TSeenName& seen =
        FSeen[n == 0 ? 0
                     : (n * 0x9E3779B1u + static_cast<unsigned>(b[0]) * 0x85EBCA77u +
                        static_cast<unsigned>(b[n - 1]) * 0xC2B2AE3Du + static_cast<unsigned>(b[n / 2])) >>
                               3 &
                           (kSeenNames - 1)];
    if (seen.Length == n && seen.Text != nullptr && std::memcmp(seen.Text, b, n * sizeof(Unit)) == 0) {
      name = seen.Name;
      return true;
    }
    FText.resize(Decode(b, n, FText.data()));
    name = pool->Intern(FText);
    seen = TSeenName{b, n, name};
    return true;
  }

  // n units of text without escapes into out (room for n units); answers the units
  // written. UTF-8 decodes the same in pieces cut at ASCII as in one.
  static std::size_t Decode(const Unit* b, std::size_t n, rtl::Char* out) {
    if constexpr (kUtf8) {
      return DecodeUtf8(b, n, out);
    } else {
      std::memcpy(out, b, n * sizeof(Unit));
      return n;
    }
  }

  // p onto the first quote, backslash or NUL at or after it, or onto e: eight bytes or four
  // units to a step, where a word holding none of them goes by whole.
  void SkipToSpecial() {
    if constexpr (std::endian::native == std::endian::little) {
      constexpr std::uint64_t kHigh = kOnes << (8 * sizeof(Unit) - 1);
      while (e - p >= static_cast<std::ptrdiff_t>(kPerWord)) {
        std::uint64_t w;
        std::memcpy(&w, p, 8);
        const auto zero = [](std::uint64_t v) { return (v - kOnes) & ~v & kHigh; };
        const std::uint64_t hit = zero(w) | zero(w ^ (kOnes * '"')) | zero(w ^ (kOnes * '\\'));
        if (hit != 0) {
          p += static_cast<std::size_t>(std::countr_zero(hit)) / (8 * sizeof(Unit));
          return;
        }
        p += kPerWord;
      }
    }
    while (p < e && *p != '"' && *p != '\\' && *p != 0) ++p;
  }

  // The rest of a text from p into FText, over the closing quote.
  bool TextRest() {
    for (;;) {
      const unsigned c = Peek();
      if (c == '"') {
        ++p;
        return true;
      }
      if (c == 0) return false;
      if (c == '\\') {
        ++p;
        if (!Escape()) return false;
      } else if (kUtf8 && c >= 128) {
        const Unit* run = p;
        while (p < e && static_cast<unsigned char>(*p) >= 128) ++p;
        const std::size_t had = FText.size();
        FText.resize(had + static_cast<std::size_t>(p - run));
        FText.resize(had + rtl::Utf8ToUtf16(
                               std::string_view(reinterpret_cast<const char*>(run), static_cast<std::size_t>(p - run)),
                               FText.data() + had));
      } else {
        FText.push_back(static_cast<rtl::Char>(c));
        ++p;
      }
      const Unit* run = p;
      while (p < e && Plain(*p)) ++p;
      FText.append(run, p);
    }
  }

  // What the machine copies as it is: all but the quote, the backslash, NUL, and (for
  // UTF-8) the bytes of a character beyond ASCII.
  static bool Plain(Unit u) {
    const auto c = static_cast<std::make_unsigned_t<Unit>>(u);
    if constexpr (kUtf8) return c != '"' && c != '\\' && c != 0 && c < 128;
    return c != '"' && c != '\\' && c != 0;
  }

  bool Escape() {
    const unsigned c = Peek();
    if (c == 0 || c >= 128) return false;
    ++p;
    switch (c) {
      case 'b':
        FText.push_back(u'\b');
        return true;
      case 'f':
        FText.push_back(u'\f');
        return true;
      case 'n':
        FText.push_back(u'\n');
        return true;
      case 'r':
        FText.push_back(u'\r');
        return true;
      case 't':
        FText.push_back(u'\t');
        return true;
      case 'u':
      case 'x': {
        const int digits = c == 'u' ? 4 : 2;
        unsigned unit = 0;
        for (int i = 0; i < digits; ++i) {
          const int v = Peek() < 128 ? DirectHexValue(Peek()) : -1;
          if (v < 0) return false;
          unit = unit << 4 | static_cast<unsigned>(v);
          ++p;
        }
        FText.push_back(static_cast<rtl::Char>(unit));
        return true;
      }
      default:
        FText.push_back(static_cast<rtl::Char>(c));
        return true;
    }
  }

  // After an element or a member: a comma, or the closing bracket left for the loop.
  [[gnu::always_inline]] bool Separator(unsigned close) {
    SkipWhite();
    if (Peek() != ',') return Peek() == close;
    ++p;
    SkipWhite();
    return true;
  }

  // The elements wait on a stack shared by every level, so that each list gets one block
  // of exactly its length.
  TJsonObject* Array(int depth) {
    const std::size_t base = FItems.size();
    SkipWhite();
    while (Peek() != ']') {
      if (depth > JsonMaxDepth - 2) return nullptr;
      // Lists of numbers are common and long: their elements skip the dispatch.
      const unsigned c = Peek();
      TJsonObject* const v = DirectIsDigit(c) || c == '-' ? Number() : Value(depth + 1);
      if (v == nullptr) return nullptr;
      FItems.push_back(v);
      if (!Separator(']')) return nullptr;
    }
    ++p;
    IJsonObject out = TPooledValues::Make(pool, stArray);
    TPooledValues::SetItems(pool, out, FItems.data() + base, static_cast<rtl::Integer>(FItems.size() - base));
    FItems.resize(base);
    return out.Detach();
  }

  // The members wait on a stack shared by every level, and the table takes them in one run.
  TJsonObject* Object(int depth) {
    const std::size_t base = FMembers.size();
    SkipWhite();
    while (Peek() != '}') {
      if (Peek() != '"') return nullptr;
      ++p;
      TJsonPool::TName name;
      if (!Name(name)) return nullptr;
      SkipWhite();
      if (Peek() != ':') return nullptr;
      ++p;
      if (depth > JsonMaxDepth - 2) return nullptr;
      SkipWhite();
      TJsonObject* const v = Value(depth + 1);
      if (v == nullptr) return nullptr;
      FMembers.push_back({name.Hash, static_cast<std::uint32_t>(FMembers.size() - base), name.Record, v});
      if (!Separator('}')) return nullptr;
    }
    ++p;
    IJsonObject out = TPooledValues::Make(pool, stObject);
    TPooledValues::SetMembers(pool, TPooledValues::Table(out), FMembers.data() + base,
                              static_cast<rtl::Integer>(FMembers.size() - base));
    FMembers.resize(base);
    return out.Detach();
  }

  const Unit* p;
  const Unit* e;
  TJsonPool* pool;
  // A text being unescaped or decoded; kept between texts for its room.
  rtl::String FText;
  // Elements waiting for their list and members for their table, kept by the thread from
  // one parse to the next; a member holds a reference to its value.
  std::vector<TJsonObject*>& FItems = t_items;
  std::vector<TPooledValues::TWaitingMember>& FMembers = t_members;
  // Plain names met in the text, by a hash of their length and three of their units.
  struct TSeenName {
    const Unit* Text = nullptr;
    std::size_t Length = 0;
    TJsonPool::TName Name{};
  };
  static constexpr std::size_t kSeenNames = 256;
  TSeenName FSeen[kSeenNames];
};

}  // namespace

bool ParseDirect(const char* b, const char* e, bool partial, TJsonPool* pool, IJsonObject& result) {
  if (!TDirectParse<char>(b, e, pool).Run(partial, result)) return false;
  if (result) pool->Seal(result.get());
  return true;
}

bool ParseDirect(const rtl::Char* b, const rtl::Char* e, bool partial, TJsonPool* pool, IJsonObject& result) {
  if (!TDirectParse<rtl::Char>(b, e, pool).Run(partial, result)) return false;
  if (result) pool->Seal(result.get());
  return true;
}

}  // namespace json::detail
