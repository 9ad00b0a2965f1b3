#include "logging/layout_pattern.h"

#include <charconv>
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
  const size_t Start = Pos;
  Value = 0;
  while (Pos < Text.size() && IsDigit(Text[Pos])) {
    if (Pos - Start == 6) return false;
    Value = Value * 10 + (Text[Pos++] - u'0');
  }
  return true;
}

// Decodes "%[-][width][.prec]<type>", the shape nearly every pattern uses, so that those
// specifiers are written without a trip through Format. Any other shape (argument index,
// "*", stray characters) is left to Format.
void DecodePlain(TLogPatternPart& Part) {
  const String& Text = Part.Text;
  size_t Pos = 1;
  bool Left = false;
  if (Pos < Text.size() && Text[Pos] == u'-') {
    Left = true;
    ++Pos;
  }
  rtl::Integer Width = -1;
  if (Pos < Text.size() && IsDigit(Text[Pos]) && !ReadSmallNumber(Text, Pos, Width)) return;
  rtl::Integer Precision = -1;
  if (Pos < Text.size() && Text[Pos] == u'.') {
    ++Pos;
    if (!ReadSmallNumber(Text, Pos, Precision)) return;
  }
  if (Pos + 1 != Text.size()) return;
  Part.Plain = true;
  Part.LeftJustify = Left;
  Part.Width = Width;
  Part.Precision = Precision;
}

// ASCII bytes: copied as they are into UTF-8, unit by unit into UTF-16.
void AppendAsciiBytes(TLogUtf8Writer& Out, const char* Bytes, size_t Length) { Out.appendAscii(Bytes, Length); }
void AppendAsciiBytes(String& Out, const char* Bytes, size_t Length) { Out.append(Bytes, Bytes + Length); }

// Put writes Length units; blanks pad them to the specifier's width.
template <class TOut, class TPut>
void AppendPadded(TOut& Out, size_t Length, const TLogPatternPart& Part, TPut Put) {
  const size_t Pad = Part.Width > 0 && static_cast<size_t>(Part.Width) > Length ? Part.Width - Length : 0;
  if (!Part.LeftJustify) Out.append(Pad, u' ');
  Put();
  if (Part.LeftJustify) Out.append(Pad, u' ');
}

template <class TOut>
void AppendText(TOut& Out, const String& Text, const TLogPatternPart& Part) {
  if (!Part.Plain) {
    Out += rtl::Format(Part.Text, {Text});
    return;
  }
  size_t Length = Text.size();
  if (Part.Precision >= 0 && static_cast<size_t>(Part.Precision) < Length) Length = Part.Precision;
  AppendPadded(Out, Length, Part, [&] { Out.append(Text.data(), Length); });
}

template <class TOut>
void AppendInteger(TOut& Out, rtl::Int64 Value, const TLogPatternPart& Part) {
  if (!Part.Plain) {
    Out += rtl::Format(Part.Text, {Value});
    return;
  }
  char Digits[24];
  const bool Negative = Value < 0;
  const rtl::UInt64 Magnitude = Negative ? 0 - static_cast<rtl::UInt64>(Value) : static_cast<rtl::UInt64>(Value);
  const auto Result = std::to_chars(Digits, Digits + sizeof Digits, Magnitude);
  const size_t Count = static_cast<size_t>(Result.ptr - Digits);
  const size_t Zeros = Part.Precision > 0 && static_cast<size_t>(Part.Precision) > Count ? Part.Precision - Count : 0;
  const size_t Total = (Negative ? 1 : 0) + Zeros + Count;
  char Local[32];
  std::string Large;
  char* Target = Local;
  if (Total > sizeof Local) {
    Large.resize(Total);
    Target = Large.data();
  }
  size_t Length = 0;
  if (Negative) Target[Length++] = '-';
  for (size_t I = 0; I < Zeros; ++I) Target[Length++] = '0';
  for (size_t I = 0; I < Count; ++I) Target[Length++] = Digits[I];
  AppendPadded(Out, Length, Part, [&] { AppendAsciiBytes(Out, Target, Length); });
}

// The bytes of Text when every unit of it is ASCII, else none.
std::string AsciiBytesOf(const String& Text) {
  std::string Bytes;
  for (const rtl::Char C : Text) {
    if (C >= 0x80) return std::string();
    Bytes += static_cast<char>(C);
  }
  return Bytes;
}

constexpr char16_t kUnknownText[] = u"Unknown";

// A number in a specifier above this is refused: a width or precision that large pads
// every entry with megabytes of blanks, never what a log line means.
constexpr rtl::Integer MaxSpecifierNumber = 4096;

