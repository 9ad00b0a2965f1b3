// FloatToStr and FloatToStrF, and the decimal digits every number format starts from.

#include <algorithm>
#include <charconv>
#include <cmath>
#include <iterator>
#include <limits>
#include <string>

#include "platform/rtl/decimal_text.h"
#include "platform/rtl/numbers.h"

namespace rtl::detail {

namespace {

void TrimTrailingZeros(TDecimal& D) {
  while (!D.Digits.empty() && D.Digits.back() == '0') D.Digits.pop_back();
  if (D.Digits.empty()) D.Exponent = 0;
}

// The digit at Index of the fixed-point expansion 0.Digits, '0' outside it.
char DigitAt(const TDecimal& D, Integer Index) {
  if (Index < 0 || Index >= static_cast<Integer>(D.Digits.size())) return '0';
  return D.Digits[static_cast<size_t>(Index)];
}

void AppendInteger(String& Out, Integer Value, Integer MinDigits) {
  std::string s = std::to_string(Value);
  for (Integer i = static_cast<Integer>(s.size()); i < MinDigits; ++i) Out += u'0';
  for (char c : s) Out += static_cast<Char>(c);
}

// The unsigned fixed-point text of an already rounded value: its integer digits (at least
// "0"), grouped by ThousandSeparator unless it is #0, and Decimals decimals.
String FixedText(const TDecimal& D, Integer Decimals, Char ThousandSeparator, Char DecimalSeparator) {
  String out;
  // Room for a sign in front as well, so that Signed adds it in place.
  const Integer integerDigits = D.IsZero() || D.Exponent <= 0 ? 1 : D.Exponent;
  out.reserve(static_cast<std::size_t>(2 + integerDigits + integerDigits / 3 + std::max<Integer>(Decimals, 0)));
  if (D.IsZero() || D.Exponent <= 0) {
    out += u'0';
  } else {
    for (Integer i = 0; i < D.Exponent; ++i) {
      out += static_cast<Char>(DigitAt(D, i));
      Integer left = D.Exponent - 1 - i;
      if (ThousandSeparator != 0 && left > 0 && left % 3 == 0) out += ThousandSeparator;
    }
  }
  if (Decimals > 0) {
    out += DecimalSeparator;
    Integer start = D.IsZero() ? 0 : D.Exponent;
    for (Integer i = 0; i < Decimals; ++i) out += static_cast<Char>(D.IsZero() ? '0' : DigitAt(D, start + i));
  }
  return out;
}

String Signed(const TDecimal& D, String Body) {
  if (D.Negative && !D.IsZero()) Body.insert(Body.begin(), u'-');
  return Body;
}

String GeneralText(TDecimal D, Integer Precision, const TFormatSettings& Settings) {
  RoundDecimal(D, Precision);
  if (D.IsZero()) return u"0";
  const Integer length = static_cast<Integer>(D.Digits.size());
  if (D.Exponent > Precision || D.Exponent < -4) {
    String out;
    out += static_cast<Char>(D.Digits[0]);
    if (length > 1) {
      out += Settings.DecimalSeparator;
      for (Integer i = 1; i < length; ++i) out += static_cast<Char>(D.Digits[static_cast<size_t>(i)]);
    }
    out += u'E';
    const Integer exponent = D.Exponent - 1;
    if (exponent < 0) out += u'-';
    AppendInteger(out, std::abs(exponent), 0);
    return Signed(D, out);
  }
  return Signed(D, FixedText(D, std::max(0, length - D.Exponent), 0, Settings.DecimalSeparator));
}

String ExponentText(TDecimal D, Integer Precision, Integer Digits, const TFormatSettings& Settings) {
  RoundDecimal(D, Precision);
  String out;
  out += static_cast<Char>(DigitAt(D, 0));
  if (Precision > 1) {
    out += Settings.DecimalSeparator;
    for (Integer i = 1; i < Precision; ++i) out += static_cast<Char>(DigitAt(D, i));
  }
  const Integer exponent = D.IsZero() ? 0 : D.Exponent - 1;
  out += u'E';
  out += exponent < 0 ? u'-' : u'+';
  AppendInteger(out, std::abs(exponent), std::clamp(Digits, 0, 4));
  return Signed(D, out);
}

// The classic placements of the currency string ('$') around the amount ('1').
constexpr const char* kPositiveCurrency[] = {"$1", "1$", "$ 1", "1 $"};
constexpr const char* kNegativeCurrency[] = {"($1)", "-$1",  "$-1",  "$1-",  "(1$)", "-1$",  "1-$",   "1$-",
                                             "-1 $", "-$ 1", "1 $-", "$ 1-", "$ -1", "1- $", "($ 1)", "(1 $)"};

String CurrencyText(const TDecimal& D, Integer Decimals, const TFormatSettings& Settings) {
  const String amount = FixedText(D, Decimals, Settings.ThousandSeparator, Settings.DecimalSeparator);
  const bool negative = D.Negative && !D.IsZero();
  const char* pattern = negative ? kNegativeCurrency[Settings.NegCurrFormat < 16 ? Settings.NegCurrFormat : 0]
                                 : kPositiveCurrency[Settings.CurrencyFormat < 4 ? Settings.CurrencyFormat : 0];
  String out;
  out.reserve(amount.size() + Settings.CurrencyString.size() + 4);
  for (const char* p = pattern; *p != '\0'; ++p) {
    if (*p == '$')
      out += Settings.CurrencyString;
    else if (*p == '1')
      out += amount;
    else
      out += static_cast<Char>(*p);
  }
  return out;
}

// The digits ShortDecimalFor finds, on the stack.
struct TShortDigits {
  char Digits[20];
  Integer Count = 0;
  Integer Exponent = 0;
  bool Negative = false;
};

bool ShortDigitsFor(Extended Value, TFloatFormat Format, Integer Precision, Integer Digits, TShortDigits& S) {
  // Past 15 significant digits the kept digits may lie beyond the short ones.
  if (Value == 0 || std::clamp(Precision, 1, ExtendedPrecision) > 15) return false;
  const Extended magnitude = std::fabs(Value);
  // A subnormal double's unit in the last place is large beside the value itself.
  if (magnitude < std::numeric_limits<double>::min() || magnitude > std::numeric_limits<double>::max() ||
      static_cast<Extended>(static_cast<double>(magnitude)) != magnitude)
    return false;
  // Digits of at most 15 that read back as a normal double lie within half its unit in the
  // last place of the exact value: closer than half a unit of a 15th significant digit to it,
  // so rounding the exact digits to any count up to 15 that holds them all gives them
  // again, also where they round up to a power of ten. They are found as the fewest
  // decimals m / 10^k that divide back to the double; the division rounds correctly, and
  // both m and 10^k are exact.
  static constexpr double kPowers[] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,  1e9,  1e10, 1e11,
                                       1e12, 1e13, 1e14, 1e15, 1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const double value = static_cast<double>(magnitude);
  for (Integer k = 0; k < static_cast<Integer>(std::size(kPowers)); ++k) {
    const double scaled = value * kPowers[k];
    if (scaled >= 1e15) return false;
    // Rounded to the nearest integer, ties to even, as nearbyint does: below 2^52 adding
    // and taking away 2^52 leaves no fraction, without a call into the library.
    constexpr double kNoFraction = 4503599627370496.0;
    const double m = (scaled + kNoFraction) - kNoFraction;
    if (m == 0 || m / kPowers[k] != value) continue;
    const std::to_chars_result res = std::to_chars(S.Digits, S.Digits + sizeof S.Digits, static_cast<UInt64>(m));
    const Integer length = static_cast<Integer>(res.ptr - S.Digits);
    Integer count = length;
    while (count > 1 && S.Digits[count - 1] == '0') --count;
    const Integer decimalExponent = length - k;
    Integer keep = std::clamp(Precision, 1, ExtendedPrecision);
    if (Format == ffFixed || Format == ffNumber || Format == ffCurrency)
      keep = std::min(keep, decimalExponent + std::clamp(Digits, 0, 18));
    if (count > keep) return false;
    S.Negative = std::signbit(Value);
    S.Count = count;
    S.Exponent = decimalExponent;
    return true;
  }
  return false;
}

TDecimal DecimalOf(const TShortDigits& S) {
  TDecimal d;
  d.Negative = S.Negative;
  d.Digits.assign(S.Digits, static_cast<std::size_t>(S.Count));
  d.Exponent = S.Exponent;
  return d;
}

// What FormatDecimal writes, written once more on the stack for short digits, which no
// format rounds (ShortDigitsFor keeps none that one would): the text of a typical value
// then takes no string for its digits and none for each step.
class TShortText {
 public:
  explicit TShortText(const TShortDigits& S) : FS(S) {}

