#include "platform/rtl/date_format.h"

#include <unicode/uchar.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/rtl/civil_days.h"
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

// The pieces a picture is made of, once its letters are read.
enum class TPiece : std::uint8_t {
  DateSeparator,
  TimeSeparator,
  Year,  // two digits when Digits is 2, four otherwise
  Month,
  ShortMonthName,
  LongMonthName,
  Day,
  ShortDayName,
  LongDayName,
  Hour,
  Hour12,
  Minute,
  Second,
  MSec,
  SettingsMarker,  // TimeAMString or TimePMString
};

// A value's fields, decoded once and shared by nested pictures.
struct TDateFields {
  Word Year = 0, Month = 0, Day = 0, Hour = 0, Min = 0, Sec = 0, MSec = 0;
  Word DayIndex = 0;

  // DecodeDateFully's date and DecodeTime's time, from one split of the value: a value no
  // date is made of leaves all zero, a day outside years 1 to 9999 the date zero.
  explicit TDateFields(TDateTime value) {
    // The bound of a value DecodeDateFully and DecodeTime read, which keeps the conversion
    // to an integer defined.
    constexpr double kMaxAbsDays = 4.0e6;
    if (!(std::fabs(value) < kMaxAbsDays)) return;
    double t = value * MSecsPerDay;
    t = t < 0 ? t - 0.5 : t + 0.5;
    const Int64 ms = static_cast<Int64>(t);
    const Int64 days = ms / MSecsPerDay;
    Int64 tod = std::llabs(ms % MSecsPerDay);
    Int64 year = 0;
    unsigned month = 0, day = 0;
    civil::CivilFromDays(days - UnixDateDelta, year, month, day);
    if (year >= 1 && year <= 9999) {
      Year = static_cast<Word>(year);
      Month = static_cast<Word>(month);
      Day = static_cast<Word>(day);
      // 1899-12-30 was a Saturday.
      DayIndex = static_cast<Word>((days % 7 + 7 + 6) % 7);
    }
    civil::TimeOfDayFromMs(tod, Hour, Min, Sec, MSec);
  }

  bool HasTime() const { return Hour != 0 || Min != 0 || Sec != 0 || MSec != 0; }
};

// Gathers a text on the stack and makes the string once, at its length: a piece costs a few
// stores rather than a library append. Text past the buffer goes on in a string.
class TTextWriter {
 public:
  TTextWriter() = default;
  TTextWriter(const TTextWriter&) = delete;
  TTextWriter& operator=(const TTextWriter&) = delete;

  void Put(Char c) { *Room(1) = c, ++FLength; }
  void Put(const Char* text, size_t length) {
    if (length > kBuffer - FLength) {
      Flush();
      if (length > kBuffer) {
        FSpill.append(text, length);
        return;
      }
    }
    // Mostly one character between the fields: a store, not a library call.
    if (length == 1)
      FBuffer[FLength] = text[0];
    else
      std::memcpy(FBuffer + FLength, text, length * sizeof(Char));
    FLength += length;
  }
  void Put(std::u16string_view text) { Put(text.data(), text.size()); }

  // At least digits digits (no more than ten), zeros in front.
  [[gnu::always_inline]] void Number(unsigned value, size_t digits) {
    // The fields of a date mostly take two digits, or four for the year.
    if (value < 100 && digits <= 2) {
      if (value < 10 && digits < 2) return Put(static_cast<Char>(u'0' + value));
      Char* to = Room(2);
      to[0] = static_cast<Char>(u'0' + value / 10), to[1] = static_cast<Char>(u'0' + value % 10);
      FLength += 2;
      return;
    }
    if (value >= 1000 && value < 10000 && digits <= 4) {
      Char* to = Room(4);
      to[0] = static_cast<Char>(u'0' + value / 1000), to[1] = static_cast<Char>(u'0' + value / 100 % 10);
      to[2] = static_cast<Char>(u'0' + value / 10 % 10), to[3] = static_cast<Char>(u'0' + value % 10);
      FLength += 4;
      return;
    }
    LongNumber(value, digits);
  }

