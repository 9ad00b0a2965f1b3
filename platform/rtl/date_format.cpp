#include "platform/rtl/date_format.h"

#include <unicode/uchar.h>

#include <cstddef>
#include <utility>

#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/strings.h"

namespace rtl {
namespace {

Char Upper(Char c) { return c >= u'a' && c <= u'z' ? static_cast<Char>(c - 32) : c; }

// The longest form of each picture letter; a longer run is read as several tokens.
size_t MaxRun(Char letter) {
  switch (letter) {
    case u'D':
      return 6;
    case u'M':
    case u'Y':
      return 4;
    case u'Z':
      return 3;
    case u'H':
    case u'N':
    case u'S':
    case u'T':
      return 2;
    default:
      return 1;
  }
}

bool StartsWithNoCase(const String& s, size_t pos, std::u16string_view what) {
  return pos <= s.size() && StartsText(String(what), s.substr(pos, what.size()));
}

// Formats one value; the fields are decoded once and shared by nested pictures.
class DateTimeFormatter {
 public:
  DateTimeFormatter(TDateTime value, const TFormatSettings& settings) : FSettings(settings) {
    // A date with its time, the commonest text, fits without growing.
    FOut.reserve(32);
    Word dow = 0;
    DecodeDateFully(value, FYear, FMonth, FDay, dow);
    FDayIndex = dow == 0 ? 0 : dow - 1;
    DecodeTime(value, FHour, FMin, FSec, FMSec);
  }

  // The text written, taken out of the formatter.
  String TakeResult() { return std::move(FOut); }

  void Append(const String& f, int level) {
    size_t i = 0;
    while (i < f.size()) {
      const Char starter = f[i];
      Char token = Upper(starter);
      if (token == u'\'' || token == u'"') {
        const size_t close = f.find(starter, i + 1);
        const size_t end = close == String::npos ? f.size() : close;
        FOut.append(f, i + 1, end - i - 1);
        i = close == String::npos ? f.size() : close + 1;
        continue;
      }
      if (token < u'A' || token > u'Z') {
        if (starter == u'/' && FSettings.DateSeparator != 0)
          FOut += FSettings.DateSeparator;
        else if (starter == u':' && FSettings.TimeSeparator != 0)
          FOut += FSettings.TimeSeparator;
        else
          FOut += starter;
        ++i;
        continue;
      }
      size_t count = 1;
      while (i + count < f.size() && count < MaxRun(token) && Upper(f[i + count]) == token) ++count;
      if (token == u'M' && FLastToken == u'H' && count <= 2) token = u'N';
      FLastToken = token;
      const size_t next = i + count;
      switch (token) {
        case u'Y':
          if (count <= 2)
            Number(FYear % 100, 2);
          else
            Number(FYear, 4);
          break;
        case u'M':
          if (count <= 2)
            Number(FMonth, count);
          else if (FMonth >= 1)
            FOut += count == 3 ? FSettings.ShortMonthNames[FMonth - 1] : FSettings.LongMonthNames[FMonth - 1];
          break;
        case u'D':
          if (count <= 2)
            Number(FDay, count);
          else if (count <= 4)
            FOut += count == 3 ? FSettings.ShortDayNames[FDayIndex] : FSettings.LongDayNames[FDayIndex];
          else if (level < 2)
            Append(count == 5 ? FSettings.ShortDateFormat : FSettings.LongDateFormat, level + 1);
          break;
        case u'H': {
          if (!FUse12Hour) FUse12Hour = MarkerFollows(f, next);
          Word h = FHour;
          if (FUse12Hour) h = h == 0 ? 12 : (h > 12 ? h - 12 : h);
          Number(h, count);
          break;
        }
        case u'N':
          Number(FMin, count);
          break;
        case u'S':
          Number(FSec, count);
          break;
        case u'Z':
          Number(FMSec, count == 3 ? 3 : 1);
          break;
        case u'T':
          if (level < 2) Append(count == 1 ? FSettings.ShortTimeFormat : FSettings.LongTimeFormat, level + 1);
          break;
        case u'C':
          if (level < 2) {
            Append(FSettings.ShortDateFormat, level + 1);
            if (FHour != 0 || FMin != 0 || FSec != 0 || FMSec != 0) {
              FOut += u' ';
              Append(FSettings.LongTimeFormat, level + 1);
            }
          }
          break;
        case u'A': {
          const size_t used = Marker(f, i);
          if (used == 0) {
            FOut += starter;
            i += 1;
            continue;
          }
          i += used;
          continue;
        }
        default:
          // Unknown letters are copied one at a time.
          FOut += starter;
          i += 1;
          continue;
      }
      i = next;
    }
  }

