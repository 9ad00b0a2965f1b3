// Text to floating point with the settings' decimal separator.

#include <algorithm>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <system_error>

#include "platform/rtl/decimal_text.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"

namespace rtl::detail {

namespace {

bool IsDigit(Char c) { return c >= u'0' && c <= u'9'; }

}  // namespace

// Rewrites the text into the plain form that std::from_chars and DecimalFromText read: '.' for the
// separator, 'e' for the exponent, no '+' and no outer spaces. With ',' as separator, " +1,5E+3 "
// becomes "1.5e3". On false, Ascii may hold a partial result.
bool NormalizeFloatText(const String& S, Char DecimalSeparator, std::string& Ascii) {
  size_t i = 0;
  size_t n = S.size();
  while (i < n && S[i] == u' ') ++i;
  while (n > i && S[n - 1] == u' ') --n;
  Ascii.clear();
  if (i < n && (S[i] == u'+' || S[i] == u'-')) {
    if (S[i] == u'-') Ascii += '-';
    ++i;
  }
  // Counts digits on both sides of the separator, so ".5" and "5." pass while a lone "." is
  // refused.
  size_t digits = 0;
  for (; i < n && IsDigit(S[i]); ++i, ++digits) Ascii += static_cast<char>(S[i]);
  if (i < n && S[i] == DecimalSeparator) {
    Ascii += '.';
    for (++i; i < n && IsDigit(S[i]); ++i, ++digits) Ascii += static_cast<char>(S[i]);
  }
  if (digits == 0) return false;
  if (i < n && (S[i] == u'E' || S[i] == u'e')) {
    Ascii += 'e';
    ++i;
    // The '+' is dropped because DecimalFromText knows only '-' here and would take a '+' for a
    // digit.
    if (i < n && (S[i] == u'+' || S[i] == u'-')) {
      if (S[i] == u'-') Ascii += '-';
      ++i;
    }
    size_t exponentDigits = 0;
    for (; i < n && IsDigit(S[i]); ++i, ++exponentDigits) Ascii += static_cast<char>(S[i]);
    if (exponentDigits == 0) return false;
  }
  // Leftover characters, such as an inner space or a thousands separator, make the text invalid.
  return i == n;
}

// Gives the value as 0.Digits times ten to the Exponent and expects NormalizeFloatText's output,
// since characters are not checked again. For "-0.0150e3" the digits "00150" shrink to "15" and
// the exponent is 1 - 2 + 3 = 2, so 0.15 * 100 = 15, negative.
TDecimal DecimalFromText(const std::string& Ascii) {
  TDecimal d;
  size_t i = 0;
  if (i < Ascii.size() && Ascii[i] == '-') {
    d.Negative = true;
    ++i;
  }
  Int64 intDigits = 0;
  bool point = false;
  for (; i < Ascii.size() && Ascii[i] != 'e'; ++i) {
    if (Ascii[i] == '.') {
      point = true;
    } else {
      d.Digits += Ascii[i];
      if (!point) ++intDigits;
    }
  }
  Int64 exponent = 0;
  if (i < Ascii.size()) {
    ++i;
    const bool negative = i < Ascii.size() && Ascii[i] == '-';
    if (negative) ++i;
    // Saturates far beyond any representable value, so long exponents cannot overflow.
    for (; i < Ascii.size(); ++i) exponent = std::min<Int64>(exponent * 10 + (Ascii[i] - '0'), 100000000);
    if (negative) exponent = -exponent;
  }
  // For all zeros the search finds nothing and returns npos; the minimum turns that into the full
  // length, so every digit goes.
  const size_t lead = std::min(d.Digits.find_first_not_of('0'), d.Digits.size());
  d.Digits.erase(0, lead);
  while (!d.Digits.empty() && d.Digits.back() == '0') d.Digits.pop_back();
  if (d.Digits.empty()) return d;
  // Each leading zero removed moves the point one place; trailing zeros do not affect the
  // exponent.
  d.Exponent = static_cast<Integer>(intDigits - static_cast<Int64>(lead) + exponent);
  return d;
}

}  // namespace rtl::detail

namespace rtl {

namespace {

[[noreturn]] void InvalidFloat(const String& S) {
  throw EConvertError(u"'" + S + u"' is not a valid floating point value");
}

}  // namespace

// Value is assigned only on success, so a caller's variable survives a failed call.
bool TextToFloat(const String& S, Extended& Value, const TFormatSettings& Settings) {
  std::string ascii;
  if (!detail::NormalizeFloatText(S, Settings.DecimalSeparator, ascii)) return false;
  Extended v = 0;
  const auto res = std::from_chars(ascii.data(), ascii.data() + ascii.size(), v);
  if (res.ec == std::errc::result_out_of_range) {
    // Too small to represent reads as zero; too large is not a value.
    const detail::TDecimal d = detail::DecimalFromText(ascii);
    // from_chars reports overflow and underflow alike, so the decimal exponent tells them apart:
    // "1e5000" gives 5001 and fails, "1e-5000" gives -4999 and reads as zero with its sign kept.
    if (d.Exponent > 0) return false;
    v = d.Negative ? -0.0L : 0.0L;
  } else if (res.ec != std::errc() || res.ptr != ascii.data() + ascii.size()) {
    return false;
  }
  Value = v;
  return true;
}

bool TextToFloat(const String& S, Extended& Value) { return TextToFloat(S, Value, FormatSettings()); }

bool TryStrToFloat(const String& S, Extended& Value) { return TextToFloat(S, Value, FormatSettings()); }

bool TryStrToFloat(const String& S, Extended& Value, const TFormatSettings& Settings) {
  return TextToFloat(S, Value, Settings);
}

bool TryStrToFloat(const String& S, double& Value) { return TryStrToFloat(S, Value, FormatSettings()); }

bool TryStrToFloat(const String& S, double& Value, const TFormatSettings& Settings) {
  Extended v = 0;
  // The range is checked before narrowing, so "1e400" is refused and Value stays as it was.
  if (!TextToFloat(S, v, Settings) || std::fabs(v) > DBL_MAX) return false;
  Value = static_cast<double>(v);
  return true;
}

Extended StrToFloat(const String& S) { return StrToFloat(S, FormatSettings()); }

Extended StrToFloat(const String& S, const TFormatSettings& Settings) {
  Extended v = 0;
  if (!TextToFloat(S, v, Settings)) InvalidFloat(S);
  return v;
}

Extended StrToFloatDef(const String& S, Extended Default) { return StrToFloatDef(S, Default, FormatSettings()); }

Extended StrToFloatDef(const String& S, Extended Default, const TFormatSettings& Settings) {
  Extended v = 0;
  // Default also replaces a value that is too large, but one too small to represent gives zero.
  return TextToFloat(S, v, Settings) ? v : Default;
}

}  // namespace rtl
