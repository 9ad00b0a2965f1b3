/*
 * Searches and compares text for the controls, with positions counted from 1 except in the
 * position lists and string indexes, which count from 0. FindSubstringVd does the plain and
 * whole-word search, and FindSubstringPositionsVd calls it, or the installed hook, again and again
 * to collect the matches. Both the delimiters and the hook are process-wide variables read at the
 * time of each search, so a change affects the searches that follow.
 */
#include "components/tools/text/text_search.h"

#include "components/base/platform_helpers.h"
#include "platform/rtl/chars.h"
#include "platform/rtl/strings.h"
#include "platform/ui/mask.h"

namespace vd {

std::u16string_view WordDelimitersVd = kDefaultWordDelimitersVd;
TTextSearchHookVd TextSearchHookVd = nullptr;

// The mask itself carries the blank character and the save flag. The flag picks the formatting
// routine, and both routines get the same blank.
String FormatMaskTextVd(const String& EditMask, const String& Text) {
  const rtl::Char blank = ui::MaskGetMaskBlank(EditMask);
  if (ui::MaskGetMaskSave(EditMask)) return ui::PadInputLiterals(EditMask, Text, blank);
  return ui::MaskDoFormatText(EditMask, Text, blank);
}

rtl::Integer CharPosVd(rtl::Char Ch, const String& Text) {
  const auto at = Text.find(Ch);
  return at == String::npos ? 0 : static_cast<rtl::Integer>(at) + 1;
}

namespace {

// A NUL stands for "no character", as at either end of the text.
bool SearchBoundaryOk(rtl::Char C) {
  return C == 0 || WordDelimitersVd.find(C) != std::u16string_view::npos;
}

}  // namespace

rtl::Integer FindSubstringVd(const String& SubStr, const String& S, bool IgnoreCase, bool WholeWords,
                             rtl::Integer StartPos) {
  const String sub = IgnoreCase ? AnsiUpperCaseVd(SubStr) : SubStr;
  const String text = IgnoreCase ? AnsiUpperCaseVd(S) : S;
  if (!WholeWords) return rtl::Pos(sub, text, StartPos);
  const auto len = static_cast<rtl::Integer>(text.size());
  // Looking for "cat" in "concat cat" from 1 finds position 4, where "n" stands before it. The
  // start moves to 4 and finds the same match, then to 7 and finds position 8, which has a space
  // before it and the end after it. An empty SubStr cannot loop here, since Pos answers 0 for it.
  for (rtl::Integer start = StartPos;; start += static_cast<rtl::Integer>(sub.size())) {
    const rtl::Integer pos = rtl::Pos(sub, text, start);
    if (pos == 0) return 0;
    const rtl::Char before = pos > 1 ? text[pos - 2] : 0;
    const rtl::Integer afterIndex = pos + static_cast<rtl::Integer>(sub.size());  // 1-based
    const rtl::Char after = afterIndex <= len ? text[afterIndex - 1] : 0;
    if (SearchBoundaryOk(before) && SearchBoundaryOk(after)) return pos;
    // Nothing follows a match that runs to the end (or into a NUL), so none can.
    if (after == 0) return 0;
  }
}

bool FindSubstringPositionsVd(const String& S, const String& SubStr, std::vector<rtl::Integer>& Positions,
                              bool IgnoreCase, bool WholeWords, bool FirstOnly) {
  Positions.clear();
  // Both texts are upper-cased once here, so the searches below are told not to ignore case and do
  // not convert them again for each match.
  const String text = IgnoreCase ? AnsiUpperCaseVd(S) : S;
  const String sub = IgnoreCase ? AnsiUpperCaseVd(SubStr) : SubStr;
  auto find = [&](rtl::Integer start) {
    if (!IgnoreCase) return FindSubstringVd(sub, text, false, WholeWords, start);
    // Programs that never start the data grid's utilities leave the hook empty; the plain
    // search is what the installed routine answers without a normaliser.
    if (TextSearchHookVd == nullptr) return FindSubstringVd(sub, text, false, WholeWords, start);
    return TextSearchHookVd(sub, text, false, WholeWords, start);
  };
  // Each search starts one character after the last match, so overlapping matches count: a plain
  // search for "aa" in "aaa" gives 0 and 1.
  for (rtl::Integer pos = find(1); pos > 0; pos = find(pos + 1)) {
    Positions.push_back(pos - 1);
    // A first match further on is still stored: one at position 4 leaves 3 in Positions while the
    // answer is false.
    if (FirstOnly) return pos == 1;
  }
  return !Positions.empty();
}

rtl::Integer StringsLocateVd(const rtl::TStrings* Strings, const String& Text, db::TLocateOptions Options) {
  const bool partial = Options.Contains(db::loPartialKey);
  const bool caseless = Options.Contains(db::loCaseInsensitive);
  for (rtl::Integer i = 0; i < Strings->Count(); ++i) {
    String candidate = Strings->Strings(i);
    if (candidate.size() < Text.size()) continue;
    // Cut to the length of Text, "London" matches "Lon". An empty Text with the partial option
    // therefore matches the first string, whatever it holds.
    if (partial) candidate.resize(Text.size());
    else if (candidate.size() != Text.size()) continue;
    const rtl::Integer cmp = caseless ? AnsiCompareTextVd(candidate, Text) : rtl::CompareStr(candidate, Text);
    if (cmp == 0) return i;
  }
  return -1;
}

bool TextStartsRightToLeftVd(const String& Text, bool Default) {
  // An empty text has no first character to look at and answers false even when Default is true.
  if (Text.empty()) return false;
  return rtl::IsRightToLeftChar(Text[0], Default);
}

}  // namespace vd
