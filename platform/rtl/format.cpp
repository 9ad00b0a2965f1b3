// Format: the classic specifier grammar over an "array of const".

#include "platform/rtl/format.h"

#include <cmath>
#include <cstdint>

#include "platform/rtl/decimal_text.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/utf.h"

namespace rtl {

// Expands a format string over an array of TVarRec arguments. The Format overloads end in the last
// one, which builds a TFormatter for a single Run. Literal text is copied through; at a percent
// sign that is not doubled, Specifier parses index, width and precision, takes the argument and
// pads the text Convert makes of it. FPos and FArgIndex are the shared cursors, and a "*" advances
// the second before the value itself is taken. A mismatch throws, and the partial output is lost.
// The constructors here convert 8-bit text when the argument is built.
TVarRec::TVarRec(char Value) : VType(vtChar), VString(Utf8ToString(std::string_view(&Value, 1))) {}

// A null pointer becomes empty text but keeps its text kind, so %s still accepts it.
TVarRec::TVarRec(const char* Value) : VType(vtPChar), VString(Value != nullptr ? Utf8ToString(Value) : String()) {}

TVarRec::TVarRec(const std::string& Value) : VType(vtAnsiString), VString(Utf8ToString(Value)) {}

namespace {

class TFormatter {
 public:
  // Format string, arguments and settings are referred to, not copied, so they must outlive the
  // formatter.
  TFormatter(const String& Fmt, const TVarRec* Args, std::size_t Count, const TFormatSettings& Settings)
      : FFmt(Fmt), FArgs(Args), FCount(Count), FSettings(Settings) {}

  String Run() {
    while (FPos < FFmt.size()) {
      const std::size_t percent = FFmt.find(u'%', FPos);
      if (percent == String::npos) {
        FOut.append(FFmt, FPos);
        break;
      }
      FOut.append(FFmt, FPos, percent - FPos);
      FPos = percent + 1;
      // A lone percent sign at the very end fails this test and goes to Specifier, which finds no
      // type letter and throws.
      if (FPos < FFmt.size() && FFmt[FPos] == u'%') {
        FOut += u'%';
        ++FPos;
      } else {
        Specifier();
      }
    }
    return FOut;
  }

 private:
  // Being noreturn, it lets Convert end in a call to it without returning a value.
  [[noreturn]] void Invalid() const {
    throw EConvertError(u"Format '" + FFmt + u"' invalid or incompatible with argument");
  }

  bool At(Char c) const { return FPos < FFmt.size() && FFmt[FPos] == c; }

  const TVarRec& NextArg() {
    // Catches both a list that has run out and an explicit index past its end.
    if (FArgIndex >= FCount) Invalid();
    return FArgs[FArgIndex++];
  }

  // Digits, or "*" for an Integer taken from the arguments; false when neither is there.
  bool ReadNumber(Integer& Value) {
    if (At(u'*')) {
      ++FPos;
      // The star takes its argument before the value does: "%*d" with 5 and 42 prints 42 in a
      // width of 5.
      const TVarRec& arg = NextArg();
      // Only a plain Integer will do; an Int64 is refused even when its value is small.
      if (arg.VType != vtInteger) Invalid();
      Value = static_cast<Integer>(arg.VInt64);
      return true;
    }
    if (FPos >= FFmt.size() || FFmt[FPos] < u'0' || FFmt[FPos] > u'9') return false;
    Int64 v = 0;
    while (FPos < FFmt.size() && FFmt[FPos] >= u'0' && FFmt[FPos] <= u'9') {
      v = v * 10 + (FFmt[FPos++] - u'0');
      // Tested after each digit, so v stays far below the Int64 limit however many digits follow.
      if (v > MaxInt) Invalid();
    }
    Value = static_cast<Integer>(v);
    return true;
  }

