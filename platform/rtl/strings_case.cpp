// Unicode case mapping for text a person reads, and StringReplace, whose case-insensitive
// matching goes through it.

#include <unicode/uchar.h>

#include "platform/rtl/chars.h"
#include "platform/rtl/strings.h"

namespace rtl {

namespace {

// Maps code point by code point with the one-to-one Unicode mappings. A mapping that would
// change the number of UTF-16 units keeps the original character, so the result is always
// as long as S and positions carry over between the two.
template <class Map>
String MapCase(const String& S, Map map) {
  String result(S);
  const std::size_t n = result.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Char c = result[i];
    if (c < 0x80) {
      result[i] = static_cast<Char>(map(c));
    } else if (IsHighSurrogate(c) && i + 1 < n && IsLowSurrogate(result[i + 1])) {
      const char32_t cp = 0x10000 + ((char32_t{c} - 0xD800) << 10) + (char32_t{result[i + 1]} - 0xDC00);
      const auto mapped = static_cast<char32_t>(map(static_cast<UChar32>(cp)));
      if (mapped >= 0x10000) {
        result[i] = static_cast<Char>(0xD800 + ((mapped - 0x10000) >> 10));
        result[i + 1] = static_cast<Char>(0xDC00 + ((mapped - 0x10000) & 0x3FF));
      }
      ++i;
    } else if (!IsSurrogate(c)) {
      const auto mapped = static_cast<char32_t>(map(static_cast<UChar32>(c)));
      if (mapped < 0x10000 && !(mapped >= 0xD800 && mapped <= 0xDFFF)) result[i] = static_cast<Char>(mapped);
    }
  }
  return result;
}

}  // namespace

String AnsiUpperCase(const String& S) {
  return MapCase(S, [](UChar32 c) { return u_toupper(c); });
}

String AnsiLowerCase(const String& S) {
  return MapCase(S, [](UChar32 c) { return u_tolower(c); });
}

String StringReplace(const String& S, const String& OldPattern, const String& NewPattern, TReplaceFlags Flags) {
  if (OldPattern.empty()) return S;
  const bool ignoreCase = Flags.Contains(rfIgnoreCase);
  // AnsiUpperCase keeps lengths, so a match found in the upper-cased text sits at the same
  // position in S.
  const String searchIn = ignoreCase ? AnsiUpperCase(S) : String();
  const String pattern = ignoreCase ? AnsiUpperCase(OldPattern) : OldPattern;
  const String& haystack = ignoreCase ? searchIn : S;

  String result;
  std::size_t from = 0;
  for (;;) {
    const auto at = haystack.find(pattern, from);
    if (at == String::npos) break;
    result.append(S, from, at - from);
    result += NewPattern;
    from = at + pattern.size();
    if (!Flags.Contains(rfReplaceAll)) break;
  }
  result.append(S, from, String::npos);
  return result;
}

}  // namespace rtl
