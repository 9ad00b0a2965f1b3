#pragma once
// The application's settings: section "Main" of the INI file beside the executable
// (<executable path> with the extension ".ini"), or of the file CLINIC_DISPLAY_SETTINGS
// names (an installed program's folder need not be writable then), read whole into
// memory on first use, answered from memory, and written back whole by Save. Only the UI
// thread uses it.

#include "platform/rtl/object.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/types.h"
#include "platform/sys/ini_file.h"

namespace app {

class TParamsManager : public rtl::TObject {
  RTL_CLASS(TParamsManager, rtl::TObject)

 public:
  // Create: an empty store, then LoadParams.
  TParamsManager();

  // The process-wide store, made (and loaded) on the first call. Freeing it with
  // rtl::Free clears the reference, so the next call loads the file again.
  static TParamsManager* GetInstance();

  // 0 when missing or not an integer.
  rtl::Integer GetParamsInt(const rtl::String& Key) const;
  // The text as stored; empty when missing.
  rtl::String GetParamsStr(const rtl::String& Key) const;
  // A time of day (whole-day part 0), read tolerantly as H:MM[:SS] with the format
  // settings' time separator; 07:00 when missing or unreadable.
  rtl::TDateTime GetParamsTime(const rtl::String& Key) const;
  // "True"/"False" in any letter case, or a number (0 false, any other true); anything
  // else, or missing, is false.
  bool GetParamsBool(const rtl::String& Key) const;

  // Each sets the key's value in memory only: in place when the key is there, else as a
  // new line at the end. An empty text is kept as an empty value, so Save writes it.
  void SetParamsInt(const rtl::String& Key, rtl::Integer Value);
  void SetParamsStr(const rtl::String& Key, const rtl::String& Value);
  // Written in the format settings' long time format.
  void SetParamsTime(const rtl::String& Key, rtl::TDateTime Value);
  // Written "-1" for true, "0" for false.
  void SetParamsBool(const rtl::String& Key, bool Value);

  // Puts every line of memory, in order, into section "Main" and writes the file once,
  // atomically. Keys only the file holds stay. Never raises: a file that cannot be read
  // or written, or a key or value the file cannot hold, is logged as an error (logger
  // "TParamsManager").
  void Save();

  // The environment variable naming the settings file in place of the one beside the
  // executable.
  static constexpr const char16_t* SettingsVariable = u"CLINIC_DISPLAY_SETTINGS";
  // The settings file's path.
  static rtl::String FileName();
  // The settings' INI file; the caller frees it.
  sys::TIniFile* GetIniFile() const;
  // Empties memory and reads section "Main" of the file as name=value lines, in file
  // order; a missing or unreadable file or section leaves memory empty.
  void LoadParams();

 protected:
  void Destroy() override;

 private:
  rtl::Owned<rtl::TStringList> FParams;
};

}  // namespace app
