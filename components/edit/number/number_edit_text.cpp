// The number editor's text routines: what typed, pasted and set text is cut down to, the
// digit groups of the edit text and the edit picture a display format gives.

#include <algorithm>

#include "components/edit/number/number_edit.h"
#include "components/tools/vd_manager.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"

namespace vd {

namespace {

// Only the ASCII digits count, so other Unicode digits are dropped by NormalizeNumberText and
// refused by TryTextToFloatVd.
bool NumberTextIsDigit(char16_t C) { return C >= u'0' && C <= u'9'; }

rtl::Char NumberTextAltSeparator() {
  const TVoDidManager* manager = VoDidManager();
  return manager != nullptr ? manager->AltDecimalSeparator() : u'.';
}

}  // namespace

// Copies the wanted characters into a new string and only then settles the separators. With
// decimal ',' and alternative '.', "12.5 kg" becomes "12,5", while "1.2.3" holds two alternatives
// and becomes "123".
rtl::String NormalizeNumberText(const rtl::String& S) {
  const rtl::TFormatSettings& settings = rtl::FormatSettings();
  const rtl::Char decimal = settings.DecimalSeparator;
  const rtl::Char thousand = settings.ThousandSeparator;
  const rtl::Char alt = NumberTextAltSeparator();
  // Without the locale's own separator, one alternative separator stands for it; a second
  // one makes the text ambiguous and both are dropped.
  const bool altCounts =
      S.find(decimal) == rtl::String::npos && std::count(S.begin(), S.end(), alt) == 1;

  rtl::String result;
  bool signSeen = false;
  bool digitSeen = false;
  bool exponentSeen = false;
  for (const char16_t c : S) {
    if (c == decimal || (altCounts && c == alt)) {
      // The alternative separator is kept as typed here; it is turned into the decimal one after
      // the loop.
      result += c;
    } else if ((c == u'+' || c == u'-') && !signSeen && !digitSeen) {
      signSeen = true;
      result += c;
    } else if ((c == u'E' || c == u'e') && !exponentSeen) {
      exponentSeen = true;
      result += c;
    } else if (NumberTextIsDigit(c)) {
      digitSeen = true;
      result += c;
    }
  }
  // Matters when the alternative separator is also the thousand separator: with decimal ',' and
  // both others '.', the dot of "1.234" passed the loop and is erased here, giving "1234".
  if (thousand != decimal) std::erase(result, thousand);
  if (altCounts && alt != decimal && alt != thousand) std::replace(result.begin(), result.end(), alt, decimal);
  return result;
}

// Groups only the digits before the decimal separator or exponent; sign and tail are put back
// untouched. With ',' as thousand separator, "-1234567.89" gives "-1,234,567.89". S must not be
// grouped already, because old separators would be counted as digits.
rtl::String AddThousandSeparatorsVd(const rtl::String& S, bool Grouping) {
  const rtl::TFormatSettings& settings = rtl::FormatSettings();
  rtl::String sign;
  rtl::String body = S;
  if (!body.empty() && (body[0] == u'+' || body[0] == u'-')) {
    sign = body.substr(0, 1);
    body.erase(0, 1);
  }
  std::size_t end = body.size();
  for (std::size_t i = 0; i < body.size(); ++i) {
    if (body[i] == settings.DecimalSeparator || body[i] == u'E' || body[i] == u'e') {
      end = i;
      break;
    }
  }
  const rtl::String integer = body.substr(0, end);
  rtl::String grouped;
  int inGroup = 0;
  for (std::size_t i = integer.size(); i > 0; --i) {
    // Checked before a digit is put in front, so a separator appears only when another digit
    // follows: "123" stays "123".
    if (Grouping && inGroup == 3) {
      grouped.insert(grouped.begin(), settings.ThousandSeparator);
      inGroup = 0;
    }
    grouped.insert(grouped.begin(), integer[i - 1]);
    ++inGroup;
  }
  return sign + grouped + body.substr(end);
}

// Keeps only the '#', ',', '.' and '0' of the first section: "#,##0.00' kg';-0" gives "#,##0.00".
rtl::String DisplayFormatToEditFormat(const rtl::String& DisplayFormat) {
  constexpr int kLastExponent = 5;
  rtl::String result;
  int exponents = 0;
  bool afterExponent = false;
  for (std::size_t i = 0; i < DisplayFormat.size(); ++i) {
    const char16_t c = DisplayFormat[i];
    // Quoted literals are jumped over before ';' is tested, so a semicolon inside quotes does not
    // end the section. An unclosed quote ends the scan.
    if (c == u'\'' || c == u'"') {
      const std::size_t close = DisplayFormat.find(c, i + 1);
      if (close == rtl::String::npos) break;
      i = close;
      afterExponent = false;
      continue;
    }
    if (c == u';') break;
    if ((c == u'E' || c == u'e') && i + 1 < DisplayFormat.size() && DisplayFormat[i + 1] == u'+') {
      if (++exponents == kLastExponent) break;
      ++i;
      afterExponent = true;
      continue;
    }
    if (c == u'0' && afterExponent) {
      afterExponent = false;
      continue;
    }
    afterExponent = false;
    if (c == u'#' || c == u',' || c == u'.' || c == u'0') result += c;
  }
  return result;
}

bool TryTextToFloatVd(const rtl::String& S, rtl::Extended& Value) {
  const rtl::Char decimal = rtl::FormatSettings().DecimalSeparator;
  for (const char16_t c : S)
    if (c != decimal && c != u'+' && c != u'-' && c != u'E' && c != u'e' && !NumberTextIsDigit(c)) return false;
  // A lone sign is what stands in the edit while a negative number is being typed, so it counts as
  // zero instead of failing.
  if (S == u"+" || S == u"-") {
    Value = 0;
    return true;
  }
  return rtl::TextToFloat(S, Value, rtl::FormatSettings());
}

// Sign and group separators are passed over without counting: "-1,234.5" has 4 integer digits when
// '.' is the decimal separator.
int IntegerDigitCount(const rtl::String& S) {
  const rtl::Char decimal = rtl::FormatSettings().DecimalSeparator;
  int count = 0;
  for (const char16_t c : S) {
    if (c == decimal || c == u'E' || c == u'e') break;
    if (NumberTextIsDigit(c)) ++count;
  }
  return count;
}

}  // namespace vd
