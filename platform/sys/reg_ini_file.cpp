/*
 * Maps INI sections and keys onto registry subkeys and values. TRegIniFile opens the file's key on
 * construction, and operations on single values step into a section through InSection, which
 * returns to that key afterwards; ReadSections and EraseSection rely on this, as they work
 * relative to the open key. TRegistryIniFile owns such an object and passes its calls on. Nothing
 * is buffered, so a write reaches the store before the call returns.
 */
#include "platform/sys/reg_ini_file.h"

#include "platform/rtl/numbers.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/string_list.h"

namespace sys {

TRegIniFile::TRegIniFile(const rtl::String& FileName) : FFileName(FileName) {
  // Setting the root closes the open key, so it has to come before OpenKey.
  SetRootKey(HKEY_CURRENT_USER);
  OpenKey(FileName, true);
}

template <class F>
void TRegIniFile::InSection(const rtl::String& Section, bool CanCreate, F Operation) {
  // With "Software\Demo" open, Section "Window" opens "Software\Demo\Window", and '' stays on the
  // open key itself. The state is saved before OpenKey changes it, and the scope guard restores it
  // even when Operation throws.
  TKeyState saved = SaveKeyState();
  rtl::ScopeExit restore([&] { RestoreKeyState(saved); });
  Operation(OpenKey(Section, CanCreate));
}

rtl::String TRegIniFile::ReadString(const rtl::String& Section, const rtl::String& Ident, const rtl::String& Default) {
  rtl::String result = Default;
  InSection(Section, false, [&](bool open) {
    if (open && ValueExists(Ident)) {
      try {
        // The three-argument ReadString hides the inherited one, hence the qualifier. The call
        // throws for a value that is not text, or for one that vanished after ValueExists, as each
        // call loads the store anew.
        result = TRegistry::ReadString(Ident);
      } catch (const ERegistryException&) {
        result = Default;
      }
    }
  });
  return result;
}

void TRegIniFile::WriteString(const rtl::String& Section, const rtl::String& Ident, const rtl::String& Value) {
  InSection(Section, true, [&](bool) { TRegistry::WriteString(Ident, Value); });
}

rtl::Integer TRegIniFile::ReadInteger(const rtl::String& Section, const rtl::String& Ident, rtl::Integer Default) {
  rtl::Integer result = Default;
  InSection(Section, false, [&](bool open) {
    if (!open || !ValueExists(Ident)) return;
    try {
      // Text "42" gives 42 and "abc" gives Default. A value stored as an integer makes ReadString
      // throw, and the inner try reads it as a number; binary data fails both ways and gives
      // Default.
      result = rtl::StrToIntDef(TRegistry::ReadString(Ident), Default);
    } catch (const ERegistryException&) {
      try {
        result = TRegistry::ReadInteger(Ident);
      } catch (const ERegistryException&) {
        result = Default;
      }
    }
  });
  return result;
}

void TRegIniFile::WriteInteger(const rtl::String& Section, const rtl::String& Ident, rtl::Integer Value) {
  WriteString(Section, Ident, rtl::IntToStr(Value));
}

bool TRegIniFile::ReadBool(const rtl::String& Section, const rtl::String& Ident, bool Default) {
  // Any number but 0 is true; text that is no number, such as "yes", gives Default.
  return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TRegIniFile::WriteBool(const rtl::String& Section, const rtl::String& Ident, bool Value) {
  WriteString(Section, Ident, Value ? u"1" : u"0");
}

void TRegIniFile::ReadSection(const rtl::String& Section, rtl::TStrings* Strings) {
  Strings->Clear();
  InSection(Section, false, [&](bool open) {
    if (open) GetValueNames(Strings);
  });
}

void TRegIniFile::ReadSections(rtl::TStrings* Strings) { GetKeyNames(Strings); }

void TRegIniFile::ReadSectionValues(const rtl::String& Section, rtl::TStrings* Strings) {
  // The names are gathered first, then each value is read by name, giving lines such as
  // "Width=640".
  rtl::TStringList names;
  ReadSection(Section, &names);
  Strings->Clear();
  for (rtl::Integer i = 0; i < names.Count(); ++i)
    Strings->Add(names.Strings(i) + u"=" + ReadString(Section, names.Strings(i), u""));
}

// Subkeys below the section go with it; a missing section is no error.
void TRegIniFile::EraseSection(const rtl::String& Section) { TRegistry::DeleteKey(Section); }

void TRegIniFile::DeleteKey(const rtl::String& Section, const rtl::String& Ident) {
  InSection(Section, false, [&](bool open) {
    // A key of the INI file is a registry value, so this must not be the inherited DeleteKey,
    // which removes a whole subkey.
    if (open) DeleteValue(Ident);
  });
}

// The registry key is opened, and if need be created, right here, so construction can throw
// ERegistryException.
TRegistryIniFile::TRegistryIniFile(const rtl::String& FileName)
    : TCustomIniFile(FileName), FRegIniFile(std::make_unique<TRegIniFile>(FileName)) {}

rtl::String TRegistryIniFile::ReadString(const rtl::String& Section, const rtl::String& Ident,
                                         const rtl::String& Default) {
  return FRegIniFile->ReadString(Section, Ident, Default);
}

void TRegistryIniFile::WriteString(const rtl::String& Section, const rtl::String& Ident, const rtl::String& Value) {
  FRegIniFile->WriteString(Section, Ident, Value);
}

rtl::Integer TRegistryIniFile::ReadInteger(const rtl::String& Section, const rtl::String& Ident, rtl::Integer Default) {
  return FRegIniFile->ReadInteger(Section, Ident, Default);
}

void TRegistryIniFile::WriteInteger(const rtl::String& Section, const rtl::String& Ident, rtl::Integer Value) {
  FRegIniFile->WriteInteger(Section, Ident, Value);
}

void TRegistryIniFile::ReadSection(const rtl::String& Section, rtl::TStrings* Strings) {
  FRegIniFile->ReadSection(Section, Strings);
}

void TRegistryIniFile::ReadSections(rtl::TStrings* Strings) { FRegIniFile->ReadSections(Strings); }

void TRegistryIniFile::ReadSectionValues(const rtl::String& Section, rtl::TStrings* Strings) {
  FRegIniFile->ReadSectionValues(Section, Strings);
}

void TRegistryIniFile::EraseSection(const rtl::String& Section) { FRegIniFile->EraseSection(Section); }

void TRegistryIniFile::DeleteKey(const rtl::String& Section, const rtl::String& Ident) {
  FRegIniFile->DeleteKey(Section, Ident);
}

}  // namespace sys
