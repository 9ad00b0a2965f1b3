// Quoting and dequoting with a chosen quote character; inner quotes are doubled.

#include "platform/rtl/strings.h"

namespace rtl {

String QuotedStr(const String& S) { return AnsiQuotedStr(S, u'\''); }

String AnsiQuotedStr(const String& S, Char Quote) {
  String result;
  result.reserve(S.size() + 2);
  result.push_back(Quote);
  for (const Char c : S) {
    if (c == Quote) result.push_back(Quote);
    result.push_back(c);
  }
  result.push_back(Quote);
  return result;
}

String AnsiExtractQuotedStr(const Char*& P, Char Quote) {
  String result;
  if (P == nullptr || *P != Quote || Quote == 0) return result;
  const Char* p = P + 1;
  for (; *p != 0; ++p) {
    if (*p == Quote) {
      if (p[1] != Quote) {
        ++p;
        break;
      }
      ++p;
    }
    result.push_back(*p);
  }
  P = p;
  return result;
}

// Works on the whole String rather than through a NUL-terminated pointer, so a NUL inside
// the text is kept, and text after the closing quote is never dropped: such a string is not
// one quoted text and comes back as it is.
String AnsiDequotedStr(const String& S, Char Quote) {
  if (S.size() < 2 || S.front() != Quote || S.back() != Quote) return S;
  String result;
  result.reserve(S.size() - 2);
  const std::size_t last = S.size() - 1;
  for (std::size_t i = 1; i < last; ++i) {
    if (S[i] == Quote) {
      if (i + 1 >= last || S[i + 1] != Quote) return S;
      ++i;
    }
    result.push_back(S[i]);
  }
  return result;
}

}  // namespace rtl
