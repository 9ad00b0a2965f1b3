/*
 * Serves named values from an INI file, loading the whole text anew for each call and keeping
 * nothing between calls but the file name. A read goes through Load, which parses the file into a
 * TIniText, and values handed out pass through Unquoted. A write changes the loaded text in memory
 * and calls Save only when the text reports a change. The integer and boolean forms in the base
 * class rest on the string ones, so they work over whatever store a subclass supplies.
 */
#include "platform/sys/ini_file.h"

#include "platform/rtl/numbers.h"
#include "platform/rtl/scope.h"
#include "platform/rtl/string_list.h"
#include "platform/rtl/strings.h"
#include "platform/sys/atomic_file.h"
#include "platform/sys/ini_text.h"

namespace sys {
namespace {

bool IsQuote(rtl::Char c) { return c == u'"' || c == u'\''; }

rtl::String Unquoted(const rtl::String& Value) {
  // The size test keeps a lone quote character from counting as both ends of a pair; mixed quotes
  // such as "abc' stay as they are.
  if (Value.size() >= 2 && IsQuote(Value.front()) && Value.back() == Value.front())
    return Value.substr(1, Value.size() - 2);
  return Value;
}

bool HasLineBreak(const rtl::String& S) { return S.find_first_of(u"\r\n") != rtl::String::npos; }

}  // namespace

rtl::String TIniFile::StoredValue(const rtl::String& Value) {
  if (Value.empty()) return Value;
  // This must be the same test as in Unquoted: 'a' is stored as "'a'", and reading strips just the
  // outer pair.
  bool quoted = Value.size() >= 2 && IsQuote(Value.front()) && Value.back() == Value.front();
  bool blankEdge = Value.front() <= u' ' || Value.back() <= u' ';
  return quoted || blankEdge ? u"\"" + Value + u"\"" : Value;
}

bool TCustomIniFile::SectionExists(const rtl::String& Section) {
  rtl::TStringList keys;
  ReadSection(Section, &keys);
  return keys.Count() > 0;
}

rtl::Integer TCustomIniFile::ReadInteger(const rtl::String& Section, const rtl::String& Ident, rtl::Integer Default) {
  return rtl::StrToIntDef(ReadString(Section, Ident, u""), Default);
}

void TCustomIniFile::WriteInteger(const rtl::String& Section, const rtl::String& Ident, rtl::Integer Value) {
  WriteString(Section, Ident, rtl::IntToStr(Value));
}

bool TCustomIniFile::ReadBool(const rtl::String& Section, const rtl::String& Ident, bool Default) {
  // Default travels as 1 or 0, so a stored "2" gives true, while the word "true" is no number and
  // gives Default.
  return ReadInteger(Section, Ident, Default ? 1 : 0) != 0;
}

void TCustomIniFile::WriteBool(const rtl::String& Section, const rtl::String& Ident, bool Value) {
  WriteString(Section, Ident, Value ? u"1" : u"0");
}

bool TCustomIniFile::ValueExists(const rtl::String& Section, const rtl::String& Ident) {
  rtl::TStringList keys;
  ReadSection(Section, &keys);
  return keys.IndexOf(Ident) >= 0;
}

TIniText TIniFile::Load(bool ForWrite) const {
  RemoveStaleTempFiles(FileName());
  TIniText text;
  std::string bytes;
  rtl::String error;
  TFileReadResult result = ReadWholeFile(FileName(), bytes, error);
  // Going on with an empty text here would let Save replace the whole file with the one new key.
  if (result == frFailed && ForWrite)
    throw EIniFileException(u"Cannot read the INI file \"" + FileName() + u"\" before writing it: " + error);
  if (result == frOk) text.Parse(bytes);
  return text;
}

void TIniFile::Save(const TIniText& Text) const {
  rtl::String error = SaveFileAtomically(FileName(), Text.Serialize());
  if (!error.empty()) throw EIniFileException(u"Cannot write the INI file \"" + FileName() + u"\": " + error);
}

rtl::String TIniFile::ReadString(const rtl::String& Section, const rtl::String& Ident, const rtl::String& Default) {
  rtl::String value;
  if (!Load(false).FindValue(Section, Ident, value)) return Default;
  return Unquoted(value);
}

void TIniFile::WriteString(const rtl::String& Section, const rtl::String& Ident, const rtl::String& Value) {
  rtl::String problem;
  // Each refused form would parse back as something else: "]" ends a section name early, "="
  // splits a key, and a leading "[", ";" or "#" makes the line a section or a comment.
  if (rtl::Trim(Section).empty() || HasLineBreak(Section) || Section.find(u']') != rtl::String::npos)
    problem = u"invalid section name \"" + Section + u"\"";
  else if (Ident.empty() || HasLineBreak(Ident) || Ident.find(u'=') != rtl::String::npos || Ident.front() <= u' ' ||
           Ident.back() <= u' ' || Ident.front() == u'[' || Ident.front() == u';' || Ident.front() == u'#')
    problem = u"invalid key name \"" + Ident + u"\"";
  else if (HasLineBreak(Value))
    problem = u"a value may not hold a line break (key \"" + Ident + u"\")";
  if (!problem.empty()) throw EIniFileException(u"Cannot write the INI file \"" + FileName() + u"\": " + problem);
  TIniText text = Load(true);
  if (text.SetValue(Section, Ident, StoredValue(Value))) Save(text);
}

void TIniFile::ReadSection(const rtl::String& Section, rtl::TStrings* Strings) {
  Strings->BeginUpdate();
  // Ends the update even when loading or adding throws, so the list is not left in its updating
  // state.
  rtl::ScopeExit restore([&] { Strings->EndUpdate(); });
  Strings->Clear();
  for (const auto& pair : Load(false).SectionValues(Section)) Strings->Add(pair.first);
}

void TIniFile::ReadSections(rtl::TStrings* Strings) {
  Strings->BeginUpdate();
  rtl::ScopeExit restore([&] { Strings->EndUpdate(); });
  Strings->Clear();
  for (const rtl::String& name : Load(false).SectionNames()) Strings->Add(name);
}

void TIniFile::ReadSectionValues(const rtl::String& Section, rtl::TStrings* Strings) {
  Strings->BeginUpdate();
  rtl::ScopeExit restore([&] { Strings->EndUpdate(); });
  Strings->Clear();
  // Values are unquoted as in ReadString, so both give the same text for a key.
  for (const auto& pair : Load(false).SectionValues(Section)) Strings->Add(pair.first + u"=" + Unquoted(pair.second));
}

void TIniFile::EraseSection(const rtl::String& Section) {
  TIniText text = Load(true);
  // Erasing a section that is not there leaves the file untouched, though an unreadable file still
  // raises in Load.
  if (text.EraseSection(Section)) Save(text);
}

void TIniFile::DeleteKey(const rtl::String& Section, const rtl::String& Ident) {
  TIniText text = Load(true);
  if (text.DeleteKey(Section, Ident)) Save(text);
}

bool TIniFile::ValueExists(const rtl::String& Section, const rtl::String& Ident) {
  rtl::String value;
  // A key with nothing after its "=" counts as existing.
  return Load(false).FindValue(Section, Ident, value);
}

}  // namespace sys