  // False where the text is left to FormatDecimal.
  bool Write(TFloatFormat Format, Integer Precision, Integer Digits, const TFormatSettings& Settings) {
    Precision = std::clamp(Precision, 1, ExtendedPrecision);
    switch (Format) {
      case ffExponent:
        return false;
      case ffFixed:
      case ffNumber:
      case ffCurrency: {
        // Past Precision integer digits a fixed format reads as the general one.
        if (FS.Exponent > Precision) break;
        const Integer decimals = std::clamp(Digits, 0, 18);
        if (Format == ffCurrency) return Currency(decimals, Settings);
        if (FS.Negative) Put(u'-');
        Fixed(decimals, Format == ffNumber ? Settings.ThousandSeparator : Char{0}, Settings.DecimalSeparator);
        return true;
      }
      case ffGeneral:
        break;
    }
    General(Precision, Settings);
    return true;
  }

  [[nodiscard]] std::u16string_view Text() const { return {FOut, FLength}; }

 private:
  // 15 integer digits with 4 separators, a separator and 18 decimals, a sign, the currency
  // pattern's few characters and the currency string at most twice.
  static constexpr std::size_t kCurrencyRoom = 16;
  static constexpr std::size_t kRoom = 48 + 2 * kCurrencyRoom;

  void Put(Char C) { FOut[FLength++] = C; }
  void Put(std::u16string_view Text) {
    for (const Char c : Text) Put(c);
  }
  [[nodiscard]] Char DigitAt(Integer Index) const {
    return Index < 0 || Index >= FS.Count ? u'0' : static_cast<Char>(FS.Digits[Index]);
  }

