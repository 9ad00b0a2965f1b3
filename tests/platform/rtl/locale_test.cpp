/*
 * Checks how locale data turn into format settings, how POSIX environment variables choose the
 * process locale, and what GetLocaleInfo answers for a language identifier. The format tests go
 * both ways: a fixed moment is written with a locale's settings and the text is read back with the
 * same settings. Some tests change state shared by the whole process, so they rely on ScopedEnv
 * and TFormatSettingsSaver, created before the change, to put it back.
 */
#include "platform/rtl/locale.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <string>

#include "platform/rtl/date_format.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/utf.h"

namespace {

using namespace rtl;

// The 45 milliseconds do not appear in the texts written with "c", so the values read back are
// compared with 0 milliseconds. The afternoon hour tells a 24-hour clock from a 12-hour one.
const TDateTime kTuesdayAfternoon = EncodeDateTime(2024, 3, 5, 14, 7, 9, 45);

TEST(LocaleSettings, RussianFromIcu) {
  const TFormatSettings fs = GetLocaleFormatSettings("ru_RU");
  EXPECT_EQ(fs.DecimalSeparator, u',');
  EXPECT_EQ(fs.ThousandSeparator, u'\u00A0');
  EXPECT_EQ(fs.ListSeparator, u';');
  EXPECT_EQ(fs.DateSeparator, u'.');
  EXPECT_EQ(fs.TimeSeparator, u':');
  // The slash stands for DateSeparator rather than for itself, which is why "c" below gives
  // 05.03.2024 and not 05/03/2024.
  EXPECT_EQ(fs.ShortDateFormat, u"dd/mm/yyyy");
  EXPECT_EQ(fs.ShortTimeFormat, u"hh:nn");
  EXPECT_EQ(fs.LongTimeFormat, u"hh:nn:ss");
  EXPECT_EQ(FormatDateTime(u"c", kTuesdayAfternoon, fs), u"05.03.2024 14:07:09");
  EXPECT_EQ(fs.LongMonthNames[0], U("январь"));
  // Day names start at Sunday, whereas FirstDayOfWeek below counts from Monday as 0, so the two
  // indexes cannot be mixed.
  EXPECT_EQ(fs.LongDayNames[0], U("воскресенье"));
  EXPECT_EQ(fs.CurrencyString, U("₽"));
  EXPECT_EQ(fs.CurrencyFormat, 3);  // "1 ₽"
  EXPECT_EQ(fs.NegCurrFormat, 8);   // "-1 ₽"
  EXPECT_EQ(fs.CurrencyDecimals, 2);
  EXPECT_EQ(fs.FirstDayOfWeek, 0);  // Monday
  EXPECT_DOUBLE_EQ(StrToDateTime(u"05.03.2024 14:07:09", fs), EncodeDateTime(2024, 3, 5, 14, 7, 9, 0));
}

TEST(LocaleSettings, UnitedStatesFromIcu) {
  const TFormatSettings fs = GetLocaleFormatSettings("en_US");
  EXPECT_EQ(fs.DecimalSeparator, u'.');
  EXPECT_EQ(fs.ThousandSeparator, u',');
  EXPECT_EQ(fs.ShortDateFormat, u"m/d/yyyy");
  EXPECT_EQ(fs.LongDateFormat, u"dddd, mmmm d, yyyy");
  EXPECT_EQ(fs.ShortTimeFormat, u"h:nn AMPM");
  EXPECT_EQ(fs.LongTimeFormat, u"h:nn:ss AMPM");
  EXPECT_EQ(fs.TimeAMString, u"AM");
  EXPECT_EQ(fs.ShortMonthNames[8], u"Sep");
  EXPECT_EQ(fs.ShortDayNames[6], u"Sat");
  EXPECT_EQ(fs.CurrencyString, u"$");
  EXPECT_EQ(fs.CurrencyFormat, 0);  // "$1"
  EXPECT_EQ(fs.NegCurrFormat, 1);   // "-$1"
  EXPECT_EQ(fs.FirstDayOfWeek, 6);  // Sunday
  EXPECT_EQ(FormatDateTime(u"c", kTuesdayAfternoon, fs), u"3/5/2024 2:07:09 PM");
  EXPECT_DOUBLE_EQ(StrToDateTime(u"3/5/2024 2:07:09 PM", fs), EncodeDateTime(2024, 3, 5, 14, 7, 9, 0));
}

TEST(LocaleSettings, CurrencyDecimalsFollowTheCurrency) {
  EXPECT_EQ(GetLocaleFormatSettings("ja_JP").CurrencyDecimals, 0);
  const TFormatSettings de = GetLocaleFormatSettings("de_DE");
  EXPECT_EQ(de.DecimalSeparator, u',');
  EXPECT_EQ(de.ThousandSeparator, u'.');
  EXPECT_EQ(de.CurrencyString, U("€"));
  EXPECT_EQ(de.CurrencyFormat, 3);
}

TEST(LocaleEnvironment, PosixNamesBecomeIcuNames) {
  // The codeset after the dot and the modifier after the at sign are cut off, so
  // en_GB.ISO-8859-1@x leaves en_GB. C and POSIX give the empty name, and C does so with a codeset
  // attached too.
  const struct {
    const char* Posix;
    const char* Icu;
  } cases[] = {
      {"ru_RU.UTF-8", "ru_RU"},
      {"de_DE@euro", "de_DE"},
      {"en_GB.ISO-8859-1@x", "en_GB"},
      {"C", ""},
      {"POSIX", ""},
      {"C.UTF-8", ""},
      {"", ""},
      {"fr", "fr"},
  };
  for (const auto& c : cases) EXPECT_EQ(PosixToIcuLocale(c.Posix), c.Icu) << c.Posix;
}

// Sets or clears an environment variable for the test and restores it afterwards.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value) : FName(name) {
    // The old value is copied into a string because setenv or unsetenv may invalidate the pointer
    // getenv returned. FOld stays empty if the variable was not set, which is different from being
    // set to an empty text.
    if (const char* old = std::getenv(name)) FOld = old;
    Set(value);
  }
  ~ScopedEnv() { Set(FOld ? FOld->c_str() : nullptr); }

 private:
  void Set(const char* value) {
    if (value != nullptr)
      setenv(FName, value, 1);
    else
      unsetenv(FName);
  }
  const char* FName;
  std::optional<std::string> FOld;
};

