#pragma once
// Decimal digits of unsigned integers, two at a time from a table of pairs and eight at a
// time in 32-bit arithmetic: the writers print every integer, amount and double with it.

#include <cstdint>
#include <cstring>

namespace json {

namespace detail {

inline constexpr char kDigitPairs[] =
    "00010203040506070809101112131415161718192021222324252627282930313233343536373839"
    "40414243444546474849505152535455565758596061626364656667686970717273747576777879"
    "8081828384858687888990919293949596979899";

inline void DigitPair(std::uint32_t v, char* out) { std::memcpy(out, kDigitPairs + 2 * v, 2); }

// Exactly eight digits, leading zeros included.
inline void DigitsEight(std::uint32_t v, char* out) {
  const std::uint32_t high = v / 10000;
  const std::uint32_t low = v % 10000;
  DigitPair(high / 100, out);
  DigitPair(high % 100, out + 2);
  DigitPair(low / 100, out + 4);
  DigitPair(low % 100, out + 6);
}

// Up to eight digits without leading zeros (one "0" for zero).
inline char* DigitsUpToEight(std::uint32_t v, char* out) {
  const int n = v < 100 ? (v < 10 ? 1 : 2)
                : v < 10000 ? (v < 1000 ? 3 : 4)
                : v < 1000000 ? (v < 100000 ? 5 : 6)
                : (v < 10000000 ? 7 : 8);
  char* o = out + n;
  while (v >= 100) {
    o -= 2;
    DigitPair(v % 100, o);
    v /= 100;
  }
  if (v >= 10)
    DigitPair(v, o - 2);
  else
    o[-1] = static_cast<char>('0' + v);
  return out + n;
}

}  // namespace detail

// The digits of v at out (room for 20); answers the end.
inline char* DigitChars(std::uint64_t v, char* out) {
  if (v < 100000000) return detail::DigitsUpToEight(static_cast<std::uint32_t>(v), out);
  const std::uint64_t high = v / 100000000;
  const auto low = static_cast<std::uint32_t>(v % 100000000);
  char* o = high < 100000000 ? detail::DigitsUpToEight(static_cast<std::uint32_t>(high), out)
                             : detail::DigitsUpToEight(static_cast<std::uint32_t>(high / 100000000), out);
  if (high >= 100000000) {
    detail::DigitsEight(static_cast<std::uint32_t>(high % 100000000), o);
    o += 8;
  }
  detail::DigitsEight(low, o);
  return o + 8;
}

// A signed integer's digits, with "-" before a negative one; answers the end.
inline char* IntChars(std::int64_t v, char* out) {
  if (v < 0) *out++ = '-';
  return DigitChars(v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v), out);
}

}  // namespace json
