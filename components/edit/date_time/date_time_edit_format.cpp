/*
 * Translates an edit format such as DD/MM/YYYY into what a masked date editor needs, and converts
 * between its text and a date-time Variant. ParseEditFormatVd gives the mask and the place of each
 * element; TextToElementsVd cuts the text at those places into six numbers, and ElementsToValueVd
 * checks or repairs them and merges them into the previous value. In these number arrays -1 means
 * blank, unreadable or not in the format. StepLayoutElementVd instead works on the text alone,
 * guided by the string from EditFormatLayoutVd, so a stepped text still has to be read back.
 */
#include "components/edit/date_time/date_time_edit_format.h"

#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"

namespace vd {

namespace {

rtl::Char DateTimeFormatUpper(rtl::Char C) { return C >= u'a' && C <= u'z' ? static_cast<rtl::Char>(C - 32) : C; }

bool DateTimeFormatIsElementLetter(rtl::Char C) {
  switch (DateTimeFormatUpper(C)) {
    case u'D': case u'H': case u'M': case u'N': case u'S': case u'Y':
      return true;
    default:
      return false;
  }
}

// M is the month and N the minutes. Whatever is not named lands on seconds, so callers must first
// pass the letter through DateTimeFormatIsElementLetter.
int DateTimeFormatElementIndex(rtl::Char Letter) {
  switch (DateTimeFormatUpper(Letter)) {
    case u'Y': return kDateTimeYear;
    case u'M': return kDateTimeMonth;
    case u'D': return kDateTimeDay;
    case u'H': return kDateTimeHour;
    case u'N': return kDateTimeMin;
    default: return kDateTimeSec;
  }
}

// Characters the masked edit reads as mask commands; as fixed text they need a backslash.
bool DateTimeFormatIsMaskSpecial(rtl::Char C) {
  switch (C) {
    case u'!': case u'#': case u'0': case u'9': case u';': case u'<': case u'>':
    case u'a': case u'A': case u'c': case u'C': case u'l': case u'L':
      return true;
    default:
      return false;
  }
}

// The characters the display pattern and the layout keep as they are.
bool DateTimeFormatIsPatternChar(rtl::Char C) { return C == u'/' || C == u':' || DateTimeFormatIsElementLetter(C); }

rtl::String DateTimeFormatQuoted(const rtl::String& EditFormat) { return u"\"" + EditFormat + u"\""; }

bool DateTimeFormatIsBlank(rtl::Char C) { return C == u' '; }

}  // namespace

// The first D, M or Y in the system short date format decides the order: "M/d/yyyy" gives MM/DD/
// plus the year. A format with none of them falls back to day first.
rtl::String DefaultDateEditFormatVd(bool FourDigitYear) {
  rtl::Char order = u'D';
  for (rtl::Char c : rtl::FormatSettings().ShortDateFormat) {
    const rtl::Char upper = DateTimeFormatUpper(c);
    if (upper == u'D' || upper == u'M' || upper == u'Y') {
      order = upper;
      break;
    }
  }
  const rtl::String year = FourDigitYear ? u"YYYY" : u"YY";
  if (order == u'M') return u"MM/DD/" + year;
  if (order == u'Y') return year + u"/MM/DD";
  return u"DD/MM/" + year;
}

// DD/MM/YYYY gives day {1, 2}, month {4, 2}, year {7, 4} and the mask "!99/99/9999;1; ". Both
// outputs are assigned after the last check, so an exception leaves the caller's values untouched.
void ParseEditFormatVd(const rtl::String& EditFormat, TDateTimeElementsMaskPosVd& MaskPos, rtl::String& EditMask) {
  TDateTimeElementsMaskPosVd positions{};
  rtl::String mask;
  // Counts places in the edited text from 1, not in the format: a backslash takes no place there,
  // so it does not advance this.
  rtl::Integer textPos = 1;
  rtl::Char runLetter = 0;
  rtl::Integer runCount = 0;
  bool escaped = false;

  // Ends the current run of one letter. textPos already stands behind the run, hence the
  // subtraction for its start. Calling it with no open run does nothing, so literals may call it
  // freely.
  auto closeRun = [&] {
    if (runCount == 0) return;
    const bool lengthOk = runLetter == u'Y' ? (runCount == 2 || runCount == 4) : runCount == 2;
    const rtl::String letter(1, runLetter);
    if (!lengthOk) throw rtl::Exception(u"Invalid datetime format element length: \"" + letter + u"\"");
    TDateTimeElementPosVd& element = positions[static_cast<std::size_t>(DateTimeFormatElementIndex(runLetter))];
    if (element.Present) throw rtl::Exception(u"Duplicating datetime format element: \"" + letter + u"\"");
    element = {textPos - runCount, runCount, true};
    mask.append(static_cast<std::size_t>(runCount), u'9');
    runCount = 0;
    runLetter = 0;
  };

  for (std::size_t i = 0; i < EditFormat.size(); ++i) {
    const rtl::Char c = EditFormat[i];
    if (!escaped && DateTimeFormatIsElementLetter(c)) {
      const rtl::Char upper = DateTimeFormatUpper(c);
      if (runCount > 0 && upper == runLetter) {
        ++runCount;
      } else {
        closeRun();
        runLetter = upper;
        runCount = 1;
      }
      // Stops an overlong run at the offending character, so the message can give its position.
      // YYY passes here and is rejected by closeRun, which accepts only 2 or 4 for a year and 2
      // for the rest.
      if (runCount > (runLetter == u'Y' ? 4 : 2))
        throw rtl::Exception(u"Element in EditFormat: " + DateTimeFormatQuoted(EditFormat) +
                             u" is too long. Pos: " + rtl::IntToStr(static_cast<rtl::Int64>(i + 1)));
      ++textPos;
      continue;
    }
    closeRun();
    if (!escaped && c == u'\\') {
      escaped = true;
      continue;
    }
    escaped = false;
    if (DateTimeFormatIsMaskSpecial(c)) mask += u'\\';
    mask += c;
    ++textPos;
  }
  closeRun();

  MaskPos = positions;
  // The 1 makes the masked edit keep literals in its text, which the recorded positions rely on.
  // The last field makes a blank stand for an unfilled place, and ParseElementNumberVd skips
  // blanks.
  EditMask = u"!" + mask + u";1; ";
}

// Builds the display pattern, with literal stretches in single quotes: DD.MM becomes DD'.'MM. An
// escaped letter, slash or colon counts as literal too, and an apostrophe inside quotes is
// doubled.
rtl::String EditFormatToDateTimeFormatVd(const rtl::String& EditFormat) {
  rtl::String result;
  bool quoting = false;
  bool escaped = false;
  for (rtl::Char c : EditFormat) {
    if (!escaped && c == u'\\') {
      escaped = true;
      continue;
    }
    const bool literal = escaped || !DateTimeFormatIsPatternChar(c);
    escaped = false;
    if (literal != quoting) {
      result += u'\'';
      quoting = literal;
    }
    if (!literal) {
      result += DateTimeFormatUpper(c);
    } else {
      if (c == u'\'') result += u'\'';
      result += c;
    }
  }
  if (quoting) result += u'\'';
  return result;
}

// Yields one character for each place in the edited text, so an index into the layout is also an
// index into the text. Literals turn into blanks, which keeps an escaped D from being taken for
// the day.
rtl::String EditFormatLayoutVd(const rtl::String& EditFormat) {
  rtl::String result;
  bool escaped = false;
  for (rtl::Char c : EditFormat) {
    if (!escaped && c == u'\\') {
      escaped = true;
      continue;
    }
    result += !escaped && DateTimeFormatIsPatternChar(c) ? DateTimeFormatUpper(c) : u' ';
    escaped = false;
  }
  return result;
}

// Blanks are skipped wherever they stand, so "1 " reads as 1 and "1 2" as 12. Text without digits,
// or with any other character, gives -1.
rtl::Integer ParseElementNumberVd(const rtl::String& S) {
  rtl::Integer result = 0;
  bool anyDigit = false;
  for (rtl::Char c : S) {
    if (DateTimeFormatIsBlank(c)) continue;
    if (c < u'0' || c > u'9') return -1;
    // Elements are at most four digits, so this cannot overflow for real text; the cap
    // keeps a long piece from doing so.
    if (result < 100000000) result = result * 10 + (c - u'0');
    anyDigit = true;
  }
  return anyDigit ? result : -1;
}

// Places a year below 100 in the hundred years starting at the current year minus the window. In
// 2024 with a window of 50 that start is 1974: 80 becomes 1980, while 30 first becomes 1930 and is
// then moved to 2030. A window of 0 means the current century.
rtl::Integer ExpandTwoDigitYearVd(rtl::Integer Year) {
  if (Year >= 100) return Year;
  const rtl::Integer window = rtl::FormatSettings().TwoDigitYearCenturyWindow;
  const rtl::Integer current = rtl::YearOf(rtl::Date());
  rtl::Integer result = Year + ((current - window) / 100) * 100;
  if (window > 0 && result < current - window) result += 100;
  return result;
}

TDateTimeElementValuesVd TextToElementsVd(const rtl::String& Text, const TDateTimeElementsMaskPosVd& MaskPos) {
  TDateTimeElementValuesVd values;
  values.fill(-1);
  for (std::size_t i = 0; i < MaskPos.size(); ++i) {
    const TDateTimeElementPosVd& element = MaskPos[i];
    if (!element.Present) continue;
    values[i] = ParseElementNumberVd(rtl::Copy(Text, element.Pos, element.Length));
  }
  // The test keeps a blank year at -1; expanded, it would turn into a real year.
  if (values[kDateTimeYear] >= 0) values[kDateTimeYear] = ExpandTwoDigitYearVd(values[kDateTimeYear]);
  return values;
}

// Null yields all -1, which ElementsToValueVd turns back into Null. Milliseconds are dropped here.
TDateTimeElementValuesVd ValueToElementsVd(const rtl::Variant& Value) {
  TDateTimeElementValuesVd values;
  values.fill(-1);
  if (rtl::VarIsNull(Value) || Value.VarType() == rtl::varEmpty) return values;
  rtl::Word y = 0, m = 0, d = 0, h = 0, n = 0, s = 0, ms = 0;
  rtl::DecodeDateTime(Value.AsDateTime(), y, m, d, h, n, s, ms);
  values = {y, m, d, h, n, s};
  return values;
}

namespace {

// Missing date parts come from today and missing time parts become 0. Month and year are settled
// before the day because the day's limit depends on them: 31/02/2023 becomes 28/02/2023, and
// 45/13/2023 becomes 31/12/2023.
void DateTimeFormatFixElements(TDateTimeElementValuesVd& v) {
  rtl::Word ty = 0, tm = 0, td = 0;
  rtl::DecodeDate(rtl::Date(), ty, tm, td);
  rtl::Integer& year = v[kDateTimeYear];
  rtl::Integer& month = v[kDateTimeMonth];
  rtl::Integer& day = v[kDateTimeDay];
  if (day < 1) day = td;
  if (month < 1) month = tm;
  if (year < 1) year = ty;
  if (month > 12) month = 12;
  if (year > 9999) year = 9999;
  year = ExpandTwoDigitYearVd(year);
  const rtl::Integer monthDays = rtl::DaysInAMonth(static_cast<rtl::Word>(year), static_cast<rtl::Word>(month));
  if (day > monthDays) day = monthDays;
  rtl::Integer& hour = v[kDateTimeHour];
  if (hour < 0) hour = 0;
  if (hour > 23) hour = 23;
  for (int i : {kDateTimeMin, kDateTimeSec}) {
    if (v[static_cast<std::size_t>(i)] < 0) v[static_cast<std::size_t>(i)] = 0;
    if (v[static_cast<std::size_t>(i)] >= 60) v[static_cast<std::size_t>(i)] = 59;
  }
}

bool DateTimeFormatValidNumbers(const TDateTimeElementValuesVd& v) {
  const rtl::Integer y = v[kDateTimeYear], m = v[kDateTimeMonth], d = v[kDateTimeDay];
  // A date with all three parts missing passes, so a typed time can be merged onto the previous
  // date. A partly filled date fails. Year and month are range-checked before DaysInAMonth uses
  // them.
  if (!(y < 0 && m < 0 && d < 0)) {
    if (y < 1 || m < 1 || d < 1 || y > 9999 || m > 12) return false;
    if (d > rtl::DaysInAMonth(static_cast<rtl::Word>(y), static_cast<rtl::Word>(m))) return false;
  }
  const rtl::Integer h = v[kDateTimeHour], n = v[kDateTimeMin], s = v[kDateTimeSec];
  return h >= 0 && n >= 0 && s >= 0 && h < 24 && n < 60 && s < 60;
}

}  // namespace

// Value is both input and output: elements the format lacks are kept from it. With HH:NN, 11:45
// merged into 2024-03-05 10:20:30 gives 2024-03-05 11:45:30. On failure Value becomes Null and the
// result is false.
bool ElementsToValueVd(TDateTimeElementValuesVd Values, const TDateTimeElementsMaskPosVd& MaskPos,
                       rtl::Variant& Value, bool Fix) {
  // Must be decided before the repair, which would otherwise fill a wholly blank text with today's
  // date.
  bool allAbsent = true;
  for (rtl::Integer v : Values) allAbsent = allAbsent && v == -1;
  if (allAbsent) {
    Value = rtl::Variant::Null();
    return true;
  }
  if (Fix) {
    DateTimeFormatFixElements(Values);
  } else {
    // Elements outside the format get harmless numbers so that validation judges only what the
    // user can see. They never reach the result, since the merge below skips elements that are not
    // Present.
    for (int i : {kDateTimeYear, kDateTimeMonth, kDateTimeDay})
      if (!MaskPos[static_cast<std::size_t>(i)].Present && Values[static_cast<std::size_t>(i)] <= 0)
        Values[static_cast<std::size_t>(i)] = 1;
    for (int i : {kDateTimeHour, kDateTimeMin, kDateTimeSec})
      if (!MaskPos[static_cast<std::size_t>(i)].Present && Values[static_cast<std::size_t>(i)] < 0)
        Values[static_cast<std::size_t>(i)] = 0;
  }
  if (!DateTimeFormatValidNumbers(Values)) {
    Value = rtl::Variant::Null();
    return false;
  }

  // The base for a Null value: 08:30 typed under HH:NN becomes 1 January 1900, 08:30:00.
  TDateTimeElementValuesVd parts = {1900, 1, 1, 0, 0, 0};
  rtl::Word ms = 0;
  if (!rtl::VarIsNull(Value) && Value.VarType() != rtl::varEmpty) {
    rtl::Word y = 0, m = 0, d = 0, h = 0, n = 0, s = 0;
    rtl::DecodeDateTime(Value.AsDateTime(), y, m, d, h, n, s, ms);
    parts = {y, m, d, h, n, s};
  }
  for (std::size_t i = 0; i < parts.size(); ++i) {
    // Zero is a real hour, minute or second but not a real day, month or year.
    const bool usable = i <= static_cast<std::size_t>(kDateTimeDay) ? Values[i] > 0 : Values[i] >= 0;
    if (MaskPos[i].Present && usable) parts[i] = Values[i];
  }
  auto word = [&](int i) { return static_cast<rtl::Word>(parts[static_cast<std::size_t>(i)]); };
  rtl::TDateTime result = 0;
  bool ok = false;
  if (parts[kDateTimeYear] == 0 && parts[kDateTimeMonth] == 0 && parts[kDateTimeDay] == 0)
    ok = rtl::TryEncodeTime(word(kDateTimeHour), word(kDateTimeMin), word(kDateTimeSec), ms, result);
  else
    ok = rtl::TryEncodeDateTime(word(kDateTimeYear), word(kDateTimeMonth), word(kDateTimeDay), word(kDateTimeHour),
                                word(kDateTimeMin), word(kDateTimeSec), ms, result);
  // A day merged into the month of the previous value can still fall outside it.
  if (!ok) {
    Value = rtl::Variant::Null();
    return false;
  }
  Value = rtl::Variant::FromDate(result);
  return true;
}

// Pos comes in as the caret place, counted from 1, and leaves as the start of the stepped element.
// With / as the date separator, "31/12/2024" at Pos 3 moves on to the month, which wraps upward to
// give "31/01/2024", Len 2 and Pos 4. On false, NewText and Len are not set, though Pos may have
// moved.
bool StepLayoutElementVd(const rtl::String& Text, const rtl::String& Layout, bool Up, rtl::String& NewText,
                         rtl::Integer& Len, rtl::Integer& Pos) {
  const rtl::Integer layoutLength = static_cast<rtl::Integer>(Layout.size());
  if (layoutLength == 0) return false;
  if (Pos > layoutLength) Pos = layoutLength;
  if (Pos < 1) Pos = 1;
  const rtl::Char atPos = Layout[static_cast<std::size_t>(Pos - 1)];
  if (atPos == rtl::FormatSettings().DateSeparator || atPos == rtl::FormatSettings().TimeSeparator) {
    ++Pos;
    if (Pos > layoutLength) return false;
  }
  const rtl::Char letter = DateTimeFormatUpper(Layout[static_cast<std::size_t>(Pos - 1)]);
  if (!DateTimeFormatIsElementLetter(letter)) return false;
  // Finding the element by its first letter works because ParseEditFormatVd refuses a format that
  // repeats an element.
  const std::size_t first = Layout.find(letter);
  std::size_t last = first;
  while (last < Layout.size() && Layout[last] == letter) ++last;
  const rtl::Integer start = static_cast<rtl::Integer>(first) + 1;
  const rtl::Integer length = static_cast<rtl::Integer>(last - first);

  // A blank element counts as 0, so a blank day steps up to 1 or down to 31.
  const rtl::Integer n = rtl::StrToIntDef(rtl::Copy(Text, start, length), 0);
  rtl::Integer stepped = 0;
  switch (letter) {
    // The day wraps at 31 whatever the month; a day too large for it is lowered only when
    // ElementsToValueVd runs with Fix.
    case u'D': stepped = Up ? (n <= 30 ? n + 1 : 1) : (n > 1 ? n - 1 : 31); break;
    case u'M': stepped = Up ? (n < 12 ? n + 1 : 1) : (n > 1 ? n - 1 : 12); break;
    case u'Y':
      // A two-digit year wraps within its two digits: a wider number would not fit the
      // element and would push the rest of the masked text out of place.
      if (length == 2)
        stepped = Up ? (n < 99 ? n + 1 : 0) : (n <= 0 ? 99 : n - 1);
      else
        stepped = Up ? (n < 9999 ? n + 1 : 1) : (n > 1 ? n - 1 : 9999);
      break;
    case u'H': stepped = Up ? (n < 23 ? n + 1 : 0) : (n <= 0 ? 23 : n - 1); break;
    default: stepped = Up ? (n < 59 ? n + 1 : 0) : (n <= 0 ? 59 : n - 1); break;
  }
  rtl::String digits = rtl::IntToStr(stepped);
  // Zero padding keeps the element's width, so what follows stays in place: a four-digit year
  // stepping up from 9999 becomes 0001.
  if (static_cast<rtl::Integer>(digits.size()) < length)
    digits.insert(0, static_cast<std::size_t>(length) - digits.size(), u'0');
  NewText = rtl::Copy(Text, 1, start - 1) + digits + rtl::Copy(Text, start + length, 255);
  Len = length;
  Pos = start;
  return true;
}

}  // namespace vd
