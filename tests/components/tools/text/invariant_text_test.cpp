/*
 * Checks that values turn into neutral text and back whatever the locale, and that the global
 * format settings are unchanged afterwards. The fixture saves the settings, installs a locale that
 * differs from the neutral form and keeps a copy; the tests convert and then compare the global
 * settings with that copy.
 */
#include "components/tools/text/invariant_text.h"

#include <gtest/gtest.h>

#include <tuple>

#include "platform/rtl/datetime.h"
#include "platform/rtl/exceptions.h"
#include "platform/rtl/format_settings.h"

namespace {

using rtl::String;
using rtl::Variant;

// Ties references to the fields, so two settings can be compared field by field without copying.
// The argument must outlive the result.
auto SettingsTie(const rtl::TFormatSettings& S) {
  return std::tie(S.DecimalSeparator, S.ThousandSeparator, S.DateSeparator, S.TimeSeparator, S.ListSeparator,
                  S.ShortDateFormat, S.LongDateFormat, S.ShortTimeFormat, S.LongTimeFormat, S.TimeAMString,
                  S.TimePMString, S.CurrencyString, S.CurrencyFormat, S.NegCurrFormat, S.CurrencyDecimals,
                  S.ShortMonthNames, S.LongMonthNames, S.ShortDayNames, S.LongDayNames, S.TwoDigitYearCenturyWindow,
                  S.FirstDayOfWeek);
}

// A locale that writes "1,5" and "19.07.2023", so nothing neutral comes from it by chance.
class InvariantText : public ::testing::Test {
 protected:
  // FSaved is built before this body runs, so it holds the settings from before the changes.
  // FLocal is copied last, to include them all.
  InvariantText() {
    rtl::TFormatSettings& fs = rtl::FormatSettings();
    fs.DecimalSeparator = u',';
    fs.ThousandSeparator = u' ';
    fs.DateSeparator = u'.';
    fs.ShortDateFormat = u"dd/mm/yyyy";
    fs.TimeSeparator = u'.';
    fs.LongTimeFormat = u"h.nn AMPM";
    fs.ShortTimeFormat = u"h.nn";
    FLocal = fs;
  }
  void ExpectLocalSettings() const { EXPECT_TRUE(SettingsTie(rtl::FormatSettings()) == SettingsTie(FLocal)); }

  rtl::TFormatSettingsSaver FSaved;
  rtl::TFormatSettings FLocal;
};

TEST_F(InvariantText, ValuesRoundTripThroughNeutralText) {
  const rtl::TDateTime day = rtl::EncodeDate(2023, 7, 19);
  const rtl::TDateTime moment = day + rtl::EncodeTime(13, 45, 30, 0);
  struct {
    const char* Name;
    Variant Value;
    const char16_t* Text;
  } const cases[] = {
      {"double", Variant(1234.5), u"1234.5"},
      {"currency", Variant(rtl::Currency::FromDouble(12.3456)), u"12.3456"},
      {"date", Variant::FromDate(day), u"2023-07-19"},
      {"date-time", Variant::FromDate(moment), u"2023-07-19 13:45:30"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(vd::VarToInvariantStrVd(c.Value), c.Text) << c.Name;
    // The type is handed back in because the text alone does not carry it; the result must match
    // in type as well as in value.
    const Variant back = vd::InvariantStrToVarVd(c.Text, c.Value.VarType());
    EXPECT_EQ(back.VarType(), c.Value.VarType()) << c.Name;
    EXPECT_TRUE(back == c.Value) << c.Name << ": " << rtl::StringToUtf8(vd::VarToInvariantStrVd(back));
    // Checked inside the loop, so a conversion that leaves the settings changed is noticed at its
    // own case.
    ExpectLocalSettings();
  }
  EXPECT_EQ(vd::FloatToInvariantStrVd(1.5), u"1.5");
  ExpectLocalSettings();
}

TEST_F(InvariantText, MillisecondsAreNotKept) {
  const rtl::TDateTime moment = rtl::EncodeDate(2023, 7, 19) + rtl::EncodeTime(1, 2, 3, 456);
  EXPECT_EQ(vd::VarToInvariantStrVd(Variant::FromDate(moment)), u"2023-07-19 01:02:03");
}

TEST_F(InvariantText, TheLocaleComesBackAfterAConversionThatRaises) {
  // "1,5" is valid in the fixture's locale, so raising here shows that the neutral separator was
  // in force; the exception must not leave it behind. The same goes for the local date below.
  EXPECT_THROW(vd::InvariantStrToVarVd(u"1,5", rtl::varDouble), rtl::Exception);
  ExpectLocalSettings();
  EXPECT_THROW(vd::InvariantStrToVarVd(u"19.07.2023", rtl::varDate), rtl::Exception);
  ExpectLocalSettings();
}

}  // namespace