 private:
  // Writes the AM/PM form starting at pos; returns the characters it used, 0 when none.
  size_t Marker(const String& f, size_t pos) {
    const bool pm = FHour >= 12;
    if (StartsWithNoCase(f, pos, u"AM/PM")) {
      FOut.append(f, pm ? pos + 3 : pos, 2);
      FUse12Hour = true;
      return 5;
    }
    if (StartsWithNoCase(f, pos, u"A/P")) {
      FOut += f[pm ? pos + 2 : pos];
      FUse12Hour = true;
      return 3;
    }
    if (StartsWithNoCase(f, pos, u"AMPM")) {
      FOut += pm ? FSettings.TimePMString : FSettings.TimeAMString;
      FUse12Hour = true;
      return 4;
    }
    return 0;
  }

  // Whether an AM/PM form comes after an hour, before the next hour letter.
  static bool MarkerFollows(const String& f, size_t pos) {
    Char quote = 0;
    for (size_t p = pos; p < f.size(); ++p) {
      const Char c = f[p];
      if (quote != 0) {
        if (c == quote) quote = 0;
        continue;
      }
      if (c == u'\'' || c == u'"') {
        quote = c;
      } else if (Upper(c) == u'A') {
        return StartsWithNoCase(f, p, u"AM/PM") || StartsWithNoCase(f, p, u"A/P") || StartsWithNoCase(f, p, u"AMPM");
      } else if (Upper(c) == u'H') {
        return false;
      }
    }
    return false;
  }

  void Number(unsigned value, size_t digits) {
    // Filled from the end: an unsigned takes at most ten digits.
    Char text[10];
    size_t start = sizeof text / sizeof text[0];
    do {
      text[--start] = static_cast<Char>(u'0' + value % 10);
      value /= 10;
    } while (value != 0);
    const size_t length = sizeof text / sizeof text[0] - start;
    if (length < digits) FOut.append(digits - length, u'0');
    FOut.append(text + start, length);
  }

  const TFormatSettings& FSettings;
  String FOut;
  Word FYear = 0, FMonth = 0, FDay = 0, FHour = 0, FMin = 0, FSec = 0, FMSec = 0;
  Word FDayIndex = 0;
  Char FLastToken = 0;
  bool FUse12Hour = false;
};

// ---- Reading ----

enum TDateOrder { doMDY, doDMY, doYMD };

TDateOrder GetDateOrder(const String& format) {
  Char quote = 0;
  for (Char c : format) {
    if (quote != 0) {
      if (c == quote) quote = 0;
      continue;
    }
    switch (Upper(c)) {
      case u'\'':
      case u'"':
        quote = c;
        break;
      case u'Y':
        return doYMD;
      case u'M':
        return doMDY;
      case u'D':
        return doDMY;
      default:
        break;
    }
  }
  return doMDY;
}

class Scanner {
 public:
  Scanner(const String& s, const TFormatSettings& settings) : FText(s), FSettings(settings) {}

  bool AtEnd() const { return FPos >= FText.size(); }

  void Blanks() {
    while (FPos < FText.size() && (FText[FPos] == u' ' || FText[FPos] == u'\t')) ++FPos;
  }

  // Up to four digits, as a classic date or time field.
  bool Number(Word& value, size_t& digits) {
    Blanks();
    unsigned n = 0;
    digits = 0;
    while (FPos < FText.size() && FText[FPos] >= u'0' && FText[FPos] <= u'9' && n < 1000) {
      n = n * 10 + (FText[FPos] - u'0');
      ++FPos;
      ++digits;
    }
    value = static_cast<Word>(n);
    return digits > 0;
  }

