#include "logging/layout_pattern.h"

#include <charconv>
#include <cstdint>
#include <string>
#include <type_traits>

#include "logging/event.h"
#include "logging/level.h"
#include "logging/logger.h"
#include "logging/utf8_writer.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format.h"

namespace logging {

namespace {

bool IsConversionChar(rtl::Char C) {
  switch (C) {
    case u'c':
    case u'C':
    case u'd':
    case u'e':
    case u'F':
    case u'l':
    case u'L':
    case u'm':
    case u'M':
    case u'n':
    case u'p':
    case u'r':
    case u't':
    case u'x':
    case u'%':
    case u'a':
    case u'w':
    case u'h':
      return true;
    default:
      return false;
  }
}

// Conversions whose output takes no argument and ignores the specifier's flags.
bool IgnoresFlags(rtl::Char Kind) {
  return Kind == u'd' || Kind == u'n' || Kind == u'%' || Kind == u'a' || Kind == u'w' || Kind == u'h';
}

bool IsIntegerKind(rtl::Char Kind) { return Kind == u'r' || Kind == u't'; }

bool IsDigit(rtl::Char C) { return C >= u'0' && C <= u'9'; }

// Reads up to six digits at Pos; longer numbers are left to Format, which bounds them.
bool ReadSmallNumber(const String& Text, size_t& Pos, rtl::Integer& Value) {
  const size_t start = Pos;
  Value = 0;
  while (Pos < Text.size() && IsDigit(Text[Pos])) {
    if (Pos - start == 6) return false;
    Value = Value * 10 + (Text[Pos++] - u'0');
  }
  return true;
}

// Decodes "%[-][width][.prec]<type>", the shape nearly every pattern uses, so that those
// specifiers are written without a trip through Format. Any other shape (argument index,
// "*", stray characters) is left to Format.
void DecodePlain(TLogPatternPart& Part) {
  const String& text = Part.Text;
  size_t pos = 1;
  bool left = false;
  if (pos < text.size() && text[pos] == u'-') {
    left = true;
    ++pos;
  }
  rtl::Integer width = -1;
  if (pos < text.size() && IsDigit(text[pos]) && !ReadSmallNumber(text, pos, width)) return;
  rtl::Integer precision = -1;
  if (pos < text.size() && text[pos] == u'.') {
    ++pos;
    if (!ReadSmallNumber(text, pos, precision)) return;
  }
  if (pos + 1 != text.size()) return;
  Part.Plain = true;
  Part.LeftJustify = left;
  Part.Width = width;
  Part.Precision = precision;
}

// ASCII bytes: copied as they are into UTF-8, unit by unit into UTF-16.
void AppendAsciiBytes(TLogUtf8Writer& Out, const char* bytes, size_t length) { Out.appendAscii(bytes, length); }
void AppendAsciiBytes(String& Out, const char* bytes, size_t length) { Out.append(bytes, bytes + length); }

// Put writes length units; blanks pad them to the specifier's width.
template <class TOut, class TPut>
void AppendPadded(TOut& Out, size_t length, const TLogPatternPart& Part, TPut Put) {
  const size_t pad = Part.Width > 0 && static_cast<size_t>(Part.Width) > length ? Part.Width - length : 0;
  if (!Part.LeftJustify) Out.append(pad, u' ');
  Put();
  if (Part.LeftJustify) Out.append(pad, u' ');
}

// A text with its bytes when it is all ASCII (else none), as literal parts, the date cache
// and the process-wide texts keep them: UTF-8 output copies those bytes as they are.
template <class TOut>
void AppendKnownText(TOut& Out, const String& Text, const std::string& Ascii) {
  if constexpr (std::is_same_v<TOut, TLogUtf8Writer>) {
    if (!Ascii.empty()) {
      Out.appendAscii(Ascii.data(), Ascii.size());
      return;
    }
  }
  Out += Text;
}

template <class TOut>
void AppendText(TOut& Out, const String& Text, const TLogPatternPart& Part) {
  if (!Part.Plain) {
    Out += rtl::Format(Part.Text, {Text});
    return;
  }
  size_t length = Text.size();
  if (Part.Precision >= 0 && static_cast<size_t>(Part.Precision) < length) length = Part.Precision;
  AppendPadded(Out, length, Part, [&] { Out.append(Text.data(), length); });
}

template <class TOut>
void AppendInteger(TOut& Out, rtl::Int64 Value, const TLogPatternPart& Part) {
  if (!Part.Plain) {
    Out += rtl::Format(Part.Text, {Value});
    return;
  }
  char digits[24];
  const bool negative = Value < 0;
  const rtl::UInt64 magnitude = negative ? 0 - static_cast<rtl::UInt64>(Value) : static_cast<rtl::UInt64>(Value);
  const auto result = std::to_chars(digits, digits + sizeof digits, magnitude);
  const size_t count = static_cast<size_t>(result.ptr - digits);
  const size_t zeros = Part.Precision > 0 && static_cast<size_t>(Part.Precision) > count ? Part.Precision - count : 0;
  const size_t total = (negative ? 1 : 0) + zeros + count;
  char local[32];
  std::string large;
  char* target = local;
  if (total > sizeof local) {
    large.resize(total);
    target = large.data();
  }
  size_t length = 0;
  if (negative) target[length++] = '-';
  for (size_t i = 0; i < zeros; ++i) target[length++] = '0';
  for (size_t i = 0; i < count; ++i) target[length++] = digits[i];
  AppendPadded(Out, length, Part, [&] { AppendAsciiBytes(Out, target, length); });
}

constexpr char16_t kUnknownText[] = u"Unknown";

// A number in a specifier above this is refused: a width or precision that large pads
// every entry with megabytes of blanks, never what a log line means.
constexpr rtl::Integer kMaxSpecifierNumber = 4096;

// True when a run of digits in the specifier exceeds kMaxSpecifierNumber.
bool HasOversizedNumber(const String& Text) {
  rtl::Integer value = 0;
  bool inRun = false;
  for (rtl::Char c : Text) {
    if (!IsDigit(c)) {
      inRun = false;
      continue;
    }
    value = inRun ? value * 10 + (c - u'0') : c - u'0';
    inRun = true;
    if (value > kMaxSpecifierNumber) return true;
  }
  return false;
}

String OversizedMessage(const String& Specifier) {
  return u"Width, precision or index above 4096 in '" + Specifier + u"'";
}

}  // namespace

void TLogPatternLayout::SetPattern(const String& Value) {
  FPattern = Value;
  FPatternParts.clear();
  FOversized.clear();
  size_t pos = 0;
  const size_t size = Value.size();
  while (pos < size) {
    if (Value[pos] != u'%') {
      const size_t start = pos;
      while (pos < size && Value[pos] != u'%') ++pos;
      TLogPatternPart literal;
      literal.Text = Value.substr(start, pos - start);
      literal.Ascii = AsciiBytesOf(literal.Text);
      FPatternParts.push_back(std::move(literal));
      continue;
    }
    const size_t start = pos++;
    while (pos < size && !IsConversionChar(Value[pos])) ++pos;
    TLogPatternPart part;
    part.Text = Value.substr(start, pos - start);
    if (pos < size) {
      part.Kind = Value[pos++];
      part.Text += IsIntegerKind(part.Kind) ? u'd' : u's';
    } else {
      // The pattern ended inside a specifier: what was collected formats the message.
      part.Kind = u'm';
      part.Text += u's';
    }
    if (!IgnoresFlags(part.Kind)) {
      if (HasOversizedNumber(part.Text)) {
        if (FOversized.empty()) FOversized = part.Text;
      } else {
        DecodePlain(part);
      }
    }
    FPatternParts.push_back(std::move(part));
  }
  // Format raises for such a specifier at every event; name it now, where the pattern is
  // set, rather than only through the appender's error handler later.
  for (const TLogPatternPart& part : FPatternParts) {
    if (part.Kind == 0 || part.Plain || IgnoresFlags(part.Kind)) continue;
    if (HasOversizedNumber(part.Text)) {
      if (LogLog != nullptr)
        LogLog->Error(u"Invalid specifier \"%s\" in pattern \"%s\": %s",
                      {part.Text, Value, OversizedMessage(part.Text)});
      continue;
    }
    try {
      if (IsIntegerKind(part.Kind))
        rtl::Format(part.Text, {rtl::Int64(0)});
      else
        rtl::Format(part.Text, {String()});
    } catch (const rtl::Exception& e) {
      if (LogLog != nullptr)
        LogLog->Error(u"Invalid specifier \"%s\" in pattern \"%s\": %s", {part.Text, Value, e.Message()});
    }
  }
}

void TLogPatternLayout::SetOption(const String& Name, const String& Value) {
  TLogCustomLayout::SetOption(Name, Value);
  if (Name == u"pattern" && !Value.empty()) SetPattern(Value);
}

namespace {

struct TLogDateCache {
  bool Valid = false;
  std::uint64_t Stamp = 0;
  rtl::TDateTime Time = 0;
  String Text;
  std::string Ascii;
};

thread_local TLogDateCache tLogDateCache;

}  // namespace

template <class TOut>
void TLogPatternLayout::AppendDate(TOut& Out, rtl::TDateTime Now) {
  TLogDateCache& cache = tLogDateCache;
  if (!cache.Valid || Now != cache.Time || cache.Stamp != FDateFormatStamp) {
    // Forgotten first, so that a format that raises leaves no stale text behind.
    cache.Valid = false;
    cache.Text = rtl::FormatDateTime(FDateFormat, Now);
    cache.Ascii = AsciiBytesOf(cache.Text);
    cache.Stamp = FDateFormatStamp;
    cache.Time = Now;
    cache.Valid = true;
  }
  AppendKnownText(Out, cache.Text, cache.Ascii);
}

String TLogPatternLayout::Format(const TLogEvent& Event) {
  String out;
  out.reserve(Event.Message().size() + 96);
  FormatParts(Event, out);
  return out;
}

void TLogPatternLayout::FormatUtf8(const TLogEvent& Event, std::string& Out) {
  TLogUtf8Writer writer(Out);
  FormatParts(Event, writer);
  writer.Finish();
}

template <class TOut>
void TLogPatternLayout::FormatParts(const TLogEvent& Event, TOut& Out) {
  if (!FOversized.empty()) throw rtl::EConvertError(OversizedMessage(FOversized));
  for (const TLogPatternPart& part : FPatternParts) {
    switch (part.Kind) {
      case 0:
        AppendKnownText(Out, part.Text, part.Ascii);
        break;
      case u'c':
        AppendText(Out, Event.LoggerName(), part);
        break;
      case u'd':
        // The time of formatting, as the entry is written.
        AppendDate(Out, rtl::Now());
        break;
      case u'e':
        AppendText(Out, Event.ErrorMessage(), part);
        break;
      case u'm':
        AppendText(Out, Event.Message(), part);
        break;
      case u'n':
        AppendAsciiBytes(Out, "\r\n", 2);
        break;
      case u'p':
        AppendText(Out, Event.Level()->Name(), part);
        break;
      case u'r':
        AppendInteger(Out, Event.ElapsedTime(), part);
        break;
      case u't':
        AppendInteger(Out, Event.ThreadId(), part);
        break;
      case u'x':
        AppendText(Out, Event.NDC(), part);
        break;
      case u'%':
        Out += u'%';
        break;
      case u'a':
        AppendKnownText(Out, Event.AppName(), LogAppNameAscii());
        break;
      case u'w':
        AppendKnownText(Out, Event.UserName(), LogUserNameAscii());
        break;
      case u'h':
        AppendKnownText(Out, Event.HostName(), LogHostNameAscii());
        break;
      default:
        AppendText(Out, String(kUnknownText), part);
        break;
    }
  }
}

}  // namespace logging
