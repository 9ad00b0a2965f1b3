/*
 * Holds an INI text as a list of lines, each kept raw beside the name and value parsed from it.
 * Parse builds the list, lookups and edits scan it from the top, and Serialize joins the raw
 * texts, so an untouched line keeps its spacing. SectionRange finds the body for the methods that
 * work inside one section. Edits build their lines through ParseLine, which keeps the raw and
 * parsed forms in step.
 */
#include "platform/sys/ini_text.h"

#include "platform/rtl/strings.h"
#include "platform/rtl/utf.h"

namespace sys {
namespace {

bool IsBlankOrComment(const rtl::String& trimmed) {
  return trimmed.empty() || trimmed[0] == u';' || trimmed[0] == u'#';
}

}  // namespace

// A line that fits no known form returns early as lkOther with its text intact, so it is still
// written back.
TIniText::TLine TIniText::ParseLine(const rtl::String& Text) {
  TLine line;
  line.Text = Text;
  rtl::String trimmed = rtl::Trim(Text);
  if (IsBlankOrComment(trimmed)) return line;
  if (trimmed[0] == u'[') {
    std::size_t close = trimmed.find(u']');
    line.Kind = lkSection;
    // Text after the bracket is ignored: "[ Main ] x" gives "Main". Without a closing bracket the
    // rest of the line is the name.
    line.Name = rtl::Trim(trimmed.substr(1, close == rtl::String::npos ? rtl::String::npos : close - 1));
    return line;
  }
  // The first "=" splits, so "a = b=c" gives the key "a" and the value "b=c".
  std::size_t eq = trimmed.find(u'=');
  if (eq == rtl::String::npos) return line;
  rtl::String name = rtl::Trim(trimmed.substr(0, eq));
  if (name.empty()) return line;
  line.Kind = lkKey;
  line.Name = name;
  line.Value = rtl::Trim(trimmed.substr(eq + 1));
  return line;
}

void TIniText::Parse(const std::string& Utf8) {
  FLines.clear();
  std::string_view text(Utf8);
  FBom = text.substr(0, 3) == "\xEF\xBB\xBF";
  if (FBom) text.remove_prefix(3);
  FLineBreak = "\n";
  FFinalBreak = true;
  std::size_t first = text.find('\n');
  // The first line break decides for the whole text, since Serialize writes this one between all
  // lines.
  if (first != std::string_view::npos && first > 0 && text[first - 1] == '\r') FLineBreak = "\r\n";
  while (!text.empty()) {
    std::size_t end = text.find('\n');
    std::string_view raw = text.substr(0, end);
    if (!raw.empty() && raw.back() == '\r') raw.remove_suffix(1);
    FLines.push_back(ParseLine(rtl::Utf8ToString(raw)));
    if (end == std::string_view::npos) {
      // Text ran out without a break, as in "a\nb"; remembering this keeps Serialize from adding
      // one at the end.
      FFinalBreak = false;
      break;
    }
    text.remove_prefix(end + 1);
  }
}

std::string TIniText::Serialize() const {
  std::string out = FBom ? "\xEF\xBB\xBF" : "";
  for (std::size_t i = 0; i < FLines.size(); ++i) {
    out += rtl::StringToUtf8(FLines[i].Text);
    if (i + 1 < FLines.size() || FFinalBreak) out += FLineBreak;
  }
  return out;
}

// First is one past the header, so First - 1 is the header itself, and First equals Last for an
// empty body.
bool TIniText::SectionRange(const rtl::String& Section, std::size_t& First, std::size_t& Last) const {
  // Section lines are read trimmed, so the name asked for is trimmed alike.
  const rtl::String name = rtl::Trim(Section);
  for (std::size_t i = 0; i < FLines.size(); ++i) {
    if (FLines[i].Kind != lkSection || !rtl::SameText(FLines[i].Name, name)) continue;
    First = i + 1;
    Last = First;
    while (Last < FLines.size() && FLines[Last].Kind != lkSection) ++Last;
    return true;
  }
  return false;
}

std::vector<rtl::String> TIniText::SectionNames() const {
  std::vector<rtl::String> names;
  for (const TLine& line : FLines) {
    if (line.Kind != lkSection) continue;
    bool seen = false;
    for (const rtl::String& name : names) seen = seen || rtl::SameText(name, line.Name);
    if (!seen) names.push_back(line.Name);
  }
  return names;
}

std::vector<std::pair<rtl::String, rtl::String>> TIniText::SectionValues(const rtl::String& Section) const {
  std::vector<std::pair<rtl::String, rtl::String>> values;
  std::size_t first = 0, last = 0;
  if (!SectionRange(Section, first, last)) return values;
  for (std::size_t i = first; i < last; ++i) {
    const TLine& line = FLines[i];
    if (line.Kind != lkKey) continue;
    bool seen = false;
    for (const auto& pair : values) seen = seen || rtl::SameText(pair.first, line.Name);
    if (!seen) values.emplace_back(line.Name, line.Value);
  }
  return values;
}

// Takes the first match, as SectionValues does, and leaves Value untouched when it returns false.
bool TIniText::FindValue(const rtl::String& Section, const rtl::String& Key, rtl::String& Value) const {
  std::size_t first = 0, last = 0;
  if (!SectionRange(Section, first, last)) return false;
  for (std::size_t i = first; i < last; ++i) {
    if (FLines[i].Kind == lkKey && rtl::SameText(FLines[i].Name, Key)) {
      Value = FLines[i].Value;
      return true;
    }
  }
  return false;
}

bool TIniText::SetValue(const rtl::String& Section, const rtl::String& Key, const rtl::String& Value) {
  std::size_t first = 0, last = 0;
  if (!SectionRange(Section, first, last)) {
    FLines.push_back(ParseLine(u"[" + rtl::Trim(Section) + u"]"));
    FLines.push_back(ParseLine(Key + u"=" + Value));
    return true;
  }
  for (std::size_t i = first; i < last; ++i) {
    TLine& line = FLines[i];
    if (line.Kind != lkKey || !rtl::SameText(line.Name, Key)) continue;
    // Compares the trimmed value, so setting 1 on "a = 1" changes nothing and keeps the spacing;
    // setting 2 rewrites the line as "a=2".
    if (line.Value == Value) return false;
    // The key keeps the spelling the file has.
    line = ParseLine(line.Name + u"=" + Value);
    return true;
  }
  // With the body "a=1", a blank line and a comment, the new key lands right after "a=1". A body
  // of only blanks and comments puts it directly below the header.
  std::size_t at = first;
  for (std::size_t i = first; i < last; ++i)
    if (!IsBlankOrComment(rtl::Trim(FLines[i].Text))) at = i + 1;
  FLines.insert(FLines.begin() + static_cast<std::ptrdiff_t>(at), ParseLine(Key + u"=" + Value));
  return true;
}

bool TIniText::EraseSection(const rtl::String& Section) {
  bool changed = false;
  std::size_t first = 0, last = 0;
  // Each pass removes the first match with its header, so the search starts afresh until none is
  // left. Comments standing before the next header go too, as they lie in the erased body.
  while (SectionRange(Section, first, last)) {
    FLines.erase(FLines.begin() + static_cast<std::ptrdiff_t>(first - 1),
                 FLines.begin() + static_cast<std::ptrdiff_t>(last));
    changed = true;
  }
  return changed;
}

bool TIniText::DeleteKey(const rtl::String& Section, const rtl::String& Key) {
  std::size_t first = 0, last = 0;
  if (!SectionRange(Section, first, last)) return false;
  bool changed = false;
  // Walks backwards so that an erase does not shift lines still to be visited. Stopping at the
  // first match would let a later duplicate of the key take effect.
  for (std::size_t i = last; i-- > first;) {
    if (FLines[i].Kind == lkKey && rtl::SameText(FLines[i].Name, Key)) {
      FLines.erase(FLines.begin() + static_cast<std::ptrdiff_t>(i));
      changed = true;
    }
  }
  return changed;
}

}  // namespace sys
