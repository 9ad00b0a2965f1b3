/*
 * Formats and parses dates and times and compares the results with fixed expected texts and
 * values. A picture string decides how a TDateTime becomes text, and a settings object supplies
 * the separators, names and nested pictures that the string refers to. The formatting tests repeat
 * pictures under changed settings and from two threads, so that a reading kept from an earlier
 * call must give the text a fresh one gives. The parsing tests go from text back to a value and
 * include input that must be refused. Shared settings and the current time are state outside a
 * test, hence the saver and the virtual clock.
 */
#include "platform/rtl/date_format.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <iterator>
#include <thread>
#include <vector>

#include "platform/rtl/clock.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/utf.h"

namespace {

using namespace rtl;

// Tuesday 2024-03-05 14:07:09.045.
const TDateTime kAfternoon = EncodeDateTime(2024, 3, 5, 14, 7, 9, 45);

struct FormatCase {
  TDateTime Value;
  const char16_t* Format;
  const char16_t* Expected;
};

// The meaning of "mm" depends on what comes before it. Straight after an hour field it is minutes,
// even across a separator or quoted text, so "hh 'h' mm" gives "14 h 07"; with a day field in
// between it is the month again, so "hh d mm" gives "14 5 03". Three s letters read as "ss" and
// then "s", which turns 9 seconds into "099" and not "009".
TEST(FormatDateTime, PicturesUnderDefaultSettings) {
  const TDateTime midnight = EncodeDate(2024, 3, 5);
  // The 7 milliseconds are there for the "z" picture below, which writes them unpadded as "7".
  const TDateTime halfPastMidnight = EncodeDateTime(2024, 3, 5, 0, 30, 0, 7);
  const TDateTime noon = EncodeDateTime(2024, 3, 5, 12, 0, 0, 0);
  const FormatCase cases[] = {
      {kAfternoon, u"yyyy-mm-dd\"T\"hh\":\"nn\":\"ss\".\"zzz", u"2024-03-05T14:07:09.045"},
      {kAfternoon, u"yyyy-mm-dd hh:nn:ss.zzz", u"2024-03-05 14:07:09.045"},
      {kAfternoon, u"hh:mm", u"14:07"},
      {kAfternoon, u"dd.mm.yyyy", u"05.03.2024"},
      {kAfternoon, u"ddmmyyyyhhmmssszzz", u"050320241407099045"},
      {kAfternoon, u"HH:NN", u"14:07"},
      {kAfternoon, u"D DD MMMM YYYY", u"5 05 March 2024"},
      {kAfternoon, u"d/m/yy", u"5/3/24"},
      {kAfternoon, u"y yyy", u"24 2024"},
      {kAfternoon, u"ddd dddd mmm mmmm", u"Tue Tuesday Mar March"},
      {kAfternoon, u"mm/dd hh", u"03/05 14"},
      {kAfternoon, u"hh 'h' mm", u"14 h 07"},
      {kAfternoon, u"hh d mm", u"14 5 03"},
      {kAfternoon, u"hh:mmm", u"14:Mar"},
      {kAfternoon, u"h:n:s z", u"14:7:9 45"},
      {kAfternoon, u"zzz sss", u"045 099"},
      {kAfternoon, u"'yyyy' \"mm\" x", u"yyyy mm x"},
      {kAfternoon, u"hh 'open", u"14 open"},
      {kAfternoon, u"c", u"03/05/2024 14:07:09"},
      {midnight, u"c", u"03/05/2024"},
      {kAfternoon, u"", u"03/05/2024 14:07:09"},
      {kAfternoon, u"ddddd|dddddd", u"03/05/2024|Tuesday, March 5, 2024"},
      {kAfternoon, u"t|tt", u"14:07|14:07:09"},
      {-1.25, u"yyyy-mm-dd hh:nn", u"1899-12-29 06:00"},
  };
  for (const FormatCase& c : cases) EXPECT_EQ(FormatDateTime(c.Format, c.Value), c.Expected) << StringToUtf8(c.Format);

  // A marker puts the hour on the 12-hour clock wherever it stands, so "AMPM h" gives "PM 2"
  // although the marker comes first. Hours 0 and 12 both become 12. A quoted marker is plain text,
  // and an "a" that starts no marker is copied, which leaves the hour at 14 in "h ax". The slashed
  // forms keep the letter case of the picture, as in "pm" and "PM".
  const FormatCase ampm[] = {
      {kAfternoon, u"h AMPM", u"2 PM"},
      {kAfternoon, u"AMPM", u"PM"},
      {kAfternoon, u"AMPM h", u"PM 2"},
      {kAfternoon, u"h:nn am/pm", u"2:07 pm"},
      {kAfternoon, u"hh:nn AM/PM", u"02:07 PM"},
      {kAfternoon, u"h a/p", u"2 p"},
      {kAfternoon, u"h A/P", u"2 P"},
      {kAfternoon, u"h ax", u"14 ax"},
      {halfPastMidnight, u"h:nn AMPM", u"12:30 AM"},
      {halfPastMidnight, u"hh:nn:ss.z am/pm", u"12:30:00.7 am"},
      {noon, u"h AMPM", u"12 PM"},
      {noon, u"hh 'am/pm'", u"12 am/pm"},
  };
  for (const FormatCase& c : ampm) EXPECT_EQ(FormatDateTime(c.Format, c.Value), c.Expected) << StringToUtf8(c.Format);
}

// In a picture "/" and ":" are placeholders for the separators in the settings, so "dd/mm/yyyy
// hh:nn" comes out as "05.03.2024 14-07". AMPM writes the marker strings from the settings.
TEST(FormatDateTime, SeparatorsNamesAndMarkersComeFromTheSettings) {
  TFormatSettings fs;
  fs.DateSeparator = u'.';
  fs.TimeSeparator = u'-';
  fs.TimeAMString = u"vorm.";
  fs.TimePMString = u"nachm.";
  // The month names are indexed from 0, so index 2 is March, the month of kAfternoon.
  fs.ShortMonthNames[2] = u"Mrz";
  fs.ShortDateFormat = u"dd/mm/yyyy";
  fs.LongTimeFormat = u"hh:nn:ss";
  EXPECT_EQ(FormatDateTime(u"dd/mm/yyyy hh:nn", kAfternoon, fs), u"05.03.2024 14-07");
  EXPECT_EQ(FormatDateTime(u"h AMPM mmm", kAfternoon, fs), u"2 nachm. Mrz");
  EXPECT_EQ(DateTimeToStr(kAfternoon, fs), u"05.03.2024 14-07-09");

  // Declared ahead of the assignment, so the saver is built while the shared settings still hold
  // their earlier values.
  TFormatSettingsSaver saver;
  FormatSettings() = fs;
  // No settings are passed from here on, so these calls must pick up the shared object that was
  // just replaced.
  EXPECT_EQ(FormatDateTime(u"dd/mm", kAfternoon), u"05.03");
  EXPECT_EQ(DateToStr(kAfternoon), u"05.03.2024");
  EXPECT_EQ(TimeToStr(kAfternoon), u"14-07-09");
  String text;
  DateTimeToString(text, u"yyyy/mm", kAfternoon);
  EXPECT_EQ(text, u"2024.03");
}

// A nested picture that leads back to itself must end and add no text. Here "tt" leads to "c",
// which asks for the short date, a space and the long time. The short date refers to itself and
// the long time is "c" again, so just the space between them is left.
TEST(FormatDateTime, NestedFormatsThatReferToThemselvesStop) {
  TFormatSettings fs;
  fs.ShortDateFormat = u"ddddd";
  fs.LongTimeFormat = u"c";
  EXPECT_EQ(FormatDateTime(u"ddddd", kAfternoon, fs), u"");
  EXPECT_EQ(FormatDateTime(u"tt", kAfternoon, fs), u" ");
}

// Settings under which a picture's reading differs: separators and names of their own, a
// 12-hour long time, no separators at all, and nested pictures that are odd or empty. A
// long time of "h" alone makes "c mm" read minutes after a time and a month at midnight.
std::vector<TFormatSettings> OddSettings() {
  // Entry 0 is left untouched and stands for the default settings.
  std::vector<TFormatSettings> all(6);
  all[1].DateSeparator = u'.';
  all[1].TimeSeparator = u'-';
  // 2024-02-29, one of the dates formatted with these settings, is a Thursday in February. Index 1
  // of the months and index 4 of the days, which start at Sunday, are therefore both written.
  all[1].ShortMonthNames[1] = u"Feb.";
  all[1].LongDayNames[4] = u"Donnerstag";
  all[1].ShortDateFormat = u"dd/mm/yyyy";
  all[1].LongDateFormat = u"dddd, d. mmmm yyyy";
  all[2].LongTimeFormat = u"h:nn:ss am/pm";
  all[2].ShortTimeFormat = u"h AMPM";
  all[2].TimeAMString = u"vorm.";
  all[2].TimePMString = u"nachm.";
  all[3].DateSeparator = 0;
  all[3].TimeSeparator = 0;
  all[4].LongTimeFormat = u"h";
  // The short date leads back to itself directly and through "c", and it also ends in an open
  // quote. The long date and the short time below contain themselves too, so expanding them has to
  // stop without help from the picture.
  all[4].ShortDateFormat = u"ddddd c 'x";
  all[4].LongDateFormat = u"tt dddddd";
  all[4].ShortTimeFormat = u"t c";
  all[5].ShortDateFormat = u"";
  all[5].LongDateFormat = u"";
  all[5].ShortTimeFormat = u"";
  all[5].LongTimeFormat = u"";
  return all;
}

// Each combination of settings, picture and date is written three ways: afresh as the reference,
// through FormatDateTime, which may reuse a kept reading, and through a TDateTimePicture built
// once for all the dates. The dates mix midnight with other times because "c" leaves the time out
// at midnight, so one kept reading has to serve both shapes.
TEST(FormatDateTime, KeptReadingsWriteWhatAFreshReadingWrites) {
  const std::vector<TDateTime> dates = {
      kAfternoon,
      EncodeDate(2024, 2, 29),                                  // leap day, midnight
      EncodeDateTime(2000, 2, 29, 23, 59, 59, 999),             // leap day, the last ms
      EncodeDateTime(2023, 12, 31, 12, 0, 0, 0),                // noon
      EncodeDateTime(2023, 1, 1, 0, 0, 0, 1),                   // a ms past midnight
      EncodeDateTime(1752, 9, 14, 0, 30, 5, 7),                 // before 1900
      -1.25,                                                    // before the epoch
      EncodeDateTime(1, 1, 1, 1, 2, 3, 4),                      // the first year
      EncodeDateTime(9999, 12, 31, 23, 59, 59, 999),            // the last day
      1e9,                                                      // no date at all
      -1e9,
  };
  // The field letters run past their longest meaningful length, and quotes, markers and "mm"
  // appear in awkward positions. The quoted literal in the last picture alone is longer than the
  // 40 characters of room used below, which forces the case where Write does not fit.
  const char16_t* const pictures[] = {
      u"", u"c", u"C", u"c c", u"c mm", u"mm c", u"t", u"tt", u"ttt", u"t tt", u"ddddd", u"dddddd", u"ddddddd",
      u"d dd ddd dddd", u"D DD DDD DDDD", u"m mm mmm mmmm mmmmm", u"y yy yyy yyyy yyyyy",
      u"h hh hhh n nn nnn s ss sss", u"z zz zzz zzzz", u"yyyy-mm-dd hh:nn:ss.zzz", u"dd/mm/yyyy hh:nn",
      u"hh:mm", u"hh mm mm", u"mm hh mm", u"hh d mm", u"hh 'q' mm", u"hh/mm", u"hhmm", u"hh:mmm",
      u"h am/pm", u"h AM/PM", u"h aM/Pm", u"h a/p", u"h A/P", u"h AMPM", u"h ampm", u"am/pm h hh", u"AMPM h",
      u"h ax", u"h a", u"a", u"am", u"am/p", u"hh 'am/pm' hh", u"hh \"a/p\" h a/p", u"h:nn AM/PM, hh", u"h tt",
      u"tt h", u"t h", u"c h", u"h c", u"h:nn am/pm c",
      u"'quoted' \"dq\" x", u"'unterminated", u"\"", u"''", u"'' \"\"", u"'it''s'", u"//::", u"/:/:",
      u"b e f g i j k l o p q r u v w x", u"0123456789 .,;-_", u"\u00e9\u65e5 d \U0001F600", u" ", u"\t",
      u"dddddd dddddd mmmm 'a quoted literal that runs on past the room a date and time takes' zzz",
  };
  for (const TFormatSettings& fs : OddSettings()) {
    // Twice over: the second round finds the readings the first kept.
    for (int round = 0; round < 2; ++round) {
      for (const char16_t* picture : pictures) {
        // A picture a caller keeps writes the same; it leaves only a long text to the rest.
        const TDateTimePicture kept(picture, fs);
        for (TDateTime date : dates) {
          const String fresh = FormatDateTimeAfresh(picture, date, fs);
          EXPECT_EQ(FormatDateTime(picture, date, fs), fresh)
              << StringToUtf8(picture) << " at " << date << " round " << round;
          // The room is kept small so that both outcomes of Write occur.
          Char room[40];
          const Integer length = kept.Write(date, fs, room, std::size(room));
          // A length of zero or more counts the characters written, and the text is built from
          // that count, not from a terminator. A negative length is accepted just for texts longer
          // than the room, so a text of exactly 40 characters must still be written.
          if (length >= 0) {
            EXPECT_EQ(String(room, static_cast<std::size_t>(length)), fresh) << StringToUtf8(picture) << " at " << date;
          } else {
            EXPECT_GT(fresh.size(), std::size(room)) << StringToUtf8(picture) << " at " << date;
          }
        }
      }
    }
  }
}

// The fields a picture writes are the calendar's and the clock's as the date routines
// decode them, at the edges where a value rounds to the next millisecond, day or year,
// before 1899-12-30, and outside the years a date can have.
TEST(FormatDateTime, FieldsAreThoseTheDateRoutinesDecode) {
  // These values sit close to rounding limits. 0.99999999999 is less than a thousandth of a
  // millisecond before midnight, and 0.00000000578 is about 0.499 ms, just under half a
  // millisecond. 2958465 is 9999-12-31 and -693593 is 0001-01-01, so 2958466 and -693594 are the
  // first days outside the range on each side.
  const TDateTime values[] = {0,       0.5,           -0.5,       -1.25,         0.99999999999,   -0.99999999999,
                              -700.25, -36500.5,      45000.999,  0.00000000578, 2958465.99999999, 2958466,
                              -693593, -693593.99999, -693594,    -1e7,          1e7,             3.99e6,
                              -3.99e6, 1.0 / 3,       100000.123, 12345.6789012};
  for (const TDateTime value : values) {
    Word year = 0, month = 0, day = 0, dow = 0, hour = 0, min = 0, sec = 0, msec = 0;
    DecodeDateFully(value, year, month, day, dow);
    DecodeTime(value, hour, min, sec, msec);
    const TFormatSettings fs;
    char expected[64];
    // dow counts from 1 for Sunday while the name array starts at 0, hence the subtraction. A dow
    // of 0 would index before the array, so it is mapped to the first name, which is then also
    // what the formatter must write.
    std::snprintf(expected, sizeof expected, "%04u-%02u-%02u %02u:%02u:%02u.%03u %s", unsigned{year}, unsigned{month},
                  unsigned{day}, unsigned{hour}, unsigned{min}, unsigned{sec}, unsigned{msec}, StringToUtf8(fs.ShortDayNames[dow == 0 ? 0 : dow - 1]).c_str());
    EXPECT_EQ(StringToUtf8(FormatDateTime(u"yyyy-mm-dd hh:nn:ss.zzz ddd", value, fs)), expected) << value;
  }
}

// The same picture text is formatted again after each change to the shared settings. Separator,
// month name, nested pictures and marker must all take effect on the next call, so a kept reading
// cannot be reused on the strength of the picture text alone.
TEST(FormatDateTime, AKeptReadingFollowsTheSettingsOfEachCall) {
  TFormatSettingsSaver saver;
  const TDateTime leap = EncodeDateTime(2024, 2, 29, 9, 5, 0, 0);
  EXPECT_EQ(DateTimeToStr(leap), u"02/29/2024 09:05:00");
  EXPECT_EQ(FormatDateTime(u"ddddd mmm t", leap), u"02/29/2024 Feb 09:05");

  FormatSettings().DateSeparator = u'.';
  FormatSettings().ShortMonthNames[1] = u"Feb.";
  EXPECT_EQ(FormatDateTime(u"ddddd mmm t", leap), u"02.29.2024 Feb. 09:05");
  FormatSettings().ShortDateFormat = u"dd/mm/yyyy";
  FormatSettings().ShortTimeFormat = u"h:nn AMPM";
  FormatSettings().TimeAMString = u"vorm.";
  EXPECT_EQ(FormatDateTime(u"ddddd mmm t", leap), u"29.02.2024 Feb. 9:05 vorm.");
  FormatSettings().LongTimeFormat = u"hh";
  EXPECT_EQ(DateTimeToStr(leap), u"29.02.2024 09");
  // A long time ending on the hour turns the "mm" after "c" into minutes, but only when the
  // time is written.
  EXPECT_EQ(FormatDateTime(u"c mm", leap), u"29.02.2024 09 05");
  EXPECT_EQ(FormatDateTime(u"c mm", EncodeDate(2024, 2, 29)), u"29.02.2024 02");

  // Two settings objects alike in everything but their pictures, used in turn.
  TFormatSettings us, iso;
  iso.ShortDateFormat = u"yyyy-mm-dd";
  // Taking turns matters: if the reading made for one object were reused for the other, the second
  // comparison of the first round would already fail.
  for (int i = 0; i < 3; ++i) {
    EXPECT_EQ(DateToStr(leap, us), u"02/29/2024");
    EXPECT_EQ(DateToStr(leap, iso), u"2024-02-29");
  }
}

// Both threads ask for the same pictures at the same time but with different settings, so a
// reading that leaked from one to the other would show up as the wrong date order.
TEST(FormatDateTime, ThreadsFormatSideBySide) {
  const TDateTime leap = EncodeDateTime(2024, 2, 29, 9, 5, 0, 0);
  TFormatSettings iso;
  iso.ShortDateFormat = u"yyyy-mm-dd";
  auto work = [&](const TFormatSettings* fs, const char16_t* expected, bool* ok) {
    for (int i = 0; i < 2000; ++i)
      if (DateTimeToStr(leap, *fs) != expected || FormatDateTime(u"h:nn", leap, *fs) != u"9:05") *ok = false;
  };
  const TFormatSettings us;
  // Each thread writes its own flag, and the flags are read after both joins, so they need no lock
  // or atomic.
  bool usOk = true, isoOk = true;
  std::thread first(work, &us, u"02/29/2024 09:05:00", &usOk);
  std::thread second(work, &iso, u"2024-02-29 09:05:00", &isoOk);
  first.join();
  second.join();
  EXPECT_TRUE(usOk);
  EXPECT_TRUE(isoOk);
}

// The four number fields count only when Ok is true; rows for refused text fill them with zeros.
struct ParseCase {
  const char16_t* Text;
  bool Ok;
  Word Hour, Min, Sec, MSec;
};

// Digits after the point are a decimal fraction of a second: ".5" is 500 ms and ".045" is 45 ms.
// With a marker the hour must lie between 1 and 12, so "13:00 PM" and "0:10 AM" are refused, while
// "12:00 AM" is hour 0.
TEST(StrToTime, ReadsTolerantForms) {
  const ParseCase cases[] = {
      {u"7:05", true, 7, 5, 0, 0},
      {u"07:05:09", true, 7, 5, 9, 0},
      {u"  14:07  ", true, 14, 7, 0, 0},
      {u"7", true, 7, 0, 0, 0},
      {u"2:07 PM", true, 14, 7, 0, 0},
      {u"2:07pm", true, 14, 7, 0, 0},
      {u"PM 2:07", true, 14, 7, 0, 0},
      {u"12:00 AM", true, 0, 0, 0, 0},
      {u"12:30 pm", true, 12, 30, 0, 0},
      {u"14:07:09.5", true, 14, 7, 9, 500},
      {u"14:07:09.045", true, 14, 7, 9, 45},
      {u"13:00 PM", false, 0, 0, 0, 0},
      {u"0:10 AM", false, 0, 0, 0, 0},
      {u"25:00", false, 0, 0, 0, 0},
      {u"7:60", false, 0, 0, 0, 0},
      {u"7:5x", false, 0, 0, 0, 0},
      {u"", false, 0, 0, 0, 0},
      {u"7:", false, 0, 0, 0, 0},
      {u"7.05", false, 0, 0, 0, 0},
  };
  for (const ParseCase& c : cases) {
    // None of the accepted rows can produce -7, so finding it afterwards proves that a refused
    // text left the output alone.
    TDateTime v = -7;
    EXPECT_EQ(TryStrToTime(c.Text, v), c.Ok) << StringToUtf8(c.Text);
    if (!c.Ok) {
      EXPECT_DOUBLE_EQ(v, -7) << StringToUtf8(c.Text);
      continue;
    }
    Word h = 0, n = 0, s = 0, ms = 0;
    DecodeTime(v, h, n, s, ms);
    // The extra parentheses keep the commas inside the braces from being taken as separators of
    // macro arguments.
    EXPECT_EQ((std::array<Word, 4>{h, n, s, ms}), (std::array<Word, 4>{c.Hour, c.Min, c.Sec, c.MSec}))
        << StringToUtf8(c.Text);
  }
}

TEST(StrToTime, ReadsBackWhatLongTimeFormatWrites) {
  TFormatSettings fs;
  for (const char16_t* picture : {u"hh:nn:ss", u"h:nn:ss AMPM", u"AMPM h:nn:ss"}) {
    fs.LongTimeFormat = picture;
    // Hours 0 and 12 are both written as 12 with a marker, so the way back depends on reading the
    // marker, before or after the digits.
    for (Word hour : {0, 7, 12, 23}) {
      const TDateTime t = EncodeTime(hour, 5, 9, 0);
      EXPECT_DOUBLE_EQ(StrToTime(TimeToStr(t, fs), fs), t) << StringToUtf8(picture) << ' ' << hour;
    }
  }
}

TEST(StrToDate, FollowsTheOrderAndSeparatorOfTheShortDateFormat) {
  VirtualClock clock;
  ScopedClock use(clock);
  // A missing year and the century of a two-digit year come from the current date, so the clock is
  // fixed in 2024 before anything is parsed.
  clock.SetNow(EncodeDate(2024, 6, 1));

  TFormatSettings us;  // MM/dd/yyyy
  TFormatSettings ru;
  ru.DateSeparator = u'.';
  ru.ShortDateFormat = u"dd/mm/yyyy";
  TFormatSettings iso;
  iso.DateSeparator = u'-';
  // The slashes do not demand slashes in the text: the picture gives the order year, month, day,
  // and DateSeparator gives the character to expect.
  iso.ShortDateFormat = u"YYYY/MM/DD";

  EXPECT_DOUBLE_EQ(StrToDate(u"03/05/2024", us), EncodeDate(2024, 3, 5));
  EXPECT_DOUBLE_EQ(StrToDate(u"05.03.2024", ru), EncodeDate(2024, 3, 5));
  EXPECT_DOUBLE_EQ(StrToDate(u" 5 . 3 . 2024 ", ru), EncodeDate(2024, 3, 5));
  EXPECT_DOUBLE_EQ(StrToDate(u"2024-03-05", iso), EncodeDate(2024, 3, 5));
  EXPECT_DOUBLE_EQ(StrToDate(u"5.3", ru), EncodeDate(2024, 3, 5));
  EXPECT_DOUBLE_EQ(StrToDate(u"3/5", us), EncodeDate(2024, 3, 5));
  // Two-digit years fall into the hundred years that begin 50 years before the current one.
  EXPECT_DOUBLE_EQ(StrToDate(u"1.2.30", ru), EncodeDate(2030, 2, 1));
  // With 2024 as the current year the range runs from 1974 to 2073, so 73 and 74 are its two ends.
  EXPECT_DOUBLE_EQ(StrToDate(u"1.2.73", ru), EncodeDate(2073, 2, 1));
  EXPECT_DOUBLE_EQ(StrToDate(u"1.2.74", ru), EncodeDate(1974, 2, 1));

  TDateTime v = 0;
  // Refused in turn: the wrong separator, a day that February lacks, trailing text, and a time
  // after the date.
  EXPECT_FALSE(TryStrToDate(u"05.03.2024", v, us));
  EXPECT_FALSE(TryStrToDate(u"31.02.2024", v, ru));
  EXPECT_FALSE(TryStrToDate(u"05.03.2024 x", v, ru));
  EXPECT_FALSE(TryStrToDate(u"05.03.2024 10:00", v, ru));
}

TEST(StrToDateTime, ReadsADateWithOptionalTimeOrATimeAlone) {
  TFormatSettings iso;
  iso.DateSeparator = u'-';
  iso.ShortDateFormat = u"YYYY/MM/DD";
  iso.ShortTimeFormat = u"HH:NN:SS";
  EXPECT_DOUBLE_EQ(StrToDateTime(u"2023-07-19 12:30:15", iso), EncodeDateTime(2023, 7, 19, 12, 30, 15, 0));
  // The date is -1 and the time 0.25, but below zero the time counts away from zero, so the result
  // is -1.25. Plain addition would give -0.75.
  EXPECT_DOUBLE_EQ(StrToDateTime(u"1899-12-29 06:00", iso), -1.25);
  EXPECT_DOUBLE_EQ(StrToDateTime(u"2023-07-19", iso), EncodeDate(2023, 7, 19));
  EXPECT_DOUBLE_EQ(StrToDateTime(u"6:00 PM", iso), 0.75);

  // The default pictures write no milliseconds, so the 45 ms of kAfternoon are lost on the way
  // through text.
  EXPECT_DOUBLE_EQ(StrToDateTime(DateTimeToStr(kAfternoon)), EncodeDateTime(2024, 3, 5, 14, 7, 9, 0));
  TDateTime v = 0;
  EXPECT_FALSE(TryStrToDateTime(u"2023-07-19 12:30 x", v, iso));
  EXPECT_FALSE(TryStrToDateTime(u"tomorrow", v, iso));
}

TEST(StrToDateTime, RaisesConvertErrorsNamingTheText) {
  const struct {
    // The pointer type picks the overload without a settings argument, so these conversions use
    // the shared settings.
    TDateTime (*Convert)(const String&);
    const char16_t* Message;
  } cases[] = {
      {&StrToDateTime, u"'x1' is not a valid date and time"},
      {&StrToDate, u"'x1' is not a valid date"},
      {&StrToTime, u"'x1' is not a valid time"},
  };
  for (const auto& c : cases) {
    try {
      c.Convert(u"x1");
      // ADD_FAILURE records the failure and carries on, so the remaining converters are still
      // tried.
      ADD_FAILURE() << "no exception for " << StringToUtf8(c.Message);
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), c.Message);
    }
  }
}

}  // namespace
