// TSearchHitCountPlanVd: the grid's search cell test on stored values, on any thread.

#include "grids/dbgrid/search/search_hit_count.h"

#include <charconv>

#include "components/tools/text/text_search.h"
#include "grids/axis/mem_table_intf.h"
#include "platform/rtl/strings.h"

namespace vd {

namespace {

bool IsAscii(std::u16string_view Text) {
  char16_t any = 0;
  for (char16_t c : Text) any |= c;
  return any < 0x80;
}

}  // namespace

TSearchHitCountPlanVd::TSearchHitCountPlanVd(const rtl::String& SearchingText, bool CaseSensitive, bool WholeWords,
                                             bool BeginsWith)
    : FAcceptAll(SearchingText.empty()),
      FWholeWords(WholeWords),
      FBeginsWith(BeginsWith),
      FFolds(CaseSensitive ? 0 : WholeWords ? 2 : 1),
      FSearched(SearchingText),
      FWordDelimiters(WordDelimitersVd) {
  for (int i = 0; i < FFolds; ++i) FSearched = rtl::AnsiUpperCase(FSearched);
}

bool TSearchHitCountPlanVd::MakeText(const db::TPlainValue& Value) {
  FText.clear();
  switch (Value.Kind) {
    case db::TPlainValue::pvNull: return true;
    case db::TPlainValue::pvText:
      if (Value.Wide)
        FText.assign(reinterpret_cast<const char16_t*>(Value.Chars), Value.Length);
      else
        FText.assign(Value.Chars, Value.Chars + Value.Length);
      return true;
    case db::TPlainValue::pvInteger: {
      char digits[24];
      const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, Value.Integer);
      FText.assign(digits, end.ptr);
      return true;
    }
    case db::TPlainValue::pvOther: return false;
  }
  return false;
}

void TSearchHitCountPlanVd::Fold() {
  if (FFolds == 0) return;
  // ASCII letters upper-case alike however often: the rest goes the grid's own way.
  if (IsAscii(FText)) {
    for (char16_t& c : FText)
      if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - (u'a' - u'A'));
    return;
  }
  for (int i = 0; i < FFolds; ++i) FText = rtl::AnsiUpperCase(FText);
}

// The grid's word search: the first match with a delimiter, or either end, on both sides.
// After a match that fails, the search goes on from the previous start moved on by the
// searched text's length, as the grid's does.
rtl::Integer TSearchHitCountPlanVd::FindWholeWord(std::u16string_view Text) const {
  const std::u16string_view sub = FSearched;
  const std::size_t len = Text.size();
  auto boundary = [this](char16_t C) { return C == 0 || FWordDelimiters.find(C) != std::u16string::npos; };
  for (std::size_t start = 1;; start += sub.size()) {
    if (start > len) return 0;
    const std::size_t at = Text.find(sub, start - 1);
    if (at == std::u16string_view::npos) return 0;
    const std::size_t pos = at + 1;
    const char16_t before = pos > 1 ? Text[pos - 2] : 0;
    const std::size_t afterIndex = pos + sub.size();
    const char16_t after = afterIndex <= len ? Text[afterIndex - 1] : 0;
    if (boundary(before) && boundary(after)) return static_cast<rtl::Integer>(pos);
    if (after == 0) return 0;
  }
}

bool TSearchHitCountPlanVd::TextMatches() {
  Fold();
  const std::u16string_view cell = FText;
  if (FSearched.empty() && cell.empty()) return true;
  rtl::Integer pos = 0;
  if (FWholeWords) {
    pos = FindWholeWord(cell);
  } else if (!FSearched.empty() && !cell.empty()) {
    const std::size_t at = cell.find(FSearched);
    pos = at == std::u16string_view::npos ? 0 : static_cast<rtl::Integer>(at + 1);
  }
  return FBeginsWith ? pos == 1 : pos > 0;
}

rtl::Integer TSearchHitCountPlanVd::CountRecord(const TMemTableFrozenViewVd& View, rtl::Integer ViewRecNo) {
  if (FAcceptAll) return static_cast<rtl::Integer>(FCells.size());
  rtl::Integer found = 0;
  for (const TCell& cell : FCells) {
    if (cell.FieldIndex < 0) continue;
    if (!MakeText(View.Value(ViewRecNo, cell.FieldIndex))) return -1;
    if (TextMatches()) ++found;
  }
  return found;
}

}  // namespace vd
