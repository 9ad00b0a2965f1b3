/*
 * Tests the free functions that turn an edit format such as "HH:NN" into an editor's parts and
 * move values through its text. Parsing yields the edit mask and the position of each element.
 * Those positions then guide reading a text into elements and merging the elements into a Variant,
 * while a separate layout string tells the stepping function which element lies under the caret.
 * Separators, century window and today's date come from shared settings and the clock, so the
 * fixture fixes them before each test. Most tests are tables of rows run through a single loop.
 */
#include "components/edit/date_time/date_time_edit_format.h"

#include <gtest/gtest.h>

#include "platform/rtl/clock.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"

namespace {

using rtl::String;
using rtl::Variant;
using vd::TDateTimeElementPosVd;
using vd::TDateTimeElementsMaskPosVd;
using vd::TDateTimeElementValuesVd;

// Stands for an element the format does not contain. A present one reads as 1-based start, length
// and true, so {4, 2, true} is the minutes of "HH:NN".
constexpr TDateTimeElementPosVd kAbsent{};

// Pins the locale and today (2025-03-14) for one test and puts both back after.
class DateTimeFormatTest : public ::testing::Test {
 protected:
  // Saved is copied in the initializer list, before the body overwrites the shared settings;
  // copied later, it would hold the test's values.
  DateTimeFormatTest() : Saved(rtl::FormatSettings()), Scoped(Clock) {
    Clock.SetNow(rtl::EncodeDateTime(2025, 3, 14, 10, 0, 0, 0));
    rtl::FormatSettings().TimeSeparator = u':';
    rtl::FormatSettings().DateSeparator = u'.';
    rtl::FormatSettings().ShortDateFormat = u"dd.MM.yyyy";
    rtl::FormatSettings().TwoDigitYearCenturyWindow = 50;
  }
  // The body runs before the members are destroyed, so Saved is still there to copy from.
  ~DateTimeFormatTest() override { rtl::FormatSettings() = Saved; }

  static TDateTimeElementsMaskPosVd Parse(const String& Format, String* Mask = nullptr) {
    TDateTimeElementsMaskPosVd positions{};
    String mask;
    vd::ParseEditFormatVd(Format, positions, mask);
    if (Mask != nullptr) *Mask = mask;
    return positions;
  }