  bool ScanChar(Char c) {
    Blanks();
    if (c == 0 || FPos >= FText.size() || FText[FPos] != c) return false;
    ++FPos;
    return true;
  }

  bool Symbol(const String& symbol) {
    Blanks();
    if (symbol.empty() || FPos + symbol.size() > FText.size()) return false;
    for (size_t i = 0; i < symbol.size(); ++i)
      if (u_foldCase(FText[FPos + i], U_FOLD_CASE_DEFAULT) != u_foldCase(symbol[i], U_FOLD_CASE_DEFAULT)) return false;
    FPos += symbol.size();
    return true;
  }

  // 0 for AM, 12 for PM, -1 when no marker is here.
  int AmPm() {
    if (Symbol(FSettings.TimeAMString) || Symbol(u"AM")) return 0;
    if (Symbol(FSettings.TimePMString) || Symbol(u"PM")) return 12;
    return -1;
  }

  bool Date(TDateTime& value) {
    Word n1 = 0, n2 = 0, n3 = 0;
    size_t l1 = 0, l2 = 0, l3 = 0;
    if (!(Number(n1, l1) && ScanChar(FSettings.DateSeparator) && Number(n2, l2))) return false;
    const TDateOrder order = GetDateOrder(FSettings.ShortDateFormat);
    unsigned y = 0, m = 0, d = 0;
    size_t yearDigits = 4;
    if (ScanChar(FSettings.DateSeparator)) {
      if (!Number(n3, l3)) return false;
      switch (order) {
        case doMDY:
          y = n3, yearDigits = l3, m = n1, d = n2;
          break;
        case doDMY:
          y = n3, yearDigits = l3, m = n2, d = n1;
          break;
        case doYMD:
          y = n1, yearDigits = l1, m = n2, d = n3;
          break;
      }
      if (yearDigits <= 2) {
        const int window = FSettings.TwoDigitYearCenturyWindow;
        const int centuryBase = YearOf(Now()) - window;
        y += centuryBase / 100 * 100;
        if (window > 0 && static_cast<int>(y) < centuryBase) y += 100;
      }
    } else {
      y = YearOf(Now());
      if (order == doDMY)
        d = n1, m = n2;
      else
        m = n1, d = n2;
    }
    ScanChar(FSettings.DateSeparator);
    Blanks();
    if (y > 9999) return false;
    return TryEncodeDate(static_cast<Word>(y), static_cast<Word>(m), static_cast<Word>(d), value);
  }

  bool Time(TDateTime& value) {
    int base = AmPm();
    Word hour = 0, min = 0, sec = 0, msec = 0;
    size_t digits = 0;
    if (!Number(hour, digits)) return false;
    if (ScanChar(FSettings.TimeSeparator)) {
      if (!Number(min, digits)) return false;
      if (ScanChar(FSettings.TimeSeparator)) {
        if (!Number(sec, digits)) return false;
        if (ScanChar(FSettings.DecimalSeparator) || ScanChar(u'.')) {
          if (!Fraction(msec)) return false;
        }
      }
    }
    if (base < 0) base = AmPm();
    if (base >= 0) {
      if (hour == 0 || hour > 12) return false;
      if (hour == 12) hour = 0;
      hour = static_cast<Word>(hour + base);
    }
    Blanks();
    return TryEncodeTime(hour, min, sec, msec, value);
  }

 private:
  // Digits after the seconds are a fraction of a second: ".5" is 500 ms.
  bool Fraction(Word& msec) {
    unsigned value = 0;
    size_t digits = 0;
    while (FPos < FText.size() && FText[FPos] >= u'0' && FText[FPos] <= u'9') {
      if (digits < 3) value = value * 10 + (FText[FPos] - u'0');
      ++digits;
      ++FPos;
    }
    for (size_t i = digits; i < 3; ++i) value *= 10;
    msec = static_cast<Word>(value);
    return digits > 0;
  }

