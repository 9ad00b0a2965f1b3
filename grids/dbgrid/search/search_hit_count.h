#pragma once
// The search panel's cell test taken off the grid, so that a thread of its own can count
// matching cells straight from a frozen copy of the in-memory table's view: the search
// switches, and for each visible column the data field whose stored value is the text the
// search sees. The search panel makes it on the main thread, and only where it decides
// every cell exactly as the grid's own test does; anything else is counted through the grid.

#include <string>
#include <string_view>
#include <vector>

#include "platform/db/record_store.h"
#include "platform/rtl/types.h"

namespace vd {

class TMemTableFrozenViewVd;

// Counts the matching cells of a frozen view's records, one record at a time.
class TSearchHitCountPlanVd {
 public:
  // An empty search text matches every cell.
  TSearchHitCountPlanVd(const rtl::String& SearchingText, bool CaseSensitive, bool WholeWords, bool BeginsWith);

  // The next visible column's cell is the stored value of the data field defined at
  // FieldIndex; -1 for a cell that never matches (out of scope, or without text).
  void AddCell(rtl::Integer FieldIndex) { FCells.push_back(TCell{FieldIndex}); }

  // Matching cells of the view record ViewRecNo; -1 when one of its values is kept in a
  // form only the grid can turn into text.
  rtl::Integer CountRecord(const TMemTableFrozenViewVd& View, rtl::Integer ViewRecNo);

 private:
  struct TCell {
    // -1: the cell never matches (out of scope, or a column without text).
    rtl::Integer FieldIndex = -1;
  };

  // Sets FText to the value's text; false when it cannot.
  bool MakeText(const db::TPlainValue& Value);
  // FText brought to the case the search compares in.
  void Fold();
  // Whether the cell text in FText matches.
  bool TextMatches();
  [[nodiscard]] rtl::Integer FindWholeWord(std::u16string_view Text) const;

  std::vector<TCell> FCells;
  // An empty search text: every cell matches.
  bool FAcceptAll = false;
  bool FWholeWords = false;
  bool FBeginsWith = false;
  // How often a text is upper-cased: never with case, twice for whole words without case,
  // as the grid's word search does, else once.
  int FFolds = 0;
  std::u16string FSearched;
  std::u16string FWordDelimiters;
  std::u16string FText;
};

}  // namespace vd
