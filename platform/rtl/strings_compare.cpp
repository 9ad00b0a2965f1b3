// ASCII-only case mapping and ordinal comparison: the same answer on every machine, for
// identifiers, keywords and protocol text.

#include <algorithm>

#include "platform/rtl/strings.h"

namespace rtl {

namespace {

constexpr Char AsciiUpper(Char c) { return c >= u'a' && c <= u'z' ? static_cast<Char>(c - 32) : c; }
constexpr Char AsciiLower(Char c) { return c >= u'A' && c <= u'Z' ? static_cast<Char>(c + 32) : c; }

// The first pair of folded units that differs decides, and the result is their difference, not
// just a sign: "a" against "C" under AsciiUpper gives 65 - 67 = -2. If the shorter string is a
// prefix of the longer, it sorts first with -1.
template <class Fold>
Integer CompareUnits(const String& S1, const String& S2, Fold fold) {
  const std::size_t n = std::min(S1.size(), S2.size());
  for (std::size_t i = 0; i < n; ++i) {
    const Integer a = fold(S1[i]);
    const Integer b = fold(S2[i]);
    if (a != b) return a - b;
  }
  return S1.size() < S2.size() ? -1 : S1.size() > S2.size() ? 1 : 0;
}

Char Same(Char c) { return c; }

// Reads n units from both sides without a bounds check, so callers compare lengths first. With n =
// 0 it returns true, so an empty ASubText starts and ends every text.
bool EqualText(const Char* a, const Char* b, std::size_t n) {
  for (std::size_t i = 0; i < n; ++i)
    if (AsciiUpper(a[i]) != AsciiUpper(b[i])) return false;
  return true;
}

template <class Fold>
Integer CompareNulTerminated(const Char* a, const Char* b, Fold fold) {
  // A null pointer reads as an empty string, so null and u"" compare equal.
  static constexpr Char kEmpty[1] = {0};
  if (a == nullptr) a = kEmpty;
  if (b == nullptr) b = kEmpty;
  for (;; ++a, ++b) {
    const Integer x = fold(*a);
    const Integer y = fold(*b);
    // Testing x alone for the end is enough: if only one string has ended, x != y already returns,
    // so neither pointer runs past its NUL.
    if (x != y || x == 0) return x - y;
  }
}

}  // namespace

String UpperCase(const String& S) {
  String result(S);
  for (Char& c : result) c = AsciiUpper(c);
  return result;
}

String LowerCase(const String& S) {
  String result(S);
  for (Char& c : result) c = AsciiLower(c);
  return result;
}

// Letters fold to upper case, so '_' (between 'Z' and 'a') sorts after them.
Integer CompareText(const String& S1, const String& S2) { return CompareUnits(S1, S2, AsciiUpper); }

// Unequal lengths can be refused at once because folding maps one unit to one unit.
bool SameText(const String& S1, const String& S2) {
  return S1.size() == S2.size() && EqualText(S1.data(), S2.data(), S1.size());
}

// Order is by code unit, so a surrogate pair sorts before U+FF01 although its code point is
// higher.
Integer CompareStr(const String& S1, const String& S2) { return CompareUnits(S1, S2, Same); }

bool SameStr(const String& S1, const String& S2) { return S1 == S2; }

bool StartsText(const String& ASubText, const String& AText) {
  return ASubText.size() <= AText.size() && EqualText(ASubText.data(), AText.data(), ASubText.size());
}

bool EndsText(const String& ASubText, const String& AText) {
  // The size test must come first, or the unsigned subtraction would wrap. For lengths 5 and 3 the
  // comparison starts at unit 2.
  return ASubText.size() <= AText.size() &&
         EqualText(ASubText.data(), AText.data() + (AText.size() - ASubText.size()), ASubText.size());
}

bool StartsStr(const String& ASubText, const String& AText) { return AText.starts_with(ASubText); }

bool EndsStr(const String& ASubText, const String& AText) { return AText.ends_with(ASubText); }

Integer StrLen(const Char* Str) {
  if (Str == nullptr) return 0;
  const Char* p = Str;
  while (*p != 0) ++p;
  return static_cast<Integer>(p - Str);
}

Integer StrComp(const Char* Str1, const Char* Str2) { return CompareNulTerminated(Str1, Str2, Same); }

Integer StrIComp(const Char* Str1, const Char* Str2) { return CompareNulTerminated(Str1, Str2, AsciiUpper); }

}  // namespace rtl
