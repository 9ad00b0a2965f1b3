/*
 * Builds format settings from ICU's locale data and answers a few classic locale queries. ICU's
 * date and time patterns are rewritten as FormatDateTime pictures, and its sample currency output
 * is reduced to a shape whose place in a table is the classic format code. The user's locale name
 * is one process-wide string that the environment loader sets before it fills FormatSettings().
 * Queries for the user's clock and first weekday read those settings, while queries for another
 * locale build fresh ones. Until a name is set, user-default queries answer as en_US.
 */
#include "platform/rtl/locale.h"

#include <unicode/calendar.h>
#include <unicode/datefmt.h>
#include <unicode/dcfmtsym.h>
#include <unicode/dtfmtsym.h>
#include <unicode/locid.h>
#include <unicode/numfmt.h>
#include <unicode/smpdtfmt.h>
#include <unicode/uloc.h>

#include <array>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/rtl/strings.h"
#include "platform/rtl/utf.h"

namespace rtl {
namespace {

// The length is passed explicitly because ICU's buffer need not end in a zero.
String ToString(const icu::UnicodeString& s) { return String(s.getBuffer(), static_cast<size_t>(s.length())); }

bool IsAsciiLetter(Char c) { return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'); }

// Besides the plain blank this accepts the no-break space (U+00A0) and the narrow no-break space
// (U+202F), which ICU puts into times and numbers.
bool IsLocaleBlank(Char c) { return c == u' ' || c == 0x00A0 || c == 0x202F; }

// The first separator character between the fields of an ICU pattern, outside quotes.
Char PatternSeparator(const String& pattern, Char fallback) {
  bool quoted = false;
  for (Char c : pattern) {
    // A doubled quote toggles twice and so leaves the state as it was. Blanks and commas are
    // passed over as well as letters: "dd.MM.y" gives "." and "h:mm a" gives ":".
    if (c == u'\'') {
      quoted = !quoted;
    } else if (!quoted && !IsAsciiLetter(c) && !IsLocaleBlank(c) && c != u',') {
      return c;
    }
  }
  return fallback;
}

void AppendLiteral(String& out, Char c) {
  // These characters have a meaning of their own in a picture, so each is quoted singly: the
  // literal text de comes out as "d""e". A double quote is wrapped in single quotes instead.
  if (IsAsciiLetter(c) || c == u'/' || c == u':' || c == u'"') {
    out += c == u'"' ? u'\'' : u'"';
    out += c;
    out += c == u'"' ? u'\'' : u'"';
  } else {
    out += c;
  }
}

// Removes what a dropped field leaves behind: "G, y" translates to ", yyyy", and the leading comma
// and blank go here. At the end only blanks are cut.
String TrimBlanks(const String& s) {
  size_t b = 0, e = s.size();
  while (b < e && (s[b] == u' ' || s[b] == u',')) ++b;
  while (e > b && s[e - 1] == u' ') --e;
  return s.substr(b, e - b);
}

// Translates an ICU date or time pattern into a FormatDateTime picture. The locale's
// separator character becomes "/" (dateSep) or ":" (timeSep) so that the picture follows
// the settings' separators; narrow and no-break blanks become plain blanks, so typed text
// matches what is shown. Era and zone fields have no picture letter and are dropped.
String PatternToPicture(const String& pattern, Char dateSep, Char timeSep, bool fourDigitYear) {
  // With "." as the date separator and four-digit years, "d.M.yy" becomes "d/m/yyyy"; with ":" as
  // the time separator, "h:mm a" becomes "h:nn AMPM".
  String out;
  size_t i = 0;
  while (i < pattern.size()) {
    const Char c = pattern[i];
    if (c == u'\'') {
      if (i + 1 < pattern.size() && pattern[i + 1] == u'\'') {
        out += u'\'';
        i += 2;
        continue;
      }
      size_t j = i + 1;
      for (; j < pattern.size(); ++j) {
        if (pattern[j] != u'\'') {
          AppendLiteral(out, pattern[j]);
        } else if (j + 1 < pattern.size() && pattern[j + 1] == u'\'') {
          out += u'\'';
          ++j;
        } else {
          break;
        }
      }
      // Continues after the closing quote. If the quote is never closed, i ends up one past the
      // size, which still ends the outer loop.
      i = j + 1;
      continue;
    }
    if (!IsAsciiLetter(c)) {
      // A caller passes 0 for a separator that does not apply, which matches nothing in a pattern;
      // "/" and ":" then fall through to AppendLiteral and are quoted.
      if (IsLocaleBlank(c))
        out += u' ';
      else if (c == dateSep)
        out += u'/';
      else if (c == timeSep)
        out += u':';
      else
        AppendLiteral(out, c);
      ++i;
      continue;
    }
    // The length of the run of equal letters selects the form, so the whole run is consumed as one
    // field.
    size_t n = 1;
    while (i + n < pattern.size() && pattern[i + n] == c) ++n;
    i += n;
    switch (c) {
      case u'y':
      case u'Y':
      case u'u':
        // Just a run of exactly two letters can give a two-digit year; a single "y" means the full
        // year in ICU and becomes "yyyy" in both modes.
        out += n == 2 && !fourDigitYear ? u"yy" : u"yyyy";
        break;
      case u'M':
      case u'L':
        out += n == 1 ? u"m" : n == 2 ? u"mm" : n == 3 ? u"mmm" : u"mmmm";
        break;
      case u'd':
        out += n == 1 ? u"d" : u"dd";
        break;
      case u'E':
      case u'c':
      case u'e':
        out += n >= 4 ? u"dddd" : u"ddd";
        break;
      // The four ICU hour letters all become "h"; whether the clock has 12 or 24 hours shows in
      // the picture only through AMPM, which PictureMarker looks for.
      case u'H':
      case u'k':
      case u'h':
      case u'K':
        out += n == 1 ? u"h" : u"hh";
        break;
      // ICU's "m" is the minute, but "m" in a picture is the month, so minutes become "n".
      case u'm':
        out += n == 1 ? u"n" : u"nn";
        break;
      case u's':
        out += n == 1 ? u"s" : u"ss";
        break;
      case u'S':
        out += u"zzz";
        break;
      case u'a':
      case u'b':
      case u'B':
        out += u"AMPM";
        break;
      default:
        break;
    }
  }
  return TrimBlanks(out);
}

String IcuPattern(icu::DateFormat* format) {
  // The cast of a null pointer gives null, so a format that ICU could not create also ends as an
  // empty pattern, and callers then keep the default picture.
  auto* simple = dynamic_cast<icu::SimpleDateFormat*>(format);
  if (simple == nullptr) return String();
  icu::UnicodeString pattern;
  simple->toPattern(pattern);
  return ToString(pattern);
}

// Copies up to N names starting at index first and leaves a target entry alone where ICU has no
// name for it. For weekdays, count 8 and first 1 copy entries 1 to 7.
template <size_t N>
void CopyNames(std::array<String, N>& target, const icu::UnicodeString* names, int32_t count, int32_t first) {
  if (names == nullptr) return;
  for (size_t k = 0; k < N; ++k)
    if (first + static_cast<int32_t>(k) < count) target[k] = ToString(names[first + k]);
}

// The shape of a formatted amount with the number as N, the currency as $ and blanks
// as one blank; matched against the classic currency format tables.
String CurrencyShape(const icu::UnicodeString& formatted, const icu::UnicodeString& symbol) {
  String text = ToString(formatted);
  const String sym = ToString(symbol);
  String shape;
  bool inNumber = false;
  for (size_t i = 0; i < text.size();) {
    // The symbol is tested before anything else, as it may itself hold characters that the
    // branches below would treat differently. "-$1.00" gives "-$N", and "1,00 €" gives "N $".
    if (!sym.empty() && text.compare(i, sym.size(), sym) == 0) {
      shape += u'$';
      i += sym.size();
      inNumber = false;
      continue;
    }
    const Char c = text[i++];
    // Only ASCII digits make an N, so an amount in other digits matches no table entry and the
    // default format stays. The separator test comes before the blank test so that a blank used
    // for grouping does not split the number.
    if (c >= u'0' && c <= u'9') {
      if (!inNumber) shape += u'N';
      inNumber = true;
    } else if (inNumber && i < text.size() && text[i] >= u'0' && text[i] <= u'9') {
      // A separator inside the number.
    } else if (IsLocaleBlank(c)) {
      shape += u' ';
      inNumber = false;
    } else if (c == u'-' || c == 0x2212) {
      shape += u'-';
      inNumber = false;
    } else if (c == u'(' || c == u')') {
      shape += c;
      inNumber = false;
    }
  }
  return shape;
}

// The position in the table is the answer, so the entries must stay in order; -1 means that the
// shape is not listed.
int ShapeIndex(const String& shape, std::initializer_list<const char16_t*> table) {
  int index = 0;
  for (const char16_t* entry : table) {
    if (shape == entry) return index;
    ++index;
  }
  return -1;
}

void LoadCurrency(const icu::Locale& locale, TFormatSettings& fs) {
  UErrorCode status = U_ZERO_ERROR;
  std::unique_ptr<icu::NumberFormat> format(icu::NumberFormat::createCurrencyInstance(locale, status));
  if (U_FAILURE(status) || format == nullptr) return;
  icu::DecimalFormatSymbols symbols(locale, status);
  if (U_FAILURE(status)) return;
  const icu::UnicodeString symbol = symbols.getSymbol(icu::DecimalFormatSymbols::kCurrencySymbol);
  fs.CurrencyString = ToString(symbol);
  fs.CurrencyDecimals = static_cast<Byte>(format->getMaximumFractionDigits());
  icu::UnicodeString positive, negative;
  // ICU offers no classic format code, so the amounts 1 and -1 are formatted and the layout is
  // read off the result.
  format->format(1.0, positive);
  format->format(-1.0, negative);
  const int pos = ShapeIndex(CurrencyShape(positive, symbol), {u"$N", u"N$", u"$ N", u"N $"});
  if (pos >= 0) fs.CurrencyFormat = static_cast<Byte>(pos);
  // The index is stored as the code: "-1,00 €" has the shape "-N $", which is entry 8.
  const int neg = ShapeIndex(CurrencyShape(negative, symbol),
                             {u"($N)", u"-$N", u"$-N", u"$N-", u"(N$)", u"-N$", u"N-$", u"N$-", u"-N $", u"-$ N",
                              u"N $-", u"$ N-", u"$ -N", u"N- $", u"($ N)", u"(N $)"});
  if (neg >= 0) fs.NegCurrFormat = static_cast<Byte>(neg);
}

// Whether a picture has an AM/PM form, and whether it comes before the first hour.
bool PictureMarker(const String& picture, bool& prefix) {
  bool seenHour = false;
  Char quote = 0;
  for (size_t i = 0; i < picture.size(); ++i) {
    const Char c = picture[i];
    if (quote != 0) {
      if (c == quote) quote = 0;
      continue;
    }
    if (c == u'\'' || c == u'"') {
      quote = c;
    } else if (c == u'h' || c == u'H') {
      seenHour = true;
    } else if (c == u'a' || c == u'A') {
      // Five characters are enough for the longest marker. Any other "a" is passed over and the
      // scan goes on.
      const String rest = picture.substr(i, 5);
      if (StartsText(u"am/pm", rest) || StartsText(u"a/p", rest) || StartsText(u"ampm", rest)) {
        prefix = !seenHour;
        return true;
      }
    }
  }
  return false;
}

// The classic three-letter names of the main languages, where they do not follow the rule
// "language code plus the initial of the country's English name" that holds for the
// regional variants (ENU, ENA, DES, FRC, ...).
struct TAbbrev {
  // Language and country joined by "_", exactly as AbbrevLangName builds its key.
  const char* Locale;
  const char* Abbrev;
};
constexpr TAbbrev kAbbrevs[] = {
    {"ar_SA", "ARA"}, {"be_BY", "BEL"}, {"bg_BG", "BGR"}, {"cs_CZ", "CSY"}, {"da_DK", "DAN"}, {"de_DE", "DEU"},
    {"el_GR", "ELL"}, {"en_GB", "ENG"}, {"en_NZ", "ENZ"}, {"es_ES", "ESN"}, {"et_EE", "ETI"}, {"fi_FI", "FIN"},
    {"fr_FR", "FRA"}, {"he_IL", "HEB"}, {"hr_HR", "HRV"}, {"hu_HU", "HUN"}, {"it_IT", "ITA"}, {"ja_JP", "JPN"},
    {"kk_KZ", "KKZ"}, {"ko_KR", "KOR"}, {"lt_LT", "LTH"}, {"lv_LV", "LVI"}, {"nb_NO", "NOR"}, {"nl_NL", "NLD"},
    {"pl_PL", "PLK"}, {"pt_PT", "PTG"}, {"ro_RO", "ROM"}, {"ru_RU", "RUS"}, {"sk_SK", "SKY"}, {"sl_SI", "SLV"},
    {"sv_SE", "SVE"}, {"tr_TR", "TRK"}, {"uk_UA", "UKR"}, {"zh_CN", "CHS"}, {"zh_TW", "CHT"},
};

// The key leaves out script and variant, so zh_Hans_CN finds zh_CN. A locale outside the table
// follows the rule: de_CH takes "de" plus the S of Switzerland and gives DES.
String AbbrevLangName(const icu::Locale& locale) {
  std::string key = locale.getLanguage();
  if (key.empty()) return String();
  key += '_';
  key += locale.getCountry();
  for (const TAbbrev& entry : kAbbrevs)
    if (key == entry.Locale) return Utf8ToString(entry.Abbrev);
  icu::UnicodeString country;
  locale.getDisplayCountry(icu::Locale::getEnglish(), country);
  String abbrev = Utf8ToString(locale.getLanguage());
  // Without a country the first letter of the language is repeated, so "fr" alone gives FRF.
  abbrev += country.isEmpty() ? abbrev[0] : country.charAt(0);
  return UpperCase(abbrev);
}

// A function-local static exists from its first use, so code that runs during static
// initialization can call this too. There is no lock around the string.
std::string& UserLocale() {
  static std::string name;
  return name;
}

// The ICU locale of a classic identifier; empty when ICU does not know it.
std::string LocaleOfLCID(LCID id) {
  if (id == LOCALE_USER_DEFAULT || id == LOCALE_SYSTEM_DEFAULT || id == 0)
    return UserLocale().empty() ? std::string("en_US") : UserLocale();
  char buffer[ULOC_FULLNAME_CAPACITY] = {};
  UErrorCode status = U_ZERO_ERROR;
  const int32_t length = uloc_getLocaleForLCID(id, buffer, sizeof buffer, &status);
  if (U_FAILURE(status) || length <= 0) return std::string();
  // Built from the length because ICU leaves out the final zero, with just a warning, when the
  // name fills the buffer.
  return std::string(buffer, static_cast<size_t>(length));
}

}  // namespace

TFormatSettings GetLocaleFormatSettings(const char* icuLocale) {
  TFormatSettings fs;
  const icu::Locale locale(icuLocale);
  if (locale.isBogus()) return fs;
  UErrorCode status = U_ZERO_ERROR;

  const icu::DecimalFormatSymbols numbers(locale, status);
  if (U_SUCCESS(status)) {
    const String dec = ToString(numbers.getSymbol(icu::DecimalFormatSymbols::kDecimalSeparatorSymbol));
    const String group = ToString(numbers.getSymbol(icu::DecimalFormatSymbols::kGroupingSeparatorSymbol));
    // The settings hold one character per separator, so a longer or empty ICU symbol leaves the
    // default in place.
    if (dec.size() == 1) fs.DecimalSeparator = dec[0];
    // The narrow no-break space is stored as the ordinary no-break space.
    if (group.size() == 1) fs.ThousandSeparator = group[0] == 0x202F ? Char(0x00A0) : group[0];
    // ICU has no list separator; the classic locales use ";" where "," is the decimal point.
    fs.ListSeparator = fs.DecimalSeparator == u',' ? u';' : u',';
  }

  std::unique_ptr<icu::DateFormat> shortDate(icu::DateFormat::createDateInstance(icu::DateFormat::kShort, locale));
  std::unique_ptr<icu::DateFormat> fullDate(icu::DateFormat::createDateInstance(icu::DateFormat::kFull, locale));
  std::unique_ptr<icu::DateFormat> shortTime(icu::DateFormat::createTimeInstance(icu::DateFormat::kShort, locale));
  std::unique_ptr<icu::DateFormat> mediumTime(icu::DateFormat::createTimeInstance(icu::DateFormat::kMedium, locale));
  const String shortDatePattern = IcuPattern(shortDate.get());
  const String shortTimePattern = IcuPattern(shortTime.get());
  const String mediumTimePattern = IcuPattern(mediumTime.get());
  // Both separators have to be settled before the pictures are built, because PatternToPicture
  // recognizes them by comparing with these values.
  fs.DateSeparator = PatternSeparator(shortDatePattern, fs.DateSeparator);
  fs.TimeSeparator = PatternSeparator(shortTimePattern, fs.TimeSeparator);
  // Two-digit years in the short date would make dates ambiguous when read back.
  if (!shortDatePattern.empty()) fs.ShortDateFormat = PatternToPicture(shortDatePattern, fs.DateSeparator, 0, true);
  const String fullDatePattern = IcuPattern(fullDate.get());
  // No separator is passed, so the long date keeps its own punctuation: "EEEE, d MMMM y" becomes
  // "dddd, d mmmm yyyy".
  if (!fullDatePattern.empty()) fs.LongDateFormat = PatternToPicture(fullDatePattern, 0, 0, true);
  if (!shortTimePattern.empty()) fs.ShortTimeFormat = PatternToPicture(shortTimePattern, 0, fs.TimeSeparator, false);
  if (!mediumTimePattern.empty()) fs.LongTimeFormat = PatternToPicture(mediumTimePattern, 0, fs.TimeSeparator, false);

  // ICU calls do nothing when the status already holds a failure, so it is reset to keep an
  // earlier error from blocking the names.
  status = U_ZERO_ERROR;
  const icu::DateFormatSymbols symbols(locale, status);
  if (U_SUCCESS(status)) {
    int32_t count = 0;
    const icu::UnicodeString* ampm = symbols.getAmPmStrings(count);
    if (ampm != nullptr && count >= 2) {
      fs.TimeAMString = ToString(ampm[0]);
      fs.TimePMString = ToString(ampm[1]);
    }
    using Symbols = icu::DateFormatSymbols;
    // The standalone forms are those for a name used by itself, which differ in some languages
    // from the form inside a date. Each call sets count anew for CopyNames.
    const icu::UnicodeString* names = symbols.getMonths(count, Symbols::STANDALONE, Symbols::ABBREVIATED);
    CopyNames(fs.ShortMonthNames, names, count, 0);
    names = symbols.getMonths(count, Symbols::STANDALONE, Symbols::WIDE);
    CopyNames(fs.LongMonthNames, names, count, 0);
    // ICU's weekday arrays start with an unused entry; Sunday is at index 1.
    names = symbols.getWeekdays(count, Symbols::STANDALONE, Symbols::ABBREVIATED);
    CopyNames(fs.ShortDayNames, names, count, 1);
    names = symbols.getWeekdays(count, Symbols::STANDALONE, Symbols::WIDE);
    CopyNames(fs.LongDayNames, names, count, 1);
  }

  LoadCurrency(locale, fs);

  status = U_ZERO_ERROR;
  std::unique_ptr<icu::Calendar> calendar(icu::Calendar::createInstance(locale, status));
  if (U_SUCCESS(status) && calendar != nullptr) {
    // UCAL_SUNDAY is 1 ... UCAL_SATURDAY 7; the classic numbering starts at Monday = 0.
    const int first = calendar->getFirstDayOfWeek(status);
    // Sunday gives (1 + 5) % 7 = 6, Monday (2 + 5) % 7 = 0 and Saturday (7 + 5) % 7 = 5.
    if (U_SUCCESS(status)) fs.FirstDayOfWeek = static_cast<Byte>((first + 5) % 7);
  }
  return fs;
}

std::string PosixToIcuLocale(std::string_view posixName) {
  // Encoding and modifier are cut before the comparison, so "C.UTF-8" counts as "C". When neither
  // is present the whole name is kept.
  std::string name(posixName.substr(0, posixName.find_first_of(".@")));
  if (name.empty() || name == "C" || name == "POSIX") return std::string();
  return name;
}

std::string EnvironmentLocaleName() {
  for (const char* variable : {"LC_ALL", "LC_TIME", "LANG"}) {
    const char* value = std::getenv(variable);
    // The first variable with a value decides, even when it stands for the defaults: LC_ALL=C
    // gives an empty name although LANG may say ru_RU. An empty variable counts as unset.
    if (value != nullptr && value[0] != 0) return PosixToIcuLocale(value);
  }
  return std::string();
}

const std::string& UserLocaleName() { return UserLocale(); }

void SetUserLocaleName(const std::string& icuLocale) { UserLocale() = icuLocale; }

void LoadFormatSettingsFromEnvironment() {
  SetUserLocaleName(EnvironmentLocaleName());
  // Replaces the whole settings record, so changes made to it earlier are lost. The name must
  // already be stored, as it is read back here.
  FormatSettings() = UserLocale().empty() ? TFormatSettings{} : GetLocaleFormatSettings(UserLocale().c_str());
}

LCID GetUserDefaultLCID() {
  const LCID id = uloc_getLCID(LocaleOfLCID(LOCALE_USER_DEFAULT).c_str());
  // ICU returns 0 for a locale without an identifier; United States English then stands in.
  return id != 0 ? id : 0x0409;
}

LCID GetThreadLocale() { return GetUserDefaultLCID(); }

String GetLocaleInfo(LCID Locale, LCTYPE LCType) {
  const std::string name = LocaleOfLCID(Locale);
  if (name.empty()) return String();
  // The same three identifiers that LocaleOfLCID maps to the user's locale.
  const bool user = Locale == LOCALE_USER_DEFAULT || Locale == LOCALE_SYSTEM_DEFAULT || Locale == 0;
  const icu::Locale locale(name.c_str());
  switch (LCType) {
    case LOCALE_SABBREVLANGNAME:
      return AbbrevLangName(locale);
    case LOCALE_SNATIVELANGNAME: {
      icu::UnicodeString native;
      locale.getDisplayLanguage(locale, native);
      return ToString(native);
    }
    case LOCALE_IFIRSTDAYOFWEEK:
    case LOCALE_ITIME:
    case LOCALE_ITIMEMARKPOSN: {
      const TFormatSettings fs = user ? FormatSettings() : GetLocaleFormatSettings(name.c_str());
      // The remainder keeps the answer a single digit from "0" to "6" whatever the settings hold.
      if (LCType == LOCALE_IFIRSTDAYOFWEEK) return String(1, static_cast<Char>(u'0' + fs.FirstDayOfWeek % 7));
      bool prefix = false;
      // The clock is judged by the long time picture: with AMPM ahead of the first hour,
      // LOCALE_ITIME gives "0" and LOCALE_ITIMEMARKPOSN "1".
      const bool twelveHour = PictureMarker(fs.LongTimeFormat, prefix);
      if (LCType == LOCALE_ITIME) return twelveHour ? u"0" : u"1";
      return twelveHour && prefix ? u"1" : u"0";
    }
    default:
      return String();
  }
}

const std::vector<LCID>& InstalledLocales() {
  static const std::vector<LCID> locales = {0x0409, 0x0809, 0x0419, 0x0407, 0x040C, 0x0410, 0x0C0A, 0x0422};
  return locales;
}

bool SysLocaleFarEast() { return false; }
bool SysLocaleMiddleEast() { return false; }

}  // namespace rtl
