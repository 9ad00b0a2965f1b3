/*
 * Cuts, trims, counts and joins text for header and field parsing. The work is done by templates
 * written once for wide and narrow strings, and the public functions mostly just pick the string
 * type. The Take functions consume their argument, so repeated calls walk through a delimited
 * list; the others leave the input alone. JoinHeaderLine moves the caller's Index in the same
 * spirit, one logical line per call.
 */
#include "net/helpers.h"

namespace net {
namespace {

template <typename S>
S Before(const S& Value, const S& Delimiter) {
  const auto p = Value.find(Delimiter);
  return p == S::npos ? Value : Value.substr(0, p);
}

template <typename S>
S After(const S& Value, const S& Delimiter) {
  const auto p = Value.find(Delimiter);
  // Without the delimiter the whole value comes back, not an empty string, just as in Before. A
  // caller that must know whether it was there has to search for itself.
  return p == S::npos ? Value : Value.substr(p + Delimiter.size());
}

template <typename S>
S Trimmed(const S& Value) {
  // Strips spaces only; tabs and line ends stay, unlike in the blank-trimming helpers below.
  const auto first = Value.find_first_not_of(typename S::value_type(' '));
  if (first == S::npos) return S();
  const auto last = Value.find_last_not_of(typename S::value_type(' '));
  return Value.substr(first, last - first + 1);
}

// Splits off the first field: "a;b;c" with ";" returns "a" and leaves "b;c". The last field has no
// delimiter and leaves Value empty, which tells the caller to stop.
template <typename S>
S Take(S& Value, const S& Delimiter) {
  const auto p = Value.find(Delimiter);
  if (p == S::npos) {
    S result = std::move(Value);
    // A moved-from string has no specified content, so it is emptied explicitly.
    Value.clear();
    return result;
  }
  S result = Value.substr(0, p);
  Value.erase(0, p + Delimiter.size());
  return result;
}

template <typename S>
S TakeTrimmed(S& Value, const S& Delimiter) {
  S result = Trimmed(Take(Value, Delimiter));
  // The remainder is trimmed too: " a ; b " returns "a" and leaves "b".
  Value = Trimmed(Value);
  return result;
}

template <typename S, typename C>
Integer Count(const S& Value, C Ch) {
  Integer n = 0;
  for (const C c : Value) n += c == Ch;
  return n;
}

template <typename C>
bool IsBlank(C c) {
  // Takes in all control characters up to the space. The unsigned cast turns a negative char into
  // a large number, so UTF-8 bytes from 0x80 up are not blanks.
  return static_cast<unsigned>(c) <= ' ';
}

template <typename S>
void TrimRightBlanks(S& Value) {
  std::size_t n = Value.size();
  while (n > 0 && IsBlank(Value[n - 1])) --n;
  Value.resize(n);
}

template <typename S>
void TrimLeftBlanks(S& Value) {
  std::size_t n = 0;
  while (n < Value.size() && IsBlank(Value[n])) ++n;
  Value.erase(0, n);
}

// Lines is anything with an element count and a 0-based line reader.
template <typename S, typename CountFn, typename LineFn>
S JoinLines(CountFn count, LineFn line, Integer& Index) {
  const Integer n = count();
  // An index out of range gives an empty string and does not move; otherwise Index ends just past
  // the last line used. "A: 1", "\t2", "B: 3" from 0 gives "A: 1 2" and leaves Index at 2.
  if (Index < 0 || Index >= n) return S();
  S result = line(Index);
  ++Index;
  if (!result.empty()) {
    while (Index < n - 1) {
      S next = line(Index);
      // Tabs become spaces first, so that a line folded with a tab passes the test below.
      for (auto& c : next)
        if (c == '\t') c = ' ';
      if (next.empty()) break;
      const auto first = next[0];
      // Besides a space, a leading quote, colon or equals sign also marks a continuation.
      if (first != ' ' && first != '"' && first != ':' && first != '=') break;
      TrimLeftBlanks(next);
      TrimRightBlanks(next);
      // However deep the fold was indented, it becomes a single space.
      result += typename S::value_type(' ');
      result += next;
      ++Index;
    }
  }
  TrimRightBlanks(result);
  return result;
}

}  // namespace

String TextBefore(const String& Value, const String& Delimiter) { return Before(Value, Delimiter); }
std::string TextBefore(const std::string& Value, const std::string& Delimiter) { return Before(Value, Delimiter); }
String TextAfter(const String& Value, const String& Delimiter) { return After(Value, Delimiter); }
std::string TextAfter(const std::string& Value, const std::string& Delimiter) { return After(Value, Delimiter); }
String TakeField(String& Value, const String& Delimiter) { return Take(Value, Delimiter); }
std::string TakeField(std::string& Value, const std::string& Delimiter) { return Take(Value, Delimiter); }
String TakeTrimmedField(String& Value, const String& Delimiter) { return TakeTrimmed(Value, Delimiter); }
std::string TakeTrimmedField(std::string& Value, const std::string& Delimiter) { return TakeTrimmed(Value, Delimiter); }
String TrimSpaces(const String& Value) { return Trimmed(Value); }
std::string TrimSpaces(const std::string& Value) { return Trimmed(Value); }
std::string TrimBlanks(std::string_view Value) {
  std::string result(Value);
  TrimRightBlanks(result);
  TrimLeftBlanks(result);
  return result;
}
Integer CountChar(const String& Value, char16_t Ch) { return Count(Value, Ch); }
Integer CountChar(const std::string& Value, char Ch) { return Count(Value, Ch); }

std::string SubstituteAll(const std::string& Value, const std::string& Search, const std::string& Replace) {
  // An empty Search would match at every position without moving forward.
  if (Value.empty() || Search.empty()) return Value;
  std::string result;
  result.reserve(Value.size());
  std::size_t from = 0;
  for (auto p = Value.find(Search); p != std::string::npos; p = Value.find(Search, from)) {
    result.append(Value, from, p - from);
    result += Replace;
    // The search resumes behind the match in the source, so inserted text is never searched again
    // and matches do not overlap: "aaa" with "aa" replaced by "b" gives "ba".
    from = p + Search.size();
  }
  result.append(Value, from, std::string::npos);
  return result;
}

Integer FindLineBreak(const std::string& Value, std::string& Terminator) {
  const auto p = Value.find_first_of("\r\n");
  if (p == std::string::npos) {
    Terminator.clear();
    return -1;
  }
  const char c = Value[p];
  const char other = c == '\r' ? '\n' : '\r';
  Terminator.assign(1, c);
  // CR LF and LF CR count as one break, two equal characters as two. A CR at the very end of Value
  // is reported alone, even if an LF arrives with later data.
  if (p + 1 < Value.size() && Value[p + 1] == other) Terminator += other;
  // The position is 1-based: "ab\r\ncd" gives 3, and -1 means no break.
  return static_cast<Integer>(p) + 1;
}

String JoinHeaderLine(const rtl::TStrings* Lines, Integer& Index) {
  return JoinLines<String>([Lines] { return Lines->Count(); }, [Lines](Integer i) { return Lines->Strings(i); }, Index);
}

std::string JoinHeaderLine(const std::vector<std::string>& Lines, Integer& Index) {
  return JoinLines<std::string>([&Lines] { return static_cast<Integer>(Lines.size()); },
                                [&Lines](Integer i) { return Lines[static_cast<std::size_t>(i)]; }, Index);
}

}  // namespace net