  // The text into Out, which holds Space characters: its length, or -1 when it is longer.
  Integer CopyTo(Char* Out, size_t Space) const {
    if (!FSpill.empty() || FLength > Space) return -1;
    std::memcpy(Out, FBuffer, FLength * sizeof(Char));
    return static_cast<Integer>(FLength);
  }

  String Take() {
    if (FSpill.empty()) return String(FBuffer, FLength);
    Flush();
    return std::move(FSpill);
  }
  // The text into Out, whose storage is reused where it has room.
  void TakeInto(String& Out) {
    if (FSpill.empty()) {
      Out.clear();
      Out.append(FBuffer, FLength);
    } else {
      Flush();
      Out = std::move(FSpill);
    }
  }

 private:
  // Room for up to kBuffer characters.
  Char* Room(size_t length) {
    if (length > kBuffer - FLength) [[unlikely]]
      Flush();
    return FBuffer + FLength;
  }

  [[gnu::noinline]] void Flush() {
    FSpill.append(FBuffer, FLength);
    FLength = 0;
  }

  [[gnu::noinline]] void LongNumber(unsigned value, size_t digits) {
    size_t length = 1;
    for (unsigned rest = value; rest >= 10; rest /= 10) ++length;
    if (length < digits) length = digits;
    Char* to = Room(length) + length;
    for (size_t i = 0; i < length; ++i, value /= 10) *--to = static_cast<Char>(u'0' + value % 10);
    FLength += length;
  }

  static constexpr size_t kBuffer = 64;
  Char FBuffer[kBuffer];
  size_t FLength = 0;
  String FSpill;
};

[[gnu::always_inline]] inline void WritePiece(TTextWriter& out, TPiece piece, size_t digits, const TDateFields& v, const TFormatSettings& fs) {
  switch (piece) {
    case TPiece::DateSeparator:
      out.Put(fs.DateSeparator != 0 ? fs.DateSeparator : u'/');
      break;
    case TPiece::TimeSeparator:
      out.Put(fs.TimeSeparator != 0 ? fs.TimeSeparator : u':');
      break;
    case TPiece::Year:
      if (digits == 2)
        out.Number(v.Year % 100, 2);
      else
        out.Number(v.Year, 4);
      break;
    case TPiece::Month:
      out.Number(v.Month, digits);
      break;
    case TPiece::ShortMonthName:
      if (v.Month >= 1) out.Put(fs.ShortMonthNames[v.Month - 1]);
      break;
    case TPiece::LongMonthName:
      if (v.Month >= 1) out.Put(fs.LongMonthNames[v.Month - 1]);
      break;
    case TPiece::Day:
      out.Number(v.Day, digits);
      break;
    case TPiece::ShortDayName:
      out.Put(fs.ShortDayNames[v.DayIndex]);
      break;
    case TPiece::LongDayName:
      out.Put(fs.LongDayNames[v.DayIndex]);
      break;
    case TPiece::Hour:
      out.Number(v.Hour, digits);
      break;
    case TPiece::Hour12:
      out.Number(v.Hour == 0 ? 12 : (v.Hour > 12 ? v.Hour - 12 : v.Hour), digits);
      break;
    case TPiece::Minute:
      out.Number(v.Min, digits);
      break;
    case TPiece::Second:
      out.Number(v.Sec, digits);
      break;
    case TPiece::MSec:
      out.Number(v.MSec, digits);
      break;
    case TPiece::SettingsMarker:
      out.Put(v.Hour >= 12 ? fs.TimePMString : fs.TimeAMString);
      break;
  }
}

// The settings' own pictures a picture can name; a kept form depends on those it read.
enum TNestedPicture : std::uint8_t { npShortDate, npLongDate, npShortTime, npLongTime, npCount };

const String& NestedPicture(const TFormatSettings& fs, TNestedPicture which) {
  switch (which) {
    case npShortDate:
      return fs.ShortDateFormat;
    case npLongDate:
      return fs.LongDateFormat;
    case npShortTime:
      return fs.ShortTimeFormat;
    default:
      return fs.LongTimeFormat;
  }
}

// Reads a picture's letters and hands each piece to a Sink: the sink writes a value's text
// straight away, or keeps the pieces for values to come. Sink::HasTime answers "c", the
// only choice a picture leaves to the value.
template <class Sink>
class PictureReader {
 public:
  PictureReader(Sink& sink, const TFormatSettings& settings) : FSink(sink), FSettings(settings) {}

