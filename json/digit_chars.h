#pragma once
// Decimal digits of unsigned integers, eight at a time in one 64-bit word, or sixteen at
// a time in the lanes of a vector: the writers print every integer, amount and double
// with them.

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace json {

namespace detail {

// The word's lowest byte lands first in memory.
static_assert(std::endian::native == std::endian::little);

// The eight digits of v < 10^8, leading zeros included, as values 0 to 9 with the first
// digit in the lowest byte. Two halves of four digits, then four pairs, then eight
// digits, each step dividing every lane at once by a multiply and shift that is exact
// for the lane's range (5243 / 2^19 for below 10^4, 103 / 2^10 for below 100).
inline std::uint64_t DigitsEightWord(std::uint32_t v) {
  const std::uint64_t fours = (v / 10000) | (static_cast<std::uint64_t>(v % 10000) << 32);
  const std::uint64_t hundreds = ((fours * 5243) >> 19) & 0x0000007F0000007FULL;
  const std::uint64_t pairs = hundreds | ((fours - hundreds * 100) << 16);
  const std::uint64_t tens = ((pairs * 103) >> 10) & 0x000F000F000F000FULL;
  return tens | ((pairs - tens * 10) << 8);
}

// The digits of high and of low (each below 10^8) as DigitsEightWord gives them, both at
// once: the same steps on four lanes of a vector, whose multiplies leave the scalar
// multiplier, which the rest of a number's digits keep busy, free.
inline void DigitsSixteenWords(std::uint32_t high, std::uint32_t low, std::uint64_t& highWord,
                               std::uint64_t& lowWord) {
#if defined(__SSE2__)
  const __m128i v = _mm_set_epi64x(low, high);
  const __m128i fourHigh = _mm_srli_epi64(_mm_mul_epu32(v, _mm_set1_epi64x(0xD1B71759)), 45);
  const __m128i fourLow = _mm_sub_epi64(v, _mm_mul_epu32(fourHigh, _mm_set1_epi64x(10000)));
  const __m128i fours = _mm_or_si128(fourHigh, _mm_slli_epi64(fourLow, 32));
  const __m128i hundreds = _mm_srli_epi16(_mm_mulhi_epu16(fours, _mm_set1_epi32(5243)), 3);
  const __m128i pairs =
      _mm_or_si128(hundreds, _mm_slli_epi32(_mm_sub_epi16(fours, _mm_mullo_epi16(hundreds, _mm_set1_epi32(100))), 16));
  const __m128i tens = _mm_mulhi_epu16(pairs, _mm_set1_epi16(6554));
  const __m128i digits =
      _mm_or_si128(tens, _mm_slli_epi16(_mm_sub_epi16(pairs, _mm_mullo_epi16(tens, _mm_set1_epi16(10))), 8));
  highWord = static_cast<std::uint64_t>(_mm_cvtsi128_si64(digits));
  lowWord = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(digits, digits)));
#else
  highWord = DigitsEightWord(high);
  lowWord = DigitsEightWord(low);
#endif
}

inline constexpr std::uint64_t kDigitZeros = 0x3030303030303030ULL;

// Up to eight digits without leading zeros (one "0" for zero); writes eight bytes at out
// whatever the length, and answers the end of the digits. The bit above the last digit's
// byte stops the count of leading zeros at seven, which makes zero one digit.
inline char* DigitsUpToEight(std::uint32_t v, char* out) {
  const std::uint64_t word = DigitsEightWord(v);
  const int zeros = std::countr_zero(word | (std::uint64_t{1} << 56)) / 8;
  const std::uint64_t text = (word >> (8 * zeros)) + kDigitZeros;
  std::memcpy(out, &text, 8);
  return out + 8 - zeros;
}

}  // namespace detail

// The digits of v at out (room for 20; bytes past the digits may be written within it);
// answers the end. Beyond eight digits the last sixteen are made at once.
inline char* DigitChars(std::uint64_t v, char* out) {
  if (v < 100000000) return detail::DigitsUpToEight(static_cast<std::uint32_t>(v), out);
  const std::uint64_t high = v / 100000000;
  const auto low = static_cast<std::uint32_t>(v % 100000000);
  std::uint64_t highWord = 0;
  std::uint64_t lowWord = 0;
  if (high < 100000000) {
    // Sixteen digits with the leading zeros of the first eight shifted out, never all.
    detail::DigitsSixteenWords(static_cast<std::uint32_t>(high), low, highWord, lowWord);
    const int zeros = std::countr_zero(highWord) / 8;
    const unsigned __int128 text =
        (static_cast<unsigned __int128>(lowWord + detail::kDigitZeros) << 64 | (highWord + detail::kDigitZeros)) >>
        (8 * zeros);
    std::memcpy(out, &text, 16);
    return out + 16 - zeros;
  }
  char* const o = detail::DigitsUpToEight(static_cast<std::uint32_t>(high / 100000000), out);
  detail::DigitsSixteenWords(static_cast<std::uint32_t>(high % 100000000), low, highWord, lowWord);
  const std::uint64_t highText = highWord + detail::kDigitZeros;
  const std::uint64_t lowText = lowWord + detail::kDigitZeros;
  std::memcpy(o, &highText, 8);
  std::memcpy(o + 8, &lowText, 8);
  return o + 16;
}

// A signed integer's digits, with "-" before a negative one (room for 21); answers the end.
inline char* IntChars(std::int64_t v, char* out) {
  *out = '-';
  out += v < 0 ? 1 : 0;
  return DigitChars(v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v), out);
}

}  // namespace json
