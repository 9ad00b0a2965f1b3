#pragma once
// The decimal form that number formatting works on, shared by the float, currency and
// Format routines. A float is first turned into 18 exact significant digits (what the
// 80-bit type can hold), an amount of Currency into its exact digits; the formats then
// round those digits half up, as one does on paper.

#include <string>

#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/types.h"

namespace rtl::detail {

// Value = 0.Digits × 10^Exponent. Digits holds no leading or trailing zeros, so zero is
// an empty Digits (with Exponent 0); Negative keeps the sign, also of a zero.
struct TDecimal {
  bool Negative = false;
  Integer Exponent = 0;
  std::string Digits;
  bool IsZero() const { return Digits.empty(); }
};

// The significant digits a float and an amount of Currency carry.
inline constexpr Integer ExtendedPrecision = 18;
inline constexpr Integer CurrencyPrecision = 19;

// Value must be finite.
TDecimal ExtendedToDecimal(Extended Value);
TDecimal CurrencyToDecimal(Int64 Raw);
// The decimal form of a nonzero Value that a double holds exactly, from its shortest digits,
// where FormatDecimal with these arguments keeps all of them and none of the exact value's
// further ones: then it writes the same text as from ExtendedToDecimal. False elsewhere.
bool ShortDecimalFor(Extended Value, TFloatFormat Format, Integer Precision, Integer Digits, TDecimal& D);
// Keeps Keep significant digits (none when Keep <= 0), rounding half up.
void RoundDecimal(TDecimal& D, Integer Keep);
// "NAN", "INF" or "-INF" for a value that is not finite.
String NonFiniteText(Extended Value);

// FloatToStrF on the decimal form; MaxPrecision bounds Precision.
String FormatDecimal(TDecimal D, TFloatFormat Format, Integer Precision, Integer Digits, Integer MaxPrecision,
                     const TFormatSettings& Settings);
// FormatFloat on the decimal form; Precision is the number of significant digits used.
String FormatDecimalPicture(const String& Format, const TDecimal& D, Integer Precision,
                            const TFormatSettings& Settings);

// Checks S against the float text rules and gives it in plain ASCII ("-12.5e-3"), with "."
// for the decimal separator and without the blanks.
bool NormalizeFloatText(const String& S, Char DecimalSeparator, std::string& Ascii);
// The exact decimal value of normalized text.
TDecimal DecimalFromText(const std::string& Ascii);

}  // namespace rtl::detail
