#pragma once
// INI files. TCustomIniFile is the abstract section/key store the grids and the settings
// code write against; TIniFile keeps one file: order, comments and keys it does not know
// survive every write, sections and keys match case-insensitively, and every write is
// saved at once and atomically. A failed save raises EIniFileException.

#include "platform/rtl/exceptions.h"
#include "platform/rtl/object.h"
#include "platform/rtl/types.h"

namespace rtl {
class TStrings;
}

namespace sys {

class TIniText;

// Raised when an INI file cannot be read or written.
class EIniFileException : public rtl::Exception {
 public:
  using rtl::Exception::Exception;
};

// A store of named values in sections, as an INI file has them: what a saved grid layout goes into.
class TCustomIniFile : public rtl::TObject {
 public:
  explicit TCustomIniFile(const rtl::String& FileName) : FFileName(FileName) {}
  const rtl::String& FileName() const { return FFileName; }

  // True when the section holds at least one key.
  virtual bool SectionExists(const rtl::String& Section);
  virtual rtl::String ReadString(const rtl::String& Section, const rtl::String& Ident, const rtl::String& Default) = 0;
  virtual void WriteString(const rtl::String& Section, const rtl::String& Ident, const rtl::String& Value) = 0;
  // Decimal or hexadecimal ("$" or "0x"); text that is not a number gives Default.
  virtual rtl::Integer ReadInteger(const rtl::String& Section, const rtl::String& Ident, rtl::Integer Default);
  virtual void WriteInteger(const rtl::String& Section, const rtl::String& Ident, rtl::Integer Value);
  // Any number but 0 is true; written as "1" or "0".
  virtual bool ReadBool(const rtl::String& Section, const rtl::String& Ident, bool Default);
  virtual void WriteBool(const rtl::String& Section, const rtl::String& Ident, bool Value);
  // Each fills Strings after clearing it: key names, section names, or name=value lines,
  // in file order.
  virtual void ReadSection(const rtl::String& Section, rtl::TStrings* Strings) = 0;
  virtual void ReadSections(rtl::TStrings* Strings) = 0;
  virtual void ReadSectionValues(const rtl::String& Section, rtl::TStrings* Strings) = 0;
  virtual void EraseSection(const rtl::String& Section) = 0;
  virtual void DeleteKey(const rtl::String& Section, const rtl::String& Ident) = 0;
  virtual void UpdateFile() = 0;
  virtual bool ValueExists(const rtl::String& Section, const rtl::String& Ident);

 private:
  rtl::String FFileName;
};

// Every call reads the file as it is on disk, so several objects (and hand edits) see one
// another's writes. A missing or unreadable file reads as empty; a write to a file that
// exists but cannot be read fails rather than replace it. UTF-8, a byte-order mark
// tolerated and kept.
//
// Values: surrounding blanks are not part of a value. ReadString removes one pair of
// matching quotes ('…' or "…") around a value; WriteString wraps a value that begins and
// ends with the same quote character, or with a blank, in one more pair of double quotes,
// so every value reads back as it was written.
class TIniFile : public TCustomIniFile {
 public:
  using TCustomIniFile::TCustomIniFile;

  // The value as written to the file: one the reader would change (one it would unquote, or
  // one with blanks at an end that the reader trims) gets one more pair of double quotes, so
  // ReadString gives back exactly what was written. For writers that build the file text
  // themselves.
  static rtl::String StoredValue(const rtl::String& Value);

  rtl::String ReadString(const rtl::String& Section, const rtl::String& Ident, const rtl::String& Default) override;
  // Raises EIniFileException when the section, key or value cannot be stored (a line break
  // in any, "]" in a section, "=" in a key, an empty key) or the file cannot be saved.
  void WriteString(const rtl::String& Section, const rtl::String& Ident, const rtl::String& Value) override;
  void ReadSection(const rtl::String& Section, rtl::TStrings* Strings) override;
  void ReadSections(rtl::TStrings* Strings) override;
  void ReadSectionValues(const rtl::String& Section, rtl::TStrings* Strings) override;
  void EraseSection(const rtl::String& Section) override;
  void DeleteKey(const rtl::String& Section, const rtl::String& Ident) override;
  bool ValueExists(const rtl::String& Section, const rtl::String& Ident) override;
  // Every write is on disk already.
  void UpdateFile() override {}

 private:
  // A missing or unreadable file gives an empty text; with ForWrite, unreadable raises.
  TIniText Load(bool ForWrite) const;
  void Save(const TIniText& Text) const;
};

}  // namespace sys
