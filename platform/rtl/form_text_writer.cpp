// Binary form to text form.

#include <charconv>
#include <cmath>
#include <string>

#include "platform/rtl/filer.h"
#include "platform/rtl/form_text.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/utf.h"

namespace rtl {

namespace {

// Turns a component held in the binary form format into its text form. ObjectBinaryToText wraps
// the input stream in a TBinaryToText, whose Run reads the signature and then descends
// recursively: an object writes its header, its properties and then its child objects, and a value
// may hold further lists or collections. The methods share the reader as one cursor, so each has
// to consume exactly its own part, end markers included, before it returns. The text gathers in
// one string and reaches the output stream only once the whole conversion has succeeded.
constexpr int kBytesPerLine = 32;

std::string DecimalText(Int64 Value) { return std::to_string(Value); }

template <class F>
std::string FloatText(F Value) {
  // Without this test to_chars would write a word such as "inf", and the step below would make
  // "inf.0" of it.
  if (!std::isfinite(Value)) throw EWriteError(u"Invalid floating point value in a component stream");
  char buffer[64];
  // Called without a format, to_chars gives the shortest digits that read back to the same value
  // of type F. It writes no terminating zero, so the text ends at result.ptr.
  const auto result = std::to_chars(buffer, buffer + sizeof(buffer), Value);
  std::string text(buffer, result.ptr);
  // The text of a float always shows it is one, so it reads back as a float.
  if (text.find_first_of(".eE") == std::string::npos) text += ".0";
  return text;
}

std::string CurrencyText(Currency Value) {
  const Int64 raw = Value.Raw();
  // Negating in unsigned arithmetic keeps the lowest Int64 defined, whose magnitude has no signed
  // counterpart.
  const UInt64 magnitude = raw < 0 ? 0 - static_cast<UInt64>(raw) : static_cast<UInt64>(raw);
  std::string text = (raw < 0 ? "-" : "") + std::to_string(magnitude / 10000);
  // Adding 10000 and dropping the first digit keeps leading zeros: raw 10500 leaves 500, which
  // becomes "10500", then "0500", and trimmed "05", so the text is 1.05.
  std::string fraction = std::to_string(magnitude % 10000 + 10000).substr(1);
  while (!fraction.empty() && fraction.back() == '0') fraction.pop_back();
  if (!fraction.empty()) text += "." + fraction;
  return text;
}

std::string QuotedText(const String& Value) {
  std::string text;
  bool quoted = false;
  // Printable ASCII goes inside quotes and any other unit becomes # and its decimal code outside
  // them, so a, line feed, b gives 'a'#10'b'. A surrogate pair comes out as two codes.
  for (Char c : Value) {
    if (c >= 32 && c < 127) {
      if (!quoted) text += '\'';
      quoted = true;
      if (c == u'\'') text += '\'';
      text += static_cast<char>(c);
    } else {
      if (quoted) text += '\'';
      quoted = false;
      text += '#' + std::to_string(static_cast<unsigned>(c));
    }
  }
  if (quoted) text += '\'';
  // No character means no quote was opened, so the empty string needs its pair of quotes written
  // here.
  return text.empty() ? std::string("''") : text;
}

// A name the text form could not read back as it stands (a damaged stream): refused, so
// that no text is made that converts back to something else.
std::string Checked(const String& Name) {
  if (!IsFormTextIdent(Name)) throw EReadError(u"Invalid stream format.");
  return StringToUtf8(Name);
}

// A property name must also not be a word that ends the properties in the text: "end", and
// for a component (not a collection item) the words that start a child.
std::string CheckedPropertyName(const String& Name, bool InItem) {
  if (SameText(Name, u"end")) throw EReadError(u"Invalid stream format.");
  if (!InItem)
    for (const char16_t* word : {u"object", u"inherited", u"inline"})
      if (SameText(Name, word)) throw EReadError(u"Invalid stream format.");
  return Checked(Name);
}

class TBinaryToText {
 public:
  explicit TBinaryToText(TStream* Input) : FReader(Input) {}

  // Meant for one call per object: the reader is used up and the text is moved out.
  std::string Run() {
    FReader.ReadSignature();
    ConvertObject(0);
    return std::move(FText);
  }

 private:
  void NewLine(int Indent) {
    FText += '\n';
    FText.append(static_cast<std::size_t>(Indent) * 2, ' ');
  }

  void Line(int Indent, const std::string& Text) {
    FText.append(static_cast<std::size_t>(Indent) * 2, ' ');
    FText += Text;
    FText += '\n';
  }

