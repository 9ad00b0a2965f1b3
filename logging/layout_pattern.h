#pragma once
// The pattern layout: a pattern of literal text and "%" specifiers, parsed once when it is
// set, each specifier ending at one of the conversion characters below and formatted, with
// its flags, by the platform's Format rules:
//   c logger   d date and time   e error message   m message   n CR LF   p level
//   r elapsed ms   t thread id   x nested context   % percent   a application
//   w user   h host   C F l L M "Unknown"
// Flags are ignored by d, n, %, a, w and h. A pattern that ends inside a specifier ends
// with a message part. A specifier whose width, precision or argument index exceeds 4096
// is invalid, like one Format rejects.

#include <string>
#include <vector>

#include "logging/layout.h"
#include "platform/rtl/datetime.h"

namespace logging {

// One piece of a parsed pattern: literal text (Kind 0) or a specifier whose Text is the
// format text handed to Format, with the conversion character as its Kind.
struct TLogPatternPart {
  String Text;
  rtl::Char Kind = 0;
  // Decoded "%[-][width][.prec]" of a specifier, when it has that plain shape; the others
  // go through the platform's Format at every event, which also reports their errors.
  bool Plain = false;
  bool LeftJustify = false;
  rtl::Integer Width = -1;
  rtl::Integer Precision = -1;
  // A literal text's bytes when it is all ASCII (else empty): entries encoded as UTF-8
  // take them as they are.
  std::string Ascii;
};

class TLogPatternLayout : public TLogCustomLayout {
  RTL_CLASS(TLogPatternLayout, TLogCustomLayout)
 public:
  TLogPatternLayout() = default;
  explicit TLogPatternLayout(const String& Pattern) { SetPattern(Pattern); }

  // The parts joined; empty text while no pattern is set. A specifier whose flags Format
  // rejects, or whose numbers are above the limit, raises EConvertError here, at every event.
  String Format(const TLogEvent& Event) override;
  // The same entry as Format, as the UTF-8 bytes of its text, into Out (replacing what
  // was there); raises as Format does.
  void FormatUtf8(const TLogEvent& Event, std::string& Out);
  // "pattern": a non-empty value becomes the pattern.
  void SetOption(const String& Name, const String& Value) override;

  const String& Pattern() const { return FPattern; }
  // Parses Pattern into parts; a specifier Format will reject is reported through the
  // internal logger at once, so the mistake is named when the pattern is set.
  void SetPattern(const String& Value);
  const std::vector<TLogPatternPart>& PatternParts() const { return FPatternParts; }

 private:
  // Appends the date text of Now in the date format. The clock reads whole milliseconds
  // and entries come many to a millisecond, so the text of the last instant is kept and
  // reused while the layout's date format stamp and the instant stay the same. It is kept for
  // each thread: a cache shared by threads would need a lock at every entry.
  template <class TOut>
  void AppendDate(TOut& Out, rtl::TDateTime Now);
  template <class TOut>
  void FormatParts(const TLogEvent& Event, TOut& Out);

  String FPattern;
  std::vector<TLogPatternPart> FPatternParts;
  // The first specifier with a number above the limit; while set, Format raises.
  String FOversized;
};

}  // namespace logging
