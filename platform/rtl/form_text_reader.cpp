// Text form to binary form.

#include <locale.h>
#include <stdlib.h>

#include <charconv>
#include <cmath>
#include <string>
#include <type_traits>

#include "platform/rtl/filer.h"
#include "platform/rtl/form_text.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/utf.h"

namespace rtl {

namespace {

// Deeper nesting than this is refused rather than followed until the stack runs out.
constexpr int kFormTextMaxNesting = 256;

enum TTokenKind { tokEOF, tokSymbol, tokIdent, tokString, tokInteger, tokFloat };

// One token of the text. Only the fields that belong to Kind carry a value, as Next starts each
// token from the defaults.
struct TToken {
  TTokenKind Kind = tokEOF;
  Char Symbol = 0;
  String Text;  // identifiers and strings
  Int64 Integer = 0;
  Extended Float = 0;
  char FloatSuffix = 0;  // 0, 's', 'c' or 'd'
  // The number without '+' and suffix, kept as text so that WriteFloat can convert it at the
  // precision its suffix asks for.
  std::string NumberText;
  int Line = 1;
};

bool IsFormTextIdentStart(Char c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_'; }
bool IsDigit(Char c) { return c >= u'0' && c <= u'9'; }
bool IsFormTextIdentChar(Char c) { return IsFormTextIdentStart(c) || IsDigit(c); }
// A float in the text. from_chars calls a subnormal result out of range and leaves the value
// unset, yet the writer writes subnormals exactly: those are read through the C library in
// the C locale and kept. A value that underflows to zero or overflows stays invalid.
template <class F>
bool ParseFloatText(const std::string& Text, F& Value) {
  const char* end = Text.data() + Text.size();
  const auto r = std::from_chars(Text.data(), end, Value);
  // ReadNumber gathers digits and points loosely, so text such as "1.2.3" is caught here, where
  // parsing stops before the end.
  if (r.ptr != end) return false;
  if (r.ec != std::errc::result_out_of_range) return r.ec == std::errc();
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", nullptr);
  char* stop = nullptr;
  F value;
  // Each type has its own C function, so the decimal text is rounded once, straight to the target
  // precision.
  if constexpr (std::is_same_v<F, float>)
    value = strtof_l(Text.c_str(), &stop, c_locale);
  else if constexpr (std::is_same_v<F, double>)
    value = strtod_l(Text.c_str(), &stop, c_locale);
  else
    value = strtold_l(Text.c_str(), &stop, c_locale);
  if (stop != Text.c_str() + Text.size() || value == 0 || !std::isfinite(value)) return false;
  Value = value;
  return true;
}

bool IsFormTextBlank(Char c) { return c == u' ' || c == u'\t' || c == u'\r' || c == u'\n'; }

int FormTextHexDigit(Char c) {
  if (c >= u'0' && c <= u'9') return c - u'0';
  if (c >= u'A' && c <= u'F') return c - u'A' + 10;
  if (c >= u'a' && c <= u'f') return c - u'a' + 10;
  return -1;
}

// A recursive descent parser with one token of lookahead: FToken is the token not yet consumed.
// Each parsing method starts on its first token and leaves FToken on the one after its last.
// Values go to FWriter as they are recognised, and an error does not take back what was already
// written.
class TTextToBinary {
 public:
  TTextToBinary(String Text, TStream* Output) : FText(std::move(Text)), FWriter(Output) {}

  void Run() {
    // Loads the first token, which the parsing methods expect to find in FToken.
    Next();
    FWriter.WriteSignature();
    ParseObject();
  }

 private:
  [[noreturn]] void Error(const String& What) const {
    // Reports the line where the current token starts, which for a long binary value is the line
    // of its '{'.
    throw EParserError(What + u" on line " + Utf8ToString(std::to_string(FToken.Line)));
  }

  bool AtSymbol(Char Symbol) const { return FToken.Kind == tokSymbol && FToken.Symbol == Symbol; }
  bool AtWord(const char16_t* Word) const { return FToken.Kind == tokIdent && SameText(FToken.Text, Word); }
  bool AtObjectStart() const { return AtWord(u"object") || AtWord(u"inherited") || AtWord(u"inline"); }

  void ExpectSymbol(Char Symbol) {
    if (!AtSymbol(Symbol)) Error(u"'" + String(1, Symbol) + u"' expected");
    Next();
  }

  String ExpectIdent() {
    if (FToken.Kind != tokIdent) Error(u"Identifier expected");
    // Copied first, because Next replaces FToken.
    String text = FToken.Text;
    Next();
    return text;
  }

  void ExpectWord(const char16_t* Word) {
    if (!AtWord(Word)) Error(u"'" + String(Word) + u"' expected");
    Next();
  }

  // Objects and values share this counter, so a property inside 255 nested objects brings it to
  // 256, the last depth accepted. An error skips Leave, which does no harm to the count because it
  // also ends the parse.
  void Enter() {
    if (++FDepth > kFormTextMaxNesting) Error(u"Nesting too deep");
  }
  void Leave() { --FDepth; }

  // Writes an object as prefix, class, name, properties, list end, children, list end. The text
  // puts the name before the class and the position after both, so the whole heading is read
  // before anything is written.
  void ParseObject() {
    Enter();
    TFilerFlags flags;
    if (AtWord(u"inherited"))
      flags.Include(ffInherited);
    else if (AtWord(u"inline"))
      flags.Include(ffInline);
    else if (!AtWord(u"object"))
      Error(u"'object' expected");
    Next();
    String name;
    // The first identifier is taken as the class until a ':' shows that it was the name.
    String class_name = ExpectIdent();
    if (AtSymbol(u':')) {
      Next();
      name = class_name;
      class_name = ExpectIdent();
    }
    Integer child_pos = 0;
    if (AtSymbol(u'[')) {
      Next();
      if (FToken.Kind != tokInteger) Error(u"Number expected");
      child_pos = static_cast<Integer>(FToken.Integer);
      flags.Include(ffChildPos);
      Next();
      ExpectSymbol(u']');
    }
    FWriter.WritePrefix(flags, child_pos);
    FWriter.WriteStr(class_name);
    FWriter.WriteStr(name);
    while (!AtWord(u"end") && !AtObjectStart()) ParseProperty();
    // Ends the properties. They must all precede the children: a property after a child object
    // fails at the 'end' check below. Text that stops early fails in ParseProperty, so the loop
    // above cannot run on.
    FWriter.WriteListEnd();
    while (AtObjectStart()) ParseObject();
    FWriter.WriteListEnd();
    ExpectWord(u"end");
    Leave();
  }

  void ParseProperty() {
    // A dotted name such as Font.Size arrives as one identifier, because Next keeps the dots in
    // the token.
    const String name = ExpectIdent();
    ExpectSymbol(u'=');
    FWriter.WriteStr(name);
    ParseValue();
  }

  void ParseValue() {
    Enter();
    switch (FToken.Kind) {
      case tokInteger:
        FWriter.WriteInteger(FToken.Integer);
        Next();
        break;
      case tokFloat:
        WriteFloat();
        Next();
        break;
      case tokString: {
        String text = FToken.Text;
        Next();
        // Pieces joined by '+' may stand on separate lines; they are collected first because they
        // form a single string value.
        while (AtSymbol(u'+')) {
          Next();
          if (FToken.Kind != tokString) Error(u"String expected");
          text += FToken.Text;
          Next();
        }
        FWriter.WriteString(text);
        break;
      }
      case tokIdent:
        FWriter.WriteIdent(FToken.Text);
        Next();
        break;
      case tokSymbol:
        ParseStructured();
        break;
      case tokEOF:
        Error(u"Property value expected");
    }
    Leave();
  }

  void WriteFloat() {
    switch (FToken.FloatSuffix) {
      case 's': {
        // Parsed from the text again instead of narrowing an Extended, which could round twice.
        float value = 0;
        if (!ParseFloatText(FToken.NumberText, value)) Error(u"Invalid number");
        FWriter.WriteSingle(value);
        return;
      }
      case 'd': {
        double value = 0;
        if (!ParseFloatText(FToken.NumberText, value)) Error(u"Invalid number");
        FWriter.WriteDate(value);
        return;
      }
      case 'c':
        FWriter.WriteCurrency(ParseCurrency(FToken.NumberText));
        return;
      default:
        FWriter.WriteFloat(FToken.Float);
    }
  }

  // Exact: the decimal digits become ten-thousandths without passing through a float.
  Currency ParseCurrency(const std::string& Text) const {
    // The magnitude of the lowest Int64. It fits only in unsigned arithmetic, so the sign is
    // applied last.
    constexpr UInt64 kLimit = UInt64{1} << 63;
    std::size_t i = 0;
    const bool negative = !Text.empty() && Text[0] == '-';
    if (!Text.empty() && (Text[0] == '-' || Text[0] == '+')) ++i;
    UInt64 raw = 0;
    // -1 until the point is seen, then the number of decimals read. For "-1.5" raw becomes 15 with
    // one decimal, three more tens make it 15000, and the result is -15000 ten-thousandths.
    int decimals = -1;
    for (; i < Text.size(); ++i) {
      const char c = Text[i];
      if (c == '.' && decimals < 0) {
        decimals = 0;
        continue;
      }
      // Refuses a fifth decimal, even a zero, and also a second point or an exponent.
      if (c < '0' || c > '9' || decimals >= 4) Error(u"Invalid number");
      // Keeps the next step within UInt64; the result may pass the limit slightly, which the range
      // check at the end catches.
      if (raw > kLimit / 10) Error(u"Invalid number");
      raw = raw * 10 + static_cast<UInt64>(c - '0');
      if (decimals >= 0) ++decimals;
    }
    for (int d = decimals < 0 ? 0 : decimals; d < 4; ++d) {
      if (raw > kLimit / 10) Error(u"Invalid number");
      raw *= 10;
    }
    // The range is the whole of Int64 in ten-thousandths, the lowest value included.
    if (raw > (negative ? kLimit : kLimit - 1)) Error(u"Invalid number");
    // The unsigned subtraction wraps to the two's complement pattern, so the lowest value is
    // reached without signed overflow.
    return Currency::FromRaw(static_cast<Int64>(negative ? 0 - raw : raw));
  }

  // Chooses the kind of value by its opening symbol. List elements and collection items follow one
  // another without commas; only sets use them.
  void ParseStructured() {
    if (AtSymbol(u'(')) {
      Next();
      FWriter.WriteListBegin();
      while (!AtSymbol(u')')) {
        // Null's tag is the end of a list in the binary form: as an element it would end it.
        if (AtWord(u"Null")) Error(u"Invalid property value");
        ParseValue();
      }
      Next();
      FWriter.WriteListEnd();
    } else if (AtSymbol(u'[')) {
      Next();
      FWriter.WriteValue(vaSet);
      if (!AtSymbol(u']')) {
        FWriter.WriteStr(ExpectIdent());
        while (AtSymbol(u',')) {
          Next();
          FWriter.WriteStr(ExpectIdent());
        }
      }
      ExpectSymbol(u']');
      // An empty name ends the set. ExpectIdent does not return an empty text, so no member can be
      // mistaken for this end.
      FWriter.WriteStr(String());
    } else if (AtSymbol(u'{')) {
      // ReadHex works on the characters themselves, since as tokens the digits would be read as
      // numbers and identifiers. FToken stays on '{' meanwhile, and Next then fetches what follows
      // '}'.
      FWriter.WriteBinary(ReadHex());
      Next();
    } else if (AtSymbol(u'<')) {
      Next();
      FWriter.WriteValue(vaCollection);
      while (AtWord(u"item")) {
        Next();
        if (AtSymbol(u'[')) {
          Next();
          if (FToken.Kind != tokInteger) Error(u"Number expected");
          // An item's optional number goes before its list begins, so "item [3]" writes 3 and then
          // the property list.
          FWriter.WriteInteger(FToken.Integer);
          Next();
          ExpectSymbol(u']');
        }
        FWriter.WriteListBegin();
        while (!AtWord(u"end")) ParseProperty();
        Next();
        FWriter.WriteListEnd();
      }
      ExpectSymbol(u'>');
      // Closes the collection; each item has already closed its own property list.
      FWriter.WriteListEnd();
    } else {
      Error(u"Invalid property value");
    }
  }

  // The hex digits after the current '{' up to '}', which becomes the current character.
  TBytes ReadHex() {
    TBytes bytes;
    // The first digit of a pair, or -1 when none is waiting. Blanks may split a pair: "0A 0 B"
    // gives the bytes 0A and 0B.
    int high = -1;
    for (;; ++FPos) {
      if (FPos >= FText.size()) Error(u"Invalid binary value");
      const Char c = FText[FPos];
      if (c == u'}') break;
      // SkipBlanks is bypassed here, so line breaks must be counted for later error messages.
      if (c == u'\n') ++FLine;
      if (IsFormTextBlank(c)) continue;
      const int digit = FormTextHexDigit(c);
      if (digit < 0) Error(u"Invalid binary value");
      if (high < 0) {
        high = digit;
      } else {
        bytes.push_back(static_cast<Byte>(high << 4 | digit));
        high = -1;
      }
    }
    // An odd number of digits leaves half a byte, which is refused.
    if (high >= 0) Error(u"Invalid binary value");
    FPos++;
    FToken.Line = FLine;
    return bytes;
  }

  void SkipBlanks() {
    while (FPos < FText.size() && IsFormTextBlank(FText[FPos])) {
      // Counting only '\n' makes a CR LF pair one line.
      if (FText[FPos] == u'\n') ++FLine;
      ++FPos;
    }
  }

  // Reads the next token. After '{' the position stays right behind it, for ReadHex.
  void Next() {
    SkipBlanks();
    // The default kind is tokEOF, so returning at the end of the text leaves an end token, however
    // often Next is called.
    FToken = TToken();
    FToken.Line = FLine;
    if (FPos >= FText.size()) return;
    const Char c = FText[FPos];
    if (IsFormTextIdentStart(c)) {
      const std::size_t start = FPos;
      while (FPos < FText.size() && (IsFormTextIdentChar(FText[FPos]) || FText[FPos] == u'.')) ++FPos;
      FToken.Kind = tokIdent;
      FToken.Text = FText.substr(start, FPos - start);
    } else if (IsDigit(c) || ((c == u'-' || c == u'+') && FPos + 1 < FText.size() && IsDigit(FText[FPos + 1]))) {
      ReadNumber();
    } else if (c == u'$') {
      ReadHexNumber();
    } else if (c == u'\'' || c == u'#') {
      ReadString();
    } else {
      FToken.Kind = tokSymbol;
      FToken.Symbol = c;
      ++FPos;
    }
  }

  // Gathers digits, points and exponents in a loose way and leaves strict checking to the
  // conversion. A suffix alone makes a float token, so "5c" is a currency although it has no
  // point.
  void ReadNumber() {
    const std::size_t start = FPos;
    bool is_float = false;
    if (FText[FPos] == u'-' || FText[FPos] == u'+') ++FPos;
    while (FPos < FText.size()) {
      const Char c = FText[FPos];
      if (IsDigit(c)) {
        ++FPos;
      } else if (c == u'.' || c == u'e' || c == u'E') {
        is_float = true;
        ++FPos;
        // A sign belongs to the number only right after the exponent letter.
        if ((c == u'e' || c == u'E') && FPos < FText.size() && (FText[FPos] == u'-' || FText[FPos] == u'+')) ++FPos;
      } else {
        break;
      }
    }
    std::string text = StringToUtf8(FText.substr(start, FPos - start));
    // std::from_chars does not accept a leading '+'.
    if (!text.empty() && text[0] == '+') text.erase(0, 1);
    char suffix = 0;
    if (FPos < FText.size() && (FText[FPos] == u's' || FText[FPos] == u'c' || FText[FPos] == u'd' ||
                                FText[FPos] == u'S' || FText[FPos] == u'C' || FText[FPos] == u'D')) {
      // Setting this bit turns an ASCII capital into its small letter, so 'S' and 's' are the same
      // suffix.
      suffix = static_cast<char>(FText[FPos] | 0x20);
      ++FPos;
    }
    // Refuses "12ab" as a whole instead of splitting it into a number and an identifier.
    if (FPos < FText.size() && IsFormTextIdentChar(FText[FPos])) Error(u"Invalid number");
    FToken.NumberText = text;
    if (!is_float && suffix == 0) {
      const auto r = std::from_chars(text.data(), text.data() + text.size(), FToken.Integer);
      if (r.ec != std::errc() || r.ptr != text.data() + text.size()) Error(u"Invalid number");
      FToken.Kind = tokInteger;
      return;
    }
    FToken.Kind = tokFloat;
    FToken.FloatSuffix = suffix;
    // Numbers with a suffix are checked later, in WriteFloat.
    if (suffix == 0) {
      if (!ParseFloatText(text, FToken.Float)) Error(u"Invalid number");
    }
  }

  void ReadHexNumber() {
    ++FPos;
    const std::size_t start = FPos;
    UInt64 value = 0;
    while (FPos < FText.size() && FormTextHexDigit(FText[FPos]) >= 0) {
      // Sixteen digits fill 64 bits. The value is taken as a bit pattern, so $FF is 255 and
      // sixteen F digits give -1.
      if (FPos - start >= 16) Error(u"Invalid number");
      value = value << 4 | static_cast<UInt64>(FormTextHexDigit(FText[FPos]));
      ++FPos;
    }
    if (FPos == start || (FPos < FText.size() && IsFormTextIdentChar(FText[FPos]))) Error(u"Invalid number");
    FToken.Kind = tokInteger;
    FToken.Integer = static_cast<Int64>(value);
  }

  // Quoted pieces ('' for a quote) and #n characters, written next to one another.
  void ReadString() {
    // Collects all adjacent pieces into one token: 'Caf'#233 gives four characters.
    String text;
    while (FPos < FText.size()) {
      if (FText[FPos] == u'\'') {
        ++FPos;
        for (;;) {
          // Quoted text may not cross a line end; a line break inside a string has to be written
          // as #13#10.
          if (FPos >= FText.size() || FText[FPos] == u'\n' || FText[FPos] == u'\r') Error(u"Unterminated string");
          if (FText[FPos] == u'\'') {
            // Looks one character ahead: a doubled quote adds one quote and the string goes on, so
            // 'it''s' gives it's. A single quote ends the piece.
            if (FPos + 1 < FText.size() && FText[FPos + 1] == u'\'') {
              text += u'\'';
              FPos += 2;
              continue;
            }
            ++FPos;
            break;
          }
          text += FText[FPos++];
        }
      } else if (FText[FPos] == u'#') {
        ++FPos;
        unsigned code = 0;
        const std::size_t start = FPos;
        if (FPos < FText.size() && FText[FPos] == u'$') {
          ++FPos;
          // Stopping once the code passes 0xFFFF keeps a long run of digits from overflowing; the
          // check after both branches then refuses it.
          while (FPos < FText.size() && FormTextHexDigit(FText[FPos]) >= 0 && code <= 0xFFFF)
            code = code * 16 + static_cast<unsigned>(FormTextHexDigit(FText[FPos++]));
          if (FPos == start + 1) Error(u"Invalid character code");
        } else {
          while (FPos < FText.size() && IsDigit(FText[FPos]) && code <= 0xFFFF)
            code = code * 10 + static_cast<unsigned>(FText[FPos++] - u'0');
          if (FPos == start) Error(u"Invalid character code");
        }
        if (code > 0xFFFF) Error(u"Invalid character code");
        // Each code is one UTF-16 unit, so a character beyond 0xFFFF takes two: #55357#56832 gives
        // U+1F600.
        text += static_cast<Char>(code);
      } else {
        break;
      }
    }
    FToken.Kind = tokString;
    FToken.Text = std::move(text);
  }

  String FText;
  // The next unread character, already past the current token.
  std::size_t FPos = 0;
  // The line at FPos; a token copies it when it starts.
  int FLine = 1;
  int FDepth = 0;
  TToken FToken;
  TWriter FWriter;
};

}  // namespace

// Consumes Input from its position to its end. With nothing left there, parsing still runs and
// raises the error for a missing 'object'.
void ObjectTextToBinary(TStream* Input, TStream* Output) {
  const Int64 size = Input->Size() - Input->Position();
  std::string bytes(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
  if (!bytes.empty()) Input->ReadBuffer(bytes.data(), static_cast<Integer>(bytes.size()));
  // Left in place, the signature would become the first token, and the object heading would not be
  // recognised.
  if (bytes.compare(0, 3, "\xEF\xBB\xBF") == 0) bytes.erase(0, 3);
  TTextToBinary(Utf8ToString(bytes), Output).Run();
}

// Accepts the same names as the identifier branch of Next. The two must change together, or a name
// approved here would not read back as one token.
bool IsFormTextIdent(const String& Name) {
  if (Name.empty() || !IsFormTextIdentStart(Name[0])) return false;
  for (Char c : Name)
    if (!IsFormTextIdentChar(c) && c != u'.') return false;
  return true;
}

}  // namespace rtl
