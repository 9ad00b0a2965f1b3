#pragma once
// Character classes and UTF-16 code unit helpers.

#include "platform/rtl/set.h"
#include "platform/rtl/types.h"

namespace rtl {

// A set of 8-bit character codes ("set of AnsiChar").
using TSysCharSet = Set<unsigned char>;

// Membership where codes above 255 are never in the set: a UTF-16 unit is not truncated
// to its low byte.
inline bool CharInSet(Char C, const TSysCharSet& CharSet) {
  return C <= 0xFF && CharSet.Contains(static_cast<unsigned char>(C));
}
inline bool CharInSet(char32_t C, const TSysCharSet& CharSet) {
  return C <= 0xFF && CharSet.Contains(static_cast<unsigned char>(C));
}

// The 8-bit code page is UTF-8, which has no double-byte lead bytes: the set is empty and
// the test is always false.
inline constexpr TSysCharSet LeadBytes{};
inline bool IsDBCSLeadByte(Byte) { return false; }

// Surrogate halves. A unit-wise Char overload sees a lone half as neither letter nor digit.
inline constexpr bool IsHighSurrogate(Char C) { return C >= 0xD800 && C <= 0xDBFF; }
inline constexpr bool IsLowSurrogate(Char C) { return C >= 0xDC00 && C <= 0xDFFF; }
inline constexpr bool IsSurrogate(Char C) { return C >= 0xD800 && C <= 0xDFFF; }

// The code point at 1-based position Index: a high surrogate followed by a low one gives
// the pair's code point; a lone half gives itself. 0 when Index is outside the text.
char32_t CodePointAt(const String& S, Integer Index);

// Unicode letter (general category L*) and decimal digit (Nd).
bool IsLetter(Char C);
bool IsLetter(char32_t C);
bool IsDigit(Char C);
bool IsDigit(char32_t C);

// Reading direction of a character from its Unicode bidirectional class: left-to-right (L)
// gives false; right-to-left (R), Arabic letter (AL) and Arabic number (AN) give true;
// every other class (numbers, separators, neutrals, marks) gives Default.
bool IsRightToLeftChar(char32_t C, bool Default);
// The same with false for the classes that have no direction of their own.
bool IsRightToLeftChar(char32_t C);

}  // namespace rtl