  void Specifier() {
    Integer width = 0;
    Integer precision = -1;
    bool left = false;
    Integer number = 0;
    bool haveWidth = false;
    // Whether the first number is an index or a width shows only in the character after it:
    // "%1:5d" has index 1 and width 5, "%5d" just width 5.
    if (ReadNumber(number)) {
      if (At(u':')) {
        ++FPos;
        // Only a "*" argument can be negative here, since written digits carry no sign.
        if (number < 0) Invalid();
        // Moves the shared cursor, so later specifiers go on from there: "%1:s %s" takes arguments
        // 1 and 2, counted from 0.
        FArgIndex = static_cast<std::size_t>(number);
      } else {
        width = number;
        haveWidth = true;
      }
    }
    // A width already read rules out the minus sign, which must come before it: in "%5-d" the "-"
    // is taken as the type and refused.
    if (!haveWidth) {
      if (At(u'-')) {
        left = true;
        ++FPos;
      }
      ReadNumber(width);
    }
    if (At(u'.')) {
      ++FPos;
      // A dot without digits means precision 0, unlike no dot at all, which leaves -1 for the
      // default of the type.
      if (!ReadNumber(precision)) precision = 0;
    }
    if (FPos >= FFmt.size()) Invalid();
    Char type = FFmt[FPos++];
    if (type >= u'a' && type <= u'z') type = static_cast<Char>(type - u'a' + u'A');
    String text = Convert(type, NextArg(), precision);
    // A width of zero or below, which a "*" can supply, adds nothing, and text longer than the
    // width is never cut.
    const std::size_t pad = width > 0 && static_cast<std::size_t>(width) > text.size() ? width - text.size() : 0;
    if (left) {
      FOut += text;
      FOut.append(pad, u' ');
    } else {
      FOut.append(pad, u' ');
      FOut += text;
    }
  }

  static String ZeroPadded(String Digits, Integer Precision) {
    const bool negative = !Digits.empty() && Digits[0] == u'-';
    // The sign does not count towards the precision, and the zeros go in behind it: -7 with
    // precision 3 gives -007.
    const std::size_t length = Digits.size() - (negative ? 1 : 0);
    if (Precision > 0 && static_cast<std::size_t>(Precision) > length)
      Digits.insert(negative ? 1 : 0, static_cast<std::size_t>(Precision) - length, u'0');
    return Digits;
  }

  static String UnsignedText(UInt64 Value) {
    String out;
    // The body runs at least once, so zero gives "0" and not an empty text.
    do {
      out.insert(out.begin(), static_cast<Char>(u'0' + Value % 10));
      Value /= 10;
    } while (Value != 0);
    return out;
  }

  // A break out of the switch means the argument does not suit the type letter, and ends in
  // Invalid.
  String Convert(Char Type, const TVarRec& Arg, Integer Precision) {
    const bool integer = Arg.VType == vtInteger || Arg.VType == vtInt64 || Arg.VType == vtUInt64;
    switch (Type) {
      case u'D':
        if (!integer) break;
        // A vtUInt64 is kept as its bit pattern, so IntToStr would show its upper half as negative
        // numbers.
        return ZeroPadded(Arg.VType == vtUInt64 ? UnsignedText(static_cast<UInt64>(Arg.VInt64)) : IntToStr(Arg.VInt64),
                          Precision);
      case u'U':
        // The width of the argument decides how a negative one reads: -1 gives 4294967295 as
        // Integer and 18446744073709551615 as Int64.
        if (!integer) break;
        return ZeroPadded(
            UnsignedText(Arg.VType == vtInteger ? static_cast<Cardinal>(Arg.VInt64) : static_cast<UInt64>(Arg.VInt64)),
            Precision);
      case u'X':
        if (!integer) break;
        return Arg.VType == vtInteger ? IntToHex(static_cast<Integer>(Arg.VInt64), Precision)
                                      : IntToHex(Arg.VInt64, Precision);
      case u'E':
      case u'F':
      case u'G':
      case u'N':
      case u'M':
        // Integers are not converted to floating point, so %f with the argument 1 throws.
        if (Arg.VType != vtExtended && Arg.VType != vtCurrency) break;
        return FloatText(Type, Arg, Precision);
      case u'P':
        if (Arg.VType != vtPointer) break;
        return IntToHex(static_cast<UInt64>(reinterpret_cast<std::uintptr_t>(Arg.VPointer)), 16);
      case u'S':
        switch (Arg.VType) {
          case vtChar:
          case vtWideChar:
          case vtPChar:
          case vtPWideChar:
          case vtAnsiString:
          case vtUnicodeString:
            // Precision counts UTF-16 units, and one beyond the end of the text returns it whole.
            return Precision >= 0 ? Arg.VString.substr(0, static_cast<std::size_t>(Precision)) : Arg.VString;
          default:
            break;
        }
        break;
      default:
        break;
    }
    Invalid();
  }

