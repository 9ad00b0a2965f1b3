#pragma once
// Integers and floating-point numbers to and from text, and the rounding routines.
// Text never depends on the C locale: separators come from a TFormatSettings, either
// the one given or the process-wide FormatSettings().

#include <cstddef>

#include "platform/rtl/format_settings.h"
#include "platform/rtl/types.h"

namespace rtl {

// ---- Integers ----

String IntToStr(Int64 Value);
// Upper-case hex, zero-padded to at least Digits digits. A negative Integer prints as its
// 32-bit two's complement, a negative Int64 as its 64-bit one: IntToHex(-1, 2) is
// "FFFFFFFF" and IntToHex(Int64(-1), 2) is "FFFFFFFFFFFFFFFF".
String IntToHex(Integer Value, Integer Digits);
String IntToHex(Cardinal Value, Integer Digits);
String IntToHex(Int64 Value, Integer Digits);
String IntToHex(UInt64 Value, Integer Digits);

// Accepted: leading blanks, an optional sign, then decimal digits or hex digits after "$",
// "0x" or "0X". Trailing blanks or any other character make the text invalid. Decimal
// values out of range are invalid; hex values may use the full width of the type, so
// "$FFFFFFFF" is -1 as an Integer.
bool TryStrToInt(const String& S, Integer& Value);
bool TryStrToInt64(const String& S, Int64& Value);
// Raise EConvertError "'S' is not a valid integer value".
Integer StrToInt(const String& S);
Int64 StrToInt64(const String& S);
Integer StrToIntDef(const String& S, Integer Default);
Int64 StrToInt64Def(const String& S, Int64 Default);
// Hex digits only, no prefix or sign, at most 16 of them (chunk sizes, address groups).
bool TryHexToInt64(const String& S, Int64& Value);

// ---- Floating point to text ----

enum TFloatFormat { ffGeneral, ffExponent, ffFixed, ffNumber, ffCurrency };

// FloatToStrF(Value, ffGeneral, 15, 0).
String FloatToStr(Extended Value);
String FloatToStr(Extended Value, const TFormatSettings& Settings);
// ffGeneral: shortest of fixed and scientific with Precision significant digits; fixed
//   when the value is at least 0.00001 and has at most Precision integer digits.
// ffExponent: "-d.ddddE+ddd": Precision digits, at least Digits (0..4) exponent digits.
// ffFixed: "-ddd.dd" with Digits decimals; ffNumber adds thousand separators; ffCurrency
//   follows the settings' currency string and formats. Fixed formats fall back to the
//   general one when the value has more than Precision integer digits.
// Precision is 1..18. Decimal digits round half up, as on paper; NaN and infinities print
// "NAN", "INF" and "-INF".
String FloatToStrF(Extended Value, TFloatFormat Format, Integer Precision, Integer Digits);
String FloatToStrF(Extended Value, TFloatFormat Format, Integer Precision, Integer Digits,
                   const TFormatSettings& Settings);
// The same text into Result, whose storage is reused.
void FloatToStrF(String& Result, Extended Value, TFloatFormat Format, Integer Precision, Integer Digits,
                 const TFormatSettings& Settings);
// Picture formats: "0" digit or zero, "#" digit or nothing, "." decimal separator, ","
// thousand separators, "E+"/"E-"/"e+"/"e-" scientific, '...' and "..." literals, and up to
// three sections "positive;negative;zero". An empty picture gives FloatToStr's text.
String FormatFloat(const String& Format, Extended Value);
String FormatFloat(const String& Format, Extended Value, const TFormatSettings& Settings);

namespace detail {
struct TDecimal;
}

// A FormatFloat picture read once, for a caller that lays out many values by it (a
// column's cells) and keeps it. A picture of one section made only of digit placeholders,
// thousand separators and a decimal point, with some integer place ("#,##0.00", "0.###"),
// is laid out straight into the caller's room without the general machinery; any other is
// left to FormatFloat.
class TFloatPicture {
 public:
  explicit TFloatPicture(const String& Format);

  [[nodiscard]] bool Simple() const { return FSimple; }
  // FormatFloat(Format, Value, Settings) into Out, which holds Room characters: its length,
  // or -1 where the text is left to FormatFloat (a picture that is not simple, a value that
  // is not finite, a text longer than Room).
  Integer Write(Extended Value, const TFormatSettings& Settings, Char* Out, std::size_t Room) const;
  // The same for FormatCurr's text of the amount Raw ten-thousandths.
  Integer WriteAmount(Int64 Raw, const TFormatSettings& Settings, Char* Out, std::size_t Room) const;

 private:
  Integer WriteDecimal(detail::TDecimal D, Integer Precision, const TFormatSettings& Settings, Char* Out,
                       std::size_t Room) const;

  bool FSimple = false;
  bool FThousands = false;
  Integer FMinInt = 0;
  Integer FFracPlaces = 0;
  Integer FMinFrac = 0;
};

// ---- Text to floating point ----

// Accepted: blanks around an optional sign, digits with the settings' decimal separator
// and an optional exponent ("1,5E3" under a comma separator). Thousand separators are not.
bool TextToFloat(const String& S, Extended& Value, const TFormatSettings& Settings);
bool TextToFloat(const String& S, Extended& Value);
bool TryStrToFloat(const String& S, Extended& Value);
bool TryStrToFloat(const String& S, Extended& Value, const TFormatSettings& Settings);
bool TryStrToFloat(const String& S, double& Value);
bool TryStrToFloat(const String& S, double& Value, const TFormatSettings& Settings);
// Raise EConvertError "'S' is not a valid floating point value".
Extended StrToFloat(const String& S);
Extended StrToFloat(const String& S, const TFormatSettings& Settings);
Extended StrToFloatDef(const String& S, Extended Default);
Extended StrToFloatDef(const String& S, Extended Default, const TFormatSettings& Settings);

// ---- Rounding ----

// To the nearest integer, halves to even: Round(2.5) = 2, Round(3.5) = 4, Round(-2.5) = -2.
// NaN, infinities and values outside Int64 raise EInvalidOp.
Int64 Round(Extended Value);
// Toward zero; raises EInvalidOp like Round.
Int64 Trunc(Extended Value);
// The integer part and the fractional part, both with the value's sign.
Extended Int(Extended Value);
Extended Frac(Extended Value);
Extended Power(Extended Base, Extended Exponent);
// Rounds to a multiple of 10^Digit, halves to even: RoundTo(1234567, 3) = 1235000,
// RoundTo(1.2345, -2) = 1.23.
Extended RoundTo(Extended Value, Integer Digit);
// Rounds to a multiple of 10^Digit, halves away from zero.
Extended SimpleRoundTo(Extended Value, Integer Digit = -2);
// A * B / C computed in 64 bits, the quotient rounded to the nearest integer with halves
// away from zero. C = 0 or a quotient outside Integer gives -1.
Integer MulDiv(Integer A, Integer B, Integer C);

}  // namespace rtl
