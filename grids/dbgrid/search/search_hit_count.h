#pragma once
// The search panel's cell test taken off the grid, so that a thread of its own can count
// matching cells straight from a frozen copy of the in-memory table's view: the search
// switches, and for each visible column the data field whose stored value is the text the
// search sees. It is made on the main thread and only where it decides every cell exactly
// as the grid's own test does: no handler or override of the test, no lookups, key lists,
// display formats or text handlers, and fields whose display text is their stored text or
// integer. Anything else is counted on the main thread, through the grid.

#include <memory>
#include <vector>

#include "platform/db/record_store.h"
#include "platform/rtl/types.h"

namespace vd {

class TCustomDBGridVd;
class TMemTableFrozenViewVd;

class TSearchHitCountPlanVd {
 public:
  // Nil when some cell can only be decided by the grid.
  static std::unique_ptr<TSearchHitCountPlanVd> Make(TCustomDBGridVd* Grid);

  // Matching cells of the view record ViewRecNo; -1 when one of its values is kept in a
  // form only the grid can turn into text.
  rtl::Integer CountRecord(const TMemTableFrozenViewVd& View, rtl::Integer ViewRecNo);
  // Whether the cell text Text matches: for tests and for the cells counted here alike.
  bool TextMatches(std::u16string_view Text);

 private:
  struct TCell {
    // -1: the cell never matches (out of scope, or a column without text).
    rtl::Integer FieldIndex = -1;
  };

  TSearchHitCountPlanVd() = default;
  // Sets FText to the value's text; false when it cannot.
  bool MakeText(const db::TPlainValue& Value);
  // FText brought to the case the search compares in.
  bool Fold();
  [[nodiscard]] rtl::Integer FindWholeWord(std::u16string_view Text) const;

  std::vector<TCell> FCells;
  // An empty search text: every cell matches.
  bool FAcceptAll = false;
  bool FCaseSensitive = false;
  bool FWholeWords = false;
  bool FBeginsWith = false;
  // Whole words without case run the text through the upper-casing twice, as the grid's
  // word search does.
  int FFolds = 0;
  std::u16string FSearched;
  std::u16string FWordDelimiters;
  std::u16string FText;
};

}  // namespace vd