  // Bit n is set when the settings' picture n was read.
  unsigned NestedRead() const { return FNestedRead; }

  void Append(const String& f, int level) {
    size_t i = 0;
    while (i < f.size()) {
      const Char starter = f[i];
      Char token = Upper(starter);
      if (token == u'\'' || token == u'"') {
        const size_t close = f.find(starter, i + 1);
        const size_t end = close == String::npos ? f.size() : close;
        FSink.Text(std::u16string_view(f).substr(i + 1, end - i - 1));
        i = close == String::npos ? f.size() : close + 1;
        continue;
      }
      if (token < u'A' || token > u'Z') {
        if (starter == u'/')
          FSink.Piece(TPiece::DateSeparator, 0);
        else if (starter == u':')
          FSink.Piece(TPiece::TimeSeparator, 0);
        else
          FSink.Text(std::u16string_view(&f[i], 1));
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
          FSink.Piece(TPiece::Year, count <= 2 ? 2 : 4);
          break;
        case u'M':
          if (count <= 2)
            FSink.Piece(TPiece::Month, count);
          else
            FSink.Piece(count == 3 ? TPiece::ShortMonthName : TPiece::LongMonthName, 0);
          break;
        case u'D':
          if (count <= 2)
            FSink.Piece(TPiece::Day, count);
          else if (count <= 4)
            FSink.Piece(count == 3 ? TPiece::ShortDayName : TPiece::LongDayName, 0);
          else if (level < 2)
            Nested(count == 5 ? npShortDate : npLongDate, level);
          break;
        case u'H':
          if (!FUse12Hour) FUse12Hour = MarkerFollows(f, next);
          FSink.Piece(FUse12Hour ? TPiece::Hour12 : TPiece::Hour, count);
          break;
        case u'N':
          FSink.Piece(TPiece::Minute, count);
          break;
        case u'S':
          FSink.Piece(TPiece::Second, count);
          break;
        case u'Z':
          FSink.Piece(TPiece::MSec, count == 3 ? 3 : 1);
          break;
        case u'T':
          if (level < 2) Nested(count == 1 ? npShortTime : npLongTime, level);
          break;
        case u'C':
          if (level < 2) {
            Nested(npShortDate, level);
            if (FSink.HasTime()) {
              FSink.Text(u" ");
              Nested(npLongTime, level);
            }
          }
          break;
        case u'A': {
          const size_t used = Marker(f, i);
          if (used == 0) {
            FSink.Text(std::u16string_view(&f[i], 1));
            i += 1;
            continue;
          }
          i += used;
          continue;
        }
        default:
          // Unknown letters are copied one at a time.
          FSink.Text(std::u16string_view(&f[i], 1));
          i += 1;
          continue;
      }
      i = next;
    }
  }

 private:
  void Nested(TNestedPicture which, int level) {
    FNestedRead |= 1u << which;
    Append(NestedPicture(FSettings, which), level + 1);
  }

