#pragma once
// The registry seen as an INI file: below the key named by the "file name" (under
// HKEY_CURRENT_USER), each section is a subkey and each key a value of it; the section
// key's unnamed default value is the key ''. TRegIniFile is that view as a registry
// object; TRegistryIniFile offers it as a TCustomIniFile.

#include <memory>

#include "platform/rtl/types.h"
#include "platform/sys/ini_file.h"
#include "platform/sys/registry.h"

namespace sys {

// The registry store read and written as sections and values, as an INI file is.
class TRegIniFile : public TRegistry {
 public:
  // Opens (creating) FileName under HKEY_CURRENT_USER.
  explicit TRegIniFile(const rtl::String& FileName);
  const rtl::String& FileName() const { return FFileName; }

  // Default when the section or the key is missing or the key does not hold text.
  rtl::String ReadString(const rtl::String& Section, const rtl::String& Ident, const rtl::String& Default);
  void WriteString(const rtl::String& Section, const rtl::String& Ident, const rtl::String& Value);
  // Numbers are kept as text, as an INI file keeps them; a stored integer reads as well.
  rtl::Integer ReadInteger(const rtl::String& Section, const rtl::String& Ident, rtl::Integer Default);
  void WriteInteger(const rtl::String& Section, const rtl::String& Ident, rtl::Integer Value);
  bool ReadBool(const rtl::String& Section, const rtl::String& Ident, bool Default);
  void WriteBool(const rtl::String& Section, const rtl::String& Ident, bool Value);
  void ReadSection(const rtl::String& Section, rtl::TStrings* Strings);
  void ReadSections(rtl::TStrings* Strings);
  void ReadSectionValues(const rtl::String& Section, rtl::TStrings* Strings);
  void EraseSection(const rtl::String& Section);
  void DeleteKey(const rtl::String& Section, const rtl::String& Ident);
  using TRegistry::DeleteKey;

 private:
  // Runs Operation with the section's subkey open (false when it is missing and may not
  // be created) and puts the open key back afterwards.
  template <class F>
  void InSection(const rtl::String& Section, bool CanCreate, F Operation);

  rtl::String FFileName;
};

// A TCustomIniFile over a key of the registry store: its sections are subkeys.
class TRegistryIniFile : public TCustomIniFile {
 public:
  explicit TRegistryIniFile(const rtl::String& FileName);
  TRegIniFile& RegIniFile() { return *FRegIniFile; }

  rtl::String ReadString(const rtl::String& Section, const rtl::String& Ident, const rtl::String& Default) override;
  void WriteString(const rtl::String& Section, const rtl::String& Ident, const rtl::String& Value) override;
  rtl::Integer ReadInteger(const rtl::String& Section, const rtl::String& Ident, rtl::Integer Default) override;
  void WriteInteger(const rtl::String& Section, const rtl::String& Ident, rtl::Integer Value) override;
  void ReadSection(const rtl::String& Section, rtl::TStrings* Strings) override;
  void ReadSections(rtl::TStrings* Strings) override;
  void ReadSectionValues(const rtl::String& Section, rtl::TStrings* Strings) override;
  void EraseSection(const rtl::String& Section) override;
  void DeleteKey(const rtl::String& Section, const rtl::String& Ident) override;
  void UpdateFile() override {}

 private:
  std::unique_ptr<TRegIniFile> FRegIniFile;
};

}  // namespace sys
