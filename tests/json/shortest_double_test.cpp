#include "json/shortest_double.h"

#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace json {
namespace {

// The standard library's shortest round-trip text, as digits without trailing zeros and
// the exponent of the last one: what the writer printed before it had its own digits.
TShortestDecimal LibraryShortest(double x) {
  char text[64];
  const auto end = std::to_chars(text, text + sizeof text, x, std::chars_format::scientific).ptr;
  std::uint64_t digits = 0;
  int count = 0;
  const char* p = text;
  for (; *p != 'e'; ++p)
    if (*p != '.') {
      digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
      ++count;
    }
  int exponent = 0;
  std::from_chars(p + 1 + (p[1] == '+' ? 1 : 0), end, exponent);
  exponent -= count - 1;
  while (digits % 10 == 0) {
    digits /= 10;
    ++exponent;
  }
  return {digits, exponent};
}

void ExpectLibraryShortest(double x) {
  const TShortestDecimal ours = ShortestDecimal(x);
  const TShortestDecimal library = LibraryShortest(x);
  ASSERT_TRUE(ours.Digits == library.Digits && ours.Exponent == library.Exponent)
      << std::hexfloat << x << ": " << ours.Digits << "e" << ours.Exponent << " against " << library.Digits << "e"
      << library.Exponent;
}

double FromBits(std::uint64_t bits) { return std::bit_cast<double>(bits); }

}  // namespace

TEST(ShortestDouble, EdgeValuesMatchTheLibrarysShortestText) {
  std::vector<double> values = {std::numeric_limits<double>::denorm_min(),
                                std::numeric_limits<double>::min(),
                                std::nextafter(std::numeric_limits<double>::min(), 0.0),
                                std::numeric_limits<double>::max(),
                                9007199254740991.0,
                                9007199254740992.0,
                                9007199254740993.0,
                                0.1 + 0.2,
                                5e-324 * 3};
  // Powers of ten and their neighbours, where decimal and binary meet.
  for (int e = -323; e <= 308; ++e) {
    const std::string text = "1e" + std::to_string(e);
    double p = 0;
    std::from_chars(text.data(), text.data() + text.size(), p);
    values.insert(values.end(), {p, std::nextafter(p, 0.0), std::nextafter(p, HUGE_VAL)});
  }
  // Powers of two (whose lower neighbour is nearer) and the largest fraction below each,
  // over every exponent, subnormals included.
  for (std::uint64_t exponent = 0; exponent < 2047; ++exponent)
    for (std::uint64_t fraction : {0ull, 1ull, 2ull, (1ull << 52) - 1})
      if (exponent != 0 || fraction != 0) values.push_back(FromBits(exponent << 52 | fraction));
  // Whole numbers: small ones, and the top of the range where every integer is a double.
  for (double n = 1; n < 100000; n += 1) values.push_back(n);
  for (std::uint64_t n = (1ull << 53) - 5000; n <= 1ull << 53; ++n) values.push_back(static_cast<double>(n));
  for (double x : values) ExpectLibraryShortest(x);
}

TEST(ShortestDouble, RandomDoublesMatchTheLibrarysShortestText) {
  std::uint64_t seed = 0x9E3779B97F4A7C15ull;
  for (int i = 0; i < 300000; ++i) {
    seed ^= seed << 13;
    seed ^= seed >> 7;
    seed ^= seed << 17;
    // Any finite positive bit pattern, and short decimals as data carries them.
    const double any = FromBits(seed & 0x7FFFFFFFFFFFFFFFull);
    if (std::isfinite(any) && any != 0) ExpectLibraryShortest(any);
    ExpectLibraryShortest(static_cast<double>(seed % 1000000000 + 1) / std::pow(10.0, static_cast<double>(seed % 12)));
  }
}

}  // namespace json
