// The languages there are: found among the resources, chosen for a locale, and named.

#include "components/base/language_internal.h"
#include "components/base/language_manager.h"
#include "platform/rtl/files.h"
#include "platform/rtl/resources.h"
#include "platform/rtl/strings.h"

namespace vd {

namespace language_detail {

// The function-local static is built on first call, so other source files can use it whatever
// their initialization order.
rtl::String& LastEmbeddedPrefix() {
  static rtl::String prefix;
  return prefix;
}

}  // namespace language_detail

namespace {

// The low ten bits of a Windows locale id name the primary language: 0x0C07 and 0x0407 both give
// 0x07, so two regional variants of German match.
constexpr rtl::LCID kPrimaryLanguageMask = 0x3FF;
constexpr size_t kAbbreviationLength = 3;

rtl::String AbbreviationOf(rtl::LCID Locale) { return rtl::GetLocaleInfo(Locale, rtl::LOCALE_SABBREVLANGNAME); }

bool IsInstalledAbbreviation(const rtl::String& Abbr) {
  for (rtl::LCID id : rtl::InstalledLocales())
    if (AbbreviationOf(id) == Abbr) return true;
  return false;
}

}  // namespace

void TLanguageResourceManagerVd::LoadListOfAvailableLanguages(const rtl::String& BaseFileName) {
  FLanguageList->Clear();
  if (FResourcePlacement == lrpEmbeddedVd) {
    rtl::String& prefix = language_detail::LastEmbeddedPrefix();
    prefix = rtl::UpperCase(BaseFileName) + u"_";
    for (const rtl::String& name : rtl::EnumResourceNames(rtl::RT_RCDATA)) {
      const rtl::String upper = rtl::UpperCase(name);
      // With base name "Texts" the prefix "TEXTS_" has 6 characters, so "Texts_RUS" with 9 passes
      // and adds "RUS".
      if (upper.find(prefix) != rtl::String::npos && upper.size() == prefix.size() + kAbbreviationLength)
        FLanguageList->Add(upper.substr(upper.size() - kAbbreviationLength));
    }
    return;
  }
  // The default is stored on the first external load, so a later change of the current directory
  // does not move the folder, and the external reader builds its file names from the same field.
  if (FResourceFolderPath.empty()) FResourceFolderPath = rtl::GetCurrentDir() + language_detail::kDefaultResourceSubFolder;
  rtl::TSearchRec found;
  // With no matching file the list stays empty, as it was cleared above.
  if (rtl::FindFirst(FResourceFolderPath + u"/" + BaseFileName + u".???.dfm", rtl::faAnyFile, found) != 0) return;
  do {
    if ((found.Attr & rtl::faDirectory) != 0) continue;
    // "Base.RUS.dfm" without its last extension ends in ".RUS".
    const rtl::String withoutDfm = rtl::ChangeFileExt(rtl::ExtractFileName(found.Name), u"");
    const rtl::String ext = rtl::ExtractFileExt(withoutDfm);
    const rtl::String abbr = ext.size() > 1 ? rtl::UpperCase(ext.substr(1)) : rtl::String();
    // File languages must also belong to an installed locale; embedded ones are listed without
    // that test.
    if (!abbr.empty() && IsInstalledAbbreviation(abbr)) FLanguageList->Add(abbr);
  } while (rtl::FindNext(found) == 0);
}

rtl::String TLanguageResourceManagerVd::AutoselectLanguage(rtl::LCID Locale) {
  const rtl::String own = AbbreviationOf(Locale);
  if (!own.empty() && FLanguageList->IndexOf(own) >= 0) return own;
  for (rtl::LCID id : rtl::InstalledLocales()) {
    if ((id & kPrimaryLanguageMask) != (Locale & kPrimaryLanguageMask)) continue;
    const rtl::String primary = AbbreviationOf(id);
    if (!primary.empty() && FLanguageList->IndexOf(primary) >= 0) return primary;
    // Only the first installed locale of the same primary language is tried; if its abbreviation
    // is not listed, the search goes on to "ENU".
    break;
  }
  if (FLanguageList->Count() > 0 && FLanguageList->IndexOf(u"ENU") >= 0) return u"ENU";
  return rtl::String();
}

rtl::String TLanguageResourceManagerVd::AutoselectLanguage() {
  rtl::String result = AutoselectLanguage(rtl::GetThreadLocale());
  // The handler gets the result by reference, and what it leaves there is returned without another
  // look at the list; SetActiveLanguageAbbr does that check.
  if (FOnAutoselectLanguage) FOnAutoselectLanguage(this, result);
  return result;
}

int TLanguageResourceManagerVd::IndexOfLanguage(const rtl::String& LanguageAbbr) const {
  for (int i = 0; i < FLanguageList->Count(); ++i)
    if (FLanguageList->Strings(i) == LanguageAbbr) return i;
  return -1;
}

rtl::String TLanguageResourceManagerVd::GetNativeLanguageName(const rtl::String& LanguageAbbr) const {
  for (rtl::LCID id : rtl::InstalledLocales())
    if (AbbreviationOf(id) == LanguageAbbr) return rtl::GetLocaleInfo(id, rtl::LOCALE_SNATIVELANGNAME);
  return rtl::String();
}

// The locale id must match an installed one in full; a shared primary language is not enough here.
rtl::String TLanguageResourceManagerVd::GetSuffixForLocale(rtl::LCID Locale) const {
  for (rtl::LCID id : rtl::InstalledLocales())
    if (id == Locale) return AbbreviationOf(id);
  return rtl::String();
}

}  // namespace vd
