/*
 * Serves the application's settings from a list of name=value lines loaded from the INI file. The
 * typed getters parse the text on each read and fall back to a default, and the typed setters
 * format their value and go through SetParamsStr, so memory holds text alone. Changes reach the
 * disk when Save is called: it reads the file again, merges the lines of memory into it and
 * replaces it if something changed.
 */
#include "app/settings/params_manager.h"

#include <string>

#include "logging/logger.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/files.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "platform/sys/atomic_file.h"
#include "platform/sys/ini_text.h"
#include "platform/sys/process.h"

namespace app {

namespace {

constexpr char16_t kSection[] = u"Main";

// Set by GetInstance and cleared by Destroy, so a freed store is not handed out again.
TParamsManager* GInstance = nullptr;

rtl::TDateTime DefaultTime() { return rtl::EncodeTime(7, 0, 0, 0); }

logging::TLogLogger* Logger() { return logging::TLogLogger::GetLogger(u"TParamsManager"); }

bool HasLineBreak(const rtl::String& S) { return S.find_first_of(u"\r\n") != rtl::String::npos; }

// Why a key or value cannot be kept in the file as it is; empty when it can.
rtl::String UnstorableReason(const rtl::String& Key, const rtl::String& Value) {
  // The empty test must come first, since front() and back() need a character. A leading "[" would
  // read as a section header, and ";" or "#" as a comment. "=" needs no test, because Save cuts
  // the key at the first one.
  if (Key.empty() || HasLineBreak(Key) || Key.front() <= u' ' || Key.back() <= u' ' || Key.front() == u'[' ||
      Key.front() == u';' || Key.front() == u'#')
    return u"invalid key name \"" + Key + u"\"";
  if (HasLineBreak(Value)) return u"a value may not hold a line break (key \"" + Key + u"\")";
  return u"";
}

}  // namespace

TParamsManager::TParamsManager() : FParams(rtl::Create<rtl::TStringList>()) { LoadParams(); }

TParamsManager* TParamsManager::GetInstance() {
  if (GInstance == nullptr) GInstance = rtl::Create<TParamsManager>();
  return GInstance;
}

void TParamsManager::Destroy() {
  // Another instance may be destroyed without disturbing the shared one.
  if (GInstance == this) GInstance = nullptr;
  FParams.reset();
  rtl::TObject::Destroy();
}

rtl::String TParamsManager::FileName() {
  // Looked up on each call, so loading and saving both follow the variable's current value; an
  // empty value counts as not set.
  const rtl::String named = sys::GetEnvironmentVariable(SettingsVariable);
  return named.empty() ? rtl::ChangeFileExt(sys::GetExecutablePath(), u".ini") : named;
}

sys::TIniFile* TParamsManager::GetIniFile() const { return rtl::Create<sys::TIniFile>(FileName()); }

void TParamsManager::LoadParams() {
  // GetIniFile makes a new object on each call, so it is owned here and freed on return.
  rtl::Owned<sys::TIniFile> ini(GetIniFile());
  // Cleared before reading, so unsaved changes in memory are dropped.
  FParams->Clear();
  ini->ReadSectionValues(kSection, FParams.get());
}

rtl::String TParamsManager::GetParamsStr(const rtl::String& Key) const { return FParams->Values(Key); }

rtl::Integer TParamsManager::GetParamsInt(const rtl::String& Key) const {
  rtl::Integer value = 0;
  // The parse result decides, so text that is not an integer gives 0 whatever the parser left in
  // value.
  return rtl::TryStrToInt(GetParamsStr(Key), value) ? value : 0;
}

rtl::TDateTime TParamsManager::GetParamsTime(const rtl::String& Key) const {
  rtl::TDateTime value = 0;
  if (!rtl::TryStrToTime(GetParamsStr(Key), value, rtl::FormatSettings())) return DefaultTime();
  return value;
}

// Tries the words first, then an integer, then a float: "-1" is true as an integer, while "0.5"
// fails there and is true as a float.
bool TParamsManager::GetParamsBool(const rtl::String& Key) const {
  const rtl::String text = rtl::Trim(GetParamsStr(Key));
  if (rtl::SameText(text, u"True")) return true;
  if (rtl::SameText(text, u"False")) return false;
  rtl::Int64 number = 0;
  if (rtl::TryStrToInt64(text, number)) return number != 0;
  double real = 0;
  if (rtl::TryStrToFloat(text, real, rtl::FormatSettings())) return real != 0;
  return false;
}

// Replacing a line reuses the name as it is stored, not as Key spells it.
void TParamsManager::SetParamsStr(const rtl::String& Key, const rtl::String& Value) {
  // An empty value keeps its line, so Save writes the key cleared instead of leaving the
  // old value in the file for the next start.
  const rtl::Integer index = FParams->IndexOfName(Key);
  if (index < 0)
    FParams->Add(Key + u"=" + Value);
  else
    FParams->SetStrings(index, FParams->Names(index) + u"=" + Value);
}

void TParamsManager::SetParamsInt(const rtl::String& Key, rtl::Integer Value) {
  SetParamsStr(Key, rtl::IntToStr(Value));
}

void TParamsManager::SetParamsTime(const rtl::String& Key, rtl::TDateTime Value) {
  const rtl::TFormatSettings& settings = rtl::FormatSettings();
  // Uses the same format settings as GetParamsTime, so the time separator matches when the text is
  // read back.
  SetParamsStr(Key, rtl::FormatDateTime(settings.LongTimeFormat, Value, settings));
}

void TParamsManager::SetParamsBool(const rtl::String& Key, bool Value) { SetParamsStr(Key, Value ? u"-1" : u"0"); }

// Starts from the file's present content rather than from memory, which is how keys that memory
// does not know survive.
void TParamsManager::Save() {
  const rtl::String fileName = FileName();
  try {
    std::string bytes;
    rtl::String error;
    sys::TIniText text;
    switch (sys::ReadWholeFile(fileName, bytes, error)) {
      case sys::frOk:
        text.Parse(bytes);
        break;
      case sys::frMissing:
        // No file yet: text stays empty and the save below creates the file.
        break;
      case sys::frFailed:
        // Replacing a file we could not read would lose every key only it holds.
        Logger()->Error(u"Settings not saved: cannot read \"" + fileName + u"\": " + error);
        return;
    }
    bool changed = false;
    for (rtl::Integer i = 0; i < FParams->Count(); ++i) {
      const rtl::String line = FParams->Strings(i);
      // Splits at the first "=", so "a=b=c" is key "a" with value "b=c"; a line without "=" is a
      // key with an empty value.
      const size_t eq = line.find(u'=');
      const rtl::String key = eq == rtl::String::npos ? line : line.substr(0, eq);
      const rtl::String value = eq == rtl::String::npos ? rtl::String() : line.substr(eq + 1);
      const rtl::String reason = UnstorableReason(key, value);
      if (!reason.empty()) {
        Logger()->Error(u"Setting not saved to \"" + fileName + u"\": " + reason);
        // One line that cannot be stored is logged and skipped; the others are still saved.
        continue;
      }
      if (text.SetValue(kSection, key, sys::TIniFile::StoredValue(value))) changed = true;
    }
    // With no difference from the file, nothing is written and the file stays untouched.
    if (!changed) return;
    error = sys::SaveFileAtomically(fileName, text.Serialize());
    if (!error.empty()) Logger()->Error(u"Settings not saved: cannot write \"" + fileName + u"\": " + error);
  } catch (const rtl::Exception& e) {
    Logger()->Error(u"Settings not saved to \"" + fileName + u"\": " + e.Message(), &e);
  }
}

}  // namespace app