  // Hands over the AM/PM form starting at pos; returns the characters it used, 0 when none.
  size_t Marker(const String& f, size_t pos) {
    const std::u16string_view picture(f);
    if (StartsWithNoCase(f, pos, u"AM/PM")) {
      FSink.Marker(picture.substr(pos, 2), picture.substr(pos + 3, 2));
      FUse12Hour = true;
      return 5;
    }
    if (StartsWithNoCase(f, pos, u"A/P")) {
      FSink.Marker(picture.substr(pos, 1), picture.substr(pos + 2, 1));
      FUse12Hour = true;
      return 3;
    }
    if (StartsWithNoCase(f, pos, u"AMPM")) {
      FSink.Piece(TPiece::SettingsMarker, 0);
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

  Sink& FSink;
  const TFormatSettings& FSettings;
  Char FLastToken = 0;
  bool FUse12Hour = false;
  unsigned FNestedRead = 0;
};

// Writes one value's text as the picture is read.
class TTextSink {
 public:
  TTextSink(TTextWriter& out, TDateTime value, const TFormatSettings& settings)
      : FOut(out), FFields(value), FSettings(settings) {}

  void Text(std::u16string_view text) { FOut.Put(text); }
  void Piece(TPiece piece, size_t digits) { WritePiece(FOut, piece, digits, FFields, FSettings); }
  void Marker(std::u16string_view am, std::u16string_view pm) { FOut.Put(FFields.Hour >= 12 ? pm : am); }
  bool HasTime() const { return FFields.HasTime(); }

 private:
  TTextWriter& FOut;
  TDateFields FFields;
  const TFormatSettings& FSettings;
};

// A picture read once: the pieces in order, with the literal text they copy kept in one
// string. A marker's AM text is followed there by its PM text of the same length.
struct TCompiledPicture {
  enum TKind : std::uint8_t { kText, kMarker, kPiece };
  struct TStep {
    TKind Kind;
    TPiece Piece;
    std::uint8_t Digits;
    std::uint32_t Pos, Length;
  };
  std::vector<TStep> Steps;
  String Literals;

  void Write(TTextWriter& out, const TDateFields& v, const TFormatSettings& fs) const {
    const Char* literals = Literals.data();
    for (const TStep& step : Steps) {
      switch (step.Kind) {
        case kText:
          out.Put(literals + step.Pos, step.Length);
          break;
        case kMarker:
          out.Put(literals + step.Pos + (v.Hour >= 12 ? step.Length : 0), step.Length);
          break;
        case kPiece:
          WritePiece(out, step.Piece, step.Digits, v, fs);
          break;
      }
    }
  }
};

// Keeps the pieces in place of writing them; "c" takes the branch it is told to.
class TCompileSink {
 public:
  TCompileSink(TCompiledPicture& target, bool hasTime) : FTarget(target), FHasTime(hasTime) {}

  void Text(std::u16string_view text) {
    if (text.empty()) return;
    auto& steps = FTarget.Steps;
    // Neighbouring literals are copied as one.
    if (!steps.empty() && steps.back().Kind == TCompiledPicture::kText &&
        steps.back().Pos + steps.back().Length == FTarget.Literals.size()) {
      steps.back().Length += static_cast<std::uint32_t>(text.size());
    } else {
      steps.push_back({TCompiledPicture::kText, TPiece::Year, 0, static_cast<std::uint32_t>(FTarget.Literals.size()),
                       static_cast<std::uint32_t>(text.size())});
    }
    FTarget.Literals += text;
  }
  void Piece(TPiece piece, size_t digits) {
    FTarget.Steps.push_back({TCompiledPicture::kPiece, piece, static_cast<std::uint8_t>(digits), 0, 0});
  }
  void Marker(std::u16string_view am, std::u16string_view pm) {
    FTarget.Steps.push_back({TCompiledPicture::kMarker, TPiece::Year, 0, static_cast<std::uint32_t>(FTarget.Literals.size()),
                             static_cast<std::uint32_t>(am.size())});
    FTarget.Literals += am;
    FTarget.Literals += pm;
  }
  bool HasTime() {
    FAskedTime = true;
    return FHasTime;
  }
  bool AskedTime() const { return FAskedTime; }

 private:
  TCompiledPicture& FTarget;
  bool FHasTime;
  bool FAskedTime = false;
};

// A picture read under some settings: its form at midnight and at any other time ("c"
// writes the time only off midnight), and which of the settings' pictures it read.
struct TReadDateTimePicture {
  bool AsksTime = false;
  unsigned NestedRead = 0;
  TCompiledPicture Plain, WithTime;

  void Read(const String& picture, const TFormatSettings& fs) {
    const String& read = picture.empty() ? Default() : picture;
    TCompileSink plain(Plain, false);
    PictureReader<TCompileSink> reader(plain, fs);
    reader.Append(read, 0);
    AsksTime = plain.AskedTime();
    NestedRead = reader.NestedRead();
    if (AsksTime) {
      TCompileSink withTime(WithTime, true);
      PictureReader<TCompileSink> second(withTime, fs);
      second.Append(read, 0);
      NestedRead |= second.NestedRead();
    }
  }

  void Write(TTextWriter& out, const TDateFields& fields, const TFormatSettings& fs) const {
    (AsksTime && fields.HasTime() ? WithTime : Plain).Write(out, fields, fs);
  }

  static const String& Default() {
    static const String c(u"C");
    return c;
  }
};

// The forms of the pictures this thread formatted last, each with the settings' pictures it
// read: a change to those makes another form. Separators, names and AM/PM strings are read
// from the settings on every value, so they never go stale. One cache per thread needs no lock.
class TPictureCache {
 public:
  // Writes Value's text by Picture, reading the picture only when no kept form fits.
  void Write(String& out, const String& picture, TDateTime value, const TFormatSettings& fs) {
    const TDateFields fields(value);
    TEntry& entry = Find(picture, fs);
    TTextWriter writer;
    entry.Form.Write(writer, fields, fs);
    writer.TakeInto(out);
  }

 private:
  struct TEntry {
    String Picture;
    std::array<String, npCount> Nested;
    bool Used = false;
    TReadDateTimePicture Form;
  };

  static constexpr size_t kEntries = 8;

  // The library compares char16_t strings a character at a time; the keys are compared whole.
  static bool Same(const String& a, const String& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(Char)) == 0;
  }

  static bool Fits(const TEntry& e, const String& picture, const TFormatSettings& fs) {
    if (!e.Used || !Same(e.Picture, picture)) return false;
    for (unsigned n = 0; n < npCount; ++n)
      if ((e.Form.NestedRead >> n & 1u) != 0 && !Same(e.Nested[n], NestedPicture(fs, static_cast<TNestedPicture>(n))))
        return false;
    return true;
  }

  TEntry& Find(const String& picture, const TFormatSettings& fs) {
    if (Fits(FEntries[FLast], picture, fs)) return FEntries[FLast];
    for (size_t i = 0; i < kEntries; ++i)
      if (Fits(FEntries[i], picture, fs)) return FEntries[FLast = i];
    FLast = FNext;
    FNext = (FNext + 1) % kEntries;
    TEntry& e = FEntries[FLast];
    e = TEntry();
    e.Picture = picture;
    e.Form.Read(picture, fs);
    for (unsigned n = 0; n < npCount; ++n)
      if ((e.Form.NestedRead >> n & 1u) != 0) e.Nested[n] = NestedPicture(fs, static_cast<TNestedPicture>(n));
    e.Used = true;
    return e;
  }

  std::array<TEntry, kEntries> FEntries;
  size_t FLast = 0, FNext = 0;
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

struct TDateTimePicture::TForm {
  virtual ~TForm() = default;
  virtual Integer Write(TDateTime DateTime, const TFormatSettings& Settings, Char* Out, std::size_t Room) const = 0;
};

namespace {

struct TPictureForm final : TDateTimePicture::TForm {
  TReadDateTimePicture Form;

  Integer Write(TDateTime DateTime, const TFormatSettings& Settings, Char* Out, std::size_t Room) const override {
    const TDateFields fields(DateTime);
    TTextWriter writer;
    Form.Write(writer, fields, Settings);
    return writer.CopyTo(Out, Room);
  }
};

}  // namespace

TDateTimePicture::TDateTimePicture(const String& Format, const TFormatSettings& Settings) {
  auto form = std::make_unique<TPictureForm>();
  form->Form.Read(Format, Settings);
  FForm = std::move(form);
}

TDateTimePicture::~TDateTimePicture() = default;
TDateTimePicture::TDateTimePicture(TDateTimePicture&&) noexcept = default;
TDateTimePicture& TDateTimePicture::operator=(TDateTimePicture&&) noexcept = default;

Integer TDateTimePicture::Write(TDateTime DateTime, const TFormatSettings& Settings, Char* Out, std::size_t Room) const {
  return FForm->Write(DateTime, Settings, Out, Room);
}

void DateTimeToString(String& Result, const String& Format, TDateTime DateTime, const TFormatSettings& Settings) {
  thread_local TPictureCache cache;
  cache.Write(Result, Format, DateTime, Settings);
}

String FormatDateTimeAfresh(const String& Format, TDateTime DateTime, const TFormatSettings& Settings) {
  TTextWriter writer;
  TTextSink sink(writer, DateTime, Settings);
  PictureReader<TTextSink> reader(sink, Settings);
  reader.Append(Format.empty() ? String(u"C") : Format, 0);
  return writer.Take();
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
