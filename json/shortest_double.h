#pragma once
// The shortest decimal that reads back as a given double: the fewest significant digits
// whose nearest double is that double, and of several such the one nearest to it (an
// exact tie goes to the even last digit). Exact integer arithmetic on 128-bit products
// with one table of powers of ten; no rounding by the floating-point unit.

#include <cstdint>

namespace json {

struct TShortestDecimal {
  // The value is Digits * 10^Exponent; Digits carries no trailing zero (1 to 17 digits).
  std::uint64_t Digits;
  int Exponent;
};

// x finite and greater than zero.
TShortestDecimal ShortestDecimal(double x);

// The same decimal before its trailing zeros are counted off: Digits (1 to 17 digits)
// may end in zeros, for a caller that finds them more cheaply in the digits it prints.
TShortestDecimal ShortestDecimalDigits(double x);

// The double nearest to digits * 10^exponent (ties to even), from the same table: true
// with the answer in out when the table's precision settles it, false when the value lies
// too near a rounding boundary, is zero, or is beyond the normal doubles.
bool DecimalToDouble(std::uint64_t digits, int exponent, double& out);

}  // namespace json
