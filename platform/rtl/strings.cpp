// Length, positions, pieces, trimming and line breaks of String, 1-based.

#include "platform/rtl/strings.h"

#include <algorithm>

namespace rtl {

namespace {

// Index + Count may overflow Integer (callers pass MaxInt for "to the end"), so the
// arithmetic below is done in 64 bits.
Int64 Len64(const String& S) { return static_cast<Int64>(S.size()); }

}  // namespace

Integer Length(const String& S) { return static_cast<Integer>(S.size()); }

// An Index below 1 moves to 1 without shortening Count, so Copy("abc", -1, 2) gives "ab". With
// Copy("abcdef", 3, MaxInt), start is 2 and n is min(MaxInt, 4), giving "cdef".
String Copy(const String& S, Integer Index, Integer Count) {
  const Int64 start = std::max<Int64>(Index, 1) - 1;
  const Int64 len = Len64(S);
  if (Count <= 0 || start >= len) return String();
  const Int64 n = std::min<Int64>(Count, len - start);
  return S.substr(static_cast<std::size_t>(start), static_cast<std::size_t>(n));
}

Integer Pos(const String& SubStr, const String& S, Integer Offset) {
  // find would match an empty SubStr at the starting offset, so that case is answered here.
  if (SubStr.empty() || Offset < 1 || Offset > Len64(S)) return 0;
  const auto at = S.find(SubStr, static_cast<std::size_t>(Offset - 1));
  // The result counts from the start of S, not from Offset: Pos("a", "banana", 3) is 4.
  return at == String::npos ? 0 : static_cast<Integer>(at + 1);
}

Integer AnsiPos(const String& SubStr, const String& S) { return Pos(SubStr, S); }

void Delete(String& S, Integer Index, Integer Count) {
  const Int64 len = Len64(S);
  if (Index < 1 || Index > len || Count <= 0) return;
  const Int64 n = std::min<Int64>(Count, len - (Index - 1));
  S.erase(static_cast<std::size_t>(Index - 1), static_cast<std::size_t>(n));
}

void Insert(const String& Source, String& S, Integer Index) {
  // Clamped to 0..Length(S), because insert throws past the end. Index 10 in "abc" gives min(9, 3)
  // = 3, an append.
  const Int64 at = std::min<Int64>(std::max<Int64>(Index, 1) - 1, Len64(S));
  S.insert(static_cast<std::size_t>(at), Source);
}

// A negative Count must not reach the cast, where it would become a huge size.
String StringOfChar(Char C, Integer Count) { return Count > 0 ? String(static_cast<std::size_t>(Count), C) : String(); }

String DupeString(const String& AText, Integer ACount) {
  String result;
  if (ACount <= 0 || AText.empty()) return result;
  result.reserve(AText.size() * static_cast<std::size_t>(ACount));
  for (Integer i = 0; i < ACount; ++i) result += AText;
  return result;
}

String Trim(const String& S) {
  std::size_t first = 0;
  std::size_t last = S.size();
  while (first < last && S[first] <= u' ') ++first;
  while (last > first && S[last - 1] <= u' ') --last;
  // For all-blank text first has reached last, so this is an empty string.
  return S.substr(first, last - first);
}

String TrimLeft(const String& S) {
  std::size_t first = 0;
  while (first < S.size() && S[first] <= u' ') ++first;
  return S.substr(first);
}

String TrimRight(const String& S) {
  std::size_t last = S.size();
  while (last > 0 && S[last - 1] <= u' ') --last;
  return S.substr(0, last);
}

// Adjacent delimiters yield an empty piece between them: "a,;b" split at ",;" gives "a", "" and
// "b".
std::vector<String> SplitString(const String& S, const String& Delimiters) {
  std::vector<String> result;
  if (S.empty()) return result;
  std::size_t from = 0;
  for (;;) {
    const auto at = S.find_first_of(Delimiters, from);
    if (at == String::npos) break;
    result.push_back(S.substr(from, at - from));
    from = at + 1;
  }
  // The rest after the last delimiter is added even when empty, so "a," gives "a" and "".
  result.push_back(S.substr(from));
  return result;
}

String AdjustLineBreaks(const String& S) {
  String result;
  // Leaves room for one added character in 16; text with more lone breaks just grows the string.
  result.reserve(S.size() + S.size() / 16);
  for (std::size_t i = 0; i < S.size(); ++i) {
    const Char c = S[i];
    if (c == u'\r') {
      // Steps over the LF of a pair so it is not counted as a second break; text already in CR LF
      // form comes out unchanged.
      if (i + 1 < S.size() && S[i + 1] == u'\n') ++i;
      result += u"\r\n";
    } else if (c == u'\n') {
      result += u"\r\n";
    } else {
      result.push_back(c);
    }
  }
  return result;
}

}  // namespace rtl
