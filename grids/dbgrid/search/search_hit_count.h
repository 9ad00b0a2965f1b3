#pragma once
// The search panel's cell test taken off the grid, so that a thread of its own can count
// matching cells straight from a frozen copy of the in-memory table's view: the search
// switches, the number and date settings of the moment the count began, and for each
// visible column the data field whose stored value the cell shows and the rules that turn
// that value into the cell's display text, the grid's own rules for every field kind and
// display format. The search panel makes it on the main thread. A cell whose text only the
// grid can make (a program's text handler, a lookup, a column or field class of the
// program's own) is marked as the grid's: the count asks the main thread for those, a run
// of records at a time.

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/db/record_store.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/format_settings.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/types.h"

namespace vd {

class TColumnVd;
class TCustomDBGridVd;
class TMemTableFrozenViewVd;

// How a cell's display text is made from its field's stored value, as the field and the
// column would make it on the main thread.
struct TCellTextFormVd {
  enum TKind : std::uint8_t {
    // The stored text, or the stored integer in decimal.
    ctStored,
    // An integer in Picture. A column's picture formats the value as a Double, the field's
    // own as it is: past 2^53 the two differ.
    ctInteger,
    ctIntegerAsDouble,
    // A float in Picture; without one, as money (Currency) or in the general format, to
    // Precision digits.
    ctFloat,
    // An amount in Picture; without one, as money (Currency) or with its own decimals.
    ctAmount,
    // An amount as a Double in the float Picture, as a column's picture shows it.
    ctAmountAsDouble,
    // A date and time in Picture.
    ctDateTime,
    // TrueText or FalseText.
    ctBoolean,
  };
  TKind Kind = ctStored;
  bool Currency = false;
  rtl::Integer Precision = 15;
  rtl::String Picture;
  rtl::String TrueText;
  rtl::String FalseText;
};

// Main thread: whether the grid's own test decides the cell of Column from its field's
// stored value, which FieldIndex then names (-1 for a cell that never matches) and Form
// turns into the cell's display text with Settings; false when the cell needs the grid.
bool StoredValueDecides(TCustomDBGridVd* Grid, TColumnVd* Column, const rtl::TFormatSettings& Settings,
                        rtl::Integer& FieldIndex, TCellTextFormVd& Form);

// Counts the matching cells of a frozen view's records, one record at a time.
class TSearchHitCountPlanVd {
 public:
  // An empty search text matches every cell. Settings are the number and date conventions
  // the texts are made with: a copy, so that the count never reads the process's own.
  TSearchHitCountPlanVd(const rtl::String& SearchingText, bool CaseSensitive, bool WholeWords, bool BeginsWith,
                        const rtl::TFormatSettings& Settings = rtl::FormatSettings());

  // The next visible column's cell shows the stored value of the data field defined at
  // FieldIndex, made into text as Form says; -1 for a cell that never matches (out of
  // scope, or without text).
  void AddCell(rtl::Integer FieldIndex, TCellTextFormVd Form = {});
  // The next visible column's cell is one only the grid can decide.
  void AddGridCell();

  // Whether some cells are the grid's to decide.
  [[nodiscard]] bool HasGridCells() const { return FGridCellCount > 0; }
  // For each visible column, whether its cell is the grid's; and the opposite.
  [[nodiscard]] const std::vector<bool>& GridCells() const { return FGridCells; }
  [[nodiscard]] const std::vector<bool>& OwnCells() const { return FOwnCells; }

  // Matching cells of the view record ViewRecNo among those the plan decides itself; -1
  // when one of their values is kept in a form only the grid can turn into text.
  rtl::Integer CountRecord(const TMemTableFrozenViewVd& View, rtl::Integer ViewRecNo);

  // The display text of Value as Form makes it, into Text; false when only the grid can
  // make it. For any thread.
  bool MakeText(const db::TPlainValue& Value, const TCellTextFormVd& Form, rtl::String& Text) const;
  // The display text of Value in the cell added at Index, the text MakeText makes, into
  // Text, which holds until the next call: the usual forms are written into the plan's own
  // room by pictures read once, the rest by MakeText. False when only the grid can make it.
  bool CellText(std::size_t Index, const db::TPlainValue& Value, std::u16string_view& Text);

 private:
  struct TCell {
    // -1: the cell never matches (out of scope, or a column without text).
    rtl::Integer FieldIndex = -1;
    bool Grid = false;
    TCellTextFormVd Form;
    // A boolean cell's two texts, tested once.
    bool TrueMatches = false;
    bool FalseMatches = false;
    // The cell's picture read once: a number's, where it is a simple one, or a date's.
    rtl::TFloatPicture Number{rtl::String()};
    std::optional<rtl::TDateTimePicture> Date;
  };

  // Room for the texts written straight from the stored values.
  static constexpr std::size_t kRoom = 128;

  // The text of Value in Cell into FRoom: its length, or -1 where it is left to MakeText.
  rtl::Integer WriteText(const TCell& Cell, const db::TPlainValue& Value);
  // FText brought to the case the search compares in.
  void Fold();
  // Whether the cell text in FText matches.
  bool TextMatches();
  // Whether the cell text of Length in FRoom matches; it may be folded there.
  bool RoomMatches(std::size_t Length);
  // Whether Text, already in the case the search compares in, matches.
  [[nodiscard]] bool FoldedMatches(std::u16string_view Text) const;
  [[nodiscard]] rtl::Integer FindWholeWord(std::u16string_view Text) const;

  std::vector<TCell> FCells;
  std::vector<bool> FGridCells;
  std::vector<bool> FOwnCells;
  int FGridCellCount = 0;
  rtl::TFormatSettings FSettings;
  // An empty search text: every cell matches.
  bool FAcceptAll = false;
  bool FWholeWords = false;
  bool FBeginsWith = false;
  // How often a text is upper-cased: never with case, twice for whole words without case,
  // as the grid's word search does, else once.
  int FFolds = 0;
  // Whether upper-casing an ASCII cell text can change what it matches.
  bool FAsciiFolds = false;
  std::u16string FSearched;
  std::u16string FWordDelimiters;
  std::u16string FText;
  std::array<char16_t, kRoom> FRoom{};
};

}  // namespace vd
