#pragma once
// Currency: a fixed-point amount kept as a 64-bit count of ten-thousandths, so sums of
// money are exact. Results that fall between two ten-thousandths (products, quotients,
// floats brought in) round half to even; results outside the range raise EOverflow.

#include <compare>

#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/types.h"

namespace rtl {

// An amount of money: a 64-bit integer of ten-thousandths, so sums of amounts are exact.
class Currency {
 public:
  constexpr Currency() = default;
  constexpr Currency(Integer Value) : FRaw(static_cast<Int64>(Value) * 10000) {}

  // The amount Raw / 10000.
  static constexpr Currency FromRaw(Int64 Raw) {
    Currency c;
    c.FRaw = Raw;
    return c;
  }
  // Value × 10000 rounded half to even; NaN raises EInvalidOp, out of range EOverflow.
  static Currency FromDouble(Extended Value);

  constexpr Int64 Raw() const { return FRaw; }
  Double ToDouble() const;
  Extended ToExtended() const;
  // The amount to the nearest whole unit, halves to even (2.5 gives 2, 3.5 gives 4).
  Int64 RoundToUnits() const;

  // A × B rounded to ten-thousandths, halves to even; false when the product is out of
  // range. operator* is this raising EOverflow.
  static bool TryMultiply(Currency A, Currency B, Currency& Result);

  Currency operator-() const;
  Currency& operator+=(Currency Other);
  Currency& operator-=(Currency Other);
  Currency& operator*=(Currency Other);
  // Division by zero raises EZeroDivide.
  Currency& operator/=(Currency Other);

  friend Currency operator+(Currency A, Currency B) { return A += B; }
  friend Currency operator-(Currency A, Currency B) { return A -= B; }
  friend Currency operator*(Currency A, Currency B) { return A *= B; }
  friend Currency operator/(Currency A, Currency B) { return A /= B; }
  friend constexpr bool operator==(Currency A, Currency B) { return A.FRaw == B.FRaw; }
  friend constexpr std::strong_ordering operator<=>(Currency A, Currency B) { return A.FRaw <=> B.FRaw; }

 private:
  Int64 FRaw = 0;
};

// CurrToStrF(Value, ffGeneral, 0): "1.5", "100", "-0.0001".
String CurrToStr(Currency Value);
String CurrToStr(Currency Value, const TFormatSettings& Settings);
// CurrToStr's text into Out, which holds CurrTextRoom characters: its length.
inline constexpr Integer CurrTextRoom = 24;
Integer CurrToText(Currency Value, const TFormatSettings& Settings, Char* Out);
// As FloatToStrF, with the amount's exact digits; Digits is the number of decimals
// (ffFixed, ffNumber, ffCurrency) or of exponent digits (ffExponent).
String CurrToStrF(Currency Value, TFloatFormat Format, Integer Digits);
String CurrToStrF(Currency Value, TFloatFormat Format, Integer Digits, const TFormatSettings& Settings);
// As FormatFloat, with the amount's exact digits.
String FormatCurr(const String& Format, Currency Value);
String FormatCurr(const String& Format, Currency Value, const TFormatSettings& Settings);

// The text rules of TextToFloat; the exact decimal value is rounded to ten-thousandths
// half to even. StrToCurr raises EConvertError "'S' is not a valid floating point value".
bool TryStrToCurr(const String& S, Currency& Value);
bool TryStrToCurr(const String& S, Currency& Value, const TFormatSettings& Settings);
Currency StrToCurr(const String& S);
Currency StrToCurr(const String& S, const TFormatSettings& Settings);
Currency StrToCurrDef(const String& S, Currency Default);
Currency StrToCurrDef(const String& S, Currency Default, const TFormatSettings& Settings);

}  // namespace rtl