// True when a run of digits in the specifier exceeds MaxSpecifierNumber.
bool HasOversizedNumber(const String& Text) {
  rtl::Integer Value = 0;
  bool InRun = false;
  for (rtl::Char C : Text) {
    if (!IsDigit(C)) {
      InRun = false;
      continue;
    }
    Value = InRun ? Value * 10 + (C - u'0') : C - u'0';
    InRun = true;
    if (Value > MaxSpecifierNumber) return true;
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
  size_t Pos = 0;
  const size_t Size = Value.size();
  while (Pos < Size) {
    if (Value[Pos] != u'%') {
      const size_t Start = Pos;
      while (Pos < Size && Value[Pos] != u'%') ++Pos;
      TLogPatternPart Literal;
      Literal.Text = Value.substr(Start, Pos - Start);
      Literal.Ascii = AsciiBytesOf(Literal.Text);
      FPatternParts.push_back(std::move(Literal));
      continue;
    }
    const size_t Start = Pos++;
    while (Pos < Size && !IsConversionChar(Value[Pos])) ++Pos;
    TLogPatternPart Part;
    Part.Text = Value.substr(Start, Pos - Start);
    if (Pos < Size) {
      Part.Kind = Value[Pos++];
      Part.Text += IsIntegerKind(Part.Kind) ? u'd' : u's';
    } else {
      // The pattern ended inside a specifier: what was collected formats the message.
      Part.Kind = u'm';
      Part.Text += u's';
    }
    if (!IgnoresFlags(Part.Kind)) {
      if (HasOversizedNumber(Part.Text)) {
        if (FOversized.empty()) FOversized = Part.Text;
      } else {
        DecodePlain(Part);
      }
    }
    FPatternParts.push_back(std::move(Part));
  }
  // Format raises for such a specifier at every event; name it now, where the pattern is
  // set, rather than only through the appender's error handler later.
  for (const TLogPatternPart& Part : FPatternParts) {
    if (Part.Kind == 0 || Part.Plain || IgnoresFlags(Part.Kind)) continue;
    if (HasOversizedNumber(Part.Text)) {
      if (LogLog != nullptr)
        LogLog->Error(u"Invalid specifier \"%s\" in pattern \"%s\": %s",
                      {Part.Text, Value, OversizedMessage(Part.Text)});
      continue;
    }
    try {
      if (IsIntegerKind(Part.Kind))
        rtl::Format(Part.Text, {rtl::Int64(0)});
      else
        rtl::Format(Part.Text, {String()});
    } catch (const rtl::Exception& E) {
      if (LogLog != nullptr)
        LogLog->Error(u"Invalid specifier \"%s\" in pattern \"%s\": %s", {Part.Text, Value, E.Message()});
    }
  }
}

void TLogPatternLayout::SetOption(const String& Name, const String& Value) {
  TLogCustomLayout::SetOption(Name, Value);
  if (Name == u"pattern" && !Value.empty()) SetPattern(Value);
}

namespace {

struct TLogDateCache {
  const TLogPatternLayout* Layout = nullptr;
  rtl::TDateTime Time = 0;
  String Format;
  String Text;
  std::string Ascii;
};

thread_local TLogDateCache tLogDateCache;

}  // namespace

template <class TOut>
void TLogPatternLayout::AppendDate(TOut& Out, rtl::TDateTime Now) {
  TLogDateCache& Cache = tLogDateCache;
  if (Cache.Layout != this || Now != Cache.Time || Cache.Format != FDateFormat) {
    // Forgotten first, so that a format that raises leaves no stale text behind.
    Cache.Layout = nullptr;
    Cache.Text = rtl::FormatDateTime(FDateFormat, Now);
    Cache.Ascii = AsciiBytesOf(Cache.Text);
    Cache.Format = FDateFormat;
    Cache.Time = Now;
    Cache.Layout = this;
  }
  if constexpr (std::is_same_v<TOut, TLogUtf8Writer>) {
    if (!Cache.Ascii.empty()) {
      Out.appendAscii(Cache.Ascii.data(), Cache.Ascii.size());
      return;
    }
  }
  Out += Cache.Text;
}

String TLogPatternLayout::Format(const TLogEvent& Event) {
  String Out;
  Out.reserve(Event.Message().size() + 96);
  FormatParts(Event, Out);
  return Out;
}

void TLogPatternLayout::FormatUtf8(const TLogEvent& Event, std::string& Out) {
  TLogUtf8Writer Writer(Out);
  FormatParts(Event, Writer);
  Writer.Finish();
}

template <class TOut>
void TLogPatternLayout::FormatParts(const TLogEvent& Event, TOut& Out) {
  if (!FOversized.empty()) throw rtl::EConvertError(OversizedMessage(FOversized));
  for (const TLogPatternPart& Part : FPatternParts) {
    switch (Part.Kind) {
      case 0:
        if constexpr (std::is_same_v<TOut, TLogUtf8Writer>) {
          if (!Part.Ascii.empty()) {
            Out.appendAscii(Part.Ascii.data(), Part.Ascii.size());
            break;
          }
        }
        Out += Part.Text;
        break;
      case u'c':
        AppendText(Out, Event.LoggerName(), Part);
        break;
      case u'd':
        // The time of formatting, as the entry is written.
        AppendDate(Out, rtl::Now());
        break;
      case u'e':
        AppendText(Out, Event.ErrorMessage(), Part);
        break;
      case u'm':
        AppendText(Out, Event.Message(), Part);
        break;
      case u'n':
        AppendAsciiBytes(Out, "\r\n", 2);
        break;
      case u'p':
        AppendText(Out, Event.Level()->Name(), Part);
        break;
      case u'r':
        AppendInteger(Out, Event.ElapsedTime(), Part);
        break;
      case u't':
        AppendInteger(Out, Event.ThreadId(), Part);
        break;
      case u'x':
        AppendText(Out, Event.NDC(), Part);
        break;
      case u'%':
        Out += u'%';
        break;
      case u'a':
        Out += Event.AppName();
        break;
      case u'w':
        Out += Event.UserName();
        break;
      case u'h':
        Out += Event.HostName();
        break;
      default:
        AppendText(Out, String(kUnknownText), Part);
        break;
    }
  }
}

}  // namespace logging