TEST(LocaleEnvironment, LcAllThenLcTimeThenLang) {
  {
    ScopedEnv all("LC_ALL", nullptr), time("LC_TIME", nullptr), lang("LANG", nullptr);
    EXPECT_EQ(EnvironmentLocaleName(), "");
  }
  {
    ScopedEnv all("LC_ALL", nullptr), time("LC_TIME", "de_DE.UTF-8"), lang("LANG", "ru_RU.UTF-8");
    EXPECT_EQ(EnvironmentLocaleName(), "de_DE");
  }
  {
    // LC_ALL decides even when it names the C locale: the result is empty and de_DE from LC_TIME
    // is not used.
    ScopedEnv all("LC_ALL", "C.UTF-8"), time("LC_TIME", "de_DE.UTF-8"), lang("LANG", "ru_RU.UTF-8");
    EXPECT_EQ(EnvironmentLocaleName(), "");
  }
  {
    // Empty variables count as unset, so the search goes on to LANG.
    ScopedEnv all("LC_ALL", ""), time("LC_TIME", ""), lang("LANG", "ru_RU.UTF-8");
    EXPECT_EQ(EnvironmentLocaleName(), "ru_RU");
  }
}

TEST(LocaleEnvironment, LoadingFromTheEnvironmentSetsTheProcessSettings) {
  TFormatSettingsSaver saver;
  // The locale name is kept by hand besides the saver and put back at the end, since loading
  // replaces it along with the settings.
  const std::string savedLocale = UserLocaleName();
  {
    ScopedEnv all("LC_ALL", "ru_RU.UTF-8");
    LoadFormatSettingsFromEnvironment();
    EXPECT_EQ(UserLocaleName(), "ru_RU");
    EXPECT_EQ(FormatSettings().DecimalSeparator, u',');
    EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_SABBREVLANGNAME), u"RUS");
    EXPECT_EQ(GetThreadLocale(), 0x0419u);
  }
  {
    ScopedEnv all("LC_ALL", "POSIX");
    LoadFormatSettingsFromEnvironment();
    EXPECT_EQ(UserLocaleName(), "");
    EXPECT_EQ(FormatSettings().ShortDateFormat, TFormatSettings{}.ShortDateFormat);
    EXPECT_EQ(GetUserDefaultLCID(), 0x0409u);
  }
  SetUserLocaleName(savedLocale);
}