  void Fixed(Integer Decimals, Char ThousandSeparator, Char DecimalSeparator) {
    if (FS.Exponent <= 0) {
      Put(u'0');
    } else {
      for (Integer i = 0; i < FS.Exponent; ++i) {
        Put(DigitAt(i));
        const Integer left = FS.Exponent - 1 - i;
        if (ThousandSeparator != 0 && left > 0 && left % 3 == 0) Put(ThousandSeparator);
      }
    }
    if (Decimals > 0) {
      Put(DecimalSeparator);
      for (Integer i = 0; i < Decimals; ++i) Put(DigitAt(FS.Exponent + i));
    }
  }

  void General(Integer Precision, const TFormatSettings& Settings) {
    if (FS.Negative) Put(u'-');
    if (FS.Exponent > Precision || FS.Exponent < -4) {
      Put(static_cast<Char>(FS.Digits[0]));
      if (FS.Count > 1) {
        Put(Settings.DecimalSeparator);
        for (Integer i = 1; i < FS.Count; ++i) Put(static_cast<Char>(FS.Digits[i]));
      }
      Put(u'E');
      const Integer exponent = FS.Exponent - 1;
      if (exponent < 0) Put(u'-');
      char digits[12];
      const char* end = std::to_chars(digits, digits + sizeof digits, std::abs(exponent)).ptr;
      for (const char* p = digits; p != end; ++p) Put(static_cast<Char>(*p));
      return;
    }
    Fixed(std::max(0, FS.Count - FS.Exponent), 0, Settings.DecimalSeparator);
  }

  bool Currency(Integer Decimals, const TFormatSettings& Settings) {
    if (Settings.CurrencyString.size() > kCurrencyRoom) return false;
    const char* pattern = FS.Negative ? kNegativeCurrency[Settings.NegCurrFormat < 16 ? Settings.NegCurrFormat : 0]
                                      : kPositiveCurrency[Settings.CurrencyFormat < 4 ? Settings.CurrencyFormat : 0];
    for (const char* p = pattern; *p != '\0'; ++p) {
      if (*p == '$')
        Put(Settings.CurrencyString);
      else if (*p == '1')
        Fixed(Decimals, Settings.ThousandSeparator, Settings.DecimalSeparator);
      else
        Put(static_cast<Char>(*p));
    }
    return true;
  }

