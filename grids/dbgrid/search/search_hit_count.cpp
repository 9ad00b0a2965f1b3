// TSearchHitCountPlanVd: the grid's search cell test on stored values, on any thread, with
// the display texts the fields and columns make of them.

#include "grids/dbgrid/search/search_hit_count.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <utility>

#include "components/tools/text/text_search.h"
#include "grids/axis/mem_table_intf.h"
#include "platform/rtl/currency.h"
#include "platform/rtl/date_format.h"
#include "platform/rtl/numbers.h"
#include "platform/rtl/strings.h"
#include "platform/rtl/variant.h"

namespace vd {

namespace {

bool IsAscii(std::u16string_view Text) {
  char16_t any = 0;
  for (char16_t c : Text) any |= c;
  return any < 0x80;
}

bool HasAsciiLetter(std::u16string_view Text) {
  for (char16_t c : Text)
    if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z')) return true;
  return false;
}

}  // namespace

TSearchHitCountPlanVd::TSearchHitCountPlanVd(const rtl::String& SearchingText, bool CaseSensitive, bool WholeWords,
                                             bool BeginsWith, const rtl::TFormatSettings& Settings)
    : FSettings(Settings),
      FAcceptAll(SearchingText.empty()),
      FWholeWords(WholeWords),
      FBeginsWith(BeginsWith),
      FFolds(CaseSensitive ? 0 : WholeWords ? 2 : 1),
      FSearched(SearchingText),
      FWordDelimiters(WordDelimitersVd) {
  for (int i = 0; i < FFolds; ++i) FSearched = rtl::AnsiUpperCase(FSearched);
  // Upper-casing an ASCII text moves no character and changes only letters: where neither
  // the searched text nor a word delimiter has one, the ASCII text decides as it is.
  FAsciiFolds = FFolds > 0 && (HasAsciiLetter(FSearched) || (FWholeWords && HasAsciiLetter(FWordDelimiters)));
}

void TSearchHitCountPlanVd::AddCell(rtl::Integer FieldIndex, TCellTextFormVd Form) {
  TCell cell;
  cell.FieldIndex = FieldIndex;
  cell.Form = std::move(Form);
  if (cell.Form.Kind == TCellTextFormVd::ctDateTime)
    cell.Date.emplace(cell.Form.Picture, FSettings);
  else if (!cell.Form.Picture.empty())
    cell.Number = rtl::TFloatPicture(cell.Form.Picture);
  // A boolean cell shows one of two texts: each is tested once, here.
  if (cell.Form.Kind == TCellTextFormVd::ctBoolean && !FAcceptAll) {
    FText = cell.Form.TrueText;
    cell.TrueMatches = TextMatches();
    FText = cell.Form.FalseText;
    cell.FalseMatches = TextMatches();
  }
  FCells.push_back(std::move(cell));
  FGridCells.push_back(false);
  FOwnCells.push_back(true);
}

void TSearchHitCountPlanVd::AddGridCell() {
  TCell cell;
  cell.Grid = true;
  FCells.push_back(std::move(cell));
  FGridCells.push_back(true);
  FOwnCells.push_back(false);
  ++FGridCellCount;
}

namespace {

// The float a float field reads from its column: a Double as it is, a Single widened, an
// amount given to the column converted as the field's variant converts it. False for a
// value the field would not read as it is (not finite) or of another kind.
bool FloatOf(const db::TPlainValue& Value, double& Result) {
  if (Value.Kind == db::TPlainValue::pvCurrency) {
    Result = rtl::Variant(rtl::Currency::FromRaw(Value.Integer)).AsFloat();
    return true;
  }
  if (Value.Kind != db::TPlainValue::pvFloat || !std::isfinite(Value.Float)) return false;
  Result = Value.Float;
  return true;
}

// The date a date field reads: a date or a Double given to the column, when finite.
bool DateOf(const db::TPlainValue& Value, double& Result) {
  if ((Value.Kind != db::TPlainValue::pvDate && Value.Kind != db::TPlainValue::pvFloat) || !std::isfinite(Value.Float))
    return false;
  Result = Value.Float;
  return true;
}

}  // namespace

bool TSearchHitCountPlanVd::MakeText(const db::TPlainValue& Value, const TCellTextFormVd& Form,
                                     rtl::String& Text) const {
  Text.clear();
  if (Value.Kind == db::TPlainValue::pvNull) return true;
  if (Value.Kind == db::TPlainValue::pvOther) return false;
  switch (Form.Kind) {
    case TCellTextFormVd::ctStored:
      if (Value.Kind == db::TPlainValue::pvText) {
        if (Value.Wide)
          Text.assign(reinterpret_cast<const char16_t*>(Value.Chars), Value.Length);
        else
          Text.assign(Value.Chars, Value.Chars + Value.Length);
        return true;
      }
      if (Value.Kind == db::TPlainValue::pvInteger) {
        char digits[24];
        const std::to_chars_result end = std::to_chars(digits, digits + sizeof digits, Value.Integer);
        Text.assign(digits, end.ptr);
        return true;
      }
      return false;
    case TCellTextFormVd::ctInteger:
    case TCellTextFormVd::ctIntegerAsDouble: {
      if (Value.Kind != db::TPlainValue::pvInteger) return false;
      const rtl::Extended value = Form.Kind == TCellTextFormVd::ctInteger
                                      ? static_cast<rtl::Extended>(Value.Integer)
                                      : static_cast<rtl::Extended>(static_cast<double>(Value.Integer));
      Text = rtl::FormatFloat(Form.Picture, value, FSettings);
      return true;
    }
    case TCellTextFormVd::ctFloat: {
      double value = 0;
      if (!FloatOf(Value, value)) return false;
      if (!Form.Picture.empty())
        Text = rtl::FormatFloat(Form.Picture, value, FSettings);
      else if (Form.Currency)
        rtl::FloatToStrF(Text, value, rtl::ffCurrency, Form.Precision, FSettings.CurrencyDecimals, FSettings);
      else
        rtl::FloatToStrF(Text, value, rtl::ffGeneral, Form.Precision, 0, FSettings);
      return true;
    }
    case TCellTextFormVd::ctAmount: {
      if (Value.Kind != db::TPlainValue::pvCurrency) return false;
      const rtl::Currency value = rtl::Currency::FromRaw(Value.Integer);
      if (!Form.Picture.empty())
        Text = rtl::FormatCurr(Form.Picture, value, FSettings);
      else if (Form.Currency)
        Text = rtl::CurrToStrF(value, rtl::ffCurrency, FSettings.CurrencyDecimals, FSettings);
      else
        Text = rtl::CurrToStr(value, FSettings);
      return true;
    }
    case TCellTextFormVd::ctAmountAsDouble:
      if (Value.Kind != db::TPlainValue::pvCurrency) return false;
      Text = rtl::FormatFloat(Form.Picture, rtl::Currency::FromRaw(Value.Integer).ToDouble(), FSettings);
      return true;
    case TCellTextFormVd::ctDateTime: {
      double value = 0;
      if (!DateOf(Value, value)) return false;
      rtl::DateTimeToString(Text, Form.Picture, value, FSettings);
      return true;
    }
    case TCellTextFormVd::ctBoolean:
      if (Value.Kind != db::TPlainValue::pvBoolean) return false;
      Text = Value.Integer != 0 ? Form.TrueText : Form.FalseText;
      return true;
  }
  return false;
}

rtl::Integer TSearchHitCountPlanVd::WriteText(const TCell& Cell, const db::TPlainValue& Value) {
  char16_t* out = FRoom.data();
  switch (Cell.Form.Kind) {
    case TCellTextFormVd::ctStored:
      if (Value.Kind == db::TPlainValue::pvText) {
        if (Value.Length > kRoom) return -1;
        if (Value.Wide)
          std::memcpy(out, Value.Chars, Value.Length * sizeof(char16_t));
        else
          std::copy(Value.Chars, Value.Chars + Value.Length, out);
        return static_cast<rtl::Integer>(Value.Length);
      }
      if (Value.Kind == db::TPlainValue::pvInteger) {
        char digits[24];
        const char* end = std::to_chars(digits, digits + sizeof digits, Value.Integer).ptr;
        std::copy(static_cast<const char*>(digits), end, out);
        return static_cast<rtl::Integer>(end - digits);
      }
      return -1;
    case TCellTextFormVd::ctInteger:
    case TCellTextFormVd::ctIntegerAsDouble:
      if (Value.Kind != db::TPlainValue::pvInteger) return -1;
      return Cell.Number.Write(Cell.Form.Kind == TCellTextFormVd::ctInteger
                                   ? static_cast<rtl::Extended>(Value.Integer)
                                   : static_cast<rtl::Extended>(static_cast<double>(Value.Integer)),
                               FSettings, out, kRoom);
    case TCellTextFormVd::ctFloat: {
      double value = 0;
      if (Cell.Form.Picture.empty() || !FloatOf(Value, value)) return -1;
      return Cell.Number.Write(value, FSettings, out, kRoom);
    }
    case TCellTextFormVd::ctAmount:
      if (Value.Kind != db::TPlainValue::pvCurrency) return -1;
      if (!Cell.Form.Picture.empty()) return Cell.Number.WriteAmount(Value.Integer, FSettings, out, kRoom);
      if (Cell.Form.Currency) return -1;
      return rtl::CurrToText(rtl::Currency::FromRaw(Value.Integer), FSettings, out);
    case TCellTextFormVd::ctAmountAsDouble:
      if (Value.Kind != db::TPlainValue::pvCurrency) return -1;
      return Cell.Number.Write(rtl::Currency::FromRaw(Value.Integer).ToDouble(), FSettings, out, kRoom);
    case TCellTextFormVd::ctDateTime: {
      double value = 0;
      if (!Cell.Date || !DateOf(Value, value)) return -1;
      return Cell.Date->Write(value, FSettings, out, kRoom);
    }
    case TCellTextFormVd::ctBoolean:
      return -1;
  }
  return -1;
}

bool TSearchHitCountPlanVd::CellText(std::size_t Index, const db::TPlainValue& Value, std::u16string_view& Text) {
  Text = {};
  if (Value.Kind == db::TPlainValue::pvNull) return true;
  if (Value.Kind == db::TPlainValue::pvOther) return false;
  const rtl::Integer length = WriteText(FCells[Index], Value);
  if (length >= 0) {
    Text = std::u16string_view(FRoom.data(), static_cast<std::size_t>(length));
    return true;
  }
  if (!MakeText(Value, FCells[Index].Form, FText)) return false;
  Text = FText;
  return true;
}

void TSearchHitCountPlanVd::Fold() {
  if (FFolds == 0) return;
  // ASCII letters upper-case alike however often: the rest goes the grid's own way.
  if (IsAscii(FText)) {
    if (!FAsciiFolds) return;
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
  return FoldedMatches(FText);
}

bool TSearchHitCountPlanVd::RoomMatches(std::size_t Length) {
  char16_t* text = FRoom.data();
  // One character searched for itself, with case or without a letter: the text's
  // characters are looked at once for the match and for a character beyond ASCII, which
  // only the general fold decides when the case does not count.
  if (!FAsciiFolds && !FWholeWords && !FBeginsWith && FSearched.size() == 1) {
    const char16_t searched = FSearched[0];
    char16_t any = 0;
    bool found = false;
    for (std::size_t i = 0; i < Length; ++i) {
      any |= text[i];
      found |= text[i] == searched;
    }
    if (FFolds == 0 || any < 0x80) return found;
    FText.assign(text, Length);
    return TextMatches();
  }
  if (FFolds > 0) {
    // As Fold does: ASCII letters in place, any other text the grid's own way.
    if (!IsAscii(std::u16string_view(text, Length))) {
      FText.assign(text, Length);
      return TextMatches();
    }
    if (FAsciiFolds)
      for (std::size_t i = 0; i < Length; ++i)
        if (text[i] >= u'a' && text[i] <= u'z') text[i] = static_cast<char16_t>(text[i] - (u'a' - u'A'));
  }
  return FoldedMatches(std::u16string_view(text, Length));
}

bool TSearchHitCountPlanVd::FoldedMatches(std::u16string_view Text) const {
  const std::u16string_view cell = Text;
  if (FSearched.empty() && cell.empty()) return true;
  // The plain tests straight on the text, the first character looked for before the rest.
  if (!FWholeWords && !FSearched.empty()) {
    const std::size_t length = FSearched.size();
    if (cell.size() < length) return false;
    const char16_t* searched = FSearched.data();
    if (FBeginsWith) return std::equal(searched, searched + length, cell.data());
    const char16_t first = searched[0];
    const char16_t* last = cell.data() + (cell.size() - length);
    for (const char16_t* p = cell.data(); p <= last; ++p)
      if (*p == first && std::equal(searched + 1, searched + length, p + 1)) return true;
    return false;
  }
  // An empty searched text matches only an empty cell, above.
  const rtl::Integer pos = FWholeWords ? FindWholeWord(cell) : 0;
  return FBeginsWith ? pos == 1 : pos > 0;
}

rtl::Integer TSearchHitCountPlanVd::CountRecord(const TMemTableFrozenViewVd& View, rtl::Integer ViewRecNo) {
  if (FAcceptAll) return static_cast<rtl::Integer>(FCells.size());
  rtl::Integer found = 0;
  for (const TCell& cell : FCells) {
    if (cell.FieldIndex < 0) continue;
    const db::TPlainValue value = View.Value(ViewRecNo, cell.FieldIndex);
    // An empty text matches only an empty search text, which matches every cell above.
    if (value.Kind == db::TPlainValue::pvNull) continue;
    if (value.Kind == db::TPlainValue::pvBoolean && cell.Form.Kind == TCellTextFormVd::ctBoolean) {
      if (value.Integer != 0 ? cell.TrueMatches : cell.FalseMatches) ++found;
      continue;
    }
    const rtl::Integer length = WriteText(cell, value);
    if (length >= 0) {
      if (RoomMatches(static_cast<std::size_t>(length))) ++found;
      continue;
    }
    if (!MakeText(value, cell.Form, FText)) return -1;
    if (TextMatches()) ++found;
  }
  return found;
}

}  // namespace vd
