// Currency arithmetic on ten-thousandths, and amounts to and from text.

#include "platform/rtl/currency.h"

#include <charconv>
#include <cmath>
#include <limits>

#include "platform/rtl/decimal_text.h"
#include "platform/rtl/exceptions.h"

namespace rtl {

namespace {

using Int128 = __int128;

[[noreturn]] void Overflow() { throw EOverflow(u"Floating point overflow"); }

// Both bounds count as in range. The test runs on the 128-bit value, before any narrowing could
// wrap it.
bool InRange(Int128 Value) {
  return Value >= std::numeric_limits<Int64>::min() && Value <= std::numeric_limits<Int64>::max();
}

Int64 Checked(Int128 Value) {
  if (!InRange(Value)) Overflow();
  return static_cast<Int64>(Value);
}

// Numerator / Denominator rounded to the nearest integer, halves to even.
Int128 DivideHalfEven(Int128 Numerator, Int128 Denominator) {
  // Division truncates toward zero and the remainder takes the numerator's sign, so the tie test
  // below works on absolute values. -35000 / 10000 gives -3 remainder -5000: a tie with an odd
  // quotient, which moves to -4, while -25000 stays at -2.
  Int128 quotient = Numerator / Denominator;
  const Int128 remainder = Numerator % Denominator;
  const Int128 twice = 2 * (remainder < 0 ? -remainder : remainder);
  const Int128 divisor = Denominator < 0 ? -Denominator : Denominator;
  // The step's direction comes from the operands' signs because a quotient of 0 has none: -6000 /
  // 10000 truncates to 0 and must become -1.
  if (twice > divisor || (twice == divisor && quotient % 2 != 0))
    quotient += (Numerator < 0) != (Denominator < 0) ? -1 : 1;
  return quotient;
}

// The exact decimal rounded to ten-thousandths, halves to even; false when out of range.
bool DecimalToRaw(const detail::TDecimal& D, Int64& Raw) {
  if (D.IsZero()) {
    Raw = 0;
    return true;
  }
  // The digits down to the fourth decimal; none when the value is below 0.00001.
  const Integer keep = D.Exponent + 4;
  // Nineteen digits fit UInt64 even after the rounding step, so the loop below cannot wrap.
  if (keep > 19) return false;
  UInt64 magnitude = 0;
  for (Integer i = 0; i < keep; ++i) {
    const size_t at = static_cast<size_t>(i);
    // Positions past the stored digits count as zeros: 1.5 has digits "15" and exponent 1, so keep
    // is 5 and magnitude becomes 15000.
    magnitude = magnitude * 10 + static_cast<UInt64>(at < D.Digits.size() ? D.Digits[at] - '0' : 0);
  }
  // With keep at 0 the first digit alone decides: 0.00006 rounds up to 1, while 0.00005 is a tie
  // and stays at the even 0. A negative keep leaves 0.
  if (keep >= 0 && static_cast<size_t>(keep) < D.Digits.size()) {
    // Digits hold no trailing zeros, so anything after the first dropped digit is non-zero.
    const char first = D.Digits[static_cast<size_t>(keep)];
    const bool more = static_cast<size_t>(keep) + 1 < D.Digits.size();
    if (first > '5' || (first == '5' && (more || magnitude % 2 != 0))) ++magnitude;
  }
  // The negative side reaches one further, to 2^63.
  const UInt64 limit = static_cast<UInt64>(std::numeric_limits<Int64>::max()) + (D.Negative ? 1 : 0);
  if (magnitude > limit) return false;
  // Negating in unsigned arithmetic lets a magnitude of 2^63 become the lowest Int64 without
  // signed overflow.
  Raw = D.Negative ? static_cast<Int64>(UInt64{0} - magnitude) : static_cast<Int64>(magnitude);
  return true;
}

}  // namespace

Currency Currency::FromDouble(Extended Value) {
  // A NaN would also fail the range test below, but would then raise EOverflow.
  if (std::isnan(Value)) throw EInvalidOp(u"Invalid floating point operation");
  const Extended scaled = Value * 10000;
  // Floor keeps the fraction from 0 up to 1 for negatives too: -2.5 gives -3 and 0.5, and the odd
  // -3 moves up to -2.
  Extended whole = std::floor(scaled);
  const Extended fraction = scaled - whole;
  if (fraction > 0.5L || (fraction == 0.5L && std::fmod(whole, 2.0L) != 0)) whole += 1;
  // This must precede the cast, which is undefined out of range. The upper bound is exclusive
  // because 2^63 itself does not fit; infinities end here as well.
  if (!(whole >= -9223372036854775808.0L && whole < 9223372036854775808.0L)) Overflow();
  return FromRaw(static_cast<Int64>(whole));
}

Double Currency::ToDouble() const { return static_cast<Double>(ToExtended()); }

Extended Currency::ToExtended() const { return static_cast<Extended>(FRaw) / 10000; }

// Dividing by 10000 only shrinks the count, so the cast needs no range check.
Int64 Currency::RoundToUnits() const { return static_cast<Int64>(DivideHalfEven(FRaw, 10000)); }

bool Currency::TryMultiply(Currency A, Currency B, Currency& Result) {
  // The product carries the factor 10000 twice and one division removes it: 1.5 × 0.25 is 15000 ×
  // 2500 / 10000 = 3750, or 0.375. Result is left alone on failure.
  const Int128 raw = DivideHalfEven(static_cast<Int128>(A.FRaw) * B.FRaw, 10000);
  if (!InRange(raw)) return false;
  Result.FRaw = static_cast<Int64>(raw);
  return true;
}

// Widening first matters for the lowest amount, whose negation does not fit and raises EOverflow.
Currency Currency::operator-() const { return FromRaw(Checked(-static_cast<Int128>(FRaw))); }

Currency& Currency::operator+=(Currency Other) {
  // Checked throws before the assignment, so a failed sum leaves the amount as it was.
  FRaw = Checked(static_cast<Int128>(FRaw) + Other.FRaw);
  return *this;
}

Currency& Currency::operator-=(Currency Other) {
  FRaw = Checked(static_cast<Int128>(FRaw) - Other.FRaw);
  return *this;
}

Currency& Currency::operator*=(Currency Other) {
  // The operands are passed by value, so *this can also be the result.
  if (!TryMultiply(*this, Other, *this)) Overflow();
  return *this;
}

Currency& Currency::operator/=(Currency Other) {
  if (Other.FRaw == 0) throw EZeroDivide(u"Floating point division by zero");
  // Scaling the dividend first keeps the quotient in ten-thousandths: 1 / 3 is 100000000 / 30000,
  // rounded to 3333.
  FRaw = Checked(DivideHalfEven(static_cast<Int128>(FRaw) * 10000, Other.FRaw));
  return *this;
}

String CurrToStr(Currency Value) { return CurrToStrF(Value, ffGeneral, 0, FormatSettings()); }

String CurrToStr(Currency Value, const TFormatSettings& Settings) { return CurrToStrF(Value, ffGeneral, 0, Settings); }

// Writes no terminator, so callers must use the returned length. The longest text takes 21
// characters: sign, 15 digits, separator and 4 decimals.
Integer CurrToText(Currency Value, const TFormatSettings& Settings, Char* Out) {
  // The general format at the amount's 19 digits never turns to an exponent: the whole
  // units, then the ten-thousandths without their trailing zeros.
  const Int64 raw = Value.Raw();
  const UInt64 magnitude = raw < 0 ? UInt64{0} - static_cast<UInt64>(raw) : static_cast<UInt64>(raw);
  Char* out = Out;
  if (raw < 0) *out++ = u'-';
  char digits[24];
  const char* end = std::to_chars(digits, digits + sizeof digits, magnitude / 10000).ptr;
  for (const char* p = digits; p != end; ++p) *out++ = static_cast<Char>(*p);
  unsigned fraction = static_cast<unsigned>(magnitude % 10000);
  if (fraction != 0) {
    *out++ = Settings.DecimalSeparator;
    int places = 4;
    // Ends because fraction is not zero: 500 becomes 5 with places at 2.
    for (; fraction % 10 == 0; fraction /= 10) --places;
    // Filling from the right supplies the leading zeros, so that 5 in two places is written "05".
    for (int i = places - 1; i >= 0; --i, fraction /= 10) out[i] = static_cast<Char>(u'0' + fraction % 10);
    out += places;
  }
  return static_cast<Integer>(out - Out);
}

String CurrToStrF(Currency Value, TFloatFormat Format, Integer Digits) {
  return CurrToStrF(Value, Format, Digits, FormatSettings());
}

String CurrToStrF(Currency Value, TFloatFormat Format, Integer Digits, const TFormatSettings& Settings) {
  return detail::FormatDecimal(detail::CurrencyToDecimal(Value.Raw()), Format, detail::CurrencyPrecision, Digits,
                               detail::CurrencyPrecision, Settings);
}

String FormatCurr(const String& Format, Currency Value) { return FormatCurr(Format, Value, FormatSettings()); }

String FormatCurr(const String& Format, Currency Value, const TFormatSettings& Settings) {
  return detail::FormatDecimalPicture(Format, detail::CurrencyToDecimal(Value.Raw()), detail::CurrencyPrecision,
                                      Settings);
}

bool TryStrToCurr(const String& S, Currency& Value) { return TryStrToCurr(S, Value, FormatSettings()); }

bool TryStrToCurr(const String& S, Currency& Value, const TFormatSettings& Settings) {
  std::string ascii;
  Int64 raw = 0;
  // The order matters: ascii is converted only once the text has been accepted. Value changes only
  // when both steps succeed.
  if (!detail::NormalizeFloatText(S, Settings.DecimalSeparator, ascii) ||
      !DecimalToRaw(detail::DecimalFromText(ascii), raw))
    return false;
  Value = Currency::FromRaw(raw);
  return true;
}

Currency StrToCurr(const String& S) { return StrToCurr(S, FormatSettings()); }

Currency StrToCurr(const String& S, const TFormatSettings& Settings) {
  Currency v;
  // Text that reads well but is out of range also ends here, as EConvertError rather than
  // EOverflow.
  if (!TryStrToCurr(S, v, Settings)) throw EConvertError(u"'" + S + u"' is not a valid floating point value");
  return v;
}

Currency StrToCurrDef(const String& S, Currency Default) { return StrToCurrDef(S, Default, FormatSettings()); }

Currency StrToCurrDef(const String& S, Currency Default, const TFormatSettings& Settings) {
  Currency v;
  // Default covers out-of-range amounts as well as malformed text.
  return TryStrToCurr(S, v, Settings) ? v : Default;
}

}  // namespace rtl
