#pragma once
// The user's locale: format settings built from ICU's data for a locale, the locale taken
// from the environment at start, and the few classic locale queries the system makes.

#include <string>
#include <string_view>
#include <vector>

#include "platform/rtl/format_settings.h"
#include "platform/rtl/types.h"

namespace rtl {

// Classic locale identifiers: the low 10 bits are the primary language.
using LCID = Cardinal;
using LCTYPE = Cardinal;

constexpr LCID LOCALE_USER_DEFAULT = 0x0400;
constexpr LCID LOCALE_SYSTEM_DEFAULT = 0x0800;

constexpr LCTYPE LOCALE_SABBREVLANGNAME = 0x0003;  // three letters: "ENU", "RUS"
constexpr LCTYPE LOCALE_SNATIVELANGNAME = 0x0004;  // the language's name in itself
constexpr LCTYPE LOCALE_ITIME = 0x0023;            // "0" 12-hour, "1" 24-hour
constexpr LCTYPE LOCALE_ITIMEMARKPOSN = 0x1005;    // "0" AM/PM after the time, "1" before
constexpr LCTYPE LOCALE_IFIRSTDAYOFWEEK = 0x100C;  // "0" Monday ... "6" Sunday

// Settings for an ICU locale name such as "ru_RU" or "en-US": separators, date and time
// pictures translated into FormatDateTime letters, AM/PM, month and day names, currency
// and first day of the week. Fields ICU has nothing for keep their defaults.
TFormatSettings GetLocaleFormatSettings(const char* icuLocale);

// The ICU name of a POSIX locale name ("ru_RU.UTF-8@euro" gives "ru_RU"); empty for "C",
// "POSIX", "C.UTF-8" and the empty name, which mean the built-in defaults.
std::string PosixToIcuLocale(std::string_view posixName);
// The first of LC_ALL, LC_TIME and LANG that is set, as an ICU name.
std::string EnvironmentLocaleName();

// The locale the user-default queries answer for; empty means the built-in defaults
// (United States English conventions).
const std::string& UserLocaleName();
void SetUserLocaleName(const std::string& icuLocale);
// Takes the user's locale from the environment and loads FormatSettings() from it.
void LoadFormatSettingsFromEnvironment();

// The identifier of the user's locale; the calling thread uses the same one.
LCID GetUserDefaultLCID();
LCID GetThreadLocale();

// The answer to a classic locale query, empty for an unknown locale or query. The
// user-default queries for the first weekday and the clock read FormatSettings(), so they
// follow settings a test or the user changed.
String GetLocaleInfo(LCID Locale, LCTYPE LCType);

// The languages installed in the system, by locale identifier, in a fixed order: the
// classic system's list of installed locales, which this platform does not have. It
// holds United States English (0x0409), British English (0x0809) and Russian (0x0419)
// among a few others, each known to GetLocaleInfo.
const std::vector<LCID>& InstalledLocales();

// Input-method and right-to-left handling are not needed on this platform.
bool SysLocaleFarEast();
bool SysLocaleMiddleEast();

}  // namespace rtl
