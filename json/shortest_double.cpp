#include "json/shortest_double.h"

#include <bit>
#include <cstdint>
#include <utility>

namespace json {

namespace {

struct TShortestPow10 {
  std::uint64_t Hi;
  std::uint64_t Lo;
};

constexpr int kShortestPow10Min = -340;
constexpr TShortestPow10 kShortestPow10[] = {
#include "json/shortest_double_pow10.inc"
};
static_assert(sizeof kShortestPow10 / sizeof kShortestPow10[0] == 326 - kShortestPow10Min + 1);

// floor(e * log2 10), floor(e * log10 2) and floor(log10(3/4 * 2^e)): fixed-point
// products that are exact over the exponents a double can reach.
constexpr int ShortestFloorLog2Pow10(int e) { return (e * 1741647) >> 19; }
constexpr int ShortestFloorLog10Pow2(int e) { return (e * 1262611) >> 22; }
constexpr int ShortestFloorLog10ThreeQuartersPow2(int e) { return (e * 1262611 - 524031) >> 22; }

// A 192-bit product, g * cp, in three words from the most significant.
struct TShortestProduct {
  std::uint64_t Hi;
  std::uint64_t Mid;
  std::uint64_t Lo;
};

inline TShortestProduct ShortestMultiply(const TShortestPow10& g, std::uint64_t cp) {
  const unsigned __int128 x = static_cast<unsigned __int128>(g.Lo) * cp;
  const unsigned __int128 y = static_cast<unsigned __int128>(g.Hi) * cp + static_cast<std::uint64_t>(x >> 64);
  return {static_cast<std::uint64_t>(y >> 64), static_cast<std::uint64_t>(y), static_cast<std::uint64_t>(x)};
}

inline TShortestProduct ShortestAdd(const TShortestProduct& a, const TShortestProduct& b) {
  const unsigned __int128 aLow = static_cast<unsigned __int128>(a.Mid) << 64 | a.Lo;
  const unsigned __int128 low = aLow + (static_cast<unsigned __int128>(b.Mid) << 64 | b.Lo);
  return {a.Hi + b.Hi + (low < aLow ? 1 : 0), static_cast<std::uint64_t>(low >> 64), static_cast<std::uint64_t>(low)};
}

inline TShortestProduct ShortestSubtract(const TShortestProduct& a, const TShortestProduct& b) {
  const unsigned __int128 aLow = static_cast<unsigned __int128>(a.Mid) << 64 | a.Lo;
  const unsigned __int128 bLow = static_cast<unsigned __int128>(b.Mid) << 64 | b.Lo;
  const unsigned __int128 low = aLow - bLow;
  return {a.Hi - b.Hi - (aLow < bLow ? 1 : 0), static_cast<std::uint64_t>(low >> 64), static_cast<std::uint64_t>(low)};
}

// g * cp / 2^128 with its fraction folded into the lowest bit (round to odd): an odd
// answer says "not exact", which keeps the comparisons with the interval's ends honest
// though g itself is a hair above the power it stands for.
inline std::uint64_t ShortestRoundToOdd(const TShortestProduct& p) { return p.Hi | (p.Mid > 1 ? 1 : 0); }

// g * 2^shift for a shift of 1 to 6, exactly.
inline TShortestProduct ShortestShifted(const TShortestPow10& g, int shift) {
  return {g.Hi >> (64 - shift), g.Hi << shift | g.Lo >> (64 - shift), g.Lo << shift};
}

inline TShortestDecimal ShortestWithoutTrailingZeros(std::uint64_t digits, int exponent) {
  if (digits % 10 != 0) return {digits, exponent};
  // At most sixteen zeros follow the first digit of seventeen.
  for (const auto& [power, count] : {std::pair<std::uint64_t, int>{100000000, 8}, {10000, 4}, {100, 2}, {10, 1}})
    if (digits % power == 0) {
      digits /= power;
      exponent += count;
    }
  if (digits % 10 == 0) {
    digits /= 10;
    ++exponent;
  }
  return {digits, exponent};
}

}  // namespace

TShortestDecimal ShortestDecimalDigits(double x) {
  const auto bits = std::bit_cast<std::uint64_t>(x);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  const int biased = static_cast<int>(bits >> 52) & 0x7FF;

  // x = c * 2^q. Every choice below is made without a branch: the digits decide them,
  // and a document's numbers follow no pattern a guess could learn. A whole number below
  // 2^53 needs no path of its own: no other whole number reads back as it, so the steps
  // find its own digits.
  const bool normal = biased != 0;
  const std::uint64_t c = fraction | (normal ? std::uint64_t{1} << 52 : 0);
  const int q = (normal ? biased : 1) - 1075;

  // The doubles that read back as x lie between the midpoints to its neighbours; the
  // midpoints themselves belong to x when c is even (ties round to even). Below a power
  // of two the lower neighbour is half as far.
  const bool even = (c & 1) == 0;
  const bool lowerCloser = fraction == 0 && biased > 1;
  const std::uint64_t cb = 4 * c;

  // 10^k is below the width of that interval and 10^(k+1) above it, so it holds at least
  // one multiple of 10^k and at most one of 10^(k+1).
  const int k = lowerCloser ? ShortestFloorLog10ThreeQuartersPow2(q) : ShortestFloorLog10Pow2(q);
  const int h = q + ShortestFloorLog2Pow10(-k) + 1;
  const TShortestPow10& g = kShortestPow10[-k - kShortestPow10Min];

  // The ends are 2 (or, for the lower one, 1.5) quarters from the middle: their products
  // follow from the middle's by adding and subtracting g shifted, exactly.
  const TShortestProduct pb = ShortestMultiply(g, cb << h);
  const TShortestProduct half = ShortestShifted(g, h + 1);
  const TShortestProduct pl = ShortestSubtract(pb, lowerCloser ? ShortestShifted(g, h) : half);
  const std::uint64_t vbl = ShortestRoundToOdd(pl);
  const std::uint64_t vb = ShortestRoundToOdd(pb);
  const std::uint64_t vbr = ShortestRoundToOdd(ShortestAdd(pb, half));
  const std::uint64_t lower = vbl + (even ? 0 : 1);
  const std::uint64_t upper = vbr - (even ? 0 : 1);

  // vb is x / 10^k in quarters. One digit fewer wins: a multiple of 10^(k+1) inside.
  const std::uint64_t s = vb / 4;
  const std::uint64_t sp = s / 10;
  const std::uint64_t up = sp * 40;
  const std::uint64_t wp = up + 40;
  const bool upInside = lower <= up;
  const bool wpInside = wp <= upper;
  const bool shorter = s >= 10 && upInside != wpInside;

  // Else the multiple of 10^k inside, the nearer of two when both are.
  const std::uint64_t u = s * 4;
  const std::uint64_t w = u + 4;
  const bool uInside = lower <= u;
  const bool wInside = w <= upper;
  const std::uint64_t mid = u + 2;
  const bool roundUp = (vb > mid) | ((vb == mid) & ((s & 1) != 0));
  // s + 1 when only w is inside, or when both are and x lies nearer w.
  const bool next = (wInside & roundUp) | ((!uInside) & (wInside | roundUp));
  return {shorter ? sp + (wpInside ? 1 : 0) : s + (next ? 1 : 0), k + (shorter ? 1 : 0)};
}

TShortestDecimal ShortestDecimal(double x) {
  const TShortestDecimal d = ShortestDecimalDigits(x);
  return ShortestWithoutTrailingZeros(d.Digits, d.Exponent);
}

namespace {

// n * 2^k as a double, rounded to nearest with ties to even, for n of at least 2^189;
// false when the result is no normal double.
bool ShortestProductToDouble(const TShortestProduct& n, int k, std::uint64_t& bits) {
  const int s = std::countl_zero(n.Hi);
  const std::uint64_t top = s == 0 ? n.Hi : n.Hi << s | n.Mid >> (64 - s);
  const bool sticky = (s == 0 ? n.Mid : n.Mid << s) != 0 || n.Lo != 0;
  int e2 = k + 128 - s + 63;  // the exponent of the leading bit
  std::uint64_t mantissa = top >> 11;
  const std::uint64_t rest = top & 0x7FF;
  if (rest > 0x400 || (rest == 0x400 && (sticky || (mantissa & 1) != 0))) {
    ++mantissa;
    if (mantissa == std::uint64_t{1} << 53) {
      mantissa >>= 1;
      ++e2;
    }
  }
  if (e2 > 1023 || e2 < -1022) return false;
  bits = static_cast<std::uint64_t>(e2 + 1023) << 52 | (mantissa & ((std::uint64_t{1} << 52) - 1));
  return true;
}

}  // namespace

bool DecimalToDouble(std::uint64_t digits, int exponent, double& out) {
  if (digits == 0 || exponent < kShortestPow10Min || exponent > 326) return false;
  // digits * 10^exponent = m * g' * 2^(floor(log2 10^exponent) - 127 - lz), where m is
  // digits moved to the top of its word and g' the exact power, which the table's g
  // bounds: g - 1 <= g' < g. The value lies in [m * g - m, m * g) times that power of two:
  // when both ends round to one double, so does the value.
  const int lz = std::countl_zero(digits);
  const std::uint64_t m = digits << lz;
  const TShortestPow10& g = kShortestPow10[exponent - kShortestPow10Min];
  const int k = ShortestFloorLog2Pow10(exponent) - 127 - lz;
  // The upper word of g alone first. The lower word and g's excess move the product by
  // less than m units of the middle word, which is less than two units of the 64 bits
  // rounded below: unless those bits lie that near a tie or a carry into the double's
  // last bit, both ends of the interval round as this product does.
  const unsigned __int128 upper = static_cast<unsigned __int128>(g.Hi) * m;
  const TShortestProduct approx{static_cast<std::uint64_t>(upper >> 64), static_cast<std::uint64_t>(upper), 0};
  // Without branches on the leading zero (none or one) and on the rounding, which follow
  // the digits and would be guessed wrong half the time.
  const int s = std::countl_zero(approx.Hi);
  const std::uint64_t top = approx.Hi << s | (approx.Mid >> 1) >> (63 - s);
  const std::uint64_t rest = top & 0x7FF;
  if (((rest + 2) & 0x3FF) >= 4) {
    std::uint64_t mantissa = (top >> 11) + (rest > 0x400 ? 1 : 0);
    int e2 = k + 128 - s + 63;
    if (mantissa == std::uint64_t{1} << 53) {
      mantissa >>= 1;
      ++e2;
    }
    if (e2 > 1023 || e2 < -1022) return false;
    out = std::bit_cast<double>(static_cast<std::uint64_t>(e2 + 1023) << 52 |
                                (mantissa & ((std::uint64_t{1} << 52) - 1)));
    return true;
  }
  const TShortestProduct high = ShortestMultiply(g, m);
  const TShortestProduct low = ShortestSubtract(high, {0, 0, m});
  std::uint64_t a = 0;
  std::uint64_t b = 0;
  if (!ShortestProductToDouble(low, k, a) || !ShortestProductToDouble(high, k, b) || a != b) return false;
  out = std::bit_cast<double>(a);
  return true;
}

}  // namespace json
