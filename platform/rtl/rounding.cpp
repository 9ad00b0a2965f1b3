// Rounding to integers and to decimal places, and MulDiv.

#include <cmath>

#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"

namespace rtl {

namespace {

// An already integral value as Int64; NaN, infinities and values outside Int64 raise.
Int64 ToInt64(Extended Integral) {
  // Both bounds are powers of two, exact in Extended.
  constexpr Extended kLimit = 9223372036854775808.0L;
  if (!(Integral >= -kLimit && Integral < kLimit)) throw EInvalidOp(u"Invalid floating point operation");
  return static_cast<Int64>(Integral);
}

}  // namespace

Int64 Round(Extended Value) {
  if (std::isnan(Value)) throw EInvalidOp(u"Invalid floating point operation");
  Extended whole = std::floor(Value);
  // Exact: the fraction of an Extended is itself an Extended.
  const Extended fraction = Value - whole;
  if (fraction > 0.5L || (fraction == 0.5L && std::fmod(whole, 2.0L) != 0)) whole += 1;
  return ToInt64(whole);
}

Int64 Trunc(Extended Value) {
  if (std::isnan(Value)) throw EInvalidOp(u"Invalid floating point operation");
  return ToInt64(std::trunc(Value));
}

Extended Int(Extended Value) { return std::trunc(Value); }

Extended Frac(Extended Value) { return Value - std::trunc(Value); }

Extended Power(Extended Base, Extended Exponent) { return std::pow(Base, Exponent); }

Extended RoundTo(Extended Value, Integer Digit) {
  const Extended factor = std::pow(10.0L, static_cast<Extended>(Digit));
  return static_cast<Extended>(Round(Value / factor)) * factor;
}

Extended SimpleRoundTo(Extended Value, Integer Digit) {
  const Extended factor = std::pow(10.0L, static_cast<Extended>(Digit));
  const Extended scaled = Value / factor;
  return std::trunc(Value < 0 ? scaled - 0.5L : scaled + 0.5L) * factor;
}

Integer MulDiv(Integer A, Integer B, Integer C) {
  if (C == 0) return -1;
  const Int64 product = static_cast<Int64>(A) * B;
  Int64 quotient = product / C;
  const Int64 remainder = product % C;
  // |remainder| < |C| <= 2^31, so doubling it cannot overflow.
  if (2 * std::llabs(remainder) >= std::llabs(static_cast<Int64>(C))) quotient += (product < 0) != (C < 0) ? -1 : 1;
  if (quotient < -2147483648LL || quotient > MaxInt) return -1;
  return static_cast<Integer>(quotient);
}

}  // namespace rtl