  rtl::TFormatSettings Saved;
  // Must stay declared before Scoped, which is built on it: members are constructed in this order
  // and destroyed in reverse.
  rtl::VirtualClock Clock;
  rtl::ScopedClock Scoped;
};

TEST_F(DateTimeFormatTest, ValidFormatsGiveMaskPositionsPatternAndLayout) {
  struct Row {
    const char16_t* Format;
    const char16_t* Mask;
    TDateTimeElementsMaskPosVd Positions;  // Year, Month, Day, Hour, Min, Sec
    const char16_t* Pattern;
    const char16_t* Layout;
  };
  // Positions count characters of the edited text, not of the mask. In "HH#0'NN" the minutes start
  // at 6, after two digits and three fixed characters, although the mask spends two more
  // characters on backslashes. The layout keeps ':' and '/' but shows other fixed text as blanks,
  // so "DD.MM.YYYY" becomes "DD MM YYYY".
  const Row rows[] = {
      {u"HH:NN", u"!99:99;1; ", {kAbsent, kAbsent, kAbsent, {1, 2, true}, {4, 2, true}, kAbsent}, u"HH:NN", u"HH:NN"},
      {u"hh:nn:ss", u"!99:99:99;1; ",
       {kAbsent, kAbsent, kAbsent, {1, 2, true}, {4, 2, true}, {7, 2, true}}, u"HH:NN:SS", u"HH:NN:SS"},
      {u"DD.MM.YYYY", u"!99.99.9999;1; ",
       {TDateTimeElementPosVd{7, 4, true}, {4, 2, true}, {1, 2, true}, kAbsent, kAbsent, kAbsent}, u"DD'.'MM'.'YYYY",
       u"DD MM YYYY"},
      {u"YY/MM/DD", u"!99/99/99;1; ",
       {TDateTimeElementPosVd{1, 2, true}, {4, 2, true}, {7, 2, true}, kAbsent, kAbsent, kAbsent}, u"YY/MM/DD",
       u"YY/MM/DD"},
      // An escaped letter is fixed text: it takes a text position but starts no element.
      {u"DD\\D", u"!99D;1; ", {kAbsent, kAbsent, TDateTimeElementPosVd{1, 2, true}, kAbsent, kAbsent, kAbsent},
       u"DD'D'", u"DD "},
      // Mask command characters as fixed text are escaped in the mask, and a quote in the
      // fixed text is doubled in the pattern.
      {u"HH#0'NN", u"!99\\#\\0'99;1; ", {kAbsent, kAbsent, kAbsent, {1, 2, true}, {6, 2, true}, kAbsent},
       u"HH'#0'''NN", u"HH   NN"},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(::testing::PrintToString(String(row.Format)));
    String mask;
    EXPECT_EQ(Parse(row.Format, &mask), row.Positions);
    EXPECT_EQ(mask, row.Mask);
    EXPECT_EQ(vd::EditFormatToDateTimeFormatVd(row.Format), row.Pattern);
    EXPECT_EQ(vd::EditFormatLayoutVd(row.Format), row.Layout);
  }
}

TEST_F(DateTimeFormatTest, BadFormatsRaiseTheirMessageAndKeepThePreviousResult) {
  // An overlong element is reported at the first character past its limit: position 3 for "HHH",
  // position 5 for "YYYYY". "YYY" stays within the limit of four but ends at a length that is
  // refused.
  const struct {
    const char16_t* Format;
    const char16_t* Message;
  } rows[] = {
      {u"YYY-MM-DD", u"Invalid datetime format element length: \"Y\""},
      {u"DD.MM.DD", u"Duplicating datetime format element: \"D\""},
      {u"HHH", u"Element in EditFormat: \"HHH\" is too long. Pos: 3"},
      {u"YYYYY", u"Element in EditFormat: \"YYYYY\" is too long. Pos: 5"},
      {u"H", u"Invalid datetime format element length: \"H\""},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(::testing::PrintToString(String(row.Format)));
    // Starting from a real result rather than empty variables lets a half-finished write show up
    // in the comparisons after the catch.
    TDateTimeElementsMaskPosVd positions = Parse(u"HH:NN");
    String mask = u"!99:99;1; ";
    const TDateTimeElementsMaskPosVd before = positions;
    try {
      vd::ParseEditFormatVd(row.Format, positions, mask);
      // Does not leave the test, so the checks for unchanged outputs still run for this row.
      ADD_FAILURE() << "no error";
    } catch (const rtl::Exception& e) {
      EXPECT_EQ(e.Message(), row.Message);
    }
    EXPECT_EQ(positions, before);
    EXPECT_EQ(mask, u"!99:99;1; ");
  }
}

TEST_F(DateTimeFormatTest, DefaultDateFormatFollowsTheLocaleOrder) {
  const struct {
    const char16_t* ShortDateFormat;
    const char16_t* Four;
    const char16_t* Two;
  } rows[] = {
      {u"dd.MM.yyyy", u"DD/MM/YYYY", u"DD/MM/YY"},
      {u"M/d/yy", u"MM/DD/YYYY", u"MM/DD/YY"},
      {u"yyyy-MM-dd", u"YYYY/MM/DD", u"YY/MM/DD"},
      {u"", u"DD/MM/YYYY", u"DD/MM/YY"},
  };
  for (const auto& row : rows) {
    rtl::FormatSettings().ShortDateFormat = row.ShortDateFormat;
    EXPECT_EQ(vd::DefaultDateEditFormatVd(true), row.Four);
    EXPECT_EQ(vd::DefaultDateEditFormatVd(false), row.Two);
  }
}

// Zero is a real hour or minute, so "no number" is reported as -1, for blank and for unreadable
// text alike.
TEST_F(DateTimeFormatTest, ElementNumbersIgnoreBlanksAndRefuseOtherCharacters) {
  EXPECT_EQ(vd::ParseElementNumberVd(u"1 "), 1);
  EXPECT_EQ(vd::ParseElementNumberVd(u" 1"), 1);
  EXPECT_EQ(vd::ParseElementNumberVd(u"07"), 7);
  EXPECT_EQ(vd::ParseElementNumberVd(u"  "), -1);
  EXPECT_EQ(vd::ParseElementNumberVd(u""), -1);
  EXPECT_EQ(vd::ParseElementNumberVd(u"1a"), -1);
}

// With today in 2025 and a window of 50 the hundred years begin at 1975, so 30 becomes 2030 and 80
// becomes 1980. A year already written in full, such as 1930, passes through.
TEST_F(DateTimeFormatTest, TwoDigitYearsFollowTheCenturyWindow) {
  EXPECT_EQ(vd::ExpandTwoDigitYearVd(30), 2030);
  EXPECT_EQ(vd::ExpandTwoDigitYearVd(80), 1980);
  EXPECT_EQ(vd::ExpandTwoDigitYearVd(1930), 1930);
  // A window of 0 keeps two-digit years in today's century: 2000 + 80 = 2080.
  rtl::FormatSettings().TwoDigitYearCenturyWindow = 0;
  EXPECT_EQ(vd::ExpandTwoDigitYearVd(80), 2080);
  const TDateTimeElementValuesVd values = vd::TextToElementsVd(u"30/01/02", Parse(u"YY/MM/DD"));
  // The year is already expanded when the text is read, and the time elements the format lacks
  // come back as -1.
  EXPECT_EQ(values, (TDateTimeElementValuesVd{2030, 1, 2, -1, -1, -1}));
}

// Reads Text through the format into a value that starts as Previous.
struct TextRow {
  const char16_t* Format;
  const char16_t* Text;
  // With Fix, numbers out of range are clamped and missing parts filled in; without it such a text
  // is refused.
  bool Fix;
  // Also true for a wholly blank text, which is a valid way to say Null, so a Null value alone
  // does not mean refusal.
  bool Result;
  const char16_t* Expected;  // "yyyy-mm-dd hh:nn:ss", or nullptr for Null
};

TEST_F(DateTimeFormatTest, TextBecomesAValueWithOrWithoutRepair) {
  // Each element is clamped on its own: 25:70 becomes 23:59 and does not roll over into another
  // hour. The day is limited by its month, so 31.02 gives 29 in 2024 and 28 in 2023. Blanks inside
  // an element are ignored, which makes "0 :3 " three minutes past midnight.
  const TextRow rows[] = {
      {u"HH:NN", u"07:30", false, true, u"1900-01-01 07:30:00"},
      {u"HH:NN", u"25:70", true, true, u"1900-01-01 23:59:00"},
      {u"HH:NN", u"25:70", false, false, nullptr},
      {u"HH:NN", u"  :30", true, true, u"1900-01-01 00:30:00"},
      {u"HH:NN", u"  :30", false, false, nullptr},
      {u"HH:NN", u"0 :3 ", false, true, u"1900-01-01 00:03:00"},
      {u"HH:NN", u"  :  ", true, true, nullptr},
      {u"HH:NN", u"  :  ", false, true, nullptr},
      {u"DD.MM.YYYY", u"31.02.2024", true, true, u"2024-02-29 00:00:00"},
      {u"DD.MM.YYYY", u"31.02.2023", true, true, u"2023-02-28 00:00:00"},
      {u"DD.MM.YYYY", u"31.02.2023", false, false, nullptr},
      // Missing date parts are repaired with today's.
      {u"DD.MM.YYYY", u"  .07.    ", true, true, u"2025-07-14 00:00:00"},
  };
  for (const TextRow& row : rows) {
    SCOPED_TRACE(::testing::PrintToString(String(row.Format) + u" " + row.Text));
    const TDateTimeElementsMaskPosVd positions = Parse(row.Format);
    // Starting from Null is what puts 1900-01-01 in front of the times in the expected column.
    Variant value = Variant::Null();
    EXPECT_EQ(vd::ElementsToValueVd(vd::TextToElementsVd(row.Text, positions), positions, value, row.Fix), row.Result);
    if (row.Expected == nullptr)
      EXPECT_TRUE(rtl::VarIsNull(value));
    else
      EXPECT_EQ(rtl::FormatDateTime(u"yyyy-mm-dd hh:nn:ss", value.AsDateTime()), row.Expected);
  }
}

TEST_F(DateTimeFormatTest, OnlyTheFormatsElementsChangeThePreviousValue) {
  const TDateTimeElementsMaskPosVd positions = Parse(u"HH:NN");
  Variant value = Variant::FromDate(rtl::EncodeDateTime(2024, 5, 20, 8, 0, 42, 5));
  ASSERT_TRUE(vd::ElementsToValueVd(vd::TextToElementsVd(u"18:15", positions), positions, value, true));
  // Hour and minute come from the text, while the date, the 42 seconds and the 5 milliseconds are
  // kept from the old value.
  EXPECT_EQ(value.AsDateTime(), rtl::EncodeDateTime(2024, 5, 20, 18, 15, 42, 5));

  // Storing a pure time merges into a Null store: the date part becomes 1900-01-01.
  Variant stored = Variant::Null();
  ASSERT_TRUE(vd::ElementsToValueVd(vd::ValueToElementsVd(Variant::FromDate(rtl::EncodeTime(7, 0, 0, 0))), positions,
                                    stored, true));
  EXPECT_EQ(stored.AsDateTime(), rtl::EncodeDateTime(1900, 1, 1, 7, 0, 0, 0));
  // A Null source clears the whole store, including the date that "HH:NN" does not cover.
  ASSERT_TRUE(vd::ElementsToValueVd(vd::ValueToElementsVd(Variant::Null()), positions, stored, true));
  EXPECT_TRUE(rtl::VarIsNull(stored));
}

TEST_F(DateTimeFormatTest, SteppingWrapsTheElementUnderTheCaret) {
  const struct {
    const char16_t* Format;
    const char16_t* Text;
    // Counted from 1. On return it holds the start of the stepped element, so position 2 in the
    // hours comes back as 1.
    rtl::Integer Pos;
    bool Up;
    const char16_t* NewText;
    rtl::Integer NewPos;
    rtl::Integer NewLen;
  } rows[] = {
      {u"HH:NN", u"07:00", 1, true, u"08:00", 1, 2},
      {u"HH:NN", u"23:00", 2, true, u"00:00", 1, 2},
      {u"HH:NN", u"00:00", 1, false, u"23:00", 1, 2},
      {u"HH:NN", u"00:00", 4, false, u"00:59", 4, 2},
      {u"HH:NN", u"07:59", 5, true, u"07:00", 4, 2},
      {u"HH:NN", u"07:00", 6, true, u"07:01", 4, 2},  // after the end: the last element
      {u"HH:NN", u"07:00", 3, true, u"07:01", 4, 2},  // on the separator: the next element
      {u"HH:NN", u"  :  ", 1, true, u"01:  ", 1, 2},
      {u"HH:NN", u"  :  ", 1, false, u"23:  ", 1, 2},
      {u"DD.MM.YYYY", u"31.02.2024", 1, true, u"01.02.2024", 1, 2},
      {u"DD.MM.YYYY", u"01.12.2024", 4, true, u"01.01.2024", 4, 2},
      {u"DD.MM.YYYY", u"01.12.9999", 7, true, u"01.12.0001", 7, 4},
      {u"DD.MM.YYYY", u"01.12.0001", 8, false, u"01.12.9999", 7, 4},
      {u"YY/MM/DD", u"99/01/01", 1, true, u"00/01/01", 1, 2},
      {u"YY/MM/DD", u"00/01/01", 2, false, u"99/01/01", 1, 2},
      {u"hh:nn:ss", u"10:20:00", 8, false, u"10:20:59", 7, 2},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(::testing::PrintToString(String(row.Format) + u" " + row.Text));
    String newText;
    // The position is passed in and out through the same variable, so the row's value is copied
    // first.
    rtl::Integer len = 0, pos = row.Pos;
    ASSERT_TRUE(vd::StepLayoutElementVd(row.Text, vd::EditFormatLayoutVd(row.Format), row.Up, newText, len, pos));
    EXPECT_EQ(newText, row.NewText);
    EXPECT_EQ(pos, row.NewPos);
    EXPECT_EQ(len, row.NewLen);
  }
}

TEST_F(DateTimeFormatTest, ASeparatorOfAnotherLocaleIsNoElement) {
  rtl::FormatSettings().TimeSeparator = u'.';
  String newText;
  rtl::Integer len = 0, pos = 3;
  // Position 3 is the ':' of the layout. With ':' as the locale's separator the same position
  // steps the minutes, but here it matches nothing.
  EXPECT_FALSE(vd::StepLayoutElementVd(u"07:00", u"HH:NN", true, newText, len, pos));
  // Fixed text of the layout (a blank) steps nothing either.
  pos = 3;
  // The dot is the DateSeparator here, but the layout holds a blank in its place, and the layout
  // is what counts.
  EXPECT_FALSE(vd::StepLayoutElementVd(u"01.02.2024", vd::EditFormatLayoutVd(u"DD.MM.YYYY"), true, newText, len, pos));
}

}  // namespace
