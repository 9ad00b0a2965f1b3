// Character classes from the Unicode character database (ICU).

#include "platform/rtl/chars.h"

#include <unicode/uchar.h>

namespace rtl {

char32_t CodePointAt(const String& S, Integer Index) {
  if (Index < 1 || static_cast<std::size_t>(Index) > S.size()) return 0;
  const std::size_t i = static_cast<std::size_t>(Index) - 1;
  const Char c = S[i];
  // The bounds test must precede the read of S[i + 1]. The units D83D DE00 give 0x10000 + (0x3D <<
  // 10) + 0x200 = 0x1F600. An Index on the second half of a pair returns that low half alone.
  if (IsHighSurrogate(c) && i + 1 < S.size() && IsLowSurrogate(S[i + 1]))
    return 0x10000 + ((char32_t{c} - 0xD800) << 10) + (char32_t{S[i + 1]} - 0xDC00);
  return c;
}

// The range test runs before the cast because UChar32 is signed and large values would turn
// negative.
bool IsLetter(char32_t C) { return C <= 0x10FFFF && u_isalpha(static_cast<UChar32>(C)) != 0; }
bool IsLetter(Char C) { return IsLetter(char32_t{C}); }
bool IsDigit(char32_t C) { return C <= 0x10FFFF && u_isdigit(static_cast<UChar32>(C)) != 0; }
bool IsDigit(Char C) { return IsDigit(char32_t{C}); }

bool IsRightToLeftChar(char32_t C, bool Default) {
  if (C > 0x10FFFF) return Default;
  switch (u_charDirection(static_cast<UChar32>(C))) {
    case U_LEFT_TO_RIGHT:
      return false;
    case U_RIGHT_TO_LEFT:
    case U_RIGHT_TO_LEFT_ARABIC:
    case U_ARABIC_NUMBER:
      return true;
    // Digits and punctuation land here, so the caller can pass the surrounding direction as
    // Default.
    default:
      return Default;
  }
}

bool IsRightToLeftChar(char32_t C) { return IsRightToLeftChar(C, false); }

}  // namespace rtl
