// The text forms of TStrings: name=value lines, the CR LF text and delimited text.

#include "platform/rtl/scope.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"

namespace rtl {

namespace {

bool IsBlank(Char C) { return C <= u' '; }

// Reads the quoted item that starts at Value[P] (the opening quote): doubled quotes stand
// for one, a single one ends the item, and the end of the text ends an unterminated one.
// Leaves P just after the closing quote. Works on the whole String, so an item may hold
// NUL characters.
String ExtractQuoted(const String& Value, size_t& P, Char Quote) {
  String result;
  ++P;
  while (P < Value.size()) {
    Char c = Value[P++];
    if (c == Quote) {
      if (P < Value.size() && Value[P] == Quote)
        ++P;
      else
        break;
    }
    result += c;
  }
  return result;
}

}  // namespace

// ---- Names and values ----------------------------------------------------------------------

String TStrings::Names(Integer Index) const {
  String s = Get(Index);
  auto p = s.find(FNameValueSeparator);
  return p == String::npos ? String() : s.substr(0, p);
}

String TStrings::ValueFromIndex(Integer Index) const {
  if (Index < 0) return String();
  String s = Get(Index);
  auto p = s.find(FNameValueSeparator);
  return p == String::npos ? String() : s.substr(p + 1);
}

void TStrings::SetValueFromIndex(Integer Index, const String& Value) {
  if (!Value.empty()) {
    String line = (Index >= 0 ? Names(Index) : String()) + FNameValueSeparator + Value;
    if (Index < 0)
      Add(line);
    else
      Put(Index, line);
  } else if (Index >= 0) {
    Delete(Index);
  }
}

String TStrings::Values(const String& Name) const {
  // The value is read after the separator of the line found, not after Length(Name) + 1
  // characters: a locale comparison may match a name of another length.
  return ValueFromIndex(IndexOfName(Name));
}

void TStrings::SetValues(const String& Name, const String& Value) {
  Integer i = IndexOfName(Name);
  if (!Value.empty()) {
    String line = Name + FNameValueSeparator + Value;
    if (i < 0)
      Add(line);
    else
      Put(i, line);
  } else if (i >= 0) {
    Delete(i);
  }
}

// ---- CR LF text ----------------------------------------------------------------------------

String TStrings::GetTextStr() const {
  String result;
  for (Integer i = 0; i < GetCount(); ++i) {
    result += Get(i);
    result += u"\r\n";
  }
  return result;
}

void TStrings::SetTextStr(const String& Value) {
  BeginUpdate();
  rtl::ScopeExit restore([&] { EndUpdate(); });
  Clear();
  // Only the end of the text ends it: an embedded NUL is an ordinary character.
  size_t p = 0;
  while (p < Value.size()) {
    size_t start = p;
    while (p < Value.size() && Value[p] != u'\r' && Value[p] != u'\n') ++p;
    Add(Value.substr(start, p - start));
    if (p < Value.size() && Value[p] == u'\r') ++p;
    if (p < Value.size() && Value[p] == u'\n') ++p;
  }
}

// ---- Delimited text ------------------------------------------------------------------------

String TStrings::JoinDelimited(Char ADelimiter, Char AQuoteChar, bool Strict) const {
  Integer count = GetCount();
  // A single empty line must not read back as no line at all.
  if (count == 1 && Get(0).empty()) return String{AQuoteChar, AQuoteChar};
  String result;
  for (Integer i = 0; i < count; ++i) {
    String s = Get(i);
    bool quote = false;
    for (Char c : s)
      if (c == AQuoteChar || c == ADelimiter || (!Strict && IsBlank(c))) {
        quote = true;
        break;
      }
    if (i > 0) result += ADelimiter;
    result += quote ? AnsiQuotedStr(s, AQuoteChar) : s;
  }
  return result;
}

void TStrings::SplitDelimited(const String& Value, Char ADelimiter, Char AQuoteChar, bool Strict) {
  BeginUpdate();
  rtl::ScopeExit restore([&] { EndUpdate(); });
  Clear();
  const size_t n = Value.size();
  size_t p = 0;
  auto skipBlanks = [&] {
    if (!Strict)
      while (p < n && IsBlank(Value[p])) ++p;
  };
  skipBlanks();
  while (p < n) {
    if (Value[p] == AQuoteChar) {
      Add(ExtractQuoted(Value, p, AQuoteChar));
    } else {
      size_t start = p;
      while (p < n && Value[p] != ADelimiter && (Strict || !IsBlank(Value[p]))) ++p;
      Add(Value.substr(start, p - start));
    }
    skipBlanks();
    if (p < n && Value[p] == ADelimiter) {
      // A delimiter at the very end stands before one more, empty, item.
      if (p + 1 == n) Add(String());
      ++p;
      skipBlanks();
    }
  }
}

String TStrings::CommaText() const { return JoinDelimited(u',', u'"', false); }

void TStrings::SetCommaText(const String& Value) { SplitDelimited(Value, u',', u'"', false); }

String TStrings::DelimitedText() const { return JoinDelimited(FDelimiter, FQuoteChar, FStrictDelimiter); }

void TStrings::SetDelimitedText(const String& Value) {
  SplitDelimited(Value, FDelimiter, FQuoteChar, FStrictDelimiter);
}

}  // namespace rtl