  const TShortDigits& FS;
  Char FOut[kRoom];
  std::size_t FLength = 0;
};

}  // namespace

TDecimal ExtendedToDecimal(Extended Value) {
  TDecimal d;
  d.Negative = std::signbit(Value);
  if (Value == 0) return d;
  // "d.ddddddddddddddddde+x": ExtendedPrecision digits rounded exactly from the binary value.
  // A value a double holds exactly (what fields and variants store) gives the same digits
  // from the double's own conversion, several times quicker than the 80-bit one: both round
  // the exact value half to even.
  char buf[64];
  const Extended magnitude = std::fabs(Value);
  std::to_chars_result res{};
  if (magnitude <= std::numeric_limits<double>::max() &&
      static_cast<Extended>(static_cast<double>(magnitude)) == magnitude)
    res = std::to_chars(buf, buf + sizeof buf, static_cast<double>(magnitude), std::chars_format::scientific,
                        ExtendedPrecision - 1);
  else
    res = std::to_chars(buf, buf + sizeof buf, magnitude, std::chars_format::scientific, ExtendedPrecision - 1);
  // The digits are gathered first, so the kept ones are stored once and short ones stay
  // in the string's own room.
  char digits[ExtendedPrecision];
  std::size_t count = 0;
  const char* p = buf;
  digits[count++] = *p++;
  if (*p == '.') ++p;
  while (*p != 'e' && count < sizeof digits) digits[count++] = *p++;
  while (*p != 'e') ++p;
  ++p;
  Integer exponent = 0;
  std::from_chars(*p == '+' ? p + 1 : p, res.ptr, exponent);
  while (count > 0 && digits[count - 1] == '0') --count;
  d.Digits.assign(digits, count);
  d.Exponent = count > 0 ? exponent + 1 : 0;
  return d;
}

bool ShortDecimalFor(Extended Value, TFloatFormat Format, Integer Precision, Integer Digits, TDecimal& D) {
  TShortDigits digits;
  if (!ShortDigitsFor(Value, Format, Precision, Digits, digits)) return false;
  D = DecimalOf(digits);
  return true;
}

TDecimal CurrencyToDecimal(Int64 Raw) {
  TDecimal d;
  d.Negative = Raw < 0;
  if (Raw == 0) return d;
  const UInt64 magnitude = Raw < 0 ? UInt64{0} - static_cast<UInt64>(Raw) : static_cast<UInt64>(Raw);
  d.Digits = std::to_string(magnitude);
  d.Exponent = static_cast<Integer>(d.Digits.size()) - 4;
  TrimTrailingZeros(d);
  return d;
}

void RoundDecimal(TDecimal& D, Integer Keep) {
  const Integer length = static_cast<Integer>(D.Digits.size());
  if (Keep >= length) return;
  if (Keep < 0) {
    D.Digits.clear();
    D.Exponent = 0;
    return;
  }
  const bool up = D.Digits[static_cast<size_t>(Keep)] >= '5';
  D.Digits.resize(static_cast<size_t>(Keep));
  if (up) {
    while (!D.Digits.empty() && D.Digits.back() == '9') D.Digits.pop_back();
    if (D.Digits.empty()) {
      D.Digits = "1";
      ++D.Exponent;
    } else {
      ++D.Digits.back();
    }
  }
  TrimTrailingZeros(D);
}

String NonFiniteText(Extended Value) {
  if (std::isnan(Value)) return u"NAN";
  return std::signbit(Value) ? u"-INF" : u"INF";
}

String FormatDecimal(TDecimal D, TFloatFormat Format, Integer Precision, Integer Digits, Integer MaxPrecision,
                     const TFormatSettings& Settings) {
  Precision = std::clamp(Precision, 1, MaxPrecision);
  switch (Format) {
    case ffExponent:
      return ExponentText(std::move(D), Precision, Digits, Settings);
    case ffFixed:
    case ffNumber:
    case ffCurrency: {
      const Integer decimals = std::clamp(Digits, 0, 18);
      TDecimal rounded = D;
      RoundDecimal(rounded, std::min(Precision, D.Exponent + decimals));
      if (rounded.Exponent > Precision) break;
      if (Format == ffCurrency) return CurrencyText(rounded, decimals, Settings);
      const Char thousands = Format == ffNumber ? Settings.ThousandSeparator : Char{0};
      return Signed(rounded, FixedText(rounded, decimals, thousands, Settings.DecimalSeparator));
    }
    case ffGeneral:
      break;
  }
  return GeneralText(std::move(D), Precision, Settings);
}

}  // namespace rtl::detail

namespace rtl {

String FloatToStr(Extended Value) { return FloatToStr(Value, FormatSettings()); }

String FloatToStr(Extended Value, const TFormatSettings& Settings) {
  return FloatToStrF(Value, ffGeneral, 15, 0, Settings);
}

String FloatToStrF(Extended Value, TFloatFormat Format, Integer Precision, Integer Digits) {
  return FloatToStrF(Value, Format, Precision, Digits, FormatSettings());
}

String FloatToStrF(Extended Value, TFloatFormat Format, Integer Precision, Integer Digits,
                   const TFormatSettings& Settings) {
  String result;
  FloatToStrF(result, Value, Format, Precision, Digits, Settings);
  return result;
}

void FloatToStrF(String& Result, Extended Value, TFloatFormat Format, Integer Precision, Integer Digits,
                 const TFormatSettings& Settings) {
  if (!std::isfinite(Value)) {
    Result = detail::NonFiniteText(Value);
    return;
  }
  detail::TDecimal d;
  detail::TShortDigits digits;
  if (detail::ShortDigitsFor(Value, Format, Precision, Digits, digits)) {
    detail::TShortText text(digits);
    if (text.Write(Format, Precision, Digits, Settings)) {
      // Appended to the emptied string: within its room a copy, without the checks for a
      // text that overlaps it that an assignment makes.
      Result.clear();
      Result.append(text.Text());
      return;
    }
    d = detail::DecimalOf(digits);
  } else {
    d = detail::ExtendedToDecimal(Value);
  }
  Result = detail::FormatDecimal(std::move(d), Format, Precision, Digits, detail::ExtendedPrecision, Settings);
}

}  // namespace rtl
