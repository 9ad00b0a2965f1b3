#pragma once
// Decimal digits of unsigned integers, eight at a time in one 64-bit word: the writers
// print every integer, amount and double with it.

#include <bit>
#include <cstdint>
#include <cstring>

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

inline constexpr std::uint64_t kDigitZeros = 0x3030303030303030ULL;

// Exactly eight digits, leading zeros included.
inline void DigitsEight(std::uint32_t v, char* out) {
  const std::uint64_t text = DigitsEightWord(v) + kDigitZeros;
  std::memcpy(out, &text, 8);
}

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
// answers the end.
inline char* DigitChars(std::uint64_t v, char* out) {
  if (v < 100000000) return detail::DigitsUpToEight(static_cast<std::uint32_t>(v), out);
  const std::uint64_t high = v / 100000000;
  const auto low = static_cast<std::uint32_t>(v % 100000000);
  char* o;
  if (high < 100000000) {
    o = detail::DigitsUpToEight(static_cast<std::uint32_t>(high), out);
  } else {
    o = detail::DigitsUpToEight(static_cast<std::uint32_t>(high / 100000000), out);
    detail::DigitsEight(static_cast<std::uint32_t>(high % 100000000), o);
    o += 8;
  }
  detail::DigitsEight(low, o);
  return o + 8;
}

// A signed integer's digits, with "-" before a negative one (room for 21); answers the end.
inline char* IntChars(std::int64_t v, char* out) {
  *out = '-';
  out += v < 0 ? 1 : 0;
  return DigitChars(v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v), out);
}

}  // namespace json
