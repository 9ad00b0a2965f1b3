#include "grids/addons/utf8_document.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/rtl/utf.h"

namespace vd {

namespace {

bool IsHighSurrogate(char16_t Unit) { return Unit >= 0xD800 && Unit <= 0xDBFF; }
bool IsSurrogate(char16_t Unit) { return Unit >= 0xD800 && Unit <= 0xDFFF; }

// Copies the text's first units as bytes, eight at a time, while all eight are ASCII and
// none is Quote, the last eight of a text of eight or more over bytes already written; a
// text of four to seven units goes whole or not at all. Answers how many units it copied,
// Out moved past their bytes.
std::size_t CopyPlainAscii(std::u16string_view Text, char16_t Quote, char*& Out) {
  std::size_t start = 0;
#if defined(__SSE2__)
  const std::size_t size = Text.size();
  if (size < 4) return 0;
  const __m128i quote = _mm_set1_epi16(static_cast<short>(Quote));
  const __m128i highBits = _mm_set1_epi16(static_cast<short>(0xFF80));
  // The lanes of Units that are ASCII and not the quote, two bits each.
  const auto plainLanes = [&](__m128i Units) {
    const __m128i ascii = _mm_cmpeq_epi16(_mm_and_si128(Units, highBits), _mm_setzero_si128());
    return _mm_movemask_epi8(_mm_andnot_si128(_mm_cmpeq_epi16(Units, quote), ascii));
  };
  if (size < 8) {
    // Four units and the last four, over each other where the text is shorter than eight.
    const __m128i units = _mm_unpacklo_epi64(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(Text.data())),
                                             _mm_loadl_epi64(reinterpret_cast<const __m128i*>(Text.data() + size - 4)));
    if (plainLanes(units) != 0xFFFF) return 0;
    const __m128i bytes = _mm_packus_epi16(units, units);
    const auto first = static_cast<std::uint32_t>(_mm_cvtsi128_si32(bytes));
    const auto last = static_cast<std::uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(bytes, 4)));
    std::memcpy(Out + size - 4, &last, 4);
    std::memcpy(Out, &first, 4);
    Out += size;
    return size;
  }
  const auto plain = [&](std::size_t At, __m128i& Units) {
    Units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(Text.data() + At));
    return plainLanes(Units) == 0xFFFF;
  };
  __m128i units;
  for (; start + 8 <= size; start += 8, Out += 8) {
    if (!plain(start, units)) return start;
    _mm_storel_epi64(reinterpret_cast<__m128i*>(Out), _mm_packus_epi16(units, units));
  }
  if (start < size && plain(size - 8, units)) {
    _mm_storel_epi64(reinterpret_cast<__m128i*>(Out - (start - (size - 8))), _mm_packus_epi16(units, units));
    Out += size - start;
    start = size;
  }
#else
  (void)Text;
  (void)Quote;
  (void)Out;
#endif
  return start;
}

}  // namespace

void TUtf8Document::Clear() {
  FBuffer.reset();
  FSize = 0;
  FCapacity = 0;
  FPendingHigh = 0;
}

void TUtf8Document::TFree::operator()(char* Block) const { std::free(Block); }

void TUtf8Document::Reserve(std::size_t More) {
  if (FCapacity - FSize >= More) return;
  const std::size_t capacity = std::max({FCapacity * 2, FSize + More, std::size_t{1} << 16});
  auto* block = static_cast<char*>(std::realloc(FBuffer.get(), capacity));
  if (block == nullptr) throw std::bad_alloc();
  (void)FBuffer.release();
  FBuffer.reset(block);
  FCapacity = capacity;
}

void TUtf8Document::Encode(std::u16string_view Text) {
  // A UTF-16 unit takes at most three bytes; a pair takes four for its two units.
  Reserve(3 * Text.size());
  FSize += rtl::Utf16ToUtf8(Text, FBuffer.get() + FSize);
}

void TUtf8Document::Append(std::u16string_view Text) {
  if (Text.empty()) return;
  if (FPendingHigh != 0) {
    const char16_t pair[2] = {FPendingHigh, Text.front()};
    FPendingHigh = 0;
    if (Text.front() >= 0xDC00 && Text.front() <= 0xDFFF) {
      Encode(std::u16string_view(pair, 2));
      Text.remove_prefix(1);
    } else {
      Encode(std::u16string_view(pair, 1));
    }
    if (Text.empty()) return;
  }
  if (IsHighSurrogate(Text.back())) {
    FPendingHigh = Text.back();
    Text.remove_suffix(1);
  }
  Encode(Text);
}

void TUtf8Document::AppendQuoted(std::u16string_view Text, char16_t Quote) {
  if (FPendingHigh != 0 || IsSurrogate(Quote)) {
    Append(Quote);
    for (std::size_t start = 0;;) {
      const std::size_t quote = Text.find(Quote, start);
      if (quote == std::u16string_view::npos) {
        Append(Text.substr(start));
        break;
      }
      Append(Text.substr(start, quote + 1 - start));
      Append(Quote);
      start = quote + 1;
    }
    Append(Quote);
    return;
  }
  // Every unit a doubled quote at most, three bytes each.
  Reserve(6 * Text.size() + 6);
  char* out = FBuffer.get() + FSize;
  const std::u16string_view quote(&Quote, 1);
  std::size_t start = 0;
  if (Quote < 0x80) {
    // Most values are ASCII through and through: each unit is its byte, a quote doubled,
    // in one pass, the quotes around them bytes of their own; the rest of a value that is
    // not goes the general way below.
    const char quoteByte = static_cast<char>(Quote);
    *out++ = quoteByte;
    for (start = CopyPlainAscii(Text, Quote, out); start < Text.size() && Text[start] < 0x80; ++start) {
      const char byte = static_cast<char>(Text[start]);
      *out++ = byte;
      if (byte == quoteByte) *out++ = byte;
    }
    if (start == Text.size()) {
      *out++ = quoteByte;
      FSize = static_cast<std::size_t>(out - FBuffer.get());
      return;
    }
  } else {
    out += rtl::Utf16ToUtf8(quote, out);
  }
  for (;;) {
    const std::size_t found = Text.find(Quote, start);
    if (found == std::u16string_view::npos) {
      out += rtl::Utf16ToUtf8(Text.substr(start), out);
      break;
    }
    out += rtl::Utf16ToUtf8(Text.substr(start, found + 1 - start), out);
    out += rtl::Utf16ToUtf8(quote, out);
    start = found + 1;
  }
  out += rtl::Utf16ToUtf8(quote, out);
  FSize = static_cast<std::size_t>(out - FBuffer.get());
}

std::string_view TUtf8Document::Bytes() {
  if (FPendingHigh != 0) {
    const char16_t lone = FPendingHigh;
    FPendingHigh = 0;
    Encode(std::u16string_view(&lone, 1));
  }
  return {FBuffer.get(), FSize};
}

}  // namespace vd
