#pragma once
// Text routines the edit controls, grids and the in-memory table share: mask formatting,
// the whole-word substring search with its word delimiters and the search hook the data
// grid fills, locating a text in a list of strings, and a text's reading direction.

#include <string_view>
#include <vector>

#include "platform/db/dataset.h"
#include "platform/rtl/string_list.h"

namespace vd {

using rtl::String;

// The characters that end a word for the whole-word search. The view always refers to
// text of static duration, so the variable needs no start-up work and no clean-up.
inline constexpr std::u16string_view kDefaultWordDelimitersVd =
    u" .;,:(){}\"'/\\<>!?[]-+*=\t\u2018\u2019\u201C\u201D\u00A0\u201A\u201E";
extern std::u16string_view WordDelimitersVd;

// The search the data grid's utilities install when they start; empty until then.
using TTextSearchHookVd = rtl::Integer (*)(const String& SubStr, const String& S, bool IgnoreCase, bool WholeWords,
                                           rtl::Integer StartPos);
extern TTextSearchHookVd TextSearchHookVd;

String FormatMaskTextVd(const String& EditMask, const String& Text);
// 1-based; 0 when absent.
rtl::Integer CharPosVd(rtl::Char Ch, const String& Text);
// The 1-based position of the first match at or after StartPos, 0 when none. An empty
// SubStr and a StartPos outside 1..Length(S) find nothing.
rtl::Integer FindSubstringVd(const String& SubStr, const String& S, bool IgnoreCase, bool WholeWords,
                             rtl::Integer StartPos);
// Every match's 0-based position into Positions; true when anything was found. With
// FirstOnly the search stops at the first match, and answers true only for one at the start.
bool FindSubstringPositionsVd(const String& S, const String& SubStr, std::vector<rtl::Integer>& Positions,
                              bool IgnoreCase, bool WholeWords, bool FirstOnly);
// The index of the first string that matches Text, -1 when none.
rtl::Integer StringsLocateVd(const rtl::TStrings* Strings, const String& Text, db::TLocateOptions Options);
bool TextStartsRightToLeftVd(const String& Text, bool Default);

}  // namespace vd