  void ConvertObject(int Indent) {
    TFilerFlags flags;
    Integer child_pos;
    FReader.ReadPrefix(flags, child_pos);
    const std::string class_name = Checked(FReader.ReadStr());
    const String component_name = FReader.ReadStr();
    // An empty name is allowed and leaves just the class in the header; any other name must pass
    // Checked.
    const std::string name = component_name.empty() ? std::string() : Checked(component_name);
    // When both flags are set, "inherited" wins over "inline".
    std::string header = flags.Contains(ffInherited) ? "inherited " : flags.Contains(ffInline) ? "inline " : "object ";
    if (!name.empty()) header += name + ": ";
    header += class_name;
    if (flags.Contains(ffChildPos)) header += " [" + DecimalText(child_pos) + "]";
    Line(Indent, header);
    while (!FReader.EndOfList()) ConvertProperty(Indent + 1, false);
    // EndOfList only looks ahead, so the marker that ends the properties is consumed here. Left in
    // place, it would end the child loop at once.
    FReader.ReadValue();
    while (!FReader.EndOfList()) ConvertObject(Indent + 1);
    // Consumes the end marker of the children, so that a parent's loop finds its next child or its
    // own end marker.
    FReader.ReadValue();
    Line(Indent, "end");
  }

  void ConvertProperty(int Indent, bool InItem) {
    FText.append(static_cast<std::size_t>(Indent) * 2, ' ');
    FText += CheckedPropertyName(FReader.ReadStr(), InItem) + " = ";
    // The value starts on the property's own line; Indent only matters to values that go on over
    // further lines.
    ConvertValue(Indent);
    FText += '\n';
  }

  void ConvertValue(int Indent) {
    // NextValue leaves the tag unread, because the typed reads below take the tag together with
    // the value.
    switch (FReader.NextValue()) {
      case vaList:
        FReader.ReadValue();
        FText += '(';
        while (!FReader.EndOfList()) {
          NewLine(Indent + 1);
          ConvertValue(Indent + 1);
        }
        FReader.ReadValue();
        FText += ')';
        return;
      case vaInt8:
      case vaInt16:
      case vaInt32:
      case vaInt64:
        FText += DecimalText(FReader.ReadInt64());
        return;
      case vaExtended:
      case vaDouble:
        FText += FloatText(FReader.ReadFloat());
        return;
      case vaSingle:
        // The suffixes s, c and d keep single, currency and date values apart from a plain float,
        // which has none.
        FText += FloatText(FReader.ReadSingle()) + "s";
        return;
      case vaCurrency:
        FText += CurrencyText(FReader.ReadCurrency()) + "c";
        return;
      case vaDate:
        FText += FloatText(static_cast<Double>(FReader.ReadDate())) + "d";
        return;
      case vaString:
      case vaLString:
      case vaUTF8String:
      case vaWString:
        // The four string kinds end up as the same literal, so the text no longer tells which one
        // was stored.
        FText += QuotedText(FReader.ReadString());
        return;
      case vaIdent:
      case vaFalse:
      case vaTrue:
      case vaNil:
      case vaNull:
        FText += Checked(FReader.ReadIdent());
        return;
      case vaBinary:
        ConvertBinary(Indent);
        return;
      case vaSet: {
        // Here the tag is consumed separately, and ReadSetNames then reads the names that follow
        // it.
        FReader.ReadValue();
        FText += '[';
        bool first = true;
        for (const String& name : FReader.ReadSetNames()) {
          if (!first) FText += ", ";
          first = false;
          FText += Checked(name);
        }
        FText += ']';
        return;
      }
      case vaCollection:
        ConvertCollection(Indent);
        return;
    }
    // Not a value this form knows: the reader says so.
    FReader.SkipValue();
  }

  void ConvertBinary(int Indent) {
    static const char kHex[] = "0123456789ABCDEF";
    const TBytes bytes = FReader.ReadBinary();
    FText += '{';
    for (std::size_t i = 0; i < bytes.size(); ++i) {
      // Also true for the first byte, so the digits start on the line below the brace, 64 to a
      // full line. Empty data stays "{}".
      if (i % kBytesPerLine == 0) NewLine(Indent + 1);
      FText += kHex[bytes[i] >> 4];
      FText += kHex[bytes[i] & 15];
    }
    FText += '}';
  }

  void ConvertCollection(int Indent) {
    FReader.ReadValue();
    FText += '<';
    while (!FReader.EndOfList()) {
      NewLine(Indent + 1);
      FText += "item";
      // The text reads any integer as the index, so any integer tag is written.
      if (const TValueType tag = FReader.NextValue(); tag == vaInt8 || tag == vaInt16 || tag == vaInt32 || tag == vaInt64)
        FText += " [" + DecimalText(FReader.ReadInt64()) + "]";
      FText += '\n';
      // Each item wraps its properties in a list of its own, nested in the collection's list, so
      // both ends have to be read.
      FReader.ReadListBegin();
      while (!FReader.EndOfList()) ConvertProperty(Indent + 2, true);
      FReader.ReadListEnd();
      FText.append(static_cast<std::size_t>(Indent + 1) * 2, ' ');
      // No line break follows: the next item brings its own through NewLine, and after the last
      // one ">" stands directly behind "end".
      FText += "end";
    }
    FReader.ReadValue();
    FText += '>';
  }

  TReader FReader;
  std::string FText;
};

}  // namespace

void ObjectBinaryToText(TStream* Input, TStream* Output) {
  const std::string text = TBinaryToText(Input).Run();
  if (!text.empty()) Output->WriteBuffer(text.data(), static_cast<Integer>(text.size()));
}

}  // namespace rtl
