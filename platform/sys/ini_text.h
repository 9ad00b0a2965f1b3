#pragma once
// The text of an INI file as its lines, so a rewrite keeps everything it did not change:
// comments, blank lines, unknown lines, key spelling, line breaks and the byte-order mark.
// Sections and keys match case-insensitively (ASCII); the first section or key of a name
// is the one read and written.

#include <string>
#include <utility>
#include <vector>

#include "platform/rtl/types.h"

namespace sys {

class TIniText {
 public:
  // UTF-8 text, with or without a byte-order mark; LF or CR LF line breaks.
  void Parse(const std::string& Utf8);
  std::string Serialize() const;

  // Section names in file order, each name once.
  std::vector<rtl::String> SectionNames() const;
  // The keys of the first section of that name with their values as written (trimmed,
  // quotes kept), in file order, each key once with its first value.
  std::vector<std::pair<rtl::String, rtl::String>> SectionValues(const rtl::String& Section) const;
  bool FindValue(const rtl::String& Section, const rtl::String& Key, rtl::String& Value) const;

  // Each returns whether the text changed.
  // Replaces the value where the key stands, else appends the key after the section's
  // last line that is not blank or a comment; a missing section is added at the end.
  bool SetValue(const rtl::String& Section, const rtl::String& Key, const rtl::String& Value);
  // Removes every section of that name with its lines.
  bool EraseSection(const rtl::String& Section);
  // Removes every line of the key in the first section of that name.
  bool DeleteKey(const rtl::String& Section, const rtl::String& Key);

 private:
  enum TLineKind { lkOther, lkSection, lkKey };
  struct TLine {
    rtl::String Text;
    TLineKind Kind = lkOther;
    rtl::String Name;
    rtl::String Value;
  };
  static TLine ParseLine(const rtl::String& Text);
  // [first, last) of the first section's body (after its header); false when missing.
  bool SectionRange(const rtl::String& Section, std::size_t& First, std::size_t& Last) const;

  std::vector<TLine> FLines;
  bool FBom = false;
  const char* FLineBreak = "\n";
  bool FFinalBreak = true;
};

}  // namespace sys