  String FloatText(Char Type, const TVarRec& Arg, Integer Precision) const {
    // Infinities and NaN have no digits to format, so the type letter and precision are ignored;
    // the width still applies in Specifier.
    if (Arg.VType == vtExtended && !std::isfinite(Arg.VExtended)) return detail::NonFiniteText(Arg.VExtended);
    const bool currency = Arg.VType == vtCurrency;
    const Integer maxPrecision = currency ? detail::CurrencyPrecision : detail::ExtendedPrecision;
    // Currency starts from its raw integer and so avoids binary rounding: raw 12345 becomes the
    // digits 12345 with exponent 1, which is 1.2345.
    detail::TDecimal d =
        currency ? detail::CurrencyToDecimal(Arg.VCurrency.Raw()) : detail::ExtendedToDecimal(Arg.VExtended);
    // Any negative precision counts as not given, one taken from a "*" argument included.
    auto decimals = [Precision](Integer Default) { return Precision < 0 ? Default : Precision; };
    switch (Type) {
      case u'E':
        // The 3 is the least number of exponent digits: 1.5 gives 1.50000000000000E+000 when the
        // decimal separator is a point.
        return detail::FormatDecimal(d, ffExponent, decimals(15), 3, maxPrecision, FSettings);
      case u'F':
        // For the fixed formats the written precision sets the decimals, while the significant
        // digits stay at the limit of the type.
        return detail::FormatDecimal(d, ffFixed, maxPrecision, decimals(2), maxPrecision, FSettings);
      case u'N':
        return detail::FormatDecimal(d, ffNumber, maxPrecision, decimals(2), maxPrecision, FSettings);
      case u'M':
        return detail::FormatDecimal(d, ffCurrency, maxPrecision, decimals(FSettings.CurrencyDecimals), maxPrecision,
                                     FSettings);
      default:
        return detail::FormatDecimal(d, ffGeneral, decimals(15), 0, maxPrecision, FSettings);
    }
  }

  const String& FFmt;
  const TVarRec* FArgs;
  std::size_t FCount;
  const TFormatSettings& FSettings;
  std::size_t FPos = 0;
  std::size_t FArgIndex = 0;
  String FOut;
};

}  // namespace

String Format(const String& Fmt, std::initializer_list<TVarRec> Args) {
  return Format(Fmt, Args.begin(), Args.size(), FormatSettings());
}

String Format(const String& Fmt, std::initializer_list<TVarRec> Args, const TFormatSettings& Settings) {
  return Format(Fmt, Args.begin(), Args.size(), Settings);
}

String Format(const String& Fmt, const std::vector<TVarRec>& Args) {
  return Format(Fmt, Args.data(), Args.size(), FormatSettings());
}

String Format(const String& Fmt, const std::vector<TVarRec>& Args, const TFormatSettings& Settings) {
  return Format(Fmt, Args.data(), Args.size(), Settings);
}

String Format(const String& Fmt, const TVarRec* Args, std::size_t Count, const TFormatSettings& Settings) {
  return TFormatter(Fmt, Args, Count, Settings).Run();
}

}  // namespace rtl
