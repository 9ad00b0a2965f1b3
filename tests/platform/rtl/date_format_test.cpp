#include "platform/rtl/date_format.h"

#include <gtest/gtest.h>

#include <array>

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

TEST(FormatDateTime, PicturesUnderDefaultSettings) {
  const TDateTime midnight = EncodeDate(2024, 3, 5);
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

TEST(FormatDateTime, SeparatorsNamesAndMarkersComeFromTheSettings) {
  TFormatSettings fs;
  fs.DateSeparator = u'.';
  fs.TimeSeparator = u'-';
  fs.TimeAMString = u"vorm.";
  fs.TimePMString = u"nachm.";
  fs.ShortMonthNames[2] = u"Mrz";
  fs.ShortDateFormat = u"dd/mm/yyyy";
  fs.LongTimeFormat = u"hh:nn:ss";
  EXPECT_EQ(FormatDateTime(u"dd/mm/yyyy hh:nn", kAfternoon, fs), u"05.03.2024 14-07");
  EXPECT_EQ(FormatDateTime(u"h AMPM mmm", kAfternoon, fs), u"2 nachm. Mrz");
  EXPECT_EQ(DateTimeToStr(kAfternoon, fs), u"05.03.2024 14-07-09");

  TFormatSettingsSaver saver;
  FormatSettings() = fs;
  EXPECT_EQ(FormatDateTime(u"dd/mm", kAfternoon), u"05.03");
  EXPECT_EQ(DateToStr(kAfternoon), u"05.03.2024");
  EXPECT_EQ(TimeToStr(kAfternoon), u"14-07-09");
  String text;
  DateTimeToString(text, u"yyyy/mm", kAfternoon);
  EXPECT_EQ(text, u"2024.03");
}

TEST(FormatDateTime, NestedFormatsThatReferToThemselvesStop) {
  TFormatSettings fs;
  fs.ShortDateFormat = u"ddddd";
  fs.LongTimeFormat = u"c";
  EXPECT_EQ(FormatDateTime(u"ddddd", kAfternoon, fs), u"");
  EXPECT_EQ(FormatDateTime(u"tt", kAfternoon, fs), u" ");
}

struct ParseCase {
  const char16_t* Text;
  bool Ok;
  Word Hour, Min, Sec, MSec;
};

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
    TDateTime v = -7;
    EXPECT_EQ(TryStrToTime(c.Text, v), c.Ok) << StringToUtf8(c.Text);
    if (!c.Ok) {
      EXPECT_DOUBLE_EQ(v, -7) << StringToUtf8(c.Text);
      continue;
    }
    Word h = 0, n = 0, s = 0, ms = 0;
    DecodeTime(v, h, n, s, ms);
    EXPECT_EQ((std::array<Word, 4>{h, n, s, ms}), (std::array<Word, 4>{c.Hour, c.Min, c.Sec, c.MSec}))
        << StringToUtf8(c.Text);
  }
}

TEST(StrToTime, ReadsBackWhatLongTimeFormatWrites) {
  TFormatSettings fs;
  for (const char16_t* picture : {u"hh:nn:ss", u"h:nn:ss AMPM", u"AMPM h:nn:ss"}) {
    fs.LongTimeFormat = picture;
    for (Word hour : {0, 7, 12, 23}) {
      const TDateTime t = EncodeTime(hour, 5, 9, 0);
      EXPECT_DOUBLE_EQ(StrToTime(TimeToStr(t, fs), fs), t) << StringToUtf8(picture) << ' ' << hour;
    }
  }
}

TEST(StrToDate, FollowsTheOrderAndSeparatorOfTheShortDateFormat) {
  VirtualClock clock;
  ScopedClock use(clock);
  clock.SetNow(EncodeDate(2024, 6, 1));

  TFormatSettings us;  // MM/dd/yyyy
  TFormatSettings ru;
  ru.DateSeparator = u'.';
  ru.ShortDateFormat = u"dd/mm/yyyy";
  TFormatSettings iso;
  iso.DateSeparator = u'-';
  iso.ShortDateFormat = u"YYYY/MM/DD";

  EXPECT_DOUBLE_EQ(StrToDate(u"03/05/2024", us), EncodeDate(2024, 3, 5));
  EXPECT_DOUBLE_EQ(StrToDate(u"05.03.2024", ru), EncodeDate(2024, 3, 5));
  EXPECT_DOUBLE_EQ(StrToDate(u" 5 . 3 . 2024 ", ru), EncodeDate(2024, 3, 5));
  EXPECT_DOUBLE_EQ(StrToDate(u"2024-03-05", iso), EncodeDate(2024, 3, 5));
  EXPECT_DOUBLE_EQ(StrToDate(u"5.3", ru), EncodeDate(2024, 3, 5));
  EXPECT_DOUBLE_EQ(StrToDate(u"3/5", us), EncodeDate(2024, 3, 5));
  // Two-digit years fall into the hundred years that begin 50 years before the current one.
  EXPECT_DOUBLE_EQ(StrToDate(u"1.2.30", ru), EncodeDate(2030, 2, 1));
  EXPECT_DOUBLE_EQ(StrToDate(u"1.2.73", ru), EncodeDate(2073, 2, 1));
  EXPECT_DOUBLE_EQ(StrToDate(u"1.2.74", ru), EncodeDate(1974, 2, 1));

  TDateTime v = 0;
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
  EXPECT_DOUBLE_EQ(StrToDateTime(u"1899-12-29 06:00", iso), -1.25);
  EXPECT_DOUBLE_EQ(StrToDateTime(u"2023-07-19", iso), EncodeDate(2023, 7, 19));
  EXPECT_DOUBLE_EQ(StrToDateTime(u"6:00 PM", iso), 0.75);

  EXPECT_DOUBLE_EQ(StrToDateTime(DateTimeToStr(kAfternoon)), EncodeDateTime(2024, 3, 5, 14, 7, 9, 0));
  TDateTime v = 0;
  EXPECT_FALSE(TryStrToDateTime(u"2023-07-19 12:30 x", v, iso));
  EXPECT_FALSE(TryStrToDateTime(u"tomorrow", v, iso));
}

TEST(StrToDateTime, RaisesConvertErrorsNamingTheText) {
  const struct {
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
      ADD_FAILURE() << "no exception for " << StringToUtf8(c.Message);
    } catch (const EConvertError& e) {
      EXPECT_EQ(e.Message(), c.Message);
    }
  }
}

}  // namespace