  const String& FText;
  const TFormatSettings& FSettings;
  size_t FPos = 0;
};

[[noreturn]] void RaiseInvalid(const String& s, std::u16string_view what) {
  String message = u"'";
  message += s;
  message += u"' is not a valid ";
  message += what;
  throw EConvertError(message);
}

}  // namespace

void DateTimeToString(String& Result, const String& Format, TDateTime DateTime, const TFormatSettings& Settings) {
  DateTimeFormatter formatter(DateTime, Settings);
  if (Format.empty())
    formatter.Append(String(u"C"), 0);
  else
    formatter.Append(Format, 0);
  Result = formatter.TakeResult();
}

void DateTimeToString(String& Result, const String& Format, TDateTime DateTime) {
  DateTimeToString(Result, Format, DateTime, FormatSettings());
}

String FormatDateTime(const String& Format, TDateTime DateTime, const TFormatSettings& Settings) {
  String result;
  DateTimeToString(result, Format, DateTime, Settings);
  return result;
}

String FormatDateTime(const String& Format, TDateTime DateTime) {
  return FormatDateTime(Format, DateTime, FormatSettings());
}

String DateTimeToStr(TDateTime DateTime, const TFormatSettings& Settings) {
  return FormatDateTime(u"c", DateTime, Settings);
}
String DateTimeToStr(TDateTime DateTime) { return DateTimeToStr(DateTime, FormatSettings()); }
String DateToStr(TDateTime DateTime, const TFormatSettings& Settings) {
  return FormatDateTime(u"ddddd", DateTime, Settings);
}
String DateToStr(TDateTime DateTime) { return DateToStr(DateTime, FormatSettings()); }
String TimeToStr(TDateTime DateTime, const TFormatSettings& Settings) {
  return FormatDateTime(u"tt", DateTime, Settings);
}
String TimeToStr(TDateTime DateTime) { return TimeToStr(DateTime, FormatSettings()); }

bool TryStrToDate(const String& S, TDateTime& Value, const TFormatSettings& Settings) {
  Scanner scanner(S, Settings);
  TDateTime date = 0;
  if (!scanner.Date(date) || !scanner.AtEnd()) return false;
  Value = date;
  return true;
}

bool TryStrToTime(const String& S, TDateTime& Value, const TFormatSettings& Settings) {
  Scanner scanner(S, Settings);
  TDateTime time = 0;
  if (!scanner.Time(time) || !scanner.AtEnd()) return false;
  Value = time;
  return true;
}

bool TryStrToDateTime(const String& S, TDateTime& Value, const TFormatSettings& Settings) {
  Scanner scanner(S, Settings);
  TDateTime date = 0, time = 0;
  if (scanner.Date(date)) {
    if (scanner.AtEnd()) {
      Value = date;
      return true;
    }
    if (scanner.Time(time) && scanner.AtEnd()) {
      Value = date >= 0 ? date + time : date - time;
      return true;
    }
  }
  return TryStrToTime(S, Value, Settings);
}

bool TryStrToDate(const String& S, TDateTime& Value) { return TryStrToDate(S, Value, FormatSettings()); }
bool TryStrToTime(const String& S, TDateTime& Value) { return TryStrToTime(S, Value, FormatSettings()); }
bool TryStrToDateTime(const String& S, TDateTime& Value) { return TryStrToDateTime(S, Value, FormatSettings()); }

TDateTime StrToDate(const String& S, const TFormatSettings& Settings) {
  TDateTime value = 0;
  if (!TryStrToDate(S, value, Settings)) RaiseInvalid(S, u"date");
  return value;
}

TDateTime StrToTime(const String& S, const TFormatSettings& Settings) {
  TDateTime value = 0;
  if (!TryStrToTime(S, value, Settings)) RaiseInvalid(S, u"time");
  return value;
}

TDateTime StrToDateTime(const String& S, const TFormatSettings& Settings) {
  TDateTime value = 0;
  if (!TryStrToDateTime(S, value, Settings)) RaiseInvalid(S, u"date and time");
  return value;
}

TDateTime StrToDate(const String& S) { return StrToDate(S, FormatSettings()); }
TDateTime StrToTime(const String& S) { return StrToTime(S, FormatSettings()); }
TDateTime StrToDateTime(const String& S) { return StrToDateTime(S, FormatSettings()); }

}  // namespace rtl