TEST(LocaleInfo, QueriesForAGivenLocale) {
  // An unknown query type (0x7777) and an unknown locale (0x7FFF) give an empty text instead of an
  // error. Korean, 0x0412, is the case where the 12-hour clock writes its marker before the time,
  // hence position 1.
  const struct {
    LCID Locale;
    LCTYPE Type;
    const char* Expected;
  } cases[] = {
      {0x0419, LOCALE_SABBREVLANGNAME, "RUS"},
      {0x0419, LOCALE_SNATIVELANGNAME, "русский"},
      {0x0419, LOCALE_IFIRSTDAYOFWEEK, "0"},
      {0x0419, LOCALE_ITIME, "1"},
      {0x0419, LOCALE_ITIMEMARKPOSN, "0"},
      {0x0409, LOCALE_SABBREVLANGNAME, "ENU"},
      {0x0409, LOCALE_SNATIVELANGNAME, "English"},
      {0x0409, LOCALE_IFIRSTDAYOFWEEK, "6"},
      {0x0409, LOCALE_ITIME, "0"},
      {0x0409, LOCALE_ITIMEMARKPOSN, "0"},
      {0x0809, LOCALE_SABBREVLANGNAME, "ENG"},
      {0x0807, LOCALE_SABBREVLANGNAME, "DES"},
      {0x0407, LOCALE_SABBREVLANGNAME, "DEU"},
      {0x0407, LOCALE_SNATIVELANGNAME, "Deutsch"},
      {0x0412, LOCALE_ITIME, "0"},
      {0x0412, LOCALE_ITIMEMARKPOSN, "1"},
      {0x0419, 0x7777, ""},
      {0x7FFF, LOCALE_SABBREVLANGNAME, ""},
  };
  for (const auto& c : cases)
    EXPECT_EQ(GetLocaleInfo(c.Locale, c.Type), U(c.Expected)) << std::hex << c.Locale << ' ' << c.Type;
}

TEST(LocaleInfo, UserDefaultClockAndWeekFollowTheProcessSettings) {
  TFormatSettingsSaver saver;
  EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_IFIRSTDAYOFWEEK), u"6");
  EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_ITIME), u"1");
  FormatSettings().FirstDayOfWeek = 0;
  // The clock answers are derived from this picture: AMPM makes it a 12-hour clock, so
  // LOCALE_ITIME turns from 1 to 0, and its place ahead of h gives marker position 1.
  FormatSettings().LongTimeFormat = u"AMPM h:nn:ss";
  EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_IFIRSTDAYOFWEEK), u"0");
  EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_ITIME), u"0");
  EXPECT_EQ(GetLocaleInfo(LOCALE_USER_DEFAULT, LOCALE_ITIMEMARKPOSN), u"1");
  EXPECT_FALSE(SysLocaleFarEast());
  EXPECT_FALSE(SysLocaleMiddleEast());
}

}  // namespace

namespace {

TEST(InstalledLocales, HoldTheListedLanguagesEachWithItsAbbreviation) {
  const std::vector<LCID>& locales = InstalledLocales();
  std::vector<String> abbreviations;
  for (LCID id : locales) {
    const String abbr = GetLocaleInfo(id, LOCALE_SABBREVLANGNAME);
    EXPECT_EQ(abbr.size(), 3u) << std::hex << id;
    EXPECT_FALSE(GetLocaleInfo(id, LOCALE_SNATIVELANGNAME).empty()) << std::hex << id;
    abbreviations.push_back(abbr);
  }
  for (const auto& [id, abbr] : {std::pair<LCID, const char16_t*>{0x0409, u"ENU"}, {0x0809, u"ENG"}, {0x0419, u"RUS"}}) {
    const auto at = std::find(locales.begin(), locales.end(), id);
    // Stops the test before the iterator is used as an index, because the end iterator would point
    // past abbreviations, which runs parallel to locales.
    ASSERT_NE(at, locales.end()) << std::hex << id;
    EXPECT_EQ(abbreviations[static_cast<size_t>(at - locales.begin())], abbr);
  }
}

}  // namespace
